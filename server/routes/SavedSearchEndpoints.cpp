/*
 * Keeps users' searches as rows of search_states: a few columns to filter and sort by, plus a JSON
 * document with the rest of the state. Requests are split by docOf into columns and document, and
 * stateOf, stateJson and listItem join them again for the answers. New rows pass through
 * insertState, which also bounds the unsaved ones, and times are written in one fixed UTC text
 * form because SQL sorts them as text. Handlers look up or change rows by id and owner together,
 * except that save_as also accepts a guest's state. The demo seeding and the table's migrations
 * live here too.
 */
#include "routes/SavedSearchEndpoints.h"

#include "http/JsonReply.h"
#include "market/MarketCharts.h"
#include "http/TextRules.h"

#include <httplib.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <charconv>
#include <string_view>

namespace standin {

namespace {

// Serves both as the default page size and as the cap on a requested one.
constexpr int kMaxPageSize = 1000;
// Unsaved states are what the app starts a search from; it keeps one at a time. Beyond these, the
// oldest unsaved ones go as new ones come: a user's own, and the guests' (which belong to nobody).
constexpr std::int64_t kUnsavedStatesPerUser = 100;
// Guest rows have no owner to tell them apart, so this bound is shared by all guests together,
// while the one above is counted for each user.
constexpr std::int64_t kGuestStatesKept = 5000;

// Keys of a save body that are columns of their own or belong to nobody's document.
const char* const kColumnKeys[] = { "id", "user_id", "name", "is_saved", "alert", "created_at" };

// The whole text must be a number: "12abc" stops early and is refused, as are an empty text, a
// leading space or plus sign, and a value too large for 64 bits. A minus sign is accepted, so
// callers check the range themselves.
std::optional<std::int64_t> parseWhole(const std::string& text)
{
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Row ids start at 1, so zero and negative numbers are turned away before a query is made.
std::optional<std::int64_t> parseId(const std::string& text)
{
    auto id = parseWhole(text);
    return id && *id > 0 ? id : std::nullopt;
}

// A JSON whole number (the client sends identifiers as numbers).
std::optional<std::int64_t> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The cast drops the fraction, so 12.5 becomes 12, no longer equals the original and is
    // refused, while 12.0 passes. An id sent as the text "12" was refused by the type check above.
    if (number != static_cast<double>(static_cast<std::int64_t>(number)))
        return std::nullopt;
    return static_cast<std::int64_t>(number);
}

// The app sends "is_saved" as the text "true"/"false"; a boolean means the same.
bool truthy(const QJsonValue& value)
{
    // The comparison is exact. "True", "1" and the number 1 all count as false, since toString()
    // of a value that is not text is empty.
    return value.isBool() ? value.toBool() : value.toString() == QLatin1String("true");
}

// Every part has a fixed width and the zone is constant, so comparing two such texts as strings
// compares the times.
QString nowText()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + "+0000";
}

// "yyyy-MM-dd'T'HH:mm:ss.SSSZ" (the zone as "+hhmm", "+hh:mm" or "Z") to the same form in UTC, so the
// stored texts sort in time order.
std::optional<QString> normalisedTime(const QString& text)
{
    QString iso = text;
    // Qt's ISO reader wants a colon in the zone. "2024-01-02T03:04:05.678+0200" has its sign five
    // places from the end and becomes "...+02:00"; the result below is then
    // "2024-01-02T01:04:05.678+0000". A zone already written "+02:00" or "Z" does not match and is
    // left alone.
    if (iso.size() > 5 && (iso.at(iso.size() - 5) == '+' || iso.at(iso.size() - 5) == '-'))
        iso.insert(iso.size() - 2, ':');
    const QDateTime time = QDateTime::fromString(iso, Qt::ISODateWithMs);
    // A text without a zone parses as local time, which would mean something else on another
    // machine, so it is refused instead of guessed.
    if (!time.isValid() || time.timeSpec() == Qt::LocalTime)
        return std::nullopt;
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + "+0000";
}

// The list writes its dates shorter: "yyyy-MM-dd HH:mm Z".
QString listTime(const std::string& stored)
{
    // The stored "+0000" is swapped for "Z", which the ISO reader accepts.
    // "2024-01-02T03:04:05.678+0000" becomes "2024-01-02 03:04 +0000", and a text that does not
    // parse gives an empty string.
    const auto time = QDateTime::fromString(
        QString::fromStdString(stored).replace(QLatin1String("+0000"), QLatin1String("Z")), Qt::ISODateWithMs);
    return time.isValid() ? time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm")) + " +0000" : QString();
}

// Text that is no JSON object gives an empty object, and stateJson then fills in the keys the app
// relies on.
QJsonObject parseDoc(const std::string& text)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// Compact form, without indentation. It is the counterpart of parseDoc.
std::string docText(const QJsonObject& doc)
{
    return QJsonDocument(doc).toJson(QJsonDocument::Compact).toStdString();
}

// The document part of a save body or fixture: everything but the keys that have columns.
QJsonObject docOf(QJsonObject body)
{
    // Without this a copy of a column would sit in the document and go stale once the column
    // changed. From {"id": 7, "name": "x", "search_params": {...}} just search_params is left. The
    // body is taken by value, so the request itself keeps its keys for the caller to read.
    for (const char* key : kColumnKeys)
        body.remove(QLatin1String(key));
    return body;
}

// What a fresh search starts from: every listing for sale or rent in the usual kinds of home.
QJsonObject defaultSearchParams()
{
    // Also the fallback for states an administrator sends without criteria, and the base that the
    // demo searches modify, so a change here reaches those as well.
    return QJsonObject {
        { "nh", "" },
        { "price_min", 0 },
        { "price_max", 500000000 },
        { "property_type_code", "540,550,530,560,580" },
        { "sale_or_rental", "S" },
        { "brokerage_scope", "private,public,other" },
        { "status_code", "100,200" },
        { "columns", QJsonObject { { "0", QJsonObject { { "field", "id" }, { "dir", "desc" } } } } },
    };
}

// One row of search_states in memory. The optional members keep SQL NULL apart from 0 and the
// empty text.
struct StoredState
{
    std::int64_t id = 0;
    std::optional<std::int64_t> userId; // none: a guest's state, which belongs to nobody
    std::optional<std::string> name;
    bool isSaved = false;
    bool alert = false;
    std::string createdAt;
    QJsonObject doc;
};

// stateOf reads these columns by position, so the two must change together. The trailing space
// lets callers append their WHERE clause directly.
const char* const kSelectState = "SELECT id, user_id, name, is_saved, alert, created_at, doc FROM search_states ";

StoredState stateOf(const SqlRow& row)
{
    StoredState state;
    state.id = row.integer(0);
    // NULL is tested before reading, because a missing owner marks a guest's state and must not
    // turn into a user id of 0.
    if (!row.isNull(1))
        state.userId = row.integer(1);
    if (!row.isNull(2))
        state.name = row.text(2);
    state.isSaved = row.integer(3) != 0;
    state.alert = row.integer(4) != 0;
    state.createdAt = row.text(5);
    state.doc = parseDoc(row.text(6));
    return state;
}

// Does not look at the owner. Use ownState when the id comes from a request, unless guest states
// are to be accepted as well, as in save_as.
std::optional<StoredState> stateWithId(Database& db, std::int64_t id)
{
    auto row = db.queryOne(std::string(kSelectState) + "WHERE id = ?", { id });
    if (!row)
        return std::nullopt;
    return stateOf(*row);
}

// Only the caller's own state; another user's, and a guest's that belongs to nobody, are as unknown
// as a missing one.
std::optional<StoredState> ownState(Database& db, const std::string& idText, std::int64_t userId)
{
    const auto id = parseId(idText);
    if (!id)
        return std::nullopt;
    auto state = stateWithId(db, *id);
    // Comparing an optional with a plain value is unequal when the optional is empty, so this one
    // test turns away guest states as well as those of other users.
    if (!state || state->userId != userId)
        return std::nullopt;
    return state;
}

// The rows a write changed; none when the write failed.
std::optional<int> changedRows(Database& db, const std::string& sql, const std::vector<SqlValue>& params)
{
    // Callers tell three results apart: no value means the statement failed (500), 0 means no row
    // matched both id and owner (404), and anything else is success.
    return db.executeCounting(sql, params);
}

// A search state as the load answers it: the document's keys (criteria under "search_params",
// "buildings" always present) with the columns on top.
QJsonObject stateJson(const StoredState& state)
{
    // The document goes in first and the columns are written over it, so a column wins if the
    // document holds the same key.
    QJsonObject json = state.doc;
    json["id"] = static_cast<qint64>(state.id);
    json["name"] = state.name ? QJsonValue(QString::fromStdString(*state.name)) : QJsonValue();
    json["created_at"] = QString::fromStdString(state.createdAt);
    json["is_saved"] = state.isSaved;
    json["alert"] = state.alert;
    // Makes sure the app finds an object here, even when the stored document was empty or
    // unreadable.
    if (!json.value("search_params").isObject())
        json["search_params"] = QJsonObject();
    if (!json.value("buildings").isArray())
        json["buildings"] = QJsonArray();
    return json;
}

// The report's id may be a non-empty text or a number. A missing "visual_report" reads as an empty
// object and so as no report.
bool hasReport(const QJsonObject& doc)
{
    const QJsonValue id = doc.value("visual_report").toObject().value("id");
    return (id.isString() && !id.toString().isEmpty()) || id.isDouble();
}

// One entry of the saved-search list.
QJsonObject listItem(const StoredState& state, const std::string& origin)
{
    // A text link in the document is passed on as it is. Otherwise one is built from the server's
    // origin and the id, so state 42 ends in "/results?search_state=42".
    const QJsonValue link = state.doc.value("link");
    return QJsonObject {
        { "id", static_cast<qint64>(state.id) },
        { "name", state.name ? QJsonValue(QString::fromStdString(*state.name)) : QJsonValue() },
        { "created_at", listTime(state.createdAt) },
        { "link",
            link.isString() ? link.toString()
                            : QString::fromStdString(origin) + "/results?search_state=" + QString::number(state.id) },
        { "tile", state.doc.value("tile").toString() },
        { "description", state.doc.value("description").toString() },
        { "has_report", hasReport(state.doc) },
        { "tiles_count", state.doc.value("tiles_count").toInt() },
        { "alert", state.alert },
    };
}

// A new state of the user, or of nobody (a guest's). An unsaved one takes the place of the owner's
// oldest unsaved one past their bound, in the same transaction.
std::optional<std::int64_t> insertState(Database& db, std::optional<std::int64_t> userId,
    const std::optional<QString>& name, bool isSaved, bool alert, const QString& createdAt, const QJsonObject& doc)
{
    // nullptr becomes SQL NULL. The same value serves the insert and the clean-up below, so both
    // refer to the same owner.
    const SqlValue owner = userId ? SqlValue(*userId) : SqlValue(nullptr);
    const SqlValue nameValue = name ? SqlValue(name->toStdString()) : SqlValue(nullptr);
    std::optional<std::int64_t> id;
    db.transaction([&] {
        id = db.insert(
            "INSERT INTO search_states (user_id, name, is_saved, alert, created_at, doc) VALUES (?, ?, ?, ?, ?, ?)",
            { owner, nameValue, std::int64_t(isSaved), std::int64_t(alert), createdAt.toStdString(), docText(doc) });
        // Stops before the clean-up when nothing was inserted, so a failed insert does not cost
        // the owner an older state.
        if (!id || *id <= 0)
            return false;
        // Saved searches are not counted or removed by the bound.
        if (isSaved)
            return true;
        // Sorted newest first, the rows to keep are skipped by OFFSET and the rest deleted; LIMIT
        // -1 means no limit. A user with 100 unsaved states who gets another has 101, so the
        // single oldest goes. "IS" is needed in place of "=" because it also matches NULL, the
        // guests' owner. The id settles equal times.
        return db.execute("DELETE FROM search_states WHERE id IN (SELECT id FROM search_states WHERE user_id IS ? "
                          "AND is_saved = 0 ORDER BY created_at DESC, id DESC LIMIT -1 OFFSET ?)",
            { owner, userId ? kUnsavedStatesPerUser : kGuestStatesKept });
    });
    return id;
}

// A missing, blank or non-text name gives no value, and callers treat that differently: an update
// keeps the old name, save_as stores none, and a rename is refused.
std::optional<QString> nameIn(const QJsonObject& body)
{
    const QJsonValue name = body.value("name");
    if (!name.isString() || name.toString().trimmed().isEmpty())
        return std::nullopt;
    return name.toString().trimmed();
}

// Why the body's "name" may not be a search's name (a text too long, or not one line), if it came.
std::optional<std::string> nameProblem(const QJsonObject& body)
{
    const QJsonValue name = body.value("name");
    // Checks the trimmed text, which is what nameIn hands on for storing, so surrounding spaces do
    // not count towards the length.
    return name.isString() ? textProblem("name", name.toString().trimmed(), TextRules::kTitle) : std::nullopt;
}

// The read side: the list of saved searches, a fresh search, and one state by id. The fresh search
// writes a row even though it is a GET.
void registerListAndLoad(Router& router, ServerContext& context)
{
    router.add("GET", "/api/favorites/searches", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) {
            // A missing parameter takes its default, but one that is present and unreadable is
            // refused, not replaced.
            const auto page = parseWhole(request.queryValue("current_page").value_or("1"));
            const auto pageSize = parseWhole(request.queryValue("page_size").value_or(std::to_string(kMaxPageSize)));
            if (!page || *page < 1 || !pageSize || *pageSize < 1) {
                sendError(response, 400, "\"current_page\" and \"page_size\" must be whole numbers of at least 1");
                return;
            }
            const std::string order = request.queryValue("order").value_or("desc");
            const std::string sortBy = request.queryValue("sort_by").value_or("created_at");
            if (order != "asc" && order != "desc") {
                sendError(response, 400, "\"order\" must be asc or desc");
                return;
            }
            // Column names come from this fixed list only, never from the request's text.
            std::string column;
            // SQL parameters cannot stand for column names, so the name has to be pasted into the
            // statement. That is why sort_by is mapped to fixed texts here.
            if (sortBy == "created_at")
                column = "created_at";
            else if (sortBy == "name")
                column = "name COLLATE NOCASE";
            else if (sortBy == "id")
                column = "id";
            else {
                sendError(response, 400, "\"sort_by\" must be created_at, name or id");
                return;
            }
            const std::string direction = order == "asc" ? " ASC" : " DESC";
            // The offset uses the capped size too. With page_size=5000 and current_page=2 the
            // limit is 1000 and the offset 1000, so consecutive pages neither skip nor repeat
            // rows.
            const std::int64_t limit = std::min<std::int64_t>(*pageSize, kMaxPageSize);
            // Page 3 of 50 starts at 2 * 50 = 100. The division tests for overflow before
            // multiplying, and a page number that would overflow gets the largest offset, which
            // yields an empty page.
            const std::int64_t offset = (*page - 1) > INT64_MAX / limit ? INT64_MAX : (*page - 1) * limit;

            QJsonArray searches;
            std::int64_t total = 0;
            // One snapshot for the count and the page, read beside the writers rather than among them.
            bool ok = context.database.readTransaction([&] {
                // Counts with the same condition as the page query below. Keep the two alike, or
                // the total will not match what paging can reach.
                auto count = context.database.queryOne(
                    "SELECT COUNT(*) FROM search_states WHERE user_id = ? AND is_saved = 1", { request.userId });
                if (!count)
                    return false;
                total = count->integer(0);
                // The id follows as a second sort key in the same direction. Without it, searches
                // with equal names or times could change places between two requests and appear on
                // two pages or none.
                return context.database.query(std::string(kSelectState) + "WHERE user_id = ? AND is_saved = 1 ORDER BY "
                        + column + direction + ", id" + direction + " LIMIT ? OFFSET ?",
                    { request.userId, limit, offset }, [&](const SqlRow& row) {
                        searches.append(listItem(stateOf(row), request.origin()));
                        return true;
                    });
            });
            if (!ok) {
                sendError(response, 500, "The saved searches could not be read");
                return;
            }
            sendJson(response, 200, QJsonObject { { "searches", searches }, { "total", static_cast<qint64>(total) } });
        });

    // Guests get a fresh search too; theirs is stored without an owner, so no save, report or change
    // can ever reach it (every such call looks for the caller's own state).
    router.add("GET", "/api/search/state", { Access::UserOrGuest },
        [&context](const ApiRequest& request, httplib::Response& response) {
            // A missing parameter is an empty optional, which differs from "true", so it is
            // refused like any wrong value.
            if (request.queryValue("new_search") != std::optional<std::string>("true")) {
                sendError(response, 400, "Ask for a new search with new_search=true");
                return;
            }
            const QJsonObject doc { { "search_params", defaultSearchParams() }, { "ui_state", "Grid" },
                { "buildings", QJsonArray() } };
            // A caller without a positive user id is a guest, and the state is stored with no
            // owner.
            const std::optional<std::int64_t> owner
                = request.userId > 0 ? std::optional<std::int64_t>(request.userId) : std::nullopt;
            // Stored at once as unnamed and unsaved, so the app gets an id it can save under
            // later. This insert is also what pushes out the owner's oldest unsaved states.
            const auto id = insertState(context.database, owner, std::nullopt, false, false, nowText(), doc);
            // Read back from the table, so the answer has the same shape as a later load of this
            // id.
            auto state = id ? stateWithId(context.database, *id) : std::nullopt;
            if (!state) {
                sendError(response, 500, "The new search could not be stored");
                return;
            }
            sendJson(response, 200, stateJson(*state));
        });

    router.add("GET", "/api/search/state/:id", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) {
            // An id that is no number ends in the same 404 as an unknown one.
            auto state = ownState(context.database, request.param("id"), request.userId);
            if (!state) {
                sendError(response, 404, "No such search");
                return;
            }
            sendJson(response, 200, stateJson(*state));
        });
}

// The calls that change states. Apart from save_as, which adds a row, they touch a row only if it
// belongs to the caller.
void registerWrites(Router& router, ServerContext& context)
{
    router.add("PUT", "/api/search/state/:id", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) {
            // The criteria are required even when just the name or the saved flag is to change.
            // This is checked before the database is touched.
            if (!request.body.value("search_params").isObject()) {
                sendError(response, 400, "\"search_params\" must be an object");
                return;
            }
            if (const auto problem = nameProblem(request.body)) {
                sendError(response, 400, *problem);
                return;
            }
            // Declared outside the lambda because the answer is built after the transaction has
            // ended.
            std::optional<StoredState> state;
            bool found = false;
            bool ok = context.database.transaction([&] {
                // Reading, merging and writing share one transaction, so two updates of the same
                // search cannot each merge into the same old document and lose the other's keys.
                state = ownState(context.database, request.param("id"), request.userId);
                // Nothing has failed here, so the transaction ends normally. The found flag, still
                // false, later gives a 404 instead of the 500 for a failed write.
                if (!state)
                    return true;
                found = true;
                QJsonObject doc = state->doc;
                const QJsonObject incoming = docOf(request.body);
                // Merges at the top level. A key the body lacks, such as "visual_report", stays as
                // stored, while a key it has is replaced whole: a new "search_params" does not
                // inherit single criteria from the old one.
                for (auto it = incoming.begin(); it != incoming.end(); ++it)
                    doc[it.key()] = it.value();
                const auto name = nameIn(request.body);
                // A blank or missing name keeps the present one, so this call can change a name
                // but not remove it.
                const SqlValue nameValue
                    = name ? SqlValue(name->toStdString()) : (state->name ? SqlValue(*state->name) : SqlValue(nullptr));
                const bool isSaved
                    = request.body.contains("is_saved") ? truthy(request.body.value("is_saved")) : state->isSaved;
                // A saved search's time is when it was last saved: the list's "SAVED <date>" of a search
                // overwritten today reads today. An unsaved state keeps its time, by which the newest are kept.
                const std::string savedAt = isSaved ? nowText().toStdString() : state->createdAt;
                // The alert column is left out on purpose of the statement: docOf drops "alert"
                // from the body, and a separate call changes it. Ownership was settled by ownState
                // in this same transaction, so the id is enough here.
                if (!context.database.execute(
                        "UPDATE search_states SET name = ?, is_saved = ?, doc = ?, created_at = ? WHERE id = ?",
                        { nameValue, std::int64_t(isSaved), docText(doc), savedAt, state->id }))
                    return false;
                // Loaded again so the answer shows the row as written, with its new name and time.
                state = ownState(context.database, std::to_string(state->id), request.userId);
                return state.has_value();
            });
            if (!ok) {
                sendError(response, 500, "The search could not be saved");
                return;
            }
            if (!found) {
                sendError(response, 404, "No such search");
                return;
            }
            sendJson(response, 200, stateJson(*state));
        });

    router.add("DELETE", "/api/search/state/:id", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const auto id = parseId(request.param("id"));
            // An id that does not read counts as zero rows changed, without a query, and so takes
            // the 404 path below.
            const auto changed = id ? changedRows(context.database,
                                     "DELETE FROM search_states WHERE id = ? AND user_id = ?", { *id, request.userId })
                                    : std::optional<int>(0);
            if (!changed) {
                sendError(response, 500, "The search could not be deleted");
                return;
            }
            if (*changed == 0) {
                sendError(response, 404, "No such search");
                return;
            }
            sendJson(response, 200, QJsonObject { { "response", "success" } });
        });

    // A new state from the body; the state in the path (the one the app was showing) is left as it
    // is. It must be the caller's, or the guest state that belongs to nobody: a visitor who signs in
    // keeps the search they made as a guest and saves it as their own.
    router.add("POST", "/api/search/state/:id/save_as", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) {
            // The path's state is looked up just to establish that the caller may start from it.
            // Its content is not copied: what is saved comes from the body alone.
            const auto pathId = parseId(request.param("id"));
            const auto shown = pathId ? stateWithId(context.database, *pathId) : std::nullopt;
            // Passes when the state has no owner or the owner is the caller. The owner is tested
            // for presence first, as a guest's state has none to compare.
            if (!shown || (shown->userId && *shown->userId != request.userId)) {
                sendError(response, 404, "No such search");
                return;
            }
            if (!request.body.value("search_params").isObject()) {
                sendError(response, 400, "\"search_params\" must be an object");
                return;
            }
            if (const auto problem = nameProblem(request.body)) {
                sendError(response, 400, *problem);
                return;
            }
            // Saved unless the body says otherwise, since this call is a request to save. The
            // update call differs: there a missing "is_saved" keeps the present value.
            const bool isSaved = !request.body.contains("is_saved") || truthy(request.body.value("is_saved"));
            // The new search starts with its alert off, even if the body asks for one, and belongs
            // to the caller whoever owned the state shown.
            const auto id = insertState(
                context.database, request.userId, nameIn(request.body), isSaved, false, nowText(), docOf(request.body));
            if (!id) {
                sendError(response, 500, "The search could not be saved");
                return;
            }
            sendJson(response, 200, QJsonObject { { "id", static_cast<qint64>(*id) } });
        });

    router.add("POST", "/search/rename_saved_search", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const auto id = wholeNumber(request.body.value("id"));
            const auto name = nameIn(request.body);
            // Comes before the test for missing values so that an unsuitable name gets its own
            // message.
            if (const auto problem = nameProblem(request.body)) {
                sendError(response, 400, *problem);
                return;
            }
            if (!id || !name) {
                sendError(response, 400, "A whole \"id\" and a non-empty \"name\" are needed");
                return;
            }
            // One statement checks the owner and writes, so there is no gap between the two. The
            // time is left alone, and a renamed search keeps its place in a list sorted by date.
            const auto changed
                = changedRows(context.database, "UPDATE search_states SET name = ? WHERE id = ? AND user_id = ?",
                    { name->toStdString(), *id, request.userId });
            if (!changed) {
                sendError(response, 500, "The search could not be renamed");
                return;
            }
            if (*changed == 0) {
                sendError(response, 404, "No such search");
                return;
            }
            sendJson(response, 200, QJsonObject { { "response", "success" } });
        });

    router.add("POST", "/api/search/state/alert", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) {
            // The fields are nested one level down in this call. A missing or wrongly typed
            // "search_state" reads as an empty object and fails the check below.
            const QJsonObject state = request.body.value("search_state").toObject();
            const auto id = wholeNumber(state.value("id"));
            const QJsonValue alert = state.value("alert");
            // Only a JSON boolean will do here; the texts "true" and "false" that "is_saved"
            // accepts are refused.
            if (!id || !alert.isBool()) {
                sendError(response, 400, "\"search_state\" needs a whole \"id\" and a boolean \"alert\"");
                return;
            }
            const auto changed
                = changedRows(context.database, "UPDATE search_states SET alert = ? WHERE id = ? AND user_id = ?",
                    { std::int64_t(alert.toBool()), *id, request.userId });
            if (!changed) {
                sendError(response, 500, "The alert could not be changed");
                return;
            }
            if (*changed == 0) {
                sendError(response, 404, "No such search");
                return;
            }
            sendJson(response, 200, QJsonObject { { "id", static_cast<qint64>(*id) }, { "alert", alert.toBool() } });
        });
}

// Administrators' calls to plant states for a user and to look at what is stored. They are not
// limited to the caller's own rows.
void registerAdmin(Router& router, ServerContext& context)
{
    router.add("POST", "/__admin/searches", { Access::Admin },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const auto userId = wholeNumber(request.body.value("user_id"));
            const QJsonValue states = request.body.value("states");
            // The order matters: the id has to be known to be present before it is dereferenced to
            // look up the user.
            if (!userId || !context.users.document(*userId) || !states.isArray()) {
                sendError(response, 400, "A known \"user_id\" and a \"states\" list are needed");
                return;
            }
            QJsonArray ids;
            // These defaults describe a failed write. The loop replaces them when the fault lies
            // in the request, so the code after the transaction can answer 500 or 400 correctly.
            std::string failure = "The states could not be stored";
            int failureStatus = 500;
            // The list is stored as a whole or not at all: if the third entry is malformed, the
            // first two are not kept either. insertState opens its own transaction inside this
            // one, so Database::transaction has to accept nesting.
            bool ok = context.database.transaction([&] {
                for (const QJsonValue& entry : states.toArray()) {
                    const QJsonObject fields = entry.toObject();
                    std::optional<QString> createdAt = nowText();
                    // A given time is brought to the stored UTC form, because the list and the
                    // clean-up of unsaved states compare these texts. If it does not read it is
                    // refused, not replaced by the present time.
                    if (fields.contains("created_at"))
                        createdAt = normalisedTime(fields.value("created_at").toString());
                    if (!entry.isObject() || !createdAt) {
                        failure = "Each state is an object; \"created_at\" is yyyy-MM-dd'T'HH:mm:ss.SSSZ";
                        failureStatus = 400;
                        return false;
                    }
                    QJsonObject doc = docOf(fields);
                    if (!doc.value("search_params").isObject())
                        doc["search_params"] = defaultSearchParams();
                    const QJsonValue name = fields.value("name");
                    // An entry without "is_saved" is stored as a saved search, and one without a
                    // boolean "alert" has it off. Entries marked unsaved are subject to the user's
                    // bound like those the app creates.
                    const auto id = insertState(context.database, *userId,
                        name.isString() ? std::optional<QString>(name.toString()) : std::nullopt,
                        !fields.contains("is_saved") || truthy(fields.value("is_saved")),
                        fields.value("alert").toBool(), *createdAt, doc);
                    if (!id)
                        return false;
                    ids.append(static_cast<qint64>(*id));
                }
                return true;
            });
            if (!ok) {
                sendError(response, failureStatus, failure);
                return;
            }
            sendJson(response, 201, QJsonObject { { "ids", ids } });
        });

    router.add("GET", "/__admin/searches", { Access::Admin },
        [&context](const ApiRequest& request, httplib::Response& response) {
            // "none" lists the guests' states, which belong to nobody.
            const std::string owner = request.queryValue("user_id").value_or("");
            const auto userId = parseId(owner);
            // A missing parameter becomes an empty text, which is neither an id nor "none", so
            // listing the guests has to be asked for explicitly.
            if (!userId && owner != "none") {
                sendError(response, 400, "\"user_id\" is needed: a user's id, or none");
                return;
            }
            QJsonArray states;
            // The condition and the parameter list are chosen by the same test and must stay in
            // step: the guests' condition has no placeholder, so its list is empty.
            context.database.query(
                std::string(kSelectState) + (userId ? "WHERE user_id = ?" : "WHERE user_id IS NULL") + " ORDER BY id",
                userId ? std::vector<SqlValue> { *userId } : std::vector<SqlValue> {}, [&](const SqlRow& row) {
                    const StoredState state = stateOf(row);
                    QJsonObject json = stateJson(state);
                    // Added here because stateJson leaves the owner out of what the app receives.
                    // A guest's state shows null.
                    json["user_id"] = state.userId ? QJsonValue(static_cast<qint64>(*state.userId)) : QJsonValue();
                    states.append(json);
                    return true;
                });
            sendJson(response, 200, QJsonObject { { "states", states } });
        });
}

} // namespace

// The handlers hold a reference to the context, so it must live as long as the router does.
void registerSavedSearchEndpoints(Router& router, ServerContext& context)
{
    registerListAndLoad(router, context);
    registerWrites(router, context);
    registerAdmin(router, context);
}

namespace {

// The demo report: a doughnut of doormen, price percentiles, listings by place, the median price, the
// features' premiums and the closings' trend line, each a catalogue template as the app saves one.
bool seedDemoReport(
    Database& database, std::int64_t userId, std::int64_t stateId, const QString& name, QJsonObject stateDoc)
{
    // The order of these ids is the order of the tiles, as the outer loop below runs over them and
    // position grows with each tile stored.
    static constexpr std::int64_t templates[] = { 1, 7, 11, 12, 14, 28 };
    // The report, its tiles and the link from the search are written together, so a failure
    // partway leaves no report that the search does not point to.
    return database.transaction([&] {
        const std::optional<std::int64_t> inserted
            = database.insert("INSERT INTO visual_reports (user_id, search_state_id, name) VALUES (?, ?, ?)",
                { userId, stateId, name.toStdString() });
        if (!inserted)
            return false;
        const std::int64_t reportId = *inserted;
        std::int64_t position = 0;
        for (const std::int64_t id : templates) {
            for (const QJsonValue& entry : chartCatalogue()) {
                // An id the catalogue does not contain simply yields no tile; it does not fail the
                // seeding.
                if (entry.toObject().value("id").toInteger() != id)
                    continue;
                QJsonObject tile = entry.toObject();
                // The catalogue's id names the template. The stored tile is identified by its own
                // row, so the template's id is left out of its document.
                tile.remove("id");
                if (!database.execute("INSERT INTO visual_report_tiles (report_id, position, doc) VALUES (?, ?, ?)",
                        { reportId, position++, docText(tile) }))
                    return false;
            }
        }
        // This link is what hasReport looks for, so the list shows the search as having a report.
        // The id is written as text.
        stateDoc["visual_report"] = QJsonObject { { "id", QString::number(reportId) } };
        return database.execute("UPDATE search_states SET doc = ? WHERE id = ?", { docText(stateDoc), stateId });
    });
}

} // namespace

// Stores three saved searches for the user, the first with a report. On failure the reason is put
// in error. Each search is stored on its own, so if the second fails the first remains, unless the
// caller wraps the call in a transaction.
bool seedDemoSavedSearches(Database& database, std::int64_t userId, std::string& error)
{
    // Around the middle of the sample city, where the market has listings to find.
    const double lat = 40.7237558;
    const double lng = -74.0026127;
    // Four corners given as offsets from the centre, running clockwise from the north-west. Their
    // order is the outline, so shuffling them would make the edges cross. The first corner is not
    // repeated at the end.
    QJsonArray ring;
    for (const auto& [dLat, dLng] : { std::pair { 0.012, -0.016 }, std::pair { 0.010, 0.014 },
             std::pair { -0.011, 0.017 }, std::pair { -0.013, -0.012 } })
        ring.append(QJsonObject { { "lat", lat + dLat }, { "lng", lng + dLng } });
    const QJsonObject boundary { { "id", 0 }, { "name", "polygon_0_978307200.0" }, { "color", "#37d2be" },
        { "type", "custom_boundary" }, { "display_name", "Around the park" }, { "coordinates", ring } };

    // Each demo search begins as a copy of the default criteria and overrides a few keys, so the
    // rest follows any change to the defaults.
    QJsonObject twoBedrooms = defaultSearchParams();
    twoBedrooms["price_min"] = 1000000;
    twoBedrooms["price_max"] = 3000000;
    // Both ends, as the app saves a bedroom choice: its reader takes the pair or nothing, and "2 and up"
    // ends at the top of the scale.
    twoBedrooms["beds_min"] = "2";
    twoBedrooms["beds_max"] = 4;
    QJsonObject drawn = defaultSearchParams();
    // Boundaries are kept in an object under text keys, not in an array; "0" matches the
    // boundary's own id.
    drawn["custom_boundaries"] = QJsonObject { { "0", boundary } };
    QJsonObject rentals = defaultSearchParams();
    rentals["sale_or_rental"] = "R";
    rentals["price_max"] = 5000;

    struct Seeded
    {
        const char* name;
        bool alert;
        int daysAgo;
        QJsonObject params;
    };
    // Taken once, so the ages of the three searches are measured from the same instant.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const Seeded& seeded : { Seeded { "Two bedrooms under three million", true, 2, twoBedrooms },
             Seeded { "Drawn around the park", false, 9, drawn }, Seeded { "Rentals under $5,000", false, 30, rentals } }) {
        const QJsonObject doc { { "search_params", seeded.params }, { "ui_state", "Grid" },
            { "buildings", QJsonArray() } };
        // Must have the same form as nowText, since these rows are sorted along with later ones.
        // At 2, 9 and 30 days old, they appear in the order written here in the default list,
        // newest first.
        const QString createdAt
            = now.addDays(-seeded.daysAgo).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + "+0000";
        // Stored as saved, so the demo searches show up in the list and fall outside the bound on
        // unsaved states.
        const auto stateId
            = insertState(database, userId, QString::fromLatin1(seeded.name), true, seeded.alert, createdAt, doc);
        if (!stateId) {
            error = std::string("cannot store the demo saved search ") + seeded.name;
            return false;
        }
        // The first search opens on a report of six charts, one of each kind, so the charts tab has
        // something to show from the first sign-in on.
        if (std::string_view(seeded.name) == "Two bedrooms under three million"
            && !seedDemoReport(database, userId, *stateId, QString::fromLatin1(seeded.name), doc)) {
            error = "cannot store the demo market report";
            return false;
        }
    }
    return true;
}

// The schema steps for this table. Step 11 also rebuilds visual_reports and visual_report_tiles,
// so both must exist by the time it runs.
std::vector<Migration> savedSearchMigrations()
{
    // In step 11 parents are filled before children, so each reference finds its row. Copying sets
    // a sequence just to the highest id present: if ids up to 42 were given out and 40 is the
    // highest left, the copy would hand out 41 again. The old counter is therefore carried over
    // under the copy's name, and the rename takes it along. Indexes vanish with the dropped tables
    // and are created again at the end.
    return {
        { 5, "search states per user", R"sql(
            CREATE TABLE search_states (
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
                name TEXT,
                is_saved INTEGER NOT NULL DEFAULT 0,
                alert INTEGER NOT NULL DEFAULT 0,
                -- UTC "yyyy-MM-ddTHH:mm:ss.SSS+0000", so the text sorts in time order
                created_at TEXT NOT NULL,
                -- "search_params" and the rest of the state as the app sent it
                doc TEXT NOT NULL
            );
            CREATE INDEX search_states_user ON search_states(user_id, is_saved, created_at);
        )sql" },
        // SQLite cannot drop a NOT NULL in place, so the table is copied into one whose owner may be
        // absent. The market reports' tables point at the states and are copied with it (child
        // first when dropping, so no cascade deletes a row), and each table keeps its identifier
        // sequence, so no identifier an app still holds is handed out again.
        { 11, "search states without an owner (a guest's)", R"sql(
            CREATE TABLE search_states_copy (
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                -- NULL: a guest's state, which belongs to nobody and which no save can reach
                user_id INTEGER REFERENCES users(id) ON DELETE CASCADE,
                name TEXT,
                is_saved INTEGER NOT NULL DEFAULT 0,
                alert INTEGER NOT NULL DEFAULT 0,
                -- UTC "yyyy-MM-ddTHH:mm:ss.SSS+0000", so the text sorts in time order
                created_at TEXT NOT NULL,
                -- "search_params" and the rest of the state as the app sent it
                doc TEXT NOT NULL
            );
            CREATE TABLE visual_reports_copy (
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
                search_state_id INTEGER NOT NULL REFERENCES search_states_copy(id) ON DELETE CASCADE,
                name TEXT NOT NULL
            );
            CREATE TABLE visual_report_tiles_copy (
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                report_id INTEGER NOT NULL REFERENCES visual_reports_copy(id) ON DELETE CASCADE,
                position INTEGER NOT NULL,
                -- the chart's parameters as the app sent them
                doc TEXT NOT NULL
            );
            INSERT INTO search_states_copy (id, user_id, name, is_saved, alert, created_at, doc)
                SELECT id, user_id, name, is_saved, alert, created_at, doc FROM search_states;
            INSERT INTO visual_reports_copy (id, user_id, search_state_id, name)
                SELECT id, user_id, search_state_id, name FROM visual_reports;
            INSERT INTO visual_report_tiles_copy (id, report_id, position, doc)
                SELECT id, report_id, position, doc FROM visual_report_tiles;
            DELETE FROM sqlite_sequence
                WHERE name IN ('search_states_copy', 'visual_reports_copy', 'visual_report_tiles_copy');
            INSERT INTO sqlite_sequence (name, seq) SELECT name || '_copy', seq FROM sqlite_sequence
                WHERE name IN ('search_states', 'visual_reports', 'visual_report_tiles');
            DROP TABLE visual_report_tiles;
            DROP TABLE visual_reports;
            DROP TABLE search_states;
            ALTER TABLE search_states_copy RENAME TO search_states;
            ALTER TABLE visual_reports_copy RENAME TO visual_reports;
            ALTER TABLE visual_report_tiles_copy RENAME TO visual_report_tiles;
            CREATE INDEX search_states_user ON search_states(user_id, is_saved, created_at);
            CREATE INDEX visual_reports_state ON visual_reports(search_state_id);
            CREATE INDEX visual_report_tiles_report ON visual_report_tiles(report_id, position);
        )sql" },
    };
}

} // namespace standin
