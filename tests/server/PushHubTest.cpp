// The push service's bounds on its own, with no socket: whose registrations and streams make room for
// whose, and what a stream resumed from an event the service no longer keeps is told.
#include "store/PushHub.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using standin::PushHub;
using Refusal = PushHub::Refusal;

// What each stream was sent, and whether it was ended.
struct Streams
{
    struct One
    {
        std::string received;
        bool ended = false;
        std::unique_ptr<PushHub::Subscription> place;
    };
    // Opens a stream of `user`'s `device` from `address`; what the hub answered.
    Refusal open(PushHub& hub, std::int64_t user, const std::string& device, const std::string& address,
        std::optional<std::uint64_t> afterId = std::nullopt)
    {
        // The hub's sink shares the record: it may hear its stream's end after the test let go of it.
        auto one = std::make_shared<One>();
        Refusal refusal = Refusal::None;
        one->place = hub.subscribe(user, device, "token-" + device, afterId,
            [held = one](const std::string& bytes) {
                if (bytes.empty())
                    held->ended = true;
                else
                    held->received += bytes;
                return true;
            },
            refusal, address);
        if (one->place)
            byDevice[device] = std::move(one);
        return refusal;
    }
    bool ended(const std::string& device) const { return byDevice.at(device)->ended; }
    std::map<std::string, std::shared_ptr<One>> byDevice;
};

// A user's registrations go only for that user's own newer ones: past an address's bound or the bound
// of all a new device is refused, and nobody's registration is forgotten for it. Other accounts'
// registrations once pushed every registration of the demo's client out.
TEST(PushHub, NoUsersRegistrationGoesForAnothers)
{
    PushHub::Limits limits;
    limits.devicesPerUser = 3;
    limits.devicesPerAddress = 4;
    limits.devicesInAll = 6;
    PushHub hub(limits);
    EXPECT_EQ(hub.deviceRegistered(1, "u1-a", "t", "a"), Refusal::None);
    EXPECT_EQ(hub.deviceRegistered(1, "u1-b", "t", "a"), Refusal::None);
    for (const char* device : { "u2-a", "u2-b", "u2-c" })
        EXPECT_EQ(hub.deviceRegistered(2, device, "t", "b"), Refusal::None) << device;
    // Past its own bound a user's newest device takes the place of its oldest.
    EXPECT_EQ(hub.deviceRegistered(2, "u2-d", "t", "b"), Refusal::None);
    EXPECT_FALSE(hub.hasDevice(2, "u2-a"));
    EXPECT_TRUE(hub.hasDevice(2, "u2-d"));
    // The address's bound (4) and then the bound of all (6) refuse a new device.
    EXPECT_EQ(hub.deviceRegistered(3, "u3-a", "t", "b"), Refusal::None);
    EXPECT_EQ(hub.deviceRegistered(3, "u3-b", "t", "b"), Refusal::AddressBusy);
    EXPECT_EQ(hub.deviceRegistered(4, "u4-a", "t", "c"), Refusal::AllBusy);
    EXPECT_FALSE(hub.hasDevice(4, "u4-a"));
    // Registered again, a device keeps its place.
    EXPECT_EQ(hub.deviceRegistered(1, "u1-a", "t2", "a"), Refusal::None);
    for (const auto& [user, device] : std::vector<std::pair<std::int64_t, std::string>> {
             { 1, "u1-a" }, { 1, "u1-b" }, { 2, "u2-b" }, { 2, "u2-c" }, { 2, "u2-d" }, { 3, "u3-a" } })
        EXPECT_TRUE(hub.hasDevice(user, device)) << device;
}

// Past the bound of all, a new stream closes the oldest of the user holding the most, when that user
// holds more than the new one's would; else the oldest, of the user holding the most there, of the
// address holding the most, by the same rule; else it is refused. A few accounts (or addresses) that
// hold every stream once locked everyone else out with 503.
TEST(PushHub, AFewAccountsOrAddressesNeverLockOthersOutOfTheirStreams)
{
    PushHub::Limits limits;
    limits.streamsPerUser = 2;
    limits.streamsPerAddress = 3;
    limits.streamsInAll = 5;
    PushHub hub(limits);
    const struct
    {
        std::int64_t user;
        const char* device;
        const char* address;
    } devices[] = { { 1, "u1-a", "a" }, { 1, "u1-b", "a" }, { 1, "u1-c", "a" }, { 2, "u2", "b" }, { 3, "u3", "b" },
        { 4, "u4", "b" }, { 5, "u5", "b" }, { 6, "u6", "c" }, { 7, "u7", "c" }, { 8, "u8", "d" } };
    for (const auto& device : devices)
        ASSERT_EQ(hub.deviceRegistered(device.user, device.device, "t", device.address), Refusal::None);
    Streams streams;
    ASSERT_EQ(streams.open(hub, 1, "u1-a", "a"), Refusal::None);
    ASSERT_EQ(streams.open(hub, 1, "u1-b", "a"), Refusal::None);
    EXPECT_EQ(streams.open(hub, 1, "u1-c", "a"), Refusal::UserBusy);
    for (std::int64_t user : { 2, 3, 4 })
        ASSERT_EQ(streams.open(hub, user, "u" + std::to_string(user), "b"), Refusal::None) << user;
    EXPECT_EQ(streams.open(hub, 5, "u5", "b"), Refusal::AddressBusy);
    ASSERT_EQ(hub.openStreams(), 5u);

    // User 1 holds two, more than user 6 would: its oldest goes.
    EXPECT_EQ(streams.open(hub, 6, "u6", "c"), Refusal::None);
    EXPECT_TRUE(streams.ended("u1-a"));
    EXPECT_FALSE(streams.ended("u1-b"));
    // Every user holds one: address b holds three, more than c would (two): its first user's goes.
    EXPECT_EQ(streams.open(hub, 7, "u7", "c"), Refusal::None);
    EXPECT_TRUE(streams.ended("u2"));
    // a 1, b 2, c 2: d would hold one, b's oldest goes.
    EXPECT_EQ(streams.open(hub, 8, "u8", "d"), Refusal::None);
    EXPECT_TRUE(streams.ended("u3"));
    // a 1, b 1, c 2, d 1, every user one: a's second would hold two, as much as any: refused, nothing closed.
    EXPECT_EQ(streams.open(hub, 1, "u1-a", "a"), Refusal::AllBusy);
    for (const char* open : { "u1-b", "u4", "u6", "u7", "u8" })
        EXPECT_FALSE(streams.ended(open)) << open;
    EXPECT_EQ(hub.openStreams(), 5u);
}

// The ids of each event in a stream's bytes, and their codes.
std::vector<std::pair<std::uint64_t, std::string>> eventsOf(const std::string& received)
{
    std::vector<std::pair<std::uint64_t, std::string>> events;
    for (std::size_t at = received.find("id: "); at != std::string::npos; at = received.find("id: ", at + 1)) {
        const std::uint64_t id = std::stoull(received.substr(at + 4));
        const std::size_t code = received.find("\"Code\": \"", at) + 9;
        events.emplace_back(id, received.substr(code, received.find('"', code) - code));
    }
    return events;
}

// A stream resumed from an event the service cannot serve what came after (one of an earlier run, one
// before payloads it let go, one it never gave) begins with code 0, so that the app reloads what it
// shows; one it can serve is sent what it missed alone.
TEST(PushHub, AStreamResumedFromWhatItNoLongerKeepsIsToldToReload)
{
    PushHub::Limits limits;
    limits.keptPerDevice = 2;
    std::uint64_t fromEarlierRun = 0;
    {
        PushHub earlier(limits);
        earlier.deviceRegistered(1, "phone", "t", "a");
        earlier.toUser(1, PushHub::DiscussionChanged, 42);
        fromEarlierRun = earlier.kept(1, "phone").at(0).id;
    }
    PushHub hub(limits);
    hub.deviceRegistered(1, "phone", "t", "a");
    Streams streams;
    ASSERT_EQ(streams.open(hub, 1, "phone", "a", fromEarlierRun), Refusal::None);
    auto events = eventsOf(streams.byDevice.at("phone")->received);
    ASSERT_EQ(events.size(), 1u) << streams.byDevice.at("phone")->received;
    EXPECT_EQ(events[0].second, "0");

    // Four payloads, of which the device keeps the last two: resumed after the first, it has missed one.
    for (int i = 0; i < 4; ++i)
        hub.toUser(1, PushHub::DiscussionChanged, 42);
    events = eventsOf(streams.byDevice.at("phone")->received);
    ASSERT_EQ(events.size(), 5u);
    const std::uint64_t first = events[1].first, third = events[3].first, fourth = events[4].first;
    const struct
    {
        const char* what;
        std::uint64_t after;
        std::vector<std::string> codes;
    } cases[] = {
        { "after a payload it let go", first, { "0", "1", "1" } },
        { "after one it keeps", third, { "1" } },
        { "after the last", fourth, {} },
        { "after one it never gave", fourth + 1000000, { "0" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Streams resumed;
        ASSERT_EQ(resumed.open(hub, 1, "phone", "a", c.after), Refusal::None);
        std::vector<std::string> codes;
        for (const auto& [id, code] : eventsOf(resumed.byDevice.at("phone")->received))
            codes.push_back(code);
        EXPECT_EQ(codes, c.codes);
    }
}

} // namespace
