#pragma once

#include "platform/core/NumberFormatter.h"

#include <QMap>
#include <QString>

#include <optional>

// Writes a distance to a station, in miles, as short text: under a mile, the next larger
// common fraction as one glyph and " mi." ("¼ mi."); a mile or more, the whole miles ("2").
// The rounding to glyphs is this class's own table and rule; the base formatter's settings
// (no style, "en_US") serve only its inherited operations.
class DistanceToStationFormatter : public platform::NumberFormatter
{
public:
    DistanceToStationFormatter();

    // Always has a text. Hides the base formatter's string(): call it on this type.
    std::optional<QString> string(double distance) const;

    // Distance key (miles) to glyph, in ascending key order; built once on first use. The keys
    // are stored as written (0.166, 0.333, 0.666, 0.83), not as exact fractions.
    static const QMap<double, QString>& fractions();
};
