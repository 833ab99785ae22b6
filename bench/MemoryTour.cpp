// What the app holds in memory along its main roads (DemoAgentScreen.h's, which the idle screens' program
// walks too), against a freshly seeded stand-in (20,000 listings;
// `--seed-size N` for another market): the resident set after each step of the tablet tour and of the
// phone's main road, then, for each screen of the tour, the growth of the resident set over 50 rounds of
// opening and closing it (after five rounds that fill what is meant to be kept, such as the photos'
// cache, which is bounded). A screen that leaves something behind each time it goes grows with the rounds.
//
//   build/release/bench/bench_MemoryTour [--seed-size N] [--rounds N] [--device tablet|phone] [--only SCREEN]
//                                        [--per-round] [--trace-peak] [--picture-times]
//
// Without --device the program walks both devices, each in a process of its own (a shell keeps the
// app's shared managers for the rest of the process). Budget: at most 2 MB of growth of the heap in use
// per screen over the 50 rounds, besides what the photos' bounded memory cache took in (both printed
// beside the resident set's growth); the program ends with status 1 when a screen grows more. Figures are
// of a release build. Beside each screen's growth: the map tiles' memory cache (bounded too, but a
// screen that keeps filling it leaves more behind than it shows) and, for a screen that leaves objects
// alive, their classes and how many more of each there are. --per-round prints the heap after each round;
// --trace-peak samples the resident set every millisecond and tells what was under way at its highest;
// --picture-times how long each step's pictures took to come (it changes what the steps hold).
#include "BenchServer.h"
#include "DemoAgentScreen.h"

#include "platform/map/MapTileLayer.h"
#include "platform/net/ImageLoader.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/ViewController.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <mutex>
#include <unordered_set>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

// Qt's hooks for tools that follow objects (what a debugger's Qt helper uses): called as each object
// is made and as it goes.
QT_BEGIN_NAMESPACE
extern Q_CORE_EXPORT quintptr qtHookData[];
QT_END_NAMESPACE

namespace {

using platform::AnimationClock;

constexpr double kGrowthBudgetMb = 2.0;

// The resident set now, in MB, once the allocator has handed back what it no longer uses (what it keeps
// in its free lists is no part of what the app holds).
double residentMb()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return 0;
    return fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the app's allocations hold now, in MB: the heap in use, mapped blocks included. The resident set
// also counts what the allocator keeps of freed memory (pieces freed on another thread than the one that
// took them stay with that thread's arena): a leak grows both, the allocator's keeping only the first.
double heapInUseMb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// What the photos' memory cache holds (bounded by ImageLoader::defaultMemoryCapacity), in MB.
double photosMb()
{
    return double(platform::ImageLoader::shared().memoryCost()) / (1024.0 * 1024.0);
}

// What the map tiles' memory cache holds (bounded by MapTileLayer::memoryCapacity), in MB.
double tilesMb()
{
    return double(platform::map::MapTileLayer::sharedTileLoader().memoryCost()) / (1024.0 * 1024.0);
}

// Every QObject alive, counted by class when asked (at hook time an object is not yet of its class).
namespace live {
enum Hook { addObject = 3, removeObject = 4 };
std::mutex mutex;
// Made once and never destroyed: objects still go after main() returns.
std::unordered_set<QObject*>& objects()
{
    static auto* all = new std::unordered_set<QObject*>;
    return *all;
}
void added(QObject* object)
{
    std::lock_guard lock(mutex);
    objects().insert(object);
}
void removed(QObject* object)
{
    std::lock_guard lock(mutex);
    objects().erase(object);
}
void follow()
{
    qtHookData[addObject] = reinterpret_cast<quintptr>(&added);
    qtHookData[removeObject] = reinterpret_cast<quintptr>(&removed);
}
std::map<QByteArray, qsizetype> byClass()
{
    std::lock_guard lock(mutex);
    std::map<QByteArray, qsizetype> counts;
    for (QObject* object : objects())
        ++counts[object->metaObject()->className()];
    return counts;
}
qsizetype count()
{
    std::lock_guard lock(mutex);
    return qsizetype(objects().size());
}
// "+2 SlideSelectionView, +2 platform::Button": the classes whose count changed.
QByteArray changes(const std::map<QByteArray, qsizetype>& before, const std::map<QByteArray, qsizetype>& after)
{
    QByteArray text;
    auto note = [&](const QByteArray& name, qsizetype delta) {
        if (delta == 0)
            return;
        text += (text.isEmpty() ? "" : ", ") + (delta > 0 ? QByteArray("+") : QByteArray()) + QByteArray::number(delta)
            + ' ' + name;
    };
    for (const auto& [name, n] : after) {
        const auto was = before.find(name);
        note(name, n - (was == before.end() ? 0 : was->second));
    }
    for (const auto& [name, n] : before)
        if (!after.count(name))
            note(name, -n);
    return text;
}
} // namespace live

// "--trace-peak": a thread of its own reads the resident set every millisecond and keeps, for the
// highest, the step or screen's rounds under way, the threads alive by name and the allocator's
// figures, heap by heap; printed beside the peak (VmHWM), to find what the peak is made of.
namespace peak {
std::mutex stageMutex;
std::string stage = "start";
void setStage(std::string now)
{
    std::lock_guard lock(stageMutex);
    stage = std::move(now);
}
std::atomic<bool> running { false };
std::thread sampler;
struct Sample
{
    double residentMb = 0;
    std::string stage;
    std::map<std::string, int> threads;
    double heapInUseMb = 0, heapFreeMb = 0, mappedMb = 0;
    // Each of the allocator's heaps: its size and what of it is free, in MB, the largest first.
    std::vector<std::pair<double, double>> heaps;
};
Sample highest;

std::vector<std::pair<double, double>> heapsNow()
{
    std::vector<std::pair<double, double>> heaps;
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (!out)
        return heaps;
    malloc_info(0, out);
    std::fclose(out);
    // <heap nr="N"> ... <total type="fast" .. size="F"/><total type="rest" .. size="R"/> ...
    // <system type="current" size="SIZE"/> ... </heap>
    for (const char* at = text; (at = std::strstr(at, "<heap nr=")); ++at) {
        const char* end = std::strstr(at, "</heap>");
        auto number = [&](const char* key) {
            const char* found = std::strstr(at, key);
            if (!found || (end && found > end))
                return 0.0;
            found = std::strstr(found, "size=\"");
            return found ? std::atof(found + 6) / (1024.0 * 1024.0) : 0.0;
        };
        const double free = number("<total type=\"fast\"") + number("<total type=\"rest\"");
        heaps.emplace_back(number("<system type=\"current\""), free);
    }
    std::free(text);
    std::sort(heaps.begin(), heaps.end(), std::greater<>());
    return heaps;
}

double readResidentMb()
{
    char text[128] = {};
    const int fd = ::open("/proc/self/statm", O_RDONLY);
    if (fd < 0)
        return 0;
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return 0;
    long size = 0, resident = 0;
    std::sscanf(text, "%ld %ld", &size, &resident);
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::map<std::string, int> threadsByName()
{
    std::map<std::string, int> names;
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return names;
    while (dirent* entry = ::readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string path = std::string("/proc/self/task/") + entry->d_name + "/comm";
        char name[32] = {};
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0)
            continue;
        const ssize_t n = ::read(fd, name, sizeof name - 1);
        ::close(fd);
        std::string each(name, n > 0 ? size_t(n) : 0);
        while (!each.empty() && each.back() == '\n')
            each.pop_back();
        ++names[each];
    }
    ::closedir(tasks);
    return names;
}

void start()
{
    running = true;
    sampler = std::thread([] {
        while (running) {
            const double resident = readResidentMb();
            if (resident > highest.residentMb) {
                const struct mallinfo2 info = mallinfo2();
                highest.residentMb = resident;
                {
                    std::lock_guard lock(stageMutex);
                    highest.stage = stage;
                }
                highest.threads = threadsByName();
                highest.heapInUseMb = double(info.uordblks) / (1024.0 * 1024.0);
                highest.heapFreeMb = double(info.fordblks) / (1024.0 * 1024.0);
                highest.mappedMb = double(info.hblkhd) / (1024.0 * 1024.0);
                highest.heaps = heapsNow();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

void stop(const char* device)
{
    if (!running)
        return;
    running = false;
    sampler.join();
    std::string threads;
    for (const auto& [name, n] : highest.threads)
        threads += (threads.empty() ? "" : ", ") + std::to_string(n) + " " + name;
    std::printf("%-7s highest sampled %.1f MB during \"%s\": %.1f MB heap in use, %.1f MB free in the heaps, "
                "%.1f MB mapped; threads: %s\n",
        device, highest.residentMb, highest.stage.c_str(), highest.heapInUseMb, highest.heapFreeMb, highest.mappedMb,
        threads.c_str());
    // The allocator's heaps then (one for each thread that allocated at once, up to its limit).
    std::string heaps;
    for (const auto& [current, free] : highest.heaps)
        if (current >= 1.0)
            heaps += (heaps.empty() ? "" : ", ") + std::to_string(int(current + 0.5)) + "/"
                + std::to_string(int(free + 0.5));
    std::printf("%-7s then %zu allocator heaps; those of 1 MB or more, MB in all/free: %s; %zu heaps at the end\n",
        device, highest.heaps.size(), heaps.c_str(), heapsNow().size());
}
} // namespace peak

using benchapp::RoundTrip;
using benchapp::settle;
using benchapp::Step;
using benchapp::turn;
using benchapp::waitFor;

int failures = 0;

// "--picture-times": after each step, the real time from the step's action to the last picture that
// came into the photos' or the map tiles' memory cache (once nothing more has come for 500 ms).
bool pictureTimes = false;

qint64 lastPictureMs(const QElapsedTimer& sinceAct)
{
    auto held = [] {
        return platform::ImageLoader::shared().memoryCost()
            + platform::map::MapTileLayer::sharedTileLoader().memoryCost();
    };
    qint64 was = held();
    qint64 last = -1;
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < 500 && sinceAct.elapsed() < 10000) {
        settle(50);
        QThread::msleep(2);
        if (const qint64 now = held(); now != was) {
            was = now;
            last = sinceAct.elapsed();
            quiet.restart();
        }
    }
    return last;
}

void walk(const char* device, const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        peak::setStage(step.name);
        QElapsedTimer sinceAct;
        sinceAct.start();
        step.act();
        const bool came = !step.came || waitFor(step.came);
        if (pictureTimes) {
            const qint64 cameMs = sinceAct.elapsed();
            const qint64 pictures = lastPictureMs(sinceAct);
            std::printf("%-7s %-28s came in %lld ms, %s\n", device, step.name, static_cast<long long>(cameMs),
                pictures < 0 ? "no picture after it" : qPrintable(QStringLiteral("its last picture in %1 ms").arg(pictures)));
        }
        settle();
        std::printf("%-7s %-28s %8.1f MB resident, %6.1f MB heap in use%s\n", device, step.name, residentMb(),
            heapInUseMb(), came ? "" : "  (did not come)");
        std::fflush(stdout);
        if (!came)
            ++failures;
    }
}

// Until the stand-in has answered what the rounds asked: a round on the stepped clock takes a fraction
// of the time a user takes, and the answers still on their way (and what they hold) are no growth.
void drain(int ms = 4000)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) {
        AnimationClock::advance(50);
        turn();
        QThread::msleep(5);
    }
}

bool round(const RoundTrip& screen)
{
    screen.open();
    const bool opened = !screen.opened || waitFor(screen.opened);
    settle(600);
    screen.close();
    const bool closed = !screen.closed || waitFor(screen.closed);
    settle(600);
    return opened && closed;
}

// "--only NAME": the rounds of that screen alone (to look into one that grows).
QString onlyScreen;
// "--per-round": the heap and the caches after each round.
bool perRound = false;

void rounds(const char* device, const std::vector<RoundTrip>& screens, int count)
{
    for (const RoundTrip& screen : screens) {
        if (!onlyScreen.isEmpty() && onlyScreen != QLatin1String(screen.name))
            continue;
        peak::setStage(std::string(screen.name) + ", rounds");
        // The first rounds fill what the app keeps on purpose (caches with bounds, a screen kept for reuse,
        // the allocator's arenas of the threads that decode pictures).
        bool ok = true;
        for (int i = 0; ok && i < 5; ++i)
            ok = round(screen);
        drain();
        const qsizetype screensBefore = platform::ViewController::allViewControllers().size();
        const qsizetype widgetsBefore = QApplication::allWidgets().size();
        const double before = residentMb();
        const double heapBefore = heapInUseMb();
        const double photosBefore = photosMb();
        const double tilesBefore = tilesMb();
        const qsizetype objectsBefore = live::count();
        const auto classesBefore = live::byClass();
        for (int i = 0; ok && i < count; ++i) {
            ok = round(screen);
            if (perRound)
                std::printf("  round %2d: %7.2f MB heap in use, photos' cache %.2f MB, tiles' cache %.2f MB, %lld objects\n",
                    i + 1, heapInUseMb(), photosMb(), tilesMb(), static_cast<long long>(live::count()));
        }
        drain();
        const double growth = residentMb() - before;
        const double heap = heapInUseMb() - heapBefore;
        // The photos' memory cache fills up to its bound as a screen's pictures come in over the rounds
        // (a building's listings' photos are many): that part is kept on purpose and counted apart.
        const double photos = photosMb() - photosBefore;
        // The budget is for what the app holds: the heap in use, besides the photos' bounded cache.
        const bool over = heap - std::max(0.0, photos) > kGrowthBudgetMb;
        // Screens and views left alive by the rounds, which a leak of a screen shows at once.
        const qsizetype screens = platform::ViewController::allViewControllers().size() - screensBefore;
        const qsizetype widgets = QApplication::allWidgets().size() - widgetsBefore;
        const double tiles = tilesMb() - tilesBefore;
        const qsizetype objects = live::count() - objectsBefore;
        std::printf("%-7s %-28s %+8.2f MB resident, %+7.2f MB heap in use over %d rounds (photos' cache %+.2f MB, "
                    "tiles' cache %+.2f MB; %+lld screens, %+lld views, %+lld objects)%s\n",
            device, screen.name, growth, heap, count, photos, tiles, static_cast<long long>(screens),
            static_cast<long long>(widgets), static_cast<long long>(objects),
            !ok ? "  (did not open or close)" : over ? "  OVER the 2 MB budget" : "");
        // A handful come and go with the answers still on their way; more than a round's worth is a leak.
        if (objects > count / 2 || objects < -count / 2)
            std::printf("        left alive: %s\n", live::changes(classesBefore, live::byClass()).constData());
        std::fflush(stdout);
        if (!ok || over)
            ++failures;
    }
}

int takeInt(int& argc, char** argv, const char* flag, int fallback)
{
    const char* value = benchapp::takeArgument(argc, argv, flag);
    return value ? std::atoi(value) : fallback;
}

QString takeText(int& argc, char** argv, const char* flag)
{
    const char* value = benchapp::takeArgument(argc, argv, flag);
    return value ? QString::fromLocal8Bit(value) : QString();
}

} // namespace

int main(int argc, char** argv)
{
    const int marketSize = benchapp::beginOffscreen(argc, argv);
    const int roundCount = takeInt(argc, argv, "--rounds", 50);
    const QString device = takeText(argc, argv, "--device");
    onlyScreen = takeText(argc, argv, "--only");
    bool tracePeak = false;
    for (int i = 1; i < argc;) {
        bool* flag = std::strcmp(argv[i], "--per-round") == 0 ? &perRound
            : std::strcmp(argv[i], "--trace-peak") == 0       ? &tracePeak
            : std::strcmp(argv[i], "--picture-times") == 0    ? &pictureTimes
                                                              : nullptr;
        if (!flag) {
            ++i;
            continue;
        }
        *flag = true;
        for (int j = i; j + 1 <= argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
    }
    QApplication app(argc, argv);

    if (device.isEmpty()) {
        // One process a device, one after the other, their tables on this program's output.
        int status = 0;
        for (const QString& each : { QStringLiteral("tablet"), QStringLiteral("phone") }) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            QStringList arguments { "--device", each, "--seed-size", QString::number(marketSize), "--rounds",
                QString::number(roundCount) };
            if (!onlyScreen.isEmpty())
                arguments << "--only" << onlyScreen;
            if (perRound)
                arguments << "--per-round";
            if (tracePeak)
                arguments << "--trace-peak";
            if (pictureTimes)
                arguments << "--picture-times";
            child.start(QCoreApplication::applicationFilePath(), arguments);
            child.waitForFinished(-1);
            if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
                status = 1;
        }
        return status;
    }

    live::follow();
    if (tracePeak)
        peak::start();
    QTemporaryDir dir;
    QProcess server;
    if (!benchapp::startSignedIn(server, dir, marketSize, QStringLiteral("memory-tour-password")))
        return 1;
    std::printf("%-7s %-28s %8.1f MB (signed in, no screen yet; %d listings)\n", qPrintable(device), "start",
        residentMb(), marketSize);
    {
        const benchapp::Road road = benchapp::deviceRoad(device);
        walk(qPrintable(device), road.steps);
        rounds(qPrintable(device), road.trips, roundCount);
    }
    std::printf("%-7s %-28s %8.1f MB\n", qPrintable(device), "peak (VmHWM)", [] {
        QFile status(QStringLiteral("/proc/self/status"));
        status.open(QIODevice::ReadOnly);
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        return 0.0;
    }());
    peak::stop(qPrintable(device));
    benchapp::stopServer(server);
    return failures == 0 ? 0 : 1;
}
