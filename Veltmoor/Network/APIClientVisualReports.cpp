#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/RawAnswerRequest.h"
#include "Veltmoor/Search/SearchModel.h"
#include "platform/core/Json.h"

namespace {

using platform::HttpMethod;

template<typename T>
APIClient::RequestHandle send(HttpMethod method, const QString& path, const std::optional<QJsonObject>& body,
    std::function<void(APIResponse<T>)> completion, std::function<APIResponse<T>(const QJsonValue&)> read)
{
    const QString url = APIClient::rootURL() + path;
    return rawanswer::sendJudged<T>(method, QString::fromLatin1(platform::httpMethodName(method)), url, url, body,
        rawanswer::Cancellation::report, std::move(completion), std::move(read));
}

} // namespace

APIClient::RequestHandle APIClient::createVisualReportForSearchModelWithName(
    std::shared_ptr<SearchModel> model, const QString& name, std::function<void(APIResponse<bool>)> completionHandler)
{
    using Result = APIResponse<bool>;
    QJsonObject body { { QStringLiteral("name"), name } };
    if (model)
        body.insert(SearchModel::APIkVisualReportSearchStateIDKey, model->searchId());
    return send<bool>(HttpMethod::Post, QStringLiteral("/api/visual_reports"), body,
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
    return send<bool>(HttpMethod::Post,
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
    return send<bool>(HttpMethod::Delete,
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
