#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariantMap>

class QWidget;

namespace platform {

// The on-screen keyboard a phone or tablet would show. A desktop has none, so this posts the
// notifications screens expect whenever a text input inside the Screen gains focus (show) or
// focus moves to something that is not a text input (hide). Frames are in Screen points; a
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
    QRectF hiddenFrame() const;

    // Whether focus on `widget` brings the keyboard up.
    static bool isTextInput(const QWidget* widget);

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
