#include "VeltmoorUI/Extension/UILabelExtension.h"

#include "platform/core/AttributedString.h"
#include "platform/ui/Label.h"

#include <QRegularExpression>

namespace UILabelExtension {

void setSuperscriptedText(platform::Label* label, const std::optional<QString>& text)
{
    if (!label)
        return;
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.65);
    if (!text) {
        label->setText(QString());
        return;
    }
    static const QRegularExpression ordinal(
        QStringLiteral("(?<=\\d)(st|nd|rd|th)\\b"), QRegularExpression::CaseInsensitiveOption);
    const QFont font = label->font();
    platform::TextAttributes raised;
    QFont smaller = font;
    smaller.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() * 0.6 : 8);
    raised.font = smaller;
    raised.baselineOffset = font.pointSizeF() > 0 ? font.pointSizeF() * 0.35 : 4;

    platform::AttributedString attributed;
    qsizetype at = 0;
    for (auto it = ordinal.globalMatch(*text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        attributed.append(text->mid(at, match.capturedStart() - at));
        attributed.append(match.captured(), raised);
        at = match.capturedEnd();
    }
    attributed.append(text->mid(at));
    label->setAttributedText(attributed);
}

std::optional<QString> superscriptedText(const platform::Label* label)
{
    if (!label)
        return std::nullopt;
    return label->text();
}

} // namespace UILabelExtension
