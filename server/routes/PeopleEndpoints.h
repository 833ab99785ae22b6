#pragma once

#include "market/PeopleLinks.h"
#include "store/Database.h"
#include "http/Router.h"
#include "market/ServerContext.h"

#include <QJsonObject>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// Agents, their clients and the client groups ("lists"). Each agent has a "Not Grouped" list, made on
// first need; a client is an address the agent invited, linked to the account of that address when
// there is one. A link remembers which side asked for it: the agent by adding the client, the client
// by inviting the agent. Until both sides have, the side that asked is shown only what it typed of the
// other's account (the address, and the name it gave), the other side is mailed, and either side can
// end the link. An agent is never a client. The caller is always the token's user:
//   GET    /api/contacts        an agent's clients or a client's agents: [{"email", "first_name", "last_name"}]
//   GET    /api/clients         agents only: [{"id", "list": {"id"}, "user": {…}}], the clients the agent
//                               added or accepted
//   GET    /api/clients/requests agents only: the same entries for the clients who invited the agent and
//                               wait for an answer
//   POST   /api/clients/:id/accept agents only: a waiting request becomes a client → the client
//   GET    /my_agents           [{"id", "user": {…}}], the agents whose client the caller is
//   DELETE /my_agents/:id       clients only: ends the link of that entry → {"success": true}
//   GET    /api/lists           agents only: [{"id", "name"}], "Not Grouped" first
//   POST   /api/clients         agents only: {"name", "email", "message", "list_id"} → the client; the
//                               invitation is recorded in the outbox; an agent's address is refused (422);
//                               the address of a client who invited the caller takes up that invitation
//   DELETE /api/clients/:id     the agent's own client → {"success": true}
//   PUT    /api/clients/:id     {"list_id"} → the client
//   POST   /invite_agent        {"invitation": {"friend_email", "notes"}} → {"success": true}; asks the
//                               agent account of that address, if there is one, to take the caller on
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

// Links `userId`'s account to every invitation agents made to its address before it existed (or before
// this change linked them): each such agent's entry then names the account, and the account holder is
// mailed, per agent, the notice and the way to end the link that an account the agent added gets in its
// invitation. Agents' accounts take up nothing. Called whenever a session starts (sign-up, sign-in).
// False when the links could not be stored; nothing is then changed.
bool takeUpInvitations(ServerContext& context, std::int64_t userId);

// What `viewer` may see of the account `subject`: the whole record when it is the viewer's own, or when
// a link joins the two that the subject asked for; when only the viewer asked, what the viewer typed (the
// address, and the name given for a client); without a link, the address alone. The keys are those
// of the record that the app reads of a contact; nothing for an account that is gone.
std::optional<QJsonObject> shownRecord(
    ServerContext& context, std::int64_t viewer, std::int64_t subject, const std::string& origin);

} // namespace standin
