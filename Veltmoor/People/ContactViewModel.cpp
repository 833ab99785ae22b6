#include "Veltmoor/People/ContactViewModel.h"

#include "Veltmoor/Network/ViewModelError.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUtils/Extension/StringExtensions.h"

#include <QJsonArray>

ContactViewModel::ContactViewModel()
{
    if (const std::optional<QString> own = userEmail())
        ccEmails.append(*own);
}

QList<TagViewMode> ContactViewModel::ccTagViewModes() const
{
    return { TagViewMode::labelOnly, TagViewMode::labelAndButton };
}

TagListViewMode ContactViewModel::ccTagListViewMode() const
{
    return ccEmails.size() < ccTagViewModes().size() ? TagListViewMode::typeAddition : TagListViewMode::none;
}

std::optional<QString> ContactViewModel::userEmail() const
{
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    return user ? std::optional<QString>(user->email()) : std::nullopt;
}

bool ContactViewModel::canSendEmail() const
{
    return subject && message && StringExtension::length(*subject) >= 1 && StringExtension::length(*message) >= 1
        && !listingIDs.isEmpty();
}

QJsonObject ContactViewModel::singleListingBody(const QString& listingID, const QString& subject,
    const QString& message, const QString& name, const QString& fromEmail, const QString& toName,
    const QStringList& toEmails, const std::optional<QStringList>& ccEmails)
{
    QJsonObject contact { { QStringLiteral("name"), name }, { QStringLiteral("addressee_name"), toName },
        { QStringLiteral("addressee"), QJsonArray::fromStringList(toEmails) }, { QStringLiteral("subject"), subject },
        { QStringLiteral("message"), message }, { QStringLiteral("email"), fromEmail },
        { QStringLiteral("listing_id"), listingID } };
    if (ccEmails && !ccEmails->isEmpty())
        contact.insert(QStringLiteral("cc"), ccEmails->join(u','));
    return QJsonObject { { QStringLiteral("contact"), contact } };
}

QJsonObject ContactViewModel::severalListingsBody(
    const QStringList& listingIDs, const QString& subject, const QString& message, const QStringList& ccEmails)
{
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    const QString name = user ? user->firstName() : QString();
    const QString own = user ? user->email() : QString();
    QStringList copies;
    for (const QString& address : ccEmails)
        if (address != own)
            copies.append(address);
    QJsonObject contact { { QStringLiteral("name"), name }, { QStringLiteral("listing_ids"), listingIDs.join(u',') },
        { QStringLiteral("subject"), subject }, { QStringLiteral("message"), message } };
    if (!copies.isEmpty())
        contact.insert(QStringLiteral("cc"), copies.join(u','));
    return QJsonObject { { QStringLiteral("contact"), contact } };
}

void ContactViewModel::sendEmailToAgents(const QString& listingID, const QString& subject, const QString& message,
    const QString& name, const QString& fromEmail, const QString& toName, const QStringList& toEmails,
    const std::optional<QStringList>& ccEmails, SuccessClosure successClosure, ErrorClosure errorClosure)
{
    APIClient::contactBrokersForAListingV2(
        singleListingBody(listingID, subject, message, name, fromEmail, toName, toEmails, ccEmails),
        std::move(successClosure), std::move(errorClosure));
}

void ContactViewModel::sendSeperatedEmailsToAgents(const QStringList& listingIDs, const QString& subject,
    const QString& message, const QStringList& ccEmails, SuccessClosure successClosure, ErrorClosure errorClosure)
{
    APIClient::contactBrokersForListingsV2(severalListingsBody(listingIDs, subject, message, ccEmails),
        std::move(successClosure), std::move(errorClosure));
}

void ContactViewModel::sendEmailsToAgents(SuccessClosure successClosure, ErrorClosure errorClosure) const
{
    if (subject && message && canSendEmail()) {
        sendSeperatedEmailsToAgents(
            listingIDs, *subject, *message, ccEmails, std::move(successClosure), std::move(errorClosure));
        return;
    }
    if (errorClosure)
        errorClosure(makeViewModelError(QVariantMap { { ViewModelError::messageKey, invalidInputMessage } }));
}
