// The landing screen: its entrance animation's start and end, the guest path through the service-status check
// and the identity provider's sign-in, against the stand-in server.
#include "SignInScreensTestSupport.h"

#include "Veltmoor/Constants/UIConstantsReports.h"
#include "Veltmoor/User/LandingViewController.h"
#include "Veltmoor/User/SigninViewController.h"
#include "Veltmoor/User/SignupViewController.h"
#include "platform/services/LocalIdentitySignIn.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SceneRegistry.h"
#include "support/Settle.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QDir>

using namespace signintest;

class LandingScreen : public SignInScreensTest
{
protected:
    void SetUp() override
    {
        SignInScreensTest::SetUp();
        // A new provider for each test, accepting at once by default, so a token or mode changed
        // in one test does not reach the next.
        identity = std::make_shared<platform::services::LocalIdentitySignIn>();
        identity->setClientId("landing-test-client");
        identity->setMode(platform::services::LocalIdentitySignIn::Mode::AcceptAtOnce);
        platform::services::IdentitySignIn::setShared(identity);
    }
    void TearDown() override
    {
        // The base fixture is taken down while the provider is still registered; only then is the
        // shared pointer cleared.
        SignInScreensTest::TearDown();
        platform::services::IdentitySignIn::setShared(nullptr);
    }

    // The same object that is registered as shared, so a test can change its token or mode even
    // after the screen is up.
    std::shared_ptr<platform::services::LocalIdentitySignIn> identity;
};

// Checks both ends of the entrance: the state right after the view loads, before the screen is
// shown, and the state once show has returned.
TEST_F(LandingScreen, BuildingsStartLoweredByTheirShiftAndTheEntranceEndsWithThePanelAndTheLights)
{
    auto* screen = new LandingViewController;
    screen->loadViewIfNeeded();
    using namespace UIConstants::LandingScreen::Buildings;
    const std::array<double, 4> shifts { First::AnimationShift.value(), Second::AnimationShift.value(),
        Third::AnimationShift.value(), Fourth::AnimationShift.value() };
    for (int index = 0; index < 4; ++index) {
        // A lowered building has a negative bottom constant: a shift of 40 would start it at -40,
        // and the entrance brings it to 0.
        EXPECT_EQ(screen->buildingBottomConstant(index), -shifts.at(index)) << index;
        EXPECT_EQ(screen->buildingImageView(index)->alpha(), 0);
    }
    EXPECT_EQ(screen->buttonPanelView()->alpha(), 0);
    EXPECT_TRUE(screen->isScreenAnimationInInitialState());

    show(screen);
    EXPECT_FALSE(screen->isScreenAnimationInInitialState());
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(screen->buildingBottomConstant(index), 0) << index;
        EXPECT_EQ(screen->buildingImageView(index)->alpha(), 1);
        // The buildings' own picture animation must still be running after the entrance has ended;
        // these are the lights.
        EXPECT_TRUE(screen->buildingImageView(index)->isAnimating());
    }
    EXPECT_EQ(screen->buttonPanelView()->alpha(), 1);
    EXPECT_TRUE(crashReporter->breadcrumbs.contains("Navigating to LandingViewController"));
}

// The buttons are there within 0.3 s of the screen coming into view, while the skyline still plays in behind
// them, and a click on one through the window takes effect then (it used to wait 7.2 s for the whole skyline,
// and a click before fell on nothing).
TEST_F(LandingScreen, TheButtonsComeWithinAThirdOfASecondAndTakeAClickWhileTheSkylinePlaysIn)
{
    platform::ViewController* initial = platform::SceneRegistry::shared().instantiateInitial("Auth");
    auto* navigation = dynamic_cast<platform::NavigationController*>(initial);
    ASSERT_TRUE(navigation);
    auto* landing = dynamic_cast<LandingViewController*>(navigation->topViewController());
    ASSERT_TRUE(landing);
    // Manual mode has to be set before the screen is shown, so that the entrance runs only as far
    // as the test advances the clock.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
    ui->show(navigation);
    ui->screen->show(); // clicks reach shown views only
    platform::AnimationClock::advance(300);
    EXPECT_EQ(landing->buttonPanelView()->alpha(), 1);
    // Guards the point of the test: were the first building already at full alpha, the click below
    // would not prove that the buttons work during the entrance.
    EXPECT_LT(landing->buildingImageView(0)->alpha(), 1) << "the skyline still plays in";
    ASSERT_TRUE(landing->emailSignInButton()->isVisible());
    uitest::click(landing->emailSignInButton());
    // Gives the push at most 20 rounds of 50 ms, 1000 ms in all, and stops as soon as the sign-in
    // form is on top. The expectation after the loop tells success from running out of rounds.
    for (int i = 0; i < 20 && !dynamic_cast<SigninViewController*>(navigation->topViewController()); ++i) {
        testsupport::settle({ .advanceMs = 50, .frameMs = 50 });
    }
    EXPECT_TRUE(dynamic_cast<SigninViewController*>(navigation->topViewController()));
    // Plays out what is left of the entrance before the clock goes back to instant mode for the
    // tests that follow.
    platform::AnimationClock::advance(8000);
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
}

// On either device the ground band in front covers the skyline down to its foot once the buildings have risen:
// no building's foot shows beneath it as a dark block.
TEST_F(LandingScreen, TheGroundBandHidesTheBuildingsFeetDownToTheSkylinesFoot)
{
    for (const auto& [name, profile] : { std::pair { "phone", platform::DeviceProfile::phone() },
             std::pair { "tablet", platform::DeviceProfile::tablet() } }) {
        SCOPED_TRACE(name);
        // The device is chosen before the screen is created, so each pass lays out a new screen
        // for its own profile.
        useDevice(profile);
        auto* screen = show(new LandingViewController);
        // Frames are read directly below, so the layout must be complete first.
        screen->view()->layoutIfNeeded();
        platform::ImageView* ground = screen->greenCloudsImageView();
        QWidget* skyline = ground->parentWidget();
        ASSERT_TRUE(skyline);
        EXPECT_DOUBLE_EQ(ground->frame().bottom(), skyline->height()) << "the band reaches the skyline's foot";
        for (int index = 0; index < 4; ++index) {
            const QRectF building = screen->buildingImageView(index)->frame();
            // Y grows downwards, so each foot must lie below the band's top edge and no lower than
            // its bottom edge. With a band from 300 to 400, a foot at 350 passes, while 290 would
            // stand clear above it and 410 would stick out beneath.
            EXPECT_GT(building.bottom(), ground->frame().top()) << index;
            EXPECT_LE(building.bottom(), ground->frame().bottom()) << index;
        }
        // Just above the foot, the picture is the band's colour all across.
        const QImage picture = skyline->grab().toImage();
        // The grabbed picture is in device pixels while the frames are in logical units, so every
        // position is multiplied by this ratio.
        const double ratio = picture.devicePixelRatio();
        // Three logical units above the foot: a skyline 400 high at ratio 2 gives row 794 of 800.
        const int row = int((skyline->height() - 3) * ratio);
        const QColor band = picture.pixelColor(picture.width() / 2, row);
        for (int index = 0; index < 4; ++index) {
            const QRectF building = screen->buildingImageView(index)->frame();
            const QColor under = picture.pixelColor(int(building.center().x() * ratio), row);
            // Compares lightness rather than exact colour, which leaves room for shading within
            // the band: against a band of 120, values from 109 to 131 pass.
            EXPECT_LT(std::abs(under.lightness() - band.lightness()), 12)
                << "a building shows beneath the band: " << index;
        }
        const QString folder = testsupport::galleryFolder();
        EXPECT_TRUE(ui->screen->grab().save(folder + QStringLiteral("landing-ground-band-%1.png").arg(name)));
    }
}

// Starts from the storyboard's initial controller instead of a landing screen made by hand, so the
// scene's wiring is covered along with the two pushes.
TEST_F(LandingScreen, TheStoryboardOpensOnTheLandingScreenAndItsButtonsPushTheForms)
{
    platform::ViewController* initial = platform::SceneRegistry::shared().instantiateInitial("Auth");
    auto* navigation = dynamic_cast<platform::NavigationController*>(initial);
    ASSERT_TRUE(navigation);
    auto* landing = dynamic_cast<LandingViewController*>(navigation->topViewController());
    ASSERT_TRUE(landing);
    ui->show(navigation);
    landing->emailSignInTapped();
    uitest::ScreenFixture::settle();
    EXPECT_TRUE(dynamic_cast<SigninViewController*>(navigation->topViewController()));
    // Back to the landing screen without animation, so the second push starts from the same place
    // as the first.
    navigation->popViewController(false);
    landing->signUpTapped();
    uitest::ScreenFixture::settle();
    EXPECT_TRUE(dynamic_cast<SignupViewController*>(navigation->topViewController()));
}

// Each case sets the notice and an optional fault for the status request, skips, and checks three
// results together: whether the skip was announced, whether the attempt is still marked, and which
// alert is up.
TEST_F(LandingScreen, GuestPathFollowsTheServiceStatus)
{
    struct Case
    {
        const char* name;
        QJsonObject notice;
        QJsonObject fault;
        bool skipped;
        QString alertTitle; // empty: no alert
    };
    // A closed service alerts only when the notice has a subject: with a message alone the guest
    // is still held back, but no alert appears. A dropped connection does not let the guest
    // through either and gives the standard error.
    const QList<Case> cases {
        { "open", { { "closed", false } }, {}, true, "" },
        { "closed with subject and message", { { "closed", true }, { "subject", "Closed" }, { "message", "Soon" } }, {},
            false, "CLOSED" },
        { "closed without a subject", { { "closed", true }, { "message", "Soon" } }, {}, false, "" },
        { "no answer", { { "closed", false } }, { { "drop", true } }, false,
            "SOMETHING WENT WRONG. PLEASE TRY AGAIN." },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        setNotice(test.notice);
        server->setFault("/locked", test.fault);
        auto* screen = show(new LandingViewController);
        // A new recorder for each case, in place before the skip, so its count starts at zero and
        // includes any post made during the call.
        NotificationRecorder skipped(Constants::NotificationKey::SkippedAuthentication);
        screen->skip();
        // The attempt is marked and the button disabled before any answer arrives, which is what
        // makes the second tap harmless.
        EXPECT_TRUE(UserManager::sharedManager().isAttemptingLogin());
        EXPECT_FALSE(screen->skipButton()->isEnabled());
        screen->skip(); // a second tap while the check runs sends nothing more
        ASSERT_TRUE(waitForAnswer([&] { return screen->isCheckingStatus(); }));
        EXPECT_EQ(skipped.posts.size(), test.skipped ? 1 : 0);
        // A guest who gets through leaves the attempt marked; in the other cases the mark is taken
        // off so that the visitor can try again.
        EXPECT_EQ(UserManager::sharedManager().isAttemptingLogin(), test.skipped);
        AlertController* alert = presentedAlert();
        // Titles are compared in upper case, so the check does not depend on how the alert sets
        // its letters. With no alert the left side is a null string, which Qt treats as equal to
        // the empty title in the table.
        EXPECT_EQ(alert ? alert->alertTitle().value_or(QString()).toUpper() : QString(), test.alertTitle);
        server->clearFaults();
        useDevice(platform::DeviceProfile::phone());
    }
}

TEST_F(LandingScreen, IdentityProviderSignInStoresTheUserAsAGoogleSignIn)
{
    auto* screen = show(new LandingViewController);
    NotificationRecorder signedIn(Constants::NotificationKey::AuthenticatedSuccessfully);
    screen->logintWithGoogle();
    // The sign-in finishes asynchronously, so the test waits for the notification, for at most 5
    // seconds, before it reads the current user.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !signedIn.posts.isEmpty(); }, 5000));
    const auto user = UserManager::sharedManager().currentUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->loginMethod(), LoginMethod::Google);
    // Compares shared pointers, so the notification must carry the very object the manager holds,
    // not an equal copy.
    EXPECT_EQ(signedIn.posts.first().value("user").value<std::shared_ptr<User>>(), user);
    EXPECT_FALSE(presentedAlert());
}

TEST_F(LandingScreen, RefusedTokenShowsTheStandardErrorAndAllowsAnotherTry)
{
    // The provider still accepts at once and hands this token over, so the refusal comes from the
    // server and not from the provider.
    identity->setAccessToken("not-a-token-the-server-knows");
    auto* screen = show(new LandingViewController);
    NotificationRecorder failed(Constants::NotificationKey::AuthenticationFailedWithError);
    NotificationRecorder signedIn(Constants::NotificationKey::AuthenticatedSuccessfully);
    screen->logintWithGoogle();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !failed.posts.isEmpty(); }, 5000));
    // The failure post may come before its alert is fully presented, so the screen settles before
    // the alert is looked up.
    uitest::ScreenFixture::settle();
    EXPECT_TRUE(signedIn.posts.isEmpty());
    EXPECT_FALSE(UserManager::sharedManager().isAttemptingLogin());
    ASSERT_TRUE(presentedAlert());
    EXPECT_EQ(presentedAlert()->alertTitle().value_or(QString()).toUpper(), "SOMETHING WENT WRONG. PLEASE TRY AGAIN.");
}

// Unlike the guest path, where a closed service frees the attempt, this path keeps it marked and
// posts neither success nor failure. The test follows the mark from the notice, through a tap that
// does nothing, to the return that clears it.
TEST_F(LandingScreen, ClosedServiceAfterTokenSignInKeepsTheAttemptMarkedUntilTheScreenReturns)
{
    setNotice(QJsonObject { { "closed", true }, { "subject", "Closed" }, { "message", "Back soon" } });
    auto* screen = show(new LandingViewController);
    NotificationRecorder signedIn(Constants::NotificationKey::AuthenticatedSuccessfully);
    NotificationRecorder failed(Constants::NotificationKey::AuthenticationFailedWithError);
    screen->logintWithGoogle();
    ASSERT_TRUE(testsupport::waitUntil([&] { return presentedAlert() != nullptr; }, 5000));
    uitest::ScreenFixture::settle();
    EXPECT_EQ(presentedAlert()->alertTitle().value_or(QString()).toUpper(), "CLOSED");
    EXPECT_TRUE(signedIn.posts.isEmpty());
    EXPECT_TRUE(failed.posts.isEmpty());
    EXPECT_TRUE(UserManager::sharedManager().isAttemptingLogin());

    // Once the notice is gone the screen is still the one in view: another tap sends nothing.
    presentedAlert()->dismiss(false);
    uitest::ScreenFixture::settle();
    ASSERT_FALSE(presentedAlert());
    screen->logintWithGoogle();
    // Read straight after the tap with no waiting: a sign-in that had started would show here as
    // running.
    EXPECT_FALSE(screen->isSigningInWithToken());
    EXPECT_TRUE(UserManager::sharedManager().isAttemptingLogin());

    // Back from the e-mail sign-in, the screen comes into view again and the button works again.
    screen->emailSignInTapped();
    uitest::ScreenFixture::settle();
    screen->navigationController()->popViewController(false);
    uitest::ScreenFixture::settle();
    EXPECT_FALSE(UserManager::sharedManager().isAttemptingLogin());
}

TEST_F(LandingScreen, CancelledProviderSignInLeavesTheButtonUsable)
{
    identity->setMode(platform::services::LocalIdentitySignIn::Mode::CancelAtOnce);
    auto* screen = show(new LandingViewController);
    screen->logintWithGoogle();
    // A cancelled sign-in ends without any notification being checked here, so the cleared mark is
    // the sign that it is over.
    ASSERT_TRUE(testsupport::waitUntil([] { return !UserManager::sharedManager().isAttemptingLogin(); }, 2000));
    EXPECT_FALSE(screen->isSigningInWithToken());
    // While an attempt is marked, the button does nothing.
    UserManager::sharedManager().setIsAttemptingLogin(true);
    screen->logintWithGoogle();
    EXPECT_FALSE(screen->isSigningInWithToken());
}

// The identity provider's sign-in started by a click on its button through the window, and the service
// failing it for each reason it can: only its refusal of the token reads as the standard error; a sign-in held
// back, the service failing or out of reach says so. Each time the visitor may try again. On both devices.
TEST_F(LandingScreen, EachFailedTokenSignInClickedThroughTheWindowSaysWhy)
{
    const QString callback = QStringLiteral("/accounts/auth/google_oauth2_access_token/callback");
    // The first case has a bad token and no fault; the appended ones are built on the provider's
    // default token, so what fails them is the service's answer.
    QList<StandInFailure> cases { { "the token refused", "not-a-token-the-server-knows", {}, somethingWentWrong } };
    cases.append(standInFailuresNotTheVisitors(platform::services::LocalIdentitySignIn::defaultAccessToken));
    for (const auto& [device, profile] : { std::pair { "phone", platform::DeviceProfile::phone() },
             std::pair { "tablet", platform::DeviceProfile::tablet() } }) {
        SCOPED_TRACE(device);
        useDevice(profile);
        auto* screen = show(new LandingViewController);
        ui->screen->show(); // clicks reach shown views only
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        // Both recorders live through all the cases on one device, so their posts add up from case
        // to case.
        NotificationRecorder failed(Constants::NotificationKey::AuthenticationFailedWithError);
        NotificationRecorder signedIn(Constants::NotificationKey::AuthenticatedSuccessfully);
        for (const StandInFailure& test : cases) {
            SCOPED_TRACE(test.name);
            identity->setAccessToken(test.given);
            server->setFault(callback, test.fault);
            // Because the posts add up, each case waits for one more than it started with: after
            // three failures the wait ends at the fourth. Waiting for a non-empty list would pass
            // at once from the second case on.
            const qsizetype failures = failed.posts.size();
            // The same screen serves every case, so the click waits until the button is visible
            // again and no earlier tap is pending.
            ASSERT_TRUE(testsupport::waitUntil([&] { return screen->googleButton()->isVisible(); }, 2000));
            ASSERT_TRUE(uitest::waitUntilNoTapIsPending(screen->view()));
            uitest::click(screen->googleButton());
            ASSERT_TRUE(testsupport::waitUntil([&] { return failed.posts.size() > failures; }, 5000));
            uitest::ScreenFixture::settle();
            AlertController* alert = presentedAlert();
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->alertTitle().value_or(QString()).toUpper(), test.message.toUpper());
            EXPECT_TRUE(signedIn.posts.isEmpty());
            EXPECT_FALSE(UserManager::sharedManager().isAttemptingLogin());
            EXPECT_FALSE(screen->isSigningInWithToken());
            // Closed before the next case, which looks up the presented alert and must find its
            // own, and needs the button uncovered for its click.
            alert->dismiss(false);
            uitest::ScreenFixture::settle();
            // Keeps one case's fault from lasting into the next case or the next device.
            server->clearFaults();
        }
    }
}

// What each failure reads as: the token refused as the standard error, everything else as every screen that
// signs someone in tells it.
TEST(LandingFailureMessages, EachFailedTokenSignInSaysWhatHappened)
{
    // Calls the static mapping directly, with no screen or server. A 401 and a 400 both give the
    // standard error, and the text in the reply, such as "x", does not reach the visitor.
    QList<FailureCase> cases {
        { "the token refused", refusal(401, { { "error", "The identity provider's token was not accepted" } }),
            somethingWentWrong },
        { "a request the service cannot read", refusal(400, { { "error", "x" } }), somethingWentWrong },
    };
    // The text passed here is the one expected when too many sign-ins are made, so that case is
    // worded for this screen while the others come from the shared list.
    cases.append(failuresNotTheVisitors(QStringLiteral("Too many sign-ins: please try again")));
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LandingViewController::failureMessage(c.error), c.message);
    }
}
