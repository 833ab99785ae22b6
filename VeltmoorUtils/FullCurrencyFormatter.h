#pragma once

#include "platform/core/NumberFormatter.h"

#include <QString>

#include <functional>
#include <optional>

// Whole dollars in United States form ("$1,250,000", negatives "($1,234)"), rounded half to even, and the
// amount a user typed into a price field read back. Formatting is the base formatter's string(); reading
// typed text does not use the formatter's parser but keeps the digits and points of the text.
class FullCurrencyFormatter : public platform::NumberFormatter
{
public:
    // Which characters count as digits when typed text is read back.
    using CharacterSet = std::function<bool(char32_t)>;

    FullCurrencyFormatter();
    virtual ~FullCurrencyFormatter() = default;
    FullCurrencyFormatter(const FullCurrencyFormatter&) = default;
    FullCurrencyFormatter& operator=(const FullCurrencyFormatter&) = default;

    // Every decimal digit (Unicode Nd, any script) unless a caller sets another set.
    const CharacterSet& digitSet() const { return m_digitSet; }
    void setDigitSet(CharacterSet digitSet);

    // Applies the currency settings; the constructor calls it.
    virtual void setup();

    // The characters of `text` in digitSet() or equal to ".", in order; may be empty.
    QString extractNumbers(const QString& text) const;
    // The whole-dollar amount: the first run of digits between points; none when there is none or it does
    // not read as a 64-bit integer (too long, or digits of another script).
    std::optional<qint64> integerFromString(const QString& text) const;
    // The amount with its decimal part; none unless the kept characters form one number (one point at most).
    std::optional<double> doubleFromString(const QString& text) const;

private:
    CharacterSet m_digitSet;
};
