#pragma once
// The stand-in on a thread of this process, for the server's tests that talk to it there: its start, a client
// of it, the users a test makes through its admin paths, and the JSON of its answers and requests.
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "http/Router.h"
#include "VeltmoorServer.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdint>
#include <memory>
#include <string>

namespace standintest {

// The object an answer holds (empty for no answer or another kind of body).
inline QJsonObject json(const httplib::Result& result)
{
    return result ? QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object() : QJsonObject();
}

// A request body, compact.
inline std::string text(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// The stand-in on a thread of this process, on a free port, with a database and an admin key file in
// `dir` and the minimal password cost; a fatal failure when it does not start.
inline void startServer(const testsupport::TempDir& dir, std::unique_ptr<standin::VeltmoorServer>& server,
    const std::vector<std::string>& extra = {})
{
    std::string error;
    std::vector<std::string> args { "--port", "0", "--fast-hash", "--db", dir.filePath("s.sqlite").toStdString(),
        "--admin-key-file", dir.filePath("admin-key").toStdString() };
    args.insert(args.end(), extra.begin(), extra.end());
    auto options = ServerOptions::parse(args, error);
    ASSERT_TRUE(options) << error;
    server = std::make_unique<standin::VeltmoorServer>(*options);
    ASSERT_TRUE(server->startInBackground(error)) << error;
}

// A client of `server`. Its guard against a hang is as long as the support code's: a loaded machine can take
// seconds to answer a fresh server's first search. The admin paths' key goes with every call; the other paths
// ignore it.
inline httplib::Client client(const standin::VeltmoorServer& server)
{
    httplib::Client c("127.0.0.1", server.port());
    c.set_read_timeout(60 * testsupport::kWaitScale, 0);
    c.set_write_timeout(60 * testsupport::kWaitScale, 0);
    c.set_default_headers({ { standin::kAdminKeyHeader, server.adminKey() } });
    return c;
}

// A user made through the admin path, from its fields (e-mail, password, and role or names where a test
// needs them): its id and its token.
struct Account
{
    std::int64_t id = 0;
    std::string token;
};
inline Account createUser(const standin::VeltmoorServer& server, const QJsonObject& fields)
{
    const auto result = client(server).Post("/__admin/users", text(fields), "application/json");
    EXPECT_TRUE(result && result->status == 201) << (result ? result->body : "no answer");
    const QJsonObject answer = json(result);
    return { answer.value("user").toObject().value("id").toInteger(),
        answer.value("authentication_token").toString().toStdString() };
}

} // namespace standintest
