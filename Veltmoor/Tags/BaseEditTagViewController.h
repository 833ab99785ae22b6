#pragma once

#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Tags/BaseTagsViewController.h"
#include "Veltmoor/Tags/Tag.h"
#include "platform/ui/IndexPath.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <optional>

// The tag list screens that change tags: every tag the screen knows and the listings and buildings it
// tags, kept in step locally when a tag is put on them or taken off (the caller talks to the server), the
// one-tag editor's reports of a deleted or duplicated tag, and the scroll to a new tag with its flash.
class BaseEditTagViewController : public BaseTagsViewController
{
    Q_OBJECT

public:
    static constexpr double flashDelay = 0.3;
    static constexpr double flashInDuration = 0.5;
    static constexpr double flashOutDuration = 0.8;

    explicit BaseEditTagViewController(QObject* parent = nullptr);

    // Every tag the screen knows (copies); the subclasses set it after a fetch.
    QList<Tag> allTags;
    QList<Entity> selectedEntities;

    // Keyed by originalName; of tags sharing a text, the last one.
    QHash<QString, Tag> tagHashByName() const;
    QStringList listingEntityIDs() const;
    QStringList buildingEntityIDs() const;

    // Puts the tag on the selected items that do not carry it yet (or takes it off those that do) and
    // moves its count by that many; the tag joins allTags when no equal tag is there. Returns the tag with
    // its new count.
    Tag addOrRemoveTag(const Tag& tag, bool add, bool updateTaggingsCount = true);
    // How many of the items' tags are this tag: the same id, or for a tag not yet on the server (id 0)
    // an equal one.
    int countNumberOfExistingTag(const Tag& tag, const QList<Entity>& entities) const;
    // Replaces the first tag of allTags with the same id.
    void updateTags(const Tag& tag);
    std::optional<Tag> tagByName(const QString& name) const;

    virtual void pushEditTagTableViewController(const Tag& tag);
    // Where the row of the tag of that name stands; the base has no tag table.
    virtual std::optional<platform::IndexPath> indexPathOfTagName(const QString& name);
    // Scrolls the new tag's row to the top and flashes it a moment later.
    virtual void scrollToNewTag(const QString& name);
    // The flash of the row at the index path the timer carries.
    virtual void timerHandler(const QVariant& userInfo);
    virtual void duplicatedTag(const Tag& tag, const Tag& originalTag);
    virtual void deletedTag(const Tag& tag);

protected:
    QList<Entity> listingEntities() const;
    QList<Entity> buildingEntities() const;

private:
    // Whether the item carries the tag (same id, or equal for a tag with id 0).
    static bool carries(const Tag& held, const Tag& tag);
};
