#include "Veltmoor/MarketReports/TileModel.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/RawAnswerRequest.h"

#include <array>

APIClient::RequestHandle APIClient::fetchCharts(
    EntityType entityType, const QString& entityID, Completion<QList<TileModel>> completionHandler)
{
    const QString url = rootURL()
        + (entityType == EntityType::building ? QStringLiteral("/report/building_graph")
                                              : QStringLiteral("/report/listing_graph"));
    // The two charts of the entity come from two requests; the pair completes once, in index order,
    // when both have answered. A tile of another shape is left out; a failure of either fails both.
    struct Pair
    {
        std::array<std::optional<TileModel>, 2> tiles;
        int answered = 0;
        bool failed = false;
        Completion<QList<TileModel>> completion;
    };
    auto pair = std::make_shared<Pair>();
    pair->completion = std::move(completionHandler);
    RequestHandle last;
    for (int index = 0; index < 2; ++index) {
        const QJsonObject body { { QStringLiteral("property_id"), entityID }, { QStringLiteral("index"), index } };
        last = rawanswer::sendJudged<std::optional<TileModel>>(
            platform::HttpMethod::Post, QStringLiteral("POST"), url, url, body, rawanswer::Cancellation::drop,
            [pair, index](APIResponse<std::optional<TileModel>> result) {
                if (pair->failed)
                    return;
                if (!result.isSuccess()) {
                    pair->failed = true;
                    if (pair->completion)
                        pair->completion(APIResponse<QList<TileModel>>::error(result.error()));
                    return;
                }
                pair->tiles[size_t(index)] = result.value();
                if (++pair->answered < 2)
                    return;
                QList<TileModel> tiles;
                for (const auto& tile : pair->tiles) {
                    if (tile)
                        tiles.append(*tile);
                }
                if (pair->completion)
                    pair->completion(APIResponse<QList<TileModel>>::success(tiles));
            },
            [](const QJsonValue& answer) {
                return APIResponse<std::optional<TileModel>>::success(TileModel::fromRawData(answer));
            });
    }
    return last;
}
