// The tag list driven through its data source, its delegate, simulated taps and typing: modes and
// header, bubble sizes, the row limit with its more bubble, the search field, deletions, heights.
#include "VeltmoorUI/TagListView/TagListView.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/ViewHelpers.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include "KitTestSupport.h"

#include <QLineEdit>
#include <QTest>

using kittest::TagOwner;

namespace {

// Builds tag lists on a recording owner and checks both what they lay out and what they report. A
// test fills owner.tags, has kittest::makeList build a list in some mode, then reads frames and
// cells through frameOf and cellAt, or sends taps and keys and reads the owner's records. The list
// asks its data source again at a reload or a deletion, so owner.tags has to change before the
// call that announces it. Work the list puts off, such as focus, reloads and height changes, runs
// when a test calls advance with a number of milliseconds.
class TagList : public kittest::KitTest
{
protected:
    static QRectF frameOf(TagListView* list, int row)
    {
        // A row without layout attributes yields an empty rectangle, so a width of 0 covers both a
        // missing row and one laid out with no width.
        const auto attributes = list->collectionView()->layoutAttributesForItem(platform::IndexPath(0, row));
        return attributes ? attributes->frame : QRectF();
    }
    static double textWidth(const QString& text)
    {
        // The 1000-point box is wide enough to leave the short names used here uncut, so the
        // result is the bare text width that the paddings are added to.
        return CGSize::estimateSize(text, UIFont::boldFont(11), QSizeF(1000, 25)).width();
    }
    static TagCollectionViewCell* cellAt(TagListView* list, int row)
    {
        // Null when the row has no cell at present, which several tests use as proof that nothing
        // is shown there.
        return dynamic_cast<TagCollectionViewCell*>(list->collectionView()->cellForItem(platform::IndexPath(0, row)));
    }
    static QStringList manyTags(int count)
    {
        QStringList tags;
        for (int i = 0; i < count; ++i)
            tags << QStringLiteral("Neighborhood %1").arg(i);
        return tags;
    }
};

} // namespace

TEST_F(TagList, ModesSetHeaderScrollingAndInset)
{
    TagOwner owner;
    auto list = kittest::makeList(owner, TagListViewMode::buttonAddition);
    EXPECT_FALSE(list->headerView->isHiddenView());
    EXPECT_EQ(list->layout->sectionInset().top, 35);
    EXPECT_FALSE(list->collectionView()->isScrollEnabled());
    list->set(TagListViewMode(TagListViewMode::none));
    EXPECT_TRUE(list->headerView->isHiddenView());
    EXPECT_EQ(list->layout->sectionInset().top, 0);
    EXPECT_TRUE(list->collectionView()->isScrollEnabled());
    list->set(TagListViewMode(TagListViewMode::button));
    EXPECT_TRUE(list->headerView->isHiddenView());
    EXPECT_FALSE(list->collectionView()->isScrollEnabled());
    // Showing the header by hand brings back its 35-point inset but leaves the mode as it was, so
    // the two can disagree from here on.
    list->showHeaderView(true);
    EXPECT_EQ(list->layout->sectionInset().top, 35);
    EXPECT_EQ(list->mode(), TagListViewMode::button);
}

TEST_F(TagList, BadgeCountsTheTagsAndMovesTheAddButton)
{
    TagOwner owner;
    owner.tags = { "A", "B", "C" };
    auto list = kittest::makeList(owner, TagListViewMode::buttonAddition);
    EXPECT_EQ(list->countLabel->text(), QStringLiteral("3"));
    EXPECT_FALSE(list->countLabel->isHiddenView());
    // The add button stands 30 points further along to make room for the badge, and moves back to
    // 0 once the badge hides.
    EXPECT_EQ(list->addButtonLeadingConstraint->constant(), 30);
    owner.tags.clear();
    list->collectionView()->reloadData();
    EXPECT_TRUE(list->countLabel->isHiddenView());
    EXPECT_EQ(list->addButtonLeadingConstraint->constant(), 0);
    list->set(QColor(Qt::red));
    EXPECT_EQ(list->countLabel->backgroundColor(), QColor(Qt::red));
    // Here the header parts fade through their alpha and are not hidden, so isHiddenView() would
    // not tell this state.
    list->updateHeaderSubviews(true);
    EXPECT_EQ(list->countLabel->alpha(), 0);
    EXPECT_EQ(list->addButton->alpha(), 0);
}

TEST_F(TagList, ItemCountsByMode)
{
    struct Case
    {
        TagListViewMode mode;
        int withTags, withoutTags;
    };
    // The two addition modes hold one item more than there are tags: 2 + 1 = 3. They differ when
    // the tags run out: the add bubble goes, leaving 0, while the search field stays, leaving 1.
    for (const Case& c : QList<Case> { { TagListViewMode::none, 2, 0 }, { TagListViewMode::buttonAddition, 3, 0 },
             { TagListViewMode::typeAddition, 3, 1 }, { TagListViewMode::button, 2, 0 } }) {
        TagOwner owner;
        owner.tags = { "A", "B" };
        auto list = kittest::makeList(owner, c.mode);
        EXPECT_EQ(list->collectionView()->numberOfItems(0), c.withTags) << int(c.mode);
        owner.tags.clear();
        list->collectionView()->reloadData();
        EXPECT_EQ(list->collectionView()->numberOfItems(0), c.withoutTags) << int(c.mode);
    }
    // Without a data source: no tags, the search field alone.
    TagListView alone(QRectF(0, 0, 320, 80));
    alone.set(TagListViewMode(TagListViewMode::typeAddition));
    alone.collectionView()->reloadData();
    EXPECT_EQ(alone.collectionView()->numberOfItems(0), 1);
    // The list's own count covers tags alone, so it is 0 while the collection view counts 1 for
    // the search field.
    EXPECT_EQ(alone.numberOfItems(), 0);
    EXPECT_EQ(alone.viewHeight(), 0);
}

TEST_F(TagList, BubbleWidthsFollowTheirModes)
{
    TagOwner owner;
    const QString text = QStringLiteral("Chelsea");
    // The rows line up with the modes below. Row 4 names an image that cannot be found, and row 5
    // is far wider than the 320-point list.
    owner.tags = { text, text, text, text, QStringLiteral("no such image"), QString(200, u'W') };
    owner.modes = { TagViewMode::labelAndButton, TagViewMode::labelOnly, TagViewMode::buttonOnly, TagViewMode::none,
        TagViewMode::image, TagViewMode::labelOnly };
    auto list = kittest::makeList(owner, TagListViewMode::none, 320, 200);
    const double t = textWidth(text);
    // A label with a button adds 38 points to the text and a label alone adds 25; the next two
    // modes take the bare text width, even the one that shows just a button.
    EXPECT_DOUBLE_EQ(frameOf(list.get(), 0).width(), t + 38);
    EXPECT_DOUBLE_EQ(frameOf(list.get(), 1).width(), t + 25);
    EXPECT_DOUBLE_EQ(frameOf(list.get(), 2).width(), t);
    EXPECT_DOUBLE_EQ(frameOf(list.get(), 3).width(), t);
    // An image that does not load leaves a bubble without width, and the height check below leaves
    // this row out.
    EXPECT_EQ(frameOf(list.get(), 4).width(), 0);
    // A tag wider than the list is cut to it.
    EXPECT_EQ(frameOf(list.get(), 5).width(), 320);
    for (int row : { 0, 1, 2, 3, 5 })
        EXPECT_EQ(frameOf(list.get(), row).height(), 25);
    // Left aligned with 6 points between bubbles.
    EXPECT_EQ(frameOf(list.get(), 0).left(), 0);
    EXPECT_DOUBLE_EQ(frameOf(list.get(), 1).left(), t + 38 + 6);
}

TEST_F(TagList, ClassLevelMeasuresTheSameWidths)
{
    const QString text = QStringLiteral("Tribeca");
    const double t = textWidth(text);
    // Three texts meet two modes on purpose, so the third one runs past the end of the modes list.
    const QList<QSizeF> sizes = TagListView::estimateCellSizes({ text, text, text },
        { TagViewMode::labelAndButton, TagViewMode::labelOnly }, QSizeF(300, 25), UIFont::boldFont(11));
    ASSERT_EQ(sizes.size(), 3);
    EXPECT_DOUBLE_EQ(sizes[0].width(), t + 38);
    EXPECT_DOUBLE_EQ(sizes[1].width(), t + 25);
    // A modes list shorter than the tags measures the rest as plain text.
    EXPECT_DOUBLE_EQ(sizes[2].width(), t);
    EXPECT_EQ(sizes[2].height(), 25);
}

TEST_F(TagList, RowLimitClosesTheLastRowWithMoreAndAdd)
{
    for (TagListViewMode mode : { TagListViewMode::buttonAddition, TagListViewMode::button }) {
        TagOwner owner;
        owner.tags = manyTags(20);
        auto list = kittest::makeList(owner, mode, 320, 200);
        list->layoutIfNeeded();
        // Stops the test before the index path is read, since it is empty when the list needs no
        // limit.
        ASSERT_TRUE(list->moreCellIndexPath()) << int(mode);
        // This row would have held a tag of its own. If it were 5, tags 0 to 4 would be shown and
        // the bubble would stand for the other 15, reading "+ 15 more".
        const int more = list->moreCellIndexPath()->row;
        // With the header the rows start below its 35-point inset, which moves the lower edge of
        // the second row from 60 to 95.
        const double top = mode == TagListViewMode::buttonAddition ? 35 : 0;
        // Two rows: everything shown lies in the first two.
        for (int row = 0; row <= more + 1 && row < 21; ++row) {
            const QRectF frame = frameOf(list.get(), row);
            // In the mode without an add bubble, the row after the more bubble has no size and
            // takes no part in the check.
            if (frame.width() > 0) {
                EXPECT_LE(frame.bottom(), top + 25 + 10 + 25) << row;
            }
        }
        TagCollectionViewCell* moreCell = cellAt(list.get(), more);
        ASSERT_TRUE(moreCell);
        EXPECT_EQ(moreCell->tagView()->label->text(), QStringLiteral("+ %1 more").arg(20 - more));
        EXPECT_EQ(moreCell->tagView()->mode(), TagViewMode::labelOnly);
        const QRectF moreFrame = frameOf(list.get(), more);
        if (mode == TagListViewMode::buttonAddition) {
            // The add bubble right after it, on the same row.
            const QRectF add = frameOf(list.get(), more + 1);
            EXPECT_EQ(add.size(), QSizeF(25, 25));
            EXPECT_EQ(add.top(), moreFrame.top());
            EXPECT_DOUBLE_EQ(add.left(), moreFrame.right() + 6);
            EXPECT_EQ(cellAt(list.get(), more + 1)->tagView()->mode(), TagViewMode::buttonOnly);
        }
        // Tags beyond show nothing; they are sized as the add bubble where there is one, with no size
        // otherwise.
        const QSizeF hidden = mode == TagListViewMode::buttonAddition ? QSizeF(25, 25) : QSizeF(0, 0);
        // Starts two past the more bubble because the row right after it is the add bubble in one
        // of the modes. The bound of 20 leaves out the extra item that follows the tags.
        for (int row = more + 2; row < 20; ++row) {
            EXPECT_EQ(frameOf(list.get(), row).size(), hidden) << row;
            TagCollectionViewCell* cell = cellAt(list.get(), row);
            // A hidden row may have no cell or keep one that is hidden, and both count as showing
            // nothing. The second case matters where hidden rows still measure 25 by 25.
            EXPECT_TRUE(!cell || cell->isHidden()) << row;
        }
        // Nothing shown lies below the two rows.
        for (int row = 0; row <= more + 1; ++row)
            EXPECT_LE(frameOf(list.get(), row).bottom(), top + 60) << row;
    }
}

TEST_F(TagList, FewTagsNeedNoMoreBubble)
{
    TagOwner owner;
    owner.tags = { "SoHo", "Chelsea" };
    for (TagListViewMode mode :
        { TagListViewMode::buttonAddition, TagListViewMode::none, TagListViewMode::typeAddition }) {
        auto list = kittest::makeList(owner, mode, 320, 200);
        EXPECT_FALSE(list->moreCellIndexPath());
    }
    // However many tags, the scrolling modes never limit rows.
    owner.tags = manyTags(30);
    for (TagListViewMode mode : { TagListViewMode::none, TagListViewMode::typeAddition }) {
        auto list = kittest::makeList(owner, mode, 320, 200);
        EXPECT_FALSE(list->moreCellIndexPath());
        // Past 100 points the content is taller than the two rows a limit would allow, so the
        // extra tags can be reached by scrolling.
        EXPECT_GT(list->collectionView()->contentSize().height(), 100);
    }
}

TEST_F(TagList, NarrowListsNeverGiveNegativeWidths)
{
    TagOwner owner;
    owner.tags = { QStringLiteral("Upper East Side"), QStringLiteral("Upper West Side"), QStringLiteral("Harlem") };
    // The last two widths are smaller than the 25-point add bubble itself. At 20 points, taking
    // off the bubble and a 6-point gap would leave 20 - 25 - 6 = -11, which is the kind of width
    // that must not reach the layout.
    for (double width : { 40.0, 20.0, 8.0 }) {
        auto list = kittest::makeList(owner, TagListViewMode::buttonAddition, width, 120);
        list->setFrame(QRectF(0, 0, width, 120));
        list->layoutIfNeeded();
        for (int row = 0; row < list->collectionView()->numberOfItems(0); ++row) {
            const QRectF frame = frameOf(list.get(), row);
            EXPECT_GE(frame.width(), 0) << width << " row " << row;
            // One with no room left is not shown.
            if (frame.width() == 0)
                EXPECT_FALSE(cellAt(list.get(), row));
            else
                EXPECT_LE(frame.right(), width + 0.001);
        }
    }
}

TEST_F(TagList, AWidthChangeStartsTheRowLimitAfresh)
{
    TagOwner owner;
    owner.tags = manyTags(20);
    auto list = kittest::makeList(owner, TagListViewMode::buttonAddition, 320, 200);
    ASSERT_TRUE(list->moreCellIndexPath());
    // Kept as a number before the resize, because the list replaces its own index path when it
    // lays out again.
    const int narrowMore = list->moreCellIndexPath()->row;
    list->setFrame(QRectF(0, 0, 700, 200));
    list->layoutIfNeeded();
    ASSERT_TRUE(list->moreCellIndexPath());
    const int wideMore = list->moreCellIndexPath()->row;
    // At 700 points more tags fit in two rows, so the more bubble has to move to a later row. A
    // limit carried over from the narrow layout would leave it where it was.
    EXPECT_GT(wideMore, narrowMore);
    // The tags before the more bubble keep their sizes, as after a reload.
    for (int row = 0; row < wideMore; ++row)
        EXPECT_GT(frameOf(list.get(), row).width(), 0) << row;
    // A list built at 700 points from the start serves as the reference: resizing must end in the
    // same place as building anew.
    auto fresh = kittest::makeList(owner, TagListViewMode::buttonAddition, 700, 200);
    EXPECT_EQ(fresh->moreCellIndexPath(), list->moreCellIndexPath());
}

TEST_F(TagList, SearchFieldStretchesToTheRowEndAndFocusesLater)
{
    TagOwner owner;
    owner.tags = { "SoHo" };
    auto list = kittest::makeList(owner, TagListViewMode::typeAddition, 390, 80);
    list->setTextFieldPlaceholder(QStringLiteral("Type a neighborhood"));
    // Keyboard focus needs a list that is on screen, so it is shown before the field asks for
    // focus.
    list->show();
    // Works as a one-time request: it is set before the reload, which uses it up and puts it back
    // to false.
    list->activateSearchTextField = true;
    list->collectionView()->reloadData();
    list->layoutIfNeeded();
    TagCollectionViewCell* cell = cellAt(list.get(), 1);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->tagView()->mode(), TagViewMode::textOnly);
    platform::TextField* field = cell->tagView()->textField();
    EXPECT_EQ(field->accessibilityIdentifier(), QStringLiteral("Tag Cell: Search Text Field"));
    EXPECT_EQ(field->placeholder(), QStringLiteral("Type a neighborhood"));
    EXPECT_EQ(list->searchTextField(), field);
    EXPECT_DOUBLE_EQ(cell->frame().right(), 390);
    // Compared with a tolerance of one point, unlike the cell's right edge, which has to meet 390
    // as a double.
    EXPECT_NEAR(list->textTagCellSize.width(), 390 - cell->frame().left(), 1);
    EXPECT_EQ(cell->cornerRadius(), 0);
    EXPECT_FALSE(list->activateSearchTextField);
    // Focus arrives on a later turn, so right after layout the field does not have it yet;
    // advance(10) lets the pending request run.
    EXPECT_FALSE(field->isFirstResponder());
    advance(10);
    EXPECT_TRUE(field->isFirstResponder());

    // Typing: the list holds the text before the owner hears it.
    struct Checker : TagOwner
    {
        TagListView* list = nullptr;
        QStringList seenInList;
        void tagListViewSearch(TagListView* l, const QString& text) override
        {
            seenInList << l->searchText();
            TagOwner::tagListViewSearch(l, text);
        }
    } checker;
    // The replacement owner starts with the same tags, so swapping the data source does not change
    // the number of items under the field that is being typed in.
    checker.tags = owner.tags;
    list->dataSource = &checker;
    list->delegate = &checker;
    QTest::keyClicks(field->lineEdit(), QStringLiteral("Tr"));
    // One report comes per key and carries the whole text so far, so two keys give "T" and then
    // "Tr".
    EXPECT_EQ(checker.searched, (QStringList { "T", "Tr" }));
    EXPECT_EQ(checker.seenInList, (QStringList { "T", "Tr" }));
    field->clear();
    EXPECT_EQ(list->searchText(), QString());
    // Clearing from code is reported like typing. QString compares null and empty as equal, so
    // either one passes.
    EXPECT_EQ(checker.searched.last(), QString());
    field->insertText(QStringLiteral("Chel"));
    // Losing focus is what ends the entry and sends the text to the owner's entered list.
    field->resignFirstResponder();
    ASSERT_FALSE(checker.entered.isEmpty());
    EXPECT_EQ(checker.entered.last(), QStringLiteral("Chel"));

    list->clearTextFieldInLastSection();
    EXPECT_EQ(list->searchText(), QString());
    // The field is asked for again instead of reusing the earlier pointer, so the check looks at
    // whatever field the list holds now.
    EXPECT_EQ(list->searchTextField()->text(), QString());
}

TEST_F(TagList, ClearingTheFieldInModeNoneChangesNothing)
{
    TagOwner owner;
    owner.tags = { "SoHo" };
    auto list = kittest::makeList(owner, TagListViewMode::none);
    list->setSearchText(QStringLiteral("kept"));
    // Mode none has no search field in section 0, so the call must leave the text stored in the
    // list alone as well.
    list->clearTextField(0);
    EXPECT_EQ(list->searchText(), QStringLiteral("kept"));
}

TEST_F(TagList, EventsReachTheDelegate)
{
    TagOwner owner;
    owner.tags = { "SoHo", "Chelsea", "Tribeca" };
    auto list = kittest::makeList(owner, TagListViewMode::buttonAddition, 320, 120);
    list->show();
    list->layoutIfNeeded();
    // The remove button of the third bubble.
    TagCollectionViewCell* third = cellAt(list.get(), 2);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->tagView()->button->accessibilityIdentifier(), QStringLiteral("Remove Button: Tribeca"));
    third->tagView()->button->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_EQ(owner.removed, QList<int> { 2 });
    // The add bubble and the header's add button.
    cellAt(list.get(), 3)->tagView()->button->sendActions(platform::ControlEvent::touchUpInside);
    list->addButton->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_EQ(owner.addTouches, 2);
    EXPECT_EQ(cellAt(list.get(), 3)->tagView()->button->accessibilityIdentifier(), QStringLiteral("Add Button: Tags"));

    // A tap on a bubble selects it; a tap between bubbles reaches the delegate.
    const QPointF onSecond = frameOf(list.get(), 1).center();
    // Layout frames are in content coordinates, so the click goes to the content view and not to
    // the list around it.
    QTest::mouseClick(list->collectionView()->contentView(), Qt::LeftButton, {}, onSecond.toPoint());
    EXPECT_EQ(owner.selected, QList<int> { 1 });
    // The two kinds of tap exclude each other: selecting a bubble must not also count as a tap on
    // the background.
    EXPECT_EQ(owner.taps, 0);
    // Rows start at 35, so even a second one would end at 35 + 25 + 10 + 25 = 95, and a click at a
    // height of 100 meets no bubble.
    QTest::mouseClick(list->collectionView()->contentView(), Qt::LeftButton, {}, QPoint(300, 100));
    EXPECT_EQ(owner.taps, 1);
    EXPECT_EQ(owner.selected, QList<int> { 1 });
}

TEST_F(TagList, AccessibilityOfBubbles)
{
    TagOwner owner;
    owner.tags = { "Luxury" };
    owner.color = QColor(0x12, 0xAB, 0xEF);
    owner.border = QColor(Qt::red);
    auto list = kittest::makeList(owner, TagListViewMode::none);
    TagCollectionViewCell* cell = cellAt(list.get(), 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->tagView()->label->accessibilityIdentifier(), QStringLiteral("Luxury"));
    // The colour is spelled as lower-case hex, so the components 0x12, 0xAB and 0xEF read
    // "#12abef".
    EXPECT_EQ(cell->tagView()->label->accessibilityLabel(), QStringLiteral("tag color: #12abef"));
    EXPECT_EQ(cell->tagView()->accessibilityIdentifier(), QStringLiteral("tag color: #12abef"));
    EXPECT_EQ(cell->tagView()->backgroundColor(), *owner.color);
    EXPECT_EQ(cell->borderWidth(), 1);
    EXPECT_EQ(cell->borderColor(), QColor(Qt::red));
    EXPECT_TRUE(platform::View::findView(list.get(), QStringLiteral("Remove Button: Luxury")));
}

TEST_F(TagList, ARowWithoutTextHasNoBubble)
{
    struct Gappy : TagOwner
    {
        std::optional<QString> tagListViewTextAt(TagListView* list, const platform::IndexPath& path) override
        {
            // Row 1 returns no text at all, which is a different answer from an empty string.
            return path.row == 1 ? std::nullopt : TagOwner::tagListViewTextAt(list, path);
        }
    } owner;
    owner.tags = { "A", "B", "C" };
    auto list = kittest::makeList(owner, TagListViewMode::none);
    EXPECT_EQ(frameOf(list.get(), 1).size(), QSizeF(0, 0));
    EXPECT_FALSE(cellAt(list.get(), 1));
    // The empty row costs no gap of its own: the third bubble stands 6 points after the first, not
    // 12.
    EXPECT_DOUBLE_EQ(frameOf(list.get(), 2).left(), frameOf(list.get(), 0).right() + 6);
}

TEST_F(TagList, DeletingRenumbersAndTakesTheAddBubbleWithTheLastTag)
{
    TagOwner owner;
    owner.tags = { "SoHo", "Chelsea", "Tribeca" };
    auto list = kittest::makeList(owner, TagListViewMode::buttonAddition, 320, 120);
    // The owner drops the tag first, because the list compares the rows it removes with the count
    // its data source gives afterwards.
    owner.tags.removeAt(0);
    list->deleteTag(0);
    advance(0);
    // Two tags are left, and the add bubble makes three.
    EXPECT_EQ(list->collectionView()->numberOfItems(0), 3);
    TagCollectionViewCell* first = cellAt(list.get(), 0);
    ASSERT_TRUE(first);
    // The cell that showed row 1 must now carry 0, since its remove button reports that number; a
    // stale one would make the owner remove the wrong tag.
    EXPECT_EQ(first->tag(), 0);
    EXPECT_EQ(first->tagView()->label->text(), QStringLiteral("Chelsea"));
    first->tagView()->button->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_EQ(owner.removed, QList<int> { 0 });

    owner.tags = { "Only" };
    // Brings the list to one tag plus the add bubble, and the advance lets that reload finish
    // before the next deletion starts.
    list->reloadData(false);
    advance(0);
    owner.tags.clear();
    list->deleteTag(0);
    // The count falls from 2 to 0 in one step. Deleting just the tag's row would disagree with the
    // data source, and the collection view would hold an error text.
    EXPECT_TRUE(list->collectionView()->updateError().isEmpty());
    EXPECT_EQ(list->collectionView()->numberOfItems(0), 0);

    TagOwner typing;
    typing.tags = { "Only" };
    auto search = kittest::makeList(typing, TagListViewMode::typeAddition, 320, 120);
    typing.tags.clear();
    search->deleteTag(0);
    EXPECT_TRUE(search->collectionView()->updateError().isEmpty());
    // Here the count falls from 2 to 1, because the search field outlives the last tag.
    EXPECT_EQ(search->collectionView()->numberOfItems(0), 1);
    // The tag count is 0, so no index paths come back even though the collection view still holds
    // an item.
    EXPECT_TRUE(search->indexPaths(search->numberOfItems()).isEmpty());
}

TEST_F(TagList, RowCountsAndClassLevelHeights)
{
    // Two widths of 40 make 80 and fit in 100, while a third would make 120 and opens a second
    // row.
    EXPECT_EQ(TagListView::numberOfRows(100, { 40, 40, 40 }), 2);
    EXPECT_EQ(TagListView::numberOfRows(100, {}), 0);
    // An item without width opens no row, so this equals the empty case.
    EXPECT_EQ(TagListView::numberOfRows(100, { 0 }), 0);
    EXPECT_EQ(TagListView::numberOfRows(100, { 100, 100, 1 }), 3);
    EXPECT_EQ(TagListView::maxCellSize(390), QSizeF(390, 25));

    const QSizeF max = TagListView::maxCellSize(390);
    // Without tags the height is 0 even in the mode that shows a search field.
    EXPECT_EQ(TagListView::collectionViewHeightForWidth(390, {}, {}, max, TagListViewMode::typeAddition), 0);
    EXPECT_EQ(
        TagListView::heightForWidth(390, { "SoHo" }, { TagViewMode::labelAndButton }, max, TagListViewMode::none), 79);
    const QStringList long3 { QString(40, u'W'), QString(40, u'W'), QString(40, u'W') };
    const QList<TagViewMode> modes(3, TagViewMode::labelOnly);
    // Each text fills a row of its own. Two rows come to 25 + 10 + 25 = 60, and three to 3 * 25 +
    // 2 * 10 = 95 once the limit of 5 lets them through.
    EXPECT_EQ(TagListView::collectionViewHeightForWidth(390, long3, modes, max, TagListViewMode::none, 2), 60);
    EXPECT_EQ(TagListView::collectionViewHeightForWidth(390, long3, modes, max, TagListViewMode::none, 5), 95);
    // The search field's 181 points follow the tags.
    EXPECT_EQ(TagListView::collectionViewHeightForWidth(
                  200, { "SoHo" }, { TagViewMode::labelOnly }, max, TagListViewMode::typeAddition),
        60);
}

TEST_F(TagList, ViewHeightAndItsAnimation)
{
    TagOwner owner;
    auto list = kittest::makeList(owner, TagListViewMode::none, 390, 100);
    EXPECT_EQ(list->viewHeight(), 40);
    owner.tags = { "SoHo" };
    EXPECT_EQ(list->viewHeight(), 60);

    list->animateViewHeight(false);
    ASSERT_EQ(owner.heights.size(), 1);
    // The delegate hears the target height as soon as the animation starts, while the frame
    // reaches it later.
    EXPECT_EQ(owner.heights[0], std::make_pair(40.0, false));
    advance(400);
    EXPECT_EQ(list->frame().height(), 40);

    list->set(TagListViewMode(TagListViewMode::buttonAddition));
    list->animateViewHeight(true);
    EXPECT_EQ(owner.heights.last(), std::make_pair(60.0, true));
    // The flag follows the end of the animation, not its start, so it is still false at this
    // point.
    EXPECT_FALSE(list->isCollectionViewExpanded);
    advance(400);
    EXPECT_TRUE(list->isCollectionViewExpanded);
    EXPECT_EQ(list->frame().height(), 60);
    // The badge has faded out by the time the list is expanded, although the list has a tag to
    // count.
    EXPECT_EQ(list->countLabel->alpha(), 0);
}

TEST_F(TagList, ReloadAppliesTheHeightLater)
{
    TagOwner owner;
    owner.tags = { "SoHo" };
    // An owner that lays the list out with constraints keeps a height constraint on it.
    platform::View parent(QRectF(0, 0, 390, 300));
    // Created with new and handed to the parent, which deletes it as Qt parents do with their
    // children.
    auto* list = new TagListView(QRectF(0, 0, 390, 100), &parent);
    list->dataSource = &owner;
    list->delegate = &owner;
    list->set(TagListViewMode(TagListViewMode::buttonAddition));
    platform::AnchorLayout::pinEdge(list, platform::AnchorConstraint::Attribute::left);
    platform::AnchorLayout::pinEdge(list, platform::AnchorConstraint::Attribute::right);
    platform::AnchorLayout::pinEdge(list, platform::AnchorConstraint::Attribute::top);
    auto* height = platform::AnchorLayout::setSize(list, platform::AnchorConstraint::Attribute::height, 100);
    parent.layoutIfNeeded();

    list->reloadData(false);
    advance(0); // the reload ends on the next turn; the height follows 0.3 s after
    // Together with the advance after it, this brackets the delay: at 299 ms the old height still
    // stands, and at 301 ms the new one is set.
    advance(299);
    EXPECT_EQ(height->constant(), 100);
    advance(2);
    // The header's 35 points and one 25-point row.
    EXPECT_EQ(height->constant(), 60);
    // A reload without animation changes the constraint quietly and tells the delegate nothing.
    EXPECT_TRUE(owner.heights.isEmpty());

    owner.tags = { "SoHo", QString(60, u'W'), QString(60, u'W') };
    list->reloadData(true);
    advance(0);
    advance(301);
    ASSERT_EQ(owner.heights.size(), 1);
    // The three tags would need three rows, but this mode stops at two: 35 + 25 + 10 + 25 = 95.
    EXPECT_EQ(owner.heights[0].first, 95);
    // The constraint takes its final value at once; what takes time is the frame moving towards
    // it.
    EXPECT_EQ(height->constant(), 95);
    advance(200);
    EXPECT_TRUE(platform::isAnimating(list, platform::AnimatableProperty::frame));
    advance(200);
    EXPECT_FALSE(platform::isAnimating(list, platform::AnimatableProperty::frame));
    EXPECT_EQ(list->frame().height(), 95);
}
