#include "VeltmoorUtils/Extension/StringExtensions.h"

#include "platform/core/Text.h"
#include "platform/core/TextMeasure.h"

#include <QStringList>

#include <limits>

namespace text = platform::text;

namespace StringExtension {

int length(const QString& text)
{
    return text::graphemeCount(text);
}

QString subString(const QString& text, int start)
{
    return subString(text, start, length(text) - start);
}

QString subString(const QString& text, int start, int length)
{
    return text::graphemeSubstring(text, start, length);
}

int indexOf(const QString& text, const QString& needle)
{
    return text::indexOfCanonical(text, needle);
}

bool contains(const QString& text, const QString& needle)
{
    return indexOf(text, needle) >= 0;
}

QString trim(const QString& text)
{
    const QList<char32_t> points = text::codePoints(text);
    const auto isBlank = [](char32_t c) { return c == U'\t' || text::isSpaceSeparator(c); };
    qsizetype first = 0;
    qsizetype last = points.size();
    while (first < last && isBlank(points[first]))
        ++first;
    while (last > first && isBlank(points[last - 1]))
        --last;
    if (first == 0 && last == points.size())
        return text;
    QString result;
    for (qsizetype i = first; i < last; ++i)
        result.append(QString::fromUcs4(&points[i], 1));
    return result;
}

bool boolValue(const QString& text)
{
    return text::boolValue(text);
}

QString wordCaps(const QString& text)
{
    QStringList words;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString lower = text::toLower(word);
        const QString first = text::firstGraphemes(lower, 1);
        words.append(text::toUpper(first) + lower.mid(first.size()));
    }
    return words.join(QLatin1Char(' '));
}

QString numericalString(const QString& text)
{
    QString digits;
    for (char32_t c : text::codePoints(text)) {
        if (text::isDecimalDigit(c))
            digits.append(QString::fromUcs4(&c, 1));
    }
    return digits;
}

QString stringByReplacingQuarterFractions(const QString& text)
{
    QString result = text;
    result.replace(QStringLiteral(".5"), QStringLiteral("\u00BD"));
    result.replace(QStringLiteral(".25"), QStringLiteral("\u00BC"));
    result.replace(QStringLiteral(".75"), QStringLiteral("\u00BE"));
    return result;
}

QString urlEncode(const QString& text)
{
    // Callers pass single query values (a token, free text, an e-mail): the query set would let "&" and "="
    // through and split the value into new parameters, and "+" would read as a space.
    return text::percentEncode(text, text::AllowedCharacters::unreserved()).value_or(text);
}

QString alphanumericsURLEncode(const QString& text)
{
    return text::percentEncode(text, text::AllowedCharacters::alphanumerics()).value_or(text);
}

QString urlCustomEncode(const QString& text)
{
    return text::percentEncode(text, text::AllowedCharacters::unreserved()).value_or(text);
}

double heightWithConstrainedWidth(const QString& text, double width, const QFont& font, double kerning)
{
    const QSizeF box(width, std::numeric_limits<double>::max());
    return platform::TextMeasure::boundingRect(text, font, box, platform::UsesLineFragmentOrigin, kerning).height();
}

} // namespace StringExtension
