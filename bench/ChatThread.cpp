// The thread screen's hot paths over a 500-message discussion: the height of every row at the phone's and
// the tablet's width (one text layout a row, as the table asks), budget 30 ms for all of them; and a scroll
// through the whole thread a screen at a time, each step laying out and drawing the rows it brings in,
// budget 16 ms a frame.
#include "TableScroll.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/People/ChatViewController.h"
#include "WidgetBenchMain.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int messageCount = 500;

std::shared_ptr<Conversation> longDiscussion()
{
    static const QStringList bodies { "Is it still available?", "Yes! Want to see it Saturday?",
        "The light in the living room is lovely, and the kitchen was redone last year; the building has a gym, "
        "a roof deck and a full-time doorman.",
        QString::fromUtf8("שלום, האם הדירה עדיין פנויה?"), QString::fromUtf8("👍🏠"), "Ok",
        "Could we ask the sellers whether they would leave the dining table and the two bar stools?" };
    QJsonArray comments;
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-40);
    for (int i = 0; i < messageCount; ++i) {
        // Runs of one to three messages a side, a few days apart now and then.
        comments.append(QJsonObject { { "id", i + 1 }, { "body", bodies.at(i % bodies.size()) }, { "user_is_owner", (i / 2) % 3 != 0 },
            { "updated_at", start.addSecs(qint64(i) * 6000).toString("yyyy-MM-dd HH:mm") + " +0000" } });
    }
    return std::make_shared<Conversation>(QJsonObject { { "id", 1 }, { "name_to_show", "Casey Client" }, { "comments", comments } });
}

std::unique_ptr<ChatViewController> makeThread(const platform::DeviceProfile& profile)
{
    platform::Device::configure(profile);
    DeviceManager::sharedInstance().reset();
    Storyboard::registerScenes();
    APIClient::setRootURL(QStringLiteral("http://127.0.0.1:9"));
    auto chat = std::make_unique<ChatViewController>();
    chat->setConversation(longDiscussion());
    chat->view()->setFrame(QRectF(QPointF(0, 0), profile.portraitSize));
    chat->view()->layoutIfNeeded();
    platform::AnimationClock::flush();
    return chat;
}

void rowHeights(benchmark::State& state, const platform::DeviceProfile& profile)
{
    std::unique_ptr<ChatViewController> chat = makeThread(profile);
    double total = 0;
    for (auto _ : state) {
        total = 0;
        for (int row = 0; row < messageCount; ++row)
            total += chat->heightForRow(chat->tableView, platform::IndexPath { 0, row });
        benchmark::DoNotOptimize(total);
    }
    state.SetLabel(QStringLiteral("%1 rows, %2 pt").arg(messageCount).arg(qint64(total)).toStdString());
}

void BM_RowHeightsPhone(benchmark::State& state)
{
    rowHeights(state, platform::DeviceProfile::phone());
}
BENCHMARK(BM_RowHeightsPhone)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_RowHeightsTablet(benchmark::State& state)
{
    rowHeights(state, platform::DeviceProfile::tablet());
}
BENCHMARK(BM_RowHeightsTablet)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_ScrollAScreenAtATime(benchmark::State& state)
{
    std::unique_ptr<ChatViewController> chat = makeThread(platform::DeviceProfile::phone());
    platform::TableView* table = chat->tableView;
    QPixmap frame(table->size());
    double y = 0;
    for (auto _ : state)
        scrollAScreen(table, frame, y);
    state.SetLabel("per frame, phone");
}
BENCHMARK(BM_ScrollAScreenAtATime)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, platform::AnimationClock::Mode::instant);
}
