#pragma once

#include "http/Router.h"
#include "market/ServerContext.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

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

// The address `userId`'s mail goes from: their account's e-mail, empty when there is none.
QString senderAddress(ServerContext& context, std::int64_t userId);

// The administration route that lists every recorded mail (the test fixture's).
void registerOutboxEndpoints(Router& router, ServerContext& context);

} // namespace standin
