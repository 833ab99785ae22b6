#pragma once
// What a direct reading of the stored market says a search should answer: the tests of the
// server's search and of the app's search encodings compare the server with this.
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace testsupport {

using ListingPredicate = std::function<bool(const QJsonObject&)>;
using ListingSortKey = std::function<std::optional<double>(const QJsonObject&)>;

// Lead (25) and future (50) listings are found only by callers who may search in their brokerage.
inline bool isVisibleListing(const QJsonObject& doc, bool callerSearchesInBrokerage)
{
    const int status = doc.value("status_code").toInt();
    return callerSearchesInBrokerage || (status != 25 && status != 50);
}

// The ids of the matching documents the caller may see, ordered by the key (missing values last; no
// key keeps no order of its own), then the newest id first.
inline std::vector<qint64> expectedListingIds(const std::vector<QJsonObject>& listings,
    const ListingPredicate& matches, const ListingSortKey& key = {}, bool descending = false,
    bool callerSearchesInBrokerage = false)
{
    std::vector<QJsonObject> found;
    std::copy_if(listings.begin(), listings.end(), std::back_inserter(found), [&](const QJsonObject& doc) {
        return isVisibleListing(doc, callerSearchesInBrokerage) && matches(doc);
    });
    std::stable_sort(found.begin(), found.end(), [&](const QJsonObject& a, const QJsonObject& b) {
        if (key) {
            const auto left = key(a);
            const auto right = key(b);
            if (left.has_value() != right.has_value())
                return left.has_value();
            if (left && *left != *right)
                return descending ? *left > *right : *left < *right;
        }
        return a.value("id").toInteger() > b.value("id").toInteger();
    });
    std::vector<qint64> ids;
    for (const QJsonObject& doc : found)
        ids.push_back(doc.value("id").toInteger());
    return ids;
}

// The box around the listings' "location" ([latitude, longitude]), for boundaries drawn over part
// of the market.
struct MarketExtent {
    double south = 90, north = -90, west = 180, east = -180;
};

inline MarketExtent marketExtent(const std::vector<QJsonObject>& listings)
{
    MarketExtent extent;
    for (const QJsonObject& doc : listings) {
        const QJsonArray location = doc.value("location").toArray();
        extent.south = std::min(extent.south, location[0].toDouble());
        extent.north = std::max(extent.north, location[0].toDouble());
        extent.west = std::min(extent.west, location[1].toDouble());
        extent.east = std::max(extent.east, location[1].toDouble());
    }
    return extent;
}

} // namespace testsupport
