#pragma once

#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Models/Entity.h"

#include "platform/core/Error.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace platform {
class NavigationController;
class TabBarController;
class ViewController;
} // namespace platform
class BuildingTableViewController;
class EditTagsViewController;
class ListingTableViewController;
class TagsViewController;

// Moving between screens the same way on both devices: a phone pushes onto the calling
// screen's navigation stack, a tablet hands the screen to the shell's inspector pane.
namespace ViewControllerExtension {

// Presents over the current context, animated.
void presentModalViewController(
    platform::ViewController* self, platform::ViewController* viewController, std::function<void()> completion = {});
void presentModalNavigationController(platform::ViewController* self,
    platform::NavigationController* navigationController, std::function<void()> completion = {});
// Takes ownership of `viewController`; nothing happens for null, and a screen that cannot be
// shown (no navigation stack, or the tablet shell offline) is deleted.
void pushVC(platform::ViewController* self, platform::ViewController* viewController);
// Another detail screen from a detail screen: pushed on `self`'s stack on the phone (deleted without
// one), in a new navigation stack with a translucent bar in the shell's inspector pane on the tablet.
void showDetailScreen(platform::ViewController* self, platform::ViewController* screen);
void popViewController(platform::ViewController* self);
void dismissViewController(platform::ViewController* self);
void disableSwipeBackGesture(platform::ViewController* self, bool disable);

// The tags storyboard. Each gives a new screen the caller owns, or none when the scene is missing
// or of another class.
EditTagsViewController* editTagsViewController(
    platform::ViewController* parentVC, const QList<Entity>& entities, const TagList& tags);
EditTagsViewController* editTagsViewController(platform::ViewController* parentVC, const Entity& entity);
platform::NavigationController* tagsNavigationController();
// The tags screen of tagsNavigationController(), its parent set to `self`; the navigation stack
// goes with it (delete the screen's navigationController()).
TagsViewController* tagsVC(platform::ViewController* self);

// Opens the listing's or the building's detail screen: pushed on the phone, in the shell on the
// tablet. A building whose identifier is not a whole number opens nothing.
void pushToDetailViewController(
    platform::ViewController* self, const Entity& entity, std::optional<bool> enableReportWizard = std::nullopt);
// Phone only: pushes the report wizard over `entities`; nothing for an empty list.
void pushToReportWizard(platform::ViewController* self, const QList<Entity>& entities);

// Screens by storyboard and scene identifier; the caller owns what it gets.
platform::ViewController* viewController(StoryboardName storyboard, const QString& identifier);
platform::ViewController* propertyStoryboardVC(const QString& identifier);
platform::ViewController* buildingStoryboardVC(const QString& identifier);
ListingTableViewController* listingTableViewController();
BuildingTableViewController* buildingTableViewController();

// Fetches the listing under the HUD, then opens its detail screen: pushed on `self`'s stack on the
// phone (nothing without one), handed to the shell on the tablet. A failure is handed to
// `errorClosure` once the HUD has gone. `self` may go away meanwhile; the screen then opens nowhere.
void presentListingDetailViewController(platform::ViewController* self, int listingId,
    std::function<void(const platform::Error&)> errorClosure = {});

} // namespace ViewControllerExtension

// The app's orientation rules for its navigation and tab-bar controllers: follow the visible screen; with
// none, portrait on a phone and landscape on a tablet, and no autorotation. Every navigation controller
// answers with them once install() has run.
namespace OrientationRules {

int fallbackOrientations(bool phone);
int supportedOrientations(const platform::NavigationController* navigationController);
bool shouldAutorotate(const platform::NavigationController* navigationController);
int supportedOrientations(const platform::TabBarController* tabBarController);
bool shouldAutorotate(const platform::TabBarController* tabBarController);
// Makes every navigation controller of the process answer with the rules above; the app does it once at launch.
void install();

} // namespace OrientationRules
