#include "platform/ui/CollectionViewFlowLayout.h"

#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

qreal clean(qreal v)
{
    return std::isfinite(v) && v > 0 ? v : 0;
}

} // namespace

// Lines are built on two axes: "along" runs the way the collection scrolls, "across" the way a line runs. A
// vertical layout has across = x, along = y; a horizontal one the reverse.
void CollectionViewFlowLayout::prepare()
{
    m_sections.clear();
    m_contentSize = {};
    CollectionView* cv = collectionView();
    if (!cv)
        return;
    CollectionViewDelegate* d = cv->collectionDelegate();
    const bool vertical = m_direction == ScrollDirection::vertical;
    const EdgeInsets viewInset = cv->contentInset();
    const QSizeF view = cv->frame().size();
    const qreal crossExtent = vertical ? std::max<qreal>(0, view.width() - viewInset.left - viewInset.right)
                                       : std::max<qreal>(0, view.height() - viewInset.top - viewInset.bottom);
    // (across, along, across size, along size) → content rectangle.
    auto rect = [vertical](qreal across, qreal along, qreal acrossSize, qreal alongSize) {
        return vertical ? QRectF(across, along, acrossSize, alongSize) : QRectF(along, across, alongSize, acrossSize);
    };
    auto acrossOf = [vertical](const QSizeF& s) { return clean(vertical ? s.width() : s.height()); };
    auto alongOf = [vertical](const QSizeF& s) { return clean(vertical ? s.height() : s.width()); };
    auto isEmpty = [](const QSizeF& s) { return s.width() <= 0 && s.height() <= 0; };

    qreal along = 0;
    const int sections = cv->numberOfSections();
    m_sections.resize(size_t(std::max(0, sections)));
    for (int s = 0; s < sections; ++s) {
        Section& sec = m_sections[size_t(s)];
        const qreal sectionStart = along;
        const EdgeInsets in = (d ? d->insetForSection(cv, this, s) : std::nullopt).value_or(m_sectionInset);
        const qreal lineSpacing
            = clean((d ? d->minimumLineSpacing(cv, this, s) : std::nullopt).value_or(m_lineSpacing));
        const qreal itemSpacing
            = clean((d ? d->minimumInteritemSpacing(cv, this, s) : std::nullopt).value_or(m_interitemSpacing));
        const QSizeF headerSize = (d ? d->referenceSizeForHeader(cv, this, s) : std::nullopt).value_or(m_headerSize);
        const QSizeF footerSize = (d ? d->referenceSizeForFooter(cv, this, s) : std::nullopt).value_or(m_footerSize);

        if (const qreal h = alongOf(headerSize); h > 0) {
            sec.header = CollectionViewLayoutAttributes::forSupplementary(
                CollectionView::elementKindSectionHeader, IndexPath(s, 0), rect(0, along, crossExtent, h));
            along += h;
        }
        const qreal insetAcrossStart = vertical ? in.left : in.top;
        const qreal insetAcrossEnd = vertical ? in.right : in.bottom;
        const qreal room = std::max<qreal>(0, crossExtent - insetAcrossStart - insetAcrossEnd);
        along += vertical ? in.top : in.left;

        // Sizes first, asked once each and in order.
        const int n = cv->numberOfItems(s);
        std::vector<QSizeF> sizes;
        sizes.reserve(size_t(std::max(0, n)));
        for (int i = 0; i < n; ++i) {
            const QSizeF size = (d ? d->sizeForItem(cv, this, IndexPath(s, i)) : std::nullopt).value_or(m_itemSize);
            sizes.emplace_back(clean(size.width()), clean(size.height()));
        }
        sec.items.reserve(sizes.size());
        size_t i = 0;
        bool firstLine = true;
        size_t previousCount = 0;
        while (i < sizes.size()) {
            // Gather a line: at least one item, then as many as fit with the minimum spacing.
            // An item of no size takes no room: no spacing, never a line of its own.
            size_t end = i;
            size_t count = 0;
            qreal used = 0;
            qreal thickness = 0;
            while (end < sizes.size()) {
                if (isEmpty(sizes[end])) {
                    ++end;
                    continue;
                }
                const qreal w = std::min(acrossOf(sizes[end]), room);
                const qreal next = count == 0 ? w : used + itemSpacing + w;
                if (count > 0 && next > room + 1e-6)
                    break;
                used = next;
                thickness = std::max(thickness, alongOf(sizes[end]));
                ++count;
                ++end;
            }
            // Empty items right after the line stay on it.
            while (end < sizes.size() && isEmpty(sizes[end]))
                ++end;
            if (!firstLine)
                along += lineSpacing;
            firstLine = false;
            const bool lastLine = end == sizes.size();
            qreal spacing = itemSpacing;
            qreal start = insetAcrossStart;
            switch (m_alignment) {
            case LineAlignment::justified:
                // The last line is spread only when it holds as many items as the line before it: a full
                // last row then stands in the columns of the rows above, a short one stays together.
                if (count > 1 && (!lastLine || (previousCount > 0 && count >= previousCount)))
                    spacing = itemSpacing + (room - used) / qreal(count - 1);
                break;
            case LineAlignment::leading:
                break;
            case LineAlignment::centered:
                start += (room - used) / 2;
                break;
            }
            qreal across = start;
            for (size_t k = i; k < end; ++k) {
                const qreal w = std::min(acrossOf(sizes[k]), room);
                const qreal h = alongOf(sizes[k]);
                // Items shorter than their line sit in its middle.
                sec.items.push_back(CollectionViewLayoutAttributes::forCell(
                    IndexPath(s, int(k)), rect(across, along + (thickness - h) / 2, w, h)));
                if (!isEmpty(sizes[k]))
                    across += w + spacing;
                sec.lineStart.push_back(along);
                sec.lineEnd.push_back(along + thickness);
            }
            along += thickness;
            previousCount = count;
            i = end;
        }
        along += vertical ? in.bottom : in.right;
        if (const qreal h = alongOf(footerSize); h > 0) {
            sec.footer = CollectionViewLayoutAttributes::forSupplementary(
                CollectionView::elementKindSectionFooter, IndexPath(s, 0), rect(0, along, crossExtent, h));
            along += h;
        }
        sec.extent = rect(0, sectionStart, crossExtent, along - sectionStart);
    }
    m_contentSize = vertical ? QSizeF(crossExtent, along) : QSizeF(along, crossExtent);
}

QList<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElements(const QRectF& rect) const
{
    QList<CollectionViewLayoutAttributes> out;
    const bool vertical = m_direction == ScrollDirection::vertical;
    auto meets = [&rect](const QRectF& r) { return r.width() > 0 && r.height() > 0 && r.intersects(rect); };
    for (const Section& sec : m_sections) {
        const qreal secStart = vertical ? sec.extent.top() : sec.extent.left();
        const qreal secEnd = vertical ? sec.extent.bottom() : sec.extent.right();
        const qreal rectStart = vertical ? rect.top() : rect.left();
        const qreal rectEnd = vertical ? rect.bottom() : rect.right();
        if (secEnd <= rectStart)
            continue;
        if (secStart >= rectEnd)
            break;
        if (sec.header && meets(sec.header->frame))
            out << *sec.header;
        // Lines run along the scroll axis in order, so the first item that can meet the rect is found by halving.
        const size_t first
            = size_t(std::upper_bound(sec.lineEnd.begin(), sec.lineEnd.end(), rectStart) - sec.lineEnd.begin());
        for (size_t k = first; k < sec.items.size(); ++k) {
            if (sec.lineStart[k] >= rectEnd)
                break;
            if (meets(sec.items[k].frame))
                out << sec.items[k];
        }
        if (sec.footer && meets(sec.footer->frame))
            out << *sec.footer;
    }
    return out;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItem(
    const IndexPath& path) const
{
    if (path.section < 0 || path.section >= int(m_sections.size()))
        return std::nullopt;
    const auto& items = m_sections[size_t(path.section)].items;
    if (path.row < 0 || path.row >= int(items.size()))
        return std::nullopt;
    return items[size_t(path.row)];
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForSupplementaryView(
    const QString& kind, const IndexPath& path) const
{
    if (path.section < 0 || path.section >= int(m_sections.size()))
        return std::nullopt;
    const Section& sec = m_sections[size_t(path.section)];
    if (kind == CollectionView::elementKindSectionHeader)
        return sec.header;
    if (kind == CollectionView::elementKindSectionFooter)
        return sec.footer;
    return std::nullopt;
}

bool CollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(const QSizeF& oldSize, const QSizeF& newSize) const
{
    return m_direction == ScrollDirection::vertical ? oldSize.width() != newSize.width()
                                                    : oldSize.height() != newSize.height();
}

} // namespace platform
