#include "Veltmoor/App/PushNotificationsManager.h"

#include "Veltmoor/Constants/ConstantsNotificationKey.h"

#include "platform/core/PreferenceStore.h"

PushNotificationsManager& PushNotificationsManager::SharedManager()
{
    static PushNotificationsManager instance;
    return instance;
}

void PushNotificationsManager::clearPushNotifications()
{
    platform::PreferenceStore::standard().remove(Constants::PushNotifications::DeviceTokenSavedToBackend);
}
