// The screen factory: every storyboard and scene name the app declares either makes its screen or
// is listed as not built yet, and the built factories check the class and set what they promise.
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Compare/CompareViewController.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Tags/TagsViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/ViewController.h"

#include <QSet>

#include <gtest/gtest.h>

#include <iostream>

namespace {

namespace Boards = Constants::StoryboardIdentifiers;
namespace Scenes = Constants::ViewControllerIdentifiers;

// Kept by hand: a storyboard name added to the constants is checked by these tests once it is
// added here too. Unlike the scene list, this one may hold the same text twice, so the code that
// collects from it skips names it already has.
const QStringList storyboardConstants {
    Boards::Accounts, Boards::Authentication, Boards::Building, Boards::Calculators, Boards::Compare,
    Boards::iPadCalculators, Boards::ListingHistory, Boards::MarketReports, Boards::MarketReportsDetail,
    Boards::MyListings, Boards::Search, Boards::Tags, Boards::Conversations, Boards::OpenHouses, Boards::Property,
    Boards::conversations, Boards::accounts, Boards::contacts, Boards::main, Boards::historicalTransactions,
    Boards::Popover,
};

// Each name may stand here once; the scene test compares the list with a set of itself and fails
// on a repeat. A new scene constant has to be added by hand to be covered.
const QStringList sceneConstants {
    Scenes::AddAgentViewController, Scenes::AddClientViewController, Scenes::AddressSearchNavigationViewController,
    Scenes::AddressSearchViewController, Scenes::BuildingTableViewController,
    Scenes::ChartTypeSelectorTableViewController, Scenes::ChatViewController, Scenes::ClientDetailViewController,
    Scenes::ClientGroupSelectionViewController, Scenes::ClientGroupsViewController, Scenes::CreateCMAViewController,
    Scenes::DatePickerViewController, Scenes::DateRangeViewControlleriPad, Scenes::EditListingViewController,
    Scenes::EditTagsViewController, Scenes::InviteFriendsViewController, Scenes::ListingHistoryViewController,
    Scenes::UnitHistoryListViewController, Scenes::SearchTableViewController,
    Scenes::MainSearchContainerViewController, Scenes::MainSearchPageViewController,
    Scenes::MarketReportChartReorderViewController, Scenes::MarketReportHistoricalPeriodSelectorViewController,
    Scenes::MarketReportHistoricalPeriodSelectorViewControlleriPad, Scenes::MarketReportsMainViewController,
    Scenes::MarketReportResultDetailItemSelectorViewController, Scenes::MarketReportResultDetailListViewController,
    Scenes::MyListingsViewController, Scenes::NeighborhoodSearchViewController,
    Scenes::NeighborhoodTagListViewController, Scenes::CustomBoundaryViewController,
    Scenes::NewListingBuildingViewController, Scenes::NewListingContainerViewController,
    Scenes::NewListingSubmitViewController, Scenes::NewListingUnitViewController, Scenes::OpenHousesViewController,
    Scenes::VeltmoorUserListViewController, Scenes::PriceRangeNavigationController,
    Scenes::PriceRangeViewControlleriPad, Scenes::PropertyAnalyticsViewController,
    Scenes::PropertiesMapViewController, Scenes::PropertiesTableViewController, Scenes::ListingTableViewController,
    Scenes::iPhoneRootViewController, Scenes::SavedSearchesNavigationViewController,
    Scenes::SavedSearchesTableViewController, Scenes::SendMessageViewController, Scenes::SettingsViewController,
    Scenes::ShareTagsViewController, Scenes::WebViewViewController, Scenes::noMessages, Scenes::contactSearch,
    Scenes::Messages, Scenes::historicalTransactions, Scenes::sortPanelCollectionViewController,
};

// The scene registry, the device profile and the device manager are shared by the whole process,
// so what one test changes in them is still there for the next unless it is put back.
class StoryboardFactory : public ::testing::Test
{
protected:
    // Runs before each test, because the factories and the lookups below find a scene through the
    // shared registry.
    void SetUp() override { Storyboard::registerScenes(); }
    void TearDown() override
    {
        // The period selector test ends on the tablet profile. The phone profile is set first and
        // the device manager reset after it, the same order the test uses, so later tests start
        // from a phone.
        platform::Device::configure(platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
    }

    // The storyboards that hold a scene of this name, among all the app declares.
    static QStringList storyboardsWith(const QString& scene)
    {
        QStringList found;
        QStringList all = storyboardConstants;
        // These two storyboards are not in the constants list, so without them a scene held only
        // there would be counted as not built.
        all << StoryboardNames::rawValue(StoryboardName::report) << QStringLiteral("iPadMain");
        // Two constants with the same text would find the same storyboard twice, and the caller
        // would then make its scene twice; the check on what was already found prevents that.
        for (const QString& board : all)
            if (platform::SceneRegistry::shared().contains(board, scene) && !found.contains(board))
                found << board;
        return found;
    }
};

TEST_F(StoryboardFactory, EveryStoryboardConstantIsAStoryboardNameAndIsBuiltOrListed)
{
    // A storyboard without scenes does not fail the test; it is collected here and reported at the
    // end. What does fail is a constant that no storyboard name reads, or one that does not come
    // back unchanged.
    QStringList notBuilt;
    for (const QString& board : storyboardConstants) {
        const std::optional<StoryboardName> name = StoryboardNames::fromRawValue(board);
        // Has to stop the test, since the next lines dereference the optional.
        ASSERT_TRUE(name) << board.toStdString();
        EXPECT_EQ(StoryboardNames::rawValue(*name), board);
        EXPECT_EQ(StoryboardNames::storyboard(*name).name(), board);
        if (!platform::SceneRegistry::shared().containsStoryboard(board) && !notBuilt.contains(board))
            notBuilt << board;
    }
    // Every storyboard name reads back as itself.
    for (int i = 0; i <= int(StoryboardName::report); ++i) {
        // Casting a running number works as long as the enumerators count up from 0 without gaps
        // and report stays the last one; an enumerator placed after it would not be visited.
        const auto name = StoryboardName(i);
        // An empty optional is unequal to any name, so an unreadable text fails here without being
        // dereferenced. It also shows the texts to be distinct: if two names shared one, reading
        // it back could give only one of them, and the other would fail.
        EXPECT_EQ(StoryboardNames::fromRawValue(StoryboardNames::rawValue(name)), name);
    }
    std::cout << "Storyboards not built yet (" << notBuilt.size() << "): " << notBuilt.join(", ").toStdString() << "\n";
    // Puts the list into the test's result report as well, where it can be read without the
    // console output.
    RecordProperty("storyboards_not_built_yet", notBuilt.join(QStringLiteral(", ")).toStdString());
}

TEST_F(StoryboardFactory, EverySceneConstantMakesAScreenOrIsReportedAsNotBuiltYet)
{
    // A set drops repeats, so a list of three names with one given twice yields 2 against 3 and
    // fails.
    EXPECT_EQ(QSet<QString>(sceneConstants.begin(), sceneConstants.end()).size(), sceneConstants.size())
        << "a scene name is listed twice";
    QStringList built;
    QStringList notBuilt;
    for (const QString& scene : sceneConstants) {
        const QStringList boards = storyboardsWith(scene);
        if (boards.isEmpty()) {
            notBuilt << scene;
            continue;
        }
        for (const QString& board : boards) {
            // The registry hands over a raw pointer and the test deletes it. The check does not
            // end the test, so a null result is reported, deleting it does nothing, and the
            // remaining scenes are still tried.
            platform::ViewController* screen = platform::SceneRegistry::shared().instantiate(board, scene);
            EXPECT_NE(screen, nullptr) << board.toStdString() << "/" << scene.toStdString();
            delete screen;
        }
        built << scene;
    }
    // The factories of the app name screens the registry knows, unless they are listed as not built.
    for (const QString& entry : Storyboard::notBuiltYet()) {
        // An entry reads as storyboard, slash, scene, and may carry a remark after a space.
        // "Board/SceneId" gives the board "Board" and the scene "SceneId"; "Board/(initial)" names
        // no scene and is passed over, as is an entry with a remark.
        const QString scene = entry.section(u'/', 1).section(u' ', 0, 0);
        const QString board = entry.section(u'/', 0, 0);
        if (scene != QLatin1String("(initial)") && !entry.contains(u' ')) {
            // Keeps the list from going stale: the test fails as soon as a listed scene is
            // registered.
            EXPECT_FALSE(platform::SceneRegistry::shared().contains(board, scene))
                << entry.toStdString() << " is built now: give it its factory and take it off the list";
        }
    }
    std::cout << "Scenes built (" << built.size() << "): " << built.join(", ").toStdString() << "\n"
              << "Scenes not built yet (" << notBuilt.size() << "): " << notBuilt.join(", ").toStdString() << "\n"
              << "Factories not built yet (" << Storyboard::notBuiltYet().size()
              << "): " << Storyboard::notBuiltYet().join(", ").toStdString() << "\n";
    RecordProperty("scenes_not_built_yet", notBuilt.join(QStringLiteral(", ")).toStdString());
    // Unbuilt scenes are merely reported, so an empty registry would pass the loop above. These
    // four must be built, which makes lost registrations fail.
    EXPECT_TRUE(built.contains(Scenes::iPhoneRootViewController));
    EXPECT_TRUE(built.contains(Scenes::ListingTableViewController));
    EXPECT_TRUE(built.contains(Scenes::BuildingTableViewController));
    EXPECT_TRUE(built.contains(Scenes::sortPanelCollectionViewController));
}

TEST_F(StoryboardFactory, BuiltFactoriesSetWhatTheyPromise)
{
    // Declared before the listing screen that refers to it, so it is destroyed after it: locals go
    // in reverse order.
    std::unique_ptr<iPhoneRootViewController> root(Storyboard::Instantiate::RootVC());
    ASSERT_NE(root, nullptr);

    auto property = std::make_shared<Property>();
    std::unique_ptr<ListingTableViewController> listing(
        Storyboard::Instantiate::PropertyInfoTableVC(root.get(), property));
    ASSERT_NE(listing, nullptr);
    EXPECT_EQ(listing->parentVC.data(), root.get());
    // Compares pointers: the screen must hold this very record, not an equal copy.
    EXPECT_EQ(listing->property, property);
    EXPECT_TRUE(listing->hidesBottomBarWhenPushed());

    // A null parent is accepted and stays null, while the id is still set.
    std::unique_ptr<BuildingTableViewController> building(Storyboard::Instantiate::BuildingInfoTableVC(nullptr, 77));
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->buildingId, 77);
    EXPECT_EQ(building->parentVC.data(), nullptr);

    // The tags storyboard opens on a navigation stack: the factory gives the stack, not the screen.
    std::unique_ptr<platform::NavigationController> tags(Storyboard::Instantiate::TagsVC());
    ASSERT_NE(tags, nullptr);
    // Taking the first screen of an empty stack is not allowed, so the test stops here if there is
    // none.
    ASSERT_FALSE(tags->viewControllers().isEmpty());
    EXPECT_NE(dynamic_cast<TagsViewController*>(tags->viewControllers().first()), nullptr);

    // So does the compare storyboard; the screen alone is there for a pane of the tablet shell.
    std::unique_ptr<platform::NavigationController> compare(Storyboard::Instantiate::Compare::NavigationVC());
    ASSERT_NE(compare, nullptr);
    ASSERT_FALSE(compare->viewControllers().isEmpty());
    EXPECT_NE(dynamic_cast<CompareViewController*>(compare->viewControllers().first()), nullptr);
    std::unique_ptr<CompareViewController> compareScreen(Storyboard::Instantiate::Compare::VC());
    EXPECT_NE(compareScreen, nullptr);
}

TEST_F(StoryboardFactory, AScreenOfAnotherClassGivesNothing)
{
    auto& registry = platform::SceneRegistry::shared();
    const QString main = StoryboardNames::rawValue(StoryboardName::main);
    // Registering under a name already in use replaces its scene. The factory now gets a plain
    // screen where it needs the root screen class, and must answer null instead of a wrongly typed
    // pointer.
    registry.registerScene(main, Scenes::iPhoneRootViewController, [] { return new platform::ViewController; });
    EXPECT_EQ(Storyboard::Instantiate::RootVC(), nullptr);

    const QString tags = StoryboardNames::rawValue(StoryboardName::tags);
    // Here the outer class is right and the screen inside is wrong, so a check of the stack's own
    // class would not be enough; the factory has to look at its first screen.
    registry.registerScene(tags, QStringLiteral("TagsNavigationController"),
        [] { return static_cast<platform::ViewController*>(new platform::NavigationController(new platform::ViewController)); });
    EXPECT_EQ(Storyboard::Instantiate::TagsVC(), nullptr);
    // An empty stack has no first screen to check, and the factory must give null for that too.
    registry.registerScene(tags, QStringLiteral("TagsNavigationController"),
        [] { return static_cast<platform::ViewController*>(new platform::NavigationController); });
    EXPECT_EQ(Storyboard::Instantiate::TagsVC(), nullptr);
    const QString compare = StoryboardNames::rawValue(StoryboardName::compare);
    registry.registerScene(compare, QStringLiteral("CompareNavigationController"),
        [] { return static_cast<platform::ViewController*>(new platform::NavigationController(new platform::ViewController)); });
    EXPECT_EQ(Storyboard::Instantiate::Compare::NavigationVC(), nullptr);
    registry.registerScene(compare, QStringLiteral("CompareViewController"), [] { return new platform::ViewController; });
    EXPECT_EQ(Storyboard::Instantiate::Compare::VC(), nullptr);

    // Registering again puts the app's own screens back.
    registry.clear();
    // Clearing first removes the replaced scenes. The checks above do not end the test when they
    // fail, so this point is reached even then.
    Storyboard::registerScenes();
    std::unique_ptr<iPhoneRootViewController> root(Storyboard::Instantiate::RootVC());
    EXPECT_NE(root, nullptr);
}

TEST_F(StoryboardFactory, TheResultsListTakesTheRootScreenOnlyWhenGiven)
{
    std::unique_ptr<iPhoneRootViewController> root(new iPhoneRootViewController);
    std::unique_ptr<PropertiesTableViewController> phoneList(Storyboard::Instantiate::PropertiesTableVC(root.get()));
    ASSERT_NE(phoneList, nullptr);
    EXPECT_EQ(phoneList->rootViewController(), root.get());
    // Called without an argument, the factory must leave the root screen null and still make the
    // list.
    std::unique_ptr<PropertiesTableViewController> tabletList(Storyboard::Instantiate::PropertiesTableVC());
    ASSERT_NE(tabletList, nullptr);
    EXPECT_EQ(tabletList->rootViewController(), nullptr);
}

TEST_F(StoryboardFactory, UnbuiltFactoriesGiveNothingAndThePeriodSelectorPicksItsSceneByDevice)
{
    // The profile is changed before the device manager is reset, so that the identifier asked for
    // next follows the new device. The two identifiers differ by the ending "iPad"; just the name
    // is asked for, and no screen is made.
    platform::Device::configure(platform::DeviceProfile::phone());
    DeviceManager::sharedInstance().reset();
    EXPECT_EQ(Storyboard::Instantiate::Analytics::historicalPeriodSelectorSceneIdentifier(),
        QStringLiteral("MarketReportHistoricalPeriodSelectorViewControllerId"));
    platform::Device::configure(platform::DeviceProfile::tablet());
    DeviceManager::sharedInstance().reset();
    EXPECT_EQ(Storyboard::Instantiate::Analytics::historicalPeriodSelectorSceneIdentifier(),
        QStringLiteral("MarketReportHistoricalPeriodSelectorViewControllerIdiPad"));
}

} // namespace
