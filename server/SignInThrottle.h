#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace standin {

// Failed password sign-ins, counted per address and per peer over a window: past the limit of
// either, further attempts are refused until that window is over, whatever password they bring.
// Successful sign-ins never count. Attempts under way count against the limit too, so that many
// guesses sent at once cannot all be checked before the first failures are known: an attempt that
// would pass the limit if those under way failed waits until enough of them have ended (signing
// in many times at once only waits its turn).
// The counts live in memory and are bounded: windows that are over are forgotten, and past
// `maxTracked` entries those that end soonest go.
class SignInThrottle
{
public:
    using Clock = std::chrono::steady_clock;
    struct Limits
    {
        int perAddress = 5;
        int perPeer = 20;
        Clock::duration window = std::chrono::minutes(15);
        size_t maxTracked = 100000;
    };

    SignInThrottle();
    explicit SignInThrottle(Limits limits);

    // 0 when the attempt may go on (then finished() must follow); else the seconds until the address
    // or peer may try again.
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
    };
    using Counts = std::unordered_map<std::string, Count>;
    Count& current(Counts& counts, const std::string& key, Clock::time_point now);

    const Limits m_limits;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    Counts m_addresses;
    Counts m_peers;
    int m_waiting = 0;
};

} // namespace standin
