#include "platform/services/LocationManager.h"

namespace platform::services {

LocationManager::LocationManager(QObject* parent)
    : QObject(parent)
{
    // Queued when the change comes from another thread, so the delegate hears it on the main thread.
    connect(&LocationService::shared(), &LocationService::authorizationStatusChanged, this,
        [this](LocationAuthorizationStatus status) {
            if (m_delegate)
                m_delegate->locationManagerDidChangeAuthorization(*this, status);
        });
}

LocationAuthorizationStatus LocationManager::authorizationStatus()
{
    return LocationService::shared().authorizationStatus();
}

void LocationManager::requestWhenInUseAuthorization()
{
    LocationService::shared().requestWhenInUseAuthorization();
}

std::optional<map::Coordinate> LocationManager::location() const
{
    if (!isAuthorized(authorizationStatus()))
        return std::nullopt;
    return LocationService::shared().devicePosition();
}

} // namespace platform::services
