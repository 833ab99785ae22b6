#pragma once

#include "Veltmoor/Alerts/AlertControllerView.h"

#include <QPointer>

namespace platform {
class Button;
class Label;
class VisualEffectView;
} // namespace platform

// The view of an action sheet: a rounded primary block with the title, the message, the custom content and the
// buttons, and under it a separate block with the cancel action. The cancel action is the last action of the
// preferred style; every preferred action leaves the list of buttons.
class ActionSheetView : public AlertControllerView
{
    Q_OBJECT

public:
    explicit ActionSheetView(QWidget* parent = nullptr);
    ~ActionSheetView() override;

    platform::View* primaryView() const { return m_primaryView; }
    platform::View* cancelActionView() const { return m_cancelActionView; }
    platform::Label* cancelLabel() const { return m_cancelLabel; }
    platform::Button* cancelButton() const { return m_cancelButton; }

    std::shared_ptr<AlertAction> cancelAction() const { return m_cancelAction; }
    void setCancelAction(std::shared_ptr<AlertAction> action);

    // Takes the preferred actions out into the cancel block.
    void setActions(const QList<std::shared_ptr<AlertAction>>& actions) override;
    void setActionTappedHandler(ActionHandler handler) override;

    void prepareLayout() override;
    double preferredHeight(double width) override;
    void highlightActionForPan(platform::GestureRecognizer::State state, const QPointF& point) override;

    // Reports the cancel action, unless it is disabled.
    void cancelTapped();

    static constexpr double blockSpacing = 8;

protected:
    void layoutSubviews() override;
    void tintColorDidChange() override;

private:
    struct Placement
    {
        QRectF title, message, content, buttons, primary, cancel;
        double height = 0;
    };
    Placement place(double width) const;

    platform::View* m_primaryView;
    platform::VisualEffectView* m_primaryBackground;
    platform::View* m_cancelActionView;
    platform::Label* m_cancelLabel;
    platform::Button* m_cancelButton;
    std::shared_ptr<AlertAction> m_cancelAction;
    bool m_prepared = false;
    std::optional<QColor> m_boundTint;
};
