#include "Veltmoor/People/MessagesViewController.h"

#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/VLVisualStyle.h"
#include "Veltmoor/App/AppDelegate.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Constants/UIConstantsButtons.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/ContactSearchTableViewCell.h"
#include "Veltmoor/People/ConversationsManager.h"
#include "Veltmoor/People/MessagesTableViewCell.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/SearchBar.h"
#include "Veltmoor/Tags/TagsViewController.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/CircleButton.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/LoadingFooter.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Accessibility.h"

#include <QIcon>
#include <QPixmap>

namespace {

namespace Keys = Constants::NotificationKey;

// The title of the removal action: blanks, so only its picture shows.
const QString removalTitle = QStringLiteral("              ");

} // namespace

MessagesViewController::MessagesViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

MessagesViewController::~MessagesViewController()
{
    // The observers go with the screen (their tokens), so no notification reaches it afterwards.
    m_observers.clear();
    m_keyboardObserver = {};
    DebugManager::debug(QStringLiteral("MessagesViewController deinit"));
}

MessagesViewController* MessagesViewController::instantiateWithoutNavigation()
{
    platform::ViewController* made = StoryboardNames::viewController(
        StoryboardName::conversations, Constants::ViewControllerIdentifiers::Messages);
    auto* navigation = dynamic_cast<platform::NavigationController*>(made);
    const QList<platform::ViewController*> stack = navigation ? navigation->viewControllers() : QList<platform::ViewController*>();
    auto* inbox = stack.isEmpty() ? nullptr : dynamic_cast<MessagesViewController*>(stack.first());
    if (!inbox) {
        delete made;
        return nullptr;
    }
    navigation->setViewControllers({});
    if (inbox->parentViewController())
        inbox->removeFromParent();
    delete navigation;
    return inbox;
}

// ---- The scene

void MessagesViewController::loadView()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    root->setAccessibilityIdentifier(QStringLiteral("MessagesViewController"));

    m_searchBar = new SearchBar(root);
    m_searchBar->setAccessibilityIdentifier(QStringLiteral("messagesSearchBar"));
    m_searchBar->setupViews();
    m_searchBar->setPlaceholder(QStringLiteral("Search contacts"));
    m_searchBar->setDelegate(this);

    m_conversationsTable = new platform::TableView(platform::TableView::Style::plain, root);
    m_conversationsTable->setAccessibilityIdentifier(QStringLiteral("conversationsTable"));
    m_conversationsTable->setSeparatorsVisible(false);
    m_conversationsTable->setDataSource(this);
    m_conversationsTable->setDelegate(this);

    // Dims the discussions while a contact is searched for.
    m_transParentView = new platform::View(root);
    m_transParentView->setAccessibilityIdentifier(QStringLiteral("transParentView"));
    m_transParentView->setBackgroundColor(QColor(255, 255, 255, 200));
    m_transParentView->setHidden(true);

    m_contactsTableView = new platform::TableView(platform::TableView::Style::plain, root);
    m_contactsTableView->setAccessibilityIdentifier(QStringLiteral("contactsTableView"));
    m_contactsTableView->setBackgroundColor(Qt::transparent);
    m_contactsTableView->setSeparatorsVisible(false);
    m_contactsTableView->setRowHeight(ContactSearchTableViewCell::rowHeight);
    m_contactsTableView->registerCellClass<ContactSearchTableViewCell>(Constants::CellIdentifiers::ContactSearchTableViewCell);
    m_contactsTableView->setDataSource(this);
    m_contactsTableView->setDelegate(this);
    // The suggestions lie over the faded discussions from the bar down: white rows over a white veil had no
    // edge, and the first discussion's faded text ran on under the last suggestion as if it were its own.
    // A shade under the last row ends the list as a drop-down.
    m_suggestionsEdge = new platform::View(QRectF(0, 0, 0, suggestionsEdgeHeight));
    m_suggestionsEdge->setAccessibilityIdentifier(QStringLiteral("contactSuggestionsEdge"));
    m_suggestionsEdge->setBackgroundColor(Qt::transparent);
    m_suggestionsShade = std::make_shared<platform::GradientLayer>();
    m_suggestionsShade->setColors({ QColor(0, 0, 0, 90), QColor(0, 0, 0, 30), QColor(0, 0, 0, 0) });
    m_suggestionsShade->setLocations({ 0, 0.35, 1 });
    m_suggestionsEdge->addSublayer(m_suggestionsShade);
    m_contactsTableView->setTableFooterView(m_suggestionsEdge);
    m_suggestionsEdge->setHidden(true);

    m_recommendContainer = new platform::View(root);
    m_recommendContainer->setAccessibilityIdentifier(QStringLiteral("recommendButtonContainer"));
    m_recommendButton = new CircleButton(
        QRectF(0, 0, UIConstants::FloatingButton::Height, UIConstants::FloatingButton::Height), m_recommendContainer);
    m_recommendButton->setAccessibilityIdentifier(QStringLiteral("recommendButton"));
    platform::Accessibility::setName(m_recommendButton, QStringLiteral("Recommend"));
    m_recommendButton->setTitle(QStringLiteral("+"));
    m_recommendButton->setTitleFont(Constants::Fonts::semiBoldFont(20));
    QPointer<MessagesViewController> self(this);
    m_recommendButton->addTarget(
        platform::ControlEvent::touchUpInside,
        [self](platform::Control* sender) {
            if (self)
                self->handleGoToMyClients(sender);
        },
        this);
    m_recommendButtonLabel = new platform::Label(QString(), m_recommendContainer);
    m_recommendButtonLabel->setAccessibilityIdentifier(QStringLiteral("recommendButtonLabel"));
    m_recommendButtonLabel->setFont(Constants::Fonts::semiBoldFont(12));
    m_recommendButtonLabel->setTextColor(Qt::black);
    m_recommendButton->takeTapsOf(m_recommendButtonLabel);


    // Says that the rows may be out of date while the service cannot be reached or cannot serve.
    m_staleListLabel = new platform::Label(QString(), root);
    m_staleListLabel->setAccessibilityIdentifier(QStringLiteral("staleDiscussions"));
    m_staleListLabel->setFont(Constants::Fonts::semiBoldFont(11));
    m_staleListLabel->setTextColor(Qt::white);
    m_staleListLabel->setBackgroundColor(QColor(0x5a, 0x5a, 0x5a));
    m_staleListLabel->setTextAlignment(platform::TextAlignment::Center);
    // Whole, in as many lines as the width needs.
    m_staleListLabel->setNumberOfLines(0);
    m_staleListLabel->setTextInsets(platform::EdgeInsets { 6, 12, 6, 12 });
    m_staleListLabel->setHidden(true);

    // The scene's floating-button room and table edge; configureRecommendButton() adjusts them.
    stackViewBottomConstraint = UIConstants::FloatingButton::ContainerHeight;
    tableBottomConstraint = 0;
    setView(root);
}

void MessagesViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    platform::services::CrashReporter::shared().leaveBreadcrumb(
        QStringLiteral("Navigating to %1").arg(QStringLiteral("MessagesViewController")));
    // The list is loaded as the screen appears, which follows at once.
    setUpNotifications();
    configureSearchBar();
    configureTableView();
    setUpTransparentOverlay();
    configureRecommendButton();
    configureOnboarding();
    configureNavBar();
}

void MessagesViewController::viewWillAppear(bool animated)
{
    VeltmoorViewController::viewWillAppear(animated);
    if (UserManager::sharedManager().currentUserRole() == Role::Unknown) {
        showEmptyScreen(EmptyScreenType::conversations);
        return;
    }
    if (app) {
        QPointer<MessagesViewController> self(this);
        app->profileImageLoadedCallback = [self](const std::shared_ptr<Conversation>& conversation) {
            if (self)
                self->profileImageLoadedCallback(conversation);
        };
    }
    getContacts();
    filterMessagesForContact(selectedContact);
    // The other party works meanwhile: what the store holds may be old by now. The rows shown stand
    // until the answer, which narrows them again; a load already under way (the shell's, as it opened the
    // list) is the one waited for.
    ConversationsManager::SharedManager().refreshConversations();
    updateStaleListLabel();
    if (selectedContact && m_searchBar) {
        m_searchBar->setText(displayName(*selectedContact));
        platform::TextField::endEditing(m_searchBar, true);
    }
}

void MessagesViewController::viewDidAppear(bool animated)
{
    VeltmoorViewController::viewDidAppear(animated);
    // The keyboard never opens by itself.
    if (m_searchBar)
        m_searchBar->resignFirstResponder();
}

void MessagesViewController::viewDidDisappear(bool animated)
{
    VeltmoorViewController::viewDidDisappear(animated);
    removeBottomSpinner();
    if (app)
        app->profileImageLoadedCallback = nullptr;
}

void MessagesViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
    if (!m_searchBar || !m_conversationsTable || !m_contactsTableView || !m_transParentView || !m_recommendContainer)
        return;
    const QRectF bounds = view()->bounds();
    const double top = safeAreaInsets().top;
    const double barHeight = platform::SearchBar::barHeight;
    m_searchBar->setFrame(QRectF(0, top, bounds.width(), barHeight));
    const double listTop = top + barHeight;
    // The notice of a failed load stands between the search field and the rows, as high as its words
    // need at the screen's width: laid over the field, and at a height of its own, it hid the field and cut
    // its words.
    double rowsTop = listTop;
    if (m_staleListLabel && !m_staleListLabel->isHiddenView()) {
        const double height = std::ceil(m_staleListLabel->sizeThatFits(QSizeF(bounds.width(), 0)).height());
        m_staleListLabel->setFrame(QRectF(0, listTop, bounds.width(), height));
        rowsTop += height;
    }
    // The stack (search bar and discussions) ends above the keyboard or the floating button; a
    // negative table offset lets the rows reach into the button's room when there is no button.
    const double stackBottom = bounds.height() - stackViewBottomConstraint;
    const double tableBottom = stackBottom - std::max(0.0, tableBottomConstraint);
    m_conversationsTable->setFrame(QRectF(0, rowsTop, bounds.width(), std::max(0.0, tableBottom - rowsTop)));
    const double searchBottom = bounds.height() - contactsTableViewBottomConstraint;
    const QRectF searchArea(0, listTop, bounds.width(), std::max(0.0, searchBottom - listTop));
    m_transParentView->setFrame(searchArea);
    m_contactsTableView->setFrame(searchArea);
    if (m_suggestionsShade)
        m_suggestionsShade->setFrame(QRectF(0, 0, bounds.width(), suggestionsEdgeHeight));
    const double side = UIConstants::FloatingButton::Height;
    const double containerHeight = UIConstants::FloatingButton::ContainerHeight;
    const double captionWidth = 220;
    const double width = side + 10 + captionWidth;
    m_recommendContainer->setFrame(
        QRectF((bounds.width() - width) / 2, bounds.height() - safeAreaInsets().bottom - containerHeight, width, containerHeight));
    m_recommendButton->setFrame(QRectF(0, (containerHeight - side) / 2, side, side));
    m_recommendButtonLabel->setFrame(QRectF(side + 10, 0, captionWidth, containerHeight));
    m_transParentView->raise();
    m_contactsTableView->raise();
    if (m_emptyScreen) {
        // The empty state follows the screen's size (the tablet's inspector pane is narrower than the
        // screen the view was first laid out in).
        const QRectF frame = emptyScreenFrame();
        m_emptyScreen->updatePlacement(frame, frame.center());
        m_emptyScreen->raise();
    }
    bringConnectivityIndicatorToFrontIfNecessary();
}

int MessagesViewController::supportedInterfaceOrientations() const
{
    return DeviceManager::sharedInstance().iPhone() ? platform::InterfaceOrientationMask::portrait
                                                    : platform::InterfaceOrientationMask::landscape;
}

// ---- Set-up

void MessagesViewController::setUpNotifications()
{
    platform::NotificationCenter& centre = platform::NotificationCenter::defaultCenter();
    QPointer<MessagesViewController> self(this);
    // Each store event narrows again from the store; the thread pane stays as the user left it.
    auto renarrow = [self](const platform::Notification&) {
        if (self)
            self->filterMessagesForContact(self->selectedContact);
    };
    m_observers.push_back(centre.addObserver(Keys::DidAddConversation, [self](const platform::Notification&) {
        if (!self)
            return;
        self->updateStaleListLabel();
        self->filterMessagesForContact(self->selectedContact);
    }));
    m_observers.push_back(centre.addObserver(Keys::DidFailToLoadConversations, [self](const platform::Notification&) {
        if (self)
            self->updateStaleListLabel();
    }));
    m_observers.push_back(centre.addObserver(Keys::DidRemoveSelectedConversation, renarrow));
    m_observers.push_back(centre.addObserver(Keys::NewCommentForMessageViaPushNotification::Name,
        [self](const platform::Notification& notification) {
            if (self)
                self->newCommentForMessageViaPushNotification(notification);
        }));
    m_observers.push_back(centre.addObserver(
        Keys::MessageDeletedViaPushNotification::Name, [self](const platform::Notification& notification) {
            if (self)
                self->messageDeletedViaPushNotification(notification);
        }));
    // A deletion the server refused: the store has put the discussion back; so does the list, and the
    // user hears that it did not go.
    m_observers.push_back(centre.addObserver(Keys::DidFailToRemoveConversation, [self](const platform::Notification& notification) {
        if (!self)
            return;
        self->filterMessagesForContact(self->selectedContact);
        // The service's reason when it refused; with no answer, the connection message.
        const platform::Error error(notification.userInfo.value(QStringLiteral("ErrorDomain")).toString(),
            notification.userInfo.value(QStringLiteral("ErrorCode")).toInt(),
            notification.userInfo.value(QStringLiteral("ErrorInfo")).toMap());
        if (self->isViewLoaded() && self->view()->isVisible())
            Constants::FailureAlert(error)->present(true);
    }));
}

void MessagesViewController::updateStaleListLabel()
{
    if (!m_staleListLabel)
        return;
    const std::optional<platform::Error>& failure = ConversationsManager::SharedManager().lastLoadFailure();
    // Only a list that is there can be old; without one the empty state speaks.
    const bool stale = failure && ConversationsManager::SharedManager().conversations().has_value();
    const bool wasShown = !m_staleListLabel->isHiddenView();
    if (stale) {
        const QString cause = APIClient::isServiceUnavailable(*failure)
            ? QStringLiteral("THE SERVICE IS UNAVAILABLE RIGHT NOW")
            : APIClient::refusalReason(*failure).value_or(QStringLiteral("NO CONNECTION")).toUpper();
        m_staleListLabel->setText(cause + QStringLiteral(": THESE DISCUSSIONS MAY BE OUT OF DATE"));
    }
    m_staleListLabel->setHidden(!stale);
    // Shown or hidden, or worded anew: the rows move to make its room or take it back.
    if ((stale || wasShown) && isViewLoaded())
        viewDidLayoutSubviews();
}

// A push redraws the rows (their last lines and dots); the thread beside follows its own discussion's
// pushes. It never opens another discussion, nor marks one read.
void MessagesViewController::newCommentForMessageViaPushNotification(const platform::Notification&)
{
    filterMessagesForContact(selectedContact);
}

void MessagesViewController::messageDeletedViaPushNotification(const platform::Notification&)
{
    filterMessagesForContact(selectedContact);
}

void MessagesViewController::configureSearchBar()
{
    if (platform::TextField* field = m_searchBar->searchTextField()) {
        field->setReturnKeyType(platform::ReturnKeyType::done);
        field->setEnablesReturnKeyAutomatically(false);
    }
    m_searchBar->setHidden(false);
}

void MessagesViewController::configureTableView()
{
    m_contactsTableView->setHidden(true);
    m_conversationsTable->registerCellClass<MessagesTableViewCell>(Constants::CellIdentifiers::MessagesTableViewCellIdentifier);
    m_conversationsTable->setRowHeight(MessagesTableViewCell::rowHeight);
    m_loadingSpinner = new LoadingFooter(QRectF(0, 0, view()->bounds().width(), loadingFooterHeight), view());
    m_loadingSpinner->setHidden(true);
    QPointer<MessagesViewController> self(this);
    // Heard only while this screen stands whole.
    m_keyboardObserver = platform::Keyboard::observe(
        view(),
        [self](const platform::KeyboardTransition& change) {
            if (self)
                self->keyboardWillChangeFrame(change.notification());
        },
        { platform::Keyboard::willChangeFrameNotification });
}

void MessagesViewController::setUpTransparentOverlay()
{
    auto* tap = new platform::TapGestureRecognizer;
    QPointer<MessagesViewController> self(this);
    tap->addTarget([self](platform::GestureRecognizer& recognizer) {
        if (self)
            self->contactsTableViewTapped(recognizer);
    });
    m_contactsTableView->addGestureRecognizer(tap);
}

void MessagesViewController::configureRecommendButton()
{
    m_recommendButton->setSelected(false);
    m_recommendButton->setHighlighted(false);
    UIConstants::FloatingButton::Setup(m_recommendButton);
    if (context) {
        m_recommendButton->setHidden(false);
        m_recommendContainer->setHidden(false);
        m_conversationsTable->setHidden(false);
        m_recommendButtonLabel->setText(UserManager::sharedManager().currentUserRole() == Role::Broker
                ? QStringLiteral("DISCUSS WITH ANOTHER CLIENT")
                : QStringLiteral("DISCUSS WITH ANOTHER AGENT"));
    }
    if (allMessages) {
        tableBottomConstraint = -UIConstants::FloatingButton::ContainerHeight;
        m_recommendButton->setHidden(true);
        m_recommendButtonLabel->setHidden(true);
        m_recommendContainer->setHidden(true);
        stackViewBottomConstraint = 0;
    }
    viewDidLayoutSubviews();
}

void MessagesViewController::configureOnboarding()
{
    OnboardingProcessManager::sharedManager().messagesViewController = this;
    m_coachMarksController = std::make_unique<CoachMarksController>();
    m_coachMarksController->dataSource = this;
    m_coachMarksController->setupGeneralSettings();
}

void MessagesViewController::configureNavBar()
{
    platform::NavigationItem* item = navigationItem();
    // Made for its text, so the bar gives it the width that text needs.
    m_navBarTitleLabel = UIViewExtension::navigationBarViewWithTitle(context
            ? (QStringLiteral("DISCUSS THIS ") + context->contextType().toString()).toUpper()
            : QStringLiteral("DISCUSSIONS"));
    m_navBarTitleLabel->setAccessibilityIdentifier(QStringLiteral("messagesTitle"));
    item->setTitleView(m_navBarTitleLabel);
    QPointer<MessagesViewController> self(this);
    const QImage chevron = UIImage::fromAssetIdentifier(UIImage::AssetIdentifier::NavBarBack).value_or(QImage());
    if (qobject_cast<PropertiesTableViewController*>(parentVC.data())) {
        auto* back = new platform::BarButtonItem(QIcon(QPixmap::fromImage(chevron)), platform::BarButtonItem::Style::done,
            [self] {
                if (self)
                    self->dismissToPropertiesTable();
            },
            this);
        back->setAccessibilityIdentifier(QStringLiteral("messagesBack"));
        platform::Accessibility::setName(back, QStringLiteral("Back"));
        item->setLeftBarButtonItem(back);
        return;
    }
    if (qobject_cast<TagsViewController*>(parentVC.data())) {
        auto* back = new platform::BarButtonItem(QIcon(QPixmap::fromImage(chevron)), platform::BarButtonItem::Style::done,
            [self] {
                if (self)
                    self->dismissToTagsView();
            },
            this);
        back->setAccessibilityIdentifier(QStringLiteral("messagesBack"));
        platform::Accessibility::setName(back, QStringLiteral("Back"));
        item->setLeftBarButtonItem(back);
        return;
    }
    // The scene's own close control; the tablet's discussions pane has none.
    if (DeviceManager::sharedInstance().iPhone()) {
        m_closeButton = new platform::BarButtonItem(
            QIcon(QPixmap::fromImage(UIImage::named(QStringLiteral("x")).value_or(QImage()))),
            platform::BarButtonItem::Style::plain,
            [self] {
                if (self)
                    self->dismiss(static_cast<QObject*>(nullptr));
            },
            this);
        m_closeButton->setAccessibilityIdentifier(QStringLiteral("closeMessages"));
        platform::Accessibility::setName(m_closeButton, QStringLiteral("Close"));
        item->setLeftBarButtonItem(m_closeButton);
    }
}

void MessagesViewController::keyboardWillChangeFrame(const platform::Notification& notification)
{
    const QVariant end = notification.userInfo.value(platform::Keyboard::frameEndKey);
    const QVariant duration = notification.userInfo.value(platform::Keyboard::animationDurationKey);
    const QVariant curve = notification.userInfo.value(platform::Keyboard::animationCurveKey);
    if (!end.isValid() || !duration.isValid() || !curve.isValid())
        return;
    const QRectF frame = end.toRectF();
    if (frame.top() != DeviceManager::sharedInstance().screenHeight()) {
        contactsTableViewBottomConstraint = frame.height();
        stackViewBottomConstraint = frame.height();
    } else {
        contactsTableViewBottomConstraint = 0;
        stackViewBottomConstraint = allMessages ? 0 : UIConstants::FloatingButton::ContainerHeight;
    }
    QPointer<MessagesViewController> self(this);
    platform::animate(duration.toDouble(), 0, platform::AnimationOptions::fromCurveValue(curve.toInt()), [self] {
        if (self && self->isViewLoaded())
            self->viewDidLayoutSubviews();
    });
}

// ---- The list

namespace {

// Where the list holds the discussion: the same record, or the service's newer record of it.
qsizetype indexOfShown(const QList<std::shared_ptr<Conversation>>& list, const std::shared_ptr<Conversation>& shown)
{
    if (!shown)
        return -1;
    if (const qsizetype same = list.indexOf(shown); same >= 0)
        return same;
    if (shown->objectId().isEmpty())
        return -1;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i)->objectId() == shown->objectId())
            return i;
    }
    return -1;
}

// The thread in the pane beside the list (the tablet's discussions state), when the shell shows one.
ChatViewController* threadBesideTheList()
{
    NavigationManager::Container* shell = NavigationManager::sharedInstance().container();
    return shell ? qobject_cast<ChatViewController*>(shell->leftPaneCurrentViewController()) : nullptr;
}

} // namespace

void MessagesViewController::filterMessagesForContact(const std::optional<ShortContact>& contact)
{
    ConversationsManager& store = ConversationsManager::SharedManager();
    displayedMessages = contact ? store.conversationsFilteredByContact(*contact, context.get())
                                : store.conversationsForContext(context.get());
    if (!m_conversationsTable)
        return;
    if (DeviceManager::sharedInstance().iPhone()) {
        m_conversationsTable->reloadData();
        return;
    }
    // The tablet: the chosen row is the discussion the thread pane shows, and only the user (a row, a road
    // that chose a discussion) changes that. A narrowing, a load or a push redraws the rows and never opens,
    // moves or marks read anything.
    ChatViewController* beside = threadBesideTheList();
    // A new discussion being written beside the list (its partner chosen, no discussion yet) stays there
    // whatever loads: no row is its until its first message makes it one.
    if (beside && !beside->conversation() && beside->chatPartner && beside->context) {
        selectedMessage.reset();
        m_conversationsTable->reloadData();
        if (const std::optional<platform::IndexPath> chosen = m_conversationsTable->indexPathForSelectedRow())
            m_conversationsTable->deselectRow(*chosen, false);
        return;
    }
    // A road that chose the one discussion of a narrowed list (a listing's share sheet's bubble) opens it
    // once it is there: as the list appears, or at the load that fills a list that was empty. (Offline,
    // opening would only put up the connection alert: it waits.)
    if (shouldAutomaticallyOpenFirstChat && !displayedMessages.isEmpty() && !noConnection) {
        shouldAutomaticallyOpenFirstChat = false;
        const platform::IndexPath first { 0, 0 };
        m_conversationsTable->reloadData();
        m_conversationsTable->selectRow(first, true, platform::TableView::ScrollPosition::top);
        displayChatForSelectedMessage(displayedMessages.first(), first);
        return;
    }
    // What the pane shows decides, where there is one: the discussion the list last opened may have left it
    // since.
    const std::shared_ptr<Conversation> shown = beside ? beside->conversation() : selectedMessage;
    const qsizetype open = indexOfShown(displayedMessages, shown);
    if (open < 0) {
        // Nothing of the list is open beside it: no row is chosen, whatever loads.
        if (beside)
            selectedMessage = shown;
        m_conversationsTable->reloadData();
        if (const std::optional<platform::IndexPath> chosen = m_conversationsTable->indexPathForSelectedRow())
            m_conversationsTable->deselectRow(*chosen, false);
        return;
    }
    // A list loaded again from the service holds the discussion as a new record, with what the other party
    // wrote since: the thread beside shows that record, and marks it read only then, so that nothing is
    // marked read that the user was not shown (and its row is drawn after, without its dot).
    const std::shared_ptr<Conversation> reloaded = displayedMessages.at(open);
    if (beside && reloaded != shown && beside->conversation() == shown)
        beside->showReloadedConversation(reloaded);
    selectedMessage = reloaded;
    m_conversationsTable->reloadData();
    m_conversationsTable->selectRow(platform::IndexPath { 0, int(open) }, false, platform::TableView::ScrollPosition::none);
}

int MessagesViewController::conversationsTableViewRowsInSection(int) const
{
    return displayedMessages.isEmpty() ? 1 : int(displayedMessages.size());
}

platform::TableViewCell* MessagesViewController::conversationsTableViewCellForRowAt(const platform::IndexPath& path)
{
    auto* cell = qobject_cast<MessagesTableViewCell*>(
        m_conversationsTable->dequeueReusableCell(Constants::CellIdentifiers::MessagesTableViewCellIdentifier, path));
    if (!cell)
        return new platform::TableViewCell;
    if (path.row >= 0 && path.row < displayedMessages.size()) {
        cell->setUpAppearance(*displayedMessages.at(path.row), allMessages);
        cell->setAccessibilityIdentifier(QStringLiteral("discussion: ") + displayedMessages.at(path.row)->objectId());
        return cell;
    }
    if (displayedMessages.isEmpty()) {
        cell->setUpAsNoResultsCell();
        cell->setAccessibilityIdentifier(QStringLiteral("noDiscussions"));
        return cell;
    }
    return new platform::TableViewCell;
}

void MessagesViewController::conversationsTableViewDidSelectRowAt(const platform::IndexPath& path)
{
    if (path.row < 0 || path.row >= displayedMessages.size())
        return;
    if (DeviceManager::sharedInstance().iPhone())
        m_conversationsTable->deselectRow(path, false);
    if (currentlyOffline())
        return;
    const std::shared_ptr<Conversation> chosen = displayedMessages.at(path.row);
    displayChatForSelectedMessage(chosen, path);
    // The tablet's thread stays on screen beside the list: a tap on its row loads its messages again.
    if (!DeviceManager::sharedInstance().iPhone()) {
        if (ChatViewController* beside = threadBesideTheList(); beside && beside->conversation() == chosen)
            beside->refreshTableViewContent();
    }
}

void MessagesViewController::displayChatForSelectedMessage(
    const std::shared_ptr<Conversation>& message, const std::optional<platform::IndexPath>& atIndexPath)
{
    if (noConnection) {
        Constants::NoConnectivityAlert()->present(true);
        return;
    }
    if (message) {
        // Read at once: the row need not wait for the server, which keeps read per participant.
        message->read = true;
        // The store counts it read too (the unread count follows).
        ConversationsManager::SharedManager().markConversationRead(message->objectId());
        APIClient::sharedClient().markConversationAsRead(message->objectId(), [](APIResponse<bool>) {});
    }
    if (DeviceManager::sharedInstance().iPhone()) {
        auto* chat = qobject_cast<ChatViewController*>(StoryboardNames::viewController(
            StoryboardName::conversations, Constants::ViewControllerIdentifiers::ChatViewController));
        if (!chat)
            return;
        chat->setConversation(message);
        if (platform::NavigationController* navigation = navigationController())
            navigation->pushViewController(chat, true);
        else
            chat->deleteLater();
        return;
    }
    if (atIndexPath && m_conversationsTable) {
        if (auto* cell = qobject_cast<MessagesTableViewCell*>(m_conversationsTable->cellForRow(*atIndexPath))) {
            QPointer<platform::View> marker(cell->unreadMarker.data());
            platform::AnimationOptions options;
            options.transition = platform::TransitionStyle::crossDissolve;
            platform::transition(cell, unreadMarkerFadeDuration, options, [marker] {
                if (marker)
                    marker->setAlpha(0);
            });
        }
    }
    selectedMessage = message;
    NavigationManager::sharedInstance().shouldOpenDiscussion(message);
}

QList<platform::SwipeAction> MessagesViewController::trailingSwipeActions(platform::TableView* table, const platform::IndexPath&)
{
    if (table != m_conversationsTable.data())
        return {};
    platform::SwipeAction remove;
    remove.style = platform::SwipeAction::Style::normal;
    remove.title = removalTitle;
    remove.backgroundColor = Constants::Colors::SwipeDeleteColor();
    remove.patternImage = UIImage::named(QStringLiteral("swipe_delete_90")).value_or(QImage());
    QPointer<MessagesViewController> self(this);
    remove.handler = [self](const platform::SwipeAction&, platform::IndexPath path, std::function<void(bool)> done) {
        if (done)
            done(true);
        if (self)
            self->askBeforeDeleting(path);
    };
    return { remove };
}

void MessagesViewController::askBeforeDeleting(const platform::IndexPath& path)
{
    if (path.row < 0 || path.row >= displayedMessages.size())
        return;
    // A deletion takes the whole thread away: asked first, as logging out is. The row is found again by
    // its discussion when the answer comes, since a load may have moved it meanwhile.
    const std::shared_ptr<Conversation> swiped = displayedMessages.at(path.row);
    const QString partner = swiped->nameToShow.value_or(swiped->clientName.value_or(QString())).trimmed();
    auto* alert = new AlertController(QStringLiteral("Delete this discussion?"),
        partner.isEmpty()
            ? QStringLiteral("Its messages go from your discussions. The other party keeps them; a new message brings "
                             "the discussion back.")
            : QStringLiteral("Its messages go from your discussions. %1 keeps them; a new message brings the "
                             "discussion back.")
                  .arg(partner),
        AlertControllerStyle::alert);
    alert->setVisualStyle(DeviceManager::sharedInstance().AlertVisualStyle());
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("CANCEL"), AlertActionStyle::normal));
    QPointer<MessagesViewController> self(this);
    const QString objectId = swiped->objectId();
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("DELETE"), AlertActionStyle::destructive, [self, objectId](AlertAction&) {
        if (!self)
            return;
        for (int row = 0; row < self->displayedMessages.size(); ++row) {
            if (self->displayedMessages.at(row)->objectId() == objectId) {
                self->swipeDelete(platform::IndexPath { 0, row });
                return;
            }
        }
    }));
    alert->setActionLayout(ActionLayout::automatic);
    present(alert, true);
}

void MessagesViewController::swipeDelete(const platform::IndexPath& path)
{
    if (path.row < 0 || path.row >= displayedMessages.size())
        return;
    const std::shared_ptr<Conversation> swiped = displayedMessages.at(path.row);
    if (!swiped->conversationID)
        return;
    ConversationsManager& store = ConversationsManager::SharedManager();
    if (DeviceManager::sharedInstance().iPhone()) {
        const std::shared_ptr<Conversation> removed = removeConversationAt(path);
        store.removeConversation(removed, false, removed->conversationID);
        return;
    }
    // The pane changes only when the discussion it shows goes: it then shows none (no other opens by itself,
    // nor is marked read); another row's deletion leaves it as it is.
    ChatViewController* beside = threadBesideTheList();
    const std::shared_ptr<Conversation> shown = beside ? beside->conversation() : selectedMessage;
    const bool wasOpen = shown && (shown == swiped || shown->objectId() == swiped->objectId());
    const std::shared_ptr<Conversation> removed = removeConversationAt(path);
    store.removeConversation(removed, wasOpen, removed->conversationID);
    if (wasOpen) {
        selectedMessage.reset();
        displayChatForSelectedMessage(nullptr);
    }
}

std::shared_ptr<Conversation> MessagesViewController::removeConversationAt(const platform::IndexPath& indexPath)
{
    const std::shared_ptr<Conversation> removed = displayedMessages.takeAt(indexPath.row);
    m_conversationsTable->beginUpdates();
    m_conversationsTable->deleteRows({ indexPath }, platform::TableView::RowAnimation::fade);
    if (displayedMessages.isEmpty())
        m_conversationsTable->insertRows({ indexPath }, platform::TableView::RowAnimation::fade);
    m_conversationsTable->endUpdates();
    return removed;
}

// ---- Tables

int MessagesViewController::numberOfSections(platform::TableView*)
{
    return 1;
}

int MessagesViewController::numberOfRows(platform::TableView* table, int section)
{
    if (table == m_conversationsTable.data())
        return conversationsTableViewRowsInSection(section);
    if (table == m_contactsTableView.data())
        return contactsTableViewRowsInSection(section);
    return 0;
}

platform::TableViewCell* MessagesViewController::cellForRow(platform::TableView* table, const platform::IndexPath& path)
{
    if (table == m_conversationsTable.data())
        return conversationsTableViewCellForRowAt(path);
    if (table == m_contactsTableView.data())
        return contactsTableViewCellForRowAt(path);
    return new platform::TableViewCell;
}

qreal MessagesViewController::heightForRow(platform::TableView* table, const platform::IndexPath&)
{
    return table == m_contactsTableView.data() ? ContactSearchTableViewCell::rowHeight : MessagesTableViewCell::rowHeight;
}

void MessagesViewController::didSelectRow(platform::TableView* table, const platform::IndexPath& path)
{
    if (table == m_conversationsTable.data())
        conversationsTableViewDidSelectRowAt(path);
    else if (table == m_contactsTableView.data())
        contactsTableViewDidSelectRowAt(path);
}
