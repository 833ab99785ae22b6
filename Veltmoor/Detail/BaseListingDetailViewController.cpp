/*
 * Keeps a detail screen's tags row, foldable sections, keyboard insets, sort popover and chart
 * lists working, reaching the tags row's table and the item through the delegate. A tag change
 * touches the item, the `tags` list behind the bubbles, and a shared TagUpdates block holding what
 * the service accepted and what still waits. updateItemTags sends whole lists one after another,
 * while removeTagFromItem sends a single tag and edits the lists once the service agrees.
 * Completions hold the screen by QPointer and the block by shared_ptr, so a late answer still
 * settles the tags but skips a closed screen. Until noteAcceptedTags or a successful update has
 * filled the accepted list, a failed update has nothing to restore.
 */
#include "Veltmoor/Detail/BaseListingDetailViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Detail/InfoTableViewHeaderView.h"
#include "Veltmoor/Detail/ListingPreviewSearchView.h"
#include "Veltmoor/Detail/SortPanelCollectionViewController.h"
#include "Veltmoor/Detail/StationsTableViewCell.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/TileModel.h"
#include "Veltmoor/Tags/EditTagsViewController.h"
#include "Veltmoor/Tags/EditTagsViewModel.h"
#include "Veltmoor/Tags/Tag.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/MarketReports/MarketReportChartMedianTableViewCell.h"
#include "Veltmoor/People/SharingViewController.h"
#include "Veltmoor/Results/MapViewController.h"
#include "Veltmoor/Views/Misc/Dimmable.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailItemSelectorViewController.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailListViewController.h"
#include "Veltmoor/Views/Cells/ShowMoreTableViewCell.h"
#include "Veltmoor/Views/CollapsibleHeader.h"
#include "VeltmoorUI/Extension/UITableViewExtension.h"
#include "VeltmoorUtils/DebugLog.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/core/Dispatch.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegueRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

// The service's view of one item's tags, kept apart from the screen so that an update on its way
// outlives a closed screen.
struct BaseListingDetailViewController::TagUpdates
{
    Entity entity;
    bool hasEntity = false;
    // No value means the service's list is not known, which differs from a known empty list: only
    // a known list is put back after a failure.
    std::optional<TagList> accepted;
    // True from the moment a list is sent until its answer comes. Meanwhile updateItemTags just
    // fills `waiting`.
    bool inFlight = false;
    // One slot, not a queue. With list A under way, B and then C asked for, C overwrites B, and
    // the service gets A and then C.
    std::optional<TagList> waiting;
    // No handle of the request under way is kept here: its completion owns these updates, and a handle
    // kept back would make the two own each other.
};

// The updates block is made once here and never replaced, so the other methods use it without a
// null check.
BaseListingDetailViewController::BaseListingDetailViewController(QObject* parent)
    : VeltmoorViewController(parent)
    , m_tagUpdates(std::make_shared<TagUpdates>())
{
}

BaseListingDetailViewController::~BaseListingDetailViewController() = default;

void BaseListingDetailViewController::clearTags()
{
    tags = TagList();
}

void BaseListingDetailViewController::rebuildTagsRow()
{
    if (!delegate)
        return;
    Entity entity = delegate->getEntity(this);
    TagList sorted = entity.tags();
    // The key is the lower-cased name, and a null tag counts as an empty one, so it sorts to the
    // front. Being stable, the sort leaves "Loft" and "loft" in the order they had.
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::shared_ptr<Tag>& a, const std::shared_ptr<Tag>& b) {
        const QString left = a ? a->name.toLower() : QString();
        const QString right = b ? b->name.toLower() : QString();
        return left < right;
    });
    // The item takes the sorted order too, so it and the bubbles start out in step.
    entity.resetTags(sorted);
    clearTags();
    // Added without a reload each time: the table reloads once, after the last tag.
    for (const auto& tag : sorted)
        addOrRemove(true, tag, false);
    if (platform::TableView* table = delegate->tableViewFor(this))
        table->reloadData();
}

platform::services::ShareContent BaseListingDetailViewController::sharingContent(
    const QString& text, const std::optional<QImage>& thumbnail)
{
    namespace Type = platform::services::ActivityType;
    platform::services::ShareContent content;
    content.text = text;
    if (thumbnail)
        content.image = *thumbnail;
    content.excludedActivityTypes = { Type::postToWeibo, Type::print, Type::copyToPasteboard, Type::assignToContact,
        Type::saveToCameraRoll, Type::airDrop, Type::openInIBooks, Type::addToReadingList };
    return content;
}

void BaseListingDetailViewController::presentSharingContent(
    const platform::services::ShareContent& content, QWidget* anchor)
{
    if (DeviceManager::sharedInstance().iPhone())
        platform::services::Share::shared().share(content, anchor);
    else
        NavigationManager::sharedInstance().shouldPresentSharingActivityController(content);
}

bool BaseListingDetailViewController::sameTag(const std::shared_ptr<Tag>& a, const std::shared_ptr<Tag>& b)
{
    // Two null tags are equal, and a null tag never equals a real one. Past this line both
    // pointers can be dereferenced.
    if (!a || !b)
        return a == b;
    return *a == *b;
}

TagViewMode BaseListingDetailViewController::tagViewMode(const std::shared_ptr<Tag>&)
{
    // The tag is not looked at, so a caller may pass null for a row that does not exist.
    return TagViewMode::labelAndButton;
}

QColor BaseListingDetailViewController::tagColor(const std::shared_ptr<Tag>& tag)
{
    // A null tag gets the colour of a default-built Tag, so there is a colour for every bubble.
    return tag ? tag->color() : Tag().color();
}

// Changes just the list behind the bubbles. The item's own tags and the service are left as they
// are.
void BaseListingDetailViewController::addOrRemove(bool add, const std::shared_ptr<Tag>& tag, bool reloadData)
{
    if (add) {
        // There is no check for an equal tag: adding the same one twice gives two bubbles, and a
        // later removal takes away the first of them.
        tags.append(tag);
    } else {
        const auto found = std::find_if(
            tags.begin(), tags.end(), [&](const std::shared_ptr<Tag>& shown) { return sameTag(shown, tag); });
        if (found != tags.end())
            tags.erase(found);
    }
    if (!reloadData || !delegate)
        return;
    if (platform::TableView* table = delegate->tableViewFor(this))
        table->reloadData();
}

void BaseListingDetailViewController::removeTag(int index)
{
    // An index outside the list is ignored, as QList::removeAt needs a valid one.
    if (index >= 0 && index < tags.size())
        tags.removeAt(index);
}

TagsContainerTableViewCell* BaseListingDetailViewController::tagsContainerCell()
{
    if (!delegate)
        return nullptr;
    platform::TableView* table = delegate->tableViewFor(this);
    if (!table)
        return nullptr;
    auto* cell = dynamic_cast<TagsContainerTableViewCell*>(
        table->dequeueReusableCell(platform::typeName<TagsContainerTableViewCell>()));
    if (!cell)
        return nullptr;
    // The cell asks its data source for the bubbles, so both links to this screen are made before
    // reloadData. They are made again on each dequeue, as a reused cell comes back with whatever
    // it had.
    cell->dataSource = this;
    cell->tagListView->delegate = this;
    cell->reloadData(false);
    // One recognizer per cell, however often the cell is reused.
    if (!cell->contentView()->property("tagsTap").toBool()) {
        // The mark is a dynamic property on the content view itself, so it stays with the view
        // when the cell is reused and the next call finds it.
        cell->contentView()->setProperty("tagsTap", true);
        QPointer<BaseListingDetailViewController> self(this);
        cell->contentView()->addGestureRecognizer(
            new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
                if (self)
                    self->handleTagsContainerTapGesture();
            }));
    }
    return cell;
}

double BaseListingDetailViewController::tagsContainerHeight()
{
    // The bubbles wrap within the view's width less the cell's side offsets. The height below
    // depends on this width, so it has to be worked out again when the view's width changes.
    const double width
        = view()->width() - TagsContainerTableViewCell::leadingOffset - TagsContainerTableViewCell::trailingOffset;
    // Texts and modes follow the same rules as the data source methods further down, so the height
    // is measured for the bubbles the cell will show.
    QStringList texts;
    QList<TagViewMode> modes;
    for (const auto& tag : tags) {
        // A null tag still adds an empty text, which keeps the two lists the same length.
        texts.append(tag ? tag->originalName : QString());
        modes.append(tagViewMode(tag));
    }
    const double list = TagListView::collectionViewHeightForWidth(
        width, texts, modes, QSizeF(width, 25), TagListViewMode::button, 2, TagView::labelFont());
    // The bubbles' part has a floor: with a minimum of 20 points, a list of 12 counts as 20 and
    // one of 50 stays 50. The last 10 points are the margin.
    return TagsContainerTableViewCell::topHeight + std::max(TagsContainerTableViewCell::minBottomHeight, list) + 10;
}

void BaseListingDetailViewController::reloadTableView(
    const QList<int>& sections, platform::TableView::RowAnimation animation)
{
    if (!delegate)
        return;
    platform::TableView* table = delegate->tableViewFor(this);
    if (!table)
        return;
    // This is a static switch, not one of this table's own. It is turned on again after the loop,
    // and no return may be put between the two calls or animations would stay off.
    platform::View::setAnimationsEnabled(animation != platform::TableView::RowAnimation::none);
    QList<int> ordered = sections;
    std::sort(ordered.begin(), ordered.end());
    // std::unique drops equal neighbours only, so the sort has to come first: { 3, 1, 3 } becomes
    // { 1, 3 }.
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    for (int section : ordered) {
        // Each section is checked by itself, so one the table lacks does not hold up the rest:
        // with four sections, { 2, 7 } reloads section 2.
        if (section >= 0 && section < table->numberOfSections())
            table->reloadSections({ section }, animation);
    }
    platform::View::setAnimationsEnabled(true);
}

void BaseListingDetailViewController::handleTagsContainerTapGesture()
{
    presentEditTagsViewController();
}

EditTagsViewController* BaseListingDetailViewController::presentEditTagsViewController()
{
    if (!delegate)
        return nullptr;
    // Tags belong to an account: a guest is asked to sign in instead.
    if (UserManager::sharedManager().currentUserRole() == Role::Unknown) {
        ViewControllerExtension::loginPrompt(this);
        return nullptr;
    }
    QPointer<EditTagsViewController> editor
        = ViewControllerExtension::editTagsViewController(this, delegate->getEntity(this));
    if (!editor)
        return nullptr;
    // pushVC deletes a screen it cannot show.
    ViewControllerExtension::pushVC(this, editor);
    // The QPointer clears itself when the editor is deleted, so a failed push gives null here and
    // not a dangling pointer.
    return editor.data();
}

void BaseListingDetailViewController::noteAcceptedTags(const TagList& list)
{
    // Bookkeeping only: nothing is sent, and neither the item nor the bubbles change.
    m_tagUpdates->accepted = list;
}

TagList BaseListingDetailViewController::acceptedTags() const
{
    // A list that is not known reads as empty here, so a caller cannot tell it from one known to
    // be empty.
    return m_tagUpdates->accepted.value_or(TagList());
}

bool BaseListingDetailViewController::isUpdatingTags() const
{
    return m_tagUpdates->inFlight;
}

void BaseListingDetailViewController::showTagChangeFailure(const platform::Error& error)
{
    ViewControllerExtension::presentConnectionErrorNotification(this, error);
}

void BaseListingDetailViewController::updateItemTags(const TagList& list)
{
    if (!delegate)
        return;
    const std::shared_ptr<TagUpdates> updates = m_tagUpdates;
    // Refreshed even when the list has to wait, so that the waiting request and a restore after a
    // failure work on the item the delegate names now.
    updates->entity = delegate->getEntity(this);
    updates->hasEntity = true;
    if (updates->inFlight) {
        updates->waiting = list;
        return;
    }
    sendTagUpdate(updates, list, this);
}

// Static, with its state passed in, so that it can go on without a screen. Its completion calls it
// again for a waiting list, which is how updates follow one another.
void BaseListingDetailViewController::sendTagUpdate(
    const std::shared_ptr<TagUpdates>& updates, const TagList& list, QPointer<BaseListingDetailViewController> self)
{
    // Set before the request is handed over, so that an updateItemTags call made from then on
    // waits its turn.
    updates->inFlight = true;
    const Entity entity = updates->entity;
    const EntityType type = entity.building() ? EntityType::building : EntityType::property;
    // The completion's copy of the shared pointer keeps the updates block alive until the answer
    // comes, even if the screen that made it is gone.
    APIClient::sharedClient().updateTags(
        list, entity.objectId(), type, [updates, self, list](APIResponse<bool> result) {
            // Cleared before either outcome is handled: a waiting list sets it again when it is
            // sent, and a subclass told of a failure finds no update under way.
            updates->inFlight = false;
            DebugLog::line(result.isSuccess() ? QStringLiteral("success") : QStringLiteral("death"));
            // Both parts count. A request that went through but was answered with false is a
            // refusal and takes the failure path below.
            if (result.isSuccess() && result.value()) {
                updates->accepted = list;
                if (updates->waiting) {
                    // The list is copied out and the slot emptied before the send. Left in place,
                    // it would be sent again after its own success.
                    const TagList next = *updates->waiting;
                    updates->waiting.reset();
                    sendTagUpdate(updates, next, self);
                }
                return;
            }
            // What the user sees goes back to what the service holds; a newer list that waited was
            // built on the refused one and goes too.
            updates->waiting.reset();
            // Done before the check for the screen, so the item is put right even when the screen
            // has closed. Say { a } is accepted, { a, b } is under way and { a, b, c } waits: a
            // refusal drops the waiting list and resets the item to { a }.
            if (updates->accepted)
                updates->entity.resetTags(*updates->accepted);
            if (!self)
                return;
            // Comes after the reset, so what a subclass rebuilds here is drawn from the restored
            // tags.
            self->itemTagsDidChange();
            // A plain refusal carries no error of its own, so a default-built one is passed on.
            self->showTagChangeFailure(result.isError() ? result.error() : platform::Error());
        });
}

int BaseListingDetailViewController::tagsContainerTableViewCellNumberOfItems(TagsContainerTableViewCell*, int)
{
    return int(tags.size());
}

std::optional<QString> BaseListingDetailViewController::tagsContainerTableViewCellTextAt(
    TagsContainerTableViewCell*, const platform::IndexPath& path)
{
    // A null tag counts as an item but has no text, so this gives none both for it and for a row
    // out of range.
    if (path.row < 0 || path.row >= tags.size() || !tags.at(path.row))
        return std::nullopt;
    return tags.at(path.row)->originalName;
}

TagViewMode BaseListingDetailViewController::tagsContainerTableViewCellTagViewModeAt(
    TagsContainerTableViewCell*, const platform::IndexPath& path)
{
    return tagViewMode(path.row >= 0 && path.row < tags.size() ? tags.at(path.row) : nullptr);
}

std::optional<QColor> BaseListingDetailViewController::tagsContainerTableViewCellColorAt(
    TagsContainerTableViewCell*, int index)
{
    // Unlike the text, a colour is given for a null tag too; only an index out of range has none.
    if (index < 0 || index >= tags.size())
        return std::nullopt;
    return tagColor(tags.at(index));
}

void BaseListingDetailViewController::tagListViewRemoveTagAtRow(TagListView*, int row)
{
    // The row indexes the bubbles shown, which may be behind the item's tags: the tag is taken by
    // value here and looked up again by value when the answer comes.
    if (row < 0 || row >= tags.size())
        return;
    removeTagFromItem(tags.at(row));
}

void BaseListingDetailViewController::removeTagFromItem(const std::shared_ptr<Tag>& tapped)
{
    if (!delegate || !tapped)
        return;
    // Fixed when the user acts, so the answer is applied to this item even if the delegate names
    // another one by then.
    const Entity entity = delegate->getEntity(this);
    const std::shared_ptr<TagUpdates> updates = m_tagUpdates;
    QPointer<BaseListingDetailViewController> self(this);
    // The item's tags were left as they were until the service agreed, so they still are what it
    // last accepted (an update of the whole list that fails puts back its own).
    auto failed = [self](const platform::Error& error) {
        if (!self)
            return;
        self->itemTagsDidChange();
        self->showTagChangeFailure(error);
    };
    // The shared pointer is captured by copy, because the reference passed in may point into
    // `tags`, which can change before the answer comes. Every tag equal to it goes from the list,
    // not just the first.
    auto without = [tapped](TagList list) {
        list.removeIf([&](const std::shared_ptr<Tag>& tag) { return sameTag(tag, tapped); });
        return list;
    };
    EditTagsViewModel::setTag(
        tapped->originalName, false, entity.building() ? EntityType(EntityType::building).typeString()
                                                         : EntityType(EntityType::property).typeString(),
        { entity.objectId() },
        [self, updates, entity, without, failed](const QJsonObject& answer) {
            // Only an explicit false is a refusal. An answer without the "success" key compares
            // unequal to false and goes on as a success.
            if (answer.value(QStringLiteral("success")) == QJsonValue(false)) {
                failed(platform::Error());
                return;
            }
            // Gone from the service: gone from the item wherever it stands now, from what the service
            // is known to hold, and from a list still waiting to be sent, which would bring it back.
            Entity(entity).resetTags(without(entity.tags()));
            // A list that is not known stays unknown, and does not turn into a known empty one.
            if (updates->accepted)
                updates->accepted = without(*updates->accepted);
            // With { a, b } waiting and b removed, { a } is what will be sent.
            if (updates->waiting)
                updates->waiting = without(*updates->waiting);
            // Runs last, because rebuildTagsRow reads the tags back from the delegate's item, and
            // they must already lack the removed one.
            if (self)
                self->rebuildTagsRow();
        },
        [failed](const platform::Error& error) { failed(error); });
}

void BaseListingDetailViewController::tagListViewHandleTapGesture(TagListView*, platform::GestureRecognizer*)
{
    presentEditTagsViewController();
}

// The height and the expanded flag passed in are not used: the table is asked to reload the row's
// height instead.
void BaseListingDetailViewController::tagListViewWillAnimateToHeight(TagListView*, double, bool)
{
    if (!delegate)
        return;
    platform::TableView* table = delegate->tableViewFor(this);
    if (!table)
        return;
    UITableViewExtension::reloadRowHeights(
        table, { delegate->tagsContainerCellIndexPath(this) }, platform::TableView::RowAnimation::automatic);
}

// ---- Keyboard and collapsible sections ----

void BaseListingDetailViewController::observeKeyboard()
{
    // Dropping the tokens ends the observing, so a second call replaces the observer and each
    // keyboard change is still handled once.
    m_keyboardObservers.clear();
    QPointer<BaseListingDetailViewController> self(this);
    // Heard only while this screen stands whole.
    m_keyboardObservers.push_back(platform::Keyboard::observe(
        view(),
        [self](const platform::KeyboardTransition& change) {
            if (self)
                self->adjustForKeyboard(change.notification());
        },
        { platform::Keyboard::willHideNotification, platform::Keyboard::willChangeFrameNotification }));
}

void BaseListingDetailViewController::stopObservingKeyboard()
{
    m_keyboardObservers.clear();
}

std::optional<double> BaseListingDetailViewController::insetForKeyboard(
    platform::TableView* table, const platform::Notification& notification)
{
    const QVariant frame = notification.userInfo.value(platform::Keyboard::frameEndKey);
    // Without a frame the table's insets stay as they were.
    if (!frame.isValid() || !table)
        return std::nullopt;
    // The end frame is in window coordinates; its height is the same in the screen's view.
    const QRectF end = frame.toRectF();
    const double height = end.height();
    // The keyboard's going is heard twice, as the hide and as a change of frame to below the screen whose frame
    // is still as tall as the keys: both give the inset back, whichever comes last.
    const bool hides = notification.name == platform::Keyboard::willHideNotification
        || end.top() >= platform::Device::current().screenSize().height();
    const platform::EdgeInsets inset = hides ? platform::EdgeInsets {} : platform::EdgeInsets { 0, 0, height, 0 };
    // The scroll indicators get the same inset as the content, so that they end above the keys
    // too.
    table->setContentInset(inset);
    table->setScrollIndicatorInsets(inset);
    // The keyboard's own height, even as it hides, so the result does not tell whether an inset
    // was set. On a screen 800 points high, a frame 300 high at top 500 insets the table by 300,
    // and at top 800 by 0; both return 300.
    return height;
}

void BaseListingDetailViewController::dismissKeyboardInView()
{
    // Focus held by a widget outside this screen's view is left alone.
    if (QWidget* focused = QApplication::focusWidget(); focused && view()->isAncestorOf(focused))
        focused->clearFocus();
}

void BaseListingDetailViewController::foldSection(platform::TableView* table, int section, QSet<int>& collapsedSections)
{
    // Counted before the section is marked, while the table still answers with the rows on show. A
    // section past the table's last one counts as no rows, and the batch below is then empty.
    const int shown = section < table->numberOfSections() ? table->numberOfRows(section) : 0;
    // Marked before the batch, so that a data source reading this set already gives the folded
    // count when the table applies the deletions.
    collapsedSections.insert(section);
    QList<platform::IndexPath> paths;
    for (int row = 0; row < shown; ++row)
        paths.append(platform::IndexPath(section, row));
    table->beginUpdates();
    table->deleteRows(paths, platform::TableView::RowAnimation::fade);
    table->endUpdates();
}

void BaseListingDetailViewController::unfoldSection(
    platform::TableView* table, int section, QSet<int>& collapsedSections, int rows)
{
    // The set changes before the insertions here too. The caller passes `rows`, as the folded
    // section cannot be asked for it, and it has to match what the data source gives for the open
    // section.
    collapsedSections.remove(section);
    QList<platform::IndexPath> paths;
    for (int row = 0; row < rows; ++row)
        paths.append(platform::IndexPath(section, row));
    table->beginUpdates();
    table->insertRows(paths, platform::TableView::RowAnimation::fade);
    table->endUpdates();
}

CollapsibleHeader* BaseListingDetailViewController::makeCollapsibleHeader(
    const QString& title, int section, CollapsibleHeaderDelegate* owner, const QSet<int>& collapsedSections)
{
    // Held by the screen's view until the table takes it, so that a header made for the screen's own use
    // (a row's tap, a check) and never shown goes with the screen.
    auto* header = new CollapsibleHeader(QRectF(0, 0, view()->width(), UIConstants::TableViewHeaderHeight), view());
    // The header is a child of the view from the start, so it is kept from showing there by
    // itself.
    header->hide();
    header->setTitle(title);
    header->delegate = owner;
    header->section = section;
    header->setupViews(false);
    // rotateCaret takes no argument, so the state has to be in place before it is called.
    header->buttonState = collapsedSections.contains(section) ? ButtonState::down : ButtonState::up;
    header->rotateCaret();
    return header;
}

std::optional<int> BaseListingDetailViewController::lastTagIndex(const TagList& tags, const QString& identifier)
{
    std::optional<int> index;
    // Runs to the end without stopping at a match, so a later one wins: for names a, b, a the
    // index of "a" is 2. Names must match exactly, case included, and null tags are passed over.
    for (int i = 0; i < tags.size(); ++i) {
        if (tags.at(i) && tags.at(i)->originalName == identifier)
            index = i;
    }
    return index;
}

std::optional<TagList> BaseListingDetailViewController::tagsWithout(const TagList& tags, const QString& identifier)
{
    const std::optional<int> index = lastTagIndex(tags, identifier);
    if (!index)
        return std::nullopt;
    // Works on a copy and takes out one tag only: a, b, a without "a" leaves a, b, and the list
    // passed in keeps all three.
    TagList remaining = tags;
    remaining.removeAt(*index);
    return remaining;
}

// ---- The teaser's sort panel ----

QString BaseListingDetailViewController::sortButtonSuffix(int option)
{
    // Option 2 gives ": 2".
    return QStringLiteral(": ") + QString::number(option);
}

void BaseListingDetailViewController::presentSortPanel(SortPanelCollectionViewControllerDelegate* panelDelegate,
    const QStringList& options, int selectedIndex, platform::Button* button)
{
    SortPanelCollectionViewController* panel = Storyboard::Instantiate::Popover::sortPanelCollectionViewController();
    if (!panel)
        return;
    panel->delegate = panelDelegate;
    panel->sortOptions = options;
    panel->selectedIndex = selectedIndex;
    platform::TableView* table = delegate ? delegate->tableViewFor(this) : nullptr;
    // Without a delegate or a table the view's own width stands in.
    const double width = table ? table->frame().width() : view()->width();
    panel->setModalPresentationStyle(platform::ModalPresentationStyle::popover);
    // The height grows with the number of choices: four at 39 points each ask for 156.
    panel->setPreferredContentSize(
        QSizeF(width, Constants::CellHeights::SortOptionCollectionViewCell * double(options.size())));
    platform::PopoverOptions& popover = panel->popoverOptions();
    // The panel stays a popover on the phone too.
    popover.adaptsToFullScreenOnPhone = false;
    popover.permittedArrowDirections = platform::PopoverArrowDirection::up | platform::PopoverArrowDirection::down;
    popover.sourceView = button;
    // The rectangle is in the button's own coordinates, as the button is the source view, so it
    // starts at 0, 0.
    popover.sourceRect = button ? QRectF(QPointF(0, 0), QSizeF(button->size())) : QRectF();
    QPointer<BaseListingDetailViewController> self(this);
    // With the screen gone there is no caret to turn back, and the panel may simply close.
    popover.shouldDismiss = [self] { return !self || self->popoverPresentationControllerShouldDismissPopover(); };
    panel->view()->setBackgroundColor(Qt::white);
    present(panel, true);
}

bool BaseListingDetailViewController::popoverPresentationControllerShouldDismissPopover()
{
    // The answer is always yes; being asked is used as the moment to turn the caret back.
    willDismissPopover();
    return true;
}

void BaseListingDetailViewController::willDismissPopover()
{
    if (headerView && headerView->listingPreviewSearchView)
        headerView->listingPreviewSearchView->rotateCaretView(false);
}

void BaseListingDetailViewController::dismissPopover()
{
    // Only what the screen presents: with nothing up, dismissing would close the screen itself.
    if (presentedViewController())
        dismiss(true);
}

void BaseListingDetailViewController::closeSortPanel(int teaserTitleSection, int option)
{
    willDismissPopover();
    dismissPopover();
    // The header is rebuilt with the new sort in its button's identifier.
    reloadTableView({ teaserTitleSection });
    // Read again after the reload, which may have put a new header in place of the one used above.
    if (headerView) {
        // A table that keeps the header on screen through the reload still shows the new sort.
        if (headerView->listingPreviewSearchView)
            headerView->listingPreviewSearchView->setSortButton(sortButtonSuffix(option));
        headerView->updateAccIDs();
    }
}

// ---- The chart lists ----

namespace {

// A chart list on its own navigation stack: a full modal on the phone, the report-detail pane on the tablet.
void presentChartList(platform::ViewController* from, platform::ViewController* list)
{
    auto* navigation = new platform::NavigationController(list);
    if (DeviceManager::sharedInstance().iPhone())
        from->present(navigation, true);
    else
        NavigationManager::sharedInstance().shouldPresentModalIn(
            navigation, UIConstants::iPad::Modal::ReportDetail::Frame.value());
}

} // namespace

void BaseListingDetailViewController::displayChartDetail(
    const DetailQuery& query, const std::shared_ptr<ChartBaseModel>& chartModel)
{
    if (currentlyOffline())
        return;
    MarketReportResultDetailListViewController* list = Storyboard::Instantiate::Analytics::DetailListVC();
    if (!list)
        return;
    // The list is given its query, title, colour and chart before it is presented, so that it has
    // them when it comes up.
    list->query = query;
    list->detailTitle = query.chartPieceTitle;
    list->detailColor = query.chartPieceColor;
    list->selectedChartModel = chartModel;
    presentChartList(this, list);
}

void BaseListingDetailViewController::displayChartDetailSelections(
    MarketReportChartBaseTableViewCell* cell, const std::shared_ptr<ChartBaseModel>& chartModel)
{
    if (currentlyOffline()) {
        ViewControllerExtension::presentConnectionErrorNotification(this);
        return;
    }
    QPointer<BaseListingDetailViewController> self(this);
    QPointer<MarketReportChartBaseTableViewCell> tapped(cell);
    // Worked out now, while the cell is there: by the time the queued block runs, `tapped` may
    // have become null.
    const bool median = dynamic_cast<MarketReportChartMedianTableViewCell*>(cell) != nullptr;
    // The touch that asked is handled to its end before the list opens.
    platform::dispatchMain([self, tapped, median, chartModel] {
        if (!self)
            return;
        MarketReportResultDetailItemSelectorViewController* selector
            = Storyboard::Instantiate::Analytics::DetailItemSelectorVC();
        if (!selector)
            return;
        if (median) {
            // The selector was created but never presented, so nothing has taken it over and it is
            // deleted by hand.
            delete selector;
            ViewControllerExtension::presentConnectionErrorNotification(
                self, QStringLiteral("Details are not applicable for this type of chart"), QString());
            return;
        }
        QList<DetailQuery> shown;
        // If the cell has gone in the meantime, the selector still opens, with an empty list.
        // Otherwise it lists just the queries marked for display, in the cell's order.
        if (tapped) {
            for (const DetailQuery& query : tapped->marketReportResultDetailItemSelectorVCTableViewDataSource()) {
                if (query.display)
                    shown.append(query);
            }
        }
        selector->tableViewDataSourceArray = shown;
        selector->selectedChartModel = chartModel;
        presentChartList(self, selector);
    });
}

platform::SegueDefinition BaseListingDetailViewController::sharingSheetSegue()
{
    platform::SegueDefinition sharing;
    sharing.kind = platform::SegueKind::presentModally;
    sharing.presentationStyle = platform::ModalPresentationStyle::overCurrentContext;
    // A factory rather than an instance, so each call makes a new sheet.
    sharing.destination = [] { return static_cast<platform::ViewController*>(new SharingViewController); };
    return sharing;
}

void BaseListingDetailViewController::prepareSharingSheet(
    SharingViewController* sheet, const std::shared_ptr<MessageContext>& subject, Dimmable& screen)
{
    // Makes this screen the context that the over-current-context style below lays the sheet over.
    setDefinesPresentationContext(true);
    sheet->setModalPresentationStyle(platform::ModalPresentationStyle::overCurrentContext);
    sheet->context = subject;
    sheet->parentVC = this;
    if (!screen.isDim()) {
        screen.dim(Direction::in, Qt::black, screen.dimLevel(), screen.dimSpeed());
        screen.setIsDim(true);
    }
}

void BaseListingDetailViewController::prepareMap(platform::ViewController* destination,
    const std::optional<platform::map::Coordinate>& location, const QString& placeName)
{
    // Any other kind of destination is left untouched, so this can be called without checking the
    // type first.
    if (auto* map = dynamic_cast<MapViewController*>(destination)) {
        map->location = location;
        map->placeName = placeName;
    }
}

// ---- The views both detail screens are built of ----

platform::View* BaseListingDetailViewController::makeDetailViews(
    platform::TableViewDataSource* source, platform::TableViewDelegate* tableDelegate)
{
    // The root is returned without a parent, for the caller to take over. The views made below are
    // its children and go with it, which clears the QPointers to them.
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    tableView = new platform::TableView(platform::TableView::Style::plain, root);
    tableView->setDataSource(source);
    tableView->setDelegate(tableDelegate);
    tableView->setSeparatorsVisible(false);
    // The screen's sections in one list: Tab goes on down to its controls further along.
    platform::HardwareKeys::letTabWalkWholeList(tableView);
    // Created after the table, so it is stacked above it and the floating button is not covered by
    // the rows.
    buttonView = new platform::View(root);
    buttonView->setBackgroundColor(Qt::transparent);
    mapImage = new platform::ImageView;
    mapImage->setParent(root);
    mapImage->setHidden(true);
    return root;
}

// Uses the table and the button's container without a null check, so makeDetailViews has to have
// run.
void BaseListingDetailViewController::layoutDetailViews()
{
    const QRectF bounds = view()->bounds();
    const double top = safeAreaInset().top;
    // Only the top edge moves: in a view 800 points high with an inset of 64, the table starts at
    // 64 and is 736 high.
    tableView->setFrame(bounds.adjusted(0, top, 0, 0));
    placeButtonView();
}

void BaseListingDetailViewController::placeButtonView()
{
    const QRectF bounds = view()->bounds();
    // In a view of 400 by 800 with the constant at 8, the container sits at x 320, y 724, which
    // leaves 12 points on the right and 8 below. At -200 its y is 932, past the bottom edge.
    const QRectF button(bounds.width() - 80, bounds.height() - 68 - buttonViewBottomConstant, 68, 68);
    // A later pass leaves the container where it is headed: set again, it would stop its spring there.
    if (buttonView->frame() != button)
        buttonView->setFrame(button);
}

void BaseListingDetailViewController::springButtonViewIn(std::function<void()> done)
{
    buttonViewBottomConstant = -200;
    // Puts the container at its starting place outside the animation, so that the spring has the
    // whole way up to travel.
    placeButtonView();
    QPointer<BaseListingDetailViewController> self(this);
    platform::AnimationOptions options;
    options.curve = platform::AnimationCurve::easeOut;
    platform::animateSpring(
        0.5, 0.5, 0.5, 0, options,
        [self] {
            if (!self)
                return;
            self->buttonViewBottomConstant = 8;
            self->placeButtonView();
        },
        [done = std::move(done)](bool) {
            // Called without checking that the screen still exists, so whatever `done` captures
            // has to allow for a closed screen.
            if (done)
                done();
        });
}

void BaseListingDetailViewController::loadChartsOf(EntityType type, const QString& objectId)
{
    if (!UserManager::sharedManager().enabledFeatures().contains(UserManager::Feature::EntityDetailCharts))
        return;
    QPointer<BaseListingDetailViewController> self(this);
    APIClient::sharedClient().fetchCharts(type, objectId, [self](APIResponse<QList<TileModel>> result) {
        // After a failed request the charts already shown stay.
        if (!self || !result.isSuccess())
            return;
        QList<std::shared_ptr<ChartBaseModel>> models;
        for (const TileModel& tile : result.value()) {
            // A tile of a chart kind the app does not draw has no model and no place in the row.
            if (tile.chartModel)
                models.append(tile.chartModel);
        }
        // The new list replaces the old one whole, before the reload that shows it. An answer
        // without a drawable chart therefore empties the row.
        self->charts = models;
        if (self->tableView)
            self->tableView->reloadData();
    });
}

int BaseListingDetailViewController::numberOfShowMorePreviewListings()
{
    if (!m_numberOfShowMorePreviewListings)
        m_numberOfShowMorePreviewListings = estimateNumberOfPreviewListingRows();
    return *m_numberOfShowMorePreviewListings;
}

int BaseListingDetailViewController::estimateNumberOfPreviewListingRows()
{
    // At a screen height of 844, the 744 points left hold 6 whole rows, and taking one off gives
    // 5. On a very low screen the result goes below zero, and the next line turns it into 0.
    const double rows = (DeviceManager::sharedInstance().screenHeight() - 100) / 107 - 1;
    return std::max(0, int(std::trunc(rows)));
}

void BaseListingDetailViewController::configureShowMoreRow(
    ShowMoreTableViewCell* cell, bool showingAll, bool noneShown, bool rowsHeldBack)
{
    // A reused cell may still show its last state, so everything is hidden first. When all
    // listings are shown and some matched, the row stays blank.
    cell->hideAllCells();
    if (showingAll) {
        if (noneShown)
            cell->showLabelCell(QStringLiteral("NO MATCH"));
    } else if (rowsHeldBack) {
        cell->showMoreCell();
    }
}

int BaseListingDetailViewController::detailOrientations(bool phone, bool galleryShown)
{
    namespace O = platform::InterfaceOrientationMask;
    // On the tablet the gallery makes no difference.
    if (!phone)
        return int(O::landscapeLeft | O::landscapeRight);
    return galleryShown ? int(O::portrait | O::landscapeLeft | O::landscapeRight) : int(O::portrait);
}

void BaseListingDetailViewController::scroll(platform::TableView* table, const platform::IndexPath& path,
    platform::TableView::ScrollPosition position, bool animated)
{
    if (!table || path.section < 0 || path.section >= table->numberOfSections() || !table->dataSource())
        return;
    const int rows = table->dataSource()->numberOfRows(table, path.section);
    // A row of notFound stands for the whole section and is let through even if the section is
    // empty. In a section of five rows, rows 0 to 4 pass and 5 is ignored.
    if (path.row == platform::IndexPath::notFound || (path.row >= 0 && path.row < rows))
        table->scrollToRow(path, position, animated);
}

void BaseListingDetailViewController::keepHeader(QPointer<CollapsibleHeader>& slot, CollapsibleHeader* header)
{
    // `header` must not be the one already in the slot, as that one is marked for deletion here.
    if (slot)
        slot->deleteLater();
    slot = header;
}

void BaseListingDetailViewController::forgetStation(platform::TableViewCell* cell)
{
    // Cells of other kinds are ignored, so this can be called for whichever cell leaves the
    // screen.
    if (auto* station = dynamic_cast<StationsTableViewCell*>(cell)) {
        station->nameLabel->setText(QString());
        station->distanceLabel->setText(QString());
    }
}
