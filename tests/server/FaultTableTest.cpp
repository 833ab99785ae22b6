/*
 * Checks the faults a server can be told to put on its answers by path: reading them from
 * command-line specs and from JSON bodies, finding the one for a path, and holding an answer back.
 * Both readers give a pair of path and Fault, which set() stores; find() picks the fault for a
 * path and apply() carries it out on a request. Storing an empty Fault removes the path's entry,
 * which is also how a waiting answer is let go.
 */
#include "http/FaultTable.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using standin::Fault;
using standin::FaultTable;

TEST(FaultTable, ReadsCommandLineSpecs)
{
    struct Case
    {
        std::string spec;
        std::optional<Fault> fault; // nothing: refused
        std::string path = "/api/user/show";
    };
    // Fault's values stand in the order delay, status, garble, drop, so "status=503,garble" reads
    // as { 0, 503, true, false }. A delay of 0 is refused by itself, where it would do nothing,
    // but accepted beside a status. 99 and 600 lie just outside the accepted statuses.
    const Case cases[] = {
        { "/api/user/show:delay=250", Fault { 250, 0, false, false } },
        { "/api/user/show:status=503,garble", Fault { 0, 503, true, false } },
        { "/api/user/show:drop,delay=10", Fault { 10, 0, false, true } },
        { "/api/user/show:delay=0,status=200", Fault { 0, 200, false, false } },
        { "/api/user/show", std::nullopt },
        { "/api/user/show:", std::nullopt },
        { "/api/user/show:delay=0", std::nullopt },
        { "api/user/show:drop", std::nullopt },
        { "/api/user/show?x=1:drop", std::nullopt },
        { "/api/user/show:status=99", std::nullopt },
        { "/api/user/show:status=600", std::nullopt },
        { "/api/user/show:delay=-5", std::nullopt },
        { "/api/user/show:delay=5ms", std::nullopt },
        { "/api/user/show:explode", std::nullopt },
        { "/api/user/show:drop,,garble", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        std::string error;
        auto parsed = FaultTable::parseSpec(c.spec, error);
        // An assertion that ends the test, since a mismatch would have the lines below read an
        // empty optional.
        ASSERT_EQ(parsed.has_value(), c.fault.has_value()) << error;
        if (!parsed) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(parsed->first, c.path);
        EXPECT_EQ(parsed->second.delayMs, c.fault->delayMs);
        EXPECT_EQ(parsed->second.status, c.fault->status);
        EXPECT_EQ(parsed->second.garble, c.fault->garble);
        EXPECT_EQ(parsed->second.drop, c.fault->drop);
    }
}

TEST(FaultTable, ReadsAdminBodiesAndAnEmptyFaultLiftsThePath)
{
    struct Case
    {
        const char* name;
        QJsonObject body;
        bool accepted;
    };
    // A body with just a path is accepted here, unlike a bare path on the command line, because it
    // is the way to lift a fault. A null status counts as not given. 5.0 is a whole number and
    // passes as a delay; 1.5 is not.
    const Case cases[] = {
        { "all items",
            { { "path", "/a" }, { "delay_ms", 5.0 }, { "status", 500 }, { "garble", true }, { "drop", false } }, true },
        { "no items", { { "path", "/a" } }, true },
        { "null status", { { "path", "/a" }, { "status", QJsonValue::Null } }, true },
        { "no path", { { "status", 500 } }, false },
        { "relative path", { { "path", "a" }, { "drop", true } }, false },
        { "fractional delay", { { "path", "/a" }, { "delay_ms", 1.5 } }, false },
        { "delay as text", { { "path", "/a" }, { "delay_ms", "100" } }, false },
        { "status out of range", { { "path", "/a" }, { "status", 1000 } }, false },
        { "flag as text", { { "path", "/a" }, { "drop", "yes" } }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(FaultTable::fromJson(c.body, error).has_value(), c.accepted) << error;
    }

    FaultTable table;
    std::string error;
    auto fault = FaultTable::fromJson({ { "path", "/a" }, { "status", 500 } }, error);
    table.set(fault->first, fault->second);
    EXPECT_EQ(table.find("/a")->status, 500);
    // A plain entry matches its exact path, and a trailing slash makes a different one.
    EXPECT_FALSE(table.find("/a/"));
    auto lift = FaultTable::fromJson({ { "path", "/a" } }, error);
    table.set(lift->first, lift->second);
    EXPECT_FALSE(table.find("/a"));

    // Every path under a prefix: the exact path first, then the longest prefix, "/*" last.
    table.set("/*", Fault { 0, 503, false, false });
    table.set("/api/*", Fault { 0, 502, false, false });
    table.set("/api/users/*", Fault { 0, 501, false, false });
    table.set("/api/users/me", Fault { 0, 500, false, false });
    const std::pair<const char*, int> paths[] = { { "/api/users/me", 500 }, { "/api/users/7", 501 },
        { "/api/users", 502 }, { "/api/tags", 502 }, { "/apix", 503 }, { "/", 503 } };
    for (const auto& [path, status] : paths) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(table.find(path));
        EXPECT_EQ(table.find(path)->status, status);
    }
    // Lifting works on the entry's own key, wildcard included. No other entry covers "/apix", so
    // nothing is found for it.
    table.set("/*", Fault {});
    EXPECT_FALSE(table.find("/apix"));
}

// A delayed answer waits until its time is up or its path's delay is lifted, whichever comes first:
// a test holds an answer back with a long delay and lets it go once it has looked at the waiting state.
TEST(FaultTable, ADelayedAnswerGoesOnceItsDelayIsLifted)
{
    FaultTable table;
    table.set("/held", Fault { 10 * 60 * 1000, 0, false, false }); // far longer than any test runs
    table.set("/other", Fault { 0, 503, false, false });
    httplib::Request request;
    request.path = "/held";
    // apply() blocks while the delay lasts, so it runs on its own thread and this one can look at
    // the waiting state.
    auto answered = std::async(std::launch::async, [&] {
        httplib::Response response;
        return table.apply(request, response);
    });
    // Held: it waits out its delay, and still does once another path's fault is lifted.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polls until the other thread has begun to wait. Lifting the fault earlier would let apply()
    // find no delay, and the test would show nothing.
    while (table.delayedNow() == 0 && std::chrono::steady_clock::now() < guard)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(table.delayedNow(), 1);
    EXPECT_EQ(table.heldNow(), (std::map<std::string, int> { { "/held", 1 } }));
    table.set("/other", Fault {});
    // A zero timeout asks for the state at this moment without waiting.
    EXPECT_EQ(answered.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    table.set("/held", Fault {});
    // A guard against a hang, not a speed figure.
    ASSERT_EQ(answered.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    // get() returns after apply() has ended, so the counts below are read once the wait is over.
    EXPECT_FALSE(answered.get()); // on to its handler
    EXPECT_EQ(table.delayedNow(), 0);
    EXPECT_TRUE(table.heldNow().empty());
}
