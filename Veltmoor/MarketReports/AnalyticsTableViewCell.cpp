/*
 * Feeds a grid of chart tiles inside a table row and passes taps on them outward. setUpAppearance
 * turns the given models into entries and reloads the collection, which asks this object, as its
 * data source and delegate, for the item count, the tile size and each tile. cellForItem notes the
 * tile it hands out in the matching entry, and cellTapped reads it back to tell the row's own
 * delegate which tile and model were touched.
 */
#include "Veltmoor/MarketReports/AnalyticsTableViewCell.h"

#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/MarketReports/ChartCellNibRegistry.h"
#include "Veltmoor/MarketReports/ChartTileFactory.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/CollectionViewFlowLayout.h"

AnalyticsTableViewCell::AnalyticsTableViewCell(QWidget* parent)
    : platform::TableViewCell(platform::typeName<AnalyticsTableViewCell>(), parent)
{
    setSelectionStyle(platform::TableViewCell::SelectionStyle::none);
    // The row of chart tiles, each read with its figures: the row itself says what it holds.
    platform::Accessibility::setName(this, QStringLiteral("Charts"));
    auto layout = std::make_unique<platform::CollectionViewFlowLayout>();
    layout->setScrollDirection(platform::CollectionViewFlowLayout::ScrollDirection::vertical);
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    layout->setLineAlignment(platform::CollectionViewFlowLayout::LineAlignment::centered);
    chartsCollection = new platform::CollectionView(std::move(layout), contentView());
    chartsCollection->setBackgroundColor(Qt::transparent);
    // Has to come after the collection is created, since awakeFromNib uses the pointer without a
    // check.
    awakeFromNib();
}

void AnalyticsTableViewCell::awakeFromNib()
{
    chartsCollection->setDataSource(this);
    chartsCollection->setDelegate(this);
    chartsCollection->setScrollEnabled(false);
}

void AnalyticsTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    chartsCollection->setFrame(contentView()->bounds());
}

void AnalyticsTableViewCell::setUpAppearance(const QList<std::shared_ptr<ChartBaseModel>>& charts)
{
    // The new entries start without a tile, so a tap finds one only after cellForItem has filled
    // it in. An empty list leaves the row with no items.
    chartsCollectionDataSourceArray.clear();
    for (const std::shared_ptr<ChartBaseModel>& chart : charts)
        chartsCollectionDataSourceArray.append(ChartCellEntry { chart, {} });
    // Registration comes before the reload, because the reload leads to cellForItem, which hands
    // this same collection to the tile factory.
    ChartCellNibRegistry::registerWithCollection(chartsCollection);
    chartsCollection->reloadData();
}

int AnalyticsTableViewCell::numberOfItems(platform::CollectionView*, int)
{
    return numberOfCharts();
}

std::optional<QSizeF> AnalyticsTableViewCell::sizeForItem(
    platform::CollectionView*, platform::CollectionViewLayout*, const platform::IndexPath&)
{
    return UIConstants::Charts::Cell::Size.value();
}

platform::CollectionViewCell* AnalyticsTableViewCell::cellForItem(
    platform::CollectionView* collection, const platform::IndexPath& path)
{
    // With three charts, items 0 to 2 pass; a path left over from a longer list gets no tile
    // instead of reading past the end.
    if (path.item() < 0 || path.item() >= chartsCollectionDataSourceArray.size())
        return nullptr;
    const std::shared_ptr<ChartBaseModel> model = chartsCollectionDataSourceArray.at(path.item()).model;
    // Every tile animates its chart each time it is handed out.
    platform::CollectionViewCell* tile = ChartTileFactory::tileFor(collection, model, path, true, this);
    if (!tile)
        return nullptr;
    // Kept for cellTapped, which needs the tile as well as the model. When the factory gives none,
    // the entry keeps whatever tile it had.
    chartsCollectionDataSourceArray[path.item()].cell = tile;
    return tile;
}

void AnalyticsTableViewCell::cellTapped(const platform::IndexPath& path)
{
    if (path.item() < 0 || path.item() >= chartsCollectionDataSourceArray.size())
        return;
    const ChartCellEntry& entry = chartsCollectionDataSourceArray.at(path.item());
    // The cast gives null both for an entry without a tile and for a tile of another class; either
    // way the tap goes nowhere.
    auto* tile = dynamic_cast<MarketReportChartBaseTableViewCell*>(entry.cell.data());
    if (tile && delegate)
        delegate->displayChartDetailSelections(tile, entry.model);
}

void AnalyticsTableViewCell::displayChartDetail(
    const DetailQuery& query, const std::shared_ptr<ChartBaseModel>& chartModel)
{
    if (delegate)
        delegate->displayChartDetail(query, chartModel);
}
