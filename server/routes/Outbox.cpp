/*
 * Records outgoing mails as rows of the outbox table instead of delivering them here, and lists
 * those rows for admins. A batch passes address checks first, then a per-user rate check and the
 * inserts inside one transaction. When recording returns false, the error reply is already in the
 * response; on true the response is untouched and left for the caller to fill.
 */
#include "routes/Outbox.h"

#include "http/JsonReply.h"
#include "store/UserStore.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace standin {

namespace {

// Enough for a person writing to agents by hand; a script sending mail through us stops here.
constexpr int kMailsPerMinute = 20;

} // namespace

// Empty when the user has no stored document or it holds no email text; recordMails then stores an
// empty "from".
QString senderAddress(ServerContext& context, std::int64_t userId)
{
    auto document = context.users.document(userId);
    return document ? document->value("email").toString() : QString();
}

bool recordMail(ServerContext& context, std::int64_t userId, const OutgoingMail& mail, httplib::Response& response)
{
    return recordMails(context, userId, { mail }, response);
}

bool recordMails(
    ServerContext& context, std::int64_t userId, const std::vector<OutgoingMail>& mails, httplib::Response& response)
{
    // The whole batch is checked before the database is touched, so one bad address refuses all
    // its mails. An empty cc list is fine, an empty to list is not.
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
    bool limited = false;
    // Counting and inserting share the transaction, so the count belongs to the same unit of work
    // as the rows it permits.
    const bool stored = db.transaction([&] {
        // Both timestamps use one fixed-width UTC format, so comparing them as text orders them by
        // time.
        auto recent = db.queryOne("SELECT COUNT(*) FROM outbox WHERE user_id = ? AND created_at > "
                                  "strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-60 seconds')",
            { userId });
        // The batch counts as a whole: with 18 recent mails, 2 more make 20 and pass, while 3 make
        // 21 and none is stored.
        if (recent && recent->integer(0) + std::int64_t(mails.size()) > kMailsPerMinute) {
            limited = true;
            return false;
        }
        for (const OutgoingMail& mail : mails) {
            // Sender and recipients are set after copying the content, so they replace any such
            // keys in it.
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
    // Tested before `stored`, which is false in this case too and would turn the 429 into a 500.
    if (limited) {
        sendError(response, 429, "Too many mails; try again in a minute");
        response.set_header("Retry-After", "60");
        return false;
    }
    if (!stored) {
        sendError(response, 500, "The mail could not be recorded");
        return false;
    }
    return true;
}

void registerOutboxEndpoints(Router& router, ServerContext& context)
{
    // Every recorded mail, oldest first.
    router.add("GET", "/__admin/outbox", { Access::Admin }, [&context](const ApiRequest&, httplib::Response& response) {
        QJsonArray mails;
        context.database.query(
            "SELECT id, user_id, kind, doc, created_at FROM outbox ORDER BY id", {}, [&mails](const SqlRow& row) {
                // The column values overwrite same-named keys of the stored document.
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
