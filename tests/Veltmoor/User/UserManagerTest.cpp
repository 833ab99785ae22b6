/*
 * Checks how the shared user manager keeps, restores, replaces and forgets the signed-in user. A
 * test usually signs a fixture user in, then looks at the manager, the preference store, the
 * credential store and the recorded crash and analytics calls. Calling relaunch() in between makes
 * the next manager start from what was stored, so a value that survives it was really saved. The
 * later tests repeat the refresh and picture paths over HTTP, where answers arrive asynchronously
 * and must be waited for.
 */
#include "Veltmoor/User/UserManager.h"

#include "UserTestEnvironment.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Network/APIClient.h"
#include "platform/core/KeyedArchiver.h"

#include "support/StandInServer.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using usertest::fixture;
using usertest::Identity;
using usertest::NotificationCounter;
using usertest::parse;

namespace {

// Adds ready-made users to the shared environment. The fixture data describes a broker with a
// token, a brokerage and a Google sign-in, and the tests below rely on those values when they
// expect something to be kept.
class UserManagerTest : public usertest::UserTestEnvironment
{
protected:
    // The two switches are static, so they outlive the test object. Left on, they would override
    // the role in whichever test runs next in the same process.
    void TearDown() override
    {
        Testing::AsBroker = false;
        Testing::AsClient = false;
        UserTestEnvironment::TearDown();
    }

    static std::shared_ptr<User> broker() { return std::make_shared<User>(fixture(QStringLiteral("broker"))); }

    // Builds a user from the broker fixture with some top-level keys replaced. A change replaces
    // the whole value, so a list is swapped and not merged. Passing QJsonValue() stores a JSON
    // null under the key and does not remove it, which is how the tests describe an answer that
    // leaves a field empty.
    static std::shared_ptr<User> userWith(const QJsonObject& changes)
    {
        QJsonObject raw = fixture(QStringLiteral("broker"));
        for (auto it = changes.begin(); it != changes.end(); ++it)
            raw.insert(it.key(), it.value());
        return std::make_shared<User>(raw);
    }
};

// Writes an archive under a freely chosen class name with freely chosen fields. That lets a test
// store data that a present-day User would not write itself, such as one with the token inside or
// one under another class name.
class ArchiveWriter : public platform::Coding
{
public:
    ArchiveWriter(QString className, std::function<void(platform::KeyedArchiver&)> write)
        : m_className(std::move(className))
        , m_write(std::move(write))
    {
    }
    QString archivedClassName() const override { return m_className; }
    void encode(platform::KeyedArchiver& archiver) const override { m_write(archiver); }

private:
    QString m_className;
    std::function<void(platform::KeyedArchiver&)> m_write;
};

// The fields shared by the hand-made archives. No token is among them, so the test of the older
// format adds its own after this call.
void writeStoredUser(platform::KeyedArchiver& archiver)
{
    archiver.encodeString(QStringLiteral("42"), QStringLiteral("id"));
    archiver.encodeString(QStringLiteral("ann@example.com"), QStringLiteral("email"));
    archiver.encodeString(QStringLiteral("ann"), QStringLiteral("first_name"));
}

} // namespace

TEST_F(UserManagerTest, FirstLaunchIsSignedOut)
{
    auto& manager = UserManager::sharedManager();
    EXPECT_EQ(manager.currentUser(), nullptr);
    EXPECT_EQ(manager.currentUserRole(), Role::Unknown);
    EXPECT_EQ(manager.currentUserBrokerage(), nullptr);
    EXPECT_TRUE(manager.enabledFeatures().isEmpty());
    // With nobody signed in, asking for a privilege answers false and needs no check for a user
    // first.
    for (auto privilege : { Privilege::TownhouseCharts, Privilege::ListingManagement,
             Privilege::GlobalListingManagement, Privilege::ManagementCharts, Privilege::CanSearchInBrokerage })
        EXPECT_FALSE(manager.hasPrivilege(privilege));
    EXPECT_TRUE(analytics->events.isEmpty());
    EXPECT_TRUE(crashReporter->identities.isEmpty());
}

TEST_F(UserManagerTest, SignedInUserSurvivesARelaunchWithTheTokenInTheCredentialStoreOnly)
{
    auto user = broker();
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    // Compares shared pointers: the manager holds the very object it was given, not a copy of it.
    EXPECT_EQ(UserManager::sharedManager().currentUser(), user);
    EXPECT_EQ(UserManager::sharedManager().enabledFeatures(), user->featureFlags());
    EXPECT_EQ(storedToken(), QStringLiteral("tok-42-secret"));
    ASSERT_TRUE(storedArchive());
    // Searches the raw bytes of the archive, so the token would be found under whatever key it had
    // been written.
    EXPECT_FALSE(storedArchive()->contains("tok-42-secret"));
    ASSERT_FALSE(crashReporter->identities.isEmpty());
    EXPECT_EQ(crashReporter->identities.last(),
        (Identity {
            QStringLiteral("Ann.Lee@example.com"), QStringLiteral("42"), QStringLiteral("Ann Lee (Northgate)") }));
    // The preference file on disk does not hold the token either.
    QFile preferences(platform::PreferenceStore::standard().filePath());
    ASSERT_TRUE(preferences.open(QIODevice::ReadOnly));
    EXPECT_FALSE(preferences.readAll().contains("tok-42-secret"));

    // Created after the sign-in and before the relaunch, so the single post counted below belongs
    // to restoring the stored user.
    NotificationCounter colorsSet(Constants::NotificationKey::DidSetColors);
    auto& relaunched = relaunch();
    auto restored = relaunched.currentUser();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->objectId(), QStringLiteral("42"));
    EXPECT_EQ(restored->authToken(), QStringLiteral("tok-42-secret"));
    EXPECT_EQ(relaunched.currentUserRole(), Role::Broker);
    // Role, privileges and brokerage come back from the archive at once, without a request to the
    // service, unlike the feature flags checked further down.
    EXPECT_TRUE(relaunched.hasPrivilege(Privilege::ManagementCharts));
    ASSERT_NE(relaunched.currentUserBrokerage(), nullptr);
    EXPECT_EQ(relaunched.currentUserBrokerage()->name(), QStringLiteral("Northgate Realty LLC"));
    EXPECT_EQ(colorsSet.count, 1);
    // The archive carries no feature flags: they wait for the refresh answer.
    EXPECT_TRUE(relaunched.enabledFeatures().isEmpty());
    // The start-up event, without the person's name.
    ASSERT_EQ(analytics->events.size(), 1);
    EXPECT_EQ(analytics->events[0].first, QStringLiteral("Initilized user with name!"));
    EXPECT_TRUE(analytics->events[0].second.isEmpty());
    EXPECT_EQ(crashReporter->identities.last().identifier, QStringLiteral("42"));
}

TEST_F(UserManagerTest, TokenOfAnOlderArchiveMovesToTheCredentialStore)
{
    // Imitates the older format: the class name is the current one, so the archive is still
    // readable, but the token sits inside it under "authentication_token".
    ArchiveWriter legacy(User::codingClassName(), [](platform::KeyedArchiver& archiver) {
        writeStoredUser(archiver);
        archiver.encodeString(QStringLiteral("legacy-token"), QStringLiteral("authentication_token"));
    });
    // Goes straight into the preferences, past the manager, so that the credential store holds no
    // token when the relaunch reads the archive.
    platform::PreferenceStore::standard().setData(
        UserManager::storageKey(), platform::KeyedArchiver::archivedData(legacy));

    auto& manager = relaunch();
    ASSERT_NE(manager.currentUser(), nullptr);
    EXPECT_EQ(manager.currentUser()->authToken(), QStringLiteral("legacy-token"));
    EXPECT_EQ(storedToken(), QStringLiteral("legacy-token"));
    // The archive must still exist after the move. It has been written again without the token,
    // not dropped, or the next launch would find nobody signed in.
    ASSERT_TRUE(storedArchive());
    EXPECT_FALSE(storedArchive()->contains("legacy-token"));

    // And the next launch finds it where it now lives.
    EXPECT_EQ(relaunch().currentUser()->authToken(), QStringLiteral("legacy-token"));
}

TEST_F(UserManagerTest, StoredValuesThatAreNoUserOfThisBuildMeanSignedOut)
{
    // Holds the same fields as a readable archive, so the class name alone is what makes it
    // unacceptable.
    ArchiveWriter otherModule(QStringLiteral("Veltmoor_Production.User"), writeStoredUser);
    const std::pair<const char*, QByteArray> cases[] = {
        { "another module's class", platform::KeyedArchiver::archivedData(otherModule) },
        { "not an archive", QByteArray("garbage") },
        { "empty", QByteArray() },
    };
    for (const auto& [name, data] : cases) {
        SCOPED_TRACE(name);
        platform::PreferenceStore::standard().setData(UserManager::storageKey(), data);
        // The stored value is read at start-up, so a fresh relaunch is needed for every case.
        auto& manager = relaunch();
        EXPECT_EQ(manager.currentUser(), nullptr);
        EXPECT_EQ(manager.currentUserRole(), Role::Unknown);
        // Left as it was until the next save or removal.
        EXPECT_EQ(storedArchive(), data);
    }
    // A text under the key is no archive either.
    platform::PreferenceStore::standard().setString(UserManager::storageKey(), QStringLiteral("ann"));
    EXPECT_EQ(relaunch().currentUser(), nullptr);
    // Covers all four stored values together: none of them led to the start-up event that a
    // restored user causes.
    EXPECT_TRUE(analytics->events.isEmpty());
}

TEST_F(UserManagerTest, RoleFollowsTheTestingSwitchesFirst)
{
    struct Case
    {
        bool asBroker;
        bool asClient;
        const char* role; // of the signed-in user; nullptr: nobody signed in
        Role expected;
    };
    // The broker switch wins when both are on, as the last row shows, and it gives a role even
    // with nobody signed in. "admin" is a role text the manager does not map, so it reads as
    // Unknown and not as Client.
    const Case cases[] = {
        { false, false, nullptr, Role::Unknown },
        { false, false, "user", Role::Client },
        { false, false, "broker", Role::Broker },
        { false, false, "admin", Role::Unknown },
        { true, false, nullptr, Role::Broker },
        { false, true, "broker", Role::Client },
        { true, true, "user", Role::Broker },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asBroker << c.asClient << (c.role ? c.role : "none"));
        auto& manager = UserManager::sharedManager();
        if (c.role)
            manager.updateCurrentUserWithSuccessfullyLoggedInUser(userWith({ { "role", c.role } }));
        else
            manager.purgeCurrentUser();
        // Set after the user is in place, and the role still follows them: it is worked out when
        // asked for, not fixed at sign-in. The last row leaves both switches on, and TearDown
        // turns them off.
        Testing::AsBroker = c.asBroker;
        Testing::AsClient = c.asClient;
        EXPECT_EQ(manager.currentUserRole(), c.expected);
    }
}

TEST_F(UserManagerTest, PrivilegesAreExactServerTexts)
{
    auto& manager = UserManager::sharedManager();
    // The brokerage list is nulled because privileges can come from there too, and the fixture's
    // own would blur the result. Of the three texts one matches: "Management_charts" fails on its
    // capital letter, and the unknown text is passed over without spoiling the valid one beside
    // it.
    manager.updateCurrentUserWithSuccessfullyLoggedInUser(
        userWith({ { "privileges", QJsonArray { "manage_all_listings", "Management_charts", "no_such_privilege" } },
            { "brokerage_privileges", QJsonValue() } }));
    EXPECT_TRUE(manager.hasPrivilege(Privilege::GlobalListingManagement));
    for (auto privilege : { Privilege::TownhouseCharts, Privilege::ListingManagement, Privilege::ManagementCharts,
             Privilege::CanSearchInBrokerage })
        EXPECT_FALSE(manager.hasPrivilege(privilege));

    // Two null lists count as no privileges, and what the previous user was granted does not carry
    // over to the new one.
    manager.updateCurrentUserWithSuccessfullyLoggedInUser(
        userWith({ { "privileges", QJsonValue() }, { "brokerage_privileges", QJsonValue() } }));
    EXPECT_FALSE(manager.hasPrivilege(Privilege::GlobalListingManagement));
}

TEST_F(UserManagerTest, RefreshAnswerIsTakenOnlyForTheSameEmail)
{
    auto& manager = UserManager::sharedManager();
    // Starts without feature flags, so the one found after the refresh can have come from the
    // answer alone.
    manager.updateCurrentUserWithSuccessfullyLoggedInUser(userWith({ { "user_flag_set", QJsonArray() } }));
    EXPECT_TRUE(manager.enabledFeatures().isEmpty());

    // The e-mail compares exactly: another letter case is another person.
    EXPECT_FALSE(manager.updateCurrentUserWithUserStateResponse(
        userWith({ { "email", "ann.lee@example.com" }, { "company", "Elsewhere" } }), manager.session()));
    EXPECT_EQ(manager.currentUser()->company(), QStringLiteral("Northgate Realty"));

    // The same e-mail: new fields and features, the old sign-in method, and the token kept
    // although the answer does not repeat it.
    auto answer = userWith({ { "company", "Southgate" }, { "login_method", "email" },
        { "authentication_token", QJsonValue() }, { "user_flag_set", QJsonArray { "search_alert_feature" } } });
    EXPECT_TRUE(manager.updateCurrentUserWithUserStateResponse(answer, manager.session()));
    // The answer object itself becomes the current user. The kept token and sign-in method checked
    // below have therefore been written into that same object.
    EXPECT_EQ(manager.currentUser(), answer);
    EXPECT_EQ(manager.currentUser()->company(), QStringLiteral("Southgate"));
    EXPECT_EQ(manager.currentUser()->loginMethod(), LoginMethod::Google);
    EXPECT_EQ(manager.currentUser()->authToken(), QStringLiteral("tok-42-secret"));
    EXPECT_EQ(storedToken(), QStringLiteral("tok-42-secret"));
    EXPECT_EQ(manager.enabledFeatures(), UserManagerFeatureSet { UserManagerFeature::SearchAlerts });
    EXPECT_EQ(relaunch().currentUser()->company(), QStringLiteral("Southgate"));

    // Nobody signed in: nothing to refresh.
    UserManager::sharedManager().purgeCurrentUser();
    // An answer that arrives after the user is gone is turned down, so a late refresh cannot sign
    // anyone back in.
    EXPECT_FALSE(UserManager::sharedManager().updateCurrentUserWithUserStateResponse(
        answer, UserManager::sharedManager().session()));
    EXPECT_EQ(UserManager::sharedManager().currentUser(), nullptr);
}

TEST_F(UserManagerTest, EditedProfileKeepsTheToken)
{
    auto& manager = UserManager::sharedManager();
    manager.updateCurrentUserWithSuccessfullyLoggedInUser(broker());
    EXPECT_TRUE(manager.updateCurrentUserWithEditedUserData(
        userWith({ { "first_name", "Anna" }, { "authentication_token", QJsonValue() } }), manager.session()));
    EXPECT_EQ(manager.currentUser()->firstName(), QStringLiteral("Anna"));
    EXPECT_EQ(storedToken(), QStringLiteral("tok-42-secret"));
    // A null user is ignored and is not a way to sign out: the edited user stays current.
    manager.updateCurrentUserWithSuccessfullyLoggedInUser(nullptr);
    EXPECT_EQ(manager.currentUser()->firstName(), QStringLiteral("Anna"));
}

TEST_F(UserManagerTest, LogoutForgetsEverythingAndTells)
{
    auto& manager = UserManager::sharedManager();
    auto user = broker();
    manager.updateCurrentUserWithSuccessfullyLoggedInUser(user);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    user->setImage(picture);
    // A picture belonging to a different user id. Logout has to clear it as well, which is why the
    // check below looks for any file starting with "user_pic" and not just for the signed-in
    // user's path.
    std::make_shared<User>(parse(R"({"id": "client-7"})"))->setImage(picture);
    ASSERT_TRUE(QFileInfo::exists(user->imagePath()));

    NotificationCounter logout(Constants::NotificationKey::Logout);
    manager.logoutCurrentUser();
    EXPECT_EQ(logout.count, 1);
    EXPECT_EQ(socialNetwork->logOuts, 1);
    EXPECT_EQ(manager.currentUser(), nullptr);
    EXPECT_TRUE(manager.enabledFeatures().isEmpty());
    EXPECT_FALSE(storedToken());
    EXPECT_FALSE(storedArchive());
    EXPECT_TRUE(QDir(platform::FileLocations::documents()).entryList({ "user_pic*" }, QDir::Files).isEmpty());
    EXPECT_EQ(crashReporter->identities.last(), Identity {});
    EXPECT_EQ(relaunch().currentUser(), nullptr);

    // Signing out when nobody is signed in still signs the social network out and tells.
    UserManager::sharedManager().logoutCurrentUser();
    EXPECT_EQ(logout.count, 2);
    EXPECT_EQ(socialNetwork->logOuts, 2);
}

// Purging clears the same user, token, archive and crash identity as logging out, but posts no
// Logout notification and leaves the social network signed in.
TEST_F(UserManagerTest, PurgeForgetsSilently)
{
    auto& manager = UserManager::sharedManager();
    manager.updateCurrentUserWithSuccessfullyLoggedInUser(broker());
    NotificationCounter logout(Constants::NotificationKey::Logout);
    manager.purgeCurrentUser();
    EXPECT_EQ(logout.count, 0);
    EXPECT_EQ(socialNetwork->logOuts, 0);
    EXPECT_EQ(manager.currentUser(), nullptr);
    EXPECT_FALSE(storedToken());
    EXPECT_FALSE(storedArchive());
    EXPECT_EQ(crashReporter->identities.last(), Identity {});
}

TEST_F(UserManagerTest, LocationAnswerNeedsAUser)
{
    auto& manager = UserManager::sharedManager();
    manager.updateLocationServicesEnabledStatusForUser(true);
    // Without a user the call must not create an archive, which the next launch would try to
    // restore.
    EXPECT_FALSE(storedArchive());

    manager.updateCurrentUserWithSuccessfullyLoggedInUser(broker());
    manager.updateLocationServicesEnabledStatusForUser(false);
    EXPECT_EQ(manager.currentUser()->enableLocationServices(), false);
    EXPECT_TRUE(storedArchive());
}

// Against the stand-in server: the refresh and the picture address travel with the stored token.
class UserManagerServerTest : public UserManagerTest
{
protected:
    // The base set-up runs first, then the server is checked before its address is used and an
    // account is created on it. GoogleTest builds a new fixture object for every test, so the
    // server and account are new each time.
    void SetUp() override
    {
        UserManagerTest::SetUp();
        ASSERT_TRUE(server.isRunning());
        APIClient::setRootURL(server.rootURL());
        account = server.createUser({ { "email", "Rae@example.com" }, { "first_name", "Rae" },
            { "company", "Server Side" }, { "role", "broker" }, { "login_method", "email" } });
        ASSERT_FALSE(account.token.isEmpty());
    }

    // The signed-in user as an older answer described it.
    void signIn(const QString& email, const QString& token)
    {
        // Differs from the server's record on purpose: "Stale" against "Server Side", Google
        // against e-mail, and no role at all. After a refresh these values tell which side each
        // field was taken from.
        auto user = std::make_shared<User>(QJsonObject { { "id", account.id }, { "email", email },
            { "first_name", "Rae" }, { "company", "Stale" }, { "login_method", "google" } });
        user->setAuthToken(token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    }

    testsupport::StandInServer server;
    testsupport::StandInServer::Account account;
};

TEST_F(UserManagerServerTest, RefreshTakesTheServersRecord)
{
    signIn(account.email, account.token);
    auto& manager = UserManager::sharedManager();
    manager.refreshCurrentUser();
    // The refresh returns before its answer is in, so the changed company is the sign that it has
    // been applied. The checks after it would otherwise run against the old user.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return manager.currentUser()->company() == QStringLiteral("Server Side"); }, 5000));
    EXPECT_EQ(manager.currentUser()->loginMethod(), LoginMethod::Google);
    EXPECT_EQ(manager.currentUser()->role(), Role::Broker);
    EXPECT_EQ(manager.currentUser()->authToken(), account.token);
    EXPECT_EQ(relaunch().currentUser()->company(), QStringLiteral("Server Side"));
}

TEST_F(UserManagerServerTest, RefreshThatFailsOrIsForSomeoneElseChangesNothing)
{
    const bool debugWasOn = DebugManager::isEnabled();
    DebugManager::setEnabled(true);
    struct Case
    {
        QString email;
        QString token;
        int debugLines; // the request line, and one more for a failure
    };
    // The first row has a valid token, so the request succeeds, but the e-mail differs from the
    // account's in its capital letter and the answer is dropped: one line. In the second the
    // e-mail matches and the server refuses the token: two lines.
    const Case cases[] = {
        { QStringLiteral("rae@example.com"), account.token, 1 },
        { account.email, QStringLiteral("refused-token"), 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token.toStdString());
        signIn(c.email, c.token);
        auto& manager = UserManager::sharedManager();
        // Both counts are taken after signing in, so the differences measured below stem from the
        // refresh. They are compared as differences because the counters keep growing from one row
        // to the next.
        const int lines = DebugManager::lineCount();
        const qsizetype crumbs = crashReporter->breadcrumbs.size();
        manager.refreshCurrentUser();
        // The transport leaves its breadcrumb just before it hands the answer on.
        ASSERT_TRUE(testsupport::waitUntil([&] { return crashReporter->breadcrumbs.size() > crumbs; }, 5000));
        EXPECT_EQ(DebugManager::lineCount(), lines + c.debugLines);
        EXPECT_EQ(manager.currentUser()->company(), QStringLiteral("Stale"));
        EXPECT_EQ(manager.currentUser()->authToken(), c.token);
    }
    DebugManager::setEnabled(debugWasOn);
}

TEST_F(UserManagerServerTest, NewPictureAddressIsFetchedAndDownloaded)
{
    signIn(account.email, account.token);
    auto& manager = UserManager::sharedManager();
    // Held on to so the checks at the end look at the object that was current before the fetch:
    // the new address and image are put into it, not into a replacement.
    auto user = manager.currentUser();
    // Clears cached pictures first, so that the image found at the end has to come from the
    // download.
    User::removePictureCache();
    NotificationCounter loaded(Constants::NotificationKey::ProfilePictureLoaded);
    manager.fetchUpdatedProfilePicture();
    ASSERT_TRUE(testsupport::waitUntil([&] { return loaded.count == 1; }, 5000));
    EXPECT_EQ(user->imgURL(), account.user.value(QStringLiteral("picture")).toString());
    EXPECT_FALSE(user->image().isNull());
}
