// The neighborhood picker on a phone and a tablet over the sample market's geography, loaded from a seeded
// stand-in server; the screens are rendered to gallery/neighborhood-picker-*.png beside the test executables.
#include "Veltmoor/Search/NeighborhoodSearchViewController.h"
#include "Veltmoor/Constants/UIConstantsSearchTable.h"

#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Search/NeighborhoodTagListViewController.h"
#include "VeltmoorUI/TagListView/cell/TagCollectionViewCell.h"
#include "VeltmoorUI/TagListView/cell/TagView/TagView.h"
#include "platform/ui/SceneRegistry.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Search/City.h"
#include "Veltmoor/Search/GeographicalScope.h"
#include "Veltmoor/Search/NeighborhoodSelectorTableViewCell.h"
#include "Veltmoor/Search/Region.h"
#include "platform/core/FileLocations.h"
#include "platform/core/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "support/Gallery.h"
#include "support/ScreenFixture.h"

#include "support/StandInServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "support/WindowInput.h"

#include <gtest/gtest.h>

namespace {

// Puts the neighborhood picker on a phone or tablet screen over a region loaded from a seeded
// server, drives it by row taps, button actions or clicks on the window, and checks rows, tokens
// and selection together. The region's scopes are the shared state: the picker changes their
// selected and expanded flags, and the tests read the same objects back. The owner declared here
// counts the reported selection changes and keeps the ids handed over when the search ends. The
// server lives for the whole suite, while the region is loaded again and cleared before each test.
struct RecordingOwner : NeighborhoodSearchSelectionDelegate
{
    void didEnterSearchWithNeighborhoods(const QList<qint64>& ids) override { entered.append(ids); }
    void didChangeNeighborhoodSelection() override { ++changes; }
    QList<QList<qint64>> entered;
    int changes = 0;
};

class NeighborhoodPicker : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Started once for the suite and held by a plain pointer, so TearDownTestSuite has to
        // delete it.
        server = new testsupport::StandInServer({ "--seed", "--seed-size", "40" });
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(server->isRunning());
        // The file root, the preferences and the service address are set before the region is
        // loaded, so that the load already works with this test's own directory and server.
        platform::FileLocations::setRoot(m_dir.path());
        platform::PreferenceStore::resetStandard();
        APIClient::setRootURL(server->rootURL());
        platform::Keyboard::shared().setFollowsFocus(false);
        // The optional keeps "no answer yet" apart from "answered with failure": the wait ends on
        // either, and the value is checked afterwards.
        std::optional<bool> loaded;
        Region::initializeRegion([&](bool ok) { loaded = ok; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return loaded.has_value(); }, 10000));
        ASSERT_TRUE(*loaded);
        region = Region::sharedInstance();
        ASSERT_TRUE(region && region->citiesCount() > 0);
        // Starts with nothing chosen, whatever flags the shared region holds after the load.
        region->deselectAll();
    }
    void TearDown() override
    {
        // The screen is destroyed first, while the region and the shared managers still exist. The
        // navigation manager then gives up its container, so that nothing of this screen is
        // carried into the next test.
        ui.reset();
        NavigationManager::sharedInstance().setContainer(nullptr);
        platform::Keyboard::shared().setFollowsFocus(true);
        DeviceManager::sharedInstance().reset();
        platform::PreferenceStore::resetStandard();
        platform::FileLocations::setRoot(QString());
    }

    // Builds a new screen for the profile and presents the given picker, or a plain one when none
    // is passed. Each call replaces the previous screen, so pickers and cells obtained earlier
    // must not be used again.
    NeighborhoodSearchViewController* show(
        const platform::DeviceProfile& profile, NeighborhoodSearchViewController* picker = nullptr)
    {
        // Assignment alone would build the new fixture before destroying the old one, and two
        // screens would exist at the same time.
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(profile);
        // The device manager is shared too, so it is reset once the new profile's fixture is in
        // place.
        DeviceManager::sharedInstance().reset();
        if (!picker)
            picker = new NeighborhoodSearchViewController;
        // The owner and the region are handed over before the picker is presented, so its first
        // layout already has rows to show.
        picker->searchModelDelegate = &owner;
        picker->setRegion(region);
        picker->resetNeighborhoods();
        ui->show(new platform::NavigationController(picker));
        // Laid out at once, the outer view before the table inside it, so that cells can be asked
        // for without waiting for the event loop.
        picker->view()->layoutIfNeeded();
        picker->tableView()->layoutIfNeeded();
        return picker;
    }

    // Lists the identifiers of all rows from top to bottom. Cells are asked for one at a time,
    // each after scrolling to its row, because a table need not hold cells for rows outside the
    // visible part. The table ends at the top, so callers scroll again before touching a cell.
    static QStringList rowIds(NeighborhoodSearchViewController* picker)
    {
        QStringList ids;
        for (int row = 0; row < picker->tableView()->numberOfRows(0); ++row) {
            picker->tableView()->scrollToRow({ 0, row }, platform::TableView::ScrollPosition::none, false);
            // A row without a cell would be left out and shift the later entries. rowOf uses the
            // position in this list as the row number and so relies on every row giving a cell.
            if (auto* cell = picker->tableView()->cellForRow({ 0, row }))
                ids.append(cell->accessibilityIdentifier());
        }
        picker->tableView()->scrollToRow({ 0, 0 }, platform::TableView::ScrollPosition::top, false);
        return ids;
    }

    // Returns the first row whose identifier begins with the prefix, or -1. A prefix is enough
    // because cities and groups may carry a count after the name. For those, callers add the blank
    // after the name, so that "North" does not also find "Northside".
    static int rowOf(NeighborhoodSearchViewController* picker, const QString& idPrefix)
    {
        const QStringList ids = rowIds(picker);
        for (int i = 0; i < ids.size(); ++i) {
            if (ids[i].startsWith(idPrefix))
                return i;
        }
        return -1;
    }

    static inline testsupport::StandInServer* server = nullptr;
    std::shared_ptr<Region> region;
    RecordingOwner owner;
    std::unique_ptr<uitest::ScreenFixture> ui;
    testsupport::TempDir m_dir;
};

TEST_F(NeighborhoodPicker, PickAGroupAndANeighborhoodOnPhoneAndTablet)
{
    const std::shared_ptr<City> city = region->cities().first();
    const auto groups = city->constituentScopes();
    // Two groups are needed so that the single neighborhood lies outside the group that is chosen
    // as a whole.
    ASSERT_GE(groups.size(), 2);
    const auto group = groups.at(0);
    const auto otherGroup = groups.at(1);
    ASSERT_FALSE(otherGroup->constituentScopes().isEmpty());
    const auto neighborhood = otherGroup->constituentScopes().first();

    const QList<std::pair<QString, platform::DeviceProfile>> devices
        = { { "phone", platform::DeviceProfile::phone() }, { "tablet", platform::DeviceProfile::tablet() } };
    for (const auto& [device, profile] : devices) {
        SCOPED_TRACE(device.toStdString());
        // Both devices work on the same region object, so the selection and the owner's records
        // are cleared before the second round.
        region->deselectAll();
        owner = RecordingOwner();
        NeighborhoodSearchViewController* picker = show(profile);
        EXPECT_EQ(picker->title(), QStringLiteral("NEIGHBORHOODS"));
        // Only the cities show at first, collapsed.
        EXPECT_EQ(picker->tableView()->numberOfRows(0), region->citiesCount());

        // Expanding the city shows its groups and their neighborhoods below it.
        auto* cityCell
            = dynamic_cast<NeighborhoodGroupSelectorTableViewCell*>(picker->tableView()->cellForRow({ 0, 0 }));
        ASSERT_TRUE(cityCell);
        // With nothing chosen the identifier ends in the blank after the name. Once something is
        // chosen, the count in brackets follows it.
        EXPECT_EQ(cityCell->accessibilityIdentifier(), QStringLiteral("City-") + city->name() + QLatin1Char(' '));
        cityCell->chevronUpButton()->sendActions(platform::ControlEvent::touchUpInside);
        uitest::ScreenFixture::settle();
        // Each group adds one row for itself and one for each of its neighborhoods: groups of 3
        // and 2 would add 4 + 3 = 7 rows below the city.
        int shown = 0;
        for (const auto& g : groups)
            shown += 1 + int(g->constituentScopes().size());
        EXPECT_EQ(picker->tableView()->numberOfRows(0), region->citiesCount() + shown);

        // Pick a group and a neighborhood of another group.
        const int groupRow = rowOf(picker, QStringLiteral("District-") + group->name() + QLatin1Char(' '));
        ASSERT_GE(groupRow, 0);
        picker->tableView()->tapRow({ 0, groupRow });
        // Looked up only after the group was tapped, so that the row number belongs to the table
        // as it is now.
        const int neighborhoodRow = rowOf(picker, QStringLiteral("Neighborhood-") + neighborhood->name());
        ASSERT_GE(neighborhoodRow, 0);
        picker->tableView()->tapRow({ 0, neighborhoodRow });
        uitest::ScreenFixture::settle();
        EXPECT_TRUE(group->selected());
        EXPECT_TRUE(neighborhood->selected());
        // Each of the two taps is reported once, however many neighborhoods the group covers.
        EXPECT_EQ(owner.changes, 2);
        // The whole group is one token; its neighborhoods get none of their own.
        EXPECT_EQ(picker->tagContainerView()->numberOfItems(), 2);
        // The city counts what is chosen inside it and shows the partial box.
        const int expected = int(group->constituentScopes().size()) + 1;
        // A group of 4 plus the one neighborhood elsewhere would give "City-" and the name,
        // followed by "(5)".
        EXPECT_TRUE(rowIds(picker).contains(
            QStringLiteral("City-%1 (%2)").arg(city->name()).arg(expected)));
        // The chips and the field stand in from the screen's side as the form's row titles do.
        platform::CollectionView* chips = picker->tagContainerView()->collectionView();
        for (int item = 0; item < 2; ++item) {
            platform::CollectionViewCell* chip = chips->cellForItem({ 0, item });
            ASSERT_TRUE(chip);
            // Chips and picker have different coordinate systems, so the edge is converted into
            // the picker's view before it is compared with the inset.
            EXPECT_GE(chip->convertRect(chip->bounds(), picker->view()).left(),
                UIConstants::SearchTable::Cell::sideInset) << "chip " << item;
        }
        platform::TextField* field = picker->tagContainerView()->searchTextField();
        EXPECT_GE(field->convertRect(field->bounds(), picker->view()).left(), UIConstants::SearchTable::Cell::sideInset);
        testsupport::saveToGallery(ui->screen.get(), QStringLiteral("neighborhood-picker-") + device + QStringLiteral(".png"));

        // Typing into the token list filters every level by its own name.
        auto* editor = picker->tagContainerView()->searchTextField()
            ? picker->tagContainerView()->searchTextField()->findChild<QLineEdit*>()
            : nullptr;
        // The editor is the Qt line edit inside the field. Without it the key events below would
        // have nowhere to go.
        ASSERT_TRUE(editor);
        // Real key events test the whole path from the field to the model's filter, which a direct
        // call of filter() would leave out.
        QTest::keyClicks(editor, neighborhood->name().left(4));
        EXPECT_TRUE(picker->viewModel().isFiltering());
        EXPECT_TRUE(rowIds(picker).contains(QStringLiteral("Neighborhood-") + neighborhood->name()));
        testsupport::saveToGallery(ui->screen.get(), QStringLiteral("neighborhood-picker-filtered-") + device + QStringLiteral(".png"));

        // Removing a token deselects its place.
        picker->tagContainerView()->setSearchText(QString());
        // The filter is cleared by its own call and not left to follow from the text set in code.
        picker->viewModel().filter(QString());
        const int changesBefore = owner.changes;
        // The chips are laid out now so that their remove buttons exist when they are searched
        // for.
        picker->tagContainerView()->collectionView()->layoutIfNeeded();
        platform::Button* remove = nullptr;
        // The buttons of all chips are alike except for their identifier, which ends in the name
        // of the place they remove.
        for (auto* button : picker->tagContainerView()->findChildren<platform::Button*>()) {
            if (button->accessibilityIdentifier() == QStringLiteral("Remove Button: ") + neighborhood->name())
                remove = button;
        }
        ASSERT_TRUE(remove);
        remove->sendActions(platform::ControlEvent::touchUpInside);
        EXPECT_FALSE(neighborhood->selected());
        EXPECT_EQ(owner.changes, changesBefore + 1);

        // Ending the search is what hands the choice to the owner. The ids passed on are reference
        // ids, not the ids of the scopes.
        picker->neighborhoodSearchShouldEnd();
        ASSERT_EQ(owner.entered.size(), 1);
        EXPECT_EQ(owner.entered.first(), region->selectedNeighborhoodRefIDs());
    }
}

// As a user meets it, with clicks on the screen's window: the down arrow of a ticked group opens it and keeps its
// tick, the arrow of another shows that group's neighborhoods, and a click on one of them chooses it alone.
TEST_F(NeighborhoodPicker, ClicksOnTheArrowOpenAGroupAndOneNeighborhoodCanBeChosen)
{
    const std::shared_ptr<City> city = region->cities().first();
    const auto groups = city->constituentScopes();
    ASSERT_GE(groups.size(), 2);
    const auto ticked = groups.at(0);
    const auto other = groups.at(1);
    ASSERT_FALSE(other->constituentScopes().isEmpty());
    const auto neighborhood = other->constituentScopes().first();
    NeighborhoodSearchViewController* picker = show(platform::DeviceProfile::phone());
    // Clicks need a window that is really on screen, so the test waits until it is exposed.
    ui->screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
    platform::TableView* table = picker->tableView();
    // Brings the row to the middle, where it can be clicked, and returns its cell, or null when
    // the row is not a city or group. Scrolling may give a cell to another row, so the cell is
    // fetched again for each use.
    auto groupCell = [&](int row) {
        table->scrollToRow({ 0, row }, platform::TableView::ScrollPosition::middle, false);
        table->layoutIfNeeded();
        return dynamic_cast<NeighborhoodGroupSelectorTableViewCell*>(table->cellForRow({ 0, row }));
    };

    // The city's arrow opens the city and chooses nothing.
    NeighborhoodGroupSelectorTableViewCell* cityCell = groupCell(0);
    ASSERT_TRUE(cityCell);
    uitest::click(cityCell->chevronUpButton());
    uitest::ScreenFixture::settle();
    EXPECT_TRUE(city->isExpanded());
    EXPECT_FALSE(city->selected());
    // Opening a city is not a selection change, so the owner hears nothing.
    EXPECT_EQ(owner.changes, 0);
    int shown = 0;
    for (const auto& g : groups)
        shown += 1 + int(g->constituentScopes().size());
    EXPECT_EQ(table->numberOfRows(0), region->citiesCount() + shown);

    // A click on a group's name ticks it; its arrow then opens it and the tick stays.
    const int tickedRow = rowOf(picker, QStringLiteral("District-") + ticked->name() + QLatin1Char(' '));
    ASSERT_GE(tickedRow, 0);
    NeighborhoodGroupSelectorTableViewCell* tickedCell = groupCell(tickedRow);
    ASSERT_TRUE(tickedCell);
    // The click lands on the name, away from the arrow, because the two parts of the row do
    // different things.
    uitest::click(tickedCell->cellTitleLabel());
    uitest::ScreenFixture::settle();
    EXPECT_TRUE(ticked->selected());
    EXPECT_EQ(picker->tagContainerView()->numberOfItems(), 1);
    const QString firstInside = QStringLiteral("Neighborhood-") + ticked->constituentScopes().first()->name();
    // The groups are already open when the city opens, so the first click on the arrow closes this
    // one and the second opens it again.
    for (const bool open : { false, true }) {
        SCOPED_TRACE(open ? "opened" : "closed");
        // The row number stays right in both rounds, since opening or closing the group changes
        // only the rows below it.
        uitest::click(groupCell(tickedRow)->chevronUpButton());
        uitest::ScreenFixture::settle();
        EXPECT_EQ(ticked->isExpanded(), open);
        EXPECT_EQ(rowIds(picker).contains(firstInside), open);
        EXPECT_TRUE(ticked->selected()) << "the arrow kept the tick";
        EXPECT_EQ(picker->tagContainerView()->numberOfItems(), 1) << "and the chip";
    }

    // In another group, opened, a click on one neighborhood chooses that one alone.
    EXPECT_TRUE(other->isExpanded());
    EXPECT_FALSE(other->selected());
    const int neighborhoodRow = rowOf(picker, QStringLiteral("Neighborhood-") + neighborhood->name());
    ASSERT_GE(neighborhoodRow, 0);
    // rowOf left the table at its top, so the row has to be brought into view before it can be
    // clicked.
    table->scrollToRow({ 0, neighborhoodRow }, platform::TableView::ScrollPosition::middle, false);
    table->layoutIfNeeded();
    platform::TableViewCell* neighborhoodCell = table->cellForRow({ 0, neighborhoodRow });
    ASSERT_TRUE(neighborhoodCell);
    uitest::click(neighborhoodCell);
    uitest::ScreenFixture::settle();
    EXPECT_TRUE(neighborhood->selected());
    EXPECT_FALSE(other->selected());
    for (const auto& sibling : other->constituentScopes()) {
        if (sibling != neighborhood) {
            EXPECT_FALSE(sibling->selected()) << qPrintable(sibling->name());
        }
    }
    // One token for the ticked group and one for the neighborhood.
    EXPECT_EQ(picker->tagContainerView()->numberOfItems(), 2);
    testsupport::saveToGallery(ui->screen.get(), QStringLiteral("neighborhood-picker-group-opened-phone.png"));
}

TEST_F(NeighborhoodPicker, NoMatchShowsOneRowThatCannotBeChosen)
{
    NeighborhoodSearchViewController* picker = show(platform::DeviceProfile::phone());
    // The filter is set on the model directly, and the table has to follow without being told to
    // reload.
    picker->viewModel().filter(QStringLiteral("zzzzzz"));
    // The single row is the message that nothing was found. It stands for no place, so a tap on it
    // must not reach the selection.
    ASSERT_EQ(picker->tableView()->numberOfRows(0), 1);
    auto* cell = dynamic_cast<NeighborhoodSelectorTableViewCell*>(picker->tableView()->cellForRow({ 0, 0 }));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->noResultsText()->isHiddenView());
    picker->tableView()->tapRow({ 0, 0 });
    EXPECT_EQ(owner.changes, 0);
    EXPECT_TRUE(region->selectedTags().isEmpty());
}

TEST_F(NeighborhoodPicker, CellsShowTheirBoxesAndChevrons)
{
    // The cells are built on their own here, without a picker or a table.
    NeighborhoodGroupSelectorTableViewCell group(QStringLiteral("NeighborhoodSelectorTableViewCellCityReuseId"));
    group.isPartialSelected = true;
    // The box image is chosen in setSelected, so it is called again after each change of the
    // partial flag.
    group.setSelected(false, false);
    EXPECT_EQ(group.checkmark()->image(), NeighborhoodGroupSelectorTableViewCell::checkboxPartialSelectionImage());
    // The partial flag is still on at this point: full selection wins over it.
    group.setSelected(true, false);
    EXPECT_EQ(group.checkmark()->image(), NeighborhoodGroupSelectorTableViewCell::checkboxSelectedImage());
    group.isPartialSelected = false;
    group.setSelected(false, false);
    EXPECT_EQ(group.checkmark()->image(), NeighborhoodGroupSelectorTableViewCell::checkboxImage());

    struct Listener : NeighborhoodGroupSelectorTableViewCellDelegate
    {
        void neighborhoodGroupSelectorTableViewCell(NeighborhoodGroupSelectorTableViewCell*, bool expand) override
        {
            calls.append(expand);
        }
        QList<bool> calls;
    } listener;
    group.delegate = &listener;
    // A new cell counts as expanded, so the first touch reports false and the second true. The
    // cell keeps that state itself and passes on the new value.
    group.expandButtonTouched();
    group.expandButtonTouched();
    EXPECT_EQ(listener.calls, (QList<bool> { false, true }));
    EXPECT_TRUE(group.isExpanded());

    NeighborhoodSelectorTableViewCell row;
    // One cell takes both roles in turn, as happens when a table reuses it. The second set-up has
    // to undo the first: show the title and the box, and hide the message.
    row.setUpAsNoResultsCell();
    row.setUpAsNeighborhoodCell(QStringLiteral("Pier"));
    EXPECT_FALSE(row.cellTitleLabel()->isHiddenView());
    EXPECT_FALSE(row.checkmarkImageView()->isHiddenView());
    EXPECT_TRUE(row.noResultsText()->isHiddenView());
    row.setEnabled(false);
    row.setSelected(false, false);
    EXPECT_EQ(row.cellTitleLabel()->textColor(), QColor(Qt::lightGray));
    // Selecting a disabled row does not bring back the normal text colour.
    row.setSelected(true, false);
    EXPECT_EQ(row.cellTitleLabel()->textColor(), QColor(Qt::lightGray));
}

// The row of the token called `name` in the picker's token list; -1 when there is none.
int tokenRow(NeighborhoodSearchViewController* picker, const QString& name)
{
    // The model's tags are in the same order as the chips, so the index found here is also the
    // chip's row. The first match wins if two places share a name.
    const auto tags = picker->viewModel().selectedTags();
    for (int row = 0; row < tags.size(); ++row) {
        if (tags.at(row)->name() == name)
            return row;
    }
    return -1;
}

TEST_F(NeighborhoodPicker, RemovingATokenKeepsTheTokenListInStepWithTheSelection)
{
    // The table view of tokens is updated step by step, so the number of items it is told to drop
    // must match what the model dropped. Removing one group can take several tokens with it, which
    // is the case that is easy to get wrong.
    const std::shared_ptr<City> city = region->cities().first();
    const auto groups = city->constituentScopes();
    ASSERT_GE(groups.size(), 2);
    const auto group = groups.at(0);
    const auto otherGroup = groups.at(1);
    ASSERT_FALSE(group->constituentScopes().isEmpty());
    ASSERT_GE(otherGroup->constituentScopes().size(), 2);
    const auto lone = otherGroup->constituentScopes().at(0);
    const auto secondLone = otherGroup->constituentScopes().at(1);

    // The selection is kept as a function because it must run inside the loop, after the previous
    // case was cleared. The remaining number counts tokens, without the search field.
    struct Case
    {
        const char* name;
        std::function<void()> select;
        QString removed;
        int remaining;
    };
    const QList<Case> cases {
        // A group with its neighborhoods takes several tokens at once; one token stays.
        { "group with its neighborhoods, beside another token",
            [&] {
                // Flagging the group and its neighborhoods gives a token to each of them. With a
                // group of 3 and the lone neighborhood there are 1 + 3 + 1 = 5 tokens, and
                // removing the group leaves 1.
                group->selectAllConstituents();
                group->setSelected(true);
                lone->setSelected(true);
            },
            group->name(), 1 },
        // The whole city goes with everything chosen inside it: nothing stays.
        { "city with everything inside it",
            [&] {
                // The city, its groups and all their neighborhoods are flagged, so removing the
                // city's token has to clear three levels at once.
                city->selectAllConstituents();
                city->setSelected(true);
            },
            city->name(), 0 },
        // One of two single tokens: one bubble less, as before.
        { "one of two neighborhoods", [&] {
             lone->setSelected(true);
             secondLone->setSelected(true);
         },
            lone->name(), 1 },
        { "the only token", [&] { lone->setSelected(true); }, lone->name(), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        region->deselectAll();
        owner = RecordingOwner();
        // The places are chosen before the picker is shown, so it opens with its tokens and the
        // owner's count still stands at 0.
        c.select();
        NeighborhoodSearchViewController* picker = show(platform::DeviceProfile::phone());
        TagListView* list = picker->tagContainerView();
        // Reloading gives the collection view a known number of items, against which the update
        // made by the removal is then measured.
        list->collectionView()->reloadData();
        const int before = int(picker->viewModel().selectedTags().size());
        ASSERT_EQ(list->collectionView()->numberOfItems(0), before + 1); // the tokens and the search field
        QStringList inconsistencies;
        // Set after the reload, so that what it collects comes from the removal. It is told when
        // an update does not fit the number of items.
        list->collectionView()->onInconsistentUpdate = [&](const QString& error) { inconsistencies << error; };

        const int row = tokenRow(picker, c.removed);
        ASSERT_GE(row, 0);
        // Calls the list's delegate directly with the row, so no remove button has to be found
        // first.
        list->delegate->tagListViewRemoveTagAtRow(list, row);
        uitest::ScreenFixture::settle();

        EXPECT_TRUE(inconsistencies.isEmpty()) << qPrintable(inconsistencies.join(u'\n'));
        EXPECT_EQ(picker->viewModel().selectedTags().size(), c.remaining);
        EXPECT_EQ(list->numberOfItems(), c.remaining);
        EXPECT_EQ(list->collectionView()->numberOfItems(0), c.remaining + 1);
        // One removal is one change for the owner, even when several tokens go.
        EXPECT_EQ(owner.changes, 1);
        // The search field is the item after the last token, so the loop stops before it.
        for (int item = 0; item < c.remaining; ++item) {
            auto* cell = dynamic_cast<TagCollectionViewCell*>(list->collectionView()->cellForItem({ 0, item }));
            ASSERT_TRUE(cell);
            ASSERT_TRUE(cell->tagView()->label);
            // Comparing the texts place by place also finds a chip that kept an old name although
            // the counts agree.
            EXPECT_EQ(cell->tagView()->label->text(), picker->viewModel().selectedTags().at(item)->name());
        }
    }
}

TEST_F(NeighborhoodPicker, TokensAreTheSelectedPlacesInTheirOwnLook)
{
    const std::shared_ptr<City> city = region->cities().first();
    const auto group = city->constituentScopes().first();
    group->selectAllConstituents();
    group->setSelected(true);
    NeighborhoodSearchViewController* picker = show(platform::DeviceProfile::phone());
    TagListView* list = picker->tagContainerView();
    const auto tags = picker->viewModel().selectedTags();
    // The group's own token comes on top of one for each of its neighborhoods, since all of them
    // carry the flag.
    ASSERT_EQ(tags.size(), 1 + group->constituentScopes().size());
    // The data source counts the tokens alone; the search field that the collection view shows
    // after them is not included.
    ASSERT_EQ(list->dataSource->tagListViewNumberOfItems(list, 0), tags.size());
    for (int row = 0; row < tags.size(); ++row) {
        const platform::IndexPath path(0, row);
        EXPECT_EQ(list->dataSource->tagListViewTextAt(list, path), tags.at(row)->name());
        EXPECT_EQ(list->dataSource->tagListViewTagViewModeAt(list, path), tags.at(row)->tagMode());
        // The list's own colours and font.
        EXPECT_FALSE(list->dataSource->tagListViewColorAt(list, row));
        EXPECT_FALSE(list->dataSource->tagListViewLabelTextColorAt(list, row));
        EXPECT_FALSE(list->dataSource->tagListViewLabelFontAt(list, row));
        EXPECT_FALSE(list->dataSource->tagListViewBorderColorAt(list, row));
    }
}

TEST_F(NeighborhoodPicker, TypedTextFiltersAndClearingTheFieldShowsEveryPlaceAgain)
{
    NeighborhoodSearchViewController* picker = show(platform::DeviceProfile::phone());
    TagListView* list = picker->tagContainerView();
    // The number of rows before any filtering, with the cities still closed.
    const int all = picker->tableView()->numberOfRows(0);
    const QString name = region->cities().first()->name();

    // The delegate is called with the text directly, so the field itself stays empty in this part.
    list->delegate->tagListViewSearch(list, name.left(3));
    EXPECT_TRUE(picker->viewModel().isFiltering());
    // The field's clear button reports an empty text.
    list->delegate->tagListViewSearch(list, QString());
    EXPECT_FALSE(picker->viewModel().isFiltering());
    // Every place is offered again (the filtering may have opened the tree).
    EXPECT_GE(picker->tableView()->numberOfRows(0), all);

    // Nothing typed: clearing the field leaves a filter set elsewhere alone.
    picker->viewModel().filter(name.left(3));
    list->setSearchText(QString());
    picker->clearTagContainerSearchText();
    EXPECT_TRUE(picker->viewModel().isFiltering());
    // Something typed: the text goes and the whole list comes back.
    list->setSearchText(name.left(3));
    // The field has text this time, and that is what makes the call drop the filter as well.
    picker->clearTagContainerSearchText();
    EXPECT_TRUE(list->searchText().isEmpty());
    EXPECT_FALSE(picker->viewModel().isFiltering());
    // Editing may begin whichever field asks; the answer does not depend on the argument, which is
    // null here.
    EXPECT_TRUE(list->delegate->textFieldShouldBeginEditing(nullptr));
}

TEST_F(NeighborhoodPicker, TheTagListVariantShowsOneRowInEverySection)
{
    // The scenes have to be registered before one can be made by its storyboard and identifier.
    Storyboard::registerScenes();
    // This instance only shows that the scene gives the right class. It never goes on screen, so
    // the test owns and frees it.
    std::unique_ptr<platform::ViewController> made(platform::SceneRegistry::shared().instantiate(
        QStringLiteral("Search"), QStringLiteral("NeighborhoodTagListViewController")));
    ASSERT_TRUE(dynamic_cast<NeighborhoodTagListViewController*>(made.get()));

    // Many places are chosen so that one row stands out against a long list of tokens.
    region->cities().first()->selectAllConstituents();
    auto* picker = show(platform::DeviceProfile::phone(), new NeighborhoodTagListViewController);
    EXPECT_EQ(picker->title(), QStringLiteral("NEIGHBORHOODS"));
    EXPECT_EQ(picker->tableView()->numberOfRows(0), 1);
    picker->viewModel().filter(QStringLiteral("zzzzzz"));
    picker->tableView()->reloadData();
    // A filter without a match leaves the number of rows as it was.
    EXPECT_EQ(picker->tableView()->numberOfRows(0), 1);
    // The token list is the base picker's.
    EXPECT_EQ(picker->tagContainerView()->numberOfItems(), picker->viewModel().selectedTags().size());
}

} // namespace

// A checked group stands for every neighborhood in it: opened, each of them shows checked as the window draws
// it (the same box as the group's), and a click on one takes that one out alone: the group gives way to the
// others, which stay checked.
TEST_F(NeighborhoodPicker, ACheckedGroupShowsItsNeighborhoodsCheckedAndOneCanBeTakenOut)
{
    const std::shared_ptr<City> city = region->cities().first();
    std::shared_ptr<GeographicalScope> group;
    // Takes the first group with at least two neighborhoods: one to take out and one that has to
    // stay checked.
    for (const auto& candidate : city->constituentScopes()) {
        if (candidate->constituentScopes().size() >= 2) {
            group = candidate;
            break;
        }
    }
    ASSERT_TRUE(group);
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        const platform::DeviceProfile device = tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone();
        region->deselectAll();
        NeighborhoodSearchViewController* picker = show(device);
        ui->screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        platform::TableView* table = picker->tableView();
        // Scrolls, lays out and lets pending events run, so that the cell is fully drawn before
        // its picture is taken. The pointer is meant for use before the next scroll.
        auto cellAt = [&](int row) {
            table->scrollToRow({ 0, row }, platform::TableView::ScrollPosition::middle, false);
            table->layoutIfNeeded();
            uitest::ScreenFixture::settle();
            return table->cellForRow({ 0, row });
        };
        // The check box as the window draws it.
        auto boxOf = [&](platform::TableViewCell* cell) {
            // Stays a null image when no visible check box is found, which the callers test before
            // they compare.
            QImage drawn;
            for (auto* image : cell->findChildren<platform::ImageView*>()) {
                if (image->isVisible() && image->width() == 22 && image->height() == 22) {
                    // The picture is taken from the screen and not from the cell, so it shows what
                    // the user sees, including anything drawn over the box.
                    const QRect box(image->mapTo(ui->screen.get(), QPoint(0, 0)), image->size());
                    // One fixed pixel format makes two pictures comparable by colour alone.
                    drawn = ui->screen->grab(box).toImage().convertToFormat(QImage::Format_RGB32);
                }
            }
            return drawn;
        };
        // The arrow toggles, so a click on a city that is already open would close it. The same
        // holds for the group further down.
        if (!city->isExpanded()) {
            auto* cityCell = dynamic_cast<NeighborhoodGroupSelectorTableViewCell*>(cellAt(0));
            ASSERT_TRUE(cityCell);
            uitest::click(cityCell->chevronUpButton());
            uitest::ScreenFixture::settle();
        }
        const int groupRow = rowOf(picker, QStringLiteral("District-") + group->name() + QLatin1Char(' '));
        ASSERT_GE(groupRow, 0);
        auto* groupCell = dynamic_cast<NeighborhoodGroupSelectorTableViewCell*>(cellAt(groupRow));
        ASSERT_TRUE(groupCell);
        // Taken before the group is ticked. The later check that the two boxes differ shows that
        // the pictures can tell the states apart, without which the equal ones would prove
        // nothing.
        const QImage uncheckedBox = boxOf(groupCell);
        ASSERT_FALSE(uncheckedBox.isNull());
        uitest::click(groupCell->cellTitleLabel());
        uitest::ScreenFixture::settle();
        ASSERT_TRUE(group->selected());
        if (!group->isExpanded()) {
            uitest::click(dynamic_cast<NeighborhoodGroupSelectorTableViewCell*>(cellAt(groupRow))->chevronUpButton());
            uitest::ScreenFixture::settle();
        }
        ASSERT_TRUE(group->isExpanded());
        // The group's own checked box is the pattern for its neighborhoods; it is fetched again
        // because the rows may have changed.
        const QImage checkedBox = boxOf(cellAt(groupRow));
        ASSERT_NE(checkedBox, uncheckedBox);
        const auto parts = group->constituentScopes();
        for (const auto& part : parts) {
            SCOPED_TRACE(part->name().toStdString());
            // The row is searched for each time, which moves the table to its top, and cellAt then
            // brings the row back into view.
            const int row = rowOf(picker, QStringLiteral("Neighborhood-") + part->name());
            ASSERT_GE(row, 0);
            const QImage box = boxOf(cellAt(row));
            ASSERT_FALSE(box.isNull());
            EXPECT_EQ(box, checkedBox) << "a neighborhood of the checked group shows unchecked";
        }

        // One taken out: the others stay chosen, the group no longer stands for it.
        const auto out = parts.first();
        const int outRow = rowOf(picker, QStringLiteral("Neighborhood-") + out->name());
        uitest::click(cellAt(outRow));
        uitest::ScreenFixture::settle();
        EXPECT_FALSE(group->selected());
        // With the group's flag gone, nothing above this neighborhood stands for it any more.
        EXPECT_FALSE(out->covered());
        EXPECT_NE(boxOf(cellAt(outRow)), checkedBox);
        for (const auto& part : parts) {
            if (part != out) {
                // The others were checked through the group. Now that it is no longer selected,
                // each needs the flag itself to stay chosen.
                EXPECT_TRUE(part->selected()) << qPrintable(part->name());
                EXPECT_EQ(boxOf(cellAt(rowOf(picker, QStringLiteral("Neighborhood-") + part->name()))), checkedBox);
            }
        }
        // The group's single token gives way to one for each neighborhood left: a group of 3 ends
        // with 2 tokens.
        EXPECT_EQ(picker->tagContainerView()->numberOfItems(), int(parts.size()) - 1);
    }
}
