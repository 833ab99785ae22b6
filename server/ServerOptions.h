#pragma once

#include <optional>
#include <string>
#include <vector>

// The command line of veltmoor-server:
//   veltmoor-server --port N --db FILE [--seed] [--seed-size N] [--host ADDRESS]
struct ServerOptions
{
    std::string host = "127.0.0.1";
    int port = 8787;
    std::string databasePath;
    bool seed = false;
    int seedSize = 0; // 0: the full sample market

    // Parses the arguments after the program name; on bad input gives no options and
    // writes the reason to `error`.
    static std::optional<ServerOptions> parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();
};
