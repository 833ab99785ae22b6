#pragma once

#include <QDateTime>

#include <memory>

class ChartSelectionElement;

// A catalogue template and the dates a chart of it covers.
struct ChartSelection
{
    // Shared: making a chart writes what it drew into its template.
    std::shared_ptr<ChartSelectionElement> chartSelectionElement;
    QDateTime dateStart;
    QDateTime dateEnd;
};
