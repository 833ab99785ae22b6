/*
 * Sizes, hit-tests and paints a row's swipe buttons from one geometry rule. widthOf() gives each
 * button's own width, rectForAction() stacks those widths from the right edge, and both actionAt()
 * and draw() go through rectForAction(), so a tap lands on the button that was painted there.
 */
#include "platform/ui/SwipeActionsView.h"

#include <QFontMetricsF>
#include <QPainter>

namespace platform {

SwipeActionsView::SwipeActionsView(const QList<SwipeAction>& actions, QWidget* parent)
    : View(parent)
    , m_actions(actions)
{
}

// An explicit width wins. Otherwise the minimum is 74: a title 20 wide gives 50 and is raised to
// 74, while one 60 wide gives 90.
qreal SwipeActionsView::widthOf(const SwipeAction& action) const
{
    if (action.width > 0)
        return action.width;
    if (!action.patternImage.isNull() && action.title.trimmed().isEmpty())
        return std::max<qreal>(74, action.patternImage.width());
    return std::max<qreal>(74, QFontMetricsF(font()).horizontalAdvance(action.title) + 30);
}

qreal SwipeActionsView::preferredWidth() const
{
    qreal w = 0;
    for (const auto& a : m_actions)
        w += widthOf(a);
    return w;
}

QRectF SwipeActionsView::rectForAction(int index) const
{
    // With a width of 200 and two 74-wide actions, the first spans 126 to 200 and the last is
    // widened from 74 to 126, spanning 0 to 126.
    qreal right = bounds().width();
    for (int i = 0; i < m_actions.size(); ++i) {
        qreal w = widthOf(m_actions[i]);
        // A row pulled past its actions' width: the leftmost action fills what the row uncovers.
        if (i == m_actions.size() - 1)
            w = std::max(w, right);
        if (i == index)
            return QRectF(right - w, 0, w, bounds().height());
        right -= w;
    }
    return {};
}

int SwipeActionsView::actionAt(const QPointF& point) const
{
    for (int i = 0; i < m_actions.size(); ++i) {
        if (rectForAction(i).contains(point))
            return i;
    }
    return -1;
}

void SwipeActionsView::draw(QPainter& painter, const QRectF&)
{
    for (int i = 0; i < m_actions.size(); ++i) {
        const SwipeAction& a = m_actions[i];
        const QRectF r = rectForAction(i);
        painter.fillRect(r, a.effectiveBackground());
        if (!a.patternImage.isNull()) {
            painter.save();
            // Tiling starts at this button's own corner; save and restore keep the origin from
            // leaking into the next button.
            painter.setBrushOrigin(r.topLeft());
            painter.fillRect(r, QBrush(a.patternImage));
            painter.restore();
        }
        if (!a.title.trimmed().isEmpty()) {
            painter.setPen(Qt::white);
            painter.drawText(r, Qt::AlignCenter, a.title);
        }
    }
}

} // namespace platform
