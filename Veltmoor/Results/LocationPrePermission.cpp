/*
 * Decides when a map screen asks for the user's location and carries the answers on. A scheduled
 * check ends in nothing, in the platform's own question, or in a request to the server whose yes
 * opens the prompt. The prompt's answer is stored for the user and sent as "pre-geo"; a yes leads
 * to the platform's question, whose outcome comes back through the delegate method. Two flags, one
 * for a leaving screen and one for a prompt already shown, are tested before the request and again
 * before the prompt.
 */
#include "Veltmoor/Results/LocationPrePermission.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/ViewController.h"

using platform::AnimationClock;
using platform::services::LocationAuthorizationStatus;

LocationPrePermission::LocationPrePermission(platform::ViewController* screen)
    : QObject(screen)
    , m_screen(screen)
{
    // From here on, authorization changes reach locationManagerDidChangeAuthorization(), whoever
    // asked the question.
    m_locationManager.setDelegate(this);
    m_locationManager.setDesiredAccuracy(platform::services::LocationManager::accuracyKilometer);
}

LocationPrePermission::~LocationPrePermission()
{
    m_locationManager.setDelegate(nullptr);
    if (m_pendingCheck)
        AnimationClock::cancel(m_pendingCheck);
}

void LocationPrePermission::scheduleCheck(double delayMs)
{
    if (m_pendingCheck)
        AnimationClock::cancel(m_pendingCheck);
    QPointer<LocationPrePermission> self(this);
    m_pendingCheck = AnimationClock::schedule(delayMs, [self] {
        if (!self)
            return;
        // The id is spent once the callback runs, so it is zeroed before the check; otherwise a
        // later scheduleCheck() or screenWillDisappear() would cancel a check that has already
        // fired.
        self->m_pendingCheck = 0;
        self->checkLocationAuthorizationStatus();
    }, this);
}

bool LocationPrePermission::hasPendingCheck() const
{
    return m_pendingCheck != 0 && AnimationClock::isScheduled(m_pendingCheck);
}

void LocationPrePermission::checkLocationAuthorizationStatus()
{
    if (platform::services::isAuthorized(platform::services::LocationManager::authorizationStatus()))
        return;
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    // An unset choice counts as no, so such a user, like a missing one, goes on to the server's
    // decision.
    if (user && user->enableLocationServices().value_or(false)) {
        m_locationManager.requestWhenInUseAuthorization();
        return;
    }
    // No question for a screen that can no longer show one.
    if (!m_canPresent || m_presented)
        return;
    QPointer<LocationPrePermission> self(this);
    // A failed answer shows nothing and leaves m_presented false, so a later check can ask the
    // server again.
    APIClient::sharedClient().requestShouldShowLocationPermissionAlert(preGeoType, [self](APIResponse<bool> answer) {
        if (self && answer.isSuccess() && answer.value())
            self->showPrePermissionDialog();
    });
}

void LocationPrePermission::showPrePermissionDialog()
{
    // Tested again because the server answers later: the screen may have begun to leave, or two
    // checks may both have been waiting and the first already prompted.
    if (!m_canPresent || m_presented || !m_screen)
        return;
    m_presented = true;
    QPointer<LocationPrePermission> self(this);
    ViewControllerExtension::promptInTurn(
        m_screen, QStringLiteral("Want to see nearby homes?"),
        QStringLiteral("Let us use your location to show you homes near you."), QStringLiteral("YES"),
        [self] {
            DebugManager::debug(QStringLiteral("learnMore"));
            if (self)
                self->handleCheckPermissionsDialog(true);
        },
        QStringLiteral("NOT NOW"),
        [self] {
            DebugManager::debug(QStringLiteral("notNow"));
            if (self)
                self->handleCheckPermissionsDialog(false);
        });
}

void LocationPrePermission::handleCheckPermissionsDialog(bool accepted)
{
    UserManager::sharedManager().updateLocationServicesEnabledStatusForUser(accepted);
    APIClient::sharedClient().updateAccessRequest(
        preGeoType, accepted, [](APIResponse<bool>) { DebugManager::debug(QStringLiteral("PRE-GEO SUCCESS RESPNSE")); });
    if (accepted)
        m_locationManager.requestWhenInUseAuthorization();
}

void LocationPrePermission::screenWillDisappear()
{
    // Nothing sets this back to true, so a screen that reappears with the same object gets no
    // prompt.
    m_canPresent = false;
    if (m_pendingCheck) {
        AnimationClock::cancel(m_pendingCheck);
        m_pendingCheck = 0;
    }
}

void LocationPrePermission::locationManagerDidChangeAuthorization(
    platform::services::LocationManager&, LocationAuthorizationStatus status)
{
    std::optional<bool> result;
    if (platform::services::isAuthorized(status))
        result = true;
    else if (status == LocationAuthorizationStatus::denied)
        result = false;
    // Any status that is neither authorized nor denied, such as a question still open, leaves the
    // result empty and nothing is sent.
    if (!result)
        return;
    APIClient::sharedClient().updateAccessRequest(
        geoType, *result, [](APIResponse<bool>) { DebugManager::debug(QStringLiteral("GEO SUCCESS RESPNSE")); });
}
