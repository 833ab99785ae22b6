#include "Veltmoor/Extension/FootFormatter.h"

#include <cmath>

FootFormatter::FootFormatter()
    : platform::NumberFormatter(Style::None)
{
    setup();
}

void FootFormatter::setup()
{
    setLocale(QStringLiteral("en_US"));
}

std::optional<QString> FootFormatter::string(double value) const
{
    // Lengths beyond this cannot be counted in whole inches; no real length comes near it.
    constexpr double largestFeet = 1e14;
    if (value == 0 || !std::isfinite(value) || std::fabs(value) > largestFeet)
        return QStringLiteral("-");

    const long long totalInches = std::llround(std::fabs(value) * 12.0);
    const long long feet = totalInches / 12;
    const long long inches = totalInches % 12;
    const QString sign = (value < 0 && totalInches != 0) ? QStringLiteral("-") : QString();
    if (inches == 0)
        return sign + QString::number(feet) + u'\'';
    return sign + QString::number(feet) + QStringLiteral("' ") + QString::number(inches) + u'"';
}
