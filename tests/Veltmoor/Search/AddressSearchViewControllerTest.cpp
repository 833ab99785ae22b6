// The search by address on a phone and a tablet against the stand-in server filled with the building
// fixtures; the screens are also rendered to gallery/address-search-*.png beside the test executables.
#include "Veltmoor/Search/AddressSearchViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Search/AddressSearchTableViewCell.h"
#include "Veltmoor/Search/AddressTypeahead.h"
#include "platform/net/HttpTransport.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "support/Gallery.h"
#include "support/ScreenFixture.h"
#include "support/WindowInput.h"

#include "support/MarketTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace {

using markettest::MarketTest;
using Status = platform::Reachability::Status;

// The tablet shell's side, as far as this screen uses it.
struct RecordingShell : NavigationManager::Container
{
    bool isOffline() const override { return false; }
    // Disposes of the controller it is handed, deferred to the event loop because the caller may
    // still be using it when this returns.
    void showInInspector(platform::ViewController* viewController) override { viewController->deleteLater(); }
    void hideModalOverlay() override { ++modalsClosed; }
    // The building arrives loaded by the navigation manager, which has pushed its state.
    void updateInterfaceForBuilding(std::shared_ptr<Building> building) override
    {
        // Reads the navigation state at the moment of the call, so the recorded flag and unit are
        // those that came with this building and not a later state.
        buildings.append({ building->objectId().toInt(), NavigationManager::sharedInstance().currentState().singleEntityView });
        units.append(NavigationManager::sharedInstance().currentState().unitFilter);
    }
    void presentModal(platform::ViewController* viewController, const QRectF& frame) override
    {
        presented = viewController;
        presentedFrame = frame;
    }
    void updateModalFrame(const QRectF& frame) override { frames.append(frame); }

    int modalsClosed = 0;
    // Pairs of building id and single-entity flag, for example (502, true) after a tap on the
    // lofts row.
    QList<std::pair<int, bool>> buildings;
    // Runs parallel to buildings: the entry at an index is the unit filter that was current when
    // that building arrived.
    QStringList units;
    QList<QRectF> frames;
    // A guarded pointer: the shell does not own the modal, and the pointer turns null if the modal
    // is destroyed first.
    QPointer<platform::ViewController> presented;
    QRectF presentedFrame;
};

// Runs the real screen against the test server. Reachability, keyboard, device and navigation are
// process-wide singletons, so whatever SetUp or useDevice changes in them is put back in TearDown;
// otherwise it would leak into the next test.
class AddressSearchScreen : public MarketTest
{
protected:
    static void SetUpTestSuite() { Storyboard::registerScenes(); }

    void SetUp() override
    {
        MarketTest::SetUp();
        platform::Reachability::shared().setStatusForTesting(Status::Wifi);
        // Keeps focus in the search field from moving the keyboard by itself. The keyboard tests
        // post their own frames, and the tablet one expects exactly one modal frame from them.
        platform::Keyboard::shared().setFollowsFocus(false);
        useDevice(platform::DeviceProfile::phone());
    }
    void TearDown() override
    {
        // The navigation manager outlives this fixture while shell is a member of it, so the
        // pointer has to be withdrawn before the fixture is destroyed.
        NavigationManager::sharedInstance().setContainer(nullptr);
        ui.reset();
        platform::Keyboard::shared().setFollowsFocus(true);
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        DeviceManager::sharedInstance().reset();
        MarketTest::TearDown();
    }

    // Switches the test to another device and can be called again in mid-test. Whatever was shown
    // on the previous fixture has to be presented anew afterwards.
    void useDevice(const platform::DeviceProfile& profile)
    {
        // Assigning alone would build the new fixture before destroying the old one, leaving two
        // alive at once; resetting first avoids the overlap.
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(profile);
        // Comes after the fixture is built with its profile, so that the iPhone() check below
        // answers for the new device.
        DeviceManager::sharedInstance().reset();
        if (!DeviceManager::sharedInstance().iPhone())
            NavigationManager::sharedInstance().setContainer(&shell);
    }

    // The screen on its own navigation stack, presented over a plain root as the phone shell does.
    AddressSearchViewController* present()
    {
        root = new platform::ViewController;
        ui->show(root);
        auto* screen = new AddressSearchViewController;
        // Presented without animation inside its own navigation controller. The phone tests rely
        // on that stack to see which screen a tap has pushed.
        root->present(new platform::NavigationController(screen), false);
        uitest::ScreenFixture::settle();
        screen->view()->layoutIfNeeded();
        return screen;
    }

    // Sends one key event per character, so the screen sees the query grow as it would for a user.
    // The assertion needs a void function, and its failure leaves this helper but not the calling
    // test.
    static void type(AddressSearchViewController* screen, const QString& text)
    {
        auto* editor = screen->addressSearchBar()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        QTest::keyClicks(editor, text);
    }

    // Waits until the table has the expected rows and the latest request has finished. The row
    // count alone is not enough: while "harbor" is typed, the answer to a shorter prefix could
    // already give one row. Returns false when the wait runs out.
    static bool rowsArrive(AddressSearchViewController* screen, int rows)
    {
        const bool arrived = testsupport::waitUntil([&] {
            return screen->tableView()->numberOfRows(0) == rows && screen->ongoingRequest()
                && screen->ongoingRequest()->isFinished();
        });
        uitest::ScreenFixture::settle();
        screen->tableView()->layoutIfNeeded();
        return arrived;
    }

    // Gives null when the table has no cell for the row or the cell is of another type, so callers
    // assert on the result before reading its labels.
    static AddressSearchTableViewCell* row(AddressSearchViewController* screen, int index)
    {
        return dynamic_cast<AddressSearchTableViewCell*>(screen->tableView()->cellForRow({ 0, index }));
    }

    RecordingShell shell;
    std::unique_ptr<uitest::ScreenFixture> ui;
    QPointer<platform::ViewController> root;
};

// Follows one result through the whole phone path: query, row texts, push of building 500, Back,
// and a second opening from the same row.
TEST_F(AddressSearchScreen, TypingListsBuildingsAndATapOpensOneOnThePhone)
{
    AddressSearchViewController* screen = present();
    EXPECT_EQ(screen->pageIndex(), 2);
    type(screen, QStringLiteral("harbor"));
    // One building matches, so the section has a single row. Without it the checks below would
    // have no cell to read, hence the assert.
    ASSERT_TRUE(rowsArrive(screen, 1));
    EXPECT_EQ(screen->currentQuery(), QStringLiteral("harbor"));
    EXPECT_EQ(screen->tableView()->rectForRow({ 0, 0 }).height(), 74);
    AddressSearchTableViewCell* cell = row(screen, 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->cellTitleLabel()->text(), QStringLiteral("THE HARBOR, 10 HARBOR ST"));
    EXPECT_EQ(cell->cellTitleLabel()->accessibilityIdentifier(), QStringLiteral("BUILDING ADDRESS: THE HARBOR, 10 HARBOR ST"));
    EXPECT_EQ(cell->cellNeighborhoodAndTypeLabel()->text(), QStringLiteral("HARBOR CONDO"));
    EXPECT_EQ(cell->cellActiveSalesLabel()->text(), QStringLiteral("4 ACTIVE SALES  |  4 ACTIVE RENTALS"));
    EXPECT_TRUE(cell->noResultsLabel()->isHiddenView());
    testsupport::saveToGallery(ui->screen.get(), QStringLiteral("address-search-phone.png"));

    // The screen's own bar sits right under the status bar, with no navigation bar above it.
    platform::NavigationController* navigation = screen->navigationController();
    // Maps the bar's origin into screen coordinates on each call, so the position saved before the
    // push can be compared with the one after going back.
    auto placed = [&] { return screen->addressSearchBar()->mapTo(ui->screen.get(), QPoint(0, 0)); };
    const QPoint field = placed();
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    // The slack of 20 allows a small margin below the status bar but no room for a navigation bar
    // in between.
    EXPECT_LT(field.y(), platform::Device::current().statusBarHeight() + 20);

    screen->tableView()->tapRow({ 0, 0 });
    uitest::ScreenFixture::settle();
    auto* building = dynamic_cast<BuildingTableViewController*>(navigation->topViewController());
    ASSERT_TRUE(building);
    EXPECT_EQ(building->buildingId, 500);
    EXPECT_TRUE(building->hidesBottomBarWhenPushed());
    // The building has the bar, with its Back.
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    // Going back (animated, as the Back button does) finds the results as they were, where they were.
    navigation->popViewController(true);
    uitest::ScreenFixture::settle();
    // No query is sent after going back, so the single entry must have survived underneath the
    // pushed building.
    EXPECT_EQ(screen->tableViewDataSourceArray().size(), 1);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(placed(), field);
    testsupport::saveToGallery(ui->screen.get(), QStringLiteral("address-search-after-back-phone.png"));
    // So a click on the row, through the window, opens the building again.
    ui->screen->show(); // clicks reach shown views only
    uitest::ScreenFixture::settle();
    screen->tableView()->layoutIfNeeded();
    // The row is looked up again instead of reusing cell, which was fetched before the push and
    // the new layout.
    uitest::click(row(screen, 0), QPointF(100, 30));
    uitest::ScreenFixture::settle();
    EXPECT_TRUE(dynamic_cast<BuildingTableViewController*>(navigation->topViewController()));
}

// A whole address pasted with its unit finds the building, as the address alone does, and the building
// opens with its listings filtered to the unit: typed through the window into the search field, the row
// clicked through the window.
TEST_F(AddressSearchScreen, AnAddressWithItsUnitFindsTheBuildingAndOpensItForTheUnit)
{
    struct Case
    {
        const char* typed;
        const char* unit; // the building's listings filter
    };
    // The unit reaches the filter upper-cased and with a single "#", however it was typed: "apt
    // 4b" gives "#4B". A bare "#" carries no unit, so the filter stays empty instead of becoming
    // "#".
    const Case cases[] = {
        { "10 Harbor St #4B", "#4B" },
        { "10 harbor st, apt 4b", "#4B" },
        { "10 Harbor St Unit 4B", "#4B" },
        { "10 Harbor St #", "" },
        { "10 Harbor St", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Gives each case a new screen with an empty field; otherwise the text would be appended
        // to that of the case before.
        useDevice(platform::DeviceProfile::phone());
        AddressSearchViewController* screen = present();
        ui->screen->show(); // clicks reach shown views only
        uitest::ScreenFixture::settle();
        uitest::click(screen->addressSearchBar());
        uitest::type(screen->addressSearchBar(), QString::fromUtf8(c.typed));
        ASSERT_TRUE(rowsArrive(screen, 1));
        AddressSearchTableViewCell* cell = row(screen, 0);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->cellTitleLabel()->text(), QStringLiteral("THE HARBOR, 10 HARBOR ST"));
        EXPECT_TRUE(cell->noResultsLabel()->isHiddenView());
        uitest::click(cell, QPointF(100, 30));
        uitest::ScreenFixture::settle();
        auto* building = dynamic_cast<BuildingTableViewController*>(screen->navigationController()->topViewController());
        ASSERT_TRUE(building);
        EXPECT_EQ(building->buildingId, 500);
        // Compared for the cases without a unit too, where the building must open unfiltered.
        EXPECT_EQ(building->searchText(), QString::fromUtf8(c.unit));
    }

    // The tablet hands the unit to the building's state.
    useDevice(platform::DeviceProfile::tablet());
    // On the tablet the navigation manager builds the modal and passes it to the shell, so
    // present() is not used here.
    NavigationManager::sharedInstance().shouldPresentAddressSearchModal();
    auto* navigation = qobject_cast<platform::NavigationController*>(shell.presented.data());
    ASSERT_TRUE(navigation);
    // The recording shell stores the modal without displaying it, so the test puts it on the
    // screen itself to make the clicks reach it.
    ui->show(navigation);
    ui->screen->show();
    auto* screen = qobject_cast<AddressSearchViewController*>(navigation->topViewController());
    ASSERT_TRUE(screen);
    uitest::ScreenFixture::settle();
    uitest::click(screen->addressSearchBar());
    uitest::type(screen->addressSearchBar(), QStringLiteral("The Harbor #12A"));
    ASSERT_TRUE(rowsArrive(screen, 1));
    uitest::click(row(screen, 0), QPointF(100, 30));
    // The building is loaded before the shell hears of it, so the wait has a generous limit, and
    // an empty list means it has not arrived yet.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !shell.buildings.isEmpty(); }, 10000));
    EXPECT_EQ(shell.buildings.first(), std::make_pair(500, true));
    // Typing the building's name instead of its street address leaves the unit handling unchanged:
    // "The Harbor #12A" finds building 500 and passes on "#12A".
    EXPECT_EQ(shell.units, QStringList { QStringLiteral("#12A") });
}

// How a typed address is split into the building's part and the unit.
TEST(AddressTypeaheadUnit, TheUnitAfterTheAddressIsSplitOff)
{
    struct Case
    {
        const char* typed;
        const char* address;
        const char* unit;
    };
    // The cases mark the limits of the split. "The Phillips" stays whole although it contains
    // "Ph", and a trailing "Unit" with nothing after it remains part of the address, while a lone
    // "#" is dropped. "#6C" has no address in front of it, so nothing is split off.
    const Case cases[] = {
        { "122 Garrow Avenue #6C", "122 Garrow Avenue", "6C" },
        { "122 Garrow Avenue#6c", "122 Garrow Avenue", "6C" },
        { "122 Garrow Avenue, #6C", "122 Garrow Avenue", "6C" },
        { "122 Garrow Avenue Apt. 6C", "122 Garrow Avenue", "6C" },
        { "122 Garrow Avenue, Apartment 12-B", "122 Garrow Avenue", "12-B" },
        { "122 Garrow Avenue Unit PH2", "122 Garrow Avenue", "PH2" },
        { "122 Garrow Avenue PH 2", "122 Garrow Avenue", "2" },
        { "  122 Garrow Avenue #  ", "122 Garrow Avenue", "" },
        { "122 Garrow Avenue", "122 Garrow Avenue", "" },
        { "The Phillips", "The Phillips", "" },
        { "12 Unit Street", "12 Unit Street", "" },
        { "122 Garrow Avenue Unit", "122 Garrow Avenue Unit", "" },
        { "#6C", "#6C", "" },
        { "", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const AddressTypeahead::AddressAndUnit split = AddressTypeahead::splitUnit(QString::fromUtf8(c.typed));
        // Trimming both sides leaves surrounding spaces out of the comparison, but not
        // punctuation: for "122 Garrow Avenue, #6C" the comma must be gone.
        EXPECT_EQ(split.address.trimmed().toStdString(), QString::fromUtf8(c.address).trimmed().toStdString());
        // The unit is compared untrimmed, so "#  " has to give an empty unit and not the spaces
        // behind the sign.
        EXPECT_EQ(split.unit.toStdString(), c.unit);
    }
}

// An answer without hits still takes up one row, which shows the no-results label in place of the
// building texts. A row count of 1 therefore does not prove a hit; the flag and the labels tell
// the two apart.
TEST_F(AddressSearchScreen, NoResultsRowAndClearedText)
{
    AddressSearchViewController* screen = present();
    type(screen, QStringLiteral("zz"));
    ASSERT_TRUE(rowsArrive(screen, 1));
    EXPECT_TRUE(screen->isCurrentlyANoResultSearch());
    AddressSearchTableViewCell* cell = row(screen, 0);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->noResultsLabel()->isHiddenView());
    EXPECT_TRUE(cell->cellTitleLabel()->isHiddenView());
    testsupport::saveToGallery(ui->screen.get(), QStringLiteral("address-search-no-results-phone.png"));
    // Tapping the no-results row opens nothing.
    screen->tableView()->tapRow({ 0, 0 });
    uitest::ScreenFixture::settle();
    EXPECT_EQ(screen->navigationController()->topViewController(), screen);
    EXPECT_TRUE(screen->tableView()->indexPathsForSelectedRows().isEmpty());

    // The empty text is sent too, and its empty answer shows no row at all.
    screen->updateSearchResultsWithQuery(QString());
    ASSERT_TRUE(rowsArrive(screen, 0));
    // The flag belongs to the latest answer: it was true for "zz" and must drop again for the
    // empty text, although neither found a building.
    EXPECT_FALSE(screen->isCurrentlyANoResultSearch());
}

// A first search is made online so that there is a finished request, a query and a row whose
// staying unchanged can be checked once the status turns offline.
TEST_F(AddressSearchScreen, OfflineTypingSendsNothing)
{
    AddressSearchViewController* screen = present();
    type(screen, QStringLiteral("mill"));
    ASSERT_TRUE(rowsArrive(screen, 1));
    // Remembered because a search can turn the street sign; an offline query must leave it as it
    // was.
    const bool reversed = screen->streetSignReversed();
    platform::Reachability::shared().setStatusForTesting(Status::Offline);
    const APIClient::RequestHandle before = screen->ongoingRequest();
    screen->updateSearchResultsWithQuery(QStringLiteral("harbor"));
    // Comparing handles shows that no new request replaced the old one, which a check of the rows
    // alone could not tell.
    EXPECT_EQ(screen->ongoingRequest(), before);
    EXPECT_EQ(screen->currentQuery(), QStringLiteral("mill"));
    EXPECT_EQ(screen->streetSignReversed(), reversed);
    // A tap offline only deselects.
    screen->tableView()->tapRow({ 0, 0 });
    uitest::ScreenFixture::settle();
    EXPECT_EQ(screen->navigationController()->topViewController(), screen);
}

// The slow answer keeps the lookups in flight long enough to be cancelled. With a quick one, the
// first could finish before the second query is sent.
TEST_F(AddressSearchScreen, EachQueryCancelsTheLastAndClosingCancelsTheRest)
{
    AddressSearchViewController* screen = present();
    server.setFault(QStringLiteral("/buildings/building_typeahead"), markettest::slowAnswer());
    screen->updateSearchResultsWithQuery(QStringLiteral("h"));
    const APIClient::RequestHandle first = screen->ongoingRequest();
    screen->updateSearchResultsWithQuery(QStringLiteral("ha"));
    const APIClient::RequestHandle second = screen->ongoingRequest();
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->isCancelled());
    EXPECT_FALSE(second->isCancelled());
    // The sign turns while the lookup is still waiting for its answer.
    EXPECT_TRUE(testsupport::waitUntil([&] { return screen->streetSignReversed(); }, 2000));

    // The universal link closes the screen, and its lookup with it.
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::UniversalLinkTapped);
    uitest::ScreenFixture::settle();
    // Checked through root and the kept request handle, not through screen, which may no longer
    // exist after closing.
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_TRUE(second->isCancelled());
}

TEST_F(AddressSearchScreen, KeyboardMovesTheTableOnThePhone)
{
    AddressSearchViewController* screen = present();
    const double screenHeight = DeviceManager::sharedInstance().screenHeight();
    auto post = [](const QVariantMap& info) {
        platform::NotificationCenter::defaultCenter().post(platform::Keyboard::willChangeFrameNotification, info);
    };
    // The keyboard's top edge lies 300 above the bottom of the screen, so the table gets a bottom
    // inset of 300.
    const QVariantMap shown { { platform::Keyboard::animationDurationKey, 0.25 },
        { platform::Keyboard::animationCurveKey, 7 },
        { platform::Keyboard::frameEndKey, QRectF(0, screenHeight - 300, 390, 300) } };
    post(shown);
    EXPECT_EQ(screen->tableViewBottomInset(), 300);
    QVariantMap partial = shown;
    // Without the animation curve the notification is incomplete and must be ignored: the inset
    // stays at 300 although the new frame would ask for 200.
    partial.remove(platform::Keyboard::animationCurveKey);
    partial.insert(platform::Keyboard::frameEndKey, QRectF(0, screenHeight - 200, 390, 200));
    post(partial);
    EXPECT_EQ(screen->tableViewBottomInset(), 300);
    QVariantMap hidden = shown;
    // The frame keeps its height of 300 but starts at the bottom edge. The inset of 0 shows that
    // the overlap with the screen counts, not the keyboard's height.
    hidden.insert(platform::Keyboard::frameEndKey, QRectF(0, screenHeight, 390, 300));
    post(hidden);
    EXPECT_EQ(screen->tableViewBottomInset(), 0);
}

// Covers the modal from its opening frame, through the keyboard shift, to the hand-over of
// building 502, which goes to the shell instead of being pushed on the modal's own stack.
TEST_F(AddressSearchScreen, TabletModalFollowsTheKeyboardAndHandsBuildingsToTheShell)
{
    useDevice(platform::DeviceProfile::tablet());
    NavigationManager::sharedInstance().shouldPresentAddressSearchModal();
    ASSERT_TRUE(shell.presented);
    EXPECT_EQ(shell.presentedFrame, UIConstants::iPad::Modal::AddressSearch::Frame.value());
    auto* navigation = qobject_cast<platform::NavigationController*>(shell.presented.data());
    ASSERT_TRUE(navigation);
    ui->show(navigation);
    auto* screen = qobject_cast<AddressSearchViewController*>(navigation->topViewController());
    ASSERT_TRUE(screen);
    screen->view()->layoutIfNeeded();
    EXPECT_TRUE(screen->navigationItem()->leftBarButtonItem());

    const double screenHeight = DeviceManager::sharedInstance().screenHeight();
    const QRectF keyboard(0, screenHeight - 400, 1024, 400);
    platform::NotificationCenter::defaultCenter().post(platform::Keyboard::willChangeFrameNotification,
        { { platform::Keyboard::animationDurationKey, 0.25 }, { platform::Keyboard::animationCurveKey, 7 },
            { platform::Keyboard::frameEndKey, keyboard } });
    // Exactly one frame for one notification; the next check reads last() and needs the list to be
    // non-empty.
    ASSERT_EQ(shell.frames.size(), 1);
    EXPECT_EQ(shell.frames.last(),
        UIConstants::iPad::Modal::KeyboardAdjustedFrame(UIConstants::iPad::Modal::AddressSearch::Frame.value(), keyboard));

    type(screen, QStringLiteral("lofts"));
    ASSERT_TRUE(rowsArrive(screen, 1));
    testsupport::saveToGallery(ui->screen.get(), QStringLiteral("address-search-tablet.png"));
    screen->tableView()->tapRow({ 0, 0 });
    // Checked straight after the tap, before the event loop can deliver the answer, because the
    // load is pending only until then.
    ASSERT_TRUE(NavigationManager::sharedInstance().pendingLoad());
    EXPECT_EQ(NavigationManager::sharedInstance().pendingLoad()->url().path(), QStringLiteral("/building/502"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !shell.buildings.isEmpty(); }, 10000));
    ASSERT_EQ(shell.buildings.size(), 1);
    EXPECT_EQ(shell.buildings.first(), std::make_pair(502, true));
    // Handing over the building also closes the search modal, and does so once.
    EXPECT_EQ(shell.modalsClosed, 1);
}

} // namespace
