/*
 * Lets the user add, remove and create tags for the selected items, and hands the result to the
 * screen that opened it. selectedTagNameSet holds the chosen tags by original name, and
 * allEntityTags is rebuilt from it after a change. A tap on a row or a removal in the strip is
 * applied locally at once through addTag, then sent with setTag; a failed request is taken back by
 * undoTag, or by undoAfterLeaving if the screen is gone by then. Creation works the other way
 * round and changes nothing until the service has answered. On leaving, the list is rebuilt first
 * and then stored by saveNewTagsLocally.
 */
#include "Veltmoor/Tags/EditTagsViewController.h"
#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/VLVisualStyle.h"
#include "Veltmoor/Alerts/LateAnswer.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Network/DeviceReachability.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/EntitySortingKey.h"
#include "Veltmoor/Tags/TableViewCell.h"
#include "Veltmoor/Tags/TagBarButtons.h"
#include "Veltmoor/Tags/TagTableViewCell.h"
#include "Veltmoor/Tags/TagsViewController.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/ZarHUD/HUD.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"

namespace {

const QString tagActionFailedTitle = QStringLiteral("Tag/Untag action not completed");
const QString tagNotCreatedTitle = QStringLiteral("Tag was not created");
const QString tryAgain = QStringLiteral("Please try again");
const QString okTitle = QStringLiteral("Ok");

// A tag request that failed: the caller hears of it first, then the user sees `title`.
std::function<void(const platform::Error&)> failedRequest(
    QPointer<EditTagsViewController> screen, const QString& title, std::function<void(bool)> successClosure)
{
    // The closure runs even when the screen is gone, because the callers do their undo work in it.
    // The alert needs the screen and is left out without it; undoAfterLeaving then tells the user
    // by another way.
    return [screen, title, successClosure](const platform::Error&) {
        if (successClosure)
            successClosure(false);
        if (screen)
            ViewControllerExtension::presentMessageAlert(screen, title, tryAgain, okTitle);
    };
}

} // namespace

EditTagsViewController::EditTagsViewController(QObject* parent)
    : BaseEditTagViewController(parent)
{
}

EditTagsViewController::~EditTagsViewController()
{
    // The empty state points back at this screen.
    if (m_emptyScreen)
        m_emptyScreen->delegate = nullptr;
}

EditTagsViewModel* EditTagsViewController::viewModel()
{
    // Created on first use, so code here goes through viewModel() and never reads m_viewModel
    // directly. The pointer is stored before showSelectionCount runs, so a call back into
    // viewModel() from there would find this model and not make a second one.
    if (!m_viewModel) {
        m_viewModel = std::make_unique<EditTagsViewModel>();
        showSelectionCount(*m_viewModel);
    }
    return m_viewModel.get();
}

// ---- Life cycle

void EditTagsViewController::viewDidLoad()
{
    BaseEditTagViewController::viewDidLoad();
    platform::services::CrashReporter::shared().leaveBreadcrumb(
        QStringLiteral("Navigating to %1").arg(QStringLiteral("EditTagsViewController")));
    tableView()->registerCellClass<TagTableViewCell>(TagTableViewCell::identifier);
    configureNavBar();
    // For a guest this call also puts up the empty screen, and the setup of the strip, the bar and
    // the search table is skipped.
    if (!shouldRequestLogin()) {
        for (const std::shared_ptr<Tag>& tag : allEntityTags) {
            if (tag)
                addOrRemove(true, *tag, false);
        }
        showBarView(BarViewType::none, false);
        tagSearchView()->applyButton->setAlpha(0);
        setTextFieldPlaceholder(placeholderText);
        configureSearchTagsTableView();
    }
    if (!DeviceManager::sharedInstance().iPhone()) {
        // On the tablet the strip sits under the inspector's own top bar.
        tagSearchView()->setTagContainerHeight(45);
    }
}

void EditTagsViewController::viewWillAppear(bool animated)
{
    BaseEditTagViewController::viewWillAppear(animated);
    LateAnswer::formOpened(this);
    fetchAllTagsForSearch(true, {});
    // The selection is taken anew from allEntityTags at each appearance. Changes survive leaving
    // and coming back because viewWillDisappear writes the selection into that list first.
    beginSearchWithoutAnimationWith(allEntityTags);
    if (auto* tagsScreen = dynamic_cast<TagsViewController*>(parentVC.data()))
        tagsScreen->refetchTags = true;
    bringConnectivityIndicatorToFrontIfNecessary();
}

void EditTagsViewController::viewWillDisappear(bool animated)
{
    // The order matters: saveNewTagsLocally passes on allEntityTags, which must first be rebuilt
    // from the selection. formLeft closes what formOpened began in viewWillAppear.
    endSearchWithoutAnimatingWith(selectedTagNameSet);
    saveNewTagsLocally(allEntityTags);
    BaseEditTagViewController::viewWillDisappear(animated);
    LateAnswer::formLeft(this);
}

void EditTagsViewController::viewDidLayoutSubviews()
{
    BaseEditTagViewController::viewDidLayoutSubviews();
    if (m_emptyScreen)
        m_emptyScreen->updatePlacement(view()->bounds(), view()->bounds().center());
    bringConnectivityIndicatorToFrontIfNecessary();
}

void EditTagsViewController::configureNavBar()
{
    navigationItem()->setTitleView(UIViewExtension::navigationBarViewWithTitle(QStringLiteral("ADD TAG")));
    platform::NavigationController* navigation = navigationController();
    // True on the tablet when this screen is the first of its navigation stack or has no stack:
    // there is nothing to pop, so the button closes the inspector. With two or more screens on the
    // stack, or on the phone, it is a back arrow. Both buttons carry the same identifier.
    const bool firstOfInspector
        = !DeviceManager::sharedInstance().iPhone() && (!navigation || navigation->viewControllers().size() < 2);
    const QString identifier = QStringLiteral("bar button: back");
    platform::BarButtonItem* item = firstOfInspector
        ? TagBarButtons::make(TagBarButtons::icon(QStringLiteral("x")), platform::BarButtonItem::Style::done,
            identifier, this, [this] { dismissFromiPadInspector(); })
        : TagBarButtons::make(
            TagBarButtons::backArrow(), platform::BarButtonItem::Style::done, identifier, this, [this] { back(); });
    navigationItem()->setLeftBarButtonItem(item);
}

void EditTagsViewController::configureSearchTagsTableView()
{
    view()->layoutIfNeeded();
    followKeyboard();
}

// ---- Loading the user's tags

void EditTagsViewController::fetchAllTagsForSearch(bool, std::function<void(bool)> completion)
{
    // Stays true until the answer comes, which keeps networkStatusChanged from starting a second
    // fetch meanwhile.
    isWaitingForAPIRequest = true;
    QPointer<EditTagsViewController> self(this);
    viewModel()->fetchTags(
        [self, completion] {
            if (!self)
                return;
            self->allTags = self->viewModel()->tags();
            BaseTagsVewModel::sortByName(self->allTags);
            // allTagsFetched tells how the latest fetch ended and goes back to false on failure.
            // m_everLoaded is never cleared here, so a later failed fetch does not stop
            // endSearchWithoutAnimatingWith from rebuilding the list.
            self->allTagsFetched = true;
            self->m_everLoaded = true;
            self->isWaitingForAPIRequest = false;
            self->reloadAllTagData();
            self->bounceTagRowOnce();
            // Scrolling comes after reloadAllTagData, so that the row of the duplicated tag can be
            // found in the fresh data.
            if (self->duplicatedTagName)
                self->scrollToNewTag(*self->duplicatedTagName);
            if (completion)
                completion(true);
        },
        [self, completion](const platform::Error&) {
            if (!self)
                return;
            // This lets networkStatusChanged fetch again once the device is online.
            self->allTagsFetched = false;
            self->isWaitingForAPIRequest = false;
            if (completion)
                completion(false);
        });
}

void EditTagsViewController::beginSearchWithoutAnimationWith(const TagList& tags)
{
    selectedTagNameSet = generateSelectedTagSetFrom(tags);
}

void EditTagsViewController::endSearchWithoutAnimatingWith(const QSet<QString>& selected)
{
    // Until the user's tags have come nothing can have changed here, and a rebuild from the (empty)
    // list would hand the opener no tags at all: the items keep the tags they came with.
    if (!m_everLoaded)
        return;
    allEntityTags = generateNewEntityTagListFrom(selected);
}

QSet<QString> EditTagsViewController::generateSelectedTagSetFrom(const TagList& tags)
{
    // Null entries are skipped, and tags that share an original name become one entry.
    QSet<QString> names;
    for (const std::shared_ptr<Tag>& tag : tags) {
        if (tag)
            names.insert(tag->originalName);
    }
    return names;
}

TagList EditTagsViewController::generateNewEntityTagListFrom(const QSet<QString>& names) const
{
    // Names that tagByName does not know are dropped without notice. A QSet has no fixed order, so
    // the found tags are sorted before they are handed out: names b, a and an unknown c give the
    // list a, b. The list holds new Tag objects, so editing one does not alter the tag it was
    // copied from.
    QList<Tag> found;
    for (const QString& name : names) {
        if (const std::optional<Tag> tag = tagByName(name))
            found.append(*tag);
    }
    BaseTagsVewModel::sortByName(found);
    TagList list;
    for (const Tag& tag : found)
        list.append(std::make_shared<Tag>(tag));
    return list;
}

// ---- Searching and creating

void EditTagsViewController::tagListViewSearch(TagListView* tagListView, const QString& text)
{
    // Spaces at the ends don't count: "pool " is looked up as "pool". The create button shows only
    // if the model holds a search text, the trimmed text is not empty and no such tag exists, so a
    // text of blanks alone never offers creation.
    const QString trimmed = text.trimmed();
    const bool exists = viewModel()->isExistingTag(trimmed);
    if (!viewModel()->searchText.isEmpty() && !exists && !trimmed.isEmpty())
        showBarView(BarViewType::createButton, true);
    else
        showBarView(BarViewType::none, true);
    BaseEditTagViewController::tagListViewSearch(tagListView, trimmed);
}

void EditTagsViewController::clearSearchText()
{
    clearTagSearch(*viewModel());
}

void EditTagsViewController::barViewButtonTouched(platform::Button* sender)
{
    const QString name = viewModel()->searchText;
    if (name.isEmpty())
        return;
    // Without a sender the bar's own button is used. Button and screen are tracked apart, since
    // either may be gone when the answer arrives.
    QPointer<platform::Button> button = sender ? sender : barViewButton();
    QPointer<EditTagsViewController> self(this);
    // Another letter case is another tag; made beside its twin without a word, "favorites" next to
    // "Favorites" read as a slip. The user says which is meant, reading both names as they are written: in
    // capitals, as the alert's style writes its title, they would read alike.
    if (const std::optional<Tag> twin = caseTwinOf(name); twin && !m_caseTwinConfirmed) {
        auto* alert = new AlertController(QStringLiteral("Tag already exists"), std::nullopt, AlertControllerStyle::alert);
        alert->setVisualStyle(DeviceManager::sharedInstance().AlertVisualStyle());
        alert->setMessage(QStringLiteral("\"%1\" exists. Create \"%2\" beside it?").arg(twin->name, name));
        alert->addAction(std::make_shared<AlertAction>(
            QStringLiteral("CREATE"), AlertActionStyle::destructive, [self, button](AlertAction&) {
                if (!self)
                    return;
                // The flag is up only during this direct call, which passes the twin check in that
                // time. It is lowered right after, so the next name with a twin is asked about
                // again. The second pass reads the name from searchText once more.
                self->m_caseTwinConfirmed = true;
                self->barViewButtonTouched(button);
                self->m_caseTwinConfirmed = false;
            }));
        alert->addAction(std::make_shared<AlertAction>(QStringLiteral("CANCEL"), AlertActionStyle::preferred));
        present(alert, true);
        return;
    }
    // One creation at a time: the button waits for the answer.
    if (button)
        button->setEnabled(false);
    createTag(name, [self, button, name](bool success) {
        // The button is enabled again before success is looked at, so a refusal, including
        // createTag's immediate one for a name that is too long, leaves it ready for another try.
        if (button)
            button->setEnabled(true);
        if (!self || !success)
            return;
        // The search text is cleared only on success; after a failure the typing stays. The
        // closure has its own copy of the name, so scrolling to the new row still works.
        self->viewModel()->searchText.clear();
        self->BaseEditTagViewController::barViewButtonTouched(button);
        self->showBarView(BarViewType::none, true);
        self->scrollToNewTag(name);
    });
}

void EditTagsViewController::createTag(const QString& name, std::function<void(bool)> successClosure)
{
    QPointer<EditTagsViewController> self(this);
    // A name past the service's bound would be refused whatever the user tried again: say the bound and
    // keep the typing, so that it can be shortened.
    if (const std::optional<QString> problem = Tag::nameLengthProblem(name)) {
        if (successClosure)
            successClosure(false);
        ViewControllerExtension::presentMessageAlert(this, tagNotCreatedTitle, *problem, okTitle);
        return;
    }
    // No local state is touched before the answer, so a failed creation has nothing to undo. The
    // fifth argument is true here and false in setTag, which handles tags that already exist.
    viewModel()->setTag(
        name, true, listingEntityIDs(), buildingEntityIDs(), true,
        [self, name, successClosure](const std::optional<Tag>& answered) {
            if (!self)
                return;
            self->allTags = self->viewModel()->tags();
            BaseTagsVewModel::sortByName(self->allTags);
            // The answer brings the user's tags with it, so it counts as a load even if the first
            // fetch failed. Without this, leaving the screen would skip the rebuild of
            // allEntityTags.
            self->m_everLoaded = true;
            self->allTagsFetched = true;
            if (answered) {
                // The reloaded list knows the new tag with its count: bubble and items take that one.
                const Tag tag = self->tagByName(name).value_or(*answered);
                const Tag updated = self->addOrRemoveTag(tag, true, false);
                self->addOrRemove(true, updated, true);
                self->notifyListingTagChange(updated, true, self->listingEntityIDs() + self->buildingEntityIDs());
            }
            // The name must be in the set before the next rebuild, because the list is made from
            // the set alone. This also happens when the service answered without a tag.
            self->selectedTagNameSet.insert(name);
            self->viewModel()->selectedTags.insert(name);
            self->allEntityTags = self->generateNewEntityTagListFrom(self->selectedTagNameSet);
            if (successClosure)
                successClosure(true);
        },
        failedRequest(self, tagNotCreatedTitle, successClosure));
}

// ---- Applying and removing

void EditTagsViewController::didSelectRow(platform::TableView* table, const platform::IndexPath& path)
{
    // A path without a cell in the table is ignored, which also covers a path that is out of date.
    if (!table || !table->cellForRow(path))
        return;
    // A row slid open offers its buttons: a tap there is theirs, never the row's.
    if (auto* cell = qobject_cast<TagTableViewCell*>(table->cellForRow(path)); cell && cell->state() != State::closed)
        return;
    const QList<Tag> section = viewModel()->tags(path.section);
    if (path.row < 0 || path.row >= section.size())
        return;
    const Tag tag = section.at(path.row);
    // A row waits for its answer before it takes another tap.
    if (m_rowsWaiting.contains(tag.originalName))
        return;
    // A tap is a toggle: if the set holds the tag, add is false and the tag is removed. This must
    // be read before addTag, which changes the set.
    const bool add = !selectedTagNameSet.contains(tag.originalName);
    const TagChange change = addTag(tag, add, true);
    BaseEditTagViewController::didSelectRow(table, path);
    // Waiting rows are kept by original name and not by index path, since rows can move while a
    // request runs. The answer removes the name on success and on failure alike; otherwise the row
    // would stay deaf to taps.
    m_rowsWaiting.insert(tag.originalName);
    reloadTableViewData();
    QPointer<EditTagsViewController> self(this);
    // leftBehind runs here, after addTag, so the snapshot already contains the change and its new
    // count, and undoAfterLeaving can count back from it. If the screen is gone and the request
    // succeeded, nothing remains to be done.
    setTag(tag.originalName, add, [self, tag, change, path, left = leftBehind(tag.originalName)](bool success) {
        if (!self) {
            if (!success)
                undoAfterLeaving(left, change);
            return;
        }
        self->m_rowsWaiting.remove(tag.originalName);
        if (!success) {
            self->undoTag(change, true);
            self->BaseEditTagViewController::didSelectRow(self->tableView(), path);
        }
        self->reloadTableViewData();
    });
}

void EditTagsViewController::tagListViewRemoveTagAtRow(TagListView* tagListView, int row)
{
    // Row 0 is refused as well: with three names, only rows 1 and 2 can be removed.
    const QStringList names = tagNames();
    if (row < 1 || row >= names.size())
        return;
    const QString name = names.at(row);
    const std::optional<Tag> tag = tagByName(name);
    if (!tag)
        return;
    // With updateBase false, addTag leaves out addOrRemove; the base class handles the removal of
    // the row in the next call. Taking it back after a failure has no such call, so undoTag gets
    // true.
    const TagChange change = addTag(*tag, false, false);
    BaseEditTagViewController::tagListViewRemoveTagAtRow(tagListView, row);
    QPointer<EditTagsViewController> self(this);
    setTag(name, false, [self, change, left = leftBehind(name)](bool success) {
        if (success)
            return;
        if (!self) {
            undoAfterLeaving(left, change);
            return;
        }
        self->undoTag(change, true);
        self->reloadAllTagData();
    });
}

// Applies a change locally before the service has agreed, and returns a record of it for undoTag.
// If tagByName finds no tag, the selection has changed all the same, and the record holds just the
// name and the direction.
BaseEditTagViewController::TagChange EditTagsViewController::addTag(const Tag& tag, bool add, bool updateBase)
{
    TagChange change;
    change.name = tag.originalName;
    change.add = add;
    const QString name = tag.originalName;
    if (add)
        selectedTagNameSet.insert(name);
    else
        selectedTagNameSet.remove(name);
    allEntityTags = generateNewEntityTagListFrom(selectedTagNameSet);
    const std::optional<Tag> found = tagByName(name);
    if (!found)
        return change;
    // addOrRemoveTag gets the record to fill in, and returns the tag as it stands after the
    // change. That returned tag, and not the one found above, goes to the model and to the
    // listeners.
    const Tag updated = addOrRemoveTag(*found, add, true, &change);
    if (updateBase)
        addOrRemove(add, updated, true);
    viewModel()->updateTags(updated);
    notifyListingTagChange(updated, add, listingEntityIDs() + buildingEntityIDs());
    return change;
}

// Runs the steps of addTag in the other direction, with undoTagChange working from the record. It
// needs the very TagChange that addTag returned for this request.
void EditTagsViewController::undoTag(const TagChange& change, bool updateBase)
{
    // Doing the opposite to every item would also tag items that never had the tag (or untag ones
    // that kept it): only what the change did is taken back.
    const bool add = !change.add;
    if (add)
        selectedTagNameSet.insert(change.name);
    else
        selectedTagNameSet.remove(change.name);
    allEntityTags = generateNewEntityTagListFrom(selectedTagNameSet);
    // The tag as the model holds it now, so the count goes back from where the change took it.
    const std::optional<Tag> found = tagByName(change.name);
    if (!found)
        return;
    const Tag updated = undoTagChange(*found, change);
    if (updateBase)
        addOrRemove(add, updated, true);
    viewModel()->updateTags(updated);
    notifyListingTagChange(updated, add, listingEntityIDs() + buildingEntityIDs());
}

// Only sends the request; addTag must have made the local change already, so the tag in the answer
// is ignored. On failure the closure hears false first and can undo before the alert appears.
void EditTagsViewController::setTag(const QString& name, bool addTag, std::function<void(bool)> successClosure)
{
    QPointer<EditTagsViewController> self(this);
    viewModel()->setTag(
        name, addTag, listingEntityIDs(), buildingEntityIDs(), false,
        [successClosure](const std::optional<Tag>&) {
            if (successClosure)
                successClosure(true);
        },
        failedRequest(self, tagActionFailedTitle, successClosure));
}

// The exact same name is not a twin, so "Pool" finds "pool" but never itself. If several tags
// differ only in case, the first one in allTags is returned. Before the tags are loaded the list
// may be empty, and then no twin is found.
std::optional<Tag> EditTagsViewController::caseTwinOf(const QString& name) const
{
    for (const Tag& tag : allTags)
        if (tag.name != name && tag.name.compare(name, Qt::CaseInsensitive) == 0)
            return tag;
    return std::nullopt;
}

// Collects what undoAfterLeaving needs while the screen still exists. Whether a notification is
// due is settled now, because it depends on parentVC, a member of this screen.
EditTagsViewController::LeftBehind EditTagsViewController::leftBehind(const QString& name) const
{
    return { selectedEntities, tagByName(name), parentVC, !parentIsUpdatedDirectly(), listingEntityIDs() + buildingEntityIDs() };
}

// Stands in for undoTag once the screen is destroyed, so it works only from the snapshot and the
// record. The opener may be gone too: each cast of a null parent gives null, and the refresh is
// skipped.
void EditTagsViewController::undoAfterLeaving(const LeftBehind& left, const TagChange& change)
{
    QList<Entity> items = left.items;
    const qint64 restored = left.tag ? undoTagChangeOn(items, *left.tag, change) : 0;
    platform::ViewController* parent = left.parent.data();
    if (auto* listing = qobject_cast<ListingTableViewController*>(parent))
        listing->itemTagsDidChange();
    else if (auto* buildingScreen = qobject_cast<BuildingTableViewController*>(parent))
        buildingScreen->itemTagsDidChange();
    else if (auto* results = qobject_cast<PropertiesTableViewController*>(parent); results && results->tableView)
        results->tableView->reloadData();
    else if (auto* tagsScreen = dynamic_cast<TagsViewController*>(parent))
        tagsScreen->refetchTags = true;
    // A notification goes out only if items were really restored and the opener is not one of the
    // screens refreshed directly above.
    if (left.notify && left.tag && restored > 0) {
        Tag tag = *left.tag;
        // The count in the snapshot includes the change. If adding to three items raised it from 7
        // to 10 and all three are restored, 10 - 3 gives 7 again; after a failed removal the
        // restored items are added back instead.
        tag.taggingsCount = change.add ? tag.taggingsCount - restored : tag.taggingsCount + restored;
        platform::Notification notification;
        notification.name = Constants::NotificationKey::AddedOrRemovedTags;
        notification.userInfo = QVariantMap { { QStringLiteral("tag"), QVariant::fromValue(std::make_shared<Tag>(tag)) },
            { QStringLiteral("addTag"), !change.add }, { QStringLiteral("listingIDs"), left.ids } };
        platform::NotificationCenter::defaultCenter().post(notification);
    }
    // Said about its own tag, and never over a form opened since (it waits until none stands).
    const QString tried = left.tag ? QStringLiteral("\"%1\" was not %2. %3")
                                         .arg(left.tag->name, change.add ? QStringLiteral("added") : QStringLiteral("removed"), tryAgain)
                                   : tryAgain;
    LateAnswer::say(tagActionFailedTitle, tried, parent);
}

// These three openers are refreshed by direct calls, so a notification is left out for them. A new
// kind of opener that is refreshed directly has to be added here and in undoAfterLeaving.
bool EditTagsViewController::parentIsUpdatedDirectly() const
{
    platform::ViewController* parent = parentVC.data();
    return qobject_cast<PropertiesTableViewController*>(parent) || qobject_cast<ListingTableViewController*>(parent)
        || qobject_cast<BuildingTableViewController*>(parent);
}

void EditTagsViewController::notifyListingTagChange(const Tag& tag, bool addTag, const QStringList& listingIDs)
{
    if (parentIsUpdatedDirectly())
        return;
    platform::Notification notification;
    notification.name = Constants::NotificationKey::AddedOrRemovedTags;
    notification.sender = this;
    notification.object = QVariant::fromValue(static_cast<QObject*>(this));
    notification.userInfo = QVariantMap { { QStringLiteral("tag"), QVariant::fromValue(std::make_shared<Tag>(tag)) },
        { QStringLiteral("addTag"), addTag }, { QStringLiteral("listingIDs"), listingIDs } };
    platform::NotificationCenter::defaultCenter().post(notification);
}

// The kind of opener decides where the tags go. A listing or building screen without its model
// stores nothing and does not fall through to the fields below. The tags screen stores no list and
// is only told to fetch again.
void EditTagsViewController::saveNewTagsLocally(const TagList& tags)
{
    platform::ViewController* parent = parentVC.data();
    if (auto* listing = qobject_cast<ListingTableViewController*>(parent)) {
        if (listing->property) {
            listing->property->setTags(tags);
            // The tags row and the header's strip both show the listing's list again.
            listing->itemTagsDidChange();
        }
        return;
    }
    if (auto* buildingScreen = qobject_cast<BuildingTableViewController*>(parent)) {
        if (buildingScreen->building()) {
            buildingScreen->building()->setTags(tags);
            buildingScreen->itemTagsDidChange();
        }
        return;
    }
    if (auto* tagsScreen = dynamic_cast<TagsViewController*>(parent)) {
        tagsScreen->refetchTags = true;
        return;
    }
    // Reached for other openers, the results list among them. If both fields are set, only
    // property receives the tags.
    if (property)
        property->setTags(tags);
    else if (building)
        building->setTags(tags);
}

void EditTagsViewController::back()
{
    // Nothing is saved here; viewWillDisappear does that when the screen goes.
    if (platform::NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void EditTagsViewController::dismissFromiPadInspector()
{
    if (DeviceManager::sharedInstance().iPhone())
        return;
    // The same two steps as in viewWillDisappear, done early so that the results table reloads
    // with the new tags before the inspector is dismissed.
    endSearchWithoutAnimatingWith(selectedTagNameSet);
    saveNewTagsLocally(allEntityTags);
    if (auto* results = qobject_cast<PropertiesTableViewController*>(parentVC.data()))
        results->reloadData();
    NavigationManager::sharedInstance().currentStateShouldDismissToPreviousInspectorView();
}

// ---- The table

int EditTagsViewController::numberOfSections(platform::TableView*)
{
    return viewModel()->numberOfTagSections();
}

int EditTagsViewController::numberOfRows(platform::TableView*, int section)
{
    return int(viewModel()->tags(section).size());
}

platform::TableViewCell* EditTagsViewController::cellForRow(platform::TableView* table, const platform::IndexPath& path)
{
    // Rows come from the view model's sections, as do the row counts and indexPathOfTagName, so
    // their index paths agree. A row outside the section gets a plain empty cell instead of an
    // access past the list's end.
    const QList<Tag> section = viewModel()->tags(path.section);
    if (path.row < 0 || path.row >= section.size())
        return new platform::TableViewCell;
    platform::TableViewCell* row = tagRow(section.at(path.row), table, path);
    // A tag's row is its check box: a tap (Space and Return from the keyboard, a reader's press) ticks it.
    platform::Accessibility::setRole(row, platform::Accessibility::Role::checkBox);
    return row;
}

void EditTagsViewController::toggleAlert(const Tag& tag, const platform::IndexPath& path)
{
    QPointer<EditTagsViewController> self(this);
    saveAlertSwitch(
        *viewModel(), tag,
        [self, path](const std::optional<Tag>&) {
            // The row is looked for again when the answer arrives, since the table may have fewer
            // rows by then.
            if (self && self->hasTableRow(path))
                self->reloadTableViewAnimated(path);
        },
        [self](const platform::Error& error) {
            if (self)
                ViewControllerExtension::presentConnectionErrorNotification(self, error);
        });
}

qreal EditTagsViewController::heightForRow(platform::TableView* table, const platform::IndexPath& path)
{
    return TableViewCell::tagCellHeight(table, path);
}

platform::View* EditTagsViewController::viewForHeader(platform::TableView* table, int section)
{
    return TableViewCell::tagHeaderView(table, section, viewModel()->tagSectionTitle(section));
}

qreal EditTagsViewController::heightForHeader(platform::TableView* table, int section)
{
    return TableViewCell::tagHeaderViewHeight(table, section);
}

// ---- Duplicates and sorting

void EditTagsViewController::duplicatedTag(const Tag& tag, const Tag& originalTag)
{
    // The copy joins the view model before the base class is told. If the original is selected,
    // the copy becomes selected too; it is appended to allEntityTags and so stands last until the
    // next rebuild sorts the list.
    viewModel()->mutableTags().append(tag);
    if (selectedTagNameSet.contains(originalTag.originalName)) {
        selectedTagNameSet.insert(tag.originalName);
        allEntityTags.append(std::make_shared<Tag>(tag));
    }
    BaseEditTagViewController::duplicatedTag(tag, originalTag);
}

std::optional<platform::IndexPath> EditTagsViewController::indexPathOfTagName(const QString& name)
{
    return viewModel()->indexPathOfTagName(name);
}

void EditTagsViewController::sortOptionChanged(int row)
{
    const QList<EntitySortingKey> keys = EntitySorting::defaults();
    // A row outside the list keeps the present sorting key, yet the base class is still told of
    // the choice.
    if (row >= 0 && row < keys.size())
        viewModel()->entitySortingKey = keys.at(row);
    BaseEditTagViewController::sortOptionChanged(row);
}

// ---- Connectivity

void EditTagsViewController::networkStatusChanged(const platform::Notification* notification)
{
    // Fetches again only when online, with no fetch running, none completed successfully since the
    // last failure, and the view loaded. The selection is then reset from allEntityTags, as in
    // viewWillAppear.
    if (DeviceReachability::isOnline() && !isWaitingForAPIRequest && !allTagsFetched && isViewLoaded()) {
        fetchAllTagsForSearch(true, {});
        beginSearchWithoutAnimationWith(allEntityTags);
    }
    BaseEditTagViewController::networkStatusChanged(notification);
}

// ---- Guests

bool EditTagsViewController::shouldRequestLogin()
{
    // Only the role Unknown counts as a guest. This does more than answer: each call for a guest
    // adds an empty screen, so it should be called once per load.
    if (UserManager::sharedManager().currentUserRole() != Role::Unknown)
        return false;
    showEmptyScreen(EmptyScreenType::noTagsListings);
    return true;
}

void EditTagsViewController::showEmptyScreen(EmptyScreenType type)
{
    if (type != EmptyScreenType::noTagsListings)
        return;
    const QRectF bounds = view()->bounds();
    EmptyScreen* empty = EmptyScreen::instanceFromNibWithType(type, this, bounds, bounds.center());
    if (!empty)
        return;
    // Kept so that viewDidLayoutSubviews can place it again after a size change and the destructor
    // can clear its delegate.
    m_emptyScreen = empty;
    // Transparent before it is added, so that it fades in over half a second without first
    // flashing up. The animation checks its own pointer, since the view may be gone by then.
    empty->setAlpha(0);
    view()->addSubview(empty);
    empty->show();
    empty->raise();
    QPointer<EmptyScreen> shown(empty);
    platform::animate(0.5, [shown] {
        if (shown)
            shown->setAlpha(1);
    });
}

// Called by the empty screen through its delegate; other types are ignored. It ends the current
// session, leaves this screen if there is a navigation stack, and hides the HUD in either case.
void EditTagsViewController::buttonTapped(EmptyScreen* screen)
{
    if (!screen || screen->type != EmptyScreenType::noTagsListings)
        return;
    UserManager::sharedManager().logoutCurrentUser();
    if (platform::NavigationController* navigation = navigationController())
        navigation->popViewController(true);
    HUD::hide(true);
}
