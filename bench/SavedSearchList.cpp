// The saved-search list's hot path: a 1,000-search answer of the list request read into items, and the
// list screen's first screen of rows configured from them (a reload and its layout pass at the phone's
// size). Budget: 20 ms.
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Search/SavedSearchesTableViewController.h"
#include "Veltmoor/Search/ShortSavedSearch.h"
#include "WidgetBenchMain.h"
#include "platform/core/Json.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/TableView.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {

QByteArray answer(int count)
{
    QJsonArray searches;
    for (int i = 0; i < count; ++i) {
        const QDateTime created = QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC).addSecs(qint64(i) * 3600);
        searches.append(QJsonObject { { "id", 1000 + i }, { "name", QStringLiteral("Saved search number %1").arg(i) },
            { "created_at", created.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral(" +0000") },
            { "link", QStringLiteral("http://127.0.0.1/results?search_state=%1").arg(1000 + i) }, { "tile", "" },
            { "description", "" }, { "has_report", i % 7 == 0 }, { "tiles_count", i % 5 }, { "alert", i % 3 == 0 } });
    }
    return QJsonDocument(QJsonObject { { "searches", searches }, { "total", count } }).toJson(QJsonDocument::Compact);
}

// What the list request makes of an answer.
QList<std::shared_ptr<ShortSavedSearch>> read(const QByteArray& text)
{
    const std::optional<QJsonValue> value = platform::json::parse(text);
    const auto searches = value ? platform::json::arrayOfObjects(value->toObject(), u"searches") : std::nullopt;
    QList<std::shared_ptr<ShortSavedSearch>> items;
    if (!searches)
        return items;
    items.reserve(searches->size());
    for (const QJsonObject& search : *searches)
        items.append(std::make_shared<ShortSavedSearch>(search));
    return items;
}

void BM_ReadAnswerAndConfigureFirstScreen(benchmark::State& state)
{
    const QByteArray text = answer(1000);
    platform::Device::configure(platform::DeviceProfile::phone());
    Storyboard::registerScenes();
    // Nothing listens there: the screen's own list request fails at once and changes nothing measured.
    APIClient::setRootURL(QStringLiteral("http://127.0.0.1:9"));
    SavedSearchesTableViewController list;
    const QSizeF size = platform::DeviceProfile::phone().portraitSize;
    list.view()->setFrame(QRectF(QPointF(0, 0), size));
    list.view()->layoutIfNeeded();
    platform::AnimationClock::flush();
    int rows = 0;
    for (auto _ : state) {
        const QList<std::shared_ptr<ShortSavedSearch>> items = read(text);
        list.setSearchForms(items);
        list.view()->layoutIfNeeded();
        rows = int(list.tableView()->indexPathsForVisibleRows().size());
        benchmark::DoNotOptimize(rows);
    }
    state.SetLabel(QStringLiteral("%1 rows on screen").arg(rows).toStdString());
}
BENCHMARK(BM_ReadAnswerAndConfigureFirstScreen)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, platform::AnimationClock::Mode::instant);
}
