#pragma once

#include "Veltmoor/Alerts/AlertBehaviors.h"
#include "platform/core/AttributedString.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

class ActionsCollectionView;
class AlertAction;
class AlertLabel;
class VisualStyle;

namespace platform {
class PanGestureRecognizer;
}

// What the two alert views share: the title and message, the buttons, a container for custom content, the
// styling of the texts, the drag across the buttons and the tilt effect. The controller fills it in, adds the
// behaviours, calls prepareLayout() once and then sets the handler through which a chosen button is reported.
class AlertControllerView : public platform::View
{
    Q_OBJECT

public:
    using ActionHandler = std::function<void(const std::shared_ptr<AlertAction>&)>;

    explicit AlertControllerView(QWidget* parent = nullptr);
    ~AlertControllerView() override;

    // Only the characters count: the title gets letter spacing 2.2, the message centred lines 5 points apart with
    // letter spacing 1.2; font and colour come from the layout. No text clears the label.
    std::optional<platform::AttributedString> title() const;
    void setTitle(const std::optional<platform::AttributedString>& title);
    std::optional<platform::AttributedString> message() const;
    void setMessage(const std::optional<platform::AttributedString>& message);

    AlertLabel* titleLabel() const { return m_titleLabel; }
    AlertLabel* messageLabel() const { return m_messageLabel; }
    ActionsCollectionView* actionsCollectionView() const { return m_actionsCollectionView; }
    platform::View* contentView() const { return m_contentView; }

    const QList<std::shared_ptr<AlertAction>>& actions() const { return m_actions; }
    virtual void setActions(const QList<std::shared_ptr<AlertAction>>& actions);
    std::shared_ptr<VisualStyle> visualStyle() const { return m_visualStyle; }
    virtual void setVisualStyle(std::shared_ptr<VisualStyle> style);
    virtual ActionHandler actionTappedHandler() const { return m_actionTappedHandler; }
    virtual void setActionTappedHandler(ActionHandler handler);

    // The drag across the buttons and the tilt; the other behaviours are the controller's.
    void addBehaviors(AlertBehaviors behaviors);
    void addParallax();
    platform::PanGestureRecognizer* panGestureRecognizer() const { return m_pan; }
    // The tilt amplitude recorded by addParallax() (the desktop has no tilt to follow).
    std::optional<QPointF> parallaxAmplitude() const { return m_parallax; }

    // Hands the actions and the style to the buttons; the layouts build on it.
    virtual void prepareLayout();
    // The height the view wants at `width`, before any cap.
    virtual double preferredHeight(double width) = 0;

    // Follows the pan over the whole view; `point` is in this view's coordinates.
    virtual void highlightActionForPan(platform::GestureRecognizer::State state, const QPointF& point);

protected:
    AlertLabel* m_titleLabel;
    AlertLabel* m_messageLabel;
    ActionsCollectionView* m_actionsCollectionView;
    platform::View* m_contentView;

private:
    QList<std::shared_ptr<AlertAction>> m_actions;
    std::shared_ptr<VisualStyle> m_visualStyle;
    ActionHandler m_actionTappedHandler;
    platform::PanGestureRecognizer* m_pan = nullptr;
    std::optional<QPointF> m_parallax;
    bool m_hasTitle = false;
    bool m_hasMessage = false;
};
