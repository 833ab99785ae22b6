/*
 * Counts failed sign-ins and new accounts in memory, in maps keyed by address, peer and network,
 * and turns the counts into seconds to wait. An attempt passes through admit(), which marks it as
 * under way in four maps, and then finished(), which takes the mark off, records the result and
 * wakes the waiting attempts. Sign-ups ask wait() first and report with made() once the account
 * exists. Both classes reach their counts through current(), which starts a new window when the
 * old one is over, and hold one mutex while they do.
 */
#include "routes/SignInThrottle.h"

#include "http/PeerKeys.h"

#include <algorithm>
#include <vector>

namespace standin {

namespace {

// Makes room for a new key in `counts` when it holds `maxTracked`: windows that are over go, then,
// if it is still full, the half that ends soonest (none that `busy` keeps).
template<typename Counts, typename Busy>
void makeRoom(Counts& counts, const std::string& key, size_t maxTracked, std::chrono::steady_clock::time_point now,
    Busy busy)
{
    // A key already present adds no entry, so nothing is dropped for it.
    if (counts.size() < maxTracked || counts.contains(key))
        return;
    std::erase_if(counts, [&](const auto& entry) { return !busy(entry.second) && entry.second.windowEnd <= now; });
    if (counts.size() < maxTracked)
        return;
    std::vector<std::chrono::steady_clock::time_point> ends;
    ends.reserve(counts.size());
    for (const auto& [name, count] : counts)
        ends.push_back(count.windowEnd);
    // The median end is the cut: with ends 10, 20, 30 and 40 the middle is 30, so three entries
    // go. Entries that share the cut's end go too, and busy ones stay, so the map may remain above
    // the limit.
    auto middle = ends.begin() + std::ptrdiff_t(ends.size() / 2);
    std::nth_element(ends.begin(), middle, ends.end());
    const auto cut = *middle;
    std::erase_if(counts, [&](const auto& entry) { return !busy(entry.second) && entry.second.windowEnd <= cut; });
}

int secondsUntil(std::chrono::steady_clock::time_point until, std::chrono::steady_clock::time_point now)
{
    // Rounded up, because 0 tells the caller to go ahead: 0.2 seconds left becomes 1.
    return int(std::chrono::ceil<std::chrono::seconds>(until - now).count());
}

} // namespace

SignInThrottle::SignInThrottle()
    : SignInThrottle(Limits {})
{
}

SignInThrottle::SignInThrottle(Limits limits)
    : m_limits(limits)
{
}

SignInThrottle::Count& SignInThrottle::current(Counts& counts, const std::string& key, Clock::time_point now)
{
    makeRoom(counts, key, m_limits.maxTracked, now, [](const Count& count) { return count.underWay > 0; });
    Count& count = counts[key];
    // A new entry has the clock's epoch as its end, so it starts its window here as well. underWay
    // is left alone, since an attempt may begin in one window and end in the next.
    if (count.windowEnd <= now) {
        count.failures = 0;
        count.windowEnd = now + m_limits.window;
    }
    return count;
}

int SignInThrottle::admit(const std::string& addressKey, const std::string& peer, Clock::time_point now)
{
    const std::string fromPeer = peerKey(peer);
    const std::string network = peerPrefix(peer);
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Looked up again on each pass, as entries may be erased while the lock is released in the
        // wait. The four references hold together because each comes from its own map.
        Count& address = current(m_addresses, addressKey, now);
        Count& pair = current(m_pairs, addressKey + '\n' + fromPeer, now);
        Count& caller = current(m_peers, fromPeer, now);
        Count& prefix = current(m_prefixes, network, now);
        Clock::time_point until {};
        if (pair.failures >= m_limits.perAddress)
            until = pair.windowEnd;
        if (caller.failures >= m_limits.perPeer)
            until = std::max(until, caller.windowEnd);
        if (prefix.failures >= m_limits.perPrefix)
            until = std::max(until, prefix.windowEnd);
        // An address failed often is slowed for the peers that failed it, not closed to its owner.
        if (pair.failures > 0 && address.failures >= m_limits.perAddress) {
            // With the default limits, 5 failures give 1 second, 6 give 2, 8 give 8, and 11 would
            // give 64 but are held to 60. The cap of 20 keeps the shift within an int.
            const int doublings = std::min(address.failures - m_limits.perAddress, 20);
            const Clock::duration delay
                = std::min<Clock::duration>(std::chrono::seconds(1) * (1 << doublings), m_limits.longestDelay);
            until = std::max(until, address.lastFailure + delay);
        }
        if (until > now)
            return secondsUntil(until, now);
        // Three failures and two attempts under way already make 5, so a third attempt at once
        // waits here rather than being refused.
        if (pair.failures + pair.underWay < m_limits.perAddress && caller.failures + caller.underWay < m_limits.perPeer
            && prefix.failures + prefix.underWay < m_limits.perPrefix) {
            for (Count* count : { &address, &pair, &caller, &prefix })
                ++count->underWay;
            return 0;
        }
        // Attempts under way may still fail and fill a limit: wait for one to end, then look again.
        ++m_waiting;
        m_ended.wait(lock);
        --m_waiting;
    }
}

void SignInThrottle::finished(const std::string& addressKey, const std::string& peer, bool signedIn, Clock::time_point now)
{
    const std::string fromPeer = peerKey(peer);
    {
        std::lock_guard lock(m_mutex);
        // These keys must be built just as in admit(), or the under-way marks would never come
        // off.
        const std::pair<Counts*, std::string> keys[] = { { &m_addresses, addressKey },
            { &m_pairs, addressKey + '\n' + fromPeer }, { &m_peers, fromPeer }, { &m_prefixes, peerPrefix(peer) } };
        for (const auto& [counts, key] : keys) {
            Count& count = current(*counts, key, now);
            count.underWay = std::max(0, count.underWay - 1);
            if (!signedIn) {
                ++count.failures;
                count.lastFailure = now;
            }
        }
        if (signedIn) {
            // The loop above has just made or found both entries, so find() cannot miss. The
            // peer's and network's failures stay, so one good sign-in does not clear guesses at
            // other addresses.
            m_addresses.find(addressKey)->second.failures = 0;
            m_pairs.find(addressKey + '\n' + fromPeer)->second.failures = 0;
        }
    }
    // Waiters may be held by different keys, so all of them wake and check their own limits again.
    m_ended.notify_all();
}

int SignInThrottle::waiting()
{
    std::lock_guard lock(m_mutex);
    return m_waiting;
}

SignUpQuota::SignUpQuota()
    : SignUpQuota(Limits {})
{
}

SignUpQuota::SignUpQuota(Limits limits)
    : m_limits(limits)
{
}

SignUpQuota::Count& SignUpQuota::current(Counts& counts, const std::string& key, Clock::time_point now)
{
    // Sign-ups have no under-way state, so no entry is kept back when room is made.
    makeRoom(counts, key, m_limits.maxTracked, now, [](const Count&) { return false; });
    Count& count = counts[key];
    if (count.windowEnd <= now) {
        count.made = 0;
        count.windowEnd = now + m_limits.window;
    }
    return count;
}

int SignUpQuota::wait(const std::string& peer, Clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    const Count& caller = current(m_peers, peerKey(peer), now);
    const Count& prefix = current(m_prefixes, peerPrefix(peer), now);
    // The epoch stands for no limit reached; when both are, the later end counts.
    Clock::time_point until {};
    if (caller.made >= m_limits.perPeer)
        until = caller.windowEnd;
    if (prefix.made >= m_limits.perPrefix)
        until = std::max(until, prefix.windowEnd);
    return until > now ? secondsUntil(until, now) : 0;
}

void SignUpQuota::made(const std::string& peer, Clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    ++current(m_peers, peerKey(peer), now).made;
    ++current(m_prefixes, peerPrefix(peer), now).made;
}

} // namespace standin
