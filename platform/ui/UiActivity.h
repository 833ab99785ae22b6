#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

class QObject;
class QWidget;

namespace platform {

// What the views and the clock do, for checks that a screen left alone does nothing: every layout pass of a
// view, every paint of a view, every timer the animation clock fires and every frame it ticks for a running
// animation, counted since the process started (an increment each, always on: a program or a benchmark
// reads them as they stand).
//
// While a Watch is open it also notes which classes did them, and which paints and timers belong to what a
// screen shows moving on purpose: a spinner that spins (an animating ActivityIndicator), a vector animation
// that plays, the caret blinking in the field that takes the keys, and any view declared ongoing. What those
// do stays inside their own rectangle and their own rate; anything else a standing screen does is undeclared.
class UiActivity
{
public:
    struct Counts
    {
        qint64 layouts = 0;
        qint64 paints = 0;
        qint64 timers = 0;
        qint64 frames = 0;

        qint64 total() const { return layouts + paints + timers + frames; }
        Counts operator-(const Counts& other) const
        {
            return { layouts - other.layouts, paints - other.paints, timers - other.timers, frames - other.frames };
        }
    };

    static Counts counts();

    // A view that draws on purpose while its screen stands (an animation that loops), `perSecond` timers or
    // frames a second at most, until endOngoing or its destruction.
    static void declareOngoing(QWidget* view, const QString& what, int perSecond);
    static void endOngoing(QWidget* view);

    class Watch
    {
    public:
        Watch();
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

        // Everything since the watch opened, and what of it nothing declared explains.
        Counts counts() const;
        Counts undeclared() const;
        // "3 layouts (SavedSearchBar 3), 6 paints (Label 3, SavedSearchBar 3)": the undeclared work by class.
        QString account() const;
        // What drew on purpose meanwhile ("spinner ActivityIndicator: 12 timers"), and those of them that
        // went past their rate ("… 40 timers in 1.0 s, at most 12 a second").
        QStringList declared() const;
        QStringList overRate() const;

        struct Private;

    private:
        std::unique_ptr<Private> d;
    };

    // What the clock still has to do by itself: the milliseconds until the next timer that fires once falls
    // due (those whose context has gone aside), infinity when none is pending. A screen has not come to stand
    // while something it put on the clock is about to come (a question it asks a few seconds after it
    // appeared).
    static double untilNextOnce();

    // Called by the views and the clock.
    static void onceScheduled(quint64 id, double due, QObject* context);
    static void onceEnded(quint64 id);
    static void laidOut(const QWidget* view);
    static void painted(const QWidget* view, const QRect& rect);
    static void timerFired(const QObject* context);
    static void frameTicked();
};

} // namespace platform
