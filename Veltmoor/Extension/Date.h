#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Date operations the records and screens share. Everything is read and written in the
// device's time zone with the user's current calendar, fetched at each call; only the
// service's timestamps are parsed with the fixed locale "en_US_POSIX". Operations that build
// a date answer empty when the calendar cannot build it or the text does not parse.
struct Date
{
    Date() = delete;

    // Fixed durations in seconds.
    static constexpr double second = 1;
    static constexpr double minute = 60 * second;
    static constexpr double hour = 60 * minute;
    static constexpr double day = 24 * hour;

    // --- Parsing and display ---
    // "2018-03-05T14:30:00.000-0500", or a date alone ("2018-03-05", local midnight).
    static std::optional<QDateTime> dateFromISO8601(const QString& text);
    // "MM/dd/yyyy".
    static std::optional<QDateTime> stringToDate(const QString& text);
    // "Saturday, Jun 16, 2018".
    static QString asString(const QDateTime& date);
    // "Today 9:05 AM", "Yesterday 9:05 AM", " Friday 9:05 AM" (within six days) or " Jun 6 9:05 AM".
    static QString formattedRelativeString(const QDateTime& date);
    static int month(const QDateTime& date);
    static int year(const QDateTime& date);
    // Calendar days from the day of `date` to the day of `other`; negative when `other` is earlier.
    static int daysTo(const QDateTime& date, const QDateTime& other);
    // Whether both dates fall on the same local calendar day; false when either is absent.
    static bool equalDatesWithoutTime(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b);

    // --- Building dates (the calendar normalises overflowing fields: month 13 is January) ---
    static std::optional<QDateTime> startOfDay(const QDateTime& date);
    static std::optional<QDateTime> endOfDay(const QDateTime& date); // 23:59:59, no fraction
    static std::optional<QDateTime> firstDayOfMonth(); // of the current month, at midnight
    static std::optional<QDateTime> lastDayOfMonth();
    static std::optional<QDateTime> firstDayOfYear(const QDateTime& date);
    static std::optional<QDateTime> lastDayOfYear(const QDateTime& date);
    static std::optional<QDateTime> firstDay(int ofYear);
    static std::optional<QDateTime> lastDay(int ofYear);
    // The date's day, month or year replaced; the result is at midnight.
    static std::optional<QDateTime> dateWith(
        const QDateTime& date, std::optional<int> year, std::optional<int> month, std::optional<int> day);
    static std::optional<QDateTime> dateWithDay(const QDateTime& date, int day);
    static std::optional<QDateTime> dateWithMonth(const QDateTime& date, int month);
    static std::optional<QDateTime> dateWithYear(const QDateTime& date, int year);
    // The date moved by whole days, months or years; the result is at midnight.
    static std::optional<QDateTime> dateWithDayOffset(const QDateTime& date, int dayOffset);
    static std::optional<QDateTime> dateWithMonthOffset(const QDateTime& date, int monthOffset);
    static std::optional<QDateTime> dateWithYearOffset(const QDateTime& date, int yearOffset);
    // The date moved by whole seconds; the fraction of a second is dropped.
    static std::optional<QDateTime> dateWithSecondOffset(const QDateTime& date, int secondOffset);
};
