// The round trip of one results page: a 20-listing "/search/fetch" page from the stand-in server on
// loopback, read into listing records by the client. The aggregates report the median.
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Search/SearchResults.h"
#include "platform/core/FileLocations.h"
#include "platform/core/PreferenceStore.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchServer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

QString g_rootURL;

bool startServer(QProcess& process, const QString& databasePath)
{
    const auto root = benchserver::start(process, databasePath, {}, 10000);
    if (root)
        g_rootURL = *root;
    return root.has_value();
}

// Listings shaped like the service's, with the keys a results row reads.
QByteArray listingDocuments(int count)
{
    QJsonArray listings;
    for (int i = 1; i <= count; ++i) {
        listings.append(QJsonObject {
            { "id", 20000 + i },
            { "slug", QStringLiteral("bench-%1").arg(i) },
            { "listing_price", 400000 + i * 17000 },
            { "status_code", 100 },
            { "num_bedrooms", i % 5 },
            { "num_baths", 1 + (i % 3) * 0.5 },
            { "sqft", 550 + i * 13 },
            { "address_with_unit", QStringLiteral("%1 Bench Avenue #%2").arg(100 + i).arg(i) },
            { "list_date", QStringLiteral("2026-%1-10T09:00:00.000-0500").arg(1 + i % 12, 2, 10, QLatin1Char('0')) },
            { "building_id", 700 + i % 6 },
            { "sale_or_rental", i % 2 ? "S" : "R" },
            { "location", QJsonArray { 40.7 + i * 0.001, -73.99 - i * 0.001 } },
            { "image_list_large",
                QJsonArray { QStringLiteral("https://img.example/%1/1.jpg").arg(i),
                    QStringLiteral("https://img.example/%1/2.jpg").arg(i) } },
            { "marketing_description", QString(600, QLatin1Char('x')) },
            { "history",
                QJsonArray { QJsonObject { { "id", i }, { "price", 420000 + i * 17000 }, { "status_code", 100 },
                    { "update_transaction", "2026-01-02T10:00:00.000-0500" } } } },
        });
    }
    return QJsonDocument(listings).toJson(QJsonDocument::Compact);
}

bool putListings(int count)
{
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(g_rootURL + QStringLiteral("/__admin/listings")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader(QByteArrayLiteral("X-Veltmoor-Admin-Key"), benchserver::adminKey());
    std::unique_ptr<QNetworkReply> reply(manager.post(request, listingDocuments(count)));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
}

QJsonObject pageBody(int page)
{
    return QJsonObject { { "columns",
                             QJsonObject { { "0", QJsonObject { { "field", "listing_price" }, { "dir", "asc" } } },
                                 { "1", QJsonObject { { "field", "id" }, { "dir", "desc" } } } } },
        { "status_code", "100,200" }, { "k", 0.08 }, { "deduction", 1 }, { "tax_rate", 0.4 }, { "page", page },
        { "per_page", 20 } };
}

void BM_ListingPageRoundTrip(benchmark::State& state)
{
    if (g_rootURL.isEmpty()) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    APIClient::setRootURL(g_rootURL);
    qint64 listings = 0;
    int page = 1;
    for (auto _ : state) {
        QEventLoop loop;
        bool failed = false;
        APIClient::fetchListings(
            pageBody(page),
            [&](const QJsonArray& answer) {
                if (const std::optional<SearchResults> results = SearchResults::fromAnswer(answer))
                    listings += results->properties.size();
                loop.quit();
            },
            [&](const platform::Error&) {
                failed = true;
                loop.quit();
            });
        loop.exec();
        if (failed) {
            state.SkipWithError("a page request failed");
            return;
        }
        page = page == 1 ? 2 : 1;
    }
    state.counters["listings_per_page"] = benchmark::Counter(double(listings), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ListingPageRoundTrip)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Preferences and caches of the run stay in the temporary folder.
    platform::FileLocations::setRoot(dir.path());
    platform::PreferenceStore::resetStandard();
    // Request lines on the console would be part of what is measured.
    DebugManager::setEnabled(false);

    QProcess server;
    // Two pages' worth, so alternate pages both hold 20 listings.
    if (!startServer(server, dir.filePath(QStringLiteral("bench.sqlite"))) || !putListings(40)) {
        std::fprintf(stderr, "could not start the stand-in server at %s\n", qPrintable(benchserver::serverBinary()));
        g_rootURL.clear();
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    server.terminate();
    if (!server.waitForFinished(1000))
        server.kill();
    return 0;
}
