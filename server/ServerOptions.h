#pragma once

#include "http/FaultTable.h"

#include <optional>
#include <string>
#include <vector>

// The command line of veltmoor-server:
//   veltmoor-server --port N --db FILE [--seed] [--seed-size N] [--host ADDRESS]
//                   [--fault PATH:delay=MS,status=N,garble,drop]... [--fast-hash]
//                   [--demo-password TEXT] [--search-by-scan] [--plain-tagged-items]
//                   [--admin-key-file FILE]
//                   [--identity-token TEXT]
//                   [--keep-alive-seconds N] [--push-keep-alive-ms N] [--push-streams N]
// --port 0 listens on a free port (the "listening" line tells which).
struct ServerOptions
{
    std::string host = "127.0.0.1";
    int port = 8787;
    std::string databasePath;
    bool seed = false;
    int seedSize = 0; // 0: the full sample market
    // Faults in force from the start, by path (the admin path can change them later).
    std::vector<std::pair<std::string, standin::Fault>> faults;
    // Hash passwords with libsodium's least costly limits instead of the interactive ones, so
    // tests that create many users stay quick. Never for a server that holds real passwords.
    bool fastHash = false;
    // The password `--seed` gives the demo accounts it creates; when absent, the environment's
    // VELTMOOR_DEMO_PASSWORD, else one generated and kept beside the database.
    std::optional<std::string> demoPassword;
    // Searches test every listing instead of using the search's lookups (which must answer the
    // same), so that tests can compare the two.
    bool searchByScan = false;
    // Tagged-items pages are worked out from the database for each request instead of from the lists and
    // texts kept between requests (which must answer the same), so that tests can compare the two.
    bool plainTaggedItems = false;
    // Where the key of the administration paths ("/__admin/…", the test fixture's) is written: a new
    // random one each start, readable by the owner only. Without it those paths do not exist.
    std::optional<std::string> adminKeyFile;
    // The access token the identity provider's sign-in accepts for its one test account. Without it
    // that sign-in is refused: a token anyone can read in the sources must open nothing unless the
    // one starting the server asks for it (the tests' fixture does).
    std::string identityToken;
    // How long a connection kept open between requests may stay idle before it is closed. An idle
    // connection holds no worker, only a descriptor.
    int keepAliveSeconds = 5;
    // How often a push stream with nothing to send is sent a comment line, and how many streams may be
    // open at once (all users together); 0 keeps the push service's own.
    int pushKeepAliveMs = 0;
    int pushStreams = 0;

    // Parses the arguments after the program name; on bad input gives no options and
    // writes the reason to `error`.
    static std::optional<ServerOptions> parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();
};
