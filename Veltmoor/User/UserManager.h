#pragma once

#include "Veltmoor/User/Brokerage.h"
#include "Veltmoor/User/Privilege.h"
#include "Veltmoor/User/Role.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManagerFeature.h"

#include <QString>

#include <memory>

// The one holder of the signed-in account. It keeps the current user across launches (the
// record archived in the preference store under "User", its token in the credential store and
// nowhere else), answers the role, privilege and feature questions screens ask, takes in the
// user after sign-in, sign-up, profile edits and refreshes, and signs out. The crash reporter's
// user identity follows the current user. Main thread only.
class UserManager
{
public:
    using Feature = UserManagerFeature;

    // The instance; the first call reads the stored user.
    static UserManager& sharedManager();
    // Drops the instance, so that the next sharedManager() reads the stored user again as at a
    // relaunch. References to the old instance must not be used afterwards.
    static void resetSharedForTesting();

    UserManager(const UserManager&) = delete;
    UserManager& operator=(const UserManager&) = delete;

    // The signed-in user, or nothing for a guest or a signed-out visitor.
    std::shared_ptr<User> currentUser() const { return m_currentUser; }
    // The server-enabled features of the current user: empty from launch until a sign-in or a
    // refresh answer arrives, since the archive does not carry them.
    UserManagerFeatureSet enabledFeatures() const { return m_enabledFeatures; }

    // Whether a sign-in started from the landing screen is under way (kept for the screens).
    bool isAttemptingLogin() const { return m_isAttemptingLogin; }
    void setIsAttemptingLogin(bool attempting) { m_isAttemptingLogin = attempting; }

    // One signed-in stretch (or one signed-out one): every sign-in, sign-out and purge begins a new
    // session. Work done for the signed-in user takes the session when it starts and hands it back
    // with what its answer writes; an answer that lands in a later session writes nothing, so a
    // sign-out or another user's sign-in in between is never undone by a request of the one before.
    using Session = quint64;
    Session session() const { return m_session; }
    bool isCurrentSession(Session startedIn) const { return startedIn == m_session; }

    // The user a sign-in or sign-up returned becomes current and is stored, in a new session. A null
    // user is ignored. With `startedIn`, the session the sign-in request was sent in: an answer that
    // comes after someone else signed in or out meanwhile is refused. True when the user was taken.
    bool updateCurrentUserWithSuccessfullyLoggedInUser(std::shared_ptr<User> user);
    bool updateCurrentUserWithSuccessfullyLoggedInUser(std::shared_ptr<User> user, Session startedIn);
    // The user the profile editor got back, for the save sent in `startedIn`. The server's answer
    // carries no token, so the current one is kept unless the answer brings one. True when taken.
    bool updateCurrentUserWithEditedUserData(std::shared_ptr<User> user, Session startedIn);
    // A refresh answer for the request sent in `startedIn`: taken only when its e-mail equals the
    // current user's exactly (letter case counts); the current sign-in method and token are kept.
    bool updateCurrentUserWithUserStateResponse(std::shared_ptr<User> user, Session startedIn);
    // Remembers the answer about location services with the current user and stores it.
    void updateLocationServicesEnabledStatusForUser(bool enabled);

    // Asks the server for the current user's record and takes it in as a refresh answer; a
    // failure, or an answer after a sign-out or sign-in, leaves everything as it was (one line
    // on the development console for a failure).
    void refreshCurrentUser();
    // Asks the server for the current user's picture address and downloads the picture, unless
    // the user signed out (or someone else in) before the address came.
    void fetchUpdatedProfilePicture();

    // Broker or Client when a testing switch is on (Broker first); Unknown without a user;
    // otherwise the user's role.
    Role currentUserRole() const;
    std::shared_ptr<Brokerage> currentUserBrokerage() const;
    // True when the current user's privilege texts hold the privilege's raw value exactly.
    bool hasPrivilege(Privilege privilege) const;

    // Drops the user and what is stored of them (record, token, cached pictures) without
    // telling anyone; used after a crash of the previous run.
    void purgeCurrentUser();
    // Signs out: the social network is signed out, the user, token and cached pictures are
    // removed and "Logout" is posted (also when nobody was signed in).
    void logoutCurrentUser();
    // Asks for the sign-in screens without signing anyone out: posts "ShowSignIn". Visitors who tap
    // a log-in button come here, so their current search and compare list survive.
    void showSignIn();

    // Where the token is kept in the credential store.
    static QString credentialService();
    static QString credentialAccount();
    // The preference key of the archived user.
    static QString storageKey();

private:
    UserManager();

    void setCurrentUser(std::shared_ptr<User> user);
    // The one way an answer writes the current user, its token and its archive: nothing when the
    // session it was asked in is over.
    bool replaceCurrentUser(std::shared_ptr<User> user, Session startedIn);
    void beginSession();
    std::shared_ptr<User> loadUserFromUserDefaults(bool& tokenWasInArchive);
    void saveCurrentUserToUserDefaults();
    void removeUserFromUserDefaults();

    bool m_isAttemptingLogin = false;
    Session m_session = 0;
    std::shared_ptr<User> m_currentUser;
    UserManagerFeatureSet m_enabledFeatures;
};
