// veltmoor-server: the local stand-in of the Veltmoor API.
#include "ServerOptions.h"
#include "VeltmoorServer.h"

#include <csignal>
#include <iostream>

namespace {
standin::VeltmoorServer* runningServer = nullptr;

void stopOnSignal(int)
{
    // httplib's stop() only flips a flag and shuts the listening socket down.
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

    standin::VeltmoorServer server(*options);
    if (!server.open(error)) {
        std::cerr << "veltmoor-server: " << error << "\n";
        return 1;
    }
    runningServer = &server;
    std::signal(SIGINT, stopOnSignal);
    std::signal(SIGTERM, stopOnSignal);

    // The line tests and scripts wait for before they send requests; it names the real port.
    std::cout << "veltmoor-server listening on " << server.address() << std::endl;
    const bool served = server.serve();
    runningServer = nullptr;
    return served ? 0 : 1;
}
