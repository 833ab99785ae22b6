#pragma once

#include "Veltmoor/MarketReports/ChartBaseModel.h"

#include <QJsonObject>

// A chart of no shape the app draws (a beta template, or a chart type it does not know). It takes the
// chart's place in the grid and keeps nothing of the answer.
class BetaChartModel : public ChartBaseModel
{
public:
    BetaChartModel()
        : ChartBaseModel(ChartKind::breakdown)
    {
    }
    explicit BetaChartModel(const QJsonValue&)
        : BetaChartModel()
    {
    }

    QJsonObject data;
};
