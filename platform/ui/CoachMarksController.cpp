/*
 * Runs a guided tour that lays an overlay over a screen's window and steps through marks supplied
 * by a data source. start() checks that a tour can run, waits if a field is being typed into, then
 * creates the overlay and calls showStep(), which fetches each mark and its views and passes them
 * to the overlay. Taps and keys lead to showNext(), which moves on or, after the last mark, calls
 * finish(). While a tour runs, the controller filters the application's key presses. The overlay
 * is held by a QPointer because its window may destroy it first.
 */
#include "platform/ui/CoachMarksController.h"

#include "platform/ui/CoachMarksOverlayView.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Control.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

namespace platform {

QPainterPath rectanglePath(const QRectF& rect)
{
    QPainterPath path;
    // A rect without area becomes a line between its corners, so the path still carries a
    // position. A rect at (10, 20) that is 50 wide and 0 high gives an anchor of (35, 20).
    if (rect.isEmpty()) {
        path.moveTo(rect.topLeft());
        path.lineTo(rect.bottomRight());
    } else {
        path.addRect(rect);
    }
    return path;
}

// An explicit point of interest wins over the centre of the cutout. Having neither is valid, and
// place() then centres the body in the window.
std::optional<QPointF> CoachMark::anchorPoint() const
{
    if (pointOfInterest)
        return pointOfInterest;
    if (!cutoutPath)
        return std::nullopt;
    const QRectF bounds = cutoutPath->boundingRect();
    return bounds.center();
}

CoachMark CoachMarksControllerDataSource::coachMarkAt(CoachMarksController* controller, int)
{
    return controller->makeCoachMark();
}

CoachMarkViews CoachMarksControllerDataSource::coachMarkViewsAt(CoachMarksController*, int, const CoachMark&)
{
    return {};
}

CoachMarkPlacement CoachMarkPlacement::place(const CoachMark& mark, const QSizeF& windowSize,
    const std::function<double(double)>& bodyHeightForWidth, std::optional<QSizeF> arrowSize)
{
    CoachMarkPlacement placement;
    const double margin = std::max(0.0, mark.horizontalMargin);
    // The body takes its maximum width unless the window is too narrow: a maximum of 300 in a
    // window of 320 with margins of 20 gives 280. The height is asked for afterwards because it
    // depends on this width.
    const double width = std::max(0.0, std::min(mark.maxWidth, windowSize.width() - 2 * margin));
    const double height = bodyHeightForWidth ? std::max(0.0, bodyHeightForWidth(width)) : 0;
    const std::optional<QPointF> point = mark.anchorPoint();
    if (!point) {
        // A mark with no place: the body alone, in the middle of the window.
        placement.body = QRectF((windowSize.width() - width) / 2, (windowSize.height() - height) / 2, width, height);
        return placement;
    }
    const QRectF cutout = mark.cutoutPath ? mark.cutoutPath->boundingRect() : QRectF(*point, QSizeF(0, 0));
    // An arrow pointing up means the body sits below the mark. Without a set orientation, a point
    // in the upper half of the window puts the body below and any other puts it above.
    const bool below = mark.arrowOrientation ? *mark.arrowOrientation == CoachMarkArrowOrientation::up
                                             : point->y() < windowSize.height() / 2;
    const double minX = margin;
    // std::clamp needs its upper limit to be no less than the lower one, which a window narrower
    // than the margins would break.
    const double maxX = std::max(minX, windowSize.width() - margin - width);
    const double x = std::clamp(point->x() - width / 2, minX, maxX);
    const QSizeF arrow = arrowSize.value_or(QSizeF(0, 0));
    const double arrowGap = arrowSize ? mark.gapBetweenBodyAndArrow : 0;
    if (below) {
        // Distances run from the point of interest if there is one, otherwise from the cutout's
        // edge. With the cutout ending at 100, a gap of 2, an arrow 12 high and 2 between arrow
        // and body, the arrow starts at 102 and the body at 116.
        const double top = (mark.pointOfInterest ? point->y() : cutout.bottom()) + mark.gapBetweenCoachMarkAndCutoutPath;
        placement.body = QRectF(x, top + arrow.height() + arrowGap, width, height);
        if (arrowSize)
            placement.arrow = QRectF(0, top, arrow.width(), arrow.height());
    } else {
        const double bottom = (mark.pointOfInterest ? point->y() : cutout.top()) - mark.gapBetweenCoachMarkAndCutoutPath;
        placement.body = QRectF(x, bottom - arrow.height() - arrowGap - height, width, height);
        if (arrowSize)
            placement.arrow = QRectF(0, bottom - arrow.height(), arrow.width(), arrow.height());
    }
    if (placement.arrow) {
        const double lowest = placement.body.left();
        // The arrow aims at the anchor but stays within the body's sides, even when the margins
        // have pushed the body away from the anchor. An arrow wider than the body lines up with
        // its left side.
        const double highest = std::max(lowest, placement.body.right() - arrow.width());
        placement.arrow->moveLeft(std::clamp(point->x() - arrow.width() / 2, lowest, highest));
    }
    return placement;
}

CoachMarksController::CoachMarksController() = default;

CoachMarksController::~CoachMarksController()
{
    // The connections go first, so that deleting the overlay below does not run the handler that
    // emits tourEnded() from a controller being destroyed.
    disconnect(m_typingEnds);
    disconnect(m_screenGone);
    disconnect(m_windowGone);
    if (m_overlay)
        delete m_overlay.data();
}

CoachMark CoachMarksController::makeCoachMark(
    QWidget* view, std::optional<QPointF> pointOfInterest, std::function<QPainterPath(const QRectF&)> cutoutPathMaker) const
{
    CoachMark mark;
    mark.viewOfInterest = view;
    mark.pointOfInterest = pointOfInterest;
    if (!view)
        return mark;
    // The frame in the coordinates of the window the overlay covers (the top of the view's tree when it is in none).
    QWidget* top = view;
    for (QWidget* widget = view; widget; widget = widget->parentWidget()) {
        top = widget;
        if (qobject_cast<Window*>(widget))
            break;
    }
    const QRectF frame = top == view ? QRectF(QPointF(0, 0), QSizeF(view->size()))
                                     : QRectF(QPointF(view->mapTo(top, QPoint(0, 0))), QSizeF(view->size()));
    // A custom maker receives the frame already in window coordinates and must return its path in
    // the same ones.
    if (cutoutPathMaker) {
        mark.cutoutPath = cutoutPathMaker(frame);
    } else {
        mark.cutoutPath = rectanglePath(frame);
    }
    return mark;
}

CoachMarksOverlayView* CoachMarksController::overlay() const
{
    return m_overlay.data();
}

QWidget* CoachMarksController::currentBody() const
{
    return m_overlay ? m_overlay->body() : nullptr;
}

QWidget* CoachMarksController::currentArrow() const
{
    return m_overlay ? m_overlay->arrow() : nullptr;
}

void CoachMarksController::start(ViewController* screen)
{
    if (m_started || !screen || !dataSource)
        return;
    // The count is read once per tour and kept in m_count, so a data source that grows or shrinks
    // later does not change where the tour ends.
    const int count = dataSource->numberOfCoachMarks(this);
    if (count <= 0)
        return;
    View* host = screen->viewWindow();
    if (!host && screen->isViewLoaded()) {
        // The loop has no break on purpose: the last match wins, which makes the outermost View
        // the host.
        for (QWidget* widget = screen->view(); widget; widget = widget->parentWidget()) {
            if (auto* view = qobject_cast<View*>(widget))
                host = view;
        }
    }
    if (!host)
        return;
    // Someone is typing into a field of this window: the tour waits for the editing to end.
    disconnect(m_typingEnds);
    m_waiting = nullptr;
    if (fieldTypedInto(host->window())) {
        m_waiting = screen;
        m_typingEnds = connect(qApp, &QApplication::focusChanged, this, [this] {
            // Focus may simply move to another field of the same window, so the wait goes on until
            // none is being typed into.
            QPointer<ViewController> waiting = m_waiting;
            if (!waiting || (waiting->viewIfLoaded() && fieldTypedInto(waiting->viewIfLoaded()->window())))
                return;
            disconnect(m_typingEnds);
            m_waiting = nullptr;
            // Once the focus change in hand has run its course (a field ended by Tab hands the caret on).
            QTimer::singleShot(0, this, [this, waiting] {
                // Goes through start() again rather than straight to the overlay, so each check is
                // repeated: the screen may have been hidden or a new field entered by then.
                if (waiting && waiting->viewIfLoaded() && waiting->viewIfLoaded()->isVisible())
                    start(waiting);
            });
        });
        return;
    }
    // A previous tour still fading out goes at once.
    if (m_overlay)
        delete m_overlay.data();
    m_started = true;
    m_count = count;
    m_screen = screen;
    auto* overlay = new CoachMarksOverlayView(host);
    m_overlay = overlay;
    overlay->setOverlayColor(overlayBackgroundColor);
    overlay->setOnTap([this] {
        if (allowOverlayTap)
            showNext();
    });
    m_screenGone = connect(screen, &QObject::destroyed, this, [this] { stop(); });
    // Covers the overlay being destroyed from outside, as when its host goes. finish() disconnects
    // this before removing the overlay itself, so the two paths do not both emit tourEnded().
    m_windowGone = connect(overlay, &QObject::destroyed, this, [this] {
        if (m_started) {
            m_started = false;
            m_index = -1;
            Q_EMIT tourEnded();
        }
    });
    overlay->show();
    overlay->raise();
    // A filter on the application sees key presses before the widget they are meant for, whichever
    // widget has the focus.
    if (qApp)
        qApp->installEventFilter(this);
    showStep(0);
}

bool CoachMarksController::standsOnTop() const
{
    if (!m_started || !m_overlay || !m_overlay->isVisible())
        return false;
    // The screen on top is the tour's or holds it; one presented over it (a question) takes the keys.
    QWidget* toured = m_screen ? m_screen->viewIfLoaded() : nullptr;
    auto* screen = qobject_cast<Screen*>(m_overlay->window());
    ViewController* layer = screen ? HardwareKeys::layerController(screen) : nullptr;
    QWidget* top = layer ? layer->viewIfLoaded() : nullptr;
    return toured && top && (top == toured || top->isAncestorOf(toured));
}

bool CoachMarksController::eventFilter(QObject* watched, QEvent* event)
{
    // The widget check must come before the cast. Keys for other windows, or pressed while another
    // screen is on top, pass through untouched.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !m_overlay
        || static_cast<QWidget*>(watched)->window() != m_overlay->window() || !standsOnTop())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's Enter arrives with the keypad modifier, which would otherwise make it fail the
    // test for no modifiers.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    // Ctrl+Q still closes the app.
    if (modifiers == Qt::ControlModifier && key->key() == Qt::Key_Q)
        return false;
    // Auto-repeat is left out so that holding Space does not race through the steps. Repeats are
    // still swallowed below.
    if (!key->isAutoRepeat() && modifiers == Qt::NoModifier) {
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            showNext();
            break;
        case Qt::Key_Escape:
            finish(true);
            break;
        default:
            break;
        }
    }
    // Keys that do nothing for the tour are consumed too, so the controls under the overlay do not
    // react to them.
    event->accept();
    return true;
}

void CoachMarksController::showStep(int index)
{
    m_index = index;
    clearStepViews();
    if (!m_overlay || !dataSource)
        return;
    CoachMark mark = dataSource->coachMarkAt(this, index);
    const QSizeF windowSize = m_overlay->size();
    // Settles the direction by the same rule as place(), so the data source is told which way the
    // arrow points when it makes the views. In a window 800 high, an anchor at 300 gives up and
    // one at 500 gives down.
    if (!mark.arrowOrientation) {
        if (const auto point = mark.anchorPoint()) {
            mark.arrowOrientation = point->y() < windowSize.height() / 2 ? CoachMarkArrowOrientation::up
                                                                          : CoachMarkArrowOrientation::down;
        }
    }
    m_mark = mark;
    const CoachMarkViews views = dataSource->coachMarkViewsAt(this, index, m_mark);
    m_overlay->setCutout(m_mark.cutoutPath);
    m_overlay->setStep(views, m_mark, [this] { showNext(); });
    Q_EMIT stepShown(index);
}

void CoachMarksController::showNext()
{
    // A tap or callback arriving after the end must not bring a step back.
    if (!m_started)
        return;
    // With a count of 3, index 2 is the last step, and moving on from it ends the tour with a
    // fade.
    if (m_index + 1 < m_count)
        showStep(m_index + 1);
    else
        finish(true);
}

// The field of `window` being typed into, which a tour would stand over: one that shows on the window's top
// layer. A field left editing under a screen pushed or presented since is not being typed into, and a tour
// waiting for it would never come.
QWidget* CoachMarksController::fieldTypedInto(QWidget* window)
{
    QWidget* editing = TextInput::currentWidget();
    if (!editing || editing->window() != window || !editing->isVisible())
        return nullptr;
    auto* screen = qobject_cast<Screen*>(window);
    QWidget* layer = screen ? HardwareKeys::topLayer(screen) : nullptr;
    // When no top layer is known, any visible field being edited in this window counts.
    return !layer || layer == editing || layer->isAncestorOf(editing) ? editing : nullptr;
}

// Also cancels a start still waiting for typing to end. In that case no tour had begun, so
// tourEnded() is not emitted.
void CoachMarksController::stop()
{
    disconnect(m_typingEnds);
    m_waiting = nullptr;
    finish(false);
}

void CoachMarksController::clearStepViews()
{
    if (m_overlay)
        m_overlay->clearStep();
}

void CoachMarksController::finish(bool animated)
{
    // Remembered before the flag is cleared, so calling finish() again on an ended tour does not
    // emit tourEnded() twice.
    const bool wasStarted = m_started;
    m_started = false;
    if (qApp)
        qApp->removeEventFilter(this);
    m_index = -1;
    disconnect(m_screenGone);
    disconnect(m_windowGone);
    m_screen = nullptr;
    if (m_overlay) {
        // Ended means out of the way at once: the fading overlay takes no more input.
        m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        m_overlay->clearStepTargets();
        if (animated) {
            // The fade holds a guarded pointer because start() may delete the overlay before the
            // animation is over.
            QPointer<CoachMarksOverlayView> overlay = m_overlay;
            platform::animate(fadeOutDuration, [overlay] {
                if (overlay)
                    overlay->setAlpha(0);
            }, [overlay](bool) {
                if (overlay)
                    overlay->deleteLater();
            });
        } else {
            delete m_overlay.data();
        }
    }
    // Emitted last, when the tour's state is already reset, so a listener can start another tour
    // from its handler.
    if (wasStarted)
        Q_EMIT tourEnded();
}

} // namespace platform
