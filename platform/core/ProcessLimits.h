#pragma once

namespace platform {

// What the process spends on work beside the main thread, fixed rather than taken from the machine:
// a phone has four to eight cores, the machine the app is built and measured on many more, and both
// bounds below otherwise follow the core count.
//
// - Qt's shared thread pool (QThreadPool::globalInstance()), which by default has a thread for each
//   core: Qt splits every large image conversion or smooth scaling of a picture (a map tile restyled,
//   a photo fitted to its cell) over it, and the app's short background jobs run there. Each thread
//   keeps its stack and an allocator heap of its own until it has idled for half a minute.
// - The allocator's heaps (glibc's arenas): one for each thread that allocates while the others do,
//   up to eight a core. Memory freed in a heap stays with it, so a burst of pictures decoded and
//   converted on many threads at once leaves as many heaps holding their free pages.
constexpr int kBackgroundThreads = 4;
constexpr int kAllocatorHeaps = 4;

// Sets both bounds. Call at the start of main, before the application object and any thread: a heap
// made before stays made.
void limitProcessResources();

} // namespace platform
