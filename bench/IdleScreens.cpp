// What the app costs while nobody touches it: each main screen of both devices, reached along the roads
// that the memory tour walks too (DemoAgentScreen.h), against a freshly seeded stand-in (20,000 listings; `--seed-size N` for another market) as
// the signed-in demo agent, is left to load (until its answers are in and nothing has painted for a second,
// at most 30 s, with what the screen schedules to come by itself within 10 s come and ended: the table's
// "settled" column) and then left alone for 10 s (`--seconds N`) on the real clock,
// and the table gives the processor time the app took meanwhile (all its threads, and the main thread alone) as a share
// of one core, with the layout passes, paints, timers and animation frames its views and its clock ran.
//
//   build/release/bench/bench_IdleScreens [--seed-size N] [--seconds N] [--device tablet|phone]
//
// Without --device the program measures both devices, each in a process of its own (a shell keeps the
// app's shared managers for the rest of the process). Budget (release build): at most 1 % of a core on
// each screen, and no paint where nothing on the screen changes; the program ends with status 1 when a
// screen goes past either. A spinner or an animation a screen shows on purpose would draw, and says so in
// the table's last column. On Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "BenchServer.h"
#include "DemoAgentScreen.h"

#include "platform/map/MapView.h"
#include "platform/net/HttpActivity.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/UiActivity.h"
#include "platform/ui/VectorAnimationView.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <time.h>

#include <cstdio>
#include <cstring>

namespace {

using platform::AnimationClock;
using platform::UiActivity;

constexpr double kCoreBudgetPercent = 1.0;
// What a screen schedules to come by itself this soon is part of the screen a user sees standing.
constexpr double kComesByItselfMs = 10000;
int seconds = 10;
int failures = 0;

double cpuMs(clockid_t clock)
{
    timespec t {};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// What the screens show moving on purpose now: a spinner that spins, a vector animation that plays.
QString onPurpose()
{
    QStringList shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (auto* spinner : window->findChildren<platform::ActivityIndicator*>())
            if (spinner->isAnimating() && spinner->isVisible())
                shown << QStringLiteral("spinner");
        for (auto* animation : window->findChildren<platform::VectorAnimationView*>())
            if (animation->isPlaying() && animation->isVisible())
                shown << QStringLiteral("animation");
    }
    shown.removeDuplicates();
    return shown.join(QStringLiteral(", "));
}

// The screen left alone on the real clock for `seconds`, the event loop running as the app's does.
void measure(const char* device, const char* screen)
{
    AnimationClock::setMode(AnimationClock::Mode::realTime);
    // The answers the screen asked for (its pages, pictures and map tiles) come in first, and what they start
    // (a picture decoded, a map's tiles drawn) runs: a screen that loads is no screen left alone. So does what
    // the screen has put on the clock to come by itself within a few seconds (the results map asks about the
    // location five seconds after it appeared, and its question comes in with a 0.4 s animation): the screen
    // stands once that came and ended, as a user who waits sees it. Settled is a whole second without a paint
    // with nothing on its way, after at most 30 s; a screen that never settles is measured all the same.
    QEventLoop loop;
    QElapsedTimer loading;
    loading.start();
    UiActivity::Counts quietSince = UiActivity::counts();
    QElapsedTimer quiet;
    quiet.start();
    // The stand-in draws a map tile when it is first asked for it, a while apart on a busy machine.
    const auto tilesLoading = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            for (auto* map : window->findChildren<platform::map::MapView*>())
                if (map->isVisible() && map->tileLayer().pendingLoads() > 0)
                    return true;
        return false;
    };
    const auto loadingNow = [&] {
        return platform::unfinishedHttpRequests() > 0 || tilesLoading()
            || UiActivity::untilNextOnce() <= kComesByItselfMs;
    };
    while (loading.elapsed() < 30000 && (loadingNow() || quiet.elapsed() < 1000)) {
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
        const UiActivity::Counts now = UiActivity::counts();
        if (now.paints != quietSince.paints || loadingNow()) {
            quietSince = now;
            quiet.restart();
        }
    }
    const double settledAfter = double(loading.elapsed()) / 1000.0;
    const UiActivity::Counts before = UiActivity::counts();
    const double processBefore = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    const double threadBefore = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer wall;
    wall.start();
    // What did it, by class, for a screen over the budget.
    const UiActivity::Watch watch;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double elapsed = double(wall.elapsed());
    const double process = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processBefore;
    const double thread = cpuMs(CLOCK_THREAD_CPUTIME_ID) - threadBefore;
    const UiActivity::Counts done = UiActivity::counts() - before;
    const QString purpose = onPurpose();
    const double share = 100.0 * process / elapsed;
    const bool over = share > kCoreBudgetPercent || (purpose.isEmpty() && done.paints > 0);
    std::printf("| %-6s | %-24s | %6.1f s | %6.2f %% | %6.2f %% | %7lld | %7lld | %6lld | %6lld | %-10s |%s\n", device,
        screen, settledAfter, share, 100.0 * thread / elapsed, static_cast<long long>(done.layouts),
        static_cast<long long>(done.paints), static_cast<long long>(done.timers), static_cast<long long>(done.frames),
        purpose.isEmpty() ? "-" : qPrintable(purpose), over ? " OVER" : "");
    if (over && !watch.account().isEmpty())
        std::printf("|        |   by class: %s\n", qPrintable(watch.account()));
    std::fflush(stdout);
    if (over)
        ++failures;
    AnimationClock::setMode(AnimationClock::Mode::manual);
}

void walk(const char* device, const std::vector<benchapp::Step>& steps)
{
    for (const benchapp::Step& step : steps) {
        step.act();
        const bool came = !step.came || benchapp::waitFor(step.came);
        benchapp::settle();
        if (!came) {
            std::printf("| %-6s | %-24s | did not come |\n", device, step.name);
            ++failures;
            continue;
        }
        if (step.mainScreen)
            measure(device, step.name);
    }
}

void header()
{
    std::printf(
        "| device | screen                   | settled  | process  | main     | layouts |  paints | timers | frames "
        "| on purpose |\n");
    std::printf(
        "|--------|--------------------------|----------|----------|----------|---------|---------|--------|--------"
        "|------------|\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const int marketSize = benchapp::beginOffscreen(argc, argv);
    if (const char* value = benchapp::takeArgument(argc, argv, "--seconds"))
        seconds = std::max(1, std::atoi(value));
    const char* deviceArgument = benchapp::takeArgument(argc, argv, "--device");
    const QString device = deviceArgument ? QString::fromLocal8Bit(deviceArgument) : QString();
    QApplication app(argc, argv);

    if (device.isEmpty()) {
        std::printf("Each screen left alone for %d s (processor time as a share of one core; budget %.0f %%, no paint "
                    "where nothing changes)\n\n",
            seconds, kCoreBudgetPercent);
        header();
        int status = 0;
        for (const QString& each : { QStringLiteral("tablet"), QStringLiteral("phone") }) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                { "--device", each, "--seed-size", QString::number(marketSize), "--seconds", QString::number(seconds),
                    "--no-header" });
            child.waitForFinished(-1);
            if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
                status = 1;
        }
        return status;
    }
    if (!QCoreApplication::arguments().contains(QStringLiteral("--no-header")))
        header();

    QTemporaryDir dir;
    QProcess server;
    if (!benchapp::startSignedIn(server, dir, marketSize, QStringLiteral("idle-screens-password")))
        return 1;
    {
        const benchapp::Road road = benchapp::deviceRoad(device);
        walk(qPrintable(device), road.steps);
    }
    benchapp::stopServer(server);
    // Run with a reader's bridge listening (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on an accessibility bus, xcb),
    // every screen above was measured with the views' accessibility events on.
    std::printf("|        | (%s: the accessibility bridge %s)\n", qPrintable(device),
        QAccessible::isActive() ? "listened" : "did not listen");
    return failures == 0 ? 0 : 1;
}
