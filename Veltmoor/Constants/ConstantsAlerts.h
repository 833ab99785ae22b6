#pragma once

#include "platform/core/Error.h"

#include "Veltmoor/Alerts/ActionLayout.h"

#include <QString>

#include <memory>
#include <optional>

class AlertController;
class VisualStyle;

// Ready-to-present one- and two-button alerts in the app's look. Texts are shown in capitals,
// so callers may pass them in any case. Nothing is presented here: the caller presents the
// alert (which then owns it); no button does more than close it.
namespace Constants {

// "Something went wrong", asking to check the connection, with one OK button.
AlertController* NoConnectivityAlert();
// A failed request told as the user should hear it: the service's own reason for a refusal under
// "OOPS!" when it gave one (APIClient::refusalReason), the service's unavailability for a 5xx answer,
// else NoConnectivityAlert().
AlertController* FailureAlert(const platform::Error& error);
// The same under a screen's own title: the reason when the service gave one, else the connection message.
AlertController* FailureAlert(const platform::Error& error, const QString& title);
// The words for a failed request: the service's own reason for a refusal when it gave one, else the
// connection message ("PLEASE CHECK YOUR CONNECTION AND TRY AGAIN"; for a load, "PLEASE CHECK YOUR CONNECTION"),
// and for an answer of a service that could not serve (5xx) the unavailable message, since the connection
// is fine.
inline const QString serviceUnavailableMessage = QStringLiteral("THE SERVICE IS UNAVAILABLE RIGHT NOW. PLEASE TRY AGAIN LATER.");
QString failureMessage(const platform::Error& error);
QString loadFailureMessage(const platform::Error& error);
// The failure of a prompt that no answer of the service lies behind (nothing was asked of it, or it is not
// known which of several answers failed): the prompt says the connection message.
inline platform::Error noAnswer()
{
    return {};
}
// One button; with no layout the alert keeps its own default.
AlertController* Alert(const QString& title, const QString& message, const QString& buttonTitle,
    std::optional<ActionLayout> actionLayout = ActionLayout::automatic);
// Two buttons side by side, the left one first.
AlertController* veltmoorAlertViewWithTwoOptions(
    const QString& title, const QString& message, const QString& leftButton, const QString& rightButton);

// The one alert look every alert of the app shares: the device manager's.
std::shared_ptr<VisualStyle> sharedAlertVisualStyle();

} // namespace Constants
