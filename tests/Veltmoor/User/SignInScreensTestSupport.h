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
#include "platform/services/CrashReporter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RecordingViewController.h"

#include "support/StandInServer.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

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
