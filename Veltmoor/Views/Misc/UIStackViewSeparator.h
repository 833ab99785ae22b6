#pragma once

#include <QColor>

#include <optional>

namespace platform {
class StackView;
} // namespace platform

// Short separator lines between the consecutive arranged views of a stack view, centred across it,
// drawn by the stack view's own separators. They are rebuilt after every layout pass and at every
// write; an absent colour or a length of 0 or less takes them away (a clear colour keeps them,
// invisible).
namespace StackViewSeparator {

std::optional<QColor> separatorColor(const platform::StackView* stack); // absent by default
void setSeparatorColor(platform::StackView* stack, const std::optional<QColor>& color);
double separatorLength(const platform::StackView* stack); // 0 by default
void setSeparatorLength(platform::StackView* stack, double length);
double separatorThickness(const platform::StackView* stack); // 1 by default
void setSeparatorThickness(platform::StackView* stack, double thickness);

} // namespace StackViewSeparator
