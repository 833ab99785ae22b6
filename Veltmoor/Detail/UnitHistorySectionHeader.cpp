/*
 * Four child views are created once, by accessors that the constructor, the setters and layout all
 * share, so calling one at any time gives the same view. The line, the title and the dotted line
 * start hidden, and each setter takes an optional value that decides both whether its part shows
 * and how it looks. Layout follows the header's bounds for the button, the line and the title. A
 * tap on the button goes through buttonTouched() to buttonClosure.
 */
#include "Veltmoor/Detail/UnitHistorySectionHeader.h"

#include "VeltmoorUI/Extension/UIImageExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/core/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

UnitHistorySectionHeader::UnitHistorySectionHeader(QWidget* parent)
    : platform::CollectionReusableView(parent)
{
    setupSubview();
}

void UnitHistorySectionHeader::setupSubview()
{
    // Later ones lie above the earlier ones; the button under everything takes the taps the others let through.
    addSubview(button());
    addSubview(verticalSeparator());
    addSubview(label());
    addSubview(topSeparator());
    // The dotted line's view is 55 points high whatever the header's height, so in a 25 point
    // header clipping cuts off its lower 30 points.
    setClipsToBounds(true);
    setBackgroundColor(Qt::white);
}

platform::ImageView* UnitHistorySectionHeader::verticalSeparator()
{
    if (!m_verticalSeparator) {
        m_verticalSeparator = new platform::ImageView(this);
        // The timeline's column in the rows below.
        m_verticalSeparator->setFrame(QRectF(96, 0, 12, defaultHeaderHeight));
        m_verticalSeparator->setHidden(true);
        m_verticalSeparator->setUserInteractionEnabled(false);
    }
    return m_verticalSeparator;
}

platform::View* UnitHistorySectionHeader::topSeparator()
{
    if (!m_topSeparator) {
        m_topSeparator = new platform::View(this);
        // The floor of 0 matters for a header that has no size yet: a width of 0 would otherwise
        // give a line of -40.
        m_topSeparator->setFrame(QRectF(20, 0, std::max(0.0, frame().width() - 40), 1));
        m_topSeparator->setBackgroundColor(UIColor::paleGrey());
        m_topSeparator->setHidden(true);
        m_topSeparator->setUserInteractionEnabled(false);
    }
    return m_topSeparator;
}

platform::Label* UnitHistorySectionHeader::label()
{
    if (!m_label) {
        m_label = new platform::Label(this);
        m_label->setFrame(QRectF(20, 0, std::max(0.0, frame().width() - 40), 15));
        m_label->setBackgroundColor(Qt::white);
        m_label->setFont(UIFont::semiBoldFont(13));
        m_label->setHidden(true);
        m_label->setUserInteractionEnabled(false);
    }
    return m_label;
}

platform::Button* UnitHistorySectionHeader::button()
{
    if (!m_button) {
        m_button = new platform::Button(platform::Button::Type::custom, this);
        m_button->setFrame(bounds());
        // Turns null when the header is destroyed, so a late tap does nothing instead of reaching
        // a dead object.
        QPointer<UnitHistorySectionHeader> self(this);
        m_button->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control* sender) {
            if (self)
                self->buttonTouched(qobject_cast<platform::Button*>(sender));
        });
    }
    return m_button;
}

void UnitHistorySectionHeader::layoutSubviews()
{
    button()->setFrame(bounds());
    // The list makes its headers before it sizes them, so the line and the title take their width from the
    // header's size, 20 points in from each side.
    const double width = std::max(0.0, bounds().width() - 40);
    topSeparator()->setFrame(QRectF(20, 0, width, 1));
    // The height stays the 15 points set at creation and only the width changes. In a 55 point
    // header the title's top is (55 - 15) / 2 = 20, in a 25 point one it is 5.
    const double labelHeight = label()->frame().height();
    label()->setFrame(QRectF(label()->frame().x(), (bounds().height() - labelHeight) / 2, width, labelHeight));
}

void UnitHistorySectionHeader::setTitle(const std::optional<QString>& title)
{
    // The old text stays in the hidden label and is replaced when the next title comes.
    if (!title) {
        label()->setHidden(true);
        return;
    }
    label()->setHidden(false);
    platform::TextAttributes attributes;
    attributes.font = UIFont::semiBoldFont(13);
    attributes.foregroundColor = UIColor::tradewindLight();
    attributes.kern = 0.5;
    static const QString lead = QStringLiteral("Listed with ");
    platform::AttributedString text(lead + *title, attributes);
    // Must be added after the whole text has its accent colour, as it overrides just a part of it.
    // The lead has 12 characters, so the range covers the first 11.
    platform::TextAttributes leadColor;
    leadColor.foregroundColor = UIColor::gray51();
    // "Listed with" without its trailing blank reads dark grey, the name in the accent colour.
    text.addAttributes(leadColor, platform::TextRange { 0, lead.size() - 1 });
    label()->setAttributedText(text);
}

void UnitHistorySectionHeader::setSeparatorColor(const std::optional<QColor>& color)
{
    topSeparator()->setHidden(!color);
    if (color)
        topSeparator()->setBackgroundColor(*color);
}

void UnitHistorySectionHeader::setVerticalSeparatorColor(const std::optional<QColor>& color)
{
    if (!color) {
        verticalSeparator()->setHidden(true);
        return;
    }
    verticalSeparator()->setHidden(false);
    // Drawn for the header's height at the time of the call. Layout does not draw it again, so
    // size the header first. If no image can be made, an empty one replaces the old.
    verticalSeparator()->setImage(
        UIImageExtension::dotLine(*color, 2, QSizeF(12, frame().height()), LineStyle::dotted).value_or(QImage()));
}

void UnitHistorySectionHeader::buttonTouched(platform::Button* sender)
{
    // The tag is read at the time of the tap, so a reused header reports the section it stands for
    // now.
    if (buttonClosure)
        buttonClosure(sender, tag());
}
