// The items pane of the tags screen: the listings and buildings of the applied tags, fifty at a time,
// their rows, sorting, selection and the actions on them.
#include "Veltmoor/Tags/TagsViewController.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Models/PropertyMessageContext.h"
#include "Veltmoor/People/MessagesViewController.h"
#include "Veltmoor/Results/ListingRowBinder.h"
#include "Veltmoor/Results/ListingTableViewCell.h"
#include "Veltmoor/Tags/EditTagsViewController.h"
#include "Veltmoor/Views/PaddingLabel.h"
#include "VeltmoorUI/LoadingFooter.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include <algorithm>
#include <utility>

// ---- Sorting and paging

void TagsViewController::sortOptionChanged(int row)
{
    // A row outside the list of keys leaves the current key as it was, yet the fetch and the base
    // class call still follow.
    const QList<EntitySortingKey>& keys = EntitySorting::defaults();
    if (row >= 0 && row < keys.size())
        viewModel()->entitySortingKey = keys.at(row);
    // The key is stored before this call because the fetch reads it back from the model.
    fetchEntitiesWithNewSortingKey(viewModel()->entitySortingKey);
    BaseEditTagViewController::sortOptionChanged(row);
}

// The argument goes unnamed because it is not used: the restart reads entitySortingKey from the
// model, so a caller must store the new key there first.
void TagsViewController::fetchEntitiesWithNewSortingKey(EntitySortingKey)
{
    // With the tag pane showing there is no list to reorder. The key already stored in the model
    // is picked up by the next fetch of items.
    if (m_cellType != CellType::entity)
        return;
    // A page of the old order still out is dropped: the list restarts in the new one.
    restartEntities(selectedTagNameSet, {});
}

// Starts the items list over at its first page. The old request is cancelled before paging is
// reset, so that its answer cannot land in the new list. With keepOffset the first page returns to
// that scroll position, without it the list goes to the top.
void TagsViewController::restartEntities(
    const QSet<QString>& names, std::function<void(bool)> completion, std::optional<QPointF> keepOffset)
{
    m_viewModel->cancelEntitiesRequest();
    // Assigned on each restart, even when empty, so an offset left by a restart whose first page
    // never arrived cannot move a later list.
    m_pageOneOffset = keepOffset;
    showLoadingSpinner(tableView());
    viewModel()->restartPaging();
    // While this flag is set, displayNewlyFetchedEntities inserts no rows, so it must be off
    // before pages of the new list arrive.
    annotationDetailMode = false;
    fetchNextPageOfEntitiesFor(names, viewModel()->entitySortingKey, std::move(completion));
}

// Asks for one more page, whichever the model hands out. Both the first page after a restart and
// the later ones from scrolling come through here, and the answered handler tells them apart by
// page number.
void TagsViewController::fetchNextPageOfEntitiesFor(
    const QSet<QString>& names, EntitySortingKey sortKey, std::function<void(bool)> completion)
{
    platform::TableView* table = tableView();
    // An empty result means there is no page to ask for. The spinner is then taken down, since
    // restartEntities may already have put it up.
    const std::optional<int> next = viewModel()->takeNextPage();
    if (!next) {
        hideLoadingSpinner(table);
        return;
    }
    showLoadingSpinner(table);

    QList<Tag> tagList;
    for (const QString& name : names) {
        // Names without an entry in tagsByID are left out: for the names A, B and C with no entry
        // for B, the request carries A and C only.
        const auto found = tagsByID.constFind(name);
        if (found != tagsByID.constEnd())
            tagList.append(*found);
    }

    // The model holds the request and the completion; what the list does with the outcome reaches the
    // screen only while it lives.
    QPointer<TagsViewController> self(this);
    // The handlers run after this method has returned, so each one tests the guarded pointer
    // before it touches the screen.
    TagsViewModel::PageHandlers handlers;
    handlers.answered = [self, sortKey, tagList](int page) {
        if (!self)
            return;
        platform::TableView* list = self->tableView();
        if (page == 1 && self->m_pageOneOffset) {
            // The same list fetched again: it stays where it stood, as far as its rows now reach.
            const QPointF offset = *std::exchange(self->m_pageOneOffset, std::nullopt);
            self->hideLoadingSpinner(list);
            // The rows are reloaded and laid out before the limits are read, because the furthest
            // offset depends on the height of the new rows.
            self->reloadTableViewData();
            list->layoutIfNeeded();
            const double least = list->minimumContentOffset().y();
            // std::clamp needs its lower bound not to exceed its upper one. A list shorter than
            // the pane could give a maximum below the minimum: with -60 and -200 both bounds
            // become -60. With bounds 0 and 400, a kept offset of 900 ends at 400.
            const double most = std::max(least, list->maximumContentOffset().y());
            list->setContentOffset(QPointF(offset.x(), std::clamp(offset.y(), least, most)));
        } else if (page == 1) {
            // The rows of the list replaced go back to the top first.
            if (list->numberOfSections() > 0 && list->numberOfRows(0) > 0)
                list->scrollToRow(platform::IndexPath { 0, 0 }, platform::TableView::ScrollPosition::top, true);
            self->hideLoadingSpinner(list);
            self->reloadTableViewData();
            self->scrollTableViewToTop();
        } else {
            // This passes the model's own list, which already holds the new page, so the method
            // compares it with the row count of the table.
            self->displayNewlyFetchedEntities(self->m_viewModel->entities);
        }
        self->showBarView(BarViewType::dropdownBar, true);
        // The server's count of the applied tags' items, not the rows loaded so far.
        self->setTotalNumberOfItems(self->m_viewModel->totalEntitiesForSearch, EntitySorting::name(sortKey));
        // Outside the phone layout the rest of the interface is told which tags the items now
        // belong to. It gets the tags that were requested, not whatever is chosen by the time the
        // answer comes.
        if (!DeviceManager::sharedInstance().iPhone())
            NavigationManager::sharedInstance().shouldUpdateInterface(tagList);
    };
    handlers.failed = [self] {
        if (!self)
            return;
        DebugManager::debug(QStringLiteral("failed to fetch entities"));
        self->hideLoadingSpinner(self->tableView());
    };
    handlers.unheardFailure = [self](const platform::Error& error) {
        if (!self)
            return;
        ViewControllerExtension::presentLoadFailureNotification(self, error, [self] {
            // The retry may be chosen much later, so the state is tested again: it does nothing if
            // the screen is gone, the tag pane is back or another fetch is running.
            if (!self || self->m_cellType != CellType::entity || self->m_viewModel->currentlyFetchingEntities)
                return;
            // With no page counted yet the whole list is started over. Otherwise the rows already
            // loaded stay and only the next page is asked for.
            if (self->m_viewModel->currentPage == 0)
                self->restartEntities(self->selectedTagNameSet, {});
            else
                self->fetchNextPageOfEntitiesFor(self->selectedTagNameSet, self->viewModel()->entitySortingKey);
        });
    };
    viewModel()->requestEntitiesPage(*next, tagList, std::move(completion), std::move(handlers));
}

// Brings the table up to date by comparing its row count with the number of items. If it shows 50
// rows and the model now holds 100, rows 50 to 99 are inserted and the first 50 are left alone.
void TagsViewController::displayNewlyFetchedEntities(const QList<Entity>& loaded)
{
    platform::TableView* table = tableView();
    // The list may be the loaded items themselves: the rows shown are what it had before.
    const int oldCount = table->numberOfSections() > 0 ? table->numberOfRows(0) : 0;
    QList<Entity>& entities = m_viewModel->entities;
    // The addresses are compared to skip assigning the list to itself when the caller passed the
    // model's own.
    if (&loaded != &entities)
        entities = loaded;
    const int newCount = int(entities.size());
    if (annotationDetailMode || m_cellType != CellType::entity) {
        // The rows shown are not these: nothing to insert.
    } else if (newCount < oldCount) {
        // A shorter list cannot be reached by inserting rows, so the table is rebuilt.
        reloadTableViewData();
    } else if (newCount > oldCount) {
        QList<platform::IndexPath> paths;
        paths.reserve(newCount - oldCount);
        for (int row = oldCount; row < newCount; ++row)
            paths.append(platform::IndexPath { 0, row });
        table->beginUpdates();
        table->insertRows(paths, platform::TableView::RowAnimation::none);
        table->endUpdates();
    }
    // Reached from each branch above, so the spinner also goes when no row was added.
    hideLoadingSpinner(table);
}

void TagsViewController::scrollViewWillBeginDragging(platform::ScrollView* scrollView)
{
    BaseEditTagViewController::scrollViewWillBeginDragging(scrollView);
    if (m_cellType == CellType::entity)
        entitiesTableViewDidScroll(scrollView);
}

// Fetches the next page when the rows left below the visible part run short. It is called as a
// drag begins, not for each movement.
void TagsViewController::entitiesTableViewDidScroll(platform::ScrollView* scrollView)
{
    if (!searchEntered || !scrollView)
        return;
    // Height still hidden below the pane: content 5000 high, a pane of 800 and an offset of 4000
    // leave 200. Content shorter than the pane gives a negative value, which also counts as near
    // the end.
    const double left = scrollView->contentSize().height() - scrollView->frame().height() - scrollView->contentOffset().y();
    // The fetching flag keeps repeated drags near the end from asking for another page while one
    // is on its way.
    if (!m_viewModel->currentlyFetchingEntities && left <= pagingDistance)
        fetchNextPageOfEntitiesFor(selectedTagNameSet, viewModel()->entitySortingKey);
}

// ---- The item rows

platform::TableViewCell* TagsViewController::entitiesTableViewCellForRowAt(const platform::IndexPath& path)
{
    const QList<Entity>& shown = shownEntities();
    // A path can outlive the list it was made for, so a row out of range gets an empty cell
    // instead of reading past the end.
    if (path.row < 0 || path.row >= shown.size())
        return new platform::TableViewCell;
    auto* cell = dynamic_cast<ListingTableViewCell*>(tableView()->dequeueReusableCell(ListingTableViewCell::identifier, path));
    if (!cell)
        return new platform::TableViewCell;
    const Entity& entity = shown.at(path.row);
    const QString id = entity.objectId();
    TagsViewModel* model = viewModel();

    ListingRowContent content;
    content.id = id;
    content.row = path.row;
    content.selectionPrefix = QStringLiteral("ti ");
    content.selected = entity.isSelected;
    content.building = entity.type() == EntityType::building;
    content.tagCount = entity.tags().size();
    content.imageURL = entity.mainImgURL();
    ListingRowBinder::fillTexts(content, *model, entity);
    std::tie(content.status, content.statusTextColor, content.statusBackgroundColor) = model->status(entity);
    // A building row carries an average price and a listing row the exclusive mark. The field for
    // the other kind keeps its default.
    if (content.building)
        content.buildingAvgPrice = model->buildingAvgPrice(entity);
    else
        content.exclusive = model->exclusive(entity);
    ListingRowBinder::bind(cell, content, m_placeholderImage);

    // The row's buttons find their item by identifier, so a row reused or a list replaced meanwhile never acts
    // on another item.
    QPointer<TagsViewController> self(this);
    // The closure is stored in the cell and also refers to it, so it holds the cell through a
    // guarded pointer and tests that before use.
    QPointer<ListingTableViewCell> weakCell(cell);
    cell->multiSelectButtonClosure = [self, weakCell, id](platform::Button*) {
        if (!self)
            return;
        self->animateDropdownBar(ListingTopViewSelectType::multiselect);
        // Toggles each item with this identifier and returns the new state, or nothing if the list
        // has no such item.
        auto flip = [&id](QList<Entity>& list) -> std::optional<bool> {
            std::optional<bool> state;
            for (Entity& item : list) {
                if (item.objectId() == id) {
                    item.isSelected = !item.isSelected;
                    state = item.isSelected;
                }
            }
            return state;
        };
        const std::optional<bool> selected = flip(self->m_viewModel->entities);
        // The detail list holds its own items, so the flag is toggled there as well. The state
        // passed on below is taken from the main list.
        if (self->annotationDetailMode)
            flip(self->annotationDetailEntities);
        if (!selected)
            return;
        // The model is given just the one changed item, copied after the toggle so that it carries
        // the new flag.
        QList<Entity> one;
        for (const Entity& item : self->m_viewModel->entities) {
            if (item.objectId() == id) {
                one.append(item);
                break;
            }
        }
        self->viewModel()->setEntities(one, *selected);
        if (weakCell)
            weakCell->setCellSelected(*selected, true);
    };
    // The binder also gets a way to ask which identifier a row holds at the time of the tap, and
    // gets nothing if the row is no longer there.
    ListingRowBinder::bindRowButtons<TagsViewController>(
        cell, self, path.row, id, [](const TagsViewController& screen, int row) -> std::optional<QString> {
            const QList<Entity>& listed = screen.shownEntities();
            if (row < 0 || row >= listed.size())
                return std::nullopt;
            return listed.at(row).objectId();
        });
    return cell;
}

void TagsViewController::entitiesTableViewDidSelectRowAt(const platform::IndexPath& path)
{
    const QList<Entity>& shown = shownEntities();
    if (path.row < 0 || path.row >= shown.size())
        return;
    ViewControllerExtension::pushToDetailViewController(this, shown.at(path.row), true);
}

void TagsViewController::presentTagViewController(int row)
{
    const QList<Entity>& shown = shownEntities();
    if (row < 0 || row >= shown.size())
        return;
    ViewControllerExtension::pushVC(this, ViewControllerExtension::editTagsViewController(this, shown.at(row)));
}

// Opens the messages of one item. A listing is wrapped in a message context, while a building
// serves as its own, and an item with neither opens nothing.
void TagsViewController::presentDiscussionsViewController(int row)
{
    const QList<Entity>& shown = shownEntities();
    if (row < 0 || row >= shown.size())
        return;
    const Entity& entity = shown.at(row);
    std::shared_ptr<MessageContext> context;
    if (entity.property())
        context = std::make_shared<PropertyMessageContext>(entity.property());
    else if (entity.building())
        context = entity.building();
    if (!context)
        return;
    if (!DeviceManager::sharedInstance().iPhone()) {
        NavigationManager::sharedInstance().shouldPresentDiscussionsInterface(context);
        return;
    }
    // The messages screen is created only when there is a stack to push it on, so none is left
    // without an owner.
    MessagesViewController* messages = navigationController() ? MessagesViewController::instantiateWithoutNavigation() : nullptr;
    if (!messages)
        return;
    messages->context = context;
    messages->parentVC = this;
    messages->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(messages, true);
}

// ---- Selection and the more-actions rows

void TagsViewController::selectAllItems(bool select)
{
    // The model handles its own list. The items of the detail list are separate and must be set by
    // hand, or its rows would disagree with the rest.
    viewModel()->setEntities(m_viewModel->entities, select);
    for (Entity& item : annotationDetailEntities)
        item.isSelected = select;
    BaseEditTagViewController::selectAllItems(select);
}

namespace {

// Returns copies of the selected items in list order, empty if none is selected. The callers pass
// the model's list, so an action covers the selected items of the pages loaded so far, even while
// the detail list is showing.
QList<Entity> selectedOf(const QList<Entity>& entities)
{
    QList<Entity> selected;
    for (const Entity& item : entities) {
        if (item.isSelected)
            selected.append(item);
    }
    return selected;
}

} // namespace

void TagsViewController::presentContactListingAgentsVC()
{
    QStringList ids;
    for (const Entity& item : selectedOf(m_viewModel->entities))
        ids.append(item.objectId());
    // Toggling a tag stores tag ids through this same setter, so the ids of the selected items
    // must replace them before the base class presents its screen.
    setListingIDs(ids);
    BaseEditTagViewController::presentContactListingAgentsVC();
}

void TagsViewController::presentReportWizardVC()
{
    QList<Entity> copies;
    for (const Entity& item : selectedOf(m_viewModel->entities))
        copies.append(item.copy());
    ViewControllerExtension::pushToReportWizard(this, copies);
}

void TagsViewController::presentTagSelectedListingsVC()
{
    const QList<Entity> selected = selectedOf(m_viewModel->entities);
    // The editor gets the items together with the tags found on them, each tag once however many
    // of the items carry it.
    ViewControllerExtension::pushVC(this,
        ViewControllerExtension::editTagsViewController(this, selected, BaseTagsVewModel::uniqueTagsFromEntities(selected)));
}
