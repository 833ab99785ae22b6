#pragma once

#include "Veltmoor/Constants/UIConstantsStored.h"

#include <QString>

// Message bubbles of a discussion thread and the contact grid of the sharing sheet.
namespace UIConstants {

namespace Chat::Cell {
inline constexpr double WidthProportion = 0.75;
namespace Bubble {
namespace Icon {
inline constexpr double Width = 30;
inline constexpr double Height = Width;
inline constexpr double TrailingSpace = 6;
inline constexpr double LeadingSpace = 6;
} // namespace Icon
double EdgeInset();
inline constexpr double VerticalPadding = 16;
inline constexpr double HorizontalPadding = 16;
} // namespace Bubble
namespace TimeStamp {
inline constexpr double Height = 21;
} // namespace TimeStamp

double BottomConstraintHeight(bool iconHidden);
// The row height of a message measured at the width a bubble leaves for its text.
double Height(const QString& text, bool timeStampHidden, bool iconHidden, double viewWidth);
} // namespace Chat::Cell

namespace SharingView {
inline constexpr double HorizontalInset = 20;
namespace CollectionView {
inline constexpr double HorizontalInset = 10;
extern const Stored<int> MaxCellsPerWidth;
namespace Cell {
inline constexpr double Interval = 10;
extern const Stored<double> Width;
extern const Stored<double> Height;
} // namespace Cell
} // namespace CollectionView
} // namespace SharingView

} // namespace UIConstants
