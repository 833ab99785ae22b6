#pragma once

#include "platform/core/NumberFormatter.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform::charts {

// Writes the value of an entry as its label, through one number formatter. The formatter may be a
// subclass with its own text rule; the wrapper keeps it and calls that rule.
class ValueFormatter
{
public:
    using TextRule = std::function<std::optional<QString>(double)>;

    ValueFormatter(std::shared_ptr<NumberFormatter> formatter, TextRule rule);

    // Around a formatter whose own string(double) decides the text.
    template<typename Formatter>
    static std::shared_ptr<ValueFormatter> wrapping(std::shared_ptr<Formatter> formatter)
    {
        Formatter* raw = formatter.get();
        return std::make_shared<ValueFormatter>(
            std::move(formatter), [raw](double value) { return raw->string(value); });
    }

    const std::shared_ptr<NumberFormatter>& numberFormatter() const { return m_formatter; }
    // The empty text where the formatter writes nothing.
    QString stringForValue(double value) const;

private:
    std::shared_ptr<NumberFormatter> m_formatter;
    TextRule m_rule;
};

} // namespace platform::charts
