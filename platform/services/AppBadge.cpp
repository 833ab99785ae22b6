/*
 * Keeps the badge number, with -3 stored as 0, and forwards it to Qt where the Qt version supports
 * that.
 */
#include "platform/services/AppBadge.h"

#include <QtGlobal>
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#include <QGuiApplication>
#endif

#include <algorithm>

namespace platform::services {

AppBadge& AppBadge::shared()
{
    static AppBadge badge;
    return badge;
}

void AppBadge::setNumber(int number)
{
    m_number = std::max(0, number);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // Without a GUI application, as in a console program, the number is only stored.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setBadgeNumber(qint64(m_number));
#endif
}

bool AppBadge::desktopShowsIt()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    return true;
#else
    return false;
#endif
}

} // namespace platform::services
