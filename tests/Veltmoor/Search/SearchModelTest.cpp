/*
 * Exercises the search criteria model in memory and on disk, with no server involved. The tests
 * build a search from an id or from saved JSON, change it through its setters or through the
 * references its accessors return, then compare the criteria, sort columns, label texts or saved
 * file with literal values. The searches are locals, but region access and the file root are set
 * through static calls, so a test that needs them installs its own before using the model. What
 * one step leaves in a search is often the starting point of the next, so statements within a test
 * can't be reordered freely.
 */
#include "Veltmoor/Search/SearchModel.h"

#include "Veltmoor/Constants/ConstantsPath.h"
#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "platform/core/FileLocations.h"
#include "platform/core/Json.h"
#include "platform/core/NumberFormatter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Beds = SearchModel::BedroomsValues;
using Baths = SearchModel::BathroomsValues;
using Entries = QList<SearchModel::ColumnEntry>;

// Builds a column as a field name and a sort direction, so whole column lists can be compared by
// value, order included.
SearchModel::ColumnEntry entry(const QString& field, const QString& dir)
{
    return { { "field", field }, { "dir", dir } };
}

// Stands in for the region tree while it is in scope: the first callback counts requests for the
// default selection, the second supplies three fixed ids. The counting lambda holds this object's
// address, so the stub must outlive each reset and must not be copied or moved.
struct RegionStub
{
    RegionStub()
    {
        SearchModel::setRegionAccess({ [this] { ++defaultSelections; }, [] { return QList<qint64> { 3, 5, 8 }; } });
    }
    // Region access is static and would outlive the stub, leaving a lambda that points at a
    // destroyed local, so it is replaced with an empty one.
    ~RegionStub() { SearchModel::setRegionAccess({}); }
    int defaultSelections = 0;
};

} // namespace

TEST(SearchModel, ANewSearchHoldsEveryDefault)
{
    const SearchModel search(42);
    EXPECT_EQ(search.searchId(), 42);
    EXPECT_EQ(search.saleOrRental(), QStringLiteral("S"));
    EXPECT_EQ(search.acceptedListingStatuses(), (QSet<ListingStatusCode> { ListingStatusCode::active, ListingStatusCode::acceptedOffer }));
    EXPECT_EQ(SearchModel::ResaleFilterValue::Value(search.resaleFilter()), SearchModel::ResaleFilterValue::either);
    EXPECT_TRUE(search.useBedroomsRange());
    EXPECT_TRUE(search.useBathroomsRange());
    EXPECT_FALSE(search.isModified());
    // These accessors return optionals, so the chain tests presence and not value: a stored zero,
    // false or empty list would fail it too.
    EXPECT_FALSE(search.sort() || search.name() || search.dateSaved() || search.neighborhoods() || search.bedrooms()
        || search.bathrooms() || search.brokerageVisibility() || search.askingPriceBedroom() || search.daysOnMarket()
        || search.widthRange() || search.textSearchAllWords());
    EXPECT_TRUE(search.charts().isEmpty() && search.listingActivityTypes().isEmpty() && search.configurations().isEmpty()
        && search.propertyTypes().isEmpty() && search.currentColumns().isEmpty() && search.webColumns().isEmpty()
        && search.customBoundaries().isEmpty() && search.buildings().isEmpty());
    // The two price ranges start with real bounds, while year built and floor number start as
    // empty ranges and get their scales later.
    EXPECT_EQ(search.askingPriceRange(), VLRange<qint64>(0, 500000000));
    EXPECT_EQ(search.askingPriceSqFt(), VLRange<qint64>(0, 1000000));
    EXPECT_EQ(search.yearBuilt(), VLRange<qint64>()); // no scale until a reset
    EXPECT_EQ(search.floorNumber(), VLRange<qint64>());

    // The size has to be asserted, not just expected, because the loop indexes 13 entries in both
    // lists.
    ASSERT_EQ(search.amenities().size(), 13);
    for (qsizetype i = 0; i < 13; ++i) {
        EXPECT_EQ(search.amenities().at(i)->type().rawValue(), Amenity::searchKeys().at(i));
        EXPECT_EQ(search.amenities().at(i)->state(), BoolState::ignore);
    }
    SearchModel other(42);
    other.amenities().first()->setState(BoolState::yes);
    EXPECT_EQ(search.amenities().first()->state(), BoolState::ignore); // two searches share no amenity
}

TEST(SearchModel, ResetKeepsIdentityAndChartsAndRestoresEveryCriterion)
{
    RegionStub region;
    // Saved searches keep id, name and date at the top level and the criteria under search_params.
    // The optional criteria are filled in here so that their absence after the reset proves they
    // were cleared.
    SearchModel search(QJsonObject { { "id", 9 }, { "name", "Mine" }, { "created_at", "2026-05-01T09:30:15.250+0000" },
        { "search_params", QJsonObject { { "beds_min", 2 }, { "beds_max", 3 }, { "width_min", 20 }, { "width_max", 30 },
                                           { "listing_price_per_br_min", 1 }, { "listing_price_per_br_max", 2 },
                                           { "text_search", "x" }, { "all_words_search", true },
                                           { "custom_boundaries", QJsonArray { QJsonObject { { "name", "a" } } } } } } });
    // Puts a column into the current columns, so the later check for an empty set has something to
    // detect.
    search.searchWasModified(Column::Gym, std::nullopt, false);
    search.setCharts({ std::make_shared<ChartBaseModel>(ChartKind::placeholder) });
    search.amenities().first()->setState(BoolState::yes);

    search.reset();
    // A reset asks the region for its default selection once, then the neighborhoods read 3, 5, 8
    // from the second callback.
    EXPECT_EQ(region.defaultSelections, 1);
    EXPECT_EQ(search.searchId(), 9);
    EXPECT_EQ(search.name(), QStringLiteral("Mine"));
    EXPECT_TRUE(search.dateSaved().has_value());
    EXPECT_EQ(search.charts().size(), 1);
    // The flag after a reset follows the charts: with the one chart kept the search still counts
    // as modified, and once the charts are emptied a second reset leaves it unmodified.
    EXPECT_TRUE(search.isModified());
    EXPECT_EQ(search.sort(), PropertySortingKey::dateAdded);
    // The first two arguments are the chosen bounds, the last two the scale. A reset leaves the
    // choice open but fixes the scale at 0 to 3000 for years and 0 to 200 for floors.
    EXPECT_EQ(search.yearBuilt(), VLRange<qint64>(std::nullopt, std::nullopt, true, 0, 3000));
    EXPECT_EQ(search.floorNumber(), VLRange<qint64>(std::nullopt, std::nullopt, true, 0, 200));
    EXPECT_EQ(search.neighborhoods(), (QList<qint64> { 3, 5, 8 }));
    EXPECT_FALSE(search.askingPriceBedroom() || search.widthRange() || search.daysOnMarket()
        || search.brokerageVisibility() || search.bedrooms() || search.bathrooms() || search.textSearchAllWords());
    EXPECT_TRUE(search.customBoundaries().isEmpty() && search.buildings().isEmpty() && search.propertyTypes().isEmpty()
        && search.currentColumns().isEmpty() && search.textSearchTerms().isEmpty());
    EXPECT_EQ(search.amenities().first()->state(), BoolState::ignore);
    ASSERT_EQ(search.webColumns().size(), 11);
    EXPECT_EQ(search.webColumns().first(), entry("nh", "none"));
    EXPECT_EQ(search.webColumns().last(), entry("bbl", "none"));

    search.setCharts({});
    search.reset();
    EXPECT_FALSE(search.isModified());
}

TEST(SearchModel, BedroomAndBathroomSpans)
{
    const SearchModel search(1);
    // The chosen values arrive unordered and the span is found by rank, so three, studio, fivePlus
    // gives studio to fivePlus. Writing Beds(...) makes std::pair deduce Beds as its element type.
    EXPECT_EQ(search.getMinMaxBeds({ Beds::three, Beds::studio, Beds::fivePlus }), std::pair(Beds(Beds::studio), Beds(Beds::fivePlus)));
    // The value any ranks above two, so it comes back as the upper end of the span.
    EXPECT_EQ(search.getMinMaxBeds({ Beds::two, Beds::any }), std::pair(Beds(Beds::two), Beds(Beds::any)));
    EXPECT_EQ(search.getMinMaxBeds({ Beds::four }), std::pair(Beds(Beds::four), Beds(Beds::four)));
    EXPECT_EQ(search.getMinMaxBathrooms({ Baths::two, Baths::oneAndHalf }), std::pair(Baths(Baths::oneAndHalf), Baths(Baths::two)));
}

TEST(SearchModel, SummaryText)
{
    SearchModel search(1);
    // The title is built from the top of the price range, then bedrooms, then bathrooms, with NA
    // for a criterion that isn't set.
    EXPECT_EQ(search.searchModelCellTitleLabelContent(), QStringLiteral("$500,000,000 - NA BR NA BA"));
    search.setBedrooms(QList<Beds> { Beds::two, Beds::one });
    search.setBathrooms(QList<Baths> { Baths::oneAndHalf });
    // The lowest chosen count is shown whatever the order of choice: two, one reads as 1 BR.
    EXPECT_EQ(search.searchModelCellTitleLabelContent(), QStringLiteral("$500,000,000 - 1 BR 1.5 BA"));
    // A list that is present but empty must read as NA, just like one that was never set.
    search.setBedrooms(QList<Beds> {});
    search.askingPriceRange().max = 1500;
    EXPECT_EQ(search.searchModelCellTitleLabelContent(), QStringLiteral("$1,500 - NA BR 1.5 BA"));
}

TEST(SearchModel, SaveWritesOneFilePerSearchAndAFailedSaveChangesNothing)
{
    QTemporaryDir root;
    // Must run before the first save, so that the files land in the temporary folder, which
    // QTemporaryDir removes when the test ends.
    platform::FileLocations::setRoot(root.path());
    SearchModel search(42);
    ASSERT_TRUE(search.save(QStringLiteral("First")));
    const QString path = Constants::Path::Forms() + QStringLiteral("/42");
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(search.name(), QStringLiteral("First"));
    ASSERT_TRUE(search.dateSaved().has_value());
    const QDateTime firstDate = *search.dateSaved();
    ASSERT_TRUE(search.save(QStringLiteral("Second")));
    // The file is named after the search id and not the search name, so saving under a second name
    // replaces the first file.
    EXPECT_EQ(QDir(Constants::Path::Forms()).entryList(QDir::Files), QStringList { "42" });

    // A folder in the file's place makes the write fail.
    SearchModel blocked(7);
    blocked.setName(QStringLiteral("Kept"));
    ASSERT_TRUE(QDir().mkpath(Constants::Path::Forms() + QStringLiteral("/7/inside")));
    EXPECT_FALSE(blocked.save(QStringLiteral("Lost")));
    // Name and date change only once the write has succeeded; otherwise the model would describe a
    // save that isn't on disk.
    EXPECT_EQ(blocked.name(), QStringLiteral("Kept"));
    EXPECT_FALSE(blocked.dateSaved().has_value());
    (void)firstDate;
}

TEST(SearchModel, SliderRangesByKind)
{
    SearchModel search(1);
    // A range that was never set has no knob positions, which differs from a range at the ends of
    // its scale.
    EXPECT_EQ(search.boundsBySnap(SearchModel::RangeFilter::width), std::nullopt);
    search.setRange(SearchModel::RangeFilter::width, VLRange<qint64>(15, 50));
    EXPECT_EQ(search.boundsBySnap(SearchModel::RangeFilter::width), std::pair(15.0, 50.0));
    search.setRange(SearchModel::RangeFilter::width, VLRange<qint64>(14, 60));
    // Width stops at 50 at the top, so 60 becomes 50, while 14 passes through unchanged.
    EXPECT_EQ(search.boundsBySnap(SearchModel::RangeFilter::width), std::pair(14.0, 50.0));
    search.setRange(SearchModel::RangeFilter::sqft, VLRange<qint64>(1250, 2749));
    // Square feet snap to the nearest 500 with halves going up: 1250 / 500 is 2.5 and gives 1500,
    // 2749 / 500 is about 5.5 but just under and gives 2500.
    EXPECT_EQ(search.boundsBySnap(SearchModel::RangeFilter::sqft), std::pair(1500.0, 2500.0));
    search.setRange(SearchModel::RangeFilter::sqft, VLRange<qint64>(0, 99999));
    // The top is exempt from plain rounding: 99999 would snap to 100000, past the end of the
    // scale, so it stays 99999.
    EXPECT_EQ(search.boundsBySnap(SearchModel::RangeFilter::sqft), std::pair(0.0, 99999.0));
    search.setRange(SearchModel::RangeFilter::rooms, VLRange<double>(2.25, 3.75));
    // Rooms snap in steps of 0.5, halves up: 2.25 becomes 2.5 and 3.75 becomes 4.0. The repeated
    // call checks that asking doesn't shift the answer.
    EXPECT_EQ(search.boundsBySnap(SearchModel::RangeFilter::rooms), std::pair(2.5, 4.0));
    EXPECT_EQ(search.boundsBySnap(SearchModel::RangeFilter::rooms), std::pair(2.5, 4.0));

    // The wrong element type reads nothing and writes nothing.
    EXPECT_EQ(search.valueFor<double>(SearchModel::RangeFilter::sqft), std::nullopt);
    EXPECT_EQ(search.valueFor<qint64>(SearchModel::RangeFilter::rooms), std::nullopt);
    search.setRange(SearchModel::RangeFilter::sqft, VLRange<double>(1.0, 2.0));
    EXPECT_EQ(search.sqFeetRange(), VLRange<qint64>(0, 99999));
    // None of the setRange calls so far, accepted or ignored, marks the search as modified. That
    // is recorded separately, through searchWasModified or setIsModified.
    EXPECT_FALSE(search.isModified());
    // A present range with an unset bound has no knob positions.
    search.setRange(SearchModel::RangeFilter::sqft, VLRange<qint64>(500, std::nullopt));
    EXPECT_EQ(search.boundsBySnap(SearchModel::RangeFilter::sqft), std::nullopt);
}

TEST(SearchModel, SortColumns)
{
    SearchModel search(1);
    search.setWebColumns({ entry("id", "desc"), entry("listing_price", "none"), entry("beds", "desc") });
    search.updateSortColumn(PropertySortingKey::priceHighestFirst);
    // Sorting by price turns its column to desc and the previous sort column, beds, to none, and
    // drops the id column. The sort order lives in the columns here: sort() stays unset.
    EXPECT_EQ(search.webColumns(), (Entries { entry("listing_price", "desc"), entry("beds", "none") }));
    EXPECT_FALSE(search.sort().has_value());

    search.updateSortColumn(PropertySortingKey::totalRooms);
    // A sort column missing from the list is appended with its direction, and the earlier one
    // falls back to none.
    EXPECT_EQ(search.webColumns().last(), entry("num_rooms", "desc"));
    EXPECT_EQ(search.webColumns().first(), entry("listing_price", "none"));

    SearchModel fresh(2);
    fresh.resetWebColumns();
    // Called twice on purpose: resetWebColumns appends its 11 columns without clearing, so two
    // calls give 22. A full reset has to end with 11, as checked further up.
    fresh.resetWebColumns();
    EXPECT_EQ(fresh.webColumns().size(), 22);
    EXPECT_EQ(fresh.webColumnEntry(Column::ID), entry("id", "desc"));
    EXPECT_EQ(fresh.webColumnEntry(Column::SquareFeet), entry("sqft", "none"));

    SearchModel mixed(3);
    mixed.setWebColumns({ entry("sqft", "asc"), entry("bbl", "asc"), SearchModel::ColumnEntry { { "field", "beds" } } });
    mixed.resetSortColumns();
    // Not a blanket clear: sqft keeps asc while bbl goes to none, and an entry that has no
    // direction gains none.
    EXPECT_EQ(mixed.webColumns(), (Entries { entry("sqft", "asc"), entry("bbl", "none"), entry("beds", "none") }));
}

TEST(SearchModel, ModificationsAreRecordedByColumn)
{
    SearchModel search(1);
    // Without a column there is nothing to record, so the flag stays false.
    search.searchWasModified(std::nullopt, std::nullopt, false);
    EXPECT_FALSE(search.isModified());
    search.searchWasModified(Column::Bedrooms, std::nullopt, false);
    search.searchWasModified(Column::AskingPrice, QStringLiteral("asc"), false);
    search.searchWasModified(Column::Bedrooms, QStringLiteral("desc"), false);
    EXPECT_TRUE(search.isModified());
    // Bedrooms was reported twice but has one entry, placed after the price and with direction
    // none. The price keeps the asc it was reported with.
    EXPECT_EQ(search.webColumns(), (Entries { entry("listing_price", "asc"), entry("beds", "none") }));
    // Passing true as the last argument takes the column out of the current set again.
    search.searchWasModified(Column::Bedrooms, std::nullopt, true);
    EXPECT_EQ(search.currentColumns(), QSet<Column> { Column::AskingPrice });
}

TEST(SearchModel, CanBeSaved)
{
    SearchModel search(1);
    // An unnamed search can be saved even when untouched; once it has a name, it needs a
    // modification first.
    EXPECT_TRUE(search.canBeSaved());
    search.setName(QStringLiteral("Named"));
    EXPECT_FALSE(search.canBeSaved());
    search.setIsModified(true);
    EXPECT_TRUE(search.canBeSaved());
}

TEST(SearchModel, ACopySharesNothingButCharts)
{
    SearchModel source(QJsonObject { { "id", 5 }, { "name", "Named" },
        { "search_params", QJsonObject { { "custom_boundaries", QJsonArray { QJsonObject { { "name", "a" } } } } } } });
    source.setCharts({ std::make_shared<ChartBaseModel>(ChartKind::placeholder) });
    source.setHttpParamsStringSkeleton(QStringLiteral("a=1"));
    const std::shared_ptr<SearchModel> copy = source.copy();
    EXPECT_EQ(copy->searchId(), 5);
    EXPECT_EQ(copy->name(), QStringLiteral("Named"));
    EXPECT_FALSE(copy->isModified());
    EXPECT_EQ(copy->httpParamsStringSkeleton(), QStringLiteral("a=1"));
    // Comparing shared pointers compares addresses, so this shows that both searches hold the same
    // chart object.
    EXPECT_EQ(copy->charts().first(), source.charts().first());
    EXPECT_EQ(copy->amenities().size(), 13);

    // Amenities are held by pointer, so copying the list alone would let this change reach the
    // source. The boundary and the price minimum are altered for the same check on values.
    copy->amenities().first()->setState(BoolState::no);
    copy->customBoundaries().first().name = QStringLiteral("b");
    copy->askingPriceRange().min = 10;
    EXPECT_EQ(source.amenities().first()->state(), BoolState::ignore);
    EXPECT_EQ(source.customBoundaries().first().name, QStringLiteral("a"));
    EXPECT_EQ(source.askingPriceRange().min, 0);

    // A plain copy duplicates the amenities as well.
    SearchModel plain(source);
    plain.amenities().first()->setState(BoolState::yes);
    EXPECT_EQ(source.amenities().first()->state(), BoolState::ignore);
    EXPECT_EQ(plain.searchId(), 5);
}

TEST(SearchModel, FormTexts)
{
    SearchModel search(1);
    // A new search's price range carries no default bounds: its choice is still read on the price scale
    // and shows, as it does once the range has them.
    search.askingPriceRange().min = 750000;
    EXPECT_EQ(search.askingPriceMinString(), QStringLiteral("$750,000"));
    // Gives the range explicit default bounds around the choice already made; the text must not
    // change.
    search.askingPriceRange().setDefaultMin(0, 500000000);
    EXPECT_EQ(search.askingPriceMinString(), QStringLiteral("$750,000"));
    // A picker's answer, a range without default bounds, shows as well.
    search.setMonthlies(VLRange<qint64>(1000, 4000, false));
    EXPECT_EQ(search.monthliesMinString(), QStringLiteral("$1,000"));
    EXPECT_EQ(search.monthliesMaxString(), QStringLiteral("$4,000"));
    EXPECT_EQ(search.askingPriceMaxString(), QString()); // 500,000,000 is the top of the scale

    search.setSqFeetRange(VLRange<qint64>(0, 99999, true, 0, 99999));
    EXPECT_EQ(search.squareFeetMinString(), QString());
    EXPECT_EQ(search.squareFeetMaxString(), QString());
    search.sqFeetRange().max = 12500;
    // The expected text comes from the formatter itself, so the test doesn't depend on how digits
    // are grouped.
    EXPECT_EQ(search.squareFeetMaxString(),
        platform::NumberFormatter(platform::NumberFormatter::Style::Decimal).string(12500.0).value_or(QString()));

    EXPECT_EQ(search.totalRoomsMinString(), QString());
    search.setTotalRoomsRange(VLRange<double>(3.0, 10.0));
    EXPECT_EQ(search.totalRoomsMinString(), QStringLiteral("3.0"));
    // Blank because 10 is the top of the rooms scale, even though this range carries no default
    // bounds. Other values show one decimal, as in 3.0 and 8.5.
    EXPECT_EQ(search.totalRoomsMaxString(), QString());
    search.totalRoomsRange().max = 8.5;
    EXPECT_EQ(search.totalRoomsMaxString(), QStringLiteral("8.5"));

    search.setFinancing(VLRange<qint64>(80, 100, true, 0, 100));
    EXPECT_EQ(search.financingMinString(), QStringLiteral("80 %"));
    EXPECT_EQ(search.financingMaxString(), QString());
    search.setMonthlies(VLRange<qint64>(1500, std::nullopt, true, 0, 1000000));
    EXPECT_EQ(search.monthliesMinString(), QStringLiteral("$1,500"));
    // An unset bound gives an empty text, the same as a bound at the end of its scale.
    EXPECT_EQ(search.monthliesMaxString(), QString());
    // The minimum lies above the maximum here. The two texts are worked out separately, so the
    // maximum still shows.
    search.setAskingPriceSqFt(VLRange<qint64>(1000000, 1200, true, 0, 1000000));
    EXPECT_EQ(search.askingPriceSqFtMinString(), QString()); // a minimum at the top of the scale is blank too
    EXPECT_EQ(search.askingPriceSqFtMaxString(), QStringLiteral("$1,200"));
}

TEST(SearchModel, YearBuiltAndFloorNumberSettersTakeTheirScales)
{
    SearchModel search(1);
    search.setYearBuilt(std::nullopt, std::nullopt);
    EXPECT_EQ(search.yearBuilt(), VLRange<qint64>(std::nullopt, std::nullopt, true, 0, 3000));
    // Bounds in reverse order are stored as given, neither swapped nor rejected. The setter adds
    // the same 0 to 200 scale that a reset uses.
    search.setFloorNumber(2, 1, false);
    EXPECT_EQ(search.floorNumber(), VLRange<qint64>(2, 1, false, 0, 200));
}
