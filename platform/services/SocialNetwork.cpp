/*
 * Guards the single SocialNetwork instance with a mutex: setShared() swaps it, and shared() fills
 * an empty slot with a LocalSocialNetwork, so an instance set before first use keeps the default
 * from being made.
 */
#include "platform/services/SocialNetwork.h"

#include "platform/services/LocalSocialNetwork.h"

#include <mutex>

namespace platform::services {

namespace {
std::mutex sharedMutex;
std::shared_ptr<SocialNetwork> sharedInstance;
} // namespace

SocialNetwork& SocialNetwork::shared()
{
    std::lock_guard lock(sharedMutex);
    if (!sharedInstance)
        sharedInstance = std::make_shared<LocalSocialNetwork>();
    return *sharedInstance;
}

void SocialNetwork::setShared(std::shared_ptr<SocialNetwork> instance)
{
    std::lock_guard lock(sharedMutex);
    sharedInstance = std::move(instance);
}

} // namespace platform::services
