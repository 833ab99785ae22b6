#include "Veltmoor/Results/PropertiesMapViewModel.h"

#include "Veltmoor/Search/Neighborhood.h"
#include "Veltmoor/Search/Polygon.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"

QList<std::shared_ptr<Neighborhood>> PropertiesMapViewModel::selectedNeighborhoods() const
{
    const std::shared_ptr<SearchModel> search = SearchModelManager::sharedManager().currentSearchModel();
    const std::shared_ptr<Region> region = Region::sharedInstance();
    if (!search || !region || region->neighborhoodsCount() == 0)
        return {};
    region->updateRegionForSearchModel(*search);
    const QList<std::shared_ptr<Neighborhood>> selected = region->selectedNeighborhoodObjects();
    const bool boundaries = !search->customBoundaries().isEmpty();
    const bool buildings = !search->buildings().isEmpty();
    if (selected.isEmpty() && !boundaries && !buildings)
        return region->neighborhoods();
    if (selected.size() == region->neighborhoodsCount() && boundaries && buildings)
        return {};
    return selected;
}

QList<Polygon> PropertiesMapViewModel::customBoundaries() const
{
    const std::shared_ptr<SearchModel> search = SearchModelManager::sharedManager().currentSearchModel();
    return search ? search->customBoundaries() : QList<Polygon>();
}

QList<Polygon> PropertiesMapViewModel::buildings() const
{
    const std::shared_ptr<SearchModel> search = SearchModelManager::sharedManager().currentSearchModel();
    return search ? search->buildings() : QList<Polygon>();
}
