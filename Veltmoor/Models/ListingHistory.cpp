/*
 * Builds a listing's price and status timeline from JSON and moves its entries to and from a keyed
 * archive. historyList() makes the entries in the array's order, drops repeats, adds remarks
 * against the last kept entry and only then sorts, because the remarks depend on the array's
 * order. Its newest-first result is the order lastPriceChangePercent() needs. Restoring goes
 * through JSON again: decodeToDict() rebuilds a dictionary under the constructor's own keys and
 * fromCoder() hands it over, so a restored entry has no remarks.
 */
#include "Veltmoor/Models/ListingHistory.h"

#include "Veltmoor/Models/ServiceTimestamp.h"
#include "platform/core/Json.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"

#include <algorithm>
#include <cmath>
#include <limits>

const QString ListingHistory::kListingIDKey = QStringLiteral("listing_id");
const QString ListingHistory::kPriceKey = QStringLiteral("price");
const QString ListingHistory::kPropertyTaxKey = QStringLiteral("property_tax");
const QString ListingHistory::kMaintenanceKey = QStringLiteral("maintenance");
const QString ListingHistory::kStatusCodeKey = QStringLiteral("status_code");
const QString ListingHistory::kUpdateTransactionKey = QStringLiteral("created_at");

namespace {

std::optional<ListingStatusCode> readStatusCode(const QJsonObject& rawData, const QString& key)
{
    const auto code = platform::json::integer(rawData, key);
    // A code out of int range must not wrap onto a real one.
    if (!code || *code < std::numeric_limits<int>::min() || *code > std::numeric_limits<int>::max())
        return std::nullopt;
    return ListingStatusCode::fromRawValue(static_cast<int>(*code));
}

bool sameStatus(const std::optional<ListingStatusCode>& a, const std::optional<ListingStatusCode>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    // Both are present or both absent by now, so looking at one is enough before the two are
    // dereferenced.
    return !a || a->rawValue() == b->rawValue();
}

} // namespace

ListingHistory::ListingHistory(const QJsonObject& rawData)
    : BaseModel(rawData)
    , listingID(platform::json::string(rawData, kListingIDKey))
    , price(platform::json::integer(rawData, kPriceKey))
    , propertyTax(platform::json::integer(rawData, kPropertyTaxKey))
    , maintenance(platform::json::integer(rawData, kMaintenanceKey))
    , statusCode(readStatusCode(rawData, kStatusCodeKey))
    , date(ServiceTimestamp::read(rawData, kUpdateTransactionKey))
{
}

bool ListingHistory::isIdenticalTo(const ListingHistory& other) const
{
    return price == other.price && sameStatus(statusCode, other.statusCode);
}

void ListingHistory::addRemarks(const ListingHistory& previous)
{
    if (!price || !previous.price || *price == *previous.price)
        return;
    if (!sameStatus(statusCode, previous.statusCode))
        return;
    // An earlier price of 0 gives no text, and the remarks then stay as they were.
    if (auto text = remarkStringForPrices(*previous.price, *price))
        remarks = text;
}

std::optional<QString> ListingHistory::remarkStringForPrices(qint64 start, qint64 end)
{
    if (start == 0)
        return std::nullopt;
    // The difference in double: the integer one can overflow for extreme values.
    const float difference = static_cast<float>(std::abs(static_cast<double>(start) - static_cast<double>(end)));
    // The earlier price is the divisor, so a move and its reverse differ: 1,000,000 to 950,000
    // gives "5.00% Price Decrease", while 950,000 to 1,000,000 gives "5.26% Price Increase".
    const float percentage = difference / static_cast<float>(start) * 100.0f;
    return QString::asprintf("%.2f", static_cast<double>(percentage)) + QStringLiteral("% Price ")
        + (start > end ? QStringLiteral("Decrease") : QStringLiteral("Increase"));
}

QList<std::shared_ptr<ListingHistory>> ListingHistory::historyList(const QList<QJsonObject>& objects)
{
    QList<std::shared_ptr<ListingHistory>> entries;
    for (const QJsonObject& object : objects) {
        auto entry = std::make_shared<ListingHistory>(object);
        if (!entries.isEmpty()) {
            const ListingHistory& last = *entries.last();
            // Prices 100, 100, 90 under one status leave two entries. The second 100 goes,
            // together with its date, tax and maintenance, and 90 is compared with the first 100.
            if (last.isIdenticalTo(*entry))
                continue;
            entry->addRemarks(last);
        }
        entries.append(std::move(entry));
    }
    sortNewestFirst(entries);
    return entries;
}

void ListingHistory::sortNewestFirst(QList<std::shared_ptr<ListingHistory>>& entries)
{
    const auto dateOf = [](const std::shared_ptr<ListingHistory>& entry) -> std::optional<QDateTime> {
        // A null entry and an invalid date both count as undated, so the comparison below never
        // dereferences either.
        if (!entry || !entry->date || !entry->date->isValid())
            return std::nullopt;
        return entry->date;
    };
    // A total order (dated entries newest first, then the undated ones), which std::stable_sort
    // needs; it also keeps entries of the same moment in the server's order.
    std::stable_sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
        const auto dateA = dateOf(a);
        const auto dateB = dateOf(b);
        // With one date missing, the dated entry goes first. With both missing the answer is false
        // whichever way round they are asked, as a strict weak ordering requires.
        if (!dateA || !dateB)
            return dateA.has_value() && !dateB.has_value();
        return *dateA > *dateB;
    });
}

std::optional<double> ListingHistory::lastPriceChangePercent(const QList<std::shared_ptr<ListingHistory>>& newestFirst)
{
    QList<qint64> prices;
    for (const auto& entry : newestFirst) {
        // Entries without a price are passed over, so the two prices need not be neighbours: none,
        // 950, 1000 compares 950 with 1000 and gives -5.
        if (entry && entry->price)
            prices.append(*entry->price);
        if (prices.size() == 2)
            break;
    }
    if (prices.size() < 2 || prices[1] == 0)
        return std::nullopt;
    const double latest = static_cast<double>(prices[0]);
    const double previous = static_cast<double>(prices[1]);
    const double change = (latest - previous) / previous * 100.0;
    // Two entries that differ in status alone have the same price; their change of 0 ends here as
    // nothing.
    if (!std::isfinite(change) || std::abs(change) < 0.01)
        return std::nullopt;
    return change;
}

QString ListingHistory::codingClassName()
{
    return QStringLiteral("Veltmoor.ListingHistory");
}

void ListingHistory::encode(platform::KeyedArchiver& archiver) const
{
    BaseModel::encode(archiver);
    if (listingID)
        archiver.encodeString(*listingID, kListingIDKey);
    if (price)
        archiver.encodeInteger(*price, kPriceKey);
    if (propertyTax)
        archiver.encodeInteger(*propertyTax, kPropertyTaxKey);
    if (maintenance)
        archiver.encodeInteger(*maintenance, kMaintenanceKey);
    if (statusCode)
        archiver.encodeInteger(statusCode->rawValue(), kStatusCodeKey);
    if (date && date->isValid())
        archiver.encodeDate(*date, kUpdateTransactionKey);
}

QJsonObject ListingHistory::decodeToDict(const platform::KeyedUnarchiver& coder)
{
    QJsonObject dict = BaseModel::decodeToDict(coder);
    if (coder.containsValueForKey(kListingIDKey)) {
        if (auto text = coder.decodeString(kListingIDKey))
            dict.insert(kListingIDKey, *text);
    }
    // Only stored integers: a damaged archive's other values would otherwise read as 0.
    for (const QString& key : { kPriceKey, kPropertyTaxKey, kMaintenanceKey, kStatusCodeKey }) {
        if (const QVariant value = coder.decodeValue(key); value.typeId() == QMetaType::LongLong)
            dict.insert(key, value.toLongLong());
    }
    if (coder.containsValueForKey(kUpdateTransactionKey)) {
        // The date goes back in as a service timestamp, the form the constructor reads under this
        // key.
        if (auto date = coder.decodeDate(kUpdateTransactionKey); date && date->isValid())
            dict.insert(kUpdateTransactionKey, ServiceTimestamp::text(*date));
    }
    return dict;
}

std::shared_ptr<ListingHistory> ListingHistory::fromCoder(platform::KeyedUnarchiver& coder)
{
    return std::make_shared<ListingHistory>(decodeToDict(coder));
}
