/*
 * Drives HttpTransport against servers on the local machine and checks both what the server
 * received and what the completion was handed. A typical test sets the server's answer, sends a
 * request, waits until a shared Outcome counts a call and then compares. The transport's own
 * failures arrive in errorCode, while an HTTP error status is a normal answer with errorCode 0.
 * Stalled answers hold requests open for the tests of cancelling, time-outs and teardown, and the
 * last tests cancel at many different moments to show that a request ends once and the connections
 * stay usable.
 */
#include "platform/net/HttpTransport.h"
#include "platform/core/Dispatch.h"
#include "platform/net/UrlError.h"

#include "support/LoopbackHttpServer.h"
#include "support/PostedWork.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QElapsedTimer>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QThread>

using namespace platform;
using testsupport::CannedResponse;
using testsupport::LoopbackHttpServer;
using testsupport::ReceivedRequest;

namespace {

// What one completion left behind. calls is a counter and not a flag, so a completion that ran
// twice shows as 2.
struct Outcome
{
    int calls = 0;
    bool onMainThread = false;
    HttpResponse response;
};

// The returned completion holds its own share of the outcome, so one that runs after the test has
// let go of it still writes to live memory.
HttpCompletion recordInto(const std::shared_ptr<Outcome>& outcome)
{
    return [outcome](const HttpResponse& response) {
        ++outcome->calls;
        outcome->onMainThread = isMainThread();
        outcome->response = response;
    };
}

class HttpTransportTest : public ::testing::Test
{
protected:
    // If this assertion fails, the body of the test is not run, so no test waits on a server that
    // never opened.
    void SetUp() override { ASSERT_TRUE(server.isListening()); }

    // Sends and waits for the completion; lets a little more time pass to catch a second call.
    std::shared_ptr<Outcome> sendAndWait(HttpRequest request, int timeoutMs = 3000)
    {
        auto outcome = std::make_shared<Outcome>();
        // The handle that send() returns is dropped here, and the request must run to its end
        // without it.
        transport.send(std::move(request), recordInto(outcome));
        // An EXPECT, because ASSERT cannot be used in a function that returns a value. After a
        // time-out the caller gets an outcome with 0 calls and a default response, and its own
        // checks fail on that.
        EXPECT_TRUE(testsupport::waitUntil([&] { return outcome->calls > 0; }, timeoutMs));
        return outcome;
    }

    // Declared before the transport and therefore destroyed after it, so the server is still there
    // when the transport goes.
    LoopbackHttpServer server;
    HttpTransport transport;
};

TEST_F(HttpTransportTest, EveryVerbSendsItsJsonBodyAndGetsTheAnswer)
{
    // Echoes the method, so an answer that belonged to another round of the loop would not match.
    server.setHandler([](const ReceivedRequest& request) {
        return CannedResponse { 200, { { "Content-Type", "application/json" } },
            "{\"echo\":\"" + request.method + "\"}" };
    });
    // The name holds letters outside ASCII. The body is compared byte by byte, so recoding it on
    // the way would show.
    const QByteArray body = R"({"tags":[1,2],"name":"Ünïcode"})";
    const HttpMethod methods[]
        = { HttpMethod::Get, HttpMethod::Post, HttpMethod::Put, HttpMethod::Patch, HttpMethod::Delete };
    for (HttpMethod method : methods) {
        SCOPED_TRACE(httpMethodName(method).constData());
        HttpRequest request;
        request.method = method;
        request.url = server.url(QStringLiteral("/api/items?x=1&y=two"));
        request.headers = { { "Accept", "application/json" }, { "Content-Type", "application/json" } };
        request.body = body;
        request.responseMode = HttpRequest::ResponseMode::Json;
        const auto outcome = sendAndWait(request);

        ASSERT_FALSE(server.requests.isEmpty());
        // The server keeps its requests over the whole loop; the last one belongs to this round.
        const ReceivedRequest& received = server.requests.last();
        EXPECT_EQ(received.method, httpMethodName(method));
        EXPECT_EQ(received.target, "/api/items?x=1&y=two");
        EXPECT_EQ(received.body, body);
        // Asked for in lower case although it was set as Content-Type, as header names do not
        // depend on case.
        EXPECT_EQ(received.header("content-type"), "application/json");
        EXPECT_EQ(received.header("accept"), "application/json");

        EXPECT_EQ(outcome->calls, 1);
        EXPECT_EQ(outcome->response.errorCode, 0);
        EXPECT_EQ(outcome->response.statusCode, 200);
        EXPECT_EQ(outcome->response.json.toObject().value("echo").toString(), QString::fromLatin1(received.method));
        EXPECT_EQ(outcome->response.header("content-type"), "application/json");
        // Without a redirect the response reports the address that was asked for, query included.
        EXPECT_EQ(outcome->response.url, request.url);
    }
}

TEST_F(HttpTransportTest, ARequestWithoutBodySendsNone)
{
    HttpRequest request;
    // Method, body and response mode are left at their defaults, and the server is given no
    // handler; the checks below show that the default method is GET.
    request.url = server.url(QStringLiteral("/plain"));
    const auto outcome = sendAndWait(request);
    // Exactly one request: a repeated one would make it 2. The assertion also guards the index
    // below.
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].method, "GET");
    EXPECT_TRUE(server.requests[0].body.isEmpty());
    EXPECT_EQ(outcome->response.errorCode, 0);
}

TEST_F(HttpTransportTest, CompletionRunsOnTheMainThreadAfterSendReturns)
{
    server.setHandler([](const ReceivedRequest&) { return CannedResponse { 200, {}, "[]" }; });
    bool sendReturned = false;
    // Set from inside the completion. If that ran within send(), sendReturned would still be false
    // and this would become true.
    bool calledBeforeReturn = false;
    auto outcome = std::make_shared<Outcome>();
    HttpRequest request;
    request.url = server.url();
    // The flags are captured by reference, as they live until the test ends, but the outcome is
    // captured by value, as in recordInto().
    transport.send(request, [&, outcome](const HttpResponse& response) {
        calledBeforeReturn = !sendReturned;
        recordInto(outcome)(response);
    });
    sendReturned = true;
    ASSERT_TRUE(testsupport::waitUntil([&] { return outcome->calls > 0; }, 3000));
    EXPECT_FALSE(calledBeforeReturn);
    EXPECT_TRUE(outcome->onMainThread);

    // Started from a worker thread, the completion still comes back to the main thread.
    auto fromWorker = std::make_shared<Outcome>();
    WorkQueue queue;
    queue.addOperation([&](const Operation&) { transport.send(request, recordInto(fromWorker)); });
    // The main thread must keep handling its events while it waits, or a completion sent to it
    // from the worker could not run.
    ASSERT_TRUE(testsupport::waitUntil([&] { return fromWorker->calls > 0; }, 3000));
    EXPECT_TRUE(fromWorker->onMainThread);
    EXPECT_EQ(fromWorker->response.errorCode, 0);
}

TEST_F(HttpTransportTest, ErrorStatusesHandTheirStatusAndBodyUp)
{
    const int statuses[] = { 400, 401, 403, 404, 409, 422, 500, 503 };
    for (int status : statuses) {
        SCOPED_TRACE(status);
        // For 404 this gives {"success":false,"status":"404","error":"no"}, so a body left from
        // the round before would not match.
        const QByteArray body = R"({"success":false,"status":")" + QByteArray::number(status) + R"(","error":"no"})";
        // Captures status and body of this round by reference. That holds because the request is
        // answered before the round ends, and the next round sets a new handler before it sends.
        server.setHandler([&](const ReceivedRequest&) {
            return CannedResponse { status, { { "Content-Type", "application/json" } }, body };
        });
        HttpRequest request;
        request.method = HttpMethod::Post;
        request.url = server.url(QStringLiteral("/fail"));
        request.body = "{}";
        request.responseMode = HttpRequest::ResponseMode::Json;
        const auto outcome = sendAndWait(request);
        // The server did answer, so the transport reports no error; telling success from failure
        // by the status is left to the caller.
        EXPECT_EQ(outcome->response.errorCode, 0) << outcome->response.errorText.toStdString();
        EXPECT_EQ(outcome->response.statusCode, status);
        EXPECT_EQ(outcome->response.body, body);
        // JSON mode decodes the body of an error status as well, so the caller can read the
        // server's message.
        EXPECT_EQ(outcome->response.json.toObject().value("error").toString(), "no");
    }
}

TEST_F(HttpTransportTest, JsonModeAcceptsBareValuesAndRejectsOtherText)
{
    // expected matters only where expectedError is 0; in the failing rows it is left empty and not
    // compared.
    struct Case
    {
        QByteArray body;
        int status;
        int expectedError;
        QJsonValue expected;
    };
    // A top-level value need not be an object or an array, and white space around it is allowed,
    // but text after it is not: "[1]]" fails. An empty body counts as null with status 204 and as
    // a parse error with 200.
    const Case cases[] = {
        { R"("just text")", 200, 0, QJsonValue(QStringLiteral("just text")) },
        { "42", 200, 0, QJsonValue(42) },
        { "null", 200, 0, QJsonValue(QJsonValue::Null) },
        { " [1] ", 200, 0, QJsonValue(QJsonArray { 1 }) },
        { "", 204, 0, QJsonValue(QJsonValue::Null) },
        { "<html>oops</html>", 502, UrlError::cannotParseResponse, {} },
        { "", 200, UrlError::cannotParseResponse, {} },
        { "1, 2", 200, UrlError::cannotParseResponse, {} },
        { "[1]]", 200, UrlError::cannotParseResponse, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.constData());
        server.setHandler([&](const ReceivedRequest&) { return CannedResponse { c.status, {}, c.body }; });
        HttpRequest request;
        request.url = server.url();
        request.responseMode = HttpRequest::ResponseMode::Json;
        const auto outcome = sendAndWait(request);
        EXPECT_EQ(outcome->response.errorCode, c.expectedError);
        // The status survives a failed parse: the HTML page sent with 502 gives
        // cannotParseResponse and still 502.
        EXPECT_EQ(outcome->response.statusCode, c.status);
        EXPECT_EQ(outcome->response.body, c.body); // kept for the caller's log even when it is not JSON
        if (c.expectedError == 0) {
            EXPECT_EQ(outcome->response.json, c.expected);
        }
    }
}

// A caller that reads its answer from the bytes is offered only successful bodies; what it takes is
// not decoded, what it leaves is decoded as ever.
TEST_F(HttpTransportTest, ASuccessBodyReaderIsOfferedSuccessfulBodiesOnly)
{
    // takes is what the reader will return, offered whether it should be called at all. Rows with
    // takes true and offered false show that the status is looked at before the reader is.
    struct Case
    {
        int status;
        QByteArray body;
        bool takes;
        bool offered;
        int expectedError;
    };
    // The same text "not json" shows both sides: taken, it passes without being decoded; declined,
    // it goes to the JSON parser and fails. 204 is a success too, but has no body to offer.
    const Case cases[] = {
        { 200, "[1,2]", true, true, 0 },
        { 201, "not json at all", true, true, 0 }, // taken as it stands: the reader vouches for it
        { 200, "[1,2]", false, true, 0 },
        { 200, "not json", false, true, UrlError::cannotParseResponse },
        { 404, R"({"error":"no"})", true, false, 0 },
        { 500, "[1,2]", true, false, 0 },
        { 204, "", true, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << " " << c.body.constData() << " takes " << c.takes);
        server.setHandler([&](const ReceivedRequest&) { return CannedResponse { c.status, {}, c.body }; });
        // Shared with the reader, which is moved into the transport along with the request; the
        // test reads the list after the answer.
        auto offered = std::make_shared<QList<QByteArray>>();
        HttpRequest request;
        request.url = server.url();
        request.responseMode = HttpRequest::ResponseMode::Json;
        request.successBodyReader = [offered, takes = c.takes](const QByteArray& body) {
            offered->append(body);
            return takes;
        };
        const auto outcome = sendAndWait(request);
        EXPECT_EQ(outcome->response.errorCode, c.expectedError);
        // A list of one element checks two things at once: the reader was called a single time,
        // and with the whole body.
        EXPECT_EQ(*offered, c.offered ? QList<QByteArray> { c.body } : QList<QByteArray>());
        // A reader willing to take a body it was never offered has taken nothing: the 404 row
        // gives false.
        const bool taken = c.offered && c.takes;
        EXPECT_EQ(outcome->response.bodyTakenByReader, taken);
        EXPECT_EQ(outcome->response.body, c.body);
        if (taken) {
            // Undefined, as opposed to null, marks a body that was not decoded; null could be a
            // decoded value.
            EXPECT_TRUE(outcome->response.json.isUndefined());
        } else if (c.expectedError == 0 && !c.body.isEmpty()) {
            // The empty 204 body is left out of this check, and so are the rows that end in a
            // parse error.
            EXPECT_FALSE(outcome->response.json.isUndefined());
        }
    }
    // Once the request has ended, nothing of the reader is held.
    auto held = std::make_shared<int>(0);
    HttpRequest request;
    request.url = server.url();
    request.responseMode = HttpRequest::ResponseMode::Json;
    request.successBodyReader = [held](const QByteArray&) { return true; };
    server.setHandler([](const ReceivedRequest&) { return CannedResponse { 200, {}, "[]" }; });
    auto outcome = std::make_shared<Outcome>();
    // The request has to be moved in, since a copy left in this function would keep the reader and
    // hold the count at 2. The handle stays alive on purpose: even with it in hand, the reader
    // must be gone.
    const std::shared_ptr<HttpRequestHandle> handle = transport.send(std::move(request), recordInto(outcome));
    ASSERT_TRUE(testsupport::waitUntil([&] { return outcome->calls > 0; }, 3000));
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(HttpTransportTest, DataModeHandsTheBytesUnchanged)
{
    QByteArray bytes;
    // 7 has no factor in common with 256, so each run of 256 bytes holds every byte value once,
    // zero and line breaks among them. With 70000 bytes the body is also longer than 64 KiB.
    for (int i = 0; i < 70000; ++i)
        bytes.append(char(i * 7));
    server.setHandler([&](const ReceivedRequest&) { return CannedResponse { 200, {}, bytes }; });
    HttpRequest request;
    request.url = server.url(QStringLiteral("/blob"));
    const auto outcome = sendAndWait(request);
    EXPECT_EQ(outcome->response.errorCode, 0);
    // The response mode was not set, so this also shows that bytes are handed over as they are by
    // default.
    EXPECT_EQ(outcome->response.body, bytes);
}

TEST_F(HttpTransportTest, CancelEndsTheRequestOnceWithMinus999)
{
    server.setHandler([](const ReceivedRequest&) { return CannedResponse { .stall = true }; });
    HttpRequest request;
    request.url = server.url(QStringLiteral("/slow"));
    auto outcome = std::make_shared<Outcome>();
    auto handle = transport.send(request, recordInto(outcome));
    // Waits until the server has the request, so the cancel meets one that is really under way and
    // not one that has yet to leave.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !server.requests.isEmpty(); }, 3000));

    handle->cancel();
    EXPECT_EQ(outcome->calls, 0); // never from inside cancel()
    EXPECT_TRUE(handle->isCancelled());
    ASSERT_TRUE(testsupport::waitUntil([&] { return outcome->calls > 0; }, 3000));
    handle->cancel(); // a second cancel changes nothing
    // Gives a second completion the time to arrive; without this wait the count of 1 would prove
    // little.
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(outcome->response.errorCode, UrlError::cancelled);
    EXPECT_TRUE(outcome->onMainThread);
}

TEST_F(HttpTransportTest, CancelBeforeTheRequestLeavesAndCancelWithoutCompletion)
{
    server.setHandler([](const ReceivedRequest&) { return CannedResponse { .stall = true }; });
    HttpRequest request;
    request.url = server.url();

    auto early = std::make_shared<Outcome>();
    // The returned handle is a temporary that dies at the end of this statement, and the
    // completion must still come.
    transport.send(request, recordInto(early))->cancel();
    ASSERT_TRUE(testsupport::waitUntil([&] { return early->calls > 0; }, 3000));
    EXPECT_EQ(early->response.errorCode, UrlError::cancelled);

    auto quiet = std::make_shared<Outcome>();
    auto handle = transport.send(request, recordInto(quiet));
    // Ends the request silently. The handle then reports it as finished although no completion was
    // called, so a caller cannot count on one after this.
    handle->cancelWithoutCompletion();
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_EQ(quiet->calls, 0);
    EXPECT_TRUE(handle->isFinished());
}

TEST_F(HttpTransportTest, CancelAfterTheAnswerChangesNothing)
{
    HttpRequest request;
    request.url = server.url();
    auto outcome = std::make_shared<Outcome>();
    auto handle = transport.send(request, recordInto(outcome));
    ASSERT_TRUE(testsupport::waitUntil([&] { return outcome->calls > 0; }, 3000));
    // The request has ended, so this cancel must neither call the completion again nor change its
    // result.
    handle->cancel();
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(outcome->response.errorCode, 0);
    // Tells how the request ended, not whether cancel() was ever called.
    EXPECT_FALSE(handle->isCancelled());
}

TEST_F(HttpTransportTest, AStalledServerTimesOutWithMinus1001)
{
    server.setHandler([](const ReceivedRequest&) { return CannedResponse { .stall = true }; });
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = server.url(QStringLiteral("/stall"));
    request.body = "{}";
    // Far below the 3000 ms that the test itself waits, so it is the request's own time-out that
    // ends it.
    request.timeoutMs = 200;
    QElapsedTimer timer;
    timer.start();
    const auto outcome = sendAndWait(request, 3000);
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(outcome->response.errorCode, UrlError::timedOut);
    // No answer came, so there is no status to report.
    EXPECT_EQ(outcome->response.statusCode, 0);
    // The bound is lower than the 200 ms asked for, which leaves room for coarse timers, but it
    // still catches a request that gave up at once.
    EXPECT_GE(timer.elapsed(), 150);
}

TEST_F(HttpTransportTest, AddressesThatCannotBeReachedFailWithTheirCodes)
{
    // A port that was just free: nothing listens there any more.
    quint16 closedPort = 0;
    {
        // Port 0 lets the system choose a free port. The inner block matters: leaving it destroys
        // the probe, which closes the port before the request is made.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    struct Case
    {
        QUrl url;
        int expected;
    };
    // An empty address and one without scheme or host are bad addresses, a file address is counted
    // among them, and a scheme that the transport does not speak has a code of its own.
    const Case cases[] = {
        { QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)), UrlError::cannotConnectToHost },
        { QUrl(), UrlError::badUrl },
        { QUrl(QStringLiteral("/relative/path")), UrlError::badUrl },
        { QUrl(QStringLiteral("ftp://127.0.0.1/file")), UrlError::unsupportedUrl },
        { QUrl(QStringLiteral("file:///etc/hostname")), UrlError::badUrl },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        HttpRequest request;
        request.url = c.url;
        const auto outcome = sendAndWait(request);
        // Even an address that is refused without going to the network ends through the
        // completion, once, like any other request.
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_EQ(outcome->response.errorCode, c.expected);
        EXPECT_FALSE(outcome->response.errorText.isEmpty());
    }
}

TEST_F(HttpTransportTest, MultipartSendsTheFileFirstThenTheFields)
{
    HttpRequest request;
    request.method = HttpMethod::Put;
    request.url = server.url(QStringLiteral("/profile"));
    request.headers = { { "authorization", "token-123" } };
    MultipartForm form;
    // The data holds bytes that are not text, and a line break followed by two dashes, which
    // resembles a delimiter. Only the full boundary may end the part.
    form.file = MultipartForm::File { QStringLiteral("avatar"), QStringLiteral("avatar"), "image/jpeg",
        QByteArray("\xFF\xD8\xFF\xE0jpegbytes\r\n--not-a-boundary", 32) };
    form.fields = { { QStringLiteral("first_name"), QStringLiteral("Zoë") },
        { QStringLiteral("last_name"), QStringLiteral("O\"Neil") } };
    request.multipart = form;
    const auto outcome = sendAndWait(request);
    EXPECT_EQ(outcome->response.errorCode, 0);

    ASSERT_EQ(server.requests.size(), 1);
    const ReceivedRequest& received = server.requests[0];
    EXPECT_EQ(received.method, "PUT");
    EXPECT_EQ(received.header("authorization"), "token-123");
    const QByteArray contentType = received.header("content-type");
    ASSERT_TRUE(contentType.startsWith("multipart/form-data; boundary=")) << contentType.constData();
    // Skips the 9 characters of "boundary=". The value may stand in quotes, which are not part of
    // the delimiter, so they are removed next.
    QByteArray boundary = contentType.mid(contentType.indexOf("boundary=") + 9);
    boundary.replace('"', "");

    // Split the body on its delimiter lines.
    QList<QByteArray> parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype from = received.body.indexOf(delimiter);
    ASSERT_GE(from, 0);
    // from stands on a delimiter at the top of each round. With boundary B and the body "--B CRLF
    // H CRLF CRLF X CRLF --B--", from goes from 0 to 3, next is 11, and the part is the 6 bytes
    // from 5 on. from then becomes 13, and after the second delimiter the two dashes end the loop.
    for (;;) {
        from += delimiter.size();
        if (received.body.mid(from, 2) == "--")
            break;
        const qsizetype next = received.body.indexOf("\r\n" + delimiter, from);
        // If the closing delimiter were missing, next would be -1; the assertion then leaves the
        // test, where the loop would otherwise go on from a wrong place.
        ASSERT_GT(next, from);
        parts.append(received.body.mid(from + 2, next - from - 2));
        // Steps over the line break before the delimiter, so that from is on the delimiter itself
        // again.
        from = next + 2;
    }
    ASSERT_EQ(parts.size(), 3);
    // A blank line parts the headers from the content. Both helpers look for the first one, so
    // blank lines within the content stay in it.
    const auto headersOf = [](const QByteArray& part) { return part.left(part.indexOf("\r\n\r\n")); };
    const auto bodyOf = [](const QByteArray& part) { return part.mid(part.indexOf("\r\n\r\n") + 4); };
    EXPECT_TRUE(headersOf(parts[0]).contains(R"(form-data; name="avatar"; filename="avatar")"));
    EXPECT_TRUE(headersOf(parts[0]).contains("Content-Type: image/jpeg"));
    EXPECT_EQ(bodyOf(parts[0]), form.file->data);
    EXPECT_TRUE(headersOf(parts[1]).contains(R"(name="first_name")"));
    // Field values travel as UTF-8 bytes.
    EXPECT_EQ(bodyOf(parts[1]), QStringLiteral("Zoë").toUtf8());
    EXPECT_TRUE(headersOf(parts[2]).contains(R"(name="last_name")"));
    // The quote in the value arrives unescaped, since the content of a part, unlike the names in
    // its headers, is not quoted.
    EXPECT_EQ(bodyOf(parts[2]), "O\"Neil");
}

TEST_F(HttpTransportTest, HeadersThatWouldSplitTheRequestAreDropped)
{
    HttpRequest request;
    request.url = server.url();
    // Written out as it stands, the second value would end its line and begin a header of its own.
    request.headers = { { "X-Good", "fine" }, { "X-Bad", "a\r\nX-Injected: yes" }, { "", "empty name" } };
    sendAndWait(request);
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].header("x-good"), "fine");
    // The header is dropped as a whole: not even the "a" before the line break is sent. The
    // request itself still goes out with the headers that are fit to send.
    EXPECT_TRUE(server.requests[0].header("x-bad").isEmpty());
    EXPECT_TRUE(server.requests[0].header("x-injected").isEmpty());
}

TEST_F(HttpTransportTest, RedirectsAreFollowedAndTheFinalUrlReported)
{
    server.setHandler([this](const ReceivedRequest& request) {
        // The first request is sent on to /new with a full address; the second, for any other
        // path, gets the body.
        if (request.target == "/old")
            return CannedResponse { 302, { { "Location", server.url(QStringLiteral("/new")).toEncoded() } }, {} };
        return CannedResponse { 200, {}, "here" };
    });
    HttpRequest request;
    request.url = server.url(QStringLiteral("/old"));
    const auto outcome = sendAndWait(request);
    EXPECT_EQ(outcome->response.errorCode, 0);
    EXPECT_EQ(outcome->response.body, "here");
    // The address in the response is that of the last hop, not the /old that was asked for.
    EXPECT_EQ(outcome->response.url.path(), "/new");
}

} // namespace

namespace {

TEST(HttpTransportLifetimeTest, DestroyingTheTransportDropsItsRequests)
{
    // Lives in the outer scope, so it is still running when the transport is destroyed and the
    // requests cannot end because the server went away.
    LoopbackHttpServer server;
    server.setHandler([](const ReceivedRequest&) { return CannedResponse { .stall = true }; });
    auto outcome = std::make_shared<Outcome>();
    std::shared_ptr<HttpRequestHandle> handle;
    // What the completion holds: here the holder of the request's own handle, as a pending update
    // keeps the request it waits for.
    struct Holder
    {
        std::shared_ptr<HttpRequestHandle> request;
    };
    auto holder = std::make_shared<Holder>();
    // A weak reference watches the holder without keeping it alive.
    const std::weak_ptr<Holder> held = holder;
    {
        HttpTransport transport;
        HttpRequest request;
        request.url = server.url();
        // Two requests are sent: this one has its handle kept by the test, the next one has its
        // handle kept by its own completion.
        handle = transport.send(request, recordInto(outcome));
        // The completion owns the holder and the holder owns the handle. Unless the completion is
        // let go when the request ends, the two could keep each other alive.
        holder->request = transport.send(request,
            [holder, record = recordInto(outcome)](const HttpResponse& response) { record(response); });
        // From here on the completion has the only strong reference, so held tells whether the
        // completion still exists.
        holder.reset();
        // Both requests have reached the server and are stalled there when the block ends.
        ASSERT_TRUE(testsupport::waitUntil([&] { return server.requests.size() == 2; }));
        EXPECT_FALSE(held.expired()); // a request under way keeps its completion
    }
    // The requests ended with their session: no completion ran, and none is kept.
    EXPECT_TRUE(handle->isFinished());
    // The handle inside the holder has gone with it, so the circle was broken.
    EXPECT_TRUE(held.expired());
    // Runs the work already posted to this thread, so a completion that was queued before the
    // transport went would be counted.
    ASSERT_TRUE(testsupport::runPostedSoFar());
    EXPECT_EQ(outcome->calls, 0);
    // A handle that outlived its transport cancels nothing: its request is over.
    handle->cancel();
    ASSERT_TRUE(testsupport::runPostedSoFar());
    EXPECT_EQ(outcome->calls, 0);
}

} // namespace

// Requests to a port that refuses them, cancelled at every moment of their failing (before the refusal, while
// it comes from the network thread, after it): each ends once, as cancelled or as refused. (Qt itself prints
// "QNetworkReplyImplPrivate::error: Internal problem, this method must only be called once." for a reply
// aborted while its failure is on its way from its network thread; it fails that reply twice inside, and
// what the transport hands on is still one end.)
TEST_F(HttpTransportTest, RequestsCancelledWhileTheyFailEndOnce)
{
    QList<std::shared_ptr<Outcome>> outcomes;
    QList<std::shared_ptr<HttpRequestHandle>> handles;
    // 160 requests are ten for each of the 16 delays used below. They are sent before the first
    // cancel, so their failures are on the way while the cancels begin.
    for (int i = 0; i < 160; ++i) {
        HttpRequest request;
        request.url = QUrl(QStringLiteral("http://127.0.0.1:9/refused/%1").arg(i));
        auto outcome = std::make_shared<Outcome>();
        outcomes << outcome;
        handles << transport.send(std::move(request), recordInto(outcome));
    }
    for (int i = 0; i < handles.size(); ++i) {
        // Lets the posted work run 0 to 15 times before the cancel: request 0 is cancelled at
        // once, request 15 after 15 turns, request 16 at once again.
        for (int turn = 0; turn < i % 16; ++turn)
            testsupport::settle({ .postedSoFar = true });
        handles.at(i)->cancel();
    }
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return std::all_of(outcomes.cbegin(), outcomes.cend(), [](const auto& o) { return o->calls > 0; });
    }, 10000));
    for (const auto& outcome : outcomes) {
        // Exactly one call, whether the cancel or the refusal came first.
        EXPECT_EQ(outcome->calls, 1);
        // Which of the two codes it is depends on timing, so the test asks only that it is not a
        // success.
        EXPECT_NE(outcome->response.errorCode, 0);
    }
}


// A search field cancels its last request at each key and sends the next. Cancels that come at every moment
// of a request's life (before it leaves, while the answer is on its way from the session's network thread,
// after it came) must leave the session able to reach the host: before, a few hundred of them left each of its
// connections holding a request that never ended, and every later request waited out its time-out.
TEST(HttpTransportCancelTest, RequestsCancelledAtEveryMomentLeaveTheSessionReachingTheHost)
{
    testsupport::StandInServer standIn({ "--seed", "--seed-size", "50" });
    ASSERT_TRUE(standIn.isRunning());
    // One transport serves the whole test, because what is examined is the state that its
    // connections are left in by the requests before.
    HttpTransport transport;
    std::shared_ptr<HttpRequestHandle> last;
    // The periods 7, 13 and 2 have no common factor, so delays, sleeps and the two kinds of
    // request meet in changing combinations.
    for (int i = 0; i < 3000; ++i) {
        for (int turn = 0; turn < i % 7; ++turn)
            testsupport::settle({ .postedSoFar = true });
        // Sleeps for 0 to 1200 microseconds without handling events. The network thread goes on
        // meanwhile, so an answer can be waiting, not yet delivered, when the cancel comes.
        if (i % 13 == 0)
            QThread::usleep(300 * (i % 5));
        // There is nothing to cancel in the first round.
        if (last)
            last->cancel();
        HttpRequest request;
        // Takes turns between a POST with a JSON body and a plain GET; the number in each makes
        // the requests differ.
        if (i % 2 == 0) {
            request.method = HttpMethod::Post;
            request.url = QUrl(standIn.rootURL() + QStringLiteral("/buildings/building_typeahead"));
            request.body = QByteArray("{\"search_text\":\"") + QByteArray::number(i) + "\"}";
            request.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
        } else {
            request.url = QUrl(standIn.rootURL() + QStringLiteral("/tags?typed=%1").arg(i));
        }
        // The completion does nothing, as the outcomes of these requests are not what is tested.
        // Assigning to last also lets go of the handle before it.
        last = transport.send(std::move(request), [](const HttpResponse&) {});
        testsupport::settle({ .postedSoFar = true });
    }
    // Cancels the one request still left over, so the final request is the only one not cancelled.
    last->cancel();
    auto outcome = std::make_shared<Outcome>();
    HttpRequest request;
    request.url = QUrl(standIn.rootURL() + QStringLiteral("/tags"));
    transport.send(std::move(request), recordInto(outcome));
    ASSERT_TRUE(testsupport::waitUntil([&] { return outcome->calls > 0; }, 10000)) << "the host is no longer reached";
    // Whatever the status, having one means that the host answered, which is what is in question
    // here.
    EXPECT_NE(outcome->response.statusCode, 0);
}
