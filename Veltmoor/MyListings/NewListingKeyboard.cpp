/*
 * Turns one keyboard notice into a new frame for the tablet's modal and an animated layout pass of
 * the given view. The notice is checked in full first, so a malformed one changes nothing.
 */
#include "Veltmoor/MyListings/NewListingKeyboard.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/View.h"

#include <QPointer>

namespace NewListingKeyboard {

void keyboardWillChangeFrame(platform::View* view, const QVariantMap& userInfo)
{
    if (userInfo.isEmpty())
        return;
    const QVariant duration = userInfo.value(platform::Keyboard::animationDurationKey);
    const QVariant curve = userInfo.value(platform::Keyboard::animationCurveKey);
    const QVariant end = userInfo.value(platform::Keyboard::frameEndKey);
    // A value that is no rectangle would convert to an empty one with its top at 0, which would
    // pass for a keyboard at the top of the screen.
    if (!duration.isValid() || !curve.isValid() || !end.isValid() || !end.canConvert<QRectF>())
        return;
    bool durationOk = false;
    bool curveOk = false;
    const double seconds = duration.toDouble(&durationOk);
    const int curveValue = curve.toInt(&curveOk);
    if (!durationOk || !curveOk)
        return;
    const QRectF endFrame = end.toRectF();
    if (!DeviceManager::sharedInstance().iPhone()) {
        const QRectF modalFrame = UIConstants::iPad::Modal::NewListing::Frame.value();
        // A keyboard on its way out ends with its top exactly at the screen's lower edge: on a
        // screen 768 high, a top of 768 restores the modal and a top of 400 adjusts it. The
        // adjustment starts from the constant frame, so repeated notices do not add up.
        const bool leaving = endFrame.top() == DeviceManager::sharedInstance().screenHeight();
        NavigationManager::sharedInstance().shouldUpdateCurrentModalWith(
            leaving ? modalFrame : UIConstants::iPad::Modal::KeyboardAdjustedFrame(modalFrame, endFrame));
    }
    QPointer<platform::View> target(view);
    platform::animate(seconds, 0, platform::AnimationOptions::fromCurveValue(curveValue), [target] {
        if (target)
            target->layoutIfNeeded();
    });
}

} // namespace NewListingKeyboard
