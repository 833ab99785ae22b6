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
    // Numbers before texts, so the order stays one order over mixed values.
    if (a.isDouble() != b.isDouble())
        return a.isDouble() ? -1 : 1;
    return QString::compare(a.toVariant().toString(), b.toVariant().toString());
}

using Hit = MarketRecord;

// The records of the query: the state's search filters them (hidden listings are never among them),
// then the clauses, then the sort: each clause in order, hits lacking the field last, ties by "id" (then
// the building), so
// that pages never repeat or skip a hit. Without a sort the address order (block and lot, then unit).
std::optional<std::vector<Hit>> run(const ApiRequest& request, ServerContext& context, const DetailQuery& query,
    std::string& error)
{
    auto found = marketRecords(context, callerOf(request, context), query, error);
    if (!found)
        return std::nullopt;
    std::vector<Hit> hits = std::move(*found);
    std::vector<DetailQuery::Sort> order = query.sort;
    if (order.empty()) {
        order.push_back({ QStringLiteral("bbl"), false });
        if (query.index == QLatin1String("listings"))
            order.push_back({ QStringLiteral("unit_number"), false });
        else if (query.index == QLatin1String("historicals"))
            order.push_back({ QStringLiteral("apartment_number"), false });
    }
    // The sort values read once per hit, not once per comparison.
    std::vector<std::pair<std::vector<QJsonValue>, size_t>> keys(hits.size());
    for (size_t i = 0; i < hits.size(); ++i) {
        keys[i].second = i;
        for (const DetailQuery::Sort& sort : order)
            keys[i].first.push_back(hits[i].fields.value(sort.field));
    }
    std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        for (size_t k = 0; k < order.size(); ++k) {
            const QJsonValue& left = a.first[k];
            const QJsonValue& right = b.first[k];
            // Hits without the field come last either way.
            if (left.isUndefined() != right.isUndefined())
                return right.isUndefined();
            int compared = compareValues(left, right);
            if (order[k].descending)
                compared = -compared;
            if (compared != 0)
                return compared < 0;
        }
        if (hits[a.second].id != hits[b.second].id)
            return hits[a.second].id < hits[b.second].id;
        // A sale recorded in two buildings keeps one id: its building tells the two apart.
        return hits[a.second].fields.value("building_id").toDouble() < hits[b.second].fields.value("building_id").toDouble();
    });
    std::vector<Hit> sorted;
    sorted.reserve(hits.size());
    for (const auto& key : keys)
        sorted.push_back(std::move(hits[key.second]));
    return sorted;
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
            // Written as text from each record's own hit text: a page of a thousand hits built as one JSON
            // tree cost most of this answer.
            std::string page;
            const size_t first = size_t(query->page - 1) * DetailQuery::kPageSize;
            for (size_t i = first; i < hits->size() && i < first + DetailQuery::kPageSize; ++i) {
                const Hit& hit = hits->at(i);
                page += page.empty() ? "{\"_id\":\"" : ",{\"_id\":\"";
                page += std::to_string(hit.id) + "\",\"fields\":";
                page += hit.facts ? hit.facts->hitFieldsText : DetailQuery::hitFieldsText(hit.fields);
                page += "}";
            }
            // The title as a JSON text: the only value here that comes from the caller.
            const QByteArray title = QJsonDocument(QJsonArray { titleFor(request.body) }).toJson(QJsonDocument::Compact);
            response.status = 200;
            response.set_content("{\"hits\":{\"hits\":[" + page + "],\"total\":" + std::to_string(hits->size())
                    + "},\"title\":" + title.mid(1, title.size() - 2).toStdString() + "}",
                kJsonContentType);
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
