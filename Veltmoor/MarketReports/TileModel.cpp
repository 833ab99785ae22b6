#include "Veltmoor/MarketReports/TileModel.h"

#include "Veltmoor/MarketReports/ChartBaseModel.h"

std::optional<TileModel> TileModel::fromRawData(const QJsonValue& answer)
{
    if (!answer.isObject())
        return std::nullopt;
    const QJsonObject object = answer.toObject();
    const QJsonValue chart = object.value(QStringLiteral("chart"));
    if (!chart.isObject() && !chart.isArray())
        return std::nullopt;
    TileModel tile;
    tile.chart = chart;
    tile.query = object.value(QStringLiteral("query")).toObject();
    tile.state = object.value(QStringLiteral("state")).toObject();
    return tile;
}
