#pragma once

#include "Veltmoor/MarketReports/DetailQuery.h"

#include <QList>
#include <QString>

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
};
