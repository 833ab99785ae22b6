#pragma once

#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/Geometry.h"

#include <vector>

namespace platform {

// Items in lines that wrap: rows filling the width for a vertical collection, columns filling the height for a
// horizontal one; an item of no size takes no room. Sizes, insets, spacing and header/footer sizes come from the
// collection's delegate where it answers, from the layout's properties otherwise. Each item's size is asked once per
// pass, in order.
class CollectionViewFlowLayout : public CollectionViewLayout
{
public:
    enum class ScrollDirection { vertical, horizontal };
    // How a line that does not fill the width spreads its items. Justified spreads the spare room between the
    // items of every full line; the last line of a section keeps the minimum spacing from the leading edge.
    enum class LineAlignment { justified, leading, centered };

    ScrollDirection scrollDirection() const { return m_direction; }
    void setScrollDirection(ScrollDirection d)
    {
        m_direction = d;
        invalidateLayout();
    }
    QSizeF itemSize() const { return m_itemSize; }
    void setItemSize(const QSizeF& s)
    {
        m_itemSize = s;
        invalidateLayout();
    }
    qreal minimumLineSpacing() const { return m_lineSpacing; }
    void setMinimumLineSpacing(qreal s)
    {
        m_lineSpacing = s;
        invalidateLayout();
    }
    qreal minimumInteritemSpacing() const { return m_interitemSpacing; }
    void setMinimumInteritemSpacing(qreal s)
    {
        m_interitemSpacing = s;
        invalidateLayout();
    }
    EdgeInsets sectionInset() const { return m_sectionInset; }
    void setSectionInset(const EdgeInsets& i)
    {
        m_sectionInset = i;
        invalidateLayout();
    }
    // Header and footer: the height counts for a vertical layout, the width for a horizontal one.
    QSizeF headerReferenceSize() const { return m_headerSize; }
    void setHeaderReferenceSize(const QSizeF& s)
    {
        m_headerSize = s;
        invalidateLayout();
    }
    QSizeF footerReferenceSize() const { return m_footerSize; }
    void setFooterReferenceSize(const QSizeF& s)
    {
        m_footerSize = s;
        invalidateLayout();
    }
    LineAlignment lineAlignment() const { return m_alignment; }
    void setLineAlignment(LineAlignment a)
    {
        m_alignment = a;
        invalidateLayout();
    }

    void prepare() override;
    QSizeF contentSize() const override { return m_contentSize; }
    QList<CollectionViewLayoutAttributes> layoutAttributesForElements(const QRectF& rect) const override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath& path) const override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryView(
        const QString& kind, const IndexPath& path) const override;
    // A horizontal strip scrolls across its length only; a vertical list down only: a change of the other
    // extent needs a new pass, as does a change of the scrolled one only when lines wrap differently.
    bool shouldInvalidateLayoutForBoundsChange(const QSizeF& oldSize, const QSizeF& newSize) const override;

private:
    struct Section
    {
        QRectF extent; // the whole section, header to footer
        std::optional<CollectionViewLayoutAttributes> header;
        std::optional<CollectionViewLayoutAttributes> footer;
        std::vector<CollectionViewLayoutAttributes> items;
        // Per item, where its line starts and ends along the scroll axis: never decreasing, so searchable.
        std::vector<qreal> lineStart;
        std::vector<qreal> lineEnd;
    };

    ScrollDirection m_direction = ScrollDirection::vertical;
    QSizeF m_itemSize { 50, 50 };
    qreal m_lineSpacing = 10;
    qreal m_interitemSpacing = 10;
    EdgeInsets m_sectionInset;
    QSizeF m_headerSize;
    QSizeF m_footerSize;
    LineAlignment m_alignment = LineAlignment::justified;

    std::vector<Section> m_sections;
    QSizeF m_contentSize;
};

} // namespace platform
