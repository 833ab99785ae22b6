#pragma once

// The server's endpoint tests that speak to the stand-in over HTTP, in a process of its own, as the app
// would: the running stand-in, the fixtures they load into it and the bodies they send.
#include "support/StandInServer.h"
#include "support/TestPaths.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

namespace standintest {

class StandInEndpointsTest : public ::testing::Test
{
protected:
    // A fatal failure when the stand-in did not start; a suite's SetUp calls it first and stops on it.
    void SetUp() override { ASSERT_TRUE(server.isRunning()); }

    // A file of the tags' and listings' fixtures (tests/data/tags/), empty when it is missing.
    static QByteArray fixture(const QString& name)
    {
        QFile file(testsupport::testDataPath(u"/tags/") + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A request body, compact.
    static QByteArray json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

    testsupport::StandInServer server;
};

} // namespace standintest
