// The form's side of the location row: its token lists, the pickers they open, removals, and the
// choices the neighborhood picker and the drawing screen hand back.
#include "Veltmoor/Search/SearchTableViewController.h"

#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Search/GeographicalScope.h"

#include <QPointer>

// The list the search starts in decides which screen opens. Custom boundaries open the drawing
// screen in preEditing here, while a tap on an existing boundary token goes through
// locationSearchTableViewCellDidSelect and opens it with DrawingState::none. A type outside these
// three opens nothing.
void SearchTableViewController::locationSearchTableViewCellShouldBeginSearch(
    LocationSearchTableViewCell*, TagListViewType type)
{
    if (type == TagListViewType::neighborhoods)
        presentNeighborhoodSearchViewController();
    else if (type == TagListViewType::customBoundaries)
        presentCustomBoundariesViewController(DrawingState::preEditing);
    else if (type == TagListViewType::buildings)
        presentBuildingSearchViewController();
}

void SearchTableViewController::locationSearchTableViewCellWillAnimateToHeight(
    LocationSearchTableViewCell*, double, bool isExpanded, int)
{
    // The row's height comes from the height answer, which reads the flag.
    m_viewModel.locationSearchTableViewCellIsExpanded = isExpanded;
    // The pair holds no row changes. It makes the table ask for heights again, so it has to follow
    // the stored flag: asked earlier, heightForRow would still measure the token lists with the
    // old value.
    m_tableView->beginUpdates();
    m_tableView->endUpdates();
}

int SearchTableViewController::locationSearchTableViewCellNumberOfTags(
    LocationSearchTableViewCell*, TagListViewType type)
{
    switch (type) {
    case TagListViewType::neighborhoods:
        return m_viewModel.numberOfNeighborhoodTags();
    case TagListViewType::customBoundaries:
        return m_viewModel.numberOfBoundaryTags();
    case TagListViewType::buildings:
        return m_viewModel.numberOfBuildingTags();
    default:
        return 0;
    }
}

// Neighborhood and boundary names share one view-model call that takes the type, while buildings
// have their own. A type without a list gets no text, which agrees with the count of 0 given for
// it above.
std::optional<QString> SearchTableViewController::locationSearchTableViewCellTagAt(
    LocationSearchTableViewCell*, const platform::IndexPath& path, TagListViewType type)
{
    switch (type) {
    case TagListViewType::neighborhoods:
    case TagListViewType::customBoundaries:
        return m_viewModel.tagDisplayName(type, path.row);
    case TagListViewType::buildings:
        return m_viewModel.buildingTag(path.row);
    default:
        return std::nullopt;
    }
}

std::optional<QColor> SearchTableViewController::locationSearchTableViewCellColorAt(
    LocationSearchTableViewCell*, int row, TagListViewType type)
{
    if (type != TagListViewType::customBoundaries)
        return std::nullopt;
    const QList<Polygon> boundaries = m_viewModel.boundaries();
    // The list is read afresh on each call, so the row is checked against its present size. With
    // two boundaries, row 1 gives the second polygon's color, and rows 2 and -1 give none.
    return row >= 0 && row < boundaries.size() ? std::optional(boundaries[row].color) : std::nullopt;
}

// Neighborhoods and boundaries carry their own mode. Buildings, and a row outside the current
// list, fall through to labelAndButton, so the cell gets a usable mode in every case.
TagViewMode SearchTableViewController::locationSearchTableViewCellTagViewModeAt(
    LocationSearchTableViewCell*, const platform::IndexPath& path, TagListViewType type)
{
    if (type == TagListViewType::neighborhoods) {
        const auto scopes = m_viewModel.neighborhoods();
        if (path.row >= 0 && path.row < scopes.size())
            return scopes[path.row]->tagMode();
    } else if (type == TagListViewType::customBoundaries) {
        const QList<Polygon> boundaries = m_viewModel.boundaries();
        if (path.row >= 0 && path.row < boundaries.size())
            return boundaries[path.row].tagMode;
    }
    return TagViewMode::labelAndButton;
}

// Only a boundary asks for confirmation; the other tokens go at once. Both ways end in removeTag,
// which does the removal.
void SearchTableViewController::locationSearchTableViewCellRemoveTagAt(
    LocationSearchTableViewCell* cell, int row, TagListViewType type)
{
    const QString name = m_viewModel.tagDisplayName(type, row);
    if (type != TagListViewType::customBoundaries) {
        removeTag(row, type, cell);
        return;
    }
    // The alert's answer comes later, when the cell may already be destroyed. QPointer turns null
    // in that case, and the Yes handler then removes nothing, neither from the list nor from the
    // view model.
    QPointer<LocationSearchTableViewCell> target(cell);
    ViewControllerExtension::presentAlert(
        this, QString(), QStringLiteral("Would you like to delete ") + name + QStringLiteral("?"),
        QStringLiteral("Yes"),
        [this, row, type, target] {
            if (target)
                removeTag(row, type, target);
        },
        QStringLiteral("Cancel"));
}

// The view model is changed first, and the counts around that call tell how the visible list must
// follow. Going from 5 tokens to 4 deletes one bubble, from 5 to 2 reloads the list, and an
// unchanged count leaves the list alone. A null cell or header skips only the visible part.
void SearchTableViewController::removeTag(int index, TagListViewType type, LocationSearchTableViewCell* cell)
{
    int before = 0;
    int after = 0;
    if (type == TagListViewType::neighborhoods) {
        before = m_viewModel.numberOfNeighborhoodTags();
        m_viewModel.removeNeighborhood(index);
        after = m_viewModel.numberOfNeighborhoodTags();
    } else if (type == TagListViewType::customBoundaries) {
        before = m_viewModel.numberOfBoundaryTags();
        m_viewModel.removeBoundary(index);
        after = m_viewModel.numberOfBoundaryTags();
    } else if (type == TagListViewType::buildings) {
        before = m_viewModel.numberOfBuildingTags();
        m_viewModel.removeBuilding(index);
        after = m_viewModel.numberOfBuildingTags();
    }
    TagListView* list = cell && cell->searchTableHeaderView ? cell->searchTableHeaderView->tagListView(type) : nullptr;
    if (list && before != after) {
        // Removing the last token folds the list; while tokens remain, it is set to expanded. This
        // is done before the list redraws below.
        list->isCollectionViewExpanded = after != 0;
        // A city or group with chosen children takes several tokens with it: the list is read again
        // rather than told of one bubble less.
        if (after == before - 1)
            list->deleteTag(index);
        else
            list->reloadData(false);
    }
    searchWasModified(Column::Location);
}

void SearchTableViewController::locationSearchTableViewCellDidSelect(
    LocationSearchTableViewCell*, int, TagListViewType type)
{
    if (type == TagListViewType::customBoundaries)
        presentCustomBoundariesViewController(DrawingState::none);
}

// Only the ids are stored here. Marking the search as modified and redrawing the row are done by
// didChangeNeighborhoodSelection.
void SearchTableViewController::didEnterSearchWithNeighborhoods(const QList<qint64>& ids)
{
    m_viewModel.updateNeighborhoodRefIDs(ids);
}

void SearchTableViewController::didChangeNeighborhoodSelection()
{
    searchWasModified(Column::Location);
    reloadLocationRow();
}

void SearchTableViewController::reloadLocationRow()
{
    // The row key's own value serves as the row number, so the location row must stand where its
    // key says. Nothing happens while there is no table.
    if (m_tableView)
        m_tableView->reloadRows({ platform::IndexPath(0, SearchFormTableViewRowKeys::kLocationSearch) },
            platform::TableView::RowAnimation::none);
}

QList<Polygon> SearchTableViewController::boundaries(CustomBoundaryViewController*)
{
    return m_viewModel.boundaries();
}

void SearchTableViewController::customBoundaryViewControllerUpdate(
    CustomBoundaryViewController*, const QList<Polygon>& update)
{
    // The view model takes the new polygons before the row reloads, because the reloaded row gets
    // its height, tokens and colors from there.
    m_viewModel.updateBoundaries(update);
    reloadLocationRow();
    searchWasModified(Column::Location);
}
