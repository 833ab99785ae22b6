// Start-up time: from starting the `veltmoor` process to its first window drawn. Each run starts
// the built binary offscreen with --exit-after-first-frame in a data folder of its own and waits
// for the line it prints after the first paint. Set VELTMOOR_BINARY to time another build.
// Cases: the phone and the tablet as a first start shows them (the sign-in window), the tablet with a
// signed-in user, whose first frame is the shell's container behind its start-up cover, and the phone
// with a signed-in user, whose first frame is its shell. The signed-in tablet has the phone's budget: no
// slower than the phone's signed-in start.
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/User/UserManager.h"

#include "platform/core/CredentialStore.h"
#include "platform/core/FileCredentialStore.h"
#include "platform/core/FileLocations.h"
#include "platform/core/PreferenceStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string veltmoorBinary()
{
    if (const char* configured = std::getenv("VELTMOOR_BINARY"))
        return configured;
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "veltmoor";
    // build/<preset>/bench/bench_Startup -> build/<preset>/Veltmoor/veltmoor
    return (self.parent_path().parent_path() / "Veltmoor" / "veltmoor").string();
}

std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// Leaves a signed-in user in the data folder the app will use under `home`: the app's files live
// in its data location, which the XDG_DATA_HOME given to it decides.
void storeSignedInUser(const std::string& home)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Veltmoor"));
    QCoreApplication::setApplicationName(QStringLiteral("Veltmoor"));
    platform::FileLocations::setRoot(QDir(QString::fromStdString(home)).filePath(QStringLiteral("data/Veltmoor/Veltmoor")));
    platform::PreferenceStore::resetStandard();
    platform::CredentialStore::setStandard(std::make_unique<platform::FileCredentialStore>());
    UserManager::resetSharedForTesting();
    auto user = std::make_shared<User>(QJsonObject { { QStringLiteral("id"), QStringLiteral("42") },
        { QStringLiteral("email"), QStringLiteral("agent@veltmoor.example") },
        { QStringLiteral("first_name"), QStringLiteral("Ann") } });
    user->setAuthToken(QStringLiteral("bench-token"));
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    // A start that finds no sign-out mark signs the stored user out first.
    platform::PreferenceStore::standard().setBool(Constants::UserDefaultsKey::HasBeenLoggedOut, true);
    UserManager::resetSharedForTesting();
    platform::PreferenceStore::resetStandard();
    platform::CredentialStore::resetStandard();
    platform::FileLocations::setRoot({});
}

void BM_StartToFirstFrame(benchmark::State& state)
{
    const std::string binary = veltmoorBinary();
    if (!std::filesystem::exists(binary)) {
        state.SkipWithError(("no veltmoor binary at " + binary + " (build the veltmoor target)").c_str());
        return;
    }
    char folderTemplate[] = "/tmp/veltmoor-startup-XXXXXX";
    const char* folder = ::mkdtemp(folderTemplate);
    if (!folder) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string home = shellQuoted(folder);
    // The phone (0) or the tablet (1) at a first start; the tablet (2) or the phone (3) signed in. The
    // stored credentials are read from the data folder: no session bus, so no keychain.
    const std::string device = state.range(0) == 0 || state.range(0) == 3 ? "phone" : "tablet";
    if (state.range(0) >= 2)
        storeSignedInUser(folder);
    const std::string command = "QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS= XDG_RUNTIME_DIR=" + home
        + " XDG_DATA_HOME=" + home + "/data XDG_CONFIG_HOME=" + home + "/config XDG_CACHE_HOME=" + home + "/cache "
        + shellQuoted(binary) + " --device " + device
        + " --api http://127.0.0.1:9 --exit-after-first-frame 2>/dev/null";

    double reportedMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) {
            state.SkipWithError("could not start veltmoor");
            break;
        }
        char line[256];
        bool drawn = false;
        while (std::fgets(line, sizeof line, pipe)) {
            long long ms = 0;
            if (std::sscanf(line, "first-frame-ms %lld", &ms) == 1) {
                drawn = true;
                reportedMs = double(ms);
                break;
            }
        }
        const auto drawnAt = std::chrono::steady_clock::now();
        ::pclose(pipe);
        if (!drawn) {
            state.SkipWithError("veltmoor exited without drawing a window");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(drawnAt - start).count());
    }
    // The part of it spent after main() began, as the app measured it itself.
    state.counters["in_main_ms"] = reportedMs;
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(BM_StartToFirstFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7)
    ->Repetitions(3); // the median is among the aggregates

BENCHMARK_MAIN();
