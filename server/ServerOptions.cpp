#include "ServerOptions.h"

#include <charconv>

namespace {

std::optional<int> parseInt(const std::string& text, int min, int max)
{
    int value = 0;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < min || value > max)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& args, std::string& error)
{
    ServerOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--seed") {
            options.seed = true;
        } else if (arg == "--search-by-scan") {
            options.searchByScan = true;
        } else if (arg == "--plain-tagged-items") {
            options.plainTaggedItems = true;
        } else if (arg == "--fast-hash") {
            options.fastHash = true;
        } else if (arg == "--fault") {
            const std::string* v = value();
            if (!v)
                return std::nullopt;
            auto fault = standin::FaultTable::parseSpec(*v, error);
            if (!fault)
                return std::nullopt;
            options.faults.push_back(*fault);
        } else if (arg == "--port") {
            const std::string* v = value();
            if (!v)
                return std::nullopt;
            auto port = parseInt(*v, 0, 65535);
            if (!port) {
                error = "--port takes a number from 0 to 65535, not '" + *v + "'";
                return std::nullopt;
            }
            options.port = *port;
        } else if (arg == "--db") {
            const std::string* v = value();
            if (!v)
                return std::nullopt;
            options.databasePath = *v;
        } else if (arg == "--seed-size") {
            const std::string* v = value();
            if (!v)
                return std::nullopt;
            auto size = parseInt(*v, 1, 10'000'000);
            if (!size) {
                error = "--seed-size takes a positive number, not '" + *v + "'";
                return std::nullopt;
            }
            options.seedSize = *size;
        } else if (arg == "--keep-alive-seconds") {
            const std::string* v = value();
            if (!v)
                return std::nullopt;
            auto seconds = parseInt(*v, 1, 3600);
            if (!seconds) {
                error = "--keep-alive-seconds takes a number from 1 to 3600, not '" + *v + "'";
                return std::nullopt;
            }
            options.keepAliveSeconds = *seconds;
        } else if (arg == "--push-keep-alive-ms" || arg == "--push-streams") {
            const std::string* v = value();
            if (!v)
                return std::nullopt;
            auto number = parseInt(*v, 1, 3'600'000);
            if (!number) {
                error = arg + " takes a number from 1 to 3600000, not '" + *v + "'";
                return std::nullopt;
            }
            (arg == "--push-streams" ? options.pushStreams : options.pushKeepAliveMs) = *number;
        } else if (arg == "--demo-password") {
            const std::string* v = value();
            if (!v)
                return std::nullopt;
            if (v->empty()) {
                error = "--demo-password must not be empty";
                return std::nullopt;
            }
            options.demoPassword = *v;
        } else if (arg == "--admin-key-file") {
            const std::string* v = value();
            if (!v)
                return std::nullopt;
            if (v->empty()) {
                error = "--admin-key-file needs a file name";
                return std::nullopt;
            }
            options.adminKeyFile = *v;
        } else if (arg == "--identity-token") {
            const std::string* v = value();
            if (!v)
                return std::nullopt;
            if (v->empty()) {
                error = "--identity-token must not be empty";
                return std::nullopt;
            }
            options.identityToken = *v;
        } else if (arg == "--host") {
            const std::string* v = value();
            if (!v)
                return std::nullopt;
            options.host = *v;
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    if (options.databasePath.empty()) {
        error = "--db FILE is required";
        return std::nullopt;
    }
    return options;
}

std::string ServerOptions::usage()
{
    return "usage: veltmoor-server --port N --db FILE [--seed] [--seed-size N] [--host ADDRESS]\n"
           "                       [--fault PATH:delay=MS,status=N,garble,drop]... [--fast-hash]\n"
           "                       [--demo-password TEXT] [--search-by-scan] [--plain-tagged-items]\n"
           "                       [--admin-key-file FILE]\n"
           "                       [--identity-token TEXT]\n"
           "                       [--keep-alive-seconds N] [--push-keep-alive-ms N] [--push-streams N]\n"
           "  --port N            8787 by default; 0 picks a free one. The line \"veltmoor-server\n"
           "                      listening on http://...\" names it, once seeding is done\n"
           "  --db FILE           the SQLite database (required); map tiles are kept in FILE.tiles/\n"
           "  --host ADDRESS      the address to listen on, 127.0.0.1 by default\n"
           "  --seed              fills an empty database with the sample market and creates the\n"
           "                      demo accounts that are missing; a market seeded earlier stays\n"
           "  --seed-size N       a market of N listings instead of 20,000\n"
           "  --demo-password T   the demo accounts' password; else VELTMOOR_DEMO_PASSWORD; else one\n"
           "                      generated at the first seed and kept in FILE.demo-password\n"
           "  --fast-hash         the cheapest password hashing, for tests that make many users;\n"
           "                      never for real passwords\n"
           "  --fault PATH:ITEMS  a fault on one exact path (no query), from the start; repeatable.\n"
           "                      Items: delay=MS (wait first), status=N (answer that status with the\n"
           "                      error body), garble (a 200 that is not JSON), drop (close unanswered)\n"
           "  --search-by-scan    answers searches by testing every listing, to compare with the\n"
           "                      lookups (tests only)\n"
           "  --plain-tagged-items works every tagged-items page out from the database afresh, to\n"
           "                      compare (tests only)\n"
           "  --admin-key-file F  opens the test fixture's /__admin/ paths to loopback requests that\n"
           "                      carry, in X-Veltmoor-Admin-Key, the key written to F (owner-only, a\n"
           "                      new one at each start); without it those paths answer 404\n"
           "  --identity-token T  the one access token the identity provider's sign-in takes, for its\n"
           "                      test account; without it that sign-in is refused (401)\n"
           "  --keep-alive-seconds N  closes a connection left idle between requests that long (5 by\n"
           "                      default, 1 to 3600)\n"
           "  --push-keep-alive-ms N  sends a push stream with nothing to say a comment line that often\n"
           "                      (15000 by default); its idle connection is never closed\n"
           "  --push-streams N    push streams open at once, all users together (2000 by default; 8 a user, 500 an address)\n"
           "  --help              this text\n"
           "The database, its -wal and -shm files, the tiles and the key and password files are\n"
           "readable by their owner only. SIGINT or SIGTERM stops the server cleanly.\n";
}
