#pragma once

#include "platform/ui/IndexPath.h"

#include <QRectF>
#include <QString>

namespace platform {

// Where one element of a collection goes: an item cell, a supplementary view (header, footer) or a decoration
// view, each named by its category, kind and index path. Frames are in content coordinates.
struct CollectionViewLayoutAttributes
{
    enum class Category { cell, supplementaryView, decorationView };

    Category category = Category::cell;
    QString elementKind; // empty for cells
    IndexPath indexPath;
    QRectF frame;
    int zIndex = 0; // higher draws above; ties keep the layout's order
    qreal alpha = 1;
    bool hidden = false;

    static CollectionViewLayoutAttributes forCell(const IndexPath& path, const QRectF& frame = {})
    {
        return { Category::cell, {}, path, frame };
    }
    static CollectionViewLayoutAttributes forSupplementary(
        const QString& kind, const IndexPath& path, const QRectF& frame = {})
    {
        return { Category::supplementaryView, kind, path, frame };
    }
    static CollectionViewLayoutAttributes forDecoration(
        const QString& kind, const IndexPath& path, const QRectF& frame = {})
    {
        return { Category::decorationView, kind, path, frame };
    }
};

} // namespace platform
