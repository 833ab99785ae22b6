/*
 * Serves the threads an agent and a client hold about one listing or building: listing and
 * counting them, reading, writing and deleting messages, and sharing an item by mail. A thread is
 * a row of `discussions`, its messages are rows of `discussion_comments`, and `discussion_marks`
 * keeps for each user whether the thread is read, hidden or cleared up to some message. Handlers
 * given a discussion id check it with ownDiscussion; discussionJson and commentJson then build the
 * reply as the caller may see it. Changes are stored first and pushed to the devices concerned
 * afterwards.
 */
#include "routes/DiscussionEndpoints.h"
#include "routes/PeopleEndpoints.h"
#include "http/RequestIds.h"

#include "http/JsonReply.h"
#include "http/TextRules.h"
#include "market/ListingAccess.h"
#include "seed/SampleMarket.h"
#include "routes/Outbox.h"
#include "routes/PushEvents.h"

#include <httplib.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <charconv>

namespace standin {

namespace {

// An SQL expression, not a value: it is spliced into the statement text, since a bound parameter
// would be stored as these very characters. It yields UTC such as "2026-03-01T10:05:07.123Z",
// whose fixed width makes text order the same as time order.
const char* kNow = "strftime('%Y-%m-%dT%H:%M:%fZ', 'now')";
// Discussion::from reads these columns by position, so a change of order here needs the same
// change there. The `d` alias must be present in each query that uses them.
const char* kDiscussionColumns = "d.id, d.agent_id, d.client_id, d.item_kind, d.item_id, d.created_at, d.updated_at";

// A text that does not parse becomes the start of 1970 instead of an invalid time, so the
// formatting functions below still get a time they can print.
QDateTime storedTime(const std::string& text)
{
    QDateTime time = QDateTime::fromString(QString::fromStdString(text), Qt::ISODateWithMs);
    return time.isValid() ? time.toUTC() : QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
}

// "2026-03-01 10:05 +0000"
QString minuteText(const QDateTime& time)
{
    // The offset is a fixed text and nothing is converted here, so the time passed in must already
    // be UTC, as storedTime returns it.
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral(" +0000");
}

// "2026-03-01 10:05:07:123 +0000"
QString timestampText(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss:zzz")) + QStringLiteral(" +0000");
}

// Rounds down to whole units: 59 seconds is "just now", 119 seconds "1 minute ago", 7200 seconds
// "2 hours ago" and 86400 seconds "1 day ago". Days are the largest unit.
QString ago(const QDateTime& time)
{
    // A time slightly ahead of this clock would give a negative count; it is held at 0 and reads
    // "just now".
    const qint64 seconds = std::max<qint64>(0, time.secsTo(QDateTime::currentDateTimeUtc()));
    auto unit = [](qint64 count, const char* name) {
        return QStringLiteral("%1 %2%3 ago").arg(count).arg(QLatin1String(name)).arg(count == 1 ? "" : "s");
    };
    if (seconds < 60)
        return QStringLiteral("just now");
    if (seconds < 3600)
        return unit(seconds / 60, "minute");
    if (seconds < 86400)
        return unit(seconds / 3600, "hour");
    return unit(seconds / 86400, "day");
}

// Prefers the full name the record carries and otherwise joins first and last name. The outer trim
// drops the joining space when one part is missing: "" and "Lee" give "Lee", and two empty parts
// give an empty text, which discussionParty takes as having no name.
QString fullName(const QJsonObject& record)
{
    const QString name = record.value("internal_full_name").toString().trimmed();
    if (!name.isEmpty())
        return name;
    return (record.value("first_name").toString() + QLatin1Char(' ') + record.value("last_name").toString()).trimmed();
}

// A party of a discussion as the other party is shown it: what the privacy rule lets through (see
// shownRecord), and always a name. Where that record has none (a link ended since, or an agent who typed
// no name), the account's own name stands in: the two share the discussion, and a thread, its row and its
// header must say whom it is with.
std::optional<QJsonObject> discussionParty(
    ServerContext& context, std::int64_t viewer, std::int64_t subject, const std::string& origin)
{
    std::optional<QJsonObject> shown = shownRecord(context, viewer, subject, origin);
    // Passes on both a missing record and one that already has a name; only a nameless record goes
    // on to the account lookup.
    if (!shown || !fullName(*shown).isEmpty())
        return shown;
    // Copies just the name keys, so an e-mail address or picture that shownRecord left out stays
    // out.
    if (const auto account = context.users.record(subject, origin)) {
        for (const char* key : { "first_name", "last_name", "internal_full_name" })
            shown->insert(QLatin1String(key), account->value(QLatin1String(key)));
    }
    return shown;
}

// First letters of the first two words, in upper case: "ann lee ray" gives "AL", a single word
// gives one letter and an empty name none. Skipping empty parts matters, because at(0) needs a
// word with at least one character.
QString initials(const QString& name)
{
    QString letters;
    for (const QString& word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        letters += word.at(0).toUpper();
    return letters.left(2);
}

// One row of `discussions`. `itemId` means something only together with `isBuilding`, since
// listings and buildings live in separate tables and may use the same number.
struct Discussion
{
    std::int64_t id = 0;
    std::int64_t agentId = 0;
    std::int64_t clientId = 0;
    bool isBuilding = false;
    std::int64_t itemId = 0;
    QDateTime created;
    QDateTime updated;

    // Fills the fields by position: columns 0 to 6 of kDiscussionColumns in the order the fields
    // are declared. The kind becomes a flag, so a text other than "building" counts as a listing.
    static Discussion from(const SqlRow& row)
    {
        return { row.integer(0), row.integer(1), row.integer(2), row.text(3) == "building", row.integer(4),
            storedTime(row.text(5)), storedTime(row.text(6)) };
    }
    // Expects one of the two parties. For a user who is neither it returns the agent, so check
    // membership first, as ownDiscussion does.
    std::int64_t partnerOf(std::int64_t userId) const { return userId == agentId ? clientId : agentId; }
};

// The caller's discussion `id`: one they take part in and have not deleted.
std::optional<Discussion> ownDiscussion(Database& db, std::int64_t userId, std::int64_t id)
{
    // The user id stands in the join condition and not in WHERE, so a discussion for which the
    // user has no mark row is still found; COALESCE then takes it as not hidden. The parameters
    // follow the question marks: mark owner, discussion, agent, client.
    auto row = db.queryOne(std::string("SELECT ") + kDiscussionColumns
            + " FROM discussions d LEFT JOIN discussion_marks m ON m.discussion_id = d.id AND m.user_id = ? "
              "WHERE d.id = ? AND (d.agent_id = ? OR d.client_id = ?) AND COALESCE(m.is_hidden, 0) = 0",
        { userId, id, userId, userId });
    if (!row)
        return std::nullopt;
    return Discussion::from(*row);
}

// What a discussion says of its item: the few keys a discussion row and its header show, its photo on the
// server the request came to. The kind ("sale_or_rental") goes with the price, so that a rent reads as one,
// and the size with the rooms.
QJsonObject subjectOf(Database& db, const Discussion& discussion, const std::string& origin)
{
    auto row = db.queryOne(discussion.isBuilding ? "SELECT doc FROM buildings WHERE id = ?" : "SELECT doc FROM listings WHERE id = ?",
        { discussion.itemId });
    // An item that is no longer stored leaves only its id, so the discussion can still be listed.
    if (!row)
        return QJsonObject { { "id", qint64(discussion.itemId) } };
    const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(row->text(0))).object();
    QJsonObject subject;
    for (const char* key : { "id", "slug", "address", "address_with_unit", "display_address", "name", "main_img",
             "main_image", "price", "listing_price", "num_bedrooms", "num_baths", "status_code", "property_type_code",
             "neighborhood_name", "building_id", "unit_number", "sale_or_rental", "sqft" }) {
        // A key the document lacks is left out of the subject too, instead of being sent as null.
        const QJsonValue value = doc.value(QLatin1String(key));
        if (!value.isUndefined())
            subject.insert(QLatin1String(key), value);
    }
    return withPhotoOrigin(subject, origin);
}

// Builds one message as the caller sees it. The subject is handed in, so a thread of many messages
// looks its item up once. A message has a single stored time, so the "updated" keys repeat the
// "created" ones.
QJsonObject commentJson(
    ServerContext& context, const ApiRequest& request, const SqlRow& row, const QJsonObject& subject)
{
    // Columns: id, user_id, body, created_at.
    const QDateTime created = storedTime(row.text(3));
    // The author is looked up again for each message, under the caller's view. With no record at
    // all the empty object gives an empty e-mail address and name instead of a failure.
    const auto author = discussionParty(context, request.userId, row.integer(1), request.origin()).value_or(QJsonObject());
    const QString email = author.value("email").toString();
    return QJsonObject { { "id", qint64(row.integer(0)) }, { "body", QString::fromStdString(row.text(2)) },
        { "commentable_type", "Notification" }, { "title", subject.value("address").toString() },
        { "subject", subject }, { "created_at", minuteText(created) }, { "updated_at", minuteText(created) },
        { "created_at_timestamp", timestampText(created) }, { "updated_at_timestamp", timestampText(created) },
        { "ago", ago(created) }, { "user_is_owner", row.integer(1) == request.userId }, { "email", email },
        { "sender", QJsonObject { { "email", email } } }, { "sender_name", fullName(author) } };
}

// The caller's messages, oldest first, with the id settling equal times. The mark's
// `cleared_through` is the last message id the caller deleted: with 12 stored, the thread starts
// at message 13. Without a mark row the subquery is null, COALESCE makes it 0 and the whole thread
// shows.
QJsonArray commentsOf(ServerContext& context, const ApiRequest& request, const Discussion& discussion,
    const QJsonObject& subject)
{
    QJsonArray comments;
    // What the caller deleted with the discussion stays deleted for them.
    context.database.query(
        "SELECT id, user_id, body, created_at FROM discussion_comments WHERE discussion_id = ? AND id > COALESCE(("
        "SELECT cleared_through FROM discussion_marks WHERE discussion_id = ? AND user_id = ?), 0) ORDER BY created_at, id",
        { discussion.id, discussion.id, request.userId }, [&](const SqlRow& row) {
            comments.append(commentJson(context, request, row, subject));
            return true;
        });
    return comments;
}

// The full row of a discussion from the caller's side: "name_to_show", "company_to_show" and
// "profile_picture" describe the partner, while the client and broker keys name the same two
// people by role. It runs several queries and embeds the thread, so its cost grows with the number
// of messages.
QJsonObject discussionJson(ServerContext& context, const ApiRequest& request, const Discussion& discussion)
{
    Database& db = context.database;
    const QJsonObject subject = subjectOf(db, discussion, request.origin());
    const auto partner = discussionParty(context, request.userId, discussion.partnerOf(request.userId), request.origin()).value_or(QJsonObject());
    const auto client = discussionParty(context, request.userId, discussion.clientId, request.origin()).value_or(QJsonObject());
    const auto agent
        = discussionParty(context, request.userId, discussion.agentId, request.origin()).value_or(QJsonObject());
    // The author of the earliest stored message counts as the sender, and the agent does when
    // there is no message. This lookup ignores what the caller has cleared, so the sender does not
    // change when the caller deletes the thread and it comes back.
    auto first = db.queryOne(
        "SELECT user_id FROM discussion_comments WHERE discussion_id = ? ORDER BY created_at, id LIMIT 1", { discussion.id });
    const std::int64_t starter = first ? first->integer(0) : discussion.agentId;
    const auto sender = discussionParty(context, request.userId, starter, request.origin()).value_or(QJsonObject());
    // A user without a mark row has not read the discussion; the unread count treats a missing row
    // in the same way.
    auto mark = db.queryOne("SELECT is_read FROM discussion_marks WHERE discussion_id = ? AND user_id = ?",
        { discussion.id, request.userId });
    // The types differ on purpose of the reply's shape: "broker_id" is sent as text, "id" and
    // "content" as numbers.
    return QJsonObject { { "id", qint64(discussion.id) }, { "broker_id", QString::number(discussion.agentId) },
        { "content", qint64(discussion.itemId) },
        { "sender",
            QJsonObject { { "full_name", fullName(sender) }, { "email", sender.value("email") },
                { "company", sender.value("company") } } },
        { "read", mark && mark->integer(0) != 0 }, { "is_saved_search", false },
        { "is_property", !discussion.isBuilding }, { "is_building", discussion.isBuilding },
        { "n_type", discussion.isBuilding ? "BUILDING" : "LISTINGS" },
        { "comments", commentsOf(context, request, discussion, subject) }, { "subject", subject },
        { "profile_picture", partner.value("picture") }, { "updated_at", minuteText(discussion.updated) },
        { "created_at", minuteText(discussion.created) }, { "client_email", client.value("email") },
        { "broker_email", agent.value("email") }, { "client_name", fullName(client) },
        { "ago", ago(discussion.updated) }, { "is_sender", starter == request.userId },
        { "name_to_show", fullName(partner) }, { "company_to_show", partner.value("company") } };
}

// The item kind of an "n_type": nothing for an unknown one; an empty kind for no filter.
std::optional<std::string> kindOf(const std::string& type)
{
    if (type.empty())
        return std::string();
    // The match is exact, including upper case. Callers must test the optional before the text,
    // because no value means a bad request and an empty text means that all kinds are wanted.
    if (type == "LISTINGS" || type == "PROPERTIES")
        return std::string("listing");
    if (type == "BUILDING")
        return std::string("building");
    return std::nullopt;
}

// Lists the caller's discussions, filtered, sorted and optionally paged. The count and the page
// share one `where` text and one parameter list, so each condition added must append its values in
// the order of its question marks.
void listDiscussions(ServerContext& context, const ApiRequest& request, httplib::Response& response, int defaultPageSize)
{
    // Joined as in ownDiscussion, so discussions without a mark row stay in the list. The three
    // ids fill the mark owner, the agent and the client.
    std::string where = " FROM discussions d LEFT JOIN discussion_marks m ON m.discussion_id = d.id AND m.user_id = ? "
                        "WHERE (d.agent_id = ? OR d.client_id = ?) AND COALESCE(m.is_hidden, 0) = 0";
    std::vector<SqlValue> params { request.userId, request.userId, request.userId };
    const std::string content = request.queryValue("content").value_or(std::string());
    if (!content.empty()) {
        const auto item = positiveId(content);
        if (!item) {
            sendError(response, 400, "\"content\" names a listing or building by its id");
            return;
        }
        where += " AND d.item_id = ?";
        params.emplace_back(*item);
    }
    const auto kind = kindOf(request.queryValue("n_type").value_or(std::string()));
    if (!kind) {
        sendError(response, 400, "\"n_type\" is LISTINGS or BUILDING");
        return;
    }
    if (!kind->empty()) {
        where += " AND d.item_kind = ?";
        params.emplace_back(*kind);
    }
    // The partner may be on either side, so both role pairs are tested. For user 7 and partner 9
    // this finds agent 7 with client 9, and client 7 with agent 9.
    if (const auto email = request.queryValue("contact_email")) {
        // The partner's address: discussions with anyone else, or with nobody of that address, are not it.
        const std::int64_t partner = accountOf(context.database, QString::fromStdString(*email)).value_or(0);
        where += " AND ((d.agent_id = ? AND d.client_id = ?) OR (d.client_id = ? AND d.agent_id = ?))";
        params.insert(params.end(), { request.userId, partner, request.userId, partner });
    }
    const std::string sortBy = request.queryValue("sort_by").value_or("updated_at");
    // The name goes into the ORDER BY text, where a column cannot be bound as a parameter. This
    // check is what limits it to two known columns; a new sort key has to be added here.
    if (sortBy != "updated_at" && sortBy != "created_at") {
        sendError(response, 400, "\"sort_by\" is created_at or updated_at");
        return;
    }
    // In SQLite a LIMIT of -1 means no limit, so a request without "current_page" gets the whole
    // list, and its "page_size" is not looked at.
    std::int64_t limit = -1;
    std::int64_t offset = 0;
    if (const auto pageText = request.queryValue("current_page")) {
        const auto page = positiveId(*pageText);
        const auto size = positiveId(request.queryValue("page_size").value_or(std::to_string(defaultPageSize)));
        // The bounds keep the offset below 100 million, far from overflow.
        if (!page || !size || *size > 100 || *page > 1000000) {
            sendError(response, 400, "\"current_page\" and \"page_size\" are whole numbers from 1 (at most 100 a page)");
            return;
        }
        limit = *size;
        // Pages count from 1: page 3 with 20 a page skips 40 rows.
        offset = (*page - 1) * *size;
    }
    Database& db = context.database;
    // Counts what the filters match, before paging, so "total" can exceed the number of rows sent.
    auto count = db.queryOne("SELECT COUNT(*)" + where, params);
    std::vector<Discussion> discussions;
    std::vector<SqlValue> pageParams = params;
    pageParams.insert(pageParams.end(), { limit, offset });
    // Newest first. The id settles equal times, so that rows do not trade places between one page
    // request and the next.
    db.query(std::string("SELECT ") + kDiscussionColumns + where + " ORDER BY d." + sortBy
            + " DESC, d.id DESC LIMIT ? OFFSET ?",
        pageParams, [&](const SqlRow& row) {
            discussions.push_back(Discussion::from(row));
            return true;
        });
    QJsonArray list;
    for (const Discussion& discussion : discussions)
        list.append(discussionJson(context, request, discussion));
    sendJson(response, 200, QJsonObject { { "total", qint64(count ? count->integer(0) : 0) }, { "notifications", list } });
}

// Creates the mark when the user has none; otherwise it changes `is_read` alone, leaving the
// hidden flag and the cleared messages as they are.
void markRead(Database& db, std::int64_t discussionId, std::int64_t userId, bool read)
{
    db.execute("INSERT INTO discussion_marks (discussion_id, user_id, is_read) VALUES (?, ?, ?) "
               "ON CONFLICT(discussion_id, user_id) DO UPDATE SET is_read = excluded.is_read",
        { discussionId, userId, std::int64_t(read ? 1 : 0) });
}

// Sends one listing or building to the other party, in either direction: `toClient` is true when
// the caller is the agent. It checks the body, then the link between the two, then the item, and
// only after that stores the discussion and the mail. Both queries return the other party's
// account in column 0 and `agent_asked` in column 1, so the checks that follow serve both
// directions.
void share(ServerContext& context, const ApiRequest& request, httplib::Response& response, bool toClient)
{
    std::string error;
    const auto shared = readShare(request.body, error);
    if (!shared) {
        sendError(response, 400, error);
        return;
    }
    Database& db = context.database;
    // The other party must already be the caller's client (or agent), with an account.
    const std::string key = UserStore::emailKey(shared->recipient.toStdString());
    // A client's invitation the agent has not accepted yet links nobody: neither side writes to the other.
    std::optional<SqlRow> link = toClient
        ? db.queryOne("SELECT user_id, agent_asked FROM clients WHERE agent_id = ? AND email_key = ? AND agent_asked = 1",
            { request.userId, key })
        : db.queryOne("SELECT c.agent_id, c.agent_asked FROM clients c JOIN users u ON u.id = c.agent_id "
                      "WHERE c.user_id = ? AND u.email_key = ?",
            { request.userId, key });
    // The agent's query already asks for `agent_asked = 1`, so an invitation still open looks to
    // the agent like no client at all. The client's query returns such a row, and the next check
    // answers it with its own message.
    if (!link) {
        sendError(response, 404, toClient ? "Not one of your clients" : "Not one of your agents");
        return;
    }
    if (link->integer(1) == 0) {
        sendError(response, 422, "Your agent has not accepted your invitation yet");
        return;
    }
    // An agent can have a client on the list by e-mail address alone; the row's account id is null
    // until there is an account to write to.
    if (link->isNull(0)) {
        sendError(response, 422, "This client has not made an account yet");
        return;
    }
    const std::int64_t partner = link->integer(0);
    QString itemLink;
    if (shared->isBuilding) {
        if (!db.queryOne("SELECT 1 FROM buildings WHERE id = ?", { shared->itemId })) {
            sendError(response, 404, "No such building");
            return;
        }
        itemLink = QString::fromStdString(request.origin()) + "/results#building/" + QString::number(shared->itemId);
    } else {
        // Looked up with the caller's request, unlike the plain existence check for a building, so
        // a listing the caller may not see is answered as missing.
        const auto listing = visibleListing(request, context, shared->itemId);
        if (!listing) {
            sendError(response, 404, "No such listing");
            return;
        }
        const QString slug = listing->value("slug").toString();
        // The slug is percent-encoded because it becomes part of a URL; a listing without one is
        // linked by its id, as in "#listing/42".
        itemLink = QString::fromStdString(request.origin()) + "/results#listing/"
            + QString::fromLatin1(QUrl::toPercentEncoding(slug.isEmpty() ? QString::number(shared->itemId) : slug));
    }
    const auto own = context.users.document(request.userId);
    QStringList copy;
    // The copy goes to the address in the caller's own account document, not to one taken from the
    // request.
    if (shared->copySender && own)
        copy.append(own->value("email").toString());
    std::optional<std::int64_t> discussionId;
    bool mailed = false;
    bool created = false;
    // The discussion and its mail are written in one transaction, and the result of recordMail is
    // the result of the body, so the two are kept or dropped together.
    db.transaction([&] {
        // The agent is passed first and the client second whoever shares: agent 7 sharing with
        // client 9 and client 9 sharing with agent 7 both pass 7, 9. The caller's id goes in
        // separately, as the one who writes the message.
        discussionId = startDiscussion(db, toClient ? request.userId : partner, toClient ? partner : request.userId,
            shared->isBuilding, shared->itemId, request.userId, shared->message, &created);
        if (!discussionId)
            return false;
        QJsonObject content { { "subject", toClient ? "An agent shared a home with you" : "A client shared a home with you" },
            { "message", shared->message }, { "discussion_id", qint64(*discussionId) },
            { shared->isBuilding ? "building_id" : "listing_id", qint64(shared->itemId) } };
        // The link enters the mail only on request; the ids of the discussion and the item are
        // there in either case.
        if (shared->externalLink)
            content.insert("link", itemLink);
        OutgoingMail mail { toClient ? "share_with_client" : "share_with_agent", QStringList { shared->recipient }, copy, content };
        mailed = recordMail(context, request.userId, mail, response);
        return mailed;
    });
    if (!mailed)
        return;
    if (!discussionId) {
        sendError(response, 500, "The discussion could not be stored");
        return;
    }
    // The list changed for both (a new discussion, or one shown again); a discussion already there
    // also has a new message, which an open thread shows.
    pushToPartyAndCallersOtherDevices(context, request, partner, PushHub::DiscussionsChanged);
    if (!created)
        pushToPartyAndCallersOtherDevices(context, request, partner, PushHub::DiscussionChanged, *discussionId);
    // Read again after the transaction, so that the reply shows the stored times and the new
    // message.
    sendJson(response, 200, discussionJson(context, request, *ownDiscussion(db, request.userId, *discussionId)));
}

} // namespace

// Checks the body step by step and stops at the first problem, which it puts in `error`; a result
// is returned only when all of it is valid. Recipient and message come back trimmed.
std::optional<ShareRequest> readShare(const QJsonObject& body, std::string& error)
{
    const QJsonValue shareValue = body.value("broker_share");
    // toObject() gives an empty object for anything that is not one, so the reads below cannot
    // fail; the isObject() test further down tells the two apart.
    const QJsonObject share = shareValue.toObject();
    const QJsonValue recipient = share.value("clients");
    const QJsonValue message = share.value("message");
    const QJsonValue resources = share.value("resources");
    if (!shareValue.isObject() || !recipient.isString()
        || !UserStore::isPlausibleEmail(recipient.toString().trimmed().toStdString())) {
        error = "Expected {\"broker_share\": {\"clients\": an e-mail address, \"message\", \"resources\"}}";
        return std::nullopt;
    }
    // The message is optional: missing and null both end up as an empty text, while a number or an
    // object is refused.
    if (!message.isString() && !message.isUndefined() && !message.isNull()) {
        error = "\"message\" is a text";
        return std::nullopt;
    }
    if (const auto problem = textProblem("broker_share.message", message.toString(), TextRules::kMessage)) {
        error = *problem;
        return std::nullopt;
    }
    const QJsonArray items = resources.toArray();
    if (!resources.isArray() || items.size() != 1 || !items.at(0).isString()) {
        error = "\"resources\" holds one item, as \"listings, <id>\" or \"building, <id>\"";
        return std::nullopt;
    }
    const QString item = items.at(0).toString();
    // For "listings, 42" the comma is at 8: the kind is the text before it and the id is " 42",
    // trimmed to "42". Without a comma indexOf gives -1 and the id is set to nothing, so the check
    // below refuses the item.
    const qsizetype comma = item.indexOf(QLatin1Char(','));
    const QString kind = item.left(comma).trimmed();
    const auto id = comma < 0 ? std::nullopt : positiveId(item.mid(comma + 1).trimmed().toStdString());
    if (!id || (kind != QLatin1String("listings") && kind != QLatin1String("building"))) {
        error = "\"resources\" holds one item, as \"listings, <id>\" or \"building, <id>\"";
        return std::nullopt;
    }
    // Reads a switch sent as text. Missing, null and "0" mean off and "1" means on; a JSON number
    // 1 or a true is refused, because the comparison also looks at the type.
    auto flag = [&share, &error](const char* key, bool& value) {
        const QJsonValue text = share.value(QLatin1String(key));
        if (text.isUndefined() || text.isNull() || text == QJsonValue("0")) {
            value = false;
            return true;
        }
        if (text == QJsonValue("1")) {
            value = true;
            return true;
        }
        error = std::string("\"") + key + "\" is \"0\" or \"1\"";
        return false;
    };
    // Filled by position. The two switches start as false and are set by the calls that follow,
    // where the first bad one ends the check with its message in `error`.
    ShareRequest request { recipient.toString().trimmed(), message.toString().trimmed(), kind == QLatin1String("building"),
        *id, false, false };
    if (!flag("cc", request.copySender) || !flag("external_link", request.externalLink))
        return std::nullopt;
    return request;
}

namespace {

void registerNotifications(Router& router, ServerContext& context)
{
    // The two list routes share one handler and differ only in the page size used when
    // "current_page" comes without "page_size": 20 here, 10 for the v2 path.
    router.add("GET", "/api/notifications.json", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) { listDiscussions(context, request, response, 20); });
    router.add("GET", "/api/v2/notifications", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) { listDiscussions(context, request, response, 10); });

    router.add("GET", "/api/notifications/count", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) {
            // Counts with the same conditions as the list plus unread, where a discussion the
            // caller has no mark for counts as unread.
            auto row = context.database.queryOne(
                "SELECT COUNT(*) FROM discussions d LEFT JOIN discussion_marks m ON m.discussion_id = d.id AND "
                "m.user_id = ? WHERE (d.agent_id = ? OR d.client_id = ?) AND COALESCE(m.is_hidden, 0) = 0 AND "
                "COALESCE(m.is_read, 0) = 0",
                { request.userId, request.userId, request.userId });
            response.status = 200;
            // The body is a JSON text, such as "3" with its quotes, and not a number or an object,
            // so it is written by hand.
            response.set_content("\"" + std::to_string(row ? row->integer(0) : 0) + "\"", kJsonContentType);
        });

    router.add("POST", "/api/notifications/mark_as_read/:id", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const auto id = positiveId(request.param("id"));
            // An id that does not exist, a discussion of other people and one the caller has
            // deleted all give the same 404.
            if (!id || !ownDiscussion(context.database, request.userId, *id)) {
                sendError(response, 404, "No such discussion");
                return;
            }
            markRead(context.database, *id, request.userId, true);
            // Only the caller's own devices are told, since the read mark belongs to the caller
            // and nothing changes for the partner.
            pushToCallersOtherDevices(context, request, PushHub::DiscussionsChanged);
            sendJson(response, 200, QJsonObject { { "success", true } });
        });

    // With a newest message of 31 the mark stores 31, so message 32 is the first to show when the
    // discussion returns; an empty thread stores 0. A second delete gets a 404, because
    // ownDiscussion no longer finds the hidden discussion.
    router.add("DELETE", "/api/notifications/:id", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const auto id = positiveId(request.param("id"));
            if (!id || !ownDiscussion(context.database, request.userId, *id)) {
                sendError(response, 404, "No such discussion");
                return;
            }
            // Gone for the caller only, with its messages so far; the partner keeps it, and the partner's next
            // message (or a new share of the same item) brings it back to the caller, from that message on.
            if (!context.database.execute(
                    "INSERT INTO discussion_marks (discussion_id, user_id, is_read, is_hidden, cleared_through) VALUES "
                    "(?, ?, 1, 1, (SELECT COALESCE(MAX(id), 0) FROM discussion_comments WHERE discussion_id = ?)) "
                    "ON CONFLICT(discussion_id, user_id) DO UPDATE SET is_hidden = 1, is_read = 1, "
                    "cleared_through = excluded.cleared_through",
                    { *id, request.userId, *id })) {
                sendError(response, 500, "The discussion could not be removed");
                return;
            }
            pushToCallersOtherDevices(context, request, PushHub::DiscussionDeleted, *id);
            sendJson(response, 200, QJsonObject { { "success", true } });
        });

    // Lists the people the caller discusses one item with. The id is required, while a missing
    // "n_type" passes and leaves the kind open, so a listing and a building of the same number
    // then both match.
    router.add("GET", "/api/notifications/contacts", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const auto item = positiveId(request.queryValue("content").value_or(std::string()));
            const auto kind = kindOf(request.queryValue("n_type").value_or(std::string()));
            if (!item || !kind) {
                sendError(response, 400, "Expected \"content\" (an id) and \"n_type\" (LISTINGS or BUILDING)");
                return;
            }
            // The CASE picks whichever party is not the caller, and DISTINCT names a person once
            // even when several discussions match.
            std::string sql = "SELECT DISTINCT CASE WHEN d.agent_id = ? THEN d.client_id ELSE d.agent_id END FROM "
                              "discussions d LEFT JOIN discussion_marks m ON m.discussion_id = d.id AND m.user_id = ? "
                              "WHERE (d.agent_id = ? OR d.client_id = ?) AND COALESCE(m.is_hidden, 0) = 0 AND d.item_id = ?";
            // The caller's id fills four question marks in turn: the CASE, the mark join, the
            // agent test and the client test. The item follows, then the kind if there is one.
            std::vector<SqlValue> params { request.userId, request.userId, request.userId, request.userId, *item };
            if (!kind->empty()) {
                sql += " AND d.item_kind = ?";
                params.emplace_back(*kind);
            }
            QJsonArray contacts;
            context.database.query(sql, params, [&](const SqlRow& row) {
                // A partner for whom no record comes back is left out of the list; returning true
                // below carries on with the next row.
                if (auto record = discussionParty(context, request.userId, row.integer(0), request.origin())) {
                    const QString name = fullName(*record);
                    contacts.append(QJsonObject { { "email", record->value("email") }, { "name", name },
                        { "initials", initials(name) }, { "profile_picture", record->value("picture") } });
                }
                return true;
            });
            sendJson(response, 200, QJsonObject { { "contacts", contacts } });
        });
}

void registerComments(Router& router, ServerContext& context)
{
    router.add("GET", "/api/comments", { Access::User }, [&context](const ApiRequest& request, httplib::Response& response) {
        const auto id = positiveId(request.queryValue("commentable_id").value_or(std::string()));
        // A missing type is taken as "Notification", the only kind of thing that can be commented
        // on here.
        if (!id || request.queryValue("commentable_type").value_or("Notification") != "Notification") {
            sendError(response, 400, "Expected \"commentable_id\" and \"commentable_type\" Notification");
            return;
        }
        const auto discussion = ownDiscussion(context.database, request.userId, *id);
        if (!discussion) {
            sendError(response, 404, "No such discussion");
            return;
        }
        // The reply is a bare array of messages, without an object around it. Reading the thread
        // this way does not mark it as read.
        sendJson(response, 200, commentsOf(context, request, *discussion, subjectOf(context.database, *discussion, request.origin())));
    });

    router.add("POST", "/api/comments", { Access::User }, [&context](const ApiRequest& request, httplib::Response& response) {
        const QJsonValue body = request.body.value("body");
        const auto id = positiveId(request.body.value("commentable_id"));
        const QJsonValue type = request.body.value("commentable_type");
        // Blank text is refused, but the text is stored as typed, with its outer spaces. The size
        // counts UTF-16 units, so a character outside the basic plane, such as most emoji, counts
        // as two. The type may be missing, but a null is refused.
        if (!body.isString() || body.toString().trimmed().isEmpty() || body.toString().size() > 20000 || !id
            || (!type.isUndefined() && type != QJsonValue("Notification"))) {
            sendError(response, 400, "Expected {\"body\": text, \"commentable_id\", \"commentable_type\": \"Notification\"}");
            return;
        }
        if (const auto problem = textProblem("body", body.toString(), TextRule { 20000, true })) {
            sendError(response, 400, *problem);
            return;
        }
        Database& db = context.database;
        const auto discussion = ownDiscussion(db, request.userId, *id);
        if (!discussion) {
            sendError(response, 404, "No such discussion");
            return;
        }
        std::optional<std::int64_t> commentId;
        // The message, the partner's mark and the discussion's time change together. A failing
        // step returns false, so that no message is kept without its partner being made aware of
        // it.
        db.transaction([&] {
            commentId = db.insert(std::string("INSERT INTO discussion_comments (discussion_id, user_id, body, created_at) "
                                              "VALUES (?, ?, ?, ")
                    + kNow + ")",
                { discussion->id, request.userId, body.toString().toStdString() });
            if (!commentId)
                return false;
            // Unread for the partner, and back in their inbox if they had deleted it: a message to someone is
            // never written into a discussion only its author sees.
            if (!db.execute("INSERT INTO discussion_marks (discussion_id, user_id, is_read, is_hidden) VALUES (?, ?, 0, 0) "
                            "ON CONFLICT(discussion_id, user_id) DO UPDATE SET is_read = 0, is_hidden = 0",
                    { discussion->id, discussion->partnerOf(request.userId) }))
                return false;
            // The list sorts by this time unless asked otherwise, so the new message moves the
            // discussion to the top.
            return db.execute(std::string("UPDATE discussions SET updated_at = ") + kNow + " WHERE id = ?", { discussion->id });
        });
        // `commentId` stays set even if a later step in the transaction failed, so reading the row
        // back is what shows that the message was kept. It also supplies the time the database
        // gave it.
        auto row = commentId ? db.queryOne("SELECT id, user_id, body, created_at FROM discussion_comments WHERE id = ?",
                                   { *commentId })
                             : std::nullopt;
        if (!row) {
            sendError(response, 500, "The message could not be stored");
            return;
        }
        pushToPartyAndCallersOtherDevices(
            context, request, discussion->partnerOf(request.userId), PushHub::DiscussionChanged, discussion->id);
        sendJson(response, 200, commentJson(context, request, *row, subjectOf(db, *discussion, request.origin())));
    });

    router.add("DELETE", "/api/comments/:id", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const auto id = positiveId(request.param("id"));
            // The join limits the search to discussions the caller takes part in, so a message
            // between other people gives a 404 as an unknown id does. The 403 below is left for
            // the partner's messages in a shared thread.
            auto row = id ? context.database.queryOne(
                                "SELECT c.user_id, c.discussion_id, d.agent_id, d.client_id FROM discussion_comments c "
                                "JOIN discussions d ON "
                                "d.id = c.discussion_id WHERE c.id = ? AND (d.agent_id = ? OR d.client_id = ?)",
                                { *id, request.userId, request.userId })
                          : std::nullopt;
            if (!row) {
                sendError(response, 404, "No such message");
                return;
            }
            if (row->integer(0) != request.userId) {
                sendError(response, 403, "Only its author may delete a message");
                return;
            }
            if (!context.database.execute("DELETE FROM discussion_comments WHERE id = ?", { *id })) {
                sendError(response, 500, "The message could not be removed");
                return;
            }
            // The row holds both parties in columns 2 and 3; the one who is not the caller is told
            // that the thread changed.
            const std::int64_t partner = row->integer(2) == request.userId ? row->integer(3) : row->integer(2);
            pushToPartyAndCallersOtherDevices(context, request, partner, PushHub::DiscussionChanged, row->integer(1));
            sendJson(response, 200, QJsonObject { { "success", true } });
        });
}

// The access level and the last argument must agree: share() trusts `toClient` to say which role
// the caller has and picks the link query and the order of the parties from it.
void registerSharing(Router& router, ServerContext& context)
{
    router.add("POST", "/api/v2/share_with_client", { Access::Broker },
        [&context](const ApiRequest& request, httplib::Response& response) { share(context, request, response, true); });
    router.add("POST", "/share_with_agent", { Access::Client },
        [&context](const ApiRequest& request, httplib::Response& response) { share(context, request, response, false); });
}

} // namespace

// The handlers keep a reference to `context`, so it has to live as long as the router may call
// them.
void registerDiscussionEndpoints(Router& router, ServerContext& context)
{
    registerNotifications(router, context);
    registerComments(router, context);
    registerSharing(router, context);
}

} // namespace standin
