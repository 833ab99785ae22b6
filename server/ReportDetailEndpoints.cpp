#include "ReportDetailEndpoints.h"

#include "DetailQuery.h"
#include "JsonReply.h"
#include "MarketCharts.h"
#include "SharingEndpoints.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <charconv>
#include <mutex>
#include <unordered_map>

namespace standin {

namespace {

int compareValues(const QJsonValue& a, const QJsonValue& b)
{
    if (a.isDouble() && b.isDouble())
        return a.toDouble() < b.toDouble() ? -1 : (a.toDouble() > b.toDouble() ? 1 : 0);
    return QString::compare(a.toVariant().toString(), b.toVariant().toString());
}

using Hit = MarketRecord;

// The records of the query: the state's search filters them (hidden listings are never among them),
// then the clauses, then the sort (the state's own order where the query gives none).
std::optional<std::vector<Hit>> run(const ApiRequest& request, ServerContext& context, const DetailQuery& query,
    std::string& error)
{
    auto found = marketRecords(context, callerOf(request, context), query, error);
    if (!found)
        return std::nullopt;
    std::vector<Hit> hits = std::move(*found);
    if (!query.sort.empty()) {
        // The sort values read once per hit, not once per comparison.
        std::vector<std::pair<std::vector<QJsonValue>, size_t>> keys(hits.size());
        for (size_t i = 0; i < hits.size(); ++i) {
            keys[i].second = i;
            for (const DetailQuery::Sort& sort : query.sort)
                keys[i].first.push_back(hits[i].fields.value(sort.field));
        }
        std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
            for (size_t k = 0; k < query.sort.size(); ++k) {
                const QJsonValue& left = a.first[k];
                const QJsonValue& right = b.first[k];
                // Listings without the field come last either way.
                if (left.isUndefined() != right.isUndefined())
                    return right.isUndefined();
                int order = compareValues(left, right);
                if (query.sort[k].descending)
                    order = -order;
                if (order != 0)
                    return order < 0;
            }
            return false;
        });
        std::vector<Hit> sorted;
        sorted.reserve(hits.size());
        for (const auto& key : keys)
            sorted.push_back(std::move(hits[key.second]));
        hits = std::move(sorted);
    }
    return hits;
}

QString titleFor(const QJsonObject& body)
{
    const QJsonValue title = body.value("title");
    return title.isString() && !title.toString().isEmpty() ? title.toString() : QStringLiteral("Listings");
}

} // namespace

void registerReportDetailEndpoints(Router& router, ServerContext& context)
{
    router.add("POST", "/report/details", { Access::UserOrGuest },
        [&context](const ApiRequest& request, httplib::Response& response) {
            std::string error;
            const auto query = DetailQuery::read(request.body, error);
            if (!query) {
                sendError(response, 400, error);
                return;
            }
            if (!mayReadChartData(context, request.userId, query->index, query->category)) {
                sendError(response, 403, "These records need a privilege the account does not have");
                return;
            }
            const auto hits = run(request, context, *query, error);
            if (!hits) {
                sendError(response, 400, error);
                return;
            }
            QJsonArray page;
            const size_t first = size_t(query->page - 1) * DetailQuery::kPageSize;
            for (size_t i = first; i < hits->size() && i < first + DetailQuery::kPageSize; ++i) {
                QJsonObject lists;
                const QJsonObject& fields = hits->at(i).fields;
                for (auto it = fields.begin(); it != fields.end(); ++it) {
                    if (!DetailQuery::isInternalField(it.key()))
                        lists.insert(it.key(), QJsonArray { it.value() });
                }
                page.append(QJsonObject { { "_id", QString::number(hits->at(i).id) }, { "fields", lists } });
            }
            sendJson(response, 200,
                QJsonObject { { "title", titleFor(request.body) },
                    { "hits", QJsonObject { { "total", qint64(hits->size()) }, { "hits", page } } } });
        });

    router.add("POST", "/report/details.pdf", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) {
            if (!context.users.isBroker(request.userId)) {
                sendError(response, 403, "Only agents may mail detail lists");
                return;
            }
            std::string error;
            const auto query = DetailQuery::read(request.body, error);
            if (query && !mayReadChartData(context, request.userId, query->index, query->category)) {
                sendError(response, 403, "These records need a privilege the account does not have");
                return;
            }
            const auto hits = query ? run(request, context, *query, error) : std::nullopt;
            if (!hits) {
                sendError(response, 400, error);
                return;
            }
            const auto document = context.users.document(request.userId);
            const QString to = document ? document->value("email").toString() : QString();
            QJsonArray ids;
            for (size_t i = 0; i < hits->size() && i < size_t(DetailQuery::kPageSize); ++i)
                ids.append(qint64(hits->at(i).id));
            OutgoingMail mail { "report_details_pdf", QStringList { to }, {},
                QJsonObject { { "subject", titleFor(request.body) }, { "attachment", "detail-list.pdf" },
                    { "total", qint64(hits->size()) }, { "listing_ids", ids } } };
            if (recordMail(context, request.userId, mail, response))
                sendJson(response, 200, QJsonObject { { "success", true } });
        });

    router.add("POST", "/report/email", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const QJsonValue email = request.body.value("email");
            const QJsonValue cc = request.body.value("cc");
            const QJsonValue id = request.body.value("id");
            std::int64_t reportId = 0;
            const std::string idText = id.isString() ? id.toString().toStdString() : std::string();
            auto [end, failed] = std::from_chars(idText.data(), idText.data() + idText.size(), reportId);
            if (!email.isString() || (!cc.isBool() && !cc.isUndefined()) || idText.empty() || failed != std::errc()
                || end != idText.data() + idText.size() || reportId <= 0) {
                sendError(response, 400, "Expected {\"email\": text, \"cc\": true|false, \"id\": report id text}");
                return;
            }
            const auto report = context.database.queryOne(
                "SELECT name FROM visual_reports WHERE id = ? AND user_id = ?", { reportId, request.userId });
            if (!report) {
                sendError(response, 404, "No such report");
                return;
            }
            QStringList copy;
            if (cc.toBool()) {
                if (const auto document = context.users.document(request.userId))
                    copy.append(document->value("email").toString());
            }
            OutgoingMail mail { "visual_report_pdf", QStringList { email.toString().trimmed() }, copy,
                QJsonObject { { "subject", QString::fromStdString(report->text(0)) },
                    { "attachment", "market-report.pdf" }, { "visual_report_id", QString::number(reportId) } } };
            if (recordMail(context, request.userId, mail, response))
                sendJson(response, 200, QJsonObject { { "success", true } });
        });

    // The catalogue is the app's own catalogue file, built into the stand-in, so both offer the same
    // templates, to guests as to users.
    router.add("GET", "/api/chart_selections", { Access::UserOrGuest },
        [](const ApiRequest&, httplib::Response& response) { sendJson(response, 200, chartCatalogue()); });

    // Every chart is computed from the market at the time of the request.
    router.add("POST", "/api/report/fetch", { Access::UserOrGuest },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const ChartReply reply = fetchChart(context, request.userId, callerOf(request, context), request.body);
            if (reply.status != 200) {
                sendError(response, reply.status, reply.error);
                return;
            }
            if (reply.answer.isObject())
                sendJson(response, 200, reply.answer.toObject());
            else
                sendJson(response, 200, reply.answer.toArray());
        });
}

} // namespace standin
