#pragma once
// The JSON of the stand-in's answers and requests, for the tests that talk to it in process, and the
// server they talk to.
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "VeltmoorServer.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

namespace serverjson {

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

} // namespace serverjson
