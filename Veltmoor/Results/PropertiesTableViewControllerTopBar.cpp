// The results list's top bar: the sort panel and the sort change, the table of bulk actions, the
// selection, and the tag changes the tag editor announces.

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/iPadContainerViewController.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Extension/StringHelpers.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Models/PropertyMessageContext.h"
#include "Veltmoor/People/ContactListingAgentsViewController.h"
#include "Veltmoor/People/MessagesViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Tags/BaseTagsVewModel.h"
#include "Veltmoor/Tags/EditTagsViewController.h"
#include "Veltmoor/Tags/Tag.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

namespace {

// The sort panel is given room for this many rows, whatever number of options sortOptions()
// returns; the number of rows itself comes from getNumberOfItems.
constexpr int sortOptionCount = 7;

bool onPhone()
{
    return DeviceManager::sharedInstance().iPhone();
}

} // namespace

// Two sorts exist side by side: the one this screen keeps for an annotation group, and the shared
// one in SearchModelManager. Before there is a view model the shared one counts.
PropertySortingKey PropertiesTableViewController::sortInForce() const
{
    if (m_viewModel && m_viewModel->displayingAnnotationGroup)
        return currentSortForAnnotationDetail;
    return SearchModelManager::sharedManager().currentSort();
}

// Makes the same choice as sortInForce(), so the options offered belong to the sort that a tap
// will change. Keep the two tests alike.
QList<std::shared_ptr<SortOption>> PropertiesTableViewController::sortOptions() const
{
    if (m_viewModel && m_viewModel->displayingAnnotationGroup)
        return SearchModelManager::sharedManager().currentSortOptions(currentSortForAnnotationDetail);
    return SearchModelManager::sharedManager().currentSortOptions();
}

// Gives the top view its starting look and its callbacks, then closes everything through
// resetTopView(). The view model must exist by then, as resetTopView() uses it without a check.
void PropertiesTableViewController::setupTopView()
{
    topView->setHidden(false);
    topView->setBackgroundColor(Qt::transparent);
    topView->setClipsToBounds(true);
    topView->setResults(0);
    topView->setSortingText(std::nullopt);

    // The callbacks are stored in the top view and may be called late, so each holds a guarded
    // pointer and does nothing, or reports zero rows, once this screen is gone.
    QPointer<PropertiesTableViewController> self(this);
    topView->sortButtonTouched = [self](platform::Button* button) {
        if (self && button)
            self->sortButtonTapped(button);
    };
    // Selects or deselects all the loaded listings. Any other button state only closes the action
    // panel and reloads the rows; a missing state does not even do that.
    topView->multiSelectButtonTouched = [self](platform::Button*, std::optional<State> value) {
        if (!self || !value)
            return;
        self->showMoreOptionDropdown(false);
        if (*value == State::selected)
            self->viewModel()->setProperties(self->m_properties, true);
        else if (*value == State::deselected)
            self->viewModel()->setProperties(self->m_properties, false);
        self->tableView->reloadData();
    };
    // Counted at each call rather than stored, so the number follows a switch between an
    // annotation group and the whole search.
    topView->getNumberOfItems = [self] { return self ? int(self->sortOptions().size()) : 0; };
    topView->wireSortPanel<PropertiesTableViewController>(
        self, [](const PropertiesTableViewController& screen) { return screen.expandTopView; });
    topView->selectOption = [self](ListingTopViewSelectType mode, int row) {
        if (!self)
            return;
        // The panel closes before the choice is carried out. The mode passed in decides what the
        // row means, so it does not matter that closing may change the top view's own select type.
        self->showDropdown(false);
        if (mode == ListingTopViewSelectType::sort) {
            const QList<std::shared_ptr<SortOption>> options = self->sortOptions();
            // The options are fetched afresh, so the row is checked against the present list. A
            // row outside it, or an option without a sort or a key, closes the panel and changes
            // nothing.
            if (row >= 0 && row < options.size() && options.at(row)->sort) {
                if (const std::optional<PropertySortingKey> key = options.at(row)->sort->propertyKey())
                    self->changeSort(*key);
            }
        } else if (mode == ListingTopViewSelectType::multiselect) {
            self->presentSelectedDropdownVC(row);
        }
    };
    resetTopView();
}

// The value of expandTopView is what the next tap should do, not what is on show. Once an opening
// has ended it is false, so the next tap passes false and closes the panel; after a closing it is
// true again.
void PropertiesTableViewController::sortButtonTapped(platform::Button*)
{
    showSortPanel(expandTopView);
}

void PropertiesTableViewController::transparentViewTapped()
{
    showDropdown(false);
}

// On the phone the shell's tab bar gives way while the sort panel is open and returns when it
// closes. The tablet has no such shell, so that step is skipped there.
void PropertiesTableViewController::showSortPanel(bool show, platform::AnimationCompletion completion)
{
    if (onPhone() && m_rootViewController)
        m_rootViewController->showTabBarView(!show);
    topView->animateTopView(show ? ListingTopViewSelectType::sort : ListingTopViewSelectType::none);
    showTopViewDropdown(show, sortOptionCount * ListingTopView::optionCellHeight, std::move(completion));
}

// Here the height follows the number of bulk actions, where the sort panel's is fixed: four
// actions would take four cell heights.
void PropertiesTableViewController::showMoreOptionDropdown(bool show, platform::AnimationCompletion completion)
{
    showTopViewDropdown(show, topView->allOptions().size() * ListingTopView::optionCellHeight, std::move(completion));
}

// Everything but multiselect takes the sort path, also when no panel is open. Closing with nothing
// open therefore still runs showSortPanel(false), which brings the phone's tab bar back.
void PropertiesTableViewController::showDropdown(bool show, platform::AnimationCompletion completion)
{
    if (topView->selectType() == ListingTopViewSelectType::multiselect)
        showMoreOptionDropdown(show, std::move(completion));
    else
        showSortPanel(show, std::move(completion));
}

// The common end of both panels: it swaps the button picture, sizes the table, and animates the
// layout and the overlay. On closing, the height goes only to the option table, since the top view
// falls back to its default height; that is why some callers pass 0.
void PropertiesTableViewController::showTopViewDropdown(
    bool show, double height, platform::AnimationCompletion completion)
{
    // A missing picture leaves the button as it was.
    if (const std::optional<QImage> image
        = UIImage::named(show ? QStringLiteral("cross16") : QStringLiteral("openMultiselectOptions")))
        updateMoreOptionButton(*image);
    view()->bringSubviewToFront(topView);
    topView->resetTableView(height);
    QPointer<PropertiesTableViewController> owner(this);
    topView->dropdownShown(show, [owner] {
        if (owner)
            owner->showDropdown(false);
    });
    // Closing can come straight here, as from dismissDropdownMenus(), without passing
    // showSortPanel(). The sort mark and the phone's hidden tab bar are put right at this point
    // for that case.
    if (!show && topView->selectType() == ListingTopViewSelectType::sort) {
        topView->animateTopView(ListingTopViewSelectType::none);
        if (onPhone() && m_rootViewController)
            m_rootViewController->showTabBarView(true);
    }
    // The new height is stored before the animation begins, so the layout pass forced inside the
    // animation block can use it and the change is animated.
    m_topViewHeight = show ? height + ListingTopView::defaultHeight : ListingTopView::defaultHeight;
    // The overlay starts transparent but present in both directions. Opening fades it in; closing
    // makes it clear at once, and the completion then hides it.
    transparentOverlay->setAlpha(0);
    transparentOverlay->setHidden(false);
    view()->bringSubviewToFront(topView);

    QPointer<PropertiesTableViewController> self(this);
    // Each call takes a new number. If an opening has number 5 and a closing starts before it
    // ends, the closing gets 6; when 5 completes it no longer matches and leaves the overlay and
    // expandTopView alone.
    const quint64 serial = ++m_dropdownSerial;
    UIViewExtension::animateusingSpringWithDamping(
        show, 0.7,
        [self, show] {
            if (!self)
                return;
            self->view()->setNeedsLayout();
            self->view()->layoutIfNeeded();
            self->transparentOverlay->setAlpha(show ? 1 : 0);
        },
        [self, show, serial, completion](bool finished) {
            // An animation overtaken by a newer one leaves the overlay and the toggle to it.
            if (self && serial == self->m_dropdownSerial) {
                self->expandTopView = !show;
                if (!show)
                    self->transparentOverlay->setHidden(true);
            }
            // The caller's completion runs in every case, also for an overtaken animation or after
            // the screen has gone, so it must guard whatever it captures.
            if (completion)
                completion(finished);
        });
}

// Fades the new picture in over 0.3 seconds. The button is checked here and again inside the
// transition, because it may be destroyed between the two.
void PropertiesTableViewController::updateMoreOptionButton(const QImage& image)
{
    QPointer<platform::Button> button = topView->moreActionButton.data();
    if (!button)
        return;
    platform::AnimationOptions options;
    options.transition = platform::TransitionStyle::crossDissolve;
    platform::transition(button, 0.3, options, [button, image] {
        if (button)
            button->setImage(image);
    });
}

// ---- Sorting

void PropertiesTableViewController::changeSort(PropertySortingKey key)
{
    // The checks down to the search come before any change, so a sort refused here leaves no undo
    // record, no running flag and no HUD behind.
    if (isPullToRefreshing)
        return;
    // The HUD lets touches through: a sort chosen while another one waits for its page is ignored.
    if (m_sortRequestRunning)
        return;
    const std::shared_ptr<SearchModel> search = currentSearch();
    if (!search)
        return;
    SearchModelManager& manager = SearchModelManager::sharedManager();
    const bool annotationGroup = viewModel()->displayingAnnotationGroup;
    // Holds what undoSort() needs if the page fails to load. It notes which of the two sorts was
    // changed, so the undo goes to the right place even if the list has since switched between
    // group and search.
    SortUndo undo;
    undo.annotationGroup = annotationGroup;
    if (annotationGroup) {
        // Choosing the sort already in force makes no request; the shared sort has the same test
        // below.
        if (key == currentSortForAnnotationDetail)
            return;
        undo.sort = currentSortForAnnotationDetail;
        currentSortForAnnotationDetail = key;
    } else {
        if (key == manager.currentSort())
            return;
        undo.sort = manager.currentSort();
        // The search keeps a sort and a modified flag of its own. Both are read before
        // updateToSort(), so the record holds the values from before the change.
        if (const std::shared_ptr<SearchModel> current = manager.currentSearchModel()) {
            undo.searchSort = current->sort();
            undo.searchModified = current->isModified();
        }
        manager.updateToSort(key);
    }
    // The record and the flags are set before the request goes out, so sortArrived() finds them
    // however soon the answer comes.
    m_sortUndo = undo;
    sortChangedSinceLastRequestMade = true;
    m_sortRequestRunning = true;
    ZarHUD::sharedHUD().show();
    QPointer<PropertiesTableViewController> self(this);
    // The HUD is shared and outlives this screen. If the screen has gone, nobody else would answer
    // this request, so the callback takes the HUD down itself.
    viewModel()->retrievePage(1, key, search, [self, key](APIResponse<SearchResults> response) {
        if (self)
            self->sortArrived(key, response);
        else
            ZarHUD::sharedHUD().hide(true);
    });
}

// Ends a request begun by changeSort() in one of three ways. A superseded request keeps the new
// sort and drops the undo record, a failed one puts the old sort back and offers a retry, and a
// successful one shows page 1. The running flag is cleared first in all three, or changeSort()
// would refuse every later choice.
void PropertiesTableViewController::sortArrived(PropertySortingKey key, const APIResponse<SearchResults>& response)
{
    endRefreshing();
    sortChangedSinceLastRequestMade = false;
    m_sortRequestRunning = false;
    if (const platform::Error* error = response.errorIfFailed()) {
        if (ListingViewModel::isSuperseded(*error)) {
            // A newer request (a new search's first page) decides what the list shows.
            m_sortUndo.reset();
            ZarHUD::sharedHUD().hide(true);
            return;
        }
        // The old sort must be back before a retry can run: changeSort() returns early when the
        // key equals the sort in force, so without the undo the retry would do nothing.
        undoSort();
        QPointer<PropertiesTableViewController> self(this);
        ViewControllerExtension::presentLoadFailureNotification(this, *error, [self, key] {
            if (self)
                self->changeSort(key);
        });
        return;
    }
    // From here the new sort stands and can no longer be undone.
    m_sortUndo.reset();
    const SearchResults& results = response.value();
    setProperties(results.properties);
    preloadMainImages(results.properties);
    const bool annotationGroup = viewModel()->displayingAnnotationGroup;
    // The phone's shell is told of a new order for groups too. On the tablet only a change to the
    // shared sort is announced, because a group's sort belongs to this screen alone.
    if (onPhone()) {
        if (m_rootViewController)
            m_rootViewController->didModifySearch();
    } else if (!annotationGroup) {
        NavigationManager::sharedInstance().didModifySearch();
    }
    // The key is passed on, so the text names the sort these results were fetched with.
    updateFloatingButtonForSort(key);
    if (!onPhone()) {
        NavigationManager& navigation = NavigationManager::sharedInstance();
        // The tablet's bar is refreshed only in the default state; in other states it is left as
        // it is.
        if (navigation.currentState().type == NavigationManager::StateType::default_) {
            if (iPadContainerViewController* container = navigation.iPadContainer())
                container->updateNavigationBarForDefaultState(InterfaceState());
        }
    }
    ZarHUD::sharedHUD().hide(true);
}

// Puts back the state saved by changeSort(). Suppose the search had sort A, unmodified, and B was
// chosen: the manager returns to A, then the search gets back its own sort and its unmodified
// flag. Without a record nothing happens.
void PropertiesTableViewController::undoSort()
{
    if (!m_sortUndo)
        return;
    // Taking the record out empties the member, so one change cannot be undone twice.
    const SortUndo undo = *std::exchange(m_sortUndo, std::nullopt);
    if (undo.annotationGroup) {
        currentSortForAnnotationDetail = undo.sort;
        return;
    }
    SearchModelManager& manager = SearchModelManager::sharedManager();
    // This comes before the search's own fields are restored, so that the saved values are the
    // last ones written.
    manager.updateToSort(undo.sort);
    if (const std::shared_ptr<SearchModel> current = manager.currentSearchModel()) {
        current->setSort(undo.searchSort);
        current->setIsModified(undo.searchModified);
    }
}

// Without a key the sort in force is used. With no count known, a first load leaves the shown
// number alone and any later call shows 0. The sort text is set only for two or more listings;
// with one or none it stays as it was.
void PropertiesTableViewController::updateFloatingButtonForSort(
    std::optional<PropertySortingKey> sort, bool initialLoad)
{
    const PropertySortingKey key = sort.value_or(sortInForce());
    if (currentListingsCount)
        topView->setResults(*currentListingsCount);
    else if (!initialLoad)
        topView->setResults(0);
    if (currentListingsCount && *currentListingsCount > 1)
        topView->setSortingText(PropertySorting::sortText(key));
}

// ---- Selection

void PropertiesTableViewController::resetTopView()
{
    // Deselects the loaded listings and closes the panel. The table is not reloaded here, so a
    // caller that needs the rows redrawn must do that.
    viewModel()->setProperties(m_properties, false);
    topView->animateTopView(ListingTopViewSelectType::none);
    showTopViewDropdown(false, 0);
}

// Clears the hashed selection as well as the one resetTopView() clears, and closes the panel. Use
// resetPropertySelections() to leave the panel alone.
void PropertiesTableViewController::clearPropertySelection()
{
    viewModel()->clearHashedSelectedProperties(m_properties);
    resetTopView();
}

// Clears the hashed selection and redraws the rows, without touching an open panel.
void PropertiesTableViewController::resetPropertySelections()
{
    viewModel()->clearHashedSelectedProperties(m_properties);
    tableView->reloadData();
}

// Bypasses showDropdown(), so it closes either panel without asking which is open; the shared
// method then tidies up after a sort panel.
void PropertiesTableViewController::dismissDropdownMenus()
{
    showTopViewDropdown(false, 0);
}

void PropertiesTableViewController::resetPropertiesSelectionForLoadedSearchModel()
{
    resetPropertySelections();
}

// Applies one announced tag change to the loaded listings, so that the rows agree with the editor
// without a new request.
void PropertiesTableViewController::addedOrRemovedTags(const QVariantMap& userInfo)
{
    const QVariant addTag = userInfo.value(QStringLiteral("addTag"));
    const QVariant tagValue = userInfo.value(QStringLiteral("tag"));
    const QVariant listingIDs = userInfo.value(QStringLiteral("listingIDs"));
    // The types must match exactly. A missing key gives an invalid QVariant, and the number 1 is
    // not a bool, so an incomplete or differently typed message is ignored as a whole.
    if (addTag.metaType() != QMetaType::fromType<bool>()
        || tagValue.metaType() != QMetaType::fromType<std::shared_ptr<Tag>>()
        || listingIDs.metaType() != QMetaType::fromType<QStringList>())
        return;
    const std::shared_ptr<Tag> tag = tagValue.value<std::shared_ptr<Tag>>();
    if (!tag)
        return;
    const bool adding = addTag.toBool();
    const QStringList ids = listingIDs.toStringList();
    for (const auto& listing : std::as_const(m_properties)) {
        if (!listing || !ids.contains(listing->objectId()))
            continue;
        // The change is made on a local list and written back with setTags() below.
        TagList tags = listing->tags();
        // Tags are compared by value, because the announced tag may be a different object from the
        // one the listing holds. On removal the first equal tag goes.
        const auto same = std::find_if(tags.begin(), tags.end(),
            [&tag](const std::shared_ptr<Tag>& other) { return other && *other == *tag; });
        if (adding) {
            // A listing that already carries the tag keeps one copy, so its count stays true.
            if (same == tags.end())
                tags.append(tag);
        } else if (same != tags.end()) {
            tags.erase(same);
        }
        listing->setTags(tags);
    }
    tableView->reloadData();
}

// ---- Screens opened

void PropertiesTableViewController::presentSelectedDropdownVC(int row)
{
    topView->performAction(row, *this);
}

void PropertiesTableViewController::presentContactListingAgentsVC()
{
    // The same set as the other actions: the selected listings on show.
    QStringList ids;
    for (const auto& listing : viewModel()->getSelectedProperties(m_properties))
        ids.append(listing->objectId());
    // With nothing selected no form is opened on either device.
    if (ids.isEmpty())
        return;
    if (!onPhone()) {
        NavigationManager::sharedInstance().shouldPresentContactListingAgentsViewController(ids);
        return;
    }
    // The cast gives null if the storyboard yields a screen of another type, and then nothing is
    // opened.
    auto* form = dynamic_cast<ContactListingAgentsViewController*>(StoryboardNames::viewController(
        StoryboardName::contacts, platform::typeName<ContactListingAgentsViewController>()));
    if (!form)
        return;
    // The ids are set before the push, so the form has them when it appears.
    form->listingIDs = ids;
    // A pushed form is handed to the stack. Without a navigation controller nobody would take it,
    // so it is deleted here.
    if (platform::NavigationController* navigation = navigationController())
        navigation->pushViewController(form, true);
    else
        delete form;
}

void PropertiesTableViewController::presentReportWizardVC()
{
    ViewControllerExtension::pushToReportWizard(this, viewModel()->copySelectedEntities(m_properties));
}

void PropertiesTableViewController::presentTagSelectedListingsVC()
{
    // Tags belong to an account: a guest is asked to sign in instead.
    if (UserManager::sharedManager().currentUserRole() == Role::Unknown) {
        ViewControllerExtension::loginPrompt(this);
        return;
    }
    const QList<Entity> entities = viewModel()->getSelectedEntities(m_properties);
    // The editor handles all the selected entities at once, so it gets their tags merged without
    // repeats.
    const TagList tags = BaseTagsVewModel::uniqueTagsFromEntities(entities);
    ViewControllerExtension::pushVC(this, ViewControllerExtension::editTagsViewController(this, entities, tags));
}

void PropertiesTableViewController::presentTagViewController(int row)
{
    // The list may have become shorter since the row was drawn, so the row is checked first.
    if (row < 0 || row >= m_properties.size())
        return;
    // The phone asks this screen about the connection, the tablet the navigation manager. Offline
    // comes before the account check, so a guest without a connection is not asked to sign in.
    if (onPhone() ? currentlyOffline() : NavigationManager::sharedInstance().isOffline())
        return;
    if (UserManager::sharedManager().currentUserRole() == Role::Unknown) {
        ViewControllerExtension::loginPrompt(this);
        return;
    }
    ViewControllerExtension::pushVC(
        this, ViewControllerExtension::editTagsViewController(this, Entity(m_properties.at(row))));
}

void PropertiesTableViewController::presentDiscussionsViewController(int row)
{
    if (row < 0 || row >= m_properties.size())
        return;
    const std::shared_ptr<Property> listing = m_properties.at(row);
    if (onPhone() && !currentlyOffline()) {
        // The inbox itself goes on the list's stack, where its back button returns to the list.
        MessagesViewController* messages = navigationController() ? MessagesViewController::instantiateWithoutNavigation() : nullptr;
        // The screen is created only when there is a stack to push it on, so leaving here needs no
        // clean-up.
        if (!messages)
            return;
        // The context, the parent and the bar setting are all in place before the push puts the
        // screen on show.
        messages->context = std::make_shared<PropertyMessageContext>(listing);
        messages->parentVC = this;
        messages->setHidesBottomBarWhenPushed(true);
        navigationController()->pushViewController(messages, true);
        return;
    }
    if (!NavigationManager::sharedInstance().isOffline())
        NavigationManager::sharedInstance().shouldPresentDiscussionsInterface(
            std::make_shared<PropertyMessageContext>(listing));
}
