// The calendar pickers' hot paths: the month calendar opening on the span from 1 January 1980 to today (its
// sections and month layouts, the shown month's page with the dates and positions of its 42 days) and then
// moving one month (the data it works out; and, beside it, with its widgets); and the date-and-time picker listing its
// day strip over its default span of about 14,600 days. Budgets: 5 ms and 100 ms (release build); a
// page of the calendar with its widgets, drawn, 8 ms.
#include "Veltmoor/ChronellPicker/ChronellPicker.h"
#include "Veltmoor/TesselCalendar/TesselCalendar/CalendarView/CalendarView.h"
#include "WidgetBenchMain.h"

#include "platform/core/Calendar.h"
#include "platform/core/Clock.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/CollectionView.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

struct Span : CalendarViewDataSource
{
    QDateTime first = QDateTime(QDate(1980, 1, 1), QTime(0, 0));
    QDateTime last = platform::Calendar::current().endOfDay(platform::Clock::now()).value();
    QDateTime startDate() override { return first; }
    QDateTime endDate() override { return last; }
};

// What the picker works out as it opens: the sections of the span and every month's layout (as the grid asks
// on a reload), today's month and the dates and positions of its 42 days; then one month back.
void BM_CalendarOpenAndMoveOneMonth(benchmark::State& state)
{
    Span span;
    const QDateTime today = platform::Clock::now();
    CalendarView calendar(QRectF(0, 0, 390, 420));
    calendar.calendar = platform::Calendar::current();
    calendar.dataSource = &span;
    platform::CollectionView* grid = calendar.collectionView();
    for (auto _ : state) {
        const int sections = calendar.numberOfSections(grid);
        for (int section = 0; section < sections; ++section)
            calendar.numberOfItems(grid, section);
        calendar.setDisplayDate(today);
        const auto path = calendar.indexPathForDate(today);
        int found = 0;
        for (int item = 0; item < 42 && path; ++item) {
            const auto date = calendar.dateFromIndexPath(platform::IndexPath(path->section, item));
            found += date && calendar.indexPathForDate(*date).has_value();
        }
        calendar.goToPreviousMonth();
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(calendar.displayDate);
    }
}
BENCHMARK(BM_CalendarOpenAndMoveOneMonth)->Unit(benchmark::kMillisecond);

// The same with the widgets: the calendar built, laid out and drawn on today's page, then paged back a month.
void BM_CalendarViewOpenAndPage(benchmark::State& state)
{
    Span span;
    const QDateTime today = platform::Clock::now();
    for (auto _ : state) {
        CalendarView calendar(QRectF(0, 0, 390, 420));
        calendar.calendar = platform::Calendar::current();
        calendar.dataSource = &span;
        calendar.show();
        calendar.layoutIfNeeded();
        calendar.collectionView()->layoutIfNeeded();
        calendar.setDisplayDate(today);
        calendar.collectionView()->layoutIfNeeded();
        calendar.goToPreviousMonth();
        calendar.collectionView()->layoutIfNeeded();
        benchmark::DoNotOptimize(calendar.displayDate);
    }
}
BENCHMARK(BM_CalendarViewOpenAndPage)->Unit(benchmark::kMillisecond);

// One frame of paging: the calendar built once, then each round paged back a month, laid out and drawn, as a
// swipe shows it. The day cells are the grid's, reused from page to page. Budget: 8 ms (release build).
void BM_CalendarPageAMonthAndDraw(benchmark::State& state)
{
    Span span;
    CalendarView calendar(QRectF(0, 0, 390, 420));
    calendar.calendar = platform::Calendar::current();
    calendar.dataSource = &span;
    calendar.show();
    calendar.layoutIfNeeded();
    calendar.collectionView()->layoutIfNeeded();
    calendar.setDisplayDate(platform::Clock::now());
    calendar.collectionView()->layoutIfNeeded();
    QImage canvas(390, 420, QImage::Format_ARGB32_Premultiplied);
    int pages = 0;
    for (auto _ : state) {
        // Back through the span and forward again, never past its ends.
        if (++pages % 400 < 200)
            calendar.goToPreviousMonth();
        else
            calendar.goToNextMonth();
        calendar.collectionView()->layoutIfNeeded();
        QPainter painter(&canvas);
        calendar.render(&painter);
        painter.end();
        platform::AnimationClock::flush();
    }
    state.counters["cells"] = calendar.collectionView()->cellWidgetCount();
}
BENCHMARK(BM_CalendarPageAMonthAndDraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ChronellDayStrip(benchmark::State& state)
{
    const QDateTime now = platform::Clock::now();
    const QDateTime first = now.addSecs(-ChronellPicker::defaultReachSeconds);
    const QDateTime last = now.addSecs(ChronellPicker::defaultReachSeconds);
    ChronellPicker picker;
    for (auto _ : state) {
        picker.fillDates(first, last);
        benchmark::DoNotOptimize(picker.dates.size());
    }
    state.counters["days"] = double(picker.dates.size());
}
BENCHMARK(BM_ChronellDayStrip)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, platform::AnimationClock::Mode::instant);
}
