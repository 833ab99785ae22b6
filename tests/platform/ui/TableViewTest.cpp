#include "platform/ui/TableView.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/ListBatchUpdate.h"
#include "platform/ui/SwipeActionsView.h"
#include "platform/ui/TableViewHeaderFooterView.h"

#include "support/WindowInput.h"
#include "support/Settle.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Rows are strings; sections are lists.
struct Model : TableViewDataSource, TableViewDelegate
{
    QList<QStringList> sections;
    QHash<IndexPath, qreal> heights;
    QList<IndexPath> selectedCalls;
    std::optional<IndexPath> refuse;
    int cellRequests = 0;

    int numberOfSections(TableView*) override { return int(sections.size()); }
    int numberOfRows(TableView*, int s) override { return int(sections.value(s).size()); }
    TableViewCell* cellForRow(TableView* t, const IndexPath& p) override
    {
        ++cellRequests;
        auto* cell = t->dequeueReusableCell("row", p);
        cell->textLabel()->setText(sections[p.section][p.row]);
        return cell;
    }
    QString titleForHeader(TableView*, int s) override { return QStringLiteral("Section %1").arg(s); }
    qreal heightForRow(TableView* t, const IndexPath& p) override { return heights.value(p, t->rowHeight()); }
    std::optional<IndexPath> willSelectRow(TableView*, const IndexPath& p) override
    {
        if (refuse && *refuse == p)
            return std::nullopt;
        return p;
    }
    void didSelectRow(TableView*, const IndexPath& p) override { selectedCalls << p; }
    QList<SwipeAction> trailingSwipeActions(TableView*, const IndexPath&) override
    {
        SwipeAction del;
        del.title = QStringLiteral("              ");
        del.patternImage = QImage(8, 8, QImage::Format_ARGB32);
        del.patternImage.fill(Qt::red);
        del.handler = [this](const SwipeAction&, IndexPath p, std::function<void(bool)> done) {
            deleted << p;
            done(true);
        };
        return { del };
    }
    QList<IndexPath> deleted;
};

QStringList rows(const QString& prefix, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << prefix + QString::number(i);
    return out;
}

class TableViewTest : public ::testing::Test
{
protected:
    TableViewTest()
        : table(QRectF(0, 0, 320, 440))
    {
        AnimationClock::setMode(AnimationClock::Mode::manual);
        View::setAnimationsEnabled(false);
        table.registerCellClass<TableViewCell>("row");
        table.setSectionHeaderHeight(0);
        model.sections = { rows("a", 1000) };
        table.setDataSource(&model);
        table.setDelegate(&model);
        table.reloadData();
        table.show();
    }
    ~TableViewTest() override
    {
        View::setAnimationsEnabled(true);
        AnimationClock::flush();
        AnimationClock::setMode(AnimationClock::Mode::realTime);
    }
    QString text(const IndexPath& p) { return table.cellForRow(p) ? table.cellForRow(p)->textLabel()->text() : "-"; }

    Model model;
    TableView table;
};

} // namespace

TEST_F(TableViewTest, OnlyVisibleRowsAreRealisedAndCellsAreReused)
{
    EXPECT_EQ(table.contentSize().height(), 1000 * 44);
    EXPECT_EQ(table.visibleCells().size(), 10);
    for (int step = 0; step < 50; ++step)
        table.setContentOffset(QPointF(0, step * 440 + 13));
    EXPECT_LE(table.visibleCells().size(), 11);
    EXPECT_LE(table.cellWidgetCount(), 22); // one screen on, one in the pool
    const auto visible = table.indexPathsForVisibleRows();
    EXPECT_EQ(visible.first(), IndexPath(0, (49 * 440 + 13) / 44));
    EXPECT_EQ(text(visible.first()), "a" + QString::number(visible.first().row));
}

TEST_F(TableViewTest, NearZeroHeightsTakeNoRoomAndAreNotRealised)
{
    model.heights[{ 0, 1 }] = 2.2250738585072014e-308;
    model.heights[{ 0, 2 }] = 80;
    table.reloadData();
    EXPECT_EQ(table.rectForRow({ 0, 1 }).height(), 0);
    EXPECT_EQ(table.rectForRow({ 0, 2 }), QRectF(0, 44, 320, 80));
    EXPECT_EQ(table.cellForRow({ 0, 1 }), nullptr);
    EXPECT_EQ(table.indexPathForRow(QPointF(10, 50)), IndexPath(0, 2));
}

TEST_F(TableViewTest, HeadersFootersAndTableHeaderViewTakeTheirPlace)
{
    table.setSectionHeaderHeight(TableView::automaticDimension);
    auto* header = new View(QRectF(0, 0, 10, 100));
    table.setTableHeaderView(header);
    table.reloadData();
    EXPECT_EQ(table.rectForHeader(0), QRectF(0, 100, 320, 28));
    ASSERT_NE(table.headerView(0), nullptr);
    EXPECT_EQ(table.rectForRow({ 0, 0 }).top(), 128);
    header->setFrame(QRectF(0, 0, 320, 1)); // shrunk after install
    table.layoutIfNeeded();
    testsupport::settle();
    table.layoutIfNeeded();
    EXPECT_EQ(table.rectForRow({ 0, 0 }).top(), 29);
}

// A plain table whose headers float holds the header of the section being read at its top, over the rows that
// scroll under it: a small turn of the wheel took the first section's title away while its rows were still on
// screen. The section's end pushes its header up, and the next one takes the top. Without floating a header
// goes with its rows.
TEST_F(TableViewTest, APlainTablesHeaderStaysAtTheTopWhileItsSectionIsSeen)
{
    model.sections = { rows("a", 20), rows("b", 20), rows("c", 20) };
    table.setSectionHeaderHeight(TableView::automaticDimension);
    table.setSectionHeadersFloat(true);
    table.reloadData();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    table.layoutIfNeeded();
    // The section whose header the display draws at the table's top edge (-1: none), and where it stands.
    const auto drawnAtTop = [&](int* top = nullptr) {
        const QWidget* hit = table.childAt(QPoint(160, 4));
        for (int s = 0; s < table.numberOfSections(); ++s) {
            View* header = table.headerView(s);
            if (header && hit && (hit == header || header->isAncestorOf(hit))) {
                if (top)
                    *top = header->mapTo(&table, QPoint(0, 0)).y();
                return s;
            }
        }
        return -1;
    };
    ASSERT_EQ(drawnAtTop(), 0);
    const qreal sectionEnd = table.rectForSection(0).bottom();

    uitest::wheel(&table, QPointF(160, 200), QPoint(0, -120));
    ASSERT_GT(table.contentOffset().y(), 0);
    ASSERT_LT(table.contentOffset().y(), sectionEnd - 28);
    int top = -1;
    EXPECT_EQ(drawnAtTop(&top), 0) << "after a notch of the wheel, at " << table.contentOffset().y();
    EXPECT_EQ(top, 0);

    // Ten points before the first section ends, its header is pushed up by that much less than its height.
    table.setContentOffset(QPointF(0, sectionEnd - 10));
    table.layoutIfNeeded();
    EXPECT_EQ(drawnAtTop(&top), 0);
    EXPECT_EQ(top, 10 - 28);
    ASSERT_TRUE(table.headerView(1));
    EXPECT_EQ(table.headerView(1)->mapTo(&table, QPoint(0, 0)).y(), 10);

    // Into the second section by the wheel: its header holds the top, the first one's is gone.
    const qreal notch = table.contentOffset().y();
    uitest::wheel(&table, QPointF(160, 200), QPoint(0, -240));
    ASSERT_GT(table.contentOffset().y(), notch);
    ASSERT_LT(table.contentOffset().y(), table.rectForSection(1).bottom() - 28);
    EXPECT_EQ(drawnAtTop(&top), 1);
    EXPECT_EQ(top, 0);
    // Back to the start, every header at its place.
    table.setContentOffset(QPointF(0, 0));
    table.layoutIfNeeded();
    EXPECT_EQ(drawnAtTop(&top), 0);
    EXPECT_EQ(top, 0);
    ASSERT_TRUE(table.headerView(0));
    EXPECT_EQ(table.headerView(0)->frame(), table.rectForHeader(0));

    // Not floating: a notch of the wheel takes the first header away with its place.
    table.setSectionHeadersFloat(false);
    uitest::wheel(&table, QPointF(160, 200), QPoint(0, -120));
    ASSERT_GT(table.contentOffset().y(), 28);
    EXPECT_EQ(drawnAtTop(), -1);
}

// A section's title stands inside its header at every height a list gives it: its letters clear the header's top
// and bottom edges, where a header lower than its font's line drew them onto the row below. A taller header of
// the same view, reused, shows the title in its own size again.
TEST_F(TableViewTest, ATitleHeaderDrawsItsTitleInsideItsHeight)
{
    struct Heights : Model
    {
        QList<qreal> header;
        qreal heightForHeader(TableView*, int s) override { return header.value(s, 28); }
        QString titleForHeader(TableView*, int s) override { return QString(QChar(u'A' + s)) + QStringLiteral("gy"); }
    };
    Heights heights;
    heights.header = { 30, 15, 12, 20, 28, 15 };
    for (int s = 0; s < heights.header.size(); ++s)
        heights.sections << rows(QString(QChar(u'a' + s)), 1);
    table.setDataSource(&heights);
    table.setDelegate(&heights);
    table.reloadData();
    table.layoutIfNeeded();
    int sizeAt28 = 0;
    for (int s = 0; s < heights.header.size(); ++s) {
        SCOPED_TRACE(heights.header.at(s));
        auto* header = qobject_cast<TableViewHeaderFooterView*>(table.headerView(s));
        ASSERT_NE(header, nullptr);
        // The size of the app's section letters.
        QFont letters = header->textLabel()->font();
        letters.setPixelSize(17);
        header->textLabel()->setFont(letters);
        header->setNeedsLayout();
        header->layoutIfNeeded();
        ASSERT_EQ(header->height(), int(heights.header.at(s)));
        const QImage picture = header->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb background = picture.pixel(picture.width() - 1, 0);
        int top = -1, bottom = -1;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (qGray(picture.pixel(x, y)) < qGray(background) - 40) {
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
            }
        }
        ASSERT_GE(top, 0) << "no title drawn";
        EXPECT_GE(top, 1) << "the title touches the header's top";
        EXPECT_LE(bottom, picture.height() - 2) << "the title touches the row below";
        if (heights.header.at(s) == 28)
            sizeAt28 = header->textLabel()->fontInfo().pixelSize();
    }
    // A header with room for its line keeps the font its label was given.
    EXPECT_EQ(sizeAt28, 17);
    table.setDataSource(&model);
    table.setDelegate(&model);
}

// A bare view ends a table's separators and takes no room: a view never given a frame has no height (Qt
// gives a widget made without a parent the 640 x 480 of a new window, and the list had that much blank
// content under its rows, where a scroll to its last rows hid its first ones). One given a frame takes it.
TEST_F(TableViewTest, ABareFooterOrHeaderViewTakesNoRoom)
{
    model.sections = { rows("a", 3) };
    for (const bool footer : { true, false }) {
        SCOPED_TRACE(footer ? "footer" : "header");
        auto* bare = new View;
        if (footer)
            table.setTableFooterView(bare);
        else
            table.setTableHeaderView(bare);
        table.reloadData();
        EXPECT_EQ(table.contentSize().height(), 3 * 44);
        EXPECT_EQ(table.maximumContentOffset().y(), table.minimumContentOffset().y());
        table.scrollToRow({ 0, 2 }, TableView::ScrollPosition::top, false);
        EXPECT_EQ(table.contentOffset().y(), 0) << "rows that fit scroll nowhere";
        // Laid out, it stays as it was: no room.
        table.layoutIfNeeded();
        table.reloadData();
        EXPECT_EQ(table.contentSize().height(), 3 * 44);
        table.setTableFooterView(nullptr);
        table.setTableHeaderView(nullptr);
    }
    auto* sized = new View(QRectF(0, 0, 320, 30));
    table.setTableFooterView(sized);
    table.reloadData();
    EXPECT_EQ(table.contentSize().height(), 3 * 44 + 30);
    table.setTableFooterView(nullptr);
}

// Section views made anew at each request, as the detail screens make their foldable headers.
struct FreshHeaders : Model
{
    bool deleteReplaced = false; // as a maker that deletes the view it replaces at once
    bool keepOne = false;        // as a maker that builds one view and hands it out every time
    QList<QPointer<View>> made;
    QHash<int, QPointer<View>> current; // by section
    View* viewForHeader(TableView*, int section) override
    {
        if (keepOne && current.value(section))
            return current.value(section);
        if (deleteReplaced)
            delete current.value(section).data();
        made << new View(QRectF(0, 0, 320, 40));
        current.insert(section, made.last());
        return made.last();
    }
    qreal heightForHeader(TableView*, int) override { return 40; }
};

TEST_F(TableViewTest, ASectionViewDeletedByItsMakerLeavesTheTable)
{
    FreshHeaders headers;
    headers.sections = { rows("a", 2), rows("b", 2), rows("c", 2) };
    headers.deleteReplaced = true;
    table.setDataSource(&headers);
    table.setDelegate(&headers);
    table.reloadData();
    ASSERT_EQ(headers.made.size(), 3);
    ASSERT_EQ(table.headerView(1), headers.made[1]);

    // The maker is asked for section 1's header outside the table and deletes the one the table shows.
    QPointer<View> outside = headers.viewForHeader(&table, 1);
    EXPECT_EQ(table.headerView(1), nullptr);

    // An update that moves the sections' views: the table asks again for the missing header.
    headers.sections[0].insert(0, "new");
    headers.sections[1].insert(0, "new");
    EXPECT_TRUE(table.performBatchUpdates([&] { table.insertRows({ { 0, 0 }, { 1, 0 } }); }));
    View* shown = table.headerView(1);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, headers.current.value(1).data());
    EXPECT_EQ(shown->frame(), table.rectForHeader(1));
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(outside.isNull()); // replaced by the maker, which deleted it

    // Deleted while the table is not updating: the gap fills at the next layout pass.
    delete headers.current.value(1).data();
    EXPECT_EQ(table.headerView(1), nullptr);
    testsupport::settle();
    table.layoutIfNeeded();
    ASSERT_NE(table.headerView(1), nullptr);
    EXPECT_EQ(table.headerView(1), headers.current.value(1).data());

    // The table's own header view too.
    auto* top = new View(QRectF(0, 0, 320, 60));
    table.setTableHeaderView(top);
    table.layoutIfNeeded();
    delete top;
    EXPECT_EQ(table.tableHeaderView(), nullptr);
    table.reloadData();
    EXPECT_EQ(table.rectForHeader(0).top(), 0);
}

TEST_F(TableViewTest, TheTableDeletesTheSectionViewsItWasGivenOnceReplaced)
{
    FreshHeaders headers;
    headers.sections = { rows("a", 2), rows("b", 2) };
    table.setDataSource(&headers);
    table.setDelegate(&headers);
    table.reloadData();
    const QList<QPointer<View>> first = headers.made;
    ASSERT_EQ(first.size(), 2);
    for (int i = 0; i < 5; ++i)
        table.reloadData();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(headers.made.size(), 12);
    int alive = 0;
    for (const QPointer<View>& view : std::as_const(headers.made))
        alive += view ? 1 : 0;
    EXPECT_EQ(alive, 2); // the two on screen
    EXPECT_EQ(table.headerView(0), headers.current.value(0).data());
    EXPECT_EQ(table.headerView(1), headers.current.value(1).data());

    // A deleted section takes its view along.
    QPointer<View> second = table.headerView(1);
    headers.sections.removeAt(1);
    EXPECT_TRUE(table.performBatchUpdates([&] { table.deleteSections({ 1 }); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());

    // A view handed out again and again is the delegate's to keep: it stays.
    FreshHeaders kept;
    kept.keepOne = true;
    kept.sections = { rows("a", 2) };
    table.setDataSource(&kept);
    table.setDelegate(&kept);
    table.reloadData();
    for (int i = 0; i < 3; ++i)
        table.reloadData();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(kept.made.size(), 1);
    EXPECT_TRUE(kept.made.first());
    EXPECT_EQ(table.headerView(0), kept.made.first().data());
}

TEST_F(TableViewTest, BatchInsertKeepsRowsConsistentWithTheDataSource)
{
    model.sections[0].insert(1, "new1");
    model.sections[0].insert(2, "new2");
    model.sections[0].removeAt(5); // old row 3 ("a3") is now at 5
    table.performBatchUpdates([&] {
        table.insertRows({ { 0, 1 }, { 0, 2 } }, TableView::RowAnimation::fade);
        table.deleteRows({ { 0, 3 } }, TableView::RowAnimation::automatic);
    });
    EXPECT_TRUE(table.updateError().isEmpty());
    EXPECT_EQ(table.numberOfRows(0), 1001);
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(text({ 0, r }), model.sections[0][r]) << r;
}

TEST_F(TableViewTest, InconsistentBatchIsReportedNotACrash)
{
    QString reported;
    table.onInconsistentUpdate = [&](const QString& m) { reported = m; };
    model.sections[0].append("x"); // one more row, but two inserted
    EXPECT_FALSE(table.performBatchUpdates([&] { table.insertRows({ { 0, 0 }, { 0, 1 } }); }));
    EXPECT_TRUE(reported.contains("invalid number of rows in section 0"));
    EXPECT_EQ(table.numberOfRows(0), 1001); // recovered by reloading
    EXPECT_FALSE(table.performBatchUpdates([&] { table.deleteRows({ { 3, 0 } }); }));
    EXPECT_TRUE(table.updateError().contains("does not exist"));
}

TEST_F(TableViewTest, AReloadedSectionMayComeBackWithAnotherRowCount)
{
    FreshHeaders headers;
    headers.sections = { rows("a", 2), rows("b", 5), rows("c", 2) };
    table.setDataSource(&headers);
    table.setDelegate(&headers);
    table.reloadData();
    QPointer<View> firstHeader = table.headerView(0);
    ASSERT_TRUE(firstHeader);

    // A filter typed into section 0's header narrows section 1, then widens it: only section 1 is rebuilt,
    // so the header where the typing happens stays the same view.
    for (const int count : { 6, 1, 0, 4 }) {
        SCOPED_TRACE(count);
        headers.sections[1] = rows("f", count);
        table.reloadSections({ 1 }, TableView::RowAnimation::none);
        EXPECT_TRUE(table.updateError().isEmpty()) << qPrintable(table.updateError());
        EXPECT_EQ(table.numberOfRows(1), count);
        EXPECT_EQ(table.headerView(0), firstHeader.data());
        table.layoutIfNeeded();
        if (count > 0)
            EXPECT_EQ(text({ 1, count - 1 }), QStringLiteral("f%1").arg(count - 1));
        EXPECT_EQ(table.numberOfRows(2), 2);
        EXPECT_EQ(table.rectForHeader(2).top(), table.rectForFooter(1).bottom());
    }
}

TEST_F(TableViewTest, AWidthChangeAsksForTheHeightsAgain)
{
    // Rows kept in proportion to the width, as a picture or wrapped text is.
    struct Proportional : Model
    {
        qreal heightForRow(TableView* t, const IndexPath&) override { return t->frame().width() / 4; }
    } proportional;
    proportional.sections = { rows("a", 3), rows("b", 3) };
    table.setDataSource(&proportional);
    table.setDelegate(&proportional);
    table.reloadData();
    EXPECT_EQ(table.rectForRow({ 1, 0 }).top(), 3 * 80);

    table.setFrame(QRectF(0, 0, 640, 440));
    table.layoutIfNeeded();
    EXPECT_EQ(table.rectForRow({ 1, 0 }), QRectF(0, 3 * 160, 640, 160));
    table.layoutIfNeeded();
    ASSERT_TRUE(table.cellForRow({ 0, 1 }));
    EXPECT_EQ(table.cellForRow({ 0, 1 })->frame(), QRectF(0, 160, 640, 160));
    EXPECT_EQ(table.contentSize().height(), 6 * 160);

    // Only the width counts: a new height keeps the measures, and the counts stay those the table holds.
    proportional.sections[0].append("late");
    table.setFrame(QRectF(0, 0, 640, 300));
    table.layoutIfNeeded();
    EXPECT_EQ(table.numberOfRows(0), 3);
    table.setFrame(QRectF(0, 0, 320, 300));
    table.layoutIfNeeded();
    EXPECT_EQ(table.numberOfRows(0), 3);
    EXPECT_EQ(table.rectForRow({ 1, 0 }).top(), 3 * 80);
}

TEST_F(TableViewTest, SectionUpdatesAndMoves)
{
    model.sections = { rows("a", 3), rows("b", 3) };
    table.reloadData();
    model.sections.insert(1, rows("n", 2));
    table.insertSections({ 1 }, TableView::RowAnimation::top);
    EXPECT_EQ(text({ 1, 0 }), "n0");
    EXPECT_EQ(text({ 2, 0 }), "b0");
    model.sections[0].move(0, 2);
    table.moveRow({ 0, 0 }, { 0, 2 });
    EXPECT_EQ(text({ 0, 2 }), "a0");
    model.sections.removeAt(0);
    table.deleteSections({ 0 }, TableView::RowAnimation::fade);
    EXPECT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(text({ 0, 1 }), "n1");
}

// How the table and the collection take a batch: the selection keeps the rows that stay, at their new
// places; a batch that does not add up is refused the same way for both (error kept, reported, reloaded).
TEST(ListBatchUpdate, KeptPositionsAndTheRefusalOfABatchThatDoesNotAddUp)
{
    ListBatchUpdate batch;
    batch.deleteRows({ IndexPath(0, 1) });
    batch.insertRows({ IndexPath(0, 0) });
    batch.reloadRows({ IndexPath(0, 3) });
    QString error = QStringLiteral("an earlier one");
    QString reported;
    int reloads = 0;
    auto report = [&](const QString& e) { reported = e; };
    auto reload = [&] { ++reloads; };
    ASSERT_TRUE(resolveBatchOrReload(batch, { 5 }, { 5 }, "test", error, report, reload));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(reloads, 0);
    // The deleted row goes, the reloaded one must be chosen again, the others move down past the insert.
    EXPECT_EQ(batch.keptPositions({ IndexPath(0, 0), IndexPath(0, 1), IndexPath(0, 2), IndexPath(0, 3), IndexPath(0, 4) }),
        (QList<IndexPath> { IndexPath(0, 1), IndexPath(0, 2), IndexPath(0, 4) }));

    ListBatchUpdate wrong;
    wrong.insertRows({ IndexPath(0, 5) });
    EXPECT_FALSE(resolveBatchOrReload(wrong, { 5 }, { 7 }, "test", error, report, reload));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Invalid update: "))) << error.toStdString();
    EXPECT_EQ(reported, error);
    EXPECT_EQ(reloads, 1);

    EXPECT_EQ(listSectionCounts(3, [](int s) { return s - 1; }), (std::vector<int> { 0, 0, 1 }));
}

TEST_F(TableViewTest, SelectionSingleMultipleAndRefused)
{
    table.tapRow({ 0, 2 });
    table.tapRow({ 0, 3 });
    EXPECT_EQ(table.indexPathsForSelectedRows(), QList<IndexPath> { IndexPath(0, 3) });
    EXPECT_TRUE(table.cellForRow({ 0, 3 })->isSelected());
    EXPECT_FALSE(table.cellForRow({ 0, 2 })->isSelected());
    model.refuse = IndexPath(0, 4);
    table.tapRow({ 0, 4 });
    EXPECT_EQ(table.indexPathForSelectedRow(), IndexPath(0, 3));
    table.setAllowsMultipleSelection(true);
    table.tapRow({ 0, 5 });
    EXPECT_EQ(table.indexPathsForSelectedRows().size(), 2);
    table.tapRow({ 0, 5 }); // tapping again deselects
    EXPECT_EQ(table.indexPathsForSelectedRows().size(), 1);
    table.deselectRow({ 0, 3 }, true);
    EXPECT_FALSE(table.indexPathForSelectedRow());
    EXPECT_EQ(model.selectedCalls, (QList<IndexPath> { { 0, 2 }, { 0, 3 }, { 0, 5 } }));
}

TEST_F(TableViewTest, ScrollToRowAndToTheTopOfASection)
{
    model.sections = { rows("a", 30), rows("b", 30) };
    table.reloadData();
    table.scrollToRow({ 0, 20 }, TableView::ScrollPosition::top, false);
    EXPECT_EQ(table.contentOffset().y(), 20 * 44);
    table.scrollToRow({ 1, IndexPath::notFound }, TableView::ScrollPosition::none, false);
    EXPECT_EQ(table.contentOffset().y(), table.rectForSection(1).top());
    table.scrollToRow({ 0, 5 }, TableView::ScrollPosition::bottom, false);
    EXPECT_EQ(table.contentOffset().y(), 6 * 44 - 440 < 0 ? 0 : 6 * 44 - 440);
    table.scrollToRow({ 9, 0 }, TableView::ScrollPosition::top, false); // no such section: ignored
}

TEST_F(TableViewTest, IndexPathForAViewInsideACell)
{
    auto* cell = table.cellForRow({ 0, 4 });
    auto* button = new View(cell->contentView());
    EXPECT_EQ(table.indexPathForView(button), IndexPath(0, 4));
    EXPECT_FALSE(table.indexPathForView(&table));
}

TEST_F(TableViewTest, SwipeActionRevealsAndRunsItsHandler)
{
    ASSERT_TRUE(table.showSwipeActions({ 0, 1 }));
    ASSERT_NE(table.swipeActionsView(), nullptr);
    EXPECT_LT(table.cellForRow({ 0, 1 })->swipeOffset(), 0);
    table.performSwipeAction(0);
    EXPECT_EQ(model.deleted, QList<IndexPath> { IndexPath(0, 1) });
    EXPECT_FALSE(table.swipedRow());
    EXPECT_EQ(table.cellForRow({ 0, 1 })->swipeOffset(), 0);
}

TEST_F(TableViewTest, ADragAcrossARowFollowsAndOpensOrClosesByOneRule)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    TableViewCell* row = table.cellForRow({ 0, 1 });
    ASSERT_TRUE(row);
    QWindow* window = uitest::windowHandleOf(&table);
    const QPointF start(250, 22);

    // The row follows the pointer, its actions coming in beside it.
    uitest::drag(row, start, start - QPointF(30, 0), 3, 16, false);
    EXPECT_EQ(table.swipedRow(), IndexPath(0, 1));
    EXPECT_EQ(row->swipeOffset(), -30);
    ASSERT_TRUE(table.swipeActionsView());
    const qreal actions = table.swipeActionsView()->preferredWidth();
    EXPECT_EQ(table.swipeActionsView()->geometry().left(), row->width() - 30);
    // Held still and let go short of half the actions: it closes.
    QTest::mouseRelease(window, Qt::LeftButton, {}, uitest::windowPoint(row, start - QPointF(30, 0)), 300);
    EXPECT_FALSE(table.swipedRow());
    EXPECT_EQ(row->swipeOffset(), 0);

    struct Case
    {
        const char* name;
        qreal distance;
        int steps;
        int msPerStep;
        int pauseBeforeRelease;
        bool opens;
    };
    const QList<Case> cases = {
        { "held past half of the actions", actions / 2 + 8, 4, 16, 300, true },
        { "held short of half", actions / 2 - 8, 4, 16, 300, false },
        { "flicked a short way", 24, 2, 16, 16, true },
        { "pulled far past the actions", actions * 3, 10, 16, 300, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.hideSwipeActions();
        uitest::drag(row, start, start - QPointF(c.distance, 0), c.steps, c.msPerStep, false);
        if (c.distance > actions) {
            EXPECT_GT(row->swipeOffset(), -c.distance) << "past the actions the row lags behind the pointer";
        }
        QTest::mouseRelease(
            window, Qt::LeftButton, {}, uitest::windowPoint(row, start - QPointF(c.distance, 0)), c.pauseBeforeRelease);
        EXPECT_EQ(table.swipedRow().has_value(), c.opens);
        EXPECT_EQ(row->swipeOffset(), c.opens ? -actions : 0);
    }
    EXPECT_TRUE(model.selectedCalls.isEmpty()) << "a drag selects no row";

    // The open row goes back by a drag to the right, by the same rule.
    uitest::drag(row, QPointF(100, 22), QPointF(100 + actions / 2 + 8, 22), 4, 16, false);
    QTest::mouseRelease(window, Qt::LeftButton, {}, uitest::windowPoint(row, QPointF(100 + actions / 2 + 8, 22)), 300);
    EXPECT_FALSE(table.swipedRow());
    EXPECT_EQ(row->swipeOffset(), 0);
    // A closed row does not move to the right.
    uitest::drag(row, QPointF(100, 22), QPointF(160, 22));
    EXPECT_FALSE(table.swipedRow());
    EXPECT_EQ(row->swipeOffset(), 0);
}

TEST_F(TableViewTest, AnOpenRowsActionAnswersAClickAndAVerticalDragStillScrolls)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    TableViewCell* row = table.cellForRow({ 0, 2 });
    ASSERT_TRUE(row);
    uitest::drag(row, QPointF(250, 22), QPointF(150, 22));
    ASSERT_EQ(table.swipedRow(), IndexPath(0, 2));
    uitest::click(table.swipeActionsView());
    EXPECT_EQ(model.deleted, QList<IndexPath> { IndexPath(0, 2) });
    EXPECT_FALSE(table.swipedRow());
    EXPECT_TRUE(model.selectedCalls.isEmpty());

    // A click beside the actions of an open row only closes it.
    uitest::drag(row, QPointF(250, 22), QPointF(150, 22));
    ASSERT_TRUE(table.swipedRow());
    uitest::click(table.cellForRow({ 0, 5 }));
    EXPECT_FALSE(table.swipedRow());
    EXPECT_TRUE(model.selectedCalls.isEmpty());
    EXPECT_EQ(model.deleted.size(), 1);

    // Up and down the list scrolls, even where it starts a little sideways, and no row swipes.
    const QPointF from(200, 6 * 44 + 22);
    const QPointF to = from + QPointF(-10, -200);
    uitest::drag(&table, from, to, 10, 16, false);
    EXPECT_FALSE(table.swipedRow());
    EXPECT_EQ(table.contentOffset().y(), 200);
    QTest::mouseRelease(uitest::windowHandleOf(&table), Qt::LeftButton, {}, to.toPoint(), 300);
    AnimationClock::flush();
    EXPECT_FALSE(table.swipedRow());
    EXPECT_EQ(table.contentOffset().y(), 200);
}

// While a reloaded section's rows slide up into their places, a click selects the row drawn under it, not the
// row that will stand there once the slide ends; a row sliding out takes none.
TEST_F(TableViewTest, AFadedReloadReusesItsRowsAndReloadsFasterThanTheFadeLeaveNoPileOfCells)
{
    View::setAnimationsEnabled(true);
    const int shown = int(table.visibleCells().size());
    ASSERT_GT(shown, 5);
    const int made = table.cellWidgetCount();
    // No fade to see: the reloaded rows hand their cells to the new ones.
    AnimationClock::setMode(AnimationClock::Mode::instant);
    for (int i = 0; i < 5; ++i) {
        model.sections = { rows(QStringLiteral("i%1-").arg(i), 1000) };
        table.reloadSections({ 0 }, TableView::RowAnimation::automatic);
        AnimationClock::flush();
    }
    EXPECT_EQ(table.cellWidgetCount(), made);
    EXPECT_EQ(text({ 0, 0 }), QStringLiteral("i4-0"));

    // Fading out, the old rows keep their cells until the fade ends; then at most a screen's worth waits.
    AnimationClock::setMode(AnimationClock::Mode::manual);
    for (int i = 0; i < 20; ++i) {
        model.sections = { rows(QStringLiteral("m%1-").arg(i), 1000) };
        table.reloadSections({ 0 }, TableView::RowAnimation::automatic);
    }
    AnimationClock::advance(2000);
    AnimationClock::flush();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(text({ 0, 0 }), QStringLiteral("m19-0"));
    const int pooled = int(table.contentView()->findChildren<TableViewCell*>(Qt::FindDirectChildrenOnly).size()) - shown;
    EXPECT_LE(pooled, std::max(8, shown + 2) + 1);
}

TEST_F(TableViewTest, AClickDuringARowSlideSelectsTheRowDrawnUnderIt)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    View::setAnimationsEnabled(true);
    AnimationClock::setMode(AnimationClock::Mode::manual);
    model.sections = { rows("b", 1000) };
    table.reloadSections({ 0 }, TableView::RowAnimation::bottom);
    AnimationClock::advance(TableView::rowAnimationSeconds * 1000 / 3);
    TableViewCell* second = table.cellForRow({ 0, 2 });
    ASSERT_TRUE(second);
    ASSERT_GT(second->geometry().top(), table.rectForRow({ 0, 2 }).top() + 20) << "the row is still sliding up";
    // The foot of the drawn row lies in the place where the row below it comes to rest.
    uitest::click(second, QPointF(100, second->height() - 4));
    EXPECT_EQ(model.selectedCalls, QList<IndexPath> { IndexPath(0, 2) });
    AnimationClock::advance(2000);
    AnimationClock::flush();
}

namespace {

// A row whose content is a view of its own, laid out by the row.
class SlidingBubbleCell : public TableViewCell
{
public:
    View* bubble = new View(contentView());

    void layoutSubviews() override
    {
        TableViewCell::layoutSubviews();
        bubble->setFrame(contentView()->bounds().adjusted(40, 4, -10, -4));
    }
};

struct BubbleModel : Model
{
    TableViewCell* cellForRow(TableView* t, const IndexPath& p) override { return t->dequeueReusableCell("bubble", p); }
};

} // namespace

// A row put in with a slide comes in whole: its content stands laid out in the row from the slide's first
// frame, and only the row moves (a thread's new message showed an empty bubble that grew to its text).
TEST_F(TableViewTest, ARowInsertedWithASlideComesInLaidOutAndMovesWhole)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    BubbleModel bubbles;
    bubbles.sections = { rows("a", 1000) };
    table.registerCellClass<SlidingBubbleCell>("bubble");
    table.setDataSource(&bubbles);
    table.setDelegate(&bubbles);
    table.reloadData();
    View::setAnimationsEnabled(true);
    AnimationClock::setMode(AnimationClock::Mode::manual);
    for (const TableView::RowAnimation animation :
        { TableView::RowAnimation::bottom, TableView::RowAnimation::top, TableView::RowAnimation::fade }) {
        SCOPED_TRACE(int(animation));
        // Taller than the rows around it, so that no cell of theirs fits it as laid out.
        bubbles.sections[0].insert(2, QStringLiteral("new"));
        bubbles.heights = { { IndexPath(0, 2), table.rowHeight() * 2 } };
        table.beginUpdates();
        table.insertRows({ IndexPath(0, 2) }, animation);
        table.endUpdates();
        AnimationClock::advance(TableView::rowAnimationSeconds * 1000 / 3);
        auto* cell = dynamic_cast<SlidingBubbleCell*>(table.cellForRow({ 0, 2 }));
        ASSERT_TRUE(cell);
        const QRect during = cell->bubble->geometry();
        AnimationClock::advance(2000);
        AnimationClock::flush();
        EXPECT_FALSE(during.isEmpty());
        EXPECT_EQ(during, cell->bubble->geometry()) << "the row's content grew or moved inside the row as it came in";
        bubbles.sections[0].removeAt(2);
        bubbles.heights.clear();
        table.reloadData();
    }
    table.setDataSource(&model);
    table.setDelegate(&model);
}

TEST_F(TableViewTest, NestedTableInACellScrollsOnItsOwn)
{
    Model inner;
    inner.sections = { rows("i", 20) };
    auto* cell = table.cellForRow({ 0, 0 });
    auto* nested = new TableView(QRectF(0, 0, 320, 44), TableView::Style::plain, cell->contentView());
    nested->registerCellClass<TableViewCell>("row");
    nested->setSectionHeaderHeight(0);
    nested->setDataSource(&inner);
    nested->reloadData();
    nested->setContentOffset(QPointF(0, 88));
    EXPECT_EQ(nested->indexPathsForVisibleRows(), QList<IndexPath> { IndexPath(0, 2) });
    EXPECT_EQ(table.contentOffset().y(), 0);
    delete nested;
}

// A row whose cell takes no touch (greyed, as the catalogue's charts that are on the report already) is not
// chosen by a click on it: the press passes through the cell to the table, which chose the row drawn under
// it all the same, and the chart was added a second time. The row beside it still is.
TEST_F(TableViewTest, ARowWhoseCellTakesNoTouchIsNotChosenByAClick)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    model.sections = { rows("a", 20) };
    table.reloadData();
    table.layoutIfNeeded();
    TableViewCell* greyed = table.cellForRow({ 0, 1 });
    ASSERT_TRUE(greyed);
    greyed->setUserInteractionEnabled(false);
    uitest::click(greyed);
    ASSERT_TRUE(uitest::waitUntilNoTapIsPending(greyed));
    EXPECT_TRUE(model.selectedCalls.isEmpty());
    EXPECT_TRUE(table.indexPathsForSelectedRows().isEmpty());
    uitest::click(table.cellForRow({ 0, 2 }));
    ASSERT_TRUE(uitest::waitUntilNoTapIsPending(greyed));
    EXPECT_EQ(model.selectedCalls, QList<IndexPath> { IndexPath(0, 2) });
}
