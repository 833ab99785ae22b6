// The drawn boundary ends in a real search on the seeded stand-in: the phone shell's search form opens
// the drawing screen from its location row, a boundary is tapped in on the map through the window,
// closed, saved and brought back; the applied search lists what the market holds inside it, and the
// results map shows it. The same road on the tablet's search modal.
#include "Veltmoor/Boundary/CustomBoundaryViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Results/ListingTopView.h"
#include "Veltmoor/Results/MapViewHelpers.h"
#include "Veltmoor/Results/PropertiesMapViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/LocationSearchTableViewCell.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/SearchTableHeaderView.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "VeltmoorUI/TagListView/TagListView.h"
#include "platform/map/MapView.h"
#include "platform/map/PolygonOverlay.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NavigationController.h"

#include "support/Gallery.h"
#include "support/ScreenFixture.h"
#include "support/ScreenStands.h"
#include "support/Settle.h"
#include "support/StandInScreenTest.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

using platform::map::Coordinate;
using K = SearchFormTableViewRowKeys;

namespace {

// Even-odd, as the stand-in decides what lies inside.
bool inside(const Coordinate& point, const QList<Coordinate>& ring)
{
    // With a square ring (0,0), (0,10), (10,10), (10,0) in latitude, longitude and the point
    // (5,5), the edge at longitude 10 flips the answer once and the edge at longitude 0 doesn't,
    // so the point is inside. An empty ring leaves it false.
    bool in = false;
    // j trails i by one and starts at the last vertex, so the closing edge is tested too and the
    // ring need not repeat its first point.
    for (int i = 0, j = int(ring.size()) - 1; i < ring.size(); j = i++) {
        const Coordinate& a = ring[i];
        const Coordinate& b = ring[j];
        // The latitude test comes first for a reason: an edge whose ends share a latitude fails
        // it, so the division after it never sees a zero difference.
        if ((a.latitude > point.latitude) != (b.latitude > point.latitude)
            && point.longitude < (b.longitude - a.longitude) * (point.latitude - a.latitude) / (b.latitude - a.latitude)
                    + a.longitude)
            in = !in;
    }
    return in;
}

// Drives the screens with mouse events sent to the real window, while marketCount() asks the
// server directly, which gives the tests a figure to hold the shown list against. The server is
// started once for the suite; the account and the window belong to one test.
class BoundarySearch : public screentest::StandInScreenTest
{
protected:
    static void SetUpTestSuite() { startServer({ "--seed", "--seed-size", "400" }); }

    void SetUp() override
    {
        StandInScreenTest::SetUp();
        // The server outlives each test of the suite, so the counter gives every test its own
        // address: drawer1, then drawer2.
        const auto account = server->createUser(
            { { "email", QStringLiteral("drawer%1@example.com").arg(++accounts) }, { "first_name", "Avery" }, { "role", "user" } });
        auto user = std::make_shared<User>(account.user);
        user->setAuthToken(account.token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
        // The optional keeps "no answer yet" apart from an answer of false, so the wait below ends
        // on either answer and fails only when none comes within ten seconds.
        std::optional<bool> loaded;
        Region::initializeRegion([&](bool ok) { loaded = ok; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return loaded.has_value(); }, 10000));
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
    }
    void TearDown() override
    {
        // The window goes before the shared managers and the base fixture are put back, so no
        // screen is still standing while they change under it.
        ui.reset();
        NavigationManager::sharedInstance().setContainer(nullptr);
        // The forced Wifi status sits in a shared object that outlasts this test, so it is
        // withdrawn here.
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        StandInScreenTest::TearDown();
    }

    std::shared_ptr<SearchModel> defaultSearch()
    {
        // Three states: empty while the request runs, holding null when it failed, holding the
        // search when it succeeded. Failure and timeout both reach the caller as null, so the
        // result has to be checked before use.
        std::optional<std::shared_ptr<SearchModel>> result;
        APIClient::sharedClient().createNewDefaultSearch([&](APIResponse<std::shared_ptr<SearchModel>> response) {
            const auto* value = response.valueIfSuccess();
            result = value ? *value : nullptr;
        });
        EXPECT_TRUE(testsupport::waitUntil([&] { return result.has_value(); }, 10000));
        return result ? *result : nullptr;
    }

    // Posts the search's own parameters for page 1 straight to the server and reads the total from
    // the first element of the reply. The total covers the whole match, not only the page. A reply
    // that isn't such JSON reads as 0, which the tests' greater-than-zero checks then catch.
    int marketCount(const SearchModel& search)
    {
        const auto reply = server->request("POST", QStringLiteral("/search/fetch"),
            QJsonDocument(SearchModel(search).searchJsonParams(1, PropertySortingKey::dateAdded)).toJson());
        return int(QJsonDocument::fromJson(reply.body).array().at(0).toObject().value("total_entries").toInteger());
    }

    // The widget must sit somewhere below the fixture's screen for the mapping to hold. Fractions
    // are rounded to whole pixels.
    QPoint onScreen(QWidget* widget, const QPointF& point) const { return widget->mapTo(ui->screen.get(), point.toPoint()); }
    void click(QWidget* widget, const QPointF& point)
    {
        // The event goes to the window, not to the widget, so whatever lies on top at that point
        // receives it. A covered or scrolled-away target is therefore missed, as it would be for a
        // user.
        QTest::mouseClick(ui->screen->windowHandle(), Qt::LeftButton, {}, onScreen(widget, point));
        testsupport::settle();
    }
    void tap(QWidget* widget) { click(widget, QRectF(widget->rect()).center()); }

    LocationSearchTableViewCell* locationCell(SearchTableViewController* form)
    {
        // The row is brought on screen and laid out before its cell is fetched, because callers
        // click inside the cell through the window. The cast gives null for a missing cell or one
        // of another class.
        const int index = SearchFormTableViewRowKeys::rowFor(K::kLocationSearch, true);
        form->tableView()->scrollToRow({ 0, index }, platform::TableView::ScrollPosition::top, false);
        form->tableView()->layoutIfNeeded();
        testsupport::settle();
        return qobject_cast<LocationSearchTableViewCell*>(form->tableView()->cellForRow({ 0, index }));
    }

    // From the form's location row to a saved boundary of four taps around the middle of the city,
    // and back on the form. Answers the saved boundary's vertices.
    QList<Coordinate> drawFromTheLocationRow(SearchTableViewController* form, const QString& device)
    {
        platform::NavigationController* navigation = form->navigationController();
        LocationSearchTableViewCell* location = locationCell(form);
        EXPECT_TRUE(location);
        // This helper returns a value, so the fatal ASSERT macros can't be used in it. It records
        // the failure, returns an empty list, and the callers stop on their check for four
        // vertices.
        if (!location)
            return {};
        platform::Button* add = location->searchTableHeaderView->customBoundariesTagListView()->addButton;
        EXPECT_TRUE(add);
        tap(add);
        // Once it has appeared: as it appears it frames its opening area, which would undo the camera set below.
        auto* screen = testsupport::waitForStandingTop<CustomBoundaryViewController>(navigation);
        EXPECT_TRUE(screen);
        if (!screen)
            return {};
        EXPECT_EQ(screen->viewModel()->drawingState(), DrawingState::preEditing);
        CustomBoundaryView* map = screen->customBoundaryView();
        // Closer in on the middle of the city, as a pinch would.
        MapViewHelpers::setCamera(*map->mapView(), 40.7237558, -74.0026127, 14);
        testsupport::settle();
        // Tap positions are points in the map view, measured from its middle, so the same offsets
        // serve the phone and the tablet.
        const QPointF middle = QRectF(map->rect()).center();
        // The taps go round in order, upper left, upper right, lower right, lower left, so no two
        // edges cross. With the middle at (200, 400) the first lands on (90, 250).
        const QList<QPointF> taps { middle + QPointF(-110, -150), middle + QPointF(90, -130), middle + QPointF(120, 160),
            middle + QPointF(-80, 140) };
        for (const QPointF& p : taps)
            click(map, p);
        EXPECT_EQ(screen->viewModel()->drawingState(), DrawingState::readyToFinish);
        // Closes the shape by clicking about 7 points away from the first vertex rather than
        // exactly on it. The click must finish the boundary without becoming a fifth vertex, which
        // the size check below confirms.
        click(map, taps.first() + QPointF(6, 4));
        EXPECT_EQ(screen->viewModel()->drawingState(), DrawingState::finished);
        // Copied while the drawing screen is still on the stack, since it is popped before the
        // helper returns.
        const QList<Coordinate> vertices = screen->viewModel()->coordinates;
        EXPECT_EQ(vertices.size(), 4);
        EXPECT_EQ(screen->polygonTextField()->text(), QStringLiteral("Custom Boundary 1"));
        saveGallery(QStringLiteral("boundary-drawing-search-%1").arg(device));
        tap(screen->polygonEditingButton());
        EXPECT_EQ(screen->viewModel()->drawingState(), DrawingState::saved);
        // Saved: the form already has it.
        EXPECT_EQ(form->viewModel().boundaries().size(), 1);
        tap(navigation->navigationBar()->backButtonView());
        // The pop need not be complete when the click returns, so the stack is polled until the
        // form is on top again.
        EXPECT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return navigation->topViewController() == form;
        }, 5000));
        return vertices;
    }

    void saveGallery(const QString& name)
    {
        testsupport::saveToGallery(ui->screen.get(), name + QStringLiteral(".png"));
    }

    // Static because the test framework builds a new fixture object for each test; an ordinary
    // member would start again at 0 and repeat an address.
    static inline int accounts = 0;
    std::unique_ptr<uitest::ScreenFixture> ui;
};

} // namespace

TEST_F(BoundarySearch, ADrawnBoundaryIsSearchedOnThePhone)
{
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::phone());
    // Follows the fixture, which brings the device profile: the manager is shared, and the other
    // test of this suite runs as a tablet.
    DeviceManager::sharedInstance().reset();
    iPhoneRootViewController* root = Storyboard::Instantiate::RootVC();
    ASSERT_TRUE(root);
    root->notificationPermissionsRequested = true;
    ui->show(root);
    if (!ui->screen->isVisible())
        ui->screen->show();
    // Clicks are delivered through the window handle, so the window has to be exposed before the
    // first one.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
    root->setSearchModel(search);
    SearchModelManager::sharedManager().updateCurrentSearch(search);

    std::optional<bool> shown;
    root->presentSearchView([&](bool ok) { shown = ok; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return shown.has_value(); }, 10000));
    testsupport::settle();
    auto* navigation = qobject_cast<platform::NavigationController*>(root->presentedViewController());
    ASSERT_TRUE(navigation);
    auto* form = qobject_cast<SearchTableViewController*>(navigation->viewControllers().value(0));
    ASSERT_TRUE(form);
    form->view()->layoutIfNeeded();
    // Holds the model the form itself works on. The checks after drawing and after applying are
    // made against this object.
    const std::shared_ptr<SearchModel> edited = form->viewModel().searchModel();
    // Cleared so that a true flag later can only have been set after this point, by the drawing.
    edited->setIsModified(false);

    const QList<Coordinate> vertices = drawFromTheLocationRow(form, QStringLiteral("phone"));
    ASSERT_EQ(vertices.size(), 4);
    // The form shows the new bubble and the search is marked modified.
    EXPECT_TRUE(edited->isModified());
    ASSERT_EQ(edited->customBoundaries().size(), 1);
    EXPECT_EQ(edited->customBoundaries().first().displayName, QStringLiteral("Custom Boundary 1"));
    EXPECT_EQ(edited->customBoundaries().first().coordinates, vertices);
    // The cell is looked up afresh instead of being kept from before the drawing, as the table may
    // have rebuilt its rows meanwhile.
    LocationSearchTableViewCell* location = locationCell(form);
    ASSERT_TRUE(location);
    EXPECT_EQ(location->searchTableHeaderView->customBoundariesTagListView()->numberOfItems(), 1);

    // Applied: the list counts what the market holds inside, and shows only listings inside.
    form->applyButtonTapped();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !root->presentedViewController(); }, 15000));
    testsupport::settle();
    // Compares pointers: the shell must now hold the very model that was edited, not an equal one.
    ASSERT_EQ(root->searchModel(), edited);
    // The upper bound matters as much as the lower. If the boundary were ignored on the server,
    // label and count would still agree, but the count would equal that of a fresh default search.
    const int expected = marketCount(*edited);
    EXPECT_GT(expected, 0) << "the boundary takes in part of the market";
    EXPECT_LT(expected, marketCount(*defaultSearch())) << "and not all of it";
    PropertiesTableViewController* list = root->propertiesTableViewController();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return list->topView && list->topView->topLabel->text() == QStringLiteral("%1 Listings").arg(expected);
    }, 15000)) << list->topView->topLabel->text().toStdString();
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(list->properties().isEmpty());
    for (const auto& property : list->properties()) {
        ASSERT_TRUE(property->location);
        EXPECT_TRUE(inside({ property->location->lat, property->location->lng }, vertices));
    }

    // The results map shows the boundary.
    root->mapViewButtonTapped();
    testsupport::settle();
    PropertiesMapViewController* mapScreen = root->propertiesMapViewController();
    ASSERT_TRUE(mapScreen);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        // The map view may not exist yet on early rounds; answering false keeps the poll going.
        if (!mapScreen->googleMapView)
            return false;
        for (const auto& overlay : mapScreen->googleMapView->model().overlays()) {
            auto polygon = std::dynamic_pointer_cast<platform::map::PolygonOverlay>(overlay);
            // Four points means the path doesn't repeat its first vertex at the end. The colour in
            // the title, #37d2be, is red 55, green 210, blue 190.
            if (polygon && polygon->path().count() == 4 && polygon->title() == QStringLiteral("Polygon color: #37d2be"))
                return true;
        }
        return false;
    }, 15000));
    saveGallery(QStringLiteral("boundary-drawing-results-map-phone"));
}

TEST_F(BoundarySearch, TheTabletSearchModalPushesTheDrawingScreen)
{
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::tablet());
    DeviceManager::sharedInstance().reset();
    SearchModelManager::sharedManager().updateCurrentSearch(search);
    // The form in a navigation stack sized as the tablet's search modal; nothing else of the shell.
    auto* form = new SearchTableViewController;
    auto* navigation = new platform::NavigationController(form);
    ui->show(navigation);
    if (!ui->screen->isVisible())
        ui->screen->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
    // No shell hands over the model here, so the form is given it directly and edits that same
    // object, which the checks at the end read.
    form->setSearchModel(search);
    form->view()->layoutIfNeeded();
    const QList<Coordinate> vertices = drawFromTheLocationRow(form, QStringLiteral("tablet"));
    ASSERT_EQ(vertices.size(), 4);
    EXPECT_EQ(search->customBoundaries().size(), 1);
    EXPECT_TRUE(search->isModified());
    // Nothing is applied in this test; the edited search is sent to the server as it stands.
    EXPECT_GT(marketCount(*search), 0);
}
