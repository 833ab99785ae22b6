#pragma once

#include "platform/core/Decimal.h"

#include <QString>

#include <memory>
#include <optional>

namespace platform {

// Numbers to text and back, by ICU, with the settings of the platform's number formatter.
// Settings left unset keep what the style and locale give. Patterns apply first and the
// explicit settings after them, so a fraction-digit or grouping setting always wins over what
// a pattern implies.
//
// Every method is safe to call from any thread: each formatter owns its ICU objects and
// guards them with its own lock. (Sharing one instance whose settings change per call, as a
// short-currency formatter does, still needs the callers to agree on who sets what.)
class NumberFormatter
{
public:
    enum class Style {
        None, // no grouping, no fraction digits
        Decimal,
        Currency,
        Percent,
    };

    // ICU's rounding modes. Down and Up are toward and away from zero; the platform's default
    // is HalfEven.
    enum class RoundingMode { Ceiling, Floor, Down, Up, HalfEven, HalfDown, HalfUp };

    explicit NumberFormatter(Style style = Style::None);
    ~NumberFormatter();
    NumberFormatter(const NumberFormatter& other);
    NumberFormatter& operator=(const NumberFormatter& other);

    Style style() const;
    void setStyle(Style style);

    // An ICU locale id ("en_US", "de_DE", "en_US_POSIX"). Empty means the current locale.
    QString locale() const;
    void setLocale(const QString& localeId);

    // ISO 4217 code ("USD", "EUR"); empty: the locale's currency.
    void setCurrencyCode(const QString& code);
    // Replaces the currency sign the locale would print ("$").
    void setCurrencySymbol(const QString& symbol);
    void setPercentSymbol(const QString& symbol);

    // Number patterns in UTS #35 notation, such as "¤#,###" and "(¤#,###)". The negative one
    // contributes only its prefix and suffix, as ICU reads negative subpatterns.
    void setPositiveFormat(const QString& pattern);
    void setNegativeFormat(const QString& pattern);

    void setMinimumFractionDigits(int digits);
    void setMaximumFractionDigits(int digits);
    void setMinimumIntegerDigits(int digits);
    void setRoundingMode(RoundingMode mode);
    RoundingMode roundingMode() const;
    // The value is multiplied by this before it is written (percent style implies 100).
    void setMultiplier(int multiplier);

    void setUsesGroupingSeparator(bool uses);
    void setGroupingSeparator(const QString& separator);
    // Digits per group, for every group (so the locale's secondary grouping is replaced).
    void setGroupingSize(int size);
    void setDecimalSeparator(const QString& separator);

    // Lenient parsing accepts text that merely resembles the format (a missing currency
    // sign, stray grouping); strict parsing, the default, wants the format's own shape.
    void setLenient(bool lenient);
    bool isLenient() const;

    // Empty when ICU cannot format with the current settings (for example a bad pattern).
    std::optional<QString> string(double value) const;
    std::optional<QString> string(const Decimal& value) const;

    // The whole text must be a number in this format; anything left over fails.
    std::optional<double> number(const QString& text) const;
    // Like number(), but the digits are read straight into an exact decimal.
    std::optional<Decimal> decimal(const QString& text) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform
