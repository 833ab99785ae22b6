/*
 * Holds the listing's photos, floor plans and description, and hands them out piece by piece for
 * saving. A tap on a picture or on a strip's add tile stores a handler, then opens the source
 * chooser and the picker; the picked image reaches the list through that handler. Pictures of a
 * saved draft start as bare server ids and get their images as the downloads answer. For an
 * upload, nextImageToUpload and imageWasStored are called in turn until no picture is pending,
 * after which storedImageIds covers the pictures that have an id.
 */
#include "Veltmoor/MyListings/NewListingSubmitViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/VLVisualStyle.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/MyListings/Listing.h"
#include "Veltmoor/MyListings/NewListingContainerViewController.h"
#include "Veltmoor/MyListings/NewListingKeyboard.h"
#include "Veltmoor/MyListings/NewListingStepViews.h"
#include "Veltmoor/Views/ScreenPartsRegistry.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TextView.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QTimer>

namespace {

constexpr double kPadding = 40;
// Less the strip's insets of 4 above and below, 120 leaves 112, exactly the height of a picture
// and of the add tile, so a strip holds a single row.
constexpr double kListHeight = 120;
const QSizeF kItemSize(150, 112);
const QSizeF kAddTileSize(112, 112);

QImage scaledThumbnail(const QImage& image)
{
    // The longer side decides, so a picture twice as wide as it is high ends up thumbnailSide wide
    // and half that high. Smaller pictures are never enlarged, and a null image passes through
    // because its sides are 0.
    const int side = NewListingSubmitViewController::thumbnailSide;
    if (std::max(image.width(), image.height()) <= side)
        return image;
    return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

std::unique_ptr<platform::CollectionViewFlowLayout> stripLayout()
{
    auto layout = std::make_unique<platform::CollectionViewFlowLayout>();
    layout->setScrollDirection(platform::CollectionViewFlowLayout::ScrollDirection::horizontal);
    layout->setItemSize(kItemSize);
    layout->setMinimumLineSpacing(8);
    layout->setMinimumInteritemSpacing(8);
    // The add tile is the section's header, not an item, so item indexes match list indexes
    // without an offset.
    layout->setHeaderReferenceSize(kAddTileSize);
    layout->setSectionInset(platform::EdgeInsets { 4, 0, 4, 8 });
    return layout;
}

} // namespace

NewListingSubmitViewController::NewListingSubmitViewController(QObject* parent)
    : VeltmoorViewController(parent)
    , m_imagePicker(new LandscapeUIImagePickerController(this))
{
}

NewListingSubmitViewController::~NewListingSubmitViewController()
{
    // Downloads still running are dropped without calling their completions, as there is no step
    // left to fill. Empty handles are skipped.
    for (const APIClient::RequestHandle& load : std::as_const(m_imageLoads)) {
        if (load)
            load->cancelWithoutCompletion();
    }
}

NewListingContainerViewController* NewListingSubmitViewController::container() const
{
    return NewListingStepViews::containerOf(this);
}

void NewListingSubmitViewController::loadView()
{
    platform::View* root = NewListingStepViews::makeRoot();
    // The names are the keys by which viewDidLayoutSubviews finds the titles again; a name changed
    // only here leaves its title unplaced.
    const std::pair<const char*, const char*> titles[]
        = { { "photosTitle", "PHOTOS" }, { "floorplansTitle", "FLOOR PLANS" }, { "descriptionTitle", "DESCRIPTION" } };
    for (const auto& [name, text] : titles)
        NewListingStepViews::addTitle(root, QLatin1String(name), QLatin1String(text));
    m_photosCollectionView = new platform::CollectionView(stripLayout(), root);
    m_photosCollectionView->setObjectName(QStringLiteral("photos"));
    m_floorplansCollectionView = new platform::CollectionView(stripLayout(), root);
    m_floorplansCollectionView->setObjectName(QStringLiteral("floorplans"));
    for (platform::CollectionView* list : { m_photosCollectionView.data(), m_floorplansCollectionView.data() })
        list->setBackgroundColor(Qt::white);
    m_descriptionTextView = new platform::TextView(root);
    m_descriptionTextView->setPlaceholder(QStringLiteral("Describe the listing"));
    m_descriptionTextView->setFont(UIFont::regularFont(15));
    m_descriptionTextView->setBorderWidth(0.5);
    m_descriptionTextView->setBorderColor(Qt::lightGray);
    m_backButton = NewListingStepViews::addButton(
        root, QStringLiteral("BACK"), this, &NewListingSubmitViewController::backButtonTapped);
    m_submitButton = NewListingStepViews::addButton(
        root, QStringLiteral("SUBMIT"), this, &NewListingSubmitViewController::submitButtonTapped);
    setView(root);
}

void NewListingSubmitViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    configureNotifications();
    configureCollectionViews();
}

void NewListingSubmitViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
    platform::View* root = view();
    if (!root)
        return;
    const QRectF bounds = root->bounds();
    const double width = bounds.width() - 2 * kPadding;
    double y = 20;
    // Places one title with its content below and moves y on: 26 for the title and its gap, then
    // the content's height plus 14. From y = 20 the photo strip lands at 46 and the next title at
    // 180; the floor plan strip lands at 206 and the description's title at 340.
    const auto place = [&](const char* title, QWidget* content, double height) {
        if (auto* label = root->findChild<platform::Label*>(QLatin1String(title), Qt::FindDirectChildrenOnly))
            label->setFrame(QRectF(kPadding, y, width, 22));
        y += 26;
        if (auto* v = qobject_cast<platform::View*>(content))
            v->setFrame(QRectF(kPadding, y, width, height));
        y += height + 14;
    };
    place("photosTitle", m_photosCollectionView, kListHeight);
    place("floorplansTitle", m_floorplansCollectionView, kListHeight);
    const double buttonsTop = bounds.height() - 64;
    // The description takes what is left above the buttons. The height is worked out before place
    // moves y, so the 34 covers the title's 26 and a gap of 8: in a view 700 high the buttons
    // start at 636 and the text runs from 366 for 262 points to 628. The minimum of 40 keeps the
    // height from shrinking to nothing or below in a short view.
    place("descriptionTitle", m_descriptionTextView, std::max(40.0, buttonsTop - y - 34));
    m_backButton->setFrame(QRectF(kPadding, buttonsTop, 120, 44));
    m_submitButton->setFrame(QRectF(bounds.width() - kPadding - 120, buttonsTop, 120, 44));
}

void NewListingSubmitViewController::configureNotifications()
{
    m_keyboardObserver = NewListingStepViews::observeKeyboard(this);
}

void NewListingSubmitViewController::keyboardWillChangeFrame(const QVariantMap& userInfo)
{
    NewListingKeyboard::keyboardWillChangeFrame(view(), userInfo);
}

void NewListingSubmitViewController::configureCollectionViews()
{
    // Comes before the registrations because their factories make the cell and the tile from the
    // nib registry.
    ScreenPartsRegistry::registerViews();
    QPointer<NewListingSubmitViewController> self(this);
    for (platform::CollectionView* list : { m_photosCollectionView.data(), m_floorplansCollectionView.data() }) {
        list->registerCell(Constants::CellIdentifiers::ImageLoaderCollectionViewCellIdentifier, [] {
            return static_cast<platform::CollectionViewCell*>(platform::NibRegistry::shared().make<ImageLoaderCollectionViewCell>(
                Constants::NibNames::ImageLoaderCollectionViewCell));
        });
        list->registerSupplementaryView(platform::CollectionView::elementKindSectionHeader,
            Constants::CellIdentifiers::ImageLoaderNewImageViewIdentifier, [] {
                return static_cast<platform::CollectionReusableView*>(
                    platform::NibRegistry::shared().make<ImageLoaderNewImageView>(QStringLiteral("ImageLoaderNewImageView")));
            });
        list->setDataSource(this);
        list->setDelegate(this);
        // Each strip gets its own recognizer, and both are kept, because collectionViewLongPress
        // tells the strips apart by which recognizer fired.
        auto* press = new platform::LongPressGestureRecognizer([self](platform::GestureRecognizer& recognizer) {
            if (self)
                self->collectionViewLongPress(&recognizer);
        });
        list->addGestureRecognizer(press);
        (list == m_photosCollectionView ? m_photosLongPress : m_floorplansLongPress) = press;
    }
}

QList<NewListingSubmitViewController::DraftImage>* NewListingSubmitViewController::listFor(
    platform::CollectionView* collectionView)
{
    // The null test matters: a strip that has been destroyed leaves a null pointer here, and a
    // null argument would otherwise match it.
    if (collectionView && collectionView == m_photosCollectionView)
        return &m_photos;
    if (collectionView && collectionView == m_floorplansCollectionView)
        return &m_floorplans;
    return nullptr;
}

int NewListingSubmitViewController::numberOfItems(platform::CollectionView* collectionView, int)
{
    const QList<DraftImage>* list = listFor(collectionView);
    return list ? int(list->size()) : 0;
}

platform::CollectionViewCell* NewListingSubmitViewController::cellForItem(
    platform::CollectionView* collectionView, const platform::IndexPath& path)
{
    auto* cell = dynamic_cast<ImageLoaderCollectionViewCell*>(
        collectionView->dequeueReusableCell(Constants::CellIdentifiers::ImageLoaderCollectionViewCellIdentifier, path));
    if (!cell)
        return nullptr;
    const QList<DraftImage>* list = listFor(collectionView);
    // A stored picture whose download has not answered, or has failed, has a null thumbnail. It
    // still takes up its place in the strip, and the cell is configured without an image.
    const bool present
        = list && path.item() >= 0 && path.item() < list->size() && !list->at(path.item()).thumbnail.isNull();
    cell->configureForImage(present ? std::optional<QImage>(list->at(path.item()).thumbnail) : std::nullopt);
    return cell;
}

platform::CollectionReusableView* NewListingSubmitViewController::viewForSupplementaryElement(
    platform::CollectionView* collectionView, const QString& kind, const platform::IndexPath& path)
{
    auto* tile = dynamic_cast<ImageLoaderNewImageView*>(collectionView->dequeueReusableSupplementaryView(
        kind, Constants::CellIdentifiers::ImageLoaderNewImageViewIdentifier, path));
    if (!tile)
        return nullptr;
    tile->configureForImageKind(collectionView == m_photosCollectionView ? ImageLoaderNewImageView::ImageKind::standard
                                                                         : ImageLoaderNewImageView::ImageKind::floorplan);
    // Set on every request since tiles are reused. The tile reports its tap through
    // shouldSelectImage, with the kind given above.
    tile->delegate = this;
    return tile;
}

bool NewListingSubmitViewController::canMoveItem(platform::CollectionView* collectionView, const platform::IndexPath& path)
{
    const QList<DraftImage>* list = listFor(collectionView);
    return list && path.item() >= 0 && path.item() < list->size();
}

void NewListingSubmitViewController::moveItem(
    platform::CollectionView* collectionView, const platform::IndexPath& from, const platform::IndexPath& to)
{
    // With pictures A, B, C, a move from 0 to 2 gives B, C, A. Since storedImageIds reads the
    // lists front to back, the dragged order is also the order of the ids.
    QList<DraftImage>* list = listFor(collectionView);
    if (!list || from.item() < 0 || from.item() >= list->size() || to.item() < 0 || to.item() >= list->size())
        return;
    // The picture leaves its place and goes in at the new one, so the list is what the strip shows.
    list->move(from.item(), to.item());
}

void NewListingSubmitViewController::didSelectItem(platform::CollectionView* collectionView, const platform::IndexPath& path)
{
    QList<DraftImage>* list = listFor(collectionView);
    if (!list)
        return;
    QPointer<platform::CollectionView> target = collectionView;
    const int index = path.item();
    QPointer<NewListingSubmitViewController> self(this);
    // Replaces the tapped picture once a new one is picked. The index is checked again at that
    // time because the list may have become shorter meanwhile. The new entry has a fresh key and
    // no server id, so it counts as pending for upload and the old picture's id disappears from
    // storedImageIds.
    m_didSelectImage = [self, target, index](const QImage& image) {
        if (!self)
            return;
        QList<DraftImage>* images = self->listFor(target);
        if (images && index >= 0 && index < images->size())
            (*images)[index] = self->makeDraftImage(image);
        if (target)
            target->reloadData();
        // Clearing the member destroys the handler stored there, so this stays the last step, and
        // the caller has to run a copy.
        self->m_didSelectImage = nullptr;
    };
    shouldSelectPhoto();
}

void NewListingSubmitViewController::shouldSelectImage(ImageLoaderNewImageView::ImageKind kind)
{
    QPointer<platform::CollectionView> target
        = kind == ImageLoaderNewImageView::ImageKind::standard ? m_photosCollectionView : m_floorplansCollectionView;
    QPointer<NewListingSubmitViewController> self(this);
    // Appends to the strip of the tapped tile. There is one handler slot for both strips and for
    // replacing as well as adding, so the latest request wins; a cancelled pick leaves its handler
    // in place until the next request overwrites it.
    m_didSelectImage = [self, target](const QImage& image) {
        if (!self)
            return;
        if (QList<DraftImage>* images = self->listFor(target))
            images->append(self->makeDraftImage(image));
        if (target)
            target->reloadData();
        self->m_didSelectImage = nullptr;
    };
    shouldSelectPhoto();
}

void NewListingSubmitViewController::presentAlert(platform::ViewController* alert)
{
    // The chooser's buttons run while the chooser goes: the alert waits for it to have gone.
    if (presentedViewController() && presentedViewController()->isBeingDismissed()) {
        QPointer<NewListingSubmitViewController> self(this);
        QPointer<platform::ViewController> pending(alert);
        // Tries again on the next turn of the event loop, as often as needed until the dismissal
        // is over. Both pointers are checked then, since the step or the alert may have been
        // deleted in between.
        QTimer::singleShot(0, this, [self, pending] {
            if (self && pending)
                self->presentAlert(pending);
        });
        return;
    }
    platform::ViewController* presenter = this;
    // Over what is shown now; an alert on its way out takes nothing with it.
    while (presenter->presentedViewController() && !presenter->presentedViewController()->isBeingDismissed())
        presenter = presenter->presentedViewController();
    presenter->present(alert, true);
}

void NewListingSubmitViewController::shouldSelectPhoto()
{
    const QString title = QCoreApplication::translate("NewListing", "SELECT A NEW PHOTO");
    auto* alert = new AlertController(title, QString(), AlertControllerStyle::alert);
    alert->setVisualStyle(DeviceManager::sharedInstance().AlertVisualStyle());
    // The handler for the picked image must already be in m_didSelectImage at this point; the
    // picker only reports back to this step and does not know which picture was asked for.
    m_imagePicker->delegate = this;
    m_imagePicker->allowsEditing = false;
    QPointer<NewListingSubmitViewController> self(this);
    alert->addAction(std::make_shared<AlertAction>(cameraTitle, AlertActionStyle::normal, [self](AlertAction&) {
        if (self)
            self->openPicker(platform::services::ImageSource::Camera);
    }));
    alert->addAction(std::make_shared<AlertAction>(libraryTitle, AlertActionStyle::preferred, [self](AlertAction&) {
        if (self)
            self->openPicker(platform::services::ImageSource::PhotoLibrary);
    }));
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("CANCEL"), AlertActionStyle::destructive));
    alert->setActionLayout(ActionLayout::automatic);
    presentAlert(alert);
}

void NewListingSubmitViewController::openPicker(platform::services::ImageSource source)
{
    // When mayOpen answers false the picker stays closed. The two callbacks let it show an alert
    // or the camera access prompt over this step.
    if (!LandscapeUIImagePickerController::mayOpen(
            source, [this](AlertController* alert) { presentAlert(alert); }, [this] { requestCameraAccessPrompt(); }))
        return;
    m_imagePicker->sourceType = source;
    m_imagePicker->present(view());
}

void NewListingSubmitViewController::requestCameraAccessPrompt()
{
    presentAlert(LandscapeUIImagePickerController::cameraAccessAlert());
}

void NewListingSubmitViewController::imagePickerControllerDidFinishPickingImage(
    LandscapeUIImagePickerController* picker, const QImage& image)
{
    // The picker goes first in every case, so that the alert for an unreadable picture or the
    // updated strip is not left behind it.
    picker->dismiss();
    if (image.isNull()) {
        presentAlert(Constants::Alert(QStringLiteral("UNABLE TO USE THIS PICTURE"),
            QStringLiteral("THE FILE CHOSEN IS NOT A PICTURE THAT CAN BE READ"), QStringLiteral("OK")));
        return;
    }
    if (m_didSelectImage) {
        // The handler clears itself; a copy keeps it alive while it runs.
        const std::function<void(const QImage&)> handler = m_didSelectImage;
        handler(image);
    }
}

void NewListingSubmitViewController::imagePickerControllerDidCancel(LandscapeUIImagePickerController* picker)
{
    picker->dismiss();
}

void NewListingSubmitViewController::collectionViewLongPress(platform::GestureRecognizer* sender)
{
    platform::CollectionView* collectionView = nullptr;
    if (sender && sender == m_photosLongPress)
        collectionView = m_photosCollectionView;
    else if (sender && sender == m_floorplansLongPress)
        collectionView = m_floorplansCollectionView;
    QList<DraftImage>* list = listFor(collectionView);
    if (!collectionView || !list)
        return;
    // The item lookup works in content coordinates, so the scroll offset is added: a finger 100
    // points into a strip scrolled by 300 is at 400.
    const QPointF location = sender->location(collectionView) + collectionView->contentOffset();
    using State = platform::GestureRecognizer::State;
    switch (sender->state()) {
    case State::began:
        // A press on the add tile or on empty space yields no usable path, and no drag is started.
        if (const std::optional<platform::IndexPath> path = collectionView->indexPathForItem(location);
            path && path->item() < list->size())
            collectionView->beginInteractiveMovementForItem(*path);
        break;
    case State::changed:
        collectionView->updateInteractiveMovementTargetPosition(location);
        break;
    case State::ended:
        collectionView->endInteractiveMovement();
        break;
    // Any other state, such as a cancelled gesture, abandons the drag instead of dropping the
    // picture.
    default:
        collectionView->cancelInteractiveMovement();
        break;
    }
}

void NewListingSubmitViewController::backButtonTapped(QObject*)
{
    if (NewListingContainerViewController* flow = container())
        flow->displayPrevious();
}

void NewListingSubmitViewController::submitButtonTapped(QObject*)
{
    if (NewListingContainerViewController* flow = container())
        flow->publishListing();
}

QString NewListingSubmitViewController::descriptionText() const
{
    // Empty as long as the view has not been loaded.
    return m_descriptionTextView ? m_descriptionTextView->text() : QString();
}

std::optional<NewListingSubmitViewController::PendingImage> NewListingSubmitViewController::nextImageToUpload() const
{
    // Photos come before floor plans, each in strip order. With a stored photo, a new photo of key
    // 3 and a new floor plan of key 4, the answers are 3, then 4, then none, provided
    // imageWasStored is called after each; without that call the same picture comes back.
    for (const auto& [list, floorplan] : { std::pair { &m_photos, false }, std::pair { &m_floorplans, true } }) {
        for (const DraftImage& image : *list) {
            // A picture with a server id needs no upload, and one without an image has nothing to
            // send.
            if (!image.serverId && !image.image.isNull())
                return PendingImage { floorplan, image.localKey, image.image };
        }
    }
    return std::nullopt;
}

void NewListingSubmitViewController::imageWasStored(quint64 localKey, qint64 serverId)
{
    for (QList<DraftImage>* list : { &m_photos, &m_floorplans }) {
        for (DraftImage& image : *list) {
            // Matched by key, not by position, as the strip can be reordered during an upload. If
            // the picture was replaced meanwhile, its key is gone, the id is dropped and the
            // replacement stays pending.
            if (image.localKey == localKey)
                image.serverId = serverId;
        }
    }
}

QList<qint64> NewListingSubmitViewController::storedImageIds(bool floorplan) const
{
    QList<qint64> ids;
    for (const DraftImage& image : floorplan ? m_floorplans : m_photos) {
        // Pictures not yet stored are left out, so the list is complete only once
        // nextImageToUpload has nothing more to give.
        if (image.serverId)
            ids.append(*image.serverId);
    }
    return ids;
}

NewListingSubmitViewController::DraftImage NewListingSubmitViewController::makeDraftImage(const QImage& picked)
{
    DraftImage image;
    // The copy kept in memory is already at upload size, and the thumbnail is made from that
    // smaller copy. The server id stays unset, which marks the picture as pending.
    image.image = scaledForUpload(picked);
    image.thumbnail = scaledThumbnail(image.image);
    image.localKey = m_nextKey++;
    return image;
}

QImage NewListingSubmitViewController::scaledForUpload(const QImage& image)
{
    // Proportions are kept: a picture 2:1 and too wide becomes maximumUploadSide wide and half
    // that high. A picture within the limit is returned as it is.
    if (std::max(image.width(), image.height()) <= maximumUploadSide)
        return image;
    return image.scaled(maximumUploadSide, maximumUploadSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QByteArray NewListingSubmitViewController::jpegForUpload(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no transparency, hence the conversion to a format without alpha. The scaling does
    // nothing for pictures from makeDraftImage. A null image cannot be saved and gives an empty
    // array.
    scaledForUpload(image).convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 85);
    return bytes;
}

void NewListingSubmitViewController::autopopulate(const std::shared_ptr<Listing>& forListing)
{
    // Each listing is taken over once: a repeated call for the same one returns here, so it cannot
    // overwrite what the agent has changed since. A listing without a saved draft leaves the step
    // as it is.
    if (!forListing || forListing.get() == m_populatedFrom || !forListing->savedDraft)
        return;
    m_populatedFrom = forListing.get();
    const ListingDraft& draft = *forListing->savedDraft;
    // The view has to be loaded by now for the description to be filled in.
    if (m_descriptionTextView)
        m_descriptionTextView->setText(draft.description);
    m_photos.clear();
    m_floorplans.clear();
    // The entries start with an id and a null image. They are therefore never uploaded again, yet
    // storedImageIds reports them, so a save before the downloads finish still includes them. Keys
    // keep counting up across calls, so a late answer for a cleared entry matches nothing.
    for (const qint64 id : draft.photos)
        m_photos.append(DraftImage { QImage(), id, m_nextKey++ });
    for (const qint64 id : draft.floorplans)
        m_floorplans.append(DraftImage { QImage(), id, m_nextKey++ });
    for (platform::CollectionView* list : { m_photosCollectionView.data(), m_floorplansCollectionView.data() }) {
        if (list)
            list->reloadData();
    }
    loadStoredImages(draft.id);
}

void NewListingSubmitViewController::loadStoredImages(qint64 draftId)
{
    QPointer<NewListingSubmitViewController> self(this);
    for (QList<DraftImage>* list : { &m_photos, &m_floorplans }) {
        const bool floorplan = list == &m_floorplans;
        for (const DraftImage& image : std::as_const(*list)) {
            const quint64 key = image.localKey;
            // Reading the id without a test relies on every entry having one, which holds because
            // autopopulate has just filled both lists from the draft. The handles are kept for the
            // destructor to cancel.
            m_imageLoads.append(APIClient::sharedClient().listingDraftImage(
                APIClient::listingDraftImageURL(draftId, *image.serverId),
                [self, key, floorplan](const APIResponse<QImage>& answer) {
                    // A failed download leaves the entry with its id and no picture.
                    if (!self || !answer.isSuccess())
                        return;
                    QList<DraftImage>& images = floorplan ? self->m_floorplans : self->m_photos;
                    for (DraftImage& kept : images) {
                        // The entry is looked up by key because it may have been moved since the
                        // request. If it was replaced, no key matches and the downloaded picture
                        // is discarded.
                        if (kept.localKey == key && kept.image.isNull()) {
                            kept.image = answer.value();
                            kept.thumbnail = scaledThumbnail(answer.value());
                        }
                    }
                    if (platform::CollectionView* strip
                        = floorplan ? self->m_floorplansCollectionView.data() : self->m_photosCollectionView.data())
                        strip->reloadData();
                }));
        }
    }
}
