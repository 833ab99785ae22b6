/*
 * Builds the app's alerts and chooses the words for failed requests. The factories start from one
 * helper that sets the capitals and the shared look, then add their buttons and a layout. Failures
 * are sorted in a fixed order: service unavailable, then the service's own reason, then the
 * connection message.
 */
#include "Veltmoor/Constants/ConstantsAlerts.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Alerts/VLVisualStyle.h"

namespace Constants {

namespace {

// Returns an alert without buttons or a layout, so each factory has to add its own. The
// upper-casing here covers the title and message only; button titles passed in by callers are
// converted where the action is made.
AlertController* makeAlert(const QString& title, const QString& message)
{
    auto* alert = new AlertController(title.toUpper(), message.toUpper(), AlertControllerStyle::alert);
    alert->setVisualStyle(sharedAlertVisualStyle());
    return alert;
}

} // namespace

std::shared_ptr<VisualStyle> sharedAlertVisualStyle()
{
    return DeviceManager::sharedInstance().AlertVisualStyle();
}

AlertController* NoConnectivityAlert()
{
    auto* alert = makeAlert(
        QStringLiteral("SOMETHING WENT WRONG!"), QStringLiteral("PLEASE CHECK YOUR CONNECTION AND TRY AGAIN"));
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("OK"), AlertActionStyle::preferred));
    alert->setActionLayout(ActionLayout::automatic);
    return alert;
}

AlertController* FailureAlert(const platform::Error& error)
{
    // Checked before the reason, so an unavailable service gets its own message even if the error
    // also carries a reason.
    if (APIClient::isServiceUnavailable(error)) {
        // The connection is fine: the service is not.
        auto* alert = makeAlert(QStringLiteral("SOMETHING WENT WRONG!"), serviceUnavailableMessage);
        alert->addAction(std::make_shared<AlertAction>(QStringLiteral("OK"), AlertActionStyle::preferred));
        alert->setActionLayout(ActionLayout::automatic);
        return alert;
    }
    const std::optional<QString> reason = APIClient::refusalReason(error);
    // Only a missing reason falls back to the connection alert. A reason that is present but empty
    // still gives "OOPS!" with an empty message.
    if (!reason)
        return NoConnectivityAlert();
    auto* alert = makeAlert(QStringLiteral("OOPS!"), *reason);
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("OK"), AlertActionStyle::preferred));
    alert->setActionLayout(ActionLayout::automatic);
    return alert;
}

AlertController* FailureAlert(const platform::Error& error, const QString& title)
{
    auto* alert = makeAlert(title, failureMessage(error));
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("OK"), AlertActionStyle::preferred));
    alert->setActionLayout(ActionLayout::automatic);
    return alert;
}

QString failureMessage(const platform::Error& error)
{
    if (APIClient::isServiceUnavailable(error))
        return serviceUnavailableMessage;
    // The fallback applies only when there is no reason at all; the capitals for a reason are left
    // to the alert that shows it.
    return APIClient::refusalReason(error).value_or(QStringLiteral("PLEASE CHECK YOUR CONNECTION AND TRY AGAIN"));
}

QString loadFailureMessage(const platform::Error& error)
{
    if (APIClient::isServiceUnavailable(error))
        return serviceUnavailableMessage;
    return APIClient::refusalReason(error).value_or(QStringLiteral("PLEASE CHECK YOUR CONNECTION"));
}

AlertController* Alert(
    const QString& title, const QString& message, const QString& buttonTitle, std::optional<ActionLayout> actionLayout)
{
    auto* alert = makeAlert(title, message);
    alert->addAction(std::make_shared<AlertAction>(buttonTitle.toUpper(), AlertActionStyle::preferred));
    // Passed on as it is, so an explicit nullopt reaches the alert, while leaving the argument out
    // gives automatic.
    alert->setActionLayout(actionLayout);
    return alert;
}

AlertController* veltmoorAlertViewWithTwoOptions(
    const QString& title, const QString& message, const QString& leftButton, const QString& rightButton)
{
    auto* alert = makeAlert(title, message);
    // The order of these two calls sets the order of the buttons, and the second is the preferred
    // one.
    alert->addAction(std::make_shared<AlertAction>(leftButton.toUpper(), AlertActionStyle::normal));
    alert->addAction(std::make_shared<AlertAction>(rightButton.toUpper(), AlertActionStyle::preferred));
    alert->setActionLayout(ActionLayout::automatic);
    return alert;
}

} // namespace Constants
