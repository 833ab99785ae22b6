#include "http/Admission.h"

#include <algorithm>
#include <set>
#include <utility>

namespace standin {

namespace {

// The kinds of request whose largest answers are remembered at most; past it they are forgotten
// together (an estimate of a kind not remembered is its peer's, or the least).
constexpr std::size_t kKindsRemembered = 4096;

} // namespace

Admission::Admission(Limits limits)
    : m_limits(limits)
{
}

void Admission::run(Actions& actions)
{
    for (auto& action : actions)
        action();
    actions.clear();
}

std::optional<Admission::ConnectionId> Admission::open(const std::string& peer, std::function<void()> evict)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_peers.find(peer);
    if (m_counts.connections >= m_limits.maxConnections
        || (found != m_peers.end() && found->second.connections >= m_limits.peerConnections))
        return std::nullopt;
    PeerState& state = found == m_peers.end() ? m_peers[peer] : found->second;
    ++state.connections;
    ++m_counts.connections;
    const ConnectionId id = m_next++;
    Connection& connection = m_connections[id];
    connection.peer = peer;
    connection.evict = std::move(evict);
    return id;
}

void Admission::close(ConnectionId id)
{
    Actions actions;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_connections.find(id);
        if (found == m_connections.end())
            return;
        // A connection that held nothing (one closed to make room gave all it held back then) makes no
        // room for any wait: the waits are not looked at again for it.
        const Connection& closing = found->second;
        const bool held = closing.check || closing.handler
            || std::any_of(closing.bytes.begin(), closing.bytes.end(), [](std::size_t bytes) { return bytes > 0; })
            || waits(id);
        releaseAll(id, found->second, actions);
        const std::string peer = found->second.peer;
        m_connections.erase(found);
        const auto state = m_peers.find(peer);
        if (state != m_peers.end()) {
            --state->second.connections;
            if (state->second.connections == 0 && state->second.workers == 0)
                m_peers.erase(state);
        }
        --m_counts.connections;
        if (held)
            serveWaits(actions);
    }
    run(actions);
}

void Admission::take(Connection& connection, PeerState& peer, Hold hold, std::size_t bytes)
{
    const std::size_t h = std::size_t(hold);
    connection.bytes[h] += bytes;
    peer.bytes[h] += bytes;
    m_counts.bytes[h] += bytes;
    if (hold == Hold::answer && connection.pipelined) {
        peer.pipelinedAnswers += bytes;
        m_counts.pipelinedAnswers += bytes;
    }
    connection.progress[h] = Clock::now();
}

void Admission::give(Connection& connection, Hold hold, std::size_t bytes)
{
    const std::size_t h = std::size_t(hold);
    bytes = std::min(bytes, connection.bytes[h]);
    if (bytes == 0)
        return;
    connection.bytes[h] -= bytes;
    m_counts.bytes[h] -= bytes;
    const bool pipelined = hold == Hold::answer && connection.pipelined;
    if (pipelined)
        m_counts.pipelinedAnswers -= std::min(bytes, m_counts.pipelinedAnswers);
    const auto state = m_peers.find(connection.peer);
    if (state == m_peers.end())
        return;
    PeerState& peer = state->second;
    peer.bytes[h] -= std::min(bytes, peer.bytes[h]);
    if (pipelined)
        peer.pipelinedAnswers -= std::min(bytes, peer.pipelinedAnswers);
    // A peer's largest answer counts until it holds none.
    if (peer.bytes[std::size_t(Hold::answer)] == 0 && peer.workers == 0)
        peer.largestAnswer = 0;
}

void Admission::releaseAll(ConnectionId id, Connection& connection, Actions& actions)
{
    for (std::size_t h = 0; h < kHolds; ++h)
        give(connection, Hold(h), connection.bytes[h]);
    PeerState& peer = m_peers[connection.peer];
    if (connection.check)
        endCheck(connection, peer);
    if (connection.handler)
        endHandler(connection, peer);
    for (Wait& wait : m_waits) {
        if (wait.id == id) {
            wait.id = 0;
            --m_counts.waiting;
            // What the callbacks hold goes once the lock is let go.
            actions.push_back([check = std::move(wait.checkGranted), turn = std::move(wait.turnGranted)] {});
        }
    }
}

std::size_t Admission::kindWorkers() const
{
    if (m_limits.peerKindWorkers != 0)
        return std::min(m_limits.peerKindWorkers, m_limits.peerWorkers);
    return std::max<std::size_t>(1, m_limits.peerWorkers - m_limits.peerWorkers / 4);
}

bool Admission::kindFull(const PeerState& peer, const std::string& kind) const
{
    if (kind.empty())
        return false;
    const auto ofKind = peer.workersByKind.find(kind);
    if (ofKind != peer.workersByKind.end() && ofKind->second >= kindWorkers())
        return true;
    if (m_limits.workers == 0)
        return false;
    const auto inAll = m_workersByKind.find(kind);
    return inAll != m_workersByKind.end()
        && inAll->second >= std::max<std::size_t>(1, m_limits.workers - m_limits.workers / 4);
}

void Admission::startKind(PeerState& peer, const std::string& kind)
{
    if (kind.empty())
        return;
    ++peer.workersByKind[kind];
    ++m_workersByKind[kind];
}

void Admission::endKind(PeerState& peer, const std::string& kind)
{
    const auto ofKind = peer.workersByKind.find(kind);
    if (ofKind != peer.workersByKind.end() && --ofKind->second == 0)
        peer.workersByKind.erase(ofKind);
    const auto inAll = m_workersByKind.find(kind);
    if (inAll != m_workersByKind.end() && --inAll->second == 0)
        m_workersByKind.erase(inAll);
}

void Admission::endCheck(Connection& connection, PeerState& peer)
{
    connection.check = false;
    --peer.workers;
    --m_counts.checks;
    endKind(peer, connection.checkKind);
}

void Admission::endHandler(Connection& connection, PeerState& peer)
{
    connection.handler = false;
    --peer.workers;
    --m_counts.handlers;
    endKind(peer, connection.kind);
}

bool Admission::waits(ConnectionId id) const
{
    return std::any_of(m_waits.begin(), m_waits.end(), [id](const Wait& wait) { return wait.id == id; });
}

bool Admission::awaitsClient(ConnectionId id, const Connection& connection, Hold hold) const
{
    if (connection.evicted || connection.bytes[std::size_t(hold)] == 0 || connection.handler)
        return false;
    // A body read whole waits for its request's turn; an answer made waits for the I/O thread to write
    // it, which may lag behind on a busy machine: neither is its client's stall.
    return hold == Hold::body ? !waits(id) : connection.writing;
}

bool Admission::fits(const PeerState& peer, Hold hold, std::size_t bytes, bool pipelined) const
{
    const Bound& bound = m_limits[hold];
    const std::size_t h = std::size_t(hold);
    const std::size_t share = peer.penalizedUntil[h] > Clock::now() ? std::min(bound.share, bound.penaltyShare) : bound.share;
    if (peer.bytes[h] + bytes > share || m_counts.bytes[h] + bytes > bound.budget)
        return false;
    return !pipelined || hold != Hold::answer
        || (peer.pipelinedAnswers + bytes <= m_limits.pipelinedAnswerShare
            && m_counts.pipelinedAnswers + bytes <= m_limits.pipelinedAnswerBudget);
}

void Admission::setPipelined(Connection& connection, bool pipelined)
{
    if (connection.pipelined == pipelined)
        return;
    // What it holds moves from one count to the other.
    const std::size_t held = connection.bytes[std::size_t(Hold::answer)];
    const auto state = m_peers.find(connection.peer);
    if (pipelined) {
        m_counts.pipelinedAnswers += held;
        if (state != m_peers.end())
            state->second.pipelinedAnswers += held;
    } else {
        m_counts.pipelinedAnswers -= std::min(held, m_counts.pipelinedAnswers);
        if (state != m_peers.end())
            state->second.pipelinedAnswers -= std::min(held, state->second.pipelinedAnswers);
    }
    connection.pipelined = pipelined;
}

void Admission::evict(ConnectionId id, Actions& actions)
{
    Connection& connection = m_connections.at(id);
    connection.evicted = true;
    releaseAll(id, connection, actions);
    ++m_counts.evicted;
    if (connection.evict)
        actions.push_back(std::move(connection.evict));
    connection.evict = nullptr;
}

bool Admission::makeRoom(ConnectionId asking, const std::string& peerName, Hold hold, std::size_t bytes, Actions& actions)
{
    const std::size_t h = std::size_t(hold);
    const Clock::time_point stalledSince = Clock::now() - m_limits[hold].stalledAfter;
    const auto askingConnection = asking == 0 ? m_connections.end() : m_connections.find(asking);
    const bool pipelined = hold == Hold::answer && askingConnection != m_connections.end() && askingConnection->second.pipelined;
    for (;;) {
        const PeerState& peer = m_peers[peerName];
        if (fits(peer, hold, bytes, pipelined))
            return true;
        // A holding taken back must make room where it is short: in the budget anyone's; in the
        // peer's share (the budget has room) only the peer's own; in the part left to pipelined answers
        // not read, only those.
        const Bound& bound = m_limits[hold];
        const std::size_t share = peer.penalizedUntil[h] > Clock::now() ? std::min(bound.share, bound.penaltyShare) : bound.share;
        const bool budgetShort = m_counts.bytes[h] + bytes > bound.budget;
        const bool shareShort = peer.bytes[h] + bytes > share;
        const bool pipelinedShareShort = pipelined && peer.pipelinedAnswers + bytes > m_limits.pipelinedAnswerShare;
        const bool pipelinedBudgetShort = pipelined && m_counts.pipelinedAnswers + bytes > m_limits.pipelinedAnswerBudget;
        ConnectionId stalest = 0;
        Clock::time_point oldest = stalledSince;
        for (const auto& [id, connection] : m_connections) {
            const bool ofPeer = connection.peer == peerName;
            const bool makesRoom = budgetShort || (shareShort && ofPeer) || (pipelinedShareShort && ofPeer && connection.pipelined)
                || (pipelinedBudgetShort && connection.pipelined);
            // A holding that waits for the server (a body read whole, its request waiting or being
            // answered; an answer still being made) has made no progress through no fault of its client's.
            if (id == asking || !makesRoom || !awaitsClient(id, connection, hold))
                continue;
            if (connection.progress[h] < oldest) {
                oldest = connection.progress[h];
                stalest = id;
            }
        }
        if (stalest == 0)
            return false;
        // A peer whose answer stalled waits behind those that read, for a while (serveWaits).
        if (hold == Hold::answer)
            m_peers[m_connections.at(stalest).peer].penalizedUntil[h] = Clock::now() + m_limits[hold].penalty;
        evict(stalest, actions);
    }
}

bool Admission::takeBody(ConnectionId id, std::size_t bytes)
{
    Actions actions;
    bool taken = false;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_connections.find(id);
        if (found == m_connections.end() || found->second.evicted)
            return false;
        Connection& connection = found->second;
        const std::string peerName = connection.peer;
        taken = makeRoom(id, peerName, Hold::body, bytes, actions);
        // Bodies that still come, however slowly, never refuse a peer that holds less than another: the
        // peer that holds the most gives up its body that came last longest ago (a peer that holds none
        // is never refused while others hold bodies).
        const std::size_t h = std::size_t(Hold::body);
        while (!taken) {
            std::string largest;
            std::size_t most = m_peers[peerName].bytes[h] + bytes;
            for (const auto& [name, state] : m_peers) {
                if (name != peerName && state.bytes[h] > most) {
                    most = state.bytes[h];
                    largest = name;
                }
            }
            if (largest.empty())
                break;
            ConnectionId stalest = 0;
            Clock::time_point oldest = Clock::time_point::max();
            for (const auto& [other, held] : m_connections) {
                if (held.peer == largest && !held.evicted && held.bytes[h] > 0 && !held.handler
                    && held.progress[h] < oldest
                    && !waits(other)) {
                    oldest = held.progress[h];
                    stalest = other;
                }
            }
            if (stalest == 0)
                break;
            evict(stalest, actions);
            taken = fits(m_peers[peerName], Hold::body, bytes);
        }
        if (taken)
            take(m_connections.at(id), m_peers[peerName], Hold::body, bytes);
    }
    run(actions);
    return taken;
}

void Admission::bodyProgress(ConnectionId id)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_connections.find(id);
    if (found != m_connections.end())
        found->second.progress[std::size_t(Hold::body)] = Clock::now();
}

void Admission::releaseBody(ConnectionId id)
{
    Actions actions;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_connections.find(id);
        if (found == m_connections.end() || found->second.bytes[std::size_t(Hold::body)] == 0)
            return;
        give(found->second, Hold::body, found->second.bytes[std::size_t(Hold::body)]);
        serveWaits(actions);
    }
    run(actions);
}

bool Admission::askCheck(ConnectionId id, std::function<void()> granted, const std::string& kind)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_connections.find(id);
    if (found == m_connections.end() || found->second.evicted)
        return false;
    Connection& connection = found->second;
    PeerState& peer = m_peers[connection.peer];
    connection.checkKind = kind;
    if (peer.workers < m_limits.peerWorkers && !kindFull(peer, kind)) {
        ++peer.workers;
        ++m_counts.checks;
        startKind(peer, kind);
        connection.check = true;
        return true;
    }
    Wait wait;
    wait.id = id;
    wait.check = true;
    wait.kind = kind;
    wait.checkGranted = std::move(granted);
    m_waits.push_back(std::move(wait));
    ++m_counts.waiting;
    return false;
}

void Admission::checkEnded(ConnectionId id)
{
    Actions actions;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_connections.find(id);
        if (found == m_connections.end() || !found->second.check)
            return;
        endCheck(found->second, m_peers[found->second.peer]);
        serveWaits(actions);
    }
    run(actions);
}

std::size_t Admission::estimateFor(const PeerState& peer, const std::string& kind) const
{
    // A kind answered lately is taken to make what it made then, however small (a slow request's short
    // answer holds no more room than that while it runs), and its handler to hold what that answer is
    // made of beside it until it ends; another, at least the estimate, which stands for both (slow
    // handlers of a kind not answered yet, a hundred at once, must not hold the whole budget on guesses).
    const std::size_t making = std::max<std::size_t>(1, m_limits.makingAnswers);
    std::size_t estimate = peer.largestAnswer * making;
    if (const auto found = m_largestByKind.find(kind); found != m_largestByKind.end() && found->second > 0)
        estimate = std::max(estimate, found->second * making);
    else
        estimate = std::max(estimate, m_limits.answerEstimate);
    // An answer larger than a bound is still made, alone.
    const Bound& bound = m_limits[Hold::answer];
    return std::max<std::size_t>(1, std::min({ estimate, bound.share, bound.budget }));
}

std::size_t Admission::turnEstimate(const Connection& connection, const PeerState& peer, const std::string& kind) const
{
    const std::size_t estimate = estimateFor(peer, kind);
    if (!connection.pipelined)
        return estimate;
    return std::max<std::size_t>(1, std::min({ estimate, m_limits.pipelinedAnswerShare, m_limits.pipelinedAnswerBudget }));
}

void Admission::holdWhatTurnsTakeNow()
{
    const std::size_t h = std::size_t(Hold::answer);
    for (auto& [id, connection] : m_connections) {
        if (!connection.handler)
            continue;
        const auto peer = m_peers.find(connection.peer);
        if (peer == m_peers.end())
            continue;
        const std::size_t now = turnEstimate(connection, peer->second, connection.kind);
        if (now > connection.bytes[h])
            take(connection, peer->second, Hold::answer, now - connection.bytes[h]);
    }
}

std::optional<std::size_t> Admission::tryTurn(ConnectionId id, const std::string& kind, Actions& actions, bool* refusedByKind)
{
    Connection& connection = m_connections.at(id);
    const std::string peerName = connection.peer;
    if (m_peers[peerName].workers >= m_limits.peerWorkers)
        return std::nullopt;
    if (kindFull(m_peers[peerName], kind)) {
        if (refusedByKind)
            *refusedByKind = true;
        return std::nullopt;
    }
    // Sent with others behind it on a connection none of whose answers was read, its answer takes room
    // only in the part left to such answers (and one larger than that part is still made, alone).
    const bool pipelined = connection.ahead && !connection.answered;
    setPipelined(connection, pipelined);
    const std::size_t estimate = turnEstimate(connection, m_peers[peerName], kind);
    if (pipelined && m_counts.pipelinedAnswers + estimate > m_limits.pipelinedAnswerBudget && estimate >= m_noPipelinedRoomFrom)
        return std::nullopt;
    // Within a pass over the waits, once the budget had no room for an estimate even with every
    // stalled answer taken back, it has none for as large a one: a thousand waits then cost a thousand
    // looks, not a thousand times a look at every connection (all under the lock the I/O threads take).
    const std::size_t h = std::size_t(Hold::answer);
    const bool pastBudget = m_counts.bytes[h] + estimate > m_limits[Hold::answer].budget;
    if (pastBudget && estimate >= m_noRoomFrom)
        return std::nullopt;
    if (!makeRoom(id, peerName, Hold::answer, estimate, actions)) {
        if (m_counts.bytes[h] + estimate > m_limits[Hold::answer].budget)
            m_noRoomFrom = std::min(m_noRoomFrom, estimate);
        if (pipelined && m_counts.pipelinedAnswers + estimate > m_limits.pipelinedAnswerBudget)
            m_noPipelinedRoomFrom = std::min(m_noPipelinedRoomFrom, estimate);
        return std::nullopt;
    }
    PeerState& peer = m_peers[peerName];
    take(connection, peer, Hold::answer, estimate);
    connection.kind = kind;
    connection.handler = true;
    connection.writing = false;
    ++peer.workers;
    startKind(peer, kind);
    ++m_counts.handlers;
    return estimate;
}

std::size_t Admission::askTurn(ConnectionId id, const std::string& kind, std::function<void(std::size_t)> granted, bool ahead,
    bool unread)
{
    Actions actions;
    std::size_t given = 0;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_connections.find(id);
        if (found == m_connections.end() || found->second.evicted)
            return 0;
        // An answer the system took whole but the client has not read is no sign that it reads.
        found->second.ahead = ahead || unread;
        if (unread)
            found->second.answered = false;
        m_largestByKind.try_emplace(kind, 0);
        if (m_largestByKind.size() > kKindsRemembered)
            m_largestByKind.clear();
        // Its peer's requests already waiting go first.
        const std::string& peerName = found->second.peer;
        const bool peerWaits = std::any_of(m_waits.begin(), m_waits.end(), [&](const Wait& w) {
            const auto other = w.id == 0 ? m_connections.end() : m_connections.find(w.id);
            return other != m_connections.end() && other->second.peer == peerName;
        });
        const std::size_t evictedBefore = m_counts.evicted;
        if (!peerWaits) {
            if (const auto turn = tryTurn(id, kind, actions))
                given = *turn;
        }
        if (given == 0) {
            Wait wait;
            wait.id = id;
            wait.kind = kind;
            wait.turnGranted = std::move(granted);
            m_waits.push_back(std::move(wait));
            ++m_counts.waiting;
            // Tried at once and refused, it has nothing a pass would give it; behind its peer's own
            // waits, a pass gives it its turn when theirs are refused only by their kind's bound.
            // (Room its refusal made by taking back stalled answers may go to another's.)
            if (peerWaits || m_counts.evicted != evictedBefore)
                serveWaits(actions);
        }
    }
    run(actions);
    return given;
}

void Admission::handlerEnded(ConnectionId id, std::size_t made)
{
    Actions actions;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_connections.find(id);
        if (found == m_connections.end() || !found->second.handler)
            return;
        Connection& connection = found->second;
        PeerState& peer = m_peers[connection.peer];
        endHandler(connection, peer);
        const std::size_t estimate = connection.bytes[std::size_t(Hold::answer)];
        if (made < estimate)
            give(connection, Hold::answer, estimate - made);
        else
            take(connection, peer, Hold::answer, made - estimate);
        connection.progress[std::size_t(Hold::answer)] = Clock::now();
        std::size_t& ofKind = m_largestByKind[connection.kind];
        const bool larger = made > peer.largestAnswer || made > ofKind;
        peer.largestAnswer = std::max(peer.largestAnswer, made);
        ofKind = std::max(ofKind, made);
        // The handlers still running on a smaller guess hold what their turns would take now: counted
        // at the guess, they would leave room for a turn that the answers being made have not.
        if (larger && m_counts.handlers > 0)
            holdWhatTurnsTakeNow();
        // The answers past their estimates may have gone over a bound: stalled ones make room.
        makeRoom(id, connection.peer, Hold::answer, 0, actions);
        serveWaits(actions);
    }
    run(actions);
}

void Admission::answerWriting(ConnectionId id)
{
    answerProgress(id);
}

void Admission::answerProgress(ConnectionId id)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_connections.find(id);
    if (found != m_connections.end() && !found->second.handler) {
        found->second.writing = true;
        found->second.progress[std::size_t(Hold::answer)] = Clock::now();
    }
}

void Admission::answerWritten(ConnectionId id)
{
    Actions actions;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_connections.find(id);
        if (found == m_connections.end())
            return;
        found->second.writing = false;
        const std::size_t held = found->second.bytes[std::size_t(Hold::answer)];
        found->second.answered = found->second.answered || held > 0;
        give(found->second, Hold::answer, held);
        if (held > 0)
            serveWaits(actions);
    }
    run(actions);
}

void Admission::dropWaits()
{
    std::deque<Wait> dropped;
    {
        std::lock_guard lock(m_mutex);
        dropped.swap(m_waits);
        m_counts.waiting = 0;
    }
}

void Admission::recheck()
{
    Actions actions;
    {
        std::lock_guard lock(m_mutex);
        // Answers made past their estimates may hold more than a bound: once they have stalled, they
        // are taken back (the one stalled longest first) though no one waits.
        const std::size_t h = std::size_t(Hold::answer);
        if (m_counts.bytes[h] > std::min(m_limits[Hold::answer].share, m_limits[Hold::answer].budget)) {
            std::vector<std::string> over;
            for (const auto& [name, peer] : m_peers) {
                if (peer.bytes[h] > m_limits[Hold::answer].share)
                    over.push_back(name);
            }
            for (const std::string& name : over)
                makeRoom(0, name, Hold::answer, 0, actions);
            if (m_counts.bytes[h] > m_limits[Hold::answer].budget && !m_connections.empty())
                makeRoom(0, m_connections.begin()->second.peer, Hold::answer, 0, actions);
        }
        for (std::size_t kind = 0; kind < kHolds; ++kind)
            boundStalled(Hold(kind), actions);
        if (m_counts.waiting > 0)
            serveWaits(actions);
    }
    run(actions);
}

void Admission::boundStalled(Hold hold, Actions& actions)
{
    const Bound& bound = m_limits[hold];
    const std::size_t h = std::size_t(hold);
    if (m_counts.bytes[h] <= std::min(bound.stalledBudget, bound.stalledShare))
        return;
    const Clock::time_point stalledSince = Clock::now() - bound.stalledAfter;
    struct Stalled
    {
        Clock::time_point progress;
        ConnectionId id;
        const std::string* peer;
        std::size_t bytes;
    };
    std::vector<Stalled> stalled;
    for (const auto& [id, connection] : m_connections) {
        if (connection.progress[h] < stalledSince && awaitsClient(id, connection, hold))
            stalled.push_back({ connection.progress[h], id, &connection.peer, connection.bytes[h] });
    }
    std::sort(stalled.begin(), stalled.end(), [](const Stalled& a, const Stalled& b) { return a.progress < b.progress; });
    std::size_t total = 0;
    std::unordered_map<std::string, std::size_t> byPeer;
    for (const Stalled& one : stalled) {
        total += one.bytes;
        byPeer[*one.peer] += one.bytes;
    }
    std::vector<ConnectionId> taken;
    for (const Stalled& one : stalled) {
        std::size_t& ofPeer = byPeer[*one.peer];
        if (total > bound.stalledBudget || ofPeer > bound.stalledShare) {
            total -= one.bytes;
            ofPeer -= one.bytes;
            taken.push_back(one.id);
        }
    }
    for (const ConnectionId id : taken) {
        m_peers[m_connections.at(id).peer].penalizedUntil[h] = Clock::now() + bound.penalty;
        evict(id, actions);
    }
}

void Admission::serveWaits(Actions& actions)
{
    // A peer refused once is refused for the rest of the pass, so that its waits keep their order; one
    // refused by its kind's bound alone is refused that kind only, its other kinds going by.
    std::set<std::string> refused;
    std::set<std::pair<std::string, std::string>> refusedKinds;
    m_noRoomFrom = std::numeric_limits<std::size_t>::max();
    m_noPipelinedRoomFrom = std::numeric_limits<std::size_t>::max();
    // Room that is short goes to the clients that read first: a wait's tier is 0 for a connection whose
    // answers were read, or that asks one request at a time at a peer none of whose answers stalled
    // lately; 1 for one that asks a request at a time at a peer whose answer was taken back for having
    // stalled (it may be a reader at the never-readers' own address); 2 for one that has sent requests
    // behind it and had none of its answers read (pipelined and not reading). A client that reads never
    // waits behind a thousand that do not; each tier keeps its order.
    const Clock::time_point now = Clock::now();
    const auto tier = [&](const Connection& connection) -> std::size_t {
        if (connection.answered)
            return 0;
        if (connection.ahead)
            return 2;
        const auto peer = m_peers.find(connection.peer);
        return peer != m_peers.end() && peer->second.penalizedUntil[std::size_t(Hold::answer)] > now ? 1 : 0;
    };
    for (std::size_t pass = 0; pass < 3; ++pass) {
        for (std::size_t i = 0; i < m_waits.size(); ++i) {
            Wait& wait = m_waits[i];
            if (wait.id == 0)
                continue;
            const auto found = m_connections.find(wait.id);
            if (found == m_connections.end()) {
                wait.id = 0;
                --m_counts.waiting;
                actions.push_back([check = std::move(wait.checkGranted), turn = std::move(wait.turnGranted)] {});
                continue;
            }
            Connection& connection = found->second;
            if (tier(connection) != pass)
                continue;
            if (refused.contains(connection.peer) || refusedKinds.contains({ connection.peer, wait.kind }))
                continue;
            PeerState& peer = m_peers[connection.peer];
            if (wait.check) {
                if (peer.workers >= m_limits.peerWorkers) {
                    refused.insert(connection.peer);
                    continue;
                }
                if (kindFull(peer, wait.kind)) {
                    refusedKinds.insert({ connection.peer, wait.kind });
                    continue;
                }
                ++peer.workers;
                ++m_counts.checks;
                startKind(peer, wait.kind);
                connection.check = true;
                actions.push_back(std::move(wait.checkGranted));
            } else {
                bool byKind = false;
                const auto turn = tryTurn(wait.id, wait.kind, actions, &byKind);
                if (!turn) {
                    if (byKind)
                        refusedKinds.insert({ connection.peer, wait.kind });
                    else
                        refused.insert(connection.peer);
                    continue;
                }
                actions.push_back([granted = std::move(wait.turnGranted), bytes = *turn] { granted(bytes); });
            }
            // May have been dropped meanwhile, by an eviction the turn made.
            if (wait.id != 0) {
                wait.id = 0;
                --m_counts.waiting;
            }
        }
    }
    m_noRoomFrom = std::numeric_limits<std::size_t>::max();
    m_noPipelinedRoomFrom = std::numeric_limits<std::size_t>::max();
    while (!m_waits.empty() && m_waits.front().id == 0)
        m_waits.pop_front();
    if (m_counts.waiting == 0)
        m_waits.clear();
}

Admission::Counts Admission::counts() const
{
    std::lock_guard lock(m_mutex);
    return m_counts;
}

std::size_t Admission::heldBy(const std::string& peer, Hold hold) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_peers.find(peer);
    return found == m_peers.end() ? 0 : found->second.bytes[std::size_t(hold)];
}

} // namespace standin
