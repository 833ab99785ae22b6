/*
 * Exercises the alert stack from its parts up to the presented whole: style tables and actions,
 * the list of buttons, the alert and sheet views, and the controllers that show them over a
 * screen. Most presenting tests put a controller on a plain root screen, press a button or drag
 * over the views, let the posted work settle, and then read which handlers ran and what is still
 * presented. Handlers log the title of the chosen action, so order and repeats can be seen. The
 * device, keyboard and animation clock are process-wide, so tests that change them put them back
 * before they end.
 */
#include "Veltmoor/Alerts/ActionSheetView.h"
#include "Veltmoor/Alerts/ActionsCollectionView.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/AlertTransition.h"
#include "Veltmoor/Alerts/AlertView.h"
#include "Veltmoor/Alerts/DefaultVisualStyle.h"
#include "Veltmoor/Alerts/TextFieldCell.h"
#include "Veltmoor/Alerts/TextFieldsViewController.h"
#include "Veltmoor/Alerts/VLVisualStyle.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "support/PostedWork.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/TestPaths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include "platform/ui/PresentationController.h"
#include "platform/ui/Screen.h"
#include <QFile>
#include <QFontDatabase>
#include <QImageReader>
#include <QPointer>
#include <QTest>

#include <memory>

using platform::GestureRecognizer;
using State = platform::GestureRecognizer::State;

namespace {

// Builds an action whose handler appends its title to `log`, or does nothing without one. The
// plain constructor upper-cases titles, so action("one") logs "ONE". The list is held by pointer
// and must outlive the action.
std::shared_ptr<AlertAction> action(const QString& title, AlertActionStyle style, QStringList* log = nullptr)
{
    return std::make_shared<AlertAction>(title, style, [log](AlertAction& chosen) {
        if (log)
            log->append(chosen.title().value_or(QString()));
    });
}

// A phone screen with one plain screen on it and animations instant.
struct Presenter
{
    explicit Presenter(const platform::DeviceProfile& profile = platform::DeviceProfile::phone())
        : fixture(profile)
    {
        root = new platform::ViewController;
        fixture.show(root);
    }
    void present(AlertController* alert)
    {
        // Asks for animation although the clock is instant, so the animated path is the one
        // tested. After the settle the alert stands fully presented.
        root->present(alert, true);
        testsupport::settle();
    }
    uitest::ScreenFixture fixture;
    platform::ViewController* root = nullptr;
};

// An opaque grey. The checks below compare rgb(), which has eight bits for each channel, because
// fractions such as 0.21176 are only the rounded form of a level, here 54.
QColor grey(double white)
{
    return QColor::fromRgbF(white, white, white, 1);
}

} // namespace

TEST(AlertVisualStyle, ValueTablesOfBothStyles)
{
    platform::Device::configure(platform::DeviceProfile::phone());
    // Four objects, because the values depend both on the style class and on whether it dresses an
    // alert or a sheet.
    const DefaultVisualStyle defaultAlert(AlertControllerStyle::alert), defaultSheet(AlertControllerStyle::actionSheet);
    const VLVisualStyle appAlert(AlertControllerStyle::alert), appSheet(AlertControllerStyle::actionSheet);
    const AlertAction normal(QStringLiteral("n"), AlertActionStyle::normal);
    const AlertAction preferred(QStringLiteral("p"), AlertActionStyle::preferred);
    const AlertAction destructive(QStringLiteral("d"), AlertActionStyle::destructive);

    EXPECT_EQ(defaultAlert.width(), 270);
    EXPECT_EQ(appAlert.width(), 300);
    // Alerts give their width in points, but a sheet reports 1. The placement test below shows
    // what comes of it on the phone: a sheet 370 points wide.
    EXPECT_EQ(defaultSheet.width(), 1);
    EXPECT_EQ(appSheet.width(), 1);
    EXPECT_EQ(defaultAlert.actionViewSize(), QSizeF(90, 44));
    EXPECT_EQ(appAlert.actionViewSize(), QSizeF(90, 50));
    EXPECT_EQ(defaultSheet.actionViewSize(), QSizeF(90, 57));
    EXPECT_EQ(appSheet.actionViewSize(), QSizeF(90, 57));
    EXPECT_EQ(appAlert.margins(), (platform::EdgeInsets { 10, 0, 10, 0 }));
    // The sheet floats above the bottom edge: its bottom margin is negative.
    EXPECT_EQ(appSheet.margins(), (platform::EdgeInsets { 30, 10, -10, 10 }));
    EXPECT_EQ(defaultSheet.margins(), appSheet.margins());

    for (const VisualStyle* style :
        { static_cast<const VisualStyle*>(&defaultAlert), static_cast<const VisualStyle*>(&appAlert) }) {
        // No background colour: every alert gets the blurred backdrop.
        EXPECT_FALSE(style->backgroundColor());
        EXPECT_EQ(style->cornerRadius(), 0);
        EXPECT_EQ(style->contentPadding(), (platform::EdgeInsets { 36, 16, 12, 16 }));
        EXPECT_EQ(style->verticalElementSpacing(), 24);
        EXPECT_EQ(style->parallax(), QPointF(15.75, 15.75));
        EXPECT_EQ(style->textFieldHeight(), 25);
        EXPECT_EQ(style->textFieldMargins(), platform::EdgeInsets::uniform(4));
        EXPECT_EQ(style->textFieldBorderColor(), QColor(64, 64, 64));
        EXPECT_EQ(style->actionViewSeparatorColor().rgb(), grey(0.97647).rgb());
        // The text stays white for each style of action; what sets the actions apart is the
        // background colour.
        for (const AlertAction* each : { &normal, &preferred, &destructive })
            EXPECT_EQ(style->textColor(each), QColor(Qt::white));
        // A null action is accepted and gets the same background as a preferred one.
        EXPECT_EQ(style->actionBackgroundColorforAction(&preferred), style->actionBackgroundColorforAction(nullptr));
        EXPECT_EQ(style->actionBackgroundColorforAction(&destructive).rgb(), grey(0.7451).rgb());
        EXPECT_EQ(style->actionBackgroundColorforAction(&preferred).rgb(), grey(0.21176).rgb());
    }
    // The two styles part ways here: the background of a normal action, and below it the font
    // size.
    EXPECT_EQ(defaultAlert.actionBackgroundColorforAction(&normal), QColor(Qt::black));
    EXPECT_EQ(appAlert.actionBackgroundColorforAction(&normal).rgb(), grey(0.5).rgb());
    EXPECT_EQ(defaultAlert.font(&normal).pixelSize(), 17);
    EXPECT_EQ(appAlert.font(&destructive).pixelSize(), 15);

    // Separators: three pixels of the screen for the default style, none for the app's.
    for (const auto& [scale, thickness] : QList<std::pair<double, double>> { { 2, 1.5 }, { 3, 1.0 } }) {
        // The thickness is 3 divided by the scale: 1.5 points at scale 2 and 1 point at scale 3.
        // The style objects were made before the profile changed, so the value has to be worked
        // out at each call and not stored.
        platform::DeviceProfile profile = platform::DeviceProfile::phone();
        profile.scale = scale;
        platform::Device::configure(profile);
        EXPECT_DOUBLE_EQ(defaultAlert.actionViewSeparatorThickness(), thickness);
        EXPECT_EQ(appAlert.actionViewSeparatorThickness(), 0);
    }
    // The device is global, so a profile left at scale 3 would change the sizes in the tests that
    // follow.
    platform::Device::configure(platform::DeviceProfile::phone());
}

TEST(AlertActionAndBehaviors, TitlesCaseAndBehaviourSets)
{
    const AlertAction cancel(QStringLiteral("Cancel"), AlertActionStyle::normal);
    // The constructor upper-cases a plain title. setTitle() further down does not: it keeps "Not
    // Now" as given.
    EXPECT_EQ(cancel.title(), QStringLiteral("CANCEL"));
    EXPECT_FALSE(cancel.handler());
    EXPECT_TRUE(cancel.isEnabled());
    EXPECT_EQ(cancel.actionView(), nullptr);

    // No title is kept apart from an empty one: both the plain and the attributed form stay
    // without a value.
    const AlertAction none(std::nullopt, AlertActionStyle::preferred);
    EXPECT_FALSE(none.title());
    EXPECT_FALSE(none.attributedTitle());

    platform::TextAttributes bold;
    bold.foregroundColor = QColor(Qt::red);
    // A title given with attributes keeps its letters as they are, and its colour too.
    auto attributed = AlertAction::withAttributedTitle(
        platform::AttributedString(QStringLiteral("lower case"), bold), AlertActionStyle::normal, {});
    EXPECT_EQ(attributed->title(), QStringLiteral("lower case"));
    EXPECT_EQ(attributed->attributedTitle()->attributesAt(0).foregroundColor, QColor(Qt::red));
    attributed->setTitle(QStringLiteral("Not Now"));
    EXPECT_EQ(attributed->title(), QStringLiteral("Not Now"));
    // The new plain title does not inherit the red of the one it replaces.
    EXPECT_TRUE(attributed->attributedTitle()->attributesAt(0).isEmpty());

    // The sets are bit masks: 3 is 1 + 2 and 10 is 2 + 8, so the two defaults have only the bit 2
    // in common.
    EXPECT_EQ(AlertBehaviors::defaultBehaviorsForAlertWithStyle(AlertControllerStyle::actionSheet).rawValue(), 3);
    EXPECT_EQ(AlertBehaviors::defaultBehaviorsForAlertWithStyle(AlertControllerStyle::alert).rawValue(), 10);
    const AlertBehaviors six(6);
    EXPECT_TRUE(six.contains(AlertBehaviors::DragTap));
    EXPECT_TRUE(six.contains(AlertBehaviors::Parallax));
    EXPECT_FALSE(six.contains(AlertBehaviors::DismissOnOutsideTap));
    EXPECT_EQ(six, (AlertBehaviors { AlertBehaviors::DragTap, AlertBehaviors::Parallax }));
    EXPECT_EQ(AlertBehaviors(0x30 | 2).rawValue(), 0x32); // unknown bits survive
    // A raw number outside the enumeration gives no value instead of falling back to a default, so
    // callers have to handle the missing case.
    EXPECT_EQ(alertActionStyleFromRawValue(3), std::nullopt);
    EXPECT_EQ(alertControllerStyleFromRawValue(0), AlertControllerStyle::actionSheet);
    EXPECT_EQ(actionLayoutFromRawValue(-1), std::nullopt);
}

TEST(ActionButtons, ItemSizesHeightsAndSeparators)
{
    struct WideButtons : VLVisualStyle
    {
        WideButtons()
            : VLVisualStyle(AlertControllerStyle::alert)
        {
        }
        QSizeF actionViewSize() const override { return { 100, 40 }; }
        double actionViewSeparatorThickness() const override { return 2; }
    };
    ActionsCollectionView buttons;
    buttons.setFrame(QRectF(0, 0, 270, 200));
    // Without a style the height is -1, which differs from the 0 of a styled list that has no
    // buttons yet.
    EXPECT_EQ(buttons.displayHeight(), -1); // no style yet
    EXPECT_TRUE(buttons.separators().isEmpty());
    buttons.setVisualStyle(std::make_shared<WideButtons>());
    EXPECT_EQ(buttons.displayHeight(), 0);

    struct Case
    {
        int count;
        ActionsCollectionView::Direction direction;
        double itemWidth, contentWidth, displayHeight;
        int separators;
    };
    // Side by side, buttons share the width as long as each gets at least 100 points: 270 / 2 =
    // 135 fits, while 270 / 3 = 90 does not, so three stay at 100 and the content grows to 300,
    // wider than the view. Stacked, they take the full width and 3 x 40 = 120 points of height.
    // Lines side by side are 2 + 1 = 3 and 3 + 2 = 5.
    const QList<Case> cases = {
        { 2, ActionsCollectionView::Direction::horizontal, 135, 270, 40, 3 },
        { 3, ActionsCollectionView::Direction::horizontal, 100, 300, 40, 5 },
        { 3, ActionsCollectionView::Direction::vertical, 270, 270, 120, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        QList<std::shared_ptr<AlertAction>> actions;
        for (int i = 0; i < c.count; ++i)
            actions.append(action(QString::number(i), AlertActionStyle::normal));
        buttons.setActions(actions);
        buttons.setScrollDirection(c.direction);
        EXPECT_EQ(buttons.sizeForItem(0).width(), c.itemWidth);
        EXPECT_EQ(buttons.contentWidth(), c.contentWidth);
        EXPECT_EQ(buttons.displayHeight(), c.displayHeight);
        const auto lines = buttons.separators();
        // The size is asserted before the first line is read, since an index into an empty list
        // would end the run.
        ASSERT_EQ(lines.size(), c.separators);
        // A line along the top of every button; side by side, one along the left of all but the first.
        EXPECT_EQ(lines[0].frame, QRectF(0, 0, c.itemWidth, 2));
        for (const auto& line : lines) {
            if (line.kind == ActionsCollectionView::SeparatorKind::vertical) {
                // The first button has nothing on its left to be parted from. A vertical line is
                // as thick as the style says and as tall as one row.
                EXPECT_GT(line.item, 0);
                EXPECT_EQ(line.frame.size(), QSizeF(2, 40));
            }
        }
    }

    // The app's style draws no lines at all, not even between neighbours of the same colour.
    ActionsCollectionView app;
    app.setFrame(QRectF(0, 0, 300, 200));
    app.setVisualStyle(std::make_shared<VLVisualStyle>(AlertControllerStyle::alert));
    app.setActions({ action("a", AlertActionStyle::normal), action("b", AlertActionStyle::normal),
        action("c", AlertActionStyle::destructive) });
    const auto appLines = app.separators();
    // The lines are still listed, one for each stacked button, but with no height. Code that
    // counts them must not take their number for visible lines.
    ASSERT_EQ(appLines.size(), 3);
    for (const auto& line : appLines)
        EXPECT_EQ(line.frame.height(), 0);
    app.setScrollDirection(ActionsCollectionView::Direction::horizontal);
    // The thickness lies in the width of a vertical line and in the height of a horizontal one, so
    // the side that must be zero depends on the kind.
    for (const auto& line : app.separators())
        EXPECT_EQ(line.kind == ActionsCollectionView::SeparatorKind::vertical ? line.frame.width() : line.frame.height(), 0);

    // Without a style a line is still listed, half a point thick and fully transparent.
    ActionsCollectionView bare;
    bare.setActions({ action("a", AlertActionStyle::normal) });
    ASSERT_EQ(bare.separators().size(), 1);
    EXPECT_EQ(bare.separators()[0].frame.height(), 0.5);
    EXPECT_EQ(bare.separators()[0].color.alpha(), 0);
}

// Feeds the states of one drag by hand: began and changed move the highlight, and ended fires the
// button under the finger. Each scenario leaves the list without a highlight, so the next starts
// afresh.
TEST(ActionButtons, DragHighlightsEnabledButtonsAndFiresOnRelease)
{
    ActionsCollectionView buttons;
    buttons.setVisualStyle(std::make_shared<VLVisualStyle>(AlertControllerStyle::alert));
    buttons.setFrame(QRectF(0, 0, 300, 150));
    auto one = action("one", AlertActionStyle::normal);
    auto two = action("two", AlertActionStyle::normal);
    auto off = action("off", AlertActionStyle::normal);
    // Disabled before the list gets it, which makes this the case of a button that is dimmed from
    // the start.
    off->setEnabled(false);
    buttons.setActions({ one, two, off });
    QStringList fired;
    buttons.setActionTapped([&](const std::shared_ptr<AlertAction>& chosen) { fired << *chosen->title(); });
    // The buttons are laid out before their cells are fetched and points are aimed at them, as a
    // drag finds its button by position.
    buttons.layoutIfNeeded();
    ActionCell* cellOne = buttons.cellForItem(0);
    ActionCell* cellTwo = buttons.cellForItem(1);
    ActionCell* cellOff = buttons.cellForItem(2);
    // Stacked rows of 50 points.
    const QPointF onOne(150, 25), onTwo(150, 75), onOff(150, 125), outside(150, 400);

    buttons.highlightAction(State::began, onOne);
    EXPECT_TRUE(cellOne->isHighlighted());
    buttons.highlightAction(State::changed, onTwo);
    EXPECT_FALSE(cellOne->isHighlighted());
    EXPECT_TRUE(cellTwo->isHighlighted());
    EXPECT_EQ(buttons.highlightedCell(), cellTwo);
    // Onto a disabled button: the last highlight stays, the disabled one never lights.
    buttons.highlightAction(State::changed, onOff);
    EXPECT_TRUE(cellTwo->isHighlighted());
    EXPECT_FALSE(cellOff->isHighlighted());
    // Button two is still lit here, but the release goes by what lies under the finger, a disabled
    // button, and not by the highlight. So nothing fires, and the highlight is cleared all the
    // same.
    buttons.highlightAction(State::ended, onOff);
    EXPECT_TRUE(fired.isEmpty());
    EXPECT_FALSE(cellTwo->isHighlighted());

    // Leaving the view clears the highlight; released outside, nothing fires.
    buttons.highlightAction(State::began, onOne);
    buttons.highlightAction(State::changed, outside);
    EXPECT_EQ(buttons.highlightedCell(), nullptr);
    EXPECT_FALSE(cellOne->isHighlighted());
    // The drag began on a button, yet the release outside fires nothing: where a drag started
    // gives it no claim on that button.
    buttons.highlightAction(State::ended, outside);
    EXPECT_TRUE(fired.isEmpty());

    // Released on an enabled button: it fires once and nothing stays lit.
    buttons.highlightAction(State::began, onOne);
    buttons.highlightAction(State::changed, onTwo);
    buttons.highlightAction(State::ended, onTwo);
    EXPECT_EQ(fired, QStringList({ "TWO" }));
    EXPECT_EQ(buttons.highlightedCell(), nullptr);
    // A cancel arriving after the release, even over an enabled button, must not fire it a second
    // time.
    buttons.highlightAction(State::cancelled, onTwo);
    EXPECT_EQ(fired.size(), 1);

    // A tap on a disabled button does nothing; its title is dimmed from the start.
    cellOff->click();
    EXPECT_EQ(fired.size(), 1);
    EXPECT_FALSE(cellOff->titleLabel()->isLabelEnabled());
    // Disabling a shown action dims its button at once.
    one->setEnabled(false);
    // The cell follows its action while it is shown: no new list of actions and no layout pass
    // stands between the change and the dimmed label.
    EXPECT_FALSE(cellOne->titleLabel()->isLabelEnabled());
    cellOne->click();
    EXPECT_EQ(fired.size(), 1);
}

TEST(AlertControllerTest, TextsPreferredActionAndLayoutChoice)
{
    AlertController alert(QStringLiteral("Delete message?"), QString(), AlertControllerStyle::alert);
    EXPECT_EQ(alert.alertTitle(), QStringLiteral("DELETE MESSAGE?"));
    EXPECT_EQ(alert.message(), QString());
    // Only the constructor upper-cases the title; one set later is shown as written.
    alert.setAlertTitle(QStringLiteral("Yes"));
    EXPECT_EQ(alert.alertTitle(), QStringLiteral("Yes"));
    // The factory hands the controller over to the caller. It is not presented here, so the smart
    // pointer frees it.
    std::unique_ptr<AlertController> attributed(AlertController::withAttributedTitle(
        platform::AttributedString(QStringLiteral("keep me")), std::nullopt, AlertControllerStyle::alert));
    EXPECT_EQ(attributed->alertTitle(), QStringLiteral("keep me"));
    // The style defaults to the plain one of its presentation style.
    EXPECT_NE(dynamic_cast<DefaultVisualStyle*>(alert.visualStyle().get()), nullptr);

    auto first = action("first", AlertActionStyle::destructive);
    auto second = action("second", AlertActionStyle::normal);
    alert.addAction(first);
    alert.addAction(second);
    EXPECT_EQ(alert.preferredAction(), nullptr);
    auto extra = action("extra", AlertActionStyle::normal);
    // This action was not in the list. Making it the preferred one also adds it, at the end.
    alert.setPreferredAction(extra);
    EXPECT_EQ(alert.actions().last(), extra);
    EXPECT_EQ(alert.preferredAction(), extra);
    // Clearing the preferred action leaves each action in the normal style, including `first`,
    // which was added as destructive.
    alert.setPreferredAction(nullptr);
    for (const auto& each : alert.actions())
        EXPECT_EQ(each->style(), AlertActionStyle::normal);

    AlertController sheet(QStringLiteral("s"), QString(), AlertControllerStyle::actionSheet);
    // A sheet does not take a layout: the value set is dropped and reads back as none.
    sheet.setActionLayout(ActionLayout::horizontal);
    EXPECT_EQ(sheet.actionLayout(), std::nullopt);
    EXPECT_NE(qobject_cast<ActionSheetView*>(sheet.alertView()), nullptr);

    // The layout is read once, when the view loads.
    struct Case
    {
        ActionLayout layout;
        int actions;
        ActionsCollectionView::Direction direction;
    };
    // With the automatic layout two buttons stand side by side and three are stacked. An explicit
    // layout wins over the count, so three can also stand side by side.
    const QList<Case> cases = {
        { ActionLayout::automatic, 2, ActionsCollectionView::Direction::horizontal },
        { ActionLayout::automatic, 3, ActionsCollectionView::Direction::vertical },
        { ActionLayout::vertical, 2, ActionsCollectionView::Direction::vertical },
        { ActionLayout::horizontal, 3, ActionsCollectionView::Direction::horizontal },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actions);
        AlertController each(QStringLiteral("t"), QString());
        for (int i = 0; i < c.actions; ++i)
            each.addAction(action("a", AlertActionStyle::normal));
        each.setActionLayout(c.layout);
        // Loads the view without presenting the alert, which fixes the direction from the layout
        // and the number of actions at that moment.
        each.loadViewIfNeeded();
        EXPECT_EQ(each.alertView()->actionsCollectionView()->scrollDirection(), c.direction);
        // Asks for the other explicit direction after loading, where a layout read again would
        // show up as a change.
        each.setActionLayout(c.layout == ActionLayout::vertical ? ActionLayout::horizontal : ActionLayout::vertical);
        EXPECT_EQ(each.alertView()->actionsCollectionView()->scrollDirection(), c.direction);
    }
}

TEST(AlertControllerTest, HandlerRunsOnceAfterDismissalUnlessHeldBack)
{
    Presenter presenter;
    QStringList fired;
    // A guarded pointer, because the alert goes away after its dismissal and must not be followed
    // then.
    QPointer<AlertController> alert = Constants::Alert("Title", "", "Go");
    bool presentedWhenRun = true;
    // The handler notes whether the root still presents something while it runs. It has to see the
    // screen free, so that it could present the next alert from there.
    alert->actions().first()->setHandler([&](AlertAction& chosen) {
        fired << *chosen.title();
        presentedWhenRun = presenter.root->presentedViewController() != nullptr;
    });
    int asked = 0;
    // Starts as a refusal, so the first click asks the handler once, fires nothing and leaves the
    // alert standing.
    bool allow = false;
    alert->setShouldDismissHandler([&](AlertAction*) {
        ++asked;
        return allow;
    });
    presenter.present(alert);
    QAbstractButton* go = alert->buttonForAction(alert->actions().first().get());
    ASSERT_NE(go, nullptr);

    go->click();
    testsupport::settle();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(fired.isEmpty());
    EXPECT_EQ(presenter.root->presentedViewController(), alert);

    allow = true;
    // Two clicks with no settle between them: the second lands before the dismissal has been
    // worked off and must not run the handler again.
    go->click();
    go->click();
    testsupport::settle();
    EXPECT_EQ(fired, QStringList({ "GO" }));
    EXPECT_FALSE(presentedWhenRun);
    EXPECT_EQ(presenter.root->presentedViewController(), nullptr);
}

TEST(AlertControllerTest, OutsideTapClosesSheetsButNotAlerts)
{
    for (const auto style : { AlertControllerStyle::actionSheet, AlertControllerStyle::alert }) {
        SCOPED_TRACE(int(style));
        Presenter presenter;
        QStringList fired;
        auto* alert = new AlertController(QStringLiteral("t"), QString(), style);
        alert->addAction(action("one", AlertActionStyle::normal, &fired));
        presenter.present(alert);
        platform::View* dimming = alert->presentationController()->dimmingView();
        ASSERT_NE(dimming, nullptr);
        // Black at 40 %, and the screen underneath takes its dimmed tint.
        EXPECT_NEAR(dimming->backgroundColor().alphaF(), 0.4, 0.01);
        EXPECT_EQ(presenter.root->view()->tintAdjustmentMode(), platform::View::TintAdjustmentMode::dimmed);
        // This point lies near the top left corner, clear of the centred alert as well as of the
        // sheet at the bottom, so both styles get a true outside tap.
        QTest::mouseClick(dimming, Qt::LeftButton, {}, QPoint(20, 60));
        testsupport::settle();
        const bool closes = style == AlertControllerStyle::actionSheet;
        // The sheet closes and the alert stays. In both cases no action fires, so closing this way
        // is not the same as choosing an action.
        EXPECT_EQ(presenter.root->presentedViewController() == nullptr, closes);
        EXPECT_TRUE(fired.isEmpty());
        if (closes) {
            // The tint of the screen below must come back, or it would go on looking inactive
            // after the sheet has gone.
            EXPECT_NE(presenter.root->view()->tintAdjustmentMode(), platform::View::TintAdjustmentMode::dimmed);
        }
    }
}

TEST(AlertControllerTest, PlacementOnPhoneAndTabletAndAroundTheKeyboard)
{
    {
        Presenter phone;
        auto* sheet = new AlertController(QStringLiteral("t"), QString(), AlertControllerStyle::actionSheet);
        sheet->addAction(action("one", AlertActionStyle::normal));
        phone.present(sheet);
        // As wide as the short side less 20 points, 10 points above the bottom.
        EXPECT_EQ(sheet->view()->frame().width(), 370);
        // QRectF::bottom() is y plus height, without the minus one of QRect, so the edge lies at
        // exactly 834.
        EXPECT_EQ(sheet->view()->frame().bottom(), 844 - 10);
        EXPECT_EQ(sheet->supportedOrientations(), platform::InterfaceOrientationMask::portrait);
    }
    {
        Presenter tablet(platform::DeviceProfile::tablet());
        auto* alert = new AlertController(QStringLiteral("t"), QStringLiteral("m"));
        alert->setVisualStyle(Constants::sharedAlertVisualStyle());
        alert->addAction(action("one", AlertActionStyle::normal));
        tablet.present(alert);
        EXPECT_EQ(alert->supportedOrientations(), platform::InterfaceOrientationMask::landscape);
        const QRectF frame = alert->view()->frame();
        EXPECT_EQ(frame.width(), 300);
        // Centred in the full height of 1366 points, so at 683.
        EXPECT_NEAR(frame.center().y(), 1366 / 2.0, 1);

        // The keyboard is moved by hand here. It must not react to focus meanwhile, or the steps
        // below would no longer be the only changes to its frame.
        platform::Keyboard::shared().setFollowsFocus(false);
        // Covers the lower 366 points, from 1000 down to 1366. The alert then centres in the 1000
        // points left above it, at 500, and returns to 683 once the keyboard hides.
        const QRectF keyboard(0, 1000, 1024, 366);
        platform::Keyboard::shared().simulateShow(keyboard);
        testsupport::settle();
        EXPECT_NEAR(alert->view()->frame().center().y(), 1000 / 2.0, 1);
        platform::Keyboard::shared().simulateHide();
        testsupport::settle();
        EXPECT_NEAR(alert->view()->frame().center().y(), 1366 / 2.0, 1);
        platform::Keyboard::shared().setFollowsFocus(true);
    }
}

// The screen's layer for alerts lives while it holds one: it goes on the turn after its last alert was
// dismissed, and it may go while it still holds an alert's container (the screen closing with the layer in
// it, the layer's own deletion falling due before the dismissed alert's): the container then goes in the
// layer's teardown, when what is left of the layer is no layer any more, and what hears of the container's
// end must not take it for one.
TEST(AlertLayerTest, GoesAfterItsLastAlertAndMayGoHoldingOne)
{
    // Round one dismisses the alert and waits for the layer to follow. Round two deletes the layer
    // while the alert still stands in it, which is the harder order.
    for (const bool layerGoesFirst : { false, true }) {
        SCOPED_TRACE(layerGoesFirst ? "the layer goes holding the alert" : "the alert is dismissed");
        Presenter presenter;
        presenter.fixture.screen->show();
        auto* alert = new AlertController(QStringLiteral("t"), QStringLiteral("m"));
        alert->addAction(action("one", AlertActionStyle::normal));
        presenter.present(alert);
        // The alert's container stands in the layer, above the window it was presented in.
        QPointer<platform::View> container = alert->presentationController()->containerView();
        ASSERT_TRUE(container);
        // The container's direct parent is the layer itself, and the cast proves that it is a
        // window and not an ordinary view.
        auto* layerWindow = qobject_cast<platform::Window*>(container->parentWidget());
        ASSERT_TRUE(layerWindow);
        EXPECT_NE(layerWindow, presenter.fixture.window);
        EXPECT_EQ(layerWindow->windowLevel(), platform::Window::levelAlert);
        // Guarded, so that the end of the layer can be seen without touching a pointer that may
        // dangle.
        QPointer<QObject> layer(layerWindow);
        if (layerGoesFirst) {
            delete layerWindow;
            EXPECT_TRUE(container.isNull());
            // Runs what the teardown has posted while this test is still in charge, so that
            // trouble caused by the missing layer shows up here and not in a later test.
            testsupport::runPostedSoFar();
        } else {
            presenter.root->dismiss(true);
            testsupport::settle();
            // Dismissal does not remove the layer in the same step, so its end is waited for and
            // not checked at once.
            EXPECT_TRUE(testsupport::waitUntil([&] { return layer.isNull(); }));
            EXPECT_EQ(presenter.root->presentedViewController(), nullptr);
        }
    }
}

// An alert presented over another stands in the same layer: the screen has one layer for alerts, not one
// for each.
TEST(AlertLayerTest, AnAlertOverAnotherSharesItsLayer)
{
    Presenter presenter;
    presenter.fixture.screen->show();
    auto* first = new AlertController(QStringLiteral("first"), QStringLiteral("m"));
    first->addAction(action("one", AlertActionStyle::normal));
    presenter.present(first);
    auto* second = new AlertController(QStringLiteral("second"), QStringLiteral("m"));
    second->addAction(action("two", AlertActionStyle::normal));
    // Presented from the first alert and not from the root, which makes the two stand on top of
    // each other.
    first->present(second, true);
    testsupport::settle();
    ASSERT_TRUE(first->presentationController() && second->presentationController());
    platform::View* firstContainer = first->presentationController()->containerView();
    platform::View* secondContainer = second->presentationController()->containerView();
    ASSERT_TRUE(firstContainer && secondContainer);
    // Each alert has a container of its own; only the parent of the containers is shared.
    EXPECT_NE(firstContainer, secondContainer);
    EXPECT_EQ(secondContainer->parentWidget(), firstContainer->parentWidget());
    // Counted over the screen's own children, so a second layer that stayed empty would be found
    // too, which comparing the containers' parents cannot show.
    int layers = 0;
    for (QObject* child : presenter.fixture.screen->children())
        if (auto* window = qobject_cast<platform::Window*>(child);
            window && window->windowLevel() == platform::Window::levelAlert)
            ++layers;
    EXPECT_EQ(layers, 1);
}

TEST(AlertTransitionTest, AlertsGetAnAnimatorEachWaySheetsNone)
{
    AlertTransition alertTransition(AlertControllerStyle::alert);
    // The controllers passed are null, so the animator can only follow from the style and the
    // direction. The cast also gives null for an object of another class, which the assertions
    // below catch.
    auto* in = dynamic_cast<AnimationController*>(alertTransition.animationControllerForPresented(nullptr, nullptr));
    auto* out = dynamic_cast<AnimationController*>(alertTransition.animationControllerForDismissed(nullptr));
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(in->isPresentation());
    EXPECT_FALSE(out->isPresentation());
    const platform::TransitionContext context;
    EXPECT_DOUBLE_EQ(in->transitionDuration(context), 0.404);
    EXPECT_DOUBLE_EQ(out->transitionDuration(context), 0.404);
    EXPECT_EQ(kInitialScale, 1.2);
    EXPECT_EQ(kSpringDamping, 45.71);
    EXPECT_EQ(kSpringVelocity, 0);

    // For a sheet no animator is returned, which leaves the transition to the platform's own.
    AlertTransition sheetTransition(AlertControllerStyle::actionSheet);
    EXPECT_EQ(sheetTransition.animationControllerForPresented(nullptr, nullptr), nullptr);
    EXPECT_EQ(sheetTransition.animationControllerForDismissed(nullptr), nullptr);
}

// Steps a hand-driven clock through both transitions, each of which takes 404 ms. The checks lie
// at 1, 201, 351 and 411 ms on the way in and at 100, 350 and 410 ms on the way out, so the last
// of each falls just past the end.
TEST(AlertControllerTest, AlertSpringsInAndFadesOutOverTheTransitionTime)
{
    Presenter presenter;
    // Switched after the presenter is set up and before the alert is presented, so that no
    // animation runs ahead of the first step.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
    auto* alert = Constants::Alert("Title", "Message", "OK");
    presenter.root->present(alert, true);
    platform::AnimationClock::advance(1);
    platform::View* view = alert->view();
    // After 1 ms the alert is still close to its starting scale of 1.2 and nearly transparent.
    EXPECT_GT(view->presentationTransform().m11(), 1.15);
    EXPECT_LT(view->presentationAlpha(), 0.1);
    platform::View* dimming = alert->presentationController()->dimmingView();
    ASSERT_NE(dimming, nullptr);
    // About half way, at 201 ms. The loose bounds only ask that the dimming is on its way, not
    // which curve it follows.
    platform::AnimationClock::advance(200);
    EXPECT_GT(dimming->presentationAlpha(), 0.05);
    EXPECT_LT(dimming->presentationAlpha(), 0.95);
    // A 0.3 s dissolve would be over by now.
    platform::AnimationClock::advance(150);
    // At 351 ms the alert is still appearing, so the spring must run for the whole 404 ms.
    EXPECT_EQ(alert->appearanceState(), platform::ViewController::AppearanceState::appearing);
    // Now 411 ms, past the end: scale and opacity must have landed exactly on 1, with no remainder
    // of the spring.
    platform::AnimationClock::advance(60);
    EXPECT_DOUBLE_EQ(view->presentationTransform().m11(), 1.0);
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 1.0);
    EXPECT_EQ(alert->appearanceState(), platform::ViewController::AppearanceState::appeared);

    QPointer<AlertController> guard(alert);
    presenter.root->dismiss(true);
    platform::AnimationClock::advance(100);
    // Fading out at its own size.
    EXPECT_DOUBLE_EQ(view->presentationTransform().m11(), 1.0);
    EXPECT_GT(view->presentationAlpha(), 0.0);
    EXPECT_LT(view->presentationAlpha(), 1.0);
    platform::AnimationClock::advance(250);
    // At 350 ms the alert must still exist and count as presented. Checking this first also keeps
    // the dimming view from being read after its presentation has ended.
    ASSERT_TRUE(guard);
    EXPECT_EQ(presenter.root->presentedViewController(), alert);
    EXPECT_GT(dimming->presentationAlpha(), 0.0);
    platform::AnimationClock::advance(60);
    EXPECT_EQ(presenter.root->presentedViewController(), nullptr);
    // The other tests count on instant animations. With the clock left on manual, their
    // transitions would not finish by themselves.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
}

TEST(AlertControllerTest, TextFieldsShowInRowsAndTheFirstTakesFocusOnce)
{
    Presenter presenter;
    auto* plain = new AlertController(QStringLiteral("no fields"), QString());
    // Loading the view is enough to see that an alert without text fields gets no controller for
    // them. It is not presented, so the test deletes it itself.
    plain->loadViewIfNeeded();
    EXPECT_EQ(plain->textFieldsViewController(), nullptr);
    delete plain;

    auto* alert = new AlertController(QStringLiteral("Sign in"), QString());
    alert->setVisualStyle(Constants::sharedAlertVisualStyle());
    QStringList configured;
    // Each handler runs at once while its field is added, in the order of the calls, so a field
    // can be set up before the alert is on screen.
    for (const QString& name : { QStringLiteral("mail"), QStringLiteral("password") })
        alert->addTextFieldWithConfigurationHandler([&, name](platform::TextField* field) {
            configured << name;
            field->setPlaceholder(name);
        });
    EXPECT_EQ(configured, QStringList({ "mail", "password" }));
    alert->addAction(action("OK", AlertActionStyle::preferred));
    presenter.present(alert);

    TextFieldsViewController* rows = alert->textFieldsViewController();
    ASSERT_NE(rows, nullptr);
    // Two rows at the style's text field height of 25 points.
    EXPECT_EQ(rows->requiredHeight(), 50);
    ASSERT_EQ(rows->cells().size(), 2);
    TextFieldCell* cell = rows->cells()[0];
    EXPECT_EQ(cell->textField(), alert->textFields()[0]);
    EXPECT_EQ(cell->padding(), platform::EdgeInsets::uniform(4));
    EXPECT_EQ(cell->borderView()->backgroundColor(), QColor(64, 64, 64));
    EXPECT_FALSE(alert->textFields()[0]->autocorrection());

    EXPECT_TRUE(alert->didAssignFirstResponder());
    EXPECT_TRUE(alert->textFields()[0]->isFirstResponder());
    // The user moves on to the second field. The layout pass below, which may come at any time,
    // must not pull the focus back to the first.
    alert->textFields()[1]->becomeFirstResponder();
    alert->view()->setNeedsLayout();
    alert->view()->layoutIfNeeded();
    EXPECT_TRUE(alert->textFields()[1]->isFirstResponder());
}

// Actions are added in mixed order to show the sorting: destructive and normal ones stay in the
// list in their order, while a preferred one leaves it for the block below.
TEST(ActionSheetTest, PreferredActionsBecomeTheCancelBlock)
{
    Presenter presenter;
    QStringList fired;
    auto* sheet = new AlertController(QStringLiteral("t"), QString(), AlertControllerStyle::actionSheet);
    auto destructive = action("delete", AlertActionStyle::destructive, &fired);
    auto normal = action("keep", AlertActionStyle::normal, &fired);
    auto a = action("first cancel", AlertActionStyle::preferred, &fired);
    auto b = action("second cancel", AlertActionStyle::preferred, &fired);
    sheet->addAction(destructive);
    sheet->addAction(a);
    sheet->addAction(normal);
    sheet->addAction(b);
    auto* view = qobject_cast<ActionSheetView*>(sheet->alertView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->actions(), (QList<std::shared_ptr<AlertAction>> { destructive, normal }));
    // The block has room for one action and the last preferred one added wins. The first one, `a`,
    // is then neither in the list nor in the block.
    EXPECT_EQ(view->cancelAction(), b);
    EXPECT_EQ(view->cancelLabel()->text(), QStringLiteral("SECOND CANCEL"));
    presenter.present(sheet);

    // A drag from a button onto the cancel block lights only the cancel button and fires only it.
    sheet->view()->layoutIfNeeded();
    const QRectF cancelFrame = view->cancelActionView()->frame();
    // The rows are 57 points high, so y = 57 + 20 = 77 falls in the second one, "keep". The point
    // is converted because the drag is reported in the coordinates of the whole sheet.
    const QPointF onKeep = view->actionsCollectionView()->convertPoint(QPointF(100, 57 + 20), view);
    view->highlightActionForPan(State::began, onKeep);
    EXPECT_NE(view->actionsCollectionView()->highlightedCell(), nullptr);
    // One drag crosses two separate parts of the sheet. The list must give up its highlight as the
    // cancel button takes it, or two buttons would be lit at once.
    view->highlightActionForPan(State::changed, cancelFrame.center());
    EXPECT_EQ(view->actionsCollectionView()->highlightedCell(), nullptr);
    EXPECT_TRUE(view->cancelButton()->isHighlighted());
    view->highlightActionForPan(State::ended, cancelFrame.center());
    testsupport::settle();
    // One entry only: "keep", where the drag began, has not fired along with the cancel action.
    EXPECT_EQ(fired, QStringList({ "SECOND CANCEL" }));
    EXPECT_EQ(presenter.root->presentedViewController(), nullptr);
}

TEST(ActionSheetTest, DisabledCancelActionDoesNothing)
{
    Presenter presenter;
    QStringList fired;
    auto* sheet = new AlertController(QStringLiteral("t"), QString(), AlertControllerStyle::actionSheet);
    auto cancel = action("cancel", AlertActionStyle::preferred, &fired);
    sheet->addAction(action("one", AlertActionStyle::normal, &fired));
    sheet->addAction(cancel);
    presenter.present(sheet);
    auto* view = qobject_cast<ActionSheetView*>(sheet->alertView());
    // Disabled while the sheet is already shown, so the state must be looked up when the tap comes
    // and not when the button was made.
    cancel->setEnabled(false);
    // Sends the control's event directly, past the search for the view under the finger. A refusal
    // can then only come from the action's own state.
    view->cancelButton()->sendActions(platform::ControlEvent::touchUpInside);
    testsupport::settle();
    EXPECT_TRUE(fired.isEmpty());
    EXPECT_EQ(presenter.root->presentedViewController(), sheet);
    // The same sheet and the same button work again, so the refusal has left nothing blocked
    // behind.
    cancel->setEnabled(true);
    view->cancelButton()->sendActions(platform::ControlEvent::touchUpInside);
    testsupport::settle();
    EXPECT_EQ(fired, QStringList({ "CANCEL" }));
}

TEST(ReadyMadeAlerts, PresentOnTheTopScreenAndOnlyClose)
{
    {
        // The fixture exists but nothing is shown in it.
        uitest::ScreenFixture empty;
        // No key window: nothing is presented and no completion runs.
        auto* lone = new AlertController(QStringLiteral("t"), QString());
        bool completed = false;
        lone->present(true, [&] { completed = true; });
        EXPECT_EQ(lone->presentingViewController(), nullptr);
        EXPECT_FALSE(completed);
        // Since it was not presented, nobody else took the alert over, and the test has to free
        // it.
        delete lone;
    }
    Presenter presenter;
    auto* content = new platform::View(QRectF(0, 0, 100, 40));
    // The factory also presents the alert, on the screen the presenter has just shown. The root's
    // presented controller is therefore the returned pointer, without a call to present() here.
    AlertController* alert = AlertController::alertWithTitle(
        QStringLiteral("Hello"), QStringLiteral("there"), QStringLiteral("ok"), content);
    testsupport::settle();
    EXPECT_EQ(presenter.root->presentedViewController(), alert);
    EXPECT_EQ(alert->alertTitle(), QStringLiteral("HELLO"));
    ASSERT_EQ(alert->actions().size(), 1);
    EXPECT_EQ(alert->actions()[0]->style(), AlertActionStyle::preferred);
    EXPECT_EQ(content->superview(), alert->contentView());
    // The content view must grow to hold the 40 points of the view handed in, or that view would
    // be cut off.
    EXPECT_GE(alert->contentView()->frame().height(), 40);
    alert->buttonForAction(alert->actions()[0].get())->click();
    testsupport::settle();
    EXPECT_EQ(presenter.root->presentedViewController(), nullptr);

    AlertController* sheet = AlertController::sheetWithTitle(QStringLiteral("Pick"), QString(), { "a", "b", "c" });
    testsupport::settle();
    auto* view = qobject_cast<ActionSheetView*>(sheet->alertView());
    EXPECT_EQ(view->actionsCollectionView()->numberOfItems(), 3);
    // The sheet's titles all become ordinary list actions. Without a preferred one among them
    // there is no cancel block.
    EXPECT_EQ(view->cancelAction(), nullptr);
    EXPECT_EQ(view->actions()[2]->title(), QStringLiteral("C"));
}

TEST(AlertViewBase, TextStylingAndBehaviours)
{
    AlertView view;
    platform::TextAttributes own;
    own.foregroundColor = QColor(Qt::red);
    view.setTitle(platform::AttributedString(QStringLiteral("Title"), own));
    // Only the characters are kept, with letter spacing 2.2.
    const platform::TextAttributes title = view.title()->attributesAt(0);
    // The red given with the title is discarded: the view puts its own attributes on the text, so
    // a caller cannot colour a title this way.
    EXPECT_FALSE(title.foregroundColor);
    EXPECT_EQ(title.kern, 2.2);
    view.setMessage(platform::AttributedString(QStringLiteral("line one\nline two")));
    const platform::TextAttributes message = view.message()->attributesAt(3);
    EXPECT_EQ(message.kern, 1.2);
    // Asserted because the next lines read through it, and a missing paragraph style would end the
    // run there.
    ASSERT_TRUE(message.paragraphStyle);
    EXPECT_EQ(message.paragraphStyle->lineSpacing, 5);
    EXPECT_EQ(message.paragraphStyle->alignment, platform::TextAlignment::Center);

    struct Case
    {
        AlertBehaviors behaviors;
        bool pan, parallax;
    };
    // The behaviours are independent: dragging installs the one gesture recognizer, parallax only
    // sets an amplitude, and an empty set leaves the view with neither.
    const QList<Case> cases = {
        { AlertBehaviors::Parallax, false, true },
        { AlertBehaviors::DragTap, true, false },
        { AlertBehaviors(), false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviors.rawValue());
        AlertView each;
        each.setVisualStyle(std::make_shared<VLVisualStyle>(AlertControllerStyle::alert));
        each.addBehaviors(c.behaviors);
        EXPECT_EQ(each.panGestureRecognizer() != nullptr, c.pan);
        EXPECT_EQ(each.gestureRecognizers().size(), c.pan ? 1 : 0);
        EXPECT_EQ(each.parallaxAmplitude().has_value(), c.parallax);
    }
}

// The message of every alert asks for "GloberBook" and the account bar button for "guest_user"; the list holds
// every name of that kind the app and the kit use, and each must come from the bundles the program is built with.
TEST(BundleResources, EveryNamedImageAndFaceResolves)
{
    QFile list(testsupport::testDataPath(u"/bundle_resources.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
    // Tells whether the bundled faces could be installed. If not, the family look-up below is
    // skipped, while the table of names and weights is still checked.
    const bool interInstalled = UIFont::registerBundledFaces();
    int images = 0, faces = 0;
    for (const QString& raw : QString::fromUtf8(list.readAll()).split(u'\n')) {
        // A line may end in a note after "#": "image star # bar" is read as "image star". A line
        // with nothing but a note turns empty and is skipped.
        const QString line = raw.section(u'#', 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QString kind = line.section(u' ', 0, 0);
        // Takes everything after the first blank, so a name that itself contains blanks stays
        // whole.
        const QString name = line.section(u' ', 1).trimmed();
        SCOPED_TRACE((kind + u' ' + name).toStdString());
        if (kind == u"font") {
            ++faces;
            // The pair holds the family in `first` and the weight in `second`. The font made by
            // name must carry the same weight, so a fall-back face of another weight is noticed.
            const auto face = UIFont::registeredFace(name);
            ASSERT_TRUE(face.has_value());
            if (interInstalled) {
                EXPECT_TRUE(QFontDatabase::families().contains(face->first));
            }
            ASSERT_TRUE(UIFont::named(name, 11).has_value());
            EXPECT_EQ(UIFont::named(name, 11)->weight(), face->second);
            continue;
        }
        // A kind with a typing error stops the test here instead of being passed over unchecked.
        ASSERT_TRUE(kind == u"image" || kind == u"kit-image");
        ++images;
        // The app's images are found by name through UIImage, whereas the kit's are read straight
        // from their SVG in the resources. A name missing from the app's bundle becomes a null
        // image, which the assertion below reports.
        const QImage image = kind == u"image"
            ? UIImage::named(name).value_or(QImage())
            : QImageReader(QStringLiteral(":/VeltmoorUI/images/%1.svg").arg(name)).read();
        ASSERT_FALSE(image.isNull());
        // Something is drawn: a picture that failed to draw would be blank.
        bool drawn = false;
        // Brought to one format with 32 bits for each pixel, so that a row can be read as QRgb
        // whatever the image was stored in. Both loops stop at the first pixel that is not fully
        // transparent.
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height() && !drawn; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < argb.width() && !drawn; ++x)
                drawn = qAlpha(row[x]) > 0;
        }
        EXPECT_TRUE(drawn);
    }
    // Guards against a list that was read empty or cut short, with which the loop would have
    // passed after checking little or nothing.
    EXPECT_GT(images, 150);
    EXPECT_GT(faces, 15);
    // The counter-check: an unknown name gives no value, so the successes above are not the work
    // of a placeholder returned for any name.
    EXPECT_FALSE(UIImage::named(QStringLiteral("no_such_picture")).has_value());
    EXPECT_FALSE(UIFont::registeredFace(QStringLiteral("GloberNoSuchFace")).has_value());
}
