#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/iPadContainerViewController.h"
#include "Veltmoor/App/iPhoneRootViewController.h"

#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Report/ReportWizardViewController.h"
#include "Veltmoor/Tags/EditTagsViewController.h"
#include "Veltmoor/Tags/TagsViewController.h"
#include "Veltmoor/User/ForgotPasswordSuccessResetViewController.h"
#include "Veltmoor/User/ForgotPasswordViewController.h"
#include "Veltmoor/User/LandingViewController.h"
#include "Veltmoor/User/SigninViewController.h"
#include "Veltmoor/User/SignupViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<StoryboardName, const char*>, 20> names { {
    { StoryboardName::accounts, "Accounts" },
    { StoryboardName::authentication, "Auth" },
    { StoryboardName::building, "Building" },
    { StoryboardName::calculators, "Calculators" },
    { StoryboardName::compare, "Compare" },
    { StoryboardName::iPadCalculators, "iPadCalculators" },
    { StoryboardName::listingHistory, "ListingHistory" },
    { StoryboardName::marketReports, "MarketReports" },
    { StoryboardName::marketReportsDetail, "MarketReportsDetail" },
    { StoryboardName::myListings, "MyListings" },
    { StoryboardName::search, "Search" },
    { StoryboardName::tags, "Tags" },
    { StoryboardName::conversations, "Conversations" },
    { StoryboardName::openHouses, "OpenHouses" },
    { StoryboardName::property, "Property" },
    { StoryboardName::contacts, "Contacts" },
    { StoryboardName::main, "Main" },
    { StoryboardName::historicalTransactions, "HistoricalTransactions" },
    { StoryboardName::popover, "Popover" },
    { StoryboardName::report, "Report" },
} };

} // namespace

namespace StoryboardNames {

QString rawValue(StoryboardName name)
{
    for (const auto& [value, text] : names) {
        if (value == name)
            return QString::fromLatin1(text);
    }
    return QString();
}

std::optional<StoryboardName> fromRawValue(const QString& rawValue)
{
    for (const auto& [value, text] : names) {
        if (rawValue == QLatin1String(text))
            return value;
    }
    return std::nullopt;
}

platform::ViewController* viewController(StoryboardName name, const QString& identifier)
{
    return platform::SceneRegistry::shared().instantiate(rawValue(name), identifier);
}

} // namespace StoryboardNames

namespace Storyboard::Instantiate {

ListingTableViewController* PropertyInfoTableVC(platform::ViewController* parent, std::shared_ptr<Property> property)
{
    ListingTableViewController* screen = ViewControllerExtension::listingTableViewController();
    if (!screen)
        return nullptr;
    screen->parentVC = parent;
    screen->property = std::move(property);
    screen->setHidesBottomBarWhenPushed(true);
    return screen;
}

BuildingTableViewController* BuildingInfoTableVC(platform::ViewController* parent, int buildingID)
{
    BuildingTableViewController* screen = ViewControllerExtension::buildingTableViewController();
    if (!screen)
        return nullptr;
    screen->parentVC = parent;
    screen->buildingId = buildingID;
    return screen;
}

} // namespace Storyboard::Instantiate

namespace Storyboard {

void registerScenes()
{
    platform::SceneRegistry& registry = platform::SceneRegistry::shared();
    const QString property = StoryboardNames::rawValue(StoryboardName::property);
    const QString building = StoryboardNames::rawValue(StoryboardName::building);
    const QString tags = StoryboardNames::rawValue(StoryboardName::tags);
    const QString report = StoryboardNames::rawValue(StoryboardName::report);

    registry.registerScene<ListingTableViewController>(property);
    registry.registerScene<BuildingTableViewController>(building);
    registry.registerScene<EditTagsViewController>(tags);
    registry.registerScene<TagsViewController>(tags);
    // The tags storyboard opens on a navigation stack holding the tags screen.
    const QString tagsNavigation = QStringLiteral("TagsNavigationController");
    registry.registerScene(tags, tagsNavigation,
        [] { return static_cast<platform::ViewController*>(new platform::NavigationController(new TagsViewController)); });
    registry.setInitialScene(tags, tagsNavigation);
    registry.registerScene<ReportWizardViewController>(report);
    // The sign-in window opens on a navigation stack holding the landing screen.
    const QString auth = StoryboardNames::rawValue(StoryboardName::authentication);
    registry.registerScene<LandingViewController>(auth);
    registry.registerScene<SigninViewController>(auth);
    registry.registerScene<SignupViewController>(auth);
    registry.registerScene<ForgotPasswordViewController>(auth);
    registry.registerScene<ForgotPasswordSuccessResetViewController>(auth);
    const QString authNavigation = QStringLiteral("AuthNavigationController");
    registry.registerScene(auth, authNavigation, [] {
        return static_cast<platform::ViewController*>(new platform::NavigationController(new LandingViewController));
    });
    registry.setInitialScene(auth, authNavigation);

    // The main window's roots: the phone shell and the tablet shell.
    const QString main = StoryboardNames::rawValue(StoryboardName::main);
    registry.registerScene<iPhoneRootViewController>(main);
    registry.setInitialScene(main, platform::typeName<iPhoneRootViewController>());
    const QString tabletMain = QStringLiteral("iPadMain");
    registry.registerScene<iPadContainerViewController>(tabletMain);
    registry.setInitialScene(tabletMain, platform::typeName<iPadContainerViewController>());
}

} // namespace Storyboard
