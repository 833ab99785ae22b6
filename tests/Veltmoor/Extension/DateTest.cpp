/*
 * Checks date parsing, display, day arithmetic and calendar boundaries against a fixed clock, zone
 * and locale. The process zone is set during static initialisation; the fixture then sets the
 * locale and the clock before each test and restores both afterwards. Expected values are built by
 * one helper in New York time, so they match results computed in the device's zone. Functions
 * without a date argument take their day from the clock.
 */
#include "Veltmoor/Extension/Date.h"

#include "platform/core/Clock.h"

#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// The device's zone is read once by ICU, so it is pinned before anything runs.
const bool zonePinned = [] {
    // The last argument replaces a zone already set in the environment. tzset() must follow, so
    // that the C library takes up the new value.
    setenv("TZ", "America/New_York", 1);
    tzset();
    return true;
}();

const QTimeZone newYork(QByteArrayLiteral("America/New_York"));

QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), newYork);
}

class DateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(zonePinned);
        m_savedLocale = QLocale();
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        // The relative texts and the month boundaries below are counted from this moment; changing
        // it changes their expected results.
        platform::Clock::setNow(local(2018, 6, 16, 15, 0)); // a Saturday afternoon
    }
    // Tests may move the clock or switch the locale themselves, so both are put back here whatever
    // a test did.
    void TearDown() override
    {
        platform::Clock::reset();
        QLocale::setDefault(m_savedLocale);
    }

private:
    QLocale m_savedLocale;
};

} // namespace

TEST_F(DateTest, Durations)
{
    EXPECT_EQ(Date::minute, 60);
    EXPECT_EQ(Date::hour, 3600);
    EXPECT_EQ(Date::day, 86400);
}

TEST_F(DateTest, ServiceTimestamps)
{
    // A date without a time is midnight in the device's zone, not in UTC.
    EXPECT_EQ(Date::dateFromISO8601(QStringLiteral("2018-03-05")), local(2018, 3, 5));
    const auto full = Date::dateFromISO8601(QStringLiteral("2018-03-05T14:30:15.250+0000"));
    ASSERT_TRUE(full);
    // The offset in the text decides the instant: +0000 makes this 09:30:15.250 in New York, which
    // is five hours behind in March before the clock change.
    EXPECT_EQ(full->toUTC(), QDateTime(QDate(2018, 3, 5), QTime(14, 30, 15, 250), QTimeZone::utc()));
    EXPECT_FALSE(Date::dateFromISO8601(QStringLiteral("2018-03-05T14:30:15+0000"))); // no milliseconds
    EXPECT_FALSE(Date::dateFromISO8601(QStringLiteral("2018/03/05")));
    EXPECT_FALSE(Date::dateFromISO8601(QString()));
    EXPECT_FALSE(Date::dateFromISO8601(QStringLiteral("garbage text")));
}

TEST_F(DateTest, ServiceTimestampsIgnoreTheUsersLocale)
{
    QLocale::setDefault(QLocale(QStringLiteral("ar_EG"))); // native digits would break a locale-bound parse
    EXPECT_EQ(Date::dateFromISO8601(QStringLiteral("2018-03-05")), local(2018, 3, 5));
    EXPECT_TRUE(Date::dateFromISO8601(QStringLiteral("2018-03-05T14:30:15.250-0500")));
}

TEST_F(DateTest, SlashDatesAndDisplay)
{
    EXPECT_EQ(Date::stringToDate(QStringLiteral("06/16/2018")), local(2018, 6, 16));
    EXPECT_FALSE(Date::stringToDate(QStringLiteral("06-16-2018")));
    // The form is right but the day doesn't exist. Parsing rejects it, whereas dateWith rolls such
    // a day over into the next month.
    EXPECT_FALSE(Date::stringToDate(QStringLiteral("02/30/2018")));
    EXPECT_EQ(Date::asString(local(2018, 6, 16, 13, 5)), QStringLiteral("Saturday, Jun 16, 2018"));
    EXPECT_EQ(Date::month(local(2018, 6, 16)), 6);
    EXPECT_EQ(Date::year(local(2018, 6, 16)), 2018);
}

TEST_F(DateTest, RelativeTexts)
{
    EXPECT_EQ(Date::formattedRelativeString(local(2018, 6, 16, 9, 5)), QStringLiteral("Today 9:05 AM"));
    EXPECT_EQ(Date::formattedRelativeString(local(2018, 6, 15, 21, 40)), QStringLiteral("Yesterday 9:40 PM"));
    // Texts other than Today and Yesterday begin with a space. Three days back and four days ahead
    // give the weekday; ten days back gives month and day.
    EXPECT_EQ(Date::formattedRelativeString(local(2018, 6, 13, 9, 5)), QStringLiteral(" Wednesday 9:05 AM"));
    EXPECT_EQ(Date::formattedRelativeString(local(2018, 6, 6, 9, 5)), QStringLiteral(" Jun 6 9:05 AM"));
    EXPECT_EQ(Date::formattedRelativeString(local(2018, 6, 20, 9, 5)), QStringLiteral(" Wednesday 9:05 AM"));
}

TEST_F(DateTest, DayDifferences)
{
    // Calendar days are counted, not elapsed hours: two hours across midnight make 1, while 22
    // hours within one day make 0.
    EXPECT_EQ(Date::daysTo(local(2018, 6, 16, 23), local(2018, 6, 17, 1)), 1);
    EXPECT_EQ(Date::daysTo(local(2018, 6, 17, 1), local(2018, 6, 16, 23)), -1);
    EXPECT_EQ(Date::daysTo(local(2018, 6, 16, 1), local(2018, 6, 16, 23)), 0);
    // Across the spring clock change the day count stays whole.
    EXPECT_EQ(Date::daysTo(local(2018, 3, 10, 12), local(2018, 3, 12, 12)), 2);

    EXPECT_TRUE(Date::equalDatesWithoutTime(local(2018, 6, 16, 0, 10), local(2018, 6, 16, 23, 50)));
    EXPECT_FALSE(Date::equalDatesWithoutTime(local(2018, 6, 16, 23, 50), local(2018, 6, 17, 0, 10)));
    EXPECT_FALSE(Date::equalDatesWithoutTime(local(2018, 6, 16), std::nullopt));
    // Two absent dates do not count as equal either.
    EXPECT_FALSE(Date::equalDatesWithoutTime(std::nullopt, std::nullopt));
}

TEST_F(DateTest, DayBoundaries)
{
    const QDateTime date = local(2018, 6, 16, 13, 5, 7, 250);
    EXPECT_EQ(Date::startOfDay(date), local(2018, 6, 16));
    // The end is the last whole second, so a time such as 23:59:59.500 lies after it.
    EXPECT_EQ(Date::endOfDay(date), local(2018, 6, 16, 23, 59, 59));
    EXPECT_EQ(Date::firstDayOfMonth(), local(2018, 6, 1));
    // The last day of a month or year is given as its midnight start, not its end, so a range up
    // to it leaves out that day's hours.
    EXPECT_EQ(Date::lastDayOfMonth(), local(2018, 6, 30));
    // Moving the clock is enough to change the month, and 2016 is a leap year.
    platform::Clock::setNow(local(2016, 2, 10, 12));
    EXPECT_EQ(Date::lastDayOfMonth(), local(2016, 2, 29));
    EXPECT_EQ(Date::firstDayOfYear(date), local(2018, 1, 1));
    EXPECT_EQ(Date::lastDayOfYear(date), local(2018, 12, 31));
    EXPECT_EQ(Date::firstDay(2020), local(2020, 1, 1));
    EXPECT_EQ(Date::lastDay(2020), local(2020, 12, 31));
    // An invalid date gives no value instead of an invalid result.
    EXPECT_FALSE(Date::startOfDay(QDateTime()));
}

TEST_F(DateTest, BuildingDatesNormalises)
{
    const QDateTime date = local(2018, 6, 16, 13, 5, 7);
    // The time of day is dropped: 13:05:07 goes in and midnight comes out.
    EXPECT_EQ(Date::dateWithDay(date, 3), local(2018, 6, 3));
    // Month 13 carries into January of the next year.
    EXPECT_EQ(Date::dateWithMonth(date, 13), local(2019, 1, 16));
    EXPECT_EQ(Date::dateWithYear(date, 2020), local(2020, 6, 16));
    // February 2019 has 28 days, so day 31 runs three days over and lands on March 3.
    EXPECT_EQ(Date::dateWith(date, 2019, 2, 31), local(2019, 3, 3));
    EXPECT_EQ(Date::dateWithDayOffset(local(2018, 3, 1, 10), -1), local(2018, 2, 28));
    EXPECT_EQ(Date::dateWithMonthOffset(date, 7), local(2019, 1, 16));
    EXPECT_EQ(Date::dateWithYearOffset(date, -2), local(2016, 6, 16));
    // The second offset keeps the time but drops the milliseconds: 23:59:59.500 plus 2 is
    // 00:00:01.500, returned as 00:00:01 on the next day.
    EXPECT_EQ(Date::dateWithSecondOffset(local(2018, 6, 16, 23, 59, 59, 500), 2), local(2018, 6, 17, 0, 0, 1));
}
