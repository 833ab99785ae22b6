/*
 * Applies both caps process-wide: glibc's arena count first, then Qt's global thread pool.
 */
#include "platform/core/ProcessLimits.h"

#include <QThreadPool>

#include <malloc.h>

namespace platform {

void limitProcessResources()
{
    mallopt(M_ARENA_MAX, kAllocatorHeaps);
    QThreadPool::globalInstance()->setMaxThreadCount(kBackgroundThreads);
}

} // namespace platform
