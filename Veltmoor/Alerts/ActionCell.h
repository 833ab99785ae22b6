#pragma once

#include <QAbstractButton>
#include <QColor>

#include <memory>

class AlertAction;
class VisualStyle;

namespace platform {
class Label;
class View;
} // namespace platform

// One button of an alert: the action's title in the style's face and colour over the action's background, and
// the style's highlight colour while it is pressed or dragged over. The cell keeps no reference to its action.
class ActionCell : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ActionCell(QWidget* parent = nullptr);
    ~ActionCell() override;

    platform::Label* titleLabel() const { return m_titleLabel; }
    platform::View* highlightedBackgroundView() const { return m_highlightedBackgroundView; }

    // Shows `action` in `style`, and becomes the action's button.
    void setAction(AlertAction& action, const VisualStyle& style);

    // A disabled cell dims its title.
    bool isCellEnabled() const { return m_enabled; }
    void setCellEnabled(bool enabled);

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    QColor backgroundColor() const { return m_backgroundColor; }
    // The title follows the tint from now on.
    void tintColorDidChange(const QColor& tint);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::Label* m_titleLabel;
    platform::View* m_highlightedBackgroundView;
    QColor m_backgroundColor;
    bool m_enabled = true;
    bool m_highlighted = false;
};
