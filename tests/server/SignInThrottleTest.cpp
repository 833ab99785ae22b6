#include "SignInThrottle.h"

#include <gtest/gtest.h>

#include <string>

using standin::SignInThrottle;
using namespace std::chrono_literals;

namespace {

SignInThrottle::Limits smallLimits()
{
    SignInThrottle::Limits limits;
    limits.perAddress = 3;
    limits.perPeer = 5;
    limits.window = 10min;
    limits.maxTracked = 8;
    return limits;
}

const SignInThrottle::Clock::time_point t0 {};

} // namespace

TEST(SignInThrottle, FailuresPastTheLimitWaitForTheirWindowAndASuccessStartsTheAddressAfresh)
{
    SignInThrottle throttle(smallLimits());
    // Attempts are counted when admitted: three at once, none answered yet, fill the address's turns.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(throttle.admit("ann", "peer", t0 + 1s), 0);
    EXPECT_EQ(throttle.admit("ann", "peer", t0 + 60s), 9 * 60 + 1);
    EXPECT_EQ(throttle.admit("bo", "peer", t0 + 60s), 0) << "another address has turns of its own";
    // The window over, the address may try again.
    EXPECT_EQ(throttle.admit("ann", "peer", t0 + 11min), 0);

    // A success gives its turn back: signing in again and again is never held up.
    SignInThrottle often(smallLimits());
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(often.admit("ann", "peer", t0 + 1s), 0) << i;
        often.succeeded("ann", "peer");
    }
    // Two failures, then a success: the address starts afresh.
    often.admit("ann", "peer", t0 + 2s);
    often.admit("ann", "peer", t0 + 2s);
    often.admit("ann", "peer", t0 + 2s);
    often.succeeded("ann", "peer");
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(often.admit("ann", "peer", t0 + 3s), 0);
}

TEST(SignInThrottle, OnePeerGuessingAcrossAddressesIsSlowedAsAWholeAndOthersAreNot)
{
    SignInThrottle throttle(smallLimits());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(throttle.admit("guess" + std::to_string(i), "mallory", t0), 0);
    EXPECT_GT(throttle.admit("ann", "mallory", t0 + 1s), 0);
    EXPECT_EQ(throttle.admit("ann", "alice", t0 + 1s), 0);
}
