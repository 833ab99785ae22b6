#include "Veltmoor/Views/VeltmoorButton.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "platform/ui/AnchorConstraint.h"
#include "platform/ui/AnchorLayout.h"

VeltmoorButton::VeltmoorButton(const QRectF& frame, QWidget* parent)
    : platform::Button(platform::Button::Type::custom, parent)
{
    setFrame(frame);
    setupDefaultButton();
}

void VeltmoorButton::setupDefaultButton()
{
    setCornerRadius(frame().height() * 0.5);
    setClipsToBounds(true);
    setTitleFont(Constants::Fonts::buttonTitleFont());
    setTitleColor(Constants::Colors::tradewindColor(), platform::ControlState::normal);
    QColor background = Constants::Colors::tradewindColor();
    background.setAlphaF(0.1f);
    setBackgroundColor(background);
}

void VeltmoorButton::set(const std::optional<QString>& title, const std::optional<QUrl>& newURL)
{
    setTitle(title.value_or(QString()), platform::ControlState::normal);
    url = newURL;
    sizeToFit();
    const double width = 1.5 * frame().width();
    if (m_widthConstraint)
        m_widthConstraint->setConstant(width);
    else
        m_widthConstraint = platform::AnchorLayout::setSize(this, platform::AnchorLayout::Attribute::width, width);
}

std::optional<QString> VeltmoorButton::getTitle() const
{
    const QString title = this->title(platform::ControlState::normal);
    if (title.isEmpty())
        return std::nullopt;
    return title;
}

void VeltmoorButton::layoutSubviews()
{
    platform::Button::layoutSubviews();
    setCornerRadius(frame().height() / 2);
}
