#include "Veltmoor/Tags/EditTagsViewController.h"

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
#include "Veltmoor/Tags/TagTableViewCell.h"
#include "Veltmoor/Tags/TagsViewController.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/ZarHUD/HUD.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"

#include <algorithm>

namespace {

const QString tagActionFailedTitle = QStringLiteral("Tag/Untag action not completed");
const QString tagNotCreatedTitle = QStringLiteral("Tag was not created");
const QString tryAgain = QStringLiteral("Please try again");
const QString okTitle = QStringLiteral("Ok");

QIcon iconNamed(const QString& name)
{
    return QIcon(QPixmap::fromImage(UIImage::named(name).value_or(QImage())));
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
    if (!m_viewModel) {
        m_viewModel = std::make_unique<EditTagsViewModel>();
        QPointer<EditTagsViewController> self(this);
        m_viewModel->reloadClosure = [self] {
            if (self && self->m_viewModel)
                self->setNumberOfSelectedItems(self->m_viewModel->numberOfHashedSelections());
        };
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
    fetchAllTagsForSearch(true, {});
    beginSearchWithoutAnimationWith(allEntityTags);
    if (auto* tagsScreen = dynamic_cast<TagsViewController*>(parentVC.data()))
        tagsScreen->refetchTags = true;
    bringConnectivityIndicatorToFrontIfNecessary();
}

void EditTagsViewController::viewWillDisappear(bool animated)
{
    endSearchWithoutAnimatingWith(selectedTagNameSet);
    saveNewTagsLocally(allEntityTags);
    BaseEditTagViewController::viewWillDisappear(animated);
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
    QPointer<EditTagsViewController> self(this);
    platform::NavigationController* navigation = navigationController();
    const bool firstOfInspector
        = !DeviceManager::sharedInstance().iPhone() && (!navigation || navigation->viewControllers().size() < 2);
    platform::BarButtonItem* item = nullptr;
    if (firstOfInspector) {
        item = new platform::BarButtonItem(iconNamed(QStringLiteral("x")), platform::BarButtonItem::Style::done,
            [self] {
                if (self)
                    self->dismissFromiPadInspector();
            },
            this);
    } else {
        item = new platform::BarButtonItem(
            QIcon(QPixmap::fromImage(UIImage::fromAssetIdentifier(UIImage::AssetIdentifier::NavBarBack).value_or(QImage()))),
            platform::BarButtonItem::Style::done,
            [self] {
                if (self)
                    self->back();
            },
            this);
    }
    item->setAccessibilityIdentifier(QStringLiteral("bar button: back"));
    navigationItem()->setLeftBarButtonItem(item);
}

void EditTagsViewController::configureSearchTagsTableView()
{
    view()->layoutIfNeeded();
    QPointer<EditTagsViewController> self(this);
    m_keyboardObserver = platform::NotificationCenter::defaultCenter().addObserver(
        platform::Keyboard::willChangeFrameNotification, [self](const platform::Notification& notification) {
            if (self)
                self->keyboardWillChangeFrame(notification);
        });
}

void EditTagsViewController::keyboardWillChangeFrame(const platform::Notification& notification)
{
    const QVariantMap& info = notification.userInfo;
    const QVariant frame = info.value(platform::Keyboard::frameEndKey);
    const QVariant duration = info.value(platform::Keyboard::animationDurationKey);
    const QVariant curve = info.value(platform::Keyboard::animationCurveKey);
    if (!frame.isValid() || !duration.isValid() || !curve.isValid())
        return;
    bool durationOk = false;
    bool curveOk = false;
    const double seconds = duration.toDouble(&durationOk);
    const int curveValue = curve.toInt(&curveOk);
    if (!durationOk || !curveOk)
        return;
    QPointer<platform::View> root = view();
    platform::animate(seconds, 0, platform::AnimationOptions::fromCurveValue(curveValue), [root] {
        if (root)
            root->layoutIfNeeded();
    });
}

// ---- Loading the user's tags

void EditTagsViewController::fetchAllTagsForSearch(bool, std::function<void(bool)> completion)
{
    isWaitingForAPIRequest = true;
    QPointer<EditTagsViewController> self(this);
    viewModel()->fetchTags(
        [self, completion] {
            if (!self)
                return;
            self->allTags = self->viewModel()->tags();
            BaseTagsVewModel::sortByName(self->allTags);
            self->allTagsFetched = true;
            self->m_everLoaded = true;
            self->isWaitingForAPIRequest = false;
            self->reloadAllTagData();
            if (self->bounceTagCell) {
                self->bounceTagCell = false;
                // The hint slides the first row from where it stands: the rows are laid out first.
                self->tableView()->layoutIfNeeded();
                TableViewCell::bounceTagCell(self->tableView());
            }
            if (self->duplicatedTagName)
                self->scrollToNewTag(*self->duplicatedTagName);
            if (completion)
                completion(true);
        },
        [self, completion](const platform::Error&) {
            if (!self)
                return;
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
    QSet<QString> names;
    for (const std::shared_ptr<Tag>& tag : tags) {
        if (tag)
            names.insert(tag->originalName);
    }
    return names;
}

TagList EditTagsViewController::generateNewEntityTagListFrom(const QSet<QString>& names) const
{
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
    viewModel()->searchText.clear();
    showBarView(BarViewType::none, true);
    BaseEditTagViewController::clearSearchText();
    reloadTableViewData();
}

void EditTagsViewController::barViewButtonTouched(platform::Button* sender)
{
    const QString name = viewModel()->searchText;
    if (name.isEmpty())
        return;
    QPointer<platform::Button> button = sender ? sender : barViewButton();
    // One creation at a time: the button waits for the answer.
    if (button)
        button->setEnabled(false);
    QPointer<EditTagsViewController> self(this);
    createTag(name, [self, button, name](bool success) {
        if (button)
            button->setEnabled(true);
        if (!self || !success)
            return;
        self->viewModel()->searchText.clear();
        self->BaseEditTagViewController::barViewButtonTouched(button);
        self->showBarView(BarViewType::none, true);
        self->scrollToNewTag(name);
    });
}

void EditTagsViewController::createTag(const QString& name, std::function<void(bool)> successClosure)
{
    QPointer<EditTagsViewController> self(this);
    viewModel()->setTag(
        name, true, listingEntityIDs(), buildingEntityIDs(), true,
        [self, name, successClosure](const std::optional<Tag>& answered) {
            if (!self)
                return;
            self->allTags = self->viewModel()->tags();
            BaseTagsVewModel::sortByName(self->allTags);
            self->m_everLoaded = true;
            self->allTagsFetched = true;
            if (answered) {
                // The reloaded list knows the new tag with its count: bubble and items take that one.
                const Tag tag = self->tagByName(name).value_or(*answered);
                const Tag updated = self->addOrRemoveTag(tag, true, false);
                self->addOrRemove(true, updated, true);
                self->notifyListingTagChange(updated, true, self->listingEntityIDs() + self->buildingEntityIDs());
            }
            self->selectedTagNameSet.insert(name);
            self->viewModel()->selectedTags.insert(name);
            self->allEntityTags = self->generateNewEntityTagListFrom(self->selectedTagNameSet);
            if (successClosure)
                successClosure(true);
        },
        [self, successClosure](const platform::Error&) {
            if (successClosure)
                successClosure(false);
            if (self)
                ViewControllerExtension::presentMessageAlert(self, tagNotCreatedTitle, tryAgain, okTitle);
        });
}

// ---- Applying and removing

void EditTagsViewController::didSelectRow(platform::TableView* table, const platform::IndexPath& path)
{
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
    const bool add = !selectedTagNameSet.contains(tag.originalName);
    addTag(tag, add, true);
    BaseEditTagViewController::didSelectRow(table, path);
    m_rowsWaiting.insert(tag.originalName);
    reloadTableViewData();
    QPointer<EditTagsViewController> self(this);
    setTag(tag.originalName, add, [self, tag, add, path](bool success) {
        if (!self)
            return;
        self->m_rowsWaiting.remove(tag.originalName);
        if (!success) {
            // The tag as the model holds it now, so the count goes back from where the change took it.
            const Tag current = self->tagByName(tag.originalName).value_or(tag);
            self->addTag(current, !add, true);
            self->BaseEditTagViewController::didSelectRow(self->tableView(), path);
        }
        self->reloadTableViewData();
    });
}

void EditTagsViewController::tagListViewRemoveTagAtRow(TagListView* tagListView, int row)
{
    const QStringList names = tagNames();
    if (row < 1 || row >= names.size())
        return;
    const QString name = names.at(row);
    const std::optional<Tag> tag = tagByName(name);
    if (!tag)
        return;
    addTag(*tag, false, false);
    BaseEditTagViewController::tagListViewRemoveTagAtRow(tagListView, row);
    QPointer<EditTagsViewController> self(this);
    setTag(name, false, [self, name](bool success) {
        if (!self || success)
            return;
        if (const std::optional<Tag> current = self->tagByName(name))
            self->addTag(*current, true, true);
        self->reloadAllTagData();
    });
}

void EditTagsViewController::addTag(const Tag& tag, bool add, bool updateBase)
{
    const QString name = tag.originalName;
    if (add)
        selectedTagNameSet.insert(name);
    else
        selectedTagNameSet.remove(name);
    allEntityTags = generateNewEntityTagListFrom(selectedTagNameSet);
    const std::optional<Tag> found = tagByName(name);
    if (!found)
        return;
    const Tag updated = addOrRemoveTag(*found, add, true);
    if (updateBase)
        addOrRemove(add, updated, true);
    viewModel()->updateTags(updated);
    notifyListingTagChange(updated, add, listingEntityIDs() + buildingEntityIDs());
}

void EditTagsViewController::setTag(const QString& name, bool addTag, std::function<void(bool)> successClosure)
{
    QPointer<EditTagsViewController> self(this);
    viewModel()->setTag(
        name, addTag, listingEntityIDs(), buildingEntityIDs(), false,
        [successClosure](const std::optional<Tag>&) {
            if (successClosure)
                successClosure(true);
        },
        [self, successClosure](const platform::Error&) {
            if (successClosure)
                successClosure(false);
            if (self)
                ViewControllerExtension::presentMessageAlert(self, tagActionFailedTitle, tryAgain, okTitle);
        });
}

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
    if (property)
        property->setTags(tags);
    else if (building)
        building->setTags(tags);
}

void EditTagsViewController::back()
{
    if (platform::NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void EditTagsViewController::dismissFromiPadInspector()
{
    if (DeviceManager::sharedInstance().iPhone())
        return;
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
    const QList<Tag> section = viewModel()->tags(path.section);
    if (path.row < 0 || path.row >= section.size())
        return new platform::TableViewCell;
    Tag tag = section.at(path.row);
    tag.isSelected = selectedTagNameSet.contains(tag.originalName);
    platform::TableViewCell* made = TableViewCell::tag(tag, table, path);
    auto* cell = qobject_cast<TagTableViewCell*>(made);
    if (!cell)
        return made;
    cell->delegate = this;
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::none);
    cell->setAccIDs(tag.idString(), tag.isSelected, tag.isAlerted);
    cell->hideSlideableViewAccIDs(true);
    QPointer<EditTagsViewController> self(this);
    cell->editButtonClosure = [self, tag, path](TagTableViewCell*) {
        if (!self)
            return;
        // The editor gets the tag as the model holds it now (a bell change included).
        self->pushEditTagTableViewController(self->tagByName(tag.originalName).value_or(tag));
        if (platform::TableView* list = self->tableView(); list && path.section < list->numberOfSections()
            && path.row < list->numberOfRows(path.section))
            list->reloadRows({ path }, platform::TableView::RowAnimation::automatic);
    };
    cell->notificationButtonClosure = [self, tag, path](TagTableViewCell*) {
        if (self)
            self->toggleAlert(tag, path);
    };
    return cell;
}

void EditTagsViewController::toggleAlert(const Tag& tag, const platform::IndexPath& path)
{
    const QString name = tag.originalName;
    if (m_alertsWaiting.contains(name))
        return;
    // The new value comes from what the model holds, never from a row's copy that may be stale.
    Tag changed = tag;
    const auto& stored = viewModel()->tags();
    const auto held = std::find_if(stored.begin(), stored.end(), [&](const Tag& t) { return t.id == tag.id; });
    if (held != stored.end())
        changed = *held;
    changed.isAlerted = !changed.isAlerted;
    m_alertsWaiting.insert(name);
    QPointer<EditTagsViewController> self(this);
    viewModel()->updateTag(
        changed,
        [self, name, changed, path] {
            if (!self)
                return;
            self->m_alertsWaiting.remove(name);
            // The model took the answer's flag; the screen's list follows it.
            const auto& tags = self->viewModel()->tags();
            const auto saved = std::find_if(tags.begin(), tags.end(), [&](const Tag& t) { return t.id == changed.id; });
            if (saved != tags.end())
                self->BaseEditTagViewController::updateTags(*saved);
            platform::TableView* list = self->tableView();
            if (list && path.section < list->numberOfSections() && path.row < list->numberOfRows(path.section))
                self->reloadTableViewAnimated(path);
        },
        [self, name](const platform::Error&) {
            if (!self)
                return;
            self->m_alertsWaiting.remove(name);
            ViewControllerExtension::presentConnectionErrorNotification(self);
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

void EditTagsViewController::scrollViewWillBeginDragging(platform::ScrollView*)
{
    m_tableViewIsScrolling = true;
}

void EditTagsViewController::scrollViewDidEndDragging(platform::ScrollView*, bool)
{
    m_tableViewIsScrolling = false;
}

// ---- Duplicates and sorting

void EditTagsViewController::duplicatedTag(const Tag& tag, const Tag& originalTag)
{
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
    if (row >= 0 && row < keys.size())
        viewModel()->entitySortingKey = keys.at(row);
    BaseEditTagViewController::sortOptionChanged(row);
}

// ---- Swipes: one row open at a time

void EditTagsViewController::beganInteractionWithCell(QWidget* widget)
{
    auto* cell = qobject_cast<TagTableViewCell*>(widget);
    if (!cell)
        return;
    if (activeCell && activeCell != cell)
        activeCell->animateClosed(activeCell->frame());
    activeCell = cell;
}

void EditTagsViewController::openedCell(QWidget* widget)
{
    auto* cell = qobject_cast<TagTableViewCell*>(widget);
    if (!cell)
        return;
    if (activeCell && activeCell != cell) {
        activeCell->animateClosed(activeCell->frame());
        activeCell->hideSlideableViewAccIDs(true);
    }
    activeCell = cell;
    cell->hideSlideableViewAccIDs(false);
}

void EditTagsViewController::closedCell(QWidget* widget)
{
    if (widget && widget == activeCell.data()) {
        activeCell->hideSlideableViewAccIDs(true);
        activeCell = nullptr;
    }
}

void EditTagsViewController::lockTableViewScroll()
{
    if (platform::TableView* table = tableView())
        table->setScrollEnabled(false);
}

void EditTagsViewController::unlockTableViewScroll()
{
    if (platform::TableView* table = tableView())
        table->setScrollEnabled(true);
}

// ---- Connectivity

void EditTagsViewController::networkStatusChanged(const platform::Notification* notification)
{
    if (DeviceReachability::isOnline() && !isWaitingForAPIRequest && !allTagsFetched && isViewLoaded()) {
        fetchAllTagsForSearch(true, {});
        beginSearchWithoutAnimationWith(allEntityTags);
    }
    BaseEditTagViewController::networkStatusChanged(notification);
}

// ---- Guests

bool EditTagsViewController::shouldRequestLogin()
{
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
    m_emptyScreen = empty;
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

void EditTagsViewController::buttonTapped(EmptyScreen* screen)
{
    if (!screen || screen->type != EmptyScreenType::noTagsListings)
        return;
    UserManager::sharedManager().logoutCurrentUser();
    if (platform::NavigationController* navigation = navigationController())
        navigation->popViewController(true);
    HUD::hide(true);
}
