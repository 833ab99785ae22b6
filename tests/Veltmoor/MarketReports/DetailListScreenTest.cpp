// The detail list against the seeded stand-in, on the phone and on the tablet: the first page of a
// piece in address order, paging on scroll, the sort panel, a row opening its listing or building,
// the PDF by e-mail, a percentile piece, failures, and the chart piece selector; with its gallery.

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/MarketReports/ChartSelection.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/MarketReports/DetailCellField.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailItemSelectorTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailItemSelectorViewController.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailListUITableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailListViewController.h"
#include "Veltmoor/MarketReports/SortPanelItem.h"
#include "Veltmoor/Views/CircleButton.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "platform/net/Reachability.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include "support/Gallery.h"
#include "support/PostedWork.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/StandInScreenTest.h"
#include "support/Tabbing.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The server is started with this password and the sign-ins use it again, so the two must stay the
// same.
const QString demoPassword = QStringLiteral("detail-demo-password");
const QString agentEmail = QStringLiteral("agent@veltmoor.example");
const QString clientEmail = QStringLiteral("client@veltmoor.example");

// Builds the least chart the list needs. The index and category choose layout, row height and sort
// items, and field_y names the measured field that a percentile piece is cut by. The other tests
// leave it empty.
std::shared_ptr<ChartBaseModel> chartOf(const QString& index, const QString& category, const QString& fieldY = {})
{
    auto chart = std::make_shared<ChartBaseModel>(ChartKind::breakdown);
    auto element = std::make_shared<ChartSelectionElement>(QJsonObject {
        { "search_index", index }, { "category", category }, { "field_y", fieldY }, { "label", "Test chart" } });
    chart->chartSelection = ChartSelection(element);
    return chart;
}

// Wraps a query as a chosen chart piece. The colour is the same throughout, since the tests look
// at title and query.
DetailQuery pieceOf(const QJsonObject& query, const QString& title = QStringLiteral("ALL LISTINGS"))
{
    return DetailQuery { QColor(0x37, 0xD2, 0xBE), title, query, true };
}

// The filter lets through property types 560 and 580. isTownhouse() checks the hits for the same
// two codes, so change both together.
const QJsonObject townhouses { { "and", QJsonArray { QJsonObject { { "terms", QJsonObject { { "property_type_code", QJsonArray { 560, 580 } } } } } } } };

// A piece of the bedrooms chart, in the form the stand-in's charts give it.
QJsonObject bedroomsPiece(const QString& index, int beds)
{
    // A half-open range: for 2 beds it asks for 2 <= num_bedrooms < 3, so neighbouring pieces do
    // not share a record.
    const QJsonObject band { { "range", QJsonObject { { "num_bedrooms", QJsonObject { { "gte", beds }, { "lt", beds + 1 } } } } } };
    return { { "index", index }, { "additional_filters", QJsonObject { { "and", QJsonArray { band } } } } };
}

// A hit without the field compares unequal, so a record with no bedroom count fails the check
// instead of passing as zero.
bool hasBedrooms(const ChartDetailListItem& hit, int beds)
{
    return hit.value(ChartDetailListItemKey::kBedsKey) == QJsonValue(beds);
}

bool isTownhouse(const ChartDetailListItem& hit)
{
    const QJsonValue code = hit.value(ChartDetailListItemKey::kPropertyTypeCodeKey);
    return code == QJsonValue(560) || code == QJsonValue(580);
}

// The tablet shell as far as the list reaches it: the modal pane, the records opened, the close.
struct TabletShell : NavigationManager::Container
{
    bool isOffline() const override { return false; }
    // Takes over the screen as a real container would, and disposes of it once control is back in
    // the event loop.
    void showInInspector(platform::ViewController* screen) override { screen->deleteLater(); }
    // Only counted: the modal stays alive in its list, so a test can still look at the screen
    // after asking for the close.
    void hideModalOverlay() override { ++closes; }
    // Takes ownership of the screen and lays it out at the origin in the size of the frame asked
    // for. The frame itself is recorded, position included, for the tests to compare.
    void presentModal(platform::ViewController* screen, const QRectF& frame) override
    {
        modals.emplace_back(screen);
        frames.append(frame);
        screen->view()->setFrame(QRectF(QPointF(0, 0), frame.size()));
        screen->view()->show();
        // Nothing else runs the appearance of a screen shown this way, so both halves are called
        // here, without animation.
        screen->beginAppearanceTransition(true, false);
        screen->endAppearanceTransition();
    }
    void updateInterfaceForProperty(std::shared_ptr<Property> property) override { listings.append(property); }
    void updateInterfaceForBuilding(std::shared_ptr<Building> building) override { buildings.append(building); }

    // Owns the presented screens until the shell goes. Resetting the shell therefore destroys the
    // lists shown on the tablet.
    std::vector<std::unique_ptr<platform::ViewController>> modals;
    QList<QRectF> frames;
    QList<std::shared_ptr<Property>> listings;
    QList<std::shared_ptr<Building>> buildings;
    int closes = 0;
};

// Shares one seeded server among all its tests and rebuilds the device, the window and the
// navigation for each round. A test signs in first, calls useDevice(), then open(), and afterwards
// works on the list member. Rounds within one test call useDevice() again to start afresh.
class DetailListScreen : public screentest::StandInScreenTest
{
protected:
    // The server runs once for the whole suite. What a test changes on it outlives that test,
    // which is why TearDown() lifts the faults.
    static void SetUpTestSuite()
    {
        // More than two pages of current listings.
        startServer({ "--seed", "--seed-size", "2500", "--demo-password", demoPassword }, 60000);
    }
    void SetUp() override
    {
        StandInScreenTest::SetUp();
        // Pins the connection to Wi-Fi, so the results do not hang on the network of the machine
        // that runs the tests.
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
    }
    // Drops the screens before the shell and the navigation manager's state, and leaves the base
    // class for last because the server is still needed to lift faults. The forced network status
    // is shared by the process and has to be given back too.
    void TearDown() override
    {
        list.clear();
        host.clear();
        fixture.reset();
        shell.reset();
        NavigationManager::sharedInstance().cleanup();
        server->clearFaults();
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        StandInScreenTest::TearDown();
    }

    // Starts a fresh device: the old screens and shell go first, then the new window comes up with
    // an empty host screen. On the tablet a shell becomes the container; on the phone there is
    // none and the host presents.
    void useDevice(bool tablet)
    {
        list.clear();
        fixture.reset();
        shell.reset();
        NavigationManager::sharedInstance().cleanup();
        fixture = std::make_unique<uitest::ScreenFixture>(
            tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        // Reset once the fixture for the new profile exists, so that the answer to phone or tablet
        // is worked out for this round and not kept from the last.
        DeviceManager::sharedInstance().reset();
        fixture->screen->show();
        host = new platform::ViewController;
        fixture->show(host);
        if (tablet) {
            shell = std::make_unique<TabletShell>();
            // The manager is given a bare pointer, so the shell must outlive its use there. This
            // is why cleanup() follows whenever the shell is reset.
            NavigationManager::sharedInstance().setContainer(shell.get());
        }
    }

    // The list of the piece in its own navigation stack: a modal on the phone, the shell's pane on the
    // tablet, as the chart hosts show it.
    MarketReportResultDetailListViewController* open(
        const DetailQuery& piece, const std::shared_ptr<ChartBaseModel>& chart, bool waitForRows = true)
    {
        MarketReportResultDetailListViewController* screen = Storyboard::Instantiate::Analytics::DetailListVC();
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        // The piece, its title and colour and the chart are set before the screen is shown,
        // because showing it starts the first request.
        screen->query = piece;
        screen->detailTitle = piece.chartPieceTitle;
        screen->detailColor = piece.chartPieceColor;
        screen->selectedChartModel = chart;
        showInStack(screen);
        list = screen;
        // Rows count as in once there is a data source and no request is running. Tests that hold
        // back the answer pass false, as this wait would otherwise run to its 20 seconds. The
        // pointer is checked again on each turn in case the screen has gone.
        if (waitForRows)
            EXPECT_TRUE(testsupport::waitUntil([&] { return list && list->tableViewDataSource() && !list->isLoading; }, 20000));
        testsupport::settle();
        return screen;
    }

    // The presence of the shell decides the way in, not the device. A tablet test that has dropped
    // its shell gets the list over the host, as on the phone.
    void showInStack(platform::ViewController* screen)
    {
        auto* navigation = new platform::NavigationController(screen);
        if (shell)
            NavigationManager::sharedInstance().shouldPresentModalIn(navigation, UIConstants::iPad::Modal::ReportDetail::Frame.value());
        else
            host->present(navigation, false);
        testsupport::settle();
    }

    // The whole answer of the stand-in for a body, every page.
    QList<QJsonObject> allHits(QJsonObject body) const
    {
        // Asks page after page until one comes back with fewer than 1000 hits. With 2500 records
        // the pages hold 1000, 1000 and 500; with exactly 2000 a third, empty page ends the loop.
        // The body is a copy, so the page number does not reach the caller's query. It needs the
        // token of an earlier sign-in.
        QList<QJsonObject> hits;
        for (int page = 1;; ++page) {
            body.insert("page", page);
            const auto reply = server->request("POST", "/report/details", QJsonDocument(body).toJson(),
                { { "authorization", token.toUtf8() } });
            const QJsonArray found = reply.json().value("hits").toObject().value("hits").toArray();
            for (const QJsonValue& hit : found)
                hits.append(hit.toObject().value("fields").toObject());
            if (found.size() < 1000)
                return hits;
        }
    }
    qint64 totalOf(const QJsonObject& body) const
    {
        // An answer without a total gives -1, which the callers' lower bound turns into a failure.
        const auto reply = server->request("POST", "/report/details", QJsonDocument(body).toJson(),
            { { "authorization", token.toUtf8() } });
        return reply.json().value("hits").toObject().value("total").toInteger(-1);
    }

    AlertController* alert() const
    {
        // Follows the chain of presented screens from the host. On the tablet the list lives in
        // the shell's pane, outside that chain, so the search then starts again from the list.
        for (platform::ViewController* at = host; at; at = at->presentedViewController()) {
            if (auto* shown = qobject_cast<AlertController*>(at))
                return shown;
        }
        if (list) {
            for (platform::ViewController* at = list->presentedViewController(); at; at = at->presentedViewController()) {
                if (auto* shown = qobject_cast<AlertController*>(at))
                    return shown;
            }
        }
        return nullptr;
    }
    void dismissAlert()
    {
        // Does nothing when no alert is up. The qualified call runs the base class's dismissal,
        // without animation, whatever the alert's own class does.
        if (AlertController* shown = alert())
            shown->platform::ViewController::dismiss(false);
        testsupport::settle();
    }

    // Empty when the list is gone or has no label yet, so the comparisons fail instead of
    // crashing.
    QString sortText() const { return list && list->sortButtonLabel ? list->sortButtonLabel->text() : QString(); }

    // Scrolls the list to its end, as a finger does, and lets the paging base ask.
    void scrollToEnd()
    {
        platform::TableView* table = list->tableView;
        // The content height is current only after layout. Without it the offset would be worked
        // out from the rows before the last page. A list shorter than its screen stays at 0.
        table->layoutIfNeeded();
        table->setContentOffset(QPointF(0, std::max(0.0, table->contentSize().height() - table->frame().height())));
        testsupport::settle();
    }

    void shoot(const QString& name) const
    {
        const QString device = DeviceManager::sharedInstance().iPhone() ? QStringLiteral("phone") : QStringLiteral("tablet");
        // The tablet's pane is not part of the fixture's window, so the topmost modal is drawn in
        // its place. The device goes into the file name, which keeps the two rounds from
        // overwriting each other.
        QWidget* what = static_cast<QWidget*>(fixture->window);
        if (shell && !shell->modals.empty())
            what = shell->modals.back()->view();
        testsupport::saveToGallery(what, name + u'-' + device + QStringLiteral(".png"));
    }

    // Sent as the authorization of the direct requests. A test sets it from its sign-in, and a
    // later sign-in replaces it.
    QString token;
    std::unique_ptr<uitest::ScreenFixture> fixture;
    std::unique_ptr<TabletShell> shell;
    // Both pointers are watched and do not own: they turn null when the navigation destroys the
    // screens.
    QPointer<platform::ViewController> host;
    QPointer<MarketReportResultDetailListViewController> list;
};

TEST_F(DetailListScreen, EveryDataSetListsItsRecordsInItsLayoutWithItsSortItems)
{
    token = signInDemo(agentEmail, demoPassword);
    // One data set: the chart's index and category, the piece's query, and what the screen should
    // show for them.
    struct Case
    {
        const char* gallery;
        QString index;
        QString category;
        QJsonObject query;
        QString title;
        // What every record of the piece is.
        std::function<bool(const ChartDetailListItem&)> holds;
        QString kind;
        QStringList sortItems;
        double rowHeight;
    };
    // Index and category stand in the query as well as in the chart, since the request is built
    // from the one and the layout from the other.
    QJsonObject listedHouses { { "index", "listings" }, { "category", "houses" }, { "additional_filters", townhouses } };
    QJsonObject houseDeals { { "index", "historicals" }, { "category", "houses" }, { "additional_filters", townhouses } };
    // The sample market's sales record no bedrooms: a piece of the price bands.
    const QJsonObject priceBand { { "range", QJsonObject { { "sale_price", QJsonObject { { "gte", 1000000 }, { "lt", 2000000 } } } } } };
    QJsonObject closedOneToTwoMillion { { "index", "historicals" }, { "additional_filters", QJsonObject { { "and", QJsonArray { priceBand } } } } };
    // A missing price reads as -1 and falls outside the band, so a record without one is caught.
    // The bounds repeat those of the query: 1,000,000 belongs to the piece and 2,000,000 does not.
    const auto oneToTwoMillion = [](const ChartDetailListItem& hit) {
        const double price = hit.value(ChartDetailListItemKey::kSalePriceKey).toDouble(-1);
        return price >= 1000000 && price < 2000000;
    };
    const auto twoBeds = [](const ChartDetailListItem& hit) { return hasBedrooms(hit, 2); };
    const auto any = [](const ChartDetailListItem&) { return true; };
    // The sort items are listed in panel order with address first. WIDEST appears for the houses
    // alone, and RECENTLY SOLD for the two sets of sales.
    const Case cases[] = {
        { "detail-list-listings", "listings", "properties", bedroomsPiece("listings", 2), "2 BEDS", twoBeds, "LISTINGS",
            { "ADDRESS", "HIGHEST PRICE", "LOWEST PRICE" }, 75 },
        { "detail-list-listed-houses", "listings", "houses", listedHouses, "TOWNHOUSES", isTownhouse, "LISTED HOUSES",
            { "ADDRESS", "HIGHEST PRICE", "LOWEST PRICE", "WIDEST" }, 75 },
        { "detail-list-closed-deals", "historicals", "historicals", closedOneToTwoMillion, "$1M-$2M", oneToTwoMillion, "CLOSED DEALS",
            { "ADDRESS", "RECENTLY SOLD", "HIGHEST PRICE", "LOWEST PRICE", "LARGEST" }, 54 },
        { "detail-list-house-deals", "historicals", "houses", houseDeals, "TOWNHOUSES", isTownhouse, "HOUSE DEALS",
            { "ADDRESS", "RECENTLY SOLD", "HIGHEST PRICE", "LOWEST PRICE", "WIDEST" }, 75 },
        { "detail-list-houses", "houses", "houses", { { "index", "houses" }, { "category", "houses" } }, "ALL HOUSES", any,
            "TOTAL HOUSES", { "ADDRESS", "LARGEST", "WIDEST", "RECENTLY ALTERED" }, 54 },
    };
    for (const bool tablet : { false, true }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.gallery) + (tablet ? " tablet" : " phone"));
            useDevice(tablet);
            open(pieceOf(c.query, c.title), chartOf(c.index, c.category));
            ASSERT_TRUE(list);
            // Asked of the server directly with the same query, so the screen's count is held
            // against an independent one.
            const qint64 total = totalOf(c.query);
            ASSERT_GT(total, 1);
            // At most the first page of 1000 is loaded, while the heading below already gives the
            // full total.
            EXPECT_EQ(list->numberOfRows(list->tableView, 0), std::min<qint64>(total, 1000));
            // The total has thousands commas, so 2500 listings would read "2,500 LISTINGS BY
            // ADDRESS".
            EXPECT_EQ(sortText(), QLocale(QLocale::English).toString(total) + u' ' + c.kind + QStringLiteral(" BY ADDRESS"));
            EXPECT_EQ(list->heightForRow(list->tableView, platform::IndexPath(0, 0)), c.rowHeight);
            QStringList titles;
            for (const auto& item : list->sortPanelItems)
                titles << item->textButton->title(platform::ControlState::normal);
            EXPECT_EQ(titles, c.sortItems);
            EXPECT_TRUE(list->sortPanelItems.first()->selected());
            // The panel has 52 points of its own and 38 for each item: three items give 166, five
            // give 242.
            EXPECT_EQ(list->sortPanelHeightConstraint, 52 + 38 * double(c.sortItems.size()));
            EXPECT_EQ(list->navBarLabel->text(), c.title);
            EXPECT_FALSE(list->navBarColorIndicator->isHidden());
            // The list holds the piece's records and nothing else.
            for (const ChartDetailListItem& hit : list->tableViewDataSource()->hits) {
                ASSERT_TRUE(c.holds(hit)) << "id " << hit.value(ChartDetailListItemKey::kIdKey).toInteger();
            }
            // The rows show the first hits, address first.
            auto* row = dynamic_cast<MarketReportResultDetailListUITableViewCell*>(list->tableView->cellForRow(platform::IndexPath(0, 0)));
            ASSERT_TRUE(row);
            EXPECT_FALSE(row->findChildren<platform::Label*>().isEmpty());
            // Looks into the shown text of this piece alone, to see that the filter and the label
            // agree on the bedrooms.
            if (c.title == QLatin1String("2 BEDS")) {
                for (DetailCellField* label : row->fieldLabels()) {
                    if (label->field == QLatin1String("num_bedrooms")) {
                        EXPECT_TRUE(label->text().startsWith(QStringLiteral("2 BD"))) << label->text().toStdString();
                    }
                }
            }
            // The floating sort button stands centred in the list's width, above the first row.
            const QRectF bounds = list->view()->bounds();
            const QRectF button = list->sortButton->frame();
            EXPECT_NEAR(button.center().x(), bounds.center().x(), 0.5);
            EXPECT_NEAR(button.width(), 0.85 * bounds.width(), 0.5);
            // The row's corner is mapped into the list's view, since button and row lie in
            // different parents and their frames cannot be compared directly.
            EXPECT_LE(button.bottom(), row->mapTo(list->view(), QPoint(0, 0)).y());
            // The label's frame is in the button's coordinates, so its centre is held against half
            // the button's width.
            EXPECT_NEAR(list->sortButtonLabel->frame().center().x(), button.width() / 2, 0.5);
            shoot(QLatin1String(c.gallery));
            if (tablet)
                EXPECT_EQ(shell->frames.last(), UIConstants::iPad::Modal::ReportDetail::Frame.value());
        }
    }
}

TEST_F(DetailListScreen, AHousesPieceOfListedHousesCountsListedHousesAndManagementHasNoSortItems)
{
    token = signInDemo(agentEmail, demoPassword);
    useDevice(false);
    // The chart says houses, but the piece asks for listings. The heading follows the piece's own
    // index and reads LISTED HOUSES, not TOTAL HOUSES.
    open(pieceOf({ { "index", "listings" }, { "category", "houses" }, { "additional_filters", townhouses } }),
        chartOf("houses", "houses"));
    EXPECT_TRUE(sortText().endsWith(QStringLiteral(" LISTED HOUSES BY ADDRESS"))) << sortText().toStdString();

    useDevice(false);
    open(pieceOf({ { "index", "listings" }, { "category", "management" } }), chartOf("listings", "management"));
    // With no items the panel is left with its fixed 52 points: 52 + 38 * 0.
    EXPECT_TRUE(list->sortPanelItems.isEmpty());
    EXPECT_EQ(list->sortPanelHeightConstraint, 52);
    EXPECT_EQ(list->heightForRow(list->tableView, platform::IndexPath(0, 0)), 75);
    EXPECT_TRUE(sortText().endsWith(QStringLiteral(" LISTINGS BY ADDRESS")));

    // The catalogue's own name of the current listings' category.
    useDevice(false);
    // The category "listings" is treated like "properties" and gets the same three sort items.
    open(pieceOf({ { "index", "listings" } }), chartOf("listings", "listings"));
    EXPECT_TRUE(sortText().endsWith(QStringLiteral(" LISTINGS BY ADDRESS"))) << sortText().toStdString();
    EXPECT_EQ(list->sortPanelItems.size(), 3);

    // A chart without a catalogue element: the default layout at 54 points, no kind word.
    useDevice(false);
    open(pieceOf({ { "index", "listings" } }), std::make_shared<ChartBaseModel>(ChartKind::breakdown));
    // Without an element there is no index and category to look up, so the height falls back to 54
    // and the panel stays empty.
    EXPECT_EQ(list->heightForRow(list->tableView, platform::IndexPath(0, 0)), 54);
    EXPECT_TRUE(list->sortPanelItems.isEmpty());
}

TEST_F(DetailListScreen, PagesOnScrollAndResortsFromThePanelThroughTheWindow)
{
    token = signInDemo(agentEmail, demoPassword);
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        useDevice(tablet);
        const QJsonObject query { { "index", "listings" } };
        open(pieceOf(query), chartOf("listings", "properties"));
        const QList<QJsonObject> everything = allHits(query);
        // More than two full pages are needed: the second must be full and the third short for the
        // checks on paging below to mean anything.
        ASSERT_GT(everything.size(), 2000);
        EXPECT_EQ(list->numberOfRows(list->tableView, 0), 1000);
        // Reaching the end asks for the next page, and the wait is for its rows to be added to the
        // first thousand.
        scrollToEnd();
        ASSERT_TRUE(testsupport::waitUntil([&] { return list->numberOfRows(list->tableView, 0) == 2000 && !list->isLoading; }, 20000));
        scrollToEnd();
        ASSERT_TRUE(testsupport::waitUntil([&] { return list->numberOfRows(list->tableView, 0) == everything.size() && !list->isLoading; }, 20000));
        // Pages never repeat or skip a hit.
        QSet<qint64> ids;
        for (const ChartDetailListItem& hit : list->tableViewDataSource()->hits)
            ids.insert(hit.value(ChartDetailListItemKey::kIdKey).toInteger());
        // A repeated hit would make the set smaller than the whole, and a skipped one would be
        // replaced by another in the count, so equal sizes rule out both.
        EXPECT_EQ(ids.size(), everything.size());
        scrollToEnd();
        // Once the last record is in, scrolling must not ask for another page.
        EXPECT_FALSE(list->shouldTryToLoadNewPage);

        // The floating button opens the panel; "Lowest Price" re-sorts from the first page.
        testsupport::settle();
        uitest::click(list->sortButton);
        testsupport::settle();
        EXPECT_EQ(list->sortableHeader->buttonState, ButtonState::down);
        EXPECT_FALSE(list->transparentView->isHidden());
        // The third item is LOWEST PRICE for this data set; the order is fixed by the data set
        // test above.
        SortPanelItem* lowest = list->sortPanelItems.at(2);
        uitest::click(lowest->textButton);
        // Right after the click the old rows are gone or a request is running. Which of the two is
        // seen depends on timing, so either is accepted.
        EXPECT_TRUE(list->numberOfRows(list->tableView, 0) == 0 || list->isLoading);
        EXPECT_TRUE(sortText().endsWith(QStringLiteral(" LISTINGS BY LOWEST PRICE"))) << sortText().toStdString();
        ASSERT_TRUE(testsupport::waitUntil([&] { return list->tableViewDataSource() && !list->isLoading; }, 20000));
        testsupport::settle();
        // The end of the old order had switched paging off, and a new order has to switch it on
        // again.
        EXPECT_TRUE(list->shouldTryToLoadNewPage);
        EXPECT_EQ(list->numberOfRows(list->tableView, 0), 1000);
        EXPECT_TRUE(lowest->selected());
        EXPECT_FALSE(list->sortPanelItems.first()->selected());
        EXPECT_EQ(list->sortableHeader->buttonState, ButtonState::up);
        // Walks the hits in order. A missing price counts as 1e12 and so belongs at the end: a
        // priced record behind it would fail the comparison.
        double previous = -1;
        for (const ChartDetailListItem& hit : list->tableViewDataSource()->hits) {
            const double price = hit.value(ChartDetailListItemKey::kListingPriceKey).toDouble(1e12);
            EXPECT_GE(price, previous);
            previous = price;
        }
        // Sorted again, the list pages again.
        scrollToEnd();
        ASSERT_TRUE(testsupport::waitUntil([&] { return list->numberOfRows(list->tableView, 0) == 2000 && !list->isLoading; }, 20000));

        // The panel open with its choice checked, the button reading the order.
        uitest::click(list->sortButton);
        testsupport::settle();
        shoot(QStringLiteral("detail-list-sort-panel"));
        // A point near the lower left corner, clear of the panel, so the click falls on the dimmed
        // background and closes it.
        uitest::click(list->transparentView, QPointF(20, list->transparentView->frame().height() - 20));
        testsupport::settle();
        EXPECT_EQ(list->sortableHeader->buttonState, ButtonState::up);
        EXPECT_TRUE(list->transparentView->isHidden());

        // A choice naming no field changes nothing.
        list->selectedSort(QStringLiteral("colour"), QStringLiteral("asc"));
        // The unknown name leaves the order chosen before, lowest price first, together with its
        // two loaded pages.
        EXPECT_EQ(list->sortOption(), DetailQueryField(DetailQueryField::askingPrice, QStringLiteral("asc")));
        EXPECT_EQ(list->numberOfRows(list->tableView, 0), 2000);

        // A choice made while the panel still comes in (its header takes no toggle then) is made, and the
        // panel closes once it has come: it stayed open over the re-sorted list.
        testsupport::settle();
        // Time now moves only when the test advances it, which lets the click land in the middle
        // of the reveal. The mode is shared by the process and is set back to instant below.
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
        uitest::click(list->sortButton);
        // Near the spring's end, where the panel looks still.
        platform::AnimationClock::advance(2 * UIConstants::panelRevealAnimationSpeed * 1000 - 60);
        // These two checks make sure the panel really is on its way in. Otherwise the click below
        // would test the ordinary case.
        ASSERT_TRUE(list->sortPanelIsAnimating);
        ASSERT_EQ(list->sortableHeader->buttonState, ButtonState::down);
        SortPanelItem* first = list->sortPanelItems.first();
        uitest::click(first->textButton);
        EXPECT_TRUE(first->selected());
        // The choice is taken at once, but the header still reads as open: the close waits until
        // the reveal has ended.
        EXPECT_EQ(list->sortableHeader->buttonState, ButtonState::down);
        // The reveal's end, then the close's.
        testsupport::settle({ .advanceMs = 4000, .frameMs = 2000 });
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
        EXPECT_EQ(list->sortableHeader->buttonState, ButtonState::up);
        ASSERT_TRUE(testsupport::waitUntil([&] { return list->tableViewDataSource() && !list->isLoading; }, 20000));
        testsupport::settle();
        EXPECT_FALSE(list->sortPanelIsAnimating);
        EXPECT_TRUE(list->transparentView->isHidden());
        EXPECT_FALSE(lowest->selected());
    }
}

// The sort panel is a menu to the keys: Return on the floating button opens it with the focus on the sort in
// force, Escape closes it with the focus back on the button, and a sort reached by Tab and chosen by Return
// re-sorts the list, the focus back on the button. Before, the panel took no Escape and left the focus on
// nothing as it came and went.
TEST_F(DetailListScreen, TheSortPanelIsAMenuThatTakesTheKeys)
{
    token = signInDemo(agentEmail, demoPassword);
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        useDevice(tablet);
        // Over a screen of the window on both devices: the keys go to the window.
        NavigationManager::sharedInstance().setContainer(nullptr);
        // Goes after the manager has let go of it. With no shell, open() presents over the host on
        // the tablet too, and its window gets the keys.
        shell.reset();
        open(pieceOf(QJsonObject { { "index", "listings" } }), chartOf("listings", "properties"));
        ASSERT_TRUE(list);
        // Sends the key to the window and not to a widget, so that it takes the usual way through
        // the focus.
        const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(uitest::windowHandleOf(list->sortButton), key, modifiers);
            testsupport::settle();
        };
        // From here on this name hides the fixture's open(), which has already been called. Open
        // means fully in: the header reads down and the reveal has ended.
        const auto open = [&] { return list->sortableHeader->buttonState == ButtonState::down && !list->sortPanelIsAnimating; };
        const auto closed = [&] { return list->sortableHeader->buttonState == ButtonState::up && list->transparentView->isHidden(); };
        const auto onButton = [&] { return QApplication::focusWidget() == list->sortButton; };
        // The button of the selected item, or null when none is selected. Called afresh each time,
        // since the selection changes during the test.
        const auto chosen = [&]() -> QWidget* {
            for (SortPanelItem* item : list->sortPanelItems)
                if (item && item->selected())
                    return item->textButton;
            return nullptr;
        };
        QStringList passed;
        // Tabs until the floating button has the focus, at most 60 times. The places passed are
        // collected, so a failure shows where the focus went instead.
        ASSERT_TRUE(uitest::tabUntil(press, onButton, passed, 60)) << passed.join(" | ").toStdString();
        press(Qt::Key_Return);
        // The focus moves once the panel has come in, so both are waited for together, settling on
        // each turn.
        ASSERT_TRUE(testsupport::waitUntil([&] { testsupport::settle(); return open() && QApplication::focusWidget() == chosen(); }, 5000))
            << "opened with the focus on " << uitest::describeView(QApplication::focusWidget()).toStdString();
        press(Qt::Key_Escape);
        ASSERT_TRUE(testsupport::waitUntil([&] { testsupport::settle(); return closed() && onButton(); }, 5000))
            << "closed with the focus on " << uitest::describeView(QApplication::focusWidget()).toStdString();

        press(Qt::Key_Return);
        ASSERT_TRUE(testsupport::waitUntil([&] { testsupport::settle(); return open() && QApplication::focusWidget() == chosen(); }, 5000));
        SortPanelItem* lowest = list->sortPanelItems.at(2);
        // From the item in force, LOWEST PRICE should be a few steps away. The limit of 10 fails
        // the test if Tab cannot reach it inside the panel.
        ASSERT_TRUE(uitest::tabUntil(press, [&] { return QApplication::focusWidget() == lowest->textButton; }, passed, 10))
            << passed.join(" | ").toStdString();
        press(Qt::Key_Return);
        // The new rows, the closed panel and the returned focus come about in no fixed order, so
        // all of them are waited for at once.
        EXPECT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return list->tableViewDataSource() && !list->isLoading && closed() && onButton();
        }, 20000)) << "chosen with the focus on " << uitest::describeView(QApplication::focusWidget()).toStdString();
        EXPECT_TRUE(lowest->selected());
        EXPECT_TRUE(sortText().endsWith(QStringLiteral(" LISTINGS BY LOWEST PRICE"))) << sortText().toStdString();
    }
}

TEST_F(DetailListScreen, ALatePageOfTheOldOrderNeverReachesTheNewList)
{
    token = signInDemo(agentEmail, demoPassword);
    useDevice(false);
    server->setFault("/report/details", QJsonObject { { "delay_ms", 600000 } }); // held until lifted
    // Does not wait for rows, since the answer is being held and none would come.
    open(pieceOf({ { "index", "listings" } }), chartOf("listings", "properties"), false);
    ASSERT_TRUE(list && list->isLoading);
    // The first page of the address order is still on its way.
    list->selectedSort(QStringLiteral("listing_price"), QStringLiteral("desc"));
    // An empty fault lifts the delay for both requests.
    server->setFault("/report/details", QJsonObject {});
    ASSERT_TRUE(testsupport::waitUntil([&] { return list->tableViewDataSource() && !list->isLoading; }, 20000));
    // Whatever the old answer did, once it is in the list is the new order's.
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_EQ(list->numberOfRows(list->tableView, 0), 1000);
    // Falling prices: a missing one counts as -1 and belongs at the end. A page of the address
    // order mixed in would break the run.
    double previous = 1e15;
    for (const ChartDetailListItem& hit : list->tableViewDataSource()->hits) {
        const double price = hit.value(ChartDetailListItemKey::kListingPriceKey).toDouble(-1);
        EXPECT_LE(price, previous);
        previous = price;
    }
    // The request that was overtaken ends quietly and must not show a failure.
    EXPECT_EQ(alert(), nullptr);
}

TEST_F(DetailListScreen, AFailedPageShowsTheAlertKeepsTheRowsAndIsAskedForAgain)
{
    token = signInDemo(agentEmail, demoPassword);
    useDevice(false);
    open(pieceOf({ { "index", "listings" } }), chartOf("listings", "properties"));
    EXPECT_EQ(list->page, 1);
    // The first page is loaded, so this error strikes the second, which the scroll asks for.
    server->setFault("/report/details", QJsonObject { { "status", 500 } });
    scrollToEnd();
    ASSERT_TRUE(testsupport::waitUntil([&] { return alert() != nullptr; }, 20000));
    EXPECT_EQ(screentest::upperTitle(alert()), QStringLiteral("SOMETHING WENT WRONG!"));
    EXPECT_EQ(list->numberOfRows(list->tableView, 0), 1000);
    // The page number moves on only when a page succeeds. Were it raised here, the next try would
    // skip the second thousand.
    EXPECT_EQ(list->page, 1);
    EXPECT_FALSE(list->isLoading);
    dismissAlert();
    // An answer without a "hits" object is a failed page too.
    server->setFault("/report/details", QJsonObject { { "garble", true } });
    // Asked for directly, without a scroll. The rows must survive this failure as well.
    list->loadPage(list->page);
    ASSERT_TRUE(testsupport::waitUntil([&] { return alert() != nullptr; }, 20000));
    EXPECT_EQ(list->numberOfRows(list->tableView, 0), 1000);
    dismissAlert();
    server->clearFaults();
    // With the faults gone the same gesture fetches the page that failed, and only then does the
    // number become 2.
    scrollToEnd();
    ASSERT_TRUE(testsupport::waitUntil([&] { return list->numberOfRows(list->tableView, 0) == 2000 && !list->isLoading; }, 20000));
    EXPECT_EQ(list->page, 2);
    // Closing cancels the running requests, silently.
    server->holdAnswers("/report/details");
    // The third page is requested and held, so a request is certain to be running when the list is
    // closed.
    scrollToEnd();
    ASSERT_TRUE(list->isLoading);
    list->backButtonTapped();
    testsupport::settle();
    server->liftFault("/report/details");
    // Lets the held answer arrive after the close, when an alert or a touch of the destroyed
    // screen would show.
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(host->presentedViewController(), nullptr);
}

TEST_F(DetailListScreen, APercentilePieceGathersEveryPageBeforeItKeepsItsTopShare)
{
    token = signInDemo(agentEmail, demoPassword);
    useDevice(false);
    const QJsonObject query { { "index", "listings" }, { "percentile", 90 } };
    // The whole set without the percentile, from which the expected share is worked out here
    // independently of the screen.
    const QList<QJsonObject> everything = allHits(QJsonObject { { "index", "listings" } });
    ASSERT_GT(everything.size(), 2000);
    QList<double> prices;
    // A record without a price counts as 0, so it lowers the threshold but does not drop out of
    // the count.
    for (const QJsonObject& hit : everything)
        prices.append(hit.value("listing_price").toArray().first().toDouble(0));
    // The same function as the screen uses, with 90 turned into the share 0.9. Its arithmetic is
    // checked on its own in the percentile test.
    const double threshold = *MarketReportResultDetailListViewController::getPercentile(prices, 0.9);
    // Records exactly at the threshold are kept, so equal prices can make the share a little
    // larger than a tenth.
    const auto kept = std::count_if(prices.begin(), prices.end(), [&](double price) { return price >= threshold; });

    open(pieceOf(query), chartOf("listings", "properties", "listing_price"));
    EXPECT_EQ(list->numberOfRows(list->tableView, 0), kept);
    // The total is replaced by the number kept, so the heading and the paging go by the share and
    // not by the server's count.
    EXPECT_EQ(list->tableViewDataSource()->total, kept);
    // The number is written here without a thousands comma, so the comparison holds as long as
    // fewer than 1000 records are kept.
    EXPECT_TRUE(sortText().startsWith(QString::number(kept) + QStringLiteral(" LISTINGS"))) << sortText().toStdString();
    EXPECT_FALSE(list->shouldTryToLoadNewPage);
    scrollToEnd();
    EXPECT_FALSE(list->isLoading);

    // The property types of the piece's own post filter follow the share.
    QJsonObject typed = query;
    typed.insert("post_filter", QJsonObject { { "terms", QJsonObject { { "property_type_code", QJsonArray { 540 } } } } });
    useDevice(false);
    open(pieceOf(typed), chartOf("listings", "properties", "listing_price"));
    // The type filter is applied after the cut, and a kept record of another type fails here.
    for (const ChartDetailListItem& hit : list->tableViewDataSource()->hits)
        EXPECT_EQ(hit.value(ChartDetailListItemKey::kPropertyTypeCodeKey).toInt(), 540);

    // A measured field that is no hit field: nothing is filtered.
    useDevice(false);
    open(pieceOf(query), chartOf("listings", "properties", "days_on_market"));
    // There is nothing to measure by, so all pages are gathered and all records kept.
    EXPECT_EQ(list->tableViewDataSource()->total, everything.size());
}

TEST_F(DetailListScreen, ARowOpensItsListingOrBuildingAboveTheList)
{
    token = signInDemo(agentEmail, demoPassword);
    useDevice(false);
    open(pieceOf({ { "index", "listings" } }), chartOf("listings", "properties"));
    platform::NavigationController* stack = list->navigationController();
    ASSERT_TRUE(stack);
    // The third row: the floating sort button stands over the first.
    uitest::click(list->tableView->cellForRow(platform::IndexPath(0, 2)));
    // Opening a record first fetches it, so the push onto the stack has to be waited for.
    ASSERT_TRUE(testsupport::waitUntil([&] { return stack->viewControllers().size() == 2; }, 20000));
    auto* listing = dynamic_cast<ListingTableViewController*>(stack->topViewController());
    ASSERT_TRUE(listing);
    // The row and the hit share the index 2. Comparing the ids shows that the opened record is the
    // one clicked.
    EXPECT_EQ(listing->property->objectId(),
        QString::number(list->tableViewDataSource()->hits.at(2).value(ChartDetailListItemKey::kIdKey).toInteger()));
    stack->popViewController(false);
    testsupport::settle();
    // The list is the same object as before: going back does not build or load it again.
    EXPECT_EQ(stack->topViewController(), list.data());

    // A sale opens its building.
    useDevice(false);
    open(pieceOf({ { "index", "historicals" } }), chartOf("historicals", "historicals"));
    stack = list->navigationController();
    // Calls the selection directly, since the way of a click is covered above and the first row
    // lies near the sort button.
    list->didSelectRow(list->tableView, platform::IndexPath(0, 0));
    ASSERT_TRUE(testsupport::waitUntil([&] { return stack->viewControllers().size() == 2; }, 20000));
    EXPECT_TRUE(dynamic_cast<BuildingTableViewController*>(stack->topViewController()));

    // On the tablet the shell opens the record and the list closes.
    useDevice(true);
    open(pieceOf({ { "index", "listings" } }), chartOf("listings", "properties"));
    // Nothing is pushed on the tablet. The record goes to the shell, which is also told to close
    // the modal.
    list->didSelectRow(list->tableView, platform::IndexPath(0, 0));
    ASSERT_TRUE(testsupport::waitUntil([&] { return shell->listings.size() == 1; }, 20000));
    EXPECT_EQ(shell->closes, 1);
    // Opened without a new useDevice(), so the same shell goes on counting and the second close
    // makes two.
    open(pieceOf({ { "index", "historicals" } }), chartOf("historicals", "historicals"));
    list->didSelectRow(list->tableView, platform::IndexPath(0, 0));
    ASSERT_TRUE(testsupport::waitUntil([&] { return shell->buildings.size() == 1; }, 20000));
    EXPECT_EQ(shell->closes, 2);
    // The HUD is shared by the process, so it is hidden here and not left showing for the next
    // test.
    ZarHUD::sharedHUD().hide(false);
}

TEST_F(DetailListScreen, TheAgentMailsThePdfOnceAndTheClientSeesNoShareButton)
{
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        // Signs in inside the loop because each round ends as the client. The second round would
        // otherwise start without the agent's rights.
        token = signInDemo(agentEmail, demoPassword);
        useDevice(tablet);
        open(pieceOf({ { "index", "listings" } }), chartOf("listings", "properties"));
        ASSERT_FALSE(list->shareButton->isHidden());
        // Chooses an order other than the default first, so that the PDF is asked for from a
        // re-sorted list.
        list->selectedSort(QStringLiteral("listing_price"), QStringLiteral("asc"));
        ASSERT_TRUE(testsupport::waitUntil([&] { return list->tableViewDataSource() && !list->isLoading; }, 20000));
        testsupport::settle();
        {
            // Scrolled to its end, the last row stands clear of the floating share button.
            platform::TableView* table = list->tableView;
            table->setContentOffset(QPointF(0, table->maximumContentOffset().y()), false);
            table->layoutIfNeeded();
            platform::TableViewCell* last = table->cellForRow(platform::IndexPath(0, table->numberOfRows(0) - 1));
            ASSERT_TRUE(last);
            // Row and button are compared in the list view's coordinates, so the row's corner is
            // mapped there first.
            const QRectF lastRow(last->mapTo(list->view(), QPoint(0, 0)), last->size());
            EXPECT_FALSE(lastRow.intersects(list->shareButton->frame()))
                << "row " << lastRow.top() << "-" << lastRow.bottom() << ", button from " << list->shareButton->frame().top();
            // Back to the top, so that the picture of the alert shows the list from its start.
            table->setContentOffset(table->minimumContentOffset(), false);
            table->layoutIfNeeded();
        }
        uitest::click(list->shareButton);
        testsupport::settle();
        ASSERT_TRUE(alert());
        EXPECT_EQ(screentest::upperTitle(alert()), QStringLiteral("EMAIL PDF SUMMARY"));
        EXPECT_EQ(screentest::actionTitles(alert()), (QStringList { "CANCEL", "SEND" }));
        shoot(QStringLiteral("detail-list-pdf-confirm"));
        screentest::runAction(alert(), QStringLiteral("CANCEL"));
        // Cancelling must leave no request behind, as the button is locked while there is one.
        EXPECT_FALSE(list->pdfSendRequest);

        // Holds the answer so that the running state can be looked at; it would otherwise be over
        // before the checks.
        server->holdAnswers("/report/details.pdf");
        uitest::click(list->shareButton);
        testsupport::settle();
        screentest::runAction(alert(), QStringLiteral("SEND"));
        ASSERT_TRUE(list->pdfSendRequest);
        // While it runs the button takes no second request.
        EXPECT_FALSE(list->shareButton->isEnabled());
        ASSERT_TRUE(server->waitUntilHeld("/report/details.pdf"));
        EXPECT_FALSE(list->shareButton->isEnabled());
        server->liftFault("/report/details.pdf");
        // The request is cleared when its answer is in, and the button becomes usable again with
        // it.
        ASSERT_TRUE(testsupport::waitUntil([&] { return !list->pdfSendRequest; }, 20000));
        testsupport::settle();
        EXPECT_TRUE(list->shareButton->isEnabled());
        // The success alert belongs to the phone; on the tablet none is shown.
        if (tablet)
            EXPECT_EQ(alert(), nullptr);
        else
            EXPECT_EQ(screentest::upperTitle(alert()), QStringLiteral("PDF SUCCESSFULLY SENT"));
        dismissAlert();

        // A refusal of the service ends in the failure alert.
        server->setFault("/report/details.pdf", QJsonObject { { "status", 403 } });
        uitest::click(list->shareButton);
        testsupport::settle();
        screentest::runAction(alert(), QStringLiteral("SEND"));
        EXPECT_TRUE(testsupport::waitUntil(
            [&] { return screentest::upperTitle(alert()) == QStringLiteral("SOMETHING WENT WRONG!"); }, 20000))
            << screentest::upperTitle(alert()).toStdString();
        dismissAlert();
        server->clearFaults();

        // The client's sign-in replaces the token, and a new list is opened so that the button is
        // decided for the new user.
        token = signInDemo(clientEmail, demoPassword);
        useDevice(tablet);
        open(pieceOf({ { "index", "listings" } }), chartOf("listings", "properties"));
        EXPECT_TRUE(list->shareButton->isHidden());
        // Should the action still run, it asks for a sign-in and sends nothing.
        list->sendPdfButtonTapped();
        testsupport::settle();
        // Hiding the button is not the only guard: the action itself starts no request for a
        // client.
        EXPECT_FALSE(list->pdfSendRequest);
    }
    // The stand-in mailed the agent twice: the list in its chosen order, one mail per SEND.
    const auto reply = server->request("POST", "/report/details.pdf",
        QJsonDocument(QJsonObject { { "index", "listings" } }).toJson(), { { "authorization", token.toUtf8() } });
    // The token is still that of the client signed in last, so the server refuses the PDF on its
    // own, whatever the screen allows.
    EXPECT_EQ(reply.status, 403);
}

// The share button floats at the list's foot: on both devices the list ends above its row, so no row lies
// under it at rest, passing by mid-scroll or at the end (the last row's type stood under it), and the band
// beside the button draws no row; a client, who has no share button, has the list down to the foot.
TEST_F(DetailListScreen, NoRowLiesUnderTheShareButtonAtRestPassingByOrAtTheEnd)
{
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        token = signInDemo(agentEmail, demoPassword);
        useDevice(tablet);
        open(pieceOf({ { "index", "listings" } }), chartOf("listings", "properties"));
        ASSERT_TRUE(list && !list->shareButton->isHidden());
        platform::TableView* table = list->tableView;
        platform::View* root = list->view();
        const QRectF button = list->shareButton->frame();
        // A button outside the screen would overlap no row, and the checks below would pass
        // without showing anything.
        ASSERT_TRUE(root->rect().contains(button.toRect())) << "the button stands outside its screen";
        EXPECT_LE(table->frame().bottom(), button.top());
        const double end = table->maximumContentOffset().y();
        // Without room to scroll, the four positions below would all be the top.
        ASSERT_GT(end, 0) << "the list should be longer than its screen";
        // Top, two places in mid-scroll and the end: an end of 900 gives 0, 300, 600 and 900.
        for (const double at : { 0.0, end / 3, 2 * end / 3, end }) {
            SCOPED_TRACE(at);
            table->setContentOffset(QPointF(0, at), false);
            table->layoutIfNeeded();
            testsupport::settle();
            const QRectF shownTable(table->mapTo(root, QPoint(0, 0)), table->size());
            int rows = 0;
            for (int row = 0; row < table->numberOfRows(0); ++row) {
                platform::TableViewCell* cell = table->cellForRow(platform::IndexPath(0, row));
                // Rows far from the visible part have no cell, and a hidden cell draws nothing, so
                // neither can lie under the button.
                if (!cell || cell->isHidden())
                    continue;
                // A cell at the edge can reach beyond the table, which clips it. Just the part
                // inside the table is really seen and compared.
                const QRectF shown = QRectF(cell->mapTo(root, QPoint(0, 0)), cell->size()).intersected(shownTable);
                if (shown.isEmpty())
                    continue;
                ++rows;
                EXPECT_FALSE(shown.intersects(button)) << "row " << row << " from " << shown.top() << " to "
                                                       << shown.bottom() << ", the button from " << button.top();
            }
            // At least one row must have been looked at, or the loop would have proved nothing.
            EXPECT_GT(rows, 0);
            // As drawn: the band of the button's height left of it is the screen's white, no row's type in it.
            const QImage drawn = root->grab().toImage();
            int inked = 0;
            // Counts the pixels darker than a grey of 200. The scan stops 8 points before the
            // button, which keeps its edge out of the count.
            for (int y = qRound(button.top()); y < qRound(button.bottom()); ++y)
                for (int x = 0; x < qRound(button.left()) - 8; ++x)
                    inked += qGray(drawn.pixel(x * drawn.width() / root->width(), y * drawn.height() / root->height())) < 200;
            EXPECT_EQ(inked, 0) << "a row is drawn beside the share button";
        }

        token = signInDemo(clientEmail, demoPassword);
        useDevice(tablet);
        open(pieceOf({ { "index", "listings" } }), chartOf("listings", "properties"));
        ASSERT_TRUE(list && list->shareButton->isHidden());
        list->view()->layoutIfNeeded();
        // With no button there is no row to keep free, so the table must reach the lower edge
        // exactly.
        EXPECT_EQ(list->tableView->frame().bottom(), list->view()->bounds().bottom());
    }
}

TEST_F(DetailListScreen, ThePieceSelectorPushesTheChosenPiecesListAndClosesItsStack)
{
    token = signInDemo(agentEmail, demoPassword);
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        useDevice(tablet);
        auto* selector = Storyboard::Instantiate::Analytics::DetailItemSelectorVC();
        ASSERT_TRUE(selector);
        const auto chart = chartOf("listings", "properties");
        // Three pieces in different colours, so that the title and colour of a row show which
        // piece it stands for.
        selector->tableViewDataSourceArray = { pieceOf(bedroomsPiece("listings", 0), "STUDIO"),
            DetailQuery { QColor(0xF5, 0xA6, 0x23), "1 BED", bedroomsPiece("listings", 1), true },
            DetailQuery { QColor(0x4A, 0x90, 0xE2), "2 BEDS", bedroomsPiece("listings", 2), true } };
        selector->selectedChartModel = chart;
        showInStack(selector);
        EXPECT_EQ(selector->numberOfRows(selector->tableView, 0), 3);
        auto* row = dynamic_cast<MarketReportResultDetailItemSelectorTableViewCell*>(
            selector->tableView->cellForRow(platform::IndexPath(0, 1)));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->cellTitleLabel->text(), QStringLiteral("1 BED"));
        EXPECT_EQ(row->coloredView->backgroundColor(), QColor(0xF5, 0xA6, 0x23));
        shoot(QStringLiteral("detail-list-selector"));
        // The click on the second row should push the list of "1 BED", the piece at index 1.
        uitest::click(row);
        testsupport::settle();
        platform::NavigationController* stack = selector->navigationController();
        // The selector pushes this list itself, so the fixture's pointer is set by hand; the waits
        // and checks then work as after open().
        list = dynamic_cast<MarketReportResultDetailListViewController*>(stack->topViewController());
        ASSERT_TRUE(list);
        // The list is told where it came from, so that its back button returns to the selector and
        // does not close the stack.
        EXPECT_TRUE(list->presentedFromDetailSelector);
        EXPECT_EQ(list->detailTitle, QStringLiteral("1 BED"));
        // The list gets the selector's chart itself, not a copy, and with it the layout and sort
        // items.
        EXPECT_EQ(list->selectedChartModel, chart);
        ASSERT_TRUE(testsupport::waitUntil([&] { return list->tableViewDataSource() && !list->isLoading; }, 20000));
        EXPECT_GT(list->numberOfRows(list->tableView, 0), 0);
        for (const ChartDetailListItem& hit : list->tableViewDataSource()->hits) {
            // The hits are those of the chosen piece. A list opened with a neighbour's query would
            // fail on the first record.
            ASSERT_TRUE(hasBedrooms(hit, 1));
        }
        // Back returns to the selector with its pieces.
        list->backButtonTapped(stack);
        testsupport::settle();
        EXPECT_EQ(stack->topViewController(), selector);
        // Only now is the whole stack closed. Going back one step must not have done it.
        selector->cancel();
        testsupport::settle();
        // A single close on the tablet shows that going back from the list did not count as one.
        if (tablet)
            EXPECT_EQ(shell->closes, 1);
        else
            EXPECT_EQ(host->presentedViewController(), nullptr);
    }
}

} // namespace
