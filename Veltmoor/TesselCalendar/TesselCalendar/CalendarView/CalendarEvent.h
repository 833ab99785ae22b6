#pragma once

#include <QDateTime>
#include <QString>

// One event of the month calendar; only its start places it on the grid.
struct CalendarEvent
{
    CalendarEvent() = default;
    CalendarEvent(QString title, QDateTime startDate, QDateTime endDate)
        : title(std::move(title))
        , startDate(std::move(startDate))
        , endDate(std::move(endDate))
    {
    }

    QString title;
    QDateTime startDate;
    QDateTime endDate;

    bool operator==(const CalendarEvent&) const = default;
};
