#pragma once

#include "City.h"
#include "Polygon.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QStringList>

#include <functional>
#include <memory>

class SearchModel;

// The market's geography: cities, their neighborhood groups and their neighborhoods, each indexed by
// its reference id (the id searches name neighborhoods by). One shared tree serves the app; every
// successful load replaces it, and whoever took an earlier one keeps it. Main thread only.
class Region
{
public:
    Region() = default;
    // Builds the tree from the city objects of the geography answer and links every level.
    explicit Region(const QList<QJsonObject>& dict);
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;

    static std::shared_ptr<Region> sharedInstance();
    // Loads the tree from "/api/geographies" and makes it the shared one, then shows the current search
    // in it. The completion (when given) learns whether a tree came; a failed load keeps the old tree.
    static void initializeRegion(std::function<void(bool)> completion = {});
    // Asks for the tree now, beside the requests that do not need it, for the load that will: the answer is
    // kept aside, not made the shared tree (what is sent meanwhile reads the tree it would have read), and
    // the next initializeRegion takes it, or waits for it, in place of a request of its own. Nothing when a
    // tree is loaded already or one is on its way.
    static void prefetchRegion();
    // Whether a tree asked for ahead has come and waits for the load that takes it.
    static bool hasPrefetchedTree();
    static void setSharedInstanceForTesting(std::shared_ptr<Region> region);

    static const QString kCityKey;
    static const QString kNeighborhoodGroupKey;

    // A new tree over the same records: a selection made through it reaches this tree's records.
    std::shared_ptr<Region> copy() const;

    QMap<qint64, std::shared_ptr<City>>& citiesByIdentifier() { return m_citiesByIdentifier; }
    QMap<qint64, std::shared_ptr<NeighborhoodGroup>>& neighborhoodGroupsByIdentifier()
    {
        return m_neighborhoodGroupsByIdentifier;
    }
    QMap<qint64, std::shared_ptr<Neighborhood>>& neighborhoodsByIdentifier() { return m_neighborhoodsByIdentifier; }
    QList<Polygon>& customBoundaries() { return m_customBoundaries; }

    // The lists are in ascending reference id order.
    QList<std::shared_ptr<City>> cities() const { return m_citiesByIdentifier.values(); }
    int citiesCount() const { return static_cast<int>(m_citiesByIdentifier.size()); }
    QList<std::shared_ptr<NeighborhoodGroup>> neighborhoodGroups() const { return m_neighborhoodGroupsByIdentifier.values(); }
    int neighborhoodGroupsCount() const { return static_cast<int>(m_neighborhoodGroupsByIdentifier.size()); }
    QList<std::shared_ptr<Neighborhood>> neighborhoods() const { return m_neighborhoodsByIdentifier.values(); }
    int neighborhoodsCount() const { return static_cast<int>(m_neighborhoodsByIdentifier.size()); }
    // The whole tree in the picker's order: each city, then each of its groups followed by its neighborhoods.
    QList<std::shared_ptr<GeographicalScope>> orderedGeographicalScopes() const;
    // Every neighborhood's reference id, ascending: what stands for the whole market in a search.
    QList<qint64> neighborhoodIDs() const { return m_neighborhoodsByIdentifier.keys(); }
    // The upper-cased names of the neighborhoods under these reference ids, in the given order.
    QStringList neighborhoodNamesForIDs(const QList<qint64>& ids) const;

    int numberOfSelectedCities() const;
    // The reference id of every neighborhood that is selected itself or through its group or city.
    QList<qint64> selectedNeighborhoodRefIDs() const;
    // The chosen neighborhoods for the map's overlays, each given its shown colour.
    QList<std::shared_ptr<Neighborhood>> selectedNeighborhoodObjects() const;
    QList<std::shared_ptr<GeographicalScope>> selectedTags() const;
    QStringList extractGeographicalScopesListForCurrentSearchModel() const;

    // Shows the search's neighborhoods as selection flags, lifted to whole groups and cities.
    void updateRegionForSearchModel(const SearchModel& searchModel);
    // Every city selected, nothing below a city.
    void selectDefault();
    void deselectScopeWithName(const QString& name);
    void deselectAll();

private:
    QMap<qint64, std::shared_ptr<City>> m_citiesByIdentifier;
    QMap<qint64, std::shared_ptr<NeighborhoodGroup>> m_neighborhoodGroupsByIdentifier;
    QMap<qint64, std::shared_ptr<Neighborhood>> m_neighborhoodsByIdentifier;
    QList<Polygon> m_customBoundaries;
};
