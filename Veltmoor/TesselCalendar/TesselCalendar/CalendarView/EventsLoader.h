#pragma once

#include "Veltmoor/TesselCalendar/TesselCalendar/CalendarView/CalendarEvent.h"

#include <QList>

#include <functional>
#include <optional>

// The events of the device's calendars for the month calendar. The app reads no device calendar: the loader
// keeps its interface and never completes.
class EventsLoader
{
public:
    EventsLoader() = default;
    static void load(const QDateTime& from, const QDateTime& to,
        const std::function<void(const std::optional<QList<CalendarEvent>>&)>& complete);
};

// An event of a device calendar, as far as the calendar component reads one.
struct EKEvent
{
    QDateTime startDate;
    QDateTime endDate;
    // Less than one whole calendar day from start to end (either way), in the device's calendar.
    bool isOneDay() const;
};

namespace CalendarText {
// The user-perceived characters from offset `from` up to (not including) `to`; the caller keeps both within
// the text.
QString subscript(const QString& text, int from, int to);
} // namespace CalendarText
