#pragma once

#include <QJsonObject>
#include <QJsonValue>

#include <memory>
#include <optional>

class ChartBaseModel;

// One chart tile of a listing's or building's market report as the service answers it: the chart,
// the query behind it and the search state.
class TileModel
{
public:
    // A tile from {"chart": object or [objects], "query": object, "state": object}; none for any other
    // shape.
    static std::optional<TileModel> fromRawData(const QJsonValue& answer);

    QJsonValue chart;
    QJsonObject query;
    QJsonObject state;
    // The chart the tile shows; none while the tile's chart is of no kind the app draws.
    std::shared_ptr<ChartBaseModel> chartModel;
};
