#pragma once
// What the stand-in's load benchmarks share: their JSON texts, one signed-in user a client, the run's
// length and the percentiles they report. Header only; each benchmark links the HTTP library itself.
#include "BenchServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <httplib.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace loadclients {

inline std::string text(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

inline QJsonValue jsonOf(const std::string& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(body));
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// How long a run lasts: VELTMOOR_LOAD_SECONDS, else `fallback` seconds.
inline double loadSeconds(double fallback = 30.0)
{
    return qEnvironmentVariableIsSet("VELTMOOR_LOAD_SECONDS") ? qEnvironmentVariable("VELTMOOR_LOAD_SECONDS").toDouble()
                                                               : fallback;
}

// One new user a client, made through the fixture's path, and their tokens; none when one could not be made.
// `prefix` and `round` keep the addresses of every round of a benchmark apart.
inline std::optional<std::vector<std::string>> createUsers(
    const std::string& host, int port, const QString& prefix, int count, qint64 round)
{
    httplib::Client admin(host, port);
    admin.set_default_headers({ { "X-Veltmoor-Admin-Key", benchserver::adminKey().toStdString() } });
    std::vector<std::string> tokens;
    for (int i = 0; i < count; ++i) {
        const auto created = admin.Post("/__admin/users",
            text(QJsonObject { { "email", QStringLiteral("%1%2-%3@example.com").arg(prefix).arg(i).arg(round) },
                { "password", "password-for-load" }, { "first_name", prefix }, { "last_name", QString::number(i) } }),
            "application/json");
        if (!created || created->status / 100 != 2)
            return std::nullopt;
        tokens.push_back(jsonOf(created->body).toObject().value("authentication_token").toString().toStdString());
    }
    return tokens;
}

// Raises the process's descriptor limit as far as the system lets it: each client's connection takes one.
inline void raiseDescriptorLimit()
{
    rlimit descriptors {};
    if (getrlimit(RLIMIT_NOFILE, &descriptors) == 0) {
        descriptors.rlim_cur = descriptors.rlim_max;
        setrlimit(RLIMIT_NOFILE, &descriptors);
    }
}

// The listings everyone may see (active and in contract), as a guest asks for their ids.
inline std::vector<std::int64_t> visibleListingIds(const std::string& host, int port)
{
    httplib::Client guest(host, port);
    guest.set_read_timeout(120, 0);
    std::vector<std::int64_t> ids;
    if (const auto answer = guest.Get("/search/fetchids?status_code=100,200")) {
        for (const QJsonValue& id : jsonOf(answer->body).toArray())
            ids.push_back(id.toInteger());
    }
    return ids;
}

// Starts the seeded stand-in of `size` listings in `folder` and gives the host and port it listens on;
// false when it did not start.
inline bool startSeededServer(QProcess& server, const QDir& folder, int size, std::string& host, int& port)
{
    const auto root = benchserver::startSeeded(server, folder, size);
    if (!root) {
        std::fprintf(stderr, "could not start the stand-in server at %s\n", qPrintable(benchserver::serverBinary()));
        return false;
    }
    const QUrl url(*root);
    host = url.host().toStdString();
    port = url.port();
    return true;
}

inline void stopServer(QProcess& server)
{
    server.terminate();
    if (!server.waitForFinished(2000))
        server.kill();
}

inline double percentile(std::vector<double> times, double p)
{
    if (times.empty())
        return 0;
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, size_t(p * double(times.size())))];
}

} // namespace loadclients
