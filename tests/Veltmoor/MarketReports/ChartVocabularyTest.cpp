// The chart vocabulary: data sets, families and shapes, the shape of an answer by its form, the factory
// and the emptiness test, the catalogue template with its dates and parameters, the base record's texts
// and the label formatters of the bar charts.
#include "ChartTestSupport.h"

#include "Veltmoor/MarketReports/BarChartModel.h"
#include "Veltmoor/MarketReports/BetaChartModel.h"
#include "Veltmoor/MarketReports/CellType.h"
#include "Veltmoor/MarketReports/ChartCellHeader.h"
#include "Veltmoor/MarketReports/ChartKind.h"
#include "Veltmoor/MarketReports/ChartListingType.h"
#include "Veltmoor/MarketReports/MarketReportBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportHistoricalPeriodSelectorViewController.h"
#include "Veltmoor/MarketReports/MarketReportStackedBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MedianChartModel.h"
#include "Veltmoor/MarketReports/MultipleBarChartModel.h"
#include "Veltmoor/MarketReports/PieChartModel.h"
#include "Veltmoor/MarketReports/PremiumChartModel.h"
#include "Veltmoor/MarketReports/StackedBarChartModel.h"
#include "Veltmoor/MarketReports/StackedChartValueFormatter.h"
#include "Veltmoor/MarketReports/TrendsChartModel.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/core/Clock.h"
#include "support/NetworkTestSupport.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QTimeZone>

using namespace charttest;

namespace {

// Fixture for tests that touch process-wide state. The signed-in user and the clock live in
// singletons, so whatever one test sets there would be seen by the next. Tests here may change
// both freely and leave the undoing to TearDown.
class ChartVocabulary : public networktest::NetworkTestBase
{
protected:
    // GoogleTest calls this after a failed assertion too, so a test that stops at an ASSERT still
    // leaves no user and no fixed time behind. The fixture undoes its own state first and hands
    // over to the base class last, the reverse of the order of setup.
    void TearDown() override
    {
        UserManager::sharedManager().purgeCurrentUser();
        platform::Clock::reset();
        NetworkTestBase::TearDown();
    }
    // Puts a broker with exactly these privileges in place of the current user. A second call in
    // the same test replaces the first user rather than adding to the privileges, so each call
    // starts from a known list.
    static void signIn(const QStringList& privileges)
    {
        auto user = std::make_shared<User>(QJsonObject { { "id", "9" }, { "email", "agent@example.com" },
            { "role", "broker" }, { "privileges", QJsonArray::fromStringList(privileges) } });
        // The token is set before the hand-over, so the manager receives a user that already looks
        // logged in.
        user->setAuthToken(QStringLiteral("t"));
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    }
};

TEST_F(ChartVocabulary, DataSetsRunFromMinusOneWithTheirTextsAndIndexes)
{
    struct Row
    {
        int raw;
        const char* description;
        const char* button;
        const char* header;
        const char* index;
    };
    // One row for each raw value from -1 to 5. The last column repeats: "listings" serves 0, 4 and
    // 5, and "historicals" serves 1 and 3. A search index alone therefore can't be turned back
    // into a data set, which is why fromSearchIndex also takes the category.
    const Row rows[] {
        { -1, "", "OTHER", "", "" },
        { 0, "REBNY LISTINGS", "REBNY LISTINGS", "REBNY LISTINGS", "listings" },
        { 1, "ACRIS CLOSINGS", "ACRIS CLOSINGS", "ACRIS CLOSINGS", "historicals" },
        { 2, "TOTAL TOWNHOUSE STOCK", "NYC TOWNHOUSES", "TOTAL TOWNHOUSE STOCK", "houses" },
        { 3, "ACRIS TOWNHOUSE SALES", "HISTORICAL TOWNHOUSES", "ACRIS TOWNHOUSE CLOSINGS", "historicals" },
        { 4, "REBNY TOWNHOUSE LISTINGS", "CURRENT TOWNHOUSES", "REBNY TOWNHOUSE LISTINGS", "listings" },
        { 5, "MANAGEMENT", "MANAGEMENT", "MANAGEMENT", "listings" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.raw);
        const auto type = ChartListingType::fromRawValue(row.raw);
        // An ASSERT, because the next lines dereference the optional. For an empty one the test
        // has to stop here.
        ASSERT_TRUE(type);
        EXPECT_EQ(type->rawValue(), row.raw);
        EXPECT_EQ(type->description(), row.description);
        EXPECT_EQ(type->buttonTitle(), row.button);
        EXPECT_EQ(type->sectionHeaderTitle(), row.header);
        EXPECT_EQ(type->searchIndex(), row.index);
    }
    // The first values outside the range on either side: 5 is the last data set and -1 the first.
    EXPECT_FALSE(ChartListingType::fromRawValue(6));
    EXPECT_FALSE(ChartListingType::fromRawValue(-2));
}

TEST_F(ChartVocabulary, TheManagementButtonIsOnlyForUsersWhoMayChartManagement)
{
    // Asks for the buttons at the moment of the call, so the same lambda gives a new answer after
    // each signIn. It probes -1 and 4 as well, one step outside the four buttons 0 to 3. No button
    // is written as -9, because -1 is itself a valid raw value.
    auto buttons = [] {
        QList<int> shown;
        for (int index = -1; index <= 4; ++index)
            shown.append(ChartListingType::kindFor(index) ? ChartListingType::kindFor(index)->rawValue() : -9);
        return shown;
    };
    // The list starts at index -1, so its fifth entry is button 3, the one that depends on the
    // user. Without a user it is absent.
    EXPECT_EQ(buttons(), (QList<int> { -9, 0, 1, 2, -9, -9 })) << "signed out";
    signIn({ QStringLiteral("townhouse_charts") });
    // Being signed in is not enough, and neither is a privilege for another kind of chart.
    EXPECT_EQ(buttons(), (QList<int> { -9, 0, 1, 2, -9, -9 }));
    signIn({ QStringLiteral("management_charts") });
    // Button 3 yields raw value 5, not 3. Button positions and raw values agree for 0, 1 and 2 and
    // part ways here, so one must not be used as the other.
    EXPECT_EQ(buttons(), (QList<int> { -9, 0, 1, 2, 5, -9 }));
}

TEST_F(ChartVocabulary, OneMappingOfSearchIndexAndCategoryServesHeadersTotalsAndTiles)
{
    struct Case
    {
        const char* index;
        const char* category;
        ChartListingType expected;
        const char* header;
        const char* one;
        const char* many;
    };
    // The category settles what the index leaves open: "listings" with "houses" gives the current
    // townhouses, "historicals" with "houses" the past sales, and "houses" with "houses" the whole
    // stock. Matching is by exact case, so "Houses" is undecided, and so is the pair "houses" with
    // "historicals". An undecided set has an empty header, but its totals still fall back to
    // LISTING and LISTINGS.
    const Case cases[] {
        { "listings", "listings", ChartListingType::currentListing, "REBNY LISTINGS", "LISTING", "LISTINGS" },
        { "listings", "properties", ChartListingType::currentListing, "REBNY LISTINGS", "LISTING", "LISTINGS" },
        { "historicals", "historicals", ChartListingType::historicalListing, "ACRIS CLOSINGS", "CLOSED SALE", "CLOSED SALES" },
        { "houses", "houses", ChartListingType::townHouses, "TOTAL TOWNHOUSE STOCK", "TOWNHOUSE", "TOWNHOUSES" },
        { "listings", "houses", ChartListingType::currentTownhouses, "REBNY TOWNHOUSE LISTINGS", "TOWNHOUSE LISTING",
            "TOWNHOUSE LISTINGS" },
        { "historicals", "houses", ChartListingType::historicalTownhouses, "ACRIS TOWNHOUSE CLOSINGS", "TOWNHOUSE SALE",
            "TOWNHOUSE SALES" },
        { "listings", "management", ChartListingType::management, "MANAGEMENT", "LISTING", "LISTINGS" },
        { "listings", "Houses", ChartListingType::unDecided, "", "LISTING", "LISTINGS" },
        { "houses", "historicals", ChartListingType::unDecided, "", "LISTING", "LISTINGS" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.index) + "/" + c.category);
        EXPECT_EQ(ChartListingType::fromSearchIndex(c.index, c.category), c.expected);
        // "properties" is read as "listings", so the template's own index is always one of the table's.
        const auto chart = withTemplate(std::make_shared<ChartBaseModel>(ChartKind::breakdown),
            QJsonObject { { "search_index", c.index }, { "category", c.category } });
        // The test gives the model a template and leaves its chartListingType field alone, so
        // these texts have to be worked out from the template's search index and category.
        EXPECT_EQ(chart->chartListingTypeDescription(), c.header);
        EXPECT_EQ(chart->chartListingTypeTotalDescription(1), c.one);
        // Only a count of one takes the singular here; zero is worded like two.
        EXPECT_EQ(chart->chartListingTypeTotalDescription(0), c.many);
        EXPECT_EQ(chart->chartListingTypeTotalDescription(2), c.many);
    }
    // A "VolumePie" chart over past sales has a wording of its own, which replaces the singular
    // and plural: counts of 1 and 7 give the same text. Its total is a volume, so the number of
    // sales doesn't shape the noun.
    const auto volume = withTemplate(std::make_shared<ChartBaseModel>(ChartKind::breakdown),
        QJsonObject { { "search_index", "historicals" }, { "category", "historicals" }, { "chart", "VolumePie" } });
    EXPECT_EQ(volume->chartListingTypeTotalDescription(1), "CLOSED SALES VOLUME");
    EXPECT_EQ(volume->chartListingTypeTotalDescription(7), "CLOSED SALES VOLUME");

    // A record with no template at all. Its texts and its category have to cope with the absent
    // element, giving an empty header, the fallback nouns and no category. An elementIndex of -1
    // means no position yet, since 0 would be a real one.
    const ChartBaseModel bare(ChartKind::placeholder);
    EXPECT_EQ(bare.chartListingTypeDescription(), "");
    EXPECT_EQ(bare.chartListingTypeTotalDescription(1), "LISTING");
    EXPECT_EQ(bare.chartListingTypeTotalDescription(0), "LISTINGS");
    EXPECT_FALSE(bare.category());
    EXPECT_FALSE(bare.isTopTen());
    EXPECT_EQ(bare.cellType, CellType::unknown);
    EXPECT_EQ(bare.elementIndex, -1);
    EXPECT_EQ(bare.chartListingType, ChartListingType::unDecided);
}

TEST_F(ChartVocabulary, TheCategoryAndTopTenComeFromTheSharedTemplate)
{
    auto chart = withTemplate(std::make_shared<ChartBaseModel>(ChartKind::trends),
        QJsonObject { { "chart", "TopTenStackedYearlyTrendBar" }, { "category", "historicals" } });
    EXPECT_TRUE(chart->isTopTen());
    EXPECT_EQ(chart->category(), "historicals");
    // The setter writes through to the template element, which the model shares instead of
    // copying. Whoever holds the same element sees the new category.
    chart->setCategory(QStringLiteral("houses"));
    EXPECT_EQ(chart->chartSelectionElement()->category, "houses");
    // An empty optional leaves the category as it was. It can't be used to clear it.
    chart->setCategory(std::nullopt);
    EXPECT_EQ(chart->category(), "houses");
    // Changed behind the model's back, through the shared element, and the model notices at once,
    // so the top-ten answer is worked out on each call and not stored. The name differs from the
    // one above in its first letter only, which shows that the test is case-sensitive.
    chart->chartSelectionElement()->chart = QStringLiteral("topTenStackedYearlyTrendBar");
    EXPECT_FALSE(chart->isTopTen());
}

TEST_F(ChartVocabulary, FamiliesByButtonAndTheirTexts)
{
    using K = ChartKind;
    struct Case
    {
        int index;
        ChartListingType set;
        std::optional<K> expected;
    };
    // Buttons 0 to 3 name a fixed family, while button 4 depends on the data set: trends for past
    // sales and management, feature premium for current listings, townhouses and an undecided set.
    // Indexes -1 and 5 have no family.
    const Case cases[] {
        { 0, ChartListingType::currentListing, K::breakdown }, { 1, ChartListingType::management, K::distribution },
        { 2, ChartListingType::townHouses, K::location }, { 3, ChartListingType::unDecided, K::median },
        { 4, ChartListingType::historicalListing, K::trends }, { 4, ChartListingType::management, K::trends },
        { 4, ChartListingType::currentListing, K::premium }, { 4, ChartListingType::townHouses, K::premium },
        { 4, ChartListingType::unDecided, K::premium }, { 5, ChartListingType::currentListing, std::nullopt },
        { -1, ChartListingType::currentListing, std::nullopt },
    };
    for (const Case& c : cases) {
        const auto kind = ChartKind::kindForIndex(c.index, c.set);
        // Presence is compared first and the values only when both exist, since dereferencing an
        // empty optional is undefined.
        EXPECT_EQ(kind.has_value(), c.expected.has_value()) << c.index;
        if (kind && c.expected)
            EXPECT_EQ(*kind, *c.expected) << c.index;
    }
    // A family has three separate texts, and they can differ: breakdown is "MKT SHARE" on its
    // button but "MARKET SHARE" in the long form, and premium is "FEATURES" on the button but
    // "FEATURE PREMIUM" as a description.
    EXPECT_EQ(ChartKind(K::breakdown).buttonTitle(), "MKT SHARE");
    EXPECT_EQ(ChartKind(K::premium).buttonTitle(), "FEATURES");
    EXPECT_EQ(ChartKind(K::breakdown).longDescription(), "MARKET SHARE");
    EXPECT_EQ(ChartKind(K::premium).description(), "FEATURE PREMIUM");
    // The placeholder has a description but no button text, long text or image, so a caller that
    // draws buttons gets nothing to show for it.
    EXPECT_EQ(ChartKind(K::placeholder).buttonTitle(), "");
    EXPECT_EQ(ChartKind(K::placeholder).longDescription(), "");
    EXPECT_EQ(ChartKind(K::placeholder).description(), "PLACEHOLDER");
    EXPECT_FALSE(ChartKind(K::placeholder).buttonImage());
    // The last valid raw value of each enumeration and the one after it. The two differ in length:
    // a family ends at 6 with the placeholder, a cell type at 7 with unknown.
    EXPECT_FALSE(ChartKind::fromRawValue(7));
    EXPECT_EQ(ChartKind::fromRawValue(6), K::placeholder);
    EXPECT_FALSE(CellType::fromRawValue(8));
    EXPECT_EQ(CellType::fromRawValue(7), CellType::unknown);
}

TEST_F(ChartVocabulary, ATemplatesShapeComesFromItsChartTypeChartAndBetaFlag)
{
    struct Case
    {
        const char* type;
        const char* chart;
        bool beta;
        CellType expected;
    };
    // The type decides first and the chart name refines it. A "bar" is a bar whatever the chart is
    // called, but a "map" is a plain bar only for the listed names, and "bar" in lower case makes
    // it a multiple bar. A pie has two pieces for "MustHave" and "GarageMultiPie" and several for
    // "Garage". The beta flag outranks both: the same type and chart that give a stacked bar or a
    // pie give unknown once it is set.
    const Case cases[] {
        { "figure", "MedianPrice", false, CellType::median },
        { "map", "Bar", false, CellType::bar },
        { "map", "Counts", false, CellType::bar },
        { "map", "FilteredCount", false, CellType::bar },
        { "map", "bar", false, CellType::multipleBar },
        { "bar", "Anything", false, CellType::bar },
        { "pie", "MustHave", false, CellType::twoPiecePie },
        { "pie", "GarageMultiPie", false, CellType::twoPiecePie },
        { "pie", "Garage", false, CellType::multiplePiecePie },
        { "premium", "FeaturePremium", false, CellType::multipleBar },
        { "trends", "StackedQuarterlyTrendBar", false, CellType::stackedBar },
        { "trends", "TopTenStackedYearlyTrendBar", false, CellType::stackedBar },
        { "trends", "StackedYearlyTrendBarCounts", false, CellType::stackedBar },
        { "trends", "StackedYearlyTrendBar", false, CellType::stackedBar },
        { "trends", "TopTenStackedQuarterlyTrendBar", false, CellType::stackedBar },
        { "trends", "StackedQuarterlyTrendBarCounts", false, CellType::stackedBar },
        { "trends", "TrendLine", false, CellType::lineOrTrends },
        { "trends", "TopTenStackedYearlyTrendBar", true, CellType::unknown },
        { "pie", "MustHave", true, CellType::unknown },
        { "Pie", "MustHave", false, CellType::unknown },
        { "", "", false, CellType::unknown },
    };
    // Declared before the loop, because the lines it looks for are written while the cell types
    // are being constructed.
    DebugLines lines;
    for (const Case& c : cases)
        EXPECT_EQ(CellType(c.type, c.chart, c.beta), c.expected) << c.type << " " << c.chart << " " << c.beta;
    EXPECT_TRUE(lines.contains("result: StackedBar"));
    EXPECT_TRUE(lines.contains("result: Unknown"));
}

// Here the shape is read from the answer itself, with no template to help, so the keys of the
// buckets and the types of their values are the only evidence.
TEST_F(ChartVocabulary, TheClassifierTellsAnAnswersShapeByItsForm)
{
    struct Case
    {
        const char* name;
        QJsonValue answer;
        CellType expected;
    };
    // A complete stacked bucket: a date, a value, a detail query and a non-empty list of figures
    // for each of the three building types. The cases below take away or alter one part at a time.
    const QString stackedBucket = QStringLiteral(
        R"({"key": "2019", "date": "2019-01-01", "value": 3, "values": {"Co-Op": [1], "Condo": [1, 2], "Townhouse": [2]}, "detail_query": {}})");
    // Puts the given bucket in front of a complete stacked one. A case can then vary the first
    // bucket alone and show how much it weighs: with a count in it the answer is a bar, although
    // the second bucket still has the stacked form.
    auto stacked = [&](const QString& first) {
        return json(QStringLiteral("[%1, %2]").arg(first, stackedBucket).toUtf8().constData());
    };
    // Small differences move an answer from one shape to another. A pair of "T" and "F" is a
    // two-piece pie only in that order and that number. "filtered" and "all" make a median until a
    // bucket gains a count, which makes it a bar, or a date, which makes it a line. Counted
    // buckets need numeric values, so "1" as text gives unknown. An empty Co-Op list turns a
    // stacked bucket into a line. An object is a premium with three members but not with four.
    const Case cases[] {
        { "empty array", QJsonArray(), CellType::unknown },
        { "null", QJsonValue(QJsonValue::Null), CellType::unknown },
        { "text", QJsonValue(QStringLiteral("pie")), CellType::unknown },
        { "number", QJsonValue(4), CellType::unknown },
        { "binary pie", json(R"([{"key": "T"}, {"key": "F"}])"), CellType::twoPiecePie },
        { "binary pie turned round", json(R"([{"key": "F"}, {"key": "T"}])"), CellType::unknown },
        { "three binary keys", json(R"([{"key": "T"}, {"key": "F"}, {"key": "T"}])"), CellType::unknown },
        { "many slices", json(R"([{"key": "a", "value": 1}, {"key": "b", "value": 2}, 7])"), CellType::multiplePiecePie },
        { "counted buckets", json(R"([{"key": "a", "value": 1, "count": 1}, {"key": "b", "value": 2, "count": 2}, {"key": "c", "value": 1, "count": 1}])"),
            CellType::bar },
        { "counted with a text value", json(R"([{"key": "a", "value": "1", "count": 1}, {"key": "b", "value": 2, "count": 2}, {"key": "c", "value": 1, "count": 1}])"),
            CellType::unknown },
        { "median", json(R"([{"key": "filtered", "value": 5}, {"key": "all", "value": 9}])"), CellType::median },
        { "median with a count", json(R"([{"key": "filtered", "value": 5, "count": 2}, {"key": "all", "value": 9}])"), CellType::bar },
        { "median with a date", json(R"([{"key": "filtered", "value": 5}, {"key": "all", "value": 9, "date": "x"}])"),
            CellType::lineOrTrends },
        { "stacked", stacked(stackedBucket), CellType::stackedBar },
        { "stacked counted", stacked(QStringLiteral(R"({"key": "2018", "value": 3, "count": 1})")), CellType::bar },
        { "stacked without co-op figures",
            json(R"([{"key": "2019", "date": "d", "value": 3, "values": {"Co-Op": [], "Condo": [1], "Townhouse": [2]}, "detail_query": {}}])"),
            CellType::lineOrTrends },
        { "premium of three", json(R"({"price": [{"key": "a", "value": 1}], "x": 1, "y": 2})"), CellType::multipleBar },
        { "premium of four", json(R"({"price": [{"key": "a", "value": 1}], "x": 1, "y": 2, "z": 3})"), CellType::unknown },
    };
    DebugLines lines;
    for (const Case& c : cases)
        EXPECT_EQ(ChartBaseModel::cellTypeFromRawData(c.answer), c.expected) << c.name;
    // The classifier logs its verdict and a separator line, and both are part of what is expected
    // of it.
    EXPECT_TRUE(lines.contains("result = Median"));
    EXPECT_TRUE(lines.contains("========="));
}

TEST_F(ChartVocabulary, TheFactoryBuildsTheModelOfEveryShapeAndFamily)
{
    struct Case
    {
        CellType shape;
        ChartKind kind;
        QJsonValue answer;
        const char* model;
        ChartKind builtKind;
    };
    // An answer with one plain bucket, used where the shape and family alone should pick the
    // model.
    const QJsonValue any = json(R"([{"key": "a", "value": 1}])");
    // The family passed in and the family of the built model are listed apart because they can
    // differ. A line answer becomes trends and a median becomes median though breakdown was asked
    // for, and an unknown shape becomes a beta model of family breakdown though premium was asked
    // for. The family also chooses between models: a bar shape for location builds the location
    // model, and a many-piece pie for distribution builds bars. A premium answer is for a single
    // listing only if its address is text; the number 12 gives the general premium.
    const Case cases[] {
        { CellType::twoPiecePie, ChartKind::breakdown, any, "pie", ChartKind::breakdown },
        { CellType::multiplePiecePie, ChartKind::distribution, any, "bar", ChartKind::distribution },
        { CellType::multiplePiecePie, ChartKind::breakdown, any, "pie", ChartKind::breakdown },
        { CellType::bar, ChartKind::location, any, "location", ChartKind::location },
        { CellType::bar, ChartKind::distribution, any, "bar", ChartKind::distribution },
        { CellType::multipleBar, ChartKind::premium, json(R"({"address": "12 Larkspur Lane"})"), "listing premium", ChartKind::premium },
        { CellType::multipleBar, ChartKind::premium, json(R"({"address": 12})"), "premium", ChartKind::premium },
        { CellType::multipleBar, ChartKind::location, any, "premium", ChartKind::premium },
        { CellType::lineOrTrends, ChartKind::breakdown, any, "trends", ChartKind::trends },
        { CellType::median, ChartKind::breakdown, any, "median", ChartKind::median },
        { CellType::stackedBar, ChartKind::location, any, "stacked", ChartKind::trends },
        { CellType::unknown, ChartKind::premium, any, "beta", ChartKind::breakdown },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape.description().toStdString() + " " + c.model);
        const auto model = ChartBaseModel::chartModelFromRawData(c.shape, c.answer, c.kind, QStringLiteral("ignored"));
        ASSERT_TRUE(model);
        // The first cast that succeeds names the model. A cast to a base class also succeeds for
        // an object of a derived class, so a more specific model has to be asked about before a
        // more general one. The premium of a single listing therefore comes before the general
        // premium, and a new model needs its place chosen with the same care.
        QString built = std::dynamic_pointer_cast<PieChartModel>(model) ? "pie"
            : std::dynamic_pointer_cast<BarChartModel>(model)              ? "bar"
            : std::dynamic_pointer_cast<MultipleBarChartModel>(model)      ? "location"
            : std::dynamic_pointer_cast<PremiumForListingChartModel>(model) ? "listing premium"
            : std::dynamic_pointer_cast<PremiumChartModel>(model)          ? "premium"
            : std::dynamic_pointer_cast<TrendsChartModel>(model)           ? "trends"
            : std::dynamic_pointer_cast<MedianChartModel>(model)           ? "median"
            : std::dynamic_pointer_cast<StackedBarChartModel>(model)       ? "stacked"
            : std::dynamic_pointer_cast<BetaChartModel>(model)             ? "beta"
                                                                            : "?";
        EXPECT_EQ(built, c.model);
        EXPECT_EQ(model->kind(), c.builtKind);
        // The factory leaves the base fields to its caller.
        EXPECT_EQ(model->cellType, CellType::unknown);
        EXPECT_FALSE(model->chartSelection);
        EXPECT_FALSE(model->beta);
    }
}

// What counts as empty differs by model. Pies, bars and premiums are empty when their values are
// zero, whereas places and trends with a zero value are not, because having a bucket is enough.
// Medians are empty when both are -1, and one real figure fills the chart. A beta model and a
// plain record are not empty even without data, but a null pointer is.
TEST_F(ChartVocabulary, EmptinessByModel)
{
    auto make = [](CellType shape, ChartKind kind, const char* answer) {
        return ChartBaseModel::chartModelFromRawData(shape, json(answer), kind);
    };
    struct Case
    {
        const char* name;
        std::shared_ptr<ChartBaseModel> model;
        bool empty;
    };
    // The third row, "bars above 0", is used again after the loop as cases[2]. A row added before
    // it would shift that index.
    const Case cases[] {
        { "pie of counts", make(CellType::twoPiecePie, ChartKind::breakdown, R"([{"key": "T", "value": 1, "detail_query": {}}])"), false },
        { "pie of zeros", make(CellType::twoPiecePie, ChartKind::breakdown, R"([{"key": "T", "value": 0, "detail_query": {}}])"), true },
        // A bar chart answers from its buckets before its chart data is built: the detail screens drop
        // empty charts before any is drawn.
        { "bars above 0", make(CellType::bar, ChartKind::distribution, R"([{"key": "a", "value": 3, "detail_query": {}}])"), false },
        { "bars of 0", make(CellType::bar, ChartKind::distribution, R"([{"key": "a", "value": 0, "detail_query": {}}])"), true },
        { "places", make(CellType::bar, ChartKind::location, R"([{"key": "a", "value": 0, "count": 0, "formats": [], "detail_query": {}}])"), false },
        { "no places", make(CellType::bar, ChartKind::location, "[]"), true },
        { "trends", make(CellType::lineOrTrends, ChartKind::trends, R"([{"key": "a", "value": 0, "date": "2020-01-01", "detail_query": {}, "formats": []}])"), false },
        { "no trends", make(CellType::lineOrTrends, ChartKind::trends, "{}"), true },
        { "premium of zeros", make(CellType::multipleBar, ChartKind::premium, R"({"price": [{"key": "a", "value": 0, "detail_query": {}}]})"), true },
        { "medians missing", make(CellType::median, ChartKind::median, R"([{"key": "filtered", "value": -1}, {"key": "all", "value": -1}])"), true },
        { "one median", make(CellType::median, ChartKind::median, R"([{"key": "filtered", "value": -1}, {"key": "all", "value": 3}])"), false },
        { "no periods", make(CellType::stackedBar, ChartKind::trends, "[1]"), true },
        { "beta", make(CellType::unknown, ChartKind::breakdown, "null"), false },
        { "plain record", std::make_shared<ChartBaseModel>(ChartKind::placeholder), false },
        { "none", nullptr, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChartBaseModel::isEmpty(c.model), c.empty) << c.name;

    // The bar model's own flag keeps its timing: it is set by building the chart data.
    auto bars = std::dynamic_pointer_cast<BarChartModel>(cases[2].model);
    // isEmpty has already been asked about this model and answered that it isn't empty, yet the
    // flag is still false. The emptiness test thus neither reads the flag as its answer nor sets
    // it.
    EXPECT_FALSE(bars->hasNonzeroValues);
    // Code that relies on hasNonzeroValues has to make this call first; until then false only
    // means that nothing has been built.
    bars->generateDataModelForBarChart();
    EXPECT_TRUE(bars->hasNonzeroValues);
    EXPECT_FALSE(ChartBaseModel::isEmpty(bars));
}

TEST_F(ChartVocabulary, ATemplateReadsItsKeysStrictlyAndDefaultsItsDates)
{
    // The default end date follows the year of the clock, so the clock is fixed before the first
    // template is made. Local time is used because the default range is made of local days.
    platform::Clock::setNow(QDateTime(QDate(2026, 6, 15), QTime(12, 0), Qt::LocalTime));
    DebugLines lines;
    // No keys at all, so what follows are pure defaults. The family falls back to breakdown, and
    // the missing chart_type is written to the debug lines instead of stopping the construction.
    const ChartSelectionElement empty { QJsonObject() };
    EXPECT_EQ(empty.name, "");
    EXPECT_EQ(empty.kind, ChartKind::breakdown);
    EXPECT_EQ(empty.id, 0);
    EXPECT_EQ(empty.script, 0);
    EXPECT_FALSE(empty.beta);
    EXPECT_EQ(empty.dateStart, QDateTime(QDate(2022, 1, 1), QTime(0, 0), Qt::LocalTime));
    // The range ends at the last instant of the year, so the records of 31 December are inside it.
    EXPECT_EQ(empty.dateEnd, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999), Qt::LocalTime));
    EXPECT_TRUE(lines.contains("no key chart_type"));

    struct Case
    {
        const char* name;
        QJsonObject keys;
        std::function<bool(const ChartSelectionElement&)> holds;
    };
    // Wrong types are mostly treated as absent: an id given as the text "12" reads as 0, and a
    // script of 2.5 becomes 0 instead of being cut to 2. A field_y that is missing or not text
    // takes the value of field. Beta is the lenient one and accepts true, 1, "true" and "1". An
    // unrecognised "Pie" keeps its text as the type while the family stays at the default. A date
    // without a time is dropped for the default start, not read as midnight.
    const Case cases[] {
        { "properties is listings", { { "search_index", "properties" } }, [](auto& e) { return e.searchIndex == "listings"; } },
        { "Properties stays", { { "search_index", "Properties" } }, [](auto& e) { return e.searchIndex == "Properties"; } },
        { "field_y copies field", { { "field", "price" } }, [](auto& e) { return e.fieldY == "price"; } },
        { "field_y a number copies field", { { "field", "price" }, { "field_y", 3 } }, [](auto& e) { return e.fieldY == "price"; } },
        { "id as text", { { "id", "12" } }, [](auto& e) { return e.id == 0; } },
        { "id", { { "id", 12.0 } }, [](auto& e) { return e.id == 12; } },
        { "script with a fraction", { { "script", 2.5 } }, [](auto& e) { return e.script == 0; } },
        { "button is the name", { { "button", "Bedrooms" } }, [](auto& e) { return e.name == "Bedrooms"; } },
        { "map is location", { { "chart_type", "map" } }, [](auto& e) { return e.kind == ChartKind::location && e.type == "map"; } },
        { "figure is median", { { "chart_type", "figure" } }, [](auto& e) { return e.kind == ChartKind::median; } },
        { "bar is distribution", { { "chart_type", "bar" } }, [](auto& e) { return e.kind == ChartKind::distribution; } },
        { "Pie is kept unparsed", { { "chart_type", "Pie" } }, [](auto& e) { return e.kind == ChartKind::breakdown && e.type == "Pie"; } },
        { "beta text true", { { "beta", "true" } }, [](auto& e) { return e.beta; } },
        { "beta text 1", { { "beta", "1" } }, [](auto& e) { return e.beta; } },
        { "beta true", { { "beta", true } }, [](auto& e) { return e.beta; } },
        { "beta 1", { { "beta", 1 } }, [](auto& e) { return e.beta; } },
        { "beta no", { { "beta", "no" } }, [](auto& e) { return !e.beta; } },
        { "date without time", { { "date_start", "2016-03-01" } },
            [](auto& e) { return e.dateStart == QDateTime(QDate(2022, 1, 1), QTime(0, 0), Qt::LocalTime); } },
        { "dates with offsets", { { "date_start", "2015-01-01T00:00:00.000-0500" }, { "date_end", "2015-12-31T23:59:59.999+0000" } },
            [](auto& e) {
                // QDateTime compares instants, so the expected values can be given in UTC:
                // midnight at -0500 is 05:00 UTC.
                return e.dateStart == QDateTime(QDate(2015, 1, 1), QTime(5, 0), QTimeZone::utc())
                    && e.dateEnd == QDateTime(QDate(2015, 12, 31), QTime(23, 59, 59, 999), QTimeZone::utc());
            } },
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.holds(ChartSelectionElement(c.keys))) << c.name;
    EXPECT_TRUE(lines.contains("ERROR chart selection type wasn't parsed"));
}

TEST_F(ChartVocabulary, ParametersAreTwelveKeysWithFixedDigitTimestampsAndNeverTheId)
{
    // The input holds values that should change on the way out and an id that should vanish. No
    // field_y is given, so the twelfth key has to come from the template's own default.
    const auto entry = element(QJsonObject { { "id", 7 }, { "search_index", "properties" }, { "label", "Prices" },
        { "chart", "Percentiles" }, { "chart_type", "bar" }, { "field", "listing_price" }, { "script", 2 },
        { "button", "Price Percentiles" }, { "category", "listings" }, { "beta", "yes" },
        { "date_start", "2015-01-01T00:00:00.000-0500" }, { "date_end", "2019-12-31T23:59:59.999-0500" } });
    const QJsonObject params = entry->jsonParams();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical and doesn't follow
    // the order in which they were written.
    EXPECT_EQ(params.keys(),
        (QStringList { "beta", "button", "category", "chart", "chart_type", "date_end", "date_start", "field",
            "field_y", "label", "script", "search_index" }));
    // What is sent is the template as it was understood, not as it was received: "properties" goes
    // out as "listings", the text "yes" as a JSON true, and the missing field_y as a copy of
    // field.
    EXPECT_EQ(params.value("search_index"), QJsonValue("listings"));
    EXPECT_EQ(params.value("script"), QJsonValue(2));
    EXPECT_EQ(params.value("beta"), QJsonValue(true));
    EXPECT_EQ(params.value("field_y"), QJsonValue("listing_price"));
    // Written at the offset the template was read with; read back, the instants are the template's.
    const platform::DateFormatter reader = ChartSelectionElement::timestampFormatter();
    EXPECT_EQ(reader.date(params.value("date_start").toString()), entry->dateStart);
    EXPECT_EQ(reader.date(params.value("date_end").toString()), entry->dateEnd);
    // The instant is 05:00 UTC on 1 January, which is still 31 December at offsets west of -0500,
    // for instance 21:00 at -0800. Both days are accepted, as the pattern is about layout: three
    // digits of milliseconds and an offset without a colon. By default \d matches ASCII digits
    // only, so localised digits would fail.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^2015-01-01T\\d\\d:00:00\\.000[+-]\\d{4}$"))
                    .match(params.value("date_start").toString())
                    .hasMatch()
        || QRegularExpression(QStringLiteral("^2014-12-31T\\d\\d:00:00\\.000[+-]\\d{4}$"))
               .match(params.value("date_start").toString())
               .hasMatch())
        << params.value("date_start").toString().toStdString();
    // Whatever the user's locale, the digits and calendar are the service's.
    const QLocale before;
    // This locale writes numbers with its own digits, which would show up in the timestamps if the
    // formatter followed the default. The former default is put back before the comparison, so the
    // change spans just the one jsonParams call.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const QJsonObject arabic = entry->jsonParams();
    QLocale::setDefault(before);
    EXPECT_EQ(arabic.value("date_start"), params.value("date_start"));
    // Empty texts are sent as empty texts.
    const QJsonObject bare = element(QJsonObject())->jsonParams();
    // The set of keys is fixed: a template made from nothing still sends twelve, so the receiver
    // can't tell an unset text from an empty one.
    EXPECT_EQ(bare.size(), 12);
    EXPECT_EQ(bare.value("label"), QJsonValue(""));
}

// A template's years are the ones it was written with, on a device in any zone: the header's, the
// picker's, and those of the template saved again from that device.
TEST_F(ChartVocabulary, ATemplatesYearsAreTheSameInEveryZone)
{
    // Noon UTC in the middle of June falls in 2026 in every time zone, so the default end year is
    // the same for each device below.
    platform::Clock::setNow(QDateTime(QDate(2026, 6, 15), QTime(12, 0), QTimeZone::utc()));
    // Instants close to a turn of the year, where a zone matters most. Midnight in New York on 1
    // January 2014 is 21:00 on 31 December 2013 in Los Angeles, and midnight at +1400 is 10:00 UTC
    // on 31 December 2013. Converted to the device's zone, such a start would show 13 instead of
    // 14.
    const struct
    {
        const char* name;
        const char* start;
        const char* end;
    } ranges[] = {
        { "New York midnight", "2014-01-01T00:00:00.000-0500", "2018-01-01T00:00:00.000-0500" },
        { "05:00 UTC", "2014-01-01T05:00:00.000Z", "2018-01-01T05:00:00.000Z" },
        { "whole years east of UTC", "2014-01-01T00:00:00.000+1400", "2018-12-31T23:59:59.999+1400" },
    };
    for (const char* zoneId : { "America/Los_Angeles", "Pacific/Kiritimati", "America/New_York", "UTC" }) {
        // Lives for one pass of the loop and has to come before the templates, so that they are
        // both read and written under this zone.
        testsupport::DeviceTimeZone zone(zoneId);
        for (const auto& range : ranges) {
            SCOPED_TRACE(std::string(zoneId) + ", " + range.name);
            const auto read = element(QJsonObject { { "chart_type", "trends" }, { "search_index", "historicals" },
                { "date_start", range.start }, { "date_end", range.end } });
            EXPECT_EQ(ChartCellHeader::twoDigitYear(read->dateStart), QStringLiteral("14"));
            EXPECT_EQ(ChartCellHeader::twoDigitYear(read->dateEnd), QStringLiteral("18"));
            MarketReportHistoricalPeriodSelectorViewController picker;
            // The picker gets its years from this call, so it has to come before they are read.
            picker.preselectDates(read->dateStart, read->dateEnd);
            EXPECT_EQ(picker.preselectedFromYear, 2014);
            EXPECT_EQ(picker.preselectedToYear, 2018);
            // Saved from this device and read again, wherever: the same instants and the same years.
            const QJsonObject saved = read->jsonParams();
            // Takes the template through a full save and reload under the device's zone, as
            // happens when a user stores it again.
            const ChartSelectionElement again(saved);
            EXPECT_EQ(again.dateStart, read->dateStart);
            EXPECT_EQ(again.dateEnd, read->dateEnd);
            // Equal instants are not enough. Saved at the Los Angeles offset, the New York start
            // would become 21:00 on 31 December 2013, the same instant with the wrong year.
            // Checking the year as well shows that the original offset survives the round trip.
            EXPECT_EQ(MarketReportHistoricalPeriodSelectorViewController::yearOf(again.dateStart), 2014);
            EXPECT_EQ(MarketReportHistoricalPeriodSelectorViewController::yearOf(again.dateEnd), 2018);
        }
        // The default range and a range chosen on the picker are whole years of this device.
        const auto fresh = element(QJsonObject { { "chart_type", "trends" } });
        // With no dates in the keys there is no written offset to keep, so the years have to be
        // right in the device's own zone.
        EXPECT_EQ(MarketReportHistoricalPeriodSelectorViewController::yearOf(fresh->dateStart), 2022) << zoneId;
        EXPECT_EQ(MarketReportHistoricalPeriodSelectorViewController::yearOf(fresh->dateEnd), 2026) << zoneId;
        // Follows a choice on the picker to the template: the year becomes two dates, the dates
        // become text, and the text is read as a template's keys. Both ends use the same year, so
        // an end that slipped past midnight would show 17.
        const ChartSelectionElement chosen(QJsonObject { { "chart_type", "trends" },
            { "date_start",
                ChartSelectionElement::timestampFormatter().string(
                    MarketReportHistoricalPeriodSelectorViewController::startOfYear(2016)) },
            { "date_end",
                ChartSelectionElement::timestampFormatter().string(
                    MarketReportHistoricalPeriodSelectorViewController::endOfYear(2016)) } });
        EXPECT_EQ(ChartCellHeader::twoDigitYear(chosen.dateStart), QStringLiteral("16")) << zoneId;
        EXPECT_EQ(ChartCellHeader::twoDigitYear(chosen.dateEnd), QStringLiteral("16")) << zoneId;
    }
}

TEST_F(ChartVocabulary, IdenticalTemplatesIgnoreCaseChartAndCategory)
{
    const QJsonObject base { { "chart_type", "pie" }, { "label", "Beds" }, { "field", "num_bedrooms" },
        { "search_index", "listings" }, { "button", "Bedrooms" }, { "chart", "BedroomsPie" }, { "category", "listings" } };
    // Copies the base and replaces one key, so each comparison below differs from the original in
    // a single value and the result can be put down to that key.
    auto with = [&](const char* key, const QJsonValue& value) {
        QJsonObject keys = base;
        keys.insert(key, value);
        return ChartSelectionElement(keys);
    };
    const ChartSelectionElement original(base);
    // Case is ignored in the label, and chart and category play no part in the comparison. Two
    // templates that differ only in those two therefore count as the same one.
    EXPECT_TRUE(original.isIdenticalTo(with("label", "BEDS")));
    EXPECT_TRUE(original.isIdenticalTo(with("chart", "Other")));
    EXPECT_TRUE(original.isIdenticalTo(with("category", "houses")));
    // The button and the field do count, and a different text in either is enough to tell two
    // templates apart.
    EXPECT_FALSE(original.isIdenticalTo(with("button", "Baths")));
    EXPECT_FALSE(original.isIdenticalTo(with("field", "num_baths")));
    // A selection takes the template's dates as they are when it is made.
    const auto shared = element(base);
    const ChartSelection selection(shared);
    // Moves the template's start date after the selection was made. The selection holds its own
    // copy of the dates but shares the element, so it keeps the old start while still pointing at
    // the changed template. Code that edits a template's dates has to make a new selection to pass
    // them on.
    shared->dateStart = shared->dateStart.addYears(-3);
    EXPECT_NE(selection.dateStart, shared->dateStart);
    EXPECT_EQ(selection.chartSelectionElement, shared);
}

TEST_F(ChartVocabulary, ValueFormattersByFormatName)
{
    struct Case
    {
        std::optional<QString> format;
        double value;
        const char* text;
    };
    // Format names are matched exactly, so "Dollar" gets plain digits where "dollar" shortens
    // 1,250,000 to $1.25M. A value of 0.2 reads "NA" under "count" and under an empty name. A
    // width is given in feet with the fraction turned into inches: 10.5 is 10 feet and 0.5 x 12 =
    // 6 inches. No format at all still yields a usable formatter that groups digits.
    const Case cases[] {
        { std::nullopt, 12345, "12,345" },
        { QStringLiteral("dollar"), 1250000, "$1.25M" },
        { QStringLiteral("Dollar"), 1250000, "1,250,000" },
        { QStringLiteral("dollar "), 0.2, "NA" },
        { QStringLiteral("width"), 10.5, "10' 6\"" },
        { QStringLiteral("feet"), 24, "24'" },
        { QStringLiteral("count"), 0.2, "NA" },
        { QStringLiteral("number"), 1200, "1,200" },
        { QString(), 0.2, "NA" },
    };
    for (const Case& c : cases) {
        const auto formatter = MarketReportChartBaseTableViewCell::FormatterFromString(c.format);
        EXPECT_EQ(formatter->stringForValue(c.value), c.text) << c.format.value_or("(none)").toStdString();
    }
    // Two requests for the same name give two distinct objects. Both exist during the comparison,
    // so the addresses can't match through reuse of memory.
    EXPECT_NE(MarketReportChartBaseTableViewCell::FormatterFromString(QStringLiteral("dollar")),
        MarketReportChartBaseTableViewCell::FormatterFromString(QStringLiteral("dollar")));
}

TEST_F(ChartVocabulary, BarKeysAsLabels)
{
    // The median is recognised by its text, not its number: "50.0" is MEDIAN, while "50" and
    // "50.00" are 50%. Other numbers lose their fraction toward zero, so 12.9 gives 12% and -3.7
    // gives -3%. In the remaining keys "ft" becomes a foot mark and "under" a less-than sign, in
    // lower case only and with any space kept. Converting a double too large for the integer type
    // is undefined in C++, so such keys have to be caught before the conversion.
    const std::pair<const char*, const char*> cases[] {
        { "50.0", "MEDIAN" }, { "50", "50%" }, { "50.00", "50%" }, { "10.0", "10%" }, { "12.9", "12%" },
        { "-3.7", "-3%" }, { "24ft", "24'" }, { "under24ft", "<24'" }, { "under 24ft", "< 24'" }, { "24ft+", "24'+" },
        { "Condo", "Condo" }, { "UNDER24FT", "UNDER24FT" },
        // Numbers no whole number holds are shown as they came.
        { "nan", "nan" }, { "inf", "inf" }, { "1e400", "1e400" }, { "-1e30", "-1e30" }, { "", "" },
    };
    for (const auto& [key, text] : cases)
        EXPECT_EQ(MarketReportBarChartTableViewCell::FormattedText(BarChartModelValue { key, 1, {}, {} }), text) << key;
}

TEST_F(ChartVocabulary, YearlyAxisKeysShortenOnlyUnderMoreThanSixBars)
{
    using Cell = MarketReportStackedBarChartTableViewCell;
    // Six bars still have room for the full year; the seventh brings the short form. Shortening
    // drops the first two characters, so "2019" becomes "19" and "19" becomes empty. Keys with
    // fewer than two characters come back unchanged, so there is nothing to cut past the end.
    EXPECT_EQ(Cell::YearlyAxisKey("2019", 6), "2019");
    EXPECT_EQ(Cell::YearlyAxisKey("2019", 7), "19");
    EXPECT_EQ(Cell::YearlyAxisKey("19", 20), "");
    EXPECT_EQ(Cell::YearlyAxisKey("9", 20), "9");
    EXPECT_EQ(Cell::YearlyAxisKey("", 20), "");
}

TEST_F(ChartVocabulary, TheStackedValueFormatterMarksTwoOnly)
{
    StackedChartValueFormatter formatter;
    EXPECT_TRUE(formatter.exchangeDict.isEmpty());
    // The entry stored under 2 is 5, but the expected text is the same fixed mark, so the number
    // itself is not what gets shown.
    formatter.exchangeDict.insert(2, 5);
    // The value is cut to a whole number, not rounded: 2.9 counts as 2 and is marked, while 1.9
    // counts as 1 and is not. The sign matters too, so -2 stays blank, as do values with no entry.
    for (const auto& [value, text] : { std::pair(2.0, "OMG"), { 2.9, "OMG" }, { 1.9, "" }, { 1.0, "" }, { 3.0, "" },
             { 0.0, "" }, { -2.0, "" } })
        EXPECT_EQ(formatter.string(value), text) << value;
}

} // namespace
