// The password-reset screen and its confirmation against the stand-in server: the address check, the request
// and its outcomes, the fixed-address mode and where Done leads.
#include "SignInScreensTestSupport.h"

#include "Veltmoor/User/ForgotPasswordSuccessResetViewController.h"
#include "Veltmoor/User/ForgotPasswordViewController.h"
#include "Veltmoor/User/LandingViewController.h"
#include "Veltmoor/User/SigninViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <QJsonArray>

using namespace signintest;

// The tests that submit call handleSubmitButton directly on a screen placed on a navigation stack,
// wait while isRequestRunning holds, then read the outcome from the error view, the top of the
// stack and the server's outbox. showResetScreen supplies that stack, and confirmationShown
// depends on it because it judges by the top controller. Server faults, reachability and the
// current user live outside the screens, so the loops set them anew for each case. The last two
// tests send no request: one feeds keyboard frames to the form, the other starts on the
// confirmation and leaves it.
class PasswordResetScreens : public SignInScreensTest
{
protected:
    // The reset screen above the landing and sign-in screens, as the sign-in flow leaves it.
    ForgotPasswordViewController* showResetScreen(
        ForgotPasswordViewController* screen = new ForgotPasswordViewController)
    {
        return showOnStack<ForgotPasswordViewController>(
            { new LandingViewController, new SigninViewController }, screen);
    }

    // Flattens the outbox into one list, so a mail to two addresses gives two entries and an
    // answer without mails gives an empty list. Repeats are kept, which lets a comparison with a
    // one-entry list also catch a mail sent twice.
    static QStringList resetMailRecipients()
    {
        QStringList recipients;
        for (const QJsonValue& mail : server->adminGet("/__admin/outbox").value("mails").toArray()) {
            const QJsonObject object = mail.toObject();
            if (object.value("kind") != QLatin1String("password_reset"))
                continue;
            for (const QJsonValue& to : object.value("to").toArray())
                recipients.append(to.toString());
        }
        return recipients;
    }

    // A screen without a navigation controller counts as not confirmed, as does one with any other
    // type of controller on top.
    static bool confirmationShown(ForgotPasswordViewController* screen)
    {
        return screen->navigationController()
            && dynamic_cast<ForgotPasswordSuccessResetViewController*>(
                screen->navigationController()->topViewController());
    }
};

TEST_F(PasswordResetScreens, MalformedAddressesAreRefusedWithoutARequest)
{
    // Empty, blank, an ending of one letter, no ending at all, an ending of 65 letters, and a
    // space inside the address. The endings bound the accepted length from both sides, while "com"
    // passes in the tests below.
    const QStringList addresses { "", "   ", "ann@example.c", "ann@example", "ann@example." + QString(65, 'a'),
        "ann example@x.com" };
    for (const QString& address : addresses) {
        SCOPED_TRACE(address.toStdString());
        // A new screen for each address, so a message left by the previous one cannot satisfy the
        // check.
        auto* screen = showResetScreen();
        screen->emailAddressTextField()->setText(address);
        screen->handleSubmitButton();
        // Read straight after the tap, without waiting: the refusal has to happen before any
        // request starts.
        EXPECT_FALSE(screen->isRequestRunning());
        EXPECT_EQ(screen->errorView()->message(), "Please enter a valid email address.");
    }
    auto* screen = showResetScreen();
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Offline);
    // A well-formed address, so that only the missing connection can explain the message.
    screen->emailAddressTextField()->setText("ann@example.com");
    screen->handleSubmitButton();
    EXPECT_FALSE(screen->isRequestRunning());
    EXPECT_EQ(screen->errorView()->message(), "Please check your internet connection.");
}

TEST_F(PasswordResetScreens, TrimmedAddressWithAPlusReachesItsAccount)
{
    createAccount("ann+homes@example.com", "secret-1");
    auto* screen = showResetScreen();
    screen->emailAddressTextField()->setText("  ann+homes@example.com ");
    screen->handleSubmitButton();
    // Has to be checked before the wait, since the button is enabled again once the answer is in.
    EXPECT_FALSE(screen->submitButton()->isEnabled());
    ASSERT_TRUE(waitForAnswer([&] { return screen->isRequestRunning(); }));
    EXPECT_TRUE(confirmationShown(screen));
    EXPECT_EQ(resetMailRecipients(), QStringList { "ann+homes@example.com" });
}

TEST_F(PasswordResetScreens, UnknownAddressIsConfirmedAlikeButAFailedRequestIsReported)
{
    struct Case
    {
        const char* name;
        // Empty for the first case, which is about the server's ordinary answer to an address it
        // does not know.
        QJsonObject fault;
        bool confirmed;
        QString message;
    };
    // An address without an account ends on the confirmation with no message, just as a known one
    // does, so the screen does not tell which addresses have accounts.
    const QList<Case> cases {
        { "address without an account", {}, true, "" },
        { "connection dropped", { { "drop", true } }, false, "Please check your internet connection." },
        { "unreadable answer", { { "garble", true } }, false, "Something went wrong. Please try again." },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        server->setFault("/accounts/password", test.fault);
        auto* screen = showResetScreen();
        screen->emailAddressTextField()->setText("nobody@example.com");
        screen->handleSubmitButton();
        ASSERT_TRUE(waitForAnswer([&] { return screen->isRequestRunning(); }));
        EXPECT_EQ(confirmationShown(screen), test.confirmed);
        EXPECT_EQ(screen->errorView()->message(), test.message);
        EXPECT_TRUE(screen->submitButton()->isEnabled());
        server->clearFaults();
    }
}

TEST_F(PasswordResetScreens, FixedAddressIsShownGreyAndSent)
{
    createAccount("fixed@example.com", "secret-1");
    auto* screen = new ForgotPasswordViewController;
    // Set before the screen goes on the stack, which is why showResetScreen accepts a ready-made
    // screen.
    screen->forceEmail = QStringLiteral("fixed@example.com");
    showResetScreen(screen);
    EXPECT_EQ(screen->emailAddressTextField()->text(), "fixed@example.com");
    EXPECT_FALSE(screen->emailAddressTextField()->isUserInteractionEnabled());
    EXPECT_EQ(screen->instructionsText()->text(),
        "Tap below for a link to reset your password. It will be sent to the e-mail address below.");
    // Nothing is typed first: the address sent is the one the screen was given.
    screen->handleSubmitButton();
    ASSERT_TRUE(waitForAnswer([&] { return screen->isRequestRunning(); }));
    EXPECT_TRUE(confirmationShown(screen));
    EXPECT_TRUE(resetMailRecipients().contains("fixed@example.com"));
}

TEST_F(PasswordResetScreens, FormFollowsTheKeyboard)
{
    auto* screen = showResetScreen();
    const double screenHeight = DeviceManager::sharedInstance().screenHeight();
    const auto keyboard = [&](double top, double height) {
        return QVariantMap { { platform::Keyboard::frameEndKey, QRectF(0, top, 375, height) },
            { platform::Keyboard::animationDurationKey, 0.25 }, { platform::Keyboard::animationCurveKey, 7 } };
    };
    // The keyboard's top edge lies 300 above the screen's bottom, so the form is raised by 300.
    screen->keyboardWillChangeFrame(keyboard(screenHeight - 300, 300));
    EXPECT_EQ(screen->containerBottomConstant(), 300);
    // Same height, but the top edge is now at the screen's bottom: nothing is covered and the
    // constant returns to 0. The frame's position decides, not its height.
    screen->keyboardWillChangeFrame(keyboard(screenHeight, 300));
    EXPECT_EQ(screen->containerBottomConstant(), 0);
}

namespace {

// Stands in for the account panel's settings screen, which the confirmation recognises by name.
class SettingsViewController : public platform::ViewController
{
};
// The app also declares a screen of that name; this alias names the stand-in unambiguously.
using StandInSettingsScreen = SettingsViewController;

} // namespace

TEST_F(PasswordResetScreens, DoneReturnsToWhereTheResetBegan)
{
    struct Case
    {
        const char* name;
        bool signedIn;
        bool settingsSecond; // else the sign-in screen is second
        bool landsOnSecond; // else on the root
    };
    // The second screen is the goal only when it fits the session: settings with a user, sign-in
    // without one. The two mismatched pairs fall back to the root.
    const QList<Case> cases {
        { "signed out from the sign-in screen", false, false, true },
        { "signed in from the settings", true, true, true },
        { "signed in but the sign-in screen is second", true, false, false },
        { "signed out but the settings are second", false, true, false },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        if (test.signedIn) {
            auto user = std::make_shared<User>(QJsonObject { { "id", "5" }, { "email", "ann@example.com" } });
            user->setAuthToken("token");
            UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
        } else {
            // The manager is shared, so the user set by an earlier case has to be removed for a
            // signed-out one.
            UserManager::sharedManager().purgeCurrentUser();
        }
        // The two branches create unrelated pointer types; casting one to the base gives the
        // conditional a common type.
        platform::ViewController* second = test.settingsSecond
            ? static_cast<platform::ViewController*>(new StandInSettingsScreen)
            : new SigninViewController;
        auto* root = new LandingViewController;
        auto* confirmation = showOnStack<ForgotPasswordSuccessResetViewController>(
            { root, second, new ForgotPasswordViewController }, new ForgotPasswordSuccessResetViewController);
        // Fetched before the tap, because the confirmation leaves the stack and can no longer be
        // relied on to lead to it.
        platform::NavigationController* navigation = confirmation->navigationController();
        confirmation->backButtonTapped();
        uitest::ScreenFixture::settle();
        // Compares the very objects placed on the stack, so a newly created screen of the right
        // type would not pass. Either way the reset screen beneath the confirmation is skipped.
        EXPECT_EQ(navigation->topViewController(), test.landsOnSecond ? second : root);
    }
}
