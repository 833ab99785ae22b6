// The detail lists behind chart pieces, their PDF and the report mail, the tile removal and the chart
// catalogue and data routes of the stand-in server, over a small seeded market.
#include "support/StandInServer.h"
#include "support/TestPaths.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <QFile>

#include <gtest/gtest.h>

namespace {

using testsupport::StandInServer;

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The server is static and the accounts are not: what a test saves or mails stays for the tests
// after it, so none may count on an empty store.
class ReportDetailEndpoints : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { server = new StandInServer({ "--seed", "--seed-size", "400" }, 60000); }
    static void TearDownTestSuite()
    {
        // Set back to null so that no pointer to the deleted server is left behind if the suite is
        // run again in the same process.
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(server->isRunning());
        // Static, so it goes on counting from test to test and gives each its own addresses on the
        // shared server: agent1 and client1, then agent2 and client2.
        static int counter = 0;
        ++counter;
        // The role is what separates the two accounts: the "broker" may have a list mailed as PDF,
        // the client without a role gets a 403.
        agent = server->createUser({ { "email", QString("agent%1@agents.example").arg(counter) }, { "role", "broker" } });
        client = server->createUser({ { "email", QString("client%1@example.com").arg(counter) } });
    }

    StandInServer::Reply post(const StandInServer::Account& who, const QString& path, const QJsonObject& body)
    {
        return server->request("POST", path, json(body), { { "authorization", who.token.toUtf8() } });
    }

    // Takes the "fields" object out of each entry of hits.hits. A level that is missing reads as
    // an empty array, so an error body gives no rows just as an empty page does; callers check the
    // status or the row count beside it.
    static QList<QJsonObject> fieldsOf(const QJsonObject& answer)
    {
        QList<QJsonObject> rows;
        for (const QJsonValue& hit : answer["hits"]["hits"].toArray())
            rows.append(hit["fields"].toObject());
        return rows;
    }

    static inline StandInServer* server = nullptr;
    StandInServer::Account agent, client;
};

TEST_F(ReportDetailEndpoints, ADetailQueryFiltersSortsAndPagesTheMarket)
{
    // The unfiltered listings give the size to compare with: the filtered query further down must
    // return fewer rows than this.
    const QJsonObject all = post(client, "/report/details", { { "index", "listings" }, { "page", 1 } }).json();
    const qint64 total = all["hits"]["total"].toInteger();
    ASSERT_GT(total, 20);

    // Combines two clauses in "and" with a post filter, and all three have to hold for a row. The
    // status codes mix the number 100 with the text "200", and both forms have to be accepted.
    const QJsonObject query { { "index", "properties" }, { "state", QJsonObject { { "search_params", QJsonObject {} } } },
        { "additional_filters",
            QJsonObject { { "and",
                QJsonArray { QJsonObject { { "range", QJsonObject { { "listing_price", QJsonObject { { "gte", 500000 } } } } } },
                    QJsonObject { { "terms", QJsonObject { { "status_code", QJsonArray { 100, "200" } } } } } } } } },
        { "post_filter", QJsonObject { { "property_type_code", QJsonArray { 540, 550, 530, 560, 580 } } } },
        { "percentile", 0.9 }, { "sort", QJsonArray { QJsonObject { { "listing_price", QJsonObject { { "order", "desc" } } } } } },
        { "page", 1 }, { "title", "Over half a million" } };
    const auto reply = post(client, "/report/details", query);
    ASSERT_EQ(reply.status, 200) << reply.body.constData();
    const QJsonObject answer = reply.json();
    EXPECT_EQ(answer["title"], "Over half a million");
    const QList<QJsonObject> rows = fieldsOf(answer);
    ASSERT_FALSE(rows.isEmpty());
    // Total and row count agree only because the filtered list fits on one page; for a longer list
    // the total would exceed the rows of page 1.
    EXPECT_EQ(answer["hits"]["total"].toInteger(), rows.size());
    EXPECT_LT(rows.size(), total);
    // Starts above any price in the market so that the first row passes; from then on each price
    // is held against the one before it.
    double previous = 1e18;
    for (const QJsonObject& row : rows) {
        // Field values arrive wrapped in arrays, even single ones, which is why every read takes
        // element 0.
        ASSERT_TRUE(row["id"].isArray());
        EXPECT_TRUE(row["id"][0].isDouble());
        // A row may lack "building_id", but where it is present it has to be a number.
        EXPECT_TRUE(row["building_id"].isUndefined() || row["building_id"][0].isDouble());
        const double price = row["listing_price"][0].toDouble();
        EXPECT_GE(price, 500000);
        EXPECT_LE(price, previous);
        previous = price;
        EXPECT_TRUE(QList<int>({ 540, 550, 530, 560, 580 }).contains(row["property_type_code"][0].toInt()));
    }

    // The same query a page further on is empty; guests may ask too.
    QJsonObject second = query;
    // Only the page changes. The total still describes the whole list, so it has to match the
    // first page's although no rows come back.
    second["page"] = 2;
    const auto next = server->request("POST", "/report/details", json(second));
    ASSERT_EQ(next.status, 200);
    const QJsonObject nextPage = next.json();
    EXPECT_TRUE(fieldsOf(nextPage).isEmpty());
    EXPECT_EQ(nextPage["hits"]["total"], answer["hits"]["total"]);
}

TEST_F(ReportDetailEndpoints, MalformedDetailQueriesAreRefused)
{
    // The name serves only the failure message, which would otherwise not say which body was let
    // through.
    const struct
    {
        const char* name;
        QJsonObject body;
    } cases[] {
        { "no index", { { "page", 1 } } },
        { "unknown index", { { "index", "planets" } } },
        { "date bound of a number", { { "index", "historicals" }, { "additional_filters", QJsonObject { { "and", QJsonArray { QJsonObject { { "range", QJsonObject { { "sale_date", QJsonObject { { "gte", 2020 } } } } } } } } } } } },
        { "unknown field", { { "index", "listings" }, { "additional_filters", QJsonObject { { "and", QJsonArray { QJsonObject { { "term", QJsonObject { { "secret", 1 } } } } } } } } } },
        { "unknown clause", { { "index", "listings" }, { "additional_filters", QJsonObject { { "and", QJsonArray { QJsonObject { { "match", QJsonObject { { "id", 1 } } } } } } } } } },
        { "and that is no list", { { "index", "listings" }, { "additional_filters", QJsonObject { { "and", "x" } } } } },
        { "range bound of words", { { "index", "listings" }, { "additional_filters", QJsonObject { { "and", QJsonArray { QJsonObject { { "range", QJsonObject { { "listing_price", QJsonObject { { "gte", "cheap" } } } } } } } } } } } },
        { "sort direction", { { "index", "listings" }, { "sort", QJsonArray { QJsonObject { { "listing_price", QJsonObject { { "order", "up" } } } } } } } },
        { "page zero", { { "index", "listings" }, { "page", 0 } } },
        { "page as text", { { "index", "listings" }, { "page", "1" } } },
        { "state of words", { { "index", "listings" }, { "state", "all" } } },
        { "post filter of a word", { { "index", "listings" }, { "post_filter", QJsonObject { { "property_type_code", "540" } } } } },
    };
    // Each body is meant to fail for one reason: a "gte" of "cheap" where 500000 is accepted, page
    // 0 where 1 is the first, or the text "1" where a number is needed.
    for (const auto& c : cases) {
        const auto reply = post(client, "/report/details", c.body);
        EXPECT_EQ(reply.status, 400) << c.name;
        EXPECT_EQ(reply.json().value("success"), QJsonValue(false)) << c.name;
    }
}

// The report mail names the report by its id and does no more than mail it: whatever else a body
// carries (criteria, a name, charts), the saved search and its report's charts stay as they were saved.
TEST_F(ReportDetailEndpoints, TheReportMailNeverWritesTheSavedSearchOrItsCharts)
{
    // One criterion is text and the other a number, as the comparison further down has to find
    // both unchanged.
    const QJsonObject params { { "beds_min", "2" }, { "price_max", 3000000 } };
    const auto states = server->request("POST", "/__admin/searches",
        json({ { "user_id", agent.id.toLongLong() },
            { "states", QJsonArray { QJsonObject { { "name", "Two bedrooms" }, { "search_params", params } } } } }));
    ASSERT_EQ(states.status, 201) << states.body.constData();
    const qint64 stateId = states.json()["ids"][0].toInteger();
    // The chain has a fixed order: the report needs the saved search's id, and the tile needs the
    // report's. The id is read as text, so a numeric id would come out empty and stop the test at
    // the next check.
    const QString reportId
        = post(agent, "/api/visual_reports", { { "name", "Two bedrooms" }, { "search_state_id", stateId } }).json()["id"].toString();
    ASSERT_FALSE(reportId.isEmpty());
    // Gives the report a chart, so that the tile comparison has something to lose.
    ASSERT_EQ(post(agent, QString("/api/visual_reports/%1/tiles").arg(reportId),
                  { { "label", "Price" }, { "search_index", "listings" }, { "position", 0 } }).status,
        200);
    // Asks the server again at each call; a value kept from before the mail could not show a
    // change.
    auto saved = [&] {
        return server->request("GET", QString("/api/search/state/%1").arg(stateId), {},
            { { "authorization", agent.token.toUtf8() } }).json();
    };
    // Returns the raw body, so the tiles are compared byte for byte, the order of keys included.
    auto tiles = [&] {
        return server->request("GET", QString("/api/visual_reports/%1/tiles").arg(reportId), {},
            { { "authorization", agent.token.toUtf8() } }).body;
    };
    const QJsonObject before = saved();
    // Makes sure that the search was really read: two error bodies would also equal each other.
    // Going through a variant accepts "2" as text or number.
    ASSERT_EQ(before["search_params"]["beds_min"].toVariant().toString(), "2");
    const QByteArray tilesBefore = tiles();

    const QJsonObject edited { { "beds_min", "3" }, { "price_max", 3000000 } };
    // First the plain request, then one with new criteria, a new name and another chart. If only
    // the second fails, the added keys are the cause.
    for (const QJsonObject& body : {
             QJsonObject { { "email", agent.email }, { "cc", true }, { "id", reportId } },
             QJsonObject { { "email", agent.email }, { "cc", true }, { "id", reportId }, { "search_params", edited },
                 { "state", edited }, { "name", "Three bedrooms" }, { "search_state_id", stateId },
                 { "charts", QJsonArray { QJsonObject { { "label", "Rent" }, { "position", 0 } } } } },
         }) {
        // The extra keys have to be ignored rather than refused, so both bodies expect a 200
        // before the stored state is compared.
        ASSERT_EQ(post(agent, "/report/email", body).status, 200);
        EXPECT_EQ(saved(), before);
        EXPECT_EQ(tiles(), tilesBefore);
    }
}

TEST_F(ReportDetailEndpoints, TheListPdfIsForAgentsAndTheReportMailForTheReportsOwner)
{
    const QJsonObject query { { "index", "listings" }, { "sort", QJsonArray() } };
    // Client and agent send the same query, so the role alone decides between 403 and 200.
    EXPECT_EQ(post(client, "/report/details.pdf", query).status, 403);
    const auto mailed = post(agent, "/report/details.pdf", query);
    ASSERT_EQ(mailed.status, 200) << mailed.body.constData();
    QJsonArray mails = server->adminGet("/__admin/outbox")["mails"].toArray();
    // Captures the array by reference and so reads whatever was last assigned to it. After each
    // request the outbox has to be fetched again, or this returns an older mail.
    auto lastMail = [&] { return mails.at(mails.size() - 1).toObject(); };
    ASSERT_FALSE(mails.isEmpty());
    EXPECT_EQ(lastMail()["kind"], "report_details_pdf");
    // The query names no address: the list goes to the account that asked for it.
    EXPECT_EQ(lastMail()["to"], QJsonArray({ agent.email }));

    // The mail names what the list holds: a piece's own title, else its records' kind.
    const struct {
        // Index and category together choose the subject: "historicals" gives "Closed Sales", but
        // "Townhouse Sales" with the category "houses". A title wins over both, as the last row
        // shows.
        QJsonObject query;
        const char* subject;
    } subjects[] = {
        { query, "Listings" },
        { { { "index", "historicals" }, { "category", "historicals" } }, "Closed Sales" },
        { { { "index", "historicals" }, { "category", "houses" } }, "Townhouse Sales" },
        { { { "index", "houses" }, { "category", "houses" } }, "Townhouses" },
        { { { "index", "listings" }, { "category", "houses" } }, "Townhouse Listings" },
        { { { "index", "historicals" }, { "title", "Similar Listings" } }, "Similar Listings" },
    };
    for (const auto& c : subjects) {
        SCOPED_TRACE(c.subject);
        const auto sent = post(agent, "/report/details.pdf", c.query);
        if (sent.status == 403)
            continue; // an index behind a privilege the agent lacks is not this check's
        ASSERT_EQ(sent.status, 200) << sent.body.constData();
        mails = server->adminGet("/__admin/outbox")["mails"].toArray();
        EXPECT_EQ(lastMail()["subject"].toString(), QString::fromLatin1(c.subject));
    }

    // A saved search of the agent's with a report.
    const auto states = server->request("POST", "/__admin/searches",
        json({ { "user_id", agent.id.toLongLong() }, { "states", QJsonArray { QJsonObject { { "name", "Mine" } } } } }));
    ASSERT_EQ(states.status, 201) << states.body.constData();
    const QJsonObject stored = states.json();
    const qint64 stateId = stored["ids"][0].toInteger();
    // The report belongs to the agent through the account that posts it; the 404 for the client
    // further down depends on that.
    const QString reportId = post(agent, "/api/visual_reports", { { "name", "Mine" }, { "search_state_id", stateId } }).json()["id"].toString();
    ASSERT_FALSE(reportId.isEmpty());

    const auto sent = post(agent, "/report/email", { { "email", "friend@example.com" }, { "cc", true }, { "id", reportId } });
    ASSERT_EQ(sent.status, 200) << sent.body.constData();
    EXPECT_EQ(sent.json(), QJsonObject({ { "success", true } }));
    mails = server->adminGet("/__admin/outbox")["mails"].toArray();
    EXPECT_EQ(lastMail()["to"], QJsonArray({ "friend@example.com" }));
    // With "cc" true the sender's own address is added, taken from the account and not from the
    // body.
    EXPECT_EQ(lastMail()["cc"], QJsonArray({ agent.email }));
    // Taken after the last accepted mail, so the four refusals below can be shown to have sent
    // nothing.
    const qsizetype count = mails.size();

    // Another user's report is answered with 404, as if there were none, and not with the 403 used
    // for a missing role.
    EXPECT_EQ(post(client, "/report/email", { { "email", "friend@example.com" }, { "cc", false }, { "id", reportId } }).status, 404);
    // Text that is no address gets a 422. Values of the wrong type get a 400, such as "yes" for
    // "cc" or the report id as a number.
    EXPECT_EQ(post(agent, "/report/email", { { "email", "not an address" }, { "cc", false }, { "id", reportId } }).status, 422);
    EXPECT_EQ(post(agent, "/report/email", { { "email", "friend@example.com" }, { "cc", "yes" }, { "id", reportId } }).status, 400);
    EXPECT_EQ(post(agent, "/report/email", { { "email", "friend@example.com" }, { "id", reportId.toLongLong() } }).status, 400);
    EXPECT_EQ(server->adminGet("/__admin/outbox")["mails"].toArray().size(), count);

    // A tile goes, and only from its own report.
    const auto tile = post(agent, QString("/api/visual_reports/%1/tiles").arg(reportId),
        { { "label", "Price" }, { "search_index", "listings" }, { "position", 0 } });
    ASSERT_EQ(tile.status, 200);
    const qint64 tileId = tile.json()["id"].toInteger();
    auto remove = [&](const StandInServer::Account& who, qint64 id) {
        return server->request("DELETE", QString("/api/visual_reports/%1/tiles/%2").arg(reportId).arg(id), {},
            { { "authorization", who.token.toUtf8() } });
    };
    // The order matters: the client tries while the tile still exists, so its 404 is about
    // ownership. The agent's 200 proves the tile was still there, and the repeat finds it gone.
    EXPECT_EQ(remove(client, tileId).status, 404);
    EXPECT_EQ(remove(agent, tileId).status, 200);
    EXPECT_EQ(remove(agent, tileId).status, 404);
}

TEST_F(ReportDetailEndpoints, TheCatalogueIsTheAppsFileAndChartDataAnswersItsShape)
{
    const auto catalogue = server->request("GET", "/api/chart_selections", {}, { { "authorization", client.token.toUtf8() } });
    ASSERT_EQ(catalogue.status, 200);
    // Reads the resource file itself and compares parsed arrays, so spacing and key order in the
    // file make no difference.
    QFile file(testsupport::testDataPath(u"/../../resources/ChartSelections.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray expected = QJsonDocument::fromJson(file.readAll()).array();
    const QJsonArray served = QJsonDocument::fromJson(catalogue.body).array();
    // A file that does not parse gives an empty array, which would equal an empty answer; this
    // check rules that out.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(served, expected);
    for (const QJsonValue& entry : served)
        EXPECT_TRUE(entry.toObject().value("id").isDouble());
    // Guests may read it too.
    EXPECT_EQ(server->request("GET", "/api/chart_selections").body, catalogue.body);

    const QJsonObject state { { "search_params", QJsonObject {} }, { "is_saved", "false" } };
    const auto chart = post(client, "/api/report/fetch",
        { { "search_index", "properties" }, { "chart", "MustHave" }, { "chart_type", "pie" }, { "field", "doorman" },
            { "state", state } });
    ASSERT_EQ(chart.status, 200);
    EXPECT_EQ(QJsonDocument::fromJson(chart.body).array().size(), 2);
    // The client may not chart the "houses" index, nor the "management" category even on
    // "listings", which is otherwise open. Both are 403, while a missing chart type and state or
    // an unknown index is 400.
    EXPECT_EQ(post(client, "/api/report/fetch", { { "search_index", "houses" }, { "chart_type", "bar" }, { "state", state } }).status, 403);
    EXPECT_EQ(post(client, "/api/report/fetch", { { "search_index", "listings" }, { "chart_type", "bar" }, { "category", "management" }, { "state", state } }).status, 403);
    EXPECT_EQ(post(client, "/api/report/fetch", { { "search_index", "listings" } }).status, 400);
    EXPECT_EQ(post(client, "/api/report/fetch", { { "search_index", "planets" }, { "chart_type", "bar" }, { "state", state } }).status, 400);
}

} // namespace

// Every clause of a sort in turn, hits lacking a field last, ties by "id"; without a sort the address
// order; the hits' keys as the lists read them; both forms of the post filter.
TEST_F(ReportDetailEndpoints, SortsByEveryClauseWithTiesByIdAndTheAddressOrderByDefault)
{
    // A missing field yields an undefined value here rather than a null, and the comparison below
    // relies on that to recognise it.
    auto valueOf = [](const QJsonObject& fields, const char* key) { return fields.value(key).toArray().first(); };
    // Lower first, texts after numbers, missing last: the order the server promises. Units go by their
    // floor's number first ("6B" before "20C"), then by their letters.
    auto unitKey = [](const QString& unit) {
        // Counts the leading digits: "20C" becomes 20 and "C", "6B" becomes 6 and "B", so 6 sorts
        // first where plain text would put "20C" first. A unit without leading digits gets -1 and
        // comes before all numbered floors.
        qsizetype digits = 0;
        while (digits < unit.size() && unit.at(digits).isDigit())
            ++digits;
        return std::pair { digits > 0 ? unit.left(digits).toLongLong() : -1, unit.mid(digits) };
    };
    // Returns a negative number, zero or a positive one, as for a comparison in ascending order.
    // Two missing values come out equal, so the next clause or the id decides.
    auto before = [&](const QJsonValue& a, const QJsonValue& b, bool unit) {
        if (a.isUndefined() != b.isUndefined())
            return b.isUndefined() ? -1 : 1;
        if (a.isDouble() && b.isDouble())
            return a.toDouble() < b.toDouble() ? -1 : (a.toDouble() > b.toDouble() ? 1 : 0);
        if (a.isDouble() != b.isDouble())
            return a.isDouble() ? -1 : 1;
        if (unit && unitKey(a.toString()) != unitKey(b.toString()))
            return unitKey(a.toString()) < unitKey(b.toString()) ? -1 : 1;
        // Units that reach this point have equal keys and count as a tie, even if their texts
        // differ as "06B" and "6B" do.
        return unit ? 0 : QString::compare(a.toString(), b.toString());
    };
    struct Case
    {
        QString index;
        QJsonArray sort;
        // Repeats the sort in a short form for the check. Where the sort is empty, it names the
        // default order that the server should use.
        QStringList keys; // with their directions: "-" descending
    };
    const Case cases[] = {
        { "listings", {}, { "bbl", "unit_number" } },
        { "historicals", {}, { "bbl", "apartment_number" } },
        { "listings", QJsonArray { QJsonObject { { "listing_price", QJsonObject { { "order", "asc" } } } } }, { "listing_price" } },
        { "historicals", QJsonArray { QJsonObject { { "sale_date", QJsonObject { { "order", "desc" } } } } }, { "-sale_date" } },
        { "listings", QJsonArray { QJsonObject { { "num_bedrooms", QJsonObject { { "order", "desc" } } } },
                          QJsonObject { { "bbl", QJsonObject { { "order", "asc" } } } } },
            { "-num_bedrooms", "bbl" } },
    };
    for (const Case& c : cases) {
        QJsonObject query { { "index", c.index }, { "page", 1 } };
        // Without clauses the key is left out altogether, so the default order is tested on a
        // query that has no "sort".
        if (!c.sort.isEmpty())
            query.insert("sort", c.sort);
        QList<QJsonObject> rows;
        const qint64 total = post(agent, "/report/details", query).json().value("hits").toObject().value("total").toInteger();
        // A page holds 1000 rows. With a total of 1700 the loop asks for pages 1 and 2; with
        // exactly 1000 it stops after page 1, as 1000 is not below 1000.
        for (int page = 1; (page - 1) * 1000 < total; ++page) {
            query.insert("page", page);
            rows.append(fieldsOf(post(agent, "/report/details", query).json()));
        }
        ASSERT_EQ(rows.size(), total) << c.index.toStdString();
        // The pairs find a row that comes back on two pages. The record ids alone are stricter,
        // since they would also find one sale listed once for each of its buildings.
        QSet<std::pair<qint64, qint64>> ids;
        // A sale that several buildings of one block and lot record is one hit.
        QSet<qint64> records;
        for (int i = 0; i < rows.size(); ++i) {
            ids.insert({ valueOf(rows.at(i), "id").toInteger(), valueOf(rows.at(i), "building_id").toInteger() });
            records.insert(valueOf(rows.at(i), "id").toInteger());
            EXPECT_TRUE(valueOf(rows.at(i), "bbl").isDouble());
            if (i == 0)
                continue;
            // Stays 0 as long as the clauses tie; the first one that differs decides, and later
            // ones are not looked at.
            int order = 0;
            for (const QString& key : c.keys) {
                const bool descending = key.startsWith(u'-');
                const QByteArray name = (descending ? key.mid(1) : key).toUtf8();
                order = before(valueOf(rows.at(i - 1), name.constData()), valueOf(rows.at(i), name.constData()),
                    name == "unit_number" || name == "apartment_number");
                // Descending turns the result round only if both rows have the field, because
                // missing values stay last in either direction. With 3 bedrooms before 1 the
                // result 1 becomes -1 and passes; with 1 before a missing value it is already -1
                // and must not be turned.
                if (descending && !valueOf(rows.at(i - 1), name.constData()).isUndefined()
                    && !valueOf(rows.at(i), name.constData()).isUndefined())
                    order = -order;
                if (order != 0)
                    break;
            }
            ASSERT_LE(order, 0) << c.index.toStdString() << " row " << i;
            // Ties by id, then (a sale recorded in two buildings) by building.
            if (order == 0)
                ASSERT_LT(std::make_pair(valueOf(rows.at(i - 1), "id").toInteger(), valueOf(rows.at(i - 1), "building_id").toInteger()),
                    std::make_pair(valueOf(rows.at(i), "id").toInteger(), valueOf(rows.at(i), "building_id").toInteger()));
        }
        EXPECT_EQ(ids.size(), rows.size());
        EXPECT_EQ(records.size(), rows.size()) << c.index.toStdString();
        // A page past the end: no hits, the total.
        query.insert("page", int(total / 1000) + 2);
        // The page asked for is total / 1000 + 2, which lies past the end for any total: page 3
        // for 1700 rows, and also for exactly 1000.
        const QJsonObject past = post(agent, "/report/details", query).json();
        EXPECT_TRUE(past.value("hits").toObject().value("hits").toArray().isEmpty());
        EXPECT_EQ(past.value("hits").toObject().value("total").toInteger(), total);
    }

    // The post filter in both of its forms keeps the same hits.
    const QJsonObject plain { { "index", "listings" }, { "post_filter", QJsonObject { { "property_type_code", QJsonArray { 540 } } } } };
    // The first form names the field directly, this one wraps it in "terms"; the code 540 is the
    // same in both.
    const QJsonObject terms { { "index", "listings" },
        { "post_filter", QJsonObject { { "terms", QJsonObject { { "property_type_code", QJsonArray { 540 } } } } } } };
    const auto a = fieldsOf(post(agent, "/report/details", plain).json());
    const auto b = fieldsOf(post(agent, "/report/details", terms).json());
    // Without rows the equality and the loop below would pass on nothing.
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(a, b);
    for (const QJsonObject& fields : a)
        EXPECT_EQ(valueOf(fields, "property_type_code").toInt(), 540);
    // "percentile" is the app's to apply: the answer is the whole piece.
    QJsonObject percentile = plain;
    percentile.insert("percentile", 90);
    // The size has to equal that of the query without "percentile", so a server that cut the list
    // would be noticed.
    EXPECT_EQ(fieldsOf(post(agent, "/report/details", percentile).json()).size(), a.size());

    // A sale names its apartment, a listing its unit; both their building's block and lot.
    const auto sale = fieldsOf(post(agent, "/report/details", { { "index", "historicals" } }).json()).first();
    EXPECT_TRUE(sale.contains("apartment_number"));
    EXPECT_TRUE(sale.contains("building_id"));
    const auto listing = fieldsOf(post(agent, "/report/details", { { "index", "listings" } }).json()).first();
    EXPECT_TRUE(listing.contains("unit_number"));

    // An unknown sort field or direction: 400.
    EXPECT_EQ(post(agent, "/report/details",
                  { { "index", "listings" }, { "sort", QJsonArray { QJsonObject { { "colour", QJsonObject { { "order", "asc" } } } } } } })
                  .status,
        400);
    // "bbl" is a field that may be sorted by, as the cases above show, so here the direction alone
    // is at fault.
    EXPECT_EQ(post(agent, "/report/details",
                  { { "index", "listings" }, { "sort", QJsonArray { QJsonObject { { "bbl", QJsonObject { { "order", "up" } } } } } } })
                  .status,
        400);
}

// The PDF of a piece carries its whole list, past the first page of a thousand that the screen asks for,
// in a market large enough to have such a list.
TEST(ReportDetailPdf, CarriesTheWholeListPastItsFirstPage)
{
    // Needs its own server, since the shared one is seeded with 400 and this test needs a list of
    // more than 1000.
    StandInServer large({ "--seed", "--seed-size", "1700" }, 60000);
    ASSERT_TRUE(large.isRunning());
    const StandInServer::Account agent = large.createUser({ { "email", "pdf-agent@agents.example" }, { "role", "broker" } });
    // Stands in for the fixture's post(), which is tied to the shared server and its accounts.
    auto post = [&](const QString& path, const QJsonObject& body) {
        return large.request("POST", path, json(body), { { "authorization", agent.token.toUtf8() } });
    };
    std::optional<QJsonObject> longest;
    qint64 total = 0;
    // Finds the longest list among the indexes this account may read, so the test does not depend
    // on which of them the seed fills most.
    for (const char* index : { "listings", "historicals", "houses" }) {
        const QJsonObject query { { "index", index }, { "sort", QJsonArray() } };
        const auto page = post("/report/details", query);
        // An index behind a privilege the account lacks is not this test's.
        if (page.status == 403)
            continue;
        ASSERT_EQ(page.status, 200) << page.body.constData();
        const qint64 count = page.json()["hits"].toObject()["total"].toInteger();
        // Total and query are set together, so a total above 0 means that a query is held.
        if (count > total) {
            total = count;
            longest = query;
        }
    }
    // Also guards the dereference of the query below: a total over 1000 can only come from an
    // index that was found.
    ASSERT_GT(total, 1000) << "the seeded market has no list longer than a page";
    ASSERT_EQ(post("/report/details.pdf", *longest).status, 200);
    const QJsonArray mails = large.adminGet("/__admin/outbox")["mails"].toArray();
    ASSERT_FALSE(mails.isEmpty());
    // The outbox lists mails in the order they were sent, so the last one belongs to the PDF just
    // requested.
    const QJsonObject mail = mails.last().toObject();
    EXPECT_EQ(mail["kind"], "report_details_pdf");
    EXPECT_EQ(mail["total"].toInteger(), total);
    // The count of ids is what shows the whole list: a PDF made from the first page alone would
    // name 1000, even if its total were right.
    EXPECT_EQ(mail["listing_ids"].toArray().size(), total);
}
