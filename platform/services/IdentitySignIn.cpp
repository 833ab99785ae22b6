/*
 * Keeps the process-wide sign-in service and builds a LocalIdentitySignIn on demand, under a lock
 * so that two first callers cannot create two.
 */
#include "platform/services/IdentitySignIn.h"

#include "platform/services/LocalIdentitySignIn.h"

#include <mutex>

namespace platform::services {

namespace {
std::mutex sharedMutex;
std::shared_ptr<IdentitySignIn> sharedInstance;
} // namespace

IdentitySignIn& IdentitySignIn::shared()
{
    std::lock_guard lock(sharedMutex);
    if (!sharedInstance)
        sharedInstance = std::make_shared<LocalIdentitySignIn>();
    return *sharedInstance;
}

// Null empties the slot, so the next shared() builds a fresh local one.
void IdentitySignIn::setShared(std::shared_ptr<IdentitySignIn> instance)
{
    std::lock_guard lock(sharedMutex);
    sharedInstance = std::move(instance);
}

} // namespace platform::services
