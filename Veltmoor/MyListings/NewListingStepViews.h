#pragma once

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Keyboard.h"

#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>

namespace platform {
class Button;
class CollectionView;
class Label;
class View;
class ViewController;
} // namespace platform

class NewListingContainerViewController;
class NewListingFeatureGrid;

// The parts every step of the new-listing flow makes alike: its bold titles, its BACK / NEXT / SUBMIT
// buttons along the bottom, its grid of feature chips and its keyboard observer.
namespace NewListingStepViews {

// The flow `step` is shown in; none while the step stands alone.
NewListingContainerViewController* containerOf(const platform::ViewController* step);
// A step's white root view.
platform::View* makeRoot();
// A bold title in `root`, found again by `objectName` when the step lays itself out.
platform::Label* addTitle(platform::View* root, const QString& objectName, const QString& text);
// A bold system button in `root` that calls `tapped` on every tap.
platform::Button* addButton(platform::View* root, const QString& title, std::function<void()> tapped);
// A bold system button in `root` that calls `tapped` on `step` on every tap while the step lives.
template<class Step>
platform::Button* addButton(platform::View* root, const QString& title, Step* step, void (Step::*tapped)(QObject*))
{
    QPointer<Step> self(step);
    return addButton(root, title, [self, tapped] {
        if (self)
            (self.data()->*tapped)(nullptr);
    });
}
// Puts the title `root` holds under `objectName` at `frame`.
void layoutTitle(platform::View* root, const QString& objectName, const QRectF& frame);
// The white "featureGrid" collection in `root`, filled and laid out by `grid`.
platform::CollectionView* addFeatureGrid(platform::View* root, NewListingFeatureGrid& grid);

// Hands every keyboard-will-change-frame notice to `step->keyboardWillChangeFrame` while the step lives.
template <class Step>
[[nodiscard]] platform::ObserverToken observeKeyboard(Step* step)
{
    QPointer<Step> self(step);
    return platform::NotificationCenter::defaultCenter().addObserver(
        platform::Keyboard::willChangeFrameNotification, [self](const platform::Notification& notification) {
            if (self)
                self->keyboardWillChangeFrame(notification.userInfo);
        });
}

} // namespace NewListingStepViews
