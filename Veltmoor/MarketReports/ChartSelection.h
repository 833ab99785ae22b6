#pragma once

#include <QDateTime>

#include <memory>

class ChartSelectionElement;

// A catalogue template and the dates one chart of it covers. Copies share the template.
struct ChartSelection
{
    ChartSelection(std::shared_ptr<ChartSelectionElement> chartSelectionElement, QDateTime dateStart, QDateTime dateEnd)
        : chartSelectionElement(std::move(chartSelectionElement))
        , dateStart(std::move(dateStart))
        , dateEnd(std::move(dateEnd))
    {
    }
    // The template's own range as it stands now; later changes to the template leave this one alone.
    explicit ChartSelection(std::shared_ptr<ChartSelectionElement> chartSelectionElement);

    std::shared_ptr<ChartSelectionElement> chartSelectionElement;
    QDateTime dateStart;
    QDateTime dateEnd;
};
