// The listing detail screen's header and photo gallery, its compare, calculator and price taps, its
// share sheet, and where it leads on to: segues, the segue gate, the openers and the rows' taps.
#include "Veltmoor/Detail/ListingTableViewController.h"

#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Calculator/CalculatorViewController.h"
#include "Veltmoor/Compare/CompareToggle.h"
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Constants/UIConstantsListing.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/DetailPhotoGallery.h"
#include "Veltmoor/Detail/OpenHousesViewController.h"
#include "Veltmoor/Detail/PropertyInfoHeaderView.h"
#include "Veltmoor/Detail/UnitHistoryListViewController.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailItemSelectorViewController.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailListViewController.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/PropertyMessageContext.h"
#include "Veltmoor/Network/NoInternetView.h"
#include "Veltmoor/People/MessagesViewController.h"
#include "Veltmoor/People/SendMessageViewController.h"
#include "Veltmoor/People/SharingViewController.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/Results/MapViewController.h"
#include "Veltmoor/Tags/EditTagsViewController.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/CircleButton.h"
#include "Veltmoor/Views/ExamplePhoto.h"
#include "Veltmoor/Views/Misc/UIStackViewSeparator.h"
#include "VeltmoorUtils/DebugLog.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Localization.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/SegueRegistry.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Accessibility.h"

#include <algorithm>

namespace {

// Builds the header for the screen's property, hosts the photo viewer's delegate calls, and turns
// taps into a segue on the phone or a NavigationManager call on the tablet. Which way a tap goes
// is settled by iPhone() and currentRole(), asked afresh each time. Segues started from code pass
// through performSegueFromCode, which makes shouldPerformSegue let them by, and prepare then fills
// the destination; both rest on registerSegues having filled the shared registry. Closures that
// run later, from gestures, alert buttons or network replies, hold a QPointer to the screen and do
// nothing once it is gone.
bool iPhone()
{
    return DeviceManager::sharedInstance().iPhone();
}

// Read from the user manager at each call and not kept, so a change of role while the screen is
// open counts from the next tap on.
Role currentRole()
{
    return UserManager::sharedManager().currentUserRole();
}

} // namespace

using ListingGalleryDelegate
    = DetailGalleryDelegate<ListingTableViewController, Property, &Property::propertyGalleryPhotos>;

// ---- Header and gallery ----

void ListingTableViewController::loadTableHeader()
{
    // With no property or no table the call changes nothing: a header built earlier stays in
    // place.
    if (!property || !tableView)
        return;
    view()->layoutIfNeeded();
    const double height = UIConstants::ListingTable::Header::Height.value();
    // The width is not measured from the view: the phone takes the whole screen's width, the
    // tablet the constant width of its inspector column.
    const double width
        = iPhone() ? DeviceManager::sharedInstance().screenWidth() : UIConstants::iPad::Inspector::Width.value();
    // Every load starts from a new header, so no recognizer or label of the previous one is
    // carried over. On the first load the pointer is null, and deleting null does nothing.
    delete propertyInfoHeaderView.data();
    propertyInfoHeaderView = new PropertyInfoHeaderView(QRectF(0, 0, width, height));
    PropertyInfoHeaderView* header = propertyInfoHeaderView;
    header->enclosingViewController = this;
    header->loadPhotoGallery(property);
    // The tap closures below are held by the header's views, not by this screen, so they capture a
    // QPointer. It turns null when the screen is destroyed, where a captured raw this would
    // dangle.
    QPointer<ListingTableViewController> self(this);
    header->collectionView->addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->galleryTapped();
    }));
    header->loadBasicInformationFields(property);
    header->loadTitleLabels(property);
    header->loadPriceLabels(property);
    header->loadStatusRibbon(property);
    // A rental's monthlies take no tap, so they do not lead to the calculator. The price tap
    // further down is added for sales and rentals alike.
    if (!property->isRental) {
        header->monthliesStackView->addGestureRecognizer(
            new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
                if (self)
                    self->monthliesContainerTapped();
            }));
    }
    header->priceStackView->addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->priceContainerTapped();
    }));
    // The header goes to the table after its photos and labels are loaded, so the table gets it
    // already filled.
    tableView->setTableHeaderView(header);
    StackViewSeparator::setSeparatorColor(header->priceContainerStackView, QColor(Qt::lightGray));
    StackViewSeparator::setSeparatorThickness(header->priceContainerStackView, 0.5);
    StackViewSeparator::setSeparatorLength(header->priceContainerStackView, 50);
}

// Maps the page the photo strip shows to an index into the photos. Pages and photos are numbered
// separately, so the page must go through PhotoStripPaging and not be used as an index itself. An
// unknown page gives nullopt and not 0, which leaves the fallback to the caller; galleryTapped
// falls back to the first photo.
std::optional<int> ListingTableViewController::galleryStartPhoto(std::optional<int> visiblePage, int photoCount)
{
    if (!visiblePage)
        return std::nullopt;
    return PhotoStripPaging::photoForPage(*visiblePage, photoCount);
}

// Makes a new viewer on each tap and opens it at the photo the strip is showing. The order is what
// keeps the pointers valid: the old viewer is detached from its delegate, the new delegate and
// viewer are made, and then the members are replaced.
void ListingTableViewController::galleryTapped()
{
    if (!property)
        return;
    const std::optional<int> visiblePage = propertyInfoHeaderView
        ? PhotoStripPaging::shownPage(propertyInfoHeaderView->collectionView)
        : std::nullopt;
    const int count = int(property->propertyGalleryPhotos.size());
    const int start = galleryStartPhoto(visiblePage, count).value_or(0);

    // A new viewer replaces one still kept from before; the old one tells nobody any more.
    if (photosViewController)
        photosViewController->setDelegate(nullptr);
    // The delegate comes first because the viewer takes a plain pointer to it. It is moved into
    // m_galleryDelegate below, which keeps it alive after this method returns while the viewer can
    // still call it.
    auto delegate = std::make_unique<ListingGalleryDelegate>(this, property);
    std::shared_ptr<platform::services::PhotoGallery> gallery = DetailPhotoGallery::makeViewer(delegate.get());
    // A listing's photos are shown, not handed on: its viewer has no action button (the screen's own share
    // button shares the listing).
    gallery->setActionButtonHidden(true);
    photosViewController = gallery;
    // This assignment destroys the previous delegate. The previous viewer had its delegate set to
    // null above, so it no longer points at the object that goes away here; swapping the two steps
    // would leave it with a dangling pointer.
    m_galleryDelegate = std::move(delegate);
    // The property refers to the viewer as well as the screen does. photoGalleryDidDismiss resets
    // the property's reference, while the screen's own stays until the next tap replaces it.
    property->photosViewController = gallery;
    // A listing without photos still gets its viewer and delegate stored, but nothing is shown,
    // the banner stays as it was and m_galleryShown is not raised.
    if (count < 1)
        return;
    // The banner is out of the way while the photos are up; photoGalleryDidDismiss brings it back.
    if (NoInternetView* banner = noInternetView())
        banner->setHidden(true);
    m_galleryShown = true;
    // The member holds the delegate under a more general type. The static_cast does no check at
    // run time and relies on the object stored a few lines above being a ListingGalleryDelegate.
    gallery->show(static_cast<ListingGalleryDelegate*>(m_galleryDelegate.get()), start, view());
}

// The index counts from 0 and the title from 1: index 0 of 12 photos reads "1 of 12", index 11
// reads "12 of 12".
std::optional<QString> ListingTableViewController::photoGalleryTitle(int index, int count) const
{
    return QStringLiteral("%1 of %2").arg(index + 1).arg(count);
}

double ListingTableViewController::photoGalleryMaximumZoomScale(int) const
{
    return 10;
}

// Each call makes a new, empty widget without a parent and keeps no pointer to it here, so whoever
// asked for the caption holds the only one.
QWidget* ListingTableViewController::photoGalleryCaptionView(int)
{
    DebugLog::line(QStringLiteral("captionViewForPhoto"));
    return new QWidget;
}

QWidget* ListingTableViewController::photoGalleryLoadingView(int)
{
    DebugLog::line(QStringLiteral("loadingViewForPhoto"));
    return nullptr;
}

// The whole photo strip is the reference for every index, not the single cell of that photo.
// Without a header there is none, and the answer is null.
QWidget* ListingTableViewController::photoGalleryReferenceView(int)
{
    DebugLog::line(QStringLiteral("referenceViewForPhoto"));
    return propertyInfoHeaderView ? propertyInfoHeaderView->collectionView.data() : nullptr;
}

// Keeps the header's strip in step while the user swipes in the viewer, so the strip is already at
// the last photo seen when the viewer closes. It is the reverse of galleryStartPhoto, photo to
// page. With no photos there is no page to work out, so the count is checked before the mapping.
void ListingTableViewController::photoGalleryDidNavigate(int index)
{
    const int count = property ? int(property->propertyGalleryPhotos.size()) : 0;
    DebugLog::line(QStringLiteral("Did Navigate To Photo: ExamplePhoto %1 identifier: %2").arg(index + 1).arg(index));
    if (propertyInfoHeaderView && count > 0)
        propertyInfoHeaderView->scrollToPage(PhotoStripPaging::pageForPhoto(index, count));
}

// The orientation is put back while the viewer is still on its way out; the flag, the property's
// reference and the banner wait for photoGalleryDidDismiss.
void ListingTableViewController::photoGalleryWillDismiss()
{
    DetailPhotoGallery::restoreOrientation();
    DebugLog::line(QStringLiteral("Will dismiss Photo Viewer: PhotoGallery"));
}

void ListingTableViewController::photoGalleryDidDismiss()
{
    DebugLog::line(QStringLiteral("Did dismiss Photo Viewer: PhotoGallery"));
    m_galleryShown = false;
    if (property)
        property->photosViewController.reset();
    // Only a banner placed in the screen comes back: the tablet's is never placed, and shown unplaced it would
    // open as a window of its own.
    if (NoInternetView* banner = noInternetView(); banner && banner->parentWidget())
        banner->setHidden(false);
}

// ---- Compare, calculator and the price ----

void ListingTableViewController::toggleToCompare()
{
    if (!property)
        return;
    // A full list or a change that could not be kept is told by an alert; the icon follows the list.
    CompareToggle::toggle(property, this);
    configureCompareIcon();
}

// On the phone the segue builds the modal and prepare hands it the property. On the tablet the
// property goes straight to the factory, which may return null; then nothing opens.
void ListingTableViewController::showCalculator()
{
    if (iPhone()) {
        performSegueFromCode(Constants::SegueIdentifier::ShowCalculator);
        return;
    }
    if (platform::NavigationController* calculator = Storyboard::Instantiate::Calculator::iPadEntryVC(property))
        NavigationManager::sharedInstance().shouldPresentModalIn(
            calculator, UIConstants::iPad::Modal::Calculator::Frame.value());
}

void ListingTableViewController::monthliesContainerTapped()
{
    showCalculator();
}

// Brings the unit history into view. When the section has its stored header, a collapsed section
// is opened and the table scrolls to its first row; without one, the table can only scroll to the
// section itself, and does so if the header it gives there is a collapsible one.
void ListingTableViewController::priceContainerTapped()
{
    if (!tableView)
        return;
    const int section = int(Section::unitHistory);
    if (unitHistoryHeader) {
        // toggle() flips the state, so it may be called only on a section known to be collapsed;
        // on an open one it would hide the rows the tap is meant to show.
        if (collapsedSections.contains(section))
            unitHistoryHeader->toggle();
        // The rows are counted after the toggle, so the count is that of the opened section. The
        // section count is tested first, which keeps numberOfRows from being asked about a section
        // the table does not have: index n needs at least n + 1 sections.
        if (tableView->numberOfSections() > section && tableView->numberOfRows(section) > 0)
            scroll(tableView, platform::IndexPath(section, 0), platform::TableView::ScrollPosition::top, true);
        return;
    }
    if (!dynamic_cast<CollapsibleHeader*>(viewForHeader(tableView, section)))
        return;
    // notFound in place of a row makes the path name the section as a whole, so no row has to
    // exist for the scroll.
    scroll(tableView, platform::IndexPath(section, platform::IndexPath::notFound),
        platform::TableView::ScrollPosition::top, true);
}

// ---- The share sheet ----

void ListingTableViewController::configureShareButton()
{
    if (!shareButton)
        return;
    const std::optional<QImage> image = UIImage::named(QStringLiteral("share"));
    // Without its icon the button is hidden and left without a name or a tap target, so no blank
    // button stays on the screen.
    if (!image) {
        shareButton->setHidden(true);
        return;
    }
    shareButton->icon = *image;
    shareButton->setAccessibilityIdentifier(QStringLiteral("Share Button"));
    platform::Accessibility::setName(shareButton, QStringLiteral("Share"));
    shareButton->setupWithRadius(30, Qt::black, Qt::white);
    shareButton->setAlpha(0.8);
    QPointer<ListingTableViewController> self(this);
    shareButton->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control*) {
        if (self)
            self->shareButtonTapped();
    });
}

// The order of this list is the order of the buttons. A broker on the phone with the report wizard
// enabled gets all five, a broker on the tablet four, and anyone else three: send, other options
// and cancel. shareSheetTitles and shareButtonTapped both read this list, so the titles and the
// buttons cannot drift apart.
QList<ListingTableViewController::ShareSheetAction> ListingTableViewController::shareSheetActions() const
{
    const bool broker = currentRole() == Role::Broker;
    QList<ShareSheetAction> actions;
    // The report wizard opens on the phone only; the tablet shell cannot show it yet.
    if (enableReportWizard && broker && iPhone())
        actions.append(ShareSheetAction::createReport);
    actions.append(ShareSheetAction::sendWithinVeltmoor);
    if (broker)
        actions.append(ShareSheetAction::copyExternalLink);
    actions.append(ShareSheetAction::otherSharingOptions);
    actions.append(ShareSheetAction::cancel);
    return actions;
}

// The action's enum value is the index into the array. A new action needs its title at the
// matching place: put in the middle of the enum alone it shifts the later titles, and added at the
// end alone it reads past the array.
QString ListingTableViewController::shareSheetTitle(ShareSheetAction action)
{
    // In the order of ShareSheetAction.
    static constexpr const char* titles[] = { "Create Report", "SEND WITHIN VELTMOOR", "COPY EXTERNAL LINK",
        "OTHER SHARING OPTIONS", "CANCEL" };
    return QString::fromLatin1(titles[int(action)]);
}

QStringList ListingTableViewController::shareSheetTitles() const
{
    QStringList titles;
    for (const ShareSheetAction action : shareSheetActions())
        titles.append(shareSheetTitle(action));
    return titles;
}

// Builds one button for each entry of shareSheetActions, then presents the sheet and also returns
// it, so a caller can reach what was shown. The share button's own tap ignores the result.
AlertController* ListingTableViewController::shareButtonTapped()
{
    auto* sheet = new AlertController(QStringLiteral("SHARE THIS LISTING:"), QString(), AlertControllerStyle::alert);
    sheet->setVisualStyle(Constants::sharedAlertVisualStyle());
    sheet->setActionLayout(ActionLayout::vertical);
    QPointer<ListingTableViewController> self(this);
    // A button's action runs on the screen while it is there.
    auto call = [self](void (ListingTableViewController::*action)()) {
        // The inner closure copies both the QPointer and the method pointer, because this function
        // has returned long before a button is tapped; references to its locals would be dead by
        // then.
        return [self, action](AlertAction&) {
            if (self)
                (self.data()->*action)();
        };
    };
    for (const ShareSheetAction action : shareSheetActions()) {
        AlertActionStyle style = AlertActionStyle::normal;
        // Stays empty for cancel, which has nothing to run on the screen.
        AlertAction::Handler handler;
        switch (action) {
        case ShareSheetAction::createReport:
            handler = call(&ListingTableViewController::createReport);
            break;
        case ShareSheetAction::sendWithinVeltmoor:
            // Written out and not made with call, which takes only methods without arguments or
            // result; performSegueFromCode needs the identifier.
            handler = [self](AlertAction&) {
                if (self)
                    self->performSegueFromCode(Constants::SegueIdentifier::ShowSharing);
            };
            break;
        case ShareSheetAction::copyExternalLink:
            style = AlertActionStyle::preferred;
            handler = call(&ListingTableViewController::copyExternalLink);
            break;
        case ShareSheetAction::otherSharingOptions:
            handler = call(&ListingTableViewController::shareWithOtherOptions);
            break;
        case ShareSheetAction::cancel:
            style = AlertActionStyle::destructive;
            break;
        }
        sheet->addAction(std::make_shared<AlertAction>(shareSheetTitle(action), style, handler));
    }
    present(sheet, true);
    return sheet;
}

void ListingTableViewController::createReport()
{
    if (!property)
        return;
    // The wizard works on its own Property object and not on the one this screen is showing. If no
    // copy can be made, the wizard does not open.
    const std::shared_ptr<Property> copy = property->copy();
    if (!copy)
        return;
    ViewControllerExtension::pushToReportWizard(this, { Entity(copy) });
}

// Asks the server for a link and reports either outcome with an alert. The property is read before
// the request goes out, so the reply needs nothing from it.
void ListingTableViewController::copyExternalLink()
{
    if (!property)
        return;
    QPointer<ListingTableViewController> self(this);
    APIClient::sharedClient().generateSharebleLink(property->objectId(), [self](APIResponse<QString> result) {
        // Tested before anything else in the reply, so a link that arrives after the user has left
        // the screen does not replace what is on the clipboard.
        if (!self)
            return;
        if (result.isSuccess()) {
            platform::Pasteboard::general().setString(result.value());
            self->present(Constants::Alert(QStringLiteral("COPIED TO CLIPBOARD!"), QString(), QStringLiteral("OK")), true);
            return;
        }
        self->present(Constants::FailureAlert(result.error(), QStringLiteral("SOMETHING WENT WRONG!")), true);
    });
}

// Percent encoding covers the separators too: the slug "a b/c#d" becomes "a%20b%2Fc%23d" and stays
// one piece after "listing/". The encoded bytes are plain ASCII, which is why fromLatin1 loses
// nothing.
QString ListingTableViewController::localListingLink(const QString& slug)
{
    // The slug is the server's text: encoded once, so no character of it can change the link's shape.
    return APIClient::rootURL() + QStringLiteral("/results#listing/") + QString::fromLatin1(QUrl::toPercentEncoding(slug));
}

void ListingTableViewController::shareWithOtherOptions()
{
    const QString key = QStringLiteral("Check out this listing on Veltmoor!");
    const QString text = platform::localized(key, key);
    // The slug is required for a broker as well, since the link made from it is what gets shared
    // if the server gives none.
    if (!property || !property->slug)
        return;
    const QString local = localListingLink(*property->slug);
    // Anyone but a broker shares the local link at once, with no request to wait for.
    if (currentRole() != Role::Broker) {
        presentActivitySheet(text + u'\n' + local);
        return;
    }
    QPointer<ListingTableViewController> self(this);
    // A failed request is not reported here, unlike in copyExternalLink: the sheet opens all the
    // same with the local link. Text and link are captured by value because the reply comes after
    // this method has returned.
    APIClient::sharedClient().generateSharebleLink(
        property->objectId(), [self, text, local](APIResponse<QString> result) {
            if (self)
                self->presentActivitySheet(text + u'\n' + (result.isSuccess() ? result.value() : local));
        });
}

platform::services::ShareContent ListingTableViewController::activityContent(const QString& text) const
{
    return sharingContent(text, property ? property->thumbImage() : std::nullopt);
}

// The sheet is tied to the share button when there is one and to the whole view otherwise. The
// cast gives both sides of the conditional the same pointer type.
void ListingTableViewController::presentActivitySheet(const QString& text)
{
    presentSharingContent(activityContent(text), shareButton ? static_cast<QWidget*>(shareButton) : view());
}

// Fades the dimming out and clears the state that goes with the sharing sheet; prepare raises
// popSharing when that sheet opens. The messages and contacts openers call this first, so neither
// screen appears over a dimmed listing.
void ListingTableViewController::undim()
{
    dim(Direction::out, Qt::black, 0, dimSpeed());
    popSharing = false;
    isDimmed = false;
}

void ListingTableViewController::presentMessagesViewController(const std::optional<ShortContact>& displayedContact)
{
    undim();
    if (!iPhone()) {
        // A discussion with one person needs both the contact and the property. If either is
        // missing, the tablet opens the discussions for the property alone, which may then be
        // null.
        if (displayedContact && property)
            NavigationManager::sharedInstance().shouldPresentDiscussionsInterface(
                std::make_shared<PropertyMessageContext>(property), *displayedContact);
        else
            NavigationManager::sharedInstance().shouldPresentDiscussionsInterface(property);
        return;
    }
    platform::ViewController* made = StoryboardNames::viewController(
        StoryboardName::conversations, Constants::ViewControllerIdentifiers::Messages);
    // The scene is expected to be a navigation stack with the messages screen at its root. Both
    // casts and the empty check must hold; any miss leaves messages null.
    auto* navigation = dynamic_cast<platform::NavigationController*>(made);
    auto* messages = navigation && !navigation->viewControllers().isEmpty()
        ? dynamic_cast<MessagesViewController*>(navigation->viewControllers().first())
        : nullptr;
    if (!messages) {
        // Deletes the scene through made and not navigation: when the first cast fails, navigation
        // is null although a scene was created. Nothing has presented it yet, so it would
        // otherwise leak.
        delete made;
        return;
    }
    messages->context = property ? std::make_shared<PropertyMessageContext>(property) : nullptr;
    messages->parentVC = this;
    present(navigation, true);
}

void ListingTableViewController::presentContactsViewController()
{
    // Contacts open in the tablet's inspector column, so on the phone the call does nothing and
    // leaves the dimming alone.
    if (iPhone())
        return;
    undim();
    platform::NavigationController* navigation = Storyboard::Instantiate::ContactsVC();
    auto* contacts = navigation && !navigation->viewControllers().isEmpty()
        ? dynamic_cast<VeltmoorUserListViewController*>(navigation->viewControllers().first())
        : nullptr;
    if (!contacts) {
        delete navigation;
        return;
    }
    // The settings go in before the stack is handed to the inspector, so the list has its share
    // mode and context by the time it is shown.
    contacts->shouldPerformFadeDismiss = false;
    contacts->shareMode = true;
    contacts->context = property ? std::make_shared<PropertyMessageContext>(property) : nullptr;
    NavigationManager::sharedInstance().currentStateShouldUpdateInspectorViewWith(navigation);
}

// ---- Segues ----

void ListingTableViewController::registerSegues()
{
    namespace Segue = Constants::SegueIdentifier;
    // Registering again replaces what is there (a test may have cleared the registry).
    platform::SegueRegistry& registry = platform::SegueRegistry::shared();
    // Returns a factory and not a screen: the scene is created when the factory is called, so
    // registering the segues builds none of them.
    auto scene = [](StoryboardName storyboard, QString identifier) {
        return [storyboard, identifier] { return StoryboardNames::viewController(storyboard, identifier); };
    };
    registry.registerSegue<ListingTableViewController>(Segue::ShowSharing, sharingSheetSegue());

    platform::SegueDefinition calculator;
    calculator.kind = platform::SegueKind::presentModally;
    // The modal comes in its own navigation stack, which carries its bar.
    calculator.destination = scene(StoryboardName::calculators, Storyboard::Instantiate::Calculator::NavigationScene);
    registry.registerSegue<ListingTableViewController>(Segue::ShowCalculator, calculator);

    platform::SegueDefinition contact;
    contact.destination
        = scene(StoryboardName::conversations, Constants::ViewControllerIdentifiers::SendMessageViewController);
    registry.registerSegue<ListingTableViewController>(Segue::ShowSendMessageViewController, contact);

    platform::SegueDefinition building;
    building.destination = [] {
        return static_cast<platform::ViewController*>(ViewControllerExtension::buildingTableViewController());
    };
    registry.registerSegue<ListingTableViewController>(Segue::ShowBuildingDetails, building);

    platform::SegueDefinition tags;
    // The scene's identifier is the class's own type name, so the class and its storyboard scene
    // have to be renamed together.
    tags.destination = scene(StoryboardName::tags, platform::typeName<EditTagsViewController>());
    registry.registerSegue<ListingTableViewController>(Segue::ShowEditTagsViewController, tags);
}

// The flag is up only for the length of the performSegue call, during which shouldPerformSegue
// answers true without looking further. A segue started by a tap afterwards is checked again.
// Callers therefore make any check they need beforehand, as showAgentInformation does with the
// role.
bool ListingTableViewController::performSegueFromCode(const QString& identifier)
{
    m_segueFromCode = true;
    const bool performed = performSegue(identifier);
    m_segueFromCode = false;
    return performed;
}

// Decides on segues that do not come from performSegueFromCode. The building needs an id to open,
// a guest is asked to log in before the contact form, and sharing needs a connection. Everything
// else, the contact form for a known role included, is left to the base class.
bool ListingTableViewController::shouldPerformSegue(const QString& identifier, const QVariant& sender)
{
    namespace Segue = Constants::SegueIdentifier;
    if (m_segueFromCode)
        return true;
    if (identifier == Segue::ShowBuildingDetails)
        return property && property->buildingId;
    if (identifier == Segue::ShowSendMessageViewController && currentRole() == Role::Unknown) {
        ViewControllerExtension::loginPrompt(this, QStringLiteral("Please log in to contact this agent so they can get back to you."));
        return false;
    }
    if (identifier == Segue::ShowSharing)
        return !currentlyOffline();
    return BaseListingDetailViewController::shouldPerformSegue(identifier, sender);
}

// Used for the phone's segue and the tablet's modal alike, so the form gets the same context and
// agents both ways. It accepts null, which lets prepare pass the result of its cast directly.
void ListingTableViewController::setAgentContactFields(SendMessageViewController* form)
{
    if (!form || !property)
        return;
    form->context = std::make_shared<PropertyMessageContext>(property);
    form->agents = property->agents;
}

void ListingTableViewController::prepare(platform::StoryboardSegue& segue, const QVariant& sender)
{
    namespace Segue = Constants::SegueIdentifier;
    // The base class goes first, so what is set below has the last word. Each branch then checks
    // the destination's type and leaves a screen of another type untouched.
    BaseListingDetailViewController::prepare(segue, sender);
    const QString& identifier = segue.identifier();
    platform::ViewController* destination = segue.destination();
    if (identifier == Segue::ShowEditTagsViewController) {
        if (auto* editor = dynamic_cast<EditTagsViewController*>(destination); editor && property) {
            editor->allEntityTags = property->tags();
            editor->parentVC = this;
            editor->entityType = EntityType::property;
            editor->entityID = property->objectId();
        }
    } else if (identifier == Segue::ShowBuildingDetails) {
        if (auto* building = dynamic_cast<BuildingTableViewController*>(destination);
            building && property && property->buildingId) {
            // The id is set in any case; a building that was already fetched is added only when
            // there is one, so a null does not overwrite the destination's own value.
            building->buildingId = int(*property->buildingId);
            building->enableReportWizard = enableReportWizard;
            if (preFetchedBuilding)
                building->preFetchedBuilding = preFetchedBuilding;
        }
    } else if (identifier == Segue::ShowSendMessageViewController) {
        setAgentContactFields(dynamic_cast<SendMessageViewController*>(destination));
    } else if (identifier == Segue::ShowCalculator) {
        // registerSegues gives this segue a navigation stack as its destination, so the calculator
        // has to be taken from the stack's root.
        auto* navigation = dynamic_cast<platform::NavigationController*>(destination);
        auto* calculator = navigation && !navigation->viewControllers().isEmpty()
            ? dynamic_cast<CalculatorViewController*>(navigation->viewControllers().first())
            : nullptr;
        if (calculator) {
            calculator->property = property;
            showingCalculator = true;
        }
    } else if (identifier == Segue::ShowSharing) {
        if (auto* sharing = dynamic_cast<SharingViewController*>(destination)) {
            sharing->enableReportWizard = enableReportWizard;
            popSharing = true;
            prepareSharingSheet(
                sharing, property ? std::make_shared<PropertyMessageContext>(property) : nullptr, *this);
        }
    }
    // Runs after every branch and whatever the identifier, so a segue that leads to a map needs no
    // branch of its own. A listing without a location passes nullopt and not 0, 0, which would be
    // a real point on the map. The address is the shown one if there is one, otherwise
    // addressDisplay().
    prepareMap(destination,
        property && property->location
            ? std::optional<platform::map::Coordinate>(
                  platform::map::Coordinate { property->location->lat, property->location->lng })
            : std::nullopt,
        property ? property->shownAddress().value_or(property->addressDisplay()) : QString());
}

// ---- Openers ----

void ListingTableViewController::showAgentInformation()
{
    const Role role = currentRole();
    if (role == Role::Unknown) {
        // A guest is asked to sign in, as the segue's gate asks, rather than left without an answer.
        ViewControllerExtension::loginPrompt(this, QStringLiteral("Please log in to contact this agent so they can get back to you."));
        return;
    }
    // Past the guest's login prompt, only a broker goes on to the form; for other roles the tap
    // ends here.
    if (role != Role::Broker)
        return;
    if (iPhone()) {
        performSegueFromCode(Constants::SegueIdentifier::ShowSendMessageViewController);
        return;
    }
    auto* form = dynamic_cast<SendMessageViewController*>(StoryboardNames::viewController(
        StoryboardName::conversations, Constants::ViewControllerIdentifiers::SendMessageViewController));
    if (!form)
        return;
    setAgentContactFields(form);
    // This scene is the bare form, so it is wrapped in a navigation stack here, where the
    // calculator's scene brings its own.
    NavigationManager::sharedInstance().shouldPresentModalIn(
        new platform::NavigationController(form), UIConstants::iPad::Modal::ContactAgent::Frame.value());
}

void ListingTableViewController::showBuildingInfo()
{
    if (iPhone()) {
        performSegueFromCode(Constants::SegueIdentifier::ShowBuildingDetails);
        return;
    }
    NavigationManager& navigation = NavigationManager::sharedInstance();
    // Carries the present layout over to the building, so the tablet keeps to a single entity if
    // that is how the listing was opened.
    const bool singleEntityView = navigation.currentState().singleEntityView;
    // A building already at hand is preferred to its id. With neither, the tablet stays where it
    // is.
    if (preFetchedBuilding)
        navigation.willNavigateToBuilding(preFetchedBuilding, singleEntityView);
    else if (property && property->buildingId)
        navigation.willNavigateToBuilding(int(*property->buildingId), singleEntityView);
}

void ListingTableViewController::itemSelectedAtRealIndex(int row)
{
    // The row comes from outside and is checked at both ends: with three previews, rows 0 to 2
    // pass. An entry may also be null, and a tap on it is ignored.
    if (row < 0 || row >= previewListings.size() || !previewListings.at(row))
        return;
    // A shared_ptr of its own keeps the chosen listing alive through the navigation, even if
    // previewListings changes meanwhile.
    const std::shared_ptr<Property> chosen = previewListings.at(row);
    if (!iPhone()) {
        NavigationManager::sharedInstance().willNavigateToProperty(chosen, true);
        return;
    }
    auto* next = dynamic_cast<ListingTableViewController*>(StoryboardNames::viewController(
        StoryboardName::property, Constants::ViewControllerIdentifiers::ListingTableViewController));
    if (!next)
        return;
    // Everything the next screen needs is set before the push, so it has its property when it
    // starts to load.
    next->setHidesBottomBarWhenPushed(true);
    next->property = chosen;
    next->enableReportWizard = enableReportWizard;
    // The push hands the new screen to the navigation stack. Without a stack nobody takes it, so
    // it is deleted here.
    if (platform::NavigationController* navigation = navigationController())
        navigation->pushViewController(next, true);
    else
        delete next;
}

void ListingTableViewController::presentEditTagsView()
{
    presentEditTagsViewController();
}

void ListingTableViewController::presentOpenHousesDetail()
{
    OpenHousesViewController* screen = Storyboard::Instantiate::OpenHouses::VC();
    if (!screen)
        return;
    // Without a property the screen still opens, with its list of open houses left as the
    // storyboard made it.
    if (property)
        screen->openHouses = property->openHouses;
    ViewControllerExtension::showDetailScreen(this, screen);
}

void ListingTableViewController::presentUnitHistoryDetail()
{
    UnitHistoryListViewController* screen = Storyboard::Instantiate::UnitHistory::VC();
    if (!screen)
        return;
    screen->property = property;
    ViewControllerExtension::showDetailScreen(this, screen);
}

// ---- Row taps ----

void ListingTableViewController::collapseIfExpanded(Section section, CollapsibleHeader* header)
{
    // A tap on a row can only close its section, never open it. toggle() works both ways, so the
    // header must be in the up state, the expanded one, before it is called.
    if (isActive(section) && header && header->buttonState == ButtonState::up)
        header->toggle();
}

void ListingTableViewController::aboutCellTapped()
{
    collapseIfExpanded(Section::propertyAbout, propertyAboutHeader);
}

void ListingTableViewController::featuresAndAmenitiesCellTapped()
{
    collapseIfExpanded(Section::propertyFeaturesAndAmenities, featuresAndAmenitiesHeader);
}

void ListingTableViewController::moreInfoItemsCellTapped()
{
    collapseIfExpanded(Section::propertyMoreInfoItems, moreInfoHeader);
}

void ListingTableViewController::stationsCellTapped()
{
    collapseIfExpanded(Section::station, nearbyStationsHeader);
}

void ListingTableViewController::buildingRulesCellTapped()
{
    collapseIfExpanded(Section::buildingRules, buildingRulesHeader);
}

void ListingTableViewController::openHousesCellTapped()
{
    if (!isActive(Section::openHouses) || !openHousesHeader || !property)
        return;
    // Up to five open houses are dealt with in place, and a tap closes the section; from the sixth
    // on, the tap opens the separate list instead. The checks above apply to both outcomes.
    if (property->openHouses.size() > 5)
        presentOpenHousesDetail();
    else
        collapseIfExpanded(Section::openHouses, openHousesHeader);
}

void ListingTableViewController::brokerPrivateCellTapped() { }
