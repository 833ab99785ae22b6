#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One date criterion of a search: an optional first and last day. Nothing orders the two on assignment;
// isValid() tells whether they are in order. Texts are "MM/dd/yyyy" in the device's calendar and zone.
struct DateRange
{
    DateRange() = default;
    DateRange(std::optional<QDateTime> min, std::optional<QDateTime> max)
        : min(std::move(min))
        , max(std::move(max))
    {
    }

    std::optional<QDateTime> min;
    std::optional<QDateTime> max;

    bool operator==(const DateRange&) const = default;

    // Open at either end, or the last day not before the first.
    bool isValid() const;
    // Always assign: a text that does not read as a day clears the bound.
    void setMinDate(const QString& withString);
    void setMaxDate(const QString& withString);
    // An absent text leaves its bound alone.
    void setWithStandardDateString(const std::optional<QString>& minText, const std::optional<QString>& maxText);
    std::optional<QString> minDateString() const;
    std::optional<QString> maxDateString() const;
    static std::optional<QString> dateToString(const std::optional<QDateTime>& date);
};
