#pragma once

#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Results/ListingViewModel.h"
#include "Veltmoor/Search/EntitySortingKey.h"
#include "Veltmoor/Tags/Tag.h"
#include "platform/ui/IndexPath.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

// The model of every list of the user's tags: the tags as the server last sent them, the text typed over
// the list and the texts of the tags chosen on the screen, with what the table shows derived from
// them (the filtered tags in two sections, shared with a client and the others), and the server's tag
// operations. It holds its own copies of the tags: a screen that changes one writes it back.
class BaseTagsVewModel : public ListingViewModel
{
public:
    using RequestHandle = APIClient::RequestHandle;
    using SuccessClosure = APIClient::SuccessClosure;
    using DictionaryClosure = APIClient::DictionaryClosure;
    using ErrorClosure = APIClient::ErrorClosure;
    using TagsClosure = std::function<void(const QList<Tag>&)>;

    BaseTagsVewModel() = default;

    // ---- Stored state
    QString searchText;
    // The texts (originalName) of the tags chosen on the screen.
    QSet<QString> selectedTags;
    EntitySortingKey entitySortingKey = EntitySortingKey::dateAdded;

    // All of the user's tags, in the order of the last fetch.
    const QList<Tag>& tags() const { return m_tags; }
    void setTags(const QList<Tag>& tags) { m_tags = tags; }
    QList<Tag>& mutableTags() { return m_tags; }

    // ---- Derived, afresh on every read
    // The tags whose lower-cased name holds the lower-cased search text, in stored order; all of them for
    // an empty search.
    QList<Tag> filteredTags() const;
    QList<Tag> sharedTags() const;
    QList<Tag> otherTags() const;
    // 0, 1 or 2: one section for the shared tags and one for the others, each only when it has tags.
    int numberOfTagSections() const;
    // Keyed by originalName; of tags sharing a text, the last one.
    QHash<QString, Tag> tagHashByName() const;
    // The chosen tags' ids as text, in the order of tags(); texts without a tag are skipped.
    QStringList selectedTagIDs() const;
    // The chosen tags' names, every character but letters percent-encoded, in the order of tags(); a name
    // that has no encoding (a lone surrogate) is left out, never sent as it is.
    QStringList selectedTagNames() const;

    // ---- Operations
    // Replaces tags() with the server's list, sorted by name; on failure tags() stay as they were and
    // only errorClosure runs.
    RequestHandle fetchTags(SuccessClosure successClosure, ErrorClosure errorClosure);
    // Saves the tag's current text and alert flag; the stored tag of the same id takes the answer's text
    // and alert. An answer that is no tag is an error: errorClosure, not successClosure.
    RequestHandle updateTag(const Tag& tag, SuccessClosure successClosure, ErrorClosure errorClosure);
    RequestHandle copyTag(
        const Tag& tag, const QString& newName, DictionaryClosure dictionaryClosure, ErrorClosure errorClosure);
    // Sets searchText to `name`, then whether any stored tag has exactly that originalName.
    bool isExistingTag(const QString& name);
    // "Shared with clients" (a broker) or "Shared with agents" for section 0 while there are shared
    // tags; "Other Tags" otherwise.
    QString tagSectionTitle(int section) const;
    // The tags of a section: section 0 is the shared tags when there are any; any other section the rest.
    QList<Tag> tags(int section) const;
    std::optional<platform::IndexPath> indexPathOfTagName(const QString& name) const;
    // Replaces the first stored tag of the same id.
    void updateTags(const Tag& tag);

    // ---- The server's tag calls
    // GET "/tags": the objects of the answer that read as tags, sorted by lower-cased name. Elements that are
    // not objects are skipped, so a damaged list still ends in exactly one closure.
    static RequestHandle getTags(TagsClosure arrayClosure, ErrorClosure errorClosure);
    static RequestHandle createOrRemoveTag(
        const QJsonObject& params, DictionaryClosure dictionaryClosure, ErrorClosure errorClosure);
    // {"tag": {"context", "name", "new_name"}}.
    static RequestHandle copyTag(const TagContext& context, const QString& name, const QString& newName,
        DictionaryClosure dictionaryClosure, ErrorClosure errorClosure);
    static RequestHandle updateTag(const QString& tagID, const QJsonObject& params,
        DictionaryClosure dictionaryClosure, ErrorClosure errorClosure);
    static RequestHandle deleteTag(const QString& tagID, SuccessClosure successClosure, ErrorClosure errorClosure);
    static RequestHandle getTaggableItems(
        const QVariantMap& params, DictionaryClosure dictionaryClosure, ErrorClosure errorClosure);

    // The tags of all the items, each distinct tag (same text and context) once, in first-seen order.
    static TagList uniqueTagsFromEntities(const QList<Entity>& entities);
    // The tags of a tag-list answer, sorted: the objects that read as tags; other elements are skipped.
    static QList<Tag> tagsFromAnswer(const QJsonArray& answer);
    // Sorts by lower-cased name, compared by code point, canonically equivalent texts as equal.
    static void sortByName(QList<Tag>& tags);
    // Every character but letters (categories L and M) percent-encoded; none when the text has no UTF-8 form.
    static std::optional<QString> encodedTagName(const QString& name);

private:
    // The guard the server closures check, so an answer arriving after the model went does nothing.
    std::shared_ptr<int> m_modelAlive = std::make_shared<int>(0);
    QList<Tag> m_tags;
};
