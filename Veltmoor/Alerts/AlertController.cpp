/*
 * Runs an alert or action sheet from construction to the handler of the chosen action. The alert
 * view is built at construction and holds the texts, so titles, messages and actions can be set
 * before anything is shown. Loading the view then applies the style, the behaviours and the text
 * fields, prepares the layout and connects the taps. Button taps, Return and Escape with a cancel
 * action all lead to chooseAction, which dismisses the alert and leaves the handler to the end of
 * the dismissal. These paths share m_choosing, which stops a second choice while the first is
 * being carried out.
 */
#include "Veltmoor/Alerts/AlertController.h"

#include "Veltmoor/Alerts/ActionCell.h"
#include "Veltmoor/Alerts/ActionSheetView.h"
#include "Veltmoor/Alerts/ActionsCollectionView.h"
#include "Veltmoor/Alerts/AlertTransition.h"
#include "Veltmoor/Alerts/AlertView.h"
#include "Veltmoor/Alerts/DefaultVisualStyle.h"
#include "Veltmoor/Alerts/TextFieldsViewController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Accessibility.h"

namespace {

std::optional<platform::AttributedString> plain(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    return platform::AttributedString(*text);
}

std::optional<QString> upper(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    return platform::text::toUpper(*text);
}

} // namespace

AlertController::AlertController(const std::optional<QString>& title, const std::optional<QString>& message,
    AlertControllerStyle preferredStyle, QObject* parent)
    : platform::ViewController(parent)
    , m_preferredStyle(preferredStyle)
{
    // This has to come first: the two setters write straight into m_alertView, which commonInit()
    // creates. Upper-casing is done here and not in the setters, so a later setAlertTitle() or
    // setMessage() keeps the case it is given.
    commonInit();
    setAlertTitle(upper(title));
    setMessage(upper(message));
}

AlertController* AlertController::withAttributedTitle(const std::optional<platform::AttributedString>& title,
    const std::optional<platform::AttributedString>& message, AlertControllerStyle preferredStyle)
{
    // The constructor gets no texts, so nothing is upper-cased; the attributed ones are then
    // stored as given.
    auto* alert = new AlertController(std::nullopt, std::nullopt, preferredStyle);
    alert->setAttributedTitle(title);
    alert->setAttributedMessage(message);
    return alert;
}

AlertController::~AlertController()
{
    // The fields are ours, wherever the rows showing them put them.
    for (const auto& field : std::as_const(m_textFields))
        delete field.data();
    // Until loadView() hands it to setView(), the alert view belongs to this controller, so an
    // alert that was never shown has to delete it here.
    if (m_alertView && !isViewLoaded())
        delete m_alertView.data();
}

void AlertController::commonInit()
{
    setModalPresentationStyle(platform::ModalPresentationStyle::custom);
    // The delegate is passed on as a raw pointer, and m_transition is what keeps it alive.
    m_transition = std::make_unique<AlertTransition>(m_preferredStyle);
    setTransitioningDelegate(m_transition.get());
    if (m_preferredStyle == AlertControllerStyle::actionSheet)
        m_alertView = new ActionSheetView;
    else
        m_alertView = new AlertView;
}

// Texts -------------------------------------------------------------------------------------

std::optional<QString> AlertController::alertTitle() const
{
    const auto text = attributedTitle();
    return text ? std::optional<QString>(text->string()) : std::nullopt;
}

void AlertController::setAlertTitle(const std::optional<QString>& title)
{
    setAttributedTitle(plain(title));
}

std::optional<QString> AlertController::message() const
{
    const auto text = attributedMessage();
    return text ? std::optional<QString>(text->string()) : std::nullopt;
}

void AlertController::setMessage(const std::optional<QString>& message)
{
    setAttributedMessage(plain(message));
}

std::optional<platform::AttributedString> AlertController::attributedTitle() const
{
    return m_alertView->title();
}

void AlertController::setAttributedTitle(const std::optional<platform::AttributedString>& title)
{
    // The view holds the only copy of the text. The constructor comes through here even without a
    // title, so an untitled alert gets its role too, with an empty name.
    m_alertView->setTitle(title);
    // A reader hears the prompt as an alert: its title, then its message.
    platform::Accessibility::setRole(m_alertView, platform::Accessibility::Role::alert);
    platform::Accessibility::setName(m_alertView, title ? title->string().simplified() : QString());
}

std::optional<platform::AttributedString> AlertController::attributedMessage() const
{
    return m_alertView->message();
}

void AlertController::setAttributedMessage(const std::optional<platform::AttributedString>& message)
{
    m_alertView->setMessage(message);
    m_alertView->setAccessibleDescription(message ? message->string().simplified() : QString());
}

platform::View* AlertController::contentView() const
{
    return m_alertView->contentView();
}

// Settings ----------------------------------------------------------------------------------

std::shared_ptr<VisualStyle> AlertController::visualStyle() const
{
    // Made on first use and then kept, so repeated calls return the same object.
    if (!m_visualStyle)
        m_visualStyle = std::make_shared<DefaultVisualStyle>(m_preferredStyle);
    return m_visualStyle;
}

void AlertController::setVisualStyle(std::shared_ptr<VisualStyle> style)
{
    // Null is ignored and leaves the current style in place. The style is only stored here;
    // configureAlertView() passes it to the view when that loads.
    if (style)
        m_visualStyle = std::move(style);
}

std::optional<AlertBehaviors> AlertController::behaviors() const
{
    // The defaults are worked out on the first read and depend on the style: a sheet gets DragTap
    // and DismissOnOutsideTap (2 | 1 = 3), an alert DragTap and AutomaticallyFocusTextField (2 | 8
    // = 10).
    if (!m_behaviors)
        m_behaviors
            = std::optional<AlertBehaviors>(AlertBehaviors::defaultBehaviorsForAlertWithStyle(m_preferredStyle));
    return *m_behaviors;
}

void AlertController::setBehaviors(std::optional<AlertBehaviors> behaviors)
{
    m_behaviors = behaviors;
}

// Actions -----------------------------------------------------------------------------------

void AlertController::addAction(std::shared_ptr<AlertAction> action)
{
    if (!action)
        return;
    // The list is extended as a separate copy because setActions() empties m_actions before it
    // reads its argument.
    QList<std::shared_ptr<AlertAction>> list = m_actions;
    list.append(std::move(action));
    setActions(list);
}

void AlertController::setActions(const QList<std::shared_ptr<AlertAction>>& actions)
{
    m_actions.clear();
    for (const auto& action : actions) {
        if (action)
            m_actions.append(action);
    }
    m_alertView->setActions(m_actions);
}

std::shared_ptr<AlertAction> AlertController::preferredAction() const
{
    // If several actions are marked as preferred, the first one added wins.
    for (const auto& action : m_actions) {
        if (action->style() == AlertActionStyle::preferred)
            return action;
    }
    return nullptr;
}

void AlertController::setPreferredAction(const std::shared_ptr<AlertAction>& action)
{
    if (!action) {
        for (const auto& each : std::as_const(m_actions))
            each->setStyle(AlertActionStyle::normal);
        setActions(m_actions);
        return;
    }
    action->setStyle(AlertActionStyle::preferred);
    if (!m_actions.contains(action))
        addAction(action);
    else
        setActions(m_actions);
}

void AlertController::setActionLayout(std::optional<ActionLayout> layout)
{
    // Only an AlertView has a layout to choose. For a sheet the cast gives null and the request is
    // dropped without being remembered.
    auto* alert = qobject_cast<AlertView*>(m_alertView.data());
    if (!layout || !alert)
        return;
    m_actionLayout = layout;
    alert->setActionLayout(*layout);
}

bool AlertController::actionsSideBySide() const
{
    if (m_preferredStyle == AlertControllerStyle::actionSheet)
        return false;
    return AlertView::sideBySide(m_actionLayout.value_or(ActionLayout::automatic), m_actions.size());
}

// Text fields -------------------------------------------------------------------------------

void AlertController::addTextFieldWithConfigurationHandler(const TextFieldConfiguration& configuration)
{
    auto* field = new platform::TextField;
    field->setAutocorrection(false);
    field->setBorderStyle(platform::TextField::BorderStyle::none);
    if (configuration)
        configuration(field);
    // The field has no parent yet, and the destructor deletes it. Fields must be added before the
    // view loads, because configureAlertView() passes the list on at that point.
    m_textFields.append(field);
    m_hasTextFields = true;
}

QList<platform::TextField*> AlertController::textFields() const
{
    QList<platform::TextField*> list;
    // The fields are held weakly, so one that was deleted elsewhere drops out of the result.
    for (const auto& field : m_textFields) {
        if (field)
            list.append(field.data());
    }
    return list;
}

QAbstractButton* AlertController::buttonForAction(const AlertAction* action) const
{
    if (!isViewLoaded() || !m_alertView)
        return nullptr;
    // The cells are placed by the layout pass: make sure it has run.
    m_alertView->layoutIfNeeded();
    m_alertView->actionsCollectionView()->layoutIfNeeded();
    const auto& shown = m_alertView->actionsCollectionView()->actions();
    // The index counts within the shown list, not m_actions: a sheet takes its cancel action out,
    // so positions can differ. That action is not found here, and the result for it is null.
    for (int i = 0; i < shown.size(); ++i) {
        if (shown[i].get() == action)
            return m_alertView->actionsCollectionView()->cellForItem(i);
    }
    return nullptr;
}

// Presentation ------------------------------------------------------------------------------

void AlertController::present(bool animated, std::function<void()> completion)
{
    platform::ViewController* top = platform::ViewController::topMostViewController();
    // With nothing to present on, or when this alert is already on top, the call does nothing and
    // the completion does not run.
    if (!top || top == this)
        return;
    top->present(this, animated, std::move(completion));
}

void AlertController::dismiss(bool animated, std::function<void()> completion)
{
    // An alert that is not presented is left alone, and its completion does not run either.
    if (!presentingViewController())
        return;
    platform::ViewController::dismiss(animated, std::move(completion));
}

int AlertController::supportedOrientations() const
{
    if (platform::Device::current().isPhone())
        return platform::InterfaceOrientationMask::portrait;
    return platform::InterfaceOrientationMask::landscape;
}

platform::StatusBarStyle AlertController::preferredStatusBarStyle() const
{
    if (platform::ViewController* presenting = presentingViewController())
        return presenting->preferredStatusBarStyle();
    return platform::StatusBarStyle::defaultStyle;
}

// View --------------------------------------------------------------------------------------

void AlertController::loadView()
{
    setView(m_alertView);
}

void AlertController::viewDidLoad()
{
    // The observer captures a guarded pointer, so a notification arriving after the controller has
    // gone does nothing.
    QPointer<AlertController> self(this);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::Keyboard::willChangeFrameNotification, [self](const platform::Notification& notification) {
            if (self)
                self->keyboardChange(notification.userInfo);
        });
    configureAlertView();
}

void AlertController::configureAlertView()
{
    // Style, behaviours and text fields go in before prepareLayout(), so that it finds them in
    // place.
    m_alertView->setVisualStyle(visualStyle());
    if (const auto chosen = behaviors())
        m_alertView->addBehaviors(*chosen);
    addTextFieldsIfNecessary();
    m_alertView->prepareLayout();
    QPointer<AlertController> self(this);
    m_alertView->setActionTappedHandler([self](const std::shared_ptr<AlertAction>& action) {
        if (self && action)
            self->chooseAction(action);
    });
}

void AlertController::addTextFieldsIfNecessary()
{
    // Only an AlertView can show text fields; on a sheet they are kept but not displayed.
    auto* alert = qobject_cast<AlertView*>(m_alertView.data());
    if (!m_hasTextFields || !alert)
        return;
    auto* fields = new TextFieldsViewController(textFields());
    fields->willMove(this);
    addChild(fields);
    alert->setTextFieldsViewController(fields);
    fields->didMove(this);
    m_textFieldsViewController = fields;
}

void AlertController::viewDidLayoutSubviews()
{
    const auto chosen = behaviors();
    if (m_didAssignFirstResponder || !chosen || !chosen->contains(AlertBehaviors::AutomaticallyFocusTextField))
        return;
    // Set before the focus moves, because the keyboard this brings up can cause another layout and
    // so another call. It is set even when there are no fields, so this runs only once and later
    // layouts do not pull the focus back.
    m_didAssignFirstResponder = true;
    const auto fields = textFields();
    if (!fields.isEmpty())
        fields.first()->becomeFirstResponder();
}

void AlertController::chooseAction(const std::shared_ptr<AlertAction>& action)
{
    if (m_choosing)
        return;
    // The veto is asked before m_choosing is set, so a refused choice leaves the alert open and
    // its buttons working. Whether the action is enabled is not checked here: callers must do that
    // first.
    if (m_shouldDismissHandler && !m_shouldDismissHandler(action.get()))
        return;
    // One choice per alert: a second tap while the alert goes away must not run a second handler.
    m_choosing = true;
    // The handler runs as the completion of the dismissal. The closure holds the action itself,
    // not the controller, so the action is still there even if the controller has been destroyed
    // by then.
    platform::ViewController::dismiss(true, [action] {
        if (action->handler())
            action->handler()(*action);
    });
}

std::shared_ptr<AlertAction> AlertController::cancelAction() const
{
    // The marked action is held weakly and counts only while it is still in the list; after a
    // setActions() without it, the rules below decide.
    if (const auto marked = m_cancelAction.lock(); marked && m_actions.contains(marked))
        return marked;
    // A sheet answers with its own cancel action or with null. The words below are not tried for
    // it, so a normal button titled "Cancel" does not count.
    if (m_preferredStyle == AlertControllerStyle::actionSheet) {
        auto* sheet = qobject_cast<ActionSheetView*>(m_alertView.data());
        return sheet ? sheet->cancelAction() : nullptr;
    }
    // The words that back out of a question, whatever its emphasis: the answer beside the emphasised one
    // may as well be the one that deletes (DELETE MESSAGE? emphasises its NO).
    static const QStringList backingOut { QStringLiteral("Cancel"), QStringLiteral("No"), QStringLiteral("Not Now") };
    // The order of the words goes before the order of the buttons: with "NO" first and "CANCEL"
    // second, "CANCEL" is returned. Case is ignored because the plain-title constructor of
    // AlertAction upper-cases.
    for (const QString& word : backingOut) {
        for (const auto& action : m_actions) {
            if (action->title() && action->title()->trimmed().compare(word, Qt::CaseInsensitive) == 0)
                return action;
        }
    }
    // A lone button, such as a single "OK", is the only way out, so it serves as the cancel action
    // as well.
    if (m_actions.size() == 1)
        return m_actions.first();
    return nullptr;
}

QWidget* AlertController::keyFocusOnAppearing()
{
    // With text fields no widget is proposed, which leaves the focus to them.
    if (!m_textFields.isEmpty() || !m_alertView)
        return nullptr;
    if (const auto safe = cancelAction()) {
        // The sheet's cancel button lies outside the collection view, so buttonForAction() would
        // not find it.
        if (auto* sheet = qobject_cast<ActionSheetView*>(m_alertView.data()); sheet && sheet->cancelAction() == safe)
            return sheet->cancelButton();
        if (QAbstractButton* button = buttonForAction(safe.get()))
            return button;
    }
    return viewIfLoaded();
}

bool AlertController::performReturnKeyCommand()
{
    // True means that the key is used up. An alert takes Return even during its transitions, when
    // nothing is chosen; a sheet does not handle it at all.
    if (m_preferredStyle != AlertControllerStyle::alert || isBeingPresented() || isBeingDismissed())
        return m_preferredStyle == AlertControllerStyle::alert;
    auto action = preferredAction();
    // Without a preferred action, Return chooses only when there is a single button. With two
    // normal buttons nothing happens, though the key is still taken.
    if (!action && m_actions.size() == 1)
        action = m_actions.first();
    if (action && action->isEnabled())
        chooseAction(action);
    return true;
}

bool AlertController::performEscapeKeyCommand()
{
    if (isBeingPresented() || isBeingDismissed())
        return true;
    // A disabled cancel action still takes the key: the alert stays open and the fallbacks below
    // are not tried.
    if (const auto action = cancelAction()) {
        if (action->isEnabled())
            chooseAction(action);
        return true;
    }
    // chooseAction() makes this check for itself, but the direct dismissals below do not pass
    // through it.
    if (m_choosing)
        return true;
    if (m_preferredStyle == AlertControllerStyle::actionSheet) {
        // A sheet without a cancel action closes on Escape only if a tap outside may close it too;
        // otherwise it stays open.
        const auto chosen = behaviors();
        if (chosen && chosen->contains(AlertBehaviors::DismissOnOutsideTap)) {
            m_choosing = true;
            platform::ViewController::dismiss(true);
        }
        return true;
    }
    // A question with no safe answer backs out: it closes, none of its answers runs, and what it was asked
    // over stays as it was. An alert with no button at all waits for what put it up.
    if (!m_actions.isEmpty()) {
        m_choosing = true;
        platform::ViewController::dismiss(true);
    }
    return true;
}

void AlertController::keyboardChange(const QVariantMap& userInfo)
{
    const QVariant end = userInfo.value(platform::Keyboard::frameEndKey);
    // If the end frame is missing or of another type, the last known keyboard position is kept.
    if (!end.canConvert<QRectF>())
        return;
    QRectF frame = end.toRectF();
    platform::PresentationController* presentation = presentationController();
    platform::View* container = presentation ? presentation->containerView() : nullptr;
    // The frame arrives in screen coordinates, and the layout needs it in those of the container.
    if (container && platform::Screen::main())
        frame = container->convertRectFrom(frame, platform::Screen::main());
    // Stored before the early return, so a keyboard change during the presentation is not lost
    // even though it triggers no layout of its own.
    m_keyboardTop = frame.top();
    if (isBeingPresented() || !presentation)
        return;
    presentation->setNeedsLayout();
    // Lays out at once, within the notification, instead of waiting for the next pass.
    if (container)
        container->layoutIfNeeded();
}

// Ready-made alerts -------------------------------------------------------------------------

AlertController* AlertController::alertWithTitle(const std::optional<QString>& title,
    const std::optional<QString>& message, const std::optional<QString>& actionTitle, QWidget* customView)
{
    auto* alert = new AlertController(title, message, AlertControllerStyle::alert);
    // As both the preferred and the only action, this button answers Return as well as Escape.
    alert->addAction(std::make_shared<AlertAction>(actionTitle, AlertActionStyle::preferred));
    if (customView)
        alert->contentView()->addSubview(customView);
    alert->present();
    return alert;
}

AlertController* AlertController::sheetWithTitle(
    const std::optional<QString>& title, const std::optional<QString>& message, const QStringList& actions)
{
    auto* sheet = new AlertController(title, message, AlertControllerStyle::actionSheet);
    // All actions are normal, so the sheet has no cancel action. With the default behaviours,
    // Escape or a tap outside closes it without running a handler.
    for (const QString& text : actions)
        sheet->addAction(std::make_shared<AlertAction>(text, AlertActionStyle::normal));
    sheet->present();
    return sheet;
}

AlertController* AlertController::sheetWithView(QWidget* view, const QStringList& actions)
{
    auto* sheet = new AlertController(std::nullopt, std::nullopt, AlertControllerStyle::actionSheet);
    for (const QString& text : actions)
        sheet->addAction(std::make_shared<AlertAction>(text, AlertActionStyle::normal));
    // The view goes into the content area before present(), so it is already there when the sheet
    // is first laid out.
    if (view)
        sheet->contentView()->addSubview(view);
    sheet->present();
    return sheet;
}
