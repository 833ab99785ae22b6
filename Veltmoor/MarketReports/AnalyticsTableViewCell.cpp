#include "Veltmoor/MarketReports/AnalyticsTableViewCell.h"

#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/MarketReports/BarChartModel.h"
#include "Veltmoor/MarketReports/ChartCellNibRegistry.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/MarketReports/MRConstants.h"
#include "Veltmoor/MarketReports/MarketReportBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportChartMedianTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportChartPlaceholderTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportLineChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportMultipleBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportMultiplePiecePieChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportStackedBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportTrendsBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportTwoPiecePieChartTableViewCell.h"
#include "Veltmoor/MarketReports/MedianChartModel.h"
#include "Veltmoor/MarketReports/MultipleBarChartModel.h"
#include "Veltmoor/MarketReports/PieChartModel.h"
#include "Veltmoor/MarketReports/PremiumChartModel.h"
#include "Veltmoor/MarketReports/StackedBarChartModel.h"
#include "Veltmoor/MarketReports/TrendsChartModel.h"
#include "platform/ui/CollectionViewFlowLayout.h"

namespace {

template<typename Cell, typename Model>
std::pair<Cell*, std::shared_ptr<Model>> typed(
    platform::CollectionViewCell* cell, const std::shared_ptr<ChartBaseModel>& model)
{
    return { dynamic_cast<Cell*>(cell), std::dynamic_pointer_cast<Model>(model) };
}

} // namespace

AnalyticsTableViewCell::AnalyticsTableViewCell(QWidget* parent)
    : platform::TableViewCell(platform::typeName<AnalyticsTableViewCell>(), parent)
{
    setSelectionStyle(platform::TableViewCell::SelectionStyle::none);
    auto layout = std::make_unique<platform::CollectionViewFlowLayout>();
    layout->setScrollDirection(platform::CollectionViewFlowLayout::ScrollDirection::vertical);
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    layout->setLineAlignment(platform::CollectionViewFlowLayout::LineAlignment::centered);
    chartsCollection = new platform::CollectionView(std::move(layout), contentView());
    chartsCollection->setBackgroundColor(Qt::transparent);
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
    chartsCollectionDataSourceArray.clear();
    for (const std::shared_ptr<ChartBaseModel>& chart : charts)
        chartsCollectionDataSourceArray.append(ChartCellEntry { chart, {} });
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
    if (path.item() < 0 || path.item() >= chartsCollectionDataSourceArray.size())
        return nullptr;
    const std::shared_ptr<ChartBaseModel> model = chartsCollectionDataSourceArray.at(path.item()).model;
    platform::CollectionViewCell* tile = nullptr;
    // Every tile animates its chart each time it is handed out.
    constexpr bool animated = true;
    auto dequeue = [&](const QString& identifier) { return collection->dequeueReusableCell(identifier, path); };
    auto fill = [&](MarketReportChartBaseTableViewCell* cell, auto&& update) {
        cell->tapDelegate = this;
        update();
        tile = cell;
    };
    switch (model ? CellType::Value(model->cellType) : CellType::unknown) {
    case CellType::twoPiecePie:
        if (auto [cell, pie] = typed<MarketReportTwoPiecePieChartTableViewCell, PieChartModel>(
                dequeue(MRConstants::MarketReportTwoPiecePieChartTableViewCellReuseId), model);
            cell && pie)
            fill(cell, [&] { cell->updateCellContent(pie, animated, path); });
        break;
    case CellType::multiplePiecePie:
        if (model->kind() == ChartKind::distribution) {
            if (auto [cell, bars] = typed<MarketReportBarChartTableViewCell, BarChartModel>(
                    dequeue(MRConstants::MarketReportBarChartTableViewCellReuseId), model);
                cell && bars)
                fill(cell, [&] { cell->updateCellContentWithBarChartModel(bars, animated, path); });
        } else if (auto [cell, pie] = typed<MarketReportMultiplePiecePieChartTableViewCell, PieChartModel>(
                       dequeue(MRConstants::MarketReportMultiplePiecePieChartTableViewCellReuseId), model);
                   cell && pie) {
            fill(cell, [&] { cell->updateCellContent(pie, animated, path); });
        }
        break;
    case CellType::bar: {
        auto* cell = dynamic_cast<MarketReportBarChartTableViewCell*>(
            dequeue(MRConstants::MarketReportBarChartTableViewCellReuseId));
        if (!cell)
            break;
        if (const auto bars = std::dynamic_pointer_cast<BarChartModel>(model))
            fill(cell, [&] { cell->updateCellContentWithBarChartModel(bars, animated, path); });
        else if (const auto places = std::dynamic_pointer_cast<MultipleBarChartModel>(model))
            fill(cell, [&] { cell->updateCellContentWithMultipleBarChartModel(places, animated, path); });
        else
            tile = cell;
        break;
    }
    case CellType::multipleBar: {
        auto* cell = dynamic_cast<MarketReportMultipleBarChartTableViewCell*>(
            dequeue(MRConstants::MarketReportMultipleBarChartTableViewCellReuseId));
        const auto premium = std::dynamic_pointer_cast<PremiumTypeChartModel>(model);
        if (cell && premium)
            fill(cell, [&] { cell->updateCellContent(premium, animated, path); });
        break;
    }
    case CellType::lineOrTrends: {
        const auto trends = std::dynamic_pointer_cast<TrendsChartModel>(model);
        if (!trends)
            break;
        if (trends->hasIndividualMinMaxValues) {
            if (auto* cell = dynamic_cast<MarketReportLineChartTableViewCell*>(
                    dequeue(MRConstants::MarketReportLineChartTableViewCellReuseId)))
                fill(cell, [&] { cell->updateCellContent(trends, animated, path); });
        } else if (auto* cell = dynamic_cast<MarketReportTrendsBarChartTableViewCell*>(
                       dequeue(MRConstants::MarketReportTrendsBarChartTableViewCellReuseId))) {
            fill(cell, [&] { cell->updateCellContent(trends, animated, path); });
        }
        break;
    }
    case CellType::median:
        if (auto [cell, median] = typed<MarketReportChartMedianTableViewCell, MedianChartModel>(
                dequeue(MRConstants::MarketReportChartMedianTableViewCellReuseId), model);
            cell && median)
            fill(cell, [&] { cell->updateCellContent(median, animated, path); });
        break;
    case CellType::stackedBar:
        if (auto [cell, stacked] = typed<MarketReportStackedBarChartTableViewCell, StackedBarChartModel>(
                dequeue(MRConstants::MarketReportStackedBarChartTableViewCellReuseId), model);
            cell && stacked)
            fill(cell, [&] { cell->updateCellContent(stacked, animated, path); });
        break;
    case CellType::unknown:
        if (auto* cell = dynamic_cast<MarketReportChartPlaceholderTableViewCell*>(
                dequeue(MRConstants::MarketReportChartPlaceholderTableViewCellReuseId))) {
            if (model && model->kind() != ChartKind::placeholder) {
                const auto element = model->chartSelectionElement();
                cell->setUpAsBetaChart(element ? element->label : QStringLiteral("BETA CHART"));
            }
            tile = cell;
        }
        break;
    }
    if (auto* chartTile = dynamic_cast<MarketReportChartBaseTableViewCell*>(tile))
        chartTile->indexPath = path;
    if (!tile)
        return nullptr;
    chartsCollectionDataSourceArray[path.item()].cell = tile;
    return tile;
}

void AnalyticsTableViewCell::cellTapped(const platform::IndexPath& path)
{
    if (path.item() < 0 || path.item() >= chartsCollectionDataSourceArray.size())
        return;
    const ChartCellEntry& entry = chartsCollectionDataSourceArray.at(path.item());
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
