/*
 * Covers how screens are built from the storyboard registry, given their entities and then shown.
 * On a phone a detail is pushed on the navigation stack; on a tablet it goes through
 * NavigationManager to the container, here a shell that records what arrives. A building is opened
 * by its number, so one whose id is not a number opens nothing. The shared registry, device
 * profile and container are set up again around each test because tests change them.
 */
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/NavigationManager.h"
#include "platform/net/HttpTransport.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Report/ReportWizardViewController.h"
#include "Veltmoor/Tags/EditTagsViewController.h"
#include "Veltmoor/Tags/TagsViewController.h"

#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"

#include "support/TestSupport.h"
#include "support/Settle.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One of the two tag objects has no name. It serves to show that an incomplete tag is left out and
// does not spoil the list.
std::shared_ptr<Property> listing(const QString& id)
{
    return std::make_shared<Property>(QJsonObject { { "id", id },
        { "tags", QJsonArray { QJsonObject { { "id", 1 }, { "name", "Lofts" } }, QJsonObject { { "id", 2 } } } } });
}

// The id is text and may hold something that is not a number, which the navigation tests use to
// provoke a refusal.
std::shared_ptr<Building> building(const QString& id)
{
    return std::make_shared<Building>(QJsonObject { { "id", id } });
}

class ScreenNavigationTest : public ::testing::Test
{
protected:
    // Clearing first drops scenes that a test has replaced or removed, so each test starts from
    // the regular registrations.
    void SetUp() override
    {
        platform::SceneRegistry::shared().clear();
        Storyboard::registerScenes();
        useDevice(platform::DeviceProfile::phone());
    }
    void TearDown() override
    {
        NavigationManager::sharedInstance().setContainer(nullptr);
        useDevice(platform::DeviceProfile::phone());
    }
    static void useDevice(const platform::DeviceProfile& profile)
    {
        platform::Device::configure(profile);
        DeviceManager::sharedInstance().reset();
    }
    // The screen on top of `navigation` once the push has settled.
    static platform::ViewController* pushedOnto(platform::NavigationController& navigation, int depth)
    {
        // The outcome of the wait is not checked here. If the depth is not reached, the function
        // returns null and the caller's cast and assertion fail instead.
        testsupport::waitUntil([&] { return navigation.viewControllers().size() == depth; }, 2000);
        const auto stack = navigation.viewControllers();
        return stack.size() == depth ? stack.last() : nullptr;
    }
};

// Stands in for the tablet's main window. It deletes controllers sent to the inspector, since
// nobody else would, and notes each listing together with the singleEntityView flag as it stands
// during the call.
class RecordingShell : public NavigationManager::Container
{
public:
    QStringList opened;
    bool isOffline() const override { return false; }
    void showInInspector(platform::ViewController* viewController) override { delete viewController; }
    void hideModalOverlay() override { }
    void updateInterfaceForProperty(std::shared_ptr<Property> property) override
    {
        opened << QStringLiteral("listing %1 %2")
                      .arg(property->objectId())
                      .arg(NavigationManager::sharedInstance().currentState().singleEntityView);
    }
};

} // namespace

TEST_F(ScreenNavigationTest, StoryboardNamesAndTypedDetailScreens)
{
    EXPECT_EQ(StoryboardNames::rawValue(StoryboardName::authentication), "Auth");
    EXPECT_EQ(StoryboardNames::rawValue(StoryboardName::iPadCalculators), "iPadCalculators");
    EXPECT_EQ(StoryboardNames::fromRawValue("Report"), StoryboardName::report);
    // Matching is case-sensitive: "Report" is found, "report" is not.
    EXPECT_FALSE(StoryboardNames::fromRawValue("report")); // names are exact

    // The caller owns the new screen, hence the unique_ptr around each one.
    std::unique_ptr<ListingTableViewController> listingScreen(ViewControllerExtension::listingTableViewController());
    EXPECT_TRUE(listingScreen);
    std::unique_ptr<BuildingTableViewController> buildingScreen(ViewControllerExtension::buildingTableViewController());
    EXPECT_TRUE(buildingScreen);
    // A scene registered under the identifier with another class gives no typed screen.
    platform::SceneRegistry::shared().registerScene(QStringLiteral("Property"), QStringLiteral("ListingTableViewController"),
        [] { return new platform::ViewController; });
    // The typed accessor checks the class and gives null, so a caller never gets a pointer to a
    // screen of the wrong type.
    EXPECT_FALSE(ViewControllerExtension::listingTableViewController());
    EXPECT_FALSE(ViewControllerExtension::viewController(StoryboardName::property, QStringLiteral("Nothing")));
}

// With one entity the edit screen also gets that entity's property, type, id and tags. With
// several, possibly of different kinds, there is no single type to name and entityType stays
// empty.
TEST_F(ScreenNavigationTest, TagScreensGetTheirItems)
{
    platform::ViewController parent;
    const Entity item(listing(QStringLiteral("42")));
    std::unique_ptr<EditTagsViewController> one(ViewControllerExtension::editTagsViewController(&parent, item));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->parentVC, &parent);
    EXPECT_EQ(one->selectedEntities.size(), 1);
    EXPECT_EQ(one->property, item.property());
    EXPECT_FALSE(one->building);
    EXPECT_EQ(one->entityType, EntityType::property);
    EXPECT_EQ(one->entityID, QStringLiteral("42"));
    ASSERT_EQ(one->allEntityTags.size(), 1); // the object that is no tag is skipped
    EXPECT_EQ(one->allEntityTags.first()->name, "Lofts");

    const QList<Entity> several { Entity(listing("1")), Entity(building("2")) };
    std::unique_ptr<EditTagsViewController> many(ViewControllerExtension::editTagsViewController(&parent, several, {}));
    ASSERT_TRUE(many);
    EXPECT_EQ(many->selectedEntities.size(), 2);
    EXPECT_FALSE(many->entityType);

    TagsViewController* tags = ViewControllerExtension::tagsVC(&parent);
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->parentVC, &parent);
    // The screen comes inside a navigation controller; deleting that controller frees both.
    delete tags->navigationController();

    // Without the storyboard the functions return null, so callers have to check before
    // presenting.
    platform::SceneRegistry::shared().removeStoryboard(QStringLiteral("Tags"));
    EXPECT_FALSE(ViewControllerExtension::editTagsViewController(&parent, item));
    EXPECT_FALSE(ViewControllerExtension::tagsNavigationController());
}

// Each push starts from the screen that is then on top and makes the stack one deeper, from 2 up
// to 5. The calls that must do nothing are placed where the depth is known to be 4.
TEST_F(ScreenNavigationTest, PhoneDetailScreensArePushed)
{
    auto* root = new platform::ViewController;
    platform::NavigationController navigation(root);

    ViewControllerExtension::pushToDetailViewController(root, Entity(listing("7")));
    auto* first = dynamic_cast<ListingTableViewController*>(pushedOnto(navigation, 2));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->property->objectId(), "7");
    EXPECT_FALSE(first->enableReportWizard); // absent counts as false
    EXPECT_TRUE(first->hidesBottomBarWhenPushed());
    EXPECT_EQ(first->parentVC, root);

    ViewControllerExtension::pushToDetailViewController(first, Entity(listing("8")), true);
    auto* second = dynamic_cast<ListingTableViewController*>(pushedOnto(navigation, 3));
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->enableReportWizard);

    ViewControllerExtension::pushToDetailViewController(second, Entity(building("123")));
    auto* buildingScreen = dynamic_cast<BuildingTableViewController*>(pushedOnto(navigation, 4));
    ASSERT_TRUE(buildingScreen);
    // The text "123" from the entity has become the number 123 on the screen.
    EXPECT_EQ(buildingScreen->buildingId, 123);

    // Neither call may push: "abc" gives no building number, and a report needs at least one
    // entity. Both are followed by one wait, after which the depth must be unchanged.
    ViewControllerExtension::pushToDetailViewController(buildingScreen, Entity(building("abc")));
    ViewControllerExtension::pushToReportWizard(buildingScreen, {});
    testsupport::settle();
    EXPECT_EQ(navigation.viewControllers().size(), 4);

    ViewControllerExtension::pushToReportWizard(buildingScreen, { Entity(listing("9")) });
    auto* wizard = dynamic_cast<ReportWizardViewController*>(pushedOnto(navigation, 5));
    ASSERT_TRUE(wizard);
    EXPECT_EQ(wizard->entities().first().objectId(), "9");
}

// The service, for as long as it lives, as a loopback peer that takes every connection and never answers:
// a load sent to it stays pending however fast or slow the machine is.
struct SilentService
{
    SilentService()
        : previous(APIClient::rootURL())
    {
        // Port 0 lets the system pick a free one. If listening fails, the root URL is left as it
        // was, so a test should assert isListening before it sends anything.
        if (peer.listen(QHostAddress::LocalHost, 0))
            APIClient::setRootURL(QStringLiteral("http://127.0.0.1:%1").arg(peer.serverPort()));
    }
    // Runs before the members are destroyed, so the old address is back before the listening
    // socket closes.
    ~SilentService() { APIClient::setRootURL(previous); }
    QTcpServer peer;
    QString previous;
};

// A listing is handed over with the data already in the entity, whereas a building is first
// fetched by its number. The silent peer keeps that fetch pending, so the test can look at its
// request without racing a reply.
TEST_F(ScreenNavigationTest, TabletHandsDetailsToTheShell)
{
    SilentService service;
    ASSERT_TRUE(service.peer.isListening());
    useDevice(platform::DeviceProfile::tablet());
    RecordingShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    auto* root = new platform::ViewController;
    platform::NavigationController navigation(root);

    ViewControllerExtension::pushToDetailViewController(root, Entity(listing("7")), true);
    ViewControllerExtension::pushToDetailViewController(root, Entity(building("12")));
    // "x12" is no number, so it must start no load; the pending one checked below is still that
    // for building 12.
    ViewControllerExtension::pushToDetailViewController(root, Entity(building("x12")));
    ViewControllerExtension::pushToReportWizard(root, { Entity(listing("9")) }); // phone only
    testsupport::settle({ .postedSoFar = true });
    // The listing opens at once; the building by its number is loaded first.
    EXPECT_EQ(shell.opened, QStringList({ "listing 7 1" }));
    ASSERT_TRUE(NavigationManager::sharedInstance().pendingLoad());
    EXPECT_EQ(NavigationManager::sharedInstance().pendingLoad()->url().path(), QStringLiteral("/building/12"));
    // Nothing was pushed on the tablet: the stack still holds just the root.
    EXPECT_EQ(navigation.viewControllers().size(), 1);
    // The load still pending must not reach this shell once it is gone.
    NavigationManager::sharedInstance().cleanup();
}
