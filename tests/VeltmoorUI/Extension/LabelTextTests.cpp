// Raised ordinals and ft², highlighted words, images in the text and the count-up of a label.
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/core/NumberFormatter.h"
#include "platform/ui/Label.h"

#include "KitTestSupport.h"

using namespace UILabelExtension;

namespace {

// Checks the label helpers by reading back the attributed text they leave on one shared label,
// whose bold 20 pixel font fixes the expected sizes. The raised-text cases go through raised(),
// which collects the shifted runs and checks their style on the way. The count-up is time driven,
// so its test advances the clock and notes the text after every step.
class LabelText : public kittest::KitTest
{
protected:
    void SetUp() override
    {
        // The base class is set up first, so the label is only touched once the test environment
        // is ready.
        kittest::KitTest::SetUp();
        label.setFont(UIFont::boldFont(20));
    }

    // The text of each raised run.
    QStringList raised() const
    {
        QStringList parts;
        const platform::AttributedString text = label.attributedText();
        for (const auto& run : text.runs()) {
            if (run.attributes.baselineOffset) {
                // Both numbers follow from the label's font of 20: raised by a quarter, 5, and
                // drawn at half size, 10. Another font in SetUp needs other values here.
                EXPECT_EQ(*run.attributes.baselineOffset, 5);
                EXPECT_EQ(run.attributes.font->pixelSize(), 10);
                // A raised run carries no colour of its own, even when the text around it is red.
                EXPECT_FALSE(run.attributes.foregroundColor);
                parts << text.string().mid(run.range.location, run.range.length);
            }
        }
        return parts;
    }

    platform::Label label;
};

} // namespace

TEST_F(LabelText, OnlyTheFirstOrdinalFollowedBySpaceIsRaised)
{
    // An ordinal at the very end has no space after it and stays flat. Capitals count too, and of
    // two ordinals only the first is raised.
    const QList<std::pair<QString, QStringList>> cases {
        { QStringLiteral("21st Street"), { QStringLiteral("st") } },
        { QStringLiteral("Avenue 21st"), {} },
        { QStringLiteral("1ST AVE"), { QStringLiteral("ST") } },
        { QStringLiteral("21st and 42nd Streets"), { QStringLiteral("st") } },
    };
    for (const auto& [text, expected] : cases) {
        setSuperscriptedText(&label, text);
        EXPECT_EQ(raised(), expected) << qPrintable(text);
        EXPECT_EQ(superscriptedText(&label), text);
    }
    EXPECT_TRUE(label.adjustsFontSizeToFitWidth());
    EXPECT_DOUBLE_EQ(label.minimumScaleFactor(), 0.65);
    // No text clears the label instead of keeping the previous one.
    setSuperscriptedText(&label, std::nullopt);
    EXPECT_EQ(label.text(), QString());
}

TEST_F(LabelText, SquareFeetRaiseTheTwo)
{
    setSqftSuperscriptedText(&label, QStringLiteral("1,200 ft2"));
    EXPECT_EQ(raised(), QStringList { QStringLiteral("2") });
    // Keeping what the text already carries.
    platform::TextAttributes red;
    red.foregroundColor = QColor(Qt::red);
    label.setAttributedText(platform::AttributedString(QStringLiteral("900 FT2 built"), red));
    // Works on the text already in the label, so the red set before must survive at the start of
    // the string. "FT2" in capitals is recognised as well.
    updateSqftSuperscriptAttributedText(&label);
    EXPECT_EQ(raised(), QStringList { QStringLiteral("2") });
    EXPECT_EQ(label.attributedText().attributesAt(0).foregroundColor, QColor(Qt::red));
}

TEST_F(LabelText, HighlightColoursTheFirstOccurrenceOnly)
{
    label.setText(QStringLiteral("Park view, park side"));
    label.setTextColor(Qt::black);
    highlightText(&label, QStringLiteral("ark"));
    const platform::AttributedString text = label.attributedText();
    // "ark" occurs at 1 and again at 12; only the first is coloured.
    EXPECT_EQ(text.attributesAt(1).foregroundColor, UIColor::tradewindLight());
    EXPECT_EQ(text.attributesAt(12).foregroundColor, QColor(Qt::black));
    // A word that isn't found still removes the earlier highlight, and the text goes back to the
    // label's own colour and font.
    highlightText(&label, QStringLiteral("nowhere"));
    EXPECT_EQ(label.attributedText().attributesAt(1).foregroundColor, QColor(Qt::black));
    EXPECT_EQ(label.attributedText().attributesAt(1).font, label.font());
}

TEST_F(LabelText, ImagesGoBeforeOrAfterAndAway)
{
    label.setText(QStringLiteral("Tags"));
    addImage(&label, QStringLiteral("pencil"), true);
    const QString shown = label.attributedText().string();
    // With true the image follows the text, so its placeholder character sits at index 4, right
    // after "Tags"; with false it sits at 0.
    EXPECT_EQ(shown.indexOf(QChar(platform::AttributedString::attachmentCharacter)), 4);
    removeImage(&label);
    EXPECT_EQ(label.text(), QStringLiteral("Tags"));
    addImage(&label, QStringLiteral("pencil"), false);
    EXPECT_EQ(label.attributedText().string().indexOf(QChar(platform::AttributedString::attachmentCharacter)), 0);
    removeImage(&label);
    addImage(&label, QStringLiteral("no such image"), false);
    EXPECT_EQ(label.attributedText().string(), QStringLiteral("Tags"));
}

TEST_F(LabelText, OdometerCountsInEighthsUpAndDown)
{
    platform::NumberFormatter plain;
    const auto run = [&](int from, int to, double duration) {
        QStringList shown;
        // A marker text, so a step that writes nothing shows up in the list.
        label.setText(QStringLiteral("start"));
        changeFormattedNumberWithOdometerEffect(&label, from, to, plain, duration);
        const double step = duration * 1000 / 8;
        for (int j = 0; j < 8; ++j) {
            // The first value is due at once, so the first pass waits 0. After that the clock
            // moves one eighth of the duration, 50 ms for 0.4 s.
            advance(j == 0 ? 0 : step);
            shown << label.text();
        }
        return shown;
    };
    EXPECT_EQ(run(0, 800, 0.4), (QStringList { "100", "200", "300", "400", "500", "600", "700", "800" }));
    // Fractions are cut off, not rounded: the steps of 0.625 give 0.625, 1.25, 1.875 and so on,
    // shown as 0, 1, 1. The eighth step lands exactly on 5.
    EXPECT_EQ(run(0, 5, 0.4), (QStringList { "0", "1", "1", "2", "3", "3", "4", "5" }));
    // A decrease steps down from the old value and ends on the new one.
    EXPECT_EQ(run(800, 0, 0.4), (QStringList { "700", "600", "500", "400", "300", "200", "100", "0" }));
    label.setText(QStringLiteral("same"));
    // Equal start and end values leave the label untouched, even after more than the full
    // duration.
    changeFormattedNumberWithOdometerEffect(&label, 3, 3, plain, 0.4);
    advance(500);
    EXPECT_EQ(label.text(), QStringLiteral("same"));
}
