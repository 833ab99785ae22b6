#pragma once

// The market calls against the stand-in server filled with the listing and building fixtures, and a
// recording peer for answers the server never gives.

#include "Veltmoor/Network/APIClient.h"

#include "support/LoopbackHttpServer.h"
#include "support/NetworkTestSupport.h"
#include "support/StandInServer.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <optional>

namespace markettest {

inline QByteArray fixture(const QString& name)
{
    QFile file(testsupport::testDataPath(u"/market/") + name);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name.toStdString();
    return file.readAll();
}

// An answer held until the test ends (the stand-in's stop lets it go), so that a cancel always lands first
// however slow the machine.
inline QJsonObject slowAnswer()
{
    return QJsonObject { { QStringLiteral("delay_ms"), 10 * 60 * 1000 } };
}

class MarketTest : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        ASSERT_TRUE(server.isRunning());
        for (const char* kind : { "listings", "buildings" }) {
            const auto reply = server.request("POST", QStringLiteral("/__admin/") + QLatin1String(kind),
                fixture(QLatin1String(kind) + QStringLiteral(".json")));
            ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
        }
        APIClient::setRootURL(server.rootURL());
    }

    void TearDown() override
    {
        server.clearFaults();
        NetworkTestBase::TearDown();
    }

    // Points the client at a peer that gives one canned answer.
    testsupport::LoopbackHttpServer& peerAnswering(int status, const QByteArray& body)
    {
        peer.answer(status, body, { { "Content-Type", "application/json" } });
        APIClient::setRootURL(peer.rootURL());
        return peer;
    }

    void signInWithRole(const QString& email, const QString& role)
    {
        const auto account = server.createUser(QJsonObject { { QStringLiteral("email"), email },
            { QStringLiteral("first_name"), QStringLiteral("Ann") }, { QStringLiteral("role"), role } });
        auto user = std::make_shared<User>(account.user);
        user->setAuthToken(account.token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    }

    // Waits for the completion; false when none came.
    template<typename T> static bool arrives(const std::optional<T>& result, int ms = 5000)
    {
        return testsupport::waitUntil([&] { return result.has_value(); }, ms);
    }
    // True when nothing came within a short while.
    static bool staysQuiet(const int& calls, int ms = 300)
    {
        return !testsupport::waitUntil([&] { return calls > 0; }, ms);
    }

    static int parseCode() { return 90001; }

    testsupport::StandInServer server;
    testsupport::LoopbackHttpServer peer;
};

} // namespace markettest
