/*
 * Reads a tag from the server's JSON, writes the body of its update and answers what the screens
 * ask of it, such as its colour or whether a name is short enough. Reading fails only for lack of
 * a text; every other field falls back to a default. What is read and what is sent differ: an
 * update carries just the current text and the alert flag.
 */
#include "Veltmoor/Tags/Tag.h"

#include "platform/core/Text.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/core/Json.h"

const QString Tag::kTagIDKey = QStringLiteral("tag_id");
const QString Tag::kIDKey = QStringLiteral("id");
const QString Tag::kNameKey = QStringLiteral("name");
const QString Tag::kTextKey = QStringLiteral("text");
const QString Tag::kCountKey = QStringLiteral("taggings_count");
const QString Tag::kTaggerIDKey = QStringLiteral("tagger_id");
const QString Tag::kAlertKey = QStringLiteral("alert");
const QString Tag::kClientIDKey = QStringLiteral("client_id");
const QString Tag::kFullNameKey = QStringLiteral("full_name");
const QString Tag::kContextKey = QStringLiteral("context");

Tag::Tag(const QString& name, qint64 taggingsCount)
    : name(name)
    , originalName(name)
    , taggingsCount(taggingsCount)
{
}

std::optional<Tag> Tag::fromRawData(const QJsonObject& rawData)
{
    using namespace platform;
    std::optional<QString> text = json::string(rawData, kNameKey);
    if (!text)
        text = json::string(rawData, kTextKey);
    if (!text)
        return std::nullopt;

    Tag tag(*text, -1);
    tag.clientID = json::integer(rawData, kClientIDKey);
    tag.clientFullName = json::string(rawData, kFullNameKey);
    // With neither key present the id stays 0, the same as for a tag made on the device.
    if (const auto id = json::integer(rawData, kIDKey))
        tag.id = *id;
    else if (const auto tagID = json::integer(rawData, kTagIDKey))
        tag.id = *tagID;
    tag.taggingsCount = json::integer(rawData, kCountKey).value_or(-1);
    // A context text that is not known becomes Standard, so it does not make the whole tag
    // unreadable.
    if (const auto context = json::string(rawData, kContextKey))
        tag.context = TagContext::fromRawValue(*context).value_or(TagContext::Standard);
    if (const auto tagger = json::integer(rawData, kTaggerIDKey))
        tag.taggerID = QString::number(*tagger);
    tag.isAlerted = json::boolean(rawData, kAlertKey).value_or(false);
    return tag;
}

QColor Tag::color() const
{
    return context == TagContext::System ? UIColor::grayImage() : UIColor::tradewindLight();
}

std::optional<QString> Tag::clientName() const
{
    if (!clientID || !clientFullName || clientFullName->isEmpty())
        return std::nullopt;
    return clientFullName;
}

QJsonObject Tag::updateParams() const
{
    return QJsonObject { { QStringLiteral("name"), originalName }, { QStringLiteral("alert"), isAlerted } };
}

std::optional<QString> Tag::nameLengthProblem(const QString& name)
{
    // Counted in graphemes: a letter with a combining accent is one character, though it takes two
    // QChars. 200 characters pass; 201 give the message with both numbers.
    const int length = platform::text::graphemeCount(name);
    if (length <= kMaximumNameLength)
        return std::nullopt;
    return QStringLiteral("A tag name can have up to %1 characters; this one has %2. Please shorten it.")
        .arg(kMaximumNameLength)
        .arg(length);
}
