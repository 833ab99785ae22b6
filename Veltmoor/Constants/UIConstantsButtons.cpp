/*
 * Sizes and styles the round buttons. The sort button borrows the floating button's colours and
 * width rule, and SetupForFrame() joins its starting frame with its styling.
 */
#include "Veltmoor/Constants/UIConstantsButtons.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Views/CircleButton.h"

namespace UIConstants {

const Stored<QColor> FloatingButton::IconColor([] { return QColor::fromRgbF(1, 1, 1, 1); });
const Stored<QColor> FloatingButton::BackgroundColor([] { return QColor::fromRgbF(0, 0, 0, 1); });

double FloatingButton::Width(const std::optional<QRectF>& inFrame)
{
    if (inFrame)
        return 0.85 * inFrame->width();
    if (DeviceManager::sharedInstance().iPhone())
        return 0.85 * DeviceManager::sharedInstance().screenWidth();
    // A tablet 1000 points wide has a 310-point inspector, which gives a button of 263.5.
    return 0.85 * iPad::Inspector::Width;
}

void FloatingButton::Setup(CircleButton* button)
{
    if (button)
        button->setupWithRadius(Radius, BackgroundColor, IconColor, 1);
}

const Stored<QColor> SortButton::IconColor([] { return FloatingButton::IconColor.value(); });
const Stored<QColor> SortButton::BackgroundColor([] { return FloatingButton::BackgroundColor.value(); });

void SortButton::Setup(CircleButton* button)
{
    if (button)
        button->setupWithRadius(Height / 2, BackgroundColor, IconColor, 1);
}

QRectF SortButton::InitialFrame(const QRectF& forFrame)
{
    const double w = FloatingButton::Width(forFrame);
    // Only the host's size counts, so the result is in the host's own coordinates. A host 400 wide
    // gives w = 340, x = 30 and y = 23 - 18 = 5.
    return QRectF(forFrame.width() / 2 - w / 2, DistanceToTop - Height / 2, w, Height);
}

QRectF SortButton::FinalFrame(const QRectF& forFrame)
{
    const QRectF initial = InitialFrame(forFrame);
    // Two heights up takes y from 5 to -67, so the bottom edge, at -31, clears the host's top.
    return QRectF(initial.x(), initial.y() - 2 * Height, FloatingButton::Width(forFrame), Height);
}

CircleButton* SortButton::SetupForFrame(const QRectF& frame)
{
    auto* button = new CircleButton(InitialFrame(frame));
    Setup(button);
    return button;
}

} // namespace UIConstants
