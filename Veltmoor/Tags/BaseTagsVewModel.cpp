/*
 * Answers the tag table's questions from one stored list, filtering it anew on each call:
 * filteredTags applies searchText, sharedTags and otherTags split the result by type, and the
 * section count, titles, rows and index paths build on that split. An index path therefore holds
 * only until searchText or m_tags changes. Server lists are parsed and sorted in getTags before
 * fetchTags stores them, while updateTag and updateTags change a stored tag in place and do not
 * sort again. Selection and lookup go by originalName, whereas search and sorting go by name.
 */
#include "Veltmoor/Tags/BaseTagsVewModel.h"

#include "Veltmoor/User/UserManager.h"
#include "platform/core/Json.h"
#include "platform/core/Text.h"

#include <QJsonArray>

#include <algorithm>

namespace {

const QString otherTagsTitle = QStringLiteral("Other Tags");

} // namespace

QList<Tag> BaseTagsVewModel::filteredTags() const
{
    // The text is not trimmed, so a single space is a real search that keeps just the names
    // containing a space.
    const QString search = searchText.toLower();
    if (search.isEmpty())
        return m_tags;
    QList<Tag> matching;
    for (const Tag& tag : m_tags) {
        if (tag.name.toLower().contains(search))
            matching.append(tag);
    }
    return matching;
}

QList<Tag> BaseTagsVewModel::sharedTags() const
{
    QList<Tag> shared;
    for (const Tag& tag : filteredTags()) {
        if (tag.type() == TagType::sharedWithClient)
            shared.append(tag);
    }
    return shared;
}

QList<Tag> BaseTagsVewModel::otherTags() const
{
    QList<Tag> other;
    for (const Tag& tag : filteredTags()) {
        if (tag.type() == TagType::otherTags)
            other.append(tag);
    }
    return other;
}

// Counts after the search filter, so typing can take the table from two sections to one or to
// none.
int BaseTagsVewModel::numberOfTagSections() const
{
    bool anyShared = false;
    bool anyOther = false;
    for (const Tag& tag : filteredTags()) {
        (tag.type() == TagType::sharedWithClient ? anyShared : anyOther) = true;
        if (anyShared && anyOther)
            break;
    }
    return (anyShared ? 1 : 0) + (anyOther ? 1 : 0);
}

QHash<QString, Tag> BaseTagsVewModel::tagHashByName() const
{
    QHash<QString, Tag> hash;
    hash.reserve(m_tags.size());
    for (const Tag& tag : m_tags)
        hash.insert(tag.originalName, tag);
    return hash;
}

// Position comes from the first tag with a chosen text, the id from the last one. With stored tags
// A (id 1), B (id 2), A (id 3) and both texts chosen, the result is "3", "2".
QStringList BaseTagsVewModel::selectedTagIDs() const
{
    const QHash<QString, Tag> byName = tagHashByName();
    QStringList ids;
    QSet<QString> seen;
    for (const Tag& tag : m_tags) {
        if (!selectedTags.contains(tag.originalName) || seen.contains(tag.originalName))
            continue;
        seen.insert(tag.originalName);
        ids.append(byName.value(tag.originalName).idString());
    }
    return ids;
}

// Handles duplicate texts as selectedTagIDs does, but a name without an encoding drops out here,
// so the two lists can differ in length and must not be paired by index.
QStringList BaseTagsVewModel::selectedTagNames() const
{
    const QHash<QString, Tag> byName = tagHashByName();
    QStringList names;
    QSet<QString> seen;
    for (const Tag& tag : m_tags) {
        if (!selectedTags.contains(tag.originalName) || seen.contains(tag.originalName))
            continue;
        seen.insert(tag.originalName);
        if (std::optional<QString> encoded = encodedTagName(byName.value(tag.originalName).name))
            names.append(*encoded);
    }
    return names;
}

std::optional<QString> BaseTagsVewModel::encodedTagName(const QString& name)
{
    // Letters of any script stay as they are; digits, spaces and marks of punctuation are encoded.
    static constexpr char hex[] = "0123456789ABCDEF";
    QString encoded;
    // Room for one encoded byte per UTF-16 unit, which fits ASCII exactly; a character with a
    // longer UTF-8 form may still make the string grow.
    encoded.reserve(name.size() * 3);
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t code = name.at(i).unicode();
        qsizetype units = 1;
        if (QChar::isHighSurrogate(code)) {
            // One unpaired surrogate rejects the whole name, because toUtf8 would put a substitute
            // character in its place and a different name would be sent.
            if (i + 1 >= name.size() || !name.at(i + 1).isLowSurrogate())
                return std::nullopt;
            code = QChar::surrogateToUcs4(name.at(i), name.at(i + 1));
            units = 2;
        } else if (QChar::isLowSurrogate(code)) {
            return std::nullopt;
        }
        const QChar::Category category = QChar::category(code);
        // Both range tests rely on the order of QChar::Category, where the five letter categories
        // are adjacent and so are the three mark categories. Marks are kept so that an accent
        // stored as a separate character stays with its letter.
        const bool letter = category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other;
        const bool mark = category >= QChar::Mark_NonSpacing && category <= QChar::Mark_Enclosing;
        if (letter || mark) {
            encoded.append(name.mid(i, units));
        } else {
            // Each UTF-8 byte becomes a percent sign and two upper-case hex digits: "A 1" gives
            // "A%20%31", and U+1F600, two units here, gives "%F0%9F%98%80".
            for (const char byte : QString(name.mid(i, units)).toUtf8()) {
                encoded.append(u'%');
                encoded.append(QLatin1Char(hex[(uchar(byte) >> 4) & 0xF]));
                encoded.append(QLatin1Char(hex[uchar(byte) & 0xF]));
            }
        }
        // Skips the low half of a surrogate pair that has just been handled; for a single unit
        // this adds nothing.
        i += units - 1;
    }
    return encoded;
}

BaseTagsVewModel::RequestHandle BaseTagsVewModel::fetchTags(SuccessClosure successClosure, ErrorClosure errorClosure)
{
    std::weak_ptr<int> alive = m_modelAlive;
    return getTags(
        [this, alive, successClosure = std::move(successClosure)](const QList<Tag>& received) {
            // The closure holds a bare this, so the check must come before any use of a member.
            // Once the model is gone, successClosure does not run either.
            if (alive.expired())
                return;
            m_tags.clear();
            m_tags = received;
            if (successClosure)
                successClosure();
        },
        std::move(errorClosure));
}

BaseTagsVewModel::RequestHandle BaseTagsVewModel::updateTag(
    const Tag& tag, SuccessClosure successClosure, ErrorClosure errorClosure)
{
    std::weak_ptr<int> alive = m_modelAlive;
    // Copied because tag is a reference that may no longer be valid when the answer arrives.
    const qint64 sentID = tag.id;
    return updateTag(
        tag.idString(), tag.updateParams(),
        [this, alive, sentID, successClosure = std::move(successClosure), errorClosure](const QJsonObject& answer) {
            // An answer that says nothing of the tag is no confirmation of the change.
            const std::optional<Tag> saved = Tag::fromRawData(answer);
            if (!saved) {
                if (errorClosure)
                    errorClosure(APIClient::couldNotParseError(answer));
                return;
            }
            // Guards just the write to m_tags: successClosure runs even when the model is gone or
            // no longer holds the tag. The other fields of the stored tag keep their local values,
            // and its place in the list stays the same even if its text changed.
            if (!alive.expired()) {
                const auto stored = std::find_if(
                    m_tags.begin(), m_tags.end(), [sentID](const Tag& held) { return held.id == sentID; });
                if (stored != m_tags.end()) {
                    stored->isAlerted = saved->isAlerted;
                    stored->originalName = saved->originalName;
                }
            }
            if (successClosure)
                successClosure();
        },
        errorClosure);
}

BaseTagsVewModel::RequestHandle BaseTagsVewModel::copyTag(
    const Tag& tag, const QString& newName, DictionaryClosure dictionaryClosure, ErrorClosure errorClosure)
{
    // The tag to copy is named to the server by its context and originalName, not by its id.
    return copyTag(tag.context, tag.originalName, newName, std::move(dictionaryClosure), std::move(errorClosure));
}

bool BaseTagsVewModel::isExistingTag(const QString& name)
{
    searchText = name;
    // Looks through all stored tags, not the filtered ones, and is case-sensitive: "vip" does not
    // match a stored "VIP", although the search itself ignores case.
    return std::any_of(m_tags.cbegin(), m_tags.cend(), [&name](const Tag& tag) { return tag.originalName == name; });
}

QString BaseTagsVewModel::tagSectionTitle(int section) const
{
    if (section != 0)
        return otherTagsTitle;
    // With no shared tags left after filtering, the others move up into section 0, and the title
    // has to follow them as tags(section) does.
    if (sharedTags().isEmpty())
        return otherTagsTitle;
    return UserManager::sharedManager().currentUserRole() == Role::Broker ? QStringLiteral("Shared with clients")
                                                                          : QStringLiteral("Shared with agents");
}

// A section must be below numberOfTagSections: with no shared tags, sections 0 and 1 would both
// return the other tags.
QList<Tag> BaseTagsVewModel::tags(int section) const
{
    if (section != 0)
        return otherTags();
    QList<Tag> shared = sharedTags();
    return shared.isEmpty() ? otherTags() : shared;
}

// Finds a tag only while the search lets it through; one that is filtered out gives no path even
// though it is stored. Of several tags with that text, the first one shown wins.
std::optional<platform::IndexPath> BaseTagsVewModel::indexPathOfTagName(const QString& name) const
{
    const int sections = numberOfTagSections();
    for (int section = 0; section < sections; ++section) {
        const QList<Tag> list = tags(section);
        for (int row = 0; row < list.size(); ++row) {
            if (list.at(row).originalName == name)
                return platform::IndexPath(section, row);
        }
    }
    return std::nullopt;
}

// An id that is not stored changes nothing; the tag is not added.
void BaseTagsVewModel::updateTags(const Tag& tag)
{
    const auto stored = std::find_if(m_tags.begin(), m_tags.end(), [&tag](const Tag& held) { return held.id == tag.id; });
    if (stored != m_tags.end())
        *stored = tag;
}

void BaseTagsVewModel::sortByName(QList<Tag>& tags)
{
    // Keys made once: lower-cased, composed (so canonically equivalent texts compare equal) and in code
    // points, which UTF-16 order is not past the surrogates.
    QList<std::pair<QList<uint>, qsizetype>> keys;
    keys.reserve(tags.size());
    for (qsizetype i = 0; i < tags.size(); ++i)
        keys.append({ tags.at(i).name.toLower().normalized(QString::NormalizationForm_C).toUcs4(), i });
    // Only the texts are compared, and the stable sort leaves equal ones in their incoming order:
    // "beta", "Alpha", "ALPHA" becomes "Alpha", "ALPHA", "beta".
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<Tag> sorted;
    sorted.reserve(tags.size());
    // The indexes refer to the unsorted list, so tags must keep its order until every element has
    // been moved out, once each.
    for (const auto& key : keys)
        sorted.append(std::move(tags[key.second]));
    tags = std::move(sorted);
}

QList<Tag> BaseTagsVewModel::tagsFromAnswer(const QJsonArray& answer)
{
    QList<Tag> tags;
    tags.reserve(answer.size());
    for (const QJsonValue& element : answer) {
        if (!element.isObject())
            continue;
        if (std::optional<Tag> tag = Tag::fromRawData(element.toObject()))
            tags.append(std::move(*tag));
    }
    sortByName(tags);
    return tags;
}

BaseTagsVewModel::RequestHandle BaseTagsVewModel::getTags(TagsClosure arrayClosure, ErrorClosure errorClosure)
{
    return APIClient::getTagsV2(
        [arrayClosure = std::move(arrayClosure)](const QJsonArray& answer) {
            if (arrayClosure)
                arrayClosure(tagsFromAnswer(answer));
        },
        std::move(errorClosure));
}

BaseTagsVewModel::RequestHandle BaseTagsVewModel::createOrRemoveTag(
    const QJsonObject& params, DictionaryClosure dictionaryClosure, ErrorClosure errorClosure)
{
    return APIClient::createOrRemoveTagV2(params, std::move(dictionaryClosure), std::move(errorClosure));
}

BaseTagsVewModel::RequestHandle BaseTagsVewModel::copyTag(const TagContext& context, const QString& name,
    const QString& newName, DictionaryClosure dictionaryClosure, ErrorClosure errorClosure)
{
    const QJsonObject body { { QStringLiteral("tag"),
        QJsonObject { { QStringLiteral("context"), context.rawValue() }, { QStringLiteral("name"), name },
            { QStringLiteral("new_name"), newName } } } };
    return APIClient::copyTagsV2(body, std::move(dictionaryClosure), std::move(errorClosure));
}

BaseTagsVewModel::RequestHandle BaseTagsVewModel::updateTag(const QString& tagID, const QJsonObject& params,
    DictionaryClosure dictionaryClosure, ErrorClosure errorClosure)
{
    return APIClient::updateTag(tagID, params, std::move(dictionaryClosure), std::move(errorClosure));
}

BaseTagsVewModel::RequestHandle BaseTagsVewModel::deleteTag(
    const QString& tagID, SuccessClosure successClosure, ErrorClosure errorClosure)
{
    return APIClient::deleteTag(tagID, std::move(successClosure), std::move(errorClosure));
}

BaseTagsVewModel::RequestHandle BaseTagsVewModel::getTaggableItems(
    const QVariantMap& params, DictionaryClosure dictionaryClosure, ErrorClosure errorClosure)
{
    return APIClient::getTaggedItemsV2(params, std::move(dictionaryClosure), std::move(errorClosure));
}

TagList BaseTagsVewModel::uniqueTagsFromEntities(const QList<Entity>& entities)
{
    TagList unique;
    QSet<Tag> seen;
    for (const Entity& entity : entities) {
        for (const std::shared_ptr<Tag>& tag : entity.tags()) {
            // Equality is judged on the tag's value, not its pointer, so equal tags held by
            // different items count once. The list receives the first pointer met, not a copy: a
            // change made through it is seen by whoever else holds that pointer.
            if (!tag || seen.contains(*tag))
                continue;
            seen.insert(*tag);
            unique.append(tag);
        }
    }
    return unique;
}
