#pragma once

#include "platform/core/Calendar.h"

#include <QString>

#include <memory>
#include <optional>

namespace platform {

// An amount of time as words, one unit only, in full: "2 hours", "1 day", "3 weeks". The largest
// allowed unit with a non-zero amount is written; smaller units are cut off, never rounded
// (1 day 23 hours is "1 day"). Amounts in larger units that are not allowed fold into the
// largest allowed one where the conversion is fixed (1 day 2 hours with only hours allowed is
// "26 hours"). Words come from ICU in the formatter's locale.
//
// Every method is safe to call from any thread.
class DateComponentsFormatter
{
public:
    DateComponentsFormatter();
    ~DateComponentsFormatter();
    DateComponentsFormatter(const DateComponentsFormatter&) = delete;
    DateComponentsFormatter& operator=(const DateComponentsFormatter&) = delete;

    // Any of Year, Month, WeekOfMonth (weeks), Day, Hour, Minute, Second. By default all but
    // weeks.
    Calendar::Units allowedUnits() const;
    void setAllowedUnits(Calendar::Units units);

    // An ICU locale id; empty means the current locale.
    void setLocale(const QString& localeId);

    // Empty when no unit is allowed, or when the amount cannot be put in the allowed units
    // (months into days: a month has no fixed length).
    std::optional<QString> string(const DateComponents& components) const;
    // The time from `from` to `to`, counted in `calendar`.
    std::optional<QString> string(const QDateTime& from, const QDateTime& to, const Calendar& calendar) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform
