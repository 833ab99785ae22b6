/*
 * Writes two inherited fields of the overlay: its tap switch and its colour.
 */
#include "Veltmoor/App/CoachMarksController.h"

#include "Veltmoor/Constants/ConstantsStyle.h"

void CoachMarksController::setupGeneralSettings()
{
    allowOverlayTap = true;
    overlayBackgroundColor = Constants::Colors::onboardingOverlayBackgoundColor();
}
