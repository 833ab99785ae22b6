/*
 * Moves between screens in the two layouts of the app and decides which orientations they allow.
 * On the phone, detail screens are pushed on the caller's own navigation stack; elsewhere they are
 * wrapped in a new navigation controller or named to `NavigationManager`, which updates the
 * inspector. Screens come from storyboards by class name and are checked for their type before
 * use. A function that is handed a screen or makes one also disposes of it when there is nowhere
 * to show it, so callers must not use a screen after passing it on.
 */
#include "Veltmoor/Extension/Navigation.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"

#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingDetailViewModel.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Report/ReportWizardViewController.h"
#include "Veltmoor/Tags/EditTagsViewController.h"
#include "Veltmoor/Tags/TagsViewController.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUtils/Extension/UIDevice.h"
#include "VeltmoorUtils/Extension/UIViewController.h"

#include "platform/ui/NavigationBar.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

namespace ViewControllerExtension {

// The presentation style has to be set before `present`, which acts on it. With either pointer
// null nothing happens: `completion` is not called and the screen stays the caller's.
void presentModalViewController(
    platform::ViewController* self, platform::ViewController* viewController, std::function<void()> completion)
{
    if (!self || !viewController)
        return;
    viewController->setModalPresentationStyle(platform::ModalPresentationStyle::overCurrentContext);
    self->present(viewController, true, std::move(completion));
}

void presentModalNavigationController(platform::ViewController* self,
    platform::NavigationController* navigationController, std::function<void()> completion)
{
    if (!self || !navigationController)
        return;
    navigationController->setModalPresentationStyle(platform::ModalPresentationStyle::formSheet);
    self->present(navigationController, true, std::move(completion));
}

// Takes over `viewController`: it is shown, or deleted when it cannot be. `showDetailScreen`
// differs in that it leaves the bottom bar's setting alone and does not ask whether the app is
// offline.
void pushVC(platform::ViewController* self, platform::ViewController* viewController)
{
    if (!viewController)
        return;
    if (DeviceManager::sharedInstance().iPhone()) {
        // Set before the push, since the stack reads it as the screen goes on.
        viewController->setHidesBottomBarWhenPushed(true);
        if (self && self->navigationController())
            self->navigationController()->pushViewController(viewController, true);
        else
            viewController->deleteLater();
        return;
    }
    NavigationManager& manager = NavigationManager::sharedInstance();
    // Offline, the inspector is left as it is and the screen is dropped. The phone's branch above
    // has returned already, so it pushes regardless.
    if (manager.isOffline()) {
        viewController->deleteLater();
        return;
    }
    // The screen becomes the root of a fresh stack, so each call replaces the inspector's content
    // rather than adding to a stack there.
    auto* navigation = new platform::NavigationController(viewController);
    navigation->navigationBar()->setTranslucent(true);
    manager.currentStateShouldUpdateInspectorViewWith(navigation);
}

// Takes ownership of `screen`. `self` may be null: on the phone the screen is then deleted, while
// elsewhere it is still shown, since the inspector does not depend on the caller.
void showDetailScreen(platform::ViewController* self, platform::ViewController* screen)
{
    if (!screen)
        return;
    if (DeviceManager::sharedInstance().iPhone()) {
        if (self && self->navigationController())
            self->navigationController()->pushViewController(screen, true);
        else
            delete screen;
        return;
    }
    auto* navigation = new platform::NavigationController(screen);
    navigation->navigationBar()->setTranslucent(true);
    NavigationManager::sharedInstance().currentStateShouldUpdateInspectorViewWith(navigation);
}

// The counterpart of the push functions: the phone goes back one screen, and other devices close a
// modal.
void popViewController(platform::ViewController* self)
{
    if (!self)
        return;
    if (DeviceManager::sharedInstance().iPhone()) {
        if (self->navigationController())
            self->navigationController()->popViewController(true);
        return;
    }
    // The manager is told first, while `self` is still presented; the dismissal follows.
    NavigationManager::sharedInstance().didDismissModal();
    dismissViewController(self);
}

void dismissViewController(platform::ViewController* self)
{
    // The dismissal is asked of the presenter, so a screen that was not presented is left alone.
    if (self && self->presentingViewController())
        self->presentingViewController()->dismiss(true);
}

void disableSwipeBackGesture(platform::ViewController* self, bool disable)
{
    if (self && self->navigationController())
        self->navigationController()->setInteractivePopGestureEnabled(!disable);
}

namespace {

// A scene of the tags storyboard, kept only when it is of class T.
template<class T> T* tagsScene()
{
    // The scene's identifier is the class name itself, so renaming a class without its storyboard
    // entry makes this return null.
    platform::ViewController* made
        = StoryboardNames::viewController(StoryboardName::tags, platform::typeName<T>());
    if (auto* typed = dynamic_cast<T*>(made))
        return typed;
    // Reached both for a scene of another class and for none at all; deleting null does nothing.
    delete made;
    return nullptr;
}

} // namespace

// For several entities at once: `tags` is given by the caller, and the fields describing a single
// entity keep their defaults.
EditTagsViewController* editTagsViewController(
    platform::ViewController* parentVC, const QList<Entity>& entities, const TagList& tags)
{
    auto* screen = tagsScene<EditTagsViewController>();
    if (!screen)
        return nullptr;
    screen->parentVC = parentVC;
    screen->selectedEntities = entities;
    screen->allEntityTags = tags;
    return screen;
}

// For one entity: its property, building, type, identifier and tags are copied to the screen,
// beside a selection that holds just that entity.
EditTagsViewController* editTagsViewController(platform::ViewController* parentVC, const Entity& entity)
{
    auto* screen = tagsScene<EditTagsViewController>();
    if (!screen)
        return nullptr;
    screen->parentVC = parentVC;
    screen->selectedEntities = { entity };
    screen->property = entity.property();
    screen->building = entity.building();
    screen->entityType = entity.type();
    screen->entityID = entity.objectId();
    screen->allEntityTags = entity.tags();
    return screen;
}

platform::NavigationController* tagsNavigationController()
{
    return platform::SceneRegistry::shared().instantiateInitial<platform::NavigationController>(
        StoryboardNames::rawValue(StoryboardName::tags));
}

// Makes the whole tags stack but returns its first screen, which stays inside that navigation
// controller; a caller that wants to present the stack reaches it through the screen.
TagsViewController* tagsVC(platform::ViewController* self)
{
    platform::NavigationController* navigation = tagsNavigationController();
    if (!navigation)
        return nullptr;
    const auto stack = navigation->viewControllers();
    auto* screen = stack.isEmpty() ? nullptr : dynamic_cast<TagsViewController*>(stack.first());
    if (!screen) {
        // The stack was made here and nobody else has it, so it is deleted when its first screen
        // is missing or of another class.
        delete navigation;
        return nullptr;
    }
    screen->parentVC = self;
    return screen;
}

// A property is looked for before a building, so an entity with both opens its property; one with
// neither does nothing. `enableReportWizard` matters just for a property on the phone, where
// leaving it out means false.
void pushToDetailViewController(
    platform::ViewController* self, const Entity& entity, std::optional<bool> enableReportWizard)
{
    const bool phone = DeviceManager::sharedInstance().iPhone();
    if (const std::shared_ptr<Property> property = entity.property()) {
        if (!phone) {
            NavigationManager::sharedInstance().willNavigateToProperty(property, true);
            return;
        }
        ListingTableViewController* screen = Storyboard::Instantiate::PropertyInfoTableVC(self, property);
        if (!screen)
            return;
        screen->enableReportWizard = enableReportWizard.value_or(false);
        if (self && self->navigationController())
            self->navigationController()->pushViewController(screen, true);
        else
            delete screen;
        return;
    }
    if (const std::shared_ptr<Building> building = entity.building()) {
        bool isNumber = false;
        // The building's identifier is text but the screens take a number: "120" opens building
        // 120, while "12a" or an empty text ends here without a screen.
        const int buildingID = building->objectId().toInt(&isNumber, 10);
        if (!isNumber)
            return;
        if (!phone) {
            NavigationManager::sharedInstance().willNavigateToBuilding(buildingID, true);
            return;
        }
        BuildingTableViewController* screen = Storyboard::Instantiate::BuildingInfoTableVC(self, buildingID);
        if (!screen)
            return;
        // Without a stack to push on, the screen just made has no other owner and is deleted.
        if (self && self->navigationController())
            self->navigationController()->pushViewController(screen, true);
        else
            delete screen;
    }
}

void pushToReportWizard(platform::ViewController* self, const QList<Entity>& entities)
{
    // Runs on the phone alone. The stack is checked before the wizard is made, so nothing has to
    // be cleaned up for that case.
    if (entities.isEmpty() || !UIDevice::isiPhone() || !self || !self->navigationController())
        return;
    platform::ViewController* made
        = viewController(StoryboardName::report, platform::typeName<ReportWizardViewController>());
    auto* wizard = dynamic_cast<ReportWizardViewController*>(made);
    if (!wizard) {
        delete made;
        return;
    }
    // The entities are handed over before the push, so the wizard has them when it comes on
    // screen.
    wizard->setEntities(entities);
    self->navigationController()->pushViewController(wizard, true);
}

platform::ViewController* viewController(StoryboardName storyboard, const QString& identifier)
{
    return StoryboardNames::viewController(storyboard, identifier);
}

platform::ViewController* propertyStoryboardVC(const QString& identifier)
{
    return viewController(StoryboardName::property, identifier);
}

platform::ViewController* buildingStoryboardVC(const QString& identifier)
{
    return viewController(StoryboardName::building, identifier);
}

// Null when the storyboard has no such scene or gives another class; otherwise the caller owns the
// screen.
ListingTableViewController* listingTableViewController()
{
    platform::ViewController* made = propertyStoryboardVC(platform::typeName<ListingTableViewController>());
    if (auto* screen = dynamic_cast<ListingTableViewController*>(made))
        return screen;
    delete made;
    return nullptr;
}

BuildingTableViewController* buildingTableViewController()
{
    platform::ViewController* made = buildingStoryboardVC(platform::typeName<BuildingTableViewController>());
    if (auto* screen = dynamic_cast<BuildingTableViewController*>(made))
        return screen;
    delete made;
    return nullptr;
}

// Shows the HUD, fetches the listing and goes on only once the HUD has finished hiding, whether
// the fetch succeeded or failed. The steps are nested callbacks, so this returns before any of
// them is done.
void presentListingDetailViewController(
    platform::ViewController* self, int listingId, std::function<void(const platform::Error&)> errorClosure)
{
    ZarHUD::sharedHUD().show();
    // The caller may be closed while the fetch runs, so it is held weakly. If it is gone,
    // `showDetailScreen` gets null: the phone drops the new screen, and other devices still show
    // it in the inspector.
    QPointer<platform::ViewController> asking(self);
    ListingDetailViewModel::fetchListingDetail(
        listingId,
        [asking](std::shared_ptr<Property> property) {
            ZarHUD::sharedHUD().hide(true, [asking, property](bool) {
                ListingTableViewController* screen = Storyboard::Instantiate::PropertyInfoTableVC(nullptr, property);
                if (!screen)
                    return;
                showDetailScreen(asking, screen);
            });
        },
        [errorClosure](const platform::Error& error) {
            // The error is copied into the second callback, as the reference lasts only for the
            // first.
            ZarHUD::sharedHUD().hide(true, [errorClosure, error](bool) {
                if (errorClosure)
                    errorClosure(error);
            });
        });
}

} // namespace ViewControllerExtension

namespace OrientationRules {

// The answer when there is no screen to ask: portrait on the phone, landscape elsewhere.
int fallbackOrientations(bool phone)
{
    return phone ? platform::InterfaceOrientationMask::portrait : platform::InterfaceOrientationMask::landscape;
}

// Defers to the top screen of the stack; a null controller and an empty stack both fall back to
// the device's rule.
int supportedOrientations(const platform::NavigationController* navigationController)
{
    const platform::ViewController* top = navigationController ? navigationController->topViewController() : nullptr;
    return top ? top->supportedOrientations() : fallbackOrientations(DeviceManager::sharedInstance().iPhone());
}

// Asks the visible screen, not the top one as `supportedOrientations` does, and answers false when
// there is none.
bool shouldAutorotate(const platform::NavigationController* navigationController)
{
    const platform::ViewController* visible
        = navigationController ? navigationController->visibleViewController() : nullptr;
    return visible && visible->shouldAutorotate();
}

// The same rule for tabs, with the selected tab's controller asked. If that is a navigation
// controller, its own policy can pass the question on to its top screen.
int supportedOrientations(const platform::TabBarController* tabBarController)
{
    const platform::ViewController* selected = tabBarController ? tabBarController->selectedViewController() : nullptr;
    return selected ? selected->supportedOrientations()
                    : fallbackOrientations(DeviceManager::sharedInstance().iPhone());
}

bool shouldAutorotate(const platform::TabBarController* tabBarController)
{
    const platform::ViewController* selected = tabBarController ? tabBarController->selectedViewController() : nullptr;
    return selected && selected->shouldAutorotate();
}

// Call this before the first screen is shown, so that the policy already applies to it. The two
// functions go in by position, orientations first and autorotation second, and cover navigation
// controllers; the tab bar overloads are not registered here.
void install()
{
    platform::NavigationController::setOrientationPolicy({
        [](const platform::NavigationController& navigation) { return supportedOrientations(&navigation); },
        [](const platform::NavigationController& navigation) { return shouldAutorotate(&navigation); },
    });
}

} // namespace OrientationRules
