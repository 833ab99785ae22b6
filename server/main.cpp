// veltmoor-server: the local stand-in of the Veltmoor API.
#include "ServerOptions.h"

#include <httplib.h>

#include <csignal>
#include <iostream>

namespace {
httplib::Server* runningServer = nullptr;

void stopOnSignal(int)
{
    if (runningServer)
        runningServer->stop();
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ServerOptions::parse(args, error);
    if (!options) {
        std::cerr << "veltmoor-server: " << error << "\n" << ServerOptions::usage();
        return 2;
    }

    httplib::Server server;
    runningServer = &server;
    std::signal(SIGINT, stopOnSignal);
    std::signal(SIGTERM, stopOnSignal);

    int port = options->port;
    if (port == 0) {
        port = server.bind_to_any_port(options->host);
    } else if (!server.bind_to_port(options->host, port)) {
        std::cerr << "veltmoor-server: cannot listen on " << options->host << ":" << port << "\n";
        return 1;
    }
    if (port < 0) {
        std::cerr << "veltmoor-server: cannot listen on " << options->host << "\n";
        return 1;
    }
    // The line tests and scripts wait for before they send requests.
    std::cout << "veltmoor-server listening on http://" << options->host << ":" << port << std::endl;
    server.listen_after_bind();
    return 0;
}
