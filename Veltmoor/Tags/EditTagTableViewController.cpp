/*
 * Runs the editing screen for one tag: it builds six fixed table rows, writes the user's edits
 * into a working copy, and sends the save, duplicate or delete to the service. viewDidLoad keeps a
 * snapshot beside the working copy, so a save can tell whether the name changed. Edits arrive
 * through the text and slide delegates and pass through setIsTagModified, which decides both
 * whether SAVE is shown and whether Back asks first. The opener has to set the tag and closures
 * before the view loads. Successful requests report through those closures and end in dismissVC,
 * while failed ones leave the screen open.
 */
#include "Veltmoor/Tags/EditTagTableViewController.h"

#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Extension/Responder.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Tags/TagBarButtons.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

#include <cmath>

namespace {

// The service's answer to a name the user already has.
constexpr int conflictStatus = 409;

const QString tagExistsMessage = QStringLiteral("Tag name already exists.");
const QString connectionTitle = QStringLiteral("SOMETHING WENT WRONG!");

} // namespace

EditTagTableViewController::EditTagTableViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

EditTagTableViewController::~EditTagTableViewController()
{
    // The input is cut off from this controller first, so that it holds no delegate pointer to an
    // object being destroyed.
    if (textInputScreen)
        textInputScreen->setDelegate(nullptr);
    // The rows are made before the table asks for them, and the table adopts only those it shows: a row
    // it never showed (the client row of a tag shared with no one has no height) belongs to no view.
    for (const QPointer<platform::TableViewCell>& row : { nameTableViewCell, alertTableViewCell, countTableViewCell,
             clientTableViewCell, duplicateTableViewCell, deleteTableViewCell }) {
        // A row with a parent is deleted by that parent, so only the orphans are freed here. A row
        // already destroyed reads as null through its QPointer and is skipped.
        if (row && !row->parent())
            delete row.data();
    }
}

TagsViewModel* EditTagTableViewController::viewModel()
{
    // Made on first use and then kept for the life of the screen, so saving and duplicating share
    // one model.
    if (!m_viewModel)
        m_viewModel = std::make_unique<TagsViewModel>();
    return m_viewModel.get();
}

platform::BarButtonItem* EditTagTableViewController::backBarItem()
{
    // Built once and reused: setupSubview puts it in the bar, and enableBarItems later switches
    // the same object on and off.
    if (!m_backBarItem) {
        const bool phone = DeviceManager::sharedInstance().iPhone();
        m_backBarItem
            = TagBarButtons::make(TagBarButtons::icon(phone ? QStringLiteral("iconChevronLeft") : QStringLiteral("x")),
                platform::BarButtonItem::Style::plain, QStringLiteral("bar button: back"), this,
                [this] { backButtonTouched(); });
    }
    return m_backBarItem;
}

platform::BarButtonItem* EditTagTableViewController::saveBarItem()
{
    // Created on first request, which may come from enableBarItems before any edit. The item then
    // exists without being in the bar; showSaveButton is what places it there.
    if (!m_saveBarItem) {
        QPointer<EditTagTableViewController> self(this);
        m_saveBarItem = ViewControllerExtension::saveBarButton([self](platform::Button* button) {
            button->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control*) {
                if (self)
                    self->saveButtonTouched();
            });
        });
        // Parenting ties the item's life to this controller. It has to outlive its time in the
        // bar, since showSaveButton takes it out and puts the same one back.
        m_saveBarItem->setParent(this);
        m_saveBarItem->setAccessibilityIdentifier(QStringLiteral("bar button: save"));
    }
    return m_saveBarItem;
}

// The flag and the SAVE button change together here. Writing m_isTagModified directly would let
// the bar disagree with what backButtonTouched does.
void EditTagTableViewController::setIsTagModified(bool modified)
{
    m_isTagModified = modified;
    showSaveButton(modified);
}

// ---- Building the screen

platform::TableViewCell* EditTagTableViewController::makeRow(const QString& accessibility)
{
    // Each static row has its own reuse identifier, so the table never hands it to another row.
    auto* cell = new platform::TableViewCell(QStringLiteral("EditTagRow-") + accessibility);
    cell->setAccessibilityIdentifier(accessibility);
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::none);
    cell->contentView()->setBackgroundColor(Qt::white);
    return cell;
}

void EditTagTableViewController::loadView()
{
    // Only the view tree is made here; setupSubview fills in the tag's values and
    // viewWillLayoutSubviews sets the frames.
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    setView(root);
    tableView = new platform::TableView(platform::TableView::Style::plain, root);
    // The table gets its source before the rows exist. While a row pointer is still null,
    // cellForRow answers with a blank cell.
    tableView->setDataSource(this);
    tableView->setDelegate(this);

    nameTableViewCell = makeRow(QStringLiteral("row: name"));
    textInputView = new TextInputView(nameTableViewCell->contentView());

    alertTableViewCell = makeRow(QStringLiteral("row: alert"));
    auto* alertTitle = new platform::Label(QStringLiteral("Alert"), alertTableViewCell->contentView());
    // The object names "caption" and "icon" are lookup keys: the styling loop below and placeRow
    // find these views by them. A renamed caption would lose its font and its frame.
    alertTitle->setObjectName(QStringLiteral("caption"));
    slideSelector = new SlideSelectionView(QRectF(0, 0, 160, 32), alertTableViewCell->contentView());

    countTableViewCell = makeRow(QStringLiteral("row: items"));
    auto* countTitle = new platform::Label(QStringLiteral("Items with this tag"), countTableViewCell->contentView());
    countTitle->setObjectName(QStringLiteral("caption"));
    numOfTagItemsLabel = new platform::Label(countTableViewCell->contentView());
    numOfTagItemsLabel->setTextAlignment(platform::TextAlignment::Right);

    clientTableViewCell = makeRow(QStringLiteral("row: client"));
    // Without a client this row has height 0, and clipping keeps its labels from being drawn over
    // the neighbouring rows.
    clientTableViewCell->setClipsToBounds(true);
    auto* clientTitle = new platform::Label(QStringLiteral("Shared with"), clientTableViewCell->contentView());
    clientTitle->setObjectName(QStringLiteral("caption"));
    clientLabel = new platform::Label(clientTableViewCell->contentView());
    clientLabel->setTextAlignment(platform::TextAlignment::Right);

    duplicateTableViewCell = makeRow(QStringLiteral("row: duplicate"));
    auto* duplicateTitle = new platform::Label(QStringLiteral("Duplicate Tag"), duplicateTableViewCell->contentView());
    duplicateTitle->setObjectName(QStringLiteral("caption"));
    auto* copyImage = new platform::ImageView(duplicateTableViewCell->contentView());
    copyImage->setObjectName(QStringLiteral("icon"));
    // When the image can't be found the view stays empty and the row still works, since taps are
    // handled by row and not by icon.
    if (const auto image = UIImage::named(QStringLiteral("copy")))
        copyImage->setImage(*image);

    deleteTableViewCell = makeRow(QStringLiteral("row: delete"));
    auto* deleteTitle = new platform::Label(QStringLiteral("Delete Tag"), deleteTableViewCell->contentView());
    deleteTitle->setObjectName(QStringLiteral("caption"));
    auto* trashImage = new platform::ImageView(deleteTableViewCell->contentView());
    trashImage->setObjectName(QStringLiteral("icon"));
    if (const auto image = UIImage::named(QStringLiteral("trash")))
        trashImage->setImage(*image);

    // The name row is left out because it holds a TextInputView and no caption label.
    for (platform::TableViewCell* cell : { alertTableViewCell.data(), countTableViewCell.data(),
             clientTableViewCell.data(), duplicateTableViewCell.data(), deleteTableViewCell.data() }) {
        for (auto* caption : cell->contentView()->findChildren<platform::Label*>(QStringLiteral("caption"))) {
            caption->setFont(UIFont::semiBoldFont(13));
            caption->setTextColor(UIColor::gray96());
        }
    }
    for (platform::Label* value : { numOfTagItemsLabel.data(), clientLabel.data() }) {
        value->setFont(UIFont::semiBoldFont(13));
        value->setTextColor(UIColor::gray96());
    }
}

void EditTagTableViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    // The snapshot is taken before setupSubview connects the delegates that write into `tag`, so
    // it holds the values as opened. With no tag it stays empty, and saveTag then does nothing.
    if (tag)
        m_originalTag = tag;
    setupSubview();
}

void EditTagTableViewController::setupSubview()
{
    navigationItem()->setTitleView(UIViewExtension::navigationBarViewWithTitle(QStringLiteral("Edit Tag").toUpper()));
    // The built-in back button gives way to backBarItem, so that a tap goes through
    // backButtonTouched and its question about unsaved edits.
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItem(backBarItem());
    tableView->setTableFooterView(new platform::View);

    textInputView->delegate = this;
    textInputView->updateLeadingConstraint(15);
    textInputView->setSubviewType(TextInputView::subviewType::textField);
    textInputView->setRequiredInput(true);
    textInputView->setViewTitle(QStringLiteral("Tag Name"));
    textInputView->setText(tag ? std::optional<QString>(tag->originalName) : std::nullopt, std::nullopt);

    slideSelector->delegate = this;
    slideSelector->setBackgroundColor(Qt::white);
    slideSelector->setupSubview({ QStringLiteral("Off"), QStringLiteral("On") });
    // Index 0 is "Off" and 1 is "On", in the order of the list above. slideSelectionView reads the
    // same numbering back, so reordering the list means changing both places.
    slideSelector->setCurrentSelection(tag && tag->isAlerted ? 1 : 0);

    const QString count = tag ? QString::number(tag->taggingsCount) : QString();
    numOfTagItemsLabel->setText(count);
    numOfTagItemsLabel->setAccessibilityIdentifier(QStringLiteral("items with tag: ") + count);

    const std::optional<QString> client = tag ? tag->clientName() : std::nullopt;
    clientLabel->setText(client.value_or(QString()));
    clientLabel->setAccessibilityIdentifier(QStringLiteral("client email: ") + client.value_or(QString()));
}

void EditTagTableViewController::viewWillLayoutSubviews()
{
    // Frames are recomputed from the current bounds on each layout pass, so a change of size needs
    // no other handling.
    platform::ViewController::viewWillLayoutSubviews();
    // Below the navigation bar, which lies over the top of the screen's view.
    const QRectF box = view()->bounds().adjusted(0, safeAreaInsets().top, 0, 0);
    tableView->setFrame(box);
    const double width = box.width();
    // Places the caption 15 from the left and the icon, if the row has one, 15 from the right and
    // centred vertically. For width 375 and height 54 the 24-wide icon starts at x = 375 - 15 - 24
    // = 336 and y = 27 - 12 = 15.
    auto placeRow = [width](platform::TableViewCell* cell, double height) {
        if (!cell)
            return;
        const QList<platform::Label*> captions
            = cell->contentView()->findChildren<platform::Label*>(QStringLiteral("caption"));
        for (platform::Label* caption : captions)
            caption->setFrame(QRectF(15, 0, width / 2, height));
        if (auto* icon = cell->contentView()->findChild<platform::ImageView*>(QStringLiteral("icon")))
            icon->setFrame(QRectF(width - 15 - 24, height / 2 - 12, 24, 24));
    };
    placeRow(alertTableViewCell, alertRowHeight);
    placeRow(countTableViewCell, rowHeight);
    placeRow(clientTableViewCell, clientRowHeight);
    placeRow(duplicateTableViewCell, rowHeight);
    placeRow(deleteTableViewCell, rowHeight);
    if (textInputView)
        textInputView->setFrame(QRectF(0, 0, width, nameRowHeight));
    // The 160 by 32 selector is centred in its row: with a row height of 62, y is 31 - 16 = 15.
    if (slideSelector)
        slideSelector->setFrame(QRectF(width - 15 - 160, alertRowHeight / 2 - 16, 160, 32));
    // Both value labels end 15 from the right edge. At width 375 this one runs from 187.5 for
    // 172.5, and the client label from 125 for 235, so each ends at 360.
    if (numOfTagItemsLabel)
        numOfTagItemsLabel->setFrame(QRectF(width / 2, 0, width / 2 - 15, rowHeight));
    if (clientLabel)
        clientLabel->setFrame(QRectF(width / 3, 0, 2 * width / 3 - 15, clientRowHeight));
    // Scrolling only when the rows do not fit.
    tableView->setScrollEnabled(tableView->contentSize().height() > box.height());
}

// ---- Table

platform::TableViewCell* EditTagTableViewController::cellForRow(platform::TableView*, const platform::IndexPath& path)
{
    // This array sets the order on screen, and its length has to match numberOfRows and the bound
    // of 6 below. The other table methods compare cell pointers instead of row numbers, so moving
    // a row takes a change here alone.
    platform::TableViewCell* rows[] = { nameTableViewCell, alertTableViewCell, countTableViewCell, clientTableViewCell,
        duplicateTableViewCell, deleteTableViewCell };
    if (path.row >= 0 && path.row < 6 && rows[path.row])
        return rows[path.row];
    // Reached for an index outside 0 to 5 or for a row that doesn't exist yet, so the table gets a
    // cell in either case.
    return new platform::TableViewCell;
}

qreal EditTagTableViewController::heightForRow(platform::TableView* table, const platform::IndexPath& path)
{
    platform::TableViewCell* cell = cellForRow(table, path);
    // The client row always counts among the six; a tag without a client name only collapses it to
    // height 0, which keeps the row numbers fixed.
    if (cell == clientTableViewCell.data())
        return tag && tag->clientName() ? clientRowHeight : 0;
    if (cell == nameTableViewCell.data())
        return nameRowHeight;
    if (cell == alertTableViewCell.data())
        return alertRowHeight;
    return rowHeight;
}

void EditTagTableViewController::resignFirstResponder()
{
    ResponderExtension::resignSubviewFirstResponder();
}

void EditTagTableViewController::didSelectRow(platform::TableView* table, const platform::IndexPath& path)
{
    // Each tap clears the highlight and ends text entry before anything else, so the keyboard is
    // dismissed before the duplicate input or the delete question appears. The other rows do no
    // more than that.
    table->deselectRow(path, true);
    resignFirstResponder();
    platform::TableViewCell* cell = cellForRow(table, path);
    if (cell == duplicateTableViewCell.data())
        promptDuplicateTagName();
    else if (cell == deleteTableViewCell.data())
        deleteTag();
}

// ---- Editing

void EditTagTableViewController::textInputViewIsEntering(TextInputView*, const QString& text)
{
    if (!tag)
        return;
    // The edit goes straight into the working copy, while m_originalTag keeps the old name.
    // Emptying the field turns the flag off and hides SAVE, and the next character typed brings it
    // back.
    tag->originalName = text;
    setIsTagModified(!text.isEmpty());
}

void EditTagTableViewController::textInputViewDidReturn(TextInputView*)
{
    // Return in the name takes the screen's SAVE while its bar shows it.
    if (m_saveBarItem && navigationItem()->rightBarButtonItem() == m_saveBarItem.data() && m_saveBarItem->isEnabled())
        saveButtonTouched();
}

void EditTagTableViewController::slideSelectionView(SlideSelectionView*, int didSelect)
{
    // A selection counts as an edit without being compared to the snapshot: going from Off to On
    // and back to Off still leaves SAVE showing.
    setIsTagModified(true);
    if (tag)
        tag->isAlerted = didSelect == 1;
    resignFirstResponder();
}

void EditTagTableViewController::showSaveButton(bool show)
{
    // The bar is cleared first, so hiding needs no further step and never creates the save item.
    navigationItem()->setRightBarButtonItem(nullptr);
    if (show)
        navigationItem()->setRightBarButtonItem(saveBarItem());
}

void EditTagTableViewController::enableBarItems(bool enable)
{
    // Both getters create their item if needed, so a SAVE that has not been shown yet is already
    // disabled when it first appears. textInputViewDidReturn checks the same enabled state before
    // it saves.
    saveBarItem()->setEnabled(enable);
    backBarItem()->setEnabled(enable);
}

// ---- Leaving

void EditTagTableViewController::backButtonTouched()
{
    if (m_isTagModified)
        promptSave();
    else
        dismissVC();
}

void EditTagTableViewController::promptSave()
{
    // Saving from this question leaves the screen only if the service accepts the change, because
    // saveTag dismisses on success alone. The other answer dismisses at once and drops the working
    // copy.
    QPointer<EditTagTableViewController> self(this);
    ViewControllerExtension::presentSaveChangesQuestion(
        this,
        [self] {
            if (self)
                self->saveTag();
        },
        [self] {
            if (self)
                self->dismissVC();
        });
}

void EditTagTableViewController::dismissVC()
{
    // The opener's closure runs before the pop, while this controller is still in the navigation
    // stack. Leaving by Back, save, duplicate or delete all comes through here.
    if (willDismissVCClosure)
        willDismissVCClosure();
    ViewControllerExtension::popViewController(this);
}

// ---- Saving

void EditTagTableViewController::saveButtonTouched()
{
    saveTag();
}

void EditTagTableViewController::presentFailure(const platform::Error& error, const QString& name, std::function<void()> then)
{
    // A conflict shows the clashing name under its title; other codes get a text derived from the
    // error. saveTag passes no `then`, whereas duplicateTag passes one that reopens the name
    // input.
    if (error.code == conflictStatus)
        ViewControllerExtension::presentMessageAlert(this, tagExistsMessage.toUpper(), name, QStringLiteral("Ok"), then);
    else
        ViewControllerExtension::presentMessageAlert(
            this, connectionTitle, Constants::failureMessage(error), QStringLiteral("Ok"), then);
}

void EditTagTableViewController::saveTag()
{
    if (!m_originalTag || !tag)
        return;
    // Both tags are copied by value, so the callbacks report exactly what was sent even if the
    // user goes on typing while the request runs.
    const Tag working = *tag;
    const Tag snapshot = *m_originalTag;
    // The service keeps names up to its bound: a longer one is said here, with the edits kept.
    if (const std::optional<QString> problem = Tag::nameLengthProblem(working.originalName)) {
        ViewControllerExtension::presentMessageAlert(this, QStringLiteral("Tag was not saved"), *problem, QStringLiteral("Ok"));
        return;
    }
    QPointer<EditTagTableViewController> self(this);
    // The closures are copied out of the controller so that the opener still hears of a finished
    // save when the screen is already gone. Only the dismissal depends on `self`.
    const auto duplicated = duplicateTagClosure;
    const auto deleted = deleteTagClosure;
    viewModel()->updateTag(
        working,
        [self, working, snapshot, duplicated, deleted] {
            // Renaming "Home" to "House" reports the "House" tag as added and then the "Home"
            // snapshot as removed. Changing only the alert calls neither closure.
            if (snapshot.originalName != working.originalName) {
                // The opener shows the tag under its new name in place of the old one.
                if (duplicated)
                    duplicated(working);
                if (deleted)
                    deleted(snapshot);
            }
            if (self)
                self->dismissVC();
        },
        [self, working](const platform::Error& error) {
            // The screen stays with its edits and "SAVE", and says why.
            if (self)
                self->presentFailure(error, working.originalName);
        });
}

// ---- Duplicating

void EditTagTableViewController::promptDuplicateTagName(const std::optional<QString>& name)
{
    // Back and SAVE stay disabled while the input covers the screen; the cancel and the accept
    // callbacks each enable them again.
    enableBarItems(false);
    auto* input = new TextInputViewController;
    if (!DeviceManager::sharedInstance().iPhone())
        input->presentedInModal = false;
    input->textFieldPlaceholder = QStringLiteral("Name the duplicated tag");
    input->emptySaveErrorMessage = QStringLiteral("Please name your Tag");
    input->setDelegate(this);
    // Containment goes in this order: adopt the child, add its view, then tell it the move is
    // done. removeTextInputViewController undoes it in reverse.
    addChild(input);
    platform::View* inputView = input->view();
    if (!DeviceManager::sharedInstance().iPhone())
        inputView->setFrame(view()->bounds());
    else
        inputView->setFrame(view()->bounds());
    view()->addSubview(inputView);
    inputView->show();
    inputView->raise();
    input->didMove(this);
    // A refused name comes back for the user to change, never dropped.
    if (name && input->textField())
        input->textField()->setText(*name);
    // Kept so that the input can be taken down later, and so that the destructor can detach it if
    // the screen goes first.
    textInputScreen = input;
}

void EditTagTableViewController::textInputViewControllerCancelButtonTapped(TextInputViewController*)
{
    enableBarItems(true);
    removeTextInputViewController();
}

void EditTagTableViewController::textInputViewController(
    TextInputViewController*, const QString& title, const std::optional<QString>&)
{
    // The input closes whether or not the name is accepted. A refused name opens a new input
    // through promptDuplicateTagName, already filled in. The optional description is not used.
    duplicateTag(title);
    enableBarItems(true);
    removeTextInputViewController();
}

void EditTagTableViewController::removeTextInputViewController()
{
    if (!textInputScreen)
        return;
    TextInputViewController* input = textInputScreen;
    // Cleared before the teardown, so a repeated call returns at the check above instead of
    // removing the same input twice.
    textInputScreen = nullptr;
    input->setDelegate(nullptr);
    input->willMove(nullptr);
    if (platform::View* inputView = input->view())
        inputView->removeFromSuperview();
    input->removeFromParent();
    // Deletion waits for the event loop because this runs inside a callback from the input itself,
    // which still has to return into that object.
    input->deleteLater();
}

void EditTagTableViewController::duplicateTag(const QString& name)
{
    if (!tag)
        return;
    const Tag working = *tag;
    QPointer<EditTagTableViewController> self(this);
    if (const std::optional<QString> problem = Tag::nameLengthProblem(name)) {
        // The name comes back for the user to shorten.
        ViewControllerExtension::presentMessageAlert(this, QStringLiteral("Tag was not duplicated"), *problem,
            QStringLiteral("Ok"), [self, name] {
                if (self)
                    self->promptDuplicateTagName(name);
            });
        return;
    }
    const auto duplicated = duplicateTagClosure;
    viewModel()->copyTag(
        working, name,
        [self, working, name, duplicated](const QJsonObject& answer) {
            // The opener receives the working tag as it stood when the request was sent, unsaved
            // alert choice included, under the new name.
            Tag copy = working;
            const QJsonValue id = answer.value(Tag::kTagIDKey);
            // JSON numbers arrive as doubles, so only a whole one is taken as an id: 42 is used,
            // while 42.5, a string or a missing value leaves the id copied from the source tag.
            if (id.isDouble() && id.toDouble() == std::floor(id.toDouble()))
                copy.id = qint64(id.toDouble());
            copy.name = name;
            copy.originalName = name;
            if (duplicated)
                duplicated(copy);
            if (self)
                self->dismissVC();
        },
        [self, name](const platform::Error& error) {
            // A failure concerns only this screen, so nothing is reported to the opener. On "Ok"
            // the input comes back holding the refused name.
            if (!self)
                return;
            self->presentFailure(error, name, [self, name] {
                if (self)
                    self->promptDuplicateTagName(name);
            });
        });
}

// ---- Deleting

void EditTagTableViewController::deleteTag()
{
    if (!tag)
        return;
    QPointer<EditTagTableViewController> self(this);
    ViewControllerExtension::presentAlert(
        this, QStringLiteral("Are you sure you want to delete the following tag?"), tag->originalName,
        QStringLiteral("Delete"),
        [self] {
            // The question may be answered much later, so both the screen and its tag are checked
            // again, and the tag is read at that moment.
            if (!self || !self->tag)
                return;
            const Tag working = *self->tag;
            // m_originalTag is set only once the view has loaded with a tag, and the opener's
            // delete closure runs only in that case. The value is captured now because the screen
            // may be gone when the answer arrives.
            const bool opened = self->m_originalTag.has_value();
            const auto deleted = self->deleteTagClosure;
            BaseTagsVewModel::deleteTag(
                working.idString(),
                [self, working, opened, deleted] {
                    if (opened && deleted)
                        deleted(working);
                    if (self)
                        self->dismissVC();
                },
                [self](const platform::Error& error) {
                    // The tag and its edits stay as they were, so the user can try the deletion
                    // again from the same row.
                    if (self)
                        ViewControllerExtension::presentConnectionErrorNotification(self, error);
                });
        },
        QStringLiteral("Cancel"));
}
