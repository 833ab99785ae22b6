#pragma once

#include "Veltmoor/Alerts/ActionCell.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AlertAction;
class VisualStyle;

// The buttons of an alert or action sheet, one cell per action, side by side or stacked, with thin lines
// between them. Besides taps it follows a drag across the buttons: the enabled button under the finger is
// highlighted and lifting the finger chooses it. A chosen action is reported through actionTapped.
class ActionsCollectionView : public platform::View
{
    Q_OBJECT

public:
    enum class Direction { vertical, horizontal };
    enum class SeparatorKind { horizontal, vertical };
    struct Separator
    {
        SeparatorKind kind;
        int item;
        QRectF frame;
        QColor color; // transparent without a style
    };
    using ActionHandler = std::function<void(const std::shared_ptr<AlertAction>&)>;

    explicit ActionsCollectionView(QWidget* parent = nullptr);
    ~ActionsCollectionView() override;

    // Assigned before the first layout; the cells are made when the view lays out (or a cell is asked for).
    const QList<std::shared_ptr<AlertAction>>& actions() const { return m_actions; }
    void setActions(const QList<std::shared_ptr<AlertAction>>& actions);
    std::shared_ptr<VisualStyle> visualStyle() const { return m_visualStyle; }
    void setVisualStyle(std::shared_ptr<VisualStyle> style);

    // Stacked unless the owner says otherwise.
    Direction scrollDirection() const { return m_direction; }
    void setScrollDirection(Direction direction);

    // The height the buttons need: one button's height side by side, all of them stacked; -1 without a style.
    double displayHeight() const;
    // Width of all buttons side by side (wider than the view when they would be narrower than the style's).
    double contentWidth() const;

    const ActionHandler& actionTapped() const { return m_actionTapped; }
    void setActionTapped(ActionHandler handler) { m_actionTapped = std::move(handler); }

    int numberOfItems() const { return int(m_actions.size()); }
    QSizeF sizeForItem(int item) const;
    QRectF frameForItem(int item) const;
    std::optional<int> indexForItemAt(const QPointF& point) const;
    // The cell of an item, made and bound on demand; null out of range or without a style.
    ActionCell* cellForItem(int item);
    // Every button has a line along its top; side by side, all but the first also one along the left.
    QList<Separator> separators() const;

    ActionCell* highlightedCell() const { return m_highlightedCell; }
    // Follows the alert's pan gesture; `point` is in this view's coordinates.
    void highlightAction(platform::GestureRecognizer::State state, const QPointF& point);
    void highlightAction(const platform::GestureRecognizer& recognizer);

protected:
    void layoutSubviews() override;
    void tintColorDidChange() override;

private:
    void rebuildCells();
    void cellClicked(ActionCell* cell);
    std::optional<int> itemOfCell(const ActionCell* cell) const;

    QList<std::shared_ptr<AlertAction>> m_actions;
    std::shared_ptr<VisualStyle> m_visualStyle;
    Direction m_direction = Direction::vertical;
    ActionHandler m_actionTapped;
    QList<ActionCell*> m_cells;
    QList<platform::View*> m_separatorViews;
    QPointer<ActionCell> m_highlightedCell;
    bool m_cellsStale = true;
    std::optional<QColor> m_boundTint;
};
