#include "Veltmoor/MarketReports/ChartDetailList.h"

#include "Veltmoor/App/DebugManager.h"
#include "platform/core/Json.h"

const QStringList& ChartDetailList::itemKeys()
{
    static const QStringList keys { QStringLiteral("above_area_square_ft"), QStringLiteral("address"),
        QStringLiteral("bbl"), QStringLiteral("building_id"), QStringLiteral("id"), QStringLiteral("listing_price"),
        QStringLiteral("sale_price"), QStringLiteral("sale_price_per_sqft"), QStringLiteral("neighborhood"),
        QStringLiteral("unit_number"), QStringLiteral("apartment_number"), QStringLiteral("width"),
        QStringLiteral("sale_date"), QStringLiteral("listing_price_per_br"), QStringLiteral("listing_price_per_sqft"),
        QStringLiteral("adjusted_price_per_br"), QStringLiteral("adjusted_price_per_sqft"),
        QStringLiteral("num_bedrooms"), QStringLiteral("num_baths"), QStringLiteral("property_type"),
        QStringLiteral("property_type_code"), QStringLiteral("year_built"), QStringLiteral("year_last_altered"),
        QStringLiteral("num_stories") };
    return keys;
}

ChartDetailList::ChartDetailList(const QJsonValue& rawData)
{
    [&] {
        const std::optional<QJsonObject> answer = platform::json::object(rawData);
        if (!answer)
            return;
        const std::optional<QJsonObject> outer = platform::json::object(*answer, u"hits");
        if (!outer)
            return;
        const std::optional<QList<QJsonObject>> page = platform::json::arrayOfObjects(*outer, u"hits");
        const std::optional<qint64> count = platform::json::integer(*outer, u"total");
        const std::optional<QString> heading = platform::json::string(*answer, u"title");
        if (!page || !count || !heading)
            return;
        for (const QJsonObject& hit : *page) {
            const std::optional<QJsonObject> fields = platform::json::object(hit, u"fields");
            if (!fields)
                continue;
            QJsonObject row;
            QStringList known;
            for (auto it = fields->begin(); it != fields->end(); ++it) {
                if (!itemKeys().contains(it.key()))
                    continue;
                known.append(it.key());
                const QJsonArray values = it.value().toArray();
                if (it.value().isArray() && !values.isEmpty())
                    row.insert(it.key(), values.first());
            }
            hits.append(row);
            if (keys.isEmpty())
                keys = known;
        }
        total = *count;
        title = *heading;
    }();
    DebugManager::debug(QStringLiteral("hits.count: %1").arg(hits.size()));
}
