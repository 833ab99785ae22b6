#pragma once

#include "Veltmoor/Models/Link.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One dated event in the history of a unit: a price, a caption, an optional percentage change
// with its caption, and links.
class Activity
{
public:
    static const QString kUnitPrice;
    static const QString kUnitTitle;
    static const QString kUnitTime;
    static const QString kUnitTerminus;
    static const QString kUnitLinks;
    static const QString kUnitPercentChange;
    static const QString kUnitPercentChangeText;

    Activity() = default;
    explicit Activity(const QJsonObject& rawData);

    // Dollars.
    double price = 0;
    QString title;
    // The service's time stamp as received.
    QString time;
    // `time` as a date; absent when it does not read as one.
    std::optional<QDateTime> date;
    // Ends the history's vertical separator line.
    bool isTerminus = false;

    // "3/7/19" in the device's zone; nothing without a date.
    std::optional<QString> dateString() const;
    QString tilteString() const { return title; }
    // Whole dollars ("$1,250,000"); nothing when the formatter gives no text.
    std::optional<QString> priceString() const;
    int numberOfLinks() const { return static_cast<int>(m_links.size()); }
    // The link at `index`; nothing outside the list.
    std::optional<Link> links(int index) const;
    // Whether the change is 0 or more; nothing without a change.
    std::optional<bool> isPercentChangeIncrease() const;
    // "3.5% below asking": the change's magnitude in its shortest form with at least one
    // fraction digit, "% " and the caption; nothing without a caption or with no (or 0) change.
    // The direction is told by isPercentChangeIncrease().
    std::optional<QString> percentChangeText() const;

private:
    QList<Link> m_links;
    // Percent (5 is five per cent).
    std::optional<double> m_change;
    std::optional<QString> m_changeTitle;
};
