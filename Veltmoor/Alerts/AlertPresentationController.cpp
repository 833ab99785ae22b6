#include "Veltmoor/Alerts/AlertPresentationController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/AlertControllerView.h"
#include "Veltmoor/Alerts/VisualStyle.h"
#include "platform/ui/View.h"

#include <algorithm>

AlertPresentationController::AlertPresentationController(
    AlertController* presented, platform::ViewController* presenting)
    : platform::PresentationController(presented, presenting)
    , m_alert(presented)
{
    setDimsBackground(true);
    setDimmingColor(QColor::fromRgbF(0, 0, 0, 0.4));
    setDismissesOnOutsideTap(
        presented && presented->behaviors() && presented->behaviors()->contains(AlertBehaviors::DismissOnOutsideTap));
}

QRectF AlertPresentationController::frameOfPresentedViewInContainerView() const
{
    const QRectF container = containerView() ? containerView()->bounds() : QRectF();
    if (!m_alert || container.isEmpty())
        return container;
    const auto style = m_alert->visualStyle();
    const platform::EdgeInsets margins = style->margins();
    // The keyboard takes the bottom of the screen; the alert keeps to what is left.
    double available = container.height();
    if (const auto top = m_alert->keyboardTop())
        available = std::clamp(*top - container.top(), 0.0, container.height());
    AlertControllerView* view = m_alert->alertView();

    if (m_alert->preferredStyle() == AlertControllerStyle::alert) {
        const double width = style->width();
        const double cap = std::max(0.0, available - (margins.top + margins.bottom));
        const double height = std::min(view->preferredHeight(width), cap);
        return QRectF(container.center().x() - width / 2, available / 2 - height / 2, width, height);
    }

    // A sheet is as wide in landscape as in portrait: the short side of the presenting screen, less the margins.
    QRectF reference = container;
    if (platform::ViewController* presenting = presentingViewController()) {
        if (platform::View* presentingView = presenting->viewIfLoaded())
            reference = presentingView->bounds();
    }
    const double width = std::max(0.0, std::min(reference.width(), reference.height()) - margins.left - margins.right)
        * style->width();
    const double cap = std::max(0.0, available - margins.top);
    const double height = std::min(view->preferredHeight(width), cap);
    const double bottom = available + margins.bottom;
    return QRectF(container.center().x() - width / 2, bottom - height, width, height);
}

void AlertPresentationController::presentationTransitionWillBegin()
{
    if (platform::ViewController* presenting = presentingViewController())
        presenting->view()->setTintAdjustmentMode(platform::View::TintAdjustmentMode::dimmed);
}

void AlertPresentationController::dismissalTransitionWillBegin()
{
    if (platform::ViewController* presenting = presentingViewController())
        presenting->view()->setTintAdjustmentMode(platform::View::TintAdjustmentMode::automatic);
}
