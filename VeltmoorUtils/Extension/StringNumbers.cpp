#include "VeltmoorUtils/Extension/StringNumbers.h"

#include "VeltmoorUtils/Constants.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "platform/core/NumberFormatter.h"
#include "platform/core/Text.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace StringExtension {

namespace {

// ASCII digits with at most one point and at least one digit.
bool isPlainDecimal(const QString& digits)
{
    int points = 0;
    int count = 0;
    for (QChar c : digits) {
        if (c == QLatin1Char('.'))
            ++points;
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++count;
        else
            return false;
    }
    return points <= 1 && count > 0;
}

std::optional<double> readDouble(const QString& digits)
{
    if (!isPlainDecimal(digits))
        return std::nullopt;
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> readInteger(const QString& digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

QString getDigitString(const QString& text)
{
    QString digits;
    for (char32_t c : platform::text::codePoints(text)) {
        if (c == U'.' || platform::text::isDecimalDigit(c))
            digits.append(QString::fromUcs4(&c, 1));
    }
    return digits;
}

std::optional<QString> getIntegerDigitString(const QString& text)
{
    const QStringList pieces = getDigitString(text).split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    return pieces.first();
}

std::optional<float> toFloat(const QString& text)
{
    const std::optional<double> value = readDouble(getDigitString(text));
    if (!value || *value > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(*value);
}

std::optional<double> toDouble(const QString& text)
{
    return readDouble(getDigitString(text));
}

std::optional<qint64> toInt(const QString& text)
{
    const std::optional<QString> digits = getIntegerDigitString(text);
    if (!digits)
        return std::nullopt;
    return readInteger(*digits);
}

std::optional<QString> currencyString(const QString& text)
{
    const std::optional<qint64> value = toInt(text);
    if (!value)
        return std::nullopt;
    return VeltmoorUtils::Constants::sharedFullCurrencyFormatter().string(platform::Decimal(*value));
}

std::optional<QString> percentString(const QString& text)
{
    const std::optional<qint64> value = toInt(text);
    if (!value)
        return std::nullopt;
    return QString::number(*value) + QStringLiteral(" %");
}

std::optional<QString> numberString(const QString& text, int minFractionDigits, int maxFractionDigits)
{
    const QStringList pieces = text.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    const QString working = pieces.size() >= 2 ? pieces[0] + QLatin1Char('.') + pieces[1] : text;
    const QString digits = getDigitString(working);
    const std::optional<double> value = readDouble(digits);
    if (!value)
        return std::nullopt;

    // A fresh formatter per call: the current locale may have changed since the last one.
    platform::NumberFormatter formatter(platform::NumberFormatter::Style::Decimal);
    formatter.setMinimumIntegerDigits(minFractionDigits);
    formatter.setMaximumFractionDigits(maxFractionDigits);
    std::optional<QString> formatted = formatter.string(*value);
    if (!formatted)
        return std::nullopt;
    if (digits.endsWith(QLatin1Char('.')))
        formatted->append(QLatin1Char('.'));
    return formatted;
}

} // namespace StringExtension
