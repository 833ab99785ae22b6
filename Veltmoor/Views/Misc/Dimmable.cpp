#include "Veltmoor/Views/Misc/Dimmable.h"

#include "platform/ui/Animation.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Device.h"
#include "platform/ui/VisualEffectView.h"

void Dimmable::dim(Direction direction, const QColor& color, double alpha, double speed)
{
    platform::View* target = view();
    if (!target)
        return;
    if (direction == Direction::in) {
        if (isDim())
            return;
        platform::View* dimView = nullptr;
        if (platform::Device::current().isReduceTransparencyEnabled()) {
            dimView = new platform::View(target->bounds());
            dimView->setBackgroundColor(color);
        } else {
            dimView = new platform::VisualEffectView(platform::VisualEffectView::Effect::dark);
            dimView->setFrame(target->bounds());
        }
        dimView->setAlpha(0);
        target->addSubview(dimView);
        // Pinned to the four edges, so it keeps covering the view after a resize or rotation.
        platform::AnchorLayout::pinEdges(dimView, target);
        m_dimView = dimView;
        platform::animate(speed, [dimView, alpha] { dimView->setAlpha(alpha); });
        return;
    }
    if (!isDim())
        return;
    // Exactly the layer this adopter laid down goes: a HUD or an alert shown over it stays.
    QPointer<platform::View> dimView = m_dimView;
    m_dimView.clear();
    if (!dimView)
        return;
    platform::animate(
        speed, [dimView, alpha] { dimView->setAlpha(alpha); },
        [dimView](bool) {
            if (dimView) {
                dimView->removeFromSuperview();
                dimView->deleteLater();
            }
        });
}
