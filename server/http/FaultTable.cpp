/*
 * Keeps faults by request path and plays them on requests. The two parsers turn a "--fault" text
 * or a JSON object into a path and a Fault without storing anything; the pair takes effect when it
 * is given to set(). From then on apply() looks the path up, waits out the delay, and either
 * settles the answer or lets the request go on. One mutex guards both the fault map and the map of
 * held requests; it is locked briefly and never across a sleep, so faults can be changed while
 * requests wait. The release flag and the delayed count are atomics outside it.
 */
#include "http/FaultTable.h"

#include "http/HttpServer.h"
#include "http/JsonReply.h"

#include <httplib.h>

#include <QJsonValue>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <thread>

namespace standin {

namespace {

// Ten minutes (600000 ms), the bound both parsers put on a delay; set() does not check it again.
constexpr int kMaxDelayMs = 10 * 60 * 1000;

// The whole text must be the number: "12x" stops at the x and is refused, as are an empty text, a
// leading space or "+", and a value too large for an int.
std::optional<int> parseNumber(std::string_view text, int min, int max)
{
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

bool validPath(const std::string& path)
{
    return !path.empty() && path.front() == '/' && path.find('?') == std::string::npos;
}

// A whole JSON number within the range; 4 and 4.0 alike.
std::optional<int> jsonInteger(const QJsonValue& value, int min, int max)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // A fraction is lost in the cast and shows as a difference: 4.5 becomes 4 and is refused.
    if (d != static_cast<double>(static_cast<long long>(d)) || d < min || d > max)
        return std::nullopt;
    return static_cast<int>(d);
}

} // namespace

QJsonObject Fault::toJson() const
{
    return QJsonObject { { "delay_ms", delayMs }, { "status", status }, { "garble", garble }, { "drop", drop } };
}

void FaultTable::set(const std::string& path, const Fault& fault)
{
    std::lock_guard lock(m_mutex);
    if (fault.isEmpty())
        m_faults.erase(path);
    else
        m_faults[path] = fault;
}

// Takes no lock: a signal may interrupt the very thread that holds the mutex, and locking here
// would then hang. The flag is not set back, so a delay that begins later ends at once too.
void FaultTable::release()
{
    m_released = true;
}

// Requests waiting out a delay find their path without a fault at their next look and stop
// waiting.
void FaultTable::clear()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

// Returns a copy, which stays good after the lock is gone and the table has changed. The mutex is
// not recursive, so a caller must not hold it.
std::optional<Fault> FaultTable::find(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    auto found = m_faults.find(path);
    if (found != m_faults.end())
        return found->second;
    // "/prefix/*" holds every path under the prefix (the longest such prefix wins; "/*" every path).
    std::optional<Fault> under;
    std::size_t longest = 0;
    for (const auto& [key, fault] : m_faults) {
        if (key.size() < 2 || !key.ends_with("/*"))
            continue;
        const std::string_view prefix = std::string_view(key).substr(0, key.size() - 1);
        if (path.starts_with(prefix) && prefix.size() >= longest) {
            longest = prefix.size();
            under = fault;
        }
    }
    return under;
}

std::map<std::string, Fault> FaultTable::all() const
{
    std::lock_guard lock(m_mutex);
    return m_faults;
}

std::map<std::string, int> FaultTable::heldNow() const
{
    std::lock_guard lock(m_mutex);
    return m_held;
}

// "/api/x:delay=500,drop" gives the path "/api/x" with delayMs 500 and drop on. The first colon
// ends the path, so a path given this way cannot hold one itself. An item given twice keeps its
// last value.
std::optional<std::pair<std::string, Fault>> FaultTable::parseSpec(const std::string& spec, std::string& error)
{
    const auto colon = spec.find(':');
    if (colon == std::string::npos) {
        error = "--fault takes PATH:ITEMS, not '" + spec + "'";
        return std::nullopt;
    }
    const std::string path = spec.substr(0, colon);
    if (!validPath(path)) {
        error = "--fault path must begin with '/' and hold no query: '" + path + "'";
        return std::nullopt;
    }
    Fault fault;
    std::string_view items = std::string_view(spec).substr(colon + 1);
    while (!items.empty()) {
        const auto comma = items.find(',');
        const std::string_view item = items.substr(0, comma);
        // Without a comma this was the last item, and the rest is emptied to end the loop. An
        // empty item between two commas is refused below as unknown.
        items = comma == std::string_view::npos ? std::string_view() : items.substr(comma + 1);
        if (item == "garble") {
            fault.garble = true;
        } else if (item == "drop") {
            fault.drop = true;
        } else if (item.starts_with("delay=")) {
            auto ms = parseNumber(item.substr(6), 0, kMaxDelayMs);
            if (!ms) {
                error = "--fault delay takes milliseconds from 0 to " + std::to_string(kMaxDelayMs);
                return std::nullopt;
            }
            fault.delayMs = *ms;
        } else if (item.starts_with("status=")) {
            auto status = parseNumber(item.substr(7), 100, 599);
            if (!status) {
                error = "--fault status takes an HTTP status from 100 to 599";
                return std::nullopt;
            }
            fault.status = *status;
        } else {
            error = "--fault item '" + std::string(item) + "' is not delay=MS, status=N, garble or drop";
            return std::nullopt;
        }
    }
    // "delay=0" parses but switches nothing on, so it ends here; fromJson() lets an empty fault
    // through, since there it lifts one.
    if (fault.isEmpty()) {
        error = "--fault '" + spec + "' sets no fault";
        return std::nullopt;
    }
    return std::make_pair(path, fault);
}

std::optional<std::pair<std::string, Fault>> FaultTable::fromJson(const QJsonObject& object, std::string& error)
{
    const QJsonValue path = object.value("path");
    if (!path.isString() || !validPath(path.toString().toStdString())) {
        error = "\"path\" must be a text beginning with \"/\" and holding no query";
        return std::nullopt;
    }
    Fault fault;
    if (object.contains("delay_ms")) {
        auto ms = jsonInteger(object.value("delay_ms"), 0, kMaxDelayMs);
        if (!ms) {
            error = "\"delay_ms\" must be a whole number of milliseconds from 0 to " + std::to_string(kMaxDelayMs);
            return std::nullopt;
        }
        fault.delayMs = *ms;
    }
    if (object.contains("status")) {
        const QJsonValue status = object.value("status");
        // null stands for no status and is held as 0, which the range for numbers would refuse.
        auto code = status.isNull() ? std::optional<int>(0) : jsonInteger(status, 100, 599);
        if (!code) {
            error = "\"status\" must be an HTTP status from 100 to 599";
            return std::nullopt;
        }
        fault.status = *code;
    }
    // Types are checked first because toBool() gives false for anything that is not a bool: a text
    // "true" would otherwise switch the fault off without a word.
    for (const char* key : { "garble", "drop" }) {
        const QJsonValue flag = object.value(key);
        if (!flag.isUndefined() && !flag.isNull() && !flag.isBool()) {
            error = std::string("\"") + key + "\" must be true or false";
            return std::nullopt;
        }
    }
    fault.garble = object.value("garble").toBool();
    fault.drop = object.value("drop").toBool();
    return std::make_pair(path.toString().toStdString(), fault);
}

// Works on the copy found at the start. Lifting the fault during the wait ends the delay, but a
// drop, garble or status in that copy is still played afterwards. When several are set, drop comes
// before garble and garble before status.
bool FaultTable::apply(const httplib::Request& request, httplib::Response& response) const
{
    const auto fault = find(request.path);
    if (!fault)
        return false;
    if (fault->delayMs > 0) {
        // In short slices, so a stopping server is not held up by a long delay, and an answer held back
        // goes as soon as its path's delay is lifted: a test that needs an answer to wait until it has
        // looked sets a long delay and lifts it, rather than guessing how long its looking takes.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(fault->delayMs);
        {
            // Locked in a block of its own, since find() in the loop below takes the same mutex.
            std::lock_guard lock(m_mutex);
            ++m_held[request.path];
        }
        ++m_delayed;
        while (!m_released) {
            // Only a missing fault or a delay of 0 ends the wait early; a delay changed to another
            // length leaves `until` as it was.
            const auto now = find(request.path);
            if (!now || now->delayMs == 0)
                break;
            const auto left = until - std::chrono::steady_clock::now();
            if (left <= std::chrono::steady_clock::duration::zero())
                break;
            // A delay of 50 ms sleeps about 20, 20 and then the 10 left. The type is named because
            // the two durations differ and std::min could not deduce one.
            std::this_thread::sleep_for(
                std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(20)));
        }
        --m_delayed;
        std::lock_guard lock(m_mutex);
        // The last request to leave a path erases its entry, which keeps heldNow() to paths with a
        // request waiting.
        if (auto held = m_held.find(request.path); held != m_held.end() && --held->second <= 0)
            m_held.erase(held);
    }
    if (fault->drop) {
        // The HTTP layer closes the connection and sends nothing; the status keeps the answer from
        // being taken for a success by any other reader of it.
        sendError(response, 500, "The connection was to be dropped");
        response.set_header(kDropConnectionHeader, "1");
        return true;
    }
    if (fault->garble) {
        response.status = 200;
        response.set_content("{\"success\": true, \"garbled\": <<not json>>", "application/json; charset=utf-8");
        return true;
    }
    if (fault->status != 0) {
        // These statuses carry no content in HTTP, so they go without the error body.
        if (fault->status == 204 || fault->status == 205 || fault->status == 304) {
            response.status = fault->status;
            return true;
        }
        sendError(response, fault->status, "Fault set for this path: " + reasonPhrase(fault->status));
        return true;
    }
    return false;
}

} // namespace standin
