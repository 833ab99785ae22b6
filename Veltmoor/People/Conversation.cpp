#include "Veltmoor/People/Conversation.h"

#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Models/PropertyMessageContext.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/core/Json.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"
#include "platform/core/Clock.h"

#include <algorithm>

const QString Conversation::kBrokerIdKey = QStringLiteral("broker_id");
const QString Conversation::kIDKey = QStringLiteral("id");
const QString Conversation::kContentKey = QStringLiteral("content");
const QString Conversation::kReadKey = QStringLiteral("read");
const QString Conversation::kSavedSearchKey = QStringLiteral("is_saved_search");
const QString Conversation::kPropertyKey = QStringLiteral("is_property");
const QString Conversation::kBuildingKey = QStringLiteral("is_building");
const QString Conversation::kNTypeKey = QStringLiteral("n_type");
const QString Conversation::kProfilePicturekey = QStringLiteral("profile_picture");
const QString Conversation::kCreatedDateKey = QStringLiteral("created_at");
const QString Conversation::kUpdatedDateKey = QStringLiteral("updated_at");
const QString Conversation::kClientEmailKey = QStringLiteral("client_email");
const QString Conversation::kBrokerEmailKey = QStringLiteral("broker_email");
const QString Conversation::kClientNameKey = QStringLiteral("client_name");
const QString Conversation::kCompanyKey = QStringLiteral("company");
const QString Conversation::kAgoKey = QStringLiteral("ago");
const QString Conversation::kIsSenderKey = QStringLiteral("is_sender");
const QString Conversation::kNameToShowKey = QStringLiteral("name_to_show");
const QString Conversation::kSenderKey = QStringLiteral("sender");
const QString Conversation::kFullNameKey = QStringLiteral("full_name");
const QString Conversation::kEmailKey = QStringLiteral("email");
const QString Conversation::kCompanyToShowKey = QStringLiteral("company_to_show");

namespace {

namespace json = platform::json;

// Archive keys of what the server's keys cannot carry back.
const QString kArchivedSenderEmail = QStringLiteral("sender_email");
const QString kArchivedSenderCompany = QStringLiteral("sender_company");
const QString kArchivedSenderName = QStringLiteral("sender_full_name");
const QString kArchivedNumericId = QStringLiteral("conversation_id");
const QString kArchivedCreatedDate = QStringLiteral("created_date");
const QString kArchivedUpdatedDate = QStringLiteral("updated_date");
const QString kArchivedComments = QStringLiteral("comments");

const QString* const textKeys[]
    = { &Conversation::kBrokerIdKey, &Conversation::kClientEmailKey, &Conversation::kBrokerEmailKey,
          &Conversation::kClientNameKey, &Conversation::kAgoKey, &Conversation::kNameToShowKey,
          &Conversation::kCompanyToShowKey, &Conversation::kProfilePicturekey, &Conversation::kNTypeKey };
const QString* const flagKeys[] = { &Conversation::kReadKey, &Conversation::kSavedSearchKey, &Conversation::kPropertyKey,
    &Conversation::kBuildingKey, &Conversation::kIsSenderKey };

} // namespace

Conversation::Conversation(const QJsonObject& raw)
    : BaseModel(raw)
{
    createdDate = updatedDate = platform::Clock::now().toUTC();
    brokerId = json::string(raw, kBrokerIdKey);
    content = json::integer(raw, kContentKey);
    const std::optional<QJsonObject> sender = json::object(raw, kSenderKey);
    if (sender) {
        senderName = json::string(*sender, kFullNameKey).value_or(QString());
        senderEmail = json::string(*sender, kEmailKey);
        companyName = json::string(*sender, kCompanyKey);
    }
    read = json::boolean(raw, kReadKey).value_or(false);
    savedSearch = json::boolean(raw, kSavedSearchKey).value_or(false);
    property = json::boolean(raw, kPropertyKey).value_or(false);
    building = json::boolean(raw, kBuildingKey).value_or(false);
    if (const std::optional<QString> type = json::string(raw, kNTypeKey))
        nType = *type == u"BUILDING" ? ContextType::Building : ContextType::Property;
    clientEmail = json::string(raw, kClientEmailKey).value_or(QString());
    brokerEmail = json::string(raw, kBrokerEmailKey);
    clientName = json::string(raw, kClientNameKey);
    ago = json::string(raw, kAgoKey);
    nameToShow = json::string(raw, kNameToShowKey);
    companyToShow = json::string(raw, kCompanyToShowKey);
    const QJsonValue identifier = raw.value(kIDKey);
    if (identifier.isDouble()) {
        if (const std::optional<qint64> number = json::integer(identifier))
            conversationID = *number;
    }
    if (const std::optional<QString> text = json::string(raw, kCreatedDateKey)) {
        if (const std::optional<QDateTime> date = Comment::minuteDateFromText(*text))
            createdDate = *date;
    }
    if (const std::optional<QString> text = json::string(raw, kUpdatedDateKey)) {
        if (const std::optional<QDateTime> date = Comment::minuteDateFromText(*text))
            updatedDate = *date;
    }
    isSender = json::boolean(raw, kIsSenderKey).value_or(false);
    profilePictureURL = json::string(raw, kProfilePicturekey);
    rawData = raw;
    if (const std::optional<QJsonObject> about = json::object(raw, u"subject")) {
        // Without a usable kind the flags tell a building from a listing; with neither the subject is
        // not guessed.
        std::optional<ContextType> kind = nType;
        if (!kind && *building)
            kind = ContextType::Building;
        else if (!kind && *property)
            kind = ContextType::Property;
        if (kind == ContextType::Property)
            subject = std::make_shared<Property>(*about);
        else if (kind == ContextType::Building)
            subject = std::make_shared<Building>(*about);
    }
    if (const std::optional<QList<QJsonObject>> messages = json::arrayOfObjects(raw, u"comments")) {
        if (!messages->isEmpty()) {
            QList<std::shared_ptr<Comment>> list;
            list.reserve(messages->size());
            for (const QJsonObject& message : *messages)
                list.append(std::make_shared<Comment>(message));
            comments = list;
        }
        sortComments();
    }
}

void Conversation::sortComments()
{
    if (!comments)
        return;
    auto number = [](const std::shared_ptr<Comment>& comment) -> std::optional<qint64> {
        bool ok = false;
        const qint64 value = comment->objectId().toLongLong(&ok, 10);
        return ok ? std::optional<qint64>(value) : std::nullopt;
    };
    std::stable_sort(comments->begin(), comments->end(), [&](const auto& a, const auto& b) {
        const std::optional<qint64> left = number(a);
        const std::optional<qint64> right = number(b);
        if (left && right)
            return *left < *right;
        return left.has_value() && !right.has_value();
    });
}

void Conversation::addDummyCommentIfNecessary()
{
    if (comments && !comments->isEmpty())
        return;
    auto dummy = std::make_shared<Comment>(QJsonObject());
    dummy->ago.clear();
    dummy->body.clear();
    dummy->createdDate = createdDate;
    dummy->createdDateTimestamp = createdDate;
    dummy->updatedDate = createdDate;
    dummy->isDummy = true;
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    dummy->userIsOwner = user && clientEmail != user->email();
    dummy->senderName = senderName;
    dummy->email = clientEmail;
    comments = QList<std::shared_ptr<Comment>> { dummy };
}

std::shared_ptr<MessageContext> Conversation::subjectContext() const
{
    if (auto listing = std::dynamic_pointer_cast<Property>(subject))
        return std::make_shared<PropertyMessageContext>(listing);
    if (auto place = std::dynamic_pointer_cast<Building>(subject))
        return place;
    return nullptr;
}

QString Conversation::codingClassName()
{
    return QStringLiteral("Veltmoor.Conversation");
}

void Conversation::encode(platform::KeyedArchiver& archiver) const
{
    BaseModel::encode(archiver);
    const std::pair<const QString*, const std::optional<QString>*> texts[] { { &kBrokerIdKey, &brokerId },
        { &kBrokerEmailKey, &brokerEmail }, { &kClientNameKey, &clientName }, { &kAgoKey, &ago },
        { &kNameToShowKey, &nameToShow }, { &kCompanyToShowKey, &companyToShow },
        { &kProfilePicturekey, &profilePictureURL }, { &kArchivedSenderEmail, &senderEmail },
        { &kArchivedSenderCompany, &companyName } };
    for (const auto& [key, value] : texts) {
        if (*value)
            archiver.encodeString(**value, *key);
    }
    archiver.encodeString(clientEmail, kClientEmailKey);
    archiver.encodeString(senderName, kArchivedSenderName);
    if (content)
        archiver.encodeInteger(*content, kContentKey);
    const std::pair<const QString*, const std::optional<bool>*> flags[] { { &kReadKey, &read },
        { &kSavedSearchKey, &savedSearch }, { &kPropertyKey, &property }, { &kBuildingKey, &building } };
    for (const auto& [key, value] : flags) {
        if (*value)
            archiver.encodeBool(**value, *key);
    }
    archiver.encodeBool(isSender, kIsSenderKey);
    if (nType)
        archiver.encodeString(nType->rawValue(), kNTypeKey);
    if (conversationID)
        archiver.encodeInteger(*conversationID, kArchivedNumericId);
    archiver.encodeDate(createdDate, kArchivedCreatedDate);
    archiver.encodeDate(updatedDate, kArchivedUpdatedDate);
    if (comments)
        archiver.encodeList(*comments, kArchivedComments);
}

QJsonObject Conversation::decodeToDict(const platform::KeyedUnarchiver& coder)
{
    QJsonObject dict = BaseModel::decodeToDict(coder);
    for (const QString* key : textKeys) {
        if (const std::optional<QString> text = coder.decodeString(*key))
            dict.insert(*key, *text);
    }
    for (const QString* key : flagKeys) {
        if (coder.decodeValue(*key).isValid())
            dict.insert(*key, coder.decodeBool(*key));
    }
    if (coder.decodeValue(kContentKey).isValid())
        dict.insert(kContentKey, coder.decodeInteger(kContentKey));
    QJsonObject sender;
    if (const std::optional<QString> name = coder.decodeString(kArchivedSenderName))
        sender.insert(kFullNameKey, *name);
    if (const std::optional<QString> email = coder.decodeString(kArchivedSenderEmail))
        sender.insert(kEmailKey, *email);
    if (const std::optional<QString> company = coder.decodeString(kArchivedSenderCompany))
        sender.insert(kCompanyKey, *company);
    if (!sender.isEmpty())
        dict.insert(kSenderKey, sender);
    // The numeric identifier reads back as a number, so the restored discussion can still be deleted.
    if (coder.decodeValue(kArchivedNumericId).isValid())
        dict.insert(kIDKey, coder.decodeInteger(kArchivedNumericId));
    return dict;
}

std::shared_ptr<Conversation> Conversation::fromCoder(platform::KeyedUnarchiver& coder)
{
    auto conversation = std::make_shared<Conversation>(decodeToDict(coder));
    if (const std::optional<QDateTime> date = coder.decodeDate(kArchivedCreatedDate))
        conversation->createdDate = *date;
    if (const std::optional<QDateTime> date = coder.decodeDate(kArchivedUpdatedDate))
        conversation->updatedDate = *date;
    // The messages keep the order they were archived in.
    if (auto list = coder.decodeObjectList<Comment>(kArchivedComments))
        conversation->comments = *list;
    // What was read from the server the first time is not the archive's to claim.
    conversation->rawData.reset();
    return conversation;
}
