// The contact list's hot paths: 2,000 contacts in five groups arranged into their sections after a load
// (sections, sorts, both filters, the intersection and the table's reload and layout at the phone's size),
// budget 20 ms; and a name typed keystroke by keystroke with one group switched off (the text filter, the
// group filter's intersection and the table's reload and layout for each keystroke), budget 5 ms a keystroke;
// and the arranged list scrolled a screen at a time (the rows that come in laid out, the table drawn),
// budget 8.3 ms a frame.
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/People/VeltmoorContact.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "TableScroll.h"
#include "WidgetBenchMain.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <QJsonObject>

#include <QPixmap>

#include <algorithm>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int contactCount = 2000;
constexpr int groupCount = 5;
const QString typedName = QStringLiteral("marguerite");

VeltmoorUserListViewController::Contacts contacts()
{
    static const QStringList first { "Ada", "Marguerite", "Bruno", "chloé", "Dmitri", "Élise", "Farah", "Gus", "Hana",
        "Ivo", "Jun", "Kai", "Lior", "Mona", "Nils", "Oona", "Pia", "Quinn", "Rosa", "Sven", "Tomás", "Uma", "Vik",
        "Wren", "Xiu", "Yara", "Zed", "ßeta", "#Team", "Øystein", "Margo" };
    static const QStringList last { "Abbott", "Marguerite", "Baker", "Castillo", "Dunn", "Eriksen", "Fong", "García",
        "Holt", "Ibsen", "Jónsdóttir", "Kowalski", "Lind", "Moreau", "Nakamura", "Okafor", "Petrov", "Quist",
        "Rahman", "Silva", "Tanaka", "Ueda", "Vance", "Weiss", "Xu", "Young", "Zimmer" };
    VeltmoorUserListViewController::Contacts all;
    all.reserve(contactCount);
    for (int i = 0; i < contactCount; ++i) {
        const QJsonObject user { { "id", 100000 + i }, { "first_name", first.at(i % first.size()) },
            { "last_name", last.at((i / first.size()) % last.size()) }, { "email", QStringLiteral("c%1@example.com").arg(i) } };
        all.append(std::make_shared<VeltmoorContact>(
            QJsonObject { { "id", i + 1 }, { "list", QJsonObject { { "id", 1 + i % groupCount } } }, { "user", user } }));
    }
    return all;
}

// A broker's list at the phone's size, loaded with the contacts and groups without a request.
std::unique_ptr<VeltmoorUserListViewController> makeList()
{
    platform::Device::configure(platform::DeviceProfile::phone());
    Storyboard::registerScenes();
    // Nothing listens there; nothing is requested anyway, the list counting as loaded.
    APIClient::setRootURL(QStringLiteral("http://127.0.0.1:9"));
    Testing::AsBroker = true;
    auto list = std::make_unique<VeltmoorUserListViewController>();
    list->refreshData = false;
    list->didLoadContacts = true;
    list->view()->setFrame(QRectF(QPointF(0, 0), platform::DeviceProfile::phone().portraitSize));
    list->view()->layoutIfNeeded();
    for (int g = 1; g <= groupCount; ++g)
        list->clientGroupsByIdentifier.insert(g, ClientGroup { QStringLiteral("Group %1").arg(g), g });
    list->allContacts = contacts();
    list->resetContactsGroupDisplayStatus();
    list->updateGroupMembershipCounts();
    platform::AnimationClock::flush();
    return list;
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
