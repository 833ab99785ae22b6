#include "Veltmoor/MyListings/NewListingKeyboard.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Extension/KeyboardChange.h"
#include "platform/ui/View.h"

#include <QPointer>

namespace NewListingKeyboard {

void keyboardWillChangeFrame(platform::View* view, const QVariantMap& userInfo)
{
    const auto change = KeyboardChange::fromUserInfo(userInfo);
    if (!change)
        return;
    const QRectF endFrame = change->endFrame;
    if (!DeviceManager::sharedInstance().iPhone()) {
        const QRectF modalFrame = UIConstants::iPad::Modal::NewListing::Frame.value();
        const bool leaving = endFrame.top() == DeviceManager::sharedInstance().screenHeight();
        NavigationManager::sharedInstance().shouldUpdateCurrentModalWith(
            leaving ? modalFrame : UIConstants::iPad::Modal::KeyboardAdjustedFrame(modalFrame, endFrame));
    }
    QPointer<platform::View> target(view);
    change->animate([target] {
        if (target)
            target->layoutIfNeeded();
    });
}

} // namespace NewListingKeyboard
