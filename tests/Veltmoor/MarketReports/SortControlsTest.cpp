// The sort controls of the detail lists: the floating button's show and hide requests, the sortable
// header, the sort panel items, the listings sort panel and the three-button container; and the list's
// paging rule.

#include "Veltmoor/MarketReports/MarketReportResultDetailListViewController.h"
#include "Veltmoor/MarketReports/SortButtonManager.h"
#include "Veltmoor/MarketReports/SortPanelItem.h"
#include "Veltmoor/MarketReports/SortSelectionContainer.h"
#include "Veltmoor/MarketReports/SortableHeader.h"
#include "Veltmoor/MarketReports/VeltmoorSortPanel.h"
#include "Veltmoor/MarketReports/VeltmoorSortPanelCollectionViewCell.h"
#include "Veltmoor/Search/PropertySortingKey.h"
#include "Veltmoor/Views/CircleButton.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <gtest/gtest.h>

namespace {

// A screen with the floating button, its animations stepped by hand.
struct ButtonHost : QObject, SortButtonManager
{
    // Button and alpha start in the shown state. The final frame keeps x, width and height but
    // moves y from 5 to -67, so the bottom edge lands at -67 + 36 = -31 and the hidden button lies
    // wholly above the top of its parent's area.
    ButtonHost()
    {
        button = new CircleButton(QRectF(10, 5, 300, 36));
        sortButton = button;
        sortButtonInitialFrame = QRectF(10, 5, 300, 36);
        sortButtonFinalFrame = QRectF(10, -67, 300, 36);
        sortButtonInitialAlpha = 1.0;
    }
    // The host owns the button through the raw pointer; sortButton refers to that same object, so
    // it is deleted once, here.
    ~ButtonHost() override { delete button; }
    QObject* sortButtonContext() override { return this; }
    CircleButton* button;
};

// The animation clock's mode is shared by the whole process, so each test takes it over in SetUp
// and gives it back in TearDown. Under the manual clock an animation ends only when finish() steps
// it, which lets a test look at the state between two animations.
class SortButton : public ::testing::Test
{
protected:
    void SetUp() override { platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual); }
    void TearDown() override
    {
        // What is still pending is run out before the mode changes, so no half-finished animation
        // carries over into real time.
        platform::AnimationClock::flush();
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
    }
    // One step is long enough to end the running animation, but not one that starts when it ends.
    // The first test below depends on this to see the hidden state between the two.
    static void finish() { platform::AnimationClock::advance(600); }
};

TEST_F(SortButton, RequestsDuringAnAnimationEndInTheLastOneAsked)
{
    ButtonHost host;
    // Hide, then show before the hide ends: up, then at once back down.
    host.hideSortButton();
    EXPECT_TRUE(host.sortButtonIsAnimating);
    host.showSortButton();
    // A request during an animation changes only the intended state. The actual state follows when
    // an animation ends, and if the two differ then, another animation starts towards the intended
    // one.
    EXPECT_EQ(host.sortButtonIntendedState, SortButtonState::visible);
    finish();
    EXPECT_EQ(host.sortButtonActualState, SortButtonState::hidden);
    EXPECT_TRUE(host.sortButtonIsAnimating);
    finish();
    EXPECT_EQ(host.sortButtonActualState, SortButtonState::visible);
    EXPECT_FALSE(host.sortButtonIsAnimating);
    EXPECT_EQ(host.button->frame(), QRectF(10, 5, 300, 36));

    // Show, hide and show during one show: no second animation, visible.
    host.showSortButton();
    host.hideSortButton();
    host.showSortButton();
    finish();
    // One finish() is enough here: the last request matches where the running animation ends, so
    // nothing follows it.
    EXPECT_FALSE(host.sortButtonIsAnimating);
    EXPECT_EQ(host.sortButtonActualState, SortButtonState::visible);

    host.hideSortButton();
    finish();
    EXPECT_EQ(host.button->frame(), QRectF(10, -67, 300, 36));
    EXPECT_EQ(host.button->alpha(), 0);
    // Hiding a hidden button runs to the same place.
    host.hideSortButton();
    finish();
    EXPECT_EQ(host.sortButtonActualState, SortButtonState::hidden);
}

TEST_F(SortButton, WithoutItsButtonOrFramesNothingChanges)
{
    ButtonHost host;
    // The frames and the alpha are optional values. With the final frame missing, a hide request
    // returns before it records its intent, so the intended state keeps its starting value,
    // visible.
    host.sortButtonFinalFrame.reset();
    host.hideSortButton();
    EXPECT_EQ(host.sortButtonIntendedState, SortButtonState::visible);
    EXPECT_FALSE(host.sortButtonIsAnimating);
    host.sortButtonInitialAlpha.reset();
    // Set by hand so that a refused show can be told from an accepted one; the starting value,
    // visible, would look the same in both cases.
    host.sortButtonIntendedState = SortButtonState::hidden;
    host.showSortButton();
    EXPECT_EQ(host.sortButtonIntendedState, SortButtonState::hidden);
}

// It is a QObject as well as a delegate because the header's ibDelegate takes a plain QObject and
// delegate() looks for the interface on it.
struct HeaderOwner : QObject, SortableHeaderDelegate
{
    void revealSortPanel() override { calls << "reveal"; }
    void dismissSortPanel() override { calls << "dismiss"; }
    QStringList calls;
};

TEST(SortableHeader, TogglesThroughItsDelegateAndDropsTapsWhileThePanelMoves)
{
    SortableHeader header;
    // With no delegate set, a toggle leaves the arrow state at up.
    header.toggle();
    EXPECT_EQ(header.buttonState, ButtonState::up);
    header.setTitle(QStringLiteral("listings"));
    EXPECT_EQ(header.titleLabel->text(), QStringLiteral("LISTINGS"));

    HeaderOwner owner;
    header.ibDelegate = &owner;
    // Two toggles reveal and then dismiss, so the button is back at up. That makes up the state to
    // expect again after the tap that is dropped below.
    header.toggle();
    header.toggle();
    EXPECT_EQ(owner.calls, (QStringList { "reveal", "dismiss" }));
    owner.sortPanelIsAnimating = true;
    // The tap is ignored, not held for later: neither the arrow state nor the number of calls
    // changes.
    header.toggle();
    EXPECT_EQ(header.buttonState, ButtonState::up);
    EXPECT_EQ(owner.calls.size(), 2);
    // Not a delegate: no delegate.
    QObject stranger;
    header.ibDelegate = &stranger;
    EXPECT_EQ(header.delegate(), nullptr);
}

// Joins field and direction into one string, so a single list comparison checks both values and
// the order of the taps.
struct ItemDelegate : SortPanelItemDelegate
{
    void selectedSort(const QString& field, const QString& direction) override { chosen << field + u' ' + direction; }
    QStringList chosen;
};

TEST(SortPanelItem, ReportsItsFieldAndDirectionAndShowsTheCheckMarkOfTheCurrentSort)
{
    ItemDelegate delegate;
    // The factory hands back a raw pointer that the caller must own. The delegate is declared
    // first, so it outlives both items.
    std::unique_ptr<SortPanelItem> address(SortPanelItem::instanceFromNibWithText(
        QStringLiteral("Address"), true, DetailQueryField(DetailQueryField::address, QStringLiteral("asc")), &delegate));
    EXPECT_EQ(address->textButton->title(platform::ControlState::normal), QStringLiteral("ADDRESS"));
    // The check mark is the image itself: a selected item has one, an unselected item has a null
    // image.
    EXPECT_FALSE(address->checkImage->image().isNull());
    address->sortItemTouched();
    std::unique_ptr<SortPanelItem> widest(SortPanelItem::instanceFromNibWithText(
        QStringLiteral("Widest"), false, DetailQueryField(DetailQueryField::width, QStringLiteral("desc")), &delegate));
    EXPECT_TRUE(widest->checkImage->image().isNull());
    widest->sortItemTouched();
    EXPECT_EQ(delegate.chosen, (QStringList { "address asc", "width desc" }));
    address->setSelected(false);
    EXPECT_TRUE(address->checkImage->image().isNull());
    address->setSelected(true);
    EXPECT_FALSE(address->checkImage->image().isNull());
    // Without a delegate or a field, taps go nowhere.
    widest->delegate = nullptr;
    widest->sortItemTouched();
    // The delegate is still set on this item, so this checks the missing field by itself, apart
    // from the missing delegate above.
    address->sorting.reset();
    address->sortItemTouched();
    EXPECT_EQ(delegate.chosen.size(), 2);
}

struct PanelDelegate : VeltmoorSortPanelDelegate
{
    void sortPanel(VeltmoorSortPanel*, const std::shared_ptr<SortOption>& option) override { chosen.append(option); }
    QList<std::shared_ptr<SortOption>> chosen;
};

TEST(VeltmoorSortPanel, ShowsItsTitleRowAndOptionsAndReportsTaps)
{
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    VeltmoorSortPanel panel(QRectF(0, 0, 375, 30 + 4 * 43 + 4));
    PanelDelegate delegate;
    panel.delegate = &delegate;
    int closes = 0;
    panel.closeButtonTouched = [&](platform::Button*) { ++closes; };
    // Three options give four rows, because the panel puts a title row with no sort in front.
    // Option i is therefore at row i + 1: the selected second option has its dot at row 2.
    panel.setSortOptions({ std::make_shared<SortOption>(SelectableSort(PropertySortingKey::dateAdded), false),
        std::make_shared<SortOption>(SelectableSort(PropertySortingKey::priceLowestFirst), true),
        std::make_shared<SortOption>(SelectableSort(PropertySortingKey::priceHighestFirst), false) });
    ASSERT_EQ(panel.rows().size(), 4);
    EXPECT_FALSE(panel.rows().first()->sort);
    panel.show();
    panel.layoutIfNeeded();
    // Cells are looked up by index path below, so the collection is laid out first to have them in
    // place.
    panel.collectionView->layoutIfNeeded();
    platform::AnimationClock::flush();
    QStringList texts;
    QList<bool> dots;
    for (int i = 0; i < 4; ++i) {
        auto* cell = dynamic_cast<VeltmoorSortPanelCollectionViewCell*>(panel.collectionView->cellForItem(platform::IndexPath(0, i)));
        ASSERT_TRUE(cell) << i;
        texts << cell->label->text();
        dots << !cell->dotView->isHidden();
        // Only the title row shows the button.
        EXPECT_EQ(cell->button->isHidden(), i != 0);
    }
    EXPECT_EQ(texts.first(), QStringLiteral("Sort listings by"));
    EXPECT_EQ(texts.at(2), QStringLiteral("Least Expensive"));
    EXPECT_EQ(dots, (QList<bool> { false, false, true, false }));
    EXPECT_TRUE(panel.grab().toImage().save(testsupport::galleryFolder() + QStringLiteral("sort-panel-phone.png")));
    // The tablet's panel: the same rows across the width of its inspector pane.
    {
        VeltmoorSortPanel wide(QRectF(0, 0, 420, 30 + 4 * 43 + 4));
        wide.setSortOptions(panel.sortOptions());
        wide.show();
        wide.layoutIfNeeded();
        wide.collectionView->layoutIfNeeded();
        platform::AnimationClock::flush();
        EXPECT_TRUE(wide.grab().toImage().save(testsupport::galleryFolder() + QStringLiteral("sort-panel-tablet.png")));
    }

    // A tap on the title row is reported too, with an option whose sort is empty, so a delegate
    // must check sort before using it. Row 3 is the third option, highest price first.
    panel.didSelectItem(panel.collectionView, platform::IndexPath(0, 0));
    panel.didSelectItem(panel.collectionView, platform::IndexPath(0, 3));
    ASSERT_EQ(delegate.chosen.size(), 2);
    EXPECT_FALSE(delegate.chosen.first()->sort);
    EXPECT_EQ(delegate.chosen.last()->sort, SelectableSort(PropertySortingKey::priceHighestFirst));
    panel.closeButtonWasTouched(nullptr);
    EXPECT_EQ(closes, 1);
    // The close callback may be empty, and the touch is then ignored; the delegate may likewise be
    // null.
    panel.closeButtonTouched = nullptr;
    panel.closeButtonWasTouched(nullptr);
    panel.delegate = nullptr;
    panel.didSelectItem(panel.collectionView, platform::IndexPath(0, 1));
    EXPECT_EQ(delegate.chosen.size(), 2);
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
}

TEST(SortSelectionContainer, ItsButtonsDoNothing)
{
    std::unique_ptr<SortSelectionContainer> container(SortSelectionContainer::loadFromNib(QRectF(0, 0, 300, 40)));
    EXPECT_EQ(container->frame(), QRectF(0, 0, 300, 40));
    // No delegate is set, so the touches must pass without needing one.
    container->firstButton->sendActions(platform::ControlEvent::touchUpInside);
    container->thirdButton->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_EQ(container->delegate, nullptr);
}

TEST(DetailList, PagingRule)
{
    MarketReportResultDetailListViewController list;
    list.view();
    // The loading flag is cleared by hand before each check, because a list that is loading
    // refuses even page 1, as the last expectation shows.
    list.isLoading = false;
    list.listSortingChanged();
    list.isLoading = false;
    EXPECT_TRUE(list.canRetrievePage(1));
    struct Case
    {
        qint64 total;
        int page;
        bool allowed;
    };
    // The cases fit pages of 1000 rows, where page n is allowed when total > (n - 1) * 1000. A
    // total of 1000 ends with page 1, 1001 puts one row on page 2, and 2449 reaches page 3 because
    // 2449 > 2000.
    const Case cases[] = { { 0, 2, false }, { 1000, 2, false }, { 1001, 2, true }, { 1001, 3, false }, { 2449, 3, true } };
    for (const Case& c : cases) {
        ChartDetailList page;
        page.total = c.total;
        // Page and loading flag are reset each time, so that a case depends on its own total and
        // not on the one before.
        list.page = 1;
        list.isLoading = false;
        list.showList(page);
        EXPECT_EQ(list.canRetrievePage(c.page), c.allowed) << c.total << " " << c.page;
    }
    list.isLoading = true;
    EXPECT_FALSE(list.canRetrievePage(1));
}

} // namespace
