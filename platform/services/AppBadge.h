#pragma once

#include <QtGlobal>

namespace platform::services {

// The number the platform shows on the app's icon (its badge), which the push authorisation's badge option
// allows. Qt shows an application's badge from 6.5 on (QGuiApplication::setBadgeNumber), where the desktop
// has a place for one; on the Qt this app is built with there is none, and the number is the app's own: set
// and read here, shown by the app's own screens.
class AppBadge
{
public:
    static AppBadge& shared();

    int number() const { return m_number; }
    // 0 takes the badge away; a negative number counts as 0.
    void setNumber(int number);
    // Whether the desktop shows the number: only where Qt hands it to the platform.
    static bool desktopShowsIt();

private:
    AppBadge() = default;
    int m_number = 0;
};

} // namespace platform::services
