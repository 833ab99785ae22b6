/*
 * Shows a form that takes an agent's email and a note and sends them through the API client.
 * loadView() builds the views, viewDidLoad() adds the title and bar buttons, and each layout pass
 * sets the frames. On the phone the form is a screen on a navigation stack, with an add button
 * that rises with the keyboard; elsewhere it is a modal with an invite button in the navigation
 * bar, and the modal's frame is adjusted instead. Both buttons lead to handleAddAgent(), where
 * attemptingAgentAdd keeps a second request from starting while one is running.
 */
#include "Veltmoor/People/AddAgentViewController.h"

#include "Veltmoor/Extension/FormLeaving.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsButtons.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Extension/Styling.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/People/ContactFormRow.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/Views/CircleButton.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/utils.h"
#include "platform/core/Dispatch.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "platform/ui/Accessibility.h"

#include <QIcon>
#include <QPixmap>

namespace {

constexpr double sideInset = 24;
constexpr double captionHeight = ContactFormRow::captionHeight;

} // namespace

AddAgentViewController::AddAgentViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
    // An address typed and not added goes only when the user says so.
    FormLeaving::guard(this, [this] { return m_agentEmailField && !m_agentEmailField->text().trimmed().isEmpty(); });
}

AddAgentViewController::~AddAgentViewController()
{
    DebugManager::debug(QStringLiteral("AddAgentViewController deinit"));
}

void AddAgentViewController::loadView()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    root->setAccessibilityIdentifier(QStringLiteral("AddAgentViewController"));
    // The handlers below capture this guarded pointer, which turns null when the controller is
    // destroyed, so a late event does nothing.
    QPointer<AddAgentViewController> self(this);

    m_emailContainer = new platform::View(root);
    m_emailContainer->setAccessibilityIdentifier(QStringLiteral("agentEmailContainer"));
    m_agentEmailLabel = ContactFormRow::caption(QStringLiteral("AGENT'S EMAIL"), m_emailContainer);
    m_agentEmailField = new platform::TextField(m_emailContainer);
    m_agentEmailField->setAccessibilityIdentifier(QStringLiteral("agentEmailField"));
    m_agentEmailField->setPlaceholder(QStringLiteral("agent@example.com"));
    m_agentEmailField->setFont(Constants::Fonts::regularFont(15));
    m_agentEmailField->setAutocorrection(false);
    // Goes with textFieldShouldReturn(), which moves the focus on to the note.
    m_agentEmailField->setReturnKeyType(platform::ReturnKeyType::next);
    ContactFormRow::addUnderline(m_emailContainer);
    // The recognizer sits on the container, so a tap beside the field gives it the focus too.
    auto* emailTap = new platform::TapGestureRecognizer;
    emailTap->addTarget([self](platform::GestureRecognizer&) {
        if (self)
            self->emailContainerTapped();
    });
    m_emailContainer->addGestureRecognizer(emailTap);

    m_messageContainer = new platform::View(root);
    m_messageContainer->setAccessibilityIdentifier(QStringLiteral("agentMessageContainer"));
    m_messageLabel = ContactFormRow::caption(QStringLiteral("NOTE"), m_messageContainer);
    m_messageTextView = new platform::TextView(m_messageContainer);
    m_messageTextView->setAccessibilityIdentifier(QStringLiteral("agentMessageTextView"));
    m_messageTextView->setFont(Constants::Fonts::regularFont(15));
    m_messageTextView->setBackgroundColor(QColor(0xf6, 0xf6, 0xf8));
    auto* messageTap = new platform::TapGestureRecognizer;
    messageTap->addTarget([self](platform::GestureRecognizer&) {
        if (self)
            self->messageContainerTapped();
    });
    m_messageContainer->addGestureRecognizer(messageTap);

    // Made on every device, so the layout can use its views without asking which one it runs on;
    // viewWillAppear() hides the strip where the navigation bar has the button instead.
    const InviteStrip strip = makeInviteStrip(
        root, QStringLiteral("addAgentButtonContainer"), QStringLiteral("addAgentButton"),
        [self](platform::Control* sender) {
            if (self)
                self->handleAddAgent(sender);
        },
        this);
    m_addContainer = strip.container;
    m_addButton = strip.button;
    m_addButtonLabel = strip.caption;
    setView(root);
    m_agentEmailField->setDelegate(this);
}

void AddAgentViewController::viewDidLoad()
{
    platform::services::CrashReporter::shared().leaveBreadcrumb(
        QStringLiteral("Navigating to %1").arg(QStringLiteral("AddAgentViewController")));
    setTitle(QStringLiteral("ADD MY AGENT"));
    VeltmoorViewController::viewDidLoad();
    configureAddButton();
    configureNavBar();
    m_agentEmailField->setKeyboardType(platform::KeyboardType::emailAddress);
    QPointer<AddAgentViewController> self(this);
    // The item calls back() instead of popping the screen itself, so the check for an unsent
    // address is not bypassed. A missing image asset leaves the item without a picture, but it
    // still has its accessibility name.
    auto* backItem = new platform::BarButtonItem(
        QIcon(QPixmap::fromImage(UIImage::fromAssetIdentifier(UIImage::AssetIdentifier::NavBarBack).value_or(QImage()))),
        platform::BarButtonItem::Style::done,
        [self] {
            if (self)
                self->back();
        },
        this);
    backItem->setAccessibilityIdentifier(QStringLiteral("addAgentBack"));
    platform::Accessibility::setName(backItem, QStringLiteral("Back"));
    navigationItem()->setLeftBarButtonItem(backItem);
}

void AddAgentViewController::viewWillAppear(bool animated)
{
    VeltmoorViewController::viewWillAppear(animated);
    observeKeyboard();
    // Off the phone the button from configureNavBar() does the sending. The banner is tested first
    // because a screen may have none.
    if (!DeviceManager::sharedInstance().iPhone()) {
        if (NoInternetView* banner = noInternetView())
            banner->setHidden(true);
        m_addButton->setHidden(true);
        m_addContainer->setHidden(true);
    }
}

void AddAgentViewController::viewDidDisappear(bool animated)
{
    disappear(this);
    VeltmoorViewController::viewDidDisappear(animated);
}

void AddAgentViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
    m_agentEmailLabel->setAdjustsFontSizeToFitWidth(true);
    const QRectF bounds = view()->bounds();
    const platform::EdgeInsets insets = safeAreaInsets();
    // The inset is taken off both sides: a view 375 wide leaves 327 for the fields.
    const double width = bounds.width() - 2 * sideInset;
    const double top = insets.top + 8;
    m_emailContainer->setFrame(QRectF(sideInset, top, width, 64));
    m_agentEmailLabel->setFrame(QRectF(0, 8, width, captionHeight));
    m_agentEmailField->setFrame(QRectF(0, 8 + captionHeight, width, 34));
    ContactFormRow::placeUnderline(m_emailContainer, QSizeF(width, 64));

    // With a top inset of 20 the email block runs from 28 to 92, and the last argument comes to
    // 100, leaving a gap of 8 below it. m_addAgentButtonBottom brings in the keyboard height that
    // handleKeyboard() stored.
    layoutBottom({ m_addContainer, m_addButton, m_addButtonLabel, m_messageContainer, m_messageLabel, m_messageTextView }, bounds, insets, m_addAgentButtonBottom, sideInset, width,
        top + 64 + 8);
    bringConnectivityIndicatorToFrontIfNecessary();
}

void AddAgentViewController::configureAddButton()
{
    UIConstants::FloatingButton::Setup(m_addButton);
}

void AddAgentViewController::configureNavBar()
{
    // On the phone no invite item is made, which is why setSending() tests for one before using
    // it.
    if (DeviceManager::sharedInstance().iPhone())
        return;
    QPointer<AddAgentViewController> self(this);
    m_inviteBarButton = makeInviteBarButton(
        [self] {
            // The member is read at the time of the tap; when this handler is created, the item
            // has not been assigned to it yet.
            if (self)
                self->handleAddAgent(self->m_inviteBarButton);
        },
        this);
    navigationItem()->setRightBarButtonItem(m_inviteBarButton);
}

// ---- Input

void AddAgentViewController::emailContainerTapped()
{
    m_agentEmailField->becomeFirstResponder();
}

void AddAgentViewController::messageContainerTapped()
{
    m_messageTextView->becomeFirstResponder();
}

// Return does not submit the form: it moves the focus to the note, and false tells the field that
// the key has been dealt with.
bool AddAgentViewController::textFieldShouldReturn(platform::TextField*)
{
    messageContainerTapped();
    return false;
}

void AddAgentViewController::textFieldDidEndEditing(platform::TextField* field, EndReason)
{
    if (field)
        field->layoutIfNeeded();
}

void AddAgentViewController::keyboardWillChangeFrame(const QVariantMap& userInfo)
{
    _keyboardWillChangeFrame(userInfo);
}

// On the phone this only stores the button's distance from the bottom and asks for a layout pass,
// which applies it. A keyboard 300 high puts the button 300 above its usual distance; once the
// keyboard is down, the usual distance returns.
void AddAgentViewController::handleKeyboard(KeyboardState state, const QRectF& keyboardFrame)
{
    if (DeviceManager::sharedInstance().iPhone()) {
        m_addAgentButtonBottom = state == KeyboardState::up
            ? keyboardFrame.height() + UIConstants::FloatingButton::DistanceToBottom
            : UIConstants::FloatingButton::DistanceToBottom;
        view()->setNeedsLayout();
        return;
    }
    // Each change starts from the fixed modal frame, not from the current one, so repeated
    // keyboard changes do not add up.
    const QRectF modal = UIConstants::iPad::Modal::AddContact::Frame.value();
    NavigationManager::sharedInstance().shouldUpdateCurrentModalWith(
        state == KeyboardState::up ? UIConstants::iPad::Modal::KeyboardAdjustedFrame(modal, keyboardFrame) : modal);
}

// ---- Sending

void AddAgentViewController::setSending(bool sending)
{
    // The flag and the buttons change together. The flag is what handleAddAgent() checks, so a
    // call that arrives by some way other than an enabled button is held back as well.
    attemptingAgentAdd = sending;
    if (m_addButton)
        m_addButton->setEnabled(!sending);
    if (m_inviteBarButton)
        m_inviteBarButton->setEnabled(!sending);
}

// Checks the address, then sends it with the note. A refused address shows an alert and leaves the
// sending state untouched, so the user can correct it and try again at once. The note is not
// checked and may be empty.
void AddAgentViewController::handleAddAgent(QObject*)
{
    if (attemptingAgentAdd)
        return;
    // White space is dealt with before the checks, so a field holding only spaces is refused as
    // empty, not as invalid.
    const QString email = utils::stringWithoutWhiteSpace(m_agentEmailField->text());
    const QString refusal = email.isEmpty()      ? QStringLiteral("Email is required.")
        : !utils::isValidEmail(email)            ? QStringLiteral("Invalid email. Please try again.")
                                                 : QString();
    if (!refusal.isEmpty()) {
        present(Constants::Alert(refusal, QString(), QStringLiteral("OK")), true);
        return;
    }
    // Set before the request goes out, so the answer, however soon it comes, finds the state set
    // and clears it.
    setSending(true);
    QPointer<AddAgentViewController> self(this);
    // Held separately from the controller, because the answer may come after the form is gone and
    // the list must then still be reachable.
    QPointer<VeltmoorUserListViewController> list = delegate;
    APIClient::sharedClient().addAgent(email, m_messageTextView->text(), [self, list, email](APIResponse<bool> response) {
        // The form was destroyed while the request ran, so the outcome is passed on with the list.
        // The text is empty on success; on failure it is the server's reason or, if there is none,
        // the general sentence.
        if (!self) {
            const QString told = response.isError() ? APIClient::refusalReason(response.error())
                                                          .value_or(QStringLiteral("Error adding agent. Please try again."))
                                                    : QString();
            answeredAfterLeaving(list, response.isError(), told, QStringLiteral("%1 was not added.").arg(email));
            return;
        }
        // Cleared before the outcome is looked at, so the buttons work again after a failure too.
        self->setSending(false);
        if (response.isError()) {
            const QString told = APIClient::refusalReason(response.error())
                                     .value_or(QStringLiteral("Error adding agent. Please try again."));
            // The form may go away between this answer and the dispatched call, so the pointer is
            // tested again inside.
            platform::dispatchMain(self, [self, told] {
                if (self)
                    self->addFailure(told);
            });
            return;
        }
        // Fetched before finishAdd(), because a form that has left its stack could no longer name
        // it. The alert is then presented on the stack, which can outlast the form.
        QPointer<platform::NavigationController> stack(self->navigationController());
        self->finishAdd(email);
        if (DeviceManager::sharedInstance().iPhone()) {
            // The agent answers first: until he accepts she is not his client, and her list says so.
            AlertController* alert = Constants::Alert(invitationSentTitle, invitationSentMessage(email), QStringLiteral("OK"));
            if (stack)
                stack->present(alert, true);
            else
                self->present(alert, true);
        }
    });
}

// closeForm() is handed over, not called, so that the guard set up in the constructor can ask
// about a typed address first.
void AddAgentViewController::back()
{
    QPointer<AddAgentViewController> self(this);
    FormLeaving::leave(this, [self] {
        if (self)
            self->closeForm();
    });
}

// Closes without asking anything, so a user's wish to leave should come through back(). The phone
// pops the screen, if it is on a stack; elsewhere the navigation manager is told that the modal
// was dismissed.
void AddAgentViewController::closeForm()
{
    if (DeviceManager::sharedInstance().iPhone()) {
        if (platform::NavigationController* navigation = navigationController())
            navigation->popViewController(true);
        return;
    }
    NavigationManager::sharedInstance().didDismissModal();
}
