#include "Veltmoor/Extension/CollectionViewHelpers.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsSearchTable.h"

#include "VeltmoorUtils/Extension/ViewHelpers.h"

namespace CollectionViewExtension {

QSizeF sizeOfCell(const QString& text, const QFont& font, const QSizeF& maxSize)
{
    return CGSize::estimateSize(text, font, maxSize);
}

QSizeF sizeOfCell(const QString& text)
{
    return sizeOfCell(text, Constants::Fonts::semiBold12Font(), UIConstants::SearchTable::Cell::maxCellSize);
}

QList<QSizeF> estimateCellSizes(const QStringList& texts, const QSizeF& maxSize)
{
    QList<QSizeF> sizes;
    sizes.reserve(texts.size());
    for (const QString& text : texts)
        sizes.append(sizeOfCell(text, Constants::Fonts::semiBold12Font(), maxSize));
    return sizes;
}

QList<QSizeF> estimateCellSizes(const QStringList& texts)
{
    return estimateCellSizes(texts, UIConstants::SearchTable::Cell::maxCellSize);
}

double numberOfRows(double viewWidth, const QList<double>& cellWidths)
{
    constexpr double spacing = 10;
    double rows = 0;
    double remaining = 0;
    for (const double width : cellWidths) {
        const double needed = width + spacing;
        // A cell fits when only its trailing spacing would overflow the row.
        if (remaining - needed < -spacing) {
            rows += 1;
            remaining = viewWidth;
        }
        remaining -= needed;
    }
    return rows;
}

} // namespace CollectionViewExtension
