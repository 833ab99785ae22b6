#include "Veltmoor/MarketReports/TileModel.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "platform/core/Json.h"

TileModel::TileModel(const QJsonObject& rawData)
    : chartSelection(std::make_shared<ChartSelectionElement>(rawData))
{
    const auto data = rawData.constFind(kDataKey);
    if (data == rawData.constEnd())
        return;
    const ChartSelectionElement& element = *chartSelection;
    const CellType cellType(element.type, element.chart, element.beta);
    chartModel = ChartBaseModel::chartModelFromRawData(cellType, *data, element.kind, QString());
    chartModel->chartListingType = ChartListingType::fromSearchIndex(element.searchIndex, element.category);
    if (const auto position = platform::json::integer(rawData, kPositionKey))
        chartModel->elementIndex = int(std::clamp<qint64>(*position, INT_MIN, INT_MAX));
    if (const auto id = platform::json::integer(rawData, kIDKey)) {
        tileID = *id;
        chartModel->tileID = *id;
    }
    chartModel->chartSelection = ChartSelection(chartSelection, element.dateStart, element.dateEnd);
    chartModel->cellType = cellType;
    if (data->isNull()) {
        DebugManager::debug(QStringLiteral("Invalid data found under key: ") + kDataKey);
        return;
    }
    // Bare numbers, texts and flags are kept in their JSON form too.
    chartSelection->dataParam = QString::fromUtf8(platform::json::serialize(*data));
}
