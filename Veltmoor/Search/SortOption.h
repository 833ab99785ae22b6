#pragma once

#include "Veltmoor/Search/EntitySortingKey.h"
#include "Veltmoor/Search/PropertySortingKey.h"

#include <QString>

#include <optional>
#include <variant>

// A key a sort panel can show: an order of listing results or of tagged items.
class SelectableSort
{
public:
    SelectableSort(PropertySortingKey key)
        : m_key(key)
    {
    }
    SelectableSort(EntitySortingKey key)
        : m_key(key)
    {
    }

    // The panel row's text.
    QString name() const;
    std::optional<PropertySortingKey> propertyKey() const;
    std::optional<EntitySortingKey> entityKey() const;

    bool operator==(const SelectableSort&) const = default;

private:
    std::variant<PropertySortingKey, EntitySortingKey> m_key;
};

// The orders of buildings; none of them is offered on a screen.
enum class BuildingSortingKey { dateAdded = 1, averagePriceLowestFirst = 2, averagePriceHighestFirst = 3, activeSales = 4 };
std::optional<BuildingSortingKey> buildingSortingKeyFromRawValue(int rawValue);

// One row of a sort panel; without a key it is the panel's title row.
class SortOption
{
public:
    explicit SortOption(std::optional<SelectableSort> sort = std::nullopt, bool selected = false)
        : sort(std::move(sort))
        , selected(selected)
    {
    }
    virtual ~SortOption() = default;

    std::optional<SelectableSort> sort;
    bool selected = false;
};
