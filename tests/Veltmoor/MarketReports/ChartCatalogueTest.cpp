// The chart catalogue: loaded from the stand-in's "/api/chart_selections" or, until it is, from the
// catalogue file the app carries; the offers of each family under each data set; and the report tile
// that joins a template to its answer.
#include "ChartTestSupport.h"

#include "Veltmoor/MarketReports/BarChartModel.h"
#include "Veltmoor/MarketReports/ChartSelections.h"
#include "Veltmoor/MarketReports/PieChartModel.h"
#include "Veltmoor/MarketReports/TileModel.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "support/PostedWork.h"
#include "support/StandInScreenTest.h"

#include <QJsonArray>
#include <QSet>
#include <QTest>

using namespace charttest;

namespace {

using Offer = QMap<int, QList<std::shared_ptr<ChartSelectionElement>>>;

// Flattens an offer to section number and template names, keeping the order of each section's
// list. A missing offer and an empty one both come out as an empty map, so a test that must tell
// them apart has to look at the optional itself. A section with no entries gets no key.
QMap<int, QStringList> names(const std::optional<Offer>& offer)
{
    QMap<int, QStringList> sections;
    if (offer) {
        for (auto it = offer->begin(); it != offer->end(); ++it) {
            for (const auto& entry : it.value())
                sections[it.key()].append(entry->name);
        }
    }
    return sections;
}

// Sets only the four keys that the grouping tests vary; the element has no id and no chart name.
// The index comes before the category, and both are plain strings, so swapping them compiles and
// silently moves the template to another section.
std::shared_ptr<ChartSelectionElement> entry(const char* name, const char* type, const char* index, const char* category)
{
    return element(QJsonObject { { "button", name }, { "chart_type", type }, { "search_index", index }, { "category", category } });
}

class ChartCatalogue : public screentest::StandInScreenTest
{
protected:
    static void SetUpTestSuite() { startServer({ "--seed", "--seed-size", "20" }); }
    void SetUp() override
    {
        StandInScreenTest::SetUp();
        // The catalogue is static. Without this reset a list loaded by an earlier test would still
        // be there, and the file would not be the source of the first offer.
        ChartSelections::resetForTesting();
        const auto account = server->createUser(QJsonObject { { "email", QStringLiteral("%1agent@example.com").arg(++s_accounts) },
            { "first_name", "Avery" }, { "role", "broker" } });
        auto user = std::make_shared<User>(account.user);
        // The token goes in before the user is handed to the manager, so the user is complete when
        // it becomes the current one.
        user->setAuthToken(account.token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    }
    void TearDown() override
    {
        ChartSelections::resetForTesting();
        // A fault set by a test would otherwise still answer the next test's load on the shared
        // server.
        server->clearFaults();
        // The profile goes back to the phone first and DeviceManager is reset after it, the same
        // order the tablet test uses when it changes the profile.
        platform::Device::configure(platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        StandInScreenTest::TearDown();
    }
    // Turns the callback into a return value with three outcomes: true, false, or empty when no
    // callback came before the wait ended. Comparing the result with true or false therefore also
    // fails on a load that never finished.
    static std::optional<bool> load()
    {
        std::optional<bool> loaded;
        ChartSelections::initializeSelections([&](bool ok) { loaded = ok; });
        testsupport::waitUntil([&] { return loaded.has_value(); });
        return loaded;
    }
    static inline int s_accounts = 0;
};

TEST_F(ChartCatalogue, TheFileStandsInUntilTheServiceAnswersAndBothOfferTheSame)
{
    // Before any answer the file is read for the offer; the service's list stays empty.
    const auto fromFile = ChartSelections::getSelectionForKind(ChartKind::breakdown, ChartListingType::currentListing);
    // This offer has to be asked for before the grouping is checked two lines down, since asking
    // is what makes the catalogue read the file.
    ASSERT_TRUE(fromFile);
    EXPECT_TRUE(ChartSelections::selectionItems().isEmpty());
    ASSERT_TRUE(ChartSelections::selectionItemsByKind());
    // Kept as plain names so they can be compared after the load has replaced the catalogue.
    const auto fileNames = names(fromFile);

    ASSERT_EQ(load(), true);
    EXPECT_FALSE(ChartSelections::selectionItems().isEmpty());
    EXPECT_EQ(names(ChartSelections::getSelectionForKind(ChartKind::breakdown, ChartListingType::currentListing)), fileNames);
    EXPECT_EQ(fileNames.value(0),
        (QStringList { "Bedrooms", "Building Age", "Days on Market", "Has Doorman", "Has Garage", "Property Type", "Size" }));

    // A failed load keeps what was loaded and says so; on a phone the HUD goes.
    server->setFault("/api/chart_selections", QJsonObject { { "status", 500 } });
    const qsizetype before = ChartSelections::selectionItems().size();
    platform::Screen screen; // the HUD's window goes on the main screen
    ZarHUD::sharedHUD().show(0);
    ASSERT_TRUE(ZarHUD::sharedHUD().isVisible());
    // The reload has to report false, not merely fail to report: an empty result would not equal
    // false.
    ASSERT_EQ(load(), false);
    EXPECT_EQ(ChartSelections::selectionItems().size(), before);
    // The HUD may go some time after the callback, so its disappearance is waited for rather than
    // checked at once.
    EXPECT_TRUE(testsupport::waitUntil([] { return !ZarHUD::sharedHUD().isVisible(); }, 4000));
}

TEST_F(ChartCatalogue, OnATabletAFinishedLoadLeavesTheHUDAlone)
{
    platform::Device::configure(platform::DeviceProfile::tablet());
    DeviceManager::sharedInstance().reset();
    platform::Screen screen;
    ZarHUD::sharedHUD().show(0);
    ASSERT_TRUE(ZarHUD::sharedHUD().isVisible());
    ASSERT_EQ(load(), true);
    // Waits for outstanding answers too, so that a hide set off by a late one would already show
    // in the checks below.
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    // Visibility alone would not prove much: a HUD with a delayed or deferred hide is still
    // visible now and goes later. Both kinds are ruled out before the visible check.
    EXPECT_FALSE(ZarHUD::sharedHUD().isDelayedHidePending());
    EXPECT_FALSE(ZarHUD::sharedHUD().isHideDeferred());
    EXPECT_TRUE(ZarHUD::sharedHUD().isVisible());
    // The HUD is shared, so it is taken down here while the local screen still exists.
    ZarHUD::sharedHUD().hide(false);
    testsupport::waitUntil([] { return !ZarHUD::sharedHUD().isVisible(); }, 4000);
}

TEST_F(ChartCatalogue, TheCatalogueFileCoversEveryDataSetFamilyAndShape)
{
    const auto items = ChartSelections::openAndParseChartSelectionsJSON();
    ASSERT_TRUE(items);
    // Sets drop duplicates, which the counts below rely on: if two templates had the same id, the
    // set would be one smaller than the list.
    QSet<qint64> ids;
    QSet<int> shapes;
    QStringList stackedCharts;
    for (const auto& item : *items) {
        EXPECT_GT(item->id, 0) << item->name.toStdString();
        ids.insert(item->id);
        // The shape depends on type, chart name and beta flag together, so templates of one type
        // can count as different shapes.
        const CellType shape(item->type, item->chart, item->beta);
        shapes.insert(shape.rawValue());
        if (shape == CellType::stackedBar)
            stackedCharts.append(item->chart);
        if (item->chart == u"VolumePie")
            EXPECT_EQ(item->searchIndex, "historicals");
        EXPECT_TRUE(item->category == u"listings" || item->category == u"historicals" || item->category == u"houses"
            || item->category == u"management")
            << item->category.toStdString();
    }
    EXPECT_EQ(ids.size(), items->size()) << "one id per template";
    EXPECT_EQ(shapes.size(), 8) << "every shape, the beta one included";
    EXPECT_EQ(stackedCharts.size(), 6);
    // Every data set offers something under each of its family buttons.
    for (ChartListingType set : { ChartListingType::currentListing, ChartListingType::historicalListing,
             ChartListingType::townHouses, ChartListingType::management }) {
        // Counts buttons, not templates: a family adds one however many sections it offers, and
        // adds nothing when its offer is missing or empty.
        int offered = 0;
        for (int button = 0; button < 5; ++button) {
            const auto kind = ChartKind::kindForIndex(button, set);
            const auto offer = ChartSelections::getSelectionForKind(*kind, set);
            offered += offer && !offer->isEmpty() ? 1 : 0;
        }
        // The management set has to fill at least two of the five buttons, the other sets at least
        // four.
        EXPECT_GE(offered, set == ChartListingType::management ? 2 : 4) << set.description().toStdString();
    }
    EXPECT_EQ(names(ChartSelections::getSelectionForKind(ChartKind::distribution, ChartListingType::townHouses)).keys(),
        (QList<int> { 0, 1, 2 }));
}

// A plain test with no server or user. It writes the static catalogue directly, so it does its own
// reset at the start and at the end.
TEST(ChartSelectionsRules, SectionsAndSortingByDataSet)
{
    ChartSelections::resetForTesting();
    // The order is deliberately unsorted, and position matters further down: items.at(3) must
    // remain the management template "Agents".
    QList<std::shared_ptr<ChartSelectionElement>> items {
        entry("Price", "bar", "listings", "listings"),
        entry("area", "bar", "listings", "listings"),
        entry("Beds", "bar", "listings", "listings"),
        entry("Agents", "bar", "historicals", "management"),
        entry("Widths", "bar", "listings", "houses"),
        entry("Sale Widths", "bar", "historicals", "houses"),
        entry("Stock Widths", "bar", "houses", "houses"),
        entry("Stock Ages", "bar", "houses", "stock"),
        entry("Closings", "bar", "historicals", "historicals"),
        entry("Unread", "Pie", "listings", "listings"),
    };
    // Assigning through the accessor replaces the whole grouping, so the offers below come from
    // this list and not from the file.
    ChartSelections::selectionItemsByKind() = ChartSelections::chartSelectionItemsByKind(items);
    using L = ChartListingType;
    struct Case
    {
        ChartListingType set;
        QMap<int, QStringList> expected;
    };
    // Sorting is by case: "area" follows "Price" because capitals sort before small letters. In
    // the townHouses set the search index picks the section for category houses: listings 0,
    // historicals 1, houses 2. "Stock Ages" also has index houses, but its category stock puts it
    // in section 0, ahead of "Widths".
    const Case cases[] {
        { L::currentListing, { { 0, { "Beds", "Price", "area" } } } },
        { L::currentTownhouses, { { 0, { "Beds", "Price", "area" } } } },
        { L::historicalListing, { { 0, { "Closings" } } } },
        { L::management, { { 0, { "Agents" } } } },
        { L::townHouses, { { 0, { "Stock Ages", "Widths" } }, { 1, { "Sale Widths" } }, { 2, { "Stock Widths" } } } },
        { L::unDecided, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(ChartSelections::getSelectionForKind(ChartKind::distribution, c.set)), c.expected)
            << c.set.description().toStdString();
    // A family only management templates fill offers nothing elsewhere, though it answers.
    ChartSelections::selectionItemsByKind() = ChartSelections::chartSelectionItemsByKind({ items.at(3) });
    // Here the family exists but holds nothing for this set, so the optional is set and its map is
    // empty. The placeholder family below gives no optional at all.
    const auto none = ChartSelections::getSelectionForKind(ChartKind::distribution, L::currentListing);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
    EXPECT_FALSE(ChartSelections::getSelectionForKind(ChartKind::placeholder, L::currentListing));
    // A template of a type the app does not know is offered as market share.
    ChartSelections::selectionItemsByKind() = ChartSelections::chartSelectionItemsByKind(items);
    // "Unread" has type "Pie" with a capital P, which is not matched as a pie; that is why it
    // serves as the unknown type.
    EXPECT_EQ(names(ChartSelections::getSelectionForKind(ChartKind::breakdown, L::currentListing)).value(0),
        QStringList { "Unread" });
    // An empty list from the service empties every family; the file is not read.
    ChartSelections::selectionItemsByKind() = ChartSelections::chartSelectionItemsByKind({});
    EXPECT_FALSE(ChartSelections::getSelectionForKind(ChartKind::breakdown, L::currentListing));
    ChartSelections::resetForTesting();
}

TEST(TileModel, ATileIsDrawnInItsTemplatesShapeAndKeepsItsAnswer)
{
    const QJsonObject keys { { "chart_type", "bar" }, { "chart", "Percentiles" }, { "search_index", "listings" },
        { "category", "houses" }, { "id", 42 }, { "position", 3 }, { "visual_report_id", 9 } };

    // Without a "data" key only the template is read: there is no model, and tileID stays unset
    // although the keys carry id 42.
    const TileModel noData(keys);
    ASSERT_TRUE(noData.chartSelection);
    EXPECT_FALSE(noData.chartModel);
    EXPECT_FALSE(noData.tileID);

    QJsonObject withData = keys;
    // An answer of two pieces in a bar template is still a bar chart.
    withData.insert("data", fixture("pie_binary.json"));
    const TileModel tile(withData);
    ASSERT_TRUE(tile.chartModel);
    EXPECT_TRUE(std::dynamic_pointer_cast<BarChartModel>(tile.chartModel));
    EXPECT_EQ(tile.chartModel->cellType, CellType::bar);
    EXPECT_EQ(tile.chartModel->kind(), ChartKind::distribution);
    EXPECT_EQ(tile.tileID, 42);
    EXPECT_EQ(tile.chartModel->tileID, 42);
    EXPECT_EQ(tile.chartModel->elementIndex, 3);
    // The keys hold position 3 and visual_report_id 9, but the position shows up only as the
    // model's elementIndex; these two fields stay at 0.
    EXPECT_EQ(tile.tilePosition, 0);
    EXPECT_EQ(tile.visualReportId, 0);
    // Search index listings with category houses gives the current townhouses, while the cases
    // below show that category listings gives the current listings.
    EXPECT_EQ(tile.chartModel->chartListingType, ChartListingType::currentTownhouses);
    EXPECT_EQ(tile.chartModel->chartSelectionElement(), tile.chartSelection);
    // Both sides are compact JSON of the same array, so the layout of the fixture file does not
    // matter.
    EXPECT_EQ(tile.chartSelection->dataParam, QString::fromUtf8(QJsonDocument(fixture("pie_binary.json").toArray()).toJson(QJsonDocument::Compact)));

    struct Case
    {
        const char* name;
        QJsonObject changes;
        std::function<bool(const TileModel&)> holds;
    };
    // Each case lists only the keys it changes. Position must be a number, since the text "3"
    // gives -1, and the category is matched by case, since "Houses" gives unDecided where "houses"
    // gave the townhouses.
    const Case cases[] {
        { "position as text", { { "position", "3" } }, [](auto& t) { return t.chartModel->elementIndex == -1; } },
        { "current listings", { { "category", "listings" } },
            [](auto& t) { return t.chartModel->chartListingType == ChartListingType::currentListing; } },
        { "properties are the current listings", { { "search_index", "properties" }, { "category", "properties" } },
            [](auto& t) { return t.chartModel->chartListingType == ChartListingType::currentListing; } },
        { "Houses", { { "category", "Houses" } }, [](auto& t) { return t.chartModel->chartListingType == ChartListingType::unDecided; } },
        { "a pie template", { { "chart_type", "pie" }, { "chart", "MustHave" } },
            [](auto& t) { return t.chartModel->cellType == CellType::twoPiecePie && std::dynamic_pointer_cast<PieChartModel>(t.chartModel); } },
        { "a bare number", { { "data", 7 } }, [](auto& t) { return t.chartModel && t.chartSelection->dataParam == "7"; } },
    };
    for (const Case& c : cases) {
        // Starts from a fresh copy for each case, and insert overwrites a key already there, so
        // changes never carry over to the next case.
        QJsonObject raw = withData;
        for (auto it = c.changes.begin(); it != c.changes.end(); ++it)
            raw.insert(it.key(), it.value());
        EXPECT_TRUE(c.holds(TileModel(raw))) << c.name;
    }

    // Has to exist before the tile is built, because the message it is asked for is written during
    // construction.
    DebugLines lines;
    QJsonObject nullData = keys;
    nullData.insert("data", QJsonValue::Null);
    const TileModel nulled(nullData);
    // A null answer differs from an absent one: with the key present a model is still made, in the
    // template's shape.
    ASSERT_TRUE(nulled.chartModel);
    EXPECT_EQ(nulled.chartModel->cellType, CellType::bar);
    EXPECT_EQ(nulled.chartSelection->dataParam, "");
    EXPECT_TRUE(lines.contains("Invalid data found under key: data"));
}

} // namespace
