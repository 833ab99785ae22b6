#pragma once

#include "Veltmoor/Network/BaseModel.h"

#include <QDateTime>
#include <QJsonObject>

#include <memory>
#include <optional>

class Conversation;

// One message of a discussion.
class Comment : public BaseModel
{
public:
    static const QString kBodyKey;
    static const QString kCommentableTypeKey;
    static const QString kTitleKey;
    static const QString kSubjectKey;
    static const QString kCreatedAt;
    static const QString kUpdatedAt;
    static const QString kCreatedAtTimestamp;
    static const QString kUpdatedAtTimestamp;
    static const QString kAgoKey;
    static const QString kUserIsOwnerKey;
    static const QString kEmailKey;
    static const QString kSenderNameKey;
    static const QString kIDKey;

    // Never fails. A message without a text "body" keeps an empty body.
    explicit Comment(const QJsonObject& rawData);

    // A message the user is sending: only its text, owned by the user, dated now, without an id until
    // the server has it.
    static std::shared_ptr<Comment> local(const QString& body);

    // HTML tags removed.
    QString body;
    QString commentableType;
    QString title;
    QString subject;
    // The creation time as the server wrote it (the precise one when given).
    QString createdAt;
    QDateTime createdDate;
    QDateTime updatedDate;
    QDateTime createdDateTimestamp;
    QDateTime updatedDateTimestamp;
    QString ago;
    // The message is the signed-in user's own.
    bool userIsOwner = false;
    QString email;
    // The synthetic first message of a discussion without messages.
    bool isDummy = false;
    QString senderName;
    // The server's number of the message; none for a message not yet stored.
    std::optional<qint64> id;

    // The line that stands for a discussion's synthetic first message ("Sent to …", "Sent by …", "Sent …").
    static QString createDummyBody(const Conversation& conversation);

    // The two fixed time patterns of the service, read the same under every device locale, calendar and
    // numbering system: "yyyy-MM-dd HH:mm ZZZZ" and "yyyy-MM-dd HH:mm:ss:SSS ZZZZ". None when the text
    // does not match.
    static std::optional<QDateTime> minuteDateFromText(const QString& text);
    static std::optional<QDateTime> timestampFromText(const QString& text);

    // Keyed archiving: every field that was read; absent values are left out.
    static QString codingClassName();
    QString archivedClassName() const override { return codingClassName(); }
    void encode(platform::KeyedArchiver& archiver) const override;
    static QJsonObject decodeToDict(const platform::KeyedUnarchiver& coder);
    static std::shared_ptr<Comment> fromCoder(platform::KeyedUnarchiver& coder);
};
