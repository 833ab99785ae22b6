/*
 * Parses US-dollar price text into an exact decimal.
 */
#include "Veltmoor/Extension/NumberFormatterExtension.h"

#include "platform/core/NumberFormatter.h"

namespace NumberFormatterExtension {

std::optional<platform::Decimal> convertUSCurrency(const QString& text)
{
    platform::NumberFormatter formatter(platform::NumberFormatter::Style::Currency);
    // Pinned, so the user's own locale cannot change how the separators are read.
    formatter.setLocale(QStringLiteral("en_US"));
    return formatter.decimal(text);
}

} // namespace NumberFormatterExtension
