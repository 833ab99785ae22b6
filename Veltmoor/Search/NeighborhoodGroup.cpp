#include "NeighborhoodGroup.h"

#include "City.h"

#include "VeltmoorUtils/Extension/UIColor.h"

#include <QJsonArray>

NeighborhoodGroup::NeighborhoodGroup()
    : GeographicalScope(GeographicalType::neighborhoodGroup, true)
{
}

NeighborhoodGroup::NeighborhoodGroup(
    qint64 id, const QString& name, const QList<std::shared_ptr<Neighborhood>>& neighborhoods)
    : NeighborhoodGroup()
{
    setId(id);
    setName(name);
    for (const auto& neighborhood : neighborhoods)
        appendConstituentScope(neighborhood);
}

NeighborhoodGroup::NeighborhoodGroup(const QJsonObject& dict)
    : NeighborhoodGroup()
{
    readScopeKeys(dict);
    if (dict.value(QStringLiteral("geometry")).isObject())
        m_geometry = dict.value(QStringLiteral("geometry")).toObject();
    for (const QJsonValue& child : dict.value(QStringLiteral("children")).toArray()) {
        if (child.isObject())
            m_neighborhoods.append(std::make_shared<Neighborhood>(child.toObject()));
    }
}

std::optional<QColor> NeighborhoodGroup::color() const
{
    if (const auto hex = hexColor())
        return UIColor::fromHexString(*hex);
    if (const auto parent = enclosingScope())
        return parent->color();
    return std::nullopt;
}

void NeighborhoodGroup::selectAllConstituents()
{
    setSelected(true);
    for (const auto& scope : constituentScopes()) {
        if (auto neighborhood = std::dynamic_pointer_cast<Neighborhood>(scope))
            neighborhood->selectAllConstituents();
    }
}

void NeighborhoodGroup::deselectAllConstituents()
{
    setSelected(false);
    for (const auto& scope : constituentScopes()) {
        if (auto neighborhood = std::dynamic_pointer_cast<Neighborhood>(scope))
            neighborhood->deselectAllConstituents();
    }
}

void NeighborhoodGroup::deselectAllEnclosingScopes()
{
    setSelected(false);
    if (const auto city = std::dynamic_pointer_cast<City>(enclosingScope()))
        city->deselectAllEnclosingScopes();
}

std::shared_ptr<NeighborhoodGroup> NeighborhoodGroup::copy() const
{
    QList<std::shared_ptr<Neighborhood>> shared;
    for (const auto& scope : constituentScopes()) {
        if (auto neighborhood = std::dynamic_pointer_cast<Neighborhood>(scope))
            shared.append(neighborhood);
    }
    return std::make_shared<NeighborhoodGroup>(id(), name(), shared);
}
