/*
 * Compares TextMeasure's sizes with the metrics Qt reports for the same font. Expected heights are
 * built from whole lines of ascent plus descent, so the checks hold for whatever font the machine
 * supplies. Options, letter spacing and mixed fonts are each tested by measuring the same text
 * with and without them.
 */
#include "platform/core/TextMeasure.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetricsF>

#include <cmath>
#include <limits>

using namespace platform;

namespace {

const QString paragraph = QStringLiteral(
    "Sunny two bedroom apartment with a renovated kitchen, original details and a view over the park.");
// Stands for unlimited height, so that only the width constrains the layout.
constexpr double tall = std::numeric_limits<double>::max();

QFont font(double pixelSize = 16)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // Pixel sizes are whole numbers in QFont, so a fraction passed in is cut off.
    f.setPixelSize(int(pixelSize));
    return f;
}

// A font whose leading (line gap) is not zero, so the leading option visibly changes a height; none when the
// machine has no such font.
std::optional<QFont> fontWithLeading()
{
    for (const QString& family : QFontDatabase::families()) {
        QFont f(family);
        f.setPixelSize(16);
        if (QFontMetricsF(f).leading() > 0.5)
            return f;
    }
    return std::nullopt;
}

} // namespace

TEST(TextMeasure, OneLineIsTheFontsHeightAndTheTextsWidth)
{
    const QFontMetricsF fm(font());
    const QRectF r = TextMeasure::boundingRect(QStringLiteral("Price"), font(), QSizeF(1000, tall));
    EXPECT_EQ(r.topLeft(), QPointF(0, 0));
    // A line's height leaves out the font's leading unless UsesFontLeading is given.
    EXPECT_NEAR(r.height(), fm.ascent() + fm.descent(), 0.01);
    EXPECT_NEAR(r.width(), fm.horizontalAdvance(QStringLiteral("Price")), 0.5);
    // Empty text measures 0 by 0; it does not take up the height of one line.
    EXPECT_EQ(TextMeasure::boundingRect(QString(), font(), QSizeF(100, tall)).size(), QSizeF(0, 0));
}

TEST(TextMeasure, HeightGrowsAsTheWidthShrinks)
{
    double previous = 0;
    int previousLines = 0;
    const QFontMetricsF fm(font());
    const double line = fm.ascent() + fm.descent();
    // The widths must run from wide to narrow, because each step is compared with the height and
    // line count of the one before.
    for (double width : { 2000.0, 600.0, 400.0, 250.0, 150.0, 80.0, 40.0 }) {
        SCOPED_TRACE(width);
        const QRectF r = TextMeasure::boundingRect(paragraph, font(), QSizeF(width, tall));
        EXPECT_GE(r.height(), previous);
        EXPECT_LE(r.width(), width);
        const int lines = int(std::lround(r.height() / line));
        EXPECT_NEAR(r.height(), lines * line, 0.01); // whole lines
        EXPECT_GE(lines, previousLines);
        previous = r.height();
        previousLines = lines;
    }
    EXPECT_GE(previousLines, 10);
    // A word longer than the line is broken rather than overflowing.
    const QRectF word = TextMeasure::boundingRect(QStringLiteral("Supercalifragilistic"), font(), QSizeF(50, tall));
    EXPECT_LE(word.width(), 50);
    // More than two line heights means the single word was broken into at least three lines.
    EXPECT_GT(word.height(), 2 * line);
}

TEST(TextMeasure, WithoutLineFragmentOriginTheTextStaysOnOneLine)
{
    const QFontMetricsF fm(font());
    // With no options the width of 100 does not wrap the text. The rectangle also starts at the
    // baseline, so its top lies one ascent above zero.
    const QRectF r = TextMeasure::boundingRect(paragraph, font(), QSizeF(100, tall), 0);
    EXPECT_NEAR(r.height(), fm.ascent() + fm.descent(), 0.01);
    EXPECT_NEAR(r.y(), -fm.ascent(), 0.01); // origin on the baseline
    EXPECT_GT(r.width(), 100);
}

TEST(TextMeasure, FontLeadingAddsTheLeadingToEveryLine)
{
    const std::optional<QFont> f = fontWithLeading();
    if (!f)
        GTEST_SKIP() << "no font with a line gap on this machine";
    const double leading = QFontMetricsF(*f).leading();
    const QRectF without = TextMeasure::boundingRect(paragraph, *f, QSizeF(200, tall), UsesLineFragmentOrigin);
    const QRectF with
        = TextMeasure::boundingRect(paragraph, *f, QSizeF(200, tall), UsesLineFragmentOrigin | UsesFontLeading);
    const QFontMetricsF fm(*f);
    // The height without leading is a whole number of lines, so dividing by one line's height
    // recovers the count used below.
    const int lines = int(std::lround(without.height() / (fm.ascent() + fm.descent())));
    ASSERT_GT(lines, 1);
    EXPECT_NEAR(with.height() - without.height(), lines * leading, 0.01);
}

TEST(TextMeasure, KerningWidensAndWraps)
{
    const QString word = QStringLiteral("LISTINGS");
    const double plain = TextMeasure::width(word, font(), 20);
    const double kerned
        = TextMeasure::boundingRect(word, font(), QSizeF(1000, tall), UsesLineFragmentOrigin, 1.5).width();
    // The spacing is added once per letter, so the 8 letters of the word at 1.5 each widen it by
    // about 12 pixels.
    EXPECT_NEAR(kerned - plain, 1.5 * word.size(), 1.0);
    // Twice this width leaves 8 pixels for the space between the two words, so they fit on one
    // line until a spacing of 8 per character pushes the second one down.
    const double width = plain + 4;
    EXPECT_LT(TextMeasure::height(word + QStringLiteral(" ") + word, font(), 2 * width),
        TextMeasure::height(word + QStringLiteral(" ") + word, font(), 2 * width, 8));
}

TEST(TextMeasure, WidthAtAHeightIsTheWidestParagraph)
{
    const double a = TextMeasure::width(QStringLiteral("short"), font(), 20);
    const double b = TextMeasure::width(QStringLiteral("a much longer line"), font(), 20);
    EXPECT_GT(b, a);
    // The newline separates paragraphs, and the result is the widest of them, not their sum.
    EXPECT_NEAR(TextMeasure::width(QStringLiteral("short\na much longer line"), font(), 20), b, 0.01);
    EXPECT_EQ(TextMeasure::width(QString(), font(), 20), 0);
}

TEST(TextMeasure, AttributedTextUsesEachRunsFont)
{
    TextAttributes small;
    small.font = font(12);
    TextAttributes big;
    big.font = font(30);
    AttributedString s(QStringLiteral("small "), small);
    // Taken before the append below, since that changes the same string.
    const double smallHeight = TextMeasure::boundingRect(s, QSizeF(1000, tall)).height();
    s.append(QStringLiteral("BIG"), big);
    const QRectF mixed = TextMeasure::boundingRect(s, QSizeF(1000, tall));
    const QFontMetricsF bigMetrics(font(30));
    // The tallest run sets the height of a line it shares with smaller text.
    EXPECT_NEAR(mixed.height(), bigMetrics.ascent() + bigMetrics.descent(), 0.5);
    EXPECT_GT(mixed.height(), smallHeight);
}

TEST(TextMeasure, CeilRoundsUpOnlyWhenAskedTo)
{
    EXPECT_EQ(TextMeasure::ceil(QSizeF(10.01, 18.0)), QSizeF(11, 18));
    EXPECT_EQ(TextMeasure::ceil(0.2), 1);
    QFont fractional(QStringLiteral("DejaVu Sans"));
    // A fractional point size makes a fractional height likely, which gives the rounding something
    // to do.
    fractional.setPointSizeF(13.3);
    const double raw = TextMeasure::height(paragraph, fractional, 180);
    EXPECT_EQ(TextMeasure::ceil(raw), std::ceil(raw));
    EXPECT_GE(TextMeasure::ceil(raw), raw);
}
