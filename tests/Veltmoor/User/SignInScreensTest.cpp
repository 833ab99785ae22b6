// The e-mail sign-in screen against the stand-in server: what is checked before a request, what is sent, what
// a success stores and posts, and which message each failure shows.
#include "SignInScreensTestSupport.h"

#include "Veltmoor/User/ForgotPasswordViewController.h"
#include "Veltmoor/User/SigninViewController.h"
#include "platform/net/UrlError.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "support/WindowInput.h"

#include <QTest>

using namespace signintest;

namespace {

const QString invalidCredentials = QStringLiteral("Invalid email or password. Please try again.");

void fill(SigninViewController* screen, const QString& email, const QString& password)
{
    screen->emailTextField()->setText(email);
    screen->passwordTextField()->setText(password);
}

} // namespace

class SigninScreen : public SignInScreensTest
{
};

TEST_F(SigninScreen, FormsThatAreNotSentShowTheirMessage)
{
    struct Case
    {
        const char* name;
        QString email;
        QString password;
        platform::Reachability::Status status;
        QString message;
    };
    const QList<Case> cases {
        { "offline, even with an empty form", "", "", platform::Reachability::Status::Offline, checkConnection },
        { "undetermined connection", "ann@example.com", "secret1", platform::Reachability::Status::Unknown,
            checkConnection },
        { "e-mail of spaces only", "   \t ", "secret1", platform::Reachability::Status::Wifi, invalidCredentials },
        { "no password", "ann@example.com", "", platform::Reachability::Status::Wifi, invalidCredentials },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto* screen = show(new SigninViewController);
        NotificationRecorder signedIn(Constants::NotificationKey::AuthenticatedSuccessfully);
        platform::Reachability::shared().setStatusForTesting(test.status);
        fill(screen, test.email, test.password);
        screen->login();
        EXPECT_FALSE(screen->isRequestRunning());
        EXPECT_TRUE(screen->signInButton()->isEnabled());
        EXPECT_FALSE(screen->errorView()->isHiddenView());
        EXPECT_EQ(screen->errorView()->message(), test.message);
        EXPECT_TRUE(signedIn.posts.isEmpty());
    }
}

TEST_F(SigninScreen, AcceptedSignInSendsTheTrimmedAddressStoresTheUserAndPostsIt)
{
    createAccount("ann.lee@example.com", "  spaced pass ");
    auto* screen = show(new SigninViewController);
    EXPECT_TRUE(crashReporter->breadcrumbs.contains("Navigating to SigninViewController"));
    NotificationRecorder signedIn(Constants::NotificationKey::AuthenticatedSuccessfully);
    // The password is sent as typed, its spaces included; the address without the spaces round it.
    fill(screen, "  ann.lee@example.com\t", "  spaced pass ");
    screen->login();
    EXPECT_TRUE(screen->isRequestRunning());
    EXPECT_FALSE(screen->signInButton()->isEnabled());
    // A second tap while the request runs sends nothing more.
    screen->login();
    ASSERT_TRUE(waitForAnswer([&] { return screen->isRequestRunning(); }));
    EXPECT_TRUE(screen->signInButton()->isEnabled());

    ASSERT_EQ(signedIn.posts.size(), 1);
    const auto user = signedIn.posts.first().value("user").value<std::shared_ptr<User>>();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->email(), "ann.lee@example.com");
    EXPECT_EQ(user->loginMethod(), LoginMethod::Email);
    ASSERT_TRUE(UserManager::sharedManager().currentUser());
    EXPECT_EQ(UserManager::sharedManager().currentUser()->email(), "ann.lee@example.com");
    EXPECT_FALSE(UserManager::sharedManager().currentUser()->authToken().isEmpty());
}

TEST_F(SigninScreen, EachFailureShowsItsMessageAndKeepsTheForm)
{
    createAccount("failing.lee@example.com", "right-password");
    QList<StandInFailure> cases { { "wrong password", "wrong-password", {}, invalidCredentials } };
    // Failures that are no refusal of the password: the right one is never called wrong.
    cases.append(standInFailuresNotTheVisitors("right-password"));
    for (const StandInFailure& test : cases) {
        SCOPED_TRACE(test.name);
        server->setFault("/accounts/sign_in", test.fault);
        auto* screen = show(new SigninViewController);
        NotificationRecorder signedIn(Constants::NotificationKey::AuthenticatedSuccessfully);
        fill(screen, "failing.lee@example.com", test.given);
        screen->login();
        ASSERT_TRUE(waitForAnswer([&] { return screen->isRequestRunning(); }));
        EXPECT_EQ(screen->errorView()->message(), test.message);
        EXPECT_TRUE(signedIn.posts.isEmpty());
        EXPECT_FALSE(UserManager::sharedManager().currentUser());
        EXPECT_EQ(screen->passwordTextField()->text(), test.given);
        EXPECT_TRUE(screen->signInButton()->isEnabled());
        server->clearFaults();
    }
}

TEST_F(SigninScreen, ClosedServiceShowsItsNoticeInsteadOfSigningIn)
{
    createAccount("closed.lee@example.com", "right-password");
    setNotice(QJsonObject {
        { "closed", true }, { "subject", "Closed for maintenance" }, { "message", "Please come back in an hour." } });
    auto* screen = show(new SigninViewController);
    NotificationRecorder signedIn(Constants::NotificationKey::AuthenticatedSuccessfully);
    fill(screen, "closed.lee@example.com", "right-password");
    screen->login();
    ASSERT_TRUE(waitForAnswer([&] { return screen->isRequestRunning(); }));
    AlertController* alert = presentedAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle().value_or(QString()).toUpper(), "CLOSED FOR MAINTENANCE");
    EXPECT_TRUE(signedIn.posts.isEmpty());
    EXPECT_TRUE(screen->errorView()->isHiddenView());
}

TEST_F(SigninScreen, ReturnMovesToThePasswordAndSignsInOnlyFromAFilledPasswordField)
{
    auto* screen = show(new SigninViewController);
    fill(screen, "ann@example.com", "");
    EXPECT_FALSE(screen->textFieldShouldReturn(screen->emailTextField()));
    EXPECT_TRUE(screen->passwordTextField()->isFirstResponder());
    EXPECT_FALSE(screen->isRequestRunning());

    EXPECT_TRUE(screen->textFieldShouldReturn(screen->passwordTextField()));
    EXPECT_FALSE(screen->isRequestRunning());
    EXPECT_TRUE(screen->errorView()->isHiddenView());

    screen->passwordTextField()->setText("x");
    EXPECT_TRUE(screen->textFieldShouldReturn(screen->passwordTextField()));
    EXPECT_TRUE(screen->isRequestRunning());
    waitForAnswer([&] { return screen->isRequestRunning(); });
}

TEST_F(SigninScreen, ForgotPasswordLinkFollowsTheKeyboardAndOpensTheResetScreen)
{
    auto* screen = show(new SigninViewController);
    const double screenHeight = DeviceManager::sharedInstance().screenHeight();
    const auto keyboard = [&](double top, double height) {
        return QVariantMap { { platform::Keyboard::frameEndKey, QRectF(0, top, 375, height) },
            { platform::Keyboard::animationDurationKey, 0.25 }, { platform::Keyboard::animationCurveKey, 7 } };
    };
    screen->keyboardWillChangeFrame(keyboard(screenHeight - 260, 260));
    EXPECT_EQ(screen->forgotPasswordBottomConstant(), 260);
    // Incomplete information changes nothing.
    screen->keyboardWillChangeFrame(QVariantMap { { platform::Keyboard::frameEndKey, QRectF(0, 0, 375, 10) } });
    EXPECT_EQ(screen->forgotPasswordBottomConstant(), 260);
    screen->keyboardWillChangeFrame(keyboard(screenHeight, 260));
    EXPECT_EQ(screen->forgotPasswordBottomConstant(), 8);

    screen->forgotPasswordTapped();
    uitest::ScreenFixture::settle();
    ASSERT_TRUE(screen->navigationController());
    EXPECT_TRUE(dynamic_cast<ForgotPasswordViewController*>(screen->navigationController()->topViewController()));
}

// After five wrong passwords the service holds the address back (429, with its wait): the screen says so in
// the service's words, to the visitor who then types the right password too, and never calls it wrong.
TEST_F(SigninScreen, ALockOutShowsTheServicesReasonAndNeverCallsTheRightPasswordWrong)
{
    createAccount("locked.lee@example.com", "right-password");
    auto* screen = show(new SigninViewController);
    const auto signIn = [&](const QString& password) {
        fill(screen, "locked.lee@example.com", password);
        screen->login();
        EXPECT_TRUE(waitForAnswer([&] { return screen->isRequestRunning(); }));
        return screen->errorView()->message();
    };
    for (int attempt = 1; attempt <= 5; ++attempt)
        EXPECT_EQ(signIn("wrong-password"), invalidCredentials) << attempt;
    const QString lockedOut = QStringLiteral("Too many failed sign-ins: please try again in 15 minutes.");
    EXPECT_EQ(signIn("wrong-password"), lockedOut);
    NotificationRecorder signedIn(Constants::NotificationKey::AuthenticatedSuccessfully);
    EXPECT_EQ(signIn("right-password"), lockedOut);
    EXPECT_TRUE(signedIn.posts.isEmpty());
    EXPECT_FALSE(UserManager::sharedManager().currentUser());
}

// What each failure the service or the transport can give reads as: the refusal of the e-mail and password
// alone reads as invalid, everything else as every screen that signs someone in tells it.
TEST(SigninFailureMessages, EachFailureSaysWhatHappened)
{
    QList<FailureCase> cases {
        { "wrong password", refusal(401, { { "error", "Invalid email or password" } }), invalidCredentials },
        { "a form the service cannot read as an address and password", refusal(400, { { "error", "x" } }),
            invalidCredentials },
        { "the address held back, the service's own words",
            refusal(429, { { "error", "Too many failed sign-ins: please try again in 15 minutes" } }, 900),
            QStringLiteral("Too many failed sign-ins: please try again in 15 minutes.") },
    };
    cases.append(failuresNotTheVisitors(QStringLiteral("Too many failed sign-ins: please try again")));
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SigninViewController::failureMessage(c.error), c.message);
    }
}

// Each message stays at full strength long enough to be read, a long one longer, then fades; a new one
// replaces it at once and gets its own full time.
TEST_F(SigninScreen, ErrorStaysLongEnoughToReadThenFadesAndANewOneReplacesItAtOnce)
{
    auto* screen = show(new SigninViewController);
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
    AuthErrorBanner* banner = screen->errorView();
    screen->showErrorView(invalidCredentials);
    platform::AnimationClock::advance(4900);
    EXPECT_EQ(banner->presentationAlpha(), 1);
    // Shown in its state too while it is read, not only on screen: what reads the state (the walk's view
    // of the screen) must find it.
    EXPECT_EQ(banner->alpha(), 1);
    platform::AnimationClock::advance(600);
    EXPECT_EQ(banner->presentationAlpha(), 0);
    EXPECT_EQ(banner->alpha(), 0);
    EXPECT_FALSE(banner->isHiddenView());

    screen->showErrorView(checkConnection);
    EXPECT_EQ(banner->message(), checkConnection);
    platform::AnimationClock::advance(500);
    EXPECT_EQ(banner->presentationAlpha(), 1);

    // A message arriving while one is shown gets its own full time.
    platform::AnimationClock::advance(4000);
    screen->showErrorView(invalidCredentials);
    platform::AnimationClock::advance(4000);
    EXPECT_EQ(banner->presentationAlpha(), 1);
    EXPECT_EQ(banner->message(), invalidCredentials);
    platform::AnimationClock::advance(1500);
    EXPECT_EQ(banner->presentationAlpha(), 0);

    // A long message is given the time to read it through, up to ten seconds.
    const QString longer = QString(140, u'a');
    EXPECT_DOUBLE_EQ(AuthErrorBanner::readingTime(longer), 9.9);
    EXPECT_DOUBLE_EQ(AuthErrorBanner::readingTime(QString(400, u'a')), 10);
    screen->showErrorView(longer);
    platform::AnimationClock::advance(9800);
    EXPECT_EQ(banner->presentationAlpha(), 1);
    platform::AnimationClock::advance(600);
    EXPECT_EQ(banner->presentationAlpha(), 0);
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
}

TEST_F(SigninScreen, AClickIntoEachFieldAndTheWindowsKeysSignIn)
{
    createAccount("typed.lee@example.com", "typed-password");
    auto* screen = show(new SigninViewController);
    ui->screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
    NotificationRecorder signedIn(Constants::NotificationKey::AuthenticatedSuccessfully);

    // The screen's background tap, which ends editing, leaves a click into a field to the field.
    uitest::click(screen->emailTextField());
    EXPECT_TRUE(screen->emailTextField()->isEditing());
    uitest::type(screen->emailTextField(), QStringLiteral("typed.lee@example.com"));
    EXPECT_EQ(screen->emailTextField()->text(), QStringLiteral("typed.lee@example.com"));
    uitest::click(screen->passwordTextField());
    EXPECT_TRUE(screen->passwordTextField()->isEditing());
    uitest::type(screen->passwordTextField(), QStringLiteral("typed-password"));
    EXPECT_EQ(screen->passwordTextField()->text(), QStringLiteral("typed-password"));
    EXPECT_EQ(screen->emailTextField()->text(), QStringLiteral("typed.lee@example.com"));

    // A click beside the form ends editing; the keys then type nowhere.
    const QPoint besideTheForm = screen->emailTextField()->mapTo(screen->view(), QPoint(0, 10)) - QPoint(12, 0);
    ASSERT_GT(besideTheForm.x(), 0);
    uitest::click(screen->view(), besideTheForm);
    EXPECT_FALSE(screen->passwordTextField()->isEditing());
    uitest::type(screen->view(), QStringLiteral("x"));
    EXPECT_EQ(screen->passwordTextField()->text(), QStringLiteral("typed-password"));

    // Back in the password field, the return key signs in.
    uitest::click(screen->passwordTextField());
    uitest::key(screen->passwordTextField(), Qt::Key_Return);
    ASSERT_TRUE(screen->isRequestRunning());
    ASSERT_TRUE(waitForAnswer([&] { return screen->isRequestRunning(); }));
    ASSERT_EQ(signedIn.posts.size(), 1);
    ASSERT_TRUE(UserManager::sharedManager().currentUser());
    EXPECT_EQ(UserManager::sharedManager().currentUser()->email(), QStringLiteral("typed.lee@example.com"));
}

// The desktop's keyboard types into SIGN IN: no keys come up as a field takes the focus, so "Forgot your
// password?" stays drawn where it stood, whether a field has the focus or none (a click beside the form).
TEST_F(SigninScreen, TheForgotPasswordLinkStaysWhereItIsDrawnAsTheFocusComesAndGoes)
{
    for (const platform::DeviceProfile& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        SCOPED_TRACE(profile.model.toStdString());
        useDevice(profile);
        auto* screen = show(new SigninViewController);
        ui->screen->show();
        ui->screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ui->screen.get()));
        platform::TextInput::endEditing(nullptr, true);
        uitest::ScreenFixture::settle();
        QWidget* window = ui->screen.get();
        platform::Button* link = screen->forgotPasswordButton();
        const QRect place(link->mapTo(window, QPoint(0, 0)), link->size());
        ASSERT_TRUE(window->rect().contains(place));
        const QImage drawn = window->grab(place).toImage();
        const auto stands = [&](const char* when) {
            uitest::ScreenFixture::settle();
            EXPECT_EQ(QRect(link->mapTo(window, QPoint(0, 0)), link->size()), place) << when;
            EXPECT_TRUE(window->grab(place).toImage() == drawn) << "the link is no longer drawn where it stood " << when;
        };
        uitest::click(screen->emailTextField());
        ASSERT_TRUE(screen->emailTextField()->isEditing());
        stands("with E-mail editing");
        uitest::click(screen->passwordTextField());
        ASSERT_TRUE(screen->passwordTextField()->isEditing());
        stands("with the password editing");
        // Beside the form, under the header: the background's tap ends the editing.
        uitest::click(window, QPointF(window->width() / 2.0, place.top() - 40));
        uitest::ScreenFixture::settle();
        EXPECT_FALSE(screen->passwordTextField()->isEditing());
        stands("with no field editing");
    }
}
