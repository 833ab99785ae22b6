#include "Veltmoor/Models/Entity.h"

Entity::Entity(std::shared_ptr<Property> property)
    : m_type(EntityType::property)
    , m_property(std::move(property))
{
}

Entity::Entity(std::shared_ptr<Building> building)
    : m_type(EntityType::building)
    , m_building(std::move(building))
{
}

QString Entity::objectId() const
{
    if (m_property)
        return m_property->objectId();
    if (m_building)
        return m_building->objectId();
    return QString();
}

TagList Entity::tags() const
{
    if (m_property)
        return m_property->tags();
    if (m_building)
        return m_building->tags();
    return {};
}
