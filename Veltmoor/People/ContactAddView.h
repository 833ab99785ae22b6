#pragma once

#include "Veltmoor/Search/KeyboardState.h"

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class CircleButton;
class QObject;
class VeltmoorUserListViewController;
namespace platform {
class BarButtonItem;
class Control;
class Label;
class View;
class ViewController;
struct EdgeInsets;
} // namespace platform

// What the two add-contact forms (an agent's new client, a client's new agent) have in common, written
// once: the title, leaving the screen, following the keyboard, finishing a successful add and the failure
// alert. A form supplies the screen it is, its own reaction to the keyboard and its keyboard observer.
class ContactAddView
{
public:
    virtual ~ContactAddView() = default;

    // The list that opened the form.
    QPointer<VeltmoorUserListViewController> delegate;

    // ---- What a form supplies
    // The form as a screen: it presents alerts, holds the navigation stack, the view and the title item.
    virtual platform::ViewController* contactAddScreen() = 0;
    // Moves the form's bottom button, or its tablet modal, for the keyboard's new place.
    virtual void handleKeyboard(KeyboardState state, const QRectF& keyboardFrame) = 0;
    // The form's observer of the keyboard's frame changes; it hands the notice to _keyboardWillChangeFrame().
    virtual void keyboardWillChangeFrame(const QVariantMap& userInfo) = 0;

    // ---- Shared behaviour
    // The navigation bar's title view, made anew from `title`.
    void setTitle(const QString& title);
    // Ends editing (the keyboard goes) and stops `screen` hearing of the keyboard; the form may have gone.
    void disappear(platform::ViewController* screen);
    // Registers the form's keyboard observer (disappear() removes it) and counts the form open.
    void observeKeyboard();
    // Reads the keyboard's timing and end frame, lets the form react, then lays the view out in step with
    // the keyboard. A notice without its duration, curve or end frame is ignored.
    void _keyboardWillChangeFrame(const QVariantMap& userInfo);
    // The keyboard is down when its end frame starts exactly at the bottom of the screen.
    static KeyboardState keyboardState(const QRectF& endFrame);
    // After the service took the new contact: in share mode a discussion with it opens over the form;
    // otherwise the list is told whom to show and to reload, and the form closes.
    void finishAdd(const QString& email, const std::optional<QString>& name = std::nullopt);
    // The failure alert over the form; the form stays with what was typed.
    void addFailure(const QString& message);
    // The service answered once the form had gone: the list still learns of a new contact, and a refusal
    // is still said (as `failure`, with `attempt` naming whom the form tried to add), though never over
    // another form: it waits until no form stands open (LateAnswer).
    static void answeredAfterLeaving(const QPointer<VeltmoorUserListViewController>& list, bool failed,
        const QString& failure, const QString& attempt);
    // Portrait on the phone, the two landscapes on the tablet.
    int supportedInterfaceOrientations() const;

    // ---- Shared layout
    // The floating strip of a form: the round "➜" button beside its "SEND INVITATION" caption.
    struct InviteStrip
    {
        platform::View* container = nullptr;
        CircleButton* button = nullptr;
        platform::Label* caption = nullptr;
    };
    // The strip in `root`, named for tests by `containerId` and `buttonId`; taps of the button go to
    // `tapped` while `context` lives.
    static InviteStrip makeInviteStrip(platform::View* root, const QString& containerId, const QString& buttonId,
        std::function<void(platform::Control*)> tapped, QObject* context);
    // The bottom of a form: the floating strip of the round button and its caption, and the note block of
    // a caption over the text.
    struct BottomViews
    {
        platform::View* strip = nullptr;
        platform::View* button = nullptr;
        platform::Label* buttonCaption = nullptr;
        platform::View* note = nullptr;
        platform::Label* noteCaption = nullptr;
        platform::View* noteText = nullptr;
    };
    // Centres the strip `buttonBottom` above the bottom edge (above the keyboard while it shows, else
    // above the safe area too) and fills the note block from `noteTop` down to the strip, or to the safe
    // bottom while the strip is hidden; the strip stays on top.
    static void layoutBottom(const BottomViews& views, const QRectF& bounds, const platform::EdgeInsets& insets,
        double buttonBottom, double left, double width, double noteTop);
    // The tablet's "INVITE" bar button in the forms' bar font.
    static platform::BarButtonItem* makeInviteBarButton(std::function<void()> action, QObject* parent);
};
