#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "VeltmoorUtils/Constants.h"

#include <gtest/gtest.h>

TEST(FullCurrencyFormatterTest, WholeDollarsRoundedHalfToEven)
{
    const FullCurrencyFormatter formatter;
    struct Case
    {
        double value;
        const char* text;
    } cases[] = {
        { 0, "$0" },
        { 999, "$999" },
        { 1234.5, "$1,234" },
        { 1235.5, "$1,236" },
        { -1234.5, "($1,234)" },
        { 1250000, "$1,250,000" },
        { 0.5, "$0" },
        { 1.5, "$2" },
        { -1, "($1)" },
        { 123456789012, "$123,456,789,012" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(formatter.string(c.value), QString::fromUtf8(c.text));
    }
}

TEST(FullCurrencyFormatterTest, ReadsTheIntegerOfTypedText)
{
    const FullCurrencyFormatter formatter;
    struct Case
    {
        QString text;
        std::optional<qint64> value;
    } cases[] = {
        { "$1,250,000", 1250000 },
        { "$1,234.56", 1234 },
        { "-$5", 5 },
        { "1.2.3", 1 },
        { ".75", 75 },
        { "", std::nullopt },
        { "abc", std::nullopt },
        { "...", std::nullopt },
        { "\u0663", std::nullopt }, // a digit of another script is kept but does not read
        { "99999999999999999999", std::nullopt },
        { "9223372036854775807", Q_INT64_C(9223372036854775807) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(formatter.integerFromString(c.text), c.value);
    }
}

TEST(FullCurrencyFormatterTest, ReadsTheAmountOfTypedText)
{
    const FullCurrencyFormatter formatter;
    struct Case
    {
        QString text;
        std::optional<double> value;
    } cases[] = {
        { "$1,234.56", 1234.56 },
        { "-$5", 5.0 },
        { "12.", 12.0 },
        { ".5", 0.5 },
        { "1.2.3", std::nullopt },
        { ".", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(formatter.doubleFromString(c.text), c.value);
    }
}

TEST(FullCurrencyFormatterTest, DigitSetDecidesWhatIsKept)
{
    FullCurrencyFormatter formatter;
    EXPECT_EQ(formatter.extractNumbers(QStringLiteral("$1,2\u0663 x.5")), QStringLiteral("12\u0663.5"));
    // The digit set governs digits alone: the dot still passes although this function does not
    // accept it.
    formatter.setDigitSet([](char32_t c) { return c >= U'0' && c <= U'9'; });
    EXPECT_EQ(formatter.extractNumbers(QStringLiteral("$1,2\u0663 x.5")), QStringLiteral("12.5"));
    formatter.setDigitSet(nullptr); // back to every decimal digit, never an empty function
    EXPECT_EQ(formatter.extractNumbers(QStringLiteral("\u0663")), QStringLiteral("\u0663"));
}

TEST(FullCurrencyFormatterTest, SetupRestoresTheCurrencySettings)
{
    FullCurrencyFormatter formatter;
    // With these two settings left in place, the text would have German separators and two
    // decimals. setup has to undo both, giving the rounded 1,234,568.
    formatter.setLocale(QStringLiteral("de_DE"));
    formatter.setMaximumFractionDigits(2);
    formatter.setup();
    EXPECT_EQ(formatter.string(1234567.891), QStringLiteral("$1,234,568"));
}

TEST(FullCurrencyFormatterTest, SharedInstanceIsOneObject)
{
    FullCurrencyFormatter& first = VeltmoorUtils::Constants::sharedFullCurrencyFormatter();
    // Comparing addresses proves it is one object. Since it is shared and can be changed, a
    // setting altered through one reference shows through the other.
    EXPECT_EQ(&first, &VeltmoorUtils::Constants::sharedFullCurrencyFormatter());
    EXPECT_EQ(first.string(1250000), QStringLiteral("$1,250,000"));
}
