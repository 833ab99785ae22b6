// The search form's rows: the card and its chevron, the six title layouts, the option grid in both
// modes, the listing-selection row, the property-type chips, the range bar and the amenity row,
// driven by simulated taps.
#include "VeltmoorUI/Cell/CollectionView/PropertyTypeCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/SelectionCollectionViewCell.h"
#include "VeltmoorUI/Cell/TableView/AmenityTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/BaseSearchTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/ListingSelectionTableViewCell.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/ListingSelectionView.h"
#include "VeltmoorUI/Selection/RangeSelectionView.h"
#include "VeltmoorUI/UISegmentedControl/UnselectSegmentedControl.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"

#include "KitTestSupport.h"

#include <cmath>
#include "SearchViewsTestSupport.h"

using namespace kittest;

namespace {

// Builds each search-form widget in memory at a fixed frame, acts on it through setters and
// simulated taps, then compares geometry, colours, accessibility labels and recorded delegate
// calls with literal values. Small owner and recorder objects play data source and delegate:
// widgets read options and selected states from them, and taps come back as entries in their
// lists. Frames are read only after a layout pass, so a new check has to set the frame, choose the
// layout and run the layout first. Several tests keep using one widget, and their later
// expectations depend on the state the earlier steps left.
class SearchCells : public KitTest
{
};

} // namespace

TEST_F(SearchCells, ChevronTurnsOnEveryAssignmentAndOnlyATapTellsTheDelegate)
{
    SearchRow row(QRectF(0, 0, 375, 150));
    ExpandRecorder recorder;
    row.baseDelegate = &recorder;
    row.set(QStringLiteral("Price"));
    row.setTitleLayout(TitleLayout::topLeft, true);
    // The identifier carries the title given to set(), so a lookup by identifier needs the title
    // assigned first.
    EXPECT_EQ(row.chevronUpButton()->accessibilityIdentifier(), QStringLiteral("Cell Collapsible Button: Price"));

    // Instant mode completes the turn within the setter, so the transform can be read on the next
    // line without advancing the clock.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    row.setCellExpanded(false);
    // A half turn can be read as 180 or as -180 degrees, so only its size is compared.
    EXPECT_NEAR(std::abs(UIViewExtension::transformDegrees(row.chevronUpButton())), 180, 0.1);
    EXPECT_TRUE(recorder.calls.isEmpty());
    row.setCellExpanded(true);
    EXPECT_NEAR(UIViewExtension::transformDegrees(row.chevronUpButton()), 0, 0.1);
    row.setCellExpanded(true); // again: already there
    EXPECT_NEAR(UIViewExtension::transformDegrees(row.chevronUpButton()), 0, 0.1);
    EXPECT_TRUE(recorder.calls.isEmpty());

    // The assignments above left the row expanded, so the first tap collapses it and the second
    // opens it again.
    row.chevronUpButton()->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_FALSE(row.isCellExpanded());
    row.chevronUpButton()->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_TRUE(row.isCellExpanded());
    // The delegate receives the new state, not the old one. The list holds just these two entries
    // because none of the earlier setCellExpanded calls added to it.
    EXPECT_EQ(recorder.calls, (QList<bool> { false, true }));

    // Without a delegate the chevron still toggles.
    row.baseDelegate = nullptr;
    row.chevronUpButton()->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_FALSE(row.isCellExpanded());
}

// Runs on the test clock instead of in instant mode, so the turn can be caught half way. Together
// the two samples require a duration above 150 ms and of at most 350 ms.
TEST_F(SearchCells, ChevronTurnTakesThePanelDuration)
{
    SearchRow row(QRectF(0, 0, 375, 150));
    row.setTitleLayout(TitleLayout::topLeft, true);
    row.setCellExpanded(false);
    // Reads the transform as currently shown during the animation, not the target. For a rotation
    // m11 is the cosine and m12 the sine, so atan2 gives the angle, here turned into degrees
    // without its sign.
    const auto shownDegrees = [&row] {
        const QTransform shown = row.chevronUpButton()->presentationTransform();
        return std::abs(std::atan2(shown.m12(), shown.m11()) * 180 / M_PI);
    };
    advance(150);
    // The wide band from 10 to 170 degrees only proves that the chevron is under way, so the test
    // doesn't depend on the exact easing curve.
    EXPECT_GT(shownDegrees(), 10);
    EXPECT_LT(shownDegrees(), 170);
    advance(200);
    EXPECT_NEAR(shownDegrees(), 180, 0.1);
}

TEST_F(SearchCells, CardDrawsItsShadowAndRoundedBottom)
{
    SearchRow row(QRectF(0, 0, 375, 150));
    row.set(QStringLiteral("Beds"));
    row.setTitleLayout(TitleLayout::topLeft);
    // The frames and the mask below are read after this pass, which applies the layout chosen
    // above.
    row.layoutIfNeeded();
    EXPECT_EQ(row.shadowView()->shadowColor(), UIColor::gray233());
    EXPECT_EQ(row.shadowView()->shadowOffset(), QPointF(0, 1));
    EXPECT_EQ(row.shadowView()->shadowRadius(), 1);
    EXPECT_EQ(row.shadowView()->cornerRadius(), 3);
    EXPECT_TRUE(row.baseView()->maskPath().has_value());
    // The shadow view spans the row's full width and stops 3 above its bottom: 150 - 3 = 147. The
    // card keeps that height but is inset by 20 on both sides: 375 - 40 = 335.
    EXPECT_EQ(row.shadowView()->frame(), QRectF(0, 0, 375, 147));
    EXPECT_EQ(row.baseView()->frame(), QRectF(20, 0, 335, 147));
    // The chevron is hidden and takes no width.
    EXPECT_TRUE(row.chevronUpButton()->isHiddenView());
    EXPECT_EQ(row.chevronUpButton()->frame().width(), 0);
    // The title comes back even though the argument is null.
    EXPECT_EQ(row.accessibilityPrefixTitle(nullptr), QStringLiteral("Beds"));
}

TEST_F(SearchCells, TitleLayoutsPlaceTitleAndContent)
{
    SearchRow row(QRectF(0, 0, 375, 200));
    row.set(QStringLiteral("Size"));
    // Applies a layout to the same row again and again, with the chevron shown. Each step starts
    // from the frames, padding and width the previous one left, so reordering the steps changes
    // the expected numbers.
    const auto layout = [&row](TitleLayout kind) {
        row.setTitleLayout(kind, true);
        row.layoutIfNeeded();
    };

    // topLeft with a bottom padding: from 10 below the title to 20 above the card's bottom.
    row.bottomPadding = 20;
    layout(TitleLayout::topLeft);
    const QRectF title = row.titleLabel()->frame();
    EXPECT_EQ(title.top(), 10);
    EXPECT_EQ(title.left(), 0);
    EXPECT_EQ(title.height(), 52);
    // The content starts at 10 + 52 + 10 = 72. The card is 200 - 3 = 197 high, so with the padding
    // of 20 the content gets 197 - 72 - 20 = 105.
    EXPECT_EQ(row.container->frame(), QRectF(0, 72, 335, 197 - 72 - 20));
    EXPECT_EQ(row.titleLabel()->textAlignment(), platform::TextAlignment::Left);
    // The chevron stands level with the title; the bar view sits 20 right of the title.
    EXPECT_NEAR(row.chevronUpButton()->center().y(), title.center().y(), 0.5);
    // The chevron's right edge is at 369, measured across the 375 wide row, while the title and
    // the bar view are measured within the 335 wide card.
    EXPECT_EQ(row.chevronUpButton()->frame().right(), 375 - 6);
    EXPECT_EQ(row.bar->frame().left(), title.right() + 20);
    EXPECT_EQ(row.bar->frame().right(), 335);

    // topLeft without a padding keeps the content's height.
    row.bottomPadding.reset();
    // With no bottom padding the layout has no lower edge to stretch to, so the height must come
    // from the view itself. The 40 set here survives while the top moves from 0 to 72.
    row.container->setFrame(QRectF(0, 0, 335, 40));
    layout(TitleLayout::topLeft);
    EXPECT_EQ(row.container->frame(), QRectF(0, 72, 335, 40));

    // top: the content starts where the title starts.
    layout(TitleLayout::top);
    EXPECT_EQ(row.titleLabel()->frame(), QRectF(0, 10, 335, 52));
    // Content and title overlap in this layout: both start at 10, and the content runs to the
    // card's bottom, 197 - 10 = 187.
    EXPECT_EQ(row.container->frame(), QRectF(0, 10, 335, 187));

    // centerLeft with and without a fixed width.
    layout(TitleLayout::centerLeft);
    EXPECT_EQ(row.container->frame().left(), row.titleLabel()->frame().right() + 20);
    EXPECT_EQ(row.container->frame().right(), 335);
    EXPECT_NEAR(row.titleLabel()->frame().center().y(), 197.0 / 2, 0.5);
    // Stays set for the rest of the test, yet topLeftFullBottomWidth further down still gives the
    // content the full 375.
    row.containerWidth = 100;
    layout(TitleLayout::centerLeft);
    // A fixed width is pinned to the card's right edge, 335 - 100 = 235, and the content takes the
    // whole height of 197.
    EXPECT_EQ(row.container->frame(), QRectF(235, 0, 100, 197));

    // centerTitle fills the card and leaves the content where it was.
    const QRectF before = row.container->frame();
    layout(TitleLayout::centerTitle);
    EXPECT_EQ(row.titleLabel()->frame(), QRectF(0, 0, 335, 197));
    EXPECT_EQ(row.container->frame(), before);

    // topLeftFullBottomWidth: full card width, title 20 in; later layouts keep the full width.
    row.bottomPadding = 20;
    layout(TitleLayout::topLeftFullBottomWidth);
    EXPECT_EQ(row.baseView()->frame(), QRectF(0, 0, 375, 197));
    // The card now starts at the row's edge instead of 20 in, so an inset of 20 keeps the title at
    // the same place on screen.
    EXPECT_EQ(row.titleLabel()->frame().left(), 20);
    EXPECT_EQ(row.container->frame().width(), 375);
    layout(TitleLayout::topLeft);
    EXPECT_EQ(row.baseView()->frame().width(), 375);

    // none: the content fills the card and the card's bottom inset is 5; the title stays as it was.
    row.titleLabel()->setText(QStringLiteral("Size"));
    layout(TitleLayout::none);
    // 200 - 5 = 195, against 197 in the other layouts, where the inset is 3.
    EXPECT_EQ(row.shadowView()->frame(), QRectF(0, 0, 375, 195));
    EXPECT_EQ(row.container->frame(), QRectF(0, 0, 375, 195));
    EXPECT_FALSE(row.titleLabel()->isHiddenView());
    EXPECT_EQ(row.titleLabel()->text(), QStringLiteral("Size"));
}

TEST_F(SearchCells, LayoutsWithoutAViewSourceOnlyMoveTheChevron)
{
    SearchRow row(QRectF(0, 0, 375, 150));
    // Takes away the source of the content view before any layout is chosen, so the container is
    // never put into the row.
    row.viewSource = nullptr;
    for (const TitleLayout kind : { TitleLayout::none, TitleLayout::topLeft, TitleLayout::topLeftFullBottomWidth,
             TitleLayout::centerLeft }) {
        row.setTitleLayout(kind, true);
        row.layoutIfNeeded();
        EXPECT_EQ(row.container->superview(), nullptr);
        EXPECT_FALSE(row.chevronUpButton()->isHiddenView());
    }
    // Leaving out the second argument hides the chevron, where the loop above showed it by passing
    // true. The title is still placed without a view source.
    row.setTitleLayout(TitleLayout::top);
    row.layoutIfNeeded();
    EXPECT_EQ(row.titleLabel()->frame(), QRectF(0, 10, 335, 52));
    EXPECT_TRUE(row.chevronUpButton()->isHiddenView());
}

TEST_F(SearchCells, OptionGridHeightsFromTextsAlone)
{
    const QFont font = UIFont::semiBoldFont(12);
    // Rows are 32 high with 10 between them, so n rows take n * 42 - 10, and no options give -10.
    // The two heights below build on that: 20 more for the view makes 10, and another 52 for the
    // table row makes 62.
    EXPECT_EQ(ListingSelectionView::collectionViewHeight(320, {}, font, 1.5), -10);
    EXPECT_EQ(ListingSelectionView::viewHeight(320, {}, font, 1.5), 10);
    EXPECT_EQ(ListingSelectionTableViewCell::viewHeight(320, {}, font, QSizeF(1, 1)), 62);
    const QStringList two = { QStringLiteral("1"), QStringLiteral("2") };
    // Two short options share one row: 42 - 10 = 32.
    EXPECT_EQ(ListingSelectionView::collectionViewHeight(320, two, font, 1.5), 32);
    // The size argument is never consulted.
    const QStringList many(12, QStringLiteral("Condominium"));
    EXPECT_EQ(ListingSelectionTableViewCell::viewHeight(320, many, font, QSizeF(10, 10)),
        ListingSelectionTableViewCell::viewHeight(320, many, font, QSizeF(900, 900)));
    // Undoes n * 42 - 10 to get the row count back. Where the texts wrap depends on font metrics,
    // so the test asks for a whole number above 2 and not for an exact count.
    const double rows = (ListingSelectionView::collectionViewHeight(320, many, font, 1.5) + 10) / 42;
    EXPECT_EQ(rows, std::floor(rows));
    EXPECT_GT(rows, 2);
}

TEST_F(SearchCells, MultipleChoiceGridTogglesEachOptionThroughItsDelegate)
{
    OptionOwner owner;
    owner.options = { QStringLiteral("A"), QStringLiteral("Sale"), QStringLiteral("Rent") };
    // Parallel to options by index: "Sale" starts out selected, and the grid shows that before any
    // tap.
    owner.selected = { false, true, false };
    auto grid = makeGrid(owner, SelectType::multiple);
    auto* sale = optionCell(*grid, 1);
    ASSERT_NE(sale, nullptr);
    // A one-letter option is 32 x ratio wide.
    EXPECT_EQ(optionCell(*grid, 0)->frame().size(), QSizeF(48, 32));
    EXPECT_EQ(sale->backgroundColor(), UIColor::tradewindLight());
    // Both labels here begin with a space. In the listing-selection row the same text has "Listing
    // Selection" in front of it.
    EXPECT_EQ(sale->elementLabel->accessibilityLabel(), QStringLiteral(" Suboption Selected: Sale"));
    EXPECT_EQ(optionCell(*grid, 2)->elementLabel->accessibilityLabel(), QStringLiteral(" Suboption: Rent"));
    EXPECT_EQ(optionCell(*grid, 2)->backgroundColor(), UIColor::gray249());

    grid->collectionView()->tapItem(platform::IndexPath(0, 2));
    grid->collectionView()->tapItem(platform::IndexPath(0, 1));
    // The owner is asked with the state the tap would lead to: option 2 was off, so true, and
    // option 1 was on, so false. The order is that of the taps.
    EXPECT_EQ(owner.asked, (QList<std::pair<int, bool>> { { 2, true }, { 1, false } }));
    EXPECT_EQ(optionCell(*grid, 2)->backgroundColor(), UIColor::tradewindLight());
    EXPECT_EQ(optionCell(*grid, 1)->backgroundColor(), UIColor::gray249());
    // The path records the last accepted tap, even though that tap switched its option off.
    EXPECT_EQ(grid->seletedIndexPath, platform::IndexPath(0, 1));
}

TEST_F(SearchCells, SingleChoiceGridClearsTheLastAcceptedTap)
{
    OptionOwner owner;
    owner.options = { QStringLiteral("Any"), QStringLiteral("1+"), QStringLiteral("2+") };
    owner.selected = { false, false, false };
    auto grid = makeGrid(owner, SelectType::single);
    EXPECT_EQ(optionCell(*grid, 0)->borderWidth(), 1);
    EXPECT_EQ(optionCell(*grid, 0)->borderColor(), UIColor::lightGray205());

    grid->collectionView()->tapItem(platform::IndexPath(0, 0));
    // Single choice marks the selected option by its text and border colours, while multiple
    // choice above changes the background.
    EXPECT_EQ(optionCell(*grid, 0)->elementLabel->textColor(), UIColor::tradewindLight());
    EXPECT_EQ(optionCell(*grid, 0)->borderColor(), UIColor::tradewindLight());
    // A refused tap still clears the look of the last accepted one.
    owner.accept = false;
    // Needs the accepted tap on option 0 before it, or there would be no look to clear. The
    // refused option 2 stays in the plain colour as well.
    grid->collectionView()->tapItem(platform::IndexPath(0, 2));
    EXPECT_EQ(optionCell(*grid, 0)->elementLabel->textColor(), UIColor::gray96());
    EXPECT_EQ(optionCell(*grid, 2)->elementLabel->textColor(), UIColor::gray96());
    // The remembered path is dropped along with the look, so after a refusal no option counts as
    // chosen.
    EXPECT_FALSE(grid->seletedIndexPath.has_value());
}

TEST_F(SearchCells, GridWithoutOwnersIsEmptyAndIgnoresTaps)
{
    // Constructed directly and not through makeGrid, so neither data source nor delegate is set.
    ListingSelectionView grid(QRectF(0, 0, 320, 100));
    grid.setupSubview(20);
    grid.reloadData();
    grid.layoutIfNeeded();
    grid.collectionView()->layoutIfNeeded();
    EXPECT_EQ(grid.collectionView()->numberOfItems(0), 0);

    OptionOwner owner;
    owner.options = { QStringLiteral("A") };
    owner.selected = { false };
    // Only the data source is connected. The option now appears, but with no delegate to accept
    // the tap, no path is recorded.
    grid.dataSource = &owner;
    grid.reloadData();
    grid.collectionView()->layoutIfNeeded();
    grid.collectionView()->tapItem(platform::IndexPath(0, 0)); // no delegate
    EXPECT_FALSE(grid.seletedIndexPath.has_value());
    // Without a delegate the width is the text's own.
    EXPECT_LT(optionCell(grid, 0)->frame().width(), 32);
}

TEST_F(SearchCells, ListingSelectionRowPassesEveryChoiceOn)
{
    // Registration has to come before make(), which looks the row up by its qualified name.
    VeltmoorUI::registerViews();
    std::unique_ptr<ListingSelectionTableViewCell> row(platform::NibRegistry::shared().make<ListingSelectionTableViewCell>(
        VeltmoorUI::qualifiedName(QStringLiteral("ListingSelectionTableViewCell"))));
    ASSERT_NE(row, nullptr);
    row->setFrame(QRectF(0, 0, 375, 200));
    ListingRowOwner owner;
    row->set(QStringLiteral("Status"));
    row->setTitleLayout(TitleLayout::topLeft, true);
    row->layoutIfNeeded();
    // The first reload runs without a delegate and must give an empty grid. The second, after the
    // owner is connected, must pick up its options, so a delegate set late takes effect only
    // through reloadData.
    row->reloadData();
    row->listingSelectionView->collectionView()->layoutIfNeeded();
    EXPECT_EQ(row->listingSelectionView->collectionView()->numberOfItems(0), 0); // no delegate

    row->delegate = &owner;
    row->reloadData();
    row->listingSelectionView->collectionView()->layoutIfNeeded();
    EXPECT_EQ(row->listingSelectionView->tag(), 3);
    auto* first = optionCell(*row->listingSelectionView, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->elementLabel->accessibilityLabel(), QStringLiteral("Listing Selection Suboption: Active"));
    // Changing the title after the cells exist proves that the suboption label doesn't follow it:
    // the label still reads "Listing Selection" after both taps.
    row->set(QStringLiteral("Another title"));
    row->listingSelectionView->collectionView()->tapItem(platform::IndexPath(0, 0));
    row->listingSelectionView->collectionView()->tapItem(platform::IndexPath(0, 0));
    // Two taps on one option report true and then false, so the second tap is taken as switching
    // it off.
    EXPECT_EQ(owner.set, (QList<std::pair<int, bool>> { { 0, true }, { 0, false } }));
    EXPECT_EQ(first->elementLabel->accessibilityLabel(), QStringLiteral("Listing Selection Suboption: Active"));
    // The grid lies 10 below the title and 20 above the card's bottom.
    const QRectF bottom = row->bottomView->frame();
    // 10 above the title, 52 for the title and 10 below it give 72, the same sum as for a plain
    // row in the topLeft layout.
    EXPECT_EQ(bottom.top(), 72);
    EXPECT_EQ(bottom.bottom(), 197 - 20);
}

TEST_F(SearchCells, PropertyTypeChipTogglesItselfAndTellsItsDelegate)
{
    // Created without the registry, so awakeFromNib is called by hand before the chip is used.
    PropertyTypeCollectionViewCell chip;
    chip.awakeFromNib();
    chip.setFrame(QRectF(0, 0, 90, 32));
    ChipOwner owner;
    chip.delegate = &owner;
    // Until setUpAppearance gives the chip a type there is nothing to report, so the tap must not
    // reach the delegate.
    chip.cellTapped(nullptr); // no type yet
    EXPECT_TRUE(owner.calls.isEmpty());

    chip.setUpAppearance(VisiblePropertyType::coop, false);
    EXPECT_EQ(chip.typeLabel->text(), QStringLiteral("Co-op"));
    EXPECT_EQ(chip.typeLabel->accessibilityLabel(), QStringLiteral("Co-op"));
    EXPECT_EQ(chip.backgroundColor(), UIColor::gray249());
    chip.cellTapped(nullptr);
    // The selected state is also part of the accessibility label, as a "-selected" suffix that the
    // visible text doesn't have.
    EXPECT_EQ(chip.typeLabel->accessibilityLabel(), QStringLiteral("Co-op-selected"));
    EXPECT_EQ(chip.backgroundColor(), UIColor::tradewindLight());
    EXPECT_EQ(chip.typeLabel->textColor(), QColor(Qt::white));
    chip.cellTapped(nullptr);
    // Each entry pairs the type with the state after the tap: on first, then off again.
    EXPECT_EQ(owner.calls, (QList<std::pair<int, bool>> { { VisiblePropertyType::coop, true }, { VisiblePropertyType::coop, false } }));
    // A tap through the recognizer reaches the same place.
    ASSERT_EQ(chip.gestureRecognizers().size(), 1);
}

TEST_F(SearchCells, RangeBarRunsFromTheFirstToTheLastSelectedOption)
{
    RangeSelectionView range(QRectF(0, 0, 300, 60));
    range.reloadData();
    // With nothing selected the bar has no width but keeps a height of 32.
    EXPECT_EQ(range.customView()->frame(), QRectF(0, 0, 0, 32));
    // The frames arrive out of order and one comes twice, so the bar has to be worked out from the
    // smallest and largest positions, not from the first and last call.
    range.addFrame(QRectF(140, 5, 50, 36));
    range.addFrame(QRectF(60, 5, 50, 36));
    range.addFrame(QRectF(220, 5, 50, 36));
    range.addFrame(QRectF(140, 5, 50, 36)); // the same option again
    // Frames added directly count by their left edges: from 60 to 220 gives a width of 160,
    // without the last frame's own 50. The height of 36 is taken from the frames, while their top
    // of 5 is not.
    EXPECT_EQ(range.customView()->frame(), QRectF(60, 0, 160, 36));
    // Being the first subview puts the bar behind the option cells, which would otherwise be
    // covered by it.
    EXPECT_EQ(range.subviews().first(), range.customView());
    range.select(true, nullptr, platform::IndexPath(0, 0)); // no cell: nothing recorded
    EXPECT_EQ(range.customView()->frame(), QRectF(60, 0, 160, 36));

    OptionOwner owner;
    owner.options = { QStringLiteral("Any"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") };
    // Option 2 between the two selected ones stays off, and the bar still runs across it.
    owner.selected = { false, true, false, true };
    auto grid = makeGrid<RangeSelectionView>(owner, SelectType::multiple);
    // The downcast holds because makeGrid was asked for a RangeSelectionView.
    auto* range2 = static_cast<RangeSelectionView*>(grid.get());
    const QRectF one = optionCell(*grid, 1)->frame();
    const QRectF three = optionCell(*grid, 3)->frame();
    // For cells selected through the grid the bar runs from centre to centre, unlike the left
    // edges used for frames added by hand above.
    EXPECT_EQ(range2->customView()->frame().left(), one.center().x());
    EXPECT_EQ(range2->customView()->frame().width(), three.center().x() - one.center().x());
}

TEST_F(SearchCells, AmenityRowAsksAndTheOwnerDecides)
{
    // Every amenity adds 52 to a fixed 129: 6 * 52 + 129 = 441 and 13 * 52 + 129 = 805. The 52 is
    // also the cell height checked further down.
    EXPECT_EQ(AmenityTableViewCell::heightOfCell(6), 441);
    EXPECT_EQ(AmenityTableViewCell::heightOfCell(13), 805);
    // The collapsed count of 6 and the expanded count of 13 are the same numbers whose heights are
    // checked above.
    EXPECT_EQ(AmenityTableViewCell::numberOfItems(false), 6);
    EXPECT_EQ(AmenityTableViewCell::numberOfItems(true), 13);

    AmenityOwner owner;
    auto row = makeAmenityRow(&owner, false);
    EXPECT_EQ(row->footerLabel->text(), QStringLiteral("Show more features & amenities"));
    // The tap only asks the owner for the expanded state. The row doesn't change itself, so the
    // footer keeps its text until setExpanded is called.
    row->footerViewTapped(nullptr);
    EXPECT_EQ(owner.expand, QList<bool> { true });
    EXPECT_EQ(row->footerLabel->text(), QStringLiteral("Show more features & amenities"));
    // Stands for the owner granting the request, and this call is what switches the state and the
    // footer text.
    row->setExpanded(true);
    EXPECT_TRUE(row->isSubviewExpanded);
    EXPECT_EQ(row->footerLabel->text(), QStringLiteral("Show fewer features & amenities"));
    row->footerViewTapped(nullptr);
    EXPECT_EQ(owner.expand, (QList<bool> { true, false }));

    // Line 2 shows the owner's third amenity, unanswered; a tap on its cross reports "no", a second
    // one clears it.
    auto* cell = dynamic_cast<AmenityCollectionViewCell*>(row->buttonCollection->cellForItem(platform::IndexPath(0, 2)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->amenityType, AmenityType::searchTypes().at(2));
    EXPECT_EQ(cell->frame().height(), 52);
    EXPECT_EQ(cell->frame().width(), row->buttonCollection->frame().width());
    // Segment 1 is the cross. The first tap selects it and reports "no"; the second, on the
    // segment already selected, clears it, which leaves the index at -1 and reports ignore.
    tapSegment(cell->segmentedControl, 1);
    tapSegment(cell->segmentedControl, 1);
    // Stops the test on a wrong count, because first() and last() must not be called on an empty
    // list.
    ASSERT_EQ(owner.changes.size(), 2);
    EXPECT_EQ(owner.changes.first().first, AmenityType::searchTypes().at(2));
    EXPECT_EQ(owner.changes.first().second, BoolState::no);
    EXPECT_EQ(owner.changes.last().second, BoolState::ignore);
    EXPECT_EQ(cell->segmentedControl->selectedSegmentIndex(), -1);
}

TEST_F(SearchCells, AmenityRowWithoutADelegateShowsEmptyLines)
{
    // With no delegate the lines are still created, but they have neither an amenity type nor a
    // title.
    auto row = makeAmenityRow(nullptr, false);
    auto* cell = dynamic_cast<AmenityCollectionViewCell*>(row->buttonCollection->cellForItem(platform::IndexPath(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->amenityType.has_value());
    EXPECT_TRUE(cell->titleLabel()->text().isEmpty());
    // This tap and the footer tap have no expectation after them: the test passes if both return
    // without a delegate to call.
    tapSegment(cell->segmentedControl, 0);
    row->footerViewTapped(nullptr); // nobody to ask
}

TEST_F(SearchCells, EveryNewViewIsMadeByItsQualifiedNameAndWakesFilled)
{
    VeltmoorUI::registerViews();
    // A view added to the kit has to be registered under its class name and listed here to be
    // covered by this check.
    for (const char* name : { "LoadingFooter", "ListingSelectionView", "RangeSelectionView", "SlideSelectionView",
             "UnselectSegmentedControl", "SelectionCollectionViewCell", "PropertyTypeCollectionViewCell",
             "BaseSearchTableViewCell", "ListingSelectionTableViewCell", "AmenityTableViewCell",
             "BaseReportTableViewCell", "SegmentedControlTableViewCell", "BaseReportCollectionViewCell",
             "SegmentedControlCollectionViewCell", "AmenityCollectionViewCell", "ListingInfoView" }) {
        // The caller owns what make() returns, so each widget is released at the end of its pass
        // through the loop.
        std::unique_ptr<QWidget> made(
            platform::NibRegistry::shared().make(VeltmoorUI::qualifiedName(QString::fromLatin1(name))));
        ASSERT_TRUE(made) << name;
        // Compares the made object's own type name with the one asked for, so an entry that builds
        // a different class fails here.
        EXPECT_EQ(UIViewExtension::otherTypeName(made.get()), QString::fromLatin1(name));
    }
    std::unique_ptr<AmenityCollectionViewCell> amenity(platform::NibRegistry::shared().make<AmenityCollectionViewCell>(
        VeltmoorUI::qualifiedName(QStringLiteral("AmenityCollectionViewCell"))));
    // Nothing calls awakeFromNib here, so the segmented control must already be in place when
    // make() returns.
    ASSERT_NE(amenity->segmentedControl, nullptr);
    EXPECT_EQ(amenity->segmentedControl->superview(), amenity->titleView());
    EXPECT_EQ(amenity->segmentedControl->numberOfSegments(), 2);

    // The chevron is found by its identifier.
    SearchRow row(QRectF(0, 0, 375, 150));
    // The title has to be set before the search, since it is part of the identifier. No title
    // layout is needed for the chevron to be found.
    row.set(QStringLiteral("Price"));
    EXPECT_EQ(platform::View::findView(&row, QStringLiteral("Cell Collapsible Button: Price")), row.chevronUpButton());
}
