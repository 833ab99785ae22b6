/*
 * Tells which kind of key a sort choice holds and takes its text from the naming function for that
 * kind. For one choice, at most one of the two key getters returns a value.
 */
#include "Veltmoor/Search/SortOption.h"

QString SelectableSort::name() const
{
    if (const auto* key = std::get_if<PropertySortingKey>(&m_key))
        return PropertySorting::name(*key);
    // Only two alternatives exist, so a key that failed the test above is of this kind; a third
    // would make std::get throw.
    return EntitySorting::name(std::get<EntitySortingKey>(m_key));
}

std::optional<PropertySortingKey> SelectableSort::propertyKey() const
{
    if (const auto* key = std::get_if<PropertySortingKey>(&m_key))
        return *key;
    return std::nullopt;
}

std::optional<EntitySortingKey> SelectableSort::entityKey() const
{
    if (const auto* key = std::get_if<EntitySortingKey>(&m_key))
        return *key;
    return std::nullopt;
}

std::optional<BuildingSortingKey> buildingSortingKeyFromRawValue(int rawValue)
{
    // The cast itself checks nothing, so these bounds must follow the enum's unbroken run from 1
    // to 4.
    if (rawValue < 1 || rawValue > 4)
        return std::nullopt;
    return static_cast<BuildingSortingKey>(rawValue);
}
