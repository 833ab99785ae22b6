/*
 * Checks date texts in both directions, from instant to text and back, and the duration texts
 * built from date components. Most tests are tables: each row gives a pattern, style or unit set
 * with its expected result, and SCOPED_TRACE names the row that failed. Expected instants are
 * built in UTC, while the formatters under test get their zone and locale set explicitly, so
 * results do not depend on the machine. The few tests about defaults change the device's zone or
 * Qt's default locale, which are shared by the process, and put them back for the tests that
 * follow.
 */
#include "platform/core/DateFormatter.h"
#include "platform/core/Calendar.h"
#include "platform/core/DateComponentsFormatter.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTimeZone>

#include <atomic>
#include <thread>
#include <vector>

using platform::DateFormatter;
using namespace Qt::StringLiterals;

namespace {

// Builds the instant from UTC fields; fields left out are zero, so a date alone means midnight
// UTC.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

DateFormatter formatter(const QString& pattern, const QString& zone, const QString& locale = QStringLiteral("en_US"))
{
    DateFormatter f(pattern);
    f.setLocale(locale);
    // An EXPECT, as ASSERT cannot be used in a function that returns a value: an unknown zone is
    // reported, yet the formatter is still returned.
    EXPECT_TRUE(f.setTimeZone(zone));
    return f;
}

} // namespace

TEST(DateFormatterTest, FormatsTheAppPatterns)
{
    // Saturday 16 June 2018, 13:05:07.250 in UTC.
    const QDateTime date = utc(2018, 6, 16, 13, 5, 7, 250);
    // Text in single quotes is copied as it stands, so 'T' writes a T, and a doubled quote writes
    // one apostrophe, as in '18. Z writes the offset as +0000, ZZZZ as GMT with the offset behind
    // it if there is one.
    const struct
    {
        const char* pattern;
        const char* inUtc;
        // New York is on daylight time in June, four hours behind UTC: 13:05 becomes 09:05 on the
        // same day.
        const char* inNewYork;
    } cases[] = {
        { "MM/dd/yyyy", "06/16/2018", "06/16/2018" },
        { "M/d/yy", "6/16/18", "6/16/18" },
        { "MM-dd-yyyy", "06-16-2018", "06-16-2018" },
        { "MMMM yyyy", "June 2018", "June 2018" },
        { "EEEE, MMM d, yyyy", "Saturday, Jun 16, 2018", "Saturday, Jun 16, 2018" },
        { "MMM d, h:mm a", "Jun 16, 1:05 PM", "Jun 16, 9:05 AM" },
        { "E, MMM d, h:mm a", "Sat, Jun 16, 1:05 PM", "Sat, Jun 16, 9:05 AM" },
        { "E, MMM d, h:mm", "Sat, Jun 16, 1:05", "Sat, Jun 16, 9:05" },
        { "h:mm a", "1:05 PM", "9:05 AM" },
        { "MMM d h:mm a", "Jun 16 1:05 PM", "Jun 16 9:05 AM" },
        { "eeee h:mm a", "Saturday 1:05 PM", "Saturday 9:05 AM" },
        { "MMM yyyy", "Jun 2018", "Jun 2018" },
        { "MMM. yyyy", "Jun. 2018", "Jun. 2018" },
        { "MMM dd, ''yy", "Jun 16, '18", "Jun 16, '18" },
        { "yy", "18", "18" },
        { "MMMM", "June", "June" },
        { "EEEE", "Saturday", "Saturday" },
        { "d", "16", "16" },
        { "yyyy-MM-dd'T'HH:mm:ss.SSSZ", "2018-06-16T13:05:07.250+0000", "2018-06-16T09:05:07.250-0400" },
        { "yyyy-MM-dd HH:mm ZZZZ", "2018-06-16 13:05 GMT", "2018-06-16 09:05 GMT-04:00" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const QString pattern = QString::fromUtf8(c.pattern);
        EXPECT_EQ(formatter(pattern, QStringLiteral("UTC")).string(date), QString::fromUtf8(c.inUtc));
        EXPECT_EQ(formatter(pattern, QStringLiteral("America/New_York")).string(date), QString::fromUtf8(c.inNewYork));
    }
}

// One formatter handed one pattern after another, the same one again, or a style between them: each
// text is the pattern's of the moment.
TEST(DateFormatterTest, ASharedFormatterFollowsEachPatternItIsHanded)
{
    const QDateTime date = utc(2018, 6, 16, 13, 5, 7);
    DateFormatter f = formatter(u"MMM d, h:mm a"_s, u"UTC"_s);
    EXPECT_EQ(f.string(date), u"Jun 16, 1:05 PM"_s);
    // Setting the pattern already in use must change nothing.
    f.setDateFormat(u"MMM d, h:mm a"_s);
    EXPECT_EQ(f.string(date), u"Jun 16, 1:05 PM"_s);
    f.setDateFormat(u"yyyy"_s);
    EXPECT_EQ(f.string(date), u"2018"_s);
    // The style replaces the pattern, though the next pattern equals the one before it. A shortcut
    // that only compared pattern texts would skip that call and go on writing 6/16/18.
    f.setDateStyle(DateFormatter::Style::Short);
    f.setDateFormat(u"yyyy"_s);
    EXPECT_EQ(f.string(date), u"2018"_s);
    EXPECT_TRUE(f.setTimeZone(u"America/New_York"_s));
    // The pattern is the same but the zone is new. The next one then shows that the zone outlasts
    // a pattern change: 13:05 UTC is 9 AM in New York.
    f.setDateFormat(u"yyyy"_s);
    f.setDateFormat(u"h a"_s);
    EXPECT_EQ(f.string(date), u"9 AM"_s);
}

TEST(DateFormatterTest, TheSameInstantInAnyZoneOfTheInput)
{
    // The zone of the QDateTime handed in does not matter, only the formatter's.
    const QDateTime inTokyo(QDate(2020, 1, 1), QTime(9, 0), QTimeZone("Asia/Tokyo"));
    // Tokyo is nine hours ahead of UTC, so 09:00 there is midnight UTC, and five hours less gives
    // 19:00 on the last day of 2019 in New York.
    EXPECT_EQ(formatter(QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("UTC")).string(inTokyo), "2020-01-01 00:00");
    EXPECT_EQ(formatter(QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("America/New_York")).string(inTokyo),
        "2019-12-31 19:00");
    // An invalid date gives an empty text.
    EXPECT_EQ(formatter(QStringLiteral("yyyy"), QStringLiteral("UTC")).string(QDateTime()), QString());
}

TEST(DateFormatterTest, ParsesFixedFormatTimestamps)
{
    const QString ny = QStringLiteral("America/New_York");
    // The fixed locale for machine-written texts: its names and symbols do not follow a user's
    // region.
    const QString posix = QStringLiteral("en_US_POSIX");
    // An offset in the text wins over the formatter's zone: 15:30 at -0500 is 20:30 UTC. Without
    // one New York applies, so midnight is 05:00 UTC in March before the clocks change and 04:00
    // in July. Nine fraction digits are accepted and cut to 123 milliseconds; ten are refused.
    const struct
    {
        const char* pattern;
        const char* text;
        QDateTime expected; // invalid: must not parse
    } cases[] = {
        { "yyyy-MM-dd'T'HH:mm:ss.SSSZ", "2019-03-04T15:30:00.000-0500", utc(2019, 3, 4, 20, 30) },
        { "yyyy-MM-dd'T'HH:mm:ss.SSSZ", "2019-03-04T15:30:00.123+0000", utc(2019, 3, 4, 15, 30, 0, 123) },
        { "yyyy-MM-dd'T'HH:mm:ss.SSSZ", "2019-03-04T15:30:00-0500", QDateTime() }, // no milliseconds
        { "yyyy-MM-dd'T'HH:mm:ss.SSSZ", "2019-03-04", QDateTime() },
        // A date alone is midnight in the formatter's zone (EST, five hours behind UTC).
        { "yyyy-MM-dd", "2018-03-05", utc(2018, 3, 5, 5) },
        { "yyyy-MM-dd", "2018-07-05", utc(2018, 7, 5, 4) },
        { "yyyy-MM-dd", "2018-03-05T00:00:00.000-0500", QDateTime() }, // left-over text
        { "yyyy-MM-dd", "2018-02-30", QDateTime() },
        { "yyyy-MM-dd HH:mm Z", "2020-01-02 03:04 +0100", utc(2020, 1, 2, 2, 4) },
        { "yyyy-MM-dd HH:mm ZZZZ", "2020-01-02 03:04 GMT", utc(2020, 1, 2, 3, 4) },
        { "MM/dd/yyyy", "06/16/2018", utc(2018, 6, 16, 4) },
        { "MM/dd/yyyy", "13/45/2020", QDateTime() },
        { "MM/dd/yyyy", "02/29/2019", QDateTime() },
        { "MM/dd/yyyy", "02/29/2020", utc(2020, 2, 29, 5) },
        { "MM/dd/yyyy", "06-16-2018", QDateTime() },
        { "MM/dd/yyyy", "06/16/2018 ", QDateTime() },
        { "MM/dd/yyyy", "", QDateTime() },
        { "MM/dd/yyyy", "garbage", QDateTime() },
        // Digit runs longer than any field holds are refused before the date library reads them (a long
        // run of fraction digits once stopped the program there).
        { "yyyy-MM-dd'T'HH:mm:ss.SSSZ",
            "2026-12-17T10:02:47.755555555555555555555555555555555555555555555555555555555555555555555555555555555"
            "5555555555555555555555555555555555561+0000",
            QDateTime() },
        { "yyyy-MM-dd'T'HH:mm:ss.SSSZ", "2026-12-17T10:02:47.7555555555+0000", QDateTime() },
        { "yyyy-MM-dd'T'HH:mm:ss.SSSZ", "2019-03-04T15:30:00.123456789+0000", utc(2019, 3, 4, 15, 30, 0, 123) },
        { "MM/dd/yyyy", "06/16/20180000000000000000000000", QDateTime() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / %2").arg(QLatin1String(c.pattern), QLatin1String(c.text)).toStdString());
        const auto parsed = formatter(QString::fromLatin1(c.pattern), ny, posix).date(QString::fromLatin1(c.text));
        // An invalid expected date marks a row that must be refused, so there is no instant to
        // compare.
        if (!c.expected.isValid()) {
            EXPECT_FALSE(parsed.has_value());
            continue;
        }
        ASSERT_TRUE(parsed.has_value());
        // Only the instant is compared here; the zone a parsed date carries has its own test
        // below.
        EXPECT_EQ(parsed->toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch());
    }
}

TEST(DateFormatterTest, ParsedDatesCarryTheFormattersZone)
{
    const auto ny = formatter(QStringLiteral("yyyy-MM-dd"), QStringLiteral("America/New_York"), u"en_US_POSIX"_s);
    const auto date = ny.date(QStringLiteral("2018-03-05"));
    ASSERT_TRUE(date.has_value());
    // Comparing two QDateTime values looks at the instant alone, so the zone and the local fields
    // are checked one by one.
    EXPECT_EQ(date->timeZone().id(), QByteArray("America/New_York"));
    EXPECT_EQ(date->date(), QDate(2018, 3, 5));
    EXPECT_EQ(date->time(), QTime(0, 0));

    const auto inUtc
        = formatter(QStringLiteral("yyyy-MM-dd"), QStringLiteral("UTC")).date(QStringLiteral("2018-03-05"));
    ASSERT_TRUE(inUtc.has_value());
    EXPECT_EQ(*inUtc, utc(2018, 3, 5));
    // Needed beside the comparison above, which would also hold for the same instant in another
    // zone.
    EXPECT_EQ(inUtc->offsetFromUtc(), 0);
}

TEST(DateFormatterTest, LenientParsingRollsOver)
{
    DateFormatter f = formatter(QStringLiteral("MM/dd/yyyy"), QStringLiteral("UTC"));
    EXPECT_FALSE(f.isLenient());
    EXPECT_FALSE(f.date(QStringLiteral("02/30/2020")).has_value());
    f.setLenient(true);
    // February 2020 has 29 days, so the 30th rolls over by one day to 1 March. The strict
    // formatter refused the same text above.
    EXPECT_EQ(f.date(QStringLiteral("02/30/2020")), utc(2020, 3, 1));
}

TEST(DateFormatterTest, RoundTripsTimestamps)
{
    const DateFormatter f
        = formatter(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ"), QStringLiteral("Europe/Berlin"), u"en_US_POSIX"_s);
    // Each instant sits on an edge: the first is already in 2000 in Berlin, the second falls half
    // an hour after Berlin's clocks jumped from 02:00 to 03:00, and the third is zero milliseconds
    // since the epoch, which must not be taken for a failure.
    for (const QDateTime& d : { utc(1999, 12, 31, 23, 59, 59, 999), utc(2021, 3, 28, 1, 30), utc(1970, 1, 1) }) {
        SCOPED_TRACE(d.toString(Qt::ISODateWithMs).toStdString());
        // A failed parse gives an empty optional, which equals no date, so this one comparison
        // covers both refusal and a wrong instant.
        EXPECT_EQ(f.date(f.string(d)), d);
    }
}

// A stored timestamp keeps the calendar fields it was written with: the same year and day in every
// zone the reader is in, and written again it is the same text.
TEST(DateFormatterTest, KeepingOffsetsReadsAndWritesTheOffsetOfTheText)
{
    const QString pattern = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ");
    const struct
    {
        const char* text;
        int offset; // seconds east of UTC
        const char* writtenBack;
    } texts[] = {
        { "2014-01-01T05:00:00.000Z", 0, "2014-01-01T05:00:00.000+0000" },
        { "2014-01-01T00:00:00.000-0500", -5 * 3600, "2014-01-01T00:00:00.000-0500" },
        { "2014-01-01T00:00:00.000+1400", 14 * 3600, "2014-01-01T00:00:00.000+1400" },
        { "2014-12-31T23:59:59.999-0800", -8 * 3600, "2014-12-31T23:59:59.999-0800" },
    };
    // The zones lie far apart, from eight hours behind UTC in January to fourteen ahead, so a year
    // taken from the reader's zone would show.
    for (const char* zone : { "America/Los_Angeles", "Pacific/Kiritimati", "America/New_York", "UTC" }) {
        DateFormatter f = formatter(pattern, QString::fromLatin1(zone), u"en_US_POSIX"_s);
        f.setKeepsOffsets(true);
        const DateFormatter copy = f; // the setting travels with copies
        for (const auto& t : texts) {
            SCOPED_TRACE(std::string(zone) + " " + t.text);
            const auto read = copy.date(QString::fromLatin1(t.text));
            ASSERT_TRUE(read);
            EXPECT_EQ(read->offsetFromUtc(), t.offset);
            // Moved into Los Angeles, the first text would be 21:00 on 31 December 2013, a
            // different year.
            EXPECT_EQ(read->date().year(), 2014);
            // The offset survives but not its spelling: Z comes back as +0000.
            EXPECT_EQ(copy.string(*read), QString::fromLatin1(t.writtenBack));
            // Without the setting the instant is the same, moved into the formatter's zone.
            const auto moved
                = formatter(pattern, QString::fromLatin1(zone), u"en_US_POSIX"_s).date(QString::fromLatin1(t.text));
            ASSERT_TRUE(moved);
            // Equality compares instants, so the two agree although their offsets may differ.
            EXPECT_EQ(*moved, *read);
        }
        // A text that names no zone reads in the formatter's, and a date is written at its own offset.
        DateFormatter day = formatter(QStringLiteral("yyyy-MM-dd"), QString::fromLatin1(zone), u"en_US_POSIX"_s);
        day.setKeepsOffsets(true);
        // With no offset in the text there is nothing to keep, so midnight is taken in the
        // formatter's zone.
        const auto plain = day.date(QStringLiteral("2014-01-01"));
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->date(), QDate(2014, 1, 1));
        EXPECT_EQ(plain->time(), QTime(0, 0));
        // The offset is given in seconds, here -18000, and the text shows it as -0500 whatever
        // zone the formatter has.
        EXPECT_EQ(
            f.string(QDateTime(QDate(2014, 1, 1), QTime(0, 0), QTimeZone(-5 * 3600))), "2014-01-01T00:00:00.000-0500");
        // The setting does not make the offset optional: a pattern that asks for one still refuses
        // a text without it.
        EXPECT_FALSE(f.date(QStringLiteral("2014-01-01T00:00:00.000")));
        EXPECT_EQ(f.string(QDateTime()), QString());
    }
}

// The device's zone, changed while the program runs, reaches the calendars and formatters made after.
TEST(DateFormatterTest, AChangedDeviceZoneReachesFormattersMadeAfterIt)
{
    // Midnight in New York. Three hours further west it is still 21:00 of the year before, and at
    // fourteen hours ahead it is already 19:00.
    const QDateTime instant = utc(2014, 1, 1, 5);
    const struct
    {
        const char* zone;
        const char* written;
    } zones[] = { { "America/Los_Angeles", "2013-12-31T21:00:00.000-0800" },
        { "Pacific/Kiritimati", "2014-01-01T19:00:00.000+1400" },
        { "America/New_York", "2014-01-01T00:00:00.000-0500" } };
    for (const auto& z : zones) {
        // Must exist before the formatter, which is given no zone of its own and so takes the
        // device's. It lasts for one round of the loop.
        testsupport::DeviceTimeZone zone(z.zone);
        DateFormatter f(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ"));
        f.setLocale(u"en_US_POSIX"_s);
        EXPECT_EQ(f.string(instant), QString::fromLatin1(z.written)) << z.zone;
        EXPECT_EQ(platform::Calendar::current().timeZoneId(), QString::fromLatin1(z.zone));
        // Qt's local time follows too, so a local date is written at the device's offset.
        f.setKeepsOffsets(true);
        // With offsets kept, the text uses the offset of the date handed in, so this fails if
        // toLocalTime() still works in the former zone.
        EXPECT_EQ(f.string(instant.toLocalTime()), QString::fromLatin1(z.written)) << z.zone;
    }
}

TEST(DateFormatterTest, DateAndTimeStyles)
{
    const QDateTime date = utc(2018, 6, 16, 13, 5);
    DateFormatter f;
    f.setLocale(QStringLiteral("en_US"));
    ASSERT_TRUE(f.setTimeZone(QStringLiteral("UTC")));
    using S = DateFormatter::Style;
    // ICU 72 puts a narrow no-break space before the day period of its standard time formats.
    const QString pm = QString::fromUtf8("\u202fPM");
    // Styles are fixed by the locale, not by a pattern. With both set to None there is nothing to
    // write, and the text is empty.
    const struct
    {
        S date;
        S time;
        QString expected;
    } cases[] = {
        { S::Short, S::None, u"6/16/18"_s },
        { S::Medium, S::None, u"Jun 16, 2018"_s },
        { S::Long, S::None, u"June 16, 2018"_s },
        { S::Full, S::None, u"Saturday, June 16, 2018"_s },
        { S::None, S::Short, u"1:05"_s + pm },
        { S::None, S::Medium, u"1:05:00"_s + pm },
        { S::Short, S::Short, u"6/16/18, 1:05"_s + pm },
        { S::None, S::None, QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        // The same formatter serves every row, so both styles are set each time; one left over
        // from the row before would add its part to the text.
        f.setDateStyle(c.date);
        f.setTimeStyle(c.time);
        EXPECT_EQ(f.string(date), c.expected);
    }
    f.setDateStyle(S::Medium);
    f.setTimeStyle(S::None);
    // Styles resolve to a pattern that can be read back, and the formatter parses by it as well:
    // the text below has no time, so it reads as midnight UTC.
    EXPECT_EQ(f.dateFormat(), "MMM d, y");
    EXPECT_EQ(f.date(QStringLiteral("Jun 16, 2018")), utc(2018, 6, 16));

    // A pattern set afterwards replaces the styles.
    f.setDateFormat(QStringLiteral("yyyy"));
    EXPECT_EQ(f.string(date), "2018");
}

TEST(DateFormatterTest, UnknownZoneIsRefused)
{
    DateFormatter f(QStringLiteral("HH:mm"));
    ASSERT_TRUE(f.setTimeZone(QStringLiteral("UTC")));
    // A refused zone must leave the earlier one in force, both in the name reported and in the
    // text written.
    EXPECT_FALSE(f.setTimeZone(QStringLiteral("Mars/Olympus_Mons")));
    EXPECT_EQ(f.timeZone(), "UTC");
    EXPECT_EQ(f.string(utc(2020, 1, 1, 7, 30)), "07:30");
}

TEST(DateFormatterTest, LocaleNamesAndDefaultLocale)
{
    DateFormatter f;
    f.setLocale(QStringLiteral("en_US"));
    EXPECT_EQ(f.monthSymbols().size(), 12);
    EXPECT_EQ(f.monthSymbols().first(), "January");
    EXPECT_EQ(f.shortMonthSymbols().last(), "Dec");
    // The list starts with Sunday, so an index into it counts from there.
    EXPECT_EQ(f.weekdaySymbols(),
        QStringList({ "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" }));
    EXPECT_EQ(f.shortWeekdaySymbols().first(), "Sun");

    // A locale whose own calendar is not Gregorian still gets Gregorian fields.
    DateFormatter thai = formatter(QStringLiteral("yyyy"), QStringLiteral("UTC"), QStringLiteral("th_TH"));
    // Thailand's usual calendar is the Buddhist one, 543 years ahead, which would give 2561.
    EXPECT_EQ(thai.string(utc(2018, 6, 16)), "2018");

    // A default-constructed QLocale is a copy of the current default. It is put back at the end,
    // because the default belongs to the whole process.
    const QLocale saved;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    // Made after the default changed and given no locale, so its month name has to come from the
    // German default.
    DateFormatter german(QStringLiteral("MMMM"));
    ASSERT_TRUE(german.setTimeZone(QStringLiteral("UTC")));
    EXPECT_EQ(german.string(utc(2018, 6, 16)), "Juni");
    QLocale::setDefault(saved);
}

TEST(DateFormatterTest, ConcurrentUseOfOneInstance)
{
    // One const formatter is shared by all the threads on purpose: formatting and parsing must
    // need no lock from the caller.
    const DateFormatter f
        = formatter(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ"), QStringLiteral("UTC"), u"en_US_POSIX"_s);
    // Atomic because the threads count into it together; it is checked once, after they have been
    // joined.
    std::atomic<int> mismatches { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value, as the loop changes its own variable while
        // threads are already running.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i) {
                // Each thread has a year of its own, 2000 to 2003, so a result mixed up between
                // threads shows as a mismatch. Days stay within 1 to 28, which exist in every
                // month, and hours within 0 to 23.
                const QDateTime d = utc(2000 + t, 1 + i % 12, 1 + i % 28, i % 24);
                if (f.date(f.string(d)) != d)
                    ++mismatches;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(mismatches.load(), 0);
}

// The one-unit duration texts behind "2 hours ago".
TEST(DateComponentsFormatterTest, LargestNonZeroUnitTruncated)
{
    using platform::Calendar;
    using platform::DateComponents;
    using platform::DateComponentsFormatter;
    DateComponentsFormatter f;
    f.setLocale(QStringLiteral("en_US"));

    // Takes the components from largest to smallest. An empty optional leaves a component unset,
    // which is not the same as setting it to zero.
    auto amounts = [](std::optional<int> y, std::optional<int> mo, std::optional<int> w, std::optional<int> d,
                       std::optional<int> h, std::optional<int> mi, std::optional<int> s) {
        DateComponents c;
        c.year = y;
        c.month = mo;
        c.weekOfMonth = w;
        c.day = d;
        c.hour = h;
        c.minute = mi;
        c.second = s;
        return c;
    };
    // Read before the loop, whose first row replaces the allowed units of the shared formatter.
    const Calendar::Units defaults = f.allowedUnits();
    // Only the largest unit that is not zero is written, and the rest is cut off, not rounded: 2
    // hours, 40 minutes and 59 seconds stay 2 hours. If all are zero the smallest allowed unit is
    // used, and a minus sign is kept. Folding works as 24 + 2 = 26 hours, 2 x 7 + 1 = 15 days and
    // 12 + 2 = 14 months.
    const struct
    {
        Calendar::Units allowed;
        DateComponents in;
        const char* expected; // null: no text
    } cases[] = {
        { Calendar::Hour, amounts(0, 0, 0, 0, 2, 40, 59), "2 hours" },
        { Calendar::Hour, amounts(0, 0, 0, 0, 1, 0, 0), "1 hour" },
        { Calendar::Day, amounts(0, 0, 0, 1, 23, 59, 59), "1 day" },
        { Calendar::WeekOfMonth, amounts(0, 0, 3, 6, 0, 0, 0), "3 weeks" },
        { Calendar::Month, amounts(0, 1, 4, 2, 0, 0, 0), "1 month" },
        { Calendar::Year, amounts(5, 11, 0, 0, 0, 0, 0), "5 years" },
        { Calendar::Minute, amounts(0, 0, 0, 0, 0, 1, 30), "1 minute" },
        { Calendar::Second, amounts({}, {}, {}, {}, {}, {}, 45), "45 seconds" },
        { defaults, amounts(0, 0, 0, 0, 2, 5, 3), "2 hours" },
        { defaults, amounts(0, 0, 0, 0, 0, 0, 0), "0 seconds" },
        { defaults, amounts({}, {}, {}, {}, -2, {}, {}), "-2 hours" },
        // Larger units that are not allowed fold into the allowed one where the size is fixed.
        { Calendar::Hour, amounts(0, 0, 0, 1, 2, 0, 0), "26 hours" },
        { Calendar::Day, amounts(0, 0, 2, 1, 0, 0, 0), "15 days" },
        { Calendar::Month, amounts(1, 2, 0, 0, 0, 0, 0), "14 months" },
        { Calendar::Hour, amounts(0, 0, 0, 0, 0, 0, 0), "0 hours" },
        { Calendar::Day, amounts(0, 1, 0, 0, 0, 0, 0), nullptr }, // a month has no fixed length
        { Calendar::Units(), amounts(0, 0, 0, 0, 2, 0, 0), nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected ? c.expected : "(none)");
        f.setAllowedUnits(c.allowed);
        const auto text = f.string(c.in);
        // A null expectation means no text at all, which differs from a text such as "0 hours".
        if (!c.expected) {
            EXPECT_FALSE(text.has_value());
            continue;
        }
        EXPECT_EQ(text, QString::fromUtf8(c.expected));
    }
}

TEST(DateComponentsFormatterTest, TimeBetweenTwoDates)
{
    using platform::Calendar;
    using platform::DateComponentsFormatter;
    DateComponentsFormatter f;
    f.setLocale(QStringLiteral("en_US"));
    // In UTC each day has 24 hours, so no change to daylight time can shift the counts.
    const Calendar calendar = Calendar::utc();
    const QDateTime now = utc(2018, 6, 16, 12);
    // Whole calendar units are counted: 40 days before 16 June is 7 May, one full month and some
    // days, and 800 days reach into April 2016, two full years. One second short of a day is still
    // 0 days.
    const struct
    {
        Calendar::Unit unit;
        qint64 secondsAgo;
        const char* expected;
    } cases[] = {
        { Calendar::Minute, 90, "1 minute" },
        { Calendar::Hour, 2 * 3600 + 59 * 60, "2 hours" },
        { Calendar::WeekOfMonth, 8 * 86400, "1 week" },
        { Calendar::Month, 40 * 86400, "1 month" },
        { Calendar::Day, 86400 - 1, "0 days" },
        { Calendar::Year, 800 * 86400, "2 years" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        f.setAllowedUnits(c.unit);
        // The earlier date comes first; the calendar then splits the time between the two into the
        // allowed unit.
        EXPECT_EQ(f.string(now.addSecs(-c.secondsAgo), now, calendar), QString::fromUtf8(c.expected));
    }
    // If either end is invalid there is no span to measure; here the start is, and the result
    // holds no text.
    EXPECT_FALSE(f.string(QDateTime(), now, calendar).has_value());

    DateComponentsFormatter german;
    german.setLocale(QStringLiteral("de_DE"));
    german.setAllowedUnits(Calendar::Hour);
    // 7200 seconds are two hours, and both the word and its plural form come from the formatter's
    // locale.
    EXPECT_EQ(german.string(now.addSecs(-7200), now, calendar), "2 Stunden");
}
