// The contact list's hot paths: 2,000 contacts in five groups arranged into their sections after a load
// (sections, sorts, both filters, the intersection and the table's reload and layout at the phone's size),
// budget 20 ms; and a name typed keystroke by keystroke with one group switched off (the text filter, the
// group filter's intersection and the table's reload and layout for each keystroke), budget 5 ms a keystroke;
// and the arranged list scrolled a screen at a time (the rows that come in laid out, the table drawn),
// budget 8.3 ms a frame.
#include "ContactListBench.h"
#include "TableScroll.h"
#include "WidgetBenchMain.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <QPixmap>

#include <algorithm>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int contactCount = 2000;
constexpr int groupCount = 5;
const QString typedName = QStringLiteral("marguerite");

std::unique_ptr<VeltmoorUserListViewController> makeList()
{
    return contactbench::makeList(contactCount, groupCount);
}

void BM_ArrangeAfterLoad(benchmark::State& state)
{
    std::unique_ptr<VeltmoorUserListViewController> list = makeList();
    int sections = 0;
    for (auto _ : state) {
        list->reloadMasterTableData();
        list->view()->layoutIfNeeded();
        sections = list->clientsTable()->numberOfSections();
        benchmark::DoNotOptimize(sections);
    }
    state.SetLabel(QStringLiteral("%1 contacts, %2 sections").arg(contactCount).arg(sections).toStdString());
}
BENCHMARK(BM_ArrangeAfterLoad)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_TypeANameWithAGroupOff(benchmark::State& state)
{
    std::unique_ptr<VeltmoorUserListViewController> list = makeList();
    list->groupDisplayStateByID[3] = false;
    list->filterDataByGroup();
    list->reloadMasterTableData();
    int rows = 0;
    int keystroke = 0;
    for (auto _ : state) {
        // One keystroke an iteration: the name grows a letter at a time and starts over once complete.
        const int typed = keystroke++ % int(typedName.size()) + 1;
        list->applySearchText(typedName.left(typed));
        list->view()->layoutIfNeeded();
        rows = list->clientsTable()->numberOfSections() ? list->clientsTable()->numberOfRows(0) : 0;
        benchmark::DoNotOptimize(rows);
    }
    state.SetLabel(QStringLiteral("per keystroke, group 3 off").toStdString());
}
BENCHMARK(BM_TypeANameWithAGroupOff)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);


void BM_ScrollAScreenAtATime(benchmark::State& state)
{
    std::unique_ptr<VeltmoorUserListViewController> list = makeList();
    list->reloadMasterTableData();
    list->view()->layoutIfNeeded();
    platform::TableView* table = list->clientsTable();
    QPixmap frame(table->size());
    double y = 0;
    for (auto _ : state)
        scrollAScreen(table, frame, y);
    state.SetLabel("per frame, phone");
}
BENCHMARK(BM_ScrollAScreenAtATime)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, platform::AnimationClock::Mode::instant);
}
