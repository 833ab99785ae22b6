#include "Veltmoor/Search/BuildingTagListViewController.h"

#include "Veltmoor/Extension/CollectionViewHelpers.h"
#include "Veltmoor/Search/AddressSearchTableViewCell.h"
#include "Veltmoor/Search/AddressTypeahead.h"
#include "platform/ui/Label.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationItem.h"

BuildingTagListViewController::BuildingTagListViewController(QObject* parent)
    : BaseTagListViewController(parent)
{
}

BuildingTagListViewController::~BuildingTagListViewController() = default;

BuildingSearchViewModel& BuildingTagListViewController::viewModel()
{
    if (!m_viewModel)
        m_viewModel = std::make_unique<BuildingSearchViewModel>();
    return *m_viewModel;
}

void BuildingTagListViewController::viewDidLoad()
{
    BaseTagListViewController::viewDidLoad();
    if (delegate) {
        viewModel().buildings = delegate->buildings();
        setTags(viewModel().tags());
    }
    setSearchTextFieldPlaceholder(QStringLiteral(" Search building name or address"));
    setupSubview();
    showSeparatorLine(true);
    navigationItem()->setTitle(QStringLiteral("Buildings").toUpper());
    setTitle(QStringLiteral("Buildings").toUpper());
    registerCell(identifier, [] { return new AddressSearchTableViewCell(identifier); });
}

void BuildingTagListViewController::viewDidAppear(bool animated)
{
    BaseTagListViewController::viewDidAppear(animated);
    showSearchTextField();
}

void BuildingTagListViewController::searchTag(const QString& text)
{
    QPointer<BuildingTagListViewController> self(this);
    viewModel().searchTag(
        text,
        [self] {
            if (!self)
                return;
            self->noSearchResults = self->viewModel().searchResults().isEmpty();
            self->reloadTableViewData();
            if (self->delegate)
                self->delegate->updateBuildings(self->viewModel().buildings);
        },
        // A failed lookup keeps the results on show; there is nothing the user could do about it here.
        [](const platform::Error&) {});
}

void BuildingTagListViewController::removeTag(int index)
{
    QPointer<BuildingTagListViewController> self(this);
    viewModel().removeTag(index, [self, index](const QStringList& tags) {
        if (!self)
            return;
        self->setTags(tags);
        self->removeTagFromTagListView(index);
        if (self->delegate)
            self->delegate->updateBuildings(self->viewModel().buildings);
    });
}

int BuildingTagListViewController::numberOfRows(platform::TableView*, int)
{
    const int rows = noSearchResults ? 1 : viewModel().numberOfSearchResults();
    noSearchResults = false;
    return rows;
}

platform::TableViewCell* BuildingTagListViewController::cellForRow(
    platform::TableView* table, const platform::IndexPath& path)
{
    auto* cell = dynamic_cast<AddressSearchTableViewCell*>(table->dequeueReusableCell(identifier, path));
    if (!cell)
        return nullptr;
    table->setScrollEnabled(table->contentSize().height() > table->frame().height());
    const bool noResults = viewModel().numberOfSearchResults() == 0;
    cell->showNoResultsCell(noResults);
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::defaultStyle);
    TableViewCellExtension::showSeparator(cell, true, 0);
    if (noResults) {
        cell->setUpAsNoResultsCell();
        cell->noResultsLabel()->setText(QStringLiteral("No Buildings Turned up"));
        cell->noResultsSubtext()->setText(QStringLiteral("Try typing a different building name or address"));
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::none);
        TableViewCellExtension::showSeparator(cell, false);
        table->scrollToRow(path, platform::TableView::ScrollPosition::top, false);
        return cell;
    }
    const auto& results = viewModel().searchResults();
    if (path.row < 0 || path.row >= results.size())
        return cell;
    const AddressTypeahead& result = *results[path.row];
    cell->setUpAppearance(result);
    // A line the result has no text for is left out; a reused cell shows its lines again first.
    cell->cellTitleLabel()->setHidden(!result.addressDescription);
    cell->cellNeighborhoodAndTypeLabel()->setHidden(!result.buildingDescription);
    cell->cellActiveSalesLabel()->setHidden(!result.listingCountDescription);
    cell->showTagged(result.isTagged);
    cell->buildingImage()->setAccessibilityIdentifier(QStringLiteral("Image: ")
        + (result.isTagged ? QStringLiteral("selected") : QStringLiteral("deselected")) + u' ' + result.objectId());
    return cell;
}

qreal BuildingTagListViewController::heightForRow(platform::TableView*, const platform::IndexPath&)
{
    return cellHeight;
}

void BuildingTagListViewController::didSelectRow(platform::TableView* table, const platform::IndexPath& path)
{
    table->deselectRow(path, true);
    clearSearchText();
    QPointer<BuildingTagListViewController> self(this);
    QPointer<platform::TableView> weakTable(table);
    auto reloadRow = [weakTable, path] {
        if (weakTable && path.row < weakTable->numberOfRows(0))
            weakTable->reloadRows({ path }, platform::TableView::RowAnimation::automatic);
    };
    viewModel().didSelectTag(
        path.row,
        [self, reloadRow](const QStringList& tags) {
            if (!self)
                return;
            self->setTags(tags);
            self->reloadTags();
            reloadRow();
            if (self->delegate)
                self->delegate->updateBuildings(self->viewModel().buildings);
        },
        [self, reloadRow](int index) {
            if (!self)
                return;
            self->removeTag(index);
            reloadRow();
        });
}
