#pragma once

#include <QDateTime>
#include <QFlags>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

// Calendar fields of a date, or amounts of them (a difference, or what to add). A field that
// was not asked for, or is not to be used, is empty. Months run 1-12 and weekdays 1-7 with
// Sunday = 1.
struct DateComponents
{
    std::optional<int> era;
    std::optional<int> year;
    std::optional<int> month;
    std::optional<int> weekOfMonth;
    std::optional<int> day;
    std::optional<int> hour;
    std::optional<int> minute;
    std::optional<int> second;
    std::optional<int> weekday;

    bool operator==(const DateComponents&) const = default;
};

// The Gregorian calendar in one time zone, by ICU. Dates built from components are normalised
// the way the platform's calendar does it: month 13 is January of the next year, day 0 the
// last day of the month before, and negative amounts borrow alike. Adding months keeps to the
// end of a shorter month (January 31 plus one month is February 28 or 29).
//
// "Today" and "now" come from platform::Clock, so tests can fix them.
//
// Every method is safe to call from any thread: each calendar owns its ICU calendar behind its
// own lock.
class Calendar
{
public:
    enum Unit : unsigned {
        Era = 1 << 0,
        Year = 1 << 1,
        Month = 1 << 2,
        WeekOfMonth = 1 << 3, // as an amount: whole weeks
        Day = 1 << 4,
        Hour = 1 << 5,
        Minute = 1 << 6,
        Second = 1 << 7,
        Weekday = 1 << 8,
    };
    Q_DECLARE_FLAGS(Units, Unit)

    // The system's zone.
    static Calendar current();
    // Reads the system's zone again (the TZ variable, else the host's setting) after it changed:
    // calendars and formatters of the system's zone made from then on follow the new one, as
    // Qt's local time does. Those already made keep the zone they were made with.
    static void systemTimeZoneDidChange();
    static Calendar utc();
    // An IANA zone id ("America/New_York") or "UTC"; empty for an unknown id.
    static std::optional<Calendar> withTimeZone(const QString& zoneId);

    ~Calendar();
    Calendar(const Calendar& other);
    Calendar& operator=(const Calendar& other);

    // The ICU id of the zone ("America/New_York", "UTC").
    QString timeZoneId() const;

    // The asked-for fields of `date` in this calendar's zone; all empty for an invalid date.
    DateComponents components(Units units, const QDateTime& date) const;
    std::optional<int> component(Unit unit, const QDateTime& date) const;

    // The date the given fields name, in this calendar's zone; fields left empty take the
    // values of 1 January 1970 00:00:00. Weekday and week of month are ignored.
    std::optional<QDateTime> date(const DateComponents& components) const;

    // `date` moved by each given amount, largest unit first. Weekday is ignored.
    std::optional<QDateTime> dateByAdding(const DateComponents& amounts, const QDateTime& date) const;
    std::optional<QDateTime> dateByAdding(Unit unit, int amount, const QDateTime& date) const;

    // The difference from `from` to `to` in the asked-for units, largest first, each unit
    // taking what the larger ones leave (1 year 2 months 3 days...). Negative when `to` is
    // earlier. Era and weekday are not amounts and stay empty.
    DateComponents components(Units units, const QDateTime& from, const QDateTime& to) const;

    // Midnight, and 23:59:59 (no fraction), of the day `date` falls on.
    std::optional<QDateTime> startOfDay(const QDateTime& date) const;
    std::optional<QDateTime> endOfDay(const QDateTime& date) const;

    // Calendar days from the day of `from` to the day of `to` (23:00 to 01:00 the next day is 1).
    std::optional<int> daysBetween(const QDateTime& from, const QDateTime& to) const;
    // Days in the month `date` falls in.
    std::optional<int> daysInMonth(const QDateTime& date) const;

    bool isDate(const QDateTime& date, const QDateTime& sameDayAs) const;
    bool isDateInToday(const QDateTime& date) const;
    bool isDateInYesterday(const QDateTime& date) const;
    // Calendar days from the day of `date` to today: 0 today, 1 yesterday, negative ahead.
    std::optional<int> daysAgo(const QDateTime& date) const;

private:
    struct Impl;
    explicit Calendar(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace platform

Q_DECLARE_OPERATORS_FOR_FLAGS(platform::Calendar::Units)
