#pragma once

#include "store/Database.h"
#include "http/FaultTable.h"
#include "market/MarketSearch.h"
#include "store/PushHub.h"
#include "http/Router.h"
#include "ServerOptions.h"
#include "store/UserStore.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace standin {

class HttpServer;
struct ServerContext;

// The stand-in server: storage, routes and the HTTP listener. main() opens it and serves until
// a signal; tests can run it on a thread of their own process.
class VeltmoorServer
{
public:
    explicit VeltmoorServer(ServerOptions options);
    ~VeltmoorServer();
    VeltmoorServer(const VeltmoorServer&) = delete;
    VeltmoorServer& operator=(const VeltmoorServer&) = delete;

    // Opens and migrates the database, installs the routes and the faults of the options, and
    // binds the listening socket (a free port when the options say 0). False with a reason.
    bool open(std::string& error);
    // Serves until stop(); blocking. Call after a successful open(). After a stop() that came first
    // it returns at once.
    bool serve();
    // Stops serving and ends open connections; from any thread, but not inside a signal handler.
    void stop();

    // open() and serve() on a thread of their own; the destructor stops and joins it.
    bool startInBackground(std::string& error);

    int port() const { return m_port; }
    const std::string& host() const { return m_options.host; }
    // "http://HOST:PORT".
    std::string address() const;

    Database& database() { return *m_database; }
    UserStore& users() { return *m_users; }
    FaultTable& faults() { return m_faults; }
    // The HTTP layer, for the tests that look at what it holds.
    HttpServer& http() { return *m_http; }
    Router& router() { return m_router; }
    // The key of the administration paths this run wrote to --admin-key-file; empty without one.
    const std::string& adminKey() const { return m_adminKey; }

private:
    void installRoutes();

    ServerOptions m_options;
    std::unique_ptr<Database> m_database;
    std::unique_ptr<UserStore> m_users;
    std::unique_ptr<MarketSearch> m_market;
    FaultTable m_faults;
    Router m_router;
    // Before the transport, which goes first: its streams end before the hub that feeds them.
    std::unique_ptr<PushHub> m_push;
    std::shared_ptr<ServerContext> m_context; // what the route handlers refer to
    std::unique_ptr<HttpServer> m_http;
    std::thread m_thread;
    // Makes the charts' records while the server answers (prepareMarketChartsBeside); a stop abandons it.
    std::thread m_charts;
    std::shared_ptr<std::atomic<bool>> m_chartsAbandoned = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> m_serveEnded { false };
    // A stop asked for, and whether serve() is under way: a stop that comes before the loop runs
    // (a signal just after the announced port) would otherwise be lost, and the loop serve on.
    std::atomic<bool> m_stopAsked { false };
    std::atomic<bool> m_serving { false };
    int m_port = -1;
    std::string m_adminKey;
};

} // namespace standin
