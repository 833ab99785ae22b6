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

} // namespace

UserManager& UserManager::sharedManager()
{
    auto& instance = sharedInstance();
    if (!instance)
        instance.reset(new UserManager());
    return *instance;
}

void UserManager::resetSharedForTesting()
{
    sharedInstance().reset();
}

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
    bool tokenWasInArchive = false;
    // The first assignment leaves the features empty: the archive does not carry them.
    m_currentUser = loadUserFromUserDefaults(tokenWasInArchive);
    if (!m_currentUser)
        return;
    platform::services::CrashReporter::shared().setUserIdentity(
        m_currentUser->email(), m_currentUser->objectId(), m_currentUser->userFullName());
    if (tokenWasInArchive)
        saveCurrentUserToUserDefaults();
    // Only that a stored user was found: the person's name stays out of the analytics.
    platform::services::Analytics::shared().logEvent(startupEvent);
}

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

void UserManager::replaceCurrentUser(std::shared_ptr<User> user)
{
    removeUserFromUserDefaults();
    setCurrentUser(std::move(user));
    saveCurrentUserToUserDefaults();
}

void UserManager::updateCurrentUserWithSuccessfullyLoggedInUser(std::shared_ptr<User> user)
{
    if (!user)
        return;
    replaceCurrentUser(std::move(user));
}

void UserManager::updateCurrentUserWithEditedUserData(std::shared_ptr<User> user)
{
    if (!user)
        return;
    if (user->authToken().isEmpty() && m_currentUser)
        user->setAuthToken(m_currentUser->authToken());
    replaceCurrentUser(std::move(user));
}

void UserManager::updateCurrentUserWithUserStateResponse(std::shared_ptr<User> user)
{
    if (!user || !m_currentUser)
        return;
    if (user->email() != m_currentUser->email())
        return;
    const LoginMethod loginMethod = m_currentUser->loginMethod();
    // The refresh answer does not repeat the token; losing it would sign the user out of the
    // server while the app still shows them signed in.
    if (user->authToken().isEmpty())
        user->setAuthToken(m_currentUser->authToken());
    removeUserFromUserDefaults();
    setCurrentUser(user);
    m_currentUser->setLoginMethod(loginMethod);
    saveCurrentUserToUserDefaults();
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
    APIClient::sharedClient().requestGetUserState([](APIResponse<std::shared_ptr<User>> response) {
        if (const auto* user = response.valueIfSuccess()) {
            // Through the shared instance: a sign-out in between leaves nobody to refresh.
            UserManager::sharedManager().updateCurrentUserWithUserStateResponse(*user);
            return;
        }
        const platform::Error error = response.error();
        const platform::Error masked(error.domain, error.code, platform::services::maskSecrets(error.userInfo));
        DebugManager::debug(QStringLiteral("Error while updating user: ") + masked.description());
    });
}

void UserManager::fetchUpdatedProfilePicture()
{
    if (!m_currentUser)
        return;
    std::shared_ptr<User> user = m_currentUser;
    APIClient::sharedClient().fetchUserImageURL(user->objectId(), [user](APIResponse<QString> response) {
        const QString* address = response.valueIfSuccess();
        if (!address)
            return;
        user->setImgURL(*address);
        const QUrl url(*address, QUrl::StrictMode);
        if (url.isValid() && !url.isRelative())
            user->downloadPicture(url);
    });
}

Role UserManager::currentUserRole() const
{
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
    const auto privileges = m_currentUser->privileges();
    return privileges && privileges->contains(privilegeRawValue(privilege));
}

void UserManager::purgeCurrentUser()
{
    setCurrentUser(nullptr);
    removeUserFromUserDefaults();
    User::removePictureCache();
}

void UserManager::logoutCurrentUser()
{
    platform::services::SocialNetwork::shared().logOut();
    setCurrentUser(nullptr);
    removeUserFromUserDefaults();
    User::removePictureCache();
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
    if (m_currentUser->authToken().isEmpty())
        credentials.remove(credentialService(), credentialAccount());
    else
        credentials.write(credentialService(), credentialAccount(), m_currentUser->authToken());
}

void UserManager::removeUserFromUserDefaults()
{
    platform::PreferenceStore::standard().remove(storageKey());
    platform::CredentialStore::standard().remove(credentialService(), credentialAccount());
}
