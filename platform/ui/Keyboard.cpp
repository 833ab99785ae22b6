#include "platform/ui/Keyboard.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Device.h"
#include "platform/ui/PresentationAnimator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace platform {

Keyboard::Keyboard() = default;

Keyboard& Keyboard::shared()
{
    static Keyboard* keyboard = new Keyboard;
    return *keyboard;
}

void Keyboard::install()
{
    if (m_installed)
        return;
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        m_installed = true;
        connect(application, &QApplication::focusChanged, this, &Keyboard::focusChanged);
    }
}

bool Keyboard::isTextInput(const QWidget* widget)
{
    if (!widget || !widget->isEnabled())
        return false;
    if (widget->property("platformTextInput").toBool())
        return true;
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    // Text views put their viewport in focus on some paths; look at the owner.
    if (const QWidget* parent = widget->parentWidget()) {
        if (qobject_cast<const QTextEdit*>(parent) || qobject_cast<const QPlainTextEdit*>(parent))
            return isTextInput(parent);
    }
    return false;
}

bool KeyboardTransition::hides() const
{
    return name == Keyboard::willHideNotification || name == Keyboard::didHideNotification
        || endFrame.top() >= Device::current().screenSize().height();
}

QWidget* Keyboard::responderIn(const QWidget* scope)
{
    if (!scope)
        return nullptr;
    QWidget* responder = TextInput::currentWidget();
    if (!responder) {
        QWidget* focused = QApplication::focusWidget();
        responder = isTextInput(focused) ? focused : nullptr;
    }
    return responder && (responder == scope || scope->isAncestorOf(responder)) ? responder : nullptr;
}

bool Keyboard::isLiveScope(const QWidget* scope)
{
    for (const QWidget* w = scope; w; w = w->parentWidget()) {
        // A view marks itself when its destruction begins.
        if (w->property("platform.tearingDown").toBool())
            return false;
        // A screen marks its root while it lives and unmarks it when it goes.
        const QVariant live = w->property("platform.rootOfLiveScreen");
        if (live.isValid() && !live.toBool())
            return false;
    }
    return scope != nullptr;
}

ObserverToken Keyboard::observe(QWidget* scope, Observer observer, const QStringList& names)
{
    const QStringList observed
        = names.isEmpty() ? QStringList { willShowNotification, willHideNotification, willChangeFrameNotification } : names;
    QPointer<QWidget> guard(scope);
    auto shared = std::make_shared<Observer>(std::move(observer));
    // One token for every name: a handler that forwards each of them.
    return NotificationCenter::defaultCenter().addObserver(QString(), [guard, shared, observed](const Notification& note) {
        if (!observed.contains(note.name))
            return;
        QWidget* scope = guard.data();
        if (!scope || !isLiveScope(scope))
            return;
        KeyboardTransition change;
        change.name = note.name;
        change.beginFrame = note.userInfo.value(frameBeginKey).toRectF();
        change.endFrame = note.userInfo.value(frameEndKey).toRectF();
        change.duration = note.userInfo.value(animationDurationKey, defaultDuration).toDouble();
        change.curve = note.userInfo.value(animationCurveKey, defaultCurve).toInt();
        change.responder = responderIn(scope);
        change.userInfo = note.userInfo;
        (*shared)(change);
    });
}

QRectF Keyboard::shownFrame() const
{
    const QSizeF screen = Device::current().screenSize();
    const double height = Device::current().keyboardHeight();
    return QRectF(0, screen.height() - height, screen.width(), height);
}

QRectF Keyboard::hiddenFrame() const
{
    const QSizeF screen = Device::current().screenSize();
    return QRectF(0, screen.height(), screen.width(), Device::current().keyboardHeight());
}

QRectF Keyboard::frame() const
{
    return m_visible ? m_frame : hiddenFrame();
}

void Keyboard::focusChanged(QWidget* old, QWidget* now)
{
    Q_UNUSED(old);
    if (!m_followsFocus)
        return;
    // Another desktop window took focus: the app's responder did not change.
    if (!now && !QApplication::activeWindow())
        return;
    Screen* screen = Screen::main();
    const bool inside = now && screen && now->window() == screen;
    // A text input with neither keys nor a bar to bring up (a hardware keyboard's plain field) takes the focus
    // with nothing coming up: a keyboard shown before goes.
    const QRectF frame = inside && isTextInput(now) ? frameForEditingInput() : QRectF();
    if (frame.height() > 0) {
        if (!m_visible)
            simulateShow(frame);
        else if (frame != m_frame)
            simulateFrameChange(frame);
    } else if (m_visible && (!now || !screen || now->window() == screen)) {
        simulateHide();
    }
}

bool Keyboard::bringsKeyboardUp(const QWidget* input)
{
    // This machine is typed on with the desktop's own keyboard, on the phone as on the tablet: nothing comes up for
    // text, and a screen that made room for keys nobody sees moved its bars and fields from under the pointer as
    // one took the focus (a discussion's bar to the middle of the screen, its SEND with it), so the next click
    // landed elsewhere. Only a number field brings up its pad, which is drawn.
    const TextField* field = nullptr;
    for (const QWidget* w = input; w && !field; w = w->parentWidget()) {
        field = qobject_cast<const TextField*>(w);
        if (w->isWindow())
            break;
    }
    return field && (field->keyboardType() == KeyboardType::numberPad || field->keyboardType() == KeyboardType::decimalPad);
}

QRectF Keyboard::keysFrameFor(const QWidget* input) const
{
    if (input && bringsKeyboardUp(input))
        return shownFrame();
    const QSizeF screen = Device::current().screenSize();
    return QRectF(0, screen.height(), screen.width(), 0);
}

namespace {
const char* const editingKeysProperty = "platform.editingKeys";
} // namespace

void Keyboard::markAsEditingKeys(QWidget* widget)
{
    if (widget)
        widget->setProperty(editingKeysProperty, true);
}

bool Keyboard::isEditingKeys(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property(editingKeysProperty).toBool())
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

QRect Keyboard::coveredByEditingKeys(const QWidget* window)
{
    QRect covered;
    if (!window)
        return covered;
    for (QObject* child : window->children()) {
        auto* keys = qobject_cast<QWidget*>(child);
        if (keys && !keys->isHidden() && keys->property(editingKeysProperty).toBool())
            covered |= keys->geometry() & window->rect();
    }
    if (!covered.isEmpty())
        covered.setBottom(window->rect().bottom());
    return covered;
}

QRectF Keyboard::frameForEditingInput() const
{
    // As on the devices, the keyboard's frame takes in the bar that the input being edited shows above it, so a
    // screen that keeps its views clear of the keyboard keeps them clear of the bar too. With no keys to bring up
    // the bar stands alone at the foot of the screen, as a device with a hardware keyboard shows it.
    QWidget* input = TextInput::currentWidget();
    if (!input)
        input = QApplication::focusWidget();
    const QRectF keyboard = keysFrameFor(input);
    QWidget* bar = nullptr;
    if (auto* field = qobject_cast<TextField*>(input))
        bar = field->inputAccessoryView();
    else if (auto* view = qobject_cast<TextView*>(input))
        bar = view->inputAccessoryView();
    if (!bar || !bar->isVisible() || bar->height() <= 0)
        return keyboard;
    return keyboard.adjusted(0, -bar->height(), 0, 0);
}

void Keyboard::simulateShow(const QRectF& endFrame, double duration, int curve)
{
    move(true, endFrame.isEmpty() ? shownFrame() : endFrame, duration, curve);
}

void Keyboard::simulateHide(double duration, int curve)
{
    move(false, hiddenFrame(), duration, curve);
}

void Keyboard::simulateFrameChange(const QRectF& endFrame, double duration, int curve)
{
    move(true, endFrame.isEmpty() ? shownFrame() : endFrame, duration, curve);
}

void Keyboard::move(bool show, const QRectF& endFrame, double duration, int curve)
{
    const QRectF begin = frame();
    const bool wasVisible = m_visible;
    m_visible = show;
    m_frame = endFrame;
    const QVariantMap info {
        { frameBeginKey, begin },
        { frameEndKey, endFrame },
        { animationDurationKey, duration },
        { animationCurveKey, curve },
    };
    NotificationCenter& center = NotificationCenter::defaultCenter();
    const QString will = show ? (wasVisible ? QString() : willShowNotification) : willHideNotification;
    const QString did = show ? (wasVisible ? QString() : didShowNotification) : didHideNotification;
    if (!will.isEmpty())
        center.post(will, info, this);
    center.post(willChangeFrameNotification, info, this);
    const int generation = ++m_generation;
    transitionTiming::after(duration, this, [this, did, info, generation] {
        // A later move supersedes this one's "did" notifications.
        if (generation != m_generation)
            return;
        NotificationCenter& center = NotificationCenter::defaultCenter();
        if (!did.isEmpty())
            center.post(did, info, this);
        center.post(didChangeFrameNotification, info, this);
    });
}

} // namespace platform
