/*
 * Builds the client invitation form in code, checks its input and sends it through APIClient, one
 * request at a time. loadView() creates and wires the views, viewDidLoad() adapts them to phone or
 * tablet, and viewDidLayoutSubviews() places them by a bottom distance that handleKeyboard()
 * changes on the phone. The group comes from a picker pushed on the same navigation stack, with
 * this form as its delegate. Every way of sending meets in handleAddClient(), where m_submission
 * admits or drops the attempt; submissionChanged() then carries its state to the invite controls
 * and to the flag that the leaving guard reads.
 */
#include "Veltmoor/People/AddClientViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsButtons.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Extension/FormLeaving.h"
#include "Veltmoor/Extension/Styling.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/People/ClientGroupSelectionViewController.h"
#include "platform/ui/AnimationClock.h"
#include "Veltmoor/People/ContactFormRow.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/Views/CircleButton.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/utils.h"
#include "platform/core/Dispatch.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"
#include "platform/ui/Accessibility.h"

#include <QIcon>
#include <QPixmap>

namespace {

// Taken off both sides: a view 375 wide leaves rows of 375 - 48 = 327.
constexpr double sideInset = 24;
constexpr double rowHeight = 64;
constexpr double captionHeight = ContactFormRow::captionHeight;
// The input starts 8 + captionHeight below the row's top, so captionHeight can be at most 22 for
// the input to stay inside the row: 8 + 22 + 34 = 64.
constexpr double fieldHeight = 34;

// The parent owns the returned input. Its tag is how textFieldShouldReturn() tells the fields
// apart, so each needs its own. There is no border because the row draws an underline instead.
platform::TextField* field(const QString& placeholder, int tag, QWidget* parent)
{
    auto* input = new platform::TextField(parent);
    input->setPlaceholder(placeholder);
    input->setFont(Constants::Fonts::regularFont(15));
    input->setTag(tag);
    input->setBorderStyle(platform::TextField::BorderStyle::none);
    return input;
}

// Only the row's frame is in the root's coordinates; the caption and the input are placed relative
// to the row, which is why their x is 0. Widget geometry is whole numbers, so toRect() rounds a
// fractional width.
void placeRow(platform::View* row, platform::Label* label, QWidget* input, const QRectF& frame)
{
    row->setFrame(frame);
    label->setFrame(QRectF(0, 8, frame.width(), captionHeight));
    input->setGeometry(QRectF(0, 8 + captionHeight, frame.width(), fieldHeight).toRect());
    ContactFormRow::placeUnderline(row, frame.size());
}

} // namespace

// While a request is under way the predicate is false even with text in the fields, so leaving
// then raises no question; the answer is handled by the branch for a form that is gone in
// handleAddClient().
AddClientViewController::AddClientViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
    // A name, an address or a message typed goes only when the user says so; a form left as it came goes at once.
    FormLeaving::guard(this, [this] { return !attemptingClientAdd && hasTypedInput(); });
}

AddClientViewController::~AddClientViewController()
{
    DebugManager::debug(QStringLiteral("AddClientViewController deinit"));
}

// The rows and controls are built under a root that becomes the form's view at setView(). The
// delegates are set last, when all the inputs exist.
void AddClientViewController::loadView()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    root->setAccessibilityIdentifier(QStringLiteral("AddClientViewController"));
    // The button closures hold this guarded pointer instead of a bare this, so a tap delivered
    // after the form was destroyed does nothing.
    QPointer<AddClientViewController> self(this);

    auto* nameRow = new platform::View(root);
    // The object name is more than a label: viewDidLayoutSubviews() finds the three rows by name
    // among the root's direct children. Renaming or nesting a row here means changing the lookup
    // there too.
    nameRow->setObjectName(QStringLiteral("nameRow"));
    m_clientNameLabel = ContactFormRow::caption(QStringLiteral("NAME"), nameRow);
    m_clientNameField = field(QStringLiteral("Client's full name"), int(FieldByTag::name), nameRow);
    m_clientNameField->setAccessibilityIdentifier(QStringLiteral("clientNameField"));
    m_clientNameField->setReturnKeyType(platform::ReturnKeyType::next);
    ContactFormRow::addUnderline(nameRow);

    auto* emailRow = new platform::View(root);
    emailRow->setObjectName(QStringLiteral("emailRow"));
    m_clientEmailLabel = ContactFormRow::caption(QStringLiteral("EMAIL"), emailRow);
    m_clientEmailField = field(QStringLiteral("client@example.com"), int(FieldByTag::email), emailRow);
    m_clientEmailField->setAccessibilityIdentifier(QStringLiteral("clientEmailField"));
    m_clientEmailField->setKeyboardType(platform::KeyboardType::emailAddress);
    m_clientEmailField->setAutocorrection(false);
    // Next on this field does not move to another text field; textFieldShouldReturn() opens the
    // group picker, since the group field takes no input.
    m_clientEmailField->setReturnKeyType(platform::ReturnKeyType::next);
    ContactFormRow::addUnderline(emailRow);

    auto* groupRow = new platform::View(root);
    groupRow->setObjectName(QStringLiteral("groupRow"));
    m_clientGroupLabel = ContactFormRow::caption(QStringLiteral("GROUP"), groupRow);
    m_clientGroupField = field(QStringLiteral("Select a group"), int(FieldByTag::group), groupRow);
    m_clientGroupField->setAccessibilityIdentifier(QStringLiteral("clientGroupField"));
    // The group is chosen in the picker, never typed: the row's cover button takes every tap.
    m_clientGroupField->setUserInteractionEnabled(false);
    ContactFormRow::addUnderline(groupRow);
    // Created after the caption and the field so that it lies above them in the row. It has no
    // title of its own, hence the accessibility name given below.
    m_groupCoverButton = new platform::Button(platform::Button::Type::custom, groupRow);
    m_groupCoverButton->setAccessibilityIdentifier(QStringLiteral("selectGroupButton"));
    platform::Accessibility::setName(m_groupCoverButton, QStringLiteral("Group"));
    m_groupCoverButton->addTarget(
        platform::ControlEvent::touchUpInside,
        [self](platform::Control* sender) {
            if (self)
                self->selectGroupButtonTapped(sender);
        },
        this);

    m_messageView = new platform::View(root);
    m_messageView->setObjectName(QStringLiteral("messageRow"));
    m_messageLabel = ContactFormRow::caption(QStringLiteral("PERSONAL MESSAGE"), m_messageView);
    m_messageTextView = new platform::TextView(m_messageView);
    m_messageTextView->setAccessibilityIdentifier(QStringLiteral("messageTextView"));
    m_messageTextView->setTag(int(FieldByTag::message));
    m_messageTextView->setFont(Constants::Fonts::regularFont(15));
    m_messageTextView->setBackgroundColor(QColor(0xf6, 0xf6, 0xf8));

    // The copy-me check mark stays out of sight: the service keeps no copy for the agent.
    m_ccSenderCheckmark = new platform::ImageView(root);
    m_ccSenderCheckmark->setImage(UIImage::named(QStringLiteral("checkmark")).value_or(QImage()));
    // Starts highlighted to match ccSender, which starts true. ccSenderButtonToggled() flips the
    // two separately, so they agree only as long as they start alike.
    m_ccSenderCheckmark->setHighlighted(true);
    m_ccSenderCheckmark->setHidden(true);

    // The strip's three views are kept as members because layoutBottom() positions them, the
    // tablet hides the container and button, and submissionChanged() switches the button on and
    // off.
    const InviteStrip strip = makeInviteStrip(
        root, QStringLiteral("inviteButtonContainer"), QStringLiteral("inviteButton"),
        [self](platform::Control* sender) {
            if (self)
                self->handleAddClient(sender);
        },
        this);
    m_inviteContainer = strip.container;
    m_inviteButton = strip.button;
    m_inviteButtonLabel = strip.caption;
    setView(root);

    m_clientNameField->setDelegate(this);
    m_clientEmailField->setDelegate(this);
    m_clientGroupField->setDelegate(this);
    m_messageTextView->setDelegate(this);
}

void AddClientViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    platform::services::CrashReporter::shared().leaveBreadcrumb(
        QStringLiteral("Navigating to %1").arg(QStringLiteral("AddClientViewController")));
    configureInviteButton();
    configureNavBar();
    // The tablet sends from the navigation bar, so the floating strip is hidden. Its views still
    // exist there, and layout and submissionChanged() go on using them without a separate case.
    if (!DeviceManager::sharedInstance().iPhone()) {
        if (NoInternetView* banner = noInternetView())
            banner->setHidden(true);
        m_inviteButton->setHidden(true);
        m_inviteContainer->setHidden(true);
    }
    setTitle(QStringLiteral("ADD CLIENT"));
}

void AddClientViewController::viewWillAppear(bool animated)
{
    VeltmoorViewController::viewWillAppear(animated);
    // Runs at each appearance, so also when the form comes back from the group picker, not just
    // when it is first shown.
    observeKeyboard();
}

void AddClientViewController::viewDidAppear(bool animated)
{
    VeltmoorViewController::viewDidAppear(animated);
    // Pushed on the phone: the stack's back asks as the form's own close does.
    if (DeviceManager::sharedInstance().iPhone())
        FormLeaving::routeStackBack(this, [this] { backButtonTapped(nullptr); });
    // The quiet time starts here, once the form stands again, and not when the picker announces
    // its closing; otherwise the transition would use up part of it. Clearing the flag first keeps
    // a later, unrelated appearance from starting another one.
    if (m_pickerClosingItself) {
        m_pickerClosingItself = false;
        // With the clock at 10000 ms, the bar's INVITE drops taps until 10700 ms.
        m_inviteQuietUntil = platform::AnimationClock::now() + inviteQuietAfterPickerMs;
    }
}

// Only leaves a mark. viewDidAppear() turns it into a time when the form is back on screen.
void AddClientViewController::groupPickerClosesItself()
{
    m_pickerClosingItself = true;
}

void AddClientViewController::viewDidDisappear(bool animated)
{
    disappear(this);
    VeltmoorViewController::viewDidDisappear(animated);
}

// Places everything from the current bounds and safe area, keeping no earlier positions, so it can
// run again after each resize or keyboard change.
void AddClientViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
    for (platform::Label* label : { m_clientNameLabel.data(), m_clientEmailLabel.data(), m_clientGroupLabel.data() })
        label->setAdjustsFontSizeToFitWidth(true);
    const QRectF bounds = view()->bounds();
    const platform::EdgeInsets insets = safeAreaInsets();
    const double width = bounds.width() - 2 * sideInset;
    // y walks down the form. With a top inset of 20 the rows start at 28, 92 and 156, the loop
    // ends with y at 220, and the message area starts at 228.
    double y = insets.top + 8;
    // Searching direct children only keeps a view of the same name deeper in the tree from being
    // picked up. placeRow() uses the result unchecked, so each name asked for must exist.
    const auto rowOf = [this](const QString& name) {
        return view()->findChild<platform::View*>(name, Qt::FindDirectChildrenOnly);
    };
    for (const auto& [name, label, input] : { std::tuple { QStringLiteral("nameRow"), m_clientNameLabel.data(),
                                                  static_cast<QWidget*>(m_clientNameField.data()) },
             std::tuple { QStringLiteral("emailRow"), m_clientEmailLabel.data(),
                 static_cast<QWidget*>(m_clientEmailField.data()) },
             std::tuple { QStringLiteral("groupRow"), m_clientGroupLabel.data(),
                 static_cast<QWidget*>(m_clientGroupField.data()) } }) {
        placeRow(rowOf(name), label, input, QRectF(sideInset, y, width, rowHeight));
        y += rowHeight;
    }
    // In the row's own coordinates, so it covers the caption as well as the field. Raising it
    // again keeps taps from landing on the views beneath.
    m_groupCoverButton->setFrame(QRectF(0, 0, width, rowHeight));
    m_groupCoverButton->raise();

    // The stored bottom distance enters the layout here; handleKeyboard() changes the number and
    // relies on this pass to move the views.
    layoutBottom({ m_inviteContainer, m_inviteButton, m_inviteButtonLabel, m_messageView, m_messageLabel, m_messageTextView }, bounds, insets, m_sendInvitationButtonBottom, sideInset, width,
        y + 8);
    bringConnectivityIndicatorToFrontIfNecessary();
}

void AddClientViewController::configureInviteButton()
{
    UIConstants::FloatingButton::Setup(m_inviteButton);
}

void AddClientViewController::configureNavBar()
{
    // On the phone m_inviteBarButton therefore stays null, which is why submissionChanged() tests
    // it before use.
    if (DeviceManager::sharedInstance().iPhone())
        return;
    QPointer<AddClientViewController> self(this);
    platform::NavigationItem* item = navigationItem();
    auto* close = new platform::BarButtonItem(QIcon(QPixmap::fromImage(UIImage::named(QStringLiteral("x")).value_or(QImage()))),
        platform::BarButtonItem::Style::done,
        [self] {
            if (self)
                self->backButtonTapped();
        },
        this);
    close->setAccessibilityIdentifier(QStringLiteral("closeAddClient"));
    platform::Accessibility::setName(close, QStringLiteral("Close"));
    item->setLeftBarButtonItem(close);
    // The closure passes the bar button itself as the sender. handleAddClient() compares against
    // it to apply the quiet time to this control and no other.
    m_inviteBarButton = makeInviteBarButton(
        [self] {
            if (self)
                self->handleAddClient(self->m_inviteBarButton);
        },
        this);
    item->setRightBarButtonItem(m_inviteBarButton);
}

// ---- Input

bool AddClientViewController::textFieldShouldReturn(platform::TextField* field)
{
    // A null field counts as tag 0, which no input has, and falls to the default. The method
    // returns false in every case: what Return does is decided entirely in this switch.
    switch (field ? field->tag() : 0) {
    case int(FieldByTag::name):
        if (auto* email = qobject_cast<platform::TextField*>(view()->viewWithTag(int(FieldByTag::email))))
            email->becomeFirstResponder();
        break;
    case int(FieldByTag::email):
        presentGroupSelectionView();
        break;
    case int(FieldByTag::message):
        handleAddClient(field);
        break;
    default:
        break;
    }
    return false;
}

void AddClientViewController::textFieldDidEndEditing(platform::TextField* field, EndReason)
{
    if (field)
        field->layoutIfNeeded();
}

void AddClientViewController::keyboardWillChangeFrame(const QVariantMap& userInfo)
{
    _keyboardWillChangeFrame(userInfo);
}

// The phone lifts the floating button: a keyboard 300 high puts it 300 plus DistanceToBottom above
// the edge. The tablet leaves that distance alone and gives the whole modal an adjusted frame,
// restoring the standard one when the keyboard goes.
void AddClientViewController::handleKeyboard(KeyboardState state, const QRectF& keyboardFrame)
{
    if (DeviceManager::sharedInstance().iPhone()) {
        m_sendInvitationButtonBottom = state == KeyboardState::up
            ? keyboardFrame.height() + UIConstants::FloatingButton::DistanceToBottom
            : UIConstants::FloatingButton::DistanceToBottom;
    } else {
        const QRectF modal = UIConstants::iPad::Modal::AddContact::Frame.value();
        NavigationManager::sharedInstance().shouldUpdateCurrentModalWith(
            state == KeyboardState::up ? UIConstants::iPad::Modal::KeyboardAdjustedFrame(modal, keyboardFrame) : modal);
    }
    // Changing the stored distance does not mark the view for layout, so it is marked first;
    // layoutIfNeeded() then applies the new position at once instead of at a later pass.
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
}

// ---- Groups

void AddClientViewController::selectGroupButtonTapped(QObject*)
{
    presentGroupSelectionView();
}

// Reached from the row's cover button and from Return in the email field. Without a picker or a
// navigation stack it does nothing, and the focus stays where it was.
void AddClientViewController::presentGroupSelectionView()
{
    auto* picker = qobject_cast<ClientGroupSelectionViewController*>(StoryboardNames::viewController(
        StoryboardName::contacts, Constants::ViewControllerIdentifiers::ClientGroupSelectionViewController));
    if (!picker)
        return;
    platform::NavigationController* navigation = navigationController();
    if (!navigation) {
        // Nothing has taken the picker over yet, so it is disposed of here; once pushed, it is the
        // stack's.
        picker->deleteLater();
        return;
    }
    // Ends editing before the push, so the keyboard does not stay up for a field the picker
    // covers.
    platform::TextField::endEditing(view(), true);
    // Set before the push so that the picker already has its delegate when it is shown.
    picker->delegate = this;
    navigation->pushViewController(picker, true);
}

// When the list is gone or does not know the id, the field's text stays as it was. The request
// uses selectedGroupId alone, never the text shown.
void AddClientViewController::updateCurrentGroupAs(qint64 groupId)
{
    selectedGroupId = groupId;
    if (VeltmoorUserListViewController* list = delegate.data()) {
        const auto group = list->clientGroupsByIdentifier.constFind(groupId);
        if (group != list->clientGroupsByIdentifier.cend())
            m_clientGroupField->setText(group->name);
    }
}

void AddClientViewController::ccSenderButtonToggled(QObject*)
{
    ccSender = !ccSender;
    m_ccSenderCheckmark->setHighlighted(!m_ccSenderCheckmark->isHighlighted());
}

// ---- Sending

bool AddClientViewController::inviteIsQuiet() const
{
    // The comparison is strict, so a tap exactly at the end of the quiet time goes through. The
    // starting value of 0 means no quiet time until the picker has closed itself once.
    return platform::AnimationClock::now() < m_inviteQuietUntil;
}

// The controls follow isReady() and not merely the absence of a running request: after a success
// nothing is being sent, yet inviting must stay off. The buttons are tested because they may not
// exist, as with the bar button on the phone.
void AddClientViewController::submissionChanged()
{
    attemptingClientAdd = m_submission.isSending();
    if (m_inviteButton)
        m_inviteButton->setEnabled(m_submission.isReady());
    if (m_inviteBarButton)
        m_inviteBarButton->setEnabled(m_submission.isReady());
}

// Must follow a begin(). Calling failed() ends that attempt, so the user can correct the input and
// invite again; without it the controls would stay off after the first mistake.
void AddClientViewController::presentValidationAlert(const QString& text)
{
    present(Constants::Alert(text, QString(), QStringLiteral("Ok")), true);
    m_submission.failed();
}

// Returning true takes the key press even when handleAddClient() drops the attempt, so Ctrl+Return
// adds no line to the message while a request is running.
bool AddClientViewController::textViewShouldTakeReturn(platform::TextView* view, bool withControl)
{
    if (!withControl || view != m_messageTextView.data())
        return false;
    handleAddClient(view);
    return true;
}

// The order matters: attempts that are not ready or fall in the quiet time are dropped before
// begin(), so they leave the state untouched. After begin(), each way out has to end the attempt
// with failed() or succeeded(), as the checks do through presentValidationAlert(), unless the form
// itself is gone.
void AddClientViewController::handleAddClient(QObject* sender)
{
    if (!m_submission.isReady())
        return;
    // The bar's INVITE stands where the picker's Done stood: a tap on it just after the picker went was
    // meant for Done. The floating button and Return are nowhere near it.
    if (sender && sender == m_inviteBarButton.data() && inviteIsQuiet())
        return;
    m_submission.begin();
    // The checks, the request and the later messages all use these cleaned copies; the fields keep
    // what was typed.
    const QString name = utils::stringWithoutExtraWhiteSpace(m_clientNameField->text());
    const QString email = utils::stringWithoutWhiteSpace(m_clientEmailField->text());
    if (email.isEmpty() || name.isEmpty()) {
        presentValidationAlert(QStringLiteral("Email and Name are required."));
        return;
    }
    if (!utils::isValidEmail(email)) {
        presentValidationAlert(QStringLiteral("Invalid email. Please try again."));
        return;
    }
    // Tests whether a group was chosen, not its value, so a group with id 0 would pass.
    if (!selectedGroupId) {
        presentValidationAlert(QStringLiteral("Please select a group."));
        return;
    }
    QPointer<AddClientViewController> self(this);
    // Copied apart from the form because the answer may come after the form is gone, and the list
    // is then the one to hear of it. Both pointers are guarded, so either may vanish meanwhile.
    QPointer<VeltmoorUserListViewController> list = delegate;
    APIClient::sharedClient().addClient(email, name, m_messageTextView->text(), *selectedGroupId, false,
        [self, list, email, name](APIResponse<std::shared_ptr<VeltmoorContact>> response) {
            // The user left while the request was running. There is no submission left to update,
            // so the outcome goes to the list; the reason is empty when the client was added.
            if (!self) {
                const QString told = response.isError() ? APIClient::refusalReason(response.error())
                                                              .value_or(QStringLiteral("Error adding client. Please try again."))
                                                        : QString();
                // Passing both values to one arg() call fills them in a single pass, so a name
                // that happens to contain "%2" is kept as it is and not replaced by the email.
                answeredAfterLeaving(list, response.isError(), told, QStringLiteral("%1 (%2) was not added.").arg(name, email));
                return;
            }
            if (response.isError()) {
                // Ends the attempt before the message is shown, so inviting is possible again with
                // the typed text still in place.
                self->m_submission.failed();
                // The service's reason (an address already a client, an agent's address) says what to change.
                const QString told = APIClient::refusalReason(response.error())
                                         .value_or(QStringLiteral("Error adding client. Please try again."));
                // The message is shown in a later turn of the main queue, and the form can go in
                // between, so self is tested once more inside.
                platform::dispatchMain(self, [self, told] {
                    if (self)
                        self->addFailure(told);
                });
                return;
            }
            // Made: the form is going, and a click still on its way finds INVITE off.
            self->m_submission.succeeded();
            // Marks the list's data as out of date so that it can pick up the new client; the list
            // may be gone, hence the test.
            if (self->delegate)
                self->delegate->refreshData = true;
            // The form leaves with finishAdd(): the stack it leaves shows the success.
            QPointer<platform::NavigationController> stack(self->navigationController());
            self->finishAdd(email, name);
            if (DeviceManager::sharedInstance().iPhone()) {
                AlertController* alert = Constants::Alert(QStringLiteral("Client successfully added"), QString(), QStringLiteral("OK"));
                // The alert belongs on the stack, because the form is leaving it. The form
                // presents the alert itself only if it was in no stack.
                if (stack)
                    stack->present(alert, true);
                else
                    self->present(alert, true);
            }
        });
}

// The closing step is handed to FormLeaving::leave() as a closure, since it may have to wait for
// the user's answer; the form is tested again when it finally runs. The phone pops the form off
// its stack, the tablet dismisses the modal.
void AddClientViewController::backButtonTapped(QObject*)
{
    QPointer<AddClientViewController> self(this);
    const auto leave = [self] {
        if (!self)
            return;
        if (DeviceManager::sharedInstance().iPhone()) {
            if (platform::NavigationController* navigation = self->navigationController())
                navigation->popViewController(true);
            return;
        }
        NavigationManager::sharedInstance().didDismissModal();
    };
    FormLeaving::leave(this, leave);
}

// Text made only of spaces or line breaks counts as nothing typed, and a chosen group is not
// counted at all. The null tests let it be asked before the views exist or after they are gone; it
// then answers false.
bool AddClientViewController::hasTypedInput() const
{
    const auto typed = [](const QString& text) { return !text.trimmed().isEmpty(); };
    return (m_clientNameField && typed(m_clientNameField->text())) || (m_clientEmailField && typed(m_clientEmailField->text()))
        || (m_messageTextView && typed(m_messageTextView->text()));
}
