#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

namespace platform {

// An exact base-10 number: a sign, a whole-number coefficient and a power of ten. Money and
// other amounts that must not pick up binary rounding errors travel in this type. A value
// built from a double takes the double's shortest round-trip text (0.1 stays 0.1).
//
// "Not a number" exists, as on the platform: it results from a bad division, a non-finite
// double or a result too large to hold, compares unequal to everything (itself included)
// and spreads through arithmetic.
//
// Values are kept normalised (no trailing zeros in the coefficient), so 1234.50 and 1234.5
// are the same value and print alike. The coefficient holds up to MaxDigits digits, far
// beyond the 38 significant digits anything here needs.
class Decimal
{
public:
    // How a value is brought to fewer fraction digits.
    enum class RoundingMode {
        Plain, // to the nearest; ties away from zero (2.5 -> 3, -2.5 -> -3)
        HalfEven, // to the nearest; ties to the even neighbour (2.5 -> 2, 3.5 -> 4)
        Down, // towards negative infinity (2.7 -> 2, -2.1 -> -3)
        Up, // towards positive infinity (2.1 -> 3, -2.7 -> -2)
        TowardZero, // cut off (2.7 -> 2, -2.7 -> -2)
    };

    static constexpr int MaxDigits = 1000;
    static constexpr int MaxExponent = 10000;

    Decimal() = default;
    template<std::integral T>
    requires(!std::same_as<T, bool>) Decimal(T value)
    {
        if constexpr (std::is_signed_v<T>)
            setInteger(value < 0,
                value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value));
        else
            setInteger(false, static_cast<unsigned long long>(value));
    }

    // Plain or scientific notation with "." as decimal point: "1234.50", "-0.001", "1e-07",
    // "1.5E+3". No blanks, no grouping. Empty when the text is anything else.
    static std::optional<Decimal> fromString(QStringView text);
    // The shortest text that reads back as the same double. NaN and infinities give NaN.
    static Decimal fromDouble(double value);
    static Decimal nan();

    bool isNaN() const { return m_nan; }
    bool isZero() const { return !m_nan && m_digits.empty(); }
    bool isNegative() const { return m_negative; }

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }

    // This value divided by `divisor`, with `scale` fraction digits (negative: rounded to tens,
    // hundreds...). Division by zero gives NaN.
    Decimal divided(const Decimal& divisor, int scale, RoundingMode mode = RoundingMode::HalfEven) const;
    // This value with at most `scale` fraction digits.
    Decimal rounded(int scale, RoundingMode mode = RoundingMode::Plain) const;

    friend bool operator==(const Decimal& a, const Decimal& b);
    friend std::partial_ordering operator<=>(const Decimal& a, const Decimal& b);

    // The nearest double (correctly rounded from the decimal text); NaN for NaN.
    double toDouble() const;
    // Plain notation, never an exponent: "1234.5", "-0.0000001", "100000000000000000000".
    // "NaN" for NaN.
    QString toString() const;

private:
    void setInteger(bool negative, unsigned long long magnitude);
    static Decimal fromMagnitude(std::vector<std::uint8_t> digits, int exponent, bool negative);
    void normalise();

    // Coefficient digits, least significant first, without zeros at either end; empty for zero.
    std::vector<std::uint8_t> m_digits;
    int m_exponent = 0;
    bool m_negative = false;
    bool m_nan = false;
};

} // namespace platform
