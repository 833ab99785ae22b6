/*
 * Keeps the location permission and a made-up device position in the preferences, and asks the
 * user for the permission at most once at a time. A request flows through the installed prompt or
 * the dialog into one answer callback, which stores the result and signals a change. Nothing is
 * cached: status and position are read from the preferences anew on each call.
 */
#include "platform/services/LocationService.h"

#include "platform/core/PreferenceStore.h"
#include "platform/services/EventLog.h"
#include "platform/ui/ScreenDialog.h"


namespace platform::services {

namespace {
const QString service = QStringLiteral("location");

std::optional<map::Coordinate> parsePosition(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    bool latOk = false;
    bool lonOk = false;
    const map::Coordinate coordinate { parts[0].trimmed().toDouble(&latOk), parts[1].trimmed().toDouble(&lonOk) };
    if (!latOk || !lonOk || !coordinate.isValid())
        return std::nullopt;
    return coordinate;
}
} // namespace

bool isAuthorized(LocationAuthorizationStatus status)
{
    return status == LocationAuthorizationStatus::authorizedAlways
        || status == LocationAuthorizationStatus::authorizedWhenInUse;
}

LocationService& LocationService::shared()
{
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static LocationService* instance = new LocationService;
    return *instance;
}

LocationAuthorizationStatus LocationService::authorizationStatus() const
{
    const qint64 raw = PreferenceStore::standard().integerValue(statusKey).value_or(0);
    // Checked before the cast, so a stored 7 reads as notDetermined and the user can be asked
    // again.
    if (raw < 0 || raw > 4)
        return LocationAuthorizationStatus::notDetermined;
    return LocationAuthorizationStatus(int(raw));
}

void LocationService::setAuthorizationStatus(LocationAuthorizationStatus status)
{
    // A missing key also reads as notDetermined. The contains() check lets an explicit
    // notDetermined be written the first time, though without a signal, since the status seen by
    // callers stays the same.
    if (status == authorizationStatus() && PreferenceStore::standard().contains(statusKey))
        return;
    // Has to be worked out before the write, because authorizationStatus() reads the value that
    // the next line replaces.
    const bool changed = status != authorizationStatus();
    PreferenceStore::standard().setInteger(statusKey, int(status));
    if (changed)
        Q_EMIT authorizationStatusChanged(status);
}

void LocationService::requestWhenInUseAuthorization()
{
    EventLog::shared().record(service, QStringLiteral("call"), QStringLiteral("requestWhenInUseAuthorization"));
    if (m_prompting || authorizationStatus() != LocationAuthorizationStatus::notDetermined)
        return;
    // Set before the prompt runs, since a prompt may answer at once, inside the call below.
    m_prompting = true;
    // Copies of the callback share this flag through the pointer, so the first answer counts and
    // later ones do nothing.
    auto answered = std::make_shared<bool>(false);
    auto answer = [this, answered](bool allowed) {
        if (*answered)
            return;
        *answered = true;
        // Cleared before the status is set, so slots of authorizationStatusChanged already see
        // isPrompting() as false.
        m_prompting = false;
        EventLog::shared().record(
            service, QStringLiteral("prompt"), QStringLiteral("answered"), { { QStringLiteral("allowed"), allowed } });
        setAuthorizationStatus(
            allowed ? LocationAuthorizationStatus::authorizedWhenInUse : LocationAuthorizationStatus::denied);
    };
    if (m_prompt)
        m_prompt(answer);
    else
        showDialog(answer);
}

QString LocationService::promptTitle()
{
    return QStringLiteral("Allow this app to use your location?");
}

QString LocationService::promptMessage()
{
    return QStringLiteral("Your location is used while you use the app, to show where you are on the map.");
}

void LocationService::showDialog(std::function<void(bool)> answer)
{
    // Closing the dialog without a choice counts as a refusal, as dismissing the system's would.
    ScreenDialog::alert(promptTitle(), promptMessage(),
        { QStringLiteral("Don't Allow"), QStringLiteral("Allow While Using App") },
        [answer](int button) { answer(button == 1); });
}

std::optional<map::Coordinate> LocationService::devicePosition() const
{
    // A non-empty variable wins even when it can't be parsed: the result is then no position, not
    // the stored one.
    const QString fromEnvironment = qEnvironmentVariable("LOCATION_POSITION");
    if (!fromEnvironment.isEmpty())
        return parsePosition(fromEnvironment);
    if (const auto stored = PreferenceStore::standard().stringValue(positionKey))
        return parsePosition(*stored);
    return std::nullopt;
}

void LocationService::setDevicePosition(const std::optional<map::Coordinate>& position)
{
    // Seventeen significant digits bring a double back unchanged when parsed. An invalid
    // coordinate removes the stored one, just as none does.
    if (position && position->isValid())
        PreferenceStore::standard().setString(
            positionKey, QString::number(position->latitude, 'g', 17) + QLatin1Char(',')
                + QString::number(position->longitude, 'g', 17));
    else
        PreferenceStore::standard().remove(positionKey);
    // Emitted on each call, even if the position is the same or the environment variable still
    // overrides it.
    Q_EMIT devicePositionChanged();
}

} // namespace platform::services
