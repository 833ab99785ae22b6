// Scrolling a 10,000-row table a screen at a time: re-tiling (recycling and configuring the rows that came
// into view) plus painting the table, per step.
#include "WidgetBenchMain.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/TableView.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

// Rows answers the table's questions from a string list, so the row count follows that list. The
// benchmark moves the offset by one viewport height per iteration, paints into an image, then
// reports the cell count and memory growth as counters.
struct Rows : platform::TableViewDataSource
{
    QStringList texts;
    int numberOfRows(platform::TableView*, int) override { return int(texts.size()); }
    platform::TableViewCell* cellForRow(platform::TableView* t, const platform::IndexPath& p) override
    {
        auto* cell = t->dequeueReusableCell(QStringLiteral("row"), p);
        // A dequeued cell may still show an earlier row, so both labels are set on every call; row
        // 3 gets "3000" as its detail.
        cell->textLabel()->setText(texts[p.row]);
        cell->detailTextLabel()->setText(QString::number(p.row * 1000));
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::disclosureIndicator);
        return cell;
    }
};

// Peak, not current, resident size, in kilobytes on Linux; it never falls, so a difference shows
// only new highs.
long residentKb()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void ScrollTenThousandRowsAScreenAtATime(benchmark::State& state)
{
    // Declared before the table, so it is destroyed after the table that points to it.
    Rows rows;
    for (int i = 0; i < 10000; ++i)
        rows.texts << QStringLiteral("Listing %1").arg(i);
    platform::TableView table(QRectF(0, 0, 375, 667));
    table.registerCellClass<platform::TableViewCell>(QStringLiteral("row"));
    table.setDataSource(&rows);
    table.reloadData();
    table.show();
    QImage canvas(375, 667, QImage::Format_ARGB32_Premultiplied);
    const qreal maxY = table.maximumContentOffset().y();
    qreal y = 0;
    long startKb = 0;
    int steps = 0;
    for (auto _ : state) {
        y += 667;
        // With a maxY of 1000, y goes 667, then 1334, which wraps to 0.
        if (y > maxY)
            y = 0;
        table.setContentOffset(QPointF(0, y));
        QPainter painter(&canvas);
        table.render(&painter);
        painter.end();
        // The baseline waits until step 50, leaving earlier warm-up allocations out of the growth.
        if (++steps == 50)
            startKb = residentKb();
    }
    state.counters["cells"] = table.cellWidgetCount();
    state.counters["rssGrowthKb"] = double(residentKb() - startKb);
}
BENCHMARK(ScrollTenThousandRowsAScreenAtATime)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
