#pragma once

#include "platform/map/Coordinate.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace platform::services {

// The platform's answer to "may this app use the device's location?", with its raw values.
enum class LocationAuthorizationStatus : int {
    notDetermined = 0,
    restricted = 1,
    denied = 2,
    authorizedAlways = 3,
    authorizedWhenInUse = 4,
};

// Authorised always or when in use.
bool isAuthorized(LocationAuthorizationStatus status);

// The app-wide location authorisation and the device's position, for a desktop without a
// location sensor. The first request for authorisation while nothing is decided asks the user
// in a dialog of its own; the answer is kept in the preferences ("LocationAuthorizationStatus")
// and holds from then on. The position comes from the preference "LocationDevicePosition"
// ("latitude,longitude") or, over it, the environment variable LOCATION_POSITION; with neither
// there is no position. Main thread only.
class LocationService : public QObject
{
    Q_OBJECT

public:
    static inline const QString statusKey = QStringLiteral("LocationAuthorizationStatus");
    static inline const QString positionKey = QStringLiteral("LocationDevicePosition");

    static LocationService& shared();

    LocationAuthorizationStatus authorizationStatus() const;
    // Keeps the status (tests, a settings screen) and tells every manager when it changed.
    void setAuthorizationStatus(LocationAuthorizationStatus status);

    // Asks the user when nothing is decided yet and no question is open; otherwise nothing.
    void requestWhenInUseAuthorization();
    bool isPrompting() const { return m_prompting; }

    // The dialog: it is shown the question and calls `answer` once with the user's choice.
    using Prompt = std::function<void(std::function<void(bool allowed)> answer)>;
    // Replaces the dialog (tests script the answer); an empty prompt restores the dialog.
    void setPrompt(Prompt prompt) { m_prompt = std::move(prompt); }

    // The device's position, whatever the authorisation; callers check it first.
    std::optional<map::Coordinate> devicePosition() const;
    // Keeps the position in the preferences; none removes it.
    void setDevicePosition(const std::optional<map::Coordinate>& position);

    // The words of the dialog.
    static QString promptTitle();
    static QString promptMessage();

Q_SIGNALS:
    void authorizationStatusChanged(platform::services::LocationAuthorizationStatus status);
    void devicePositionChanged();

private:
    LocationService() = default;
    void showDialog(std::function<void(bool)> answer);

    Prompt m_prompt;
    bool m_prompting = false;
};

} // namespace platform::services
