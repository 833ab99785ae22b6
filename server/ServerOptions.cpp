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
           "                       [--keep-alive-seconds N]\n"
           "  --port 0 picks a free port; --fault may be repeated, one path each;\n"
           "  --fast-hash hashes passwords with the least costly limits (tests only);\n"
           "  --search-by-scan tests every listing for each search instead of using the\n"
           "  search's lookups, to compare the two (tests only);\n"
           "  --plain-tagged-items works every tagged-items page out from the database\n"
           "  instead of keeping the lists between requests, to compare the two (tests only);\n"
           "  --demo-password sets the password of the demo accounts --seed creates (else\n"
           "  VELTMOOR_DEMO_PASSWORD, else one generated and kept in <db>.demo-password);\n"
           "  --admin-key-file opens the test fixture's /__admin/ paths to loopback requests\n"
           "  that carry, in X-Veltmoor-Admin-Key, the key written to FILE at each start;\n"
           "  --identity-token is the access token the identity provider's sign-in takes for\n"
           "  its test account; without it that sign-in is refused;\n"
           "  --keep-alive-seconds closes a connection left idle that long (5 by default).\n";
}
