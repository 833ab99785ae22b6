#pragma once

#include "Veltmoor/MarketReports/VeltmoorSortPanel.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/APIResponse.h"
#include "Veltmoor/Results/ListingTopView.h"
#include "Veltmoor/Results/PropertiesMapViewModel.h"
#include "Veltmoor/Results/PropertiesViewController.h"
#include "Veltmoor/Search/PropertySortingKey.h"
#include "Veltmoor/Search/SortOption.h"
#include "Veltmoor/Views/InfiniteCollectionViewContainingViewController.h"
#include "platform/map/CameraPosition.h"
#include "platform/map/ClusterManager.h"
#include "platform/map/DefaultClusterRenderer.h"
#include "platform/map/MapModel.h"
#include "platform/map/MapRect.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

class LocationPrePermission;
class MapClusterManager;
class MapClusterRenderer;
class MapPropertyItem;
class MapPropertyList;
class OrvAnnotation;
class POIItem;
class Property;
class PropertyMapAnnotationView;
class PropertyMapClusteredAnnotationView;
class SearchModel;
struct SearchResults;
namespace platform::map {
class GeoJsonLayer;
class MapView;
class PolygonOverlay;
} // namespace platform::map

// The results map: every located result of the search as clustered count pins over the map, the
// search's neighborhood, boundary and building outlines, and on the phone a strip of listing cards
// for a tapped pin or cluster under a top bar with the cards' own sort. On the tablet a tap opens the
// listing, the building or the list of a spot's listings through the tablet shell, which also switches
// the map between the search's results, one chosen item and a list of tagged items.
//
// Requests: the newest wins. A new locations load cancels the outstanding one, and opening a group,
// changing the card sort or closing the strip cancels the outstanding card page; an answer that is no
// longer current changes nothing.
class PropertiesMapViewController : public InfiniteCollectionViewContainingViewController,
                                    public PropertiesViewController,
                                    public platform::CollectionViewDataSource,
                                    public platform::CollectionViewDelegate,
                                    public platform::map::MapModelDelegate,
                                    public platform::map::ClusterManagerDelegate,
                                    public platform::map::ClusterRendererDelegate,
                                    public VeltmoorSortPanelDelegate
{
    Q_OBJECT

public:
    using PageCompletion = std::function<void(APIResponse<SearchResults>)>;

    static inline const QString cardIdentifier = QStringLiteral("SelectedPropertyCollectionViewCellIdentifier");
    // Bottom distance of the strip while shown and hidden.
    static constexpr double stripShownBottom = 20;
    static constexpr double stripHiddenBottom = -150;
    static constexpr double stripHeight = 118;

    explicit PropertiesMapViewController(QObject* parent = nullptr);
    ~PropertiesMapViewController() override;

    // Views, made with the screen's view.
    QPointer<platform::View> transparentOverlay;
    QPointer<platform::map::MapView> googleMapView;
    QPointer<platform::CollectionView> selectedPropertiesCollectionView;
    ListingTopView* topView();
    // The strip's distance from the bottom of the area above the tab bar.
    double selectedPropertiesCollectionViewBottomConstraint = stripHiddenBottom;

    std::optional<PropertySortingKey> currentSort;
    double animationDelayIndex = 0;
    std::unique_ptr<MapClusterManager> clusterManager;
    APIClient::RequestHandle searchPropertiesByIDRequest;
    APIClient::RequestHandle completePropertyListRequest;
    bool didLoadCompletePropertyList = false;
    std::optional<int> currentListingsCount;
    PropertiesMapViewModel viewModel;

    qint64 totalPages() const { return m_totalPages; }
    void setTotalPages(qint64 pages);

    QList<std::shared_ptr<OrvAnnotation>> visibleMapAnnotations;
    QList<std::shared_ptr<OrvAnnotation>> searchResultsAnnotations;
    std::shared_ptr<MapPropertyList> searchResultsPropertyList;
    QList<std::shared_ptr<MapPropertyItem>> selectedProperties;
    QList<qint64> selectedPropertyIDs() const;
    QList<std::shared_ptr<Property>> selectedPropertyModels;
    std::optional<QHash<int, std::shared_ptr<Property>>> cachedPropertyItems;
    std::optional<platform::map::Coordinate> selectedCoordinate;
    bool singleEntityMode = false;
    bool multipleEntityMode = false;
    std::optional<platform::map::Coordinate> refreshedCoordinate;
    bool didChangeCamera = false;
    bool selectedPropertiesCollectionViewIsVisible = false;
    bool firstDidAppear = true;

    PropertyMapClusteredAnnotationView* selectedClusteredAnnotationView() const;
    void setSelectedClusteredAnnotationView(PropertyMapClusteredAnnotationView* view);
    PropertyMapAnnotationView* selectedAnnotationView() const;
    void setSelectedAnnotationView(PropertyMapAnnotationView* view);

    // Storing a list clears single-entity mode and rebuilds visibleMapAnnotations (one per location
    // group; a list without groups gives none). The markers come from add(mapPropertyItems:).
    std::shared_ptr<MapPropertyList> mapPropertyList() const { return m_mapPropertyList; }
    void setMapPropertyList(std::shared_ptr<MapPropertyList> list);

    LocationPrePermission* locationPermission() const { return m_permission; }

    // PropertiesViewController: the map neither reads nor fills the listings.
    QList<std::shared_ptr<Property>> properties() const override { return m_properties; }
    void setProperties(const QList<std::shared_ptr<Property>>& properties) override { m_properties = properties; }
    iPhoneRootViewController* rootViewController() const override;
    void setRootViewController(iPhoneRootViewController* rootViewController) override;

    // ---- Life cycle helpers
    void viewWillReappear();
    void configureSelectedPropertiesCollectionView();
    void networkStatusChanged(const platform::Notification* notification = nullptr) override;

    // ---- Top bar and sort panel
    QList<std::shared_ptr<SortOption>> sortOptions() const;
    void setupTopView();
    void showTopViewDropdown(bool show, double height, platform::AnimationCompletion completion = {});
    void showSortPanel(bool show, platform::AnimationCompletion completion = {});
    void sortButtonTapped(platform::Button* sender);
    void transparentViewTapped();
    double topViewHeight() const { return m_topViewHeight; }

    // ---- Loading the locations and the building outlines
    // The current search of the search manager when none is given. The completion, when given, gets
    // true once the locations arrived, and also when a newer load superseded this one; false when the
    // load failed. Without a search nothing is sent and the completion gets false.
    void fetchPropertyList(std::shared_ptr<SearchModel> search = nullptr, bool showLoadingAnimation = true,
        std::function<void(bool)> completion = {});
    // The same, the completion hearing also the failure when the load failed.
    using LoadCompletion = std::function<void(bool loaded, const platform::Error& failure)>;
    void fetchPropertyList(std::shared_ptr<SearchModel> search, bool showLoadingAnimation, LoadCompletion completion);
    bool hasSearchForLoad(const std::shared_ptr<SearchModel>& search) const;
    // Outlines of `search`'s buildings that have none yet, written into that search.
    void fetchBuildingCoordinates(std::shared_ptr<SearchModel> search);
    // The locations' load failed: the service's reason when it refused, with Retry.
    void fetchPropertyListDidFail(const platform::Error& error);

    // ---- Cards, paging and sort
    void updateResultsCount(int count);
    void updateFloatingButtonForSort(std::optional<PropertySortingKey> sort = std::nullopt, bool initialLoad = false);
    void changeSort(PropertySortingKey key);
    void hideSelectionAndPropertyCards();
    void removeSelectionFromAllAnnotations();
    void hideSelectedItemsCollectionView(std::function<void(bool)> completion = {});
    void revealSelectedItemsCollectionView();
    void openAnnotationDetailWithCards();
    // Page 1 always; later pages up to totalPages.
    bool canRetrievePage(qint64 page) const;
    void retrievePage(int page, std::optional<PropertySortingKey> sorting, PageCompletion completion);
    void fetch(int page, std::optional<PropertySortingKey> sortKey, PageCompletion completion);
    void loadPage(int page) override;

    // ---- Overlays, modes and fits
    void showNeighborhoodsAndBoundaries();
    // The open item's one pin, read by `name` (its address and price; see pinName).
    void setAnnotationsForSingleEntityMode(
        const platform::map::Coordinate& selectedCoordinate, const QString& name = QString());
    // The words a reader hears for a listing's pin: its address and its price as the results' row shows it.
    static QString pinName(const Property& property);
    void setAnnotationsForMultipleEntityMode(std::shared_ptr<MapPropertyList> list);
    void setAnnotationsForDefaultMode();
    std::optional<platform::map::MapRect> zoomRect(const MapPropertyList& list) const;
    void zoomToFitMapAnnotations(std::shared_ptr<MapPropertyList> list);
    void zoomToFitCoordinates(
        const platform::map::Coordinate& coordinate, const std::optional<platform::map::MapRect>& mapRect = {});
    void zoomToFitCoordinates(const platform::map::Coordinate& coordinate, const platform::map::CameraPosition& camera);
    void dropPins(const std::optional<platform::map::MapRect>& rect = {},
        const std::optional<platform::map::Coordinate>& refreshedCoordinate = {});

    // ---- Map and clusters
    void configureGoogleMapsView();
    void configureClusterManager();
    // How markers come onto the map: dropping in one after another (a list new to the map), the same as its
    // search's answer comes, clustered at once rather than after the pause that gathers a moving camera's
    // requests (the old search's clusters stood on the map that long), or in place at once (the list the map
    // showed before, back after a listing or a single location).
    enum class PinArrival { drop, dropAtOnce, inPlace };
    // The items handed over last are the ones on the map, whatever order the conversions end in.
    void add(const std::optional<QList<std::shared_ptr<MapPropertyItem>>>& mapPropertyItems,
        PinArrival arrival = PinArrival::drop);
    void add(std::shared_ptr<POIItem> poiItem);
    void zoom(const QList<std::shared_ptr<MapPropertyItem>>& mapPropertyItems);
    void zoom(const QList<std::shared_ptr<POIItem>>& poiItems);
    void zoom(const platform::map::MapRect& mapRect);
    // The fit of `positions`, as the two before end in.
    void zoomToPositions(const QList<platform::map::Coordinate>& positions);
    void moveTo(const platform::map::Coordinate& position, float zoom);
    void moveTo(const platform::map::CameraPosition& camera);
    static platform::map::CoordinateBounds bounds(const platform::map::MapRect& rect);
    void didSelectPosition(const platform::map::Coordinate& position);
    bool updateSelectedProperties(const std::any& object);
    bool contain(const std::optional<platform::map::Coordinate>& coordinate,
        const QList<std::shared_ptr<platform::map::ClusterItem>>& items) const;
    // Items handed over whose conversion has not reached the map yet.
    bool hasPendingItems() const { return m_itemsPending > 0; }

    // Map, cluster manager and renderer delegates.
    void mapWillMove(platform::map::MapModel& map, bool gesture) override;
    void mapIdleAtCamera(platform::map::MapModel& map, const platform::map::CameraPosition& camera) override;
    bool mapDidTapMarker(platform::map::MapModel& map, platform::map::Marker& marker) override;
    // Escape on the map: the cards a pin opened close and the pin is no longer the chosen one.
    bool mapShouldCloseCallout(platform::map::MapModel& map) override;
    bool clusterManagerDidTapCluster(
        platform::map::ClusterManager& manager, const std::shared_ptr<platform::map::Cluster>& cluster) override;
    bool clusterManagerDidTapItem(
        platform::map::ClusterManager& manager, const std::shared_ptr<platform::map::ClusterItem>& item) override;
    std::shared_ptr<platform::map::Marker> rendererMarkerFor(
        platform::map::DefaultClusterRenderer& renderer, const std::any& object) override;
    void rendererDidRenderMarker(platform::map::DefaultClusterRenderer& renderer, platform::map::Marker& marker) override;

    // The card strip.
    int numberOfItems(platform::CollectionView* collection, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView* collection, const platform::IndexPath& path) override;
    void didSelectItem(platform::CollectionView* collection, const platform::IndexPath& path) override;
    void scrollViewDidScroll(platform::ScrollView* scrollView) override;
    // A swipe of the strip comes to rest on a card, centred, at most one card on from where it was let go.
    void scrollViewWillEndDragging(platform::ScrollView* scrollView, QPointF velocity, QPointF* targetOffset) override;
    // The strip's offset that centres the card, kept within the strip; none for a card it has not laid out.
    std::optional<double> cardOffset(int card) const;

    // The sort panel's choice.
    void sortPanelDidSelectOption(const std::shared_ptr<SortOption>& option);
    void sortPanel(VeltmoorSortPanel*, const std::shared_ptr<SortOption>& option) override
    {
        sortPanelDidSelectOption(option);
    }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void prepare(platform::StoryboardSegue& segue, const QVariant& sender) override;

private:
    // A listing opens from the selection: the selection, its highlight and its cards go.
    void leaveSelectionForListing();
    void locationsArrived(quint64 serial, std::shared_ptr<SearchModel> search,
        const APIResponse<std::shared_ptr<MapPropertyList>>& response, const LoadCompletion& completion);
    void drawLoadedLocations(quint64 serial);
    void cardsArrived(quint64 serial, const APIResponse<SearchResults>& response, bool firstPage);
    void cancelCardRequest();
    std::optional<std::pair<QWidget*, bool>> iconView(const std::any& object);
    void set(platform::map::Marker& marker, bool selected);
    void deselect(platform::map::Marker* marker);
    void deselectMapsMarker();
    void animate(platform::map::Marker& marker);
    void stopTrackingViewChanges(platform::map::Marker& marker, double afterMs);
    // What a reader hears of a pin: a single listing's address and price once they are known (the located
    // items carry only an id and a position), else how many listings it holds.
    QString pinTitle(const std::any& object);
    void rememberPinNames(const QList<std::shared_ptr<Property>>& properties);
    // Asks for the listings of the single pins drawn whose words are not known, a page at a time, only while
    // a reader listens.
    void askForPinNames();

    QList<std::shared_ptr<Property>> m_properties;
    QPointer<iPhoneRootViewController> m_rootViewController;
    QPointer<ListingTopView> m_topView;
    std::shared_ptr<MapClusterRenderer> m_renderer;
    std::shared_ptr<MapPropertyList> m_mapPropertyList;
    QPointer<PropertyMapClusteredAnnotationView> m_selectedClusteredAnnotationView;
    QPointer<PropertyMapAnnotationView> m_selectedAnnotationView;
    LocationPrePermission* m_permission = nullptr;
    QList<std::shared_ptr<platform::map::GeoJsonLayer>> m_neighborhoodLayers;
    QList<std::shared_ptr<platform::map::PolygonOverlay>> m_polygonOverlays;
    qint64 m_totalPages = std::numeric_limits<qint64>::max();
    double m_topViewHeight = ListingTopView::defaultHeight;
    // Taken when a request starts: an answer whose number is no longer the latest is superseded.
    quint64 m_locationsSerial = 0;
    // The search the latest locations were asked for (loaded or still on their way).
    std::weak_ptr<SearchModel> m_locationsSearch;
    quint64 m_cardsSerial = 0;
    quint64 m_itemsSerial = 0;
    // The list whose markers stand on the map (none while a single location or nothing stands there).
    std::optional<QList<std::shared_ptr<MapPropertyItem>>> m_itemsOnMap;
    // The clustering items made last, and the list they were made of: the search's list back on the map
    // after a single location takes them again, at once, rather than making thousands anew on a worker
    // thread while the user looks at a map without its markers.
    QList<std::shared_ptr<MapPropertyItem>> m_convertedFrom;
    QList<std::shared_ptr<platform::map::ClusterItem>> m_converted;
    // Off while markers of a list the map showed before are rendered: they stand in place at once.
    bool m_dropPins = true;
    quint64 m_fitSerial = 0;
    int m_itemsPending = 0;
    // A listing's address and price by its id, as a reader hears its pin.
    QHash<qint64, QString> m_pinNames;
    QString m_singleEntityName;
    QList<qint64> m_pinNamesWanted;
    QSet<qint64> m_pinNamesAsked;
    APIClient::RequestHandle m_pinNamesRequest;
    bool m_pinNamesAskPosted = false;
};
