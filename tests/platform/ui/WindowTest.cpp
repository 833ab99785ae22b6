#include "platform/ui/RecordingViewController.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace platform;
using uitest::RecordingViewController;
using uitest::ScreenFixture;

TEST(Window, LevelsThenInsertionOrderStackTheWindows)
{
    ScreenFixture fixture;
    auto* alert = new Window(fixture.screen.get());
    alert->setWindowLevel(Window::levelAlert);
    auto* later = new Window(fixture.screen.get());
    EXPECT_EQ(fixture.screen->windows(), (QList<Window*> { fixture.window, later, alert }));
    later->setWindowLevel(Window::levelStatusBar);
    EXPECT_EQ(fixture.screen->windows(), (QList<Window*> { fixture.window, later, alert }));
    alert->setWindowLevel(Window::levelNormal);
    EXPECT_EQ(fixture.screen->windows(), (QList<Window*> { fixture.window, alert, later }));
}

TEST(Window, KeyWindowMovesAndFallsBackWhenTheKeyOneGoes)
{
    ScreenFixture fixture;
    fixture.show(new ViewController);
    EXPECT_TRUE(fixture.window->isKeyWindow());
    auto* panel = new Window(fixture.screen.get());
    panel->setRootViewController(new ViewController);
    EXPECT_FALSE(panel->isWindowVisible());
    panel->makeKeyAndVisible();
    EXPECT_TRUE(panel->isKeyWindow());
    EXPECT_FALSE(fixture.window->isKeyWindow());
    delete panel;
    EXPECT_TRUE(fixture.window->isKeyWindow());
    EXPECT_EQ(ViewController::topMostViewController(), fixture.window->rootViewController());
}

TEST(Window, RootScreenAppearsWithItsWindowAndAReplacedRootGoes)
{
    QStringList log;
    ScreenFixture fixture;
    auto* first = new RecordingViewController("First", &log);
    fixture.window->setRootViewController(first);
    EXPECT_EQ(log, QStringList { "First.viewDidLoad" });
    fixture.window->makeKeyAndVisible();
    EXPECT_EQ(log.mid(1), (QStringList { "First.viewWillAppear", "First.viewDidAppear" }));
    log.clear();
    QPointer<ViewController> old(first);
    fixture.window->setRootViewController(new RecordingViewController("Second", &log));
    EXPECT_EQ(log,
        (QStringList { "First.viewWillDisappear", "First.viewDidDisappear", "Second.viewDidLoad",
            "Second.viewWillAppear", "Second.viewDidAppear" }));
    testsupport::settle({ .postedSoFar = true });
    EXPECT_TRUE(old.isNull());
}

// The sign-in / main window swap: the new window fades in over 0.5 s and the window it
// replaces is released when the fade ends; a newer swap during the fade must survive it.
TEST(Window, FadeBetweenWindowsAndANewerWindowSurvivesAnOlderFade)
{
    ScreenFixture fixture;
    AnimationClock::setMode(AnimationClock::Mode::manual);
    Screen* screen = fixture.screen.get();
    QPointer<Window> first = fixture.window;
    first->setRootViewController(new ViewController);
    first->makeKeyAndVisible();

    QPointer<Window> current = first;
    auto swapTo = [&]() {
        QPointer<Window> previous = current;
        auto* next = new Window(screen);
        next->setRootViewController(new ViewController);
        next->setAlpha(0);
        next->makeKeyAndVisible();
        current = next;
        QPointer<Window> incoming(next);
        animate(
            0.5, [next] { next->setAlpha(1); },
            [previous, incoming, &current](bool) {
                // Release the replaced window only, never the one a later swap made current.
                if (previous && previous != current)
                    delete previous.data();
                Q_UNUSED(incoming);
            });
        return next;
    };

    QPointer<Window> second = swapTo();
    AnimationClock::advance(250);
    EXPECT_DOUBLE_EQ(second->alpha(), 1.0); // the target is set at once
    EXPECT_LT(second->presentationAlpha(), 1.0);
    EXPECT_TRUE(first); // still there mid-fade
    QPointer<Window> third = swapTo(); // a sign-out right after a sign-in
    AnimationClock::advance(300); // the first fade ends
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(third);
    EXPECT_TRUE(third->isKeyWindow());
    AnimationClock::advance(300); // the second fade ends
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(third);
    EXPECT_TRUE(third->isKeyWindow());
    EXPECT_DOUBLE_EQ(third->alpha(), 1.0);
    EXPECT_EQ(screen->windows(), QList<Window*> { third.data() });
    AnimationClock::setMode(AnimationClock::Mode::instant);
}

TEST(Window, APassThroughWindowHandsTouchesToTheWindowBelow)
{
    ScreenFixture fixture;
    fixture.screen->show();
    auto* mainRoot = new ViewController;
    fixture.show(mainRoot);
    auto* button = new QPushButton("Below", mainRoot->view());
    button->setGeometry(20, 200, 120, 44);
    button->show();
    int belowClicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&belowClicks] { ++belowClicks; });

    auto* hud = new Window(fixture.screen.get());
    hud->setWindowLevel(Window::levelAlert);
    hud->setPassesTouchesThrough(true);
    auto* hudRoot = new ViewController;
    hud->setRootViewController(hudRoot);
    hudRoot->view()->setBackgroundColor(Qt::transparent);
    auto* own = new QPushButton("HUD", hudRoot->view());
    own->setGeometry(200, 400, 120, 44);
    own->show();
    int ownClicks = 0;
    QObject::connect(own, &QPushButton::clicked, [&ownClicks] { ++ownClicks; });
    hud->makeKeyAndVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.screen.get()));

    QTest::mouseClick(fixture.screen->windowHandle(), Qt::LeftButton, {}, QPoint(80, 222));
    EXPECT_EQ(belowClicks, 1);
    QTest::mouseClick(fixture.screen->windowHandle(), Qt::LeftButton, {}, QPoint(260, 422));
    EXPECT_EQ(ownClicks, 1);
    EXPECT_EQ(belowClicks, 1);

    // Without pass-through the upper window keeps the touch.
    hud->setPassesTouchesThrough(false);
    QTest::mouseClick(fixture.screen->windowHandle(), Qt::LeftButton, {}, QPoint(80, 222));
    EXPECT_EQ(belowClicks, 1);
}

// A press that lands on a pass-through window belongs to the view below for the whole of its sequence, as a
// touch belongs to the view it began on: the window going away meanwhile (a progress HUD's fade ending at its
// time, while the finger is down) takes neither the drag nor the click below from it, and the view below reads
// the display's own times, so a drag through the window runs on exactly as one without it.
TEST(Window, ASequenceBegunThroughAPassThroughWindowStaysWithTheViewBelow)
{
    ScreenFixture fixture;
    fixture.screen->show();
    auto* root = new ViewController;
    fixture.show(root);
    auto* list = new ScrollView(QRectF(0, 100, 300, 400), root->view());
    list->setContentSize(QSizeF(300, 5000));
    list->show();
    auto* button = new QPushButton("Below", root->view());
    button->setGeometry(20, 600, 120, 44);
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.screen.get()));

    auto* overlay = new Window(fixture.screen.get());
    overlay->setWindowLevel(Window::levelNormal + 1);
    overlay->setPassesTouchesThrough(true);
    overlay->setRootViewController(new ViewController);
    overlay->rootViewController()->view()->setUserInteractionEnabled(false);

    QWindow* handle = fixture.screen->windowHandle();
    const QPoint from = list->mapTo(fixture.screen.get(), QPoint(150, 300));
    // A drag up by 120 points in twelve moves 16 ms apart; the overlay (when one is up) hides after the second.
    const auto drag = [&](bool overlayUp, bool hideMidway) {
        list->setContentOffset(QPointF(0, 1000));
        overlay->setVisible(overlayUp);
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 12; ++i) {
            QTest::mouseMove(handle, from - QPoint(0, 10 * i), 16);
            if (i == 2 && hideMidway)
                overlay->setVisible(false);
        }
        const bool draggedToTheEnd = list->isDragging() && list->contentOffset().y() == 1120;
        QTest::mouseRelease(handle, Qt::LeftButton, {}, from - QPoint(0, 120), 16);
        AnimationClock::flush();
        return std::make_pair(draggedToTheEnd, list->contentOffset().y());
    };
    const auto plain = drag(false, false);
    ASSERT_TRUE(plain.first);
    ASSERT_GT(plain.second, 1120) << "let go while moving, the list runs on";
    EXPECT_EQ(drag(true, false), plain) << "through the overlay";
    EXPECT_EQ(drag(true, true), plain) << "through the overlay, gone midway";
    EXPECT_FALSE(list->isDragging());

    // A click on the button below whose release comes after the overlay went.
    overlay->setVisible(true);
    const QPoint onButton = button->mapTo(fixture.screen.get(), QPoint(60, 22));
    QTest::mousePress(handle, Qt::LeftButton, {}, onButton);
    overlay->setVisible(false);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, onButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isDown());
}

TEST(Window, OrientationMaskIsTheAppsAndTheRootsTogether)
{
    struct Delegate : ApplicationDelegate
    {
        int supportedOrientations(Window*) override { return InterfaceOrientationMask::allButUpsideDown; }
    } delegate;
    struct Portrait : ViewController
    {
        int supportedOrientations() const override { return InterfaceOrientationMask::portrait; }
    };
    ScreenFixture fixture;
    fixture.show(new Portrait);
    EXPECT_EQ(fixture.window->supportedOrientations(), InterfaceOrientationMask::portrait);
    Application::shared().setDelegate(&delegate);
    fixture.window->setRootViewController(new ViewController);
    EXPECT_EQ(fixture.window->supportedOrientations(), InterfaceOrientationMask::allButUpsideDown);
    Application::shared().setDelegate(nullptr);
}

TEST(Screen, SizedByTheDeviceAndRotatedByOrientation)
{
    ScreenFixture fixture(DeviceProfile::tablet());
    EXPECT_EQ(fixture.screen->size(), QSize(1024, 1366));
    EXPECT_EQ(fixture.window->frame(), QRectF(0, 0, 1024, 1366));
    Device::current().setOrientation(DeviceOrientation::landscapeLeft);
    EXPECT_EQ(fixture.screen->size(), QSize(1366, 1024));
    EXPECT_EQ(fixture.window->frame(), QRectF(0, 0, 1366, 1024));
    EXPECT_EQ(Screen::main(), fixture.screen.get());
}
