// The tag list base screens, driven through a small test screen: the strip, the bars, the top bar's
// panels, the list's reloads and pull to refresh, the local bookkeeping of adding and removing a tag,
// the tag rows and headers, and the gallery pictures.
#include "Veltmoor/Tags/BaseEditTagViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Search/SortOption.h"
#include "Veltmoor/Tags/TableViewCell.h"
#include "Veltmoor/Tags/TagTableViewCell.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TextField.h"
#include "support/Gallery.h"
#include "support/Settle.h"
#include "support/WindowInput.h"

#include "platform/ui/Animation.h"
#include "support/NetworkTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::AnimationClock;
using platform::IndexPath;
using BarViewType = BaseTagsViewController::BarViewType;

// The test screen: a list of tag rows in one or two sections, and counters for what the base sends.
class TestTagsScreen : public BaseEditTagViewController
{
public:
    using BaseTagsViewController::viewWillAppear;

    // The rows come straight from these two lists. A test fills them and then reloads the table,
    // which does not notice the change by itself.
    QList<Tag> shared;
    QList<Tag> others;
    QList<bool> selectAllCalls;
    int contactCalls = 0;
    int reportCalls = 0;
    int tagSelectedCalls = 0;
    int clearCalls = 0;

    // Records the request without passing it on, so the order and values of the calls can be
    // compared as a list.
    void selectAllItems(bool select) override { selectAllCalls << select; }
    // Counts and then runs the base's own clearing, so the screen still behaves as usual while
    // being watched.
    void clearSearchText() override
    {
        ++clearCalls;
        BaseEditTagViewController::clearSearchText();
    }
    void presentContactListingAgentsVC() override
    {
        ++contactCalls;
        BaseEditTagViewController::presentContactListingAgentsVC();
    }
    void presentReportWizardVC() override { ++reportCalls; }
    void presentTagSelectedListingsVC() override { ++tagSelectedCalls; }

    // With no shared tags the others move up to section 0, so section 0 does not always mean
    // shared. The row counts, cells and lookups go through this one mapping and therefore agree.
    QList<Tag> section(int s) const { return s == 0 && !shared.isEmpty() ? shared : others; }
    int numberOfSections(platform::TableView*) override { return (shared.isEmpty() ? 0 : 1) + (others.isEmpty() ? 0 : 1); }
    int numberOfRows(platform::TableView*, int s) override { return int(section(s).size()); }
    // An index past the end gives a default Tag here instead of an out-of-range access.
    platform::TableViewCell* cellForRow(platform::TableView* table, const IndexPath& path) override
    {
        return TableViewCell::tag(section(path.section).value(path.row), table, path);
    }
    qreal heightForRow(platform::TableView* table, const IndexPath& path) override
    {
        return TableViewCell::tagCellHeight(table, path);
    }
    platform::View* viewForHeader(platform::TableView* table, int s) override
    {
        return TableViewCell::tagHeaderView(table, s, s == 0 && !shared.isEmpty() ? "Shared with clients" : "Other Tags");
    }
    qreal heightForHeader(platform::TableView* table, int s) override { return TableViewCell::tagHeaderViewHeight(table, s); }
    // Finds the first exact match, case included, section by section. The null table is fine
    // because numberOfSections() above ignores its argument.
    std::optional<IndexPath> indexPathOfTagName(const QString& name) override
    {
        for (int s = 0; s < numberOfSections(nullptr); ++s) {
            const QList<Tag> list = section(s);
            for (int row = 0; row < list.size(); ++row) {
                if (list.at(row).originalName == name)
                    return IndexPath(s, row);
            }
        }
        return std::nullopt;
    }

protected:
    // Registering the class is what makes TableViewCell::tag build real tag rows. Without it the
    // table gets a fallback cell, and the casts to TagTableViewCell in the tests would give null.
    void viewDidLoad() override
    {
        BaseEditTagViewController::viewDidLoad();
        tableView()->registerCellClass<TagTableViewCell>(TagTableViewCell::identifier);
    }
};

Tag tag(const QString& name, qint64 id, qint64 count = 3)
{
    Tag made(name, count);
    made.id = id;
    return made;
}

class TagScreens : public networktest::NetworkTestBase
{
protected:
    // With the clock in manual mode animations move only when a test advances or settles them, so
    // values in mid-animation can be checked exactly. The scenes, device and user are in place
    // before a screen is made.
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        AnimationClock::setMode(AnimationClock::Mode::manual);
        Storyboard::registerScenes();
        useDevice(true);
        signInAs(Role::Broker);
    }
    // The screen goes first, while the clock and device it was built with still apply. Clock mode
    // and device profile are shared by the whole process, so they are put back for the tests that
    // follow.
    void TearDown() override
    {
        screen.reset();
        AnimationClock::setMode(AnimationClock::Mode::realTime);
        useDevice(true);
        NetworkTestBase::TearDown();
    }

    // The device manager is reset after the new profile is set, so that nothing it holds from the
    // former device carries over.
    static void useDevice(bool phone)
    {
        platform::Device::configure(phone ? platform::DeviceProfile::phone() : platform::DeviceProfile::tablet());
        DeviceManager::sharedInstance().reset();
    }
    static void signInAs(Role role)
    {
        auto user = std::make_shared<User>(
            QJsonObject { { "id", 1 }, { "email", "a@b.c" }, { "first_name", "Ann" } });
        user->setRole(role);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    }

    // Builds the screen, gives it a size, lets it appear and runs out its first animations. The
    // fixture owns the screen: another call replaces it, and references from an earlier call are
    // then no longer valid. Pass show for tests that click, type or drag, as those need an exposed
    // window.
    TestTagsScreen& make(double width = 390, double height = 760, bool show = false)
    {
        screen = std::make_unique<TestTagsScreen>();
        screen->view()->setFrame(QRectF(0, 0, width, height));
        if (show) {
            screen->view()->show();
            // An ASSERT macro cannot be used here, because it returns without a value and this
            // function returns a reference.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(screen->view()));
        }
        screen->viewWillAppear(false);
        screen->view()->layoutIfNeeded();
        testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
        return *screen;
    }

    std::unique_ptr<TestTagsScreen> screen;
};

TEST_F(TagScreens, TheStripLeadsWithTheTagIcon)
{
    TestTagsScreen& s = make();
    // An empty strip already has one item, the icon. Names, modes and colours are parallel lists
    // that all start with it, so a chosen tag is found one place further on than in selectedTags.
    EXPECT_EQ(s.tagNames(), QStringList { "tag16" });
    EXPECT_EQ(s.tagViewModes(), QList<TagViewMode> { TagViewMode::image });
    EXPECT_EQ(s.tagColors(), QList<QColor> { QColor(Qt::transparent) });

    Tag a = tag("a", 1);
    // Differs from the name, to show that the strip displays originalName.
    a.originalName = QStringLiteral("A now");
    Tag b = tag("b", 2);
    b.context = TagContext::System;
    s.addOrRemove(true, a);
    s.addOrRemove(true, b, true);
    EXPECT_EQ(s.tagNames(), (QStringList { "tag16", "A now", "b" }));
    // The icon is transparent, the ordinary tag gets the light tradewind colour and the system tag
    // the grey one.
    EXPECT_EQ(s.tagColors(), (QList<QColor> { QColor(Qt::transparent), UIColor::tradewindLight(), UIColor::grayImage() }));
    TagListView* strip = s.tagSearchView()->tagContainerView;
    // The section asked for does not matter: 7 gives the same three items, which are the icon and
    // two tags.
    EXPECT_EQ(s.tagListViewNumberOfItems(strip, 7), 3);
    EXPECT_EQ(s.tagListViewTextAt(strip, IndexPath(0, 1)), "A now");
    EXPECT_FALSE(s.tagListViewTextAt(strip, IndexPath(0, 3)));

    // The icon item is never removed; item i removes tag i - 1.
    s.tagListViewDidSelect(strip, 0);
    EXPECT_EQ(s.selectedTags.size(), 2);
    // Item 2 is tag 1, that is "b", so "A now" is left.
    s.tagListViewDidSelect(strip, 2);
    EXPECT_EQ(s.tagNames(), (QStringList { "tag16", "A now" }));
    // removeTag counts like the strip: 0 is the icon and 9 is past the end, so neither call takes
    // away a tag.
    s.removeTag(0);
    s.removeTag(9);
    EXPECT_EQ(s.selectedTags.size(), 1);
    // An equal tag is listed twice; removing a tag not there changes nothing.
    s.addOrRemove(true, tag("A now", 5));
    EXPECT_EQ(s.selectedTags.size(), 2);
    s.addOrRemove(false, tag("zzz", 6), true);
    EXPECT_EQ(s.selectedTags.size(), 2);
}

TEST_F(TagScreens, TheFourBars)
{
    TestTagsScreen& s = make();
    TagSearchView* search = s.tagSearchView();
    // The strip of chosen tags and its bubbles' list stand on their own light background.
    EXPECT_EQ(search->tagContainerView->backgroundColor(), QColor(252, 252, 253));
    ASSERT_TRUE(search->tagContainerView->collectionView());
    EXPECT_EQ(search->tagContainerView->collectionView()->backgroundColor(), QColor(252, 252, 253));
    // The height of the strip is the line from which the list's position is measured below, with
    // or without a bar.
    const double stripBottom = search->tagContainerHeight();
    // Before any bar: none.
    s.showCurrentBarView(false);
    EXPECT_EQ(s.barViewType(), BarViewType::none);
    EXPECT_EQ(search->tableView->frame().top(), stripBottom);
    EXPECT_FALSE(search->applyButton->isHidden());

    // What one bar type does to the layout, and which title and accessibility identifier its
    // button takes once a text is searched.
    struct Case
    {
        BarViewType type;
        bool applyShown;
        double bar;
        QString title;
        QString accID;
    };
    // The order matters at the end: the last row leaves the screen with no bar, and the check
    // after the loop relies on that.
    const QList<Case> cases {
        { BarViewType::createButton, true, 45, "+ Create tag \"abc\"", "button: create tag" },
        { BarViewType::dropdownBar, false, 45, "+ Create tag \"abc\"", "button: create tag" },
        { BarViewType::noResults, false, 45, "NO RESULTS", "button: no results" },
        { BarViewType::none, true, 0, "+ Create tag \"abc\"", "button: create tag" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        s.showBarView(c.type, true);
        testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
        EXPECT_EQ(search->applyButton->isHidden(), !c.applyShown);
        EXPECT_EQ(search->barView->frame().height(), c.bar);
        // The bar pushes the list down by its own height: 45 below the strip for the three real
        // bars, and back to the strip's edge for none.
        EXPECT_EQ(search->tableView->frame().top(), stripBottom + c.bar);
        EXPECT_EQ(s.dropdownBarView()->isHidden(), c.type != BarViewType::dropdownBar);
        // The text comes after the bar is set, since the title depends on both: the same "abc"
        // offers a new tag under one bar and reads "NO RESULTS" under another.
        s.tagListViewSearch(search->tagContainerView, "abc");
        EXPECT_EQ(s.barViewButton()->title(platform::ControlState::normal), c.title);
        EXPECT_EQ(s.barViewButton()->accessibilityIdentifier(), c.accID);
        EXPECT_FALSE(s.barViewButton()->isHidden());
        // An empty text offers nothing, so the button hides for every type, the no-results bar
        // included.
        s.tagListViewSearch(search->tagContainerView, "");
        EXPECT_TRUE(s.barViewButton()->isHidden());
    }
    // The same bar again changes nothing, whatever the animated flag.
    s.barViewButton()->setHidden(false);
    // The loop ended on none, so this asks for the bar that is already there. The button was shown
    // by hand as a mark, and a call that set the bar up again could wipe it out.
    s.showBarView(BarViewType::none, false);
    EXPECT_FALSE(s.barViewButton()->isHidden());
}

// Typing goes through the window into the strip's field; a click on the create button clears and reloads.
TEST_F(TagScreens, TypingOffersANewTagAndTheButtonClearsIt)
{
    TestTagsScreen& s = make(390, 760, true);
    s.showBarView(BarViewType::createButton, false);
    testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
    TagListView* strip = s.tagSearchView()->tagContainerView;
    // The strip is reloaded and settled first, so that its search field exists and has its place
    // before the test asks for it.
    strip->reloadData(false);
    testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
    platform::TextField* field = strip->searchTextField();
    ASSERT_TRUE(field);
    uitest::click(field);
    testsupport::settle();
    // In Qt an & in a button's text can mark a shortcut key and vanish from view. The typed text
    // has one in order to check that the title keeps it.
    uitest::type(field, "a&b");
    testsupport::settle();
    EXPECT_EQ(s.newTagTitle(), "a&b");
    platform::Button* button = s.barViewButton();
    EXPECT_EQ(button->title(platform::ControlState::normal), "+ Create tag \"a&b\"");
    ASSERT_FALSE(button->isHidden());
    // Earlier steps may already have cleared the text, so the click is measured against the count
    // just before it.
    const int cleared = s.clearCalls;
    uitest::click(button);
    testsupport::settle();
    EXPECT_TRUE(button->isHidden());
    EXPECT_EQ(s.clearCalls, cleared + 1);
}

TEST_F(TagScreens, TheSortPanel)
{
    TestTagsScreen& s = make();
    s.showBarView(BarViewType::dropdownBar, false);
    ListingTopView* bar = s.dropdownBarView();
    EXPECT_EQ(bar->sortListingsByLabel->text(), "Sort items by");
    EXPECT_EQ(bar->getNumberOfItems(), 5);
    QStringList titles;
    QList<bool> selected;
    for (int row = 0; row < 5; ++row) {
        // Each row answers its title and an optional mark. A missing mark counts as not selected
        // here.
        const auto [title, isSelected] = bar->getTitleAtIndex(row);
        titles << title.toString();
        selected << isSelected.value_or(false);
    }
    EXPECT_EQ(titles, (QStringList { "Status", "Open Houses", "Date Added", "Least Expensive", "Most Expensive" }));
    // Date Added, in row 2, is the sort a new screen starts with.
    EXPECT_EQ(selected, (QList<bool> { false, false, true, false, false }));

    // True while the panel is closed and false while it is open, as the checks after opening and
    // after choosing a row show.
    EXPECT_TRUE(s.expandTopView());
    bar->sortButtonTouched(nullptr);
    testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
    EXPECT_EQ(bar->selectType(), ListingTopViewSelectType::sort);
    // The panel is five rows of 54, which makes 270, and the bar itself adds 45, so the whole is
    // 315 high.
    EXPECT_EQ(s.dropdownBarHeight(), 270 + 45);
    EXPECT_EQ(bar->frame().height(), 270 + 45);
    EXPECT_FALSE(s.expandTopView());
    platform::View* overlay = s.tagSearchView()->transparentOverlayView;
    EXPECT_FALSE(overlay->isHidden());
    // While the panel is open the overlay is fully visible and the apply button is faded out
    // through its alpha, apart from its hidden flag. Closing has to undo both.
    EXPECT_EQ(overlay->alpha(), 1);
    EXPECT_EQ(s.tagSearchView()->applyButton->alpha(), 0);

    // Choosing a row closes the panel, returns the bar to none and changes the sort.
    bar->selectOption(ListingTopViewSelectType::sort, 4);
    testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
    // Row 4 is "Most Expensive" in the titles above, so rows and sorting keys must stay in the
    // same order.
    EXPECT_EQ(s.currentSort(), EntitySortingKey::priceHighestFirst);
    EXPECT_EQ(bar->selectType(), ListingTopViewSelectType::none);
    EXPECT_EQ(s.dropdownBarHeight(), 45);
    EXPECT_TRUE(overlay->isHidden());
    EXPECT_EQ(s.tagSearchView()->applyButton->alpha(), 1);
    EXPECT_TRUE(s.expandTopView());
    // The default is the wrong answer in both checks: false for the row that must be marked and
    // true for the one that must not. A row without a mark therefore fails either way.
    EXPECT_TRUE(bar->sortOptionRow(s.sortOptions(), 4).second.value_or(false));
    EXPECT_FALSE(bar->sortOptionRow(s.sortOptions(), 2).second.value_or(true));
    // A row outside the panel keeps the sort.
    s.sortOptionChanged(9);
    EXPECT_EQ(s.currentSort(), EntitySortingKey::priceHighestFirst);
}

// The more-actions rows do what their text says, whatever their position.
TEST_F(TagScreens, MoreActionsRowsByRole)
{
    // The height is that of the open panel without the bar, at 54 a row: three rows make 162 for a
    // broker and one row makes 54 for a client.
    struct Case
    {
        Role role;
        double height;
        QStringList rows;
    };
    for (const Case& c : { Case { Role::Broker, 162, { "Contact Listing Agents", "Create Report", "Tag Selected Listings" } },
             Case { Role::Client, 54, { "Tag Selected Listings" } } }) {
        SCOPED_TRACE(int(c.role));
        // Signed in before the screen is made, since the rows on offer depend on the role.
        signInAs(c.role);
        TestTagsScreen& s = make(390, 760, true);
        s.showBarView(BarViewType::dropdownBar, false);
        // A count above zero is enough to switch the bar to multiselect; setting it back to 0 at
        // the end of the round returns it to none.
        s.setNumberOfSelectedItems(3);
        ListingTopView* bar = s.dropdownBarView();
        EXPECT_EQ(bar->selectType(), ListingTopViewSelectType::multiselect);
        bar->moreActionButtonTouched(nullptr);
        testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
        EXPECT_EQ(s.dropdownBarHeight(), c.height + 45);
        EXPECT_EQ(bar->allOptions(), c.rows);
        // The last row, clicked in the window.
        bar->tableView->layoutIfNeeded();
        // The last row is "Tag Selected Listings" for both roles, but it is row 2 for a broker and
        // row 0 for a client. An action picked by fixed position would go wrong for one of them.
        platform::TableViewCell* row = bar->tableView->cellForRow(IndexPath(0, int(c.rows.size()) - 1));
        ASSERT_TRUE(row);
        uitest::click(row);
        testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
        EXPECT_EQ(s.tagSelectedCalls, 1);
        EXPECT_EQ(s.contactCalls, 0);
        // Choosing an action closes the panel, bringing the height back to 45, but the items stay
        // selected and the bar stays in multiselect.
        EXPECT_EQ(bar->selectType(), ListingTopViewSelectType::multiselect);
        EXPECT_EQ(s.dropdownBarHeight(), 45);
        // The same position leads to different actions: row 0 is the contact screen for a broker,
        // while for a client it is tagging again, so the contact count stays 0.
        s.presentSelectedDropdownVC(0);
        EXPECT_EQ(s.contactCalls, c.role == Role::Broker ? 1 : 0);
        // Row 1 is the report for a broker. A client's list has one row, so the call must do
        // nothing, just like row 7 for either role.
        s.presentSelectedDropdownVC(1);
        EXPECT_EQ(s.reportCalls, c.role == Role::Broker ? 1 : 0);
        s.presentSelectedDropdownVC(7);
        s.setNumberOfSelectedItems(0);
        EXPECT_EQ(bar->selectType(), ListingTopViewSelectType::none);
        // Destroyed here because make() builds the new screen before it lets go of the old one,
        // which would leave two shown windows for a moment.
        screen.reset();
    }
}

TEST_F(TagScreens, SelectAllButtonsCloseTheDropdownAndReload)
{
    TestTagsScreen& s = make();
    s.showBarView(BarViewType::dropdownBar, false);
    s.setNumberOfSelectedItems(2);
    ListingTopView* bar = s.dropdownBarView();
    // The panel is opened first, so that the checks at the end can see the buttons close it.
    bar->moreActionButtonTouched(nullptr);
    testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
    bar->multiSelectButtonTouched(nullptr, State::selected);
    testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
    bar->multiSelectButtonTouched(nullptr, State::deselected);
    // A button without a state asks for nothing: three touches leave two entries, true for
    // selected and false for deselected.
    bar->multiSelectButtonTouched(nullptr, std::nullopt);
    testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
    EXPECT_EQ(s.selectAllCalls, (QList<bool> { true, false }));
    EXPECT_EQ(s.dropdownBarHeight(), 45);
    EXPECT_TRUE(s.tagSearchView()->transparentOverlayView->isHidden());
}

TEST_F(TagScreens, ReloadsPullToRefreshAndTheStripHeight)
{
    TestTagsScreen& s = make();
    // Set after the screen has appeared, so the table shows this row only once it has been
    // reloaded.
    s.others = { tag("a", 1) };
    int completions = 0;
    s.reloadTableView([&completions](bool) { ++completions; });
    // The reload fades the list. After 200 ms the fade is under way and the completion has not
    // run; it runs once, when the list is back at full alpha.
    AnimationClock::advance(200);
    EXPECT_EQ(completions, 0);
    EXPECT_LT(s.tableView()->alpha(), 1);
    testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(s.tableView()->alpha(), 1);
    EXPECT_EQ(s.tableView()->numberOfRows(0), 1);

    s.enablePullToRefresh(true);
    platform::RefreshControl* header = s.tableView()->refreshHeader();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frame().height(), 100);
    // Refreshing is started by hand, as a pull would do. pullToRefresh() must end it before
    // returning, since the clock is not advanced before the check.
    header->beginRefreshing();
    s.pullToRefresh();
    EXPECT_FALSE(header->isRefreshing());
    // The header exists only while pull to refresh is enabled, so code has to expect a null
    // refreshHeader() after this.
    s.enablePullToRefresh(false);
    EXPECT_FALSE(s.tableView()->refreshHeader());

    s.setTableViewBottomInset();
    EXPECT_EQ(s.tableView()->contentInset(), (platform::EdgeInsets { 0, 0, 44, 0 }));

    TagListView* strip = s.tagSearchView()->tagContainerView;
    // Appearing again takes the strip's current height, less 20, as the height of its container.
    s.viewWillAppear(false);
    EXPECT_EQ(s.tagSearchView()->tagContainerHeight(), strip->viewHeight() - 20);

    s.setTextFieldPlaceholder(QStringLiteral("Search tags"));
    EXPECT_EQ(strip->placeholder(), "Search tags");
}

// Putting a tag on the selected items moves the count only for the items that change.
TEST_F(TagScreens, AddOrRemoveTagCounts)
{
    TestTagsScreen& s = make();
    // Each item holds its own copies of the tags, so a count changed in allTags does not reach the
    // items through a shared pointer.
    auto item = [](const QString& id, const QList<Tag>& tags) {
        auto property = std::make_shared<Property>();
        property->setObjectId(id);
        TagList list;
        for (const Tag& t : tags)
            list << std::make_shared<Tag>(t);
        property->setTags(list);
        return Entity(property);
    };
    // Tells, item by item, how many tags match t in both id and value. A 2 in the answer would
    // mean the tag was put on the same item twice, which a total might hide.
    auto copies = [&s](const Tag& t) {
        QList<int> counts;
        for (const Entity& e : s.selectedEntities) {
            int n = 0;
            for (const auto& held : e.tags())
                n += held->id == t.id && *held == t ? 1 : 0;
            counts << n;
        }
        return counts;
    };
    const Tag pool = tag("Pool", 4, 10);
    s.allTags = { pool, tag("Yard", 5) };
    // Only the second item has Pool at the start, so adding it changes two items.
    s.selectedEntities = { item("1", {}), item("2", { pool }), item("3", {}) };

    Tag added = s.addOrRemoveTag(pool, true);
    // The count was 10 and two items gained the tag, so it is now 12; counting all three selected
    // items would give 13. The entry in allTags takes the new count in place, and no second entry
    // is added.
    EXPECT_EQ(added.taggingsCount, 12);
    EXPECT_EQ(copies(pool), (QList<int> { 1, 1, 1 }));
    EXPECT_EQ(s.allTags.size(), 2);
    EXPECT_EQ(s.allTags.first().taggingsCount, 12);
    // Again: nothing changes.
    EXPECT_EQ(s.addOrRemoveTag(added, true).taggingsCount, 12);
    EXPECT_EQ(copies(pool), (QList<int> { 1, 1, 1 }));

    // The tag is taken off the first item behind the screen's back. Removing it then changes the
    // other two only, and 12 goes down to 10.
    s.selectedEntities.first().resetTags({});
    Tag removed = s.addOrRemoveTag(added, false);
    EXPECT_EQ(removed.taggingsCount, 10);
    EXPECT_EQ(copies(pool), (QList<int> { 0, 0, 0 }));
    // Taking a tag off the items does not take it out of allTags.
    EXPECT_EQ(s.allTags.size(), 2);

    // Without the count: the items change, the count does not.
    EXPECT_EQ(s.addOrRemoveTag(removed, true, false).taggingsCount, 10);
    EXPECT_EQ(copies(pool), (QList<int> { 1, 1, 1 }));

    // A tag made on the device (id 0) is carried by an equal tag; a new one joins allTags.
    const Tag fresh = tag("Fresh", 0, 0);
    // The last item already carries the tag before the call, so two of three gain it and the count
    // goes from 0 to 2, while all three are found to hold it afterwards.
    s.selectedEntities.last().addTag(std::make_shared<Tag>(fresh));
    EXPECT_EQ(s.addOrRemoveTag(fresh, true).taggingsCount, 2);
    EXPECT_EQ(s.allTags.size(), 3);
    EXPECT_EQ(s.countNumberOfExistingTag(fresh, s.selectedEntities), 3);

    s.selectedEntities.clear();
    // With nothing selected the count stays at 4, yet the tag still joins allTags and can be found
    // by name.
    EXPECT_EQ(s.addOrRemoveTag(tag("Lonely", 9, 4), true).taggingsCount, 4);
    EXPECT_EQ(s.allTags.size(), 4);
    EXPECT_EQ(s.tagByName("Lonely")->id, 9);
    EXPECT_FALSE(s.tagByName("lonely"));
}

TEST_F(TagScreens, DuplicatedAndDeletedTags)
{
    // The item and allTags both start with the source tag, so the checks can tell naming a copy
    // from putting it on the items.
    TestTagsScreen& s = make();
    auto property = std::make_shared<Property>();
    property->setObjectId(QStringLiteral("1"));
    property->setTags({ std::make_shared<Tag>(tag("Pool", 4)) });
    s.selectedEntities = { Entity(property) };
    s.allTags = { tag("Pool", 4) };

    // The copy of a tag that is not chosen only names the copy.
    s.duplicatedTag(tag("Pool copy", 8, 1), tag("Pool", 4));
    EXPECT_EQ(s.duplicatedTagName, "Pool copy");
    EXPECT_TRUE(s.selectedTags.isEmpty());
    EXPECT_EQ(property->tags().size(), 1);

    // The copy of a chosen tag is chosen like it and put on the items.
    s.selectedTagNameSet.insert(QStringLiteral("Pool"));
    // What decides is whether the source's text is in selectedTagNameSet. The copy arrives with a
    // count of 1, and the one selected item that gains it makes that 2.
    s.duplicatedTag(tag("Pool 2", 9, 1), tag("Pool", 4));
    EXPECT_EQ(s.duplicatedTagName, "Pool 2");
    ASSERT_EQ(s.selectedTags.size(), 1);
    EXPECT_EQ(s.selectedTags.first().originalName, "Pool 2");
    EXPECT_EQ(property->tags().size(), 2);
    EXPECT_EQ(s.allTags.last().taggingsCount, 2);

    // Deleting leaves the strip with the tag as received.
    s.deletedTag(tag("Pool 2", 9, 2));
    EXPECT_TRUE(s.selectedTags.isEmpty());
    EXPECT_EQ(property->tags().size(), 1);
    // The tag can still be found by name after the deletion, with a count lowered by the one item
    // that held it: 2 less 1.
    EXPECT_EQ(s.tagByName("Pool 2")->taggingsCount, 1);
}

TEST_F(TagScreens, ANewTagIsScrolledToAndFlashed)
{
    // Only 300 high: twelve rows of 54 need 648, so row 8 starts below the visible part and the
    // list has to scroll to reach it.
    TestTagsScreen& s = make(390, 300);
    for (int i = 0; i < 12; ++i)
        s.others << tag(QStringLiteral("tag %1").arg(i, 2, 10, QChar(u'0')), i + 1);
    // The names run from "tag 00" to "tag 11", so the number in the name is also the row.
    s.reloadTableViewData();
    s.tableView()->layoutIfNeeded();
    // A name that no row carries must leave the list where it is.
    s.scrollToNewTag(QStringLiteral("nothing"));
    EXPECT_EQ(s.tableView()->contentOffset().y(), 0);

    s.scrollToNewTag(QStringLiteral("tag 08"));
    testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
    EXPECT_GT(s.tableView()->contentOffset().y(), 0);
    auto* row = dynamic_cast<TagTableViewCell*>(s.tableView()->cellForRow(IndexPath(0, 8)));
    ASSERT_TRUE(row);
    // The flash ran out to white.
    EXPECT_EQ(row->slideableBackgroundView->backgroundColor(), QColor(Qt::white));

    // A view answers the value an animation goes to: grey once the flash has begun, white once it fades out.
    s.scrollToNewTag(QStringLiteral("tag 08"));
    // The steps add up to 200, 400, 900 and 1800 ms after the call. At 200 the flash has not
    // begun, at 400 the row is heading for grey, and by 900 it is on its way back to white, where
    // it stays.
    AnimationClock::advance(200);
    EXPECT_EQ(row->slideableBackgroundView->backgroundColor(), QColor(Qt::white));
    AnimationClock::advance(200);
    QColor grey(Qt::lightGray);
    grey.setAlphaF(0.35f);
    EXPECT_EQ(row->slideableBackgroundView->backgroundColor(), grey);
    AnimationClock::advance(500);
    EXPECT_EQ(row->slideableBackgroundView->backgroundColor(), QColor(Qt::white));
    AnimationClock::advance(900);
    EXPECT_EQ(row->slideableBackgroundView->backgroundColor(), QColor(Qt::white));

    // A timer without a row does nothing.
    s.timerHandler(QVariant());
    s.timerHandler(QVariant(QStringLiteral("8")));
}

// The row builders: texts, marks, bells and heights.
TEST_F(TagScreens, TagRowsTable)
{
    TestTagsScreen& s = make();
    struct Case
    {
        qint64 count;
        bool selected;
        bool alerted;
        QString text;
    };
    // A count of zero or less shows the name alone, 1 takes the singular and more take the plural.
    // The marks vary separately from the count, so each has to come from its own field.
    const QList<Case> cases {
        { 0, false, false, "Pool" },
        { -1, true, true, "Pool" },
        { 1, true, false, "Pool   1 item" },
        { 12, false, true, "Pool   12 items" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Tag t = tag("Pool", 1, c.count);
        t.isSelected = c.selected;
        t.isAlerted = c.alerted;
        s.others = { t };
        s.reloadTableViewData();
        s.tableView()->layoutIfNeeded();
        auto* row = dynamic_cast<TagTableViewCell*>(s.tableView()->cellForRow(IndexPath(0, 0)));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->titleLabel->text(), c.text);
        EXPECT_EQ(row->activeImageView->image(), UIImage::named(c.selected ? "active" : "inactive").value());
        // An alerted tag's button shows the "off" bell, while a separate image marks the row. The
        // two must change together.
        EXPECT_EQ(row->notificationButton->image(platform::ControlState::normal),
            UIImage::named(c.alerted ? "iosNotificationsOff" : "iosNotifications").value());
        EXPECT_EQ(row->notificationImageView->isHidden(), !c.alerted);
        EXPECT_EQ(row->frame().height(), 54);
    }
    // A name longer than the row gives way to the count, which ends the line whole within the label (the
    // label's own cut had taken the count off the end).
    {
        // Ten times twenty characters, less the trimmed space, makes 199, far more than one row
        // can show.
        const QString longName = QString(QStringLiteral("Weekend open houses ")).repeated(10).trimmed();
        s.others = { tag(longName, 1, 12) };
        s.reloadTableViewData();
        s.tableView()->layoutIfNeeded();
        auto* row = dynamic_cast<TagTableViewCell*>(s.tableView()->cellForRow(IndexPath(0, 0)));
        ASSERT_TRUE(row);
        const QString shown = row->titleLabel->text();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("…   12 items"))) << shown.toStdString();
        // What stands before the ellipsis must be the true beginning of the name.
        EXPECT_TRUE(longName.startsWith(shown.left(shown.indexOf(u'…'))));
        // Measured with practically unlimited width, the text must fit the label as it is, so the
        // label has no reason to cut it again. Half a pixel allows for rounding.
        EXPECT_LE(row->titleLabel->sizeThatFits(QSizeF(10000, 54)).width(), row->titleLabel->frame().width() + 0.5);
    }
    // Both heights are fixed: they need no table and do not depend on the section or row.
    EXPECT_EQ(TableViewCell::tagHeaderViewHeight(nullptr, 3), 42);
    EXPECT_EQ(TableViewCell::tagCellHeight(nullptr, IndexPath(4, 4)), 54);
    std::unique_ptr<platform::View> header(TableViewCell::tagHeaderView(s.tableView(), 0, "Other Tags"));
    // The view is built 30 high although its section is given 42, so the two numbers should not be
    // taken for one another.
    EXPECT_EQ(header->frame().height(), 30);
    EXPECT_EQ(header->frame().width(), s.tableView()->frame().width());
    // A table without tag rows still gets a row.
    platform::TableView plain;
    // The fallback is declared after the table and so destroyed before it. In Qt a child that goes
    // first leaves its parent's list, and the cell is not deleted twice.
    std::unique_ptr<platform::TableViewCell> fallback(TableViewCell::tag(tag("x", 1), &plain, IndexPath()));
    EXPECT_FALSE(dynamic_cast<TagTableViewCell*>(fallback.get()));
}

TEST_F(TagScreens, TheSwipeHintReturnsTheRowToItsFrame)
{
    TestTagsScreen& s = make();
    s.others = { tag("a", 1), tag("b", 2) };
    s.reloadTableViewData();
    s.tableView()->layoutIfNeeded();
    auto* first = dynamic_cast<TagTableViewCell*>(s.tableView()->cellForRow(IndexPath(0, 0)));
    auto* second = dynamic_cast<TagTableViewCell*>(s.tableView()->cellForRow(IndexPath(0, 1)));
    ASSERT_TRUE(first && second);
    const QRectF before = first->slideableView()->frame();
    TableViewCell::bounceTagCell(s.tableView());
    AnimationClock::advance(250);
    // A view answers the value its animation is heading for, so this is exactly 55 to the left
    // even in mid-movement. Only the first row hints; the second stays at 0.
    EXPECT_EQ(first->slideableView()->frame().x(), before.x() - 55);
    EXPECT_EQ(second->slideableView()->frame().x(), 0);
    testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
    EXPECT_EQ(first->slideableView()->frame(), before);
    // A missing table is accepted and nothing happens.
    TableViewCell::bounceTagCell(nullptr);
}

// The screen side of a row's swipe: nothing scrolls, nothing is recorded.
struct QuietSlideDelegate : SlideableCellDelegate
{
    // Answers that the table is not scrolling, so a row asking before it slides is not held back.
    // The rest does nothing, as the test looks at the row alone.
    bool tableViewIsScrolling() const override { return false; }
    void setTableViewIsScrolling(bool) override { }
    void beganInteractionWithCell(QWidget*) override { }
    void openedCell(QWidget*) override { }
    void closedCell(QWidget*) override { }
    void lockTableViewScroll() override { }
    void unlockTableViewScroll() override { }
};

// A drag on the window opens a row's buttons (a row slides only for a screen that coordinates it).
TEST_F(TagScreens, ADragOpensARow)
{
    QuietSlideDelegate slides;
    TestTagsScreen& s = make(390, 760, true);
    s.others = { tag("a", 1) };
    s.reloadTableViewData();
    s.tableView()->layoutIfNeeded();
    auto* row = dynamic_cast<TagTableViewCell*>(s.tableView()->cellForRow(IndexPath(0, 0)));
    ASSERT_TRUE(row);
    row->delegate = &slides;
    // The drag and the snap after it run on the real clock here; in manual mode nothing would
    // advance the snap while the test waits.
    AnimationClock::setMode(AnimationClock::Mode::realTime);
    // The drag goes 180 to the left, at 27, the middle of a row 54 high.
    uitest::drag(row, QPointF(300, 27), QPointF(120, 27));
    // The snap after the release runs in real time: until it has ended.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        // Both conditions are needed: the state alone does not show that the movement has ended,
        // and the frame is checked next.
        return row->state() == State::open
            && !platform::isAnimating(row->slideableView(), platform::AnimatableProperty::frame);
    }));
    EXPECT_EQ(row->state(), State::open);
    // An open row rests with the right edge of its sliding part at minX, which leaves the buttons
    // uncovered.
    EXPECT_EQ(row->slideableView()->frame().right(), row->minX());
    AnimationClock::setMode(AnimationClock::Mode::manual);
}

// ---- Gallery

void save(QWidget* view, const QString& name)
{
    // Every picture is taken after the same 4000 ms of animation time, so that no movement is
    // caught halfway.
    testsupport::saveToGallery(view, name, { .advanceMs = 4000, .frameMs = 1000 });
}

TEST_F(TagScreens, Gallery)
{
    for (const bool phone : { true, false }) {
        // The profile is set before the screen is made, because the screen is built for the
        // current device.
        useDevice(phone);
        const QString device = phone ? QStringLiteral("phone") : QStringLiteral("tablet");
        const double width = phone ? 390 : 420;
        const double height = phone ? 760 : 1000;

        TestTagsScreen& s = make(width, height);
        // The rows together show the variants: shared, alerted, selected, system, without a count,
        // and a name with & and an emoji.
        Tag shared = tag("Clients: Upper West", 1, 4);
        shared.clientID = 9;
        shared.isAlerted = true;
        shared.isSelected = true;
        Tag favourites = tag("Favourites", 2, 1);
        favourites.isSelected = true;
        Tag system = tag("Open house this week", 3, 12);
        system.context = TagContext::System;
        s.shared = { shared };
        s.others = { favourites, system, tag("Waterfront", 4, 0), tag("A&B Lofts 🏠", 5, 2) };
        s.addOrRemove(true, shared);
        s.addOrRemove(true, favourites);
        // Called after the tags are chosen, so the strip's container takes a height that counts
        // their bubbles.
        s.viewWillAppear(false);
        s.reloadAllTagData();
        s.showBarView(BarViewType::none, false);
        testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
        s.tableView()->layoutIfNeeded();
        // Section 1, row 1 is the system tag, as Favourites comes before it. It is opened so that
        // the picture also shows the buttons under a row.
        if (auto* row = dynamic_cast<TagTableViewCell*>(s.tableView()->cellForRow(IndexPath(1, 1))))
            row->animateOpen(row->slideableView()->frame());
        save(s.view(), QStringLiteral("tag-rows-%1.png").arg(device));

        s.showBarView(BarViewType::createButton, false);
        // The text follows the bar, since the button appears only once there is something to
        // create.
        s.tagListViewSearch(s.tagSearchView()->tagContainerView, QStringLiteral("Penthouse"));
        save(s.view(), QStringLiteral("tag-list-bars-%1.png").arg(device));

        s.showBarView(BarViewType::dropdownBar, false);
        s.setTotalNumberOfItems(19, EntitySorting::name(s.currentSort()));
        s.showSortPanel(true);
        save(s.view(), QStringLiteral("tag-list-sort-%1.png").arg(device));
        // The sort panel is closed and settled before the next one opens in the same bar.
        s.showSortPanel(false);
        testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });

        signInAs(Role::Broker);
        // Selecting items comes first: it puts the bar in multiselect, where the more-actions
        // panel belongs, and a broker gets all three rows in it.
        s.setNumberOfSelectedItems(3);
        s.showMoreOptionDropdown(true);
        save(s.view(), QStringLiteral("tag-list-more-%1.png").arg(device));
        // The phone screen is gone before the next round switches to the tablet profile.
        screen.reset();
    }
}

} // namespace
