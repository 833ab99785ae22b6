/*
 * Counts layouts, paints, timers and animation frames for the whole process and, while a Watch
 * exists, sorts them into motion that is meant to be there and activity nobody declared. The
 * reporting functions always raise the totals first, then use ongoingIn() to see whether a visible
 * moving view accounts for the event. What is not accounted for is recorded by class name, and
 * account() turns that into text. Separately, the due times of single-shot timers are kept so that
 * untilNextOnce() can tell how long it is until the next one.
 */
#include "platform/ui/UiActivity.h"

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/VectorAnimationView.h"

#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

#include <cmath>
#include <limits>
#include <map>

namespace platform {

namespace {

// The totals only grow; a Watch copies them at its start and subtracts, so it never has to reset
// them.
UiActivity::Counts s_counts;

// The clock's timers that fire once, by identifier: when each falls due, and its context if it was given one.
struct PendingOnce
{
    double due = 0;
    QPointer<QObject> context;
    // Tells a timer that never had a context from one whose context was destroyed, since the
    // pointer is null in both cases.
    bool hasContext = false;
};

std::map<quint64, PendingOnce>& pendingOnce()
{
    static std::map<quint64, PendingOnce> pending;
    return pending;
}

// A view said to be moving on purpose. The pointer turns null when the view is destroyed, and such
// entries are swept out on the next lookup or declaration.
struct Declared
{
    QPointer<QWidget> view;
    QString what;
    int perSecond = 0;
};

QList<Declared>& declaredViews()
{
    static QList<Declared> views;
    return views;
}

// What shows moving on purpose in `window` now, with its rate (timers or frames a second at most).
struct Ongoing
{
    QWidget* view = nullptr;
    QString what;
    int perSecond = 0;
};

bool showsIn(const QWidget* view, const QWidget* window)
{
    return view && view->isVisible() && view->window() == window;
}

// The order matters: callers credit an event to the first entry that fits, so a declared view
// comes before the caret, spinners and animations found by searching the window.
QList<Ongoing> ongoingIn(QWidget* window)
{
    QList<Ongoing> out;
    if (!window)
        return out;
    QList<Declared>& declared = declaredViews();
    declared.removeIf([](const Declared& each) { return each.view.isNull(); });
    for (const Declared& each : declared)
        if (showsIn(each.view, window))
            out.append({ each.view, each.what, each.perSecond });
    // The caret blinks by the editor's own timer, which is no timer of the clock's.
    if (QWidget* focus = QApplication::focusWidget(); showsIn(focus, window)
        && (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus)))
        out.append({ focus, QStringLiteral("caret"), 0 });
    for (ActivityIndicator* spinner : window->findChildren<ActivityIndicator*>())
        if (spinner->isAnimating() && showsIn(spinner, window))
            out.append({ spinner, QStringLiteral("spinner"), 12 });
    for (VectorAnimationView* animation : window->findChildren<VectorAnimationView*>())
        if (animation->isPlaying() && showsIn(animation, window))
            out.append({ animation, QStringLiteral("animation"), 60 });
    return out;
}

QRect inWindow(const QWidget* view, const QRect& rect)
{
    return QRect(view->mapTo(view->window(), rect.topLeft()), rect.size());
}

// Gives the nearest class that has its own meta object, so a subclass without Q_OBJECT is counted
// under its base. The 10 characters cut off are the prefix "platform::", which makes
// "platform::Toolbar" into "Toolbar".
QString className(const QObject* object)
{
    QString name = object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("(none)");
    if (name.startsWith(QLatin1String("platform::")))
        name = name.mid(10);
    return name;
}

} // namespace

struct UiActivity::Watch::Private
{
    UiActivity::Counts start;
    UiActivity::Counts undeclared;
    double startMs = 0;
    QMap<QString, int> layouts;
    QMap<QString, int> paints;
    QMap<QString, int> timers;
    int frames = 0;
    // Events credited to one kind of ongoing view. The key joins what it does with its class name,
    // so two spinners of one class share an entry and their events add up.
    struct OnPurpose
    {
        int perSecond = 0;
        qint64 timers = 0;
        qint64 paints = 0;
    };
    QMap<QString, OnPurpose> onPurpose;
};

namespace {
// The Watch that receives details, or null. There is one place only, so the newest Watch takes
// over from an earlier one.
UiActivity::Watch::Private* s_watch = nullptr;
}

UiActivity::Counts UiActivity::counts()
{
    return s_counts;
}

void UiActivity::declareOngoing(QWidget* view, const QString& what, int perSecond)
{
    // Removing first keeps at most one declaration per view, so declaring again replaces the name
    // and rate. A null view only causes the sweep of destroyed ones.
    endOngoing(view);
    if (view)
        declaredViews().append({ view, what, perSecond });
}

void UiActivity::endOngoing(QWidget* view)
{
    declaredViews().removeIf([view](const Declared& each) { return each.view.isNull() || each.view == view; });
}

// Gives milliseconds, or infinity when nothing is pending. Timers whose context is gone are passed
// over, and an overdue one gives 0: at time 1000, timers due at 1250 and 1400 give 250.
double UiActivity::untilNextOnce()
{
    double next = std::numeric_limits<double>::infinity();
    for (const auto& [id, once] : pendingOnce())
        if (!once.hasContext || once.context)
            next = std::min(next, once.due);
    return std::isinf(next) ? next : std::max(0.0, next - AnimationClock::now());
}

void UiActivity::onceScheduled(quint64 id, double due, QObject* context)
{
    // Scheduling an identifier again overwrites its entry, so the newer due time holds.
    pendingOnce()[id] = { due, context, context != nullptr };
}

void UiActivity::onceEnded(quint64 id)
{
    pendingOnce().erase(id);
}

void UiActivity::laidOut(const QWidget* view)
{
    ++s_counts.layouts;
    if (!s_watch)
        return;
    // Nothing moves a layout on purpose while a screen stands.
    ++s_watch->undeclared.layouts;
    ++s_watch->layouts[className(view)];
}

void UiActivity::painted(const QWidget* view, const QRect& rect)
{
    ++s_counts.paints;
    if (!s_watch || !view)
        return;
    // A paint of what lies under an ongoing view (a transparent spinner repaints its superview there) or inside
    // it belongs to it.
    const QRect painted = inWindow(view, rect);
    for (const Ongoing& ongoing : ongoingIn(view->window())) {
        // The edge is widened by one point each way: a view at 100, 100 of size 20 by 20 accepts
        // paints within 99, 99 of size 22 by 22. The paint must lie wholly inside, so a larger
        // repaint that merely covers the view counts as undeclared.
        const QRect own = inWindow(ongoing.view, ongoing.view->rect()).adjusted(-1, -1, 1, 1);
        if (own.contains(painted)) {
            Watch::Private::OnPurpose& seen = s_watch->onPurpose[ongoing.what + u' ' + className(ongoing.view)];
            seen.perSecond = ongoing.perSecond;
            ++seen.paints;
            return;
        }
    }
    ++s_watch->undeclared.paints;
    ++s_watch->paints[className(view)];
}

void UiActivity::timerFired(const QObject* context)
{
    ++s_counts.timers;
    if (!s_watch)
        return;
    // A timer's context may be a plain object, so its parents are climbed to the nearest widget.
    // The timer belongs to an ongoing view if that widget is the view or lies inside it; otherwise
    // it is listed under the class of the context itself, or "(none)" without one.
    const QWidget* within = nullptr;
    for (const QObject* up = context; up && !within; up = up->parent())
        within = qobject_cast<const QWidget*>(up);
    if (within) {
        for (const Ongoing& ongoing : ongoingIn(within->window())) {
            if (ongoing.view == within || ongoing.view->isAncestorOf(within)) {
                Watch::Private::OnPurpose& seen = s_watch->onPurpose[ongoing.what + u' ' + className(ongoing.view)];
                seen.perSecond = ongoing.perSecond;
                ++seen.timers;
                return;
            }
        }
    }
    ++s_watch->undeclared.timers;
    ++s_watch->timers[className(context)];
}

void UiActivity::frameTicked()
{
    ++s_counts.frames;
    if (!s_watch)
        return;
    // A frame runs every animation at once: one of a view declared ongoing is its own while it shows.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (const Ongoing& ongoing : ongoingIn(window)) {
            // The caret blinks by the editor's own timer, so it can't explain a frame of the
            // clock.
            if (ongoing.what == QLatin1String("caret"))
                continue;
            Watch::Private::OnPurpose& seen = s_watch->onPurpose[ongoing.what + u' ' + className(ongoing.view)];
            seen.perSecond = ongoing.perSecond;
            // Frames are added to the timers of the first ongoing view found, so overRate() can
            // hold them against that view's rate. Returning at once counts each frame a single
            // time, however many views are moving.
            ++seen.timers;
            return;
        }
    }
    ++s_watch->undeclared.frames;
    ++s_watch->frames;
}

UiActivity::Watch::Watch()
    : d(std::make_unique<Private>())
{
    d->start = s_counts;
    d->startMs = AnimationClock::now();
    s_watch = d.get();
}

UiActivity::Watch::~Watch()
{
    // A newer Watch may have taken the place; it must stay registered when this older one goes.
    if (s_watch == d.get())
        s_watch = nullptr;
}

UiActivity::Counts UiActivity::Watch::counts() const
{
    // Covers declared and undeclared activity alike, unlike undeclared().
    return s_counts - d->start;
}

UiActivity::Counts UiActivity::Watch::undeclared() const
{
    return d->undeclared;
}

// Describes undeclared activity only, and is empty if there was none. Two paints by Toolbar and
// one by QPlainTextEdit give "3 paints (QPlainTextEdit 1, Toolbar 2)", as QMap sorts the classes
// by name.
QString UiActivity::Watch::account() const
{
    QStringList parts;
    auto part = [&](qint64 count, const char* what, const QMap<QString, int>& byClass) {
        if (count == 0)
            return;
        QStringList classes;
        for (auto it = byClass.cbegin(); it != byClass.cend(); ++it)
            classes << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
        parts << QStringLiteral("%1 %2 (%3)").arg(count).arg(QLatin1String(what), classes.join(QStringLiteral(", ")));
    };
    part(d->undeclared.layouts, "layouts", d->layouts);
    part(d->undeclared.paints, "paints", d->paints);
    part(d->undeclared.timers, "timers", d->timers);
    if (d->undeclared.frames > 0)
        parts << QStringLiteral("%1 animation frames").arg(d->undeclared.frames);
    return parts.join(QStringLiteral(", "));
}

QStringList UiActivity::Watch::declared() const
{
    QStringList out;
    for (auto it = d->onPurpose.cbegin(); it != d->onPurpose.cend(); ++it)
        out << QStringLiteral("%1: %2 timers, %3 paints").arg(it.key()).arg(it->timers).arg(it->paints);
    return out;
}

QStringList UiActivity::Watch::overRate() const
{
    const double seconds = std::max(0.0, AnimationClock::now() - d->startMs) / 1000.0;
    QStringList out;
    // One event more than the rate is allowed, as a short span can still contain a tick. A spinner
    // at 12 a second watched for 2 seconds may have 25 timers and is listed from 26. Paints are
    // not held to the rate.
    for (auto it = d->onPurpose.cbegin(); it != d->onPurpose.cend(); ++it)
        if (double(it->timers) > it->perSecond * seconds + 1)
            out << QStringLiteral("%1: %2 timers in %3 s, at most %4 a second")
                       .arg(it.key())
                       .arg(it->timers)
                       .arg(seconds, 0, 'f', 1)
                       .arg(it->perSecond);
    return out;
}

} // namespace platform
