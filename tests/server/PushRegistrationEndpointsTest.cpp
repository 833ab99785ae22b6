// The stand-in's push-registration service: what it takes, what it refuses and what it keeps; and the
// permission pre-prompt answers (access requests) beside it.
#include "support/StandInServer.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <map>

namespace {

using testsupport::StandInServer;

// Posts push registrations and prompt answers to a running StandInServer over HTTP, then reads
// back through the /__admin routes what the server stored. The fixture brings up a server and two
// accounts for one test, so its stored lists begin empty. Bodies start from a valid registration
// in which a test overrides single keys, so a refusal points at the key that changed. The restart
// test leaves the fixture aside and runs two servers in turn on one database file.
QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// An override replaces the key of the same name and leaves the rest: overriding "token" with
// "0b0c" still sends user "42", "silent" and "D-1". A null override is sent as a JSON null, so the
// key stays in the body.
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
    // A fatal failure here makes the framework skip the test body, so no test goes on to use
    // accounts from a server that did not start.
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning());
        ann = server.createUser({ { "email", "ann@example.com" } });
        bob = server.createUser({ { "email", "bob@example.com" } });
    }

    // Asks the server anew on every call, so it shows the state at that moment; a test that looks
    // at several fields holds on to one result.
    QJsonArray kept() const { return server.adminGet("/__admin/push/registrations").value("registrations").toArray(); }

    // Takes bytes rather than an object so that a test can send a body that is no JSON. The query
    // is appended as it stands and must bring its own "?".
    StandInServer::Reply registerAs(const StandInServer::Account& account, const QByteArray& body,
        const QString& query = QString()) const
    {
        return server.request("POST", "/push/token" + query, body,
            { { "authorization", account.token.toUtf8() }, { "content-type", "application/json" } });
    }

    StandInServer server;
    StandInServer::Account ann, bob;
};

TEST_F(PushRegistrationEndpoints, AcceptsARegistrationAndKeepsOnePerDevice)
{
    StandInServer::Reply first = registerAs(ann, json(registration()));
    ASSERT_EQ(first.status, 200);
    // Success is the text "true" here, while the refusals below carry the boolean false. Comparing
    // the whole object also fails on an extra key.
    EXPECT_EQ(first.json(), QJsonObject({ { "success", "true" } }));

    // The same user and device with a new token and type overwrites the first registration, while
    // "D-2" adds one: three accepted posts leave two entries.
    ASSERT_EQ(registerAs(ann, json(registration({ { "token", "0b0c" }, { "push_type", "alert" } }))).status, 200);
    ASSERT_EQ(registerAs(ann, json(registration({ { "device_id", "D-2" } }))).status, 200);

    const QJsonArray all = kept();
    ASSERT_EQ(all.size(), 2);
    const QJsonObject device1 = all.at(0).toObject();
    // The expected order puts the replaced "D-1" ahead of the later "D-2", so a replacement must
    // not move to the end of the list.
    EXPECT_EQ(device1.value("device_id").toString(), QStringLiteral("D-1"));
    EXPECT_EQ(device1.value("token").toString(), QStringLiteral("0b0c"));
    EXPECT_EQ(device1.value("push_type").toString(), QStringLiteral("alert"));
    EXPECT_TRUE(device1.value("authorization").toBool());
    EXPECT_FALSE(device1.value("query").toBool());
}

// Whose device it is comes from the token alone: the body's "user_id" names nobody, a request without a
// token registers nothing, and one user's registration of a device never replaces another's.
TEST_F(PushRegistrationEndpoints, TheRegistrationIsTheCallersWhateverTheBodySays)
{
    // Without the header and with an unknown token the answer is the same 401, though the body is
    // a valid registration in both requests.
    const StandInServer::Reply anonymous = server.request("POST", "/push/token", json(registration()));
    EXPECT_EQ(anonymous.status, 401);
    EXPECT_EQ(anonymous.json().value("success"), QJsonValue(false));
    EXPECT_EQ(server.request("POST", "/push/token", json(registration()), { { "authorization", "not a token" } }).status,
        401);
    // Checked before the accepted registrations below, since afterwards an entry left by a refused
    // request would be harder to tell apart.
    EXPECT_TRUE(kept().isEmpty());

    // Ann names Bob in the body: the registration is Ann's.
    ASSERT_EQ(registerAs(ann, json(registration({ { "user_id", bob.id } }))).status, 200);
    // Bob registers the same device: his own registration beside Ann's, hers untouched.
    ASSERT_EQ(registerAs(bob, json(registration({ { "token", "b0b0" }, { "user_id", ann.id } }))).status, 200);
    // Ann's next registration of it replaces hers alone.
    ASSERT_EQ(registerAs(ann, json(registration({ { "token", "a2a2" } }))).status, 200);

    // Every entry is for "D-1", so the user id alone is enough as the key. The emplace reports
    // false when a user turns up twice, and the final comparison fails on a missing or additional
    // user.
    std::map<QString, QString> tokenOf;
    for (const QJsonValue& entry : kept()) {
        EXPECT_EQ(entry["device_id"].toString(), QStringLiteral("D-1"));
        EXPECT_TRUE(tokenOf.emplace(entry["user_id"].toString(), entry["token"].toString()).second)
            << "two registrations of one user and device";
    }
    EXPECT_EQ(tokenOf, (std::map<QString, QString> { { ann.id, "a2a2" }, { bob.id, "b0b0" } }));
}

TEST_F(PushRegistrationEndpoints, NotesWhatARequestCarriedBesidesItsBody)
{
    ASSERT_EQ(registerAs(ann, json(registration()), "?search_token=abc").status, 200);
    const QJsonObject only = kept().first().toObject();
    // Both are flags that say whether the request had the header or a query, not their contents.
    // The first test sees "query" false because it sends none.
    EXPECT_TRUE(only.value("authorization").toBool());
    EXPECT_TRUE(only.value("query").toBool());
}

TEST_F(PushRegistrationEndpoints, RefusesTokensAndBodiesItCannotUse)
{
    // A text that is no device token: refused with a failure status and the error body.
    for (const char* token : { "0AFF", "abc", "0g", "zz" }) {
        // Of these "0AFF" has capitals, "abc" has an odd number of digits, and "0g" and "zz" have
        // letters outside hexadecimal. The accepted tokens, such as "0aff", are lower-case
        // hexadecimal of even length.
        const StandInServer::Reply refused = registerAs(ann, json(registration({ { "token", token } })));
        EXPECT_EQ(refused.status, 422) << token;
        EXPECT_EQ(refused.json().value("success"), QJsonValue(false)) << token;
        // The error body repeats the status as text, so a comparison with the number 422 would
        // fail.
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
    // Each body goes out with Ann's valid token, so the 400 comes from the body and not from who
    // sends it. A wrong type, an empty or null value and an unknown push type all get 400, unlike
    // the 422 for a malformed token text.
    for (const QJsonObject& body : bad)
        EXPECT_EQ(registerAs(ann, json(body)).status, 400) << json(body).toStdString();
    EXPECT_EQ(registerAs(ann, "not json").status, 400);
    // Covers all ten refused requests above at once: four tokens, five bodies and the text that is
    // no JSON.
    EXPECT_TRUE(kept().isEmpty());
}

} // namespace

namespace {

QJsonObject accessRequest(const QJsonObject& inner)
{
    return QJsonObject { { "access_request", inner } };
}

// The answer of show_pre for this query, or the status when it is no 200.
QJsonValue showPre(const StandInServer& server, const QString& query)
{
    // The query is passed on unencoded, which lets a case send "vendor_id=" empty or leave the key
    // out.
    const StandInServer::Reply reply = server.request("GET", "/api/access_requests/show_pre?" + query);
    // The status becomes a JSON number, which never equals a JSON boolean, so a refused request
    // cannot pass for an answer of false.
    if (reply.status != 200)
        return reply.status;
    return reply.json().value("show_pre");
}

} // namespace

TEST_F(PushRegistrationEndpoints, EachPrePromptShowsUntilThatVendorAnsweredThatPrompt)
{
    // Per vendor identifier and type; an empty identifier is one like any other.
    const struct
    {
        const char* query;
        QJsonValue expected;
    } before[] = {
        { "r_type=pre-geo&vendor_id=V1", true },
        { "r_type=pre-geo&vendor_id=", true },
        { "r_type=pre-geo", true },
        { "r_type=geo&vendor_id=V1", false },
        { "r_type=pre-push&vendor_id=V1", true },
        { "r_type=push&vendor_id=V1", false },
        { "vendor_id=V1", 400 },
    };
    // Before any answer the two "pre-" types show and the plain "geo" and "push" do not. A missing
    // vendor is accepted, a missing type is a 400.
    for (const auto& row : before)
        EXPECT_EQ(showPre(server, row.query), row.expected) << row.query;

    // Sends no authorization, so these answers are recorded without a user and count by vendor and
    // type alone.
    const auto answer = [&](const char* vendor, const QJsonValue& result, const QString& type = "pre-geo") {
        return server.request("POST", "/api/access_requests/add",
            json(accessRequest({ { "r_type", type }, { "vendor_id", vendor }, { "result", result },
                { "device_type", "iPhone" } })));
    };
    // A refusal is an answer too: false for "V1" and true for the empty vendor both stop the
    // prompt from showing.
    const StandInServer::Reply recorded = answer("V1", false);
    ASSERT_EQ(recorded.status, 200);
    EXPECT_EQ(recorded.json(), QJsonObject({ { "success", true } }));
    ASSERT_EQ(answer("", true).status, 200);
    // A "geo" answer says nothing about the pre-prompt.
    ASSERT_EQ(answer("V2", true, "geo").status, 200);
    EXPECT_EQ(showPre(server, "r_type=pre-geo&vendor_id=V1"), QJsonValue(false));
    EXPECT_EQ(showPre(server, "r_type=pre-geo&vendor_id="), QJsonValue(false));
    EXPECT_EQ(showPre(server, "r_type=pre-geo&vendor_id=V2"), QJsonValue(true));
    // The location prompt's answer says nothing about the notifications prompt, nor the other way round.
    EXPECT_EQ(showPre(server, "r_type=pre-push&vendor_id=V1"), QJsonValue(true));
    ASSERT_EQ(answer("V2", false, "pre-push").status, 200);
    EXPECT_EQ(showPre(server, "r_type=pre-push&vendor_id=V2"), QJsonValue(false));
    EXPECT_EQ(showPre(server, "r_type=pre-geo&vendor_id=V2"), QJsonValue(true));

    // A test sets the answer per pair; a null lifts it.
    ASSERT_EQ(server.request("POST", "/__admin/access_requests/show_pre",
                        json({ { "r_type", "pre-geo" }, { "vendor_id", "V1" }, { "show_pre", true } }))
                  .status,
        200);
    // "geo" showed false at the start without any answer, so a true afterwards can only come from
    // the value set here.
    ASSERT_EQ(server.request("POST", "/__admin/access_requests/show_pre",
                        json({ { "r_type", "geo" }, { "vendor_id", "V1" }, { "show_pre", true } }))
                  .status,
        200);
    EXPECT_EQ(showPre(server, "r_type=pre-geo&vendor_id=V1"), QJsonValue(true));
    EXPECT_EQ(showPre(server, "r_type=geo&vendor_id=V1"), QJsonValue(true));
    // The null takes away the set value but not the recorded answer: "V1" falls back to false,
    // because it answered "pre-geo" earlier.
    ASSERT_EQ(server.request("POST", "/__admin/access_requests/show_pre",
                        json({ { "r_type", "pre-geo" }, { "vendor_id", "V1" }, { "show_pre", QJsonValue() } }))
                  .status,
        200);
    EXPECT_EQ(showPre(server, "r_type=pre-geo&vendor_id=V1"), QJsonValue(false));
}

TEST_F(PushRegistrationEndpoints, AccessRequestAnswersKeepTheUserAndRefuseWhatTheyCannotUse)
{
    const StandInServer::Account account = server.createUser({ { "email", "pre@geo.test" } });
    const QJsonObject body = accessRequest(
        { { "r_type", "pre-geo" }, { "vendor_id", "V9" }, { "result", true }, { "device_type", "iPad" } });
    // The same body goes out twice, first with a token and then without, so the two stored entries
    // should differ in their user.
    ASSERT_EQ(server.request("POST", "/api/access_requests/add", json(body),
                        { { "authorization", account.token.toUtf8() } })
                  .status,
        200);
    ASSERT_EQ(server.request("POST", "/api/access_requests/add", json(body)).status, 200);
    const QJsonArray kept = server.adminGet("/__admin/access_requests").value("requests").toArray();
    ASSERT_EQ(kept.size(), 2);
    // The account holds its id as text while the server stores a number, hence the conversion.
    EXPECT_EQ(kept.at(0).toObject().value("user_id").toInteger(), account.id.toLongLong());
    EXPECT_EQ(kept.at(0).toObject().value("device_type").toString(), QStringLiteral("iPad"));
    EXPECT_TRUE(kept.at(0).toObject().value("result").toBool());
    // The key must be there with a null: isNull() is false for a key that is missing.
    EXPECT_TRUE(kept.at(1).toObject().value("user_id").isNull());

    const QJsonObject refused[] = {
        {},
        { { "r_type", "pre-geo" } },
        accessRequest({ { "vendor_id", "V9" }, { "result", true } }),
        accessRequest({ { "r_type", "pre-geo" }, { "result", "true" } }),
        accessRequest({ { "r_type", "pre-geo" }, { "result", 1 } }),
        accessRequest({ { "r_type", "pre-geo" } }),
    };
    // Among the refused are fields outside the "access_request" wrapper, a missing type or result,
    // and a result given as "true" or 1, since only a JSON boolean is taken.
    for (const QJsonObject& bad : refused)
        EXPECT_EQ(server.request("POST", "/api/access_requests/add", json(bad)).status, 400)
            << QJsonDocument(bad).toJson(QJsonDocument::Compact).toStdString();
    EXPECT_EQ(server.adminGet("/__admin/access_requests").value("requests").toArray().size(), 2);
}

// A prompt answered on a device stays answered when the stand-in starts again on the same database.
TEST(PushRegistrationRestart, APromptsAnswerOutlivesARestart)
{
    // Declared ahead of both servers so that it is destroyed after them and the database's
    // directory outlives their use of it.
    testsupport::TempDir dir;
    const QStringList sameDatabase { "--db", dir.filePath("market.sqlite") };
    {
        // The inner scope ends this server before the second one opens the same file.
        StandInServer first(sameDatabase);
        ASSERT_TRUE(first.isRunning());
        // Shows that the prompt starts unanswered; without this the false after the restart would
        // prove nothing.
        EXPECT_EQ(showPre(first, "r_type=pre-geo&vendor_id=V7"), QJsonValue(true));
        ASSERT_EQ(first.request("POST", "/api/access_requests/add",
                            json(accessRequest({ { "r_type", "pre-geo" }, { "vendor_id", "V7" }, { "result", false },
                                { "device_type", "iPad" } })))
                      .status,
            200);
    }
    StandInServer second(sameDatabase);
    ASSERT_TRUE(second.isRunning());
    EXPECT_EQ(showPre(second, "r_type=pre-geo&vendor_id=V7"), QJsonValue(false));
    EXPECT_EQ(showPre(second, "r_type=pre-push&vendor_id=V7"), QJsonValue(true));
    const QJsonArray kept = second.adminGet("/__admin/access_requests").value("requests").toArray();
    // Exactly one entry means that the restart neither lost the answer nor recorded it again.
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.at(0)["r_type"], QJsonValue("pre-geo"));
    EXPECT_EQ(kept.at(0)["result"], QJsonValue(false));
}
