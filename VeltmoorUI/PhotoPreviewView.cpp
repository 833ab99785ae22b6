/*
 * Gets its subviews from a builder registered as a nib and answers the strip's data source calls
 * from `imagesClosure`, which is asked afresh for each count and each cell. The owner sets the
 * closures after construction and then calls setTitle and adjustHeight. Both read the photo count
 * at that moment, so they have to be called again when the photos change. adjustHeight also
 * reloads the strip, which setTitle does not.
 */
#include "VeltmoorUI/PhotoPreviewView.h"

#include "VeltmoorUI/Cell/CollectionView/SelectImageCollectionViewCell.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/Pluralize.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

namespace {
const QString photoCell = QStringLiteral("SelectImageCollectionViewCell");
const QString plainCell = QStringLiteral("UICollectionViewCell");
} // namespace

void PhotoPreviewView::registerNib()
{
    platform::NibRegistry::shared().registerNib(QStringLiteral("PhotoPreviewView"), [](QObject* owner) -> QWidget* {
        auto* content = new platform::View;
        // The title and the strip have fixed heights of 50 and 117 points that do not shrink with
        // the view. Content collapsed to 50 or 0 points has to clip them, or they would show
        // outside it.
        content->setClipsToBounds(true);
        auto* title = new platform::Label;
        title->setFont(UIFont::semiBoldFont(13));
        title->setTextColor(UIColor::gray96());
        auto* edit = new platform::Button(platform::Button::Type::system);
        if (const std::optional<QImage> image = UIImage::named(QStringLiteral("pencil")))
            edit->setImage(*image);
        edit->setTintColor(UIColor::tradewindLight());
        auto flow = std::make_unique<platform::CollectionViewFlowLayout>();
        flow->setScrollDirection(platform::CollectionViewFlowLayout::ScrollDirection::horizontal);
        // Items are as tall as the strip, so they form a single row that scrolls sideways.
        flow->setItemSize(QSizeF(156, PhotoPreviewView::collectionViewHeight));
        flow->setMinimumLineSpacing(10);
        flow->setSectionInset({ 0, 20, 0, 20 });
        auto* strip = new platform::CollectionView(std::move(flow));
        strip->setBackgroundColor(Qt::white);
        content->addSubview(title);
        content->addSubview(edit);
        content->addSubview(strip);
        anchors::pinEdge(title, Attribute::top, content);
        anchors::pinEdge(title, Attribute::left, content, 20);
        anchors::pin(title, Attribute::right, edit, Attribute::left, -8);
        anchors::setSize(title, Attribute::height, PhotoPreviewView::topHeight);
        anchors::pin(edit, Attribute::centerY, title, Attribute::centerY);
        anchors::pinEdge(edit, Attribute::right, content, -12);
        anchors::setSize(edit, QSizeF(40, 40));
        // The strip starts 50 points down and is 117 high, so it ends at 167. The last 19 of the
        // view's 186 points stay empty as a bottom margin.
        anchors::pinEdge(strip, Attribute::top, content, PhotoPreviewView::topHeight);
        anchors::pinEdge(strip, Attribute::left, content);
        anchors::pinEdge(strip, Attribute::right, content);
        anchors::setSize(strip, Attribute::height, PhotoPreviewView::collectionViewHeight);
        // An owner of another class still gets the content, but with no outlets and no tap
        // handler.
        if (auto* view = qobject_cast<PhotoPreviewView*>(owner)) {
            view->titleLabel = title;
            view->collectionView = strip;
            view->editButton = edit;
            edit->addTarget(
                platform::ControlEvent::touchUpInside,
                [view](platform::Control* sender) { view->editButtonTouched(static_cast<platform::Button*>(sender)); },
                view);
        }
        return content;
    });
}

PhotoPreviewView::PhotoPreviewView(QWidget* parent)
    : platform::View(parent)
{
    setupSubview();
}

void PhotoPreviewView::setupSubview()
{
    VeltmoorUI::registerViews();
    // The outlets are null until the builder has run, and the lines below use `collectionView` at
    // once, so loading has to come first.
    UIViewExtension::loadNib(this);
    // Both identifiers that cellForItem dequeues have to be registered before the strip first asks
    // for a cell.
    collectionView->registerCellClass<SelectImageCollectionViewCell>(photoCell);
    collectionView->registerCellClass<platform::CollectionViewCell>(plainCell);
    collectionView->setDataSource(this);
}

int PhotoPreviewView::photoCount() const
{
    // The strip is connected before the owner can set the closure, so an unset closure has to
    // count as no photos.
    return imagesClosure ? int(imagesClosure().size()) : 0;
}

void PhotoPreviewView::setTitle(const QString& noun)
{
    titleLabel->setText(StringExtension::pluralize(noun, photoCount(), QString()));
}

void PhotoPreviewView::reloadData()
{
    collectionView->reloadData();
}

void PhotoPreviewView::adjustHeight(bool showMinHeight)
{
    const double height = photoCount() > 0 ? viewHeight : (showMinHeight ? topHeight : 0);
    // The constraint is made on the first call and afterwards only its constant changes, so
    // repeated calls do not pile up height constraints that contradict each other.
    if (m_heightConstraint)
        m_heightConstraint->setConstant(height);
    else
        m_heightConstraint = anchors::setSize(this, Attribute::height, height);
    // A view standing alone has no superview to apply the constraint.
    if (!parentWidget())
        setFrame(QRectF(frame().topLeft(), QSizeF(frame().width(), height)));
    layoutIfNeeded();
    reloadData();
}

void PhotoPreviewView::editButtonTouched(platform::Button* sender)
{
    if (buttonClosure)
        buttonClosure(sender);
}

int PhotoPreviewView::numberOfItems(platform::CollectionView*, int)
{
    return photoCount();
}

platform::CollectionViewCell* PhotoPreviewView::cellForItem(
    platform::CollectionView* view, const platform::IndexPath& path)
{
    auto* cell = dynamic_cast<SelectImageCollectionViewCell*>(view->dequeueReusableCell(photoCell, path));
    if (!cell)
        return view->dequeueReusableCell(plainCell, path);
    // Cells are reused, so the selection, the image and the check box are set on each fill rather
    // than left as the last photo had them.
    cell->setCellSelected(false);
    // `value` gives a null image for a row past the end. If the list shrinks from three photos to
    // two after the count was taken, row 2 comes out empty instead of reading out of range.
    cell->setImage(imagesClosure ? imagesClosure().value(path.row) : QImage());
    cell->checkBoxImageView()->setHidden(true);
    return cell;
}
