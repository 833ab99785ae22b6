#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace standin {

// Failed password sign-ins, counted over a window per address and peer, per peer, and per peer's
// network (peerKey and peerPrefix: a caller with many addresses is one caller). Past the limit of
// any of those, further attempts from that peer are refused until that window is over, whatever
// password they bring. An address is never closed to every peer: one that has failed often is
// slowed instead, each peer that has failed it waiting a delay that doubles with each failure, and
// a peer that has not failed it still has its password checked, so no one can lock an owner out from
// elsewhere. Successful sign-ins never count and start the address afresh.
// Attempts under way count against the limits too, so that many guesses sent at once cannot all be
// checked before the first failures are known: an attempt that would pass a limit if those under
// way failed waits until enough of them have ended.
// The counts live in memory and are bounded: windows that are over are forgotten, and past
// `maxTracked` entries those that end soonest go.
class SignInThrottle
{
public:
    using Clock = std::chrono::steady_clock;
    struct Limits
    {
        int perAddress = 5; // failures for one address from one peer; past them the address is slowed
        int perPeer = 20;
        int perPrefix = 100;
        Clock::duration window = std::chrono::minutes(15);
        Clock::duration longestDelay = std::chrono::minutes(1);
        size_t maxTracked = 100000;
    };

    SignInThrottle();
    explicit SignInThrottle(Limits limits);

    // 0 when the attempt may go on (then finished() must follow); else the seconds until the peer
    // may try that address again. `peer` is the peer's address as it connected.
    int admit(const std::string& addressKey, const std::string& peer, Clock::time_point now = Clock::now());
    // How an admitted attempt ended. A success starts the address afresh.
    void finished(
        const std::string& addressKey, const std::string& peer, bool signedIn, Clock::time_point now = Clock::now());
    // How many attempts wait in admit() for those under way to end.
    int waiting();

private:
    struct Count
    {
        int failures = 0;
        int underWay = 0;
        Clock::time_point windowEnd;
        Clock::time_point lastFailure;
    };
    using Counts = std::unordered_map<std::string, Count>;
    Count& current(Counts& counts, const std::string& key, Clock::time_point now);

    const Limits m_limits;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    Counts m_addresses;
    Counts m_pairs; // address and peer
    Counts m_peers;
    Counts m_prefixes;
    int m_waiting = 0;
};

// The accounts made from one peer (peerKey) and its network (peerPrefix) over a window: past either
// limit, a sign-up is refused until the window is over.
class SignUpQuota
{
public:
    using Clock = std::chrono::steady_clock;
    struct Limits
    {
        int perPeer = 20;
        int perPrefix = 60;
        Clock::duration window = std::chrono::hours(1);
        size_t maxTracked = 100000;
    };

    SignUpQuota();
    explicit SignUpQuota(Limits limits);

    // 0 when `peer` may make an account now; else the seconds until it may.
    int wait(const std::string& peer, Clock::time_point now = Clock::now());
    void made(const std::string& peer, Clock::time_point now = Clock::now());

private:
    struct Count
    {
        int made = 0;
        Clock::time_point windowEnd;
    };
    using Counts = std::unordered_map<std::string, Count>;
    Count& current(Counts& counts, const std::string& key, Clock::time_point now);

    const Limits m_limits;
    std::mutex m_mutex;
    Counts m_peers;
    Counts m_prefixes;
};

} // namespace standin
