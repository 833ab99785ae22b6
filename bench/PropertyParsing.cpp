// Listing records built from the service's JSON: one results page of listing objects, and a
// large search-index result, each from the answer's text.
#include "Veltmoor/Models/Property.h"

#include "platform/core/Json.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One listing in the results-page shape, with values in mixed JSON forms: the fee is text with a
// dollar sign and comma, one amenity is a boolean and another "Yes". The area is text too, and 100
// + i % 900 keeps three digits behind its comma, from "1,100" to "1,999".
QJsonObject listingObject(int i)
{
    return QJsonObject {
        { "id", 100000 + i },
        { "slug", QStringLiteral("listing-%1").arg(i) },
        { "listing_price", 450000 + 1000 * i },
        { "status_code", 100 },
        { "num_bedrooms", i % 5 },
        { "num_baths", 1.5 },
        { "sqft", QStringLiteral("1,%1").arg(100 + i % 900) },
        { "address_with_unit", QStringLiteral("%1 Harbor Street #%2A").arg(i).arg(i % 30) },
        { "list_date", "2026-02-02T10:00:00.000-0500" },
        { "building_id", 500 + i % 50 },
        { "sale_or_rental", i % 3 == 0 ? "R" : "S" },
        { "property_type_code", 540 },
        { "property_type", "Condo" },
        { "nh", "Harbor" },
        { "location", QJsonArray { 40.70 + i * 1e-5, -74.0 } },
        { "hoa_fee", "$1,250.50" },
        { "real_estate_tax", 800 },
        { "must_have_doorman", true },
        { "must_have_elevator", "Yes" },
        { "image_list_original",
            QJsonArray { QStringLiteral("https://img.example/%1/1.jpg").arg(i),
                QStringLiteral("https://img.example/%1/2.jpg").arg(i) } },
        { "history",
            QJsonArray { QJsonObject { { "id", 1 }, { "price", 500000 }, { "status_code", 100 },
                             { "created_at", "2026-01-02T10:00:00.000-0500" } },
                QJsonObject { { "id", 2 }, { "price", 450000 + 1000 * i }, { "status_code", 100 },
                    { "created_at", "2026-03-02T10:00:00.000-0500" } } } },
    };
}

// The same kind of record in the search-index shape, where each value sits in an array of its own.
// Coordinates are strings here: i = 1 gives a latitude of "40.700001".
QJsonObject hitFields(int i)
{
    // Taking a QJsonValue lets numbers and strings go through the same wrapper.
    auto one = [](const QJsonValue& value) { return QJsonArray { value }; };
    return QJsonObject {
        { "id", one(200000 + i) },
        { "listing_price", one(450000.0 + i) },
        { "num_bedrooms", one(i % 5) },
        { "num_baths", one(1.5) },
        { "sqft", one(900 + i % 400) },
        { "address_with_unit", one(QStringLiteral("%1 Park Row #%2").arg(i).arg(i % 20)) },
        { "canonical_neighborhood_name", one("Harbor") },
        { "latitude", one(QString::number(40.7 + i * 1e-6, 'f', 6)) },
        { "longitude", one("-74.0") },
        { "status_code", one(100) },
        { "sale_or_rental", one("S") },
        { "property_type", one("Condo") },
        { "list_date", one("2026-02-02T10:00:00.000-0500") },
        { "image_list_large", one(QStringLiteral("https://img.example/%1/l.jpg").arg(i)) },
        { "hoa_fee", one(1200) },
    };
}

// Compact text with the listings under one key, which the page benchmark must look up by the same
// name.
QByteArray pageText(int count)
{
    QJsonArray listings;
    for (int i = 0; i < count; ++i)
        listings.append(listingObject(i));
    return QJsonDocument(QJsonObject { { "listings", listings } }).toJson(QJsonDocument::Compact);
}

// The hit list sits two levels deep, "hits" inside "hits", next to the total; every hit keeps its
// values under "fields".
QByteArray hitsText(int count)
{
    QJsonArray hits;
    for (int i = 0; i < count; ++i)
        hits.append(QJsonObject { { "fields", hitFields(i) } });
    return QJsonDocument(QJsonObject { { "hits", QJsonObject { { "total", count }, { "hits", hits } } } })
        .toJson(QJsonDocument::Compact);
}

void BM_ListingPageOf20(benchmark::State& state)
{
    // Built before the loop, so that making the text is not timed; parsing it and creating and
    // freeing the records are.
    const QByteArray text = pageText(20);
    for (auto _ : state) {
        // The key must match the one pageText() writes: for an absent key Qt gives an empty array,
        // and the loop would then time no records without any error.
        const QJsonArray listings = platform::json::parse(text)->toObject().value("listings").toArray();
        QList<std::shared_ptr<Property>> records;
        // Reserved up front, so the list does not reallocate while records are appended.
        records.reserve(listings.size());
        for (const QJsonValue& value : listings)
            records.append(std::make_shared<Property>(value.toObject()));
        benchmark::DoNotOptimize(records);
    }
}
BENCHMARK(BM_ListingPageOf20)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SearchIndexResultOf20000(benchmark::State& state)
{
    const QByteArray text = hitsText(20000);
    for (auto _ : state) {
        const QJsonArray hits
            = platform::json::parse(text)->toObject().value("hits").toObject().value("hits").toArray();
        QList<std::shared_ptr<Property>> records;
        records.reserve(hits.size());
        // Records are built from the inner "fields" object, not from the hit itself, and with a
        // second argument of true that the results-page records do not pass.
        for (const QJsonValue& hit : hits)
            records.append(std::make_shared<Property>(hit.toObject().value("fields").toObject(), true));
        benchmark::DoNotOptimize(records);
    }
}
BENCHMARK(BM_SearchIndexResultOf20000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

// The library's own main creates no Qt application object, so a benchmark that needs widgets or an
// event loop cannot simply be added here.
BENCHMARK_MAIN();
