// The wizard's listing step: the cards and the tags container, reordering by the drag handle,
// swiping a card open, deleting, and the screens opened from the step.
#include "Veltmoor/Report/ReportWizardViewController.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Report/EditReportListingViewController.h"
#include "Veltmoor/Report/EditShowSheetViewController.h"
#include "Veltmoor/Report/SubjectPropertyViewController.h"
#include "Veltmoor/Tags/TagsViewController.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUI/Cell/CollectionView/ReportListingCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/TagsContainerCollectionViewCell.h"
#include "VeltmoorUtils/Enums/TagListViewMode.h"

#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QTimer>

#include <algorithm>

namespace {

// Recognizers the wizard puts on its cells carry these names, so a reused cell gets one of each.
const QString reorderRecognizerName = QStringLiteral("reportWizardReorder");
// The names are compared as plain text through objectName(), so each must be unique among the
// recognizers of its view. Two kinds sharing one name would keep the second from being added.
const QString containerTapName = QStringLiteral("reportWizardTagsTap");

// Asked before a recognizer is added, because cell setup runs again every time a cell is dequeued.
// Without the check a cell set up three times would carry three recognizers and answer one touch
// three times.
bool hasRecognizer(const platform::View* view, const QString& name)
{
    const QList<platform::GestureRecognizer*> recognizers = view->gestureRecognizers();
    return std::any_of(recognizers.begin(), recognizers.end(),
        [&name](const platform::GestureRecognizer* recognizer) { return recognizer->objectName() == name; });
}

} // namespace

// Picks the cell by the kind of section: the tags container, a card for the subject property or
// for one of the report's entities, or a plain cell when the model has no item for the path. Each
// branch returns a cell for the path it was asked about.
platform::CollectionViewCell* ReportWizardViewController::listingCell(const platform::IndexPath& path)
{
    // A section the model does not list is treated as an ordinary card section. The entity lookup
    // below then decides, and a path without an entity ends in the plain cell.
    const ListingSection kind = viewModel().hashedSections.value(path.section, ListingSection::active);
    if (kind == ListingSection::tagSelection) {
        const QString identifier = platform::typeName<TagsContainerCollectionViewCell>();
        platform::CollectionViewCell* dequeued = collectionView->dequeueReusableCell(identifier, path);
        if (auto* container = dynamic_cast<TagsContainerCollectionViewCell*>(dequeued)) {
            setupTagsContainerCollectionViewCell(container);
            return container;
        }
        // A cell of another type is logged and handed back without setup, since the collection
        // still needs a cell for this path.
        DebugManager::debug(QStringLiteral("The tags container is not a %1").arg(identifier));
        return dequeued;
    }
    std::optional<Entity> item;
    // The subject property is built from its own form and has its own accessor. Other card
    // sections are looked up by section and row.
    if (kind == ListingSection::subjectProperty)
        item = viewModel().subjectPropertyEntity();
    else
        item = viewModel().entity(path);
    if (!item)
        return plainCell(path);
    const QString identifier = platform::typeName<ReportListingCollectionViewCell>();
    platform::CollectionViewCell* dequeued = collectionView->dequeueReusableCell(identifier, path);
    auto* card = dynamic_cast<ReportListingCollectionViewCell*>(dequeued);
    if (!card) {
        DebugManager::debug(QStringLiteral("The listing card is not a %1").arg(identifier));
        return dequeued;
    }
    setupReportListingCollectionViewCell(card, *item, path);
    return card;
}

// Fills a card that may have shown another item before. Each text, closure and flag is therefore
// set on every call, also when the new value is empty; a value set only when present would leave
// the former item's text on the card.
void ReportWizardViewController::setupReportListingCollectionViewCell(
    ReportListingCollectionViewCell* cell, const Entity& entity, const platform::IndexPath& path)
{
    ReportViewModel& model = viewModel();
    std::optional<QString> address = model.address(entity);
    // The subject property is what the user typed into its form, whose address is the one with the unit.
    if (!address && model.isSubjectProperty(path) && entity.property())
        address = entity.property()->addressWithUnit;
    cell->setAddress(address);
    // Missing parts are skipped rather than added as blanks. An entity with a price and no open
    // house gives a list of one text, and one with neither gives an empty list that clears the
    // line.
    QStringList line2;
    std::optional<QString> price = model.price(entity);
    // A subject property typed without a price has none to show, not "$0".
    if (model.isSubjectProperty(path) && !model.subjectPropertyHasPrice())
        price.reset();
    for (const std::optional<QString>& text : { price, model.openHouse(entity) })
        if (text)
            line2 << *text;
    cell->setLine2Text(line2);
    QStringList line3;
    for (const std::optional<QString>& text :
        { model.propertyType(entity), model.bed(entity), model.bath(entity), model.sqft(entity) })
        if (text)
            line3 << *text;
    cell->setLine3Text(line3);
    cell->setupSlidableViewButtons(model.allowListingEditing());
    // Rows count from 0 within their section, so the card at row 2 reads "3" and numbering starts
    // again at 1 in the next section. The number is fixed at setup, which is why a move or a
    // deletion has to be followed by a reload.
    cell->setOrderLabel(QString::number(path.row + 1));
    cell->setUpGestureRecognition();
    // The closures below stay on the cell and may be called after this function has returned. The
    // guarded pointer turns null when the controller is destroyed, and each closure checks it
    // first.
    QPointer<ReportWizardViewController> self(this);
    if (!hasRecognizer(cell->dragButton, reorderRecognizerName)) {
        // The handler captures the controller alone, not the entity or the path. It can stay on a
        // reused cell because handlePanGesture() works out the card from the position of the
        // touch.
        auto* reorder = new platform::PanGestureRecognizer([self](platform::GestureRecognizer& gesture) {
            if (self)
                self->handlePanGesture(gesture);
        });
        reorder->setObjectName(reorderRecognizerName);
        cell->addGestureRecognizer(reorder);
    }
    cell->hideLeftView(model.isSubjectProperty(path));
    cell->delegate = this;
    // Bound to the entity and not to its place, so it still opens the right item after a move. It
    // has to be assigned at every setup, as a reused card would otherwise edit the item it showed
    // earlier.
    cell->editButtonClosure = [self, entity](platform::Button*) {
        if (!self)
            return;
        self->presentEditReportListingViewController(entity);
        self->animateCloseActiveCell();
    };
    // The card's place is read when the button is touched: a move renumbers the cards only a
    // moment later, and the card touched is the one to go.
    QPointer<ReportListingCollectionViewCell> card(cell);
    cell->deleteButtonClosure = [self, card](platform::Button*) {
        if (self && card)
            self->deleteCard(card);
    };
}

// Removes the card's entity, redraws, and then brings the tags into line with what is left. The
// path is read from the cell before anything reloads, because a reload may hand the cell to
// another item.
void ReportWizardViewController::deleteCard(ReportListingCollectionViewCell* cell)
{
    const std::optional<platform::IndexPath> path = collectionView->indexPathForCell(cell);
    if (!path)
        return;
    // The model reports what it removed. With an empty result the screen is still redrawn and the
    // open card closed, but the tags are left alone.
    const std::optional<Entity> removed = viewModel().removeEntity(*path);
    collectionView->reloadData();
    updateScrolling();
    updateButtons();
    animateCloseActiveCell();
    if (!removed)
        return;
    viewModel().removeTagsContaining(*removed);
    // The cards were reloaded above, before the tags changed, so the container is refreshed once
    // more by itself. It is skipped when the step has no container.
    if (const std::optional<platform::IndexPath> container = viewModel().tagSelectionIndexPath())
        collectionView->reloadItems({ *container });
}

// ---- The tags container

void ReportWizardViewController::setupTagsContainerCollectionViewCell(TagsContainerCollectionViewCell* cell)
{
    if (!hasRecognizer(cell, containerTapName)) {
        QPointer<ReportWizardViewController> self(this);
        auto* tap = new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
            if (self)
                self->handleTagsContainerTapGesture();
        });
        tap->setObjectName(containerTapName);
        cell->addGestureRecognizer(tap);
    }
    // Taps and removals inside the tag list come back through the TagListViewDelegate methods of
    // this controller.
    cell->tagListView->delegate = this;
    const std::optional<ListingForm>& form = viewModel().configuration.listingForm;
    cell->setPlaceholder(form ? form->tagSelectionPlaceholder : std::nullopt);
    // Three parallel lists: position i in each describes the same tag. They follow the order of
    // the model's tags, and tagListViewRemoveTagAtRow() relies on that order to turn a row into a
    // tag.
    QStringList names;
    QList<TagViewMode> modes;
    QList<QColor> colors;
    for (const Tag& tag : viewModel().tags()) {
        names << tag.originalName;
        modes << tag.tagViewMode();
        colors << tag.color();
    }
    cell->setTags(names, modes, colors);
}

// Measures the tags without a cell, from the same names and modes that the cell setup passes on. A
// change to the lists in one place must be made in the other, or the measured height no longer
// fits the tags drawn.
double ReportWizardViewController::tagsContainerHeight()
{
    const double width = view()->frame().width() - 48;
    QStringList names;
    QList<TagViewMode> modes;
    for (const Tag& tag : viewModel().tags()) {
        names << tag.originalName;
        modes << tag.tagViewMode();
    }
    const double height = TagListView::collectionViewHeightForWidth(
        width, names, modes, QSizeF(width, 25), TagListViewMode::button);
    // The tags count for at least 25 points, and 26 are added around them. A measured 60 gives 86,
    // while a measured 10 gives 25 + 26 = 51, the smallest height this can return.
    return std::max(25.0, height) + 26;
}

void ReportWizardViewController::tagListViewRemoveTagAtRow(TagListView*, int row)
{
    // A reference into the model, so taking a tag out below changes the model's own list.
    QList<Tag>& tags = viewModel().mutableTags();
    // takeAt() needs a valid index, so a row outside the current tags is ignored and nothing is
    // redrawn.
    if (row < 0 || row >= tags.size())
        return;
    // Kept as a copy, since the entry is gone from the list by the time its entities are removed.
    const Tag removed = tags.takeAt(row);
    if (const std::optional<platform::IndexPath> container = viewModel().tagSelectionIndexPath())
        collectionView->reloadItems({ *container });
    viewModel().removeEntitiesByTag(removed);
    collectionView->reloadData();
    updateScrolling();
    updateButtons();
}

// The tag list reports its own taps here, while the recognizer on the cell calls
// handleTagsContainerTapGesture(). Both open the same picker, so a tap works wherever in the
// container it lands.
void ReportWizardViewController::tagListViewHandleTapGesture(TagListView*, platform::GestureRecognizer*)
{
    presentTagsViewController();
}

void ReportWizardViewController::handleTagsContainerTapGesture()
{
    presentTagsViewController();
}

void ReportWizardViewController::presentTagsViewController()
{
    // On other devices the navigation manager presents the tags interface, and none of the picker
    // setup below is done.
    if (!DeviceManager::sharedInstance().iPhone()) {
        NavigationManager::sharedInstance().shouldPresentTagsInterfaceFromUserModal();
        return;
    }
    platform::NavigationController* navigation = ViewControllerExtension::tagsNavigationController();
    // value(0) yields a null pointer for an empty stack, and casting null gives null again. The
    // single check below thus covers a missing navigation controller, an empty one and an
    // unexpected first screen.
    auto* tags = navigation ? dynamic_cast<TagsViewController*>(navigation->viewControllers().value(0)) : nullptr;
    if (!tags) {
        // Nothing has been presented yet, so the controller is still ours to delete; deleting null
        // does nothing.
        delete navigation;
        return;
    }
    QPointer<ReportWizardViewController> self(this);
    tags->selectedTagsClosure = [self](const QList<Tag>& chosen) {
        if (self)
            self->applyChosenTags(chosen);
    };
    tags->parentVC = this;
    // A picker, set up before it shows: the screen reads these as it appears, and a picker's choice
    // comes back when it closes, so it offers no APPLY that would search the tagged items.
    tags->tagBarTitle = QStringLiteral("Add Tags").toUpper();
    tags->showBottomButton = false;
    tags->preSelectedTags = viewModel().tags();
    present(navigation, false);
    if (platform::Label* title = tags->navBarTitleLabel())
        title->setText(tags->tagBarTitle);
}

// Shows the HUD, starts the fetch and returns; the cards are redrawn in the callbacks. RETRY runs
// this whole function again with the same tags, so the HUD comes back for every attempt.
void ReportWizardViewController::applyChosenTags(const QList<Tag>& chosen)
{
    ZarHUD::sharedHUD().show();
    QPointer<ReportWizardViewController> self(this);
    viewModel().fetchTaggedEntities(
        chosen,
        [self] {
            // Hidden before the controller is checked: the HUD is shared, and it would stay up
            // over other screens if the wizard were destroyed during the fetch.
            ZarHUD::sharedHUD().hide(true);
            if (!self)
                return;
            self->collectionView->reloadData();
            self->updateScrolling();
            self->updateButtons();
        },
        [self, chosen](const platform::Error& error) {
            ZarHUD::sharedHUD().hide(true);
            if (!self)
                return;
            DebugManager::debug(QStringLiteral("failed to fetch entities"));
            self->collectionView->reloadData();
            self->updateScrolling();
            ViewControllerExtension::presentFailureNotification(
                self, error,
                [self, chosen] {
                    if (self)
                        self->applyChosenTags(chosen);
                },
                QStringLiteral("RETRY"), {}, QStringLiteral("CANCEL"), loadTaggedFailedTitle, std::nullopt);
        });
}

// ---- Selecting, dragging and swiping cards

void ReportWizardViewController::didSelectEntity(const platform::IndexPath& path)
{
    // Both conditions are needed: the path must lie in the subject property's place and the
    // property must exist. Otherwise the path is tried as an ordinary entity, and a path without
    // one does nothing.
    if (viewModel().isSubjectProperty(path) && viewModel().subjectPropertyEntity()) {
        presentSubjectProperty();
        return;
    }
    if (const std::optional<Entity> item = viewModel().entity(path))
        ViewControllerExtension::pushToDetailViewController(this, *item, false);
}

// Cards can be moved in the listing step only, and the subject property and the tags container
// keep their places.
bool ReportWizardViewController::canMoveItem(platform::CollectionView*, const platform::IndexPath& path)
{
    if (viewModel().reportStep != ReportStep::listingSelectionOrEditing)
        return false;
    const ListingSection kind = viewModel().hashedSections.value(path.section, ListingSection::active);
    if (kind == ListingSection::subjectProperty || kind == ListingSection::tagSelection)
        return false;
    // Cards stay within their section, so a card that is alone there has nowhere to go: one item
    // gives false, two give true.
    return viewModel().numberOfItemsInSection(path.section) > 1;
}

void ReportWizardViewController::moveItem(
    platform::CollectionView*, const platform::IndexPath& from, const platform::IndexPath& to)
{
    // The model takes the new order at once, so that anything reading it before the delayed reload
    // already sees the card in its new place.
    viewModel().moveEntity(from, to);
    // Renumbered once the drop has settled.
    QPointer<ReportWizardViewController> self(this);
    // 0.3 seconds become 300 milliseconds. The controller is the timer's context object, so Qt
    // drops the call if it is destroyed first; the collection view is checked separately because
    // it can go on its own.
    QTimer::singleShot(int(reloadAfterMoveDelay * 1000), this, [self] {
        if (self && self->collectionView) {
            self->collectionView->reloadData();
            self->updateScrolling();
        }
    });
}

// Drives one drag from touch to drop. It finds the slot under the finger, then lets the gesture's
// state begin, follow, commit or cancel the collection's interactive movement. m_dragStart is set
// only between an accepted start and the end of the gesture.
void ReportWizardViewController::handlePanGesture(platform::GestureRecognizer& gesture)
{
    platform::CollectionView* collection = collectionView;
    // Adding the scroll offset gives a position in the content, where the layout's frames are: a
    // touch at y 100 in a list scrolled by 400 is at y 500.
    const QPointF point = gesture.location(collection) + collection->contentOffset();
    // Above the top of the content the movement is given up. The state handling below still runs,
    // so the drag flags are brought up to date as well.
    if (point.y() < 0) {
        collection->cancelInteractiveMovement();
        collection->reloadData();
    }
    // The slot under the finger as the layout places the items: the dragged card itself, drawn
    // under the finger, does not count.
    std::optional<platform::IndexPath> slot;
    // Asks the layout for a square of one point centred on the touch: for (100, 500) it starts at
    // (99.5, 499.5). The square can also touch a header or a neighbouring card, hence the checks
    // of category and exact frame inside the loop.
    for (const platform::CollectionViewLayoutAttributes& attributes :
        collection->collectionViewLayout()->layoutAttributesForElements(QRectF(point - QPointF(0.5, 0.5), QSizeF(1, 1)))) {
        if (attributes.category == platform::CollectionViewLayoutAttributes::Category::cell
            && attributes.frame.contains(point)) {
            slot = attributes.indexPath;
            break;
        }
    }
    using State = platform::GestureRecognizer::State;
    switch (gesture.state()) {
    case State::began:
        if (!slot) {
            collection->cancelInteractiveMovement();
            collection->reloadData();
            return;
        }
        // The collection may refuse the item. Then no start is recorded, and the end of the
        // gesture takes the cancelling branch.
        if (collection->beginInteractiveMovementForItem(*slot)) {
            m_dragStart = slot;
            showTransparentCell(true, *slot);
            isDraggingCard = true;
        }
        break;
    case State::changed:
        collection->updateInteractiveMovementTargetPosition(point);
        // Read back from the collection instead of being set to true, so that swipes work again
        // once a movement has been cancelled midway.
        isDraggingCard = collection->isMovingItem();
        break;
    case State::ended:
        // Released over a gap, or over another section (a card stays in its own): nothing moves.
        if (!slot || !m_dragStart || slot->section != m_dragStart->section) {
            collection->cancelInteractiveMovement();
            collection->reloadData();
        } else {
            // The card gets its normal look back before the drop is committed. The cancelling
            // branches have no such call and reload the cards instead.
            showTransparentCell(false, *slot);
            collection->endInteractiveMovement();
        }
        isDraggingCard = false;
        m_dragStart.reset();
        break;
    // Any state not handled above, such as a cancelled gesture, ends the drag without a move and
    // clears the same two fields as a normal end.
    default:
        collection->cancelInteractiveMovement();
        collection->reloadData();
        isDraggingCard = false;
        m_dragStart.reset();
        break;
    }
}

void ReportWizardViewController::showTransparentCell(bool show, const platform::IndexPath& path)
{
    // Off goes for every card: the one dragged may sit elsewhere by now.
    if (!show) {
        for (platform::CollectionViewCell* visible : collectionView->visibleCells())
            if (auto* card = dynamic_cast<ReportListingCollectionViewCell*>(visible))
                card->animateTranparentBackground(false, true);
        return;
    }
    // A card that is not on screen may have no cell; the cast then gives null and nothing is
    // animated.
    if (auto* card = dynamic_cast<ReportListingCollectionViewCell*>(collectionView->cellForItem(path)))
        card->animateTranparentBackground(true, true);
}

void ReportWizardViewController::animateCloseActiveCell()
{
    // The card tells of closes the user swipes; this one is ours, so no card is open after it.
    if (activeCell)
        activeCell->animateClosed(activeCell->slideableView()->frame());
    activeCell = nullptr;
}

// The start of a swipe already counts as opening, so another open card begins to close at once and
// not only when this one is fully open.
void ReportWizardViewController::beganInteractionWithCell(QWidget* cell)
{
    openedCell(cell);
}

// Keeps at most one card open: the former one is closed before the new one is remembered. A card
// reported twice, at the start of its swipe and again when open, is not closed by the second call.
void ReportWizardViewController::openedCell(QWidget* cell)
{
    auto* card = dynamic_cast<ReportListingCollectionViewCell*>(cell);
    if (!card)
        return;
    if (activeCell && activeCell != card)
        activeCell->animateClosed(activeCell->slideableView()->frame());
    activeCell = card;
}

// Only the card remembered as open may clear the field. When B is opened while A is open, A's
// close can be reported after B was remembered, and B must then stay the active card.
void ReportWizardViewController::closedCell(QWidget* cell)
{
    if (cell && cell == activeCell.data())
        activeCell = nullptr;
}

void ReportWizardViewController::lockTableViewScroll()
{
    collectionView->setScrollEnabled(false);
}

// Does not simply switch scrolling on again: updateScrolling() decides, as it does after the
// reloads in this step.
void ReportWizardViewController::unlockTableViewScroll()
{
    updateScrolling();
}

// ---- The subject property and the listing editors

void ReportWizardViewController::presentSubjectProperty()
{
    platform::ViewController* made = platform::SceneRegistry::shared().instantiate(
        QStringLiteral("Report"), SubjectPropertyViewController::navigationSceneIdentifier);
    auto* navigation = dynamic_cast<platform::NavigationController*>(made);
    auto* screen = navigation ? dynamic_cast<SubjectPropertyViewController*>(navigation->topViewController()) : nullptr;
    // A copy, so that the configuration keeps its form until the closure below receives a saved
    // one.
    const std::optional<Form> form = viewModel().configuration.subjectPropertyForm;
    if (!screen || !form) {
        // One exit for a missing scene, a wrong type of screen and a missing form. The screen has
        // not been presented, so whatever was made is deleted here.
        delete made;
        return;
    }
    screen->subjectProperty = form;
    QPointer<ReportWizardViewController> self(this);
    screen->subjectPropertyClosure = [self](const Form& saved) {
        if (!self)
            return;
        ReportViewModel& model = self->viewModel();
        // The saved form goes into the configuration first, because updateHashConfiguration() is
        // then given that same configuration and has to find the new form in it.
        model.configuration.subjectPropertyForm = saved;
        model.updateHashConfiguration(model.configuration);
        self->m_reportEdited = true;
        self->collectionView->reloadData();
        self->updateScrolling();
    };
    present(navigation, true);
}

// Loads the property's details first and opens an editor from the callback. The kind of editor
// depends on the form, and both write their result back by looking the entity up again.
void ReportWizardViewController::presentEditReportListingViewController(const Entity& entity)
{
    const ReportConfiguration& configuration = viewModel().configuration;
    if (!configuration.listingEditForm) {
        DebugManager::debug(QStringLiteral("listingEdit is nil from %1 (%2) configuration")
                                .arg(configuration.title, configuration.identifier));
        return;
    }
    // Copied because the callback may run later, when the reference to the configuration can no
    // longer be relied on.
    const Form form = *configuration.listingEditForm;
    QPointer<ReportWizardViewController> self(this);
    viewModel().loadPropertyDetail(
        entity,
        [self, form](const Entity& loaded) {
            if (!self)
                return;
            ReportViewModel& model = self->viewModel();
            // The report's own item, whose photo lists the editors copy and Done writes back.
            const std::optional<int> index = model.entityIndex(loaded);
            Entity item = loaded;
            // The lists are loaded on the report's own item before it is copied for the editor;
            // the other way round, the copy would be taken without them. An item no longer in the
            // report is prepared as a loose copy, and applyListingEditor() later finds no place
            // for it and changes nothing.
            if (index) {
                model.entities[*index].preloadPhotoAndFloorplan();
                item = model.entities[*index];
            } else {
                item.preloadPhotoAndFloorplan();
            }
            if (EditReportListingViewController::isListingEditorForm(form)) {
                auto* editor = platform::SceneRegistry::shared().instantiate<EditReportListingViewController>(
                    QStringLiteral("Report"), platform::typeName<EditReportListingViewController>());
                if (!editor)
                    return;
                editor->listingEdit = form;
                editor->entity = item;
                // Carries the edited fields from one closure to the other; it is shared because
                // both outlive this function. The images closure does the applying, so the fields
                // must arrive before it. If none arrive the object stays empty, and the listing's
                // fields and description are left as they are.
                auto changes = std::make_shared<QJsonObject>();
                editor->updateProperty = [changes](const QJsonObject& fields) { *changes = fields; };
                editor->updateImages = [self, item, changes](const DMPhotoList& photos, const DMPhotoList& floorplans) {
                    if (self)
                        self->applyListingEditor(item, photos, floorplans, *changes);
                };
                self->present(editor, true);
                return;
            }
            auto* sheet = platform::SceneRegistry::shared().instantiate<EditShowSheetViewController>(
                QStringLiteral("Report"), platform::typeName<EditShowSheetViewController>());
            if (!sheet)
                return;
            sheet->listingEdit = form;
            sheet->entity = item;
            sheet->updateFormClosure = [self, item](const std::optional<Form>& edited) {
                if (!self)
                    return;
                // Looked up again when the form comes back. A position remembered from the opening
                // of the sheet could by then belong to another item, or lie past the end of the
                // list.
                if (const std::optional<int> at = self->viewModel().entityIndex(item))
                    self->viewModel().entities[*at].setListingEdit(edited);
                self->m_reportEdited = true;
                self->collectionView->reloadData();
                self->updateScrolling();
            };
            sheet->updateProperty = [item](const QJsonObject& fields) {
                if (const std::shared_ptr<Property> property = item.property())
                    property->updateProperty(fields);
            };
            self->present(sheet, true);
        },
        {});
}

// Writes the editor's result into the report's item in a fixed order: the listing's fields, the
// photo lists, then the form built from both. Building the form earlier would fill it with the old
// values.
void ReportWizardViewController::applyListingEditor(
    const Entity& entity, const DMPhotoList& photos, const DMPhotoList& floorplans, const QJsonObject& changes)
{
    ReportViewModel& model = viewModel();
    const std::optional<int> index = model.entityIndex(entity);
    if (!index)
        return;
    // A reference, so the changes land in the report itself; the list must not grow or shrink
    // while it is in use.
    Entity& item = model.entities[*index];
    if (!changes.isEmpty())
        if (const std::shared_ptr<Property> property = item.property())
            property->updateProperty(changes);
    item.photos = photos;
    item.floorplans = floorplans;
    // The report output reads each item's form: filled from the listing as it now is, with the
    // photo choices just made.
    std::optional<Form> edit = item.setupListingEdit(model.configuration.listingEditForm);
    // Only one field is read. An object holding "Sunny corner" under its single key puts that text
    // into the form's first element. With several keys the first in QJsonObject's sorted order
    // counts, and a value that is not a string becomes an empty text.
    if (edit) {
        edit->isModified = true;
        // The description as the editor handed it back, also where its key names no field the
        // listing keeps.
        if (!changes.isEmpty() && !edit->elements.isEmpty())
            edit->elements[0].text = changes.begin().value().toString();
    }
    // Stored even when no form could be set up, so an item never keeps a form from before this
    // edit.
    item.setListingEdit(edit);
    m_reportEdited = true;
    collectionView->reloadData();
    updateScrolling();
}
