// A table whose data changes while it tiles: a filter typed or cleared, or a switch between the halves of a
// list, made by a screen from inside one of the table's own calls (a cell being made, shown or put away, a
// section's header asked for), while the mouse wheel scrolls it.
#include "platform/ui/AnimationClock.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewHeaderFooterView.h"

#include "support/WindowInput.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

QStringList rowsOf(const QString& prefix, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << prefix + QString::number(i);
    return out;
}

// Two halves (current and past rows) under a header each, rows sized by their cells. `change` runs once, from
// the call named by `from`, at the first row of section 1 at or past `fromRow`.
struct ChangingModel : TableViewDataSource, TableViewDelegate
{
    enum class From { cellForRow, willDisplay, didEndDisplaying, header };

    QList<QStringList> sections { rowsOf("now", 40), rowsOf("past", 160) };
    From from = From::cellForRow;
    int fromRow = 60;
    std::function<void(TableView*)> change;
    int outOfRange = 0;

    int numberOfSections(TableView*) override { return int(sections.size()); }
    int numberOfRows(TableView*, int s) override { return int(sections.value(s).size()); }
    TableViewCell* cellForRow(TableView* t, const IndexPath& p) override
    {
        if (p.section >= sections.size() || p.row >= sections[p.section].size()) {
            ++outOfRange;
            return t->dequeueReusableCell("row", p);
        }
        const QString text = sections[p.section][p.row];
        maybeChange(From::cellForRow, t, p);
        auto* cell = t->dequeueReusableCell("row", p);
        cell->textLabel()->setText(text);
        return cell;
    }
    qreal heightForRow(TableView*, const IndexPath&) override { return TableView::automaticDimension; }
    qreal heightForHeader(TableView*, int) override { return 30; }
    View* viewForHeader(TableView* t, int s) override
    {
        if (s == 1)
            maybeChange(From::header, t, { 1, fromRow });
        auto* header = t->dequeueReusableHeaderFooterView("header");
        header->textLabel()->setText(s == 0 ? QStringLiteral("NOW") : QStringLiteral("PAST"));
        return header;
    }
    void willDisplayCell(TableView* t, TableViewCell*, const IndexPath& p) override
    {
        maybeChange(From::willDisplay, t, p);
    }
    void didEndDisplayingCell(TableView* t, TableViewCell*, const IndexPath& p) override
    {
        maybeChange(From::didEndDisplaying, t, p);
    }

    void maybeChange(From here, TableView* t, const IndexPath& p)
    {
        if (here != from || !change || p.section != 1 || p.row < fromRow)
            return;
        const auto once = std::move(change);
        change = nullptr;
        once(t);
    }
};

class TableViewDataChanges : public ::testing::Test
{
protected:
    TableViewDataChanges()
        : table(QRectF(0, 0, 320, 440))
    {
        AnimationClock::setMode(AnimationClock::Mode::manual);
        table.registerCellClass<TableViewCell>("row");
        table.registerHeaderFooter("header", [] { return new TableViewHeaderFooterView(); });
        table.setDataSource(&model);
        table.setDelegate(&model);
        table.reloadData();
        table.show();
    }
    ~TableViewDataChanges() override
    {
        AnimationClock::flush();
        AnimationClock::setMode(AnimationClock::Mode::realTime);
    }

    // Every row the table shows is one the data has, with its text.
    void expectRowsMatchTheData(const char* when)
    {
        SCOPED_TRACE(when);
        AnimationClock::flush();
        for (const IndexPath& p : table.indexPathsForVisibleRows()) {
            ASSERT_LT(p.section, model.sections.size());
            ASSERT_LT(p.row, model.sections[p.section].size()) << "section " << p.section;
            EXPECT_EQ(table.cellForRow(p)->textLabel()->text(), model.sections[p.section][p.row]);
        }
        EXPECT_EQ(table.numberOfSections(), model.sections.size());
        for (int s = 0; s < model.sections.size(); ++s)
            EXPECT_EQ(table.numberOfRows(s), model.sections[s].size());
        EXPECT_EQ(model.outOfRange, 0) << "the table asked for rows the data does not have";
    }

    // The wheel as the user turned it: down 10 notches, up 12, up 6, one notch at a time over the list.
    void turnTheWheel()
    {
        const QPointF over(160, 220);
        for (const auto& [notches, down] : { std::pair { 10, true }, { 12, false }, { 6, false } }) {
            for (int i = 0; i < notches; ++i) {
                uitest::wheel(&table, over, QPoint(0, down ? -360 : 360));
                expectRowsMatchTheData(down ? "wheel down" : "wheel up");
            }
        }
    }

    ChangingModel model;
    TableView table;
};

} // namespace

TEST_F(TableViewDataChanges, AFilterAClearOrASwitchMadeFromInsideTheTablesOwnCallsWhileTheWheelScrolls)
{
    using From = ChangingModel::From;
    const auto filter = [](ChangingModel& m) { m.sections[1] = m.sections[1].filter(QStringLiteral("past1")); };
    const auto clear = [](ChangingModel& m) { m.sections[1].clear(); };
    const auto switchHalves = [](ChangingModel& m) { m.sections[1] = rowsOf("other", 7); };
    struct Case
    {
        const char* name;
        From from;
        std::function<void(ChangingModel&)> edit;
        bool wholeReload;
        TableView::RowAnimation animation;
    };
    const QList<Case> cases = {
        { "a filter as a row is made, its section reloaded", From::cellForRow, filter, false,
            TableView::RowAnimation::none },
        { "a clear as a row is made, all reloaded", From::cellForRow, clear, true, TableView::RowAnimation::none },
        { "a switch as a row is shown, its section sliding", From::willDisplay, switchHalves, false,
            TableView::RowAnimation::left },
        { "a clear as a row is shown, all reloaded", From::willDisplay, clear, true, TableView::RowAnimation::none },
        { "a filter as a row goes, all reloaded", From::didEndDisplaying, filter, true,
            TableView::RowAnimation::none },
        { "a switch as a row goes, its section fading", From::didEndDisplaying, switchHalves, false,
            TableView::RowAnimation::fade },
        { "a switch as the header is asked for, its section reloaded", From::header, switchHalves, false,
            TableView::RowAnimation::none },
    };
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.sections = { rowsOf("now", 40), rowsOf("past", 160) };
        model.from = c.from;
        // Going away, a row of the second half is past 60 once the list has come back up from far below.
        model.fromRow = c.from == From::didEndDisplaying ? 20 : 60;
        table.reloadData();
        table.setContentOffset(QPointF(0, 0));
        bool changed = false;
        model.change = [&, c](TableView* t) {
            changed = true;
            c.edit(model);
            if (c.wholeReload)
                t->reloadData();
            else
                t->reloadSections({ 1 }, c.animation);
        };
        turnTheWheel();
        // Far down and back: the second half's rows were made and went.
        for (int i = 0; i < 40 && !changed; ++i)
            uitest::wheel(&table, QPointF(160, 220), QPoint(0, -360));
        for (int i = 0; i < 80 && !changed; ++i)
            uitest::wheel(&table, QPointF(160, 220), QPoint(0, 360));
        EXPECT_TRUE(changed) << "the data never changed under the table";
        turnTheWheel();
        expectRowsMatchTheData("at the end");
    }
}
