/*
 * Formats values that are percentages already.
 */
#include "Veltmoor/Extension/PercentFormatter.h"

PercentFormatter::PercentFormatter()
    : platform::NumberFormatter(Style::Percent)
{
    setup();
}

void PercentFormatter::setup()
{
    setStyle(Style::Percent);
    setMaximumFractionDigits(2);
    // With a multiplier of 1, 12.5 is printed as it stands.
    setMultiplier(1);
    setPercentSymbol(QStringLiteral("%"));
}
