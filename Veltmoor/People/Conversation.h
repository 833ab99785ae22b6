#pragma once

#include "Veltmoor/Enums/ContextType.h"
#include "Veltmoor/Network/BaseModel.h"
#include "Veltmoor/People/Comment.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>

#include <memory>
#include <optional>

class MessageContext;

// One discussion between an agent and a client about a listing or a building.
class Conversation : public BaseModel
{
public:
    static const QString kBrokerIdKey;
    static const QString kIDKey;
    static const QString kContentKey;
    static const QString kReadKey;
    static const QString kSavedSearchKey;
    static const QString kPropertyKey;
    static const QString kBuildingKey;
    static const QString kNTypeKey;
    static const QString kProfilePicturekey;
    static const QString kCreatedDateKey;
    static const QString kUpdatedDateKey;
    static const QString kClientEmailKey;
    static const QString kClientNameKey;
    static const QString kCompanyKey;
    static const QString kAgoKey;
    static const QString kIsSenderKey;
    static const QString kNameToShowKey;
    static const QString kSenderKey;
    static const QString kFullNameKey;
    static const QString kEmailKey;
    static const QString kCompanyToShowKey;
    static const QString kBrokerEmailKey;

    // Never fails: a value of another type than expected counts as absent.
    explicit Conversation(const QJsonObject& rawData);

    std::optional<QString> brokerId;
    // The number of the listing or building discussed.
    std::optional<qint64> content;
    QString senderName;
    std::optional<QString> senderEmail;
    std::optional<bool> read;
    std::optional<bool> savedSearch;
    std::optional<bool> property;
    std::optional<bool> building;
    std::optional<ContextType> nType;
    // The messages, oldest first once loaded; those the answer carried under "comments" until then.
    std::optional<QList<std::shared_ptr<Comment>>> comments;
    // The listing (a Property) or the building (a Building) discussed.
    std::shared_ptr<BaseModel> subject;
    std::optional<QJsonObject> rawData;
    // The other participant's picture.
    std::optional<QString> profilePictureURL;
    QDateTime updatedDate;
    QDateTime createdDate;
    QString clientEmail;
    // The agent's address: "client_email" names the client whoever asks, so a client finds a discussion
    // by its agent through this one.
    std::optional<QString> brokerEmail;
    std::optional<QString> clientName;
    std::optional<QString> companyName;
    // How many discussions the list this one came with holds on the server ("total" of that list).
    int totalConversationsInSet = 0;
    std::optional<QString> ago;
    bool isSender = false;
    // The other participant's name and company, as the server words them for the requesting user.
    std::optional<QString> nameToShow;
    std::optional<QString> companyToShow;
    // "id" when the server sent a number: the identifier of the delete call.
    std::optional<qint64> conversationID;

    // Orders the messages by their numeric identifiers (9, 10, 100); identifiers that are no numbers
    // follow, in the order they had.
    void sortComments();
    // A discussion without messages gets one synthetic first message, so its thread has a first row.
    void addDummyCommentIfNecessary();
    // The subject as something to discuss (a listing or a building), or none.
    std::shared_ptr<MessageContext> subjectContext() const;

    // Keyed archiving: every parsed field but the subject (a listing archives its discussions inside
    // itself, so it is their subject); absent values are left out. Archives holding only the smaller
    // set of keys ("id", "broker_id", "content", the four flags, "n_type") still read.
    static QString codingClassName();
    QString archivedClassName() const override { return codingClassName(); }
    void encode(platform::KeyedArchiver& archiver) const override;
    static QJsonObject decodeToDict(const platform::KeyedUnarchiver& coder);
    static std::shared_ptr<Conversation> fromCoder(platform::KeyedUnarchiver& coder);
};
