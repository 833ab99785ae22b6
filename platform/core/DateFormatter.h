#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform {

// Dates to text and back, by ICU, with the settings of the platform's date formatter: a
// pattern in UTS #35 notation ("yyyy-MM-dd'T'HH:mm:ss.SSSZ") or date and time styles, a
// locale and a time zone. The calendar is always Gregorian, whatever the locale prefers, so
// fixed-format timestamps read the same everywhere.
//
// Parsing is strict unless made lenient: the whole text must match the pattern and every
// field must be in range ("13/45/2020" is no "MM/dd/yyyy" date).
//
// Every method is safe to call from any thread: each formatter owns its ICU objects behind its
// own lock.
class DateFormatter
{
public:
    enum class Style { None, Short, Medium, Long, Full };

    DateFormatter();
    explicit DateFormatter(const QString& pattern);
    ~DateFormatter();
    DateFormatter(const DateFormatter& other);
    DateFormatter& operator=(const DateFormatter& other);

    // Setting a pattern replaces the styles, and setting a style replaces the pattern, as the
    // last setting wins.
    QString dateFormat() const;
    void setDateFormat(const QString& pattern);
    void setDateStyle(Style style);
    void setTimeStyle(Style style);

    // An ICU locale id ("en_US", "en_US_POSIX"). Empty means the current locale.
    QString locale() const;
    void setLocale(const QString& localeId);

    // An IANA zone id ("America/New_York") or "UTC"; empty means the system zone. An unknown
    // id is refused (false) and the zone stays as it was.
    QString timeZone() const;
    bool setTimeZone(const QString& zoneId);

    bool isLenient() const;
    void setLenient(bool lenient);

    // Off by default. When on, a text that writes its own offset ("…T05:00:00.000Z", "…-0500")
    // reads as the instant at that offset, not moved into the formatter's zone, and a date is
    // written at its own offset (a local date at the device's). So the calendar fields of a
    // stored timestamp — its year, its day — come back as they were written, in every zone.
    bool keepsOffsets() const;
    void setKeepsOffsets(bool keeps);

    // Empty text for an invalid date.
    QString string(const QDateTime& date) const;
    // The instant the text names, expressed in the formatter's zone (or, with keepsOffsets, at
    // the offset the text wrote); empty when the text does not match.
    std::optional<QDateTime> date(const QString& text) const;

    // Names in the formatter's locale: "January"..., "Jan"..., "Sunday"..., "Sun"...
    QStringList monthSymbols() const;
    QStringList shortMonthSymbols() const;
    QStringList weekdaySymbols() const;
    QStringList shortWeekdaySymbols() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform
