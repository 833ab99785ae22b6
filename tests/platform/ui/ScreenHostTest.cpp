// The device's screen on a display smaller than the device: shown whole, scaled down, with clicks and
// keys reaching the screen's views where they show, and the walk's view dump giving display places.
#include "platform/ui/ScreenHost.h"

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewDump.h"
#include "platform/ui/Window.h"
#include "support/AskingCloseGuard.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace platform;

TEST(ScreenHost, TheFittingScaleKeepsTheWholeScreenOnTheDisplayAndNeverEnlarges)
{
    struct Case
    {
        QSizeF screen, available;
        double scale;
    } cases[] = {
        { { 1024, 1366 }, { 1400, 1400 }, 1 }, // fits: as it is
        { { 1024, 1366 }, { 1400, 1100 }, 1100.0 / 1366 }, // too tall: the height decides
        { { 1366, 1024 }, { 1024, 1400 }, 1024.0 / 1366 }, // landscape, too wide: the width decides
        { { 1024, 1366 }, { 512, 683 }, 0.5 }, // both edges exactly half
        { { 390, 844 }, { 3840, 2160 }, 1 }, // a large display never enlarges
        { { 1024, 1366 }, { 0, 0 }, 1 }, // no display known: as it is
        { { 0, 0 }, { 800, 600 }, 1 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ScreenHost::fittingScale(c.screen, c.available), c.scale)
            << c.screen.width() << "x" << c.screen.height() << " on " << c.available.width() << "x"
            << c.available.height();
}

TEST(ScreenHost, AScreenThatFitsShowsInItsOwnWindow)
{
    uitest::ScreenFixture fixture(DeviceProfile::tablet());
    const auto host = ScreenHost::show(*fixture.screen, QSizeF(1400, 1400));
    EXPECT_EQ(host, nullptr);
    EXPECT_TRUE(fixture.screen->isWindow());
    EXPECT_TRUE(fixture.screen->isVisible());
    EXPECT_EQ(ScreenHost::hostOf(fixture.screen.get()), nullptr);
}

TEST(ScreenHost, ATabletOnASmallDisplayShowsWholeAndTakesClicksAndKeysWhereItsViewsShow)
{
    uitest::ScreenFixture fixture(DeviceProfile::tablet());
    Screen& screen = *fixture.screen;
    auto* button = new Button(QStringLiteral("Skip for now"), Button::Type::system, fixture.window);
    button->setFrame(QRectF(400, 1200, 224, 60));
    int taps = 0;
    button->addTarget(ControlEvent::touchUpInside, [&](Control*) { ++taps; });
    auto* field = new TextField(fixture.window);
    field->setFrame(QRectF(100, 1100, 300, 44));
    fixture.window->makeKeyAndVisible();

    // The display of the report: 1,400 × 1,100 for a 1,024 × 1,366 screen.
    const auto host = ScreenHost::show(screen, QSizeF(1400, 1100));
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    const double scale = 1100.0 / 1366;
    EXPECT_DOUBLE_EQ(host->scale(), scale);
    EXPECT_LE(host->height(), 1100);
    EXPECT_EQ(host->width(), int(1024 * scale));
    EXPECT_EQ(ScreenHost::hostOf(button), host.get());
    // The screen keeps its size in points: the layouts do not change.
    EXPECT_EQ(screen.size(), QSize(1024, 1366));

    // A click on the host where the button shows reaches the button.
    QWindow* display = host->windowHandle();
    const QPoint onButton = (QPointF(512, 1230) * scale).toPoint();
    QTest::mouseClick(display, Qt::LeftButton, {}, onButton);
    EXPECT_EQ(taps, 1);
    // A click where the button would be unscaled reaches nothing of it.
    QTest::mouseClick(display, Qt::LeftButton, {}, QPoint(512, 1230 * scale - 200));
    EXPECT_EQ(taps, 1);

    // Keys typed on the host go to the field clicked.
    QTest::mouseClick(display, Qt::LeftButton, {}, (QPointF(250, 1122) * scale).toPoint());
    for (const char key : { 'a', 'b', 'c' })
        QTest::sendKeyEvent(QTest::Click, display, QTest::asciiToKey(key), QString(QChar(key)), Qt::NoModifier);
    EXPECT_EQ(field->text(), QStringLiteral("abc"));

    // The dump names the button where it shows on the display.
    const QRect shown = host->displayRect(QRectF(400, 1200, 224, 60));
    EXPECT_NEAR(shown.width(), 224 * scale, 1.5);
    EXPECT_TRUE(QRect(host->mapToGlobal(QPoint(0, 0)), host->size()).contains(shown));
    bool listed = false;
    for (const QString& line : ViewDump::describeVisibleWindows().split(u'\n')) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() >= 8 && fields[5] == QStringLiteral("Skip for now")) {
            listed = true;
            EXPECT_EQ(QRect(fields[0].toInt(), fields[1].toInt(), fields[2].toInt(), fields[3].toInt()), shown);
        }
    }
    EXPECT_TRUE(listed);

    // Turned to landscape, the screen's new size is fitted again: 1,366 × 1,024 fits as it is.
    Device::current().setOrientation(DeviceOrientation::landscapeLeft);
    testsupport::settle();
    EXPECT_EQ(screen.size(), QSize(1366, 1024));
    EXPECT_DOUBLE_EQ(host->scale(), 1.0);
    EXPECT_EQ(host->size(), QSize(1366, 1024));
    Device::current().setOrientation(DeviceOrientation::portrait);
}

// The host is the app's window there: Ctrl+Q and the desktop's close go to it, and it closes only as the
// application's close guard lets it, as the screen in its own window does.
TEST(ScreenHost, TheHostClosesOnlyAsTheCloseGuardLetsIt)
{
    uitest::ScreenFixture fixture(DeviceProfile::tablet());
    fixture.window->makeKeyAndVisible();
    const auto host = ScreenHost::show(*fixture.screen, QSizeF(1400, 1100));
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    Application& application = Application::shared();
    const Application::CloseGuard before = application.closeGuard();
    uitest::AskingCloseGuard asking;
    application.setCloseGuard(asking.guard());
    QTest::keyClick(host->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    testsupport::settle();
    EXPECT_EQ(asking.asked, 1);
    EXPECT_TRUE(host->isVisible());
    ASSERT_TRUE(asking.closeLater);
    asking.closeLater();
    EXPECT_FALSE(host->isVisible());
    EXPECT_EQ(asking.asked, 1);
    application.setCloseGuard(before);
}
