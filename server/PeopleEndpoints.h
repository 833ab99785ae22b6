#pragma once

#include "Database.h"
#include "Router.h"
#include "ServerContext.h"

#include <QJsonObject>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// Agents, their clients and the client groups ("lists"). Each agent has a "Not Grouped" list, made on
// first need; a client is an address the agent invited, linked to the account of that address when
// there is one. The caller is always the token's user:
//   GET    /api/contacts        an agent's clients or a client's agents: [{"email", "first_name", "last_name"}]
//   GET    /api/clients         agents only: [{"id", "list": {"id"}, "user": {…}}]
//   GET    /my_agents           [{"id", "user": {…}}], the agents whose client the caller is
//   GET    /api/lists           agents only: [{"id", "name"}], "Not Grouped" first
//   POST   /api/clients         agents only: {"name", "email", "message", "list_id"} → the client; the
//                               invitation is recorded in the outbox
//   DELETE /api/clients/:id     the agent's own client → {"success": true}
//   PUT    /api/clients/:id     {"list_id"} → the client
//   POST   /invite_agent        {"invitation": {"friend_email", "notes"}} → {"success": true}; links the
//                               caller to the agent account of that address, if there is one
//   PUT    /api/lists/:id       {"name"} → {"id", "name"}
void registerPeopleEndpoints(Router& router, ServerContext& context);
std::vector<Migration> peopleMigrations();

// What the invitation bodies say, read and checked; nothing (and the reason) when they say it wrong.
struct ClientInvitation
{
    QString name;
    QString email;
    QString message;
    std::optional<std::int64_t> listId; // none (or not above 0): "Not Grouped"
};
std::optional<ClientInvitation> readClientInvitation(const QJsonObject& body, std::string& error);
struct AgentInvitation
{
    QString email;
    QString notes;
};
std::optional<AgentInvitation> readAgentInvitation(const QJsonObject& body, std::string& error);

// The agent's "Not Grouped" list, made when missing.
std::optional<std::int64_t> ungroupedList(Database& database, std::int64_t agentId);
// Makes `email` a client of the agent in `listId` (linking the account of that address); the client's
// id, or nothing when it cannot be stored. An address that is already a client keeps its entry.
std::optional<std::int64_t> addClient(
    Database& database, std::int64_t agentId, std::int64_t listId, const QString& email, const QString& name);

} // namespace standin
