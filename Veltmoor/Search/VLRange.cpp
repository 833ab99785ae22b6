/*
 * Converts between typed or stored numbers and their display texts for VLRange, using one shared
 * currency formatter for reading and for dollar amounts.
 */
#include "Veltmoor/Search/VLRange.h"

#include "Veltmoor/Constants/ConstantsValues.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "platform/core/NumberFormatter.h"

namespace vlrange {

std::optional<qint64> integerFromTypedText(const QString& text)
{
    // The result is empty when the formatter finds no whole number, and VLRange's typed-text
    // setters then clear the bound.
    return Constants::sharedFullCurrencyFormatter().integerFromString(text);
}

std::optional<double> doubleFromTypedText(const QString& text)
{
    return Constants::sharedFullCurrencyFormatter().doubleFromString(text);
}

std::optional<QString> numberString(qint64 value)
{
    // A separate decimal formatter, because the shared one would add the currency sign.
    platform::NumberFormatter formatter(platform::NumberFormatter::Style::Decimal);
    return formatter.string(platform::Decimal(value));
}

std::optional<QString> currencyString(qint64 value)
{
    return Constants::sharedFullCurrencyFormatter().string(platform::Decimal(value));
}

QString percentString(qint64 value)
{
    // Plain digits without grouping: 1500 gives "1500 %".
    return QString::number(value) + QStringLiteral(" %");
}

} // namespace vlrange
