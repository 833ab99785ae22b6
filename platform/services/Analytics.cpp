/*
 * Holds the process-wide analytics service behind a mutex and creates a LocalAnalytics on demand.
 */
#include "platform/services/Analytics.h"

#include "platform/services/LocalAnalytics.h"

#include <mutex>

namespace platform::services {

namespace {
std::mutex sharedMutex;
std::shared_ptr<Analytics> sharedInstance;
} // namespace

Analytics& Analytics::shared()
{
    std::lock_guard lock(sharedMutex);
    if (!sharedInstance)
        sharedInstance = std::make_shared<LocalAnalytics>();
    return *sharedInstance;
}

void Analytics::setShared(std::shared_ptr<Analytics> instance)
{
    std::lock_guard lock(sharedMutex);
    // Null makes the next shared() create a LocalAnalytics. References obtained earlier must not
    // be used after the replacement.
    sharedInstance = std::move(instance);
}

} // namespace platform::services
