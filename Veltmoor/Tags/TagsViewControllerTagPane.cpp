// The tag pane of the tags screen: fetching the user's tags, their rows and swipe buttons, choosing
// them by row or bubble, searching them, and applying them to the items pane.
#include "Veltmoor/Tags/TagsViewController.h"

#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Tags/TableViewCell.h"
#include "Veltmoor/Tags/TagTableViewCell.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/ui/TableView.h"

#include <QApplication>

#include <algorithm>

// ---- Fetching the tags

void TagsViewController::fetchTags(bool keepSelection, std::function<void(bool)> completion)
{
    // A guest has no tags to ask for: the service can only refuse, and the screen shows the log-in
    // state instead.
    if (UserManager::sharedManager().currentUserRole() == Role::Unknown) {
        // The completion runs before fetchTags returns in this case, and the spinner and the
        // waiting flag are never set.
        if (completion)
            completion(false);
        return;
    }
    showLoadingSpinner(tableView());
    isWaitingForTagsAPIResponse = true;
    QPointer<TagsViewController> self(this);
    viewModel()->fetchTags(
        [self, keepSelection, completion] {
            if (!self)
                return;
            // The list came: a retry left by an earlier failure has nothing left to do.
            self->connectionEstablishedHandler = nullptr;
            // This must come before the preselected tags are added: without keepSelection it
            // clears the chosen names, and would wipe them out again.
            self->finishedFetchingTags(keepSelection);
            if (self->preSelectedTags) {
                for (const Tag& tag : *self->preSelectedTags) {
                    // Each preselected tag goes into both sets of names and into the strip, so
                    // that all of them show the same choice.
                    self->selectedTagNameSet.insert(tag.originalName);
                    self->viewModel()->selectedTags.insert(tag.originalName);
                    self->addOrRemove(true, tag, false);
                }
                // Emptied after use, so that a later fetch does not choose these tags again after
                // the user has taken them off.
                self->preSelectedTags.reset();
            }
            self->finishedAPICall(true);
            // Reloaded before the bounce and the scroll below, since both work on the rows of the
            // new list.
            self->reloadTableViewData();
            if (self->tableView()->numberOfSections() > 0)
                self->bounceTagRowOnce();
            if (self->duplicatedTagName)
                self->scrollToNewTag(*self->duplicatedTagName);
            if (completion)
                completion(true);
        },
        [self, keepSelection, completion](const platform::Error& error) {
            if (!self)
                return;
            self->finishedAPICall(false);
            // The retry set up here calls fetchTags without a completion, because the caller's is
            // answered with false just below. One fetch therefore reports once.
            self->fetchTagsDidFail(keepSelection, error);
            if (completion)
                completion(false);
        });
}

// Takes over the fetched tags and settles what is still chosen. With keepSelection, a chosen name
// survives only if the new list has it: with A and B chosen and A and C fetched, only A is kept.
// Without it the choice is emptied.
void TagsViewController::finishedFetchingTags(bool keepSelection)
{
    TagsViewModel* model = viewModel();
    allTags = model->tags();
    QSet<QString> kept;
    QList<Tag> chosen;
    for (const Tag& tag : model->tags()) {
        if (keepSelection && selectedTagNameSet.contains(tag.originalName)) {
            // A chosen system tag that no longer carries anything has nothing to list.
            if (tag.context == TagContext::System && tag.taggingsCount == 0)
                continue;
            kept.insert(tag.originalName);
            chosen.append(tag);
        }
        tagsByID.insert(tag.originalName, tag);
    }
    allTagsFetched = true;
    selectedTags = chosen;
    if (!keepSelection) {
        // The strip starts empty: the names go with it, so rows, strip and mail agree on the choice.
        selectedTagNameSet.clear();
        model->selectedTags.clear();
    }
    if (model->tags().isEmpty()) {
        showNoTagsScreen();
    } else if (keepSelection) {
        if (kept.isEmpty()) {
            selectedTagNameSet.clear();
            model->selectedTags.clear();
            // The search can begin at once only if the screen has appeared. Before that the wish
            // is noted in shouldBeginSearch.
            if (viewHasAppeared) {
                shouldBeginSearch = false;
                beginSearch();
            } else {
                shouldBeginSearch = true;
            }
            // No chosen tag is left, so the loaded items belong to nothing any more: they are
            // dropped and the tag pane comes back.
            m_viewModel->entities.clear();
            selectedTags.clear();
            setCellType(CellType::tag);
        } else {
            // The model gets the reduced set before the search ends with the same names, so a tag
            // that has gone is no longer counted as chosen.
            model->selectedTags = kept;
            endSearchWithoutAnimationWith(kept);
        }
        reloadAllTagData();
    }
    hideLoadingSpinner(tableView());
    isWaitingForTagsAPIResponse = false;
}

void TagsViewController::finishedAPICall(bool succeeded)
{
    // A failed fetch resets this to false even if an earlier one had succeeded.
    allTagsFetched = succeeded;
    hideLoadingSpinner(tableView());
    isWaitingForTagsAPIResponse = false;
}

void TagsViewController::fetchTagsDidFail(bool keepSelection, const platform::Error& error)
{
    QPointer<TagsViewController> self(this);
    // The retry repeats the fetch with the same keepSelection, so a choice that was to be kept is
    // also kept on the second try.
    auto retry = [self, keepSelection] {
        if (self)
            self->fetchTags(keepSelection);
    };
    if (currentlyOffline()) {
        // Offline the retry waits here for the connection, without a notification. A fetch that
        // succeeds meanwhile clears it.
        connectionEstablishedHandler = retry;
        return;
    }
    ViewControllerExtension::presentLoadFailureNotification(this, error, retry);
}

// ---- The tag rows

platform::TableViewCell* TagsViewController::tagsTableViewCellForRowAt(const platform::IndexPath& path)
{
    const QList<Tag> section = viewModel()->tags(path.section);
    // The path may come from before the section was filtered or fetched again, hence the test
    // before the row is read.
    if (path.row < 0 || path.row >= section.size())
        return new platform::TableViewCell;
    return tagRow(section.at(path.row), tableView(), path);
}

void TagsViewController::pushEditTagTableViewController(const Tag& tag)
{
    // Editing can change the tags, so the mark for fetching them again is set before the editor is
    // pushed.
    refetchTags = true;
    BaseEditTagViewController::pushEditTagTableViewController(tag);
}

// Saves the tag's alert switch and redraws its row on either outcome, since the switch on screen
// may differ from the flag the model holds.
void TagsViewController::toggleAlert(const Tag& tag, const platform::IndexPath& path)
{
    QPointer<TagsViewController> self(this);
    auto reloadRow = [self, path] {
        // The answer can come after the pane was switched or the list grew shorter, so the row is
        // reloaded only if it is still there.
        if (self && self->m_cellType == CellType::tag && self->hasTableRow(path))
            self->reloadTableViewAnimated(path);
    };
    saveAlertSwitch(
        *viewModel(), tag,
        [self, reloadRow](const std::optional<Tag>& saved) {
            // The lookup by name is replaced with the saved tag. Left as it was, later requests
            // built from tagsByID would carry the old one.
            if (self && saved)
                self->tagsByID.insert(saved->originalName, *saved);
            reloadRow();
        },
        [self, tag, path, reloadRow](const platform::Error& error) {
            // The row shows the flag the model still holds.
            reloadRow();
            QPointer<TagsViewController> screen = self;
            ViewControllerExtension::presentLoadFailureNotification(self, error, [screen, tag, path] {
                if (screen)
                    screen->toggleAlert(tag, path);
            });
        });
}

// ---- Choosing tags

void TagsViewController::tagsTableViewDidSelectRowAt(const platform::IndexPath& path)
{
    const QList<Tag> section = viewModel()->tags(path.section);
    if (path.row < 0 || path.row >= section.size())
        return;
    const Tag tag = section.at(path.row);
    // The strip is changed first because the test reads the set that toggleTagForSearch then
    // flips. In the other order a newly chosen tag would be seen as present and be taken off the
    // strip.
    addOrRemove(!selectedTagNameSet.contains(tag.originalName), tag, true);
    toggleTagForSearch(tag);
}

// Turns a choice around in both sets, this screen's and the model's, which must hold the same
// names. With A and B chosen, toggling B leaves A, and toggling C then gives A and C.
void TagsViewController::toggleTagForSearch(const Tag& tag)
{
    if (selectedTagNameSet.contains(tag.originalName)) {
        selectedTagNameSet.remove(tag.originalName);
        viewModel()->selectedTags.remove(tag.originalName);
    } else {
        selectedTagNameSet.insert(tag.originalName);
        viewModel()->selectedTags.insert(tag.originalName);
    }
    // Asked for after the sets have changed, so that the ids match the new choice.
    setListingIDs(viewModel()->selectedTagIDs());
}

bool TagsViewController::textFieldShouldBeginEditing(platform::TextField* field)
{
    beginSearch();
    return BaseEditTagViewController::textFieldShouldBeginEditing(field);
}

void TagsViewController::tagListViewSearch(TagListView* tagListView, const QString& text)
{
    viewModel()->searchText = text;
    // The filter is asked after the new text is stored, so the bar reports whether this text finds
    // anything.
    showBarView(viewModel()->filteredTags().isEmpty() ? BarViewType::noResults : BarViewType::none, true);
    BaseEditTagViewController::tagListViewSearch(tagListView, text);
}

void TagsViewController::clearSearchText()
{
    clearTagSearch(*viewModel());
}

void TagsViewController::tagListViewRemoveTagAtRow(TagListView* tagListView, int row)
{
    const QStringList names = tagNames();
    // Row 0 of the strip is not treated as a tag, so the smallest row that can be removed is 1.
    if (row < 1 || row >= names.size())
        return;
    // The name is read before the base class changes the strip, after which the same row could
    // stand for another tag.
    const QString name = names.at(row);
    // One choice: the name leaves the model's set too, so a mail never names a tag taken away.
    selectedTagNameSet.remove(name);
    viewModel()->selectedTags.remove(name);
    BaseEditTagViewController::tagListViewRemoveTagAtRow(tagListView, row);
    // In the tag pane no items are showing, so the removal needs no new fetch.
    if (m_cellType != CellType::entity)
        return;
    // With the last tag gone there is nothing to list and the search begins again. Otherwise the
    // items are fetched for the tags that remain.
    if (selectedTagNameSet.isEmpty()) {
        beginSearch();
        // The tablet's map showed the items of the tags taken off: it shows none now.
        if (!DeviceManager::sharedInstance().iPhone())
            NavigationManager::sharedInstance().shouldUpdateInterface({});
    } else {
        fetchEntitiesWithNewSearchTags(selectedTagNameSet);
    }
    updateShareButton();
}

void TagsViewController::applyButtonTouched(platform::Button* sender)
{
    BaseEditTagViewController::applyButtonTouched(sender);
    if (selectedTagNameSet.isEmpty()) {
        present(Constants::Alert(QStringLiteral("Please choose tags to begin a search"),
                    QStringLiteral("Tap a row to select"), QStringLiteral("OK")),
            true);
        return;
    }
    // Offline the items cannot come: say so and keep the choice in the tag pane, rather than switch to
    // an empty items pane.
    if (currentlyOffline()) {
        present(Constants::NoConnectivityAlert(), true);
        return;
    }
    // The old items are cleared and the table reloaded before the pane changes, so those of the
    // previous choice do not show under the new tags.
    m_viewModel->entities.clear();
    reloadTableViewData();
    // The pane must be switched before items are asked for: fetchEntitiesWithNewSearchTags refuses
    // in any other pane.
    setCellType(CellType::entity);
    endSearchWith(selectedTagNameSet);
    setupDropdownBarView();
}

void TagsViewController::fetchEntitiesWithNewSearchTags(const QSet<QString>& names, std::function<void(bool)> completion)
{
    // Outside the items pane nothing is fetched, and the completion hears false at once, so a
    // caller is not left waiting.
    if (m_cellType != CellType::entity) {
        if (completion)
            completion(false);
        return;
    }
    // No offset is passed: the items are for another set of tags, so the list starts at the top.
    restartEntities(names, std::move(completion));
}

void TagsViewController::pullToRefresh()
{
    QPointer<TagsViewController> self(this);
    fetchEntitiesWithNewSearchTags(selectedTagNameSet, [self](bool succeeded) {
        if (!self)
            return;
        // The base class's part runs when the fetch is over, whether it succeeded or not, and not
        // when the pull begins.
        self->BaseEditTagViewController::pullToRefresh();
        if (!succeeded)
            ViewControllerExtension::presentMessageAlert(
                self, QStringLiteral("Refresh not completed"), QStringLiteral("Please try again"), QStringLiteral("OK"));
    });
}

// A copy of a chosen tag is chosen as well: if A is chosen, both sets then hold A and the copy.
// The model has the new tag before the base class is told of it.
void TagsViewController::duplicatedTag(const Tag& tag, const Tag& originalTag)
{
    viewModel()->mutableTags().append(tag);
    if (selectedTagNameSet.contains(originalTag.originalName)) {
        selectedTagNameSet.insert(tag.originalName);
        viewModel()->selectedTags.insert(tag.originalName);
    }
    BaseEditTagViewController::duplicatedTag(tag, originalTag);
}

std::optional<platform::IndexPath> TagsViewController::indexPathOfTagName(const QString& name)
{
    return viewModel()->indexPathOfTagName(name);
}

// ---- The text-input sheet

void TagsViewController::textInputViewController(
    TextInputViewController*, const QString& title, const std::optional<QString>& description)
{
    // A submission without a title closes the sheet but does not run the handler.
    if (textInputViewControllerSubmissionHandler && !title.isEmpty()) {
        auto handler = std::move(textInputViewControllerSubmissionHandler);
        // A moved-from std::function may hold anything, so it is emptied explicitly. This happens
        // before the call, so a second submission cannot run the same handler.
        textInputViewControllerSubmissionHandler = nullptr;
        handler(title, description);
    }
    removeTextInputViewController();
}

void TagsViewController::textInputViewControllerCancelButtonTapped(TextInputViewController*)
{
    // Leaves editing: the keyboard goes with the sheet.
    if (QWidget* focused = QApplication::focusWidget(); focused && isViewLoaded() && view()->isAncestorOf(focused))
        focused->clearFocus();
    // Cancelling runs no handler and only takes the sheet down.
    removeTextInputViewController();
}

// Takes the sheet down from wherever it was shown, after a submission or a cancel. A second call
// finds no sheet and returns.
void TagsViewController::removeTextInputViewController()
{
    if (!textInputController)
        return;
    TextInputViewController* input = textInputController;
    // Cleared before the teardown, so that a call arriving during it sees the sheet as already
    // gone.
    textInputController = nullptr;
    if (!DeviceManager::sharedInstance().iPhone())
        NavigationManager::sharedInstance().didDismissModal();
    // The sheet lives on until the event loop deletes it, so it is cut off from this screen first.
    input->setDelegate(nullptr);
    input->removeFromParent();
    // Tested first so that the view is not asked for when it was never loaded.
    if (input->isViewLoaded())
        input->view()->removeFromSuperview();
    // This can run from inside one of the sheet's own callbacks. Deleting it at once would destroy
    // an object whose method is still running.
    input->deleteLater();
}
