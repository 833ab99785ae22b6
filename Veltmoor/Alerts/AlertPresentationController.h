#pragma once

#include "platform/ui/PresentationController.h"

#include <QPointer>

#include <optional>

class AlertController;

// Places an alert in the middle of the screen, or a sheet at its bottom, over a black wash at 40 % that fades in
// and out with the transition; the screen underneath takes its dimmed tint meanwhile. With the keyboard up, the
// alert is centred in the room above it. How the alert itself moves is the business of its AnimationController.
class AlertPresentationController : public platform::PresentationController
{
    Q_OBJECT

public:
    AlertPresentationController(AlertController* presented, platform::ViewController* presenting);

    QRectF frameOfPresentedViewInContainerView() const override;
    bool shouldRemovePresentersView() const override { return false; }
    void presentationTransitionWillBegin() override;
    void dismissalTransitionWillBegin() override;
    void dismissalTransitionDidEnd(bool completed) override;

private:
    QPointer<AlertController> m_alert;
};
