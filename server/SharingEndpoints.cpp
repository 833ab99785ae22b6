/*
 * Serves links to listings, contact mails to a listing's agents, and the geography tree, with
 * administration routes to replace the tree and read the mails. A contact request has its ids,
 * texts and addresses checked, becomes one or more OutgoingMail values and ends in recordMails(),
 * which writes them to the outbox table in one transaction. The handlers keep no state between
 * requests: everything lasting is in the database. They hold the context by reference, so it must
 * outlive the routes, and the tables of sharingMigrations() must exist before requests arrive.
 */
#include "SharingEndpoints.h"
#include "RequestIds.h"

#include "BodyReader.h"
#include "GeographyTree.h"
#include "JsonReply.h"
#include "ListingAccess.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <unordered_set>

namespace standin {

namespace {

// Enough for a person writing to agents by hand; a script sending mail through us stops here.
constexpr int kMailsPerMinute = 20;

// What the handlers need of a listing once the caller is known to see it. `slug` is empty when the
// document has none or holds something other than a text there.
struct StoredListing
{
    std::int64_t id = 0;
    std::string slug;
    QJsonObject doc;
};

// A listing the caller may not see cannot be linked to or written about.
std::optional<StoredListing> listing(const ApiRequest& request, ServerContext& context, std::int64_t id)
{
    // The handlers answer 404 whenever this is empty, whatever the reason, so a caller cannot tell
    // a hidden listing from a missing one.
    auto doc = visibleListing(request, context, id);
    if (!doc)
        return std::nullopt;
    return StoredListing { id, doc->value("slug").toString().toStdString(), *doc };
}

// "a, b" → ["a", "b"]; blanks dropped.
QStringList splitList(const QString& text)
{
    // An empty text, or one of commas and blanks only, gives an empty list and not a list with one
    // empty item; callers rely on isEmpty() for that.
    QStringList items;
    for (const QString& part : text.split(QLatin1Char(',')))
        if (!part.trimmed().isEmpty())
            items.append(part.trimmed());
    return items;
}

// A list of texts, or one text of comma-separated items.
std::optional<QStringList> addressList(const QJsonValue& value)
{
    // No value means the wrong type, an empty list means no addresses: callers refuse the first
    // themselves. Texts inside a list are split too, so ["a, b", "c"] gives three items, and one
    // item that is not a text refuses the whole list. Whether an item looks like an address is
    // left to recordMails().
    if (value.isString())
        return splitList(value.toString());
    if (!value.isArray())
        return std::nullopt;
    QStringList items;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isString())
            return std::nullopt;
        items.append(splitList(item.toString()));
    }
    return items;
}

// What a contact form says of itself, before it is written to anyone: its texts, each within its rule.
std::optional<std::string> contactTextProblem(const QJsonObject& fields)
{
    // Only whether a rule was broken matters here. The values read are dropped, and the handlers
    // take the texts from the same fields again when they build the mail.
    BodyReader read(fields, "contact");
    read.text("name", TextRules::kPersonName);
    read.text("addressee_name", TextRules::kPersonName);
    read.text("subject", TextRules::kTitle);
    read.text("message", TextRules::kMessage);
    return read.failed() ? std::optional(read.error()) : std::nullopt;
}

// The agents' addresses in the document's order, compared without regard to case: "A@b" followed
// by "a@b" gives "A@b" alone. A document without agents gives an empty list, which callers must
// expect.
QStringList agentAddresses(const QJsonObject& doc)
{
    QStringList addresses;
    for (const QJsonValue& agent : doc.value("agents").toArray()) {
        const QString email = agent.toObject().value("email").toString().trimmed();
        if (!email.isEmpty() && !addresses.contains(email, Qt::CaseInsensitive))
            addresses.append(email);
    }
    return addresses;
}

// Empty when the user has no document or the document has no text under "email".
QString senderAddress(ServerContext& context, std::int64_t userId)
{
    auto document = context.users.document(userId);
    return document ? document->value("email").toString() : QString();
}

} // namespace

// A batch of one, so a single mail meets the same address checks and the same limit as a batch.
bool recordMail(ServerContext& context, std::int64_t userId, const OutgoingMail& mail, httplib::Response& response)
{
    return recordMails(context, userId, { mail }, response);
}

// Every address of every mail is checked before the database is touched, so a bad one in the last
// mail leaves nothing behind. On false the error is already in `response` and the caller must not
// answer again; on true the caller still has to answer.
bool recordMails(
    ServerContext& context, std::int64_t userId, const std::vector<OutgoingMail>& mails, httplib::Response& response)
{
    for (const OutgoingMail& mail : mails) {
        if (mail.to.isEmpty()) {
            sendError(response, 422, "The mail has no recipient");
            return false;
        }
        for (const QStringList* list : { &mail.to, &mail.cc }) {
            for (const QString& address : *list) {
                if (!UserStore::isPlausibleEmail(address.toStdString())) {
                    sendError(response, 422, "Not an e-mail address: " + address.toStdString());
                    return false;
                }
            }
        }
    }
    Database& db = context.database;
    const QString from = senderAddress(context, userId);
    // The transaction gives false both for a sender over the limit and for a failed write; this
    // tells the 429 from the 500.
    bool limited = false;
    // Giving false from inside abandons the whole batch: if the third of five inserts fails, the
    // first two must not stay.
    const bool stored = db.transaction([&] {
        // Times are compared as texts. That orders them rightly only because the insert below
        // writes the same fixed-width UTC format, so the two formats must change together.
        auto recent = db.queryOne("SELECT COUNT(*) FROM outbox WHERE user_id = ? AND created_at > "
                                  "strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-60 seconds')",
            { userId });
        // The batch counts before it is stored: 15 recent mails and 5 new ones make 20 and pass,
        // 16 and 5 make 21 and are refused whole. Mails are counted, not recipients, and a batch
        // of 21 is refused even when the sender has sent nothing lately.
        if (recent && recent->integer(0) + std::int64_t(mails.size()) > kMailsPerMinute) {
            limited = true;
            return false;
        }
        for (const OutgoingMail& mail : mails) {
            // The content goes in first, so the sender and recipients set next replace any keys of
            // the same names in it.
            QJsonObject doc = mail.content;
            doc["from"] = from;
            doc["to"] = QJsonArray::fromStringList(mail.to);
            doc["cc"] = QJsonArray::fromStringList(mail.cc);
            if (!db.execute("INSERT INTO outbox (user_id, kind, doc, created_at) VALUES (?, ?, ?, "
                            "strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))",
                    { userId, mail.kind, QJsonDocument(doc).toJson(QJsonDocument::Compact).toStdString() }))
                return false;
        }
        return true;
    });
    if (limited) {
        sendError(response, 429, "Too many mails; try again in a minute");
        return false;
    }
    if (!stored) {
        sendError(response, 500, "The mail could not be recorded");
        return false;
    }
    return true;
}

// The CHECK holds geographies to a single row, which the administration's replacing insert relies
// on. AUTOINCREMENT never reuses an id, so ordering the outbox by id gives the order of recording.
// The index serves the per-sender count of the last minute.
std::vector<Migration> sharingMigrations()
{
    return {
        { 4, "outbox and geography tree", R"sql(
            -- Every mail the server would send, kept instead of sent.
            CREATE TABLE outbox (
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                user_id INTEGER NOT NULL,
                kind TEXT NOT NULL,
                doc TEXT NOT NULL,
                created_at TEXT NOT NULL
            );
            CREATE INDEX outbox_user_time ON outbox(user_id, created_at);
            -- One tree of cities, neighborhood groups and neighborhoods, answered as stored.
            CREATE TABLE geographies (
                id INTEGER PRIMARY KEY CHECK (id = 1),
                doc TEXT NOT NULL
            );
        )sql" },
    };
}

// In each handler a refusal answers and returns at once, so the success reply at the end is
// reached only when nothing has been answered yet.
void registerSharingEndpoints(Router& router, ServerContext& context)
{
    router.add(
        "POST", "/show/listing", { Access::User }, [&context](const ApiRequest& request, httplib::Response& response) {
            // A value that is no id is a 400; a proper id that leads to no visible listing is a
            // 404 below.
            const auto id = positiveId(request.body.value("listing_id"));
            if (!id) {
                sendError(response, 400, "\"listing_id\" must name a listing");
                return;
            }
            const auto found = listing(request, context, *id);
            if (!found) {
                sendError(response, 404, "No such listing");
                return;
            }
            // A listing without a slug is linked by its id, as in "/results#listing/42". The name
            // is percent-encoded so that it stays one piece of the fragment: "a b/c" becomes
            // "a%20b%2Fc". The encoded text is plain ASCII, so reading it as Latin-1 loses
            // nothing.
            const std::string name = found->slug.empty() ? std::to_string(found->id) : found->slug;
            const QString link = QString::fromStdString(request.origin()) + "/results#listing/"
                + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(name)));
            sendJson(response, 200, QJsonObject { { "url", link } });
        });

    // Both forms: the screens wrap the fields in "contact"; the batch form sends them flat.
    router.add("POST", "/contact_broker_with_listing", { Access::Broker },
        [&context](const ApiRequest& request, httplib::Response& response) {
            // An object under "contact" wins; when it is absent or of another type, the body
            // itself is taken as the fields.
            const QJsonObject fields
                = request.body.value("contact").isObject() ? request.body.value("contact").toObject() : request.body;
            const auto id = positiveId(fields.value("listing_id"));
            if (!id) {
                sendError(response, 400, "\"listing_id\" must name a listing");
                return;
            }
            // The texts are checked before the listing is looked up, so a malformed form costs no
            // lookup.
            if (const auto problem = contactTextProblem(fields)) {
                sendError(response, 400, *problem);
                return;
            }
            const auto found = listing(request, context, *id);
            if (!found) {
                sendError(response, 404, "No such listing");
                return;
            }
            // A missing "addressee" is refused here, while an empty one passes and gets its 422
            // from recordMails(). "cc" may be left out, but once present it must be a text or a
            // list: null is refused.
            const auto to = addressList(fields.value("addressee"));
            const auto cc = fields.contains("cc") ? addressList(fields.value("cc")) : QStringList();
            if (!to || !cc) {
                sendError(response, 400, "\"addressee\" and \"cc\" must hold e-mail addresses");
                return;
            }
            // Only the listing's own agents can be written to through it.
            const QStringList agents = agentAddresses(found->doc);
            // Case is ignored in the comparison, but the mail keeps the address as the caller
            // spelled it.
            for (const QString& address : *to) {
                if (!agents.contains(address, Qt::CaseInsensitive)) {
                    sendError(response, 422, "Not an agent of this listing: " + address.toStdString());
                    return;
                }
            }
            // JSON numbers are doubles, which hold ids exactly up to 2^53.
            OutgoingMail mail { "contact_broker_with_listing", *to, *cc,
                QJsonObject { { "subject", fields.value("subject").toString() },
                    { "message", fields.value("message").toString() }, { "sender_name", fields.value("name") },
                    { "addressee_name", fields.value("addressee_name") },
                    { "listing_ids", QJsonArray { double(found->id) } } } };
            if (recordMail(context, request.userId, mail, response))
                sendJson(response, 200, QJsonObject { { "success", true } });
        });

    // One mail for each listing, to that listing's agents only: an agent never sees who else was
    // written to about another listing. The sender is copied on every mail, whatever the form left
    // in "cc" (the form shows the sender's own address as a copy and leaves it out of the request).
    router.add("POST", "/contact_brokers_with_listings", { Access::Broker },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const QJsonObject fields
                = request.body.value("contact").isObject() ? request.body.value("contact").toObject() : request.body;
            // Here the ids come as one text. A JSON list leaves `idTexts` empty and so gets the
            // same 400 as an empty text.
            const QJsonValue idsValue = fields.value("listing_ids");
            const QStringList idTexts = idsValue.isString() ? splitList(idsValue.toString()) : QStringList();
            if (idTexts.isEmpty()) {
                sendError(response, 400, "\"listing_ids\" must list listings, joined by \",\"");
                return;
            }
            if (const auto problem = contactTextProblem(fields)) {
                sendError(response, 400, *problem);
                return;
            }
            const auto given = fields.contains("cc") ? addressList(fields.value("cc")) : QStringList();
            if (!given) {
                sendError(response, 400, "\"cc\" must hold e-mail addresses");
                return;
            }
            // Lists joined in a text are bounded as the body's own lists are.
            if (size_t(idTexts.size()) > kMaxListItems || size_t(given->size()) > kMaxListItems) {
                sendError(response, 413,
                    "\"listing_ids\" and \"cc\" hold at most " + std::to_string(kMaxListItems) + " items each");
                return;
            }
            // The sender goes first, so its stored spelling is the one kept: sender "S" with given
            // "s, t" makes "S, t". The set holds case-folded forms for the comparison only. A
            // sender without an address adds nothing.
            QStringList cc;
            QSet<QString> copied;
            const QString sender = senderAddress(context, request.userId).trimmed();
            for (const QString& address : QStringList { sender } + *given) {
                if (!address.isEmpty() && !copied.contains(address.toCaseFolded())) {
                    copied.insert(address.toCaseFolded());
                    cc.append(address);
                }
            }
            // Each listing once, however often it is named, and read once.
            std::unordered_set<std::int64_t> seen;
            // Mails are only gathered in this loop and recorded together after it, so a bad id at
            // the end of the list leaves none of the earlier ones recorded.
            std::vector<OutgoingMail> mails;
            for (const QString& text : idTexts) {
                const auto id = positiveId(text);
                // Repeats are skipped before the lookup: "7, 7, 9" reads two listings. A text that
                // is no id falls through to the same 404 as an unknown listing.
                if (id && seen.count(*id))
                    continue;
                const auto found = id ? listing(request, context, *id) : std::nullopt;
                if (!found) {
                    sendError(response, 404, "No such listing: " + text.toStdString());
                    return;
                }
                // Marked before the agents are looked at, so a listing without any is not read
                // again when named twice.
                seen.insert(*id);
                const QStringList to = agentAddresses(found->doc);
                if (to.isEmpty())
                    continue; // nobody to write to about this one; the others still go
                // The mails of one request differ only in their recipients and their listing id.
                mails.push_back(OutgoingMail { "contact_brokers_with_listings", to, cc,
                    QJsonObject { { "subject", fields.value("subject").toString() },
                        { "message", fields.value("message").toString() }, { "sender_name", fields.value("name") },
                        { "listing_ids", QJsonArray { double(found->id) } } } });
            }
            // Without this check an empty batch would pass recordMails() and be answered as a
            // success with nothing written.
            if (mails.empty()) {
                sendError(response, 422, "These listings have no agent to write to");
                return;
            }
            if (recordMails(context, request.userId, mails, response))
                sendJson(response, 200, QJsonObject { { "success", true } });
        });

    router.add(
        "GET", "/api/geographies", { Access::Public }, [&context](const ApiRequest&, httplib::Response& response) {
            // A stored tree wins; else the sample market's neighborhoods make one.
            auto row = context.database.queryOne("SELECT doc FROM geographies WHERE id = 1");
            // The row's presence decides, not its content: a stored empty list is answered as an
            // empty list and does not bring the sample back.
            const QJsonArray tree = row ? QJsonDocument::fromJson(QByteArray::fromStdString(row->text(0))).array()
                                        : sampleGeographies(context.database);
            sendJson(response, 200, tree);
        });

    // {"geographies": [city, …]} replaces the stored tree.
    router.add("POST", "/__admin/geographies", { Access::Admin },
        [&context](const ApiRequest& request, httplib::Response& response) {
            // Only the outer list is checked; the cities in it are kept and later answered in the
            // shape they came in.
            const QJsonValue tree = request.body.value("geographies");
            if (!tree.isArray()) {
                sendError(response, 400, "\"geographies\" must be a list of cities");
                return;
            }
            // The first call inserts row 1 and later ones overwrite it. The public route reads the
            // row on each request, so a new tree shows from the next one.
            const bool stored = context.database.execute(
                "INSERT INTO geographies (id, doc) VALUES (1, ?) ON CONFLICT(id) DO UPDATE SET doc = excluded.doc",
                { QJsonDocument(tree.toArray()).toJson(QJsonDocument::Compact).toStdString() });
            if (!stored) {
                sendError(response, 500, "The tree could not be stored");
                return;
            }
            sendJson(response, 200, QJsonObject { { "success", true } });
        });

    // Every recorded mail, oldest first.
    router.add("GET", "/__admin/outbox", { Access::Admin }, [&context](const ApiRequest&, httplib::Response& response) {
        QJsonArray mails;
        context.database.query(
            "SELECT id, user_id, kind, doc, created_at FROM outbox ORDER BY id", {}, [&mails](const SqlRow& row) {
                // The columns are set after the stored document is parsed, so they win over keys
                // of the same names in it.
                QJsonObject mail = QJsonDocument::fromJson(QByteArray::fromStdString(row.text(3))).object();
                mail["id"] = double(row.integer(0));
                mail["user_id"] = double(row.integer(1));
                mail["kind"] = QString::fromStdString(row.text(2));
                mail["created_at"] = QString::fromStdString(row.text(4));
                mails.append(mail);
                return true;
            });
        sendJson(response, 200, QJsonObject { { "mails", mails } });
    });
}

} // namespace standin
