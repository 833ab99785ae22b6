/*
 * Fills a grid from the owner's closures and reports taps and moves back through them, so the
 * owner has to update its own data inside `selectClosure` and `moveImageClosure` before the view
 * reads it again. The constructor loads the subviews, registers both cell kinds and makes this
 * view the grid's data source and delegate. After a tap the row is read back at once; after a move
 * the affected rows are reloaded 300 ms later. A pan recognizer on each photo cell drives the
 * grid's interactive movement. The count text is not worked out here: the owner passes it in.
 */
#include "VeltmoorUI/PhotosEditView.h"

#include "VeltmoorUI/Cell/CollectionView/SelectImageCollectionViewCell.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/Extension/ViewHelpers.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/PanGestureRecognizer.h"

#include <QPointer>

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

namespace {

const QString photoCell = QStringLiteral("SelectImageCollectionViewCell");
// Stands in for an item the owner's closures cannot fill.
const QString plainCell = QStringLiteral("UICollectionViewCell");

platform::Label* label(const QFont& font, const QColor& color)
{
    auto* made = new platform::Label;
    made->setFont(font);
    made->setTextColor(color);
    return made;
}

} // namespace

void PhotosEditView::registerNib()
{
    platform::NibRegistry::shared().registerNib(QStringLiteral("PhotosEditView"), [](QObject* owner) -> QWidget* {
        auto* content = new platform::View;
        content->setBackgroundColor(Qt::white);
        platform::Label* title = label(UIFont::boldFont(16), UIColor::gray96());
        platform::Label* subtitle = label(UIFont::regularFont(12), UIColor::grayImage());
        platform::Label* count = label(UIFont::semiBoldFont(13), UIColor::tradewindLight());
        count->setTextAlignment(platform::TextAlignment::Right);
        auto* close = new platform::Button(platform::Button::Type::custom);
        if (const std::optional<QImage> image = UIImage::named(QStringLiteral("x")))
            close->setImage(*image);
        auto flow = std::make_unique<platform::CollectionViewFlowLayout>();
        // The plain pointer is taken before the move, which leaves `flow` empty. The grid then
        // owns the layout, and setCellSize reaches it through `flowLayout`, so that pointer is
        // good only as long as the grid keeps this layout.
        platform::CollectionViewFlowLayout* layout = flow.get();
        layout->setMinimumLineSpacing(16);
        layout->setMinimumInteritemSpacing(16);
        layout->setSectionInset({ 8, 16, 24, 16 });
        // Two small cells with the gap and the side insets take 161 + 16 + 161 + 32 = 370 points,
        // so a grid 375 wide shows two columns. One large cell takes 343 + 32 = 375 and fills such
        // a row alone.
        layout->setItemSize(PhotosEditView::smallCellSize);
        auto* grid = new platform::CollectionView(std::move(flow));
        grid->setBackgroundColor(Qt::white);
        for (QWidget* part : { static_cast<QWidget*>(title), static_cast<QWidget*>(subtitle),
                 static_cast<QWidget*>(count), static_cast<QWidget*>(close), static_cast<QWidget*>(grid) })
            content->addSubview(part);
        anchors::pinEdge(close, Attribute::top, content, 12);
        anchors::pinEdge(close, Attribute::right, content, -8);
        anchors::setSize(close, QSizeF(40, 40));
        anchors::pinEdge(title, Attribute::top, content, 20);
        anchors::pinEdge(title, Attribute::left, content, 16);
        anchors::pin(title, Attribute::right, close, Attribute::left, -8);
        anchors::setSize(title, Attribute::height, 22);
        anchors::pin(subtitle, Attribute::top, title, Attribute::bottom, 4);
        anchors::pinEdge(subtitle, Attribute::left, content, 16);
        // The count label takes 100 points plus its margin of 16, so stopping the subtitle 120
        // from the right edge leaves 4 points between the two.
        anchors::pinEdge(subtitle, Attribute::right, content, -120);
        anchors::setSize(subtitle, Attribute::height, 16);
        anchors::pin(count, Attribute::centerY, subtitle, Attribute::centerY);
        anchors::pinEdge(count, Attribute::right, content, -16);
        anchors::setSize(count, QSizeF(100, 16));
        // The grid begins 20 + 22 + 4 + 16 + 12 = 74 points from the top and, pinned to the bottom
        // as well, takes all the height that is left.
        anchors::pin(grid, Attribute::top, subtitle, Attribute::bottom, 12);
        anchors::pinEdge(grid, Attribute::left, content);
        anchors::pinEdge(grid, Attribute::right, content);
        anchors::pinEdge(grid, Attribute::bottom, content);
        // The close button has no outlet, so its tap is wired here while the local pointer is at
        // hand. An owner of another class gets the content without outlets or tap handler.
        if (auto* view = qobject_cast<PhotosEditView*>(owner)) {
            view->flowLayout = layout;
            view->countLabel = count;
            view->titleLabel = title;
            view->subtitleLabel = subtitle;
            view->collectionView = grid;
            close->addTarget(
                platform::ControlEvent::touchUpInside,
                [view](
                    platform::Control* sender) { view->shrinkButtonTouched(static_cast<platform::Button*>(sender)); },
                view);
        }
        return content;
    });
}

PhotosEditView::PhotosEditView(QWidget* parent)
    : platform::View(parent)
{
    setupSubview();
}

PhotosEditView::PhotosEditView(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
{
    setupSubview();
}

void PhotosEditView::setupSubview()
{
    VeltmoorUI::registerViews();
    // Fills the outlets, which the grid setup below and the public setters use without a null
    // check.
    UIViewExtension::loadNib(this);
    setBackgroundColor(Qt::white);
    collectionView->registerCellClass<SelectImageCollectionViewCell>(photoCell);
    collectionView->registerCellClass<platform::CollectionViewCell>(plainCell);
    collectionView->setDataSource(this);
    collectionView->setDelegate(this);
    collectionView->setDecelerationRate(platform::ScrollView::DecelerationRate::fast);
}

void PhotosEditView::reloadData()
{
    collectionView->reloadData();
}

void PhotosEditView::setTitle(const std::optional<QString>& title, const std::optional<QString>& subtitle)
{
    titleLabel->setText(title.value_or(QString()));
    subtitleLabel->setText(subtitle.value_or(QString()));
}

void PhotosEditView::setPlaceholder(const std::optional<QString>& placeholder)
{
    // Writes to the same label as the subtitle of setTitle, so the later of the two calls decides
    // what is shown. No value clears the label.
    subtitleLabel->setText(placeholder.value_or(QString()));
}

void PhotosEditView::setCountLabel(const QString& text)
{
    countLabel->setText(text);
}

void PhotosEditView::setCellSize(const QSizeF& size)
{
    flowLayout->setItemSize(size);
}

void PhotosEditView::shrinkButtonTouched(platform::Button* sender)
{
    if (closeButtonClosure)
        closeButtonClosure(sender);
}

int PhotosEditView::numberOfItems(platform::CollectionView*, int)
{
    return imagesClosure ? int(imagesClosure().size()) : 0;
}

platform::CollectionViewCell* PhotosEditView::cellForItem(
    platform::CollectionView* view, const platform::IndexPath& path)
{
    auto* cell = dynamic_cast<SelectImageCollectionViewCell*>(view->dequeueReusableCell(photoCell, path));
    // The item count depends on `imagesClosure` alone. With `selectionsClosure` unset the grid
    // therefore still has one item per image, each shown as a plain cell, because a cell has to be
    // returned for every item counted.
    if (!cell || !imagesClosure || !selectionsClosure)
        return view->dequeueReusableCell(plainCell, path);
    // Lists shorter than the count leave the item empty and unselected.
    const QList<QImage> images = imagesClosure();
    const QList<bool> selections = selectionsClosure();
    cell->setCellSelected(selections.value(path.row, false));
    cell->setImage(images.value(path.row));
    if (indexLabelClosure)
        if (const std::optional<QString> text = indexLabelClosure(path.row))
            cell->setLabelText(text);
    // One reorder recognizer per cell, on its badge, however often the cell is filled.
    if (!cell->reorderRecognizer) {
        // The handler is given no row. It finds the item from the finger's position, so the
        // recognizer stays right when its cell is reused for another photo.
        auto* pan = new platform::PanGestureRecognizer([this](platform::GestureRecognizer& recognizer) {
            handlePanGesture(static_cast<platform::PanGestureRecognizer*>(&recognizer));
        });
        cell->addGestureRecognizer(pan);
        cell->reorderRecognizer = pan;
    }
    return cell;
}

void PhotosEditView::didSelectItem(platform::CollectionView* view, const platform::IndexPath& path)
{
    auto* cell = dynamic_cast<SelectImageCollectionViewCell*>(view->cellForItem(path));
    // A plain cell fails the cast, so a tap on it is not passed to the owner.
    if (!cell || !selectionsClosure)
        return;
    // The owner decides what the tap does; the view only passes on the row and reads the outcome
    // back. Just that row is refreshed below, so if deselecting one photo renumbers others, the
    // owner has to call reloadData for them.
    if (selectClosure)
        selectClosure(path.row);
    // The owner may have redrawn the grid as it took the tap (the cell tapped may now show another photo) or
    // refused it (its limit reached): the photo's cell shows what the owner now holds.
    if (auto* shown = dynamic_cast<SelectImageCollectionViewCell*>(view->cellForItem(path))) {
        shown->setCellSelected(selectionsClosure().value(path.row, false));
        if (indexLabelClosure)
            if (const std::optional<QString> text = indexLabelClosure(path.row))
                shown->setLabelText(text);
    }
}

void PhotosEditView::handlePanGesture(platform::PanGestureRecognizer* gesture)
{
    // Adding the scroll offset turns a position in the visible grid into one in its content, which
    // the item lookup and the movement target both use. A finger at y 100 in a grid scrolled down
    // by 250 is at 350.
    const QPointF location = gesture->location(collectionView) + collectionView->contentOffset();
    using GestureState = platform::GestureRecognizer::State;
    switch (gesture->state()) {
    case GestureState::began:
        // A drag that starts where no item lies, such as in a gap between cells, begins no
        // movement.
        if (const std::optional<platform::IndexPath> path = collectionView->indexPathForItem(location))
            collectionView->beginInteractiveMovementForItem(*path);
        break;
    case GestureState::changed:
        collectionView->updateInteractiveMovementTargetPosition(location);
        break;
    case GestureState::ended:
        collectionView->endInteractiveMovement();
        break;
    default:
        // A cancelled or failed pan abandons the move, so the photo is not left lifted from the
        // grid.
        collectionView->cancelInteractiveMovement();
        break;
    }
}

void PhotosEditView::moveItem(platform::CollectionView*, const platform::IndexPath& from, const platform::IndexPath& to)
{
    // The owner has to reorder its lists before the redraw, which reads them back through the
    // closures. A move from row 1 to row 4 also shifts the photos of rows 2, 3 and 4 back by one,
    // so the whole range is reloaded and not just the two ends.
    if (moveImageClosure)
        moveImageClosure(from.row, to.row);
    // The numbers on the badges between the two places change: redraw those items a moment
    // after the drop.
    const QList<platform::IndexPath> paths = IndexPathExtension::paths(from.row, to.row, 0);
    // The grid may be destroyed during the 300 ms wait. The guarded pointer then turns null and
    // the reload is skipped.
    QPointer<platform::CollectionView> grid = collectionView;
    platform::AnimationClock::schedule(
        300,
        [grid, paths] {
            if (grid)
                grid->reloadItems(paths);
        },
        this);
}
