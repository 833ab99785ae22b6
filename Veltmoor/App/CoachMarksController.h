#pragma once

#include "platform/ui/CoachMarksController.h"

// The app's coach-mark controller: the overlay's own, with the set-up every screen of the app gives it.
class CoachMarksController : public platform::CoachMarksController
{
    Q_OBJECT

public:
    // The common set-up: taps on the overlay move the tour on; the overlay in the app's colour.
    void setupGeneralSettings();
};

// A screen that can show a tour.
class OnboardingProtocol
{
public:
    virtual ~OnboardingProtocol() = default;
    virtual CoachMarksController* coachMarksController() const = 0;
};
