#include "Veltmoor/People/Comment.h"

#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Json.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"
#include "platform/core/Clock.h"

#include <QRegularExpression>
#include <QTimeZone>

const QString Comment::kBodyKey = QStringLiteral("body");
const QString Comment::kCommentableTypeKey = QStringLiteral("commentable_type");
const QString Comment::kTitleKey = QStringLiteral("title");
const QString Comment::kSubjectKey = QStringLiteral("subject");
const QString Comment::kCreatedAt = QStringLiteral("created_at");
const QString Comment::kUpdatedAt = QStringLiteral("updated_at");
const QString Comment::kCreatedAtTimestamp = QStringLiteral("created_at_timestamp");
const QString Comment::kUpdatedAtTimestamp = QStringLiteral("updated_at_timestamp");
const QString Comment::kAgoKey = QStringLiteral("ago");
const QString Comment::kUserIsOwnerKey = QStringLiteral("user_is_owner");
const QString Comment::kEmailKey = QStringLiteral("email");
const QString Comment::kSenderNameKey = QStringLiteral("sender_name");
const QString Comment::kIDKey = QStringLiteral("id");

namespace {

namespace json = platform::json;

// Archive keys of the fields the server's keys cannot carry back: the parsed dates and the numeric id.
const QString kArchivedCreatedDate = QStringLiteral("created_date");
const QString kArchivedUpdatedDate = QStringLiteral("updated_date");
const QString kArchivedCreatedTimestamp = QStringLiteral("created_date_timestamp");
const QString kArchivedUpdatedTimestamp = QStringLiteral("updated_date_timestamp");
const QString kArchivedNumericId = QStringLiteral("comment_id");
const QString kArchivedIsDummy = QStringLiteral("is_dummy");

// A fixed pattern is read with the POSIX locale: under a locale with another calendar or other
// digits the device's own formatter would fail on every date the service sends.
std::optional<QDateTime> posixParse(const QString& pattern, const QString& text)
{
    static const auto make = [](const QString& p) {
        platform::DateFormatter formatter(p);
        formatter.setLocale(QStringLiteral("en_US_POSIX"));
        formatter.setTimeZone(QStringLiteral("UTC"));
        return formatter;
    };
    static const platform::DateFormatter minute = make(QStringLiteral("yyyy-MM-dd HH:mm ZZZZ"));
    static const platform::DateFormatter precise = make(QStringLiteral("yyyy-MM-dd HH:mm:ss:SSS ZZZZ"));
    const platform::DateFormatter& formatter = pattern.contains(u's') ? precise : minute;
    return formatter.date(text);
}

// The offsets the service also writes ("+0000", "-04:00", "Z"), which the localized-GMT field does not
// take; digits are ASCII only, whatever the device's numbering system.
std::optional<QDateTime> offsetParse(const QString& text, bool withSeconds)
{
    static const QRegularExpression minutePattern(QStringLiteral(
        R"(^\s*([0-9]{4})-([0-9]{2})-([0-9]{2})[ T]([0-9]{2}):([0-9]{2})\s*(?:(Z|GMT|UTC)|(?:GMT|UTC)?([+-])([0-9]{2}):?([0-9]{2}))\s*$)"));
    static const QRegularExpression precisePattern(QStringLiteral(
        R"(^\s*([0-9]{4})-([0-9]{2})-([0-9]{2})[ T]([0-9]{2}):([0-9]{2}):([0-9]{2})[:.]([0-9]{1,3})\s*(?:(Z|GMT|UTC)|(?:GMT|UTC)?([+-])([0-9]{2}):?([0-9]{2}))\s*$)"));
    const QRegularExpressionMatch match = (withSeconds ? precisePattern : minutePattern).match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int zoneGroup = withSeconds ? 8 : 6;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const int seconds = withSeconds ? match.captured(6).toInt() : 0;
    const int ms = withSeconds ? match.captured(7).leftJustified(3, QLatin1Char('0')).toInt() : 0;
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), seconds, ms);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offset = 0;
    if (!match.captured(zoneGroup + 1).isEmpty()) {
        const int hours = match.captured(zoneGroup + 2).toInt();
        const int minutes = match.captured(zoneGroup + 3).toInt();
        if (hours > 18 || minutes > 59)
            return std::nullopt;
        offset = hours * 3600 + minutes * 60;
        if (match.captured(zoneGroup + 1) == QLatin1String("-"))
            offset = -offset;
    }
    return QDateTime(date, time, QTimeZone(offset)).toUTC();
}

} // namespace

std::optional<QDateTime> Comment::minuteDateFromText(const QString& text)
{
    if (std::optional<QDateTime> parsed = posixParse(QStringLiteral("minute"), text))
        return parsed->toUTC();
    return offsetParse(text, false);
}

std::optional<QDateTime> Comment::timestampFromText(const QString& text)
{
    if (std::optional<QDateTime> parsed = posixParse(QStringLiteral("seconds"), text))
        return parsed->toUTC();
    return offsetParse(text, true);
}

Comment::Comment(const QJsonObject& rawData)
    : BaseModel(rawData)
{
    const QDateTime now = platform::Clock::now().toUTC();
    createdDate = updatedDate = createdDateTimestamp = updatedDateTimestamp = now;
    if (rawData.isEmpty())
        return;
    if (const std::optional<QString> text = json::string(rawData, kBodyKey)) {
        // Everything from a '<' to the next '>' goes, tag or not; entities stay as written.
        static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
        body = QString(*text).remove(tag);
    }
    commentableType = json::string(rawData, kCommentableTypeKey).value_or(QString());
    title = json::string(rawData, kTitleKey).value_or(QString());
    subject = json::string(rawData, kSubjectKey).value_or(QString());
    ago = json::string(rawData, kAgoKey).value_or(QString());
    senderName = json::string(rawData, kSenderNameKey).value_or(QString());
    if (const std::optional<QJsonObject> sender = json::object(rawData, u"sender")) {
        if (const std::optional<QString> senderEmail = json::string(*sender, kEmailKey))
            email = *senderEmail;
    }
    if (const std::optional<QString> topEmail = json::string(rawData, kEmailKey))
        email = *topEmail;
    userIsOwner = json::boolean(rawData, kUserIsOwnerKey).value_or(false);
    if (const std::optional<QString> text = json::string(rawData, kCreatedAt)) {
        createdAt = *text;
        if (const std::optional<QDateTime> date = minuteDateFromText(*text))
            createdDate = *date;
    }
    if (const std::optional<QString> text = json::string(rawData, kUpdatedAt)) {
        if (const std::optional<QDateTime> date = minuteDateFromText(*text))
            updatedDate = *date;
    }
    if (const std::optional<QString> text = json::string(rawData, kCreatedAtTimestamp)) {
        createdAt = *text;
        if (const std::optional<QDateTime> date = timestampFromText(*text))
            createdDateTimestamp = *date;
    }
    if (const std::optional<QString> text = json::string(rawData, kUpdatedAtTimestamp)) {
        if (const std::optional<QDateTime> date = timestampFromText(*text))
            updatedDateTimestamp = *date;
    }
    const QJsonValue identifier = rawData.value(kIDKey);
    // A whole number that fits 64 bits; a larger one (never an id) is no id rather than a wrapped one.
    if (identifier.isDouble()) {
        if (const std::optional<qint64> number = json::integer(identifier))
            id = *number;
    }
}

std::shared_ptr<Comment> Comment::local(const QString& body)
{
    auto comment = std::make_shared<Comment>(QJsonObject { { kBodyKey, body }, { kUserIsOwnerKey, true } });
    // The text is shown exactly as typed: nothing in it is taken for a tag.
    comment->body = body;
    return comment;
}

QString Comment::createDummyBody(const Conversation& conversation)
{
    platform::DateFormatter formatter;
    formatter.setDateStyle(platform::DateFormatter::Style::Medium);
    formatter.setTimeStyle(platform::DateFormatter::Style::None);
    const QString date = formatter.string(conversation.createdDate);
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    if (conversation.clientName && user && conversation.senderEmail && *conversation.senderEmail == user->email())
        return QStringLiteral("Sent to ") + *conversation.clientName + QStringLiteral(" on ") + date;
    if (user && conversation.clientEmail == user->email())
        return QStringLiteral("Sent by ") + conversation.senderName + QStringLiteral(" on ") + date;
    return QStringLiteral("Sent ") + date;
}

QString Comment::codingClassName()
{
    return QStringLiteral("Veltmoor.Comment");
}

void Comment::encode(platform::KeyedArchiver& archiver) const
{
    BaseModel::encode(archiver);
    archiver.encodeString(body, kBodyKey);
    archiver.encodeString(commentableType, kCommentableTypeKey);
    archiver.encodeString(title, kTitleKey);
    archiver.encodeString(subject, kSubjectKey);
    archiver.encodeString(ago, kAgoKey);
    archiver.encodeString(createdAt, kCreatedAt);
    archiver.encodeString(email, kEmailKey);
    archiver.encodeString(senderName, kSenderNameKey);
    archiver.encodeBool(userIsOwner, kUserIsOwnerKey);
    if (isDummy)
        archiver.encodeBool(true, kArchivedIsDummy);
    if (id)
        archiver.encodeInteger(*id, kArchivedNumericId);
    archiver.encodeDate(createdDate, kArchivedCreatedDate);
    archiver.encodeDate(updatedDate, kArchivedUpdatedDate);
    archiver.encodeDate(createdDateTimestamp, kArchivedCreatedTimestamp);
    archiver.encodeDate(updatedDateTimestamp, kArchivedUpdatedTimestamp);
}

QJsonObject Comment::decodeToDict(const platform::KeyedUnarchiver& coder)
{
    QJsonObject dict = BaseModel::decodeToDict(coder);
    for (const QString& key : { kBodyKey, kCommentableTypeKey, kTitleKey, kSubjectKey, kAgoKey, kCreatedAt, kEmailKey,
             kSenderNameKey }) {
        if (const std::optional<QString> text = coder.decodeString(key))
            dict.insert(key, *text);
    }
    if (coder.decodeValue(kUserIsOwnerKey).isValid())
        dict.insert(kUserIsOwnerKey, coder.decodeBool(kUserIsOwnerKey));
    // The numeric id reads back as a number, so the restored message can be deleted again.
    if (coder.decodeValue(kArchivedNumericId).isValid())
        dict.insert(kIDKey, coder.decodeInteger(kArchivedNumericId));
    return dict;
}

std::shared_ptr<Comment> Comment::fromCoder(platform::KeyedUnarchiver& coder)
{
    auto comment = std::make_shared<Comment>(decodeToDict(coder));
    // The archive keeps the body as it was shown, already free of tags.
    if (const std::optional<QString> text = coder.decodeString(kBodyKey))
        comment->body = *text;
    comment->isDummy = coder.decodeValue(kArchivedIsDummy).isValid() && coder.decodeBool(kArchivedIsDummy);
    const std::pair<const QString*, QDateTime*> dates[] { { &kArchivedCreatedDate, &comment->createdDate },
        { &kArchivedUpdatedDate, &comment->updatedDate }, { &kArchivedCreatedTimestamp, &comment->createdDateTimestamp },
        { &kArchivedUpdatedTimestamp, &comment->updatedDateTimestamp } };
    for (const auto& [key, field] : dates) {
        if (const std::optional<QDateTime> date = coder.decodeDate(*key))
            *field = *date;
    }
    return comment;
}
