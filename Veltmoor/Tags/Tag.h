#pragma once

#include "Veltmoor/Tags/TagContext.h"
#include "Veltmoor/Tags/TagType.h"
#include "VeltmoorUtils/Enums/TagViewMode.h"

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

// One of the user's labels on listings and buildings, as a value: each holder (a list model, a
// screen's selection, a row) has its own copy, and a change reaches another holder only when it is
// written back. Listings, buildings and items carry theirs in a TagList.
class Tag
{
public:
    static const QString kTagIDKey;
    static const QString kIDKey;
    static const QString kNameKey;
    static const QString kTextKey;
    static const QString kCountKey;
    static const QString kTaggerIDKey;
    static const QString kAlertKey;
    static const QString kClientIDKey;
    static const QString kFullNameKey;
    static const QString kContextKey;

    // A tag made on the device before the server knows it: id 0, standard context, nothing shared.
    explicit Tag(const QString& name = QString(), qint64 taggingsCount = 1);
    // The server's tag object; nothing when neither "name" nor "text" holds a text. "id" is read only
    // when it holds a whole number, else "tag_id"; "tagger_id" only as a whole number.
    static std::optional<Tag> fromRawData(const QJsonObject& rawData);

    // The longest name the service keeps, in characters as the user sees them.
    static constexpr int kMaximumNameLength = 200;
    // Why `name` cannot be a tag's name, in words for the user; nothing when it can be sent.
    static std::optional<QString> nameLengthProblem(const QString& name);

    // The server's identifier; 0 for a tag made on the device.
    qint64 id = 0;
    // The text the tag was built with: the list filter and the name order go by it.
    QString name;
    // The tag's current text, which the editor changes while the user types: equality, every lookup by
    // text, the rows and the requests go by it.
    QString originalName;
    // How many items carry the tag; -1 when the server sent no count.
    qint64 taggingsCount = -1;
    TagContext context;
    std::optional<QString> taggerID;
    bool isAlerted = false;
    std::optional<qint64> clientID;
    std::optional<QString> clientFullName;
    // The mark in tag lists; never read from or sent to the server.
    bool isSelected = false;

    TagType type() const { return clientID ? TagType::sharedWithClient : TagType::otherTags; }
    QString idString() const { return QString::number(id); }
    // Standard tags in the brand colour, system tags in grey.
    QColor color() const;
    TagViewMode tagViewMode() const { return TagViewMode::labelAndButton; }
    // The client's name for a tag shared with a client, when the server named one.
    std::optional<QString> clientName() const;
    // The body of an update: {"name": originalName, "alert": isAlerted}.
    QJsonObject updateParams() const;

    // One tag for the user: the same current text in the same context, whatever the ids.
    friend bool operator==(const Tag& a, const Tag& b)
    {
        return a.originalName == b.originalName && a.context == b.context;
    }
    friend bool operator!=(const Tag& a, const Tag& b) { return !(a == b); }
};

// Built from what equality compares, so a device-made tag (id 0) and the server's tag of the same text
// meet in a set or a dictionary.
inline size_t qHash(const Tag& tag, size_t seed = 0)
{
    return qHashMulti(seed, tag.originalName, int(TagContext::Value(tag.context)));
}
