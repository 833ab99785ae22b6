/*
 * Holds the app's one messaging service, creating a LocalMessaging on first use when none is set.
 */
#include "platform/services/Messaging.h"

#include "platform/services/LocalMessaging.h"

#include <mutex>

namespace platform::services {

namespace {
std::mutex sharedMutex;
std::shared_ptr<Messaging> sharedInstance;
} // namespace

Messaging& Messaging::shared()
{
    std::lock_guard lock(sharedMutex);
    if (!sharedInstance)
        sharedInstance = std::make_shared<LocalMessaging>();
    return *sharedInstance;
}

// Null makes the next shared() create a LocalMessaging. References taken earlier don't keep the
// replaced service alive.
void Messaging::setShared(std::shared_ptr<Messaging> instance)
{
    std::lock_guard lock(sharedMutex);
    sharedInstance = std::move(instance);
}

} // namespace platform::services
