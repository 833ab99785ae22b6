/*
 * Exact decimal arithmetic on a sign, a list of decimal digits and a power of ten. The helpers at
 * the top know only whole, non-negative digit lists; the operators line up exponents, pick the
 * sign and call them. New magnitudes pass through fromMagnitude() and normalise(), which give each
 * value a single form and turn one that is out of range into NaN. Equality and ordering rely on
 * that form. Failures travel as NaN through the arithmetic, while parsing reports them as an empty
 * optional.
 */
#include "platform/core/Decimal.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

using Digits = std::vector<std::uint8_t>; // least significant first

// Places above the highest digit read as zero, so numbers of different length can be paired
// without padding.
std::uint8_t digitAt(const Digits& d, std::size_t i)
{
    return i < d.size() ? d[i] : 0;
}

// Zero ends up as an empty list. The size of a trimmed list therefore tells its magnitude, which
// compareDigits() depends on.
void trimHigh(Digits& d)
{
    while (!d.empty() && d.back() == 0)
        d.pop_back();
}

// Magnitude comparison of two whole numbers without high zeros.
int compareDigits(const Digits& a, const Digits& b)
{
    // Without high zeros the longer number is the larger: 100 has three digits, 99 has two.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

Digits addDigits(const Digits& a, const Digits& b)
{
    Digits out;
    out.reserve(std::max(a.size(), b.size()) + 1);
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        // At most 9 + 9 + 1 = 19, so the carry is 0 or 1 and one extra place is enough.
        const int sum = digitAt(a, i) + digitAt(b, i) + carry;
        out.push_back(static_cast<std::uint8_t>(sum % 10));
        carry = sum / 10;
    }
    if (carry)
        out.push_back(static_cast<std::uint8_t>(carry));
    return out;
}

// a - b for a >= b.
Digits subtractDigits(const Digits& a, const Digits& b)
{
    Digits out;
    out.reserve(a.size());
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // For 1000 - 1 the lowest place gives -1, stored as 9 with a borrow; the borrow runs up to
        // the top place, which becomes 0 and is trimmed, leaving 999.
        int diff = a[i] - digitAt(b, i) - borrow;
        borrow = diff < 0 ? 1 : 0;
        out.push_back(static_cast<std::uint8_t>(diff + borrow * 10));
    }
    trimHigh(out);
    return out;
}

Digits multiplyDigits(const Digits& a, const Digits& b)
{
    if (a.empty() || b.empty())
        return {};
    // A product never has more places than both factors together, so the carries stay inside this
    // buffer.
    std::vector<int> acc(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j)
            acc[i + j] += a[i] * b[j];
        // Carry as we go so the sums stay small.
        for (std::size_t k = i; k < acc.size() - 1 && acc[k] >= 10; ++k) {
            acc[k + 1] += acc[k] / 10;
            acc[k] %= 10;
        }
    }
    // The loop above stops at the first place below ten and can leave larger sums higher up. For 2
    // * 91 the places are 2 and 18; this pass turns them into 2, 8, 1, which is 182.
    Digits out(acc.size());
    int carry = 0;
    for (std::size_t k = 0; k < acc.size(); ++k) {
        const int v = acc[k] + carry;
        out[k] = static_cast<std::uint8_t>(v % 10);
        carry = v / 10;
    }
    trimHigh(out);
    return out;
}

// Multiplies by a power of ten by putting zeros at the low end. Zero stays an empty list, as zeros
// alone would break the rule of no high zeros.
Digits shifted(const Digits& d, int zeros)
{
    if (d.empty() || zeros <= 0)
        return d;
    Digits out(static_cast<std::size_t>(zeros), 0);
    out.insert(out.end(), d.begin(), d.end());
    return out;
}

// Long division of whole numbers; returns the quotient and leaves the remainder in `rem`.
Digits divideDigits(const Digits& n, const Digits& d, Digits& rem)
{
    // `d` must not be zero, or the subtraction loop below would never end; divided() refuses such
    // a divisor first.
    Digits q(n.size(), 0);
    rem.clear();
    for (std::size_t i = n.size(); i-- > 0;) {
        // Brings down the next digit: the remainder times ten plus n[i].
        rem.insert(rem.begin(), n[i]);
        // Bringing a 0 down to an empty remainder leaves a lone zero, which has to go before the
        // comparison.
        trimHigh(rem);
        std::uint8_t count = 0;
        // The remainder was below `d` before the digit came down, so this runs at most nine times.
        // For 17 / 5, the digit 1 gives 0, then 17 gives 3 with 2 left over.
        while (compareDigits(rem, d) >= 0) {
            rem = subtractDigits(rem, d);
            ++count;
        }
        q[i] = count;
    }
    trimHigh(q);
    return q;
}

// Whether a truncated magnitude must step up by one unit in its last place. `half` tells how
// the dropped part compares with half a unit (-1 below, 0 exactly, 1 above); `inexact` whether
// anything non-zero was dropped.
bool roundsAway(Decimal::RoundingMode mode, bool negative, bool inexact, int half, bool lastDigitOdd)
{
    if (!inexact)
        return false;
    // Stepping up a magnitude moves away from zero, so the directed modes depend on the sign: Down
    // takes -2.1 to -3 and 2.1 to 2, Up takes them to -2 and 3. Plain moves ties away from zero on
    // both sides, while HalfEven takes 2.5 to 2 and 3.5 to 4.
    switch (mode) {
    case Decimal::RoundingMode::Plain:
        return half >= 0;
    case Decimal::RoundingMode::HalfEven:
        return half > 0 || (half == 0 && lastDigitOdd);
    case Decimal::RoundingMode::Down:
        return negative;
    case Decimal::RoundingMode::Up:
        return !negative;
    case Decimal::RoundingMode::TowardZero:
        return false;
    }
    return false;
}

} // namespace

void Decimal::setInteger(bool negative, unsigned long long magnitude)
{
    m_digits.clear();
    while (magnitude) {
        m_digits.push_back(static_cast<std::uint8_t>(magnitude % 10));
        magnitude /= 10;
    }
    m_exponent = 0;
    m_negative = negative;
    // Has to be cleared before normalise(), which would otherwise wipe the digits just set.
    m_nan = false;
    normalise();
}

Decimal Decimal::nan()
{
    Decimal d;
    d.m_nan = true;
    return d;
}

// The digits may have zeros at either end. The result can be NaN, so callers that must tell
// failure apart have to check it.
Decimal Decimal::fromMagnitude(std::vector<std::uint8_t> digits, int exponent, bool negative)
{
    Decimal d;
    d.m_digits = std::move(digits);
    d.m_exponent = exponent;
    d.m_negative = negative;
    d.normalise();
    return d;
}

void Decimal::normalise()
{
    if (m_nan) {
        m_digits.clear();
        m_exponent = 0;
        m_negative = false;
        return;
    }
    trimHigh(m_digits);
    std::size_t low = 0;
    while (low < m_digits.size() && m_digits[low] == 0)
        ++low;
    // Trailing zeros move into the exponent: 1200 becomes 12 with exponent 2.
    if (low) {
        m_digits.erase(m_digits.begin(), m_digits.begin() + static_cast<std::ptrdiff_t>(low));
        m_exponent += static_cast<int>(low);
    }
    // Zero has one form, without a sign or an exponent, so -0 and 0.00 are equal to 0.
    if (m_digits.empty()) {
        m_exponent = 0;
        m_negative = false;
        return;
    }
    // Out of range: the value cannot be held exactly, so it is no number at all.
    const long long top = static_cast<long long>(m_digits.size()) + m_exponent;
    // `top` is the number of places left of the point, 4 for 12 with exponent 2. The digits are
    // counted after the zeros are stripped, so only significant ones use up the limit.
    if (m_digits.size() > static_cast<std::size_t>(MaxDigits) || m_exponent < -MaxExponent || top > MaxExponent)
        *this = nan();
}

// Takes an optional sign, digits with at most one point, and an optional exponent. ".5" and "5."
// are accepted; spaces, a lone point and "NaN" are not.
std::optional<Decimal> Decimal::fromString(QStringView text)
{
    // Longer texts than any value we hold are refused before any work is done.
    if (text.isEmpty() || text.size() > MaxDigits + 64)
        return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (text[i] == u'+' || text[i] == u'-') {
        negative = text[i] == u'-';
        ++i;
    }
    Digits msbFirst;
    // Lowers the exponent at the end: "0.05" leaves the digit 5 and two fraction places, so 5 with
    // exponent -2.
    int fractionDigits = 0;
    bool seenPoint = false;
    bool anyDigit = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            // Tracked apart from msbFirst, which stays empty for "0" although that is a valid
            // number.
            anyDigit = true;
            if (msbFirst.empty() && c == u'0') {
                // Leading zeros carry no value; only count them as fraction places.
                if (seenPoint)
                    ++fractionDigits;
                continue;
            }
            msbFirst.push_back(static_cast<std::uint8_t>(c - u'0'));
            if (seenPoint)
                ++fractionDigits;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            // Whatever stopped the digits, a second point included, must now pass as the start of
            // an exponent.
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    long long exponent = 0;
    if (i < text.size()) {
        if (text[i] != u'e' && text[i] != u'E')
            return std::nullopt;
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
            expNegative = text[i] == u'-';
            ++i;
        }
        // Refuses an exponent mark without digits, such as "1e" or "1e+".
        if (i >= text.size())
            return std::nullopt;
        for (; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return std::nullopt;
            exponent = exponent * 10 + (c - u'0');
            // Checked at each digit, so a long exponent cannot overflow. The bound is wider than
            // MaxExponent because fraction digits still lower the exponent; normalise() makes the
            // final range test.
            if (exponent > 10LL * MaxExponent)
                return std::nullopt;
        }
        if (expNegative)
            exponent = -exponent;
    }
    if (msbFirst.size() > static_cast<std::size_t>(MaxDigits))
        return std::nullopt;
    std::reverse(msbFirst.begin(), msbFirst.end());
    Decimal d = fromMagnitude(std::move(msbFirst), static_cast<int>(exponent - fractionDigits), negative);
    if (d.isNaN())
        return std::nullopt;
    return d;
}

Decimal Decimal::fromDouble(double value)
{
    if (!std::isfinite(value))
        return nan();
    // The shortest text that reads back as the same double is used, so 0.1 becomes exactly 0.1 and
    // not the long binary fraction behind it.
    return fromString(QString::number(value, 'g', QLocale::FloatingPointShortest)).value_or(nan());
}

Decimal Decimal::operator-() const
{
    Decimal d = *this;
    // Zero keeps its sign, since a negative zero would compare unequal to the normal one.
    if (!d.m_nan && !d.m_digits.empty())
        d.m_negative = !d.m_negative;
    return d;
}

Decimal operator+(const Decimal& a, const Decimal& b)
{
    if (a.m_nan || b.m_nan)
        return Decimal::nan();
    if (a.m_digits.empty())
        return b;
    if (b.m_digits.empty())
        return a;
    // Both values are written at the lower exponent so that the digits line up. For 1.5 + 20 that
    // is -1: 15 and 200 add up to 215, which is 21.5.
    const int exponent = std::min(a.m_exponent, b.m_exponent);
    // Aligning a tiny and a huge value would need more digits than a Decimal holds.
    if (std::max(a.m_exponent, b.m_exponent) - exponent > 2 * Decimal::MaxDigits + 2 * Decimal::MaxExponent)
        return Decimal::nan();
    const Digits x = shifted(a.m_digits, a.m_exponent - exponent);
    const Digits y = shifted(b.m_digits, b.m_exponent - exponent);
    if (a.m_negative == b.m_negative)
        return Decimal::fromMagnitude(addDigits(x, y), exponent, a.m_negative);
    // With opposite signs the smaller magnitude is taken from the larger, as subtractDigits()
    // requires, and the larger one gives the sign: 3 + (-5) is 5 - 3 with a minus.
    const int cmp = compareDigits(x, y);
    if (cmp == 0)
        return Decimal();
    if (cmp > 0)
        return Decimal::fromMagnitude(subtractDigits(x, y), exponent, a.m_negative);
    return Decimal::fromMagnitude(subtractDigits(y, x), exponent, b.m_negative);
}

Decimal operator-(const Decimal& a, const Decimal& b)
{
    return a + (-b);
}

Decimal operator*(const Decimal& a, const Decimal& b)
{
    if (a.m_nan || b.m_nan)
        return Decimal::nan();
    // A product has as many digits as both factors together or one fewer, hence the + 1. Longer
    // ones are refused before the costly multiplication.
    if (a.m_digits.size() + b.m_digits.size() > static_cast<std::size_t>(Decimal::MaxDigits) + 1)
        return Decimal::nan();
    return Decimal::fromMagnitude(
        multiplyDigits(a.m_digits, b.m_digits), a.m_exponent + b.m_exponent, a.m_negative != b.m_negative);
}

// `scale` is the number of decimal places kept; a negative one rounds to tens, hundreds and so on.
// Dividing by zero gives NaN, even for 0 / 0.
Decimal Decimal::divided(const Decimal& divisor, int scale, RoundingMode mode) const
{
    if (m_nan || divisor.m_nan || divisor.m_digits.empty() || std::abs(scale) > MaxExponent)
        return nan();
    if (m_digits.empty())
        return Decimal();
    const bool negative = m_negative != divisor.m_negative;
    // |a| / |b| * 10^scale = A / B * 10^k, done as one whole-number division.
    const long long k = static_cast<long long>(m_exponent) - divisor.m_exponent + scale;
    if (k > MaxDigits + 2LL * MaxExponent || k < -(MaxDigits + 2LL * MaxExponent))
        return nan();
    Digits numerator = m_digits;
    Digits denominator = divisor.m_digits;
    // For 2 / 3 at scale 2, k is 2: 200 / 3 gives 66 with 2 left, and Plain rounds to 67, read as
    // 0.67. A negative k enlarges the denominator instead, so no digit is lost before rounding.
    if (k >= 0)
        numerator = shifted(numerator, static_cast<int>(k));
    else
        denominator = shifted(denominator, static_cast<int>(-k));
    if (numerator.size() > static_cast<std::size_t>(3 * MaxDigits))
        return nan();
    Digits rem;
    Digits q = divideDigits(numerator, denominator, rem);
    const bool inexact = !rem.empty();
    // Twice the remainder against the denominator places the dropped part around one half without
    // any fractions.
    int half = -1;
    if (inexact)
        half = compareDigits(addDigits(rem, rem), denominator);
    if (roundsAway(mode, negative, inexact, half, digitAt(q, 0) % 2 == 1))
        q = addDigits(q, Digits { 1 });
    return fromMagnitude(std::move(q), -scale, negative);
}

Decimal Decimal::rounded(int scale, RoundingMode mode) const
{
    if (m_nan || m_digits.empty() || std::abs(scale) > MaxExponent)
        return m_nan || std::abs(scale) > MaxExponent ? nan() : *this;
    const int target = -scale;
    // Nothing lies below the wanted place. No zeros are added: 1.5 at scale 2 stays 1.5.
    if (m_exponent >= target)
        return *this;
    // Drop the `drop` lowest digits. The value is normalised, so its lowest digit is not zero
    // and something non-zero is always dropped.
    const std::size_t drop = static_cast<std::size_t>(target - m_exponent);
    // Stays empty when every digit is dropped; the result is then zero or one unit, so 0.004 at
    // scale 2 gives 0 with Plain and 0.01 with Up.
    Digits kept;
    if (drop < m_digits.size())
        kept.assign(m_digits.begin() + static_cast<std::ptrdiff_t>(drop), m_digits.end());
    int half;
    // The highest dropped place decides unless it is 5. It reads as 0 when it lies above the whole
    // number, which is below half.
    const std::uint8_t first = digitAt(m_digits, drop - 1);
    if (first != 5) {
        half = first < 5 ? -1 : 1;
    } else {
        half = 0;
        // A 5 is an exact tie only if nothing follows it: 0.125 at scale 2 is a tie, 1.251 at
        // scale 1 is above half.
        for (std::size_t i = 0; i + 1 < drop && i < m_digits.size(); ++i) {
            if (m_digits[i] != 0) {
                half = 1;
                break;
            }
        }
    }
    // The carry can lengthen the number: 9.96 at scale 1 keeps 99, becomes 100 tenths and is
    // normalised to 10.
    if (roundsAway(mode, m_negative, true, half, digitAt(kept, 0) % 2 == 1))
        kept = addDigits(kept, Digits { 1 });
    return fromMagnitude(std::move(kept), target, m_negative);
}

bool operator==(const Decimal& a, const Decimal& b)
{
    if (a.m_nan || b.m_nan)
        return false;
    // Comparing the fields is enough because values are normalised: 1.50 and 1.5 are both 15 with
    // exponent -1. NaN equals nothing, itself included.
    return a.m_negative == b.m_negative && a.m_exponent == b.m_exponent && a.m_digits == b.m_digits;
}

std::partial_ordering operator<=>(const Decimal& a, const Decimal& b)
{
    if (a.m_nan || b.m_nan)
        return std::partial_ordering::unordered;
    const int signA = a.m_digits.empty() ? 0 : (a.m_negative ? -1 : 1);
    const int signB = b.m_digits.empty() ? 0 : (b.m_negative ? -1 : 1);
    if (signA != signB)
        return signA < signB ? std::partial_ordering::less : std::partial_ordering::greater;
    if (signA == 0)
        return std::partial_ordering::equivalent;
    // Same sign: compare magnitudes by their highest place first, then digit by digit.
    int cmp = 0;
    const long long topA = static_cast<long long>(a.m_digits.size()) + a.m_exponent;
    const long long topB = static_cast<long long>(b.m_digits.size()) + b.m_exponent;
    // The highest digit is never zero, so the value reaching further left is larger: 1 has top 1,
    // 0.9 has top 0.
    if (topA != topB) {
        cmp = topA < topB ? -1 : 1;
    } else {
        std::size_t i = a.m_digits.size();
        std::size_t j = b.m_digits.size();
        // Both start at the same place, and the shorter one reads as zeros once it runs out: 1.2
        // against 1.25 is decided by 0 < 5.
        while (cmp == 0 && (i > 0 || j > 0)) {
            const int x = i > 0 ? a.m_digits[--i] : 0;
            const int y = j > 0 ? b.m_digits[--j] : 0;
            if (x != y)
                cmp = x < y ? -1 : 1;
        }
    }
    // Among negative values the larger magnitude is the smaller number.
    if (signA < 0)
        cmp = -cmp;
    if (cmp == 0)
        return std::partial_ordering::equivalent;
    return cmp < 0 ? std::partial_ordering::less : std::partial_ordering::greater;
}

double Decimal::toDouble() const
{
    if (m_nan)
        return std::numeric_limits<double>::quiet_NaN();
    bool ok = false;
    // Going through text leaves the rounding to binary to Qt's parser.
    const double value = toString().toDouble(&ok);
    // Out of double range the text reads as infinity, which is the nearest double there is.
    if (!ok && !m_digits.empty())
        return m_exponent > 0
            ? (m_negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity())
            : (m_negative ? -0.0 : 0.0);
    return value;
}

QString Decimal::toString() const
{
    if (m_nan)
        return QStringLiteral("NaN");
    if (m_digits.empty())
        return QStringLiteral("0");
    // Written in full, never with an exponent: 15 with exponent 3 gives "15000".
    QString out;
    const qsizetype count = static_cast<qsizetype>(m_digits.size());
    out.reserve(count + std::abs(m_exponent) + 3);
    if (m_negative)
        out += u'-';
    auto digit = [this](qsizetype msbIndex) {
        return QChar(u'0' + m_digits[m_digits.size() - 1 - static_cast<std::size_t>(msbIndex)]);
    };
    if (m_exponent >= 0) {
        for (qsizetype i = 0; i < count; ++i)
            out += digit(i);
        out += QString(m_exponent, u'0');
        return out;
    }
    // Digits left of the point: 12345 with exponent -2 has 3, giving "123.45". For 5 with exponent
    // -3 it is -2, so two zeros follow "0." and the text is "0.005".
    const qsizetype intDigits = count + m_exponent;
    if (intDigits <= 0) {
        out += QStringLiteral("0.");
        out += QString(-intDigits, u'0');
        for (qsizetype i = 0; i < count; ++i)
            out += digit(i);
        return out;
    }
    for (qsizetype i = 0; i < count; ++i) {
        if (i == intDigits)
            out += u'.';
        out += digit(i);
    }
    return out;
}

} // namespace platform
