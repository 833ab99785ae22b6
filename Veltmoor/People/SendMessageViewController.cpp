#include "Veltmoor/People/SendMessageViewController.h"

#include "Veltmoor/Extension/FormLeaving.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/VLVisualStyle.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsButtons.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Extension/Styling.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/People/AgentContactCell.h"
#include "Veltmoor/People/ContactListingAgentsViewController.h"
#include "Veltmoor/People/ContactViewModel.h"
#include "Veltmoor/People/MessageFormKeyboard.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/CircleButton.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Enums/TextInputViewType.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIDevice.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/Pluralize.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegueRegistry.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

#include <QIcon>
#include <QPixmap>
#include <QTimer>

namespace {

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

constexpr double headerHeight = 50;
constexpr double sendButtonRoom = 70;

bool iPhone()
{
    return DeviceManager::sharedInstance().iPhone();
}

std::optional<TextInputViewType> kindOf(const TextInputView* view)
{
    return view ? TextInputViewType::fromRawValue(view->tag()) : std::nullopt;
}

void registerUnwind()
{
    platform::SegueRegistry& registry = platform::SegueRegistry::shared();
    if (registry.contains(Constants::SegueIdentifier::UnwindFromSendMessage, nullptr))
        return;
    platform::SegueDefinition unwind;
    unwind.kind = platform::SegueKind::unwind;
    unwind.unwindAction = Constants::SegueIdentifier::UnwindFromSendMessage;
    registry.registerSegue<SendMessageViewController>(Constants::SegueIdentifier::UnwindFromSendMessage, unwind);
}

} // namespace

SendMessageViewController::SendMessageViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
    registerUnwind();
    // A message typed and not sent goes only when the user says so.
    FormLeaving::guard(this, [this] { return m_submission.isReady() && m_typed.changed(); });
}

SendMessageViewController::~SendMessageViewController()
{
    if (emailTextInputView)
        emailTextInputView->delegate = nullptr;
    if (messageTextInputView)
        messageTextInputView->delegate = nullptr;
}

QString SendMessageViewController::displayName(const Agent& agent)
{
    if (const std::optional<QString> name = agent.name(); name && !name->isEmpty())
        return *name;
    if (agent.company && !agent.company->isEmpty())
        return *agent.company;
    return agent.email.value_or(QString());
}

bool SendMessageViewController::canBeRecipient(const Agent& agent)
{
    return AgentContactCell::canBeMailed(agent);
}

void SendMessageViewController::loadView()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    root->setAccessibilityIdentifier(QStringLiteral("SendMessageViewController"));
    platform::Accessibility::setName(root, QStringLiteral("New message"));
    scrollView = new platform::ScrollView(root);
    scrollView->setBackgroundColor(Qt::white);
    platform::View* content = scrollView->contentView();
    headerLabel = new platform::Label(content);
    headerLabel->setFont(Constants::Fonts::semiBoldFont(14));
    headerLabel->setTextColor(UIColor::gray51());
    headerLabel->setTextAlignment(platform::TextAlignment::Center);
    headerLabel->setAccessibilityIdentifier(QStringLiteral("contactHeader"));
    agentsTableView = new platform::TableView(platform::TableView::Style::plain, content);
    agentsTableView->setScrollEnabled(false);
    contactButtonsContainer = new platform::View(content);
    contactButtonsContainer->setClipsToBounds(true);
    emailTextInputView = new TextInputView(content);
    emailTextInputView->setAccessibilityIdentifier(QStringLiteral("toInput"));
    messageTextInputView = new TextInputView(content);
    messageTextInputView->setAccessibilityIdentifier(QStringLiteral("messageInput"));
    sendButton = new CircleButton(
        QRectF(0, 0, UIConstants::FloatingButton::Height * 1.5, UIConstants::FloatingButton::Height * 1.5), root);
    sendButton->setAccessibilityIdentifier(QStringLiteral("sendMessageButton"));
    sendButton->setTitle(QStringLiteral("➜"));
    platform::Accessibility::setName(sendButton, QStringLiteral("Send"));
    QPointer<SendMessageViewController> self(this);
    sendButton->addTarget(
        platform::ControlEvent::touchUpInside,
        [self](platform::Control*) {
            if (self)
                self->handleSendButton();
        },
        this);
    setView(root);
}

void SendMessageViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    platform::services::CrashReporter::shared().leaveBreadcrumb(
        QStringLiteral("Navigating to %1").arg(QStringLiteral("SendMessageViewController")));
    configureNavBar();
    configureSendButton();
    if (context)
        propertyName = context->addressDisplay();
    sendButton->setHidden(!iPhone());
    configureMessageText();
    configureTableView();
    configureContactButtonContainer();
    extractInitialRecipients();
    agentsTableView->reloadData();
    setupSubview();
}

void SendMessageViewController::viewWillAppear(bool animated)
{
    VeltmoorViewController::viewWillAppear(animated);
    MessageFormKeyboard::observe(this, m_keyboardShowObserver, m_keyboardHideObserver);
    if (!m_typed.taken())
        m_typed.take(view());
}

void SendMessageViewController::viewWillDisappear(bool animated)
{
    VeltmoorViewController::viewWillDisappear(animated);
    m_keyboardShowObserver = platform::ObserverToken();
    m_keyboardHideObserver = platform::ObserverToken();
}

void SendMessageViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
    layoutForm();
    // The "To" field's rows are counted at the width the form stands at: counted before its first layout
    // (at a view's default width) two long addresses made one row, and the second agent, lit as a recipient,
    // lay out of sight below it.
    const double width = view()->bounds().width();
    if (!m_measuringTo && width > 0 && !qFuzzyCompare(width, m_toMeasuredAt)) {
        m_toMeasuredAt = width;
        m_measuringTo = true;
        emailTextInputView->layoutIfNeeded();
        emailTextInputView->reloadTagContainerView();
        m_measuringTo = false;
    }
}

void SendMessageViewController::layoutForm()
{
    platform::View* root = view();
    const QRectF bounds = root->bounds();
    const double top = safeAreaInsets().top;
    scrollView->setFrame(QRectF(0, top, bounds.width(), std::max(0.0, bounds.height() - top)));
    const double width = bounds.width();
    double y = 0;
    headerLabel->setFrame(QRectF(20, y, std::max(0.0, width - 40), headerHeight));
    y += headerHeight;
    agentsTableView->setFrame(QRectF(0, y, width, agentsTableViewHeight));
    y += agentsTableViewHeight;
    contactButtonsContainer->setFrame(QRectF(0, y, width, contactButtonsContainerHeight));
    if (tagBubbles)
        tagBubbles->setFrame(QRectF(0, 0, width, tagBubbles->frame().height()));
    y += contactButtonsContainerHeight;
    emailTextInputView->setFrame(QRectF(0, y, width, m_emailInputHeight));
    y += m_emailInputHeight;
    messageTextInputView->setFrame(QRectF(0, y, width, m_messageInputHeight));
    y += m_messageInputHeight;
    if (iPhone())
        y += sendButtonRoom;
    scrollView->setContentSize(QSizeF(width, y));
    const double side = sendButton->frame().width();
    const double bottomInset = safeAreaInsets().bottom;
    sendButton->setFrame(QRectF(width - 20 - side, bounds.height() - bottomInset - 16 - side, side, side));
    sendButton->raise();
}

int SendMessageViewController::supportedOrientations() const
{
    return iPhone() ? platform::InterfaceOrientationMask::portrait : platform::InterfaceOrientationMask::landscape;
}

double SendMessageViewController::inputHeight(const TextInputView* input) const
{
    if (input == emailTextInputView.data())
        return m_emailInputHeight;
    if (input == messageTextInputView.data())
        return m_messageInputHeight;
    return 0;
}

// ---- Set-up

void SendMessageViewController::configureSendButton()
{
    UIConstants::FloatingButton::Setup(sendButton);
}

void SendMessageViewController::configureNavBar()
{
    QPointer<SendMessageViewController> self(this);
    const std::optional<QImage> icon = iPhone() ? UIImage::fromAssetIdentifier(UIImage::AssetIdentifier::NavBarBack)
                                                : UIImage::named(QStringLiteral("x"));
    auto* backItem = new platform::BarButtonItem(
        QIcon(QPixmap::fromImage(icon.value_or(QImage()))), platform::BarButtonItem::Style::done,
        [self] {
            if (self)
                self->back();
        },
        this);
    backItem->setAccessibilityIdentifier(QStringLiteral("contactBack"));
    platform::Accessibility::setName(backItem, iPhone() ? QStringLiteral("Back") : QStringLiteral("Close"));
    navigationItem()->setLeftBarButtonItem(backItem);
    const QString title
        = StringExtension::pluralize(QStringLiteral("Contact Listing Agent"), int(agents.size())).toUpper();
    headerLabel->setText(tr(title.toUtf8().constData()));
    if (!iPhone()) {
        sendBarButton = new platform::BarButtonItem(
            QStringLiteral("SEND"), platform::BarButtonItem::Style::plain,
            [self] {
                if (self)
                    self->handleSendButton();
            },
            this);
        sendBarButton->setAccessibilityIdentifier(QStringLiteral("sendBarButton"));
        BarButtonItemExtension::setTitleFont(sendBarButton,
            UIFont::named(Constants::Fonts::GloberKernedBook, 12).value_or(Constants::Fonts::regularFont(12)),
            Constants::Colors::tradewindColor());
        navigationItem()->setRightBarButtonItem(sendBarButton);
    }
}

void SendMessageViewController::configureTableView()
{
    agentsTableView->registerCell(
        Constants::CellIdentifiers::AgentContactCellIdentifier, [] { return new AgentContactCell; });
    agentsTableView->setDataSource(this);
    agentsTableView->setRowHeight(AgentContactCell::rowHeight);
    agentsTableViewHeight = double(agents.size()) * AgentContactCell::rowHeight;
}

int SendMessageViewController::numberOfRows(platform::TableView*, int)
{
    return int(agents.size());
}

platform::TableViewCell* SendMessageViewController::cellForRow(platform::TableView* table, const platform::IndexPath& path)
{
    platform::TableViewCell* dequeued
        = table->dequeueReusableCell(Constants::CellIdentifiers::AgentContactCellIdentifier, path);
    auto* cell = dynamic_cast<AgentContactCell*>(dequeued);
    if (!cell) {
        if (dequeued)
            dequeued->deleteLater();
        return nullptr;
    }
    decorateAgentContactCell(cell, path.row);
    return cell;
}

void SendMessageViewController::decorateAgentContactCell(AgentContactCell* cell, int row)
{
    if (row >= 0 && row < agents.size()) {
        const Agent& agent = agents.at(row);
        cell->setupAppearance(agent);
        if (agent.email) {
            agentCells.insert(*agent.email, cell);
            // A row made again (a reload) shows whether its agent is still chosen; a new form shows each
            // agent that starts as a recipient as chosen.
            const bool chosen = recipients.contains(*agent.email);
            cell->emailButtonSelected = chosen;
            cell->setEmailHighlighted(chosen);
        }
    }
    cell->delegate = this;
}

void SendMessageViewController::configureContactButtonContainer()
{
    contactButtonsContainer->layoutIfNeeded();
    const double width = std::max(view()->bounds().width(), 1.0);
    tagBubbles = new TagBubbleContainer(QRectF(0, 0, width, TagBubbleContainer::MinimumHeight), true);
    tagBubbles->delegate = this;
    tagBubbles->addOverflowLabel();
    contactButtonsContainer->addSubview(tagBubbles);
    // The "To" field lists the recipients, each with its remove button; a second row of the same
    // addresses above it would only say it twice. The bubbles still follow the recipients, unseen.
    contactButtonsContainerHeight = 0;
    contactButtonsContainer->setHidden(true);
}

void SendMessageViewController::willChangeContainerHeightTo(double)
{
    view()->layoutIfNeeded();
    QPointer<SendMessageViewController> self(this);
    platform::animate(0.25, [self] {
        if (self)
            self->layoutForm();
    });
}

void SendMessageViewController::extractInitialRecipients()
{
    for (const Agent& agent : std::as_const(agents)) {
        if (!agent.email)
            continue;
        // The "To" field lists whom the message goes to: an agent who cannot be written to is not there.
        if (!canBeRecipient(agent))
            continue;
        const QString& email = *agent.email;
        addOrRemoveEmail(email);
        recipients.insert(email, agent);
        tagBubbles->addTagWith(email, email, TagContext::System);
    }
}

// ---- "To" addresses

void SendMessageViewController::addOrRemoveEmail(const QString& email)
{
    const int index = int(emails.indexOf(email));
    if (index >= 0) {
        removeEmail(index);
        return;
    }
    emails.append(email);
    modes.append(TagViewMode::labelAndButton);
}

void SendMessageViewController::removeEmail(int index)
{
    if (index < 0 || index >= emails.size())
        return;
    emails.removeAt(index);
    if (index < modes.size())
        modes.removeAt(index);
}

QStringList SendMessageViewController::tags(TextInputView* view)
{
    return kindOf(view) == TextInputViewType::ccEmail ? emails : QStringList();
}

QList<TagViewMode> SendMessageViewController::tagViewModes(TextInputView*)
{
    return modes;
}

void SendMessageViewController::toggleEmailRecipient(const Agent& agent)
{
    if (!canBeRecipient(agent))
        return;
    const QString& email = *agent.email;
    if (recipients.contains(email)) {
        recipients.remove(email);
        tagBubbles->removeTagWith(email);
    } else {
        recipients.insert(email, agent);
        tagBubbles->addTagWith(displayName(agent), email, TagContext::Standard);
    }
    addOrRemoveEmail(email);
    emailTextInputView->reloadTagContainerView();
}

void SendMessageViewController::dropRecipient(const QString& email)
{
    if (!recipients.contains(email))
        return;
    recipients.remove(email);
    if (tagBubbles)
        tagBubbles->removeTagWith(email);
    if (const int index = int(emails.indexOf(email)); index >= 0)
        removeEmail(index);
    if (AgentContactCell* cell = agentCells.value(email))
        cell->toggleEmailAgent(true);
}

void SendMessageViewController::removedTagWith(const QString& identifier)
{
    dropRecipient(identifier);
    emailTextInputView->reloadTagContainerView();
}

void SendMessageViewController::textInputViewRemoveTagAtRow(TextInputView* view, int row)
{
    if (kindOf(view) != TextInputViewType::ccEmail || row < 0 || row >= emails.size())
        return;
    const QString email = emails.at(row);
    if (recipients.contains(email))
        dropRecipient(email);
    else
        addOrRemoveEmail(email);
}

// ---- Fields

void SendMessageViewController::configureMessageText()
{
    messageBody = propertyName.isEmpty() ? defaultPropertyMessage : QStringLiteral("I'm interested in ") + propertyName;
}

double SendMessageViewController::emailTextInputViewHeight()
{
    // The list stands 50 points in from the field's left edge, to its right edge.
    const double fieldWidth = emailTextInputView->frame().width() > 0 ? emailTextInputView->frame().width() : view()->bounds().width();
    const double width = std::max(0.0, fieldWidth - 50);
    const double height = TagListView::collectionViewHeightForWidth(
        width, emails, modes, TagListView::maxCellSize(width), TagListViewMode::none);
    const double bounded = std::min(height, 60.0);
    return bounded == 0 ? 0 : bounded + 20;
}

void SendMessageViewController::animateTextInputView(TextInputView* input, double height)
{
    const std::optional<TextInputViewType> kind = kindOf(input);
    if (!kind)
        return;
    const double base = *kind == TextInputViewType::ccEmail ? 0 : TextInputView::defaultHeight;
    if (input == emailTextInputView.data())
        m_emailInputHeight = base + height;
    else if (input == messageTextInputView.data())
        m_messageInputHeight = base + height;
    if (*kind == TextInputViewType::message)
        input->setTextViewHeight(height);
    QPointer<SendMessageViewController> self(this);
    platform::animate(0.3, [self] {
        if (!self)
            return;
        self->layoutForm();
        self->view()->layoutIfNeeded();
    });
}

void SendMessageViewController::setupSubview()
{
    QPointer<SendMessageViewController> self(this);
    TextInputView* to = emailTextInputView;
    to->delegate = this;
    to->heightChanged = [self](double) {
        if (self)
            self->animateTextInputView(self->emailTextInputView, self->emailTextInputViewHeight());
    };
    to->setTagMode(TagViewMode::labelAndButton, TagListViewMode::none);
    to->setRequiredInput(false);
    to->setTag(TextInputViewType::ccEmail);
    to->setViewTitle(QStringLiteral("To"));
    to->setSubviewType(TextInputView::subviewType::tagListView);
    UIViewExtension::showSeparatorLine(to, true, UIColor::gray233(), 0);
    to->showTitleBarView(false);
    TagListView* list = to->tagContainerView();
    anchors::removeConstraints(list);
    anchors::pinEdge(list, Attribute::left, to, 50);
    anchors::pinEdge(list, Attribute::right, to, 0);
    anchors::pinEdge(list, Attribute::top, to, 10);
    anchors::setSize(list, Attribute::height, emailTextInputViewHeight());
    to->layoutIfNeeded();
    list->collectionView()->flashScrollIndicators();
    to->reloadTagContainerView();

    TextInputView* message = messageTextInputView;
    message->delegate = this;
    message->heightChanged = [self](double height) {
        if (self)
            self->animateTextInputView(self->messageTextInputView, height);
    };
    message->setTag(TextInputViewType::message);
    message->setRequiredInput(false);
    message->setViewTitle(QStringLiteral("Message"));
    message->setText(std::nullopt, messageBody);
    message->setSubviewType(TextInputView::subviewType::textView);
    message->showCharacterCount(true);
    message->setMaxTextViewHeight(240);
    // The input lets its text view take touches only while it is edited; the first tap must reach it.
    message->textView->setUserInteractionEnabled(true);
    UIViewExtension::showSeparatorLine(message, false);
    message->setBackgroundColor(Qt::white);
    updateScrollViewBottomInset();
}

void SendMessageViewController::textInputViewDidEnter(TextInputView* view, const std::optional<QString>& text)
{
    if (kindOf(view) == TextInputViewType::message)
        editAgainOnTap(view);
    if (text && !text->isEmpty()) {
        if (kindOf(view) == TextInputViewType::message)
            messageBody = *text;
        return;
    }
    configureMessageText();
}

bool SendMessageViewController::textInputViewShouldBeginEditing(TextInputView*, QWidget* input)
{
    MessageFormKeyboard::scrollToInput(*this, input);
    return true;
}

// The input turns its text view off once editing ends (after this call); the next tap edits again.
void SendMessageViewController::editAgainOnTap(TextInputView* input)
{
    QPointer<TextInputView> which(input);
    QTimer::singleShot(0, this, [which] {
        if (which && which->textView)
            which->textView->setUserInteractionEnabled(true);
    });
}

// ---- Sending

void SendMessageViewController::handleSendButton()
{
    if (!m_submission.isReady())
        return;
    platform::TextInput::endEditing(view());
    DebugManager::debug(QStringLiteral("Sending message"));
    prepareMessage();
}

void SendMessageViewController::prepareMessage()
{
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    if (!user) {
        ViewControllerExtension::loginPrompt(this);
        return;
    }
    QList<Contact> contacts;
    QString names;
    for (const Agent& agent : std::as_const(agents)) {
        if (!agent.email || !recipients.contains(*agent.email))
            continue;
        Contact contact;
        contact.fromEmail = user->email();
        contact.fromName = user->userFullName();
        contact.toEmails = QStringList { *agent.email };
        contact.toName = displayName(agent);
        contact.message = messageBody;
        contact.listing = context ? context->addressDisplay() : QString();
        contacts.append(contact);
        names += contact.toName + u'\n';
    }
    if (contacts.isEmpty())
        noRecipientsPrompt();
    else
        sendMessagePrompt(names, contacts);
}

void SendMessageViewController::sendMessagePrompt(const QString& names, const QList<Contact>& contacts)
{
    auto* alert = new AlertController(
        QStringLiteral("Message will be sent to the following agents:"), names, AlertControllerStyle::alert);
    alert->setVisualStyle(DeviceManager::sharedInstance().AlertVisualStyle());
    alert->setActionLayout(ActionLayout(0));
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("Cancel").toUpper(), AlertActionStyle::destructive));
    QPointer<SendMessageViewController> self(this);
    alert->addAction(std::make_shared<AlertAction>(
        QStringLiteral("Confirm").toUpper(), AlertActionStyle::preferred, [self, contacts](AlertAction&) {
            if (self)
                self->sendMessage(contacts);
        }));
    present(alert, true);
}

void SendMessageViewController::noRecipientsPrompt()
{
    auto* alert = new AlertController(
        QStringLiteral("Please select an agent to contact."), QString(), AlertControllerStyle::alert);
    alert->setVisualStyle(DeviceManager::sharedInstance().AlertVisualStyle());
    alert->setActionLayout(ActionLayout(0));
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("OK"), AlertActionStyle::preferred));
    present(alert, true);
}

void SendMessageViewController::showSending()
{
    const bool sending = !m_submission.isReady();
    if (sendButton) {
        sendButton->setEnabled(!sending);
        sendButton->setAlpha(sending ? 0.5 : 1.0);
    }
    if (sendBarButton)
        sendBarButton->setEnabled(!sending);
}

void SendMessageViewController::sendMessage(const QList<Contact>& contacts)
{
    if (!context || contacts.isEmpty() || !m_submission.begin())
        return;
    const QString listingID = context->objectId();
    const QString subject = subjectPrefix + contacts.first().listing;
    // Each agent gets a mail addressed to them alone; the next goes out once the last is accepted.
    auto sent = std::make_shared<QStringList>();
    m_sendChain = std::make_shared<std::function<void(int)>>();
    std::weak_ptr<std::function<void(int)>> chain = m_sendChain;
    QPointer<SendMessageViewController> self(this);
    *m_sendChain = [self, contacts, listingID, subject, sent, chain](int index) {
        if (!self)
            return;
        if (index >= contacts.size()) {
            self->sentAll();
            return;
        }
        const Contact& contact = contacts.at(index);
        ContactViewModel::sendEmailToAgents(listingID, subject, contact.message, contact.fromName, contact.fromEmail,
            contact.toName, contact.toEmails, std::nullopt,
            [self, chain, sent, to = contact.toEmails, index] {
                sent->append(to);
                if (const auto next = chain.lock(); self && next)
                    (*next)(index + 1);
            },
            [self, sent](const platform::Error&) {
                if (self)
                    self->sendingFailed(*sent);
            });
    };
    (*m_sendChain)(0);
}

void SendMessageViewController::sentAll()
{
    platform::TextInput::endEditing(view());
    if (iPhone())
        present(Constants::Alert(QStringLiteral("Message successfully sent"), QString(), QStringLiteral("OK"),
                    ActionLayout(0)),
            true);
    // Send stays off: the form is about to close.
    m_submission.succeeded();
    QPointer<SendMessageViewController> self(this);
    QTimer::singleShot(2000, this, [self] {
        if (self)
            self->closeForm();
    });
}

void SendMessageViewController::sendingFailed(const QStringList& alreadySent)
{
    // Who was written to already is no longer to be written to; the rest wait, with the message, for a retry.
    for (const QString& email : alreadySent)
        dropRecipient(email);
    emailTextInputView->reloadTagContainerView();
    m_submission.failed();
    errorSendingMessage();
}

void SendMessageViewController::errorSendingMessage()
{
    present(Constants::Alert(tr("Something went wrong. Please try again."), QString(), QStringLiteral("Ok"),
                ActionLayout(0)),
        true);
}

void SendMessageViewController::back()
{
    QPointer<SendMessageViewController> self(this);
    FormLeaving::leave(this, [self] {
        if (self)
            self->closeForm();
    });
}

void SendMessageViewController::closeForm()
{
    if (iPhone()) {
        performSegue(Constants::SegueIdentifier::UnwindFromSendMessage, QVariant());
        if (platform::NavigationController* navigation = navigationController())
            navigation->popViewController(true);
        return;
    }
    NavigationManager::sharedInstance().didDismissModal();
}

// ---- Keyboard

void SendMessageViewController::keyboardWillShow(const platform::Notification& notification)
{
    MessageFormKeyboard::keyboardWillShow(*this, notification);
}

std::optional<QRectF> SendMessageViewController::calculateTextViewVisibleFrame(
    QWidget* input, const std::optional<QRectF>& keyboard)
{
    return MessageFormKeyboard::visibleFrame(*this, input, keyboard, UIConstants::iPad::Modal::ContactAgent::Frame.value(),
        [this](TextInputView* field, double height) { animateTextInputView(field, height); });
}

void SendMessageViewController::keyboardWillHide(const platform::Notification&)
{
    scrollView->setScrollEnabled(true);
    updateScrollViewBottomInset();
    scrollView->setScrollIndicatorInsets(platform::EdgeInsets());
    scrollView->setScrollEnabled(true);
    keyboardFrame.reset();
}

void SendMessageViewController::updateScrollViewBottomInset()
{
    scrollView->setContentInset(platform::EdgeInsets());
    scrollView->setScrollIndicatorInsets(platform::EdgeInsets());
}

void SendMessageViewController::requestPhoneCall(
    const QString& phoneNumber, const QString& rawPhoneNumber, const QString& recipient)
{
    ViewControllerExtension::placeCallPrompt(this, phoneNumber, rawPhoneNumber, recipient);
}
