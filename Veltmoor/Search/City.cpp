#include "City.h"

#include "Region.h"

#include "VeltmoorUtils/Extension/UIColor.h"

#include <QJsonArray>

City::City()
    : GeographicalScope(GeographicalType::city, true)
{
}

City::City(const QString& name, qint64 id, const QString& label,
    const QList<std::shared_ptr<NeighborhoodGroup>>& neighborhoodGroups)
    : City()
{
    setName(name);
    setId(id);
    m_label = label;
    for (const auto& group : neighborhoodGroups)
        appendConstituentScope(group);
}

City::City(const QJsonObject& dict)
    : City()
{
    readScopeKeys(dict);
    if (dict.value(QStringLiteral("geometry")).isObject())
        m_geometry = dict.value(QStringLiteral("geometry")).toObject();
    for (const QJsonValue& child : dict.value(QStringLiteral("children")).toArray()) {
        if (child.isObject())
            m_groups.append(std::make_shared<NeighborhoodGroup>(child.toObject()));
    }
}

QList<std::shared_ptr<City>> City::selectedCities() const
{
    QList<std::shared_ptr<City>> selected;
    for (const auto& city : Region::sharedInstance()->cities()) {
        if (city->selected())
            selected.append(city);
    }
    return selected;
}

QList<std::shared_ptr<GeographicalScope>> City::selectedNeighborhoodGroups() const
{
    QList<std::shared_ptr<GeographicalScope>> selected;
    for (const auto& group : constituentScopes()) {
        if (group->selected())
            selected.append(group);
    }
    return selected;
}

std::optional<QColor> City::color() const
{
    if (const auto hex = hexColor())
        return UIColor::fromHexString(*hex);
    return std::nullopt;
}

void City::selectAllConstituents()
{
    setSelected(true);
    for (const auto& scope : constituentScopes()) {
        if (auto group = std::dynamic_pointer_cast<NeighborhoodGroup>(scope))
            group->selectAllConstituents();
    }
}

void City::deselectAllConstituents()
{
    setSelected(false);
    for (const auto& scope : constituentScopes()) {
        if (auto group = std::dynamic_pointer_cast<NeighborhoodGroup>(scope))
            group->deselectAllConstituents();
    }
}

std::shared_ptr<City> City::copy() const
{
    QList<std::shared_ptr<NeighborhoodGroup>> shared;
    for (const auto& scope : constituentScopes()) {
        if (auto group = std::dynamic_pointer_cast<NeighborhoodGroup>(scope))
            shared.append(group);
    }
    return std::make_shared<City>(name(), id(), m_label, shared);
}

QList<qint64> City::groupIds() const
{
    QList<qint64> ids;
    for (const auto& group : constituentScopes())
        ids.append(group->id());
    return ids;
}

QList<qint64> City::neighborhoodIds() const
{
    QList<qint64> ids;
    for (const auto& group : constituentScopes()) {
        for (const auto& neighborhood : group->constituentScopes())
            ids.append(neighborhood->id());
    }
    return ids;
}

QStringList City::groupNames() const
{
    QStringList names;
    for (const auto& group : constituentScopes())
        names.append(group->name());
    return names;
}

QStringList City::neighborhoodNames() const
{
    QStringList names;
    for (const auto& group : constituentScopes()) {
        for (const auto& neighborhood : group->constituentScopes())
            names.append(neighborhood->name());
    }
    return names;
}

QStringList City::neighborhoodNamesForIds(const QList<qint64>& ids) const
{
    QStringList names;
    for (const auto& group : constituentScopes()) {
        for (const auto& neighborhood : group->constituentScopes()) {
            if (ids.contains(neighborhood->id()))
                names.append(neighborhood->name());
        }
    }
    return names;
}
