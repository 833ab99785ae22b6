#include "Veltmoor/People/VeltmoorUserListViewController.h"

#include "Veltmoor/App/CoachMarksController.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Constants/UIConstantsButtons.h"
#include "Veltmoor/Extension/Styling.h"
#include "Veltmoor/People/MessagesViewController.h"
#include "Veltmoor/People/UserListTableViewCell.h"
#include "Veltmoor/Search/SearchBar.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/CircleButton.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/LoadingFooter.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/core/NotificationCenter.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Device.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewHeaderFooterView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QIcon>
#include <QPixmap>

VeltmoorUserListViewController::VeltmoorUserListViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

VeltmoorUserListViewController::~VeltmoorUserListViewController()
{
    DebugManager::debug(QStringLiteral("VeltmoorUserListViewController deinit"));
}

// ---- The scene

void VeltmoorUserListViewController::loadView()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Constants::Colors::alabasterColor());
    root->setAccessibilityIdentifier(QStringLiteral("VeltmoorUserListViewController"));

    m_clientsTable = new platform::TableView(platform::TableView::Style::plain, root);
    m_clientsTable->setAccessibilityIdentifier(QStringLiteral("clientsTable"));
    // The letter of the rows being read stays over them as the list scrolls (it went with the first notch of
    // the wheel, CASEY CLIENT's row still on screen under no letter).
    m_clientsTable->setSectionHeadersFloat(true);
    m_clientsTable->setBackgroundColor(Constants::Colors::alabasterColor());
    m_clientsTable->setDataSource(this);
    m_clientsTable->setDelegate(this);
    m_clientsTable->registerHeaderFooter(
        QStringLiteral("contactLetterHeader"), [] { return new platform::TableViewHeaderFooterView(); });

    // What a search that finds nobody shows in place of rows: a blank list read as one still loading.
    m_noMatchLabel = new platform::Label(QString(), root);
    m_noMatchLabel->setAccessibilityIdentifier(QStringLiteral("noContactsFound"));
    m_noMatchLabel->setTextAlignment(platform::TextAlignment::Center);
    m_noMatchLabel->setFont(Constants::Fonts::semiBoldFont(14));
    m_noMatchLabel->setTextColor(QColor(0x6b, 0x6b, 0x6b));
    m_noMatchLabel->setHidden(true);

    m_linkEndedLabel = new platform::Label(QString(), root);
    m_linkEndedLabel->setAccessibilityIdentifier(QStringLiteral("linkEnded"));
    m_linkEndedLabel->setFont(Constants::Fonts::semiBoldFont(11));
    m_linkEndedLabel->setTextColor(Qt::white);
    m_linkEndedLabel->setBackgroundColor(QColor(0x5a, 0x5a, 0x5a));
    m_linkEndedLabel->setTextAlignment(platform::TextAlignment::Center);
    m_linkEndedLabel->setNumberOfLines(0);
    m_linkEndedLabel->setTextInsets(platform::EdgeInsets { 6, 12, 6, 12 });
    m_linkEndedLabel->setHidden(true);

    m_searchBar = new SearchBar(root);
    m_searchBar->setAccessibilityIdentifier(QStringLiteral("contactsSearchBar"));
    m_searchBar->setupViews();
    m_searchBar->setPlaceholder(QStringLiteral("Search"));
    m_searchBar->setDelegate(this);

    // Dims the list while the search is edited; a tap on it ends the editing.
    m_transParentView = new platform::View(root);
    m_transParentView->setAccessibilityIdentifier(QStringLiteral("transParentView"));
    m_transParentView->setBackgroundColor(QColor(0, 0, 0, 90));
    m_transParentView->setHidden(true);
    auto* overlayTap = new platform::TapGestureRecognizer;
    QPointer<VeltmoorUserListViewController> self(this);
    overlayTap->addTarget([self](platform::GestureRecognizer& tap) {
        if (self)
            self->transParentViewTapped(&tap);
    });
    m_transParentView->addGestureRecognizer(overlayTap);

    m_addButtonContainerView = new platform::View(root);
    m_addButtonContainerView->setAccessibilityIdentifier(QStringLiteral("addButtonContainerView"));
    m_addButton = new CircleButton(QRectF(0, 0, UIConstants::FloatingButton::Height, UIConstants::FloatingButton::Height),
        m_addButtonContainerView);
    m_addButton->setAccessibilityIdentifier(QStringLiteral("addContactButton"));
    platform::Accessibility::setName(m_addButton, QStringLiteral("Add new client"));
    m_addButton->setTitle(QStringLiteral("+"));
    m_addButton->setTitleFont(Constants::Fonts::semiBoldFont(20));
    m_addButton->addTarget(
        platform::ControlEvent::touchUpInside,
        [self](platform::Control* sender) {
            if (self)
                self->handleAddClient(sender);
        },
        this);
    m_addButtonLabel = new platform::Label(QString(), m_addButtonContainerView);
    m_addButtonLabel->setAccessibilityIdentifier(QStringLiteral("addButtonLabel"));
    m_addButtonLabel->setFont(Constants::Fonts::semiBoldFont(12));
    m_addButtonLabel->setTextColor(Qt::black);
    m_addButton->takeTapsOf(m_addButtonLabel);
    setView(root);
}

void VeltmoorUserListViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    platform::services::CrashReporter::shared().leaveBreadcrumb(
        QStringLiteral("Navigating to %1").arg(QStringLiteral("VeltmoorUserListViewController")));
    configureNavBar();
    configureTableView();
    configureSearchBar();
    configureAddButton();
    configureOnboarding();
    // The user's record loaded again (the service's push when a link changed: a client who invited this
    // agent, an agent who removed this client, a regrouping on another device): a list on screen follows.
    QPointer<VeltmoorUserListViewController> self(this);
    // A list under other screens loads again as it shows: it kept the rows of before the change (a removed
    // agent listed on, however long she looked).
    platform::NotificationCenter::defaultCenter().addObserver(
        this, Constants::NotificationKey::DidRefreshCurrentUser, [self](const platform::Notification&) {
            if (!self)
                return;
            if (self->isViewLoaded() && self->view()->isVisible() && self->didLoadContacts)
                self->refresh();
            else
                self->refreshData = true;
        });
}

void VeltmoorUserListViewController::viewWillAppear(bool animated)
{
    VeltmoorViewController::viewWillAppear(animated);
    m_openingChat = false;
    if (refreshData)
        refresh();
}

void VeltmoorUserListViewController::viewDidDisappear(bool animated)
{
    VeltmoorViewController::viewDidDisappear(animated);
    hideEmptyScreen();
    // Said once: the list shown again has only its rows.
    if (m_linkEndedLabel && !m_linkEndedLabel->isHiddenView()) {
        m_linkEndedLabel->setHidden(true);
        view()->setNeedsLayout();
    }
}

void VeltmoorUserListViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
    const QRectF bounds = view()->bounds();
    const double top = safeAreaInsets().top;
    const double bottom = safeAreaInsets().bottom;
    const double barHeight = platform::SearchBar::barHeight;
    m_searchBar->setFrame(QRectF(0, top, bounds.width(), barHeight));
    double listTop = top + barHeight;
    if (m_linkEndedLabel && !m_linkEndedLabel->isHiddenView()) {
        const double height = std::ceil(m_linkEndedLabel->sizeThatFits(QSizeF(bounds.width(), 0)).height());
        m_linkEndedLabel->setFrame(QRectF(0, listTop, bounds.width(), height));
        listTop += height;
    }
    const QRectF listFrame(0, listTop, bounds.width(), std::max(0.0, bounds.height() - listTop));
    m_clientsTable->setFrame(listFrame);
    m_noMatchLabel->setFrame(QRectF(20, listFrame.top() + 40, std::max(0.0, bounds.width() - 40), 24));
    m_transParentView->setFrame(listFrame);
    // The floating add button rides above the bottom edge, its caption to its right.
    const double side = UIConstants::FloatingButton::Height;
    const double containerHeight = UIConstants::FloatingButton::ContainerHeight;
    const double captionWidth = 130;
    const double width = side + 10 + captionWidth;
    m_addButtonContainerView->setFrame(QRectF((bounds.width() - width) / 2,
        bounds.height() - bottom - containerHeight - UIConstants::FloatingButton::DistanceToBottom, width, containerHeight));
    m_addButton->setFrame(QRectF(0, (containerHeight - side) / 2, side, side));
    m_addButtonLabel->setFrame(QRectF(side + 10, 0, captionWidth, containerHeight));
    // The room under the last row follows the button's place (the safe area is known only now).
    if (m_defaultFooter && m_clientsTable->tableFooterView() == m_defaultFooter.data()
        && m_defaultFooter->frame().height() != footerHeightUnderAddButton()) {
        m_defaultFooter->setFrame(QRectF(0, 0, bounds.width(), footerHeightUnderAddButton()));
        // Given again, so that the table takes the new height.
        m_clientsTable->setTableFooterView(m_defaultFooter);
    }
    // The floating button rides over the rows, and an empty state over both.
    m_addButtonContainerView->raise();
    if (m_emptyScreen) {
        m_emptyScreen->updatePlacement(emptyScreenFrame(), emptyScreenFrame().center());
        m_emptyScreen->raise();
    }
    bringConnectivityIndicatorToFrontIfNecessary();
}

QRectF VeltmoorUserListViewController::emptyScreenFrame()
{
    const QRectF bounds = view()->bounds();
    // Below the words of an ended link (her last agent gone), which stay readable.
    if (m_linkEndedLabel && !m_linkEndedLabel->isHiddenView())
        return QRectF(0, m_linkEndedLabel->frame().bottom(), bounds.width(),
            std::max(0.0, bounds.height() - m_linkEndedLabel->frame().bottom()));
    return bounds;
}

int VeltmoorUserListViewController::supportedInterfaceOrientations() const
{
    return DeviceManager::sharedInstance().iPhone() ? platform::InterfaceOrientationMask::portrait
                                                    : platform::InterfaceOrientationMask::landscape;
}

// ---- Set-up

void VeltmoorUserListViewController::configureNavBar()
{
    platform::NavigationItem* item = navigationItem();
    const bool phone = DeviceManager::sharedInstance().iPhone();
    QPointer<VeltmoorUserListViewController> self(this);
    // The scene's own left control closes the list.
    m_closeButton = new platform::BarButtonItem(
        QIcon(QPixmap::fromImage(UIImage::named(QStringLiteral("x")).value_or(QImage()))),
        platform::BarButtonItem::Style::plain,
        [self] {
            if (self)
                self->backbutton();
        },
        this);
    m_closeButton->setAccessibilityIdentifier(QStringLiteral("closeContacts"));
    platform::Accessibility::setName(m_closeButton, QStringLiteral("Close"));
    if (qobject_cast<MessagesViewController*>(parentVC.data())) {
        const QImage chevron = UIImage::fromAssetIdentifier(UIImage::AssetIdentifier::NavBarBack).value_or(QImage());
        auto* back = new platform::BarButtonItem(QIcon(QPixmap::fromImage(chevron)), platform::BarButtonItem::Style::plain,
            [self] {
                if (self)
                    self->returnToConversations();
            },
            this);
        back->setAccessibilityIdentifier(QStringLiteral("contactsBack"));
        platform::Accessibility::setName(back, QStringLiteral("Back"));
        item->setLeftBarButtonItem(back);
    } else {
        if (!phone) {
            m_closeButton->setEnabled(false);
            m_closeButton->setImage(QIcon());
        }
        item->setLeftBarButtonItem(m_closeButton);
    }

    const bool broker = UserManager::sharedManager().currentUserRole() == Role::Broker;
    const QString title = broker ? QStringLiteral("MY CLIENTS") : QStringLiteral("MY AGENTS");
    m_titleLabel = UIViewExtension::navigationBarViewWithTitle(titleText.value_or(title));
    m_titleLabel->setAccessibilityIdentifier(QStringLiteral("contactsTitle"));
    item->setTitleView(m_titleLabel);
    if (broker) {
        m_groupsButton = new platform::BarButtonItem(QStringLiteral("GROUPS"), platform::BarButtonItem::Style::done,
            [self] {
                if (self)
                    self->presentGroupsView();
            },
            this);
        m_groupsButton->setAccessibilityIdentifier(QStringLiteral("groupsButton"));
        BarButtonItemExtension::setRightBarButtonAttributes(m_groupsButton);
        item->setRightBarButtonItem(m_groupsButton);
    }
    m_addButtonLabel->setText(broker ? QStringLiteral("ADD NEW CLIENT") : QStringLiteral("ADD NEW AGENT"));
}

void VeltmoorUserListViewController::configureTableView()
{
    m_clientsTable->registerCellClass<UserListTableViewCell>(Constants::CellIdentifiers::UserListTableViewCellIdentifier);
    m_clientsTable->setSectionHeaderHeight(UIConstants::ContactTableViewHeaderHeight);
    m_clientsTable->setRowHeight(rowHeight);
    const double width = view()->bounds().width();
    m_loadingSpinner = new LoadingFooter(QRectF(0, 0, width, loadingFooterHeight), view());
    m_loadingSpinner->setHidden(true);
    if (DeviceManager::sharedInstance().iPhone()) {
        // Room under the last row for the floating add button.
        m_defaultFooter = new platform::View(view());
        m_defaultFooter->setFrame(QRectF(0, 0, width, footerHeightUnderAddButton()));
        m_defaultFooter->setBackgroundColor(Constants::Colors::alabasterColor());
        m_defaultFooter->setHidden(true);
    }
}

double VeltmoorUserListViewController::footerHeightUnderAddButton() const
{
    const QRectF list = m_clientsTable ? m_clientsTable->frame() : QRectF();
    const QRectF button = m_addButtonContainerView ? m_addButtonContainerView->frame() : QRectF();
    const double room = list.isEmpty() || button.isEmpty() ? 0 : list.bottom() - button.top() + 8;
    return std::max<double>(UIConstants::FloatingButton::ContainerHeight, room);
}

void VeltmoorUserListViewController::configureSearchBar()
{
    if (platform::TextField* field = m_searchBar->searchTextField()) {
        field->setReturnKeyType(platform::ReturnKeyType::done);
        field->setEnablesReturnKeyAutomatically(false);
    }
}

void VeltmoorUserListViewController::configureAddButton()
{
    if (DeviceManager::sharedInstance().iPhone()) {
        UIConstants::FloatingButton::Setup(m_addButton);
        m_addButton->setSelected(false);
        m_addButton->setHighlighted(false);
        return;
    }
    // The tablet's bar has its own add control.
    m_addButton->setHidden(true);
    m_addButtonLabel->setHidden(true);
    m_addButtonContainerView->setHidden(true);
}

void VeltmoorUserListViewController::configureOnboarding()
{
    OnboardingProcessManager::sharedManager().userListViewController = this;
    m_coachMarksController = std::make_unique<CoachMarksController>();
    m_coachMarksController->dataSource = this;
    m_coachMarksController->setupGeneralSettings();
}

