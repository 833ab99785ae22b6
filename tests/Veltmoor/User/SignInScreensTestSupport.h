#pragma once

// A signed-out process talking to a stand-in server: files in a temporary folder, an in-memory credential store,
// a recording crash reporter, the device online, the sign-in scenes registered and a phone window to show
// screens in.

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/User/AuthErrorBanner.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/User/UserTestEnvironment.h"
#include "platform/core/CredentialStore.h"
#include "platform/core/FileLocations.h"
#include "platform/core/MemoryCredentialStore.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PreferenceStore.h"
#include "platform/net/Reachability.h"
#include "platform/net/UrlError.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/NavigationController.h"
#include "support/ScreenFixture.h"

#include "support/StandInServer.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace signintest {

// The same recording crash reporter the user model tests use.
using usertest::RecordingCrashReporter;

// Every post of one notification while it lives, with its user info.
class NotificationRecorder
{
public:
    explicit NotificationRecorder(const QString& name)
        : m_token(platform::NotificationCenter::defaultCenter().addObserver(
            name, [this](const platform::Notification& notification) { posts.append(notification.userInfo); }))
    {
    }
    QList<QVariantMap> posts;

private:
    platform::ObserverToken m_token;
};

const QString checkConnection = QStringLiteral("Please check your internet connection.");
const QString unavailable = QStringLiteral("The service is unavailable right now. Please try again later.");
const QString somethingWentWrong = QStringLiteral("Something went wrong. Please try again.");
// What the stand-in's fault option answers a path set to fail with 429.
const QString faultsHeldBack = QStringLiteral("Fault set for this path: Too Many Requests.");

// The error the client makes of a refused call: the answer's body, its status and the seconds of its
// Retry-After.
inline platform::Error refusal(int status, const QJsonObject& body = {}, std::optional<int> retryAfter = std::nullopt)
{
    platform::Error error = APIClient::couldNotParseError(body);
    error.userInfo.insert(APIClient::kRefusalStatusKey, status);
    if (retryAfter)
        error.userInfo.insert(APIClient::kRetryAfterKey, *retryAfter);
    return error;
}

struct FailureCase
{
    const char* name;
    platform::Error error;
    QString message;
};

// The failures that are none of the visitor's doing, which every screen that signs someone in or up tells in
// the same words, down to the answers the stand-in never gives (a 429 without its reason, a refusal of
// another kind, a transport fault that is no lost connection). `heldBack` is the screen's own start of the
// sentence for a 429 that gives no reason: "Too many failed sign-ins: please try again".
inline QList<FailureCase> failuresNotTheVisitors(const QString& heldBack)
{
    namespace UrlError = platform::UrlError;
    return {
        { "held back, the service's reason", refusal(429, { { "error", "Please wait 3 minutes" } }, 180),
            QStringLiteral("Please wait 3 minutes.") },
        { "held back for a minute, no reason given", refusal(429, {}, 45), heldBack + " in 1 minute." },
        { "held back for 15 minutes, no reason given", refusal(429, {}, 900), heldBack + " in 15 minutes." },
        { "held back, nothing said", refusal(429, {}), heldBack + " later." },
        { "service failing", refusal(500, { { "error", "boom" } }), unavailable },
        { "service unavailable, its queue full", refusal(503, { { "error", "Too many connections" } }, 1),
            unavailable },
        { "a refusal of another kind", refusal(403, { { "error", "Forbidden" } }), somethingWentWrong },
        { "an accepted answer that is no account", APIClient::couldNotParseError(QJsonObject {}), somethingWentWrong },
        { "no connection", platform::Error(UrlError::domain, UrlError::notConnectedToInternet), checkConnection },
        { "service out of reach", platform::Error(UrlError::domain, UrlError::cannotConnectToHost), checkConnection },
        { "an answer from elsewhere", platform::Error(UrlError::domain, UrlError::badServerResponse),
            somethingWentWrong },
        { "no trusted connection", platform::Error(UrlError::domain, UrlError::secureConnectionFailed), unavailable },
    };
}

// What the visitor gave (a password, a token; empty where the form says it), what the stand-in does to the call
// (a fault on its path, none for its own answer) and the text the screen shows.
struct StandInFailure
{
    const char* name;
    QString given;
    QJsonObject fault;
    QString message;
};

// The stand-in's faults that are none of the visitor's doing, as each such screen tells them, each met with
// `given`.
inline QList<StandInFailure> standInFailuresNotTheVisitors(const QString& given = {})
{
    return {
        { "held back", given, { { "status", 429 } }, faultsHeldBack },
        { "unreadable answer", given, { { "garble", true } }, somethingWentWrong },
        { "connection dropped", given, { { "drop", true } }, checkConnection },
        { "service failing", given, { { "status", 500 } }, unavailable },
        { "service overloaded", given, { { "status", 503 } }, unavailable },
    };
}

class SignInScreensTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        server = new testsupport::StandInServer;
        Storyboard::registerScenes();
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(server->isRunning());
        platform::FileLocations::setRoot(m_dir.path());
        platform::PreferenceStore::resetStandard();
        testsupport::markFirstTimeToursShown();
        platform::CredentialStore::setStandard(std::make_unique<platform::MemoryCredentialStore>());
        crashReporter = std::make_shared<RecordingCrashReporter>();
        platform::services::CrashReporter::setShared(crashReporter);
        UserManager::resetSharedForTesting();
        APIClient::setRootURL(server->rootURL());
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        server->clearFaults();
        setNotice(QJsonObject { { "closed", false } });
        useDevice(platform::DeviceProfile::phone());
    }

    void TearDown() override
    {
        ui.reset();
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        UserManager::resetSharedForTesting();
        platform::services::CrashReporter::setShared(nullptr);
        platform::CredentialStore::resetStandard();
        platform::PreferenceStore::resetStandard();
        platform::FileLocations::setRoot(QString());
        DeviceManager::sharedInstance().reset();
    }

    void useDevice(const platform::DeviceProfile& profile)
    {
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(profile);
        DeviceManager::sharedInstance().reset();
    }

    // Shows `screens` as a navigation stack (the last on top) in the window and answers the top one.
    template<class T> T* showOnStack(QList<platform::ViewController*> below, T* top)
    {
        below.append(top);
        auto* navigation = new platform::NavigationController(below.first());
        if (below.size() > 1)
            navigation->setViewControllers(below, false);
        ui->show(navigation);
        top->view()->layoutIfNeeded();
        return top;
    }
    template<class T> T* show(T* top) { return showOnStack<T>({}, top); }

    static void setNotice(const QJsonObject& notice)
    {
        const auto reply = server->request(
            "POST", "/__admin/locked", QJsonDocument(notice).toJson(), { { "content-type", "application/json" } });
        ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    }

    static testsupport::StandInServer::Account createAccount(const QString& email, const QString& password)
    {
        return server->createUser(QJsonObject {
            { "email", email }, { "password", password }, { "first_name", "Ann" }, { "last_name", "Lee" } });
    }

    // The alert presented last and still on screen, if any.
    static AlertController* presentedAlert()
    {
        AlertController* found = nullptr;
        for (platform::ViewController* screen : platform::ViewController::allViewControllers()) {
            if (auto* alert = dynamic_cast<AlertController*>(screen); alert && alert->presentingViewController())
                found = alert;
        }
        return found;
    }

    static bool waitForAnswer(const std::function<bool()>& running)
    {
        const bool done = testsupport::waitUntil([&] { return !running(); }, 5000);
        uitest::ScreenFixture::settle();
        return done;
    }

    static inline testsupport::StandInServer* server = nullptr;
    std::shared_ptr<RecordingCrashReporter> crashReporter;
    std::unique_ptr<uitest::ScreenFixture> ui;

private:
    testsupport::TempDir m_dir;
};

} // namespace signintest
