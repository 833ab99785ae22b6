// Batch row updates, height reloads, the paging footer, scrolling a section to its top, typed
// registration and dequeuing, and emptying a stack view.
#include "VeltmoorUI/Extension/UITableViewExtension.h"
#include "VeltmoorUI/LoadingFooter.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"

#include "KitTestSupport.h"

using namespace UITableViewExtension;

namespace {

// Drives the table helpers against a real platform table whose counts and cells come from a Rows
// object. A test changes rows.counts first and then calls the helper, so that the table finds the
// new counts when the batch ends. tableOf() registers PlainRow, attaches Rows as data source and
// delegate and lays the table out, so each test that uses it starts from a loaded table. The
// remaining tests build a footer or a stack view directly.
class TableAdditions : public kittest::KitTest
{
};

class PlainRow : public platform::TableViewCell, public ReusableView
{
public:
    PlainRow() = default;
};

class OtherRow : public platform::TableViewCell, public ReusableView
{
public:
    OtherRow() = default;
};

// Rows per section, counting how often each row is asked for.
struct Rows : platform::TableViewDataSource, platform::TableViewDelegate
{
    QList<int> counts;
    QHash<platform::IndexPath, int> asked;
    int numberOfSections(platform::TableView*) override { return int(counts.size()); }
    // value() gives 0 for an index outside the list, so a section that is not there counts as
    // empty.
    int numberOfRows(platform::TableView*, int section) override { return counts.value(section); }
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath& path) override
    {
        // operator[] inserts a zero for a new path, so the first request leaves 1. A test clears
        // the map, runs one update and reads how often the row was asked for.
        ++asked[path];
        return dequeueReusableCell<PlainRow>(table, path);
    }
    qreal heightForRow(platform::TableView*, const platform::IndexPath&) override { return 44; }
};

// The table is given the address of rows, so callers declare rows before the table: locals are
// destroyed in reverse order and the table goes first.
std::unique_ptr<platform::TableView> tableOf(Rows& rows, double width = 375, double height = 300)
{
    auto table = std::make_unique<platform::TableView>(QRectF(0, 0, width, height));
    // Registration comes before the first load, because cellForRow() dequeues PlainRow as soon as
    // the layout asks for cells, and dequeuing an unregistered class ends the program.
    registerCell<PlainRow>(table.get());
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    table->reloadData();
    table->layoutIfNeeded();
    return table;
}

} // namespace

TEST_F(TableAdditions, UpdatesOfEachKindRunInOneBatch)
{
    Rows rows;
    rows.counts = { 5 };
    auto table = tableOf(rows);

    // The data changes before the update: with one row deleted, the source must already report 5 -
    // 1 = 4 rows.
    rows.counts = { 4 };
    update(table.get(), UITableViewUpdate::deleteRows, { platform::IndexPath(0, 2) }, RowAnimation::fade);
    EXPECT_TRUE(table->updateError().isEmpty()) << qPrintable(table->updateError());
    EXPECT_EQ(table->numberOfRows(0), 4);

    // Insert paths are positions in the finished list. From 4 rows, new rows at 0 and 5 give 6
    // rows, where 5 is the last index; read against the old 4 rows it would be out of range.
    rows.counts = { 6 };
    update(table.get(), UITableViewUpdate::insert, { platform::IndexPath(0, 0), platform::IndexPath(0, 5) });
    EXPECT_TRUE(table->updateError().isEmpty()) << qPrintable(table->updateError());
    EXPECT_EQ(table->numberOfRows(0), 6);

    // Clearing leaves only the requests caused by this reload and its layout. The row count stays
    // at 6, so neither reload below needs a change to rows.counts.
    rows.asked.clear();
    update(table.get(), UITableViewUpdate::reload, { platform::IndexPath(0, 1) });
    table->layoutIfNeeded();
    EXPECT_EQ(rows.asked.value(platform::IndexPath(0, 1)), 1);

    rows.asked.clear();
    reloadRowHeights(table.get(), { platform::IndexPath(0, 3) }, RowAnimation::none);
    table->layoutIfNeeded();
    EXPECT_EQ(rows.asked.value(platform::IndexPath(0, 3)), 1);
    EXPECT_TRUE(table->updateError().isEmpty());
}

TEST_F(TableAdditions, ScrollToTopOnlyForASectionWithRows)
{
    Rows rows;
    rows.counts = { 0, 20, 20 };
    auto table = tableOf(rows, 375, 200);
    // The fixture's clock is manual and would hold an animated scroll at its start; in instant
    // mode the offset can be read straight after each call.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);

    scrollToTop(table.get(), 3);
    scrollToTop(table.get(), -1);
    // A starting offset other than 0 makes a wrong scroll to the very top visible.
    table->setContentOffset(QPointF(0, 100), false);
    scrollToTop(table.get(), 0); // empty section
    EXPECT_EQ(table->contentOffset().y(), 100);

    scrollToTop(table.get(), 2);
    EXPECT_EQ(table->contentOffset().y(), table->rectForRow(platform::IndexPath(2, 0)).top());
    const double atSection2 = table->contentOffset().y();
    scrollToTop(table.get()); // section 0 is empty: nothing moves
    EXPECT_EQ(table->contentOffset().y(), atSection2);

    // With section headers, a section scrolled to its top shows its header above its first row: the first
    // section's brings the list to its very top.
    table->setSectionHeaderHeight(30);
    rows.counts = { 20, 20 };
    table->reloadData();
    table->layoutIfNeeded();
    table->setContentOffset(QPointF(0, 400), false);
    scrollToTop(table.get(), 0);
    EXPECT_EQ(table->contentOffset().y(), 0);
    scrollToTop(table.get(), 1);
    EXPECT_EQ(table->contentOffset().y(), table->rectForHeader(1).top());
    EXPECT_EQ(table->rectForRow(platform::IndexPath(1, 0)).top() - table->contentOffset().y(), 30);
}

TEST_F(TableAdditions, LoadingFooterSpinsWithTheWordBesideIt)
{
    Rows rows;
    rows.counts = { 2 };
    auto table = tableOf(rows, 375, 400);

    showFooterLoadingSpinner(table.get(), true);
    auto* footer = qobject_cast<LoadingFooter*>(table->tableFooterView());
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->frame().size(), QSizeF(375, 50));
    // Making the footer does not start the spinner; the layout pass does, which is why the same
    // check turns true further down.
    EXPECT_FALSE(footer->activityIndicator->isAnimating());
    table->layoutIfNeeded();
    footer->layoutIfNeeded();
    EXPECT_TRUE(footer->activityIndicator->isAnimating());
    EXPECT_EQ(footer->label->text(), QStringLiteral("LOADING"));
    EXPECT_EQ(footer->label->font().pointSizeF(), UIFont::lightFont(14).pointSizeF());
    const QRectF spinner = footer->activityIndicator->frame();
    const QRectF word = footer->label->frame();
    EXPECT_DOUBLE_EQ(word.left(), spinner.right() + 8);
    // Widgets sit on whole points: centres may round by half a point.
    EXPECT_NEAR(spinner.center().y(), 25, 0.5);
    EXPECT_NEAR(word.center().y(), 25, 0.5);
    // The spinner's centre lies 40 points left of the middle: 187.5 - 40 = 147.5.
    EXPECT_NEAR(spinner.center().x(), 375.0 / 2 - 40, 0.5);

    // Switching the spinner off puts another view in the footer's place, so a footer that is not
    // null does not mean loading. Only the cast to LoadingFooter tells the two apart.
    showFooterLoadingSpinner(table.get(), false);
    ASSERT_NE(table->tableFooterView(), nullptr);
    EXPECT_EQ(qobject_cast<LoadingFooter*>(table->tableFooterView()), nullptr);
}

TEST_F(TableAdditions, ALoneFooterKeepsItsSpinnerWhereItWas)
{
    LoadingFooter footer(QRectF(0, 0, 200, 50));
    footer.layoutIfNeeded();
    EXPECT_TRUE(footer.activityIndicator->isAnimating());
    EXPECT_DOUBLE_EQ(footer.label->frame().left(), footer.activityIndicator->frame().right() + 8);
}

TEST_F(TableAdditions, TypedDequeueGivesTheRegisteredClass)
{
    Rows rows;
    rows.counts = { 1 };
    auto table = tableOf(rows);
    EXPECT_NE(dequeueReusableCell<PlainRow>(table.get(), platform::IndexPath(0, 0)), nullptr);
    EXPECT_EQ(ReusableView::defaultReuseIdentifier<PlainRow>(), QStringLiteral("PlainRow"));
}

TEST_F(TableAdditions, DequeuingAnUnregisteredClassStopsTheProgram)
{
    // This style runs the test program anew for the child process instead of carrying on from a
    // bare fork, which would copy only the calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The table is built inside the statement because that part runs in the child process. The
    // text after it is matched as a regular expression against what the child writes to stderr.
    EXPECT_DEATH(
        {
            Rows rows;
            rows.counts = { 1 };
            auto table = tableOf(rows);
            dequeueReusableCell<OtherRow>(table.get(), platform::IndexPath(0, 0));
        },
        "Could not dequeue cell with identifier: OtherRow");
}

TEST_F(TableAdditions, EmptyingAStackLeavesNoneOfItsViews)
{
    platform::StackView empty;
    UIStackViewExtension::removeAllArrangedSubviews(&empty);
    EXPECT_TRUE(empty.arrangedSubviews().isEmpty());

    platform::StackView stack;
    // A QPointer turns null when its object is deleted, so the loop below can tell a detached view
    // from a destroyed one.
    QList<QPointer<platform::View>> views;
    for (int i = 0; i < 3; ++i) {
        auto* view = new platform::View(QRectF(0, 0, 10, 10));
        stack.addArrangedSubview(view);
        views << view;
    }
    UIStackViewExtension::removeAllArrangedSubviews(&stack);
    EXPECT_TRUE(stack.arrangedSubviews().isEmpty());
    for (const auto& view : views) {
        // Removal detaches the views but does not delete them. This has to be an ASSERT, as the
        // lines after it use the pointer.
        ASSERT_FALSE(view.isNull());
        EXPECT_FALSE(stack.subviews().contains(view.data()));
        EXPECT_TRUE(view->constraints().isEmpty());
    }
    EXPECT_EQ(UIStackViewExtension::listingSpacing, 7.5);
    EXPECT_EQ(bottomInset, 44);
}
