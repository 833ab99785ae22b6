/*
 * Shows the form that mails the items of the selected tags to one recipient, with contact
 * suggestions under the address field. Loading the view builds the parts, asks for the contacts
 * and then makes the screen the listener of its parts. From there the text fields drive the
 * suggestion table, keyboard notices drive the layout, and the two check boxes act as one choice.
 * SEND checks the input, marks the submission as begun and lets the tags screen do the export; the
 * answer either pops this screen or leaves the form filled for another try. Closures that may run
 * late hold the screen through a QPointer.
 */
#include "Veltmoor/Tags/ShareTagsViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Extension/FormLeaving.h"
#include "Veltmoor/Extension/KeyboardChange.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Tags/TagBarButtons.h"
#include "Veltmoor/Tags/TagsViewController.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/VeltmoorLabel.h"
#include "Veltmoor/Views/VeltmoorTextField.h"
#include "Veltmoor/Views/VeltmoorTextView.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/utils.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextView.h"

#include <QApplication>
#include <QTimer>

ShareTagsViewController::ShareTagsViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
    // What was typed (an address, a title, a message) goes only when the user says so.
    FormLeaving::guard(this, [this] { return hasTypedInput(); });
}

ShareTagsViewController::~ShareTagsViewController()
{
    // The parts point back at the form.
    for (VeltmoorCheckBox* box : { internalLinkButton.data(), externalLinkButton.data() }) {
        if (box)
            box->delegate = nullptr;
    }
    if (sendButton)
        sendButton->delegate = nullptr;
    if (contactSearchTable)
        contactSearchTable->delegate = nullptr;
    for (VeltmoorTextField* field : { recipientEmailTextField.data(), titleTextField.data() }) {
        if (field)
            field->setDelegate(nullptr);
    }
}

void ShareTagsViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    // Has to come first: each configure overload returns silently on a null part, so called before
    // the parts exist they would leave the form without delegates, SEND without its text and the
    // suggestions without a listener.
    buildViews();
    fetchContacts();
    configureNotifications();
    configure(internalLinkButton);
    configure(externalLinkButton);
    configure(recipientEmailTextField);
    configure(titleTextField);
    configure(sendButton);
    configure(contactSearchTable);
    if (shareLabel)
        shareLabel->setTextWeight(TextStyle::medium);
}

void ShareTagsViewController::buildViews()
{
    platform::View* root = view();
    root->setBackgroundColor(Qt::white);
    root->setAccessibilityIdentifier(QStringLiteral("ShareTagsViewController"));
    if (platform::NavigationItem* item = navigationItem()) {
        item->setTitle(QStringLiteral("SHARE"));
        item->setLeftBarButtonItem(TagBarButtons::make(TagBarButtons::backArrow(), platform::BarButtonItem::Style::done,
            QStringLiteral("bar button: back"), this, [this] { backButtonTapped(); }));
    }
    auto* heading = new VeltmoorLabel(root);
    heading->setText(QStringLiteral("SHARE TAGGED ITEMS"));
    heading->setFont(UIFont::semiBoldFont(15));
    shareLabel = heading;

    auto makeField = [root](const QString& placeholder, const QString& identifier) {
        auto* field = new VeltmoorTextField(QRectF(), root);
        field->setPlaceholder(placeholder);
        field->setAccessibilityIdentifier(identifier);
        field->setFont(UIFont::regularFont(15));
        return field;
    };
    recipientEmailTextField = makeField(QStringLiteral("RECIPIENT EMAIL"), QStringLiteral("Recipient Email Field"));
    recipientEmailTextField->setKeyboardType(platform::KeyboardType::emailAddress);
    recipientEmailTextField->setReturnKeyType(platform::ReturnKeyType::next);
    titleTextField = makeField(QStringLiteral("TITLE"), QStringLiteral("Title Field"));
    titleTextField->setReturnKeyType(platform::ReturnKeyType::next);

    auto* message = new VeltmoorTextView(QRectF(), root);
    message->setAccessibilityIdentifier(QStringLiteral("Message Box"));
    messageTextBox = message;

    // Sets the resting colours only; the highlighted box colour, the delegate and the first
    // updateCheckBox() follow in configure().
    auto makeBox = [root](const QString& text, const QString& identifier) {
        auto* box = new VeltmoorCheckBox(QRectF(), root);
        box->text = text;
        box->baseTextColor = QColor(0x8a, 0x8c, 0x99);
        box->baseCheckboxColor = QColor(0xa8, 0xaa, 0xb7);
        box->highlightedTextColor = QColor(0x2b, 0x2d, 0x3a);
        box->setAccessibilityIdentifier(identifier);
        return box;
    };
    internalLinkButton = makeBox(QStringLiteral("INTERNAL LINKS"), QStringLiteral("Internal Links Box"));
    externalLinkButton = makeBox(QStringLiteral("EXTERNAL LINKS"), QStringLiteral("External Links Box"));

    // Gets its 70 by 70 size at once because configure() rounds it before the first layout pass;
    // viewWillLayoutSubviews keeps the same size, so change both together.
    auto* send = new VeltmoorActionButton(QRectF(0, 0, 70, 70), root);
    send->setAccessibilityIdentifier(QStringLiteral("Send Button"));
    sendButton = send;

    // Over the form, under the recipient field, while that field is edited.
    auto* suggestions = new ContactSearchTable(QRectF(), root);
    suggestions->setAccessibilityIdentifier(QStringLiteral("Contact Suggestions"));
    contactSearchTable = suggestions;
}

void ShareTagsViewController::viewWillLayoutSubviews()
{
    VeltmoorViewController::viewWillLayoutSubviews();
    const QRectF bounds = view()->bounds();
    double top = safeAreaInset().top + 16;
    const double width = bounds.width() - 40;
    // While the keyboard (and the bar above it) shows, SEND stays whole above it: the message box
    // gives up height first, then the form moves up.
    double messageHeight = 140;
    if (m_keyboardTop) {
        // 434 is the distance from the top of the form to the foot of SEND at full message height:
        // 152 + 140 + 72 + 70; the 8 is the gap kept above the keyboard. With top 80 and the
        // keyboard at 500 the overlap is 22, so the message box shrinks from 140 to 118 if its
        // minimum allows. What the box can't give moves the whole form up through top. A change to
        // any of the offsets below must be carried into 434.
        const double overlap = std::max(0.0, top + 434 + 8 - *m_keyboardTop);
        const double given = std::min(overlap, messageHeight - minimumMessageHeight);
        messageHeight -= given;
        top -= overlap - given;
    }
    const double below = top + 152 + messageHeight;
    if (shareLabel)
        shareLabel->setFrame(QRectF(20, top, width, 24));
    if (recipientEmailTextField)
        recipientEmailTextField->setFrame(QRectF(20, top + 40, width, 40));
    if (titleTextField)
        titleTextField->setFrame(QRectF(20, top + 96, width, 40));
    if (messageTextBox)
        messageTextBox->setFrame(QRectF(20, top + 152, width, messageHeight));
    if (internalLinkButton)
        internalLinkButton->setFrame(QRectF(20, below + 16, width / 2 - 5, 32));
    // The two boxes share the row: each is half the width less 5, which leaves a gap of 10 between
    // them.
    if (externalLinkButton)
        externalLinkButton->setFrame(QRectF(20 + width / 2 + 5, below + 16, width / 2 - 5, 32));
    if (sendButton)
        sendButton->setFrame(QRectF(bounds.width() / 2 - 35, below + 72, 70, 70));
    // The recipient field ends at top + 80, so the list starts 2 below it and reaches down to the
    // keyboard, or to the bottom of the view when none shows. The height is held at 0 or more for
    // a view too short for both. Raising it on each pass keeps it over the fields it covers.
    if (contactSearchTable) {
        const double y = top + 82;
        contactSearchTable->setFrame(
            QRectF(0, y, bounds.width(), std::max(0.0, bounds.height() - y - contactSearchTableBottomConstraint)));
        contactSearchTable->raise();
    }
}

void ShareTagsViewController::fetchContacts()
{
    // A guest has no contacts to ask for, so the form works without suggestions. The same holds
    // when the answer carries no list: the table is then left as it was.
    if (!UserManager::sharedManager().currentUser())
        return;
    QPointer<ShareTagsViewController> self(this);
    User::fetchContacts([self](const std::optional<QList<ShortContact>>& contacts) {
        if (!self || !contacts || !self->contactSearchTable)
            return;
        // Contacts that come while an address is typed are narrowed by it, and shown only if they offer more.
        self->contactSearchTable->setContacts(*contacts);
    });
}

void ShareTagsViewController::configureNotifications()
{
    KeyboardChange::observe(this, [this](const QVariantMap& userInfo) { keyboardWillChangeFrame(userInfo); });
}

void ShareTagsViewController::keyboardWillChangeFrame(const QVariantMap& userInfo)
{
    const std::optional<KeyboardChange> change = KeyboardChange::fromUserInfo(userInfo);
    if (!change)
        return;
    const QRectF end = change->endFrame;
    // A keyboard whose top is not the screen's bottom is on screen.
    const bool shown = !qFuzzyCompare(end.top() + 1, DeviceManager::sharedInstance().screenHeight() + 1);
    // Read by the next layout pass, which ends the suggestion list this far above the bottom of
    // the view.
    contactSearchTableBottomConstraint = shown ? end.height() : 0;
    m_keyboardTop.reset();
    // Turns the keyboard's top into the view's own coordinates, the ones the layout counts in: a
    // keyboard at 500 over a view that starts 60 down its window gives 440. Without a window there
    // is nothing to measure against, so the value stays unset and the form is laid out as if no
    // keyboard showed.
    if (shown && view()->window())
        m_keyboardTop = end.top() - view()->mapTo(view()->window(), QPoint(0, 0)).y();
    QPointer<ShareTagsViewController> self(this);
    // Both values are set before this, since the layout run inside the animation reads them.
    // Laying out here lets the new frames take part in the keyboard's own movement.
    change->animate([self] {
        if (self) {
            self->viewWillLayoutSubviews();
            self->view()->layoutIfNeeded();
        }
    });
}

void ShareTagsViewController::configure(VeltmoorCheckBox* checkBox)
{
    if (!checkBox)
        return;
    checkBox->delegate = this;
    checkBox->highlightedCheckboxColor = Constants::Colors::tradewindColor();
    checkBox->updateCheckBox();
}

void ShareTagsViewController::configure(VeltmoorTextField* textField)
{
    if (!textField)
        return;
    textField->setDelegate(this);
}

void ShareTagsViewController::configure(VeltmoorActionButton* actionButton)
{
    if (!actionButton)
        return;
    actionButton->text = QStringLiteral("SEND");
    actionButton->delegate = this;
    ViewControllerExtension::makeCircular(actionButton);
}

void ShareTagsViewController::configure(ContactSearchTable* contactsTable)
{
    if (!contactsTable)
        return;
    // Starts hidden; setEditing(true) is called only from the recipient field's callbacks, on a
    // click into the field or on a change to its text.
    contactsTable->setHidden(true);
    contactsTable->tableView()->setBackgroundColor(Qt::transparent);
    // The table holds its listener strongly and the screen owns the table: the listener reaches the
    // screen weakly.
    struct Forwarder : ContactSearchTableDelegate
    {
        QPointer<ShareTagsViewController> screen;
        void contactSearchTableDidSelectContact(ContactSearchTable* table, const ShortContact& contact) override
        {
            if (screen)
                screen->contactSearchTableDidSelectContact(table, contact);
        }
        void contactSearchTableShouldDismiss(ContactSearchTable* table, bool shouldDismiss) override
        {
            if (screen)
                screen->contactSearchTableShouldDismiss(table, shouldDismiss);
        }
    };
    auto forwarder = std::make_shared<Forwarder>();
    forwarder->screen = this;
    contactsTable->delegate = std::move(forwarder);
    // The suggestions stand while the focus is in them: Tab from the field to a suggestion ends the field's
    // editing, and the suggestion must still be there to be chosen by Space or Return.
    connect(qApp, &QApplication::focusChanged, this, [this] { hideContactsTableUnlessFocused(); });
}

void ShareTagsViewController::backButtonTapped()
{
    // The leave step is handed to FormLeaving and may run after a question to the user, when the
    // screen could already be gone, hence the weak pointer. Without a navigation controller it
    // does nothing.
    QPointer<ShareTagsViewController> self(this);
    const auto leave = [self] {
        if (!self)
            return;
        if (platform::NavigationController* navigation = self->navigationController())
            navigation->popViewController(true);
    };
    FormLeaving::leave(this, leave);
}

bool ShareTagsViewController::hasTypedInput() const
{
    // Spaces and line breaks alone don't count as input, so a form holding only those has nothing
    // to lose. The check boxes are left out, while an address filled in from a suggestion counts
    // like a typed one.
    const auto typed = [](const QString& text) { return !text.trimmed().isEmpty(); };
    return (recipientEmailTextField && typed(recipientEmailTextField->text()))
        || (titleTextField && typed(titleTextField->text()))
        || (messageTextBox && messageTextBox->textView() && typed(messageTextBox->textView()->text()));
}

// ---- The suggestions

void ShareTagsViewController::hideContactsTable()
{
    if (contactSearchTable)
        contactSearchTable->setEditing(false);
}

void ShareTagsViewController::hideContactsTableUnlessFocused()
{
    // Looked at once the focus has moved on: a field ends its editing before the control that takes the focus
    // from it has it.
    QTimer::singleShot(0, this, [self = QPointer<ShareTagsViewController>(this)] {
        if (!self)
            return;
        // Tab from the address into a suggestion puts the focus inside the table, so the list
        // stays. Moving to the title leaves the focus in neither place, so it closes. Coming back
        // to the address field keeps it open, because that field is then the first responder. Both
        // the application's focus changes and the end of editing lead here, so the check may run
        // twice for one move; the second run finds the same answer.
        QWidget* focused = QApplication::focusWidget();
        const bool inSuggestions = focused && self->contactSearchTable && self->contactSearchTable->isAncestorOf(focused);
        const bool editing = self->recipientEmailTextField && self->recipientEmailTextField->isFirstResponder();
        if (!inSuggestions && !editing)
            self->hideContactsTable();
    });
}

void ShareTagsViewController::contactSearchTableDidSelectContact(ContactSearchTable*, const ShortContact& contact)
{
    if (recipientEmailTextField)
        recipientEmailTextField->setText(contact.email);
    // Hidden directly and not through the focus check: the focus may still be inside the
    // suggestions, where that check would let them stand.
    hideContactsTable();
    if (titleTextField)
        titleTextField->becomeFirstResponder();
}

// Closes the list and moves on to the title whatever the flag says; unlike a selection, it leaves
// the typed address untouched.
void ShareTagsViewController::contactSearchTableShouldDismiss(ContactSearchTable*, bool)
{
    hideContactsTable();
    if (titleTextField)
        titleTextField->becomeFirstResponder();
}

void ShareTagsViewController::textFieldDidBeginEditing(platform::TextField* field)
{
    if (field != recipientEmailTextField.data())
        return;
    if (!contactSearchTable)
        return;
    // Narrowed even when the list stays closed, so the table already matches the text the field
    // holds on entry.
    contactSearchTable->filter(field->text());
    // A click into the field drops the suggestions at once; a field reached by the keys (Tab) leaves the form as
    // it stands until something is typed: the suggestions lie over the rest of the form, so Tab from the field
    // went through them and round to the bar, and never reached the title, the message or SEND.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        contactSearchTable->setEditing(true);
}

void ShareTagsViewController::textFieldDidEndEditing(platform::TextField* field, EndReason)
{
    if (field == recipientEmailTextField.data())
        hideContactsTableUnlessFocused();
}

bool ShareTagsViewController::textFieldShouldChangeCharacters(
    platform::TextField* field, platform::TextRange range, const QString& replacement)
{
    if (field == recipientEmailTextField.data() && contactSearchTable) {
        // The field still holds the old text at this point, so the text to come is worked out
        // here: "ann" with "a" put in at 3 gives "anna", and taking one character at 3 from "anna"
        // gives "ann". The clamps keep a range beyond the text from reaching outside it: location
        // 10 in "ann" becomes 3, with length 0. Filtering by field->text() instead would leave the
        // suggestions one keystroke behind.
        QString next = field->text();
        const qsizetype at = std::clamp<qsizetype>(range.location, 0, next.size());
        next.replace(at, std::clamp<qsizetype>(range.length, 0, next.size() - at), replacement);
        contactSearchTable->filter(next);
        contactSearchTable->setEditing(true);
    }
    return true;
}

bool ShareTagsViewController::textFieldShouldReturn(platform::TextField* field)
{
    if (field == recipientEmailTextField.data()) {
        // Goes on to the title only while that is empty, so Return after correcting an address
        // doesn't pull the focus into a finished title. From the title, Return leads to the
        // message whether or not it has text.
        if (titleTextField && titleTextField->text().isEmpty())
            titleTextField->becomeFirstResponder();
    } else if (field == titleTextField.data() && messageTextBox && messageTextBox->textView()) {
        messageTextBox->textView()->becomeFirstResponder();
    }
    return true;
}

// ---- The link choice

void ShareTagsViewController::tapped(bool selected, VeltmoorCheckBox* sender)
{
    // Makes the two boxes one choice: the one just selected stays on and the other is cleared. A
    // report of a box going off is ignored, so clearing the other box can't start a second round.
    // Only the external box is read on sending; with neither selected the mail goes out as not
    // external.
    if (!selected || !sender)
        return;
    for (VeltmoorCheckBox* box : { internalLinkButton.data(), externalLinkButton.data() }) {
        if (box)
            box->setCheckboxSelected(box == sender);
    }
}

// ---- Sending

QString ShareTagsViewController::sentMessage(const QString& recipient)
{
    return QStringLiteral("The mail went to %1.").arg(recipient);
}

void ShareTagsViewController::presentAlert(const QString& title, const QString& message)
{
    // Checks that stop a send pass the title alone; a failed send adds the reason as the message.
    present(Constants::Alert(title, message, QStringLiteral("OK")), true);
}

void ShareTagsViewController::tapped(VeltmoorActionButton*)
{
    // Ignores further taps while a send is out, so one mail isn't requested twice. The checks
    // below stop at the first problem, so the user sees one alert at a time.
    if (!m_submission.isReady())
        return;
    const QString recipient = recipientEmailTextField ? recipientEmailTextField->text() : QString();
    if (recipient.isEmpty()) {
        presentAlert(QStringLiteral("PLEASE CHOOSE A RECIPIENT"));
        return;
    }
    const QString title = titleTextField ? titleTextField->text() : QString();
    if (title.isEmpty()) {
        presentAlert(QStringLiteral("PLEASE ENTER A TITLE"));
        return;
    }
    // The service refuses what is no address; said here, in words that fit, rather than as a failure.
    const QString address = utils::stringWithoutWhiteSpace(recipient);
    // Checked and sent with its white space removed, so a pasted address with a space at its end
    // passes. The field itself keeps what was typed.
    if (!utils::isValidEmail(address)) {
        presentAlert(QStringLiteral("PLEASE ENTER A VALID EMAIL ADDRESS"));
        return;
    }
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    TagsViewController* tags = tagsViewController;
    // The tags screen supplies the selection and the sorting and carries out the export, so
    // nothing can be sent without it or without a user. Like the checks above, this stands before
    // begin(): returning after it would leave the submission open and the HUD showing with no
    // answer to close them.
    if (!tags || !user)
        return;
    m_submission.begin();
    ZarHUD::sharedHUD().show();
    // Optional, unlike the recipient and the title: an empty message is sent without a question.
    const QString message = messageTextBox && messageTextBox->textView() ? messageTextBox->textView()->text() : QString();
    const bool external = externalLinkButton && externalLinkButton->checkboxSelected();
    QPointer<ShareTagsViewController> self(this);
    tags->exportTags(tags->selectedTagIDs(), *user, address, title, message, true, tags->viewModel()->entitySortingKey,
        external, [self, address](bool sent, const platform::Error& failure) {
            // The HUD is shared by the whole app, so it is hidden before asking whether this
            // screen still exists; otherwise leaving during a send would keep it up. The outcome
            // is handled once it has gone, so an alert doesn't appear beneath it.
            ZarHUD::sharedHUD().hide(true, [self, sent, address, failure](bool) {
                if (!self)
                    return;
                if (sent) {
                    self->m_submission.succeeded();
                    // Back to the tags screen, which says where the mail went.
                    QPointer<TagsViewController> tags = self->tagsViewController;
                    // Popping may destroy this screen, so the tags screen is fetched into a local
                    // pointer beforehand and self isn't used afterwards. The alert is presented
                    // there because this screen is on its way out, and the pointer is checked
                    // again in case the tags screen went too.
                    if (platform::NavigationController* navigation = self->navigationController())
                        navigation->popViewController(true);
                    if (tags)
                        tags->present(Constants::Alert(sentTitle, sentMessage(address), QStringLiteral("OK")), true);
                    return;
                }
                // Everything typed stays, so the user can send again.
                self->m_submission.failed();
                // Comes after failed(), so the form already accepts another tap on SEND when the
                // user closes the alert.
                self->presentAlert(QStringLiteral("SOMETHING WENT WRONG!"), Constants::failureMessage(failure));
            });
        });
}
