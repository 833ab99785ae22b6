#include "Veltmoor/Models/ServiceTimestamp.h"

#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Search/ElasticsearchDateFormatter.h"
#include "platform/core/Json.h"

#include <QTimeZone>

namespace {

// Milliseconds since the epoch for a timestamp written exactly as the service writes it
// ("2018-06-16T13:05:00.000-0400": ASCII digits, every field in range, a numeric offset);
// nothing for any other text, which the shared formatter then judges. Reading the one common
// form directly keeps the general formatter out of record building, where it was the slowest
// step by far. Years before 1600 go to the formatter too, since its calendar is Julian before
// the Gregorian reform.
std::optional<qint64> fixedFormMSecs(QStringView text)
{
    constexpr qsizetype length = 28; // yyyy-MM-ddTHH:mm:ss.SSS+hhmm
    if (text.size() != length)
        return std::nullopt;
    bool ok = true;
    auto field = [&](qsizetype from, qsizetype count) {
        int value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                ok = false;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    auto at = [&](qsizetype i, char16_t c) { return text[i].unicode() == c; };
    if (!at(4, u'-') || !at(7, u'-') || !at(10, u'T') || !at(13, u':') || !at(16, u':') || !at(19, u'.'))
        return std::nullopt;
    const bool behind = at(23, u'-');
    if (!behind && !at(23, u'+'))
        return std::nullopt;
    const int year = field(0, 4), month = field(5, 2), day = field(8, 2);
    const int hour = field(11, 2), minute = field(14, 2), second = field(17, 2), milli = field(20, 3);
    const int offsetHours = field(24, 2), offsetMinutes = field(26, 2);
    if (!ok || year < 1600 || !QDate::isValid(year, month, day) || hour > 23 || minute > 59 || second > 59
        || offsetHours > 23 || offsetMinutes > 59)
        return std::nullopt;
    const qint64 days = QDate(year, month, day).toJulianDay() - QDate(1970, 1, 1).toJulianDay();
    const qint64 localMSecs = ((days * 24 + hour) * 60 + minute) * 60'000 + second * 1000 + milli;
    const qint64 offsetMSecs = (offsetHours * 60 + offsetMinutes) * 60'000;
    return behind ? localMSecs + offsetMSecs : localMSecs - offsetMSecs;
}

// The device's zone, read once, as the formatters read it. A date bound to a zone converts by
// that zone's own rules, where a local-time date asks the C library, which looks at the zone
// file again on every conversion.
const QTimeZone& deviceZone()
{
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    return zone;
}

} // namespace

namespace ServiceTimestamp {

std::optional<QDateTime> read(const QJsonObject& object, QStringView key)
{
    const auto text = platform::json::string(object, key);
    if (!text)
        return std::nullopt;
    return fromText(*text);
}

std::optional<QDateTime> fromText(const QString& text)
{
    if (const auto msecs = fixedFormMSecs(text))
        return QDateTime::fromMSecsSinceEpoch(*msecs, deviceZone());
    auto date = Constants::API::Elasticsearch::DateFormatter().date(text);
    // The formatter also reads years of five digits, which no archive or answer can write back.
    if (!date || !date->isValid() || date->date().year() < 1 || date->date().year() > 9999)
        return std::nullopt;
    return date;
}

QString text(const QDateTime& date)
{
    if (!date.isValid())
        return QString();
    // UTC, so that no zone offset of the device (some are not whole minutes) is rounded away.
    thread_local ElasticsearchDateFormatter formatter = [] {
        ElasticsearchDateFormatter utc;
        utc.setTimeZone(QStringLiteral("UTC"));
        return utc;
    }();
    return formatter.string(date);
}

} // namespace ServiceTimestamp
