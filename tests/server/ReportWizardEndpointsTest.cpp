// The report wizard's endpoints of the stand-in server, spoken to over HTTP as the app would, and
// the reader of a report body.
#include "routes/ReportWizardEndpoints.h"

#include "support/StandInEndpointsTest.h"
#include "support/StandInServer.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using testsupport::StandInServer;

// Each test gets a server already loaded with listings, buildings and three accounts, and picks
// its caller by the account it hands to call(). A request that must arrive without a token goes to
// server.request directly.
class ReportWizardEndpoints : public standintest::StandInEndpointsTest
{
protected:
    void SetUp() override
    {
        StandInEndpointsTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be looked for
        // here before anything is sent to the server.
        if (HasFatalFailure())
            return;
        // Parsed rather than posted as it stands, as the buildings are, so that one more listing
        // can be appended.
        QJsonArray listings = QJsonDocument::fromJson(fixture("listings.json")).array();
        // One listing another brokerage keeps to itself.
        listings.append(QJsonObject { { "id", 190 }, { "address_with_unit", "1 Hidden Way" }, { "status_code", 100 },
            { "private", true }, { "brokerage_id", 9999 } });
        // A load that fails ends SetUp, and gtest then skips the test body.
        ASSERT_EQ(server.request("POST", "/__admin/listings", QJsonDocument(listings).toJson()).status, 200);
        ASSERT_EQ(server.request("POST", "/__admin/buildings", fixture("buildings.json")).status, 200);
        // The two brokers share a role, so when one is refused the other's report, the role cannot
        // be the reason.
        broker = server.createUser({ { "email", "bea@agents.example" }, { "role", "broker" } });
        otherBroker = server.createUser({ { "email", "cy@agents.example" }, { "role", "broker" } });
        client = server.createUser({ { "email", "dee@example.com" }, { "role", "user" } });
    }

    // The token is the whole header value, with no scheme word before it.
    StandInServer::Reply call(const QByteArray& method, const QString& path, const StandInServer::Account& account,
        const QByteArray& body = {})
    {
        return server.request(method, path, body, { { "authorization", account.token.toUtf8() } });
    }

    StandInServer::Account broker;
    StandInServer::Account otherBroker;
    StandInServer::Account client;
};

TEST_F(ReportWizardEndpoints, DefinitionsAreTheBundledFileToSignedInUsers)
{
    // The expected answer is read from the resource when the test runs, so an edit to the
    // definitions needs no change here.
    QFile bundled(testsupport::testDataPath(u"/../../resources/report_wizard.json"));
    ASSERT_TRUE(bundled.open(QIODevice::ReadOnly));
    const QJsonObject expected = QJsonDocument::fromJson(bundled.readAll()).object();

    // Unknown query items are ignored.
    const StandInServer::Reply reply = call("GET", "/api/report_wizard_configurations?a=1&b=%26", client);
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json().value("report_types"), expected.value("report_types"));
    EXPECT_EQ(reply.json().value("report_data"), expected.value("report_data"));

    // The bare "?" still reaches the route: the answer is 401 for the missing token, not 404.
    EXPECT_EQ(server.request("GET", "/api/report_wizard_configurations?").status, 401);
}

TEST_F(ReportWizardEndpoints, ABrokerStoresAReportAndOnlyTheOwnerReadsItBack)
{
    // The ids mix text and numbers on purpose. The answer must equal this object, and JSON values
    // of different kinds are unequal, so 102 handed back as "102" would fail.
    const QJsonObject report { { "identifier", "building_comparison" }, { "title", "Building Comparison" },
        { "generate_report", QJsonObject { { "title", "Uptown" } } },
        { "listings", QJsonArray { "101", "501", 102 } } };
    const StandInServer::Reply created = call("POST", "/api/report_wizard/reports", broker, json(report));
    ASSERT_EQ(created.status, 201) << created.body.toStdString();
    const QJsonObject answer = created.json();
    // The path below takes the id with toString(), which gives an empty string for a number.
    ASSERT_TRUE(answer.value("id").isString());
    // Milliseconds and an offset without a colon are required: 2024-05-01T09:30:00.000-0400
    // matches, while an ending of "Z" or "-04:00" does not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d{4}$"))
                    .match(answer.value("created_at").toString())
                    .hasMatch())
        << answer.value("created_at").toString().toStdString();
    EXPECT_EQ(answer.value("report").toObject(), report);

    const QString path = "/api/report_wizard/reports/" + answer.value("id").toString();
    const StandInServer::Reply read = call("GET", path, broker);
    ASSERT_EQ(read.status, 200);
    // The whole answer is compared, so created_at must be the time of storing, not of reading.
    EXPECT_EQ(read.json(), answer);
    // Another broker's report gets the same 404 as an id that was never given out or is no number.
    EXPECT_EQ(call("GET", path, otherBroker).status, 404);
    EXPECT_EQ(call("GET", "/api/report_wizard/reports/999999", broker).status, 404);
    EXPECT_EQ(call("GET", "/api/report_wizard/reports/abc", broker).status, 404);
}

TEST_F(ReportWizardEndpoints, RefusalsTable)
{
    const QJsonObject good { { "identifier", "cma_sale" }, { "title", "Sale CMA" },
        { "listing_edit", QJsonArray { QJsonObject { { "id", "101" }, { "description", "Bright" } } } } };
    // Works on a copy, replacing a member or adding it. The rows that add "listings" therefore
    // keep the valid listing_edit entry, and must be refused in spite of it.
    auto with = [&good](const char* key, const QJsonValue& value) {
        QJsonObject body = good;
        body.insert(QLatin1String(key), value);
        return body;
    };
    // with() can set a member but not take one out.
    QJsonObject withoutItems = good;
    withoutItems.remove("listing_edit");
    struct Case
    {
        const char* name;
        const StandInServer::Account* account;
        QByteArray body;
        int status;
    };
    // The long title is 300 * 1024 = 307,200 characters, past 256 KB (262,144 bytes) by itself.
    // The last body is raw bytes because json() could not produce a broken document.
    const Case cases[] = {
        { "a client", &client, json(good), 403 },
        { "an identifier not served", &broker, json(with("identifier", "cma_boats")), 422 },
        { "an identifier of the wrong kind", &broker, json(with("identifier", 7)), 422 },
        { "no items", &broker, json(withoutItems), 422 },
        { "an empty list of items", &broker, json(with("listing_edit", QJsonArray {})), 422 },
        { "an item that does not exist", &broker, json(with("listings", QJsonArray { "101", "777" })), 422 },
        { "another brokerage's private listing", &broker, json(with("listings", QJsonArray { "190" })), 422 },
        { "an item id that is no id", &broker, json(with("listings", QJsonArray { "1; DROP TABLE" })), 422 },
        { "an edit entry without id", &broker, json(with("listing_edit", QJsonArray { QJsonObject {} })), 422 },
        { "items that are no list", &broker, json(with("listings", "101")), 422 },
        { "over 256 KB", &broker, json(with("title", QString(300 * 1024, u'x'))), 413 },
        { "not JSON", &broker, QByteArray("{"), 400 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StandInServer::Reply reply = call("POST", "/api/report_wizard/reports", *c.account, c.body);
        EXPECT_EQ(reply.status, c.status) << reply.body.toStdString();
        // Every refusal carries the same error body, with success as a JSON boolean and the status
        // as text, such as "422".
        EXPECT_EQ(reply.json().value("success"), QJsonValue(false));
        EXPECT_EQ(reply.json().value("status"), QString::number(c.status));
    }
    // Kept out of the table because call() always sends a token.
    EXPECT_EQ(server.request("POST", "/api/report_wizard/reports", json(good)).status, 401);
}

TEST(ReportBodyReader, ItemsFromEitherShapeEachOnce)
{
    // The caller passes in the accepted identifiers, so the reader is tested without a server or
    // the bundled definitions.
    const std::set<std::string> served { "a" };
    const standin::ReportBody read = standin::readReportBody(
        QJsonObject { { "identifier", "a" }, { "listings", QJsonArray { "5", 6, " 7 " } },
            { "listing_edit", QJsonArray { QJsonObject { { "id", "6" } }, QJsonObject { { "id", 8 } } } } },
        served);
    // Status 0 means the body was not refused; otherwise it holds the HTTP status to answer with.
    EXPECT_EQ(read.status, 0) << read.error;
    EXPECT_EQ(read.identifier, "a");
    // Order counts: listings gives 5, 6 and 7 (text is trimmed and converted), then listing_edit
    // repeats 6, which is dropped, and adds 8.
    EXPECT_EQ(read.itemIds, (std::vector<std::int64_t> { 5, 6, 7, 8 }));
    // Zero is a number but not an accepted id.
    EXPECT_EQ(
        standin::readReportBody(QJsonObject { { "identifier", "a" }, { "listings", QJsonArray { 0 } } }, served).status,
        422);
    // A valid item does not make up for a missing identifier.
    EXPECT_EQ(standin::readReportBody(QJsonObject { { "listings", QJsonArray { 1 } } }, served).status, 422);
}

} // namespace
