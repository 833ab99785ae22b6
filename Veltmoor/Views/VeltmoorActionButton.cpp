#include "Veltmoor/Views/VeltmoorActionButton.h"

#include "Veltmoor/Constants/UIConstantsButtons.h"
#include "platform/ui/AnchorLayout.h"

#include <QEvent>

VeltmoorActionButton::VeltmoorActionButton(const QRectF& frame, QWidget* parent)
    : platform::Button(platform::Button::Type::custom, parent)
    , radius(UIConstants::FloatingButton::Radius)
    , m_label(new platform::Label)
{
    setFrame(frame);
}

VeltmoorActionButton::~VeltmoorActionButton()
{
    if (!m_partsAdded)
        delete m_label;
}

bool VeltmoorActionButton::event(QEvent* event)
{
    // First display: the parts go in once, however often the button is drawn.
    if (event->type() == QEvent::Polish && !m_partsAdded)
        addParts();
    return platform::Button::event(event);
}

void VeltmoorActionButton::addParts()
{
    m_partsAdded = true;
    addSubview(m_label);
    m_label->setUserInteractionEnabled(false);
    platform::AnchorLayout::pinEdges(m_label, this);
    addTarget(
        platform::ControlEvent::touchUpInside, [this](platform::Control*) { receivedTouches(); }, this);
    applyLook();
}

void VeltmoorActionButton::applyLook()
{
    // Only what changed is set, so the pass a change asks for finds nothing left to change.
    const QFont font = textWeight.font(UIConstants::FloatingButton::FontSize);
    if (m_label->text() != text)
        m_label->setText(text);
    if (m_label->textColor() != QColor(Qt::white))
        m_label->setTextColor(Qt::white);
    if (m_label->font() != font)
        m_label->setFont(font);
    if (m_label->textAlignment() != platform::TextAlignment::Center)
        m_label->setTextAlignment(platform::TextAlignment::Center);
    if (cornerRadius() != radius)
        setCornerRadius(radius);
    const QColor background = UIConstants::FloatingButton::BackgroundColor;
    if (backgroundColor() != background)
        setBackgroundColor(background);
    if (alpha() != 0.7)
        setAlpha(0.7);
    const QColor icon = UIConstants::FloatingButton::IconColor;
    if (ownTintColor() != icon)
        setTintColor(icon);
    if (platform::View::borderWidth() != borderWidth)
        setBorderWidth(borderWidth);
    if (borderColor() != icon)
        setBorderColor(icon);
}

void VeltmoorActionButton::draw(QPainter&, const QRectF&)
{
    // The button paints nothing of its own: the caption view and the layer look are all it shows.
    if (m_partsAdded)
        applyLook();
}

void VeltmoorActionButton::receivedTouches()
{
    if (delegate)
        delegate->tapped(this);
}
