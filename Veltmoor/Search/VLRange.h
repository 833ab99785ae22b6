#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <type_traits>

// What the range's text accessors and typed-text setters share for every element type.
namespace vlrange {
// What a user typed into a minimum or maximum field, read as whole dollars or as a decimal number.
std::optional<qint64> integerFromTypedText(const QString& text);
std::optional<double> doubleFromTypedText(const QString& text);
// 1500 as "1,500" in the current locale's grouping; none when the formatter gives nothing.
std::optional<QString> numberString(qint64 value);
// 1500 as "$1,500".
std::optional<QString> currencyString(qint64 value);
// 80 as "80 %".
QString percentString(qint64 value);
} // namespace vlrange

// One numeric criterion of a search: the bounds the user chose, the default bounds of the criterion's
// scale and whether listings with no value for it are included too. Nothing is clamped or ordered on the
// way in: a minimum above the maximum is stored as given. The element type is qint64 or double.
template<class T>
class VLRange
{
    static_assert(std::is_same_v<T, qint64> || std::is_same_v<T, double>);

public:
    VLRange() = default;
    VLRange(std::optional<T> min, std::optional<T> max, bool includeNil = true, std::optional<T> defaultMin = {},
        std::optional<T> defaultMax = {})
        : defaultMin(defaultMin)
        , defaultMax(defaultMax)
        , min(min)
        , max(max)
        , includeNil(includeNil)
    {
    }
    // No chosen bounds.
    static VLRange withDefaults(bool includeNil = true, std::optional<T> defaultMin = {}, std::optional<T> defaultMax = {})
    {
        return VLRange(std::nullopt, std::nullopt, includeNil, defaultMin, defaultMax);
    }

    std::optional<T> defaultMin;
    std::optional<T> defaultMax;
    std::optional<T> min;
    std::optional<T> max;
    bool includeNil = true;

    bool operator==(const VLRange&) const = default;

    void setDefaultMin(std::optional<T> newDefaultMin, std::optional<T> newDefaultMax)
    {
        defaultMin = newDefaultMin;
        defaultMax = newDefaultMax;
    }

    // Typed texts always assign: a text without a number, or a number of the other element type, clears
    // the bound.
    void setMinInt(const QString& formattedString) { min = fromInteger(vlrange::integerFromTypedText(formattedString)); }
    void setMaxInt(const QString& formattedString) { max = fromInteger(vlrange::integerFromTypedText(formattedString)); }
    void setMinDouble(const QString& formattedString) { min = fromDouble(vlrange::doubleFromTypedText(formattedString)); }
    void setMaxDouble(const QString& formattedString) { max = fromDouble(vlrange::doubleFromTypedText(formattedString)); }
    // An absent text leaves its bound alone.
    void setFormattedInt(const std::optional<QString>& minText, const std::optional<QString>& maxText)
    {
        if (minText)
            setMinInt(*minText);
        if (maxText)
            setMaxInt(*maxText);
    }
    void setFormattedDouble(const std::optional<QString>& minText, const std::optional<QString>& maxText)
    {
        if (minText)
            setMinDouble(*minText);
        if (maxText)
            setMaxDouble(*maxText);
    }

    // Strictly inside the default bounds of a whole-number range; a value on a default bound is not.
    bool containInt(qint64 value) const
    {
        if constexpr (std::is_same_v<T, qint64>)
            return defaultMin && defaultMax && *defaultMin < value && value < *defaultMax;
        else
            return false;
    }

    // The texts of the chosen bounds; none for an unset bound, a double range, or a bound that is not a
    // real choice (on or beyond a default bound, or no default bounds at all).
    std::optional<QString> getMinString() const { return text(min, [](qint64 v) { return std::optional(QString::number(v)); }); }
    std::optional<QString> getMaxString() const { return text(max, [](qint64 v) { return std::optional(QString::number(v)); }); }
    std::optional<QString> getMinNumberString() const { return text(min, vlrange::numberString); }
    std::optional<QString> getMaxNumberString() const { return text(max, vlrange::numberString); }
    std::optional<QString> getMinCurrencyString() const { return text(min, vlrange::currencyString); }
    std::optional<QString> getMaxCurrencyString() const { return text(max, vlrange::currencyString); }
    std::optional<QString> getMinPercentString() const { return text(min, [](qint64 v) { return std::optional(vlrange::percentString(v)); }); }
    std::optional<QString> getMaxPercentString() const { return text(max, [](qint64 v) { return std::optional(vlrange::percentString(v)); }); }

    // The bounds that narrow the search beyond the given scale, and the include-nil flag as the text
    // "true" or "false" (always present). The stored default bounds play no part.
    QJsonObject json(const QString& minKey, const QString& maxKey, const QString& includeNilKey, T defaultMinimum,
        T defaultMaximum) const
    {
        QJsonObject result;
        if (min && *min > defaultMinimum)
            result.insert(minKey, QJsonValue(*min));
        if (max && *max < defaultMaximum)
            result.insert(maxKey, QJsonValue(*max));
        result.insert(includeNilKey, includeNil ? QStringLiteral("true") : QStringLiteral("false"));
        return result;
    }

private:
    static std::optional<T> fromInteger(std::optional<qint64> value)
    {
        if constexpr (std::is_same_v<T, qint64>)
            return value;
        else
            return std::nullopt;
    }
    static std::optional<T> fromDouble(std::optional<double> value)
    {
        if constexpr (std::is_same_v<T, double>)
            return value;
        else
            return std::nullopt;
    }
    template<class Format>
    std::optional<QString> text(const std::optional<T>& bound, Format format) const
    {
        if constexpr (std::is_same_v<T, qint64>) {
            if (!bound || !containInt(*bound))
                return std::nullopt;
            return format(*bound);
        } else {
            (void)bound;
            (void)format;
            return std::nullopt;
        }
    }
};
