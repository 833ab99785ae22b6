#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QTimer;
class QWidget;

namespace platform {

// A test-only account of what the app shows, for the walk that drives the real program from outside
// (scripts/walk.sh): every visible view of the visible top-level windows (hidden and fully transparent
// ones left out, with their subviews) with its frame on the display and its text, and the markers of
// visible maps. Nothing is set up unless the environment names a file
// in VELTMOOR_VIEW_DUMP; then the app looks every 10 ms for "<file>.request" and, when it is there,
// removes it and writes the account to "<file>" (through a temporary file and a rename, so a reader
// never sees half of it). The file's time is when the account was taken: the walk times what a user
// waits for by it, so the app answers promptly. A normal run never writes anything.
// Beside it, "<file>.activity" holds what the views and the clock have done since the app started (its
// lines "layouts N", "paints N", "timers N", "frames N"; see UiActivity), and "<file>.input" the time (milliseconds since the epoch) at which the display
// delivered the last press, release, key or wheel turn: a driver that times from the moment its own
// input command returns starts its clock late (xdotool exits some 100 ms after the click it made).
//
// One line a view, parents before their children (so a later line is drawn above an earlier one):
//   x<TAB>y<TAB>width<TAB>height<TAB>class<TAB>text<TAB>identifier<TAB>flags
// in pixels of the display, the frame cut to what the view's ancestors let show. The text is a label's
// text, a button's current title, a text field's text (its placeholder in brackets when empty, dots
// for a secure one), a navigation bar's title, a picker's selected rows (its row counts as the flag
// "rows=N,…"), plain Qt labels' and buttons' texts; "cluster N" or "pin TITLE" for a map's markers.
// The identifier is the view's accessibility identifier, else its object name. Flags are words such
// as "selected", "disabled" (a disabled widget, or a list's row whose cell takes no touch) and "focused" (the
// widget that takes the keys). Tabs and line breaks in texts become blanks.
class ViewDump : public QObject
{
public:
    static constexpr const char* environmentVariable = "VELTMOOR_VIEW_DUMP";
    // A view that stays an enabled widget but takes no press of its own accord (a navigation bar's button
    // whose item is disabled) sets this property true; the account flags it "disabled" as it does a
    // disabled widget.
    static constexpr const char* takesNoPressProperty = "takesNoPress";

    // Starts watching for requests when the environment asks for it; none otherwise.
    static std::unique_ptr<ViewDump> startFromEnvironment();

    explicit ViewDump(const QString& path, QObject* parent = nullptr);
    ~ViewDump() override;

    // The account of the visible top-level windows, as written to the file.
    static QString describeVisibleWindows();
    // The account of one widget and its visible descendants.
    static QString describe(QWidget* root);

    // Writes the account if a request waits; whether one did.
    bool answerRequest();

    // When the display delivered an input event with the given window-system time stamp (milliseconds
    // of the monotonic clock, as an X server stamps its events, 32 bits wide), in milliseconds since the
    // epoch; `receivedAt` (milliseconds since the epoch) when the stamp is of no clock this reads.
    static qint64 deliveryTime(quint64 timestamp, qint64 receivedAt);

    // The line the presses file (the account's path with ".presses") gets for a press or release the display
    // delivered at `windowPoint` of `window`: its time, the kind, the point on the display and the widget
    // under it (the one the press goes to first), with its class, identifier and marks.
    static QString pressLine(qint64 deliveredMs, bool press, QWidget* window, const QPoint& windowPoint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_path;
    QTimer* m_timer = nullptr;
    qint64 m_lastInputMs = 0;
};

} // namespace platform
