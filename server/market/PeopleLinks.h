#pragma once

#include "store/Database.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace standin {

// The links between agents and their clients and the discussions between them, as the people and
// discussion routes store them and the demo seed stores its people through the same writers.

// The name of an agent's default group of clients.
inline constexpr const char* kUngroupedListName = "Not Grouped";
// The moment a row is stored, as SQLite writes it.
inline constexpr const char* kStoredNow = "strftime('%Y-%m-%dT%H:%M:%fZ', 'now')";

// The account of an address (trimmed and case-folded), if there is one.
std::optional<std::int64_t> accountOf(Database& db, const QString& email);
// Whether the account is an agent's.
bool isAgentAccount(Database& db, std::int64_t userId);

// The agent's "Not Grouped" list, made when missing.
std::optional<std::int64_t> ungroupedList(Database& database, std::int64_t agentId);
// Who asks for a link between an agent and a client.
enum class LinkAsker { agent, client, both };
// Makes `email` a client of the agent in `listId` (linking the account of that address), as asked by
// `asker`; the client's id, or nothing when it cannot be stored or the address is an agent's. An
// address that is already a client keeps its entry, which then counts `asker` among those who asked.
std::optional<std::int64_t> addClient(Database& database, std::int64_t agentId, std::int64_t listId, const QString& email,
    const QString& name, LinkAsker asker);

// Starts (or continues) the discussion of an agent and a client about an item, with `message` as a
// comment from `authorId` when it is not empty; the discussion's id.
std::optional<std::int64_t> startDiscussion(Database& database, std::int64_t agentId, std::int64_t clientId,
    bool isBuilding, std::int64_t itemId, std::int64_t authorId, const QString& message, bool* created = nullptr);

} // namespace standin
