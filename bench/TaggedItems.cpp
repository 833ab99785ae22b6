// The tags screen's items pane: a page of 50 items of a tag carrying 2,000 items over the 20,000-listing
// market, from the request to the parsed entities, through the app's own client against the stand-in
// (budget 20 ms), and apart the app's share of it: the answer's bytes decoded and read into entities; and
// the pane appending a page of 50 to a list of 1,000 rows (rows inserted in one batch,
// the visible ones laid out; budget 5 ms); and the 1,000 rows scrolled a screen at a time (budget 8.3 ms
// a frame).
//
//   bench_TaggedItems [--seed-size N]     # 20,000 listings by default
#include "BenchServer.h"
#include "TableScroll.h"
#include "WidgetBenchMain.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Tags/TagsViewController.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/net/HttpTransport.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <iostream>

namespace {

constexpr int kTaggedItems = 2000;
const QString kTagName = QStringLiteral("Bench shortlist");

QString g_root;
std::optional<Tag> g_tag;

// One authorised request of the set-up; the answer's JSON, or nothing.
std::optional<QJsonValue> call(platform::HttpMethod method, const QString& path, const QJsonObject& body,
    const QByteArray& token)
{
    platform::HttpRequest request;
    request.method = method;
    request.url = QUrl(g_root + path);
    request.headers = { { "Accept", "application/json" }, { "Content-Type", "application/json" } };
    if (!token.isEmpty())
        request.headers.append({ "authorization", token });
    if (path.startsWith(QLatin1String("/__admin/")))
        request.headers.append({ "X-Veltmoor-Admin-Key", benchserver::adminKey() });
    if (method == platform::HttpMethod::Post)
        request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    request.responseMode = platform::HttpRequest::ResponseMode::Json;
    QEventLoop loop;
    std::optional<QJsonValue> answer;
    platform::HttpTransport::shared().send(std::move(request), [&](const platform::HttpResponse& response) {
        if (response.succeeded() && response.statusCode / 100 == 2)
            answer = response.json;
        loop.quit();
    });
    loop.exec();
    return answer;
}

// A user whose one tag carries 2,000 listings of the market, signed in for the app's client.
bool prepareUser()
{
    const auto created = call(platform::HttpMethod::Post, QStringLiteral("/__admin/users"),
        QJsonObject { { "email", "bench-tags@example.com" }, { "password", "password-for-bench" },
            { "first_name", "Bench" } },
        {});
    if (!created)
        return false;
    const QByteArray token = created->toObject().value("authentication_token").toString().toUtf8();
    auto user = std::make_shared<User>(created->toObject().value("user").toObject());
    user->setAuthToken(QString::fromUtf8(token));
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    int tagged = 0;
    for (int id = 1; tagged < kTaggedItems && id < 100000; ++id) {
        const QJsonObject body { { "tag", QJsonObject { { "type", "Listing" }, { "id", QString::number(id) },
                                              { "tags", QJsonArray { kTagName } } } } };
        if (call(platform::HttpMethod::Post, QStringLiteral("/tags/add_tag"), body, token))
            ++tagged;
    }
    const auto tags = call(platform::HttpMethod::Get, QStringLiteral("/tags"), {}, token);
    if (!tags || tagged < kTaggedItems)
        return false;
    for (const QJsonValue& value : tags->toArray()) {
        if (const std::optional<Tag> tag = Tag::fromRawData(value.toObject()); tag && tag->originalName == kTagName)
            g_tag = tag;
    }
    return g_tag.has_value();
}

void PageOfFiftyFromRequestToEntities(benchmark::State& state)
{
    if (!g_tag) {
        state.SkipWithError("the tagged market could not be prepared");
        return;
    }
    TagsViewModel model;
    int page = 1;
    for (auto _ : state) {
        QEventLoop loop;
        bool ok = false;
        model.fetchEntities(
            page, { *g_tag },
            [&] {
                ok = true;
                loop.quit();
            },
            [&](const platform::Error&) { loop.quit(); });
        loop.exec();
        if (!ok || model.entities.isEmpty()) {
            state.SkipWithError("a page failed");
            return;
        }
        // Pages 1 to 40 in turn; page 1 starts the list again.
        page = page % (kTaggedItems / 50) + 1;
    }
    state.counters["items"] = double(model.totalEntities);
}
BENCHMARK(PageOfFiftyFromRequestToEntities)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The app's work on a page that has arrived: the answer's bytes decoded as the transport does, then
// read into entities as the pane does. The bytes are those of page 2 as the stand-in gives them.
void PageOfFiftyAnswerToEntities(benchmark::State& state)
{
    if (!g_tag) {
        state.SkipWithError("the tagged market could not be prepared");
        return;
    }
    TagsViewModel fetching;
    QByteArray bytes;
    QEventLoop loop;
    APIClient::getTaggedItemsV2(
        fetching.entitiesParameters(2, 50, { *g_tag }, std::nullopt),
        [&](const QJsonObject& answer) {
            bytes = QJsonDocument(answer).toJson(QJsonDocument::Compact);
            loop.quit();
        },
        [&](const platform::Error&) { loop.quit(); });
    loop.exec();
    if (bytes.isEmpty()) {
        state.SkipWithError("no page came");
        return;
    }
    qsizetype read = 0;
    for (auto _ : state) {
        const std::optional<QJsonValue> answer = platform::decodeJsonAnswer(bytes);
        TagsViewModel model;
        model.takeEntitiesAnswer(1, answer.value_or(QJsonValue()).toObject());
        read = model.entities.size();
        benchmark::DoNotOptimize(model.entities);
    }
    state.counters["entities"] = double(read);
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(PageOfFiftyAnswerToEntities)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Every item of the tag, fetched once; fewer when the tagged market could not be prepared.
const QList<Entity>& allItems()
{
    static const QList<Entity> all = [] {
        if (!g_tag)
            return QList<Entity>();
        // Page by page: the stand-in answers at most 100 items a page, however many are asked for.
        TagsViewModel model;
        for (int page = 1; model.entities.size() < kTaggedItems; ++page) {
            const qsizetype before = model.entities.size();
            QEventLoop loop;
            model.fetchEntities(page, 100, { *g_tag }, std::nullopt, [&] { loop.quit(); },
                [&](const platform::Error&) { loop.quit(); });
            loop.exec();
            if (model.entities.size() <= before)
                break;
        }
        return model.entities;
    }();
    return all;
}

// The phone's tags screen showing the first 1,000 items of the tag.
struct ThousandItems
{
    ThousandItems()
        : window(new platform::Window(&screen))
        , navigation(Storyboard::Instantiate::TagsVC())
        , tags(qobject_cast<TagsViewController*>(navigation->viewControllers().first()))
    {
        window->setRootViewController(navigation.get());
        window->makeKeyAndVisible();
        platform::AnimationClock::advance(1000);
        tags->setCellType(TagsViewController::CellType::entity);
        tags->viewModel()->entities = allItems().mid(0, 1000);
        tags->tableView()->reloadData();
    }
    ~ThousandItems() { window->setRootViewController(nullptr); }

    platform::Screen screen;
    platform::Window* window;
    std::unique_ptr<platform::NavigationController> navigation;
    TagsViewController* tags;
};

// The tags screen showing 1,000 tagged items, scrolled to the end, gets the next page; twenty pages in a
// row, so the list grows from 1,000 to 2,000 rows.
void AppendAPageToAThousandRows(benchmark::State& state)
{
    if (allItems().size() < kTaggedItems) {
        state.SkipWithError("the tagged market could not be prepared");
        return;
    }
    ThousandItems shown;
    platform::TableView* table = shown.tags->tableView();
    int rows = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        table->setContentOffset(QPointF(0, std::max(0.0, table->contentSize().height() - table->frame().height())));
        table->layoutIfNeeded();
        rows += 50;
        const QList<Entity> loaded = allItems().mid(0, rows);
        state.ResumeTiming();
        shown.tags->displayNewlyFetchedEntities(loaded);
        table->layoutIfNeeded();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(AppendAPageToAThousandRows)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The 1,000 items scrolled a screen at a time (the rows that come in laid out, the table drawn), budget
// 8.3 ms a frame.
void ScrollAThousandItemsAScreenAtATime(benchmark::State& state)
{
    if (allItems().size() < kTaggedItems) {
        state.SkipWithError("the tagged market could not be prepared");
        return;
    }
    ThousandItems shown;
    scrollScreens(state, shown.tags->tableView(), 2);
    state.SetLabel("per frame, phone");
}
BENCHMARK(ScrollAThousandItemsAScreenAtATime)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    const int seedSize = benchserver::takeSeedSize(argc, argv, 20000);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    Storyboard::registerScenes();
    DeviceManager::sharedInstance().reset();
    QTemporaryDir folder;
    QProcess server;
    const std::optional<QString> root = benchserver::startSeeded(server, QDir(folder.path()), seedSize);
    if (!root) {
        std::cerr << "bench_TaggedItems: the stand-in did not start\n";
        return 1;
    }
    g_root = *root;
    APIClient::setRootURL(g_root);
    if (!prepareUser())
        std::cerr << "bench_TaggedItems: the tagged market could not be prepared\n";
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    UserManager::sharedManager().purgeCurrentUser();
    server.terminate();
    server.waitForFinished(10000);
    return 0;
}
