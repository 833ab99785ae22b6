#include "Veltmoor/MarketReports/TileModel.h"

#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "platform/core/Json.h"

TileModel::TileModel(const QJsonObject& rawData)
    : rawData(rawData)
    , chartSelectionElement(std::make_shared<ChartSelectionElement>(rawData))
    , id(platform::json::integer(rawData, u"id"))
    , position(platform::json::integer(rawData, u"position"))
{
    const QJsonValue report = rawData.value(QStringLiteral("visual_report_id"));
    if (report.isString())
        visualReportID = report.toString();
    else if (const std::optional<qint64> number = platform::json::integer(report))
        visualReportID = QString::number(*number);
    const ChartSelectionElement& element = *chartSelectionElement;
    chartModel = ChartBaseModel::chartModelFromRawData(CellType(element.chartType, element.chart, element.beta),
        rawData.value(QStringLiteral("data")), element.searchIndex, element.category);
}
