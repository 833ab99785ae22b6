// The application delegate's side of push: the device token, its registration with the push
// service and the push messages.
#include "Veltmoor/App/AppDelegate.h"

#include "Veltmoor/App/PushNotificationType.h"
#include "Veltmoor/App/PushNotificationsManager.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/NetworkAPI.h"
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
        else
            connectPushStream();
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

void AppDelegate::pushServiceRefusedDevice(int status)
{
    DebugManager::debug(QStringLiteral("The push service refused this device's stream (%1); registering it again").arg(status));
    auto& preferences = platform::PreferenceStore::standard();
    preferences.remove(Keys::DeviceTokenSavedToBackend);
    // A refused sign-in (401) is the session's end, which the app's next request tells.
    if (status == 401)
        return;
    if (const std::optional<QString> token = preferences.stringValue(Keys::DeviceToken); token && !token->isEmpty())
        registerDeviceToken(*token);
}

void AppDelegate::connectPushStream()
{
    if (!UserManager::sharedManager().currentUser())
        return;
    const QString deviceId = platform::Device::current().identifierForVendor();
    if (deviceId.isEmpty())
        return;
    const QString url = APIClient::rootPushURL() + QStringLiteral("/events?device_id=")
        + QString::fromLatin1(QUrl::toPercentEncoding(deviceId));
    const QUrl events(url, QUrl::StrictMode);
    const QString scheme = events.scheme().toLower();
    if (!events.isValid() || events.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return;
    // The common headers, as the registration had them: the user's token only to the service's origin.
    QList<QPair<QByteArray, QByteArray>> headers;
    const QMap<QString, QString> common = NetworkAPI::sharedAPI().requestHeaders(url);
    for (auto it = common.begin(); it != common.end(); ++it)
        headers.append({ it.key().toUtf8(), it.value().toUtf8() });
    platform::services::Push::shared().connectToService(events, headers);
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
    const QString userId = user->objectId();
    APIClient::sharedClient().updateDeviceToken(
        token, userId, pushType, deviceId, [token, userId](APIResponse<bool> response) {
            const bool* accepted = response.valueIfSuccess();
            if (!accepted || !*accepted)
                return;
            auto& preferences = platform::PreferenceStore::standard();
            // A newer token may have arrived while this one was on its way.
            if (preferences.stringValue(Keys::DeviceToken) != token)
                return;
            // Nor is the device registered for a user who signed out meanwhile: the mark would keep the next
            // user's registration from being sent.
            const std::shared_ptr<User> now = UserManager::sharedManager().currentUser();
            if (!now || now->objectId() != userId)
                return;
            preferences.setBool(Keys::DeviceTokenSavedToBackend, true);
            connectPushStream();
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
