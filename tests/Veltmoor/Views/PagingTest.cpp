// The paging base screens over real tables and collections, and one page of listing results asked of
// the stand-in server (and of a recording peer for answers the server never gives).
#include "Veltmoor/Network/ViewModelError.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Views/BaseViewModel.h"
#include "Veltmoor/Views/InfiniteCollectionViewContainingViewController.h"
#include "Veltmoor/Views/InfiniteTableViewContainingViewController.h"
#include "Veltmoor/Views/InfiniteTableViewController.h"
#include "VeltmoorUI/LoadingFooter.h"
#include "platform/net/UrlError.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/TableViewCell.h"
#include "support/ScreenFixture.h"
#include "support/Tabbing.h"
#include "support/WindowInput.h"

#include "support/MarketTestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QTest>
#include <QThread>
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using platform::TableView;

// A derived screen that only records what the trigger asks for.
class PagedList : public InfiniteTableViewContainingViewController
{
public:
    QList<int> asked;
    void loadPage(int page) override { asked << page; }
};

class PagedTable : public InfiniteTableViewController
{
public:
    QList<int> asked;
    void loadNextPage(int page) override { asked << page; }
};

class PagedCollection : public InfiniteCollectionViewContainingViewController
{
public:
    QList<int> asked;
    void loadPage(int page) override { asked << page; }
};

// A table of `rows` rows of 44 points inside a 320 × 400 frame (content 44 × rows high).
TableView* makeTable(platform::View* host, int rows)
{
    struct Rows : platform::TableViewDataSource
    {
        int rows;
        int numberOfRows(TableView*, int) override { return rows; }
        platform::TableViewCell* cellForRow(TableView* table, const platform::IndexPath& path) override
        {
            return table->dequeueReusableCell(QStringLiteral("row"), path);
        }
    };
    auto* table = new TableView(QRectF(0, 0, 320, 400));
    auto* source = new Rows;
    source->rows = rows;
    QObject::connect(table, &QObject::destroyed, [source] { delete source; });
    table->setDataSource(source);
    table->registerCellClass<platform::TableViewCell>(QStringLiteral("row"));
    table->setRowHeight(44);
    host->addSubview(table);
    table->reloadData();
    table->layoutIfNeeded();
    return table;
}

} // namespace

TEST(Paging, TriggerFollowsTheRemainingDistanceAndTheFlags)
{
    struct Case
    {
        double contentHeight;
        double offset;
        bool shouldTry;
        bool loading;
        bool asks;
    };
    // Frame 400 high: remaining = content − 400 − offset, asked at 40 or less.
    const Case cases[] = {
        { 1000, 560, true, false, true }, // exactly 40 left
        { 1000, 559.5, true, false, false }, // 40.5 left
        { 1000, 600, true, false, true }, // at the very end
        { 1000, 0, true, false, false },
        { 200, 0, true, false, true }, // shorter than the frame: negative distance
        { 1000, 600, false, false, false }, // exhausted
        { 1000, 600, true, true, false }, // loading
        { 1000, 600, false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.contentHeight << " " << c.offset << " " << c.shouldTry << c.loading);
        PagedList screen;
        platform::ScrollView scroll;
        scroll.setFrame(QRectF(0, 0, 320, 400));
        scroll.setContentSize(QSizeF(320, c.contentHeight));
        // Set as data, beyond what dragging could reach, as the trigger must take any offset.
        screen.shouldTryToLoadNewPage = c.shouldTry;
        screen.isLoading = c.loading;
        scroll.setContentOffset(QPointF(0, c.offset));
        screen.asked.clear();
        screen.scrollViewDidScroll(&scroll);
        EXPECT_EQ(screen.asked, c.asks ? QList<int> { 1 } : QList<int> {});
        // The trigger leaves every paging field alone.
        EXPECT_EQ(screen.page, 1);
        EXPECT_EQ(screen.shouldTryToLoadNewPage, c.shouldTry);
        EXPECT_EQ(screen.isLoading, c.loading);
    }
}

TEST(Paging, DerivedScreenOverARealTable)
{
    PagedList screen;
    platform::View* root = screen.view();
    root->setFrame(QRectF(0, 0, 320, 400));
    TableView* table = makeTable(root, 30); // 1320 points of rows
    screen.setInfiniteTableView(table);
    table->setDelegate(&screen);

    // Far from the end nothing is asked; scrolling near it asks with the page last asked for.
    table->setContentOffset(QPointF(0, 100));
    EXPECT_TRUE(screen.asked.isEmpty());
    table->setContentOffset(QPointF(0, 900));
    EXPECT_EQ(screen.asked, QList<int> { 1 });
    // A screen that neither advances nor marks loading is asked again on every event.
    table->setContentOffset(QPointF(0, 905));
    EXPECT_EQ(screen.asked, (QList<int> { 1, 1 }));

    // Loading: the footer goes under the rows, 40 points high, with the indicator showing.
    screen.page = 2;
    screen.showFooterLoading(true);
    EXPECT_TRUE(screen.isLoading);
    EXPECT_EQ(table->tableFooterView(), screen.footerView());
    EXPECT_EQ(screen.footerView()->frame().height(), 40);
    EXPECT_FALSE(screen.loadingView()->isHiddenView());
    table->setContentOffset(QPointF(0, 920));
    EXPECT_EQ(screen.asked.size(), 2);

    // appendFooter scrolls the footer into view and sets a fresh 1 × 1 clear header each time.
    const QPointF before = table->contentOffset();
    screen.appendFooter();
    EXPECT_EQ(table->contentOffset().y(), before.y() + 40);
    ASSERT_NE(table->tableHeaderView(), nullptr);
    EXPECT_EQ(table->tableHeaderView()->frame(), QRectF(0, 0, 1, 1));
    EXPECT_EQ(table->tableHeaderView()->backgroundColor().alpha(), 0);

    // Finishing removes footer and header; the footer lives on for the next page.
    QPointer<platform::View> footer = screen.footerView();
    screen.finishLoading();
    EXPECT_FALSE(screen.isLoading);
    EXPECT_EQ(table->tableFooterView(), nullptr);
    EXPECT_EQ(table->tableHeaderView(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(footer.isNull());
    EXPECT_EQ(screen.footerView(), footer.data());
    EXPECT_EQ(screen.loadingView()->parentWidget(), footer.data());
    table->setDelegate(nullptr);
}

TEST(Paging, BottomPaddingKeepsTheFooterAttached)
{
    PagedList screen;
    screen.view()->setFrame(QRectF(0, 0, 320, 400));
    TableView* table = makeTable(screen.view(), 5);
    screen.setInfiniteTableView(table);

    // No padding: the mode stays off and finishing removes footer and header.
    screen.setFooterBottomOffset(0);
    EXPECT_FALSE(screen.requireBottomPadding());
    EXPECT_EQ(table->tableFooterView(), screen.footerView());
    screen.finishLoading();
    EXPECT_EQ(table->tableFooterView(), nullptr);
    EXPECT_EQ(table->tableHeaderView(), nullptr);

    // Padding of 49: the footer is B high when idle, B + 40 while loading, and stays after finishing.
    screen.setFooterBottomOffset(49);
    EXPECT_TRUE(screen.requireBottomPadding());
    EXPECT_TRUE(screen.loadingView()->isHiddenView());
    screen.showFooterLoading(false);
    EXPECT_EQ(screen.footerView()->frame().height(), 49);
    EXPECT_TRUE(screen.loadingView()->isHiddenView());
    screen.showFooterLoading(true);
    EXPECT_EQ(screen.footerView()->frame().height(), 89);
    EXPECT_EQ(screen.loadingView()->frame().height(), 40);
    table->layoutIfNeeded();
    EXPECT_EQ(table->contentSize().height(), 5 * 44 + 89 + 1);
    screen.finishLoading();
    EXPECT_FALSE(screen.isLoading);
    EXPECT_EQ(table->tableFooterView(), screen.footerView());
    EXPECT_NE(table->tableHeaderView(), nullptr);
}

TEST(Paging, TableGoneLeavesTheFlagsWorking)
{
    PagedList screen;
    screen.view()->setFrame(QRectF(0, 0, 320, 400));
    {
        TableView* table = makeTable(screen.view(), 5);
        screen.setInfiniteTableView(table);
        delete table;
    }
    EXPECT_EQ(screen.infiniteTableView(), nullptr);
    screen.appendFooter(); // writes "cant append footer" and changes nothing
    screen.showFooterLoading(true);
    EXPECT_TRUE(screen.isLoading);
    EXPECT_EQ(screen.footerView()->frame().height(), 40);
    screen.finishLoading();
    EXPECT_FALSE(screen.isLoading);
    screen.setFooterBottomOffset(10);
    EXPECT_TRUE(screen.requireBottomPadding());
}

TEST(Paging, TableScreenAndCollectionScreen)
{
    PagedTable table;
    TableView* view = table.tableView();
    view->setFrame(QRectF(0, 0, 320, 400));
    ASSERT_NE(table.footer(), nullptr);
    EXPECT_EQ(table.footer()->frame().height(), 40);
    platform::ScrollView scroll;
    scroll.setFrame(QRectF(0, 0, 320, 400));
    scroll.setContentSize(QSizeF(320, 420));
    table.scrollViewDidScroll(&scroll);
    EXPECT_EQ(table.asked, QList<int> { 1 });
    // No page number: nothing is asked.
    table.page.reset();
    table.scrollViewDidScroll(&scroll);
    EXPECT_EQ(table.asked.size(), 1);
    // The footer goes on and comes off, and is kept.
    table.appendFooter();
    EXPECT_EQ(view->tableFooterView(), table.footer());
    EXPECT_EQ(view->tableHeaderView(), nullptr);
    table.isLoading = true;
    table.finishLoading();
    EXPECT_FALSE(table.isLoading);
    EXPECT_EQ(view->tableFooterView(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(table.footer(), nullptr);

    // The collection base measures along its layout's direction; its trigger distance is 0.
    for (const auto direction : { platform::CollectionViewFlowLayout::ScrollDirection::vertical,
             platform::CollectionViewFlowLayout::ScrollDirection::horizontal }) {
        const bool horizontal = direction == platform::CollectionViewFlowLayout::ScrollDirection::horizontal;
        SCOPED_TRACE(horizontal);
        auto layout = std::make_unique<platform::CollectionViewFlowLayout>();
        layout->setScrollDirection(direction);
        platform::CollectionView collection(QRectF(0, 0, 300, 300), std::move(layout));
        PagedCollection screen;
        screen.setInfiniteCollectionView(&collection);
        // 1000 long along the scroll axis, 300 across it.
        collection.setContentSize(horizontal ? QSizeF(1000, 300) : QSizeF(300, 1000));
        const auto at = [&](double along) {
            collection.setContentOffset(horizontal ? QPointF(along, 0) : QPointF(0, along));
            screen.scrollViewDidScroll(&collection);
        };
        at(699);
        EXPECT_TRUE(screen.asked.isEmpty());
        at(700);
        EXPECT_EQ(screen.asked, QList<int> { 1 });
        screen.isLoading = true;
        at(700);
        EXPECT_EQ(screen.asked.size(), 1);
        screen.finishLoading();
        EXPECT_FALSE(screen.isLoading);
    }
}

// ---- One page of results

namespace {

// A seeded market big enough for several pages of the default search.
class PageFetch : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        ASSERT_TRUE(server.isRunning());
        APIClient::setRootURL(server.rootURL());
        Region::setSharedInstanceForTesting(nullptr);
        SearchModelManager::resetSharedForTesting();
    }
    void TearDown() override
    {
        SearchModelManager::resetSharedForTesting();
        server.clearFaults();
        NetworkTestBase::TearDown();
    }
    void peerAnswering(int status, const QByteArray& body)
    {
        peer.answer(status, body, { { "Content-Type", "application/json" } });
        APIClient::setRootURL(peer.rootURL());
    }

    testsupport::StandInServer server { { QStringLiteral("--seed"), QStringLiteral("--seed-size"),
        QStringLiteral("150") } };
    testsupport::LoopbackHttpServer peer;

    struct Outcome
    {
        std::optional<APIResponse<SearchResults>> response;
        int calls = 0;
        bool onMainThread = true;
    };

    std::shared_ptr<Outcome> fetch(int page, PropertySortingKey sort = PropertySortingKey::priceLowestFirst)
    {
        auto outcome = std::make_shared<Outcome>();
        lastRequest = BaseViewModel::fetch(page, sort, search, [outcome](APIResponse<SearchResults> response) {
            ++outcome->calls;
            outcome->onMainThread = QThread::currentThread() == qApp->thread();
            outcome->response = std::move(response);
        });
        return outcome;
    }

    static bool settles(const std::shared_ptr<Outcome>& outcome)
    {
        const bool arrived = testsupport::waitUntil([&] { return outcome->calls > 0; });
        // Exactly once.
        EXPECT_FALSE(testsupport::waitUntil([&] { return outcome->calls > 1; }, 50));
        return arrived;
    }

    SearchModel search;
    APIClient::RequestHandle lastRequest;
};

std::vector<qint64> idsOf(const SearchResults& results)
{
    std::vector<qint64> ids;
    for (const auto& property : results.properties)
        ids.push_back(property->objectId().toLongLong());
    return ids;
}

} // namespace

TEST_F(PageFetch, PagesAgreeWithADirectReadingOfTheMarket)
{
    // The direct reading: the same search in one long page, asked of the server by hand.
    QJsonObject whole = SearchModel(search).searchJsonParams(1, PropertySortingKey::priceLowestFirst);
    whole.insert(QStringLiteral("per_page"), 100);
    const auto reply = server.request("POST", QStringLiteral("/search/fetch"), QJsonDocument(whole).toJson());
    ASSERT_EQ(reply.status, 200);
    std::vector<qint64> expected;
    const QJsonArray directAnswer = QJsonDocument::fromJson(reply.body).array();
    for (const QJsonValue& listing : directAnswer.at(1).toArray())
        expected.push_back(listing.toObject().value(QStringLiteral("id")).toInteger());
    ASSERT_GT(expected.size(), 20u) << "the market should fill more than one page";

    auto first = fetch(1);
    EXPECT_NE(lastRequest, nullptr); // handed back before any answer
    EXPECT_EQ(first->calls, 0);
    ASSERT_TRUE(settles(first));
    EXPECT_TRUE(first->onMainThread);
    ASSERT_TRUE(first->response->isSuccess());
    const SearchResults& page1 = first->response->value();
    EXPECT_EQ(page1.total, int(expected.size()));
    EXPECT_EQ(page1.totalPages, int((expected.size() + 19) / 20));
    EXPECT_EQ(page1.searchID, directAnswer.at(0).toObject().value(QStringLiteral("id")).toInt());
    ASSERT_EQ(page1.properties.size(), 20);
    for (qsizetype i = 1; i < page1.properties.size(); ++i)
        EXPECT_LE(*page1.properties[i - 1]->listingPrice, *page1.properties[i]->listingPrice);

    std::vector<qint64> paged = idsOf(page1);
    for (int page = 2; page <= page1.totalPages; ++page) {
        auto next = fetch(page);
        ASSERT_TRUE(settles(next));
        ASSERT_TRUE(next->response->isSuccess());
        const std::vector<qint64> ids = idsOf(next->response->value());
        paged.insert(paged.end(), ids.begin(), ids.end());
    }
    EXPECT_EQ(paged, expected);

    // Past the end: an empty page, still a page.
    auto beyond = fetch(page1.totalPages + 1);
    ASSERT_TRUE(settles(beyond));
    ASSERT_TRUE(beyond->response->isSuccess());
    EXPECT_TRUE(beyond->response->value().properties.isEmpty());
    EXPECT_EQ(beyond->response->value().total, page1.total);
}

TEST_F(PageFetch, FailuresComeBackOnceAndAsTheyWere)
{
    // Server faults arrive as the server layer reports them.
    struct Fault
    {
        QJsonObject fault;
        int code;
    };
    for (const Fault& f : { Fault { { { "status", 503 } }, 503 },
             Fault { { { "garble", true } }, platform::UrlError::cannotParseResponse } }) {
        SCOPED_TRACE(QJsonDocument(f.fault).toJson().toStdString());
        server.setFault(QStringLiteral("/search/fetch"), f.fault);
        auto outcome = fetch(1);
        ASSERT_TRUE(settles(outcome));
        ASSERT_TRUE(outcome->response->isError());
        EXPECT_EQ(outcome->response->error().code, f.code);
        server.clearFaults();
    }

    // Answers the server never gives, from a recording peer.
    struct Answer
    {
        const char* body;
        int code;
        const char* message;
    };
    for (const Answer& a : { Answer { "[]", -1, "Wrong response format" },
             Answer { R"({"total_entries": 1})", -1, "Wrong response format" },
             Answer { R"({"success": true})", -1, "Wrong response format" },
             Answer { R"([[1, 2], []])", -1, "Can't parse listing fetch response" },
             Answer { R"([{"total_entries": 1}])", -1, "Can't parse listing fetch response" } }) {
        SCOPED_TRACE(a.body);
        peerAnswering(200, a.body);
        auto outcome = fetch(1);
        ASSERT_TRUE(settles(outcome));
        ASSERT_TRUE(outcome->response->isError());
        const platform::Error& error = outcome->response->error();
        EXPECT_EQ(error.code, a.code);
        EXPECT_EQ(error.domain, QStringLiteral("com.veltmoor.app.viewModel"));
        EXPECT_EQ(error.userInfo.value(ViewModelError::messageKey).toString(), QString::fromUtf8(a.message));
    }

    // Page 0 and below go out as they are.
    peer.requests.clear();
    for (int page : { 0, -3 }) {
        auto outcome = fetch(page);
        ASSERT_TRUE(settles(outcome));
    }
    ASSERT_EQ(peer.requests.size(), 2);
    EXPECT_EQ(QJsonDocument::fromJson(peer.requests[0].body).object().value("page").toInt(), 0);
    EXPECT_EQ(QJsonDocument::fromJson(peer.requests[1].body).object().value("page").toInt(), -3);
}

TEST_F(PageFetch, StandInRefusalOfPageZeroComesBackUnchanged)
{
    QJsonObject body = SearchModel(search).searchJsonParams(0, PropertySortingKey::priceLowestFirst);
    const auto direct = server.request("POST", QStringLiteral("/search/fetch"), QJsonDocument(body).toJson());
    auto outcome = fetch(0);
    ASSERT_TRUE(settles(outcome));
    if (direct.status == 200) {
        // Accepted as it is: the same page as the direct reading.
        ASSERT_TRUE(outcome->response->isSuccess());
        EXPECT_EQ(outcome->response->value().properties.size(),
            QJsonDocument::fromJson(direct.body).array().at(1).toArray().size());
    } else {
        ASSERT_TRUE(outcome->response->isError());
        EXPECT_EQ(outcome->response->error().code, direct.status);
    }
}

TEST_F(PageFetch, CancelledRequestCompletesOnceLater)
{
    server.setFault(QStringLiteral("/search/fetch"), markettest::slowAnswer());
    auto outcome = fetch(1);
    ASSERT_NE(lastRequest, nullptr);
    lastRequest->cancel();
    // Never inside cancel(): the caller is still in the middle of its own work there.
    EXPECT_EQ(outcome->calls, 0);
    ASSERT_TRUE(settles(outcome));
    EXPECT_TRUE(outcome->onMainThread);
    ASSERT_TRUE(outcome->response->isError());
    EXPECT_EQ(outcome->response->error().code, platform::UrlError::cancelled);
}

// The scrolling keys of a hardware keyboard, sent to the window, move a paged list as the wheel does and ask
// for the next page where the wheel would: nothing far from the end, the next page once End (or enough Page
// Downs) brings the end near; on both devices.
TEST(Paging, TheScrollingKeysAskForTheNextPageWhereTheWheelWould)
{
    for (const platform::DeviceProfile& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        SCOPED_TRACE(profile.idiom == platform::UserInterfaceIdiom::phone ? "phone" : "tablet");
        struct Way
        {
            const char* name;
            std::function<void(QWindow*, TableView*)> toTheEnd;
        };
        const QList<Way> ways {
            { "End", [](QWindow* window, TableView*) { QTest::keyClick(window, Qt::Key_End); } },
            { "Page Down", [](QWindow* window, TableView*) {
                 for (int i = 0; i < 5; ++i)
                     QTest::keyClick(window, Qt::Key_PageDown);
             } },
            { "the wheel", [](QWindow* window, TableView* table) {
                 for (int i = 0; i < 20; ++i)
                     uitest::wheel(table, QPointF(100, 100), QPoint(0, -360));
                 Q_UNUSED(window);
             } },
        };
        for (const Way& way : ways) {
            SCOPED_TRACE(way.name);
            uitest::ScreenFixture fixture(profile);
            auto* screen = new PagedList;
            fixture.show(screen);
            TableView* table = makeTable(screen->view(), 30); // 1320 points of rows in 400
            table->show();
            screen->setInfiniteTableView(table);
            table->setDelegate(screen);
            fixture.screen->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.screen.get()));
            QWindow* window = uitest::windowHandleOf(table);
            // The list's first row takes the focus as the screen appears, and a key sent at once meets it there as
            // one sent later does: Down moves it to the second row, in sight, and the list stays.
            QTest::keyClick(window, Qt::Key_Down);
            QWidget* focused = QApplication::focusWidget();
            platform::TableViewCell* second = table->cellForRow(platform::IndexPath(0, 1));
            EXPECT_TRUE(second && focused && (focused == second || second->isAncestorOf(focused)))
                << "Down moves the focus from the first row to the second: on " << uitest::describeView(focused).toStdString();
            EXPECT_EQ(table->contentOffset().y(), 0);
            // With the focus on nothing, the scrolling keys move the list itself.
            uitest::fromNoFocus();
            QTest::keyClick(window, Qt::Key_Down);
            EXPECT_GT(table->contentOffset().y(), 0) << "Down moves the list";
            EXPECT_TRUE(screen->asked.isEmpty()) << "far from the end nothing is asked";
            way.toTheEnd(window, table);
            EXPECT_FALSE(screen->asked.isEmpty()) << "near the end the next page is asked";
            if (!screen->asked.isEmpty())
                EXPECT_EQ(screen->asked.first(), 1);
            table->setDelegate(nullptr);
        }
    }
}
