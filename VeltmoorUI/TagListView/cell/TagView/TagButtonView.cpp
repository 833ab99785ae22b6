/*
 * Turns a whole bubble into one touch target by laying a button of its own over it and passing
 * each touch to a callback.
 */
#include "VeltmoorUI/TagListView/cell/TagView/TagButtonView.h"

#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Button.h"

platform::Button* TagButtonView::tagButton()
{
    if (!m_tagButton) {
        m_tagButton = new platform::Button(platform::Button::Type::custom);
        m_tagButton->setFrame(bounds());
        m_tagButton->addTarget(
            platform::ControlEvent::touchUpInside,
            [this](platform::Control* sender) { tagButtonTouched(static_cast<platform::Button*>(sender)); }, this);
    }
    return m_tagButton;
}

void TagButtonView::awakeFromNib()
{
    TagView::awakeFromNib();
    // The small button must not take touches, or those would go to the base class's handling
    // instead.
    button->setUserInteractionEnabled(false);
    platform::Button* cover = tagButton();
    // Waking a second time must not add the cover and its constraints again.
    if (cover->superview() == this)
        return;
    addSubview(cover);
    // Covering the bubble at whatever size it is laid out later, so a tap anywhere on it counts.
    platform::AnchorLayout::pinEdges(cover, this);
}

void TagButtonView::tagButtonTouched(platform::Button* sender)
{
    // Without a callback the touch is dropped.
    if (buttonTouched)
        buttonTouched(sender);
}
