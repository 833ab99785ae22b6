/*
 * Converts the two bounds of a range from and to text and checks their order, with parsing done by
 * the single-bound setters and formatting by dateToString.
 */
#include "Veltmoor/Search/DateRange.h"

#include "Veltmoor/Extension/Date.h"
#include "Veltmoor/Extension/VeltmoorDateFormatter.h"

bool DateRange::isValid() const
{
    if (!min || !max)
        return true;
    // Equal moments pass. Times count: on one day, 18:00 to 09:00 is out of order.
    return *max >= *min;
}

void DateRange::setMinDate(const QString& withString)
{
    min = Date::stringToDate(withString);
}

void DateRange::setMaxDate(const QString& withString)
{
    max = Date::stringToDate(withString);
}

void DateRange::setWithStandardDateString(const std::optional<QString>& minText, const std::optional<QString>& maxText)
{
    if (minText)
        setMinDate(*minText);
    if (maxText)
        setMaxDate(*maxText);
}

std::optional<QString> DateRange::minDateString() const
{
    return dateToString(min);
}

std::optional<QString> DateRange::maxDateString() const
{
    return dateToString(max);
}

std::optional<QString> DateRange::dateToString(const std::optional<QDateTime>& date)
{
    // An open bound has no text, not an empty one.
    if (!date)
        return std::nullopt;
    VeltmoorDateFormatter formatter;
    return formatter.standardStringFrom(*date);
}
