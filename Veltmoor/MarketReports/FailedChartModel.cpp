/*
 * Makes a chart model from a selection alone, taking listing type and title from its element where
 * it has one.
 */
#include "Veltmoor/MarketReports/FailedChartModel.h"

#include "Veltmoor/MarketReports/ChartSelectionElement.h"

FailedChartModel::FailedChartModel(const ChartSelection& selection)
    : ChartBaseModel(selection.chartSelectionElement ? selection.chartSelectionElement->kind : ChartKind(ChartKind::breakdown))
{
    chartSelection = selection;
    if (const auto& element = selection.chartSelectionElement) {
        chartListingType = ChartListingType::fromSearchIndex(element->searchIndex, element->category);
        title = element->label;
    }
}

std::shared_ptr<FailedChartModel> FailedChartModel::replacing(const std::shared_ptr<ChartBaseModel>& chart)
{
    if (!chart || !chart->chartSelection || !chart->chartSelection->chartSelectionElement)
        return nullptr;
    auto failed = std::make_shared<FailedChartModel>(*chart->chartSelection);
    failed->elementIndex = chart->elementIndex;
    failed->tileID = chart->tileID;
    // The constructor has already worked out a listing type from the element. The old chart's type
    // replaces it unless it is unDecided, which would wipe out a usable value.
    if (chart->chartListingType != ChartListingType::unDecided)
        failed->chartListingType = chart->chartListingType;
    return failed;
}
