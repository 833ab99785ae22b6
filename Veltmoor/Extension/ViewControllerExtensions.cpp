/*
 * Builds and presents the app's alerts, and makes the bar buttons for its screens. An alert is put
 * together first and then handed to show(), which finds the topmost presenter and deletes the
 * alert if it cannot be presented. Prompts that must wait for the progress HUD go through
 * afterHUD(), which holds the screen weakly and drops the work if the screen has gone. Questions
 * asked in turn share one static queue, which moves on when the open alert is destroyed or when
 * typing ends. Links, mail drafts and calls are checked as URLs before the system is asked to open
 * them.
 */
#include "Veltmoor/Extension/ViewControllerExtensions.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Extension/Styling.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Alerts/VLVisualStyle.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/net/UrlOpener.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CoachMarksController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Accessibility.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#ifndef VELTMOOR_FEATURE_REQUEST_RECIPIENT
// A build may define this itself. It has to be a string literal, since QStringLiteral is applied
// to it below.
#define VELTMOOR_FEATURE_REQUEST_RECIPIENT "features@veltmoor.app"
#endif

namespace ViewControllerExtension {

namespace {

// The alert is created without an owner, so each caller must pass it on to show(), which either
// presents it or deletes it.
AlertController* makeAlert(const QString& title, const QString& message)
{
    auto* alert = new AlertController(title, message, AlertControllerStyle::alert);
    alert->setVisualStyle(DeviceManager::sharedInstance().AlertVisualStyle());
    return alert;
}

// Wraps the action so that an empty one can be passed for a button that just closes the alert;
// calling an empty std::function would throw. The result is shared, which lets the same action be
// both a button and the alert's cancel action.
std::shared_ptr<AlertAction> button(const QString& title, AlertActionStyle style, Action action = {})
{
    return std::make_shared<AlertAction>(title, style, [action](AlertAction&) {
        if (action)
            action();
    });
}

// Presents on the screen, or, when it already presents something, on top of what it presents.
void show(platform::ViewController* self, AlertController* alert)
{
    // If the screen presents B and B presents C, the alert goes on top of C.
    platform::ViewController* presenter = self;
    while (presenter && presenter->presentedViewController())
        presenter = presenter->presentedViewController();
    // The walk above steps on only to a non-null controller, so this is reached just when `self`
    // was null. Nobody else will take the alert then, so it is deleted here.
    if (!presenter) {
        delete alert;
        return;
    }
    presenter->present(alert, true);
    // When the presenter did not take the alert, it is deleted here too. After show() returns, a
    // caller must therefore not use its raw pointer without a guard; askNextInTurn() relies on
    // this deletion to learn that a question was not shown.
    if (presenter->presentedViewController() != alert)
        delete alert;
}

// Runs `work` once the HUD has gone; the screen may have gone by then too.
void afterHUD(platform::ViewController* self, std::function<void(platform::ViewController*)> work)
{
    QPointer<platform::ViewController> screen(self);
    // The flag handed to the completion is ignored: the work runs whatever it says, as long as the
    // screen still exists.
    ZarHUD::sharedHUD().hide(true, [screen, work](bool) {
        if (screen)
            work(screen);
    });
}

// Takes a weak pointer because the button actions call it some time after the prompt was made.
// With no screen, or one that has gone, nothing is shown.
void tellCannotOpen(const QPointer<platform::ViewController>& screen, const QString& title, const QString& message)
{
    if (screen)
        show(screen, Constants::Alert(title, message, QStringLiteral("OK")));
}

QString upper(const QString& text)
{
    return platform::text::toUpper(text);
}

} // namespace

QString featureRequestRecipient()
{
    return QStringLiteral(VELTMOOR_FEATURE_REQUEST_RECIPIENT);
}

// Keeps the digits in their order and a plus sign only at the very front: " +1 (555) 010-0199 "
// gives "tel:+15550100199".
std::optional<QUrl> telephoneUrl(const QString& rawPhoneNumber)
{
    // Numbers from listings come with spaces, dashes and brackets; '#', '?' and '/' would change the address.
    const QString trimmed = rawPhoneNumber.trimmed();
    QString number;
    if (trimmed.startsWith(QLatin1Char('+')))
        number += QLatin1Char('+');
    // Compares with '0' to '9' rather than using QChar::isDigit(), which would also let through
    // the digits of other scripts.
    for (const QChar c : trimmed) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            number += c;
    }
    // Text such as "ask inside" leaves nothing, and "+" leaves the sign alone; neither is a number
    // to call.
    if (number.isEmpty() || number == QLatin1String("+"))
        return std::nullopt;
    return QUrl(QStringLiteral("tel:") + number);
}

std::optional<QUrl> featureRequestUrl(const QString& recipient, const QString& subject)
{
    QString text = QStringLiteral("mailto:") + recipient;
    // If the subject cannot be encoded, the draft is still offered, just without a subject. "New
    // Feature Request" becomes "New%20Feature%20Request".
    if (const auto encoded = platform::text::percentEncode(subject, platform::text::AllowedCharacters::urlFragment()))
        text += QStringLiteral("?subject=") + *encoded;
    // Strict mode makes a malformed address invalid, where Qt's default tolerant mode would try to
    // repair it.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

void loginPrompt(platform::ViewController* self, const QString& message)
{
    loginPrompt(self, message, {});
}

void loginPrompt(platform::ViewController* self, const QString& message, const std::function<void()>& answered)
{
    auto* alert = makeAlert(platform::localized(message, message), QString());
    // `answered` is captured by copy, since the caller's reference may be gone by the time a
    // button is pressed.
    const auto notNow = button(QStringLiteral("Not Now"), AlertActionStyle::destructive, [answered] {
        if (answered)
            answered();
    });
    alert->addAction(notNow);
    // Cancelling the alert is the same action as Not Now, so `answered` is called on that path as
    // well.
    alert->setCancelAction(notNow);
    alert->addAction(button(QStringLiteral("Log In"), AlertActionStyle::preferred, [answered] {
        if (answered)
            answered();
        UserManager::sharedManager().showSignIn();
    }));
    alert->setActionLayout(ActionLayout::automatic);
    show(self, alert);
}

bool openWebLink(const QString& urlText, platform::ViewController* screen)
{
    // Parsed strictly, so a malformed link is refused instead of being corrected into some other
    // address.
    const QUrl url(urlText, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))
        || url.host().isEmpty()) {
        // Cut to 200 characters so that a very long link cannot flood the log.
        DebugManager::debug(QStringLiteral("Not opening a link that is not a web address: %1").arg(urlText.left(200)));
        tellCannotOpen(screen, QStringLiteral("Unable to open the link"),
            QStringLiteral("This link is not a web address."));
        return false;
    }
    platform::UrlOpener& opener = platform::UrlOpener::shared();
    // open() is tried only after canOpen() agrees. A failure of either one ends in the same
    // message below.
    if (opener.canOpen(url) && opener.open(url))
        return true;
    tellCannotOpen(screen, QStringLiteral("Unable to open the link"),
        QStringLiteral("No web browser on this device could open %1").arg(url.toDisplayString()));
    return false;
}

void privilegePrompt(platform::ViewController* self, const QString& message, const QString& subject)
{
    auto* alert = makeAlert(platform::localized(message, message), QString());
    // The prompt may outlast the screen that asked for it, so the button's action holds the screen
    // weakly.
    QPointer<platform::ViewController> screen(self);
    alert->addAction(button(QStringLiteral("Cancel"), AlertActionStyle::destructive));
    alert->addAction(button(QStringLiteral("I Want This!"), AlertActionStyle::preferred, [screen, subject] {
        // The address is built when the button is pressed. The check of `url` must stay first in
        // the condition below, as the two calls after it dereference the value.
        const auto url = featureRequestUrl(featureRequestRecipient(), subject);
        platform::UrlOpener& opener = platform::UrlOpener::shared();
        // Without a mail program the user would otherwise be left wondering why nothing happened.
        if (!url || !opener.canOpen(*url) || !opener.open(*url))
            tellCannotOpen(screen, QStringLiteral("Unable to open mail"),
                QStringLiteral("Please write to %1 to ask for this feature").arg(featureRequestRecipient()));
    }));
    alert->setActionLayout(ActionLayout::automatic);
    show(self, alert);
}

void placeCallPrompt(
    platform::ViewController* self, const QString& message, const QString& rawPhoneNumber, const QString& recipient)
{
    // The recipient is the alert's title and `message` the text under it, the reverse of their
    // order in the parameter list.
    auto* alert = makeAlert(recipient, message);
    QPointer<platform::ViewController> screen(self);
    alert->addAction(button(QStringLiteral("Cancel"), AlertActionStyle::destructive));
    alert->addAction(button(QStringLiteral("Call"), AlertActionStyle::preferred, [screen, rawPhoneNumber] {
        const auto url = telephoneUrl(rawPhoneNumber);
        platform::UrlOpener& opener = platform::UrlOpener::shared();
        // A number that yields no address and a device that cannot call both end here. Blank text
        // is reported as no number at all; "ask inside" is quoted back to the user as something
        // that cannot be called.
        if (!url || !opener.canOpen(*url) || !opener.open(*url))
            tellCannotOpen(screen, QStringLiteral("Unable to place the call"),
                rawPhoneNumber.trimmed().isEmpty()
                    ? QStringLiteral("There is no number to call")
                    : QStringLiteral("%1 cannot be called from here").arg(rawPhoneNumber));
    }));
    alert->setActionLayout(ActionLayout::automatic);
    show(self, alert);
}

// The button named by `rightTitle` is added first and styled destructive; the one named by
// `leftTitle` comes last and is the preferred one. Both actions may be empty.
void prompt(platform::ViewController* self, const QString& title, const QString& subtitle, const QString& leftTitle,
    Action leftOption, const std::optional<QString>& rightTitle, Action rightOption)
{
    auto* alert = makeAlert(upper(title), upper(subtitle));
    if (rightTitle)
        alert->addAction(button(*rightTitle, AlertActionStyle::destructive, std::move(rightOption)));
    alert->addAction(button(leftTitle, AlertActionStyle::preferred, std::move(leftOption)));
    show(self, alert);
}

namespace {

// The arguments of one promptInTurn() call, kept until its turn comes. The screen is held weakly,
// so waiting does not keep it alive and a question whose screen has gone can be recognised.
struct QuestionInTurn
{
    QPointer<platform::ViewController> screen;
    QString title;
    QString subtitle;
    QString leftTitle;
    Action leftOption;
    std::optional<QString> rightTitle;
    Action rightOption;
};

// The state behind the questions asked in turn, shared by all screens.
struct QuestionsInTurn
{
    // First in, first out. A question leaves this list before it is shown, so the open one is not
    // in it.
    QList<QuestionInTurn> waiting;
    // Becomes null by itself when the alert is destroyed, which is what allows the next question
    // to open.
    QPointer<AlertController> open;
    // Held while someone types: the question comes once the editing has ended.
    QMetaObject::Connection typingEnds;
};

QuestionsInTurn& questionsInTurn()
{
    // Created on first use and kept for the life of the program. There is no lock around it, so it
    // belongs to the GUI thread like the alerts it tracks.
    static QuestionsInTurn questions;
    return questions;
}

// Whether someone is typing into a field that shows on top of the window of `screen`.
bool typingOver(platform::ViewController* screen)
{
    // Does not make the view load just to look at it. A screen that has gone or has no view yet
    // counts as not being typed over, so it never holds up the queue.
    platform::View* view = screen ? screen->viewIfLoaded() : nullptr;
    return view && platform::CoachMarksController::fieldTypedInto(view->window());
}

// Asks the next waiting question whose screen is still there, unless one is open. These questions come of
// themselves, not of what the user just did (a permission's): one that came over a field being typed into would
// take the keys that follow, and the rest of the line would be lost, so it waits for the editing to end.
void askNextInTurn()
{
    QuestionsInTurn& questions = questionsInTurn();
    // Ends when a question has opened, when none is waiting, or when the first one is held back by
    // typing. While a question is open the call does nothing.
    while (!questions.open && !questions.waiting.isEmpty()) {
        // Only the first question is looked at. Those behind it do not overtake it, even if nobody
        // is typing over their screens.
        if (typingOver(questions.waiting.first().screen)) {
            // Another promptInTurn() during the same typing comes through here again. Without this
            // check it would add a second connection and lose the handle of the first.
            if (!questions.typingEnds)
                questions.typingEnds = QObject::connect(qApp, &QApplication::focusChanged, qApp, [] {
                    QuestionsInTurn& held = questionsInTurn();
                    // Moving from one field to another over the same screen still counts as
                    // typing, so the wait goes on. If the first question's screen has gone
                    // meanwhile, the wait ends and the question is dropped on the next pass.
                    if (!held.waiting.isEmpty() && typingOver(held.waiting.first().screen))
                        return;
                    QObject::disconnect(held.typingEnds);
                    // An empty handle is what lets a later wait connect again.
                    held.typingEnds = {};
                    // Once the focus change in hand has run its course (a field ended by Tab hands the caret on).
                    QTimer::singleShot(0, qApp, [] { askNextInTurn(); });
                });
            return;
        }
        QuestionInTurn next = questions.waiting.takeFirst();
        // The question is already off the list, so one whose screen has gone is dropped here and
        // the loop goes on to the next.
        if (!next.screen)
            continue;
        auto* alert = makeAlert(upper(next.title), upper(next.subtitle));
        if (next.rightTitle)
            alert->addAction(button(*next.rightTitle, AlertActionStyle::destructive, std::move(next.rightOption)));
        alert->addAction(button(next.leftTitle, AlertActionStyle::preferred, std::move(next.leftOption)));
        // show() may delete the alert. This pointer then turns null, while `alert` itself would
        // dangle.
        QPointer<AlertController> shown(alert);
        show(next.screen, alert);
        if (!shown)
            continue; // nowhere to show it
        // Stops the loop, so at most one of these questions is open at a time.
        questions.open = alert;
        // The next question comes once this one has been answered and has left the screen, so that it never
        // opens over it (nor on a screen still being dismissed).
        QObject::connect(alert, &QObject::destroyed, QCoreApplication::instance(),
            [] { QTimer::singleShot(0, QCoreApplication::instance(), [] { askNextInTurn(); }); });
    }
}

} // namespace

void promptInTurn(platform::ViewController* self, const QString& title, const QString& subtitle,
    const QString& leftTitle, Action leftOption, const std::optional<QString>& rightTitle, Action rightOption)
{
    // Without a screen the question is neither queued nor shown.
    if (!self)
        return;
    questionsInTurn().waiting.append(
        { self, title, subtitle, leftTitle, std::move(leftOption), rightTitle, std::move(rightOption) });
    // Shows the question at once if it is first in line, no other is open and nobody is typing;
    // otherwise it stays in the list for a later pass.
    askNextInTurn();
}

int questionsWaitingTheirTurn()
{
    // Leaves out the open question, but counts one held back by typing and any whose screen has
    // gone but whose turn has not yet come.
    return int(questionsInTurn().waiting.size());
}

bool isAskingQuestionInTurn()
{
    // False while questions are merely held back by typing, so both this and an empty list are
    // needed to tell that nothing is left to ask.
    return !questionsInTurn().open.isNull();
}

void presentLoadFailureNotification(
    platform::ViewController* self, const platform::Error& error, Action retry, Action cancel)
{
    // Worked out before the wait for the HUD, because `error` is a reference that may not outlive
    // this call.
    const QString message = upper(Constants::loadFailureMessage(error));
    afterHUD(self, [retry, cancel, message](platform::ViewController* screen) {
        auto* alert = makeAlert(upper(QStringLiteral("Unable to load")), message);
        const auto backOut = button(QStringLiteral("Cancel"), AlertActionStyle::destructive, cancel);
        alert->addAction(backOut);
        alert->setCancelAction(backOut);
        alert->addAction(button(QStringLiteral("Retry"), AlertActionStyle::preferred, retry));
        show(screen, alert);
    });
}

void presentAlert(platform::ViewController* self, const QString& message, const QString& subtitle,
    const QString& okTitle, Action ok, const QString& cancelTitle, Action cancel)
{
    // Capturing by value copies the strings behind the reference parameters, so they are still
    // there when the HUD has gone.
    afterHUD(self, [=](platform::ViewController* screen) {
        auto* alert = makeAlert(message, subtitle);
        const auto backOut = button(cancelTitle, AlertActionStyle::destructive, cancel);
        alert->addAction(backOut);
        alert->addAction(button(okTitle, AlertActionStyle::preferred, ok));
        alert->setCancelAction(backOut);
        show(screen, alert);
    });
}

void askBeforeDiscarding(platform::ViewController* self, Action discard)
{
    // CANCEL has an empty action and is the preferred button: choosing it closes the alert and
    // leaves the form as it was. `discard` runs from the destructive button alone.
    prompt(self, QStringLiteral("DISCARD CHANGES?"), QStringLiteral("The changes made will be lost."),
        QStringLiteral("CANCEL"), {}, QStringLiteral("DISCARD"), std::move(discard));
}

void presentSaveChangesQuestion(platform::ViewController* self, Action save, Action discard, bool offerCancel, Action cancel)
{
    afterHUD(self, [=](platform::ViewController* screen) {
        auto* alert = makeAlert(QStringLiteral("Would you like to save the changes made?"), QString());
        // Without CANCEL the question has no safe answer: Escape backs out of it (neither saves nor discards).
        alert->addAction(button(QStringLiteral("Discard"), AlertActionStyle::destructive, discard));
        // `cancel` is used only when `offerCancel` is set; otherwise it is ignored and the alert
        // has just Discard and Save.
        if (offerCancel) {
            const auto backOut = button(QStringLiteral("Cancel"), AlertActionStyle::normal, cancel);
            alert->addAction(backOut);
            alert->setCancelAction(backOut);
        }
        alert->addAction(button(QStringLiteral("Save"), AlertActionStyle::preferred, save));
        show(screen, alert);
    });
}

void presentMessageAlert(
    platform::ViewController* self, const QString& message, const QString& subtitle, const QString& okTitle, Action ok)
{
    afterHUD(self, [=](platform::ViewController* screen) {
        auto* alert = makeAlert(message, subtitle);
        alert->addAction(button(okTitle, AlertActionStyle::preferred, ok));
        show(screen, alert);
    });
}

void presentLoadFailureAlert(
    platform::ViewController* self, const QString& message, const QString& subtitle, Action retry, Action cancel)
{
    // The capitals are made here because presentAlert() passes its texts to the alert as they are.
    presentAlert(self, upper(message), upper(subtitle), upper(QStringLiteral("Retry")), std::move(retry),
        upper(QStringLiteral("Cancel")), std::move(cancel));
}

void presentFailureNotification(platform::ViewController* self, const platform::Error& error, Action retry,
    const std::optional<QString>& retryText, Action cancel, const std::optional<QString>& cancelText,
    const std::optional<QString>& title, const std::optional<QString>& message)
{
    // The service's reason says more than any text of the caller's; the caller's says more than the
    // connection message.
    const QString said = APIClient::refusalReason(error) || !message ? Constants::failureMessage(error) : *message;
    afterHUD(self, [=](platform::ViewController* screen) {
        // The failure text is put in capitals whoever supplied it. A title or button text from the
        // caller is used as given; just the defaults are converted.
        auto* alert = makeAlert(title.value_or(upper(QStringLiteral("Unable to load"))), upper(said));
        const auto backOut
            = button(cancelText.value_or(upper(QStringLiteral("Cancel"))), AlertActionStyle::destructive, cancel);
        alert->addAction(backOut);
        alert->setCancelAction(backOut);
        alert->addAction(
            button(retryText.value_or(upper(QStringLiteral("Retry"))), AlertActionStyle::preferred, retry));
        show(screen, alert);
    });
}

void presentConnectionErrorNotification(
    platform::ViewController* self, const std::optional<QString>& title, const std::optional<QString>& message)
{
    // The defaults stand in for absent values only. An empty string counts as a value and is shown
    // as empty.
    show(self,
        Constants::Alert(title.value_or(QStringLiteral("SOMETHING WENT WRONG!")),
            message.value_or(QStringLiteral("PLEASE CHECK YOUR CONNECTION AND TRY AGAIN")), QStringLiteral("OK")));
}

void presentConnectionErrorNotification(platform::ViewController* self, const platform::Error& error)
{
    show(self, Constants::FailureAlert(error));
}

void presentConnectionErrorNotification(
    platform::ViewController* self, const platform::Error& error, const QString& title)
{
    show(self, Constants::FailureAlert(error, title));
}

// Bar buttons --------------------------------------------------------------------------------

platform::BarButtonItem* closeBarButton(const std::function<void(platform::Button*)>& buttonClosure)
{
    auto* close = new platform::Button(platform::Button::Type::custom);
    close->setImage(UIImage::named(QStringLiteral("x")).value_or(QImage()), platform::ControlState::normal);
    platform::Accessibility::setName(close, QStringLiteral("Close"));
    // This closure is the only place where the button gets its behaviour, as no target is added
    // here. Without one, a tap does nothing.
    if (buttonClosure)
        buttonClosure(close);
    return new platform::BarButtonItem(close);
}

platform::BarButtonItem* saveBarButton(const std::function<void(platform::Button*)>& buttonClosure)
{
    return new platform::BarButtonItem(ButtonExtension::saveButton(buttonClosure));
}

QImage currentUserPicture()
{
    QImage picture;
    if (const auto user = UserManager::sharedManager().currentUser()) {
        picture = user->image();
        // Initials are drawn only when the user has no stored picture.
        if (picture.isNull()) {
            if (const auto initials = user->initials())
                picture
                    = ImageExtension::image(QRectF(0, 0, Constants::initialsImgW, Constants::initialsImgW), *initials);
        }
    }
    // Reached with nobody signed in, but also for a user who has neither a picture nor initials.
    if (picture.isNull())
        picture = UIImage::named(QStringLiteral("guest_user")).value_or(QImage());
    return picture;
}

platform::BarButtonItem* accountsBarButton(Action tapped)
{
    auto* account = new platform::Button(platform::Button::Type::custom);
    account->setFrame(QRectF(0, 0, 40, 40));
    account->setFixedSize(40, 40);
    // Half of the 40-point side, which makes the button a circle; change the two together.
    // Clipping is needed for the picture to follow the round edge.
    account->setCornerRadius(20);
    account->setClipsToBounds(true);
    account->setImageContentMode(platform::ContentMode::scaleAspectFill);
    account->setAccessibilityLabel(QStringLiteral("Account Bar Button"));
    account->setAccessibilityIdentifier(QStringLiteral("Account Bar Button"));
    platform::Accessibility::setName(account, QStringLiteral("Account"));
    // The picture is read once, when the item is made. After the user or their picture changes, a
    // new item has to be built to show it.
    account->setImage(currentUserPicture(), platform::ControlState::normal);
    account->addTarget(platform::ControlEvent::touchUpInside, [tapped](platform::Control*) {
        if (tapped)
            tapped();
    });
    return new platform::BarButtonItem(account);
}

platform::BarButtonItem* addressSearchBarButton(Action tapped)
{
    auto* view = new platform::View(QRectF(5, 0, 60, 50));
    // Falls back to the system font at the same size when the named font is not available.
    const QFont font
        = UIFont::named(Constants::Fonts::GloberKernedRegular, 11).value_or(UIFont::systemFont(11, QFont::Normal));
    // ADDRESS spans 15 to 30 vertically and SEARCH starts at 26, so the frames overlap by 4 points
    // and the two lines sit close together.
    const QList<std::pair<QString, QRectF>> lines = { { QStringLiteral("ADDRESS"), QRectF(11, 15, 60, 15) },
        { QStringLiteral("SEARCH"), QRectF(11, 26, 60, 25) } };
    for (const auto& [text, frame] : lines) {
        auto* label = new platform::Label(text);
        label->setFont(font);
        label->setTextAlignment(platform::TextAlignment::Center);
        label->setFrame(frame);
        view->addSubview(label);
    }
    // This is a plain view, not a button, so the tap comes from a recognizer instead of a control
    // event.
    view->addGestureRecognizer(new platform::TapGestureRecognizer([tapped](platform::GestureRecognizer&) {
        if (tapped)
            tapped();
    }));
    return new platform::BarButtonItem(view);
}

platform::BarButtonItem* searchBarButton(Action tapped)
{
    auto* search = new platform::Button(platform::Button::Type::custom);
    search->setFrame(QRectF(0, 0, 50, 50));
    search->setTitle(QStringLiteral("ADDRESS"), platform::ControlState::normal);
    search->setTitleFont(
        UIFont::named(Constants::Fonts::GloberKernedBook, 8).value_or(UIFont::systemFont(8, QFont::Normal)));
    search->setTitleColor(Qt::black, platform::ControlState::normal);
    search->setImage(UIImage::named(QStringLiteral("search")).value_or(QImage()), platform::ControlState::normal);
    search->setTitleEdgeInsets({ 0, -45, -35, 0 });
    // The -2 and the 2 are on opposite sides and cancel out, so the image is shifted without being
    // resized.
    search->setImageEdgeInsets({ -2, 0, 2, 0 });
    search->addTarget(platform::ControlEvent::touchUpInside, [tapped](platform::Control*) {
        if (tapped)
            tapped();
    });
    return new platform::BarButtonItem(search);
}

void hideBackButton(platform::ViewController* self)
{
    // The empty action makes a tap on the item do nothing. `self` is used without a check and must
    // not be null.
    auto* item
        = new platform::BarButtonItem(QIcon(QPixmap::fromImage(UIImage::named(QStringLiteral("x")).value_or(QImage()))),
            platform::BarButtonItem::Style::plain, {}, self);
    item->setTintColor(Qt::transparent);
    self->navigationItem()->setLeftBarButtonItem(item);
}

void makeCircular(platform::View* view)
{
    UIViewExtension::makeCircular(view);
}

double rightBarButtonItemsWidth(platform::ViewController* self)
{
    double total = 0;
    // Zero for the first item, so that gaps are counted between buttons and not before them:
    // widths of 40 and 50 give 40 + 50 + 8 = 98.
    double spacing = 0;
    for (platform::BarButtonItem* item : self->navigationItem()->rightBarButtonItems()) {
        // Items without a view of their own add no width. A platform::View is measured by its own
        // frame, any other widget by its QWidget width.
        if (QWidget* view = item->customView())
            total += (qobject_cast<platform::View*>(view) ? qobject_cast<platform::View*>(view)->frame().width()
                                                          : view->width())
                + spacing;
        spacing = rightBarButtonSpacing;
    }
    return total;
}

double rightBarButtonItemsMinX(platform::ViewController* self)
{
    // Reckoned from the width of the whole screen, not of the controller's view. On a screen 375
    // wide with buttons taking 98, the result is 375 - 98 - 20 = 257.
    return DeviceManager::sharedInstance().screenWidth() - rightBarButtonItemsWidth(self) - trailing;
}

} // namespace ViewControllerExtension
