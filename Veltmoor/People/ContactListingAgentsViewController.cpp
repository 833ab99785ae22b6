/*
 * Drives the form that mails the agents of the chosen listings, with CC tags, a subject and a
 * message. `listingIDs` and `defaultSubject` must be set before the view loads, since
 * viewDidLoad() fills the model and the inputs from them. The inputs' callbacks write into the
 * ContactViewModel, whose canSendEmail() together with m_submission decides whether SEND is on. A
 * send runs from sendButtonTouched() to either sent() or sendingFailed(). layoutForm() stacks the
 * rows from heights kept in members, which animateTextInputView() changes, and MessageFormKeyboard
 * does most of the keyboard work.
 */
#include "Veltmoor/People/ContactListingAgentsViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/LateAnswer.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/People/MessageFormKeyboard.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Enums/TextInputViewType.h"
#include "VeltmoorUtils/Extension/StringValidation.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIDevice.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Pluralize.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

#include <QTimer>

namespace {

constexpr double sendButtonHeight = 40;

// An input is recognised by its tag, which setupSubview() sets to the raw value of its kind. A
// null view or an unknown tag gives none, and none compares unequal to every kind, so callers can
// compare directly.
std::optional<TextInputViewType> kindOf(const TextInputView* view)
{
    return view ? TextInputViewType::fromRawValue(view->tag()) : std::nullopt;
}

} // namespace

ContactListingAgentsViewController::ContactListingAgentsViewController(QObject* parent)
    : platform::ViewController(parent)
{
    // Leaving counts as losing something only when no request is out and the inputs differ from
    // the snapshot that setupSubview() takes.
    FormLeaving::guard(this, [this] { return m_submission.isReady() && m_typed.changed(); });
}

ContactListingAgentsViewController::~ContactListingAgentsViewController()
{
    // The inputs hold this form as their delegate and may still be alive while it is destroyed;
    // clearing the link keeps a late callback from reaching it. Inputs already gone read as null
    // and are skipped.
    for (TextInputView* input : { ccEmailTextInputView.data(), subjectTextInputView.data(), messageTextInputView.data() })
        if (input)
            input->delegate = nullptr;
}

ContactViewModel& ContactListingAgentsViewController::viewModel()
{
    // Made on first use, taking the listing IDs of that moment. IDs assigned later do not reach
    // the model, though the sentence at the top and the closing message count `listingIDs` itself.
    if (!m_viewModel) {
        m_viewModel = std::make_unique<ContactViewModel>();
        m_viewModel->listingIDs = listingIDs;
    }
    return *m_viewModel;
}

void ContactListingAgentsViewController::loadView()
{
    // Builds the bare view tree only; fonts, texts, tags and delegates follow in setupSubview(),
    // once the view has loaded.
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    root->setAccessibilityIdentifier(QStringLiteral("ContactListingAgentsViewController"));
    scrollView = new platform::ScrollView(root);
    scrollView->setBackgroundColor(Qt::white);
    platform::View* content = scrollView->contentView();
    labelContainerView = new platform::View(content);
    label = new platform::Label(labelContainerView);
    // Zero means no limit on lines, so the sentence wraps.
    label->setNumberOfLines(0);
    label->setAccessibilityIdentifier(QStringLiteral("contactAgentsSentence"));
    ccEmailTextInputView = new TextInputView(content);
    ccEmailTextInputView->setAccessibilityIdentifier(QStringLiteral("ccInput"));
    subjectTextInputView = new TextInputView(content);
    subjectTextInputView->setAccessibilityIdentifier(QStringLiteral("subjectInput"));
    messageTextInputView = new TextInputView(content);
    messageTextInputView->setAccessibilityIdentifier(QStringLiteral("messageInput"));
    sendButton = new platform::Button(QStringLiteral("SEND"), platform::Button::Type::custom, content);
    sendButton->setAccessibilityIdentifier(QStringLiteral("contactAgentsSendButton"));
    sendButton->setTitleColor(Qt::white);
    QPointer<ContactListingAgentsViewController> self(this);
    sendButton->addTarget(
        platform::ControlEvent::touchUpInside,
        [self](platform::Control*) {
            if (self)
                self->sendButtonTouched();
        },
        this);
    setView(root);
}

void ContactListingAgentsViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    // With the swipe off, the phone's form is left by the stack's back, which viewDidAppear()
    // routes through closeTapped().
    ViewControllerExtension::disableSwipeBackGesture(this, true);
    // The model otherwise learns the subject from the input's callbacks. Setting it here makes the
    // default count even when the user never touches that field.
    viewModel().subject = defaultSubject;
    setupSubview(defaultSubject);
}

void ContactListingAgentsViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    MessageFormKeyboard::observe(this, m_keyboardShowObserver, m_keyboardHideObserver);
}

void ContactListingAgentsViewController::viewDidAppear(bool animated)
{
    platform::ViewController::viewDidAppear(animated);
    // The phone's form is pushed: the stack's back asks as the tablet's close does.
    if (UIDevice::isiPhone())
        FormLeaving::routeStackBack(this, [this] { closeTapped(); });
}

void ContactListingAgentsViewController::viewWillDisappear(bool animated)
{
    platform::ViewController::viewWillDisappear(animated);
    // Empty tokens replace the ones filled in viewWillAppear(), so the form follows the keyboard
    // only between appearing and disappearing, and a form shown again registers anew.
    m_keyboardShowObserver = platform::ObserverToken();
    m_keyboardHideObserver = platform::ObserverToken();
}

void ContactListingAgentsViewController::viewDidLayoutSubviews()
{
    platform::ViewController::viewDidLayoutSubviews();
    layoutForm();
}

void ContactListingAgentsViewController::layoutForm()
{
    const QRectF bounds = view()->bounds();
    const double top = safeAreaInsets().top;
    // Only the top safe area is cut off, and the height is held at 0 or more for a view smaller
    // than that inset.
    scrollView->setFrame(QRectF(0, top, bounds.width(), std::max(0.0, bounds.height() - top)));
    const double width = bounds.width();
    label->setFrame(QRectF(20, 10, std::max(0.0, width - 40), m_labelHeight - 20));
    labelContainerView->setFrame(QRectF(0, 0, width, m_labelHeight));
    // The rows are stacked by a running y. With heights of 60, 50, 50 and 120 the message ends at
    // 280, SEND stands from 300 to 340, and the content is 360 high.
    double y = m_labelHeight;
    ccEmailTextInputView->setFrame(QRectF(0, y, width, m_ccHeight));
    y += m_ccHeight;
    subjectTextInputView->setFrame(QRectF(0, y, width, m_subjectHeight));
    y += m_subjectHeight;
    messageTextInputView->setFrame(QRectF(0, y, width, m_messageHeight));
    y += m_messageHeight + 20;
    // A width of 320 gives a button of 200 at x 60; a width of 200 gives 160 at x 20, so the
    // margins stay 20.
    const double buttonWidth = std::min(200.0, width - 40);
    sendButton->setFrame(QRectF((width - buttonWidth) / 2, y, buttonWidth, sendButtonHeight));
    // The radius is half the button's height, so it is taken after the frame is set.
    sendButton->setCornerRadius(UIViewExtension::halfHeight(sendButton));
    sendButton->setClipsToBounds(true);
    y += sendButtonHeight + 20;
    scrollView->setContentSize(QSizeF(width, y));
}

// Gives the whole row's height as animateTextInputView() stores it, TextInputView::defaultHeight
// included, and not the text view's own. An input that is not on this form gives 0.
double ContactListingAgentsViewController::inputHeight(const TextInputView* input) const
{
    if (input == ccEmailTextInputView.data())
        return m_ccHeight;
    if (input == subjectTextInputView.data())
        return m_subjectHeight;
    if (input == messageTextInputView.data())
        return m_messageHeight;
    return 0;
}

QSizeF ContactListingAgentsViewController::preferredContentSize() const
{
    platform::ViewController* presenter = presentingViewController();
    // A form that nobody presents has no size of its own to ask for. A presented one fills its
    // presenter on the phone and takes the fixed modal size on the tablet.
    if (!presenter)
        return platform::ViewController::preferredContentSize();
    if (UIDevice::isiPhone())
        return presenter->view()->bounds().size();
    return UIConstants::iPad::Modal::Search::Frame.value().size();
}

// ---- Set-up

void ContactListingAgentsViewController::setupNavigationBar()
{
    setTitle(QStringLiteral("CONTACT LISTING AGENTS"));
    // Cleared first, then set only on the tablet; the phone relies on the stack's back.
    navigationItem()->setLeftBarButtonItem(nullptr);
    if (UIDevice::isiPad()) {
        QPointer<ContactListingAgentsViewController> self(this);
        navigationItem()->setLeftBarButtonItem(ViewControllerExtension::closeBarButton([self](platform::Button* button) {
            button->setAccessibilityIdentifier(QStringLiteral("contactAgentsClose"));
            button->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control*) {
                if (self)
                    self->closeTapped();
            });
        }));
    }
}

void ContactListingAgentsViewController::setupSubview(const QString& subject)
{
    setupNavigationBar();
    label->setFont(UIFont::regularFont(11));
    label->setTextColor(UIColor::gray51());
    const int count = int(listingIDs.size());
    // One listing has a sentence without a number. Any other count, 0 included, takes the second
    // form, where 3 reads "each of the 3 listings selected" with the digit highlighted.
    if (count == 1) {
        label->setText(QStringLiteral("This will send separate emails to listing agents on the selected listing"));
    } else {
        const QString digits = QString::number(count);
        label->setText(QStringLiteral("This will send separate emails to listing agents on each of the ") + digits
            + u' ' + StringExtension::pluralize(QStringLiteral("listing"), count) + QStringLiteral(" selected"));
        UILabelExtension::highlightText(label, digits);
    }
    UIViewExtension::showSeparatorLine(labelContainerView, true, UIColor::gray233(), 0, false);

    sendButton->setTitleFont(UIFont::semiBoldFont(13));
    // SEND starts off even with a default subject; the callbacks ask the model again as the user
    // types or a row changes height.
    showSendButton(false);

    QPointer<ContactListingAgentsViewController> self(this);
    // Makes the height callback for one input. The input stores the callback itself, so both it
    // and the form are held weakly.
    auto follow = [self](TextInputView* input) {
        QPointer<TextInputView> which(input);
        return [self, which](double height) {
            if (self && which)
                self->animateTextInputView(which, height);
        };
    };

    TextInputView* cc = ccEmailTextInputView;
    cc->delegate = this;
    cc->heightChanged = follow(cc);
    cc->setTagMode(TagViewMode::labelAndButton, TagListViewMode::typeAddition);
    cc->setRequiredInput(false);
    // tags() and the text callbacks know the input by this tag, so it must be in place before the
    // reload below; untagged, the row would be given no addresses.
    cc->setTag(TextInputViewType::ccEmail);
    cc->setViewTitle(QStringLiteral("CC"));
    cc->setSubviewType(TextInputView::subviewType::tagListView);
    UIViewExtension::showSeparatorLine(cc, true, UIColor::gray233(), 0, false);
    cc->tagContainerView()->collectionView()->reloadData();

    TextInputView* subjectInput = subjectTextInputView;
    subjectInput->delegate = this;
    subjectInput->heightChanged = follow(subjectInput);
    subjectInput->setTag(TextInputViewType::subject);
    subjectInput->setRequiredInput(true);
    subjectInput->setViewTitle(QStringLiteral("Subject"));
    // The subject gets real text, while the message below gets none and only a prompt, so the
    // prompt is never sent as the message.
    subjectInput->setText(subject, std::nullopt);
    subjectInput->setSubviewType(TextInputView::subviewType::textField);
    UIViewExtension::showSeparatorLine(subjectInput, true, UIColor::gray233(), 0, false);

    TextInputView* message = messageTextInputView;
    message->delegate = this;
    message->heightChanged = follow(message);
    message->setTag(TextInputViewType::message);
    message->setRequiredInput(true);
    message->setViewTitle(QStringLiteral("Message"));
    message->setText(std::nullopt, QStringLiteral("Write message here (you will be copied on the email)"));
    message->setSubviewType(TextInputView::subviewType::textView);
    message->showCharacterCount(true);
    message->setMaxTextViewHeight(240);
    // The input lets its text view take touches only while it is edited; the first tap must reach it.
    message->textView->setUserInteractionEnabled(true);
    UIViewExtension::showSeparatorLine(message, true, UIColor::gray233(), 0, false);

    updateScrollViewBottomInset();
    // Taken last, so that the default subject belongs to the starting state and does not count as
    // typed. The CC addresses are added as joined text because they live in the model as tags, not
    // in a field.
    m_typed.take(view(), [this] { return viewModel().ccEmails.join(u','); });
}

void ContactListingAgentsViewController::showSendButton(bool enabled)
{
    // Off while a request is out, so one tap sends one request.
    const bool on = enabled && m_submission.isReady();
    // The state is worked out afresh on each call, so a caller must change m_submission first:
    // begin() before switching the button off, failed() before switching it on again.
    sendButton->setEnabled(on);
    QColor background(Qt::black);
    background.setAlphaF(on ? 1.0 : 0.25);
    sendButton->setBackgroundColor(background);
}

void ContactListingAgentsViewController::animateTextInputView(TextInputView* input, double height)
{
    showSendButton(viewModel().canSendEmail());
    // `height` is the text part alone and the row also has its fixed part: a text of 100 makes a
    // row of defaultHeight + 100.
    const double total = TextInputView::defaultHeight + height;
    if (input == ccEmailTextInputView.data())
        m_ccHeight = total;
    else if (input == subjectTextInputView.data())
        m_subjectHeight = total;
    else if (input == messageTextInputView.data())
        m_messageHeight = total;
    input->setTextViewHeight(height);
    QPointer<ContactListingAgentsViewController> self(this);
    // The new height is already stored, so layoutForm() inside the animation moves this row and
    // everything below it together. The form may go before the block runs, hence the check.
    platform::animate(0.3, [self] {
        if (!self)
            return;
        self->layoutForm();
        self->view()->layoutIfNeeded();
    });
}

// ---- Input

QStringList ContactListingAgentsViewController::tags(TextInputView* view)
{
    // Only CC has tags; other inputs get an empty list.
    return kindOf(view) == TextInputViewType::ccEmail ? viewModel().ccEmails : QStringList();
}

QList<TagViewMode> ContactListingAgentsViewController::tagViewModes(TextInputView*)
{
    return viewModel().ccTagViewModes();
}

// SEND follows the subject and the message as they are typed, not only once their editing ends: a message
// still being written when SEND is clicked (its editing ends only with a click elsewhere) left SEND grey, and
// its click did nothing and said nothing, so the reason a typed address in CC was refused never showed.
void ContactListingAgentsViewController::textInputViewIsEntering(TextInputView* view, const QString& text)
{
    const std::optional<TextInputViewType> kind = kindOf(view);
    // CC is left out on purpose of the flow: a half-typed address becomes a recipient only when
    // its entry ends or when takeTypedCcAddress() collects it.
    if (kind != TextInputViewType::subject && kind != TextInputViewType::message)
        return;
    ContactViewModel& model = viewModel();
    (*kind == TextInputViewType::subject ? model.subject : model.message) = text;
    showSendButton(model.canSendEmail());
}

void ContactListingAgentsViewController::textInputViewDidEnter(TextInputView* view, const std::optional<QString>& text)
{
    const std::optional<TextInputViewType> kind = kindOf(view);
    if (!kind)
        return;
    ContactViewModel& model = viewModel();
    switch (*kind) {
    case TextInputViewType::ccEmail:
        if (text) {
            // The old mark is removed before the new text is judged, so a corrected or emptied
            // field loses it and only a wrong address gets it back.
            view->showInvalidInput(false);
            if (StringExtension::isValidEmail(*text)) {
                view->tagContainerView()->setSearchText(QString());
                model.ccEmails.append(*text);
                // The mode comes from the model's list, so it is set after the address is added.
                view->setTagListViewMode(model.ccTagListViewMode());
            } else if (!text->isEmpty()) {
                // Kept in the field and marked, so the user sees why it was not taken.
                view->showInvalidInput(true);
            }
        }
        break;
    case TextInputViewType::subject:
        // The text is optional; none clears the stored subject, and the check at the end then sees
        // that.
        model.subject = text;
        break;
    case TextInputViewType::message: {
        model.message = text;
        // The input turns its text view off once editing ends (after this call); the next tap edits again.
        QPointer<TextInputView> which(view);
        // A zero timer fires once control is back in the event loop, thus after the input has
        // finished its own work. With `this` as context it is dropped if the form is destroyed
        // first.
        QTimer::singleShot(0, this, [which] {
            if (which && which->textView)
                which->textView->setUserInteractionEnabled(true);
        });
        break;
    }
    // No input on this form carries this tag.
    case TextInputViewType::bccEmail:
        break;
    }
    showSendButton(model.canSendEmail());
}

void ContactListingAgentsViewController::textInputViewRemoveTagAtRow(TextInputView* view, int row)
{
    if (kindOf(view) != TextInputViewType::ccEmail)
        return;
    ContactViewModel& model = viewModel();
    // A row outside the list removes nothing, and the mode is still brought in line with what
    // remains.
    if (row >= 0 && row < model.ccEmails.size())
        model.ccEmails.removeAt(row);
    view->setTagListViewMode(model.ccTagListViewMode());
}

bool ContactListingAgentsViewController::textInputViewShouldBeginEditing(TextInputView*, QWidget* input)
{
    // Editing is never refused; the call is used only to bring the input into view before the
    // keyboard matters.
    MessageFormKeyboard::scrollToInput(*this, input);
    return true;
}

// ---- Sending and closing

bool ContactListingAgentsViewController::textInputViewSendKey(TextInputView* view)
{
    if (!view || view != messageTextInputView.data())
        return false;
    // The key goes through the button's own tap action, so it obeys the same on and off state as a
    // tap. True is returned even when SEND is off, which keeps the key from being treated as text.
    if (sendButton && sendButton->isEnabled() && !sendButton->isHiddenView())
        sendButton->sendActions(platform::ControlEvent::touchUpInside);
    return true;
}

void ContactListingAgentsViewController::sendButtonTouched()
{
    // The button is already off during a request; this also stops a call that arrives by another
    // way.
    if (!m_submission.isReady())
        return;
    // Checked before begin(), so a refused address leaves the submission ready and SEND can be
    // tapped again after the correction.
    if (!takeTypedCcAddress())
        return;
    m_submission.begin();
    showSendButton(false);
    QPointer<ContactListingAgentsViewController> self(this);
    // The answer may come after the form has gone, so both callbacks hold it weakly and then do
    // nothing.
    viewModel().sendEmailsToAgents(
        [self] {
            if (self)
                self->sent();
        },
        [self](const platform::Error&) {
            if (self)
                self->sendingFailed();
        });
}

QString ContactListingAgentsViewController::sentMessage(int listingCount)
{
    // With 3 listings the text ends in "each of the 3 listings."; only a count of exactly 1 drops
    // the number.
    if (listingCount == 1)
        return QStringLiteral("Your message went to the listing agents of the selected listing.");
    return QStringLiteral("Your message went to the listing agents of each of the %1 %2.")
        .arg(listingCount)
        .arg(StringExtension::pluralize(QStringLiteral("listing"), listingCount));
}

void ContactListingAgentsViewController::sent()
{
    m_submission.succeeded();
    // The form closes and the screen it leaves for says the mails went (the form's closing alone read as
    // nothing having happened), as sharing tagged items says it: the phone's screen beneath it in the stack,
    // the tablet's presenter once the form has gone from over it.
    const QString message = sentMessage(int(listingIDs.size()));
    // Holds its own copy of the text because it can run once the form has gone, and says nothing
    // when there is no screen to say it over.
    auto confirm = [message](platform::ViewController* over) {
        if (over)
            over->present(Constants::Alert(sentTitle, message, QStringLiteral("OK")), true);
    };
    platform::NavigationController* navigation = navigationController();
    if (UIDevice::isiPhone()) {
        if (!navigation)
            return;
        // The stack is read before the pop, while it still lists this form. At index 2 the screen
        // beneath is the one at index 1; at index 0, or when the form is not found, there is none
        // and no alert is shown.
        const QList<platform::ViewController*> stack = navigation->viewControllers();
        const qsizetype at = stack.indexOf(this);
        QPointer<platform::ViewController> beneath(at > 0 ? stack.at(at - 1) : nullptr);
        navigation->popViewController(true);
        confirm(beneath);
        return;
    }
    // Read before the manager is told, since closing the modal can part the form from its
    // presenter.
    QPointer<platform::ViewController> presenter(presentingViewController());
    NavigationManager::sharedInstance().didDismissModal();
    if (!presenter) {
        // Held in a shell's overlay of its own: said over the top screen of the window once the form is gone.
        LateAnswer::say(sentTitle, message, this);
        return;
    }
    // The alert waits for the end of the dismissal, because the presenter is still busy presenting
    // the form until then.
    presenter->dismiss(true, [presenter, confirm] { confirm(presenter); });
}

// True means the send may go on: nothing was typed, or the address is now a recipient. False means
// it was refused and the user has been told why.
bool ContactListingAgentsViewController::takeTypedCcAddress()
{
    // An address typed into CC and not yet made a recipient (no Return, or refused and marked) goes with the
    // mail or stops it with the reason: the user meant it to be copied, and a mail sent without it says nothing.
    TagListView* list = ccEmailTextInputView ? ccEmailTextInputView->tagContainerView() : nullptr;
    if (!list)
        return true;
    platform::TextField* field = list->searchTextField();
    // The field's current text is preferred, the list's search text being the fallback without a
    // field. Trimming makes a field of blanks count as empty and lets an address with a stray
    // space pass.
    const QString typed = (field ? field->text() : list->searchText()).trimmed();
    if (typed.isEmpty())
        return true;
    ContactViewModel& model = viewModel();
    if (StringExtension::isValidEmail(typed)) {
        ccEmailTextInputView->showInvalidInput(false);
        list->setSearchText(QString());
        // An address already listed in other capitals is not added twice, yet the field is emptied
        // all the same, since the recipient is covered.
        if (!model.ccEmails.contains(typed, Qt::CaseInsensitive))
            model.ccEmails.append(typed);
        ccEmailTextInputView->setTagListViewMode(model.ccTagListViewMode());
        // This change starts in the form and not in the input, so the tag row must be told to read
        // the list again.
        ccEmailTextInputView->reloadTagContainerView();
        return true;
    }
    // The typed text stays in the field, marked, so it can be corrected.
    ccEmailTextInputView->showInvalidInput(true);
    present(Constants::Alert(QStringLiteral("Invalid email address"),
                QStringLiteral("\u201C%1\u201D in CC is not an email address. Correct it or remove it to send.").arg(typed),
                QStringLiteral("OK")),
        true);
    return false;
}

void ContactListingAgentsViewController::sendingFailed()
{
    // Ends the submission first, because showSendButton() keeps SEND off until it is ready again.
    // The inputs are untouched, so the user can retry with the same text.
    m_submission.failed();
    showSendButton(viewModel().canSendEmail());
    present(Constants::Alert(tr("Something went wrong. Please try again."), QString(), QStringLiteral("Ok"),
                ActionLayout(0)),
        true);
}

void ContactListingAgentsViewController::closeTapped()
{
    QPointer<ContactListingAgentsViewController> self(this);
    // The closing step is handed over to run when leaving is settled, by which time the form may
    // have gone, so it is checked again.
    FormLeaving::leave(this, [self] {
        if (!self)
            return;
        platform::NavigationController* navigation = self->navigationController();
        // Popped only while this form is on top; otherwise the pop would remove some other screen.
        // A form that was presented, not pushed, is dismissed.
        if (UIDevice::isiPhone() && navigation && navigation->topViewController() == self)
            navigation->popViewController(true);
        else
            self->dismissForm();
    });
}

void ContactListingAgentsViewController::dismissForm()
{
    // The tablet shell holds the form in its overlay; it is told first, as when a send closes the form.
    if (!DeviceManager::sharedInstance().iPhone())
        NavigationManager::sharedInstance().didDismissModal();
    ViewControllerExtension::dismissViewController(this);
}

// ---- Keyboard

void ContactListingAgentsViewController::keyboardWillShow(const platform::Notification& notification)
{
    MessageFormKeyboard::keyboardWillShow(*this, notification);
}

std::optional<QRectF> ContactListingAgentsViewController::calculateTextViewVisibleFrame(
    QWidget* input, const std::optional<QRectF>& keyboard)
{
    // The helper resizes an input through animateTextInputView(), so the stored heights, the
    // layout and the SEND state stay in step.
    return MessageFormKeyboard::visibleFrame(*this, input, keyboard, UIConstants::iPad::Modal::Search::Frame.value(),
        [this](TextInputView* field, double height) { animateTextInputView(field, height); });
}

void ContactListingAgentsViewController::keyboardWillHide(const platform::Notification&)
{
    scrollView->setScrollEnabled(true);
    if (UIDevice::isiPad())
        sendButton->setHidden(false);
    // Sets the content's and the indicator's insets alike; the next line then clears the
    // indicator's alone, so the order matters.
    updateScrollViewBottomInset();
    scrollView->setScrollIndicatorInsets(platform::EdgeInsets());
    scrollView->setScrollEnabled(true);
    // Forgotten so that later work does not measure against a keyboard that has gone.
    keyboardFrame.reset();
}

void ContactListingAgentsViewController::updateScrollViewBottomInset()
{
    // The extra room is at least 10. After layoutForm() SEND starts 20 below the message, so a
    // message ending at 280 gives 280 + 10 - 300 = -10 and the minimum holds; more is added only
    // if SEND stands level with or above the message's end.
    const double bottom = std::max(10.0, messageTextInputView->frame().bottom() + 10 - sendButton->frame().top());
    const platform::EdgeInsets insets { 0, 0, bottom, 0 };
    scrollView->setContentInset(insets);
    scrollView->setScrollIndicatorInsets(insets);
}
