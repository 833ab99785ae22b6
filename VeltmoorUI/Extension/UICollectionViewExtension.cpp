#include "VeltmoorUI/Extension/UICollectionViewExtension.h"

#include "VeltmoorUtils/Extension/ViewHelpers.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/View.h"

#include <QHashFunctions>

#include <unordered_map>

namespace UICollectionViewExtension {

QSizeF sizeOfCell(const QString& text, const QFont& font, const QSizeF& maxSize)
{
    // Rows are sized from these estimates on every reload and layout pass, and the texts repeat:
    // each is measured once per font and bound. Main thread only, as every view; bounded so a long
    // session does not grow it without end.
    // The font itself keys it: its key() is a text written out anew at every call, which cost more
    // than the look-up (a search form asks for every tag's size on every pass).
    struct Key
    {
        QString text;
        QFont font;
        QSizeF maxSize;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash
    {
        size_t operator()(const Key& k) const noexcept
        {
            return qHashMulti(0, k.text, k.font, k.maxSize.width(), k.maxSize.height());
        }
    };
    static std::unordered_map<Key, QSizeF, KeyHash> sizes;
    Key key { text, font, maxSize };
    if (const auto found = sizes.find(key); found != sizes.end())
        return found->second;
    if (sizes.size() > 8192)
        sizes.clear();
    const QSizeF size = CGSize::estimateSize(text, font, maxSize);
    sizes.emplace(std::move(key), size);
    return size;
}

QList<QSizeF> estimateCellSizes(const QStringList& texts, const QFont& font, const QSizeF& maxSize)
{
    QList<QSizeF> sizes;
    sizes.reserve(texts.size());
    for (const QString& text : texts)
        sizes.append(sizeOfCell(text, font, maxSize));
    return sizes;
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

std::optional<platform::IndexPath> indexPathForControl(
    const platform::CollectionView* collectionView, const platform::View* control)
{
    if (!collectionView || !control || !collectionView->contentView())
        return std::nullopt;
    const QPointF origin = control->convertPoint(control->bounds().topLeft(), collectionView->contentView());
    return collectionView->indexPathForItem(origin);
}

void scrollToBottom(platform::CollectionView* collectionView, int section)
{
    if (!collectionView || section < 0 || section >= collectionView->numberOfSections())
        return;
    const int items = collectionView->numberOfItems(section);
    if (items < 1)
        return;
    collectionView->scrollToItem(
        platform::IndexPath(section, items - 1), platform::CollectionView::ScrollPosition::bottom, true);
}

void setTagContainerContentInset(platform::CollectionView* collectionView, double height, double rowHeight)
{
    if (!collectionView)
        return;
    platform::EdgeInsets insets;
    insets.top = (height - rowHeight) * 0.5;
    bool scrolls = false;
    if (height > rowHeight) {
        if (auto* flow = dynamic_cast<platform::CollectionViewFlowLayout*>(collectionView->collectionViewLayout())) {
            insets.top = insets.bottom = (height - (2 * rowHeight + flow->minimumInteritemSpacing())) * 0.5;
            scrolls = true;
        }
    }
    collectionView->setScrollEnabled(scrolls);
    collectionView->setContentInset(insets);
}

} // namespace UICollectionViewExtension
