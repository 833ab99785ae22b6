#pragma once

#include "Veltmoor/Views/BaseViewModel.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class GeographicalScope;
class Region;

// The list state of the neighborhood picker, kept in the flags of the tree's own records (selected, hidden,
// expanded): which scopes are the picker's rows, how a tap changes the selection (a chosen scope stands for
// everything inside it, and a group or city whose parts are all chosen takes their place), how typed text
// filters the rows, and which scopes show collapsed. It keeps no copy of the tree and no selection of its own.
class NeighborhoodSearchViewModel : public BaseViewModel
{
public:
    explicit NeighborhoodSearchViewModel(std::function<void()> reloadData);

    // A filter text is in force. Every write, changed or not, marks the rows then visible as expanded.
    bool isFiltering() const { return m_isFiltering; }
    void setIsFiltering(bool filtering);

    // Every scope of the tree in display order; computed at its first read (empty without a tree, and
    // then kept until resetDataSource()).
    const QList<std::shared_ptr<GeographicalScope>>& dataSource();
    // The visible rows: the scopes of dataSource() that are not hidden, in order.
    QList<std::shared_ptr<GeographicalScope>> filteredNeighborhoods();
    // Every chosen scope of the tree, hidden or not.
    QList<std::shared_ptr<GeographicalScope>> selectedTags() const;

    std::function<void()> reloadData;
    // Setting it does not rebuild dataSource().
    std::shared_ptr<Region> region;

    void resetDataSource();
    // `row` is a visible row; nothing while no row is visible (or for a row outside them).
    void selectNightborhood(int row);
    void deselectNightborhood(int row);
    // Unselects the one scope of that name (letter case ignored); redraws when exactly one matched.
    void deselect(const QString& name);
    // A non-empty text filters every level by its own name; the empty text shows the whole tree. Redraws.
    void filter(const QString& text);
    void filterDataSource(const QString& text);
    void unfilterDataSource();
    // Only the cities show, collapsed; their groups are marked expanded for when a city opens.
    void collapseAllCities();

private:
    void checkIfAllWithinScopeAreSelected(const std::shared_ptr<GeographicalScope>& scope);
    std::shared_ptr<GeographicalScope> visibleScope(int row);

    bool m_isFiltering = false;
    std::optional<QList<std::shared_ptr<GeographicalScope>>> m_dataSource;
};
