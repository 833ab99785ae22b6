// The stand-in's push-registration service: what it takes, what it refuses and what it keeps.
#include "support/StandInServer.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using testsupport::StandInServer;

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject registration(const QJsonObject& overrides = {})
{
    QJsonObject body { { "token", "0aff" }, { "user_id", "42" }, { "push_type", "silent" }, { "device_id", "D-1" } };
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        body[it.key()] = it.value();
    return body;
}

class PushRegistrationEndpoints : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(server.isRunning()); }

    QJsonArray kept() const { return server.adminGet("/__admin/push/registrations").value("registrations").toArray(); }

    StandInServer server;
};

TEST_F(PushRegistrationEndpoints, AcceptsARegistrationAndKeepsOnePerDevice)
{
    StandInServer::Reply first = server.request("POST", "/push/token", json(registration()));
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.json(), QJsonObject({ { "success", "true" } }));

    ASSERT_EQ(server.request("POST", "/push/token", json(registration({ { "token", "0b0c" }, { "push_type", "alert" } })))
                  .status,
        200);
    ASSERT_EQ(server.request("POST", "/push/token", json(registration({ { "device_id", "D-2" } }))).status, 200);

    const QJsonArray all = kept();
    ASSERT_EQ(all.size(), 2);
    const QJsonObject device1 = all.at(0).toObject();
    EXPECT_EQ(device1.value("device_id").toString(), QStringLiteral("D-1"));
    EXPECT_EQ(device1.value("token").toString(), QStringLiteral("0b0c"));
    EXPECT_EQ(device1.value("push_type").toString(), QStringLiteral("alert"));
    EXPECT_FALSE(device1.value("authorization").toBool());
    EXPECT_FALSE(device1.value("query").toBool());
}

TEST_F(PushRegistrationEndpoints, NotesWhatARequestCarriedBesidesItsBody)
{
    ASSERT_EQ(server.request("POST", "/push/token?search_token=abc", json(registration()),
                        { { "authorization", "someone's token" } })
                  .status,
        200);
    const QJsonObject only = kept().first().toObject();
    EXPECT_TRUE(only.value("authorization").toBool());
    EXPECT_TRUE(only.value("query").toBool());
}

TEST_F(PushRegistrationEndpoints, RefusesTokensAndBodiesItCannotUse)
{
    // A text that is no device token: refused with a failure status and the error body.
    for (const char* token : { "0AFF", "abc", "0g", "zz" }) {
        const StandInServer::Reply refused
            = server.request("POST", "/push/token", json(registration({ { "token", token } })));
        EXPECT_EQ(refused.status, 422) << token;
        EXPECT_EQ(refused.json().value("success"), QJsonValue(false)) << token;
        EXPECT_EQ(refused.json().value("status"), QJsonValue("422")) << token;
        EXPECT_TRUE(refused.json().value("error").isString()) << token;
    }
    // A body the service cannot read at all.
    const QJsonObject bad[] = {
        registration({ { "token", 12 } }),
        registration({ { "user_id", "" } }),
        registration({ { "push_type", "loud" } }),
        registration({ { "device_id", QJsonValue::Null } }),
        QJsonObject {},
    };
    for (const QJsonObject& body : bad)
        EXPECT_EQ(server.request("POST", "/push/token", json(body)).status, 400) << json(body).toStdString();
    EXPECT_EQ(server.request("POST", "/push/token", "not json").status, 400);
    EXPECT_TRUE(kept().isEmpty());
}

} // namespace
