#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace standin {

// The push service the stand-in plays: what a registered device is sent when something another
// person or another device of the same person shows has changed. Each device keeps its payloads,
// with ids that only grow, for a bounded time and count, so that a device whose stream was away reads
// what it missed when it comes back; a device with a stream open gets each one as it is made.
//
// A device is named by its user and its own identifier (one user's device never receives another's
// payloads), and knows the session token it last used, which tells "this device" from "the user's
// other devices": every sign-in has a token of its own.
class PushHub
{
public:
    using Clock = std::chrono::steady_clock;

    // The codes the app reads (its push payload's "Code").
    enum Code : int {
        DiscussionsChanged = 0,
        DiscussionChanged = 1, // "Data": the discussion
        DiscussionDeleted = 3, // "Data": the discussion
        PictureChanged = 4,
        UserChanged = 7,
    };

    struct Limits
    {
        std::size_t keptPerDevice = 200;
        std::chrono::seconds keptFor { 15 * 60 };
        // Streams open at once: one user's, one address's and all users' together. Past the bound of
        // all, a new stream closes the oldest of the user (else the address) holding the most, when
        // that holds more than the new one's would: a few accounts or addresses never lock others out.
        std::size_t streamsPerUser = 8;
        std::size_t streamsPerAddress = 500;
        std::size_t streamsInAll = 2000;
        // Registered devices, as the registrations are bounded: one user's (past it their own oldest
        // goes), one address's and all (past them a new device is refused: nobody's goes for another's).
        std::size_t devicesPerUser = 10;
        std::size_t devicesPerAddress = 1000;
        std::size_t devicesInAll = 10000;
        // A stream hears a comment line this often when nothing else is sent, which keeps proxies and
        // the app's own watch from taking it for dead.
        std::chrono::milliseconds keepAliveEvery { 15000 };
    };

    struct Payload
    {
        std::uint64_t id = 0;
        int code = 0;
        std::optional<std::int64_t> data;
        Clock::time_point made;

        // {"Code": "1", "Data": "42"}: both texts, as the app reads them.
        std::string json() const;
        // The event-stream form: "id: N\ndata: {...}\n\n".
        std::string event() const;
    };

    // Where a stream's bytes go. It must not block and must not call back into the hub; it gives false
    // once its connection has gone. An empty text asks it to end the stream.
    using Sink = std::function<bool(const std::string& bytes)>;

    // A stream's place among the hub's, until it is destroyed. Its end takes no lock (it may come from
    // wherever its connection's last hold goes, a sink's call included): the hub drops the place the
    // next time it looks.
    class Subscription
    {
    public:
        ~Subscription() { m_gone->store(true); }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;

    private:
        friend class PushHub;
        explicit Subscription(std::shared_ptr<std::atomic<bool>> gone)
            : m_gone(std::move(gone))
        {
        }
        std::shared_ptr<std::atomic<bool>> m_gone;
    };

    enum class Refusal { None, UnknownDevice, UserBusy, AddressBusy, AllBusy };

    explicit PushHub(Limits limits);
    PushHub();
    ~PushHub();
    PushHub(const PushHub&) = delete;
    PushHub& operator=(const PushHub&) = delete;

    const Limits& limits() const;

    // A registration made (or made again) with `sessionToken` from `address` (a peer's key). Past the
    // user's bound the user's oldest device is forgotten, with what it kept; past the address's or all
    // the new device is refused (AddressBusy, AllBusy) and nothing is forgotten.
    Refusal deviceRegistered(std::int64_t userId, const std::string& deviceId, const std::string& sessionToken,
        const std::string& address = std::string());
    bool hasDevice(std::int64_t userId, const std::string& deviceId) const;

    // Every device of the user.
    void toUser(std::int64_t userId, int code, std::optional<std::int64_t> data = std::nullopt);
    // Every device of the user but the one signed in with `callerToken`.
    void toOtherDevices(std::int64_t userId, const std::string& callerToken, int code,
        std::optional<std::int64_t> data = std::nullopt);

    // What a device keeps after `afterId` (all it keeps without one), oldest first.
    std::vector<Payload> kept(std::int64_t userId, const std::string& deviceId,
        std::optional<std::uint64_t> afterId = std::nullopt) const;

    // Opens a stream for the device, from `address` (a peer's key): what it kept after `afterId` goes
    // to `sink` at once, then each payload as it is made, and a comment line now and then. An `afterId`
    // it cannot serve (of an earlier run, of payloads it no longer keeps, or never given) is answered
    // with a payload of code DiscussionsChanged first, so that the app reloads what it shows. The
    // stream's token becomes the device's. Nothing, and why, when the device is unknown or the bounds
    // are reached.
    std::unique_ptr<Subscription> subscribe(std::int64_t userId, const std::string& deviceId,
        const std::string& sessionToken, std::optional<std::uint64_t> afterId, Sink sink, Refusal& refusal,
        const std::string& address = std::string());

    std::size_t openStreams() const;

private:
    void send(std::int64_t userId, const std::string* skipToken, int code, std::optional<std::int64_t> data);
    void keepAlive();

    std::shared_ptr<struct PushHubState> m_state;
    std::thread m_keeper;
};

} // namespace standin
