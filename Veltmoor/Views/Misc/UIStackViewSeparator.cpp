#include "Veltmoor/Views/Misc/UIStackViewSeparator.h"

#include "platform/ui/StackView.h"

#include <QVariant>

namespace {

// The settings live on the stack view itself, so every stack view has its own without a side table.
const char* const colorKey = "veltmoor.separatorColor";
const char* const lengthKey = "veltmoor.separatorLength";
const char* const thicknessKey = "veltmoor.separatorThickness";

void apply(platform::StackView* stack)
{
    const std::optional<QColor> color = StackViewSeparator::separatorColor(stack);
    const double length = StackViewSeparator::separatorLength(stack);
    stack->setSeparatorThickness(StackViewSeparator::separatorThickness(stack));
    stack->setSeparatorColor(color.value_or(QColor(Qt::transparent)));
    stack->setSeparatorLength(length > 0 ? length : 0);
    stack->setShowsSeparators(color.has_value() && length > 0);
}

} // namespace

std::optional<QColor> StackViewSeparator::separatorColor(const platform::StackView* stack)
{
    const QVariant value = stack->property(colorKey);
    if (!value.isValid())
        return std::nullopt;
    return value.value<QColor>();
}

void StackViewSeparator::setSeparatorColor(platform::StackView* stack, const std::optional<QColor>& color)
{
    stack->setProperty(colorKey, color ? QVariant(*color) : QVariant());
    apply(stack);
}

double StackViewSeparator::separatorLength(const platform::StackView* stack)
{
    return stack->property(lengthKey).toDouble();
}

void StackViewSeparator::setSeparatorLength(platform::StackView* stack, double length)
{
    stack->setProperty(lengthKey, length);
    apply(stack);
}

double StackViewSeparator::separatorThickness(const platform::StackView* stack)
{
    const QVariant value = stack->property(thicknessKey);
    return value.isValid() ? value.toDouble() : 1.0;
}

void StackViewSeparator::setSeparatorThickness(platform::StackView* stack, double thickness)
{
    stack->setProperty(thicknessKey, thickness);
    apply(stack);
}
