#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace standin {

// What the HTTP layer lets its peers hold at once, and who goes next: connections (a peer's and
// everyone's), request bodies being read and answers made and not yet written (each bounded for one
// peer and for all), and the workers a peer's head checks and handlers take. A connection registers
// as it opens and tells what it holds as it goes; what waits (a head check, a request read whole) is
// given its turn by a callback once there is room. No lock of the admission's is held while a
// callback runs, so a callback may call back in.
//
// When a bound is reached, a holding whose connection has made no progress for its kind's stall time
// (a body that stopped coming, an answer its client does not read) is taken back and its connection
// closed, the one stalled longest first: clients that stop reading or sending never make everyone
// else wait for their deadlines, and one connection's unread answers never hold up its peer's others
// (on one machine every client is the same peer). Each kind of holding is one entry of Hold, with
// its bounds in Limits::bounds: another kind of long-lived holding takes one more entry.
class Admission
{
public:
    using Clock = std::chrono::steady_clock;
    using ConnectionId = std::uint64_t;

    enum class Hold : std::size_t { body, answer };
    static constexpr std::size_t kHolds = 2;

    struct Bound
    {
        std::size_t budget = 0; // all peers' together
        std::size_t share = 0; // one peer's
        // A holding that has made no progress this long may be taken back to make room.
        Clock::duration stalledAfter = std::chrono::seconds(1);
        // What holdings stalled may hold at most, for all peers and for one, though no one needs their
        // room: past it the ones stalled longest are taken back (recheck).
        std::size_t stalledBudget = std::numeric_limits<std::size_t>::max();
        std::size_t stalledShare = std::numeric_limits<std::size_t>::max();
        // A peer whose holding was taken back for having stalled past those holds at most this much
        // for a while (penalty), so that a client that reconnects and stalls again cannot keep its
        // share filled with holdings not yet stalled.
        std::size_t penaltyShare = std::numeric_limits<std::size_t>::max();
        Clock::duration penalty = std::chrono::seconds(10);
    };

    struct Limits
    {
        std::size_t maxConnections = 10000;
        std::size_t peerConnections = 10000;
        // One peer's head checks and handlers at once.
        std::size_t peerWorkers = 32;
        // One peer's handlers of one kind of request at once, 0 for three quarters of its workers: the
        // rest stay for its other kinds, so a flood of one kind (sign-ins, say) never makes the peer's
        // other requests wait behind it (on one machine every client is the same peer).
        std::size_t peerKindWorkers = 0;
        // All peers' head checks and handlers at once (the workers'), 0 for no bound: one kind of
        // request takes at most three quarters of them, so that slow requests of one kind from many
        // peers never keep every other kind waiting for a worker or its answer's room.
        std::size_t workers = 0;
        // What a request's answer is taken to hold until it is made, at least.
        std::size_t answerEstimate = 256 * 1024;
        // What a handler holds while it makes its answer, in answers: the answer's text and what it is
        // made of (the documents' texts, the pieces joined) live together until it ends. A turn takes
        // that much room and gives back what is over its answer once its handler ends, so that the
        // handlers making large answers at once are as many as the room holds, however fast they go.
        std::size_t makingAnswers = 1;
        // What the answers of connections that sent requests behind their first and have had none of
        // their answers read (pipelined, not reading) hold at most together, of one peer's and of all:
        // the rest of the peer's share and of the budget stays for the connections that read or ask one
        // request at a time, so that a client never waits for room behind a crowd that does not read,
        // at its own address or another.
        std::size_t pipelinedAnswerShare = std::numeric_limits<std::size_t>::max();
        std::size_t pipelinedAnswerBudget = std::numeric_limits<std::size_t>::max();
        std::array<Bound, kHolds> bounds {};
        Bound& operator[](Hold hold) { return bounds[std::size_t(hold)]; }
        const Bound& operator[](Hold hold) const { return bounds[std::size_t(hold)]; }
    };

    // What is held at one moment.
    struct Counts
    {
        std::size_t connections = 0;
        std::array<std::size_t, kHolds> bytes {};
        std::size_t checks = 0; // head checks given a worker
        std::size_t handlers = 0; // requests given their turn whose handlers have not ended
        std::size_t waiting = 0; // head checks and requests waiting for their turn
        std::size_t evicted = 0; // connections closed to make room, since the start
        std::size_t pipelinedAnswers = 0; // of the answers' bytes, those of pipelined connections not reading
        std::size_t held(Hold hold) const { return bytes[std::size_t(hold)]; }
    };

    explicit Admission(Limits limits);
    Admission(const Admission&) = delete;
    Admission& operator=(const Admission&) = delete;

    const Limits& limits() const { return m_limits; }

    // A new connection of `peer`, or nothing when it or everyone has as many open as they may.
    // `evict` is called (once, from whichever thread made room) when the connection is to close to
    // make room; everything it held is taken back before, and what it asks afterwards is refused.
    std::optional<ConnectionId> open(const std::string& peer, std::function<void()> evict);
    // The connection has closed: everything it held goes, and its waits are dropped.
    void close(ConnectionId id);

    // Room for `bytes` more of its request's body: false when there is none, even once stalled
    // bodies are taken back. Each grant counts as progress.
    bool takeBody(ConnectionId id, std::size_t bytes);
    void bodyProgress(ConnectionId id);
    void releaseBody(ConnectionId id);

    // A worker for the connection's head check: true when given at once; otherwise `granted` runs
    // once it is (never when the connection has closed meanwhile).
    // A check counts among its `kind`'s workers, as the request's handler will.
    bool askCheck(ConnectionId id, std::function<void()> granted, const std::string& kind = {});
    void checkEnded(ConnectionId id);

    // The request's turn: a place among its peer's handlers and room for its answer while it is made
    // (the largest of the estimate, and Limits::makingAnswers times its peer's largest answer since it
    // last held none and the largest answer of the same `kind` of request lately). A peer's turns of one kind are given in the order
    // they were asked; a kind at its bound (Limits::peerKindWorkers) lets the peer's other kinds by. The bytes taken when given at once; otherwise 0,
    // and `granted(bytes)` runs once it is given. While its handler runs, its room grows to what its
    // turn would take now, once an answer of its kind or its peer is made larger than it was taken to be.
    // `ahead`: its client has sent more requests behind it already (pipelined), which at a peer whose
    // answers stalled lately has it wait behind the others (serveWaits).
    // `unread`: part of its connection's last answer is still in the system's queue, unread by its
    // client: its client sent this request before reading that answer (it pipelines, and its answers
    // count as not read, however whole the system took them).
    std::size_t askTurn(ConnectionId id, const std::string& kind, std::function<void(std::size_t)> granted, bool ahead = false,
        bool unread = false);
    // Its handler has ended, its answer `made` bytes: the answer counts that from now on. Until its
    // write begins (answerWriting) it waits for the server, and is never taken for stalled.
    void handlerEnded(ConnectionId id, std::size_t made);
    // The I/O thread has begun writing the answer: from now on its client's reading is its progress.
    void answerWriting(ConnectionId id);
    // A piece of it written (its write under way).
    void answerProgress(ConnectionId id);
    void answerWritten(ConnectionId id);

    // Drops every wait (the server stopping): their callbacks go without running.
    void dropWaits();
    // Gives the turns that have come since (a stalled holding may have become one to take back), and
    // takes back the stalled holdings past their bounds.
    void recheck();

    Counts counts() const;
    // One peer's bytes of a kind held now.
    std::size_t heldBy(const std::string& peer, Hold hold) const;

private:
    struct PeerState
    {
        std::size_t connections = 0;
        std::array<std::size_t, kHolds> bytes {};
        std::size_t workers = 0; // checks and handlers
        std::unordered_map<std::string, std::size_t> workersByKind; // checks and handlers of each kind
        std::size_t largestAnswer = 0;
        std::size_t pipelinedAnswers = 0; // of its answers' bytes, those of its pipelined connections not reading
        std::array<Clock::time_point, kHolds> penalizedUntil {};
    };
    struct Connection
    {
        std::string peer;
        std::function<void()> evict;
        std::string kind; // of the request given its turn last
        std::string checkKind; // of the request whose head is being checked
        std::array<std::size_t, kHolds> bytes {};
        std::array<Clock::time_point, kHolds> progress {};
        bool check = false;
        bool handler = false; // its answer is an estimate until made
        bool writing = false; // its answer's write has begun: it waits for its client
        bool answered = false; // an answer of it has been written whole, and its client had read it when it asked next
        bool ahead = false; // its waiting request has others sent behind it
        bool pipelined = false; // its answer counts among the pipelined ones not read (ahead, not answered)
        bool evicted = false;
    };
    struct Wait
    {
        ConnectionId id = 0;
        bool check = false;
        std::string kind;
        std::function<void()> checkGranted;
        std::function<void(std::size_t)> turnGranted;
    };
    using Actions = std::vector<std::function<void()>>;

    std::size_t estimateFor(const PeerState& peer, const std::string& kind) const;
    // What a turn of the connection's takes now: the estimate, within the part left to pipelined
    // answers not read when its answer counts among them.
    std::size_t turnEstimate(const Connection& connection, const PeerState& peer, const std::string& kind) const;
    // Raises the room of every handler still running to what its turn would take now (an answer of its
    // kind or its peer has been made larger than its turn was taken to make).
    void holdWhatTurnsTakeNow();
    void take(Connection& connection, PeerState& peer, Hold hold, std::size_t bytes);
    void give(Connection& connection, Hold hold, std::size_t bytes);
    // Takes back stalled holdings of `hold` until `bytes` more fit `peer`'s share and the budget.
    bool makeRoom(ConnectionId asking, const std::string& peer, Hold hold, std::size_t bytes, Actions& actions);
    bool waits(ConnectionId id) const;
    // Whether the holding waits for its client (its progress is the client's), not for the server.
    bool awaitsClient(ConnectionId id, const Connection& connection, Hold hold) const;
    // Whether `bytes` more fit the peer's share and the budget; for a `pipelined` answer, the part of
    // each left to pipelined answers not read, too.
    bool fits(const PeerState& peer, Hold hold, std::size_t bytes, bool pipelined = false) const;
    // Counts the connection's answer among the pipelined ones not read, or no longer.
    void setPipelined(Connection& connection, bool pipelined);
    void evict(ConnectionId id, Actions& actions);
    void releaseAll(ConnectionId id, Connection& connection, Actions& actions);
    // The turn's bytes, or nothing: `refusedByKind` tells when it was the kind's own bound that refused it.
    std::optional<std::size_t> tryTurn(ConnectionId id, const std::string& kind, Actions& actions, bool* refusedByKind = nullptr);
    std::size_t kindWorkers() const;
    bool kindFull(const PeerState& peer, const std::string& kind) const;
    void startKind(PeerState& peer, const std::string& kind);
    void endKind(PeerState& peer, const std::string& kind);
    void endCheck(Connection& connection, PeerState& peer);
    void endHandler(Connection& connection, PeerState& peer);
    void serveWaits(Actions& actions);
    void boundStalled(Hold hold, Actions& actions);
    static void run(Actions& actions);

    const Limits m_limits;
    mutable std::mutex m_mutex;
    ConnectionId m_next = 1;
    std::unordered_map<ConnectionId, Connection> m_connections;
    std::unordered_map<std::string, PeerState> m_peers;
    std::unordered_map<std::string, std::size_t> m_largestByKind;
    std::unordered_map<std::string, std::size_t> m_workersByKind; // all peers' checks and handlers of each kind
    std::deque<Wait> m_waits;
    // In a pass over the waits, the least estimate the answers' budget had no room for (serveWaits).
    std::size_t m_noRoomFrom = std::numeric_limits<std::size_t>::max();
    // The same for the part of the budget left to pipelined answers not read.
    std::size_t m_noPipelinedRoomFrom = std::numeric_limits<std::size_t>::max();
    Counts m_counts;
};

} // namespace standin
