/*
 * Configures the base formatter for whole-dollar output and reads typed amounts back on its own
 * path. Both readers first reduce the text to digits and points with extractNumbers(), then check
 * strictly what is left.
 */
#include "VeltmoorUtils/FullCurrencyFormatter.h"

#include "platform/core/Text.h"

#include <QStringList>

#include <cmath>
#include <limits>

FullCurrencyFormatter::FullCurrencyFormatter()
    : platform::NumberFormatter(Style::Currency)
    , m_digitSet(&platform::text::isDecimalDigit)
{
    // The qualified call states what happens anyway during construction: an override of setup() in
    // a derived class does not run here.
    FullCurrencyFormatter::setup();
}

void FullCurrencyFormatter::setDigitSet(CharacterSet digitSet)
{
    // An empty function would throw when called, so it restores the default set instead.
    m_digitSet = digitSet ? std::move(digitSet) : CharacterSet(&platform::text::isDecimalDigit);
}

void FullCurrencyFormatter::setup()
{
    setStyle(Style::Currency);
    setMaximumFractionDigits(0);
    setMinimumFractionDigits(0);
    setLocale(QStringLiteral("en_US"));
    setGroupingSize(3);
    setGroupingSeparator(QStringLiteral(","));
    setPositiveFormat(QStringLiteral("\u00A4#,###"));
    setNegativeFormat(QStringLiteral("(\u00A4#,###)"));
}

QString FullCurrencyFormatter::extractNumbers(const QString& text) const
{
    QString kept;
    for (char32_t c : platform::text::codePoints(text)) {
        if (c == U'.' || m_digitSet(c))
            kept.append(QString::fromUcs4(&c, 1));
    }
    return kept;
}

// "$1,250.75" is reduced to "1250.75", and the piece before the point gives 1250; the cents are
// dropped, not rounded.
std::optional<qint64> FullCurrencyFormatter::integerFromString(const QString& text) const
{
    const QStringList pieces = extractNumbers(text).split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : pieces.first()) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Tested before multiplying, since signed overflow is undefined. With value
        // 922337203685477580 a next digit 7 still fits and gives the maximum, while 8 is refused.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<double> FullCurrencyFormatter::doubleFromString(const QString& text) const
{
    const QString kept = extractNumbers(text);
    int points = 0;
    int digits = 0;
    for (QChar c : kept) {
        // The digit set may let through digits of other scripts; they end the reading here.
        if (c == QLatin1Char('.'))
            ++points;
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else
            return std::nullopt;
    }
    // Refuses "1.2.3" for its second point and "." for having no digit.
    if (points > 1 || digits == 0)
        return std::nullopt;
    bool ok = false;
    const double value = kept.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
