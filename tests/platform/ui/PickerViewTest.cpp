// Picker wheels and the date picker built on them, turned as a user turns them.
#include "platform/ui/PickerView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/HorizontalPickerView.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace platform;

namespace {

// Data source and delegate in one object: a wheel of 12 rows titled M1 to M12 beside a short one
// of 3 rows titled R0 to R2. Rows count from 0, so row 0 of the first wheel shows M1.
class Months : public PickerViewDataSource, public PickerViewDelegate
{
public:
    // Holds {row, component} pairs in the order they were reported, the argument order selectRow
    // uses too. The tests read it to tell turns made by the user from selections made in code.
    QList<std::pair<int, int>> selections;
    int numberOfComponents(PickerView*) override { return 2; }
    int numberOfRows(PickerView*, int component) override { return component == 0 ? 12 : 3; }
    QString titleForRow(PickerView*, int row, int component) override
    {
        return component == 0 ? QStringLiteral("M%1").arg(row + 1) : QStringLiteral("R%1").arg(row);
    }
    // drag() turns rows into pixels with the same 36, and the tap test steps down by it, so a
    // change here has to be made there too.
    double rowHeight(PickerView*, int) override { return 36; }
    void didSelectRow(PickerView*, int row, int component) override { selections.append({ row, component }); }
};

struct PickerFixture : ::testing::Test
{
    void SetUp() override
    {
        // In instant mode a turn has settled by the time the mouse release returns, so the tests
        // can read selectedRow straight after a drag without waiting.
        AnimationClock::setMode(AnimationClock::Mode::instant);
        root.resize(320, 216);
        picker = new PickerView(&root);
        picker->setFrame(QRectF(0, 0, 320, 216));
        picker->setDataSource(&model);
        picker->setDelegate(&model);
        root.show();
    }
    // The clock's mode is static and outlives the fixture, so it is put back for whatever test
    // runs next in this process.
    void TearDown() override { AnimationClock::setMode(AnimationClock::Mode::realTime); }
    // A drag on a component by a number of rows (positive: later rows come up).
    void drag(int component, double rows)
    {
        const QPoint start = picker->componentRect(component).center().toPoint();
        // Dragging up brings later rows, hence the subtraction. The distance is cut to whole
        // pixels: 2.3 rows is 82.8, sent as 82, which is still nearest to row 2.
        const QPoint end = start - QPoint(0, int(rows * 36));
        QTest::mousePress(picker, Qt::LeftButton, {}, start);
        QTest::mouseMove(picker, (start + end) / 2);
        QTest::mouseMove(picker, end);
        QTest::mouseRelease(picker, Qt::LeftButton, {}, end);
    }
    // Declared before root so that it is destroyed after it: root deletes the picker as its child,
    // and the picker was given pointers to this model.
    Months model;
    View root;
    PickerView* picker = nullptr;
};

} // namespace

TEST_F(PickerFixture, ComponentsAndRowsComeFromTheDataSource)
{
    EXPECT_EQ(picker->numberOfComponents(), 2);
    EXPECT_EQ(picker->numberOfRows(0), 12);
    EXPECT_EQ(picker->selectedRow(1), 0);
    picker->selectRow(2, 1);
    EXPECT_EQ(picker->selectedRow(1), 2);
    EXPECT_TRUE(model.selections.isEmpty()) << "selection in code is not reported";
    // Component 1 has rows 0 to 2, so 40 comes down to 2.
    picker->selectRow(40, 1);
    EXPECT_EQ(picker->selectedRow(1), 2) << "clamped";
}

TEST_F(PickerFixture, DragSettlesOnTheNearestRowAndReportsIt)
{
    drag(0, 2.3);
    EXPECT_EQ(picker->selectedRow(0), 2);
    ASSERT_EQ(model.selections.size(), 1);
    EXPECT_EQ(model.selections.first(), std::make_pair(2, 0));
    // A plain wheel stops at its ends.
    drag(1, -5);
    EXPECT_EQ(picker->selectedRow(1), 0);
    // Nine rows are 324 pixels, more than the 216 the picker is tall. The events are sent straight
    // to the picker, so the end of the drag counts although it lies outside.
    drag(1, 9);
    EXPECT_EQ(picker->selectedRow(1), 2);
    // A tap on the row below the middle turns to it.
    const QPointF c = picker->componentRect(0).center();
    // One row height below the middle: with row 2 centred, that is row 3.
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(int(c.x()), int(c.y() + 36)));
    EXPECT_EQ(picker->selectedRow(0), 3);
}

TEST_F(PickerFixture, AWrappingWheelIsEndless)
{
    picker->setWraps(true, 0);
    picker->selectRow(10, 0);
    // Rows are taken modulo 12: 10 + 3 = 13 gives 1. In the drags below, 1 - 2 = -1 gives 11, and
    // 11 + 13 = 24 gives 0.
    drag(0, 3);
    EXPECT_EQ(picker->selectedRow(0), 1) << "past the last row comes the first";
    drag(0, -2);
    EXPECT_EQ(picker->selectedRow(0), 11);
    // A full turn and one more lands one further.
    drag(0, 13);
    EXPECT_EQ(picker->selectedRow(0), 0);
    // One report for each of the three drags. The selectRow before them adds none, and passing the
    // end is not reported on its own.
    EXPECT_EQ(model.selections.size(), 3u);
    picker->selectRow(11, 0);
    EXPECT_EQ(picker->selectedRow(0), 11);
    // The mouse wheel turns it too.
    QWheelEvent wheel(picker->componentRect(0).center(), picker->mapToGlobal(picker->componentRect(0).center()),
        QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // An angle delta of -120 is one notch of a common mouse wheel, which moves on by one row: 11 +
    // 1 wraps to 0.
    QCoreApplication::sendEvent(picker, &wheel);
    EXPECT_EQ(picker->selectedRow(0), 0);
}

TEST(DatePicker, ModesLocaleAndLimits)
{
    AnimationClock::setMode(AnimationClock::Mode::instant);
    DatePicker picker;
    picker.resize(320, 216);
    picker.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    picker.setMode(DatePicker::Mode::date);
    EXPECT_EQ(picker.columns(),
        (QList<DatePicker::Column> { DatePicker::Column::month, DatePicker::Column::day, DatePicker::Column::year }));
    picker.setLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(picker.columns().first(), DatePicker::Column::day);
    picker.setMode(DatePicker::Mode::time);
    EXPECT_FALSE(picker.uses12HourClock());
    EXPECT_EQ(picker.columns().size(), 2);
    picker.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(picker.uses12HourClock());
    EXPECT_EQ(picker.columns().last(), DatePicker::Column::meridiem);

    picker.setMode(DatePicker::Mode::date);
    const QDateTime min(QDate(2024, 1, 15), QTime(0, 0));
    const QDateTime max(QDate(2024, 3, 31), QTime(0, 0));
    picker.setMinimumDate(min);
    picker.setMaximumDate(max);
    picker.setDate(QDateTime(QDate(2023, 6, 1), QTime(0, 0)));
    EXPECT_EQ(picker.date(), min) << "clamped in code";

    int changes = 0;
    picker.addTarget(ControlEvent::valueChanged, [&](Control*) { ++changes; });
    PickerView* wheels = picker.pickerView();
    // The order of the columns follows locale and mode, so the indices are looked up after both
    // are set. In this one the month is column 0 and the day column 1.
    const int month = picker.columnIndex(DatePicker::Column::month);
    const int day = picker.columnIndex(DatePicker::Column::day);
    // January 31st, then February: the 31st becomes the 29th (2024 is a leap year).
    wheels->spin(day, 16);
    EXPECT_EQ(picker.date().date(), QDate(2024, 1, 31));
    wheels->spin(month, 1);
    EXPECT_EQ(picker.date().date(), QDate(2024, 2, 29));
    EXPECT_EQ(wheels->selectedRow(day), 28) << "the wheel turns back to the day taken";
    // Turning past the maximum turns back to it.
    wheels->spin(month, 3);
    EXPECT_EQ(picker.date(), max);
    EXPECT_EQ(wheels->selectedRow(month), 2);
    // One change for each spin. Wheels that the picker itself turns back to a valid date add none.
    EXPECT_EQ(changes, 3);
    AnimationClock::setMode(AnimationClock::Mode::realTime);
}

TEST(DatePicker, TimeWheelsWithMeridiem)
{
    AnimationClock::setMode(AnimationClock::Mode::instant);
    DatePicker picker;
    picker.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    picker.setMode(DatePicker::Mode::time);
    picker.setMinuteInterval(15);
    picker.setDate(QDateTime(QDate(2024, 5, 5), QTime(9, 30)));
    PickerView* wheels = picker.pickerView();
    // An interval of 15 leaves the rows 0, 15, 30 and 45, so half past is row 2.
    EXPECT_EQ(wheels->selectedRow(picker.columnIndex(DatePicker::Column::minute)), 2);
    wheels->spin(picker.columnIndex(DatePicker::Column::meridiem), 1);
    EXPECT_EQ(picker.date().time(), QTime(21, 30));
    // Row 2 + 2 wraps to row 0 of the four, and the hour stays at 21 with no carry.
    wheels->spin(picker.columnIndex(DatePicker::Column::minute), 2);
    EXPECT_EQ(picker.date().time(), QTime(21, 0)) << "minutes wrap round the hour";
    AnimationClock::setMode(AnimationClock::Mode::realTime);
}

namespace {

struct Years : HorizontalPickerViewDataSource, HorizontalPickerViewDelegate
{
    int count = 10;
    QList<int> picked;
    int numberOfItems(HorizontalPickerView*) override { return count; }
    QString titleForItem(HorizontalPickerView*, int item) override { return QStringLiteral(" %1 ").arg(2000 + item); }
    void didSelectItem(HorizontalPickerView*, int item) override { picked << item; }
};

} // namespace

TEST(HorizontalPicker, KeepsTheSelectedItemCentredAndReportsOnlyTheUsersChoices)
{
    Years years;
    HorizontalPickerView strip;
    strip.setFrame(QRectF(0, 0, 320, 60));
    strip.dataSource = &years;
    strip.delegate = &years;
    strip.reloadData();
    EXPECT_EQ(strip.numberOfItems(), 10);
    EXPECT_EQ(strip.selectedItem(), 0);
    EXPECT_DOUBLE_EQ(strip.itemCenterX(0), 160);
    strip.selectItem(6, true);
    EXPECT_EQ(strip.selectedItem(), 6);
    EXPECT_DOUBLE_EQ(strip.itemCenterX(6), 160);
    EXPECT_TRUE(years.picked.isEmpty()) << "a selection from code is not reported";
    // A drag settles on the item then nearest the centre; one far past the end stops on the last item.
    strip.drag(strip.itemCenterX(6) - strip.itemCenterX(8));
    EXPECT_EQ(strip.selectedItem(), 8);
    strip.drag(-5000);
    EXPECT_EQ(strip.selectedItem(), 9);
    EXPECT_EQ(years.picked, QList<int>({ 8, 9 }));
    // A tap on an item turns to it.
    strip.show();
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(int(strip.itemCenterX(7)), 30));
    EXPECT_EQ(strip.selectedItem(), 7);
    EXPECT_EQ(years.picked.last(), 7);
    EXPECT_EQ(strip.itemAt(strip.itemCenterX(7)), 7);
    // With no items there is nothing to select, which is told as -1, since 0 would name an item.
    years.count = 0;
    strip.reloadData();
    EXPECT_EQ(strip.selectedItem(), -1);
}
