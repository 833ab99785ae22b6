/*
 * Drives a CalendarView, and the date picker screen built on it, with a clock fixed at 10 March
 * 2026, 15:30 local time, and compares what they show and report as local days. CalendarTest::make
 * gives the view a Span to read its first and last day from and, if wanted, a Listener that writes
 * down the delegate calls. Picker adds the screen: open() shows it for a device, tap() picks a day
 * through the calendar's grid, and reports collects what the selection handler hears. Clock,
 * device profile, scene registry and cell shape are shared by the whole program, so tests set what
 * they need and put changes back.
 */
#pragma once
// The month calendar and the calendar picker screen, shared by the two programs that run them with the device
// in a zone far west (UTC-10) and far east (UTC+14) of UTC: days picked at month and year edges must come back
// as the same calendar days. Each program sets TZ before anything reads the zone and defines CALENDAR_ZONE.
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Extension/Date.h"
#include "Veltmoor/Search/DatePickerViewController.h"
#include "Veltmoor/TesselCalendar/TesselCalendar/CalendarView/CalendarDayCell.h"
#include "Veltmoor/TesselCalendar/TesselCalendar/CalendarView/CalendarFlowLayout.h"
#include "Veltmoor/TesselCalendar/TesselCalendar/CalendarView/CalendarHeaderView.h"
#include "Veltmoor/TesselCalendar/TesselCalendar/CalendarView/CalendarView.h"
#include "Veltmoor/TesselCalendar/TesselCalendar/CalendarView/EventsLoader.h"
#include "VeltmoorUtils/Extension/UIColor.h"

#include "platform/core/Clock.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Window.h"

#include "VeltmoorUI/KitTestSupport.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

namespace calendartest {

using platform::IndexPath;

// Takes the date and time in the device's zone. The same numbers are a different instant in each
// of the two programs, but the same calendar day, which is what the tests compare.
inline QDateTime local(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// The first and last day the calendar may show. A test can change the fields at any time; the view
// takes the new days up after reloadData. Nothing here keeps first before last, and one test
// relies on that.
struct Span : CalendarViewDataSource
{
    Span(QDateTime first, QDateTime last)
        : first(std::move(first))
        , last(std::move(last))
    {
    }
    QDateTime first;
    QDateTime last;
    QDateTime startDate() override { return first; }
    QDateTime endDate() override { return last; }
};

// Turns each call into one line of text, so a test can compare the order of the calls and their
// values in one go.
struct Listener : CalendarViewDelegate
{
    QStringList log;
    // The answer to the next question whether a day may be selected.
    bool allow = true;
    bool calendarCanSelectDate(CalendarView*, const QDateTime& date) override
    {
        // Written before the answer is given, so a refused day leaves its line too.
        log << QStringLiteral("can %1").arg(date.date().toString(Qt::ISODate));
        return allow;
    }
    void calendarDidScrollToMonth(CalendarView*, const QDateTime& date) override
    {
        log << QStringLiteral("month %1").arg(date.date().toString(Qt::ISODate));
    }
    void calendarDidSelectDate(
        CalendarView* calendar, const QDateTime& date, const QList<CalendarEvent>& events) override
    {
        // The last number is the size of the selection at the moment of the call, which shows
        // whether the view changes its list before or after telling the delegate.
        log << QStringLiteral("select %1 %2 %3")
                   .arg(date.date().toString(Qt::ISODate))
                   .arg(events.size())
                   .arg(calendar->selectedDates.size());
    }
    void calendarDidDeselectDate(CalendarView* calendar, const QDateTime& date) override
    {
        log << QStringLiteral("deselect %1 %2")
                   .arg(date.date().toString(Qt::ISODate))
                   .arg(calendar->selectedDates.size());
    }
};

class CalendarTest : public kittest::KitTest
{
protected:
    void SetUp() override
    {
        kittest::KitTest::SetUp();
        // Animations reach their end at once, so positions and presented screens can be checked
        // without waiting.
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
        // Makes 10 March 2026 today. The afternoon hour matters as well: a comparison that forgot
        // to drop the time of day would treat today differently from midnight.
        platform::Clock::setNow(local(2026, 3, 10, 15, 30));
    }
    void TearDown() override
    {
        // The clock is shared, so the real time is put back for whatever runs next.
        platform::Clock::reset();
        kittest::KitTest::TearDown();
    }
    // A calendar of 350 by 390 points (days 50 by 50) over `span`, in the device's zone, laid out.
    std::unique_ptr<CalendarView> make(Span& span, Listener* listener = nullptr)
    {
        // The header takes 90 of the 390 points, which leaves 300 for six rows of 50; seven
        // columns of 50 make up the 350.
        auto view = std::make_unique<CalendarView>(QRectF(0, 0, 350, 390));
        view->calendar = platform::Calendar::current();
        // The span belongs to the caller and has to outlive the view that reads from it.
        view->dataSource = &span;
        view->delegate = listener;
        view->show();
        // The outer layout comes first because it gives the grid its frame; the grid can then lay
        // out its cells within it.
        view->layoutIfNeeded();
        view->collectionView()->layoutIfNeeded();
        return view;
    }
};

} // namespace calendartest

using namespace calendartest;

TEST_F(CalendarTest, GridGeometry)
{
    Span span { local(2026, 1, 1), local(2026, 12, 31) };
    auto view = make(span);
    EXPECT_EQ(view->headerView()->frame(), QRectF(0, 0, 350, 90));
    EXPECT_EQ(view->collectionView()->frame(), QRectF(0, 90, 350, 300));
    CalendarFlowLayout* layout = view->flowLayout();
    EXPECT_EQ(layout->itemSize(), QSizeF(50, 50));
    // The corner of one day by month and place in the grid. It dereferences the attributes, so it
    // must be asked for items that exist.
    const auto at = [&](int section, int item) {
        return layout->layoutAttributesForItem(IndexPath(section, item))->frame.topLeft();
    };
    // An item's column is item % 7 and its row item / 7: item 41 is column 6 in row 5, at (300,
    // 250). Each month starts 350 points further right, so item 8 of section 1 is at 350 + 50 =
    // 400 in row 1.
    EXPECT_EQ(at(0, 0), QPointF(0, 0));
    EXPECT_EQ(at(0, 6), QPointF(300, 0));
    EXPECT_EQ(at(0, 7), QPointF(0, 50));
    EXPECT_EQ(at(0, 41), QPointF(300, 250));
    EXPECT_EQ(at(2, 0), QPointF(700, 0));
    EXPECT_EQ(at(1, 8), QPointF(400, 50));
    EXPECT_EQ(layout->contentSize(), QSizeF(350 * 12, 300));
    // The frames do not depend on the rectangle asked for.
    const auto inPage = layout->layoutAttributesForElements(QRectF(350, 0, 350, 300));
    // One page of six weeks by seven days. The neighbouring months touch the rectangle at 350 and
    // 700 but are not included.
    EXPECT_EQ(inPage.size(), 42);
    const auto frames = [](const QList<platform::CollectionViewLayoutAttributes>& list) {
        QList<QRectF> result;
        for (const auto& a : list)
            result << a.frame;
        return result;
    };
    EXPECT_EQ(frames(inPage), frames(layout->layoutAttributesForElements(QRectF(350, 0, 350, 300))));
    EXPECT_EQ(inPage.first().frame, QRectF(350, 0, 50, 50));
    // Pages are now stacked 300 points apart: section 2 starts at 600, and item 9 of section 1 is
    // at 2 * 50 = 100 across and 300 + 50 = 350 down.
    view->setDirection(platform::CollectionViewFlowLayout::ScrollDirection::vertical);
    EXPECT_EQ(at(2, 0), QPointF(0, 600));
    EXPECT_EQ(at(1, 9), QPointF(100, 350));
    // The header: month strip on top, Monday to Sunday below.
    CalendarHeaderView* header = view->headerView();
    EXPECT_EQ(header->monthLabel()->frame(), QRectF(0, 0, 350, 29));
    const auto days = header->dayLabelContainerView()->subviews();
    ASSERT_EQ(days.size(), 7);
    // The day labels take the lower half of the 90 point header, one column of 50 each.
    EXPECT_EQ(days.first()->geometry(), QRect(0, 45, 50, 45));
    EXPECT_EQ(days.last()->geometry(), QRect(300, 45, 50, 45));
}

TEST_F(CalendarTest, SectionsMonthsAndDimmedDays)
{
    Span span { local(2026, 3, 10), local(2026, 5, 20) };
    auto view = make(span);
    EXPECT_EQ(view->collectionView()->numberOfSections(), 3);
    // March 2026 begins on a Sunday: the last column.
    EXPECT_EQ(view->monthInfoForSection.value(0), (CalendarView::MonthInfo { 6, 31 }));
    // The item is the column of the first day plus the day minus one: 6 + 0 = 6 for the 1st and 6
    // + 30 = 36 for the 31st. The time of day plays no part, so one minute before midnight is
    // still the 31st.
    EXPECT_EQ(view->indexPathForDate(local(2026, 3, 1)), IndexPath(0, 6));
    EXPECT_EQ(view->indexPathForDate(local(2026, 3, 31, 23, 59)), IndexPath(0, 36));
    // The places before the 1st belong to the month before: item 0 lies six days ahead of 1 March.
    EXPECT_EQ(view->dateFromIndexPath(IndexPath(0, 0)), local(2026, 2, 23));
    // June 2026 begins on a Monday.
    EXPECT_EQ(view->getMonthInfo(local(2026, 6, 1))->firstDay, 0);
    // Days before the start and after the end are dimmed, not hidden.
    const auto cellFor = [&](const QDateTime& date) {
        // Gives null for a day outside the calendar, and also when no cell exists for it at the
        // moment.
        const auto path = view->indexPathForDate(date);
        return path ? qobject_cast<CalendarDayCell*>(view->collectionView()->cellForItem(*path)) : nullptr;
    };
    // The span starts on the 10th, so these two are the last day outside it and the first one
    // inside.
    CalendarDayCell* ninth = cellFor(local(2026, 3, 9));
    CalendarDayCell* tenth = cellFor(local(2026, 3, 10));
    ASSERT_TRUE(ninth && tenth);
    EXPECT_EQ(ninth->alpha(), 0.6);
    EXPECT_EQ(tenth->alpha(), 1.0);
    // A dimmed day cannot be chosen, so it takes no touch either: nothing on the screen looks pressable and
    // ignores a click (the month of a span that ends today has such days on every date but its last).
    EXPECT_FALSE(ninth->isUserInteractionEnabled());
    EXPECT_TRUE(tenth->isUserInteractionEnabled());
    EXPECT_EQ(tenth->textLabel()->text(), "10");
    // Follows the fixed clock, not the start of the span, though here both are the 10th.
    EXPECT_TRUE(tenth->isToday());
    EXPECT_EQ(tenth->description(), "<DayCell (text:\"10\")>");

    span.last = local(2026, 5, 5);
    view->reloadData();
    view->collectionView()->layoutIfNeeded();
    // The number of months follows the day as well as the month: from 10 March to 20 May there are
    // two whole months and three sections, to 5 May one whole month and two sections.
    EXPECT_EQ(view->collectionView()->numberOfSections(), 2);
    // A cell used again for a day that has left the span is dimmed and untouchable as well.
    view->setDisplayDate(local(2026, 4, 1), false);
    view->collectionView()->layoutIfNeeded();
    CalendarDayCell* sixteenth = cellFor(local(2026, 4, 16));
    ASSERT_TRUE(sixteenth);
    EXPECT_TRUE(sixteenth->alpha() == 1.0 && sixteenth->isUserInteractionEnabled());
    // Moves the end to the day before the 16th, which was open to a touch until now.
    span.last = local(2026, 4, 15);
    view->reloadData();
    // April is brought back on screen after the reload, so that its cells exist when they are
    // asked for.
    view->setDisplayDate(local(2026, 4, 1), false);
    view->collectionView()->layoutIfNeeded();
    // Both cells are looked up anew, as a reload may give a day a different cell from the one it
    // had.
    CalendarDayCell* fifteenth = cellFor(local(2026, 4, 15));
    sixteenth = cellFor(local(2026, 4, 16));
    ASSERT_TRUE(fifteenth && sixteenth);
    EXPECT_TRUE(fifteenth->alpha() == 1.0 && fifteenth->isUserInteractionEnabled());
    EXPECT_TRUE(sixteenth->alpha() == 0.6 && !sixteenth->isUserInteractionEnabled());
}

TEST_F(CalendarTest, AStartAfterTheEndGivesAnEmptyCalendar)
{
    Span span { local(2026, 5, 1), local(2026, 4, 1) };
    auto view = make(span);
    // Having no months is a valid state: looking up a day gives nothing, and selecting one leaves
    // the selection empty.
    EXPECT_EQ(view->collectionView()->numberOfSections(), 0);
    EXPECT_FALSE(view->indexPathForDate(local(2026, 4, 15)));
    view->selectDate(local(2026, 4, 15));
    EXPECT_TRUE(view->selectedDates.isEmpty());
}

TEST_F(CalendarTest, SelectionTogglesAndTellsTheDelegateInOrder)
{
    Span span { local(2026, 1, 1), local(2026, 12, 31) };
    Listener listener;
    auto view = make(span, &listener);
    // Drops what was logged while the view was being made.
    listener.log.clear();
    view->selectDate(local(2026, 3, 12));
    view->selectDate(local(2026, 3, 14));
    EXPECT_EQ(view->selectedDates, QList<QDateTime>({ local(2026, 3, 12), local(2026, 3, 14) }));
    view->selectDate(local(2026, 3, 12)); // selecting a selected day takes it out
    view->deselectDate(local(2026, 3, 20)); // deselecting one that is not selected adds it
    // (Each reload also names the first month again, as its first day's cell is made anew.)
    listener.log.removeIf([](const QString& line) { return line.startsWith(QLatin1String("month")); });
    // A newly selected day is in the list before the delegate hears of it, so the first count is
    // 1. A deselected day is still there when it is told, so the count is 2. No line starts with
    // "can": selectDate from code does not ask for permission.
    EXPECT_EQ(listener.log,
        QStringList(
            { "select 2026-03-12 0 1", "select 2026-03-14 0 2", "deselect 2026-03-12 2", "select 2026-03-20 0 2" }));
    // The days stay in the order they were added, and the index paths keep step with them.
    EXPECT_EQ(view->selectedDates, QList<QDateTime>({ local(2026, 3, 14), local(2026, 3, 20) }));
    EXPECT_EQ(view->selectedIndexPaths.size(), 2);
    // A refused tap changes nothing.
    listener.allow = false;
    listener.log.clear();
    // A tap takes the way a user would and does ask the delegate, which is why a "can" line
    // appears here and no "select" follows.
    view->collectionView()->tapItem(*view->indexPathForDate(local(2026, 3, 25)));
    listener.log.removeIf([](const QString& line) { return line.startsWith(QLatin1String("month")); });
    EXPECT_EQ(listener.log, QStringList({ "can 2026-03-25" }));
    EXPECT_EQ(view->selectedDates.size(), 2);
}

TEST_F(CalendarTest, PagingNamesTheMonthOnScreen)
{
    Span span { local(2026, 1, 15), local(2026, 3, 20) };
    Listener listener;
    auto view = make(span, &listener);
    EXPECT_EQ(view->headerView()->monthLabel()->text(), QLocale().monthName(1).toUpper());
    // Two pages of 350 points, which puts March on screen.
    view->collectionView()->setContentOffset(QPointF(700, 0));
    // Called by hand in place of the end of a swipe. This is where the view reads its position and
    // names the month.
    view->scrollViewDidEndDecelerating(view->collectionView());
    EXPECT_EQ(view->headerView()->monthLabel()->text(), QLocale().monthName(3).toUpper());
    // Paging sets the display date to the first of the month, whatever day the span starts or ends
    // on.
    EXPECT_EQ(view->displayDate, local(2026, 3, 1));
    EXPECT_TRUE(listener.log.contains("month 2026-03-01"));
    view->goToNextMonth(); // April lies after the end
    EXPECT_EQ(view->displayDate, local(2026, 3, 1));
    // Halfway between February and March: 525 / 350 = 1.5, of which the whole part counts, so the
    // month is February.
    view->collectionView()->setContentOffset(QPointF(525, 0));
    EXPECT_EQ(view->dateFromScrollViewPosition(), local(2026, 2, 1));
    view->setDisplayDate(local(2026, 1, 31));
    // Set from code, the display date keeps its day, while the page shown is that of its month.
    EXPECT_EQ(view->displayDate, local(2026, 1, 31));
    EXPECT_EQ(view->collectionView()->contentOffset(), QPointF(0, 0));
    // Extended to the end of the year, so that the last check has a twelfth page to go to.
    span.last = local(2026, 12, 31);
    view->reloadData();
    view->collectionView()->layoutIfNeeded();
    view->goToNextMonth(); // the last day of February
    EXPECT_EQ(view->headerView()->monthLabel()->text(), QLocale().monthName(2).toUpper());
    EXPECT_EQ(view->collectionView()->contentOffset(), QPointF(350, 0));
    // The ends of the span are inside it; a second outside is not.
    view->setDisplayDate(span.first.addSecs(-1));
    // The date one second before the start was refused, and the page stays on February.
    EXPECT_EQ(view->collectionView()->contentOffset(), QPointF(350, 0));
    view->setDisplayDate(span.last);
    EXPECT_EQ(view->collectionView()->contentOffset(), QPointF(350 * 11, 0));
}

TEST_F(CalendarTest, DayCellLooks)
{
    struct Case
    {
        QSizeF size;
        CalendarView::Style::CellShapeOptions shape;
        QRectF frame;
        double radius;
    };
    // The background keeps 3 points of space on each side. Round takes the shorter side of what is
    // left: in a 50 by 40 cell that is 34, centred at (50 - 34) / 2 = 8, with half of it, 17, as
    // the radius. Square and Bevel fill the whole 44 by 34.
    const QList<Case> cases = {
        { { 50, 50 }, CalendarView::Style::CellShapeOptions::Round(), { 3, 3, 44, 44 }, 22 },
        { { 50, 40 }, CalendarView::Style::CellShapeOptions::Round(), { 8, 3, 34, 34 }, 17 },
        { { 50, 40 }, CalendarView::Style::CellShapeOptions::Square(), { 3, 3, 44, 34 }, 0 },
        { { 50, 40 }, CalendarView::Style::CellShapeOptions::Bevel(6), { 3, 3, 44, 34 }, 6 },
    };
    for (const Case& c : cases) {
        // The shape is a setting shared by all cells, so it is set before this cell is made and
        // laid out.
        CalendarView::Style::CellShape = c.shape;
        CalendarDayCell cell;
        cell.setFrame(QRectF(QPointF(0, 0), c.size));
        cell.layoutIfNeeded();
        EXPECT_EQ(cell.bgView()->frame(), c.frame);
        EXPECT_EQ(cell.bgView()->cornerRadius(), c.radius);
    }
    // Put back to round, both for the checks below and for the tests that run later in the same
    // program.
    CalendarView::Style::CellShape = CalendarView::Style::CellShapeOptions::Round();
    EXPECT_TRUE(CalendarView::Style::CellShape.isRound());
    CalendarDayCell cell;
    cell.setFrame(QRectF(0, 0, 50, 50));
    cell.layoutIfNeeded();
    // A dot of 4 points centred across the cell: 25 - 2 = 23. It stays hidden until the day has
    // events.
    EXPECT_EQ(cell.dotsView()->frame(), QRectF(23, 38, 4, 4));
    EXPECT_TRUE(cell.dotsView()->isHiddenView());
    cell.setEventsCount(3);
    EXPECT_FALSE(cell.dotsView()->isHiddenView());
    cell.setIsToday(true);
    EXPECT_EQ(cell.bgView()->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(cell.bgView()->borderWidth(), 1);
    EXPECT_EQ(cell.textLabel()->textColor(), UIColor::tradewindLight());
    // Selection outweighs today: the same setIsToday call now gives a filled background without a
    // border, where it gave white with a border before.
    cell.setSelected(true);
    cell.setIsToday(true);
    EXPECT_EQ(cell.bgView()->backgroundColor(), UIColor::tradewindLight());
    EXPECT_EQ(cell.bgView()->borderWidth(), 0);
    cell.setSelected(false);
    EXPECT_EQ(cell.textLabel()->textColor(), QColor(96, 96, 96));
    EXPECT_EQ(cell.description(), "<DayCell (text:\" \")>");
}

TEST_F(CalendarTest, EventsLandOnTheirDays)
{
    Span span { local(2026, 3, 1), local(2026, 4, 30) };
    auto view = make(span);
    // Two events fall on the same day and one lies before the span, to see how they are grouped
    // and what happens to one without a place in the grid.
    view->setEvents({ { "Open house", local(2026, 3, 12, 10), local(2026, 3, 12, 12) },
        { "Closing", local(2026, 3, 12, 15), local(2026, 3, 12, 16) },
        { "Before", local(2026, 1, 2), local(2026, 1, 2) } });
    const IndexPath twelfth = *view->indexPathForDate(local(2026, 3, 12));
    EXPECT_EQ(view->eventsByIndexPath.value(twelfth).size(), 2);
    // There is one key, so the January event was left out and not put on some nearby day.
    EXPECT_EQ(view->eventsByIndexPath.size(), 1);
    // Lets pending work run and lays the grid out again before the cell is asked for its count.
    testsupport::settle();
    view->collectionView()->layoutIfNeeded();
    auto* cell = qobject_cast<CalendarDayCell*>(view->collectionView()->cellForItem(twelfth));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->eventsCount(), 2);

    bool completed = false;
    EventsLoader::load(local(2026, 1, 1), local(2026, 12, 31), [&](const auto&) { completed = true; });
    testsupport::settle({ .postedSoFar = true });
    EXPECT_FALSE(completed);
    // One day means less than 24 hours from start to end, not the same date: 10:00 to 09:59 the
    // next day is 23 hours 59 minutes and counts, exactly 24 hours does not.
    EXPECT_TRUE((EKEvent { local(2026, 3, 1, 10), local(2026, 3, 1, 18) }.isOneDay()));
    EXPECT_TRUE((EKEvent { local(2026, 3, 1, 10), local(2026, 3, 2, 9, 59) }.isOneDay()));
    EXPECT_FALSE((EKEvent { local(2026, 3, 1, 10), local(2026, 3, 2, 10) }.isOneDay()));
    // The second position is not included: places 1, 2 and 3 of "abcdef" give "bcd", and two equal
    // positions give nothing.
    EXPECT_EQ(CalendarText::subscript(QStringLiteral("abcdef"), 1, 4), "bcd");
    EXPECT_EQ(CalendarText::subscript(QStringLiteral("abcdef"), 2, 2), "");
    // Positions count characters as a reader sees them. The "a" and the accent that combines with
    // it are one, so position 1 is "b".
    EXPECT_EQ(CalendarText::subscript(QStringLiteral("a\u0301bc"), 1, 3), "bc");
}

// ---- the picker screen

namespace calendartest {

// Shows the picker the way the app does on either kind of device, and keeps what it reports. A
// test may open more than one picker in turn; each open() takes the previous screen down.
class Picker : public CalendarTest
{
protected:
    void SetUp() override
    {
        CalendarTest::SetUp();
        // Starts from an empty registry, so that the picker comes from the scenes registered here.
        platform::SceneRegistry::shared().clear();
        Storyboard::registerScenes();
    }
    void TearDown() override
    {
        // The screen goes first, while the device it was built for is still configured; the phone
        // profile is put back after that for the next test.
        m_fixture.reset();
        platform::Device::configure(platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        CalendarTest::TearDown();
    }
    // Opens the picker as its callers do: in a presented stack on the phone, pushed on the tablet.
    DatePickerViewController* open(
        const platform::DeviceProfile& profile, const std::function<void(DatePickerViewController*)>& configure)
    {
        // The old screen is removed before the device changes beneath it. Pickers from an earlier
        // open() must not be used after this.
        m_fixture.reset();
        platform::Device::configure(profile);
        DeviceManager::sharedInstance().reset();
        m_fixture = std::make_unique<uitest::ScreenFixture>(profile);
        m_caller = new platform::ViewController;
        m_navigation = new platform::NavigationController(m_caller);
        m_fixture->show(m_navigation);
        // A scene that cannot be made gives null, which each test checks before it goes on.
        DatePickerViewController* picker = Storyboard::Instantiate::DatePickerVC();
        if (!picker)
            return nullptr;
        // The default span runs from 1980 to the last moment of today, so today itself can still
        // be picked.
        picker->dates = { local(1980, 1, 1), platform::Calendar::current().endOfDay(platform::Clock::now()).value() };
        // A cleared date is reported as "nil", so a reset can be told from a missing call.
        picker->selectionHandler = [this](const std::optional<QDateTime>& date, bool start) {
            reports << QStringLiteral("%1 %2").arg(
                date ? date->toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("nil"), start ? "start" : "end");
        };
        // Runs after the defaults and before the picker is shown, so a test can replace the span
        // and the dates before the screen reads them.
        configure(picker);
        if (DeviceManager::sharedInstance().iPhone())
            m_caller->present(new platform::NavigationController(picker), true);
        else
            m_navigation->pushViewController(picker, false);
        testsupport::settle();
        return picker;
    }
    // The phone asks whether anything is still presented, the tablet compares pointers. Neither
    // reads the picker, so this can be called after it has closed and gone.
    bool isOpen(DatePickerViewController* picker) const
    {
        return DeviceManager::sharedInstance().iPhone() ? m_caller->presentedViewController() != nullptr
                                                        : m_navigation->topViewController() == picker;
    }
    // False means that the day has no place in the calendar. The day's month need not be the one
    // on screen.
    static bool tap(DatePickerViewController* picker, const QDateTime& day)
    {
        const auto path = picker->calendarView->indexPathForDate(day);
        if (!path)
            return false;
        picker->calendarView->collectionView()->tapItem(*path);
        testsupport::settle();
        return true;
    }
    void gallery(const QString& name, const QString& device)
    {
        testsupport::settle();
        kittest::saveGallery(name, device, { { name, m_fixture->screen.get() } }, m_fixture->screen->width());
    }

    std::unique_ptr<uitest::ScreenFixture> m_fixture;
    // Set anew by each open() and belonging to the screen it shows; nothing here deletes them.
    platform::ViewController* m_caller = nullptr;
    platform::NavigationController* m_navigation = nullptr;
    // Not emptied by open(), so a test that opens or taps several times clears it in between.
    QStringList reports;
};

inline QList<std::pair<QString, platform::DeviceProfile>> profiles()
{
    return { { QStringLiteral("phone"), platform::DeviceProfile::phone() },
        { QStringLiteral("tablet"), platform::DeviceProfile::tablet() } };
}

} // namespace calendartest

TEST_F(Picker, OpensOnTheStartDatesMonthWithTheYearStripFromTheSpan)
{
    DatePickerViewController* picker = open(platform::DeviceProfile::phone(), [](DatePickerViewController* p) {
        p->minimumDate = local(2019, 3, 5);
        p->dateType = DateType::start;
    });
    ASSERT_TRUE(picker);
    // The strip runs from the year of the first date, 1980, to that of the fixed clock, 2026.
    EXPECT_EQ(picker->years().first(), 1980);
    EXPECT_EQ(picker->years().last(), 2026);
    EXPECT_EQ(picker->yearPickerView->titleOfItem(0), " 1980 ");
    // The titles carry a space on each side, which is part of the text.
    EXPECT_EQ(picker->yearPickerView->titleOfItem(picker->yearPickerView->selectedItem()), " 2019 ");
    EXPECT_EQ(Date::month(*picker->calendarView->displayDate), 3);
    // A start date set beforehand is shown as selected, but as the user has not chosen it, the
    // handler hears nothing.
    EXPECT_EQ(picker->calendarView->selectedDates, QList<QDateTime>({ local(2019, 3, 5) }));
    EXPECT_EQ(picker->segmentedControl->selectedSegmentIndex(), 0);
    EXPECT_TRUE(picker->viewDidAppearOnce);
    EXPECT_TRUE(reports.isEmpty());
    // Paging to another year moves the strip; picking a year moves the calendar.
    const int y2021 = int(picker->years().indexOf(2021));
    // Calls the strip's delegate method directly, as a user's choice of a year would.
    picker->didSelectItem(picker->yearPickerView, y2021);
    testsupport::settle();
    EXPECT_EQ(Date::year(*picker->calendarView->displayDate), 2021);
    EXPECT_EQ(picker->yearPickerView->selectedItem(), y2021);
}

TEST_F(Picker, ARangeAtYearAndMonthEdgesComesBackOnTheSameDaysAndCloses)
{
    for (const auto& [device, profile] : profiles()) {
        SCOPED_TRACE(device.toStdString());
        reports.clear();
        DatePickerViewController* picker
            = open(profile, [](DatePickerViewController* p) { p->dateType = DateType::start; });
        ASSERT_TRUE(picker);
        // Midnight on this day in UTC+14 is 10:00 on 30 December in UTC, so a day taken through
        // UTC would come back one early, and here in another month after the next tap.
        ASSERT_TRUE(tap(picker, local(2025, 12, 31)));
        EXPECT_EQ(picker->segmentedControl->selectedSegmentIndex(), 1) << "the mode moves on to the end";
        EXPECT_TRUE(isOpen(picker));
        picker->calendarView->goToNextMonth();
        testsupport::settle();
        // The second day closes the picker, which may be gone by the time the tap returns: the days it came back
        // with are what its handler heard, and the picker itself is only compared, never read again.
        QPointer<DatePickerViewController> alive(picker);
        ASSERT_TRUE(tap(picker, local(2026, 1, 1)));
        // Each day is reported once and in the order of the taps, with the mode it was chosen in.
        EXPECT_EQ(reports, QStringList({ "2025-12-31 start", "2026-01-01 end" }));
        if (alive) {
            EXPECT_EQ(Date::year(*alive->minimumDate), 2025);
            EXPECT_EQ(Date::month(*alive->maximumDate), 1);
        }
        EXPECT_FALSE(isOpen(picker)) << "both dates set: the picker closed";
    }
}

TEST_F(Picker, GalleryWithARangeChosen)
{
    for (const auto& [device, profile] : profiles()) {
        DatePickerViewController* picker = open(profile, [](DatePickerViewController* p) {
            p->minimumDate = local(2026, 2, 9);
            p->maximumDate = local(2026, 2, 20);
            p->dateType = DateType::end;
        });
        ASSERT_TRUE(picker);
        // A range is selected as its two ends; the days between the 9th and the 20th are not in
        // the list.
        EXPECT_EQ(picker->calendarView->selectedDates.size(), 2);
        // Both programs run this test, but one of them saves the pictures, so they do not write
        // the same ones twice.
        if (QStringLiteral(CALENDAR_ZONE) == QLatin1String("west"))
            gallery(QStringLiteral("date-picker"), device);
        DatePickerViewController* single = open(profile, [](DatePickerViewController* p) {
            p->showSingleDatePicker = true;
            p->dateType = DateType::start;
        });
        ASSERT_TRUE(single);
        // With a single date there is no start or end to switch between, and the bar has no button
        // on the right.
        EXPECT_TRUE(single->segmentedControl->isHiddenView());
        EXPECT_FALSE(single->navigationItem()->rightBarButtonItem());
        if (QStringLiteral(CALENDAR_ZONE) == QLatin1String("west"))
            gallery(QStringLiteral("date-picker-single"), device);
    }
}

TEST_F(Picker, SingleDateModeReportsTheFirstDay)
{
    DatePickerViewController* picker = open(platform::DeviceProfile::phone(), [](DatePickerViewController* p) {
        p->showSingleDatePicker = true;
        p->dateType = DateType::start;
    });
    ASSERT_TRUE(picker);
    ASSERT_TRUE(tap(picker, local(2026, 3, 1)));
    // One tap is enough and is reported as the start; no end follows.
    EXPECT_EQ(reports, QStringList({ "2026-03-01 start" }));
}

TEST_F(Picker, OutOfOrderTapsAlertOrRestart)
{
    DatePickerViewController* picker = open(platform::DeviceProfile::phone(), [](DatePickerViewController* p) {
        // With just the end set, to the 10th, a start on the 20th would turn the range round.
        p->maximumDate = local(2026, 2, 10);
        p->dateType = DateType::start;
    });
    ASSERT_TRUE(picker);
    ASSERT_TRUE(tap(picker, local(2026, 2, 20)));
    // The alert may be presented by the picker or by the navigation controller around it, so both
    // are looked at.
    auto* alert = dynamic_cast<AlertController*>(picker->presentedViewController());
    if (!alert)
        alert = dynamic_cast<AlertController*>(picker->navigationController()->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "PLEASE SELECT A DIFFERENT DATE");
    EXPECT_EQ(alert->message(), "START DATE MUST COME BEFORE END DATE");
    // The refused day was not kept as the start.
    EXPECT_FALSE(picker->minimumDate);
    alert->dismiss(false);
    testsupport::settle();

    // Both chosen: a start after the end starts again with that day.
    picker = open(platform::DeviceProfile::phone(), [](DatePickerViewController* p) {
        p->minimumDate = local(2026, 2, 1);
        p->maximumDate = local(2026, 2, 10);
        p->dateType = DateType::start;
    });
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->calendarView->selectedDates.size(), 2);
    reports.clear();
    ASSERT_TRUE(tap(picker, local(2026, 2, 25)));
    // Both old dates are reported as cleared before the new start, so a listener that follows the
    // calls ends up with the 25th and no end.
    EXPECT_EQ(reports, QStringList({ "nil start", "nil end", "2026-02-25 start" }));
    // With a new start in place the picker waits for the end and stays open.
    EXPECT_EQ(picker->segmentedControl->selectedSegmentIndex(), 1);
    EXPECT_TRUE(isOpen(picker));

    reports.clear();
    // The button clears in the same order, start and then end, without a new date after it.
    picker->refreshButtonTouched();
    EXPECT_EQ(reports, QStringList({ "nil start", "nil end" }));
    EXPECT_TRUE(picker->calendarView->selectedDates.isEmpty());
}

TEST_F(Picker, TappingTheStartAgainInEndModeMakesAOneDayRange)
{
    DatePickerViewController* picker = open(platform::DeviceProfile::tablet(), [](DatePickerViewController* p) {
        p->minimumDate = local(2026, 2, 28);
        p->dateType = DateType::end;
    });
    ASSERT_TRUE(picker);
    // The day is already selected, yet the tap is not taken as removing it: it becomes the end as
    // well, and with both dates set the picker closes.
    ASSERT_TRUE(tap(picker, local(2026, 2, 28)));
    EXPECT_EQ(reports, QStringList({ "2026-02-28 end" }));
    EXPECT_FALSE(isOpen(picker));
}

TEST_F(Picker, MonthButtonsHideAtTheEndsOfTheSpanAndAnEmptySpanRefusesEverything)
{
    DatePickerViewController* picker = open(platform::DeviceProfile::phone(), [](DatePickerViewController* p) {
        p->dates = { local(2025, 11, 3), local(2026, 1, 20, 23, 59, 59) };
        p->dateType = DateType::start;
        // Opens the picker on November, the first month of the span, so there is no month to go
        // back to.
        p->minimumDate = local(2025, 11, 10);
    });
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->previousMonthButton->isHiddenView());
    EXPECT_FALSE(picker->nextMonthButton->isHiddenView());
    // The buttons follow the date passed in, so the last month can be checked without paging to
    // it.
    picker->showMonthButtons(local(2026, 1, 5));
    EXPECT_TRUE(picker->nextMonthButton->isHiddenView());
    EXPECT_FALSE(picker->previousMonthButton->isHiddenView());

    DatePickerViewController* empty = open(platform::DeviceProfile::phone(), [](DatePickerViewController* p) {
        // Removes the default span that open() had filled in.
        p->dates.clear();
        p->dateType = DateType::start;
    });
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->yearPickerView->numberOfItems(), 0);
    // Even today is refused when there is no span for it to lie in.
    EXPECT_FALSE(empty->calendarCanSelectDate(empty->calendarView, platform::Clock::now()));
}
