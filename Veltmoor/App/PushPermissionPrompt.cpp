/*
 * Decides whether to ask the user about notifications, then asks.
 * checkForPushNotificationPermissions() goes from local checks to a server request, and its
 * answer, together with the stored UserPrompted flag, decides whether
 * presentAlertPermissionsPrompt() runs. That function can also be called directly and then skips
 * those checks.
 */
#include "Veltmoor/App/PushPermissionPrompt.h"

#include "Veltmoor/App/AppDelegate.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Network/APIClient.h"

#include "platform/core/PreferenceStore.h"
#include "platform/services/Push.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

namespace PushPermissionPrompt {

void checkForPushNotificationPermissions(
    platform::ViewController* host, std::function<bool()> alreadyAsked, std::function<void()> didAsk)
{
    using platform::services::PushOption;
    const platform::services::PushSettings settings = platform::services::Push::shared().currentSettings();
    // Both options are needed to stop here; alerts allowed without badges still lead to the
    // question.
    if (settings.options.testFlag(PushOption::Alert) && settings.options.testFlag(PushOption::Badge))
        return;
    if (!host || (alreadyAsked && alreadyAsked()))
        return;
    QPointer<platform::ViewController> weakHost(host);
    APIClient::sharedClient().requestShouldShowLocationPermissionAlert(QString::fromLatin1(prePushType),
        [weakHost, alreadyAsked = std::move(alreadyAsked), didAsk = std::move(didAsk)](APIResponse<bool> response) {
            // A failed request asks nothing and leaves the flag untouched, so a later check can
            // try again.
            if (!weakHost || !response.isSuccess())
                return;
            const bool prompted
                = platform::PreferenceStore::standard().contains(Constants::PushNotifications::UserPrompted);
            // A server answer of false still leads to the question if UserPrompted was never
            // stored; once stored, only true does. alreadyAsked is called again because another
            // path may have asked while the request was running.
            if ((response.value() || !prompted) && !(alreadyAsked && alreadyAsked())) {
                presentAlertPermissionsPrompt(weakHost);
                if (didAsk)
                    didAsk();
            }
        });
}

void presentAlertPermissionsPrompt(platform::ViewController* host)
{
    if (!host)
        return;
    // Stored before the question appears, so it records that the user was prompted, whatever the
    // answer.
    platform::PreferenceStore::standard().setBool(Constants::PushNotifications::UserPrompted, true);
    ViewControllerExtension::promptInTurn(
        host, QStringLiteral("Would you like to receive notifications from Veltmoor?"), QString(),
        QStringLiteral("Yes"),
        [] {
            APIClient::sharedClient().updateAccessRequest(QString::fromLatin1(prePushType), true, nullptr);
            // With a delegate of another type the cast gives null: the server still learns of the
            // "Yes", but no permission request follows.
            if (auto* delegate = dynamic_cast<AppDelegate*>(platform::Application::shared().delegate()))
                delegate->requestAlertPushNotifications(&platform::Application::shared());
        },
        QStringLiteral("Not Now"),
        [] { APIClient::sharedClient().updateAccessRequest(QString::fromLatin1(prePushType), false, nullptr); });
}

} // namespace PushPermissionPrompt
