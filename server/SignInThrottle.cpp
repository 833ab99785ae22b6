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

void SignInThrottle::forgetOld(Counts& counts, Clock::time_point now)
{
    if (counts.size() < m_limits.maxTracked)
        return;
    std::erase_if(counts, [now](const auto& entry) { return entry.second.windowEnd <= now; });
    if (counts.size() < m_limits.maxTracked)
        return;
    // Still full of live windows: the half that ends soonest goes.
    std::vector<Clock::time_point> ends;
    ends.reserve(counts.size());
    for (const auto& [key, count] : counts)
        ends.push_back(count.windowEnd);
    auto middle = ends.begin() + std::ptrdiff_t(ends.size() / 2);
    std::nth_element(ends.begin(), middle, ends.end());
    const Clock::time_point cut = *middle;
    std::erase_if(counts, [cut](const auto& entry) { return entry.second.windowEnd <= cut; });
}

int SignInThrottle::admit(const std::string& addressKey, const std::string& peer, Clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    auto current = [&](Counts& counts, const std::string& key) -> Count& {
        forgetOld(counts, now);
        Count& count = counts[key];
        if (count.windowEnd <= now)
            count = Count { 0, now + m_limits.window };
        return count;
    };
    Count& address = current(m_addresses, addressKey);
    Count& fromPeer = current(m_peers, peer);
    Clock::time_point until {};
    if (address.failures >= m_limits.perAddress)
        until = address.windowEnd;
    if (fromPeer.failures >= m_limits.perPeer)
        until = std::max(until, fromPeer.windowEnd);
    if (until > now)
        return int(std::chrono::ceil<std::chrono::seconds>(until - now).count());
    ++address.failures;
    ++fromPeer.failures;
    return 0;
}

void SignInThrottle::succeeded(const std::string& addressKey, const std::string& peer)
{
    std::lock_guard lock(m_mutex);
    m_addresses.erase(addressKey);
    if (auto found = m_peers.find(peer); found != m_peers.end() && found->second.failures > 0)
        --found->second.failures;
}

} // namespace standin
