#pragma once

#include <QJsonObject>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace standin {

// What to do to the answers of one path, so client tests can meet slow, failing, garbled and
// broken answers from a real server.
struct Fault
{
    int delayMs = 0; // wait this long before doing anything else, or until the path's delay is lifted
    int status = 0; // answer this HTTP status with the error body (0: no status fault)
    bool garble = false; // answer 200 with a body that is not JSON
    bool drop = false; // close the connection without answering

    bool isEmpty() const { return delayMs == 0 && status == 0 && !garble && !drop; }
    QJsonObject toJson() const;
};

// The faults in force, by exact request path (the query is not part of it), or for every path under a
// prefix by "/prefix/*" ("/*": every path; an exact path's own fault comes first, then the longest
// prefix's). Safe to use from every request thread.
class FaultTable
{
public:
    // An empty fault removes the path's entry.
    void set(const std::string& path, const Fault& fault);
    void clear();
    std::optional<Fault> find(const std::string& path) const;
    std::map<std::string, Fault> all() const;

    // "PATH:delay=MS,status=N,garble,drop" (any non-empty subset of the items, in any order).
    static std::optional<std::pair<std::string, Fault>> parseSpec(const std::string& spec, std::string& error);
    // {"path": "/api/…", "delay_ms": N, "status": N, "garble": true, "drop": true}; missing items
    // are off. A path with no item switched on is allowed: it lifts that path's fault.
    static std::optional<std::pair<std::string, Fault>> fromJson(const QJsonObject& object, std::string& error);

    // Plays the path's fault, if any, on a request. True when the answer is settled (a status,
    // a garbled body or a dropped connection); false when the request goes on to its handler
    // (no fault, or only a delay, which has then been waited out).
    bool apply(const httplib::Request& request, httplib::Response& response) const;

    // Ends every delay now and for good: the server is stopping. Safe in a signal handler.
    void release();

    // How many requests are waiting out a delay now.
    int delayedNow() const { return m_delayed.load(); }
    // The same by request path (only paths with a request held): what a test waits for before it looks at
    // the waiting state and lifts the delay, so that the request cannot get past a delay lifted before it came.
    std::map<std::string, int> heldNow() const;

private:
    std::atomic<bool> m_released { false };
    mutable std::atomic<int> m_delayed { 0 };
    mutable std::mutex m_mutex;
    std::map<std::string, Fault> m_faults;
    mutable std::map<std::string, int> m_held; // under m_mutex
};

} // namespace standin
