/*
 * Screens out NaN and magnitudes below 0.5, then leaves formatting to the base class.
 */
#include "Veltmoor/Extension/NADecimalFormatter.h"

#include <cmath>

std::optional<QString> NADecimalFormatter::string(double value) const
{
    if (std::isnan(value) || std::fabs(value) < 0.5)
        return QStringLiteral("NA");
    return SimpleDecimalFormatter::string(value);
}
