#pragma once

#include "platform/core/Coding.h"
#include "platform/core/Json.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"
#include "support/TestPaths.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStringView>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Shared by the record tests: fixtures under tests/data/models, a fixed device zone and locale,
// and archive round trips.
namespace modelfixtures {

// ICU reads the device's zone once, so it is pinned before any test runs; the month names of
// the display texts are the en_US ones.
inline const bool devicePinned = [] {
    setenv("TZ", "America/New_York", 1);
    tzset();
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    return true;
}();

inline QJsonValue load(const char* name)
{
    QFile file(testsupport::testDataPath(u"/models/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonValue();
    return platform::json::parse(file.readAll()).value_or(QJsonValue());
}

// The array of a JSON file under tests/data (`tail` from there), or none when it cannot be read.
inline QJsonArray dataArray(QStringView tail)
{
    QFile file(testsupport::testDataPath(tail));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

inline QJsonObject object(const char* json)
{
    return platform::json::parse(QByteArray(json)).value_or(QJsonValue()).toObject();
}

inline QDateTime newYork(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone(QByteArrayLiteral("America/New_York")));
}

template<class T> std::shared_ptr<T> roundTrip(const T& record)
{
    return platform::KeyedUnarchiver::unarchivedObject<T>(platform::KeyedArchiver::archivedData(record));
}

// The reader of an archive whose root object is of T's class and holds `values`.
template<class T> std::shared_ptr<T> fromArchiveValues(const std::function<void(platform::KeyedArchiver&)>& values)
{
    struct Forged : platform::Coding
    {
        std::function<void(platform::KeyedArchiver&)> write;
        QString archivedClassName() const override { return T::codingClassName(); }
        void encode(platform::KeyedArchiver& archiver) const override { write(archiver); }
    } forged;
    forged.write = values;
    return platform::KeyedUnarchiver::unarchivedObject<T>(platform::KeyedArchiver::archivedData(forged));
}

} // namespace modelfixtures
