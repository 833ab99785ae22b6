// veltmoor-server: the local stand-in of the Veltmoor API.
#include "routes/AccountEndpoints.h"
#include "ServerOptions.h"
#include "http/StartTrace.h"
#include "VeltmoorServer.h"

#include <QGuiApplication>

#include <malloc.h>
#include <pthread.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

int main(int argc, char** argv)
{
    standin::StartTrace trace;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::cout << ServerOptions::usage();
        return 0;
    }
    std::string error;
    auto options = ServerOptions::parse(args, error);
    if (!options) {
        std::cerr << "veltmoor-server: " << error << "\n" << ServerOptions::usage();
        return 2;
    }

    // Whatever is 128 KB or more (an answer of a few hundred kilobytes, a page of 100 listings, the text
    // an answer is made in as it doubles, a body read back from its file) has a mapping of its own,
    // given back to the system as it is freed. From the heaps, such blocks made and dropped by every
    // worker at once left the heaps' free pages resident: clients that never read their pages of 100,
    // taken back and asked again, took the server 98 to 109 MB past its idle memory with a threshold of
    // 1 MB (47 to 56 MB with this one, the normal client's times the same). Smaller blocks are reused
    // from the heaps, where mapping and unmapping each would cost more than it keeps.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);

    // SIGINT and SIGTERM are taken by a thread of their own rather than a handler, so stopping
    // may do more than a handler is allowed to. Blocked before any thread starts, so every
    // thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // The map tiles are drawn with QPainter, whose fonts need a GUI application; the offscreen
    // platform gives one on a machine with no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    trace.step("gui application");

    standin::VeltmoorServer server(*options);
    if (!server.open(error)) {
        std::cerr << "veltmoor-server: " << error << "\n";
        return 1;
    }
    trace.step("open, all of the above");
    if (options->seed) {
        std::optional<std::string> demoPassword = options->demoPassword;
        const char* fromEnvironment = std::getenv("VELTMOOR_DEMO_PASSWORD");
        if (!demoPassword && fromEnvironment && *fromEnvironment)
            demoPassword = std::string(fromEnvironment);
        if (!standin::seedDemoAccounts(server.database(), server.users(), demoPassword,
                standin::demoPasswordPath(options->databasePath), error)) {
            std::cerr << "veltmoor-server: " << error << "\n";
            return 1;
        }
    }
    trace.step("demo accounts");
    std::thread signalWaiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });

    // The line tests and scripts wait for before they send requests; it names the real port.
    std::cout << "veltmoor-server listening on " << server.address() << std::endl;
    const bool served = server.serve();
    // Wakes the waiter when serving ended without a signal.
    pthread_kill(signalWaiter.native_handle(), SIGTERM);
    signalWaiter.join();
    return served ? 0 : 1;
}
