// The table screen that serves its own table, the vector-animation player, and a table footer taken
// back without being destroyed.
#include "platform/ui/AnimationClock.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/VectorAnimationView.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Fixture for tests that step time themselves with AnimationClock::advance. The clock's mode is
// static, shared by the whole process, so TearDown puts real time back or later tests would
// inherit a clock that waits to be stepped.
class ManualClock : public ::testing::Test
{
protected:
    void SetUp() override { AnimationClock::setMode(AnimationClock::Mode::manual); }
    void TearDown() override { AnimationClock::setMode(AnimationClock::Mode::realTime); }
};

// A screen that is its own table's data source and delegate. Its cells are dequeued under "row",
// so a test registers a cell class by that name before the table loads. Each scroll callback
// appends the offset the table then has.
class Rows : public TableViewController
{
public:
    int rows = 30;
    QList<QPointF> scrolledTo;
    int numberOfRows(TableView*, int) override { return rows; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override
    {
        return table->dequeueReusableCell(QStringLiteral("row"), path);
    }
    void scrollViewDidScroll(ScrollView* scrollView) override { scrolledTo << scrollView->contentOffset(); }
};

} // namespace

TEST(TableViewController, ServesItsOwnTableAndHearsItsScrolling)
{
    Rows screen;
    TableView* table = screen.tableView();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(screen.view(), table);
    EXPECT_EQ(table->dataSource(), &screen);
    EXPECT_EQ(table->tableDelegate(), &screen);
    table->registerCellClass<TableViewCell>(QStringLiteral("row"));
    table->setFrame(QRectF(0, 0, 320, 480));
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_EQ(table->numberOfRows(0), 30);
    EXPECT_GT(table->contentSize().height(), 480);
    table->setContentOffset(QPointF(0, 100));
    // Stops the test here if no callback came, as last() must not be called on an empty list.
    ASSERT_FALSE(screen.scrolledTo.isEmpty());
    EXPECT_EQ(screen.scrolledTo.last(), QPointF(0, 100));
}

TEST(TableViewController, TakenFooterOutlivesTheTable)
{
    // Turns null by itself when the view is destroyed, and is declared outside the block so that
    // it can be read once the screen and its table are gone.
    QPointer<View> footer;
    {
        Rows screen;
        TableView* table = screen.tableView();
        table->setFrame(QRectF(0, 0, 320, 480));
        table->registerCellClass<TableViewCell>(QStringLiteral("row"));
        table->reloadData();
        footer = new View(QRectF(0, 0, 320, 40));
        table->setTableFooterView(footer);
        table->layoutIfNeeded();
        const double withFooter = table->contentSize().height();
        // Taking the footer hands it back to the caller: the same object comes out, the table
        // holds none afterwards, and a second take yields null.
        EXPECT_EQ(table->takeTableFooterView(), footer.data());
        EXPECT_EQ(table->tableFooterView(), nullptr);
        table->layoutIfNeeded();
        // Exactly the footer's 40 points go from the content height, once the table has been laid
        // out again.
        EXPECT_EQ(table->contentSize().height(), withFooter - 40);
        EXPECT_EQ(table->takeTableFooterView(), nullptr);
    }
    // No event loop runs in this test, so deletions put off with deleteLater are carried out here.
    // A footer still scheduled to go with the table would then show up as null below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(footer.isNull());
    delete footer.data();
}

TEST(VectorAnimation, ReadsKeyFramesAndRefusesWhatItCannotDraw)
{
    // Only the first shape can be drawn. The others are dropped one by one, without failing the
    // whole animation.
    const auto animation = VectorAnimation::fromJson(R"({"width": 60, "height": 20, "duration": 1,
        "shapes": [{"center": [10, 10], "radius": 5, "color": "#37D2BE", "scale": [[0, 1], [0.5, 2], [1, 1]]},
                   {"center": [20, 10], "radius": 0, "color": "#37D2BE"},
                   {"center": [30, 10], "radius": 5, "color": "nonsense"}]})");
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->shapes.size(), 1); // no size, no colour: nothing to draw
    const QList<QPointF> scale = animation->shapes[0].scale;
    struct Case
    {
        qreal t;
        qreal value;
    };
    // Values run linearly between key frames and hold the end values outside them: 0.25 is halfway
    // from (0, 1) to (0.5, 2), giving 1.5, while -1 and 2 both give 1.
    for (const Case& c : { Case { -1, 1 }, Case { 0, 1 }, Case { 0.25, 1.5 }, Case { 0.5, 2 }, Case { 0.75, 1.5 },
             Case { 1, 1 }, Case { 2, 1 } })
        EXPECT_DOUBLE_EQ(VectorAnimation::valueAt(scale, c.t), c.value) << c.t;
    EXPECT_EQ(VectorAnimation::valueAt({}, 0.3), 1);

    // Malformed text, a root or fields of the wrong kind, and sizes or durations that are not
    // positive all give a null animation.
    for (const char* bad : { "", "[]", "{}", R"({"width": 60, "height": 20, "duration": 0})",
             R"({"width": -1, "height": 20, "duration": 1})", R"({"width": 60, "height": 20, "duration": "x"})" })
        EXPECT_EQ(VectorAnimation::fromJson(bad), nullptr) << bad;
    // Frames out of order make an empty track, which draws at full size.
    const auto unordered = VectorAnimation::fromJson(R"({"width": 10, "height": 10, "duration": 1,
        "shapes": [{"center": [5, 5], "radius": 5, "color": "#000000", "scale": [[0.5, 2], [0.2, 1]]}]})");
    ASSERT_NE(unordered, nullptr);
    EXPECT_TRUE(unordered->shapes[0].scale.isEmpty());
}

TEST_F(ManualClock, PlayerLoopsOnTheAnimationClockAndStops)
{
    VectorAnimationView unknown(QStringLiteral("no-such-animation"));
    EXPECT_FALSE(unknown.hasAnimation());
    unknown.play();
    EXPECT_FALSE(unknown.isPlaying());
    unknown.setFrame(QRectF(0, 0, 60, 60));
    // Sampled at every fifth pixel each way: a view without an animation paints nothing, not even
    // a background.
    const QImage blank = unknown.grab().toImage();
    for (int y = 0; y < blank.height(); y += 5)
        for (int x = 0; x < blank.width(); x += 5)
            ASSERT_EQ(qAlpha(blank.pixel(x, y)), 0) << x << "," << y;
    EXPECT_FALSE(VectorAnimationView(QStringLiteral("../dots-loader")).hasAnimation());

    // The app's animations ship with its bundle; this one is read the same way.
    VectorAnimationView view;
    EXPECT_FALSE(view.hasAnimation());
    // Opacity climbs from 0 to 1 at half time and falls back, so the alpha at the dot's centre
    // shows whether the drawing follows the progress.
    view.setAnimation(VectorAnimation::fromJson(R"({"width": 20, "height": 20, "duration": 1,
        "shapes": [{"center": [10, 10], "radius": 10, "color": "#37D2BE",
                    "opacity": [[0, 0], [0.5, 1], [1, 0]]}]})"));
    ASSERT_TRUE(view.hasAnimation());
    // Twice as wide as the animation: at scale 1 it leaves 10 points on either side, which moves
    // the dot's centre from (10, 10) to (20, 10).
    view.setFrame(QRectF(0, 0, 40, 20));
    const auto centreAlpha = [&] { return qAlpha(view.grab().toImage().pixel(20, 10)); };
    EXPECT_EQ(centreAlpha(), 0);
    view.setLoops(true);
    view.play();
    EXPECT_TRUE(view.isPlaying());
    AnimationClock::advance(500);
    EXPECT_NEAR(view.progress(), 0.5, 0.02);
    EXPECT_GT(centreAlpha(), 240); // fitted and centred: the dot's middle is the view's middle
    // 500 + 750 = 1250 ms, a quarter into the second one-second cycle.
    AnimationClock::advance(750);
    EXPECT_NEAR(view.progress(), 0.25, 0.02); // looped round
    EXPECT_TRUE(view.isPlaying());
    view.stop();
    EXPECT_FALSE(view.isPlaying());
    EXPECT_EQ(view.progress(), 0);
    // Time passing after stop() must not move the progress off 0.
    AnimationClock::advance(300);
    EXPECT_EQ(view.progress(), 0);

    // Without looping, one cycle and it rests on the last frame.
    view.setLoops(false);
    view.play();
    // Half a cycle too long: looping would read 0.5 here, a single run ends at 1.
    AnimationClock::advance(1500);
    EXPECT_FALSE(view.isPlaying());
    EXPECT_EQ(view.progress(), 1);
}
