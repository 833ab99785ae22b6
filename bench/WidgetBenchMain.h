#pragma once
// The main of the benchmarks that lay out and draw views: an offscreen application, and the
// animation clock stepped only by the benchmark (or finishing every animation at once), so no
// animation runs behind a measurement.
#include "platform/core/ProcessLimits.h"
#include "platform/ui/AnimationClock.h"

#include <QApplication>

#include <benchmark/benchmark.h>

inline int runWidgetBenchmarks(
    int argc, char** argv, platform::AnimationClock::Mode clock = platform::AnimationClock::Mode::manual)
{
    // As the app's main does, before any thread.
    platform::limitProcessResources();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::AnimationClock::setMode(clock);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
