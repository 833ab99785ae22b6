/*
 * Turns a typed date into the start of its day, or into nothing, and gives yes-or-no answers for
 * date and e-mail fields; isValidDate() builds on date().
 */
#include "VeltmoorUtils/Extension/StringValidation.h"

#include "VeltmoorUtils/Extension/StringExtensions.h"
#include "VeltmoorUtils/Validator.h"
#include "platform/core/Calendar.h"
#include "platform/core/DateFormatter.h"

namespace StringExtension {

namespace {
const QString dateFormat = QStringLiteral("MM/dd/yyyy");
}

std::optional<QDateTime> date(const QString& text)
{
    // The format is 10 characters long, so "1/2/2024" with its 8 is refused before the formatter
    // runs.
    if (length(text) != dateFormat.size())
        return std::nullopt;
    // Strict: the whole text must match and every field be in range.
    const platform::DateFormatter formatter(dateFormat);
    const std::optional<QDateTime> read = formatter.date(text);
    if (!read)
        return std::nullopt;
    return platform::Calendar::current().startOfDay(*read);
}

bool isValidDate(const QString& text)
{
    return text.isEmpty() || date(text).has_value();
}

bool isValidEmail(const QString& text)
{
    return Validator::isValidEmail(text);
}

} // namespace StringExtension
