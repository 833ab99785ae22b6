#pragma once
// The sample market's listing the detail benchmarks open: its full answer as recorded from the stand-in
// (nine open houses, a unit with sales and rentals on record), and what a search result holds of it.
#include "BenchPaths.h"

#include <QByteArray>
#include <QFile>
#include <QJsonObject>

namespace recordedlisting {

inline QByteArray answer()
{
    QFile file(benchSourcePath(u"/../tests/data/detail/listing.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the recorded listing answer is missing");
    return file.readAll();
}

// What a search result holds of the listing.
inline QJsonObject searchResult(const QJsonObject& full)
{
    QJsonObject result;
    for (const char* key : { "id", "address", "address_with_unit", "building_id", "listing_price", "location",
             "num_bedrooms", "num_baths", "sale_or_rental", "status_code", "main_img", "slug" })
        result.insert(QLatin1String(key), full.value(QLatin1String(key)));
    return result;
}

} // namespace recordedlisting
