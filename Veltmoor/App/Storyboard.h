#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace platform {
class ViewController;
}
class BuildingTableViewController;
class ListingTableViewController;
class Property;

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
// A new screen of the scene `identifier`, or none when the storyboard has no such scene.
platform::ViewController* viewController(StoryboardName name, const QString& identifier);
} // namespace StoryboardNames

// Typed factories: each makes one screen, checks its class and sets what it needs.
namespace Storyboard::Instantiate {

// The listing detail screen for `property`, opened from `parent`; hides the bottom bar when pushed.
ListingTableViewController* PropertyInfoTableVC(platform::ViewController* parent, std::shared_ptr<Property> property);
// The building detail screen for the building numbered `buildingID`.
BuildingTableViewController* BuildingInfoTableVC(platform::ViewController* parent, int buildingID);

} // namespace Storyboard::Instantiate

namespace Storyboard {
// Puts every screen the app has built into the scene registry under its storyboard. The app
// calls it once at launch; calling it again changes nothing.
void registerScenes();
} // namespace Storyboard
