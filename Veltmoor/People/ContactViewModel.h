#pragma once

#include "Veltmoor/Network/APIClient.h"
#include "VeltmoorUtils/Enums/TagListViewMode.h"
#include "VeltmoorUtils/Enums/TagViewMode.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The two requests with which the server writes to listing agents for the user, and the input of the
// form that writes to the agents of several listings. The server relays the mail; nothing is sent from
// the device.
class ContactViewModel
{
public:
    using SuccessClosure = APIClient::SuccessClosure;
    using ErrorClosure = APIClient::ErrorClosure;

    static inline const QString invalidInputMessage
        = QStringLiteral("Subject and message must not be nil and have at least more than 1 character");

    // Starts with the signed-in user's own address as the first copy address.
    ContactViewModel();
    virtual ~ContactViewModel() = default;

    QStringList listingIDs;
    // In the order entered; the same address may be listed twice.
    QStringList ccEmails;
    std::optional<QString> subject;
    std::optional<QString> message;

    // The look of the copy bubbles: the user's own address first, then removable ones.
    QList<TagViewMode> ccTagViewModes() const;
    // Typing takes one more address while fewer than two are listed.
    TagListViewMode ccTagListViewMode() const;
    std::optional<QString> userEmail() const;
    bool canSendEmail() const;

    // {"contact": {...}} of one mail about one listing; "cc" only when there is a copy address.
    static QJsonObject singleListingBody(const QString& listingID, const QString& subject, const QString& message,
        const QString& name, const QString& fromEmail, const QString& toName, const QStringList& toEmails,
        const std::optional<QStringList>& ccEmails = std::nullopt);
    // {"contact": {...}} of separate mails to the agents of each listing, from the signed-in user. The
    // user's own address is left out of the copies: the server copies the sender anyway.
    static QJsonObject severalListingsBody(
        const QStringList& listingIDs, const QString& subject, const QString& message, const QStringList& ccEmails);

    static void sendEmailToAgents(const QString& listingID, const QString& subject, const QString& message,
        const QString& name, const QString& fromEmail, const QString& toName, const QStringList& toEmails,
        const std::optional<QStringList>& ccEmails, SuccessClosure successClosure, ErrorClosure errorClosure);
    static void sendSeperatedEmailsToAgents(const QStringList& listingIDs, const QString& subject,
        const QString& message, const QStringList& ccEmails, SuccessClosure successClosure, ErrorClosure errorClosure);
    // Sends the model's input, or reports at once, sending nothing, when it is incomplete.
    void sendEmailsToAgents(SuccessClosure successClosure, ErrorClosure errorClosure) const;
};
