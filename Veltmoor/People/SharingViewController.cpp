#include "Veltmoor/People/SharingViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsChat.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/SharingContactCell.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/User/Role.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegueRegistry.h"

namespace {

const QString cellIdentifier = QStringLiteral("SharingContactCellIdentifier");

void registerSegues()
{
    platform::SegueRegistry& registry = platform::SegueRegistry::shared();
    if (registry.contains(Constants::SegueIdentifier::UnwindFromSharing, nullptr))
        return;
    platform::SegueDefinition unwind;
    unwind.kind = platform::SegueKind::unwind;
    unwind.unwindAction = Constants::SegueIdentifier::UnwindFromSharing;
    registry.registerSegue<SharingViewController>(Constants::SegueIdentifier::UnwindFromSharing, unwind);
}

bool iPhone()
{
    return DeviceManager::sharedInstance().iPhone();
}

// The panel's parts, top to bottom.
constexpr double panelPadding = 20;
constexpr double headingHeight = 24;
constexpr double buttonHeight = 36;

} // namespace

SharingViewController::SharingViewController(QObject* parent)
    : VeltmoorViewController(parent)
    , cellHeight(UIConstants::SharingView::CollectionView::Cell::Height)
    , cellWidth(UIConstants::SharingView::CollectionView::Cell::Width)
{
    registerSegues();
}

SharingViewController::~SharingViewController()
{
    if (contactCollectionView) {
        contactCollectionView->setDataSource(nullptr);
        contactCollectionView->setDelegate(nullptr);
    }
}

void SharingViewController::loadView()
{
    auto* root = new platform::View;
    // The screen below stays in sight, dimmed by itself.
    root->setBackgroundColor(Qt::transparent);
    root->setAccessibilityIdentifier(QStringLiteral("SharingViewController"));
    m_panel = new platform::View(root);
    m_panel->setBackgroundColor(QColor(0x22, 0x22, 0x22));
    m_panel->setCornerRadius(8);
    mainTextLabel = new platform::Label(QStringLiteral("SEND WITHIN VELTMOOR"), m_panel);
    mainTextLabel->setAccessibilityIdentifier(QStringLiteral("sharingHeading"));
    mainTextLabel->setFont(Constants::Fonts::semiBoldFont(15));
    mainTextLabel->setTextColor(Qt::white);
    mainTextLabel->setTextAlignment(platform::TextAlignment::Center);
    auto layout = std::make_unique<platform::CollectionViewFlowLayout>();
    layout->setScrollDirection(platform::CollectionViewFlowLayout::ScrollDirection::horizontal);
    layout->setMinimumInteritemSpacing(UIConstants::SharingView::CollectionView::Cell::Interval);
    layout->setMinimumLineSpacing(UIConstants::SharingView::CollectionView::Cell::Interval);
    const double inset = UIConstants::SharingView::CollectionView::HorizontalInset;
    layout->setSectionInset(platform::EdgeInsets { 0, inset, 0, inset });
    contactCollectionView = new platform::CollectionView(std::move(layout), m_panel);
    contactCollectionView->setAccessibilityIdentifier(QStringLiteral("sharingContacts"));
    contactCollectionView->setBackgroundColor(Qt::transparent);
    viewAllButton = new platform::Button(QStringLiteral("VIEW ALL DISCUSSIONS"), platform::Button::Type::custom, m_panel);
    viewAllButton->setAccessibilityIdentifier(QStringLiteral("viewAllButton"));
    viewAllButton->setTitleColor(Qt::white);
    viewAllButton->setTitleFont(Constants::Fonts::semiBoldFont(12));
    viewAllButton->setBorderColor(Qt::white);
    viewAllButton->setBorderWidth(1);
    viewAllButton->setCornerRadius(4);
    closeButton = new platform::Button(QStringLiteral("CLOSE"), platform::Button::Type::custom, m_panel);
    closeButton->setAccessibilityIdentifier(QStringLiteral("closeButton"));
    closeButton->setTitleColor(Qt::black);
    closeButton->setTitleFont(Constants::Fonts::semiBoldFont(13));
    closeButton->setCornerRadius(4);
    QPointer<SharingViewController> self(this);
    closeButton->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control*) {
        if (self)
            self->close();
    });
    viewAllButton->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control*) {
        if (self)
            self->viewAllButtonTapped();
    });
    setView(root);
}

void SharingViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    if (context) {
        entityID = context->objectId();
        type = context->contextType().description();
        const bool listing = context->contextType() == ContextType::Property;
        switch (UserManager::sharedManager().currentUserRole()) {
        case Role::Broker:
            mainTextLabel->setText(QStringLiteral("DISCUSS WITH MY CLIENT"));
            break;
        case Role::Client:
            mainTextLabel->setText(QStringLiteral("DISCUSS WITH MY AGENT"));
            break;
        default:
            mainTextLabel->setText(listing ? QStringLiteral("DISCUSS THIS LISTING") : QStringLiteral("DISCUSS THIS BUILDING"));
            break;
        }
        viewAllButton->setTitle(listing ? QStringLiteral("VIEW ALL DISCUSSIONS FOR THIS LISTING")
                                        : QStringLiteral("VIEW ALL DISCUSSIONS FOR THIS BUILDING"));
    }
    if (entityID && type)
        getContactsForExistingConversationsForEntity(*entityID, *type);
    closeButton->setBackgroundColor(Qt::white);
    configureCollectionView();
}

void SharingViewController::viewWillAppear(bool animated)
{
    VeltmoorViewController::viewWillAppear(animated);
    // Also back from a thread or the contact list: a discussion started there shows as a bubble.
    if (isViewLoaded() && contactCollectionView && contactCollectionView->dataSource())
        reloadContactsForConversations();
}

void SharingViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
    const QRectF bounds = view()->bounds();
    const double margin = UIConstants::SharingView::HorizontalInset;
    const double width = std::min(bounds.width() - 2 * margin, 600.0);
    const double height = panelPadding + headingHeight + 12 + cellHeight + 12 + buttonHeight + 8 + buttonHeight + panelPadding;
    const double bottom = safeAreaInsets().bottom;
    m_panel->setFrame(QRectF((bounds.width() - width) / 2, bounds.height() - bottom - height - 16, width, height));
    double y = panelPadding;
    mainTextLabel->setFrame(QRectF(16, y, width - 32, headingHeight));
    y += headingHeight + 12;
    contactCollectionView->setFrame(QRectF(0, y, width, cellHeight));
    y += cellHeight + 12;
    viewAllButton->setFrame(QRectF(16, y, width - 32, buttonHeight));
    y += buttonHeight + 8;
    closeButton->setFrame(QRectF(16, y, width - 32, buttonHeight));
}

void SharingViewController::configureCollectionView()
{
    contactCollectionView->registerCellClass<SharingContactCell>(cellIdentifier);
    contactCollectionView->setDataSource(this);
    contactCollectionView->setDelegate(this);
    contactCollectionView->reloadData();
}

bool SharingViewController::close()
{
    return performSegue(Constants::SegueIdentifier::UnwindFromSharing);
}

bool SharingViewController::performEscapeKeyCommand()
{
    if (!closeButton || !closeButton->isEnabled() || !closeButton->isVisible())
        return false;
    closeButton->sendActions(platform::ControlEvent::touchUpInside);
    return true;
}

void SharingViewController::getContactsForExistingConversationsForEntity(const QString& entity, const QString& kind)
{
    QPointer<SharingViewController> self(this);
    const int request = ++m_contactsRequest;
    APIClient::sharedClient().getContactsForEntity(entity, kind, [self, request](APIResponse<QList<SharingViewContact>> result) {
        if (!self || request != self->m_contactsRequest || !result.isSuccess())
            return;
        self->contacts = result.value();
        if (self->contactCollectionView)
            self->contactCollectionView->reloadData();
    });
}

void SharingViewController::reloadContactsForConversations()
{
    if (entityID && type)
        getContactsForExistingConversationsForEntity(*entityID, *type);
}

void SharingViewController::viewAllButtonTapped()
{
    QPointer<platform::ViewController> parent = parentVC;
    dismiss(true, [parent] {
        if (auto* listing = qobject_cast<ListingTableViewController*>(parent.data()))
            listing->presentMessagesViewController();
        else if (auto* building = qobject_cast<BuildingTableViewController*>(parent.data()))
            building->presentMessagesViewController();
    });
}

void SharingViewController::presentContactsViewForNewDiscussion()
{
    if (iPhone()) {
        platform::NavigationController* navigation = Storyboard::Instantiate::ContactsVC();
        if (!navigation)
            return;
        if (auto* list = qobject_cast<VeltmoorUserListViewController*>(navigation->viewControllers().value(0))) {
            list->shouldPerformFadeDismiss = false;
            list->parentVC = this;
            list->shareMode = true;
            list->context = context;
        }
        present(navigation, true);
        return;
    }
    QPointer<platform::ViewController> parent = parentVC;
    dismiss(true, [parent] {
        if (auto* listing = qobject_cast<ListingTableViewController*>(parent.data()))
            listing->presentContactsViewController();
        else if (auto* building = qobject_cast<BuildingTableViewController*>(parent.data()))
            building->presentContactsViewController();
    });
}

void SharingViewController::presentChatViewForContact(const ShortContact& contact)
{
    if (!context || !type)
        return;
    QPointer<SharingViewController> self(this);
    APIClient::sharedClient().getConversations(context->objectId(), *type, 1, QStringLiteral("updated_at"), contact,
        [self, contact](APIClient::ConversationsResult result, std::optional<ShortContact>) {
            if (!self)
                return;
            if (!result.isSuccess()) {
                Constants::FailureAlert(result.error())->present(true);
                return;
            }
            const QList<std::shared_ptr<Conversation>>& found = result.value();
            self->segueToChatView(contact, found.isEmpty() ? nullptr : found.first());
        });
}

void SharingViewController::segueToChatView(const std::optional<ShortContact>& contact, std::shared_ptr<Conversation> conversation)
{
    if (iPhone()) {
        if (!contact)
            return;
        ChatViewController* chat = Storyboard::Instantiate::ChatVC();
        if (!chat)
            return;
        chat->context = context;
        chat->setConversation(std::move(conversation));
        chat->chatPartner = contact;
        chat->presentedFromSharingView = true;
        chat->enableReportWizard = enableReportWizard;
        present(new platform::NavigationController(chat), true);
        return;
    }
    QPointer<platform::ViewController> parent = parentVC;
    dismiss(true, [parent, contact] {
        if (auto* listing = qobject_cast<ListingTableViewController*>(parent.data()))
            listing->presentMessagesViewController(contact);
        else if (auto* building = qobject_cast<BuildingTableViewController*>(parent.data()))
            building->presentMessagesViewController(contact ? &*contact : nullptr);
    });
}

int SharingViewController::numberOfItems(platform::CollectionView*, int)
{
    return int(contacts.size()) + 1;
}

platform::CollectionViewCell* SharingViewController::cellForItem(platform::CollectionView* collection, const platform::IndexPath& path)
{
    auto* cell = dynamic_cast<SharingContactCell*>(collection->dequeueReusableCell(cellIdentifier, path));
    if (!cell)
        return new platform::CollectionViewCell;
    cell->delegate = this;
    if (path.row == 0)
        cell->setUpAsAddCell(cellWidth);
    else if (path.row - 1 < contacts.size())
        cell->setUpAppearance(contacts.at(path.row - 1), cellWidth);
    return cell;
}

std::optional<QSizeF> SharingViewController::sizeForItem(
    platform::CollectionView*, platform::CollectionViewLayout*, const platform::IndexPath&)
{
    return QSizeF(cellWidth, cellHeight);
}

void SharingViewController::shouldCreateNewDiscussion()
{
    if (currentlyOffline()) {
        Constants::NoConnectivityAlert()->present(true);
        return;
    }
    presentContactsViewForNewDiscussion();
}

void SharingViewController::shouldShowDiscussionsForContact(const ShortContact& contact)
{
    if (currentlyOffline()) {
        Constants::NoConnectivityAlert()->present(true);
        return;
    }
    presentChatViewForContact(contact);
}
