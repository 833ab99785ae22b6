#include "platform/core/ProcessLimits.h"

#include <gtest/gtest.h>

#include <QThread>
#include <QThreadPool>

#include <malloc.h>

#include <atomic>
#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "support/TestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#define VELTMOOR_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTMOOR_OWN_ALLOCATOR 1
#endif
#endif

using namespace platform;

namespace {

// The allocator's heaps, as its own report counts them.
int allocatorHeaps()
{
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (!out)
        return -1;
    malloc_info(0, out);
    std::fclose(out);
    int heaps = 0;
    for (const char* at = text; (at = std::strstr(at, "<heap nr=")); ++at)
        ++heaps;
    std::free(text);
    return heaps;
}

// Jobs on the shared pool that wait for one another: as many run at once as the pool lets.
int sharedPoolThreadsAtOnce(int jobs)
{
    std::atomic<bool> release { false };
    std::atomic<int> running { 0 };
    for (int i = 0; i < jobs; ++i)
        QThreadPool::globalInstance()->start([&] {
            ++running;
            while (!release)
                std::this_thread::yield();
        });
    // The pool takes a thread for each job it starts as it is given it; the jobs beyond wait in its queue.
    const int active = QThreadPool::globalInstance()->activeThreadCount();
    testsupport::waitUntil([&] { return running == active; });
    release = true;
    QThreadPool::globalInstance()->waitForDone();
    return active;
}

// Threads that each hold a block of memory while all the others do: each asks the allocator for a heap.
int heapsAfterThreadsAllocateAtOnce(int threads)
{
    std::barrier together(threads);
    std::vector<std::thread> all;
    for (int i = 0; i < threads; ++i)
        all.emplace_back([&together] {
            together.arrive_and_wait();
            auto block = std::make_unique<char[]>(64 * 1024);
            block[0] = 1;
            together.arrive_and_wait();
        });
    for (std::thread& thread : all)
        thread.join();
    return allocatorHeaps();
}

} // namespace

class ProcessLimits : public testing::Test {
protected:
    void SetUp() override
    {
        // Each check runs in a process that starts afresh: the allocator fixes its limit of heaps the
        // first time it has many, and the suite's other tests have run threads of their own.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

// The bounds are the device's, not the machine's: the same on two cores as on sixteen.
TEST_F(ProcessLimits, TheSharedPoolRunsAFixedNumberOfJobsAtOnceWhateverTheCores)
{
    EXPECT_EXIT(
        {
            limitProcessResources();
            const int atOnce = sharedPoolThreadsAtOnce(4 * QThread::idealThreadCount() + 8);
            std::fprintf(stderr, "%d jobs at once on %d cores\n", atOnce, QThread::idealThreadCount());
            std::exit(atOnce == kBackgroundThreads ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(ProcessLimits, ThreadsAllocatingAtOnceShareAFixedNumberOfHeaps)
{
#ifdef VELTMOOR_OWN_ALLOCATOR
    GTEST_SKIP() << "the sanitizer's allocator has no heaps of the system's";
#endif
    EXPECT_EXIT(
        {
            limitProcessResources();
            const int before = allocatorHeaps();
            const int after = heapsAfterThreadsAllocateAtOnce(32);
            std::fprintf(stderr, "%d heaps before, %d after 32 threads\n", before, after);
            std::exit(after <= std::max(before, kAllocatorHeaps) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
