#include "VeltmoorUtils/Validator.h"

#include "VeltmoorUtils/Extension/StringNumbers.h"
#include "VeltmoorUtils/Extension/StringValidation.h"
#include "platform/core/Text.h"

namespace {

// The bounds of a usable range: exactly two, in order. NaN bounds fail the lo <= hi test.
std::optional<std::pair<double, double>> bounds(const std::optional<QList<double>>& range)
{
    if (!range || range->size() != 2)
        return std::nullopt;
    const double lo = range->at(0);
    const double hi = range->at(1);
    if (!(lo <= hi))
        return std::nullopt;
    return std::pair { lo, hi };
}

} // namespace

bool Validator::isValidNumber(double value, const std::optional<QList<double>>& range)
{
    const auto b = bounds(range);
    return b && b->first <= value && value <= b->second;
}

bool Validator::isValidMinNumber(double minDouble, double maxDouble, const std::optional<QList<double>>& range)
{
    const auto b = bounds(range);
    return b && b->first <= minDouble && maxDouble <= b->second;
}

bool Validator::isValidNumberString(const QString& text, const std::optional<QList<double>>& range)
{
    return isValidNumber(StringExtension::toDouble(text).value_or(0.0), range);
}

bool Validator::isValidDate(const QString& text)
{
    return StringExtension::date(text).has_value();
}

bool Validator::isValidEmail(const QString& text)
{
    // Both letter cases are listed, so the match is case-sensitive: case folding would let look-alikes such as
    // the Kelvin sign pass for "k". The domain is two or more labels of 1 to 63 letters, digits or hyphens,
    // each beginning and ending with a letter or digit (so no empty label, no point at either end), the last
    // one of letters only.
    static const std::optional<QRegularExpression> pattern = platform::text::compileRegex(
        QStringLiteral("[A-Z0-9a-z._%+-]+@(?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.)+[A-Za-z]{2,63}"));
    return pattern && platform::text::matchesWhole(text, *pattern);
}
