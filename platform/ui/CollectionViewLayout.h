#pragma once

#include "platform/ui/CollectionViewLayoutAttributes.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QSizeF>

#include <functional>
#include <optional>

namespace platform {

class CollectionView;
class CollectionReusableView;

// Decides where the elements of a collection go. The collection calls prepare() once per layout pass (after a
// reload, an update or a size change), then asks for the content size and for the elements in the visible rect.
class CollectionViewLayout
{
public:
    virtual ~CollectionViewLayout() = default;

    CollectionView* collectionView() const { return m_collectionView; }

    virtual void prepare() { }
    virtual QSizeF contentSize() const = 0;
    // Every element whose frame meets `rect`, in drawing order (the collection then orders by zIndex).
    virtual QList<CollectionViewLayoutAttributes> layoutAttributesForElements(const QRectF& rect) const = 0;
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath& path) const = 0;
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryView(
        const QString& /*kind*/, const IndexPath& /*path*/) const
    {
        return std::nullopt;
    }
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForDecorationView(
        const QString& /*kind*/, const IndexPath& /*path*/) const
    {
        return std::nullopt;
    }
    // Where a scroll released at `velocity` (points/ms) should come to rest; layouts that snap move it.
    virtual QPointF targetContentOffset(const QPointF& proposed, const QPointF& /*velocity*/) const { return proposed; }
    // Whether a change of the collection's size needs a new pass; by default any change of size does.
    virtual bool shouldInvalidateLayoutForBoundsChange(const QSizeF& oldSize, const QSizeF& newSize) const
    {
        return oldSize != newSize;
    }

    // Asks the collection for a new layout pass on its next layout.
    void invalidateLayout();

    // Decoration views are the layout's own: it names the kind and how to make one.
    void registerDecorationView(const QString& kind, std::function<CollectionReusableView*()> factory)
    {
        m_decorationFactories.insert(kind, std::move(factory));
    }
    std::function<CollectionReusableView*()> decorationFactory(const QString& kind) const
    {
        return m_decorationFactories.value(kind);
    }

private:
    friend class CollectionView;
    CollectionView* m_collectionView = nullptr;
    QHash<QString, std::function<CollectionReusableView*()>> m_decorationFactories;
};

} // namespace platform
