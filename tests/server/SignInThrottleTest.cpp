#include "SignInThrottle.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <future>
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
    return limits;
}

const SignInThrottle::Clock::time_point t0 {};

void fail(SignInThrottle& throttle, const std::string& address, const std::string& peer,
    SignInThrottle::Clock::time_point at)
{
    ASSERT_EQ(throttle.admit(address, peer, at), 0);
    throttle.finished(address, peer, false, at);
}

} // namespace

TEST(SignInThrottle, FailuresPastTheLimitWaitForTheirWindowAndSuccessesNeverCount)
{
    SignInThrottle throttle(smallLimits());
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(throttle.admit("ann", "peer", t0 + 1s), 0) << i;
        throttle.finished("ann", "peer", true, t0 + 1s);
    }
    for (int i = 0; i < 3; ++i)
        fail(throttle, "ann", "peer", t0 + 1s);
    // Refused whatever the password, for the rest of the window.
    EXPECT_EQ(throttle.admit("ann", "peer", t0 + 60s), 9 * 60 + 1);
    EXPECT_EQ(throttle.admit("bo", "peer", t0 + 60s), 0) << "another address has turns of its own";
    throttle.finished("bo", "peer", true, t0 + 60s);
    EXPECT_EQ(throttle.admit("ann", "peer", t0 + 11min), 0) << "the window is over";
    throttle.finished("ann", "peer", true, t0 + 11min);

    // Two failures and a success: the address starts afresh.
    fail(throttle, "cy", "other", t0);
    fail(throttle, "cy", "other", t0);
    ASSERT_EQ(throttle.admit("cy", "other", t0), 0);
    throttle.finished("cy", "other", true, t0);
    fail(throttle, "cy", "other", t0);
    fail(throttle, "cy", "other", t0);
    EXPECT_EQ(throttle.admit("cy", "other", t0), 0);
}

TEST(SignInThrottle, OnePeerGuessingAcrossAddressesIsSlowedAsAWholeAndOthersAreNot)
{
    SignInThrottle throttle(smallLimits());
    for (int i = 0; i < 5; ++i)
        fail(throttle, "guess" + std::to_string(i), "mallory", t0);
    EXPECT_GT(throttle.admit("ann", "mallory", t0 + 1s), 0);
    EXPECT_EQ(throttle.admit("ann", "alice", t0 + 1s), 0);
}

// Guesses sent at once are not all checked before their failures are known: past the limit, an attempt
// waits for those under way, and goes on if they signed in, or is refused if they failed.
TEST(SignInThrottle, AttemptsUnderWayHoldTheNextOneUntilTheyEnd)
{
    for (const bool signedIn : { true, false }) {
        SCOPED_TRACE(signedIn ? "those under way sign in" : "those under way fail");
        SignInThrottle throttle(smallLimits());
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(throttle.admit("ann", "peer", t0), 0);
        auto next = std::async(std::launch::async, [&] { return throttle.admit("ann", "peer", t0); });
        ASSERT_TRUE(testsupport::waitUntil([&] { return throttle.waiting() == 1; }, 10000));
        for (int i = 0; i < 3; ++i)
            throttle.finished("ann", "peer", signedIn, t0);
        if (signedIn)
            EXPECT_EQ(next.get(), 0);
        else
            EXPECT_EQ(next.get(), 600);
    }
}
