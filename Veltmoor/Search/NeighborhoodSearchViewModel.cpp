#include "Veltmoor/Search/NeighborhoodSearchViewModel.h"

#include "Veltmoor/Search/GeographicalScope.h"
#include "Veltmoor/Search/Region.h"

NeighborhoodSearchViewModel::NeighborhoodSearchViewModel(std::function<void()> reloadData)
    : reloadData(std::move(reloadData))
{
}

void NeighborhoodSearchViewModel::setIsFiltering(bool filtering)
{
    m_isFiltering = filtering;
    for (const auto& scope : filteredNeighborhoods())
        scope->setIsExpanded(true);
}

const QList<std::shared_ptr<GeographicalScope>>& NeighborhoodSearchViewModel::dataSource()
{
    if (!m_dataSource)
        m_dataSource = region ? region->orderedGeographicalScopes() : QList<std::shared_ptr<GeographicalScope>>();
    return *m_dataSource;
}

QList<std::shared_ptr<GeographicalScope>> NeighborhoodSearchViewModel::filteredNeighborhoods()
{
    QList<std::shared_ptr<GeographicalScope>> visible;
    for (const auto& scope : dataSource()) {
        if (scope && !scope->hidden())
            visible.append(scope);
    }
    return visible;
}

QList<std::shared_ptr<GeographicalScope>> NeighborhoodSearchViewModel::selectedTags() const
{
    return region ? region->selectedTags() : QList<std::shared_ptr<GeographicalScope>>();
}

void NeighborhoodSearchViewModel::resetDataSource()
{
    m_dataSource = region ? region->orderedGeographicalScopes() : QList<std::shared_ptr<GeographicalScope>>();
}

std::shared_ptr<GeographicalScope> NeighborhoodSearchViewModel::visibleScope(int row)
{
    const auto visible = filteredNeighborhoods();
    if (row < 0 || row >= visible.size())
        return nullptr;
    return visible.at(row);
}

void NeighborhoodSearchViewModel::selectNightborhood(int row)
{
    const std::shared_ptr<GeographicalScope> scope = visibleScope(row);
    if (!scope)
        return;
    scope->deselectAllEnclosingScopes();
    scope->setSelected();
    if (scope->allWithinEnclosingScopeSelected()) {
        if (const auto enclosing = scope->enclosingScope()) {
            enclosing->deselectAllConstituents();
            enclosing->setSelected();
            checkIfAllWithinScopeAreSelected(enclosing);
        }
        return;
    }
    // The scope stands for everything inside it.
    scope->deselectAllConstituents();
    scope->setSelected();
}

void NeighborhoodSearchViewModel::checkIfAllWithinScopeAreSelected(const std::shared_ptr<GeographicalScope>& scope)
{
    for (std::shared_ptr<GeographicalScope> current = scope; current && current->allWithinEnclosingScopeSelected();) {
        const std::shared_ptr<GeographicalScope> enclosing = current->enclosingScope();
        if (!enclosing)
            return;
        enclosing->deselectAllConstituents();
        enclosing->setSelected();
        current = enclosing;
    }
}

void NeighborhoodSearchViewModel::deselectNightborhood(int row)
{
    const std::shared_ptr<GeographicalScope> scope = visibleScope(row);
    if (!scope)
        return;
    // A neighborhood a chosen group stands for (shown checked with it) is taken out alone: the group gives
    // way to its other parts, level by level down to this one.
    if (const std::shared_ptr<GeographicalScope> covering = scope->coveringScope(); covering && !scope->selected()) {
        QList<std::shared_ptr<GeographicalScope>> path;
        for (std::shared_ptr<GeographicalScope> inner = scope; inner && inner != covering; inner = inner->enclosingScope())
            path.prepend(inner);
        covering->setDeselected();
        std::shared_ptr<GeographicalScope> level = covering;
        for (const std::shared_ptr<GeographicalScope>& step : path) {
            for (const auto& part : level->constituentScopes()) {
                if (part != step)
                    part->setSelected();
            }
            level = step;
        }
    }
    scope->deselectAllConstituents();
}

void NeighborhoodSearchViewModel::deselect(const QString& name)
{
    const QString wanted = name.toUpper();
    std::shared_ptr<GeographicalScope> found;
    int matches = 0;
    for (const auto& scope : dataSource()) {
        if (scope && scope->name().toUpper() == wanted) {
            found = scope;
            ++matches;
        }
    }
    if (matches != 1)
        return;
    found->deselectAllConstituents();
    if (reloadData)
        reloadData();
}

void NeighborhoodSearchViewModel::filter(const QString& text)
{
    if (!text.isEmpty()) {
        setIsFiltering(true);
        filterDataSource(text);
    } else {
        setIsFiltering(false);
        unfilterDataSource();
    }
    if (reloadData)
        reloadData();
}

void NeighborhoodSearchViewModel::filterDataSource(const QString& text)
{
    if (!region)
        return;
    const QString wanted = text.toLower();
    for (const auto& scope : region->orderedGeographicalScopes()) {
        if (scope)
            scope->setHidden(!scope->name().toLower().contains(wanted));
    }
}

void NeighborhoodSearchViewModel::unfilterDataSource()
{
    for (const auto& scope : dataSource()) {
        if (scope)
            scope->setHidden(false);
    }
}

void NeighborhoodSearchViewModel::collapseAllCities()
{
    if (!region)
        return;
    for (const auto& city : region->cities()) {
        city->setHidden(false);
        city->setIsExpanded(false);
    }
    for (const auto& group : region->neighborhoodGroups()) {
        group->setHidden(true);
        group->setIsExpanded(true);
    }
    for (const auto& neighborhood : region->neighborhoods())
        neighborhood->setHidden(true);
}
