/*
 * Serves the market reports of saved searches: creating a report, and adding, listing, removing
 * and clearing its tiles. A report belongs to one saved search, whose document carries the
 * report's id, so creating a report writes both in one transaction. The tile handlers first
 * resolve the path's report through ownReport and then work by report id alone. Tiles are stored
 * as a JSON document beside their position, and tileJson joins the two again for each answer. The
 * tables come from the migration at the end.
 */
#include "routes/VisualReportEndpoints.h"
#include "http/RequestIds.h"

#include "http/BodyReader.h"
#include "http/JsonReply.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <charconv>

namespace standin {

namespace {

// A JSON whole number; the app sends the state id as a number, a text of digits is read alike.
std::optional<std::int64_t> wholeNumber(const QJsonValue& value)
{
    // Text goes through positiveId, a JSON number through the check below. That check also lets 0
    // and negative numbers pass, so it is the caller's query that decides whether such an id
    // exists.
    if (value.isString())
        return positiveId(value.toString().toStdString());
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The cast drops the fraction, so 7.5 becomes 7, differs from the original and is refused,
    // while 7.0 passes.
    if (number != static_cast<double>(static_cast<std::int64_t>(number)))
        return std::nullopt;
    return static_cast<std::int64_t>(number);
}

// Text that is not a JSON object gives an empty object rather than an error, so callers can set
// keys on the result without a check.
QJsonObject parseDoc(const std::string& text)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

std::string docText(const QJsonObject& doc)
{
    return QJsonDocument(doc).toJson(QJsonDocument::Compact).toStdString();
}

// The caller's own report: its id and its search state's, or nothing (unknown, or another user's).
std::optional<std::pair<std::int64_t, std::int64_t>> ownReport(
    Database& db, const std::string& idText, std::int64_t userId)
{
    // The user is part of the query, so another user's report and an unknown one give the same
    // empty result and callers can't tell them apart.
    const auto id = positiveId(idText);
    if (!id)
        return std::nullopt;
    auto row = db.queryOne("SELECT id, search_state_id FROM visual_reports WHERE id = ? AND user_id = ?", { *id, userId });
    if (!row)
        return std::nullopt;
    return std::make_pair(row->integer(0), row->integer(1));
}

// Expects the columns in the order id, report_id, position, doc, so each query that feeds it must
// select them that way. The stored document is the base and the row's own values are set over it.
// The report id goes out as text, the tile's id and position as numbers.
QJsonObject tileJson(const SqlRow& row)
{
    QJsonObject tile = parseDoc(row.text(3));
    tile["id"] = static_cast<qint64>(row.integer(0));
    tile["visual_report_id"] = QString::number(row.integer(1));
    tile["position"] = static_cast<qint64>(row.integer(2));
    tile["data"] = QJsonValue::Null;
    return tile;
}

// The tile statements filter by report id and not by user, so each tile handler has to call
// ownReport before it touches the table.
void registerReports(Router& router, ServerContext& context)
{
    router.add("POST", "/api/visual_reports", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const QJsonValue name = request.body.value("name");
            const auto stateId = wholeNumber(request.body.value("search_state_id"));
            // A name of spaces only counts as empty. The name is stored trimmed further down,
            // though textProblem sees it as it was sent.
            if (!name.isString() || name.toString().trimmed().isEmpty() || !stateId) {
                sendError(response, 400, "A non-empty \"name\" and a whole \"search_state_id\" are needed");
                return;
            }
            if (const auto problem = textProblem("name", name.toString(), TextRules::kTitle)) {
                sendError(response, 400, *problem);
                return;
            }
            Database& db = context.database;
            std::optional<std::int64_t> reportId;
            // Tells an unknown saved search from a database failure: the first ends the
            // transaction normally with this still false and gives 404, the second gives 500.
            bool found = false;
            const bool ok = db.transaction([&] {
                // Reports belong to saved searches only, and only to the caller's own.
                auto state = db.queryOne("SELECT doc FROM search_states WHERE id = ? AND user_id = ? AND is_saved = 1",
                    { *stateId, request.userId });
                if (!state)
                    return true;
                found = true;
                // One report per saved search: a new one replaces the old with its tiles.
                if (!db.execute("DELETE FROM visual_reports WHERE search_state_id = ?", { *stateId }))
                    return false;
                reportId = db.insert("INSERT INTO visual_reports (user_id, search_state_id, name) VALUES (?, ?, ?)",
                    { request.userId, *stateId, name.toString().trimmed().toStdString() });
                if (!reportId)
                    return false;
                // The saved search's document is rewritten in the same transaction, so it names
                // the new report and not the one just deleted.
                QJsonObject doc = parseDoc(state->text(0));
                doc["visual_report"] = QJsonObject { { "id", QString::number(*reportId) } };
                return db.execute("UPDATE search_states SET doc = ? WHERE id = ?", { docText(doc), *stateId });
            });
            if (!ok) {
                sendError(response, 500, "The report could not be stored");
                return;
            }
            if (!found || !reportId) {
                sendError(response, 404, "No such saved search");
                return;
            }
            sendJson(response, 200, QJsonObject { { "id", QString::number(*reportId) } });
        });

    router.add("POST", "/api/visual_reports/:rid/tiles", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) {
            Database& db = context.database;
            const auto report = ownReport(db, request.param("rid"), request.userId);
            if (!report) {
                sendError(response, 404, "No such report");
                return;
            }
            const QJsonValue position = request.body.value("position");
            // Anything but a number becomes -1 and is refused, as are negatives and fractions: 2
            // passes, 2.5 does not. Unlike the state id, a position sent as the text "2" is
            // refused too.
            const double number = position.toDouble(-1);
            if (!position.isDouble() || number < 0 || number != static_cast<double>(static_cast<std::int64_t>(number))) {
                sendError(response, 400, "A whole \"position\" of 0 or more is needed");
                return;
            }
            const auto at = static_cast<std::int64_t>(number);
            // The template's words are kept as they came: each a text of one line, when it comes.
            BodyReader read(request.body);
            for (const char* key : { "label", "category", "search_index", "chart", "field", "chart_type", "button",
                     "field_y", "date_start", "date_end" })
                read.text(key, TextRules::kTitle);
            if (read.failed()) {
                sendError(response, 400, read.error());
                return;
            }
            // The whole body is kept apart from four keys. tileJson fills these in from the row,
            // or sets them to null, so values the client sent for them would only be stale copies.
            QJsonObject doc = request.body;
            for (const char* key : { "id", "position", "data", "visual_report_id" })
                doc.remove(QLatin1String(key));
            // Tiles of one save arrive together and in any order; each keeps the position it names.
            std::optional<SqlRow> row;
            const bool ok = db.transaction([&] {
                // The index on report and position is not unique, so this delete is what keeps one
                // tile per position. Sending position 2 twice leaves one tile with the later
                // content and a new id.
                if (!db.execute("DELETE FROM visual_report_tiles WHERE report_id = ? AND position = ?",
                        { report->first, at }))
                    return false;
                const std::optional<std::int64_t> tileId
                    = db.insert("INSERT INTO visual_report_tiles (report_id, position, doc) VALUES (?, ?, ?)",
                        { report->first, at, docText(doc) });
                if (!tileId)
                    return false;
                // Read back so that the answer is built from the stored row by the same path as
                // the listing.
                row = db.queryOne(
                    "SELECT id, report_id, position, doc FROM visual_report_tiles WHERE id = ?", { *tileId });
                return row.has_value();
            });
            if (!ok || !row) {
                sendError(response, 500, "The tile could not be stored");
                return;
            }
            sendJson(response, 200, tileJson(*row));
        });

    router.add("GET", "/api/visual_reports/:rid/tiles", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const auto report = ownReport(context.database, request.param("rid"), request.userId);
            if (!report) {
                sendError(response, 404, "No such report");
                return;
            }
            QJsonArray tiles;
            // Positions may have gaps: tiles at 0 and 3 come back as an array of two, each with
            // its own position, so the array index is not the position.
            context.database.query(
                "SELECT id, report_id, position, doc FROM visual_report_tiles WHERE report_id = ? ORDER BY position",
                { report->first }, [&](const SqlRow& row) {
                    tiles.append(tileJson(row));
                    return true;
                });
            sendJson(response, 200, tiles);
        });

    router.add("DELETE", "/api/visual_reports/:rid/tiles/:tileId", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const auto report = ownReport(context.database, request.param("rid"), request.userId);
            const auto tile = positiveId(request.param("tileId"));
            if (!report || !tile) {
                sendError(response, 404, "No such report");
                return;
            }
            // Matching the report as well keeps a tile id from another report from being removed
            // through this one. An empty result means the statement failed and 0 means nothing
            // matched, so removing the same tile twice answers 404 the second time.
            const std::optional<int> removed = context.database.executeCounting(
                "DELETE FROM visual_report_tiles WHERE id = ? AND report_id = ?", { *tile, report->first });
            if (!removed) {
                sendError(response, 500, "The tile could not be removed");
                return;
            }
            if (*removed == 0) {
                sendError(response, 404, "No such tile");
                return;
            }
            sendJson(response, 200, QJsonObject { { "success", true } });
        });

    router.add("DELETE", "/api/visual_report/clear/:rid", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const auto report = ownReport(context.database, request.param("rid"), request.userId);
            if (!report) {
                sendError(response, 404, "No such report");
                return;
            }
            // The report itself stays, and the saved search still points to it. Clearing a report
            // that has no tiles succeeds as well, since no rows are counted here.
            if (!context.database.execute("DELETE FROM visual_report_tiles WHERE report_id = ?", { report->first })) {
                sendError(response, 500, "The report could not be cleared");
                return;
            }
            sendJson(response, 200, QJsonObject { { "success", true } });
        });
}

} // namespace

void registerVisualReportEndpoints(Router& router, ServerContext& context)
{
    registerReports(router, context);
}

std::vector<Migration> visualReportMigrations()
{
    // The cascades carry deletions downwards: a user or saved search takes its reports along, and
    // a report its tiles, which the handler that replaces a report relies on. AUTOINCREMENT keeps
    // the id of a deleted report from being given to a later one, so an old id doesn't lead to the
    // replacement. The index on report and position serves both the ordered listing and the delete
    // by position.
    return {
        { 9, "market reports of saved searches", R"sql(
            CREATE TABLE visual_reports (
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
                search_state_id INTEGER NOT NULL REFERENCES search_states(id) ON DELETE CASCADE,
                name TEXT NOT NULL
            );
            CREATE INDEX visual_reports_state ON visual_reports(search_state_id);
            CREATE TABLE visual_report_tiles (
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                report_id INTEGER NOT NULL REFERENCES visual_reports(id) ON DELETE CASCADE,
                position INTEGER NOT NULL,
                -- the chart's parameters as the app sent them
                doc TEXT NOT NULL
            );
            CREATE INDEX visual_report_tiles_report ON visual_report_tiles(report_id, position);
        )sql" },
    };
}

} // namespace standin
