/*
 * Checks how numbers are read out of typed text and written back as currency, percent or grouped
 * numbers. Reading first reduces the text to digits and dots, and the conversions work on that
 * reduced string, so signs, currency marks and commas have no effect. The numberString tests run
 * in a fixture that fixes the default locale, because separators depend on it.
 */
#include "VeltmoorUtils/Extension/StringNumbers.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace StringExtension;

TEST(StringNumbersTest, DigitStrings)
{
    struct Case
    {
        QString text, digits;
        // The first non-empty run of digits between dots, or no value if there is none. So "1.2.3"
        // gives "1", while ".75" gives "75" because the empty piece before the dot is skipped.
        std::optional<QString> integer;
    } cases[] = {
        { "$1,250,000.50", "1250000.50", QStringLiteral("1250000") },
        { "-5", "5", QStringLiteral("5") },
        { "1,5", "15", QStringLiteral("15") },
        { "1.2.3", "1.2.3", QStringLiteral("1") },
        { "$1,250.75", "1250.75", QStringLiteral("1250") },
        { "0.75", "0.75", QStringLiteral("0") },
        { ".75", ".75", QStringLiteral("75") },
        { "abc", "", std::nullopt },
        { "", "", std::nullopt },
        { "...", "...", std::nullopt },
        { "\u0661\u0662", "\u0661\u0662", QStringLiteral("\u0661\u0662") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(getDigitString(c.text), c.digits);
        EXPECT_EQ(getIntegerDigitString(c.text), c.integer);
    }
}

TEST(StringNumbersTest, NumbersReadFromTheDigitString)
{
    EXPECT_EQ(toDouble(QStringLiteral("12.")), 12.0);
    EXPECT_EQ(toDouble(QStringLiteral(".5")), 0.5);
    EXPECT_EQ(toDouble(QStringLiteral("$1,234.56")), 1234.56);
    // Both dots survive the filtering, and the result is not a number, so there is no value.
    EXPECT_EQ(toDouble(QStringLiteral("1.2.3")), std::nullopt);
    EXPECT_EQ(toDouble(QString()), std::nullopt);
    // Digits of other scripts pass the digit filter but are not converted to a number.
    EXPECT_EQ(toDouble(QStringLiteral("\u0661")), std::nullopt);
    EXPECT_EQ(toFloat(QStringLiteral("2.5")), 2.5f);
    // Sixty nines are about 1e60. A float ends near 3.4e38, while a double holds the value, as the
    // next line shows.
    EXPECT_EQ(toFloat(QString(60, QLatin1Char('9'))), std::nullopt); // beyond a float
    EXPECT_TRUE(toDouble(QString(60, QLatin1Char('9'))).has_value());
    EXPECT_EQ(toInt(QStringLiteral("12.9")), 12);
    EXPECT_EQ(toInt(QStringLiteral("9223372036854775807")), Q_INT64_C(9223372036854775807));
    // One more than the largest 64-bit integer gives no value; it neither wraps nor sticks at the
    // limit.
    EXPECT_EQ(toInt(QStringLiteral("9223372036854775808")), std::nullopt);
    EXPECT_EQ(toInt(QStringLiteral("abc")), std::nullopt);
}

TEST(StringNumbersTest, CurrencyAndPercentCutTheFraction)
{
    EXPECT_EQ(currencyString(QStringLiteral("1250000.99")), QStringLiteral("$1,250,000"));
    // The comma is dropped as a separator, not read as a decimal mark, so "12,5" becomes 125.
    EXPECT_EQ(currencyString(QStringLiteral("$ 12,5")), QStringLiteral("$125"));
    EXPECT_EQ(currencyString(QStringLiteral("abc")), std::nullopt);
    EXPECT_EQ(percentString(QStringLiteral("12.5")), QStringLiteral("12 %"));
    // The digits go through a number, which is why leading zeros vanish.
    EXPECT_EQ(percentString(QStringLiteral("007")), QStringLiteral("7 %"));
    EXPECT_EQ(percentString(QStringLiteral("abc")), std::nullopt);
}

// Sets en_US as the default locale for each test and puts the old one back afterwards. The default
// is shared by the whole process, so a test may change it again without affecting later tests.
class NumberStringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old default must be saved before it is replaced, or TearDown would restore en_US.
        m_saved = QLocale();
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

TEST_F(NumberStringTest, ReformatsTypedNumbersInTheCurrentLocale)
{
    struct Case
    {
        QString text;
        // Upper limit for decimals; extra ones are rounded, so "1234.56" with 0 gives "1,235", and
        // trailing zeros are dropped. A single dot at the end is kept, as in "12.", so a
        // half-typed number is not disturbed, but "12.." gives no value.
        int maxFractionDigits;
        std::optional<QString> out;
    } cases[] = {
        { "1234", 0, QStringLiteral("1,234") },
        { "1234.56", 0, QStringLiteral("1,235") },
        { "1234.5", 2, QStringLiteral("1,234.5") },
        { "1234.50", 2, QStringLiteral("1,234.5") },
        { "12.", 2, QStringLiteral("12.") },
        { ".5", 2, QStringLiteral(".5") },
        { "1.2.3", 2, QStringLiteral("1.2") },
        { "1..2", 2, QStringLiteral("1.2") },
        { "12.5.", 2, QStringLiteral("12.5") },
        { "0.125", 2, QStringLiteral(".12") }, // half to even
        { "$1,000,000", 0, QStringLiteral("1,000,000") },
        { "", 0, std::nullopt },
        { ".", 0, std::nullopt },
        { "abc", 0, std::nullopt },
        { "12..", 2, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(numberString(c.text, 0, c.maxFractionDigits), c.out);
    }
    // The second argument is the least number of integer digits: 0 leaves ".5" without a leading
    // zero, 1 adds it.
    EXPECT_EQ(numberString(QStringLiteral(".5"), 1, 2), QStringLiteral("0.5"));
}

TEST_F(NumberStringTest, FollowsTheLocaleSeparators)
{
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    // The input still uses a dot as its decimal mark; only the output takes the German separators.
    EXPECT_EQ(numberString(QStringLiteral("1234.5"), 0, 2), QStringLiteral("1.234,5"));
}
