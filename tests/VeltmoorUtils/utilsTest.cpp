/*
 * Checks the free helper functions for colours, text clean-up, initials, relative times,
 * superscript patterns, fraction texts, map rectangles, divided texts and drawing on images. Most
 * tests walk a table of inputs and expected results, with a trace that names the failing row. The
 * relative-time test also replaces the shared clock, and has to put it back before it ends so that
 * later tests see the normal time.
 */
#include "VeltmoorUtils/utils.h"

#include "platform/core/Clock.h"

#include <QImage>
#include <gtest/gtest.h>

#include <limits>

// The low 24 bits hold red, green and blue from high to low: 0xFF, 0x80 and 0x00 here. Higher bits
// are ignored and do not become alpha, so 0xABFF8000 gives the same opaque colour.
TEST(utilsTest, ColourFromPackedRgb)
{
    const QColor colour = utils::UIColorFromRGB(0xFF8000);
    EXPECT_DOUBLE_EQ(colour.redF(), 1.0);
    // 128 / 255 is rounded when the colour stores it, hence the tolerance. The full and zero
    // channels come back exactly.
    EXPECT_NEAR(colour.greenF(), 128.0 / 255.0, 1e-4);
    EXPECT_DOUBLE_EQ(colour.blueF(), 0.0);
    EXPECT_DOUBLE_EQ(colour.alphaF(), 1.0);
    EXPECT_EQ(utils::UIColorFromRGB(0xABFF8000u), colour);
}

TEST(utilsTest, EmailIsTheOneCheck)
{
    EXPECT_TRUE(utils::isValidEmail(QStringLiteral("jane@example.co")));
    EXPECT_FALSE(utils::isValidEmail(QStringLiteral("jane@example.c")));
    EXPECT_FALSE(utils::isValidEmail(QStringLiteral("jane@localhost")));
    EXPECT_FALSE(utils::isValidEmail(QString()));
}

// The first function trims spaces and tabs at the ends and shrinks inner runs of spaces to one;
// the second only trims the ends. Newlines and inner tabs survive both. In "a  \n  b" the spaces
// on either side of the newline shrink separately, giving "a \n b". A missing string becomes an
// empty one.
TEST(utilsTest, WhitespaceCleanUps)
{
    struct Case
    {
        std::optional<QString> in;
        QString withoutExtra, without;
    } cases[] = {
        { std::nullopt, "", "" },
        { QStringLiteral("a   b"), "a b", "a   b" },
        { QStringLiteral(" \ta b\t "), "a b", "a b" },
        { QStringLiteral("a\tb"), "a\tb", "a\tb" },
        { QStringLiteral("a  \n  b"), "a \n b", "a  \n  b" },
        { QStringLiteral("a\n"), "a\n", "a\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(utils::stringWithoutExtraWhiteSpace(c.in), c.withoutExtra);
        EXPECT_EQ(utils::stringWithoutWhiteSpace(c.in), c.without);
    }
}

// Takes the first character of at most two words, so "Jane Mary Doe" gives "JM". A leading space
// stays in the result. The length is not limited to two units: upper-casing the sharp s gives
// "SS", and a combining accent stays with its letter.
TEST(utilsTest, Initials)
{
    struct Case
    {
        QString name, initials;
    } cases[] = {
        { "jane doe", "JD" }, { "Jane Mary Doe", "JM" }, { "jane", "J" }, { "jane ", "J" }, { " jane", " J" },
        { "", "" }, { "\u00DFandra x", "SSX" }, // full upper-case mapping
        { "e\u0301mile zola", "E\u0301Z" }, // a letter with its mark is one character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(utils::getInitials(c.name), c.initials);
    }
}

TEST(utilsTest, TimeAgo)
{
    const QDateTime now = QDateTime(QDate(2024, 3, 20), QTime(12, 0), Qt::UTC);
    // The clock is shared state, restored after the loop. The loop uses EXPECT, which carries on
    // after a failure; an ASSERT would return before the reset.
    platform::Clock::setNow(now);
    struct Case
    {
        // Negative values lie in the future: -3600 is an hour ahead and still reads "Under a
        // minute ago".
        qint64 secondsAgo;
        const char* text;
    } cases[] = {
        { 30, "Under a minute ago" },
        { -3600, "Under a minute ago" },
        { 90, "1 minute ago" },
        { 2 * 3600 + 5, "2 hours ago" },
        { 8 * 86400, "1 week ago" },
        { 40 * 86400, "1 month ago" },
        { 800 * 86400, "2 years ago" },
    };
    // Only the largest whole unit is named and the rest is dropped: 90 seconds is 1 minute, 8 days
    // is 1 week, 800 days is 2 years.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsAgo);
        EXPECT_EQ(utils::timeAgoStringFromDate(now.addSecs(-c.secondsAgo)), QString::fromUtf8(c.text));
    }
    platform::Clock::reset();
}

TEST(utilsTest, SuperscriptPatterns)
{
    const auto sqft = utils::sqftSuperscriptingRegex();
    ASSERT_TRUE(sqft);
    const QRegularExpressionMatch m = sqft->match(QStringLiteral("1,200 FT2"));
    ASSERT_TRUE(m.hasMatch());
    // Group 1 is the part to raise. In "1,200 FT2" the final 2 stands at index 8, after the
    // number, the space and "FT".
    EXPECT_EQ(m.capturedStart(1), 8);
    const auto ordinal = utils::superscriptingRegex();
    ASSERT_TRUE(ordinal);
    EXPECT_TRUE(ordinal->match(QStringLiteral("on 3RD avenue")).hasMatch());
    EXPECT_FALSE(ordinal->match(QStringLiteral("3rd")).hasMatch()); // needs the whitespace after it
}

// Between 0 and 1 the text names an upper limit, so 0.25 and 0.3 both give less than a third.
// Negative values fall into the lowest step. Exactly 0 and 1 are plain, while larger numbers keep
// a decimal: 3 gives "3.0".
TEST(utilsTest, FractionTexts)
{
    struct Case
    {
        std::optional<double> value;
        QString text;
    } cases[] = {
        { std::nullopt, "NaN" },
        { 1.0, "1" },
        { 0.0, "0" },
        { -0.0, "0" },
        { 0.05, "< \u2152" },
        { -4, "< \u2152" },
        { 0.25, "< \u2153" },
        { 0.3, "< \u2153" },
        { 0.9, "< 1" },
        { 2.5, "2.5" },
        { 3, "3.0" },
        { 0.1 + 0.2 + 1, "1.3" },
        { std::numeric_limits<double>::infinity(), "inf" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(utils::convertDoubleToFraction(c.value), c.text);
    }
}

TEST(utilsTest, MapRectOfARegion)
{
    platform::map::CoordinateRegion region;
    region.center = platform::map::Coordinate { 40.75, -73.98 };
    region.span = { 0.1, 0.2 };
    EXPECT_EQ(utils::MKMapRectForCoordinateRegion(region), region.mapRect());
    // Two empty rectangles would also be equal, so this makes sure that the region covers
    // something.
    EXPECT_GT(utils::MKMapRectForCoordinateRegion(region).size.width, 0);
}

// A text is followed by one space, even the last. With dividers on, an image stands between
// neighbours with two spaces on either side, so three texts give two images and a single text
// gives none.
TEST(utilsTest, TextsWithDividers)
{
    EXPECT_TRUE(utils::stringWithDividers({}, true).isEmpty());
    EXPECT_EQ(utils::stringWithDividers({ QStringLiteral("A") }, true).string(), QStringLiteral("A "));
    EXPECT_EQ(utils::stringWithDividers({ QStringLiteral("A") }, false).string(), QStringLiteral("A "));
    EXPECT_EQ(utils::stringWithDividers({ QStringLiteral("A"), QStringLiteral("B") }, false).string(),
        QStringLiteral("A B "));
    const platform::AttributedString joined
        = utils::stringWithDividers({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") }, true);
    // An attachment takes up one character in the plain string, and this is that placeholder.
    const QString obj { QChar(platform::AttributedString::attachmentCharacter) };
    EXPECT_EQ(joined.string(), QStringLiteral("A  ") + obj + QStringLiteral("  B  ") + obj + QStringLiteral("  C "));
    int attachments = 0;
    for (const auto& run : joined.runs()) {
        if (run.attributes.attachment) {
            ++attachments;
            EXPECT_EQ(run.attributes.attachment->bounds.y(), -8);
        }
    }
    EXPECT_EQ(attachments, 2);
}

TEST(utilsTest, TextDrawnIntoAnImage)
{
    QImage image(60, 30, QImage::Format_ARGB32);
    image.fill(Qt::black);
    const QImage drawn = utils::textToImage(QStringLiteral("Hello"), image, QPointF(2, 2));
    EXPECT_EQ(drawn.size(), image.size());
    bool anyLight = false;
    // The image starts black, so one pixel brighter than mid-grey proves that text was drawn,
    // whatever the font. The loops stop at the first such pixel.
    for (int y = 0; y < drawn.height() && !anyLight; ++y)
        for (int x = 0; x < drawn.width() && !anyLight; ++x)
            anyLight = qGray(drawn.pixel(x, y)) > 128;
    EXPECT_TRUE(anyLight);
    EXPECT_TRUE(utils::textToImage(QStringLiteral("x"), QImage(), QPointF()).isNull());
}
