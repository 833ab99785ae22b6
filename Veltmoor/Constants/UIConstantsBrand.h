#pragma once

#include "Veltmoor/Constants/UIConstantsStored.h"

#include <QColor>

// The brand colours. A brokerage may send its own colour scheme with the user; every BaseColors
// function answers the signed-in user's brokerage colour when there is one and a fixed colour
// otherwise, looked up at every call, so a sign-in or sign-out shows at the next call.
namespace UIConstants {

namespace Charts::Colors {
// The fixed palette behind the brand colours.
extern const Stored<QColor> Blue; // #05C7F2
extern const Stored<QColor> Yellow; // #FFD000
extern const Stored<QColor> Red; // #FF3C64
extern const Stored<QColor> Green; // #98FF6B
extern const Stored<QColor> Tradewind; // #37D2BE
extern const Stored<QColor> Purple; // #9768D1
extern const Stored<QColor> Gray; // #BCBEC0
} // namespace Charts::Colors

namespace BaseColors {
// The error colour of validated inputs (#BC6464); no brokerage changes it.
extern const Stored<QColor> StandardRed;

// The accent colour of the app ("color0", else bright green).
QColor First();
// The first chart series ("color0", else blue).
QColor FirstChart();
QColor Second(); // "color1", else yellow
QColor Third(); // "color2", else red
QColor Fourth(); // "color3", else green
QColor Fifth(); // "color4", else tradewind
QColor Median(); // "median", else purple
QColor Normal(); // "normal", else gray
QColor FirstTownhouse(); // "townhouse1", else red
QColor Odd(); // "odd", else gray
QColor Even(); // "even", else green
QColor Condo(); // "condo", else yellow
QColor Coop(); // "coop", else blue
} // namespace BaseColors

} // namespace UIConstants
