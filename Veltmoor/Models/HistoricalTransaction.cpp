#include "Veltmoor/Models/HistoricalTransaction.h"

#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Extension/Date.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Json.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"

#include <algorithm>
#include <cmath>
#include <limits>

const QString HistoricalTransaction::kAddressKey = QStringLiteral("address");
const QString HistoricalTransaction::kApartmentNumberKey = QStringLiteral("apartment_number");
const QString HistoricalTransaction::kGrossSQFTKey = QStringLiteral("gross_square_feet");
const QString HistoricalTransaction::kPropertyTypeCodeKey = QStringLiteral("property_type_code");
const QString HistoricalTransaction::kSaleDateKey = QStringLiteral("sale_date");
const QString HistoricalTransaction::kSalePriceKey = QStringLiteral("sale_price");
const QString HistoricalTransaction::kSalePricePerSQFTKey = QStringLiteral("sale_price_per_sqft");
const QString HistoricalTransaction::kDocumentUrlKey = QStringLiteral("document_url");
const QString HistoricalTransaction::kBuyerNameKey = QStringLiteral("buyer_name");
const QString HistoricalTransaction::kSellerNameKey = QStringLiteral("seller_name");

namespace {

const QString dayPattern = QStringLiteral("yyyy-MM-dd");

std::optional<QString> nonEmptyText(const QJsonObject& rawData, const QString& key)
{
    auto text = platform::json::string(rawData, key);
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

// Archives may hold values no server sends; an infinite amount is no amount.
std::optional<double> finiteNumber(const QJsonObject& rawData, const QString& key)
{
    auto number = platform::json::number(rawData, key);
    if (number && !std::isfinite(*number))
        return std::nullopt;
    return number;
}

std::optional<QString> wholeDollars(double amount)
{
    auto text = Constants::sharedFullCurrencyFormatter().string(amount);
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

HistoricalTransaction::HistoricalTransaction(const QJsonObject& rawData)
    : BaseModel(rawData)
{
    if (auto number = platform::json::string(rawData, kApartmentNumberKey))
        apartmentNumber = *number;

    if (auto code = platform::json::integer(rawData, kPropertyTypeCodeKey)) {
        // A code out of int range must not wrap onto a real one.
        const bool fits = *code >= std::numeric_limits<int>::min() && *code <= std::numeric_limits<int>::max();
        if (auto type = fits ? PropertyType::fromRawValue(static_cast<int>(*code)) : std::nullopt) {
            propertyType = *type;
            if (*type == PropertyType::singleFamilyTownhouse || *type == PropertyType::multiFamilyTownhouse)
                apartmentNumber = QStringLiteral("HOUSE");
        }
    }

    url = nonEmptyText(rawData, kDocumentUrlKey);

    if (auto address = platform::json::string(rawData, kAddressKey))
        buildingAddress = *address;

    if (auto text = platform::json::string(rawData, kSaleDateKey)) {
        platform::DateFormatter formatter(dayPattern);
        if (auto day = formatter.date(*text); day && day->isValid()) {
            saleDateObject = *day;
            // Every abbreviated month takes a point but May, which is not abbreviated.
            formatter.setDateFormat(Date::month(*day) == 5 ? QStringLiteral("MMM yyyy") : QStringLiteral("MMM. yyyy"));
            saleDate = formatter.string(*day);
        }
    }

    if (auto area = platform::json::integer(rawData, kGrossSQFTKey))
        grossSQFT = *area;

    if (auto price = finiteNumber(rawData, kSalePriceKey)) {
        salePrice = *price;
        const auto text = salePrice > nonMarketPriceLimit ? wholeDollars(salePrice) : std::nullopt;
        salePriceString = text.value_or(QStringLiteral("Non-Market"));
    }

    if (auto price = finiteNumber(rawData, kSalePricePerSQFTKey)) {
        salePriceSQFT = *price;
        if (salePriceSQFT > 0)
            sqftPriceString = wholeDollars(salePriceSQFT);
    }

    buyerName = nonEmptyText(rawData, kBuyerNameKey);
    sellerName = nonEmptyText(rawData, kSellerNameKey);
}

QString HistoricalTransaction::codingClassName()
{
    return QStringLiteral("Veltmoor.HistoricalTransaction");
}

void HistoricalTransaction::encode(platform::KeyedArchiver& archiver) const
{
    BaseModel::encode(archiver);
    archiver.encodeString(apartmentNumber, kApartmentNumberKey);
    // The day in the form the JSON constructor reads, so a sale read back keeps its date; a
    // sale without one writes nothing here.
    if (saleDateObject && saleDateObject->isValid())
        archiver.encodeString(platform::DateFormatter(dayPattern).string(*saleDateObject), kSaleDateKey);
    archiver.encodeInteger(grossSQFT, kGrossSQFTKey);
    // A sale that came without a price writes none, so it does not read back as "Non-Market".
    if (!salePriceString.isEmpty() || salePrice != 0)
        archiver.encodeDouble(salePrice, kSalePriceKey);
}

QJsonObject HistoricalTransaction::decodeToDict(const platform::KeyedUnarchiver& coder)
{
    QJsonObject dict = BaseModel::decodeToDict(coder);
    for (const QString& key : { kApartmentNumberKey, kSaleDateKey }) {
        if (!coder.containsValueForKey(key))
            continue;
        if (auto text = coder.decodeString(key))
            dict.insert(key, *text);
    }
    if (coder.containsValueForKey(kGrossSQFTKey))
        dict.insert(kGrossSQFTKey, coder.decodeInteger(kGrossSQFTKey));
    if (coder.containsValueForKey(kSalePriceKey)) {
        const double price = coder.decodeDouble(kSalePriceKey);
        if (std::isfinite(price))
            dict.insert(kSalePriceKey, price);
    }
    return dict;
}

std::shared_ptr<HistoricalTransaction> HistoricalTransaction::fromCoder(platform::KeyedUnarchiver& coder)
{
    return std::make_shared<HistoricalTransaction>(decodeToDict(coder));
}

void HistoricalTransaction::sortBySaleDate(QList<std::shared_ptr<HistoricalTransaction>>& sales, SaleDateOrder order)
{
    const auto dateOf = [](const std::shared_ptr<HistoricalTransaction>& sale) -> std::optional<QDateTime> {
        if (!sale || !sale->saleDateObject || !sale->saleDateObject->isValid())
            return std::nullopt;
        return sale->saleDateObject;
    };
    // A total order: dated sales by date, then every undated one.
    std::stable_sort(sales.begin(), sales.end(), [&](const auto& a, const auto& b) {
        const auto dateA = dateOf(a);
        const auto dateB = dateOf(b);
        if (!dateA || !dateB)
            return dateA.has_value() && !dateB.has_value();
        return order == SaleDateOrder::NewestFirst ? *dateA > *dateB : *dateA < *dateB;
    });
}
