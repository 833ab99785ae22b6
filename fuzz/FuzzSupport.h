#pragma once

// What every fuzz target shares: one application object on the offscreen platform, a quiet
// message handler (a log line per input would be most of the work), the invariant check that
// turns a broken promise into a crash libFuzzer saves, and the archive round trip.

#include "platform/core/Json.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QJsonValue>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

// Aborts with the broken condition: libFuzzer keeps the input as a crash.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "fuzz invariant failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);               \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)

// libFuzzer's start-up hook of a target: the application as startApplication() brings it up.
#define FUZZ_START_APPLICATION(withApplication)                                                                        \
    extern "C" int LLVMFuzzerInitialize(int*, char***)                                                                 \
    {                                                                                                                  \
        fuzz::startApplication(withApplication);                                                                       \
        return 0;                                                                                                      \
    }

namespace fuzz {

// Brings up the application once, with its files in a folder of its own. The record targets
// run without one: a listing read where no application runs fetches no photo, where otherwise
// every input would queue a download that nothing here ever serves.
inline void startApplication(bool withApplication = true)
{
    static bool started = false;
    if (started)
        return;
    started = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "America/New_York");
    static QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path() + QStringLiteral("/cache")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path()));
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
            std::abort();
        }
    });
    QCoreApplication::setOrganizationName(QStringLiteral("VeltmoorFuzz"));
    QCoreApplication::setApplicationName(QStringLiteral("fuzz"));
    if (!withApplication)
        return;
    static int argc = 1;
    static char name[] = "veltmoor-fuzz";
    static char* argv[] = { name, nullptr };
    new QApplication(argc, argv); // lives as long as the process
}

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The decoded JSON of the input, fragments included, or nothing.
inline std::optional<QJsonValue> json(const uint8_t* data, size_t size)
{
    return platform::json::parse(bytes(data, size), true);
}

// A record written to an archive reads back as itself: archiving what was read gives the same
// bytes again.
template<class T> void checkArchiveRoundTrip(const T& record)
{
    const QByteArray first = platform::KeyedArchiver::archivedData(record);
    const std::shared_ptr<T> back = platform::KeyedUnarchiver::unarchivedObject<T>(first);
    FUZZ_CHECK(back);
    const QByteArray second = platform::KeyedArchiver::archivedData(*back);
    if (first != second) {
        std::fprintf(stderr, "archive of the record:\n%s\narchive of its read-back:\n%s\n", first.toHex().constData(),
            second.toHex().constData());
        FUZZ_CHECK(first == second);
    }
}

} // namespace fuzz
