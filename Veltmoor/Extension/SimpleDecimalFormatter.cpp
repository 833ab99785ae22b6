#include "Veltmoor/Extension/SimpleDecimalFormatter.h"

SimpleDecimalFormatter::SimpleDecimalFormatter()
    : platform::NumberFormatter(Style::Decimal)
{
    setGroupingSize(3);
    setGroupingSeparator(QStringLiteral(","));
}
