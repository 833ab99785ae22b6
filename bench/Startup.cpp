// Start-up time: from starting the `veltmoor` process to its first window drawn. Each run starts
// the built binary offscreen with --exit-after-first-frame in a data folder of its own and waits
// for the line it prints after the first paint. Set VELTMOOR_BINARY to time another build.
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
    // The phone or the tablet, as the argument says.
    const std::string device = state.range(0) == 0 ? "phone" : "tablet";
    const std::string command = "QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=" + home + "/data XDG_CONFIG_HOME=" + home
        + "/config XDG_CACHE_HOME=" + home + "/cache " + shellQuoted(binary) + " --device " + device
        + " --exit-after-first-frame 2>/dev/null";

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
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7)
    ->Repetitions(3); // the median is among the aggregates

BENCHMARK_MAIN();
