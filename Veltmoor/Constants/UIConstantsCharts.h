#pragma once

#include "Veltmoor/Constants/UIConstantsBrand.h"
#include "Veltmoor/Constants/UIConstantsStored.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <optional>

// The market-report charts: the square chart tile with its header and no-results view, legends,
// value labels and the colour sequences of each chart shape. "Small" screens are the smallest
// phone and the small tablet. Every colour list is built from the brand colours at each call.
namespace UIConstants::Charts {

namespace Cell {
// The screen width on a phone; on a tablet, the analytics pane's width / 2.1 (two tiles a row).
double Width();
extern const Stored<QSizeF> Size;
extern const Stored<double> Height;
inline constexpr double BorderThickness = 1;

namespace Font {
std::optional<QFont> Date();
} // namespace Font

namespace Header {
inline constexpr double HorizontalInset = 8;
inline constexpr double VerticalInset = 16;
extern const Stored<double> Width;
// 50 on a small tablet; otherwise 12 % of the screen height, at most 65.
double Height();
extern const Stored<QRectF> Frame;
namespace Font {
std::optional<QFont> Title();
std::optional<QFont> ChartType();
} // namespace Font
} // namespace Header

namespace NoResults {
extern const Stored<QColor> BackgroundColor;
extern const Stored<double> Height;
extern const Stored<double> Width;
extern const Stored<QRectF> Frame;
namespace Font {
std::optional<QFont> Title();
std::optional<QFont> Message();
} // namespace Font
} // namespace NoResults
} // namespace Cell

namespace Colors {
// First chart colour, then the second to fifth brand colours.
QList<QColor> DefaultSequence();
// Even, odd.
QList<QColor> Location();
} // namespace Colors

namespace Bar {
namespace ChartArea {
inline constexpr double HorizontalInset = 9;
// From the screen height (the charts are laid out for landscape).
extern const Stored<double> Width;
} // namespace ChartArea
inline constexpr int MaximumBars = 5;
namespace Legend::Element {
extern const Stored<double> Width;
double Height();
} // namespace Legend::Element
namespace Font {
std::optional<QFont> Legend();
// Smaller for more than 7 bars.
std::optional<QFont> Value(int barCount = 8);
std::optional<QFont> Message();
} // namespace Font
namespace Colors {
// Five bars, the middle one the median.
QList<QColor> Median();
// "townhouse", "condo", "co-op".
QHash<QString, QColor> ForPropertyType();
} // namespace Colors
} // namespace Bar

namespace StackedBar {
inline constexpr int MaximumBars = 12;
namespace Legend {
// CO-OP, CONDO, TOWNHOUSE: the order of Colors::Sequence().
extern const Stored<QStringList> Sequence;
} // namespace Legend
namespace Font {
// 7 × (1 + 2 / bars), × 0.8 on small screens; fewer than one bar counts as one.
std::optional<QFont> Value(int barCount);
} // namespace Font
namespace Colors {
QList<QColor> Sequence();
} // namespace Colors
} // namespace StackedBar

namespace TrendsBar::Font {
// 7 × (1 + 2 / bars), × 0.7 on small screens and × 0.8 on others; fewer than one bar counts as one.
std::optional<QFont> Value(int barCount);
} // namespace TrendsBar::Font

namespace Median::Colors {
QList<QColor> Sequence();
} // namespace Median::Colors

namespace MultipleBar::Colors {
QList<QColor> Sequence();
} // namespace MultipleBar::Colors

namespace Pie {
namespace Binary {
namespace Legend::Element {
double Height();
} // namespace Legend::Element
QList<QColor> Colors();
} // namespace Binary
namespace Multiple {
namespace Legend {
extern const Stored<double> Width;
extern const Stored<double> Spacing;
namespace Element {
double Height();
} // namespace Element
} // namespace Legend
QList<QColor> Colors();
} // namespace Multiple
namespace Font {
std::optional<QFont> Percent();
std::optional<QFont> Value();
std::optional<QFont> Title();
} // namespace Font
} // namespace Pie

} // namespace UIConstants::Charts
