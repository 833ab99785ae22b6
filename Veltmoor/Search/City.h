#pragma once

#include "NeighborhoodGroup.h"

#include <QStringList>

class Region;

// A city of the market with its neighborhood groups: the top level of the geography tree.
class City : public GeographicalScope
{
public:
    City();
    // A city whose constituents are these groups (left as they are: not linked back).
    City(const QString& name, qint64 id, const QString& label,
        const QList<std::shared_ptr<NeighborhoodGroup>>& neighborhoodGroups);
    // From one city object of the geography answer; its "children" objects become its groups.
    explicit City(const QJsonObject& dict);

    QString label() const { return m_label; }
    void setLabel(const QString& label) { m_label = label; }
    std::optional<QJsonObject> geometry() const { return m_geometry; }
    void setGeometry(const std::optional<QJsonObject>& geometry) { m_geometry = geometry; }
    QList<std::shared_ptr<NeighborhoodGroup>> groups() const { return m_groups; }
    void setGroups(const QList<std::shared_ptr<NeighborhoodGroup>>& groups) { m_groups = groups; }
    // The tree that holds the city (not owned; none until a tree links it).
    Region* region() const { return m_region; }
    void setRegion(Region* region) { m_region = region; }

    // The selected cities of the shared tree, whichever city is asked.
    QList<std::shared_ptr<City>> selectedCities() const;
    QList<std::shared_ptr<GeographicalScope>> selectedNeighborhoodGroups() const;

    std::optional<QColor> color() const override;
    QString cellIdentifier() const override { return QStringLiteral("NeighborhoodSelectorTableViewCellCityReuseId"); }

    bool allSelected() const override { return allConstituents(&GeographicalScope::allSelected); }
    bool noneSelected() const override { return allConstituents(&GeographicalScope::noneSelected); }
    void selectAllConstituents() override;
    void deselectAllConstituents() override;
    void deselectAllEnclosingScopes() override { setSelected(false); }

    // A city of the same name, id and label holding the same group objects; other fields at defaults.
    std::shared_ptr<City> copy() const;

    // Identifiers here are the records' "id", not their reference id.
    QList<qint64> groupIds() const;
    QList<qint64> neighborhoodIds() const;
    QStringList groupNames() const;
    QStringList neighborhoodNames() const;
    // The names of the city's neighborhoods whose id is among `ids`, in the city's order, each once.
    QStringList neighborhoodNamesForIds(const QList<qint64>& ids) const;

private:
    QString m_label;
    std::optional<QJsonObject> m_geometry;
    QList<std::shared_ptr<NeighborhoodGroup>> m_groups;
    Region* m_region = nullptr;
};
