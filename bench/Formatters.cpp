// Hot paths of list screens: price texts for every visible row, and timestamps read from every
// record of a response.
#include "platform/core/DateFormatter.h"
#include "platform/core/Decimal.h"
#include "platform/core/NumberFormatter.h"

#include <benchmark/benchmark.h>

namespace {

// The ¤ in the patterns stands for the currency symbol, and negatives go in parentheses: 1234000
// gives "$1,234,000" and -1234000 gives "($1,234,000)".
platform::NumberFormatter wholeDollars()
{
    platform::NumberFormatter f(platform::NumberFormatter::Style::Currency);
    f.setLocale(QStringLiteral("en_US"));
    f.setMinimumFractionDigits(0);
    f.setMaximumFractionDigits(0);
    f.setPositiveFormat(QStringLiteral("¤#,###"));
    f.setNegativeFormat(QStringLiteral("(¤#,###)"));
    return f;
}

void BM_CurrencyFromDouble(benchmark::State& state)
{
    const platform::NumberFormatter f = wholeDollars();
    double price = 1234567.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.string(price));
        // A new price each time, so no call repeats the text of the one before.
        price += 1000;
    }
}
BENCHMARK(BM_CurrencyFromDouble);

void BM_CurrencyFromDecimal(benchmark::State& state)
{
    const platform::NumberFormatter f = wholeDollars();
    // Parsed once outside the loop, so only formatting is timed. The dereference relies on the
    // literal being a valid number.
    const platform::Decimal price = *platform::Decimal::fromString(u"1234567.5");
    for (auto _ : state)
        benchmark::DoNotOptimize(f.string(price));
}
BENCHMARK(BM_CurrencyFromDecimal);

// A formatter whose settings change on every call, as the short-currency texts do.
void BM_CurrencyWithChangingFractionDigits(benchmark::State& state)
{
    platform::NumberFormatter f = wholeDollars();
    int digits = 0;
    for (auto _ : state) {
        // The limit cycles 0, 1, 2, 0 and never drops below the minimum of 0 set in wholeDollars.
        f.setMaximumFractionDigits(digits);
        benchmark::DoNotOptimize(f.string(1.25));
        digits = (digits + 1) % 3;
    }
}
BENCHMARK(BM_CurrencyWithChangingFractionDigits);

// Reads the symbol and the grouping commas with the style's own patterns, since none are set here.
void BM_CurrencyParseToDecimal(benchmark::State& state)
{
    platform::NumberFormatter f(platform::NumberFormatter::Style::Currency);
    f.setLocale(QStringLiteral("en_US"));
    const QString text = QStringLiteral("$1,234,567");
    for (auto _ : state)
        benchmark::DoNotOptimize(f.decimal(text));
}
BENCHMARK(BM_CurrencyParseToDecimal);

void BM_TimestampParse(benchmark::State& state)
{
    // The quoted T is matched literally and Z reads the offset in the text, so 15:30 at -0500 is
    // 20:30 UTC.
    platform::DateFormatter f(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ"));
    f.setLocale(QStringLiteral("en_US_POSIX"));
    f.setTimeZone(QStringLiteral("America/New_York"));
    const QString text = QStringLiteral("2019-03-04T15:30:00.000-0500");
    for (auto _ : state)
        benchmark::DoNotOptimize(f.date(text));
}
BENCHMARK(BM_TimestampParse);

void BM_DateFormat(benchmark::State& state)
{
    platform::DateFormatter f(QStringLiteral("EEEE, MMM d, yyyy"));
    f.setLocale(QStringLiteral("en_US"));
    f.setTimeZone(QStringLiteral("UTC"));
    // Given in UTC like the formatter, so the day does not shift: the text is "Saturday, Jun 16,
    // 2018".
    const QDateTime date(QDate(2018, 6, 16), QTime(13, 5), Qt::UTC);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.string(date));
}
BENCHMARK(BM_DateFormat);

void BM_DecimalFromDouble(benchmark::State& state)
{
    double value = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::Decimal::fromDouble(value));
        // Steps through 0.1, 0.47, 0.84 and on, mostly values a double holds only approximately,
        // so the conversion meets varied digits.
        value += 0.37;
    }
}
BENCHMARK(BM_DecimalFromDouble);

} // namespace

// The stock main creates no QApplication, so benchmarks added here must not build widgets.
BENCHMARK_MAIN();
