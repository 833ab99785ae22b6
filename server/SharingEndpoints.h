#pragma once

#include "Database.h"
#include "Router.h"
#include "ServerContext.h"

#include <QJsonObject>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace standin {

// listing links, listing-agent contact (recorded in the outbox) and geographies.
void registerSharingEndpoints(Router& router, ServerContext& context);
// The schema steps these endpoints need (their versions are reserved for them in Schema.cpp).
std::vector<Migration> sharingMigrations();

// Mail the server "sends" is only recorded: nothing leaves the machine.
struct OutgoingMail
{
    std::string kind; // which endpoint sent it
    QStringList to;
    QStringList cc;
    QJsonObject content; // subject, message and whatever else the endpoint puts in
};

// Records a mail from `userId` after checking every address; refuses a sender who mailed too much in
// the last minute. Answers the error itself and gives false when it refuses or fails.
bool recordMail(ServerContext& context, std::int64_t userId, const OutgoingMail& mail, httplib::Response& response);
// Several mails of one request: all of them are recorded, or none (a bad address in any, or a batch
// that would take the sender over the limit, refuses the whole request).
bool recordMails(
    ServerContext& context, std::int64_t userId, const std::vector<OutgoingMail>& mails, httplib::Response& response);

} // namespace standin
