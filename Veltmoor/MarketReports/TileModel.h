#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

class ChartBaseModel;
class ChartSelectionElement;

// One chart of a visual report: a template's keys, the tile's "id" and "position" and the chart answer
// under "data", side by side in one dictionary. The chart is drawn in the shape its template names,
// whatever form the answer has.
class TileModel
{
public:
    explicit TileModel(const QJsonObject& rawData);

    qint64 visualReportId = 0;
    std::optional<qint64> tileID;
    // The tile's place travels in its chart's elementIndex.
    qint64 tilePosition = 0;
    // None only for a dictionary without "data".
    std::shared_ptr<ChartBaseModel> chartModel;
    std::shared_ptr<ChartSelectionElement> chartSelection;

    static inline const QString kVisualReportIdKey = QStringLiteral("visual_report_id");
    static inline const QString kPositionKey = QStringLiteral("position");
    static inline const QString kDataKey = QStringLiteral("data");
    static inline const QString kIDKey = QStringLiteral("id");
};
