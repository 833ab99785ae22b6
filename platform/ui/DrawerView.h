#pragma once

#include "platform/ui/Delegate.h"
#include "platform/ui/View.h"

#include <QList>
#include <QPointer>

#include <optional>

namespace platform {

class DrawerView;

// Where a drawer rests. The raw values leave room between closed and open for resting places a
// drawer of another screen may one day need; a drawer only ever rests on the positions it was
// given (DrawerView::setSnapPositions).
enum class DrawerPosition : int { closed = 0, open = 3 };

// Told of everything the drawer does. Every call has an empty default.
class DrawerViewDelegate : public platform::Delegate
{
public:
    virtual ~DrawerViewDelegate() = default;
    // A move between two resting places is about to start (by a call or at the end of a drag).
    virtual void drawerWillTransition(DrawerView*, DrawerPosition /*from*/, DrawerPosition /*to*/) { }
    // The drawer came to rest on `to` (at once for a move without animation).
    virtual void drawerDidTransition(DrawerView*, DrawerPosition /*to*/) { }
    virtual void drawerWillBeginDragging(DrawerView*) { }
    virtual void drawerWillEndDragging(DrawerView*) { }
    // The drawer's top edge moved; `drawerOffset` is how far it stands above the host's bottom edge.
    virtual void drawerDidMove(DrawerView*, double /*drawerOffset*/) { }
};

// A panel that slides up from the bottom of the view it is attached to and rests on its snap
// positions. While open its top edge lies `topMargin` below the host's top; while closed it lies
// wholly below the host's bottom edge (hidesWhenClosed, the default) or shows only its top
// `closedHeight` points. The user moves it by dragging its top edge (the top `dragEdgeHeight`
// points, over whatever content is there) with the mouse or a finger; released, it rests on the
// position nearest its top edge, or the next one in the direction of a fast drag.
//
// Content goes in as ordinary subviews; the drawer draws nothing else, so subviews() is exactly
// what its owner put there.
class DrawerView : public View
{
    Q_OBJECT

public:
    static constexpr double closedHeight = 44;
    static constexpr double dragEdgeHeight = 24;
    static constexpr double animationDuration = 0.3;

    explicit DrawerView(QWidget* parent = nullptr);
    ~DrawerView() override;

    // Puts the drawer on `host`, closed, its width the host's, following the host's size.
    void attachTo(View* host);
    View* host() const { return m_host; }

    // Not owned.
    platform::DelegateRef<DrawerViewDelegate> delegate;

    // The resting places, in any order; kept in raw-value order. Keeps the current position when it
    // is among them, else moves (without animation) to the first.
    void setSnapPositions(const QList<DrawerPosition>& positions);
    QList<DrawerPosition> snapPositions() const { return m_snapPositions; }
    DrawerPosition position() const { return m_position; }
    // The resting place `steps` further up (positive) or back down (negative) from the current
    // one; none past either end.
    std::optional<DrawerPosition> getPosition(int steps) const;
    // Rests on `position` (which must be a snap position; any other is ignored), telling the
    // delegate before and after. Without animation the frame changes at once.
    void setPosition(DrawerPosition position, bool animated);

    // True (the default): once closed the drawer is hidden entirely below the host. False: a closed
    // drawer keeps its top `closedHeight` points in view, for the user to drag it up.
    bool hidesWhenClosed() const { return m_hidesWhenClosed; }
    void setHidesWhenClosed(bool hides);
    // Room kept free above the open drawer, in points from the host's top; 0 covers the host fully.
    double topMargin() const { return m_topMargin; }
    void setTopMargin(double margin);
    // How much the host's content is darkened behind the open drawer: 0 not at all, 1 black. The
    // shade follows the drawer's height, so it fades in as the drawer opens.
    double overlayOpacity() const { return m_overlayOpacity; }
    void setOverlayOpacity(double opacity, bool animated);
    View* overlayView() const { return m_overlay; }

    bool isDragging() const { return m_dragging; }
    // The host's frame for the drawer at a resting place (x, y in the host's coordinates).
    QRectF frameFor(DrawerPosition position) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double topFor(DrawerPosition position) const;
    void applyFrame(double top);
    void relayout();
    void updateOverlay();
    bool beginDrag(const QPointF& hostPoint);
    void dragTo(const QPointF& hostPoint);
    void endDrag();

    QPointer<View> m_host;
    QPointer<View> m_overlay;
    QList<DrawerPosition> m_snapPositions { DrawerPosition::closed, DrawerPosition::open };
    DrawerPosition m_position = DrawerPosition::closed;
    bool m_hidesWhenClosed = true;
    double m_topMargin = 0;
    double m_overlayOpacity = 0;
    bool m_dragging = false;
    double m_dragStartTop = 0;
    double m_dragStartY = 0;
    double m_lastY = 0;
    double m_velocity = 0; // points per move event, positive downwards
    int m_transition = 0; // counts moves, so a finished animation only settles its own move
};

} // namespace platform
