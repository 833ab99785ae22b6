#pragma once

// How much longer the tests' waits may last in this build: a program built with
// AddressSanitizer runs several times slower (and so does the stand-in server it starts), so an
// upper bound on a wait stretches with it. The waits still end as soon as their condition holds.
namespace testsupport {

#if defined(__SANITIZE_ADDRESS__)
#define VELTMOOR_TESTS_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTMOOR_TESTS_UNDER_ASAN 1
#endif
#endif

#ifdef VELTMOOR_TESTS_UNDER_ASAN
constexpr int kWaitScale = 8;
#else
constexpr int kWaitScale = 1;
#endif

} // namespace testsupport
