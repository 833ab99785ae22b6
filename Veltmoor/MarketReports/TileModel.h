#pragma once

#include "Veltmoor/MarketReports/ChartSelectionElement.h"

#include <QJsonObject>

#include <memory>
#include <optional>

class ChartBaseModel;

// One chart of a visual report: a chart definition (a catalogue template's keys), the chart answer
// under "data" and, for a stored tile, its "visual_report_id", "position" and "id".
class TileModel
{
public:
    explicit TileModel(const QJsonObject& rawData);

    QJsonObject rawData;
    std::shared_ptr<ChartSelectionElement> chartSelectionElement;
    std::optional<qint64> id;
    std::optional<qint64> position;
    std::optional<QString> visualReportID;
    // The chart the tile shows; none while its answer gives no chart the app draws.
    std::shared_ptr<ChartBaseModel> chartModel;
};
