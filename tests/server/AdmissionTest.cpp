// The admission of the HTTP layer on its own, with no socket: what each peer may hold, when a turn
// is given, and which holding is taken back to make room.
#include "http/Admission.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using standin::Admission;
using Hold = Admission::Hold;

constexpr std::size_t kMB = 1024 * 1024;

Admission::Limits limits()
{
    Admission::Limits limits;
    limits.maxConnections = 6;
    limits.peerConnections = 4;
    limits.peerWorkers = 2;
    limits.answerEstimate = kMB;
    limits[Hold::body] = { 8 * kMB, 4 * kMB, std::chrono::hours(1) };
    limits[Hold::answer] = { 6 * kMB, 4 * kMB, std::chrono::hours(1) };
    return limits;
}

// What one connection was told: closed to make room, its turns given.
struct Connection
{
    Admission::ConnectionId id = 0;
    int evicted = 0;
    std::vector<std::size_t> turns;
    int checks = 0;
};

struct Fixture
{
    explicit Fixture(Admission::Limits limits = ::limits())
        : admission(limits)
    {
    }
    Connection& open(const std::string& peer)
    {
        connections.push_back(std::make_unique<Connection>());
        Connection& connection = *connections.back();
        const auto id = admission.open(peer, [&connection] { ++connection.evicted; });
        EXPECT_TRUE(id) << peer;
        connection.id = id.value_or(0);
        return connection;
    }
    std::size_t askTurn(Connection& connection, const std::string& kind = "GET /", bool ahead = false)
    {
        return admission.askTurn(
            connection.id, kind, [&connection](std::size_t bytes) { connection.turns.push_back(bytes); }, ahead);
    }
    Admission admission;
    std::vector<std::unique_ptr<Connection>> connections;
};

TEST(Admission, ConnectionsAreBoundedPerPeerAndInAll)
{
    Fixture f;
    for (int i = 0; i < 4; ++i)
        f.open("a");
    EXPECT_FALSE(f.admission.open("a", [] {})) << "a fifth of one peer's";
    f.open("b");
    f.open("b");
    EXPECT_FALSE(f.admission.open("c", [] {})) << "a seventh in all";
    f.admission.close(f.connections.front()->id);
    EXPECT_TRUE(f.admission.open("c", [] {}));
}

// A peer's head checks and handlers together take at most its share of the workers; what waits is
// given its turn, in order, as they end.
TEST(Admission, HeadChecksAndHandlersShareTheirPeersWorkers)
{
    Fixture f;
    Connection& first = f.open("a");
    Connection& second = f.open("a");
    Connection& third = f.open("a");
    Connection& other = f.open("b");
    EXPECT_TRUE(f.admission.askCheck(first.id, [] {}));
    EXPECT_GT(f.askTurn(second), 0u);
    EXPECT_FALSE(f.admission.askCheck(third.id, [&] { ++third.checks; })) << "the peer's two workers are taken";
    EXPECT_TRUE(f.admission.askCheck(other.id, [] {})) << "another peer's share is its own";
    EXPECT_EQ(f.admission.counts().waiting, 1u);
    f.admission.checkEnded(first.id);
    EXPECT_EQ(third.checks, 1);
    EXPECT_EQ(f.admission.counts().waiting, 0u);
}

// One kind of request takes at most three quarters of its peer's workers: a flood of sign-ins from the
// normal client's own address once held all 32 and kept its other requests waiting behind them. The
// flood's own turns keep their order, and a kind refused only by its bound lets the peer's other kinds by.
TEST(Admission, OneKindOfRequestLeavesRoomForItsPeersOthers)
{
    Admission::Limits four = limits();
    four.maxConnections = 12;
    four.peerConnections = 12;
    four.peerWorkers = 4;
    four[Hold::answer] = { 64 * kMB, 64 * kMB, std::chrono::hours(1) };
    Fixture f(four);
    const std::string signIn = "POST /accounts/sign_in";
    std::vector<Connection*> flood;
    for (int i = 0; i < 5; ++i)
        flood.push_back(&f.open("a"));
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(f.askTurn(*flood[std::size_t(i)], signIn), 0u) << i;
    EXPECT_EQ(f.askTurn(*flood[3], signIn), 0u) << "three of four workers is the kind's bound";
    EXPECT_EQ(f.askTurn(*flood[4], signIn), 0u);
    // Given behind the peer's waits, the turn comes by its callback.
    Connection& normal = f.open("a");
    f.askTurn(normal, "GET /api/v2/listings");
    EXPECT_EQ(normal.turns.size(), 1u) << "another kind goes by the waiting sign-ins";
    Connection& next = f.open("a");
    f.askTurn(next, "GET /api/v2/buildings");
    EXPECT_TRUE(next.turns.empty()) << "the peer's four workers are taken";
    // A sign-in's handler ends: its kind is at its bound again once the first waiting one has it, and the
    // one behind it waits on; the other kind's wait behind them is not held up by them.
    f.admission.handlerEnded(flood[0]->id, 0);
    ASSERT_EQ(flood[3]->turns.size(), 1u) << "the waiting sign-ins keep their order";
    EXPECT_TRUE(flood[4]->turns.empty());
    EXPECT_TRUE(next.turns.empty()) << "every worker is taken again";
    f.admission.handlerEnded(normal.id, 0);
    EXPECT_TRUE(flood[4]->turns.empty()) << "its kind is at its bound";
    EXPECT_EQ(next.turns.size(), 1u) << "the other kind goes by the sign-in still waiting";
    f.admission.handlerEnded(flood[1]->id, 0);
    EXPECT_EQ(flood[4]->turns.size(), 1u);
    EXPECT_EQ(f.admission.counts().waiting, 0u);
    // A body's head check counts among its kind's workers, as its handler will: the sign-ins' checks
    // cannot take the workers left to the other kinds either.
    f.admission.handlerEnded(next.id, 0);
    Connection& signInHead = f.open("a");
    EXPECT_FALSE(f.admission.askCheck(signInHead.id, [&] { ++signInHead.checks; }, signIn));
    Connection& otherHead = f.open("a");
    EXPECT_TRUE(f.admission.askCheck(otherHead.id, [] {}, "POST /search/fetch"));
    f.admission.handlerEnded(flood[2]->id, 0);
    EXPECT_EQ(signInHead.checks, 1) << "its kind has room again";
}

// One kind of request takes at most three quarters of all peers' workers, and a kind answered lately is
// taken to make what it made then: slow requests of one kind from many peers (each a few, within its
// own share) once held every worker's estimate of the answers' budget, and every other request waited.
TEST(Admission, OneKindLeavesRoomForTheOthersOfAllPeers)
{
    Admission::Limits all = limits();
    all.maxConnections = 20;
    all.workers = 4;
    all[Hold::answer] = { 64 * kMB, 64 * kMB, std::chrono::hours(1) };
    Fixture f(all);
    std::vector<Connection*> slow;
    for (const char* peer : { "a", "b", "c", "d" })
        slow.push_back(&f.open(peer));
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(f.askTurn(*slow[std::size_t(i)], "GET /slow"), 0u) << i;
    EXPECT_EQ(f.askTurn(*slow[3], "GET /slow"), 0u) << "three of four workers is the kind's bound in all";
    Connection& other = f.open("d");
    f.askTurn(other, "GET /locked");
    EXPECT_EQ(other.turns.size(), 1u) << "another kind goes by";
    Connection& check = f.open("e");
    EXPECT_FALSE(f.admission.askCheck(check.id, [] {}, "GET /slow")) << "a head check counts among its kind's";
    // The slow kind's short answer is its estimate from now on, for the turn that waited too.
    f.admission.handlerEnded(slow[0]->id, 100);
    ASSERT_EQ(slow[3]->turns.size(), 1u);
    EXPECT_EQ(slow[3]->turns[0], 100u);
    f.admission.answerWritten(slow[0]->id);
    f.admission.handlerEnded(slow[1]->id, 0);
    f.admission.checkEnded(check.id);
    Connection& next = f.open("f");
    EXPECT_EQ(f.askTurn(next, "GET /slow"), 100u);
}

// The answers held are bounded for a peer and for all, and nothing is taken back that has not
// stalled: past them a turn waits, and is given once an answer is written.
TEST(Admission, AnswersPastTheirBoundsWaitForRoom)
{
    Fixture f;
    Connection& a1 = f.open("a");
    Connection& a2 = f.open("a");
    Connection& b1 = f.open("b");
    Connection& c1 = f.open("c");
    ASSERT_EQ(f.askTurn(a1, "GET /a"), kMB);
    f.admission.handlerEnded(a1.id, 3 * kMB);
    // The peer's largest answer is its estimate now: 3 + 3 is past its share of 4.
    EXPECT_EQ(f.askTurn(a2, "GET /a2"), 0u);
    ASSERT_EQ(f.askTurn(b1, "GET /b"), kMB);
    f.admission.handlerEnded(b1.id, 2 * kMB);
    // 5 held of 6: another peer's estimate of 1 fits, and then nothing more does.
    Connection& c2 = f.open("c");
    ASSERT_EQ(f.askTurn(c1, "GET /c"), kMB);
    EXPECT_EQ(f.askTurn(c2, "GET /c2"), 0u);
    EXPECT_EQ(f.admission.counts().held(Hold::answer), 6 * kMB);
    // Once its answer is written, a holds none (its largest is forgotten): both waiting are given their turn.
    f.admission.answerWritten(a1.id);
    EXPECT_EQ(a2.turns, std::vector<std::size_t>({ kMB }));
    EXPECT_EQ(c2.turns, std::vector<std::size_t>({ kMB }));
    EXPECT_EQ(f.admission.counts().waiting, 0u);
    EXPECT_EQ(a1.evicted + b1.evicted + c1.evicted, 0);
}

// A kind of request whose answers are large is taken to make one as large from its first turn on,
// whichever peer asks: each new peer's answer no longer counts as the least until it is made.
TEST(Admission, AKindsLargestAnswerIsItsEstimate)
{
    Fixture f;
    Connection& a = f.open("a");
    Connection& b = f.open("b");
    ASSERT_EQ(f.askTurn(a, "GET /big"), kMB);
    f.admission.handlerEnded(a.id, 3 * kMB);
    f.admission.answerWritten(a.id);
    EXPECT_EQ(f.askTurn(b, "GET /big"), 3 * kMB);
    Connection& c = f.open("c");
    EXPECT_EQ(f.askTurn(c, "GET /small"), kMB);
}

// A handler holds what its answer is made of beside it until it ends: a kind answered lately takes
// twice what it made while its handler runs (Limits::makingAnswers) and gives back what is over its
// answer once made, so that as many handlers make such answers at once as the room holds. A kind not
// answered yet takes the estimate alone, which stands for both: counted twice, 250 peers' delayed
// requests of a new kind held the whole budget on guesses and a reader waited 4.5 s for its turn.
TEST(Admission, AHandlerTakesTheRoomItsAnswerIsMadeIn)
{
    Admission::Limits making = limits();
    making.maxConnections = 20;
    making.makingAnswers = 2;
    Fixture f(making);
    Connection& a = f.open("a");
    EXPECT_EQ(f.askTurn(a, "GET /page"), kMB) << "a kind not answered yet";
    f.admission.handlerEnded(a.id, kMB);
    f.admission.answerWritten(a.id);
    std::vector<Connection*> asking;
    for (const char* peer : { "b", "c", "d", "e" })
        asking.push_back(&f.open(peer));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.askTurn(*asking[i], "GET /page"), 2 * kMB) << i;
    EXPECT_EQ(f.askTurn(*asking[3], "GET /page"), 0u) << "three handlers making pages fill the budget";
    // Made, an answer holds its own size; the next is given its turn once its making fits.
    f.admission.handlerEnded(asking[0]->id, kMB);
    EXPECT_EQ(f.admission.counts().held(Hold::answer), 5 * kMB);
    EXPECT_TRUE(asking[3]->turns.empty());
    f.admission.handlerEnded(asking[1]->id, kMB);
    EXPECT_EQ(asking[3]->turns, std::vector<std::size_t>({ 2 * kMB }));
}

// A handler still running holds at least what its turn would take now: once an answer of its kind, or
// of its peer, is known to be large, the room it was given on a smaller guess grows to that, and a
// later turn finds the budget as full as it is. Counted at the guess, two handlers of a new kind let
// a third of 4 MB start beside them once the first had ended: the answers held and being made came
// to 20 MB on a budget of 17 MB.
TEST(Admission, ARunningHandlerHoldsWhatItsTurnWouldTakeNow)
{
    struct Case
    {
        const char* name;
        const char* secondPeer;
        const char* secondKind;
    };
    for (const Case& c : { Case { "of its kind", "b", "GET /page" }, Case { "of its peer", "a", "GET /other" } }) {
        SCOPED_TRACE(c.name);
        Admission::Limits making = limits();
        making.makingAnswers = 2;
        making[Hold::answer] = { 9 * kMB, 9 * kMB, std::chrono::hours(1) };
        Fixture f(making);
        Connection& first = f.open("a");
        Connection& second = f.open(c.secondPeer);
        EXPECT_EQ(f.askTurn(first, "GET /page"), kMB);
        EXPECT_EQ(f.askTurn(second, c.secondKind), kMB);
        // The first made 2 MB: the second, still running, is taken to make as much.
        f.admission.handlerEnded(first.id, 2 * kMB);
        EXPECT_EQ(f.admission.counts().held(Hold::answer), 2 * kMB + 4 * kMB);
        Connection& third = f.open("c");
        EXPECT_EQ(f.askTurn(third, "GET /page"), 0u) << "its 4 MB would pass the budget";
        // Made, the second holds its answer alone, and the third's making fits.
        f.admission.handlerEnded(second.id, 2 * kMB);
        EXPECT_EQ(third.turns, std::vector<std::size_t>({ 4 * kMB }));
        EXPECT_EQ(f.admission.counts().held(Hold::answer), 2 * kMB + 2 * kMB + 4 * kMB);
    }
}

// When a bound is reached, the holding that has made no progress longest, past its stall time, is
// taken back and its connection closed: within a peer's share only the peer's own, within the budget
// anyone's. One still making progress is never taken.
TEST(Admission, StalledHoldingsMakeRoomStalledLongestFirst)
{
    Admission::Limits quick = limits();
    quick[Hold::answer].stalledAfter = std::chrono::milliseconds(1);
    Fixture f(quick);
    Connection& older = f.open("a");
    Connection& newer = f.open("a");
    Connection& other = f.open("b");
    ASSERT_GT(f.askTurn(older), 0u);
    f.admission.handlerEnded(older.id, 2 * kMB);
    f.admission.answerWriting(older.id);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GT(f.askTurn(newer), 0u);
    f.admission.handlerEnded(newer.id, 2 * kMB);
    f.admission.answerWriting(newer.id);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The peer's share (4) is spent: its next connection's turn takes back its stalest answer.
    Connection& next = f.open("a");
    EXPECT_EQ(f.askTurn(next), 2 * kMB);
    EXPECT_EQ(older.evicted, 1);
    EXPECT_EQ(newer.evicted, 0);
    EXPECT_EQ(other.evicted, 0);
    // Taken back, it holds nothing and is given nothing more.
    EXPECT_EQ(f.askTurn(older), 0u);
    EXPECT_EQ(f.admission.heldBy("a", Hold::answer), 4 * kMB);
}

// An answer made whose write has not begun waits for the server (its I/O thread), not for its client:
// it is never taken for stalled, however long the server takes to write it, while the answers of
// clients that stopped reading are. A kept connection of a client that reads was once closed, its
// answer made and not yet written, while never-readers filled the budget.
TEST(Admission, AnAnswerNotYetBeingWrittenHasNotStalled)
{
    Admission::Limits quick = limits();
    quick[Hold::answer].stalledAfter = std::chrono::milliseconds(1);
    Fixture f(quick);
    Connection& reader = f.open("reader");
    ASSERT_GT(f.askTurn(reader, "GET /small"), 0u);
    f.admission.handlerEnded(reader.id, kMB / 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Two never-readers' answers, a first piece of each written and then nothing read.
    std::vector<Connection*> unread;
    for (const char* peer : { "a", "b" }) {
        unread.push_back(&f.open(peer));
        ASSERT_GT(f.askTurn(*unread.back(), "GET /big"), 0u);
        f.admission.handlerEnded(unread.back()->id, 2 * kMB + kMB / 2);
        f.admission.answerProgress(unread.back()->id);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Another's turn needs room: a never-reader's answer makes it, not the one the server owes a reader.
    Connection& next = f.open("c");
    EXPECT_GT(f.askTurn(next, "GET /next"), 0u);
    EXPECT_EQ(reader.evicted, 0);
    EXPECT_EQ(unread[0]->evicted + unread[1]->evicted, 1);
}

// A peer whose answer was taken back for having stalled waits behind the peers that read: a client that
// reads once waited behind the turns of a thousand peers that never did, each given its turn as another's
// stalled answer was taken back.
TEST(Admission, APeerWhoseAnswerStalledWaitsBehindThoseThatRead)
{
    Admission::Limits quick = limits();
    quick.maxConnections = 20;
    quick[Hold::answer] = { 6 * kMB, 6 * kMB, std::chrono::milliseconds(1) };
    Fixture f(quick);
    Connection& unread = f.open("p");
    ASSERT_EQ(f.askTurn(unread, "GET /p"), kMB);
    f.admission.handlerEnded(unread.id, kMB);
    f.admission.answerWriting(unread.id);
    // Handlers still running hold the rest of the budget.
    std::vector<Connection*> running;
    for (const char* peer : { "z", "z", "w", "w", "q" }) {
        running.push_back(&f.open(peer));
        ASSERT_EQ(f.askTurn(*running.back(), std::string("GET /") + peer), kMB) << peer;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Connection& taking = f.open("s");
    ASSERT_EQ(f.askTurn(taking, "GET /s"), kMB);
    ASSERT_EQ(unread.evicted, 1) << "the stalled answer made the room";
    // The peer that did not read asks again, and then a reader: the reader is given the room that comes.
    Connection& again = f.open("p");
    EXPECT_EQ(f.askTurn(again, "GET /p", true), 0u);
    Connection& reader = f.open("r");
    EXPECT_EQ(f.askTurn(reader, "GET /r"), 0u);
    f.admission.handlerEnded(running.back()->id, 0);
    EXPECT_EQ(reader.turns.size(), 1u);
    EXPECT_TRUE(again.turns.empty());
    // It is still given its turn once there is room.
    f.admission.handlerEnded(running.front()->id, 0);
    EXPECT_EQ(again.turns.size(), 1u);
    // A kept connection of the same peer whose answer was read goes with the readers.
    f.admission.handlerEnded(again.id, 10);
    f.admission.answerWriting(again.id);
    f.admission.answerWritten(again.id);
    Connection& filling = f.open("v");
    ASSERT_EQ(f.askTurn(filling, "GET /v"), kMB);
    Connection& late = f.open("p");
    EXPECT_EQ(f.askTurn(late, "GET /p", true), 0u);
    EXPECT_EQ(f.askTurn(again, "GET /p", true), 0u);
    f.admission.handlerEnded(running[1]->id, 0);
    EXPECT_EQ(again.turns.size(), 2u) << "its peer's wait before it is not served first";
    EXPECT_EQ(late.turns.size(), 0u);
    // One that asks a request at a time there (a client at the never-readers' own address) goes after
    // the other peers' readers and before the pipelining ones.
    Connection& single = f.open("p");
    EXPECT_EQ(f.askTurn(single, "GET /p"), 0u);
    Connection& otherReader = f.open("r");
    EXPECT_EQ(f.askTurn(otherReader, "GET /r"), 0u);
    f.admission.handlerEnded(running[2]->id, 0);
    EXPECT_EQ(otherReader.turns.size(), 1u);
    EXPECT_TRUE(single.turns.empty());
    f.admission.handlerEnded(running[3]->id, 0);
    EXPECT_EQ(single.turns.size(), 1u);
    EXPECT_EQ(late.turns.size(), 0u);
}

// The last part of a peer's share and of the budget stays for connections that read or ask one
// request at a time: connections that pipeline and have read nothing fill the rest at most, and a reader,
// at their address or another, is given its turn at once while they still hold it. A client at the
// never-readers' own address once waited 100 to 214 ms for room in its address's share, until one of
// their answers counted as stalled.
TEST(Admission, PipelinedAnswersNotReadLeaveRoomForThoseThatRead)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> crowd; // each a connection pipelining and reading nothing
        std::string reader;
        std::size_t share, budget;
    };
    const std::vector<Case> cases {
        { "at the crowd's address", { "p", "p", "p", "p", "p" }, "p", 4 * kMB, 64 * kMB },
        { "at another", { "p", "q", "r", "s", "t" }, "z", 64 * kMB, 4 * kMB },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Admission::Limits reserved = limits();
        reserved.maxConnections = 20;
        reserved.peerConnections = 20;
        reserved.peerWorkers = 8;
        reserved[Hold::answer] = { c.budget, c.share, std::chrono::hours(1) };
        reserved.pipelinedAnswerShare = c.share - c.share / 4;
        reserved.pipelinedAnswerBudget = c.budget - c.budget / 4;
        Fixture f(reserved);
        // One of the crowd's whose first answer the system took whole (written, though not read).
        Connection& early = f.open(c.crowd[0]);
        ASSERT_EQ(f.askTurn(early, "GET /page", true), kMB);
        f.admission.handlerEnded(early.id, kMB);
        f.admission.answerWriting(early.id);
        f.admission.answerWritten(early.id);
        std::vector<Connection*> crowd;
        for (const std::string& peer : c.crowd) {
            crowd.push_back(&f.open(peer));
            if (f.askTurn(*crowd.back(), "GET /page", true) > 0) {
                f.admission.handlerEnded(crowd.back()->id, kMB);
                f.admission.answerWriting(crowd.back()->id);
            }
        }
        // Three of them hold their answers, unread; the others wait.
        EXPECT_EQ(f.admission.counts().held(Hold::answer), 3 * kMB);
        EXPECT_EQ(f.admission.counts().waiting, 2u);
        // A reader's first request on a new connection, and then its kept connection's next: each given
        // its turn as it asks (at its own address, from behind the crowd's waits).
        Connection& reader = f.open(c.reader);
        const auto turnNow = [&](bool ahead) {
            const std::size_t before = reader.turns.size();
            const std::size_t given = f.askTurn(reader, "GET /page", ahead);
            return given > 0 ? given : reader.turns.size() > before ? reader.turns.back() : 0;
        };
        EXPECT_EQ(turnNow(false), kMB);
        f.admission.handlerEnded(reader.id, kMB);
        f.admission.answerWriting(reader.id);
        f.admission.answerWritten(reader.id);
        EXPECT_EQ(turnNow(true), kMB) << "its answers are read: it pipelines as a reader";
        f.admission.handlerEnded(reader.id, kMB);
        f.admission.answerWriting(reader.id);
        f.admission.answerWritten(reader.id);
        // The one whose answer was written whole asks again, that answer still unread: it is of the crowd.
        EXPECT_EQ(f.admission.askTurn(early.id, "GET /page", [&early](std::size_t bytes) { early.turns.push_back(bytes); }, true, true), 0u);
        EXPECT_TRUE(early.turns.empty());
        // The crowd's waits still come once theirs are read.
        f.admission.answerWritten(crowd[0]->id);
        f.admission.answerWritten(crowd[1]->id);
        EXPECT_EQ(crowd[3]->turns.size() + crowd[4]->turns.size(), 2u);
        for (const Connection* one : crowd)
            EXPECT_EQ(one->evicted, 0);
    }
}

// A body holds what has come of it; past the budget, bodies that have stalled go first, and bodies
// still coming never refuse a peer that holds less: the peer that holds the most gives up the body
// that came last longest ago.
TEST(Admission, BodiesNeverRefuseAPeerThatHoldsLess)
{
    Fixture f;
    std::vector<Connection*> filling;
    for (const char* peer : { "a", "a", "b", "b" }) {
        filling.push_back(&f.open(peer));
        ASSERT_TRUE(f.admission.takeBody(filling.back()->id, 2 * kMB));
    }
    // The peer's own share (4) is spent: its own next body is refused.
    Connection& a3 = f.open("a");
    EXPECT_FALSE(f.admission.takeBody(a3.id, kMB));
    // The budget (8) is spent: another peer's body is taken, the oldest of the largest holder's closed.
    Connection& c = f.open("c");
    EXPECT_TRUE(f.admission.takeBody(c.id, kMB));
    // a and b hold as much: the first body of one of them.
    EXPECT_EQ(filling[0]->evicted + filling[2]->evicted, 1);
    EXPECT_EQ(filling[1]->evicted + filling[3]->evicted, 0);
    EXPECT_EQ(f.admission.counts().held(Hold::body), 7 * kMB);
    f.admission.releaseBody(c.id);
    EXPECT_EQ(f.admission.counts().held(Hold::body), 6 * kMB);
}

} // namespace
