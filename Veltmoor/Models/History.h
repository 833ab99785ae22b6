#pragma once

#include "Veltmoor/Models/Activity.h"
#include "Veltmoor/Models/ListingInfo.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One listing in the history of a unit (apartment), with its events. The listing JSON carries
// the unit's sale and rental histories under "unit" → "history" → "sales" / "rentals".
class History
{
public:
    static const QString kUnit;
    static const QString kUnitHistory;
    static const QString kUnitSales;
    static const QString kUnitRentals;
    static const QString kUnitSortDate;
    static const QString kUnitListings;
    static const QString kUnitActivity;

    History() = default;
    explicit History(const QJsonObject& rawData);

    // The histories of one list, the last of the array first; elements that are not objects
    // are skipped.
    static QList<History> parseUnitHistories(const QJsonArray& histories);

    // "sort_date" as received.
    QString sortDate;
    // `sortDate` as a date; absent when it does not read as one.
    std::optional<QDateTime> date;
    // In the array's order.
    QList<ListingInfo> listingInfos;
    // The last event of the array first.
    QList<Activity> activities;

    // The first listing's identifier and name; nothing without listings.
    std::optional<qint64> listingID() const;
    std::optional<QString> listingName() const;
};
