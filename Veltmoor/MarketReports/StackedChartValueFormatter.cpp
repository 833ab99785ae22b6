#include "Veltmoor/MarketReports/StackedChartValueFormatter.h"

#include <cmath>

std::optional<QString> StackedChartValueFormatter::string(double value) const
{
    const double whole = std::trunc(value);
    if (std::isfinite(whole) && whole == 2)
        return QStringLiteral("OMG");
    return QString();
}
