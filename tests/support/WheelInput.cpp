#include "support/TestSupport.h"

#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace testsupport {

void deliverWheel(QWindow* window, const QPointF& at, QPoint angleDelta, QPoint pixelDelta,
    Qt::KeyboardModifiers modifiers)
{
    // Through the window system's queue, as a display's wheel arrives: the event comes out spontaneous, so
    // a view under the pointer that ignores it hands it on to the views it lies in, as with a real wheel.
    QWindowSystemInterface::handleWheelEvent(
        window, at, window->mapToGlobal(at), pixelDelta, angleDelta, modifiers, Qt::NoScrollPhase);
    QWindowSystemInterface::flushWindowSystemEvents();
}

} // namespace testsupport
