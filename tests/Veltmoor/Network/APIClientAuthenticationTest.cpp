// Signing in, up and through the identity provider, the closed-service check and the password reset,
// against the stand-in server (and a recording peer where an unusual answer is needed).
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/User/AuthenticationResponse.h"
#include "Veltmoor/User/User.h"

#include "support/LoopbackHttpServer.h"
#include "support/NetworkTestSupport.h"
#include "support/StandInServer.h"

#include <QCoreApplication>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using testsupport::LoopbackHttpServer;
using testsupport::StandInServer;

// A global because qInstallMessageHandler takes a plain function pointer, which cannot capture the
// fixture. SetUp empties it, so lines from an earlier test cannot satisfy or fail a check.
QStringList g_logLines;

// Type and context are dropped, as the checks look at the text alone. While this handler is
// installed it replaces Qt's own output, so messages are collected and not printed.
void captureMessages(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_logLines << message;
}

// The domain the tests compare against to tell an unusable answer from a transport failure.
// Connection tests assert that the domain differs from this one and do not name the transport's
// own.
const QString kParseDomain = QStringLiteral("CouldNotParseResponseError");

QJsonObject credentials(const QString& email, const QString& password)
{
    return QJsonObject { { "user", QJsonObject { { "email", email }, { "password", password } } } };
}

template<typename T> std::optional<APIResponse<T>> waitFor(std::optional<APIResponse<T>>& result)
{
    EXPECT_TRUE(testsupport::waitUntil([&] { return result.has_value(); }));
    return result;
}

class Authentication : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        // A fatal failure here leaves SetUp early and skips the test body, but TearDown still
        // runs. That is why the handler member starts as nullptr.
        ASSERT_TRUE(server.isRunning());
        APIClient::setRootURL(server.rootURL());
        g_logLines.clear();
        // Switched on before any request is made, since tests look for request lines such as "-->
        // [POST] ..." in the captured output.
        DebugManager::setEnabled(true);
        m_previousHandler = qInstallMessageHandler(captureMessages);
    }
    void TearDown() override
    {
        // Put back before the base class tears down, so messages from that stage go to the former
        // handler. If SetUp stopped before installing ours, the stored nullptr makes Qt use its
        // default handler.
        qInstallMessageHandler(m_previousHandler);
        server.clearFaults();
        // The application version is process-wide and one test sets it to 5.2.1. Clearing it keeps
        // that value out of the requests of later tests.
        QCoreApplication::setApplicationVersion(QString());
        NetworkTestBase::TearDown();
    }

    // Returns the single response of one sign-in or sign-up. The access token is left out for
    // password requests and is passed for the identity provider.
    APIResponse<AuthenticationResponse> authenticate(const QJsonObject& parameters, APIClient::AuthType type,
        const std::optional<QString>& accessToken = std::nullopt)
    {
        std::optional<APIResponse<AuthenticationResponse>> result;
        int calls = 0;
        APIClient::sharedClient().authenticateUser(
            parameters, accessToken, type, [&](APIResponse<AuthenticationResponse> r) {
                ++calls;
                result = r;
            });
        // EXPECT and not ASSERT, because gtest's fatal assertions work only in functions that
        // return void. After a timeout the code therefore goes on, and value_or below supplies a
        // default error in place of reading an empty optional.
        EXPECT_TRUE(testsupport::waitUntil([&] { return result.has_value(); }));
        // Catches a callback that ran twice before the wait ended; the optional alone would hide
        // that, as the second result would overwrite the first.
        EXPECT_EQ(calls, 1);
        return result.value_or(APIResponse<AuthenticationResponse>::error(platform::Error {}));
    }

    APIResponse<AppClosedResponse> status()
    {
        std::optional<APIResponse<AppClosedResponse>> result;
        APIClient::sharedClient().checkVeltmoorStatus([&](APIResponse<AppClosedResponse> r) { result = r; });
        EXPECT_TRUE(testsupport::waitUntil([&] { return result.has_value(); }));
        return result.value_or(APIResponse<AppClosedResponse>::error(platform::Error {}));
    }

    // Two results are layered here: isSuccess() says whether an answer was understood, and the
    // bool inside is the server's own "success" flag. A refused address is thus a success holding
    // false.
    APIResponse<bool> reset(const QString& email)
    {
        std::optional<APIResponse<bool>> result;
        APIClient::sharedClient().requestSendForgotPasswordReminder(email, [&](APIResponse<bool> r) { result = r; });
        EXPECT_TRUE(testsupport::waitUntil([&] { return result.has_value(); }));
        return result.value_or(APIResponse<bool>::error(platform::Error {}));
    }

    // Every line that left the app: console, breadcrumbs and analytics attributes.
    QString everythingLogged() const
    {
        // Joins the three sinks into one text, with attributes written as key=value, so a single
        // contains() can prove that a secret appears in none of them. The breadcrumbs and events
        // come from the base fixture's recorders.
        QStringList all = g_logLines + crashReporter->breadcrumbs;
        for (const auto& event : analytics->events) {
            all << event.name;
            for (auto it = event.attributes.begin(); it != event.attributes.end(); ++it)
                all << it.key() + QLatin1Char('=') + it.value().toString();
        }
        return all.join(QLatin1Char('\n'));
    }

    StandInServer server;

private:
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(Authentication, SignUpThenSignInGiveTheAccountWithItsToken)
{
    const QJsonObject form { { "user",
        QJsonObject { { "email", "nora@example.com" }, { "password", "secret1" }, { "name", "Nora Park" } } } };
    const auto signedUp = authenticate(form, APIClient::AuthType::signup);
    ASSERT_TRUE(signedUp.isSuccess()) << signedUp.error().description().toStdString();
    ASSERT_TRUE(signedUp.value().authenticatedUser);
    EXPECT_FALSE(signedUp.value().appClosedResponse);
    EXPECT_EQ(signedUp.value().authenticatedUser->email(), QStringLiteral("nora@example.com"));
    // The form sends one full name, "Nora Park", and the account answers with its first word as
    // the first name.
    EXPECT_EQ(signedUp.value().authenticatedUser->firstName(), QStringLiteral("Nora"));
    EXPECT_FALSE(signedUp.value().authenticatedUser->authToken().isEmpty());

    const auto signedIn = authenticate(credentials("nora@example.com", "secret1"), APIClient::AuthType::login);
    ASSERT_TRUE(signedIn.isSuccess()) << signedIn.error().description().toStdString();
    ASSERT_TRUE(signedIn.value().authenticatedUser);
    // Equal ids show that signing in found the account made above and did not create a second one.
    EXPECT_EQ(signedIn.value().authenticatedUser->objectId(), signedUp.value().authenticatedUser->objectId());
    EXPECT_FALSE(signedIn.value().authenticatedUser->authToken().isEmpty());
    EXPECT_TRUE(g_logLines.join('\n').contains("--> [POST] " + server.rootURL() + "/accounts/sign_in"));
}

// The sign-in screen tells a refusal ("Invalid email or password") from a connection failure by the
// error: a refusal is the parse error, a connection failure the transport's own.
TEST_F(Authentication, RefusalsAreTheParseErrorAndConnectionFailuresTheTransportError)
{
    // The account must exist first: "wrong password" needs a known address, and "address taken"
    // needs one that is already in use.
    ASSERT_TRUE(authenticate(
        QJsonObject {
            { "user", QJsonObject { { "email", "ann@example.com" }, { "password", "secret1" }, { "name", "Ann" } } } },
        APIClient::AuthType::signup)
                    .isSuccess());
    struct Case
    {
        const char* name;
        QJsonObject parameters;
        APIClient::AuthType type;
        std::optional<QString> token;
    };
    // Each password row has one thing wrong. "unknown address" uses a password that is valid for
    // Ann, and "wrong password" uses her address, so both kinds of refusal are shown to end in the
    // same error.
    const Case refusals[] = {
        { "wrong password", credentials("ann@example.com", "secret2"), APIClient::AuthType::login, {} },
        { "unknown address", credentials("bob@example.com", "secret1"), APIClient::AuthType::login, {} },
        { "address taken",
            QJsonObject { { "user",
                QJsonObject { { "email", "ann@example.com" }, { "password", "secret1" }, { "name", "Ann" } } } },
            APIClient::AuthType::signup, {} },
        { "unknown provider token", {}, APIClient::AuthType::google, QStringLiteral("forged") },
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.name);
        const auto result = authenticate(c.parameters, c.type, c.token);
        ASSERT_TRUE(result.isError());
        EXPECT_EQ(result.error().domain, kParseDomain);
        EXPECT_EQ(result.error().code, 90001);
    }

    // The credentials below are the right ones, so the error can come only from the dropped
    // connection and not from a refusal.
    server.setFault(QStringLiteral("/accounts/sign_in"), QJsonObject { { "drop", true } });
    const auto dropped = authenticate(credentials("ann@example.com", "secret1"), APIClient::AuthType::login);
    ASSERT_TRUE(dropped.isError());
    EXPECT_NE(dropped.error().domain, kParseDomain);
}

TEST_F(Authentication, AClosedServiceGivesItsNoticeAndTheCheckReadsBothStates)
{
    const auto open = status();
    ASSERT_TRUE(open.isSuccess()) << open.error().description().toStdString();
    EXPECT_FALSE(open.value().closed);
    EXPECT_FALSE(open.value().subject);

    const QJsonObject notice { { "closed", true }, { "subject", "Update needed" }, { "message", "Get the new app" } };
    // Closes the service through the server's admin path, directly and not through APIClient. It
    // is asserted because the remaining checks mean nothing if the service is still open.
    ASSERT_EQ(server.request("POST", "/__admin/locked", QJsonDocument(notice).toJson()).status, 200);
    const auto closed = status();
    ASSERT_TRUE(closed.isSuccess());
    EXPECT_TRUE(closed.value().closed);
    EXPECT_EQ(closed.value().subject, QStringLiteral("Update needed"));
    EXPECT_EQ(closed.value().message, QStringLiteral("Get the new app"));

    const auto signIn = authenticate(credentials("ann@example.com", "secret1"), APIClient::AuthType::login);
    // A closed service counts as a successful response that carries a notice and no user. Callers
    // must look at which of the two optionals is filled before they use authenticatedUser.
    ASSERT_TRUE(signIn.isSuccess());
    EXPECT_FALSE(signIn.value().authenticatedUser);
    ASSERT_TRUE(signIn.value().appClosedResponse);
    // toAlert() hands over a raw pointer that the caller owns, so it goes straight into a
    // unique_ptr.
    std::unique_ptr<AlertController> alert(signIn.value().appClosedResponse->toAlert());
    ASSERT_TRUE(alert);
    // Both sides are compared in upper case, which leaves the alert free to change the letter case
    // of the notice.
    EXPECT_EQ(alert->alertTitle().value_or(QString()).toUpper(), QStringLiteral("UPDATE NEEDED"));
    EXPECT_EQ(alert->message().value_or(QString()).toUpper(), QStringLiteral("GET THE NEW APP"));
    ASSERT_EQ(alert->actions().size(), 1);
}

TEST_F(Authentication, IdentityProviderTokenSignsInFromTheBodyAndIsNeverInTheAddressNorLogged)
{
    const QString token = QString::fromLatin1(testsupport::kIdentityToken);
    const auto signedIn = authenticate({}, APIClient::AuthType::google, token);
    ASSERT_TRUE(signedIn.isSuccess()) << signedIn.error().description().toStdString();
    ASSERT_TRUE(signedIn.value().authenticatedUser);
    EXPECT_EQ(signedIn.value().authenticatedUser->email(), QStringLiteral("test.user@example.com"));
    const QString authToken = signedIn.value().authenticatedUser->authToken();
    ASSERT_FALSE(authToken.isEmpty());

    // A password sign-in of the same run, so its password and answer pass through the logs too.
    ASSERT_TRUE(authenticate(
        QJsonObject { { "user",
            QJsonObject { { "email", "ann@example.com" }, { "password", "pw-in-the-body" }, { "name", "Ann" } } } },
        APIClient::AuthType::signup)
                    .isSuccess());
    // A failing answer may be logged by another path than a good one, so the same token is sent
    // once more with a 500 before the logs are gathered.
    server.setFault(QStringLiteral("/accounts/auth/google_oauth2_access_token/callback"), { { "status", 500 } });
    EXPECT_TRUE(authenticate({}, APIClient::AuthType::google, token).isError());

    const QString logged = everythingLogged();
    // This positive check comes first because the negative ones below would also pass on an empty
    // log.
    EXPECT_TRUE(logged.contains("--> [POST] " + server.rootURL() + "/accounts/auth/google_oauth2_access_token/callback"));
    EXPECT_FALSE(logged.contains(token));
    EXPECT_FALSE(logged.contains(authToken));
    EXPECT_FALSE(logged.contains(QStringLiteral("pw-in-the-body")));

    // What goes on the wire: the token, as it is, in the body beside the caller's parameters; the address
    // holds only the common items.
    LoopbackHttpServer peer;
    // The peer refuses with a 401, which is enough here: the test is after the recorded request,
    // not the answer.
    peer.answer(401, R"({"success": false, "status": "401", "error": "no"})");
    APIClient::setRootURL(peer.rootURL());
    // Holds characters with a meaning in addresses and form data (+, &, =, space, /) and a
    // non-ASCII letter, so any encoding or cutting of the token would show in the body.
    const QString odd = QStringLiteral("a+b&c= d/é");
    EXPECT_TRUE(authenticate({ { "device", "phone" } }, APIClient::AuthType::google, odd).isError());
    ASSERT_EQ(peer.requests.size(), 1);
    const QByteArray target = peer.requests.at(0).target;
    EXPECT_TRUE(target.startsWith("/accounts/auth/google_oauth2_access_token/callback?")) << target.toStdString();
    const QByteArray query = target.mid(target.indexOf('?'));
    EXPECT_FALSE(query.contains("access_token")) << target.toStdString();
    // "%2B" is the percent-encoded "+", so this finds the start of the token even if it were sent
    // under another parameter name.
    EXPECT_FALSE(query.contains("a%2Bb")) << target.toStdString();
    // Compares whole objects: the caller's "device" must survive beside the token, and any extra
    // key would fail the test.
    EXPECT_EQ(QJsonDocument::fromJson(peer.requests.at(0).body).object(),
        (QJsonObject { { "device", "phone" }, { "access_token", odd } }));
    EXPECT_FALSE(everythingLogged().contains(QStringLiteral("a+b&c")));
}

TEST_F(Authentication, AnswersAreReadByTheirShape)
{
    LoopbackHttpServer peer;
    APIClient::setRootURL(peer.rootURL());
    // The three ways an answer can end: a user, a closed notice, or the parse error. The first two
    // are both successes.
    enum class Outcome { account, notice, parseError };
    struct Case
    {
        const char* body;
        int status;
        Outcome outcome;
    };
    // The rows fix the order and strictness of reading. A string "email" wins over "closed": true;
    // "closed" must be the boolean true, not the text "true"; a subject of 3 is dropped while the
    // message is kept; an array is refused; and a 401 is an error even with a usable account in
    // its body.
    const Case cases[] = {
        { R"({"email": "x@example.com", "closed": true})", 200, Outcome::account },
        { R"({"closed": true, "subject": 3, "message": "m"})", 200, Outcome::notice },
        { R"({"closed": false})", 200, Outcome::parseError },
        { R"({"closed": "true"})", 200, Outcome::parseError },
        { R"({"email": 7})", 200, Outcome::parseError },
        { R"([{"email": "x@example.com"}])", 200, Outcome::parseError },
        { R"({"email": "x@example.com"})", 401, Outcome::parseError },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        peer.answer(c.status, c.body);
        const auto result = authenticate(credentials("x@example.com", "secret1"), APIClient::AuthType::login);
        switch (c.outcome) {
        case Outcome::account:
            ASSERT_TRUE(result.isSuccess());
            EXPECT_TRUE(result.value().authenticatedUser);
            EXPECT_FALSE(result.value().appClosedResponse);
            break;
        case Outcome::notice:
            ASSERT_TRUE(result.isSuccess());
            ASSERT_TRUE(result.value().appClosedResponse);
            EXPECT_FALSE(result.value().appClosedResponse->subject);
            EXPECT_EQ(result.value().appClosedResponse->message, QStringLiteral("m"));
            // Without a subject there is no alert, though the notice itself was read and still has
            // its message.
            EXPECT_EQ(result.value().appClosedResponse->toAlert(), nullptr);
            break;
        case Outcome::parseError:
            ASSERT_TRUE(result.isError());
            EXPECT_EQ(result.error().domain, kParseDomain);
            break;
        }
    }

    // The same for the status check, where nullopt stands for a parse error. Here "closed": false
    // is a proper answer, unlike at sign-in, while the number 1 or a missing key is not. The list
    // type is spelled out because a bare braced list of pairs cannot be deduced.
    for (const auto& [body, closed] : std::initializer_list<std::pair<const char*, std::optional<bool>>> {
             { R"({"closed": false})", false }, { R"({"closed": true, "subject": "S"})", true },
             { R"({"closed": 1})", std::nullopt }, { R"({})", std::nullopt }, { R"([])", std::nullopt } }) {
        SCOPED_TRACE(body);
        peer.answer(200, body);
        const auto result = status();
        ASSERT_EQ(result.isSuccess(), closed.has_value());
        if (closed)
            EXPECT_EQ(result.value().closed, *closed);
        else
            EXPECT_EQ(result.error().domain, kParseDomain);
    }
}

TEST_F(Authentication, StatusCheckNamesTheVersionOnlyWhenKnown)
{
    LoopbackHttpServer peer;
    peer.answer(200, R"({"closed": false})");
    APIClient::setRootURL(peer.rootURL());
    QCoreApplication::setApplicationVersion(QString());
    ASSERT_TRUE(status().isSuccess());
    QCoreApplication::setApplicationVersion(QStringLiteral("5.2.1"));
    ASSERT_TRUE(status().isSuccess());
    // Both calls reached the peer, in order: request 0 was made without a version and request 1
    // with 5.2.1.
    ASSERT_EQ(peer.requests.size(), 2);
    // The prefix proves the absence: "search_token" follows the question mark directly, so no
    // empty "version=" is sent ahead of it.
    EXPECT_TRUE(peer.requests.at(0).target.startsWith("/locked?search_token=")) << peer.requests.at(0).target.data();
    EXPECT_TRUE(peer.requests.at(1).target.startsWith("/locked?version=5.2.1&search_token="))
        << peer.requests.at(1).target.data();
}

TEST_F(Authentication, ClosedNoticeAlerts)
{
    // Subject and message are raw JSON values, so a row can hold null or a number as a server
    // answer might.
    struct Case
    {
        QJsonValue subject;
        QJsonValue message;
        std::optional<QString> title; // none: no alert
        QString text;
    };
    // The subject alone decides whether there is an alert. Without a message the alert still
    // appears with empty text; a null or numeric subject gives none, even with a message present.
    const Case cases[] = {
        { "Closed", "Come back later", QStringLiteral("CLOSED"), QStringLiteral("COME BACK LATER") },
        { "Closed", QJsonValue(), QStringLiteral("CLOSED"), QString() },
        { QJsonValue(), "Come back later", std::nullopt, QString() },
        { 3, "Come back later", std::nullopt, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The alert does not look at the flag.
        std::unique_ptr<AlertController> alert(AppClosedResponse(false, c.message, c.subject).toAlert());
        ASSERT_EQ(bool(alert), c.title.has_value());
        if (!alert)
            continue;
        // Reading *c.title is allowed here: the assertion above made the alert and the expected
        // title agree, and rows without an alert have already moved on.
        EXPECT_EQ(alert->alertTitle().value_or(QString()).toUpper(), *c.title);
        EXPECT_EQ(alert->message().value_or(QString()).toUpper(), c.text);
    }
}

TEST_F(Authentication, PasswordResetEncodesTheAddressAndReportsFailures)
{
    // The address has a plus sign on purpose. Left unencoded in a query, "a+b" is commonly decoded
    // as "a b", and the reset would look for another account.
    ASSERT_TRUE(authenticate(
        QJsonObject {
            { "user", QJsonObject { { "email", "a+b@example.com" }, { "password", "secret1" }, { "name", "Plus" } } } },
        APIClient::AuthType::signup)
                    .isSuccess());
    const auto known = reset(QStringLiteral("a+b@example.com"));
    ASSERT_TRUE(known.isSuccess()) << known.error().description().toStdString();
    EXPECT_TRUE(known.value());
    // The outbox shows the address as the server decoded it, which completes the round trip
    // through the query.
    const QJsonArray mails = server.adminGet("/__admin/outbox").value("mails").toArray();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails.at(0).toObject().value("to"), QJsonArray { "a+b@example.com" });

    // The server's refusal is its "success" false, which the screen treats like a success.
    const auto malformed = reset(QStringLiteral("not an address"));
    ASSERT_TRUE(malformed.isSuccess());
    EXPECT_FALSE(malformed.value());

    server.setFault(QStringLiteral("/accounts/password"), QJsonObject { { "drop", true } });
    const auto dropped = reset(QStringLiteral("a+b@example.com"));
    ASSERT_TRUE(dropped.isError());
    EXPECT_NE(dropped.error().domain, kParseDomain);

    server.setFault(QStringLiteral("/accounts/password"), QJsonObject { { "garble", true } });
    const auto garbled = reset(QStringLiteral("a+b@example.com"));
    ASSERT_TRUE(garbled.isError());

    LoopbackHttpServer peer;
    APIClient::setRootURL(peer.rootURL());
    // The text "true" is not accepted in place of the boolean, so this is a parse error and not a
    // successful reset.
    peer.answer(200, R"({"success": "true"})");
    const auto textual = reset(QStringLiteral("a+b@example.com"));
    ASSERT_TRUE(textual.isError());
    EXPECT_EQ(textual.error().domain, kParseDomain);
    ASSERT_EQ(peer.requests.size(), 1);
    // The address travels in the query even though the method is POST, with "+" as %2B and "@" as
    // %40. The closing "&" shows that further parameters follow it.
    EXPECT_TRUE(peer.requests.at(0).target.startsWith("/accounts/password?email=a%2Bb%40example.com&"));
    EXPECT_EQ(peer.requests.at(0).method, "POST");
}

} // namespace
