/*
 * Keeps what devices answered to the prompts in the access_requests table and tells a device
 * whether to ask again. The question goes through showPre, which looks at the answers set by the
 * admin route, held in memory, before the table. An answer sent by a device is checked member by
 * member, then counted against its address and inserted in one transaction. The handlers run their
 * SQL against a table and a peer column made by the two migrations at the end, so those must be
 * applied before a request arrives.
 */
#include "routes/AccessRequestEndpoints.h"

#include "http/JsonReply.h"
#include "market/ListingAccess.h"
#include "http/TextRules.h"
#include "store/UserStore.h"

#include <httplib.h>

#include <QJsonArray>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace standin {

namespace {

// The prompts the app asks before the platform's own question: location ("pre-geo") and
// notifications ("pre-push"). Each is answered per type, so one prompt's answer never governs the other.
// A device answers each prompt once or twice; a household or an office behind one address has a few
// devices. More answers from one address are refused, so that no caller fills the table.
constexpr std::int64_t kAnswersPerAddress = 50;

// The match is exact and case-sensitive. For any other type showPre answers false without reading
// the table.
bool isPrePrompt(const QString& type)
{
    return type == QLatin1String("pre-geo") || type == QLatin1String("pre-push");
}

// Answers a test set, by (type, vendor identifier). What devices answered is kept in the database,
// so that a prompt once answered is not asked again after the stand-in restarts.
struct SetAnswers
{
    // Held for every access to the map, since httplib runs handlers on several threads.
    std::mutex mutex;
    // A key that is present overrides the table with its value; an absent key leaves the decision
    // to the table.
    std::map<std::pair<QString, QString>, bool> answers;
};

// A set answer wins over everything else, even for a type that is neither prompt: with ("other",
// "A") set to true this returns true, and once that is lifted it returns false.
bool showPre(SetAnswers& set, Database& db, const QString& type, const QString& vendorId)
{
    {
        // The inner block frees the lock before the database is read, so a slow query does not
        // hold up requests that only need the map.
        std::lock_guard lock(set.mutex);
        if (const auto found = set.answers.find({ type, vendorId }); found != set.answers.end())
            return found->second;
    }
    if (!isPrePrompt(type))
        return false;
    // Only the presence of a row counts. The stored result is not read, so a prompt answered with
    // false is not shown again either.
    return !db.queryOne("SELECT 1 FROM access_requests WHERE r_type = ? AND vendor_id = ? LIMIT 1",
        { type.toStdString(), vendorId.toStdString() });
}

} // namespace

// The handlers hold the context by reference, so it must outlive the router.
void registerAccessRequestEndpoints(Router& router, ServerContext& context)
{
    // Shared by the three handlers that capture it and freed with the last of them. What a test
    // set is therefore gone after a restart, unlike the rows in the table.
    auto requests = std::make_shared<SetAnswers>();

    router.add("GET", "/api/access_requests/show_pre", { Access::Public },
        [requests, &context](const ApiRequest& request, httplib::Response& response) {
            const std::optional<std::string> type = request.queryValue("r_type");
            if (!type) {
                sendError(response, 400, "\"r_type\" is required");
                return;
            }
            // A request without the item is looked up under the empty identifier.
            const QString vendorId = QString::fromStdString(request.queryValue("vendor_id").value_or(std::string()));
            sendJson(response, 200,
                QJsonObject { { "show_pre", showPre(*requests, context.database, QString::fromStdString(*type), vendorId) } });
        });

    router.add("POST", "/api/access_requests/add", { Access::Public },
        [requests, &context](const ApiRequest& request, httplib::Response& response) {
            const QJsonValue wrapped = request.body.value(QStringLiteral("access_request"));
            if (!wrapped.isObject()) {
                sendError(response, 400, "\"access_request\" must be an object");
                return;
            }
            const QJsonObject body = wrapped.toObject();
            const QJsonValue type = body.value(QStringLiteral("r_type"));
            if (!type.isString()) {
                sendError(response, 400, "\"r_type\" must be a text");
                return;
            }
            const QJsonValue result = body.value(QStringLiteral("result"));
            if (!result.isBool()) {
                sendError(response, 400, "\"result\" must be a Boolean");
                return;
            }
            // A member that is absent or not a text reads as empty text, both in this check and in
            // the insert below.
            for (const char* key : { "r_type", "vendor_id", "device_type" }) {
                if (const auto problem = textProblem(
                        std::string("access_request.") + key, body.value(QLatin1String(key)).toString(), TextRules::kIdentifier)) {
                    sendError(response, 400, *problem);
                    return;
                }
            }
            // Empty for a guest, whose answer is then stored with a NULL user_id.
            const std::optional<std::int64_t> userId = optionalCaller(request, context);
            const std::string peer = request.http.remote_addr;
            bool full = false;
            // Count and insert share a transaction so that parallel requests from one address
            // cannot all pass on the same count.
            const bool kept = context.database.transaction([&] {
                const auto count = context.database.queryOne(
                    "SELECT COUNT(*) FROM access_requests WHERE peer = ?", { peer });
                // COUNT(*) yields a row even for an empty table, so no row means the read failed,
                // which ends in the 500 below.
                if (!count)
                    return false;
                // With 49 rows from this address the 50th answer is stored; with 50 the next is
                // refused. Returning true here keeps the refusal apart from a database failure:
                // nothing was written, and the flag selects the 429.
                if (count->integer(0) >= kAnswersPerAddress) {
                    full = true;
                    return true;
                }
                return context.database.execute(
                    "INSERT INTO access_requests (r_type, vendor_id, result, device_type, user_id, created_at, peer) "
                    "VALUES (?, ?, ?, ?, ?, strftime('%Y-%m-%dT%H:%M:%fZ', 'now'), ?)",
                    { type.toString().toStdString(), body.value(QStringLiteral("vendor_id")).toString().toStdString(),
                        std::int64_t(result.toBool() ? 1 : 0),
                        body.value(QStringLiteral("device_type")).toString().toStdString(),
                        userId ? SqlValue(*userId) : SqlValue(nullptr), peer });
            });
            if (!kept) {
                sendError(response, 500, "The answer could not be kept");
                return;
            }
            if (full) {
                sendError(response, 429,
                    "This address has answered the prompts " + std::to_string(kAnswersPerAddress)
                        + " times; no more answers are kept from it");
                return;
            }
            sendJson(response, 200, QJsonObject { { "success", true } });
        });

    router.add("POST", "/__admin/access_requests/show_pre", { Access::Admin },
        [requests](const ApiRequest& request, httplib::Response& response) {
            const QJsonValue type = request.body.value(QStringLiteral("r_type"));
            if (!type.isString()) {
                sendError(response, 400, "\"r_type\" must be a text");
                return;
            }
            // The same pair that showPre looks up; a vendor identifier that is missing or not a
            // text becomes the empty one.
            const std::pair key { type.toString(), request.body.value(QStringLiteral("vendor_id")).toString() };
            const QJsonValue show = request.body.value(QStringLiteral("show_pre"));
            // Held until the handler returns, covering both the assignment and the erase.
            std::lock_guard lock(requests->mutex);
            // Anything but a Boolean, a missing member included, lifts the set answer; lifting one
            // that was never set changes nothing.
            if (show.isBool())
                requests->answers[key] = show.toBool();
            else
                requests->answers.erase(key);
            sendJson(response, 200, QJsonObject { { "success", true } });
        });

    router.add("GET", "/__admin/access_requests", { Access::Admin },
        [&context](const ApiRequest&, httplib::Response& response) {
            QJsonArray all;
            // Ids only grow, so ordering by them gives the order of arrival. Answers set by the
            // admin route are not in the table and do not appear here.
            context.database.query(
                "SELECT r_type, vendor_id, result, device_type, user_id FROM access_requests ORDER BY id", {},
                [&](const SqlRow& row) {
                    // A guest's answer carries a null user_id rather than leaving the member out.
                    all.append(QJsonObject { { "r_type", QString::fromStdString(row.text(0)) },
                        { "vendor_id", QString::fromStdString(row.text(1)) }, { "result", row.integer(2) != 0 },
                        { "device_type", QString::fromStdString(row.text(3)) },
                        { "user_id", row.isNull(4) ? QJsonValue() : QJsonValue(qint64(row.integer(4))) } });
                    return true;
                });
            sendJson(response, 200, QJsonObject { { "requests", all } });
        });
}

std::vector<Migration> accessRequestMigrations()
{
    // The second step alters the table the first creates, so their numbers must keep this order.
    // The peer column allows NULL because SQLite cannot add a NOT NULL column without a default to
    // an existing table, and a NULL peer never equals an address in the count.
    return {
        { 19, "answers to the app's permission prompts", R"sql(
            CREATE TABLE access_requests (
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                r_type TEXT NOT NULL,
                vendor_id TEXT NOT NULL,
                result INTEGER NOT NULL,
                device_type TEXT NOT NULL,
                user_id INTEGER,
                created_at TEXT NOT NULL
            );
            CREATE INDEX access_requests_prompt ON access_requests(r_type, vendor_id);
        )sql" },
        // Earlier answers came from no known address and count for none.
        { 22, "the address each prompt answer came from", R"sql(
            ALTER TABLE access_requests ADD COLUMN peer TEXT;
            CREATE INDEX access_requests_peer ON access_requests(peer);
        )sql" },
    };
}

} // namespace standin
