/*
 * Hands out two function-local statics by reference, each built on the first call. C++ makes that
 * construction thread-safe, but not later changes to the formatter.
 */
#include "VeltmoorUtils/Constants.h"

#include "VeltmoorUtils/FullCurrencyFormatter.h"

namespace VeltmoorUtils::Constants {

FullCurrencyFormatter& sharedFullCurrencyFormatter()
{
    static FullCurrencyFormatter formatter;
    return formatter;
}

const QList<FractionRow>& fractions()
{
    // The figures are cut to three decimals, so an exact fraction may not equal its row: 1.0 / 6
    // is 0.1666..., which lies above 0.166 and below the next row, 0.2.
    static const QList<FractionRow> rows {
        { QStringLiteral("\u2152"), 0.1 },
        { QStringLiteral("\u215B"), 0.125 },
        { QStringLiteral("\u2159"), 0.166 },
        { QStringLiteral("\u2155"), 0.2 },
        { QStringLiteral("\u00BC"), 0.25 },
        { QStringLiteral("\u2153"), 0.333 },
        { QStringLiteral("\u215C"), 0.375 },
        { QStringLiteral("\u2156"), 0.4 },
        { QStringLiteral("\u00BD"), 0.5 },
        { QStringLiteral("\u2157"), 0.6 },
        { QStringLiteral("\u215D"), 0.625 },
        { QStringLiteral("\u2154"), 0.666 },
        { QStringLiteral("\u00BE"), 0.75 },
        { QStringLiteral("\u2158"), 0.8 },
        { QStringLiteral("\u215A"), 0.833 },
        { QStringLiteral("\u215E"), 0.875 },
        { QStringLiteral("1"), 1.0 },
    };
    return rows;
}

} // namespace VeltmoorUtils::Constants
