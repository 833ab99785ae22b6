// The listing editor's photo and floor-plan choice: the strips of chosen records and the grid in
// the bottom drawer where records are chosen within their maximum and reordered.
#include "Veltmoor/Report/EditReportListingViewController.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Report/DMPhotoExtension.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/PhotoPreviewView.h"
#include "VeltmoorUI/PhotosEditView.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include "platform/ui/AnchorLayout.h"

namespace {

// What the grid draws for a record whose image is not in memory, so that every record keeps its
// place and a tap always reaches the record drawn there.
QImage placeholderImage()
{
    static const QImage image = UIImage::named(QStringLiteral("image_placeholder")).value_or(QImage());
    return image;
}

QString positionName(platform::DrawerPosition position)
{
    return position == platform::DrawerPosition::open ? QStringLiteral("open") : QStringLiteral("closed");
}

} // namespace

DMPhotoList EditReportListingViewController::selectedImages(const DMPhotoList& list, std::optional<int> max)
{
    DMPhotoList chosen;
    for (const std::shared_ptr<DMPhoto>& photo : list)
        if (photo && photo->isSelected)
            chosen.append(photo);
    if (!max || !chosen.isEmpty())
        return chosen;
    // Nothing chosen yet: the first records are, for good.
    for (const std::shared_ptr<DMPhoto>& photo : list.mid(0, std::max(0, *max))) {
        if (!photo)
            continue;
        photo->isSelected = true;
        chosen.append(photo);
    }
    return chosen;
}

DMPhotoList EditReportListingViewController::selectedPhotos()
{
    return selectedImages(photos, showPreSelectedPhotos ? std::optional<int>(maxPhotoCount) : std::nullopt);
}

DMPhotoList EditReportListingViewController::selectedFloorplanPhotos()
{
    return selectedImages(floorplans, showPreSelectedPhotos ? std::optional<int>(maxFloorplanCount) : std::nullopt);
}

DMPhotoList& EditReportListingViewController::images(PhotoType type)
{
    return type == PhotoType::photo ? photos : floorplans;
}

int EditReportListingViewController::maxCount(PhotoType type) const
{
    return type == PhotoType::photo ? maxPhotoCount : maxFloorplanCount;
}

DMPhotoList EditReportListingViewController::selectedImages(PhotoType type)
{
    return type == PhotoType::photo ? selectedPhotos() : selectedFloorplanPhotos();
}

PhotoPreviewView* EditReportListingViewController::previewView(PhotoType type) const
{
    return type == PhotoType::photo ? photosPreviewView.data() : floorplanPhotosPreviewView.data();
}

void EditReportListingViewController::setupphotosPreviewView(PhotoPreviewView* view, const Element& element)
{
    if (!view)
        return;
    const PhotoType type = element.uiType == UIType::halfWidth ? PhotoType::photo : PhotoType::floorplan;
    UIViewExtension::showSeparatorLine(view, true);
    view->setBackgroundColor(Qt::white);
    view->setTitle(element.title.value_or(QString()));
    QPointer<EditReportListingViewController> self(this);
    view->buttonClosure = [self, type](platform::Button*) {
        if (self)
            self->editPhotos(type);
    };
    reloadPhotosPreviewViewData(type);
}

void EditReportListingViewController::reloadPhotosPreviewViewData(PhotoType type)
{
    PhotoPreviewView* view = previewView(type);
    if (!view)
        return;
    // The strip shows every chosen record: one whose image is not in memory yet is drawn as the
    // placeholder rather than left out, so the strip and the grid agree.
    QList<QImage> shown;
    for (const std::shared_ptr<DMPhoto>& photo : selectedImages(type))
        shown.append(DMPhotoExtension::image(*photo).value_or(placeholderImage()));
    view->imagesClosure = [shown] { return shown; };
    view->adjustHeight(!images(type).isEmpty());
}

void EditReportListingViewController::reloadData()
{
    reloadPhotosPreviewViewData(PhotoType::photo);
    reloadPhotosPreviewViewData(PhotoType::floorplan);
    layoutContent();
}

platform::DrawerView* EditReportListingViewController::drawerView()
{
    if (!m_drawerView) {
        m_drawerView = new platform::DrawerView;
        m_drawerView->attachTo(view());
    }
    return m_drawerView;
}

void EditReportListingViewController::editPhotos(PhotoType type)
{
    showPreSelectedPhotos = false;
    setupDrawerView();
    setupPhotosEditView(type);
    platform::DrawerView* drawer = drawerView();
    std::optional<platform::DrawerPosition> position = drawer->getPosition(1);
    if (!position)
        position = drawer->getPosition(-1);
    if (!position)
        return;
    // Open, the grid shows; closed, the drawer is out of sight.
    if (*position == platform::DrawerPosition::open)
        drawer->setHidesWhenClosed(false);
    drawer->setPosition(*position, true);
}

void EditReportListingViewController::setupDrawerView()
{
    platform::DrawerView* drawer = drawerView();
    drawer->delegate = this;
    drawer->setSnapPositions({ platform::DrawerPosition::closed, platform::DrawerPosition::open });
    drawer->setOverlayOpacity(0, true);
    drawer->setTopMargin(0);
    drawer->setBackgroundColor(Qt::white);
    for (QWidget* subview : drawer->subviews())
        delete subview;
}

void EditReportListingViewController::setupPhotosEditView(PhotoType type)
{
    platform::DrawerView* drawer = drawerView();
    auto* grid = new PhotosEditView(drawer->bounds());
    selectPhotosView = grid;
    drawer->addSubview(grid);
    platform::EdgeInsets insets;
    insets.top = safeAreaInsets().top;
    platform::AnchorLayout::pinEdges(grid, drawer, insets);
    QPointer<EditReportListingViewController> self(this);
    QPointer<PhotosEditView> gridRef(grid);
    auto countText = [self, type] {
        return QStringLiteral("%1/%2").arg(self->selectedImages(type).size()).arg(self->maxCount(type));
    };
    grid->setCountLabel(countText());
    grid->setCellSize(type == PhotoType::photo ? PhotosEditView::smallCellSize : PhotosEditView::largeCellSize);

    grid->closeButtonClosure = [self](platform::Button*) {
        if (!self)
            return;
        platform::DrawerView* drawer = self->drawerView();
        drawer->setHidesWhenClosed(true);
        drawer->setPosition(platform::DrawerPosition::closed, true);
    };
    grid->selectClosure = [self, type, gridRef, countText](int index) {
        if (!self)
            return;
        self->selectImage(index, type);
        if (gridRef) {
            gridRef->setCountLabel(countText());
            gridRef->reloadData();
        }
    };
    grid->moveImageClosure = [self, type](int from, int to) {
        if (self)
            self->moveImage(from, to, type);
    };
    grid->imagesClosure = [self, type] {
        QList<QImage> shown;
        if (self)
            for (const std::shared_ptr<DMPhoto>& photo : self->images(type))
                shown.append(photo ? DMPhotoExtension::image(*photo).value_or(placeholderImage()) : placeholderImage());
        return shown;
    };
    grid->selectionsClosure = [self, type] {
        QList<bool> ticks;
        if (self)
            for (const std::shared_ptr<DMPhoto>& photo : self->images(type))
                ticks.append(photo && photo->isSelected);
        return ticks;
    };
    grid->indexLabelClosure = [self, type](int index) -> std::optional<QString> {
        return self ? self->indexLabel(index, type) : std::nullopt;
    };
    grid->reloadData();
}

bool EditReportListingViewController::selectImage(int index, PhotoType type)
{
    DMPhotoList& list = images(type);
    if (index < 0 || index >= list.size() || !list[index])
        return false;
    const std::shared_ptr<DMPhoto>& photo = list[index];
    if (!photo->isSelected && selectedImages(type).size() >= maxCount(type))
        return false;
    photo->isSelected = !photo->isSelected;
    return true;
}

void EditReportListingViewController::moveImage(int from, int to, PhotoType type)
{
    DMPhotoList& list = images(type);
    if (from < 0 || from >= list.size())
        return;
    const std::shared_ptr<DMPhoto> photo = list.takeAt(from);
    list.insert(qBound(0, to, int(list.size())), photo);
}

std::optional<QString> EditReportListingViewController::indexLabel(int index, PhotoType type)
{
    const DMPhotoList& list = images(type);
    if (index < 0 || index >= list.size() || !list[index])
        return std::nullopt;
    // The record itself, not its id: copies of one listing's records may share an id.
    const DMPhotoList chosen = selectedImages(type);
    for (qsizetype i = 0; i < chosen.size(); ++i)
        if (chosen[i] == list[index])
            return QString::number(i + 1);
    return std::nullopt;
}

// ---- Drawer

void EditReportListingViewController::drawerWillTransition(
    platform::DrawerView*, platform::DrawerPosition from, platform::DrawerPosition to)
{
    DebugManager::debug(QStringLiteral("Listing editor drawer: %1 to %2").arg(positionName(from), positionName(to)));
}

void EditReportListingViewController::drawerDidTransition(platform::DrawerView*, platform::DrawerPosition to)
{
    if (to == platform::DrawerPosition::closed)
        reloadData();
}

void EditReportListingViewController::drawerWillBeginDragging(platform::DrawerView* drawer)
{
    DebugManager::debug(QStringLiteral("Listing editor drawer: dragging from %1").arg(positionName(drawer->position())));
}

void EditReportListingViewController::drawerWillEndDragging(platform::DrawerView* drawer)
{
    DebugManager::debug(QStringLiteral("Listing editor drawer: drag ends at %1").arg(positionName(drawer->position())));
}
