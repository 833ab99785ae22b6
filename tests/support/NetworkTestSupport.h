/*
 * Swaps the process-wide stores and reporting services for ones a test owns, and clears or
 * restores them afterwards. NetworkTestBase::SetUp replaces the stores, then resets the user
 * manager, then installs the two spies, which the fixture shares with the services so that a test
 * can read what was reported. A derived fixture that overrides SetUp or TearDown must call the
 * base version. signIn works on the shared user manager, so it belongs between the two.
 */
#pragma once

// Shared pieces of the request-layer tests: recording crash reporter and analytics, a clean
// preference and credential world per test, and signing a user in.

#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/core/CredentialStore.h"
#include "platform/core/FileLocations.h"
#include "platform/core/MemoryCredentialStore.h"
#include "platform/core/PreferenceStore.h"
#include "platform/services/Analytics.h"
#include "platform/services/CrashReporter.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace networktest {

class SpyCrashReporter : public platform::services::CrashReporter
{
public:
    void setDelegate(platform::services::CrashReporterDelegate*) override { }
    void startSession() override { }
    void endSession() override { }
    bool didCrashOnPreviousLaunch() const override { return false; }
    void leaveBreadcrumb(const QString& text) override { breadcrumbs << text; }
    // Only the name is kept; the attributes are dropped here, while SpyAnalytics keeps both.
    void logEvent(const QString& name, const QVariantMap&) override { events << name; }
    void setUserIdentity(const QString&, const QString&, const QString&) override { }

    QStringList breadcrumbs;
    QStringList events;
};

class SpyAnalytics : public platform::services::Analytics
{
public:
    struct Event
    {
        QString name;
        QVariantMap attributes;
    };
    void setAppId(const QString& appId) override { m_appId = appId; }
    QString appId() const override { return m_appId; }
    void logEvent(const QString& name, const QVariantMap& attributes) override { events.append({ name, attributes }); }

    QList<Event> events;

private:
    QString m_appId;
};

// A fresh process's stores: its files under `root`, empty preferences with the first-time tours marked as
// shown, and an in-memory credential store. leaveFreshStores() puts the standard ones back.
inline void useFreshStores(const QString& root)
{
    platform::FileLocations::setRoot(root);
    platform::PreferenceStore::resetStandard();
    testsupport::markFirstTimeToursShown();
    platform::CredentialStore::setStandard(std::make_unique<platform::MemoryCredentialStore>());
}

inline void leaveFreshStores()
{
    platform::CredentialStore::resetStandard();
    platform::PreferenceStore::resetStandard();
    platform::FileLocations::setRoot(QString());
}

// Every test starts signed out, with empty preferences and credentials, and recording sinks.
class NetworkTestBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        useFreshStores(m_dir.path());
        // Runs once the test's own stores are in place, and in TearDown before they are taken
        // away, so both resets meet those stores and not the standard ones.
        UserManager::resetSharedForTesting();
        crashReporter = std::make_shared<SpyCrashReporter>();
        analytics = std::make_shared<SpyAnalytics>();
        platform::services::CrashReporter::setShared(crashReporter);
        platform::services::Analytics::setShared(analytics);
    }

    void TearDown() override
    {
        UserManager::resetSharedForTesting();
        platform::services::CrashReporter::setShared(nullptr);
        platform::services::Analytics::setShared(nullptr);
        leaveFreshStores();
    }

    // The token is set before the manager takes the user, so it is there when the sign-in takes
    // effect. The result is the manager's current user, read back rather than the object built
    // here.
    static std::shared_ptr<User> signIn(const QString& token, const QString& email = QStringLiteral("ann@example.com"),
        const QString& id = QStringLiteral("17"))
    {
        auto user = std::make_shared<User>(QJsonObject {
            { QStringLiteral("id"), id },
            { QStringLiteral("email"), email },
            { QStringLiteral("first_name"), QStringLiteral("Ann") },
            { QStringLiteral("role"), QStringLiteral("user") },
        });
        user->setAuthToken(token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
        return UserManager::sharedManager().currentUser();
    }

    // Destroyed with the fixture, after TearDown has moved the file root off it.
    testsupport::TempDir m_dir;
    std::shared_ptr<SpyCrashReporter> crashReporter;
    std::shared_ptr<SpyAnalytics> analytics;
};

// Wraps the text in an array so that a bare value parses too: 17 becomes [17], whose first element
// is the number. Empty or malformed text gives Undefined, distinct from the Null that the text
// null gives.
inline QJsonValue parseJson(const QByteArray& text)
{
    if (text.isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + text + "]");
    return wrapped.array().at(0);
}

// The same wrapping in reverse: the number 17 is written as [17], four bytes, and the middle two
// are kept.
inline QString compact(const QJsonValue& value)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

} // namespace networktest
