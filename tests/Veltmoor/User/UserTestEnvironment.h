/*
 * Runs tests of the shared user manager against services that can be inspected. The recording
 * classes override the service interfaces and note the calls a test may ask about; the fixture
 * installs them as the shared instances and keeps pointers of its own, so a test acts through the
 * manager and then reads the lists. Stored state is read straight from the credential and
 * preference stores, and a relaunch drops the manager so that it has to be rebuilt from them.
 * Set-up has to finish before a test first asks for the shared manager.
 */
#pragma once

#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"

#include "platform/core/CredentialStore.h"
#include "platform/core/FileLocations.h"
#include "platform/core/Json.h"
#include "platform/core/MemoryCredentialStore.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PreferenceStore.h"
#include "platform/services/Analytics.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/SocialNetwork.h"

#include "support/NetworkTestSupport.h"
#include "support/TestPaths.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

namespace usertest {

// Field order matches the arguments of setUserIdentity(), which fills it by position. The
// defaulted comparison lets a test compare a recorded identity as a whole.
struct Identity
{
    QString email;
    QString identifier;
    QString name;
    friend bool operator==(const Identity&, const Identity&) = default;
};

class RecordingCrashReporter : public platform::services::CrashReporter
{
public:
    void setDelegate(platform::services::CrashReporterDelegate*) override { }
    void startSession() override { }
    void endSession() override { }
    bool didCrashOnPreviousLaunch() const override { return false; }
    void leaveBreadcrumb(const QString& text) override { breadcrumbs.append(text); }
    void logEvent(const QString&, const QVariantMap& = {}) override { }
    void setUserIdentity(const QString& email, const QString& identifier, const QString& name) override
    {
        identities.append({ email, identifier, name });
    }

    QStringList breadcrumbs;
    QList<Identity> identities;
};

class RecordingAnalytics : public platform::services::Analytics
{
public:
    void setAppId(const QString&) override { }
    QString appId() const override { return {}; }
    void logEvent(const QString& name, const QVariantMap& attributes = {}) override
    {
        events.append({ name, attributes });
    }

    QList<std::pair<QString, QVariantMap>> events;
};

class RecordingSocialNetwork : public platform::services::SocialNetwork
{
public:
    void didFinishLaunching(const QVariantMap& = {}) override { }
    void activateApp() override { }
    bool handleUrl(const QUrl&, const QString& = {}, const QString& = {}) override { return false; }
    void logOut() override { ++logOuts; }

    int logOuts = 0;
};

// Counts the posts of one notification while it lives.
class NotificationCounter
{
public:
    // The handler holds this object's address, so a counter has to stay where it was built.
    explicit NotificationCounter(const QString& name)
        : m_token(platform::NotificationCenter::defaultCenter().addObserver(
            name, [this](const platform::Notification&) { ++count; }))
    {
    }
    int count = 0;

private:
    // Declared after count: count is zero before the observer is added, and on destruction the
    // token goes first, while count still exists.
    platform::ObserverToken m_token;
};

// A process of our own: files in a temporary folder, an in-memory credential store, recording
// crash reporter, analytics and social network, and no user manager yet (the first
// sharedManager() reads what the test stored, as at a launch).
class UserTestEnvironment : public ::testing::Test
{
protected:
    // The stores and services go in before the manager is reset, so the next sharedManager() call
    // meets this test's set and nothing from the test before.
    void SetUp() override
    {
        networktest::useFreshStores(m_dir.path());
        crashReporter = std::make_shared<RecordingCrashReporter>();
        analytics = std::make_shared<RecordingAnalytics>();
        socialNetwork = std::make_shared<RecordingSocialNetwork>();
        platform::services::CrashReporter::setShared(crashReporter);
        platform::services::Analytics::setShared(analytics);
        platform::services::SocialNetwork::setShared(socialNetwork);
        UserManager::resetSharedForTesting();
    }

    void TearDown() override
    {
        // The manager goes first, while the services and stores it was built with are still
        // installed.
        UserManager::resetSharedForTesting();
        platform::services::CrashReporter::setShared(nullptr);
        platform::services::Analytics::setShared(nullptr);
        platform::services::SocialNetwork::setShared(nullptr);
        networktest::leaveFreshStores();
    }

    // A relaunch: the manager is built again from the stored preferences and credentials.
    static UserManager& relaunch()
    {
        // The preference store is reset along with the manager, so a value that was held only in
        // memory does not survive the relaunch.
        platform::PreferenceStore::resetStandard();
        UserManager::resetSharedForTesting();
        return UserManager::sharedManager();
    }

    // Reads the store directly, without the manager, so it shows what was written and not what the
    // manager remembers.
    static std::optional<QString> storedToken()
    {
        return platform::CredentialStore::standard().read(
            UserManager::credentialService(), UserManager::credentialAccount());
    }

    static std::optional<QByteArray> storedArchive()
    {
        return platform::PreferenceStore::standard().dataValue(UserManager::storageKey());
    }

    std::shared_ptr<RecordingCrashReporter> crashReporter;
    std::shared_ptr<RecordingAnalytics> analytics;
    std::shared_ptr<RecordingSocialNetwork> socialNetwork;

private:
    // A member, so the folder exists before SetUp() and outlasts TearDown().
    testsupport::TempDir m_dir;
};

// A JSON object from tests/data/user/<name>.json (an empty object, and a failure, when unreadable).
inline QJsonObject fixture(const QString& name)
{
    QFile file(testsupport::testDataPath(u"/user/") + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) {
        // ADD_FAILURE marks the test failed without leaving it, since a fatal assertion cannot be
        // used in a function that returns a value. The caller goes on with the empty object.
        ADD_FAILURE() << "missing fixture " << name.toStdString();
        return {};
    }
    auto value = platform::json::parse(file.readAll());
    if (!value || !value->isObject()) {
        ADD_FAILURE() << "fixture is not a JSON object: " << name.toStdString();
        return {};
    }
    return value->toObject();
}

// Unlike fixture(), malformed text or a value that is not an object gives an empty object with no
// failure, so a typing error in a test's literal looks like {}.
inline QJsonObject parse(const char* json)
{
    auto value = platform::json::parse(QByteArray(json));
    return value && value->isObject() ? value->toObject() : QJsonObject();
}

} // namespace usertest
