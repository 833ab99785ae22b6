#pragma once

#include <QColor>

// The overlay that walks a first-time user through a screen. For now it only keeps what its screen
// gives it; the walk-through itself comes with the onboarding story.
class CoachMarksController
{
public:
    // The common set-up: taps on the overlay allowed, the overlay colour of the app.
    void setupGeneralSettings();

    bool allowOverlayTap = false;
    QColor overlayBackgroundColor;
    // The screen whose coach marks it shows; not owned.
    const void* dataSource = nullptr;
};

// A screen that runs coach marks.
class OnboardingProtocol
{
public:
    virtual ~OnboardingProtocol() = default;
    virtual CoachMarksController* coachMarksController() const = 0;
};
