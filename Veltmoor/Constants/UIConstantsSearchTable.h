#pragma once

#include "Veltmoor/Constants/UIConstantsStored.h"

#include <QSizeF>

// Row heights and item sizes of the search form.
namespace UIConstants::SearchTable::Cell {

inline constexpr double buttonWidthRatio = 1.5;
inline constexpr double titleHeight = 72;
inline constexpr double bottomSpacing = 20;
// How far the form's row titles stand from the screen's sides; the tag lists of the pickers under them keep it.
inline constexpr double sideInset = 20;
inline const QSizeF maxCellSize { 150, 32 };
inline constexpr double itemHeight = 32;
inline constexpr double itemLineSpacing = 10;

// Rows of `itemHeight` with `spacing` between neighbours and none outside.
double heightForRows(double rows, double itemHeight = Cell::itemHeight, double spacing = itemLineSpacing);
// The rows plus the cell's title strip and bottom spacing.
double totalHeightForRows(double rows, double itemHeight = Cell::itemHeight, double spacing = itemLineSpacing);

namespace ResetFilter {
inline constexpr double height = 40;
} // namespace ResetFilter

namespace LocationSearch {
extern const Stored<double> numberOfTagContainers;
inline constexpr double tagListViewShortFormHeight = 41;
extern const Stored<double> tagContainerInitialViewHeight;
} // namespace LocationSearch

namespace MinMax {
inline constexpr double mainViewHeight = 50;
inline constexpr double errorLabelHeight = 22;
inline constexpr double minMaxPriceHeight = mainViewHeight + errorLabelHeight;
inline constexpr double minMaxDateHeight = mainViewHeight + errorLabelHeight;
} // namespace MinMax

namespace RangeSlider {
inline constexpr double bgViewHeight = 85;
inline constexpr double height = bgViewHeight + titleHeight;
} // namespace RangeSlider

namespace BrokerageVisibility {
double height();
} // namespace BrokerageVisibility

namespace Resale {
extern const Stored<double> Height;
} // namespace Resale

namespace PropertyType {
double Height(double rows);
} // namespace PropertyType

namespace TextSearch {
double Height();
} // namespace TextSearch

} // namespace UIConstants::SearchTable::Cell
