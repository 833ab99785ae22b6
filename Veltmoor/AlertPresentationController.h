#pragma once

#include "platform/ui/PresentationController.h"

#include <QPointer>

#include <optional>

class AlertController;

// Places an alert in the middle of the screen, or a sheet at its bottom, over a black wash at 40 % that fades in
// and out with the transition; the screen underneath takes its dimmed tint meanwhile. An alert fades in while it
// shrinks from 1.2 times its size to its own, and fades out at its size. With the keyboard up, the alert is
// centred in the room above it.
class AlertPresentationController : public platform::PresentationController
{
    Q_OBJECT

public:
    AlertPresentationController(AlertController* presented, platform::ViewController* presenting);

    QRectF frameOfPresentedViewInContainerView() const override;
    bool shouldRemovePresentersView() const override { return false; }
    void presentationTransitionWillBegin() override;
    void dismissalTransitionWillBegin() override;

    static constexpr double initialScale = 1.2;

private:
    QPointer<AlertController> m_alert;
};
