#pragma once

#include "Veltmoor/MarketReports/ChartBaseModel.h"

#include <memory>

// A chart of the report whose data could not be fetched: it keeps the chart's template, dates, place
// and tile, so the chart stays on the report (and in a save) until a later fetch succeeds.
class FailedChartModel : public ChartBaseModel
{
public:
    explicit FailedChartModel(const ChartSelection& selection);

    // The failed stand-in of `chart`, or none when the chart has no template to fetch again.
    static std::shared_ptr<FailedChartModel> replacing(const std::shared_ptr<ChartBaseModel>& chart);
};
