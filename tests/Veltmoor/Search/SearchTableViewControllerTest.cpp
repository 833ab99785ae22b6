// The search form's table inside its screen, on searches from a seeded stand-in server (the new default
// search and a saved state) with the geography tree loaded from it: the rows show the search, their
// controls write it and record their columns, heights follow the view model at phone and tablet widths,
// taps, expand and collapse; the gallery of rows is written to gallery/search-rows-*.png.
#include "Veltmoor/Search/SearchTableViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Boundary/CustomBoundaryViewController.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Results/ListingTopView.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/AddressSearchTableViewCell.h"
#include "Veltmoor/Search/BrokerageVisibilityCell.h"
#include "Veltmoor/Search/BuildingTagListViewController.h"
#include "Veltmoor/Search/City.h"
#include "Veltmoor/Search/DatePickerViewController.h"
#include "Veltmoor/Search/GeographicalScope.h"
#include "Veltmoor/Search/MinMaxTableViewCell.h"
#include "Veltmoor/Search/PriceRangeViewController.h"
#include "Veltmoor/Search/RangeSliderCell.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/VLRangeSlider.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/CircleButton.h"
#include "Veltmoor/Views/MinMax/MinMaxView.h"
#include "platform/net/Reachability.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"
#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/Search/ShortSavedSearch.h"
#include "platform/net/HttpActivity.h"
#include "support/DoubleClick.h"
#include "support/Gallery.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/WindowInput.h"

#include "support/StandInScreenTest.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using K = SearchFormTableViewRowKeys;
using Beds = SearchModel::BedroomsValues;

// Turns a callback-style API call into a blocking one: it starts the call, then runs the event
// loop until the answer arrives or ten seconds pass. A null return means either a failed answer or
// no answer in time; the second also records a test failure here, while a plain failure is left to
// the caller's own ASSERT.
template<typename T> std::shared_ptr<T> await(std::function<void(std::function<void(APIResponse<T>)>)> call)
{
    // Two layers on purpose: the optional tells whether an answer has come, the pointer inside
    // whether it was a success. With the pointer alone, a failed answer would look like one still
    // on its way and the wait would run its full ten seconds.
    std::optional<std::shared_ptr<T>> result;
    call([&](APIResponse<T> response) {
        // The value is copied into a shared pointer because the response exists just for the
        // length of this callback. When T is itself a shared pointer, the caller gets a pointer to
        // a pointer and has to test both, as the saved state below does with `saved && *saved`.
        const T* value = response.valueIfSuccess();
        result = value ? std::make_shared<T>(*value) : nullptr;
    });
    // EXPECT rather than ASSERT, since Google Test's ASSERT macros return without a value and so
    // compile in void functions alone. After a timeout the optional is still empty, and the line
    // below turns that into null.
    EXPECT_TRUE(testsupport::waitUntil([&] { return result.has_value(); }, 10000));
    return result ? *result : nullptr;
}

// Asks the server anew on each call, so a test that has filled one default search can call again
// for one without those edits. Null on failure; callers assert it before use.
std::shared_ptr<SearchModel> defaultSearch()
{
    auto answer = await<std::shared_ptr<SearchModel>>(
        [](auto done) { APIClient::sharedClient().createNewDefaultSearch(std::move(done)); });
    return answer ? *answer : nullptr;
}

// A named token for the boundary and building lists. The default colour matters to one check:
// ControlsWriteTheSearchAndRecordTheirColumn reads this same 55, 210, 190 back from the form for a
// custom boundary.
Polygon polygon(const QString& name, const QColor& color = QColor(55, 210, 190))
{
    return Polygon(name, {}, color, TagViewMode::labelAndButton, QStringLiteral("custom_boundary"));
}

// Base fixture for the form on its own: a signed-in agent, a loaded region with nothing selected,
// and helpers that put a form on a screen and fetch its rows. The later fixtures derive from it
// and add the form's hosts and the saving. `ui` owns the screen, so a form pointer is good until
// the next show() or TearDown().
class SearchForm : public screentest::StandInScreenTest
{
protected:
    // Google Test calls this once per suite and not per test. The derived fixtures inherit it, so
    // their suites get a seeded server as well.
    static void SetUpTestSuite() { startServer({ "--seed", "--seed-size", "40" }); }

    // Order matters: the base fixture first, then a signed-in user, then the region, which is
    // loaded over the network and waited for. A failed ASSERT in SetUp makes Google Test skip the
    // test body, so no test runs on a half-loaded region.
    void SetUp() override
    {
        StandInScreenTest::SetUp();
        signIn(true);
        // An optional bool keeps "no answer yet" apart from "answered with failure": the first
        // assertion checks that the callback came, the second what it said.
        std::optional<bool> loaded;
        Region::initializeRegion([&](bool ok) { loaded = ok; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return loaded.has_value(); }, 10000));
        ASSERT_TRUE(*loaded);
        region = Region::sharedInstance();
        // The region is a shared instance that tests and forms select in. Clearing it here gives
        // each test an empty selection to start from.
        region->deselectAll();
    }
    void TearDown() override
    {
        // The screen and the forms on it go first, while what the base fixture set up is still in
        // place.
        ui.reset();
        StandInScreenTest::TearDown();
    }

    static void signIn(bool agent)
    {
        QJsonObject fields { { "email", agent ? "agent@example.com" : "client@example.com" }, { "first_name", "Avery" },
            { "role", agent ? "broker" : "user" } };
        if (agent) {
            fields["privileges"] = QJsonArray { "manage_listings" };
            fields["brokerage_privileges"] = QJsonArray { "search_in_brokerage" };
            // The brokerage row's caption is built from the short name:
            // RowsShowTheDefaultSearchAndASavedState expects "Harbor Internal", not the full name.
            fields["brokerage"] = QJsonObject { { "id", 7 }, { "name", "Harbor Realty" }, { "short_name", "Harbor" } };
        }
        // Counts over the whole process, not per test, and is put in front of the address. The
        // first account gets the prefix 1, the next 2, so no two calls register the same address.
        static int accounts = 0;
        fields["email"] = QString::number(++accounts) + fields["email"].toString();
        const auto account = server->createUser(fields);
        auto user = std::make_shared<User>(account.user);
        // The token comes beside the user, not inside it, and is set before the user becomes
        // current. Later code reads it from the current user, for instance tiles() for its
        // authorization header.
        user->setAuthToken(account.token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    }

    // A rich search: every row has something to show.
    static void enrich(SearchModel& s)
    {
        // The accessor hands out a reference, so the range is assigned through it; `financing()`
        // below works the same way. None of these direct writes goes through the form, so no
        // column is recorded for them.
        s.askingPriceRange() = VLRange<qint64>(500000, 2000000);
        // Two neighbourhoods of the market, so that every token list holds something.
        QList<qint64> ids = Region::sharedInstance()->neighborhoodIDs();
        // Sorting makes the pick independent of the order in which the region lists its ids: the
        // two lowest are taken. With fewer than two ids `mid` would return a shorter list, and the
        // tests that expect two neighbourhood tokens would fail.
        std::sort(ids.begin(), ids.end());
        s.setNeighborhoods(ids.mid(0, 2));
        // These values are what the row tests look for by position: two bedrooms is option 2
        // (Studio is 0), one and a half baths is option 1, loft is configuration 3 and a price
        // drop is activity 6. Changing one here means changing the index checked there.
        s.setBedrooms(QList<Beds> { Beds::two });
        s.setBathrooms(QList<SearchModel::BathroomsValues> { SearchModel::BathroomsValues::oneAndHalf });
        s.setConfigurations({ Configuration::loft });
        s.setListingActivityTypes({ ListingActivityType::PriceDrop });
        s.setTextSearchTerms(QStringLiteral("garden terrace"));
        s.setCustomBoundaries({ polygon("Drawn area 1"), polygon("Waterfront", QColor(240, 120, 60)) });
        s.setBuildings({ polygon("The Harbor"), polygon("Mill Lane Lofts") });
        s.setBrokerageVisibility(
            QSet<SearchModel::BrokerageVisibility> { SearchModel::BrokerageVisibility::internalPrivate });
        // The third argument is the range's `includeNil`. Passing false leaves out listings with
        // an unknown value, which the financing row shows as slide position 1 instead of 0.
        s.financing() = VLRange<qint64>(20, 80, false);
    }

    // Puts a new form in a navigation controller on a new screen of the given size. A null search
    // is allowed and leaves the form without one, which
    // WithoutASearchRowsDrawWithoutRequestsAndATapLoadsOnce relies on. The caller doesn't own the
    // returned form.
    SearchTableViewController* show(const platform::DeviceProfile& profile, const std::shared_ptr<SearchModel>& search)
    {
        // Emptied before the next line because make_unique builds the new fixture before the
        // assignment would destroy the old one. Without this, two screens would exist side by side
        // for a moment.
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(profile);
        // The device manager is a shared instance. It is reset once the new fixture exists and
        // before the form is built, so that values from the previous profile don't carry over when
        // a test goes from phone to tablet.
        DeviceManager::sharedInstance().reset();
        auto* form = new SearchTableViewController;
        ui->show(new platform::NavigationController(form));
        if (search)
            form->setSearchModel(search);
        // The view is laid out before the table, which takes its size from it. Rows and heights
        // read right after show() are then those of the final width.
        form->view()->layoutIfNeeded();
        form->tableView()->layoutIfNeeded();
        return form;
    }

    // Scrolls the row to the top so that a cell for it is on the screen, then returns it as the
    // asked-for class. The result is null when there is no cell or it is of another class, hence
    // the ASSERT after each call. Cells can be reused for other rows, so take a cell, use it, and
    // fetch it again after scrolling or reloading.
    template<typename Cell> static Cell* cellAt(SearchTableViewController* form, K row)
    {
        // The `true` asks for the row numbers of a table that has the brokerage row, which fits
        // the agent signed in by SetUp(). After signIn(false) the width row is one place higher
        // than this would say.
        const int index = SearchFormTableViewRowKeys::rowFor(row, true);
        form->tableView()->scrollToRow({ 0, index }, platform::TableView::ScrollPosition::top, false);
        form->tableView()->layoutIfNeeded();
        return qobject_cast<Cell*>(form->tableView()->cellForRow({ 0, index }));
    }

    std::shared_ptr<Region> region;
    std::unique_ptr<uitest::ScreenFixture> ui;
};

// Runs the same checks on two searches: an untouched default one, and an enriched one that has
// been saved and read back. The second pass thus covers the server round trip too. `rich` flips
// the expectations, so a row that ignores its search fails in one of the two passes.
TEST_F(SearchForm, RowsShowTheDefaultSearchAndASavedState)
{
    const std::shared_ptr<SearchModel> fresh = defaultSearch();
    ASSERT_TRUE(fresh);
    enrich(*fresh);
    // The save answers with the identifier of the new state. The search is then requested by that
    // identifier, so the rows below are compared with what the server stored and not with the
    // local object.
    auto savedId = await<qint64>([&](auto done) {
        APIClient::sharedClient().saveSearchStateAsNewSearch(fresh->searchId(), *fresh, std::move(done));
    });
    ASSERT_TRUE(savedId);
    auto saved = await<std::shared_ptr<SearchModel>>(
        [&](auto done) { APIClient::sharedClient().requestGetSearchModelForSearchId(*savedId, std::move(done)); });
    ASSERT_TRUE(saved && *saved);

    for (const auto& [name, search] : { std::pair { "default", defaultSearch() }, std::pair { "saved", *saved } }) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(search);
        // Needed before the form is shown: the neighbourhood tokens come from the region's
        // selection, and this call makes that selection follow the search. Without it the second
        // pass would show whatever the first one left.
        region->updateRegionForSearchModel(*search);
        SearchTableViewController* form = show(platform::DeviceProfile::phone(), search);
        // The full table, brokerage row included. TapsOnRowsAndTheReset covers the 20 rows of a
        // user without the privilege.
        EXPECT_EQ(form->tableView()->numberOfRows(0), 21);
        const bool rich = QLatin1String(name) == QLatin1String("saved");

        auto* location = cellAt<LocationSearchTableViewCell>(form, K::kLocationSearch);
        ASSERT_TRUE(location);
        EXPECT_EQ(location->titleLabel()->text(), QStringLiteral("LOCATION"));
        EXPECT_EQ(location->searchTableHeaderView->customBoundariesTagListView()->numberOfItems(),
            search->customBoundaries().size());
        EXPECT_EQ(location->searchTableHeaderView->buildingsTagListView()->numberOfItems(), search->buildings().size());
        // A search without a location shows the whole region.
        EXPECT_EQ(location->searchTableHeaderView->neighborhoodsTagListView()->numberOfItems(),
            rich ? 2 : region->citiesCount());

        auto* beds = cellAt<RangeSelectionTableViewCell>(form, K::kNumberOfBedroomsRow);
        ASSERT_TRUE(beds);
        EXPECT_EQ(beds->cellType, RangeSelectionCellType::bedrooms);
        // The plus sign belongs to the range mode a default search starts in.
        // ControlsWriteTheSearchAndRecordTheirColumn switches the mode and then finds plain
        // "Studio" in the same place.
        EXPECT_EQ(beds->listingSelectionViewTextAt(beds->optionsView(), { 0, 0 }), QStringLiteral("Studio +"));
        // Option 0 is Studio, so option 2 is two bedrooms, the value enrich() chose. The default
        // search has to leave it unselected.
        EXPECT_EQ(beds->listingSelectionViewIsItemSelectedAt(beds->optionsView(), { 0, 2 }), rich);
        auto* baths = cellAt<RangeSelectionTableViewCell>(form, K::kNumberOfBathroomsRow);
        ASSERT_TRUE(baths);
        EXPECT_EQ(baths->listingSelectionViewIsItemSelectedAt(baths->optionsView(), { 0, 1 }), rich);

        auto* price = cellAt<MinMaxTableViewCell>(form, K::kAskingPriceRow);
        ASSERT_TRUE(price);
        EXPECT_EQ(price->minMaxView()->minTextField->accessibilityIdentifier(), "Asking Price Minimum Value Input");
        // First the search's own text is shown to be non-empty, then compared with the field.
        // Without the first check, two empty strings would pass as equal.
        if (rich) {
            EXPECT_FALSE(search->askingPriceMinString().isEmpty());
            EXPECT_EQ(price->minMaxView()->minTextField->text(), search->askingPriceMinString());
        }

        auto* status = cellAt<ListingStatusTableViewCell>(form, K::kListingRow);
        ASSERT_TRUE(status);
        EXPECT_EQ(status->titleLabel()->text(), QStringLiteral("CURRENT STATUS"));
        EXPECT_EQ(status->numberOfItems(status->statusView()), 7); // the agent may search in the brokerage
        EXPECT_TRUE(status->listingSelectionViewIsItemSelectedAt(status->statusView(), { 0, 0 })); // Active
        EXPECT_EQ(status->listingSelectionViewIsItemSelectedAt(status->activityView(), { 0, 6 }), rich);

        auto* configuration = cellAt<ListingSelectionTableViewCell>(form, K::kConfiguration);
        ASSERT_TRUE(configuration);
        // Checking the text of option 4 pins the order of the chips, so that option 3 below can be
        // read as the loft from enrich().
        EXPECT_EQ(configuration->listingSelectionViewTextAt(configuration->listingSelectionView, { 0, 4 }),
            QStringLiteral("Maisonette"));
        EXPECT_EQ(
            configuration->listingSelectionViewIsItemSelectedAt(configuration->listingSelectionView, { 0, 3 }), rich);

        auto* text = cellAt<TextSearchTableViewCell>(form, K::kTextSearchRow);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->searchTermsBar()->text(), rich ? QStringLiteral("garden terrace") : QString());

        auto* financing = cellAt<MinMaxTableViewCell>(form, K::kPercentFinancing);
        ASSERT_TRUE(financing);
        // Position 0 includes listings whose financing is unknown, position 1 leaves them out. The
        // saved search must still carry the false `includeNil` after its trip to the server.
        EXPECT_EQ(financing->slideSelectionIndex, rich ? 1 : 0);
        EXPECT_TRUE(financing->includeUnknownSelector);

        auto* brokerage = cellAt<BrokerageVisibilityCell>(form, K::kBrokerageVisibilityRow);
        ASSERT_TRUE(brokerage);
        EXPECT_EQ(brokerage->brokerageInternalLabel->text(), QStringLiteral("Harbor Internal"));
        // enrich() chose the internal visibility alone, so this button follows `rich` while the
        // external one stays off in both passes.
        EXPECT_EQ(brokerage->brokerageInternalButton->isSelected(), rich);
        EXPECT_FALSE(brokerage->nonBrokerageExternalButton->isSelected());

        auto* width = cellAt<RangeSliderCell>(form, K::kWidthRangeRow);
        ASSERT_TRUE(width);
        // Neither search has a width range, so both passes expect the texts for open ends.
        // WidthSliderStoresWhatItsLabelsSay covers the values in between.
        EXPECT_EQ(width->minLabel->text(), QStringLiteral("NO MIN"));
        EXPECT_EQ(width->maxLabel->text(), QStringLiteral("50'+"));
    }
}

// Calls the form's and the cells' handlers the way the controls would, then reads the search. One
// search lives through the whole test, so a step builds on the ones before it, and
// expectRecorded() clears the modified flag between them so that a change is credited to the right
// step.
TEST_F(SearchForm, ControlsWriteTheSearchAndRecordTheirColumn)
{
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    // Set before the form is shown and written straight to the model. The assertion that follows
    // shows that this doesn't count as a modification.
    search->setBuildings({ polygon("The Harbor"), polygon("Mill Lane Lofts") });
    SearchTableViewController* form = show(platform::DeviceProfile::phone(), search);
    ASSERT_FALSE(search->isModified());
    // The SAVE button starts as the search allows saving it, and shows once the search changes.
    ASSERT_EQ(form->isSaveButtonShown(), search->canBeSaved());

    // Checks the three traces an edit leaves: the modified flag, the column in the search and the
    // SAVE button. It clears just the flag; a recorded column stays. For a column checked twice,
    // such as Location, the later call therefore proves the flag and the button, not a new
    // recording.
    auto expectRecorded = [&](Column column) {
        EXPECT_TRUE(search->isModified());
        EXPECT_TRUE(search->currentColumns().contains(column)) << int(Column::Value(column));
        EXPECT_TRUE(form->isSaveButtonShown());
        search->setIsModified(false);
    };

    auto* beds = cellAt<RangeSelectionTableViewCell>(form, K::kNumberOfBedroomsRow);
    ASSERT_TRUE(beds);
    // Option 3 is three bedrooms, as Studio takes position 0.
    beds->listingSelectionViewShouldSelect(beds->optionsView(), { 0, 3 }, true);
    EXPECT_EQ(search->bedrooms(), std::optional(QList<Beds> { Beds::three }));
    expectRecorded(Column::Bedrooms);
    // The mode switch clears the row without recording anything.
    beds->slideSelectionView(beds->selectionView(), 1);
    // The list is there but empty, which is not the same as having no value: dereferencing the
    // optional relies on the mode switch storing an empty list.
    EXPECT_TRUE(search->bedrooms()->isEmpty());
    EXPECT_FALSE(search->useBedroomsRange());
    EXPECT_FALSE(search->isModified());
    // In the second mode the options stand for exact counts, so the plus sign goes.
    EXPECT_EQ(beds->listingSelectionViewTextAt(beds->optionsView(), { 0, 0 }), QStringLiteral("Studio"));

    auto* baths = cellAt<RangeSelectionTableViewCell>(form, K::kNumberOfBathroomsRow);
    ASSERT_TRUE(baths);
    // The last bathroom option, at position 4, stands for four or more.
    baths->listingSelectionViewShouldSelect(baths->optionsView(), { 0, 4 }, true);
    EXPECT_EQ(search->bathrooms(),
        std::optional(QList<SearchModel::BathroomsValues> { SearchModel::BathroomsValues::fourPlus }));
    expectRecorded(Column::Bathrooms);

    auto* status = cellAt<ListingStatusTableViewCell>(form, K::kListingRow);
    ASSERT_TRUE(status);
    // One chip writes two status codes, since it covers both sales and rentals. Both are checked
    // because storing one of them would still look right on the screen.
    status->listingSelectionViewShouldSelect(status->statusView(), { 0, 3 }, true); // Sold/Rented
    EXPECT_TRUE(search->acceptedListingStatuses().contains(ListingStatusCode::sold));
    EXPECT_TRUE(search->acceptedListingStatuses().contains(ListingStatusCode::rented));
    expectRecorded(Column::ListingStatus);
    // Switching a chip off takes its code out of the set again. This step isn't followed by its
    // own expectRecorded(), so the modified flag it leaves is cleared by the ListingActivity check
    // further down.
    status->listingSelectionViewShouldSelect(status->statusView(), { 0, 0 }, false); // Active off
    EXPECT_FALSE(search->acceptedListingStatuses().contains(ListingStatusCode::active));
    status->listingSelectionViewShouldSelect(status->activityView(), { 0, 0 }, true);
    EXPECT_TRUE(search->listingActivityTypes().contains(ListingActivityType::Listed));
    expectRecorded(Column::ListingActivity);

    // A property-type chip tapped on the window turns its codes on, and the next tap off again: the form
    // hands the row the codes it recorded.
    ui->screen->show();
    // Qt delivers the mouse events below through the window, so the window has to be exposed
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
    auto* types = cellAt<PropertyTypeTableViewCell>(form, K::kPropertyTypeRow);
    ASSERT_TRUE(types);
    // Counts how many of the chip's two codes are in the search. 2 is on and 0 is off; a 1 would
    // mean that the chip wrote half of what it stands for.
    auto townhouses = [&] {
        const QSet<PropertyType>& codes = search->propertyTypes();
        return int(codes.contains(PropertyType::singleFamilyTownhouse))
            + int(codes.contains(PropertyType::multiFamilyTownhouse));
    };
    // The starting state is read and not assumed, so the test holds whether or not a default
    // search includes townhouses.
    const bool townhouseChosen = types->isChosen(VisiblePropertyType::townhouse);
    for (int tap = 1; tap <= 2; ++tap) {
        SCOPED_TRACE(tap);
        // Fetched anew for each tap, because the first tap changes the row and the earlier chip
        // widget may not be the one shown afterwards.
        QWidget* chip = types->collectionView()->cellForItem({ 0, 2 });
        ASSERT_TRUE(chip);
        QTest::mouseClick(
            ui->screen->windowHandle(), Qt::LeftButton, {}, chip->mapTo(ui->screen.get(), chip->rect().center()));
        uitest::ScreenFixture::settle();
        // The first tap flips the starting state and the second restores it. If townhouses start
        // chosen, tap 1 gives true != true, so false and 0 codes; tap 2 gives false != true, so
        // true and 2 codes.
        const bool chosen = (tap == 1) != townhouseChosen;
        EXPECT_EQ(townhouses(), chosen ? 2 : 0);
        EXPECT_EQ(types->isChosen(VisiblePropertyType::townhouse), chosen);
        expectRecorded(Column::PropertyType);
    }

    auto* configuration = cellAt<ListingSelectionTableViewCell>(form, K::kConfiguration);
    ASSERT_TRUE(configuration);
    // Position 1 among the configurations is the triplex. The whole set is compared, so an extra
    // configuration left in the search would fail too.
    configuration->listingSelectionViewShouldSelect(configuration->listingSelectionView, { 0, 1 }, true);
    EXPECT_EQ(search->configurations(), QSet<Configuration>({ Configuration::triplex }));
    expectRecorded(Column::Configuration);

    auto* location = cellAt<LocationSearchTableViewCell>(form, K::kLocationSearch);
    ASSERT_TRUE(location);
    // The list is kept across the removal below. That its count drops from 2 to 1 shows that the
    // form reloads the tokens already on the screen and not just the model.
    TagListView* buildings = location->searchTableHeaderView->buildingsTagListView();
    ASSERT_EQ(buildings->numberOfItems(), 2);
    form->locationSearchTableViewCellRemoveTagAt(location, 0, TagListViewType::buildings);
    EXPECT_EQ(search->buildings().size(), 1);
    EXPECT_EQ(buildings->numberOfItems(), 1);
    // With a building left the list stays expanded. When the last token goes it collapses, as
    // RemovingACityWithChosenNeighborhoodsReloadsTheTokens shows.
    EXPECT_TRUE(buildings->isCollectionViewExpanded);
    expectRecorded(Column::Location);
    // A stale index from the cell removes nothing, and the streets list has nothing to remove.
    form->locationSearchTableViewCellRemoveTagAt(location, 5, TagListViewType::buildings);
    form->locationSearchTableViewCellRemoveTagAt(location, 0, TagListViewType::streets);
    EXPECT_EQ(search->buildings().size(), 1);
    // Although nothing was removed, the form still counts both answers as a modification of the
    // location.
    expectRecorded(Column::Location);

    // The drawing screen hands back a new list; a boundary narrows the whole region.
    region->selectDefault();
    // The sender may be null: the form works from the list it is given. That list replaces the old
    // one, it isn't added to it.
    form->customBoundaryViewControllerUpdate(nullptr, { polygon("Drawn area 1") });
    EXPECT_EQ(search->customBoundaries().size(), 1);
    // A whole-region selection beside a boundary would make the boundary pointless, so taking the
    // boundary empties the selection.
    EXPECT_EQ(region->numberOfSelectedCities(), 0);
    expectRecorded(Column::Location);
    // A custom boundary keeps the colour it was drawn in. Buildings have no colour of their own
    // here, and the form answers with an empty optional for them.
    EXPECT_EQ(form->locationSearchTableViewCellColorAt(location, 0, TagListViewType::customBoundaries),
        std::optional(QColor(55, 210, 190)));
    EXPECT_EQ(form->locationSearchTableViewCellColorAt(location, 0, TagListViewType::buildings), std::nullopt);
}

// The form keeps any host of the saved-search bar, a plain object as well as a screen, and a screen
// that has gone reads as none.
TEST_F(SearchForm, EveryKindOfSavedSearchBarHostHearsTheForm)
{
    // A host that is no QObject. It counts the one callback the test triggers, so its number tells
    // exactly how often the form reached it.
    struct PlainManager : SavedSearchBarManager
    {
        int modified = 0;
        void searchInterfaceWillDisappear() override { }
        void didModifySearch() override { ++modified; }
        void didModifySearchCharts() override { }
        void didLoadSearchWithName(const QString&, bool) override { }
        void didChangeSearchNameTo(const QString&) override { }
    };
    struct PlainDelegate : SavedSearchBarDelegate
    {
        // Answers at once with success. The completion is optional and tested first, because
        // calling an empty std::function throws.
        void savedSearchBarShouldOpen(std::function<void(bool, const platform::Error&)> completion) override
        {
            if (completion)
                completion(true, platform::Error());
        }
        void savedSearchBarOpenDidFail(const platform::Error&) override { }
        void savedSearchBarShouldCloseWithPrompt() override { }
    };
    // A host with a QObject side, as a screen has. The form is handed its manager part alone, so
    // the null it reports after the object's death shows that the QObject behind it is being
    // tracked.
    struct ScreenManager : QObject, PlainManager
    {
    };

    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    SearchTableViewController* form = show(platform::DeviceProfile::phone(), search);
    PlainManager plain;
    PlainDelegate delegate;
    form->setSavedSearchBarManager(&plain);
    form->setSavedSearchBarDelegate(&delegate);
    EXPECT_EQ(form->savedSearchBarManager(), &plain);
    EXPECT_EQ(form->savedSearchBarDelegate(), &delegate);
    // Deleting the current search is used as the trigger because it leads to one didModifySearch()
    // on the manager.
    form->didDeleteCurrentSearch();
    EXPECT_EQ(plain.modified, 1);

    auto screen = std::make_unique<ScreenManager>();
    form->setSavedSearchBarManager(screen.get());
    form->didDeleteCurrentSearch();
    EXPECT_EQ(screen->modified, 1);
    // Destroyed while still registered, without telling the form. The next lines check that the
    // form then has no manager and can still handle an event.
    screen.reset();
    EXPECT_EQ(form->savedSearchBarManager(), nullptr);
    form->didDeleteCurrentSearch();
    // Still 1: a replaced manager hears nothing more, and the loss of its successor doesn't bring
    // it back.
    EXPECT_EQ(plain.modified, 1);
}

// Starts from tokens for parts of a city, lets the whole city take their place, then removes that
// token. Selections are made directly on the region, so the form has to be told of them before its
// list is read.
TEST_F(SearchForm, RemovingACityWithChosenNeighborhoodsReloadsTheTokens)
{
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    SearchTableViewController* form = show(platform::DeviceProfile::phone(), search);
    region->deselectAll();
    const std::shared_ptr<City> city = region->cities().first();
    const auto groups = city->constituentScopes();
    // Two groups are needed for two different kinds of selection: one group chosen as a whole, and
    // one with just its first member chosen. Together they give the two or more tokens asserted
    // below.
    ASSERT_GE(groups.size(), 2);
    groups[0]->setSelected(true);
    groups[1]->constituentScopes().first()->setSelected(true);
    const int before = form->viewModel().numberOfNeighborhoodTags();
    ASSERT_GE(before, 2);
    // The region doesn't report the direct selections above by itself. This is the call by which
    // the form takes over a changed selection and reloads its tokens.
    form->didChangeNeighborhoodSelection();
    auto* location = cellAt<LocationSearchTableViewCell>(form, K::kLocationSearch);
    ASSERT_TRUE(location);
    TagListView* list = location->searchTableHeaderView->neighborhoodsTagListView();
    ASSERT_EQ(list->numberOfItems(), before);
    // Selecting the city makes one token stand for all of it; removing it takes every token away.
    city->setSelected(true);
    // The token's position is looked up rather than assumed, because removal works by index in the
    // view model's list.
    const int index = form->viewModel().neighborhoods().indexOf(city);
    // Where a region shows its city in some other way there is no such token to remove. The test
    // is then reported as skipped, not as passed.
    if (index < 0)
        GTEST_SKIP() << "the city does not show as its own token";
    form->locationSearchTableViewCellRemoveTagAt(location, index, TagListViewType::neighborhoods);
    EXPECT_EQ(form->viewModel().numberOfNeighborhoodTags(), 0);
    EXPECT_EQ(list->numberOfItems(), 0);
    // An empty list has nothing to unfold and goes back to collapsed, in contrast to the buildings
    // list that still held a token after a removal.
    EXPECT_FALSE(list->isCollectionViewExpanded);
}

// Asks the form for heights by row key, then changes the view model through the chevrons or its
// flags and asks again. Both passes use the same search, with a new form for each width.
TEST_F(SearchForm, HeightsFollowTheViewModelAtPhoneAndTabletWidths)
{
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    for (const auto& [device, profile] : { std::pair { "phone", platform::DeviceProfile::phone() },
             std::pair { "tablet", platform::DeviceProfile::tablet() } }) {
        SCOPED_TRACE(device);
        SearchTableViewController* form = show(profile, search);
        SearchTableViewModel& model = form->viewModel();
        const double width = form->tableView()->frame().width();
        auto height = [&](K row) { return form->heightForRow(row, width); };
        // These five heights are the same for phone and tablet: the expectations don't depend on
        // `width`. The rows whose chips wrap are compared with limits or with each other instead.
        EXPECT_EQ(height(K::kResetFilter), 43);
        EXPECT_EQ(height(K::kAskingPriceRow), 75);
        EXPECT_EQ(height(K::kFloorNumber), 127);
        EXPECT_EQ(height(K::kTextSearchRow), 195);
        EXPECT_EQ(height(K::kWidthRangeRow), 160);
        // A row without a key takes no room, so an index outside the known rows can't leave a gap
        // in the table.
        EXPECT_EQ(form->heightForRow(std::nullopt, width), 0);
        // Kept so that the height after collapsing and expanding can be compared with it. It has
        // to exceed 145, well above the 75 of a collapsed row.
        const double expandedList = height(K::kListingRow);
        EXPECT_GT(expandedList, 75 + 70);
        for (K row : { K::kLocationSearch, K::kNumberOfBedroomsRow, K::kPropertyTypeRow, K::kListingRow,
                 K::kConfiguration, K::kTextSearchRow, K::kResaleRow, K::kBrokerageVisibilityRow, K::kWidthRangeRow }) {
            // The chevron's answer names a cell and not a row, so the cell must be the one on the
            // screen for this row at the time of the call.
            auto* cell = cellAt<BaseSearchTableViewCell>(form, row);
            ASSERT_TRUE(cell) << int(row);
            form->searchTableViewCell(cell, false);
            // A collapsed row is 75 high whichever row it is, since its title line is what
            // remains.
            EXPECT_EQ(height(row), 75) << int(row);
            // Fetched again: the collapse reloads rows, so the state is read from the cell that
            // now stands there and not from the pointer passed in.
            cell = cellAt<BaseSearchTableViewCell>(form, row);
            EXPECT_FALSE(cell->isCellExpanded()) << int(row);
            form->searchTableViewCell(cell, true);
            EXPECT_TRUE(cellAt<BaseSearchTableViewCell>(form, row)->isCellExpanded()) << int(row);
        }
        // Collapsing and expanding must be exact opposites. A different height here would mean
        // that the round trip lost part of the row's state.
        EXPECT_EQ(height(K::kListingRow), expandedList);
        // The rooms row has no chevron: its flag leaves it as it is.
        model.isCellTotalRoomsExpanded = false;
        EXPECT_EQ(height(K::kNumberOfRoomsRow), 75);
        // Collapsed token lists are 40 high: the first two then count their padding, the buildings list
        // its own height.
        model.locationSearchTableViewCellIsExpanded = false;
        // The sum is 153. Written out in parts so that a change to one list or to the frame around
        // them can be found by its own number.
        EXPECT_EQ(height(K::kLocationSearch), 72 + 19 + 19 + 40 + 3);
        model.locationSearchTableViewCellIsExpanded = true;
        // Sales and rentals offer different chips.
        model.setSaleOrRental(false);
        // Measured for rentals first and for sales after it, on the same form. The rental set
        // needs at least as much height, and a row that ignored the choice would still pass, so
        // this guards the order and not the exact size.
        const double rentals = height(K::kPropertyTypeRow);
        model.setSaleOrRental(true);
        EXPECT_GE(rentals, height(K::kPropertyTypeRow));
    }
}

// Asks the form about highlighting and selection for each row, taps the rows that have a screen of
// their own, then uses the reset. It ends by changing the user, because the row numbers depend on
// the privilege.
TEST_F(SearchForm, TapsOnRowsAndTheReset)
{
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    search->setTextSearchTerms(QStringLiteral("garden"));
    SearchTableViewController* form = show(platform::DeviceProfile::phone(), search);
    platform::TableView* table = form->tableView();
    for (int row = 0; row < table->numberOfRows(0); ++row) {
        // Row 0 is the reset row and counts as selectable whatever the list says. It is tested
        // first, so the key lookup and its dereference are skipped for it.
        const bool selectable = row == 0 || !SearchTableViewController::UnselectableRows().contains(*form->key(row));
        EXPECT_EQ(form->shouldHighlightRow(table, { 0, row }), selectable) << row;
        // An empty optional refuses the selection. Highlighting and selecting are asked separately
        // by the table, so both answers must agree for a row.
        EXPECT_EQ(form->willSelectRow(table, { 0, row }).has_value(), selectable) << row;
    }
    for (const auto& [row, column] : { std::pair { K::kOpenHousesRow, Column::OpenHouses },
             std::pair { K::kAskingPriceSqFeetRatioRow, Column::AskingPricePerSF },
             std::pair { K::kMonthliesRow, Column::Monthlies } }) {
        // The tap itself records the column, before any value has been chosen.
        form->didSelectRow(table, { 0, int(row) });
        EXPECT_TRUE(search->currentColumns().contains(column));
        EXPECT_EQ(form->navigationController()->viewControllers().size(), 1); // nothing opens yet
    }
    search->setIsModified(false);
    // Tapping the reset row clears the search terms and counts as a modification. The flag was
    // cleared just before, so it can't be left over from the taps above.
    form->didSelectRow(table, { 0, 0 });
    EXPECT_TRUE(search->textSearchTerms().isEmpty());
    EXPECT_TRUE(search->isModified());

    // Without the privilege the brokerage row is gone and the width row moves up.
    signIn(false);
    // The table keeps its rows until it is told to count again, so the new user shows after this
    // reload.
    table->reloadData();
    EXPECT_EQ(table->numberOfRows(0), 20);
    // With the brokerage row gone, the width row that stood last at 20 stands last at 19. Mapping
    // an index to a key has to go through key(), which knows about that shift.
    EXPECT_EQ(form->key(19), std::optional<SearchFormTableViewRowKeys>(K::kWidthRangeRow));
}

// The form can be shown before it has a search. Drawing must not start a request; the first edit
// does, and the edits made while waiting are not replayed.
TEST_F(SearchForm, WithoutASearchRowsDrawWithoutRequestsAndATapLoadsOnce)
{
    SearchTableViewController* form = show(platform::DeviceProfile::phone(), nullptr);
    auto* beds = cellAt<RangeSelectionTableViewCell>(form, K::kNumberOfBedroomsRow);
    ASSERT_TRUE(beds);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(beds->listingSelectionViewIsItemSelectedAt(beds->optionsView(), { 0, i }));
    // Read after the row has been drawn and asked for its selection, so neither of these set off a
    // load.
    EXPECT_FALSE(form->isFetchingSearchModel());
    beds->listingSelectionViewShouldSelect(beds->optionsView(), { 0, 1 }, true);
    EXPECT_TRUE(form->isFetchingSearchModel());
    // Further taps while the request runs start nothing more.
    beds->listingSelectionViewShouldSelect(beds->optionsView(), { 0, 2 }, true);
    // The form fetches the search for itself; the test gives it none. The flag is back to false
    // once the model is in.
    ASSERT_TRUE(testsupport::waitUntil([&] { return form->viewModel().searchModel() != nullptr; }, 10000));
    EXPECT_FALSE(form->isFetchingSearchModel());
    // The two taps made before the search arrived asked for bedrooms, yet the loaded search has
    // none chosen: a tap without a search starts the load and is then dropped.
    EXPECT_TRUE(form->viewModel().searchModel()->bedrooms()->isEmpty());
}

// Follows the start date from its request through the picker to the search and the row's field,
// then tries an end that lies too early, a cleared start and an overlong search text.
TEST_F(SearchForm, ActivityDatesAndTheTermsLimit)
{
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    SearchTableViewController* form = show(platform::DeviceProfile::phone(), search);
    auto* status = cellAt<ListingStatusTableViewCell>(form, K::kListingRow);
    ASSERT_TRUE(status);

    // `true` stands for the start of the range and `false` for the end, here and in the date
    // answers below.
    status->requestDate(true);
    // The picker may be presented by the form or by the navigation controller around it, so both
    // are asked.
    platform::ViewController* presented = form->presentedViewController();
    if (!presented)
        presented = form->navigationController()->presentedViewController();
    auto* modal = qobject_cast<platform::NavigationController*>(presented);
    ASSERT_TRUE(modal); // on a phone, in a navigation controller of its own
    auto* picker = qobject_cast<DatePickerViewController*>(modal->topViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->dateType, DateType::start);
    // One choice of dates per column of the picker. The first is 1 January 1980, the earliest
    // start it opens with.
    ASSERT_EQ(picker->dates.size(), 2);
    EXPECT_EQ(picker->dates.first().date(), QDate(1980, 1, 1));
    const QDateTime start(QDate(2026, 3, 10), QTime(0, 0));
    // Called as the picker does after a choice. The handler is the form's, so this one call has to
    // reach the search, the recorded columns and the field in the cell.
    picker->selectionHandler(start, true);
    EXPECT_EQ(search->listingActivityDateRange().min, std::optional(start));
    EXPECT_TRUE(search->currentColumns().contains(Column::ListingActivity));
    EXPECT_FALSE(status->minMaxView()->minTextField->text().isEmpty());

    // An end before the start is refused with the picker's alert and changes nothing.
    const QString startText = status->minMaxView()->minTextField->text();
    // The start is 10 March, so 1 March as an end is out of order. The search keeps no end, and
    // the field must not show one either.
    form->listingStatusTableViewCellDidSetDate(status, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), false);
    EXPECT_EQ(search->listingActivityDateRange().max, std::nullopt);
    EXPECT_TRUE(status->minMaxView()->maxTextField->text().isEmpty());
    EXPECT_EQ(status->minMaxView()->minTextField->text(), startText);
    // Clearing an end stores no date there.
    form->listingStatusTableViewCellDidSetDate(status, std::nullopt, true);
    // An empty date is a valid answer and means an open start. It isn't compared with the other
    // end.
    EXPECT_EQ(search->listingActivityDateRange().min, std::nullopt);

    auto* text = cellAt<TextSearchTableViewCell>(form, K::kTextSearchRow);
    ASSERT_TRUE(text);
    const QString paste(250, QLatin1Char('a'));
    // False tells the field not to make the edit, because the cell has already put in the
    // shortened text itself. Returning true as well would insert the 250 characters after all.
    EXPECT_FALSE(text->textFieldShouldChangeCharacters(text->searchTermsBar(), {}, paste));
    EXPECT_EQ(text->searchTermsBar()->text().size(), TextSearchTableViewCell::MaximumQueryLength);
    // Replacing the first 200 characters with five leaves the text within the limit, so the cell
    // lets the field do the edit.
    EXPECT_TRUE(text->textFieldShouldChangeCharacters(text->searchTermsBar(), { 0, 200 }, QStringLiteral("short")));
}

// Takes three pictures per device: expanded, collapsed, and expanded with a price pair in error.
// The frame is made as tall as the rows together, because cells outside the visible area would be
// missing from the picture.
TEST_F(SearchForm, Gallery)
{
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    enrich(*search);
    for (const auto& [device, profile] : { std::pair { "phone", platform::DeviceProfile::phone() },
             std::pair { "tablet", platform::DeviceProfile::tablet() } }) {
        region->selectDefault();
        SearchTableViewController* form = show(profile, search);
        platform::TableView* table = form->tableView();
        // Every row, expanded, in one tall picture.
        double total = 0;
        // Heights are asked for one by one through the form, the same source the table uses, so
        // the frame fits whatever the search makes of the rows. `total` is used again for the
        // third picture, which shows the same rows expanded.
        for (int row = 0; row < table->numberOfRows(0); ++row)
            total += form->heightForRow(table, { 0, row });
        // The width stays as it was. Changing it would wrap the chips differently and make the sum
        // wrong.
        form->view()->setFrame(QRectF(0, 0, form->view()->frame().width(), total + 64));
        form->view()->layoutIfNeeded();
        table->layoutIfNeeded();
        testsupport::saveToGallery(form->view(), QStringLiteral("search-rows-expanded-%1.png").arg(device));

        // The chevron collapses a row; every row collapsed, all on the screen at once.
        for (int row = 0; row < table->numberOfRows(0); ++row) {
            // Goes through the chevron's own answer where there is a collapsible cell. Rows of
            // other classes cast to null and are passed over.
            if (auto* cell = qobject_cast<BaseSearchTableViewCell*>(table->cellForRow({ 0, row })))
                form->searchTableViewCell(cell, false);
        }
        SearchTableViewModel& flags = form->viewModel();
        // The flags are also set directly, which covers rows that had no cell at the time of the
        // loop above. The heights summed next are read from these flags.
        for (bool* flag : { &flags.isCellLocationExpanded, &flags.isCellBedroomsExpanded, &flags.isCellBathroomsExpanded,
                 &flags.isCellPropertyTypeExpanded, &flags.isCellFeaturesAndAmenitiesExpanded,
                 &flags.isCellListingStatusExpanded, &flags.isCellTextSearchExpanded, &flags.isCellResaleOrSponsorExpanded,
                 &flags.isCellConfigurationExpanded, &flags.isCellBrokerageExpanded, &flags.isCellBuildingWidthExpanded })
            *flag = false;
        double collapsed = 0;
        for (int row = 0; row < table->numberOfRows(0); ++row)
            collapsed += form->heightForRow(table, { 0, row });
        // The frame shrinks before the reload, so the table then builds its cells for the area
        // that is actually shown.
        form->view()->setFrame(QRectF(0, 0, form->view()->frame().width(), collapsed + 64));
        form->view()->layoutIfNeeded();
        table->reloadData();
        table->layoutIfNeeded();
        testsupport::saveToGallery(form->view(), QStringLiteral("search-rows-collapsed-%1.png").arg(device));

        // A min/max pair in error, the unknown selector, the brokerage captions of the agent: every row
        // expanded again, all of them on the screen at once, so no cell is reused for another row.
        SearchTableViewModel& model = form->viewModel();
        // The same eleven flags as above, now set back. A flag added to one list belongs in the
        // other as well, or the row would stay collapsed in the last picture and `total` would no
        // longer fit.
        for (bool* flag : { &model.isCellLocationExpanded, &model.isCellBedroomsExpanded, &model.isCellBathroomsExpanded,
                 &model.isCellPropertyTypeExpanded, &model.isCellFeaturesAndAmenitiesExpanded,
                 &model.isCellListingStatusExpanded, &model.isCellTextSearchExpanded, &model.isCellResaleOrSponsorExpanded,
                 &model.isCellConfigurationExpanded, &model.isCellBrokerageExpanded, &model.isCellBuildingWidthExpanded })
            *flag = true;
        form->view()->setFrame(QRectF(0, 0, form->view()->frame().width(), total + 64));
        form->view()->layoutIfNeeded();
        table->reloadData();
        table->layoutIfNeeded();
        auto* price = qobject_cast<MinMaxTableViewCell*>(table->cellForRow({ 0, int(K::kAskingPriceRow) }));
        ASSERT_TRUE(price);
        // A minimum of $900,000 over a maximum of $100,000 is in the wrong order. Setting the
        // texts alone isn't the check; validateTextFields() marks the pair.
        price->minMaxView()->setMin(QStringLiteral("$900,000"));
        price->minMaxView()->setMax(QStringLiteral("$100,000"));
        price->minMaxView()->validateTextFields();
        table->layoutIfNeeded();
        testsupport::saveToGallery(form->view(), QStringLiteral("search-rows-states-%1.png").arg(device));
    }
}

} // namespace

// ---- The form as its hosts open it: the phone root and the tablet navigation (a fake shell)

namespace {

using screentest::topPresented;

// The alert at the top of what `root` presents, or null when nothing is presented there or it is
// another kind of screen. The form's alerts can hang on the form or on its navigation controller,
// which is why the tests ask for both.
AlertController* alertOn(platform::ViewController* root)
{
    return qobject_cast<AlertController*>(topPresented(root));
}

// Charts that differ by their number alone: "Chart 0", "Chart 1" and so on. The saving tests read
// these labels back from the server to check that the tiles are complete and in order.
QList<ChartSelectionElement> charts(int count)
{
    QList<ChartSelectionElement> list;
    for (int i = 0; i < count; ++i) {
        // Built from an empty object and then filled, so just the three fields below are set on
        // purpose.
        ChartSelectionElement chart { QJsonObject() };
        chart.label = QStringLiteral("Chart %1").arg(i);
        chart.chart = QStringLiteral("bar");
        chart.searchIndex = QStringLiteral("listings");
        list << chart;
    }
    return list;
}

// The tablet shell as the form needs it: it records what it is asked and answers as told.
struct FakeShell : NavigationManager::Container
{
    bool isOffline() const override { return false; }
    // The shell takes over what it is handed. It has no inspector to show it in, so it deletes it
    // at once.
    void showInInspector(platform::ViewController* vc) override { delete vc; }
    void hideModalOverlay() override
    {
        log << QStringLiteral("dismissModal");
        // Notes which search is current at the moment of dismissal. The order can't be seen
        // afterwards, when both steps are done, so the hand-over test reads it from here.
        currentWhenDismissed = SearchModelManager::sharedManager().currentSearch();
    }
    void presentModal(platform::ViewController* vc, const QRectF& frame) override
    {
        // The shell remembers the modal but doesn't show it. tabletForm() takes it from here and
        // puts it on the test screen.
        modal = vc;
        modalFrames << frame;
    }
    // Frames from presenting and from later updates land in one list, in order. Tests that count
    // updates clear the list after the form has been opened.
    void updateModalFrame(const QRectF& frame) override { modalFrames << frame; }
    // A defined search reloads the home panes, by then the current search; a dirty one has the market
    // reports refreshed.
    void updateInterfaceForDefaultState(InterfaceState&, bool didDefineSearch, bool) override
    {
        if (didDefineSearch)
            defined << std::pair { SearchModelManager::sharedManager().currentSearch(),
                SearchModelManager::sharedManager().shouldRefreshMarketReports };
    }
    // A shell without a navigation history refuses a defined search; one with a home state takes it.
    void refuse()
    {
        // The cleanup comes first and the container is set after it, so the navigation has lost
        // its home state but still reaches this shell with its failure alert.
        NavigationManager::sharedInstance().cleanup();
        NavigationManager::sharedInstance().setContainer(this);
    }
    // Gives the navigation its home state back, after which a retried search is taken.
    // tabletForm() sets up the same state, so a shell starts out accepting.
    void accept() { NavigationManager::sharedInstance().setupDefaultState(); }
    void presentFailureAlert(std::function<void()> r, const std::optional<QString>&, std::function<void()> c,
        const std::optional<QString>&, const std::optional<QString>& title,
        const std::optional<QString>& message) override
    {
        // Kept so that a test can press Retry or Cancel by calling them, without an alert on the
        // screen. An alert is really shown just when a test has set `alertHost`.
        retry = std::move(r);
        cancel = std::move(c);
        alertTitle = title.value_or(QString());
        // Shown over the modal as the tablet container would.
        if (alertHost)
            ViewControllerExtension::presentFailureNotification(
                alertHost, Constants::noAnswer(), retry, std::nullopt, cancel, std::nullopt, title, message);
    }
    // Unset until clearCharts() has run, then an empty list. The two differ: "no charts known"
    // against "no charts chosen".
    std::optional<QList<ChartSelectionElement>> currentCharts() const override { return shownCharts; }
    void clearCharts() override { shownCharts = QList<ChartSelectionElement>(); }
    void didLoadSearchWithName(const QString& name, bool) override { barNames << name; }
    void searchInterfaceWillDisappear() override { ++barClosed; }

    QStringList log;
    // A guarded pointer: Qt sets it to null when the screen is destroyed, so it can be read after
    // the modal has gone.
    QPointer<platform::ViewController> modal;
    QList<QRectF> modalFrames;
    // One entry per defined search, with the market-report flag as it stood at that moment. An
    // empty list is how the tests show that a refused or failed search never got as far as the
    // panes.
    QList<std::pair<std::shared_ptr<SearchModel>, bool>> defined;
    std::function<void()> retry;
    std::function<void()> cancel;
    QString alertTitle;
    std::optional<QList<ChartSelectionElement>> shownCharts;
    QStringList barNames;
    // A counter and not a flag, so that a closing reported twice would be noticed.
    int barClosed = 0;
    std::shared_ptr<SearchModel> currentWhenDismissed;
    QPointer<platform::ViewController> alertHost;
};

} // namespace

// Opens the form as the app does, from the phone root or through the tablet navigation. Both hosts
// give the form a copy of the current search, so these tests can tell an edited search from the
// one still in force by comparing pointers.
class SearchFormHosts : public SearchForm
{
protected:
    void TearDown() override
    {
        // The shell is a local of the test body and has ended by now, so the navigation manager
        // has to let go of it before the screens are taken down.
        NavigationManager::sharedInstance().setContainer(nullptr);
        server->clearFaults();
        // An empty status ends the forced one. Together with the cleared faults, this keeps one
        // test's offline state or failing paths from reaching the next.
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        SearchForm::TearDown();
    }

    // The phone root on `search`, which is also the current search, showing its first page.
    iPhoneRootViewController* phoneRoot(const std::shared_ptr<SearchModel>& search)
    {
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        // Forced to Wi-Fi, so the result doesn't depend on the network of the machine that runs
        // the tests.
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        iPhoneRootViewController* root = Storyboard::Instantiate::RootVC();
        EXPECT_TRUE(root);
        // The form is the subject: the shell does not ask about notifications after a search.
        if (root)
            root->notificationPermissionsRequested = true;
        ui->show(root);
        // The root and the manager get the same object. Later checks that "the current search" did
        // or didn't change compare against this one pointer in both places.
        root->setSearchModel(search);
        SearchModelManager::sharedManager().updateCurrentSearch(search);
        return root;
    }

    // Asks the root to present the search view, waits for the completion and then for the screen
    // to come to rest. It returns null instead of aborting, as it isn't a void function, so
    // callers assert the result.
    SearchTableViewController* openForm(iPhoneRootViewController* root)
    {
        std::optional<bool> shown;
        root->presentSearchView([&](bool ok) { shown = ok; });
        EXPECT_TRUE(testsupport::waitUntil([&] { return shown.has_value(); }, 10000));
        ui->settle();
        auto* navigation = qobject_cast<platform::NavigationController*>(root->presentedViewController());
        EXPECT_TRUE(navigation);
        // The form is the first controller of the presented stack. `value(0)` gives null for an
        // empty stack, where indexing would fail.
        auto* form = navigation ? qobject_cast<SearchTableViewController*>(navigation->viewControllers().value(0))
                                : nullptr;
        if (form) {
            form->view()->layoutIfNeeded();
            form->tableView()->layoutIfNeeded();
        }
        return form;
    }

    // The form in the tablet shell's search modal, on a copy of the current search.
    SearchTableViewController* tabletForm(FakeShell& shell, const std::shared_ptr<SearchModel>& search)
    {
        // The steps build on each other: the shell becomes the container, the navigation gets its
        // home state, the search becomes current, and then the form is asked for, since it is made
        // from the current search. The shell must live as long as the form is used.
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::tablet());
        DeviceManager::sharedInstance().reset();
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        NavigationManager::sharedInstance().setContainer(&shell);
        NavigationManager::sharedInstance().setupDefaultState();
        SearchModelManager::sharedManager().updateCurrentSearch(search);
        NavigationManager::sharedInstance().shouldPresentSearchViewController();
        // Presenting has run straight through to the shell, so the modal is there without waiting.
        auto* navigation = qobject_cast<platform::NavigationController*>(shell.modal.data());
        EXPECT_TRUE(navigation);
        if (!navigation)
            return nullptr;
        ui->show(navigation);
        const QRectF frame = UIConstants::iPad::Modal::Search::Frame.value();
        // Takes the size of the real modal but puts it at the origin, as the test screen shows
        // nothing else around it. Row widths then match those in the app.
        navigation->view()->setFrame(QRectF(QPointF(0, 0), frame.size()));
        auto* form = qobject_cast<SearchTableViewController*>(navigation->viewControllers().value(0));
        if (form) {
            form->view()->layoutIfNeeded();
            form->tableView()->layoutIfNeeded();
        }
        return form;
    }

    // What the market holds for a search, read with the server's own search over raw HTTP.
    int marketCount(const SearchModel& search)
    {
        // Sent past the app's own client, so the label in the list is compared with a number that
        // didn't come through the code under test. The parameters are built on a copy, which
        // leaves the tested search as it is.
        const auto reply = server->request("POST", QStringLiteral("/search/fetch"),
            QJsonDocument(SearchModel(search).searchJsonParams(1, PropertySortingKey::dateAdded)).toJson());
        // The total doesn't depend on the page or the sort order asked for. If a part of the reply
        // is missing, Qt's conversions give 0, and the comparison with the label then fails unless
        // the list is empty too.
        return int(QJsonDocument::fromJson(reply.body).array().at(0).toObject().value("total_entries").toInteger());
    }

    // Row numbers for an agent's table, with the brokerage row counted. The same caveat as in
    // cellAt() applies.
    static int row(K key) { return SearchFormTableViewRowKeys::rowFor(key, true); }

    // Waits until the form is no longer what the root presents. An alert on the root counts as
    // closed, because after a partly failed save the form goes and an alert takes its place. Tests
    // that expect a clean end check for a null presentedViewController() as well.
    static bool waitClosed(iPhoneRootViewController* root)
    {
        const bool closed = testsupport::waitUntil([&] { return !root->presentedViewController()
                || qobject_cast<AlertController*>(root->presentedViewController()); }, 10000);
        uitest::ScreenFixture::settle();
        return closed;
    }

    void savePicture(const QString& name) { testsupport::saveToGallery(ui->screen.get(), name); }
};

// Opens the form twice on one root. The first visit is abandoned and must leave no trace; the
// second is applied and must make the edited copy the search of both the root and the manager.
TEST_F(SearchFormHosts, PhoneFormEditsACopyAndAppliesThroughTheRoot)
{
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    iPhoneRootViewController* root = phoneRoot(search);
    const QString termsBefore = search->textSearchTerms();

    // Closing without applying leaves the root's and the manager's search as they were.
    SearchTableViewController* form = openForm(root);
    ASSERT_TRUE(form);
    // The form works on a copy of the current search. That is what makes leaving without applying
    // harmless.
    ASSERT_NE(form->viewModel().searchModel(), search);
    form->textSearchCellDidUpdateText(QStringLiteral("garden"));
    form->dismissForm();
    ui->settle();
    // Both the content and the identity are checked: the original keeps its text, and the root and
    // the manager still hold that same object.
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_EQ(search->textSearchTerms(), termsBefore);
    EXPECT_EQ(root->searchModel(), search);
    EXPECT_EQ(SearchModelManager::sharedManager().currentSearch(), search);

    // Applying hands the edited copy to the root, which runs it; the list shows the market's count.
    form = openForm(root);
    ASSERT_TRUE(form);
    const std::shared_ptr<SearchModel> edited = form->viewModel().searchModel();
    // The cell isn't needed for this answer, so null is passed; the row number says which range is
    // meant. A minimum alone leaves the other end untouched.
    form->minMaxTableViewCellDidUpdate(nullptr, QStringLiteral("$100,000"), std::nullopt, row(K::kAskingPriceRow));
    form->applyButtonTapped();
    // Already true when the tap returns, before the server has answered. The second tap is turned
    // away by this flag.
    EXPECT_TRUE(form->performingSearch());
    form->applyButtonTapped(); // a second tap while the first runs starts nothing
    ASSERT_TRUE(waitClosed(root));
    EXPECT_FALSE(root->presentedViewController());
    // The very object the form edited is handed over, not another copy. That pointer then serves
    // for the market's count below.
    EXPECT_EQ(root->searchModel(), edited);
    EXPECT_EQ(SearchModelManager::sharedManager().currentSearch(), edited);
    EXPECT_EQ(edited->askingPriceRange().min, 100000);
    // The count goes through two independent ways to the same server: the root's own request fills
    // the label, and marketCount() asks directly.
    EXPECT_EQ(root->propertiesTableViewController()->topView->topLabel->text(),
        QStringLiteral("%1 Listings").arg(marketCount(*edited)));
    savePicture(QStringLiteral("search-form-applied-phone.png"));
}

// Searches edited through the form's own answers, applied, and the list's count against the market.
TEST_F(SearchFormHosts, SearchesEditedThroughTheFormCountAsTheMarket)
{
    // A named edit made through the form's handlers. The name goes into the trace, which tells the
    // cases apart when a count is wrong.
    struct Case
    {
        const char* name;
        std::function<void(SearchTableViewController*)> edit;
    };
    // One case per kind of row. They aim at the request the search makes: a criterion that is
    // stored but not sent, or sent differently, shows as a label that doesn't match the market.
    const Case cases[] = {
        { "location", [](SearchTableViewController* f) { f->updateBuildings({ polygon("1 Harbor St") }); } },
        { "prices", [](SearchTableViewController* f) {
              // Texts as the fields hold them, with the currency sign and separators. Turning them
              // into numbers is part of what is tested.
              f->minMaxTableViewCellDidUpdate(nullptr, QStringLiteral("$400,000"), QStringLiteral("$3,000,000"),
                  SearchFormTableViewRowKeys::rowFor(K::kAskingPriceRow, true));
          } },
        { "rooms", [](SearchTableViewController* f) {
              f->minMaxTableViewCellDidUpdate(
                  nullptr, QStringLiteral("3"), std::nullopt, SearchFormTableViewRowKeys::rowFor(K::kNumberOfRoomsRow, true));
          } },
        { "types", [](SearchTableViewController* f) { f->propertyTypeCellDidSetPropertyType(PropertyType::condo, false); } },
        { "statuses and activity dates", [](SearchTableViewController* f) {
              // The status row answers twice, for a status and for a start date, so this case
              // covers two criteria at once.
              f->listingStatusTableViewCellDidSetListingStatusAt(nullptr, { 0, 1 }, true);
              f->listingStatusTableViewCellDidSetDate(nullptr, QDateTime(QDate(2025, 1, 1), QTime(0, 0)), true);
          } },
        { "amenities", [](SearchTableViewController* f) { f->amenityCellDidSetAmenity(f->viewModel().amenity(0).first, BoolState::yes); } },
        { "text", [](SearchTableViewController* f) { f->textSearchCellDidUpdateText(QStringLiteral("terrace")); } },
        { "brokerage", [](SearchTableViewController* f) {
              platform::Button toggle;
              // The form tells the visibility buttons apart by their tag, so an unshown button
              // with the right tag is enough.
              toggle.setTag(2);
              f->selectBrokerageVisibility(&toggle);
          } },
        { "width", [](SearchTableViewController* f) {
              // This range is written to the model directly, which the form can't notice. The line
              // below tells it, and so makes the search count as modified like the other cases.
              f->viewModel().searchModel()->setWidthRange(VLRange<qint64>(20, 40));
              f->searchWasModified(Column::BuildingWidth);
          } },
    };
    // Each case gets its own search, root and form. With a shared one the criteria would add up,
    // and a wrong one could hide behind a narrower one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<SearchModel> search = defaultSearch();
        ASSERT_TRUE(search);
        iPhoneRootViewController* root = phoneRoot(search);
        SearchTableViewController* form = openForm(root);
        ASSERT_TRUE(form);
        c.edit(form);
        const std::shared_ptr<SearchModel> edited = form->viewModel().searchModel();
        EXPECT_TRUE(edited->isModified());
        form->applyButtonTapped();
        ASSERT_TRUE(waitClosed(root));
        // An ASSERT, since the count below is computed from `edited` and would say nothing if the
        // root ran some other search.
        ASSERT_EQ(root->searchModel(), edited);
        EXPECT_EQ(root->propertiesTableViewController()->topView->topLabel->text(),
            QStringLiteral("%1 Listings").arg(marketCount(*edited)));
    }
}

// Takes one form through three failures in a row: a server error, no connection, and no root to
// hand to. After each the form must still be open, idle and holding the text "loft". The last
// failure is then retried with success.
TEST_F(SearchFormHosts, PhoneApplyFailuresKeepTheFormAndTheCurrentSearch)
{
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    iPhoneRootViewController* root = phoneRoot(search);
    SearchTableViewController* form = openForm(root);
    ASSERT_TRUE(form);
    form->textSearchCellDidUpdateText(QStringLiteral("loft"));

    // The first page fails: Retry and Cancel; Cancel keeps the form open with its edits.
    server->setFault(QStringLiteral("/search/fetch"), QJsonObject { { "status", 500 } });
    form->applyButtonTapped();
    // The failure arrives with the server's answer, so it is waited for. The offline alert below
    // comes without a request and needs no such wait.
    ASSERT_TRUE(testsupport::waitUntil([&] { return alertOn(form->navigationController()) || alertOn(form); }, 10000));
    ui->settle();
    AlertController* alert = alertOn(form->navigationController()) ? alertOn(form->navigationController()) : alertOn(form);
    ASSERT_TRUE(alert);
    QStringList titles;
    // Titles are compared in upper case, so the check doesn't depend on how the alert styles its
    // buttons.
    for (const auto& action : alert->actions())
        titles << action->title().value_or(QString()).toUpper();
    EXPECT_TRUE(titles.contains(QStringLiteral("RETRY")) && titles.contains(QStringLiteral("CANCEL"))) << titles.join(',').toStdString();
    // Said as failed, the apply no longer turns under the alert.
    EXPECT_TRUE(form->buttonLoadingSpinner()->isHidden());
    EXPECT_EQ(form->applyButton()->title(platform::ControlState::normal), QStringLiteral("SHOW"));
    savePicture(QStringLiteral("search-form-apply-failed-phone.png"));
    for (const auto& action : alert->actions()) {
        if (action->title().value_or(QString()).toUpper() == QStringLiteral("CANCEL")) {
            // Presses the button by hand: close the alert, then run the handler. The qualified
            // name calls the base class's dismiss directly, passing over what AlertController may
            // have of its own.
            alert->platform::ViewController::dismiss(false);
            if (action->handler())
                action->handler()(*action);
        }
    }
    ui->settle();
    // The flag has to be down again, or applyButtonTapped() would ignore the next attempt.
    EXPECT_FALSE(form->performingSearch());
    EXPECT_TRUE(form->buttonLoadingSpinner()->isHidden());
    EXPECT_EQ(SearchModelManager::sharedManager().currentSearch(), search);
    EXPECT_EQ(form->viewModel().searchModel()->textSearchTerms(), QStringLiteral("loft"));
    server->clearFaults();

    // Offline: the no-connectivity alert, nothing sent, no spinner.
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Offline);
    // Setting the status for testing and announcing it are two steps. The notification is posted
    // after the change, so whoever listens reads the new status.
    platform::NotificationCenter::defaultCenter().post(platform::Reachability::changedNotification);
    form->applyButtonTapped();
    ui->settle();
    AlertController* offline = alertOn(form->navigationController()) ? alertOn(form->navigationController()) : alertOn(form);
    ASSERT_TRUE(offline);
    // No connection has its own title. A refused apply says "Unable to load", which keeps the two
    // failures apart.
    EXPECT_EQ(offline->alertTitle().value_or(QString()).toUpper(), QStringLiteral("SOMETHING WENT WRONG!"));
    EXPECT_FALSE(form->performingSearch());
    EXPECT_TRUE(form->buttonLoadingSpinner()->isHidden());
    offline->platform::ViewController::dismiss(false);
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
    // Back online in the same order, status first and notification second, before the next failure
    // is tried.
    platform::NotificationCenter::defaultCenter().post(platform::Reachability::changedNotification);
    ui->settle();

    // Without a host to hand to, the apply fails as a refused one does: the alert, the flag cleared, and
    // Cancel hides the spinner and keeps the edits; Retry once the root is back applies them.
    form->rootViewController = nullptr;
    // The root pointer has just been cleared, so there is nobody to take the search. This must end
    // like a refusal and not leave the button turning.
    form->applyButtonTapped();
    ui->settle();
    AlertController* noRoot
        = alertOn(form->navigationController()) ? alertOn(form->navigationController()) : alertOn(form);
    ASSERT_TRUE(noRoot);
    EXPECT_EQ(noRoot->alertTitle().value_or(QString()).toUpper(), QStringLiteral("UNABLE TO LOAD"));
    EXPECT_FALSE(form->performingSearch());
    EXPECT_TRUE(form->buttonLoadingSpinner()->isHidden());
    EXPECT_EQ(form->applyButton()->title(platform::ControlState::normal), QStringLiteral("SHOW"));
    // Presses the first button with the given title and returns at once, as the alert may be gone
    // after its handler has run. A missing button is reported as a failure, where a plain loop
    // would pass in silence.
    auto tap = [&](AlertController* alert, const QString& title) {
        for (const auto& action : alert->actions()) {
            if (action->title().value_or(QString()).toUpper() == title) {
                alert->platform::ViewController::dismiss(false);
                if (action->handler())
                    action->handler()(*action);
                return;
            }
        }
        ADD_FAILURE() << "no button " << title.toStdString();
    };
    tap(noRoot, QStringLiteral("CANCEL"));
    ui->settle();
    EXPECT_FALSE(form->performingSearch());
    EXPECT_TRUE(form->buttonLoadingSpinner()->isHidden());
    EXPECT_EQ(form->viewModel().searchModel()->textSearchTerms(), QStringLiteral("loft"));
    EXPECT_EQ(SearchModelManager::sharedManager().currentSearch(), search);
    // The root still presents the form's navigation controller: Cancel closed the alert and
    // nothing below it.
    EXPECT_EQ(root->presentedViewController(), form->navigationController());
    // The same failure once more, since the alert before was used up by Cancel and this one is for
    // Retry.
    form->applyButtonTapped();
    ui->settle();
    noRoot = alertOn(form->navigationController()) ? alertOn(form->navigationController()) : alertOn(form);
    ASSERT_TRUE(noRoot);
    // Put back before Retry is pressed. The handler looks for the root when it runs, not when the
    // alert was made.
    form->rootViewController = root;
    tap(noRoot, QStringLiteral("RETRY"));
    // The retry turns again while the root runs it.
    EXPECT_FALSE(form->buttonLoadingSpinner()->isHidden());
    EXPECT_TRUE(form->buttonLoadingSpinner()->isAnimating());
    ASSERT_TRUE(waitClosed(root));
    // Compared by text: what counts is that the edit made before three failures has arrived in the
    // search now in force.
    EXPECT_EQ(SearchModelManager::sharedManager().currentSearch()->textSearchTerms(), QStringLiteral("loft"));

    // Opened again: a true answer from the root is success, saved-search bar manager or not.
    form = openForm(root);
    ASSERT_TRUE(form);
    form->textSearchCellDidUpdateText(QStringLiteral("loft"));

    // The apply has to work without a saved-search bar. Had success been tied to a manager's
    // answer, the form would stay open here.
    form->setSavedSearchBarManager(nullptr);
    form->applyButtonTapped();
    ASSERT_TRUE(waitClosed(root));
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_EQ(SearchModelManager::sharedManager().currentSearch()->textSearchTerms(), QStringLiteral("loft"));
}

// SHOW before the form's search has come: the apply says it failed (Retry and Cancel) and stops turning,
// instead of turning for ever; Retry once the search is in hands it over.
TEST_F(SearchFormHosts, ShowBeforeTheSearchHasLoadedStopsAndSaysSo)
{
    // Brings the form into a state that is hard to hit by hand: it is open, its search is missing
    // and the request for one hangs. The apply has to give up on its own while the loading goes
    // on.
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    iPhoneRootViewController* root = phoneRoot(search);
    SearchTableViewController* form = openForm(root);
    ASSERT_TRUE(form);
    // Both sources are emptied: the manager's current search, which the form could fall back on,
    // and the form's own model.
    SearchModelManager::sharedManager().clearCurrentSearch();
    form->viewModel().setSearchModel(nullptr);
    server->setFault(QStringLiteral("/api/search/state"), QJsonObject { { "delay_ms", 600000 } }); // held
    form->applyButtonTapped();
    ui->settle();
    // The two activities are separate. The search is still being fetched while the apply, checked
    // below, has already ended with its alert.
    EXPECT_TRUE(form->isFetchingSearchModel());
    AlertController* alert = alertOn(form->navigationController()) ? alertOn(form->navigationController()) : alertOn(form);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle().value_or(QString()).toUpper(), QStringLiteral("UNABLE TO LOAD"));
    EXPECT_TRUE(screentest::actionTitles(alert).contains(QStringLiteral("RETRY")));
    EXPECT_FALSE(form->performingSearch());
    EXPECT_TRUE(form->buttonLoadingSpinner()->isHidden());
    EXPECT_EQ(form->applyButton()->title(platform::ControlState::normal), QStringLiteral("SHOW"));
    // Ends the delay, so the held request can be answered. The form then gets its search without
    // another tap, and the alert stays up in the meantime.
    server->clearFaults();
    // Retry is pressed after the search is in. Pressed earlier, it would run into the same failure
    // again.
    ASSERT_TRUE(testsupport::waitUntil([&] { return form->viewModel().searchModel() != nullptr; }, 10000));
    for (const auto& action : alert->actions()) {
        if (action->title().value_or(QString()).toUpper() == QStringLiteral("RETRY")) {
            alert->platform::ViewController::dismiss(false);
            if (action->handler())
                action->handler()(*action);
        }
    }
    ASSERT_TRUE(waitClosed(root));
    EXPECT_FALSE(root->presentedViewController());
}

// The tablet's way of applying: the search goes to the navigation manager, which tells the shell.
// The shell first refuses and then accepts, so one edited search is followed through failure and
// retry to the panes.
TEST_F(SearchFormHosts, TabletHandsOverThroughTheNavigationAndRetriesAfterAFailure)
{
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    FakeShell shell;
    SearchTableViewController* form = tabletForm(shell, search);
    ASSERT_TRUE(form);
    // The modal was presented at the standard search frame. `value(0)` gives an empty rectangle if
    // nothing was recorded, which fails the comparison instead of crashing.
    ASSERT_EQ(shell.modalFrames.value(0), UIConstants::iPad::Modal::Search::Frame.value());
    const std::shared_ptr<SearchModel> edited = form->viewModel().searchModel();
    ASSERT_NE(edited, search);
    form->textSearchCellDidUpdateText(QStringLiteral("penthouse"));

    // Refused: the shell's failure alert; Retry hands the same search again, still dirty.
    shell.refuse();
    form->applyButtonTapped();
    ui->settle();
    EXPECT_EQ(shell.alertTitle, QStringLiteral("Unable to load"));
    // Both closures are needed before one is called, as calling an empty function would throw.
    ASSERT_TRUE(shell.retry && shell.cancel);
    EXPECT_FALSE(form->performingSearch());
    EXPECT_TRUE(form->buttonLoadingSpinner()->isHidden());
    EXPECT_EQ(form->applyButton()->title(platform::ControlState::normal), QStringLiteral("SHOW"));
    // The refused search must not become current. The manager still holds the object the form was
    // opened on.
    EXPECT_EQ(SearchModelManager::sharedManager().currentSearch(), search);
    // A refused search never reaches the panes.
    EXPECT_TRUE(shell.defined.isEmpty());
    // The state changes between the two attempts, so Retry meets a navigation that takes the
    // search. Nothing is edited in between.
    shell.accept();
    shell.retry();
    ui->settle();
    ASSERT_EQ(shell.defined.size(), 1);
    EXPECT_EQ(shell.defined[0].first, edited);
    // The second value says that the market reports are due for a refresh. It is true because the
    // search was still modified when it was handed over, even after the refusal.
    EXPECT_TRUE(shell.defined[0].second);
    // The search is current before the modal goes, and the bar hears of the closing once.
    EXPECT_EQ(shell.currentWhenDismissed, edited);
    // Counted over both attempts: the refused one must not have reported a closing.
    EXPECT_EQ(shell.barClosed, 1);
    // The whole log is compared, so a second dismissal would fail as well as a missing one.
    EXPECT_EQ(shell.log, QStringList { QStringLiteral("dismissModal") });
}

// The same keyboard notification has two effects. On the phone the table gets a bottom inset as
// high as the overlap; on the tablet the whole modal is moved and SHOW is hidden.
TEST_F(SearchFormHosts, KeyboardInsetsOnThePhoneAndTheModalFrameOnTheTablet)
{
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    iPhoneRootViewController* root = phoneRoot(search);
    SearchTableViewController* form = openForm(root);
    ASSERT_TRUE(form);
    auto& center = platform::NotificationCenter::defaultCenter();
    // Posts what the system sends when the keyboard moves: its final frame, the duration and the
    // curve. The form reads the frame's position, not just its height.
    auto post = [&](const QString& name, const QRectF& end) {
        center.post(name,
            { { platform::Keyboard::frameEndKey, end }, { platform::Keyboard::animationDurationKey, 0.25 },
                { platform::Keyboard::animationCurveKey, 7 } });
    };
    // The inset is worked out from where the keyboard starts, so the frames are placed from the
    // window's own height: a top edge at height - 300 covers the lowest 300.
    const double height = form->view()->window()->height();
    post(platform::Keyboard::willChangeFrameNotification, QRectF(0, height - 300, 390, 300));
    EXPECT_EQ(form->tableView()->contentInset().bottom, 300);
    EXPECT_EQ(form->tableView()->scrollIndicatorInsets().bottom, 300);
    post(platform::Keyboard::willChangeFrameNotification, QRectF(0, height - 260, 390, 260));
    EXPECT_GE(form->tableView()->contentInset().bottom, 260); // plus the selector of a min/max row being edited
    post(platform::Keyboard::willHideNotification, QRectF(0, height, 390, 260));
    // Compared as a whole, so a leftover on another side would be seen too.
    EXPECT_EQ(form->tableView()->contentInset(), platform::EdgeInsets());

    FakeShell shell;
    SearchTableViewController* tablet = tabletForm(shell, search);
    ASSERT_TRUE(tablet);
    const double screen = DeviceManager::sharedInstance().screenHeight();
    // Opening the form has already recorded its first frame. Cleared, the list holds just what the
    // notifications cause.
    shell.modalFrames.clear();
    post(platform::Keyboard::willChangeFrameNotification, QRectF(0, screen - 400, 1024, 400));
    EXPECT_TRUE(tablet->applyButton()->isHidden());
    // One notification, one new frame. A second entry would mean that the modal was moved twice
    // for the same event.
    ASSERT_EQ(shell.modalFrames.size(), 1);
    EXPECT_EQ(shell.modalFrames[0], UIConstants::iPad::Modal::KeyboardAdjustedFrame(
        UIConstants::iPad::Modal::Search::Frame.value(), QRectF(0, screen - 400, 1024, 400)));
    // Here the keyboard's top edge lies on the screen's bottom edge, so it covers nothing although
    // its height is still 400. The form has to go by the position and restore the modal and the
    // button.
    post(platform::Keyboard::willChangeFrameNotification, QRectF(0, screen, 1024, 400));
    EXPECT_FALSE(tablet->applyButton()->isHidden());
    EXPECT_EQ(shell.modalFrames.value(1), UIConstants::iPad::Modal::Search::Frame.value());
}

// ---- Saving from the form on the stand-in: the state, its report and its tiles

class SearchFormSaving : public SearchFormHosts
{
protected:
    // Reads a report's tiles directly from the server with the current user's token. This shows
    // what was stored and not what the app believes it sent. It needs a signed-in user, as the
    // token comes from there.
    QJsonArray tiles(const QString& reportID)
    {
        const QByteArray token = UserManager::sharedManager().currentUser()->authToken().toUtf8();
        const auto reply = server->request("GET", QStringLiteral("/api/visual_reports/%1/tiles").arg(reportID), {},
            { { "authorization", token } });
        return QJsonDocument::fromJson(reply.body).array();
    }
    // Fetches a state from the server by its identifier, as a new object. Comparing with the
    // edited search itself would not show whether a value was stored.
    std::shared_ptr<SearchModel> savedState(qint64 id)
    {
        auto answer = await<std::shared_ptr<SearchModel>>(
            [&](auto done) { APIClient::sharedClient().requestGetSearchModelForSearchId(id, std::move(done)); });
        return answer ? *answer : nullptr;
    }
    // The identifier the stand-in gives the next report.
    QString nextReportID()
    {
        // There is no way to ask for an identifier in advance, so this makes a report for a
        // throwaway search and adds one to its number. The answer holds as long as no other report
        // is made before the one it is meant for.
        const std::shared_ptr<SearchModel> scratch = defaultSearch();
        auto id = await<qint64>([&](auto done) {
            APIClient::sharedClient().saveSearchStateAsNewSearch(scratch->searchId(), *scratch, std::move(done));
        });
        // The report is created for the search under its present identifier, so the scratch search
        // has to take the one it was just saved under.
        scratch->searchId() = id ? *id : 0;
        auto made = await<bool>([&](auto done) {
            APIClient::sharedClient().createVisualReportForSearchModelWithName(scratch, QStringLiteral("scratch"), std::move(done));
        });
        EXPECT_TRUE(made && *made);
        return QString::number(scratch->visualReportID().value_or(QString()).toLongLong() + 1);
    }
    // SAVE, then "SAVE AS..." on the prompt, then the name.
    void saveAs(SearchTableViewController* form, const QString& name)
    {
        // Goes through the save by the user's steps, but answers the prompt and the name field by
        // calling their handlers. An ASSERT that fails in here leaves this helper and not the
        // test, so the test goes on to its own checks.
        form->saveButtonTouched();
        ui->settle();
        auto* prompt = alertOn(form->navigationController()) ? alertOn(form->navigationController()) : alertOn(form);
        ASSERT_TRUE(prompt);
        EXPECT_EQ(prompt->alertTitle().value_or(QString()).toUpper(), QStringLiteral("SAVE SEARCH"));
        // The first action overwrites and the second saves as new, and the code picks them by
        // position. Checking the number first keeps `at(1)` within the list.
        ASSERT_EQ(prompt->actions().size(), 3);
        // SAVE is disabled while the prompt is up, so a second prompt can't be stacked on the
        // first.
        EXPECT_FALSE(form->navigationItem()->rightBarButtonItem()->isEnabled());
        if (!pictured)
            savePicture(QStringLiteral("search-form-save-prompt-phone.png"));
        // The action is held in its own variable because the alert is dismissed before the handler
        // is called.
        const auto saveAsAction = prompt->actions().at(1);
        EXPECT_EQ(saveAsAction->title().value_or(QString()).toUpper(), QStringLiteral("SAVE AS..."));
        prompt->platform::ViewController::dismiss(false);
        ui->settle();
        saveAsAction->handler()(*saveAsAction);
        ui->settle();
        ASSERT_TRUE(form->textInputViewController());
        if (!pictured)
            savePicture(QStringLiteral("search-form-name-phone.png"));
        pictured = true;
        // Delivers the name as the input screen would. The name field has to be gone right
        // afterwards, whether or not the save then succeeds.
        form->textInputViewController(form->textInputViewController(), name, std::nullopt);
        EXPECT_FALSE(form->textInputViewController());
    }
    // Pictures are taken on the first save of a test alone, so later saves don't write the same
    // files again.
    bool pictured = false;
};

// One report is followed through two saves. Save-as stores three charts under a new identifier;
// the overwrite must then replace them with two and keep both identifiers.
TEST_F(SearchFormSaving, SaveAsThenOverwriteStoreTheStateAndItsReport)
{
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    iPhoneRootViewController* root = phoneRoot(search);
    // The charts come from the root, not from the form. They become the tiles of the report made
    // along with the saved search.
    root->allCurrentCharts = charts(3);
    // With this flag off, SAVE asks between overwriting and saving as new, which saveAs() depends
    // on.
    SearchModelManager::sharedManager().currentSearchIsUnnamed = false;
    SearchTableViewController* form = openForm(root);
    ASSERT_TRUE(form);
    form->textSearchCellDidUpdateText(QStringLiteral("harbor"));
    const std::shared_ptr<SearchModel> edited = form->viewModel().searchModel();
    const qint64 unsavedID = edited->searchId();
    saveAs(form, QStringLiteral("Harbor homes"));
    ASSERT_TRUE(waitClosed(root));
    EXPECT_FALSE(root->presentedViewController());
    // The object edited in the form becomes current and takes over the new identity: identifier,
    // name and report. The unsaved identifier is noted beforehand to see the change.
    EXPECT_EQ(SearchModelManager::sharedManager().currentSearch(), edited);
    EXPECT_NE(edited->searchId(), unsavedID);
    EXPECT_FALSE(edited->isModified());
    EXPECT_EQ(root->barTitle(), QStringLiteral("Harbor homes"));
    ASSERT_TRUE(edited->visualReportID());
    const QString reportID = *edited->visualReportID();

    // Read back: the form's criteria, the name and the report with its three charts in order.
    std::shared_ptr<SearchModel> stored = savedState(edited->searchId());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name(), QStringLiteral("Harbor homes"));
    EXPECT_EQ(stored->textSearchTerms(), QStringLiteral("harbor"));
    EXPECT_EQ(stored->visualReportID(), reportID);
    QJsonArray stored3 = tiles(reportID);
    // An ASSERT before the loop, because the loop reads three entries by index.
    ASSERT_EQ(stored3.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(stored3[i].toObject().value("label").toString(), QStringLiteral("Chart %1").arg(i));

    // Overwriting decides on the search's own report, whatever the manager says: it is emptied and
    // refilled, not duplicated.
    SearchModelManager::sharedManager().currentSearchIsUnnamed = true;
    // Two charts instead of three, so that the outcomes can be told apart: 2 if the tiles were
    // replaced, 3 if nothing was written, and 5 if the new ones were added to the old.
    root->allCurrentCharts = charts(2);
    form = openForm(root);
    ASSERT_TRUE(form);
    form->textSearchCellDidUpdateText(QStringLiteral("harbor view"));
    form->overwriteCurrentSearchAndDismiss();
    ASSERT_TRUE(waitClosed(root));
    // The form was opened anew and so edited another copy. The current search is therefore read
    // again from the manager, not through `edited`.
    const std::shared_ptr<SearchModel> overwritten = SearchModelManager::sharedManager().currentSearch();
    EXPECT_EQ(overwritten->visualReportID(), reportID);
    // Deliberately set wrong before the save; a finished save puts it right.
    EXPECT_FALSE(SearchModelManager::sharedManager().currentSearchIsUnnamed);
    EXPECT_EQ(tiles(reportID).size(), 2);
    // Read by the identifier from the first save. Finding the new text there shows that the same
    // state was changed and no other one created.
    stored = savedState(edited->searchId());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->textSearchTerms(), QStringLiteral("harbor view"));
}

// Each call of a save failing in turn on the stand-in. The saved search's own calls are refused with a
// reason, which the alert says; the report's fail without one, and the alert asks to check the connection.
// SAVE AS's name confirmed by a double click on its SAVE saves one new search, whether the second click comes
// before the first one's answer or after it.
TEST_F(SearchFormSaving, ADoubleClickOnSaveAsSavesOneSearch)
{
    int row = 0;
    // One pass per pace. The click that comes before the answer must be stopped by the running
    // save, and the one after it must not find a live button.
    for (const uitest::DoubleClickPace pace : uitest::kDoubleClickPaces) {
        SCOPED_TRACE(uitest::paceName(pace));
        const std::shared_ptr<SearchModel> search = defaultSearch();
        ASSERT_TRUE(search);
        iPhoneRootViewController* root = phoneRoot(search);
        // Clicked through the window: the screen shows.
        ui->screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        SearchModelManager::sharedManager().currentSearchIsUnnamed = false;
        SearchTableViewController* form = openForm(root);
        ASSERT_TRUE(form);
        form->textSearchCellDidUpdateText(QStringLiteral("harbor"));
        const qint64 unsavedID = form->viewModel().searchModel()->searchId();
        form->saveButtonTouched();
        ui->settle();
        auto* prompt = alertOn(form->navigationController()) ? alertOn(form->navigationController()) : alertOn(form);
        ASSERT_TRUE(prompt);
        screentest::clickAlertButton(prompt, QStringLiteral("SAVE AS..."));
        // Settling is part of the condition, so the transitions move on while it is waited for.
        // The name field has to be there and the prompt gone before anything is typed.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            ui->settle();
            return form->textInputViewController() && !alertOn(form->navigationController()) && !alertOn(form);
        }));
        TextInputViewController* input = form->textInputViewController();
        // Typed keys go to the field with the focus, so the test waits until it has it.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            ui->settle();
            return input->textField()->isFirstResponder();
        }));
        // A new name per pass, as the searches saved before stay in the server's list and would be
        // counted too.
        const QString name = QStringLiteral("Twice saved %1").arg(++row);
        uitest::type(input->textField(), name);
        ASSERT_EQ(input->textField()->text(), name);
        // The path contains the identifier from before the save, because that is the search being
        // saved as new.
        const QString path = QStringLiteral("/api/search/state/%1/save_as").arg(unsavedID);
        // The counter runs on across tests, so its value is noted here and the difference is what
        // is checked.
        const qint64 sent = platform::sentHttpRequests(QStringLiteral("POST"), path);
        uitest::doubleClick(input->saveButton(), pace);
        ASSERT_TRUE(waitClosed(root));
        // A second request could still be under way when the form has closed. Waiting for
        // outstanding answers gives it the chance to show up in the counts below.
        ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
        ui->settle();
        EXPECT_EQ(platform::sentHttpRequests(QStringLiteral("POST"), path), sent + 1);
        const auto listed = await<SavedSearchListResult>(
            [](auto done) { APIClient::sharedClient().requestListSavedSearches(1, std::move(done)); });
        ASSERT_TRUE(listed);
        // The request count shows what the app sent, this one what the server kept. Both have to
        // be one.
        int named = 0;
        for (const std::shared_ptr<ShortSavedSearch>& saved : listed->listModels())
            named += saved->name() == name ? 1 : 0;
        EXPECT_EQ(named, 1);
    }
}

// Each pass makes one call of the chain fail: storing the state, creating the report, filling its
// tiles, or overwriting. The dividing line is whether the state was stored: before it nothing may
// change, after it the form closes and the next save completes the rest.
TEST_F(SearchFormSaving, EveryFailedCallOfASaveEndsSoundly)
{
    enum class Fails { stateSave, report, tiles, overwrite };
    for (const Fails fails : { Fails::stateSave, Fails::report, Fails::tiles, Fails::overwrite }) {
        SCOPED_TRACE(int(fails));
        const std::shared_ptr<SearchModel> search = defaultSearch();
        ASSERT_TRUE(search);
        iPhoneRootViewController* root = phoneRoot(search);
        root->allCurrentCharts = charts(2);
        SearchModelManager::sharedManager().currentSearchIsUnnamed = false;
        SearchTableViewController* form = openForm(root);
        ASSERT_TRUE(form);
        form->textSearchCellDidUpdateText(QStringLiteral("courtyard"));
        const std::shared_ptr<SearchModel> edited = form->viewModel().searchModel();
        // The identifier shows which side of that line a pass ended on: changed once the state is
        // stored, unchanged if not.
        const qint64 idBefore = edited->searchId();
        QString path;
        switch (fails) {
        case Fails::stateSave:
            path = QStringLiteral("/api/search/state/%1/save_as").arg(idBefore);
            break;
        case Fails::report:
            path = QStringLiteral("/api/visual_reports");
            break;
        case Fails::tiles:
            // The tiles' path has the report's number in it, and the report doesn't exist yet, so
            // the number is predicted. It is worked out before the fault is set, so the calls
            // behind it aren't hit by it.
            path = QStringLiteral("/api/visual_reports/%1/tiles").arg(nextReportID());
            break;
        case Fails::overwrite:
            // Overwriting uses the state's own path without a suffix, so this fault leaves save-as
            // alone.
            path = QStringLiteral("/api/search/state/%1").arg(idBefore);
            break;
        }
        const bool refused = fails == Fails::stateSave || fails == Fails::overwrite;
        // 403 stands for a refusal that comes with a reason, 500 for a failure without one. The
        // message expected below follows the same split.
        server->setFault(path, QJsonObject { { "status", refused ? 403 : 500 } });
        const QString said = refused ? QStringLiteral("FAULT SET FOR THIS PATH: FORBIDDEN") : Constants::serviceUnavailableMessage;
        if (fails == Fails::overwrite) {
            form->saveButtonTouched();
            ui->settle();
            AlertController* prompt = alertOn(form->navigationController()) ? alertOn(form->navigationController()) : alertOn(form);
            ASSERT_TRUE(prompt);
            // The first action of the prompt is the overwrite. It is kept before the alert goes,
            // as in saveAs().
            const auto overwrite = prompt->actions().at(0);
            prompt->platform::ViewController::dismiss(false);
            ui->settle();
            overwrite->handler()(*overwrite);
        } else {
            saveAs(form, QStringLiteral("Courtyards"));
        }
        if (fails == Fails::report || fails == Fails::tiles) {
            // The state was stored: the form closes as after a save, but the search stays modified under
            // its new identifier and the alert says something went wrong.
            ASSERT_TRUE(testsupport::waitUntil([&] { return alertOn(root) != nullptr; }, 10000));
            ui->settle();
            EXPECT_EQ(alertOn(root)->alertTitle().value_or(QString()).toUpper(), QStringLiteral("SOMETHING WENT WRONG!"));
            EXPECT_EQ(alertOn(root)->message().value_or(QString()).toUpper(), said);
            // The edited search is current although the save didn't finish, because the server
            // does have its state.
            EXPECT_EQ(SearchModelManager::sharedManager().currentSearch(), edited);
            EXPECT_NE(edited->searchId(), idBefore);
            // Left modified on purpose: the report is incomplete, and this is what makes SAVE
            // useful on the next visit.
            EXPECT_TRUE(edited->isModified());
            EXPECT_EQ(root->barTitle(), QStringLiteral("Courtyards"));
            EXPECT_FALSE(SearchModelManager::sharedManager().currentSearchIsUnnamed); // the next SAVE prompts

            // That SAVE offers no second save-as: OVERWRITE completes the saved search and its report.
            alertOn(root)->platform::ViewController::dismiss(false);
            ui->settle();
            server->clearFaults();
            // Noted to show further down that the second save finishes this same search and
            // doesn't create another.
            const qint64 made = edited->searchId();
            form = openForm(root);
            ASSERT_TRUE(form);
            form->saveButtonTouched();
            ui->settle();
            AlertController* prompt
                = alertOn(form->navigationController()) ? alertOn(form->navigationController()) : alertOn(form);
            ASSERT_TRUE(prompt);
            QStringList offered;
            for (const auto& action : prompt->actions())
                offered << action->title().value_or(QString()).toUpper();
            // Two actions this time. Offering "save as" again would leave the half-finished search
            // behind next to a new one.
            EXPECT_EQ(offered, (QStringList { QStringLiteral("OVERWRITE"), QStringLiteral("CANCEL") }));
            const auto overwrite = prompt->actions().at(0);
            prompt->platform::ViewController::dismiss(false);
            ui->settle();
            overwrite->handler()(*overwrite);
            ASSERT_TRUE(waitClosed(root));
            const std::shared_ptr<SearchModel> completed = SearchModelManager::sharedManager().currentSearch();
            ASSERT_TRUE(completed);
            EXPECT_EQ(completed->searchId(), made);
            EXPECT_FALSE(completed->isModified());
            ASSERT_TRUE(completed->visualReportID());
            // Both charts are there whichever call failed before: with the report missing it is
            // made now, and with the tiles missing they are filled in.
            EXPECT_EQ(tiles(*completed->visualReportID()).size(), 2);
        } else {
            // Nothing was stored: the form stays open with SAVE usable and the search as it was.
            ASSERT_TRUE(testsupport::waitUntil([&] { return alertOn(form->navigationController()) || alertOn(form); }, 10000));
            ui->settle();
            AlertController* failed = alertOn(form->navigationController()) ? alertOn(form->navigationController()) : alertOn(form);
            EXPECT_EQ(failed->message().value_or(QString()).toUpper(), said);
            // Here the form is still presented by the root, with the alert over it, so the user
            // can try again from where they were.
            EXPECT_TRUE(root->presentedViewController());
            EXPECT_TRUE(form->navigationItem()->rightBarButtonItem()->isEnabled());
            EXPECT_EQ(edited->searchId(), idBefore);
            EXPECT_FALSE(edited->name());
            EXPECT_EQ(SearchModelManager::sharedManager().currentSearch(), search);
        }
        // Cleared in each pass, as the next one sets its fault on another path and expects the
        // rest to work.
        server->clearFaults();
    }
}

TEST_F(SearchFormSaving, AGuestAndAnOfflineDeviceCannotNameASearch)
{
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    iPhoneRootViewController* root = phoneRoot(search);
    SearchTableViewController* form = openForm(root);
    ASSERT_TRUE(form);
    // Marks the search as changed without an edit, so that SAVE has something to act on.
    form->searchWasModified(Column::TextSearch);

    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Offline);
    // The answer is known at once: false means that no name is asked for. No request is needed to
    // find that out.
    EXPECT_FALSE(form->requestSaveCurrentSearchAsNewSearch());
    ui->settle();
    AlertController* notice = alertOn(form->navigationController()) ? alertOn(form->navigationController()) : alertOn(form);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->alertTitle().value_or(QString()).toUpper(), QStringLiteral("SOMETHING WENT WRONG!"));
    notice->platform::ViewController::dismiss(false);
    ui->settle();
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);

    // Purged after the form has been opened, so the form meets a user who has gone in the
    // meantime.
    UserManager::sharedManager().purgeCurrentUser();
    form->saveButtonTouched();
    ui->settle();
    // A guest may be shown the prompt first or the login notice at once; the test accepts both
    // ways. `value(1)` yields a null action for a shorter list, which is tested before the call.
    if (AlertController* prompt = alertOn(form->navigationController()) ? alertOn(form->navigationController()) : alertOn(form)) {
        const auto saveAsAction = prompt->actions().value(1);
        prompt->platform::ViewController::dismiss(false);
        ui->settle();
        if (saveAsAction)
            saveAsAction->handler()(*saveAsAction);
    }
    ui->settle();
    AlertController* login = alertOn(form->navigationController()) ? alertOn(form->navigationController()) : alertOn(form);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->alertTitle().value_or(QString()).toUpper(), QStringLiteral("PLEASE LOG IN TO SAVE SEARCH FILTERS."));
    EXPECT_FALSE(form->textInputViewController());
    // SAVE must be usable again after the notice, or the guest could not save after logging in
    // without reopening the form.
    EXPECT_TRUE(form->navigationItem()->rightBarButtonItem()->isEnabled());
}

// The tablet can open the form just to save. It then works on a copy of the search it is given, so
// a failed save leaves that search, the panes and the bar's title untouched.
TEST_F(SearchFormSaving, TabletSaveOnlyModeLeavesTheCurrentSearchUntilTheSaveSucceeds)
{
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    FakeShell shell;
    SearchTableViewController* form = tabletForm(shell, search);
    ASSERT_TRUE(form);
    const auto sortBefore = search->sort();
    server->setFault(QStringLiteral("/api/search/state/%1/save_as").arg(search->searchId()), QJsonObject { { "status", 500 } });
    // Goes straight to the name field, without the prompt and without a tap on SAVE. The field is
    // asserted because the next steps answer it.
    form->beginSaving(search, true);
    ASSERT_TRUE(form->textInputViewController());
    // Without its rows the form says what it is for.
    EXPECT_EQ(form->navigationItem()->title(), QStringLiteral("SAVE SEARCH"));
    form->textInputViewController(form->textInputViewController(), QStringLiteral("Tablet search"), std::nullopt);
    ASSERT_TRUE(testsupport::waitUntil([&] { return alertOn(form->navigationController()) || alertOn(form); }, 10000));
    // The name and the sort order are where a save could leak into the original, so both are
    // compared with their state before it.
    EXPECT_FALSE(search->name());
    EXPECT_EQ(search->sort(), sortBefore);
    EXPECT_TRUE(shell.defined.isEmpty());
    EXPECT_EQ(SearchModelManager::sharedManager().currentSearch(), search);
    // The bar never showed a name that was not stored.
    EXPECT_TRUE(shell.barNames.isEmpty());

    // Saved: the copy is handed back and becomes current.
    server->clearFaults();
    // The failure alert is closed first, if it is still up, so the second attempt starts from the
    // same screen as the first.
    if (AlertController* alert = alertOn(form->navigationController()) ? alertOn(form->navigationController()) : alertOn(form))
        alert->platform::ViewController::dismiss(false);
    form->beginSaving(search, true);
    form->textInputViewController(form->textInputViewController(), QStringLiteral("Tablet search"), std::nullopt);
    // The shell's record is the sign of success: the search is handed to the panes after the
    // server has stored it.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !shell.defined.isEmpty(); }, 10000));
    ui->settle();
    EXPECT_EQ(SearchModelManager::sharedManager().currentSearch()->name(), QStringLiteral("Tablet search"));
    // No refresh of the market reports this time. Saving leaves the search unmodified, in contrast
    // to the applied one in the hand-over test.
    EXPECT_FALSE(shell.defined[0].second);
    EXPECT_EQ(shell.barNames.value(0), QStringLiteral("Tablet search"));
}

// ---- The width slider, the price summary, the rows' answers and the pickers as the form opens them

TEST_F(SearchFormHosts, WidthSliderStoresWhatItsLabelsSay)
{
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    SearchTableViewController* form = show(platform::DeviceProfile::phone(), search);
    auto* cell = cellAt<RangeSliderCell>(form, K::kWidthRangeRow);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(search->isModified()); // showing the row records nothing
    // The recorded flag is part of the case, because moving the slider and ending on the same
    // values must not count as an edit.
    struct Case
    {
        double min, max;
        std::optional<qint64> storedMin, storedMax;
        QString minLabel, maxLabel;
        bool recorded;
    };
    // Values are rounded to whole numbers: 17.4 becomes 17 and 33.6 becomes 34. 15.6 would round
    // to 16 but is stored as no minimum, the same as 15; 50 is stored as no maximum. The last case
    // repeats the third, so nothing changes and nothing is recorded. The order of the cases
    // matters for that.
    const Case cases[] = {
        { 17.4, 33.6, 17, 34, QStringLiteral("17"), QStringLiteral("34"), true },
        { 15.6, 40, std::nullopt, 40, QStringLiteral("NO MIN"), QStringLiteral("40"), true },
        { 15, 50, std::nullopt, std::nullopt, QStringLiteral("NO MIN"), QStringLiteral("50'+"), true },
        { 15, 50, std::nullopt, std::nullopt, QStringLiteral("NO MIN"), QStringLiteral("50'+"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.min);
        search->setIsModified(false);
        VLRangeSlider* slider = cell->rangeSlider;
        // The minimum is set with signals off, so the cell hears one change, the maximum's, and
        // then reads both values. Otherwise it would store a mixture of this case's minimum and
        // the previous case's maximum in between.
        slider->blockSignals(true);
        slider->setCurrentMinimumValue(c.min);
        slider->blockSignals(false);
        slider->setCurrentMaximumValue(c.max);
        // The range as a whole can be absent, or present with open ends. Both read as "no value"
        // in the comparisons below.
        const auto width = search->widthRange();
        EXPECT_EQ(width ? width->min : std::nullopt, c.storedMin);
        EXPECT_EQ(width ? width->max : std::nullopt, c.storedMax);
        EXPECT_EQ(cell->minLabel->text(), c.minLabel);
        EXPECT_EQ(cell->maxLabel->text(), c.maxLabel);
        // The knobs carry the label's text in their identifiers, so these have to change along
        // with the labels.
        EXPECT_EQ(slider->minKnobImageView()->accessibilityIdentifier(), QStringLiteral("slider min: ") + c.minLabel);
        EXPECT_EQ(slider->maxKnobImageView()->accessibilityIdentifier(), QStringLiteral("slider max: ") + c.maxLabel);
        EXPECT_EQ(search->isModified(), c.recorded);
    }
}

// Needs no fixture, since the text is made from the range alone: no server, no user and no screen,
// and the form is never shown.
TEST(SearchFormText, PriceSummary)
{
    SearchTableViewController form;
    // 0 and 500,000,000 count as open ends, so together they give "ANY" and singly "Up to" or "and
    // up". Thousands are written with k, millions with M. A maximum of 0 has no amount to show and
    // gives "NA". A range in the wrong order is written as it stands.
    const struct
    {
        std::optional<qint64> min, max;
        QString text;
    } cases[] = {
        { 0, 500000000, QStringLiteral("ANY") },
        { 500000, 2500000, QStringLiteral("$500k \u2014 $2.5M") },
        { 0, 1000000, QStringLiteral("Up to $1M") },
        { 25000000, 500000000, QStringLiteral("$25M and up") },
        { 0, 0, QStringLiteral("Up to NA") },
        { 2000000, 1000000, QStringLiteral("$2M \u2014 $1M") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(form.produceInfoText(VLRange<qint64>(c.min, c.max)), c.text);
}

// Sends the rows' answers straight to the form and reads the search. Several steps check what must
// not change: the other end of a range, a row with dates, an unknown tag and a price type that
// isn't handled.
TEST_F(SearchFormHosts, RowsAnswersWriteTheSearch)
{
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    search->askingPriceRange() = VLRange<qint64>(200000, 900000);
    search->sqFeetRange() = VLRange<qint64>(500, 2000);
    SearchTableViewController* form = show(platform::DeviceProfile::phone(), search);

    // An empty optional means "this end wasn't edited", so the minimum becomes 800 while the
    // maximum keeps its 2000.
    form->minMaxTableViewCellDidUpdate(nullptr, QStringLiteral("800"), std::nullopt, row(K::kSqFeetRangeRow));
    EXPECT_EQ(search->sqFeetRange().min, 800);
    EXPECT_EQ(search->sqFeetRange().max, 2000);
    // An empty text, by contrast, is an edit: it removes the minimum. The form has to tell this
    // from the untouched end passed beside it.
    form->minMaxTableViewCellDidUpdate(nullptr, QString(), std::nullopt, row(K::kAskingPriceRow));
    EXPECT_FALSE(search->askingPriceRange().min);
    search->setIsModified(false);
    form->minMaxTableViewCellDidUpdate(nullptr, QStringLiteral("06/01/2026"), std::nullopt, row(K::kOpenHousesRow));
    EXPECT_FALSE(search->isModified()); // open-house dates come from the date screens only
    // Sliding to position 1 leaves out listings with an unknown floor. It concerns the range's
    // `includeNil` alone, not its ends.
    form->minMaxTableViewCellDidSlideTo(nullptr, 1, row(K::kFloorNumber));
    EXPECT_FALSE(search->floorNumber().includeNil);
    EXPECT_TRUE(search->currentColumns().contains(Column::FloorNumber));

    platform::Button toggle;
    toggle.setTag(1);
    // Pressed twice, so the choice is switched on and off again or the reverse. The value
    // afterwards is the reference for the next tag.
    form->selectBrokerageVisibility(&toggle);
    form->selectBrokerageVisibility(&toggle);
    const auto before = search->brokerageVisibility();
    ASSERT_TRUE(before);
    // A tag that belongs to no visibility button. The form has to ignore it and not fall back on
    // one of the others.
    toggle.setTag(3);
    form->selectBrokerageVisibility(&toggle);
    EXPECT_EQ(search->brokerageVisibility(), before);

    // Hiding the sales buttons means that rentals are being searched, which the search stores as
    // "R".
    form->propertyTypeCellShouldSetSalesButtonsToHidden(true);
    EXPECT_EQ(search->saleOrRental(), QStringLiteral("R"));

    // A price answer for a type the form does not open changes nothing.
    PriceRangeViewController picker;
    picker.priceRangeType = PriceRangeViewController::PriceRangeType::askingPrice;
    const auto monthliesBefore = search->monthlies();
    form->priceRangeController(&picker, VLRange<qint64>(1000, 2000));
    EXPECT_EQ(search->monthlies().min, monthliesBefore.min);
    picker.priceRangeType = PriceRangeViewController::PriceRangeType::monthlies;
    // The controller's type decides which range is written, so the same picker object now reaches
    // the monthlies. The third argument travels along and ends up in `includeNil`.
    form->priceRangeController(&picker, VLRange<qint64>(1000, 4000, false));
    EXPECT_EQ(search->monthlies().min, 1000);
    EXPECT_EQ(search->monthlies().max, 4000);
    EXPECT_FALSE(search->monthlies().includeNil);
}

// The pickers open from their rows with the search's values and write back; pictures of each.
TEST_F(SearchFormHosts, PickersOpenFromTheirRowsAndWriteBack)
{
    // Opens each picker from the form, answers it through its delegate and checks that it closes
    // and that the search has the value. The same search is used for phone and tablet, so the
    // second pass starts from what the first one wrote.
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    enrich(*search);
    search->monthlies() = VLRange<qint64>(1000, 5000);
    search->askingPriceSqFt() = VLRange<qint64>(500, 1500);
    for (const auto& [device, profile] : { std::pair { "phone", platform::DeviceProfile::phone() },
             std::pair { "tablet", platform::DeviceProfile::tablet() } }) {
        SCOPED_TRACE(device);
        const bool phone = QLatin1String(device) == QLatin1String("phone");
        region->updateRegionForSearchModel(*search);
        SearchTableViewController* form = show(profile, search);
        platform::NavigationController* navigation = form->navigationController();
        // Presented by the form or by its navigation controller, depending on the device and the
        // picker. Both are tried so that the steps below are the same for either.
        auto presented = [&] { return topPresented(form) ? topPresented(form) : topPresented(navigation); };
        // Lets the transition finish, then finds the screen that is now open: the top of a modal
        // stack, or else a controller pushed over the form. Null means that the form itself is on
        // top again, which is how the test recognises a closed picker.
        auto opened = [&]() -> platform::ViewController* {
            ui->settle();
            if (auto* modal = qobject_cast<platform::NavigationController*>(presented()))
                return modal->topViewController();
            return navigation->topViewController() != form ? navigation->topViewController() : nullptr;
        };
        // Undoes the opening in the way it was done: a modal is dismissed, a pushed screen is
        // popped. Without animation, and settled afterwards, so the next picker starts from the
        // form.
        auto close = [&] {
            if (presented())
                presented()->platform::ViewController::dismiss(false);
            else if (navigation->topViewController() != form)
                navigation->popViewController(false);
            ui->settle();
        };

        // Price per square foot and monthlies: the row's tap records its column and opens the picker.
        for (const auto& [key, name] : { std::pair { K::kAskingPriceSqFeetRatioRow, "price-sqft" },
                 std::pair { K::kMonthliesRow, "monthlies" } }) {
            // Read from the search and not written as a number, because the answer below doubles
            // it. The monthlies minimum is 1000 on the phone and has become 2000 by the tablet's
            // turn.
            const std::optional<qint64> value
                = key == K::kMonthliesRow ? search->monthlies().min : search->askingPriceSqFt().min;
            search->setIsModified(false);
            form->didSelectRow(form->tableView(), { 0, row(key) });
            auto* price = qobject_cast<PriceRangeViewController*>(opened());
            ASSERT_TRUE(price) << name;
            // The tap counts as a modification even if the picker is then left without an answer.
            EXPECT_TRUE(search->isModified());
            EXPECT_EQ(price->min, value);
            savePicture(QStringLiteral("search-form-%1-%2.png").arg(QLatin1String(name), QLatin1String(device)));
            // An open maximum is passed along with the new minimum, so the old upper end is given
            // up too.
            price->priceRangeDelegate->priceRangeController(price, VLRange<qint64>(value.value_or(0) * 2, std::nullopt));
            ui->settle();
            EXPECT_FALSE(opened()) << name; // the picker closed
            EXPECT_EQ(key == K::kMonthliesRow ? search->monthlies().min : search->askingPriceSqFt().min,
                value.value_or(0) * 2);
        }

        // Open houses: the date-range screen with the search's range.
        form->didSelectRow(form->tableView(), { 0, row(K::kOpenHousesRow) });
        auto* dates = qobject_cast<DateRangeViewController*>(opened());
        ASSERT_TRUE(dates);
        EXPECT_EQ(dates->dateRangeType, DateRangeType::openHouse);
        savePicture(QStringLiteral("search-form-open-houses-%1.png").arg(QLatin1String(device)));
        DateRange range;
        // Tomorrow, taken from today's date. A fixed date would slip into the past one day.
        range.min = QDateTime(QDate::currentDate().addDays(1), QTime(0, 0));
        dates->delegate->dateRangeController(dates, range);
        ui->settle();
        EXPECT_EQ(search->openHouseRange().min, range.min);
        EXPECT_FALSE(opened());

        // Activity dates from the listing status row.
        cellAt<ListingStatusTableViewCell>(form, K::kListingRow)->requestDate(true);
        ASSERT_TRUE(qobject_cast<DatePickerViewController*>(opened()));
        savePicture(QStringLiteral("search-form-activity-dates-%1.png").arg(QLatin1String(device)));
        close();

        // The location pickers are pushed.
        form->presentNeighborhoodSearchViewController();
        ASSERT_TRUE(qobject_cast<NeighborhoodSearchViewController*>(opened()));
        savePicture(QStringLiteral("search-form-neighborhoods-%1.png").arg(QLatin1String(device)));
        close();
        form->presentCustomBoundariesViewController(DrawingState::none);
        auto* boundaries = qobject_cast<CustomBoundaryViewController*>(opened());
        ASSERT_TRUE(boundaries);
        // The drawing screen starts from the search's own boundaries. Closing it hands them back
        // to the form, which is checked after close().
        EXPECT_EQ(boundaries->viewModel()->boundaries().size(), search->customBoundaries().size());
        savePicture(QStringLiteral("search-form-boundaries-%1.png").arg(QLatin1String(device)));
        close();
        EXPECT_EQ(search->customBoundaries().size(), 2); // handed back unchanged

        form->presentBuildingSearchViewController();
        auto* buildings = qobject_cast<BuildingTagListViewController*>(opened());
        ASSERT_TRUE(buildings);
        EXPECT_EQ(buildings->tagsViewModel().tags, QStringList({ QStringLiteral("The Harbor"), QStringLiteral("Mill Lane Lofts") }));
        bool answered = false;
        // Asked of the view model first, because it has a completion to wait for. Once it has
        // answered, the query is known to be one that finds nothing.
        buildings->viewModel().searchTag(
            QStringLiteral("zzzz no such building"), [&] { answered = true; }, [](const platform::Error&) {});
        ASSERT_TRUE(testsupport::waitUntil([&] { return answered; }, 10000));
        // The picker's own answer: the no-results row until the table next counts its rows.
        buildings->searchTag(QStringLiteral("zzzz no such building"));
        // The table may show several rows while results come in, so the test waits for the single
        // row that says there are none.
        ASSERT_TRUE(testsupport::waitUntil([&] { return buildings->tableView()->visibleCells().size() == 1; }, 10000));
        buildings->tableView()->layoutIfNeeded();
        ui->settle();
        auto* none = qobject_cast<AddressSearchTableViewCell*>(buildings->tableView()->cellForRow({ 0, 0 }));
        ASSERT_TRUE(none);
        EXPECT_EQ(none->noResultsLabel()->text(), QStringLiteral("No Buildings Turned up"));
        savePicture(QStringLiteral("search-form-buildings-none-%1.png").arg(QLatin1String(device)));
        // A query that finds buildings; touching one adds it, touching it again removes it.
        bool found = false;
        // Which query finds something depends on the seeded buildings, so a few are tried and the
        // first with results is used.
        for (const QString& query : { QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("e"), QString() }) {
            buildings->searchTag(query);
            // Both parts are needed: results alone could still be those of the previous query,
            // whose answer came late. The wait isn't asserted, as a query without results just
            // leads on to the next.
            testsupport::waitUntil([&] { return buildings->viewModel().numberOfSearchResults() > 0
                                               && buildings->viewModel().currentQuery == query; }, 5000);
            if (buildings->viewModel().numberOfSearchResults() > 0) {
                found = true;
                break;
            }
        }
        ASSERT_TRUE(found);
        // The row has to exist in the table before it can be selected, so the results are loaded
        // into it first.
        buildings->tableView()->reloadData();
        buildings->didSelectRow(buildings->tableView(), { 0, 0 });
        // The search had two buildings, and the third arrives without the picker being closed: a
        // selection reaches the form at once. Selecting the same row again takes it away.
        EXPECT_EQ(search->buildings().size(), 3);
        ui->settle();
        savePicture(QStringLiteral("search-form-buildings-%1.png").arg(QLatin1String(device)));
        buildings->didSelectRow(buildings->tableView(), { 0, 0 });
        EXPECT_EQ(search->buildings().size(), 2);
        // Offline, typing changes nothing.
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Offline);
        // The picker's model is told of the change directly. Setting the status alone doesn't
        // notify it.
        buildings->viewModel().networkStatusChanged();
        const QString lastQuery = buildings->viewModel().currentQuery;
        buildings->searchTag(QStringLiteral("harbor"));
        EXPECT_EQ(buildings->viewModel().currentQuery, lastQuery);
        // Back online before the picker closes, so the tablet pass doesn't start offline.
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        close();
        (void)phone;
    }
}

// The form on a rich search, screenful by screenful from the reset row to the last row.
TEST_F(SearchFormHosts, GalleryOfTheForm)
{
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    enrich(*search);
    for (const auto& [device, profile] : { std::pair { "phone", platform::DeviceProfile::phone() },
             std::pair { "tablet", platform::DeviceProfile::tablet() } }) {
        region->updateRegionForSearchModel(*search);
        SearchTableViewController* form = show(profile, search);
        platform::TableView* table = form->tableView();
        table->layoutIfNeeded();
        const double page = table->bounds().height();
        // The last offset at which the table is still full. It is kept at zero or above for
        // content shorter than a page.
        const double end = std::max(0.0, table->contentSize().height() - page);
        int n = 1;
        // Moves on by a page and cuts the last step short. With content of 2000 and a page of 700
        // the end is 1300, so the offsets are 0, 700 and 1300, the last cut from 1400. The loop
        // ends after the picture at the end has been taken, so the final rows are included.
        for (double y = 0;; y += page) {
            table->setContentOffset(QPointF(0, std::min(y, end)));
            table->layoutIfNeeded();
            savePicture(QStringLiteral("search-form-%1-%2.png").arg(n++).arg(QLatin1String(device)));
            if (y >= end)
                break;
        }
        // `n` starts at 1 and is raised after each picture, so more than 2 means at least two
        // pictures, that is, a form that really had to be scrolled.
        EXPECT_GT(n, 2);
    }
}

// The rich search's rows show what it holds: its neighbourhoods among the location tokens, rows tall
// enough for every token list at phone and tablet widths, and its asking price range in the fields.
TEST_F(SearchFormHosts, RowsFitAndShowTheRichSearch)
{
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    enrich(*search);
    // Without buildings the last list is empty: an empty list keeps its starting height, and the row
    // its padding under it.
    const std::shared_ptr<SearchModel> noBuildings = search->copy();
    // Done on a copy, so the two other cases keep their buildings while the rest of the search
    // stays the same.
    noBuildings->setBuildings({});
    for (const auto& [device, profile, shown] :
        { std::tuple { "phone", platform::DeviceProfile::phone(), search },
            std::tuple { "tablet", platform::DeviceProfile::tablet(), search },
            std::tuple { "phone without buildings", platform::DeviceProfile::phone(), noBuildings } }) {
        SCOPED_TRACE(device);
        // The selection is made to follow the search before the form is built, as the row's height
        // depends on how many tokens there are.
        region->updateRegionForSearchModel(*shown);
        SearchTableViewController* form = show(profile, shown);
        auto* location = cellAt<LocationSearchTableViewCell>(form, K::kLocationSearch);
        ASSERT_TRUE(location);
        // Token lists find their height once their bubbles have been laid out, and the row then
        // follows. Settling and laying out again gives the table time for both before frames are
        // measured.
        ui->settle();
        form->tableView()->layoutIfNeeded();
        SearchTableHeaderView* header = location->searchTableHeaderView;
        EXPECT_EQ(header->neighborhoodsTagListView()->numberOfItems(), 2);
        const double rowHeight = form->heightForRow(K::kLocationSearch, form->tableView()->frame().width());
        // The height the form computes in advance and the one the cell really has must agree. The
        // first comes from the view model, so this catches a calculation that has drifted from the
        // layout.
        EXPECT_EQ(location->frame().height(), rowHeight);
        for (TagListView* list : { header->neighborhoodsTagListView(), header->customBoundariesTagListView(),
                 header->buildingsTagListView() }) {
            SCOPED_TRACE(int(list->type));
            // Each list is as tall as its bubbles need, and the row holds it with its padding under it.
            EXPECT_GE(list->frame().height(), list->viewHeight());
            if (list->numberOfItems() > 0)
                EXPECT_GT(list->frame().height(), TagListView::defaultHeight);
            else
                EXPECT_EQ(list->frame().height(), TagListView::defaultHeight);
            // Mapped into the cell, because the lists are nested in the header view and their own
            // frames start from there.
            const double bottom = list->mapTo(location, QPoint(0, 0)).y() + list->frame().height();
            EXPECT_LE(bottom + TagListView::bottomPadding, rowHeight) << "the list ends at " << bottom;
        }

        // The activity dates sit in the middle of their band, clear of both option grids.
        auto* status = cellAt<ListingStatusTableViewCell>(form, K::kListingRow);
        ASSERT_TRUE(status);
        status->layoutIfNeeded();
        // The vertical position of a view within the cell. The dates, their band and the option
        // grids have different parents and can be compared only in a common frame.
        auto top = [&](QWidget* view) { return double(view->mapTo(status, QPoint(0, 0)).y()); };
        const platform::View* dates = status->minMaxView()->mainView;
        ASSERT_TRUE(dates);
        const double datesTop = top(status->minMaxView()->mainView);
        const double band = top(status->minMaxView());
        EXPECT_GE(datesTop, band);
        // The gap above the dates must equal the gap below them, to within one point. For a band
        // at 100 that is 60 high and dates 32 high at 114, both gaps are 14: 114 - 100, and 160 -
        // 146.
        EXPECT_NEAR(datesTop - band, band + status->minMaxView()->frame().height() - (datesTop + dates->frame().height()), 1);
        EXPECT_LE(datesTop + dates->frame().height(), top(status->activityView()));

        // Every configuration chip lies inside the row's option grid.
        auto* configuration = cellAt<ListingSelectionTableViewCell>(form, K::kConfiguration);
        ASSERT_TRUE(configuration);
        configuration->layoutIfNeeded();
        platform::CollectionView* chips = configuration->listingSelectionView->collectionView();
        // The grid has to be at least as tall as its chips need. A smaller one would cut off or
        // scroll the last line of chips.
        EXPECT_GE(chips->frame().height(), chips->contentSize().height());
        EXPECT_LE(chips->mapTo(configuration, QPoint(0, 0)).y() + chips->frame().height(),
            form->heightForRow(K::kConfiguration, form->tableView()->frame().width()));

        auto* price = cellAt<MinMaxTableViewCell>(form, K::kAskingPriceRow);
        ASSERT_TRUE(price);
        // The exact texts for the range from enrich(), while the row test above compares with the
        // search's own formatting. A mistake shared by both sides there would be seen here.
        EXPECT_EQ(price->minMaxView()->minTextField->text(), QStringLiteral("$500,000"));
        EXPECT_EQ(price->minMaxView()->maxTextField->text(), QStringLiteral("$2,000,000"));
        // The fields are one 32-point line level with the row's title.
        price->layoutIfNeeded();
        const platform::View* fields = price->minMaxView()->mainView;
        ASSERT_TRUE(fields);
        EXPECT_EQ(fields->frame().height(), 32);
        // A point 16 down is the middle of the fields, which were just found to be 32 high. It is
        // compared with the middle of the title, so the two may have different heights.
        const double fieldsMiddle = fields->mapTo(price, QPoint(0, 16)).y();
        const double titleMiddle = price->titleLabel()->mapTo(price, QPoint(0, 0)).y()
            + price->titleLabel()->frame().height() / 2;
        EXPECT_NEAR(fieldsMiddle, titleMiddle, 1);
    }
}

TEST_F(SearchFormHosts, TabletPicturesOfSavingAndAFailedApply)
{
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    enrich(*search);
    FakeShell shell;
    SearchTableViewController* form = tabletForm(shell, search);
    ASSERT_TRUE(form);
    // Nothing is edited here. The search is marked as changed so that the form offers the save.
    form->searchWasModified(Column::TextSearch);

    form->presentSavePrompt();
    ui->settle();
    ASSERT_TRUE(alertOn(form));
    savePicture(QStringLiteral("search-form-save-prompt-tablet.png"));
    alertOn(form)->platform::ViewController::dismiss(false);
    ui->settle();

    // True says that the name field was opened. The guest and offline test covers the refusals.
    ASSERT_TRUE(form->requestSaveCurrentSearchAsNewSearch());
    ui->settle();
    savePicture(QStringLiteral("search-form-name-tablet.png"));
    // Cancelling takes the field away, and the form is then ready for the apply that follows.
    form->textInputViewControllerCancelButtonTapped(form->textInputViewController());
    EXPECT_FALSE(form->textInputViewController());

    shell.refuse();
    // With a host set, the shell shows its failure as a real alert over the form, which the
    // picture needs. The other tablet tests do without and call the kept closures.
    shell.alertHost = form;
    form->applyButtonTapped();
    ASSERT_TRUE(testsupport::waitUntil([&] { return alertOn(form) != nullptr; }, 10000));
    ui->settle();
    savePicture(QStringLiteral("search-form-apply-failed-tablet.png"));
    // The failed apply, like the cancelled save before it, leaves the search in force as it was.
    EXPECT_EQ(SearchModelManager::sharedManager().currentSearch(), search);
}

// A picker pushed over the form shares the tablet's modal, so it has to move that modal for the
// keyboard as the form does. The second half checks that removing tokens reaches the form's
// search.
TEST_F(SearchFormHosts, TokenPickerFollowsTheKeyboardOnTheTablet)
{
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    FakeShell shell;
    SearchTableViewController* form = tabletForm(shell, search);
    ASSERT_TRUE(form);
    form->presentBuildingSearchViewController();
    ui->settle();
    auto* picker = qobject_cast<BuildingTagListViewController*>(form->navigationController()->topViewController());
    ASSERT_TRUE(picker);
    const double screen = DeviceManager::sharedInstance().screenHeight();
    const QRectF keyboard(0, screen - 400, 1024, 400);
    // The frame from opening the form is taken out, so an empty list really means that the picker
    // did nothing.
    shell.modalFrames.clear();
    // Without the curve the notification is not read at all.
    picker->keyboardWillChangeFrame({ { platform::Keyboard::frameEndKey, keyboard },
        { platform::Keyboard::animationDurationKey, 0.25 } });
    EXPECT_TRUE(shell.modalFrames.isEmpty());
    picker->keyboardWillChangeFrame({ { platform::Keyboard::frameEndKey, keyboard },
        { platform::Keyboard::animationDurationKey, 0.25 }, { platform::Keyboard::animationCurveKey, 7 } });
    // The same frame as the form itself asks for with this keyboard. Going from one to the other
    // with the keyboard up must not make the modal jump.
    ASSERT_EQ(shell.modalFrames.size(), 1);
    EXPECT_EQ(shell.modalFrames[0],
        UIConstants::iPad::Modal::KeyboardAdjustedFrame(UIConstants::iPad::Modal::Search::Frame.value(), keyboard));
    // A keyboard that ends exactly at the screen's bottom has gone.
    picker->keyboardWillChangeFrame({ { platform::Keyboard::frameEndKey, QRectF(0, screen, 1024, 400) },
        { platform::Keyboard::animationDurationKey, 0.25 }, { platform::Keyboard::animationCurveKey, 7 } });
    EXPECT_EQ(shell.modalFrames.value(1), UIConstants::iPad::Modal::Search::Frame.value());
    // The modal has already moved out of the keyboard's way, so no extra room is left under the
    // picker's table.
    EXPECT_EQ(picker->tableBottomOffset(), 0);

    // Removing one of two tokens reloads the list; each removal reaches the form.
    picker->setTags({ QStringLiteral("A"), QStringLiteral("B") });
    // Tags and buildings are two lists with the same order, and removal goes by index. Both are
    // filled here, or index 0 would mean different things in them.
    picker->viewModel().buildings = { polygon("A"), polygon("B") };
    picker->removeTag(0);
    EXPECT_EQ(picker->tagsViewModel().tags, QStringList { QStringLiteral("B") });
    // Reaches the form's search without the picker being closed. The search is left with the one
    // building still in the picker.
    EXPECT_EQ(form->viewModel().searchModel()->buildings().size(), 1);
}

// Uses real clicks and keys through the window, where the tests above call the cell's handlers.
// This covers the way from the key press to the search.
TEST_F(SearchForm, TheTextRowTypesWhatTheWindowGets)
{
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    SearchTableViewController* form = show(platform::DeviceProfile::phone(), search);
    ui->screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
    auto* text = cellAt<TextSearchTableViewCell>(form, K::kTextSearchRow);
    ASSERT_TRUE(text);
    platform::TextField* field = text->searchTermsBar();
    // The click has to start the editing by itself; the test doesn't set the focus.
    uitest::click(field);
    EXPECT_TRUE(field->isEditing());
    uitest::type(field, QStringLiteral("roof deck"));
    EXPECT_EQ(field->text(), QStringLiteral("roof deck"));
    // The search already has the text while the field is still being edited, so no Return or loss
    // of focus is needed. The Backspace below confirms it for a single key.
    EXPECT_EQ(search->textSearchTerms(), QStringLiteral("roof deck"));
    uitest::key(field, Qt::Key_Backspace);
    EXPECT_EQ(search->textSearchTerms(), QStringLiteral("roof dec"));
}

// The phone's form as a user opens it, with the slide running as on a display: from the first frame of the slide
// its bar is below the status bar and SHOW stands on the screen above the home indicator; scrolled to its end,
// its content ends above SHOW; and a click on the MONTHLIES row opens a picker laid out just as well, whose
// wheels show the ladder, turn with clicks and hand the range back to the row.
TEST_F(SearchFormHosts, PhoneFormAndItsPickerLayOutBelowTheStatusBarAndWriteThePickedRangeBack)
{
    const std::shared_ptr<SearchModel> search = defaultSearch();
    ASSERT_TRUE(search);
    iPhoneRootViewController* root = phoneRoot(search);
    ui->screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
    const double status = platform::Device::current().statusBarHeight();
    // In manual mode time passes when the test moves it. That makes the first frame of a slide
    // something that can be looked at, where a running clock would have moved past it.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
    // One step of 16 ms, about one frame at 60 per second: the slide has begun but is far from
    // done.
    auto firstFrame = [] {
        testsupport::settle({ .advanceMs = 16, .frameMs = 16 });
    };
    // Two seconds in steps of half a second, long enough for the slides in this test to end.
    auto toRest = [] {
        testsupport::settle({ .advanceMs = 2000, .frameMs = 500 });
    };
    // Where `view` stands in its sliding stack's own frame.
    auto inStack = [](QWidget* view, platform::NavigationController* stack) {
        // Measured inside the stack that slides, not on the screen. The layout within it must be
        // right while the stack itself is still on its way up.
        return QRectF(view->mapTo(stack->view(), QPoint(0, 0)), QSizeF(view->size()));
    };

    std::optional<bool> shown;
    // Called directly and not through openForm(), because that helper settles the screen and the
    // first frame would be over.
    root->presentSearchView([&](bool ok) { shown = ok; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return shown.has_value(); }, 10000));
    auto* navigation = qobject_cast<platform::NavigationController*>(root->presentedViewController());
    ASSERT_TRUE(navigation);
    auto* form = qobject_cast<SearchTableViewController*>(navigation->viewControllers().value(0));
    ASSERT_TRUE(form);
    // The same expectations at both moments. A layout that is corrected once the slide has ended
    // would pass at rest and fail in the first frame.
    for (const char* when : { "first frame", "at rest" }) {
        SCOPED_TRACE(when);
        if (QLatin1String(when) == QLatin1String("first frame"))
            firstFrame();
        else
            toRest();
        EXPECT_DOUBLE_EQ(navigation->navigationBar()->contentTopInset(), status);
        EXPECT_GE(inStack(form->tableView(), navigation).top(), status + platform::NavigationBar::barHeight);
        const QRectF show = inStack(form->applyButton(), navigation);
        EXPECT_TRUE(form->applyButton()->isVisible());
        // The top is 844 - 34 - 16 - 64 = 730, and the left edge 163 is (390 - 64) / 2, so the
        // 64-point button is centred. The exact rectangle is compared in both passes.
        EXPECT_EQ(show, QRectF(163, 844 - 34 - 16 - 64, 64, 64)) << "SHOW above the home indicator";
    }
    EXPECT_EQ(navigation->view()->geometry(), QRect(0, 0, 390, 844));
    savePicture(QStringLiteral("search-form-opened-phone.png"));

    // Wherever the form is scrolled, its rows end above SHOW: at the top (the bathroom chips of a short screen)
    // and at its end.
    platform::TableView* table = form->tableView();
    // In the form's own view, the same frame as the table's and the one the last row is mapped
    // into below.
    const double showTop = form->applyButton()->frame().top();
    EXPECT_LE(table->frame().bottom(), showTop) << "the rows' area ends above SHOW";
    const int last = table->numberOfRows(0) - 1;
    table->setContentOffset(table->maximumContentOffset(), false);
    toRest();
    table->layoutIfNeeded();
    platform::TableViewCell* lastCell = table->cellForRow({ 0, last });
    ASSERT_TRUE(lastCell);
    // The lower edge of the cell after scrolling to the end, mapped into the form's view. Its
    // frame alone would give a position in the content, which says nothing about SHOW.
    const double lastBottom = lastCell->mapTo(form->view(), QPoint(0, lastCell->height())).y();
    EXPECT_LE(lastBottom, showTop) << "the last row ends above SHOW";
    savePicture(QStringLiteral("search-form-end-phone.png"));

    // A click on the MONTHLIES row (beside its fields) opens the picker.
    const int priceRow = row(K::kMonthliesRow);
    // The middle of the table, clear of the bar above and of the button below, so the click lands
    // on the row itself.
    table->scrollToRow({ 0, priceRow }, platform::TableView::ScrollPosition::middle, false);
    table->layoutIfNeeded();
    platform::TableViewCell* cell = table->cellForRow({ 0, priceRow });
    ASSERT_TRUE(cell);
    // 24 points from the left, away from the fields. A click in one of those would start editing
    // there instead of selecting the row.
    uitest::click(cell, QPointF(24, cell->height() / 2));
    firstFrame();
    auto presentedOverForm = [&] {
        return form->presentedViewController() ? form->presentedViewController() : navigation->presentedViewController();
    };
    auto* pickerStack = qobject_cast<platform::NavigationController*>(presentedOverForm());
    ASSERT_TRUE(pickerStack);
    auto* picker = qobject_cast<PriceRangeViewController*>(pickerStack->topViewController());
    ASSERT_TRUE(picker);
    // The first pass doesn't move the clock, as firstFrame() was already called after the click.
    // The second lets the slide end.
    for (const char* when : { "first frame", "at rest" }) {
        SCOPED_TRACE(when);
        if (QLatin1String(when) == QLatin1String("at rest"))
            toRest();
        EXPECT_DOUBLE_EQ(pickerStack->navigationBar()->contentTopInset(), status);
        for (platform::PickerView* wheel : { picker->minimumPricePicker.data(), picker->maximumPricePicker.data() }) {
            // Three rows of 76 points make 228, the least height at which a selected row has a
            // neighbour above and below it. The clicks further down need those neighbours.
            EXPECT_GE(wheel->height(), 3 * 76) << "the wheels show rows";
            EXPECT_EQ(wheel->numberOfRows(0), 21);
        }
        EXPECT_TRUE(picker->setRangeButton->isVisible());
        const QRectF button = inStack(picker->setRangeButton, pickerStack);
        // 844 - 34 = 810, the upper edge of the home indicator's area.
        EXPECT_LE(button.bottom(), 844 - 34);
    }
    // The wheels have 21 rows, so 0 and 20 are their two ends: with no monthlies in the search,
    // the picker opens on the full range.
    EXPECT_EQ(picker->minimumPricePicker->selectedRow(0), 0);
    EXPECT_EQ(picker->maximumPricePicker->selectedRow(0), 20);
    savePicture(QStringLiteral("price-picker-monthlies-phone.png"));

    // One row down on the minimum ($500), one row up on the maximum ($10,000), then the round button.
    platform::PickerView* minimum = picker->minimumPricePicker;
    platform::PickerView* maximum = picker->maximumPricePicker;
    // The selected row is in the middle and rows are 76 apart, so a click one row height below the
    // centre takes the next one. The wheel then has to turn, which is why the clock is run to rest
    // after each click.
    uitest::click(minimum, QPointF(minimum->width() / 2, minimum->height() / 2 + 76));
    toRest();
    uitest::click(maximum, QPointF(maximum->width() / 2, maximum->height() / 2 - 76));
    toRest();
    EXPECT_EQ(minimum->selectedRow(0), 1);
    EXPECT_EQ(maximum->selectedRow(0), 19);
    uitest::click(picker->setRangeButton);
    toRest();
    EXPECT_FALSE(presentedOverForm()) << "the picker closed";
    const std::shared_ptr<SearchModel> edited = form->viewModel().searchModel();
    ASSERT_TRUE(edited);
    // Row 1 is $500 and row 19 is $10,000. They are checked in the search here and in the row's
    // fields below, as the two are written separately.
    EXPECT_EQ(edited->monthlies().min, 500);
    EXPECT_EQ(edited->monthlies().max, 10000);
    table->layoutIfNeeded();
    // Fetched again: the row may have been reloaded with the new range, so the cell clicked above
    // isn't relied on.
    auto* priceCell = qobject_cast<MinMaxTableViewCell*>(table->cellForRow({ 0, priceRow }));
    ASSERT_TRUE(priceCell);
    EXPECT_EQ(priceCell->minMaxView()->minTextField->text(), QStringLiteral("$500"));
    EXPECT_EQ(priceCell->minMaxView()->maxTextField->text(), QStringLiteral("$10,000"));

    // The PRICE row's Min field brings up the number pad under its ‹ › Done bar, inside the screen; its keys,
    // clicked, type the amount, and Done writes it to the search.
    const int askingRow = row(K::kAskingPriceRow);
    table->scrollToRow({ 0, askingRow }, platform::TableView::ScrollPosition::top, false);
    toRest();
    table->layoutIfNeeded();
    auto* askingCell = qobject_cast<MinMaxTableViewCell*>(table->cellForRow({ 0, askingRow }));
    ASSERT_TRUE(askingCell);
    platform::TextField* minimumField = askingCell->minMaxView()->minTextField;
    uitest::click(minimumField);
    toRest();
    EXPECT_TRUE(minimumField->isEditing());
    // Found by its object name on the whole screen, because the pad belongs to the screen and not
    // to the form.
    auto* pad = ui->screen->findChild<platform::View*>(QStringLiteral("numberPad"));
    ASSERT_TRUE(pad);
    EXPECT_TRUE(pad->isVisible());
    // The pad reaches down to the screen's lower edge and across its full width.
    EXPECT_EQ(pad->frame().bottom(), 844);
    EXPECT_EQ(pad->frame().width(), 390);
    QWidget* bar = minimumField->inputAccessoryView();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height, hence
    // the + 1. The pad's frame is compared by its real upper edge.
    EXPECT_EQ(bar->geometry().bottom() + 1, int(pad->frame().top())) << "the bar stands on the pad";
    savePicture(QStringLiteral("search-form-price-number-pad-phone.png"));
    // Keys 1 5 0 0 0 0 0, each clicked at its place on the pad: the pad's 3 x 4 grid, 0 in the middle of its foot.
    auto key = [&](int digit) {
        // Rebuilds the pad's grid to find the middle of a key. Across, three keys share the width
        // with four gaps: (390 - 24) / 3 = 122. Digit 5 is slot 4, so column 1 and row 1, and its
        // middle is at 6 + 128 + 61 = 195, the centre of the pad.
        const double gap = 6;
        const double w = (pad->width() - 4 * gap) / 3;
        const double h = (pad->height() - 5 * gap - 20) / 4;
        // Digits 1 to 9 fill the slots 0 to 8 in order. 0 goes to slot 10, which is column 1 of
        // the fourth row; the slots beside it are left out.
        const int slot = digit == 0 ? 10 : digit - 1;
        uitest::click(pad, QPointF(gap + (slot % 3) * (w + gap) + w / 2, gap + (slot / 3) * (h + gap) + h / 2));
    };
    for (const int digit : { 1, 5, 0, 0, 0, 0, 0 })
        key(digit);
    // The field formats while it is typed into: seven digits have become an amount with sign and
    // separators. A key that was missed or counted twice would change its length.
    EXPECT_EQ(minimumField->text(), QStringLiteral("$1,500,000"));
    EXPECT_TRUE(minimumField->isEditing()) << "the pad leaves the field editing";
    // The bar holds several buttons without a direct way to Done, so it is looked up by its title.
    // The assertion below catches a bar without one.
    const QList<platform::Button*> barButtons = bar->findChildren<platform::Button*>();
    platform::Button* done = nullptr;
    for (platform::Button* button : barButtons) {
        if (button->title(platform::ControlState::normal) == QStringLiteral("Done"))
            done = button;
    }
    ASSERT_TRUE(done);
    uitest::click(done);
    toRest();
    EXPECT_FALSE(minimumField->isEditing());
    EXPECT_FALSE(ui->screen->findChild<platform::View*>(QStringLiteral("numberPad"))) << "the pad went with the editing";
    // The search gets the plain number. `edited` is the form's own copy, so the search the root
    // was opened with isn't what is looked at.
    EXPECT_EQ(edited->askingPriceRange().min, 1500000);
    // The clock's mode is shared by the whole process, so it goes back to instant for the tests
    // that run after this one.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
}
