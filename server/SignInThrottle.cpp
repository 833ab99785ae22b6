/*
 * Holds back password sign-ins by two counts, one for the address and one for the peer. admit()
 * takes a place in both, and finished() gives it back, counts a failure and wakes those waiting,
 * so each admitted attempt must be finished with the same keys. One mutex guards both maps and the
 * number waiting.
 */
#include "SignInThrottle.h"

#include <algorithm>
#include <vector>

namespace standin {

SignInThrottle::SignInThrottle()
    : SignInThrottle(Limits {})
{
}

SignInThrottle::SignInThrottle(Limits limits)
    : m_limits(limits)
{
}

// Needs m_mutex held. The reference lasts only until its entry is erased, so admit() looks both up
// again after each wait.
SignInThrottle::Count& SignInThrottle::current(Counts& counts, const std::string& key, Clock::time_point now)
{
    if (counts.size() >= m_limits.maxTracked && !counts.contains(key)) {
        const auto idle = [now](const auto& entry) {
            return entry.second.underWay == 0 && entry.second.windowEnd <= now;
        };
        std::erase_if(counts, idle);
        if (counts.size() >= m_limits.maxTracked) {
            // Still full of live windows: the half that ends soonest goes (none with attempts under way).
            std::vector<Clock::time_point> ends;
            ends.reserve(counts.size());
            for (const auto& [name, count] : counts)
                ends.push_back(count.windowEnd);
            auto middle = ends.begin() + std::ptrdiff_t(ends.size() / 2);
            std::nth_element(ends.begin(), middle, ends.end());
            const Clock::time_point cut = *middle;
            // With ends 10, 20, 30 and 40 the cut is 30, so three entries go.
            std::erase_if(counts,
                [cut](const auto& entry) { return entry.second.underWay == 0 && entry.second.windowEnd <= cut; });
        }
    }
    Count& count = counts[key];
    // Failures do not prolong a window. Attempts under way outlive it, since they have yet to end.
    if (count.windowEnd <= now) {
        count.failures = 0;
        count.windowEnd = now + m_limits.window;
    }
    return count;
}

int SignInThrottle::admit(const std::string& addressKey, const std::string& peer, Clock::time_point now)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        Count& address = current(m_addresses, addressKey, now);
        Count& fromPeer = current(m_peers, peer, now);
        Clock::time_point until {};
        if (address.failures >= m_limits.perAddress)
            until = address.windowEnd;
        if (fromPeer.failures >= m_limits.perPeer)
            until = std::max(until, fromPeer.windowEnd);
        // Rounded up, so 200 ms gives 1: a 0 would mean admitted.
        if (until > now)
            return int(std::chrono::ceil<std::chrono::seconds>(until - now).count());
        if (address.failures + address.underWay < m_limits.perAddress
            && fromPeer.failures + fromPeer.underWay < m_limits.perPeer) {
            ++address.underWay;
            ++fromPeer.underWay;
            return 0;
        }
        // Attempts under way may still fail and fill the limit: wait for one to end, then look again.
        ++m_waiting;
        m_ended.wait(lock);
        --m_waiting;
    }
}

void SignInThrottle::finished(const std::string& addressKey, const std::string& peer, bool signedIn, Clock::time_point now)
{
    {
        std::lock_guard lock(m_mutex);
        for (auto [counts, key] : { std::pair { &m_addresses, &addressKey }, { &m_peers, &peer } }) {
            Count& count = current(*counts, *key, now);
            count.underWay = std::max(0, count.underWay - 1);
            if (!signedIn)
                ++count.failures;
        }
        // The peer's failures stay. The entry exists because the loop above has just looked it up.
        if (signedIn)
            m_addresses.find(addressKey)->second.failures = 0;
    }
    // Waiters may want different keys, so waking just one could wake the wrong one.
    m_ended.notify_all();
}

int SignInThrottle::waiting()
{
    std::lock_guard lock(m_mutex);
    return m_waiting;
}

} // namespace standin
