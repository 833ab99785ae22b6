/*
 * Finds accounts by address and writes the rows that tie an agent to clients, to groups of clients
 * and to discussions. Each writer looks for an existing row and inserts one only when none is
 * found, both inside one transaction, so asking again continues the same link or discussion. A
 * callback that returns false means the write did not succeed. The group from ungroupedList can
 * serve as the listId of addClient, which relies on accountOf and isAgentAccount to decide whom it
 * may link.
 */
#include "market/PeopleLinks.h"

#include "store/UserStore.h"

namespace standin {

std::optional<std::int64_t> accountOf(Database& db, const QString& email)
{
    // The lookup goes through the folded key, so the spelling of the address as typed does not
    // matter.
    auto row = db.queryOne(
        "SELECT id FROM users WHERE email_key = ?", { UserStore::emailKey(email.trimmed().toStdString()) });
    if (!row)
        return std::nullopt;
    return row->integer(0);
}

bool isAgentAccount(Database& db, std::int64_t userId)
{
    // The role lives in the account's JSON document, where an agent is stored as 'broker'. An
    // unknown id and a document without a role both give false.
    return db.queryOne("SELECT 1 FROM users WHERE id = ? AND json_extract(doc, '$.role') = 'broker'", { userId })
        .has_value();
}

std::optional<std::int64_t> ungroupedList(Database& database, std::int64_t agentId)
{
    std::optional<std::int64_t> id;
    database.transaction([&] {
        if (auto row = database.queryOne(
                "SELECT id FROM client_lists WHERE agent_id = ? AND is_default = 1", { agentId })) {
            id = row->integer(0);
            return true;
        }
        id = database.insert(
            "INSERT INTO client_lists (agent_id, name, is_default) VALUES (?, ?, 1)", { agentId, std::string(kUngroupedListName) });
        return id.has_value();
    });
    return id;
}

std::optional<std::int64_t> addClient(Database& database, std::int64_t agentId, std::int64_t listId, const QString& email,
    const QString& name, LinkAsker asker)
{
    // Together with the agent's id, this key decides whether the address is already a client.
    const std::string key = UserStore::emailKey(email.toStdString());
    // Each flag is 1 unless only the other side asks: agent gives 1 and 0, client gives 0 and 1,
    // both gives 1 and 1.
    const std::int64_t agentAsks = asker == LinkAsker::client ? 0 : 1;
    const std::int64_t clientAsks = asker == LinkAsker::agent ? 0 : 1;
    std::optional<std::int64_t> id;
    database.transaction([&] {
        if (auto row = database.queryOne(
                "SELECT id, agent_asked FROM clients WHERE agent_id = ? AND email_key = ?", { agentId, key })) {
            // The other side's ask joins the one already made; an agent taking up a client's invitation
            // puts the client in the group it chose.
            const bool takingUp = agentAsks && row->integer(1) == 0;
            // MAX keeps a flag once it is set. A row at 0 and 1 that the agent now asks for
            // becomes 1 and 1 and moves to listId; if the agent asks again, agent_asked is already
            // 1 and the group stays. The stored name, address and account are left alone.
            if (!database.execute("UPDATE clients SET agent_asked = MAX(agent_asked, ?), client_asked = MAX(client_asked, ?), "
                                  "list_id = CASE WHEN ? THEN ? ELSE list_id END WHERE id = ?",
                    { agentAsks, clientAsks, std::int64_t(takingUp ? 1 : 0), listId, row->integer(0) }))
                return false;
            id = row->integer(0);
            return true;
        }
        const std::optional<std::int64_t> account = accountOf(database, email);
        // An agent is never a client: their own or another agent's.
        if (account && (*account == agentId || isAgentAccount(database, *account)))
            return false;
        // An address without an account is stored with a null user_id and is then known by its
        // email_key alone.
        id = database.insert("INSERT INTO clients (agent_id, list_id, user_id, email_key, email, name, created_at, "
                             "agent_asked, client_asked) "
                             "VALUES (?, ?, ?, ?, ?, ?, strftime('%Y-%m-%dT%H:%M:%fZ', 'now'), ?, ?)",
            { agentId, listId, account ? SqlValue(*account) : SqlValue(nullptr), key, email.toStdString(),
                name.toStdString(), agentAsks, clientAsks });
        return id.has_value();
    });
    return id;
}

std::optional<std::int64_t> startDiscussion(Database& database, std::int64_t agentId, std::int64_t clientId,
    bool isBuilding, std::int64_t itemId, std::int64_t authorId, const QString& message, bool* created)
{
    std::optional<std::int64_t> id;
    bool made = false;
    const std::string kind = isBuilding ? "building" : "listing";
    const bool stored = database.transaction([&] {
        if (auto row = database.queryOne(
                "SELECT id FROM discussions WHERE agent_id = ? AND client_id = ? AND item_kind = ? AND item_id = ?",
                { agentId, clientId, kind, itemId })) {
            id = row->integer(0);
        } else {
            // kStoredNow is an SQL expression, so it is joined into the statement; bound as a
            // value it would be stored as plain text.
            id = database.insert(std::string("INSERT INTO discussions (agent_id, client_id, item_kind, item_id, "
                                             "created_at, updated_at) VALUES (?, ?, ?, ?, ")
                    + kStoredNow + ", " + kStoredNow + ")",
                { agentId, clientId, kind, itemId });
            if (!id)
                return false;
            made = true;
        }
        // Without a message no comment is added and updated_at keeps its value, but the marks
        // below are still set.
        if (!message.isEmpty()) {
            if (!database.execute(std::string("INSERT INTO discussion_comments (discussion_id, user_id, body, created_at) "
                                              "VALUES (?, ?, ?, ")
                        + kStoredNow + ")",
                    { *id, authorId, message.toStdString() })
                || !database.execute(std::string("UPDATE discussions SET updated_at = ") + kStoredNow + " WHERE id = ?", { *id }))
                return false;
        }
        // A share shows again for both, unread for the one it went to.
        const std::int64_t other = authorId == agentId ? clientId : agentId;
        // clientId is stored here as a user_id beside authorId, so it must be an account's id and
        // not the client row id that addClient returns.
        return database.execute("INSERT INTO discussion_marks (discussion_id, user_id, is_read, is_hidden) VALUES "
                                "(?, ?, 1, 0), (?, ?, 0, 0) ON CONFLICT(discussion_id, user_id) DO UPDATE SET "
                                "is_read = excluded.is_read, is_hidden = 0",
            { *id, authorId, *id, other });
    });
    if (!stored)
        return std::nullopt;
    // Written only on success; after a failure the caller's variable is unchanged.
    if (created)
        *created = made;
    return id;
}

} // namespace standin
