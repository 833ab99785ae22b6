// The test-only account of the visible views that the walk of the real program reads: written only
// on request and only when its environment variable names a file; each visible view with its frame on
// the display and its text, hidden and clipped-away views left out.
#include "platform/ui/ViewDump.h"

#include "platform/ui/Animation.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PresentationAnimator.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "support/PostedWork.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <functional>

using namespace platform;

namespace {

QStringList linesWith(const QString& dump, const QString& text)
{
    QStringList found;
    for (const QString& line : dump.split(u'\n')) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() >= 8 && fields[5] == text)
            found << line;
    }
    return found;
}

} // namespace

TEST(ViewDump, NothingWatchesUnlessTheEnvironmentNamesAFile)
{
    qunsetenv(ViewDump::environmentVariable);
    EXPECT_EQ(ViewDump::startFromEnvironment(), nullptr);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("views.txt"));
    qputenv(ViewDump::environmentVariable, path.toUtf8());
    auto dump = ViewDump::startFromEnvironment();
    qunsetenv(ViewDump::environmentVariable);
    ASSERT_NE(dump, nullptr);

    // No request, no file, however long the app runs.
    EXPECT_TRUE(testsupport::runPostedSoFar());
    EXPECT_FALSE(QFile::exists(path));

    // A request is answered on the app's own loop and taken away.
    View window;
    window.resize(200, 100);
    auto* label = new Label(&window);
    label->setText(QStringLiteral("Walk\tline"));
    label->setFrame(QRectF(10, 20, 80, 30));
    window.show();
    QFile request(path + QStringLiteral(".request"));
    ASSERT_TRUE(request.open(QIODevice::WriteOnly));
    request.close();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 2000);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".request")));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(linesWith(QString::fromUtf8(written.readAll()), QStringLiteral("Walk line")).size(), 1);
}

TEST(ViewDump, ListsVisibleViewsWithTheirFramesOnTheDisplayAndTheirTexts)
{
    View window;
    window.resize(300, 200);
    auto* label = new Label(&window);
    label->setText(QStringLiteral("Shown"));
    label->setAccessibilityIdentifier(QStringLiteral("shownLabel"));
    label->setFrame(QRectF(10, 20, 100, 30));
    auto* hidden = new Label(&window);
    hidden->setText(QStringLiteral("Hidden"));
    hidden->setFrame(QRectF(10, 60, 100, 30));
    hidden->setHidden(true);
    // A child that hangs out of its parent shows only as far as the parent lets it.
    auto* box = new View(&window);
    box->setFrame(QRectF(200, 100, 50, 50));
    auto* cut = new Label(box);
    cut->setText(QStringLiteral("Cut"));
    cut->setFrame(QRectF(30, 30, 100, 100));
    auto* outside = new Label(box);
    outside->setText(QStringLiteral("Outside"));
    outside->setFrame(QRectF(60, 0, 20, 20));
    auto* faded = new View(&window);
    faded->setFrame(QRectF(150, 20, 100, 30));
    faded->setAlpha(0);
    auto* inFaded = new Label(faded);
    inFaded->setText(QStringLiteral("Faded"));
    inFaded->setFrame(QRectF(0, 0, 100, 30));
    auto* button = new Button(Button::Type::system, &window);
    button->setTitle(QStringLiteral("Save"));
    button->setSelected(true);
    button->setFrame(QRectF(10, 100, 60, 30));
    auto* secret = new TextField(&window);
    secret->setSecureTextEntry(true);
    secret->setText(QStringLiteral("hunter2"));
    secret->setFrame(QRectF(10, 140, 100, 30));
    auto* empty = new TextField(&window);
    empty->setPlaceholder(QStringLiteral("E-mail"));
    empty->setFrame(QRectF(120, 140, 100, 30));
    // A label whose text does not fit says so, so that the walk can tell a name cut short.
    auto* longer = new Label(&window);
    longer->setText(QStringLiteral("Much longer than its frame"));
    longer->setFrame(QRectF(120, 170, 40, 20));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QString dump = ViewDump::describe(&window);
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    const auto frameOf = [&](const QString& text) {
        const QStringList lines = linesWith(dump, text);
        if (lines.size() != 1)
            return QRect();
        const QStringList f = lines.first().split(u'\t');
        return QRect(f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toInt()).translated(-origin);
    };
    EXPECT_EQ(frameOf(QStringLiteral("Shown")), QRect(10, 20, 100, 30)) << qPrintable(dump);
    EXPECT_EQ(linesWith(dump, QStringLiteral("Shown")).value(0).split(u'\t').value(6), QStringLiteral("shownLabel"));
    EXPECT_EQ(linesWith(dump, QStringLiteral("Shown")).value(0).split(u'\t').value(7), QString());
    EXPECT_EQ(linesWith(dump, QStringLiteral("Much longer than its frame")).value(0).split(u'\t').value(7), QStringLiteral("truncated"));
    EXPECT_TRUE(linesWith(dump, QStringLiteral("Hidden")).isEmpty());
    EXPECT_TRUE(linesWith(dump, QStringLiteral("Faded")).isEmpty());
    EXPECT_EQ(frameOf(QStringLiteral("Cut")), QRect(230, 130, 20, 20));
    EXPECT_TRUE(linesWith(dump, QStringLiteral("Outside")).isEmpty());
    const QStringList save = linesWith(dump, QStringLiteral("Save")).value(0).split(u'\t');
    EXPECT_EQ(save.value(7), QStringLiteral("selected"));
    EXPECT_EQ(linesWith(dump, QStringLiteral("hunter2")).size(), 0);
    // The field and the editor inside it both show dots.
    EXPECT_FALSE(linesWith(dump, QString(7, QChar(u'•'))).isEmpty());
    EXPECT_EQ(linesWith(dump, QStringLiteral("[E-mail]")).size(), 1);
    // Parents come before their children, so that the last line a point falls in is the one on top.
    EXPECT_LT(dump.indexOf(QStringLiteral("\tplatform::View\t")), dump.indexOf(QStringLiteral("\tCut\t")));
}

// A navigation bar draws its buttons itself and refuses a press on a disabled item's: the account says
// which of them takes none, as it does for a disabled widget, so that the walk can see a Next not yet open.
TEST(ViewDump, FlagsTheNavigationBarsDisabledButtons)
{
    View window;
    window.resize(320, 100);
    auto* bar = new NavigationBar(&window);
    bar->setFrame(QRectF(0, 0, 320, 44));
    NavigationItem item;
    auto* next = new BarButtonItem(QStringLiteral("Next"), BarButtonItem::Style::plain, [] {}, &item);
    next->setAccessibilityIdentifier(QStringLiteral("bar button: next"));
    next->setEnabled(false);
    item.setRightBarButtonItem(next);
    bar->setItems(&item, nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto flagsOfNext = [&] {
        for (const QString& line : ViewDump::describe(&window).split(u'\n')) {
            const QStringList fields = line.split(u'\t');
            if (fields.size() >= 8 && fields[6] == QStringLiteral("bar button: next"))
                return fields[7];
        }
        return QStringLiteral("(not shown)");
    };
    EXPECT_EQ(flagsOfNext(), QStringLiteral("disabled"));
    next->setEnabled(true);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(flagsOfNext(), QString());
}

// A list's row whose cell takes no touch (a chart on the report already, greyed in the catalogue of charts)
// is flagged as a disabled control is: a driver that picks a row to click passes it by.
TEST(ViewDump, FlagsARowWhoseCellTakesNoTouch)
{
    View window;
    window.resize(320, 100);
    auto* greyed = new TableViewCell(QStringLiteral("row"), &window);
    greyed->setAccessibilityIdentifier(QStringLiteral("Table View Cell: HAS DOORMAN"));
    greyed->setFrame(QRectF(0, 0, 320, 48));
    auto* open = new TableViewCell(QStringLiteral("row"), &window);
    open->setAccessibilityIdentifier(QStringLiteral("Table View Cell: HAS GARAGE"));
    open->setFrame(QRectF(0, 48, 320, 48));
    greyed->setUserInteractionEnabled(false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto flagsOf = [&](const QString& identifier) {
        for (const QString& line : ViewDump::describe(&window).split(u'\n')) {
            const QStringList fields = line.split(u'\t');
            if (fields.size() >= 8 && fields[6] == identifier)
                return fields[7];
        }
        return QStringLiteral("(not shown)");
    };
    EXPECT_EQ(flagsOf(QStringLiteral("Table View Cell: HAS DOORMAN")), QStringLiteral("disabled"));
    EXPECT_EQ(flagsOf(QStringLiteral("Table View Cell: HAS GARAGE")), QString());
    greyed->setUserInteractionEnabled(true);
    EXPECT_EQ(flagsOf(QStringLiteral("Table View Cell: HAS DOORMAN")), QString());
}

// A view that slides takes no press until it stands, however still it looks near the end of its slide,
// one that fades takes presses meant for what lies under it, and one an animation moves is not yet where
// it will stand: the dump marks them and what they hold, so the walk clicks only once the marks have gone.
TEST(ViewDump, MarksTheViewsThatSlideFadeOrMove)
{
    AnimationClock::setMode(AnimationClock::Mode::manual);
    View window;
    window.resize(300, 200);
    auto* sliding = new View(&window);
    sliding->setFrame(QRectF(0, 0, 300, 100));
    auto* inside = new Label(sliding);
    inside->setText(QStringLiteral("Inside"));
    inside->setFrame(QRectF(10, 10, 100, 30));
    auto* still = new Label(&window);
    still->setText(QStringLiteral("Still"));
    still->setFrame(QRectF(10, 120, 100, 30));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const auto flagsOf = [&](const QString& text) {
        return linesWith(ViewDump::describe(&window), text).value(0).split(u'\t').value(7).split(u' ');
    };
    transitionTiming::markSliding(sliding, 0.3);
    EXPECT_TRUE(flagsOf(QStringLiteral("Inside")).contains(QStringLiteral("sliding")));
    EXPECT_FALSE(flagsOf(QStringLiteral("Still")).contains(QStringLiteral("sliding")));
    AnimationClock::advance(310);
    EXPECT_FALSE(flagsOf(QStringLiteral("Inside")).contains(QStringLiteral("sliding")));

    // A fade is marked the same way, as one: a view may slide and fade at once.
    transitionTiming::markFading(sliding, 0.2);
    EXPECT_EQ(flagsOf(QStringLiteral("Inside")).filter(QStringLiteral("ing")), QStringList { QStringLiteral("fading") });
    transitionTiming::clearFading(sliding);
    EXPECT_FALSE(flagsOf(QStringLiteral("Inside")).contains(QStringLiteral("fading")));

    // A view an animation moves, turns or fades (a panel's spring, a menu's buttons) is marked with what
    // it holds, from the animation's start (delay included) to its end; one that repeats forever (a
    // spinner) never stands and is not; a colour changing moves nothing. One whose only change is an
    // opacity (its own or that of a view it lies in: a modal coming in with its backdrop) stands in its place
    // and is marked so as well.
    struct Case
    {
        const char* what;
        std::function<void()> changes;
        AnimationOptions options;
        double delay;
        bool moving;
        bool onlyOpacity;
    };
    AnimationOptions endless;
    endless.repeat = true;
    const Case cases[] = {
        { "frame", [&] { sliding->setFrame(QRectF(0, 50, 300, 100)); }, {}, 0, true, false },
        { "alpha after a delay", [&] { sliding->setAlpha(0.5); }, {}, 0.1, true, true },
        { "transform", [&] { sliding->setTransform(QTransform::fromScale(0.5, 0.5)); }, {}, 0, true, false },
        { "colour", [&] { sliding->setBackgroundColor(Qt::red); }, {}, 0, false, false },
        { "alpha forever", [&] { sliding->setAlpha(1); }, endless, 0, false, false },
        { "alpha and frame", [&] { sliding->setAlpha(0.8), sliding->setFrame(QRectF(0, 0, 300, 100)); }, {}, 0, true,
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        animate(0.3, c.delay, c.options, c.changes);
        EXPECT_EQ(flagsOf(QStringLiteral("Inside")).contains(QStringLiteral("moving")), c.moving);
        EXPECT_EQ(flagsOf(QStringLiteral("Inside")).contains(QStringLiteral("opacity")), c.onlyOpacity);
        EXPECT_FALSE(flagsOf(QStringLiteral("Still")).contains(QStringLiteral("opacity")));
        EXPECT_FALSE(flagsOf(QStringLiteral("Still")).contains(QStringLiteral("moving")));
        AnimationClock::advance(c.delay * 1000 + 150);
        EXPECT_EQ(flagsOf(QStringLiteral("Inside")).contains(QStringLiteral("moving")), c.moving);
        testsupport::settle({ .advanceMs = 200, .frameMs = 200 });
        EXPECT_FALSE(flagsOf(QStringLiteral("Inside")).contains(QStringLiteral("moving")));
        removeAllAnimations(sliding);
    }
    AnimationClock::setMode(AnimationClock::Mode::realTime);
}

TEST(ViewDump, ARequestMadeWhileACompletionWaitsIsAnsweredAfterItWithWhatItStarted)
{
    // A fade has ended and its completion, which moves the view into place, waits for its turn: read then,
    // the screen would look at rest, and a click aimed from that look would land where the view is leaving.
    AnimationClock::setMode(AnimationClock::Mode::manual);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("views.txt"));
    ViewDump dump(path);
    View window;
    window.resize(300, 200);
    auto* label = new Label(&window);
    label->setText(QStringLiteral("Rental"));
    label->setFrame(QRectF(10, 120, 100, 30));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    AnimationClock::post([label] { animate(0.3, [label] { label->setFrame(QRectF(10, 60, 100, 30)); }); });
    const auto ask = [&] {
        QFile request(path + QStringLiteral(".request"));
        ASSERT_TRUE(request.open(QIODevice::WriteOnly));
    };
    ask();
    EXPECT_FALSE(dump.answerRequest());
    EXPECT_FALSE(QFile::exists(path));
    AnimationClock::flush();
    ASSERT_TRUE(dump.answerRequest());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QStringList line = linesWith(QString::fromUtf8(written.readAll()), QStringLiteral("Rental"));
    ASSERT_EQ(line.size(), 1);
    EXPECT_TRUE(line.first().split(u'\t').value(7).split(u' ').contains(QStringLiteral("moving"))) << line.first().toStdString();
    removeAllAnimations(label);
    AnimationClock::setMode(AnimationClock::Mode::realTime);
}

TEST(ViewDump, TellsWhenTheDisplayDeliveredTheLastInputBesideTheAccount)
{
    // The window system's stamp is of the monotonic clock: an event stamped 120 ms ago came 120 ms
    // before it was read; a stamp of no clock (none, another clock's, one far ahead) leaves the reading.
    timespec now {};
    ASSERT_EQ(clock_gettime(CLOCK_MONOTONIC, &now), 0);
    const quint64 monotonic = quint64(now.tv_sec) * 1000 + quint64(now.tv_nsec) / 1000000;
    const qint64 read = 1'800'000'000'000;
    EXPECT_NEAR(double(ViewDump::deliveryTime(monotonic - 120, read)), double(read - 120), 20);
    EXPECT_NEAR(double(ViewDump::deliveryTime(quint32(monotonic - 120), read)), double(read - 120), 20);
    EXPECT_EQ(ViewDump::deliveryTime(0, read), read);
    EXPECT_EQ(ViewDump::deliveryTime(monotonic - 3'600'000, read), read);
    EXPECT_EQ(ViewDump::deliveryTime(monotonic + 10'000, read), read);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("views.txt"));
    ViewDump dump(path);
    View window;
    window.resize(200, 100);
    auto* button = new Button(QStringLiteral("Tap"), Button::Type::custom, &window);
    button->setFrame(QRectF(10, 20, 80, 30));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    // Through the window, as the display delivers a click.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 35));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    QFile request(path + QStringLiteral(".request"));
    ASSERT_TRUE(request.open(QIODevice::WriteOnly));
    request.close();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 2000);
    QFile input(path + QStringLiteral(".input"));
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    const qint64 delivered = input.readAll().trimmed().toLongLong();
    EXPECT_GE(delivered, before);
    EXPECT_LE(delivered, after);
    // The account's own time is when its views were read: after the click, before the file was found.
    const qint64 taken = QFileInfo(path).lastModified().toMSecsSinceEpoch();
    EXPECT_GE(taken, before);
    EXPECT_LE(taken, QDateTime::currentMSecsSinceEpoch());

    // Each press and release goes to the presses file with what stood under it, a disabled control marked:
    // a driver whose click did nothing reads there what took it.
    button->setAccessibilityIdentifier(QStringLiteral("tap button"));
    button->setEnabled(false);
    auto* holder = new View(&window);
    holder->setAccessibilityIdentifier(QStringLiteral("holder"));
    holder->setFrame(QRectF(120, 60, 60, 30));
    (new View(holder))->setFrame(QRectF(0, 0, 60, 30));
    holder->show();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(150, 80));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 35));
    QFile pressesFile(path + QStringLiteral(".presses"));
    ASSERT_TRUE(pressesFile.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList presses = QString::fromUtf8(pressesFile.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(presses.size(), 6);
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    auto expected = [&](const QString& kind, QPoint at, const QString& under) {
        return QStringLiteral("%1 at %2,%3 on %4").arg(kind).arg(origin.x() + at.x()).arg(origin.y() + at.y()).arg(under);
    };
    EXPECT_TRUE(presses[0].endsWith(expected(QStringLiteral("press"), { 50, 35 }, QStringLiteral("platform::Button \"\"")))) << presses[0].toStdString();
    EXPECT_TRUE(presses[1].contains(QStringLiteral(" release at "))) << presses[1].toStdString();
    EXPECT_TRUE(presses[2].endsWith(expected(QStringLiteral("press"), { 150, 80 }, QStringLiteral("platform::View \"\" in platform::View \"holder\"")))) << presses[2].toStdString();
    EXPECT_TRUE(presses[4].endsWith(expected(QStringLiteral("press"), { 50, 35 }, QStringLiteral("platform::Button \"tap button\" disabled")))) << presses[4].toStdString();
    EXPECT_GE(presses[4].section(u' ', 0, 0).toLongLong(), before);
}
