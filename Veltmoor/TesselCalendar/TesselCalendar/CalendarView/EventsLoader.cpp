#include "Veltmoor/TesselCalendar/TesselCalendar/CalendarView/EventsLoader.h"

#include "platform/core/Calendar.h"
#include "platform/core/Text.h"

void EventsLoader::load(
    const QDateTime&, const QDateTime&, const std::function<void(const std::optional<QList<CalendarEvent>>&)>&)
{
}

bool EKEvent::isOneDay() const
{
    const platform::DateComponents difference = platform::Calendar::current().components(
        platform::Calendar::Era | platform::Calendar::Year | platform::Calendar::Month | platform::Calendar::Day,
        startDate, endDate);
    return difference.era.value_or(0) == 0 && difference.year.value_or(0) == 0 && difference.month.value_or(0) == 0
        && difference.day.value_or(0) == 0;
}

namespace CalendarText {

QString subscript(const QString& text, int from, int to)
{
    return platform::text::graphemeSubstring(text, from, std::max(0, to - from));
}

} // namespace CalendarText
