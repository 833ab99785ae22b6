// The application delegate's side of push: the device token, its registration with the push
// service and the push messages.
#include "Veltmoor/App/AppDelegate.h"

#include "Veltmoor/App/PushNotificationType.h"
#include "Veltmoor/App/PushNotificationsManager.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"

#include "platform/core/Dispatch.h"
#include "platform/core/PreferenceStore.h"
#include "platform/services/Push.h"
#include "platform/ui/Device.h"

namespace {
namespace Keys = Constants::PushNotifications;
} // namespace

QString AppDelegate::deviceTokenText(const QByteArray& deviceToken)
{
    return QString::fromLatin1(deviceToken.toHex());
}

void AppDelegate::updatePushNotifications(platform::Application* application)
{
    auto& preferences = platform::PreferenceStore::standard();
    const std::optional<QString> token = preferences.stringValue(Keys::DeviceToken);
    if (token && !token->isEmpty()) {
        if (!preferences.boolValue(Keys::DeviceTokenSavedToBackend).value_or(false))
            registerDeviceToken(*token);
        return;
    }
    // The platform answers later, through the token callback.
    if (application)
        platform::services::Push::shared().registerForRemoteNotifications();
}

void AppDelegate::pushDidRegister(const QByteArray& deviceToken)
{
    didRegisterForRemoteNotificationsWithDeviceToken(deviceToken);
}

void AppDelegate::pushDidReceive(const QJsonObject& payload)
{
    didReceiveRemoteNotification(payload);
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken)
{
    const QString token = deviceTokenText(deviceToken);
    if (token.isEmpty())
        return;
    auto& preferences = platform::PreferenceStore::standard();
    // The mark speaks of the stored token only: a new token is not registered until the service
    // accepts it, however the previous one fared.
    if (preferences.stringValue(Keys::DeviceToken) != token)
        preferences.remove(Keys::DeviceTokenSavedToBackend);
    preferences.setString(Keys::DeviceToken, token);
    registerDeviceToken(token);
}

void AppDelegate::registerDeviceToken(const QString& token)
{
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    if (!user)
        return;
    const QString deviceId = platform::Device::current().identifierForVendor();
    if (deviceId.isEmpty())
        return;
    auto& preferences = platform::PreferenceStore::standard();
    const PushNotificationType pushType
        = preferences.contains(Keys::AlertsEnabled) ? PushNotificationType::alert : PushNotificationType::silent;
    APIClient::sharedClient().updateDeviceToken(
        token, user->objectId(), pushType, deviceId, [token](APIResponse<bool> response) {
            const bool* accepted = response.valueIfSuccess();
            if (!accepted || !*accepted)
                return;
            auto& preferences = platform::PreferenceStore::standard();
            // A newer token may have arrived while this one was on its way.
            if (preferences.stringValue(Keys::DeviceToken) == token)
                preferences.setBool(Keys::DeviceTokenSavedToBackend, true);
        });
}

void AppDelegate::requestAlertPushNotifications(platform::Application* application)
{
    if (!application)
        return;
    using platform::services::PushOption;
    QPointer<platform::Application> target = application;
    platform::services::Push::shared().requestAuthorization(PushOption::Alert | PushOption::Badge | PushOption::Sound,
        [target](bool granted, const QString&) {
            if (!granted)
                return;
            // The answer comes on a background thread; preferences and the platform are the main
            // thread's.
            platform::dispatchMain([target] {
                platform::PreferenceStore::standard().setBool(Keys::AlertsEnabled, true);
                if (target)
                    platform::services::Push::shared().registerForRemoteNotifications();
            });
        });
}

void AppDelegate::didReceiveRemoteNotification(const QJsonObject& payload)
{
    PushNotificationsManager::SharedManager().handlePayload(payload);
}
