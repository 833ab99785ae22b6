#pragma once

#include "Neighborhood.h"

// A named group of neighborhoods within a city: the middle level of the geography tree.
class NeighborhoodGroup : public GeographicalScope
{
public:
    NeighborhoodGroup();
    // A group whose constituents are these neighborhoods (left as they are: not linked back).
    NeighborhoodGroup(qint64 id, const QString& name, const QList<std::shared_ptr<Neighborhood>>& neighborhoods);
    // From one group object of the geography answer; its "children" objects become its neighborhoods.
    explicit NeighborhoodGroup(const QJsonObject& dict);

    std::optional<QJsonObject> geometry() const { return m_geometry; }
    void setGeometry(const std::optional<QJsonObject>& geometry) { m_geometry = geometry; }
    // The neighborhoods read from the answer, in order; the tree links them as the constituents.
    QList<std::shared_ptr<Neighborhood>> neighborhoods() const { return m_neighborhoods; }
    void setNeighborhoods(const QList<std::shared_ptr<Neighborhood>>& neighborhoods) { m_neighborhoods = neighborhoods; }

    std::optional<QColor> color() const override;
    QString cellIdentifier() const override
    {
        return QStringLiteral("NeighborhoodSelectorTableViewCellNeighborhoodGroupReuseId");
    }

    bool allSelected() const override { return allConstituents(&GeographicalScope::allSelected); }
    bool noneSelected() const override { return allConstituents(&GeographicalScope::noneSelected); }
    void selectAllConstituents() override;
    void deselectAllConstituents() override;
    void deselectAllEnclosingScopes() override;

    // A group of the same id and name holding the same neighborhood objects; other fields at defaults.
    std::shared_ptr<NeighborhoodGroup> copy() const;

private:
    std::optional<QJsonObject> m_geometry;
    QList<std::shared_ptr<Neighborhood>> m_neighborhoods;
};
