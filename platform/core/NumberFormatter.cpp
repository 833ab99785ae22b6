#include "platform/core/NumberFormatter.h"
#include "platform/core/IcuSupport.h"

#include <QLocale>

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/fmtable.h>
#include <unicode/numfmt.h>
#include <unicode/parsepos.h>

#include <limits>
#include <mutex>

namespace platform {

using namespace icusupport;

namespace {




// The pattern text up to its first unquoted ';' (the positive subpattern).
QString positivePart(const QString& pattern)
{
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'\'')
            quoted = !quoted;
        else if (pattern[i] == u';' && !quoted)
            return pattern.left(i);
    }
    return pattern;
}

icu::DecimalFormat::ERoundingMode icuRounding(NumberFormatter::RoundingMode mode)
{
    switch (mode) {
    case NumberFormatter::RoundingMode::Ceiling:
        return icu::DecimalFormat::kRoundCeiling;
    case NumberFormatter::RoundingMode::Floor:
        return icu::DecimalFormat::kRoundFloor;
    case NumberFormatter::RoundingMode::Down:
        return icu::DecimalFormat::kRoundDown;
    case NumberFormatter::RoundingMode::Up:
        return icu::DecimalFormat::kRoundUp;
    case NumberFormatter::RoundingMode::HalfEven:
        return icu::DecimalFormat::kRoundHalfEven;
    case NumberFormatter::RoundingMode::HalfDown:
        return icu::DecimalFormat::kRoundHalfDown;
    case NumberFormatter::RoundingMode::HalfUp:
        return icu::DecimalFormat::kRoundHalfUp;
    }
    return icu::DecimalFormat::kRoundHalfEven;
}

struct Settings
{
    NumberFormatter::Style style = NumberFormatter::Style::None;
    QString locale;
    QString currencyCode;
    std::optional<QString> currencySymbol;
    std::optional<QString> percentSymbol;
    std::optional<QString> positiveFormat;
    std::optional<QString> negativeFormat;
    std::optional<int> minimumFractionDigits;
    std::optional<int> maximumFractionDigits;
    std::optional<int> minimumIntegerDigits;
    NumberFormatter::RoundingMode roundingMode = NumberFormatter::RoundingMode::HalfEven;
    std::optional<int> multiplier;
    std::optional<bool> usesGroupingSeparator;
    std::optional<QString> groupingSeparator;
    std::optional<int> groupingSize;
    std::optional<QString> decimalSeparator;
    bool lenient = false;
};

} // namespace

struct NumberFormatter::Impl
{
    Settings settings;
    mutable std::mutex mutex;
    // The format of style, locale, patterns, currency and symbols, which is costly to make, and
    // a copy of it with the cheap settings (digits, rounding, grouping) applied. Both are made
    // on first use after a change; null when the settings cannot be built.
    mutable std::unique_ptr<icu::DecimalFormat> base;
    mutable std::unique_ptr<icu::DecimalFormat> format;
    mutable bool baseDirty = true;
    mutable bool dirty = true;

    icu::DecimalFormat* formatter() const;
    std::unique_ptr<icu::DecimalFormat> buildBase() const;
    void tune(icu::DecimalFormat& fmt) const;
    bool parse(const QString& text, icu::Formattable& result) const;
};

std::unique_ptr<icu::DecimalFormat> NumberFormatter::Impl::buildBase() const
{
    const Settings& s = settings;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icuLocale(s.locale);
    UNumberFormatStyle icuStyle = UNUM_DECIMAL;
    if (s.style == Style::Currency)
        icuStyle = UNUM_CURRENCY;
    else if (s.style == Style::Percent)
        icuStyle = UNUM_PERCENT;
    std::unique_ptr<icu::NumberFormat> base(icu::NumberFormat::createInstance(locale, icuStyle, status));
    if (U_FAILURE(status) || !base)
        return nullptr;
    std::unique_ptr<icu::DecimalFormat> fmt(dynamic_cast<icu::DecimalFormat*>(base.get()));
    if (!fmt)
        return nullptr;
    base.release();

    if (s.style == Style::None) {
        fmt->setGroupingUsed(false);
        fmt->setMinimumFractionDigits(0);
        fmt->setMaximumFractionDigits(0);
    }
    if (s.positiveFormat || s.negativeFormat) {
        icu::UnicodeString current;
        QString pattern = s.positiveFormat ? *s.positiveFormat : positivePart(fromIcu(fmt->toPattern(current)));
        if (s.negativeFormat)
            pattern += u';' + *s.negativeFormat;
        fmt->applyPattern(toIcu(pattern), status);
        if (U_FAILURE(status))
            return nullptr;
    }
    if (!s.currencyCode.isEmpty()) {
        icu::UnicodeString code = toIcu(s.currencyCode.toUpper());
        fmt->setCurrency(code.getTerminatedBuffer(), status);
        if (U_FAILURE(status))
            return nullptr;
    }
    if (s.currencySymbol || s.percentSymbol || s.groupingSeparator || s.decimalSeparator) {
        icu::DecimalFormatSymbols symbols(*fmt->getDecimalFormatSymbols());
        using Symbol = icu::DecimalFormatSymbols::ENumberFormatSymbol;
        if (s.currencySymbol)
            symbols.setSymbol(Symbol::kCurrencySymbol, toIcu(*s.currencySymbol));
        if (s.percentSymbol)
            symbols.setSymbol(Symbol::kPercentSymbol, toIcu(*s.percentSymbol));
        // Currency amounts use the monetary separators, so both are set.
        if (s.groupingSeparator) {
            symbols.setSymbol(Symbol::kGroupingSeparatorSymbol, toIcu(*s.groupingSeparator));
            symbols.setSymbol(Symbol::kMonetaryGroupingSeparatorSymbol, toIcu(*s.groupingSeparator));
        }
        if (s.decimalSeparator) {
            symbols.setSymbol(Symbol::kDecimalSeparatorSymbol, toIcu(*s.decimalSeparator));
            symbols.setSymbol(Symbol::kMonetarySeparatorSymbol, toIcu(*s.decimalSeparator));
        }
        fmt->setDecimalFormatSymbols(symbols);
    }
    return fmt;
}

void NumberFormatter::Impl::tune(icu::DecimalFormat& format) const
{
    const Settings& s = settings;
    icu::DecimalFormat* fmt = &format;
    if (s.minimumFractionDigits)
        fmt->setMinimumFractionDigits(*s.minimumFractionDigits);
    if (s.maximumFractionDigits)
        fmt->setMaximumFractionDigits(*s.maximumFractionDigits);
    if (s.minimumIntegerDigits)
        fmt->setMinimumIntegerDigits(*s.minimumIntegerDigits);
    if (s.usesGroupingSeparator)
        fmt->setGroupingUsed(*s.usesGroupingSeparator);
    if (s.groupingSize) {
        fmt->setGroupingSize(*s.groupingSize);
        fmt->setSecondaryGroupingSize(0);
    }
    if (s.multiplier)
        fmt->setMultiplier(*s.multiplier);
    // Each ICU setter rebuilds ICU's own formatter, so defaults are not set again.
    if (s.roundingMode != RoundingMode::HalfEven)
        fmt->setRoundingMode(icuRounding(s.roundingMode));
    // Always set: ICU parses leniently unless told otherwise.
    fmt->setLenient(s.lenient);
}

icu::DecimalFormat* NumberFormatter::Impl::formatter() const
{
    if (baseDirty) {
        base = buildBase();
        baseDirty = false;
        dirty = true;
    }
    if (dirty) {
        format.reset(base ? base->clone() : nullptr);
        if (format)
            tune(*format);
        dirty = false;
    }
    return format.get();
}

bool NumberFormatter::Impl::parse(const QString& text, icu::Formattable& result) const
{
    std::lock_guard lock(mutex);
    const icu::DecimalFormat* fmt = formatter();
    if (!fmt || text.isEmpty())
        return false;
    const icu::UnicodeString input = toIcu(text);
    icu::ParsePosition position(0);
    fmt->parse(input, result, position);
    return position.getErrorIndex() < 0 && position.getIndex() == input.length();
}

NumberFormatter::NumberFormatter(Style style)
    : d(std::make_unique<Impl>())
{
    d->settings.style = style;
}

NumberFormatter::~NumberFormatter() = default;

NumberFormatter::NumberFormatter(const NumberFormatter& other)
    : d(std::make_unique<Impl>())
{
    std::lock_guard lock(other.d->mutex);
    d->settings = other.d->settings;
}

NumberFormatter& NumberFormatter::operator=(const NumberFormatter& other)
{
    if (this != &other) {
        std::scoped_lock lock(d->mutex, other.d->mutex);
        d->settings = other.d->settings;
        d->baseDirty = true;
    }
    return *this;
}

// Settings that change what the costly base format is made of.
#define PLATFORM_SET_BASE(field, value)                                                                                \
    do {                                                                                                               \
        std::lock_guard lock(d->mutex);                                                                                \
        d->settings.field = value;                                                                                     \
        d->baseDirty = true;                                                                                           \
    } while (false)

// Settings applied to a copy of the base format.
#define PLATFORM_SET(field, value)                                                                                     \
    do {                                                                                                               \
        std::lock_guard lock(d->mutex);                                                                                \
        d->settings.field = value;                                                                                     \
        d->dirty = true;                                                                                               \
    } while (false)

NumberFormatter::Style NumberFormatter::style() const
{
    std::lock_guard lock(d->mutex);
    return d->settings.style;
}

void NumberFormatter::setStyle(Style style)
{
    PLATFORM_SET_BASE(style, style);
}

QString NumberFormatter::locale() const
{
    std::lock_guard lock(d->mutex);
    return d->settings.locale;
}

void NumberFormatter::setLocale(const QString& localeId)
{
    PLATFORM_SET_BASE(locale, localeId);
}
void NumberFormatter::setCurrencyCode(const QString& code)
{
    PLATFORM_SET_BASE(currencyCode, code);
}
void NumberFormatter::setCurrencySymbol(const QString& symbol)
{
    PLATFORM_SET_BASE(currencySymbol, symbol);
}
void NumberFormatter::setPercentSymbol(const QString& symbol)
{
    PLATFORM_SET_BASE(percentSymbol, symbol);
}
void NumberFormatter::setPositiveFormat(const QString& pattern)
{
    PLATFORM_SET_BASE(positiveFormat, pattern);
}
void NumberFormatter::setNegativeFormat(const QString& pattern)
{
    PLATFORM_SET_BASE(negativeFormat, pattern);
}
void NumberFormatter::setMinimumFractionDigits(int digits)
{
    PLATFORM_SET(minimumFractionDigits, std::max(0, digits));
}
void NumberFormatter::setMaximumFractionDigits(int digits)
{
    PLATFORM_SET(maximumFractionDigits, std::max(0, digits));
}
void NumberFormatter::setMinimumIntegerDigits(int digits)
{
    PLATFORM_SET(minimumIntegerDigits, std::max(0, digits));
}
void NumberFormatter::setRoundingMode(RoundingMode mode)
{
    PLATFORM_SET(roundingMode, mode);
}
void NumberFormatter::setMultiplier(int multiplier)
{
    PLATFORM_SET(multiplier, multiplier);
}
void NumberFormatter::setUsesGroupingSeparator(bool uses)
{
    PLATFORM_SET(usesGroupingSeparator, uses);
}
void NumberFormatter::setGroupingSeparator(const QString& separator)
{
    PLATFORM_SET_BASE(groupingSeparator, separator);
}
void NumberFormatter::setGroupingSize(int size)
{
    PLATFORM_SET(groupingSize, std::max(0, size));
}
void NumberFormatter::setDecimalSeparator(const QString& separator)
{
    PLATFORM_SET_BASE(decimalSeparator, separator);
}
void NumberFormatter::setLenient(bool lenient)
{
    PLATFORM_SET(lenient, lenient);
}

#undef PLATFORM_SET
#undef PLATFORM_SET_BASE

NumberFormatter::RoundingMode NumberFormatter::roundingMode() const
{
    std::lock_guard lock(d->mutex);
    return d->settings.roundingMode;
}

bool NumberFormatter::isLenient() const
{
    std::lock_guard lock(d->mutex);
    return d->settings.lenient;
}

std::optional<QString> NumberFormatter::string(double value) const
{
    std::lock_guard lock(d->mutex);
    const icu::DecimalFormat* fmt = d->formatter();
    if (!fmt)
        return std::nullopt;
    icu::UnicodeString out;
    icu::FieldPosition position;
    fmt->format(value, out, position);
    return fromIcu(out);
}

std::optional<QString> NumberFormatter::string(const Decimal& value) const
{
    if (value.isNaN())
        return string(std::numeric_limits<double>::quiet_NaN());
    const QByteArray digits = value.toString().toLatin1();
    std::lock_guard lock(d->mutex);
    const icu::DecimalFormat* fmt = d->formatter();
    if (!fmt)
        return std::nullopt;
    icu::UnicodeString out;
    UErrorCode status = U_ZERO_ERROR;
    // The decimal text goes to ICU as it is, so no digit passes through a double.
    fmt->format(icu::StringPiece(digits.constData(), static_cast<int32_t>(digits.size())), out, nullptr, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return fromIcu(out);
}

std::optional<double> NumberFormatter::number(const QString& text) const
{
    icu::Formattable result;
    if (!d->parse(text, result))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const double value = result.getDouble(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return value;
}

std::optional<Decimal> NumberFormatter::decimal(const QString& text) const
{
    icu::Formattable result;
    if (!d->parse(text, result))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const icu::StringPiece digits = result.getDecimalNumber(status);
    if (U_FAILURE(status))
        return std::nullopt;
    // ICU's decimal text may be "NaN" or "Infinity" for such input; those are no amounts.
    return Decimal::fromString(QString::fromLatin1(digits.data(), digits.size()));
}

} // namespace platform
