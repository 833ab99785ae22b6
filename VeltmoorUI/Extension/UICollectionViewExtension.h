#pragma once

#include "VeltmoorUI/Extension/UITableViewExtension.h"
#include "VeltmoorUtils/Protocol/NibLoadableView.h"
#include "VeltmoorUtils/Protocol/ReusableView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/IndexPath.h"

#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <concepts>
#include <optional>

namespace platform {
class View;
} // namespace platform

// Typed registration and dequeuing, text-size estimates for chip cells, the row count of cells
// flowed left to right, scrolling to a section's end, the item under a control and the vertical
// centring of a short tag container. The app's collection helpers call the operations they share
// with these.
namespace UICollectionViewExtension {

// The default bound of a cell's text size.
inline const QSizeF maxCellSize(320, 32);
// The default height of one row of tag cells.
inline constexpr double defaultTagCellHeight = 25;

// The size of the text in the font within `maxSize`.
QSizeF sizeOfCell(const QString& text, const QFont& font, const QSizeF& maxSize = maxCellSize);
// One size per text, in order.
QList<QSizeF> estimateCellSizes(const QStringList& texts, const QFont& font, const QSizeF& maxSize = maxCellSize);
// How many rows cells of these widths fill, flowing left to right with 10 points after each: a row
// holds cells while their widths plus 10 between neighbours do not exceed the view's width.
double numberOfRows(double viewWidth, const QList<double>& cellWidths);
// The item under the control's top-left corner; none when no item is there.
std::optional<platform::IndexPath> indexPathForControl(
    const platform::CollectionView* collectionView, const platform::View* control);
// Scrolls, animated, until the section's last item rests at the bottom; an empty section stays put.
void scrollToBottom(platform::CollectionView* collectionView, int section);
// Centres one row of `rowHeight` in a container `height` high without scrolling; a taller
// container with a flow layout centres two rows and scrolls.
void setTagContainerContentInset(
    platform::CollectionView* collectionView, double height, double rowHeight = defaultTagCellHeight);

// Registers the cell class under its class name; a nib-backed class is awoken as it comes from
// its nib.
template<class Cell>
requires std::derived_from<Cell, platform::CollectionViewCell>
void registerCell(platform::CollectionView* collectionView)
{
    UITableViewExtension::registerReusable<Cell>(collectionView);
}

// A cell of the class for the item; anything else is a programming error and stops the program.
template<class Cell>
requires std::derived_from<Cell, platform::CollectionViewCell>
Cell* dequeueReusableCell(platform::CollectionView* collectionView, const platform::IndexPath& path)
{
    return UITableViewExtension::dequeueReusable<Cell>(collectionView, path);
}

} // namespace UICollectionViewExtension
