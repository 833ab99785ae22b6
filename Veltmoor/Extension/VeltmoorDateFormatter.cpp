/*
 * Builds fixed date texts by passing a pattern and a date to the private format(), which the
 * public methods share. The open-house range makes several such calls and joins their results, so
 * the formatter is left holding the pattern of its last call.
 */
#include "Veltmoor/Extension/VeltmoorDateFormatter.h"

QString VeltmoorDateFormatter::format(const QString& pattern, const QDateTime& date)
{
    // The pattern has to be set first, because string() is given nothing but the date.
    setDateFormat(pattern);
    return string(date);
}

QString VeltmoorDateFormatter::standardStringFrom(const QDateTime& date)
{
    return format(QStringLiteral("MM/dd/yyyy"), date);
}

QString VeltmoorDateFormatter::standardStringFromTwoDigitYear(const QDateTime& date)
{
    return format(QStringLiteral("M/d/yy"), date);
}

QString VeltmoorDateFormatter::standardStringFormDashes(const QDateTime& date)
{
    return format(QStringLiteral("MM-dd-yyyy"), date);
}

QString VeltmoorDateFormatter::monthAndYearStringFrom(const QDateTime& date)
{
    return format(QStringLiteral("MMMM yyyy"), date);
}

QString VeltmoorDateFormatter::weekdayAndDateStringFrom(const QDateTime& date)
{
    return format(QStringLiteral("EEEE, MMM d, yyyy"), date);
}

QString VeltmoorDateFormatter::openHouseTimeFormat(const QDateTime& date)
{
    return format(QStringLiteral("MMM d, h:mm a"), date);
}

QString VeltmoorDateFormatter::openHouseTimeFormat(
    const std::optional<QDateTime>& startTime, const std::optional<QDateTime>& endTime)
{
    // A missing end and an invalid date both give an empty text, so the dereferences below always
    // have a value.
    if (!startTime || !endTime || !startTime->isValid() || !endTime->isValid())
        return QString();

    QString text;
    if (*startTime == *endTime) {
        text = format(QStringLiteral("E, MMM d, h:mm a"), *startTime);
    } else {
        // The start's AM/PM is written when it differs from the end's: "11 AM - 1 PM", not "11 - 1 PM".
        const bool sameHalfOfDay = format(QStringLiteral("a"), *startTime) == format(QStringLiteral("a"), *endTime);
        const QString start
            = format(sameHalfOfDay ? QStringLiteral("E, MMM d, h:mm") : QStringLiteral("E, MMM d, h:mm a"), *startTime);
        const QString end = format(QStringLiteral("h:mm a"), *endTime);
        text = start + QStringLiteral(" - ") + end;
    }
    // Whole hours lose their minutes at both ends: "1:00 - 3:30 PM" becomes "1 - 3:30 PM", while
    // "1:05" stays.
    return text.remove(QStringLiteral(":00"));
}
