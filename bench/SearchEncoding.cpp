// Encoding one search with every criterion set, both ways: the map's query string and the list's JSON
// body (serialised as the transport sends it). Both run on the main thread at every results request.
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {

// Two benchmarks encode the same heavily filled search, one to query parameters and one to
// serialised JSON. fullSearch sets the criteria on a new model, and each benchmark builds that
// model before its loop, so the timing covers encoding alone. The criteria are written out as
// fixed values, which keeps the work comparable between runs.
std::shared_ptr<SearchModel> fullSearch()
{
    auto search = std::make_shared<SearchModel>();
    search->setNeighborhoods(QList<qint64> { 101, 102, 103, 211, 212 });
    search->setCustomBoundaries({ Polygon(QStringLiteral("Park & Slope"),
        { { 40.70, -73.99 }, { 40.71, -73.98 }, { 40.69, -73.97 }, { 40.68, -73.985 } }, QColor("#ff0000"),
        TagViewMode::labelAndButton, QStringLiteral("custom")) });
    Polygon building(QStringLiteral("1 Main St"), { { 40.70, -73.99 } }, QColor("#00ff00"), TagViewMode::labelAndButton,
        QStringLiteral("building"));
    // The id is set before setBuildings, because the list there takes a copy of the polygon; a
    // later change would not reach the search.
    building.id = 4411;
    search->setBuildings({ building });
    search->setAskingPriceRange(VLRange<qint64>(400000, 2500000));
    search->setSqFeetRange(VLRange<qint64>(600, 3000));
    search->setWidthRange(VLRange<qint64>(18, 40));
    search->setTotalRoomsRange(VLRange<double>(3.0, 7.5));
    // The dereferences here and for the activity type below need raw values that fromRawValue
    // recognises.
    search->setPropertyTypes({ *PropertyType::fromRawValue(540), *PropertyType::fromRawValue(550) });
    search->setBrokerageVisibility(SearchModel::BrokerageVisibility::DefaultVisibilities());
    search->setResaleFilter(SearchModel::ResaleFilterValue::resale);
    search->setListingActivityTypes({ *ListingActivityType::fromRawValue(QStringLiteral("price_drop")) });
    // No time zone is given, so these are local times: the calendar dates are the same on every
    // machine, but the instants they name are not.
    search->setListingActivityDateRange(DateRange(QDateTime(QDate(2026, 9, 1), QTime(9, 0)), QDateTime(QDate(2026, 12, 1), QTime(9, 0))));
    search->setOpenHouseRange(DateRange(QDateTime(QDate(2026, 12, 5), QTime(9, 0)), QDateTime(QDate(2026, 12, 20), QTime(9, 0))));
    search->setBedrooms(QList<SearchModel::BedroomsValues> { SearchModel::BedroomsValues::two, SearchModel::BedroomsValues::three });
    search->setUseBedroomsRange(false);
    search->setBathrooms(QList<SearchModel::BathroomsValues> { SearchModel::BathroomsValues::oneAndHalf });
    for (const QString& key : Amenity::searchKeys().mid(0, 4))
        search->amenities().append(std::make_shared<Amenity>(key, QJsonValue(true)));
    search->setAskingPriceBedroom(VLRange<qint64>(100000, 900000));
    search->setAskingPriceSqFt(VLRange<qint64>(500, 2500));
    search->setDaysOnMarket(VLRange<qint64>(0, 90));
    search->setMonthlies(VLRange<qint64>(500, 6000));
    search->setFinancing(VLRange<qint64>(10, 90, false));
    search->setYearBuilt(1920, 2020, false);
    search->setFloorNumber(2, 30, true);
    // The curly quotes are outside ASCII and the ampersand separates parameters in a query string,
    // so this text needs escaping there, while JSON can hold it as it is.
    search->setTextSearchTerms(QStringLiteral("\u201Criver view\u201D & terrace"));
    search->setTextSearchAllWords(true);
    search->setAcceptedListingStatuses({ ListingStatusCode::active, ListingStatusCode::acceptedOffer });
    search->setConfigurations({ Configuration::duplex, Configuration::loft });
    return search;
}

void BM_SearchQueryString(benchmark::State& state)
{
    // Set in both benchmarks, so that each runs with the same setting even when a filter picks
    // only one.
    DebugManager::setEnabled(false);
    const auto search = fullSearch();
    for (auto _ : state)
        benchmark::DoNotOptimize(search->httpParams(1, 20, PropertySortingKey::priceLowestFirst));
}
BENCHMARK(BM_SearchQueryString);

void BM_SearchJSONBody(benchmark::State& state)
{
    DebugManager::setEnabled(false);
    const auto search = fullSearch();
    // The compact serialisation is inside the loop, so the time covers building the object and
    // writing it out as bytes.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            QJsonDocument(search->searchJsonParams(1, PropertySortingKey::priceLowestFirst)).toJson(QJsonDocument::Compact));
}
BENCHMARK(BM_SearchJSONBody);

} // namespace

BENCHMARK_MAIN();
