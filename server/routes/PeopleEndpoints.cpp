/*
 * Serves the link between agents and clients: either side can invite the other, accept or end the
 * link, and an agent can sort clients into lists. A link is one row of the clients table;
 * agent_asked and client_asked say which side wanted it, and user_id is empty while the address
 * has no account. What one side sees of the other depends on whether the person being looked at
 * asked for the link, which personOf decides for an agent's book and shownRecord for a pair of
 * accounts. The handlers that change a link check the caller's rights, write, then push
 * UserChanged and answer. takeUpInvitations ties waiting rows to an account, and the migrations at
 * the end build the tables.
 */
#include "routes/PushEvents.h"
#include "routes/PeopleEndpoints.h"
#include "http/RequestIds.h"

#include "http/JsonReply.h"
#include "http/TextRules.h"
#include "routes/Outbox.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <charconv>

namespace standin {

namespace {

// A whole JSON number (or a text of digits).
std::optional<std::int64_t> wholeNumber(const QJsonValue& value)
{
    // The text must be digits from end to end, with an optional leading minus: "12a" stops at the
    // "a" and is refused, so are "+5" and "12.0", and a value too large for 64 bits comes back
    // with an error code.
    if (value.isString()) {
        const std::string text = value.toString().trimmed().toStdString();
        std::int64_t number = 0;
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
            return std::nullopt;
        return number;
    }
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range test has to come first, since casting a double outside the 64-bit range is
    // undefined. Up to 9e15, just below 2^53, a double holds whole numbers exactly. A fraction
    // fails the round trip: 2.5 casts to 2, and 2.0 is not 2.5, while 12.0 passes as 12.
    if (number < -9e15 || number > 9e15 || number != static_cast<double>(static_cast<std::int64_t>(number)))
        return std::nullopt;
    return static_cast<std::int64_t>(number);
}

// A person as someone who may not see the account is shown it: what they typed.
QJsonObject typedPerson(const QString& email, const QString& fullName)
{
    const QString name = fullName.trimmed();
    // Only the first blank splits the name: "Anna Maria Berg" gives "Anna" and "Maria Berg". A
    // single word becomes the first name and leaves the last name empty, and an empty name leaves
    // both empty.
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    return QJsonObject { { "email", email }, { "first_name", blank < 0 ? name : name.left(blank) },
        { "last_name", blank < 0 ? QString() : name.mid(blank + 1) }, { "internal_full_name", name } };
}

// Columns: id, list_id, user_id, email, name, client_asked.
const char* kClientColumns = "SELECT id, list_id, user_id, email, name, client_asked FROM clients";

// The person of a client entry as its agent sees it: the account's record when the client asked for
// the link too, else what the invitation said.
QJsonObject personOf(ServerContext& context, const ApiRequest& request, const SqlRow& row)
{
    // The numbers are positions in kClientColumns: 2 is user_id, 5 is client_asked. An account
    // alone is not enough: with client_asked at 0 the agent gets back only the invitation's own
    // words. A linked account whose record cannot be had falls through to the same typed person.
    if (!row.isNull(2) && row.integer(5) != 0) {
        if (auto record = context.users.record(row.integer(2), request.origin()))
            return *record;
    }
    return typedPerson(QString::fromStdString(row.text(3)), QString::fromStdString(row.text(4)));
}

// Takes rows selected with kClientColumns only, since it and personOf read by position.
// "has_account" looks at user_id alone, so it can be true while "user" still holds just the typed
// address and name.
QJsonObject clientJson(ServerContext& context, const ApiRequest& request, const SqlRow& row)
{
    // "has_account": whether the address has an account yet, that is whether a discussion can start.
    return QJsonObject { { "id", qint64(row.integer(0)) }, { "list", QJsonObject { { "id", qint64(row.integer(1)) } } },
        { "user", personOf(context, request, row) }, { "has_account", !row.isNull(2) } };
}

// Finds a client entry by the id in the path and its agent together, so another agent's entry
// looks the same as one that does not exist, and the callers answer 404 to both. Handlers that
// later write by id alone rely on this check having been made.
std::optional<SqlRow> ownClient(Database& db, std::int64_t agentId, const std::string& idText)
{
    const auto id = positiveId(idText);
    if (!id)
        return std::nullopt;
    return db.queryOne(std::string(kClientColumns) + " WHERE id = ? AND agent_id = ?", { *id, agentId });
}

// What an account an agent linked without its asking is told: which link, and how to end it.
QJsonObject agentLinkNotice(std::int64_t clientId)
{
    // The id is that of the clients row, not of the agent, because the DELETE route named here
    // looks the row up by it: row 12 gives "DELETE /my_agents/12". Changing that route means
    // changing this text and the one in acceptedLinkNotice.
    return QJsonObject { { "id", qint64(clientId) }, { "asked_by", "agent" },
        { "notice", "An agent added you as their client. If you did not ask for it, end it: it "
                    "shows them nothing of your account but what they typed." },
        { "end", "DELETE /my_agents/" + QString::number(clientId) } };
}

// What a client whose invitation the agent took up is told: which link, and how to end it.
QJsonObject acceptedLinkNotice(std::int64_t clientId)
{
    // The way out is the same as for a link the agent asked for, since the DELETE route matches on
    // the row and the client's user_id and does not look at who asked.
    return QJsonObject { { "id", qint64(clientId) }, { "asked_by", "client" },
        { "notice", "The agent you invited took you on as their client. End it whenever you like." },
        { "end", "DELETE /my_agents/" + QString::number(clientId) } };
}

// The foreign key on clients.list_id proves only that a list exists, not whose it is. This test is
// what keeps an agent from filing a client in, or renaming, another agent's list, so it comes
// before such writes.
bool ownList(Database& db, std::int64_t agentId, std::int64_t listId)
{
    return db.queryOne("SELECT 1 FROM client_lists WHERE id = ? AND agent_id = ?", { listId, agentId }).has_value();
}

} // namespace

// Gives either a full invitation or nullopt with the reason in `error`, which the caller sends as
// a 400. Address and name are trimmed, the message is kept as sent. Whether the list belongs to
// the caller is not looked at here; the handler does that.
std::optional<ClientInvitation> readClientInvitation(const QJsonObject& body, std::string& error)
{
    const QJsonValue email = body.value("email");
    const QJsonValue name = body.value("name");
    const QJsonValue message = body.value("message");
    if (!email.isString() || !UserStore::isPlausibleEmail(email.toString().trimmed().toStdString())) {
        error = "\"email\" must be an e-mail address";
        return std::nullopt;
    }
    // A missing or null name or message is accepted and reads as an empty text below. Other types
    // are refused here because toString() would turn them into an empty text too, so {"name": 5}
    // would lose its value without a word.
    if ((!name.isString() && !name.isUndefined() && !name.isNull())
        || (!message.isString() && !message.isUndefined() && !message.isNull())) {
        error = "\"name\" and \"message\" are texts";
        return std::nullopt;
    }
    // The rules are applied to the same trimmed forms that go into the invitation, so blanks
    // around a name do not count against it. The first problem found ends the check, in the order
    // name, email, message.
    for (const auto& [key, text, rule] : { std::tuple { "name", name.toString().trimmed(), TextRules::kPersonName },
             std::tuple { "email", email.toString().trimmed(), TextRules::kEmail },
             std::tuple { "message", message.toString(), TextRules::kMessage } }) {
        if (auto problem = textProblem(key, text, rule)) {
            error = *problem;
            return std::nullopt;
        }
    }
    ClientInvitation invitation { name.toString().trimmed(), email.toString().trimmed(), message.toString(), {} };
    // Null counts as absent and leaves listId empty, while a value that is no whole number is an
    // error: 7 and "7" both give list 7, 7.5 gives a 400. Zero and negative numbers pass here; the
    // handler takes them for the ungrouped list.
    if (body.contains("list_id") && !body.value("list_id").isNull()) {
        invitation.listId = wholeNumber(body.value("list_id"));
        if (!invitation.listId) {
            error = "\"list_id\" is a whole number";
            return std::nullopt;
        }
    }
    return invitation;
}

// Works like readClientInvitation, but the fields sit inside an "invitation" object. toObject() on
// anything else gives an empty object, so the fields are then merely undefined and the isObject()
// test below reports it. The address is trimmed, the notes are not.
std::optional<AgentInvitation> readAgentInvitation(const QJsonObject& body, std::string& error)
{
    const QJsonValue invitation = body.value("invitation");
    const QJsonValue email = invitation.toObject().value("friend_email");
    const QJsonValue notes = invitation.toObject().value("notes");
    if (!invitation.isObject() || !email.isString()
        || !UserStore::isPlausibleEmail(email.toString().trimmed().toStdString())) {
        error = "Expected {\"invitation\": {\"friend_email\": an e-mail address, \"notes\"}}";
        return std::nullopt;
    }
    if (!notes.isString() && !notes.isUndefined() && !notes.isNull()) {
        error = "\"notes\" is a text";
        return std::nullopt;
    }
    for (const auto& [key, text, rule] : { std::tuple { "invitation.friend_email", email.toString().trimmed(), TextRules::kEmail },
             std::tuple { "invitation.notes", notes.toString(), TextRules::kMessage } }) {
        if (auto problem = textProblem(key, text, rule)) {
            error = *problem;
            return std::nullopt;
        }
    }
    return AgentInvitation { email.toString().trimmed(), notes.toString() };
}

// Ties the entries waiting for this account's address to the account, and tells the account holder
// about links they did not ask for. True also means there was nothing to do: no such account, or
// an agent, who is never made a client. False means the transaction failed.
bool takeUpInvitations(ServerContext& context, std::int64_t userId)
{
    Database& db = context.database;
    const auto document = context.users.document(userId);
    if (!document || isAgentAccount(db, userId))
        return true;
    // Entries are matched on the normalized key and not on the address as typed, so this must be
    // the same emailKey that filled clients.email_key.
    const std::string key = UserStore::emailKey(document->value("email").toString().trimmed().toStdString());
    struct Waiting
    {
        std::int64_t id;
        std::int64_t agent;
        std::int64_t clientAsked;
        QString email;
        QString name;
    };
    return db.transaction([&] {
        std::vector<Waiting> waiting;
        // Rows are collected before any is changed, because the update below sets the very user_id
        // this query filters on. Asking for user_id IS NULL also makes a second run find nothing
        // it has already linked, so no notice is written twice.
        db.query("SELECT id, agent_id, client_asked, email, name FROM clients WHERE email_key = ? AND user_id IS NULL "
                 "AND agent_id <> ? ORDER BY id",
            { key, userId }, [&](const SqlRow& row) {
                waiting.push_back({ row.integer(0), row.integer(1), row.integer(2),
                    QString::fromStdString(row.text(3)), QString::fromStdString(row.text(4)) });
                return true;
            });
        for (const Waiting& entry : waiting) {
            if (!db.execute("UPDATE clients SET user_id = ? WHERE id = ?", { userId, entry.id }))
                return false;
            // No notice is due where the client wanted the link too. Rows that were there before
            // migration 21 also end here, as their client_asked was filled with the default 1.
            if (entry.clientAsked != 0)
                continue;
            // The invitation went before there was an account to end the link from: the notice comes now,
            // from the agent who made it, as it would have come with the invitation.
            QJsonObject doc { { "subject", "Your agent on Veltmoor" }, { "recipient_name", entry.name },
                { "link", agentLinkNotice(entry.id) }, { "from", senderAddress(context, entry.agent) },
                { "to", QJsonArray { entry.email } }, { "cc", QJsonArray {} } };
            // Written straight to the table and not through recordMail, which holds the sender to
            // a limit per minute and answers refusals on a response: the sender here is the agent,
            // who is not the one making a request. A failed insert gives up the whole transaction,
            // so a link is not taken up without its notice.
            if (!db.execute("INSERT INTO outbox (user_id, kind, doc, created_at) VALUES (?, 'client_link', ?, "
                            "strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))",
                    { entry.agent, QJsonDocument(doc).toJson(QJsonDocument::Compact).toStdString() }))
                return false;
        }
        return true;
    });
}

// Decides how much of `subject` the viewer sees, from most to least: the full record for
// themselves or where the subject asked for a link, then the typed words of a link, then the full
// record of someone who wrote in a shared discussion, and last the bare address. Gives nullopt
// only when the subject has no record.
std::optional<QJsonObject> shownRecord(
    ServerContext& context, std::int64_t viewer, std::int64_t subject, const std::string& origin)
{
    std::optional<QJsonObject> record = context.users.record(subject, origin);
    if (!record || viewer == subject)
        return record;
    bool asked = false;
    std::optional<QJsonObject> typed;
    context.database.query("SELECT agent_id, agent_asked, client_asked, email, name FROM clients "
                           "WHERE (agent_id = ? AND user_id = ?) OR (agent_id = ? AND user_id = ?)",
        { viewer, subject, subject, viewer }, [&](const SqlRow& row) {
            // The flag that counts is the subject's own, so that nobody opens another's record by
            // asking alone. Example: agent 5 looks at client 9 through a row with agent_asked 1
            // and client_asked 0; the subject is not the agent, column 2 is read, and the 0 leaves
            // only the typed person. Client 9 looking at agent 5 reads column 1 and gets the
            // record.
            const bool subjectIsAgent = row.integer(0) == subject;
            if (row.integer(subjectIsAgent ? 1 : 2) != 0) {
                asked = true;
                return false;
            }
            // A client typed the agent's address; an agent typed the client's address and name.
            typed = subjectIsAgent ? typedPerson(record->value("email").toString(), QString())
                                   : typedPerson(QString::fromStdString(row.text(3)), QString::fromStdString(row.text(4)));
            return true;
        });
    // The query covers both directions and may meet several rows; one the subject asked for
    // settles it and stops the reading. `typed` is tested after it and before the discussions, so
    // while a link stands that the subject did not ask for, having written a comment does not
    // reveal more.
    if (asked)
        return record;
    if (typed)
        return typed;
    // No link between them (removed since): someone who wrote to the viewer in a discussion of theirs keeps
    // the name they wrote under, so that the thread and its rows never turn nameless.
    if (context.database.queryOne("SELECT 1 FROM discussion_comments c JOIN discussions d ON d.id = c.discussion_id "
                                  "WHERE c.user_id = ? AND ((d.agent_id = ? AND d.client_id = ?) OR "
                                  "(d.agent_id = ? AND d.client_id = ?)) LIMIT 1",
            { subject, viewer, subject, subject, viewer }))
        return record;
    // The empty name leaves the name fields empty, so the viewer gets the account's address and
    // nothing else.
    return typedPerson(record->value("email").toString(), QString());
}

namespace {

// The client's record as it now stands, to the caller; the client's devices and the caller's others are told
// it changed.
void answerClient(ServerContext& context, const ApiRequest& request, httplib::Response& response, std::int64_t clientId)
{
    // The row is read afresh, so the answer carries the new list, flags and account and not what
    // the handler held before its write. Call it after the write, with the id of a row that
    // exists.
    const auto row = context.database.queryOne(std::string(kClientColumns) + " WHERE id = ?", { clientId });
    // An entry without an account has no client devices to tell, so the party is nullopt and only
    // the caller's own other devices are left.
    pushToPartyAndCallersOtherDevices(
        context, request, row->isNull(2) ? std::nullopt : std::optional(row->integer(2)), PushHub::UserChanged);
    sendJson(response, 200, clientJson(context, request, *row));
}

void registerContactLists(Router& router, ServerContext& context)
{
    router.add("GET", "/api/contacts", { Access::User }, [&context](const ApiRequest& request, httplib::Response& response) {
        QJsonArray contacts;
        // Copies just three fields, so a contact does not carry the rest of the account record
        // that personOf or shownRecord may return.
        auto add = [&contacts](const QJsonObject& person) {
            contacts.append(QJsonObject { { "email", person.value("email") }, { "first_name", person.value("first_name") },
                { "last_name", person.value("last_name") } });
        };
        // An agent's contacts are the clients they asked for or accepted; a client's request still
        // waiting is left out.
        if (context.users.isBroker(request.userId)) {
            context.database.query(std::string(kClientColumns) + " WHERE agent_id = ? AND agent_asked = 1 ORDER BY id",
                { request.userId }, [&](const SqlRow& row) {
                    add(personOf(context, request, row));
                    return true;
                });
        } else {
            // There is no filter on agent_asked here, so an agent who has not accepted yet is
            // listed as well, though shownRecord then gives them by address without a name. The
            // ids are gathered first, as shownRecord runs queries of its own.
            std::vector<std::int64_t> agents;
            context.database.query("SELECT agent_id FROM clients WHERE user_id = ? ORDER BY id", { request.userId },
                [&](const SqlRow& row) {
                    agents.push_back(row.integer(0));
                    return true;
                });
            for (const std::int64_t agent : agents) {
                if (auto record = shownRecord(context, request.userId, agent, request.origin()))
                    add(*record);
            }
        }
        sendJson(response, 200, contacts);
    });

    // A client who invited the agent is not the agent's client until the agent accepts: the invitation
    // waits among the requests.
    const auto agentsClients = [&context](bool accepted) {
        // `accepted` is captured by value because this handler lives on in the router after
        // agentsClients has returned. The same table thus feeds both routes, and a row moves from
        // the requests to the clients once its agent_asked turns 1.
        return [&context, accepted](const ApiRequest& request, httplib::Response& response) {
            QJsonArray clients;
            context.database.query(std::string(kClientColumns) + " WHERE agent_id = ? AND agent_asked = ? ORDER BY id",
                { request.userId, std::int64_t(accepted ? 1 : 0) }, [&](const SqlRow& row) {
                    clients.append(clientJson(context, request, row));
                    return true;
                });
            // A request says what the client wrote with it.
            if (!accepted) {
                // The note is not among kClientColumns, so it is fetched by the entry's id. at()
                // and toObject() give copies, which is why the changed entry has to be put back
                // into the array.
                for (qsizetype i = 0; i < clients.size(); ++i) {
                    QJsonObject entry = clients.at(i).toObject();
                    const auto note = context.database.queryOne(
                        "SELECT note FROM clients WHERE id = ?", { std::int64_t(entry.value("id").toInteger()) });
                    entry.insert("note", note ? QString::fromStdString(note->text(0)) : QString());
                    clients[i] = entry;
                }
            }
            sendJson(response, 200, clients);
        };
    };
    router.add("GET", "/api/clients", { Access::Broker }, agentsClients(true));
    router.add("GET", "/api/clients/requests", { Access::Broker }, agentsClients(false));
}

void registerAgentLinks(Router& router, ServerContext& context)
{
    router.add("GET", "/my_agents", { Access::User }, [&context](const ApiRequest& request, httplib::Response& response) {
        struct Link
        {
            std::int64_t id;
            std::int64_t agent;
            bool waiting;
        };
        std::vector<Link> links;
        context.database.query("SELECT id, agent_id, agent_asked FROM clients WHERE user_id = ? ORDER BY id",
            { request.userId }, [&](const SqlRow& row) {
                // agent_asked at 0 means the client invited and the agent has not accepted. The id
                // kept is the row's, the one DELETE /my_agents/:id expects.
                links.push_back({ row.integer(0), row.integer(1), row.integer(2) == 0 });
                return true;
            });
        QJsonArray agents;
        for (const Link& link : links) {
            // "waiting": the client's invitation the agent has not answered yet.
            if (auto record = shownRecord(context, request.userId, link.agent, request.origin()))
                agents.append(QJsonObject { { "id", qint64(link.id) }, { "user", *record }, { "waiting", link.waiting } });
        }
        sendJson(response, 200, agents);
    });

    // A client ends a link to an agent, whoever asked for it.
    router.add("DELETE", "/my_agents/:id", { Access::Client },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const auto id = positiveId(request.param("id"));
            // The agent's id is read before the delete, since the push afterwards needs it and the
            // row is gone by then. Matching user_id as well makes someone else's link a plain 404.
            const auto link = id ? context.database.queryOne(
                                       "SELECT agent_id FROM clients WHERE id = ? AND user_id = ?", { *id, request.userId })
                                 : std::nullopt;
            if (!link) {
                sendError(response, 404, "No such agent");
                return;
            }
            // The whole row goes, not just one side's flag, so the client also disappears from the
            // agent's book and requests, together with the typed name and the note.
            if (!context.database.execute("DELETE FROM clients WHERE id = ? AND user_id = ?", { *id, request.userId })) {
                sendError(response, 500, "The agent could not be removed");
                return;
            }
            pushToPartyAndCallersOtherDevices(context, request, link->integer(0), PushHub::UserChanged);
            sendJson(response, 200, QJsonObject { { "success", true } });
        });
}

void registerClientBook(Router& router, ServerContext& context)
{
    router.add("GET", "/api/lists", { Access::Broker }, [&context](const ApiRequest& request, httplib::Response& response) {
        // The result is only tested for failure; the list reaches the answer through the query
        // below, which puts the is_default list first and the others in the order they were made.
        if (!ungroupedList(context.database, request.userId)) {
            sendError(response, 500, "The lists could not be read");
            return;
        }
        QJsonArray lists;
        context.database.query("SELECT id, name FROM client_lists WHERE agent_id = ? ORDER BY is_default DESC, id",
            { request.userId }, [&](const SqlRow& row) {
                lists.append(QJsonObject { { "id", qint64(row.integer(0)) }, { "name", QString::fromStdString(row.text(1)) } });
                return true;
            });
        sendJson(response, 200, lists);
    });

    router.add("POST", "/api/clients", { Access::Broker }, [&context](const ApiRequest& request, httplib::Response& response) {
        std::string error;
        const auto invitation = readClientInvitation(request.body, error);
        if (!invitation) {
            sendError(response, 400, error);
            return;
        }
        Database& db = context.database;
        // A positive list_id is taken as given and must pass ownList; absent, null, 0 or negative
        // means the ungrouped list. So {"list_id": 7} files the client in list 7 if it is the
        // caller's, and {"list_id": 0} under the ungrouped one.
        std::optional<std::int64_t> listId = invitation->listId && *invitation->listId > 0
            ? invitation->listId
            : ungroupedList(db, request.userId);
        if (!listId || !ownList(db, request.userId, *listId)) {
            sendError(response, 404, "No such list");
            return;
        }
        // Already asked for by this agent: a second invitation is a conflict; one the client asked for
        // is taken up below.
        if (db.queryOne("SELECT 1 FROM clients WHERE agent_id = ? AND email_key = ? AND agent_asked = 1",
                { request.userId, UserStore::emailKey(invitation->email.toStdString()) })) {
            sendError(response, 409, "This address is already a client");
            return;
        }
        // Compared by key and not by text, so two spellings that share a key count as the same
        // person. This and the checks around it come before the transaction, so a refusal here has
        // written nothing.
        const auto own = context.users.document(request.userId);
        if (own && UserStore::emailKey(own->value("email").toString().toStdString())
                == UserStore::emailKey(invitation->email.toStdString())) {
            sendError(response, 422, "An agent cannot be their own client");
            return;
        }
        const std::optional<std::int64_t> account = accountOf(db, invitation->email);
        if (account && isAgentAccount(db, *account)) {
            sendError(response, 422, "An agent cannot be a client");
            return;
        }
        std::optional<std::int64_t> clientId;
        bool mailed = false;
        // The link and its mail belong in one transaction: the mail is how the client learns of
        // the link and how to end it, so when recordMail refuses, for a sender over the limit for
        // example, the lambda gives false and the link should not stay either.
        db.transaction([&] {
            clientId = addClient(db, request.userId, *listId, invitation->email, invitation->name, LinkAsker::agent);
            if (!clientId)
                return false;
            QJsonObject content { { "subject", "An invitation to Veltmoor" }, { "message", invitation->message },
                { "recipient_name", invitation->name } };
            // Every invitation says who asked for the link and how to end it: the account holder who did not
            // ask, an address that has no account yet (its "client_link" mail repeats it at the sign-up), and a
            // client whose own invitation the agent takes up.
            auto asked = db.queryOne("SELECT client_asked FROM clients WHERE id = ?", { *clientId });
            // client_asked is read back from the row because addClient may have met an entry the
            // client had asked for. Example: she invited the agent earlier, the flag is 1, and she
            // is told her invitation was taken up; with 0 she is told an agent added her.
            content.insert("link", asked && asked->integer(0) != 0 ? acceptedLinkNotice(*clientId) : agentLinkNotice(*clientId));
            OutgoingMail mail { "client_invitation", QStringList { invitation->email }, {}, content };
            mailed = recordMail(context, request.userId, mail, response);
            return mailed;
        });
        if (!mailed)
            return; // the mail's refusal was answered
        if (!clientId) {
            sendError(response, 500, "The client could not be stored");
            return;
        }
        // Done after the transaction and not inside it, so that devices which fetch again on the
        // push find the link stored.
        answerClient(context, request, response, *clientId);
    });

    // The agent accepts a client's invitation: she joins his clients, "Not Grouped", and now sees his
    // record. Refusing is removing (DELETE below).
    router.add("POST", "/api/clients/:id/accept", { Access::Broker },
        [&context](const ApiRequest& request, httplib::Response& response) {
            Database& db = context.database;
            const auto client = ownClient(db, request.userId, request.param("id"));
            if (!client) {
                sendError(response, 404, "No such client");
                return;
            }
            // Only the agent's flag changes; the list is the one the entry got when the client
            // invited him. Accepting a client who is already accepted changes nothing and is
            // answered the same way.
            if (!db.execute("UPDATE clients SET agent_asked = 1 WHERE id = ?", { client->integer(0) })) {
                sendError(response, 500, "The client could not be stored");
                return;
            }
            answerClient(context, request, response, client->integer(0));
        });

    router.add("DELETE", "/api/clients/:id", { Access::Broker },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const auto client = ownClient(context.database, request.userId, request.param("id"));
            if (!client) {
                sendError(response, 404, "No such client");
                return;
            }
            // Serves both for refusing a request and for dropping a client, as ownClient does not
            // look at the flags. `client` was read beforehand and still holds the account id that
            // the push needs.
            if (!context.database.execute("DELETE FROM clients WHERE id = ?", { client->integer(0) })) {
                sendError(response, 500, "The client could not be removed");
                return;
            }
            pushToPartyAndCallersOtherDevices(context, request,
                client->isNull(2) ? std::nullopt : std::optional(client->integer(2)), PushHub::UserChanged);
            sendJson(response, 200, QJsonObject { { "success", true } });
        });

    router.add("PUT", "/api/clients/:id", { Access::Broker },
        [&context](const ApiRequest& request, httplib::Response& response) {
            Database& db = context.database;
            const auto client = ownClient(db, request.userId, request.param("id"));
            if (!client) {
                sendError(response, 404, "No such client");
                return;
            }
            // Unlike in the POST, list_id is required here: a missing or null one is no whole
            // number and gives a 400. Zero or less moves the client back to the ungrouped list.
            const auto listId = wholeNumber(request.body.value("list_id"));
            if (!listId) {
                sendError(response, 400, "\"list_id\" is a whole number");
                return;
            }
            const std::optional<std::int64_t> target = *listId > 0 ? listId : ungroupedList(db, request.userId);
            if (!target || !ownList(db, request.userId, *target)) {
                sendError(response, 404, "No such list");
                return;
            }
            if (!db.execute("UPDATE clients SET list_id = ? WHERE id = ?", { *target, client->integer(0) })) {
                sendError(response, 500, "The client could not be moved");
                return;
            }
            answerClient(context, request, response, client->integer(0));
        });
}

void registerAgentInvitation(Router& router, ServerContext& context)
{
    // A client invites their agent. An agent may not: an agent is never another agent's client. An agent
    // who already has an account is asked (mailed, pushed, and among GET /api/clients/requests): the caller
    // becomes their client when they accept.
    router.add("POST", "/invite_agent", { Access::Client }, [&context](const ApiRequest& request, httplib::Response& response) {
        std::string error;
        const auto invitation = readAgentInvitation(request.body, error);
        if (!invitation) {
            sendError(response, 400, error);
            return;
        }
        Database& db = context.database;
        const auto own = context.users.document(request.userId);
        // Empty when the caller's account document cannot be read. Otherwise it is also the
        // address under which the caller is entered in the agent's book below.
        const QString ownEmail = own ? own->value("email").toString() : QString();
        if (UserStore::emailKey(ownEmail.toStdString()) == UserStore::emailKey(invitation->email.toStdString())) {
            sendError(response, 422, "You cannot invite yourself");
            return;
        }
        bool mailed = false;
        // Starts as true because an address without an agent account stores no link and that is no
        // failure. After the transaction, `stored` at false is answered with a 500 here, while
        // `mailed` at false was already answered by recordMail.
        bool stored = true;
        std::optional<std::int64_t> invited;
        db.transaction([&] {
            // An agent who already has an account gets the caller's request.
            QJsonObject content { { "subject", "An invitation to Veltmoor" }, { "message", invitation->notes } };
            const auto agent = accountOf(db, invitation->email);
            // Without an agent account behind the address only the mail is recorded: no row, no
            // push to an agent. The caller gets the same success either way, so the answer does
            // not tell whether the address has an account.
            if (agent && context.users.isBroker(*agent)) {
                const auto list = ungroupedList(db, *agent);
                // The roles are turned round here: the row belongs to the invited agent and goes
                // into that agent's ungrouped list, with the caller as the client. Trimming
                // removes the joining blank when one part is missing, so "Anna" and "" give
                // "Anna".
                const QString name = (own ? own->value("first_name").toString() + QLatin1Char(' ')
                                              + own->value("last_name").toString()
                                          : QString())
                                         .trimmed();
                const std::optional<std::int64_t> link
                    = list ? addClient(db, *agent, *list, ownEmail, name, LinkAsker::client) : std::nullopt;
                // addClient does not take the note, so it is set in a second step, which runs only
                // if there is a link. If either fails, the lambda ends before the mail is
                // recorded.
                stored = link.has_value()
                    && db.execute("UPDATE clients SET note = ? WHERE id = ?", { invitation->notes.toStdString(), *link });
                if (!stored)
                    return false;
                invited = agent;
                // The agent hears of it, and how to take it up or end it, unless they asked for it.
                auto asked = db.queryOne("SELECT agent_asked FROM clients WHERE id = ?", { *link });
                // When the agent had already added this client, agent_asked is 1 and there is
                // nothing to accept, so the mail goes without the "link" part. Otherwise both
                // routes named in it carry the row's id, as in "POST /api/clients/12/accept".
                if (asked && asked->integer(0) == 0) {
                    content.insert("link",
                        QJsonObject { { "id", qint64(*link) }, { "asked_by", "client" },
                            { "notice", "A client asked you to be their agent. They become your client when you "
                                        "accept; until then they see nothing of your account but your address." },
                            { "accept", "POST /api/clients/" + QString::number(*link) + "/accept" },
                            { "end", "DELETE /api/clients/" + QString::number(*link) } });
                }
            }
            OutgoingMail mail { "agent_invitation", QStringList { invitation->email }, {}, content };
            mailed = recordMail(context, request.userId, mail, response);
            return mailed;
        });
        if (!stored) {
            sendError(response, 500, "The invitation could not be stored");
            return;
        }
        if (!mailed)
            return;
        // `invited` is set only when a link was stored for an agent with an account; otherwise it
        // is empty and only the caller's other devices are addressed.
        pushToPartyAndCallersOtherDevices(context, request, invited, PushHub::UserChanged);
        sendJson(response, 200, QJsonObject { { "success", true } });
    });
}

void registerListRenames(Router& router, ServerContext& context)
{
    router.add("PUT", "/api/lists/:id", { Access::Broker }, [&context](const ApiRequest& request, httplib::Response& response) {
        const auto id = positiveId(request.param("id"));
        // Ownership is settled here, which is why the update below can go by the list's id alone.
        if (!id || !ownList(context.database, request.userId, *id)) {
            sendError(response, 404, "No such list");
            return;
        }
        const QJsonValue name = request.body.value("name");
        // Trimming is only for this test, so a name of nothing but blanks is refused while "
        // Buyers " is kept with its blanks.
        if (!name.isString() || name.toString().trimmed().isEmpty()) {
            sendError(response, 400, "\"name\" must be a text");
            return;
        }
        if (const auto problem = textProblem("name", name.toString(), TextRules::kListName)) {
            sendError(response, 400, *problem);
            return;
        }
        // Stored and answered as sent: the app takes any other name in the answer for a failed rename.
        if (!context.database.execute("UPDATE client_lists SET name = ? WHERE id = ?", { name.toString().toStdString(), *id })) {
            sendError(response, 500, "The list could not be renamed");
            return;
        }
        sendJson(response, 200, QJsonObject { { "id", qint64(*id) }, { "name", name.toString() } });
    });
}

} // namespace

// The handlers registered here keep `context` by reference, so it must outlive the router that
// calls them.
void registerPeopleEndpoints(Router& router, ServerContext& context)
{
    registerContactLists(router, context);
    registerAgentLinks(router, context);
    registerClientBook(router, context);
    registerAgentInvitation(router, context);
    registerListRenames(router, context);
}

// Later changes to these tables come as new entries with higher numbers and not as edits to the
// first one, because a database that already has the tables needs the ALTER. Each added column is
// NOT NULL with a default, which SQLite requires in order to fill the rows already there.
std::vector<Migration> peopleMigrations()
{
    // UNIQUE (agent_id, email_key) allows one entry per address and agent, so an invitation from
    // the other side has to meet the existing row. Deleting a client's account sets user_id to
    // NULL where foreign keys are enforced, which puts the entry back among those
    // takeUpInvitations can link. list_id has no delete rule, so a list that still holds clients
    // cannot be deleted under the same enforcement.
    return {
        { 14, "clients, client lists and discussions", R"sql(
            CREATE TABLE client_lists (
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                agent_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
                name TEXT NOT NULL,
                is_default INTEGER NOT NULL DEFAULT 0
            );
            CREATE INDEX client_lists_agent ON client_lists(agent_id);
            -- An address an agent invited; user_id is the account of that address when there is one.
            CREATE TABLE clients (
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                agent_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
                list_id INTEGER NOT NULL REFERENCES client_lists(id),
                user_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
                email_key TEXT NOT NULL,
                email TEXT NOT NULL,
                name TEXT NOT NULL,
                created_at TEXT NOT NULL,
                UNIQUE (agent_id, email_key)
            );
            CREATE INDEX clients_user ON clients(user_id);
            -- One discussion between an agent and a client about one listing or building.
            CREATE TABLE discussions (
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                agent_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
                client_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
                item_kind TEXT NOT NULL,
                item_id INTEGER NOT NULL,
                created_at TEXT NOT NULL,
                updated_at TEXT NOT NULL
            );
            CREATE INDEX discussions_agent ON discussions(agent_id);
            CREATE INDEX discussions_client ON discussions(client_id);
            -- Each participant's own marks: read, and hidden (deleted for that participant only).
            CREATE TABLE discussion_marks (
                discussion_id INTEGER NOT NULL REFERENCES discussions(id) ON DELETE CASCADE,
                user_id INTEGER NOT NULL,
                is_read INTEGER NOT NULL DEFAULT 0,
                is_hidden INTEGER NOT NULL DEFAULT 0,
                PRIMARY KEY (discussion_id, user_id)
            );
            CREATE TABLE discussion_comments (
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                discussion_id INTEGER NOT NULL REFERENCES discussions(id) ON DELETE CASCADE,
                user_id INTEGER NOT NULL,
                body TEXT NOT NULL,
                created_at TEXT NOT NULL
            );
            CREATE INDEX discussion_comments_discussion ON discussion_comments(discussion_id);
            -- Pictures users uploaded, kept as JPEG.
            CREATE TABLE user_pictures (
                user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
                jpeg_base64 TEXT NOT NULL,
                version INTEGER NOT NULL
            );
        )sql" },
        // Which side of each link asked for it. A link made before counts as asked for by both sides,
        // as it was shown until then.
        { 21, "who asked for each client link", R"sql(
            ALTER TABLE clients ADD COLUMN agent_asked INTEGER NOT NULL DEFAULT 1;
            ALTER TABLE clients ADD COLUMN client_asked INTEGER NOT NULL DEFAULT 1;
        )sql" },
        // A participant who deletes a discussion leaves its thread behind: the messages up to the deletion
        // stay gone for them when a later message or share brings the discussion back.
        { 29, "where each participant's deletion cut a discussion's thread", R"sql(
            ALTER TABLE discussion_marks ADD COLUMN cleared_through INTEGER NOT NULL DEFAULT 0;
        )sql" },
        // What a client wrote to the agent she invited, which the agent reads as he answers her request.
        { 33, "the note of a client's invitation", R"sql(
            ALTER TABLE clients ADD COLUMN note TEXT NOT NULL DEFAULT '';
        )sql" },
    };
}

} // namespace standin
