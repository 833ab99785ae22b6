/*
 * Holds the signed-in user and keeps three places in step: the record in memory, its archive in
 * the preferences and its token in the credential store. Sign-in, edits and refreshes pass through
 * replaceCurrentUser(), which clears both stores, swaps the record and saves it again. Requests
 * remember the session number they were asked in, and an answer whose number is no longer current
 * is dropped. Signing in or out starts a new number; a refresh or an edit does not.
 */
#include "Veltmoor/User/UserManager.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/APIResponse.h"
#include "Veltmoor/User/UnarchiverDelegate.h"
#include "platform/core/CredentialStore.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PreferenceStore.h"
#include "platform/services/Analytics.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/SecretMasking.h"
#include "platform/services/SocialNetwork.h"

namespace {

std::unique_ptr<UserManager>& sharedInstance()
{
    static std::unique_ptr<UserManager> instance;
    return instance;
}

const QString startupEvent = QStringLiteral("Initilized user with name!");

// Sessions are numbered across instances, so an answer for the manager before a relaunch never
// matches a session of the one after it.
UserManager::Session lastSession = 0;

} // namespace

UserManager& UserManager::sharedManager()
{
    auto& instance = sharedInstance();
    // The pointer is set only after the constructor has returned, so nothing the constructor calls
    // may come back to sharedManager(): it would find no instance and build another.
    if (!instance)
        instance.reset(new UserManager());
    return *instance;
}

void UserManager::resetSharedForTesting()
{
    sharedInstance().reset();
}

// Service, account and storage key locate data already on the device; with another text a stored
// sign-in would no longer be found.
QString UserManager::credentialService()
{
    return QStringLiteral("Veltmoor");
}

QString UserManager::credentialAccount()
{
    return QStringLiteral("currentUser.authToken");
}

QString UserManager::storageKey()
{
    return QStringLiteral("User");
}

UserManager::UserManager()
{
    beginSession();
    bool tokenWasInArchive = false;
    // The first assignment leaves the features empty: the archive does not carry them.
    m_currentUser = loadUserFromUserDefaults(tokenWasInArchive);
    if (!m_currentUser)
        return;
    platform::services::CrashReporter::shared().setUserIdentity(
        m_currentUser->email(), m_currentUser->objectId(), m_currentUser->userFullName());
    // Saving again replaces the old archive with one that lacks the token, since User::encode()
    // does not write it.
    if (tokenWasInArchive)
        saveCurrentUserToUserDefaults();
    // Only that a stored user was found: the person's name stays out of the analytics.
    platform::services::Analytics::shared().logEvent(startupEvent);
}

// Changes only memory and the crash reporter's identity; stores and session are left to the
// callers. The features are copied here, so flags set on the record later do not reach
// m_enabledFeatures.
void UserManager::setCurrentUser(std::shared_ptr<User> user)
{
    m_currentUser = std::move(user);
    m_enabledFeatures = m_currentUser ? m_currentUser->featureFlags() : UserManagerFeatureSet();
    auto& reporter = platform::services::CrashReporter::shared();
    if (m_currentUser)
        reporter.setUserIdentity(m_currentUser->email(), m_currentUser->objectId(), m_currentUser->userFullName());
    else
        reporter.setUserIdentity({}, {}, {});
}

// Example: a refresh asked in session 3 is followed by a sign-out, which makes the current number
// 4; the answer still carries 3 and is refused.
void UserManager::beginSession()
{
    m_session = ++lastSession;
}

bool UserManager::replaceCurrentUser(std::shared_ptr<User> user, Session startedIn)
{
    if (!user || !isCurrentSession(startedIn))
        return false;
    // Cleared first because saving skips an empty archive: if the new record cannot be archived,
    // the earlier person's must not remain stored.
    removeUserFromUserDefaults();
    setCurrentUser(std::move(user));
    saveCurrentUserToUserDefaults();
    return true;
}

bool UserManager::updateCurrentUserWithSuccessfullyLoggedInUser(std::shared_ptr<User> user)
{
    return updateCurrentUserWithSuccessfullyLoggedInUser(std::move(user), m_session);
}

bool UserManager::updateCurrentUserWithSuccessfullyLoggedInUser(std::shared_ptr<User> user, Session startedIn)
{
    if (!replaceCurrentUser(std::move(user), startedIn))
        return false;
    // The number changes only after success. Answers to requests made before this sign-in, another
    // sign-in among them, then no longer apply.
    beginSession();
    return true;
}

bool UserManager::updateCurrentUserWithEditedUserData(std::shared_ptr<User> user, Session startedIn)
{
    if (!user || !m_currentUser || !isCurrentSession(startedIn))
        return false;
    // Has to precede the replacement, which removes the stored token and writes back only the one
    // the new record carries.
    if (user->authToken().isEmpty())
        user->setAuthToken(m_currentUser->authToken());
    return replaceCurrentUser(std::move(user), startedIn);
}

bool UserManager::updateCurrentUserWithUserStateResponse(std::shared_ptr<User> user, Session startedIn)
{
    if (!user || !m_currentUser || !isCurrentSession(startedIn))
        return false;
    if (user->email() != m_currentUser->email())
        return false;
    // The refresh answer does not repeat the token; losing it would sign the user out of the
    // server while the app still shows them signed in.
    if (user->authToken().isEmpty())
        user->setAuthToken(m_currentUser->authToken());
    // The login method of the present record wins over whatever the answer says.
    user->setLoginMethod(m_currentUser->loginMethod());
    if (!replaceCurrentUser(std::move(user), startedIn))
        return false;
    // Screens that show the record (the profile editor) take what another device may have changed.
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::DidRefreshCurrentUser);
    return true;
}

void UserManager::updateLocationServicesEnabledStatusForUser(bool enabled)
{
    if (!m_currentUser)
        return;
    m_currentUser->setEnableLocationServices(enabled);
    saveCurrentUserToUserDefaults();
}

void UserManager::refreshCurrentUser()
{
    const Session startedIn = m_session;
    // Only the number is captured, not this, so the callback stays valid if the shared instance is
    // reset meanwhile.
    APIClient::sharedClient().requestGetUserState([startedIn](APIResponse<std::shared_ptr<User>> response) {
        if (const auto* user = response.valueIfSuccess()) {
            // Through the shared instance, in the session it was asked in: a sign-out in between
            // leaves nobody to refresh, and a sign-in in between has a user of its own.
            UserManager::sharedManager().updateCurrentUserWithUserStateResponse(*user, startedIn);
            return;
        }
        const platform::Error error = response.error();
        // The error's details can carry secrets, so they are masked before the text reaches the
        // debug output; domain and code are passed on unchanged.
        const platform::Error masked(error.domain, error.code, platform::services::maskSecrets(error.userInfo));
        DebugManager::debug(QStringLiteral("Error while updating user: ") + masked.description());
    });
}

void UserManager::fetchUpdatedProfilePicture()
{
    if (!m_currentUser)
        return;
    std::shared_ptr<User> user = m_currentUser;
    const Session startedIn = m_session;
    // Capturing the shared pointer keeps the record alive until the answer, even if another one
    // has become current.
    APIClient::sharedClient().fetchUserImageURL(user->objectId(), [user, startedIn](APIResponse<QString> response) {
        const QString* address = response.valueIfSuccess();
        // After a sign-out the picture would be stored again for someone no longer here.
        if (!address || !UserManager::sharedManager().isCurrentSession(startedIn))
            return;
        user->setImgURL(*address);
        const QUrl url(*address, QUrl::StrictMode);
        if (url.isValid() && !url.isRelative())
            user->downloadPicture(url);
    });
}

Role UserManager::currentUserRole() const
{
    // The test switches win over the real role, even with nobody signed in, and the broker one is
    // asked first.
    if (Testing::AsBroker)
        return Role::Broker;
    if (Testing::AsClient)
        return Role::Client;
    if (!m_currentUser)
        return Role::Unknown;
    return m_currentUser->role();
}

std::shared_ptr<Brokerage> UserManager::currentUserBrokerage() const
{
    return m_currentUser ? m_currentUser->brokerage() : nullptr;
}

bool UserManager::hasPrivilege(Privilege privilege) const
{
    if (!m_currentUser)
        return false;
    // The comparison is by exact text, and a record without a list has no privilege.
    const auto privileges = m_currentUser->privileges();
    return privileges && privileges->contains(privilegeRawValue(privilege));
}

// Does the same as logoutCurrentUser() but neither leaves the social network nor posts Logout.
void UserManager::purgeCurrentUser()
{
    beginSession();
    setCurrentUser(nullptr);
    removeUserFromUserDefaults();
    User::removePictureCache();
}

void UserManager::logoutCurrentUser()
{
    platform::services::SocialNetwork::shared().logOut();
    beginSession();
    setCurrentUser(nullptr);
    removeUserFromUserDefaults();
    User::removePictureCache();
    // Posted last, so that observers find no user, no stored record and a new session.
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::Logout);
}

void UserManager::showSignIn()
{
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::ShowSignIn);
}

std::shared_ptr<User> UserManager::loadUserFromUserDefaults(bool& tokenWasInArchive)
{
    tokenWasInArchive = false;
    const auto data = platform::PreferenceStore::standard().dataValue(storageKey());
    if (!data)
        return nullptr;
    UnarchiverDelegate delegate;
    auto user = delegate.decodeRoot<User>(*data);
    if (!user)
        return nullptr;
    auto& credentials = platform::CredentialStore::standard();
    // A token found in the archive replaces the one in the credential store, and the flag tells
    // the constructor to save again. With no token in either place the user is still returned,
    // with an empty one.
    if (!user->authToken().isEmpty()) {
        // An archive of an older version kept the token inside: move it to the credential store.
        credentials.write(credentialService(), credentialAccount(), user->authToken());
        tokenWasInArchive = true;
    } else {
        user->setAuthToken(credentials.read(credentialService(), credentialAccount()).value_or(QString()));
    }
    return user;
}

void UserManager::saveCurrentUserToUserDefaults()
{
    if (!m_currentUser)
        return;
    const QByteArray data = platform::KeyedArchiver::archivedData(*m_currentUser);
    if (!data.isEmpty())
        platform::PreferenceStore::standard().setData(storageKey(), data);
    auto& credentials = platform::CredentialStore::standard();
    // The credential store mirrors the record: saving a user with an empty token deletes the
    // stored one.
    if (m_currentUser->authToken().isEmpty())
        credentials.remove(credentialService(), credentialAccount());
    else
        credentials.write(credentialService(), credentialAccount(), m_currentUser->authToken());
}

// Both go together, because loading pairs the archive it finds with whatever token is stored.
void UserManager::removeUserFromUserDefaults()
{
    platform::PreferenceStore::standard().remove(storageKey());
    platform::CredentialStore::standard().remove(credentialService(), credentialAccount());
}
