#include "Veltmoor/Search/SearchModel.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/core/Json.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

QJsonObject fixture(const QString& name)
{
    QFile file(testsupport::testDataPath(u"/searches/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject parse(const char* json)
{
    const std::optional<QJsonValue> value = platform::json::parse(QByteArray(json));
    EXPECT_TRUE(value && value->isObject()) << json;
    return value ? value->toObject() : QJsonObject();
}

// A search read from a state whose filters are the given object.
SearchModel withParams(const char* params)
{
    return SearchModel(QJsonObject { { "search_params", parse(params) } });
}

using Beds = SearchModel::BedroomsValues;
using Baths = SearchModel::BathroomsValues;

} // namespace

TEST(SearchModelSavedState, TheFullFixtureReadsIntoEveryCriterion)
{
    const SearchModel search(fixture(QStringLiteral("full_state.json")));

    EXPECT_EQ(search.searchId(), 318);
    EXPECT_EQ(search.name(), QStringLiteral("Lofts with a view"));
    EXPECT_EQ(search.dateSaved(), QDateTime(QDate(2026, 5, 1), QTime(9, 30, 15, 250), Qt::UTC));
    EXPECT_TRUE(search.hasVisualReport());
    EXPECT_EQ(search.visualReportID(), QStringLiteral("vr-9"));
    EXPECT_FALSE(search.isModified());

    ASSERT_EQ(search.buildings().size(), 1);
    EXPECT_EQ(search.buildings().first().id, 501);
    EXPECT_EQ(search.buildings().first().color, UIColor::tradewindLight()); // never the outline's own colour
    ASSERT_EQ(search.customBoundaries().size(), 1);
    EXPECT_EQ(search.customBoundaries().first().color, QColor(0, 255, 0));
    ASSERT_EQ(search.customBoundaries().first().coordinates.size(), 2);
    EXPECT_DOUBLE_EQ(search.customBoundaries().first().coordinates.first().latitude, 40.74);

    EXPECT_EQ(search.neighborhoods(), (QList<qint64> { 12, 15 })); // the piece x7 is skipped
    EXPECT_FALSE(search.useBedroomsRange());
    EXPECT_EQ(search.bedrooms(), (QList<Beds> { Beds::two }));
    EXPECT_EQ(search.bathrooms(), (QList<Baths> { Baths::oneAndHalf, Baths::two, Baths::three }));
    EXPECT_EQ(search.propertyTypes(), (QSet<PropertyType> { PropertyType::condo, PropertyType::singleFamilyTownhouse }));
    EXPECT_EQ(search.saleOrRental(), QStringLiteral("R"));
    EXPECT_EQ(search.brokerageVisibility(),
        (QSet<SearchModel::BrokerageVisibility> {
            SearchModel::BrokerageVisibility::internalPublic, SearchModel::BrokerageVisibility::external }));
    EXPECT_EQ(SearchModel::ResaleFilterValue::Value(search.resaleFilter()), SearchModel::ResaleFilterValue::sponsor);
    EXPECT_EQ(search.daysOnMarket(), VLRange<qint64>(30, 90));

    EXPECT_EQ(search.askingPriceRange(), VLRange<qint64>(100, 5000000000, true, 0, 500000000)); // kept above the scale
    EXPECT_EQ(search.sqFeetRange(), VLRange<qint64>(500, 1200, true, 0, 99999));
    EXPECT_EQ(search.totalRoomsRange(), VLRange<double>(2.0, 10.0, true, 2.0, 10.0)); // texts held in the scale
    EXPECT_EQ(search.widthRange(), VLRange<qint64>(15, 80, true, 15, 50));
    // A price per bedroom carries the price scale, so its form texts show real prices.
    EXPECT_EQ(search.askingPriceBedroom(), VLRange<qint64>(500000, 900000, true, 0, 500000000));
    EXPECT_EQ(search.askingPriceBedroom()->getMinCurrencyString(), QStringLiteral("$500,000"));
    EXPECT_EQ(search.financing(), VLRange<qint64>(20, std::nullopt, false));
    EXPECT_EQ(search.yearBuilt(), VLRange<qint64>(std::nullopt, 1950, false, 0, 3000));
    EXPECT_EQ(search.floorNumber(), VLRange<qint64>(std::nullopt, std::nullopt, true, 0, 200));

    EXPECT_EQ(search.configurations(), (QSet<Configuration> { Configuration::loft, Configuration::duplex }));
    const QDateTime openFrom = QDateTime(QDate(2026, 6, 3), QTime(15, 45), Qt::UTC).toLocalTime();
    EXPECT_EQ(search.openHouseRange().min, QDateTime(openFrom.date(), QTime(0, 0)));
    const QDateTime openTo = QDateTime(QDate(2026, 6, 10), QTime(8, 0), Qt::UTC).toLocalTime();
    EXPECT_EQ(search.openHouseRange().max, QDateTime(openTo.date(), QTime(23, 59, 59)));
    EXPECT_FALSE(search.listingActivityDateRange().min.has_value()); // a date alone is not the service's form
    EXPECT_EQ(search.listingActivityTypes(),
        (QSet<ListingActivityType> { ListingActivityType::PriceDrop, ListingActivityType::WentOffMarket }));
    EXPECT_EQ(search.textSearchAllWords(), true);
    EXPECT_EQ(search.textSearchTerms(), QStringLiteral("river view"));
    EXPECT_EQ(search.acceptedListingStatuses(), (QSet<ListingStatusCode> { ListingStatusCode::active, ListingStatusCode::expired }));

    ASSERT_EQ(search.amenities().size(), 13);
    QMap<QString, BoolState::Value> states;
    for (const auto& amenity : search.amenities())
        states.insert(amenity->type().rawValue(), amenity->state());
    EXPECT_EQ(states.value("must_have_doorman"), BoolState::yes);
    EXPECT_EQ(states.value("must_have_gym"), BoolState::no);
    EXPECT_EQ(states.value("must_allow_pets"), BoolState::ignore);

    ASSERT_EQ(search.webColumns().size(), 3); // the unknown column is dropped
    EXPECT_EQ(search.webColumns().at(2).value("extra"), QStringLiteral("kept"));
    EXPECT_EQ(search.currentColumns(), (QSet<Column> { Column::AskingPrice, Column::Bedrooms, Column::ID }));
    EXPECT_EQ(search.sort(), PropertySortingKey::priceHighestFirst);
}

TEST(SearchModelSavedState, AnEmptyStateIsANewSearchAndEmptyFiltersTakeTheirDefaults)
{
    const SearchModel empty { QJsonObject() };
    EXPECT_EQ(empty.searchId(), 0);
    EXPECT_FALSE(empty.hasVisualReport());
    EXPECT_TRUE(empty.propertyTypes().isEmpty());
    EXPECT_FALSE(empty.brokerageVisibility().has_value());

    const SearchModel blank = withParams("{}");
    EXPECT_EQ(blank.propertyTypes(), PropertyType::SalesTypes());
    EXPECT_EQ(blank.brokerageVisibility(), SearchModel::BrokerageVisibility::DefaultVisibilities());
    EXPECT_EQ(SearchModel::ResaleFilterValue::Value(blank.resaleFilter()), SearchModel::ResaleFilterValue::either);
    EXPECT_TRUE(blank.configurations().isEmpty());
    EXPECT_EQ(blank.acceptedListingStatuses(), (QSet<ListingStatusCode> { ListingStatusCode::active, ListingStatusCode::acceptedOffer }));
    EXPECT_EQ(blank.amenities().size(), 13);
    EXPECT_EQ(blank.financing(), VLRange<qint64>(std::nullopt, std::nullopt, true, 0, 100));
    EXPECT_EQ(blank.yearBuilt(), VLRange<qint64>(std::nullopt, std::nullopt, true, 0, 3000));
    EXPECT_FALSE(blank.widthRange().has_value());
    EXPECT_FALSE(blank.askingPriceBedroom().has_value());
    EXPECT_TRUE(blank.webColumns().isEmpty());
}

TEST(SearchModelSavedState, IdentifiersThatAreNoWholeNumberGiveNoIdentifier)
{
    for (const char* state : { R"({"id": null})", R"({"id": "42"})", R"({"id": 4.5})", R"({"id": [1]})" }) {
        SCOPED_TRACE(state);
        EXPECT_EQ(SearchModel(parse(state)).searchId(), 0);
    }
    EXPECT_EQ(SearchModel(parse(R"({"id": 42.0})")).searchId(), 42);
}

TEST(SearchModelSavedState, VisualReportIdentifiers)
{
    const SearchModel number(parse(R"({"visual_report": {"id": 42}})"));
    EXPECT_TRUE(number.hasVisualReport());
    EXPECT_EQ(number.visualReportID(), QStringLiteral("42"));
    const SearchModel none(parse(R"({"visual_report": {"user_id": 3}})"));
    EXPECT_FALSE(none.hasVisualReport());
    EXPECT_FALSE(none.visualReportID().has_value());
}

TEST(SearchModelSavedState, NeighborhoodsPropertyTypesAndStatusesSkipBadPieces)
{
    EXPECT_EQ(withParams(R"({"nh": [15, 12, 15]})").neighborhoods(), (QList<qint64> { 15, 12, 15 }));
    EXPECT_EQ(withParams(R"({"nh": ""})").neighborhoods(), QList<qint64>());
    EXPECT_FALSE(withParams(R"({"nh": [12, "15"]})").neighborhoods().has_value());
    EXPECT_EQ(withParams(R"({"nh": " 12,13.0,-4,99999999999999999999,7"})").neighborhoods(), (QList<qint64> { -4, 7 }));

    EXPECT_EQ(withParams(R"({"property_type_code": ""})").propertyTypes(), PropertyType::SalesTypes());
    EXPECT_EQ(withParams(R"({"property_type_code": "1,2,x"})").propertyTypes(), PropertyType::SalesTypes());
    EXPECT_EQ(withParams(R"({"property_type_code": "540,5e2, 550"})").propertyTypes(), (QSet<PropertyType> { PropertyType::condo }));

    EXPECT_EQ(withParams(R"({"status_code": ""})").acceptedListingStatuses(),
        (QSet<ListingStatusCode> { ListingStatusCode::active, ListingStatusCode::acceptedOffer }));
    EXPECT_EQ(withParams(R"({"status_code": "500"})").acceptedListingStatuses(), (QSet<ListingStatusCode> { ListingStatusCode::sold }));
}

TEST(SearchModelSavedState, SponsoredReadsFlagsAndTexts)
{
    using R = SearchModel::ResaleFilterValue;
    const struct
    {
        const char* params;
        R::Value expected;
    } cases[] = {
        { R"({"sponsored": true})", R::sponsor },
        { R"({"sponsored": "true"})", R::sponsor },
        { R"({"sponsored": 1})", R::sponsor },
        { R"({"sponsored": false})", R::resale },
        { R"({"sponsored": "false"})", R::resale },
        { R"({"sponsored": "yes"})", R::resale },
        { R"({"sponsored": ""})", R::either },
        { R"({"sponsored": 2})", R::either },
        { R"({"sponsored": null})", R::either },
        { R"({})", R::either },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        EXPECT_EQ(R::Value(withParams(c.params).resaleFilter()), c.expected);
    }
}

TEST(SearchModelSavedState, TheAllWordsModeReadsBackAsTheSaveWritesIt)
{
    // The save writes the mode as the text "true" or "false", as it writes every flag of its search
    // object, and saved states come back with what was saved: the reader takes that text as well as a
    // Boolean, so an all-words search never comes back as any word.
    for (const bool allWords : { true, false }) {
        SCOPED_TRACE(allWords);
        SearchModel saved(3);
        saved.setTextSearchTerms(QStringLiteral("river view"));
        saved.setTextSearchAllWords(allWords);
        const QJsonObject state = saved.jsonParams(std::nullopt, true, false);
        EXPECT_EQ(state.value("search_params").toObject().value("all_words_search"),
            QJsonValue(allWords ? QStringLiteral("true") : QStringLiteral("false")));
        EXPECT_EQ(SearchModel(state).textSearchAllWords(), allWords);
    }
    const struct
    {
        const char* params;
        std::optional<bool> expected;
    } cases[] = {
        { R"({"all_words_search": true})", true },
        { R"({"all_words_search": false})", false },
        { R"({"all_words_search": "true"})", true },
        { R"({"all_words_search": "false"})", false },
        { R"({"all_words_search": 1})", true },
        { R"({"all_words_search": 0})", false },
        { R"({"all_words_search": "yes"})", std::nullopt },
        { R"({"all_words_search": "TRUE"})", std::nullopt },
        { R"({"all_words_search": ""})", std::nullopt },
        { R"({"all_words_search": 2})", std::nullopt },
        { R"({})", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        EXPECT_EQ(withParams(c.params).textSearchAllWords(), c.expected);
    }
}

TEST(SearchModelSavedState, BedroomPairs)
{
    const struct
    {
        const char* params;
        bool range;
        std::optional<QList<Beds>> bedrooms;
    } cases[] = {
        { R"({"beds_min": 0, "beds_max": 4})", true, QList<Beds> {} },
        { R"({"beds_min": 0, "beds_max": 7})", true, QList<Beds> {} },
        { R"({"beds_min": 2, "beds_max": 5})", true, QList<Beds> { Beds::two } },
        { R"({"beds_min": 1, "beds_max": 3})", false, QList<Beds> { Beds::one, Beds::two, Beds::three } },
        { R"({"beds_min": 0, "beds_max": 0})", false, QList<Beds> { Beds::studio } },
        { R"({"beds_min": "3", "beds_max": "3"})", false, QList<Beds> { Beds::three } },
        { R"({"beds_min": "2", "beds_max": null})", true, QList<Beds> { Beds::two } }, // the top of the scale
        { R"({"beds_min": 2.9, "beds_max": 3})", false, QList<Beds> { Beds::two, Beds::three } },
        // Counts beyond the scale never narrow the search: below it a studio, above it five or more.
        { R"({"beds_min": -2, "beds_max": 1})", false, QList<Beds> { Beds::studio, Beds::one } },
        { R"({"beds_min": 9, "beds_max": 12})", true, QList<Beds> { Beds::fivePlus } },
        { R"({"beds_min": 6, "beds_max": 4})", true, QList<Beds> { Beds::fivePlus } },
        // Inverted pairs below the top, and pairs below zero, list no count and clear the range flag.
        { R"({"beds_min": 3, "beds_max": 1})", false, QList<Beds> {} },
        { R"({"beds_min": 4, "beds_max": 3})", false, QList<Beds> {} },
        { R"({"beds_min": -3, "beds_max": -1})", false, QList<Beds> {} },
        { R"({"beds_min": 1e300, "beds_max": 2})", false, QList<Beds> {} },
        // Without both bounds the bedroom choice is not read at all.
        { R"({"beds_min": 2})", true, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        const SearchModel search = withParams(c.params);
        EXPECT_EQ(search.useBedroomsRange(), c.range);
        EXPECT_EQ(search.bedrooms(), c.bedrooms);
    }
}

TEST(SearchModelSavedState, BathroomPairsNeverNarrowTheSearch)
{
    const struct
    {
        const char* params;
        bool range;
        std::optional<QList<Baths>> bathrooms;
    } cases[] = {
        { R"({"baths_min": 1.0, "baths_max": 4.0})", true, QList<Baths> {} },
        { R"({"baths_min": 0, "baths_max": 4})", true, QList<Baths> { Baths::zero } },
        { R"({"baths_min": 1.5, "baths_max": 4})", true, QList<Baths> { Baths::oneAndHalf } },
        { R"({"baths_min": 1, "baths_max": 3})", false, QList<Baths> { Baths::oneAndHalf, Baths::one, Baths::two, Baths::three } },
        { R"({"baths_min": 1.5, "baths_max": 2})", false, QList<Baths> { Baths::oneAndHalf, Baths::two } },
        { R"({"baths_min": 1, "baths_max": 1.5})", false, QList<Baths> { Baths::oneAndHalf, Baths::one } },
        { R"({"baths_min": 1.5, "baths_max": 1.5})", false, QList<Baths> { Baths::oneAndHalf } },
        { R"({"baths_min": 0, "baths_max": 1})", false, QList<Baths> { Baths::zero, Baths::one } },
        { R"({"baths_min": "1.5", "baths_max": "3"})", false, QList<Baths> { Baths::oneAndHalf, Baths::two, Baths::three } },
        // Off the scale: a minimum rounds down and a maximum up, never to "any".
        { R"({"baths_min": 2.5, "baths_max": 4})", true, QList<Baths> { Baths::two } },
        { R"({"baths_min": 5, "baths_max": 6})", true, QList<Baths> { Baths::fourPlus } },
        { R"({"baths_min": 2, "baths_max": 2.5})", false, QList<Baths> { Baths::two, Baths::three } },
        { R"({"baths_min": -1, "baths_max": 1})", false, QList<Baths> { Baths::zero, Baths::one } },
        { R"({"baths_min": 1.2, "baths_max": 3.5})", true, QList<Baths> {} },
        // Inverted below the top, or wholly below the scale: no count and the range flag cleared. Inverted
        // at the top, the minimum still opens the search upwards.
        { R"({"baths_min": 2, "baths_max": 1})", false, QList<Baths> {} },
        { R"({"baths_min": 3, "baths_max": 1.5})", false, QList<Baths> {} },
        { R"({"baths_min": -3, "baths_max": -1})", false, QList<Baths> {} },
        { R"({"baths_min": 5, "baths_max": 4})", true, QList<Baths> { Baths::fourPlus } },
        { R"({"baths_max": 3})", true, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        const SearchModel search = withParams(c.params);
        EXPECT_EQ(search.useBathroomsRange(), c.range);
        EXPECT_EQ(search.bathrooms(), c.bathrooms);
    }
}

TEST(SearchModelSavedState, PlainRangePairs)
{
    const VLRange<qint64> newPrice(0, 500000000, true, 0, 500000000);
    EXPECT_EQ(withParams(R"({"price_min": "250000", "price_max": 1000000})").askingPriceRange(), newPrice);
    EXPECT_EQ(withParams(R"({"price_min": 250000, "price_max": 1000000.9})").askingPriceRange(),
        VLRange<qint64>(250000, 1000000, true, 0, 500000000));
    EXPECT_EQ(withParams(R"({"price_min": "1,000", "price_max": "2000"})").askingPriceRange(), newPrice);
    EXPECT_EQ(withParams(R"({"sqft_min": 800})").sqFeetRange(), VLRange<qint64>(std::nullopt, std::nullopt, true, 0, 99999));
    EXPECT_EQ(withParams(R"({"sqft_min": "800", "sqft_max": "1500"})").sqFeetRange(), VLRange<qint64>(800, 1500, true, 0, 99999));
    EXPECT_EQ(withParams(R"({"total_monthlies_min": 3000, "total_monthlies_max": 1000})").monthlies(),
        VLRange<qint64>(3000, 1000, true, 0, 1000000)); // stored as read
    EXPECT_EQ(withParams(R"({"listing_price_per_sqft_min": -5, "listing_price_per_sqft_max": 1e30})").askingPriceSqFt(),
        VLRange<qint64>(-5, std::numeric_limits<qint64>::max(), true, 0, 1000000)); // a huge number saturates

    EXPECT_EQ(withParams(R"({"list_date_min": 30, "list_date_max": "90"})").daysOnMarket(), std::nullopt);
    EXPECT_EQ(withParams(R"({"list_date_min": "30", "list_date_max": "90"})").daysOnMarket(), VLRange<qint64>(30, 90));
}

TEST(SearchModelSavedState, RoomsAndWidthHaveTheirOwnScales)
{
    EXPECT_EQ(withParams(R"({"num_rooms_min": 1, "num_rooms_max": 12.5})").totalRoomsRange(), VLRange<double>(1.0, 12.5, true, 2.0, 10.0));
    EXPECT_EQ(withParams(R"({"num_rooms_min": "3.5", "num_rooms_max": null})").totalRoomsRange(), VLRange<double>(3.5, 10.0, true, 2.0, 10.0));
    EXPECT_EQ(withParams(R"({"width_min": null, "width_max": "40"})").widthRange(), VLRange<qint64>(15, 40, true, 15, 50));
    EXPECT_EQ(withParams(R"({"width_min": "20", "width_max": 30.9})").widthRange(), VLRange<qint64>(20, 30, true, 15, 50));
}

TEST(SearchModelSavedState, IncludeNilKeysCountAsTrueOnlyWithoutBounds)
{
    EXPECT_EQ(withParams(R"({"max_financing_pct_nil": "false"})").financing(), VLRange<qint64>(std::nullopt, std::nullopt, false, 0, 100));
    EXPECT_EQ(withParams(R"({"max_financing_pct_max": "80", "max_financing_pct_nil": "T"})").financing(), VLRange<qint64>(std::nullopt, 80, true));
    EXPECT_EQ(withParams(R"({"floor_number_min": 3.7, "floor_number_max": "x"})").floorNumber(), VLRange<qint64>(3, std::nullopt, false, 0, 200));
    EXPECT_EQ(withParams(R"({"floor_number_nil": 0})").floorNumber(), VLRange<qint64>(std::nullopt, std::nullopt, false, 0, 200));
}

TEST(SearchModelSavedState, ValueReaders)
{
    EXPECT_EQ(SearchModel::parseInt(QJsonValue("12")), 12);
    EXPECT_EQ(SearchModel::parseInt(QJsonValue(" 12")), std::nullopt);
    EXPECT_EQ(SearchModel::parseInt(QJsonValue("12.5")), std::nullopt);
    EXPECT_EQ(SearchModel::parseInt(QJsonValue(12.9)), 12);
    EXPECT_EQ(SearchModel::parseInt(QJsonValue(-12.9)), -12);
    EXPECT_EQ(SearchModel::parseInt(QJsonValue(true)), 1);
    EXPECT_EQ(SearchModel::parseInt(QJsonValue(QJsonValue::Undefined)), std::nullopt);
    EXPECT_EQ(SearchModel::parseInt(QJsonValue(QJsonValue::Null)), std::nullopt);

    EXPECT_TRUE(SearchModel::parseBool(QJsonValue("T")));
    EXPECT_TRUE(SearchModel::parseBool(QJsonValue("yes")));
    EXPECT_FALSE(SearchModel::parseBool(QJsonValue("0")));
    EXPECT_FALSE(SearchModel::parseBool(QJsonValue(QJsonValue::Undefined)));
    EXPECT_TRUE(SearchModel::parseBool(QJsonValue(2)));
    EXPECT_FALSE(SearchModel::parseBool(QJsonValue(0)));
}

TEST(SearchModelSavedState, ColumnsAndTheSortTheyCarry)
{
    const SearchModel noDir = withParams(R"({"columns": [{"field": "list_date"}]})");
    EXPECT_EQ(noDir.sort(), PropertySortingKey::dateAdded);

    const SearchModel lastWins = withParams(R"({"columns": [{"field": "beds", "dir": "desc"}, {"field": "baths", "dir": "asc"}]})");
    EXPECT_EQ(lastWins.sort(), PropertySortingKey::baths);

    const SearchModel idOnly = withParams(R"({"columns": [{"field": "id", "dir": "desc"}]})");
    EXPECT_EQ(idOnly.webColumns().size(), 1);
    EXPECT_FALSE(idOnly.sort().has_value());

    const SearchModel priceUp = withParams(R"({"columns": [{"field": "listing_price", "dir": "whatever"}]})");
    EXPECT_EQ(priceUp.sort(), PropertySortingKey::priceLowestFirst);

    const SearchModel unreadable = withParams(R"({"columns": [{"field": "beds", "dir": "desc"}, {"field": "baths", "dir": 1}]})");
    EXPECT_TRUE(unreadable.webColumns().isEmpty());
    EXPECT_FALSE(unreadable.sort().has_value());

    const SearchModel keyed = withParams(R"({"columns": {"a": {"field": "num_rooms", "dir": "desc"}, "b": 4, "c": {"field": "x"}}})");
    EXPECT_EQ(keyed.webColumns().size(), 1);
    EXPECT_EQ(keyed.sort(), PropertySortingKey::totalRooms);
}

TEST(SearchModelSavedState, CustomBoundariesKeyedByPositionReadOnlyTheirPositions)
{
    const SearchModel search = withParams(R"({"custom_boundaries": {"0": {"name": "a"}, "2": {"name": "c"}}})");
    ASSERT_EQ(search.customBoundaries().size(), 1);
    EXPECT_EQ(search.customBoundaries().first().name, QStringLiteral("a"));
}

TEST(SearchModelSavedState, ParsedParametersAreEncodedOneByOne)
{
    EXPECT_EQ(SearchModel::parseSavedSearch(QJsonObject()), QString());
    EXPECT_EQ(SearchModel::parseSavedSearch(parse(R"({"columns": {}})")), QString());
    EXPECT_EQ(SearchModel::parseSavedSearch(parse(R"({"a": 1, "columns": [{"dir": "desc", "field": "list_date"}]})")),
        QStringLiteral("a=1&columns%5B0%5D%5Bdir%5D=desc&columns%5B0%5D%5Bfield%5D=list_date"));
    // A value cannot add a parameter of its own.
    EXPECT_EQ(SearchModel::parseSavedSearch(parse(R"({"text_search": "loft&user_id=7"})")),
        QStringLiteral("text_search=loft%26user_id%3D7"));
}
