/*
 * Holds the one process-wide reporter behind a mutex, creating a LocalCrashReporter on the first
 * request when none is installed.
 */
#include "platform/services/CrashReporter.h"

#include "platform/services/LocalCrashReporter.h"

#include <mutex>

namespace platform::services {

namespace {
std::mutex sharedMutex;
std::shared_ptr<CrashReporter> sharedReporter;
} // namespace

CrashReporter& CrashReporter::shared()
{
    std::lock_guard lock(sharedMutex);
    if (!sharedReporter)
        sharedReporter = std::make_shared<LocalCrashReporter>();
    return *sharedReporter;
}

void CrashReporter::setShared(std::shared_ptr<CrashReporter> reporter)
{
    std::lock_guard lock(sharedMutex);
    // The old reporter ends here unless someone else owns it, so a reference from an earlier
    // shared() must not be used afterwards.
    sharedReporter = std::move(reporter);
}

} // namespace platform::services
