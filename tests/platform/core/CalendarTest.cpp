/*
 * Checks calendar arithmetic in UTC and in New York: splitting instants into components,
 * rebuilding dates, adding, measuring differences and finding day limits. The same instant can
 * fall on different days in the two zones, and New York's clock change makes a day of 23 hours, so
 * many cases separate calendar days from elapsed time. Invalid dates give empty results
 * throughout. Tests that depend on the current time fix the shared clock and use a fixture that
 * restores it.
 */
#include "platform/core/Calendar.h"

#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using platform::Calendar;
using platform::Clock;
using platform::DateComponents;

namespace {

// QDateTime equality compares instants, not zones, so a result in one zone can be checked against
// a value built in another.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

QDateTime newYork(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone("America/New_York"));
}

// Dereferences the optional directly, so the zone must exist in the system's time zone data.
Calendar newYorkCalendar()
{
    return *Calendar::withTimeZone(QStringLiteral("America/New_York"));
}

// Hour and minute stay unset unless given, and the second is not set at all.
DateComponents ymd(int y, int m, int d, std::optional<int> h = {}, std::optional<int> mi = {})
{
    DateComponents c;
    c.year = y;
    c.month = m;
    c.day = d;
    c.hour = h;
    c.minute = mi;
    return c;
}

constexpr Calendar::Units allAmounts = Calendar::Units(Calendar::Year) | Calendar::Month | Calendar::Day
    | Calendar::Hour | Calendar::Minute | Calendar::Second;

class CalendarClockTest : public ::testing::Test
{
protected:
    // Runs even after a failed ASSERT, so a fixed time does not leak into the next test.
    void TearDown() override { Clock::reset(); }
};

} // namespace

// In June New York is four hours behind UTC, so 03:30 on Saturday the 16th is 23:30 on Friday the
// 15th there. Weekdays count from Sunday as 1, which makes Saturday 7 and Friday 6.
TEST(CalendarTest, ComponentsDependOnTheZone)
{
    const QDateTime instant = utc(2018, 6, 16, 3, 30, 15); // a Saturday in UTC
    const Calendar::Units units = Calendar::Units(Calendar::Era) | Calendar::Year | Calendar::Month | Calendar::Day
        | Calendar::Hour | Calendar::Minute | Calendar::Second | Calendar::Weekday;

    const DateComponents inUtc = Calendar::utc().components(units, instant);
    EXPECT_EQ(inUtc.era, 1);
    EXPECT_EQ(inUtc.year, 2018);
    EXPECT_EQ(inUtc.month, 6);
    EXPECT_EQ(inUtc.day, 16);
    EXPECT_EQ(inUtc.hour, 3);
    EXPECT_EQ(inUtc.minute, 30);
    EXPECT_EQ(inUtc.second, 15);
    EXPECT_EQ(inUtc.weekday, 7);

    const DateComponents inNewYork = newYorkCalendar().components(units, instant);
    EXPECT_EQ(inNewYork.day, 15);
    EXPECT_EQ(inNewYork.hour, 23);
    EXPECT_EQ(inNewYork.weekday, 6);

    // Only what was asked for is filled in.
    const DateComponents justYear = Calendar::utc().components(Calendar::Year, instant);
    EXPECT_EQ(justYear.year, 2018);
    EXPECT_FALSE(justYear.month.has_value());
    EXPECT_EQ(Calendar::utc().component(Calendar::Month, instant), 6);
    EXPECT_FALSE(Calendar::utc().component(Calendar::Month, QDateTime()).has_value());
}

// Values outside their normal range carry over instead of failing. Month 13 of 2018 is January
// 2019, day 0 is the last day of the month before, day -1 the day before that, and minute -1
// reaches back to 23:59 on the previous day.
TEST(CalendarTest, DateFromComponentsNormalises)
{
    const struct
    {
        DateComponents in;
        QDateTime expected;
    } cases[] = {
        { ymd(2018, 6, 16, 13, 5), utc(2018, 6, 16, 13, 5) },
        { ymd(2018, 13, 1), utc(2019, 1, 1) },
        { ymd(2018, 3, 0), utc(2018, 2, 28) },
        { ymd(2020, 3, 0), utc(2020, 2, 29) },
        { ymd(2018, 3, -1), utc(2018, 2, 27) },
        { ymd(2018, 1, 32), utc(2018, 2, 1) },
        { ymd(2018, 0, 1), utc(2017, 12, 1) },
        { ymd(2018, 12, 31, 24, 0), utc(2019, 1, 1) },
        { ymd(2018, 6, 16, 0, -1), utc(2018, 6, 15, 23, 59) },
    };
    const Calendar calendar = Calendar::utc();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(calendar.date(c.in), c.expected);
    }
    DateComponents yearOnly;
    yearOnly.year = 2021;
    // Missing month and day count as 1, and missing time fields as 0.
    EXPECT_EQ(calendar.date(yearOnly), utc(2021, 1, 1));

    // In New York, midnight is five hours after UTC midnight in winter.
    const auto local = newYorkCalendar().date(ymd(2018, 3, 5));
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(*local, utc(2018, 3, 5, 5));
    // The equality above would hold in any zone, so the zone of the result is checked on its own.
    EXPECT_EQ(local->timeZone().id(), QByteArray("America/New_York"));
}

TEST(CalendarTest, AddingKeepsToMonthEndsAndLocalTime)
{
    const Calendar calendar = Calendar::utc();
    // February 2018 has no 31st, so the day is held at the month's end instead of spilling into
    // March.
    EXPECT_EQ(calendar.dateByAdding(Calendar::Month, 1, utc(2018, 1, 31)), utc(2018, 2, 28));
    EXPECT_EQ(calendar.dateByAdding(Calendar::Month, 1, utc(2020, 1, 31)), utc(2020, 2, 29));
    EXPECT_EQ(calendar.dateByAdding(Calendar::Day, -1, utc(2020, 3, 1)), utc(2020, 2, 29));
    EXPECT_EQ(calendar.dateByAdding(Calendar::Year, -3, utc(2020, 2, 29)), utc(2017, 2, 28));
    // As an amount, this unit means seven days: two of them lead from December 25 to January 8.
    EXPECT_EQ(calendar.dateByAdding(Calendar::WeekOfMonth, 2, utc(2018, 12, 25)), utc(2019, 1, 8));
    EXPECT_EQ(calendar.dateByAdding(Calendar::Second, 90, utc(2018, 1, 1)), utc(2018, 1, 1, 0, 1, 30));

    // Last day of the month: one month on and one day back, in a single addition.
    DateComponents monthLessADay;
    monthLessADay.month = 1;
    monthLessADay.day = -1;
    EXPECT_EQ(calendar.dateByAdding(monthLessADay, utc(2020, 2, 1)), utc(2020, 2, 29));

    // Across the spring change in New York a day is 23 hours; local midnight stays midnight.
    const Calendar ny = newYorkCalendar();
    EXPECT_EQ(ny.dateByAdding(Calendar::Day, 1, newYork(2018, 3, 11)), newYork(2018, 3, 12));
    // Days move the calendar date, hours move elapsed time. As an hour is skipped on March 11, 24
    // hours from midnight end at 01:00, not at midnight.
    EXPECT_EQ(ny.dateByAdding(Calendar::Hour, 24, newYork(2018, 3, 11)), newYork(2018, 3, 12, 1));

    EXPECT_FALSE(calendar.dateByAdding(Calendar::Day, 1, QDateTime()).has_value());
}

TEST(CalendarTest, DifferencesInChosenUnits)
{
    const Calendar calendar = Calendar::utc();
    const QDateTime from = utc(2018, 1, 31, 10, 0, 0);
    const QDateTime to = utc(2019, 3, 1, 12, 30, 15);

    // Larger units are taken first. One year leads to January 31, 2019, one month to February 28,
    // held at the month's end, and one day to March 1. That leaves 2:30:15.
    const DateComponents forward = calendar.components(allAmounts, from, to);
    EXPECT_EQ(forward.year, 1);
    EXPECT_EQ(forward.month, 1);
    EXPECT_EQ(forward.day, 1);
    EXPECT_EQ(forward.hour, 2);
    EXPECT_EQ(forward.minute, 30);
    EXPECT_EQ(forward.second, 15);
    EXPECT_FALSE(forward.weekday.has_value());

    // Backwards, the same steps count from March 1: a year back is March 1, 2018, a month February
    // 1, a day January 31, and the time remains. All parts carry the minus sign.
    const DateComponents back = calendar.components(allAmounts, to, from);
    EXPECT_EQ(back.year, -1);
    EXPECT_EQ(back.month, -1);
    EXPECT_EQ(back.day, -1);
    EXPECT_EQ(back.hour, -2);
    EXPECT_EQ(back.minute, -30);
    EXPECT_EQ(back.second, -15);

    // One unit alone takes the whole difference.
    EXPECT_EQ(calendar.components(Calendar::Day, from, to).day, 394);
    // Two days and five hours make 53 hours, and the 59 minutes do not round up.
    EXPECT_EQ(calendar.components(Calendar::Hour, utc(2018, 1, 1), utc(2018, 1, 3, 5, 59)).hour, 53);

    // Weeks take whole weeks between months and days.
    const auto weeks = calendar.components(
        Calendar::Units(Calendar::Month) | Calendar::WeekOfMonth | Calendar::Day, utc(2018, 1, 1), utc(2018, 1, 24));
    // The 23 days make three weeks and two days. The month was asked for, so it is 0 rather than
    // unset.
    EXPECT_EQ(weeks.month, 0);
    EXPECT_EQ(weeks.weekOfMonth, 3);
    EXPECT_EQ(weeks.day, 2);

    // With an invalid end no field is filled in, not even with zeros.
    EXPECT_EQ(calendar.components(allAmounts, QDateTime(), to), DateComponents());
}

TEST(CalendarTest, StartAndEndOfDayInTheZone)
{
    const Calendar ny = newYorkCalendar();
    const QDateTime lateEvening = utc(2018, 6, 16, 3, 30); // 23:30 on the 15th in New York
    EXPECT_EQ(ny.startOfDay(lateEvening), newYork(2018, 6, 15));
    // The end is the last whole second of the day, not the next midnight. A moment such as
    // 23:59:59.5 lies after it, which matters when it serves as an upper limit.
    EXPECT_EQ(ny.endOfDay(lateEvening), newYork(2018, 6, 15, 23, 59, 59));
    EXPECT_EQ(Calendar::utc().startOfDay(lateEvening), utc(2018, 6, 16));
    EXPECT_EQ(Calendar::utc().endOfDay(lateEvening), utc(2018, 6, 16, 23, 59, 59));
    // The fraction of a second goes too.
    EXPECT_EQ(Calendar::utc().endOfDay(utc(2018, 6, 16).addMSecs(500))->time().msec(), 0);
    EXPECT_FALSE(ny.startOfDay(QDateTime()).has_value());
}

TEST(CalendarTest, WholeDaysBetweenCalendarDays)
{
    const Calendar ny = newYorkCalendar();
    // Dates are counted, not hours: two hours across midnight make 1, while 00:10 to 23:50 on one
    // day makes 0.
    EXPECT_EQ(ny.daysBetween(newYork(2018, 6, 15, 23), newYork(2018, 6, 16, 1)), 1);
    EXPECT_EQ(ny.daysBetween(newYork(2018, 6, 16, 1), newYork(2018, 6, 15, 23)), -1);
    EXPECT_EQ(ny.daysBetween(newYork(2018, 6, 16, 0, 10), newYork(2018, 6, 16, 23, 50)), 0);
    // The 23-hour day of the clock change still counts as one.
    EXPECT_EQ(ny.daysBetween(newYork(2018, 3, 10, 12), newYork(2018, 3, 12, 12)), 2);
    EXPECT_EQ(ny.daysBetween(newYork(2018, 1, 1), newYork(2019, 1, 1)), 365);
    EXPECT_FALSE(ny.daysBetween(QDateTime(), newYork(2018, 1, 1)).has_value());

    EXPECT_EQ(Calendar::utc().daysInMonth(utc(2020, 2, 10)), 29);
    EXPECT_EQ(Calendar::utc().daysInMonth(utc(2019, 2, 10)), 28);
    EXPECT_EQ(Calendar::utc().daysInMonth(utc(2019, 12, 31)), 31);
}

// Day limits follow the calendar's zone, not the distance from now: at 09:05, both 00:00 and 23:59
// of the day before count as yesterday. Days ahead give a negative daysAgo.
TEST_F(CalendarClockTest, TodayYesterdayAndDaysAgoFollowTheClock)
{
    Clock::setNow(newYork(2018, 6, 16, 9, 5));
    const Calendar ny = newYorkCalendar();
    EXPECT_TRUE(ny.isDateInToday(newYork(2018, 6, 16, 0, 10)));
    EXPECT_TRUE(ny.isDateInToday(newYork(2018, 6, 16, 23, 59)));
    EXPECT_FALSE(ny.isDateInToday(newYork(2018, 6, 15, 23, 59)));
    EXPECT_TRUE(ny.isDateInYesterday(newYork(2018, 6, 15, 23, 59)));
    EXPECT_TRUE(ny.isDateInYesterday(newYork(2018, 6, 15, 0, 0)));
    EXPECT_FALSE(ny.isDateInYesterday(newYork(2018, 6, 14, 23, 59)));
    EXPECT_FALSE(ny.isDateInToday(QDateTime()));

    EXPECT_EQ(ny.daysAgo(newYork(2018, 6, 16, 8)), 0);
    EXPECT_EQ(ny.daysAgo(newYork(2018, 6, 15, 23)), 1);
    EXPECT_EQ(ny.daysAgo(newYork(2018, 6, 13, 10)), 3);
    EXPECT_EQ(ny.daysAgo(newYork(2018, 6, 17, 10)), -1);

    // The same instant is already "tomorrow" in UTC.
    Clock::setNow(newYork(2018, 6, 16, 21, 0));
    EXPECT_FALSE(Calendar::utc().isDateInToday(utc(2018, 6, 16, 12)));
    EXPECT_TRUE(Calendar::utc().isDateInYesterday(utc(2018, 6, 16, 12)));
}

TEST(CalendarTest, ZonesAndCopies)
{
    // An unknown zone gives no calendar instead of falling back to another zone.
    EXPECT_FALSE(Calendar::withTimeZone(QStringLiteral("Nowhere/Special")).has_value());
    EXPECT_TRUE(Calendar::withTimeZone(QString()).has_value()); // the system zone
    EXPECT_EQ(newYorkCalendar().timeZoneId(), "America/New_York");
    EXPECT_EQ(Calendar::utc().timeZoneId(), "UTC");

    Calendar copy = Calendar::utc();
    copy = newYorkCalendar();
    EXPECT_EQ(copy.timeZoneId(), "America/New_York");
    const Calendar second(copy);
    // 03:00 UTC is 23:00 on the 15th in New York. The result shows that the copy calculates in its
    // zone and does not just report the name.
    EXPECT_EQ(second.startOfDay(utc(2018, 6, 16, 3)), newYork(2018, 6, 15));
}
