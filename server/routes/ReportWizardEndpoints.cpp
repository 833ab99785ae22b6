/*
 * Serves the report wizard's definitions, and stores and returns the reports made from them.
 * Registration first refills the definitions tables from the bundled JSON. The configurations call
 * and the identifier check on a new report then read the same table, so what is offered and what
 * is accepted agree. A posted report passes a size check, text checks, readReportBody and a
 * visibility check on each item before its whole body is stored under the caller's id.
 * readReportBody sees just the JSON and the set of served identifiers, so it needs no database.
 */
#include "routes/ReportWizardEndpoints.h"

#include "http/BodyReader.h"
#include "http/JsonReply.h"
#include "market/ListingAccess.h"
#include "http/RequestIds.h"

#include <httplib.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace standin {

namespace {

// The ":/" prefix makes this a Qt resource inside the binary, so reading it does not depend on the
// working directory.
constexpr const char* kDefinitionsResource = ":/resources/report_wizard.json";

// A JSON document has an array or an object at its root. Anything that is not an array goes
// through toObject(), so a plain number or text would be stored as "{}".
std::string docText(const QJsonValue& value)
{
    const QJsonDocument doc = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return doc.toJson(QJsonDocument::Compact).toStdString();
}

// Malformed text gives a null document, whose array() and object() are empty, so callers need no
// error branch of their own.
QJsonDocument parsed(const std::string& text)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(text));
}

// Read afresh for each posted report, so the check follows what the table holds at that moment.
std::set<std::string> servedIdentifiers(Database& db)
{
    std::set<std::string> identifiers;
    db.query("SELECT identifier FROM report_wizard_configurations", {}, [&](const SqlRow& row) {
        identifiers.insert(row.text(0));
        return true;
    });
    return identifiers;
}

// A listing the caller may see, or a building (buildings are public records).
bool isVisibleItem(const ApiRequest& request, ServerContext& context, std::int64_t id)
{
    // The id is tried as a listing first and then as a building. One match is enough, and the
    // caller is not told which of the two it was.
    if (visibleListing(request, context, id))
        return true;
    return context.database.queryOne("SELECT 1 FROM buildings WHERE id = ?", { id }).has_value();
}

// Expects the columns in the order id, created_at, doc. Both report calls select them that way, so
// a change to either SELECT must be matched here. The id goes out as text.
QJsonObject reportAnswer(const SqlRow& row)
{
    return QJsonObject { { "id", QString::number(row.integer(0)) },
        { "created_at", QString::fromStdString(row.text(1)) }, { "report", parsed(row.text(2)).object() } };
}

// If the resource cannot be opened, or holds no usable document, the tables keep what an earlier
// start stored and the server goes on with that.
void fillDefinitions(Database& db)
{
    QFile file(QString::fromLatin1(kDefinitionsResource));
    if (!file.open(QIODevice::ReadOnly))
        return;
    storeReportWizardDefinitions(db, QJsonDocument::fromJson(file.readAll()).object());
}

} // namespace

bool storeReportWizardDefinitions(Database& db, const QJsonObject& definitions)
{
    const QJsonValue types = definitions.value("report_types");
    const QJsonValue data = definitions.value("report_data");
    // Checked before the transaction opens, so a document of the wrong shape never reaches the
    // DELETE statements.
    if (!types.isArray() || !data.isObject())
        return false;
    // Emptying and refilling belong to one transaction: readers must not find the tables empty in
    // between, and a failed insert must not cost the old definitions.
    return db.transaction([&] {
        if (!db.execute("DELETE FROM report_wizard_configurations") || !db.execute("DELETE FROM report_wizard_types"))
            return false;
        // The table's CHECK allows a single row with id 1, which is why the old row has to be
        // deleted before this insert.
        if (!db.execute("INSERT INTO report_wizard_types (id, doc) VALUES (1, ?)", { docText(types) }))
            return false;
        const QJsonObject configurations = data.toObject();
        // With report_data {"a": {...}, "b": 5} one row is written, for "a". Object keys are
        // unique, so the primary key on identifier cannot clash within one document.
        for (auto it = configurations.begin(); it != configurations.end(); ++it) {
            // What the app would skip is not served either.
            if (!it.value().isObject())
                continue;
            if (!db.execute("INSERT INTO report_wizard_configurations (identifier, doc) VALUES (?, ?)",
                    { it.key().toStdString(), docText(it.value()) }))
                return false;
        }
        return true;
    });
}

// Callers must look at status before using the rest: a refusal can come after identifier, and even
// some itemIds, have been filled in.
ReportBody readReportBody(const QJsonObject& body, const std::set<std::string>& served)
{
    ReportBody read;
    const QJsonValue identifier = body.value("identifier");
    if (!identifier.isString() || !served.count(identifier.toString().toStdString())) {
        read.status = 422;
        read.error = "\"identifier\" names no report this service makes";
        return read;
    }
    read.identifier = identifier.toString().toStdString();

    // Ids from both lists are gathered unchecked, so that the one loop further down validates and
    // deduplicates them together.
    std::vector<QJsonValue> ids;
    if (body.contains("listings")) {
        if (!body.value("listings").isArray()) {
            read.status = 422;
            read.error = "\"listings\" must be a list of item ids";
            return read;
        }
        for (const QJsonValue& id : body.value("listings").toArray())
            ids.push_back(id);
    }
    if (body.contains("listing_edit")) {
        if (!body.value("listing_edit").isArray()) {
            read.status = 422;
            read.error = "\"listing_edit\" must be a list of show sheets";
            return read;
        }
        // An entry that is no object adds a null value instead of being skipped, so it still faces
        // the id check below.
        for (const QJsonValue& entry : body.value("listing_edit").toArray())
            ids.push_back(entry.isObject() ? entry.toObject().value("id") : QJsonValue());
    }
    for (const QJsonValue& value : ids) {
        const std::optional<std::int64_t> id = positiveId(value);
        if (!id) {
            read.status = 422;
            read.error = "Unknown item in the report";
            return read;
        }
        // Keeps the first occurrence and the body's order: listings [5, 7] with listing_edit ids 7
        // and 9 gives 5, 7, 9. A set would lose that order.
        if (std::find(read.itemIds.begin(), read.itemIds.end(), *id) == read.itemIds.end())
            read.itemIds.push_back(*id);
    }
    // Reached when both lists are missing or empty, since an id that does not read has already
    // returned.
    if (read.itemIds.empty()) {
        read.status = 422;
        read.error = "A report needs at least one listing or building";
    }
    return read;
}

std::vector<Migration> reportWizardMigrations()
{
    // A user's reports go with the user through the cascade, and AUTOINCREMENT keeps a deleted
    // report's id from being given to a later one.
    return {
        { 15, "report wizard definitions and reports", R"sql(
            CREATE TABLE report_wizard_types (
                id INTEGER PRIMARY KEY CHECK (id = 1),
                doc TEXT NOT NULL
            );
            CREATE TABLE report_wizard_configurations (
                identifier TEXT PRIMARY KEY,
                doc TEXT NOT NULL
            );
            CREATE TABLE report_wizard_reports (
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
                created_at TEXT NOT NULL,
                doc TEXT NOT NULL
            );
            CREATE INDEX report_wizard_reports_user ON report_wizard_reports(user_id);
        )sql" },
    };
}

void registerReportWizardEndpoints(Router& router, ServerContext& context)
{
    // The definitions as this build ships them, whatever an earlier start stored.
    fillDefinitions(context.database);

    // The handlers keep a reference to the context, so it must outlive the router.
    router.add("GET", "/api/report_wizard_configurations", { Access::User },
        [&context](const ApiRequest&, httplib::Response& response) {
            Database& db = context.database;
            QJsonArray types;
            if (const auto row = db.queryOne("SELECT doc FROM report_wizard_types WHERE id = 1"))
                types = parsed(row->text(0)).array();
            QJsonObject data;
            db.query("SELECT identifier, doc FROM report_wizard_configurations", {}, [&](const SqlRow& row) {
                data.insert(QString::fromStdString(row.text(0)), parsed(row.text(1)).object());
                return true;
            });
            sendJson(response, 200, QJsonObject { { "report_types", types }, { "report_data", data } });
        });

    router.add("POST", "/api/report_wizard/reports", { Access::Broker },
        [&context](const ApiRequest& request, httplib::Response& response) {
            // Measures the raw body in bytes. Exactly 262144 bytes still pass.
            if (request.http.body.size() > kMaxReportBodyBytes) {
                sendError(response, 413, "A report may be at most 256 KB");
                return;
            }
            BodyReader texts(request.body);
            // Both texts are read before failed() is asked, so one test covers the two fields.
            texts.text("title", TextRules::kTitle);
            texts.text("identifier", TextRules::kIdentifier);
            if (texts.failed()) {
                sendError(response, 422, texts.error());
                return;
            }
            const ReportBody read = readReportBody(request.body, servedIdentifiers(context.database));
            if (read.status != 0) {
                sendError(response, read.status, read.error);
                return;
            }
            for (const std::int64_t id : read.itemIds) {
                // A listing hidden from the caller is unknown, as one that does not exist.
                if (!isVisibleItem(request, context, id)) {
                    sendError(response, 422, "Unknown item " + std::to_string(id));
                    return;
                }
            }
            // The time is already UTC, so the zone can be appended as fixed text.
            const std::string createdAt
                = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString()
                + "+0000";
            Database& db = context.database;
            // The body is stored whole, including keys that were not examined above, because the
            // answer returns the report as it was sent.
            const std::optional<std::int64_t> id
                = db.insert("INSERT INTO report_wizard_reports (user_id, created_at, doc) VALUES (?, ?, ?)",
                    { request.userId, createdAt, docText(request.body) });
            if (!id) {
                sendError(response, 500, "The report could not be stored");
                return;
            }
            // Read back so that this answer is built from the stored row, just as the later GET
            // builds its own.
            const auto row = db.queryOne("SELECT id, created_at, doc FROM report_wizard_reports WHERE id = ?", { *id });
            sendJson(response, 201, reportAnswer(*row));
        });

    router.add("GET", "/api/report_wizard/reports/:id", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const std::optional<std::int64_t> id = positiveId(request.param("id"));
            // The owner is part of the WHERE clause, so another user's report and a missing one
            // give the same empty result and the same 404. An id that does not read skips the
            // query.
            const auto row = id ? context.database.queryOne(
                                 "SELECT id, created_at, doc FROM report_wizard_reports WHERE id = ? AND user_id = ?",
                                 { *id, request.userId })
                                : std::nullopt;
            if (!row) {
                sendError(response, 404, "No such report");
                return;
            }
            sendJson(response, 200, reportAnswer(*row));
        });
}

} // namespace standin
