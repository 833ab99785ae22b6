// The sign-up form against the stand-in server: the live hints, the order of the submit checks, what is sent
// and what a success, a refusal and a closed service lead to.
#include "SignInScreensTestSupport.h"

#include "Veltmoor/Account/WebViewViewController.h"
#include "Veltmoor/User/SignupViewController.h"
#include "platform/net/UrlOpener.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "support/WindowInput.h"

using namespace signintest;

namespace {

void fill(SignupViewController* screen, const QString& name, const QString& email, const QString& password)
{
    screen->fullNameTextField()->setText(name);
    screen->emailTextField()->setText(email);
    screen->passwordTextField()->setText(password);
    screen->fullNameEditingChanged();
    screen->emailEditingChanged();
    screen->passwordEditingChanged();
}

const QString alreadySignedUp = QStringLiteral("Retry or log in if you've already signed up.");

} // namespace

class SignupScreen : public SignInScreensTest
{
};

TEST_F(SignupScreen, LiveHintsAndTheSubmitRuleAgree)
{
    struct Case
    {
        const char* name;
        QString fullName, email, password;
        QString nameHint, emailHint, passwordHint;
        QString submitMessage; // empty: the form is sent
    };
    const QString enterName = "Please enter your name.";
    const QString validEmail = "Please enter a valid email address.";
    const QList<Case> cases {
        { "name of spaces", "   ", "ann@example.com", "secret1", enterName, "", "", enterName },
        { "everything wrong: the name is reported first", "", "ann@", "abc", enterName, validEmail,
            "Must be at least 6 characters.", enterName },
        { "short password before a bad address", "Ann", "ann@", "abc", "", validEmail, "Must be at least 6 characters.",
            "Password must be at least 6 characters." },
        // Five characters and a space count as six for the hint and for the submit alike.
        { "trailing space counts", "Ann", "ann@example", "abcde ", "", validEmail, "", validEmail },
        { "one-letter top-level part", "Ann", "ann@example.c", "abcdef", "", validEmail, "", validEmail },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto* screen = show(new SignupViewController);
        fill(screen, test.fullName, test.email, test.password);
        EXPECT_EQ(screen->fullNameErrorLabel()->text(), test.nameHint);
        EXPECT_EQ(screen->emailErrorLabel()->text(), test.emailHint);
        EXPECT_EQ(screen->passwordErrorLabel()->text(), test.passwordHint);
        screen->signup();
        EXPECT_FALSE(screen->isRequestRunning());
        EXPECT_EQ(screen->errorView()->message(), test.submitMessage);
    }
}

TEST_F(SignupScreen, OfflineIsReportedBeforeAnythingElse)
{
    auto* screen = show(new SignupViewController);
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Offline);
    screen->signup();
    EXPECT_EQ(screen->errorView()->message(), "Please check your internet connection.");
    EXPECT_FALSE(screen->isRequestRunning());
}

TEST_F(SignupScreen, AcceptedSignUpSendsCleanedTextsAndPostsTheNewUser)
{
    auto* screen = show(new SignupViewController);
    NotificationRecorder signedIn(Constants::NotificationKey::AuthenticatedSuccessfully);
    fill(screen, "  Nora   van Dijk ", "  nora@example.com ", "abcde ");
    screen->signup();
    EXPECT_FALSE(screen->signupButton()->isEnabled());
    screen->signup(); // ignored while the first request runs
    ASSERT_TRUE(waitForAnswer([&] { return screen->isRequestRunning(); }));
    EXPECT_TRUE(screen->signupButton()->isEnabled());
    ASSERT_EQ(signedIn.posts.size(), 1);
    const auto user = UserManager::sharedManager().currentUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->email(), "nora@example.com");
    EXPECT_EQ(user->loginMethod(), LoginMethod::Email);
    EXPECT_EQ(signedIn.posts.first().value("user").value<std::shared_ptr<User>>(), user);

    // The password went as typed, trailing space included.
    const auto signIn = server->request("POST", "/accounts/sign_in",
        QJsonDocument(
            QJsonObject { { "user", QJsonObject { { "email", "nora@example.com" }, { "password", "abcde " } } } })
            .toJson(),
        { { "content-type", "application/json" } });
    EXPECT_EQ(signIn.status, 200) << signIn.body.toStdString();
}

TEST_F(SignupScreen, RefusalAsksWhetherTheServiceIsClosed)
{
    createAccount("taken@example.com", "secret-1");
    struct Case
    {
        const char* name;
        QJsonObject notice;
        bool alertShown;
    };
    const QList<Case> cases {
        { "service open", { { "closed", false } }, false },
        { "service closed with a subject",
            { { "closed", true }, { "subject", "We are closed" }, { "message", "Back soon." } }, true },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto* screen = show(new SignupViewController);
        NotificationRecorder signedIn(Constants::NotificationKey::AuthenticatedSuccessfully);
        fill(screen, "Ann", "taken@example.com", "secret-1");
        // A closed service refuses the sign-up with its notice, so the refusal comes from the taken address
        // only while the service is open; the check afterwards runs either way.
        server->setFault("/accounts", QJsonObject { { "status", 422 } });
        setNotice(test.notice);
        screen->signup();
        ASSERT_TRUE(waitForAnswer([&] { return screen->isRequestRunning(); }));
        EXPECT_EQ(screen->errorView()->message(), "Retry or log in if you've already signed up.");
        EXPECT_TRUE(testsupport::waitUntil([&] { return (presentedAlert() != nullptr) == test.alertShown; }, 2000));
        if (test.alertShown) {
            EXPECT_EQ(presentedAlert()->alertTitle().value_or(QString()).toUpper(), "WE ARE CLOSED");
        }
        EXPECT_TRUE(signedIn.posts.isEmpty());
        EXPECT_FALSE(UserManager::sharedManager().currentUser());
        server->clearFaults();
        useDevice(platform::DeviceProfile::phone());
    }
}

TEST_F(SignupScreen, TermsOpenTheSitesTermsPageWithoutItsChromeInTheSignInStack)
{
    platform::PreferenceStore::standard().setString("MarketSiteURL", QStringLiteral("https://market.example"));
    EXPECT_EQ(SignupViewController::termsAndPrivacyUrl(), QUrl("https://market.example/terms?nochrome=1"));
    auto* screen = show(new SignupViewController);
    platform::NavigationController* stack = screen->navigationController();
    ASSERT_TRUE(stack);
    screen->termsAndPrivacyTapped();
    auto* page = qobject_cast<WebViewViewController*>(stack->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->urlToLoad.value_or(QString()), "https://market.example/terms?nochrome=1");
    EXPECT_EQ(page->screenTitle.value_or(QString()), "TERMS AND PRIVACY");
    EXPECT_TRUE(page->shouldHideNoInternetScreenWhenPoppingBack);
}

// The sign-in screens' stack hides its bar: the terms page pushed onto it shows the bar while it is on top, with
// its way out (the phone's close, the tablet's back: the tablet's close would end a modal, and the sign-in screens
// are in none), which returns to the form with the bar hidden again. Without it the page could not be left.
TEST_F(SignupScreen, TheTermsPageOverTheSignInStackCanBeLeftByItsBar)
{
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        useDevice(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        auto* screen = show(new SignupViewController);
        platform::NavigationController* stack = screen->navigationController();
        ASSERT_TRUE(stack);
        stack->setNavigationBarHidden(true);
        screen->termsAndPrivacyTapped();
        uitest::ScreenFixture::settle();
        auto* page = qobject_cast<WebViewViewController*>(stack->topViewController());
        ASSERT_TRUE(page);
        EXPECT_FALSE(stack->isNavigationBarHidden());
        platform::BarButtonItem* way = page->navigationItem()->leftBarButtonItem();
        ASSERT_TRUE(way);
        EXPECT_EQ(way->accessibilityIdentifier(), tablet ? QStringLiteral("webPageBack") : QStringLiteral("webPageClose"));
        if (tablet)
            page->navigateBack();
        else
            page->backAction();
        ASSERT_TRUE(testsupport::waitUntil([&] { return stack->topViewController() == screen; }));
        uitest::ScreenFixture::settle();
        EXPECT_TRUE(stack->isNavigationBarHidden());
    }
}

// A sign-up typed and sent through the window, and the service refusing it for each reason it can: only its
// refusal of the form (the address taken) reads as the screen's own text; a sign-up held back, the service
// failing or out of reach says so, and the form stays as typed for the next try. On both devices.
TEST_F(SignupScreen, EachFailureTypedThroughTheWindowSaysWhyAndKeepsTheForm)
{
    createAccount("taken.lee@example.com", "secret-1");
    QList<StandInFailure> cases { { "the address taken", {}, {}, alreadySignedUp } };
    cases.append(standInFailuresNotTheVisitors());
    for (const auto& [device, profile] : { std::pair { "phone", platform::DeviceProfile::phone() },
             std::pair { "tablet", platform::DeviceProfile::tablet() } }) {
        SCOPED_TRACE(device);
        useDevice(profile);
        auto* screen = show(new SignupViewController);
        ui->screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        NotificationRecorder signedIn(Constants::NotificationKey::AuthenticatedSuccessfully);
        for (auto [field, typed] : { std::pair { screen->fullNameTextField(), QStringLiteral("Ann Lee") },
                 std::pair { screen->emailTextField(), QStringLiteral("taken.lee@example.com") },
                 std::pair { screen->passwordTextField(), QStringLiteral("secret-1") } }) {
            uitest::click(field);
            uitest::type(field, typed);
            ASSERT_EQ(field->text(), typed);
        }
        // The password still being edited, its keyboard up: the click goes to the sign-up button, not to the
        // terms link lifted above the keyboard.
        ASSERT_TRUE(screen->passwordTextField()->isEditing());
        for (const StandInFailure& test : cases) {
            SCOPED_TRACE(test.name);
            server->setFault("/accounts", test.fault);
            ASSERT_TRUE(uitest::waitUntilNoTapIsPending(screen->view()));
            uitest::click(screen->signupButton());
            ASSERT_TRUE(screen->isRequestRunning())
                << "the click went to "
                << screen->navigationController()->topViewController()->metaObject()->className();
            ASSERT_TRUE(waitForAnswer([&] { return screen->isRequestRunning(); }));
            EXPECT_EQ(screen->errorView()->message(), test.message);
            EXPECT_EQ(screen->errorView()->alpha(), 1);
            EXPECT_TRUE(signedIn.posts.isEmpty());
            EXPECT_FALSE(UserManager::sharedManager().currentUser());
            EXPECT_EQ(screen->emailTextField()->text(), "taken.lee@example.com");
            EXPECT_EQ(screen->passwordTextField()->text(), "secret-1");
            EXPECT_TRUE(screen->signupButton()->isEnabled());
            server->clearFaults();
        }
    }
}

// What each failure reads as: the refusal of the form alone as the screen's own text, everything else as
// every screen that signs someone in tells it.
TEST(SignupFailureMessages, EachFailureSaysWhatHappened)
{
    QList<FailureCase> cases {
        { "the address taken", refusal(409, { { "error", "An account with this e-mail address exists" } }),
            alreadySignedUp },
        { "a field the service will not take", refusal(422, { { "error", "Please enter your name" } }),
            alreadySignedUp },
        { "a form the service cannot read", refusal(400, { { "error", "x" } }), alreadySignedUp },
        // No password was checked: there is none to call wrong.
        { "a refusal as if of a password", refusal(401, { { "error", "Invalid email or password" } }),
            somethingWentWrong },
    };
    cases.append(failuresNotTheVisitors(QStringLiteral("Too many sign-ups: please try again")));
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SignupViewController::failureMessage(c.error), c.message);
    }
}
