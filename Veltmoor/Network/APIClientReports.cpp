/*
 * Asks the service for the charts of a building or listing, for the property list behind a chart,
 * and for PDF reports. Each request passes a judge function to the rawanswer helpers, and that
 * function decides what the answer's JSON means for the caller. Chart fetching joins two requests
 * into one completion and treats an answer it cannot draw as a missing tile, not as a failure. The
 * property list request first reshapes the chart's query, adding page and sort before the property
 * type filter is moved.
 */
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/ChartDetailList.h"
#include "Veltmoor/MarketReports/TileModel.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/RawAnswerRequest.h"
#include "VeltmoorUtils/DebugLog.h"
#include "platform/core/Json.h"

#include <array>

namespace {

using platform::HttpMethod;

// A detail-chart answer as a tile: {"chart": object or [objects], "query": object, "state": object}
// makes the tile of "query" with "chart" as its "data" and "state" as its "state"; a tile with nothing
// to draw counts as none.
std::optional<TileModel> detailChartTile(const QJsonValue& answer)
{
    const QJsonObject object = answer.toObject();
    const QJsonValue chart = object.value(QStringLiteral("chart"));
    const QJsonValue query = object.value(QStringLiteral("query"));
    const QJsonValue state = object.value(QStringLiteral("state"));
    if (!answer.isObject() || !query.isObject() || !state.isObject())
        return std::nullopt;
    // A single chart object passes as it is; anything else must be readable as an array of
    // objects.
    if (!chart.isObject() && !platform::json::arrayOfObjects(chart))
        return std::nullopt;
    QJsonObject raw = query.toObject();
    // insert overwrites, so a "data" or "state" already present in the query gives way to the one
    // from the answer.
    raw.insert(QStringLiteral("data"), chart);
    raw.insert(QStringLiteral("state"), state);
    TileModel tile(raw);
    if (ChartBaseModel::isEmpty(tile.chartModel))
        return std::nullopt;
    return tile;
}

// A percentile piece filters its property types after the percentile is taken: its first
// {"terms": {"property_type_code": …}} filter moves from "additional_filters"."and" to "post_filter".
void movePropertyTypeFilter(QJsonObject& body)
{
    // An absent percentile, one written as text and 0 all leave the body untouched; 50 goes on.
    const QJsonValue percentile = body.value(QStringLiteral("percentile"));
    if (!percentile.isDouble() || percentile.toDouble() == 0.0)
        return;
    const QJsonValue filtersValue = body.value(QStringLiteral("additional_filters"));
    if (!filtersValue.isObject())
        return;
    QJsonObject filters = filtersValue.toObject();
    const QJsonValue andValue = filters.value(QStringLiteral("and"));
    if (!andValue.isArray())
        return;
    // Qt hands out nested JSON by value, so editing this array does not touch the body. The
    // shortened array has to be put back into the filters, and the filters back into the body, in
    // that order.
    QJsonArray clauses = andValue.toArray();
    for (qsizetype i = 0; i < clauses.size(); ++i) {
        const QJsonObject clause = clauses.at(i).toObject();
        // One key per filter object: the filter is what its only key names.
        if (clause.size() != 1 || clause.begin().key() != QLatin1String("terms"))
            continue;
        const QJsonObject terms = clause.begin().value().toObject();
        if (!clause.begin().value().isObject() || terms.size() != 1
            || terms.begin().key() != QLatin1String("property_type_code"))
            continue;
        body.insert(QStringLiteral("post_filter"), terms);
        // With clauses [A, property type, B] the match is at i = 1 and "and" becomes [A, B]. Only
        // the first match moves, and the loop ends here, so the index is not used again on the
        // shortened array.
        clauses.removeAt(i);
        filters.insert(QStringLiteral("and"), clauses);
        body.insert(QStringLiteral("additional_filters"), filters);
        return;
    }
}

} // namespace

APIClient::RequestHandle APIClient::fetchCharts(
    EntityType entityType, const QString& entityID, Completion<QList<TileModel>> completionHandler)
{
    const QString url = rootURL()
        + (entityType == EntityType::building ? QStringLiteral("/report/building_graph")
                                              : QStringLiteral("/report/listing_graph"));
    // The two charts come from two requests; the pair completes once, when both have answered, in index
    // order whatever order the answers came in. A failure of either fails the pair.
    struct Pair
    {
        // Slot 0 and slot 1 belong to the requests with "index" 0 and 1. An empty slot means no
        // tile, which by itself is not an error.
        std::array<std::optional<TileModel>, 2> tiles;
        int answered = 0;
        std::optional<platform::Error> lastError;
        Completion<QList<TileModel>> completion;
    };
    // Both callbacks share ownership of the pair, so it outlives this call until the later answer
    // is done with it. Its counter and slots have no lock: the two callbacks must not run at the
    // same time.
    auto pair = std::make_shared<Pair>();
    pair->completion = std::move(completionHandler);
    RequestHandle last;
    for (int index = 0; index < 2; ++index) {
        const QJsonObject body { { QStringLiteral("property_id"), entityID }, { QStringLiteral("index"), index } };
        last = rawanswer::sendJudged<std::optional<TileModel>>(
            HttpMethod::Post, QStringLiteral("POST"), url, url, body, rawanswer::Cancellation::drop,
            [pair, index](APIResponse<std::optional<TileModel>> result) {
                if (result.isSuccess())
                    pair->tiles[size_t(index)] = result.value();
                else
                    pair->lastError = result.error();
                // Counting comes first, so an answer is counted even when there is no completion
                // to call. If index 1 answers first, its tile waits in slot 1 with answered = 1;
                // index 0 then makes it 2 and the list is built.
                if (++pair->answered < 2 || !pair->completion)
                    return;
                // If both requests failed, the error of the one that answered later is the one
                // passed on.
                if (pair->lastError) {
                    pair->completion(APIResponse<QList<TileModel>>::error(*pair->lastError));
                    return;
                }
                // The list holds 0, 1 or 2 tiles, so a tile's position is not its chart index:
                // with slot 0 empty, the tile of index 1 comes first.
                QList<TileModel> tiles;
                for (const auto& tile : pair->tiles) {
                    if (tile)
                        tiles.append(*tile);
                }
                pair->completion(APIResponse<QList<TileModel>>::success(tiles));
            },
            [](const QJsonValue& answer) { return APIResponse<std::optional<TileModel>>::success(detailChartTile(answer)); });
    }
    return last;
}

QJsonObject APIClient::detailListBody(const QJsonObject& detailQuery, const std::optional<QJsonArray>& sort, int page)
{
    QJsonObject body = detailQuery;
    body.insert(QStringLiteral("page"), page);
    // Without a sort, a "sort" already in the detail query stays in force; "page" is replaced in
    // every case.
    if (sort)
        body.insert(QStringLiteral("sort"), *sort);
    movePropertyTypeFilter(body);
    return body;
}

APIClient::RequestHandle APIClient::requestFetchDetailedPropertyListForChart(const QJsonObject& detailQuery,
    const std::optional<QJsonArray>& sort, int page, Completion<ChartDetailList> completionHandler)
{
    const QString url = rootURL() + QStringLiteral("/report/details");
    return rawanswer::sendJudged<ChartDetailList>(
        HttpMethod::Post, QStringLiteral("POST"), url, url, detailListBody(detailQuery, sort, page),
        rawanswer::Cancellation::report, std::move(completionHandler),
        [](const QJsonValue& answer) {
            // The "hits" object is checked here because the list is built from the whole answer
            // with no further way to report a failure.
            if (!answer.isObject() || !answer.toObject().value(QStringLiteral("hits")).isObject())
                return APIResponse<ChartDetailList>::error(couldNotParseError(answer));
            return APIResponse<ChartDetailList>::success(ChartDetailList(answer));
        },
        [](const platform::Error& error) {
            // Only logs: the caller receives the same error unchanged.
            DebugLog::line(QStringLiteral("error: ") + error.description());
            return error;
        });
}

APIClient::RequestHandle APIClient::requestPdfSendForChartDetail(
    const QJsonObject& detailQuery, const std::optional<QJsonArray>& sort, Completion<bool> completionHandler)
{
    QJsonObject body = detailQuery;
    if (sort)
        body.insert(QStringLiteral("sort"), *sort);
    // The answer's content is not read; once it reaches this judge the result is true.
    return rawanswer::sendPath<bool>(HttpMethod::Post, QStringLiteral("/report/details.pdf"), body,
        std::move(completionHandler), [](const QJsonValue&) { return APIResponse<bool>::success(true); });
}

void APIClient::requestPDFForVisualReport(const QString& visualReportID, const QString& userEmail,
    const std::optional<QString>& recipientEmail, bool ccSender, Completion<bool> completionHandler)
{
    // The user's own address is used only when no recipient was given; a recipient that is present
    // but empty is sent as it is.
    const QJsonObject body { { QStringLiteral("email"), recipientEmail.value_or(userEmail) },
        { QStringLiteral("cc"), ccSender }, { QStringLiteral("id"), visualReportID } };
    rawanswer::sendPath<bool>(HttpMethod::Post, QStringLiteral("/report/email"), body, std::move(completionHandler),
        [](const QJsonValue& answer) {
            // The flag must be a JSON boolean; text such as "true" is the parse error. A false
            // flag arrives as a successful response holding false, so callers must look at the
            // value too.
            const QJsonValue success = answer.toObject().value(kSuccessKey);
            if (!answer.isObject() || !success.isBool())
                return APIResponse<bool>::error(couldNotParseError(answer));
            return APIResponse<bool>::success(success.toBool());
        });
}
