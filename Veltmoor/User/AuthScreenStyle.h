#pragma once

#include "Veltmoor/Extension/KeyboardChange.h"
#include "Veltmoor/User/LoginMethod.h"
#include "platform/ui/View.h"

#include <QFont>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace platform {
struct Error;
class Button;
class Control;
class Label;
class TextField;
class ViewController;
} // namespace platform

class AuthErrorBanner;
struct AuthenticationResponse;

// The look the sign-in window's forms share (the fields with their underline, the dark action button, the
// text links and the header with its back arrow) and the small steps every one of them takes.
namespace AuthScreenStyle {

inline constexpr double sideMargin = 28;
inline constexpr double headerHeight = 56;
inline constexpr double fieldHeight = 48;
inline constexpr double buttonHeight = 50;

// A screen's root view that hands its layout pass to the screen.
class LayoutView : public platform::View
{
public:
    explicit LayoutView(std::function<void()> layout)
        : m_layout(std::move(layout))
    {
    }

protected:
    void layoutSubviews() override
    {
        if (m_layout)
            m_layout();
    }

private:
    std::function<void()> m_layout;
};

// Lays `root` out again in an animation of the keyboard's duration and curve.
void animateLayoutWithKeyboard(platform::View* root, const KeyboardChange& change);

// A screen's white root view named `identifier`, the size of the device's screen, laid out by `layout`.
LayoutView* makeRootView(std::function<void()> layout, const QString& identifier);
// Places the header's back arrow at the left and its title in the middle, below `top`, on a screen `width` wide.
void layoutHeader(platform::Button* back, platform::Label* title, double top, double width);
// Runs `action` when `control` is tapped, for as long as `context` lives.
void onTap(platform::Control* control, QObject* context, std::function<void()> action);
// Runs `action` whenever the text of `control` changes, for as long as `context` lives.
void onEditingChanged(platform::Control* control, QObject* context, std::function<void()> action);
// Runs `action` on a tap anywhere in `root` (closing the keyboard); the tap still reaches the views beneath.
void addBackgroundTap(platform::View* root, std::function<void()> action);
// Places the error banner just above the form (whose top is `formTop`, `gap` apart), never under the header.
void layoutErrorBanner(
    AuthErrorBanner* banner, double left, double width, double headerBottom, double formTop, double gap);
// Shows `message` in the banner above the other views; the screen lays itself out again afterwards.
void showErrorBanner(AuthErrorBanner* banner, const QString& message);
// Goes back one screen in `screen`'s navigation stack, animated; nothing without one.
void goBack(platform::ViewController* screen);

// The named face at `size`, or the system face when it is not installed.
QFont font(const QString& face, double size);

// An e-mail, name or password field without a frame; the underline is drawn by the field's container.
platform::TextField* makeField(const QString& placeholder, const QString& identifier);
// The underline drawn beneath a field.
platform::View* makeUnderline();
// The dark, full-width action button with a kerned capital title. Disabled it turns grey.
platform::Button* makePrimaryButton(const QString& title, const QString& identifier);
// A quiet text button ("Forgot password?", "Terms and privacy").
platform::Button* makeLinkButton(const QString& title, const QString& identifier);
// The back arrow of the header.
platform::Button* makeBackButton(const QString& identifier);
// The kerned capital title in the middle of the header.
platform::Label* makeTitleLabel(const QString& text);
// A grey explanatory line or paragraph.
platform::Label* makeBodyLabel(const QString& text);

// The width of the form column on a screen `width` wide: the margins taken off, at most 360.
double formWidth(double width);
// Ends editing anywhere in `root`, which closes the keyboard.
void endEditing(platform::View* root);
// The crash reporter's breadcrumb written as a screen of the window loads.
void leaveNavigationBreadcrumb(const platform::ViewController* screen);
// Whether a request failed for want of a connection (no network, host unreachable, connection lost, time-out),
// as opposed to an answer that could not be used.
bool isConnectionFailure(const platform::Error& error);
// The title of the standard failure alert.
QString standardErrorTitle();
// Presents the standard failure alert: "Something went wrong. Please try again." with an "Ok" button.
void displayStandardErrorMessage();
// Presents the failure alert titled `title` (what went wrong), with no message and an "Ok" button.
void displayErrorMessage(const QString& title);

// What a successful answer to signing in, signing up or the identity provider's token came to.
enum class AuthenticationOutcome {
    signedIn, // its user is the current user now and "AuthenticatedSuccessfully" was posted
    overtaken, // its user came after someone signed in or out meanwhile, and was not taken
    closed, // the service is closed to this version: its notice was shown (when it has a subject)
    empty, // neither a user nor a notice
};
// Takes the answer the same way on every screen that signs someone in: the user it names, marked as
// signed in by `method`, replaces the current one unless the session changed since `startedIn`.
AuthenticationOutcome takeAuthenticationAnswer(
    const AuthenticationResponse& answer, LoginMethod method, quint64 startedIn);

} // namespace AuthScreenStyle
