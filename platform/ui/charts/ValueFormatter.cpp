/*
 * Turns a value into label text through the stored rule, giving an empty text when no rule is set.
 */
#include "platform/ui/charts/ValueFormatter.h"

namespace platform::charts {

ValueFormatter::ValueFormatter(std::shared_ptr<NumberFormatter> formatter, TextRule rule)
    : m_formatter(std::move(formatter))
    , m_rule(std::move(rule))
{
}

QString ValueFormatter::stringForValue(double value) const
{
    return m_rule ? m_rule(value).value_or(QString()) : QString();
}

} // namespace platform::charts
