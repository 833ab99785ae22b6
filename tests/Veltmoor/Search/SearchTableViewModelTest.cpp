// The search form's view model on its own: the hand-over normalisation, reset, property types by kind,
// both bedroom and bathroom modes, the option lists by privilege, the location lists and the region
// rule, and indexes from stale cells.
#include "Veltmoor/Search/SearchTableViewModel.h"

#include "Veltmoor/Search/City.h"
#include "Veltmoor/Search/GeographicalScope.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUtils/Enums/ListingStatusCode.h"

#include "support/NetworkTestSupport.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using Beds = SearchModel::BedroomsValues;
using Baths = SearchModel::BathroomsValues;
using Visibility = SearchModel::BrokerageVisibility;

// A function that returns a value cannot use ASSERT, so a fixture file that fails to open is only
// reported. The region is then still built, with no cities in it.
std::shared_ptr<Region> fixtureRegion()
{
    QFile file(testsupport::testDataPath(u"/geographies/geographies.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QJsonObject> cities;
    // array() returns by value and the loop keeps that array alive, so the temporary document may
    // go. An element that is not an object turns into an empty one.
    for (const QJsonValue& city : QJsonDocument::fromJson(file.readAll()).array())
        cities.append(city.toObject());
    return std::make_shared<Region>(cities);
}

// The text becomes the display name that the tag lists show. The point list stays empty because
// the location test compares names and tag modes, not shapes.
Polygon polygon(const QString& name)
{
    return Polygon(name, {}, QColor(Qt::red), TagViewMode::labelAndButton, QStringLiteral("custom_boundary"));
}

// Gives each test a region with fresh selections and nobody signed in. The view model takes
// neither as an argument, so both are put in place through their shared instances and taken out
// again afterwards.
class SearchTableViewModelTest : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        // The location test changes which cities are selected, so a region kept between tests
        // would alter later counts.
        region = fixtureRegion();
        Region::setSharedInstanceForTesting(region);
        // A user left signed in could lengthen the status list, which the form fixes when it is
        // constructed.
        UserManager::sharedManager().purgeCurrentUser();
    }
    // The base class was set up first and is taken down last. The member still holds its own
    // reference, so clearing the shared instance does not destroy the region yet.
    void TearDown() override
    {
        Region::setSharedInstanceForTesting(nullptr);
        UserManager::sharedManager().purgeCurrentUser();
        NetworkTestBase::TearDown();
    }
    // Must run before the form under test is constructed, because the status list is settled then.
    // A second call replaces the current user.
    static void signIn(const QStringList& brokeragePrivileges)
    {
        auto user = std::make_shared<User>(QJsonObject { { "id", "9" }, { "email", "agent@example.com" },
            { "role", "broker" }, { "brokerage_privileges", QJsonArray::fromStringList(brokeragePrivileges) } });
        user->setAuthToken(QStringLiteral("t"));
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    }
    // "S" makes a sales search and "R" a rentals search. The caller shares the object with the
    // form, so changes the form makes can be read back here.
    static std::shared_ptr<SearchModel> search(const QString& kind = QStringLiteral("S"))
    {
        auto model = std::make_shared<SearchModel>();
        model->setSaleOrRental(kind);
        return model;
    }

    // The same object as the shared instance: a test can preselect cities through it and see what
    // the form did to them.
    std::shared_ptr<Region> region;
};

// setSearchModel rewrites the search it is given. A choice covering everything on offer is stored
// as an empty set, which means no filter, while a partial choice passes through.
TEST_F(SearchTableViewModelTest, HandOverNormalisesPropertyTypesAndBrokerageVisibility)
{
    // The sales types plus one more. It must stay on a sales search, so the rule has to compare
    // for equal sets; asking only whether all sales types are contained would empty it.
    QSet<PropertyType> rentalsOnlyExtra = PropertyType::SalesTypes();
    rentalsOnlyExtra.insert(PropertyType::rental);
    struct Case
    {
        const char* name;
        QString kind;
        QSet<PropertyType> types;
        // Expected afterwards in the search and in the form alike.
        QSet<PropertyType> kept;
    } cases[] = {
        { "every sales type is no filter", "S", PropertyType::SalesTypes(), {} },
        { "every rentals type is no filter", "R", PropertyType::RentalsTypes(), {} },
        { "the rentals list on a sales search stays", "S", rentalsOnlyExtra, rentalsOnlyExtra },
        { "a partial choice stays", "S", { PropertyType::condo }, { PropertyType::condo } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchTableViewModel model;
        auto s = search(c.kind);
        s->setPropertyTypes(c.types);
        // The types have to be in the search before this call, since the hand-over is what
        // normalises them.
        model.setSearchModel(s);
        EXPECT_EQ(s->propertyTypes(), c.kept);
        EXPECT_EQ(model.selectedPropertyTypes(), c.kept);
        // Looks at the set of the opposite kind: a sales search must leave the rentals set empty,
        // and a rentals search the sales set.
        EXPECT_EQ(c.kind == "S" ? model.selectedRentalsPropertyTypies : model.selectedSalesPropertyTypies,
            QSet<PropertyType>());
        // Normalising is not an edit by the user. Contrast resetModel, after which the search does
        // count as modified.
        EXPECT_FALSE(s->isModified());
    }

    const struct
    {
        const char* name;
        // An empty set and a missing one are different answers: all three values collapse to the
        // empty set, but a search that had none keeps none.
        std::optional<QSet<Visibility>> given;
        std::optional<QSet<Visibility>> kept;
    } visibilities[] = {
        { "all three",
            QSet<Visibility> { Visibility::internalPrivate, Visibility::internalPublic, Visibility::external },
            QSet<Visibility>() },
        { "two stay", QSet<Visibility> { Visibility::internalPrivate, Visibility::external },
            QSet<Visibility> { Visibility::internalPrivate, Visibility::external } },
        { "missing stays missing", std::nullopt, std::nullopt },
    };
    for (const auto& c : visibilities) {
        SCOPED_TRACE(c.name);
        SearchTableViewModel model;
        auto s = search();
        s->setBrokerageVisibility(c.given);
        model.setSearchModel(s);
        EXPECT_EQ(s->brokerageVisibility(), c.kept);
    }
}

// Covers the same rule for lists, where the mode decides what counts as everything: the lowest
// option in minimum mode, all five offered options in range mode.
TEST_F(SearchTableViewModelTest, HandOverNormalisesBedroomAndBathroomLists)
{
    using BedList = std::optional<QList<Beds>>;
    using BathList = std::optional<QList<Baths>>;
    struct Case
    {
        const char* name;
        bool minimum;
        // Optional on the way in because a search may lack the lists, plain on the way out because
        // the hand-over fills them in.
        BedList beds;
        BathList baths;
        QList<Beds> keptBeds;
        QList<Baths> keptBaths;
    } cases[] = {
        { "missing lists become empty", true, std::nullopt, std::nullopt, {}, {} },
        { "minimum from studio or one bath is no filter", true, QList<Beds> { Beds::studio },
            QList<Baths> { Baths::one }, {}, {} },
        { "a real minimum stays", true, QList<Beds> { Beds::two }, QList<Baths> { Baths::oneAndHalf }, { Beds::two },
            { Baths::oneAndHalf } },
        { "a studio range stays", false, QList<Beds> { Beds::studio }, QList<Baths> { Baths::one }, { Beds::studio },
            { Baths::one } },
        { "the five offered values, in any order, are no filter", false,
            QList<Beds> { Beds::four, Beds::studio, Beds::two, Beds::one, Beds::three },
            QList<Baths> { Baths::fourPlus, Baths::one, Baths::oneAndHalf, Baths::two, Baths::three }, {}, {} },
        // A saved "1 to 5+ bedrooms" keeps its exclusion of studios.
        { "five values that are not the offered five stay", false,
            QList<Beds> { Beds::one, Beds::two, Beds::three, Beds::four, Beds::fivePlus },
            QList<Baths> { Baths::zero, Baths::one, Baths::oneAndHalf, Baths::two, Baths::three },
            { Beds::one, Beds::two, Beds::three, Beds::four, Beds::fivePlus },
            { Baths::zero, Baths::one, Baths::oneAndHalf, Baths::two, Baths::three } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchTableViewModel model;
        auto s = search();
        // True is the minimum mode and false the range mode. Studio therefore means "studio and
        // up" under true, which excludes nothing, but "studios only" under false, which is a real
        // filter.
        s->setUseBedroomsRange(c.minimum);
        s->setUseBathroomsRange(c.minimum);
        s->setBedrooms(c.beds);
        s->setBathrooms(c.baths);
        s->setTextSearchTerms(QStringLiteral("garden"));
        model.setSearchModel(s);
        // Wrapping the expected list makes an engaged optional, so a list that stayed missing
        // would not pass as empty.
        EXPECT_EQ(s->bedrooms(), BedList(c.keptBeds));
        EXPECT_EQ(s->bathrooms(), BathList(c.keptBaths));
        EXPECT_EQ(model.useBedroomsRange(), c.minimum);
        // Position 0 is "Minimum" and position 1 "Range", in the order of rangeSelectionOptions.
        EXPECT_EQ(model.currentBathroomsOption(), c.minimum ? 0 : 1);
        // Nothing else of a saved search is lost.
        EXPECT_EQ(s->textSearchTerms(), QStringLiteral("garden"));
    }
}

// One form and one search go through the whole test, so each step starts from what the one before
// it left behind.
TEST_F(SearchTableViewModelTest, BedroomsAndBathroomsInBothModes)
{
    SearchTableViewModel model;
    EXPECT_EQ(model.currentBedroomsOption(), 0);
    EXPECT_EQ(model.bedroomsSubOptions(), QStringList({ "Studio +", "1+", "2+", "3+", "4+" }));
    EXPECT_EQ(model.bathroomsSubOptions(), QStringList({ "1+", "1\u00BD+", "2+", "3+", "4+" }));
    EXPECT_EQ(model.rangeSelectionOptions(), QStringList({ "Minimum", "Range" }));
    // Without a search a tap changes nothing and a mode choice only the flag.
    model.selectBedrooms(2);
    model.selectBedroomsRange(false);
    EXPECT_FALSE(model.useBedroomsRange());
    model.selectBedroomsRange(true);

    auto s = search();
    // Taps only reach the search from here on. The hand-over also makes both lists present, which
    // the lambda below relies on.
    model.setSearchModel(s);
    struct Tap
    {
        bool beds;
        int position;
        // Raw values the search must hold once this tap is done, given the taps above it in the
        // table.
        QList<int> after;
    };
    // Dereferences the optionals unchecked, so it may only be called after a hand-over.
    auto raws = [&](bool beds) {
        QList<int> out;
        if (beds) {
            for (Beds v : *s->bedrooms())
                out.append(v.rawValue());
        } else {
            for (Baths v : *s->bathrooms())
                out.append(v.rawValue());
        }
        return out;
    };
    // Minimum mode holds at most one value: tapping 2 selects it, tapping it again clears it, and
    // 3 replaces 2. Bedroom positions equal raw values, but bathroom raw values are one higher
    // because zero is not offered, so position 4 gives 5.
    const Tap minimumTaps[] = { { true, 2, { 2 } }, { true, 2, {} }, { true, 2, { 2 } }, { true, 3, { 3 } },
        { false, 0, { 1 } }, { false, 4, { 5 } } };
    for (const Tap& t : minimumTaps) {
        t.beds ? model.selectBedrooms(t.position) : model.selectBathrooms(t.position);
        EXPECT_EQ(raws(t.beds), t.after) << t.position;
    }

    model.selectBedroomsRange(false);
    model.selectBathroomsRange(false);
    EXPECT_TRUE(s->bedrooms()->isEmpty()); // choosing a mode clears the row
    EXPECT_FALSE(s->useBedroomsRange()); // and is mirrored into the search
    EXPECT_EQ(model.bedroomsSubOptions(), QStringList({ "Studio", "1", "2", "3", "4+" }));
    // In range mode a second tap fills the gap: 3 and then 1 gives 1, 2, 3. Tapping 2 inside that
    // run starts over with 2 alone, and tapping the lone 2 clears it. For bathrooms, positions 1
    // and 4 give raw values 2 to 5.
    const Tap rangeTaps[] = { { true, 3, { 3 } }, { true, 1, { 1, 2, 3 } }, { true, 2, { 2 } }, { true, 2, {} },
        { true, 0, { 0 } }, { true, 4, { 0, 1, 2, 3, 4 } }, { false, 1, { 2 } }, { false, 4, { 2, 3, 4, 5 } },
        // Positions no option stands at change nothing.
        { false, 5, { 2, 3, 4, 5 } }, { false, -1, { 2, 3, 4, 5 } }, { true, 6, { 0, 1, 2, 3, 4 } } };
    for (const Tap& t : rangeTaps) {
        t.beds ? model.selectBedrooms(t.position) : model.selectBathrooms(t.position);
        EXPECT_EQ(raws(t.beds), t.after) << t.position;
    }
    // Studio to four is every option: the next hand-over drops it; choosing the same mode clears too.
    model.setSearchModel(s);
    EXPECT_TRUE(s->bedrooms()->isEmpty());
    // Four of the five offered bathroom values are still a real filter, so the same hand-over
    // leaves them alone.
    EXPECT_EQ(raws(false), QList<int>({ 2, 3, 4, 5 }));
    model.selectBathroomsRange(false);
    EXPECT_TRUE(s->bathrooms()->isEmpty());
}

// Resetting with null clears the search already held, while resetting with a search adopts that
// one. Either way the search ends up modified.
TEST_F(SearchTableViewModelTest, ResetKeepsTheFormStateAndClearsTheSearch)
{
    SearchTableViewModel model;
    // Set away from its reset value of true, so that a reset taking effect would show.
    model.locationSearchTableViewCellIsExpanded = false;
    model.resetModel(nullptr);
    EXPECT_FALSE(model.locationSearchTableViewCellIsExpanded); // nothing without a search

    auto s = search();
    s->setBedrooms(QList<Beds> { Beds::two });
    s->setPropertyTypes({ PropertyType::condo });
    s->setUseBedroomsRange(false);
    model.setSearchModel(s);
    model.isCellResaleOrSponsorExpanded = false;
    model.resetModel(nullptr);
    EXPECT_TRUE(s->isModified());
    // The lists end up empty rather than missing, the same state a hand-over leaves.
    EXPECT_EQ(s->bedrooms(), std::optional<QList<Beds>>(QList<Beds>()));
    EXPECT_EQ(s->bathrooms(), std::optional<QList<Baths>>(QList<Baths>()));
    // The search was in range mode, and the reset puts it back to minimum.
    EXPECT_TRUE(model.useBedroomsRange());
    EXPECT_TRUE(model.selectedPropertyTypes().isEmpty());
    EXPECT_TRUE(model.locationSearchTableViewCellIsExpanded);
    EXPECT_FALSE(model.isCellResaleOrSponsorExpanded); // only the location header's flag resets

    auto fresh = search(QStringLiteral("R"));
    model.resetModel(fresh);
    // Compares pointers: the form keeps the very object it was given, not a copy.
    EXPECT_EQ(model.searchModel(), fresh);
    EXPECT_TRUE(fresh->isModified());
    EXPECT_EQ(model.selectedListingType(), ListingTypeClass::rentals);
}

// The form holds one set of chosen types for sales and one for rentals. Choosing a kind empties
// both, so a choice does not come back when the user returns to its kind.
TEST_F(SearchTableViewModelTest, PropertyTypesFollowTheKind)
{
    SearchTableViewModel model;
    EXPECT_TRUE(model.isSalesListingTypeSelected()); // no search counts as sales
    model.setPropertyType(PropertyType::condo, true);
    EXPECT_EQ(model.selectedSalesPropertyTypies, QSet<PropertyType>({ PropertyType::condo }));

    auto s = search();
    model.setSearchModel(s);
    model.setPropertyType(PropertyType::coop, true);
    // Only coop is left: the condo picked before the hand-over gave way to the empty choice of the
    // search. From here on a pick is written through to the search.
    EXPECT_EQ(s->propertyTypes(), QSet<PropertyType>({ PropertyType::coop }));
    model.setSaleOrRental(true); // the same kind still clears the choice
    EXPECT_TRUE(s->propertyTypes().isEmpty());
    model.setPropertyType(PropertyType::coop, true);
    model.setSaleOrRental(false);
    EXPECT_EQ(s->saleOrRental(), QStringLiteral("R"));
    model.setPropertyType(PropertyType::rental, true);
    EXPECT_EQ(model.selectedRentalsPropertyTypies, QSet<PropertyType>({ PropertyType::rental }));
    model.setSaleOrRental(true);
    EXPECT_TRUE(model.selectedPropertyTypes().isEmpty());
    EXPECT_TRUE(model.selectedRentalsPropertyTypies.isEmpty());
    // Removing a type that was not chosen leaves the set empty.
    model.setPropertyType(PropertyType::condo, false);
    EXPECT_TRUE(s->propertyTypes().isEmpty());
}

// The status list is computed once per form, at construction, from the privileges of the user at
// that moment.
TEST_F(SearchTableViewModelTest, ListsFollowTheUserSignedInWhenTheFormIsMade)
{
    const QStringList base { "Active", "In Contract", "Off Market", "Sold/Rented", "Expired" };
    EXPECT_EQ(SearchTableViewModel().listingStatusStrings(), base);
    signIn({ "search_in_brokerage" });
    // Kept alive across the next sign-in to show that an existing form does not change with the
    // user.
    SearchTableViewModel agentForm;
    EXPECT_EQ(agentForm.listingStatusStrings(), base + QStringList({ "Future", "Lead" }));
    // The next user gets their own list, not the one computed for the first.
    signIn({ "other" });
    EXPECT_EQ(SearchTableViewModel().listingStatusStrings(), base);
    // Still the five base texts plus "Future" and "Lead", although the current user lacks the
    // privilege.
    EXPECT_EQ(agentForm.listingStatusStrings().size(), 7);

    SearchTableViewModel model;
    EXPECT_EQ(model.listingActivityTypeStrings(),
        QStringList({ "Listed", "Reactivated", "Contract Signed", "Sold/Rented", "Expired", "Went Off-Mkt",
            "Price Drop", "Price Increase" }));
    EXPECT_EQ(model.configurationString(), QStringList({ "duplex", "triplex", "professional", "loft", "maisonette" }));
    EXPECT_FALSE(model.shouldDisplayConfiguration(3));
    model.didSetConfiguration(3, true); // no search: nothing
    auto s = search();
    model.setSearchModel(s);
    model.didSetConfiguration(3, true);
    // The flag sets a state and does not toggle, unlike a bedroom tap, so repeating it keeps loft
    // chosen. Position 3 is loft in the list above.
    model.didSetConfiguration(3, true);
    EXPECT_EQ(s->configurations(), QSet<Configuration>({ Configuration::loft }));
    EXPECT_TRUE(model.shouldDisplayConfiguration(3));
    // Stale positions answer false and change nothing.
    for (int stale : { -1, 5, 99 }) {
        EXPECT_FALSE(model.shouldDisplayConfiguration(stale));
        model.didSetConfiguration(stale, false);
    }
    model.didSetConfiguration(3, false);
    EXPECT_TRUE(s->configurations().isEmpty());
}

// The form writes neighborhood choices into the shared region. Adding a boundary or building
// clears the region if all its cities are selected, and otherwise leaves it alone.
TEST_F(SearchTableViewModelTest, LocationListsAndTheRegionRule)
{
    SearchTableViewModel model;
    EXPECT_EQ(model.numberOfBoundaryTags(), 0);
    // Without a search there is no amenity to look up, so a neutral pair comes back instead of a
    // failure.
    EXPECT_EQ(model.amenity(0), std::make_pair(AmenityType(AmenityType::none), BoolState(BoolState::ignore)));
    model.updateBoundaries({ polygon("Drawn") }); // no search: nothing stored

    // Starts from no cities, so the full selection checked below can only come from the hand-over.
    region->deselectAll();
    auto s = search();
    model.setSearchModel(s);
    // A search with no location shows the default region: every city.
    EXPECT_EQ(region->numberOfSelectedCities(), region->citiesCount());
    EXPECT_EQ(model.numberOfNeighborhoodTags(), region->citiesCount());

    // A boundary narrows a search that had every city, whatever the number of cities.
    model.updateBoundaries({ polygon("Drawn 1"), polygon("Drawn 2") });
    EXPECT_EQ(region->numberOfSelectedCities(), 0);
    EXPECT_EQ(model.boundaryTags().first, QStringList({ "Drawn 1", "Drawn 2" }));
    EXPECT_EQ(model.tagDisplayName(TagListViewType::customBoundaries, 1), QStringLiteral("Drawn 2"));
    EXPECT_EQ(model.tagDisplayName(TagListViewType::buildings, 0), QString());

    // A region narrowed by hand keeps its choice.
    region->cities().first()->setSelected(true);
    // With a single city in the fixture, selecting one would mean selecting all, and the next step
    // would test the other branch of the rule. The test stops here in that case.
    ASSERT_LT(region->numberOfSelectedCities(), region->citiesCount());
    model.updateBuildings({ polygon("The Harbor") });
    EXPECT_EQ(region->numberOfSelectedCities(), 1);
    EXPECT_EQ(model.buildingTag(0), QStringLiteral("The Harbor"));
    // The second list of the pair runs parallel to the names, with one mode per tag.
    EXPECT_EQ(model.buildingTags().second, QList<TagViewMode> { TagViewMode::labelAndButton });

    // Stale indexes change nothing.
    for (int stale : { -1, 2, 40 }) {
        model.removeBoundary(stale);
        model.removeBuilding(stale);
        // Index 2 is one past the two boundaries, and also beyond the single building and the
        // single selected city.
        model.removeNeighborhood(stale);
        EXPECT_EQ(model.tagDisplayName(TagListViewType::neighborhoods, stale), QString());
    }
    EXPECT_EQ(model.numberOfBoundaryTags(), 2);
    EXPECT_EQ(model.numberOfBuildingTags(), 1);
    model.removeBoundary(0);
    model.removeBuilding(0);
    // Removing position 0 moves the second boundary up, so positions taken before a removal no
    // longer fit.
    EXPECT_EQ(model.boundaryTags().first, QStringList({ "Drawn 2" }));
    EXPECT_EQ(model.numberOfBuildingTags(), 0);
    // The only neighborhood tag is the city selected by hand above, so removing it leaves none.
    model.removeNeighborhood(0);
    EXPECT_EQ(model.numberOfNeighborhoodTags(), 0);
    model.updateNeighborhoodRefIDs({ 4, 5 });
    EXPECT_EQ(s->neighborhoods(), std::optional<QList<qint64>>(QList<qint64>({ 4, 5 })));
}

} // namespace
