/*
 * Runs a listing's detail screen as one table whose sections are the values of an enum, with
 * activeSections, collapsedSections and the loaded records deciding what is shown. Loading starts
 * in viewDidLoad() from the opener's listing: the full record and the building are requested side
 * by side, the open houses once the record is in. Each successful answer updates the shared state
 * first and reloads the table afterwards. Leaving the screen cancels requests while their waiting
 * flags stay set, so returning starts those again. Failures while offline are queued until the
 * network returns; others raise an alert with a retry.
 */
#include "Veltmoor/Detail/ListingTableViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/Compare/CompareToggle.h"
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Constants/UIConstantsListing.h"
#include "Veltmoor/Detail/AreaCell.h"
#include "Veltmoor/Detail/ListingDetailViewModel.h"
#include "Veltmoor/Detail/PropertyInfoHeaderView.h"
#include "Veltmoor/Detail/TransactionPartiesTableViewCell.h"
#include "Veltmoor/Detail/UnitHistoryTableViewCell.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Extension/Location.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/TileModel.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/OpenHouse.h"
#include "Veltmoor/Network/DeviceReachability.h"
#include "Veltmoor/Tags/Tag.h"
#include "Veltmoor/Tags/TagsViewController.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/CircleButton.h"
#include "VeltmoorUI/Extension/UITableViewExtension.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/core/NotificationCenter.h"
#include "platform/net/ImageLoader.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QApplication>
#include <QUrlQuery>

#include <algorithm>

namespace {

bool iPhone()
{
    return DeviceManager::sharedInstance().iPhone();
}

} // namespace

// Turns the table's plain section number into a Section, relying on the enum's values running
// without gaps from 0 to sectionCount - 1. Anything outside gives no value, and rowsInSection()
// then answers 0 rows.
std::optional<ListingTableViewController::Section> ListingTableViewController::sectionFromRawValue(int rawValue)
{
    if (rawValue < 0 || rawValue >= sectionCount)
        return std::nullopt;
    return Section(rawValue);
}

// Each identifier here has to be registered in loadView() or configureTableView(). Two registered
// kinds are absent because they share a section with another kind: TagContainerTableViewCell for
// the names row of the amenities, and the teaser's more row. There is no default case, so a
// compiler that warns about unhandled enum values can point out a new section.
QString ListingTableViewController::reuseIdentifier(Section section)
{
    namespace Ids = Constants::CellIdentifiers;
    switch (section) {
    case Section::tagsContainer:
        return platform::typeName<TagsContainerTableViewCell>();
    case Section::openHouses:
        return Ids::OpenHousesTableViewCellIdentifier;
    case Section::propertyAbout:
        return Ids::AboutCellIdentifier;
    case Section::propertyFeaturesAndAmenities:
        return Ids::AmenitiesCellIdentifier;
    case Section::unitHistory:
        return UnitHistoryTableViewCell::identifier;
    case Section::propertyMoreInfoItems:
        return Ids::MoreInfoCellIdentifier;
    case Section::station:
        return Ids::NearbyStationsIdentifier;
    case Section::buildingRules:
        return Ids::BuildingRulesTableViewCellIdentifier;
    case Section::brokerPrivate:
        return Ids::BrokerPrivateTableViewCellIdentifier;
    case Section::calculator:
        return Ids::CalculatorTableViewCellIdentifier;
    case Section::agentInformation:
        return Ids::ListingAgentIdentifier;
    case Section::buildingInfo:
        return Ids::BuildingInfoCellTableViewCellIdentifier;
    case Section::parties:
        return Ids::TransactionPartiesTableViewCellIdentifier;
    case Section::listingCharts:
        return Ids::AnalyticsTableViewCellIdentifier;
    case Section::propertyArea:
        return Ids::AreaCellIdentifier;
    case Section::teaserTitle:
        return Ids::EmptyCellIdentifier;
    case Section::teaser:
        return Ids::PropertyTeaserIdentifier;
    }
    return {};
}

ListingTableViewController::ListingTableViewController(QObject* parent)
    : BaseListingDetailViewController(parent)
{
    registerSegues();
    addUnwindAction(Constants::SegueIdentifier::UnwindFromSharing, [this](platform::StoryboardSegue&) {
        unwindFromSharing();
    });
}

ListingTableViewController::~ListingTableViewController()
{
    cancelAPIRequests();
    // A gallery still open outlives the screen's answers to it.
    if (photosViewController) {
        // The delegate is cleared before the dismissal, so that nothing the gallery reports while
        // closing can reach a screen that is already being destroyed.
        photosViewController->setDelegate(nullptr);
        photosViewController->dismiss();
    }
}

// With exactly maxNumberOfUnitHistories activities there is nothing further to view, so the button
// needs at least one more.
bool ListingTableViewController::showUnitHistoryViewAllButton()
{
    return viewModel().totalNumberOfActivities() > maxNumberOfUnitHistories;
}

// Built on first use, with the listing held at that moment. A later change of `property` does not
// reach the model by itself, so loadListingDetailsDidSucceed() hands the merged record over. The
// reload callback checks both the screen and its table, since either may be gone by the time it
// runs.
ListingDetailViewModel& ListingTableViewController::viewModel()
{
    if (!m_viewModel) {
        QPointer<ListingTableViewController> self(this);
        m_viewModel = std::make_unique<ListingDetailViewModel>(
            property,
            [self] {
                if (self && self->tableView)
                    self->tableView->reloadData();
            },
            [](const platform::Error&) {});
    }
    return *m_viewModel;
}

// ---- Life cycle ----

void ListingTableViewController::loadView()
{
    // This comes first because the lines below use tableView and buttonView without a check.
    platform::View* root = makeDetailViews(this, this);
    // The rows the screen's own scene provides, beside those configureTableView() registers.
    namespace Ids = Constants::CellIdentifiers;
    tableView->registerCell(Ids::ListingAgentIdentifier, [] { return new AgentInformationCell; });
    tableView->registerCell(
        Ids::BuildingInfoCellTableViewCellIdentifier, [] { return new BuildingInfoCellTableViewCell; });
    tableView->registerCell(Ids::AreaCellIdentifier, [] { return new AreaCell; });
    tableView->registerCell(Ids::EmptyCellIdentifier,
        [] { return new platform::TableViewCell(Constants::CellIdentifiers::EmptyCellIdentifier); });
    shareButton = new CircleButton(QRectF(0, 0, 60, 60), buttonView);
    setView(root);
}

void ListingTableViewController::viewDidLayoutSubviews()
{
    BaseListingDetailViewController::viewDidLayoutSubviews();
    layoutDetailViews();
}

void ListingTableViewController::viewDidLoad()
{
    BaseListingDetailViewController::viewDidLoad();
    delegate = this;
    platform::services::CrashReporter::shared().leaveBreadcrumb(
        QStringLiteral("Navigating to %1, property ID: %2")
            .arg(QStringLiteral("ListingTableViewController"), property ? property->objectId() : QString()));
    configureTableView();
    configureNavBar();
    determineInitialActivePropertySections(property);
    loadTableHeader();
    tryPrefetchBuildingLocationImage();
    if (property) {
        property->preloadImages();
        // Sharing from here and a discussion started here hand on the thumbnail: asked for now, it is
        // there when they need it.
        property->loadThumbImage();
        noteAcceptedTags(property->tags());
        if (property->location) {
            mapUrl = CoordinateExtension::googlePreviewImageFromLocation(
                platform::map::Coordinate { property->location->lat, property->location->lng });
            if (mapUrl)
                loadMapImage(*mapUrl, mapImage);
        }
    }
    buttonViewBottomConstant = -200;
    if (auto* tags = dynamic_cast<TagsViewController*>(parentVC.data()))
        tags->refetchTags = true;
    // These two requests are independent and may answer in either order. The building's answer
    // touches a single section, while the listing's also starts the open houses request.
    loadListingDetails();
    loadBuildingDetails();
    configureShareButton();
    if (iPhone()) {
        loadCharts();
        coachMarks = std::make_unique<CoachMarksController>();
        coachMarks->setupGeneralSettings();
        coachMarks->dataSource = this;
        OnboardingProcessManager::sharedManager().listingTableViewController = this;
    }
}

void ListingTableViewController::viewWillAppear(bool animated)
{
    BaseListingDetailViewController::viewWillAppear(animated);
    updateTagBubblesContainer();
    resizeToolBar();
    // The requests begun in viewDidLoad() may still be running at the first appearance, when
    // viewHasAppeared is false; recovering them then would send them twice. Before a later
    // appearance viewWillDisappear() has cancelled whatever was pending.
    if (viewHasAppeared)
        recoverAPIRequests();
    if (showingCalculator) {
        showingCalculator = false;
        tableView->reloadData();
    }
}

void ListingTableViewController::viewDidAppear(bool animated)
{
    BaseListingDetailViewController::viewDidAppear(animated);
    if (popSharing)
        popSharing = false;
    viewHasAppeared = true;
    observeKeyboard();
}

void ListingTableViewController::viewWillDisappear(bool animated)
{
    BaseListingDetailViewController::viewWillDisappear(animated);
    cancelAPIRequests();
    dismissKeyboard();
    stopObservingKeyboard();
}

bool ListingTableViewController::isShowingPhotoGallery() const
{
    return m_galleryShown;
}

int ListingTableViewController::supportedOrientations() const
{
    return detailOrientations(platform::Device::current().isPhone(), isShowingPhotoGallery());
}

void ListingTableViewController::networkStatusChanged(const platform::Notification* notification)
{
    if (DeviceReachability::isOnline()) {
        // The handler is taken before it runs, so a retry that fails again while running queues anew.
        std::function<void()> handler = std::move(connectionEstablishedHandler);
        connectionEstablishedHandler = nullptr;
        if (handler)
            handler();
    }
    BaseListingDetailViewController::networkStatusChanged(notification);
}

// Collects retries while offline into one closure, which networkStatusChanged() runs when the
// connection is back. Retries run in the order they were queued: if the listing failed first and
// the building second, the listing is asked for first. An empty closure must not be passed, since
// a chained one is called without a check.
void ListingTableViewController::updateConnectionEstablishedHandler(std::function<void()> closure)
{
    if (!connectionEstablishedHandler) {
        connectionEstablishedHandler = std::move(closure);
        return;
    }
    connectionEstablishedHandler = [previous = std::move(connectionEstablishedHandler), next = std::move(closure)] {
        previous();
        next();
    };
}

platform::TableView* ListingTableViewController::tableViewFor(BaseListingDetailViewController*)
{
    return tableView.data();
}

Entity ListingTableViewController::getEntity(BaseListingDetailViewController*)
{
    return Entity(property);
}

platform::IndexPath ListingTableViewController::tagsContainerCellIndexPath(BaseListingDetailViewController*)
{
    return platform::IndexPath(int(Section::tagsContainer), 0);
}

// ---- Set-up ----

void ListingTableViewController::configureTableView()
{
    namespace Ids = Constants::CellIdentifiers;
    platform::TableView* table = tableView.data();
    table->registerCell(
        platform::typeName<TagsContainerTableViewCell>(), [] { return new TagsContainerTableViewCell; });
    table->registerCell(Ids::AboutCellIdentifier, [] { return new AboutCell; });
    table->registerCell(Ids::PropertyTeaserIdentifier, [] { return new SimilarListingTableViewCell; });
    table->registerCell(Ids::NearbyStationsIdentifier, [] { return new StationsTableViewCell; });
    table->registerCell(Ids::OpenHousesTableViewCellIdentifier, [] { return new OpenHousesTableViewCell; });
    table->registerCell(UnitHistoryTableViewCell::identifier, [] { return new UnitHistoryTableViewCell; });
    table->registerCell(Ids::BuildingRulesTableViewCellIdentifier, [] { return new BuildingRulesTableViewCell; });
    table->registerCell(Ids::BrokerPrivateTableViewCellIdentifier, [] { return new BrokerPrivateTableViewCell; });
    table->registerCell(Ids::AmenitiesCellIdentifier, [] { return new MoreInfoAndAmenityCell; });
    // One letter apart from TagsContainerTableViewCell but a different row: this one lists the
    // amenities that have no image, at the end of the amenities section, while the other shows the
    // listing's own tags.
    table->registerCell(platform::typeName<TagContainerTableViewCell>(), [] { return new TagContainerTableViewCell; });
    table->registerCell(Ids::MoreInfoCellIdentifier, [] { return new MoreInfoAndAmenityCell; });
    table->registerCell(Ids::CalculatorTableViewCellIdentifier, [] { return new CalculatorTableViewCell; });
    table->registerCell(Ids::AnalyticsTableViewCellIdentifier, [] { return new AnalyticsTableViewCell; });
    table->registerCell(
        Ids::TransactionPartiesTableViewCellIdentifier, [] { return new TransactionPartiesTableViewCell; });
    // From its layout, so the row has its more button and its message line.
    table->registerCell(Ids::PropertyTeaserMoreIdentifier, [] { return ShowMoreTableViewCell::fromNib(); });
    // These sections start folded, and rowsInSection() gives them no rows while their number is in
    // the set. The set holds plain ints, unlike activeSections, which holds Section values; hence
    // the conversion.
    for (Section section :
        { Section::propertyMoreInfoItems, Section::propertyFeaturesAndAmenities, Section::station, Section::openHouses,
            Section::unitHistory, Section::buildingRules, Section::brokerPrivate, Section::propertyAbout })
        collapsedSections.insert(int(section));
    table->setScrollsToTop(true);
    // An empty footer that takes no room: the table ends with its last section.
    table->setTableFooterView(new platform::View(QRectF()));
}

// Called at set-up and again once the full record is in. Without a shown address the title view is
// left as it is, so a listing opened without one gets its title on the second call.
void ListingTableViewController::configureNavBar()
{
    if (const std::optional<QString> title = property ? property->shownAddress() : std::nullopt)
        navigationItem()->setTitleView(UIViewExtension::navigationBarViewWithTitle(title->toUpper(), 16));
    // The compare icon from the start, in the state the compare list has for this listing, so the
    // quick compare can be reached from every listing however it was opened.
    if (property) {
        // The comparison status is checked first because configureCompareIcon() picks the picture
        // and the spoken label from toCompare.
        property->checkForComparisonStatus();
        configureCompareIcon();
    }
    // The navigation stack here has no toolbar to make opaque.
}

// Builds a fresh bar button for the current state and puts it in place of the previous one, so
// after a change of toCompare this has to be called again. A missing listing counts as not being
// compared.
void ListingTableViewController::configureCompareIcon()
{
    const bool toCompare = property && property->toCompare;
    auto* icon = new platform::ImageView;
    icon->setFrame(QRectF(0, 0, 20, 20));
    icon->setContentMode(platform::ContentMode::scaleAspectFit);
    icon->setImage(UIImage::fromAssetIdentifier(
        toCompare ? UIImage::AssetIdentifier::CompareTintedGray : UIImage::AssetIdentifier::CompareTinted)
                       .value_or(QImage()));
    icon->setFixedSize(28, 28);
    // An image view ignores touches unless told otherwise: the icon is the compare action's button.
    icon->setUserInteractionEnabled(true);
    QPointer<ListingTableViewController> self(this);
    icon->addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->toggleToCompare();
    }));
    auto* item = new platform::BarButtonItem(icon, navigationItem());
    item->setAccessibilityIdentifier(QStringLiteral("Compare Bar Button"));
    // The bar shows the icon itself, which so carries the item's name.
    icon->setAccessibilityIdentifier(item->accessibilityIdentifier());
    icon->setAccessibilityLabel(CompareToggle::accessibilityText(toCompare));
    navigationItem()->setRightBarButtonItem(item);
}

void ListingTableViewController::bounceButtons()
{
    QPointer<ListingTableViewController> self(this);
    // The onboarding step is announced from the callback given to the spring rather than directly,
    // and is skipped if the screen has been destroyed by then.
    springButtonViewIn([self] {
        if (self)
            OnboardingProcessManager::sharedManager().readyToShowStep(self.data());
    });
}

void ListingTableViewController::resizeToolBar()
{
    // The navigation stack here has no toolbar to hide.
}

// Two addresses that differ in their `key` parameter alone give the same cache key, so a picture
// saved earlier is still found after that parameter changes. For instance, a query of
// zoom=15&key=abc is filed as zoom=15.
QString ListingTableViewController::staticMapCacheKey(const QUrl& url)
{
    QUrl withoutKey(url);
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("key"));
    withoutKey.setQuery(query);
    return platform::ImageLoader::cacheKey(withoutKey);
}

void ListingTableViewController::loadMapImage(const QUrl& url, platform::ImageView* into)
{
    loadStaticMap(url, into);
}

// Looks in the cache first and goes to the network when that has nothing. `into` may be null,
// which fills the cache without showing anything. The completion, if given, runs before this
// method returns when the picture was cached, and otherwise once the load reports its result, even
// a failed one.
void ListingTableViewController::loadStaticMap(
    const QUrl& url, platform::ImageView* into, std::function<void()> completion)
{
    platform::ImageLoader& loader = platform::ImageLoader::shared();
    const QString key = staticMapCacheKey(url);
    const QImage cached = loader.imageFromDiskOrMemory(key);
    if (!cached.isNull()) {
        if (into)
            into->setImage(cached);
        if (completion)
            completion();
        return;
    }
    if (into)
        into->setImage(UIImage::named(QStringLiteral("staticmap")).value_or(QImage()));
    QPointer<platform::ImageView> target(into);
    loader
        .load(url, platform::ImagePriority::High,
            [key, url, target, completion](const platform::ImageLoadResult& result) {
                platform::ImageLoader& shared = platform::ImageLoader::shared();
                // The download was cached under its full address, key included: it moves to the keyless one.
                shared.removeImage(platform::ImageLoader::cacheKey(url));
                // A failed download stores nothing and leaves the placeholder showing, so the next
                // request for this map goes to the network again.
                if (!result.image.isNull()) {
                    shared.store(result.image, result.data, key);
                    if (target)
                        target->setImage(result.image);
                }
                if (completion)
                    completion();
            })
        // The picture is kept in the cache whether or not the screen is still there to show it.
        .detach();
}

void ListingTableViewController::tryPrefetchBuildingLocationImage()
{
    if (!property || !property->location)
        return;
    const std::optional<QUrl> url = CoordinateExtension::googlePreviewImageFromLocation(
        platform::map::Coordinate { property->location->lat, property->location->lng });
    if (!url)
        return;
    loadMapImage(*url, nullptr);
}

void ListingTableViewController::navBarBackButtonTapped()
{
    if (navigationController())
        navigationController()->popViewController(true);
}

void ListingTableViewController::unwindFromSharing()
{
    popSharing = false;
    dim(Direction::out, Qt::black, 0, dimSpeed());
    isDimmed = false;
}

// ---- Tags ----

void ListingTableViewController::updateTagBubblesContainer()
{
    if (property)
        rebuildTagsRow();
}

void ListingTableViewController::itemTagsDidChange()
{
    updateTagBubblesContainer();
    // The header's bubbles show the listing's tags again too: one the user deleted there and the
    // service kept comes back.
    if (propertyInfoHeaderView && propertyInfoHeaderView->tagBubblesContainer)
        propertyInfoHeaderView->configureTagBubblesContainer(this);
}

void ListingTableViewController::removeTagWithIdentifier(const QString& identifier)
{
    // As from the tags row: only this tag goes, and only once the service has taken it off, so a
    // list changed meanwhile elsewhere is never overwritten.
    if (!property)
        return;
    const TagList current = property->tags();
    // The index refers to the copy taken above, so the lookup and the access have to use that same
    // copy. An identifier the listing no longer carries gives no index, and nothing is removed.
    if (const std::optional<int> index = lastTagIndex(current, identifier))
        removeTagFromItem(current.at(*index));
}

// The same names that rowsInSection() tests for emptiness, so an open amenities section has this
// row just when the list has entries.
QStringList ListingTableViewController::tags(TagContainerTableViewCell*)
{
    return additionalAmenityNames();
}

void ListingTableViewController::tagContainerTableViewCellTouched(TagContainerTableViewCell*, platform::Button*)
{
    showAdditionalAmenities = !showAdditionalAmenities;
    if (!property || !tableView)
        return;
    // A folded section has no rows: the names row shows the new state when the section opens.
    const platform::IndexPath namesRow(
        int(Section::propertyFeaturesAndAmenities), int(property->amenitiesWithImages().size()));
    // The names row follows the amenities with images, so its index equals their count: with four
    // of them in rows 0 to 3 it is row 4. The table is asked for its own counts because it may not
    // hold that row at the moment.
    if (namesRow.section >= tableView->numberOfSections() || namesRow.row >= tableView->numberOfRows(namesRow.section))
        return;
    UITableViewExtension::update(
        tableView, UITableViewUpdate::reload, { namesRow }, platform::TableView::RowAnimation::automatic);
}

// ---- Loading ----

void ListingTableViewController::failLoad(const QString& subtitle, std::function<void()> retry)
{
    // Offline, the retry waits silently for networkStatusChanged(), since trying again at once
    // would fail the same way. Online, an alert offers it. The retries passed in check that the
    // screen still exists, because either path can run them much later.
    if (currentlyOffline()) {
        updateConnectionEstablishedHandler(std::move(retry));
        return;
    }
    ViewControllerExtension::presentLoadFailureAlert(this, QStringLiteral("OOPS!"), subtitle, std::move(retry));
}

void ListingTableViewController::loadListingDetails()
{
    if (!property)
        return;
    property->detailsFullyLoaded = false;
    // Stays set until the answer arrives. If the request is cancelled first, the flag remains and
    // recoverAPIRequests() sends the request again on the next appearance.
    isWaitingForPropertiesAPIResponse = true;
    QPointer<ListingTableViewController> self(this);
    // The service merges only an answer it accepted, so a failed one leaves the shown listing as it was.
    propertyDetailRequest = APIClient::sharedClient().propertyDetailsAppend(
        property, [self](APIResponse<std::shared_ptr<Property>> result) {
            if (!self)
                return;
            // The flag and the handle are reset before the outcome is handled, because a failure
            // can lead to a retry that sets both again.
            self->isWaitingForPropertiesAPIResponse = false;
            self->propertyDetailRequest = {};
            if (result.isSuccess() && result.value())
                self->loadListingDetailsDidSucceed(result.value());
            else
                self->loadListingDetailsDidFail();
        });
}

// Puts the full record in place and brings everything that shows it up to date. The order matters:
// the record and the view model first, then the contents derived from them, then the active
// sections, and after those the table reload.
void ListingTableViewController::loadListingDetailsDidSucceed(const std::shared_ptr<Property>& listing)
{
    property = listing;
    const std::shared_ptr<Property> merged = property;
    // An existing view model still holds the earlier listing. If there is none yet, the
    // viewModel() call below creates one from `property`, which is already the new record.
    if (m_viewModel)
        m_viewModel->property = merged;
    loadOpenHouses(merged);
    if (propertyInfoHeaderView) {
        // The header was drawn from what the opener held (a discussion's subject, a building's unit),
        // which may lack the listing's kind or its price per foot: its price words and ribbon are drawn
        // again from the record, so a rental opened that way reads RENT, not ASKING; its rooms and size too,
        // which a discussion's subject gives without the square feet.
        propertyInfoHeaderView->loadPriceLabels(merged);
        propertyInfoHeaderView->loadBasicInformationFields(merged);
        propertyInfoHeaderView->loadStatusRibbon(merged);
        propertyInfoHeaderView->reloadPriceContainer(merged, true);
    }
    // Has to precede determineActivePropertySections(), which hides the more-info section when the
    // model has no such items.
    viewModel().recalculateMoreInfoItems(merged);
    merged->preloadSimilarAndOtherInBuildingImages();
    merged->loadThumbImage();
    merged->buildingRules();
    // A listing handed over without its address (a building's current listings carry only the unit) has
    // its title once the record is in.
    configureNavBar();
    if (propertyInfoHeaderView) {
        propertyInfoHeaderView->loadTitleLabels(merged);
        if (merged->imageListWithoutFloorplans.size() != merged->imageList.size())
            propertyInfoHeaderView->loadFloorPlansButton();
        if (const std::optional<int> index = floorplanIndex(
                propertyInfoHeaderView->collectionViewDataSource.pictures, merged->imageListWithoutFloorplans))
            propertyInfoHeaderView->setFloorplanIndex(*index);
    }
    // Similar listings win over those in the building; if both lists are empty the group stays as
    // it was. The choice precedes sortPreviewListing(), and previewListings is tested after it.
    if (!merged->similar().isEmpty())
        showingTeaserGroup = Teaser::similar;
    else if (!merged->inBuilding().isEmpty())
        showingTeaserGroup = Teaser::inBuilding;
    sortPreviewListing(0);
    hasPreviewListings = !previewListings.isEmpty();
    if (!hasPreviewListings && tableView)
        tableView->setTableFooterView(
            new platform::View(QRectF(0, 0, view()->width(), UIConstants::BuildingTable::Footer::Height)));
    determineActivePropertySections(merged);
    noteAcceptedTags(merged->tags());
    reloadPropertySections();
    updateTagBubblesContainer();
    tableViewContentFullyLoaded = true;
    bounceButtons();
}

void ListingTableViewController::loadListingDetailsDidFail()
{
    QPointer<ListingTableViewController> self(this);
    failLoad(QStringLiteral("SOMETHING WENT WRONG RETRIEVING LISTING INFORMATION"), [self] {
        if (self)
            self->loadListingDetails();
    });
}

void ListingTableViewController::loadCharts()
{
    if (property)
        loadChartsOf(EntityType::property, property->objectId());
}

void ListingTableViewController::loadBuildingDetails()
{
    // A listing with no building id sends no request and leaves the waiting flag untouched, so
    // there is nothing to recover later either.
    if (!property || !property->buildingId)
        return;
    isWaitingForBuildingAPIResponse = true;
    QPointer<ListingTableViewController> self(this);
    buildingDetailRequest = APIClient::sharedClient().buildingDetails(
        *property->buildingId, [self](APIResponse<std::shared_ptr<Building>> result) {
            if (!self)
                return;
            self->isWaitingForBuildingAPIResponse = false;
            self->buildingDetailRequest = {};
            if (result.isSuccess() && result.value())
                self->loadBuildingDetailsDidSucceed(result.value());
            else
                self->loadBuildingDetailsDidFail();
        });
}

void ListingTableViewController::loadBuildingDetailsDidSucceed(const std::shared_ptr<Building>& building)
{
    preFetchedBuilding = building;
    building->preloadMainImage();
    determineActiveBuildingSections(building);
    reloadBuildingSections();
}

void ListingTableViewController::loadBuildingDetailsDidFail()
{
    QPointer<ListingTableViewController> self(this);
    failLoad(QStringLiteral("SOMETHING WENT WRONG RETRIEVING BUILDING INFORMATION"), [self] {
        if (self)
            self->loadBuildingDetails();
    });
}

// The answer's closure holds the listing, so it stays alive while the request runs, and a retry
// after a failure asks for the same one.
void ListingTableViewController::loadOpenHouses(const std::shared_ptr<Property>& listing)
{
    if (!listing)
        return;
    fetchingOpenHouses = true;
    QPointer<ListingTableViewController> self(this);
    openHousesRequest = APIClient::sharedClient().openHousesFor(
        listing, [self, listing](APIResponse<QList<std::shared_ptr<OpenHouse>>> result) {
            if (!self)
                return;
            self->fetchingOpenHouses = false;
            self->openHousesRequest = {};
            if (result.isSuccess())
                self->loadOpenHousesDidSucceed(listing, result.value());
            else
                self->loadOpenHousesDidFail(listing);
        });
}

void ListingTableViewController::loadOpenHousesDidSucceed(
    const std::shared_ptr<Property>&, const QList<std::shared_ptr<OpenHouse>>& openHouses)
{
    if (!property)
        return;
    // The list goes into the listing first: both the section's visibility and its row count are
    // read from property->openHouses.
    property->setOpenHouses(openHouses);
    setSection(Section::openHouses, shouldDisplayOpenHouses(*property));
    reloadOpenHouses();
}

void ListingTableViewController::loadOpenHousesDidFail(const std::shared_ptr<Property>& listing)
{
    QPointer<ListingTableViewController> self(this);
    failLoad(QStringLiteral("SOMETHING WENT WRONG RETRIEVING OPEN HOUSE INFORMATION"), [self, listing] {
        if (self)
            self->loadOpenHouses(listing);
    });
}

// Drops pending requests but leaves their waiting flags alone; recoverAPIRequests() relies on that
// to know what to send again. The handles are emptied so that a second call, for example from the
// destructor after viewWillDisappear(), finds nothing to cancel.
void ListingTableViewController::cancelAPIRequests()
{
    for (APIClient::RequestHandle* request : { &propertyDetailRequest, &buildingDetailRequest, &openHousesRequest }) {
        if (*request)
            (*request)->cancel();
        *request = {};
    }
}

// Sends again just what was still unanswered: leaving the screen while the building request was
// out, with everything else answered, repeats the building request alone.
void ListingTableViewController::recoverAPIRequests()
{
    if (fetchingOpenHouses)
        loadOpenHouses(property);
    if (isWaitingForBuildingAPIResponse)
        loadBuildingDetails();
    if (isWaitingForPropertiesAPIResponse)
        loadListingDetails();
}

void ListingTableViewController::reloadPropertySections()
{
    if (tableView)
        tableView->reloadData();
}

void ListingTableViewController::reloadOpenHouses()
{
    reloadTableView({ int(Section::openHouses) }, platform::TableView::RowAnimation::fade);
}

void ListingTableViewController::reloadBuildingSections()
{
    reloadTableView({ int(Section::buildingInfo) }, platform::TableView::RowAnimation::fade);
}

// Gives the page of the first picture that is not in the list without floor plans. For pictures A,
// B and a floor plan F the wrapped strip is F, A, B, F, A; pages 1 to 3 are searched and the
// answer is 3, where starting at page 0 would find the copy. An empty strip makes the last index
// -1, so the loop does not run and there is no answer.
std::optional<int> ListingTableViewController::floorplanIndex(
    const QList<QUrl>& pictures, const QList<QUrl>& imageListWithoutFloorplans)
{
    // A strip of two or more pictures is wrapped: page 0 repeats the last picture, so it is not searched.
    const int first = pictures.size() >= 3 ? 1 : 0;
    const int last = pictures.size() >= 3 ? int(pictures.size()) - 2 : int(pictures.size()) - 1;
    for (int index = first; index <= last; ++index) {
        if (!imageListWithoutFloorplans.contains(pictures.at(index)))
            return index;
    }
    return std::nullopt;
}

// ---- Sections ----

void ListingTableViewController::setSection(Section section, bool active)
{
    if (active)
        activeSections.insert(section);
    else
        activeSections.remove(section);
}

bool ListingTableViewController::shouldDisplayPropertyAbout(const Property& listing) const
{
    return listing.marketingDescription && !listing.marketingDescription->isEmpty();
}

// The names come from `property`, not from the argument, so `property` has to be the same listing
// before this is asked. loadListingDetailsDidSucceed() sees to that by replacing it first.
bool ListingTableViewController::shouldDisplayFeaturesAndAmenities(const Property& listing) const
{
    return !listing.amenitiesWithImages().isEmpty() || !additionalAmenityNames().isEmpty();
}

bool ListingTableViewController::shouldDisplayMoreInfoItems(const std::shared_ptr<Property>& listing)
{
    return !viewModel().moreInfoItems(listing).isEmpty();
}

bool ListingTableViewController::shouldDisplayBuildingRules(const Property&) const
{
    return false;
}

bool ListingTableViewController::shouldDisplayBrokerPrivate(const Property&) const
{
    return false;
}

bool ListingTableViewController::shouldDisplayAgentInformation(const Property& listing) const
{
    return !listing.agents.isEmpty();
}

// For sales with a total of at least 1.0 and at least one part that is not zero. A total of 3200
// made up of a mortgage payment alone shows the calculator; a total of 800 with tax, additional
// monthlies and mortgage all at 0 does not, nor does a rental.
bool ListingTableViewController::shouldDisplayCalculatorCell(const Property& listing) const
{
    return !listing.isRental && listing.totalMonthlyPayment >= 1.0
        && (listing.tax != 0 || listing.additionalMonthlies != 0 || listing.monthlyMortgagePayment != 0);
}

bool ListingTableViewController::shouldDisplayLocation(const Property&) const
{
    return property && property->location && iPhone();
}

bool ListingTableViewController::shouldDisplayNearbyStations(const Property& listing) const
{
    return !listing.nearbyStations().isEmpty();
}

bool ListingTableViewController::shouldDisplayOpenHouses(const Property& listing) const
{
    return !listing.openHouses.isEmpty();
}

// Empty both when there is no listing and when no amenity lacks an image. Null entries are left
// out, so whether the names row exists depends on this list and not on the size of
// amenitiesWithoutImages().
QStringList ListingTableViewController::additionalAmenityNames() const
{
    QStringList names;
    if (!property)
        return names;
    for (const auto& amenity : property->amenitiesWithoutImages()) {
        if (amenity)
            names.append(amenity->name());
    }
    return names;
}

// Decides the few sections that can be filled from the opener's listing before the full record
// arrives. With no listing it returns early, and the sections inserted above stay active. Most
// others wait for determineActivePropertySections().
void ListingTableViewController::determineInitialActivePropertySections(const std::shared_ptr<Property>& listing)
{
    if (iPhone())
        activeSections.insert(Section::propertyArea);
    activeSections.insert(Section::propertyAbout);
    if (!listing)
        return;
    if (!shouldDisplayPropertyAbout(*listing))
        activeSections.remove(Section::propertyAbout);
    if (!shouldDisplayLocation(*listing))
        activeSections.remove(Section::propertyArea);
}

// Decides again from the full record, and since setSection() also removes, a section shown earlier
// can vanish. Open houses and building information are missing here because their own requests
// settle them. The argument has to be the current `property`, which some of the tests read
// directly.
void ListingTableViewController::determineActivePropertySections(const std::shared_ptr<Property>& listing)
{
    if (!listing)
        return;
    setSection(Section::propertyAbout, shouldDisplayPropertyAbout(*listing));
    setSection(Section::propertyFeaturesAndAmenities, shouldDisplayFeaturesAndAmenities(*listing));
    setSection(Section::propertyMoreInfoItems, shouldDisplayMoreInfoItems(listing));
    setSection(Section::buildingRules, shouldDisplayBuildingRules(*listing));
    setSection(Section::brokerPrivate, shouldDisplayBrokerPrivate(*listing));
    setSection(Section::agentInformation, shouldDisplayAgentInformation(*listing));
    setSection(Section::calculator, shouldDisplayCalculatorCell(*listing));
    setSection(Section::propertyArea, shouldDisplayLocation(*listing));
    setSection(Section::station, shouldDisplayNearbyStations(*listing));
    setSection(Section::unitHistory, !listing->unitSaleHistories().isEmpty() || !listing->unitRentalHistories().isEmpty());
    activeSections.insert(Section::teaser);
    activeSections.insert(Section::teaserTitle);
}

void ListingTableViewController::determineActiveBuildingSections(const std::shared_ptr<Building>& building)
{
    if (building)
        activeSections.insert(Section::buildingInfo);
}

// Counts rows without looking at activeSections, except for the agent row, and notes the result in
// rowsPerSection. Folding matters just to the cases that test `collapsed`; the calculator and the
// area, for instance, have their one row either way.
int ListingTableViewController::rowsInSection(int index)
{
    const std::optional<Section> section = sectionFromRawValue(index);
    if (!section)
        return 0;
    const bool collapsed = collapsedSections.contains(index);
    int rows = 0;
    switch (*section) {
    case Section::tagsContainer:
        rows = 1;
        break;
    case Section::openHouses:
        // At most six are listed: nine open houses give 6 rows, two give 2.
        rows = collapsed || !property ? 0 : std::min(int(property->openHouses.size()), 6);
        break;
    case Section::propertyAbout:
        rows = collapsed ? 0 : 1;
        break;
    case Section::propertyFeaturesAndAmenities:
        // One extra row holds all the additional names together: four amenities with images and
        // three without give 5 rows, and four with no others give 4.
        // tagContainerTableViewCellTouched() counts on that row being the last.
        rows = collapsed || !property
            ? 0
            : int(property->amenitiesWithImages().size()) + (additionalAmenityNames().isEmpty() ? 0 : 1);
        break;
    case Section::unitHistory:
        rows = collapsed ? 0 : 1;
        break;
    case Section::propertyMoreInfoItems:
        rows = collapsed || !property ? 0 : int(viewModel().moreInfoItems(property).size());
        break;
    case Section::station:
        rows = collapsed || !property ? 0 : int(property->nearbyStations().size());
        break;
    case Section::buildingRules:
    case Section::brokerPrivate:
        rows = 0;
        break;
    case Section::calculator:
        rows = 1;
        break;
    case Section::agentInformation:
        rows = isActive(Section::agentInformation) ? 1 : 0;
        break;
    case Section::buildingInfo:
        rows = 1;
        break;
    case Section::parties:
        rows = property ? int(property->parties.size()) : 0;
        break;
    case Section::listingCharts:
    case Section::propertyArea:
        rows = 1;
        break;
    case Section::teaserTitle:
        rows = 0;
        break;
    case Section::teaser:
        // One row more than there are previews, so the section has a row even when the list is
        // empty: 0 previews give 1 row, 5 give 6.
        rows = int(previewListings.size()) + 1;
        break;
    }
    rowsPerSection.insert(*section, rows);
    return rows;
}

// ---- Keyboard ----

void ListingTableViewController::adjustForKeyboard(const platform::Notification& notification)
{
    const std::optional<double> height = insetForKeyboard(tableView, notification);
    if (!height)
        return;
    keyboardHeight = *height;
    for (const platform::IndexPath& path : tableView->indexPathsForVisibleRows()) {
        if (path.section != int(Section::teaser))
            continue;
        // When teaser rows are in view, their section is reloaded and its title scrolled to the
        // top. One match is enough, so the loop stops there instead of reloading once for each
        // visible row.
        reloadTableView(teaserSectionIndexSet);
        scroll(tableView, teaserTitleSectionIndexPath, platform::TableView::ScrollPosition::top, true);
        break;
    }
}

void ListingTableViewController::dismissKeyboard()
{
    dismissKeyboardInView();
}

void ListingTableViewController::hideKeyboardWhenTappedAround()
{
    QPointer<ListingTableViewController> self(this);
    auto* tap = new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->dismissKeyboard();
    });
    // Taps still reach the rows and buttons beneath; otherwise a recognized tap would cancel their
    // touches while closing the keyboard.
    tap->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(tap);
}

void ListingTableViewController::scrollViewWillBeginDragging(platform::ScrollView*)
{
    dismissKeyboard();
}
