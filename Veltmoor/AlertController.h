#pragma once

#include "Veltmoor/ActionLayout.h"
#include "Veltmoor/AlertAction.h"
#include "Veltmoor/AlertControllerStyle.h"
#include "Veltmoor/VisualStyle.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QAbstractButton;

// The app's own alert: a title, a message and a row or column of buttons in a box over a
// dimmed screen. The caller builds it, adds actions and presents it; choosing a button
// dismisses the alert and then runs that action's handler.
class AlertController : public platform::ViewController, private platform::TransitioningDelegate
{
    Q_OBJECT
public:
    AlertController(const std::optional<QString>& title, const std::optional<QString>& message,
        AlertControllerStyle preferredStyle, QObject* parent = nullptr);
    ~AlertController() override;

    using platform::ViewController::presentationController;

    std::optional<QString> alertTitle() const { return m_alertTitle; }
    std::optional<QString> message() const { return m_message; }
    AlertControllerStyle preferredStyle() const { return m_preferredStyle; }

    // The look; a plain VLVisualStyle for the preferred style until one is set.
    std::shared_ptr<VisualStyle> visualStyle() const { return m_visualStyle; }
    void setVisualStyle(std::shared_ptr<VisualStyle> style);

    // Buttons appear in the order added.
    void addAction(std::shared_ptr<AlertAction> action);
    const QList<std::shared_ptr<AlertAction>>& actions() const { return m_actions; }

    // Nothing until a layout is set; setting nothing keeps what there is.
    std::optional<ActionLayout> actionLayout() const { return m_actionLayout; }
    void setActionLayout(std::optional<ActionLayout> layout);
    // Whether the buttons sit side by side under the layout in force (automatic when none is set).
    bool actionsSideBySide() const;

    // The button that shows `action`, once the view is loaded.
    QAbstractButton* buttonForAction(const AlertAction* action) const;

protected:
    void loadView() override;

private:
    platform::PresentationController* presentationController(
        platform::ViewController* presented, platform::ViewController* presenting) override;
    void chooseAction(const std::shared_ptr<AlertAction>& action);

    std::optional<QString> m_alertTitle;
    std::optional<QString> m_message;
    AlertControllerStyle m_preferredStyle;
    std::shared_ptr<VisualStyle> m_visualStyle;
    QList<std::shared_ptr<AlertAction>> m_actions;
    std::optional<ActionLayout> m_actionLayout;
    QList<QAbstractButton*> m_buttons;
    bool m_choosing = false;
};
