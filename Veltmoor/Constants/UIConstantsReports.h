#pragma once

#include "Veltmoor/Constants/UIConstantsStored.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QSizeF>

#include <optional>

// Metrics of single screens: the market-report entrance and chart-creation header, the chart
// animation speed, the mortgage calculator, the signed-out landing screen and the map's
// selected-listing card.
namespace UIConstants {

namespace Analytics {
namespace EntranceAnimation {
extern const Stored<double> FadeDuation;
extern const Stored<double> PositionDuration;
extern const Stored<double> Delay;
} // namespace EntranceAnimation
namespace ChartCreation::Header {
// The accent brand colour, at every call.
QColor Color();
extern const Stored<double> Height;
namespace Cell {
extern const Stored<double> Height;
extern const Stored<double> Width;
extern const Stored<QSizeF> Size;
} // namespace Cell
} // namespace ChartCreation::Header
} // namespace Analytics

namespace Animations {
extern const Stored<double> ChartSpeed;
} // namespace Animations

namespace Calculator {
namespace Colors {
// The accent colour at full, 0.55 and 0.3 alpha.
QList<QColor> Monthly();
// The accent colour at full and 0.55 alpha.
QList<QColor> Overall();
} // namespace Colors
namespace Mortgage {
namespace SlidersTable {
// A tenth of the calculator modal's height each.
namespace Header {
extern const Stored<double> Height;
} // namespace Header
namespace Footer {
extern const Stored<double> Height;
} // namespace Footer
} // namespace SlidersTable
namespace Header {
// By screen class: 216, 290, 350, 350 (small tablet), 450 (tablet).
double Height();
} // namespace Header
} // namespace Mortgage
} // namespace Calculator

namespace LandingScreen {
namespace Buildings {
// How far each building starts below its place before it rises in (phone / tablet).
namespace First {
extern const Stored<double> AnimationShift;
}
namespace Second {
extern const Stored<double> AnimationShift;
}
namespace Third {
extern const Stored<double> AnimationShift;
}
namespace Fourth {
extern const Stored<double> AnimationShift;
}
} // namespace Buildings
namespace Subtitle {
extern const Stored<double> TopPadding;
extern const Stored<double> Spacing;
// 12 on phones, 15 on tablets (the small tablet included).
namespace First {
std::optional<QFont> Font();
}
namespace Second {
std::optional<QFont> Font();
}
} // namespace Subtitle
} // namespace LandingScreen

// The map's selected-listing card; only the full-size tablet gets the larger sizes.
namespace Map::Cell::Font {
std::optional<QFont> Amenities();
std::optional<QFont> Neighborhood();
std::optional<QFont> Price();
std::optional<QFont> Address();
} // namespace Map::Cell::Font

} // namespace UIConstants
