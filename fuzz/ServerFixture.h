#pragma once

// The stand-in server of the server targets: a small seeded market in a temporary folder, its
// routes answered in-process (no socket is served), and the tokens of a signed-in agent and client. Requests
// are made the way the HTTP layer makes them: the path percent-decoded, the query items split
// and decoded.

#include "FuzzSupport.h"

#include "routes/AccountEndpoints.h"
#include "http/RequestParts.h"
#include "VeltmoorServer.h"

#include <httplib.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <string>

// libFuzzer's start-up hook of a server target: the stand-in is opened before the first input.
#define FUZZ_START_SERVER()                                                                                            \
    extern "C" int LLVMFuzzerInitialize(int*, char***)                                                                 \
    {                                                                                                                  \
        fuzz::ServerFixture::shared();                                                                                 \
        return 0;                                                                                                      \
    }

namespace fuzz {

class ServerFixture
{
public:
    static ServerFixture& shared()
    {
        static ServerFixture* fixture = new ServerFixture; // lives as long as the process
        return *fixture;
    }

    standin::Router& router() { return m_server->router(); }
    const std::string& token() const { return m_token; }

    // Answers one request; every answer is JSON with a status the route may send.
    void answer(const std::string& method, const std::string& target, const std::string& body, bool signedIn,
        bool asClient = false)
    {
        httplib::Request request;
        request.method = method;
        const size_t question = target.find('?');
        request.path = standin::percentDecoded(target.substr(0, question), false);
        if (question != std::string::npos)
            standin::readQuery(target.substr(question + 1), request.params);
        request.body = body;
        request.remote_addr = "203.0.113.7"; // not loopback: the administration routes stay closed
        request.local_addr = "127.0.0.1";
        request.local_port = 8787;
        if (signedIn)
            request.headers.emplace("authorization", asClient ? m_clientToken : m_token);
        if (!body.empty())
            request.headers.emplace("Content-Type", "application/json");
        httplib::Response response;
        router().dispatch(request, response);
        FUZZ_CHECK(response.status >= 200 && response.status < 600);
        FUZZ_CHECK(response.status < 500 || response.status == 503);
    }

private:
    ServerFixture()
    {
        startApplication();
        ServerOptions options;
        options.databasePath = m_folder.filePath(QStringLiteral("market.sqlite")).toStdString();
        options.port = 0;
        options.seed = true;
        options.seedSize = 40;
        options.fastHash = true;
        options.demoPassword = "fuzz-demo-password";
        m_server = std::make_unique<standin::VeltmoorServer>(options);
        std::string error;
        if (!m_server->open(error)
            || !standin::seedDemoAccounts(m_server->database(), m_server->users(), options.demoPassword,
                standin::demoPasswordPath(options.databasePath), error)) {
            std::fprintf(stderr, "cannot open the stand-in server: %s\n", error.c_str());
            std::abort();
        }
        m_token = signIn("agent@veltmoor.example");
        m_clientToken = signIn("client@veltmoor.example");
    }

    std::string signIn(const std::string& email)
    {
        httplib::Request request;
        request.method = "POST";
        request.path = "/accounts/sign_in";
        request.body = R"({"user":{"email":")" + email + R"(","password":"fuzz-demo-password"}})";
        httplib::Response response;
        router().dispatch(request, response);
        const QJsonObject user = QJsonDocument::fromJson(QByteArray::fromStdString(response.body)).object();
        const std::string token = user.value(QStringLiteral("authentication_token")).toString().toStdString();
        if (token.empty()) {
            std::fprintf(stderr, "cannot sign in to the stand-in server: %s\n", response.body.c_str());
            std::abort();
        }
        return token;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<standin::VeltmoorServer> m_server;
    std::string m_token;
    std::string m_clientToken;
};

} // namespace fuzz
