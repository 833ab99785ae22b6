// The geography tree: built from the service's answer (a fixture with out-of-order cities, skipped
// children and an empty group), its lists and selections, the search mirrored into it, and loading
// it from the stand-in server.
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"

#include "support/StandInServer.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QJsonArray fixtureArray()
{
    // An EXPECT is used because a failed ASSERT returns without a value, which a function
    // returning an array cannot do. A file that does not open or parse gives an empty array, so
    // tests that index into the cities depend on this check.
    QFile file(testsupport::testDataPath(u"/geographies/geographies.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).array();
}

QList<QJsonObject> fixtureCities()
{
    // The answer's order is kept, so the region gets its cities unsorted and a test can pick a
    // city by its position in the fixture.
    QList<QJsonObject> cities;
    for (const QJsonValue& city : fixtureArray())
        cities.append(city.toObject());
    return cities;
}

QStringList namesOf(const QList<std::shared_ptr<GeographicalScope>>& scopes)
{
    QStringList names;
    for (const auto& scope : scopes)
        names.append(scope->name());
    return names;
}

// Works for cities, groups and neighborhoods alike. The list's order is kept, so a comparison with
// the result also checks the ordering.
template<class Record> QList<qint64> referenceIDsOf(const QList<std::shared_ptr<Record>>& records)
{
    QList<qint64> ids;
    for (const auto& record : records)
        ids.append(record->referenceID());
    return ids;
}

// No value means a search without a neighborhood choice, which is distinct from an empty list,
// hence the optional.
SearchModel searchFor(const std::optional<QList<qint64>>& neighborhoods)
{
    SearchModel search;
    search.setNeighborhoods(neighborhoods);
    return search;
}

TEST(Region, BuildsAndLinksTheTreeByReferenceId)
{
    const Region region(fixtureCities());
    // Cities by reference id, whatever the answer's order; groups and neighborhoods in answer order.
    EXPECT_EQ(referenceIDsOf(region.cities()), (QList<qint64> { 1, 2 }));
    // The walk goes depth first: a city, then a group followed by its neighborhoods, then the next
    // group. The flat lists below are ordered by reference id instead, so Quayside, 105, comes
    // second among the neighborhoods here but fifth there.
    EXPECT_EQ(namesOf(region.orderedGeographicalScopes()),
        (QStringList { "Port Averell", "Harbourside", "Quayside", "Lantern Wharf", "Central", "Old Market", "Mill Row",
            "Central", "Empty Quarter", "Westmere", "Hills", "Upper Hill", "Lower Hill" }));
    EXPECT_EQ(referenceIDsOf(region.neighborhoodGroups()), (QList<qint64> { 11, 12, 13, 21 }));
    EXPECT_EQ(region.neighborhoodIDs(), (QList<qint64> { 101, 102, 103, 104, 105, 211, 212 }));
    EXPECT_EQ(region.neighborhoodsCount(), 7);
    EXPECT_EQ(region.citiesCount(), 2);

    const auto city = region.cities().first();
    // Compared by address: the city points back to this very region object, not to an equal one.
    EXPECT_EQ(city->region(), &region);
    EXPECT_EQ(city->label(), "");
    const auto quayside = region.neighborhoods()[4];
    EXPECT_EQ(quayside->name(), "Quayside");
    // A neighborhood keeps its children as the raw JSON it was sent, mixed types included. They do
    // not become scopes, so the count above stays at 7.
    EXPECT_EQ(quayside->children(), (QJsonArray { 1, "two" }));
    EXPECT_EQ(quayside->enclosingScope()->name(), "Harbourside");
    EXPECT_EQ(quayside->enclosingScope()->enclosingScope(), city);
    // Colours: the group's own, else the city's; a neighborhood's own wins.
    EXPECT_EQ(quayside->color(), QColor("#7b61ff"));
    EXPECT_EQ(region.neighborhoods()[2]->color(), QColor("#37d2be"));
    EXPECT_EQ(region.neighborhoods()[6]->color(), QColor("#f5a623"));
    // An id sent as text stays 0; an upper-case kind word is still read.
    EXPECT_EQ(region.neighborhoods()[3]->id(), 0);
    EXPECT_TRUE(region.neighborhoods()[3]->isNeighborhood());

    // This lookup takes reference ids and answers in upper case. The unknown 99 is dropped without
    // leaving a gap, and the repeated 105 gives its name twice.
    EXPECT_EQ(region.neighborhoodNamesForIDs({ 105, 99, 105 }), (QStringList { "QUAYSIDE", "QUAYSIDE" }));
    // The city's lookup takes the records' own ids, not reference ids, and keeps the names' case.
    // Names come in tree order, so Quayside precedes Central although its id was passed second.
    EXPECT_EQ(city->neighborhoodNamesForIds({ 7102, 7105 }), (QStringList { "Quayside", "Central" }));
}

TEST(Region, LaterRecordsWithTheSameReferenceIdReplaceEarlierOnes)
{
    QList<QJsonObject> cities = fixtureCities();
    // The fixture's second city is Port Averell, which has the lowest reference id. The twin keeps
    // that id, changes the name and drops the children, so a replacement shows in both the name
    // and the tree.
    QJsonObject twin = cities[1];
    twin["name"] = "Port Averell Again";
    twin["children"] = QJsonArray();
    cities.append(twin);
    const Region region(cities);
    EXPECT_EQ(region.citiesCount(), 2);
    EXPECT_EQ(region.cities().first()->name(), "Port Averell Again");
    // The earlier city's groups stay indexed.
    EXPECT_EQ(region.neighborhoodGroupsCount(), 4);
    // The ordered scopes are reached by walking down from the current cities, and the twin has no
    // children. Groups of the replaced city therefore vanish from this list while the index still
    // counts them.
    EXPECT_FALSE(namesOf(region.orderedGeographicalScopes()).contains("Harbourside"));
}

TEST(Region, MirrorsASearchAtTheHighestWholeLevel)
{
    // One region serves all the cases, so an update must also undo the selection left by the
    // previous one: the third case has to narrow a city that the second selected whole.
    Region region(fixtureCities());
    struct Case
    {
        const char* name;
        std::optional<QList<qint64>> neighborhoods;
        QStringList tags;
        QList<qint64> refIDs;
    };
    // Tags and reference ids both come in tree order, whatever the search's order, and the unknown
    // 999 is ignored. In the third case 105 and 101 make up all of Harbourside, so the group
    // stands for them, while 103 has unchosen siblings and appears as Old Market. Empty Quarter
    // has nothing left unchosen, so it counts as whole but adds no id; once its city is whole, the
    // city's tag covers it.
    const Case cases[] = {
        { "no neighborhoods: only the empty group counts as whole", std::nullopt, { "Empty Quarter" }, {} },
        { "a whole city", QList<qint64> { 101, 102, 103, 104, 105, 999 }, { "Port Averell" },
            { 105, 101, 103, 104, 102 } },
        { "one whole group and a single neighborhood", QList<qint64> { 105, 101, 103 },
            { "Harbourside", "Old Market", "Empty Quarter" }, { 105, 101, 103 } },
        { "everything", QList<qint64> { 212, 211, 105, 104, 103, 102, 101 }, { "Port Averell", "Westmere" },
            { 105, 101, 103, 104, 102, 211, 212 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        region.updateRegionForSearchModel(searchFor(c.neighborhoods));
        EXPECT_EQ(namesOf(region.selectedTags()), c.tags);
        EXPECT_EQ(region.selectedNeighborhoodRefIDs(), c.refIDs);
        // No selected scope has a selected scope above it.
        for (const auto& scope : region.selectedTags()) {
            // The climb starts above the scope itself and ends at the city, which has no enclosing
            // scope.
            for (auto parent = scope->enclosingScope(); parent; parent = parent->enclosingScope())
                EXPECT_FALSE(parent->selected()) << scope->name().toStdString();
        }
    }
    // The last case left everything selected, so the mixed selection is set again. The same three
    // names now come back alphabetically rather than in tree order.
    region.updateRegionForSearchModel(searchFor(QList<qint64> { 105, 101, 103 }));
    EXPECT_EQ(region.extractGeographicalScopesListForCurrentSearchModel(),
        (QStringList { "Empty Quarter", "Harbourside", "Old Market" }));
    // The map's overlays: each chosen neighborhood takes the colour it shows.
    const auto objects = region.selectedNeighborhoodObjects();
    // These come by reference id, unlike the tree order of selectedNeighborhoodRefIDs, so index 1
    // below is neighborhood 103.
    EXPECT_EQ(referenceIDsOf(objects), (QList<qint64> { 101, 103, 105 }));
    EXPECT_EQ(objects[1]->hexColor(), "#37d2be");
    EXPECT_EQ(region.numberOfSelectedCities(), 0);
}

TEST(Region, DefaultsClearingAndDeselectingByName)
{
    Region region(fixtureCities());
    region.selectDefault();
    EXPECT_EQ(namesOf(region.selectedTags()), (QStringList { "Port Averell", "Westmere" }));
    EXPECT_EQ(region.selectedNeighborhoodRefIDs().size(), 7);
    EXPECT_EQ(region.numberOfSelectedCities(), 2);

    // A name shared by a group and a neighborhood: the group, met first, goes with everything under it.
    region.deselectAll();
    // Group 11 is Central. Selecting its constituents first gives the deselection something to
    // clear at both levels, so an empty tag list shows that no neighborhood under the group stayed
    // selected.
    region.neighborhoodGroupsByIdentifier()[11]->selectAllConstituents();
    region.deselectScopeWithName("Central");
    EXPECT_TRUE(region.selectedTags().isEmpty());
    region.neighborhoodsByIdentifier()[211]->setSelected(true);
    // Names are matched with case, so this call must leave 211 selected.
    region.deselectScopeWithName("upper hill");
    EXPECT_TRUE(region.neighborhoodsByIdentifier()[211]->selected());
    region.deselectScopeWithName("Upper Hill");
    EXPECT_FALSE(region.neighborhoodsByIdentifier()[211]->selected());

    // A copy shares the records.
    const auto copy = region.copy();
    // Selection lives in the shared records, so a change made through the copy shows in the
    // original as well.
    copy->neighborhoodsByIdentifier()[212]->setSelected(true);
    EXPECT_TRUE(region.neighborhoodsByIdentifier()[212]->selected());
    EXPECT_TRUE(copy->customBoundaries().isEmpty());
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own server and
// stored trees do not carry over.
class RegionLoading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT here keeps the test body from running against a server that did not
        // start.
        ASSERT_TRUE(server.isRunning());
        APIClient::setRootURL(server.rootURL());
        // The shared region and search manager outlive a single test, so both are reset before and
        // after; otherwise a tree or search from one test would show up in the next.
        Region::setSharedInstanceForTesting(nullptr);
        SearchModelManager::resetSharedForTesting();
    }
    void TearDown() override
    {
        Region::setSharedInstanceForTesting(nullptr);
        SearchModelManager::resetSharedForTesting();
    }

    void store(const QJsonValue& tree)
    {
        const auto reply = server.request(
            "POST", "/__admin/geographies", QJsonDocument(QJsonObject { { "geographies", tree } }).toJson());
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    }

    // The completion's answer, or none when it did not come.
    static std::optional<bool> load()
    {
        // Stays empty until the completion runs. An empty outcome equals neither true nor false,
        // so a completion that never came fails either expectation.
        std::optional<bool> outcome;
        Region::initializeRegion([&outcome](bool loaded) { outcome = loaded; });
        testsupport::waitUntil([&outcome] { return outcome.has_value(); });
        return outcome;
    }

    testsupport::StandInServer server { QStringList { "--seed", "--seed-size", "30" } };
};

TEST_F(RegionLoading, TheSampleMarketsTreeBecomesSharedAndShowsTheCurrentSearch)
{
    // Holding the old instance shows that loading puts a new region in place instead of filling
    // the existing one: its city count is still 0 afterwards.
    const auto before = Region::sharedInstance();
    EXPECT_EQ(before->citiesCount(), 0);
    auto search = std::make_shared<SearchModel>();
    // The search is set before loading, so the selection seen below must have been applied by the
    // load itself. The six ids from 100 to 120 in steps of 4 fill one group, as 24 neighborhoods
    // fall into 4 groups.
    search->setNeighborhoods(QList<qint64> { 100, 104, 108, 112, 116, 120, 101 });
    SearchModelManager::sharedManager().setCurrentSearch(search);

    EXPECT_EQ(load(), true);
    const auto shared = Region::sharedInstance();
    EXPECT_NE(shared, before);
    EXPECT_EQ(before->citiesCount(), 0);
    ASSERT_EQ(shared->citiesCount(), 1);
    EXPECT_EQ(shared->neighborhoodsCount(), 24);
    EXPECT_EQ(shared->neighborhoodGroupsCount(), 4);
    // The first column of the sample grid is one whole group; 101 stands alone.
    EXPECT_EQ(namesOf(shared->selectedTags()).size(), 2);
    EXPECT_TRUE(shared->selectedTags()[0]->isNeighborhoodGroup());
    EXPECT_EQ(shared->selectedTags()[1]->referenceID(), 101);
    // The ASSERT guards the dereference on the next line.
    ASSERT_TRUE(shared->neighborhoodsByIdentifier()[100]->geoJSONParser());
    EXPECT_EQ(shared->neighborhoodsByIdentifier()[100]->geoJSONParser()->size(), 1);
}

TEST_F(RegionLoading, AStoredTreeAnEmptyOneAndAnswersThatAreNoTree)
{
    store(fixtureArray());
    EXPECT_EQ(load(), true);
    EXPECT_EQ(Region::sharedInstance()->neighborhoodsCount(), 7);
    // Kept so the checks below can compare identity: a failed load must leave this same object
    // shared, not an equal rebuilt one.
    const auto loaded = Region::sharedInstance();

    // One element that is not an object fails the whole answer, even when an object precedes it,
    // as in the second array.
    for (const QJsonValue& wrong : { QJsonValue(QJsonArray { 7 }), QJsonValue(QJsonArray { QJsonObject(), "x" }) }) {
        store(wrong);
        EXPECT_EQ(load(), false);
        EXPECT_EQ(Region::sharedInstance(), loaded);
    }
    server.setFault("/api/geographies", QJsonObject { { "status", 500 } });
    EXPECT_EQ(load(), false);
    EXPECT_EQ(Region::sharedInstance(), loaded);
    // The fault has to go first, or the next load would still get status 500.
    server.clearFaults();

    // An empty array is a valid tree, unlike the answers above: the load succeeds and replaces the
    // seven neighborhoods with none.
    store(QJsonArray());
    EXPECT_EQ(load(), true);
    EXPECT_EQ(Region::sharedInstance()->citiesCount(), 0);
    EXPECT_TRUE(Region::sharedInstance()->neighborhoodIDs().isEmpty());
}

} // namespace
