#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/MarketReports/TileModel.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/RawAnswerRequest.h"
#include "Veltmoor/Search/SearchModel.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Json.h"

#include <algorithm>

namespace {

using platform::HttpMethod;
using rawanswer::sendPath;

} // namespace

void APIClient::RequestGroup::add(const RequestHandle& request)
{
    if (!request)
        return;
    if (m_cancelled)
        request->cancelWithoutCompletion();
    m_requests.append(request);
}

void APIClient::RequestGroup::cancel()
{
    m_cancelled = true;
    for (const RequestHandle& request : m_requests)
        request->cancelWithoutCompletion();
}

APIClient::RequestHandle APIClient::createVisualReportForSearchModelWithName(
    std::shared_ptr<SearchModel> model, const QString& name, std::function<void(APIResponse<bool>)> completionHandler)
{
    using Result = APIResponse<bool>;
    QJsonObject body { { QStringLiteral("name"), name } };
    if (model)
        body.insert(SearchModel::APIkVisualReportSearchStateIDKey, model->searchId());
    return sendPath<bool>(HttpMethod::Post, QStringLiteral("/api/visual_reports"), body,
        std::move(completionHandler), [model](const QJsonValue& answer) {
            const QJsonValue id = answer.toObject().value(QStringLiteral("id"));
            if (!id.isString() || id.toString().isEmpty())
                return Result::error(couldNotParseError(answer));
            if (model)
                model->setVisualReportID(id.toString());
            return Result::success(true);
        });
}

APIClient::RequestHandle APIClient::addChartToSearchModel(const ChartSelectionElement& chart, const QString& modelID,
    int position, std::function<void(APIResponse<bool>)> completionHandler)
{
    using Result = APIResponse<bool>;
    QJsonObject body = chart.jsonParams();
    body.insert(QStringLiteral("position"), position);
    return sendPath<bool>(HttpMethod::Post,
        QStringLiteral("/api/visual_reports/") + rawanswer::pathSegment(modelID) + QStringLiteral("/tiles"), body,
        std::move(completionHandler), [](const QJsonValue& answer) {
            if (!answer.isObject() || !answer.toObject().contains(QStringLiteral("data")))
                return Result::error(couldNotParseError(answer));
            return Result::success(true);
        });
}

APIClient::RequestHandle APIClient::clearChartsFromSearchModel(
    const QString& reportID, std::function<void(APIResponse<bool>)> completionHandler)
{
    using Result = APIResponse<bool>;
    return sendPath<bool>(HttpMethod::Delete,
        QStringLiteral("/api/visual_report/clear/") + rawanswer::pathSegment(reportID), std::nullopt,
        std::move(completionHandler), [](const QJsonValue& answer) {
            const QJsonValue success = answer.toObject().value(QStringLiteral("success"));
            if (!answer.isObject() || success.isUndefined())
                return Result::error(couldNotParseError(answer));
            if (success.isBool() && !success.toBool())
                return Result::success(false);
            return Result::success(true);
        });
}

APIClient::RequestHandle APIClient::deleteChartFromSearchModel(
    const QString& reportID, qint64 chartID, std::function<void(APIResponse<bool>)> completionHandler)
{
    return sendPath<bool>(HttpMethod::Delete,
        QStringLiteral("/api/visual_reports/") + rawanswer::pathSegment(reportID) + QStringLiteral("/tiles/")
            + QString::number(chartID),
        std::nullopt, std::move(completionHandler), [](const QJsonValue&) { return APIResponse<bool>::success(true); });
}

APIClient::RequestHandle APIClient::getChartSelections(
    std::function<void(APIResponse<QList<std::shared_ptr<ChartSelectionElement>>>)> completionHandler)
{
    using Result = APIResponse<QList<std::shared_ptr<ChartSelectionElement>>>;
    return sendPath<QList<std::shared_ptr<ChartSelectionElement>>>(HttpMethod::Get,
        QStringLiteral("/api/chart_selections"), std::nullopt, std::move(completionHandler),
        [](const QJsonValue& answer) {
            const std::optional<QList<QJsonObject>> entries = platform::json::arrayOfObjects(answer);
            if (!entries || (!entries->isEmpty() && !entries->first().contains(QStringLiteral("id"))))
                return Result::error(couldNotParseError(answer));
            QList<std::shared_ptr<ChartSelectionElement>> catalogue;
            for (const QJsonObject& entry : *entries)
                catalogue.append(std::make_shared<ChartSelectionElement>(entry));
            return Result::success(catalogue);
        });
}

namespace {

// The search's filters as every chart request carries them: built from the criteria on screen, so a
// chart counts what the list shows, not what the search held when it was loaded. Written from a copy:
// the caller's search stays as it is.
QJsonObject stateOf(const SearchModel& searchModel)
{
    SearchModel copy(searchModel);
    return copy.jsonParams(std::nullopt, false, false);
}

} // namespace

APIClient::RequestHandle APIClient::fetchFilteredChartForCurrentSearchParameters(
    const QJsonObject& definition, const SearchModel& searchModel, Completion<TileModel> completionHandler)
{
    QJsonObject body = definition;
    if (body.value(QStringLiteral("search_index")) == QJsonValue(QStringLiteral("properties")))
        body.insert(QStringLiteral("search_index"), QStringLiteral("listings"));
    body.insert(QStringLiteral("state"), stateOf(searchModel));
    return sendPath<TileModel>(HttpMethod::Post, QStringLiteral("/api/report/fetch"), body, std::move(completionHandler),
        [body](const QJsonValue& answer) {
            if (answer.isUndefined())
                return APIResponse<TileModel>::error(couldNotParseError());
            QJsonObject raw = body;
            raw.insert(QStringLiteral("data"), answer);
            return APIResponse<TileModel>::success(TileModel(raw));
        });
}

APIClient::RequestHandle APIClient::requestCreateChartModelWithCurrentSearchFilters(const ChartSelection& selection,
    const SearchModel& searchModel, Completion<std::shared_ptr<ChartBaseModel>> completionHandler)
{
    using Result = APIResponse<std::shared_ptr<ChartBaseModel>>;
    const std::shared_ptr<ChartSelectionElement> element = selection.chartSelectionElement;
    if (!element) {
        platform::dispatchMain([completionHandler = std::move(completionHandler)] {
            if (completionHandler)
                completionHandler(Result::error(couldNotParseError()));
        });
        return nullptr;
    }
    QJsonObject body = element->jsonParams();
    body.insert(QStringLiteral("state"), stateOf(searchModel));
    const QString url = rootURL() + QStringLiteral("/api/report/fetch");
    logRequest(QStringLiteral("POST"), url);
    auto completion = std::make_shared<Completion<std::shared_ptr<ChartBaseModel>>>(std::move(completionHandler));
    // The answer comes as bytes: what the chart drew is kept in its template as the service wrote it.
    return NetworkAPI::sharedAPI().makeRequest(
        HttpMethod::Post, url, body, std::nullopt, true,
        [completion, element, dateStart = selection.dateStart, dateEnd = selection.dateEnd](
            const NetworkAPI::Response& response) {
            if (!*completion)
                return;
            if (std::optional<platform::Error> failure = failureOfAnsweredRequest(response)) {
                (*completion)(Result::error(*failure));
                return;
            }
            const std::optional<QJsonValue> decoded = platform::json::parse(response.data, true);
            if (!decoded) {
                (*completion)(Result::error(couldNotParseError()));
                return;
            }
            const CellType shape(element->type, element->chart, element->beta);
            std::shared_ptr<ChartBaseModel> model
                = ChartBaseModel::chartModelFromRawData(shape, *decoded, element->kind, element->category);
            const QString text = QString::fromUtf8(response.data);
            if (!model || text.toUtf8() != response.data) {
                (*completion)(Result::error(couldNotParseError()));
                return;
            }
            element->dataParam = text;
            model->cellType = shape;
            model->chartSelection = ChartSelection { element, dateStart, dateEnd };
            (*completion)(Result::success(model));
        },
        [completion](const NetworkAPI::ErrorResponse& failure) {
            // A creation the screen cancelled is over without a word.
            if (failure.Error.code == Constants::HTTPClient::ErrorCode::Cancelled || !*completion)
                return;
            (*completion)(Result::error(failure.Error));
        });
}

APIClient::RequestGroupHandle APIClient::refreshChartsWithCurrentFilters(
    const QList<std::shared_ptr<ChartBaseModel>>& charts, const SearchModel& searchModel,
    JoinedCompletion<std::shared_ptr<ChartBaseModel>> completionHandler)
{
    using Result = APIResponse<QList<std::shared_ptr<ChartBaseModel>>>;
    // Each chart keeps its place; the join ends once, on the main thread, after the last answer.
    struct Join
    {
        QList<std::pair<int, std::shared_ptr<ChartBaseModel>>> results; // input order, model or none
        QList<int> failed;
        qsizetype outstanding = 0;
        JoinedCompletion<std::shared_ptr<ChartBaseModel>> completion;
        void finish()
        {
            QList<std::shared_ptr<ChartBaseModel>> models;
            for (const auto& [index, model] : results) {
                if (model)
                    models.append(model);
            }
            if (completion)
                completion(Result::success(models), failed);
        }
    };
    auto group = std::make_shared<RequestGroup>();
    auto join = std::make_shared<Join>();
    join->completion = std::move(completionHandler);
    QList<std::pair<std::shared_ptr<ChartBaseModel>, std::shared_ptr<ChartSelectionElement>>> toFetch;
    for (const std::shared_ptr<ChartBaseModel>& chart : charts) {
        if (chart && chart->chartSelectionElement())
            toFetch.append({ chart, chart->chartSelectionElement() });
    }
    join->outstanding = toFetch.size();
    join->results.resize(toFetch.size());
    if (toFetch.isEmpty()) {
        platform::dispatchMain([join, weak = std::weak_ptr<RequestGroup>(group)] {
            const auto alive = weak.lock();
            if (!alive || !alive->isCancelled())
                join->finish();
        });
        return group;
    }
    for (qsizetype slot = 0; slot < toFetch.size(); ++slot) {
        const auto& [chart, element] = toFetch.at(slot);
        const int elementIndex = chart->elementIndex;
        join->results[slot].first = elementIndex;
        group->add(APIClient::sharedClient().fetchFilteredChartForCurrentSearchParameters(element->jsonParams(),
            searchModel, [join, slot, elementIndex](APIResponse<TileModel> result) {
                if (result.isSuccess() && result.value().chartModel) {
                    result.value().chartModel->elementIndex = elementIndex;
                    join->results[slot].second = result.value().chartModel;
                } else {
                    join->failed.append(elementIndex);
                }
                if (--join->outstanding == 0)
                    join->finish();
            }));
    }
    return group;
}

APIClient::RequestGroupHandle APIClient::requestChartsForSearchModel(std::shared_ptr<SearchModel> searchModel,
    const QString& visualReportID, JoinedCompletion<TileModel> completionHandler)
{
    using Result = APIResponse<QList<TileModel>>;
    auto completion = std::make_shared<JoinedCompletion<TileModel>>(std::move(completionHandler));
    auto group = std::make_shared<RequestGroup>();
    // The group holds the requests, the requests' completions only a weak hold on the group.
    std::weak_ptr<RequestGroup> weakGroup = group;
    group->add(sendPath<QList<QJsonObject>>(HttpMethod::Get,
        QStringLiteral("/api/visual_reports/") + rawanswer::pathSegment(visualReportID) + QStringLiteral("/tiles"),
        std::nullopt,
        [completion, searchModel, weakGroup](APIResponse<QList<QJsonObject>> listed) {
            const auto group = weakGroup.lock();
            if (group && group->isCancelled())
                return;
            if (listed.isError()) {
                if (*completion)
                    (*completion)(Result::error(listed.error()), {});
                return;
            }
            struct Join
            {
                QList<std::pair<qint64, std::optional<TileModel>>> tiles; // by place in the answer
                QList<int> failed;
                qsizetype outstanding = 0;
            };
            auto join = std::make_shared<Join>();
            const QList<QJsonObject>& definitions = listed.value();
            join->outstanding = definitions.size();
            auto finish = [completion, join] {
                std::stable_sort(join->tiles.begin(), join->tiles.end(),
                    [](const auto& a, const auto& b) { return a.first < b.first; });
                QList<TileModel> tiles;
                for (const auto& [position, tile] : join->tiles) {
                    if (tile)
                        tiles.append(*tile);
                }
                if (*completion)
                    (*completion)(Result::success(tiles), join->failed);
            };
            // A tile whose re-run fails stays in the answer as its template without a chart, so the
            // report keeps it (and a later save does not drop it).
            auto failedTile = [](const QJsonObject& definition, qint64 position) {
                QJsonObject bare = definition;
                bare.remove(TileModel::kDataKey);
                TileModel tile(bare);
                tile.tilePosition = position;
                if (const auto id = platform::json::integer(definition, TileModel::kIDKey))
                    tile.tileID = *id;
                return tile;
            };
            join->tiles.resize(definitions.size());
            for (qsizetype slot = 0; slot < definitions.size(); ++slot)
                join->tiles[slot].first = platform::json::integer(definitions.at(slot), u"position").value_or(slot);
            if (definitions.isEmpty() || !searchModel) {
                for (qsizetype slot = 0; slot < definitions.size(); ++slot) {
                    const qint64 position = join->tiles[slot].first;
                    join->tiles[slot].second = failedTile(definitions.at(slot), position);
                    join->failed.append(int(position));
                }
                finish();
                return;
            }
            for (qsizetype slot = 0; slot < definitions.size(); ++slot) {
                const qint64 position = join->tiles[slot].first;
                const QJsonObject definition = definitions.at(slot);
                const RequestHandle fetch = APIClient::sharedClient().fetchFilteredChartForCurrentSearchParameters(
                    definition, *searchModel,
                    [join, slot, position, finish, definition, failedTile](APIResponse<TileModel> result) {
                        if (result.isSuccess() && result.value().chartModel) {
                            join->tiles[slot].second = result.value();
                        } else {
                            join->tiles[slot].second = failedTile(definition, position);
                            join->failed.append(int(position));
                        }
                        if (--join->outstanding == 0)
                            finish();
                    });
                if (group)
                    group->add(fetch);
            }
        },
        [](const QJsonValue& answer) {
            const std::optional<QList<QJsonObject>> tiles = platform::json::arrayOfObjects(answer);
            if (!tiles || (!tiles->isEmpty() && !tiles->first().contains(QStringLiteral("data"))))
                return APIResponse<QList<QJsonObject>>::error(couldNotParseError(answer));
            return APIResponse<QList<QJsonObject>>::success(*tiles);
        }));
    return group;
}
