#pragma once

#include "platform/ui/IndexPath.h"

#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class CollectionView;
class ScrollView;
class TableView;
class TableViewCell;
class View;
} // namespace platform

// Sizing of the chip cells that flow in rows (property types, tags, the chart reorder list).
namespace CollectionViewExtension {

// The bounding size of the text in the font within `maxSize`.
QSizeF sizeOfCell(const QString& text, const QFont& font, const QSizeF& maxSize);
QSizeF sizeOfCell(const QString& text); // the semibold 12-point font, within the search form's chip size
QList<QSizeF> estimateCellSizes(const QStringList& texts, const QSizeF& maxSize);
QList<QSizeF> estimateCellSizes(const QStringList& texts);
// How many rows cells of these widths fill, flowing left to right 10 points apart.
double numberOfRows(double viewWidth, const QList<double>& cellWidths);

// The item under the control's top-left corner; none when no item is there.
std::optional<platform::IndexPath> indexPathForControl(
    const platform::CollectionView* collectionView, const platform::View* control);
// Scrolls, animated, until the section's last item rests at the bottom; an empty section stays put.
void scrollToBottom(platform::CollectionView* collectionView, int section);
// The tag collection form: the row spacing is the flow layout's inter-item spacing; another
// layout counts as one row.
void setTagContainerContentInset(platform::CollectionView* collectionView, double height);

} // namespace CollectionViewExtension

// Lists of rows and the controls inside them.
namespace TableViewExtension {

// The row under the control's top-left corner; none when no row is there.
std::optional<platform::IndexPath> indexPathForControl(
    const platform::TableView* tableView, const platform::View* control);
// Scrolls, animated, until the section's last row rests at the bottom; an empty section stays put.
void scrollToBottom(platform::TableView* tableView, int section);

} // namespace TableViewExtension

// The tag list's bubble container.
namespace TagContainerExtension {

// Centres one row of bubbles (TagListView's cell height) vertically in a container of `height` without scrolling; a
// taller container laid out in rows (`rowSpacing` set) centres two rows and scrolls.
void setTagContainerContentInset(platform::ScrollView* container, double height, std::optional<double> rowSpacing);

} // namespace TagContainerExtension

namespace TableViewCellExtension {

// Moves `containerView` to `toFrame` (ease out), then springs it back to `fromFrame`; each half
// takes half a second times `speedFactor` (at least 0.1). The cell itself does not move.
void bounceFromFrame(
    const QRectF& fromFrame, const QRectF& toFrame, platform::View* containerView, double speedFactor = 1.0);
// Hidden, the separator is pushed out of sight past the cell's width.
void showSeparator(platform::TableViewCell* cell, bool show, double padding = 0);

} // namespace TableViewCellExtension

// Tilt-driven parallax. Desktop machines have no tilt sensor, so these describe the effect and
// nothing applies it.
namespace MotionEffectExtension {

enum class TiltAxis { horizontal, vertical };

struct MotionEffect
{
    TiltAxis axis = TiltAxis::horizontal;
    QString keyPath;
    double minimumRelativeValue = 0;
    double maximumRelativeValue = 0;
    QList<MotionEffect> group; // set for a group, in order
};

MotionEffect motion(TiltAxis axis, double strength, const QString& keyPath);
MotionEffect horizontalShift(double strength);
MotionEffect shadowShift(double strength);
MotionEffect bidirectionalShift(double strength);

} // namespace MotionEffectExtension
