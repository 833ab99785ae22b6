/*
 * Holds the state behind the search form: the search being edited, the property types picked for
 * sales and for rentals, and the lists its rows show. The search is shared through a pointer, so
 * edits made here land in the caller's object at once. Boundaries, buildings, amenities and
 * configurations are read from that search, while neighborhoods come from the shared Region tree,
 * which is fetched on first use. A search enters through setSearchModel or resetModel, which must
 * run before edits can stick: without one, getters fall back to empty values or sales, and setters
 * have nothing to write to.
 */
#include "Veltmoor/Search/SearchTableViewModel.h"

#include "Veltmoor/Extension/StringHelpers.h"
#include "Veltmoor/Search/GeographicalScope.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUtils/Enums/VisiblePropertyType.h"

#include <algorithm>

namespace {

// Callers pass row and tag positions unchecked, so both ends are tested here: with three items, 0
// to 2 pass, while -1 and 3 are refused.
template<typename List> bool holds(const List& list, int index)
{
    return index >= 0 && index < list.size();
}

// The sales kind is "S"; anything else is a rentals search.
bool isSales(const SearchModel& search)
{
    return search.saleOrRental() == QLatin1String("S");
}

} // namespace

// The privilege is read once, at construction, so a user change afterwards does not alter the
// statuses of an existing object.
SearchTableViewModel::SearchTableViewModel()
    : listingStatuses(
        VisibleListingStatus::DefaultCodes(UserManager::sharedManager().hasPrivilege(Privilege::CanSearchInBrokerage)))
    , listingActivityTypes(ListingActivityType::Defaults())
    , configurations(Configuration::allCases())
{
}

void SearchTableViewModel::setUseBedroomsRange(bool value)
{
    m_useBedroomsRange = value;
    if (m_searchModel)
        m_searchModel->setUseBedroomsRange(value);
}

void SearchTableViewModel::setUseBathroomsRange(bool value)
{
    m_useBathroomsRange = value;
    if (m_searchModel)
        m_searchModel->setUseBathroomsRange(value);
}

// A null search is stored too, and the rest of the state then stays as it was. The pointer has to
// be set before anything below runs, because the helpers learn whether the search is sales or
// rentals from the member, not from the argument.
void SearchTableViewModel::setSearchModel(const std::shared_ptr<SearchModel>& searchModel)
{
    m_searchModel = searchModel;
    if (!searchModel)
        return;
    SearchModel& search = *searchModel;
    // A selection naming every type of the search's kind is stored as an empty one, so both forms
    // end up the same.
    if (areAllSelected(search.propertyTypes()))
        search.setPropertyTypes({});
    resetPropertyTypes();
    setSelectedPropertyTypes(search.propertyTypes());
    // This empties the container but leaves the optional set, so the value becomes "present and
    // empty" rather than absent.
    if (search.brokerageVisibility() && search.brokerageVisibility()->size() == 3)
        search.brokerageVisibility()->clear();
    resetBedrooms(search);
    resetBathrooms(search);
    setupNeighborhoods();
}

// Given a search, it takes the place of the old one; given null, the current search is reset in
// place and keeps its identity for other holders of the pointer. In both cases the region tree is
// brought in line with the search.
void SearchTableViewModel::resetModel(const std::shared_ptr<SearchModel>& searchModel)
{
    if (searchModel) {
        setSearchModel(searchModel);
        region()->updateRegionForSearchModel(*searchModel);
    } else if (m_searchModel) {
        m_searchModel->reset();
        region()->updateRegionForSearchModel(*m_searchModel);
    }
    if (!m_searchModel)
        return;
    // Comes after the replacement or reset, so the search ends up marked as modified whichever
    // branch ran.
    m_searchModel->setIsModified(true);
    resetBathrooms(*m_searchModel);
    resetBedrooms(*m_searchModel);
    // Both sets are cleared first because the next call fills just the one matching the search's
    // kind; the other would keep its old picks.
    resetPropertyTypes();
    setSelectedPropertyTypes(m_searchModel->propertyTypes());
    resetExpandedBool();
}

bool SearchTableViewModel::canSaveModel() const
{
    return m_searchModel && m_searchModel->canBeSaved();
}

// The tree is matched to the search only when it is first fetched. Once cached it is returned as
// it stands, which is why resetModel updates it explicitly.
std::shared_ptr<Region> SearchTableViewModel::region()
{
    if (!m_region) {
        m_region = Region::sharedInstance();
        if (m_searchModel)
            m_region->updateRegionForSearchModel(*m_searchModel);
    }
    return m_region;
}

QList<std::shared_ptr<GeographicalScope>> SearchTableViewModel::neighborhoods()
{
    return region()->selectedTags();
}

QList<Polygon> SearchTableViewModel::boundaries() const
{
    return m_searchModel ? m_searchModel->customBoundaries() : QList<Polygon>();
}

QList<Polygon> SearchTableViewModel::buildings() const
{
    return m_searchModel ? m_searchModel->buildings() : QList<Polygon>();
}

int SearchTableViewModel::numberOfNeighborhoodTags()
{
    return static_cast<int>(neighborhoods().size());
}

int SearchTableViewModel::numberOfBoundaryTags() const
{
    return m_searchModel ? static_cast<int>(m_searchModel->customBoundaries().size()) : 0;
}

int SearchTableViewModel::numberOfBuildingTags() const
{
    return m_searchModel ? static_cast<int>(m_searchModel->buildings().size()) : 0;
}

// The two lists run in parallel: the name at a position belongs to the mode at the same position.
SearchTableViewModel::TagTexts SearchTableViewModel::neighborhoodTags()
{
    TagTexts tags;
    for (const auto& scope : neighborhoods()) {
        tags.first.append(scope->name());
        tags.second.append(scope->tagMode());
    }
    return tags;
}

namespace {

SearchTableViewModel::TagTexts polygonTags(const QList<Polygon>& polygons)
{
    SearchTableViewModel::TagTexts tags;
    for (const Polygon& polygon : polygons) {
        tags.first.append(polygon.displayName);
        tags.second.append(polygon.tagMode);
    }
    return tags;
}

} // namespace

SearchTableViewModel::TagTexts SearchTableViewModel::boundaryTags() const
{
    return m_searchModel ? polygonTags(m_searchModel->customBoundaries()) : TagTexts();
}

SearchTableViewModel::TagTexts SearchTableViewModel::buildingTags() const
{
    return m_searchModel ? polygonTags(m_searchModel->buildings()) : TagTexts();
}

QString SearchTableViewModel::tagDisplayName(TagListViewType type, int index)
{
    if (type == TagListViewType::neighborhoods) {
        const auto scopes = neighborhoods();
        return holds(scopes, index) ? scopes[index]->name() : QString();
    }
    if (type == TagListViewType::customBoundaries) {
        const auto polygons = boundaries();
        return holds(polygons, index) ? polygons[index].displayName : QString();
    }
    return {};
}

QString SearchTableViewModel::buildingTag(int index) const
{
    const auto polygons = buildings();
    return holds(polygons, index) ? polygons[index].displayName : QString();
}

// Changes the region tree, not the search's stored ids; those are written by
// updateNeighborhoodRefIDs.
void SearchTableViewModel::removeNeighborhood(int index)
{
    const auto scopes = neighborhoods();
    if (holds(scopes, index))
        scopes[index]->deselectAllConstituents();
}

// Later positions shift down after a removal: taking out 0 of three makes the former 1 the new 0,
// so a caller must not reuse old positions.
void SearchTableViewModel::removeBoundary(int index)
{
    if (m_searchModel && holds(m_searchModel->customBoundaries(), index))
        m_searchModel->customBoundaries().removeAt(index);
}

void SearchTableViewModel::removeBuilding(int index)
{
    if (m_searchModel && holds(m_searchModel->buildings(), index))
        m_searchModel->buildings().removeAt(index);
}

void SearchTableViewModel::updateBoundaries(const QList<Polygon>& boundaries)
{
    if (m_searchModel)
        m_searchModel->setCustomBoundaries(boundaries);
    updateRegionSelection(static_cast<int>(boundaries.size()));
}

void SearchTableViewModel::updateBuildings(const QList<Polygon>& buildings)
{
    if (m_searchModel)
        m_searchModel->setBuildings(buildings);
    updateRegionSelection(static_cast<int>(buildings.size()));
}

void SearchTableViewModel::updateNeighborhoodRefIDs(const QList<qint64>& ids)
{
    if (m_searchModel)
        m_searchModel->setNeighborhoods(ids);
}

// The default region is chosen only when the search has no place at all; a single boundary or
// building is enough to prevent it.
void SearchTableViewModel::setupNeighborhoods()
{
    if (neighborhoods().isEmpty() && boundaries().isEmpty() && buildings().isEmpty())
        region()->selectDefault();
}

void SearchTableViewModel::updateRegionSelection(int count)
{
    // A drawn area or a building narrows a search that had the whole region (the default selection);
    // a region narrowed by hand keeps its choice.
    const std::shared_ptr<Region> tree = region();
    // With 12 of 12 cities selected and one polygon, the tree is cleared; with 11 of 12 it is
    // kept. The test for a non-zero city count stops an empty tree, where 0 equals 0, from passing
    // as fully selected.
    if (count > 0 && tree->citiesCount() > 0 && tree->numberOfSelectedCities() == tree->citiesCount())
        tree->deselectAll();
}

void SearchTableViewModel::resetExpandedBool()
{
    locationSearchTableViewCellIsExpanded = true;
}

// No search counts as sales, and the type sets and listing type below follow from this answer.
bool SearchTableViewModel::isSalesListingTypeSelected() const
{
    return !m_searchModel || isSales(*m_searchModel);
}

ListingTypeClass SearchTableViewModel::selectedListingType() const
{
    return isSalesListingTypeSelected() ? ListingTypeClass::sales : ListingTypeClass::rentals;
}

bool SearchTableViewModel::areAllSelected(const QSet<PropertyType>& property) const
{
    return property == (isSalesListingTypeSelected() ? PropertyType::SalesTypes() : PropertyType::RentalsTypes());
}

QSet<PropertyType> SearchTableViewModel::selectedPropertyTypes() const
{
    return isSalesListingTypeSelected() ? selectedSalesPropertyTypies : selectedRentalsPropertyTypies;
}

// Nullopt means "leave as is", while an empty set is a real value that clears the selection. The
// form's set and the search are written together to keep them equal.
void SearchTableViewModel::setSelectedPropertyTypes(const std::optional<QSet<PropertyType>>& types)
{
    if (!types)
        return;
    if (isSalesListingTypeSelected())
        selectedSalesPropertyTypies = *types;
    else
        selectedRentalsPropertyTypies = *types;
    if (m_searchModel)
        m_searchModel->setPropertyTypes(*types);
}

// The kind is written first, since the lines after it read it back. Both sets are then cleared, so
// the search receives an empty selection: picks do not carry over from one kind to the other, and
// setting the same kind again drops them too.
void SearchTableViewModel::setSaleOrRental(bool sales)
{
    if (m_searchModel)
        m_searchModel->setSaleOrRental(sales ? QStringLiteral("S") : QStringLiteral("R"));
    resetPropertyTypes();
    setSelectedPropertyTypes(selectedPropertyTypes());
}

void SearchTableViewModel::setPropertyType(PropertyType type, bool selected)
{
    QSet<PropertyType> types = selectedPropertyTypes();
    if (selected)
        types.insert(type);
    else
        types.remove(type);
    setSelectedPropertyTypes(types);
}

void SearchTableViewModel::resetPropertyTypes()
{
    selectedSalesPropertyTypies.clear();
    selectedRentalsPropertyTypies.clear();
}

std::pair<AmenityType, BoolState> SearchTableViewModel::amenity(int index) const
{
    if (!m_searchModel || !holds(m_searchModel->amenities(), index))
        return { AmenityType::none, BoolState::ignore };
    const auto& item = m_searchModel->amenities()[index];
    return { item->type(), item->state() };
}

// The first amenity with the same underlying value takes the state; if none matches, the search is
// unchanged.
void SearchTableViewModel::updateAmenity(AmenityType type, BoolState state)
{
    if (!m_searchModel)
        return;
    for (const auto& item : m_searchModel->amenities()) {
        if (int(AmenityType::Value(item->type())) == int(AmenityType::Value(type))) {
            item->setState(state);
            return;
        }
    }
}

QStringList SearchTableViewModel::listingStatusStrings() const
{
    QStringList texts;
    for (const VisibleListingStatus& status : listingStatuses)
        texts.append(status.toString());
    return texts;
}

QStringList SearchTableViewModel::listingActivityTypeStrings() const
{
    QStringList texts;
    for (const ListingActivityType& type : listingActivityTypes)
        texts.append(type.toString());
    return texts;
}

// Texts keep the order of the configurations list, so a row's position can be handed back to
// shouldDisplayConfiguration and didSetConfiguration.
QStringList SearchTableViewModel::configurationString() const
{
    QStringList texts;
    for (const Configuration& configuration : configurations)
        texts.append(configuration.rawValue());
    return texts;
}

QStringList SearchTableViewModel::configurationTitles() const
{
    QStringList titles;
    for (const QString& word : configurationString())
        titles.append(StringExtension::titleCased(word));
    return titles;
}

bool SearchTableViewModel::shouldDisplayConfiguration(int position) const
{
    return m_searchModel && holds(configurations, position)
        && m_searchModel->configurations().contains(configurations[position]);
}

void SearchTableViewModel::didSetConfiguration(int position, bool state)
{
    if (!m_searchModel || !holds(configurations, position))
        return;
    if (state)
        m_searchModel->configurations().insert(configurations[position]);
    else
        m_searchModel->configurations().remove(configurations[position]);
}
