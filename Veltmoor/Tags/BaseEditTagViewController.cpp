/*
 * Holds what the tag-editing screens share: putting a tag on the selected items or taking it off,
 * undoing that, opening the editor, switching alerts and handling row swipes. A change runs
 * through addOrRemoveTag, which alters selectedEntities, records each altered item in a TagChange
 * and passes the new count to allTags; undoTagChange replays that record backwards. Work that
 * finishes later holds the screen by a guarded pointer, because the screen may be gone by then.
 * Rows are found by tag name, while stored tags are updated by id.
 */
#include "Veltmoor/Tags/BaseEditTagViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Extension/KeyboardChange.h"
#include "Veltmoor/Tags/BaseTagsVewModel.h"
#include "Veltmoor/Tags/EditTagTableViewController.h"
#include "Veltmoor/Tags/TableViewCell.h"
#include "Veltmoor/Tags/TagTableViewCell.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUtils/DebugLog.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TableView.h"

#include <algorithm>
#include <climits>

BaseEditTagViewController::BaseEditTagViewController(QObject* parent)
    : BaseTagsViewController(parent)
{
}

QHash<QString, Tag> BaseEditTagViewController::tagHashByName() const
{
    QHash<QString, Tag> hash;
    // When two tags share a name, the later one in allTags replaces the earlier, so tagByName
    // gives the last.
    for (const Tag& tag : allTags)
        hash.insert(tag.originalName, tag);
    return hash;
}

QList<Entity> BaseEditTagViewController::listingEntities() const
{
    QList<Entity> listings;
    for (const Entity& entity : selectedEntities) {
        if (entity.type() == EntityType::property)
            listings.append(entity);
    }
    return listings;
}

QList<Entity> BaseEditTagViewController::buildingEntities() const
{
    QList<Entity> buildings;
    for (const Entity& entity : selectedEntities) {
        if (entity.type() == EntityType::building)
            buildings.append(entity);
    }
    return buildings;
}

QStringList BaseEditTagViewController::listingEntityIDs() const
{
    QStringList ids;
    for (const Entity& entity : listingEntities())
        ids.append(entity.objectId());
    return ids;
}

QStringList BaseEditTagViewController::buildingEntityIDs() const
{
    QStringList ids;
    for (const Entity& entity : buildingEntities())
        ids.append(entity.objectId());
    return ids;
}

bool BaseEditTagViewController::carries(const Tag& held, const Tag& tag)
{
    // A tag the server has not numbered yet is known only by its text and context.
    return tag.id == 0 ? held == tag : held.id == tag.id;
}

// Counts the given items that hold the tag, adding one for each matching entry and skipping null
// entries. The sum is kept in 64 bits and capped before it is narrowed to int.
int BaseEditTagViewController::countNumberOfExistingTag(const Tag& tag, const QList<Entity>& entities) const
{
    qint64 count = 0;
    for (const Entity& entity : entities) {
        for (const std::shared_ptr<Tag>& held : entity.tags()) {
            if (held && carries(*held, tag))
                ++count;
        }
    }
    return int(std::min<qint64>(count, INT_MAX));
}

// Returns the tag with its new count; the argument is not altered, so a caller must go on with the
// result. The optional `change` is emptied first and then lists just the items really altered,
// which is what undoTagChange needs.
Tag BaseEditTagViewController::addOrRemoveTag(const Tag& tag, bool add, bool updateTaggingsCount, TagChange* change)
{
    Tag result = tag;
    if (change) {
        change->name = tag.originalName;
        change->add = add;
        change->items.clear();
    }
    // Only the items whose tags change move the count, so an item already carrying the tag is neither
    // counted twice nor given a second copy.
    qint64 changed = 0;
    for (Entity& entity : selectedEntities) {
        // A local copy: erasing from it does not reach the item until resetTags hands the list
        // back.
        TagList list = entity.tags();
        const auto held = std::find_if(list.begin(), list.end(),
            [&tag](const std::shared_ptr<Tag>& candidate) { return candidate && carries(*candidate, tag); });
        if (add && held == list.end()) {
            // Each item gets a Tag object of its own, so altering one through its pointer does not
            // alter the others.
            entity.addTag(std::make_shared<Tag>(result));
            ++changed;
            if (change)
                change->items.append({ entity.type(), entity.objectId(), -1, nullptr });
        } else if (!add && held != list.end()) {
            // The position and the tag are recorded before the erase, which makes the iterator
            // invalid. The undo uses them to put the same object back in its old place.
            if (change)
                change->items.append({ entity.type(), entity.objectId(), qsizetype(held - list.begin()), *held });
            list.erase(held);
            entity.resetTags(list);
            ++changed;
        }
    }
    // With a count of 7 and three items selected, one of which already carries the tag, adding
    // gives 9 and not 10.
    if (updateTaggingsCount)
        result.taggingsCount = add ? tag.taggingsCount + changed : tag.taggingsCount - changed;
    // A tag new to the screen is appended with its final count. One already listed is refreshed by
    // updateTags, which replaces entries but never adds any.
    if (add && !allTags.contains(result))
        allTags.append(result);
    updateTags(result);
    return result;
}

// Expects the tag as addOrRemoveTag returned it, with the changed count. If adding took 7 to 9 and
// both items are restored, the count returns to 7; if one item has since left the selection, it
// becomes 8.
Tag BaseEditTagViewController::undoTagChange(const Tag& tag, const TagChange& change)
{
    Tag result = tag;
    const qint64 restored = undoTagChangeOn(selectedEntities, tag, change);
    result.taggingsCount = change.add ? tag.taggingsCount - restored : tag.taggingsCount + restored;
    updateTags(result);
    return result;
}

// Works on the list it is given and returns how many items it restored. Items that are no longer
// there, or whose tags have meanwhile reached the wanted state, are skipped and not counted.
qint64 BaseEditTagViewController::undoTagChangeOn(QList<Entity>& items, const Tag& tag, const TagChange& change)
{
    qint64 restored = 0;
    for (const TagChange::Item& item : change.items) {
        // Both type and id are compared, so a listing and a building with the same id are not
        // confused.
        const auto entity = std::find_if(items.begin(), items.end(),
            [&item](const Entity& candidate) { return candidate.type() == item.type && candidate.objectId() == item.objectId; });
        if (entity == items.end())
            continue;
        TagList list = entity->tags();
        const auto held = std::find_if(list.begin(), list.end(),
            [&tag](const std::shared_ptr<Tag>& candidate) { return candidate && carries(*candidate, tag); });
        if (change.add && held != list.end()) {
            list.erase(held);
        } else if (!change.add && held == list.end()) {
            // The removed object itself goes back when it was recorded; a copy of the tag is made
            // only when there is none.
            const std::shared_ptr<Tag> back = item.carried ? item.carried : std::make_shared<Tag>(tag);
            // The list may have become shorter since: a recorded position of 4 in a list of 2 is
            // clamped to 2, the end.
            list.insert(std::clamp<qsizetype>(item.index, 0, list.size()), back);
        } else {
            continue;
        }
        entity->resetTags(list);
        ++restored;
    }
    return restored;
}

void BaseEditTagViewController::updateTags(const Tag& tag)
{
    // Goes by id, so a renamed tag still replaces its old entry. A tag that is not listed is
    // ignored.
    const auto stored = std::find_if(allTags.begin(), allTags.end(), [&tag](const Tag& held) { return held.id == tag.id; });
    if (stored != allTags.end())
        *stored = tag;
}

std::optional<Tag> BaseEditTagViewController::tagByName(const QString& name) const
{
    const QHash<QString, Tag> hash = tagHashByName();
    const auto found = hash.constFind(name);
    if (found == hash.cend())
        return std::nullopt;
    return *found;
}

void BaseEditTagViewController::deletedTag(const Tag& tag)
{
    addOrRemoveTag(tag, false, true);
    addOrRemove(false, tag, true);
}

void BaseEditTagViewController::duplicatedTag(const Tag& tag, const Tag& originalTag)
{
    duplicatedTagName = tag.originalName;
    // The copy goes onto the selected items only if the original was chosen; otherwise it is just
    // remembered by name and shown by the reload.
    if (selectedTagNameSet.contains(originalTag.originalName)) {
        addOrRemoveTag(tag, true, true);
        addOrRemove(true, tag, true);
    }
    reloadTableViewData();
}

void BaseEditTagViewController::pushEditTagTableViewController(const Tag& tag)
{
    // Forgets the copy from an earlier visit, so a name found here later comes from this one.
    duplicatedTagName.reset();
    QPointer<BaseEditTagViewController> self(this);
    auto deleted = [self](const Tag& removed) {
        if (self)
            self->deletedTag(removed);
    };
    // Captures the tag by value as the original, because the callback receives only the copy.
    auto duplicated = [self, tag](const Tag& copy) {
        if (self)
            self->duplicatedTag(copy, tag);
    };
    // Other devices present the editor through NavigationManager. The last closure calls
    // viewWillAppear itself, so that the screen runs its usual refresh.
    if (!DeviceManager::sharedInstance().iPhone()) {
        NavigationManager::sharedInstance().shouldPresentEditTagViewController(tag, deleted, duplicated, [self] {
            if (self)
                self->viewWillAppear(true);
        });
        return;
    }
    auto* editor = dynamic_cast<EditTagTableViewController*>(
        StoryboardNames::viewController(StoryboardName::tags, platform::typeName<EditTagTableViewController>()));
    platform::NavigationController* navigation = navigationController();
    // Without a navigation controller nobody takes over the new editor, so it is deleted here.
    // Deleting a null pointer does nothing, which covers the other case.
    if (!editor || !navigation) {
        delete editor;
        return;
    }
    // The tag and the closures are set before the push, so that they are in place when the
    // editor's view comes up.
    editor->tag = tag;
    editor->duplicateTagClosure = duplicated;
    editor->deleteTagClosure = deleted;
    navigation->pushViewController(editor, true);
}

std::optional<platform::IndexPath> BaseEditTagViewController::indexPathOfTagName(const QString&)
{
    // The base knows no row layout. With this answer scrollToNewTag stops before it touches the
    // table.
    return std::nullopt;
}

// Scrolls to the row of the given name and flashes it after a delay. The row's path is passed on,
// not its cell, because the cell may not exist until the scrolling has brought it in.
void BaseEditTagViewController::scrollToNewTag(const QString& name)
{
    const std::optional<platform::IndexPath> path = indexPathOfTagName(name);
    if (!path)
        return;
    platform::TableView* table = tableView();
    if (!table)
        return;
    table->scrollToRow(*path, platform::TableView::ScrollPosition::top, true);
    QPointer<BaseEditTagViewController> self(this);
    const QVariant userInfo = QVariant::fromValue(*path);
    // The delay is held in seconds and the clock takes milliseconds.
    platform::AnimationClock::schedule(
        flashDelay * 1000,
        [self, userInfo] {
            if (self)
                self->timerHandler(userInfo);
        },
        this);
}

void BaseEditTagViewController::timerHandler(const QVariant& userInfo)
{
    // canConvert alone would also accept a type that merely converts to a path; the second test
    // demands an IndexPath itself.
    if (!userInfo.canConvert<platform::IndexPath>() || userInfo.metaType() != QMetaType::fromType<platform::IndexPath>()) {
        DebugLog::line(QStringLiteral("BaseEditTagViewController::timerHandler: the timer carries no row"));
        return;
    }
    platform::TableView* table = tableView();
    QPointer<TagTableViewCell> cell
        = table ? dynamic_cast<TagTableViewCell*>(table->cellForRow(userInfo.value<platform::IndexPath>())) : nullptr;
    if (!cell)
        return;
    QColor grey(Qt::lightGray);
    grey.setAlphaF(0.35f);
    platform::AnimationOptions in;
    in.curve = platform::AnimationCurve::easeIn;
    // Two animations in a row: the fade to grey, then from its completion the fade back to white.
    // The cell may be destroyed between the steps, so each closure tests it first.
    platform::animate(flashInDuration, 0, in,
        [cell, grey] {
            if (cell)
                cell->setSlideableBackgroundViewColor(grey);
        },
        [cell](bool) {
            platform::AnimationOptions out;
            out.curve = platform::AnimationCurve::easeOut;
            platform::animate(flashOutDuration, 0, out, [cell] {
                if (cell)
                    cell->setSlideableBackgroundViewColor(Qt::white);
            });
        });
}

// ---- The tag rows

platform::TableViewCell* BaseEditTagViewController::tagRow(
    Tag tag, platform::TableView* table, const platform::IndexPath& path)
{
    // The tag is a copy, so marking it as selected leaves the entry in allTags alone.
    tag.isSelected = selectedTagNameSet.contains(tag.originalName);
    platform::TableViewCell* made = TableViewCell::tag(tag, table, path);
    auto* cell = qobject_cast<TagTableViewCell*>(made);
    // Any other kind of cell is returned as it came, without swipe handling or closures.
    if (!cell)
        return made;
    cell->delegate = this;
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::none);
    cell->setAccIDs(tag.idString(), tag.isSelected, tag.isAlerted);
    cell->hideSlideableViewAccIDs(true);
    // A tag an agent shares with the signed-in client stays the agent's: the client opens its items, but
    // neither edits it (rename, copy, delete) nor switches its alert, which the service refuses anyway.
    cell->slidingEnabled = !(tag.type() == TagType::sharedWithClient
        && UserManager::sharedManager().currentUserRole() == Role::Client);
    QPointer<BaseEditTagViewController> self(this);
    // Tag and path are captured as they were when the row was built, so both may be out of date at
    // the tap. That is why the tag is looked up again, with the old one as a fallback, and the
    // path is tested before the reload.
    cell->editButtonClosure = [self, tag, path](TagTableViewCell*) {
        if (!self)
            return;
        // The editor gets the tag as the model holds it now (a bell change included).
        self->pushEditTagTableViewController(self->tagByName(tag.originalName).value_or(tag));
        if (self->hasTableRow(path))
            self->tableView()->reloadRows({ path }, platform::TableView::RowAnimation::automatic);
    };
    cell->notificationButtonClosure = [self, tag, path](TagTableViewCell*) {
        if (self)
            self->toggleAlert(tag, path);
    };
    return cell;
}

void BaseEditTagViewController::showSelectionCount(ListingViewModel& model)
{
    QPointer<BaseEditTagViewController> self(this);
    // The model owns the closure, so it is there whenever the closure runs.
    ListingViewModel* counted = &model;
    model.reloadClosure = [self, counted] {
        if (self)
            self->setNumberOfSelectedItems(counted->numberOfHashedSelections());
    };
}

void BaseEditTagViewController::bounceTagRowOnce()
{
    if (!bounceTagCell)
        return;
    // Cleared before the animation starts, so a second call does not repeat the hint.
    bounceTagCell = false;
    // The hint slides the first row from where it stands: the rows are laid out first.
    tableView()->layoutIfNeeded();
    TableViewCell::bounceTagCell(tableView());
}

bool BaseEditTagViewController::hasTableRow(const platform::IndexPath& path)
{
    platform::TableView* list = tableView();
    // The section is tested before its rows are counted, so the table is not asked about a section
    // past its end.
    return list && path.section < list->numberOfSections() && path.row < list->numberOfRows(path.section);
}

// Does nothing at this level, so a tap on the bell has no effect unless a screen supplies its own
// version.
void BaseEditTagViewController::toggleAlert(const Tag&, const platform::IndexPath&) { }

// Sends the flipped alert flag through the model and reports the outcome. Until the answer comes,
// the name stays in m_alertsWaiting and further calls for it are dropped without either callback,
// so quick taps cannot send overlapping switches.
void BaseEditTagViewController::saveAlertSwitch(BaseTagsVewModel& model, const Tag& tag,
    std::function<void(const std::optional<Tag>&)> saved, std::function<void(const platform::Error&)> failed)
{
    const QString name = tag.originalName;
    if (m_alertsWaiting.contains(name))
        return;
    Tag changed = tag;
    const QList<Tag>& stored = model.tags();
    // The model's own entry is flipped and not the caller's, which may be old: if the row was
    // built with the alert off but the model has it on, the request turns it off. The caller's tag
    // serves only when the model has none with that id.
    const auto held = std::find_if(stored.begin(), stored.end(), [&](const Tag& t) { return t.id == tag.id; });
    if (held != stored.end())
        changed = *held;
    changed.isAlerted = !changed.isAlerted;
    // Entered before the request is made, so that even an answer given at once finds the name to
    // remove.
    m_alertsWaiting.insert(name);
    QPointer<BaseEditTagViewController> self(this);
    BaseTagsVewModel* answeringModel = &model;
    model.updateTag(
        changed,
        [self, answeringModel, name, changed, saved = std::move(saved)] {
            if (!self)
                return;
            self->m_alertsWaiting.remove(name);
            // The model took the answer's flag; the screen's list follows it.
            const QList<Tag>& tags = answeringModel->tags();
            const auto found = std::find_if(tags.begin(), tags.end(), [&](const Tag& t) { return t.id == changed.id; });
            // Stays empty when the model no longer holds the tag; `saved` is called all the same
            // and must allow for that.
            std::optional<Tag> answered;
            if (found != tags.end()) {
                answered = *found;
                self->updateTags(*answered);
            }
            if (saved)
                saved(answered);
        },
        [self, name, failed = std::move(failed)](const platform::Error& error) {
            if (!self)
                return;
            // Frees the name so that the user can try again. Only the local copy was flipped, so
            // there is nothing in the screen's list to put back.
            self->m_alertsWaiting.remove(name);
            if (failed)
                failed(error);
        });
}

void BaseEditTagViewController::clearTagSearch(BaseTagsVewModel& model)
{
    // The model's search text is emptied before the reload at the end, so the rows are built
    // without the old filter.
    model.searchText.clear();
    showBarView(BarViewType::none, true);
    // The qualified name calls the base version directly, passing over any override.
    BaseTagsViewController::clearSearchText();
    reloadTableViewData();
}

void BaseEditTagViewController::followKeyboard()
{
    KeyboardChange::observe(this, [this](const QVariantMap& userInfo) {
        const std::optional<KeyboardChange> change = KeyboardChange::fromUserInfo(userInfo);
        if (!change)
            return;
        QPointer<platform::View> root = view();
        // The layout pass runs inside the change's own animation, so that the content moves along
        // with the keyboard.
        change->animate([root] {
            if (root)
                root->layoutIfNeeded();
        });
    });
}

// ---- Swipes: one row open at a time

void BaseEditTagViewController::beganInteractionWithCell(QWidget* widget)
{
    auto* cell = qobject_cast<TagTableViewCell*>(widget);
    if (!cell)
        return;
    // Starting to swipe one row closes another that is still open; touching the same row again
    // leaves it as it is.
    if (activeCell && activeCell != cell)
        activeCell->animateClosed(activeCell->frame());
    activeCell = cell;
}

void BaseEditTagViewController::openedCell(QWidget* widget)
{
    auto* cell = qobject_cast<TagTableViewCell*>(widget);
    if (!cell)
        return;
    if (activeCell && activeCell != cell) {
        // The row left behind is closed and its buttons' identifiers are hidden, so only the open
        // row exposes them.
        activeCell->animateClosed(activeCell->frame());
        activeCell->hideSlideableViewAccIDs(true);
    }
    activeCell = cell;
    cell->hideSlideableViewAccIDs(false);
}

void BaseEditTagViewController::closedCell(QWidget* widget)
{
    // Only the current row may clear activeCell. When row B opens while row A is still closing,
    // A's late report is ignored and B stays the active one.
    if (widget && widget == activeCell.data()) {
        activeCell->hideSlideableViewAccIDs(true);
        activeCell = nullptr;
    }
}

// The partner of unlockTableViewScroll: each lock needs a later unlock, or the list stays fixed.
// Both do nothing when there is no table.
void BaseEditTagViewController::lockTableViewScroll()
{
    if (platform::TableView* table = tableView())
        table->setScrollEnabled(false);
}

void BaseEditTagViewController::unlockTableViewScroll()
{
    if (platform::TableView* table = tableView())
        table->setScrollEnabled(true);
}
