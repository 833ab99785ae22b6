#include "platform/ui/DrawerView.h"

#include "platform/ui/Animation.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// A drag faster than this (points per move event) rests on the next position in its direction.
constexpr double flickSpeed = 12;

bool isInside(const QWidget* widget, const QWidget* ancestor)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

} // namespace

DrawerView::DrawerView(QWidget* parent)
    : View(parent)
{
    setClipsToBounds(true);
    qApp->installEventFilter(this);
}

DrawerView::~DrawerView()
{
    if (m_overlay)
        delete m_overlay.data();
}

void DrawerView::attachTo(View* host)
{
    if (!host || host == m_host)
        return;
    if (m_host)
        m_host->removeEventFilter(this);
    m_host = host;
    if (!m_overlay) {
        m_overlay = new View;
        m_overlay->setBackgroundColor(Qt::black);
        m_overlay->setUserInteractionEnabled(false);
    }
    host->addSubview(m_overlay);
    host->addSubview(this);
    host->installEventFilter(this);
    m_position = m_snapPositions.isEmpty() ? DrawerPosition::closed : m_snapPositions.first();
    relayout();
}

void DrawerView::setSnapPositions(const QList<DrawerPosition>& positions)
{
    QList<DrawerPosition> sorted;
    for (DrawerPosition position : positions)
        if (!sorted.contains(position))
            sorted.append(position);
    std::sort(sorted.begin(), sorted.end(), [](DrawerPosition a, DrawerPosition b) { return int(a) < int(b); });
    m_snapPositions = sorted;
    if (!m_snapPositions.isEmpty() && !m_snapPositions.contains(m_position)) {
        m_position = m_snapPositions.first();
        relayout();
    }
}

std::optional<DrawerPosition> DrawerView::getPosition(int steps) const
{
    const qsizetype index = m_snapPositions.indexOf(m_position);
    if (index < 0)
        return std::nullopt;
    const qsizetype target = index + steps;
    if (target < 0 || target >= m_snapPositions.size())
        return std::nullopt;
    return m_snapPositions[target];
}

double DrawerView::topFor(DrawerPosition position) const
{
    const double hostHeight = m_host ? m_host->bounds().height() : 0;
    if (position == DrawerPosition::open)
        return std::clamp(m_topMargin, 0.0, hostHeight);
    return m_hidesWhenClosed ? hostHeight : std::max(0.0, hostHeight - closedHeight);
}

QRectF DrawerView::frameFor(DrawerPosition position) const
{
    const QRectF hostBounds = m_host ? m_host->bounds() : QRectF();
    const double openTop = std::clamp(m_topMargin, 0.0, hostBounds.height());
    return QRectF(0, topFor(position), hostBounds.width(), hostBounds.height() - openTop);
}

void DrawerView::applyFrame(double top)
{
    if (!m_host)
        return;
    const QRectF hostBounds = m_host->bounds();
    const double openTop = std::clamp(m_topMargin, 0.0, hostBounds.height());
    setFrame(QRectF(0, top, hostBounds.width(), hostBounds.height() - openTop));
    updateOverlay();
}

void DrawerView::updateOverlay()
{
    if (!m_overlay || !m_host)
        return;
    const QRectF hostBounds = m_host->bounds();
    m_overlay->setFrame(hostBounds);
    const double closedTop = topFor(DrawerPosition::closed);
    const double openTop = topFor(DrawerPosition::open);
    const double span = closedTop - openTop;
    const double openness = span > 0 ? std::clamp((closedTop - frame().top()) / span, 0.0, 1.0) : 0.0;
    m_overlay->setAlpha(m_overlayOpacity * openness);
    m_overlay->setHidden(m_overlayOpacity <= 0 || openness <= 0);
}

void DrawerView::relayout()
{
    if (!m_host)
        return;
    applyFrame(topFor(m_position));
    setHidden(m_position == DrawerPosition::closed && m_hidesWhenClosed && !m_dragging);
    if (m_overlay)
        m_overlay->raise();
    raise();
}

void DrawerView::setPosition(DrawerPosition position, bool animated)
{
    if (!m_snapPositions.contains(position))
        return;
    const DrawerPosition from = m_position;
    if (delegate)
        delegate->drawerWillTransition(this, from, position);
    m_position = position;
    const int transition = ++m_transition;
    setHidden(false);
    if (m_overlay)
        m_overlay->raise();
    raise();
    const double top = topFor(position);
    QPointer<DrawerView> self(this);
    auto settle = [self, transition, position] {
        if (!self || self->m_transition != transition)
            return;
        self->relayout();
        if (self->delegate) {
            self->delegate->drawerDidMove(
                self, self->m_host ? self->m_host->bounds().height() - self->frame().top() : 0);
            self->delegate->drawerDidTransition(self, position);
        }
    };
    if (!animated || !m_host) {
        applyFrame(top);
        settle();
        return;
    }
    animate(animationDuration, [this, top] { applyFrame(top); }, [settle](bool) { settle(); });
}

void DrawerView::setHidesWhenClosed(bool hides)
{
    m_hidesWhenClosed = hides;
    if (m_position == DrawerPosition::closed && !m_dragging)
        relayout();
}

void DrawerView::setTopMargin(double margin)
{
    m_topMargin = std::max(0.0, margin);
    relayout();
}

void DrawerView::setOverlayOpacity(double opacity, bool animated)
{
    m_overlayOpacity = std::clamp(opacity, 0.0, 1.0);
    if (!animated || !m_overlay) {
        updateOverlay();
        return;
    }
    m_overlay->setHidden(false);
    animate(animationDuration, [this] { updateOverlay(); });
}

// ---- Dragging by the top edge

bool DrawerView::beginDrag(const QPointF& hostPoint)
{
    if (!m_host || isHiddenView() || !isUserInteractionEnabled())
        return false;
    const double top = frame().top();
    if (hostPoint.y() < top || hostPoint.y() > top + dragEdgeHeight)
        return false;
    m_dragging = true;
    m_dragStartTop = top;
    m_dragStartY = hostPoint.y();
    m_lastY = hostPoint.y();
    m_velocity = 0;
    ++m_transition; // a drag takes over from a running move
    platform::removeAllAnimations(this);
    if (delegate)
        delegate->drawerWillBeginDragging(this);
    return true;
}

void DrawerView::dragTo(const QPointF& hostPoint)
{
    const double openTop = topFor(DrawerPosition::open);
    const double closedTop = m_host ? m_host->bounds().height() - (m_hidesWhenClosed ? 0 : closedHeight) : 0;
    const double top = std::clamp(m_dragStartTop + hostPoint.y() - m_dragStartY, openTop, closedTop);
    m_velocity = hostPoint.y() - m_lastY;
    m_lastY = hostPoint.y();
    applyFrame(top);
    if (delegate && m_host)
        delegate->drawerDidMove(this, m_host->bounds().height() - top);
}

void DrawerView::endDrag()
{
    m_dragging = false;
    if (delegate)
        delegate->drawerWillEndDragging(this);
    if (m_snapPositions.isEmpty())
        return;
    const double top = frame().top();
    DrawerPosition target = m_snapPositions.first();
    if (std::fabs(m_velocity) >= flickSpeed) {
        // A flick goes on in its direction: up is towards higher positions.
        const bool up = m_velocity < 0;
        target = up ? m_snapPositions.last() : m_snapPositions.first();
        for (DrawerPosition candidate : m_snapPositions) {
            const double candidateTop = topFor(candidate);
            if (up && candidateTop < top - 0.5 && candidateTop > topFor(target))
                target = candidate;
            if (!up && candidateTop > top + 0.5 && candidateTop < topFor(target))
                target = candidate;
        }
    } else {
        double best = std::numeric_limits<double>::max();
        for (DrawerPosition candidate : m_snapPositions) {
            const double distance = std::fabs(topFor(candidate) - top);
            if (distance < best) {
                best = distance;
                target = candidate;
            }
        }
    }
    setPosition(target, true);
}

bool DrawerView::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: this filter sees every object's events, also those a widget sends while it
    // is being destroyed, and comparing with m_host reads it as a View.
    if (event->type() == QEvent::Resize && watched == m_host) {
        if (!m_dragging)
            relayout();
        return false;
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !m_host)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress) {
        if (m_dragging || mouse->button() != Qt::LeftButton || !isInside(widget, this))
            return false;
        const QPointF hostPoint = m_host->mapFromGlobal(mouse->globalPosition().toPoint());
        return beginDrag(hostPoint);
    }
    if (!m_dragging)
        return false;
    // While dragging the drawer takes every move and the release, wherever the pointer is.
    const QPointF hostPoint = m_host->mapFromGlobal(mouse->globalPosition().toPoint());
    if (type == QEvent::MouseMove) {
        dragTo(hostPoint);
    } else if (mouse->button() == Qt::LeftButton) {
        dragTo(hostPoint);
        endDrag();
    }
    return true;
}

} // namespace platform
