#include "store/PushHub.h"

#include <algorithm>

namespace standin {

struct PushHubState
{
    struct Device
    {
        std::string token;
        std::uint64_t order = 0; // when it was last registered, for the oldest to go first
        std::string address; // that registered it last
        std::deque<PushHub::Payload> payloads;
        // The first id of which the device keeps everything meant for it: a stream resumed from before
        // it has missed payloads it can no longer be sent.
        std::uint64_t keptFrom = 0;
    };
    struct Stream
    {
        std::int64_t userId = 0;
        std::string deviceId;
        std::string address;
        PushHub::Sink sink;
        std::shared_ptr<std::atomic<bool>> gone;
    };
    using DeviceKey = std::pair<std::int64_t, std::string>;

    explicit PushHubState(PushHub::Limits limits)
        : limits(limits)
        // Ids go on growing past a restart of the stand-in: an app that resumes from an id of an earlier
        // run is sent what this run has kept, all of it later than that id.
        , nextId(std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count())
              * 1000)
    {
    }

    void trim(Device& device, PushHub::Clock::time_point now)
    {
        while (!device.payloads.empty()
            && (device.payloads.size() > limits.keptPerDevice || now - device.payloads.front().made > limits.keptFor)) {
            device.keptFrom = std::max(device.keptFrom, device.payloads.front().id + 1);
            device.payloads.pop_front();
        }
    }

    // Under the lock: the streams whose connections have gone give up their places.
    void dropGoneStreams()
    {
        std::erase_if(streams, [](const auto& entry) { return entry.second.gone->load(); });
    }

    // Under the lock: ends a stream (its client is told by the end of its answer).
    void close(std::map<std::uint64_t, Stream>::iterator stream)
    {
        stream->second.sink(std::string());
        streams.erase(stream);
    }

    // Under the lock: the streams `of` each user, or each address, among those `in` a scope.
    template<typename Key, typename Of, typename In>
    static std::map<Key, std::size_t> held(const std::map<std::uint64_t, Stream>& streams, Of of, In in)
    {
        std::map<Key, std::size_t> counts;
        for (const auto& [key, stream] : streams)
            if (in(stream))
                ++counts[of(stream)];
        return counts;
    }
    template<typename Key>
    static const std::pair<const Key, std::size_t>* largest(const std::map<Key, std::size_t>& counts)
    {
        const auto found = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        return found == counts.end() ? nullptr : &*found;
    }

    // Under the lock: the stream to close for a new one when all are taken, end() when none is. The
    // oldest of the user holding the most, when that user holds more than the new one's would
    // (`userWould`); else, when the address holding the most holds more than the new one's would
    // (`addressWould`), the oldest of the user holding the most from it.
    std::map<std::uint64_t, Stream>::iterator streamToClose(std::size_t userWould, std::size_t addressWould)
    {
        const auto anywhere = [](const Stream&) { return true; };
        const auto byUser = [](const Stream& stream) { return stream.userId; };
        std::optional<std::int64_t> user;
        std::optional<std::string> from;
        // The counts are kept while their largest entry is read.
        const auto byUsers = held<std::int64_t>(streams, byUser, anywhere);
        const auto byAddresses = held<std::string>(streams, [](const Stream& stream) { return stream.address; }, anywhere);
        if (const auto* most = largest(byUsers); most && most->second > userWould) {
            user = most->first;
        } else if (const auto* busiest = largest(byAddresses); busiest && busiest->second > addressWould) {
            from = busiest->first;
            const auto fromThere = held<std::int64_t>(streams, byUser, [&](const Stream& stream) { return stream.address == *from; });
            if (const auto* theirs = largest(fromThere))
                user = theirs->first;
        }
        if (!user)
            return streams.end();
        // The streams' keys grow as they open: the first found is the oldest.
        return std::find_if(streams.begin(), streams.end(),
            [&](const auto& entry) { return entry.second.userId == *user && (!from || entry.second.address == *from); });
    }

    void forget(std::map<DeviceKey, Device>::iterator found)
    {
        std::erase_if(streams, [&found](const auto& entry) {
            const bool its = entry.second.userId == found->first.first && entry.second.deviceId == found->first.second;
            if (its)
                entry.second.sink(std::string());
            return its;
        });
        devices.erase(found);
    }

    const PushHub::Limits limits;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool ending = false;
    std::map<DeviceKey, Device> devices;
    std::map<std::uint64_t, Stream> streams;
    std::uint64_t nextId;
    std::uint64_t nextKey = 1;
    std::uint64_t nextOrder = 1;
};

std::string PushHub::Payload::json() const
{
    std::string text = "{\"Code\": \"" + std::to_string(code) + "\"";
    if (data)
        text += ", \"Data\": \"" + std::to_string(*data) + "\"";
    return text + "}";
}

std::string PushHub::Payload::event() const
{
    return "id: " + std::to_string(id) + "\ndata: " + json() + "\n\n";
}

PushHub::PushHub()
    : PushHub(Limits())
{
}

PushHub::PushHub(Limits limits)
    : m_state(std::make_shared<PushHubState>(limits))
    , m_keeper([this] { keepAlive(); })
{
}

PushHub::~PushHub()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->ending = true;
        for (auto& [key, stream] : m_state->streams)
            stream.sink(std::string());
        m_state->streams.clear();
    }
    m_state->wake.notify_all();
    m_keeper.join();
}

const PushHub::Limits& PushHub::limits() const
{
    return m_state->limits;
}

PushHub::Refusal PushHub::deviceRegistered(
    std::int64_t userId, const std::string& deviceId, const std::string& sessionToken, const std::string& address)
{
    PushHubState& state = *m_state;
    std::lock_guard lock(state.mutex);
    auto& devices = state.devices;
    const PushHubState::DeviceKey key { userId, deviceId };
    if (auto found = devices.find(key); found != devices.end()) {
        found->second.token = sessionToken;
        found->second.order = state.nextOrder++;
        found->second.address = address;
        return Refusal::None;
    }
    // The user's own oldest device makes room for their new one, whatever else is full; no other
    // user's device ever goes for it.
    std::size_t own = 0, fromAddress = 0;
    auto oldestOwn = devices.end();
    for (auto it = devices.begin(); it != devices.end(); ++it) {
        fromAddress += it->second.address == address ? 1 : 0;
        if (it->first.first == userId) {
            ++own;
            if (oldestOwn == devices.end() || it->second.order < oldestOwn->second.order)
                oldestOwn = it;
        }
    }
    const bool replacesOwn = own >= state.limits.devicesPerUser && oldestOwn != devices.end();
    if (!replacesOwn) {
        if (fromAddress >= state.limits.devicesPerAddress)
            return Refusal::AddressBusy;
        if (devices.size() >= state.limits.devicesInAll)
            return Refusal::AllBusy;
    } else if (oldestOwn->second.address != address && fromAddress >= state.limits.devicesPerAddress) {
        return Refusal::AddressBusy;
    }
    if (replacesOwn)
        state.forget(oldestOwn);
    devices[key] = PushHubState::Device { sessionToken, state.nextOrder++, address, {}, state.nextId };
    return Refusal::None;
}

bool PushHub::hasDevice(std::int64_t userId, const std::string& deviceId) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->devices.contains({ userId, deviceId });
}

void PushHub::toUser(std::int64_t userId, int code, std::optional<std::int64_t> data)
{
    send(userId, nullptr, code, data);
}

void PushHub::toOtherDevices(
    std::int64_t userId, const std::string& callerToken, int code, std::optional<std::int64_t> data)
{
    send(userId, &callerToken, code, data);
}

void PushHub::send(std::int64_t userId, const std::string* skipToken, int code, std::optional<std::int64_t> data)
{
    if (userId <= 0)
        return;
    PushHubState& state = *m_state;
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(state.mutex);
    state.dropGoneStreams();
    for (auto it = state.devices.lower_bound({ userId, std::string() });
         it != state.devices.end() && it->first.first == userId; ++it) {
        PushHubState::Device& device = it->second;
        if (skipToken && device.token == *skipToken)
            continue;
        const Payload payload { state.nextId++, code, data, now };
        device.payloads.push_back(payload);
        state.trim(device, now);
        const std::string event = payload.event();
        std::erase_if(state.streams, [&](const auto& entry) {
            const PushHubState::Stream& stream = entry.second;
            return stream.userId == userId && stream.deviceId == it->first.second && !stream.sink(event);
        });
    }
}

std::vector<PushHub::Payload> PushHub::kept(
    std::int64_t userId, const std::string& deviceId, std::optional<std::uint64_t> afterId) const
{
    std::lock_guard lock(m_state->mutex);
    std::vector<Payload> found;
    const auto device = m_state->devices.find({ userId, deviceId });
    if (device == m_state->devices.end())
        return found;
    const Clock::time_point now = Clock::now();
    for (const Payload& payload : device->second.payloads)
        if ((!afterId || payload.id > *afterId) && now - payload.made <= m_state->limits.keptFor)
            found.push_back(payload);
    return found;
}

std::unique_ptr<PushHub::Subscription> PushHub::subscribe(std::int64_t userId, const std::string& deviceId,
    const std::string& sessionToken, std::optional<std::uint64_t> afterId, Sink sink, Refusal& refusal,
    const std::string& address)
{
    PushHubState& state = *m_state;
    std::lock_guard lock(state.mutex);
    state.dropGoneStreams();
    const auto device = state.devices.find({ userId, deviceId });
    if (device == state.devices.end()) {
        refusal = Refusal::UnknownDevice;
        return nullptr;
    }
    // A device opens one stream: a new one takes the place of one its app left behind (a connection
    // the network dropped without a word), and it counts against the bounds only once.
    std::erase_if(state.streams, [&](const auto& entry) {
        const bool replaced = entry.second.userId == userId && entry.second.deviceId == deviceId;
        if (replaced)
            entry.second.sink(std::string());
        return replaced;
    });
    std::size_t own = 0, fromAddress = 0;
    for (const auto& [key, stream] : state.streams) {
        own += stream.userId == userId ? 1 : 0;
        fromAddress += stream.address == address ? 1 : 0;
    }
    if (own >= state.limits.streamsPerUser) {
        refusal = Refusal::UserBusy;
        return nullptr;
    }
    if (fromAddress >= state.limits.streamsPerAddress) {
        refusal = Refusal::AddressBusy;
        return nullptr;
    }
    if (state.streams.size() >= state.limits.streamsInAll) {
        // The user holding the most gives up its oldest, when it holds more than this one's user would;
        // else the address holding the most, by the same rule; else it waits for a place.
        const auto making = state.streamToClose(own + 1, fromAddress + 1);
        if (making == state.streams.end()) {
            refusal = Refusal::AllBusy;
            return nullptr;
        }
        state.close(making);
    }
    refusal = Refusal::None;
    device->second.token = sessionToken;
    state.trim(device->second, Clock::now());
    // What was missed goes first, in one piece, before anything newer can. When what was missed is
    // not all kept (the stand-in has restarted since, or let some go), the app is told to reload.
    std::string missed;
    if (afterId && (*afterId + 1 < device->second.keptFrom || *afterId >= state.nextId))
        missed += Payload { state.nextId++, DiscussionsChanged, std::nullopt, Clock::now() }.event();
    for (const Payload& payload : device->second.payloads)
        if (afterId && payload.id > *afterId)
            missed += payload.event();
    // A stream says at once that it is open, so its client knows the answer came without waiting
    // for the first payload.
    if (!sink(": open\n\n" + missed))
        return nullptr;
    auto gone = std::make_shared<std::atomic<bool>>(false);
    state.streams.emplace(state.nextKey++, PushHubState::Stream { userId, deviceId, address, std::move(sink), gone });
    return std::unique_ptr<Subscription>(new Subscription(std::move(gone)));
}

std::size_t PushHub::openStreams() const
{
    std::lock_guard lock(m_state->mutex);
    m_state->dropGoneStreams();
    return m_state->streams.size();
}

void PushHub::keepAlive()
{
    PushHubState& state = *m_state;
    std::unique_lock lock(state.mutex);
    while (!state.ending) {
        state.wake.wait_for(lock, state.limits.keepAliveEvery);
        if (state.ending)
            break;
        const Clock::time_point now = Clock::now();
        for (auto& [key, device] : state.devices)
            state.trim(device, now);
        state.dropGoneStreams();
        std::erase_if(state.streams, [](const auto& entry) { return !entry.second.sink(":\n\n"); });
    }
}

} // namespace standin
