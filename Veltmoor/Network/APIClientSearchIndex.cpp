/*
 * Builds the query bodies for the search index and turns its answers into listings; nothing is
 * sent from here. Lookups by id list and by slug share one filter wrapper and differ in index,
 * fields, sort and size. The reader expects hits that carry "fields", and for answers to the id
 * query it can also take open houses and history from "_source".
 */
#include "Veltmoor/Network/APIClient.h"

#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Models/Property.h"
#include "platform/core/Json.h"

#include <QJsonArray>

namespace {

// For the slug "a-1" the term filter comes out as {"filtered": {"filter": {"term": {"slug":
// "a-1"}}}}.
QJsonObject filtered(const QString& filterKind, const QJsonObject& condition)
{
    return QJsonObject { { QStringLiteral("filtered"),
        QJsonObject { { QStringLiteral("filter"), QJsonObject { { filterKind, condition } } } } } };
}

QJsonObject slugQuery(const QString& slug)
{
    return filtered(QStringLiteral("term"), QJsonObject { { QStringLiteral("slug"), slug } });
}

} // namespace

QJsonObject APIClient::searchIndexBodyForIDs(const QList<qint64>& ids, PropertySortingKey sort, int fromIndex)
{
    QJsonArray idList;
    for (qint64 id : ids)
        idList.append(id);
    QJsonObject sortObject;
    const QMap<QString, QString> parameter = asSearchParameter(sort);
    for (auto it = parameter.begin(); it != parameter.end(); ++it)
        sortObject.insert(it.key(), it.value());
    // "_source" is limited to the two parts that listingsFromHits reads from it; the other listing
    // data comes through "fields". Dropping either name here would leave that part unset on the
    // listings.
    return QJsonObject {
        { QStringLiteral("index"), QStringLiteral("listings") },
        { QStringLiteral("_source"), QJsonArray { QStringLiteral("open_houses"), QStringLiteral("history") } },
        { QStringLiteral("query"),
            filtered(QStringLiteral("terms"), QJsonObject { { QStringLiteral("id"), idList } }) },
        { QStringLiteral("sort"), sortObject },
        { QStringLiteral("from"), fromIndex },
        { QStringLiteral("fields"), QJsonArray::fromStringList(Property::ESRequestFields()) },
        { QStringLiteral("size"), Constants::Properties::PageSize },
    };
}

QJsonObject APIClient::searchIndexBodyForListingSlug(const QString& slug)
{
    // One hit is enough for a slug; if several listings share it, ascending price makes the
    // cheapest one the answer.
    return QJsonObject {
        { QStringLiteral("index"), QStringLiteral("listings") },
        { QStringLiteral("query"), slugQuery(slug) },
        { QStringLiteral("fields"), QJsonArray::fromStringList(Property::ESRequestFields()) },
        { QStringLiteral("from"), 0 },
        { QStringLiteral("size"), 1 },
        { QStringLiteral("sort"), QJsonObject { { QStringLiteral("listing_price"), QStringLiteral("asc") } } },
    };
}

QJsonObject APIClient::searchIndexBodyForBuildingSlug(const QString& slug)
{
    // The whole building document comes back as each hit's "_source": no field list.
    return QJsonObject {
        { QStringLiteral("index"), QStringLiteral("buildings") },
        { QStringLiteral("query"), slugQuery(slug) },
        { QStringLiteral("from"), 0 },
        { QStringLiteral("size"), 1 },
        { QStringLiteral("sort"), QJsonObject { { QStringLiteral("id"), QStringLiteral("asc") } } },
    };
}

// Returns nullopt when the answer has the wrong shape, which is different from an empty list.
std::optional<QList<std::shared_ptr<Property>>> APIClient::listingsFromHits(
    const QJsonValue& answer, bool withSource, qint64* total)
{
    using namespace platform::json;
    const std::optional<QJsonObject> outer = object(answer);
    const std::optional<QJsonObject> hits = outer ? object(*outer, u"hits") : std::nullopt;
    const std::optional<QList<QJsonObject>> entries = hits ? arrayOfObjects(*hits, u"hits") : std::nullopt;
    if (!entries)
        return std::nullopt;
    // The total is required only together with the source; without it the caller's variable is not
    // written. A null pointer is allowed and merely skips the write.
    if (withSource) {
        const std::optional<qint64> count = integer(*hits, u"total");
        if (!count)
            return std::nullopt;
        if (total)
            *total = *count;
    }

    QList<std::shared_ptr<Property>> listings;
    for (const QJsonObject& hit : *entries) {
        // A hit without "fields" is skipped, not treated as a failure. Three hits with one such
        // entry give two listings, while the total still holds the service's count, so the two
        // numbers need not agree.
        const std::optional<QJsonObject> fields = object(hit, u"fields");
        if (!fields)
            continue;
        auto listing = std::make_shared<Property>(*fields, true);
        if (withSource) {
            // Source data is optional for each hit: if "open_houses" or "history" cannot be read,
            // the listing is kept without that update, and neither one blocks the other.
            if (const std::optional<QJsonObject> source = object(hit, u"_source")) {
                if (auto openHouses = arrayOfObjects(*source, u"open_houses")) {
                    QList<std::shared_ptr<OpenHouse>> list;
                    for (const QJsonObject& entry : *openHouses)
                        list.append(std::make_shared<OpenHouse>(entry));
                    listing->setOpenHouses(list);
                }
                if (auto history = arrayOfObjects(*source, u"history"))
                    listing->updateListingHistoryArray(*history);
            }
        }
        listings.append(listing);
    }
    return listings;
}
