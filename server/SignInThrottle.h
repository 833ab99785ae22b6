#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace standin {

// Failed password sign-ins, counted per address and per peer over a window: past the limit of
// either, further attempts wait until that window is over, whatever password they bring. Every
// attempt is counted when it is admitted (so that many sent at once are counted before any hash
// check ends) and a successful one is taken back: signing in many times never runs into a limit.
// The counts live in memory and are bounded: windows that are over are forgotten, and past
// `maxTracked` entries the oldest go.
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

    // 0 when the attempt may go on (and is counted as failed until succeeded() says otherwise);
    // else the seconds until the address or peer may try again.
    int admit(const std::string& addressKey, const std::string& peer, Clock::time_point now = Clock::now());
    // The admitted attempt signed in: the address starts afresh and the peer's count loses this one.
    void succeeded(const std::string& addressKey, const std::string& peer);

private:
    struct Count
    {
        int failures = 0;
        Clock::time_point windowEnd;
    };
    using Counts = std::unordered_map<std::string, Count>;
    void forgetOld(Counts& counts, Clock::time_point now);

    const Limits m_limits;
    std::mutex m_mutex;
    Counts m_addresses;
    Counts m_peers;
};

} // namespace standin
