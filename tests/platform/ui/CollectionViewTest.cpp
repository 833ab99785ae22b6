#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/TapGestureRecognizer.h"

#include "support/WindowInput.h"
#include "support/Settle.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Items are sizes; sections are lists of them.
struct Model : CollectionViewDataSource, CollectionViewDelegate
{
    QList<QList<QSizeF>> sections;
    QList<IndexPath> sizeQuestions;
    QList<std::pair<IndexPath, IndexPath>> moves;

    int numberOfSections(CollectionView*) override { return int(sections.size()); }
    int numberOfItems(CollectionView*, int s) override { return int(sections.value(s).size()); }
    CollectionViewCell* cellForItem(CollectionView* cv, const IndexPath& p) override
    {
        auto* cell = cv->dequeueReusableCell("item", p);
        cell->setTag(p.section * 1000 + p.row);
        return cell;
    }
    std::optional<QSizeF> sizeForItem(CollectionView*, CollectionViewLayout*, const IndexPath& p) override
    {
        sizeQuestions << p;
        return sections[p.section][p.row];
    }
    bool canMoveItem(CollectionView*, const IndexPath&) override { return true; }
    void moveItem(CollectionView*, const IndexPath& from, const IndexPath& to) override
    {
        moves.push_back({ from, to });
        sections[to.section].insert(to.row, sections[from.section].takeAt(from.row));
    }
};

struct Fixture : ::testing::Test
{
    Model model;
    CollectionViewFlowLayout* flow = nullptr;
    std::unique_ptr<CollectionView> view;

    void make(const QSizeF& size, CollectionViewFlowLayout::LineAlignment alignment)
    {
        auto layout = std::make_unique<CollectionViewFlowLayout>();
        flow = layout.get();
        flow->setLineAlignment(alignment);
        flow->setMinimumInteritemSpacing(10);
        flow->setMinimumLineSpacing(5);
        flow->setSectionInset({ 0, 10, 0, 10 });
        view = std::make_unique<CollectionView>(QRectF(QPointF(0, 0), size), std::move(layout));
        view->registerCellClass<CollectionViewCell>("item");
        view->setDataSource(&model);
        view->setDelegate(&model);
        view->reloadData();
    }
    QRectF frameOf(int s, int i) const { return view->layoutAttributesForItem(IndexPath(s, i))->frame; }
};

QList<QSizeF> uniform(int n, QSizeF size)
{
    return QList<QSizeF>(n, size);
}

} // namespace

TEST_F(Fixture, LeftAlignedChipsWrapWithMinimumSpacing)
{
    // Room across is 200 - 20 = 180.
    model.sections = { { QSizeF(80, 30), QSizeF(60, 30), QSizeF(50, 30), QSizeF(170, 30), QSizeF(300, 30) } };
    make(QSizeF(200, 400), CollectionViewFlowLayout::LineAlignment::leading);
    EXPECT_EQ(frameOf(0, 0), QRectF(10, 0, 80, 30));
    EXPECT_EQ(frameOf(0, 1), QRectF(100, 0, 60, 30));
    EXPECT_EQ(frameOf(0, 2), QRectF(10, 35, 50, 30)); // 80+10+60+10+50 = 210 > 180: wraps
    EXPECT_EQ(frameOf(0, 3), QRectF(10, 70, 170, 30));
    EXPECT_EQ(frameOf(0, 4), QRectF(10, 105, 180, 30)); // wider than the room: clipped to it
    EXPECT_EQ(view->contentSize(), QSizeF(200, 135));
}

TEST_F(Fixture, CentredAndJustifiedRows)
{
    model.sections = { { QSizeF(40, 20), QSizeF(40, 40), QSizeF(40, 20), QSizeF(40, 20), QSizeF(40, 20) } };
    make(QSizeF(200, 400), CollectionViewFlowLayout::LineAlignment::centered);
    // Four would need 190 of the 180 points, so three go on a line: 140 wide.
    EXPECT_EQ(frameOf(0, 0), QRectF(30, 10, 40, 20)); // centred across, and in the middle of its 40-high line
    EXPECT_EQ(frameOf(0, 1), QRectF(80, 0, 40, 40));
    EXPECT_EQ(frameOf(0, 3), QRectF(55, 45, 40, 20)); // the last line of two: 90 wide, centred

    make(QSizeF(200, 400), CollectionViewFlowLayout::LineAlignment::justified);
    EXPECT_EQ(frameOf(0, 0).left(), 10);
    EXPECT_EQ(frameOf(0, 2).right(), 190); // a full line reaches both insets
    EXPECT_EQ(frameOf(0, 3).left(), 10); // the last line keeps the minimum spacing
    EXPECT_EQ(frameOf(0, 4).left(), 60);

    // A last line as full as the one before is spread like it: its items stand in the same columns.
    model.sections = { uniform(4, QSizeF(60, 20)) };
    make(QSizeF(200, 400), CollectionViewFlowLayout::LineAlignment::justified);
    EXPECT_EQ(frameOf(0, 1).right(), 190);
    EXPECT_EQ(frameOf(0, 2).left(), frameOf(0, 0).left());
    EXPECT_EQ(frameOf(0, 3).left(), frameOf(0, 1).left());
}

// A strip of chips with insets that centre its rows: scrolled to an item at the top or the bottom, the item
// stands at that edge of the area the insets leave, not under an inset.
TEST_F(Fixture, ScrollingToAnItemStandsItInsideTheContentInsets)
{
    // Five rows of 30 with 5 between: 0, 35, 70, 105, 140 (content 170), in a view 80 high.
    model.sections = { uniform(5, QSizeF(180, 30)) };
    make(QSizeF(200, 80), CollectionViewFlowLayout::LineAlignment::leading);
    view->setContentInset({ 7.5, 0, 7.5, 0 });
    struct Case
    {
        int item;
        CollectionView::ScrollPosition position;
        double offset;
    };
    const QList<Case> cases {
        { 4, CollectionView::ScrollPosition::bottom, 140 + 30 - (80 - 7.5) }, // the last: at most the greatest offset
        { 2, CollectionView::ScrollPosition::bottom, 70 + 30 - (80 - 7.5) },
        { 2, CollectionView::ScrollPosition::top, 70 - 7.5 },
        { 0, CollectionView::ScrollPosition::top, -7.5 }, // the first: the least offset
        { 0, CollectionView::ScrollPosition::bottom, -7.5 }, // already in view, no further than the least
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        view->scrollToItem(IndexPath(0, c.item), c.position, false);
        EXPECT_DOUBLE_EQ(view->contentOffset().y(), c.offset);
        const QRectF shown(QPointF(0, view->contentOffset().y() + 7.5), QSizeF(200, 80 - 15));
        EXPECT_TRUE(shown.contains(frameOf(0, c.item)));
    }
    EXPECT_DOUBLE_EQ(view->maximumContentOffset().y(), 140 + 30 + 7.5 - 80);
}

TEST_F(Fixture, HorizontalFlowFillsColumns)
{
    model.sections = { uniform(5, QSizeF(50, 40)) };
    auto layout = std::make_unique<CollectionViewFlowLayout>();
    layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::horizontal);
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(10);
    view = std::make_unique<CollectionView>(QRectF(0, 0, 100, 80), std::move(layout));
    view->registerCellClass<CollectionViewCell>("item");
    view->setDataSource(&model);
    view->setDelegate(&model);
    view->reloadData();
    EXPECT_EQ(frameOf(0, 1), QRectF(0, 40, 50, 40));
    EXPECT_EQ(frameOf(0, 2), QRectF(60, 0, 50, 40));
    EXPECT_EQ(view->contentSize(), QSizeF(170, 80));
}

TEST_F(Fixture, SizeIsAskedOncePerItemInOrderEachPass)
{
    model.sections = { uniform(3, QSizeF(20, 20)), uniform(2, QSizeF(20, 20)) };
    make(QSizeF(200, 400), CollectionViewFlowLayout::LineAlignment::leading);
    const QList<IndexPath> order { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 1, 0 }, { 1, 1 } };
    EXPECT_EQ(model.sizeQuestions, order);
    model.sizeQuestions.clear();
    view->setContentOffset(QPointF(0, 10)); // scrolling is no new pass
    EXPECT_TRUE(model.sizeQuestions.isEmpty());
    view->setFrame(QRectF(0, 0, 300, 400));
    view->layoutIfNeeded();
    EXPECT_EQ(model.sizeQuestions, order);
}

TEST_F(Fixture, ReuseKeepsRealisedCellsToTheVisibleOnes)
{
    model.sections = { uniform(2000, QSizeF(40, 40)) };
    make(QSizeF(200, 400), CollectionViewFlowLayout::LineAlignment::justified);
    const int visible = int(view->visibleCells().size());
    EXPECT_GT(visible, 0);
    EXPECT_LE(visible, 4 * 10); // four per line, at most ten lines meet 400 points
    for (int y = 0; y < 20000; y += 97)
        view->setContentOffset(QPointF(0, y));
    EXPECT_LE(view->visibleCells().size(), 40);
    EXPECT_LE(view->cellWidgetCount(), 2 * 40);
    for (CollectionViewCell* cell : view->visibleCells()) {
        const auto path = view->indexPathForCell(cell);
        ASSERT_TRUE(path);
        EXPECT_EQ(cell->tag(), path->row);
        EXPECT_TRUE(cell->frame().intersects(view->visibleContentRect()));
    }
}

TEST_F(Fixture, BatchInsertStaysConsistentAndAMismatchIsReported)
{
    model.sections = { uniform(4, QSizeF(40, 40)) };
    make(QSizeF(200, 400), CollectionViewFlowLayout::LineAlignment::leading);
    CollectionViewCell* second = view->cellForItem(IndexPath(0, 1));
    ASSERT_TRUE(second);

    model.sections[0].insert(0, QSizeF(40, 40));
    bool completed = false;
    EXPECT_TRUE(
        view->performBatchUpdates([&] { view->insertItems({ IndexPath(0, 0) }); }, [&](bool ok) { completed = ok; }));
    EXPECT_EQ(view->numberOfItems(0), 5);
    EXPECT_EQ(view->cellForItem(IndexPath(0, 2)), second); // the cell followed its item
    EXPECT_EQ(second->frame(), frameOf(0, 2));
    EXPECT_TRUE(view->updateError().isEmpty());
    testsupport::settle();
    EXPECT_TRUE(completed);

    // The data grew by two but the batch says one: reported, then the collection shows the data as it is.
    model.sections[0] << QSizeF(40, 40) << QSizeF(40, 40);
    QString reported;
    view->onInconsistentUpdate = [&](const QString& e) { reported = e; };
    EXPECT_FALSE(view->performBatchUpdates([&] { view->insertItems({ IndexPath(0, 5) }); }));
    EXPECT_FALSE(reported.isEmpty());
    EXPECT_EQ(view->updateError(), reported);
    EXPECT_EQ(view->numberOfItems(0), 7);
    EXPECT_EQ(view->visibleCells().size(), 7);

    // Edits pointing outside the data are reported too.
    model.sections[0].removeLast();
    EXPECT_FALSE(view->performBatchUpdates([&] { view->deleteItems({ IndexPath(3, 40) }); }));
    EXPECT_EQ(view->numberOfItems(0), 6);
}

namespace {

// Items in a column with a card behind each section (zIndex -1) and a badge on top of the first item (zIndex 5).
class CardLayout : public CollectionViewLayout
{
public:
    CardLayout()
    {
        registerDecorationView("card", [] { return new CollectionReusableView(); });
        registerDecorationView("badge", [] { return new CollectionReusableView(); });
    }
    void prepare() override
    {
        m_all.clear();
        qreal y = 0;
        for (int s = 0; s < collectionView()->numberOfSections(); ++s) {
            const qreal top = y;
            QList<CollectionViewLayoutAttributes> items;
            for (int i = 0; i < collectionView()->numberOfItems(s); ++i, y += 50)
                items << CollectionViewLayoutAttributes::forCell(IndexPath(s, i), QRectF(10, y, 100, 40));
            auto card
                = CollectionViewLayoutAttributes::forDecoration("card", IndexPath(s, 0), QRectF(0, top, 120, y - top));
            card.zIndex = -1;
            auto badge
                = CollectionViewLayoutAttributes::forDecoration("badge", IndexPath(s, 0), QRectF(90, top, 20, 20));
            badge.zIndex = 5;
            // Listed out of drawing order on purpose.
            m_all << badge << items << card;
            y += 20;
        }
        m_size = QSizeF(120, y);
    }
    QSizeF contentSize() const override { return m_size; }
    QList<CollectionViewLayoutAttributes> layoutAttributesForElements(const QRectF& rect) const override
    {
        QList<CollectionViewLayoutAttributes> out;
        for (const auto& a : m_all)
            if (a.frame.intersects(rect))
                out << a;
        return out;
    }
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath& p) const override
    {
        for (const auto& a : m_all)
            if (a.category == CollectionViewLayoutAttributes::Category::cell && a.indexPath == p)
                return a;
        return std::nullopt;
    }
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForDecorationView(
        const QString& kind, const IndexPath& p) const override
    {
        for (const auto& a : m_all)
            if (a.category == CollectionViewLayoutAttributes::Category::decorationView && a.elementKind == kind
                && a.indexPath == p)
                return a;
        return std::nullopt;
    }

private:
    QList<CollectionViewLayoutAttributes> m_all;
    QSizeF m_size;
};

} // namespace

TEST_F(Fixture, CustomLayoutPlacesDecorationsByZIndex)
{
    model.sections = { uniform(2, QSizeF()), uniform(1, QSizeF()) };
    view = std::make_unique<CollectionView>(QRectF(0, 0, 120, 400), std::make_unique<CardLayout>());
    view->registerCellClass<CollectionViewCell>("item");
    view->setDataSource(&model);
    view->reloadData();

    const auto decorations = view->visibleDecorationViews();
    ASSERT_EQ(decorations.size(), 4);
    const auto order = view->realisedViewsInDrawingOrder();
    ASSERT_EQ(order.size(), 7);
    using Category = CollectionViewLayoutAttributes::Category;
    // Cards first (behind), cells, badges last.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const auto a = order[i]->layoutAttributes();
        if (i < 2)
            EXPECT_EQ(a.elementKind, "card");
        else if (i < 5)
            EXPECT_EQ(a.category, Category::cell);
        else
            EXPECT_EQ(a.elementKind, "badge");
    }
    EXPECT_EQ(order[1]->frame(), QRectF(0, 120, 120, 50)); // the second section's card
    EXPECT_EQ(view->visibleCells().size(), 3);
}

TEST_F(Fixture, ReorderingMovesAnItem)
{
    model.sections = { uniform(6, QSizeF(40, 40)) };
    make(QSizeF(200, 400), CollectionViewFlowLayout::LineAlignment::leading);
    CollectionViewCell* picked = view->cellForItem(IndexPath(0, 0));
    ASSERT_TRUE(view->beginInteractiveMovementForItem(IndexPath(0, 0)));
    const QRectF slot3 = frameOf(0, 3);
    view->updateInteractiveMovementTargetPosition(slot3.center());
    EXPECT_EQ(picked->frame().center(), slot3.center()); // follows the finger
    // The others made room: item 1 now shows in slot 0.
    EXPECT_EQ(view->cellForItem(IndexPath(0, 1))->frame(), frameOf(0, 0));
    view->endInteractiveMovement();
    ASSERT_EQ(model.moves.size(), 1u);
    EXPECT_EQ(model.moves[0], std::make_pair(IndexPath(0, 0), IndexPath(0, 3)));
    EXPECT_EQ(view->cellForItem(IndexPath(0, 3)), picked);
    EXPECT_EQ(picked->frame(), slot3);
    EXPECT_TRUE(view->updateError().isEmpty());

    // Cancel puts everything back and tells the data source nothing.
    ASSERT_TRUE(view->beginInteractiveMovementForItem(IndexPath(0, 1)));
    view->updateInteractiveMovementTargetPosition(frameOf(0, 4).center());
    view->cancelInteractiveMovement();
    EXPECT_EQ(model.moves.size(), 1u);
    EXPECT_EQ(view->cellForItem(IndexPath(0, 1))->frame(), frameOf(0, 1));
    EXPECT_FALSE(view->beginInteractiveMovementForItem(IndexPath(0, 99)));
}

namespace {

struct HeaderModel : Model
{
    QList<IndexPath> selected;
    CollectionReusableView* viewForSupplementaryElement(
        CollectionView* cv, const QString& kind, const IndexPath& p) override
    {
        auto* v = cv->dequeueReusableSupplementaryView(kind, "title", p);
        v->setTag(kind == CollectionView::elementKindSectionHeader ? 1 : 2);
        return v;
    }
    void didSelectItem(CollectionView*, const IndexPath& p) override { selected << p; }
};

} // namespace

TEST(CollectionViewSupplementary, HeadersAndFootersFrameEachSectionAndTapsSelect)
{
    HeaderModel model;
    model.sections = { uniform(3, QSizeF(50, 50)), uniform(1, QSizeF(50, 50)) };
    auto layout = std::make_unique<CollectionViewFlowLayout>();
    layout->setHeaderReferenceSize(QSizeF(0, 30));
    layout->setFooterReferenceSize(QSizeF(0, 10));
    layout->setSectionInset({ 5, 0, 5, 0 });
    CollectionView view(QRectF(0, 0, 200, 400), std::move(layout));
    view.registerCellClass<CollectionViewCell>("item");
    for (const QString& kind : { CollectionView::elementKindSectionHeader, CollectionView::elementKindSectionFooter })
        view.registerSupplementaryView(kind, "title", [] { return new CollectionReusableView(); });
    view.setDataSource(&model);
    view.setDelegate(&model);
    view.reloadData();

    auto* header1 = view.supplementaryView(CollectionView::elementKindSectionHeader, IndexPath(1, 0));
    ASSERT_TRUE(header1);
    EXPECT_EQ(header1->tag(), 1);
    // Section 0: header 30, inset 5, one line of 50, inset 5, footer 10 → 100; section 1 starts there.
    EXPECT_EQ(header1->frame(), QRectF(0, 100, 200, 30));
    auto* footer0 = view.supplementaryView(CollectionView::elementKindSectionFooter, IndexPath(0, 0));
    ASSERT_TRUE(footer0);
    EXPECT_EQ(footer0->frame(), QRectF(0, 90, 200, 10));
    EXPECT_EQ(view.layoutAttributesForItem(IndexPath(1, 0))->frame.top(), 135);

    // A point on an item selects it; a point on a header selects nothing.
    view.tapItem(*view.indexPathForItem(QPointF(10, 140)));
    EXPECT_FALSE(view.indexPathForItem(QPointF(10, 110)).has_value());
    EXPECT_EQ(model.selected, QList<IndexPath> { IndexPath(1, 0) });
    EXPECT_TRUE(view.cellForItem(IndexPath(1, 0))->isSelected());

    // Deleting the first section carries the selection and the cell to their new section.
    model.sections.removeFirst();
    EXPECT_TRUE(view.performBatchUpdates([&] { view.deleteSections({ 0 }); }));
    EXPECT_EQ(view.indexPathsForSelectedItems(), QList<IndexPath> { IndexPath(0, 0) });
    ASSERT_TRUE(view.supplementaryView(CollectionView::elementKindSectionHeader, IndexPath(0, 0)));
    EXPECT_EQ(view.supplementaryView(CollectionView::elementKindSectionHeader, IndexPath(0, 0))->frame().top(), 0);
    EXPECT_FALSE(view.supplementaryView(CollectionView::elementKindSectionHeader, IndexPath(1, 0)));
}

// Clicks on the window, as a display delivers them.
TEST(CollectionViewInput, ATapRecogniserTheAppAttachesTakesTheTapBeforeTheSelection)
{
    HeaderModel model;
    model.sections = { uniform(1, QSizeF(200, 100)) };
    CollectionView view(QRectF(0, 0, 200, 100), std::make_unique<CollectionViewFlowLayout>());
    view.registerCellClass<CollectionViewCell>("item");
    view.setDataSource(&model);
    view.setDelegate(&model);
    view.reloadData();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.layoutIfNeeded();

    // Alone, the view's own tap selects.
    uitest::click(&view);
    EXPECT_EQ(model.selected, QList<IndexPath> { IndexPath(0, 0) });

    // With one of the app's own on the view (a photo strip that opens a viewer), that one has the tap.
    model.selected.clear();
    view.deselectItem(IndexPath(0, 0), false);
    int taps = 0;
    view.addGestureRecognizer(new TapGestureRecognizer([&](GestureRecognizer&) { ++taps; }));
    uitest::click(&view);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(model.selected.isEmpty());
}
