#include "routes/ReportDetailEndpoints.h"

#include "market/DetailQuery.h"
#include "http/JsonReply.h"
#include "http/TextRules.h"
#include "market/MarketCharts.h"
#include "routes/Outbox.h"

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

// Units in the order of their floors: "6B" before "20C", where the plain order of their texts puts the
// twentieth floor first. The number a unit starts with is compared as a number, the rest as text.
int compareUnits(const QJsonValue& a, const QJsonValue& b)
{
    if (!a.isString() || !b.isString())
        return compareValues(a, b);
    auto split = [](const QString& unit) {
        qsizetype digits = 0;
        while (digits < unit.size() && digits < 9 && unit.at(digits).isDigit() && unit.at(digits).unicode() < 128)
            ++digits;
        return std::pair { digits > 0 ? unit.left(digits).toLongLong() : -1, unit.mid(digits) };
    };
    const auto [leftNumber, leftRest] = split(a.toString());
    const auto [rightNumber, rightRest] = split(b.toString());
    if (leftNumber != rightNumber)
        return leftNumber < rightNumber ? -1 : 1;
    return QString::compare(leftRest, rightRest);
}

bool isUnitField(const QString& field)
{
    return field == QLatin1String("unit_number") || field == QLatin1String("apartment_number");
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
    // The sort values read once per hit, not once per comparison; a figure the record's facts hold as
    // a number is taken from there, since looking a key up in thousands of field objects cost most of
    // this answer. The order is the one the fields' own values give.
    struct Key
    {
        QJsonValue value { QJsonValue::Undefined }; // the field's value; left out for a number taken from the facts
        double number = 0;
        bool numeric = false; // the field holds a JSON number, `number`
        bool undefined() const { return !numeric && value.isUndefined(); }
    };
    const size_t width = order.size();
    std::vector<bool> unitFields(width);
    for (size_t k = 0; k < width; ++k)
        unitFields[k] = isUnitField(order[k].field);
    std::vector<Key> keys(hits.size() * width);
    for (size_t k = 0; k < width; ++k) {
        const QString& field = order[k].field;
        const int slot = RecordFacts::slotOf(field);
        const bool fromFacts = slot >= 0 && slot < RecordFacts::kFirstFlag && !DetailQuery::isDateField(field);
        bool otherThanNumbers = false;
        for (size_t i = 0; i < hits.size(); ++i) {
            Key& key = keys[i * width + k];
            const RecordFacts* facts = hits[i].facts.get();
            if (fromFacts && facts && (facts->heldAsNumber >> slot & 1u)) {
                key.numeric = true;
                key.number = facts->values[slot];
                continue;
            }
            key.value = hits[i].fields.value(field);
            key.numeric = key.value.isDouble();
            key.number = key.numeric ? key.value.toDouble() : 0;
            otherThanNumbers = otherThanNumbers || (!key.numeric && !key.value.isUndefined());
        }
        // A number compared with a text needs the values themselves.
        if (otherThanNumbers && fromFacts) {
            for (size_t i = 0; i < hits.size(); ++i) {
                Key& key = keys[i * width + k];
                if (key.numeric && key.value.isUndefined())
                    key.value = hits[i].fields.value(field);
            }
        }
    }
    std::vector<size_t> positions(hits.size());
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = i;
    std::sort(positions.begin(), positions.end(), [&](size_t a, size_t b) {
        for (size_t k = 0; k < width; ++k) {
            const Key& left = keys[a * width + k];
            const Key& right = keys[b * width + k];
            // Hits without the field come last either way.
            if (left.undefined() != right.undefined())
                return right.undefined();
            int compared = 0;
            if (left.numeric && right.numeric)
                compared = left.number < right.number ? -1 : (left.number > right.number ? 1 : 0);
            else if (unitFields[k])
                compared = compareUnits(left.value, right.value);
            else
                compared = compareValues(left.value, right.value);
            if (order[k].descending)
                compared = -compared;
            if (compared != 0)
                return compared < 0;
        }
        if (hits[a].id != hits[b].id)
            return hits[a].id < hits[b].id;
        // A sale recorded in two buildings keeps one id: its building tells the two apart.
        return hits[a].fields.value("building_id").toDouble() < hits[b].fields.value("building_id").toDouble();
    });
    std::vector<Hit> sorted;
    sorted.reserve(hits.size());
    for (const size_t i : positions)
        sorted.push_back(std::move(hits[i]));
    return sorted;
}

// The caller's title for the list, else what the list holds, in the nouns the app counts its records by:
// a list of closed sales is not titled "Listings".
QString titleFor(const QJsonObject& body)
{
    const QJsonValue title = body.value("title");
    if (title.isString() && !title.toString().isEmpty())
        return title.toString();
    const QString index = body.value("index").toString();
    const QString category = body.value("category").toString();
    const bool houses = category == QLatin1String("houses");
    if (index == QLatin1String("historicals"))
        return houses ? QStringLiteral("Townhouse Sales") : QStringLiteral("Closed Sales");
    if (index == QLatin1String("houses"))
        return QStringLiteral("Townhouses");
    return houses ? QStringLiteral("Townhouse Listings") : QStringLiteral("Listings");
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
            if (!mayReadChartData(context, request.userId, *query)) {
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

    router.add("POST", "/report/details.pdf", { Access::Broker },
        [&context](const ApiRequest& request, httplib::Response& response) {
            std::string error;
            const auto query = DetailQuery::read(request.body, error);
            if (query && !mayReadChartData(context, request.userId, *query)) {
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
            // The PDF is of the piece's whole list, not of the first page the screen asks for.
            QJsonArray ids;
            for (size_t i = 0; i < hits->size(); ++i)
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
            if (const auto problem = textProblem("email", email.toString().trimmed(), TextRules::kEmail)) {
                sendError(response, 400, *problem);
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
