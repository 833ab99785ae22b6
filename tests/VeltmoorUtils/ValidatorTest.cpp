/*
 * Table-driven checks of number ranges, date texts and email addresses, with rows that pair an
 * input with the verdict expected for it. The number checks take an optional list, which counts as
 * a range when it holds two bounds in ascending order, both of them included. Date and email texts
 * go through several entry points in the same loop, so that their agreement is pinned, and so is
 * the empty date, on which they differ.
 */
#include "VeltmoorUtils/Validator.h"
#include "VeltmoorUtils/Extension/StringValidation.h"
#include "VeltmoorUtils/utils.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Range = std::optional<QList<double>>;

namespace {
// Comparisons of NaN with < or > are false, so a check that only rejects values below or above the
// bounds would let it through. The rows using it demand a positive proof that the value lies
// inside.
const double notANumber = std::numeric_limits<double>::quiet_NaN();
}

// Both ends count as inside: 1 and 10 pass, 0.99 and 10.01 do not. A list that is missing,
// reversed, or not exactly two long rejects the value, so 5 fails against { 1, 5, 10 } although it
// is listed there.
TEST(ValidatorTest, NumberWithinRange)
{
    struct Case
    {
        double value;
        Range range;
        bool valid;
    } cases[] = {
        { 1, QList<double> { 1, 10 }, true },
        { 10, QList<double> { 1, 10 }, true },
        { 0.99, QList<double> { 1, 10 }, false },
        { 10.01, QList<double> { 1, 10 }, false },
        { 5, QList<double> { 10, 1 }, false },
        { 5, std::nullopt, false },
        { 5, QList<double> { 1, 5, 10 }, false },
        { 5, QList<double> { 1 }, false },
        { notANumber, QList<double> { 1, 10 }, false },
        { 5, QList<double> { notANumber, 10 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Validator::isValidNumber(c.value, c.range), c.valid);
    }
}

// The two numbers are held against the range separately: -1 fails as the minimum and 101 as the
// maximum. Code that relies on min <= max has to compare them itself, since 50 and 5 pass.
TEST(ValidatorTest, MinMaxPairLeavesItsOrderToTheCaller)
{
    const Range range = QList<double> { 0, 100 };
    struct Case
    {
        double min, max;
        bool valid;
    } cases[] = {
        { 5, 50, true },
        { 50, 5, true }, // not tested here on purpose
        { -1, 50, false },
        { 5, 101, false },
        { notANumber, 50, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.min).arg(c.max).toStdString());
        EXPECT_EQ(Validator::isValidMinNumber(c.min, c.max, range), c.valid);
    }
    EXPECT_FALSE(Validator::isValidMinNumber(5, 50, std::nullopt));
    // 5 and 50 both lie between 0 and 100, so it is the reversed list that causes the refusal.
    EXPECT_FALSE(Validator::isValidMinNumber(5, 50, QList<double> { 100, 0 }));
}

// Characters such as the currency sign are skipped, so "$3.5" is read as 3.5. Text without digits
// counts as 0, and "abc" therefore passes for { 0, 5 } but fails for { 1, 5 }.
TEST(ValidatorTest, NumberStringReadsItsDigitsOrZero)
{
    EXPECT_TRUE(Validator::isValidNumberString(QStringLiteral("abc"), QList<double> { 0, 5 }));
    EXPECT_TRUE(Validator::isValidNumberString(QStringLiteral("$3.5"), QList<double> { 0, 5 }));
    EXPECT_FALSE(Validator::isValidNumberString(QStringLiteral("abc"), QList<double> { 1, 5 }));
    EXPECT_FALSE(Validator::isValidNumberString(QStringLiteral("$5.5"), QList<double> { 0, 5 }));
    // The range admits 0 alone, so passing shows that the text was not read as 1.2 or 1.23.
    EXPECT_TRUE(Validator::isValidNumberString(QStringLiteral("1.2.3"), QList<double> { 0, 0 })); // unreadable: 0
    EXPECT_FALSE(Validator::isValidNumberString(QStringLiteral("3"), std::nullopt));
}

// The form needs two digits for month and day and four for the year, and the day must exist:
// 02/29/2020 passes in a leap year, 02/30/2020 does not.
TEST(ValidatorTest, DatesInMonthDayYearForm)
{
    struct Case
    {
        QString text;
        // Two verdicts, because empty text is valid for the string helper and invalid for
        // Validator. Swapping one call for the other changes how a blank field is treated.
        bool stringValid, validatorValid;
    } cases[] = {
        { "", true, false },
        { "01/31/2020", true, true },
        { "02/29/2020", true, true },
        { "02/30/2020", false, false },
        { "13/01/2020", false, false },
        { "1/31/2020", false, false },
        { "01/31/20201", false, false },
        { "01-31-2020", false, false },
        { "ab/cd/efgh", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(StringExtension::isValidDate(c.text), c.stringValid);
        EXPECT_EQ(Validator::isValidDate(c.text), c.validatorValid);
    }
}

TEST(ValidatorTest, DateIsTheStartOfThatDayInTheDeviceZone)
{
    const std::optional<QDateTime> date = StringExtension::date(QStringLiteral("07/04/2021"));
    // Stops the test here if there is no date, because the next line dereferences it.
    ASSERT_TRUE(date);
    // Converting to local time first makes the date and time comparisons independent of the zone
    // the result is expressed in.
    const QDateTime local = date->toLocalTime();
    EXPECT_EQ(local.date(), QDate(2021, 7, 4));
    EXPECT_EQ(local.time(), QTime(0, 0));
    EXPECT_FALSE(StringExtension::date(QStringLiteral("07/04/21")));
}

TEST(ValidatorTest, OneEmailCheckEverywhere)
{
    struct Case
    {
        QString text;
        bool valid;
    } cases[] = {
        { "jane.doe@example.com", true },
        { "Jane.Doe+tag@Example.CO", true },
        { "a_b%c-d@sub.example.org", true },
        { "jane@example.c", false }, // one-letter ending
        { "jane@localhost", false }, // no point in the domain
        { "jane.example.com", false },
        { "jane@@example.com", false },
        { "ja@ne@example.com", false },
        { "jane doe@example.com", false },
        { "jane@example.com ", false },
        { " jane@example.com", false },
        { "jane@example.com\n", false },
        { "jane@example.", false },
        { "jane@example.c0m", false },
        { "", false },
        { "jane@example.\u212Aa", false }, // Kelvin sign is not a letter of the pattern
        { "j\u00E9@example.com", false },
        { "jane!x@example.com", false }, // punctuation outside . _ % + -
        // Domain labels: 1 to 63 letters, digits or hyphens, never empty, never beginning or ending with a hyphen.
        { "jane@ex-ample.co-op.com", true },
        { "jane@1example.com", true },
        { "jane@.example.com", false },
        { "jane@example..com", false },
        { "jane@-example.com", false },
        { "jane@example-.com", false },
        { "jane@sub.-example.org", false },
        { "jane@" + QString(63, u'a') + ".com", true },
        { "jane@" + QString(64, u'a') + ".com", false },
        { "jane@example." + QString(63, u'z'), true },
        { "jane@example." + QString(64, u'z'), false },
    };
    // One expected value serves all three functions, so a change to the accepted form in just one
    // of them fails here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Validator::isValidEmail(c.text), c.valid);
        EXPECT_EQ(StringExtension::isValidEmail(c.text), c.valid);
        EXPECT_EQ(utils::isValidEmail(c.text), c.valid);
    }
}
