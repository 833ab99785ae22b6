/*
 * Maps storyboard names to their text, makes the app's screens and registers the factories they
 * come from. registerScenes() fills the shared scene registry under a pair of texts, storyboard
 * and scene identifier; the functions in Storyboard::Instantiate ask for the same pair later, set
 * the fields the caller supplied and hand the screen back. Registration therefore has to run
 * before the first screen is asked for, and both sides must spell the pair alike. Storyboard texts
 * come from one table, so the two sides follow it together. A screen that cannot be made comes
 * back as a null pointer, which callers have to expect.
 */
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/App/iPadContainerViewController.h"
#include "Veltmoor/App/iPadRootViewController.h"
#include "Veltmoor/App/iPhoneRootViewController.h"

#include "Veltmoor/Account/AccountViewController.h"
#include "Veltmoor/Account/InviteFriendsViewController.h"
#include "Veltmoor/Account/SettingsViewController.h"
#include "Veltmoor/Account/WebViewViewController.h"
#include "Veltmoor/Boundary/CustomBoundaryViewController.h"
#include "Veltmoor/Calculator/CalculatorViewController.h"
#include "Veltmoor/Calculator/PropertyAnalyticsViewController.h"
#include "Veltmoor/Compare/CompareViewController.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailItemSelectorViewController.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailListViewController.h"
#include "Veltmoor/MarketReports/ChartTypeSelectorTableViewController.h"
#include "Veltmoor/MarketReports/MarketReportChartReorderViewController.h"
#include "Veltmoor/MarketReports/MarketReportHistoricalPeriodSelectorViewController.h"
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"
#include "Veltmoor/Boundary/CustomBoundaryViewController.h"
#include "Veltmoor/Search/AddressSearchViewController.h"
#include "Veltmoor/Search/SavedSearchesTableViewController.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/HistoricalTransactionsViewController.h"
#include "Veltmoor/Detail/ListingHistoryViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Detail/OpenHousesViewController.h"
#include "Veltmoor/Detail/SortPanelCollectionViewController.h"
#include "Veltmoor/Detail/UnitHistoryListViewController.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/MyListings/EditListingViewController.h"
#include "Veltmoor/MyListings/MyListingsViewController.h"
#include "Veltmoor/MyListings/NewListingBuildingViewController.h"
#include "Veltmoor/MyListings/NewListingContainerViewController.h"
#include "Veltmoor/MyListings/NewListingSubmitViewController.h"
#include "Veltmoor/MyListings/NewListingUnitViewController.h"
#include "Veltmoor/Report/CreateCMAViewController.h"
#include "Veltmoor/Report/EditReportListingViewController.h"
#include "Veltmoor/Report/EditShowSheetViewController.h"
#include "Veltmoor/Report/ReportWizardViewController.h"
#include "Veltmoor/Report/SubjectPropertyViewController.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/MessagesViewController.h"
#include "Veltmoor/People/AddAgentViewController.h"
#include "Veltmoor/People/AddClientViewController.h"
#include "Veltmoor/People/ClientDetailViewController.h"
#include "Veltmoor/People/ClientGroupSelectionViewController.h"
#include "Veltmoor/People/ClientGroupsViewController.h"
#include "Veltmoor/People/ContactListingAgentsViewController.h"
#include "Veltmoor/People/SendMessageViewController.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/Results/MapViewController.h"
#include "Veltmoor/Results/PropertiesMapViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/DatePickerViewController.h"
#include "Veltmoor/Search/DateRangeViewController.h"
#include "Veltmoor/Search/NeighborhoodTagListViewController.h"
#include "Veltmoor/Search/PriceRangeViewController.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "Veltmoor/App/MainSearchContainerViewController.h"
#include "Veltmoor/Tags/EditTagTableViewController.h"
#include "Veltmoor/Tags/EditTagsViewController.h"
#include "Veltmoor/Tags/ShareTagsViewController.h"
#include "Veltmoor/Tags/TagsViewController.h"
#include "Veltmoor/User/ForgotPasswordSuccessResetViewController.h"
#include "Veltmoor/User/ForgotPasswordViewController.h"
#include "Veltmoor/User/LandingViewController.h"
#include "Veltmoor/User/SigninViewController.h"
#include "Veltmoor/User/SignupViewController.h"
#include "Veltmoor/User/UserManager.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"

#include <array>
#include <utility>

namespace {

// The one table behind both directions of the name conversion. Enumerator and text need not match:
// StoryboardName::authentication stands for "Auth". The size has to equal the number of rows: more
// rows than the size do not compile, while a larger size would add zeroed rows with a null text,
// which an empty string would then match in fromRawValue(). Each text must stay unique, because
// the first match wins.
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

// Walks the table from the top and converts the text of the first row with this value, so building
// gives "Building". The registration and the screen factories both go through here, so a text
// changed in the table changes for both at once.
QString rawValue(StoryboardName name)
{
    for (const auto& [value, text] : names) {
        if (value == name)
            return QString::fromLatin1(text);
    }
    // Reached for an enumerator that has no row in the table. The caller gets a null QString
    // rather than an error, so a new StoryboardName needs its row before it is used to register or
    // to make a screen.
    return QString();
}

// The reverse of rawValue(), by exact and case-sensitive comparison: "Auth" gives authentication,
// while "auth" and "Authentication" give nothing.
std::optional<StoryboardName> fromRawValue(const QString& rawValue)
{
    for (const auto& [value, text] : names) {
        if (rawValue == QLatin1String(text))
            return value;
    }
    // An unknown text is an ordinary outcome here. "iPadMain", which registerScenes() uses as a
    // literal for the tablet shell, has no row and ends here too.
    return std::nullopt;
}

// Builds a handle from the name alone; the name is not checked here. The factories below ask this
// handle either for a scene by identifier or for the storyboard's initial scene.
platform::Storyboard storyboard(StoryboardName name)
{
    return platform::Storyboard(rawValue(name));
}

// Goes to the registry directly and returns the plain base pointer, with no cast to a screen
// class. A caller that needs a particular class has to test for it, as DiscussionsVC() does, and
// has to delete the object when the test fails.
platform::ViewController* viewController(StoryboardName name, const QString& identifier)
{
    return platform::SceneRegistry::shared().instantiate(rawValue(name), identifier);
}

} // namespace StoryboardNames

namespace {

namespace Scenes = Constants::ViewControllerIdentifiers;
namespace Boards = Constants::StoryboardIdentifiers;

// The factories below whose screen class does not exist yet, each named "Storyboard/scene".
// They give nothing until that screen is built.
const QStringList notBuiltScenes {};

// The factory of a screen the app does not have yet: says so and gives nothing.
std::nullptr_t notBuilt(const QString& storyboard, const QString& scene)
{
    // The two texts are filled in the reverse of the parameter order: scene goes to %1 and
    // storyboard to %2, so a call with ("Tags", "X") logs "The screen X of Tags is not built yet".
    // Passing both to one arg() call replaces them in a single pass, so a percent sign inside the
    // first text is not taken for a placeholder.
    DebugManager::debug(QStringLiteral("The screen %1 of %2 is not built yet").arg(scene, storyboard));
    // Being std::nullptr_t, the result converts to whatever pointer type the calling factory
    // returns, so one helper serves them all without a template.
    return nullptr;
}

} // namespace

namespace Storyboard::Instantiate {

// Gives the phone root by itself. The main storyboard's initial scene is something else: a
// navigation stack around its own new root. A caller of this function has to place the root in a
// stack if it needs one.
iPhoneRootViewController* RootVC()
{
    return StoryboardNames::storyboard(StoryboardName::main)
        .instantiateViewController<iPhoneRootViewController>(Scenes::iPhoneRootViewController);
}

// The root is handed over before the screen is returned, so it is in place when the caller shows
// it. The result can be null.
PropertiesTableViewController* PropertiesTableVC(iPhoneRootViewController* root)
{
    auto* screen = StoryboardNames::storyboard(StoryboardName::main)
                       .instantiateViewController<PropertiesTableViewController>(Scenes::PropertiesTableViewController);
    // A null root skips the setter and leaves the screen as it was built. PropertiesMapVC()
    // differs: it passes a null root on to its screen.
    if (screen && root)
        screen->setRootViewController(root);
    return screen;
}

// The screen belongs to the property storyboard, not to either of the calculator ones, and
// registerScenes() files it there. The caller sets whatever data it needs, as nothing is filled in
// here.
PropertyAnalyticsViewController* PropertyAnalyticsVC()
{
    return StoryboardNames::storyboard(StoryboardName::property)
        .instantiateViewController<PropertyAnalyticsViewController>(Scenes::PropertyAnalyticsViewController);
}

// Prepares a listing's detail screen for pushing. The screen itself comes from the
// ViewControllerExtension helper; this function adds the parent, the listing and the bottom-bar
// setting, and returns null without touching anything when the helper gives no screen.
ListingTableViewController* PropertyInfoTableVC(platform::ViewController* parent, std::shared_ptr<Property> property)
{
    ListingTableViewController* screen = ViewControllerExtension::listingTableViewController();
    if (!screen)
        return nullptr;
    screen->parentVC = parent;
    screen->property = std::move(property);
    // Set here because it has to be known by the time the screen is pushed, which the caller does
    // after this returns. The building factories below do not set it.
    screen->setHidesBottomBarWhenPushed(true);
    return screen;
}

// Opens a building known by its number alone: the screen receives the id and no Building object.
// The overload is chosen by argument type, so a literal 0 lands here as an id, while nullptr goes
// to the overload taking a shared pointer.
BuildingTableViewController* BuildingInfoTableVC(platform::ViewController* parent, int buildingID)
{
    BuildingTableViewController* screen = ViewControllerExtension::buildingTableViewController();
    if (!screen)
        return nullptr;
    screen->parentVC = parent;
    screen->buildingId = buildingID;
    return screen;
}

// For a caller that already holds the Building. It goes through setBuilding() and leaves
// buildingId untouched, in contrast to the overload that takes the number.
BuildingTableViewController* BuildingInfoTableVC(platform::ViewController* parent, std::shared_ptr<Building> building)
{
    auto* screen = StoryboardNames::storyboard(StoryboardName::building)
                       .instantiateViewController<BuildingTableViewController>(Scenes::BuildingTableViewController);
    if (!screen)
        return nullptr;
    screen->parentVC = parent;
    screen->setBuilding(building);
    return screen;
}

// Has its own name because its parameters are the same as those of the overload above, so the two
// could not share one. The difference is where the object goes: into the preFetchedBuilding field,
// without a call to setBuilding().
BuildingTableViewController* BuildingInfoTableVCWithPrefetchedBuilding(
    platform::ViewController* parent, std::shared_ptr<Building> building)
{
    auto* screen = StoryboardNames::storyboard(StoryboardName::building)
                       .instantiateViewController<BuildingTableViewController>(Scenes::BuildingTableViewController);
    if (!screen)
        return nullptr;
    screen->parentVC = parent;
    screen->preFetchedBuilding = std::move(building);
    return screen;
}

// Passes the root on whenever the screen was made, even a null one, so a caller without a root
// calls the setter with null here, unlike in PropertiesTableVC().
PropertiesMapViewController* PropertiesMapVC(iPhoneRootViewController* root)
{
    auto* screen = StoryboardNames::storyboard(StoryboardName::main)
                       .instantiateViewController<PropertiesMapViewController>(Scenes::PropertiesMapViewController);
    if (screen)
        screen->setRootViewController(root);
    return screen;
}

// Takes its identifier from the class name instead of a Scenes constant, which fits
// registerScenes(), where this class is registered without an explicit identifier. An empty
// location is stored as it is, so the screen has to cope with having no coordinate.
MapViewController* MapVC(std::optional<platform::map::Coordinate> location)
{
    auto* screen = StoryboardNames::storyboard(StoryboardName::property)
                       .instantiateViewController<MapViewController>(platform::typeName<MapViewController>());
    if (screen)
        screen->location = location;
    return screen;
}

// The root is a plain field here rather than a setter, and a null root is stored like any other.
MarketReportsMainViewController* MarketReportsMainVC(iPhoneRootViewController* root)
{
    auto* screen = StoryboardNames::storyboard(StoryboardName::marketReports)
                       .instantiateViewController<MarketReportsMainViewController>(Scenes::MarketReportsMainViewController);
    if (screen)
        screen->rootViewController = root;
    return screen;
}

// Gives the bare search screen. The same class is also registered inside a navigation stack under
// AddressSearchNavigationViewController, so a caller who wants the stack must ask for that
// identifier instead.
AddressSearchViewController* AddressSearchVC()
{
    return StoryboardNames::storyboard(StoryboardName::search)
        .instantiateViewController<AddressSearchViewController>(Scenes::AddressSearchViewController);
}

MainSearchContainerViewController* SearchContainerVC()
{
    return StoryboardNames::storyboard(StoryboardName::search)
        .instantiateViewController<MainSearchContainerViewController>(Scenes::MainSearchContainerViewController);
}

// The identifier names the table screen, yet the factory registered under it makes a navigation
// stack with a SearchTableViewController as its root. The type asked for must therefore be the
// navigation controller; the form is the first entry of its viewControllers().
platform::NavigationController* SearchNavigationController()
{
    return StoryboardNames::storyboard(StoryboardName::search)
        .instantiateViewController<platform::NavigationController>(Scenes::SearchTableViewController);
}

// Two identifiers exist for the saved searches: this one leads to the stack,
// SavedSearchesTableViewController to the bare table. Swapping them would change the class that is
// made and no longer fit the type asked for here.
platform::NavigationController* SavedSearchesNavigationController()
{
    return StoryboardNames::storyboard(StoryboardName::search)
        .instantiateViewController<platform::NavigationController>(Scenes::SavedSearchesNavigationViewController);
}

// Builds the contact list as a picker and wraps it in a new navigation stack. The contacts
// storyboard registers the bare list, so the stack is made here, after the list has its settings.
// When the list cannot be made, no empty stack is returned either.
platform::NavigationController* ContactsVC()
{
    auto* list = StoryboardNames::storyboard(StoryboardName::contacts)
                     .instantiateViewController<VeltmoorUserListViewController>(Scenes::VeltmoorUserListViewController);
    if (!list)
        return nullptr;
    list->shouldPerformFadeDismiss = false;
    // The title names the other side of the relationship: a broker picks a client and reads
    // "SELECT CLIENT", a client picks an agent and reads "SELECT AGENT". With Role::Unknown the
    // titleText the list was built with stays. There is no default branch, so a role added later
    // would also keep that title until it gets a case.
    switch (UserManager::sharedManager().currentUserRole()) {
    case Role::Broker:
        list->titleText = QStringLiteral("select client").toUpper();
        break;
    case Role::Client:
        list->titleText = QStringLiteral("select agent").toUpper();
        break;
    case Role::Unknown:
        break;
    }
    return new platform::NavigationController(list);
}

// Makes the inbox stack and switches its root to show all messages. The result is checked step by
// step: the object must be a navigation controller, its stack must not be empty, and the first
// screen must be a MessagesViewController. A failure at any step leaves inbox null, and a
// dynamic_cast of a null pointer just gives null, so one test covers every case.
platform::NavigationController* DiscussionsVC()
{
    platform::ViewController* made = StoryboardNames::viewController(StoryboardName::conversations, Scenes::Messages);
    auto* navigation = dynamic_cast<platform::NavigationController*>(made);
    const QList<platform::ViewController*> stack = navigation ? navigation->viewControllers() : QList<platform::ViewController*>();
    auto* inbox = stack.isEmpty() ? nullptr : dynamic_cast<MessagesViewController*>(stack.first());
    if (!inbox) {
        // Deletes through made and not through navigation: if the scene gave some other screen,
        // navigation is null while made still points to an object that nobody else would free.
        // When nothing was made, deleting null does nothing.
        delete made;
        return nullptr;
    }
    // Set before the stack is returned, so the inbox has the flag by the time a caller can show
    // it.
    inbox->allMessages = true;
    return navigation;
}

// Takes the initial scene of the tags storyboard, which registerScenes() sets to a stack around a
// TagsViewController. The root's class is checked though nothing is set on it, so a caller may
// rely on a non-null result having the tags screen first.
platform::NavigationController* TagsVC()
{
    platform::ViewController* made = StoryboardNames::storyboard(StoryboardName::tags).instantiateInitialViewController();
    auto* navigation = dynamic_cast<platform::NavigationController*>(made);
    const QList<platform::ViewController*> stack = navigation ? navigation->viewControllers() : QList<platform::ViewController*>();
    if (!navigation || stack.isEmpty() || !dynamic_cast<TagsViewController*>(stack.first())) {
        delete made;
        return nullptr;
    }
    return navigation;
}

// The conversation is moved into the screen, and only when there is one. With a null result the
// function's own reference to the conversation is simply dropped on return.
ChatViewController* ChatVC(std::shared_ptr<Conversation> conversation)
{
    auto* chat = StoryboardNames::storyboard(StoryboardName::conversations)
                     .instantiateViewController<ChatViewController>(Scenes::ChatViewController);
    if (chat)
        chat->setConversation(std::move(conversation));
    return chat;
}

// Checks just that the initial scene is a navigation stack. The class of its root is not tested,
// unlike in TagsVC(), so a caller that reaches for the account panel inside must make that check
// itself.
platform::NavigationController* AccountsVC()
{
    platform::ViewController* made = StoryboardNames::storyboard(StoryboardName::accounts).instantiateInitialViewController();
    auto* navigation = dynamic_cast<platform::NavigationController*>(made);
    // An object of another class is freed here, and the null navigation pointer is what the caller
    // gets. If nothing was made, both pointers are null and the delete has no effect.
    if (!navigation)
        delete made;
    return navigation;
}

SettingsViewController* SettingsVC()
{
    return StoryboardNames::storyboard(StoryboardName::accounts)
        .instantiateViewController<SettingsViewController>(Scenes::SettingsViewController);
}

InviteFriendsViewController* InviteFriendsVC()
{
    return StoryboardNames::storyboard(StoryboardName::accounts)
        .instantiateViewController<InviteFriendsViewController>(Scenes::InviteFriendsViewController);
}

DatePickerViewController* DatePickerVC()
{
    return StoryboardNames::storyboard(StoryboardName::search)
        .instantiateViewController<DatePickerViewController>(Scenes::DatePickerViewController);
}

// The web page screen is filed under the authentication storyboard and is used from there whatever
// page it shows. Looking for it under accounts, where its header's folder points, would miss the
// registration.
WebViewViewController* WebViewVC()
{
    return StoryboardNames::storyboard(StoryboardName::authentication)
        .instantiateViewController<WebViewViewController>(Scenes::WebViewViewController);
}

// The tablet identifier gives the picker without a navigation stack. The same class sits inside a
// stack under PriceRangeNavigationController, which is the phone's way in.
PriceRangeViewController* iPadPriceRangeVC()
{
    return StoryboardNames::storyboard(StoryboardName::search)
        .instantiateViewController<PriceRangeViewController>(Scenes::PriceRangeViewControlleriPad);
}

// Works like the price picker: a bare DateRangeViewController here, and one inside a stack under
// "DateRangeNavigationController".
DateRangeViewController* iPadDateRangeVC()
{
    return StoryboardNames::storyboard(StoryboardName::search)
        .instantiateViewController<DateRangeViewController>(Scenes::DateRangeViewControlleriPad);
}

namespace Analytics {

ChartTypeSelectorTableViewController* ChartTypeSelectorVC()
{
    return StoryboardNames::storyboard(StoryboardName::marketReports)
        .instantiateViewController<ChartTypeSelectorTableViewController>(Scenes::ChartTypeSelectorTableViewController);
}

// Returns the screen when it can be made; otherwise notBuilt() writes a debug line naming scene
// and storyboard, and the caller gets null. The list lives in the marketReportsDetail storyboard,
// apart from the other market-report screens.
MarketReportResultDetailListViewController* DetailListVC()
{
    if (auto* screen = StoryboardNames::storyboard(StoryboardName::marketReportsDetail)
                           .instantiateViewController<MarketReportResultDetailListViewController>(
                               Scenes::MarketReportResultDetailListViewController))
        return screen;
    // The storyboard's name comes from the Boards constants here and serves the log line alone;
    // the lookup above used the name table. A renamed storyboard needs both changed for the
    // message to stay true.
    return notBuilt(Boards::MarketReportsDetail, Scenes::MarketReportResultDetailListViewController);
}

// Has the same logged fallback as DetailListVC(), but looks in the marketReports storyboard, where
// the item selector is registered.
MarketReportResultDetailItemSelectorViewController* DetailItemSelectorVC()
{
    if (auto* screen = StoryboardNames::storyboard(StoryboardName::marketReports)
                           .instantiateViewController<MarketReportResultDetailItemSelectorViewController>(
                               Scenes::MarketReportResultDetailItemSelectorViewController))
        return screen;
    return notBuilt(Boards::MarketReports, Scenes::MarketReportResultDetailItemSelectorViewController);
}

MarketReportChartReorderViewController* ChartReorderVC()
{
    return StoryboardNames::storyboard(StoryboardName::marketReports)
        .instantiateViewController<MarketReportChartReorderViewController>(Scenes::MarketReportChartReorderViewController);
}

// Picks the scene by device: the phone has its own identifier, and anything that is not a phone
// gets the tablet's. Both identifiers are registered with the same class, so the type that
// HistoricalPeriodSelectorVC() asks for holds in either case.
QString historicalPeriodSelectorSceneIdentifier()
{
    return DeviceManager::sharedInstance().iPhone() ? Scenes::MarketReportHistoricalPeriodSelectorViewController
                                                    : Scenes::MarketReportHistoricalPeriodSelectorViewControlleriPad;
}

MarketReportHistoricalPeriodSelectorViewController* HistoricalPeriodSelectorVC()
{
    return StoryboardNames::storyboard(StoryboardName::marketReports)
        .instantiateViewController<MarketReportHistoricalPeriodSelectorViewController>(
            historicalPeriodSelectorSceneIdentifier());
}

} // namespace Analytics

namespace Calculator {
// Opens the tablet's calculator stack with the listing already set. The checks run as in
// DiscussionsVC(): navigation controller, non-empty stack, then a CalculatorViewController as the
// first screen; if one fails, the object is deleted and null is returned.
platform::NavigationController* iPadEntryVC(std::shared_ptr<Property> property)
{
    platform::ViewController* made
        = StoryboardNames::storyboard(StoryboardName::iPadCalculators).instantiateInitialViewController();
    auto* navigation = dynamic_cast<platform::NavigationController*>(made);
    const QList<platform::ViewController*> stack
        = navigation ? navigation->viewControllers() : QList<platform::ViewController*>();
    auto* calculator = stack.isEmpty() ? nullptr : dynamic_cast<CalculatorViewController*>(stack.first());
    if (!calculator) {
        delete made;
        return nullptr;
    }
    // The listing is moved in last, after every check has passed. The field belongs to the
    // calculator at the root, so setting it on the returned stack would not be possible without
    // finding that screen again.
    calculator->property = std::move(property);
    return navigation;
}
} // namespace Calculator

namespace Compare {
// Gives the compare screen inside its stack, from the storyboard's initial scene, and returns null
// unless the first screen really is a CompareViewController. Use VC() below for the screen without
// a stack; each call to either makes a new screen.
platform::NavigationController* NavigationVC()
{
    platform::ViewController* made
        = StoryboardNames::storyboard(StoryboardName::compare).instantiateInitialViewController();
    auto* navigation = dynamic_cast<platform::NavigationController*>(made);
    const QList<platform::ViewController*> stack
        = navigation ? navigation->viewControllers() : QList<platform::ViewController*>();
    if (!navigation || stack.isEmpty() || !dynamic_cast<CompareViewController*>(stack.first())) {
        delete made;
        return nullptr;
    }
    return navigation;
}

CompareViewController* VC()
{
    // The screen alone, for a pane of the tablet shell: the same scene as the stack's root.
    return StoryboardNames::storyboard(StoryboardName::compare)
        .instantiateViewController<CompareViewController>(platform::typeName<CompareViewController>());
}
} // namespace Compare

namespace ListingHistory {
ListingHistoryViewController* VC()
{
    return StoryboardNames::storyboard(StoryboardName::listingHistory)
        .instantiateViewController<ListingHistoryViewController>(Scenes::ListingHistoryViewController);
}
} // namespace ListingHistory

namespace UnitHistory {
// The unit's history shares the listingHistory storyboard with the listing's price history above;
// the two are told apart by identifier alone.
UnitHistoryListViewController* VC()
{
    return StoryboardNames::storyboard(StoryboardName::listingHistory)
        .instantiateViewController<UnitHistoryListViewController>(Scenes::UnitHistoryListViewController);
}
} // namespace UnitHistory

namespace OpenHouses {
OpenHousesViewController* VC()
{
    return StoryboardNames::storyboard(StoryboardName::openHouses)
        .instantiateViewController<OpenHousesViewController>(Scenes::OpenHousesViewController);
}
} // namespace OpenHouses

namespace Tags {
ShareTagsViewController* ShareTagsVC()
{
    return StoryboardNames::storyboard(StoryboardName::tags)
        .instantiateViewController<ShareTagsViewController>(Scenes::ShareTagsViewController);
}

// This screen is filed under the tags storyboard, although its class sits with the report screens.
// The registration uses tags as well, and moving one without the other would leave this lookup
// without a match.
CreateCMAViewController* CreateCMAVC()
{
    CreateCMAViewController* screen = StoryboardNames::storyboard(StoryboardName::tags)
                                          .instantiateViewController<CreateCMAViewController>(Scenes::CreateCMAViewController);
    // As with the listing detail screen, the bottom bar has to be switched off before the caller
    // pushes the screen.
    if (screen)
        screen->setHidesBottomBarWhenPushed(true);
    return screen;
}
} // namespace Tags

namespace MyListings {
namespace New {
// The listing flow's screens are registered by class alone but fetched with Scenes constants. That
// works as long as each constant equals the identifier the registry derives from the class, so
// renaming a class means checking its constant too. The same holds for the two steps and the
// submit screen below.
NewListingContainerViewController* VC()
{
    return StoryboardNames::storyboard(StoryboardName::myListings)
        .instantiateViewController<NewListingContainerViewController>(Scenes::NewListingContainerViewController);
}

NewListingBuildingViewController* ListingBuildingVC()
{
    return StoryboardNames::storyboard(StoryboardName::myListings)
        .instantiateViewController<NewListingBuildingViewController>(Scenes::NewListingBuildingViewController);
}

NewListingUnitViewController* ListingUnitVC()
{
    return StoryboardNames::storyboard(StoryboardName::myListings)
        .instantiateViewController<NewListingUnitViewController>(Scenes::NewListingUnitViewController);
}

NewListingSubmitViewController* ListingSubmitVC()
{
    return StoryboardNames::storyboard(StoryboardName::myListings)
        .instantiateViewController<NewListingSubmitViewController>(Scenes::NewListingSubmitViewController);
}
} // namespace New

namespace Edit {
EditListingViewController* VC()
{
    return StoryboardNames::storyboard(StoryboardName::myListings)
        .instantiateViewController<EditListingViewController>(Scenes::EditListingViewController);
}
} // namespace Edit

// Sits directly in MyListings, beside the New and Edit namespaces that also have a function called
// VC(). The enclosing namespace decides which screen is meant, so calls should stay qualified.
MyListingsViewController* VC()
{
    return StoryboardNames::storyboard(StoryboardName::myListings)
        .instantiateViewController<MyListingsViewController>(Scenes::MyListingsViewController);
}
} // namespace MyListings

namespace Popover {
SortPanelCollectionViewController* sortPanelCollectionViewController()
{
    return StoryboardNames::storyboard(StoryboardName::popover)
        .instantiateViewController<SortPanelCollectionViewController>(Scenes::sortPanelCollectionViewController);
}
} // namespace Popover

} // namespace Storyboard::Instantiate

namespace Storyboard {

// Returns a copy of the constant list. notBuilt() does not add to it: a factory that falls back at
// run time leaves a debug line and no entry here.
QStringList notBuiltYet()
{
    return notBuiltScenes;
}

// Fills the shared registry; nothing on screen is created yet, since each entry just holds the
// means to make its screen on request. A new screen needs an entry here under the same storyboard
// and identifier that its factory above asks for. Entries without an explicit identifier go by the
// class, while those with a lambda name the identifier and can return a screen already wrapped in
// a navigation stack.
void registerScenes()
{
    platform::SceneRegistry& registry = platform::SceneRegistry::shared();
    // The storyboard texts are taken from the name table, not typed again, so registering and
    // looking up cannot drift apart. These four are used in several places further down.
    const QString property = StoryboardNames::rawValue(StoryboardName::property);
    const QString building = StoryboardNames::rawValue(StoryboardName::building);
    const QString tags = StoryboardNames::rawValue(StoryboardName::tags);
    const QString report = StoryboardNames::rawValue(StoryboardName::report);

    registry.registerScene<ListingTableViewController>(property);
    // The agent's own listings and the new-listing flow.
    const QString myListings = StoryboardNames::rawValue(StoryboardName::myListings);
    registry.registerScene<MyListingsViewController>(myListings);
    registry.registerScene<EditListingViewController>(myListings);
    registry.registerScene<NewListingContainerViewController>(myListings);
    registry.registerScene<NewListingBuildingViewController>(myListings);
    registry.registerScene<NewListingUnitViewController>(myListings);
    registry.registerScene<NewListingSubmitViewController>(myListings);
    // The single-location map the detail screens open.
    registry.registerScene<MapViewController>(property);
    registry.registerScene<BuildingTableViewController>(building);
    registry.registerScene<EditTagsViewController>(tags);
    registry.registerScene<EditTagTableViewController>(tags);
    registry.registerScene<TagsViewController>(tags);
    // The cast gives the lambda the base pointer as its return type, whichever screen it makes.
    // The object is created with new on each request and belongs to whoever asked for it, which is
    // why the factories above delete a result they reject.
    registry.registerScene(tags, Scenes::ShareTagsViewController,
        [] { return static_cast<platform::ViewController*>(new ShareTagsViewController); });
    // The tags storyboard opens on a navigation stack holding the tags screen.
    const QString tagsNavigation = QStringLiteral("TagsNavigationController");
    // The plain tags screen is registered just above as well, so the class can be had both bare
    // and as the root of a stack. The identifier is a local text used for this entry and the
    // initial scene below.
    registry.registerScene(tags, tagsNavigation,
        [] { return static_cast<platform::ViewController*>(new platform::NavigationController(new TagsViewController)); });
    // TagsVC() asks the storyboard for its initial scene and names no identifier, so it depends on
    // this line. Pointing it at the bare tags screen would make TagsVC() fail its check for a
    // navigation stack and return null.
    registry.setInitialScene(tags, tagsNavigation);
    registry.registerScene<ReportWizardViewController>(report);
    registry.registerScene<SubjectPropertyViewController>(report);
    // The subject property has two entries: the bare screen by its class, and this one inside a
    // stack, under an identifier that the class itself supplies.
    registry.registerScene(report, SubjectPropertyViewController::navigationSceneIdentifier, [] {
        return static_cast<platform::ViewController*>(new platform::NavigationController(new SubjectPropertyViewController));
    });
    registry.registerScene<EditReportListingViewController>(report);
    // The inbox of discussions on its own navigation stack.
    registry.registerScene(StoryboardNames::rawValue(StoryboardName::conversations), Scenes::Messages, [] {
        return static_cast<platform::ViewController*>(new platform::NavigationController(new MessagesViewController));
    });
    // Registered under tags because CreateCMAVC() looks there; the report storyboard holds the
    // other report screens.
    registry.registerScene<CreateCMAViewController>(tags);
    // The compare storyboard opens on a navigation stack holding the compare screen.
    const QString compare = StoryboardNames::rawValue(StoryboardName::compare);
    const QString compareNavigation = QStringLiteral("CompareNavigationController");
    registry.registerScene(compare, compareNavigation,
        [] { return static_cast<platform::ViewController*>(new platform::NavigationController(new CompareViewController)); });
    // Compare::NavigationVC() relies on this initial scene, while Compare::VC() finds the bare
    // screen through the class registration on the next line. Both entries are needed, one for
    // each function.
    registry.setInitialScene(compare, compareNavigation);
    registry.registerScene<CompareViewController>(compare);
    registry.registerScene<EditShowSheetViewController>(report);
    registry.registerScene<OpenHousesViewController>(StoryboardNames::rawValue(StoryboardName::openHouses));
    // The sort choices the detail screens open over their teasers.
    registry.registerScene<SortPanelCollectionViewController>(StoryboardNames::rawValue(StoryboardName::popover));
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
    // The landing screen is registered alone and as the root of this stack. Opening the storyboard
    // by its initial scene gives the stack, so the sign-in screens have something to be pushed
    // onto.
    registry.setInitialScene(auth, authNavigation);

    // The main window's roots: the phone shell and the tablet shell.
    const QString main = StoryboardNames::rawValue(StoryboardName::main);
    registry.registerScene<iPhoneRootViewController>(main);
    // The identifier is spelled out for the table and the map of results, using the same constants
    // as PropertiesTableVC() and PropertiesMapVC(). Neither entry passes a root: the screens come
    // out without one, and those two functions set it afterwards.
    registry.registerScene(main, Scenes::PropertiesTableViewController,
        [] { return static_cast<platform::ViewController*>(new PropertiesTableViewController); });
    registry.registerScene(main, Scenes::PropertiesMapViewController,
        [] { return static_cast<platform::ViewController*>(new PropertiesMapViewController); });
    // On the phone the main window opens on a navigation stack whose first screen is the root.
    const QString rootNavigation = QStringLiteral("RootNavigationController");
    registry.registerScene(main, rootNavigation, [] {
        return static_cast<platform::ViewController*>(new platform::NavigationController(new iPhoneRootViewController));
    });
    // Opening the main storyboard gives a stack with a new root inside, whereas RootVC() gives a
    // root alone by its identifier.
    registry.setInitialScene(main, rootNavigation);
    // This storyboard has no StoryboardName, so rawValue() cannot supply its text and the typed
    // factories above do not reach it. Code that opens the tablet shell has to use exactly this
    // text.
    const QString tabletMain = QStringLiteral("iPadMain");
    registry.registerScene<iPadContainerViewController>(tabletMain);
    registry.registerScene<iPadRootViewController>(tabletMain);
    // The container is the tablet's first screen and stands without a navigation stack. It was
    // registered by class, so the initial scene is named through typeName, which yields the
    // matching identifier.
    registry.setInitialScene(tabletMain, platform::typeName<iPadContainerViewController>());

    // The search form's range and date pickers: the tablet's scenes, the calendar picker, and on the phone
    // the navigation stacks the form's segues present, each holding its picker as the root.
    const QString search = StoryboardNames::rawValue(StoryboardName::search);
    registry.registerScene(search, Scenes::PriceRangeViewControlleriPad,
        [] { return static_cast<platform::ViewController*>(new PriceRangeViewController); });
    registry.registerScene(search, Scenes::DateRangeViewControlleriPad,
        [] { return static_cast<platform::ViewController*>(new DateRangeViewController); });
    // The search form in its navigation stack, and the container that embeds it.
    registry.registerScene(search, Scenes::SearchTableViewController, [] {
        // SearchNavigationController() expects a navigation stack under this identifier although
        // the constant names the table screen. Registering the bare form here would break that
        // function.
        return static_cast<platform::ViewController*>(new platform::NavigationController(new SearchTableViewController));
    });
    registry.registerScene(search, Scenes::MainSearchContainerViewController,
        [] { return static_cast<platform::ViewController*>(new MainSearchContainerViewController); });
    registry.registerScene(search, Scenes::DatePickerViewController,
        [] { return static_cast<platform::ViewController*>(new DatePickerViewController); });
    // The phone's variant of the price picker: the same class as the tablet's scene above, with a
    // stack around it. Whoever receives it holds a navigation controller and finds the picker as
    // its first screen.
    registry.registerScene(search, Scenes::PriceRangeNavigationController, [] {
        return static_cast<platform::ViewController*>(new platform::NavigationController(new PriceRangeViewController));
    });
    // This identifier is a literal here, not a Scenes constant, so a change to the text has to be
    // repeated by hand wherever the scene is requested.
    registry.registerScene(search, QStringLiteral("DateRangeNavigationController"), [] {
        return static_cast<platform::ViewController*>(new platform::NavigationController(new DateRangeViewController));
    });
    // The location pickers the form pushes: the neighborhoods and the boundary drawing.
    registry.registerScene(search, Scenes::NeighborhoodSearchViewController,
        [] { return static_cast<platform::ViewController*>(new NeighborhoodSearchViewController); });
    registry.registerScene(search, Scenes::CustomBoundaryViewController,
        [] { return static_cast<platform::ViewController*>(new CustomBoundaryViewController); });
    // Belongs to the authentication storyboard, where WebViewVC() looks for it, though it is
    // registered among the search screens.
    registry.registerScene(auth, Scenes::WebViewViewController,
        [] { return static_cast<platform::ViewController*>(new WebViewViewController); });
    // The search by address and the saved searches, each in its navigation stack.
    registry.registerScene(search, Scenes::AddressSearchViewController,
        [] { return static_cast<platform::ViewController*>(new AddressSearchViewController); });
    registry.registerScene(search, Scenes::AddressSearchNavigationViewController, [] {
        return static_cast<platform::ViewController*>(new platform::NavigationController(new AddressSearchViewController));
    });
    registry.registerScene(search, Scenes::SavedSearchesTableViewController,
        [] { return static_cast<platform::ViewController*>(new SavedSearchesTableViewController); });
    // The stack that SavedSearchesNavigationController() returns. The entry above gives the same
    // table without a stack, and each request to either makes a separate table.
    registry.registerScene(search, Scenes::SavedSearchesNavigationViewController, [] {
        return static_cast<platform::ViewController*>(
            new platform::NavigationController(new SavedSearchesTableViewController));
    });
    // The market-report screen of the phone's charts tab, and the account panel in its navigation stack.
    registry.registerScene(StoryboardNames::rawValue(StoryboardName::marketReports),
        Scenes::MarketReportsMainViewController,
        [] { return static_cast<platform::ViewController*>(new MarketReportsMainViewController); });
    // The market report's companions: the catalogue panel, the reorder screen and the year picker.
    const QString marketReports = StoryboardNames::rawValue(StoryboardName::marketReports);
    registry.registerScene(marketReports, Scenes::ChartTypeSelectorTableViewController,
        [] { return static_cast<platform::ViewController*>(new ChartTypeSelectorTableViewController); });
    // The lists behind a chart's pieces, and the piece picker that leads to them.
    registry.registerScene(StoryboardNames::rawValue(StoryboardName::marketReportsDetail),
        Scenes::MarketReportResultDetailListViewController,
        [] { return static_cast<platform::ViewController*>(new MarketReportResultDetailListViewController); });
    registry.registerScene(marketReports, Scenes::MarketReportResultDetailItemSelectorViewController,
        [] { return static_cast<platform::ViewController*>(new MarketReportResultDetailItemSelectorViewController); });
    registry.registerScene(marketReports, Scenes::MarketReportChartReorderViewController,
        [] { return static_cast<platform::ViewController*>(new MarketReportChartReorderViewController); });
    // One factory goes under both device identifiers, since the phone and the tablet use the same
    // class. With one of them left out, HistoricalPeriodSelectorVC() would find no scene on that
    // device.
    for (const QString& scene : { Scenes::MarketReportHistoricalPeriodSelectorViewController,
             Scenes::MarketReportHistoricalPeriodSelectorViewControlleriPad })
        registry.registerScene(marketReports, scene,
            [] { return static_cast<platform::ViewController*>(new MarketReportHistoricalPeriodSelectorViewController); });
    const QString accounts = StoryboardNames::rawValue(StoryboardName::accounts);
    const QString accountsNavigation = QStringLiteral("AccountsNavigationController");
    registry.registerScene(accounts, accountsNavigation, [] {
        return static_cast<platform::ViewController*>(new platform::NavigationController(new AccountViewController));
    });
    // AccountsVC() opens the storyboard by this initial scene and accepts nothing but a navigation
    // controller, so the panel has to stay wrapped.
    registry.setInitialScene(accounts, accountsNavigation);
    // The profile editor and the invitations, which the panel opens.
    registry.registerScene(accounts, Scenes::SettingsViewController,
        [] { return static_cast<platform::ViewController*>(new SettingsViewController); });
    registry.registerScene(accounts, Scenes::InviteFriendsViewController,
        [] { return static_cast<platform::ViewController*>(new InviteFriendsViewController); });
    // The boundary drawing screen the search form pushes from its location row.
    registry.registerScene(search, Scenes::CustomBoundaryViewController,
        [] { return static_cast<platform::ViewController*>(new CustomBoundaryViewController); });
    // The neighborhood picker's one-row variant, which only a scene of the search storyboard makes.
    registry.registerScene(search, Scenes::NeighborhoodTagListViewController,
        [] { return static_cast<platform::ViewController*>(new NeighborhoodTagListViewController); });

    // The contact list, the screens it opens (a person's card, the group screens, the add forms), and the
    // discussion it opens in share mode.
    const QString contacts = StoryboardNames::rawValue(StoryboardName::contacts);
    // Registered without a stack, because ContactsVC() sets the list's title and dismiss setting
    // first and then wraps it itself. A stack here would no longer match the class that function
    // asks for.
    registry.registerScene(contacts, Scenes::VeltmoorUserListViewController,
        [] { return static_cast<platform::ViewController*>(new VeltmoorUserListViewController); });
    registry.registerScene(contacts, Scenes::ClientDetailViewController,
        [] { return static_cast<platform::ViewController*>(new ClientDetailViewController); });
    registry.registerScene(contacts, Scenes::ClientGroupsViewController,
        [] { return static_cast<platform::ViewController*>(new ClientGroupsViewController); });
    registry.registerScene(contacts, Scenes::ClientGroupSelectionViewController,
        [] { return static_cast<platform::ViewController*>(new ClientGroupSelectionViewController); });
    registry.registerScene(contacts, Scenes::AddClientViewController,
        [] { return static_cast<platform::ViewController*>(new AddClientViewController); });
    registry.registerScene(contacts, Scenes::AddAgentViewController,
        [] { return static_cast<platform::ViewController*>(new AddAgentViewController); });
    // The bare discussion screen, which ChatVC() fills with its conversation. The inbox shares
    // this storyboard but comes with its own stack, so the two identifiers yield different kinds
    // of object.
    registry.registerScene(StoryboardNames::rawValue(StoryboardName::conversations), Scenes::ChatViewController,
        [] { return static_cast<platform::ViewController*>(new ChatViewController); });
    // The two e-mail forms to listing agents: one listing's, and several listings' at once.
    registry.registerScene(StoryboardNames::rawValue(StoryboardName::conversations), Scenes::SendMessageViewController,
        [] { return static_cast<platform::ViewController*>(new SendMessageViewController); });
    registry.registerScene<ContactListingAgentsViewController>(contacts);

    // The mortgage calculator: on the phone a navigation stack whose first screen is the modal, on the
    // tablet the same stack as the storyboard's initial scene; and the listing's analytics screen.
    const QString calculators = StoryboardNames::rawValue(StoryboardName::calculators);
    registry.registerScene<CalculatorViewController>(calculators);
    // The phone's storyboard gets the stack under NavigationScene and is given no initial scene
    // here, so a caller has to ask for it by that identifier.
    registry.registerScene(calculators, Instantiate::Calculator::NavigationScene, [] {
        return static_cast<platform::ViewController*>(new platform::NavigationController(new CalculatorViewController));
    });
    const QString iPadCalculators = StoryboardNames::rawValue(StoryboardName::iPadCalculators);
    // Uses the same scene identifier as the phone's entry; the storyboard name keeps the two
    // apart.
    registry.registerScene(iPadCalculators, Instantiate::Calculator::NavigationScene, [] {
        return static_cast<platform::ViewController*>(new platform::NavigationController(new CalculatorViewController));
    });
    // Calculator::iPadEntryVC() opens the tablet storyboard by its initial scene and looks for the
    // calculator as the first screen of the stack. Without this line it would have no scene to
    // open.
    registry.setInitialScene(iPadCalculators, Instantiate::Calculator::NavigationScene);
    registry.registerScene(property, Scenes::PropertyAnalyticsViewController,
        [] { return static_cast<platform::ViewController*>(new PropertyAnalyticsViewController); });

    // The unit's history and the listing's price history.
    const QString listingHistory = StoryboardNames::rawValue(StoryboardName::listingHistory);
    // Both history screens go under one storyboard and are registered by class, so the constants
    // used by UnitHistory::VC() and ListingHistory::VC() must equal the identifiers derived from
    // these classes.
    registry.registerScene<UnitHistoryListViewController>(listingHistory);
    registry.registerScene<ListingHistoryViewController>(listingHistory);

    // A building's recorded sales, which the building screen opens.
    registry.registerScene(StoryboardNames::rawValue(StoryboardName::historicalTransactions),
        Scenes::historicalTransactions,
        [] { return static_cast<platform::ViewController*>(new HistoricalTransactionsViewController); });
}

} // namespace Storyboard
