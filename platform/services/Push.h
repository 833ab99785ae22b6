#pragma once

#include <QByteArray>
#include <QFlags>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QUrl>
#include <QString>

#include <functional>
#include <memory>

namespace platform::services {

enum class PushOption { Alert = 1, Badge = 2, Sound = 4 };
Q_DECLARE_FLAGS(PushOptions, PushOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(PushOptions)

struct PushSettings
{
    bool determined = false; // the user has answered the authorisation question
    PushOptions options; // what the user allowed (empty when refused or not asked)
};

class PushDelegate
{
public:
    virtual ~PushDelegate() = default;
    // The device token, as raw bytes, after registerForRemoteNotifications().
    virtual void pushDidRegister(const QByteArray& deviceToken) = 0;
    virtual void pushDidFailToRegister(const QString& /*description*/) { }
    // A payload for the app (user-info keys and values as sent).
    virtual void pushDidReceive(const QJsonObject& payload) = 0;
    // The push service no longer takes this device (its registration was forgotten, or the user's
    // sign-in is refused, as `status` says): the stream stays closed until connectToService() again.
    virtual void pushServiceRefusedDevice(int /*status*/) { }
};

// Remote notifications: asking the user for permission, the device token, and payloads.
// Delegate calls arrive on the main thread; the authorisation answer does not.
class Push
{
public:
    static Push& shared();
    static void setShared(std::shared_ptr<Push> push);

    virtual ~Push() = default;

    // Not owned; it must outlive the service or be unset first.
    virtual void setDelegate(PushDelegate* delegate) = 0;
    // Asks for permission; `completion` runs on a background thread.
    virtual void requestAuthorization(
        PushOptions options, std::function<void(bool granted, const QString& error)> completion)
        = 0;
    virtual PushSettings currentSettings() const = 0;
    // The token arrives later through the delegate.
    virtual void registerForRemoteNotifications() = 0;
    // Hands a payload to the delegate on the main thread, as if it had arrived.
    virtual void deliver(const QJsonObject& payload) = 0;

    // Where this device's payloads come from once it is registered: the push service's event stream
    // at `events`, asked with `headers`. Payloads come to the delegate as every other does. Main thread.
    virtual void connectToService(const QUrl& /*events*/, const QList<QPair<QByteArray, QByteArray>>& /*headers*/) { }
    // Stops taking payloads from the service (signed out).
    virtual void disconnectFromService() { }
};

} // namespace platform::services
