// The photo rows of the report form and the drawer grid in which photos are chosen and ordered.
#include "Veltmoor/Report/BaseReportViewController.h"

#include "Veltmoor/Report/DMPhotoExtension.h"
#include "VeltmoorUI/Cell/TableView/Report/PhotoPreviewTableViewCell.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/PhotoPreviewView.h"
#include "VeltmoorUI/PhotosEditView.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/Pluralize.h"

#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

// What the grid draws for a photo whose image is not in memory (yet), so that every photo keeps
// its place and a tap always reaches the photo drawn there.
QImage placeholderImage()
{
    static const QImage image = UIImage::named(QStringLiteral("image_placeholder")).value_or(QImage());
    return image;
}

QString countText(const Element& element)
{
    return QStringLiteral("%1/%2").arg(element.selectedPhotos().size()).arg(element.max);
}

} // namespace

PhotoPreviewTableViewCell* BaseReportViewController::setupPhotoPreviewTableViewCell(
    platform::TableView* table, const platform::IndexPath& path)
{
    auto* cell = dequeueRow<PhotoPreviewTableViewCell>(table, path);
    const std::optional<Element> element = elementAt(path);
    if (!cell || !element)
        return cell;
    QPointer<BaseReportViewController> self(this);
    cell->photosPreviewView->imagesClosure = [self, path] {
        QList<QImage> images;
        std::optional<Element> current = self ? self->elementAt(path) : std::nullopt;
        if (!current)
            return images;
        for (const std::shared_ptr<DMPhoto>& photo : current->selectedPhotos())
            if (const std::optional<QImage> image = DMPhotoExtension::image(*photo))
                images.append(*image);
        current->photoPreviewPending = false;
        self->updateElement(*current);
        return images;
    };
    setupphotosPreviewView(cell->photosPreviewView, path);
    // A required choice with nothing to offer keeps its row, saying so, with no grid to open: the
    // requirement does not hold the form (Element::isValid()).
    const bool nothingToChoose = element->isRequired && element->offersNoPhotos();
    if (nothingToChoose)
        cell->photosPreviewView->titleLabel->setText(noPhotosText(*element));
    // A required choice with photos to offer and none chosen holds Next back (Element::isValid()): its row says
    // what is missing, where the red marker alone left the user before a grey Next with no word why.
    else if (element->isRequired && !element->photos.isEmpty() && element->selectedPhotos().isEmpty())
        cell->photosPreviewView->titleLabel->setText(choosePhotoText(*element));
    cell->photosPreviewView->editButton->setHidden(element->photos.isEmpty());
    // The red strip marks the choice still to make, as a titled input's marks an empty one: chosen, it goes.
    cell->showRequiredView(element->isRequired && !nothingToChoose && element->selectedPhotos().isEmpty());
    cell->photosPreviewView->adjustHeight(!element->photos.isEmpty() || nothingToChoose);
    return cell;
}

QString BaseReportViewController::noPhotosText(const Element& element)
{
    return QStringLiteral("%1: the listing has none").arg(element.title.value_or(QStringLiteral("Photo")));
}

QString BaseReportViewController::choosePhotoText(const Element& element)
{
    // Named as the row names it with none chosen ("Photos").
    return QStringLiteral("%1: choose at least one to go on")
        .arg(StringExtension::pluralize(element.title.value_or(QStringLiteral("Photo")), 0, QString()));
}

void BaseReportViewController::setupphotosPreviewView(PhotoPreviewView* preview, const platform::IndexPath& path)
{
    const std::optional<Element> element = elementAt(path);
    UIViewExtension::showSeparatorLine(preview, true);
    preview->setBackgroundColor(Qt::white);
    preview->setTitle(element ? element->title.value_or(QString()) : QString());
    QPointer<BaseReportViewController> self(this);
    preview->buttonClosure = [self, path](platform::Button*) {
        if (self)
            self->presentPhotosEditDrawerView(path);
    };
}

void BaseReportViewController::presentPhotosEditDrawerView(const platform::IndexPath& path)
{
    setupDrawerView();
    setupPhotosEditView(path);
    toggleDrawer();
}

void BaseReportViewController::setupPhotosEditView(const platform::IndexPath& path)
{
    const std::optional<Element> element = elementAt(path);
    if (!element)
        return;
    const QSizeF itemSize
        = element->uiType == UIType::halfWidth ? PhotosEditView::smallCellSize : PhotosEditView::largeCellSize;
    platform::DrawerView* drawer = drawerView();
    auto* grid = new PhotosEditView(drawer->bounds());
    photosEditView = grid;
    drawer->addSubview(grid);
    pinToDrawer(grid);
    grid->setCountLabel(countText(*element));
    grid->setPlaceholder(element->placeholder);
    grid->setCellSize(itemSize);

    QPointer<BaseReportViewController> self(this);
    QPointer<PhotosEditView> gridRef(grid);
    grid->closeButtonClosure = [self](platform::Button*) {
        if (!self)
            return;
        platform::DrawerView* drawer = self->drawerView();
        drawer->setHidesWhenClosed(true);
        drawer->setPosition(platform::DrawerPosition::closed, true);
    };
    grid->selectClosure = [self, path, gridRef](int index) {
        std::optional<Element> current = self ? self->elementAt(path) : std::nullopt;
        if (!current)
            return;
        self->selectImage(index, *current);
        if (gridRef) {
            gridRef->setCountLabel(countText(*current));
            gridRef->reloadData();
        }
        // The row under the drawer says at once what is chosen (its strip, its title, its photos), however
        // the drawer is closed afterwards.
        self->reloadRow(path);
    };
    grid->moveImageClosure = [self, path](int from, int to) {
        std::optional<Element> current = self ? self->elementAt(path) : std::nullopt;
        if (current)
            self->moveImage(from, to, *current);
    };
    grid->imagesClosure = [self, path] {
        QList<QImage> images;
        const std::optional<Element> current = self ? self->elementAt(path) : std::nullopt;
        if (!current)
            return images;
        for (const std::shared_ptr<DMPhoto>& photo : current->photos)
            images.append(photo ? DMPhotoExtension::image(*photo).value_or(placeholderImage()) : placeholderImage());
        return images;
    };
    grid->selectionsClosure = [self, path] {
        QList<bool> ticks;
        const std::optional<Element> current = self ? self->elementAt(path) : std::nullopt;
        if (current)
            for (const std::shared_ptr<DMPhoto>& photo : current->photos)
                ticks.append(photo && photo->isSelected);
        return ticks;
    };
    grid->indexLabelClosure = [self, path](int index) -> std::optional<QString> {
        const std::optional<Element> current = self ? self->elementAt(path) : std::nullopt;
        if (!current || index < 0 || index >= current->photos.size() || !current->photos[index])
            return std::nullopt;
        const std::shared_ptr<DMPhoto>& photo = current->photos[index];
        const DMPhotoList chosen = current->selectedPhotos();
        for (qsizetype i = 0; i < chosen.size(); ++i)
            if (chosen[i] == photo)
                return QString::number(i + 1);
        return std::nullopt;
    };
    grid->reloadData();
}

std::shared_ptr<DMPhoto> BaseReportViewController::selectImage(int index, Element& element)
{
    if (index < 0 || index >= element.photos.size() || !element.photos[index])
        return nullptr;
    const std::shared_ptr<DMPhoto>& photo = element.photos[index];
    if (!photo->isSelected && element.selectedPhotos().size() >= element.max)
        return photo;
    photo->isSelected = !photo->isSelected;
    updateElement(element);
    return photo;
}

void BaseReportViewController::moveImage(int from, int to, Element& element)
{
    if (from < 0 || from >= element.photos.size())
        return;
    const std::shared_ptr<DMPhoto> photo = element.photos.takeAt(from);
    element.photos.insert(qBound(0, to, int(element.photos.size())), photo);
    updateElement(element);
}
