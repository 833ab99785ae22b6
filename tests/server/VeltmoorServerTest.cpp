#include "VeltmoorServer.h"
#include "Schema.h"

#include "support/Slowdown.h"
#include "support/TestSupport.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonDocument>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <thread>

using standin::VeltmoorServer;

namespace {

QJsonObject json(const httplib::Result& result)
{
    return result ? QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object() : QJsonObject();
}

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
    timeval guard { 10, 0 };
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[512];
        for (;;) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                answer.received.append(buffer, static_cast<size_t>(n));
                if (stopAtFirstAnswer && answer.received.find("\r\n\r\n") != std::string::npos)
                    break;
                continue;
            }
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
    void SetUp() override { start({}); }

    void start(std::vector<std::string> extraArgs)
    {
        std::vector<std::string> args { "--port", "0", "--fast-hash", "--db", dir.filePath("s.sqlite").toStdString() };
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::string error;
        auto options = ServerOptions::parse(args, error);
        ASSERT_TRUE(options) << error;
        server.reset();
        server = std::make_unique<VeltmoorServer>(*options);
        ASSERT_TRUE(server->startInBackground(error)) << error;
    }

    httplib::Client client() const
    {
        httplib::Client c("127.0.0.1", server->port());
        // A guard against a hang, as long as the support code's: a loaded machine can take seconds to
        // answer a fresh server's first search.
        c.set_read_timeout(60 * testsupport::kWaitScale, 0);
        c.set_write_timeout(60 * testsupport::kWaitScale, 0);
        return c;
    }

    struct Account
    {
        std::int64_t id = 0;
        std::string token;
    };
    Account createUser(const std::string& email)
    {
        auto result = client().Post("/__admin/users",
            body({ { "email", QString::fromStdString(email) }, { "password", "pw" } }), "application/json");
        EXPECT_TRUE(result && result->status == 201) << (result ? result->body : "no answer");
        const QJsonObject answer = json(result);
        return { answer.value("user").toObject().value("id").toInteger(),
            answer.value("authentication_token").toString().toStdString() };
    }

    static httplib::Headers auth(const std::string& token) { return { { "authorization", token } }; }

    void setFault(const QJsonObject& fault)
    {
        auto result = client().Post("/__admin/faults", body(fault), "application/json");
        ASSERT_TRUE(result && result->status == 200) << (result ? result->body : "no answer");
    }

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
    EXPECT_EQ(user.value("authentication_token"), QJsonValue(QString()));

    struct Case
    {
        const char* name;
        httplib::Headers headers;
        int status;
    };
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
        EXPECT_EQ(json(answer).value("status").toString(), QString::number(c.status));
        EXPECT_EQ(json(answer).value("success"), QJsonValue(false));
    }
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
    auto missing = client().Get("/api/users/987654/picture");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

TEST_F(VeltmoorServerTest, StatusAndGarbleFaultsHitTheirExactPathOnly)
{
    const Account ann = createUser("ann@example.com");
    setFault({ { "path", "/api/user/show" }, { "status", 500 } });

    auto failed = client().Post("/api/user/show?search_token=X", auth(ann.token), "", "application/json");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);
    EXPECT_EQ(json(failed),
        (QJsonObject { { "success", false }, { "status", "500" }, { "error", json(failed).value("error") } }));
    EXPECT_FALSE(json(failed).value("error").toString().isEmpty());
    // Another path, and the admin paths, are untouched.
    auto other = client().Get("/api/users/" + std::to_string(ann.id) + "/image_url", auth(ann.token));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200);

    setFault({ { "path", "/api/user/show" }, { "garble", true } });
    auto garbled = client().Post("/api/user/show", auth(ann.token), "", "application/json");
    ASSERT_TRUE(garbled);
    EXPECT_EQ(garbled->status, 200);
    EXPECT_FALSE(garbled->body.empty());
    QJsonParseError parseError;
    QJsonDocument::fromJson(QByteArray::fromStdString(garbled->body), &parseError);
    EXPECT_NE(parseError.error, QJsonParseError::NoError);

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
    EXPECT_TRUE(answer.closedByServer);

    auto result = client().Post("/api/user/show", "", "application/json");
    EXPECT_FALSE(result);
    // The server carries on with other paths.
    auto next = client().Get("/api/users/1/picture");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 404);
}

TEST_F(VeltmoorServerTest, ADelayedPathHoldsOnlyItsOwnRequests)
{
    const Account ann = createUser("ann@example.com");
    constexpr int delayMs = 300;
    setFault({ { "path", "/api/user/show" }, { "delay_ms", delayMs } });

    const auto started = std::chrono::steady_clock::now();
    auto slow = std::async(std::launch::async, [&] {
        auto result = client().Post("/api/user/show", auth(ann.token), "", "application/json");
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
    auto duplicate
        = client().Post("/__admin/users", R"({"email": "DUP@example.com", "password": "pw"})", "application/json");
    ASSERT_TRUE(duplicate);
    EXPECT_EQ(duplicate->status, 409);
}

TEST_F(VeltmoorServerTest, ReopeningTheDatabaseKeepsAccountsAndTokens)
{
    const Account ann = createUser("ann@example.com");
    start({ "--fault", "/api/users/1/picture:status=418" }); // same file, a fresh server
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
    auto pending = std::async(std::launch::async, [port = server->port()] {
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(60, 0);
        return c.Post("/api/user/show", "", "application/json");
    });
    // Wait until the request is inside its delay (it holds a worker), then stop the server.
    const auto waiting = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (server->faults().delayedNow() == 0 && std::chrono::steady_clock::now() < waiting)
        std::this_thread::yield();
    ASSERT_EQ(server->faults().delayedNow(), 1);
    auto stopped = std::async(std::launch::async, [this] { server.reset(); });
    // A guard against a hang, not a speed figure: the ten minutes are not waited out.
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    ASSERT_EQ(pending.wait_for(std::chrono::seconds(30)), std::future_status::ready);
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
    auto form = client().Put("/echo",
        httplib::MultipartFormDataItems {
            { "first_name", "Ann", "", "" }, { "image", "JPEGDATA", "me.jpg", "image/jpeg" } });
    ASSERT_TRUE(form);
    EXPECT_EQ(json(form).value("files").toObject(),
        (QJsonObject { { "first_name", ":Ann" }, { "image", "me.jpg:JPEGDATA" } }));

    const RawAnswer chunked = rawExchange(server->port(),
        "PUT /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
        "3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n");
    EXPECT_NE(chunked.received.find("\"body\": \"abcde\""), std::string::npos) << chunked.received;
}

// Compressing costs far more than it saves on loopback (brotli, which Qt's network session offers,
// at httplib's setting took about 300 ms a results page): answers go out as they are, whatever the
// client offers.
TEST_F(VeltmoorServerTest, AnswersGoOutUncompressedWhateverTheClientOffers)
{
    start({ "--seed", "--seed-size", "20" });
    httplib::Client c = client();
    c.set_decompress(false);
    const httplib::Headers offer { { "Accept-Encoding", "zstd, br, gzip, deflate" } };
    const std::pair<std::string, std::string> requests[] = {
        { "/search/fetch", R"({"page": 1, "per_page": 20})" },
        { "/report/search", R"({"index": "listings", "query": {"filtered": {"filter": {"terms": {"id": [1, 2]}}}}})" },
        { "/buildings/building_typeahead", R"({"query": ""})" },
        { "/show/listing", R"({"listing_id": "1"})" },
    };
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
