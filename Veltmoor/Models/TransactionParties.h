#pragma once

#include "Veltmoor/Models/TransactionParty.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The buyers and sellers of one recorded sale of a listing ("parties" of the listing JSON), with
// the unit, price and date when several units were sold together.
class TransactionParties
{
public:
    static const QString kBuyersKey;
    static const QString kSellersKey;
    static const QString kUnitNumberKey;
    static const QString kPriceKey;
    static const QString kSaleDateKey;
    static const QString kTotalBuyersKey;
    static const QString kTotalSellersKey;

    // Nothing when the object lists neither a buyer nor a seller (a list of objects, at least
    // one); the caller skips such a sale.
    static std::optional<TransactionParties> fromJson(const QJsonObject& rawData);
    // No parties; only fromJson() fills a record.
    TransactionParties() = default;

    QList<TransactionParty> buyers;
    QList<TransactionParty> sellers;
    // Parties the service counts beyond those it lists; never negative.
    qint64 additionalBuyers = 0;
    qint64 additionalSellers = 0;
    // "#" and the service's unit text ("#12B").
    std::optional<QString> unitNumber;
    // Whole dollars.
    std::optional<qint64> price;
    // Start of the sale's day in the device's zone.
    std::optional<QDateTime> saleDate;

    // Listed buyers and sellers; the additional counts are not included.
    qint64 totalParties() const { return buyers.size() + sellers.size(); }
};
