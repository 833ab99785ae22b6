#include "routes/SignInThrottle.h"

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

// Failures from elsewhere never close an address to its owner: the peer that failed is refused, a
// peer that has not failed is still checked, and once an address has failed often each peer that
// failed it waits a delay that doubles with every failure, up to the longest.
TEST(SignInThrottle, AnAddressFailedFromElsewhereIsSlowedForThoseWhoFailedItAndOpenToOthers)
{
    SignInThrottle throttle(smallLimits());
    for (int i = 0; i < 3; ++i)
        fail(throttle, "ann", "10.0.0.1", t0);
    EXPECT_EQ(throttle.admit("ann", "10.0.0.1", t0), 600) << "the peer that failed";
    ASSERT_EQ(throttle.admit("ann", "10.9.0.1", t0), 0) << "the owner, from elsewhere";
    throttle.finished("ann", "10.9.0.1", false, t0 + 1s);
    // Four failures: the address waits 2 s after its last for those who failed it.
    EXPECT_EQ(throttle.admit("ann", "10.9.0.1", t0 + 1s), 2);
    EXPECT_EQ(throttle.admit("ann", "10.8.0.1", t0 + 1s), 0) << "a peer that has not failed";
    throttle.finished("ann", "10.8.0.1", false, t0 + 1s);
    EXPECT_EQ(throttle.admit("ann", "10.9.0.1", t0 + 2s), 3) << "five failures: 4 s";
    fail(throttle, "ann", "10.9.0.1", t0 + 5s);
    EXPECT_EQ(throttle.admit("ann", "10.8.0.1", t0 + 5s), 8);
    for (int i = 0; i < 20; ++i)
        fail(throttle, "ann", "10.7." + std::to_string(i) + ".1", t0 + 5s);
    EXPECT_EQ(throttle.admit("ann", "10.8.0.1", t0 + 5s), 60) << "never longer than the longest delay";
    // The owner signing in starts the address afresh.
    ASSERT_EQ(throttle.admit("ann", "10.6.0.1", t0 + 5s), 0);
    throttle.finished("ann", "10.6.0.1", true, t0 + 5s);
    EXPECT_EQ(throttle.admit("ann", "10.8.0.1", t0 + 5s), 0);
    throttle.finished("ann", "10.8.0.1", true, t0 + 5s);
}

// A caller with many addresses is one caller: an IPv6 /64 is one peer, and failures from one network
// (an IPv4 /24, an IPv6 /48) are bounded together too.
TEST(SignInThrottle, APeersManyAddressesCountAsOne)
{
    SignInThrottle::Limits limits = smallLimits();
    limits.perPrefix = 8;
    SignInThrottle throttle(limits);
    for (int i = 1; i <= 5; ++i)
        fail(throttle, "guess" + std::to_string(i), "2001:db8::" + std::to_string(i), t0);
    EXPECT_GT(throttle.admit("bo", "2001:db8::ffff", t0), 0) << "the same /64";
    EXPECT_EQ(throttle.admit("bo", "2001:db8:0:1::1", t0), 0) << "another /64";
    throttle.finished("bo", "2001:db8:0:1::1", true, t0);

    for (int i = 1; i <= 8; ++i)
        fail(throttle, "net" + std::to_string(i), "192.0.2." + std::to_string(i), t0);
    EXPECT_GT(throttle.admit("bo", "192.0.2.200", t0), 0) << "the same /24";
    EXPECT_EQ(throttle.admit("bo", "198.51.100.1", t0), 0) << "another network";
    throttle.finished("bo", "198.51.100.1", true, t0);
}
