#pragma once

#include "Veltmoor/Network/BaseModel.h"
#include "VeltmoorUtils/Enums/PropertyType.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One recorded sale (closing) of a unit in a building, from the building's "historicals". The
// display texts (month of the sale, price, price per square foot) are made once, while the
// record is built; writing a field afterwards changes nothing else.
class HistoricalTransaction : public BaseModel
{
public:
    static const QString kAddressKey;
    static const QString kApartmentNumberKey;
    static const QString kGrossSQFTKey;
    static const QString kPropertyTypeCodeKey;
    static const QString kSaleDateKey;
    static const QString kSalePriceKey;
    static const QString kSalePricePerSQFTKey;
    static const QString kDocumentUrlKey;
    static const QString kBuyerNameKey;
    static const QString kSellerNameKey;

    // Prices at or below this many dollars are shown as "Non-Market".
    static constexpr double nonMarketPriceLimit = 25000;

    explicit HistoricalTransaction(const QJsonObject& rawData);

    PropertyType propertyType = PropertyType::unknown;
    QString buildingAddress;
    // The unit, or "HOUSE" for a townhouse.
    QString apartmentNumber;
    // Month of the sale ("Mar. 2015", "May 2015"); empty without a readable sale date.
    QString saleDate;
    // Start of the sale's day in the device's zone; absent without a readable sale date (such a
    // sale is never taken for a recent one).
    std::optional<QDateTime> saleDateObject;
    qint64 grossSQFT = 0;
    double salePrice = 0;
    // Empty without a price, "Non-Market", or whole dollars ("$1,250,000").
    QString salePriceString;
    // Whole dollars; present only for a price per square foot above 0.
    std::optional<QString> sqftPriceString;
    double salePriceSQFT = 0;
    // Link to the recorded document; never an empty text.
    std::optional<QString> url;
    std::optional<QString> buyerName;
    std::optional<QString> sellerName;

    // Keyed archiving: the identifier, apartment number, sale date (as "yyyy-MM-dd"), gross
    // area and price (when the sale had one); the texts are made again when the record is read
    // back.
    static QString codingClassName();
    QString archivedClassName() const override { return codingClassName(); }
    void encode(platform::KeyedArchiver& archiver) const override;
    static QJsonObject decodeToDict(const platform::KeyedUnarchiver& coder);
    static std::shared_ptr<HistoricalTransaction> fromCoder(platform::KeyedUnarchiver& coder);

    enum class SaleDateOrder { OldestFirst, NewestFirst };
    // Sorts by saleDateObject; sales without a date come last in either order and keep their
    // relative order (as do sales of the same day).
    static void sortBySaleDate(QList<std::shared_ptr<HistoricalTransaction>>& sales, SaleDateOrder order);
};
