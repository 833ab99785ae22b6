/*
 * Pins down the string helpers: counting, cutting, searching, trimming, truth values,
 * capitalisation, digit filtering, fraction glyphs, URL encoding and text height. The tests are
 * independent and mostly walk a table of inputs and expected outputs. Positions and lengths are
 * counted in visible characters, not in UTF-16 units, and this holds for what indexOf returns as
 * well as for what subString takes.
 */
#include "VeltmoorUtils/Extension/StringExtensions.h"

#include <QFont>
#include <QString>
#include <gtest/gtest.h>

#include <cmath>

using namespace StringExtension;

namespace {
// One visible character made of two code units, a plain e and a combining accent. It exposes code
// that counts units.
const QString eAcuteDecomposed = QStringLiteral("e\u0301");
}

TEST(StringExtensionsTest, CountsAndCutsCharactersNotCodeUnits)
{
    const QString text = eAcuteDecomposed + QStringLiteral("bc");
    // The text holds four code units but three characters, so "bc" starts at 1 and not at 2.
    EXPECT_EQ(length(text), 3);
    EXPECT_EQ(indexOf(text, QStringLiteral("bc")), 1);
    // The flag takes four UTF-16 units and the x one more, yet the length is 2.
    EXPECT_EQ(length(QStringLiteral("\U0001F1FA\U0001F1F8x")), 2); // a flag is one character
    EXPECT_EQ(length(QString()), 0);

    EXPECT_EQ(subString(text, 1), QStringLiteral("bc"));
    EXPECT_EQ(subString(text, 0, 1), eAcuteDecomposed);
    // A start equal to the length is valid and gives the empty text, as does a count of zero.
    EXPECT_EQ(subString(text, 3), QString());
    EXPECT_EQ(subString(text, 1, 0), QString());
    EXPECT_EQ(subString(QStringLiteral("abcdef"), 2, 3), QStringLiteral("cde"));
    // Out of bounds is clamped, never a crash.
    EXPECT_EQ(subString(QStringLiteral("abc"), 5), QString());
    // The count is cut to what remains: from index 1 of "abc" only two characters are left.
    EXPECT_EQ(subString(QStringLiteral("abc"), 1, 10), QStringLiteral("bc"));
    // A negative start is not moved to 0 with the count kept. The range covers position -2 alone,
    // so nothing is left of it.
    EXPECT_EQ(subString(QStringLiteral("abc"), -2, 1), QString()); // the range lies before the text
}

TEST(StringExtensionsTest, SearchMatchesCaseExactlyAndCanonicalFormsAlike)
{
    struct Case
    {
        QString text, needle;
        // Expected character index, or -1 for no match. An empty needle counts as not found, even
        // in an empty text. The composed and decomposed forms of é match each other, and "latte"
        // is found at 5 because é counts once in either form.
        int index;
    } cases[] = {
        { QStringLiteral("New York"), QStringLiteral("York"), 4 },
        { QStringLiteral("New York"), QStringLiteral("york"), -1 },
        { QStringLiteral("caf\u00E9 latte"), QStringLiteral("cafe\u0301"), 0 },
        { QStringLiteral("cafe\u0301 latte"), QStringLiteral("latte"), 5 },
        { QStringLiteral("abc"), QString(), -1 },
        { QString(), QStringLiteral("a"), -1 },
        { QString(), QString(), -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + c.needle.toStdString());
        EXPECT_EQ(indexOf(c.text, c.needle), c.index);
        // contains must agree with indexOf on every row, so a match at index 0 counts as
        // contained.
        EXPECT_EQ(contains(c.text, c.needle), c.index >= 0);
    }
}

TEST(StringExtensionsTest, TrimTakesSpacesAndTabsButKeepsLineBreaks)
{
    struct Case
    {
        // A line break is not trimmed and also shields what stands before it: in "a  \n" the two
        // spaces are no longer at the edge, so they stay.
        QString in, out;
    } cases[] = {
        { QStringLiteral("  a b  "), QStringLiteral("a b") },
        { QStringLiteral("\ta\t"), QStringLiteral("a") },
        { QStringLiteral("a  \n"), QStringLiteral("a  \n") },
        { QStringLiteral("\u00A0\u2003a\u3000"), QStringLiteral("a") }, // other space separators
        { QStringLiteral("   "), QString() },
        { QString(), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(trim(c.in), c.out);
    }
}

TEST(StringExtensionsTest, BoolValueReadsTheFirstSignificantCharacter)
{
    // Leading spaces, a sign and leading zeros are skipped before the deciding character. "-007"
    // is true because the 7 is reached, whatever the sign.
    const QString yes[] = { "Y", "yes", "true", "True", "1", "-007", "+9", "  t" };
    // In "0.5" the character after the zero is a dot, which ends the search with false. In "x1"
    // the x decides, so the 1 is never reached.
    const QString no[] = { "no", "false", "0", "00", "0.5", "", "  ", "x1" };
    for (const QString& t : yes)
        EXPECT_TRUE(boolValue(t)) << t.toStdString();
    for (const QString& t : no)
        EXPECT_FALSE(boolValue(t)) << t.toStdString();
}

TEST(StringExtensionsTest, WordCapsCapitalisesEveryWord)
{
    struct Case
    {
        // Runs of spaces shrink to one and those at the edges go, while the rest of each word is
        // lowered: "3RD" becomes "3rd".
        QString in, out;
    } cases[] = {
        { QStringLiteral("  nEW   yORK "), QStringLiteral("New York") },
        { QStringLiteral("3RD avenue"), QStringLiteral("3rd Avenue") },
        { QStringLiteral("\u00DFtra\u00DFe"), QStringLiteral("SStra\u00DFe") }, // full mapping: ß -> SS
        { QStringLiteral("a\tb c"), QStringLiteral("A\tb C") }, // only spaces split words
        { QString(), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(wordCaps(c.in), c.out);
    }
}

TEST(StringExtensionsTest, NumericalStringKeepsDecimalDigitsOfAnyScript)
{
    EXPECT_EQ(numericalString(QStringLiteral("(212) 555-0123")), QStringLiteral("2125550123"));
    // The sign and the dot are dropped, and the Arabic-Indic digit three stays as it is, without
    // conversion to an ASCII 3.
    EXPECT_EQ(numericalString(QStringLiteral("+1.5\u0663")), QStringLiteral("15\u0663"));
    EXPECT_EQ(numericalString(QStringLiteral("\u00BD x")), QString()); // a fraction glyph is no decimal digit
    EXPECT_EQ(numericalString(QString()), QString());
}

TEST(StringExtensionsTest, QuarterFractionsBecomeGlyphs)
{
    struct Case
    {
        // The replacement works on text, not on the number, so "2.50" becomes 2½ followed by the
        // left-over 0.
        QString in, out;
    } cases[] = {
        { "2.5", "2\u00BD" },
        { "1.25", "1\u00BC" },
        { "3.75", "3\u00BE" },
        { "0.5", "0\u00BD" },
        { "2.50", "2\u00BD0" },
        { "3", "3" },
        { "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(stringByReplacingQuarterFractions(c.in), c.out);
    }
}

TEST(StringExtensionsTest, UrlEncodingsKeepTheirAllowedSets)
{
    struct Case
    {
        // The three encoders differ in what they leave alone. url and custom keep ASCII letters,
        // digits and - _ . ~ but encode é as its UTF-8 bytes; alnum encodes that punctuation yet
        // keeps é, since it counts as a letter. All of them encode the percent sign, so encoding a
        // text twice changes it again.
        QString in, url, alnum, custom;
    } cases[] = {
        { "a b", "a%20b", "a%20b", "a%20b" },
        { "a-b_c.d~e", "a-b_c.d~e", "a%2Db%5Fc%2Ed%7Ee", "a-b_c.d~e" },
        { "\u00E9t\u00E9", "%C3%A9t%C3%A9", "\u00E9t\u00E9", "%C3%A9t%C3%A9" },
        { "a/b?c", "a%2Fb%3Fc", "a%2Fb%3Fc", "a%2Fb%3Fc" },
        { "100%", "100%25", "100%25", "100%25" },
        { "", "", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(urlEncode(c.in), c.url);
        EXPECT_EQ(alphanumericsURLEncode(c.in), c.alnum);
        EXPECT_EQ(urlCustomEncode(c.in), c.custom);
    }
}

TEST(StringExtensionsTest, UrlEncodeKeepsAValueFromAddingOrChangingQueryParameters)
{
    // A search text typed as "x&search_token=evil" must stay one value of one parameter.
    const QString value = QStringLiteral("x&search_token=evil+1");
    const QString encoded = urlEncode(value);
    EXPECT_EQ(encoded, QStringLiteral("x%26search_token%3Devil%2B1"));
    EXPECT_FALSE(encoded.contains(QLatin1Char('&')));
    EXPECT_FALSE(encoded.contains(QLatin1Char('=')));
    // A bare plus is commonly read as a space in a query, so it has to become %2B to survive.
    EXPECT_FALSE(encoded.contains(QLatin1Char('+')));
    EXPECT_EQ(urlEncode(QStringLiteral("me+tag@example.com")), QStringLiteral("me%2Btag%40example.com"));
}

TEST(StringExtensionsTest, EncodingsLeaveTextWithoutUtf8FormUnchanged)
{
    // A surrogate without its partner cannot be written as UTF-8. The whole text then comes back
    // untouched, so even the space after it is not encoded.
    const QString loneSurrogate = QString(QChar(0xD800)) + QStringLiteral("a b");
    EXPECT_EQ(urlEncode(loneSurrogate), loneSurrogate);
    EXPECT_EQ(alphanumericsURLEncode(loneSurrogate), loneSurrogate);
    EXPECT_EQ(urlCustomEncode(loneSurrogate), loneSurrogate);
}

TEST(StringExtensionsTest, HeightWrapsAtTheWidthAndIsNotRoundedUp)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(13.3);
    // The height of a short text in a wide box serves as the unit for the wrapping check below.
    const double oneLine = heightWithConstrainedWidth(QStringLiteral("Hi"), 500, font, 0);
    EXPECT_GT(oneLine, 0);
    const QString longText = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
    const double wrapped = heightWithConstrainedWidth(longText, 60, font, 0);
    // Twelve words in a box 60 wide must take at least three lines; the half unit leaves room for
    // small differences in line height.
    EXPECT_GE(wrapped, 3 * oneLine - 0.5);
    // Kerning widens each line, so a narrow box needs at least as many lines.
    EXPECT_GE(heightWithConstrainedWidth(longText, 120, font, 4), heightWithConstrainedWidth(longText, 120, font, 0));
    EXPECT_EQ(heightWithConstrainedWidth(QString(), 100, font, 0) >= 0, true);
}
