#pragma once

// The one push dispatcher. Main thread only.
class PushNotificationsManager
{
public:
    static PushNotificationsManager& SharedManager();

    PushNotificationsManager(const PushNotificationsManager&) = delete;
    PushNotificationsManager& operator=(const PushNotificationsManager&) = delete;

    // Forgets that the device token is registered with the push service, so the next user
    // registers it again.
    void clearPushNotifications();

private:
    PushNotificationsManager() = default;
};
