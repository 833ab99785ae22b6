#pragma once

#include "Veltmoor/Network/BaseModel.h"
#include "VeltmoorUtils/Enums/ListingStatusCode.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One entry of a listing's price and status history ("history" of the listing JSON), with the
// remark that states its price change against the entry before it.
class ListingHistory : public BaseModel
{
public:
    static const QString kListingIDKey;
    static const QString kPriceKey;
    static const QString kPropertyTaxKey;
    static const QString kMaintenanceKey;
    static const QString kStatusCodeKey;
    // The moment of the entry.
    static const QString kUpdateTransactionKey;

    explicit ListingHistory(const QJsonObject& rawData);

    std::optional<QString> listingID;
    // Whole dollars.
    std::optional<qint64> price;
    std::optional<qint64> propertyTax;
    std::optional<qint64> maintenance;
    std::optional<ListingStatusCode> statusCode;
    std::optional<QDateTime> date;
    // Made by addRemarks(); never read from JSON nor archived.
    std::optional<QString> remarks;

    // Same price and same status (an absent value matches only an absent one); nothing else is
    // compared.
    bool isIdenticalTo(const ListingHistory& other) const;
    // With the entry before this one: when both have prices that differ and the status did not
    // change, remarks become the change's text. Otherwise nothing changes.
    void addRemarks(const ListingHistory& previous);
    // "5.00% Price Decrease": the change in percent of the earlier price. Nothing when the
    // earlier price is 0, which gives no percentage.
    static std::optional<QString> remarkStringForPrices(qint64 start, qint64 end);

    // The history of a listing from the objects of its "history" array: an entry that repeats
    // the price and status of the kept entry before it is dropped, every other one gets its
    // remark against that entry (in the array's order), then the list is ordered newest first.
    static QList<std::shared_ptr<ListingHistory>> historyList(const QList<QJsonObject>& objects);
    // Newest first; entries without a date come last, in their previous order.
    static void sortNewestFirst(QList<std::shared_ptr<ListingHistory>>& entries);
    // The change in percent from the previous price to the latest one, the first two prices of a
    // list ordered newest first. Nothing with fewer than two prices, a previous price of 0, or a
    // change below 0.01 in magnitude.
    static std::optional<double> lastPriceChangePercent(const QList<std::shared_ptr<ListingHistory>>& newestFirst);

    // Keyed archiving of the identifier and every present field but remarks.
    static QString codingClassName();
    QString archivedClassName() const override { return codingClassName(); }
    void encode(platform::KeyedArchiver& archiver) const override;
    static QJsonObject decodeToDict(const platform::KeyedUnarchiver& coder);
    static std::shared_ptr<ListingHistory> fromCoder(platform::KeyedUnarchiver& coder);
};
