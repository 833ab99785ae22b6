#pragma once

#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"

#include <QString>

#include <memory>

enum class EntityType { property, building };

// One taggable item: a listing or a building.
class Entity
{
public:
    explicit Entity(std::shared_ptr<Property> property);
    explicit Entity(std::shared_ptr<Building> building);

    EntityType type() const { return m_type; }
    std::shared_ptr<Property> property() const { return m_property; }
    std::shared_ptr<Building> building() const { return m_building; }

    // The listing's identifier, else the building's, else "".
    QString objectId() const;
    // The listing's tags, else the building's, else none.
    TagList tags() const;

private:
    EntityType m_type;
    std::shared_ptr<Property> m_property;
    std::shared_ptr<Building> m_building;
};
