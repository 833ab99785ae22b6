/*
 * Checks the alerts and bar buttons that screens get from ViewControllerExtension, by calling its
 * functions on a bare root controller and reading back the AlertController presented there. A test
 * typically makes a Screen, asks for a prompt, settles so the alert is up, then compares its texts
 * or presses a button found by title. The URL opener, notification center, HUD, animation clock
 * and DeviceManager are shared by the whole process, so tests set the state they depend on. The
 * two tests of questions asked in turn also show the real window, because they send clicks and
 * typing through it.
 */
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/PushPermissionPrompt.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Network/ViewModelError.h"
#include "Veltmoor/Results/LocationPrePermission.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "platform/core/NotificationCenter.h"
#include "platform/net/UrlOpener.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include <functional>
#include <memory>

namespace vce = ViewControllerExtension;

namespace {

// A call the service refused with its own reason.
platform::Error refusal()
{
    // The reason travels in the error's user info under messageKey. The failure prompts show it,
    // in capitals, in place of their general advice: "THIS TAG IS NOT YOURS" where noAnswer()
    // gives "PLEASE CHECK YOUR CONNECTION".
    return platform::Error(
        ViewModelError::domain, 403, { { ViewModelError::messageKey, QStringLiteral("This tag is not yours") } });
}

// A root controller on a screen of its own, with URL opening switched to recording for as long as
// the object lives. Pressing "CALL" or "I WANT THIS!" then leaves a URL in a list the test can
// read. The destructor ends the recording, so it does not carry over into later tests.
struct Screen
{
    Screen()
    {
        root = new platform::ViewController;
        fixture.show(root);
        platform::UrlOpener::shared().setRecording(true);
    }
    ~Screen() { platform::UrlOpener::shared().setRecording(false); }
    // Looks at what root itself presents. Null means that nothing is presented or that it is not
    // an AlertController, which is how the tests check that an alert has gone.
    AlertController* alert() const { return qobject_cast<AlertController*>(root->presentedViewController()); }
    // Taps the button titled `title` of the alert on screen.
    void tap(const QString& title)
    {
        // A failed ASSERT leaves tap() but not the test that called it, so the caller goes on with
        // its own checks.
        AlertController* shown = alert();
        ASSERT_NE(shown, nullptr);
        for (const auto& each : shown->actions()) {
            // The match is exact, and the alerts show their titles in capitals: "RETRY" finds the
            // button, "Retry" would not.
            if (each->title() == title) {
                shown->buttonForAction(each.get())->click();
                testsupport::settle();
                // Leaves the loop at once, since after the click and the settle the alert whose
                // actions are being walked may be gone.
                return;
            }
        }
        FAIL() << "no button " << title.toStdString();
    }

    uitest::ScreenFixture fixture;
    platform::ViewController* root = nullptr;
};

// Writes the buttons as text in the order of the alert's actions, for instance "CANCEL-",
// "RETRY+", so one comparison covers titles, order and which button is preferred. A style other
// than preferred gives "-", and an action without a title counts as empty text.
QStringList buttons(const AlertController* alert)
{
    QStringList list;
    for (const auto& each : alert->actions())
        list << each->title().value_or(QString()) + (each->style() == AlertActionStyle::preferred ? "+" : "-");
    return list;
}

} // namespace

TEST(ScreenPrompts, TextsAndButtonsOfEveryPrompt)
{
    struct Case
    {
        const char* name;
        // Receives the controller to present on, so each case can be run against a fresh screen.
        std::function<void(platform::ViewController*)> show;
        QString title, message;
        QStringList buttons; // "+" preferred, "-" destructive
    };
    // The expected texts are in capitals although the calls pass mixed case: "sure" must come out
    // as "SURE". In the call prompt the name becomes the title and the question the message. A
    // prompt given no second title has a single button, and where there are two, the one that
    // backs out comes first.
    const QList<Case> cases = {
        { "login", [](auto* s) { vce::loginPrompt(s); }, "PLEASE LOG IN TO ACCESS THIS FEATURE", "",
            { "NOT NOW-", "LOG IN+" } },
        { "privilege", [](auto* s) { vce::privilegePrompt(s); }, "SORRY, YOU DON'T HAVE ACCESS TO THIS FEATURE", "",
            { "CANCEL-", "I WANT THIS!+" } },
        { "call", [](auto* s) { vce::placeCallPrompt(s, "Call the agent?", "212 555 0100", "Jane Roe"); }, "JANE ROE",
            "CALL THE AGENT?", { "CANCEL-", "CALL+" } },
        { "two-way prompt", [](auto* s) { vce::prompt(s, "Leave?", "sure", "Yes", {}, QStringLiteral("Not Now")); },
            "LEAVE?", "SURE", { "NOT NOW-", "YES+" } },
        { "one-way prompt", [](auto* s) { vce::prompt(s, "Done", "all set", "Yes"); }, "DONE", "ALL SET", { "YES+" } },
        { "load failure, no answer", [](auto* s) { vce::presentLoadFailureNotification(s, Constants::noAnswer()); },
            "UNABLE TO LOAD", "PLEASE CHECK YOUR CONNECTION", { "CANCEL-", "RETRY+" } },
        { "load failure, refused", [](auto* s) { vce::presentLoadFailureNotification(s, refusal()); }, "UNABLE TO LOAD",
            "THIS TAG IS NOT YOURS", { "CANCEL-", "RETRY+" } },
        { "failure defaults", [](auto* s) { vce::presentFailureNotification(s, Constants::noAnswer()); },
            "UNABLE TO LOAD", "PLEASE CHECK YOUR CONNECTION AND TRY AGAIN", { "CANCEL-", "RETRY+" } },
        { "failure texts",
            [](auto* s) {
                // The empty braces stand for the retry and cancel handlers, each followed by its
                // button's text; the title and message come last. "stop" is passed after "again"
                // but its button is still listed first.
                vce::presentFailureNotification(s, Constants::noAnswer(), {}, QStringLiteral("again"), {},
                    QStringLiteral("stop"), QStringLiteral("Oops"), QStringLiteral("it broke"));
            },
            "OOPS", "IT BROKE", { "STOP-", "AGAIN+" } },
        // The service's reason says more than the caller's own words; the title stays the caller's.
        { "failure texts, refused",
            [](auto* s) {
                vce::presentFailureNotification(s, refusal(), {}, QStringLiteral("again"), {}, QStringLiteral("stop"),
                    QStringLiteral("Oops"), QStringLiteral("it broke"));
            },
            "OOPS", "THIS TAG IS NOT YOURS", { "STOP-", "AGAIN+" } },
        { "load failure alert",
            [](auto* s) {
                // This function is handed finished text, so the caller turns the error into words
                // with loadFailureMessage(). The outcome matches the first load failure case.
                vce::presentLoadFailureAlert(s, "Unable to load", Constants::loadFailureMessage(Constants::noAnswer()));
            },
            "UNABLE TO LOAD", "PLEASE CHECK YOUR CONNECTION", { "CANCEL-", "RETRY+" } },
        { "message alert", [](auto* s) { vce::presentMessageAlert(s, "Sent", "we will call you", "Great"); }, "SENT",
            "WE WILL CALL YOU", { "GREAT+" } },
        { "connection error", [](auto* s) { vce::presentConnectionErrorNotification(s); }, "SOMETHING WENT WRONG!",
            "PLEASE CHECK YOUR CONNECTION AND TRY AGAIN", { "OK+" } },
    };
    // A new Screen for each case means an alert found here can only come from that case's own
    // call.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen screen;
        c.show(screen.root);
        testsupport::settle();
        AlertController* alert = screen.alert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->alertTitle(), c.title);
        EXPECT_EQ(alert->message(), c.message);
        EXPECT_EQ(buttons(alert), c.buttons);
        // Both sides are shared pointers, so this asks for the very same style object and not for
        // one that merely looks alike.
        EXPECT_EQ(alert->visualStyle(), Constants::sharedAlertVisualStyle());
    }
}

TEST(ScreenPrompts, ButtonsRunTheCallersActionsAfterTheAlertHasGone)
{
    Screen screen;
    QStringList ran;
    // The missing retry title (nullopt) leaves the default, which is the "RETRY" pressed below.
    // The two handlers write different words, so a handler tied to the wrong button would show in
    // the list.
    vce::presentFailureNotification(
        screen.root, Constants::noAnswer(), [&] { ran << "retry"; }, std::nullopt, [&] { ran << "cancel"; });
    testsupport::settle();
    screen.tap("RETRY");
    EXPECT_EQ(ran, QStringList({ "retry" }));
    EXPECT_EQ(screen.alert(), nullptr);

    // "Log In" asks for the sign-in screens without signing anybody out: a guest's search and
    // compare list must survive the trip to sign-in, so no "Logout" goes out.
    int logouts = 0;
    int signIns = 0;
    platform::ObserverToken token
        = platform::NotificationCenter::defaultCenter().addObserver("Logout", [&](const auto&) { ++logouts; });
    platform::ObserverToken signInToken
        = platform::NotificationCenter::defaultCenter().addObserver("ShowSignIn", [&](const auto&) { ++signIns; });
    // The prompt is shown twice because pressing a button closes it. "NOT NOW" must leave the
    // count of sign-in requests at 0, and "LOG IN" must then bring it to exactly 1.
    vce::loginPrompt(screen.root);
    testsupport::settle();
    screen.tap("NOT NOW");
    EXPECT_EQ(signIns, 0);
    vce::loginPrompt(screen.root);
    testsupport::settle();
    screen.tap("LOG IN");
    EXPECT_EQ(signIns, 1);
    EXPECT_EQ(logouts, 0);
}

TEST(ScreenPrompts, FailurePromptsWaitForTheHUD)
{
    Screen screen;
    // In manual mode time moves by the advance() calls, in milliseconds, so the test can stop at
    // moments between the start and the end of an animation. The mode is set before the HUD is
    // shown so that the HUD's time is counted from here.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
    ZarHUD::sharedHUD().show();
    platform::AnimationClock::advance(100);
    // The failure prompt is asked for first, yet the connection error requested after it must be
    // the one on screen 10 ms later.
    vce::presentLoadFailureNotification(screen.root, Constants::noAnswer());
    // The connection error leaves the HUD alone and shows at once.
    vce::presentConnectionErrorNotification(screen.root);
    platform::AnimationClock::advance(10);
    ASSERT_NE(screen.alert(), nullptr);
    EXPECT_EQ(screen.alert()->alertTitle(), QStringLiteral("SOMETHING WENT WRONG!"));
    EXPECT_TRUE(ZarHUD::sharedHUD().isVisible());
    // Presses the alert's one button directly, without the settle that tap() adds, at 110 ms,
    // while the alert is still coming in.
    screen.alert()->buttonForAction(screen.alert()->actions()[0].get())->click();
    // The alert finishes coming in and then goes, 0.404 s each way.
    platform::AnimationClock::advance(850);
    // Still inside the HUD's minimum time: the failure alert waits.
    EXPECT_EQ(screen.alert(), nullptr);
    EXPECT_TRUE(ZarHUD::sharedHUD().isVisible());
    // The alert came up at 100 ms, was fully in by 504 and gone by 908, and the clock now stands
    // at 960. These two steps take it to 2960, past the HUD's minimum time. The test does not
    // dismiss the HUD itself, so its going is part of what the waiting failure prompt brings
    // about.
    platform::AnimationClock::advance(1000);
    platform::AnimationClock::advance(1000);
    ASSERT_NE(screen.alert(), nullptr);
    EXPECT_EQ(screen.alert()->alertTitle(), QStringLiteral("UNABLE TO LOAD"));
    EXPECT_FALSE(ZarHUD::sharedHUD().isVisible());
    // The clock's mode is shared, so it is put back to instant for the tests that follow.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
}

TEST(ScreenPrompts, CallsAndMailDraftsAndWhenTheyCannotBeMade)
{
    struct Case
    {
        QString raw;
        std::optional<QString> url;
    };
    // Digits are kept, and so is a plus in front of them; spaces, brackets, dashes and other signs
    // are dropped. The 2 after "#" is a digit like the rest, so "212-555-0100 #2?x/y" ends in
    // 01002. Without a single digit there is no URL, and a plus alone does not count.
    const QList<Case> cases = {
        { "(212) 555-0100", "tel:2125550100" },
        { " +1 212 555 0100 ", "tel:+12125550100" },
        { "212-555-0100 #2?x/y", "tel:21255501002" },
        { "+", std::nullopt },
        { "call me", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.raw));
        const auto url = vce::telephoneUrl(c.raw);
        // The URL is turned into an optional string so that "no URL" and a wrong URL are both
        // caught by one comparison.
        EXPECT_EQ(url ? std::optional<QString>(url->toString()) : std::nullopt, c.url);
    }

    Screen screen;
    vce::placeCallPrompt(screen.root, "Call?", "(212) 555-0100", "Agent");
    testsupport::settle();
    screen.tap("CALL");
    // Compares the whole list, so the call must have been placed exactly once.
    EXPECT_EQ(platform::UrlOpener::shared().recordedUrls(), QList<QUrl>({ QUrl("tel:2125550100") }));
    EXPECT_EQ(screen.alert(), nullptr);

    // A number with no digits is not silently dropped: the user hears why nothing happened.
    vce::placeCallPrompt(screen.root, "Call?", "n/a", "Agent");
    testsupport::settle();
    screen.tap("CALL");
    // Pressing "CALL" closes the first prompt, so the alert found now is a second one that
    // explains the failure.
    ASSERT_NE(screen.alert(), nullptr);
    EXPECT_EQ(screen.alert()->alertTitle(), QStringLiteral("UNABLE TO PLACE THE CALL"));
    screen.tap("OK");

    // The call made above is still in the list. Without clearing it the size check below would
    // find two URLs instead of one.
    platform::UrlOpener::shared().clearRecordedUrls();
    vce::privilegePrompt(screen.root);
    testsupport::settle();
    screen.tap("I WANT THIS!");
    ASSERT_EQ(platform::UrlOpener::shared().recordedUrls().size(), 1);
    // Fully encoded text keeps the spaces of the subject as %20; the default form of
    // QUrl::toString() may show them decoded.
    const QString mail = platform::UrlOpener::shared().recordedUrls()[0].toString(QUrl::FullyEncoded);
    EXPECT_TRUE(mail.startsWith("mailto:" + vce::featureRequestRecipient())) << mail.toStdString();
    EXPECT_TRUE(mail.endsWith("?subject=New%20Feature%20Request")) << mail.toStdString();
}

TEST(ScreenPrompts, BarButtonsAndTheirWidths)
{
    Screen screen;
    platform::Button* given = nullptr;
    int calls = 0;
    // Never put on a bar, so the test deletes it (and its button with it).
    const std::unique_ptr<platform::BarButtonItem> close(vce::closeBarButton([&](platform::Button* button) {
        given = button;
        ++calls;
    }));
    // The callback is run once, while the item is being made, and is handed the same button the
    // item then carries as its custom view. It is the caller's chance to set the button up, not a
    // tap handler.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(close->customView(), given);

    int taps = 0;
    platform::BarButtonItem* account = vce::accountsBarButton([&] { ++taps; });
    auto* accountButton = qobject_cast<platform::Button*>(account->customView());
    ASSERT_NE(accountButton, nullptr);
    EXPECT_EQ(accountButton->frame().size(), QSizeF(40, 40));
    // Half of the 40 wide side, which makes the button a circle.
    EXPECT_EQ(accountButton->cornerRadius(), 20);
    EXPECT_EQ(accountButton->accessibilityLabel(), QStringLiteral("Account Bar Button"));
    accountButton->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_EQ(taps, 1);

    auto* wide = new platform::BarButtonItem(new platform::View(QRectF(0, 0, 60, 30)));
    auto* plain = new platform::BarButtonItem(QStringLiteral("Edit"), platform::BarButtonItem::Style::plain, {});
    screen.root->navigationItem()->setRightBarButtonItems({ account, plain, wide });
    // The custom views are 40 and 60 wide, which accounts for 100 of the 108. The "Edit" item has
    // a title and no custom view whose width could be read.
    EXPECT_EQ(vce::rightBarButtonItemsWidth(screen.root), 108);
    screen.root->navigationItem()->setRightBarButtonItems({ account });
    // The left edge of the items is measured on the width held by DeviceManager, so the test fixes
    // it. 315 lies 60 from the right edge at 375, of which the account button itself takes 40.
    DeviceManager::sharedInstance().setScreenWidth(375);
    EXPECT_EQ(vce::rightBarButtonItemsMinX(screen.root), 315);
    screen.root->navigationItem()->setRightBarButtonItems({});
    EXPECT_EQ(vce::rightBarButtonItemsWidth(screen.root), 0);

    vce::hideBackButton(screen.root);
    // Hiding the back button means putting an item on the left whose tint is fully transparent, so
    // there must be an item there and it must not be visible.
    ASSERT_NE(screen.root->navigationItem()->leftBarButtonItem(), nullptr);
    EXPECT_EQ(screen.root->navigationItem()->leftBarButtonItem()->tintColor().alpha(), 0);

    auto* round = new platform::View(QRectF(0, 0, 30, 30), screen.root->view());
    vce::makeCircular(round);
    // Half of 30. Clipping is needed as well, so that content in the corners is cut to the circle.
    EXPECT_EQ(round->cornerRadius(), 15);
    EXPECT_TRUE(round->clipsToBounds());
}

// The questions asked of a user who has just come in open one at a time: the second waits until the first has
// been answered and has gone, so an answer always goes to the question it was given to; a question whose screen
// went before its turn is not asked. The app's own two (notifications, then location) take their turn.
TEST(ScreenPrompts, FirstRunQuestionsOpenOneAtATimeAndEachAnswerGoesToItsOwnQuestion)
{
    Screen screen;
    screen.fixture.screen->show(); // clicks reach shown views only
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.fixture.screen.get()));
    QStringList answers;
    // Taps the button of the open alert through the window; the alert goes, and whatever waited comes.
    auto answer = [&](const QString& title) {
        AlertController* shown = screen.alert();
        ASSERT_NE(shown, nullptr);
        for (const auto& each : shown->actions()) {
            // Both sides are put in capitals, so the test may name a button as the caller wrote it
            // ("Not Now") or as it is shown ("NOT NOW").
            if (each->title().value_or(QString()).toUpper() == title.toUpper()) {
                uitest::click(shown->buttonForAction(each.get()));
                QPointer<AlertController> going(shown);
                // A QPointer turns null when its object is destroyed, so this waits for the alert
                // itself to be deleted and not merely to leave the screen. Each poll settles to
                // let the closing go on.
                ASSERT_TRUE(testsupport::waitUntil([&] {
                    testsupport::settle();
                    return !going;
                }));
                // Settles once more so that the next question in line has come up before the
                // caller looks for it.
                testsupport::settle();
                return;
            }
        }
        FAIL() << "no button " << title.toStdString() << " in " << buttons(shown).join(',').toStdString();
    };
    // The handlers run long after ask() has returned, so they hold name by value. The list is held
    // by reference, as it outlives the questions asked in this test.
    auto ask = [&](platform::ViewController* host, const QString& name) {
        vce::promptInTurn(
            host, name, QString(), QStringLiteral("Yes"), [&answers, name] { answers << name + ": yes"; },
            QStringLiteral("Not Now"), [&answers, name] { answers << name + ": not now"; });
    };
    // A host that can be deleted while its question is still in line, between two questions that
    // belong to root.
    auto* other = new platform::ViewController;
    ask(screen.root, "first");
    ask(other, "gone before its turn");
    ask(screen.root, "second");
    testsupport::settle();
    ASSERT_NE(screen.alert(), nullptr);
    EXPECT_EQ(screen.alert()->alertTitle(), "FIRST");
    EXPECT_EQ(screen.alert()->presentedViewController(), nullptr) << "nothing opens over the open question";
    // The open question is not counted, so the two are the one on the other host and "second".
    EXPECT_EQ(vce::questionsWaitingTheirTurn(), 2);
    // With its host gone, the middle question must be passed over without running either handler:
    // the list checked below holds two answers, not three.
    delete other;
    answer("Not Now");
    ASSERT_NE(screen.alert(), nullptr);
    EXPECT_EQ(screen.alert()->alertTitle(), "SECOND");
    answer("Yes");
    EXPECT_EQ(answers, (QStringList { "first: not now", "second: yes" }));
    EXPECT_EQ(screen.alert(), nullptr);
    EXPECT_FALSE(vce::isAskingQuestionInTurn());
    EXPECT_EQ(vce::questionsWaitingTheirTurn(), 0);

    // The notification question and the location question, asked together as after a sign-in.
    LocationPrePermission location(screen.root);
    // Both are asked before anything settles, so the order of these two calls decides which opens
    // first.
    PushPermissionPrompt::presentAlertPermissionsPrompt(screen.root);
    location.showPrePermissionDialog();
    testsupport::settle();
    ASSERT_NE(screen.alert(), nullptr);
    EXPECT_EQ(screen.alert()->alertTitle(), "WOULD YOU LIKE TO RECEIVE NOTIFICATIONS FROM VELTMOOR?");
    EXPECT_EQ(screen.alert()->presentedViewController(), nullptr);
    answer("Not Now");
    ASSERT_NE(screen.alert(), nullptr);
    EXPECT_EQ(screen.alert()->alertTitle(), "WANT TO SEE NEARBY HOMES?");
    answer("NOT NOW");
    EXPECT_EQ(screen.alert(), nullptr);
}

// A question that comes of itself (a permission's) while the user types into a field waits for the editing to end:
// shown at once it took the keys, and the rest of the line typed went into the question, lost (a saved search's
// name read "H"). It comes as soon as the field is left.
TEST(ScreenPrompts, AQuestionInTurnWaitsWhileAFieldIsTypedInto)
{
    Screen screen;
    screen.fixture.screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.fixture.screen.get()));
    auto* field = new platform::TextField(screen.root->view());
    field->setFrame(QRectF(20, 120, 300, 44));
    field->show();
    testsupport::settle();
    uitest::click(field);
    // Waits until the field reports that it is being edited, since that is the state that must
    // hold the question back; the click alone does not prove it.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return field->isEditing();
    }));
    uitest::type(field, QStringLiteral("H"));
    // Asked after the first letter of the name has been typed. The handlers are empty because this
    // test is about when the question comes, not about its answer.
    vce::promptInTurn(screen.root, QStringLiteral("Would you like to receive notifications from Veltmoor?"), QString(),
        QStringLiteral("Yes"), [] {}, QStringLiteral("Not Now"), [] {});
    testsupport::settle();
    EXPECT_EQ(screen.alert(), nullptr) << "the question came over the typing";
    uitest::type(field, QStringLiteral("arbour lofts"));
    testsupport::settle();
    // The complete text shows that the keys typed after the question was asked still reached the
    // field.
    EXPECT_EQ(field->text(), QStringLiteral("Harbour lofts"));
    // A question held back by typing counts as waiting, just like one behind another question.
    EXPECT_EQ(vce::questionsWaitingTheirTurn(), 1);

    // Ends the editing without a click elsewhere. No further call asks for the question, so it has
    // to come up by itself.
    field->resignFirstResponder();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return screen.alert() != nullptr;
    })) << "the question never came once the typing ended";
    EXPECT_EQ(screen.alert()->alertTitle(), QStringLiteral("WOULD YOU LIKE TO RECEIVE NOTIFICATIONS FROM VELTMOOR?"));
    screen.tap("NOT NOW");
    EXPECT_EQ(vce::questionsWaitingTheirTurn(), 0);
}
