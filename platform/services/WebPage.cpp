/*
 * Hands out one WebPage under a lock, making a LocalWebPage when shared() finds nothing installed;
 * setShared() replaces it, and a null argument empties the slot again.
 */
#include "platform/services/WebPage.h"

#include "platform/services/LocalWebPage.h"

#include <mutex>

namespace platform::services {

namespace {
std::mutex sharedMutex;
std::shared_ptr<WebPage> sharedInstance;
} // namespace

WebPage& WebPage::shared()
{
    std::lock_guard lock(sharedMutex);
    if (!sharedInstance)
        sharedInstance = std::make_shared<LocalWebPage>();
    return *sharedInstance;
}

void WebPage::setShared(std::shared_ptr<WebPage> instance)
{
    std::lock_guard lock(sharedMutex);
    sharedInstance = std::move(instance);
}

} // namespace platform::services
