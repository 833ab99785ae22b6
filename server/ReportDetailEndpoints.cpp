#include "ReportDetailEndpoints.h"

#include "DetailQuery.h"
#include "JsonReply.h"
#include "SharingEndpoints.h"

#include <httplib.h>

#include <QFile>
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

struct Hit
{
    std::int64_t id = 0;
    QJsonObject fields;
};

// The hit fields of every listing a detail query has read, kept until the listings change: a chart
// piece's list reads thousands of listings, and their documents are far larger than their fields.
class HitFieldCache
{
public:
    // The fields of `ids` (those stored), reading the documents not yet known.
    std::unordered_map<std::int64_t, QJsonObject> fieldsOf(Database& database, const std::vector<std::int64_t>& ids)
    {
        const std::int64_t revision = MarketSearch::revisionOf(database);
        std::vector<std::int64_t> missing;
        std::unordered_map<std::int64_t, QJsonObject> found;
        found.reserve(ids.size());
        {
            std::lock_guard lock(m_mutex);
            if (revision != m_revision) {
                m_fields.clear();
                m_revision = revision;
            }
            for (std::int64_t id : ids) {
                auto known = m_fields.find(id);
                if (known != m_fields.end())
                    found.emplace(id, known->second);
                else
                    missing.push_back(id);
            }
        }
        // Documents in batches: one statement per few hundred listings instead of one per listing.
        constexpr size_t kBatch = 500;
        std::vector<std::pair<std::int64_t, QJsonObject>> read;
        for (size_t start = 0; start < missing.size(); start += kBatch) {
            const size_t end = std::min(missing.size(), start + kBatch);
            std::string sql = "SELECT id, doc FROM listings WHERE id IN (";
            std::vector<SqlValue> params;
            for (size_t i = start; i < end; ++i) {
                sql += i == start ? "?" : ",?";
                params.emplace_back(missing[i]);
            }
            sql += ")";
            database.query(sql, params, [&](const SqlRow& row) {
                const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(row.text(1))).object();
                read.emplace_back(row.integer(0), DetailQuery::hitFields(doc));
                return true;
            });
        }
        std::lock_guard lock(m_mutex);
        for (auto& [id, fields] : read) {
            if (m_revision == revision)
                m_fields.emplace(id, fields);
            found.emplace(id, std::move(fields));
        }
        return found;
    }

private:
    std::mutex m_mutex;
    std::int64_t m_revision = -1;
    std::unordered_map<std::int64_t, QJsonObject> m_fields;
};

HitFieldCache& hitFieldCache()
{
    static HitFieldCache cache;
    return cache;
}

// The listings of the query: the state's search filters them (hidden listings are never among them),
// then the clauses, then the sort (the state's own order where the query gives none).
std::optional<std::vector<Hit>> run(const ApiRequest& request, ServerContext& context, const DetailQuery& query,
    std::string& error)
{
    const auto criteria = criteriaFromBody(query.state, error);
    if (!criteria)
        return std::nullopt;
    const std::vector<std::int64_t> ids = context.market.matchingIds(*criteria, callerOf(request, context));
    std::unordered_map<std::int64_t, QJsonObject> fields = hitFieldCache().fieldsOf(context.database, ids);
    std::vector<Hit> hits;
    hits.reserve(ids.size());
    for (std::int64_t id : ids) {
        auto found = fields.find(id);
        if (found != fields.end() && query.matches(found->second))
            hits.push_back({ id, std::move(found->second) });
    }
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

// The chart catalogue as built in (":/catalogue/ChartSelections.json"), read once. A build without it
// offers an empty catalogue, which the contract allows.
const QJsonArray& chartCatalogue()
{
    static const QJsonArray catalogue = [] {
        QFile file(QStringLiteral(":/catalogue/ChartSelections.json"));
        if (!file.open(QIODevice::ReadOnly))
            return QJsonArray();
        return QJsonDocument::fromJson(file.readAll()).array();
    }();
    return catalogue;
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
                    if (it.key() != QLatin1String("status_code"))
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
    // templates; the chart data has its contract's shape.
    router.add("GET", "/api/chart_selections", { Access::User },
        [](const ApiRequest&, httplib::Response& response) { sendJson(response, 200, chartCatalogue()); });

    router.add("POST", "/api/report/fetch", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const QJsonValue index = request.body.value("search_index");
            const QJsonValue state = request.body.value("state");
            if (!index.isString() || !state.isObject()) {
                sendError(response, 400, "Expected a chart definition with \"search_index\" and \"state\"");
                return;
            }
            const QString data = index.toString() == QLatin1String("properties") ? QStringLiteral("listings")
                                                                                   : index.toString();
            if (data != QLatin1String("listings") && data != QLatin1String("historicals")
                && data != QLatin1String("houses")) {
                sendError(response, 400, "Unknown index: " + index.toString().toStdString());
                return;
            }
            const auto document = context.users.document(request.userId);
            const QJsonArray privileges = document ? document->value("privileges").toArray() : QJsonArray();
            if ((data == QLatin1String("houses") && !privileges.contains(QJsonValue("townhouse_charts")))
                || (request.body.value("category") == QJsonValue("management")
                    && !privileges.contains(QJsonValue("management_charts")))) {
                sendError(response, 403, "This chart needs a privilege the account does not have");
                return;
            }
            sendJson(response, 200, QJsonArray());
        });
}

} // namespace standin
