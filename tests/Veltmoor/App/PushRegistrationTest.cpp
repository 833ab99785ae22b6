// Registering the device token with the push service (the stand-in server plays it): the token
// text, when a registration is sent, the registered mark, and what the service gets to see.
#include "Veltmoor/App/AppDelegate.h"
#include "Veltmoor/App/PushNotificationType.h"
#include "Veltmoor/App/PushNotificationsManager.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"

#include "platform/core/FileLocations.h"
#include "platform/core/MemoryCredentialStore.h"
#include "platform/core/PreferenceStore.h"
#include "platform/services/Push.h"
#include "platform/ui/Device.h"

#include "support/PostedWork.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

namespace Keys = Constants::PushNotifications;

// Remembers what the app asked of the platform's push service.
class RecordingPush : public platform::services::Push
{
public:
    void setDelegate(platform::services::PushDelegate*) override { }
    void requestAuthorization(
        platform::services::PushOptions options, std::function<void(bool, const QString&)> completion) override
    {
        requested = options;
        completion(grant, QString());
    }
    platform::services::PushSettings currentSettings() const override { return {}; }
    void registerForRemoteNotifications() override { ++registrations; }
    void deliver(const QJsonObject&) override { }
    void connectToService(const QUrl& events, const QList<QPair<QByteArray, QByteArray>>& headers) override
    {
        streams.append({ events, headers });
    }
    void disconnectFromService() override { ++disconnections; }

    bool grant = true;
    QList<std::pair<QUrl, QList<QPair<QByteArray, QByteArray>>>> streams;
    int disconnections = 0;
    platform::services::PushOptions requested;
    int registrations = 0;
};

class PushRegistration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning());
        platform::FileLocations::setRoot(dir.path());
        platform::PreferenceStore::resetStandard();
        platform::CredentialStore::setStandard(std::make_unique<platform::MemoryCredentialStore>());
        UserManager::resetSharedForTesting();
        APIClient::setRootURL(server.rootURL());
        APIClient::setRootPushURL(server.rootURL() + QStringLiteral("/push"));
        push = std::make_shared<RecordingPush>();
        platform::services::Push::setShared(push);
    }

    void TearDown() override
    {
        delegate.reset();
        platform::services::Push::setShared(nullptr);
        UserManager::resetSharedForTesting();
        platform::CredentialStore::resetStandard();
        platform::PreferenceStore::resetStandard();
        platform::FileLocations::setRoot({});
    }

    // Signs in a new account of the server; its id.
    QString signIn(const QString& email = QStringLiteral("ann@example.com"))
    {
        const testsupport::StandInServer::Account account = server.createUser({ { "email", email } });
        auto user = std::make_shared<User>(account.user);
        user->setAuthToken(account.token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
        return account.id;
    }

    QJsonArray registrations() const
    {
        return server.adminGet(QStringLiteral("/__admin/push/registrations")).value("registrations").toArray();
    }

    // The service's registration of this device once it holds `token`.
    bool waitForRegistered(const QString& token)
    {
        return testsupport::waitUntil([&] {
            const QJsonArray all = registrations();
            return !all.isEmpty() && all.last().toObject().value("token").toString() == token;
        });
    }

    static platform::PreferenceStore& preferences() { return platform::PreferenceStore::standard(); }
    static bool marked() { return preferences().boolValue(Keys::DeviceTokenSavedToBackend).value_or(false); }

    testsupport::StandInServer server;
    testsupport::TempDir dir;
    std::shared_ptr<RecordingPush> push;
    std::unique_ptr<AppDelegate> delegate = std::make_unique<AppDelegate>();
};

TEST_F(PushRegistration, TokenTextIsTwoLowerCaseDigitsAByte)
{
    EXPECT_EQ(AppDelegate::deviceTokenText(QByteArray::fromHex("00ff7f80abCD01")), QStringLiteral("00ff7f80abcd01"));
    EXPECT_EQ(AppDelegate::deviceTokenText(QByteArray("\xfe\x09", 2)), QStringLiteral("fe09"));
    EXPECT_EQ(description(PushNotificationType::silent), QStringLiteral("silent"));
    EXPECT_EQ(description(PushNotificationType::alert), QStringLiteral("alert"));
}

TEST_F(PushRegistration, ANewTokenIsStoredAndRegisteredForTheSignedInUserWithItsToken)
{
    const QString id = signIn();
    delegate->didRegisterForRemoteNotificationsWithDeviceToken(QByteArray::fromHex("a1b2c3d4"));
    EXPECT_EQ(preferences().stringValue(Keys::DeviceToken), QStringLiteral("a1b2c3d4"));
    ASSERT_TRUE(testsupport::waitUntil([] { return marked(); }));

    const QJsonArray all = registrations();
    ASSERT_EQ(all.size(), 1);
    const QJsonObject registration = all.first().toObject();
    EXPECT_EQ(registration.value("token").toString(), QStringLiteral("a1b2c3d4"));
    EXPECT_EQ(registration.value("user_id").toString(), id);
    EXPECT_EQ(registration.value("push_type").toString(), QStringLiteral("silent"));
    EXPECT_EQ(registration.value("device_id").toString(), platform::Device::current().identifierForVendor());
    // The push service shares the service's origin here: it gets the user's token, which tells it whose
    // device this is, and none of the query items of the service's requests.
    EXPECT_TRUE(registration.value("authorization").toBool());
    EXPECT_FALSE(registration.value("query").toBool());
}

TEST_F(PushRegistration, AlertPermissionMakesLaterRegistrationsAlertsAlsoForTheNextUser)
{
    push->grant = true;
    delegate->requestAlertPushNotifications(&platform::Application::shared());
    ASSERT_TRUE(testsupport::waitUntil([&] { return push->registrations == 1; }));
    EXPECT_EQ(push->requested,
        platform::services::PushOptions(platform::services::PushOption::Alert | platform::services::PushOption::Badge
            | platform::services::PushOption::Sound));
    EXPECT_EQ(preferences().boolValue(Keys::AlertsEnabled), true);

    signIn(QStringLiteral("seven@example.com"));
    delegate->didRegisterForRemoteNotificationsWithDeviceToken(QByteArray::fromHex("0102"));
    ASSERT_TRUE(waitForRegistered(QStringLiteral("0102")));
    EXPECT_EQ(registrations().last().toObject().value("push_type").toString(), QStringLiteral("alert"));

    // Sign-out forgets only the mark; the next user registers the same token, still as alert.
    PushNotificationsManager::SharedManager().clearPushNotifications();
    EXPECT_FALSE(preferences().contains(Keys::DeviceTokenSavedToBackend));
    EXPECT_EQ(preferences().stringValue(Keys::DeviceToken), QStringLiteral("0102"));
    EXPECT_EQ(preferences().boolValue(Keys::AlertsEnabled), true);
    const QString next = signIn(QStringLiteral("eight@example.com"));
    delegate->updatePushNotifications(nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return registrations().last().toObject().value("user_id").toString() == next;
    }));
    EXPECT_EQ(registrations().last().toObject().value("push_type").toString(), QStringLiteral("alert"));
}

// A registration still on its way as its user signs out and the next signs in: its late answer marks nothing,
// so the next user's registration is still sent (the mark once kept it back, on a busy machine whose answer
// came after the sign-out).
TEST_F(PushRegistration, ARegistrationAnsweredAfterItsUserLeftLeavesTheNextUsersToBeSent)
{
    signIn(QStringLiteral("nine@example.com"));
    server.holdAnswers(QStringLiteral("/push/token"));
    delegate->didRegisterForRemoteNotificationsWithDeviceToken(QByteArray::fromHex("0a0b"));
    ASSERT_TRUE(server.waitUntilHeld(QStringLiteral("/push/token")));
    PushNotificationsManager::SharedManager().clearPushNotifications();
    const QString next = signIn(QStringLiteral("ten@example.com"));
    server.liftFault(QStringLiteral("/push/token"));
    ASSERT_TRUE(waitForRegistered(QStringLiteral("0a0b")));
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_FALSE(marked()) << "the answer for the user who left marked the device registered";

    delegate->updatePushNotifications(nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return registrations().last().toObject().value("user_id").toString() == next;
    }));
    EXPECT_TRUE(testsupport::waitUntil([] { return marked(); }));
}

TEST_F(PushRegistration, RefusedPermissionStoresNothingAndAsksForNoToken)
{
    push->grant = false;
    delegate->requestAlertPushNotifications(&platform::Application::shared());
    delegate->requestAlertPushNotifications(nullptr);
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_FALSE(preferences().contains(Keys::AlertsEnabled));
    EXPECT_EQ(push->registrations, 0);
}

TEST_F(PushRegistration, UpdateSendsAStoredUnregisteredTokenAndAsksForATokenOnlyWithTheApplication)
{
    // No token: only the launch (which passes the application) asks the platform for one.
    delegate->updatePushNotifications(nullptr);
    EXPECT_EQ(push->registrations, 0);
    delegate->updatePushNotifications(&platform::Application::shared());
    EXPECT_EQ(push->registrations, 1);

    // A token delivered while signed out is kept but not sent.
    delegate->didRegisterForRemoteNotificationsWithDeviceToken(QByteArray::fromHex("beef"));
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_TRUE(registrations().isEmpty());
    EXPECT_FALSE(marked());

    // The next sign-in sends it without asking the platform again.
    signIn();
    delegate->updatePushNotifications(nullptr);
    ASSERT_TRUE(testsupport::waitUntil([] { return marked(); }));
    EXPECT_EQ(push->registrations, 1);
    EXPECT_EQ(registrations().size(), 1);

    // Registered: launch and sign-in send nothing more.
    delegate->updatePushNotifications(&platform::Application::shared());
    delegate->updatePushNotifications(nullptr);
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_EQ(registrations().size(), 1);
    EXPECT_EQ(push->registrations, 1);
}

TEST_F(PushRegistration, ANewTokenLosesTheMarkUntilTheServiceAcceptsIt)
{
    signIn();
    delegate->didRegisterForRemoteNotificationsWithDeviceToken(QByteArray::fromHex("aa01"));
    ASSERT_TRUE(testsupport::waitUntil([] { return marked(); }));

    // A new token whose registration fails is not taken for registered, so the next update
    // tries it again.
    server.setFault(QStringLiteral("/push/token"), QJsonObject { { "status", 503 } });
    delegate->didRegisterForRemoteNotificationsWithDeviceToken(QByteArray::fromHex("aa02"));
    EXPECT_FALSE(preferences().contains(Keys::DeviceTokenSavedToBackend));
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_FALSE(marked());
    server.clearFaults();
    delegate->updatePushNotifications(nullptr);
    ASSERT_TRUE(testsupport::waitUntil([] { return marked(); }));
    EXPECT_EQ(registrations().last().toObject().value("token").toString(), QStringLiteral("aa02"));

    // The same token again keeps its mark while it is sent again; another accepted token sets it.
    delegate->didRegisterForRemoteNotificationsWithDeviceToken(QByteArray::fromHex("aa02"));
    EXPECT_TRUE(marked());
    delegate->didRegisterForRemoteNotificationsWithDeviceToken(QByteArray::fromHex("bb02"));
    ASSERT_TRUE(testsupport::waitUntil([] { return marked(); }));
    EXPECT_EQ(preferences().stringValue(Keys::DeviceToken), QStringLiteral("bb02"));
}

TEST_F(PushRegistration, AnAnswerForAnOlderTokenDoesNotMarkTheNewOne)
{
    signIn();
    // Both go out at once; the first answer belongs to a token that is no longer the stored one.
    delegate->registerDeviceToken(QStringLiteral("cc03"));
    preferences().setString(Keys::DeviceToken, QStringLiteral("dd04"));
    ASSERT_TRUE(waitForRegistered(QStringLiteral("cc03")));
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_FALSE(marked());
}

TEST_F(PushRegistration, TheAnswerDecidesTheMarkOnlyWhenSuccessIsTheTextTrue)
{
    signIn();
    using Result = APIResponse<bool>;

    // Accepted and refused.
    std::optional<Result> accepted;
    APIClient::sharedClient().updateDeviceToken(QStringLiteral("ee05"), QStringLiteral("42"),
        PushNotificationType::silent, QStringLiteral("device"), [&](Result r) { accepted = r; });
    std::optional<Result> refused;
    APIClient::sharedClient().updateDeviceToken(QStringLiteral("zz"), QStringLiteral("42"),
        PushNotificationType::silent, QStringLiteral("device"), [&](Result r) { refused = r; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return accepted && refused; }));
    ASSERT_TRUE(accepted->isSuccess());
    EXPECT_TRUE(accepted->value());
    // The service refuses a text that is no device token with a failure status.
    EXPECT_TRUE(refused->isError());

    // An unreadable answer is the parse error; a failure status is an error.
    server.setFault(QStringLiteral("/push/token"), QJsonObject { { "garble", true } });
    std::optional<Result> garbled;
    APIClient::sharedClient().updateDeviceToken(QStringLiteral("ee05"), QStringLiteral("42"),
        PushNotificationType::silent, QStringLiteral("device"), [&](Result r) { garbled = r; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return garbled.has_value(); }));
    EXPECT_TRUE(garbled->isError());
    server.setFault(QStringLiteral("/push/token"), QJsonObject { { "status", 503 } });
    std::optional<Result> unavailable;
    APIClient::sharedClient().updateDeviceToken(QStringLiteral("ee05"), QStringLiteral("42"),
        PushNotificationType::silent, QStringLiteral("device"), [&](Result r) { unavailable = r; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return unavailable.has_value(); }));
    EXPECT_TRUE(unavailable->isError());
    server.clearFaults();

    // A registration through the delegate with a garbled answer leaves no mark.
    server.setFault(QStringLiteral("/push/token"), QJsonObject { { "garble", true } });
    delegate->didRegisterForRemoteNotificationsWithDeviceToken(QByteArray::fromHex("ff06"));
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_FALSE(marked());
    server.clearFaults();
}

// Once the service holds the device's registration, the app reads the device's event stream: after an
// accepted registration, and at launch or sign-in when it was accepted before; with the user's token, to
// the push service's own address. Sign-out closes it; a stream the service refuses for a device it forgot
// registers the device again, which opens it again.
TEST_F(PushRegistration, ARegisteredDeviceReadsItsStreamUntilSignOut)
{
    const QString expected = server.rootURL() + "/push/events?device_id="
        + QString::fromLatin1(QUrl::toPercentEncoding(platform::Device::current().identifierForVendor()));
    // Signed out: a token is stored, no stream is asked for.
    delegate->didRegisterForRemoteNotificationsWithDeviceToken(QByteArray::fromHex("ab01"));
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_TRUE(push->streams.isEmpty());

    signIn();
    delegate->updatePushNotifications(nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return push->streams.size() == 1; }));
    EXPECT_TRUE(marked());
    EXPECT_EQ(push->streams.at(0).first, QUrl(expected));
    const auto& headers = push->streams.at(0).second;
    const auto authorization = std::find_if(headers.begin(), headers.end(), [](const auto& header) {
        return header.first.toLower() == "authorization";
    });
    ASSERT_NE(authorization, headers.end());
    EXPECT_EQ(authorization->second, UserManager::sharedManager().currentUser()->authToken().toUtf8());

    // A later launch with the registration kept opens it again without registering.
    const qsizetype kept = registrations().size();
    delegate->updatePushNotifications(&platform::Application::shared());
    EXPECT_EQ(push->streams.size(), 2);
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_EQ(registrations().size(), kept);

    // The service forgot the device: it is registered again and its stream asked for once that is accepted.
    delegate->pushServiceRefusedDevice(404);
    EXPECT_FALSE(preferences().contains(Keys::DeviceTokenSavedToBackend));
    ASSERT_TRUE(testsupport::waitUntil([&] { return push->streams.size() == 3 && marked(); }));

    PushNotificationsManager::SharedManager().clearPushNotifications();
    EXPECT_EQ(push->disconnections, 1);
}

} // namespace
