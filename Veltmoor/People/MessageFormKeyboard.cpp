/*
 * Prepares a mail form for typing and works out which rectangle must stay in view; scrolling to it
 * is left to the caller. The phone resizes the input first and measures the result, while the
 * tablet derives the rectangle from the modal frame and then gives the input its height.
 */
#include "Veltmoor/People/MessageFormKeyboard.h"

#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/People/ContactListingAgentsViewController.h"
#include "VeltmoorUI/TextInputView.h"
#include "VeltmoorUtils/Extension/UIDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextView.h"

namespace MessageFormKeyboard {

std::optional<QRectF> visibleFrame(const MessageInput& message, QWidget* input, const std::optional<QRectF>& keyboard)
{
    if (!keyboard || !qobject_cast<platform::TextView*>(input))
        return std::nullopt;
    TextInputView* field = message.input;
    platform::ScrollView* scrollView = message.scrollView;
    QRectF visible;
    if (UIDevice::isiPhone()) {
        // With a form 800 high and a keyboard of 300, the text is offered 500 less the input's
        // default height.
        const double height = message.root->bounds().height() - keyboard->height() - TextInputView::defaultHeight;
        const double inputHeight = message.animate(field, height);
        // Uses the height the input really took, which may differ from the one offered, in the
        // scroll content's coordinates.
        visible = scrollView->contentView()->convertRectFrom(QRectF(0, 0, field->frame().width(), inputHeight), field);
        if (UIDevice::isIphoneXOrAbove())
            visible.setHeight(visible.height() - UIDevice::iPhoneXOrAboveOffset);
    } else {
        const QRectF adjusted = UIConstants::iPad::Modal::KeyboardAdjustedFrame(message.modalFrame, *keyboard);
        const double bar = ContactListingAgentsViewController::navigationBarHeight;
        visible = QRectF(adjusted.x(), field->frame().top() - bar - 30, adjusted.width(), adjusted.height() - 2 * bar);
        message.animate(field, visible.height());
        message.sendButton->setHidden(true);
    }
    scrollView->setScrollEnabled(false);
    field->setUserInteractionEnabled(true);
    if (field->shrinkButton)
        field->shrinkButton->setHidden(false);
    return visible;
}

} // namespace MessageFormKeyboard
