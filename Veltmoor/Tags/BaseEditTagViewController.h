#pragma once

#include "platform/core/Error.h"

#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Tags/BaseTagsViewController.h"
#include "Veltmoor/Tags/Tag.h"
#include "VeltmoorUI/Protocol/SlideableCell.h"
#include "platform/ui/IndexPath.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class BaseTagsVewModel;
class ListingViewModel;
class TagTableViewCell;

// The tag list screens that change tags: every tag the screen knows and the listings and buildings it
// tags, kept in step locally when a tag is put on them or taken off (the caller talks to the server), the
// one-tag editor's reports of a deleted or duplicated tag, the scroll to a new tag with its flash, and the
// tag rows with their swipe buttons (one row open at a time), their bell and the keyboard moving the list.
class BaseEditTagViewController : public BaseTagsViewController, public SlideableCellDelegate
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
    // The tag row slid open, or being slid.
    QPointer<TagTableViewCell> activeCell;
    // Whether the first tag list still has to show, once, that its rows slide.
    bool bounceTagCell = true;

    // Keyed by originalName; of tags sharing a text, the last one.
    QHash<QString, Tag> tagHashByName() const;
    QStringList listingEntityIDs() const;
    QStringList buildingEntityIDs() const;

    // What putting a tag on (or taking it off) the selected items changed: which items, and for a tag
    // taken off, the copy each carried and where in its list, so that a refused change can be taken back
    // item by item rather than by doing the opposite to every item.
    struct TagChange
    {
        QString name;
        bool add = false;
        struct Item
        {
            EntityType type = EntityType::property;
            QString objectId;
            qsizetype index = -1;
            std::shared_ptr<Tag> carried;
        };
        QList<Item> items;
    };

    // Puts the tag on the selected items that do not carry it yet (or takes it off those that do) and
    // moves its count by that many; the tag joins allTags when no equal tag is there. Returns the tag with
    // its new count; `change`, when given, learns which items changed.
    Tag addOrRemoveTag(const Tag& tag, bool add, bool updateTaggingsCount = true, TagChange* change = nullptr);
    // Takes back exactly what `change` did to the items that are still selected: a tag put on comes off
    // those items only, a tag taken off goes back onto them in its old place, and the count moves back by
    // the number of items restored. Returns the tag with that count.
    Tag undoTagChange(const Tag& tag, const TagChange& change);
    // The same on any list of items (the records they hold are the ones changed); answers how many
    // items were restored.
    static qint64 undoTagChangeOn(QList<Entity>& items, const Tag& tag, const TagChange& change);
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
    // The bell of a tag row; the screens with a tag model save it (the base has none).
    virtual void toggleAlert(const Tag& tag, const platform::IndexPath& path);
    // Whether a bell request for that tag is out.
    bool isAlertWaiting(const QString& name) const { return m_alertsWaiting.contains(name); }

    // ---- Scrolling and swiping the tag rows
    void scrollViewWillBeginDragging(platform::ScrollView*) override { m_tableViewIsScrolling = true; }
    void scrollViewDidEndDragging(platform::ScrollView*, bool) override { m_tableViewIsScrolling = false; }
    bool tableViewIsScrolling() const override { return m_tableViewIsScrolling; }
    void setTableViewIsScrolling(bool scrolling) override { m_tableViewIsScrolling = scrolling; }
    void beganInteractionWithCell(QWidget* cell) override;
    void openedCell(QWidget* cell) override;
    void closedCell(QWidget* cell) override;
    void lockTableViewScroll() override;
    void unlockTableViewScroll() override;

protected:
    QList<Entity> listingEntities() const;
    QList<Entity> buildingEntities() const;

    // The row of `tag` in the tag table, checked when the strip holds it, its swipe buttons wired: the pencil
    // opens the one-tag editor, the bell calls toggleAlert.
    platform::TableViewCell* tagRow(Tag tag, platform::TableView* table, const platform::IndexPath& path);
    // Keeps the count of selected items shown as `model` selects them.
    void showSelectionCount(ListingViewModel& model);
    // Slides the first tag row a little and back, the first time only.
    void bounceTagRowOnce();
    // Whether the table has a row at `path` now.
    bool hasTableRow(const platform::IndexPath& path);
    // Saves the tag's alert switched to the opposite of what `model` holds at the tap, never of a row's copy
    // an earlier failure may have left behind; one request per tag at a time. On the answer allTags takes
    // the saved tag and `saved` gets it (none when the model no longer holds it); on an error `failed`
    // runs with it. Neither runs once the screen is gone.
    void saveAlertSwitch(BaseTagsVewModel& model, const Tag& tag, std::function<void(const std::optional<Tag>&)> saved,
        std::function<void(const platform::Error&)> failed);
    // Empties the search of `model` and of the strip, with the bar under the strip, and lists every tag again.
    void clearTagSearch(BaseTagsVewModel& model);
    // Lays the screen out again along with the keyboard as it comes and goes.
    void followKeyboard();

    // Whether the item carries the tag (same id, or equal for a tag with id 0).
    static bool carries(const Tag& held, const Tag& tag);

private:

    bool m_tableViewIsScrolling = false;
    QSet<QString> m_alertsWaiting;
};
