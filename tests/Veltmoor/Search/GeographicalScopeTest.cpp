// The records of the geography tree: the kind words, reading the service's objects, the selection
// cascades and counts, colours inherited up the tree, copies and the neighborhood outline.
#include "Veltmoor/Search/City.h"
#include "Veltmoor/Search/GeographicalType.h"
#include "Veltmoor/Search/Neighborhood.h"
#include "Veltmoor/Search/NeighborhoodGroup.h"

#include "VeltmoorUtils/Extension/UIColor.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

// Builds small geography trees from JSON in memory and checks how they are read, selected,
// coloured, copied and outlined, without a server. Constructors read the nested children, but the
// links between parents and children are set in a separate step, which SmallTree does for the
// tests that need them. Selection is a flag on each scope: cascades write it down through the
// constituents or up through the enclosing scopes, and the counts read it back. The helper here
// makes one neighborhood's object, with a reference id 100 above its id so that the two cannot be
// confused.
QJsonObject neighborhoodObject(qint64 id, const QString& name)
{
    return QJsonObject { { "id", id }, { "name", name }, { "reference_id", id + 100 },
        { "geography_type", "neighborhood" } };
}

// A city of two groups (three and two neighborhoods), linked as the tree links them.
struct SmallTree
{
    std::shared_ptr<City> city;
    std::shared_ptr<NeighborhoodGroup> north;
    std::shared_ptr<NeighborhoodGroup> south;

    SmallTree()
    {
        // The city and neighborhood A both have id 1, so an id tells places apart only within one
        // kind.
        city = std::make_shared<City>(QJsonObject { { "id", 1 }, { "name", "Port Averell" },
            { "children",
                QJsonArray {
                    QJsonObject { { "id", 10 }, { "name", "North" },
                        { "children",
                            QJsonArray { neighborhoodObject(1, "A"), neighborhoodObject(2, "B"),
                                neighborhoodObject(3, "C") } } },
                    QJsonObject { { "id", 20 }, { "name", "South" },
                        { "children", QJsonArray { neighborhoodObject(4, "D"), neighborhoodObject(5, "E") } } } } } });
        // Reading fills groups() and neighborhoods() but not constituentScopes(), so both
        // directions are linked by hand. Downward cascades and counts need the constituents;
        // clearing upwards and inheriting a colour need the enclosing scope.
        for (const auto& group : city->groups()) {
            city->appendConstituentScope(group);
            group->setEnclosingScope(city);
            for (const auto& neighborhood : group->neighborhoods()) {
                group->appendConstituentScope(neighborhood);
                neighborhood->setEnclosingScope(group);
            }
        }
        north = city->groups()[0];
        south = city->groups()[1];
    }
    std::shared_ptr<Neighborhood> n(int group, int index) const
    {
        // Group 0 is north and any other number is south, so n(0, 1) is B and n(1, 1) is E. The
        // index is not checked.
        return (group == 0 ? north : south)->neighborhoods()[index];
    }
};

TEST(GeographicalType, TextsAndWholeWordCaseFreeMatching)
{
    EXPECT_EQ(GeographicalType(GeographicalType::neighborhood).toString(), "neighborhood");
    EXPECT_EQ(GeographicalType(GeographicalType::neighborhoodGroup).toString(), "neighborhood_group");
    // The service's word for a city is not "city", which is why "city" counts as an unknown text
    // in the cases below.
    EXPECT_EQ(GeographicalType(GeographicalType::city).toString(), "administrative_district");
    EXPECT_EQ(GeographicalType(GeographicalType::region).toString(), "region");
    struct Case
    {
        const char* text;
        GeographicalType::Value expected;
    };
    for (const Case& c : { Case { "ADMINISTRATIVE_DISTRICT", GeographicalType::city },
             Case { "Neighborhood_Group", GeographicalType::neighborhoodGroup },
             Case { "region", GeographicalType::region }, Case { "city", GeographicalType::neighborhood },
             Case { "neighborhood_gr", GeographicalType::neighborhood }, Case { "", GeographicalType::neighborhood } }) {
        // Unknown texts end as neighborhood, and so does the beginning of a known word:
        // "neighborhood_gr" is not taken for the group.
        GeographicalType type(GeographicalType::neighborhood);
        type.set(c.text);
        EXPECT_EQ(type, c.expected) << c.text;
    }
}

TEST(GeographicalScope, ObjectsAreReadKeyByKeyAndNeverFail)
{
    // Here the id, name, reference id, geometry and colour all have an unexpected JSON type. Each
    // reads as its empty value instead of being converted: "7" does not become 7, nor 12.5 become
    // 12.
    const Neighborhood typed(QJsonObject { { "id", "7" }, { "name", 3 }, { "reference_id", 12.5 },
        { "geometry", QJsonArray() }, { "color", 5 }, { "geography_type", "neighborhood_group" },
        { "children", QJsonArray { 1, "two" } } });
    EXPECT_EQ(typed.id(), 0);
    EXPECT_EQ(typed.name(), "");
    EXPECT_EQ(typed.referenceID(), 0);
    EXPECT_TRUE(typed.geometry().isEmpty());
    EXPECT_FALSE(typed.hexColor());
    // The raw children are kept as they came, although neither of them is an object.
    EXPECT_EQ(typed.children(), (QJsonArray { 1, "two" }));
    // The kind follows the object, whatever the class.
    EXPECT_TRUE(typed.isNeighborhoodGroup());
    auto selected = std::make_shared<Neighborhood>(QJsonObject { { "geography_type", "neighborhood_group" } });
    selected->setSelected();
    // Selected, yet it counts nothing: its kind is a group, a group counts its constituents, and
    // this one has none.
    EXPECT_EQ(selected->numberOfSelected(), 0);

    // Children that are not objects are skipped; a group's "label"-like keys are not read.
    const NeighborhoodGroup group(QJsonObject { { "id", 4 }, { "name", "Hills" },
        { "children", QJsonArray { neighborhoodObject(1, "A"), 42, neighborhoodObject(2, "B") } } });
    ASSERT_EQ(group.neighborhoods().size(), 2);
    EXPECT_EQ(group.neighborhoods()[1]->name(), "B");
    // The neighborhoods were read but not linked, so the checks on constituents that follow see an
    // empty list.
    EXPECT_TRUE(group.constituentScopes().isEmpty());
    // Over an empty list both all-selected and none-selected hold, so one must not be taken for
    // the opposite of the other.
    EXPECT_TRUE(group.allSelected());
    EXPECT_TRUE(group.noneSelected());
    EXPECT_TRUE(group.isExpanded());
    EXPECT_FALSE(group.geometry());

    const City city(QJsonObject { { "name", "Port Averell" }, { "label", "Harbour city" },
        { "children", QJsonArray { QJsonObject { { "name", "Hills" } } } } });
    EXPECT_EQ(city.label(), "");
    EXPECT_EQ(city.groups().size(), 1);
    // The group itself was read, but the lists of ids, names and selected groups go through the
    // linked constituents and so stay empty.
    EXPECT_TRUE(city.groupIds().isEmpty());
    EXPECT_TRUE(city.neighborhoodNames().isEmpty());
    EXPECT_TRUE(city.selectedNeighborhoodGroups().isEmpty());
    EXPECT_EQ(city.type(), GeographicalType::city);
    EXPECT_EQ(city.tagMode(), TagViewMode::labelAndButton);
}

TEST(GeographicalScope, SelectionCascadesAndCounts)
{
    SmallTree tree;
    tree.north->selectAllConstituents();
    EXPECT_TRUE(tree.north->selected());
    for (const auto& n : tree.north->neighborhoods())
        EXPECT_TRUE(n->selected());
    // The cascade runs downwards only: the city's flag is untouched although one of its groups is
    // now fully selected.
    EXPECT_FALSE(tree.city->selected());
    tree.north->deselectAllConstituents();
    EXPECT_TRUE(tree.north->noneSelected());

    // A group's flag alone: all-selected reads the neighborhoods only.
    tree.north->setSelected(true);
    EXPECT_FALSE(tree.north->allSelected());
    // A selected group counts as all its neighborhoods, here 3, even though none of them carries
    // the flag.
    EXPECT_EQ(tree.north->numberOfSelected(), 3);
    tree.north->setSelected(false);
    tree.n(0, 0)->setSelected();
    tree.n(0, 2)->setSelected();
    // With the group's flag off, the selected neighborhoods are counted one by one: A and C make
    // 2. The city adds 0 for the south group and also arrives at 2.
    EXPECT_EQ(tree.north->numberOfSelected(), 2);
    EXPECT_EQ(tree.city->numberOfSelected(), 2);
    EXPECT_FALSE(tree.n(0, 0)->allWithinEnclosingScopeSelected());
    tree.n(0, 1)->setSelected();
    EXPECT_TRUE(tree.n(0, 1)->allWithinEnclosingScopeSelected());
    EXPECT_TRUE(tree.north->allSelected());
    // Nothing encloses the city, so the answer is false and not true by default.
    EXPECT_FALSE(tree.city->allWithinEnclosingScopeSelected());

    tree.city->setSelected(true);
    // The city's own flag covers everything in it: 3 in the north and 2 in the south, whatever the
    // flags below say.
    EXPECT_EQ(tree.city->numberOfSelected(), 5);
    // Clearing upwards from a neighborhood reaches its group and city and nothing else.
    tree.north->setSelected(true);
    tree.south->setSelected(true);
    tree.n(0, 1)->deselectAllEnclosingScopes();
    EXPECT_FALSE(tree.n(0, 1)->selected());
    EXPECT_FALSE(tree.north->selected());
    EXPECT_FALSE(tree.city->selected());
    EXPECT_TRUE(tree.south->selected());
    EXPECT_TRUE(tree.n(0, 0)->selected());
    // From a group: the group and its city, its neighborhoods untouched.
    tree.city->setSelected(true);
    tree.south->deselectAllEnclosingScopes();
    EXPECT_FALSE(tree.south->selected());
    EXPECT_FALSE(tree.city->selected());
    EXPECT_TRUE(tree.n(0, 0)->selected());
    // From a city: only the city.
    tree.city->setSelected(true);
    tree.north->setSelected(true);
    tree.city->deselectAllEnclosingScopes();
    EXPECT_FALSE(tree.city->selected());
    EXPECT_TRUE(tree.north->selected());

    // From the city the cascade passes through two levels, the groups and then their
    // neighborhoods.
    tree.city->selectAllConstituents();
    EXPECT_TRUE(tree.city->allSelected());
    EXPECT_TRUE(tree.south->selected());
    EXPECT_TRUE(tree.n(1, 1)->selected());
    tree.city->deselectAllConstituents();
    EXPECT_TRUE(tree.city->noneSelected());
    EXPECT_FALSE(tree.north->selected());

    // A neighborhood without a group clears only itself.
    Neighborhood alone(QStringLiteral("Alone"), 9);
    alone.setSelected();
    alone.deselectAllEnclosingScopes();
    EXPECT_FALSE(alone.selected());
    EXPECT_EQ(tree.n(0, 0)->debugDescription(), "neighborhood: A false");
    tree.n(0, 0)->setSelected();
    EXPECT_EQ(tree.n(0, 0)->debugDescription(), "neighborhood: A true");
}

TEST(GeographicalScope, ColoursComeDownFromTheNearestScopeThatHasOne)
{
    SmallTree tree;
    EXPECT_FALSE(tree.n(0, 0)->color());
    tree.city->setHexColor(QStringLiteral("#37d2be"));
    // The lookup climbs from the neighborhood past its group, which has no colour yet, to the
    // city.
    EXPECT_EQ(tree.n(0, 0)->color(), UIColor::fromHexString("#37d2be"));
    EXPECT_EQ(tree.north->color(), UIColor::fromHexString("#37d2be"));
    tree.north->setColor(QColor(255, 0, 0));
    // The colour is stored as lower-case hex text. Being nearer, it now hides the city's colour
    // from the neighborhoods of this group.
    EXPECT_EQ(tree.north->hexColor(), "#ff0000");
    EXPECT_EQ(tree.n(0, 0)->color(), QColor(255, 0, 0));
    // Writing none keeps what is stored.
    tree.north->setColor(std::nullopt);
    EXPECT_EQ(tree.north->hexColor(), "#ff0000");
    // A city inherits nothing.
    City plain(QJsonObject { { "name", "Plain" } });
    EXPECT_FALSE(plain.color());
    // Before linking, a neighborhood has no colour of its own to show.
    const Neighborhood unlinked(neighborhoodObject(1, "A"));
    EXPECT_FALSE(unlinked.color());
}

TEST(GeographicalScope, CopiesAndNames)
{
    SmallTree tree;
    // The colour and the flag are set first so that their absence from the copy means something.
    tree.n(0, 0)->setHexColor(QStringLiteral("#123456"));
    tree.n(0, 0)->setSelected();
    const auto copy = tree.n(0, 0)->copy();
    EXPECT_EQ(copy->name(), "A");
    EXPECT_EQ(copy->id(), 1);
    // A neighborhood copy carries its name and id, but the reference id, 101 in the source, falls
    // back to 0.
    EXPECT_EQ(copy->referenceID(), 0);
    EXPECT_FALSE(copy->selected());
    EXPECT_FALSE(copy->hexColor());
    EXPECT_FALSE(copy->enclosingScope());

    // A group copy shares its neighborhoods, which still point at the copied group.
    const auto groupCopy = tree.north->copy();
    ASSERT_EQ(groupCopy->constituentScopes().size(), 3);
    // A change made through the copy reaches the original tree, because both lists hold the same
    // neighborhood objects.
    groupCopy->constituentScopes()[1]->setSelected(true);
    EXPECT_TRUE(tree.n(0, 1)->selected());
    EXPECT_EQ(tree.n(0, 1)->enclosingScope(), tree.north);
    EXPECT_FALSE(groupCopy->enclosingScope());
    const auto cityCopy = tree.city->copy();
    EXPECT_EQ(cityCopy->constituentScopes()[0], tree.north);

    EXPECT_EQ(tree.city->groupIds(), (QList<qint64> { 10, 20 }));
    EXPECT_EQ(tree.city->neighborhoodIds(), (QList<qint64> { 1, 2, 3, 4, 5 }));
    EXPECT_EQ(tree.city->groupNames(), (QStringList { "North", "South" }));
    EXPECT_EQ(tree.city->neighborhoodNames(), (QStringList { "A", "B", "C", "D", "E" }));
    // The result follows the order of the tree, not of the request: 5, 1, 1, 99 gives A and then
    // E. The repeated id adds nothing and the unknown one is skipped.
    EXPECT_EQ(tree.city->neighborhoodNamesForIds({ 5, 1, 1, 99 }), (QStringList { "A", "E" }));
    EXPECT_TRUE(tree.city->neighborhoodNamesForIds({}).isEmpty());
    tree.south->setSelected(true);
    // Only a group's own flag counts here. A and B in the north are selected by now, yet that
    // group is not listed.
    EXPECT_EQ(tree.city->selectedNeighborhoodGroups(), (QList<std::shared_ptr<GeographicalScope>> { tree.south }));
}

TEST(Neighborhood, OutlineForTheMap)
{
    const Neighborhood empty(neighborhoodObject(1, "A"));
    // A missing geometry gives an empty list of features, while one that cannot be read gives no
    // list at all, as the last check shows.
    ASSERT_TRUE(empty.geoJSONParser());
    EXPECT_TRUE(empty.geoJSONParser()->isEmpty());

    QJsonObject object = neighborhoodObject(2, "B");
    QJsonArray rings;
    // Four positions describe a triangle, since a GeoJSON ring repeats its first point at the end.
    // Longitude comes before latitude.
    rings.append(QJsonArray { QJsonArray { -74.0, 40.7 }, QJsonArray { -73.9, 40.7 }, QJsonArray { -73.9, 40.8 },
        QJsonArray { -74.0, 40.7 } });
    object["geometry"] = QJsonObject { { "type", "Polygon" }, { "coordinates", rings } };
    const auto features = Neighborhood(object).geoJSONParser();
    ASSERT_TRUE(features);
    ASSERT_EQ(features->size(), 1);
    EXPECT_EQ(features->first().geometries.size(), 1);

    object["geometry"] = QJsonObject { { "type", "Blob" } };
    EXPECT_FALSE(Neighborhood(object).geoJSONParser());
}

} // namespace
