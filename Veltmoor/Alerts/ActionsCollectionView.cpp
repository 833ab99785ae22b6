/*
 * Lays out one cell per alert action in a row or a column, draws thin lines along them and reports
 * the chosen action to one handler. The setters for actions and style mark the cells stale, and
 * the cells are rebuilt at the next layout or the next request for one. Cells, lines and hit
 * testing agree because they all take their geometry from frameForItem. A choice arrives either as
 * a cell's own click or as the end of a drag passed to highlightAction, and both paths check that
 * the action is enabled.
 */
#include "Veltmoor/Alerts/ActionsCollectionView.h"

#include "Veltmoor/Alerts/ActionCell.h"
#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/VisualStyle.h"

#include <algorithm>

using platform::GestureRecognizer;

ActionsCollectionView::ActionsCollectionView(QWidget* parent)
    : platform::View(parent)
{
    setBackgroundColor(Qt::transparent);
    setClipsToBounds(true);
}

ActionsCollectionView::~ActionsCollectionView() = default;

void ActionsCollectionView::setActions(const QList<std::shared_ptr<AlertAction>>& actions)
{
    m_actions = actions;
    m_cellsStale = true;
    setNeedsLayout();
}

void ActionsCollectionView::setVisualStyle(std::shared_ptr<VisualStyle> style)
{
    m_visualStyle = std::move(style);
    m_cellsStale = true;
    setNeedsLayout();
}

void ActionsCollectionView::setScrollDirection(Direction direction)
{
    m_direction = direction;
    setNeedsLayout();
}

// The -1 says that no height is known yet, while an empty column gives 0. With a style height of
// 44 and three actions, a column needs 132 and a row 44.
double ActionsCollectionView::displayHeight() const
{
    if (!m_visualStyle)
        return -1;
    const double height = m_visualStyle->actionViewSize().height();
    if (m_direction == Direction::horizontal)
        return height;
    return height * numberOfItems();
}

QSizeF ActionsCollectionView::sizeForItem(int item) const
{
    Q_UNUSED(item);
    const QSizeF size = m_visualStyle ? m_visualStyle->actionViewSize() : QSizeF(0, 0);
    // Side by side, the items share the width equally but never shrink below the style's width. In
    // a width of 270 with a style width of 90, two items get 135 each; four would get 67.5, so
    // each takes 90 and contentWidth() becomes 360.
    if (m_direction == Direction::horizontal) {
        const double share = numberOfItems() > 0 ? bounds().width() / numberOfItems() : 0;
        return QSizeF(std::max(share, size.width()), size.height());
    }
    return QSizeF(bounds().width(), size.height());
}

double ActionsCollectionView::contentWidth() const
{
    if (m_direction == Direction::vertical || numberOfItems() == 0)
        return bounds().width();
    return sizeForItem(0).width() * numberOfItems();
}

QRectF ActionsCollectionView::frameForItem(int item) const
{
    if (item < 0 || item >= numberOfItems())
        return {};
    const QSizeF size = sizeForItem(item);
    if (m_direction == Direction::horizontal)
        return QRectF(QPointF(size.width() * item, 0), size);
    return QRectF(QPointF(0, size.height() * item), size);
}

std::optional<int> ActionsCollectionView::indexForItemAt(const QPointF& point) const
{
    // QRectF::contains() counts the edges as inside, so a point on the border between two items
    // belongs to the earlier one: with stacked items 44 high, y = 44 gives item 0.
    for (int item = 0; item < numberOfItems(); ++item) {
        if (frameForItem(item).contains(point))
            return item;
    }
    return std::nullopt;
}

QList<ActionsCollectionView::Separator> ActionsCollectionView::separators() const
{
    QList<Separator> list;
    const double thickness = m_visualStyle ? m_visualStyle->actionViewSeparatorThickness() : 0.5;
    const QColor color = m_visualStyle ? m_visualStyle->actionViewSeparatorColor() : QColor(Qt::transparent);
    for (int item = 0; item < numberOfItems(); ++item) {
        const QRectF frame = frameForItem(item);
        list.append(
            { SeparatorKind::horizontal, item, QRectF(frame.topLeft(), QSizeF(frame.width(), thickness)), color });
        // Three items therefore give three lines when stacked and five when side by side.
        if (m_direction == Direction::horizontal && item > 0)
            list.append(
                { SeparatorKind::vertical, item, QRectF(frame.topLeft(), QSizeF(thickness, frame.height())), color });
    }
    return list;
}

ActionCell* ActionsCollectionView::cellForItem(int item)
{
    if (m_cellsStale)
        rebuildCells();
    return item >= 0 && item < m_cells.size() ? m_cells[item] : nullptr;
}

void ActionsCollectionView::rebuildCells()
{
    // Nothing can be bound without a style, so the cells stay stale and a later layout tries
    // again.
    if (!m_visualStyle)
        return;
    m_cellsStale = false;
    m_highlightedCell = nullptr;
    qDeleteAll(m_cells);
    m_cells.clear();
    for (const auto& action : m_actions) {
        auto* cell = new ActionCell(this);
        cell->setAction(*action, *m_visualStyle);
        // The handlers hold a guarded pointer and look up the item when they run, so a cell that
        // has been deleted is simply ignored.
        QPointer<ActionCell> guard(cell);
        connect(cell, &QAbstractButton::pressed, this, [this, guard] {
            const auto item = itemOfCell(guard);
            if (guard && item && m_actions[*item]->isEnabled())
                guard->setHighlighted(true);
        });
        connect(cell, &QAbstractButton::released, this, [guard] {
            if (guard)
                guard->setHighlighted(false);
        });
        connect(cell, &QAbstractButton::clicked, this, [this, guard] { cellClicked(guard); });
        cell->show();
        m_cells.append(cell);
    }
    // Remembers the tint the cells were bound with. Until this is set, tintColorDidChange() has
    // nothing to recolour and returns.
    m_boundTint = tintColor();
}

std::optional<int> ActionsCollectionView::itemOfCell(const ActionCell* cell) const
{
    const auto index = m_cells.indexOf(const_cast<ActionCell*>(cell));
    // The size check matters between setActions() and the next rebuild, when the old cells can
    // outnumber the new actions.
    if (!cell || index < 0 || index >= m_actions.size())
        return std::nullopt;
    return int(index);
}

void ActionsCollectionView::cellClicked(ActionCell* cell)
{
    const auto item = itemOfCell(cell);
    if (!item)
        return;
    // A disabled button is never chosen, whichever way it is touched.
    const auto action = m_actions[*item];
    if (action->isEnabled() && m_actionTapped)
        m_actionTapped(action);
}

void ActionsCollectionView::layoutSubviews()
{
    if (m_cellsStale)
        rebuildCells();
    // toAlignedRect() rounds outwards, so fractional frames leave no gaps: of three items in a
    // width of 100, the first covers 0 to 34 and the second 33 to 67.
    for (int item = 0; item < m_cells.size(); ++item)
        m_cells[item]->setGeometry(frameForItem(item).toAlignedRect());
    const QList<Separator> lines = separators();
    // Line views are kept from one layout to the next; only the difference in number is created or
    // deleted.
    while (m_separatorViews.size() < lines.size()) {
        auto* line = new platform::View(this);
        // The lines lie on top of the cells, so they must let clicks through.
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_separatorViews.append(line);
    }
    while (m_separatorViews.size() > lines.size())
        delete m_separatorViews.takeLast();
    for (int i = 0; i < lines.size(); ++i) {
        platform::View* line = m_separatorViews[i];
        line->setFrame(lines[i].frame);
        line->setBackgroundColor(lines[i].color);
        line->setHidden(lines[i].frame.width() <= 0 || lines[i].frame.height() <= 0);
        // Lines draw above the buttons' backgrounds.
        line->raise();
    }
}

void ActionsCollectionView::tintColorDidChange()
{
    // Joining a view tree reports a tint too; only a real change of tint recolours the titles.
    if (!m_boundTint || tintColor() == *m_boundTint)
        return;
    m_boundTint = tintColor();
    for (ActionCell* cell : std::as_const(m_cells))
        cell->tintColorDidChange(tintColor());
}

void ActionsCollectionView::highlightAction(GestureRecognizer::State state, const QPointF& point)
{
    const bool inside = bounds().contains(point);
    const bool over = state == GestureRecognizer::State::cancelled || state == GestureRecognizer::State::failed
        || state == GestureRecognizer::State::ended;
    // The end of a drag clears the highlight before the item is looked up. This also lets the
    // button under the finger pass the comparison with m_highlightedCell below, without which an
    // ended drag could not report the button it had just highlighted.
    if (over || !inside) {
        if (m_highlightedCell)
            m_highlightedCell->setHighlighted(false);
        m_highlightedCell = nullptr;
    }
    const auto item = indexForItemAt(point);
    if (!item)
        return;
    ActionCell* cell = cellForItem(*item);
    if (!cell || cell == m_highlightedCell || !m_actions[*item]->isEnabled())
        return;
    if (state == GestureRecognizer::State::began || state == GestureRecognizer::State::changed) {
        if (m_highlightedCell)
            m_highlightedCell->setHighlighted(false);
        cell->setHighlighted(true);
        m_highlightedCell = cell;
    } else if (state == GestureRecognizer::State::ended) {
        if (m_actionTapped)
            m_actionTapped(m_actions[*item]);
    }
}

void ActionsCollectionView::highlightAction(const GestureRecognizer& recognizer)
{
    highlightAction(recognizer.state(), recognizer.location(this));
}
