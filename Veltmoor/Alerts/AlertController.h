#pragma once

#include "Veltmoor/Alerts/ActionLayout.h"
#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertBehaviors.h"
#include "Veltmoor/Alerts/AlertControllerStyle.h"
#include "Veltmoor/Alerts/AlertControllerView.h"
#include "Veltmoor/Alerts/TextFieldsViewController.h"
#include "Veltmoor/Alerts/VisualStyle.h"
#include "platform/core/AttributedString.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class AlertTransition;
class QAbstractButton;

// The app's own alert and action sheet. A screen makes one, gives it the shared visual style and its actions,
// and presents it; the controller draws an AlertView (alert) or an ActionSheetView (sheet) as its root view, comes
// in through its own transition, and when the user chooses an action it dismisses itself and only then runs that
// action's handler. It also makes room for the keyboard, focuses the first text field of an alert, and closes a
// sheet on a tap beside it.
class AlertController : public platform::ViewController
{
    Q_OBJECT

public:
    using ShouldDismissHandler = std::function<bool(AlertAction*)>;
    using TextFieldConfiguration = std::function<void(platform::TextField*)>;

    // Title and message are shown in capitals.
    explicit AlertController(const std::optional<QString>& title, const std::optional<QString>& message,
        AlertControllerStyle preferredStyle = AlertControllerStyle::alert, QObject* parent = nullptr);
    // Attributed texts keep their case.
    static AlertController* withAttributedTitle(const std::optional<platform::AttributedString>& title,
        const std::optional<platform::AttributedString>& message, AlertControllerStyle preferredStyle);
    ~AlertController() override;

    using platform::ViewController::present;
    using platform::ViewController::presentationController;

    // Texts set after creation are shown as given.
    std::optional<QString> alertTitle() const;
    void setAlertTitle(const std::optional<QString>& title);
    std::optional<QString> message() const;
    void setMessage(const std::optional<QString>& message);
    std::optional<platform::AttributedString> attributedTitle() const;
    void setAttributedTitle(const std::optional<platform::AttributedString>& title);
    std::optional<platform::AttributedString> attributedMessage() const;
    void setAttributedMessage(const std::optional<platform::AttributedString>& message);
    // Callers add their own views here; it always exists.
    platform::View* contentView() const;

    AlertControllerStyle preferredStyle() const { return m_preferredStyle; }

    // Read when the view loads: set them right after creation. The style defaults to a DefaultVisualStyle of the
    // preferred style, the behaviours to the defaults of that style; setting no style keeps the one there is.
    std::shared_ptr<VisualStyle> visualStyle() const;
    void setVisualStyle(std::shared_ptr<VisualStyle> style);
    std::optional<AlertBehaviors> behaviors() const;
    void setBehaviors(std::optional<AlertBehaviors> behaviors);

    // Asked with the chosen action; false keeps the alert up and runs nothing.
    const ShouldDismissHandler& shouldDismissHandler() const { return m_shouldDismissHandler; }
    void setShouldDismissHandler(ShouldDismissHandler handler) { m_shouldDismissHandler = std::move(handler); }

    // Buttons appear in the order added.
    void addAction(std::shared_ptr<AlertAction> action);
    const QList<std::shared_ptr<AlertAction>>& actions() const { return m_actions; }
    void setActions(const QList<std::shared_ptr<AlertAction>>& actions);
    // The first preferred action. Setting one makes it preferred (and adds it when it is new); setting none makes
    // every action normal.
    std::shared_ptr<AlertAction> preferredAction() const;
    void setPreferredAction(const std::shared_ptr<AlertAction>& action);

    // Alerts only, and only before the view loads. Nothing until a layout is set; setting nothing keeps what
    // there is.
    std::optional<ActionLayout> actionLayout() const { return m_actionLayout; }
    void setActionLayout(std::optional<ActionLayout> layout);
    // Whether the buttons sit side by side under the layout in force (automatic when none is set).
    bool actionsSideBySide() const;

    // Alerts only, before the view loads. Fields have autocorrection off; the configuration runs at once.
    void addTextFieldWithConfigurationHandler(const TextFieldConfiguration& configuration = {});
    QList<platform::TextField*> textFields() const;
    TextFieldsViewController* textFieldsViewController() const { return m_textFieldsViewController; }
    bool didAssignFirstResponder() const { return m_didAssignFirstResponder; }

    AlertControllerView* alertView() const { return m_alertView; }
    // The button that shows `action`, once the view is loaded (a sheet's cancel action has none).
    QAbstractButton* buttonForAction(const AlertAction* action) const;

    // Presents this alert from the screen on top of the key window; nothing happens (and the completion does not
    // run) when there is none.
    void present(bool animated = true, std::function<void()> completion = {});
    // Dismisses this alert when it is presented; otherwise nothing happens and the completion does not run.
    void dismiss(bool animated = true, std::function<void()> completion = {});

    // The top of the keyboard in the presentation's coordinates while it is up.
    std::optional<double> keyboardTop() const { return m_keyboardTop; }

    int supportedOrientations() const override;
    platform::StatusBarStyle preferredStatusBarStyle() const override;

    // A hardware keyboard's Return runs the preferred (emphasised) action of an alert, or its one action; an
    // alert with neither takes no Return. Escape runs the safe answer (`cancelAction`); a question with none
    // backs out: it closes and none of its answers runs, so Escape never takes an answer that deletes or drops
    // what was typed (the form the question came from stays). A sheet without a cancel button closes as a tap
    // beside it does. Both go through the same choice a tap makes.
    bool performReturnKeyCommand() override;
    bool performEscapeKeyCommand() override;
    // The answer that backs out of the question (Escape's): the one marked so, else a sheet's cancel button,
    // else the answer titled "Cancel", "No" or "Not Now", else an alert's one answer; none otherwise.
    std::shared_ptr<AlertAction> cancelAction() const;
    // Marks `action` (one of the actions, added before or after) as the question's safe answer.
    void setCancelAction(const std::shared_ptr<AlertAction>& action) { m_cancelAction = action; }
    // The keyboard's focus as it appears: on the safe answer (Space takes it; Return keeps its rule above), on none
    // where it has none; an alert's first field has the caret instead.
    QWidget* keyFocusOnAppearing() override;

    // Ready-made alerts, presented at once on the top screen and returned; their buttons only close them.
    static AlertController* alertWithTitle(const std::optional<QString>& title, const std::optional<QString>& message,
        const std::optional<QString>& actionTitle, QWidget* customView = nullptr);
    static AlertController* sheetWithTitle(
        const std::optional<QString>& title, const std::optional<QString>& message, const QStringList& actions);
    static AlertController* sheetWithView(QWidget* view, const QStringList& actions);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void commonInit();
    void configureAlertView();
    void addTextFieldsIfNecessary();
    void chooseAction(const std::shared_ptr<AlertAction>& action);
    void keyboardChange(const QVariantMap& userInfo);

    AlertControllerStyle m_preferredStyle;
    QList<std::shared_ptr<AlertAction>> m_actions;
    std::weak_ptr<AlertAction> m_cancelAction;
    QList<QPointer<platform::TextField>> m_textFields;
    bool m_hasTextFields = false;
    mutable std::optional<std::optional<AlertBehaviors>> m_behaviors;
    ShouldDismissHandler m_shouldDismissHandler;
    mutable std::shared_ptr<VisualStyle> m_visualStyle;
    std::optional<ActionLayout> m_actionLayout;
    QPointer<AlertControllerView> m_alertView;
    std::unique_ptr<AlertTransition> m_transition;
    QPointer<TextFieldsViewController> m_textFieldsViewController;
    bool m_didAssignFirstResponder = false;
    bool m_choosing = false;
    std::optional<double> m_keyboardTop;
};
