// The account panel: its rows and buttons per role and device, the header, the slide in and out, the
// dismiss gestures through the window, the orientations, and what every row and button does on the
// phone (over the panel, behind the fade) and on the tablet (one request to the navigation manager).
// Writes gallery/account-panel-*-{phone,tablet}.png and the log-out and log-in prompts.
#include "Veltmoor/Account/AccountViewController.h"

#include "Veltmoor/Account/ActionableView.h"
#include "Veltmoor/Account/InviteFriendsViewController.h"
#include "Veltmoor/Account/SettingsViewController.h"
#include "Veltmoor/Account/WebViewViewController.h"
#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/AppDelegate.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Search/Region.h"
#include "platform/services/Composer.h"
#include "platform/services/LocalImagePicker.h"
#include "platform/ui/Application.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/PlaceholderViewController.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Compare/CompareViewController.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/People/MessagesViewController.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/Tags/TagsViewController.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/core/NotificationCenter.h"
#include "platform/services/Messaging.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"

#include "support/Gallery.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/StandInScreenTest.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using screentest::actionTitles;
using screentest::runAction;
using screentest::topPresented;
using screentest::upperTitle;

// A messenger that shows nothing and counts how often it was asked to. `available` is what
// canPresentMessenger() answers, so a test can take the messenger away before pressing HELP; the
// calls about the user's identity are accepted and dropped.
struct CountingMessaging : platform::services::Messaging
{
    void configure(const QString&, const QString&) override { }
    void registerUser(const QString&) override { }
    void registerUnidentifiedUser() override { }
    void reset() override { }
    void presentMessenger(QWidget*) override { ++presented; }
    bool canPresentMessenger() const override { return available; }
    int presented = 0;
    bool available = true;
};

// The tablet's shell as the panel reaches it: each request it hears, in order.
struct RequestShell : NavigationManager::Container
{
    // The shell counts as online, so the panel's requests are not turned away for want of a
    // connection.
    bool isOffline() const override { return false; }
    // The container is handed the controller and has to dispose of it. deleteLater() leaves it
    // alive until control is back in the event loop, since the caller may still be using it when
    // this returns.
    void showInInspector(platform::ViewController* viewController) override { viewController->deleteLater(); }
    void hideModalOverlay() override { heard << "close modal"; }
    void presentModal(platform::ViewController* viewController, const QRectF& frame) override
    {
        // A modal may come wrapped in a navigation controller, so the name noted is that of the
        // stack's first screen, as in "modal SettingsViewController". value(0) gives null for an
        // empty stack, which is noted as "modal none".
        auto* navigation = qobject_cast<platform::NavigationController*>(viewController);
        platform::ViewController* first = navigation ? navigation->viewControllers().value(0) : viewController;
        heard << QStringLiteral("modal %1").arg(first ? first->metaObject()->className() : "none");
        // Kept apart from the texts in `heard`, so that the order of requests can be compared
        // without repeating the frame in each expectation.
        modalFrame = frame;
        viewController->deleteLater();
    }
    void updateInterfaceToDismissUserModal() override { heard << "dismiss panel"; }
    void updateInterfaceForContacts() override { heard << "contacts"; }
    // The contact and context arguments are dropped: the tests ask whether the discussions were
    // requested, not with whom.
    void updateInterfaceForDiscussions(const ShortContact*, std::shared_ptr<MessageContext>, const ShortContact*) override
    {
        heard << "discussions";
    }
    void updateInterfaceForTagSelection() override { heard << "tags"; }
    void updateInterfaceForCompare() override { heard << "compare"; }
    void updateInterfaceForMyListings() override { heard << "my listings"; }
    QStringList heard;
    QRectF modalFrame;
};

// Runs the panel against a seeded server with a counting messenger. The managers it touches are
// process-wide singletons that outlive a test, so SetUp and TearDown put them back; a test that
// opens the panel several times must also clear `panel` and reset `ui` between passes.
class AccountPanel : public screentest::StandInScreenTest
{
protected:
    // The server is started once for the suite, so accounts made by one test are still there in
    // the next.
    static void SetUpTestSuite() { startServer({ "--seed", "--seed-size", "20" }); }

    void SetUp() override
    {
        // The base class is set up first and torn down last, so the panel's own state lives within
        // the base's.
        StandInScreenTest::SetUp();
        messaging = std::make_shared<CountingMessaging>();
        platform::services::Messaging::setShared(messaging);
        // The onboarding manager remembers its current story and the panel it was given; both
        // would otherwise carry over from the previous test.
        OnboardingProcessManager::sharedManager().reset();
    }
    void TearDown() override
    {
        // The screen is destroyed while the messenger is still installed, so controllers on their
        // way out can still reach it.
        panel.clear();
        ui.reset();
        // Tests install a RequestShell that is a local of theirs; clearing it here keeps its
        // address from reaching the next test.
        NavigationManager::sharedInstance().setContainer(nullptr);
        platform::services::Messaging::setShared(nullptr);
        OnboardingProcessManager::sharedManager().reset();
        StandInScreenTest::TearDown();
    }

    // Makes a real account on the server and installs it as the current user together with its
    // token, so requests made by the screens are accepted. It has to run before open() for the
    // panel to be built for that role.
    void signInAs(const QString& role, const QString& first = "Ann", const QString& last = "Lee")
    {
        // Static, so the numbering runs on through the whole program: panel1, panel2 and so on.
        // The server outlives each test and refuses a second account with an address it already
        // has.
        static int accounts = 0;
        const auto account = server->createUser({ { "email", QStringLiteral("panel%1@example.com").arg(++accounts) },
            { "first_name", first }, { "last_name", last }, { "role", role } });
        auto user = std::make_shared<User>(account.user);
        user->setAuthToken(account.token);
        // The header should start from this account's own state, not from a picture cached
        // earlier.
        user->removePictureCache();
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    }

    // Builds a new screen for the device and shows the account stack on it. The result is null if
    // the stack's first screen is of another class; `panel` holds the same pointer for the rest of
    // the test.
    AccountViewController* open(const platform::DeviceProfile& device)
    {
        ui = std::make_unique<uitest::ScreenFixture>(device);
        // Reset after the fixture has taken on the new device, so that answers remembered for the
        // previous one do not survive when a test switches between phone and tablet.
        DeviceManager::sharedInstance().reset();
        platform::NavigationController* navigation = Storyboard::Instantiate::AccountsVC();
        EXPECT_TRUE(navigation);
        panel = qobject_cast<AccountViewController*>(navigation->viewControllers().value(0));
        ui->show(navigation);
        ui->screen->show();
        // Mouse events are sent through the window, so it has to be exposed before a test clicks.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        // Once this returns the tests count on the slide-in being over.
        testsupport::settle({ .events = false });
        return panel;
    }

    void picture(const QString& name)
    {
        // "account-panel-client" is saved as "account-panel-client-tablet.png" on the tablet. The
        // suffix keeps the pictures of one scene on two devices from overwriting each other.
        const QString suffix = DeviceManager::sharedInstance().iPhone() ? "-phone.png" : "-tablet.png";
        testsupport::saveToGallery(ui->screen.get(), name + suffix, { .events = false });
    }

    std::shared_ptr<CountingMessaging> messaging;
    std::unique_ptr<uitest::ScreenFixture> ui;
    // Not owned here: the pointer turns null by itself when the controller is deleted with its
    // stack.
    QPointer<AccountViewController> panel;
};

// ---- Rows, buttons and header per role and device ----

TEST_F(AccountPanel, RowsButtonsAndHeaderPerRoleAndDevice)
{
    // One row of the table: who is signed in on which device, and what the panel must then show.
    // help, myListings and tour tell whether that control is offered.
    struct Case
    {
        const char* role; // empty: a guest
        bool tablet;
        QString accountRow;
        bool help, myListings, tour;
        QString logout, name, gallery;
    };
    // A client is offered AGENTS, while a guest and a broker get CLIENTS. HELP is for brokers, MY
    // LISTINGS for brokers on the tablet, and the tour button for the phone whatever the role.
    const QList<Case> cases = {
        { "", false, "CLIENTS", false, false, true, "LOG IN", "GUEST", "account-panel-guest" },
        { "user", false, "AGENTS", false, false, true, "LOG OUT", "ANN LEE", "account-panel-client" },
        { "broker", false, "CLIENTS", true, false, true, "LOG OUT", "ANN LEE", "account-panel-broker" },
        { "", true, "CLIENTS", false, false, false, "LOG IN", "GUEST", "account-panel-guest" },
        { "user", true, "AGENTS", false, false, false, "LOG OUT", "ANN LEE", "account-panel-client" },
        { "broker", true, "CLIENTS", true, true, false, "LOG OUT", "ANN LEE", "account-panel-broker" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.role) + (c.tablet ? " tablet" : " phone"));
        // Each pass starts as a guest, since the previous one may have left a user signed in; an
        // empty role then simply stays that way.
        UserManager::sharedManager().purgeCurrentUser();
        if (*c.role)
            signInAs(c.role);
        open(c.tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->accountActionView->titleLabel->text(), c.accountRow);
        // In spite of its name, inviteFriendsButton is the HELP button; inviting friends is the
        // row inviteActionView.
        EXPECT_EQ(!panel->inviteFriendsButton->isHiddenView(), c.help);
        EXPECT_EQ(panel->inviteFriendsButton->title(platform::ControlState::normal), "HELP");
        EXPECT_EQ(!panel->myListingsActionView->isHiddenView(), c.myListings);
        // The tour button does not exist at all on the tablet, so the pointer is tested instead of
        // the hidden state.
        EXPECT_EQ(bool(panel->tourButton), c.tour);
        EXPECT_FALSE(panel->compareActionView->isHiddenView());
        EXPECT_FALSE(panel->inviteActionView->isHiddenView());
        EXPECT_FALSE(panel->discussionsActionView->isHiddenView());
        EXPECT_EQ(panel->logoutButton->title(platform::ControlState::normal), c.logout);
        // For a guest the title is also set in its attributed form, which is held separately from
        // the plain one, so both are read.
        if (c.logout == "LOG IN") {
            const auto attributed = panel->logoutButton->attributedTitle(platform::ControlState::normal);
            ASSERT_TRUE(attributed);
            EXPECT_EQ(attributed->string(), "LOG IN");
        }
        EXPECT_EQ(panel->nameLabel->text(), c.name);
        EXPECT_FALSE(panel->initialsImageView->image().isNull());
        // Shown, against the trailing edge, over a backdrop at 60 % black.
        EXPECT_DOUBLE_EQ(panel->wrapperTrailingConstraint, AccountViewController::panelWidth());
        EXPECT_DOUBLE_EQ(panel->wrapperView->frame().right(), panel->view()->bounds().width());
        EXPECT_NEAR(panel->view()->backgroundColor().alphaF(), 0.6, 0.01);
        // A radius of half the width makes the picture round.
        EXPECT_DOUBLE_EQ(panel->initialsImageView->cornerRadius(), panel->initialsImageView->frame().width() / 2);
        EXPECT_EQ(panel->supportedOrientations(),
            c.tablet ? platform::InterfaceOrientationMask::landscape : platform::InterfaceOrientationMask::portrait);
        picture(c.gallery);
        panel.clear();
        ui.reset();
    }
}

TEST_F(AccountPanel, APictureOrInitialsFillTheHeader)
{
    signInAs("broker", "Ann", "Lee");
    std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    open(platform::DeviceProfile::phone());
    // Without a picture the header draws the initials into a 400 by 400 image. The pixel at (2, 2)
    // lies in the corner, clear of the letters, and so shows the black ground.
    const QImage initials = panel->initialsImageView->image();
    EXPECT_EQ(initials.size(), QSize(400, 400));
    EXPECT_EQ(initials.pixelColor(2, 2), QColor(Qt::black));
    QImage photo(64, 64, QImage::Format_RGB32);
    photo.fill(Qt::red);
    // The new picture is not expected in the header at once. Presenting an empty screen and
    // closing it makes the panel appear again, and that is when it takes the user's image.
    user->setImage(photo);
    panel->present(new platform::ViewController, false);
    testsupport::settle({ .events = false });
    // The qualified call runs the base class's dismiss, which closes the screen presented over the
    // panel. Plain panel->dismiss() would close the panel itself.
    panel->platform::ViewController::dismiss(false);
    testsupport::settle({ .events = false });
    // 64 by 64 is the photo's size and the initials are 400 by 400, so the size alone tells which
    // of them is shown.
    EXPECT_EQ(panel->initialsImageView->image().size(), QSize(64, 64));
}

// ---- Sliding in once, and out ----

TEST_F(AccountPanel, TheSlideInRunsOnceAndAScreenClosingOverItDoesNotReplayIt)
{
    signInAs("broker");
    open(platform::DeviceProfile::phone());
    ASSERT_TRUE(panel->isShown());
    panel->view()->setBackgroundColor(Qt::red); // a replayed slide-in would dim it again
    panel->shouldPresentInviteView();
    // The screen comes up behind a fade, so it is not there when the call returns; each poll
    // settles once and looks again.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle({ .events = false });
        return panel->presentedViewController() != nullptr;
    }));
    auto* stack = qobject_cast<platform::NavigationController*>(panel->presentedViewController());
    ASSERT_TRUE(stack);
    auto* invite = qobject_cast<InviteFriendsViewController*>(stack->viewControllers().value(0));
    ASSERT_TRUE(invite);
    // The invite screen needs this link to the panel that opened it when its back button is
    // tapped.
    EXPECT_EQ(invite->parentVC.data(), panel.data());
    invite->backButtonTapped();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle({ .events = false });
        return !panel->presentedViewController();
    }));
    // The red set by hand is still there, so coming back did not run the slide-in and its dimming
    // a second time.
    EXPECT_EQ(panel->view()->backgroundColor(), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(panel->wrapperTrailingConstraint, AccountViewController::panelWidth());
}

TEST_F(AccountPanel, BackdropTapAndRightSwipeCloseThePanelOnTheTablet)
{
    signInAs("broker");
    // Three ways to close: 0 is a tap on the backdrop, 1 a drag to the right, 2 the call itself.
    // Each pass opens a new panel with a new shell, because closing ends the old one.
    for (int way = 0; way < 3; ++way) {
        RequestShell shell;
        NavigationManager::sharedInstance().setContainer(&shell);
        open(platform::DeviceProfile::tablet());
        if (way == 0) {
            uitest::click(ui->screen.get(), QPointF(40, 300)); // on the backdrop
        } else if (way == 1) {
            // The drag goes from x 100 to 400 in steps of 40 while y changes by 2, so it is
            // plainly horizontal. The 10 ms between events give it a duration, as a finger's swipe
            // has.
            QTest::mousePress(ui->screen->windowHandle(), Qt::LeftButton, {}, QPoint(100, 400));
            for (int x = 120; x <= 400; x += 40)
                QTest::mouseMove(ui->screen->windowHandle(), QPoint(x, 402), 10);
            QTest::mouseRelease(ui->screen->windowHandle(), Qt::LeftButton, {}, QPoint(400, 402), 10);
        } else {
            panel->dismiss();
        }
        // The shell hears of the closing some time after the gesture, so the request is waited for
        // before the end state is read.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle({ .events = false });
            return shell.heard.contains("dismiss panel");
        })) << way;
        EXPECT_TRUE(panel->isClosing());
        // 0 is the slid-out position, the counterpart of panelWidth() when the panel is shown.
        EXPECT_DOUBLE_EQ(panel->wrapperTrailingConstraint, 0);
        EXPECT_DOUBLE_EQ(panel->view()->alpha(), 0);
        // Comparing the whole list also proves that the request came once and that nothing else
        // was asked.
        EXPECT_EQ(shell.heard, QStringList({ "dismiss panel" }));
        // The shell is local to this pass, so the manager must let go of it before the pass ends.
        NavigationManager::sharedInstance().setContainer(nullptr);
        panel.clear();
        ui.reset();
    }
}

// ---- The actions ----

TEST_F(AccountPanel, OnThePhoneEachRowOpensItsScreenOverThePanel)
{
    signInAs("broker");
    open(platform::DeviceProfile::phone());
    struct Case
    {
        ActionableView* row;
        const char* first; // the class of the presented stack's first screen
    };
    // The expected class names are those of the first screen in the presented stack, not of the
    // navigation controller around it.
    const QList<Case> cases = {
        { panel->accountActionView, "VeltmoorUserListViewController" },
        { panel->discussionsActionView, "MessagesViewController" },
        { panel->tagsActionView, "TagsViewController" },
        { panel->compareActionView, "CompareViewController" },
        { panel->inviteActionView, "InviteFriendsViewController" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        uitest::click(c.row);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle({ .events = false });
            return panel->presentedViewController() != nullptr;
        }));
        auto* stack = qobject_cast<platform::NavigationController*>(panel->presentedViewController());
        ASSERT_TRUE(stack);
        platform::ViewController* first = stack->viewControllers().value(0);
        ASSERT_TRUE(first);
        EXPECT_STREQ(first->metaObject()->className(), c.first);
        if (auto* inbox = qobject_cast<MessagesViewController*>(first)) {
            EXPECT_TRUE(inbox->allMessages);
            // Inbox and tags screen are checked for the link to the panel; the other rows are
            // checked by class alone.
            EXPECT_EQ(inbox->parentVC.data(), panel.data());
        }
        if (auto* tags = qobject_cast<TagsViewController*>(first))
            EXPECT_EQ(tags->parentVC.data(), panel.data());
        // On the phone the panel stays open beneath the row's screen, whereas on the tablet it
        // closes before the request goes out.
        EXPECT_FALSE(panel->isClosing());
        panel->platform::ViewController::dismiss(false);
        testsupport::settle({ .events = false });
        // Controllers released with deleteLater() go when their deferred deletes are delivered.
        // Sending these by hand makes sure the old screen is gone before the next row is clicked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(panel->presentedViewController());
    }
    panel->shouldPresentMyListings(); // nothing on the phone
    testsupport::settle({ .events = false });
    EXPECT_FALSE(panel->presentedViewController());
}

TEST_F(AccountPanel, OnTheTabletEachRowIsOneRequestAfterThePanelCloses)
{
    signInAs("broker");
    RequestShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    open(platform::DeviceProfile::tablet());
    struct Case
    {
        ActionableView* row;
        QString heard;
    };
    // The invite row comes last on purpose: the frame checked after the loop is that of the last
    // modal the shell was given.
    const QList<Case> cases = {
        { panel->accountActionView, "contacts" },
        { panel->discussionsActionView, "discussions" },
        { panel->tagsActionView, "tags" },
        { panel->compareActionView, "compare" },
        { panel->myListingsActionView, "my listings" },
        { panel->inviteActionView, "modal InviteFriendsViewController" },
    };
    // The shell just notes "dismiss panel" and leaves the panel where it is, so a single panel can
    // serve all the rows in turn.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard.toStdString());
        shell.heard.clear();
        uitest::click(c.row);
        testsupport::settle({ .events = false });
        // The exact list fixes the order as well: the panel is dismissed first and the row's
        // request follows, once.
        EXPECT_EQ(shell.heard, QStringList({ "dismiss panel", c.heard }));
        EXPECT_FALSE(panel->presentedViewController());
    }
    EXPECT_EQ(shell.modalFrame, QRectF(UIConstants::iPad::Modal::Settings::Frame));
    // The body: the profile editor as a modal in the settings frame.
    shell.heard.clear();
    // Nothing is settled before the check, so both requests must have been made by the time the
    // call returns.
    panel->wrapperViewTapped();
    EXPECT_EQ(shell.heard, QStringList({ "dismiss panel", "modal SettingsViewController" }));
}

TEST_F(AccountPanel, TheBodyOpensTheEditorOverThePanelOrAsksAGuestToLogIn)
{
    // Nobody has been signed in yet, so on both devices a tap on the body leads to the prompt
    // instead of the editor.
    for (const auto& device : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        open(device);
        panel->wrapperViewTapped();
        testsupport::settle({ .events = false });
        auto* prompt = qobject_cast<AlertController*>(topPresented(panel));
        ASSERT_TRUE(prompt);
        EXPECT_EQ(upperTitle(prompt), "PLEASE LOG IN TO SAVE YOUR SETTINGS.");
        picture("account-login-prompt");
        runAction(prompt, "NOT NOW");
        testsupport::settle({ .events = false });
        panel->showSettings(); // nothing for a guest
        testsupport::settle({ .events = false });
        EXPECT_FALSE(panel->presentedViewController());
        panel.clear();
        ui.reset();
    }

    signInAs("user");
    open(platform::DeviceProfile::phone());
    // The point (150, 60) of the panel's body is converted to screen coordinates and clicked
    // there, so the tap has to find its target by itself. The guest's part above called the
    // handler directly.
    uitest::click(ui->screen.get(), panel->wrapperView->mapTo(ui->screen.get(), QPoint(150, 60)));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle({ .events = false });
        return panel->presentedViewController() != nullptr;
    }));
    auto* stack = qobject_cast<platform::NavigationController*>(panel->presentedViewController());
    ASSERT_TRUE(stack);
    auto* editor = qobject_cast<SettingsViewController*>(stack->viewControllers().value(0));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->parentVC.data(), panel.data());
    EXPECT_TRUE(stack->navigationBar()->isTranslucent());
    editor->backButtonTapped();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle({ .events = false });
        return !panel->presentedViewController();
    }));
    // Closing the editor leads back to an open panel; it does not close the panel along with it.
    EXPECT_TRUE(panel->isShown());
}

TEST_F(AccountPanel, LoggingOutAsksFirstAndAGuestLogsInAtOnce)
{
    // Counts Logout notifications. It is set back for each device, so within one pass the broker's
    // log-out makes it 1 and the guest's makes it 2.
    int logouts = 0;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        Constants::NotificationKey::Logout, [&](const platform::Notification&) { ++logouts; });
    for (bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        logouts = 0;
        RequestShell shell;
        NavigationManager::sharedInstance().setContainer(&shell);
        signInAs("broker");
        open(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        uitest::click(panel->logoutButton);
        testsupport::settle({ .events = false });
        auto* alert = qobject_cast<AlertController*>(topPresented(panel));
        ASSERT_TRUE(alert);
        EXPECT_EQ(upperTitle(alert), "ARE YOU SURE YOU WANT TO LOG OUT?");
        EXPECT_EQ(actionTitles(alert), QStringList({ "CANCEL", "YES" }));
        picture("account-logout-prompt");
        // Cancelling must leave everything as it was: the user stays signed in and the shell hears
        // nothing.
        runAction(alert, "CANCEL");
        testsupport::settle({ .events = false });
        EXPECT_TRUE(UserManager::sharedManager().currentUser());
        EXPECT_TRUE(shell.heard.isEmpty());
        // The prompt is raised a second time through the method, since the first one was used up
        // by CANCEL.
        panel->logout();
        testsupport::settle({ .events = false });
        runAction(qobject_cast<AlertController*>(topPresented(panel)), "YES");
        // Read straight after YES without settling: the user is gone, the notification sent and,
        // on the tablet, the panel dismissed by the time the action returns. On the phone the
        // shell is not involved.
        EXPECT_FALSE(UserManager::sharedManager().currentUser());
        EXPECT_EQ(logouts, 1);
        EXPECT_EQ(shell.heard, tablet ? QStringList({ "dismiss panel" }) : QStringList());

        // Now a guest: "LOG IN" signs out at once (closing the tablet's window first).
        panel.clear();
        ui.reset();
        shell.heard.clear();
        // The panel is opened anew because the earlier one was built for the broker, and its
        // button has to read the guest's state.
        open(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        panel->logout();
        testsupport::settle({ .events = false });
        // A guest has nothing to lose by it, so no question is asked and the notification goes out
        // directly.
        EXPECT_FALSE(qobject_cast<AlertController*>(topPresented(panel)));
        EXPECT_EQ(logouts, 2);
        EXPECT_EQ(shell.heard, tablet ? QStringList({ "dismiss panel" }) : QStringList());
        NavigationManager::sharedInstance().setContainer(nullptr);
        panel.clear();
        ui.reset();
    }
}

// Where there is no messenger, HELP says so in the app's own alert, as every other notice of the panel
// does, and the panel stays open under it.
TEST_F(AccountPanel, HelpWithoutAMessengerSaysSoInTheAppsAlert)
{
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        RequestShell shell;
        NavigationManager::sharedInstance().setContainer(&shell);
        // Set before the panel opens and again in each pass, so that both devices run under the
        // same conditions.
        messaging->available = false;
        messaging->presented = 0;
        signInAs("broker");
        open(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        uitest::click(panel->inviteFriendsButton);
        testsupport::settle({ .events = false });
        // The panel must ask canPresentMessenger() first; with no messenger it does not even try
        // to present one.
        EXPECT_EQ(messaging->presented, 0);
        auto* alert = qobject_cast<AlertController*>(topPresented(panel));
        ASSERT_TRUE(alert);
        EXPECT_EQ(upperTitle(alert), "MESSAGES");
        EXPECT_EQ(actionTitles(alert), QStringList({ "OK" }));
        picture("account-help-unavailable");
        runAction(alert, "OK");
        testsupport::settle({ .events = false });
        // Answering the notice leaves the panel open, on the tablet too, where the rows would have
        // closed it.
        EXPECT_FALSE(panel->isClosing());
        panel.clear();
        ui.reset();
        NavigationManager::sharedInstance().setContainer(nullptr);
    }
}

TEST_F(AccountPanel, HelpTourNotificationsAndThePlaceholderSegues)
{
    signInAs("broker");
    open(platform::DeviceProfile::phone());
    uitest::click(panel->inviteFriendsButton);
    testsupport::settle({ .events = false });
    // With a messenger available HELP goes straight to it, and the panel stays open behind.
    EXPECT_EQ(messaging->presented, 1);
    EXPECT_FALSE(panel->isClosing());

    struct Case
    {
        QString segue, title;
    };
    // These three screens are placeholders that are pushed onto the panel's own navigation stack,
    // unlike the rows' screens, which are presented over it. The title tells them apart.
    for (const Case& c : { Case { Constants::SegueIdentifier::ShowAbout, "ABOUT" },
             Case { Constants::SegueIdentifier::ShowTour, "TIPS" },
             Case { Constants::SegueIdentifier::ShowNotifications, "NOTIFICATIONS" } }) {
        SCOPED_TRACE(c.title.toStdString());
        // Notifications are opened through the panel's own method, the other two by performing the
        // segue by name; both ways must end on a placeholder.
        if (c.segue == Constants::SegueIdentifier::ShowNotifications)
            panel->showNotifications();
        else
            ASSERT_TRUE(panel->performSegue(c.segue));
        testsupport::settle({ .events = false });
        auto* placeholder = qobject_cast<PlaceholderViewController*>(panel->navigationController()->topViewController());
        ASSERT_TRUE(placeholder);
        EXPECT_EQ(placeholder->title(), c.title);
        // Popped without animation, so the panel is on top again before the next segue is
        // performed.
        panel->navigationController()->popViewController(false);
        testsupport::settle({ .events = false });
    }

    // Opening the panel is enough to make it known to the onboarding manager.
    EXPECT_EQ(OnboardingProcessManager::sharedManager().accountViewController.data(), panel.data());
    ASSERT_TRUE(panel->coachMarksController());
    EXPECT_TRUE(panel->coachMarksController()->allowOverlayTap);
    uitest::click(panel->tourButton);
    testsupport::settle({ .events = false });
    // The tour button closes the panel, whereas HELP left it open.
    EXPECT_TRUE(panel->isClosing());
    // The welcome tour asked for by hand.
    EXPECT_EQ(OnboardingProcessManager::sharedManager().currentStory, OnboardingStory::InitialStoryManuallyStarted);
}

// ---- The whole road on the phone, from the shell's round account button ----

platform::Button* accountBarButton(QWidget* screen)
{
    // Found by its accessibility identifier among the visible buttons; hidden ones with the same
    // identifier are passed over. The result is null until the shell shows the button, so the
    // first use polls for it.
    for (platform::Button* button : screen->findChildren<platform::Button*>())
        if (button->accessibilityIdentifier() == "Account Bar Button" && button->isVisible())
            return button;
    return nullptr;
}

// Drives the app as a whole, with the real delegate and the "Main" scene, where the other tests
// open the panel alone. Mail and the picture picker are replaced, so the steps need nobody at the
// keyboard. The steps share one signed-in broker and build on each other, so their order matters.
TEST_F(AccountPanel, ThePhoneRoadThroughEveryRowTheEditorInvitationsHelpAndLogOut)
{
    signInAs("broker", "Ann", "Lee");
    auto composer = std::make_shared<platform::services::RecordingComposer>();
    platform::services::Composer::setShared(composer);
    auto picker = std::make_shared<platform::services::LocalImagePicker>();
    platform::services::ImagePicker::setShared(picker);
    testsupport::TempDir dir;
    // Empty until the callback runs, so the wait ends on an answer of either kind and not just on
    // success.
    std::optional<bool> regions;
    Region::initializeRegion([&](bool ok) { regions = ok; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return regions.has_value(); }, 10000));
    ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::phone());
    DeviceManager::sharedInstance().reset();
    auto app = std::make_unique<AppDelegate>();
    platform::Application::shared().setDelegate(app.get());
    // Its destructor runs on every way out, including a failed ASSERT, which returns early. Being
    // declared after `app`, it is destroyed before it, so the delegate is unset while the object
    // still exists.
    struct Unset
    {
        ~Unset()
        {
            platform::Application::shared().setDelegate(nullptr);
            platform::services::Composer::setShared(nullptr);
            platform::services::ImagePicker::setShared(nullptr);
        }
    } unset;
    // Declared last of the owners, so the scene is destroyed first, with delegate, composer and
    // picker still in place.
    std::unique_ptr<platform::NavigationController> main(
        dynamic_cast<platform::NavigationController*>(platform::SceneRegistry::shared().instantiateInitial("Main")));
    ASSERT_TRUE(main);
    auto* root = qobject_cast<iPhoneRootViewController*>(main->viewControllers().value(0));
    ASSERT_TRUE(root);
    ui->show(main.get());
    ui->screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
    testsupport::settle({ .events = false });

    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle({ .events = false });
        return accountBarButton(ui->screen.get()) != nullptr;
    }));
    uitest::click(accountBarButton(ui->screen.get()));
    // On the phone the panel lives in a window of its own that the delegate keeps, not in the
    // shell's navigation stack.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle({ .events = false });
        return app->accountsWindow() != nullptr;
    }));
    auto* stack = qobject_cast<platform::NavigationController*>(app->accountsWindow()->rootViewController());
    ASSERT_TRUE(stack);
    panel = qobject_cast<AccountViewController*>(stack->viewControllers().value(0));
    ASSERT_TRUE(panel && panel->isShown());
    // The panel must know the shell that opened it.
    EXPECT_EQ(panel->rootViewController.data(), root);

    // Settles and polls until some screen is presented over the panel; false means the wait ran
    // out.
    auto presented = [&] {
        return testsupport::waitUntil([&] {
            testsupport::settle({ .events = false });
            return panel->presentedViewController() != nullptr;
        });
    };
    // Closes the presented screen without animation, delivers the pending deletes, and answers
    // whether the panel is free for the next click.
    auto backToPanel = [&] {
        panel->platform::ViewController::dismiss(false);
        testsupport::settle({ .events = false });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !panel->presentedViewController();
    };
    // Every row out and back.
    for (ActionableView* row : { panel->accountActionView.data(), panel->discussionsActionView.data(),
             panel->tagsActionView.data(), panel->compareActionView.data() }) {
        uitest::click(row);
        ASSERT_TRUE(presented()) << row->accessibilityIdentifier().toStdString();
        ASSERT_TRUE(backToPanel());
    }

    // The profile editor: a name, a company and a picked picture saved, then seen in the header and on
    // the shell's account button.
    uitest::click(panel->nameLabel);
    ASSERT_TRUE(presented());
    auto* editorStack = qobject_cast<platform::NavigationController*>(panel->presentedViewController());
    // If the cast of the stack fails, the null is carried on to the ASSERT below instead of being
    // dereferenced.
    auto* editor = editorStack ? qobject_cast<SettingsViewController*>(editorStack->viewControllers().value(0)) : nullptr;
    ASSERT_TRUE(editor);
    // Neither square nor near black, so that the photo can be told from the drawn initials by its
    // colour after it has been resized.
    QImage photo(600, 400, QImage::Format_RGB32);
    photo.fill(QColor(200, 40, 40));
    ASSERT_TRUE(photo.save(dir.path() + "/photo.png"));
    picker->setTestAnswer(dir.path() + "/photo.png");
    editor->openPicker(platform::services::ImageSource::PhotoLibrary);
    // The picture arrives some time after the picker is opened; saving before it is pending would
    // leave it out.
    ASSERT_TRUE(testsupport::waitUntil([&] { return editor->pendingPicture().has_value(); }));
    editor->nameTextField->setText("Anna Berg");
    editor->companyTextField->setText("Berg Homes");
    editor->saveButtonTapped();
    // Saving goes to the server, so it is given up to 10 seconds.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle({ .events = false });
        return !editor->isSaving();
    }, 10000));
    auto* done = qobject_cast<AlertController*>(topPresented(editor));
    ASSERT_TRUE(done);
    EXPECT_EQ(upperTitle(done), "SUCCESSFULLY SAVED");
    runAction(done, "OK");
    testsupport::settle({ .events = false });
    // The terms, and back to the editor.
    editor->showTerms();
    testsupport::settle({ .events = false });
    ASSERT_TRUE(qobject_cast<WebViewViewController*>(editorStack->topViewController()));
    // The terms were pushed on the editor's own stack, so popping them brings the editor back and
    // leaves the panel untouched.
    editorStack->popViewController(false);
    testsupport::settle({ .events = false });
    editor->backButtonTapped();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle({ .events = false });
        return !panel->presentedViewController();
    }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(panel->nameLabel->text(), "ANNA BERG");
    EXPECT_EQ(panel->initialsImageView->image().size(), QSize(400, 400));
    // The drawn initials are 400 by 400 as well, so the size alone proves little; the colour in
    // the middle does. The photo's red is 200, and a limit of 150 leaves room for scaling and
    // compression.
    EXPECT_EQ(panel->initialsImageView->image().pixelColor(200, 200).red() > 150, true);
    platform::Button* shellButton = accountBarButton(ui->screen.get());
    ASSERT_TRUE(shellButton);
    const QImage onShell = shellButton->image(platform::ControlState::normal);
    ASSERT_FALSE(onShell.isNull());
    EXPECT_GT(onShell.pixelColor(onShell.width() / 2, onShell.height() / 2).red(), 150);
    // The photo's green is 40. This rules out a white pixel, which would pass the test for red.
    EXPECT_LT(onShell.pixelColor(onShell.width() / 2, onShell.height() / 2).green(), 100);

    // INVITE FRIENDS: a mail draft to the recording composer, then back.
    uitest::click(panel->inviteActionView);
    ASSERT_TRUE(presented());
    auto* inviteStack = qobject_cast<platform::NavigationController*>(panel->presentedViewController());
    auto* invite = inviteStack ? qobject_cast<InviteFriendsViewController*>(inviteStack->viewControllers().value(0)) : nullptr;
    ASSERT_TRUE(invite);
    uitest::click(invite->emailButton());
    testsupport::settle({ .events = false });
    // An ASSERT, because the next line reads the first draft and must not run on an empty list.
    ASSERT_EQ(composer->drafts.size(), 1);
    EXPECT_EQ(composer->drafts[0].subject, "Invitation to check out Veltmoor!");
    invite->backButtonTapped();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle({ .events = false });
        return !panel->presentedViewController();
    }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // HELP, then log out.
    uitest::click(panel->inviteFriendsButton);
    testsupport::settle({ .events = false });
    // The messenger is new for this test and HELP was not pressed before, so the count is exactly
    // 1.
    EXPECT_EQ(messaging->presented, 1);
    uitest::click(panel->logoutButton);
    testsupport::settle({ .events = false });
    auto* logout = qobject_cast<AlertController*>(topPresented(panel));
    ASSERT_TRUE(logout);
    runAction(logout, "YES");
    testsupport::settle({ .events = false });
    EXPECT_FALSE(UserManager::sharedManager().currentUser());
    // Let go of the panel before the locals that keep its screens alive are destroyed.
    panel.clear();
}

} // namespace
