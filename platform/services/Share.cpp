/*
 * Keeps one Share for all callers behind a mutex: shared() creates a LocalShare when none is set,
 * so setShared(nullptr) brings the default back on the next call.
 */
#include "platform/services/Share.h"

#include "platform/services/LocalShare.h"

#include <mutex>

namespace platform::services {

namespace {
std::mutex sharedMutex;
std::shared_ptr<Share> sharedInstance;
} // namespace

Share& Share::shared()
{
    std::lock_guard lock(sharedMutex);
    if (!sharedInstance)
        sharedInstance = std::make_shared<LocalShare>();
    return *sharedInstance;
}

void Share::setShared(std::shared_ptr<Share> instance)
{
    std::lock_guard lock(sharedMutex);
    sharedInstance = std::move(instance);
}

} // namespace platform::services
