/*
 * Checks the ready-made alerts, the rule that places their buttons, and what happens when a button
 * is pressed on a presented alert. The Constants factories return a raw AlertController, which
 * most tests here take into a unique_ptr and inspect without showing it. The button test presents
 * one on a fixture screen instead, and follows the click through dismissal to the handler. The
 * visual style is shared state held by DeviceManager, so a test that replaces it has to put the
 * old one back.
 */
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/VLVisualStyle.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

QStringList titles(const AlertController& alert)
{
    QStringList list;
    for (const auto& action : alert.actions())
        list << action->title().value_or("<none>");
    return list;
}

QList<AlertActionStyle> styles(const AlertController& alert)
{
    QList<AlertActionStyle> list;
    for (const auto& action : alert.actions())
        list << action->style();
    return list;
}

} // namespace

TEST(ConstantsAlerts, OneButtonAlertUpperCasesItsTexts)
{
    struct Case
    {
        QString title, message, button;
        QString upperTitle, upperMessage, upperButton;
    };
    // Upper-casing follows Unicode, so a text can grow: "straße" has six letters and "STRASSE"
    // seven. An empty message stays empty.
    const QList<Case> cases = {
        { "Saved", "your search was saved", "ok", "SAVED", "YOUR SEARCH WAS SAVED", "OK" },
        { "Mixed Case", "", "Got It", "MIXED CASE", "", "GOT IT" },
        { "ALREADY UPPER", "ALREADY", "DONE", "ALREADY UPPER", "ALREADY", "DONE" },
        { "straße", "é à", "weiß", "STRASSE", "É À", "WEISS" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.title));
        // The caller owns an alert that is never presented; the unique_ptr deletes it at the end
        // of the pass.
        std::unique_ptr<AlertController> alert(Constants::Alert(c.title, c.message, c.button));
        EXPECT_EQ(alert->alertTitle(), c.upperTitle);
        EXPECT_EQ(alert->message(), c.upperMessage);
        EXPECT_EQ(alert->preferredStyle(), AlertControllerStyle::alert);
        EXPECT_EQ(titles(*alert), QStringList({ c.upperButton }));
        EXPECT_EQ(styles(*alert), QList<AlertActionStyle>({ AlertActionStyle::preferred }));
        // No handler is attached, so a caller that wants to react to the button must set one
        // itself.
        EXPECT_FALSE(alert->actions().first()->handler());
        EXPECT_EQ(alert->actionLayout(), ActionLayout::automatic);
        EXPECT_EQ(alert->visualStyle(), Constants::sharedAlertVisualStyle());
    }
}

TEST(ConstantsAlerts, LayoutArgument)
{
    // Passing nullopt is not the same as leaving the argument out, which gives
    // ActionLayout::automatic.
    std::unique_ptr<AlertController> none(Constants::Alert("a", "b", "c", std::nullopt));
    EXPECT_EQ(none->actionLayout(), std::nullopt);
    EXPECT_FALSE(none->actionsSideBySide());
    std::unique_ptr<AlertController> horizontal(Constants::Alert("a", "b", "c", ActionLayout::horizontal));
    EXPECT_EQ(horizontal->actionLayout(), ActionLayout::horizontal);
    EXPECT_TRUE(horizontal->actionsSideBySide());
    // Setting no layout keeps the one there is.
    horizontal->setActionLayout(std::nullopt);
    EXPECT_EQ(horizontal->actionLayout(), ActionLayout::horizontal);
}

TEST(ConstantsAlerts, NoConnectivityAndTwoOptionAlerts)
{
    std::unique_ptr<AlertController> offline(Constants::NoConnectivityAlert());
    EXPECT_EQ(offline->alertTitle(), QStringLiteral("SOMETHING WENT WRONG!"));
    EXPECT_EQ(offline->message(), QStringLiteral("PLEASE CHECK YOUR CONNECTION AND TRY AGAIN"));
    EXPECT_EQ(titles(*offline), QStringList({ "OK" }));
    EXPECT_EQ(styles(*offline), QList<AlertActionStyle>({ AlertActionStyle::preferred }));
    EXPECT_EQ(offline->actionLayout(), ActionLayout::automatic);

    // The first label gets the normal style and the second the preferred one, so the order of the
    // arguments decides which button stands out.
    std::unique_ptr<AlertController> twoOptions(
        Constants::veltmoorAlertViewWithTwoOptions("Leave?", "changes are lost", "Stay", "leave"));
    EXPECT_EQ(twoOptions->alertTitle(), QStringLiteral("LEAVE?"));
    EXPECT_EQ(titles(*twoOptions), QStringList({ "STAY", "LEAVE" }));
    EXPECT_EQ(styles(*twoOptions), QList<AlertActionStyle>({ AlertActionStyle::normal, AlertActionStyle::preferred }));
    EXPECT_TRUE(twoOptions->actionsSideBySide());
}

TEST(ConstantsAlerts, EveryAlertSharesOneVisualStyle)
{
    std::unique_ptr<AlertController> a(Constants::NoConnectivityAlert());
    std::unique_ptr<AlertController> b(Constants::Alert("x", "y", "z"));
    // Compares the pointers, so two equal but separate styles would fail.
    EXPECT_EQ(a->visualStyle(), b->visualStyle());
    auto* style = dynamic_cast<VLVisualStyle*>(a->visualStyle().get());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->alertStyle(), AlertControllerStyle::alert);
}

TEST(AlertComponent, LayoutRuleAndVisualStyle)
{
    struct Case
    {
        std::optional<ActionLayout> layout;
        int actions;
        bool sideBySide;
    };
    // With the automatic layout two buttons stand side by side, while one or three are stacked. An
    // explicit layout wins over the count: horizontal holds even for three. In the last row
    // nullopt leaves the alert's starting layout in place, which treats two buttons as automatic
    // does.
    const QList<Case> cases = {
        { ActionLayout::automatic, 1, false },
        { ActionLayout::automatic, 2, true },
        { ActionLayout::automatic, 3, false },
        { ActionLayout::vertical, 2, false },
        { ActionLayout::horizontal, 1, true },
        { ActionLayout::horizontal, 3, true },
        { std::nullopt, 2, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actions);
        AlertController alert(QStringLiteral("t"), std::nullopt, AlertControllerStyle::alert);
        for (int i = 0; i < c.actions; ++i)
            alert.addAction(std::make_shared<AlertAction>(QStringLiteral("a"), AlertActionStyle::normal));
        alert.setActionLayout(c.layout);
        EXPECT_EQ(alert.actionsSideBySide(), c.sideBySide);
    }

    const VLVisualStyle style(AlertControllerStyle::alert);
    const AlertAction normal(QStringLiteral("n"), AlertActionStyle::normal);
    const AlertAction preferred(QStringLiteral("p"), AlertActionStyle::preferred);
    const AlertAction destructive(QStringLiteral("d"), AlertActionStyle::destructive);
    // QColor keeps channels as integers, so the fractions come back slightly rounded. As 8-bit
    // values 0.21176 is 54 / 255 and 0.7451 is 190 / 255.
    EXPECT_NEAR(style.actionBackgroundColorforAction(&normal).redF(), 0.5, 1e-3);
    EXPECT_NEAR(style.actionBackgroundColorforAction(&preferred).redF(), 0.21176, 1e-3);
    EXPECT_NEAR(style.actionBackgroundColorforAction(&destructive).redF(), 0.7451, 1e-3);
    // A null action is allowed and gets the preferred background.
    EXPECT_EQ(style.actionBackgroundColorforAction(nullptr), style.actionBackgroundColorforAction(&preferred));
    EXPECT_EQ(style.textColor(&destructive), QColor(Qt::white));
    EXPECT_EQ(style.font(&normal).pixelSize(), 15);
    EXPECT_EQ(style.width(), 300);
    // The width depends on the style the object was built for: 300 for an alert, 1 for an action
    // sheet.
    EXPECT_EQ(VLVisualStyle(AlertControllerStyle::actionSheet).width(), 1);
}

TEST(AlertComponent, ChoosingAButtonDismissesTheAlertThenRunsItsHandlerOnce)
{
    uitest::ScreenFixture fixture;
    auto* presenter = new platform::ViewController;
    fixture.show(presenter);

    // Held by a QPointer, which clears itself if the alert is destroyed after its dismissal. A
    // unique_ptr would then delete it a second time.
    QPointer<AlertController> alert = Constants::veltmoorAlertViewWithTwoOptions("Title", "Message", "No", "Yes");
    QStringList chosen;
    // Starts as true, so a false at the end proves that a handler ran and found nothing presented.
    bool presentedWhenRun = true;
    for (const auto& action : alert->actions()) {
        // The handlers write to locals of this test by reference, so they must not run after it
        // returns.
        action->setHandler([&, presenter](AlertAction& a) {
            chosen << a.title().value_or("");
            presentedWhenRun = presenter->presentedViewController() != nullptr;
        });
    }
    presenter->present(alert, true);
    // The presentation is animated; the frame is read only after it has settled.
    uitest::ScreenFixture::settle();
    ASSERT_EQ(presenter->presentedViewController(), alert);

    // A box in the middle of the screen, as wide as the style says, over a dimmed screen.
    const QRectF frame = alert->view()->frame();
    EXPECT_DOUBLE_EQ(frame.width(), 300);
    // The expected centre is that of a 390 by 844 screen, so x is near 195 and y near 422, with
    // one unit left for rounding.
    EXPECT_NEAR(frame.center().x(), 390 / 2.0, 1);
    EXPECT_NEAR(frame.center().y(), 844 / 2.0, 1);
    ASSERT_NE(alert->presentationController(), nullptr);
    EXPECT_NE(alert->presentationController()->dimmingView(), nullptr);
    auto* title = alert->view()->findChild<QLabel*>("AlertTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("TITLE"));

    // Actions keep the order of the factory's arguments, so index 1 is "Yes" and index 0 is "No".
    QAbstractButton* yes = alert->buttonForAction(alert->actions()[1].get());
    QAbstractButton* no = alert->buttonForAction(alert->actions()[0].get());
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(yes->text(), QStringLiteral("YES"));
    // Side by side, the left button first.
    EXPECT_LT(no->geometry().left(), yes->geometry().left());
    EXPECT_EQ(no->geometry().top(), yes->geometry().top());

    // Both buttons are clicked before anything settles. Only the first choice may count, so the
    // second click must not add "NO" to the list.
    yes->click();
    no->click();
    testsupport::settle({ .events = false, .passes = 1 });
    // The handler reads the title from the action itself, which shows that the action is
    // upper-cased and not just its button.
    EXPECT_EQ(chosen, QStringList({ "YES" }));
    EXPECT_FALSE(presentedWhenRun);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
}

TEST(ConstantsAlerts, EveryAlertSharesTheDeviceManagersStyle)
{
    DeviceManager& device = DeviceManager::sharedInstance();
    // Kept for the last line of the test. The manager is a process-wide singleton, and a
    // replacement left behind would reach the alerts of later tests.
    const std::shared_ptr<VLVisualStyle> original = device.AlertVisualStyle();
    ASSERT_TRUE(original);
    EXPECT_EQ(original->alertStyle(), AlertControllerStyle::alert);
    EXPECT_EQ(device.AlertVisualStyle(), original); // kept after the first read

    auto replacement = std::make_shared<VLVisualStyle>(AlertControllerStyle::alert);
    device.setAlertVisualStyle(replacement);
    std::unique_ptr<AlertController> alert(Constants::Alert(QStringLiteral("t"), QStringLiteral("m"), QStringLiteral("b")));
    // A factory looks the style up when it builds an alert, so a replacement applies from the next
    // alert on. This check is not fatal, so the original style is restored even if it fails.
    EXPECT_EQ(alert->visualStyle(), replacement);
    device.setAlertVisualStyle(original);
}
