#pragma once

#include "Veltmoor/Tags/BaseTagsVewModel.h"
#include "Veltmoor/Tags/Tag.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The model of the tag-and-untag screen: the user's tags (from the base) and the request that puts one
// tag on listings and buildings, or takes it off them.
class EditTagsViewModel : public BaseTagsVewModel
{
public:
    // The tag the service answered with: the requested name, the number of items sent as its count and
    // the service's id; none when the answer named no id.
    using TagClosure = std::function<void(const std::optional<Tag>&)>;

    EditTagsViewModel() = default;

    // The screen's entry. Refuses a request without any item (code -1) before returning. With reloadTags
    // the user's tags are fetched again after the change, so tags() already holds a new tag when
    // tagClosure runs; a failed reload goes to errorClosure. Exactly one closure runs, once.
    void setTag(const QString& name, bool addTag, const QStringList& listingIDs, const QStringList& buildingIDs,
        bool reloadTags, TagClosure tagClosure, ErrorClosure errorClosure);

    // One request per kind of item, both in flight together, joined into one answer on the main thread.
    // When one kind is refused and the other taken, the taken change is sent back once in reverse before
    // the error is reported, so the service is left as it was and a screen that undoes its own change
    // agrees with it. Exactly one closure runs, once, also when nothing was sent (no tag then).
    static void setTag(const QString& name, bool addTag, const QStringList& listingIDs,
        const QStringList& buildingIDs, TagClosure tagClosure, ErrorClosure errorClosure);

    // POST "/tags/set_tag" with {"tag": {"type", "id": ids, "name", "add"}}: puts the tag named `name` on
    // the items of one kind ("Listing" or "Building"), or takes it off them. The answer object goes to
    // dictionaryClosure, any failure (an answer that is no object included) to errorClosure, both on the
    // main thread.
    static APIClient::RequestHandle setTag(const QString& name, bool addTag, const QString& type,
        const QStringList& ids, DictionaryClosure dictionaryClosure, ErrorClosure errorClosure);

    static inline const QString listingType = QStringLiteral("Listing");
    static inline const QString buildingType = QStringLiteral("Building");

private:
    // The guard of the reload step, so an answer arriving after the model went does not touch it.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
