#include "Veltmoor/Extension/Date.h"

#include "Veltmoor/Extension/VeltmoorDateFormatter.h"

#include "platform/core/Calendar.h"
#include "platform/core/Clock.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Text.h"

using platform::Calendar;
using platform::DateComponents;

namespace {

constexpr Calendar::Units dayUnits = Calendar::Year | Calendar::Month | Calendar::Day;
constexpr Calendar::Units secondUnits = dayUnits | Calendar::Hour | Calendar::Minute | Calendar::Second;

std::optional<QDateTime> setTime(const QDateTime& date, int hour, int minute, int second)
{
    const Calendar calendar = Calendar::current();
    DateComponents parts = calendar.components(secondUnits, date);
    if (!parts.year)
        return std::nullopt;
    parts.hour = hour;
    parts.minute = minute;
    parts.second = second;
    return calendar.date(parts);
}

std::optional<QDateTime> set(
    const QDateTime& date, std::optional<int> year, std::optional<int> month, std::optional<int> day)
{
    const Calendar calendar = Calendar::current();
    DateComponents parts = calendar.components(dayUnits, date);
    if (!parts.year)
        return std::nullopt;
    if (year)
        parts.year = year;
    if (month)
        parts.month = month;
    if (day)
        parts.day = day;
    return calendar.date(parts);
}

std::optional<QDateTime> setOffset(const QDateTime& date, int years, int months, int days)
{
    const Calendar calendar = Calendar::current();
    DateComponents parts = calendar.components(dayUnits, date);
    if (!parts.year || !parts.month || !parts.day)
        return std::nullopt;
    parts.year = *parts.year + years;
    parts.month = *parts.month + months;
    parts.day = *parts.day + days;
    return calendar.date(parts);
}

} // namespace

std::optional<QDateTime> Date::dateFromISO8601(const QString& text)
{
    // Building a date parser costs a hundred times a parse, and a page of listings brings hundreds of
    // dates (each unit's history, each activity): one parser per form and thread, built once. Their
    // zone is the device's, which the date library reads once per run.
    auto parser = [](const QString& pattern) {
        platform::DateFormatter formatter(pattern);
        formatter.setLocale(QStringLiteral("en_US_POSIX"));
        return formatter;
    };
    static thread_local const platform::DateFormatter dayParser = parser(QStringLiteral("yyyy-MM-dd"));
    static thread_local const platform::DateFormatter momentParser
        = parser(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ"));
    const bool dateOnly = platform::text::graphemeCount(text) == QStringLiteral("yyyy-MM-dd").size();
    return (dateOnly ? dayParser : momentParser).date(text);
}

std::optional<QDateTime> Date::stringToDate(const QString& text)
{
    return platform::DateFormatter(QStringLiteral("MM/dd/yyyy")).date(text);
}

QString Date::asString(const QDateTime& date)
{
    return platform::DateFormatter(QStringLiteral("EEEE, MMM d, yyyy")).string(date);
}

QString Date::formattedRelativeString(const QDateTime& date)
{
    const Calendar calendar = Calendar::current();
    QString pattern = QStringLiteral("MMM d h:mm a");
    QString prefix;
    if (calendar.isDateInToday(date)) {
        pattern = QStringLiteral("h:mm a");
        prefix = QStringLiteral("Today");
    } else if (calendar.isDateInYesterday(date)) {
        pattern = QStringLiteral("h:mm a");
        prefix = QStringLiteral("Yesterday");
    } else if (calendar.daysAgo(date).value_or(0) < 6) {
        pattern = QStringLiteral("eeee h:mm a");
    }
    return prefix + u' ' + platform::DateFormatter(pattern).string(date);
}

int Date::month(const QDateTime& date)
{
    return Calendar::current().component(Calendar::Month, date).value_or(0);
}

int Date::year(const QDateTime& date)
{
    return Calendar::current().component(Calendar::Year, date).value_or(0);
}

int Date::daysTo(const QDateTime& date, const QDateTime& other)
{
    return Calendar::current().daysBetween(date, other).value_or(0);
}

bool Date::equalDatesWithoutTime(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b)
{
    if (!a || !b || !a->isValid() || !b->isValid())
        return false;
    VeltmoorDateFormatter formatter;
    return formatter.standardStringFrom(*a) == formatter.standardStringFrom(*b);
}

std::optional<QDateTime> Date::startOfDay(const QDateTime& date)
{
    return setTime(date, 0, 0, 0);
}

std::optional<QDateTime> Date::endOfDay(const QDateTime& date)
{
    return setTime(date, 23, 59, 59);
}

std::optional<QDateTime> Date::firstDayOfMonth()
{
    const Calendar calendar = Calendar::current();
    const DateComponents now = calendar.components(Calendar::Year | Calendar::Month, platform::Clock::now());
    if (!now.year)
        return std::nullopt;
    DateComponents first;
    first.year = now.year;
    first.month = now.month;
    first.day = 1;
    return calendar.date(first);
}

std::optional<QDateTime> Date::lastDayOfMonth()
{
    const std::optional<QDateTime> first = firstDayOfMonth();
    if (!first)
        return std::nullopt;
    DateComponents amounts;
    amounts.month = 1;
    amounts.day = -1;
    return Calendar::current().dateByAdding(amounts, *first);
}

std::optional<QDateTime> Date::firstDayOfYear(const QDateTime& date)
{
    return set(date, std::nullopt, 1, 1);
}

std::optional<QDateTime> Date::lastDayOfYear(const QDateTime& date)
{
    return set(date, std::nullopt, 12, 31);
}

std::optional<QDateTime> Date::firstDay(int ofYear)
{
    return set(platform::Clock::now(), ofYear, 1, 1);
}

std::optional<QDateTime> Date::lastDay(int ofYear)
{
    return set(platform::Clock::now(), ofYear, 12, 31);
}

std::optional<QDateTime> Date::dateWith(
    const QDateTime& date, std::optional<int> year, std::optional<int> month, std::optional<int> day)
{
    return set(date, year, month, day);
}

std::optional<QDateTime> Date::dateWithDay(const QDateTime& date, int day)
{
    return set(date, std::nullopt, std::nullopt, day);
}

std::optional<QDateTime> Date::dateWithMonth(const QDateTime& date, int month)
{
    return set(date, std::nullopt, month, std::nullopt);
}

std::optional<QDateTime> Date::dateWithYear(const QDateTime& date, int year)
{
    return set(date, year, std::nullopt, std::nullopt);
}

std::optional<QDateTime> Date::dateWithDayOffset(const QDateTime& date, int dayOffset)
{
    return setOffset(date, 0, 0, dayOffset);
}

std::optional<QDateTime> Date::dateWithMonthOffset(const QDateTime& date, int monthOffset)
{
    return setOffset(date, 0, monthOffset, 0);
}

std::optional<QDateTime> Date::dateWithYearOffset(const QDateTime& date, int yearOffset)
{
    return setOffset(date, yearOffset, 0, 0);
}

std::optional<QDateTime> Date::dateWithSecondOffset(const QDateTime& date, int secondOffset)
{
    const Calendar calendar = Calendar::current();
    DateComponents parts = calendar.components(secondUnits, date);
    if (!parts.second)
        return std::nullopt;
    parts.second = *parts.second + secondOffset;
    return calendar.date(parts);
}
