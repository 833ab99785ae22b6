/*
 * Holds the app's one push service behind a mutex, creating a LocalPush on demand.
 */
#include "platform/services/Push.h"

#include "platform/services/LocalPush.h"

#include <mutex>

namespace platform::services {

namespace {
std::mutex sharedMutex;
std::shared_ptr<Push> sharedInstance;
} // namespace

Push& Push::shared()
{
    std::lock_guard lock(sharedMutex);
    if (!sharedInstance)
        sharedInstance = std::make_shared<LocalPush>();
    return *sharedInstance;
}

// Null brings back a new LocalPush at the next shared(); earlier references don't keep the old
// service alive.
void Push::setShared(std::shared_ptr<Push> instance)
{
    std::lock_guard lock(sharedMutex);
    sharedInstance = std::move(instance);
}

} // namespace platform::services
