#include "Veltmoor/Views/PaddingLabel.h"

#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/AnchorConstraint.h"
#include "platform/ui/AnchorLayout.h"

PaddingLabel::PaddingLabel(QWidget* parent)
    : platform::Label(parent)
{
}

void PaddingLabel::setListingStatusLabel(
    const std::optional<QString>& text, double height, const QColor& textColor, const QColor& backgroundColor)
{
    setFont(UIFont::semiBoldFont(11));
    setTextColor(textColor);
    setBackgroundColor(backgroundColor);
    setPaddingText(text, height);
}

void PaddingLabel::setPaddingText(
    const std::optional<QString>& text, double height, double sidePadding, double cornerRadius)
{
    setText(text.value_or(QString()));
    if (!text)
        return;
    setTextAlignment(platform::TextAlignment::Center);
    // Fitted on one line, whatever the frame held before.
    QRectF frame = this->frame();
    frame.setSize(sizeThatFits(QSizeF(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)));
    frame.setWidth(frame.width() + 2 * sidePadding);
    frame.setHeight(height);
    setFrame(frame);
    setCornerRadius(cornerRadius);
    setClipsToBounds(true);
}

void PaddingLabel::updateSizeConstraints()
{
    using Attribute = platform::AnchorConstraint::Attribute;
    for (platform::AnchorConstraint* constraint : platform::AnchorLayout::constraintsOf(this)) {
        if (constraint->firstItem() != this || constraint->secondItem())
            continue;
        if (constraint->firstAttribute() == Attribute::height)
            constraint->setConstant(UIViewExtension::height(this));
        else if (constraint->firstAttribute() == Attribute::width)
            constraint->setConstant(UIViewExtension::width(this));
    }
}
