#pragma once

#include "platform/core/Error.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace platform {
class BarButtonItem;
class Button;
class View;
class ViewController;
} // namespace platform

class AlertController;

// The prompts every screen shows (failures, sign-in, privileges, calls, confirmations) and the bar buttons it
// builds, as free functions taking the screen. Every prompt is an alert in the app's look whose title, message and
// buttons are shown in capitals; the screen presents it. A button's action runs after the alert has gone. The
// failure prompts first take the progress HUD down and show their alert once it has gone.
namespace ViewControllerExtension {

using Action = std::function<void()>;

// Space between the screen's trailing edge and the last right-hand bar button.
inline constexpr double trailing = 20.0;
// Space between two right-hand bar buttons with views of their own.
inline constexpr double rightBarButtonSpacing = 8.0;

// Opens a link that came from the server (a recorded document, a public-record page) in the browser, but only
// an http or https address with a host: any other scheme could start another program, so it is refused with a
// debug line. True when the link was handed to the system. With a `screen`, a link that could not be opened
// (no web browser on this machine, or not a web address) is told to the user over it, rather than nothing
// happening at all.
bool openWebLink(const QString& urlText, platform::ViewController* screen = nullptr);

// Where the feature-request mail of privilegePrompt goes (a build setting).
QString featureRequestRecipient();

// "NOT NOW" and "LOG IN"; logging in brings up the sign-in screens without signing anybody out, so a
// guest's search and compare list outlive the trip to sign-in.
void loginPrompt(
    platform::ViewController* self, const QString& message = QStringLiteral("Please log in to access this feature"));
// The same, calling `answered` once either is chosen (before the sign-in comes up): a screen opened only for
// what the guest may not do goes with it.
void loginPrompt(platform::ViewController* self, const QString& message, const std::function<void()>& answered);
// "CANCEL" and "I WANT THIS!", which opens a mail draft asking for the feature.
void privilegePrompt(platform::ViewController* self,
    const QString& message = QStringLiteral("Sorry, you don't have access to this feature"),
    const QString& subject = QStringLiteral("New Feature Request"));
// "CANCEL" and "CALL", which calls the number (its digits and a leading '+').
void placeCallPrompt(
    platform::ViewController* self, const QString& message, const QString& rawPhoneNumber, const QString& recipient);
// A confirming button on the right, and a dismissing one on its left when `rightTitle` is given.
void prompt(platform::ViewController* self, const QString& title, const QString& subtitle, const QString& leftTitle,
    Action leftOption = {}, const std::optional<QString>& rightTitle = std::nullopt, Action rightOption = {});
// The question a form with unsaved input asks before it is closed: "DISCARD CHANGES?", "The changes made will
// be lost.", CANCEL (stays) and DISCARD (runs `discard`), as the report wizard asks before it drops a report.
void askBeforeDiscarding(platform::ViewController* self, Action discard);
// A prompt among the questions asked of a user who has just come in (may we notify them, may we use their
// location): they are asked one at a time, in the order asked. One asked while another of them is open waits
// until that one has been answered and has gone; one whose screen has gone by its turn is not asked.
void promptInTurn(platform::ViewController* self, const QString& title, const QString& subtitle,
    const QString& leftTitle, Action leftOption = {}, const std::optional<QString>& rightTitle = std::nullopt,
    Action rightOption = {});
// The questions asked in turn that wait for the open one, and whether one is open.
int questionsWaitingTheirTurn();
bool isAskingQuestionInTurn();

// These four wait for the HUD to go first.
// "Unable to load" with Cancel and Retry over the load's failure: the service's own reason when it refused
// the load, else "Please check your connection" (Constants::loadFailureMessage). A prompt that no request
// lies behind passes Constants::noAnswer().
void presentLoadFailureNotification(
    platform::ViewController* self, const platform::Error& error, Action retry = {}, Action cancel = {});
void presentAlert(platform::ViewController* self, const QString& message, const QString& subtitle,
    const QString& okTitle, Action ok, const QString& cancelTitle, Action cancel = {});
void presentMessageAlert(platform::ViewController* self, const QString& message, const QString& subtitle,
    const QString& okTitle, Action ok = {});
// The one question asked before work not yet saved would be left: "Would you like to save the changes made?"
// with Save and Discard, and a Cancel that stays where the user was when `offerCancel` is set.
void presentSaveChangesQuestion(
    platform::ViewController* self, Action save, Action discard, bool offerCancel = false, Action cancel = {});
// The subtitle is the caller's: for a failed request, Constants::loadFailureMessage(error).
void presentLoadFailureAlert(platform::ViewController* self, const QString& message, const QString& subtitle,
    Action retry = {}, Action cancel = {});
// The failure with Retry under `title` (by default "Unable to load"): the service's own reason when it refused,
// else `message`, else "Please check your connection and try again".
void presentFailureNotification(platform::ViewController* self, const platform::Error& error, Action retry = {},
    const std::optional<QString>& retryText = std::nullopt, Action cancel = {},
    const std::optional<QString>& cancelText = std::nullopt, const std::optional<QString>& title = std::nullopt,
    const std::optional<QString>& message = std::nullopt);
// Leaves the HUD alone.
void presentConnectionErrorNotification(platform::ViewController* self,
    const std::optional<QString>& title = std::nullopt, const std::optional<QString>& message = std::nullopt);
// The same for a failed request: the service's own reason for a refusal when it gave one
// (Constants::FailureAlert), else the connection message. Leaves the HUD alone.
void presentConnectionErrorNotification(platform::ViewController* self, const platform::Error& error);
// The same under the screen's own title.
void presentConnectionErrorNotification(
    platform::ViewController* self, const platform::Error& error, const QString& title);

// The address a phone number is called at: "tel:" with its digits, and a leading '+' when it has one; empty
// when it holds no digit.
std::optional<QUrl> telephoneUrl(const QString& rawPhoneNumber);
// The feature-request mail draft with the subject percent-encoded.
std::optional<QUrl> featureRequestUrl(const QString& recipient, const QString& subject);

// Bar buttons. The closures get the new button at once, before the item is made.
platform::BarButtonItem* closeBarButton(const std::function<void(platform::Button*)>& buttonClosure);
platform::BarButtonItem* saveBarButton(const std::function<void(platform::Button*)>& buttonClosure);
// The signed-in user's stored picture, else a 400 by 400 picture of their initials, else "guest_user".
QImage currentUserPicture();
// The signed-in user's picture, or initials, or the guest picture, in a 40-point circle.
platform::BarButtonItem* accountsBarButton(Action tapped);
platform::BarButtonItem* addressSearchBarButton(Action tapped);
platform::BarButtonItem* searchBarButton(Action tapped);
// An invisible item in place of the back button.
void hideBackButton(platform::ViewController* self);
void makeCircular(platform::View* view);
// Width of the right-hand bar buttons with views of their own, 8 points apart.
double rightBarButtonItemsWidth(platform::ViewController* self);
// Where those buttons begin on the screen.
double rightBarButtonItemsMinX(platform::ViewController* self);

} // namespace ViewControllerExtension
