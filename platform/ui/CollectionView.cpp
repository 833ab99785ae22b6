/*
 * Shows what a layout describes by realising views for the elements that meet the visible
 * rectangle and pooling the views that leave it. A load runs in a fixed order: readCounts asks the
 * data source for its counts, ensureLayout prepares the layout and sets the content size, and tile
 * matches the views to the layout's answer through realise and recycle. Scrolling, resizing, batch
 * updates and interactive moves change some state and then end in tile. m_realised, keyed by
 * category, kind and path, records what is on screen, with cells under the path of their item
 * rather than their slot.
 */
#include "platform/ui/CollectionView.h"

#include "platform/ui/HardwareKeys.h"

#include "platform/ui/Animation.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/CollectionViewDisappearingItems.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Identifier of the built-in cell that init registers and realise falls back on when the data
// source gives no cell.
const QString plainCellId = QStringLiteral("_plain");
// Dynamic property that names the pool a view returns to; recycle reads it, and a view without it
// is not pooled.
const char* const poolKeyProperty = "_collectionPoolKey";

// The prefixes keep the three categories apart in one pool table: a cell "a" goes under "cell/a",
// a header "a" of kind "h" under "supplementary/h/a".
QString cellPoolKey(const QString& identifier)
{
    return QStringLiteral("cell/") + identifier;
}

QString supplementaryPoolKey(const QString& kind, const QString& identifier)
{
    return QStringLiteral("supplementary/") + kind + QLatin1Char('/') + identifier;
}

QString decorationPoolKey(const QString& kind)
{
    return QStringLiteral("decoration/") + kind;
}

} // namespace

// Hears the scroll view's callbacks so the layout can move where a release comes to rest, then passes them on.
class CollectionView::ScrollForwarder : public ScrollViewDelegate
{
public:
    explicit ScrollForwarder(CollectionView* view)
        : m_view(view)
    {
    }
    void scrollViewDidScroll(ScrollView* s) override
    {
        // The app's delegate is looked up at each callback, so a change through setDelegate takes
        // effect without touching the scroll view.
        if (auto* d = m_view->m_collectionDelegate.get())
            d->scrollViewDidScroll(s);
    }
    void scrollViewWillBeginDragging(ScrollView* s) override
    {
        if (auto* d = m_view->m_collectionDelegate.get())
            d->scrollViewWillBeginDragging(s);
    }
    void scrollViewWillEndDragging(ScrollView* s, QPointF velocity, QPointF* target) override
    {
        // Paging already chose a page; otherwise the layout may snap.
        if (!s->isPagingEnabled() && m_view->m_layout) {
            // A layout may answer with a coordinate that is not finite; the target the scroll view
            // worked out then stands.
            const QPointF snapped = m_view->m_layout->targetContentOffset(*target, velocity);
            if (std::isfinite(snapped.x()) && std::isfinite(snapped.y()))
                *target = snapped;
        }
        // The app's delegate hears last, with the snapped target, and can still change it through
        // the pointer.
        if (auto* d = m_view->m_collectionDelegate.get())
            d->scrollViewWillEndDragging(s, velocity, target);
    }
    void scrollViewDidEndDragging(ScrollView* s, bool decelerate) override
    {
        if (auto* d = m_view->m_collectionDelegate.get())
            d->scrollViewDidEndDragging(s, decelerate);
    }
    void scrollViewDidEndDecelerating(ScrollView* s) override
    {
        if (auto* d = m_view->m_collectionDelegate.get())
            d->scrollViewDidEndDecelerating(s);
    }
    void scrollViewDidEndScrollingAnimation(ScrollView* s) override
    {
        if (auto* d = m_view->m_collectionDelegate.get())
            d->scrollViewDidEndScrollingAnimation(s);
    }

private:
    // The collection view holds this forwarder in m_forwarder, so a plain back pointer is enough.
    CollectionView* m_view;
};

CollectionView::CollectionView(std::unique_ptr<CollectionViewLayout> layout, QWidget* parent)
    : ScrollView(parent)
    , m_layout(std::move(layout))
{
    init();
}

CollectionView::CollectionView(const QRectF& frame, std::unique_ptr<CollectionViewLayout> layout, QWidget* parent)
    : ScrollView(frame, parent)
    , m_layout(std::move(layout))
{
    init();
}

CollectionView::~CollectionView()
{
    resignFocusWithin();
    // Both links back to this view are cut while it still exists. The base scroll view is
    // destroyed after m_forwarder, so it must not keep the forwarder's address.
    if (m_layout)
        m_layout->m_collectionView = nullptr;
    ScrollView::setDelegate(nullptr);
}

void CollectionView::init()
{
    setBackgroundColor(Qt::white);
    m_forwarder = std::make_unique<ScrollForwarder>(this);
    // The call is qualified because this class's own setDelegate takes the app's delegate, which
    // the forwarder reaches through m_collectionDelegate.
    ScrollView::setDelegate(m_forwarder.get());
    if (m_layout)
        m_layout->m_collectionView = this;
    registerCell(plainCellId, [] { return new CollectionViewCell(); });
    m_tap = new TapGestureRecognizer([this](GestureRecognizer& g) {
        // Acts once the tap has ended, with the location in content coordinates, the space the
        // layout's frames use.
        if (g.state() == GestureRecognizer::State::ended)
            handleTap(g.location(contentView()));
    });
    m_tap->setCancelsTouchesInView(false);
    // The selection is the view's own handling of a tap: a recogniser the app attaches to the view goes first.
    m_tap->setProperty("platformViewsOwnHandling", true);
    addGestureRecognizer(m_tap);
}

void CollectionView::setCollectionViewLayout(std::unique_ptr<CollectionViewLayout> layout)
{
    // The old layout is detached before the assignment below destroys it. The counts and the
    // selection stay as they are; the views and the layout are what is made again.
    if (m_layout)
        m_layout->m_collectionView = nullptr;
    m_layout = std::move(layout);
    if (m_layout)
        m_layout->m_collectionView = this;
    // Decoration kinds belong to the old layout; start the screen afresh.
    clearRealised();
    invalidateLayout();
}

void CollectionView::setDataSource(CollectionViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    // With m_loaded down, tile does nothing and the next layout pass runs a full reloadData, which
    // also empties the selection.
    m_loaded = false;
    setNeedsLayout();
}

void CollectionView::setDelegate(CollectionViewDelegate* delegate)
{
    m_collectionDelegate = delegate;
    // A new delegate forces a full reload too, so it hears willDisplayCell for the cells realised
    // afresh. The cells recycled in that reload are reported to it as well, not to the old
    // delegate.
    m_loaded = false;
    setNeedsLayout();
}

// ---- Reuse

void CollectionView::registerCell(const QString& identifier, std::function<CollectionViewCell*()> factory)
{
    m_cellFactories.insert(identifier, std::move(factory));
}

void CollectionView::registerSupplementaryView(
    const QString& kind, const QString& identifier, std::function<CollectionReusableView*()> factory)
{
    m_supplementaryFactories.insert(supplementaryPoolKey(kind, identifier), std::move(factory));
}

// Takes the last pooled cell, or makes one with the registered factory; with neither, it warns and
// returns null. The index path plays no part in the choice. A new cell is tagged with its pool key
// and parked in the content view, hidden until realise shows it.
CollectionViewCell* CollectionView::dequeueReusableCell(const QString& identifier, const IndexPath&)
{
    const QString key = cellPoolKey(identifier);
    auto pool = m_pool.find(key);
    if (pool != m_pool.end() && !pool->isEmpty()) {
        auto* cell = static_cast<CollectionViewCell*>(pool->takeLast());
        // Selection and highlight belong to the item the cell last showed, so they are cleared
        // before reuse; realise sets the selection again from m_selected.
        cell->setSelected(false);
        cell->setHighlighted(false);
        cell->prepareForReuse();
        return cell;
    }
    auto factory = m_cellFactories.constFind(identifier);
    CollectionViewCell* cell = factory != m_cellFactories.constEnd() && *factory ? (*factory)() : nullptr;
    if (!cell) {
        qWarning("CollectionView: could not dequeue a cell with identifier %s", qPrintable(identifier));
        return nullptr;
    }
    ++m_cellsCreated;
    cell->setReuseIdentifier(identifier);
    cell->setProperty(poolKeyProperty, key);
    contentView()->addSubview(cell);
    cell->parkForReuse();
    return cell;
}

// Works as for cells, except that the pool key, made of kind and identifier, is also the factory's
// key: a factory registered for one kind is not found under another.
CollectionReusableView* CollectionView::dequeueReusableSupplementaryView(
    const QString& kind, const QString& identifier, const IndexPath&)
{
    const QString key = supplementaryPoolKey(kind, identifier);
    auto pool = m_pool.find(key);
    if (pool != m_pool.end() && !pool->isEmpty()) {
        CollectionReusableView* view = pool->takeLast();
        view->prepareForReuse();
        return view;
    }
    auto factory = m_supplementaryFactories.constFind(key);
    CollectionReusableView* view = factory != m_supplementaryFactories.constEnd() && *factory ? (*factory)() : nullptr;
    if (!view) {
        qWarning(
            "CollectionView: could not dequeue a %s view with identifier %s", qPrintable(kind), qPrintable(identifier));
        return nullptr;
    }
    view->setReuseIdentifier(identifier);
    view->setProperty(poolKeyProperty, key);
    contentView()->addSubview(view);
    view->parkForReuse();
    return view;
}

// ---- Data and layout passes

int CollectionView::numberOfItems(int section) const
{
    // Answers from the counts last read, not from the data source, so it agrees with the cells on
    // screen until a reload or a batch. A section out of range has 0 items.
    return section >= 0 && section < int(m_counts.size()) ? m_counts[size_t(section)] : 0;
}

// Without a data source there are no sections, and a negative answer counts as 0, so later range
// checks can rely on counts of 0 or more.
void CollectionView::readCounts()
{
    m_counts.clear();
    const int sections = m_dataSource ? std::max(0, m_dataSource->numberOfSections(this)) : 0;
    for (int s = 0; s < sections; ++s)
        m_counts.push_back(std::max(0, m_dataSource->numberOfItems(this, s)));
}

// Marks the layout stale without preparing it. Several calls in a row therefore cost one prepare,
// at the next layout pass or the next ensureLayout.
void CollectionView::invalidateLayout()
{
    m_layoutValid = false;
    setNeedsLayout();
}

// Prepares the layout at most once per invalidation and passes its content size to the scroll
// view; without a layout it does nothing.
void CollectionView::ensureLayout()
{
    if (m_layoutValid || !m_layout)
        return;
    // Set before prepare and setContentSize, so that a call leading back here returns at once
    // instead of recursing.
    m_layoutValid = true;
    // Kept for boundsSizeDidChange, which compares the new size with the one the layout was last
    // prepared for.
    m_layoutSize = frame().size();
    m_layout->prepare();
    QSizeF size = m_layout->contentSize();
    // An infinite, NaN or negative extent becomes 0, so the scroll range is worked out from usable
    // numbers.
    if (!std::isfinite(size.width()) || size.width() < 0)
        size.setWidth(0);
    if (!std::isfinite(size.height()) || size.height() < 0)
        size.setHeight(0);
    setContentSize(size);
}

void CollectionView::clampOffsetToContent()
{
    // The inner max covers content smaller than the view, where the maximum offset can fall below
    // the minimum, and std::clamp is undefined for reversed bounds. With a minimum of 0 and a
    // maximum of -100, the upper bound becomes 0 and the offset settles at 0.
    const QPointF clamped(std::clamp(contentOffset().x(), minimumContentOffset().x(),
                              std::max(minimumContentOffset().x(), maximumContentOffset().x())),
        std::clamp(contentOffset().y(), minimumContentOffset().y(),
            std::max(minimumContentOffset().y(), maximumContentOffset().y())));
    // During a drag the finger decides the offset, so it is not pulled back here.
    if (!isDragging() && clamped != contentOffset())
        applyOffset(clamped);
}

void CollectionView::reloadData()
{
    // An interactive move holds paths into the old data, so it is dropped before anything is read
    // again.
    m_moving.reset();
    m_movingCell = nullptr;
    // Views go back to their pools before the new cells are asked for, so those can reuse them.
    clearRealised();
    m_selected.clear();
    // Raised before the layout and offset steps, because contentOffsetDidChange and tile ignore a
    // view that is not loaded. The counts come before the layout, whose prepare may ask for them,
    // and the clamp before tile, so that the visible rectangle is the final one.
    m_loaded = true;
    readCounts();
    m_layoutValid = false;
    ensureLayout();
    clampOffsetToContent();
    tile();
}

void CollectionView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    // The first pass, and the one after a change of data source or delegate, loads everything;
    // reloadData tiles by itself.
    if (!m_loaded) {
        reloadData();
        return;
    }
    ensureLayout();
    tile();
}

void CollectionView::boundsSizeDidChange()
{
    if (!m_loaded || !m_layout)
        return;
    // A layout that declines keeps its positions, yet tile still has to run below, since a larger
    // view uncovers more elements.
    if (m_layout->shouldInvalidateLayoutForBoundsChange(m_layoutSize, frame().size())) {
        m_layoutValid = false;
        ensureLayout();
        clampOffsetToContent();
    }
    tile();
}

void CollectionView::contentOffsetDidChange()
{
    if (m_loaded)
        tile();
}

// ---- Realising elements

IndexPath CollectionView::dataPath(const IndexPath& shown) const
{
    // Maps a slot of the layout to the item shown there while another is dragged. Without a move,
    // or in another section, slot and item are the same.
    if (!m_moving || shown.section != m_moving->from.section || m_moving->target.section != m_moving->from.section)
        return shown;
    const int from = m_moving->from.row;
    const int target = m_moving->target.row;
    if (shown.row == target)
        return m_moving->from;
    // The list with the moving item taken out, then put back in at the target.
    const int without = shown.row < target ? shown.row : shown.row - 1;
    // With from 1 and target 3, slots 0 to 4 show items 0, 2, 3, 1, 4. Slot 2 lies before the
    // target, so it stays 2 in the list without the item, and as 2 is not below 1 it stands for
    // item 3.
    return IndexPath(shown.section, without < from ? without : without + 1);
}

// Brings the views in line with the layout: collects the wanted elements, recycles those that
// left, updates or realises the rest in drawing order, and last puts the dragged cell under the
// finger.
void CollectionView::tile()
{
    // Delegate and data source calls made below may scroll or lay out the view and lead back here;
    // m_tiling turns such a nested pass away while m_realised is being changed.
    if (m_tiling || !m_loaded || !m_layout)
        return;
    m_tiling = true;
    ensureLayout();
    // Read after ensureLayout, since a new content size may affect what is visible.
    const QRectF visible = visibleContentRect();
    const QList<CollectionViewLayoutAttributes> all = m_layout->layoutAttributesForElements(visible);

    std::vector<std::pair<Key, CollectionViewLayoutAttributes>> wanted;
    wanted.reserve(size_t(all.size()));
    QHash<Key, int> wantedIndex;
    for (const CollectionViewLayoutAttributes& a : all) {
        // The negated test also drops NaN sizes, because NaN > 0 is false.
        if (!(a.frame.width() > 0 && a.frame.height() > 0) || !a.frame.intersects(visible))
            continue;
        Key key { a.category, a.elementKind, a.indexPath };
        if (a.category == CollectionViewLayoutAttributes::Category::cell) {
            // Keyed by item, a cell keeps its view while the slots shift around a dragged one. A
            // path outside the counts is skipped, so the data source is not asked for an item it
            // did not report.
            key.path = dataPath(a.indexPath);
            if (key.path.section < 0 || key.path.section >= int(m_counts.size()) || key.path.row < 0
                || key.path.row >= m_counts[size_t(key.path.section)])
                continue;
        }
        // If the layout names an element twice, the first answer wins: one view cannot stand in
        // two places.
        if (wantedIndex.contains(key))
            continue;
        wantedIndex.insert(key, int(wanted.size()));
        wanted.emplace_back(key, a);
    }

    // Elements that left go back to their pools first, so the new ones can take them.
    const bool moving = m_moving.has_value();
    for (auto it = m_realised.begin(); it != m_realised.end();) {
        // The dragged cell follows the finger, so it stays realised even when its slot has
        // scrolled out of sight.
        const bool isMovingCell = moving && it.key().category == CollectionViewLayoutAttributes::Category::cell
            && it.key().path == m_moving->from;
        if (wantedIndex.contains(it.key()) || isMovingCell) {
            ++it;
            continue;
        }
        // Key and view are copied because erase destroys the entry before recycle needs them.
        const Key key = it.key();
        CollectionReusableView* view = it.value();
        it = m_realised.erase(it);
        recycle(key, view);
    }

    // Drawing order: zIndex, then the layout's order.
    std::vector<size_t> order(wanted.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The stable sort keeps the layout's order among equals: zIndex values 1, 0, 1 give the order
    // 1, 0, 2.
    std::stable_sort(order.begin(), order.end(),
        [&wanted](size_t a, size_t b) { return wanted[a].second.zIndex < wanted[b].second.zIndex; });
    for (size_t i : order) {
        const auto& [key, attributes] = wanted[i];
        CollectionReusableView* view = m_realised.value(key);
        if (view) {
            // An element already on screen just gets its new attributes; the data source is not
            // asked for it again.
            view->applyLayoutAttributes(attributes);
        } else {
            view = realise(attributes);
            // The key stays out of m_realised, so the next pass asks for this view again.
            if (!view)
                continue;
            m_realised.insert(key, view);
        }
        // Raising the views one after another stacks them in the sorted order, which
        // realisedViewsInDrawingOrder later reads back from the content view's children.
        view->raise();
    }
    if (moving) {
        auto it = m_realised.constFind(Key { CollectionViewLayoutAttributes::Category::cell, {}, m_moving->from });
        if (it != m_realised.constEnd()) {
            m_movingCell = static_cast<CollectionViewCell*>(it.value());
            // Runs after the slot's frame was applied above, and overrides it: the cell keeps its
            // size, takes its centre from the movement and is raised over its neighbours.
            QRectF r = m_movingCell->frame();
            r.moveCenter(m_moving->center);
            m_movingCell->setFrame(r);
            m_movingCell->raise();
        }
    }
    int cells = 0;
    for (auto it = m_realised.constBegin(); it != m_realised.constEnd(); ++it)
        cells += it.key().category == CollectionViewLayoutAttributes::Category::cell;
    // The largest number of cells realised at once so far; recycle sizes the pools by it.
    m_maxVisible = std::max(m_maxVisible, cells);
    m_tiling = false;
}

// Gets a view for one element, applies its attributes and shows it. Cells and supplementary views
// come from the data source, decorations from their pool or the layout's factory. The caller
// records the view in m_realised; null means there is none to show.
CollectionReusableView* CollectionView::realise(const CollectionViewLayoutAttributes& a)
{
    using Category = CollectionViewLayoutAttributes::Category;
    CollectionReusableView* view = nullptr;
    const IndexPath path = a.category == Category::cell ? dataPath(a.indexPath) : a.indexPath;
    switch (a.category) {
    case Category::cell: {
        CollectionViewCell* cell = m_dataSource ? m_dataSource->cellForItem(this, path) : nullptr;
        if (!cell)
            cell = dequeueReusableCell(plainCellId, path);
        // A data source handing a cell that is on screen under another item moves it here.
        for (auto it = m_realised.begin(); it != m_realised.end(); ++it) {
            // Were the old entry left in place, the view would stand under two keys, and recycling
            // the old one would hide it from its new item.
            if (it.value() == cell) {
                m_realised.erase(it);
                break;
            }
        }
        // A reused cell carries no selection of its own; m_selected holds it by item, so it
        // survives scrolling away and back.
        cell->setSelected(m_selected.contains(path));
        view = cell;
        break;
    }
    case Category::supplementaryView:
        view = m_dataSource ? m_dataSource->viewForSupplementaryElement(this, a.elementKind, path) : nullptr;
        break;
    case Category::decorationView: {
        // Decorations do not involve the data source: the kind alone picks the pool and the
        // factory, and a new view is tagged here so that recycle can pool it.
        const QString key = decorationPoolKey(a.elementKind);
        auto pool = m_pool.find(key);
        if (pool != m_pool.end() && !pool->isEmpty()) {
            view = pool->takeLast();
            view->prepareForReuse();
        } else if (auto factory = m_layout->decorationFactory(a.elementKind)) {
            view = factory();
            if (view) {
                view->setReuseIdentifier(a.elementKind);
                view->setProperty(poolKeyProperty, key);
            }
        }
        break;
    }
    }
    if (!view)
        return nullptr;
    // Dequeued views are already in the content view; one the data source or a decoration factory
    // has just made may not be.
    if (view->parentWidget() != contentView())
        contentView()->addSubview(view);
    // A view its data source hid (an item it does not show) stays hidden; one the pool hid shows.
    const bool hiddenBySource = view->isHiddenView() && !view->isParkedForReuse();
    // Applying the attributes overwrites the hidden flag, which is why the source's choice is read
    // beforehand and put back after show.
    view->applyLayoutAttributes(a);
    view->show();
    if (a.hidden || hiddenBySource)
        view->setHidden(true);
    // The delegate hears of the cell once it has its frame and visibility, but before tile records
    // it, so cellForItem does not find it yet.
    if (a.category == Category::cell && m_collectionDelegate)
        m_collectionDelegate->willDisplayCell(this, static_cast<CollectionViewCell*>(view), path);
    if (a.category == Category::cell)
        HardwareKeys::rowMade(this, view, path.section, path.row);
    return view;
}

// Takes a view off the screen and returns it to the pool named by its property. The caller must
// have removed it from m_realised first, or the pool could hand out a view still in use.
void CollectionView::recycle(const Key& key, CollectionReusableView* view)
{
    // Told before the view is parked, while it is still as it was shown; this is the counterpart
    // of rowMade in realise.
    if (key.category == CollectionViewLayoutAttributes::Category::cell)
        HardwareKeys::rowLeaving(this, view, key.path.section, key.path.row);
    view->parkForReuse();
    if (view == m_movingCell)
        m_movingCell = nullptr;
    if (key.category == CollectionViewLayoutAttributes::Category::cell && m_collectionDelegate)
        m_collectionDelegate->didEndDisplayingCell(this, static_cast<CollectionViewCell*>(view), key.path);
    const QString poolKey = view->property(poolKeyProperty).toString();
    if (poolKey.isEmpty())
        return; // made by the data source without dequeuing: it stays hidden where it is
    QList<CollectionReusableView*>& pool = m_pool[poolKey];
    // A view pooled twice could be handed out for two elements at once.
    if (pool.contains(view))
        return;
    // Pools never hold more than a screenful or so.
    if (pool.size() > std::max(8, m_maxVisible + 2)) {
        // With a record of 10 cells on screen the limit is 12: a pool of 12 still takes one more,
        // and at 13 the view is let go. deleteLater allows an event handler still running in the
        // view to finish.
        view->deleteLater();
        return;
    }
    pool.append(view);
}

void CollectionView::clearRealised()
{
    // The loop walks a copy with m_realised already emptied, because recycle calls the delegate,
    // which may look up cells in the meantime.
    const auto realised = m_realised;
    m_realised.clear();
    for (auto it = realised.constBegin(); it != realised.constEnd(); ++it)
        recycle(it.key(), it.value());
    m_movingCell = nullptr;
}

// ---- Look-ups

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItem(const IndexPath& path) const
{
    // A stale layout gives no answer rather than old positions, so callers that need one run
    // ensureLayout first.
    if (!m_layout || !m_layoutValid)
        return std::nullopt;
    return m_layout->layoutAttributesForItem(path);
}

std::optional<IndexPath> CollectionView::indexPathForItem(const QPointF& p) const
{
    if (!m_layout || !m_layoutValid)
        return std::nullopt;
    std::optional<CollectionViewLayoutAttributes> best;
    // A 1 by 1 square around the point is queried, since an empty rectangle intersects nothing:
    // for (10, 20) it runs from (9.5, 19.5) to (10.5, 20.5). The contains test then narrows the
    // result to the point itself.
    for (const auto& a : m_layout->layoutAttributesForElements(QRectF(p - QPointF(0.5, 0.5), QSizeF(1, 1)))) {
        if (a.category != CollectionViewLayoutAttributes::Category::cell || a.hidden || !a.frame.contains(p))
            continue;
        // At equal zIndex the later element wins, which is the one tile draws on top.
        if (!best || a.zIndex >= best->zIndex)
            best = a;
    }
    if (!best)
        return std::nullopt;
    // The layout answers with a slot; during a move the item shown there can be another one.
    return dataPath(best->indexPath);
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell* cell) const
{
    // Searches just the realised views, so a pooled cell has no path.
    for (auto it = m_realised.constBegin(); it != m_realised.constEnd(); ++it) {
        if (it.value() == cell && it.key().category == CollectionViewLayoutAttributes::Category::cell)
            return it.key().path;
    }
    return std::nullopt;
}

CollectionViewCell* CollectionView::cellForItem(const IndexPath& path) const
{
    // Null for an item that is off screen; no cell is made for the asking.
    return static_cast<CollectionViewCell*>(
        m_realised.value(Key { CollectionViewLayoutAttributes::Category::cell, {}, path }));
}

QList<CollectionViewCell*> CollectionView::visibleCells() const
{
    QList<CollectionViewCell*> out;
    for (auto it = m_realised.constBegin(); it != m_realised.constEnd(); ++it) {
        if (it.key().category == CollectionViewLayoutAttributes::Category::cell)
            out << static_cast<CollectionViewCell*>(it.value());
    }
    return out;
}

QList<IndexPath> CollectionView::indexPathsForVisibleItems() const
{
    QList<IndexPath> out;
    for (auto it = m_realised.constBegin(); it != m_realised.constEnd(); ++it) {
        if (it.key().category == CollectionViewLayoutAttributes::Category::cell)
            out << it.key().path;
    }
    // Sorted, so that callers get ascending paths whatever order m_realised yields its entries in.
    std::sort(out.begin(), out.end());
    return out;
}

CollectionReusableView* CollectionView::supplementaryView(const QString& kind, const IndexPath& path) const
{
    return m_realised.value(Key { CollectionViewLayoutAttributes::Category::supplementaryView, kind, path });
}

QList<CollectionReusableView*> CollectionView::visibleDecorationViews() const
{
    QList<CollectionReusableView*> out;
    for (CollectionReusableView* v : realisedViewsInDrawingOrder()) {
        if (v->layoutAttributes().category == CollectionViewLayoutAttributes::Category::decorationView)
            out << v;
    }
    return out;
}

QList<CollectionReusableView*> CollectionView::realisedViewsInDrawingOrder() const
{
    QList<CollectionReusableView*> out;
    // The children list follows the stacking that raise sets up in tile. Pooled views and cells
    // still animating out are children too, so each one is checked against the hidden flag and
    // m_realised.
    for (QObject* child : contentView()->children()) {
        auto* v = qobject_cast<CollectionReusableView*>(child);
        if (v && !v->isHidden() && std::find(m_realised.cbegin(), m_realised.cend(), v) != m_realised.cend())
            out << v;
    }
    return out;
}

void CollectionView::scrollToItem(const IndexPath& path, ScrollPosition position, bool animated)
{
    // May be called before the first layout pass, so the data is loaded and the layout prepared
    // here. A path unknown to the layout leaves the offset alone.
    if (!m_loaded)
        reloadData();
    ensureLayout();
    const auto a = layoutAttributesForItem(path);
    if (!a)
        return;
    const QRectF r = a->frame;
    const QSizeF view = frame().size();
    const EdgeInsets inset = adjustedContentInset();
    QPointF target = contentOffset();
    switch (position) {
    case ScrollPosition::none:
        scrollRectToVisible(r, animated);
        return;
    // Top and bottom are those of the area the content insets leave, as the offset's own bounds are.
    case ScrollPosition::top:
        // An item at 500 under a top inset of 44 gives an offset of 456, so it starts right below
        // the inset.
        target.setY(r.top() - inset.top);
        break;
    case ScrollPosition::centeredVertically:
        // Centred in the full height, with insets not counted: an item centred at 500 in a view
        // 600 high gives 200.
        target.setY(r.center().y() - view.height() / 2);
        break;
    case ScrollPosition::bottom:
        // An item ending at 900, in a view 600 high with a bottom inset of 34, gives 900 - 566 =
        // 334.
        target.setY(r.bottom() - (view.height() - inset.bottom));
        break;
    case ScrollPosition::left:
        target.setX(r.left() - inset.left);
        break;
    case ScrollPosition::centeredHorizontally:
        target.setX(r.center().x() - view.width() / 2);
        break;
    case ScrollPosition::right:
        target.setX(r.right() - (view.width() - inset.right));
        break;
    }
    const QPointF lo = minimumContentOffset();
    const QPointF hi = maximumContentOffset();
    // Items near either end cannot reach the wanted position, so the offset stops at the content's
    // bounds; the inner max guards against reversed bounds as in clampOffsetToContent.
    target = QPointF(std::clamp(target.x(), lo.x(), std::max(lo.x(), hi.x())),
        std::clamp(target.y(), lo.y(), std::max(lo.y(), hi.y())));
    setContentOffset(target, animated);
}

// ---- Selection

void CollectionView::selectItem(const IndexPath& path, bool animated, ScrollPosition position)
{
    // Selection from code: unlike tapItem, it neither asks nor tells the delegate. A path outside
    // the counts is ignored.
    if (path.section < 0 || path.section >= numberOfSections() || path.row < 0
        || path.row >= numberOfItems(path.section))
        return;
    if (!m_allowsMultiple) {
        // Cells on screen must be unmarked one by one; for items off screen, emptying the list is
        // enough, since realise reads it.
        for (const IndexPath& p : std::as_const(m_selected)) {
            if (auto* c = cellForItem(p))
                c->setSelected(false);
        }
        m_selected.clear();
    }
    if (!m_selected.contains(path))
        m_selected << path;
    if (auto* c = cellForItem(path))
        c->setSelected(true);
    if (position != ScrollPosition::none)
        scrollToItem(path, position, animated);
}

void CollectionView::deselectItem(const IndexPath& path, bool)
{
    m_selected.removeAll(path);
    if (auto* c = cellForItem(path))
        c->setSelected(false);
}

// Selection by the user: the delegate can refuse it, and hears of each item deselected before the
// one selected.
void CollectionView::tapItem(const IndexPath& path)
{
    if (!m_allowsSelection || path.section < 0 || path.section >= numberOfSections() || path.row < 0
        || path.row >= numberOfItems(path.section))
        return;
    if (m_collectionDelegate && !m_collectionDelegate->shouldSelectItem(this, path))
        return;
    // With multiple selection, a second tap takes the item out again. With single selection,
    // tapping the selected item keeps it and reports didSelectItem once more.
    if (m_allowsMultiple && m_selected.contains(path)) {
        deselectItem(path, true);
        if (m_collectionDelegate)
            m_collectionDelegate->didDeselectItem(this, path);
        return;
    }
    if (!m_allowsMultiple) {
        // A copy, because deselectItem removes entries from m_selected while the loop runs.
        const auto previous = m_selected;
        for (const IndexPath& p : previous) {
            if (p == path)
                continue;
            deselectItem(p, true);
            if (m_collectionDelegate)
                m_collectionDelegate->didDeselectItem(this, p);
        }
    }
    selectItem(path, true);
    if (m_collectionDelegate)
        m_collectionDelegate->didSelectItem(this, path);
}

void CollectionView::handleTap(const QPointF& p)
{
    // A tap that ends while an item is being moved must not change the selection.
    if (m_moving)
        return;
    if (auto path = indexPathForItem(p))
        tapItem(*path);
}

// ---- Batch updates

bool CollectionView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion)
{
    if (m_inBatch) {
        // Nested: part of the batch already open.
        if (updates)
            updates();
        return true;
    }
    m_inBatch = true;
    m_batch = ListBatchUpdate();
    if (updates)
        updates();
    m_inBatch = false;
    // Taken out and the member reset before any callback runs, so that a batch opened from one of
    // them starts with an empty record.
    ListBatchUpdate batch = std::move(m_batch);
    m_batch = ListBatchUpdate();

    bool ok = true;
    // Nothing is on screen to carry over yet, so a plain reload reads the data as it stands after
    // the updates.
    if (!m_loaded) {
        reloadData();
    } else {
        const int sections = m_dataSource ? std::max(0, m_dataSource->numberOfSections(this)) : 0;
        // The data source must hold the changed data by now. Old and new counts have to agree with
        // the edits: 5 items with 2 deleted and 1 inserted must now be 4. reloadData is handed
        // over as the fallback.
        std::vector<int> newCounts
            = listSectionCounts(sections, [this](int s) { return m_dataSource->numberOfItems(this, s); });
        ok = resolveBatchOrReload(batch, m_counts, newCounts, "CollectionView", m_updateError, onInconsistentUpdate,
            [this] { reloadData(); });
        if (ok) {
            // Replaced before applyBatch, whose layout and tile steps already work with the new
            // counts.
            m_counts = std::move(newCounts);
            applyBatch(batch);
        }
    }
    // Handed to the animation clock instead of being called in place, with the same flag this call
    // returns.
    if (completion)
        AnimationClock::post([completion, ok] { completion(ok); }, this);
    return ok;
}

// Re-keys the cells that stay to their new positions, so the data source is not asked for them
// again, recycles or animates out the others, and lets tile fill the gaps.
void CollectionView::applyBatch(ListBatchUpdate& batch)
{
    using Category = CollectionViewLayoutAttributes::Category;
    m_moving.reset();
    // Old and new keys overlap, so the new map is built from a copy: when item 0 is deleted, the
    // cell of item 3 moves to key 2 while the old entry for 2 is still to be handled.
    const auto old = m_realised;
    m_realised.clear();
    m_movingCell = nullptr;
    // A deleted cell on its way out: its old key for recycle, the view, guarded because callbacks
    // in between may destroy it, and the attributes it ends with.
    struct Disappearing
    {
        Key key;
        QPointer<CollectionReusableView> view;
        CollectionViewLayoutAttributes final;
    };
    QList<Disappearing> disappearing;
    for (auto it = old.constBegin(); it != old.constEnd(); ++it) {
        const Key& key = it.key();
        if (key.category == Category::cell) {
            const auto np = batch.newPosition(key.path);
            // No new position means the item was deleted. A reloaded item may have one, but its
            // cell must not be kept, so it goes on to recycle.
            if (np && !batch.isReloaded(key.path)) {
                m_realised.insert(Key { Category::cell, {}, *np }, it.value());
                continue;
            }
            // A deleted item may leave as its layout says, while the layout still knows where it was.
            const auto* leaving = dynamic_cast<const CollectionViewDisappearingItems*>(m_layout.get());
            if (!np && !batch.isReloaded(key.path) && leaving && View::animationsEnabled()) {
                if (auto final = leaving->finalLayoutAttributesForDisappearingItem(key.path)) {
                    disappearing.append({ key, it.value(), *final });
                    continue;
                }
            }
        }
        // Deleted and reloaded items are asked for again; headers, footers and decorations follow the new layout.
        recycle(key, it.value());
    }
    // The selection is kept by path, so it has to go through the batch as well to stay with its
    // items.
    m_selected = batch.keptPositions(m_selected);
    m_layoutValid = false;
    ensureLayout();
    clampOffsetToContent();
    tile();
    // Out of the realised set and of the pools, a leaving cell cannot be handed out again until it is gone.
    for (const Disappearing& d : std::as_const(disappearing)) {
        CollectionReusableView* view = d.view;
        if (!view)
            continue;
        // tile has just raised the cells that stay, so a leaving one is lifted above them again.
        view->raise();
        const QRectF frame = d.final.frame;
        const qreal alpha = d.final.alpha;
        QPointer<CollectionView> self(this);
        QPointer<CollectionReusableView> leaving(view);
        animate(
            CollectionViewDisappearingItems::disappearingItemSeconds,
            [view, frame, alpha] {
                view->setFrame(frame);
                view->setAlpha(alpha);
            },
            [self, leaving, key = d.key](bool) {
                // The collection or the cell may be gone when the animation ends, hence the
                // guarded pointers. The delegate hears didEndDisplayingCell just now, with the
                // item's old path, which another item may hold by then.
                if (self && leaving)
                    self->recycle(key, leaving);
            });
    }
}

void CollectionView::insertItems(const QList<IndexPath>& paths)
{
    // Outside a batch the call opens one and comes back here with m_inBatch set, so a single edit
    // passes the same count check; inside, it is merely recorded. The other edit methods work
    // alike, and the data source must hold the change by the time the batch closes.
    if (!m_inBatch) {
        performBatchUpdates([&] { insertItems(paths); });
        return;
    }
    m_batch.insertRows(paths);
}

void CollectionView::deleteItems(const QList<IndexPath>& paths)
{
    if (!m_inBatch) {
        performBatchUpdates([&] { deleteItems(paths); });
        return;
    }
    m_batch.deleteRows(paths);
}

void CollectionView::reloadItems(const QList<IndexPath>& paths)
{
    if (!m_inBatch) {
        performBatchUpdates([&] { reloadItems(paths); });
        return;
    }
    m_batch.reloadRows(paths);
}

void CollectionView::moveItem(const IndexPath& from, const IndexPath& to)
{
    if (!m_inBatch) {
        performBatchUpdates([&] { moveItem(from, to); });
        return;
    }
    m_batch.moveRow(from, to);
}

void CollectionView::insertSections(const QList<int>& sections)
{
    if (!m_inBatch) {
        performBatchUpdates([&] { insertSections(sections); });
        return;
    }
    m_batch.insertSections(sections);
}

void CollectionView::deleteSections(const QList<int>& sections)
{
    if (!m_inBatch) {
        performBatchUpdates([&] { deleteSections(sections); });
        return;
    }
    m_batch.deleteSections(sections);
}

void CollectionView::reloadSections(const QList<int>& sections)
{
    if (!m_inBatch) {
        performBatchUpdates([&] { reloadSections(sections); });
        return;
    }
    m_batch.reloadSections(sections);
}

void CollectionView::moveSection(int from, int to)
{
    if (!m_inBatch) {
        performBatchUpdates([&] { moveSection(from, to); });
        return;
    }
    m_batch.moveSection(from, to);
}

// ---- Interactive reordering

bool CollectionView::beginInteractiveMovementForItem(const IndexPath& path)
{
    // canMoveItem comes last, when the path is known to lie within the counts. One move runs at a
    // time.
    if (m_moving || !m_dataSource || path.section < 0 || path.section >= numberOfSections() || path.row < 0
        || path.row >= numberOfItems(path.section) || !m_dataSource->canMoveItem(this, path))
        return false;
    ensureLayout();
    const auto a = layoutAttributesForItem(path);
    if (!a)
        return false;
    // From and target start out equal, so dataPath changes nothing yet, and the centre is the
    // slot's own, so the cell does not jump.
    m_moving = Movement { path, path, a->frame.center() };
    tile();
    return true;
}

void CollectionView::updateInteractiveMovementTargetPosition(const QPointF& p)
{
    if (!m_moving)
        return;
    // The centre follows the point even where no slot lies under it; the target then stays the
    // last one found.
    m_moving->center = p;
    // The target is the slot under the finger, within the item's own section.
    if (m_layout && m_layoutValid) {
        for (const auto& a : m_layout->layoutAttributesForElements(QRectF(p - QPointF(0.5, 0.5), QSizeF(1, 1)))) {
            if (a.category == CollectionViewLayoutAttributes::Category::cell && a.frame.contains(p)
                && a.indexPath.section == m_moving->from.section) {
                // Stored as a slot, without dataPath, because the target is a position in the list
                // and not the item now shown there.
                m_moving->target = a.indexPath;
                break;
            }
        }
    }
    // Cells are keyed by item, so this pass gives the neighbours their shifted slots and moves the
    // dragged cell, without asking for those on screen again.
    tile();
}

void CollectionView::endInteractiveMovement()
{
    if (!m_moving)
        return;
    // Copied and cleared first, so that dataPath maps slots to themselves again in the passes
    // below.
    const Movement m = *m_moving;
    m_moving.reset();
    // Dropped where it began: the data source is not told, and tile returns the cell to its slot.
    if (m.from == m.target) {
        tile();
        return;
    }
    // The cells on screen are keyed by the old order; the move batch carries them to the new one.
    m_dataSource->moveItem(this, m.from, m.target);
    // The data source has already moved the item, so the batch finds the new order in place when
    // it asks for counts and cells.
    performBatchUpdates([&] { moveItem(m.from, m.target); });
}

void CollectionView::cancelInteractiveMovement()
{
    if (!m_moving)
        return;
    // Without a movement each slot shows its own item again, so tile puts the cells back; the data
    // source hears nothing.
    m_moving.reset();
    tile();
}

} // namespace platform
