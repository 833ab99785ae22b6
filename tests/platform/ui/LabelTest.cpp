// Labels (lines, truncation, shrinking), image views (content modes, sequences, tint, URL loads) and the spinner.
#include "platform/ui/Label.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/ImageView.h"

#include "support/TestSupport.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

using namespace platform;

TEST(Label, TruncatesToItsLines)
{
    Label label;
    label.resize(120, 300);
    label.setText("The quick brown fox jumps over the lazy dog again and again");
    label.setNumberOfLines(1);
    EXPECT_TRUE(label.isTruncated());
    QString shown = label.displayedText().string();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << qPrintable(shown);
    EXPECT_TRUE(shown.startsWith("The quick"));
    EXPECT_LE(label.displayedText().layoutSize(0, false).width(), 120.5);

    label.setNumberOfLines(2);
    shown = label.displayedText().string();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_GT(shown.size(), 20);

    label.setLineBreakMode(LineBreakMode::TruncateHead);
    label.setNumberOfLines(1);
    EXPECT_TRUE(label.displayedText().string().startsWith(QChar(0x2026)));
    EXPECT_TRUE(label.displayedText().string().endsWith("again"));
    label.setLineBreakMode(LineBreakMode::TruncateMiddle);
    shown = label.displayedText().string();
    EXPECT_TRUE(shown.startsWith("The") && shown.endsWith("again") && shown.contains(QChar(0x2026)));

    label.setNumberOfLines(0);
    EXPECT_FALSE(label.isTruncated());
    EXPECT_EQ(label.displayedText().string(), label.text());

    // Short text is never cut; a second paragraph on a one-line label is.
    label.setNumberOfLines(1);
    label.setLineBreakMode(LineBreakMode::TruncateTail);
    label.setText("Short");
    EXPECT_FALSE(label.isTruncated());
    label.setText("Short\nSecond");
    EXPECT_EQ(label.displayedText().string(), QString("Short") + QChar(0x2026));
}

TEST(Label, ShrinksToFitDownToTheMinimumScale)
{
    Label label;
    label.resize(100, 30);
    label.setFont(Appearance::systemFont(20));
    label.setText("$1,250,000");
    label.setAdjustsFontSizeToFitWidth(true);
    label.setMinimumScaleFactor(0.5);
    const double natural
        = AttributedString(label.text(), TextAttributes { .font = label.font() }).layoutSize(0, false).width();
    ASSERT_GT(natural, 100);
    const double scale = label.actualScaleFactor();
    EXPECT_LT(scale, 1.0);
    EXPECT_GE(scale, 0.5);
    EXPECT_FALSE(label.isTruncated());
    EXPECT_LE(label.displayedText().layoutSize(0, false).width(), 100.5);
    // Not enough even at the minimum: smallest size, then cut.
    label.setText("$1,250,000 for a two bedroom apartment");
    EXPECT_DOUBLE_EQ(label.actualScaleFactor(), 0.5);
    EXPECT_TRUE(label.isTruncated());
    // Text that fits is left alone.
    label.setText("$1");
    EXPECT_DOUBLE_EQ(label.actualScaleFactor(), 1.0);
}

TEST(Label, AttributedTextKeepsItsRunsAndSizesToFit)
{
    Label label;
    AttributedString text("3rd floor");
    TextAttributes sup;
    sup.font = Appearance::systemFont(9);
    sup.baselineOffset = 6;
    text.addAttributes(sup, { 1, 2 });
    label.setAttributedText(text);
    label.setTextColor(Qt::red);
    const AttributedString shown = label.displayedText();
    EXPECT_EQ(shown.attributesAt(1).baselineOffset, 6.0);
    EXPECT_EQ(shown.attributesAt(0).foregroundColor, QColor(Qt::red)) << "the label's colour lies under the runs";
    label.sizeToFit();
    EXPECT_GT(label.width(), 30);
    EXPECT_GT(label.height(), 10);
    EXPECT_FALSE(label.isTruncated());
    label.setLabelEnabled(false);
    EXPECT_LT(label.displayedText().attributesAt(0).foregroundColor->alphaF(), 0.5);
}

TEST(Label, OneLineLabelSizesToItsWholeTextWhateverItsWidthWas)
{
    Label label;
    label.setText("PRICE");
    label.sizeToFit();
    const double shortWidth = label.width();
    // A reused row: the same label sized to a longer title keeps none of the old width.
    label.setText("BATHROOMS AND HALF BATHS");
    label.sizeToFit();
    EXPECT_GT(label.width(), shortWidth * 3);
    EXPECT_FALSE(label.isTruncated());

    // A label of several lines still wraps at the width it has.
    Label lines;
    lines.setNumberOfLines(0);
    lines.setFrame(QRectF(0, 0, 60, 10));
    lines.setText("BATHROOMS AND HALF BATHS");
    lines.sizeToFit();
    EXPECT_LE(lines.width(), 60);
    EXPECT_GT(lines.height(), 20);
}

// A label keeps what it fitted between changes; every change it is told of, and every new width, shows
// the new fitting and never one worked out before. Each step reads the fitting first, so a stale one
// would be at hand.
TEST(Label, AChangedTextFontOrWidthShowsTheNewFitting)
{
    const QString longText = QStringLiteral("245 West 21st Street, Unit 4B");
    const auto fresh = [](const Label& like, const QString& text) {
        Label other;
        other.setFont(like.font());
        other.setTextColor(like.textColor());
        other.setNumberOfLines(like.numberOfLines());
        other.setLineBreakMode(like.lineBreakMode());
        other.setAdjustsFontSizeToFitWidth(like.adjustsFontSizeToFitWidth());
        other.setMinimumScaleFactor(like.minimumScaleFactor());
        other.setLabelEnabled(like.isLabelEnabled());
        other.resize(like.size());
        other.setText(text);
        return other.displayedText();
    };
    Label label;
    label.resize(90, 20);
    label.setFont(Appearance::systemFont(13));
    label.setText(longText);
    const AttributedString cut = label.displayedText();
    ASSERT_TRUE(label.isTruncated());
    EXPECT_EQ(cut, fresh(label, longText));
    const QSizeF measured = label.sizeThatFits(QSizeF());

    // The text: a short one is shown whole and measured anew; the same text again changes nothing.
    label.setText(QStringLiteral("12 Elm"));
    EXPECT_FALSE(label.isTruncated());
    EXPECT_EQ(label.displayedText().string(), QStringLiteral("12 Elm"));
    EXPECT_LT(label.sizeThatFits(QSizeF()).width(), measured.width());
    label.setText(longText);
    EXPECT_EQ(label.displayedText(), cut);
    label.setText(longText);
    EXPECT_EQ(label.displayedText(), cut);
    EXPECT_EQ(label.sizeThatFits(QSizeF()), measured);

    // The width, both ways.
    label.resize(400, 20);
    EXPECT_FALSE(label.isTruncated());
    EXPECT_EQ(label.displayedText().string(), longText);
    label.resize(90, 20);
    EXPECT_EQ(label.displayedText(), cut);

    // The font: a smaller one keeps more of the text, and its size is measured in it.
    label.setFont(Appearance::systemFont(9));
    EXPECT_GT(label.displayedText().length(), cut.length());
    EXPECT_EQ(label.displayedText(), fresh(label, longText));
    EXPECT_LT(label.sizeThatFits(QSizeF()).width(), measured.width());
    label.setFont(Appearance::systemFont(13));
    EXPECT_EQ(label.displayedText(), cut);

    // The line settings: two lines wrap, the head mode cuts in front, shrinking scales.
    label.resize(90, 60);
    const AttributedString oneLine = label.displayedText();
    label.setNumberOfLines(2);
    EXPECT_EQ(label.displayedText(), fresh(label, longText));
    EXPECT_NE(label.displayedText(), oneLine);
    EXPECT_GT(label.sizeThatFits(QSizeF(90, 0)).height(), label.sizeThatFits(QSizeF()).height());
    label.setNumberOfLines(1);
    label.setLineBreakMode(LineBreakMode::TruncateHead);
    EXPECT_TRUE(label.displayedText().string().startsWith(QChar(0x2026)));
    label.setLineBreakMode(LineBreakMode::TruncateTail);
    EXPECT_DOUBLE_EQ(label.actualScaleFactor(), 1.0);
    label.setAdjustsFontSizeToFitWidth(true);
    label.setMinimumScaleFactor(0.5);
    EXPECT_LT(label.actualScaleFactor(), 1.0);
    EXPECT_EQ(label.displayedText(), fresh(label, longText));
    label.setMinimumScaleFactor(0.95);
    EXPECT_DOUBLE_EQ(label.actualScaleFactor(), 0.95);
    EXPECT_TRUE(label.isTruncated());
    label.setAdjustsFontSizeToFitWidth(false);
    EXPECT_DOUBLE_EQ(label.actualScaleFactor(), 1.0);

    // The colour and the enabled state are part of what is drawn.
    label.setTextColor(Qt::blue);
    EXPECT_EQ(label.displayedText().attributesAt(0).foregroundColor, QColor(Qt::blue));
    label.setLabelEnabled(false);
    EXPECT_LT(label.displayedText().attributesAt(0).foregroundColor->alphaF(), 0.5);

    // Attributed text over plain text of the same characters, and back.
    AttributedString raised(longText);
    TextAttributes sup;
    sup.font = Appearance::systemFont(7);
    sup.baselineOffset = 5;
    raised.addAttributes(sup, { 5, 2 });
    label.setLabelEnabled(true);
    label.setAttributedText(raised);
    EXPECT_EQ(label.displayedText().attributesAt(5).baselineOffset, 5.0);
    label.setText(longText);
    EXPECT_FALSE(label.displayedText().attributesAt(5).baselineOffset);

    // What is painted follows too: the short text leaves the right of the label blank.
    const auto paint = [](Label& l) {
        QImage image(l.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        l.render(&painter);
        return image;
    };
    label.resize(90, 20);
    const QImage longImage = paint(label);
    label.setText(QStringLiteral("12"));
    const QImage shortImage = paint(label);
    EXPECT_NE(longImage, shortImage);
    label.setText(longText);
    EXPECT_EQ(paint(label), longImage);
}

TEST(ImageView, ContentModesPlaceTheImage)
{
    const QSizeF image(100, 50);
    const QRectF box(0, 0, 200, 200);
    struct Case
    {
        ContentMode mode;
        QRectF expected;
    };
    for (const Case& c :
        { Case { ContentMode::scaleToFill, box }, Case { ContentMode::scaleAspectFit, { 0, 50, 200, 100 } },
            Case { ContentMode::scaleAspectFill, { -100, 0, 400, 200 } },
            Case { ContentMode::center, { 50, 75, 100, 50 } }, Case { ContentMode::topLeft, { 0, 0, 100, 50 } },
            Case { ContentMode::bottomRight, { 100, 150, 100, 50 } } }) {
        SCOPED_TRACE(int(c.mode));
        EXPECT_EQ(contentRect(image, box, c.mode), c.expected);
    }
}

TEST(ImageView, TemplateTintAndSequences)
{
    AnimationClock::setMode(AnimationClock::Mode::manual);
    QImage square(10, 10, QImage::Format_ARGB32);
    square.fill(Qt::black);
    ImageView view(square);
    view.resize(10, 10);
    view.setRenderingMode(ImageRenderingMode::alwaysTemplate);
    view.setTintColor(QColor(255, 0, 0));
    EXPECT_EQ(view.snapshot().pixelColor(5, 5), QColor(255, 0, 0));

    QList<QImage> frames;
    for (QColor c : { Qt::red, Qt::green, Qt::blue }) {
        QImage f(4, 4, QImage::Format_ARGB32);
        f.fill(c);
        frames.append(f);
    }
    view.setAnimationImages(frames);
    view.setAnimationDuration(0.3);
    view.setAnimationRepeatCount(1);
    view.startAnimating();
    EXPECT_EQ(view.displayedImage(), frames[0]);
    AnimationClock::advance(100);
    EXPECT_EQ(view.displayedImage(), frames[1]);
    AnimationClock::advance(100);
    EXPECT_EQ(view.displayedImage(), frames[2]);
    AnimationClock::advance(100);
    EXPECT_FALSE(view.isAnimating()) << "one pass only";
    EXPECT_EQ(view.displayedImage(), square);
    AnimationClock::setMode(AnimationClock::Mode::realTime);
}

TEST(ImageView, LoadsFromUrlAndWithdrawsStaleLoads)
{
    testsupport::TempDir dir;
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QImage blue(8, 8, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    const QString redPath = dir.path() + "/red.png", bluePath = dir.path() + "/blue.png";
    ASSERT_TRUE(red.save(redPath));
    ASSERT_TRUE(blue.save(bluePath));
    ImageLoader loader(dir.path() + "/cache");
    QImage placeholder(8, 8, QImage::Format_ARGB32);
    placeholder.fill(Qt::gray);

    ImageView view;
    view.setImage(QUrl::fromLocalFile(redPath), placeholder, &loader);
    EXPECT_EQ(view.image(), placeholder);
    // Reused before the first load arrived: only the second image may show.
    view.setImage(QUrl::fromLocalFile(bluePath), placeholder, &loader);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !view.isLoadingImage(); }, 2000));
    testsupport::settle();
    EXPECT_EQ(view.image().pixelColor(0, 0), QColor(Qt::blue));

    // A view destroyed while loading is never called back.
    auto* doomed = new ImageView;
    doomed->setImage(QUrl::fromLocalFile(redPath + ".missing"), placeholder, &loader);
    delete doomed;
    testsupport::settle({ .postedSoFar = true });

    // A failed load keeps the placeholder.
    view.setImage(QUrl::fromLocalFile(dir.path() + "/none.png"), placeholder, &loader);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !view.isLoadingImage(); }, 2000));
    EXPECT_EQ(view.image(), placeholder);
    loader.waitForDiskOperations();
}

TEST(ActivityIndicator, SpinsOnTheClockAndHidesWhenStopped)
{
    AnimationClock::setMode(AnimationClock::Mode::manual);
    ActivityIndicator spinner(ActivityIndicator::Style::large);
    EXPECT_TRUE(spinner.isHiddenView());
    EXPECT_EQ(spinner.intrinsicContentSize(), QSizeF(37, 37));
    spinner.startAnimating();
    EXPECT_FALSE(spinner.isHiddenView());
    const int before = spinner.phase();
    AnimationClock::advance(250);
    EXPECT_NE(spinner.phase(), before);
    spinner.stopAnimating();
    EXPECT_TRUE(spinner.isHiddenView());
    spinner.setHidesWhenStopped(false);
    EXPECT_FALSE(spinner.isHiddenView());
    AnimationClock::setMode(AnimationClock::Mode::realTime);
}

// A spinner out of sight (under a view that is hidden, or started before it shows) still animates but turns
// on no timer: one left spinning under a hidden list woke the app twelve times a second behind every screen.
TEST(ActivityIndicator, TurnsOnlyWhileItShows)
{
    AnimationClock::setMode(AnimationClock::Mode::manual);
    View pane(QRectF(0, 0, 100, 100));
    pane.setHidden(true);
    auto* spinner = new ActivityIndicator(ActivityIndicator::Style::medium, &pane);
    spinner->startAnimating();
    const int still = spinner->phase();
    AnimationClock::advance(1000);
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(spinner->phase(), still) << "turned while its pane was hidden";
    pane.setHidden(false);
    pane.show();
    ASSERT_TRUE(spinner->isVisible());
    AnimationClock::advance(250);
    EXPECT_NE(spinner->phase(), still);
    pane.hide();
    const int hidden = spinner->phase();
    AnimationClock::advance(1000);
    EXPECT_EQ(spinner->phase(), hidden);
    pane.show();
    spinner->stopAnimating();
    EXPECT_FALSE(spinner->isAnimating());
    AnimationClock::advance(1000);
    AnimationClock::setMode(AnimationClock::Mode::realTime);
}
