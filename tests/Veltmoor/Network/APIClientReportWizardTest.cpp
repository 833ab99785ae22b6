// The report wizard's report calls: a report made by the wizard's model stored on the stand-in and
// read back, the refusals, and answers of the wrong shape.
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Report/ReportViewModel.h"

#include "support/LoopbackHttpServer.h"
#include "support/NetworkTestSupport.h"
#include "support/PostedWork.h"
#include "support/StandInServer.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

#include <type_traits>

namespace {

using testsupport::LoopbackHttpServer;
using testsupport::StandInServer;
using Report = APIClient::ReportWizardReport;

// A file that can't be opened gives an empty array rather than a failure here, so a wrong name
// shows up only in what the caller does with the bytes.
QByteArray fixture(const QString& name)
{
    QFile file(testsupport::testDataPath(u"/tags/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs one asynchronous call to its end: `start` is handed the callback, the event loop turns
// until the callback has stored an answer, and the answer is returned by value. It also checks
// that the callback ran exactly once.
APIResponse<Report> await(const std::function<void(std::function<void(APIResponse<Report>)>)>& start)
{
    std::optional<APIResponse<Report>> result;
    int calls = 0;
    start([&](APIResponse<Report> r) {
        ++calls;
        result = std::move(r);
    });
    EXPECT_TRUE(testsupport::waitUntil([&] { return result.has_value(); }));
    // Whatever is already posted when the first answer arrives runs before the count is read, so a
    // second callback queued behind the first is caught.
    EXPECT_TRUE(testsupport::runPostedSoFar());
    EXPECT_EQ(calls, 1);
    // When no answer came in time the caller gets an error response instead of an empty optional,
    // and its own isSuccess or code check then fails too.
    return result.value_or(APIResponse<Report>::error(platform::Error {}));
}

class APIClientReportWizard : public networktest::NetworkTestBase
{
};

TEST_F(APIClientReportWizard, TheWizardsReportIsStoredAndReadBackByItsOwnerOnly)
{
    StandInServer server;
    ASSERT_TRUE(server.isRunning());
    ASSERT_EQ(server.request("POST", "/__admin/listings", fixture("listings.json")).status, 200);
    ASSERT_EQ(server.request("POST", "/__admin/buildings", fixture("buildings.json")).status, 200);
    const auto broker = server.createUser({ { "email", "bea@agents.example" }, { "role", "broker" } });
    const auto other = server.createUser({ { "email", "cy@agents.example" }, { "role", "broker" } });
    const auto client = server.createUser({ { "email", "dee@example.com" }, { "role", "user" } });
    APIClient::setRootURL(server.rootURL());
    signIn(broker.token);

    // The bundled building comparison over two listings and a building, as the wizard makes it.
    ReportViewModel model;
    model.loadJson(QStringLiteral("report_wizard"));
    model.configuration = *model.reportConfiguration(QStringLiteral("building_comparison"));
    const QJsonArray listings = QJsonDocument::fromJson(fixture("listings.json")).array();
    // The first two listings of the fixture are 101 and 102. With the building appended after
    // them, the order of `entities` is the order of the ids expected in the report.
    for (int i = 0; i < 2; ++i)
        model.entities.append(Entity(std::make_shared<Property>(listings.at(i).toObject())));
    model.entities.append(Entity(
        std::make_shared<Building>(QJsonDocument::fromJson(fixture("buildings.json")).array().at(0).toObject())));
    // The text of the form's first element ends up as "title" under "generate_report", which is
    // checked on the stored report below.
    model.configuration.generateReportForm->elements[0].text = QStringLiteral("Uptown");
    const QJsonObject report = model.json();
    // Listings and buildings share the one "listings" array, with their ids as strings: 101 and
    // 102 from the properties, 501 from the building.
    ASSERT_EQ(report.value("listings"), QJsonArray({ "101", "102", "501" }));

    const auto created = await([&](auto done) { APIClient::sharedClient().createReportWizardReport(report, done); });
    ASSERT_TRUE(created.isSuccess()) << created.error().description().toStdString();
    EXPECT_FALSE(created.value().id.isEmpty());
    EXPECT_FALSE(created.value().createdAt.isEmpty());
    EXPECT_EQ(created.value().report, report);
    EXPECT_EQ(created.value().report.value("generate_report").toObject().value("title"), "Uptown");

    const auto read = await([&](auto done) { APIClient::sharedClient().reportWizardReport(created.value().id, done); });
    ASSERT_TRUE(read.isSuccess());
    EXPECT_EQ(read.value().report, report);
    EXPECT_EQ(read.value().createdAt, created.value().createdAt);

    // Each case carries its own token, because the same call can be allowed or refused depending
    // on who is signed in.
    struct Case
    {
        const char* name;
        QString token;
        std::function<void(std::function<void(APIResponse<Report>)>)> call;
        int code;
    };
    // The insert changes only this copy, so `report` stays valid for the client's case. 101 is
    // kept beside 424242 so that a single unknown id is enough for the refusal.
    QJsonObject unknownItem = report;
    unknownItem.insert("listings", QJsonArray { "101", "424242" });
    // The id "../reports" is expected to miss like an unknown id. Put unescaped behind
    // "/api/report_wizard/reports/", it would resolve to the collection's own path.
    const Case cases[] = {
        { "another broker's report", other.token,
            [&](auto done) { APIClient::sharedClient().reportWizardReport(created.value().id, done); }, 404 },
        { "a report id that is a path", broker.token,
            [&](auto done) { APIClient::sharedClient().reportWizardReport(QStringLiteral("../reports"), done); }, 404 },
        { "a client", client.token,
            [&](auto done) { APIClient::sharedClient().createReportWizardReport(report, done); }, 403 },
        { "an unknown item", broker.token,
            [&](auto done) { APIClient::sharedClient().createReportWizardReport(unknownItem, done); }, 422 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases go through the one shared client, so the sign-in has to change before each
        // call and stays until the next one.
        signIn(c.token);
        const auto refused = await(c.call);
        ASSERT_TRUE(refused.isError());
        EXPECT_EQ(refused.error().code, c.code);
    }
}

TEST_F(APIClientReportWizard, AnswersOfTheWrongShapeAreParseErrors)
{
    LoopbackHttpServer recorder;
    APIClient::setRootURL(recorder.rootURL());
    signIn(QStringLiteral("token"));
    // In turn: an id that is a number, no report, a list instead of an object, and an empty id.
    // Each comes with status 201, so it is the body alone that makes the call fail.
    for (const char* answer :
        { R"({"id": 5, "report": {}})", R"({"id": "5"})", R"(["5"])", R"({"id": "", "report": {}})" }) {
        SCOPED_TRACE(answer);
        recorder.answer(201, answer);
        const auto result = await([](auto done) { APIClient::sharedClient().createReportWizardReport({}, done); });
        ASSERT_TRUE(result.isError());
        EXPECT_EQ(result.error().code, 90001);
    }
    // A non-empty text id and an object under "report" are enough; "identifier" with nothing else
    // beside it is accepted.
    recorder.answer(201, R"({"id": "5", "created_at": "2026-12-18T05:00:00.000+0000", "report": {"identifier": "x"}})");
    const auto ok = await([](auto done) { APIClient::sharedClient().reportWizardReport(QStringLiteral("5"), done); });
    ASSERT_TRUE(ok.isSuccess());
    EXPECT_EQ(ok.value().id, "5");
    // The target also carries a query, so only the part before the first "?" is compared.
    EXPECT_EQ(QString::fromLatin1(recorder.requests.last().target).section('?', 0, 0), "/api/report_wizard/reports/5");
}

} // namespace
