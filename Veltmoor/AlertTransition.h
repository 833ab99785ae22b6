#pragma once

#include "Veltmoor/AlertControllerStyle.h"
#include "platform/ui/PresentationController.h"

// Chooses how an alert controller comes and goes: both styles get the dimming presentation (which also scales an
// alert in), and the platform's own movement does the rest: a fade for alerts, the slide from the bottom for sheets.
class AlertTransition : public platform::TransitioningDelegate
{
public:
    explicit AlertTransition(AlertControllerStyle alertStyle)
        : m_alertStyle(alertStyle)
    {
    }

    AlertControllerStyle alertStyle() const { return m_alertStyle; }

    platform::PresentationController* presentationController(
        platform::ViewController* presented, platform::ViewController* presenting) override;

private:
    AlertControllerStyle m_alertStyle;
};
