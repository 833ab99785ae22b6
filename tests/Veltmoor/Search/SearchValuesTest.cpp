/*
 * Checks the small value types a search is built from: how each turns raw values, typed text or
 * JSON into a state, and that state back into display text, JSON bodies or query strings. The
 * tests use no fixture and build their own values, so they can run in any order. Much of what they
 * pin down is the edge of a conversion, where unknown input may become a catch-all value, a
 * missing optional or a dropped entry depending on the type. Exact texts matter here because they
 * are either shown to the user or sent to the server.
 */
#include "Veltmoor/Search/Amenity.h"
#include "Veltmoor/Search/DateRange.h"
#include "Veltmoor/Search/ListingActivityType.h"
#include "Veltmoor/Search/Polygon.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/VLRange.h"

#include "platform/core/Json.h"
#include "platform/core/NumberFormatter.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Text that does not parse, or is not an object, is reported with its source, and an empty object
// is returned so that the calling test can go on.
QJsonObject parse(const char* json)
{
    const std::optional<QJsonValue> value = platform::json::parse(QByteArray(json));
    EXPECT_TRUE(value && value->isObject()) << json;
    return value ? value->toObject() : QJsonObject();
}

using Beds = SearchModel::BedroomsValues;
using Baths = SearchModel::BathroomsValues;
using Filter = SearchModel::RangeFilter;

} // namespace

// Two ways of looking up a value differ on bad input: fromTag falls back to `any`, while
// fromRawValue returns nothing.
TEST(SearchVocabulary, BedroomAndBathroomScales)
{
    // Counts the options on offer, not the enumerators: `fivePlus` and `any` exist besides these
    // five.
    EXPECT_EQ(Beds::count(), 5);
    EXPECT_EQ(Baths::count(), 5);
    EXPECT_EQ(Baths::fromTag(6)->rawValue(), Baths::any);
    EXPECT_EQ(Baths::fromTag(9)->rawValue(), Baths::any);
    EXPECT_EQ(Baths::fromTag(-1)->rawValue(), Baths::any);
    EXPECT_EQ(Baths::fromTag(2)->rawValue(), Baths::oneAndHalf);
    // 6 is `any`, the last bathroom value, so 7 is the first number past the scale.
    EXPECT_FALSE(Baths::fromRawValue(7).has_value());
    EXPECT_EQ(Baths::fromRawValue(6)->rawValue(), Baths::any);
    EXPECT_FALSE(Beds::fromRawValue(-1).has_value());

    // The two scales word `any` differently, so their description code cannot simply be shared.
    EXPECT_EQ(Baths(Baths::any).description(), QStringLiteral("4"));
    EXPECT_EQ(Beds(Beds::any).description(), QStringLiteral("Any"));
    EXPECT_EQ(Baths(Baths::oneAndHalf).description(), QStringLiteral("1.5"));
    EXPECT_EQ(Beds(Beds::fivePlus).description(), QStringLiteral("5"));

    // Only numbers standing for a bathroom value map to it. 2.5 lies between two options and 5.0
    // above the last, and both become `any` instead of being rounded to a neighbour.
    EXPECT_EQ(SearchModel::bathRoomValueForServerNum(4.0), Baths::fourPlus);
    EXPECT_EQ(SearchModel::bathRoomValueForServerNum(2.5), Baths::any);
    EXPECT_EQ(SearchModel::bathRoomValueForServerNum(5.0), Baths::any);
    EXPECT_EQ(SearchModel::bathRoomValueForServerNum(1.5), Baths::oneAndHalf);
    // NaN equals no number, so it has to reach the fallback as well.
    EXPECT_EQ(SearchModel::bathRoomValueForServerNum(std::nan("")), Baths::any);

    EXPECT_LT(Beds(Beds::studio).rawValue(), Beds(Beds::one).rawValue());
    // `any` ranks above the real choices, so sorting by raw value puts it last.
    EXPECT_LT(Beds(Beds::fivePlus).rawValue(), Beds(Beds::any).rawValue());
    // Needs equality and the hash to agree; otherwise the same value could be stored twice.
    EXPECT_EQ(QSet<Beds>({ Beds::two, Beds::two }).size(), 1);
}

// Lookups by wire text are exact: a capital letter or a trailing space is enough to find nothing.
TEST(SearchVocabulary, BrokerageResaleAndKindsOfHome)
{
    using B = SearchModel::BrokerageVisibility;
    EXPECT_EQ(B::fromValue(QStringLiteral("public"))->rawValue(), B::internalPublic);
    EXPECT_FALSE(B::fromValue(QStringLiteral("Public")).has_value());
    EXPECT_FALSE(B::fromValue(QStringLiteral("public ")).has_value());
    EXPECT_EQ(B::DefaultVisibilities().size(), 3);
    // The wire text is not the enumerator's name, so renaming one must not change the other.
    EXPECT_EQ(B(B::external).description(), QStringLiteral("other"));

    const QList<SearchModel::ResaleFilterValue> chips = SearchModel::ResaleFilterValue::DefaultValues();
    // Stops the test on a shorter list, since at() must not be called out of range.
    ASSERT_EQ(chips.size(), 3);
    EXPECT_EQ(chips.at(0).toString(), QStringLiteral("Resale"));
    EXPECT_EQ(chips.at(1).toString(), QStringLiteral("Sponsor"));

    using T = SearchModel::TypeOfHome;
    // A kind of home can stand for several codes: two flags give four, joined with commas and no
    // spaces. The order is part of the expected text.
    EXPECT_EQ(T({ T::Townhouse, T::CoOp }).description(), QStringLiteral("550,530,560,580"));
    EXPECT_EQ(T().description(), QString());
    EXPECT_TRUE(T({ T::Condo }).contains(T::Condo));
}

// Each slider filter supplies its own end texts, limits, number type and column, so a form can
// treat them alike.
TEST(SearchVocabulary, SliderFilters)
{
    EXPECT_EQ(Filter(Filter::rooms).minText(), QStringLiteral("\u22642"));
    // The top knob states the real top of the square-feet scale.
    EXPECT_EQ(Filter(Filter::sqft).maxText(), QStringLiteral("99,999+"));
    // Must agree with the text above: raising the limit alone would leave the knob showing the old
    // top.
    EXPECT_EQ(Filter(Filter::sqft).maxValue(), 99999.0);
    EXPECT_EQ(Filter(Filter::width).maxText(), QStringLiteral("50'+"));
    // Width takes whole numbers and rooms take fractions, which decides whether the whole-number
    // or the double functions of VLRange apply.
    EXPECT_EQ(Filter(Filter::width).dataType(), Filter::DataType::integer);
    EXPECT_EQ(Filter(Filter::rooms).dataType(), Filter::DataType::double_);
    EXPECT_EQ(Filter(Filter::width).column(), Column::BuildingWidth);
    EXPECT_EQ(Filter(Filter::sqft).filterTitle(), QStringLiteral("SQUARE FEET"));
    // The same bounds appear as the scale in the encoding test below, where a range from 0 to 3000
    // counts as no choice.
    EXPECT_EQ(SearchModel::SearchConstants::yearBuilt, VLRange<qint64>(0, 3000));
    EXPECT_EQ(SearchModel::SearchConstants::floorNumber, VLRange<qint64>(0, 200));
}

// Two keys may share a text and still be separate members, so that one can change without the
// other.
TEST(SearchVocabulary, WireKeysWithEqualTextsAreDistinctMembers)
{
    // Compares addresses, not texts. Making one key a reference to the other would fail here.
    EXPECT_EQ(&SearchModel::APIkIdkey == &SearchModel::APIkColumnIDKey, false);
    EXPECT_EQ(SearchModel::APIkIdkey, SearchModel::APIkColumnIDKey);
    EXPECT_EQ(SearchModel::APIkColumnBedsSort, QStringLiteral("beds"));
    // The brackets are stored plain, not percent-encoded.
    EXPECT_EQ(SearchModel::APIkColumn0Field, QStringLiteral("columns[0][field]"));
    EXPECT_EQ(SearchModel::APIKConfigurationKey, QStringLiteral("configuration"));
}

// The arguments of json are the keys for minimum, maximum and the null flag, then the ends of the
// scale. A bound is written only if it is set and differs from its end of the scale.
TEST(VLRangeTest, EncodingAgainstTheGivenScale)
{
    EXPECT_EQ(VLRange<qint64>().json("a", "b", "n", 0, 3000), (QJsonObject { { "n", "true" } }));
    EXPECT_EQ(VLRange<qint64>(0, 3000).json("a", "b", "n", 0, 3000), (QJsonObject { { "n", "true" } }));
    // One step inside each end is enough for both bounds to be written. They go out as numbers,
    // but the flag goes out as the text "true" or "false".
    EXPECT_EQ(VLRange<qint64>(1, 2999, false).json("a", "b", "n", 0, 3000),
        (QJsonObject { { "a", 1 }, { "b", 2999 }, { "n", "false" } }));
    // The range's own default of 100 plays no part. 50 is compared with the 0 passed in and so is
    // written, while the missing maximum gets no key.
    EXPECT_EQ(VLRange<qint64>(50, std::nullopt, true, 100).json("a", "b", "n", 0, 3000),
        (QJsonObject { { "a", 50 }, { "n", "true" } }));
    EXPECT_EQ(VLRange<double>(2.5, 9.5).json("a", "b", "n", 2.0, 10.0),
        (QJsonObject { { "a", 2.5 }, { "b", 9.5 }, { "n", "true" } }));
}

// A bound has a text only if it differs from its default, both defaults are set and the range
// holds whole numbers. The steps below break these conditions one by one.
TEST(VLRangeTest, TextsOnlyForRealChoicesOfAWholeNumberScale)
{
    VLRange<qint64> range(1500, 1000000, true, 0, 1000000);
    EXPECT_EQ(range.getMinCurrencyString(), QStringLiteral("$1,500"));
    EXPECT_EQ(range.getMinString(), QStringLiteral("1500"));
    // Grouped as the current locale groups (1,500 in US English).
    EXPECT_EQ(range.getMinNumberString(), platform::NumberFormatter(platform::NumberFormatter::Style::Decimal).string(1500.0));
    // The percent text only appends the sign: the value is neither grouped nor divided by 100.
    EXPECT_EQ(range.getMinPercentString(), QStringLiteral("1500 %"));
    // The maximum equals its default of 1000000, so it counts as not chosen.
    EXPECT_EQ(range.getMaxCurrencyString(), std::nullopt);
    range.min = 0;
    EXPECT_EQ(range.getMinString(), std::nullopt);
    range.min = 1500;
    // The minimum differs from its default again, yet losing the other default is enough to
    // silence it.
    range.defaultMax.reset();
    EXPECT_EQ(range.getMinString(), std::nullopt);

    // 3.0 differs from its default of 2.0, so only the number type can be what withholds the text.
    const VLRange<double> rooms(3.0, 4.0, true, 2.0, 10.0);
    EXPECT_FALSE(rooms.containInt(3));
    EXPECT_EQ(rooms.getMinString(), std::nullopt);
}

// Typed text replaces the old bound even when it cannot be read, so a stale number does not stay
// behind a field the user has changed.
TEST(VLRangeTest, TypedTextsAlwaysAssign)
{
    VLRange<qint64> price(5, 10);
    price.setMinInt(QStringLiteral("$2,000"));
    EXPECT_EQ(price.min, 2000);
    // The currency sign and comma are skipped and the fraction is cut off, not rounded: 1250.75
    // gives 1250, not 1251.
    price.setMinInt(QStringLiteral("$1,250.75"));
    EXPECT_EQ(price.min, 1250);
    price.setMinInt(QStringLiteral("no digits"));
    EXPECT_EQ(price.min, std::nullopt);
    // Takes the minimum first and the maximum second. The new 300 replaces the 10 from
    // construction.
    price.setFormattedInt(std::nullopt, QStringLiteral("300"));
    EXPECT_EQ(price.min, std::nullopt);
    EXPECT_EQ(price.max, 300);
    price.setMinDouble(QStringLiteral("3.5"));
    EXPECT_EQ(price.min, std::nullopt); // a double on a whole-number range clears it

    VLRange<double> rooms;
    // The same text keeps its fraction here because the range holds doubles.
    rooms.setFormattedDouble(QStringLiteral("$1,250.75"), std::nullopt);
    EXPECT_EQ(rooms.min, 1250.75);
    // The counterpart of the case above: whole-number input does not fill a bound on a range of
    // doubles.
    rooms.setMaxInt(QStringLiteral("4"));
    EXPECT_EQ(rooms.max, std::nullopt);
    EXPECT_EQ(VLRange<qint64>(9, 3).min, 9); // stored as given
}

// A range is valid while either end is open or the start is not after the end. Texts are read and
// written as month/day/year.
TEST(DateRangeTest, ValidityAndTexts)
{
    const QDateTime day(QDate(2021, 3, 15), QTime(10, 0));
    EXPECT_TRUE(DateRange().isValid());
    EXPECT_TRUE(DateRange(day, std::nullopt).isValid());
    EXPECT_TRUE(DateRange(std::nullopt, day).isValid());
    EXPECT_TRUE(DateRange(day, day).isValid());
    // One second is enough, so the time of day counts and not just the date.
    EXPECT_FALSE(DateRange(day, day.addSecs(-1)).isValid());

    DateRange range;
    range.setMinDate(QStringLiteral("03/15/2021"));
    // A date typed without a time starts at midnight.
    EXPECT_EQ(range.min, QDateTime(QDate(2021, 3, 15), QTime(0, 0)));
    EXPECT_EQ(range.minDateString(), QStringLiteral("03/15/2021"));
    // Text in another format clears the date set above instead of keeping it.
    range.setMinDate(QStringLiteral("2021-03-15"));
    EXPECT_FALSE(range.min.has_value());
    EXPECT_FALSE(range.minDateString().has_value());
    range.setMinDate(QStringLiteral("03/15/2021"));
    // A missing argument, unlike an unreadable text, leaves its end alone: the minimum set just
    // before survives.
    range.setWithStandardDateString(std::nullopt, QStringLiteral("04/01/2021"));
    EXPECT_EQ(range.minDateString(), QStringLiteral("03/15/2021"));
    EXPECT_EQ(range.maxDateString(), QStringLiteral("04/01/2021"));
}

// An amenity has three states: yes, no and ignore. The last covers values that are absent or
// cannot be read as a yes or no.
TEST(AmenityTest, StatesFromJsonValues)
{
    // Without the third argument there is one amenity per key, in the order of the keys, even if
    // the object has none of them.
    const QList<std::shared_ptr<Amenity>> none = Amenity::parse(QJsonObject(), Amenity::searchKeys());
    ASSERT_EQ(none.size(), 13);
    EXPECT_EQ(none.first()->type().rawValue(), QStringLiteral("must_have_doorman"));
    EXPECT_EQ(none.last()->type().rawValue(), QStringLiteral("must_have_rooftop"));
    // With it set, amenities the object does not affirm are left out, so an empty object gives an
    // empty list.
    EXPECT_TRUE(Amenity::parse(QJsonObject(), Amenity::searchKeys(), true).isEmpty());
    EXPECT_EQ(Amenity::listingKeys().size(), 49);
    EXPECT_EQ(Amenity::listingKeys().at(19), QStringLiteral("new_development"));

    // Empty text counts as no but null as ignore. Of the numbers only 0 and 1 mean something, so 2
    // is ignored and not taken as true.
    const struct
    {
        QJsonValue value;
        BoolState::Value state;
    } cases[] = {
        { "true", BoolState::yes }, { "yes", BoolState::yes }, { "1", BoolState::yes }, { true, BoolState::yes },
        { 1, BoolState::yes }, { "false", BoolState::no }, { "no", BoolState::no }, { "0", BoolState::no },
        { "", BoolState::no }, { false, BoolState::no }, { 0, BoolState::no }, { QJsonValue::Null, BoolState::ignore },
        { 2, BoolState::ignore }, { QJsonArray {}, BoolState::ignore },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::json::serialize(c.value).toStdString());
        EXPECT_EQ(Amenity(QStringLiteral("must_have_gym"), c.value).state(), c.state);
    }

    const QList<std::shared_ptr<Amenity>> listing
        = Amenity::parse(parse(R"({"spa": true, "garden": "yes", "den": false})"), Amenity::listingKeys(), true);
    // Three keys go in and two come out, because the false one is dropped. QJsonObject sorts its
    // keys, so the order written in the source is already lost before parsing.
    ASSERT_EQ(listing.size(), 2);
    EXPECT_EQ(listing.at(0)->type().rawValue(), QStringLiteral("garden"));
    EXPECT_EQ(listing.at(1)->type().rawValue(), QStringLiteral("spa"));
}

// The state decides what is sent: yes and no go out as the texts "true" and "false", and ignore
// sends nothing.
TEST(AmenityTest, EncodingsAndCopies)
{
    Amenity doorman(QStringLiteral("must_have_doorman"), true);
    EXPECT_EQ(doorman.http(), QStringLiteral("must_have_doorman=true"));
    EXPECT_EQ(doorman.json(), (QJsonObject { { "must_have_doorman", "true" } }));
    doorman.setState(BoolState::no);
    EXPECT_EQ(doorman.http(), QStringLiteral("must_have_doorman=false"));
    EXPECT_EQ(doorman.json(), (QJsonObject { { "must_have_doorman", "false" } }));
    doorman.setState(BoolState::ignore);
    // Both encodings must be missing for this to hold. Sending "false" instead would turn no
    // preference into an exclusion.
    EXPECT_FALSE(doorman.http() || doorman.json());

    const std::shared_ptr<Amenity> copy = doorman.copy();
    copy->setState(BoolState::yes);
    // The copy was changed after it was made, so the original must not share its state.
    EXPECT_EQ(doorman.state(), BoolState::ignore);
    EXPECT_EQ(copy->type(), AmenityType::searchDoorman);
    // An unknown key still gives a usable object, marked by the type `none`.
    EXPECT_EQ(Amenity(QStringLiteral("not_an_amenity"), true).type(), AmenityType::none);
}

// Raw values match as a whole and by case. The display text, a leading space and a mere prefix are
// each refused.
TEST(ListingActivityTypeTest, RawValuesAndOrder)
{
    EXPECT_FALSE(ListingActivityType::fromRawValue(QStringLiteral("Listed")).has_value());
    EXPECT_FALSE(ListingActivityType::fromRawValue(QStringLiteral(" listed")).has_value());
    EXPECT_FALSE(ListingActivityType::fromRawValue(QStringLiteral("list")).has_value());
    EXPECT_EQ(ListingActivityType::Value(*ListingActivityType::fromRawValue(QStringLiteral("went_off_market"))),
        ListingActivityType::WentOffMarket);
    const QList<ListingActivityType> defaults = ListingActivityType::Defaults();
    // Guards the positions read below. Their order is what a form shows, so moving an entry
    // changes which one a position selects.
    ASSERT_EQ(defaults.size(), 8);
    EXPECT_EQ(ListingActivityType::Value(defaults.at(4)), ListingActivityType::Expired);
    EXPECT_EQ(ListingActivityType::Value(defaults.at(5)), ListingActivityType::WentOffMarket);
    // Display text and raw value differ in wording, so neither can be derived from the other.
    EXPECT_EQ(defaults.at(2).toString(), QStringLiteral("Contract Signed"));
    EXPECT_EQ(defaults.at(2).rawValue(), QStringLiteral("went_into_contract"));
    QSet<ListingActivityType> set { ListingActivityType::PriceDrop, ListingActivityType::PriceDrop };
    EXPECT_EQ(set.size(), 1);
}

// Points may come as an object keyed by position or as an array, and the two forms treat bad input
// differently.
TEST(PolygonTest, ReadingPointsAndDefaults)
{
    // The keys are out of order in the source, and the points still come out as 0, 1, 2.
    const Polygon shuffled(parse(R"({"coordinates": {"1": {"lat": 1, "lng": 1}, "2": {"lat": 2, "lng": 2},
        "0": {"lat": 0, "lng": 0}}})"));
    ASSERT_EQ(shuffled.coordinates.size(), 3);
    EXPECT_EQ(shuffled.coordinates.at(0).latitude, 0);
    EXPECT_EQ(shuffled.coordinates.at(2).latitude, 2);

    const Polygon gap(parse(R"({"coordinates": {"1": {"lat": 1, "lng": 1}, "2": {"lat": 2, "lng": 2},
        "3": {"lat": 3, "lng": 3}}})"));
    // Three keys that start at 1 yield two points: positions 0, 1 and 2 fit the count, 0 has no
    // entry and 3 lies beyond it.
    EXPECT_EQ(gap.coordinates.size(), 2);

    // An element that is not an object voids the whole array, whereas an object with a missing or
    // non-numeric coordinate is dropped on its own, as the next case shows.
    EXPECT_TRUE(Polygon(parse(R"({"coordinates": [{"lat": 1, "lng": 1}, 4]})")).coordinates.isEmpty());
    EXPECT_EQ(Polygon(parse(R"({"coordinates": [{"lat": 1, "lng": 1}, {"lat": 2}, {"lat": "3", "lng": 3}]})")).coordinates.size(), 1);

    const Polygon bare(parse(R"({"id": "7", "address": "22 Quay Road"})"));
    // An id given as text is not converted, so the polygon counts as having none.
    EXPECT_FALSE(bare.id.has_value());
    // The address stands in when there is no display name. With neither, the name is empty.
    EXPECT_EQ(bare.displayName, QStringLiteral("22 Quay Road"));
    EXPECT_EQ(bare.type, QString());
    EXPECT_EQ(bare.tagMode, TagViewMode::labelAndButton);
    EXPECT_EQ(Polygon(QJsonObject()).displayName, QString());
    EXPECT_EQ(bare.json(0).value("color"), QJsonValue("#000000"));
}

// The name is generated once and stored, so that separate requests refer to a boundary by the same
// name.
TEST(PolygonTest, ABoundaryIsNamedOnceWhenItIsMade)
{
    const Polygon drawn(QStringLiteral("Custom Boundary 1"), { { 40.0, -74.0 } }, QColor(Qt::red),
        TagViewMode::labelAndButton, QStringLiteral("custom_boundary"));
    const Polygon other(QStringLiteral("Custom Boundary 2"), { { 40.0, -74.0 } }, QColor(Qt::red),
        TagViewMode::labelAndButton, QStringLiteral("custom_boundary"));
    ASSERT_TRUE(drawn.name.has_value());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^polygon_\\d+_\\d+\\.\\d$")).match(*drawn.name).hasMatch()) << drawn.name->toStdString();
    // Both are made back to back with the same points, so neither the shape nor a coarse clock is
    // enough to tell them apart.
    EXPECT_NE(drawn.name, other.name);
    // The list's body and the map's query carry the same name, whatever the position.
    EXPECT_EQ(drawn.json(0).value("name").toString(), *drawn.name);
    EXPECT_EQ(drawn.json(5).value("name").toString(), *drawn.name);
    // The generated name has only letters, digits, underscores and a dot, so it appears in the
    // query unescaped.
    EXPECT_TRUE(drawn.http(2)->contains(QStringLiteral("%5Bname%5D=") + *drawn.name));
    // Read from a boundary without a name, it is named as it is read, and keeps the name after that.
    const Polygon read(QJsonObject { { "display_name", "Harbor" } });
    ASSERT_TRUE(read.name.has_value());
    // Writing and reading again must keep the name and not generate a second one.
    EXPECT_EQ(Polygon(read.json(1)).name, read.name);
}

// Query and body carry the same fields, but escape them and handle empty points differently.
TEST(PolygonTest, WritingForQueriesAndBodies)
{
    Polygon unsaved(QStringLiteral("Custom Boundary 1"), { { 40.7237558, -74.0026127 }, { 40.0, -74.0 } },
        QColor(0x37, 0xd2, 0xbe), TagViewMode::labelAndButton, QStringLiteral("custom_boundary"));
    // A polygon whose name was taken away goes by its position's name.
    unsaved.name.reset();
    // With no id, the position 3 serves as the id and also goes into the fallback name. Brackets,
    // the colour's hash and spaces are escaped, and whole coordinates keep their ".0".
    EXPECT_EQ(unsaved.http(3),
        QStringLiteral("custom_boundaries%5B3%5D%5Bid%5D=3&custom_boundaries%5B3%5D%5Bname%5D=polygon_3_978307200.0"
                       "&custom_boundaries%5B3%5D%5Bcolor%5D=%2337d2be&custom_boundaries%5B3%5D%5Btype%5D=custom_boundary"
                       "&custom_boundaries%5B3%5D%5Bdisplay_name%5D=Custom%20Boundary%201"
                       "&custom_boundaries%5B3%5D%5Bcoordinates%5D%5B0%5D%5Blat%5D=40.7237558"
                       "&custom_boundaries%5B3%5D%5Bcoordinates%5D%5B0%5D%5Blng%5D=-74.0026127"
                       "&custom_boundaries%5B3%5D%5Bcoordinates%5D%5B1%5D%5Blat%5D=40.0"
                       "&custom_boundaries%5B3%5D%5Bcoordinates%5D%5B1%5D%5Blng%5D=-74.0"));

    // A typed name cannot split the query or add keys.
    Polygon named = unsaved;
    named.name = QStringLiteral("Park & Slope=1");
    named.coordinates.clear();
    // Its coordinates were cleared, so the query has no key for them at all. The body at the end
    // of this test still writes an empty array.
    const QString fragment = *named.http(0);
    EXPECT_TRUE(fragment.contains(QStringLiteral("%5Bname%5D=Park%20%26%20Slope%3D1")));
    EXPECT_FALSE(fragment.contains(QStringLiteral("coordinates")));

    const QJsonObject body = unsaved.json(3, false);
    EXPECT_EQ(body.value("id"), QJsonValue(3));
    EXPECT_EQ(body.value("name"), QJsonValue("polygon_3_978307200.0"));
    EXPECT_EQ(body.value("color"), QJsonValue("#37d2be"));
    // Keys are position texts, which QJsonObject sorts as text: with more than ten points "10"
    // comes before "2". A reader must go by position and not by key order.
    EXPECT_EQ(body.value("coordinates").toObject().keys(), (QStringList { "0", "1" }));
    // What is written reads back with its points in order.
    const Polygon back(unsaved.json(3));
    ASSERT_EQ(back.coordinates.size(), 2);
    EXPECT_EQ(back.coordinates.at(0).latitude, 40.7237558);
    // The position written as a number comes back as the id, so the polygon that had none now has
    // 3.
    EXPECT_EQ(back.id, 3);
    EXPECT_TRUE(named.json(0).value("coordinates").toArray().isEmpty());
}
