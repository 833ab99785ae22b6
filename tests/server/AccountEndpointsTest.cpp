// Accounts on the stand-in server: sign-up, sign-in, the identity provider's callback, password
// reset mail, the closed notice and the seeded demo accounts.
#include "routes/AccountEndpoints.h"
#include "store/Database.h"
#include "seed/SampleMarketGenerator.h"
#include "Migrations.h"
#include "store/Secrets.h"
#include "ServerOptions.h"
#include "store/UserStore.h"

#include "support/StandInServer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using testsupport::StandInServer;

// Turns an object into the bytes of a request body. The tests also use it to print a body in a
// trace, where the compact form keeps it on one line.
QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Sign-in reads the address and the password from inside a "user" object, so both are nested here;
// a body without that object is refused like a wrong password.
QJsonObject credentials(const QString& email, const QString& password)
{
    return QJsonObject { { "user", QJsonObject { { "email", email }, { "password", password } } } };
}

// Takes JSON values instead of strings so that a test can send the wrong kind: 42 goes out as a
// number, and a default QJsonValue() goes out as null under its key, not as a key left out.
QJsonObject signUpForm(const QJsonValue& email, const QJsonValue& password, const QJsonValue& name)
{
    return QJsonObject { { "user", QJsonObject { { "email", email }, { "password", password }, { "name", name } } } };
}

// Every key of the user record is there with its JSON kind, whatever the account lacks.
void expectEveryRecordKey(const QJsonObject& user)
{
    // Qt reports a whole JSON number as a double too, so this asks for a number and fails on an id
    // sent as text.
    EXPECT_TRUE(user.value("id").isDouble());
    // value() gives an undefined value for a missing key, so isString() fails alike for a key that
    // is absent, null or of another kind. The checks are EXPECTs, so one run names every key that
    // is wrong.
    for (const char* key : { "email", "first_name", "last_name", "authentication_token", "role", "picture", "company",
             "phone", "login_method", "created_at", "internal_full_name" })
        EXPECT_TRUE(user.value(key).isString()) << key;
    for (const char* key : { "privileges", "brokerage_privileges", "user_flag_set" })
        EXPECT_TRUE(user.value(key).isArray()) << key;
    // An empty object passes, which is what an account without a brokerage answers.
    EXPECT_TRUE(user.value("brokerage").isObject());
}

class AccountEndpoints : public ::testing::Test
{
protected:
    // The server member is already constructed when this runs. A fatal failure here makes the test
    // body be skipped, so a server that did not start is reported once and not as a row of failed
    // requests.
    void SetUp() override { ASSERT_TRUE(server.isRunning()); }

    // Sends the path as it stands, so a caller that puts values in the query must percent-encode
    // them itself. Without a body argument an empty JSON object is sent, as the password reset
    // requests do.
    StandInServer::Reply post(const QString& path, const QJsonObject& body = {})
    {
        return server.request("POST", path, json(body), { { "content-type", "application/json" } });
    }

    // Reads the outbox through the admin route and keeps the password reset mails, so mail of
    // other kinds does not disturb the counts. A reply without "mails" gives an empty array, which
    // looks the same as no mail sent.
    QJsonArray resetMails()
    {
        QJsonArray mails;
        for (const QJsonValue& mail : server.adminGet("/__admin/outbox").value("mails").toArray()) {
            if (mail.toObject().value("kind") == QLatin1String("password_reset"))
                mails.append(mail);
        }
        return mails;
    }

    StandInServer server;
};

TEST_F(AccountEndpoints, SignUpAnswersTheRecordWithATokenThatSignsRequestsAndSignInWorksWithTheSamePassword)
{
    // The form carries stray spaces on purpose. The address must lose its trailing space but keep
    // its capitals, and the name is trimmed and split after its first word: "Nora" is the first
    // name and "van Dijk", with its inner space, the last.
    const auto created = post("/accounts", signUpForm("New.Person@Example.com ", "pass word", "  Nora   van Dijk "));
    ASSERT_EQ(created.status, 201) << created.body.toStdString();
    const QJsonObject user = created.json();
    EXPECT_EQ(user.value("email"), QLatin1String("New.Person@Example.com"));
    EXPECT_EQ(user.value("first_name"), QLatin1String("Nora"));
    EXPECT_EQ(user.value("last_name"), QLatin1String("van Dijk"));
    EXPECT_EQ(user.value("role"), QLatin1String("user"));
    EXPECT_FALSE(user.contains("password"));
    const QString token = user.value("authentication_token").toString();
    ASSERT_FALSE(token.isEmpty());

    // The token is the whole value of the authorization header, with no scheme word before it.
    const auto shown = server.request("POST", "/api/user/show", {}, { { "authorization", token.toUtf8() } });
    EXPECT_EQ(shown.status, 200);
    EXPECT_EQ(shown.json().value("email"), QLatin1String("New.Person@Example.com"));

    // Another letter case of the address is the same account; each sign-in gets a token of its own.
    const auto signedIn = post("/accounts/sign_in", credentials("new.person@example.com", "pass word"));
    ASSERT_EQ(signedIn.status, 200);
    EXPECT_EQ(signedIn.json().value("id"), user.value("id"));
    EXPECT_NE(signedIn.json().value("authentication_token").toString(), token);
    // The inequality above would also hold if sign-in answered no token at all, so the new one is
    // checked to be there as well.
    EXPECT_FALSE(signedIn.json().value("authentication_token").toString().isEmpty());
}

TEST_F(AccountEndpoints, EveryAnswerOfTheRecordHoldsEveryKeyEmptyWhereTheAccountHasNone)
{
    const auto created = post("/accounts", signUpForm("plain@example.com", "pass word", "Pia Plain"));
    ASSERT_EQ(created.status, 201) << created.body.toStdString();
    const QString token = created.json().value("authentication_token").toString();
    const auto signedIn = post("/accounts/sign_in", credentials("plain@example.com", "pass word"));
    const auto shown = server.request("POST", "/api/user/show", {}, { { "authorization", token.toUtf8() } });
    ASSERT_EQ(shown.status, 200);
    // Sign-up, sign-in and show each answer the record, and all three replies go through the same
    // checks, so a key dropped from one of them is caught even when the others still have it.
    for (const auto* reply : { &created, &signedIn, &shown }) {
        const QJsonObject user = reply->json();
        expectEveryRecordKey(user);
        // QJsonValue(QString()) is a value of string kind, so a phone that is null or missing does
        // not compare equal to it.
        EXPECT_EQ(user.value("phone"), QJsonValue(QString()));
        EXPECT_EQ(user.value("company"), QJsonValue(QString()));
        EXPECT_EQ(user.value("privileges"), QJsonArray());
        EXPECT_EQ(user.value("brokerage"), QJsonObject());
        EXPECT_EQ(user.value("internal_full_name"), QLatin1String("Pia Plain"));
    }
    // The record never tells the token again; only a sign-in answers one.
    EXPECT_EQ(shown.json().value("authentication_token"), QJsonValue(QString()));

    // An account made with only an address still answers every key.
    const auto bare = server.createUser(QJsonObject { { "email", "bare@example.com" }, { "last_name", "Bare" } });
    // This account is made through the server helper and not through sign-up, which refuses a form
    // without a name or a password. Its full name is built from the last name alone and must be
    // "Bare", with no space left from the absent first name.
    expectEveryRecordKey(bare.user);
    EXPECT_EQ(bare.user.value("first_name"), QJsonValue(QString()));
    EXPECT_EQ(bare.user.value("internal_full_name"), QLatin1String("Bare"));
}

TEST_F(AccountEndpoints, PasswordsAreStoredOnlyAsHashes)
{
    ASSERT_EQ(post("/accounts", signUpForm("hash@example.com", "plain-text-pw", "Hash Test")).status, 201);
    std::string error;
    // Opens the database file the server writes to and reads the stored row directly, because no
    // reply could show what is kept on disk.
    auto db = standin::Database::open(server.databasePath().toStdString(), error);
    ASSERT_TRUE(db) << error;
    // Accounts are looked up by email_key, not by the address as it was typed. This address is all
    // lower case, so the same text serves for both.
    auto row = db->queryOne("SELECT password_hash, doc FROM users WHERE email_key = ?", { "hash@example.com" });
    ASSERT_TRUE(row);
    // The prefix is how an encoded Argon2id hash names its algorithm. The doc column is searched
    // as well, since a sign-up form copied whole into the record would carry the password along.
    EXPECT_TRUE(row->text(0).starts_with("$argon2id$")) << row->text(0);
    EXPECT_EQ(row->text(0).find("plain-text-pw"), std::string::npos);
    EXPECT_EQ(row->text(1).find("plain-text-pw"), std::string::npos);
}

TEST_F(AccountEndpoints, SignUpRefusesBadInputAndATakenAddress)
{
    // This account has to exist before the table runs: the first case gets its 409 only because
    // the address is already taken, whatever its letter case.
    ASSERT_EQ(post("/accounts", signUpForm("taken@example.com", "secret1", "First")).status, 201);
    struct Case
    {
        const char* name;
        QJsonObject body;
        int status;
    };
    // Each body breaks one rule and is otherwise acceptable, so the status can be traced to that
    // rule. For the password, "12345" with five characters is refused while "secret1" with seven
    // is accepted elsewhere in this file.
    const Case cases[] = {
        { "address taken, other case", signUpForm("TAKEN@example.com", "secret1", "Second"), 409 },
        { "not an address", signUpForm("taken.example.com", "secret1", "Ann"), 422 },
        { "address not text", signUpForm(42, "secret1", "Ann"), 422 },
        { "password of five", signUpForm("five@example.com", "12345", "Ann"), 422 },
        { "password missing", signUpForm("nopw@example.com", QJsonValue(), "Ann"), 422 },
        { "name blank", signUpForm("noname@example.com", "secret1", "   "), 422 },
        { "no user object", QJsonObject { { "email", "flat@example.com" } }, 422 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = post("/accounts", c.body);
        EXPECT_EQ(reply.status, c.status) << reply.body.toStdString();
        EXPECT_EQ(reply.json().value("success"), QJsonValue(false));
        // The reply repeats its HTTP status in the body as text, so a 409 carries the string "409"
        // and not the number.
        EXPECT_EQ(reply.json().value("status"), QString::number(c.status));
        EXPECT_FALSE(reply.json().contains("email"));
    }
}

TEST_F(AccountEndpoints, EveryRefusedSignInLooksTheSameWhateverWasWrong)
{
    ASSERT_EQ(post("/accounts", signUpForm("ann@example.com", "right-password", "Ann Lee")).status, 201);
    // Three of these bodies name ann's address, fewer than the five failures after which an
    // address is answered 429. Adding more attempts for her here could turn the expected 401 into
    // a 429.
    const QJsonObject bodies[] = {
        credentials("ann@example.com", "wrong-password"),
        credentials("nobody@example.com", "right-password"),
        credentials("ann@example.com", ""),
        QJsonObject { { "user", QJsonObject { { "email", "ann@example.com" } } } },
        QJsonObject {},
    };
    // Holds the body of the first refusal; every later one must match it byte for byte. A
    // difference in wording would tell a caller whether the address has an account.
    std::optional<QByteArray> firstBody;
    for (const QJsonObject& body : bodies) {
        SCOPED_TRACE(json(body).toStdString());
        const auto reply = post("/accounts/sign_in", body);
        EXPECT_EQ(reply.status, 401);
        EXPECT_FALSE(reply.json().contains("authentication_token"));
        if (!firstBody)
            firstBody = reply.body;
        EXPECT_EQ(reply.body, *firstBody);
    }
}

TEST_F(AccountEndpoints, RepeatedFailedSignInsAreSlowedPerAddressAndPerPeerButSuccessesNeverAre)
{
    // Ann's account takes the wrong guesses, while bo's shows who else is held up. The thirty good
    // sign-ins that follow outnumber both limits tried below, five failures for an address and
    // twenty for a peer, so a server that counted successes would fail there.
    ASSERT_EQ(post("/accounts", signUpForm("ann@example.com", "right-password", "Ann Lee")).status, 201);
    ASSERT_EQ(post("/accounts", signUpForm("bo@example.com", "bos-password", "Bo Lee")).status, 201);
    // Signing in again and again is never slowed: only failures count.
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(post("/accounts/sign_in", credentials("ann@example.com", "right-password")).status, 200) << i;

    // Five wrong guesses for one address; after them even the right password waits, with a clear
    // answer saying how long.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(post("/accounts/sign_in", credentials("Ann@Example.com ", "guess" + QString::number(i))).status, 401);
    const StandInServer::Reply slowed = post("/accounts/sign_in", credentials("ann@example.com", "right-password"));
    EXPECT_EQ(slowed.status, 429);
    EXPECT_EQ(slowed.json().value("success"), QJsonValue(false));
    EXPECT_EQ(slowed.json().value("status"), QLatin1String("429"));
    EXPECT_TRUE(slowed.json().value("error").toString().contains("try again in 15 minutes")) << slowed.body.toStdString();
    EXPECT_FALSE(slowed.json().contains("authentication_token"));
    // Another address is not held up by them.
    EXPECT_EQ(post("/accounts/sign_in", credentials("bo@example.com", "bos-password")).status, 200);

    // One peer guessing across many addresses is slowed as a whole, for addresses that exist or not.
    for (int i = 0; i < 15; ++i)
        ASSERT_EQ(post("/accounts/sign_in", credentials(QStringLiteral("nobody%1@example.com").arg(i), "guess")).status,
            401);
    // Five guesses for ann and fifteen for unknown addresses make twenty failures from this peer,
    // each still answered 401. Bo has no failure of his own and signed in a moment ago, so only
    // the count for the peer can refuse him now.
    EXPECT_EQ(post("/accounts/sign_in", credentials("bo@example.com", "bos-password")).status, 429);
}

TEST_F(AccountEndpoints, IdentityProviderTokenInTheBodySignsInItsOneAccountAndOtherTokensAreRefused)
{
    const QString path = QStringLiteral("/accounts/auth/google_oauth2_access_token/callback");
    const QString token = QString::fromLatin1(testsupport::kIdentityToken);
    const auto first = post(path, { { "access_token", token } });
    ASSERT_EQ(first.status, 201) << first.body.toStdString();
    // The request carries nothing but the token, so the address of the account can only come from
    // the server's own constant.
    EXPECT_EQ(first.json().value("email"), QLatin1String(standin::kLocalIdentityEmail));
    EXPECT_EQ(first.json().value("login_method"), QLatin1String("google"));
    EXPECT_FALSE(first.json().value("authentication_token").toString().isEmpty());

    // Again: the same account, not a second one.
    const auto again = post(path, { { "access_token", token } });
    // Status tells the two cases apart: 201 when the callback makes the account, 200 when it finds
    // it.
    ASSERT_EQ(again.status, 200);
    EXPECT_EQ(again.json().value("id"), first.json().value("id"));

    // Besides texts that are not the token, the list holds a null, a number and an array wrapping
    // the right token. The value must itself be the matching string; one that merely contains it
    // is refused.
    const QJsonValue refusedTokens[] = { "", "local-identity-token-2", "local-identity-toke", "LOCAL-IDENTITY-TOKEN",
        QJsonValue::Null, 12, QJsonArray { token } };
    for (const QJsonValue& refused : refusedTokens) {
        // QJsonDocument holds only an object or an array at its top, so the single value is
        // wrapped in an array to be printed.
        SCOPED_TRACE(QJsonDocument(QJsonArray { refused }).toJson(QJsonDocument::Compact).toStdString());
        const auto reply = post(path, { { "access_token", refused } });
        EXPECT_EQ(reply.status, 401);
        EXPECT_FALSE(reply.json().contains("email"));
    }
}

// An address is written down by logs, proxies and browser histories: a token in one is refused, even
// the right one, even with the body's beside it, and signs nobody in.
TEST_F(AccountEndpoints, IdentityProviderTokenInTheAddressIsRefused)
{
    const QString path = QStringLiteral("/accounts/auth/google_oauth2_access_token/callback");
    const QString token = QString::fromLatin1(testsupport::kIdentityToken);
    // The presence of the parameter decides, not its value: the last attempt leaves it blank in
    // the address, has the right token in the body and is still refused. The third puts it between
    // other parameters, one of which has a similar name.
    const std::pair<QString, QJsonObject> attempts[] = {
        { path + "?access_token=" + token, {} },
        { path + "?access_token=" + token, { { "access_token", token } } },
        { path + "?search_token=abc&access_token=" + token + "&v=1", {} },
        { path + "?access_token=", { { "access_token", token } } },
    };
    for (const auto& [target, body] : attempts) {
        SCOPED_TRACE(target.toStdString());
        const auto reply = post(target, body);
        EXPECT_EQ(reply.status, 400);
        EXPECT_EQ(reply.json().value("success"), QJsonValue(false));
        EXPECT_FALSE(reply.json().contains("authentication_token"));
    }
    // No account was made on the way.
    const auto first = post(path, { { "access_token", token } });
    // 201 is the answer that makes the account. A 200 here would mean that one of the refused
    // attempts had already made it.
    EXPECT_EQ(first.status, 201) << first.body.toStdString();
}

TEST_F(AccountEndpoints, PasswordResetAnswersAlikeForKnownAndUnknownAddressesAndMailsOnlyAccounts)
{
    ASSERT_EQ(post("/accounts", signUpForm("a+b@example.com", "secret1", "Plus Sign")).status, 201);
    // The plus sign is sent as %2B because a bare plus in a query can be read as a space, which
    // would ask for another address.
    const auto known = post("/accounts/password?email=a%2Bb%40example.com");
    const auto unknown = post("/accounts/password?email=nobody%40example.com");
    EXPECT_EQ(known.status, 200);
    // Comparing the whole object leaves no room for an extra key that would hint whether the
    // account exists.
    EXPECT_EQ(known.json(), QJsonObject({ { "success", true } }));
    EXPECT_EQ(unknown.status, known.status);
    EXPECT_EQ(unknown.body, known.body);

    const QJsonArray mails = resetMails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails.at(0).toObject().value("to"), QJsonArray { "a+b@example.com" });

    // Repeated requests still answer the same but stop adding mail.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(post("/accounts/password?email=a%2Bb%40example.com").body, known.body);
    // Six requests for this address have been made by now, one above and five in the loop, and
    // three mails exist. Two of the five were still mailed and the rest were dropped with an
    // unchanged answer.
    EXPECT_EQ(resetMails().size(), 3);

    // A malformed address may be answered differently because that is judged from its text alone
    // and says nothing about which accounts exist.
    const auto malformed = post("/accounts/password?email=not-an-address");
    EXPECT_EQ(malformed.status, 422);
    EXPECT_EQ(malformed.json().value("success"), QJsonValue(false));
}

TEST_F(AccountEndpoints, AClosedServiceAnswersItsNoticeToEveryWayIn)
{
    ASSERT_EQ(post("/accounts", signUpForm("ann@example.com", "secret1", "Ann Lee")).status, 201);
    EXPECT_EQ(server.request("GET", "/locked?version=5.2.1").json(), QJsonObject({ { "closed", false } }));

    const QJsonObject notice { { "closed", true }, { "subject", "Update needed" }, { "message", "Get 6.0" } };
    ASSERT_EQ(post("/__admin/locked", notice).status, 200);
    EXPECT_EQ(server.request("GET", "/locked").json(), notice);
    EXPECT_EQ(server.request("GET", "/locked?version=5.2.1").json(), notice);
    // Each of these requests would succeed on an open service, yet each gets the notice and
    // nothing else. The status is 200, so a client has to look at "closed" in the body before it
    // reads the reply as an account.
    for (const auto& [path, body] : std::initializer_list<std::pair<QString, QJsonObject>> {
             { "/accounts/sign_in", credentials("ann@example.com", "secret1") },
             { "/accounts", signUpForm("new@example.com", "secret1", "New") },
             { QStringLiteral("/accounts/auth/google_oauth2_access_token/callback"),
                 { { "access_token", QString::fromLatin1(testsupport::kIdentityToken) } } } }) {
        SCOPED_TRACE(path.toStdString());
        const auto reply = post(path, body);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.json(), notice);
    }

    // "closed" has to be a JSON boolean; the text "yes" is refused and not taken as true.
    EXPECT_EQ(post("/__admin/locked", { { "closed", "yes" } }).status, 400);
    ASSERT_EQ(post("/__admin/locked", { { "closed", false } }).status, 200);
    EXPECT_EQ(post("/accounts/sign_in", credentials("ann@example.com", "secret1")).status, 200);
}

// Seeding, in process: the two accounts once, and where their password comes from.
class DemoAccounts : public ::testing::Test
{
protected:
    // The order matters: the secrets library is initialised before anything is hashed, and the
    // tables are migrated before the user store works on them. Cost::Minimal keeps the many
    // password hashes of these tests cheap.
    void SetUp() override
    {
        ASSERT_TRUE(standin::Secrets::initialise());
        std::string error;
        db = standin::Database::open(dbPath(), error);
        ASSERT_TRUE(db) << error;
        ASSERT_TRUE(db->migrate(standin::schemaMigrations(), error)) << error;
        users = std::make_unique<standin::UserStore>(*db, standin::Secrets::Cost::Minimal);
    }

    std::string dbPath() const { return (dir.path() + "/market.sqlite").toStdString(); }
    // Asks the seeding code for the path, so these tests look for the file where the seed puts it.
    std::string passwordPath() const { return standin::demoPasswordPath(dbPath()); }
    // COUNT(*) without grouping always yields one row, zero included, so the result is read
    // without a check for a missing row.
    std::int64_t userCount() { return db->queryOne("SELECT COUNT(*) FROM users")->integer(0); }

    // Members are destroyed in reverse order: the user store goes before the database it was built
    // on, and the database before the directory that holds its file. Keep the declarations in this
    // order.
    testsupport::TempDir dir;
    std::unique_ptr<standin::Database> db;
    std::unique_ptr<standin::UserStore> users;
};

TEST_F(DemoAccounts, AGeneratedPasswordIsKeptForTheOwnerOnlyAndTheAccountsAreMadeOnce)
{
    std::string error;
    ASSERT_TRUE(standin::seedDemoAccounts(*db, *users, std::nullopt, passwordPath(), error)) << error;
    // The struct keyword is needed because stat is also the name of the function called below, and
    // the braces zero the fields.
    struct stat info
    {
    };
    ASSERT_EQ(::stat(passwordPath().c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions, which must be
    // exactly read and write for the owner.
    EXPECT_EQ(info.st_mode & 0777, 0600);
    QFile file(QString::fromStdString(passwordPath()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Whitespace around the password, such as a final line break, is not part of it and would make
    // the sign-ins below fail.
    const std::string password = file.readAll().trimmed().toStdString();
    EXPECT_GE(password.size(), 12u);

    auto agent = users->authenticate(standin::kDemoAgentEmail, password);
    auto client = users->authenticate(standin::kDemoClientEmail, password);
    // Both results are optional ids that are dereferenced from here on, so the test has to stop if
    // either is missing.
    ASSERT_TRUE(agent && client);
    EXPECT_EQ(users->document(*agent)->value("role"), QLatin1String("broker"));
    EXPECT_EQ(users->document(*client)->value("role"), QLatin1String("user"));
    // The agent's brokerage comes with its palette.
    EXPECT_EQ(users->document(*agent)->value("brokerage").toObject(), standin::sampleBrokerage(standin::kDemoBrokerageId));
    // The comparison above would still hold if the sample brokerage itself lost its colours, so
    // their number is checked on its own.
    EXPECT_EQ(users->document(*agent)->value("brokerage").toObject().value("colors").toObject().size(), 14);

    // A second seed adds nothing and keeps the password, even when a setting names another one. (The
    // first made a third account: the demo client's second agent.)
    EXPECT_EQ(userCount(), 3);
    ASSERT_TRUE(standin::seedDemoAccounts(*db, *users, std::string("another-password"), passwordPath(), error));
    EXPECT_EQ(userCount(), 3);
    EXPECT_TRUE(users->authenticate(standin::kDemoAgentEmail, password));

    // A client removed is made again with the kept password.
    ASSERT_TRUE(db->execute("DELETE FROM users WHERE id = ?", { *client }));
    // No password is passed, so the one in the file must be read back. A newly generated one would
    // leave the client with a different password from the agent's.
    ASSERT_TRUE(standin::seedDemoAccounts(*db, *users, std::nullopt, passwordPath(), error)) << error;
    EXPECT_TRUE(users->authenticate(standin::kDemoClientEmail, password));
}

TEST_F(DemoAccounts, TheFirstSeedGivesEachAccountThreeSavedSearchesThatLaterSeedsLeaveAlone)
{
    std::string error;
    ASSERT_TRUE(standin::seedDemoAccounts(*db, *users, std::string("chosen by the owner"), passwordPath(), error))
        << error;
    // The extra text is appended to the WHERE clause as it stands, so it has to begin with " AND".
    // The user id is bound as a parameter.
    auto count = [&](std::int64_t user, const std::string& extra = std::string()) {
        return db->queryOne("SELECT COUNT(*) FROM search_states WHERE user_id = ? AND is_saved = 1" + extra, { user })
            ->integer(0);
    };
    const auto agent = users->authenticate(standin::kDemoAgentEmail, "chosen by the owner");
    const auto client = users->authenticate(standin::kDemoClientEmail, "chosen by the owner");
    ASSERT_TRUE(agent && client);
    for (std::int64_t user : { *agent, *client }) {
        EXPECT_EQ(count(user), 3);
        EXPECT_EQ(count(user, " AND alert = 1"), 1);
        // The record is searched as text: a saved search counts when its JSON mentions
        // custom_boundaries anywhere.
        EXPECT_EQ(count(user, " AND doc LIKE '%custom_boundaries%'"), 1);
        EXPECT_EQ(count(user, " AND name IS NOT NULL"), 3);
    }

    // What a user did with them stays: a later seed adds nothing to an account that exists...
    ASSERT_TRUE(db->execute("DELETE FROM search_states WHERE user_id = ? AND alert = 1", { *agent }));
    ASSERT_TRUE(standin::seedDemoAccounts(*db, *users, std::nullopt, passwordPath(), error)) << error;
    // The deleted search was the only one with an alert, so two of three remain. A seed that
    // topped the account up would bring back the third.
    EXPECT_EQ(count(*agent), 2);
    // ...and an account made again starts with its three.
    ASSERT_TRUE(db->execute("DELETE FROM users WHERE id = ?", { *client }));
    // The password is given again because a configured one is not written to the file, and the
    // client made anew must have one the test knows.
    ASSERT_TRUE(standin::seedDemoAccounts(*db, *users, std::string("chosen by the owner"), passwordPath(), error))
        << error;
    const auto again = users->authenticate(standin::kDemoClientEmail, "chosen by the owner");
    ASSERT_TRUE(again);
    EXPECT_EQ(count(*again), 3);
    EXPECT_EQ(count(*agent), 2);
}

TEST_F(DemoAccounts, TheFirstSeedGivesEachAccountTagsOnTheMarketThatLaterSeedsLeaveAlone)
{
    // A market of plain listings (one private, which no demo tag may carry) and a few buildings.
    for (int id = 1; id <= 300; ++id)
        ASSERT_TRUE(db->execute("INSERT INTO listings (id, doc) VALUES (?, ?)",
            { std::int64_t(id), std::string(id == 3 ? R"({"private": true})" : "{}") }));
    // Listings and buildings are put in before the seed runs, since the demo tags are placed on
    // rows already in the market. Both tables use the ids 1 to 20, so a tagged item is told apart
    // only by its type together with its id.
    for (int id = 1; id <= 20; ++id)
        ASSERT_TRUE(db->execute("INSERT INTO buildings (id, doc) VALUES (?, '{}')", { std::int64_t(id) }));
    std::string error;
    ASSERT_TRUE(standin::seedDemoAccounts(*db, *users, std::string("chosen by the owner"), passwordPath(), error))
        << error;
    const auto agent = users->authenticate(standin::kDemoAgentEmail, "chosen by the owner");
    const auto client = users->authenticate(standin::kDemoClientEmail, "chosen by the owner");
    ASSERT_TRUE(agent && client);
    // Counts tagged items by the owner of the tag, which is why taggings are joined to tags. The
    // condition can name either table, t for the tagging and g for its tag.
    auto items = [&](std::int64_t user, const std::string& where) {
        return db->queryOne("SELECT COUNT(*) FROM taggings t JOIN tags g ON g.id = t.tag_id WHERE g.user_id = ?" + where,
                     { user })
            ->integer(0);
    };
    auto tags = [&](std::int64_t user, const std::string& where) {
        return db->queryOne("SELECT COUNT(*) FROM tags WHERE user_id = ?" + where, { user })->integer(0);
    };
    for (std::int64_t user : { *agent, *client }) {
        SCOPED_TRACE(user);
        EXPECT_GE(tags(user, " AND context = 'tag'"), 3);
        EXPECT_GT(items(user, " AND t.taggable_type = 'Listing'"), 0);
        EXPECT_GT(items(user, " AND t.taggable_type = 'Building'"), 0);
        // The type is part of the condition because building 3 exists too and may be tagged; only
        // listing 3 is private.
        EXPECT_EQ(items(user, " AND t.taggable_id = 3 AND t.taggable_type = 'Listing'"), 0);
        // A system tag with nothing under it, and one tag with more than a page of items.
        EXPECT_EQ(tags(user, " AND context = 'system' AND id NOT IN (SELECT tag_id FROM taggings)"), 1);
        // The inner query keeps one row for each of the user's tags with more than 50 items, and
        // the outer one counts those rows. The result must be exactly one, so a second tag of that
        // size fails as well.
        EXPECT_EQ(db->queryOne("SELECT COUNT(*) FROM (SELECT tag_id FROM taggings t JOIN tags g ON g.id = t.tag_id "
                               "WHERE g.user_id = ? GROUP BY tag_id HAVING COUNT(*) > 50)",
                      { user })
                      ->integer(0),
            1);
    }
    // The agent shares one with the demo client; the client shares none.
    EXPECT_EQ(tags(*agent, " AND client_id = " + std::to_string(*client)), 1);
    EXPECT_EQ(tags(*client, " AND client_id IS NOT NULL"), 0);

    // A tag the agent deleted stays deleted; an account made again starts with its tags.
    const std::int64_t agentTags = tags(*agent, "");
    // The deletion takes one tag from the agent, the system tag. The total checked below is
    // therefore one less, which also requires that the tag shared with the client outlives the
    // client's account.
    ASSERT_TRUE(db->execute("DELETE FROM tags WHERE user_id = ? AND context = 'system'", { *agent }));
    ASSERT_TRUE(db->execute("DELETE FROM users WHERE id = ?", { *client }));
    ASSERT_TRUE(standin::seedDemoAccounts(*db, *users, std::string("chosen by the owner"), passwordPath(), error))
        << error;
    EXPECT_EQ(tags(*agent, ""), agentTags - 1);
    const auto again = users->authenticate(standin::kDemoClientEmail, "chosen by the owner");
    ASSERT_TRUE(again);
    EXPECT_GE(tags(*again, " AND context = 'tag'"), 3);
}

TEST_F(DemoAccounts, AConfiguredPasswordIsUsedAndNotWrittenDown)
{
    std::string error;
    // Too short for the app's own sign-up rule: refused, nothing made.
    EXPECT_FALSE(standin::seedDemoAccounts(*db, *users, std::string("short"), passwordPath(), error));
    // The count of zero shows that the length is checked before any account is inserted, so a
    // refused seed leaves no half of the pair behind.
    EXPECT_EQ(userCount(), 0);

    ASSERT_TRUE(standin::seedDemoAccounts(*db, *users, std::string("chosen by the owner"), passwordPath(), error));
    EXPECT_TRUE(users->authenticate(standin::kDemoAgentEmail, "chosen by the owner"));
    EXPECT_TRUE(users->authenticate(standin::kDemoClientEmail, "chosen by the owner"));
    // Whoever configured the password already has it, and neither the refused seed nor the
    // successful one may leave a copy on disk.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(passwordPath())));
}

TEST(DemoPasswords, AreReadableAndDiffer)
{
    // This test does not use the fixture, so it has to initialise the secrets library itself.
    ASSERT_TRUE(standin::Secrets::initialise());
    const std::string first = standin::generateReadablePassword();
    EXPECT_NE(first, standin::generateReadablePassword());
    // The allowed characters leave out i, l, o, 0 and 1, which are easily misread for one another,
    // and all capitals.
    for (char c : first)
        EXPECT_TRUE(std::string("abcdefghjkmnpqrstuvwxyz23456789-").find(c) != std::string::npos) << c;
    // ":memory:" is SQLite's name for a database without a file, so there is no place beside it to
    // keep a password.
    EXPECT_EQ(standin::demoPasswordPath(":memory:"), "");
}

TEST(DemoPasswordOption, IsTakenAsGivenAndNeverEmpty)
{
    std::string error;
    auto options = ServerOptions::parse({ "--db", "d", "--seed", "--demo-password", "two words" }, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->demoPassword, std::optional<std::string>("two words"));
    // Leaving the option out is valid and yields an unset value, the state in which seeding
    // generates a password. The two calls below give the option without a usable value, and there
    // the whole parse fails.
    EXPECT_FALSE(ServerOptions::parse({ "--db", "d" }, error)->demoPassword);
    EXPECT_FALSE(ServerOptions::parse({ "--db", "d", "--demo-password", "" }, error));
    EXPECT_FALSE(ServerOptions::parse({ "--db", "d", "--demo-password" }, error));
}

TEST(DemoAccountsServer, SeedingServerKeepsThePasswordBesideItsDatabaseAndItSignsTheAgentIn)
{
    StandInServer server({ "--seed", "--seed-size", "1" });
    ASSERT_TRUE(server.isRunning());
    // The path is spelled out here and not asked of demoPasswordPath, so a change to the file's
    // name or place is noticed.
    const QString path = server.databasePath() + ".demo-password";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
    const QString password = QString::fromUtf8(file.readAll().trimmed());
    // The post helper belongs to the other fixture, so the content type is passed by hand.
    const auto reply = server.request("POST", "/accounts/sign_in",
        json(credentials(standin::kDemoAgentEmail, password)), { { "content-type", "application/json" } });
    ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    EXPECT_EQ(reply.json().value("role"), QLatin1String("broker"));
    // The agent's record is whole, the phone number included.
    expectEveryRecordKey(reply.json());
    EXPECT_EQ(reply.json().value("phone"), QLatin1String("(555) 010-4242"));
    EXPECT_EQ(reply.json().value("brokerage").toObject().value("id").toInt(), standin::kDemoBrokerageId);
}

} // namespace
