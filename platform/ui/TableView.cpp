#include "platform/ui/TableView.h"

#include "platform/ui/HardwareKeys.h"

#include "platform/ui/Animation.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/SwipeActionsView.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr qreal noRoom = 1e-6;
constexpr qreal titleHeaderHeight = 28;
const QString titleHeaderId = QStringLiteral("_title");
const QString plainCellId = QStringLiteral("_plain");

// How far ahead of a released row its velocity carries it when the open-or-close rule is applied (s).
constexpr qreal swipeProjectionSeconds = 0.1;

qreal cleanHeight(qreal h)
{
    if (!std::isfinite(h) || h < noRoom)
        return 0;
    return h;
}

// The room a table's header or footer view takes: its height, none for a view never given a frame. A view
// made without one is a bare end of the table (to end its separators) and has no height on the platform the
// screens were written for, where Qt gives a widget made without a parent the 640 x 480 of a new window: the
// tag lists had that much blank content under their rows, and a scroll to a row near their end put their
// first rows out of sight.
qreal tableViewHeight(const View* view)
{
    return view && view->testAttribute(Qt::WA_Resized) ? cleanHeight(view->frame().height()) : 0;
}

} // namespace

qreal TableViewDelegate::heightForRow(TableView* table, const IndexPath&)
{
    return table->rowHeight();
}

qreal TableViewDelegate::estimatedHeightForRow(TableView* table, const IndexPath&)
{
    return table->estimatedRowHeight();
}

qreal TableViewDelegate::heightForHeader(TableView* table, int)
{
    return table->sectionHeaderHeight();
}

qreal TableViewDelegate::heightForFooter(TableView* table, int)
{
    return table->sectionFooterHeight();
}

qreal TableView::Section::bottom() const
{
    qreal y = top + header;
    if (!rowTop.empty())
        y = rowTop.back() + rowHeight.back();
    return y + footer;
}

// Lets the row swipe begin only for a sideways drag on a row that swipes.
class TableView::SwipeArbiter : public GestureRecognizerDelegate
{
public:
    explicit SwipeArbiter(TableView* table)
        : m_table(table)
    {
    }
    bool gestureRecognizerShouldBegin(GestureRecognizer*) override { return m_table->swipeShouldBegin(); }

private:
    TableView* m_table;
};

TableView::TableView(Style style, QWidget* parent)
    : ScrollView(parent)
    , m_style(style)
{
    init();
}

TableView::TableView(const QRectF& frame, Style style, QWidget* parent)
    : ScrollView(frame, parent)
    , m_style(style)
{
    init();
}

TableView::~TableView()
{
    // A field of a row still editing ends now, while the table is whole: the keyboard's notifications
    // reach screens that read the table.
    resignFocusWithin();
    // The section views go with the table's widgets after this body; they must not call back into it then.
    for (const auto* map : { &m_visibleHeaders, &m_visibleFooters, &m_givenHeaders, &m_givenFooters }) {
        for (const QPointer<View>& view : *map) {
            if (view)
                disconnect(view, nullptr, this, nullptr);
        }
    }
    for (const auto& pool : std::as_const(m_headerPool)) {
        for (const auto& view : pool) {
            if (view)
                disconnect(view, nullptr, this, nullptr);
        }
    }
    // Section views that left every list but are still among the table's widgets (a replaced one
    // awaiting its deletion, one handed back and not yet taken) go with it too.
    const QList<QObject*> descendants = findChildren<QObject*>();
    for (QObject* child : descendants)
        disconnect(child, &QObject::destroyed, this, nullptr);
}

void TableView::init()
{
    setBackgroundColor(m_style == Style::grouped ? QColor(239, 239, 244) : QColor(Qt::white));
    setAlwaysBounceVertical(true);
    m_tap = new TapGestureRecognizer([this](GestureRecognizer& g) {
        if (g.state() == GestureRecognizer::State::ended)
            handleTap(g.location(contentView()));
    });
    m_tap->setCancelsTouchesInView(false);
    // The selection is the view's own handling of a tap: a recogniser the app attaches to the view goes first.
    m_tap->setProperty("platformViewsOwnHandling", true);
    addGestureRecognizer(m_tap);
    m_swipeArbiter = std::make_unique<SwipeArbiter>(this);
    m_swipePan = new PanGestureRecognizer([this](GestureRecognizer&) { handleSwipePan(); });
    m_swipePan->setMaximumNumberOfTouches(1);
    m_swipePan->setDelegate(m_swipeArbiter.get());
    addGestureRecognizer(m_swipePan);
    // Scrolling waits for the drag to show its direction: sideways on a row that swipes, the row takes it.
    panGestureRecognizer()->requireToFail(m_swipePan);
}

void TableView::setDataSource(TableViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    m_loaded = false;
    setNeedsLayout();
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    m_tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
    m_loaded = false;
    setNeedsLayout();
}

void TableView::setRowHeight(qreal height)
{
    m_rowHeight = height;
    if (m_loaded)
        reloadData();
}

void TableView::setSectionHeaderHeight(qreal height)
{
    m_sectionHeaderHeight = height;
    if (m_loaded)
        reloadData();
}

void TableView::setSectionHeadersFloat(bool floating)
{
    if (floating == m_sectionHeadersFloat)
        return;
    m_sectionHeadersFloat = floating;
    if (m_loaded)
        tile();
}

void TableView::setSectionFooterHeight(qreal height)
{
    m_sectionFooterHeight = height;
    if (m_loaded)
        reloadData();
}

void TableView::setTableHeaderView(View* view)
{
    if (view == m_tableHeader)
        return;
    if (m_tableHeader)
        m_tableHeader->deleteLater();
    m_tableHeader = view;
    if (view)
        contentView()->addSubview(view);
    if (m_loaded) {
        m_tableHeaderHeight = tableViewHeight(view);
        recomputeOffsets(0);
        layoutTableHeaderFooter();
        tile();
    }
}

void TableView::setTableFooterView(View* view)
{
    if (view == m_tableFooter)
        return;
    if (m_tableFooter)
        m_tableFooter->deleteLater();
    m_tableFooter = view;
    if (view)
        contentView()->addSubview(view);
    if (m_loaded) {
        m_tableFooterHeight = tableViewHeight(view);
        recomputeOffsets(0);
        layoutTableHeaderFooter();
        tile();
    }
}

View* TableView::takeTableFooterView()
{
    View* footer = m_tableFooter;
    if (!footer)
        return nullptr;
    m_tableFooter = nullptr;
    footer->removeFromSuperview();
    if (m_loaded) {
        m_tableFooterHeight = 0;
        recomputeOffsets(0);
        layoutTableHeaderFooter();
        tile();
    }
    return footer;
}

void TableView::setBackgroundView(View* view)
{
    if (view == m_backgroundView)
        return;
    if (m_backgroundView)
        m_backgroundView->deleteLater();
    m_backgroundView = view;
    if (view) {
        insertSubview(view, 0);
        view->setFrame(bounds());
    }
}

void TableView::setSeparatorsVisible(bool visible)
{
    m_separators = visible;
    for (TableViewCell* c : std::as_const(m_visibleCells))
        c->setShowsSeparator(visible);
}

void TableView::setSeparatorInset(const EdgeInsets& inset)
{
    m_separatorInset = inset;
    for (TableViewCell* c : std::as_const(m_visibleCells))
        c->setSeparatorInset(inset);
}

// ---- Reuse

void TableView::registerCell(const QString& identifier, std::function<TableViewCell*()> factory)
{
    m_cellFactories.insert(identifier, std::move(factory));
}

void TableView::registerHeaderFooter(const QString& identifier, std::function<TableViewHeaderFooterView*()> factory)
{
    m_headerFactories.insert(identifier, std::move(factory));
}

TableViewCell* TableView::dequeueReusableCell(const QString& identifier)
{
    auto pool = m_cellPool.find(identifier);
    if (pool != m_cellPool.end() && !pool->isEmpty()) {
        TableViewCell* cell = pool->takeLast();
        cell->setSelected(false, false);
        cell->setHighlighted(false, false);
        cell->setSwipeOffset(0);
        cell->prepareForReuse();
        return cell;
    }
    TableViewCell* cell = nullptr;
    auto factory = m_cellFactories.constFind(identifier);
    if (factory != m_cellFactories.constEnd() && *factory)
        cell = (*factory)();
    else if (identifier == plainCellId)
        cell = new TableViewCell();
    if (!cell) {
        qWarning("TableView: could not dequeue a cell with identifier %s", qPrintable(identifier));
        return nullptr;
    }
    ++m_cellsCreated;
    cell->setReuseIdentifier(identifier);
    cell->hide();
    contentView()->addSubview(cell);
    cell->hide();
    return cell;
}

TableViewCell* TableView::dequeueReusableCell(const QString& identifier, const IndexPath& path)
{
    TableViewCell* cell = dequeueReusableCell(identifier);
    if (cell) {
        const QRectF r = rectForRow(path);
        if (!r.isEmpty())
            cell->setFrame(r);
    }
    return cell;
}

TableViewHeaderFooterView* TableView::dequeueReusableHeaderFooterView(const QString& identifier)
{
    auto pool = m_headerPool.find(identifier);
    while (pool != m_headerPool.end() && !pool->isEmpty()) {
        TableViewHeaderFooterView* pooled = pool->takeLast();
        if (!pooled)
            continue;
        pooled->prepareForReuse();
        return pooled;
    }
    TableViewHeaderFooterView* v = nullptr;
    auto factory = m_headerFactories.constFind(identifier);
    if (factory != m_headerFactories.constEnd() && *factory)
        v = (*factory)();
    else if (identifier == titleHeaderId)
        v = new TableViewHeaderFooterView();
    if (!v) {
        qWarning("TableView: could not dequeue a header or footer with identifier %s", qPrintable(identifier));
        return nullptr;
    }
    v->setReuseIdentifier(identifier);
    contentView()->addSubview(v);
    v->hide();
    return v;
}

// ---- Geometry model

int TableView::numberOfRows(int section) const
{
    if (section < 0 || section >= int(m_sections.size()))
        return 0;
    return int(m_sections[size_t(section)].rowHeight.size());
}

void TableView::measureSection(int s, Section& section, int rows)
{
    if (rows < 0)
        rows = m_dataSource ? std::max(0, m_dataSource->numberOfRows(this, s)) : 0;
    auto headerHeight = [&](bool header) {
        qreal h = header ? m_sectionHeaderHeight : m_sectionFooterHeight;
        if (m_tableDelegate)
            h = header ? m_tableDelegate->heightForHeader(this, s) : m_tableDelegate->heightForFooter(this, s);
        if (h == automaticDimension) {
            const QString title = m_dataSource
                ? (header ? m_dataSource->titleForHeader(this, s) : m_dataSource->titleForFooter(this, s))
                : QString();
            h = title.isEmpty() ? 0 : titleHeaderHeight;
        }
        return cleanHeight(h);
    };
    section.header = headerHeight(true);
    section.footer = headerHeight(false);
    section.rowHeight.resize(size_t(rows));
    section.rowTop.resize(size_t(rows));
    section.automatic.assign(size_t(rows), 0);
    for (int r = 0; r < rows; ++r) {
        qreal h = m_tableDelegate ? m_tableDelegate->heightForRow(this, { s, r }) : m_rowHeight;
        if (h == automaticDimension) {
            section.automatic[size_t(r)] = 1;
            h = m_tableDelegate ? m_tableDelegate->estimatedHeightForRow(this, { s, r }) : m_estimatedRowHeight;
            if (h == automaticDimension || h <= 0)
                h = 44;
        }
        section.rowHeight[size_t(r)] = cleanHeight(h);
    }
}

void TableView::rebuildGeometry()
{
    const int count = m_dataSource ? std::max(0, m_dataSource->numberOfSections(this)) : 0;
    ++m_geometryGeneration;
    m_sections.assign(size_t(count), Section {});
    for (int s = 0; s < count; ++s)
        measureSection(s, m_sections[size_t(s)]);
    m_tableHeaderHeight = tableViewHeight(m_tableHeader);
    m_tableFooterHeight = tableViewHeight(m_tableFooter);
    m_measuredWidth = frame().width();
    recomputeOffsets(0);
    m_loaded = true;
}

void TableView::recomputeOffsets(int fromSection)
{
    qreal y = fromSection > 0 && fromSection <= int(m_sections.size()) ? m_sections[size_t(fromSection - 1)].bottom()
                                                                       : m_tableHeaderHeight;
    for (size_t s = size_t(std::max(0, fromSection)); s < m_sections.size(); ++s) {
        Section& sec = m_sections[s];
        sec.top = y;
        y += sec.header;
        for (size_t r = 0; r < sec.rowHeight.size(); ++r) {
            sec.rowTop[r] = y;
            y += sec.rowHeight[r];
        }
        y += sec.footer;
    }
    updateContentSize();
}

void TableView::updateContentSize()
{
    qreal y = m_sections.empty() ? m_tableHeaderHeight : m_sections.back().bottom();
    setContentSize(QSizeF(frame().width(), y + m_tableFooterHeight));
}

QRectF TableView::rectForRow(const IndexPath& p) const
{
    if (p.section < 0 || p.section >= int(m_sections.size()))
        return {};
    const Section& s = m_sections[size_t(p.section)];
    if (p.row < 0 || p.row >= int(s.rowTop.size()))
        return {};
    return QRectF(0, s.rowTop[size_t(p.row)], frame().width(), s.rowHeight[size_t(p.row)]);
}

QRectF TableView::rectForSection(int section) const
{
    if (section < 0 || section >= int(m_sections.size()))
        return {};
    const Section& s = m_sections[size_t(section)];
    return QRectF(0, s.top, frame().width(), s.bottom() - s.top);
}

QRectF TableView::rectForHeader(int section) const
{
    if (section < 0 || section >= int(m_sections.size()))
        return {};
    const Section& s = m_sections[size_t(section)];
    return QRectF(0, s.top, frame().width(), s.header);
}

QRectF TableView::rectForFooter(int section) const
{
    if (section < 0 || section >= int(m_sections.size()))
        return {};
    const Section& s = m_sections[size_t(section)];
    return QRectF(0, s.bottom() - s.footer, frame().width(), s.footer);
}

int TableView::sectionAt(qreal y) const
{
    // Last section whose top is at or above y.
    auto it = std::upper_bound(
        m_sections.begin(), m_sections.end(), y, [](qreal v, const Section& s) { return v < s.top; });
    if (it == m_sections.begin())
        return m_sections.empty() ? -1 : 0;
    return int(it - m_sections.begin()) - 1;
}

QList<IndexPath> TableView::indexPathsForRows(const QRectF& rect) const
{
    QList<IndexPath> out;
    if (m_sections.empty() || rect.height() < 0)
        return out;
    for (int s = std::max(0, sectionAt(rect.top())); s < int(m_sections.size()); ++s) {
        const Section& sec = m_sections[size_t(s)];
        if (sec.top >= rect.bottom() && !(rect.height() == 0 && sec.top == rect.top()))
            break;
        auto first = std::upper_bound(sec.rowTop.begin(), sec.rowTop.end(), rect.top());
        size_t r = first == sec.rowTop.begin() ? 0 : size_t(first - sec.rowTop.begin()) - 1;
        for (; r < sec.rowTop.size(); ++r) {
            const qreal top = sec.rowTop[r];
            const qreal h = sec.rowHeight[r];
            if (top >= rect.bottom() && !(rect.height() == 0 && top == rect.top()))
                break;
            if (h > 0 && top + h > rect.top())
                out << IndexPath(s, int(r));
        }
    }
    return out;
}

std::optional<IndexPath> TableView::indexPathForRow(const QPointF& p) const
{
    const QList<IndexPath> hits = indexPathsForRows(QRectF(p, QSizeF(0, 0)));
    for (const IndexPath& ip : hits) {
        if (rectForRow(ip).contains(p))
            return ip;
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const
{
    for (auto it = m_visibleCells.constBegin(); it != m_visibleCells.constEnd(); ++it) {
        if (it.value() == cell)
            return it.key();
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForView(const QWidget* view) const
{
    for (const QWidget* w = view; w && w != this; w = w->parentWidget()) {
        if (auto* cell = qobject_cast<const TableViewCell*>(w)) {
            if (auto ip = indexPathForCell(cell))
                return ip;
        }
    }
    return std::nullopt;
}

TableViewCell* TableView::cellForRow(const IndexPath& path) const
{
    return m_visibleCells.value(path, nullptr);
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const
{
    QList<IndexPath> out = m_visibleCells.keys();
    std::sort(out.begin(), out.end());
    return out;
}

QList<TableViewCell*> TableView::visibleCells() const
{
    QList<TableViewCell*> out;
    for (const IndexPath& ip : indexPathsForVisibleRows())
        out << m_visibleCells.value(ip);
    return out;
}

View* TableView::headerView(int section) const
{
    return m_visibleHeaders.value(section).data();
}

View* TableView::footerView(int section) const
{
    return m_visibleFooters.value(section).data();
}

// ---- Realising rows

void TableView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    if (m_backgroundView)
        m_backgroundView->setFrame(bounds());
    if (!m_loaded) {
        reloadData();
        return;
    }
    // Table header and footer views may change height after they were installed.
    const qreal hh = tableViewHeight(m_tableHeader);
    const qreal fh = tableViewHeight(m_tableFooter);
    if (hh != m_tableHeaderHeight || fh != m_tableFooterHeight) {
        m_tableHeaderHeight = hh;
        m_tableFooterHeight = fh;
        recomputeOffsets(0);
    }
    layoutTableHeaderFooter();
    tile();
}

void TableView::boundsSizeDidChange()
{
    if (m_loaded && frame().width() != m_measuredWidth && m_updateDepth == 0) {
        // Heights often follow the width (wrapped text, pictures kept in proportion): ask for them again, for
        // the rows the table holds now, so that a pending update still finds the counts it expects.
        m_measuredWidth = frame().width();
        for (size_t s = 0; s < m_sections.size(); ++s)
            measureSection(int(s), m_sections[s], int(m_sections[s].rowHeight.size()));
        recomputeOffsets(0);
    }
    if (m_loaded) {
        updateContentSize();
        for (auto it = m_visibleCells.begin(); it != m_visibleCells.end(); ++it)
            it.value()->setFrame(rectForRow(it.key()));
        layoutTableHeaderFooter();
    }
}

void TableView::contentOffsetDidChange()
{
    if (m_loaded)
        tile();
}

void TableView::layoutTableHeaderFooter()
{
    const qreal w = frame().width();
    if (m_tableHeader)
        m_tableHeader->setFrame(QRectF(0, 0, w, m_tableHeaderHeight));
    if (m_tableFooter) {
        const qreal top = m_sections.empty() ? m_tableHeaderHeight : m_sections.back().bottom();
        m_tableFooter->setFrame(QRectF(0, top, w, m_tableFooterHeight));
    }
}

void TableView::tile()
{
    if (!m_loaded)
        return;
    // A tile asked for while one runs (a row's cell, its display or a section view made the table reload or
    // scroll) is owed: the pass under way stops once it sees its geometry changed, and the next starts over.
    if (m_tiling) {
        m_retile = true;
        return;
    }
    m_tiling = true;
    // Each pass that finds its data changed under it is followed by another; a data source that changes it on
    // every row it gives could go on for ever, so the table stops after a few and waits for its next layout.
    constexpr int maxPasses = 8;
    int passes = 0;
    do {
        m_retile = false;
        tilePass();
    } while (m_retile && m_loaded && ++passes < maxPasses);
    if (m_retile) {
        m_retile = false;
        setNeedsLayout();
    }
    m_maxVisible = std::max(m_maxVisible, int(m_visibleCells.size()));
    m_tiling = false;
}

// One pass over what is visible. Every call out (the cells' recycling and making, the section views) may
// change the table's data under it: a reload rebuilds the sections (a filter typed, cleared, a switch of
// section), a scroll moves what is visible. Nothing is read across such a call from before it, neither a
// section's row table nor the visible rows: the pass checks the geometry's generation after each and, when
// it moved, stops and asks for the next pass.
void TableView::tilePass()
{
    const quint64 generation = m_geometryGeneration;
    const QRectF visible = visibleContentRect();

    // Rows that left the screen go back to the pool first, so the new ones can take them. They leave the
    // visible rows before the delegate hears of any of them.
    QList<std::pair<IndexPath, TableViewCell*>> leaving;
    for (auto it = m_visibleCells.begin(); it != m_visibleCells.end();) {
        const QRectF r = rectForRow(it.key());
        if (r.height() > 0 && r.intersects(visible) && r.bottom() > visible.top() && r.top() < visible.bottom()) {
            ++it;
            continue;
        }
        leaving.append({ it.key(), it.value() });
        it = m_visibleCells.erase(it);
    }
    for (const auto& [ip, cell] : std::as_const(leaving))
        recycleCell(cell, ip);
    QList<QPointer<View>> goneViews;
    for (auto* map : { &m_visibleHeaders, &m_visibleFooters }) {
        const bool header = map == &m_visibleHeaders;
        for (auto it = map->begin(); it != map->end();) {
            if (!it.value()) { // deleted by its maker: the section is asked again below
                it = map->erase(it);
                continue;
            }
            const QRectF r = placedSupplementaryRect(it.key(), header, visible);
            if (r.height() > 0 && r.bottom() > visible.top() && r.top() < visible.bottom()) {
                it.value()->setFrame(r);
                // A header held at the top lies over the rows that scroll under it.
                if (header && r.top() != rectForHeader(it.key()).top())
                    it.value()->raise();
                ++it;
                continue;
            }
            goneViews.append(it.value());
            it = map->erase(it);
        }
    }
    // Hidden only once out of the lists: a field in a section's header that still edits ends its editing as
    // its header hides, and a screen that filters on that reloads the table there and then.
    for (const QPointer<View>& v : std::as_const(goneViews))
        recycleSupplementary(v);
    const auto changed = [this, generation, &visible] {
        if (m_geometryGeneration == generation && visibleContentRect() == visible)
            return false;
        m_retile = true;
        return true;
    };
    if (changed())
        return;

    if (m_sections.empty())
        return;
    for (int s = std::max(0, sectionAt(visible.top())); s < int(m_sections.size()); ++s) {
        if (m_sections[size_t(s)].top >= visible.bottom())
            break;
        realiseSupplementary(s, true, visible);
        if (changed())
            return;
        const std::vector<qreal>& tops = m_sections[size_t(s)].rowTop;
        auto first = std::upper_bound(tops.begin(), tops.end(), visible.top());
        size_t r = first == tops.begin() ? 0 : size_t(first - tops.begin()) - 1;
        for (; r < m_sections[size_t(s)].rowTop.size(); ++r) {
            const Section& sec = m_sections[size_t(s)];
            const qreal top = sec.rowTop[r];
            if (top >= visible.bottom())
                break;
            const qreal h = sec.rowHeight[r];
            if (h <= 0 || top + h <= visible.top())
                continue;
            const IndexPath ip(s, int(r));
            if (!m_visibleCells.contains(ip))
                realiseCell(ip);
            if (changed())
                return;
        }
        realiseSupplementary(s, false, visible);
        if (changed())
            return;
    }
    // Rows made in this pass lie above what was there; a header held at the top stays over them.
    for (auto it = m_visibleHeaders.cbegin(); it != m_visibleHeaders.cend(); ++it) {
        if (it.value() && it.value()->frame().top() != rectForHeader(it.key()).top())
            it.value()->raise();
    }
}

TableViewCell* TableView::realiseCell(const IndexPath& ip)
{
    const quint64 generation = m_geometryGeneration;
    TableViewCell* cell = m_dataSource ? m_dataSource->cellForRow(this, ip) : nullptr;
    if (!cell)
        cell = dequeueReusableCell(plainCellId);
    if (!cell)
        return nullptr;
    if (cell->parentWidget() != contentView())
        contentView()->addSubview(cell);
    // The data source changed the table's data while it made the cell (a reload from inside): the row may be
    // gone, or another's. The cell waits in the pool; the pass that follows asks again.
    if (generation != m_geometryGeneration || ip.section >= int(m_sections.size())
        || ip.row >= int(m_sections[size_t(ip.section)].rowHeight.size())) {
        m_retile = true;
        cell->hide();
        QList<TableViewCell*>& pool = m_cellPool[cell->reuseIdentifier()];
        bool shown = false;
        for (TableViewCell* visibleCell : std::as_const(m_visibleCells))
            shown = shown || visibleCell == cell;
        if (shown)
            cell->show();
        else if (!pool.contains(cell))
            pool.append(cell);
        return nullptr;
    }
    // Cells already on screen under another row (a data source that hands the same cell twice) move here.
    for (auto it = m_visibleCells.begin(); it != m_visibleCells.end(); ++it) {
        if (it.value() == cell && it.key() != ip) {
            m_visibleCells.erase(it);
            break;
        }
    }
    Section& sec = m_sections[size_t(ip.section)];
    if (sec.automatic[size_t(ip.row)]) {
        sec.automatic[size_t(ip.row)] = 0;
        const qreal measured = cleanHeight(cell->sizeThatFits(QSizeF(frame().width(), 0)).height());
        if (measured > 0 && measured != sec.rowHeight[size_t(ip.row)]) {
            sec.rowHeight[size_t(ip.row)] = measured;
            recomputeOffsets(ip.section);
            for (auto it = m_visibleCells.begin(); it != m_visibleCells.end(); ++it)
                it.value()->setFrame(rectForRow(it.key()));
        }
    }
    cell->setShowsSeparator(m_separators);
    cell->setSeparatorInset(m_separatorInset);
    cell->setFrame(rectForRow(ip));
    cell->setAlpha(1);
    cell->show();
    cell->raise();
    m_visibleCells.insert(ip, cell);
    cell->setSelected(m_selected.contains(ip), false);
    if (m_tableDelegate)
        m_tableDelegate->willDisplayCell(this, cell, ip);
    HardwareKeys::rowMade(this, cell, ip.section, ip.row);
    return cell;
}

void TableView::recycleCell(TableViewCell* cell, const IndexPath& path)
{
    if (m_swipedRow && *m_swipedRow == path)
        hideSwipeActions(false);
    HardwareKeys::rowLeaving(this, cell, path.section, path.row);
    cell->hide();
    if (m_tableDelegate)
        m_tableDelegate->didEndDisplayingCell(this, cell, path);
    QList<TableViewCell*>& pool = m_cellPool[cell->reuseIdentifier()];
    if (pool.contains(cell))
        return;
    // A data source that makes fresh cells without dequeuing must not grow the pool without end.
    if (pool.size() > std::max(8, m_maxVisible + 2)) {
        cell->deleteLater();
        return;
    }
    pool.append(cell);
}

void TableView::realiseSupplementary(int s, bool header, const QRectF& visible)
{
    auto& map = header ? m_visibleHeaders : m_visibleFooters;
    const QRectF r = placedSupplementaryRect(s, header, visible);
    if (r.height() <= 0 || r.bottom() <= visible.top() || r.top() >= visible.bottom())
        return;
    if (const auto shown = map.constFind(s); shown != map.cend()) {
        if (*shown)
            return;
        map.remove(s);
    }
    View* v = nullptr;
    if (m_tableDelegate) {
        const quint64 generation = m_geometryGeneration;
        v = header ? m_tableDelegate->viewForHeader(this, s) : m_tableDelegate->viewForFooter(this, s);
        keepGivenSupplementary(s, header, v);
        // The delegate changed the table's data as it made the view: the section may be another now, or gone.
        // The view stays the one given; the pass that follows places it.
        if (generation != m_geometryGeneration) {
            m_retile = true;
            return;
        }
    }
    if (!v && m_dataSource) {
        const QString title = header ? m_dataSource->titleForHeader(this, s) : m_dataSource->titleForFooter(this, s);
        if (!title.isEmpty()) {
            auto* hv = dequeueReusableHeaderFooterView(titleHeaderId);
            hv->textLabel()->setText(header ? title.toUpper() : title);
            v = hv;
        }
    }
    if (!v)
        return;
    if (v->parentWidget() != contentView())
        contentView()->addSubview(v);
    v->setFrame(r);
    v->show();
    v->raise();
    connect(v, &QObject::destroyed, this, &TableView::supplementaryDestroyed, Qt::UniqueConnection);
    map.insert(s, v);
}

// A plain table whose headers float holds each section's header at the top of what is seen while any of its
// section is on screen, pushed up by the section's end: the letter or title of the rows being read stays over
// them (a header laid at its place in the content alone went with the first small scroll, its rows still
// there). Grouped tables, footers and tables whose headers do not float keep their places: the screens that
// fold a section by its header or scroll one to a header's place expect the header where its section starts.
QRectF TableView::placedSupplementaryRect(int section, bool header, const QRectF& visible) const
{
    QRectF r = header ? rectForHeader(section) : rectForFooter(section);
    if (!header || !m_sectionHeadersFloat || m_style != Style::plain || r.height() <= 0 || r.top() >= visible.top())
        return r;
    const QRectF whole = rectForSection(section);
    if (whole.bottom() <= visible.top())
        return r;
    const qreal top = std::max(r.top(), std::min(visible.top(), whole.bottom() - r.height()));
    r.moveTop(top);
    return r;
}

void TableView::recycleSupplementary(View* v)
{
    if (!v)
        return;
    v->hide();
    if (auto* hf = qobject_cast<TableViewHeaderFooterView*>(v); hf && !hf->reuseIdentifier().isEmpty()) {
        auto& pool = m_headerPool[hf->reuseIdentifier()];
        if (!pool.contains(hf))
            pool.append(hf);
    }
}

void TableView::keepGivenSupplementary(int s, bool header, View* v)
{
    auto& given = header ? m_givenHeaders : m_givenFooters;
    const auto* reusable = qobject_cast<TableViewHeaderFooterView*>(v);
    const QPointer<View> previous = given.value(s);
    if (v && !(reusable && !reusable->reuseIdentifier().isEmpty()))
        given.insert(s, v);
    else
        given.remove(s);
    if (previous && previous != v)
        retireSupplementary(previous);
}

// A section view the delegate has replaced: nothing may reach it any more, unless the delegate also
// gave it for another section.
void TableView::retireSupplementary(View* v)
{
    for (const auto* map : { &m_visibleHeaders, &m_visibleFooters, &m_givenHeaders, &m_givenFooters }) {
        for (const QPointer<View>& held : *map) {
            if (held == v)
                return;
        }
    }
    v->hide();
    // Later: the replaced view may be the one whose own action made the table ask again.
    v->deleteLater();
}

void TableView::supplementaryDestroyed()
{
    // The view's section is empty until the next pass asks the delegate again.
    setNeedsLayout();
}

void TableView::clearRealised()
{
    const auto cells = m_visibleCells;
    m_visibleCells.clear();
    for (auto it = cells.constBegin(); it != cells.constEnd(); ++it)
        recycleCell(it.value(), it.key());
    for (auto* map : { &m_visibleHeaders, &m_visibleFooters }) {
        const auto views = *map;
        map->clear();
        for (const QPointer<View>& v : views)
            recycleSupplementary(v);
    }
}

void TableView::reloadData()
{
    hideSwipeActions(false);
    clearRealised();
    m_selected.clear();
    rebuildGeometry();
    const QPointF clamped(std::clamp(contentOffset().x(), minimumContentOffset().x(), maximumContentOffset().x()),
        std::clamp(contentOffset().y(), minimumContentOffset().y(), maximumContentOffset().y()));
    if (!isDragging() && clamped != contentOffset())
        applyOffset(clamped);
    layoutTableHeaderFooter();
    tile();
}

// ---- Updates

TableView::RowAnimation TableView::resolve(RowAnimation a) const
{
    return a == RowAnimation::automatic || a == RowAnimation::middle ? RowAnimation::fade : a;
}

void TableView::animateIn(View* view, RowAnimation a)
{
    a = resolve(a);
    if (a == RowAnimation::none || !View::animationsEnabled())
        return;
    // The row comes in laid out: a layout still owed (a new cell, or one of another height) would otherwise
    // run inside the animation below and grow the row's content from its old frames as the row comes in.
    view->layoutIfNeeded();
    const QRectF target = view->frame();
    QRectF start = target;
    qreal startAlpha = 0;
    switch (a) {
    case RowAnimation::top:
        start.translate(0, -target.height());
        break;
    case RowAnimation::bottom:
        start.translate(0, target.height());
        break;
    case RowAnimation::left:
        start.translate(-target.width(), 0);
        startAlpha = 1;
        break;
    case RowAnimation::right:
        start.translate(target.width(), 0);
        startAlpha = 1;
        break;
    default:
        break;
    }
    view->setFrame(start);
    view->setAlpha(startAlpha);
    animate(rowAnimationSeconds, [view, target] {
        view->setFrame(target);
        view->setAlpha(1);
    });
}

void TableView::animateOut(View* view, RowAnimation a, std::function<void()> done)
{
    a = resolve(a);
    // Without a visible animation the row leaves at once, so the rows that replace it can take its cell.
    if (a == RowAnimation::none || !View::animationsEnabled() || AnimationClock::isInstant()) {
        done();
        return;
    }
    QRectF end = view->frame();
    switch (a) {
    case RowAnimation::top:
        end.translate(0, -end.height());
        break;
    case RowAnimation::bottom:
        end.translate(0, end.height());
        break;
    case RowAnimation::left:
        end.translate(-end.width(), 0);
        break;
    case RowAnimation::right:
        end.translate(end.width(), 0);
        break;
    default:
        break;
    }
    view->lower();
    animate(
        rowAnimationSeconds,
        [view, end] {
            view->setFrame(end);
            view->setAlpha(0);
        },
        [done = std::move(done)](bool) { done(); });
}

void TableView::beginUpdates()
{
    if (m_updateDepth++ == 0) {
        m_batch = ListBatchUpdate();
        m_insertAnimations.clear();
        m_deleteAnimations.clear();
        m_sectionInsertAnimations.clear();
        m_sectionDeleteAnimations.clear();
    }
}

bool TableView::endUpdates()
{
    if (m_updateDepth == 0)
        return false;
    if (--m_updateDepth > 0)
        return true;
    ListBatchUpdate batch = std::move(m_batch);
    m_batch = ListBatchUpdate();
    if (!m_loaded) {
        reloadData();
        return true;
    }
    std::vector<int> oldCounts;
    oldCounts.reserve(m_sections.size());
    for (const Section& s : m_sections)
        oldCounts.push_back(int(s.rowHeight.size()));
    const int sections = m_dataSource ? std::max(0, m_dataSource->numberOfSections(this)) : 0;
    const std::vector<int> newCounts
        = listSectionCounts(sections, [this](int s) { return m_dataSource->numberOfRows(this, s); });
    if (!resolveBatchOrReload(batch, oldCounts, newCounts, "TableView", m_updateError, onInconsistentUpdate,
            [this] { reloadData(); }))
        return false;
    applyBatch(batch);
    return true;
}

bool TableView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion)
{
    beginUpdates();
    if (updates)
        updates();
    const bool ok = endUpdates();
    if (completion) {
        if (View::animationsEnabled() && !AnimationClock::isInstant())
            AnimationClock::schedule(
                rowAnimationSeconds * 1000, [completion, ok] { completion(ok); }, this);
        else
            AnimationClock::post([completion, ok] { completion(ok); }, this);
    }
    return ok;
}

void TableView::applyBatch(ListBatchUpdate& batch)
{
    hideSwipeActions(false);
    // Remember what is on screen under its old position, then rebuild the geometry.
    const auto oldCells = m_visibleCells;
    const auto oldHeaders = m_visibleHeaders;
    const auto oldFooters = m_visibleFooters;
    m_visibleCells.clear();
    m_visibleHeaders.clear();
    m_visibleFooters.clear();
    rebuildGeometry();

    m_selected = batch.keptPositions(m_selected);

    for (auto it = oldCells.constBegin(); it != oldCells.constEnd(); ++it) {
        TableViewCell* cell = it.value();
        const IndexPath old = it.key();
        const auto np = batch.newPosition(old);
        if (np && !batch.isReloaded(old)) {
            m_visibleCells.insert(*np, cell);
            const QRectF target = rectForRow(*np);
            if (View::animationsEnabled() && cell->frame() != target)
                animate(rowAnimationSeconds, [cell, target] { cell->setFrame(target); });
            else
                cell->setFrame(target);
            continue;
        }
        RowAnimation a = np ? m_reloadAnimation : m_deleteAnimations.value(old, RowAnimation::automatic);
        if (!np) {
            const int ns = batch.newSection(old.section);
            if (ns < 0)
                a = m_sectionDeleteAnimations.value(old.section, a);
        }
        if (m_tableDelegate)
            m_tableDelegate->didEndDisplayingCell(this, cell, old);
        QPointer<TableViewCell> guard(cell);
        animateOut(cell, a, [this, guard] {
            if (!guard)
                return;
            guard->hide();
            guard->setAlpha(1);
            auto& pool = m_cellPool[guard->reuseIdentifier()];
            if (pool.contains(guard.data()))
                return;
            // Reloads faster than the fade leave more cells than the screen ever shows at once.
            if (pool.size() > std::max(8, m_maxVisible + 2)) {
                guard->deleteLater();
                return;
            }
            pool.append(guard.data());
        });
    }
    auto remap = [&](const QHash<int, QPointer<View>>& old, QHash<int, QPointer<View>>& now) {
        for (auto it = old.constBegin(); it != old.constEnd(); ++it) {
            if (!it.value()) // deleted by its maker meanwhile
                continue;
            const int ns = batch.newSection(it.key());
            if (ns >= 0 && !now.contains(ns))
                now.insert(ns, it.value());
            else
                recycleSupplementary(it.value());
        }
    };
    remap(oldHeaders, m_visibleHeaders);
    remap(oldFooters, m_visibleFooters);
    // The views given for sections that are gone go too; the others follow their section.
    QList<QPointer<View>> dropped;
    for (auto* given : { &m_givenHeaders, &m_givenFooters }) {
        const auto old = *given;
        given->clear();
        for (auto it = old.constBegin(); it != old.constEnd(); ++it) {
            if (!it.value())
                continue;
            const int ns = batch.newSection(it.key());
            if (ns >= 0 && !given->contains(ns))
                given->insert(ns, it.value());
            else
                dropped << it.value();
        }
    }
    for (const QPointer<View>& v : std::as_const(dropped)) {
        if (v)
            retireSupplementary(v);
    }
    for (auto it = m_visibleHeaders.begin(); it != m_visibleHeaders.end(); ++it)
        it.value()->setFrame(rectForHeader(it.key()));
    for (auto it = m_visibleFooters.begin(); it != m_visibleFooters.end(); ++it)
        it.value()->setFrame(rectForFooter(it.key()));

    const QPointF clamped(std::clamp(contentOffset().x(), minimumContentOffset().x(), maximumContentOffset().x()),
        std::clamp(contentOffset().y(), minimumContentOffset().y(), maximumContentOffset().y()));
    if (!isDragging() && clamped != contentOffset())
        applyOffset(clamped);
    layoutTableHeaderFooter();

    // New and reloaded rows come in with their animation.
    const auto before = m_visibleCells;
    tile();
    for (auto it = m_visibleCells.constBegin(); it != m_visibleCells.constEnd(); ++it) {
        if (before.contains(it.key()))
            continue;
        RowAnimation a = m_insertAnimations.value(it.key(), RowAnimation::none);
        if (a == RowAnimation::none)
            a = m_sectionInsertAnimations.value(it.key().section, RowAnimation::none);
        if (!batch.isInserted(it.key()))
            a = m_reloadAnimation;
        animateIn(it.value(), a);
    }
    m_reloadAnimation = RowAnimation::none;
}

void TableView::insertSections(const QList<int>& sections, RowAnimation animation)
{
    beginUpdates();
    m_batch.insertSections(sections);
    for (int s : sections)
        m_sectionInsertAnimations.insert(s, animation);
    endUpdates();
}

void TableView::deleteSections(const QList<int>& sections, RowAnimation animation)
{
    beginUpdates();
    m_batch.deleteSections(sections);
    for (int s : sections)
        m_sectionDeleteAnimations.insert(s, animation);
    endUpdates();
}

void TableView::moveSection(int from, int to)
{
    beginUpdates();
    m_batch.moveSection(from, to);
    endUpdates();
}

void TableView::insertRows(const QList<IndexPath>& rows, RowAnimation animation)
{
    beginUpdates();
    m_batch.insertRows(rows);
    for (const IndexPath& ip : rows)
        m_insertAnimations.insert(ip, animation);
    endUpdates();
}

void TableView::deleteRows(const QList<IndexPath>& rows, RowAnimation animation)
{
    beginUpdates();
    m_batch.deleteRows(rows);
    for (const IndexPath& ip : rows)
        m_deleteAnimations.insert(ip, animation);
    endUpdates();
}

void TableView::moveRow(const IndexPath& from, const IndexPath& to)
{
    beginUpdates();
    m_batch.moveRow(from, to);
    endUpdates();
}

void TableView::reloadSections(const QList<int>& sections, RowAnimation animation)
{
    beginUpdates();
    m_batch.reloadSections(sections);
    m_reloadAnimation = animation;
    endUpdates();
}

void TableView::reloadRows(const QList<IndexPath>& rows, RowAnimation animation)
{
    beginUpdates();
    m_batch.reloadRows(rows);
    m_reloadAnimation = animation;
    endUpdates();
}

// ---- Scrolling and selection

void TableView::scrollToRow(const IndexPath& path, ScrollPosition position, bool animated)
{
    if (!m_loaded)
        reloadData();
    QRectF r;
    if (path.row == IndexPath::notFound) {
        r = rectForSection(path.section);
        if (r.isNull())
            return;
        r.setHeight(0);
        position = ScrollPosition::top;
    } else {
        r = rectForRow(path);
        if (r.isNull())
            return;
    }
    const qreal h = frame().height();
    const EdgeInsets in = adjustedContentInset();
    qreal y = contentOffset().y();
    switch (position) {
    case ScrollPosition::top:
        y = r.top() - in.top;
        break;
    case ScrollPosition::middle:
        y = r.center().y() - h / 2;
        break;
    case ScrollPosition::bottom:
        y = r.bottom() - h + in.bottom;
        break;
    case ScrollPosition::none:
        if (r.top() < y + in.top)
            y = r.top() - in.top;
        else if (r.bottom() > y + h - in.bottom)
            y = r.bottom() - h + in.bottom;
        break;
    }
    y = std::clamp(y, minimumContentOffset().y(), maximumContentOffset().y());
    setContentOffset(QPointF(contentOffset().x(), y), animated);
}

void TableView::setAllowsMultipleSelection(bool allows)
{
    m_allowsMultiple = allows;
    if (!allows && m_selected.size() > 1) {
        const QList<IndexPath> extra = m_selected.mid(1);
        for (const IndexPath& ip : extra)
            deselectRow(ip, false);
    }
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const
{
    if (m_selected.isEmpty())
        return std::nullopt;
    return *std::min_element(m_selected.begin(), m_selected.end());
}

void TableView::setCellSelected(const IndexPath& path, bool selected, bool animated)
{
    if (TableViewCell* cell = cellForRow(path))
        cell->setSelected(selected, animated);
}

void TableView::selectRow(const IndexPath& path, bool animated, ScrollPosition position)
{
    if (rectForRow(path).isNull())
        return;
    if (!m_allowsMultiple) {
        const QList<IndexPath> others = m_selected;
        for (const IndexPath& ip : others) {
            if (ip != path)
                deselectRow(ip, animated);
        }
    }
    if (!m_selected.contains(path))
        m_selected << path;
    setCellSelected(path, true, animated);
    if (position != ScrollPosition::none)
        scrollToRow(path, position, animated);
}

void TableView::deselectRow(const IndexPath& path, bool animated)
{
    if (m_selected.removeAll(path) > 0)
        setCellSelected(path, false, animated);
}

void TableView::tapRow(const IndexPath& tapped)
{
    if (!m_allowsSelection || rectForRow(tapped).isNull())
        return;
    if (m_tableDelegate && !m_tableDelegate->shouldHighlightRow(this, tapped))
        return;
    if (m_allowsMultiple && m_selected.contains(tapped)) {
        auto target = m_tableDelegate ? m_tableDelegate->willDeselectRow(this, tapped) : tapped;
        if (!target)
            return;
        deselectRow(*target, false);
        if (m_tableDelegate)
            m_tableDelegate->didDeselectRow(this, *target);
        return;
    }
    std::optional<IndexPath> target = m_tableDelegate ? m_tableDelegate->willSelectRow(this, tapped) : tapped;
    if (!target || rectForRow(*target).isNull())
        return;
    if (!m_allowsMultiple) {
        const QList<IndexPath> previous = m_selected;
        for (const IndexPath& ip : previous) {
            if (ip == *target)
                continue;
            auto d = m_tableDelegate ? m_tableDelegate->willDeselectRow(this, ip) : ip;
            if (!d)
                continue;
            deselectRow(*d, false);
            if (m_tableDelegate)
                m_tableDelegate->didDeselectRow(this, *d);
        }
    }
    if (!m_selected.contains(*target))
        m_selected << *target;
    setCellSelected(*target, true, false);
    if (m_tableDelegate)
        m_tableDelegate->didSelectRow(this, *target);
}

void TableView::handleTap(const QPointF& p)
{
    if (m_swipeView && m_swipedRow) {
        const QPointF local = m_swipeView->convertPointFrom(p, contentView());
        const int index = m_swipeView->rect().contains(local.toPoint()) ? m_swipeView->actionAt(local) : -1;
        if (index >= 0)
            performSwipeAction(index);
        else
            hideSwipeActions(true);
        return;
    }
    // The row drawn under the finger is the one meant: while rows slide (a reload, an insertion, a move) a
    // row is drawn away from where it comes to rest, over the place of another.
    const QObjectList children = contentView()->children();
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        auto* cell = qobject_cast<TableViewCell*>(*child);
        if (!cell || !cell->isVisible() || !QRectF(cell->geometry()).contains(p))
            continue;
        // A row whose cell takes no touch (greyed) is not chosen: the press passed through the cell to the table.
        if (!cell->isUserInteractionEnabled())
            return;
        if (const auto drawn = indexPathForCell(cell)) {
            tapRow(*drawn);
            return;
        }
    }
    if (auto ip = indexPathForRow(p))
        tapRow(*ip);
}

// ---- Swipe actions

bool TableView::placeSwipeActions(const IndexPath& path)
{
    hideSwipeActions(false);
    TableViewCell* cell = cellForRow(path);
    if (!cell || !m_tableDelegate)
        return false;
    const QList<SwipeAction> actions = m_tableDelegate->trailingSwipeActions(this, path);
    if (actions.isEmpty())
        return false;
    m_swipeView = new SwipeActionsView(actions, cell);
    m_swipedRow = path;
    m_swipeView->show();
    setSwipedRowOffset(0);
    return true;
}

void TableView::setSwipedRowOffset(qreal offset)
{
    TableViewCell* cell = m_swipedRow ? cellForRow(*m_swipedRow) : nullptr;
    if (!cell || !m_swipeView)
        return;
    offset = std::min<qreal>(0, offset);
    cell->setSwipeOffset(offset);
    // The actions come in from the right edge beside the row; pulled further, the last one widens.
    const qreal width = std::max(m_swipeView->preferredWidth(), -offset);
    m_swipeView->setFrame(QRectF(cell->bounds().width() + offset, 0, width, cell->bounds().height()));
    m_swipeView->raise();
}

bool TableView::showSwipeActions(const IndexPath& path, bool animated)
{
    Q_UNUSED(animated);
    if (!placeSwipeActions(path))
        return false;
    setSwipedRowOffset(-m_swipeView->preferredWidth());
    return true;
}

void TableView::hideSwipeActions(bool animated)
{
    Q_UNUSED(animated);
    m_swipeDragging = false;
    if (m_swipedRow) {
        if (TableViewCell* cell = cellForRow(*m_swipedRow))
            cell->setSwipeOffset(0);
    }
    if (m_swipeView)
        m_swipeView->deleteLater();
    m_swipeView = nullptr;
    m_swipedRow.reset();
}

void TableView::performSwipeAction(int index)
{
    if (!m_swipeView || !m_swipedRow || index < 0 || index >= m_swipeView->actions().size())
        return;
    const SwipeAction action = m_swipeView->actions().at(index);
    const IndexPath path = *m_swipedRow;
    if (!action.handler) {
        hideSwipeActions(true);
        return;
    }
    QPointer<TableView> self(this);
    action.handler(action, path, [self](bool close) {
        if (self && close)
            self->hideSwipeActions(true);
    });
}

bool TableView::swipeShouldBegin() const
{
    const QPointF translation = m_swipePan->translation();
    if (!m_tableDelegate || std::abs(translation.x()) <= std::abs(translation.y()))
        return false;
    const std::optional<IndexPath> path = indexPathForRow(m_swipePan->location(contentView()) - translation);
    if (!path || !cellForRow(*path))
        return false;
    // The open row follows either way; a closed one opens to the left only.
    if (m_swipedRow && *m_swipedRow == *path)
        return true;
    return translation.x() < 0 && !m_tableDelegate->trailingSwipeActions(const_cast<TableView*>(this), *path).isEmpty();
}

void TableView::handleSwipePan()
{
    const QPointF translation = m_swipePan->translation();
    switch (m_swipePan->state()) {
    case GestureRecognizer::State::began: {
        const std::optional<IndexPath> path = indexPathForRow(m_swipePan->location(contentView()) - translation);
        if (!path)
            return;
        if ((!m_swipedRow || *m_swipedRow != *path) && !placeSwipeActions(*path))
            return;
        const TableViewCell* cell = cellForRow(*path);
        m_swipeStartOffset = cell ? cell->swipeOffset() : 0;
        m_swipeDragging = true;
        [[fallthrough]];
    }
    case GestureRecognizer::State::changed: {
        if (!m_swipeDragging || !m_swipeView)
            return;
        qreal offset = m_swipeStartOffset + translation.x();
        // Past the actions' width the row follows at a falling rate, as a list does past its end.
        const qreal actions = m_swipeView->preferredWidth();
        if (offset < -actions) {
            const qreal beyond = -actions - offset;
            const qreal room = std::max<qreal>(1, frame().width());
            offset = -actions - (1.0 - 1.0 / (beyond * 0.55 / room + 1.0)) * room;
        }
        setSwipedRowOffset(offset);
        return;
    }
    case GestureRecognizer::State::ended:
    case GestureRecognizer::State::cancelled: {
        if (!m_swipeDragging)
            return;
        m_swipeDragging = false;
        const TableViewCell* cell = m_swipedRow ? cellForRow(*m_swipedRow) : nullptr;
        if (!cell || !m_swipeView) {
            hideSwipeActions(false);
            return;
        }
        // Open when the row, carried on by its velocity, would lie past half of its actions.
        const qreal velocity
            = m_swipePan->state() == GestureRecognizer::State::ended ? m_swipePan->velocity().x() : 0;
        const qreal projected = cell->swipeOffset() + velocity * swipeProjectionSeconds;
        const qreal actions = m_swipeView->preferredWidth();
        if (projected < -actions / 2)
            setSwipedRowOffset(-actions);
        else
            hideSwipeActions(true);
        return;
    }
    case GestureRecognizer::State::possible:
    case GestureRecognizer::State::failed:
        return;
    }
}

void TableView::draw(QPainter& painter, const QRectF& rect)
{
    ScrollView::draw(painter, rect);
}

} // namespace platform

namespace platform {

qreal TableView::lineScrollDistance() const
{
    const QRectF visible = visibleContentRect();
    if (const auto path = indexPathForRow(QPointF(visible.center().x(), visible.top() + adjustedContentInset().top))) {
        const qreal height = rectForRow(*path).height();
        if (height >= 1)
            return height;
    }
    return m_rowHeight > 0 ? m_rowHeight : m_estimatedRowHeight;
}

} // namespace platform
