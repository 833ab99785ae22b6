#pragma once

#include "platform/ui/Delegate.h"
#include <QColor>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

namespace platform {

class Control;
class View;
class ViewController;
class Window;
class CoachMarksController;
class CoachMarksOverlayView;

// Where a step's arrow points: up at the mark from below it (the body sits under the mark), or down at it from
// above.
enum class CoachMarkArrowOrientation { up, down };

// Told by a body that it is highlighted, so that its arrow can follow.
class CoachMarkBodyHighlightArrowDelegate : public platform::Delegate
{
public:
    virtual ~CoachMarkBodyHighlightArrowDelegate() = default;
    virtual void highlightArrow(bool highlighted) = 0;
};

// The box that holds a step's words. A tap on its nextControl, when it has one, moves the tour on.
class CoachMarkBodyView
{
public:
    virtual ~CoachMarkBodyView() = default;
    virtual View* bodyView() = 0;
    virtual Control* nextControl() const = 0;
    virtual CoachMarkBodyHighlightArrowDelegate* highlightArrowDelegate() const = 0;
    virtual void setHighlightArrowDelegate(CoachMarkBodyHighlightArrowDelegate* delegate) = 0;
};

// A body that simply keeps the highlight delegate it is handed.
class CoachMarkBodyViewKeepingDelegate : public CoachMarkBodyView
{
public:
    CoachMarkBodyHighlightArrowDelegate* highlightArrowDelegate() const override { return m_highlightArrowDelegate; }
    void setHighlightArrowDelegate(CoachMarkBodyHighlightArrowDelegate* delegate) override
    {
        m_highlightArrowDelegate = delegate;
    }

private:
    platform::DelegateRef<CoachMarkBodyHighlightArrowDelegate> m_highlightArrowDelegate;
};

// The small triangle between a body and its mark.
class CoachMarkArrowView
{
public:
    virtual ~CoachMarkArrowView() = default;
    virtual View* arrowView() = 0;
    virtual bool isHighlighted() const = 0;
    virtual void setHighlighted(bool highlighted) = 0;
};

// A rectangle as a path, empty ones included: a zero-sized rectangle keeps its place (its bounds are the point),
// where QPainterPath::addRect would drop it.
QPainterPath rectanglePath(const QRectF& rect);

// One step of a tour: what it is about and how its hint keeps its distance. Made by the controller's
// makeCoachMark; every field keeps its default unless the source changes it.
struct CoachMark
{
    static constexpr double defaultHorizontalMargin = 20;
    static constexpr double defaultMaxWidth = 350;

    // The view whose frame the mark is about; none for a plain mark.
    QPointer<QWidget> viewOfInterest;
    // Where the arrow aims; the cut-out's centre when none.
    std::optional<QPointF> pointOfInterest;
    // The highlighted area in the overlay's (the window's) coordinates; none for a plain mark. An empty path
    // marks a point and cuts no hole.
    std::optional<QPainterPath> cutoutPath;
    // Leading and trailing distance of the body from the window's edges.
    double horizontalMargin = defaultHorizontalMargin;
    double maxWidth = defaultMaxWidth;
    // Distance between the arrow's tip (or the body) and the highlighted area.
    double gapBetweenCoachMarkAndCutoutPath = 2;
    double gapBetweenBodyAndArrow = 2;
    // Decided by the controller before it asks for the step's views: up when the mark lies in the window's
    // upper half, down otherwise; none for a mark with no place.
    std::optional<CoachMarkArrowOrientation> arrowOrientation;

    // The point the hint is placed against, in window coordinates; none for a plain mark.
    std::optional<QPointF> anchorPoint() const;
};

// A step's views: the body (required to show anything) and an optional arrow. The controller takes both over.
struct CoachMarkViews
{
    CoachMarkBodyView* body = nullptr;
    CoachMarkArrowView* arrow = nullptr;
};

// The screen that tells a controller what its tour holds. Asked at each step, so answers follow the layout at that
// moment.
class CoachMarksControllerDataSource : public platform::Delegate
{
public:
    virtual ~CoachMarksControllerDataSource() = default;
    virtual int numberOfCoachMarks(const CoachMarksController* controller) const = 0;
    // A plain mark unless overridden.
    virtual CoachMark coachMarkAt(CoachMarksController* controller, int index);
    // No views unless overridden (the step then shows the overlay alone).
    virtual CoachMarkViews coachMarkViewsAt(CoachMarksController* controller, int index, const CoachMark& mark);
};

// Runs one tour at a time over the window of a screen: a dimmed overlay above the window's content with the
// current step's body and arrow. A tap on the overlay (when allowed) or on the body's nextControl moves to the
// next step; after the last the overlay fades out. The tour ends with its screen or its window.
//
// While it stands on top (no question or screen over it) it takes the keys: Return and Space go on as the body's
// next control does, Escape ends the tour with its fade, and no other key reaches what lies under the overlay.
class CoachMarksController : public QObject
{
    Q_OBJECT

public:
    static constexpr double fadeOutDuration = 0.3;

    CoachMarksController();
    ~CoachMarksController() override;

    // Overlay settings.
    bool allowOverlayTap = false;
    QColor overlayBackgroundColor = QColor(0, 0, 0, 128);
    // Not owned; the screen that owns this controller.
    platform::DelegateRef<CoachMarksControllerDataSource> dataSource;

    // A mark for `view` (none for a plain mark). Its cut-out comes from `cutoutPathMaker` given the view's frame
    // in its window's coordinates, or is that frame when no maker is given.
    CoachMark makeCoachMark(QWidget* view = nullptr, std::optional<QPointF> pointOfInterest = std::nullopt,
        std::function<QPainterPath(const QRectF&)> cutoutPathMaker = {}) const;

    // From start until the last step is tapped away (or the screen or window goes).
    bool isStarted() const { return m_started; }
    // Starts the tour over `screen`'s window; ignored while a tour runs, when the source has no steps or the
    // screen is in no window. While a field of that window holds the caret (someone is typing into it), the
    // tour waits and starts once its editing ends: it would cover the field and take the keys typed for it.
    void start(ViewController* screen);
    // Asked to start, waiting for the field being typed into.
    bool isWaitingForTyping() const { return !m_waiting.isNull(); }
    // Moves to the next step, or ends the tour after the last.
    void showNext();
    // Ends the tour at once, without the fade.
    void stop();

    int currentIndex() const { return m_index; }
    int numberOfSteps() const { return m_count; }
    CoachMarksOverlayView* overlay() const;
    const CoachMark& currentMark() const { return m_mark; }
    QWidget* currentBody() const;
    QWidget* currentArrow() const;

Q_SIGNALS:
    void stepShown(int index);
    void tourEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // The field of `window` being typed into that a tour, or any view that comes of itself, would stand over, if
    // any: what comes while someone types waits for the editing to end.
    static QWidget* fieldTypedInto(QWidget* window);

private:
    // Whether the overlay is what the keys meet: nothing presented over the tour's screen.
    bool standsOnTop() const;
    void showStep(int index);
    void finish(bool animated);
    void clearStepViews();

    bool m_started = false;
    int m_index = -1;
    int m_count = 0;
    CoachMark m_mark;
    QPointer<ViewController> m_screen;
    QPointer<CoachMarksOverlayView> m_overlay;
    QMetaObject::Connection m_screenGone;
    QMetaObject::Connection m_windowGone;
    // The screen a start waits with, and the watch on the editing.
    QPointer<ViewController> m_waiting;
    QMetaObject::Connection m_typingEnds;
};

// Places a step's body and arrow against the mark inside a window of `windowSize`: below the point when it lies in
// the upper half, above it otherwise; the body at most maxWidth wide inside the horizontal margins and centred on
// the point as far as the margins let it; the arrow centred on the point and kept inside the body.
struct CoachMarkPlacement
{
    QRectF body;
    std::optional<QRectF> arrow;
    static CoachMarkPlacement place(const CoachMark& mark, const QSizeF& windowSize,
        const std::function<double(double width)>& bodyHeightForWidth, std::optional<QSizeF> arrowSize);
};

} // namespace platform
