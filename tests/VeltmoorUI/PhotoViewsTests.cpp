// The photo picker's grid and cells, and the photo preview strip and row.
#include "VeltmoorUI/Cell/CollectionView/SelectImageCollectionViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/PhotoPreviewTableViewCell.h"
#include "VeltmoorUI/PhotoPreviewView.h"
#include "VeltmoorUI/PhotosEditView.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"

#include "KitTestSupport.h"
#include "ReportFormTestSupport.h"

namespace {

// Fills the photo grid, the preview and their cells from lists in memory and checks what the cells
// show. The views ask closures for images, selection flags and badge texts, and taps and moves
// come back through further closures that change the owner's lists. A test therefore changes the
// owner, calls reloadData() and lays the view out before it looks up a cell. In these checks a
// border width of 3 marks a selected photo and 1 an unselected one.
class PhotoViews : public kittest::KitTest
{
};

// An owner of photos with their selection flags and badge numbers, recording what it hears.
struct PhotoOwner
{
    QList<QImage> images;
    // Runs parallel to images by index but may be shorter; a photo without a flag is drawn as
    // unselected.
    QList<bool> selections;
    QList<int> selected;
    QList<std::pair<int, int>> moves;
    // Notes every photo whose badge text was asked for, which the move test reads as the list of
    // redrawn cells.
    QList<int> labelled;

    // The closures capture this object by pointer, so it has to outlive the view. The tests
    // declare the owner first, and locals are destroyed in reverse order.
    void attach(PhotosEditView& view)
    {
        view.imagesClosure = [this] { return images; };
        view.selectionsClosure = [this] { return selections; };
        view.selectClosure = [this](int n) {
            selected << n;
            // A tap on a photo beyond the flags is recorded but toggles nothing.
            if (n < selections.size())
                selections[n] = !selections[n];
        };
        view.moveImageClosure = [this](int from, int to) {
            moves << std::make_pair(from, to);
            // move() takes one element out and puts it back at the new place: from 4 to 1, the old
            // items 1, 2 and 3 become 2, 3 and 4. Both lists move alike, or the flags would end up
            // on other photos.
            images.move(from, to);
            selections.move(from, to);
        };
        view.indexLabelClosure = [this](int n) -> std::optional<QString> {
            labelled << n;
            return QString::number(n + 1);
        };
    }
};

SelectImageCollectionViewCell* photoCell(PhotosEditView& view, int n)
{
    // Null when the grid has no cell for the item and also when the cell is of another class, so a
    // test that expects a plain cell has to ask the grid as well.
    return dynamic_cast<SelectImageCollectionViewCell*>(view.collectionView->cellForItem(platform::IndexPath(0, n)));
}

std::unique_ptr<PhotosEditView> picker(PhotoOwner& owner, int photos)
{
    for (int i = 0; i < photos; ++i) {
        owner.images << kittest::photo(QSize(160, 120), i);
        // Even positions start selected: four photos get true, false, true, false.
        owner.selections << (i % 2 == 0);
    }
    auto view = std::make_unique<PhotosEditView>(QRectF(0, 0, 390, 700));
    owner.attach(*view);
    // Small enough for the six photos used at most here to fit into 390 x 700 together, so that
    // photoCell() can find each of them.
    view->setCellSize(QSizeF(100, 100));
    view->reloadData();
    testsupport::layOutAll(view.get());
    return view;
}

} // namespace

TEST_F(PhotoViews, APhotoCellHugsItsPhotoAndShowsItsSelection)
{
    EXPECT_EQ(PhotosEditView::smallCellSize, QSizeF(161, 117));
    EXPECT_EQ(PhotosEditView::largeCellSize, QSizeF(343, 250));
    SelectImageCollectionViewCell cell;
    cell.setFrame(QRectF(0, 0, 100, 100));
    cell.layoutIfNeeded();
    // A 200 x 100 photo fitted into 100 x 100 becomes 100 x 50, centred with 25 above and below.
    // The highlight and the mask take that frame. The container starts at the photo's corner but
    // keeps its 64 x 64, even where that reaches below the photo.
    cell.setImage(kittest::photo(QSize(200, 100), 1));
    EXPECT_EQ(cell.highlightView()->frame(), QRectF(0, 25, 100, 50));
    EXPECT_EQ(cell.maskImageView()->frame(), QRectF(0, 25, 100, 50));
    EXPECT_EQ(cell.containerView()->frame(), QRectF(0, 25, 64, 64));
    EXPECT_EQ(cell.checkBoxImageView()->frame(), QRectF(12, 12, 24, 24));
    EXPECT_FALSE(cell.checkBoxImageView()->image().isNull());

    EXPECT_EQ(cell.highlightView()->borderWidth(), 1);
    EXPECT_EQ(cell.highlightView()->borderColor(), UIColor::rgb(223, 227, 233, 1));
    EXPECT_FALSE(cell.checkBoxImageView()->isHiddenView());
    EXPECT_TRUE(cell.label()->isHiddenView());
    // Selecting swaps the check box for the number label and thickens the border; clearing the
    // selection has to put both back.
    cell.setCellSelected(true);
    EXPECT_EQ(cell.highlightView()->borderWidth(), 3);
    EXPECT_EQ(cell.highlightView()->borderColor(), UIColor::tradewindLight());
    EXPECT_TRUE(cell.checkBoxImageView()->isHiddenView());
    EXPECT_FALSE(cell.label()->isHiddenView());
    cell.setCellSelected(false);
    EXPECT_EQ(cell.highlightView()->borderWidth(), 1);
    EXPECT_FALSE(cell.checkBoxImageView()->isHiddenView());

    // Recognizers added to the cell land on its corner.
    auto* pan = new platform::PanGestureRecognizer;
    cell.addGestureRecognizer(pan);
    EXPECT_EQ(pan->view(), cell.containerView());
}

TEST_F(PhotoViews, ALargePhotoIsDrawnFromOneScaledCopyPerSize)
{
    const QImage large = kittest::photo(QSize(1600, 1200), 2);
    const QImage small = kittest::photo(QSize(120, 90), 3);
    const double scale = platform::Device::current().scale();
    // The height is the tighter limit: 117 x 4 / 3 = 156, which is less than 161. At 3 pixels per
    // point the copy is about 468 x 351.
    const QImage thumb = ImageCollectionViewCell::thumbnail(large, QSizeF(161, 117));
    // Fitted within the box's pixels, with the photo's shape.
    EXPECT_LE(thumb.width(), std::ceil(161 * scale));
    EXPECT_LE(thumb.height(), std::ceil(117 * scale));
    EXPECT_NEAR(double(thumb.width()) / thumb.height(), 4.0 / 3.0, 0.01);
    // cacheKey() identifies the image's data, so equal keys mean that the copy made before was
    // handed out again. In the next check the small photo already fits the box and comes back as
    // it is, with no copy made.
    EXPECT_EQ(ImageCollectionViewCell::thumbnail(large, QSizeF(161, 117)).cacheKey(), thumb.cacheKey());
    EXPECT_EQ(ImageCollectionViewCell::thumbnail(small, QSizeF(161, 117)).cacheKey(), small.cacheKey());
    EXPECT_TRUE(ImageCollectionViewCell::thumbnail(QImage(), QSizeF(161, 117)).isNull());

    // A cell that grows draws from a copy made for its new size.
    SelectImageCollectionViewCell cell;
    cell.setFrame(QRectF(0, 0, 100, 75));
    cell.layoutIfNeeded();
    cell.setImage(large);
    // Kept for comparison: the copy made for 100 points would look blurred when stretched over
    // 200, so the layout pass after the new frame has to fetch a wider one.
    const int before = cell.imageView()->image().width();
    cell.setFrame(QRectF(0, 0, 200, 150));
    cell.layoutIfNeeded();
    EXPECT_GT(cell.imageView()->image().width(), before);
    EXPECT_EQ(cell.highlightView()->frame(), QRectF(0, 0, 200, 150));
}

TEST_F(PhotoViews, TheGridFillsFromTheOwnerAndTapsToggle)
{
    PhotoOwner none;
    // No closures are set on this grid, so its reload has to count zero photos without calling
    // one.
    auto empty = std::make_unique<PhotosEditView>(QRectF(0, 0, 390, 700));
    empty->reloadData();
    EXPECT_EQ(empty->collectionView->numberOfItems(0), 0);
    EXPECT_EQ(empty->collectionView->decelerationRate(), platform::ScrollView::DecelerationRate::fast);

    PhotoOwner owner;
    auto view = picker(owner, 4);
    // Fewer flags than photos: the photo past them shows unselected.
    owner.selections.removeLast();
    view->reloadData();
    testsupport::layOutAll(view.get());
    ASSERT_EQ(view->collectionView->numberOfItems(0), 4);
    EXPECT_EQ(photoCell(*view, 0)->highlightView()->borderWidth(), 3);
    EXPECT_EQ(photoCell(*view, 0)->label()->text(), QStringLiteral("1"));
    EXPECT_EQ(photoCell(*view, 1)->highlightView()->borderWidth(), 1);
    EXPECT_EQ(photoCell(*view, 3)->highlightView()->borderWidth(), 1);

    // The tap reaches selectClosure, which turns the owner's first flag off. The cell has to
    // follow without a reloadData() from the test.
    view->collectionView->tapItem(platform::IndexPath(0, 0));
    EXPECT_EQ(owner.selected, QList<int> { 0 });
    EXPECT_EQ(photoCell(*view, 0)->highlightView()->borderWidth(), 1);

    // Without flags at all the items are plain cells.
    view->selectionsClosure = nullptr;
    view->reloadData();
    testsupport::layOutAll(view.get());
    // Null here means another class of cell, not a missing one; the next check shows that the item
    // is there.
    EXPECT_EQ(photoCell(*view, 0), nullptr);
    EXPECT_NE(view->collectionView->cellForItem(platform::IndexPath(0, 0)), nullptr);

    QList<platform::Button*> closed;
    view->closeButtonClosure = [&closed](platform::Button* b) { closed << b; };
    view->shrinkButtonTouched(nullptr);
    EXPECT_EQ(closed.size(), 1);
    view->setTitle(QStringLiteral("Photos"), QStringLiteral("Choose up to 20"));
    view->setCountLabel(QStringLiteral("2/4"));
    EXPECT_EQ(view->countLabel->text(), QStringLiteral("2/4"));
    // No value clears the subtitle; the earlier text must not stay.
    view->setPlaceholder(std::nullopt);
    EXPECT_TRUE(view->subtitleLabel->text().isEmpty());
}

// An owner that redraws the grid as it takes a tap (the report form does) or refuses one (its limit reached):
// after each tap every photo shows what the owner holds, the tapped one and no other.
TEST_F(PhotoViews, ATapShowsTheOwnersChoiceWhenTheOwnerRedrawsOrRefuses)
{
    for (const bool refuses : { false, true }) {
        SCOPED_TRACE(refuses ? "refused" : "taken");
        PhotoOwner owner;
        auto view = picker(owner, 5);
        // picker() selects every other photo; here all have to start unselected.
        for (bool& chosen : owner.selections)
            chosen = false;
        view->reloadData();
        testsupport::layOutAll(view.get());
        PhotosEditView* grid = view.get();
        // Replaces the closure that attach() set. The reload runs inside the tap, before tapItem()
        // returns, so the grid cannot count on the tapped cell still standing for the same photo
        // when the closure is done.
        view->selectClosure = [&owner, grid, refuses](int n) {
            owner.selected << n;
            if (!refuses)
                owner.selections[n] = !owner.selections[n];
            grid->reloadData();
        };
        // Photo 0 is tapped twice with photo 2 in between. When the taps are taken, the selection
        // goes from {0} to {0, 2} to {2}; when they are refused it stays empty throughout.
        for (const int tapped : { 0, 2, 0 }) {
            view->collectionView->tapItem(platform::IndexPath(0, tapped));
            testsupport::layOutAll(view.get());
            for (int n = 0; n < 5; ++n) {
                // Looked up again after each tap, since a reload may give the item a different
                // cell.
                SelectImageCollectionViewCell* cell = photoCell(*view, n);
                ASSERT_NE(cell, nullptr);
                EXPECT_EQ(cell->highlightView()->borderWidth(), owner.selections[n] ? 3 : 1)
                    << "photo " << n << " after a tap on " << tapped;
                EXPECT_EQ(cell->label()->isHiddenView(), !owner.selections[n]) << "photo " << n;
            }
        }
    }
}

TEST_F(PhotoViews, EachCellCarriesOneReorderRecognizerOnItsBadge)
{
    PhotoOwner owner;
    auto view = picker(owner, 6);
    // Three more fills on top of the one in picker(). A recognizer added on every fill, not once
    // per cell, would show up as a count above 1.
    for (int fill = 0; fill < 3; ++fill) {
        view->reloadData();
        testsupport::layOutAll(view.get());
    }
    for (int n = 0; n < 6; ++n) {
        SelectImageCollectionViewCell* cell = photoCell(*view, n);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->containerView()->gestureRecognizers().size(), 1) << n;
        // A drag elsewhere on the photo is the grid's.
        EXPECT_TRUE(cell->gestureRecognizers().isEmpty());
    }
}

TEST_F(PhotoViews, AMoveTellsTheOwnerAndRedrawsTheItemsBetweenAMomentLater)
{
    PhotoOwner owner;
    auto view = picker(owner, 6);
    platform::CollectionView* grid = view->collectionView;
    // Read before the movement begins, while item 1 is still in its own place.
    const QRectF target = grid->layoutAttributesForItem(platform::IndexPath(0, 1))->frame;
    ASSERT_TRUE(grid->beginInteractiveMovementForItem(platform::IndexPath(0, 4)));
    grid->updateInteractiveMovementTargetPosition(target.center());
    grid->endInteractiveMovement();
    // One drop gives one call, with the start and the end position; the closure has by now
    // reordered the owner's lists.
    EXPECT_EQ(owner.moves, (QList<std::pair<int, int>> { { 4, 1 } }));

    // Cleared after the drop so that only the later redraw is recorded. It has not run after 250
    // ms and has after 350.
    owner.labelled.clear();
    advance(250);
    EXPECT_TRUE(owner.labelled.isEmpty());
    advance(100);
    testsupport::layOutAll(view.get());
    QList<int> redrawn = owner.labelled;
    // unique() drops only equal neighbours, so the list is sorted first; a photo asked for twice
    // then counts once.
    std::sort(redrawn.begin(), redrawn.end());
    redrawn.erase(std::unique(redrawn.begin(), redrawn.end()), redrawn.end());
    // Moving 4 to 1 changes the number of items 1 to 4, both ends included. Items 0 and 5 keep
    // theirs and are left alone.
    EXPECT_EQ(redrawn, (QList<int> { 1, 2, 3, 4 }));
}

TEST_F(PhotoViews, ThePreviewCountsItsPhotosAndCollapsesWithoutThem)
{
    VeltmoorUI::registerViews();
    PhotoPreviewView preview;
    preview.setFrame(QRectF(0, 0, 390, 186));
    QList<QImage> images;
    // Captures the list by reference, so each case can refill it in place and the preview sees the
    // photos of the moment.
    preview.imagesClosure = [&images] { return images; };

    struct Case
    {
        int photos;
        bool showMinHeight;
        double height;
        QString title;
    };
    // Only a count of exactly 1 keeps the singular; 0 takes the plural. Without photos the height
    // is 50 or 0 depending on the flag, and with photos it is 186 either way.
    const QList<Case> cases { { 0, true, 50, QStringLiteral("Photos") }, { 0, false, 0, QStringLiteral("Photos") },
        { 1, false, 186, QStringLiteral("Photo") }, { 2, true, 186, QStringLiteral("Photos") } };
    for (const Case& c : cases) {
        images.clear();
        for (int i = 0; i < c.photos; ++i)
            images << kittest::photo(QSize(160, 120), i);
        // Given afresh in the singular each time, as the preview derives the plural from it
        // according to the number of photos.
        preview.setTitle(QStringLiteral("Photo"));
        preview.adjustHeight(c.showMinHeight);
        EXPECT_EQ(preview.titleLabel->text(), c.title) << c.photos;
        EXPECT_EQ(preview.frame().height(), c.height) << c.photos << c.showMinHeight;
    }
    testsupport::layOutAll(&preview);
    // The last case left two photos, so item 1 exists. The preview uses the picker's cell but
    // shows neither the check box nor the number.
    auto* cell
        = dynamic_cast<SelectImageCollectionViewCell*>(preview.collectionView->cellForItem(platform::IndexPath(0, 1)));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->checkBoxImageView()->isHiddenView());
    EXPECT_TRUE(cell->label()->isHiddenView());
    EXPECT_EQ(cell->highlightView()->borderWidth(), 1);

    // A missing closure counts as no photos, which gives the minimum height.
    preview.imagesClosure = nullptr;
    preview.adjustHeight(true);
    EXPECT_EQ(preview.frame().height(), 50);
    int taps = 0;
    // No buttonClosure is set yet, so this touch has to pass without effect; the later one through
    // the button is the only one counted.
    preview.editButtonTouched(nullptr);
    preview.buttonClosure = [&taps](platform::Button*) { ++taps; };
    preview.editButton->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_EQ(taps, 1);

    auto row = kittest::awake<PhotoPreviewTableViewCell>(QRectF(0, 0, 390, 186));
    EXPECT_TRUE(row->requiredView()->isHiddenView());
    row->showRequiredView(true);
    testsupport::layOutAll(row.get());
    // The mark is a strip 3 points wide along the left edge over the row's full height. It stays
    // hidden until showRequiredView(true) is called.
    EXPECT_EQ(row->requiredView()->frame(), QRectF(0, 0, 3, 186));
    EXPECT_EQ(row->requiredView()->backgroundColor(), UIColor::red218());
}
