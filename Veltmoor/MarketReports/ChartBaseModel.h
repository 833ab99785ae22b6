#pragma once

#include "Veltmoor/MarketReports/CellType.h"
#include "Veltmoor/MarketReports/ChartSelection.h"
#include "Veltmoor/MarketReports/DetailQuery.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class ChartSelectionElement;

// One market-report chart. A search keeps the charts of its visual report; this is the least of the
// chart model that a search and the chart row need, to be filled in with the chart models themselves.
class ChartBaseModel
{
public:
    virtual ~ChartBaseModel() = default;

    // What the chart's tile is headed with.
    virtual QString title() const { return {}; }
    // The chart's pieces in the chart's order, each with the search behind it.
    virtual QList<DetailQuery> detailQueries() const { return {}; }
    // A single median figure: a chart without pieces to list.
    virtual bool isMedian() const { return false; }
    // Whether there is anything to draw.
    virtual bool hasData() const { return false; }

    // The chart's place among its report's charts.
    int elementIndex = 0;
    std::optional<CellType> cellType;
    std::optional<ChartSelection> chartSelection;
    // The template of the chart's selection; none without a selection.
    std::shared_ptr<ChartSelectionElement> chartSelectionElement() const
    {
        return chartSelection ? chartSelection->chartSelectionElement : nullptr;
    }

    // The model of `cellType`'s class filled from a chart answer, or none when the answer does not fit
    // the shape. `chartKind` names the template's data (its search index).
    static std::shared_ptr<ChartBaseModel> chartModelFromRawData(
        CellType cellType, const QJsonValue& allData, const QString& chartKind, const QString& category);
    static bool isEmpty(const std::shared_ptr<ChartBaseModel>& model) { return !model || !model->hasData(); }
};
