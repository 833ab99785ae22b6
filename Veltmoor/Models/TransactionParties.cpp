/*
 * Builds the record of one sale from its JSON object. fromJson() reads the two party lists first,
 * because they decide whether there is a record at all and because their sizes are needed later
 * for the additional counts. Price, unit and date are optional, and lacking them does not reject
 * the sale.
 */
#include "Veltmoor/Models/TransactionParties.h"

#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Search/ISODateFormatter.h"
#include "platform/core/Json.h"

const QString TransactionParties::kBuyersKey = QStringLiteral("buyers");
const QString TransactionParties::kSellersKey = QStringLiteral("sellers");
const QString TransactionParties::kUnitNumberKey = QStringLiteral("unit_number");
const QString TransactionParties::kPriceKey = QStringLiteral("price");
const QString TransactionParties::kSaleDateKey = QStringLiteral("sale_date");
const QString TransactionParties::kTotalBuyersKey = QStringLiteral("total_buyers");
const QString TransactionParties::kTotalSellersKey = QStringLiteral("total_sellers");

namespace {

// An absent or unusable list comes back empty, so the caller needs only one test for "no parties".
QList<TransactionParty> parties(const QJsonObject& rawData, const QString& key)
{
    QList<TransactionParty> result;
    if (auto objects = platform::json::arrayOfObjects(rawData, key)) {
        result.reserve(objects->size());
        for (const QJsonObject& object : *objects)
            result.append(TransactionParty(object));
    }
    return result;
}

// The counted parties beyond the `listed` ones, or 0 when the count is no larger.
qint64 additional(const QJsonObject& rawData, const QString& key, qint64 listed)
{
    const auto total = platform::json::integer(rawData, key);
    // A total of 5 with 2 listed gives 3; a total of 1 with 2 listed, or no total, gives 0.
    return total && *total > listed ? *total - listed : 0;
}

} // namespace

std::optional<TransactionParties> TransactionParties::fromJson(const QJsonObject& rawData)
{
    TransactionParties result;
    result.sellers = parties(rawData, kSellersKey);
    result.buyers = parties(rawData, kBuyersKey);
    // One side is enough: a sale with sellers but no buyers is kept.
    if (result.sellers.isEmpty() && result.buyers.isEmpty())
        return std::nullopt;

    result.price = platform::json::integer(rawData, kPriceKey);
    if (auto unit = platform::json::string(rawData, kUnitNumberKey))
        result.unitNumber = QStringLiteral("#") + *unit;
    // A text that does not read as a valid day leaves saleDate absent and the rest of the record
    // intact.
    if (auto text = platform::json::string(rawData, kSaleDateKey)) {
        if (auto day = Constants::API::ISO::DateFormatter().date(*text); day && day->isValid())
            result.saleDate = *day;
    }
    // Needs the lists filled above, since their sizes are what is subtracted from the totals.
    result.additionalSellers = additional(rawData, kTotalSellersKey, result.sellers.size());
    result.additionalBuyers = additional(rawData, kTotalBuyersKey, result.buyers.size());
    return result;
}
