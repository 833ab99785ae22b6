/*
 * Turns a set of date components, or the span between two dates, into one amount of one unit and
 * has ICU write it as words. The date version only counts components through the calendar and
 * hands them to the other string(), which walks the unit table from years to seconds, carrying
 * amounts down until an allowed unit holds something. The settings and the ICU format, built on
 * first use and then kept, sit in Impl behind one mutex.
 */
#include "platform/core/DateComponentsFormatter.h"
#include "platform/core/IcuSupport.h"

#include <QLocale>

#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>

#include <array>
#include <mutex>

namespace platform {

using namespace icusupport;

namespace {



// A row of the table that string() walks; the order of the rows decides which unit wins and where
// a carried amount goes next.
struct UnitInfo
{
    Calendar::Unit unit;
    // How many of the next smaller unit one of this makes; 0 where no fixed number exists.
    int factorToNext;
};

// Largest first.
constexpr std::array<UnitInfo, 7> kUnits { {
    { Calendar::Year, 12 },
    { Calendar::Month, 0 },
    { Calendar::WeekOfMonth, 7 },
    { Calendar::Day, 24 },
    { Calendar::Hour, 60 },
    { Calendar::Minute, 60 },
    { Calendar::Second, 0 },
} };

// A component that is not set comes back empty, and string() counts it as zero.
std::optional<int> amountOf(const DateComponents& c, Calendar::Unit unit)
{
    switch (unit) {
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
    default:
        return std::nullopt;
    }
}

// The caller owns the returned object. Units reach this from kUnits only, so the default case
// stands for Second.
icu::MeasureUnit* createMeasureUnit(Calendar::Unit unit, UErrorCode& status)
{
    switch (unit) {
    case Calendar::Year:
        return icu::MeasureUnit::createYear(status);
    case Calendar::Month:
        return icu::MeasureUnit::createMonth(status);
    case Calendar::WeekOfMonth:
        return icu::MeasureUnit::createWeek(status);
    case Calendar::Day:
        return icu::MeasureUnit::createDay(status);
    case Calendar::Hour:
        return icu::MeasureUnit::createHour(status);
    case Calendar::Minute:
        return icu::MeasureUnit::createMinute(status);
    default:
        return icu::MeasureUnit::createSecond(status);
    }
}

} // namespace

struct DateComponentsFormatter::Impl
{
    // Weeks are not in the default, so 3 weeks alone are carried down as 3 * 7 and come out as 21
    // days.
    Calendar::Units allowed = Calendar::Units(Calendar::Year) | Calendar::Month | Calendar::Day | Calendar::Hour
        | Calendar::Minute | Calendar::Second;
    QString locale;
    // Mutable, like the format below, because the const string() has to lock and to fill the
    // cache.
    mutable std::mutex mutex;
    mutable std::unique_ptr<icu::MeasureFormat> format;
};

DateComponentsFormatter::DateComponentsFormatter()
    : d(std::make_unique<Impl>())
{
}

DateComponentsFormatter::~DateComponentsFormatter() = default;

Calendar::Units DateComponentsFormatter::allowedUnits() const
{
    std::lock_guard lock(d->mutex);
    return d->allowed;
}

void DateComponentsFormatter::setAllowedUnits(Calendar::Units units)
{
    std::lock_guard lock(d->mutex);
    // The ICU format does not depend on the units, so it is kept here, while setLocale() has to
    // drop it.
    d->allowed = units;
}

void DateComponentsFormatter::setLocale(const QString& localeId)
{
    std::lock_guard lock(d->mutex);
    d->locale = localeId;
    d->format.reset();
}

std::optional<QString> DateComponentsFormatter::string(const DateComponents& components) const
{
    std::lock_guard lock(d->mutex);
    // Walk from the largest unit down, carrying amounts of units that are not allowed into the
    // next one. The first allowed unit with a non-zero amount is the answer; if every allowed
    // unit comes out zero, the smallest allowed one is written as zero.
    constexpr qint64 limit = qint64(1) << 50; // far beyond any real span, well inside int64
    qint64 carry = 0;
    std::optional<Calendar::Unit> smallestAllowed;
    std::optional<std::pair<Calendar::Unit, qint64>> chosen;
    for (const UnitInfo& info : kUnits) {
        // With 2 weeks and 3 days and only days allowed, the week row leaves a carry of 14 and the
        // day row gets 14 + 3 = 17.
        const qint64 amount = carry + amountOf(components, info.unit).value_or(0);
        // A carry lives for one row. Without this reset, one cancelled by an opposite amount would
        // leak into the rows below.
        carry = 0;
        if (d->allowed.testFlag(info.unit)) {
            smallestAllowed = info.unit;
            if (amount != 0) {
                chosen = std::make_pair(info.unit, amount);
                break;
            }
            continue;
        }
        if (amount == 0)
            continue;
        // Not allowed: pass it down, or give up where the next unit has no fixed size.
        if (info.factorToNext == 0 || amount > limit || amount < -limit)
            return std::nullopt;
        carry = amount * info.factorToNext;
    }
    if (!chosen) {
        if (!smallestAllowed)
            return std::nullopt;
        chosen = std::make_pair(*smallestAllowed, qint64(0));
    }

    UErrorCode status = U_ZERO_ERROR;
    if (!d->format) {
        d->format = std::make_unique<icu::MeasureFormat>(icuLocale(d->locale), UMEASFMT_WIDTH_WIDE, status);
        if (U_FAILURE(status)) {
            // A format that failed to build must not stay cached, or the next call would take it
            // as ready.
            d->format.reset();
            return std::nullopt;
        }
    }
    icu::MeasureUnit* unit = createMeasureUnit(chosen->first, status);
    if (U_FAILURE(status) || !unit) {
        delete unit;
        return std::nullopt;
    }
    // The measure adopts `unit`, so nothing deletes it from here on. The cast picks the int64
    // constructor of Formattable; qint64 can be a different type of the same size, which would
    // make the call ambiguous.
    const icu::Measure measure(icu::Formattable(static_cast<int64_t>(chosen->second)), unit, status);
    if (U_FAILURE(status))
        return std::nullopt;
    icu::UnicodeString out;
    icu::FieldPosition position;
    d->format->formatMeasures(&measure, 1, out, position, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return fromIcu(out);
}

std::optional<QString> DateComponentsFormatter::string(
    const QDateTime& from, const QDateTime& to, const Calendar& calendar) const
{
    if (!from.isValid() || !to.isValid())
        return std::nullopt;
    // allowedUnits() releases the mutex before the other string() takes it. Holding it across this
    // line would deadlock, since std::mutex is not recursive.
    return string(calendar.components(allowedUnits(), from, to));
}

} // namespace platform
