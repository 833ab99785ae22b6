#include "routes/SharingEndpoints.h"
#include "routes/Outbox.h"
#include "http/RequestIds.h"

#include "http/BodyReader.h"
#include "http/JsonReply.h"
#include "market/ListingAccess.h"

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

struct StoredListing
{
    std::int64_t id = 0;
    std::string slug;
    QJsonObject doc;
};

// A listing the caller may not see cannot be linked to or written about.
std::optional<StoredListing> listing(const ApiRequest& request, ServerContext& context, std::int64_t id)
{
    auto doc = visibleListing(request, context, id);
    if (!doc)
        return std::nullopt;
    return StoredListing { id, doc->value("slug").toString().toStdString(), *doc };
}

// "a, b" → ["a", "b"]; blanks dropped.
QStringList splitList(const QString& text)
{
    QStringList items;
    for (const QString& part : text.split(QLatin1Char(',')))
        if (!part.trimmed().isEmpty())
            items.append(part.trimmed());
    return items;
}

// A list of texts, or one text of comma-separated items.
std::optional<QStringList> addressList(const QJsonValue& value)
{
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
    BodyReader read(fields, "contact");
    read.text("name", TextRules::kPersonName);
    read.text("addressee_name", TextRules::kPersonName);
    read.text("subject", TextRules::kTitle);
    read.text("message", TextRules::kMessage);
    return read.failed() ? std::optional(read.error()) : std::nullopt;
}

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

} // namespace

std::vector<Migration> sharingMigrations()
{
    return {
        // The outbox's and the geography routes' tables came in one step, whose number stored databases
        // already carry.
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

void registerSharingEndpoints(Router& router, ServerContext& context)
{
    router.add(
        "POST", "/show/listing", { Access::User }, [&context](const ApiRequest& request, httplib::Response& response) {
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
            const std::string name = found->slug.empty() ? std::to_string(found->id) : found->slug;
            const QString link = QString::fromStdString(request.origin()) + "/results#listing/"
                + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(name)));
            sendJson(response, 200, QJsonObject { { "url", link } });
        });

    // Both forms: the screens wrap the fields in "contact"; the batch form sends them flat.
    router.add("POST", "/contact_broker_with_listing", { Access::Broker },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const QJsonObject fields
                = request.body.value("contact").isObject() ? request.body.value("contact").toObject() : request.body;
            const auto id = positiveId(fields.value("listing_id"));
            if (!id) {
                sendError(response, 400, "\"listing_id\" must name a listing");
                return;
            }
            if (const auto problem = contactTextProblem(fields)) {
                sendError(response, 400, *problem);
                return;
            }
            const auto found = listing(request, context, *id);
            if (!found) {
                sendError(response, 404, "No such listing");
                return;
            }
            const auto to = addressList(fields.value("addressee"));
            const auto cc = fields.contains("cc") ? addressList(fields.value("cc")) : QStringList();
            if (!to || !cc) {
                sendError(response, 400, "\"addressee\" and \"cc\" must hold e-mail addresses");
                return;
            }
            // Only the listing's own agents can be written to through it.
            const QStringList agents = agentAddresses(found->doc);
            for (const QString& address : *to) {
                if (!agents.contains(address, Qt::CaseInsensitive)) {
                    sendError(response, 422, "Not an agent of this listing: " + address.toStdString());
                    return;
                }
            }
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
            std::vector<OutgoingMail> mails;
            for (const QString& text : idTexts) {
                const auto id = positiveId(text);
                if (id && seen.count(*id))
                    continue;
                const auto found = id ? listing(request, context, *id) : std::nullopt;
                if (!found) {
                    sendError(response, 404, "No such listing: " + text.toStdString());
                    return;
                }
                seen.insert(*id);
                const QStringList to = agentAddresses(found->doc);
                if (to.isEmpty())
                    continue; // nobody to write to about this one; the others still go
                mails.push_back(OutgoingMail { "contact_brokers_with_listings", to, cc,
                    QJsonObject { { "subject", fields.value("subject").toString() },
                        { "message", fields.value("message").toString() }, { "sender_name", fields.value("name") },
                        { "listing_ids", QJsonArray { double(found->id) } } } });
            }
            if (mails.empty()) {
                sendError(response, 422, "These listings have no agent to write to");
                return;
            }
            if (recordMails(context, request.userId, mails, response))
                sendJson(response, 200, QJsonObject { { "success", true } });
        });
}

} // namespace standin
