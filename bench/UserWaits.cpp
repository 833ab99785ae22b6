// What a user waits for, in the real program: the release `veltmoor` and `veltmoor-server` on the sample
// market (20,000 listings), under a virtual display, signed in as the demo agent and driven from outside
// with real input by the walk's driver (scripts/walk/waits.py, which reuses the walk's steps and its
// clock: from when the display delivered the click to the first view dump on which the screen stands with
// its data, nothing on it sliding, fading or moving). Each wait of each device is one benchmark whose
// iterations are the rounds the driver ran; its time is their median, and `main_ms` the median of what the
// app's main thread ran meanwhile (the driver's view dumps included): the work beside an animation.
//
//   cmake --build --preset release -j 6 --target veltmoor veltmoor-server bench_UserWaits
//   build/release/bench/bench_UserWaits [--rounds N] [--device phone|tablet] [--only app|run-sh]
//
// Budgets: 1 s for a wait that asks the service; 300 ms for the settings screen, which asks it nothing.
// Cases (both devices): the sign-in to the results list; a saved search chosen to its list; the tablet's
// saved search to its six charts, the phone's charts tab to its charts; a chart added from the catalogue
// under the ribbon; SHOW with new criteria; CONFIRM on the mail to one listing's agents until the form has
// closed (by design two seconds after the answer: the phone's answer, its alert, is a wait of its own);
// the settings screen opened, until it stands for its user (in its place, whole, taking input: the tablet's
// modal backdrop may still fade in with it, 0.3 s by design) and, as "settings-opaque", until that fade has
// ended too; a message the demo client sends from a device of hers (the stand-in's API) until the agent's
// open thread shows it, with no input, timed from the send ("pushed-message"); scripts/run.sh, its market
// seeded already, to the first window drawn.
#include "BenchPaths.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Wait
{
    std::vector<double> ms;
    // What the app's main thread ran in each round of the wait (the driver's view dumps included).
    std::vector<double> mainMs;
    std::string failure;
};

std::map<std::string, Wait>& waits()
{
    static std::map<std::string, Wait> measured;
    return measured;
}

// Runs the driver and reads its lines: "wait DEVICE NAME MS", "main DEVICE NAME MS" and "failed DEVICE NAME
// REASON".
bool runDriver(const std::string& arguments)
{
    const std::string script = benchSourcePath(u"/../scripts/walk/waits.py").toStdString();
    const std::string command = "VELTMOOR_PRESET=release python3 -B '" + script + "' " + arguments;
    std::fprintf(stderr, "bench_UserWaits: %s\n", command.c_str());
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char line[2048];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string kind, device, name;
        fields >> kind >> device >> name;
        if (kind == "wait") {
            double ms = 0;
            fields >> ms;
            waits()[device + "/" + name].ms.push_back(ms);
        } else if (kind == "main") {
            double ms = 0;
            fields >> ms;
            waits()[device + "/" + name].mainMs.push_back(ms);
        } else if (kind == "failed") {
            std::string reason;
            std::getline(fields, reason);
            waits()[device + "/" + name].failure = reason;
        }
        std::fputs(line, stderr);
    }
    return ::pclose(pipe) == 0;
}

void reportWait(benchmark::State& state, const std::string& key)
{
    const Wait& wait = waits()[key];
    if (wait.ms.empty()) {
        state.SkipWithError(("not measured: " + (wait.failure.empty() ? std::string("no round reached it") : wait.failure)).c_str());
        for (auto _ : state) { }
        return;
    }
    std::vector<double> sorted = wait.ms;
    std::sort(sorted.begin(), sorted.end());
    size_t round = 0;
    for (auto _ : state) {
        state.SetIterationTime(wait.ms[round % wait.ms.size()] / 1000.0);
        ++round;
    }
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["worst_ms"] = sorted.back();
    state.counters["rounds"] = double(sorted.size());
    if (!wait.mainMs.empty()) {
        std::vector<double> main = wait.mainMs;
        std::sort(main.begin(), main.end());
        state.counters["main_ms"] = main[main.size() / 2];
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::string arguments;
    std::vector<char*> rest { argv[0] };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--rounds" || arg == "--device" || arg == "--only" || arg == "--seed-size") && i + 1 < argc) {
            arguments += (arg == "--device" ? std::string() : arg + " ") + argv[++i] + " ";
        } else {
            rest.push_back(argv[i]);
        }
    }
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (!runDriver(arguments))
        std::fprintf(stderr, "bench_UserWaits: the driver ended with a failure\n");
    for (const auto& [key, wait] : waits()) {
        const std::string name = key;
        const auto rounds = std::max<size_t>(1, wait.ms.size());
        benchmark::RegisterBenchmark(("BM_Wait/" + name).c_str(), [name](benchmark::State& state) { reportWait(state, name); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(benchmark::IterationCount(rounds));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
