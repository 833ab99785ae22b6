/*
 * Restyles and changes the text of labels: raised suffixes, highlights, inline pictures, shrinking
 * to fit, fades and counting numbers. Most raised text goes through raisedText(), which sets the
 * whole text in the label's font and lets raiseFirstMatch() lift one stretch of it;
 * updateSqftSuperscriptAttributedText() lifts a stretch of the text already shown instead. The
 * functions offered to callers accept a null label and then do nothing.
 */
#include "VeltmoorUI/Extension/UILabelExtension.h"

#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/utils.h"
#include "platform/core/NumberFormatter.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Label.h"

#include <QFontMetricsF>
#include <QPointer>
#include <QRegularExpression>

#include <cmath>

namespace UILabelExtension {

namespace {

// The label's font at half its size; none when that size cannot be made.
std::optional<platform::TextAttributes> raisedStyle(const platform::Label* label)
{
    QFont font = label->font();
    // A QFont holds its size in pixels or in points and reports -1 for the other, so the half is
    // taken in the unit in use. Pixel sizes are whole numbers: 13 becomes 7.
    if (font.pixelSize() > 0) {
        const int half = int(std::lround(font.pixelSize() * 0.5));
        if (half < 1)
            return std::nullopt;
        font.setPixelSize(half);
    } else if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * 0.5);
    } else {
        return std::nullopt;
    }
    platform::TextAttributes raised;
    raised.font = font;
    raised.baselineOffset = 5;
    return raised;
}

// Raises, in `text`, the part of the first match of `regex` from `skip` characters after its start
// to two characters before its end.
void raiseFirstMatch(platform::AttributedString& text, const std::optional<QRegularExpression>& regex, qsizetype skip,
    const platform::TextAttributes& raised)
{
    if (!regex)
        return;
    const QRegularExpressionMatch match = regex->match(text.string());
    if (!match.hasMatch())
        return;
    // The length is the match less two characters, whatever `skip` is. With skip 1, a match of
    // four characters has its second and third raised; with skip 2, a match of three has only its
    // last raised.
    text.setAttributes(raised, platform::TextRange { match.capturedStart() + skip, match.capturedLength() - 2 });
}

void raisedText(platform::Label* label, const std::optional<QString>& text,
    const std::optional<QRegularExpression>& regex, qsizetype skip)
{
    if (!label)
        return;
    // No text clears the label; text whose font cannot be halved is still shown, only without a
    // raised part.
    if (!text) {
        label->setText(QString());
        return;
    }
    const auto raised = raisedStyle(label);
    if (!raised) {
        label->setText(*text);
        return;
    }
    platform::TextAttributes plain;
    plain.font = label->font();
    platform::AttributedString attributed(*text, plain);
    raiseFirstMatch(attributed, regex, skip, *raised);
    label->setAttributedText(attributed);
}

} // namespace

void applyScaling(platform::Label* label)
{
    if (!label)
        return;
    // Text too wide for the label may shrink to 0.65 of its size, so a 20-point font goes no lower
    // than 13.
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.65);
}

void setScaledText(platform::Label* label, const std::optional<QString>& text)
{
    applyScaling(label);
    if (label)
        label->setText(text.value_or(QString()));
}

void setSuperscriptedText(platform::Label* label, const std::optional<QString>& text)
{
    superscriptText(label, text);
    applyScaling(label);
}

void setSqftSuperscriptedText(platform::Label* label, const std::optional<QString>& text)
{
    sqftSuperscriptText(label, text);
    applyScaling(label);
}

std::optional<QString> superscriptedText(const platform::Label* label)
{
    // None stands for a missing label only; a label without text gives an empty string.
    if (!label)
        return std::nullopt;
    return label->text();
}

void superscriptText(platform::Label* label, const std::optional<QString>& text)
{
    // The suffix letters: one character after the digit, without the white space after them.
    raisedText(label, text, utils::superscriptingRegex(), 1);
}

void sqftSuperscriptText(platform::Label* label, const std::optional<QString>& text)
{
    // The 2 alone.
    raisedText(label, text, utils::sqftSuperscriptingRegex(), 2);
}

void updateSqftSuperscriptAttributedText(platform::Label* label)
{
    if (!label || label->text().isEmpty())
        return;
    const auto raised = raisedStyle(label);
    if (!raised)
        return;
    // Starts from the attributed text, not the plain one, so styling outside the raised character
    // is kept.
    platform::AttributedString attributed = label->attributedText();
    raiseFirstMatch(attributed, utils::sqftSuperscriptingRegex(), 2, *raised);
    label->setAttributedText(attributed);
    applyScaling(label);
}

void changeLabelTextAnimated(platform::Label* label, const QString& text)
{
    if (!label)
        return;
    // The fade is put on the label first, so that it is in place when the text changes.
    UIViewExtension::fadeTransition(label, 0.4);
    label->setText(text);
}

void updateText(platform::Label* label, const QString& substring, const platform::TextAttributes& attributes)
{
    if (!label || label->text().isEmpty())
        return;
    const QString text = label->text();
    // The text is rebuilt in the label's own font and colour, so a second call replaces an earlier
    // highlight instead of adding to it.
    platform::TextAttributes plain;
    plain.font = label->font();
    plain.foregroundColor = label->textColor();
    platform::AttributedString attributed(text, plain);
    // indexOf() would find an empty substring at 0, hence the separate test. The first occurrence
    // alone is styled, matching case; without one the text is shown plain.
    const qsizetype at = substring.isEmpty() ? -1 : text.indexOf(substring);
    if (at >= 0)
        attributed.setAttributes(attributes, platform::TextRange { at, substring.size() });
    label->setAttributedText(attributed);
}

void highlightText(platform::Label* label, const QString& substring)
{
    platform::TextAttributes highlight;
    highlight.foregroundColor = UIColor::tradewindLight();
    updateText(label, substring, highlight);
}

void addImage(platform::Label* label, const QString& imageName, bool behindText)
{
    if (!label || label->text().isEmpty())
        return;
    const std::optional<QImage> image = UIImage::named(imageName);
    if (!image || image->isNull())
        return;
    const QFontMetricsF metrics(label->font());
    const double descender = -metrics.descent();
    // The size is in points: a picture 32 pixels wide with a device pixel ratio of 2 counts as 16.
    const QSizeF size = image->deviceIndependentSize();
    // Places the picture relative to the baseline. With a descent of 3, a cap height of 9 and a
    // picture 16 high, the y is -3 - 8 + (9 - 3) + 2 = -3.
    const QRectF bounds(
        0, descender - size.height() * 0.5 + (metrics.capHeight() + descender) + 2, size.width(), size.height());
    platform::TextAttachment attachment;
    attachment.image = *image;
    // Rounds outwards to whole points, so a fractional edge enlarges the box and does not cut into
    // it.
    attachment.bounds = QRectF(bounds.toAlignedRect());
    const platform::AttributedString picture = platform::AttributedString::fromAttachment(attachment);
    platform::AttributedString attributed;
    if (behindText) {
        attributed.append(label->text());
        attributed.append(picture);
    } else {
        attributed.append(picture);
        attributed.append(label->text());
    }
    label->setAttributedText(attributed);
}

void removeImage(platform::Label* label)
{
    if (!label)
        return;
    QString text = label->text();
    // A picture is one placeholder character within the text, so this drops every picture, before
    // or behind the words. The rest is set again as plain text.
    text.remove(QChar(platform::AttributedString::attachmentCharacter));
    label->setText(text);
}

void changeFormattedNumberWithOdometerEffect(
    platform::Label* label, int oldValue, int newValue, const platform::NumberFormatter& formatter, double duration)
{
    if (!label || oldValue == newValue)
        return;
    const double distance = std::fabs(double(newValue) - double(oldValue));
    const int direction = newValue > oldValue ? 1 : -1;
    QStringList texts;
    for (int k = 1; k <= 7; ++k) {
        // Seven steps of an eighth of the distance, cut to whole numbers: 0 to 80 gives 10, 20 and
        // so on to 70. A short way repeats values: 10 to 13 gives 10, 10, 11, 11, 11, 12, 12.
        const float step = float(k) * 0.125f * float(distance);
        const int value = oldValue + direction * int(std::trunc(step));
        if (const auto text = formatter.string(double(value)))
            texts << *text;
    }
    // The end value is formatted from newValue itself, so the count ends on it exactly, free of
    // float rounding.
    if (const auto text = formatter.string(double(newValue)))
        texts << *text;
    // The first text is due at once and the eighth after seven steps: with a duration of 2 seconds
    // they are 250 ms apart and the last comes at 1750 ms. A value the formatter rejects is left
    // out, and later ones move up.
    const double stepMs = duration * 1000 * 0.125;
    // The label may be destroyed before the last step is due; the guarded pointer then reads null
    // and the step does nothing.
    QPointer<platform::Label> target(label);
    for (qsizetype j = 0; j < texts.size(); ++j) {
        platform::AnimationClock::schedule(
            double(j) * stepMs,
            [target, text = texts[j]] {
                if (target)
                    target->setText(text);
            },
            label);
    }
}

} // namespace UILabelExtension
