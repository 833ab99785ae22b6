#pragma once

#include "platform/core/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QWidget;

namespace platform {

// One keyboard notification as a screen reads it: the frames in Screen points, the animation, and the
// text input that is editing when it lies inside the screen that observes (null for an input of another
// screen, or none).
struct KeyboardTransition
{
    QString name;
    QRectF beginFrame;
    QRectF endFrame;
    double duration = 0;
    int curve = 0;
    QPointer<QWidget> responder;
    // The notification's user info as posted.
    QVariantMap userInfo;

    // Whether the keyboard goes away: the will-hide notification, or an end frame below the screen.
    bool hides() const;
    // The notification as posted, for handlers written for one.
    Notification notification() const { return Notification { name, nullptr, QVariant(), userInfo }; }
};

// The on-screen keyboard a phone or tablet would show. A desktop has none and is typed on with its own
// keyboard, so this posts the notifications screens expect only for what is drawn: a number field's pad, or
// an input's accessory bar at the foot of the screen (show), and hides them when focus moves on. Frames are in Screen points; a
// hidden keyboard's frame lies just below the screen (its top equals the screen height).
class Keyboard : public QObject
{
    Q_OBJECT
public:
    static Keyboard& shared();

    // Starts following focus changes of the application. Called by the Screen; idempotent.
    void install();
    // When false, focus changes post nothing (tests that post by hand can turn it off).
    void setFollowsFocus(bool follows) { m_followsFocus = follows; }
    bool followsFocus() const { return m_followsFocus; }

    bool isVisible() const { return m_visible; }
    // The current frame: on screen while visible, just below the screen otherwise.
    QRectF frame() const;
    QRectF shownFrame() const; // where the keyboard of this device would sit
    // The frame that focus on the input being edited brings up: keysFrameFor() the input and, above it, the
    // input's accessory bar while that shows (empty for a plain text field: nothing comes up).
    QRectF frameForEditingInput() const;
    QRectF hiddenFrame() const;

    // Whether focus on `widget` brings the keyboard up.
    static bool isTextInput(const QWidget* widget);
    // Whether the device shows keys for the text input `input`: only the number pad of a number field, on either
    // device (text is typed on the desktop's keyboard, and nothing is drawn where a device's keys would stand).
    static bool bringsKeyboardUp(const QWidget* input);
    // Where the keys that `input` brings up stand: shownFrame() for a number field, else an empty frame at the
    // foot of the screen (its top the screen's height), above which an input's accessory bar stands.
    QRectF keysFrameFor(const QWidget* input) const;

    // What stands over a window while one of its inputs edits: a number field's pad and an input's accessory bar
    // (TextField, TextView mark them as they show them). They go with the editing, so a view they lie over is no
    // further out of reach than a list's next row: focused, it is brought above them or they go.
    static void markAsEditingKeys(QWidget* widget);
    // Whether `widget` is, or lies inside, one of them.
    static bool isEditingKeys(const QWidget* widget);
    // The part of `window` (in its coordinates) that they cover now, from the highest of their tops down;
    // empty when none shows.
    static QRect coveredByEditingKeys(const QWidget* window);

    // The text input editing now (or, where none edits, the text input holding the focus), when it lies
    // inside `scope`; null otherwise. A screen reads its own responder through this, never the
    // application's: the keyboard may have come up for another screen's field (a prompt laid over it).
    static QWidget* responderIn(const QWidget* scope);

    using Observer = std::function<void(const KeyboardTransition&)>;
    // Observes the keyboard's will-show, will-hide and will-change-frame notifications (or `names`) on
    // behalf of the screen whose view is `scope`, for as long as the token lives. The observer is called
    // only while `scope` is whole and its screen lives: never once `scope`, one of its superviews or its
    // screen has begun to go (a notification posted by an input that ends its editing during that
    // teardown), and it sees the responder only when that lies inside `scope`.
    [[nodiscard]] static ObserverToken observe(QWidget* scope, Observer observer, const QStringList& names = {});
    // Whether `scope` can still hear the keyboard: it and every superview whole, no screen of theirs gone.
    static bool isLiveScope(const QWidget* scope);

    // Posts the notifications directly. An empty frame means the device's shownFrame().
    void simulateShow(const QRectF& endFrame = {}, double duration = defaultDuration, int curve = defaultCurve);
    void simulateHide(double duration = defaultDuration, int curve = defaultCurve);
    // A change of frame while visible (another keyboard height, for instance).
    void simulateFrameChange(const QRectF& endFrame, double duration = defaultDuration, int curve = defaultCurve);

    static constexpr double defaultDuration = 0.25;
    static constexpr int defaultCurve = 7;

    static inline const QString willShowNotification = QStringLiteral("KeyboardWillShowNotification");
    static inline const QString didShowNotification = QStringLiteral("KeyboardDidShowNotification");
    static inline const QString willHideNotification = QStringLiteral("KeyboardWillHideNotification");
    static inline const QString didHideNotification = QStringLiteral("KeyboardDidHideNotification");
    static inline const QString willChangeFrameNotification = QStringLiteral("KeyboardWillChangeFrameNotification");
    static inline const QString didChangeFrameNotification = QStringLiteral("KeyboardDidChangeFrameNotification");

    static inline const QString frameBeginKey = QStringLiteral("KeyboardFrameBeginUserInfoKey"); // QRectF
    static inline const QString frameEndKey = QStringLiteral("KeyboardFrameEndUserInfoKey"); // QRectF
    static inline const QString animationDurationKey
        = QStringLiteral("KeyboardAnimationDurationUserInfoKey"); // double, s
    static inline const QString animationCurveKey = QStringLiteral("KeyboardAnimationCurveUserInfoKey"); // int

private:
    Keyboard();
    void focusChanged(QWidget* old, QWidget* now);
    void move(bool show, const QRectF& endFrame, double duration, int curve);

    bool m_installed = false;
    bool m_followsFocus = true;
    bool m_visible = false;
    QRectF m_frame;
    int m_generation = 0;
};

} // namespace platform
