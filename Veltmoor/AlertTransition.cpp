/*
 * Supplies the dimming presentation for alert controllers; null or another kind of controller
 * fails the cast and gets no presentation from here.
 */
#include "Veltmoor/AlertTransition.h"

#include "Veltmoor/AlertController.h"
#include "Veltmoor/AlertPresentationController.h"

platform::PresentationController* AlertTransition::presentationController(
    platform::ViewController* presented, platform::ViewController* presenting)
{
    auto* alert = qobject_cast<AlertController*>(presented);
    if (!alert)
        return nullptr;
    return new AlertPresentationController(alert, presenting);
}
