/*
 * Exercises a string whose text is divided into runs of equal attributes, from editing through
 * measuring to painting. Edits must leave the runs in normal form, covering the text in order with
 * equal neighbours merged, because equality and the expected run lists depend on it. Positions
 * count UTF-16 units, and ranges outside the text are cut to fit. The later tests check what is
 * built from the runs: format ranges, layout sizes, and pixels painted on an in-memory image,
 * which are then searched by colour.
 */
#include "platform/core/AttributedString.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <limits>

using namespace platform;

namespace {

// Sets this one attribute and leaves the others unset, so that adding it to a run keeps the run's
// kerning, while setting it clears the kerning.
TextAttributes colour(Qt::GlobalColor c)
{
    TextAttributes a;
    a.foregroundColor = QColor(c);
    return a;
}

TextAttributes kern(double k)
{
    TextAttributes a;
    a.kern = k;
    return a;
}

// The runs as (location, length) pairs, for compact expectations.
QList<TextRange> ranges(const AttributedString& s)
{
    QList<TextRange> result;
    for (const auto& r : s.runs())
        result.append(r.range);
    return result;
}

// A pixel size, unlike a point size, does not depend on the screen's resolution. Fractions are cut
// off, so 20.7 becomes 20.
QFont testFont(double pixelSize = 20)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(int(pixelSize));
    return f;
}

// The white background is far from the colours searched for: it differs from pure red, for one, by
// 255 in green and in blue.
QImage canvas(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The bounding box of pixels close to `c`.
QRect pixelsOf(const QImage& image, const QColor& c)
{
    // Starts as an empty rectangle and grows with each match. With no match it stays empty, and
    // its edges mean nothing, so callers test for that before comparing positions.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // The tolerance of 40 per channel leaves out most blended edge pixels: a red of (255,
            // 60, 60) is already 60 away in two channels. The box can therefore be slightly
            // tighter than the glyph.
            if (std::abs(p.red() - c.red()) < 40 && std::abs(p.green() - c.green()) < 40
                && std::abs(p.blue() - c.blue()) < 40)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

TEST(AttributedString, AddingAttributesSplitsAndMergesRuns)
{
    AttributedString s(QStringLiteral("abcdefghij"), kern(1));
    // The range is a location and a length, so it covers units 2 to 4 and cuts the single run of
    // ten into lengths 2, 3 and 5.
    s.addAttributes(colour(Qt::red), { 2, 3 });
    EXPECT_EQ(ranges(s), (QList<TextRange> { { 0, 2 }, { 2, 3 }, { 5, 5 } }));
    TextRange effective;
    // The second argument receives the whole run around unit 3, not just the unit asked about.
    const TextAttributes middle = s.attributesAt(3, &effective);
    EXPECT_EQ(effective, (TextRange { 2, 3 }));
    EXPECT_EQ(middle.kern, 1.0); // add keeps what was there
    EXPECT_EQ(middle.foregroundColor, QColor(Qt::red));

    // Colouring the neighbours too makes one run again.
    s.addAttributes(colour(Qt::red), { 0, 2 });
    s.addAttributes(colour(Qt::red), { 5, 5 });
    // The merge needs all attributes to be equal: the three parts share the kerning, and now the
    // colour too.
    EXPECT_EQ(ranges(s), (QList<TextRange> { { 0, 10 } }));

    // set replaces everything in the range; remove drops one key.
    s.setAttributes(colour(Qt::blue), { 4, 2 });
    // Blue was set rather than added, so the kerning of units 4 and 5 is gone, while the red parts
    // still have theirs.
    EXPECT_FALSE(s.attributesAt(4).kern);
    s.removeAttribute(TextAttribute::Kern, { 0, 10 });
    // With the kerning gone the outer parts are equal, but the blue one lies between them, and
    // only neighbours merge.
    EXPECT_EQ(ranges(s), (QList<TextRange> { { 0, 4 }, { 4, 2 }, { 6, 4 } }));
    s.removeAttribute(TextAttribute::ForegroundColor, { 0, 10 });
    // Text without attributes still has a run, so the runs go on covering the whole string.
    EXPECT_EQ(ranges(s), (QList<TextRange> { { 0, 10 } }));
    EXPECT_TRUE(s.attributesAt(0).isEmpty());
}

TEST(AttributedString, RangesAreUtf16UnitsAndAreClamped)
{
    const QString emoji = QStringLiteral("\U0001F3E0"); // two UTF-16 units
    AttributedString s(emoji + QStringLiteral(" home"));
    // The emoji is a surrogate pair of two units, and the space and "home" add five.
    ASSERT_EQ(s.length(), 7);
    s.addAttributes(colour(Qt::green), { 0, 2 });
    EXPECT_EQ(s.substring({ 0, 2 }).string(), emoji);
    TextRange effective;
    s.attributesAt(1, &effective);
    EXPECT_EQ(effective, (TextRange { 0, 2 }));
    s.attributesAt(2, &effective);
    EXPECT_EQ(effective, (TextRange { 2, 5 }));

    // Out of range: clamped, never a crash.
    s.addAttributes(colour(Qt::red), { 5, 100 });
    // { 5, 100 } is cut to units 5 and 6, the last two.
    EXPECT_EQ(s.attributesAt(6).foregroundColor, QColor(Qt::red));
    s.addAttributes(colour(Qt::blue), { -5, 3 }); // wholly before the text: nothing
    s.addAttributes(colour(Qt::red), { -5, 6 }); // only its part inside the text
    // { -5, 6 } ends before unit 1, so only unit 0 turns red. Ranges can split a surrogate pair:
    // its second half stays green.
    EXPECT_EQ(s.attributesAt(0).foregroundColor, QColor(Qt::red));
    EXPECT_EQ(s.attributesAt(1).foregroundColor, QColor(Qt::green));
    EXPECT_EQ(s.attributesAt(2).foregroundColor, std::nullopt);
    // Location plus length exceeds the largest qsizetype in this call and the next, so the end
    // cannot be found by a plain addition. This range lies past the text and changes nothing; the
    // next one reaches from unit 3 to the end.
    s.addAttributes(colour(Qt::red), { std::numeric_limits<qsizetype>::max() - 1, 5 });
    s.addAttributes(colour(Qt::red), { 3, std::numeric_limits<qsizetype>::max() });
    EXPECT_EQ(s.attributesAt(3).foregroundColor, QColor(Qt::red));
    const TextAttributes outside = s.attributesAt(99, &effective);
    EXPECT_TRUE(outside.isEmpty());
    // A position past the end reports an empty range at the text's length.
    EXPECT_EQ(effective, (TextRange { 7, 0 }));
    EXPECT_TRUE(s.attributesAt(-1).isEmpty());
    EXPECT_EQ(s.substring({ 5, 100 }).string(), QStringLiteral("me"));
    EXPECT_TRUE(s.substring({ 100, 1 }).isEmpty());
}

TEST(AttributedString, EditingKeepsAttributesWithTheirText)
{
    AttributedString s(QStringLiteral("Hello"), colour(Qt::red));
    s.append(QStringLiteral(" world"), colour(Qt::blue));
    EXPECT_EQ(s.string(), QStringLiteral("Hello world"));
    EXPECT_EQ(ranges(s), (QList<TextRange> { { 0, 5 }, { 5, 6 } }));

    // Appending text with the same attributes extends the run.
    s.append(QStringLiteral("!"), colour(Qt::blue));
    // The blue run grows from 6 units to 7 instead of a third run appearing.
    EXPECT_EQ(ranges(s), (QList<TextRange> { { 0, 5 }, { 5, 7 } }));

    // Inserted text brings its own attributes and splits the run it lands in.
    s.insert(2, QStringLiteral("XY"), colour(Qt::green));
    EXPECT_EQ(s.string(), QStringLiteral("HeXYllo world!"));
    // The five red units are cut at 2 into "He" and "llo" around the green "XY", and the blue run
    // moves along by two.
    EXPECT_EQ(ranges(s), (QList<TextRange> { { 0, 2 }, { 2, 2 }, { 4, 3 }, { 7, 7 } }));

    // Replaced text takes the attributes of the first replaced unit.
    s.replace(TextRange { 2, 2 }, QStringLiteral("xyz"));
    EXPECT_EQ(s.string(), QStringLiteral("Hexyzllo world!"));
    EXPECT_EQ(s.attributesAt(3).foregroundColor, QColor(Qt::green));
    // ...or, for an insertion point, those of the unit before it.
    s.replace(TextRange { 0, 0 }, QStringLiteral(">"));
    // Position 0 has no unit before it, so the text takes the red of the unit that followed.
    EXPECT_EQ(s.attributesAt(0).foregroundColor, QColor(Qt::red));
    s.replace(TextRange { s.length(), 0 }, QStringLiteral("?"));
    EXPECT_EQ(s.attributesAt(s.length() - 1).foregroundColor, QColor(Qt::blue));

    // The nine units are ">Hexyzllo", everything that was red or green, so one blue run remains.
    s.remove({ 0, 9 });
    EXPECT_EQ(s.string(), QStringLiteral(" world!?"));
    EXPECT_EQ(ranges(s), (QList<TextRange> { { 0, 8 } }));
    s.remove({ 0, 100 });
    EXPECT_TRUE(s.isEmpty());
    // Empty text has no runs at all, unlike text without attributes, which has one.
    EXPECT_TRUE(s.runs().isEmpty());
    s.replace(TextRange { 0, 0 }, QStringLiteral("new"));
    // Nothing remembers the colours of the removed text, so text put into an empty string starts
    // plain.
    EXPECT_TRUE(s.attributesAt(0).isEmpty());
}

TEST(AttributedString, AppendingAttributedTextAndEquality)
{
    AttributedString a(QStringLiteral("ab"), colour(Qt::red));
    AttributedString b(QStringLiteral("cd"), colour(Qt::red));
    a.append(b);
    EXPECT_EQ(a, AttributedString(QStringLiteral("abcd"), colour(Qt::red))); // merged, so equal
    EXPECT_NE(a, AttributedString(QStringLiteral("abcd"), colour(Qt::blue)));
    EXPECT_NE(a, AttributedString(QStringLiteral("abcd")));
    a.append(AttributedString());
    // Appending an empty string must not leave a run of length zero behind.
    EXPECT_EQ(a.runs().size(), 1);
    // Attributes given with empty text are dropped, which makes the result equal to a default one.
    EXPECT_EQ(AttributedString(QString(), colour(Qt::red)), AttributedString());

    // Asking for part of the text cuts the runs to that part: the run { 0, 4 } is reported as { 1,
    // 2 }.
    const auto within = a.runs(TextRange { 1, 2 });
    ASSERT_EQ(within.size(), 1);
    EXPECT_EQ(within.first().range, (TextRange { 1, 2 }));
}

TEST(AttributedString, AttachmentsAreObjectReplacementCharacters)
{
    QImage image(10, 6, QImage::Format_ARGB32);
    image.fill(Qt::red);
    TextAttachment attachment { image, QRectF(0, -8, 10, 6) };
    AttributedString s(QStringLiteral("A"));
    s.append(AttributedString::fromAttachment(attachment));
    s.append(QStringLiteral("B"));
    EXPECT_EQ(s.string(), QStringLiteral("A\uFFFCB"));
    ASSERT_TRUE(s.attributesAt(1).attachment);
    EXPECT_EQ(s.attributesAt(1).attachment->bounds, QRectF(0, -8, 10, 6));
    // The attachment is itself an attribute, so its character differs from the plain text on both
    // sides and gets a run of one unit.
    EXPECT_EQ(ranges(s), (QList<TextRange> { { 0, 1 }, { 1, 1 }, { 2, 1 } }));
    // Without bounds of its own, the attachment is shown at the size of its image.
    EXPECT_EQ((TextAttachment { image, {} }).displaySize(), QSizeF(10, 6));
}

TEST(AttributedString, FormatRangesCarryRunAttributes)
{
    TextAttributes bold;
    QFont font = testFont(14);
    font.setBold(true);
    bold.font = font;
    bold.kern = 1.5;
    bold.underline = UnderlineStyle::Single;
    bold.link = QUrl(QStringLiteral("https://example.com/a"));
    AttributedString s(QStringLiteral("plain "));
    s.append(QStringLiteral("bold"), bold);
    const auto formats = s.formatRanges();
    // Stops before formats[1] is read if the second run is missing.
    ASSERT_EQ(formats.size(), 2);
    EXPECT_EQ(formats[1].start, 6);
    EXPECT_EQ(formats[1].length, 4);
    EXPECT_TRUE(formats[1].format.font().bold());
    // Kerning travels as letter spacing in the font. The type matters as much as the number, since
    // Qt would read 1.5 as a percentage under the other type.
    EXPECT_EQ(formats[1].format.font().letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_DOUBLE_EQ(formats[1].format.font().letterSpacing(), 1.5);
    EXPECT_TRUE(formats[1].format.fontUnderline());
    EXPECT_EQ(formats[1].format.anchorHref(), QStringLiteral("https://example.com/a"));
}

TEST(AttributedString, LayoutFollowsParagraphStyle)
{
    TextAttributes base;
    base.font = testFont();
    const QFontMetricsF fm(testFont());
    // The expected height of a line is ascent plus descent, without the font's extra leading.
    const double lineHeight = fm.ascent() + fm.descent();
    const AttributedString oneLine(QStringLiteral("one"), base);
    // A width of 0 sets no limit, so only line breaks in the text start new lines.
    EXPECT_NEAR(oneLine.layoutSize(0).height(), lineHeight, 0.01);

    AttributedString twoParagraphs(QStringLiteral("one\ntwo"), base);
    EXPECT_NEAR(twoParagraphs.layoutSize(0).height(), 2 * lineHeight, 0.01);
    // A carriage return with a line feed is one break, not two. An empty paragraph, as in the next
    // check, still takes a full line.
    EXPECT_NEAR(AttributedString(QStringLiteral("one\r\ntwo"), base).layoutSize(0).height(), 2 * lineHeight, 0.01);
    EXPECT_NEAR(AttributedString(QStringLiteral("one\n\ntwo"), base).layoutSize(0).height(), 3 * lineHeight, 0.01);

    ParagraphStyle spaced;
    spaced.paragraphSpacing = 7;
    spaced.lineHeightMultiple = 1.5;
    TextAttributes withStyle = base;
    withStyle.paragraphStyle = spaced;
    // The multiple stretches both lines, but the paragraph spacing of 7 is added once, between the
    // paragraphs and not after the last.
    EXPECT_NEAR(
        AttributedString(QStringLiteral("one\ntwo"), withStyle).layoutSize(0).height(), 2 * 1.5 * lineHeight + 7, 0.01);

    ParagraphStyle lineSpaced;
    lineSpaced.lineSpacing = 4;
    withStyle.paragraphStyle = lineSpaced;
    const AttributedString wrapped(QStringLiteral("word word word word word word"), withStyle);
    // Room for two words and one spare pixel against rounding, so six words wrap into three lines.
    const QSizeF narrow = wrapped.layoutSize(fm.horizontalAdvance(QStringLiteral("word word")) + 1);
    // Three lines have two gaps of 4. Adding one more gap to the height gives every line the same
    // share, so the division yields the number of lines.
    const int lines = int(std::lround((narrow.height() + 4) / (lineHeight + 4)));
    EXPECT_EQ(lines, 3);
    EXPECT_NEAR(narrow.height(), 3 * lineHeight + 2 * 4, 0.01);

    // Truncating styles keep one line and fit the width with an ellipsis.
    ParagraphStyle tail;
    tail.lineBreakMode = LineBreakMode::TruncateTail;
    withStyle.paragraphStyle = tail;
    const AttributedString truncated(QStringLiteral("word word word word word word"), withStyle);
    // Six words are wider than 100 pixels at this font size, so the text has to be cut, not
    // wrapped.
    const QSizeF cut = truncated.layoutSize(100);
    EXPECT_NEAR(cut.height(), lineHeight, 0.01);
    EXPECT_LE(cut.width(), 100);
}

TEST(AttributedString, DrawsRunsColoursAndAttachments)
{
    const QFont font = testFont(24);
    TextAttributes red;
    red.font = font;
    red.foregroundColor = QColor(Qt::red);
    // Copied after the font is set, so the two runs differ only in colour and background.
    TextAttributes blue = red;
    blue.foregroundColor = QColor(Qt::blue);
    blue.backgroundColor = QColor(Qt::yellow);

    QImage green(12, 12, QImage::Format_ARGB32);
    green.fill(Qt::green);
    AttributedString s(QStringLiteral("MM"), red);
    s.append(AttributedString::fromAttachment(TextAttachment { green, QRectF(0, 0, 12, 12) }, red));
    s.append(QStringLiteral("MM"), blue);

    QImage image = canvas(QSize(300, 60));
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&image);
        s.draw(painter, QRectF(10, 10, 280, 40));
    }
    const QRect redBox = pixelsOf(image, Qt::red);
    const QRect greenBox = pixelsOf(image, Qt::green);
    const QRect blueBox = pixelsOf(image, Qt::blue);
    const QRect yellowBox = pixelsOf(image, Qt::yellow);
    // An empty box has meaningless edges, so the position checks below run only when all four
    // colours were found.
    ASSERT_FALSE(redBox.isEmpty());
    ASSERT_FALSE(greenBox.isEmpty());
    ASSERT_FALSE(blueBox.isEmpty());
    ASSERT_FALSE(yellowBox.isEmpty());
    // In text order, left to right, the image between the two runs with the room it asked for.
    EXPECT_LT(redBox.right(), greenBox.left());
    // The one pixel allows for a background that starts at a fraction of a pixel.
    EXPECT_LE(greenBox.right(), yellowBox.left() + 1);
    EXPECT_NEAR(greenBox.width(), 12, 1);
    // The image sits on the baseline: its bottom is where the letters' bottom is.
    EXPECT_NEAR(greenBox.bottom(), redBox.bottom(), 2);
    EXPECT_TRUE(yellowBox.contains(blueBox));

    // A raised run is drawn higher than its neighbour.
    TextAttributes raised = red;
    raised.foregroundColor = QColor(Qt::blue);
    raised.baselineOffset = 8;
    AttributedString sup(QStringLiteral("M"), red);
    sup.append(QStringLiteral("M"), raised);
    QImage image2 = canvas(QSize(120, 60));
    {
        QPainter painter(&image2);
        sup.draw(painter, QRectF(0, 0, 120, 60));
    }
    // y grows downwards, so the raised letter has the smaller bottom edge, and red minus blue
    // gives the positive offset of 8.
    EXPECT_NEAR(pixelsOf(image2, Qt::red).bottom() - pixelsOf(image2, Qt::blue).bottom(), 8, 1);
}
