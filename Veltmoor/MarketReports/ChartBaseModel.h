#pragma once

// One market-report chart. A search keeps the charts of its visual report; this is the least of the
// chart model that a search needs, to be filled in with the chart models themselves.
class ChartBaseModel
{
public:
    virtual ~ChartBaseModel() = default;
};
