#include "Veltmoor/Extension/SimpleDecimalFormatter.h"

SimpleDecimalFormatter::SimpleDecimalFormatter()
    : platform::NumberFormatter(Style::Decimal)
{
    // Grouped in every locale, also in those whose own pattern does not group (the POSIX one).
    setUsesGroupingSeparator(true);
    setGroupingSize(3);
    setGroupingSeparator(QStringLiteral(","));
}
