#include "Veltmoor/TesselCalendar/TesselCalendar/CalendarView/CalendarFlowLayout.h"

#include "platform/ui/CollectionView.h"

QSizeF CalendarFlowLayout::pageSize() const
{
    const platform::CollectionView* view = collectionView();
    return view ? view->frame().size() : QSizeF();
}

void CalendarFlowLayout::applyLayoutAttributes(platform::CollectionViewLayoutAttributes& attributes) const
{
    if (attributes.category != platform::CollectionViewLayoutAttributes::Category::cell)
        return;
    if (!collectionView())
        return;
    const QSizeF item = itemSize();
    const int index = attributes.indexPath.item();
    double x = (index % 7) * item.width();
    double y = (index / 7) * item.height();
    if (scrollDirection() == ScrollDirection::horizontal)
        x += attributes.indexPath.section * pageSize().width();
    else
        y += attributes.indexPath.section * pageSize().height();
    attributes.frame = QRectF(QPointF(x, y), item);
}

void CalendarFlowLayout::prepare()
{
    // Nothing to pack: the grid places each item from its index alone, and the calendar has no headers.
    // (Packing the flow would cost a pass over every day of every month of a span of decades.)
}

QSizeF CalendarFlowLayout::contentSize() const
{
    const platform::CollectionView* view = collectionView();
    if (!view)
        return CollectionViewFlowLayout::contentSize();
    // One page per month, whatever the flow would pack: its columns of six can come out at five when the
    // item height is a rounded sixth of the page.
    const QSizeF page = pageSize();
    const int sections = view->numberOfSections();
    return scrollDirection() == ScrollDirection::horizontal ? QSizeF(page.width() * sections, page.height())
                                                            : QSizeF(page.width(), page.height() * sections);
}

QList<platform::CollectionViewLayoutAttributes> CalendarFlowLayout::layoutAttributesForElements(
    const QRectF& rect) const
{
    QList<platform::CollectionViewLayoutAttributes> result;
    const platform::CollectionView* view = collectionView();
    if (!view)
        return result;
    // Which items come back depends on their grid place only, never on how the base flow packed them.
    const QSizeF page = pageSize();
    const bool horizontal = scrollDirection() == ScrollDirection::horizontal;
    const double extent = horizontal ? page.width() : page.height();
    const int sections = view->numberOfSections();
    int first = 0;
    int last = sections - 1;
    if (extent > 0) {
        first = std::max(0, int(std::floor((horizontal ? rect.left() : rect.top()) / extent)));
        last = std::min(sections - 1, int(std::floor((horizontal ? rect.right() : rect.bottom()) / extent)));
    }
    for (int section = first; section <= last; ++section) {
        const int items = view->numberOfItems(section);
        for (int item = 0; item < items; ++item) {
            auto attributes = platform::CollectionViewLayoutAttributes::forCell(platform::IndexPath(section, item));
            applyLayoutAttributes(attributes);
            if (attributes.frame.intersects(rect))
                result << attributes;
        }
    }
    return result;
}

std::optional<platform::CollectionViewLayoutAttributes> CalendarFlowLayout::layoutAttributesForItem(
    const platform::IndexPath& path) const
{
    const platform::CollectionView* view = collectionView();
    if (!view || path.section < 0 || path.section >= view->numberOfSections() || path.item() < 0
        || path.item() >= view->numberOfItems(path.section))
        return std::nullopt;
    auto attributes = platform::CollectionViewLayoutAttributes::forCell(path);
    applyLayoutAttributes(attributes);
    return attributes;
}
