#pragma once

#include <QList>
#include <QString>

class FullCurrencyFormatter;

// The few shared values of this library, kept apart from the app's own Constants.
namespace VeltmoorUtils::Constants {

// One formatter for the whole process, made on first use. Shared: a caller that changes its
// settings changes them for every other user.
FullCurrencyFormatter& sharedFullCurrencyFormatter();

namespace Animation {
// Seconds.
inline constexpr double duration = 0.4;
inline constexpr double duration3 = 0.3;
} // namespace Animation

struct FractionRow
{
    QString text;
    double value;
};

// Fraction glyphs and their values in ascending order, ending with "1" for 1.0; the thirds
// and sixths are the three-decimal figures (0.166, 0.333, 0.666, 0.833). Built once.
const QList<FractionRow>& fractions();

} // namespace VeltmoorUtils::Constants
