#pragma once

#include "market/PeopleLinks.h"
#include "http/Router.h"
#include "market/ServerContext.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace standin {

// Discussions (the service calls them notifications): between an agent and one of the agent's
// clients about one listing or building, with their messages (comments). The caller is always the
// token's user and sees only discussions they take part in and have not deleted:
//   GET    /api/notifications.json            "content", "n_type", "contact_email", "sort_by",
//                                              "current_page" + "page_size" (20) → {"total", "notifications"}
//   GET    /api/v2/notifications               the same, 10 a page
//   GET    /api/notifications/count            the unread ones, as a bare text of digits
//   POST   /api/notifications/mark_as_read/:id read for the caller
//   DELETE /api/notifications/:id              hidden from the caller only
//   GET    /api/notifications/contacts         the caller's partners in the discussions of one item
//   GET    /api/comments                       ?commentable_id=&commentable_type=Notification, oldest first
//   POST   /api/comments                       {"body", "commentable_id", "commentable_type"}
//   DELETE /api/comments/:id                   the author's own message only
//   POST   /api/v2/share_with_client           agents, to one of their clients
//   POST   /share_with_agent                   clients, to one of their agents
// A share starts the discussion of the pair and item (or continues it) with its message, and records
// the mail in the outbox.
void registerDiscussionEndpoints(Router& router, ServerContext& context);

// A share body: {"broker_share": {"clients": address, "message", "resources": ["listings, 12"] (or
// "listings,12", "building, 7"), "cc": "0"|"1", "external_link": "0"|"1"}} ("broker_id" is ignored).
struct ShareRequest
{
    QString recipient;
    QString message;
    bool isBuilding = false;
    std::int64_t itemId = 0;
    bool copySender = false;
    bool externalLink = false;
};
std::optional<ShareRequest> readShare(const QJsonObject& body, std::string& error);

} // namespace standin
