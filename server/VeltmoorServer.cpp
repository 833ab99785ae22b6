#include "VeltmoorServer.h"

#include "routes/AccountEndpoints.h"
#include "routes/AdminEndpoints.h"
#include "http/JsonReply.h"
#include "routes/ListingDraftEndpoints.h"
#include "routes/MapEndpoints.h"
#include "seed/MapTiles.h"
#include "market/MarketCharts.h"
#include "routes/MarketEndpoints.h"
#include "http/HttpServer.h"
#include "routes/PushRegistrationEndpoints.h"
#include "routes/AccessRequestEndpoints.h"
#include "seed/SampleMarket.h"
#include "routes/SavedSearchEndpoints.h"
#include "routes/VisualReportEndpoints.h"
#include "routes/DiscussionEndpoints.h"
#include "routes/GeographyEndpoints.h"
#include "routes/Outbox.h"
#include "routes/PeopleEndpoints.h"
#include "routes/ReportDetailEndpoints.h"
#include "routes/ReportWizardEndpoints.h"
#include "http/RouteRefusals.h"
#include "Migrations.h"
#include "market/ServerContext.h"
#include "routes/SharingEndpoints.h"
#include "routes/SitePages.h"
#include "http/StartTrace.h"
#include "routes/TagEndpoints.h"
#include "routes/TagMailEndpoints.h"
#include "routes/UserEndpoints.h"

#include <httplib.h>

#include <QDateTime>

#include <chrono>
#include <limits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/socket.h>

namespace standin {

namespace {
// Workers serve requests, not connections (a connection idle between its requests is read by the I/O
// threads, see HttpServer): enough for requests held by a delay fault beside a busy run's.
constexpr size_t kWorkerThreads = 128;
// Requests one kept connection may carry before it is closed (httplib's default of 5 had every client
// reconnect every fifth request).
constexpr size_t kKeepAliveRequests = 1000;
// Connections open at once, at most: each takes a descriptor, and the process's limit also has to
// leave room for the database's, the tiles' and the pictures' files.
constexpr size_t kMaxConnections = 10000;
// One peer may hold this share of them, so that one client's idle connections cannot take every place.
constexpr size_t kPeerShareDivisor = 4;
// One peer's requests are served by at most this share of the workers at once, so that one client's
// flood of requests (its answers read or not) never keeps another's waiting for a worker.
constexpr size_t kPeerWorkersDivisor = 4;
constexpr size_t kDescriptorsBesideConnections = 256;
// Heaps the allocator keeps for the workers. Each heap it makes keeps the peak of the requests served
// from it, and requests go to any worker: with one heap to a thread (the allocator's own limit is eight
// to a core) the memory of a few large requests was kept once for each of a hundred heaps.
constexpr int kAllocatorHeaps = 4;
constexpr size_t kMaxBodyBytes = 32 * 1024 * 1024;
// The request bodies held at once, all connections together: past it a body is refused 503 before it
// is read, so the number of connections never multiplies the memory.
constexpr size_t kBodyBudgetBytes = 256 * 1024 * 1024;
} // namespace

VeltmoorServer::VeltmoorServer(ServerOptions options)
    : m_options(std::move(options))
{
}

VeltmoorServer::~VeltmoorServer()
{
    stop();
    if (m_thread.joinable())
        m_thread.join();
    // The charts' records are read from the database, which goes with this server.
    if (m_charts.joinable())
        m_charts.join();
}

std::string VeltmoorServer::address() const
{
    const bool v6 = m_options.host.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + m_options.host + "]" : m_options.host) + ":" + std::to_string(m_port);
}

bool VeltmoorServer::open(std::string& error)
{
    // A client that goes away mid-answer (or a dropped connection) must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    StartTrace trace;
    if (!Secrets::initialise()) {
        error = "libsodium cannot be initialised";
        return false;
    }
    trace.step("secrets");
    m_database = Database::open(m_options.databasePath, error);
    if (!m_database)
        return false;
    trace.step("database open");
    if (!m_database->migrate(schemaMigrations(), error))
        return false;
    trace.step("migrations");
    bool seeded = false;
    if (m_options.seed && !seedSampleMarket(*m_database, m_options.seedSize, error, &seeded))
        return false;
    if (m_options.seed && !seeded) {
        if (const std::optional<std::string> notice = staleMarketNotice(*m_database, m_options.databasePath))
            std::cerr << *notice << std::endl;
    }
    trace.step("sample market (seeded when new)");
    // By the server's own clock: the open houses to come are what the app's badges and the open-house
    // search look for by theirs.
    std::optional<ListingsStored> openHousesMoved;
    if (m_options.seed) {
        ListingsStored moved;
        if (!keepSampleOpenHousesAhead(*m_database, QDateTime::currentDateTimeUtc().date(), error, nullptr, &moved))
            return false;
        if (!moved.ids.empty())
            openHousesMoved = std::move(moved);
    }
    trace.step("sample market's open houses");
    // Tiles drawn from an earlier market would show its streets and parks.
    if (seeded && !MapTiles::emptyCache(MapTiles::cacheFolderFor(m_options.databasePath))) {
        error = "the map tiles of the earlier market cannot be removed";
        return false;
    }
    PushHub::Limits pushLimits;
    if (m_options.pushKeepAliveMs > 0)
        pushLimits.keepAliveEvery = std::chrono::milliseconds(m_options.pushKeepAliveMs);
    if (m_options.pushStreams > 0)
        pushLimits.streamsInAll = std::size_t(m_options.pushStreams);
    m_push = std::make_unique<PushHub>(pushLimits);
    m_users = std::make_unique<UserStore>(
        *m_database, m_options.fastHash ? Secrets::Cost::Minimal : Secrets::Cost::Interactive);
    trace.step("users");
    m_market = std::make_unique<MarketSearch>(*m_database);
    m_market->setAnswersByScan(m_options.searchByScan);
    // Before listening: the first searches after a seed or a restart must not wait for the market to be
    // read. The charts' records, which no first screen asks for, are made beside the search's values and
    // go on being made while the server answers: a chart or a detail list asked meanwhile waits for them.
    const bool traced = std::getenv("VELTMOOR_START_TRACE") && *std::getenv("VELTMOOR_START_TRACE");
    const auto chartsBegan = std::chrono::steady_clock::now();
    m_charts = prepareMarketChartsBeside(*m_database, openHousesMoved, m_chartsAbandoned, [traced, chartsBegan](bool fromKeptCopies) {
        if (!traced)
            return;
        const auto ms = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - chartsBegan)
                            .count()
            / 1000.0;
        std::fprintf(stderr, "veltmoor-server start: chart records, beside the start and after it (%s) %.1f ms\n",
            fromKeptCopies ? "kept copies" : "read", ms);
    });
    const bool searchFromKeptCopy = m_market->prepare();
    trace.step(std::string("search index (") + (searchFromKeptCopy ? "kept copy" : "read") + ")");
    for (const auto& [path, fault] : m_options.faults)
        m_faults.set(path, fault);
    // A new key for each run, given to those who can read the owner's file (the fixture, the run and
    // walk commands), never to a page in a browser.
    if (m_options.adminKeyFile) {
        m_adminKey = Secrets::newToken();
        if (!Secrets::writeOwnerOnlyFile(*m_options.adminKeyFile, m_adminKey, error))
            return false;
    }

    mallopt(M_ARENA_MAX, kAllocatorHeaps);
    // As many descriptors as the system lets the process have: each open connection takes one.
    rlimit descriptors {};
    if (getrlimit(RLIMIT_NOFILE, &descriptors) == 0 && descriptors.rlim_cur < descriptors.rlim_max) {
        descriptors.rlim_cur = descriptors.rlim_max;
        setrlimit(RLIMIT_NOFILE, &descriptors);
        getrlimit(RLIMIT_NOFILE, &descriptors);
    }
    const size_t maxConnections = std::min<size_t>(kMaxConnections,
        descriptors.rlim_cur > 2 * kDescriptorsBesideConnections ? descriptors.rlim_cur - kDescriptorsBesideConnections
                                                                 : descriptors.rlim_cur / 2);
    HttpServer::Limits limits;
    limits.workers = kWorkerThreads;
    limits.peerWorkers = std::max<size_t>(1, kWorkerThreads / kPeerWorkersDivisor);
    limits.maxConnections = maxConnections;
    limits.peerShare = std::max<size_t>(1, maxConnections / kPeerShareDivisor);
    limits.idleSeconds = std::max(1, m_options.keepAliveSeconds);
    limits.keepAliveRequests = kKeepAliveRequests;
    limits.maxBodyBytes = kMaxBodyBytes;
    limits.bodyBudget = kBodyBudgetBytes;
    // The administration (the fixtures' loading, the lifting of faults) is never kept behind callers'
    // requests, whatever holds the workers.
    limits.reservedPrefix = "/__admin/";
    m_http = std::make_unique<HttpServer>(limits);
    // An upload's caller is checked from its head, and every body is bounded by its route, so a refused
    // caller's body or one over the bound is never read.
    m_http->setHeadCheck([this](const RequestHead& head, const std::string&) {
        const Router::HeadVerdict verdict = m_router.headVerdict(head);
        return HeadDecision { verdict.maxBodyBytes, verdict.status, verdict.message,
            verdict.maxBodyBytes == kMaxJsonBodyBytes ? Router::jsonBodyTooLarge() : std::string() };
    });
    // The database's page caches, filled by a burst of reads, go with the burst's memory.
    m_http->setOnGivingBack([this] { m_database->releaseIdleMemory(); });
    trace.step("faults, administration key and listener");
    installRoutes();
    trace.step("routes");
    m_port = m_http->bind(m_options.host, m_options.port);
    if (m_port <= 0) {
        error = "cannot listen on " + m_options.host + ":" + std::to_string(m_options.port);
        return false;
    }
    trace.step("listen");
    return true;
}

void VeltmoorServer::installRoutes()
{
    m_router.setAuthenticator([this](const std::string& token) { return m_users->userForToken(token); });
    m_router.setBrokerCheck([this](std::int64_t userId) { return m_users->isBroker(userId); });
    m_router.setAdminKey(m_adminKey);
    static_assert(std::is_aggregate_v<ServerContext>);
    auto context = std::make_shared<ServerContext>(ServerContext { *m_database, *m_users, m_faults, *m_market, m_options.plainTaggedItems,
        m_options.identityToken, *m_push });
    registerUserEndpoints(m_router, *context);
    registerAccountEndpoints(m_router, *context);
    registerMarketEndpoints(m_router, *context);
    registerPhotoEndpoints(m_router, *context);
    registerTagEndpoints(m_router, *context);
    registerTagMailEndpoints(m_router, *context);
    registerSharingEndpoints(m_router, *context);
    registerGeographyEndpoints(m_router, *context);
    registerOutboxEndpoints(m_router, *context);
    registerSavedSearchEndpoints(m_router, *context);
    registerVisualReportEndpoints(m_router, *context);
    registerReportDetailEndpoints(m_router, *context);
    registerPeopleEndpoints(m_router, *context);
    registerDiscussionEndpoints(m_router, *context);
    registerReportWizardEndpoints(m_router, *context);
    registerAdminEndpoints(m_router, *context);
    // What the transport holds now besides this request (its connection; it takes no turn of the
    // answers'), for the load benchmarks' wait for an attack to have gone.
    m_router.add("GET", "/__admin/transport", { Access::Admin }, [this](const ApiRequest&, httplib::Response& response) {
        HttpServer::Load load = m_http->load();
        load.open -= std::min<std::size_t>(load.open, 1);
        sendJson(response, 200,
            QJsonObject { { "open_connections", qint64(load.open) }, { "lingering_connections", qint64(load.lingering) },
                { "body_bytes_held", qint64(load.bodyBytes) }, { "answer_bytes_held", qint64(load.answerBytes) },
                { "waiting_tasks", qint64(load.waiting) }, { "memory_trims_owed", qint64(load.trimsOwed) } });
    });
    registerRefusalEndpoints(m_router);
    registerPushRegistrationEndpoints(m_router, *context);
    registerAccessRequestEndpoints(m_router, *context);
    registerListingDraftEndpoints(m_router, *context);
    registerSitePages(m_router);
    registerMapEndpoints(m_router, *context, MapTiles::cacheFolderFor(m_options.databasePath));
    m_context = context;

    m_http->setHandler([this](const httplib::Request& request, httplib::Response& response) {
        // Faults never touch the admin paths, so a test can always lift them.
        if (!request.path.starts_with("/__admin/") && m_faults.apply(request, response))
            return;
        m_router.dispatch(request, response);
    });
}

bool VeltmoorServer::serve()
{
    if (!m_http)
        return false;
    m_serving = true;
    // stop() marks itself asked before it looks whether a loop is under way, and this the other way
    // round, so that one of the two sees the other: a stop asked for already ends serving here.
    if (m_stopAsked) {
        m_serving = false;
        return true;
    }
    const bool served = m_http->run();
    m_serving = false;
    return served;
}

void VeltmoorServer::stop()
{
    m_stopAsked = true;
    m_chartsAbandoned->store(true);
    m_faults.release();
    if (!m_http)
        return;
    // Ends the loop under way, or the one about to start, and every connection.
    m_http->stop();
}

bool VeltmoorServer::startInBackground(std::string& error)
{
    if (!open(error))
        return false;
    m_thread = std::thread([this] {
        serve();
        m_serveEnded = true;
    });
    // The socket is bound, so connections queue even before the loop runs; waiting for it keeps
    // an early stop() from being lost. The wait sleeps between looks: a thread that only yields
    // keeps a core of a loaded machine from the server thread it waits for.
    while (!m_http->isRunning() && !m_serveEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

} // namespace standin
