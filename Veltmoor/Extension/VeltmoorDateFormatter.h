#pragma once

#include "platform/core/DateFormatter.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The app's fixed date texts, in the user's locale and time zone. Each call sets its pattern on
// the formatter and leaves it there, so one instance must not be shared between threads.
class VeltmoorDateFormatter : public platform::DateFormatter
{
public:
    VeltmoorDateFormatter() = default;
    virtual ~VeltmoorDateFormatter() = default;

    virtual QString standardStringFrom(const QDateTime& date); // 06/16/2018
    virtual QString standardStringFromTwoDigitYear(const QDateTime& date); // 6/16/18
    virtual QString standardStringFormDashes(const QDateTime& date); // 06-16-2018
    virtual QString monthAndYearStringFrom(const QDateTime& date); // June 2018
    virtual QString weekdayAndDateStringFrom(const QDateTime& date); // Saturday, Jun 16, 2018
    virtual QString openHouseTimeFormat(const QDateTime& date); // Jun 16, 1:05 PM

    // The time range of an open house: "Sat, Jun 16, 1 - 3:30 PM". Empty without both ends.
    virtual QString openHouseTimeFormat(
        const std::optional<QDateTime>& startTime, const std::optional<QDateTime>& endTime);

    // Any open-house record with optional `startTime` and `endTime`.
    template<typename OpenHouse> QString openHouseTimeFormat(const OpenHouse& openHouse)
    {
        return openHouseTimeFormat(openHouse.startTime, openHouse.endTime);
    }

private:
    QString format(const QString& pattern, const QDateTime& date);
};
