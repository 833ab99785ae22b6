// The transport and the client against the real stand-in server (and, where a foreign host or an
// unusual answer is needed, a recording peer on another loopback port).
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/NetworkAPI.h"
#include "Veltmoor/Network/ViewModelError.h"
#include "platform/core/Dispatch.h"
#include "platform/net/UrlError.h"
#include "platform/ui/Device.h"

#include "support/LoopbackHttpServer.h"
#include "support/NetworkTestSupport.h"
#include "support/PostedWork.h"
#include "support/StandInServer.h"

#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testsupport::LoopbackHttpServer;

// A file-scope list, because a Qt message handler is a plain function pointer and cannot reach the
// fixture. SetUp empties it, so a line logged in an earlier test cannot satisfy a later one.
QStringList g_debugLines;

// Stands in for the Qt message handler while a test runs. It keeps the client's debug lines and
// drops every other message, so ordinary Qt warnings are not printed during these tests.
void captureDebug(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (message.startsWith(QStringLiteral("DEBUG [#")))
        g_debugLines << message;
}

class APIClientServer : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        ASSERT_TRUE(server.isRunning());
        // The root URL is a static setting that some tests point at their own peer, so it is set
        // again for each test.
        APIClient::setRootURL(server.rootURL());
        g_debugLines.clear();
        DebugManager::setEnabled(true);
        m_previousHandler = qInstallMessageHandler(captureDebug);
    }
    // Runs even when SetUp stopped at its assertion, so nothing here may depend on SetUp having
    // finished. The base class is torn down last, the reverse of the order in SetUp.
    void TearDown() override
    {
        qInstallMessageHandler(m_previousHandler);
        // Undoes the short timeout of the transport failure test. The setting is static and would
        // otherwise cut off slow answers in later tests.
        NetworkAPI::setTimeoutIntervalForTesting(0);
        server.clearFaults();
        NetworkTestBase::TearDown();
    }

    testsupport::StandInServer::Account makeAccount(const QString& email)
    {
        return server.createUser(
            QJsonObject { { QStringLiteral("email"), email }, { QStringLiteral("first_name"), QStringLiteral("Ann") },
                { QStringLiteral("last_name"), QStringLiteral("Lee") },
                { QStringLiteral("password"), QStringLiteral("correct horse") } });
    }

    // Signs in without a log-in request: the user is built from the server's record and handed
    // straight to the shared UserManager. The token is set separately and before the hand-over, so
    // the current user has it from the start.
    void signInAs(const testsupport::StandInServer::Account& account)
    {
        auto user = std::make_shared<User>(account.user);
        user->setAuthToken(account.token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    }

    // Everything one ordinary request reported.
    struct Result
    {
        // Counts rather than flags, so a handler called twice shows up as 2 and not as a plain
        // yes.
        int successes = 0;
        int failures = 0;
        NetworkAPI::Response response;
        NetworkAPI::ErrorResponse failure;
        // Both flags start true and are combined with &=, so a single wrong call makes them false
        // for good. They also stay true when no handler ran, so they mean something only once
        // done() holds.
        bool returnedBeforeHandler = true;
        bool onMainThread = true;
    };

    // Sends a request through the transport directly, past the verbs of APIClient, and returns at
    // once. The handlers share ownership of the result, so one that arrives after the test has
    // stopped waiting still writes to live memory.
    std::shared_ptr<Result> send(platform::HttpMethod method, const QString& url, bool returnData = false,
        NetworkAPI::RequestHandle* handle = nullptr)
    {
        auto result = std::make_shared<Result>();
        // Becomes true only after makeRequest has returned. A handler run from inside that call
        // would read false and so clear returnedBeforeHandler.
        auto returned = std::make_shared<bool>(false);
        auto made = NetworkAPI::sharedAPI().makeRequest(
            method, url, std::nullopt, std::nullopt, returnData,
            [result, returned](const NetworkAPI::Response& response) {
                ++result->successes;
                result->response = response;
                result->returnedBeforeHandler &= *returned;
                result->onMainThread &= platform::isMainThread();
            },
            [result, returned](const NetworkAPI::ErrorResponse& failure) {
                ++result->failures;
                result->failure = failure;
                result->returnedBeforeHandler &= *returned;
                result->onMainThread &= platform::isMainThread();
            });
        *returned = true;
        if (handle)
            *handle = made;
        return result;
    }

    // True after the first report of either kind. It does not show that no second one follows;
    // tests that care run the posted work afterwards and then check the counts.
    static bool done(const std::shared_ptr<Result>& result) { return result->successes + result->failures > 0; }

    QString breadcrumbText() const { return crashReporter->breadcrumbs.join(QLatin1Char('\n')); }

    testsupport::StandInServer server;

private:
    // Stays null if SetUp stops before installing the capture. Passing null to
    // qInstallMessageHandler restores Qt's default handler, so TearDown needs no special case.
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(APIClientServer, SignedInUserGetsOwnRecordAndPictureAddress)
{
    const auto account = makeAccount(QStringLiteral("ann@example.com"));
    signInAs(account);

    // The optional tells "no answer yet" from "answered with an error"; the wait below ends on
    // either, and the check of isSuccess() then separates the two.
    std::optional<APIResponse<std::shared_ptr<User>>> state;
    APIClient::sharedClient().requestGetUserState([&](APIResponse<std::shared_ptr<User>> r) { state = r; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return state.has_value(); }));
    ASSERT_TRUE(state->isSuccess()) << state->error().description().toStdString();
    EXPECT_EQ(state->value()->email(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(state->value()->objectId(), account.id);

    std::optional<APIResponse<QString>> picture;
    APIClient::sharedClient().fetchUserImageURL(account.id, [&](APIResponse<QString> r) { picture = r; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return picture.has_value(); }));
    ASSERT_TRUE(picture->isSuccess()) << picture->error().description().toStdString();
    EXPECT_EQ(picture->value(), account.user.value(QStringLiteral("picture")).toString());

    EXPECT_TRUE(g_debugLines.join('\n').contains(QStringLiteral("--> [POST] ") + server.rootURL() + "/api/user/show"));
    EXPECT_TRUE(breadcrumbText().contains(QStringLiteral("Receiving SUCCESSFUL server response")));
    // The request needed the token to succeed, yet the token must not show up in the crash
    // reporter's trail. Successful requests also leave no analytics event.
    EXPECT_FALSE(breadcrumbText().contains(account.token));
    EXPECT_TRUE(analytics->events.isEmpty());
}

// A successful answer is recorded by its request, status, size and time, never by its contents: the
// user record the answer carries (an e-mail address here) reaches no breadcrumb.
TEST_F(APIClientServer, ASuccessfulAnswerIsRecordedByItsSizeAndTimeNotItsContents)
{
    const auto account = makeAccount(QStringLiteral("record@example.com"));
    signInAs(account);
    std::optional<APIResponse<std::shared_ptr<User>>> state;
    APIClient::sharedClient().requestGetUserState([&](APIResponse<std::shared_ptr<User>> r) { state = r; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return state.has_value(); }));
    ASSERT_TRUE(state->isSuccess());

    QString record;
    // The last matching breadcrumb wins. If none matches, the record stays empty and the pattern
    // below fails, so a missing breadcrumb cannot pass the test.
    for (const QString& crumb : crashReporter->breadcrumbs) {
        if (crumb.contains(QStringLiteral("/api/user/show")))
            record = crumb;
    }
    // Anchored at both ends, so any text after the time, such as a piece of the body, breaks the
    // match. A tail of "POST 200, 512 bytes in 7 ms" fits, while "0 bytes" does not because the
    // size must start with 1 to 9. The \S* after the path leaves room for a query.
    static const QRegularExpression shape(QStringLiteral(
        R"(^Receiving SUCCESSFUL server response from request url \S+/api/user/show\S*, response: POST 200, [1-9]\d* bytes in \d+ ms$)"));
    EXPECT_TRUE(shape.match(record).hasMatch()) << record.toStdString();
    EXPECT_FALSE(record.contains(QStringLiteral("record@example.com")));
    EXPECT_FALSE(record.contains(account.token));
}

TEST_F(APIClientServer, RefusedOrMissingTokenIsTheServersError)
{
    // The empty string stands for no token at all: that pass skips signIn and sends the request as
    // a guest.
    for (const QString& token : { QStringLiteral("not-a-token"), QString() }) {
        SCOPED_TRACE(token.toStdString());
        // Ends the session of the pass before, so the guest pass does not go out with
        // "not-a-token".
        UserManager::sharedManager().logoutCurrentUser();
        if (!token.isEmpty())
            signIn(token);
        std::optional<APIResponse<std::shared_ptr<User>>> state;
        APIClient::sharedClient().requestGetUserState([&](APIResponse<std::shared_ptr<User>> r) { state = r; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return state.has_value(); }));
        ASSERT_TRUE(state->isError());
        EXPECT_EQ(state->error().domain, ViewModelError::domain);
        // The HTTP status is kept as the error code, under the client's own error domain rather
        // than a transport one.
        EXPECT_EQ(state->error().code, 401);
        EXPECT_FALSE(state->error().localizedDescription().isEmpty());
    }
}

TEST_F(APIClientServer, PictureAddressOfAnotherOrOddIdentifierIsRefused)
{
    const auto ann = makeAccount(QStringLiteral("ann@example.com"));
    const auto bob = makeAccount(QStringLiteral("bob@example.com"));
    signInAs(ann);
    // Three ways to ask for the wrong record: another user's id, an id that climbs out of its path
    // segment, and one that starts with the caller's own id but, once "/../" is collapsed, ends at
    // the other user's.
    for (const QString& id : { bob.id, QStringLiteral("../") + ann.id, ann.id + QStringLiteral("/../") + bob.id }) {
        SCOPED_TRACE(id.toStdString());
        std::optional<APIResponse<QString>> picture;
        APIClient::sharedClient().fetchUserImageURL(id, [&](APIResponse<QString> r) { picture = r; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return picture.has_value(); }));
        ASSERT_TRUE(picture->isError());
        // Either refusal will do, since an odd identifier may be rejected as forbidden or simply
        // match no route.
        EXPECT_TRUE(picture->error().code == 403 || picture->error().code == 404) << picture->error().code;
    }
}

// The permission pre-prompt's two calls, as a guest: "pre-geo" is asked until this device answered it,
// the answer is kept under the device's vendor identifier and nobody's account, and an answer that is
// not a Boolean is a failure, never a yes.
TEST_F(APIClientServer, ThePrePromptIsAskedUntilThisDeviceAnswered)
{
    UserManager::sharedManager().logoutCurrentUser();
    // Uses EXPECT instead of ASSERT because GoogleTest's fatal assertions return without a value
    // and do not compile in a lambda that returns one. The result may therefore be empty, and
    // callers test it before reading it.
    auto ask = [&] {
        std::optional<APIResponse<bool>> answer;
        APIClient::sharedClient().requestShouldShowLocationPermissionAlert(
            QStringLiteral("pre-geo"), [&](APIResponse<bool> r) { answer = r; });
        EXPECT_TRUE(testsupport::waitUntil([&] { return answer.has_value(); }));
        return answer;
    };
    const auto first = ask();
    ASSERT_TRUE(first && first->isSuccess());
    EXPECT_TRUE(first->value());

    // The device answers "no" on purpose: a refusal counts as an answer too, so the second ask
    // must come back false.
    std::optional<APIResponse<bool>> added;
    APIClient::sharedClient().updateAccessRequest(
        QStringLiteral("pre-geo"), false, [&](APIResponse<bool> r) { added = r; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return added.has_value(); }));
    ASSERT_TRUE(added->isSuccess());
    // Reads the stored requests through the server's admin route, to check what was kept and not
    // just what the client was told. Exactly one entry may exist, with a null user because nobody
    // is signed in.
    const QJsonArray kept = server.adminGet(QStringLiteral("/__admin/access_requests")).value("requests").toArray();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.at(0).toObject().value("r_type"), QJsonValue("pre-geo"));
    EXPECT_EQ(kept.at(0).toObject().value("vendor_id").toString(), platform::Device::current().identifierForVendor());
    EXPECT_EQ(kept.at(0).toObject().value("result"), QJsonValue(false));
    EXPECT_TRUE(kept.at(0).toObject().value("user_id").isNull());

    const auto second = ask();
    ASSERT_TRUE(second && second->isSuccess());
    EXPECT_FALSE(second->value());

    // A garbled body holds no Boolean. It must surface as an error, not as false, which the caller
    // could not tell from "already answered".
    server.setFault(QStringLiteral("/api/access_requests/show_pre"), QJsonObject { { "garble", true } });
    const auto garbled = ask();
    ASSERT_TRUE(garbled);
    EXPECT_TRUE(garbled->isError());
}

TEST_F(APIClientServer, VerbsJudgeTheEnvelopeAndTheStatus)
{
    const auto account = makeAccount(QStringLiteral("ann@example.com"));
    signInAs(account);

    // an object without "success" is handed on whole
    std::optional<QJsonObject> dictionary;
    APIClient::getRequest(QStringLiteral("/api/users/%1/image_url").arg(account.id),
        { .dictionaryClosure = [&](const QJsonObject& d) { dictionary = d; },
            .errorClosure = [](const platform::Error& e) { ADD_FAILURE() << e.description().toStdString(); } });
    ASSERT_TRUE(testsupport::waitUntil([&] { return dictionary.has_value(); }));
    EXPECT_TRUE(dictionary->contains(QStringLiteral("image_url")));
    EXPECT_TRUE(g_debugLines.join('\n').contains(QStringLiteral("--> [GET] ") + server.rootURL() + "/api/users/"));

    struct Case
    {
        QString path;
        QJsonObject fault;
        int expectedCode;
    };
    // The first two statuses are forced by a fault on a path that exists. The 404 needs no fault,
    // because the server has no such path.
    const Case cases[] = {
        { QStringLiteral("/api/user/show"), QJsonObject { { "status", 500 } }, 500 },
        { QStringLiteral("/api/user/show"), QJsonObject { { "status", 503 } }, 503 },
        { QStringLiteral("/api/no/such/path"), QJsonObject {}, 404 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " " + std::to_string(c.expectedCode));
        server.clearFaults();
        if (!c.fault.isEmpty())
            server.setFault(c.path, c.fault);
        std::optional<platform::Error> error;
        // Shared by all three data closures. The wait below also ends when one of them runs, so a
        // wrongly reported success fails at the count at once and does not use up the whole wait.
        int dataCalls = 0;
        APIClient::postRequest(QJsonObject {}, c.path,
            { .successClosure = [&] { ++dataCalls; },
                .dictionaryClosure = [&](const QJsonObject&) { ++dataCalls; },
                .arrayClosure = [&](const QJsonArray&) { ++dataCalls; },
                .errorClosure = [&](const platform::Error& e) { error = e; } });
        ASSERT_TRUE(testsupport::waitUntil([&] { return error.has_value() || dataCalls > 0; }));
        EXPECT_EQ(dataCalls, 0);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, c.expectedCode);
        EXPECT_FALSE(error->localizedDescription().isEmpty());
    }
}

TEST_F(APIClientServer, TransportFailuresReachTheErrorHandlerOnceWithOneEvent)
{
    const auto account = makeAccount(QStringLiteral("ann@example.com"));
    signInAs(account);
    // Short enough to expire well before the answer of the "slow" case, which the server holds
    // back for 1500 ms.
    NetworkAPI::setTimeoutIntervalForTesting(200);

    struct Case
    {
        const char* name;
        QJsonObject fault;
        std::optional<int> code; // empty: any transport code
        // A timeout has an event name of its own; the other transport failures share the general
        // one.
        QString event;
    };
    const Case cases[] = {
        { "garbled", QJsonObject { { "garble", true } }, platform::UrlError::cannotParseResponse,
            Constants::LogKeys::GeneralRequestError },
        { "dropped", QJsonObject { { "drop", true } }, std::nullopt, Constants::LogKeys::GeneralRequestError },
        { "slow", QJsonObject { { "delay_ms", 1500 } }, platform::UrlError::timedOut,
            Constants::LogKeys::RequestTimedOut },
    };
    const QString path = QStringLiteral("/api/user/show");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearFaults();
        server.setFault(path, c.fault);
        // Events and breadcrumbs pile up across the loop. Without clearing them, the second case
        // would find two events where exactly one is expected.
        analytics->events.clear();
        crashReporter->breadcrumbs.clear();

        // The marker in the query makes a leak easy to find: it must appear neither in the event's
        // URL nor in any breadcrumb below.
        const auto result
            = send(platform::HttpMethod::Post, server.rootURL() + path + QStringLiteral("?access_token=SECRETQ"));
        ASSERT_TRUE(testsupport::waitUntil([&] { return done(result); }));
        EXPECT_TRUE(testsupport::runPostedSoFar()); // nothing further may arrive
        EXPECT_EQ(result->failures, 1);
        EXPECT_EQ(result->successes, 0);
        EXPECT_TRUE(result->returnedBeforeHandler);
        EXPECT_TRUE(result->onMainThread);
        // None of these failures yields a body that could be decoded, so the error carries no
        // content.
        EXPECT_FALSE(result->failure.Content.has_value());
        if (c.code)
            EXPECT_EQ(result->failure.Error.code, *c.code);
        else
            EXPECT_LT(result->failure.Error.code, 0);

        ASSERT_EQ(analytics->events.size(), 1);
        EXPECT_EQ(analytics->events.first().name, c.event);
        const QVariantMap attributes = analytics->events.first().attributes;
        // The code is reported as text behind a "c", sign included: -5 would become "c-5".
        EXPECT_EQ(attributes.value("error_code"), QStringLiteral("c%1").arg(result->failure.Error.code));
        EXPECT_EQ(attributes.value("user_id"), account.id);
        EXPECT_FALSE(attributes.value("url").toString().contains(QStringLiteral("SECRETQ")));
        // The address passed in had no search_token, so finding one shows that the event reports
        // the URL as the transport completed it, not the caller's text.
        EXPECT_TRUE(attributes.value("url").toString().contains(QStringLiteral("search_token=")));

        EXPECT_TRUE(breadcrumbText().contains(QStringLiteral("Receiving FAILED server response")));
        EXPECT_FALSE(breadcrumbText().contains(QStringLiteral("SECRETQ")));
        EXPECT_FALSE(breadcrumbText().contains(account.token));
    }
}

TEST_F(APIClientServer, CancelledRequestFailsOnceWithTheCancelCode)
{
    // The delay keeps the request under way long enough to be cancelled before any answer arrives.
    server.setFault(QStringLiteral("/api/user/show"), QJsonObject { { "delay_ms", 800 } });
    NetworkAPI::RequestHandle handle;
    const auto result = send(platform::HttpMethod::Post, server.rootURL() + "/api/user/show", false, &handle);
    ASSERT_TRUE(handle);
    handle->cancel();
    ASSERT_TRUE(testsupport::waitUntil([&] { return done(result); }));
    // Gives a second report, for instance one from the request still winding down, the chance to
    // arrive before the counts are checked.
    EXPECT_TRUE(testsupport::runPostedSoFar());
    EXPECT_EQ(result->failures, 1);
    EXPECT_EQ(result->successes, 0);
    // Two separately defined constants name the cancel code and have to agree. The verb's check
    // below pins the number itself, -999.
    EXPECT_EQ(result->failure.Error.code, NetworkError(NetworkError::cancelled).code());
    EXPECT_EQ(result->failure.Error.code, Constants::HTTPClient::ErrorCode::Cancelled);
    ASSERT_EQ(analytics->events.size(), 1);
    EXPECT_EQ(analytics->events.first().name, Constants::LogKeys::GeneralRequestError);

    // a verb hands the cancellation to its error closure unchanged
    int errors = 0;
    int cancelledCode = 0;
    auto verbHandle = APIClient::postRequest(
        QJsonObject {}, QStringLiteral("/api/user/show"), { .errorClosure = [&](const platform::Error& e) {
            ++errors;
            cancelledCode = e.code;
        } });
    verbHandle->cancel();
    ASSERT_TRUE(testsupport::waitUntil([&] { return errors > 0; }));
    EXPECT_EQ(cancelledCode, -999);
}

TEST_F(APIClientServer, TokenNeverLeavesForAnotherOrigin)
{
    const auto account = makeAccount(QStringLiteral("ann@example.com"));
    signInAs(account);
    LoopbackHttpServer foreign;
    foreign.answer(200, R"({"ok":true})");

    // The peer has the same loopback host as the service but another port, which is enough to make
    // it a different origin. The request is allowed to go out there, only without the
    // authorization header.
    const auto direct = send(platform::HttpMethod::Get, foreign.rootURL() + QStringLiteral("/collect"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return done(direct); }));
    ASSERT_EQ(foreign.requests.size(), 1);
    EXPECT_FALSE(foreign.requests.first().hasHeader("authorization"));
    EXPECT_EQ(foreign.requests.first().header("accept"), QByteArray("application/json"));
    // The search_token is added to foreign addresses as well, unlike the user's token.
    EXPECT_TRUE(foreign.requests.first().target.startsWith("/collect?search_token="));

    // a full foreign URL given to a verb is not the service: it never reaches the foreign host
    std::optional<platform::Error> error;
    APIClient::getRequest(foreign.rootURL() + QStringLiteral("/steal"),
        { .dictionaryClosure = [](const QJsonObject&) {},
            .errorClosure = [&](const platform::Error& e) { error = e; } });
    ASSERT_TRUE(testsupport::waitUntil([&] { return error.has_value(); }));
    // Still the one direct request from above. The verb reported its error without contacting the
    // peer.
    EXPECT_EQ(foreign.requests.size(), 1);
}

TEST_F(APIClientServer, AnswerRedirectedFromAnotherOriginIsRefused)
{
    LoopbackHttpServer service;
    LoopbackHttpServer elsewhere;
    // The landing page answers with a valid success envelope, so the change of origin is the only
    // reason left for the request to fail.
    elsewhere.answer(200, R"({"success":true,"landed":true})");
    service.answer(302, "{}", { { "Location", (elsewhere.rootURL() + QStringLiteral("/landing")).toUtf8() } });
    APIClient::setRootURL(service.rootURL());

    const auto result = send(platform::HttpMethod::Get, service.rootURL() + QStringLiteral("/api/moved"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return done(result); }));
    EXPECT_EQ(result->successes, 0);
    ASSERT_EQ(result->failures, 1);
    // The refusal is reported as a transport error, although both servers answered with proper
    // HTTP.
    EXPECT_EQ(result->failure.Error.code, platform::UrlError::badServerResponse);
    ASSERT_EQ(analytics->events.size(), 1);
    EXPECT_EQ(analytics->events.first().name, Constants::LogKeys::GeneralRequestError);
}

// A redirect of a signed request to another origin is not followed, so the token never leaves.
TEST_F(APIClientServer, RedirectToAnotherOriginCarriesNoToken)
{
    LoopbackHttpServer service;
    LoopbackHttpServer elsewhere;
    elsewhere.answer(200, R"({"landed":true})");
    service.answer(302, "{}", { { "Location", (elsewhere.rootURL() + QStringLiteral("/landing")).toUtf8() } });
    APIClient::setRootURL(service.rootURL());
    signIn(QStringLiteral("tok-redirect"));

    const auto result = send(platform::HttpMethod::Get, service.rootURL() + QStringLiteral("/api/moved"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return done(result); }));
    // One request with the token at the service shows that the request really was signed; the
    // check on the other peer would mean little otherwise.
    ASSERT_EQ(service.requests.size(), 1);
    EXPECT_EQ(service.requests.first().header("authorization"), QByteArray("tok-redirect"));
    // The rule concerns the header, so it is checked on whatever requests arrived there, including
    // none.
    for (const auto& request : elsewhere.requests)
        EXPECT_FALSE(request.hasHeader("authorization")) << request.header("authorization").toStdString();
}

TEST_F(APIClientServer, RawBytesAndMaskedSuccessBreadcrumb)
{
    LoopbackHttpServer peer;
    // The uneven spacing is deliberate: JSON that had been parsed and written out again would lose
    // it, so the raw comparison holds only for the bytes as received.
    const QByteArray body = R"({ "email" : "a@b.example",  "authentication_token": "SECRETTOKEN", "n": [1, 2] })";
    peer.answer(200, body);
    APIClient::setRootURL(peer.rootURL());

    const auto raw = send(platform::HttpMethod::Get, peer.rootURL() + QStringLiteral("/raw"), true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return done(raw); }));
    ASSERT_EQ(raw->successes, 1);
    EXPECT_EQ(raw->response.data, body);
    EXPECT_EQ(raw->response.statusCode, 200);
    EXPECT_TRUE(raw->returnedBeforeHandler);

    // Without returnData the answer arrives decoded in value and data stays empty; the request
    // above asked for the bytes instead.
    const auto decoded = send(platform::HttpMethod::Get, peer.rootURL() + QStringLiteral("/decoded"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return done(decoded); }));
    EXPECT_TRUE(decoded->response.data.isEmpty());
    EXPECT_EQ(decoded->response.value.toObject().value("authentication_token"), QStringLiteral("SECRETTOKEN"));
    // The record of a successful answer tells its size, not its contents.
    EXPECT_TRUE(breadcrumbText().contains(QStringLiteral("response: GET 200, %1 bytes in ").arg(body.size())));
    EXPECT_FALSE(breadcrumbText().contains(QStringLiteral("a@b.example")));
    EXPECT_FALSE(breadcrumbText().contains(QStringLiteral("SECRETTOKEN")));
}

TEST_F(APIClientServer, BodyGoesWithAnyMethodAndExtraHeadersReplaceStandardOnes)
{
    LoopbackHttpServer service;
    service.answer(200, R"({"success":true})");
    APIClient::setRootURL(service.rootURL());

    bool answered = false;
    // The header name is given in lower case to show that the replacement ignores case. Both
    // handlers only end the wait, because the test judges what the peer recorded.
    NetworkAPI::sharedAPI().makeRequest(
        platform::HttpMethod::Get, service.rootURL() + "/api/v2/tags/tags_for_id",
        QJsonObject { { "taggable_id", 7 }, { "type", "Listing" } },
        QMap<QString, QString> { { QStringLiteral("accept"), QStringLiteral("text/plain") } }, false,
        [&](const NetworkAPI::Response&) { answered = true; },
        [&](const NetworkAPI::ErrorResponse&) { answered = true; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return answered; }));
    ASSERT_EQ(service.requests.size(), 1);
    const auto& request = service.requests.first();
    EXPECT_EQ(request.method, QByteArray("GET"));
    // Compared as parsed objects, so key order and white space in the body do not matter.
    EXPECT_EQ(
        QJsonDocument::fromJson(request.body).object(), (QJsonObject { { "taggable_id", 7 }, { "type", "Listing" } }));
    EXPECT_EQ(request.header("accept"), QByteArray("text/plain"));
    // Looks through all the headers, since a lookup by name would not reveal a standard Accept
    // header sent beside the replacement.
    int acceptHeaders = 0;
    for (const auto& header : request.headers)
        acceptHeaders += header.first.compare("accept", Qt::CaseInsensitive) == 0;
    EXPECT_EQ(acceptHeaders, 1);

    // verbs without parameters send no body; the debug line masks an access token
    bool done = false;
    APIClient::deleteRequest(QStringLiteral("/callback?access_token=SECRETD"),
        { .successClosure = [&] { done = true; }, .errorClosure = [&](const platform::Error&) { done = true; } });
    ASSERT_TRUE(testsupport::waitUntil([&] { return done; }));
    EXPECT_EQ(service.requests.last().method, QByteArray("DELETE"));
    EXPECT_TRUE(service.requests.last().body.isEmpty());
    EXPECT_TRUE(g_debugLines.join('\n').contains(QStringLiteral("--> [DELETE] ") + service.rootURL() + "/callback?"));
    EXPECT_FALSE(g_debugLines.join('\n').contains(QStringLiteral("SECRETD")));
    EXPECT_FALSE(breadcrumbText().contains(QStringLiteral("SECRETD")));
}

TEST_F(APIClientServer, UploadSendsOnlyTheTokenAndTheFormInOrder)
{
    LoopbackHttpServer service;
    service.answer(200, R"({"email":"a@b.example"})");
    APIClient::setRootURL(service.rootURL());
    signIn(QStringLiteral("tok-upload"));

    std::optional<NetworkAPI::Response> answer;
    // The fields are a list of pairs, which keeps their order. "last_name" holds a null string and
    // "company" an empty one, to prove that both are sent.
    NetworkAPI::sharedAPI().makeUploadRequest(
        platform::HttpMethod::Put, service.rootURL() + "/api/user/update",
        QList<QPair<QString, QString>> { { "first_name", "Ann" }, { "last_name", QString() },
            { "company", QStringLiteral("") }, { "phone", "555" } },
        QByteArray("JPEGBYTES"), QStringLiteral("picture"), [&](const NetworkAPI::Response& r) { answer = r; },
        [](const NetworkAPI::ErrorResponse&) { ADD_FAILURE(); });
    ASSERT_TRUE(testsupport::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->value.toObject().value("email"), QStringLiteral("a@b.example"));

    ASSERT_EQ(service.requests.size(), 1);
    const auto& request = service.requests.first();
    EXPECT_EQ(request.method, QByteArray("PUT"));
    // The target is compared whole: an upload gets no search_token, unlike the ordinary requests
    // above.
    EXPECT_EQ(request.target, QByteArray("/api/user/update"));
    EXPECT_EQ(request.header("authorization"), QByteArray("tok-upload"));
    EXPECT_NE(request.header("accept"), QByteArray("application/json"));
    EXPECT_TRUE(request.header("content-type").startsWith("multipart/form-data"));
    // The picture's part comes first even though the call names it after the fields. The check for
    // at least 0 is needed because indexOf returns -1 for a missing part, and -1 would pass as
    // "before first_name".
    const qsizetype picture = request.body.indexOf("name=\"picture\"");
    const qsizetype firstName = request.body.indexOf("name=\"first_name\"");
    const qsizetype phone = request.body.indexOf("name=\"phone\"");
    EXPECT_GE(picture, 0);
    EXPECT_LT(picture, firstName);
    EXPECT_LT(firstName, phone);
    EXPECT_TRUE(request.body.contains("filename=\"picture\""));
    EXPECT_TRUE(request.body.contains("image/jpeg"));
    EXPECT_TRUE(request.body.contains("JPEGBYTES"));
    // An emptied field goes as an empty part, whether its text is null or only empty: left out, the
    // service would keep the old value while the app counts the edit as saved.
    for (const QByteArray& name : { QByteArray("last_name"), QByteArray("company") }) {
        const qsizetype header = request.body.indexOf("name=\"" + name + "\"");
        ASSERT_GE(header, 0) << name.toStdString();
        // A blank line ends the part's headers, so its content starts 4 bytes further on. For an
        // empty part, the next bytes are already the line break and the "--" of the following
        // boundary.
        const qsizetype start = request.body.indexOf("\r\n\r\n", header);
        ASSERT_GE(start, 0);
        EXPECT_TRUE(request.body.mid(start + 4).startsWith("\r\n--")) << name.toStdString();
    }
    EXPECT_TRUE(analytics->events.isEmpty());

    // a picture without its form name is left out; an address that cannot carry a form fails at once
    answer.reset();
    // The picture's bytes are given but its form name is not, so only the phone field may be sent.
    NetworkAPI::sharedAPI().makeUploadRequest(platform::HttpMethod::Put, service.rootURL() + "/api/user/update",
        QList<QPair<QString, QString>> { { "phone", "555" } }, QByteArray("JPEGBYTES"), std::nullopt,
        [&](const NetworkAPI::Response& r) { answer = r; }, {});
    ASSERT_TRUE(testsupport::waitUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(service.requests.last().body.contains("JPEGBYTES"));

    std::optional<platform::Error> failure;
    NetworkAPI::sharedAPI().makeUploadRequest(
        platform::HttpMethod::Put, QStringLiteral("not a url"), std::nullopt, std::nullopt, std::nullopt,
        [](const NetworkAPI::Response&) { ADD_FAILURE(); },
        [&](const NetworkAPI::ErrorResponse& e) { failure = e.Error; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return failure.has_value(); }));
    // The failure still comes through the error handler, under the upload's own domain and code,
    // so callers can tell it from a network error.
    EXPECT_EQ(failure->domain, Constants::ErrorDomains::UploadRequestFailed);
    EXPECT_EQ(failure->code, 90002);
}

} // namespace
