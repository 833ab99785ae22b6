#pragma once
// Starting the stand-in server for a benchmark: the binary to run and the wait for its
// "listening" line, which gives the address it chose.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <QUrl>

#include <QApplication>
#include <QTemporaryDir>

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Network/APIClient.h"
#include "platform/core/FileLocations.h"
#include "platform/core/PreferenceStore.h"
#include "platform/net/HttpTransport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

namespace benchserver {

// "--seed-size N", the size of the market to seed, taken out of the arguments before the benchmark
// library reads the rest; `fallback` when not given.
inline int takeSeedSize(int& argc, char** argv, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--seed-size") == 0) {
            const int size = std::max(1, std::atoi(argv[i + 1]));
            for (int j = i; j + 2 <= argc; ++j)
                argv[j] = argv[j + 2];
            argc -= 2;
            return size;
        }
    }
    return fallback;
}

// VELTMOOR_SERVER_BINARY when set, else the server built beside the benchmarks.
inline QString serverBinary()
{
    const QByteArray configured = qgetenv("VELTMOOR_SERVER_BINARY");
    if (!configured.isEmpty())
        return QString::fromLocal8Bit(configured);
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../server/veltmoor-server"));
}

// The key of the last started server's admin paths ("/__admin/…"), for the "X-Veltmoor-Admin-Key" header.
inline QByteArray& adminKey()
{
    static QByteArray key;
    return key;
}

// Starts the server on a free loopback port with `databasePath` and the extra arguments, and
// answers its root address once it listens; nothing when it did not come up within `timeoutMs`
// (seeding comes before listening, so seeded starts need a long one).
inline std::optional<QString> start(
    QProcess& process, const QString& databasePath, const QStringList& extraArguments, int timeoutMs)
{
    // A body the server refuses and closes on (a 413 before the whole of it went) is a failed request of
    // the benchmark's client, never the end of the program: a write to the closed socket would raise SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    process.setProgram(serverBinary());
    const QString adminKeyFile = databasePath + QStringLiteral(".admin-key");
    process.setArguments(QStringList { "--port", "0", "--host", "127.0.0.1", "--db", databasePath, "--fast-hash",
                             "--admin-key-file", adminKeyFile }
        + extraArguments);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForStarted(10000))
        return std::nullopt;
    const QString prefix = QStringLiteral("veltmoor-server listening on ");
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && process.state() == QProcess::Running) {
        while (process.canReadLine()) {
            const QString line = QString::fromUtf8(process.readLine()).trimmed();
            if (line.startsWith(prefix)) {
                // Written before the server listens.
                QFile key(adminKeyFile);
                adminKey() = key.open(QIODevice::ReadOnly) ? key.readAll().trimmed() : QByteArray();
                return line.mid(prefix.size());
            }
        }
        process.waitForReadyRead(20);
    }
    return std::nullopt;
}

// The server on a fresh seeded market of `size` listings in `folder` (seeding takes a while, so
// the wait is long); nothing when it did not come up.
inline std::optional<QString> startSeeded(QProcess& process, const QDir& folder, int size = 20000)
{
    return start(process, folder.filePath(QStringLiteral("market.sqlite")),
        { "--seed", "--seed-size", QString::number(size) }, 600000);
}

// The stand-in a benchmark program runs against: its root address, its database and the size of its market.
struct SeededServer
{
    QString rootURL;
    QString databasePath;
    int marketSize = 0;
};

// The main of a benchmark program against a freshly seeded stand-in: "--seed-size N" taken from the
// arguments (`defaultMarketSize` when not given), the app's preferences and caches in a temporary folder,
// the debug log off (its request lines would be part of what is measured), the server started and the app
// pointed at it. `ready` runs once it listens, before the benchmarks, to keep its address and to send a
// first request (connections opened and caches filled: the first request is not what is measured); when
// it did not come up, the benchmarks run without it and should say so. The server stops at the end.
inline int runWithSeededServer(
    int argc, char** argv, int defaultMarketSize, const std::function<void(const SeededServer&)>& ready)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int marketSize = takeSeedSize(argc, argv, defaultMarketSize);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    platform::PreferenceStore::resetStandard();
    DebugManager::setEnabled(false);

    QProcess server;
    const QString databasePath = dir.filePath(QStringLiteral("bench.sqlite"));
    const auto root = start(server, databasePath, { "--seed", "--seed-size", QString::number(marketSize) }, 1800000);
    if (!root) {
        std::fprintf(stderr, "could not start the stand-in server at %s\n", qPrintable(serverBinary()));
    } else {
        APIClient::setRootURL(*root);
        ready(SeededServer { *root, databasePath, marketSize });
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    server.terminate();
    if (!server.waitForFinished(1000))
        server.kill();
    return 0;
}

// One request through the app's transport, with the headers the app sends; its answer, or nothing
// when no 200 answer came.
inline std::optional<platform::HttpResponse> exchange(const QString& rootURL, platform::HttpMethod method,
    const QString& pathAndQuery, const QByteArray& body, platform::HttpRequest::ResponseMode mode)
{
    platform::HttpRequest request;
    request.method = method;
    request.url = QUrl(rootURL + pathAndQuery);
    request.headers = { { "Accept", "application/json" }, { "Content-Type", "application/json" } };
    if (method == platform::HttpMethod::Post)
        request.body = body;
    request.responseMode = mode;
    QEventLoop loop;
    std::optional<platform::HttpResponse> answer;
    platform::HttpTransport::shared().send(std::move(request), [&](const platform::HttpResponse& response) {
        if (response.succeeded() && response.statusCode == 200)
            answer = response;
        loop.quit();
    });
    loop.exec();
    return answer;
}

// The decoded answer of one request, or nothing when no 200 answer came.
inline std::optional<QJsonValue> send(
    const QString& rootURL, platform::HttpMethod method, const QString& pathAndQuery, const QByteArray& body = {})
{
    const std::optional<platform::HttpResponse> response
        = exchange(rootURL, method, pathAndQuery, body, platform::HttpRequest::ResponseMode::Json);
    return response ? std::optional<QJsonValue>(response->json) : std::nullopt;
}

// The answer's bytes of one request, undecoded; empty when no 200 answer came.
inline QByteArray answerBytes(
    const QString& rootURL, platform::HttpMethod method, const QString& pathAndQuery, const QByteArray& body = {})
{
    const std::optional<platform::HttpResponse> response
        = exchange(rootURL, method, pathAndQuery, body, platform::HttpRequest::ResponseMode::Data);
    return response ? response->body : QByteArray();
}

// A sort order as the app sends it: the field, then newest id first.
inline QJsonObject columns(const char* field, const char* direction)
{
    return QJsonObject { { "0", QJsonObject { { "field", field }, { "dir", direction } } },
        { "1", QJsonObject { { "field", "id" }, { "dir", "desc" } } } };
}

// What the app sends for a new search: every neighborhood, the default limits, newest first.
inline QJsonObject defaultSearch()
{
    QStringList everyNeighborhood;
    for (int id = 100; id < 124; ++id)
        everyNeighborhood.append(QString::number(id));
    return QJsonObject { { "nh", everyNeighborhood.join(',') }, { "price_min", 0 }, { "price_max", 500000000 },
        { "property_type_code", "540,550,530,560,580" }, { "sale_or_rental", "S" },
        { "brokerage_scope", "private,public,other" }, { "beds_min", 0.0 }, { "beds_max", 4.0 }, { "baths_min", 0.0 },
        { "baths_max", 4.0 }, { "listing_price_per_sqft_min", 0 }, { "listing_price_per_sqft_max", 1000000 },
        { "total_monthlies_min", 0 }, { "total_monthlies_max", 1000000 }, { "max_financing_pct_nil", "true" },
        { "year_built_nil", "true" }, { "floor_number_nil", "true" }, { "status_code", "100,200" },
        { "columns", columns("list_date", "desc") } };
}

// Every criterion of the search set at once.
inline QJsonObject everyCriterionSearch()
{
    QJsonObject search = defaultSearch();
    const QJsonObject more { { "nh", "100,101,102,103,104,105,106,107,108,109,110,111" },
        { "custom_boundaries",
            QJsonObject { { "0",
                QJsonObject { { "id", 0 }, { "name", "Park & Slope" }, { "color", "#37d2be" },
                    { "type", "custom_boundary" }, { "display_name", "Drawn area 1" },
                    { "coordinates",
                        QJsonArray { QJsonObject { { "lat", 40.68 }, { "lng", -74.04 } },
                            QJsonObject { { "lat", 40.68 }, { "lng", -73.97 } },
                            QJsonObject { { "lat", 40.76 }, { "lng", -73.97 } },
                            QJsonObject { { "lat", 40.76 }, { "lng", -74.04 } } } } } } } },
        { "building_id", "3,5,8" }, { "price_min", 100000 }, { "price_max", 5000000 }, { "sqft_min", 300 },
        { "sqft_max", 5000 }, { "num_rooms_min", 2.0 }, { "num_rooms_max", 9.0 },
        { "property_type_code", "540,550,530" }, { "sponsored", "false" }, { "beds_min", "1" }, { "beds_max", 4 },
        { "baths_min", "1" }, { "baths_max", "3" }, { "must_have_elevator", "true" }, { "must_allow_pets", "true" },
        { "listing_price_per_br_min", 50000 }, { "listing_price_per_br_max", 3000000 },
        { "listing_price_per_sqft_min", 100 }, { "listing_price_per_sqft_max", 3000 }, { "list_date_min", 0 },
        { "list_date_max", 3650 }, { "total_monthlies_min", 0 }, { "total_monthlies_max", 20000 },
        { "max_financing_pct_min", 10 }, { "year_built_min", 1900 }, { "floor_number_max", 60 },
        { "listing_updates", "listed,price_drop" }, { "listing_updates_min_date", "2015-01-01T00:00:00.000-0500" },
        { "listing_updates_max_date", "2030-12-31T23:59:59.000-0500" }, { "text_search", "home" },
        { "all_words_search", "false" }, { "columns", columns("listing_price", "asc") } };
    for (auto it = more.begin(); it != more.end(); ++it)
        search.insert(it.key(), it.value());
    return search;
}

// The body of the first results page of 20 for `search`, as the results list asks for it.
inline QByteArray pageBody(const QJsonObject& search)
{
    QJsonObject body = search;
    body.insert("k", 0.08);
    body.insert("deduction", 1);
    body.insert("tax_rate", 0.4);
    body.insert("page", 1);
    body.insert("per_page", 20);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// The same criteria as the map sends them: each key and value percent-encoded once.
inline QString queryOf(const QJsonObject& search)
{
    QStringList pairs;
    auto add = [&](const QString& key, const QString& value) {
        pairs.append(QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value)));
    };
    for (auto it = search.begin(); it != search.end(); ++it) {
        if (it.key() == QLatin1String("custom_boundaries")) {
            const QJsonObject boundary = it.value().toObject().value("0").toObject();
            for (const char* key : { "id", "name", "color", "type", "display_name" })
                add(QStringLiteral("custom_boundaries[0][%1]").arg(key), boundary.value(key).toVariant().toString());
            const QJsonArray vertices = boundary.value("coordinates").toArray();
            for (qsizetype j = 0; j < vertices.size(); ++j) {
                for (const char* axis : { "lat", "lng" })
                    add(QStringLiteral("custom_boundaries[0][coordinates][%1][%2]").arg(j).arg(axis),
                        QString::number(vertices[j].toObject().value(axis).toDouble(), 'g', 17));
            }
        } else if (it.key() == QLatin1String("columns")) {
            const QJsonObject all = it.value().toObject();
            for (auto c = all.begin(); c != all.end(); ++c) {
                add(QStringLiteral("columns[%1][field]").arg(c.key()), c.value().toObject().value("field").toString());
                add(QStringLiteral("columns[%1][dir]").arg(c.key()), c.value().toObject().value("dir").toString());
            }
        } else {
            add(it.key(), it.value().toVariant().toString());
        }
    }
    return pairs.join('&') + QStringLiteral("&page=1&per_page=20");
}

} // namespace benchserver
