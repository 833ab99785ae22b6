// The two encodings of a search: the map's query string and the list's JSON body, their exact texts,
// what each leaves out, the escaping of outside text (exactly once), and the rules the two must share
// so the list and the map of one search show the same listings.
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Extension/Date.h"
#include "Veltmoor/Search/ElasticsearchDateFormatter.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/User/UserManager.h"
#include "support/Golden.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

// Dates are written with the device's offset; east of UTC that offset starts with "+", which must not
// arrive as a space. The whole file runs an hour east of UTC.
[[maybe_unused]] const bool kEastOfUTC = (qputenv("TZ", "Europe/Berlin"), true);

using Beds = SearchModel::BedroomsValues;
using Baths = SearchModel::BathroomsValues;

// Gives the city objects the fixture hands to Region. The open is checked with EXPECT because
// ASSERT works only in functions that return void, so a file that can't be opened marks the test
// failed and the list comes back empty. Array entries that are not objects become empty objects.
QList<QJsonObject> fixtureCities()
{
    QFile file(testsupport::testDataPath(u"/geographies/geographies.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QJsonObject> cities;
    for (const QJsonValue& city : QJsonDocument::fromJson(file.readAll()).array())
        cities.append(city.toObject());
    return cities;
}

// Keeps the order of the ids, since the expected nh text is compared character by character: 12
// and 7 give "12,7", not a sorted list.
QString joined(const QList<qint64>& ids)
{
    QStringList parts;
    for (qint64 id : ids)
        parts.append(QString::number(id));
    return parts.join(u',');
}

Polygon boundary(const QString& displayName)
{
    return Polygon(displayName, { { 40.70, -73.99 }, { 40.71, -73.98 }, { 40.69, -73.97 } }, QColor("#ff0000"),
        TagViewMode::labelAndButton, QStringLiteral("custom"));
}

// Passing no id makes a building that both encodings must leave out of building_id.
Polygon building(std::optional<qint64> id)
{
    Polygon polygon(QStringLiteral("1 Main St"), { { 40.70, -73.99 } }, QColor("#00ff00"), TagViewMode::labelAndButton,
        QStringLiteral("building"));
    polygon.id = id;
    return polygon;
}

// Local time, at noon unless told otherwise. Noon lies away from both ends of the day, so an
// expected 00:00:00 or 23:59:59 shows that the encoder widened the date to the whole day and did
// not just copy the time it was given.
QDateTime day(int year, int month, int dayOfMonth, int hour = 12)
{
    return QDateTime(QDate(year, month, dayOfMonth), QTime(hour, 0));
}

// The query string's pairs, decoded once as the server reads them; a repeated key keeps its last value.
QMap<QString, QString> pairsOf(const QString& query)
{
    QMap<QString, QString> pairs;
    for (const QString& item : query.split(u'&')) {
        // Splits at the first equals sign, so later ones stay in the value. An item without any
        // gives -1, and then both key and value are the whole item.
        const qsizetype equals = item.indexOf(u'=');
        const QString key = QUrl::fromPercentEncoding(item.left(equals).toUtf8());
        // Percent decoding leaves a plus sign as it is and does not turn it into a space. A raw
        // plus in the query therefore can't be noticed from these pairs; tests that care must look
        // at the undecoded text.
        pairs.insert(key, QUrl::fromPercentEncoding(item.mid(equals + 1).toUtf8()));
    }
    return pairs;
}

// Gives each test the same start: a fresh search manager, the geography of the test data and no
// signed-in user. The parameterized suite further down inherits it, so the same holds for each row
// of the table.
class SearchEncoding : public ::testing::Test
{
protected:
    // All three are shared by the whole process, so what one test leaves there would reach the
    // next. The manager's sort alone can change the columns of a query that is built without a
    // key.
    void SetUp() override
    {
        SearchModelManager::resetSharedForTesting();
        Region::setSharedInstanceForTesting(std::make_shared<Region>(fixtureCities()));
        // Nobody signed in, whatever an earlier run stored.
        UserManager::sharedManager().purgeCurrentUser();
    }
    // Takes the fixture's Region out again, so that tests outside this class don't run on its
    // cities.
    void TearDown() override
    {
        Region::setSharedInstanceForTesting(nullptr);
        SearchModelManager::resetSharedForTesting();
    }
    // Read from the installed Region when called, so the expected lists follow the geography file
    // and need no change when neighbourhoods are added to it. It must be called after SetUp().
    QList<qint64> allIDs() const { return Region::sharedInstance()->neighborhoodIDs(); }
};

} // namespace

// Pins the order of the pairs as well as their values. An open end behaves differently by
// criterion: the missing lower price is sent as 0 and the open price per square foot as 0 to
// 1000000, while the rooms range sends num_rooms_min=3.0 and no maximum. The empty brokerage set
// sends no brokerage_scope at all.
TEST_F(SearchEncoding, QueryStringOfASearchIsExact)
{
    SearchModel search;
    search.setNeighborhoods(QList<qint64> { 12, 7 });
    search.setAskingPriceRange(VLRange<qint64>(std::nullopt, 2000000));
    search.setTotalRoomsRange(VLRange<double>(3.0, std::nullopt));
    search.setBrokerageVisibility(QSet<SearchModel::BrokerageVisibility> {});
    search.setAskingPriceSqFt(VLRange<qint64>(std::nullopt, std::nullopt));
    search.setAcceptedListingStatuses({ ListingStatusCode::active });

    const QString expected = QStringLiteral(
        "nh=12,7&k=0.08&deduction=1&tax_rate=0.4&price_min=0&price_max=2000000&num_rooms_min=3.0"
        "&property_type_code=540,550,530,560,580&sale_or_rental=S&beds_min=0&beds_max=4&baths_min=0&baths_max=4"
        "&listing_price_per_sqft_min=0&listing_price_per_sqft_max=1000000&max_financing_pct_nil=true"
        "&year_built_nil=true&floor_number_nil=true&status_code=100"
        "&columns[0][field]=list_date&columns[0][dir]=desc&columns[1][field]=id&columns[1][dir]=desc");
    EXPECT_EQ(search.httpParams(1, 20, PropertySortingKey::dateAdded), expected + QStringLiteral("&page=1&per_page=20"));
    // The skeleton is the same text without the page, so the two methods can't drift apart in
    // their criteria. It is called without a key and still sorts by list_date, which is what a
    // freshly reset manager gives.
    EXPECT_EQ(search.httpParamsStringSkeleton(), expected);

    // Without a key the manager's sort decides, never the search's own.
    search.setSort(PropertySortingKey::address);
    // Three sorts are in play: address on the search, beds on the manager, list_date from the
    // start. Only beds may show up in the columns. The manager's sort also has to survive
    // clearCurrentSearch(), which runs before the query is built.
    SearchModelManager::sharedManager().updateToSort(PropertySortingKey::beds);
    SearchModelManager::sharedManager().clearCurrentSearch();
    EXPECT_TRUE(search.httpParams(2).contains(QStringLiteral(
        "&columns[0][field]=beds&columns[0][dir]=desc&columns[1][field]=id&columns[1][dir]=desc&page=2&per_page=20")));
}

TEST_F(SearchEncoding, QueryStringPairsFollowTheirRules)
{
    // One rule of the query string: how to set up the search, the pairs that must arrive with
    // exactly these decoded values, and the keys that must not occur. Other pairs in the query are
    // not looked at.
    struct Case
    {
        const char* name;
        std::function<void(SearchModel&)> setUp;
        QMap<QString, QString> present;
        QStringList absent;
    };
    const QString all = joined(allIDs());
    const QString allButNone;
    const QList<Case> cases {
        { "no place: the whole market", [](SearchModel&) {}, { { "nh", all } }, {} },
        { "every neighbourhood with a boundary and a building: none",
            [this](SearchModel& s) {
                // The full set of neighbourhoods beside a building is sent as an empty nh. The
                // next case differs only in having no building and lists all ids again, so it is
                // the building that empties the list, not the boundary.
                s.setNeighborhoods(allIDs());
                s.setCustomBoundaries({ boundary("Park") });
                s.setBuildings({ building(44) });
            },
            { { "nh", allButNone }, { "building_id", "44" } }, {} },
        { "every neighbourhood with a boundary only: all listed",
            [this](SearchModel& s) {
                s.setNeighborhoods(allIDs());
                s.setCustomBoundaries({ boundary("Park") });
            },
            { { "nh", all } }, {} },
        { "buildings without id are left out", [](SearchModel& s) { s.setBuildings({ building(std::nullopt), building(9), building(3) }); },
            { { "building_id", "9,3" }, { "nh", "" } }, {} },
        { "rentals add the rental code", [](SearchModel& s) { s.setSaleOrRental("R"); },
            { { "property_type_code", "540,550,530,560,580,400" }, { "sale_or_rental", "R" } }, {} },
        { "absent brokerage set: all three words", [](SearchModel&) {}, { { "brokerage_scope", "private,public,other" } }, {} },
        { "square feet floor is sent, ceiling is not", [](SearchModel& s) { s.setSqFeetRange(VLRange<qint64>(0, 100000)); },
            { { "sqft_min", "0" } }, { "sqft_max" } },
        { "full width span sends nothing", [](SearchModel& s) { s.setWidthRange(VLRange<qint64>(15, 50)); }, {},
            { "width_min", "width_max" } },
        { "a narrowed width sends both ends", [](SearchModel& s) { s.setWidthRange(VLRange<qint64>(15, 30)); },
            { { "width_min", "15" }, { "width_max", "30" } }, {} },
        { "a width at the ends of 64 bits stays there",
            [](SearchModel& s) {
                // Neither end survives a detour through double: 9223372036854775807 would be
                // rounded to 9223372036854775808. The expected texts therefore show that whole
                // numbers stay 64-bit integers all the way, without clamping to the width's own
                // limits.
                s.setWidthRange(VLRange<qint64>(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));
            },
            { { "width_min", "-9223372036854775808" }, { "width_max", "9223372036854775807" } }, {} },
        { "limits of the nil ranges send only their flags",
            [](SearchModel& s) {
                // Each range spans its full limits, so its two ends are left out and only the
                // third argument remains to be sent. The flags are mixed, false, true, false, so
                // that a flag taken from the wrong range would show.
                s.setFinancing(VLRange<qint64>(0, 100, false));
                s.setYearBuilt(0, 3000, true);
                s.setFloorNumber(0, 200, false);
            },
            { { "max_financing_pct_nil", "false" }, { "year_built_nil", "true" }, { "floor_number_nil", "false" } },
            { "max_financing_pct_min", "max_financing_pct_max", "year_built_min", "year_built_max", "floor_number_min",
                "floor_number_max" } },
        { "bedrooms as a range", [](SearchModel& s) { s.setBedrooms(QList<Beds> { Beds::two, Beds::one }); },
            { { "beds_min", "1" }, { "beds_max", "4" } }, {} },
        { "bedrooms as chosen",
            [](SearchModel& s) {
                // The same choice as in the case before, but with the range switched off. As a
                // range, two and one mean "from one up", which gives 1 to 4; as chosen they give 1
                // to 2. The larger count is listed first, so the minimum must come from the values
                // and not from the position.
                s.setBedrooms(QList<Beds> { Beds::two, Beds::one });
                s.setUseBedroomsRange(false);
            },
            { { "beds_min", "1" }, { "beds_max", "2" } }, {} },
        { "one and a half baths",
            [](SearchModel& s) {
                // Half steps must keep their fraction in the text: both ends are 1.5, neither cut
                // to 1 nor rounded to 2.
                s.setBathrooms(QList<Baths> { Baths::oneAndHalf });
                s.setUseBathroomsRange(false);
            },
            { { "baths_min", "1.5" }, { "baths_max", "1.5" } }, {} },
        { "only 'any' is no choice",
            [](SearchModel& s) {
                // With no real count to take the ends from, the limits 0 and 4 are sent, even
                // though the range is switched off for both criteria.
                s.setBedrooms(QList<Beds> { Beds::any });
                s.setBathrooms(QList<Baths> { Baths::any });
                s.setUseBedroomsRange(false);
                s.setUseBathroomsRange(false);
            },
            { { "beds_min", "0" }, { "beds_max", "4" }, { "baths_min", "0" }, { "baths_max", "4" } }, {} },
        { "'any' beside a count is ignored",
            [](SearchModel& s) {
                // Had "any" counted as a value, the minimum would fall below 3. It is dropped
                // first, which leaves three as both ends.
                s.setBedrooms(QList<Beds> { Beds::any, Beds::three });
                s.setUseBedroomsRange(false);
            },
            { { "beds_min", "3" }, { "beds_max", "3" } }, {} },
        { "activity dates without types send nothing",
            [](SearchModel& s) { s.setListingActivityDateRange(DateRange(day(2019, 3, 1), day(2019, 3, 5))); }, {},
            { "listing_updates", "listing_updates_min_date", "listing_updates_max_date" } },
        { "activity types with dates send whole days",
            [](SearchModel& s) {
                // Types and dates are needed together; the case above sets the same dates without
                // a type and gets none of the three keys. Noon on 1 March becomes its first second
                // and noon on 5 March its last, both at +0100 because summer time in Berlin starts
                // at the end of March.
                s.setListingActivityTypes({ *ListingActivityType::fromRawValue("price_drop") });
                s.setListingActivityDateRange(DateRange(day(2019, 3, 1), day(2019, 3, 5)));
            },
            { { "listing_updates", "price_drop" }, { "listing_updates_min_date", "2019-03-01T00:00:00.000+0100" },
                { "listing_updates_max_date", "2019-03-05T23:59:59.000+0100" } },
            {} },
        { "open house with only a start", [](SearchModel& s) { s.setOpenHouseRange(DateRange(day(2019, 3, 1), std::nullopt)); },
            { { "open_house_dates_min", "2019-03-01T00:00:00.000+0100" } }, { "open_house_dates_max" } },
        { "monthlies with one end", [](SearchModel& s) { s.setMonthlies(VLRange<qint64>(std::nullopt, 3000)); },
            { { "total_monthlies_min", "0" }, { "total_monthlies_max", "3000" } }, {} },
        { "no monthlies ends sends no monthlies", [](SearchModel&) {}, {}, { "total_monthlies_min", "total_monthlies_max" } },
        { "all-words flag without text sends nothing", [](SearchModel& s) { s.setTextSearchAllWords(true); }, {},
            { "text_search", "all_words_search" } },
        { "empty status set sends active and accepted", [](SearchModel& s) { s.setAcceptedListingStatuses({}); },
            { { "status_code", "100,200" } }, {} },
        { "sponsor and configurations",
            [](SearchModel& s) {
                // The configurations are set with loft first and expected as "duplex,loft", so the
                // text must not depend on the order in which they were given.
                s.setResaleFilter(SearchModel::ResaleFilterValue::sponsor);
                s.setConfigurations({ Configuration::loft, Configuration::duplex });
            },
            { { "sponsored", "true" }, { "configuration", "duplex,loft" } }, {} },
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A new search for each case, so that no criterion carries over from the one before.
        SearchModel search;
        testCase.setUp(search);
        const QString query = search.httpParams(1, 20, PropertySortingKey::dateAdded);
        EXPECT_FALSE(query.contains(u' ')) << query.toStdString();
        // The date offsets hold a plus sign, which a server that reads form encoding takes for a
        // space. It has to leave as %2B, and this look at the raw text is the check for that,
        // because pairsOf() would accept either form.
        EXPECT_FALSE(query.contains(u'+')) << query.toStdString();
        const auto pairs = pairsOf(query);
        // The "<absent>" fallback tells a missing key from one sent with an empty value; several
        // cases expect nh to be there and empty.
        for (auto it = testCase.present.begin(); it != testCase.present.end(); ++it)
            EXPECT_EQ(pairs.value(it.key(), "<absent>"), it.value()) << it.key().toStdString();
        for (const QString& key : testCase.absent)
            EXPECT_FALSE(pairs.contains(key)) << key.toStdString();
    }
}

TEST_F(SearchEncoding, OutsideTextIsEncodedExactlyOnce)
{
    SearchModel search;
    // Holds the characters that would change the query if left raw: the ampersand would end the
    // value and start a user_id pair, and the plus could be read as a space. Encoded once they are
    // %26, %3D, %20 and %2B, and the whole text stays one value.
    search.setTextSearchTerms(QStringLiteral("loft&user_id=7 a+b"));
    QString query = search.httpParams(1);
    EXPECT_TRUE(query.contains(QStringLiteral("&text_search=loft%26user_id%3D7%20a%2Bb&"))) << query.toStdString();
    EXPECT_FALSE(pairsOf(query).contains(QStringLiteral("user_id")));

    // Curly quotes become plain ones before encoding, so each is sent as %22. The search itself
    // gives back the plain quotes too, as the last check here shows.
    search.setTextSearchTerms(QStringLiteral("\u201Cloft\u201D"));
    // A flag that is false is still sent once there is text to search for; it is left out only
    // when it was not set or the text is missing.
    search.setTextSearchAllWords(false);
    query = search.httpParams(1);
    EXPECT_TRUE(query.contains(QStringLiteral("&text_search=%22loft%22&all_words_search=false&")));
    EXPECT_EQ(search.textSearchTerms(), QStringLiteral("\"loft\""));

    // A boundary named by the user stays one value: encoded by the boundary, not again here.
    search.setCustomBoundaries({ boundary(QStringLiteral("Park & Slope")) });
    search.customBoundaries()[0].name = QStringLiteral("Park & Slope");
    query = search.httpParams(1);
    EXPECT_TRUE(query.contains(QStringLiteral("=Park%20%26%20Slope"))) << query.toStdString();
    // %25 is an encoded percent sign and the mark of encoding twice: a second pass would turn %20
    // into %2520. Nothing in this search contains a percent sign of its own, so any %25 would be
    // such a mark.
    EXPECT_FALSE(query.contains(QStringLiteral("%25")));
    EXPECT_EQ(pairsOf(query).value(QStringLiteral("custom_boundaries[0][name]")), QStringLiteral("Park & Slope"));
    // The points are numbered from 0, so index 2 is the last corner of the triangle that
    // boundary() makes.
    EXPECT_EQ(pairsOf(query).value(QStringLiteral("custom_boundaries[0][coordinates][2][lng]")), QStringLiteral("-73.97"));
}

// Compares the complete list of keys, so that a key added to the default object fails here just as
// a lost one does.
TEST_F(SearchEncoding, DefaultSearchObjectHasExactlyItsKeys)
{
    SearchModel search;
    search.setNeighborhoods(std::nullopt);
    const QJsonObject state = search.jsonParams(PropertySortingKey::dateAdded, false);
    // The saved flag travels as text, not as a JSON Boolean, and so do the three nil flags further
    // down.
    EXPECT_EQ(state.value("is_saved"), QJsonValue("false"));
    EXPECT_EQ(state.value("ui_state"), QJsonValue("Grid"));
    EXPECT_EQ(state.value("description"), QJsonValue("Saved from Mobile App"));
    EXPECT_FALSE(state.contains("name"));
    EXPECT_FALSE(state.contains("user_id"));

    const QJsonObject object = state.value("search_params").toObject();
    QStringList keys = object.keys();
    keys.sort();
    // The object and the query string differ for an unset search: the object holds
    // total_monthlies_min and total_monthlies_max, while the query leaves both out. The query's k,
    // deduction and tax_rate are not among the saved criteria either.
    QStringList expected { "nh", "price_min", "price_max", "property_type_code", "sale_or_rental", "brokerage_scope",
        "beds_min", "beds_max", "baths_min", "baths_max", "listing_price_per_sqft_min", "listing_price_per_sqft_max",
        "total_monthlies_min", "total_monthlies_max", "max_financing_pct_nil", "year_built_nil", "floor_number_nil",
        "status_code", "columns" };
    expected.sort();
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(object.value("nh").toString(), joined(allIDs()));
    EXPECT_EQ(object.value("price_max").toInteger(), 500000000);
    EXPECT_EQ(object.value("beds_max"), QJsonValue(4.0));
    EXPECT_EQ(object.value("status_code").toString(), QStringLiteral("100,200"));
    EXPECT_EQ(object.value("max_financing_pct_nil"), QJsonValue("true"));
    const QJsonObject columns = object.value("columns").toObject();
    EXPECT_EQ(columns.value("0").toObject(), (QJsonObject { { "field", "list_date" }, { "dir", "desc" } }));
    // The columns are an object keyed by position, not an array. The id comes after the chosen
    // sort, so listings with the same date still have a fixed order from page to page.
    EXPECT_EQ(columns.value("1").toObject(), (QJsonObject { { "field", "id" }, { "dir", "desc" } }));
    EXPECT_EQ(columns.size(), 2);
}

// Sets values on and next to their limits, because the limits decide what is written. The width
// from 20 to 50 sends both ends although 50 is the limit, since one narrowed end is enough; the
// financing from 10 to 100 sends only its minimum.
TEST_F(SearchEncoding, SearchObjectValuesFollowTheirRules)
{
    SearchModel search;
    search.setCustomBoundaries({ boundary("A"), boundary("B") });
    search.setBuildings({ building(std::nullopt) });
    search.setSqFeetRange(VLRange<qint64>(0, 100000));
    search.setWidthRange(VLRange<qint64>(20, 50));
    search.setBedrooms(QList<Beds> { Beds::one, Beds::three });
    search.setBathrooms(QList<Baths> { Baths::any });
    search.setFinancing(VLRange<qint64>(10, 100));
    search.setOpenHouseRange(DateRange(day(2019, 3, 1), std::nullopt));
    search.setListingActivityDateRange(DateRange(day(2019, 3, 1), day(2019, 3, 2)));
    search.setTextSearchTerms(QStringLiteral("river view"));
    // An amenity brings its own key, which lands beside the fixed criteria in search_params, with
    // its Boolean written as the text "true".
    search.amenities().append(std::make_shared<Amenity>(QStringLiteral("must_have_doorman"), QJsonValue(true)));

    QJsonObject object = search.jsonParams(std::nullopt, true, false).value("search_params").toObject();
    // Boundaries count as a place, so nh is left empty here and does not fall back to the whole
    // market as it does in the default search.
    EXPECT_EQ(object.value("nh").toString(), QString());
    EXPECT_EQ(object.value("custom_boundaries").toObject().keys(), (QStringList { "0", "1" }));
    EXPECT_TRUE(object.value("custom_boundaries").toObject().value("0").toObject().value("coordinates").isArray());
    EXPECT_FALSE(object.contains("building_id"));
    EXPECT_EQ(object.value("sqft_min"), QJsonValue(0));
    EXPECT_FALSE(object.contains("sqft_max"));
    EXPECT_EQ(object.value("width_min"), QJsonValue(20));
    EXPECT_EQ(object.value("width_max"), QJsonValue(50.0));
    // The two ends differ in type: the chosen minimum is text, the open top is the number 4.
    // QJsonValue does not treat "1" and 1 as equal, so the type is part of what is checked.
    EXPECT_EQ(object.value("beds_min"), QJsonValue("1"));
    EXPECT_EQ(object.value("beds_max"), QJsonValue(4));
    // A bathroom choice of only "any" asks for nothing: the limits, never "4" as a choice.
    EXPECT_EQ(object.value("baths_min"), QJsonValue(0.0));
    EXPECT_EQ(object.value("baths_max"), QJsonValue(4.0));
    EXPECT_EQ(object.value("max_financing_pct_min"), QJsonValue(10));
    EXPECT_FALSE(object.contains("max_financing_pct_max"));
    EXPECT_EQ(object.value("open_house_dates_min"), QJsonValue("2019-03-01T00:00:00.000+0100"));
    EXPECT_FALSE(object.contains("open_house_dates_max"));
    // Dates without activity types are not sent, as in the map's query.
    EXPECT_FALSE(object.contains("listing_updates_min_date"));
    EXPECT_FALSE(object.contains("listing_updates"));
    EXPECT_EQ(object.value("text_search"), QJsonValue("river view"));
    EXPECT_FALSE(object.contains("all_words_search"));
    EXPECT_EQ(object.value("must_have_doorman"), QJsonValue("true"));

    // The save-as call sends outlines keyed by position.
    object = search.jsonParams(std::nullopt, true, true).value("search_params").toObject();
    // The third argument decides the shape of each outline: an array of points when false, as
    // checked above, and an object when true. The boundaries around it are keyed by position in
    // both.
    EXPECT_TRUE(object.value("custom_boundaries").toObject().value("1").toObject().value("coordinates").isObject());
    EXPECT_EQ(search.jsonParams(std::nullopt, true).value("is_saved"), QJsonValue("true"));
}

// The body for a results page holds the criteria at its top level beside the page and the fixed
// rates, not under search_params, and carries nothing that describes a saved search. The name is
// set first so that its absence means something.
TEST_F(SearchEncoding, ResultsPageBodyAndTheSortColumnThatStays)
{
    SearchModel search;
    search.setName(QStringLiteral("Mine"));
    const QJsonObject body = search.searchJsonParams(3, PropertySortingKey::priceLowestFirst);
    EXPECT_EQ(body.value("page"), QJsonValue(3));
    EXPECT_EQ(body.value("per_page"), QJsonValue(20));
    EXPECT_EQ(body.value("k"), QJsonValue(0.08));
    EXPECT_EQ(body.value("deduction"), QJsonValue(1));
    EXPECT_EQ(body.value("tax_rate"), QJsonValue(0.4));
    for (const char* key : { "name", "is_saved", "ui_state", "description", "search_params" })
        EXPECT_FALSE(body.contains(key)) << key;
    // Building the body leaves the sort column in webColumns(), but not the id. The id's key in
    // the body is therefore the size of that list: with one column kept under "0", the id stands
    // under "1".
    const SearchModel::ColumnEntry sortEntry { { "field", "listing_price" }, { "dir", "asc" } };
    EXPECT_TRUE(search.webColumns().contains(sortEntry));
    EXPECT_EQ(body.value("columns").toObject().value(QString::number(search.webColumns().size())).toObject(),
        (QJsonObject { { "field", "id" }, { "dir", "desc" } }));
}

TEST_F(SearchEncoding, BothEncodingsAgreeOnWhatFilters)
{
    // Every criterion set: what the query string says must be what the body says, key for key.
    SearchModel search;
    search.setNeighborhoods(QList<qint64> { 211 });
    search.setAskingPriceRange(VLRange<qint64>(100000, 900000));
    // Also covers "any" beside a count with the range switched off: both encodings must give 2 for
    // both ends.
    search.setBedrooms(QList<Beds> { Beds::two, Beds::any });
    search.setUseBedroomsRange(false);
    search.setListingActivityDateRange(DateRange(day(2020, 1, 1), day(2020, 2, 1)));
    search.setOpenHouseRange(DateRange(day(2020, 1, 3), day(2020, 1, 4)));
    search.setTextSearchTerms(QStringLiteral("park"));
    const auto query = pairsOf(search.httpParams(1, 20, PropertySortingKey::address));
    const QJsonObject body = search.searchJsonParams(1, PropertySortingKey::address);
    for (const char* key : { "nh", "price_min", "price_max", "beds_min", "beds_max", "open_house_dates_min",
             "open_house_dates_max", "text_search", "status_code", "property_type_code" }) {
        // The body mixes text and numbers where the query has only text, so numbers are turned
        // into whole-number text first: 100000 is compared as "100000". A criterion with a
        // fraction would not fit this loop, as toInteger() can't return it.
        const QJsonValue value = body.value(key);
        const QString text = value.isString() ? value.toString() : QString::number(value.toInteger());
        EXPECT_EQ(query.value(key), text) << key;
    }
    EXPECT_FALSE(query.contains("listing_updates_min_date"));
    EXPECT_FALSE(body.contains("listing_updates_min_date"));
}

namespace {

// Reads one saved search of the test data by file name. A file that can't be opened fails the
// test, and the empty object returned lets the test run on to its end.
QJsonObject fixture(const QString& name)
{
    QFile file(testsupport::testDataPath(u"/searches/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Compact output has no line breaks, so one object fills exactly one line. The golden file is
// later read line by line and depends on that. QJsonObject keeps its keys sorted, which makes the
// text the same in each run.
QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A saved search whose parameters are `params`.
QJsonObject savedWith(const QJsonObject& params)
{
    return QJsonObject { { QStringLiteral("id"), 9 }, { QStringLiteral("name"), QStringLiteral("Odd") },
        { QStringLiteral("search_params"), params } };
}

// The parameters of `params` with each value changed by `change` (none: left out).
QJsonObject everyValue(const QJsonObject& params, const std::function<std::optional<QJsonValue>(const QJsonValue&)>& change)
{
    // Works on the top level only: a nested value such as the columns is handed to the function
    // whole.
    QJsonObject changed;
    for (auto it = params.begin(); it != params.end(); ++it)
        if (auto value = change(it.value()))
            changed.insert(it.key(), *value);
    return changed;
}

// One search of the pinned table. The name becomes the first line of its block in the golden file,
// and it must not contain an equals sign or start with a brace, or it would be taken there for a
// query or an object.
struct Written
{
    const char* name;
    std::function<std::shared_ptr<SearchModel>()> make;
};

QString writings(const Written& written)
{
    const std::shared_ptr<SearchModel> search = written.make();
    const QString http = search->httpParams(1, 20, PropertySortingKey::dateAdded);
    const QJsonObject object = search->searchObject(PropertySortingKey::dateAdded);
    const QJsonObject saved = search->searchObject(std::nullopt, true);
    SearchModel back(savedWith(object));
    return QString::fromLatin1(written.name) + u'\n' + http + u'\n' + compact(object) + u'\n' + compact(saved) + u'\n'
        + back.httpParams(1, 20, PropertySortingKey::dateAdded) + u'\n'
        + compact(back.searchObject(PropertySortingKey::dateAdded)) + u'\n';
}

} // namespace

// The three writings of a search pinned as they were before the search's fields were gathered in one table:
// the map's query string (httpParams), the saved object (searchObject, as sent and as saved under a new
// name), and what a saved search with that object reads back (readSearchParams()), for a table of searches: built in code,
// the saved searches of tests/data/searches, and their parameters in odd forms (numbers as text, 0 and 1 as
// Booleans, every key null). VELTMOOR_WRITE_SEARCH_GOLDEN=1 writes tests/data/searches/writings-golden.txt
// again, for a change that means to change what is sent or saved.
TEST_F(SearchEncoding, EverySearchIsSentSavedAndReadBackExactlyAsBefore)
{
    // Every key a search writes, from the fullest of them.
    const QJsonObject written = SearchModel(fixture(QStringLiteral("full_state.json"))).searchObject(PropertySortingKey::dateAdded);
    const std::vector<Written> searches = {
        { "default", [] { return std::make_shared<SearchModel>(); } },
        { "built-in-code",
            [] {
                auto search = std::make_shared<SearchModel>();
                search->setNeighborhoods(QList<qint64> { 12, 7 });
                search->setAskingPriceRange(VLRange<qint64>(std::nullopt, 2000000));
                search->setTotalRoomsRange(VLRange<double>(3.0, std::nullopt));
                search->setBrokerageVisibility(QSet<SearchModel::BrokerageVisibility> {});
                search->setAskingPriceSqFt(VLRange<qint64>(std::nullopt, std::nullopt));
                search->setAcceptedListingStatuses({ ListingStatusCode::active });
                return search;
            } },
        { "full-state", [] { return std::make_shared<SearchModel>(fixture(QStringLiteral("full_state.json"))); } },
        { "saved-state", [] { return std::make_shared<SearchModel>(fixture(QStringLiteral("saved_state.json"))); } },
        { "numbers-and-flags-as-text",
            [&] {
                return std::make_shared<SearchModel>(savedWith(everyValue(written, [](const QJsonValue& value) {
                    // Seventeen significant digits are enough to bring any double back unchanged,
                    // so only the type differs and not the number: 0.4 becomes
                    // "0.40000000000000002" and 2000000 stays "2000000".
                    if (value.isDouble())
                        return std::optional<QJsonValue>(QString::number(value.toDouble(), 'g', 17));
                    // Flags that the search writes as the text "true" or "false" are strings, so
                    // they miss this branch and pass through as they are.
                    if (value.isBool())
                        return std::optional<QJsonValue>(value.toBool() ? 1 : 0);
                    return std::optional<QJsonValue>(value);
                })));
            } },
        { "every-key-null",
            [&] {
                return std::make_shared<SearchModel>(savedWith(everyValue(
                    written, [](const QJsonValue&) { return std::optional<QJsonValue>(QJsonValue(QJsonValue::Null)); })));
            } },
        { "every-key-an-object",
            [&] {
                // An object is the wrong type for a plain number or text. The case pins what
                // reading makes of such values rather than calling for an error.
                return std::make_shared<SearchModel>(savedWith(everyValue(written, [](const QJsonValue&) {
                    return std::optional<QJsonValue>(QJsonObject { { QStringLiteral("x"), 1 } });
                })));
            } },
    };
    QString text;
    for (const Written& search : searches)
        text += writings(search);
    // The 6 equals the number of lines writings() gives for one search, so the two belong together
    // when a writing is added.
    testsupport::expectMatchesGolden(text, u"/searches/writings-golden.txt", "VELTMOOR_WRITE_SEARCH_GOLDEN", 6);
}

namespace {

// Whether the query's pairs carry `key`; a key ending in "[" names the pairs it starts.
bool carries(const QMap<QString, QString>& pairs, const QString& key)
{
    // For example, "columns[" is carried as soon as one pair such as columns[0][field] is there,
    // whatever its index.
    if (!key.endsWith(u'['))
        return pairs.contains(key);
    return std::any_of(pairs.keyBegin(), pairs.keyEnd(), [&](const QString& each) { return each.startsWith(key); });
}

// Prefers the saved key and falls back to the query key for a row that is not saved. At least one
// of the two lists must hold a key, since first() needs an element.
QString nameOf(const SearchModel::FieldKeys& field)
{
    return (field.savedKeys.isEmpty() ? field.queryKeys : field.savedKeys).first();
}

// The fullest search: the fullest saved state, saved and read again, which then holds every range the save
// writes.
QJsonObject fullestState()
{
    return SearchModel(fixture(QStringLiteral("full_state.json"))).jsonParams(std::optional(PropertySortingKey::dateAdded));
}

class SearchCriterion
    : public SearchEncoding
    , public ::testing::WithParamInterface<SearchModel::FieldKeys>
{
};

} // namespace

// A row of the table as its keys, in a failure's report.
void PrintTo(const SearchModel::FieldKeys& field, std::ostream* out)
{
    *out << (field.savedKeys + field.queryKeys).join(u' ').toStdString();
}

// Each criterion of the search's one table, a row each, from the fullest search: the saved object and the
// query string carry it, and its keys alone, read back as a saved search, are written again as they were.
TEST_P(SearchCriterion, IsWrittenReadBackAndWrittenAgain)
{
    const SearchModel::FieldKeys& field = GetParam();
    SearchModel full(fullestState());
    const QJsonObject written = full.searchObject(PropertySortingKey::dateAdded);
    const QMap<QString, QString> query = pairsOf(full.httpParams(1, 20, PropertySortingKey::dateAdded));
    ASSERT_FALSE(field.queryKeys.isEmpty()) << "every criterion goes out in the query string";
    QJsonObject own;
    // Not every saved key of a row has to be written: a range may leave out an end that sits at
    // its limit. Only the keys really present go into the object that is read back.
    for (const QString& key : field.savedKeys) {
        if (written.contains(key))
            own.insert(key, written.value(key));
    }
    // The user's id goes out only for a signed-in user, and nobody is signed in here.
    if (field.savedKeys != QStringList { SearchModel::APIkUserIDKey }) {
        // Rows without saved keys exist only in the query and pass here. For the others one
        // written key is enough, and likewise one carried key for the query.
        EXPECT_TRUE(field.savedKeys.isEmpty() || !own.isEmpty()) << "not in the saved object";
        EXPECT_TRUE(std::any_of(field.queryKeys.cbegin(), field.queryKeys.cend(),
            [&](const QString& key) { return carries(query, key); }))
            << "not in the query string";
    }
    if (!field.readBack)
        return;
    // The other criteria are missing from this saved search, so a row that needs a second
    // criterion to be read correctly fails here instead of being helped by the full state.
    SearchModel back(savedWith(own));
    const QJsonObject again = back.searchObject(PropertySortingKey::dateAdded);
    // Looks only at the row's own keys, because a search with everything else unset still writes
    // its defaults.
    for (auto it = own.begin(); it != own.end(); ++it)
        EXPECT_EQ(again.value(it.key()), it.value()) << it.key().toStdString() << " not read back as written";
    const QMap<QString, QString> backQuery = pairsOf(back.httpParams(1, 20, PropertySortingKey::dateAdded));
    for (const QString& key : field.queryKeys) {
        if (!carries(query, key))
            continue;
        EXPECT_TRUE(carries(backQuery, key)) << key.toStdString() << " not in the query string read back";
        // A key ending in a bracket stands for many pairs and has no single value to compare, so
        // its presence has to do.
        if (!key.endsWith(u'['))
            EXPECT_EQ(backQuery.value(key), query.value(key)) << key.toStdString();
    }
}

// The rows are fetched while the tests are being registered, before any SetUp() has run, so
// fieldKeys() can't count on the fixture's Region or manager.
INSTANTIATE_TEST_SUITE_P(EveryRowOfTheTable, SearchCriterion, ::testing::ValuesIn(SearchModel::fieldKeys()),
    [](const ::testing::TestParamInfo<SearchModel::FieldKeys>& info) {
        QString name = nameOf(info.param);
        for (QChar& c : name) {
            // GoogleTest accepts only letters, digits and underscores in these names and wants
            // them unique, so the first keys of two rows must still differ after the replacement.
            if (!c.isLetterOrNumber())
                c = u'_';
        }
        return name.toStdString();
    });

// Each key is one criterion's, and the table names every key the three writings of the pinned searches hold.
TEST_F(SearchEncoding, TheTableNamesEveryKeyOnceAndEveryKeyThePinnedWritingsHold)
{
    const QList<SearchModel::FieldKeys> fields = SearchModel::fieldKeys();
    QSet<QString> savedKeys;
    QSet<QString> queryKeys;
    for (const SearchModel::FieldKeys& field : fields) {
        for (const QString& key : field.savedKeys) {
            // Saved and query keys are collected in separate sets, because one criterion may use
            // the same key in both writings. Only a repeat within one writing is an error.
            EXPECT_FALSE(savedKeys.contains(key)) << key.toStdString() << " saved by two criteria";
            savedKeys.insert(key);
        }
        for (const QString& key : field.queryKeys) {
            EXPECT_FALSE(queryKeys.contains(key)) << key.toStdString() << " sent by two criteria";
            queryKeys.insert(key);
        }
    }
    // The page asked for, not the search's.
    queryKeys << QStringLiteral("page") << QStringLiteral("per_page");
    QFile golden(testsupport::testDataPath(u"/searches/writings-golden.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    int objects = 0;
    int queries = 0;
    for (const QString& line : QString::fromUtf8(golden.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        // Sorts the lines by their form. Objects are tested for first, since a text value inside
        // one may hold an equals sign; what fits neither form is the name of a search.
        if (line.startsWith(u'{')) {
            ++objects;
            for (const QString& key : QJsonDocument::fromJson(line.toUtf8()).object().keys())
                EXPECT_TRUE(savedKeys.contains(key)) << key.toStdString() << " saved outside the table";
        } else if (line.contains(u'=')) {
            ++queries;
            for (const QString& key : pairsOf(line).keys()) {
                // An indexed key counts as named if the table has the part up to and including its
                // first bracket: columns[1][dir] is looked up as "columns[".
                const bool named = queryKeys.contains(key)
                    || (key.contains(u'[') && queryKeys.contains(key.left(key.indexOf(u'[') + 1)));
                EXPECT_TRUE(named) << key.toStdString() << " sent outside the table";
            }
        }
    }
    // Without these two checks an empty golden file, or one whose lines took another form, would
    // pass with no key compared.
    EXPECT_GT(objects, 0);
    EXPECT_GT(queries, 0);
}
