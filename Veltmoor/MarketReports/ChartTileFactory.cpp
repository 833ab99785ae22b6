/*
 * Picks, dequeues and fills the collection cell for a chart model. tileFor() deals with a failed
 * model first and then switches on the model's cell type, where most branches check by dynamic
 * cast that cell and model belong together before filling. A fill hands over the tap delegate,
 * updates the content and records the cell as the tile. The index path is set last, and a tile
 * that no branch has set is returned as null.
 */
#include "Veltmoor/MarketReports/ChartTileFactory.h"

#include "Veltmoor/MarketReports/BarChartModel.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/MarketReports/FailedChartModel.h"
#include "Veltmoor/MarketReports/MRConstants.h"
#include "Veltmoor/MarketReports/MarketReportBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportChartFailedTableViewCell.h"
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
#include "platform/ui/CollectionView.h"

namespace {

// Casts both halves at once; either may come back null, so callers test both. The cell is an
// argument and is therefore dequeued before the model's type is known.
template<typename Cell, typename Model>
std::pair<Cell*, std::shared_ptr<Model>> typed(
    platform::CollectionViewCell* cell, const std::shared_ptr<ChartBaseModel>& model)
{
    return { dynamic_cast<Cell*>(cell), std::dynamic_pointer_cast<Model>(model) };
}

} // namespace

namespace ChartTileFactory {

// A null model is allowed and ends in the placeholder branch. `collection` is used without a check
// and must not be null.
platform::CollectionViewCell* tileFor(platform::CollectionView* collection, const std::shared_ptr<ChartBaseModel>& model,
    const platform::IndexPath& path, bool animated, MarketReportsCellTapDelegate* tapDelegate)
{
    platform::CollectionViewCell* tile = nullptr;
    auto dequeue = [&](const QString& identifier) { return collection->dequeueReusableCell(identifier, path); };
    // Takes the base class so that one lambda serves the different chart cells, while the `update`
    // closure keeps the concrete type. The delegate is set before the update, so the cell already
    // has it while its content is built.
    auto fill = [&](MarketReportChartBaseTableViewCell* cell, auto&& update) {
        cell->tapDelegate = tapDelegate;
        update();
        tile = cell;
    };
    // Comes before the switch so that a failed model gets the failure tile whatever its cell type
    // says. The cast of a null model gives null and falls through.
    if (std::dynamic_pointer_cast<FailedChartModel>(model)) {
        if (auto* cell = dynamic_cast<MarketReportChartFailedTableViewCell*>(
                dequeue(MarketReportChartFailedTableViewCell::reuseIdentifier)))
            fill(cell, [&] { cell->updateCellContent(model, path); });
        // This branch returns early and misses the assignment after the switch, so it sets the
        // index path itself. If no tile was made, the cast gives null and nothing is set.
        if (auto* chartTile = dynamic_cast<MarketReportChartBaseTableViewCell*>(tile))
            chartTile->indexPath = path;
        return tile;
    }
    // A null model has no cell type to read and is treated as unknown.
    switch (model ? CellType::Value(model->cellType) : CellType::unknown) {
    case CellType::twoPiecePie:
        // The init captures copy `cell` and `pie` because, before C++20, a lambda cannot capture
        // structured bindings.
        if (auto [cell, pie] = typed<MarketReportTwoPiecePieChartTableViewCell, PieChartModel>(
                dequeue(MRConstants::MarketReportTwoPiecePieChartTableViewCellReuseId), model);
            cell && pie)
            fill(cell, [&, cell = cell, pie = pie] { cell->updateCellContent(pie, animated, path); });
        break;
    case CellType::multiplePiecePie:
        // The kind decides here, not the cell type alone: a distribution needs a BarChartModel and
        // gets the bar cell, while other kinds need a PieChartModel. A distribution that carries a
        // PieChartModel therefore gets no tile.
        if (model->kind() == ChartKind::distribution) {
            if (auto [cell, bars] = typed<MarketReportBarChartTableViewCell, BarChartModel>(
                    dequeue(MRConstants::MarketReportBarChartTableViewCellReuseId), model);
                cell && bars)
                fill(cell, [&, cell = cell, bars = bars] { cell->updateCellContentWithBarChartModel(bars, animated, path); });
        } else if (auto [cell, pie] = typed<MarketReportMultiplePiecePieChartTableViewCell, PieChartModel>(
                       dequeue(MRConstants::MarketReportMultiplePiecePieChartTableViewCellReuseId), model);
                   cell && pie) {
            fill(cell, [&, cell = cell, pie = pie] { cell->updateCellContent(pie, animated, path); });
        }
        break;
    case CellType::bar: {
        // Dequeued once, up front, because both model types below are drawn in this same cell
        // class through different update methods.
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
        // The cell has been dequeued by now; a model of another type leaves the tile null.
        if (cell && premium)
            fill(cell, [&] { cell->updateCellContent(premium, animated, path); });
        break;
    }
    case CellType::lineOrTrends: {
        const auto trends = std::dynamic_pointer_cast<TrendsChartModel>(model);
        // The model is checked before anything is dequeued, since its bounds decide which cell to
        // ask for.
        if (!trends)
            break;
        // Both cells take the same TrendsChartModel. With individual minimum and maximum values it
        // is drawn by the line cell, otherwise by the trends bar cell.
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
            fill(cell, [&, cell = cell, median = median] { cell->updateCellContent(median, animated, path); });
        break;
    case CellType::stackedBar:
        if (auto [cell, stacked] = typed<MarketReportStackedBarChartTableViewCell, StackedBarChartModel>(
                dequeue(MRConstants::MarketReportStackedBarChartTableViewCellReuseId), model);
            cell && stacked)
            fill(cell, [&, cell = cell, stacked = stacked] { cell->updateCellContent(stacked, animated, path); });
        break;
    // Serves a null model, a chart still being created and a beta chart. The cell bypasses `fill`,
    // so it gets no tap delegate.
    case CellType::unknown:
        if (auto* cell = dynamic_cast<MarketReportChartPlaceholderTableViewCell*>(
                dequeue(MRConstants::MarketReportChartPlaceholderTableViewCellReuseId))) {
            // A null model or one of the placeholder kind keeps the cell as it was dequeued. Other
            // kinds are shown as a beta chart under the template's label; the fixed text appears
            // only when there is no template, so an empty label stays empty.
            if (model && model->kind() != ChartKind::placeholder) {
                const auto element = model->chartSelectionElement();
                cell->setUpAsBetaChart(element ? element->label : QStringLiteral("BETA CHART"));
            }
            tile = cell;
        }
        break;
    }
    // The cast gives null for a missing tile and for a cell outside the chart cell hierarchy, so
    // neither is touched.
    if (auto* chartTile = dynamic_cast<MarketReportChartBaseTableViewCell*>(tile))
        chartTile->indexPath = path;
    return tile;
}

} // namespace ChartTileFactory
