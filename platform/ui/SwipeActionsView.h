#pragma once

#include "platform/ui/SwipeAction.h"
#include "platform/ui/View.h"

namespace platform {

// The buttons behind a swiped row, right-aligned, the first action at the far right; where the view is wider
// than its actions, the last one fills the rest.
class SwipeActionsView : public View
{
    Q_OBJECT

public:
    explicit SwipeActionsView(const QList<SwipeAction>& actions, QWidget* parent = nullptr);

    const QList<SwipeAction>& actions() const { return m_actions; }
    qreal preferredWidth() const;
    // Action under a point of this view, or -1.
    int actionAt(const QPointF& point) const;
    QRectF rectForAction(int index) const;

protected:
    void draw(QPainter& painter, const QRectF& rect) override;

private:
    qreal widthOf(const SwipeAction& action) const;
    QList<SwipeAction> m_actions;
};

} // namespace platform
