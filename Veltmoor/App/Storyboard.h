#pragma once

#include "platform/map/Coordinate.h"
#include "platform/ui/Storyboard.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform {
class NavigationController;
class ViewController;
} // namespace platform

class AccountViewController;
class AddressSearchViewController;
class Building;
class BuildingTableViewController;
class CalculatorViewController;
class ChartTypeSelectorTableViewController;
class ChatViewController;
class CompareViewController;
class Conversation;
class CreateCMAViewController;
class DatePickerViewController;
class DateRangeViewController;
class EditListingViewController;
class ListingHistoryViewController;
class ListingTableViewController;
class MainSearchContainerViewController;
class MapViewController;
class MarketReportChartReorderViewController;
class MarketReportHistoricalPeriodSelectorViewController;
class MarketReportResultDetailItemSelectorViewController;
class MarketReportResultDetailListViewController;
class MarketReportsMainViewController;
class MessagesViewController;
class MyListingsViewController;
class NewListingBuildingViewController;
class NewListingContainerViewController;
class NewListingSubmitViewController;
class NewListingUnitViewController;
class OpenHousesViewController;
class PriceRangeViewController;
class PropertiesMapViewController;
class PropertiesTableViewController;
class Property;
class PropertyAnalyticsViewController;
class SettingsViewController;
class InviteFriendsViewController;
class ShareTagsViewController;
class SortPanelCollectionViewController;
class UnitHistoryListViewController;
class WebViewViewController;
class iPhoneRootViewController;

// The storyboards the screens are grouped in; the raw value is the storyboard's name in the
// scene registry.
enum class StoryboardName {
    accounts,
    authentication,
    building,
    calculators,
    compare,
    iPadCalculators,
    listingHistory,
    marketReports,
    marketReportsDetail,
    myListings,
    search,
    tags,
    conversations,
    openHouses,
    property,
    contacts,
    main,
    historicalTransactions,
    popover,
    report,
};

namespace StoryboardNames {
QString rawValue(StoryboardName name);
std::optional<StoryboardName> fromRawValue(const QString& rawValue);
// The storyboard of this name (a new one each call; nothing is cached).
platform::Storyboard storyboard(StoryboardName name);
// A new screen of the scene `identifier`, or none when the storyboard has no such scene.
platform::ViewController* viewController(StoryboardName name, const QString& identifier);
} // namespace StoryboardNames

// Typed factories: each makes one screen, checks its class and sets what it needs, or gives
// nothing. A screen whose class the app does not have yet always gives nothing, with a debug
// line saying so; notBuiltYet() lists those factories.
namespace Storyboard::Instantiate {

iPhoneRootViewController* RootVC();
// Sets the root screen only when one is given.
PropertiesTableViewController* PropertiesTableVC(iPhoneRootViewController* root = nullptr);
PropertyAnalyticsViewController* PropertyAnalyticsVC();
// The listing detail screen for `property`, opened from `parent`; hides the bottom bar when pushed.
ListingTableViewController* PropertyInfoTableVC(platform::ViewController* parent, std::shared_ptr<Property> property);
// The building detail screen for the building numbered `buildingID`.
BuildingTableViewController* BuildingInfoTableVC(platform::ViewController* parent, int buildingID);
BuildingTableViewController* BuildingInfoTableVC(platform::ViewController* parent, std::shared_ptr<Building> building);
BuildingTableViewController* BuildingInfoTableVCWithPrefetchedBuilding(
    platform::ViewController* parent, std::shared_ptr<Building> building);
// These two always set the root screen, absent included.
PropertiesMapViewController* PropertiesMapVC(iPhoneRootViewController* root = nullptr);
MarketReportsMainViewController* MarketReportsMainVC(iPhoneRootViewController* root = nullptr);
// The single-location map of a detail screen, for `location` (none: the default map).
MapViewController* MapVC(std::optional<platform::map::Coordinate> location);
AddressSearchViewController* AddressSearchVC();
MainSearchContainerViewController* SearchContainerVC();
platform::NavigationController* SearchNavigationController();
platform::NavigationController* SavedSearchesNavigationController();
// The contacts list wrapped in a new navigation stack, titled by the signed-in user's role.
platform::NavigationController* ContactsVC();
// The discussions list's navigation stack, its list showing all discussions.
platform::NavigationController* DiscussionsVC();
// The tags storyboard's navigation stack, when it holds the tags screen.
platform::NavigationController* TagsVC();
ChatViewController* ChatVC(std::shared_ptr<Conversation> conversation = nullptr);
platform::NavigationController* AccountsVC();
SettingsViewController* SettingsVC();
InviteFriendsViewController* InviteFriendsVC();
DatePickerViewController* DatePickerVC();
WebViewViewController* WebViewVC();
PriceRangeViewController* iPadPriceRangeVC();
DateRangeViewController* iPadDateRangeVC();

namespace Analytics {
ChartTypeSelectorTableViewController* ChartTypeSelectorVC();
MarketReportResultDetailListViewController* DetailListVC();
MarketReportResultDetailItemSelectorViewController* DetailItemSelectorVC();
MarketReportChartReorderViewController* ChartReorderVC();
// The phone scene on a phone, the tablet scene on a tablet.
MarketReportHistoricalPeriodSelectorViewController* HistoricalPeriodSelectorVC();
// The scene identifier HistoricalPeriodSelectorVC() uses on this device.
QString historicalPeriodSelectorSceneIdentifier();
} // namespace Analytics

namespace Calculator {
// The scene of the calculator modal's navigation stack, in the phone's and the tablet's storyboards.
inline const QString NavigationScene = QStringLiteral("CalculatorNavigationController");
// The tablet's calculator modal for `property`, in its navigation stack.
platform::NavigationController* iPadEntryVC(std::shared_ptr<Property> property);
} // namespace Calculator

namespace Compare {
platform::NavigationController* NavigationVC();
CompareViewController* VC();
} // namespace Compare

namespace ListingHistory {
ListingHistoryViewController* VC();
} // namespace ListingHistory

namespace UnitHistory {
UnitHistoryListViewController* VC();
} // namespace UnitHistory

namespace OpenHouses {
OpenHousesViewController* VC();
} // namespace OpenHouses

namespace Tags {
ShareTagsViewController* ShareTagsVC();
CreateCMAViewController* CreateCMAVC();
} // namespace Tags

namespace MyListings {
namespace New {
NewListingContainerViewController* VC();
NewListingBuildingViewController* ListingBuildingVC();
NewListingUnitViewController* ListingUnitVC();
NewListingSubmitViewController* ListingSubmitVC();
} // namespace New
namespace Edit {
EditListingViewController* VC();
} // namespace Edit
MyListingsViewController* VC();
} // namespace MyListings

namespace Popover {
SortPanelCollectionViewController* sortPanelCollectionViewController();
} // namespace Popover

} // namespace Storyboard::Instantiate

namespace Storyboard {
// Puts every screen the app has built into the scene registry under its storyboard. The app
// calls it once at launch; calling it again changes nothing.
void registerScenes();
// The factories whose screen class the app does not have yet, as "Storyboard/scene".
QStringList notBuiltYet();
} // namespace Storyboard
