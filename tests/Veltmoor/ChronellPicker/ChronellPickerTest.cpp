// The date-and-time picker: its entry, build per mode, choices of days and times within both limits, the
// snapping layout of its day strip, its day cells and its two ways out. Writes gallery/date-time-picker-*.png.
#include "Veltmoor/ChronellPicker/ChronellPicker.h"
#include "Veltmoor/ChronellPicker/DateCollectionViewCell.h"
#include "Veltmoor/ChronellPicker/FullDateCollectionViewCell.h"
#include "Veltmoor/ChronellPicker/StepCollectionViewFlowLayout.h"

#include "platform/core/Clock.h"
#include "platform/core/DateFormatter.h"
#include "platform/ui/Window.h"

#include "VeltmoorUI/KitTestSupport.h"
#include "support/PostedWork.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Midnight unless an hour is given, and always whole minutes. A limit written as local(2026, 12,
// 31) therefore falls at 00:00 on that day, not at its end.
QDateTime local(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Expected labels go through the platform formatter instead of being spelled out, so the checks
// hold whatever language the day and month names come in.
QString fmt(const QDateTime& date, const QString& pattern)
{
    platform::DateFormatter formatter;
    formatter.setDateFormat(pattern);
    return formatter.string(date);
}

// Frames land on whole points.
::testing::AssertionResult near(const QRectF& actual, const QRectF& expected)
{
    // Positions may differ by half a point and sizes by a whole one: an expected left edge of
    // 187.5 accepts both 187 and 188, and a width of 60 accepts 59 to 61.
    const bool close = std::abs(actual.x() - expected.x()) <= 0.5 && std::abs(actual.y() - expected.y()) <= 0.5
        && std::abs(actual.width() - expected.width()) <= 1 && std::abs(actual.height() - expected.height()) <= 1;
    if (close)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ", " << actual.width() << ", "
                                         << actual.height() << ")";
}

::testing::AssertionResult near(const QPointF& actual, const QPointF& expected)
{
    // Points become rectangles of zero size, so only the half-point tolerance on x and y has any
    // effect.
    return near(QRectF(actual, QSizeF(0, 0)), QRectF(expected, QSizeF(0, 0)));
}

// The stock phone with only its portrait size replaced; every other trait stays the same between
// the screen sizes under test.
platform::DeviceProfile phoneOf(const QSizeF& size)
{
    platform::DeviceProfile profile = platform::DeviceProfile::phone();
    profile.portraitSize = size;
    return profile;
}

class ChronellPickerTest : public kittest::KitTest
{
protected:
    void SetUp() override
    {
        kittest::KitTest::SetUp();
        // The device is configured before the fixture is built, because the fixture takes the
        // current profile. The fixture must be on screen before a test calls show(), since the
        // picker becomes a child of its window.
        platform::Device::configure(phoneOf(QSizeF(375, 667)));
        fixture = std::make_unique<uitest::ScreenFixture>(platform::Device::current().profile());
        fixture->show(new platform::ViewController);
        platform::Clock::setNow(local(2026, 3, 10, 15, 30));
    }
    void TearDown() override
    {
        // The window goes while the clock and the base fixture are still in place; both are put
        // back only afterwards.
        fixture.reset();
        platform::Clock::reset();
        kittest::KitTest::TearDown();
    }
    std::unique_ptr<uitest::ScreenFixture> fixture;
};

} // namespace

TEST_F(ChronellPickerTest, ShowSetsTheLimitsAndTheSelection)
{
    // A QPointer turns null when its widget is destroyed, so a test can ask whether the picker
    // still exists without touching freed memory.
    QPointer<ChronellPicker> picker = ChronellPicker::show();
    ASSERT_TRUE(picker);
    const QDateTime now = platform::Clock::now();
    // 630,720,000 seconds are 7,300 days of 86,400 seconds. The clock is fixed in SetUp, so the
    // value read here is the one show() saw and the comparison can be exact.
    EXPECT_EQ(picker->minimumDate, now.addSecs(-630'720'000));
    EXPECT_EQ(picker->maximumDate, now.addSecs(630'720'000));
    // Without a date to select, the selection starts at the minimum and not at the current time.
    EXPECT_EQ(picker->selectedDate(), picker->minimumDate);
    EXPECT_EQ(picker->parentWidget(), fixture->window);
    // About 14,600 days, each a day after the one before.
    EXPECT_EQ(picker->dates.size(), 14'601);
    // The list begins with the minimum itself, time of day included. With 7,300 days on either
    // side of now and both ends listed, it has 2 × 7,300 + 1 = 14,601 entries.
    EXPECT_EQ(picker->dates.first(), *picker->minimumDate);
    EXPECT_EQ(picker->components()->minute, picker->minimumDate->time().minute());
    delete picker;

    // The arguments are selection, minimum and maximum. Leaving out the first selects the given
    // minimum, hour included.
    picker = ChronellPicker::show(std::nullopt, local(2026, 3, 1, 9));
    EXPECT_EQ(picker->selectedDate(), local(2026, 3, 1, 9));
    delete picker;
}

TEST_F(ChronellPickerTest, BuildsEachModeAtItsFrames)
{
    QPointer<ChronellPicker> picker
        = ChronellPicker::show(local(2026, 3, 10, 9), local(2026, 1, 1), local(2026, 12, 31));
    ASSERT_TRUE(picker);
    testsupport::settle();
    EXPECT_EQ(picker->contentHeight, 330);
    // The panel sits on the bottom edge of the screen: 667 - 330 puts its top at 337.
    EXPECT_EQ(picker->contentView()->frame(), QRectF(0, 667 - 330, 375, 330));
    EXPECT_EQ(picker->doneButton()->frame(), QRectF(20, 266, 335, 44));
    // Both tables are 60 wide and meet in the middle of the screen: 127.5 + 60 = 187.5, which is
    // also where the colon is centred.
    EXPECT_TRUE(near(picker->hourTableView->frame(), QRectF(127.5, 146, 60, 112)));
    EXPECT_TRUE(near(picker->minuteTableView->frame(), QRectF(187.5, 146, 60, 112)));
    EXPECT_TRUE(picker->amPmTableView->isHiddenView());
    EXPECT_TRUE(near(picker->colonLabel1()->center(), QPointF(187.5, 200)));
    EXPECT_EQ(picker->separatorTopView()->frame().size(), QSizeF(90, 1));
    // The rules are centred at 180 and 215.5: the bottom one starts on the whole point 215.
    EXPECT_TRUE(near(picker->separatorTopView()->frame(), QRectF(142.5, 179.5, 90, 1)));
    EXPECT_TRUE(near(picker->separatorBottomView()->frame(), QRectF(142.5, 215, 90, 1)));
    // The tolerance of near() would also let 214.5 or 215.5 through, so the whole-point position
    // is checked exactly as well.
    EXPECT_EQ(picker->separatorBottomView()->frame().top(), 215);
    // 150 is (375 - 75) / 2: with this inset a cell 75 wide can be centred even at the very start
    // of the strip.
    EXPECT_EQ(picker->dayCollectionView->contentInset().left, 150);
    // Days count from zero at the minimum. From 1 January to 10 March 2026 there are 31 + 28 + 9 =
    // 68 days.
    EXPECT_EQ(picker->dayCollectionView->indexPathsForSelectedItems(), QList<platform::IndexPath>({ { 0, 68 } }));

    picker->setIs12HourFormat(true);
    testsupport::settle();
    // A third column has to fit, so the hours move 30 to the left. The minutes then span 157.5 to
    // 217.5, where the AM/PM table begins.
    EXPECT_TRUE(near(picker->hourTableView->frame(), QRectF(97.5, 146, 60, 112)));
    EXPECT_TRUE(near(picker->amPmTableView->frame(), QRectF(217.5, 146, 64, 112)));
    EXPECT_FALSE(picker->amPmTableView->isHiddenView());
    EXPECT_TRUE(near(picker->colonLabel2()->center(), QPointF(214.5, 200)));
    EXPECT_EQ(picker->separatorTopView()->frame().width(), 150);
    EXPECT_EQ(picker->separatorBottomView()->frame().top(), 215);
    EXPECT_EQ(picker->separatorBottomView()->frame().height(), 1);

    picker->setIsDatePickerOnly(true);
    testsupport::settle();
    // Without the time tables the panel loses 330 - 228 = 102 points, and the Done button moves up
    // by the same amount, from 266 to 164.
    EXPECT_EQ(picker->contentHeight, 228);
    EXPECT_EQ(picker->doneButton()->frame().top(), 164);
    EXPECT_TRUE(picker->hourTableView->isHiddenView());
    picker->setIsTimePickerOnly(true);
    testsupport::settle();
    // Choosing time only switches date only off again, so the two modes do not stay on together
    // here.
    EXPECT_FALSE(picker->isDatePickerOnly());
    EXPECT_EQ(picker->contentHeight, 230);
    EXPECT_TRUE(picker->dayCollectionView->isHiddenView());
    // Without the day strip the panel is 100 points lower, and the tables (146 to 46) and the
    // colon (200 to 100) move up by exactly that.
    EXPECT_EQ(picker->hourTableView->frame().top(), 46);
    EXPECT_EQ(picker->colonLabel1()->center().y(), 100);
    delete picker;
}

TEST_F(ChronellPickerTest, RebuildsOnlyWhenAModeOrTheScreenChangesAndNeverStacksDimming)
{
    QPointer<ChronellPicker> picker
        = ChronellPicker::show(local(2026, 3, 10, 9), local(2026, 1, 1), local(2026, 12, 31));
    ASSERT_TRUE(picker);
    testsupport::settle();
    // Taken after settling, so the builds caused by showing the picker are already in the number
    // and only later ones count.
    const int builds = picker->buildCount();
    // Layout passes, the build's own included, rebuild nothing.
    for (int i = 0; i < 5; ++i) {
        picker->setNeedsLayout();
        picker->layoutIfNeeded();
        testsupport::settle();
    }
    picker->setIs12HourFormat(false); // unchanged
    EXPECT_EQ(picker->buildCount(), builds);
    picker->setIncludeMonth(true);
    testsupport::settle();
    EXPECT_EQ(picker->buildCount(), builds + 1);
    // An object released with deleteLater() lives until its DeferredDelete event is handled.
    // Sending these events now keeps views discarded by a rebuild out of the count below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int dimming = 0;
    for (QWidget* child : picker->subviews())
        dimming += child == picker->shadowView();
    EXPECT_EQ(picker->subviews().size(), 2) << "one dimming view and one panel";
    EXPECT_EQ(dimming, 1);
    // A new screen size rebuilds at the next layout pass.
    platform::Device::configure(phoneOf(QSizeF(414, 896)));
    picker->setNeedsLayout();
    picker->layoutIfNeeded();
    EXPECT_EQ(picker->buildCount(), builds + 2);
    EXPECT_EQ(picker->contentView()->frame().width(), 414);
    delete picker;
}

TEST_F(ChronellPickerTest, TimesAndDaysCommitWithinBothLimits)
{
    QPointer<ChronellPicker> picker
        = ChronellPicker::show(local(2026, 3, 10, 9, 15), local(2026, 3, 5, 8, 30), local(2026, 3, 20, 18, 0));
    ASSERT_TRUE(picker);
    testsupport::settle();
    // The hour table repeats its 24 hours, so a row stands for its remainder: row 38 is hour 14.
    // The minute table does the same with 60, where row 105 is minute 45.
    picker->chooseRow(picker->hourTableView, 24 + 14);
    EXPECT_EQ(picker->selectedDate(), local(2026, 3, 10, 14, 15));
    picker->chooseRow(picker->minuteTableView, 60 + 45);
    EXPECT_EQ(picker->selectedDate(), local(2026, 3, 10, 14, 45));
    picker->chooseDay(2); // 7 March keeps the time
    EXPECT_EQ(picker->selectedDate(), local(2026, 3, 7, 14, 45));
    // Before the minimum: the minimum; after the maximum on the last day: the maximum.
    picker->chooseDay(0);
    // Hour 7 on 5 March lies before 08:30 whatever the minutes are, so the choice is raised to the
    // minimum, minutes included.
    picker->chooseRow(picker->hourTableView, 24 + 7);
    EXPECT_EQ(picker->selectedDate(), local(2026, 3, 5, 8, 30));
    picker->chooseDay(15);
    picker->chooseRow(picker->hourTableView, 24 + 19);
    EXPECT_EQ(picker->selectedDate(), local(2026, 3, 20, 18, 0));
    // The table is moved to the limited hour as well: row 43 was chosen, but row 42 (hour 18) ends
    // up selected. Otherwise the wheel would show a time other than the selected one.
    EXPECT_EQ(picker->hourTableView->indexPathForSelectedRow()->row, 24 + 18);
    EXPECT_EQ(picker->dateTitleLabel()->text(), fmt(local(2026, 3, 20), QStringLiteral("EEEE, MMM d")));
    delete picker;
}

TEST_F(ChronellPickerTest, TwelveHourRows)
{
    QPointer<ChronellPicker> picker
        = ChronellPicker::show(local(2026, 3, 10, 9, 0), local(2026, 3, 1), local(2026, 3, 30));
    picker->setIs12HourFormat(true);
    testsupport::settle();
    // In this mode a row shows its remainder by 12, plus one: row 23 gives 11 + 1 = 12 and row 12
    // gives 0 + 1 = 1. Midnight and noon share row 23, and only the AM/PM table tells them apart.
    EXPECT_EQ(picker->hourRow(0), 23);
    EXPECT_EQ(picker->hourRow(12), 23);
    EXPECT_EQ(picker->hourRow(13), 12);
    // Row 120 is 2 × 60, so it stands for minute 0.
    EXPECT_EQ(picker->minuteTableView->indexPathForSelectedRow()->row, 120);
    picker->chooseRow(picker->amPmTableView, 1); // PM at 9
    EXPECT_EQ(picker->components()->hour, 21);
    // Twelve is the exception to adding 12 for PM: "12" with PM is hour 12, not 24, and switching
    // to AM makes it hour 0, not 12.
    picker->chooseRow(picker->hourTableView, 23); // "12" with PM
    EXPECT_EQ(picker->components()->hour, 12);
    picker->chooseRow(picker->amPmTableView, 0);
    EXPECT_EQ(picker->components()->hour, 0);
    picker->chooseRow(picker->hourTableView, 16); // "05" with AM
    EXPECT_EQ(picker->components()->hour, 5);
    delete picker;
}

TEST_F(ChronellPickerTest, DaysListedFromTheFirstToTheLast)
{
    ChronellPicker picker;
    // Both ends are included, so equal dates give one day. A last date before the first gives an
    // empty list rather than an endless or negative count.
    picker.fillDates(local(2026, 3, 10, 9), local(2026, 3, 10, 9));
    EXPECT_EQ(picker.dates.size(), 1);
    picker.fillDates(local(2026, 3, 10, 9), local(2026, 3, 9, 9));
    EXPECT_TRUE(picker.dates.isEmpty());
}

TEST_F(ChronellPickerTest, DoneCancelAndTheDimmingEachCloseOnce)
{
    for (const QString& way : { QStringLiteral("done"), QStringLiteral("cancel"), QStringLiteral("dimming") }) {
        QPointer<ChronellPicker> picker
            = ChronellPicker::show(local(2026, 3, 10, 9), local(2026, 3, 1), local(2026, 3, 30));
        testsupport::settle();
        // The handlers hold references to these two locals, which live for one pass of the loop.
        // Each pass therefore expects its picker to be gone before it ends.
        QList<QDateTime> completed;
        int dismissed = 0;
        picker->completionHandler = [&](const QDateTime& date) { completed << date; };
        picker->dismissHandler = [&] { ++dismissed; };
        if (way == QLatin1String("done"))
            picker->doneButton()->sendActions(platform::ControlEvent::touchUpInside);
        else if (way == QLatin1String("cancel"))
            picker->cancelButton()->sendActions(platform::ControlEvent::touchUpInside);
        else
            picker->dismissView(picker->shadowView());
        testsupport::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Each way out calls exactly one of the two handlers: Done reports the date and does not
        // count as a dismissal, while the other two dismiss without reporting a date.
        EXPECT_EQ(completed.size(), way == QLatin1String("done") ? 1 : 0) << way.toStdString();
        EXPECT_EQ(dismissed, way == QLatin1String("done") ? 0 : 1) << way.toStdString();
        EXPECT_FALSE(picker) << "the picker goes once closed";
    }
}

TEST_F(ChronellPickerTest, StepLayoutSnapsToWholeCells)
{
    auto layout = std::make_unique<StepCollectionViewFlowLayout>();
    // Ownership of the layout moves into the strip below; this pointer stays usable for as long as
    // the strip lives.
    StepCollectionViewFlowLayout* step = layout.get();
    layout->setScrollDirection(platform::CollectionViewFlowLayout::ScrollDirection::horizontal);
    layout->setMinimumInteritemSpacing(10);
    // Cells 80 high with 10 above and below fill the strip's height of 100, so there is room for a
    // single row.
    layout->setSectionInset(platform::EdgeInsets { 10, 0, 10, 0 });
    layout->setItemSize(QSizeF(75, 80));
    struct Source : platform::CollectionViewDataSource
    {
        // A field and not a constant, so that the same strip can be emptied later in the test.
        int count = 40;
        int numberOfItems(platform::CollectionView*, int) override { return count; }
        platform::CollectionViewCell* cellForItem(
            platform::CollectionView* view, const platform::IndexPath& path) override
        {
            return view->dequeueReusableCell(QStringLiteral("c"), path);
        }
    } source;
    // Declared after the source and so destroyed before it, because the strip keeps a pointer to
    // the source.
    platform::CollectionView strip(QRectF(0, 0, 375, 100), std::move(layout));
    strip.registerCellClass<platform::CollectionViewCell>(QStringLiteral("c"));
    strip.setDataSource(&source);
    strip.setContentInset(platform::EdgeInsets { 0, 150, 0, 150 });
    strip.layoutIfNeeded();
    // A step is one cell and one gap, 75 + 10. The smallest offset is the left inset taken
    // negative, which centres the first cell.
    EXPECT_EQ(step->snapStep(), 85);
    EXPECT_EQ(step->minContentOffset(), -150);
    // No velocity: the nearest cell is centred (cell 3 spans 255..330, centre 292.5).
    EXPECT_EQ(step->targetContentOffset(QPointF(100, 0), QPointF(0, 0)), QPointF(105, 0));
    // Against the flick: whole steps in its direction, never past the last offset.
    strip.setContentOffset(QPointF(200, 0));
    const QPointF back = step->targetContentOffset(QPointF(100, 0), QPointF(1, 0));
    EXPECT_LE(back.x(), step->maxContentOffset());
    // One more step would pass the last offset, so the result is within 85 points of it: the flick
    // is carried as far as whole steps allow.
    EXPECT_GT(back.x() + step->snapStep(), step->maxContentOffset());
    EXPECT_EQ(back.y(), 0);
    // No cell in the rectangle: the proposal stands.
    source.count = 0;
    // The strip learns of the new count only through a reload and a layout pass; without them the
    // old cells would still be found.
    strip.reloadData();
    strip.layoutIfNeeded();
    // The proposed x is kept, but y is set to 0 here too, since the strip moves sideways only.
    EXPECT_EQ(step->targetContentOffset(QPointF(40, 7), QPointF(1, 0)), QPointF(40, 0));
}

TEST_F(ChronellPickerTest, DayCellsShowTheirDateAndSelection)
{
    DateCollectionViewCell cell;
    EXPECT_EQ(cell.dayLabel->frame(), QRectF(5, 15, 65, 20));
    const QColor highlight(10, 120, 200);
    const QColor dark(20, 20, 20);
    // Selected before it has a date or colours: populateItem() has to apply the look of the state
    // the cell is already in.
    cell.setSelected(true);
    cell.populateItem(local(2026, 3, 1), highlight, dark);
    EXPECT_EQ(cell.numberLabel->text(), "1");
    EXPECT_EQ(cell.dayLabel->text(), fmt(local(2026, 3, 1), QStringLiteral("EEEE")).toUpper());
    EXPECT_EQ(cell.contentView()->backgroundColor(), highlight);
    EXPECT_EQ(cell.contentView()->borderWidth(), 0);
    EXPECT_EQ(cell.dayLabel->fontColor(), QColor(Qt::white));
    // No second populateItem() here: the cell must remember both colours to restyle itself when
    // the selection changes.
    cell.setSelected(false);
    EXPECT_EQ(cell.contentView()->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(cell.contentView()->borderWidth(), 1);
    EXPECT_EQ(cell.numberLabel->fontColor(), dark);

    FullDateCollectionViewCell full;
    // Border and corners are there from construction, before any date is set.
    EXPECT_EQ(full.contentView()->borderWidth(), 1);
    EXPECT_EQ(full.contentView()->cornerRadius(), 3);
    full.populateItem(local(2019, 3, 5), highlight, dark);
    EXPECT_EQ(full.numberLabel->text(), "5");
    EXPECT_EQ(full.monthLabel->text(), fmt(local(2019, 3, 5), QStringLiteral("MMMM")));
    full.setSelected(true);
    EXPECT_EQ(full.monthLabel->fontColor(), QColor(Qt::white));
    EXPECT_EQ(full.contentView()->backgroundColor(), highlight);
}

// A plain test without the fixture class, so it sets up the device, the animation mode and the
// clock for itself, anew for each device.
TEST(ChronellPickerGallery, DateAndTime)
{
    for (const auto& device : kittest::devices()) {
        platform::Device::configure(device.profile);
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
        platform::Clock::setNow(local(2026, 3, 10, 15, 30));
        uitest::ScreenFixture fixture(device.profile);
        fixture.show(new platform::ViewController);
        QPointer<ChronellPicker> picker
            = ChronellPicker::show(local(2026, 3, 12, 18, 45), local(2026, 1, 1), local(2026, 12, 31));
        picker->setIs12HourFormat(true);
        testsupport::settle({ .events = false, .passes = 4 });
        EXPECT_TRUE(testsupport::runPostedSoFar());
        uitest::ScreenFixture::settle();
        kittest::saveGallery(QStringLiteral("date-time-picker"), device.name,
            { { QStringLiteral("date-time-picker"), fixture.screen.get() } }, fixture.screen->width());
        // The picker is deleted while the window it belongs to still exists; the fixture is
        // destroyed at the end of the same pass.
        delete picker;
        platform::Clock::reset();
    }
    // The device setting is global, so the stock phone is put back for the tests that run
    // afterwards.
    platform::Device::configure(platform::DeviceProfile::phone());
}
