// Row counts of flowed cells, text sizes within the chip bound, the tag container's centring,
// scrolling to a section's end and typed dequeuing of collection cells.
#include "VeltmoorUI/Extension/UICollectionViewExtension.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/CollectionViewFlowLayout.h"

#include "KitTestSupport.h"

using namespace UICollectionViewExtension;

namespace {

// Checks the collection view helpers on plain numbers and on small views built in memory. Row
// counting and text sizing need no view; the inset helper is judged by the insets and scroll flag
// it leaves on one. Scrolling needs the whole chain: cell type registered, data source set, data
// reloaded and layout done before the offset means anything.
class CollectionAdditions : public kittest::KitTest
{
};

// Adds nothing to its bases; it gives the typed register and dequeue calls a class to name.
class ChipCell : public platform::CollectionViewCell, public ReusableView
{
};

struct Items : platform::CollectionViewDataSource
{
    QList<int> counts;
    int numberOfSections(platform::CollectionView*) override { return int(counts.size()); }
    // value() returns 0 for a section outside the list instead of failing.
    int numberOfItems(platform::CollectionView*, int section) override { return counts.value(section); }
    platform::CollectionViewCell* cellForItem(platform::CollectionView* view, const platform::IndexPath& path) override
    {
        // Works only after registerCell<ChipCell> has been called on the same view.
        return dequeueReusableCell<ChipCell>(view, path);
    }
};

} // namespace

TEST_F(CollectionAdditions, RowsOfFlowedCells)
{
    struct Case
    {
        double width;
        QList<double> cells;
        double rows;
    };
    // The space between cells is 10: 45 + 10 + 45 fills 100 exactly and stays on one row, while 45
    // + 10 + 46 = 101 wraps.
    const QList<Case> cases = {
        { 100, { 40, 40, 40 }, 2 }, // two cells and a space fit, the third wraps
        { 100, { 100 }, 1 },
        { 100, { 101 }, 1 },
        { 100, {}, 0 },
        { 100, { 0 }, 0 }, // an empty first cell opens no row
        { 100, { 45, 45, 45, 45 }, 2 },
        { 100, { 45, 46 }, 2 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(numberOfRows(c.width, c.cells), c.rows) << c.width << " " << c.cells.size();
}

TEST_F(CollectionAdditions, TextSizesStayWithinTheBound)
{
    const QFont font = UIFont::semiBoldFont(12);
    const QSizeF wide = sizeOfCell(QString(200, u'W'), font);
    EXPECT_LE(wide.width(), 320); // a long text wraps within the width
    const QList<QSizeF> sizes = estimateCellSizes({ QStringLiteral("A"), QStringLiteral("Condo") }, font);
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_LT(sizes[0].width(), sizes[1].width());
    EXPECT_EQ(sizes[1], sizeOfCell(QStringLiteral("Condo"), font));
}

TEST_F(CollectionAdditions, TagContainerCentresOneRowOrScrollsTwo)
{
    auto layout = std::make_unique<platform::CollectionViewFlowLayout>();
    auto* flow = layout.get();
    flow->setMinimumInteritemSpacing(10);
    platform::CollectionView view(QRectF(0, 0, 200, 25), std::move(layout));

    setTagContainerContentInset(&view, 25);
    EXPECT_EQ(view.contentInset().top, 0);
    EXPECT_EQ(view.contentInset().bottom, 0);
    EXPECT_FALSE(view.isScrollEnabled());

    setTagContainerContentInset(&view, 20);
    // The inset is half the difference between content and view, (20 - 25) / 2 = -2.5, which is
    // why equal heights gave 0 above.
    EXPECT_EQ(view.contentInset().top, -2.5);
    EXPECT_FALSE(view.isScrollEnabled());

    // Beyond one row the reference becomes 60, equal to two rows of 25 and the spacing of 10, so
    // the inset is 10.
    setTagContainerContentInset(&view, 80);
    EXPECT_EQ(view.contentInset().top, (80 - 60) * 0.5);
    EXPECT_EQ(view.contentInset().bottom, (80 - 60) * 0.5);
    EXPECT_TRUE(view.isScrollEnabled());
}

TEST_F(CollectionAdditions, ScrollToBottomLeavesAnEmptySectionAlone)
{
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    Items items;
    items.counts = { 0, 40 };
    platform::CollectionView view(QRectF(0, 0, 100, 100), std::make_unique<platform::CollectionViewFlowLayout>());
    registerCell<ChipCell>(&view);
    view.setDataSource(&items);
    view.reloadData();
    view.layoutIfNeeded();
    // Section 0 has no items and section 5 doesn't exist; neither call may move the view from its
    // starting offset.
    scrollToBottom(&view, 0);
    scrollToBottom(&view, 5);
    EXPECT_EQ(view.contentOffset().y(), view.minimumContentOffset().y());
    scrollToBottom(&view, 1);
    EXPECT_GT(view.contentOffset().y(), 0);
    EXPECT_NE(dequeueReusableCell<ChipCell>(&view, platform::IndexPath(1, 0)), nullptr);
}
