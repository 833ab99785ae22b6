#pragma once

#include <QString>

#include <optional>

namespace platform {
class Label;
}

namespace UILabelExtension {

// Shows `text` with its ordinal suffixes ("1st", "22nd", "3rd", "14th") raised and in a smaller size, and
// lets the label shrink its font to fit, down to 0.65 of its size. None clears the label.
void setSuperscriptedText(platform::Label* label, const std::optional<QString>& text);
// The label's plain text.
std::optional<QString> superscriptedText(const platform::Label* label);

} // namespace UILabelExtension
