/*
 * Drives the detail screen of one building, which is either handed over or fetched by its id. Both
 * ways meet in setBuilding() followed by buildingDetailsArrived(), which picks the active or past
 * listings, fills previewListings, starts the map and chart loads and works out the sections. A
 * failed fetch puts up the no-internet panel; its button, the alert and networkStatusChanged()
 * lead back to loadBuildingDetails(), held in check by m_hasBuildingDetails and
 * isWaitingForAPIResponse. On an iPhone further screens are pushed or presented from here,
 * elsewhere they go through NavigationManager.
 */
#include "Veltmoor/Detail/BuildingTableViewController.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Constants/UIConstantsListing.h"
#include "Veltmoor/Detail/BuildingTableViewHeader.h"
#include "Veltmoor/Detail/HistoricalTransactionsViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Extension/Location.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/TileModel.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Network/DeviceReachability.h"
#include "Veltmoor/People/MessagesViewController.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/Tags/Tag.h"
#include "Veltmoor/Tags/TagsViewController.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/CircleButton.h"
#include "Veltmoor/Views/Misc/UIStackViewSeparator.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUtils/DebugLog.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Accessibility.h"

#include <QApplication>

#include <algorithm>

namespace {

bool iPhone()
{
    return DeviceManager::sharedInstance().iPhone();
}

} // namespace

int BuildingTableViewController::sectionCount()
{
    // Counts upwards from 0 until sectionFromRawValue() refuses a value, once, and keeps the
    // result. This needs the first section to have the raw value 0; with a higher one the loop
    // would stop at once and give 0.
    static const int count = [] {
        int raw = 0;
        while (sectionFromRawValue(raw))
            ++raw;
        return raw;
    }();
    return count;
}

std::optional<BuildingTableViewController::Section> BuildingTableViewController::sectionFromRawValue(int rawValue)
{
    // Accepts the whole range between the two named sections, so these must stay the first and the
    // last case and the values between them must have no gaps. A case added after `teaser` would
    // be refused here and left out of sectionCount().
    if (rawValue < int(Section::tagsContainer) || rawValue > int(Section::teaser))
        return std::nullopt;
    return Section(rawValue);
}

QString BuildingTableViewController::reuseIdentifier(Section section)
{
    namespace Ids = Constants::CellIdentifiers;
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a newly added section. The empty string after the switch is for values outside the enum.
    switch (section) {
    case Section::tagsContainer:
        return platform::typeName<TagsContainerTableViewCell>();
    case Section::buildingArea:
        return Ids::AreaCellIdentifier;
    case Section::buildingAbout:
        return Ids::AboutCellIdentifier;
    // Both sections share one identifier, so they are drawn with the same kind of cell.
    case Section::buildingFeaturesAndAmenities:
    case Section::buildingAndLot:
        return Ids::AmenitiesCellIdentifier;
    case Section::managementAndContacts:
        return Ids::BuildingContactsTableViewCellIdentifier;
    case Section::buildingRules:
        return Ids::BuildingRulesTableViewCellIdentifier;
    case Section::valuation:
        return Ids::ValuationCellIdentifier;
    case Section::station:
        return Ids::NearbyStationsIdentifier;
    case Section::historicals:
        return Ids::HistoricalsIdentifier;
    case Section::buildingCharts:
        return Ids::AnalyticsTableViewCellIdentifier;
    case Section::teaserTitle:
        return Ids::EmptyCellIdentifier;
    case Section::teaser:
        return Ids::PropertyTeaserIdentifier;
    }
    return {};
}

BuildingTableViewController::BuildingTableViewController(QObject* parent)
    : BaseListingDetailViewController(parent)
{
    registerSegues();
    addUnwindAction(Constants::SegueIdentifier::UnwindFromSharing, [this](platform::StoryboardSegue&) {
        unwindFromSharing();
    });
}

BuildingTableViewController::~BuildingTableViewController()
{
    // The building's answer has no screen left to go to. A tag-list update on its way is left to
    // finish: the user's change reaches the service.
    if (buildingDetailRequest)
        buildingDetailRequest->cancel();
    DebugLog::line(QStringLiteral("DEINIT BUILDING TABLE FOR ")
        + (m_building && m_building->displayAddress ? *m_building->displayAddress : QStringLiteral("nil")));
    // Clears the entry only while it still points here: another building screen may have
    // registered itself since, in its own configureOnboarding().
    if (OnboardingProcessManager::sharedManager().buildingTableViewController == this)
        OnboardingProcessManager::sharedManager().buildingTableViewController = nullptr;
}

// Comes before buildingDetailsArrived(), which reads m_building. Raising m_hasBuildingDetails ends
// the retries and lets viewDidAppear() bring in the share button.
void BuildingTableViewController::setBuilding(const std::shared_ptr<Building>& building)
{
    m_building = building;
    m_hasBuildingDetails = true;
    // Sharing from here hands on the main photo: asked for now, it is there when it is needed.
    if (m_building)
        m_building->requestMainImage();
}

// ---- Life cycle ----

void BuildingTableViewController::loadView()
{
    platform::View* root = makeDetailViews(this, this);
    sharingButton = new CircleButton(QRectF(0, 0, 60, 60), buttonView);
    platform::Accessibility::setName(sharingButton, QStringLiteral("Share"));
    setView(root);
}

void BuildingTableViewController::viewDidLayoutSubviews()
{
    BaseListingDetailViewController::viewDidLayoutSubviews();
    layoutDetailViews();
    // The panel was made to the table's frame, so it has to follow when that frame changes, for
    // instance on rotation.
    if (noInternetScreen)
        noInternetScreen->updatePlacement(tableView->frame());
}

void BuildingTableViewController::viewDidLoad()
{
    BaseListingDetailViewController::viewDidLoad();
    delegate = this;
    configureNavBar();
    configureTableView();
    configureNotifications();
    configureOnboarding();
    // A screen made with a building already set shows it as one handed over.
    if (!preFetchedBuilding && m_building)
        preFetchedBuilding = m_building;
    // A building in hand is shown without a request; otherwise it is fetched by buildingId, which
    // must have been set before the view loads.
    if (preFetchedBuilding) {
        setBuilding(preFetchedBuilding);
        buildingDetailsArrived();
        bool whole = false;
        // The object id is text, and buildingId is set only when all of it is a number: "1234"
        // gives 1234, while "12a" leaves buildingId empty.
        const int id = preFetchedBuilding->objectId().toInt(&whole, 10);
        buildingId = whole ? std::optional<int>(id) : std::nullopt;
        platform::services::CrashReporter::shared().leaveBreadcrumb(
            QStringLiteral("Navigating to %1, building ID: %2")
                .arg(QStringLiteral("BuildingTableViewController"), preFetchedBuilding->objectId()));
    } else {
        loadBuildingDetails();
    }
    screenWidth = view()->bounds().width();
    // Runs after the load has begun. With a request on its way isWaitingForAPIResponse is already
    // true, so this call does not send a second one.
    networkStatusChanged(nullptr);
    buttonViewBottomConstant = -200;
    configureShareButton();
}

void BuildingTableViewController::viewWillAppear(bool animated)
{
    BaseListingDetailViewController::viewWillAppear(animated);
    // The navigation stack here has no toolbar to hide.
}

void BuildingTableViewController::viewDidAppear(bool animated)
{
    BaseListingDetailViewController::viewDidAppear(animated);
    // A building handed over is there at the first appearance and the button comes in here. For
    // one still being fetched, the request's completion does it instead.
    if (m_hasBuildingDetails)
        bounceButtons();
    observeKeyboard();
}

void BuildingTableViewController::viewWillDisappear(bool animated)
{
    BaseListingDetailViewController::viewWillDisappear(animated);
    // When the screen was opened from the tags screen, that one is told to fetch its tags again,
    // since they may have been edited here. For any other parent, or none, the cast gives null.
    if (auto* tags = dynamic_cast<TagsViewController*>(parentVC.data()))
        tags->refetchTags = true;
    // The HUD is shared, so it is taken down on leaving, even if a request of this screen is still
    // running.
    ZarHUD::sharedHUD().hide(true);
    dismissKeyboard();
    stopObservingKeyboard();
}

int BuildingTableViewController::supportedOrientations() const
{
    return detailOrientations(DeviceManager::sharedInstance().iPhone(), isShowingPhotoGallery());
}

void BuildingTableViewController::networkStatusChanged(const platform::Notification* notification)
{
    // Loads only when online, with no building yet and no request under way. This is how a load
    // that failed offline is repeated once the network is back.
    if (DeviceReachability::isOnline() && !m_hasBuildingDetails && !isWaitingForAPIResponse)
        loadBuildingDetails();
    BaseListingDetailViewController::networkStatusChanged(notification);
}

platform::TableView* BuildingTableViewController::tableViewFor(BaseListingDetailViewController*)
{
    return tableView.data();
}

Entity BuildingTableViewController::getEntity(BaseListingDetailViewController*)
{
    return Entity(m_building);
}

platform::IndexPath BuildingTableViewController::tagsContainerCellIndexPath(BaseListingDetailViewController*)
{
    return platform::IndexPath(int(Section::tagsContainer), 0);
}

// ---- Set-up ----

void BuildingTableViewController::configureNavBar()
{
    // The navigation stack here has no toolbar to make opaque.
}

void BuildingTableViewController::configureNotifications()
{
    // The base screen already calls networkStatusChanged() on a reachability change and when the
    // application becomes active; observing them here too would only ask twice.
}

// ---- Loading ----

void BuildingTableViewController::loadBuildingDetails()
{
    // Without an id there is nothing to ask for. The waiting flag is lowered and the panel shown,
    // so its button can try again later.
    if (!buildingId) {
        DebugManager::debug(QStringLiteral("buildingId is nil"));
        isWaitingForAPIResponse = false;
        showNoInternetScreen();
        return;
    }
    ZarHUD::sharedHUD().show();
    // Raised before the request goes out, so that networkStatusChanged() and the panel's button
    // hold back until the answer has come.
    isWaitingForAPIResponse = true;
    // The answer may come after the screen is gone, so the callbacks hold a guarded pointer and
    // test it before they touch a member.
    QPointer<BuildingTableViewController> self(this);
    buildingDetailRequest = APIClient::sharedClient().buildingDetails(
        qint64(*buildingId), [self](APIResponse<std::shared_ptr<Building>> result) {
            // The HUD ends with the request, also when the screen went first (its going cancels the request).
            if (!self) {
                ZarHUD::sharedHUD().hide(true);
                return;
            }
            // A successful answer that carries a null building counts as a failure too, since the
            // lines below dereference it.
            const bool succeeded = result.isSuccess() && result.value();
            if (succeeded) {
                self->setBuilding(result.value());
                self->buildingDetailsArrived();
                platform::services::CrashReporter::shared().leaveBreadcrumb(
                    QStringLiteral("Navigating to %1, building ID: %2")
                        .arg(QStringLiteral("BuildingTableViewController"), result.value()->objectId()));
            }
            // Lowered before loadBuildingDetailsDidFail() is reached, because the retry offered
            // there runs only when no request is pending.
            self->isWaitingForAPIResponse = false;
            // The HUD stays for a minimum time, and the share button waits for it to go. The
            // screen may close in that interval, hence the second test of `self`.
            ZarHUD::sharedHUD().hideAfterDelay(loadingScreenMinimumTimoutDuration, [self](bool) {
                if (!self)
                    return;
                // Only a screen with a building offers to share it.
                self->buttonViewBottomConstant = -200;
                if (self->m_hasBuildingDetails)
                    self->bounceButtons();
            });
            // The finished request is dropped before the failure path runs. A retry from there
            // stores its own handle in this member, which a later reset would wipe out.
            self->buildingDetailRequest = {};
            if (!succeeded)
                self->loadBuildingDetailsDidFail();
        });
}

void BuildingTableViewController::loadBuildingDetailsDidFail()
{
    // The panel goes up for every failure; the alert is added only when the device is online and
    // the fault lies elsewhere.
    showNoInternetScreen();
    // Offline the panel says it all and the load runs again when the network returns.
    if (currentlyOffline() || !DeviceReachability::isOnline())
        return;
    QPointer<BuildingTableViewController> self(this);
    ViewControllerExtension::presentLoadFailureAlert(
        this, QStringLiteral("OOPS!"), QStringLiteral("SOMETHING WENT WRONG RETRIEVING BUILDING INFORMATION"), [self] {
            // Tested again at the moment of the tap: while the alert was open, the network
            // callback may have started a load or even brought the building.
            if (self && !self->m_hasBuildingDetails && !self->isWaitingForAPIResponse)
                self->loadBuildingDetails();
        });
}

void BuildingTableViewController::showNoInternetScreen()
{
    // At most one panel exists at a time, and it takes its place from the table, so before the
    // table is made there is nothing to do.
    if (noInternetScreen || !tableView)
        return;
    const QRectF frame = tableView->frame();
    noInternetScreen = EmptyScreen::instanceFromNibWithType(EmptyScreenType::noInternet, this, frame, frame.center());
    if (!noInternetScreen)
        return;
    view()->addSubview(noInternetScreen);
    // The panel was just added on top of everything, so the button view is raised above it again.
    view()->bringSubviewToFront(buttonView);
    noInternetScreen->show();
}

void BuildingTableViewController::hideNoInternetScreen()
{
    if (!noInternetScreen)
        return;
    noInternetScreen->removeFromSuperview();
    // deleteLater() leaves the deletion to the event loop, so a call that began in the panel's own
    // button can still return through it. Clearing the pointer lets a later failure build a new
    // panel.
    noInternetScreen->deleteLater();
    noInternetScreen = nullptr;
}

void BuildingTableViewController::buttonTapped(EmptyScreen*)
{
    if (!m_hasBuildingDetails && !isWaitingForAPIResponse)
        loadBuildingDetails();
}

void BuildingTableViewController::buildingDetailsArrived()
{
    // This copy keeps the building alive to the end of the method, whatever the calls below do
    // with m_building.
    const std::shared_ptr<Building> shown = m_building;
    if (!shown)
        return;
    hideNoInternetScreen();
    if (iPhone() && !shown->activeListings.isEmpty())
        loadCharts();
    // Active listings win over past ones. With neither, m_showingSubsection keeps its earlier
    // value and the preview list comes out empty.
    m_showingActive = !shown->activeListings.isEmpty();
    m_showingPast = !shown->pastListings.isEmpty();
    if (m_showingActive)
        m_showingSubsection = Subsection::active;
    else if (m_showingPast)
        m_showingSubsection = Subsection::past;
    if (!m_searchText.isEmpty() && m_showingPast) {
        // A unit asked for that only the past listings hold shows them.
        auto holdsUnit = [this](const QList<std::shared_ptr<Property>>& listings) {
            return std::any_of(listings.begin(), listings.end(),
                [this](const std::shared_ptr<Property>& listing) { return listing && listing->contains(m_searchText); });
        };
        // Searching for "12B" when only a past listing contains it switches to the past half. If
        // an active listing contains it as well, or none does, the choice made above stands.
        if (!holdsUnit(shown->activeListings) && holdsUnit(shown->pastListings))
            m_showingSubsection = Subsection::past;
    }
    // Needs the half chosen above, because it fills previewListings from getPreviewListings();
    // hasPreviewListings on the next line depends on that result.
    sortPreviewListing(0);
    hasPreviewListings = !previewListings.isEmpty();
    if (!hasPreviewListings && tableView)
        tableView->setTableFooterView(
            new platform::View(QRectF(0, 0, view()->width(), UIConstants::BuildingTable::Footer::Height)));
    if (shown->location) {
        mapUrl = CoordinateExtension::googlePreviewImageFromLocation(
            platform::map::Coordinate { shown->location->lat, shown->location->lng });
        if (mapUrl) {
            QPointer<BuildingTableViewController> self(this);
            // The map picture arrives later and perhaps after the screen has gone, so the table is
            // reloaded only if both still exist.
            ListingTableViewController::loadStaticMap(*mapUrl, mapImage, [self] {
                if (self && self->tableView)
                    self->tableView->reloadData();
            });
        }
    }
    // Comes before determineActiveSections(), which looks at the building's amenities to decide
    // whether their section is shown.
    shown->recalculateAmenities();
    shown->preloadImages();
    shown->preloadActiveSalesAndPastListingsMainImages();
    noteAcceptedTags(shown->tags());
    loadTableHeader();
    updateTagBubblesContainer();
    determineActiveSections(shown);
    if (tableView)
        tableView->reloadData();
}

void BuildingTableViewController::loadCharts()
{
    if (m_building)
        loadChartsOf(EntityType::building, m_building->objectId());
}

void BuildingTableViewController::sortPreviewListing(int option)
{
    m_selectedSortOption = option;
    if (m_building) {
        // Sorts the building's own lists in place, active and past alike, so the order holds when
        // the other half is shown. Options 0 and 1 both sort by price and differ in the flag; an
        // unknown option leaves the order as it is.
        for (QList<std::shared_ptr<Property>>* listings : { &m_building->activeListings, &m_building->pastListings }) {
            switch (option) {
            case 0:
                Property::sortPropertiesByPrice(*listings, false);
                break;
            case 1:
                Property::sortPropertiesByPrice(*listings, true);
                break;
            case 2:
                Property::sortPropertiesByDate(*listings, false);
                break;
            case 3:
                Property::sortPropertiesByBedrooms(*listings, false);
                break;
            default:
                break;
            }
        }
    }
    // With a filter set, the search rebuilds previewListings from the sorted lists and also
    // reloads and scrolls the table.
    if (!m_searchText.isEmpty()) {
        searchPreviewListing(m_searchText);
        return;
    }
    const QList<std::shared_ptr<Property>> all = getPreviewListings();
    // With 12 listings and a limit of 5 the first five remain; a shorter list stays whole. The
    // lower bound of 0 matters because mid() takes a length of -1 to mean all the rest.
    previewListings = m_showMorePreviewListings ? all : all.mid(0, std::max(0, numberOfShowMorePreviewListings()));
}

void BuildingTableViewController::showListingsOfUnit(const QString& unit)
{
    // Only stores the filter: buildingDetailsArrived() applies it, so this has to be called before
    // the building arrives. Text made of spaces alone is trimmed to nothing and sets no filter.
    m_searchText = unit.trimmed();
    // As a filter typed into the field: it looks through every listing of the shown half.
    m_showMorePreviewListings = !m_searchText.isEmpty();
}

QList<std::shared_ptr<Property>> BuildingTableViewController::getPreviewListings() const
{
    if (!m_building)
        return {};
    return m_showingSubsection == Subsection::past ? m_building->pastListings : m_building->activeListings;
}

void BuildingTableViewController::searchPreviewListing(const QString& text)
{
    m_searchText = text;
    QList<std::shared_ptr<Property>> matching;
    for (const std::shared_ptr<Property>& listing : getPreviewListings()) {
        // Null entries are dropped here, so a filtered list holds real listings only.
        if (listing && listing->contains(text))
            matching.append(listing);
    }
    previewListings
        = m_showMorePreviewListings ? matching : matching.mid(0, std::max(0, numberOfShowMorePreviewListings()));
    // The list is replaced before the reload because the rows index into it:
    // itemSelectedAtRealIndex() uses a cell's tag as a position in previewListings.
    reloadTableView(teaserSectionIndexSet);
    scroll(teaserTitleSectionIndexPath, true);
}

// ---- Share button, onboarding and actions ----

void BuildingTableViewController::configureShareButton()
{
    if (!sharingButton)
        return;
    const std::optional<QImage> share = UIImage::named(QStringLiteral("share"));
    // Without its picture the button is hidden and gets no tap action.
    if (!share) {
        sharingButton->setHidden(true);
        return;
    }
    sharingButton->icon = *share;
    sharingButton->setupWithRadius(30, Qt::black, Qt::white);
    sharingButton->setAlpha(0.8);
    QPointer<BuildingTableViewController> self(this);
    sharingButton->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control*) {
        if (self)
            self->shareButtonTapped();
    });
}

void BuildingTableViewController::bounceButtons()
{
    springButtonViewIn();
}

void BuildingTableViewController::configureOnboarding()
{
    // The manager keeps a plain reference to this screen, which the destructor takes back.
    OnboardingProcessManager::sharedManager().buildingTableViewController = this;
    coachMarks = std::make_unique<CoachMarksController>();
    coachMarks->dataSource = this;
    coachMarks->setupGeneralSettings();
}

void BuildingTableViewController::navBarBackButtonTapped()
{
    if (navigationController())
        navigationController()->popViewController(true);
}

void BuildingTableViewController::moreTransactions()
{
    platform::ViewController* made = StoryboardNames::viewController(
        StoryboardName::historicalTransactions, Constants::ViewControllerIdentifiers::historicalTransactions);
    auto* list = dynamic_cast<HistoricalTransactionsViewController*>(made);
    // The cast fails both when nothing was made and when the screen is of another type. Deleting
    // `made` covers both, as deleting null does nothing.
    if (!list) {
        delete made;
        return;
    }
    list->parentVC = this;
    if (iPhone()) {
        // A push hands the screen to the navigation stack. Without a stack nobody would take it
        // over, so it is deleted here.
        if (navigationController())
            navigationController()->pushViewController(list, true);
        else
            delete list;
        return;
    }
    auto* navigation = new platform::NavigationController(list);
    navigation->navigationBar()->setTranslucent(true);
    NavigationManager::sharedInstance().currentStateShouldUpdateInspectorViewWith(navigation);
}

void BuildingTableViewController::presentMessagesViewController(const ShortContact* withDisplayedContact)
{
    // The dimming is lifted first, so it ends even when one of the early returns below opens
    // nothing.
    dim(Direction::out, Qt::black, 0, dimSpeed());
    isDimmed = false;
    // The discussions are about a building: without one there is nothing to open.
    if (!m_building)
        return;
    if (iPhone()) {
        platform::ViewController* made = StoryboardNames::viewController(
            StoryboardName::conversations, Constants::ViewControllerIdentifiers::Messages);
        auto* navigation = dynamic_cast<platform::NavigationController*>(made);
        // The messages screen is expected inside a navigation controller. If either is missing or
        // of another type, this is null and whatever was made is deleted.
        auto* messages = navigation ? dynamic_cast<MessagesViewController*>(navigation->topViewController()) : nullptr;
        if (!messages) {
            delete made;
            return;
        }
        // Context and parent are set before presenting, so the screen has its building when it
        // comes up.
        messages->context = m_building;
        messages->parentVC = this;
        present(navigation, true);
        return;
    }
    // A null contact opens the building's discussions in general, any other opens them for that
    // contact.
    if (withDisplayedContact)
        NavigationManager::sharedInstance().shouldPresentDiscussionsInterface(m_building, *withDisplayedContact);
    else
        NavigationManager::sharedInstance().shouldPresentDiscussionsInterface(m_building);
}

void BuildingTableViewController::presentContactsViewController()
{
    // On an iPhone this returns before the dimming is touched, so the call has no effect there at
    // all.
    if (iPhone())
        return;
    dim(Direction::out, Qt::black, 0, dimSpeed());
    isDimmed = false;
    platform::NavigationController* navigation = Storyboard::Instantiate::ContactsVC();
    if (!navigation)
        return;
    // When the top screen is not the user list, the navigation controller is still shown, but
    // without sharing mode or context.
    if (auto* list = dynamic_cast<VeltmoorUserListViewController*>(navigation->topViewController())) {
        list->shouldPerformFadeDismiss = false;
        list->shareMode = true;
        list->context = m_building;
    }
    NavigationManager::sharedInstance().currentStateShouldUpdateInspectorViewWith(navigation);
}

void BuildingTableViewController::unwindFromSharing()
{
    popSharing = false;
    dim(Direction::out, Qt::black, 0, dimSpeed());
    isDimmed = false;
}

// ---- Sections ----

void BuildingTableViewController::determineActiveSections(const std::shared_ptr<Building>& building)
{
    if (!building)
        return;
    // Sections are only added, and m_lastSection only rises, so a second call builds on the result
    // of the first.
    auto add = [this](Section section, bool shown) {
        if (shown)
            m_activeSections.insert(section);
    };
    add(Section::tagsContainer, true);
    add(Section::buildingAbout, shouldDisplayBuildingAbout(*building));
    add(Section::buildingArea, shouldDisplayBuildingArea(*building));
    add(Section::buildingFeaturesAndAmenities, shouldDisplayFeaturesAndAmenities(*building));
    add(Section::buildingAndLot, shouldDisplayLot());
    add(Section::valuation, shouldDisplayValuation(*building));
    add(Section::station, shouldDisplayStations(*building));
    add(Section::historicals, shouldDisplayHistoricals(*building));
    add(Section::managementAndContacts, shouldDisplayManagementAndContact(*building));
    add(Section::buildingRules, shouldDisplayBuildingRules(*building));
    // The title and the teaser have the same condition, so they appear or stay away together.
    add(Section::teaserTitle, shouldDisplayTeaser(*building));
    add(Section::teaser, shouldDisplayTeaser(*building));
    // Leaves m_lastSection at the highest raw value among the active sections, so it follows the
    // order of the enum and not that of the calls above.
    for (Section section : m_activeSections)
        m_lastSection = std::max(m_lastSection, int(section));
}

bool BuildingTableViewController::shouldDisplayBuildingAbout(const Building& building) const
{
    return building.buildingDescription && !building.buildingDescription->isEmpty();
}

bool BuildingTableViewController::shouldDisplayBuildingRules(Building& building) const
{
    return !building.buildingRules().isEmpty();
}

bool BuildingTableViewController::shouldDisplayBuildingArea(const Building& building) const
{
    // Needs a known location and an iPhone; on other devices the section is left out.
    return building.location.has_value() && iPhone();
}

bool BuildingTableViewController::shouldDisplayFeaturesAndAmenities(Building& building) const
{
    return !building.amenities().isEmpty();
}

bool BuildingTableViewController::shouldDisplayValuation(const Building& building) const
{
    // A missing assessment and one whose current value is 0 are treated alike: no section.
    return building.assessedValue && building.assessedValue->current > 0;
}

bool BuildingTableViewController::shouldDisplayManagementAndContact(const Building& building) const
{
    return !building.contactInformation.isEmpty();
}

bool BuildingTableViewController::shouldDisplayStations(const Building& building) const
{
    return !building.nearbyStations.isEmpty();
}

bool BuildingTableViewController::shouldDisplayHistoricals(const Building& building) const
{
    return !building.historicals.isEmpty();
}

bool BuildingTableViewController::shouldDisplayTeaser(const Building& building) const
{
    return !building.pastListings.isEmpty() || !building.activeListings.isEmpty();
}

void BuildingTableViewController::similarListingTableViewCell(SimilarListingTableViewCell* cell, platform::Button*)
{
    if (cell)
        itemSelectedAtRealIndex(cell->tag());
}

void BuildingTableViewController::itemSelectedAtRealIndex(int row)
{
    // The row comes from a cell's tag and the list may have become shorter since, so both the
    // range and the entry are tested before use.
    if (row < 0 || row >= previewListings.size() || !previewListings.at(row))
        return;
    const std::shared_ptr<Property> listing = previewListings.at(row);
    if (!iPhone()) {
        NavigationManager::sharedInstance().willNavigateToProperty(listing, true);
        return;
    }
    ListingTableViewController* screen = ViewControllerExtension::listingTableViewController();
    if (!screen)
        return;
    // Without a navigation stack nothing would take ownership of the new screen, so it is deleted.
    if (!navigationController()) {
        delete screen;
        return;
    }
    screen->setHidesBottomBarWhenPushed(true);
    // The listing is set before the push, since pushing can make the screen load its view.
    screen->property = listing;
    screen->enableReportWizard = enableReportWizard;
    navigationController()->pushViewController(screen, true);
}

void BuildingTableViewController::presentEditTagsView()
{
    if (m_building)
        presentEditTagsViewController();
}

void BuildingTableViewController::toggleFavourite()
{
    presentEditTagsView();
}

// A tap inside a section leaves it as it is: only its header folds it. Text is there to be read, and a tap
// beside a link or a call button must not fold the page away under the reader.
void BuildingTableViewController::aboutCellTapped() { }

void BuildingTableViewController::stationsCellTapped() { }

void BuildingTableViewController::featuresAndAmenitiesCellTapped() { }

void BuildingTableViewController::moreInfoItemsCellTapped() { }

void BuildingTableViewController::moreInfoItemsCell(MoreInfoAndAmenityCell*, const QUrl& tappedLink)
{
    // A link the service sent may name any scheme: only web addresses leave the app.
    ViewControllerExtension::openWebLink(tappedLink.toString(), this);
}

void BuildingTableViewController::showMoreTableViewCellTouchedMoreButton(ShowMoreTableViewCell*, platform::Button*)
{
    // Every listing that matches the filter, not every listing.
    m_showMorePreviewListings = true;
    // The flag has to be raised first: the search reads it to decide whether to cut the list. The
    // search then also reloads the teaser and scrolls to its title.
    searchPreviewListing(m_searchText);
}

// ---- Keyboard ----

void BuildingTableViewController::adjustForKeyboard(const platform::Notification& notification)
{
    // No height means there is nothing to adapt to, and the one stored last stays in force.
    const std::optional<double> height = insetForKeyboard(tableView, notification);
    if (!height)
        return;
    m_keyboardHeight = *height;
    // The teaser's last row fills what the keyboard leaves, so a teaser in sight is laid out anew.
    const QList<platform::IndexPath> visible = tableView->indexPathsForVisibleRows();
    // When no teaser row is in sight, the stored height is enough and the refresh is skipped.
    if (std::any_of(visible.begin(), visible.end(),
            [](const platform::IndexPath& path) { return path.section == int(Section::teaser); }))
        refreshTeaserSection();
}

void BuildingTableViewController::dismissKeyboard()
{
    dismissKeyboardInView();
}

void BuildingTableViewController::scrollViewWillBeginDragging(platform::ScrollView*)
{
    // Dragging the table puts the keyboard away, so it does not cover the rows being scrolled to.
    dismissKeyboard();
}
