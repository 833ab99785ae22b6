#include "platform/ui/ScreenHost.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace platform {

double ScreenHost::fittingScale(const QSizeF& screen, const QSizeF& available)
{
    if (screen.isEmpty() || available.isEmpty())
        return 1;
    return std::min({ 1.0, available.width() / screen.width(), available.height() / screen.height() });
}

QSizeF ScreenHost::availableArea()
{
    const QScreen* display = QGuiApplication::primaryScreen();
    return display ? QSizeF(display->availableGeometry().size()) : QSizeF();
}

std::unique_ptr<ScreenHost> ScreenHost::show(Screen& screen, const QSizeF& available)
{
    const QSizeF area = available.isEmpty() ? availableArea() : available;
    // The window takes the keyboard as it opens, as a desktop's window manager gives it to a new window: on a
    // display with none the keys would reach no window until a click, and the keyboard alone could not begin.
    if (fittingScale(screen.size(), area) >= 1) {
        screen.show();
        screen.activateWindow();
        return nullptr;
    }
    auto host = std::make_unique<ScreenHost>(screen, area);
    host->QGraphicsView::show();
    host->activateWindow();
    return host;
}

ScreenHost::ScreenHost(Screen& screen, const QSizeF& available)
    : m_screen(&screen)
    , m_available(available)
{
    setWindowTitle(screen.windowTitle());
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundBrush(Qt::black);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // The screen animates much of itself; a whole repaint of the scaled picture is simpler than
    // tracking which scaled pieces changed, and costs little at this size.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setScene(new QGraphicsScene(this));
    m_proxy = scene()->addWidget(&screen);
    m_proxy->setFocus();
    screen.installEventFilter(this);
    refit();
}

ScreenHost::~ScreenHost()
{
    if (m_screen)
        m_screen->removeEventFilter(this);
    // The screen belongs to its maker, not to the scene: take it out before the scene goes.
    if (m_proxy && m_proxy->widget())
        m_proxy->setWidget(nullptr);
}

void ScreenHost::refit()
{
    const QSizeF size = m_screen->size();
    m_scale = fittingScale(size, m_available);
    scene()->setSceneRect(QRectF(QPointF(0, 0), size));
    setTransform(QTransform::fromScale(m_scale, m_scale));
    setFixedSize(QSize(int(std::floor(size.width() * m_scale)), int(std::floor(size.height() * m_scale))));
}

bool ScreenHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_screen && event->type() == QEvent::Resize)
        refit();
    return QGraphicsView::eventFilter(watched, event);
}

void ScreenHost::closeEvent(QCloseEvent* event)
{
    if (!Application::shared().windowMayClose(this)) {
        event->ignore();
        return;
    }
    QGraphicsView::closeEvent(event);
}

QRect ScreenHost::displayRect(const QRectF& inScreen) const
{
    const QRect inViewport = viewportTransform().mapRect(m_proxy->mapRectToScene(inScreen)).toRect();
    return inViewport.translated(viewport()->mapToGlobal(QPoint(0, 0)));
}

ScreenHost* ScreenHost::hostOf(const QWidget* widget)
{
    const QWidget* top = widget ? widget->window() : nullptr;
    const QGraphicsProxyWidget* proxy = top ? top->graphicsProxyWidget() : nullptr;
    if (!proxy || !proxy->scene())
        return nullptr;
    for (QGraphicsView* view : proxy->scene()->views()) {
        if (auto* host = qobject_cast<ScreenHost*>(view))
            return host;
    }
    return nullptr;
}

} // namespace platform
