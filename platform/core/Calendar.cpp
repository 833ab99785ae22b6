/*
 * Does date arithmetic by moving one ICU Gregorian calendar about: a method takes the lock, sets
 * the calendar to the instant it was given, then reads, adds or compares fields and turns the
 * result back into a QDateTime. The calendar's position is scratch state shared by const methods,
 * so whatever an earlier call left there has to be overwritten or cleared before use. One table of
 * units drives reading, building, adding and differencing, and its order matters to the last two.
 * Failures come back as empty results.
 */
#include "platform/core/Calendar.h"
#include "platform/core/IcuSupport.h"

#include "platform/core/Clock.h"

#include <QLocale>
#include <QTimeZone>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <array>
#include <cmath>
#include <ctime>
#include <mutex>
#include <utility>

namespace platform {

using namespace icusupport;

namespace {



// The current locale decides the first day of the week, which weeks of a month depend on.
icu::Locale currentLocale()
{
    return icuLocale({});
}

struct Field
{
    // A row ties our unit to the ICU field that holds it.
    Calendar::Unit unit;
    UCalendarDateFields field;
    int offset; // added to ICU's value to give ours (ICU months start at 0)
};

// Largest unit first: the order of additions and of differences.
constexpr std::array<Field, 9> kFields { {
    { Calendar::Era, UCAL_ERA, 0 },
    { Calendar::Year, UCAL_YEAR, 0 },
    { Calendar::Month, UCAL_MONTH, 1 },
    { Calendar::WeekOfMonth, UCAL_WEEK_OF_MONTH, 0 },
    { Calendar::Day, UCAL_DATE, 0 },
    { Calendar::Hour, UCAL_HOUR_OF_DAY, 0 },
    { Calendar::Minute, UCAL_MINUTE, 0 },
    { Calendar::Second, UCAL_SECOND, 0 },
    { Calendar::Weekday, UCAL_DAY_OF_WEEK, 0 },
} };

// Weekday leaves the switch by break, so the function ends in a return whatever value comes in.
std::optional<int>& slot(DateComponents& c, Calendar::Unit unit)
{
    switch (unit) {
    case Calendar::Era:
        return c.era;
    case Calendar::Year:
        return c.year;
    case Calendar::Month:
        return c.month;
    case Calendar::WeekOfMonth:
        return c.weekOfMonth;
    case Calendar::Day:
        return c.day;
    case Calendar::Hour:
        return c.hour;
    case Calendar::Minute:
        return c.minute;
    case Calendar::Second:
        return c.second;
    case Calendar::Weekday:
        break;
    }
    return c.weekday;
}

// Casting const away only reuses the switch above; the result is const again, so nothing is
// written through it.
const std::optional<int>& slot(const DateComponents& c, Calendar::Unit unit)
{
    return slot(const_cast<DateComponents&>(c), unit);
}

} // namespace

struct Calendar::Impl
{
    QString zoneId; // empty: the system zone
    // Stays invalid while zoneId is empty; toDateTime() then uses Qt's local time instead.
    QTimeZone qtZone;
    std::unique_ptr<icu::Calendar> calendar;
    // Guards the calendar's position. It isn't recursive, so a method holding it must not call
    // another one that locks.
    mutable std::mutex mutex;

    static std::unique_ptr<Impl> make(const QString& zoneId);

    QDateTime toDateTime(UDate when) const
    {
        // UDate is a double in milliseconds. Rounding down keeps instants before 1970 on the same
        // side as later ones: -0.5 becomes -1, where a bare cast would give 0.
        const qint64 msecs = static_cast<qint64>(std::floor(when));
        if (zoneId.isEmpty())
            return QDateTime::fromMSecsSinceEpoch(msecs);
        return QDateTime::fromMSecsSinceEpoch(msecs, qtZone);
    }

    // Callers hold the lock.
    bool setTime(const QDateTime& date) const
    {
        // On false the calendar still stands where an earlier call left it, so callers must stop
        // there.
        if (!date.isValid())
            return false;
        UErrorCode status = U_ZERO_ERROR;
        calendar->setTime(static_cast<UDate>(date.toMSecsSinceEpoch()), status);
        return U_SUCCESS(status);
    }

    std::optional<QDateTime> time() const
    {
        UErrorCode status = U_ZERO_ERROR;
        // Fields changed by set() are only resolved into an instant here, so this is also where a
        // bad combination shows up as a failure.
        const UDate when = calendar->getTime(status);
        if (U_FAILURE(status) || !std::isfinite(when))
            return std::nullopt;
        return toDateTime(when);
    }

    // Moves the calendar to the given time of its current day.
    void setTimeOfDay(int hour, int minute, int second) const
    {
        calendar->set(UCAL_HOUR_OF_DAY, hour);
        calendar->set(UCAL_MINUTE, minute);
        calendar->set(UCAL_SECOND, second);
        calendar->set(UCAL_MILLISECOND, 0);
    }

    // Besides returning midnight it leaves the calendar standing on it, which daysBetween() relies
    // on.
    std::optional<UDate> startOfDay(const QDateTime& date) const
    {
        if (!setTime(date))
            return std::nullopt;
        setTimeOfDay(0, 0, 0);
        UErrorCode status = U_ZERO_ERROR;
        const UDate when = calendar->getTime(status);
        if (U_FAILURE(status))
            return std::nullopt;
        return when;
    }
};

std::unique_ptr<Calendar::Impl> Calendar::Impl::make(const QString& zoneId)
{
    std::unique_ptr<icu::TimeZone> zone = icuZone(zoneId);
    if (!zone)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of the zone, hence release().
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone.release(), currentLocale(), status);
    if (U_FAILURE(status))
        return nullptr;
    // Lenient, so that components out of range carry over instead of failing.
    calendar->setLenient(true);
    auto impl = std::make_unique<Impl>();
    impl->zoneId = zoneId;
    if (zoneId == u"UTC" || zoneId == u"GMT")
        impl->qtZone = QTimeZone::utc();
    else if (!zoneId.isEmpty())
        impl->qtZone = QTimeZone(zoneId.toUtf8());
    // A zone ICU knows but Qt does not: results are expressed in UTC; the instant stays right.
    if (!zoneId.isEmpty() && !impl->qtZone.isValid())
        impl->qtZone = QTimeZone::utc();
    impl->calendar = std::move(calendar);
    return impl;
}

Calendar::Calendar(std::unique_ptr<Impl> impl)
    : d(std::move(impl))
{
}

Calendar Calendar::current()
{
    // An empty id asks for the system's zone.
    auto impl = Impl::make(QString());
    // ICU falls back to GMT itself when the host zone is unreadable, so this is a last resort.
    return Calendar(impl ? std::move(impl) : Impl::make(QStringLiteral("UTC")));
}

void Calendar::systemTimeZoneDidChange()
{
    // Refreshes the C library's idea of local time; the call after it does the same for ICU, which
    // takes ownership of the detected zone.
    tzset();
    // ICU keeps the zone it detected first for good, unless handed a new one.
    icu::TimeZone::adoptDefault(icu::TimeZone::detectHostTimeZone());
}

Calendar Calendar::utc()
{
    return Calendar(Impl::make(QStringLiteral("UTC")));
}

std::optional<Calendar> Calendar::withTimeZone(const QString& zoneId)
{
    auto impl = Impl::make(zoneId);
    if (!impl)
        return std::nullopt;
    return Calendar(std::move(impl));
}

Calendar::~Calendar() = default;

Calendar::Calendar(const Calendar& other)
    : d(std::make_unique<Impl>())
{
    // Only the source needs locking, as no other thread can see the new object yet. Even cloning
    // needs it, because a const method elsewhere may be moving that calendar.
    std::lock_guard lock(other.d->mutex);
    d->zoneId = other.d->zoneId;
    d->qtZone = other.d->qtZone;
    d->calendar.reset(other.d->calendar->clone());
}

Calendar& Calendar::operator=(const Calendar& other)
{
    if (this != &other) {
        // The copy is finished, and the source's lock released, before our own lock is taken. Two
        // threads assigning a = b and b = a therefore never hold both locks and can't deadlock.
        Calendar copy(other);
        std::lock_guard lock(d->mutex);
        std::swap(d->zoneId, copy.d->zoneId);
        std::swap(d->qtZone, copy.d->qtZone);
        std::swap(d->calendar, copy.d->calendar);
    }
    return *this;
}

QString Calendar::timeZoneId() const
{
    std::lock_guard lock(d->mutex);
    icu::UnicodeString id;
    // Asks ICU, since zoneId is empty for the system's zone.
    return fromIcu(d->calendar->getTimeZone().getID(id));
}

DateComponents Calendar::components(Units units, const QDateTime& date) const
{
    DateComponents out;
    std::lock_guard lock(d->mutex);
    if (!d->setTime(date))
        return out;
    for (const Field& f : kFields) {
        if (!units.testFlag(f.unit))
            continue;
        // A fresh status for each field, because ICU calls do nothing once handed a failed one; a
        // field that fails is left empty and the rest are still read.
        UErrorCode status = U_ZERO_ERROR;
        const int32_t value = d->calendar->get(f.field, status);
        if (U_SUCCESS(status))
            slot(out, f.unit) = value + f.offset;
    }
    return out;
}

std::optional<int> Calendar::component(Unit unit, const QDateTime& date) const
{
    // Takes no lock here, since components() does.
    return slot(components(unit, date), unit);
}

std::optional<QDateTime> Calendar::date(const DateComponents& components) const
{
    std::lock_guard lock(d->mutex);
    // Unsets the fields left by the previous call, so that those not given fall back to ICU's
    // defaults.
    d->calendar->clear();
    for (const Field& f : kFields) {
        // ICU lets the most recently set fields decide the day, so setting these could override
        // the day of the month.
        if (f.unit == WeekOfMonth || f.unit == Weekday)
            continue;
        // Tests for presence, not for zero, so day 0 is passed on. Month 13 is set as 12, which
        // the lenient calendar carries into January.
        if (const auto& value = slot(components, f.unit))
            d->calendar->set(f.field, *value - f.offset);
    }
    return d->time();
}

std::optional<QDateTime> Calendar::dateByAdding(const DateComponents& amounts, const QDateTime& date) const
{
    std::lock_guard lock(d->mutex);
    if (!d->setTime(date))
        return std::nullopt;
    // The order changes results: January 30 plus a month and a day goes to February 28, then March
    // 1 in a common year, while the day first would end on February 28. Field offsets don't apply,
    // as these are amounts.
    for (const Field& f : kFields) {
        if (f.unit == Weekday)
            continue;
        const auto& amount = slot(amounts, f.unit);
        if (!amount || *amount == 0)
            continue;
        UErrorCode status = U_ZERO_ERROR;
        // A week is seven days whichever week field names it.
        d->calendar->add(f.unit == WeekOfMonth ? UCAL_WEEK_OF_YEAR : f.field, *amount, status);
        if (U_FAILURE(status))
            return std::nullopt;
    }
    return d->time();
}

std::optional<QDateTime> Calendar::dateByAdding(Unit unit, int amount, const QDateTime& date) const
{
    DateComponents amounts;
    // A Weekday amount is skipped by the call below, which then returns the date unmoved.
    slot(amounts, unit) = amount;
    return dateByAdding(amounts, date);
}

DateComponents Calendar::components(Units units, const QDateTime& from, const QDateTime& to) const
{
    DateComponents out;
    // Checked here because `to` never passes through setTime(), which rejects an invalid `from`.
    if (!to.isValid())
        return out;
    std::lock_guard lock(d->mutex);
    if (!d->setTime(from))
        return out;
    const UDate target = static_cast<UDate>(to.toMSecsSinceEpoch());
    // From January 1 to March 4 of a common year, Month and Day give 2 and 3, while Day alone
    // gives 62.
    for (const Field& f : kFields) {
        if (!units.testFlag(f.unit) || f.unit == Era || f.unit == Weekday)
            continue;
        UErrorCode status = U_ZERO_ERROR;
        // Each difference moves the calendar on by what it counted, so the next, smaller unit
        // counts only the rest.
        const int32_t value
            = d->calendar->fieldDifference(target, f.unit == WeekOfMonth ? UCAL_WEEK_OF_YEAR : f.field, status);
        // Drops what was counted so far, since later units would be measured from a wrong
        // position.
        if (U_FAILURE(status))
            return {};
        slot(out, f.unit) = value;
    }
    return out;
}

std::optional<QDateTime> Calendar::startOfDay(const QDateTime& date) const
{
    std::lock_guard lock(d->mutex);
    const auto when = d->startOfDay(date);
    if (!when)
        return std::nullopt;
    return d->toDateTime(*when);
}

std::optional<QDateTime> Calendar::endOfDay(const QDateTime& date) const
{
    std::lock_guard lock(d->mutex);
    if (!d->setTime(date))
        return std::nullopt;
    d->setTimeOfDay(23, 59, 59);
    return d->time();
}

std::optional<int> Calendar::daysBetween(const QDateTime& from, const QDateTime& to) const
{
    std::lock_guard lock(d->mutex);
    // `to` goes first: the second call leaves the calendar on the midnight of `from`, where the
    // difference below starts counting. Swapping them would make it start from the wrong day.
    const auto end = d->startOfDay(to);
    if (!end || !d->startOfDay(from))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t days = d->calendar->fieldDifference(*end, UCAL_DATE, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return days;
}

std::optional<int> Calendar::daysInMonth(const QDateTime& date) const
{
    std::lock_guard lock(d->mutex);
    if (!d->setTime(date))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // Depends on the month the calendar now stands in, so February gives 28 or 29.
    const int32_t days = d->calendar->getActualMaximum(UCAL_DATE, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return days;
}

bool Calendar::isDate(const QDateTime& date, const QDateTime& sameDayAs) const
{
    // Without this, two invalid dates would compare equal, as both give empty components.
    if (!date.isValid() || !sameDayAs.isValid())
        return false;
    // The era is needed because years are numbered within it: 1 BC and AD 1 both have year 1.
    const Units day = Units(Era) | Year | Month | Day;
    return components(day, date) == components(day, sameDayAs);
}

bool Calendar::isDateInToday(const QDateTime& date) const
{
    return isDate(date, Clock::now());
}

bool Calendar::isDateInYesterday(const QDateTime& date) const
{
    // Steps back a calendar day, not 24 hours, so days of 23 or 25 hours don't shift the answer.
    const auto yesterday = dateByAdding(Day, -1, Clock::now());
    return yesterday && isDate(date, *yesterday);
}

std::optional<int> Calendar::daysAgo(const QDateTime& date) const
{
    return daysBetween(date, Clock::now());
}

} // namespace platform
