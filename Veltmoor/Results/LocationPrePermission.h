#pragma once

#include "platform/services/LocationManager.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace platform {
class ViewController;
}

// The location pre-permission of a map screen: before the platform's own question, the app asks
// "Want to see nearby homes?" when the server says so for this install. One check is pending at a
// time (a newer one replaces it), and a screen shows the prompt at most once in its life and never
// after it began to leave. The platform's later answer is reported to the server as "geo".
class LocationPrePermission : public QObject, public platform::services::LocationManagerDelegate
{
    Q_OBJECT

public:
    static inline const QString preGeoType = QStringLiteral("pre-geo");
    static inline const QString geoType = QStringLiteral("geo");

    explicit LocationPrePermission(platform::ViewController* screen);
    ~LocationPrePermission() override;

    platform::services::LocationManager& locationManager() { return m_locationManager; }

    // A check `delayMs` from now on the animation clock, in place of any pending one.
    void scheduleCheck(double delayMs);
    bool hasPendingCheck() const;
    // Authorised: nothing. A user who said yes before: the platform's question. Otherwise the server
    // decides whether the prompt shows.
    void checkLocationAuthorizationStatus();
    void showPrePermissionDialog();
    void handleCheckPermissionsDialog(bool accepted);
    // The screen began to leave: no prompt from now on, and the pending check goes.
    void screenWillDisappear();

    bool canPresentPrepermissioningDialog() const { return m_canPresent; }
    bool didPresentDialog() const { return m_presented; }

    void locationManagerDidChangeAuthorization(
        platform::services::LocationManager& manager, platform::services::LocationAuthorizationStatus status) override;

private:
    QPointer<platform::ViewController> m_screen;
    platform::services::LocationManager m_locationManager;
    quint64 m_pendingCheck = 0;
    bool m_canPresent = true;
    bool m_presented = false;
};
