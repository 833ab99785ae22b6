#pragma once

#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Sizing of the chip cells that flow in rows (property types, tags, the chart reorder list).
namespace CollectionViewExtension {

// The bounding size of the text in the font within `maxSize`.
QSizeF sizeOfCell(const QString& text, const QFont& font, const QSizeF& maxSize);
QSizeF sizeOfCell(const QString& text); // the semibold 12-point font, within the search form's chip size
QList<QSizeF> estimateCellSizes(const QStringList& texts, const QSizeF& maxSize);
QList<QSizeF> estimateCellSizes(const QStringList& texts);
// How many rows cells of these widths fill, flowing left to right 10 points apart.
double numberOfRows(double viewWidth, const QList<double>& cellWidths);

} // namespace CollectionViewExtension
