#pragma once

#include "platform/services/LocationService.h"

#include <QObject>

namespace platform::services {

class LocationManager;

class LocationManagerDelegate
{
public:
    virtual ~LocationManagerDelegate() = default;
    // The app's authorisation changed; on the main thread.
    virtual void locationManagerDidChangeAuthorization(LocationManager& manager, LocationAuthorizationStatus status)
        = 0;
};

// One screen's access to the location service: its own delegate and accuracy over the
// app-wide authorisation and position.
class LocationManager : public QObject
{
    Q_OBJECT

public:
    // Desired accuracies in metres.
    static constexpr double accuracyBest = -1;
    static constexpr double accuracyNearestTenMeters = 10;
    static constexpr double accuracyHundredMeters = 100;
    static constexpr double accuracyKilometer = 1000;
    static constexpr double accuracyThreeKilometers = 3000;

    explicit LocationManager(QObject* parent = nullptr);

    static LocationAuthorizationStatus authorizationStatus();

    LocationManagerDelegate* delegate() const { return m_delegate; }
    // Not owned; unset it before it goes.
    void setDelegate(LocationManagerDelegate* delegate) { m_delegate = delegate; }
    double desiredAccuracy() const { return m_desiredAccuracy; }
    void setDesiredAccuracy(double metres) { m_desiredAccuracy = metres; }

    void requestWhenInUseAuthorization();
    // The device's position while the app is authorised; otherwise none.
    std::optional<map::Coordinate> location() const;

private:
    LocationManagerDelegate* m_delegate = nullptr;
    double m_desiredAccuracy = accuracyBest;
};

} // namespace platform::services
