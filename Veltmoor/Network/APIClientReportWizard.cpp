/*
 * Creates a report wizard report with a POST and fetches one by its id with a GET. Both hand the
 * answer to the same judge, so an answer without a usable report ends as the parse error in either
 * case.
 */
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/RawAnswerRequest.h"
#include "platform/core/Json.h"

namespace {

using platform::HttpMethod;

std::function<APIResponse<APIClient::ReportWizardReport>(const QJsonValue&)> judgeReport()
{
    return [](const QJsonValue& answer) {
        if (std::optional<APIClient::ReportWizardReport> report = APIClient::reportWizardReportFromAnswer(answer))
            return APIResponse<APIClient::ReportWizardReport>::success(*report);
        return APIResponse<APIClient::ReportWizardReport>::error(APIClient::couldNotParseError(answer));
    };
}

} // namespace

// Needs an object with a non-empty text "id" and an object "report"; a missing "created_at" only
// leaves that text empty. So {"id": "", "report": {}} gives nullopt, while {"id": "7", "report":
// {}} gives a report with no creation time.
std::optional<APIClient::ReportWizardReport> APIClient::reportWizardReportFromAnswer(const QJsonValue& answer)
{
    const std::optional<QString> id = platform::json::string(answer.toObject(), u"id");
    const std::optional<QJsonObject> report = platform::json::object(answer.toObject(), u"report");
    if (!answer.isObject() || !id || id->isEmpty() || !report)
        return std::nullopt;
    return ReportWizardReport { *id, platform::json::string(answer.toObject(), u"created_at").value_or(QString()),
        *report };
}

APIClient::RequestHandle APIClient::createReportWizardReport(
    const QJsonObject& report, Completion<ReportWizardReport> completionHandler)
{
    return rawanswer::sendPath<ReportWizardReport>(
        HttpMethod::Post, kReportWizardReports, report, std::move(completionHandler), judgeReport());
}

APIClient::RequestHandle APIClient::reportWizardReport(
    const QString& reportId, Completion<ReportWizardReport> completionHandler)
{
    return rawanswer::sendPath<ReportWizardReport>(HttpMethod::Get,
        kReportWizardReports + u'/' + rawanswer::pathSegment(reportId), std::nullopt, std::move(completionHandler),
        judgeReport());
}
