/*
 * Starts the server in the test process and drives it over loopback HTTP, through raw sockets
 * where the exact bytes or the closing of a connection matter. The first fixture covers sign-in,
 * injected faults, restarts, stopping and body handling. The second fills a world of accounts and
 * the things they own through the server's routes, then walks one table of routes against four
 * kinds of caller. That table also yields the lines compared with the route list in docs/API.md.
 * makeWorld has to run before a row's call is built, because the rows take their ids from it.
 */
#include "VeltmoorServer.h"
#include "http/RouteRefusals.h"
#include "Migrations.h"

#include "support/Slowdown.h"
#include "support/StandInServer.h"
#include "support/TestPaths.h"
#include "support/TestSupport.h"

#include "RawConnection.h"
#include "support/InProcessStandIn.h"

#include <httplib.h>
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>
#include <variant>

using standin::VeltmoorServer;
using testsupport::kIdentityToken;

namespace {

using standintest::json;

std::string body(const QJsonObject& object)
{
    return QJsonDocument(object).toJson().toStdString();
}

// What came back on a connection until the server closed it (or a guard time ran out).
struct RawAnswer
{
    std::string received;
    bool closedByServer = false;
};

// Sends the request bytes exactly as given and collects what comes back. If the socket, the
// connection or the send fails, the answer is empty with closedByServer false, so a caller can
// tell that from a server that closed without a word.
RawAnswer rawExchange(int port, const std::string& request, bool stopAtFirstAnswer = false)
{
    RawAnswer answer;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return answer;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Limits each single recv to ten seconds. When it runs out, recv fails with an error other
    // than ECONNRESET, so the loop below ends with closedByServer still false.
    timeval guard { 10, 0 };
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE
    // would end the whole test program. A partly sent request counts as a failure and nothing is
    // read.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[512];
        for (;;) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                answer.received.append(buffer, static_cast<size_t>(n));
                // Searches everything received so far and not just the last piece, because the
                // blank line that ends the headers can be split between two reads. The body may
                // not have arrived in full when this stops.
                if (stopAtFirstAnswer && answer.received.find("\r\n\r\n") != std::string::npos)
                    break;
                continue;
            }
            // Zero is an orderly close. A reset counts as a close by the server too, since a
            // connection can end that way when it is dropped abruptly.
            answer.closedByServer = n == 0 || errno == ECONNRESET;
            break;
        }
    }
    close(fd);
    return answer;
}

// The server on a thread of this process, on a free loopback port, with a temporary database.
class VeltmoorServerTest : public ::testing::Test
{
protected:
    // Plain start without extra arguments. RouteAccessTest overrides this, so its tests get a
    // server with an identity token instead.
    void SetUp() override { start({}); }

    // Also called from within a test, to restart with other arguments. The directory stays the
    // same, so accounts and tokens survive, while anything the old server held in memory is gone.
    void start(std::vector<std::string> extraArgs)
    {
        // The one before goes first: the new one opens the same database.
        server.reset();
        standintest::startServer(dir, server, extraArgs);
    }

    // Builds a new client from the current server at each call, so a call made after start() goes
    // to the new server and not to the port of the one before.
    httplib::Client client() const { return standintest::client(*server); }

    using Account = standintest::Account;
    // The password is "pw" for each account made this way; the tests that use it go on with the id
    // and token in the returned Account.
    Account createUser(const std::string& email)
    {
        return standintest::createUser(*server, { { "email", QString::fromStdString(email) }, { "password", "pw" } });
    }

    // The header holds the bare token, with no scheme word such as Bearer before it.
    static httplib::Headers auth(const std::string& token) { return { { "authorization", token } }; }

    // Installs a fault through the administration route, as a JSON object naming a path and what
    // should happen there. The assertion ends only this helper; the calling test carries on after
    // a failure.
    void setFault(const QJsonObject& fault)
    {
        auto result = client().Post("/__admin/faults", body(fault), "application/json");
        ASSERT_TRUE(result && result->status == 200) << (result ? result->body : "no answer");
    }

    // Declared before the server and so destroyed after it: the database file must outlive the
    // server that has it open.
    testsupport::TempDir dir;
    std::unique_ptr<VeltmoorServer> server;
};

} // namespace

TEST_F(VeltmoorServerTest, UserShowAnswersTheTokensUserWhateverTheRequestSays)
{
    const Account ann = createUser("ann@example.com");
    const Account bob = createUser("bob@example.com");

    // A body and query naming the other user change nothing: the token decides.
    auto result = client().Post("/api/user/show?user_id=" + std::to_string(bob.id) + "&search_token=X", auth(ann.token),
        body({ { "id", qint64(bob.id) }, { "user_id", qint64(bob.id) }, { "email", "bob@example.com" } }),
        "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200) << result->body;
    const QJsonObject user = json(result);
    EXPECT_EQ(user.value("id").toInteger(), ann.id);
    EXPECT_EQ(user.value("email").toString(), "ann@example.com");
    EXPECT_FALSE(user.contains("password"));
    // The key has to be present with this value. An absent key reads as undefined in Qt and would
    // not compare equal.
    EXPECT_EQ(user.value("authentication_token"), QJsonValue(QString()));

    struct Case
    {
        const char* name;
        httplib::Headers headers;
        int status;
    };
    // Three ways of having no valid token, which must give the same answer. The unknown one has a
    // plausible length of 64 characters, so it is turned away by the lookup and not merely for
    // looking odd.
    const Case refused[] = {
        { "no token", {}, 401 },
        { "unknown token", auth(std::string(64, 'a')), 401 },
        { "empty token", auth(""), 401 },
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        auto answer = client().Post("/api/user/show", c.headers, "", "application/json");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        // A refusal repeats its HTTP status in the body, as text and not as a number, next to a
        // boolean success.
        EXPECT_EQ(json(answer).value("status").toString(), QString::number(c.status));
        EXPECT_EQ(json(answer).value("success"), QJsonValue(false));
    }
}

// A token stands for its account while the account is there. An account's row can go without its
// tokens (a connection with foreign keys off, a file restored or edited by hand): its token then opens
// nothing and makes nothing for nobody.
TEST_F(VeltmoorServerTest, ATokenWhoseAccountIsGoneStandsForNobody)
{
    const Account gone = createUser("gone@example.com");
    const Account kept = createUser("kept@example.com");
    sqlite3* raw = nullptr;
    // A second connection to the file the running server has open, to make a change that the
    // server's own routes do not make.
    ASSERT_EQ(sqlite3_open(dir.filePath("s.sqlite").toUtf8().constData(), &raw), SQLITE_OK);
    // Waits up to ten seconds for a lock the server may hold at this moment, where the delete
    // would otherwise fail at once as busy.
    sqlite3_busy_timeout(raw, 10000);
    // SQLite keeps the foreign key switch per connection, so this affects only the raw connection
    // and leaves the server's as it was. With it off, the delete touches the users row alone.
    const std::string remove = "PRAGMA foreign_keys = OFF; DELETE FROM users WHERE id = " + std::to_string(gone.id) + ";";
    EXPECT_EQ(sqlite3_exec(raw, remove.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
    // The token row has to be there still. Without it the 401 answers below would only show that
    // an unknown token is refused, which another test covers.
    ASSERT_TRUE(server->database().queryOne("SELECT 1 FROM auth_tokens WHERE user_id = ?", { gone.id }));

    // Counted before the calls, because set_tag with add set to true makes a tag for an account
    // that exists; the count must be the same afterwards.
    const auto tagsBefore = server->database().queryOne("SELECT COUNT(*) FROM tags")->integer(0);
    const std::pair<const char*, std::string> calls[] = {
        { "/api/user/show", "" },
        { "/tags/set_tag", R"({"tag": {"type": "Listing", "id": ["101"], "name": "Orphan", "add": true}})" },
        { "/push/token", R"({"token": "ab12", "user_id": "1", "push_type": "alert", "device_id": "d"})" },
    };
    for (const auto& [path, payload] : calls) {
        SCOPED_TRACE(path);
        auto answer = client().Post(path, auth(gone.token), payload, "application/json");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 401) << answer->body;
    }
    EXPECT_EQ(server->database().queryOne("SELECT COUNT(*) FROM tags")->integer(0), tagsBefore);
    // The control: another account on the same server still gets in, so the refusals above concern
    // the missing account and not the server as a whole.
    auto still = client().Post("/api/user/show", auth(kept.token), "", "application/json");
    ASSERT_TRUE(still);
    EXPECT_EQ(still->status, 200);
}

// The identity provider's sign-in takes the token the server was started with, and none without one.
TEST_F(VeltmoorServerTest, TheIdentityProviderSignInTakesOnlyTheTokenTheServerWasGiven)
{
    const std::string path = "/accounts/auth/google_oauth2_access_token/callback";
    // Gives the status of one sign-in, or 0 when no answer came, which equals none of the expected
    // statuses.
    auto signIn = [&](const char* token) {
        auto answer = client().Post(path, body({ { "access_token", token } }), "application/json");
        return answer ? answer->status : 0;
    };
    EXPECT_EQ(signIn(kIdentityToken), 401);
    EXPECT_EQ(signIn(""), 401);
    // The restart keeps the database and changes only the accepted token. The token refused above
    // must still be refused, so only the one given on the command line counts.
    start({ "--identity-token", "a-token-of-this-run" });
    EXPECT_EQ(signIn(kIdentityToken), 401);
    // The first sign-in with the token answers 201, as for something newly made, and the repeat
    // answers 200 because the account is there by then.
    EXPECT_EQ(signIn("a-token-of-this-run"), 201);
    EXPECT_EQ(signIn("a-token-of-this-run"), 200);
}

TEST_F(VeltmoorServerTest, PictureAddressesOnlyForTheirOwner)
{
    const Account ann = createUser("ann@example.com");
    const Account bob = createUser("bob@example.com");
    const std::string own = "/api/users/" + std::to_string(ann.id) + "/image_url";

    auto result
        = client().Get(own + "?search_token=X&major_version=&minor_version=&maintenance_version=", auth(ann.token));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200) << result->body;
    const QString address = json(result).value("image_url").toString();
    EXPECT_EQ(address, QString("http://127.0.0.1:%1/api/users/%2/picture").arg(server->port()).arg(ann.id));

    // Another user's id, the caller's own id with a leading zero and a word in place of an id are
    // refused alike. With id 1 the second is /api/users/01/image_url: it has the same numeric
    // value but is not the owner's path.
    for (const std::string& other : { "/api/users/" + std::to_string(bob.id) + "/image_url",
             "/api/users/0" + std::to_string(ann.id) + "/image_url", std::string("/api/users/me/image_url") }) {
        SCOPED_TRACE(other);
        auto refused = client().Get(other, auth(ann.token));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 403);
        EXPECT_EQ(json(refused).value("status").toString(), "403");
    }
    auto anonymous = client().Get(own);
    ASSERT_TRUE(anonymous);
    EXPECT_EQ(anonymous->status, 401);

    // The address serves a real picture, without a token, as image loaders fetch it.
    auto picture = client().Get(QUrl(address).path().toStdString());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
    const QImage image = QImage::fromData(QByteArray::fromStdString(picture->body), "PNG");
    EXPECT_EQ(image.size(), QSize(16, 16));
    // An id without an account answers 404 and gets no generated picture.
    auto missing = client().Get("/api/users/987654/picture");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

TEST_F(VeltmoorServerTest, StatusAndGarbleFaultsHitTheirExactPathOnly)
{
    const Account ann = createUser("ann@example.com");
    // The fault names the path without a query, while the request below has one: the query plays
    // no part in matching a fault's path.
    setFault({ { "path", "/api/user/show" }, { "status", 500 } });

    auto failed = client().Post("/api/user/show?search_token=X", auth(ann.token), "", "application/json");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);
    // The expected object borrows the error text from the answer itself. This fixes the set of
    // keys and the other two values but leaves the wording free; the line after it makes sure that
    // there is some wording.
    EXPECT_EQ(json(failed),
        (QJsonObject { { "success", false }, { "status", "500" }, { "error", json(failed).value("error") } }));
    EXPECT_FALSE(json(failed).value("error").toString().isEmpty());
    // Another path, and the admin paths, are untouched.
    auto other = client().Get("/api/users/" + std::to_string(ann.id) + "/image_url", auth(ann.token));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200);

    // Set on the same path as the status fault. The answer is 200 again, so the new fault has
    // taken the place of the old one and does not add to it.
    setFault({ { "path", "/api/user/show" }, { "garble", true } });
    auto garbled = client().Post("/api/user/show", auth(ann.token), "", "application/json");
    ASSERT_TRUE(garbled);
    EXPECT_EQ(garbled->status, 200);
    EXPECT_FALSE(garbled->body.empty());
    QJsonParseError parseError;
    QJsonDocument::fromJson(QByteArray::fromStdString(garbled->body), &parseError);
    // The body is there, but it must not parse as JSON. This is the case of a client that gets a
    // good status with an unreadable answer.
    EXPECT_NE(parseError.error, QJsonParseError::NoError);

    // Removes the faults while the server keeps running; the same path then answers normally
    // without a restart.
    auto cleared = client().Delete("/__admin/faults");
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->status, 200);
    auto healthy = client().Post("/api/user/show", auth(ann.token), "", "application/json");
    ASSERT_TRUE(healthy);
    EXPECT_EQ(healthy->status, 200);
}

TEST_F(VeltmoorServerTest, ADroppedConnectionGetsNoAnswerAtAll)
{
    setFault({ { "path", "/api/user/show" }, { "drop", true } });
    // A raw socket shows every byte that comes back: not even a status line may.
    const RawAnswer answer = rawExchange(
        server->port(), "POST /api/user/show?search_token=X HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(answer.received, "");
    // Together with the empty text this separates a real close from a server that merely stays
    // silent, where the ten-second guard would end the read and leave this false.
    EXPECT_TRUE(answer.closedByServer);

    auto result = client().Post("/api/user/show", "", "application/json");
    EXPECT_FALSE(result);
    // The server carries on with other paths.
    auto next = client().Get("/api/users/1/picture");
    ASSERT_TRUE(next);
    // This test makes no account, so 404 is the regular answer for user 1 and shows that the
    // server still responds.
    EXPECT_EQ(next->status, 404);
}

TEST_F(VeltmoorServerTest, ADelayedPathHoldsOnlyItsOwnRequests)
{
    const Account ann = createUser("ann@example.com");
    constexpr int delayMs = 300;
    setFault({ { "path", "/api/user/show" }, { "delay_ms", delayMs } });

    // Taken before the request is launched, so the time measured at the end cannot come out
    // shorter than the delay itself.
    const auto started = std::chrono::steady_clock::now();
    auto slow = std::async(std::launch::async, [&] {
        auto result = client().Post("/api/user/show", auth(ann.token), "", "application/json");
        // The finishing time is taken in the thread that waited. Taken after slow.get() it would
        // also include the time this thread spent on other things. A status of 0 stands for no
        // answer.
        return std::make_pair(result ? result->status : 0, std::chrono::steady_clock::now());
    });
    // While that one waits, another path answers at once (so before the delayed one).
    auto quick = client().Get("/api/users/" + std::to_string(ann.id) + "/image_url", auth(ann.token));
    const auto quickDone = std::chrono::steady_clock::now();
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->status, 200);

    const auto [status, slowDone] = slow.get();
    // After the wait the request is answered normally.
    EXPECT_EQ(status, 200);
    // Compares the order of two events and not a speed: the other path only has to finish before
    // the delayed one does.
    EXPECT_LT(quickDone, slowDone);
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(slowDone - started).count(), delayMs);
}

TEST_F(VeltmoorServerTest, AdminBodiesAreChecked)
{
    struct Case
    {
        const char* name;
        std::string path;
        std::string body;
        int status;
    };
    // Missing fields, a malformed address and a body that is not JSON give 400, which keeps a
    // mistake in a test's own setup from passing unnoticed.
    const Case cases[] = {
        { "user without password", "/__admin/users", R"({"email": "x@example.com"})", 400 },
        { "user with a bad address", "/__admin/users", R"({"email": "nope", "password": "pw"})", 400 },
        { "fault without path", "/__admin/faults", R"({"status": 500})", 400 },
        { "fault not JSON", "/__admin/faults", "path=/a", 400 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = client().Post(c.path, c.body, "application/json");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        EXPECT_EQ(json(result).value("success"), QJsonValue(false));
    }
    createUser("dup@example.com");
    // The same address in other letter case is a duplicate. The status is 409 and not 400, as the
    // body itself is well formed.
    auto duplicate
        = client().Post("/__admin/users", R"({"email": "DUP@example.com", "password": "pw"})", "application/json");
    ASSERT_TRUE(duplicate);
    EXPECT_EQ(duplicate->status, 409);
}

TEST_F(VeltmoorServerTest, ReopeningTheDatabaseKeepsAccountsAndTokens)
{
    const Account ann = createUser("ann@example.com");
    // The argument has the form path:key=value. 418 is a status the picture route does not
    // otherwise give in these tests, so seeing it below proves that the fault was set from the
    // command line.
    start({ "--fault", "/api/users/1/picture:status=418" }); // same file, a fresh server
    // Opening an already migrated file must leave it at the version of the last migration, neither
    // behind nor beyond it.
    EXPECT_EQ(server->database().schemaVersion(), static_cast<int>(standin::schemaMigrations().back().version));
    auto result = client().Post("/api/user/show", auth(ann.token), "", "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(json(result).value("id").toInteger(), ann.id);
    auto picture = client().Get("/api/users/1/picture");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 418);
}

TEST_F(VeltmoorServerTest, StoppingEndsLongDelays)
{
    setFault({ { "path", "/api/user/show" }, { "delay_ms", 600000 } });
    // The port is copied into the lambda, because the server object is destroyed on another thread
    // while this request is still pending.
    auto pending = std::async(std::launch::async, [port = server->port()] {
        httplib::Client c("127.0.0.1", port);
        // Longer than the 30-second guards below, so the client's own time-out cannot be what ends
        // the request and makes the stop look prompt.
        c.set_read_timeout(60, 0);
        return c.Post("/api/user/show", "", "application/json");
    });
    // Wait until the request is inside its delay (it holds a worker), then stop the server.
    const auto waiting = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls the server's count of delayed requests. Stopping any earlier could happen before the
    // request reached its delay, and the test would then show nothing about cutting a delay short.
    while (server->faults().delayedNow() == 0 && std::chrono::steady_clock::now() < waiting)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Fails here when the 30 seconds ran out before the request reached its delay.
    ASSERT_EQ(server->faults().delayedNow(), 1);
    auto stopped = std::async(std::launch::async, [this] { server.reset(); });
    // A guard against a hang, not a speed figure: the ten minutes are not waited out.
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // The waiting client is released as well: with the server gone its call returns, with or
    // without an answer.
    ASSERT_EQ(pending.wait_for(std::chrono::seconds(30)), std::future_status::ready);
}

// The program stops on a signal that may come as soon as it has announced its port, before its
// loop runs: such a stop ends the serving that follows, instead of being lost.
TEST(VeltmoorServerStop, AStopBeforeTheLoopRunsEndsItsServing)
{
    testsupport::TempDir dir;
    std::string error;
    // Port 0 lets the system choose a free port. The server is built by hand here, since the test
    // needs a gap between open() and serve() in which to call stop().
    auto options = ServerOptions::parse(
        { "--port", "0", "--fast-hash", "--db", dir.filePath("s.sqlite").toStdString() }, error);
    ASSERT_TRUE(options) << error;
    VeltmoorServer server(*options);
    ASSERT_TRUE(server.open(error)) << error;
    // The order is the point: the port is open, but no loop is running yet that the stop could
    // interrupt, so serve() has to find out by itself that it was already asked to end.
    server.stop();
    auto served = std::async(std::launch::async, [&server] { return server.serve(); });
    // A guard against a hang, not a speed figure.
    const bool ended = served.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // A future from std::async waits in its destructor until its task is done. Leaving at the
    // assertion below while serve() still ran would block for good, so a second stop is sent
    // first.
    if (!ended)
        server.stop(); // its loop runs by now: the test fails instead of hanging
    ASSERT_TRUE(ended) << "the stop asked for before the loop ran was lost";
    // An early stop still counts as a regular end, so serve() reports success.
    EXPECT_TRUE(served.get());
}

TEST_F(VeltmoorServerTest, BodiesAreReadOnlyWhenDeclared)
{
    const Account ann = createUser("ann@example.com");
    // A keep-alive POST that declares no body has none: it is answered at once, not after a
    // read time-out as a bad request.
    const RawAnswer answer = rawExchange(server->port(),
        "POST /api/user/show HTTP/1.1\r\nHost: 127.0.0.1\r\nauthorization: " + ann.token + "\r\n\r\n", true);
    EXPECT_EQ(answer.received.substr(0, 15), "HTTP/1.1 200 OK") << answer.received;

    // Chunked and multipart bodies reach the handler whole.
    server->router().add("PUT", "/echo", { standin::Access::Public, false },
        [](const standin::ApiRequest& request, httplib::Response& response) {
            QJsonObject files;
            for (const auto& [name, part] : request.http.files)
                files[QString::fromStdString(name)] = QString::fromStdString(part.filename + ":" + part.content);
            response.status = 200;
            response.set_content(body({ { "body", QString::fromStdString(request.http.body) }, { "files", files } }),
                "application/json");
        });
    // A part without a file name comes back as ":Ann", one with a file name as "me.jpg:JPEGDATA",
    // so name and content are checked in one comparison.
    auto form = client().Put("/echo",
        httplib::MultipartFormDataItems {
            { "first_name", "Ann", "", "" }, { "image", "JPEGDATA", "me.jpg", "image/jpeg" } });
    ASSERT_TRUE(form);
    EXPECT_EQ(json(form).value("files").toObject(),
        (QJsonObject { { "first_name", ":Ann" }, { "image", "me.jpg:JPEGDATA" } }));

    // Two chunks of 3 and 2 bytes, then the empty one that ends the body: "abc" and "de" must
    // arrive joined as "abcde". Connection: close makes the server end the connection, which is
    // what rawExchange waits for here.
    const RawAnswer chunked = rawExchange(server->port(),
        "PUT /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
        "3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n");
    // There is a space after the colon because body() writes Qt's indented JSON. The compact form
    // would not match this text.
    EXPECT_NE(chunked.received.find("\"body\": \"abcde\""), std::string::npos) << chunked.received;
}

// Compressing costs far more than it saves on loopback (brotli, which Qt's network session offers,
// at httplib's setting took about 300 ms a results page): answers go out as they are, whatever the
// client offers.
TEST_F(VeltmoorServerTest, AnswersGoOutUncompressedWhateverTheClientOffers)
{
    start({ "--seed", "--seed-size", "20" });
    httplib::Client c = client();
    // Otherwise the client would unpack a compressed body by itself. With this off, the JSON check
    // below reads the bytes as they were sent.
    c.set_decompress(false);
    const httplib::Headers offer { { "Accept-Encoding", "zstd, br, gzip, deflate" } };
    const std::pair<std::string, std::string> requests[] = {
        { "/search/fetch", R"({"page": 1, "per_page": 20})" },
        { "/report/search", R"({"index": "listings", "query": {"filtered": {"filter": {"terms": {"id": [1, 2]}}}}})" },
        { "/buildings/building_typeahead", R"({"query": ""})" },
        { "/show/listing", R"({"listing_id": "1"})" },
    };
    // Two things must hold together: no Content-Encoding header, and a body that parses as it
    // stands. A compressed body sent without the header would fail the second.
    for (const auto& [path, payload] : requests) {
        SCOPED_TRACE(path);
        auto result = c.Post(path, offer, payload, "application/json");
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->has_header("Content-Encoding"));
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/json; charset=utf-8");
        EXPECT_FALSE(QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).isNull());
    }
    for (const char* path : { "/api/v3/listings/1", "/building/1?slug=0", "/search/fetchall?page=1&per_page=20" }) {
        SCOPED_TRACE(path);
        auto result = c.Get(path, offer);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        EXPECT_FALSE(result->has_header("Content-Encoding"));
        EXPECT_FALSE(QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).isNull());
    }
}

// ---- Who may call each route ----
//
// One row per route the server registers, one column per caller: nobody (no token), a client, an agent
// who owns nothing here, and the owner of what the route names (an agent, or for the routes only clients
// call, that agent's client). Each cell is the answer the contract gives; a route registered without a
// row fails the table, so every new route states who may call it. A refused call changes nothing: every
// table and the outbox read the same before and after it.

namespace {

using standin::Access;

// The values are used as indexes into kCallerNames and into the cells of a row, and as the number
// in per()'s addresses. The order has to stay the same in all of them.
enum Caller { Nobody, AClient, AnotherBroker, TheOwner };
const char* const kCallerNames[] = { "no token", "a client", "another agent", "the owner" };
// Compared with the status divided by 100, so 200, 201 and 204 all count. The other values in a
// cell are full statuses and must match exactly.
constexpr int k2xx = 2; // any 2xx answer

using Cells = std::array<int, 4>;
// The usual patterns, in the order no token, client, other agent, owner. Without a token the
// answer is 401. A caller of the wrong role gets 403, whoever owns the thing. A caller of the
// right role who does not own it gets 404, the answer for something that does not exist, so a
// refusal does not reveal that the id is in use.
constexpr Cells kAnyone { k2xx, k2xx, k2xx, k2xx };
constexpr Cells kSignedIn { 401, k2xx, k2xx, k2xx };
constexpr Cells kOwnerOnly { 401, 404, 404, k2xx };
constexpr Cells kAgents { 401, 403, k2xx, k2xx };
constexpr Cells kOwningAgent { 401, 403, 404, k2xx };

// One request in a form that can be kept in the table and sent later. The content type is JSON
// unless a row says otherwise.
struct Call
{
    std::string method;
    std::string target; // path and query
    std::string body;
    std::string type = "application/json";
};

// What the table's rows point at, made by the owners through the routes themselves.
struct World
{
    struct Person
    {
        std::int64_t id = 0;
        std::string email;
        std::string token;
    };
    Person cal; // a client of nobody here
    Person bo; // an agent with nothing of his own
    Person bea; // the agent who owns everything below
    Person cara; // Bea's client
    // Rows that delete something have a doomed or cleared thing of their own, so the rows that
    // read or change the others find them still there, whatever has run before.
    std::int64_t search = 0, doomedSearch = 0, reportlessSearch = 0;
    std::int64_t report = 0, clearedReport = 0, doomedTile = 0;
    std::int64_t tag = 0, doomedTag = 0;
    std::int64_t client = 0, doomedClient = 0, list = 0;
    std::int64_t discussion = 0, doomedDiscussion = 0, doomedComment = 0;
    std::int64_t draft = 0, image = 0;
    std::int64_t doomedAgentLink = 0; // Cara's entry for an agent who added her
    std::int64_t clientRequest = 0; // Eve's invitation to Bea, which Bea has not answered
    std::string wizardReport;
    QJsonObject chart; // a catalogue template
    std::map<int, QJsonObject> catalogue; // every template, by id
    // Zero means not found; makeWorld refuses to go on with a zero here.
    int townhouseTemplate = 0, managementTemplate = 0;
};

// One line of the access table. The rule is compared with the one the router holds and the cells
// with the answers it gives. The call is a function because it needs ids that exist only once the
// world is made, and because some calls have to differ from caller to caller.
struct Row
{
    const char* method;
    const char* pattern;
    Access rule;
    Cells cells;
    std::function<Call(const World&, Caller)> call;
    bool ownerIsTheClient = false; // the owner column is Cara, Bea's client
    // A further case of a route that has its row: what a different call to it answers.
    const char* caseName = nullptr;
};

// Like body(), but compact. This is the form in which the table's calls are sent.
std::string text(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}
std::string id(std::int64_t value)
{
    return std::to_string(value);
}
// Leaves the body empty, and send() gives a GET without a body no Content-Type.
Call get(std::string target)
{
    return Call { "GET", std::move(target), {} };
}
Call del(std::string target)
{
    return Call { "DELETE", std::move(target), {} };
}
Call with(const char* method, std::string target, const QJsonObject& body)
{
    return Call { method, std::move(target), text(body) };
}
// A text that differs for each caller, for routes that make one thing per caller (an account, a client).
QString per(Caller caller, const char* stem)
{
    return QStringLiteral("%1.%2@example.com").arg(QLatin1String(stem)).arg(int(caller));
}

// A real encoded image of 4 by 4 pixels, so that the upload route gets bytes which decode as the
// PNG they are declared to be.
QByteArray png()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Only describes the calls; nothing is sent from here. The rows are used in this order against one
// shared world, so a row can rely on what an earlier one did, as the event stream relies on the
// device registered before it.
std::vector<Row> accessTable()
{
    using W = const World&;
    // For calls that are the same for everyone: wraps a fixed call in the signature a row wants
    // and ignores both the world and the caller.
    auto always = [](Call call) { return [call](W, Caller) { return call; }; };
    const QJsonObject oneListingMail { { "contact",
        QJsonObject { { "name", "Bea" }, { "addressee_name", "Ida Park" },
            { "addressee", QJsonArray { "ida.park@agents.example" } }, { "subject", "12 Elm Street #4B" },
            { "message", "Is it still available?" }, { "email", "bea@example.com" }, { "listing_id", "101" } } } };
    const QJsonObject severalListingsMail { { "contact",
        QJsonObject { { "name", "Bea" }, { "listing_ids", "101,102" }, { "subject", "Two flats" },
            { "message", "Both, please" } } } };
    // The boundary in this body is b and must stay the same as the one in the content type of the
    // /api/user/update row, or the form cannot be taken apart.
    const std::string multipart = "--b\r\nContent-Disposition: form-data; name=\"user[company]\"\r\n\r\nHarbor\r\n--b--\r\n";

    std::vector<Row> rows {
        // Open to anyone: accounts, the market, maps, pictures, pages.
        { "GET", "/api/access_requests/show_pre", Access::Public, kAnyone,
            always(get("/api/access_requests/show_pre?r_type=pre-geo&vendor_id=v1")) },
        { "POST", "/api/access_requests/add", Access::Public, kAnyone,
            always(with("POST", "/api/access_requests/add",
                { { "access_request",
                    QJsonObject { { "r_type", "pre-geo" }, { "vendor_id", "v1" }, { "result", true },
                        { "device_type", "tablet" } } } })) },
        { "POST", "/accounts", Access::Public, kAnyone,
            [](W, Caller c) {
                // The row expects success for each of the four callers, and a second account on
                // the same address would be refused, so each caller signs up with another one.
                return with("POST", "/accounts",
                    { { "user",
                        QJsonObject { { "email", per(c, "new") }, { "password", "a long password" },
                            { "name", "New Person" } } } });
            } },
        { "POST", "/accounts/sign_in", Access::Public, kAnyone,
            always(with("POST", "/accounts/sign_in",
                { { "user", QJsonObject { { "email", "cal@example.com" }, { "password", "a long password" } } } })) },
        { "POST", "/accounts/auth/google_oauth2_access_token/callback", Access::Public, kAnyone,
            always(with("POST", "/accounts/auth/google_oauth2_access_token/callback",
                { { "access_token", QString::fromLatin1(kIdentityToken) } })) },
        { "POST", "/accounts/password", Access::Public, kAnyone,
            always(Call { "POST", "/accounts/password?email=nobody%40example.com", {} }) },
        { "GET", "/locked", Access::Public, kAnyone, always(get("/locked")) },
        { "GET", "/tiles/:z/:x/:file", Access::Public, kAnyone, always(get("/tiles/14/4824/6159.png")) },
        { "GET", "/maps/api/staticmap", Access::Public, kAnyone,
            always(get("/maps/api/staticmap?center=40.72,-74.0&zoom=12&size=64x64")) },
        { "POST", "/search/fetch", Access::Public, kAnyone,
            always(with("POST", "/search/fetch", { { "page", 1 }, { "per_page", 20 } })) },
        { "GET", "/search/fetchall", Access::Public, kAnyone, always(get("/search/fetchall?page=1&per_page=20")) },
        { "GET", "/search/fetchids", Access::Public, kAnyone, always(get("/search/fetchids")) },
        { "POST", "/report/search", Access::Public, kAnyone,
            always(with("POST", "/report/search",
                { { "index", "listings" },
                    { "query",
                        QJsonObject { { "filtered",
                            QJsonObject { { "filter",
                                QJsonObject { { "terms", QJsonObject { { "id", QJsonArray { 101 } } } } } } } } } },
                    { "from", 0 }, { "size", 20 }, { "fields", QJsonArray { "id" } } })) },
        { "GET", "/api/v3/listings/:id", Access::Public, kAnyone, always(get("/api/v3/listings/101")) },
        { "GET", "/api/listings/:id/upcoming_open_houses", Access::Public, kAnyone,
            always(get("/api/listings/101/upcoming_open_houses")) },
        { "POST", "/listings/:id/calculate_with_params", Access::Public, kAnyone,
            always(with("POST", "/listings/101/calculate_with_params",
                { { "deduction", 1 }, { "tax_rate", 0.4 }, { "k", 0.08 } })) },
        { "POST", "/buildings/building_typeahead", Access::Public, kAnyone,
            always(with("POST", "/buildings/building_typeahead", { { "query", "" } })) },
        { "GET", "/api/buildings/small/:id", Access::Public, kAnyone, always(get("/api/buildings/small/501")) },
        { "GET", "/building/:idOrSlug", Access::Public, kAnyone, always(get("/building/501?slug=0")) },
        { "POST", "/report/listing_graph", Access::Public, kAnyone,
            always(with("POST", "/report/listing_graph", { { "property_id", "101" }, { "index", 0 } })) },
        { "POST", "/report/building_graph", Access::Public, kAnyone,
            always(with("POST", "/report/building_graph", { { "property_id", "501" }, { "index", 0 } })) },

        { "GET", "/photos/:kind/:id/:file", Access::Public, kAnyone, always(get("/photos/agent/5117/1.png")) },
        { "GET", "/api/geographies", Access::Public, kAnyone, always(get("/api/geographies")) },
        { "GET", "/terms", Access::Public, kAnyone, always(get("/terms?nochrome=1")) },
        { "GET", "/selvoprice", Access::Public, kAnyone, always(get("/selvoprice")) },
        { "GET", "/api/users/:id/picture", Access::Public, kAnyone,
            [](W w, Caller) { return get("/api/users/" + id(w.bea.id) + "/picture"); } },

        // Guests too.
        { "GET", "/api/search/state", Access::UserOrGuest, kAnyone, always(get("/api/search/state?new_search=true")) },
        { "POST", "/report/details", Access::UserOrGuest, kAnyone,
            always(with("POST", "/report/details", { { "index", "listings" }, { "page", 1 } })) },
        { "GET", "/api/chart_selections", Access::UserOrGuest, kAnyone, always(get("/api/chart_selections")) },
        { "POST", "/api/report/fetch", Access::UserOrGuest, kAnyone,
            [](W w, Caller) {
                // A template from the catalogue becomes a request once it has a state: here an
                // empty search that is not a saved one.
                QJsonObject chart = w.chart;
                chart["state"] = QJsonObject { { "search_params", QJsonObject {} }, { "is_saved", "false" } };
                return with("POST", "/api/report/fetch", chart);
            } },

        // The caller's own account and devices.
        { "POST", "/api/user/show", Access::User, kSignedIn, always(Call { "POST", "/api/user/show", {} }) },
        { "POST", "/push/token", Access::User, kSignedIn,
            [](W w, Caller) {
                // The body names Bea's id whoever sends it, and each signed-in caller is still
                // answered 2xx. Each thereby gets a device called dev, which the next row opens.
                return with("POST", "/push/token",
                    { { "token", "ab12cd" }, { "user_id", QString::number(w.bea.id) }, { "push_type", "alert" },
                        { "device_id", "dev" } });
            } },
        // The device the row above registered for each caller: an event stream, of which its head is read.
        { "GET", "/push/events", Access::User, kSignedIn, always(get("/push/events?device_id=dev")) },
        { "GET", "/api/users/:id/image_url", Access::User, Cells { 401, 403, 403, k2xx },
            [](W w, Caller) { return get("/api/users/" + id(w.bea.id) + "/image_url"); } },
        { "PUT", "/api/user/update", Access::User, kSignedIn,
            always(Call { "PUT", "/api/user/update", multipart, "multipart/form-data; boundary=b" }) },

        // Discussions: Bea's with Cara.
        { "GET", "/api/notifications.json", Access::User, kSignedIn,
            always(get("/api/notifications.json?sent=both&version=2&sort_by=updated_at")) },
        { "GET", "/api/v2/notifications", Access::User, kSignedIn,
            always(get("/api/v2/notifications?current_page=1&unique=true&sent=both&n_type=LISTINGS&sort_by=created_at"
                       "&page_size=10")) },
        { "GET", "/api/notifications/count", Access::User, kSignedIn, always(get("/api/notifications/count")) },
        { "POST", "/api/notifications/mark_as_read/:id", Access::User, kOwnerOnly,
            [](W w, Caller) { return Call { "POST", "/api/notifications/mark_as_read/" + id(w.discussion), {} }; } },
        { "DELETE", "/api/notifications/:id", Access::User, kOwnerOnly,
            [](W w, Caller) { return del("/api/notifications/" + id(w.doomedDiscussion)); } },
        { "GET", "/api/notifications/contacts", Access::User, kSignedIn,
            always(get("/api/notifications/contacts?content=101&sent=both&n_type=LISTINGS")) },
        { "GET", "/api/comments", Access::User, kOwnerOnly,
            [](W w, Caller) {
                // The discussion is named in the query and not in the path. The 404 for callers
                // outside it has to hold here too.
                return get("/api/comments?commentable_id=" + id(w.discussion) + "&commentable_type=Notification");
            } },
        { "POST", "/api/comments", Access::User, kOwnerOnly,
            [](W w, Caller) {
                return with("POST", "/api/comments",
                    { { "body", "Hello" }, { "commentable_id", QString::number(w.discussion) },
                        { "commentable_type", "Notification" } });
            } },
        { "DELETE", "/api/comments/:id", Access::User, kOwnerOnly,
            [](W w, Caller) { return del("/api/comments/" + id(w.doomedComment)); } },
        { "POST", "/api/v2/share_with_client", Access::Broker, kOwningAgent,
            [](W w, Caller) {
                return with("POST", "/api/v2/share_with_client",
                    { { "broker_share",
                        QJsonObject { { "broker_id", QString::number(w.bea.id) },
                            { "clients", QString::fromStdString(w.cara.email) }, { "message", "This one" },
                            { "resources", QJsonArray { "listings, 101" } }, { "cc", "0" }, { "external_link", "0" } } } });
            } },
        // Cal is a client, but not Bea's.
        { "POST", "/share_with_agent", Access::Client, Cells { 401, 404, 403, k2xx },
            [](W w, Caller) {
                return with("POST", "/share_with_agent",
                    { { "broker_share",
                        QJsonObject { { "clients", QString::fromStdString(w.bea.email) }, { "message", "And this" },
                            { "resources", QJsonArray { "listings,102" } } } } });
            },
            true },

        // Clients, groups and agents.
        { "GET", "/api/contacts", Access::User, kSignedIn, always(get("/api/contacts")) },
        { "GET", "/api/clients", Access::Broker, kAgents, always(get("/api/clients")) },
        { "GET", "/my_agents", Access::User, kSignedIn, always(get("/my_agents")) },
        // Cara ends the link an agent made; nobody else can.
        { "DELETE", "/my_agents/:id", Access::Client, Cells { 401, 404, 403, k2xx },
            [](W w, Caller) { return del("/my_agents/" + id(w.doomedAgentLink)); }, true },
        { "GET", "/api/lists", Access::Broker, kAgents, always(get("/api/lists")) },
        { "POST", "/api/clients", Access::Broker, kAgents,
            [](W, Caller c) {
                // The address differs for each caller, so the two agents who may add a client do
                // not add the same person.
                return with("POST", "/api/clients",
                    { { "name", "New Client" }, { "email", per(c, "client") }, { "message", "" }, { "list_id", 0 } });
            } },
        { "GET", "/api/clients/requests", Access::Broker, kAgents, always(get("/api/clients/requests")) },
        { "POST", "/api/clients/:id/accept", Access::Broker, kOwningAgent,
            [](W w, Caller) { return Call { "POST", "/api/clients/" + id(w.clientRequest) + "/accept", {} }; } },
        { "DELETE", "/api/clients/:id", Access::Broker, kOwningAgent,
            [](W w, Caller) { return del("/api/clients/" + id(w.doomedClient)); } },
        { "PUT", "/api/clients/:id", Access::Broker, kOwningAgent,
            [](W w, Caller) { return with("PUT", "/api/clients/" + id(w.client), { { "list_id", qint64(w.list) } }); } },
        { "PUT", "/api/lists/:id", Access::Broker, kOwningAgent,
            [](W w, Caller) { return with("PUT", "/api/lists/" + id(w.list), { { "name", "Buyers" } }); } },
        // Clients invite their agents; an agent inviting another would become that agent's client.
        { "POST", "/invite_agent", Access::Client, Cells { 401, k2xx, 403, k2xx },
            [](W, Caller c) {
                // The invited address differs for each caller as well. Both Cal and Cara may
                // invite; Bo is turned away for his role before the address matters.
                return with("POST", "/invite_agent",
                    { { "invitation", QJsonObject { { "friend_email", per(c, "agent") }, { "notes", "" } } } });
            },
            true },

        // Listing drafts and the agent's own listings.
        { "GET", "/api/my_listings", Access::User, kSignedIn, always(get("/api/my_listings")) },
        { "GET", "/api/listing_drafts", Access::User, kSignedIn, always(get("/api/listing_drafts")) },
        // Only agents list homes: a client makes and changes no draft.
        { "POST", "/api/listing_drafts", Access::Broker, kAgents, always(with("POST", "/api/listing_drafts", {})) },
        { "PUT", "/api/listing_drafts/:id", Access::Broker, kOwningAgent,
            [](W w, Caller) { return with("PUT", "/api/listing_drafts/" + id(w.draft), {}); } },
        { "POST", "/api/listing_drafts/:id/images", Access::Broker, kOwningAgent,
            [](W w, Caller) {
                // The PNG itself is the request body, not a part of a form, so what kind of image
                // it is goes into the query.
                return Call { "POST", "/api/listing_drafts/" + id(w.draft) + "/images?kind=photo", png().toStdString(),
                    "image/png" };
            } },
        { "GET", "/api/listing_drafts/:id/images/:image", Access::User, kOwnerOnly,
            [](W w, Caller) { return get("/api/listing_drafts/" + id(w.draft) + "/images/" + id(w.image)); } },

        // Reports and their mail.
        { "POST", "/report/details.pdf", Access::Broker, kAgents,
            always(with("POST", "/report/details.pdf", { { "index", "listings" } })) },
        { "POST", "/report/email", Access::User, kOwnerOnly,
            [](W w, Caller) {
                return with("POST", "/report/email",
                    { { "email", "bea@example.com" }, { "cc", true }, { "id", QString::number(w.report) } });
            } },
        { "GET", "/api/report_wizard_configurations", Access::User, kSignedIn,
            always(get("/api/report_wizard_configurations")) },
        { "POST", "/api/report_wizard/reports", Access::Broker, kAgents,
            always(with("POST", "/api/report_wizard/reports",
                { { "identifier", "cma_sale" }, { "title", "Sale CMA" },
                    { "listing_edit", QJsonArray { QJsonObject { { "id", "101" }, { "description", "Bright" } } } } })) },
        { "GET", "/api/report_wizard/reports/:id", Access::User, kOwnerOnly,
            [](W w, Caller) { return get("/api/report_wizard/reports/" + w.wizardReport); } },

        // Saved searches and their market reports.
        { "GET", "/api/favorites/searches", Access::User, kSignedIn,
            always(get("/api/favorites/searches?current_page=1&page_size=1000&order=desc&sort_by=created_at")) },
        { "GET", "/api/search/state/:id", Access::User, kOwnerOnly,
            [](W w, Caller) { return get("/api/search/state/" + id(w.search)); } },
        { "PUT", "/api/search/state/:id", Access::User, kOwnerOnly,
            [](W w, Caller) {
                return with("PUT", "/api/search/state/" + id(w.search),
                    { { "search_params", QJsonObject {} }, { "name", "Kept" }, { "is_saved", "true" } });
            } },
        { "DELETE", "/api/search/state/:id", Access::User, kOwnerOnly,
            [](W w, Caller) { return del("/api/search/state/" + id(w.doomedSearch)); } },
        { "POST", "/api/search/state/:id/save_as", Access::User, kOwnerOnly,
            [](W w, Caller) {
                return with("POST", "/api/search/state/" + id(w.search) + "/save_as",
                    { { "search_params", QJsonObject {} }, { "name", "Copy" }, { "is_saved", "true" } });
            } },
        { "POST", "/search/rename_saved_search", Access::User, kOwnerOnly,
            [](W w, Caller) {
                // The search is named by an id in the body. The call must be refused to anyone but
                // its owner just as when the id is in the path.
                return with("POST", "/search/rename_saved_search", { { "name", "Renamed" }, { "id", qint64(w.search) } });
            } },
        { "POST", "/api/search/state/alert", Access::User, kOwnerOnly,
            [](W w, Caller) {
                return with("POST", "/api/search/state/alert",
                    { { "search_state", QJsonObject { { "id", qint64(w.search) }, { "alert", true } } } });
            } },
        { "POST", "/api/visual_reports", Access::User, kOwnerOnly,
            [](W w, Caller) {
                // Uses the search that makeWorld gave no report, so Bea's call makes its first
                // one. The searches behind the two existing reports stay out of it.
                return with("POST", "/api/visual_reports",
                    { { "name", "Report" }, { "search_state_id", qint64(w.reportlessSearch) } });
            } },
        { "POST", "/api/visual_reports/:rid/tiles", Access::User, kOwnerOnly,
            [](W w, Caller) {
                // makeWorld put tiles at positions 0 and 1 of this report, so 7 is still free.
                return with("POST", "/api/visual_reports/" + id(w.report) + "/tiles", { { "position", 7 }, { "label", "x" } });
            } },
        { "GET", "/api/visual_reports/:rid/tiles", Access::User, kOwnerOnly,
            [](W w, Caller) { return get("/api/visual_reports/" + id(w.report) + "/tiles"); } },
        { "DELETE", "/api/visual_reports/:rid/tiles/:tileId", Access::User, kOwnerOnly,
            [](W w, Caller) { return del("/api/visual_reports/" + id(w.report) + "/tiles/" + id(w.doomedTile)); } },
        { "DELETE", "/api/visual_report/clear/:rid", Access::User, kOwnerOnly,
            [](W w, Caller) { return del("/api/visual_report/clear/" + id(w.clearedReport)); } },

        // Listing links and mail to listing agents: agents write to agents.
        { "POST", "/show/listing", Access::User, kSignedIn,
            always(with("POST", "/show/listing", { { "listing_id", "101" } })) },
        { "POST", "/contact_broker_with_listing", Access::Broker, kAgents,
            always(with("POST", "/contact_broker_with_listing", oneListingMail)) },
        { "POST", "/contact_brokers_with_listings", Access::Broker, kAgents,
            always(with("POST", "/contact_brokers_with_listings", severalListingsMail)) },

        // Tags: everyone's own.
        { "GET", "/api/v3/tags/items", Access::User, kSignedIn,
            always(get("/api/v3/tags/items?current_page=1&page_size=50&sort_by=created_at&order=desc")) },
        { "GET", "/api/v2/tags/items", Access::User, kSignedIn,
            always(get("/api/v2/tags/items?fields=id,latitude,longitude")) },
        { "GET", "/conversations/mail", Access::User, kOwnerOnly,
            [](W w, Caller) {
                // The tag whose items are written about is given by id in the query, and for
                // anyone but Bea it must be as good as missing.
                return get("/conversations/mail?label=Mine&email=bea%40example.com&first_name=Bea&tags=" + id(w.tag)
                    + "&sort_field=price&sort_order=asc&external_link=0");
            } },
        { "GET", "/tags", Access::User, kSignedIn, always(get("/tags")) },
        { "GET", "/api/v2/tags/all", Access::User, kSignedIn, always(get("/api/v2/tags/all")) },
        { "GET", "/api/v2/tags/tags_for_id", Access::User, kSignedIn,
            always(get("/api/v2/tags/tags_for_id?taggable_id=101&type=Listing")) },
        { "POST", "/tags/set_tag", Access::User, kSignedIn,
            always(with("POST", "/tags/set_tag",
                { { "tag",
                    QJsonObject { { "type", "Listing" }, { "id", QJsonArray { "102" } }, { "name", "Fresh" },
                        { "add", true } } } })) },
        { "POST", "/tags/add_tag", Access::User, kSignedIn,
            always(with("POST", "/tags/add_tag",
                { { "tag", QJsonObject { { "type", "Listing" }, { "id", "102" }, { "tags", QJsonArray { "Mine" } } } } })) },
        { "POST", "/tags/copy_tag/", Access::User, kOwnerOnly,
            always(with("POST", "/tags/copy_tag/",
                { { "tag", QJsonObject { { "context", "tag" }, { "name", "Keep" }, { "new_name", "Keep too" } } } })) },
        { "PATCH", "/tags/:id", Access::User, kOwnerOnly,
            [](W w, Caller) { return with("PATCH", "/tags/" + id(w.tag), { { "name", "Keep" }, { "alert", true } }); } },
        { "DELETE", "/tags/:id", Access::User, kOwnerOnly, [](W w, Caller) { return del("/tags/" + id(w.doomedTag)); } },
    };

    // Further calls to routes above, each a way in that a route must not open. Bea holds both chart
    // privileges; nobody else here holds one.
    constexpr Cells kPrivileged { 403, 403, 403, k2xx };
    // Builds a chart request from a catalogue entry. Leaving out the category asks for the same
    // chart without the word that marks it, so the server has to recognise a privileged chart by
    // its content. An id that is not in the catalogue gives an empty chart here, where a bare at()
    // would throw.
    auto catalogueTemplate = [](W w, int id, bool keepCategory) {
        QJsonObject chart = w.catalogue.count(id) ? w.catalogue.at(id) : QJsonObject();
        if (!keepCategory)
            chart.remove("category");
        chart["state"] = QJsonObject { { "search_params", QJsonObject {} }, { "is_saved", "false" } };
        return with("POST", "/api/report/fetch", chart);
    };
    // The chart cases expect 403 even without a token, where other rows have 401: the route is
    // open to guests, so what is missing is the privilege and not the sign-in.
    const std::vector<Row> cases {
        { "POST", "/accounts/auth/google_oauth2_access_token/callback", Access::Public, Cells { 400, 400, 400, 400 },
            always(with("POST",
                std::string("/accounts/auth/google_oauth2_access_token/callback?access_token=") + kIdentityToken, {})),
            false, "the token in the address" },
        { "POST", "/api/report/fetch", Access::UserOrGuest, kPrivileged,
            [=](W w, Caller) { return catalogueTemplate(w, w.townhouseTemplate, true); }, false, "a townhouse chart" },
        { "POST", "/api/report/fetch", Access::UserOrGuest, kPrivileged,
            [=](W w, Caller) { return catalogueTemplate(w, w.townhouseTemplate, false); }, false,
            "a townhouse chart without its category" },
        { "POST", "/api/report/fetch", Access::UserOrGuest, kPrivileged,
            [=](W w, Caller) { return catalogueTemplate(w, w.managementTemplate, false); }, false,
            "a brokerage chart without its category" },
        { "POST", "/report/details", Access::UserOrGuest, kPrivileged,
            always(with("POST", "/report/details",
                { { "index", "listings" },
                    { "additional_filters",
                        QJsonObject { { "and",
                            QJsonArray { QJsonObject { { "term", QJsonObject { { "agent_brokerage_ids", 1 } } } } } } } },
                    { "page", 1 } })),
            false, "a brokerage chart's list without its category" },
        { "POST", "/report/details", Access::UserOrGuest, kPrivileged,
            always(with("POST", "/report/details", { { "index", "houses" }, { "page", 1 } })), false,
            "the townhouse stock" },
        // An agent is never made a client: not Bea by Bo, not Bo by Bea.
        { "POST", "/api/clients", Access::Broker, Cells { 401, 403, 422, 422 },
            [](W w, Caller c) {
                // Bea names Bo and everyone else names Bea. For both agents the call is allowed by
                // role and fails on whom it names, hence 422 and not 403.
                return with("POST", "/api/clients",
                    { { "name", "An Agent" }, { "email", QString::fromStdString(c == TheOwner ? w.bo.email : w.bea.email) },
                        { "message", "" }, { "list_id", 0 } });
            },
            false, "an agent's address" },
    };
    // Added at the end, so the further cases run after each route's plain row.
    rows.insert(rows.end(), cases.begin(), cases.end());
    return rows;
}

// The server together with the world the table refers to. The world is not made in SetUp: a test
// calls makeWorld() first, and within ASSERT_NO_FATAL_FAILURE, because a fatal assertion in a
// helper does not stop the test by itself.
class RouteAccessTest : public VeltmoorServerTest
{
protected:
    // The identity token has to be given at the start, since the provider sign-in row expects
    // success for each caller and a server without the token answers 401.
    void SetUp() override { start({ "--identity-token", kIdentityToken }); }

    // The way in which the table's calls reach the server, with the same kind of result for an
    // ordinary answer and for an event stream. A caller has to check the result before reading it.
    httplib::Result send(const Call& call, const std::string& token) const
    {
        // A stream does not end: its head is read, and the connection closed.
        if (call.target.starts_with("/push/events")) {
            rawhttp::RawConnection connection(server->port());
            connection.send("GET " + call.target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                + (token.empty() ? std::string() : "authorization: " + token + "\r\n") + "\r\n");
            const rawhttp::Answer answer = connection.read();
            // Status 0 means that no answer was read. It is turned into the kind of failed result
            // httplib gives, so that callers need only one test for both ways.
            if (answer.status == 0)
                return httplib::Result(nullptr, httplib::Error::Read);
            // Only the status and the body are carried over. The result of a stream has no
            // headers, and answerKeys() therefore writes a dash for it.
            auto response = std::make_unique<httplib::Response>();
            response->status = answer.status;
            response->body = answer.body;
            return httplib::Result(std::move(response), httplib::Error::Success);
        }
        httplib::Request request;
        request.method = call.method;
        request.path = call.target;
        request.body = call.body;
        // Anything but a GET gets a content type even with an empty body, so a call is not
        // answered differently merely because the type is missing.
        if (!call.body.empty() || call.method != "GET")
            request.set_header("Content-Type", call.type);
        // Without a token the header is left out altogether, which is what a caller who never
        // signed in sends.
        if (!token.empty())
            request.set_header("authorization", token);
        return client().send(request);
    }
    // For building the world: a call that must succeed, made as the given person, answered with
    // the JSON object it returned. A failure is recorded with the call and the answer but does not
    // stop the test here; the id checks at the end of makeWorld do.
    QJsonObject as(const World::Person& person, const Call& call) const
    {
        auto result = send(call, person.token);
        EXPECT_TRUE(result && result->status / 100 == 2)
            << call.method << ' ' << call.target << ": " << (result ? result->body : "no answer");
        return json(result);
    }
    World::Person person(const char* email, const char* role, const QJsonArray& privileges = {})
    {
        auto result = client().Post("/__admin/users",
            body({ { "email", email }, { "password", "a long password" }, { "role", role },
                { "first_name", QString::fromLatin1(email).section('@', 0, 0) }, { "privileges", privileges } }),
            "application/json");
        EXPECT_TRUE(result && result->status == 201) << (result ? result->body : "no answer");
        const QJsonObject answer = json(result);
        return { answer.value("user").toObject().value("id").toInteger(), email,
            answer.value("authentication_token").toString().toStdString() };
    }

    // Every table, row by row; tables the server fills once at start are left out.
    std::map<std::string, std::string> snapshot()
    {
        standin::Database& db = server->database();
        std::vector<std::string> tables;
        // Asks the database for its own list of tables, so that a table added by a later migration
        // is covered without a change here.
        db.query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", {}, [&](const standin::SqlRow& row) {
            tables.push_back(row.text(0));
            return true;
        });
        std::map<std::string, std::string> all;
        for (const std::string& table : tables) {
            if (table == "report_wizard_types" || table == "report_wizard_configurations")
                continue;
            // Taking the reference creates the entry, so an empty table is in the map too. The
            // comparison of two snapshots looks each table up by name and relies on that.
            std::string& rows = all[table];
            // The order by rowid makes two snapshots of unchanged data equal; without an order
            // SQLite promises none.
            db.query("SELECT * FROM \"" + table + "\" ORDER BY rowid", {}, [&](const standin::SqlRow& row) {
                for (size_t i = 0; i < row.size(); ++i) {
                    const standin::SqlValue& value = row.value(i);
                    if (std::holds_alternative<std::int64_t>(value))
                        rows += std::to_string(std::get<std::int64_t>(value));
                    else if (std::holds_alternative<double>(value))
                        rows += std::to_string(std::get<double>(value));
                    else if (std::holds_alternative<std::string>(value))
                        rows += std::get<std::string>(value);
                    // A bar follows each value, including one of none of the three kinds above,
                    // which adds nothing else. The values 7, null and x read 7||x|, so an emptied
                    // field still shows as a change.
                    rows += '|';
                }
                rows += '\n';
                return true;
            });
        }
        return all;
    }

    // Fills w by making each thing through the server's routes, in order of need: the market data
    // first, then the people, then what they own. Later steps use ids from earlier ones, so moving
    // a step up can leave it with an id of 0.
    void makeWorld()
    {
        auto fixture = [](const char* name) {
            QFile file(testsupport::testDataPath(u"/tags/") + QLatin1String(name));
            return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
        };
        for (const char* kind : { "listings", "buildings" }) {
            auto loaded = client().Post(std::string("/__admin/") + kind, fixture((std::string(kind) + ".json").c_str()),
                "application/json");
            ASSERT_TRUE(loaded && loaded->status == 200) << (loaded ? loaded->body : "no answer");
        }
        // Cal and Cara have the same role. What sets them apart is that Bea adds Cara as her
        // client further down, while nothing links Cal to Bea.
        w.cal = person("cal@example.com", "user");
        w.bo = person("bo@example.com", "broker");
        // Bea alone has chart privileges, which the further cases at the end of the table depend
        // on.
        w.bea = person("bea@example.com", "broker", { "townhouse_charts", "management_charts" });
        w.cara = person("cara@example.com", "user");

        // Four searches made in one call. Their ids are read by position below, so the order of
        // the names here decides which search is which.
        auto states = client().Post("/__admin/searches",
            body({ { "user_id", qint64(w.bea.id) },
                { "states",
                    QJsonArray { QJsonObject { { "name", "Kept" } }, QJsonObject { { "name", "Doomed" } },
                        QJsonObject { { "name", "Without report" } }, QJsonObject { { "name", "Cleared" } } } } }),
            "application/json");
        ASSERT_TRUE(states && states->status == 201) << (states ? states->body : "no answer");
        const QJsonArray ids = json(states).value("ids").toArray();
        ASSERT_EQ(ids.size(), 4);
        w.search = ids.at(0).toInteger();
        w.doomedSearch = ids.at(1).toInteger();
        w.reportlessSearch = ids.at(2).toInteger();
        // A report's id comes as text and is read through a string, whereas a tile's id below is a
        // JSON number. Read the wrong way, either would give 0.
        w.report = as(w.bea, with("POST", "/api/visual_reports", { { "name", "R" }, { "search_state_id", qint64(w.search) } }))
                       .value("id")
                       .toString()
                       .toLongLong();
        // A report on a search of its own, to be emptied by the clear row while the tiles of the
        // first report stay for the other rows.
        w.clearedReport = as(w.bea,
            with("POST", "/api/visual_reports", { { "name", "C" }, { "search_state_id", ids.at(3).toInteger() } }))
                              .value("id")
                              .toString()
                              .toLongLong();
        as(w.bea, with("POST", "/api/visual_reports/" + id(w.report) + "/tiles", { { "position", 0 } }));
        // The second tile is the one to delete. The first stays, so the report still has a tile
        // afterwards.
        w.doomedTile
            = as(w.bea, with("POST", "/api/visual_reports/" + id(w.report) + "/tiles", { { "position", 1 } })).value("id").toInteger();
        // Gives the clear row something to remove.
        as(w.bea, with("POST", "/api/visual_reports/" + id(w.clearedReport) + "/tiles", { { "position", 0 } }));

        // Both tags go on the same listing, 101, under different names. That makes two tags, of
        // which one can be deleted without touching the other.
        auto tag = [this](const char* name) {
            return as(w.bea,
                with("POST", "/tags/set_tag",
                    { { "tag",
                        QJsonObject { { "type", "Listing" }, { "id", QJsonArray { "101" } }, { "name", name },
                            { "add", true } } } }))
                .value("tag_id")
                .toInteger();
        };
        w.tag = tag("Keep");
        w.doomedTag = tag("Doomed");

        // Adds a person to Bea's clients by address alone. The id returned is that of the client
        // entry and not that of the person's account.
        auto invite = [this](const std::string& email) {
            return as(w.bea,
                with("POST", "/api/clients",
                    { { "name", "A Client" }, { "email", QString::fromStdString(email) }, { "message", "" },
                        { "list_id", 0 } }))
                .value("id")
                .toInteger();
        };
        w.client = invite(w.cara.email);
        w.doomedClient = invite("dora@example.com");
        // Dan, an agent the table does not call, adds Cara too: her entry for him is what she may end.
        const World::Person dan = person("dan@example.com", "broker");
        as(dan,
            with("POST", "/api/clients",
                { { "name", "Cara" }, { "email", QString::fromStdString(w.cara.email) }, { "message", "" }, { "list_id", 0 } }));
        auto agents = send(get("/my_agents"), w.cara.token);
        ASSERT_TRUE(agents);
        // Cara has two agents by now, Bea and Dan. The entry is found by Dan's address and not by
        // its position; if it is not there the id stays 0 and the check at the end reports it.
        for (const QJsonValue& entry : QJsonDocument::fromJson(QByteArray::fromStdString(agents->body)).array()) {
            if (entry["user"]["email"] == QLatin1String("dan@example.com"))
                w.doomedAgentLink = entry["id"].toInteger();
        }
        const World::Person eve = person("eve@example.com", "client");
        as(eve,
            with("POST", "/invite_agent",
                { { "invitation", QJsonObject { { "friend_email", QString::fromStdString(w.bea.email) }, { "notes", "" } } } }));
        auto requests = send(get("/api/clients/requests"), w.bea.token);
        ASSERT_TRUE(requests);
        // Eve's invitation is the one request Bea has at this point, so the first entry is hers.
        // Inviting Bea from another account before this line would make the position uncertain.
        w.clientRequest = QJsonDocument::fromJson(QByteArray::fromStdString(requests->body)).array().at(0)["id"].toInteger();
        auto lists = send(get("/api/lists"), w.bea.token);
        ASSERT_TRUE(lists);
        // Nothing above makes a list, so this takes the first of those the server already shows
        // for Bea.
        w.list = QJsonDocument::fromJson(QByteArray::fromStdString(lists->body)).array().at(0)["id"].toInteger();

        // Sharing a listing or a building with Cara opens a discussion, whose id is returned. Two
        // different resources give two discussions, and only the second is meant for deletion.
        auto share = [this](const char* resource) {
            return as(w.bea,
                with("POST", "/api/v2/share_with_client",
                    { { "broker_share",
                        QJsonObject { { "broker_id", "" }, { "clients", QString::fromStdString(w.cara.email) },
                            { "message", "Look" }, { "resources", QJsonArray { resource } }, { "cc", "0" },
                            { "external_link", "0" } } } }))
                .value("id")
                .toInteger();
        };
        w.discussion = share("listings, 101");
        w.doomedDiscussion = share("building, 501");
        // This comment goes into the discussion that stays, so deleting it is tested on its own
        // and not as part of removing a whole discussion.
        w.doomedComment = as(w.bea,
            with("POST", "/api/comments",
                { { "body", "To go" }, { "commentable_id", QString::number(w.discussion) },
                    { "commentable_type", "Notification" } }))
                              .value("id")
                              .toInteger();

        w.draft = as(w.bea, with("POST", "/api/listing_drafts", {})).value("id").toInteger();
        // Needs the draft made just before. The image is uploaded once here, so that the row which
        // reads it has an id to ask for.
        w.image = as(w.bea,
            Call { "POST", "/api/listing_drafts/" + id(w.draft) + "/images?kind=photo", png().toStdString(), "image/png" })
                      .value("id")
                      .toInteger();
        w.wizardReport = as(w.bea,
            with("POST", "/api/report_wizard/reports",
                { { "identifier", "cma_sale" }, { "title", "Sale CMA" },
                    { "listing_edit", QJsonArray { QJsonObject { { "id", "101" } } } } }))
                             .value("id")
                             .toString()
                             .toStdString();
        // Fetched without a token. The catalogue is open to guests and also lists the templates
        // they may not fetch, so the privileged ones can be picked from the same answer.
        auto catalogue = send(get("/api/chart_selections"), {});
        ASSERT_TRUE(catalogue);
        const QJsonArray templates = QJsonDocument::fromJson(QByteArray::fromStdString(catalogue->body)).array();
        // The first template serves as the ordinary chart: its row expects success for each
        // caller, guests included, so it must not be one that needs a privilege.
        w.chart = templates.at(0).toObject();
        for (const QJsonValue& entry : templates) {
            const int templateId = entry["id"].toInt();
            w.catalogue[templateId] = entry.toObject();
            // A townhouse chart of the listings and a chart of the agents of the caller's brokerage.
            if (entry["category"] == QLatin1String("houses") && entry["search_index"] == QLatin1String("listings")
                && !w.townhouseTemplate)
                w.townhouseTemplate = templateId;
            // Of several matches the last one is kept here, whereas the townhouse choice above
            // keeps the first. One match is enough for either case.
            if (entry["category"] == QLatin1String("management") && entry["chart"] == QLatin1String("Agents"))
                w.managementTemplate = templateId;
        }
        // A missing or wrongly typed JSON field reads as 0 and a row built on it would ask for
        // something that does not exist. An expected 404 would then look right for the wrong
        // reason, so the test stops here.
        for (std::int64_t value : { w.search, w.report, w.clearedReport, w.doomedTile, w.tag, w.client, w.doomedClient,
                 w.list, w.discussion, w.doomedDiscussion, w.doomedComment, w.draft, w.image, w.doomedAgentLink,
                 w.clientRequest, std::int64_t(w.townhouseTemplate), std::int64_t(w.managementTemplate) })
            ASSERT_GT(value, 0);
        ASSERT_FALSE(w.wizardReport.empty());
        ASSERT_FALSE(w.chart.isEmpty());
    }

    // Empty until makeWorld() has run.
    World w;
};

} // namespace

TEST_F(RouteAccessTest, EveryRouteAnswersEachCallerAsTheContractSaysAndARefusalChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(makeWorld());
    const std::vector<Row> table = accessTable();

    // One row for every route, stating the rule the route was registered with.
    std::map<std::pair<std::string, std::string>, Access> registered;
    // Keyed by method and pattern together, because one pattern can serve several methods, as
    // /tags/:id does with PATCH and DELETE.
    for (const auto& route : server->router().routeTable())
        registered[{ route.method, route.pattern }] = route.access;
    std::set<std::pair<std::string, std::string>> rows;
    for (const Row& row : table) {
        const std::pair<std::string, std::string> key { row.method, row.pattern };
        // insert() reports false in its second member when the key is there already, so a plain
        // row given twice fails. Named cases are not counted, as they repeat a route on purpose.
        if (!row.caseName)
            EXPECT_TRUE(rows.insert(key).second) << "two rows for " << row.method << ' ' << row.pattern;
        const auto found = registered.find(key);
        // A row for a route the server does not have is reported and skipped, and the comparison
        // goes on with the rest of the table.
        if (found == registered.end()) {
            ADD_FAILURE() << "no route " << row.method << ' ' << row.pattern;
            continue;
        }
        // Compared by name, so a failure prints the two rules as words.
        EXPECT_EQ(standin::accessName(found->second), std::string(standin::accessName(row.rule)))
            << row.method << ' ' << row.pattern;
    }
    // The other direction: the loop above starts from the rows and cannot notice a route that has
    // none.
    for (const auto& [key, access] : registered) {
        // The administration routes are the test harness's own; their row is the peer check below.
        const bool admin = key.second.rfind("/__admin/", 0) == 0;
        // Checked both ways: a route under /__admin/ must have the Admin rule, and a route
        // elsewhere must not.
        EXPECT_EQ(admin, access == Access::Admin) << key.first << ' ' << key.second;
        if (!admin) {
            EXPECT_TRUE(rows.count(key)) << "no row for " << key.first << ' ' << key.second
                                         << ": say who may call it in the table";
        }
    }

    for (const Row& row : table) {
        // The owner comes last for a reason. In a row that deletes something, the others are
        // refused while it still exists; after the owner's delete their 404 would show nothing
        // about ownership.
        for (Caller caller : { Nobody, AClient, AnotherBroker, TheOwner }) {
            // Nobody has no person and so sends no token. The owner is Bea, except in the rows
            // about clients, where it is Cara.
            const World::Person* who = caller == Nobody ? nullptr
                : caller == AClient                     ? &w.cal
                : caller == AnotherBroker               ? &w.bo
                : row.ownerIsTheClient                  ? &w.cara
                                                        : &w.bea;
            const Call call = row.call(w, caller);
            SCOPED_TRACE(row.method + std::string(" ") + call.target + " as " + kCallerNames[caller]
                + (row.caseName ? std::string(", ") + row.caseName : std::string()));
            const int expected = row.cells[caller];
            // Taken only when a refusal is expected, since a call that is allowed may change data.
            // Reading each table twice also takes time that the other cells can do without.
            const auto before = expected == k2xx ? std::map<std::string, std::string>() : snapshot();
            auto result = send(call, who ? who->token : std::string());
            ASSERT_TRUE(result);
            // Nothing of the owner's reaches anyone else, in an answer or in a refusal.
            const World::Person& owner = row.ownerIsTheClient ? w.cara : w.bea;
            // Looks for the owner's address in the body of whatever came back. The owner is left
            // out, since the answer to her may well contain it.
            if (caller != TheOwner) {
                EXPECT_EQ(result->body.find(owner.email), std::string::npos) << result->body.substr(0, 400);
            }
            if (expected == k2xx) {
                EXPECT_EQ(result->status / 100, 2) << result->status << ' ' << result->body;
                continue;
            }
            EXPECT_EQ(result->status, expected) << result->body;
            EXPECT_EQ(json(result).value("success"), QJsonValue(false)) << result->body;
            const auto after = snapshot();
            // Goes table by table, so that a failure names the one that changed. at() finds each
            // of them, because snapshot() makes an entry even for an empty table.
            for (const auto& [table, rowsBefore] : before)
                EXPECT_TRUE(rowsBefore == after.at(table)) << "the refused call changed " << table;
        }
    }
}

// The administration routes serve the test fixture alone: a page in a local browser reaches a loopback
// peer's server, so each route also refuses what such a page can send, and each refusal changes nothing.
TEST_F(RouteAccessTest, AdministrationAnswersTheFixtureAloneAndRefusesWhatABrowserPageCanSend)
{
    ASSERT_NO_FATAL_FAILURE(makeWorld());
    // The Host header a proper call carries, port included. The rebound name below differs from it
    // in the host only.
    const std::string own = "127.0.0.1:" + std::to_string(server->port());
    struct Caller
    {
        const char* name;
        std::string peer; // empty: over a real connection from this machine
        // No value means that the header is not sent at all, which is another case than sending a
        // wrong key.
        std::optional<std::string> key;
        std::string host;
        std::string type;
        int status;
    };
    const std::string key = server->adminKey();
    // 64 characters, as long as the wrong key tried below, so that one is not refused for its
    // length alone.
    ASSERT_EQ(key.size(), 64u);
    // Written for this run, for the owner's eyes only.
    QFile keyFile(dir.filePath("admin-key"));
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(keyFile.readAll().trimmed().toStdString(), key);
    // Takes the owner's read and write bits away and expects nothing to be left, so a single right
    // for the group or others, or an execute bit, fails. Qt reports the owner and the current user
    // separately, hence the pairs.
    EXPECT_EQ(keyFile.permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                          | QFileDevice::WriteUser),
        QFileDevice::Permissions());
    // Each entry departs from a proper call in one point only: the sender's address, the key, the
    // host or the content type. A refusal therefore comes from that point. Who is calling gives
    // 403 and what is sent gives 415.
    const Caller callers[] = {
        { "another machine with the key", "192.0.2.7", key, own, "application/json", 403 },
        { "no key", "", std::nullopt, own, "application/json", 403 },
        { "another run's key", "", std::string(64, 'a'), own, "application/json", 403 },
        { "a rebound name", "", key, "rebound.example:" + std::to_string(server->port()), "application/json", 403 },
        { "a text/plain post", "", key, own, "text/plain", 415 },
        { "a form post", "", key, own, "application/x-www-form-urlencoded", 415 },
    };
    // The faults are compared through their route at the start and the end, in addition to the
    // tables that snapshot() reads.
    const std::string faultsBefore = client().Get("/__admin/faults")->body;
    int admin = 0;
    for (const auto& route : server->router().routeTable()) {
        if (route.access != Access::Admin)
            continue;
        ++admin;
        // Each ":name" segment becomes an id: the rule is decided before any is looked at.
        std::string path;
        // A pattern such as /a/:id/b becomes /a/1/b, whether or not there is anything with the id
        // 1.
        for (const QString& segment : QString::fromStdString(route.pattern).split('/', Qt::SkipEmptyParts))
            path += "/" + (segment.startsWith(':') ? std::string("1") : segment.toStdString());
        for (const Caller& caller : callers) {
            SCOPED_TRACE(route.method + " " + path + " from " + caller.name);
            httplib::Request request;
            request.method = route.method;
            request.path = path;
            // One body for all the routes, with fields of several of them: an account's address
            // and password, a fault's path, a closed flag. A call let in by mistake thus has
            // something to act on.
            request.body = R"({"closed": true, "email": "x@example.com", "password": "p", "path": "/locked"})";
            request.set_header("Host", caller.host);
            request.set_header("Content-Type", caller.type);
            // Bea's valid token goes along with each call: being signed in, even with privileges,
            // must not open an administration route.
            request.set_header("authorization", w.bea.token);
            if (caller.key)
                request.set_header(standin::kAdminKeyHeader, *caller.key);
            const auto before = snapshot();
            int status = 0;
            std::string answer;
            // A call over loopback cannot claim another address, so this one skips the network:
            // the request gets the foreign address by hand and goes straight to the router.
            if (!caller.peer.empty()) {
                request.remote_addr = caller.peer;
                httplib::Response response;
                server->router().dispatch(request, response);
                status = response.status;
                answer = response.body;
            } else {
                // Not client(), whose administration calls succeed in the other tests. This one
                // sends only the headers set above, so the missing or wrong key really is missing
                // or wrong.
                httplib::Client bare("127.0.0.1", server->port());
                const auto result = bare.send(request);
                ASSERT_TRUE(result);
                status = result->status;
                answer = result->body;
            }
            EXPECT_EQ(status, caller.status) << answer;
            // Searched for as plain text without spaces, so the refusal has to be compact JSON.
            EXPECT_NE(answer.find("\"success\":false"), std::string::npos) << answer;
            EXPECT_TRUE(before == snapshot()) << "the refused call changed the database";
        }
    }
    // Without a lower bound the loop would also pass if the router listed no administration route
    // at all.
    EXPECT_GE(admin, 10);
    EXPECT_EQ(client().Get("/__admin/faults")->body, faultsBefore);

    // A server started without a key file has no administration routes at all.
    testsupport::TempDir other;
    std::string error;
    // The same kind of options as for the early stop test, with nothing that asks for an
    // administration key.
    auto options = ServerOptions::parse(
        { "--port", "0", "--fast-hash", "--db", other.filePath("o.sqlite").toStdString() }, error);
    ASSERT_TRUE(options) << error;
    VeltmoorServer closed(*options);
    ASSERT_TRUE(closed.startInBackground(error)) << error;
    EXPECT_TRUE(closed.adminKey().empty());
    httplib::Client toClosed("127.0.0.1", closed.port());
    for (const char* path : { "/__admin/outbox", "/__admin/faults", "/__admin/locked" }) {
        const auto result = toClosed.Get(path, { { standin::kAdminKeyHeader, "" } });
        ASSERT_TRUE(result);
        // 404 and not 403: without a key the routes do not exist, so there is nothing a right key
        // could open.
        EXPECT_EQ(result->status, 404) << path;
    }
}

// ---- The routes' document ----
//
// docs/API.md lists every route with who may call it, its row of the table above, and the keys the
// table's call sends and its answer holds, between two markers. The part between them is written from
// the router and a run of each row's call by its owner, so that a route added, removed, opened or closed,
// or an answer that gains or loses a key, fails here until the document says so. Between two more markers
// it lists each route's own refusals, from server/http/RouteRefusals.cpp (the router notes, and the suite fails
// on, any refusal a route answers that those rows leave out). VELTMOOR_WRITE_API_DOC=1 rewrites both parts
// of the document in place.

namespace {

// These texts are searched for in docs/API.md as they stand. A changed marker has to be changed in
// the document too, because the rewrite finds its place by them and does not insert them.
const char kApiDocBegin[] = "<!-- routes: written by RouteAccessTest.TheApiDocumentListsEveryRoute -->";
const char kApiDocEnd[] = "<!-- routes: end -->";
const char kRefusalsBegin[] = "<!-- refusals: written by RouteAccessTest.TheApiDocumentListsEveryRoute -->";
const char kRefusalsEnd[] = "<!-- refusals: end -->";

// Puts each name in code quotes with commas between. No names give an empty text, which sentKeys()
// relies on when it joins its parts.
std::string codeList(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "`" : ", `") + name + "`";
    return out;
}

// Sorted by their UTF-8 bytes, so the written line depends on the set of keys alone.
std::vector<std::string> sortedKeys(const QJsonObject& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key().toStdString());
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The keys of a JSON value one level down: an object's keys, each object member with its own keys in
// braces and each list of objects with its first element's keys in brackets.
std::string keysOf(const QJsonValue& value)
{
    // What is added after a member's own key. A plain value, an empty object or a list that does
    // not begin with an object adds nothing. For {"a": 1, "b": {"x": 2}} the result names a, then
    // b with x in braces.
    auto inner = [](const QJsonValue& member) -> std::string {
        if (member.isObject() && !member.toObject().isEmpty())
            return " {" + codeList(sortedKeys(member.toObject())) + "}";
        if (member.isArray() && !member.toArray().isEmpty() && member.toArray().first().isObject())
            return " [" + codeList(sortedKeys(member.toArray().first().toObject())) + "]";
        return {};
    };
    if (value.isArray()) {
        const QJsonArray list = value.toArray();
        // A list whose members are of different kinds is a tuple (a head object, then a list of items):
        // each member is told in turn.
        bool mixed = false;
        // Each member's JSON type is compared with the first one's: a list of two objects is not
        // mixed, an object followed by an array is.
        for (const QJsonValue& member : list)
            mixed = mixed || member.type() != list.first().type();
        if (mixed) {
            std::string out;
            for (const QJsonValue& member : list) {
                // The count is written before the first member only. An object with the key total
                // followed by a list of objects with the key id gives "a list of 2:", then total
                // in braces, then "a list of" with id in braces. Members that are not objects go
                // through this function again.
                out += out.empty() ? "a list of " + std::to_string(list.size()) + ": " : ", then ";
                out += member.isObject() ? "{" + codeList(sortedKeys(member.toObject())) + "}" : keysOf(member);
            }
            return out;
        }
        if (!list.isEmpty() && list.first().isObject())
            return "a list of {" + codeList(sortedKeys(list.first().toObject())) + "}";
        // An empty list, or one of plain values, has no keys to name.
        return "a list";
    }
    const QJsonObject object = value.toObject();
    // Also reached by a value that is no object at all, as toObject() then gives an empty one.
    if (object.isEmpty())
        return "{}";
    std::string out;
    for (const std::string& key : sortedKeys(object))
        out += (out.empty() ? "`" : ", `") + key + "`" + inner(object.value(QString::fromStdString(key)));
    return out;
}

// Describes what a row's call sends: the query names, then the body, separated by a semicolon when
// both are there, or a dash when there is neither. Values are left out, so changing an example
// value in the table does not change the document.
std::string sentKeys(const Call& call)
{
    std::vector<std::string> query;
    const auto mark = call.target.find('?');
    if (mark != std::string::npos) {
        for (const QString& item : QString::fromStdString(call.target.substr(mark + 1)).split('&', Qt::SkipEmptyParts)) {
            const std::string name = item.section('=', 0, 0).toStdString();
            // Leaves out the items the router counts as common to all routes and names a repeated
            // one once. Of a=1&a=2&b=3, with neither of them common, a and b remain, in the order
            // of the address and not sorted.
            if (!standin::Router::isCommonQueryItem(name) && std::find(query.begin(), query.end(), name) == query.end())
                query.push_back(name);
        }
    }
    std::string out = query.empty() ? std::string() : "query " + codeList(query);
    std::string body;
    // Checked before the JSON case, by the start of the type only, since the boundary follows it.
    if (call.type.rfind("multipart/", 0) == 0) {
        std::vector<std::string> fields;
        const QString text = QString::fromStdString(call.body);
        static const QRegularExpression named(QStringLiteral("name=\"([^\"]+)\""));
        // Takes the field names from the part headers by pattern, without parsing the form. The
        // profile update in the table gives user[company].
        for (auto it = named.globalMatch(text); it.hasNext();)
            fields.push_back(it.next().captured(1).toStdString());
        body = "a form of " + codeList(fields);
    } else if (!call.body.empty() && call.type == "application/json") {
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(call.body));
        body = document.isArray() ? keysOf(document.array()) : keysOf(document.object());
    } else if (!call.body.empty()) {
        // A body that is neither a form nor JSON is told by its type alone, as for the PNG of a
        // listing draft.
        body = "the bytes (" + call.type + ")";
    }
    if (!body.empty())
        out += (out.empty() ? "" : "; ") + body;
    return out.empty() ? "—" : out;
}

std::string answerKeys(const httplib::Result& result)
{
    const std::string type = result->get_header_value("Content-Type");
    // Anything but JSON is told by its media type without parameters, so text/html; charset=utf-8
    // becomes text/html. Without a type, as for the event stream, a dash is written.
    if (type.rfind("application/json", 0) != 0)
        return type.empty() ? "—" : type.substr(0, type.find(';'));
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(result->body));
    return document.isArray() ? keysOf(document.array()) : keysOf(document.object());
}

// Gives the success marker as yes and any other cell as its status.
std::string cellText(int expected)
{
    return expected == k2xx ? "yes" : std::to_string(expected);
}

} // namespace

TEST_F(RouteAccessTest, TheApiDocumentListsEveryRouteWithWhoMayCallItAndItsKeys)
{
    ASSERT_NO_FATAL_FAILURE(makeWorld());
    struct Line
    {
        std::string method, pattern, text;
    };
    std::vector<Line> lines;
    // The calls run once, in table order, by the owner alone. The refusals shown for the other
    // callers are taken from the cells, which the access test above holds the server to.
    for (const Row& row : accessTable()) {
        if (row.caseName)
            continue;
        const Call call = row.call(w, TheOwner);
        const World::Person& owner = row.ownerIsTheClient ? w.cara : w.bea;
        const auto result = send(call, owner.token);
        ASSERT_TRUE(result) << row.method << ' ' << row.pattern;
        // Stops at once on a refusal, because the keys of an error body would otherwise be written
        // down as the route's answer.
        ASSERT_EQ(result->status / 100, 2) << row.method << ' ' << call.target << ": " << result->body;
        lines.push_back({ row.method, row.pattern,
            "| " + std::string(row.method) + " | `" + row.pattern + "` | " + standin::accessName(row.rule) + " | "
                + cellText(row.cells[Nobody]) + " | " + cellText(row.cells[AClient]) + " | "
                + cellText(row.cells[AnotherBroker]) + " | " + cellText(row.cells[TheOwner]) + " | " + sentKeys(call)
                + " | " + answerKeys(result) + " |" });
    }
    // The administration routes have no rows, so their lines come from the router, with dashes in
    // place of the columns a row would fill.
    for (const auto& route : server->router().routeTable()) {
        if (route.access == Access::Admin) {
            lines.push_back({ route.method, route.pattern,
                "| " + route.method + " | `" + route.pattern + "` | Admin | — | — | — | — | — | — |" });
        }
    }
    // By path and then by method, so the document does not depend on the order in which routes
    // were registered or rows were written.
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return std::tie(a.pattern, a.method) < std::tie(b.pattern, b.method);
    });
    std::string written = std::string(kApiDocBegin) + "\n\n"
        + "| method | path | who | guest | client | another agent | owner | sent | answer |\n"
        + "|---|---|---|---|---|---|---|---|---|\n";
    for (const Line& line : lines)
        written += line.text + "\n";
    written += "\n" + std::string(kApiDocEnd);

    // Each route's own refusals, from the table the router holds the routes' answers to: every row names a
    // route of the server that is no fixture's.
    std::set<std::pair<std::string, std::string>> routes;
    // Collects the routes a refusal may name. The administration routes are left out, so a refusal
    // listed for one of them fails below.
    for (const auto& route : server->router().routeTable()) {
        if (route.access != Access::Admin)
            routes.insert({ route.method, route.pattern });
    }
    std::vector<standin::RouteRefusal> refusals = standin::routeRefusals();
    // Stable, so several refusals with the same path, method and status keep the order of their
    // table and the text comes out the same on each run. The strings are built so that the
    // comparison is by content.
    std::stable_sort(refusals.begin(), refusals.end(), [](const standin::RouteRefusal& a, const standin::RouteRefusal& b) {
        return std::tuple(std::string(a.pattern), std::string(a.method), a.status)
            < std::tuple(std::string(b.pattern), std::string(b.method), b.status);
    });
    std::string refusalsWritten = std::string(kRefusalsBegin) + "\n\n" + "| method | path | status | when |\n"
        + "|---|---|---|---|\n";
    for (const standin::RouteRefusal& refusal : refusals) {
        EXPECT_TRUE(routes.count({ refusal.method, refusal.pattern }))
            << "routeRefusals() names " << refusal.method << ' ' << refusal.pattern << ", which the server has not";
        refusalsWritten += "| " + std::string(refusal.method) + " | `" + refusal.pattern + "` | "
            + std::to_string(refusal.status) + " | " + refusal.when + " |\n";
    }
    refusalsWritten += "\n" + std::string(kRefusalsEnd);

    // The address climbs out of the test data directory, and cleanPath removes the .. parts by
    // text alone, which also makes the path in a failure message readable.
    const QString path = QDir::cleanPath(testsupport::testDataPath(u"/../../docs/API.md"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::string document = file.readAll().toStdString();
    file.close();
    bool rewritten = false;
    // Both parts go through the same steps. The markers are looked up again in each round, since
    // replacing the first part can move the second one within the text.
    for (const auto& [beginMark, endMark, part] : { std::tuple { kApiDocBegin, kApiDocEnd, &written },
             std::tuple { kRefusalsBegin, kRefusalsEnd, &refusalsWritten } }) {
        const auto begin = document.find(beginMark);
        const auto end = document.find(endMark);
        ASSERT_NE(begin, std::string::npos) << "docs/API.md lacks its line " << beginMark;
        ASSERT_NE(end, std::string::npos) << "docs/API.md lacks its line " << endMark;
        // Includes both markers, as the texts built above do, so the two can be compared as a
        // whole and exchanged without adding or losing a marker.
        const std::string current = document.substr(begin, end + std::strlen(endMark) - begin);
        if (current == *part)
            continue;
        // Only the value 1 rewrites. Otherwise a difference is a failure, so an ordinary run does
        // not touch the document.
        if (qEnvironmentVariable("VELTMOOR_WRITE_API_DOC") == QLatin1String("1")) {
            document = document.substr(0, begin) + *part + document.substr(end + std::strlen(endMark));
            rewritten = true;
            continue;
        }
        // The first line that differs, to say which route drifted.
        std::istringstream was(current), is(*part);
        std::string a, b;
        // Reads both texts in step and stops with the first unequal pair in a and b, which the
        // message then shows.
        while (std::getline(was, a) && std::getline(is, b) && a == b) {
        }
        ADD_FAILURE() << "docs/API.md no longer lists the routes as the server has them; first difference:\n  document: "
                      << a << "\n  server:   " << b
                      << "\nVELTMOOR_WRITE_API_DOC=1 build/debug/tests/tst_server "
                         "--gtest_filter='RouteAccessTest.TheApiDocument*' rewrites those parts of the document";
    }
    // Written once, after both parts have been dealt with. A missing marker in either part ends
    // the test earlier, so the file is then left as it was.
    if (rewritten) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(document));
    }
}
