#pragma once

#include "Veltmoor/App/CoachMarksController.h"
#include "Veltmoor/Calculator/CalculatorTableViewCell.h"
#include "Veltmoor/Detail/AboutCell.h"
#include "Veltmoor/Detail/BaseListingDetailViewController.h"
#include "Veltmoor/Detail/BrokerPrivateTableViewCell.h"
#include "Veltmoor/Detail/BuildingInfoCellTableViewCell.h"
#include "Veltmoor/Detail/BuildingRulesTableViewCell.h"
#include "Veltmoor/Detail/ListingPreviewSearchView.h"
#include "Veltmoor/Detail/MoreInfoAndAmenityCell.h"
#include "Veltmoor/Detail/OpenHousesTableViewCell.h"
#include "Veltmoor/Detail/SimilarListingTableViewCell.h"
#include "Veltmoor/Detail/SortPanelCollectionViewController.h"
#include "Veltmoor/Detail/StationsTableViewCell.h"
#include "Veltmoor/Detail/UnitHistoryListView.h"
#include "Veltmoor/Detail/UnitHistoryViewModelDataSource.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/MarketReports/AnalyticsTableViewCell.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/People/AgentInformationCell.h"
#include "Veltmoor/Tags/TagContainerTableViewCell.h"
#include "Veltmoor/Views/Cells/ShowMoreTableViewCell.h"
#include "Veltmoor/Views/CollapsibleHeader.h"
#include "Veltmoor/Views/Misc/Dimmable.h"
#include "platform/core/NotificationCenter.h"
// Used by the header, gallery, share sheet and navigation.
#include "Veltmoor/MarketReports/DetailQuery.h"
#include "Veltmoor/People/ShortContact.h"
#include "platform/services/PhotoGallery.h"
#include "platform/services/Share.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class ImageView;
struct Notification;
class SegmentedControl;
} // namespace platform
class Building;
class ChartBaseModel;
class CircleButton;
class InfoTableViewHeaderView;
class ListingDetailViewModel;
class OpenHouse;
class PropertyInfoHeaderView;
class UnitHistoryTableViewCell;
// Used by the header, gallery, share sheet and navigation.
class AlertController;
class MarketReportChartBaseTableViewCell;
class SendMessageViewController;
namespace platform {
class StoryboardSegue;
}


// The listing detail screen: one listing as a table of seventeen sections at fixed indexes (tags, open
// houses, about, features and amenities, unit history, more info, stations, building rules, broker-only
// information, calculator, agent, building, parties, charts, area map, and the teaser of similar and
// same-building listings). Opening it loads the full listing, its building, its open houses and, on the
// phone, its charts; a load cut off by leaving the screen is sent again when it comes back, and a load
// that failed offline runs again once the network returns.
class ListingTableViewController : public BaseListingDetailViewController,
                                   public BaseListingDetailViewControllerDelegate,
                                   public Dimmable,
                                   public OnboardingProtocol,
                                   public platform::CoachMarksControllerDataSource,
                                   public platform::TableViewDataSource,
                                   public platform::TableViewDelegate,
                                   public CollapsibleHeaderDelegate,
                                   public UnitHistoryViewModelDataSource,
                                   public TagContainerTableViewCellDelegate,
                                   public AboutCellDelegate,
                                   public FeaturesAndAmenityCellDelegate,
                                   public MoreInfoItemsCellDelegate,
                                   public StationsCellDelegate,
                                   public OpenHousesTableViewCellDelegate,
                                   public BuildingRulesTableViewCellDelegate,
                                   public BrokerPrivateTableViewCellDelegate,
                                   public CalculatorTableViewCellDelegate,
                                   public AgentInformationCellDelegate,
                                   public BuildingInfoCellDelegate,
                                   public SimilarListingTableViewCellDelegate,
                                   public ShowMoreTableViewCellDelegate,
                                   public ListingPreviewSearchViewDelegate,
                                   public SortPanelCollectionViewControllerDelegate
{
    Q_OBJECT

public:
    // The table's sections; a section's index is its raw value, shown or not.
    enum class Section : int {
        tagsContainer = 0,
        openHouses,
        propertyAbout,
        propertyFeaturesAndAmenities,
        unitHistory,
        propertyMoreInfoItems,
        station,
        buildingRules,
        brokerPrivate,
        calculator,
        agentInformation,
        buildingInfo,
        parties,
        listingCharts,
        propertyArea,
        teaserTitle,
        teaser,
    };
    static constexpr int sectionCount = 17;
    static std::optional<Section> sectionFromRawValue(int rawValue);
    // The reuse identifier of the section's main cell.
    static QString reuseIdentifier(Section section);

    // Which listings the teaser shows.
    enum class Teaser : int { similar = 0, inBuilding = 1 };
    static Teaser toggled(Teaser teaser) { return teaser == Teaser::similar ? Teaser::inBuilding : Teaser::similar; }

    // The unit-history row shows at most this many activities; with more it gets a view-all button.
    static constexpr int maxNumberOfUnitHistories = 20;
    static constexpr double unitHistoryViewAllButtonHeight = 45;
    // What a row, header or footer that takes no room is given: never 0, which the table reads as
    // "use the default".
    static constexpr double leastHeight = 2.2250738585072014e-308;

    explicit ListingTableViewController(QObject* parent = nullptr);
    ~ListingTableViewController() override;

    // ---- State (set by the opener: property before the view loads; parentVC on the phone) ----
    bool showingCalculator = false;
    QPointer<platform::ViewController> parentVC;
    bool isDimmed = false;
    QPointer<CircleButton> shareButton;
    std::shared_ptr<Building> preFetchedBuilding;
    QPointer<PropertyInfoHeaderView> propertyInfoHeaderView;
    bool popSharing = false;
    bool tableViewContentFullyLoaded = false;
    std::function<void()> connectionEstablishedHandler;
    APIClient::RequestHandle propertyDetailRequest;
    APIClient::RequestHandle buildingDetailRequest;
    APIClient::RequestHandle openHousesRequest;
    bool isWaitingForPropertiesAPIResponse = false;
    bool isWaitingForBuildingAPIResponse = false;
    bool fetchingOpenHouses = false;
    bool viewHasAppeared = false;
    QSet<Section> activeSections;
    QHash<Section, int> rowsPerSection;
    QSet<int> collapsedSections;
    QPointer<CollapsibleHeader> featuresAndAmenitiesHeader, moreInfoHeader, nearbyStationsHeader, propertyAboutHeader,
        openHousesHeader, buildingRulesHeader, brokerPrivateHeader, unitHistoryHeader;
    std::shared_ptr<Property> property;
    bool showAdditionalAmenities = false;
    QList<std::shared_ptr<Property>> previewListings;
    bool hasPreviewListings = true;
    double keyboardHeight = 0;
    QString searchText;
    const platform::IndexPath teaserTitleSectionIndexPath { int(Section::teaserTitle), platform::IndexPath::notFound };
    const QList<int> teaserSectionIndexSet { int(Section::teaser) };
    const QStringList sortOptions { QStringLiteral("MOST EXPENSIVE"), QStringLiteral("LEAST EXPENSIVE"),
        QStringLiteral("NEWEST"), QStringLiteral("BEDROOMS") };
    int selectedSortOption = 0;
    bool showMorePreviewListings = false;
    Teaser showingTeaserGroup = Teaser::similar;
    ShortCurrencyFormatter currencyFormatter;
    std::unique_ptr<CoachMarksController> coachMarks;

    bool showUnitHistoryViewAllButton();
    // Made on first use over `property`.
    ListingDetailViewModel& viewModel();

    // ---- Life cycle and connectivity ----
    int supportedOrientations() const override;
    bool shouldAutorotate() const override { return true; }
    void networkStatusChanged(const platform::Notification* notification = nullptr) override;
    // Appends a closure to run once when the network is back, after those already waiting.
    void updateConnectionEstablishedHandler(std::function<void()> closure);
    // Whether the photo gallery is up over the screen (it lets the phone turn to landscape).
    bool isShowingPhotoGallery() const;

    // ---- BaseListingDetailViewControllerDelegate ----
    platform::TableView* tableViewFor(BaseListingDetailViewController* screen) override;
    Entity getEntity(BaseListingDetailViewController* screen) override;
    platform::IndexPath tagsContainerCellIndexPath(BaseListingDetailViewController* screen) override;

    // ---- Dimmable, OnboardingProtocol ----
    double dimSpeed() const override { return 0.5; }
    double dimLevel() const override { return 0.5; }
    platform::View* view() override { return BaseListingDetailViewController::view(); }
    bool isDim() const override { return isDimmed; }
    void setIsDim(bool dim) override { isDimmed = dim; }
    CoachMarksController* coachMarksController() const override { return coachMarks.get(); }
    // ---- Tour steps (the share-button hint) ----
    int numberOfCoachMarks(const platform::CoachMarksController* controller) const override;
    platform::CoachMark coachMarkAt(platform::CoachMarksController* controller, int index) override;
    platform::CoachMarkViews coachMarkViewsAt(
        platform::CoachMarksController* controller, int index, const platform::CoachMark& mark) override;

    // ---- Set-up of the table and the bars ----
    void configureTableView();
    void configureNavBar();
    void configureCompareIcon();
    void bounceButtons();
    void resizeToolBar();
    void tryPrefetchBuildingLocationImage();
    void navBarBackButtonTapped();
    void unwindFromSharing();
    // The address the static map of the listing is cached under: its URL without the "key" item, so the
    // map key never reaches the disk cache.
    static QString staticMapCacheKey(const QUrl& url);
    // Shows the static map of `url` in `into` (none: only caches it), from the cache under its keyless
    // address or downloaded behind the "staticmap" placeholder; `completion` runs once the picture is
    // there or the download has ended without one.
    static void loadStaticMap(const QUrl& url, platform::ImageView* into, std::function<void()> completion = {});

    // ---- Operations completed with the header, teaser, share sheet and actions ----
    void configureShareButton();
    void galleryTapped();
    void loadTableHeader();
    platform::View* setUpTeaserHeader();
    void sortPreviewListing(int option);
    QList<std::shared_ptr<Property>> getPreviewListings() const;
    void itemSelectedAtRealIndex(int row);
    void presentUnitHistoryDetail();
    void presentEditTagsView();

    // ---- Tags ----
    void updateTagBubblesContainer();
    void removeTagWithIdentifier(const QString& identifier);
    void itemTagsDidChange() override;
    QStringList tags(TagContainerTableViewCell* cell) override;
    void tagContainerTableViewCellTouched(TagContainerTableViewCell* cell, platform::Button* button) override;

    // ---- Loading ----
    void loadListingDetails();
    void loadListingDetailsDidSucceed(const std::shared_ptr<Property>& listing);
    void loadListingDetailsDidFail();
    void loadCharts();
    void loadBuildingDetails();
    void loadBuildingDetailsDidSucceed(const std::shared_ptr<Building>& building);
    void loadBuildingDetailsDidFail();
    void loadOpenHouses(const std::shared_ptr<Property>& listing);
    void loadOpenHousesDidSucceed(
        const std::shared_ptr<Property>& listing, const QList<std::shared_ptr<OpenHouse>>& openHouses);
    void loadOpenHousesDidFail(const std::shared_ptr<Property>& listing);
    void recoverAPIRequests();
    void cancelAPIRequests();
    void reloadPropertySections();
    void reloadOpenHouses();
    void reloadBuildingSections();
    // The index of the first floor plan in a photo strip whose pages are the pictures wrapped (the last
    // picture, all of them, the first): searched among pages 1 … n only.
    static std::optional<int> floorplanIndex(
        const QList<QUrl>& pictures, const QList<QUrl>& imageListWithoutFloorplans);

    // ---- Sections and rows ----
    void determineInitialActivePropertySections(const std::shared_ptr<Property>& listing);
    void determineActivePropertySections(const std::shared_ptr<Property>& listing);
    void determineActiveBuildingSections(const std::shared_ptr<Building>& building);
    bool shouldDisplayPropertyAbout(const Property& listing) const;
    bool shouldDisplayFeaturesAndAmenities(const Property& listing) const;
    bool shouldDisplayMoreInfoItems(const std::shared_ptr<Property>& listing);
    bool shouldDisplayBuildingRules(const Property& listing) const;
    bool shouldDisplayBrokerPrivate(const Property& listing) const;
    bool shouldDisplayAgentInformation(const Property& listing) const;
    bool shouldDisplayCalculatorCell(const Property& listing) const;
    bool shouldDisplayLocation(const Property& listing) const;
    bool shouldDisplayNearbyStations(const Property& listing) const;
    bool shouldDisplayOpenHouses(const Property& listing) const;
    QStringList additionalAmenityNames() const;
    int rowsInSection(int section);

    // ---- The table ----
    int numberOfSections(platform::TableView* table) override;
    int numberOfRows(platform::TableView* table, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForHeader(platform::TableView* table, int section) override;
    qreal heightForFooter(platform::TableView* table, int section) override;
    platform::View* viewForHeader(platform::TableView* table, int section) override;
    std::optional<platform::IndexPath> willSelectRow(
        platform::TableView* table, const platform::IndexPath& path) override;
    void didSelectRow(platform::TableView* table, const platform::IndexPath& path) override;
    void willDisplayCell(
        platform::TableView* table, platform::TableViewCell* cell, const platform::IndexPath& path) override;
    void didEndDisplayingCell(
        platform::TableView* table, platform::TableViewCell* cell, const platform::IndexPath& path) override;
    void scrollViewWillBeginDragging(platform::ScrollView* scrollView) override;

    double heightOfUnitHistoryCell();
    double estimateHeightOfPropertyAboutCell();
    double additionalAmenitiesCellHeight();
    double estimateHeightOfShowMoreCell(double offset);
    CollapsibleHeader* collapsibleHeader(const QString& title, int section);

    // CollapsibleHeaderDelegate
    bool isAnimating() const override { return m_isAnimating; }
    void setIsAnimating(bool animating) override { m_isAnimating = animating; }
    void collapse(int section) override;
    void unCollapse(int section) override;

    // ---- Keyboard ----
    void adjustForKeyboard(const platform::Notification& notification) override;
    void dismissKeyboard();
    void hideKeyboardWhenTappedAround();

    // ---- Unit history (its row's wiring in ListingTableViewControllerUnitHistory.cpp) ----
    ListingDetailViewModel& unitHistoryViewModel() override { return viewModel(); }
    QString unitHistoryShownObjectId() const override;

    // ---- Cell taps, completed with the screen's navigation ----
    void aboutCellTapped() override;
    void stationsCellTapped() override;
    void openHousesCellTapped() override;
    void buildingRulesCellTapped() override;
    void brokerPrivateCellTapped() override;
    void featuresAndAmenitiesCellTapped() override;
    void moreInfoItemsCellTapped() override;
    void showCalculator() override;
    void showAgentInformation() override;
    void showBuildingInfo() override;
    void showMoreTableViewCellTouchedMoreButton(ShowMoreTableViewCell* cell, platform::Button* button) override;

    // ---- The unit-history row's links ----
    // Opens the activity's link when it is an http or https address the system can open.
    static bool openActivityLink(const std::optional<QString>& urlString);
    // Opens another listing of the unit's history; a listing that cannot be loaded tells the user.
    void openUnitHistoryListing(int historySection);

    // ---- The teaser: group choice, filter, sort panel and show more ----
    // Filters the shown group with `text` through the listings' own matching, keeps the row limit
    // unless all rows are wanted, and refreshes the teaser.
    void searchPreviewListing(const QString& text);
    void refreshTeaserSection();
    // The header's segment action: switches the group and filters it with the current text.
    void sortByValueChanged(platform::SegmentedControl* sender);
    void listingPreviewSearchViewShouldBeginEditing(
        ListingPreviewSearchView* view, platform::TextField* textField) override;
    void listingPreviewSearchViewDidUpdateSearchText(ListingPreviewSearchView* view, const QString& text) override;
    void listingPreviewSearchViewDidEndEditing(ListingPreviewSearchView* view, platform::TextField* textField) override;
    void listingPreviewSearchViewTouchedButton(ListingPreviewSearchView* view, platform::Button* button) override;
    void sortPanelCollectionViewController(SortPanelCollectionViewController* panel, int didSelect) override;
    void similarListingTableViewCell(SimilarListingTableViewCell* cell, platform::Button* tappedButton) override;

    // ---- Header and gallery, compare, calculator, price, share sheet and navigation ----
    // The gallery open over the screen (the listing holds it weakly to refresh photos that arrive).
    std::shared_ptr<platform::services::PhotoGallery> photosViewController;
    // The gallery's questions and reports, answered by the screen.
    std::optional<QString> photoGalleryTitle(int index, int count) const;
    double photoGalleryMaximumZoomScale(int index) const;
    QWidget* photoGalleryCaptionView(int index);
    QWidget* photoGalleryLoadingView(int index);
    QWidget* photoGalleryReferenceView(int index);
    void photoGalleryDidNavigate(int index);
    void photoGalleryWillDismiss();
    void photoGalleryDidDismiss();
    // The photo the gallery opens at for the strip's first visible page; none opens at the first photo.
    static std::optional<int> galleryStartPhoto(std::optional<int> visiblePage, int photoCount);

    void toggleToCompare();
    void monthliesContainerTapped();
    void priceContainerTapped();

    // The share sheet "SHARE THIS LISTING:", presented; none when it could not be.
    AlertController* shareButtonTapped();
    // A button of the share sheet: what it does, whatever its title (the titles are listed in this order).
    enum class ShareSheetAction { createReport, sendWithinVeltmoor, copyExternalLink, otherSharingOptions, cancel };
    // The buttons the share sheet offers the current user, in order.
    QList<ShareSheetAction> shareSheetActions() const;
    static QString shareSheetTitle(ShareSheetAction action);
    // Their titles, in the same order.
    QStringList shareSheetTitles() const;
    void createReport();
    void copyExternalLink();
    void shareWithOtherOptions();
    // The listing's web link: the service's root, "/results#listing/" and the slug percent-encoded.
    static QString localListingLink(const QString& slug);
    // What the activity sheet is handed for `text` and the listing's thumbnail.
    platform::services::ShareContent activityContent(const QString& text) const;
    void presentActivitySheet(const QString& text);
    // The sharing sheet hands back: to the discussions about the listing, or (tablet) the contact list.
    void presentMessagesViewController(const std::optional<ShortContact>& displayedContact = std::nullopt);
    void presentContactsViewController();
    void undim();

    // Segues: prepared by identifier; the gate stands only before segues a control starts, not before
    // those the screen starts itself (performSegueFromCode).
    void prepare(platform::StoryboardSegue& segue, const QVariant& sender) override;
    bool shouldPerformSegue(const QString& identifier, const QVariant& sender) override;
    bool performSegueFromCode(const QString& identifier);
    // The segues that leave the screen, registered once; a screen the app does not have yet gives
    // no destination, so its segue shows nothing.
    static void registerSegues();
    void setAgentContactFields(SendMessageViewController* form);
    void presentOpenHousesDetail();
    // Collapses the section when it is shown and expanded; anything else is left alone.
    void collapseIfExpanded(Section section, CollapsibleHeader* header);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void failLoad(const QString& subtitle, std::function<void()> retry);
    void setSection(Section section, bool active);
    bool isActive(Section section) const { return activeSections.contains(section); }
    platform::TableViewCell* dequeue(platform::TableView* table, const QString& identifier);
    void decorateUnitHistoryCell(UnitHistoryTableViewCell* cell);
    void loadMapImage(const QUrl& url, platform::ImageView* into);

    bool m_isAnimating = false;
    std::unique_ptr<ListingDetailViewModel> m_viewModel;
    std::unique_ptr<AboutCell> m_measuringAboutCell;
    bool m_galleryShown = false;
    // Header, gallery, share sheet and navigation.
    std::unique_ptr<platform::services::PhotoGalleryDelegate> m_galleryDelegate;
    bool m_segueFromCode = false;
};

inline size_t qHash(ListingTableViewController::Section section, size_t seed = 0)
{
    return qHash(int(section), seed);
}
