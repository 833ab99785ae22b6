/*
 * Builds the account panel's views in code, slides the body in and out, and turns taps into new
 * screens or calls to the shared managers. loadView makes the views, viewDidLoad wires gestures,
 * role-dependent rows and the unread count, and viewWillAppear refreshes the header. layoutPanel
 * places the body from wrapperTrailingConstraint and wrapperWidthConstraint, so viewDidAppear and
 * dismiss move it by changing the first and laying out again. The row handlers ask DeviceManager
 * for the device: the phone presents a new stack over the panel, the tablet hands the request to
 * NavigationManager. Once m_closing is set, the panel neither slides in again nor closes twice.
 */
#include "Veltmoor/Account/AccountViewController.h"

#include "Veltmoor/Account/ActionableView.h"
#include "Veltmoor/Account/InviteFriendsViewController.h"
#include "Veltmoor/Account/SettingsViewController.h"
#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/VLVisualStyle.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/PlaceholderViewController.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/People/FadeDismiss.h"
#include "Veltmoor/People/ConversationsManager.h"
#include "Veltmoor/People/MessagesViewController.h"
#include "platform/core/NotificationCenter.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/Tags/TagsViewController.h"
#include "Veltmoor/User/AuthScreenStyle.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include "platform/core/Localization.h"
#include "platform/services/Messaging.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegueRegistry.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/Accessibility.h"

namespace {

// The three placeholder segues push a screen that shows only its title on the panel's own stack.
void registerSegues()
{
    // The registry is shared and the segues belong to the controller class, so the first panel
    // made registers them for later ones too; the flag stops a second registration.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    auto placeholder = [](const QString& title) {
        platform::SegueDefinition definition;
        definition.kind = platform::SegueKind::show;
        // The title is copied into the factory because the factory outlives this call. Each run
        // makes a new screen.
        definition.destination = [title] {
            auto* screen = new PlaceholderViewController;
            screen->setTitle(title);
            return static_cast<platform::ViewController*>(screen);
        };
        return definition;
    };
    auto& registry = platform::SegueRegistry::shared();
    // About and tour start with an empty title that prepare() fills in by segue identifier;
    // notifications gets its title here.
    registry.registerSegue<AccountViewController>(Constants::SegueIdentifier::ShowAbout, placeholder(QString()));
    registry.registerSegue<AccountViewController>(Constants::SegueIdentifier::ShowTour, placeholder(QString()));
    registry.registerSegue<AccountViewController>(
        Constants::SegueIdentifier::ShowNotifications, placeholder(QStringLiteral("NOTIFICATIONS")));
}

platform::Button* panelButton(const QString& title, const QString& identifier, QWidget* parent)
{
    auto* button = new platform::Button(title, platform::Button::Type::system, parent);
    button->setAccessibilityIdentifier(identifier);
    button->setTitleFont(Constants::Fonts::semiBoldFont(12));
    button->setTitleColor(QColor(0x2b, 0x2d, 0x3a));
    button->setBorderWidth(1);
    button->setBorderColor(QColor(0xc8, 0xc8, 0xcc));
    return button;
}

} // namespace

AccountViewController::AccountViewController(QObject* parent)
    : platform::ViewController(parent)
{
    registerSegues();
}

AccountViewController::~AccountViewController() = default;

double AccountViewController::panelWidth()
{
    return DeviceManager::sharedInstance().iPhone() ? 300 : 360;
}

// On the tablet the argument is not read, and the modal is dismissed through the manager. On the
// phone a null screen, or one outside a navigation stack, leaves everything as it is.
void AccountViewController::closeOpenedScreen(platform::ViewController* screen)
{
    if (!DeviceManager::sharedInstance().iPhone()) {
        NavigationManager::sharedInstance().didDismissModal();
        return;
    }
    if (platform::NavigationController* navigation = screen ? screen->navigationController() : nullptr)
        dismissWithFade(navigation, screen->viewWindow());
}

// The views that layoutPanel uses without a null check (the body, the two discs, the picture and
// the name) are made before setView hands the root over. The trailing value is still 0 here, so
// the body waits just outside the right edge until viewDidAppear slides it in.
void AccountViewController::loadView()
{
    // The panel's root: the dimmed backdrop, which lays the body out from the trailing constraint.
    auto* root = new AuthScreenStyle::LayoutView([this] { layoutPanel(); });
    // Starts clear so that viewDidAppear can fade the backdrop to 60 % black.
    root->setBackgroundColor(Qt::transparent);
    root->setAccessibilityIdentifier(QStringLiteral("AccountViewController"));

    wrapperView = new platform::View(root);
    wrapperView->setBackgroundColor(Qt::white);
    wrapperView->setAccessibilityIdentifier(QStringLiteral("accountWrapperView"));
    // Fixed when the view is made: 300 on the phone, 360 on the tablet. viewDidAppear copies it
    // into the trailing value to bring the whole body on screen.
    wrapperWidthConstraint = panelWidth();

    // Later siblings lie on top, so the order matters: gray disc, white disc, picture. With
    // layoutPanel's sizes of 108, 104 and 96 this leaves a gray ring 2 wide and a white one 4 wide
    // around the picture.
    userIconGrayTrace = new platform::View(wrapperView);
    userIconGrayTrace->setBackgroundColor(QColor(0xd8, 0xd8, 0xdc));
    userIconWhiteBorder = new platform::View(wrapperView);
    userIconWhiteBorder->setBackgroundColor(Qt::white);
    initialsImageView = new platform::ImageView(UIImage::named(QStringLiteral("guest_user")).value_or(QImage()), wrapperView);
    initialsImageView->setContentMode(platform::ContentMode::scaleAspectFill);
    initialsImageView->setAccessibilityIdentifier(QStringLiteral("accountPicture"));
    nameLabel = new platform::Label(QStringLiteral("GUEST"), wrapperView);
    nameLabel->setFont(Constants::Fonts::semiBoldFont(17));
    nameLabel->setTextColor(QColor(0x2b, 0x2d, 0x3a));
    nameLabel->setTextAlignment(platform::TextAlignment::Center);
    nameLabel->setAccessibilityIdentifier(QStringLiteral("accountName"));

    // The identifier must be on the row before its first positive count, as setCount derives the
    // badge's identifier from it.
    auto row = [this](const QString& title, const QString& icon, const QString& identifier) {
        auto* view = new ActionableView(title, icon, wrapperView);
        view->setAccessibilityIdentifier(identifier);
        return view;
    };
    // CLIENTS is only a first title; configureButtonTitles sets it again by role.
    accountActionView = row(QStringLiteral("CLIENTS"), QStringLiteral("friends"), QStringLiteral("accountActionView"));
    discussionsActionView = row(QStringLiteral("DISCUSSIONS"), QStringLiteral("mail2"), QStringLiteral("discussionsActionView"));
    tagsActionView = row(QStringLiteral("MY TAGS"), QStringLiteral("tag_black"), QStringLiteral("tagsActionView"));
    compareActionView = row(QStringLiteral("QUICK COMPARE"), QStringLiteral("compare"), QStringLiteral("compareActionView"));
    myListingsActionView = row(QStringLiteral("MY LISTINGS"), QStringLiteral("home_icon"), QStringLiteral("myListingsActionView"));
    inviteActionView = row(QStringLiteral("INVITE FRIENDS"), QStringLiteral("plane"), QStringLiteral("inviteActionView"));

    inviteFriendsButton = panelButton(QStringLiteral("HELP"), QStringLiteral("inviteFriendsButton"), wrapperView);
    // Stays hidden until configureButtonTitles finds a broker; layoutPanel gives a hidden button
    // no slot.
    inviteFriendsButton->setHidden(true);
    logoutButton = panelButton(QStringLiteral("LOG OUT"), QStringLiteral("logoutButton"), wrapperView);
    // On the tablet tourButton stays null, which is why its uses below and in layoutPanel test for
    // it.
    if (DeviceManager::sharedInstance().iPhone())
        tourButton = panelButton(QStringLiteral("TOUR"), QStringLiteral("tourButton"), wrapperView);

    // The recognizer callbacks hold a QPointer, which turns null once the controller is destroyed,
    // so a late gesture then does nothing.
    QPointer<AccountViewController> self(this);
    inviteFriendsButton->addTarget(
        platform::ControlEvent::touchUpInside, [this](platform::Control* sender) { handleInviteButton(sender); }, this);
    logoutButton->addTarget(
        platform::ControlEvent::touchUpInside, [this](platform::Control* sender) { logout(sender); }, this);
    if (tourButton)
        tourButton->addTarget(
            platform::ControlEvent::touchUpInside, [this](platform::Control* sender) { tourButtonTapped(sender); }, this);
    // The body itself opens the profile editor (or, for a guest, asks to log in).
    auto* bodyTap = new platform::TapGestureRecognizer([self](platform::GestureRecognizer& recognizer) {
        if (self)
            self->wrapperViewTapped(&recognizer);
    });
    wrapperView->addGestureRecognizer(bodyTap);
    setView(root);
}

void AccountViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    platform::Accessibility::setName(view(), QStringLiteral("ACCOUNT"));
    QPointer<AccountViewController> self(this);
    auto* swipe = new platform::SwipeGestureRecognizer([self](platform::GestureRecognizer& recognizer) {
        if (self)
            self->handleDismissGesture(recognizer);
    });
    swipe->setDirection(platform::SwipeGestureRecognizer::right);
    view()->addGestureRecognizer(swipe);
    // This recognizer sits on the whole root, so it is handleDismissTap that tells by position
    // whether a tap fell on the body or beside it.
    auto* tap = new platform::TapGestureRecognizer([self](platform::GestureRecognizer& recognizer) {
        if (self)
            self->handleDismissTap(recognizer);
    });
    view()->addGestureRecognizer(tap);
    configureActionViews();
    configureButtonTitles();
    // The unread discussions' count on DISCUSSIONS, following the store (a push, a discussion read).
    m_unreadObserver = platform::NotificationCenter::defaultCenter().addObserver(
        ConversationsManager::UnreadCountChanged, [self](const platform::Notification&) {
            if (self)
                self->showUnreadCount();
        });
    // The observer reports later changes only, so the count known now has to be shown by hand.
    showUnreadCount();

    // ---- Tour hooks (the onboarding completes them) ----
    OnboardingProcessManager::sharedManager().accountViewController = this;
    m_coachMarksController = std::make_unique<CoachMarksController>();
    m_coachMarksController->dataSource = this;
    m_coachMarksController->setupGeneralSettings();
}

// Every call adds new recognizers to the rows, so it belongs in the one-time setup of the view.
void AccountViewController::configureActionViews()
{
    QPointer<AccountViewController> self(this);
    // The handlers share one signature, so a member pointer is enough to wire each of them. The
    // recognizer itself is passed on as the sender.
    auto attach = [self](ActionableView* row, void (AccountViewController::*action)(QObject*)) {
        if (!row)
            return;
        row->addGestureRecognizer(new platform::TapGestureRecognizer([self, action](platform::GestureRecognizer& recognizer) {
            if (self)
                (self.data()->*action)(&recognizer);
        }));
    };
    attach(accountActionView, &AccountViewController::shouldPresentContactsView);
    attach(discussionsActionView, &AccountViewController::shouldPresentDiscussionsView);
    attach(tagsActionView, &AccountViewController::shouldPresentTagsView);
    attach(compareActionView, &AccountViewController::shouldPresentCompareView);
    attach(inviteActionView, &AccountViewController::shouldPresentInviteView);
    // Own listings live in the tablet's panes, for a broker; the phone has no screen for them here.
    const bool ownListings
        = !DeviceManager::sharedInstance().iPhone() && UserManager::sharedManager().currentUserRole() == Role::Broker;
    if (myListingsActionView) {
        // The row is hidden, not removed. layoutPanel skips it, so the invite row moves up into
        // its place. The role is read when the view loads, not at each appearance.
        myListingsActionView->setHidden(!ownListings);
        if (ownListings)
            attach(myListingsActionView, &AccountViewController::shouldPresentMyListings);
    }
}

void AccountViewController::configureButtonTitles()
{
    const Role role = UserManager::sharedManager().currentUserRole();
    // A client sees AGENTS; a broker, a guest or another role sees CLIENTS. The text is localized
    // first and put in capitals afterwards, so the lookup key stays in mixed case.
    if (accountActionView && accountActionView->titleLabel)
        accountActionView->titleLabel->setText(
            platform::localized(role == Role::Client ? QStringLiteral("Agents") : QStringLiteral("Clients")).toUpper());
    if (inviteFriendsButton && role == Role::Broker)
        inviteFriendsButton->setHidden(false);
    // For a guest the same button serves to log in, and logout() then skips its question.
    if (logoutButton && role == Role::Unknown) {
        const QString title = QStringLiteral("LOG IN");
        logoutButton->setTitle(title, platform::ControlState::normal);
        // Font and colour are read back from the button, so the attributed title differs from the
        // plain one in letter spacing only.
        platform::TextAttributes attributes;
        attributes.kern = 1.6;
        attributes.font = logoutButton->titleFont();
        attributes.foregroundColor = logoutButton->titleColor(platform::ControlState::normal);
        logoutButton->setAttributedTitle(platform::AttributedString(title, attributes), platform::ControlState::normal);
    }
}

// Takes the first of three that exists: the user's own picture, a square image drawn from the
// initials, the guest picture. It runs at each appearance, so a name or picture changed in the
// meantime shows when the panel comes back.
void AccountViewController::fillHeader()
{
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    if (!user)
        return; // a guest keeps the layout's name and picture
    const QImage picture = user->image();
    if (!picture.isNull()) {
        if (DeviceManager::sharedInstance().iPhone() && rootViewController)
            rootViewController->reloadNavBar();
        initialsImageView->setImage(picture);
    } else if (const std::optional<QString> initials = user->initials()) {
        initialsImageView->setImage(
            ImageExtension::image(QRectF(0, 0, Constants::initialsImgW, Constants::initialsImgW), *initials));
    } else if (const std::optional<QImage> guest = UIImage::named(QStringLiteral("guest_user"))) {
        initialsImageView->setImage(*guest);
    }
    nameLabel->setText(user->userFullName().toUpper());
}

void AccountViewController::showUnreadCount()
{
    if (discussionsActionView)
        discussionsActionView->setCount(ConversationsManager::SharedManager().unreadCount());
}

// The navigation bar is hidden while the panel itself is on top. viewWillDisappear shows it again,
// so that a screen pushed on this stack, such as the notifications placeholder, has its bar.
void AccountViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    fillHeader();
    showUnreadCount();
    if (platform::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
}

// m_closing is tested as well as the trailing value because dismiss() sets that value back to 0;
// without the flag, an appearance during the closing would slide the body in again.
void AccountViewController::viewDidAppear(bool animated)
{
    platform::ViewController::viewDidAppear(animated);
    // Only the first appearance slides in: a screen closing over the panel brings it back as it was.
    if (wrapperTrailingConstraint != 0 || m_closing)
        return;
    // The body's width (its frame may not be laid out yet on the first appearance).
    wrapperTrailingConstraint = wrapperWidthConstraint;
    QPointer<platform::View> root(view());
    platform::animateKeyframes(UIConstants::panelRevealAnimationSpeed, 0, {}, [root] {
        platform::addKeyframe(0, 1, [root] {
            if (root)
                root->setBackgroundColor(QColor::fromRgbF(0, 0, 0, 0.6));
        });
    });
    // The spring animates a layout pass: the trailing value is already changed, and layoutPanel,
    // run inside the block, moves the body. On a root 390 wide with a body of 300 it goes from x =
    // 390 to x = 90. The spring lasts twice as long as the backdrop's fade.
    platform::AnimationOptions spring;
    spring.curve = platform::AnimationCurve::easeOut;
    platform::animateSpring(UIConstants::panelRevealAnimationSpeed * 2, 0, 0.7, 0, spring, [root] {
        if (!root)
            return;
        root->setNeedsLayout();
        root->layoutIfNeeded();
    });
}

void AccountViewController::viewWillDisappear(bool animated)
{
    platform::ViewController::viewWillDisappear(animated);
    if (platform::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
}

// Half the width as corner radius turns a square frame into a circle: 108 gives 54. layoutPanel
// calls this last because the radii depend on the frames it has just set.
void AccountViewController::viewDidLayoutSubviews()
{
    for (platform::View* circle : { static_cast<platform::View*>(initialsImageView.data()), userIconWhiteBorder.data(),
             userIconGrayTrace.data() }) {
        if (!circle)
            continue;
        circle->setCornerRadius(circle->frame().width() / 2);
        circle->setClipsToBounds(true);
    }
}

// Runs as the root's layout callback, also inside the sliding animations. With a trailing value of
// 0 the body's left edge lies on the root's right edge; with 300 on a root 390 wide it lies at x =
// 90.
void AccountViewController::layoutPanel()
{
    platform::View* root = view();
    const QRectF bounds = root->bounds();
    const double width = wrapperWidthConstraint;
    wrapperView->setFrame(QRectF(bounds.width() - wrapperTrailingConstraint, 0, width, bounds.height()));
    // A top inset of 44 gives 68, and no inset gives 44. The three frames below share one centre,
    // 54 under this value: 54, 2 + 52 and 6 + 48. Change one size and its offsets must change with
    // it.
    const double top = std::max(20.0, safeAreaInsets().top) + 24;
    const double centre = width / 2;
    userIconGrayTrace->setFrame(QRectF(centre - 54, top, 108, 108));
    userIconWhiteBorder->setFrame(QRectF(centre - 52, top + 2, 104, 104));
    initialsImageView->setFrame(QRectF(centre - 48, top + 6, 96, 96));
    nameLabel->setFrame(QRectF(16, top + 120, width - 32, 26));
    double y = top + 172;
    // Rows stack downwards in this order, 48 high with a gap of 4. y moves on only for a row that
    // is shown, so a hidden one leaves no hole.
    for (ActionableView* row : { accountActionView.data(), discussionsActionView.data(), tagsActionView.data(),
             compareActionView.data(), myListingsActionView.data(), inviteActionView.data() }) {
        if (!row || row->isHiddenView())
            continue;
        row->setFrame(QRectF(32, y, width - 64, 48));
        y += 52;
    }
    // Buttons stack upwards, log out lowest, then help, then the tour. With a height of 844 and a
    // bottom inset of 34, log out starts at 766 and the next button shown at 714.
    double bottom = bounds.height() - std::max(16.0, safeAreaInsets().bottom) - 44;
    for (platform::Button* button : { logoutButton.data(), inviteFriendsButton.data(), tourButton.data() }) {
        if (!button || button->isHiddenView())
            continue;
        button->setFrame(QRectF(32, bottom, width - 64, 40));
        bottom -= 52;
    }
    viewDidLayoutSubviews();
}

int AccountViewController::supportedOrientations() const
{
    return DeviceManager::sharedInstance().iPhone() ? platform::InterfaceOrientationMask::portrait
                                                    : platform::InterfaceOrientationMask::landscape;
}

void AccountViewController::dismiss()
{
    // A tap, a swipe, Escape and the tour button can all lead here. Requests that come while the
    // panel is closing are dropped, so the window is not closed twice.
    if (m_closing)
        return;
    m_closing = true;
    // Set before the animation starts, so that the layout pass inside it carries the body back
    // beyond the edge.
    wrapperTrailingConstraint = 0;
    QPointer<platform::View> root(view());
    QPointer<AccountViewController> self(this);
    platform::animateKeyframes(
        UIConstants::panelRevealAnimationSpeed, 0, {},
        [root] {
            platform::addKeyframe(0, 1, [root] {
                if (!root)
                    return;
                root->setNeedsLayout();
                root->layoutIfNeeded();
            });
            platform::addKeyframe(0.75, 0.25, [root] {
                if (root)
                    root->setAlpha(0);
            });
        },
        [self](bool) {
            // The window goes only when the animation is over. The tablet's branch does not use
            // the controller and runs even if it is gone by then; the phone's needs both the
            // controller and the root that opened the panel.
            if (DeviceManager::sharedInstance().iPhone()) {
                if (self && self->rootViewController)
                    self->rootViewController->dismissAccounts();
            } else {
                NavigationManager::sharedInstance().shouldDismissUserModal();
            }
        });
}

// The location is taken in the body's own coordinates, where its rectangle starts at 0. With the
// body at x = 90, a tap at x = 50 on the root becomes -40, lies outside and closes the panel.
void AccountViewController::handleDismissTap(platform::GestureRecognizer& recognizer)
{
    if (!wrapperView)
        return;
    // A tap inside the body belongs to its rows and buttons; one on the backdrop closes the panel.
    if (!wrapperView->rect().contains(recognizer.location(wrapperView).toPoint()))
        dismiss();
}

// Returns true even when the panel is already closing and dismiss() does nothing.
bool AccountViewController::performEscapeKeyCommand()
{
    dismiss();
    return true;
}

void AccountViewController::handleDismissGesture(platform::GestureRecognizer&)
{
    dismiss();
}

// ---- Actions ----

void AccountViewController::presentOverPanel(platform::NavigationController* navigation)
{
    if (!navigation)
        return;
    // Without a window there is nothing to fade, so the stack is presented at once.
    platform::Window* window = viewWindow();
    if (!window) {
        present(navigation, false);
        return;
    }
    // Over the panel with a fade of its window, no slide.
    const UIConstants::LayerTransition fade = UIConstants::StandardFadeTransition();
    platform::AnimationOptions options;
    options.transition = fade.type;
    QPointer<AccountViewController> self(this);
    QPointer<platform::NavigationController> shown(navigation);
    // The window's transition supplies the fade, so present() runs unanimated. If the panel is
    // gone when the block runs, nothing here would take the new stack over, so it is deleted
    // instead of leaking.
    platform::transition(window, fade.duration, options, [self, shown] {
        if (self && shown)
            self->present(shown, false);
        else if (shown)
            shown->deleteLater();
    });
}

// For screens that come without a stack, such as settings and invitations. The inbox, tags and
// compare screens arrive inside one and go straight to presentOverPanel.
void AccountViewController::presentInNewNavController(platform::ViewController* viewController)
{
    if (!viewController)
        return;
    auto* navigation = new platform::NavigationController(viewController);
    navigation->navigationBar()->setTranslucent(true);
    presentOverPanel(navigation);
}

// On the tablet the manager takes over and no screen is made here. On the phone the list becomes
// the root of a new stack; if it cannot be made, the tap has no effect.
void AccountViewController::shouldPresentContactsView(QObject*)
{
    if (!DeviceManager::sharedInstance().iPhone()) {
        NavigationManager::sharedInstance().shouldPresentContactsInterfaceFromUserModal();
        return;
    }
    auto* list = StoryboardNames::storyboard(StoryboardName::contacts)
                     .instantiateViewController<VeltmoorUserListViewController>(
                         Constants::ViewControllerIdentifiers::VeltmoorUserListViewController);
    if (list)
        presentOverPanel(new platform::NavigationController(list));
}

void AccountViewController::shouldPresentDiscussionsView(QObject*)
{
    if (!DeviceManager::sharedInstance().iPhone()) {
        NavigationManager::sharedInstance().shouldPresentDiscussionsInterfaceFromUserModal();
        return;
    }
    platform::NavigationController* navigation = Storyboard::Instantiate::DiscussionsVC();
    if (!navigation)
        return;
    auto* inbox = qobject_cast<MessagesViewController*>(navigation->viewControllers().value(0));
    inbox->parentVC = this;
    inbox->allMessages = true;
    presentOverPanel(navigation);
}

void AccountViewController::shouldPresentTagsView(QObject*)
{
    if (!DeviceManager::sharedInstance().iPhone()) {
        NavigationManager::sharedInstance().shouldPresentTagsInterfaceFromUserModal();
        return;
    }
    platform::NavigationController* navigation = Storyboard::Instantiate::TagsVC();
    if (!navigation)
        return;
    // value(0) gives null for an empty stack, so in that case only the link back to the panel is
    // left out; the stack is presented either way.
    if (auto* tags = qobject_cast<TagsViewController*>(navigation->viewControllers().value(0)))
        tags->parentVC = this;
    presentOverPanel(navigation);
}

void AccountViewController::shouldPresentCompareView(QObject*)
{
    if (!DeviceManager::sharedInstance().iPhone()) {
        NavigationManager::sharedInstance().shouldPresentCompareInterfaceFromUserModal();
        return;
    }
    if (platform::NavigationController* navigation = Storyboard::Instantiate::Compare::NavigationVC())
        presentOverPanel(navigation);
}

// Does nothing on the phone, where configureActionViews leaves the row hidden and without a
// recognizer.
void AccountViewController::shouldPresentMyListings(QObject*)
{
    if (!DeviceManager::sharedInstance().iPhone())
        NavigationManager::sharedInstance().shouldPresentMyListingsInterfaceFromUserModal();
}

void AccountViewController::shouldPresentInviteView(QObject*)
{
    // Made before anything is dismissed, so if there is no screen to show, the panel stays open on
    // either device.
    auto* invite = Storyboard::Instantiate::InviteFriendsVC();
    if (!invite)
        return;
    if (DeviceManager::sharedInstance().iPhone()) {
        invite->parentVC = this;
        presentInNewNavController(invite);
        return;
    }
    // The order counts: the panel is the manager's user modal and has to go before the next modal
    // comes. Invitations use the same frame as settings.
    NavigationManager::sharedInstance().shouldDismissUserModal();
    NavigationManager::sharedInstance().shouldPresentModalIn(
        new platform::NavigationController(invite), UIConstants::iPad::Modal::Settings::Frame.value());
}

// A guest gets a login prompt here. showSettings tests the role again because it can also be
// called directly, and then it returns without a prompt.
void AccountViewController::wrapperViewTapped(QObject* sender)
{
    if (UserManager::sharedManager().currentUserRole() == Role::Unknown) {
        ViewControllerExtension::loginPrompt(this, QStringLiteral("Please log in to save your settings."));
        return;
    }
    showSettings(sender);
}

void AccountViewController::showSettings(QObject*)
{
    if (UserManager::sharedManager().currentUserRole() == Role::Unknown)
        return;
    SettingsViewController* settings = Storyboard::Instantiate::SettingsVC();
    if (!settings)
        return;
    // On the phone the editor gets a link back to the panel under it. On the tablet the panel is
    // dismissed first, so no link is set.
    if (DeviceManager::sharedInstance().iPhone()) {
        settings->parentVC = this;
        presentInNewNavController(settings);
        return;
    }
    NavigationManager::sharedInstance().shouldDismissUserModal();
    NavigationManager::sharedInstance().shouldPresentModalIn(
        new platform::NavigationController(settings), UIConstants::iPad::Modal::Settings::Frame.value());
}

// A guest comes here through LOG IN. There is nothing to confirm, so the same logoutCurrentUser
// call runs at once, without the alert.
void AccountViewController::logout(QObject*)
{
    if (UserManager::sharedManager().currentUserRole() == Role::Unknown) {
        if (!DeviceManager::sharedInstance().iPhone())
            NavigationManager::sharedInstance().shouldDismissUserModal();
        UserManager::sharedManager().logoutCurrentUser();
        return;
    }
    auto* alert = new AlertController(
        platform::localized(QStringLiteral("Are you sure you want to log out?")), QString(), AlertControllerStyle::alert);
    alert->setVisualStyle(DeviceManager::sharedInstance().AlertVisualStyle());
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("Cancel").toUpper(), AlertActionStyle::destructive));
    // The handler captures nothing, so it does not depend on the panel still being there. On the
    // tablet the modal is dismissed before the user is logged out, as in the guest's branch.
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("Yes").toUpper(), AlertActionStyle::preferred, [](AlertAction&) {
        if (!DeviceManager::sharedInstance().iPhone())
            NavigationManager::sharedInstance().shouldDismissUserModal();
        UserManager::sharedManager().logoutCurrentUser();
    }));
    alert->setActionLayout(ActionLayout::automatic);
    present(alert, true);
}

// Asks first whether the messenger can be presented, so a tap gets a notice when it cannot.
void AccountViewController::handleInviteButton(QObject*)
{
    platform::services::Messaging& messaging = platform::services::Messaging::shared();
    if (!messaging.canPresentMessenger()) {
        // No messenger here: the panel says so in the app's own alert, as its other notices do.
        present(Constants::Alert(QStringLiteral("Messages"), QStringLiteral("Messaging is not available on this computer."),
                    QStringLiteral("OK")),
            true);
        return;
    }
    messaging.presentMessenger(view()->window());
}

// If the panel was presented by another controller, that one dismisses it without animation and
// the story starts in the completion. Otherwise dismiss() begins the slide-out and the story is
// started right after it in the same call, not from its completion.
void AccountViewController::tourButtonTapped(QObject*)
{
    if (platform::ViewController* presenting = presentingViewController()) {
        presenting->dismiss(false, [] { OnboardingProcessManager::sharedManager().startInitialStory(true); });
        return;
    }
    dismiss();
    OnboardingProcessManager::sharedManager().startInitialStory(true);
}

void AccountViewController::showNotifications(QObject*)
{
    performSegue(Constants::SegueIdentifier::ShowNotifications);
}

// Titles the placeholder by segue identifier. Notifications matches neither branch and keeps the
// title from its registration; a destination of another type is left alone.
void AccountViewController::prepare(platform::StoryboardSegue& segue, const QVariant& sender)
{
    platform::ViewController::prepare(segue, sender);
    auto* placeholder = qobject_cast<PlaceholderViewController*>(segue.destination());
    if (!placeholder)
        return;
    if (segue.identifier() == Constants::SegueIdentifier::ShowAbout)
        placeholder->setTitle(QStringLiteral("ABOUT"));
    else if (segue.identifier() == Constants::SegueIdentifier::ShowTour)
        placeholder->setTitle(QStringLiteral("TIPS"));
}
