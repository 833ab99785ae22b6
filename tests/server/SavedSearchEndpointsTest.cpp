/*
 * Tests the saved-search and visual-report endpoints by sending HTTP requests to a server in the
 * same process, then tests a schema migration directly on a database. The fixture starts a server
 * and makes two users before each of its tests. Its helpers plant states through the admin paths,
 * send requests with a user's token or with none, and read the stored states back, so a test can
 * compare what was answered with what was kept. Refusals mostly sit in tables run by a loop, with
 * a look at the stored states afterwards. A test that plants a fault must clear it before the step
 * that is meant to succeed.
 */
#include "store/Database.h"
#include "Migrations.h"
#include "ServerOptions.h"
#include "VeltmoorServer.h"

#include "support/Slowdown.h"
#include "support/TestSupport.h"

#include "support/InProcessStandIn.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <thread>

using standin::VeltmoorServer;

namespace {

using standintest::json;

std::string body(const QJsonObject& object)
{
    return QJsonDocument(object).toJson().toStdString();
}

// Keeps the order of the array, so one comparison checks sorting and paging as well as membership.
// An entry without a name gives an empty string instead of being skipped, so the length still
// tells the number of entries.
QStringList names(const QJsonArray& searches)
{
    QStringList list;
    for (const QJsonValue& search : searches)
        list << search.toObject().value("name").toString();
    return list;
}

// The server on a thread of this process, with a temporary database.
class SavedSearchEndpointsTest : public ::testing::Test
{
protected:
    // Runs before each test, so no test sees the states or faults of another.
    void SetUp() override
    {
        standintest::startServer(dir, server);
        // A fatal assertion inside startServer only returns from that function. Without this check
        // the next lines would go on to use a server that may not have been made.
        if (HasFatalFailure())
            return;
        ann = createUser("ann@example.com");
        bob = createUser("bob@example.com");
    }

    // Makes a new client for each call. The test that saves from two threads therefore never has
    // both of them using one client object.
    httplib::Client client() const { return standintest::client(*server); }

    using Account = standintest::Account;
    // Both users get the same password, since no test here signs in with it. The returned account
    // carries the id, used for admin calls and ownership checks, and the token, used by send.
    Account createUser(const std::string& email)
    {
        return standintest::createUser(*server, { { "email", QString::fromStdString(email) }, { "password", "pw" } });
    }

    // Plants states without using the endpoints under test and returns their ids in the order the
    // states were given, which callers rely on when they index the list. The expectation is not
    // fatal, so a refused request still returns; callers check the size of the list or take
    // value(0), which is 0 for an empty list.
    QList<std::int64_t> putStates(const Account& account, const QJsonArray& states)
    {
        // The cast to qint64 is needed where std::int64_t is a different type of the same width,
        // such as long against long long: QJsonValue has no exact constructor for it and the call
        // would be ambiguous.
        auto result = client().Post(
            "/__admin/searches", body({ { "user_id", qint64(account.id) }, { "states", states } }), "application/json");
        EXPECT_TRUE(result && result->status == 201) << (result ? result->body : "no answer");
        QList<std::int64_t> ids;
        for (const QJsonValue& id : json(result).value("ids").toArray())
            ids << id.toInteger();
        return ids;
    }

    // A user's states, or the guests' (which belong to nobody) for the account of no one.
    QMap<std::int64_t, QJsonObject> stored(const Account& account)
    {
        // Keyed by id, so first() is the state with the lowest id. Asking value() for an id that
        // is not stored gives an empty object, not an error.
        QMap<std::int64_t, QJsonObject> states;
        // Id 0 stands for no one, and the admin path takes the word "none" for states without an
        // owner.
        const std::string owner = account.id ? std::to_string(account.id) : "none";
        const QJsonObject answer = json(client().Get("/__admin/searches?user_id=" + owner));
        for (const QJsonValue& state : answer.value("states").toArray())
            states.insert(state.toObject().value("id").toInteger(), state.toObject());
        return states;
    }

    // A guest (the account of no one) sends no "authorization" at all.
    httplib::Result send(const std::string& method, const std::string& path, const Account& account,
        const std::optional<QJsonObject>& payload = std::nullopt)
    {
        // Whether the header is sent depends on the token alone, not on the id. An account with id
        // 0 and some token thus sends a token the server does not know, which is a different case
        // from a guest.
        const httplib::Headers headers
            = account.token.empty() ? httplib::Headers {} : httplib::Headers { { "authorization", account.token } };
        // No payload sends an empty text, while a payload that is an empty object sends "{}". The
        // optional keeps the two apart.
        const std::string text = payload ? body(*payload) : std::string();
        // The payload is dropped for a GET, so a table of cases may hold one without its being
        // sent.
        if (method == "GET")
            return client().Get(path, headers);
        if (method == "DELETE")
            return client().Delete(path, headers, text, "application/json");
        if (method == "PUT")
            return client().Put(path, headers, text, "application/json");
        // Whatever is not GET, DELETE or PUT goes out as a POST, so a misspelt method in a table
        // would too.
        return client().Post(path, headers, text, "application/json");
    }

    // Checks the shape shared by the refusals: the HTTP status, and a JSON body with success
    // false, a text under "error" and the status again as text. For 404 the body must hold "404",
    // not the number.
    static void expectError(const httplib::Result& result, int status)
    {
        // Returns from this helper only, so the calling test carries on after a request that got
        // no answer. It also keeps the lines below from reading a result that is not there.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, status) << result->body;
        const QJsonObject answer = json(result);
        EXPECT_EQ(answer.value("success"), QJsonValue(false));
        EXPECT_EQ(answer.value("status"), QJsonValue(QString::number(status)));
        EXPECT_TRUE(answer.value("error").isString());
    }

    // Makes requests to this exact path fail with the given status. The fault is not used up by
    // the first request: two tiles sent to a faulted path both fail. It names no method, so clear
    // it before reading from the same path.
    void setFault(const std::string& path, int status)
    {
        auto result = client().Post("/__admin/faults",
            body({ { "path", QString::fromStdString(path) }, { "status", status } }), "application/json");
        EXPECT_TRUE(result && result->status == 200) << (result ? result->body : "no answer");
    }
    // Names no path, so it removes whatever faults are set, not just the latest. The answer is not
    // checked; a fault left behind would show up in the next request to its path.
    void clearFaults() { client().Delete("/__admin/faults"); }

    // Declared before the server because members are destroyed in reverse order: the server goes
    // first, and only then the directory that holds its database.
    testsupport::TempDir dir;
    std::unique_ptr<VeltmoorServer> server;
    Account ann;
    Account bob;
    // Has id 0 and an empty token. From these stored() asks for the states without an owner and
    // send() leaves out the header.
    const Account guest {};
};

} // namespace

TEST_F(SavedSearchEndpointsTest, ListPagesAndOrdersOnlyTheCallersSavedSearches)
{
    // Given in an order that matches none of the expected ones, so an answer in order of insertion
    // would fail. By its text beta has the latest date, but delta's 20:00 at -0500 is 01:00 UTC on
    // the next day, one hour after beta. The names mix upper and lower case to show whether
    // sorting by name ignores case.
    putStates(ann,
        QJsonArray {
            QJsonObject { { "name", "beta" }, { "created_at", "2026-01-05T00:00:00.000+0000" } },
            QJsonObject { { "name", "Alpha" }, { "created_at", "2026-01-01T00:00:00.000+0000" } },
            QJsonObject { { "name", "delta" }, { "created_at", "2026-01-04T20:00:00.000-0500" } }, // 5 Jan, 01:00 UTC
            QJsonObject { { "name", "Gamma" }, { "created_at", "2026-01-03T00:00:00.000+0000" } },
            QJsonObject { { "name", "epsilon" }, { "created_at", "2026-01-02T00:00:00.000+0000" } },
            QJsonObject { { "name", "unsaved" }, { "is_saved", "false" } },
        });
    // Bob's search must appear in none of the lists below and must not be counted in their totals.
    putStates(bob, QJsonArray { QJsonObject { { "name", "Bob's" } } });

    // Without a query the list runs from newest to oldest. With two to a page, the five names
    // split into delta and beta, then Gamma and epsilon, then Alpha alone. Page 9 is past the end
    // and gives an empty list with status 200, not an error. By name, Gamma comes last; a
    // comparison by character code would put it right after Alpha.
    const struct
    {
        std::string query;
        QStringList expected;
    } cases[] = {
        { "", { "delta", "beta", "Gamma", "epsilon", "Alpha" } },
        { "?current_page=1&page_size=1000&order=desc&sort_by=created_at",
            { "delta", "beta", "Gamma", "epsilon", "Alpha" } },
        { "?order=asc&sort_by=created_at", { "Alpha", "epsilon", "Gamma", "beta", "delta" } },
        { "?order=asc&sort_by=name", { "Alpha", "beta", "delta", "epsilon", "Gamma" } },
        { "?current_page=2&page_size=2", { "Gamma", "epsilon" } },
        { "?current_page=3&page_size=2", { "Alpha" } },
        { "?current_page=9&page_size=2", {} },
        { "?page_size=5000", { "delta", "beta", "Gamma", "epsilon", "Alpha" } },
        // The items every request of the app carries are no part of the endpoint's query.
        { "?current_page=1&search_token=ABC&major_version=1&minor_version=&maintenance_version=",
            { "delta", "beta", "Gamma", "epsilon", "Alpha" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        auto result = send("GET", "/api/favorites/searches" + c.query, ann);
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200) << result->body;
        const QJsonObject answer = json(result);
        EXPECT_EQ(names(answer.value("searches").toArray()), c.expected);
        // The total counts the caller's saved searches on all pages, so it stays 5 on the empty
        // page too. The unsaved state is not part of it.
        EXPECT_EQ(answer.value("total"), QJsonValue(5));
    }

    // One item to a page gives the newest search, delta, whose stored offset is not UTC.
    const QJsonObject first
        = json(send("GET", "/api/favorites/searches?page_size=1", ann)).value("searches").toArray().first().toObject();
    // The list shows times in UTC and to the minute, in another form than the one stored: 20:00 at
    // -0500 comes out as 01:00 at +0000 on the next day.
    EXPECT_EQ(first.value("created_at"), QJsonValue("2026-01-05 01:00 +0000"));
    // Qt calls any JSON number a double, so this asks that the id is a number and not text.
    EXPECT_TRUE(first.value("id").isDouble());
    EXPECT_EQ(first.value("alert"), QJsonValue(false));
    EXPECT_EQ(first.value("has_report"), QJsonValue(false));
    EXPECT_EQ(first.value("tiles_count"), QJsonValue(0));
    EXPECT_TRUE(first.value("link").isString());

    // Page numbers and sizes start at 1, and the order and sort column must be ones the endpoint
    // knows. The last value decodes to a column name followed by a second SQL statement and must
    // be refused as an unknown column, not passed on.
    const char* const refused[] = { "?current_page=0", "?current_page=x", "?page_size=0", "?page_size=-4", "?order=up",
        "?sort_by=price", "?sort_by=created_at%3BDROP%20TABLE%20search_states" };
    for (const char* query : refused) {
        SCOPED_TRACE(query);
        expectError(send("GET", std::string("/api/favorites/searches") + query, ann), 400);
    }
    // Five saved searches and the unsaved one are all still there after the refused queries.
    EXPECT_EQ(stored(ann).size(), 6);
}

// Someone else's state is answered with 404, just like an id that does not exist, so a caller
// cannot learn from the answer which ids are in use.
TEST_F(SavedSearchEndpointsTest, EveryIdInAPathMustBeTheCallersOwn)
{
    const std::int64_t bobs = putStates(bob, QJsonArray { QJsonObject { { "name", "Bob's" } } }).value(0);
    const std::string path = "/api/search/state/" + std::to_string(bobs);
    const QJsonObject save { { "search_params", QJsonObject { { "nh", "1" } } }, { "name", "Stolen" } };

    // The id comes in the path for the first four cases and in the body for rename and alert,
    // where it must be checked just the same. The last three ids are unused, not a number, and
    // negative; they too get 404, not 400.
    const struct
    {
        std::string method;
        std::string path;
        std::optional<QJsonObject> payload;
    } cases[] = {
        { "GET", path, std::nullopt },
        { "PUT", path, save },
        { "DELETE", path, std::nullopt },
        { "POST", path + "/save_as", save },
        { "POST", "/search/rename_saved_search", QJsonObject { { "id", qint64(bobs) }, { "name", "Stolen" } } },
        { "POST", "/api/search/state/alert",
            QJsonObject { { "search_state", QJsonObject { { "id", qint64(bobs) }, { "alert", true } } } } },
        { "GET", "/api/search/state/999999", std::nullopt },
        { "GET", "/api/search/state/abc", std::nullopt },
        { "GET", "/api/search/state/-1", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + " " + c.path);
        expectError(send(c.method, c.path, ann, c.payload), 404);
        // This request is a GET whatever the method of the case, so its answer is checked only
        // where the case is a GET as well. Without a token the answer is 401, before it matters
        // whose state it is.
        auto anonymous = client().Get(c.path);
        if (c.method == "GET")
            expectError(anonymous, 401);
    }
    // The refused rename, overwrite, alert and delete must have left Bob's state alone. Ann must
    // own nothing, or the refused save as would have stored a copy for her.
    const auto bobsStates = stored(bob);
    ASSERT_EQ(bobsStates.size(), 1);
    EXPECT_EQ(bobsStates.first().value("name"), QJsonValue("Bob's"));
    EXPECT_EQ(bobsStates.first().value("alert"), QJsonValue(false));
    EXPECT_TRUE(stored(ann).isEmpty());
}

TEST_F(SavedSearchEndpointsTest, StatesAreCreatedSavedAndChangedForTheTokensUser)
{
    // A fresh search is an unsaved state of the caller with the default criteria.
    auto fresh = send("GET", "/api/search/state?new_search=true", ann);
    ASSERT_TRUE(fresh);
    ASSERT_EQ(fresh->status, 200) << fresh->body;
    const QJsonObject freshState = json(fresh);
    const std::int64_t freshId = freshState.value("id").toInteger();
    EXPECT_GT(freshId, 0);
    EXPECT_EQ(freshState.value("search_params").toObject().value("status_code"), QJsonValue("100,200"));
    EXPECT_TRUE(freshState.value("buildings").isArray());
    EXPECT_FALSE(stored(ann).value(freshId).value("is_saved").toBool());
    // Only new_search=true asks for a new state. Without it, or with 1 in its place, the request
    // is refused with 400 and no default is assumed.
    expectError(send("GET", "/api/search/state", ann), 400);
    expectError(send("GET", "/api/search/state?new_search=1", ann), 400);

    // Save as: a new saved state of the token's user, whoever the body names.
    const QJsonObject save { { "search_params", QJsonObject { { "nh", "12,15" }, { "user_id", qint64(bob.id) } } },
        { "name", "  Lofts  " }, { "is_saved", "true" }, { "ui_state", "Grid" }, { "user_id", qint64(bob.id) } };
    // The body names Bob twice, at the top and inside the criteria, pads the name with spaces and
    // gives is_saved as text. Stored must be Ann's id, the name "Lofts" and a flag that is true.
    auto savedAs = send("POST", "/api/search/state/" + std::to_string(freshId) + "/save_as", ann, save);
    ASSERT_TRUE(savedAs);
    ASSERT_EQ(savedAs->status, 200) << savedAs->body;
    const std::int64_t savedId = json(savedAs).value("id").toInteger();
    // The answer holds the new id and nothing else, so a client has to read the state to see the
    // rest of it.
    EXPECT_EQ(json(savedAs).keys(), QStringList { "id" });
    // Read again through the admin path, because the answer to the save does not show the owner.
    auto annsStates = stored(ann);
    ASSERT_TRUE(annsStates.contains(savedId));
    EXPECT_EQ(annsStates.value(savedId).value("user_id").toInteger(), ann.id);
    EXPECT_EQ(annsStates.value(savedId).value("name"), QJsonValue("Lofts"));
    EXPECT_TRUE(annsStates.value(savedId).value("is_saved").toBool());
    EXPECT_TRUE(stored(bob).isEmpty());

    // Overwrite keeps the identity, replaces what the body brings (its time: below).
    const QJsonObject before = json(send("GET", "/api/search/state/" + std::to_string(savedId), ann));
    // This body leaves out the name and ui_state on purpose, to show what happens to fields an
    // overwrite does not mention.
    auto overwritten = send("PUT", "/api/search/state/" + std::to_string(savedId), ann,
        QJsonObject { { "search_params", QJsonObject { { "nh", "99" } } }, { "is_saved", "true" } });
    ASSERT_TRUE(overwritten);
    ASSERT_EQ(overwritten->status, 200) << overwritten->body;
    const QJsonObject after = json(send("GET", "/api/search/state/" + std::to_string(savedId), ann));
    EXPECT_EQ(after.value("id"), before.value("id"));
    // Fields absent from the body keep their earlier values, while nh goes from "12,15" to "99".
    EXPECT_EQ(after.value("name"), QJsonValue("Lofts"));
    EXPECT_EQ(after.value("ui_state"), QJsonValue("Grid"));
    EXPECT_EQ(after.value("search_params").toObject().value("nh"), QJsonValue("99"));

    // Rename, alerts, delete.
    auto renamed = send("POST", "/search/rename_saved_search", ann,
        QJsonObject { { "id", qint64(savedId) }, { "name", "Park lofts" } });
    ASSERT_TRUE(renamed);
    EXPECT_EQ(json(renamed), (QJsonObject { { "response", "success" } }));
    // The id and the flag sit inside "search_state" here, unlike the flat body of a rename. The
    // test of malformed bodies shows that a flat alert is refused.
    auto alert = send("POST", "/api/search/state/alert", ann,
        QJsonObject { { "search_state", QJsonObject { { "id", qint64(savedId) }, { "alert", true } } } });
    ASSERT_TRUE(alert);
    EXPECT_EQ(json(alert).value("alert"), QJsonValue(true));
    // The fresh state is unsaved and so not listed, which makes the renamed search the first and
    // only item.
    const QJsonObject item
        = json(send("GET", "/api/favorites/searches", ann)).value("searches").toArray().first().toObject();
    EXPECT_EQ(item.value("name"), QJsonValue("Park lofts"));
    EXPECT_EQ(item.value("alert"), QJsonValue(true));

    auto deleted = send("DELETE", "/api/search/state/" + std::to_string(savedId), ann);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(json(deleted), (QJsonObject { { "response", "success" } }));
    // Deleting is not repeatable: the second call finds no state and gets 404, not another
    // success.
    expectError(send("DELETE", "/api/search/state/" + std::to_string(savedId), ann), 404);
    expectError(send("GET", "/api/search/state/" + std::to_string(savedId), ann), 404);
}

// A saved search is dated by its last save: overwritten, the list says it was saved now and shows it first,
// while an unsaved state changed the same way keeps its time (the newest of those are the ones kept).
TEST_F(SavedSearchEndpointsTest, AnOverwriteDatesTheSavedSearchToItsSave)
{
    // The ids are used by position below: 0 is "Older", 2 is the unsaved state. "Newer" is never
    // overwritten and serves as the mark that "Older" has to pass.
    const QList<std::int64_t> ids = putStates(ann,
        QJsonArray {
            QJsonObject { { "name", "Older" }, { "created_at", "2026-01-01T00:00:00.000+0000" } },
            QJsonObject { { "name", "Newer" }, { "created_at", "2026-01-05T00:00:00.000+0000" } },
            QJsonObject { { "is_saved", "false" }, { "created_at", "2026-01-02T00:00:00.000+0000" } },
        });
    ASSERT_EQ(ids.size(), 3);
    // Fetches the list anew at each call, since it is compared before and after the overwrites.
    const auto list = [&] { return json(send("GET", "/api/favorites/searches", ann)).value("searches").toArray(); };
    ASSERT_EQ(names(list()), (QStringList { "Newer", "Older" }));

    // Set back by one second, so that a stored time cut to a coarser unit than this clock still
    // does not seem to lie before the start.
    const QDateTime overwriteStarted = QDateTime::currentDateTimeUtc().addSecs(-1);
    // One saved and one unsaved state get the same body, so a difference in their times can only
    // come from is_saved.
    for (const std::int64_t id : { ids[0], ids[2] }) {
        auto overwritten = send("PUT", "/api/search/state/" + std::to_string(id), ann,
            QJsonObject { { "search_params", QJsonObject { { "nh", "99" } } } });
        ASSERT_TRUE(overwritten);
        ASSERT_EQ(overwritten->status, 200) << overwritten->body;
    }
    const QJsonArray after = list();
    ASSERT_EQ(names(after), (QStringList { "Older", "Newer" }));
    // The first 23 characters are the date and the time up to the milliseconds. The offset after
    // them is replaced by Z, so the reading is right only for a state stored with +0000, as the
    // ones read here are.
    const auto stateTime = [&](std::int64_t id) {
        const QString text = json(send("GET", "/api/search/state/" + std::to_string(id), ann)).value("created_at").toString();
        return QDateTime::fromString(text.left(23) + "Z", Qt::ISODateWithMs);
    };
    EXPECT_GE(stateTime(ids[0]), overwriteStarted);
    EXPECT_TRUE(after.first().toObject().value("created_at").toString().startsWith(overwriteStarted.toString("yyyy-MM-dd")));
    // The unsaved state still has exactly the time it was planted with, though its criteria were
    // changed.
    EXPECT_EQ(stateTime(ids[2]), QDateTime(QDate(2026, 1, 2), QTime(0, 0), Qt::UTC));
}

// Each body here is wrong in form while its id belongs to the caller, so 400 is expected where
// another user's id would give 404.
TEST_F(SavedSearchEndpointsTest, MalformedBodiesAreRefusedWithoutChanges)
{
    const std::int64_t id = putStates(ann, QJsonArray { QJsonObject { { "name", "Mine" } } }).value(0);
    const std::string path = "/api/search/state/" + std::to_string(id);
    // Types are not converted: an id sent as text is refused even when its digits are right, 1.5
    // is not cut to 1, and "true" as text does not set an alert. A name of spaces counts as no
    // name. Criteria must be present and must be an object; a list is refused.
    const struct
    {
        const char* name;
        std::string method;
        std::string path;
        QJsonObject payload;
    } cases[] = {
        { "rename id as text", "POST", "/search/rename_saved_search",
            QJsonObject { { "id", QString::number(id) }, { "name", "x" } } },
        { "rename fractional id", "POST", "/search/rename_saved_search",
            QJsonObject { { "id", 1.5 }, { "name", "x" } } },
        { "rename blank name", "POST", "/search/rename_saved_search",
            QJsonObject { { "id", qint64(id) }, { "name", "   " } } },
        { "rename no name", "POST", "/search/rename_saved_search", QJsonObject { { "id", qint64(id) } } },
        { "alert as text", "POST", "/api/search/state/alert",
            QJsonObject { { "search_state", QJsonObject { { "id", qint64(id) }, { "alert", "true" } } } } },
        { "alert flat", "POST", "/api/search/state/alert", QJsonObject { { "id", qint64(id) }, { "alert", true } } },
        { "overwrite without criteria", "PUT", path, QJsonObject { { "name", "x" } } },
        { "overwrite with criteria list", "PUT", path, QJsonObject { { "search_params", QJsonArray() } } },
        { "save as without criteria", "POST", path + "/save_as", QJsonObject { { "name", "x" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectError(send(c.method, c.path, ann, c.payload), 400);
    }
    // Still one state with its old name, so neither the renames and overwrites nor the save as
    // without criteria left a trace.
    const auto states = stored(ann);
    ASSERT_EQ(states.size(), 1);
    EXPECT_EQ(states.first().value("name"), QJsonValue("Mine"));
    EXPECT_EQ(states.first().value("alert"), QJsonValue(false));

    // Fixtures are checked too.
    auto badFixture = client().Post("/__admin/searches",
        body({ { "user_id", qint64(ann.id) },
            { "states",
                QJsonArray { QJsonObject { { "name", "ok" } }, QJsonObject { { "created_at", "yesterday" } } } } }),
        "application/json");
    expectError(badFixture, 400);
    EXPECT_EQ(stored(ann).size(), 1); // nothing of a refused batch is kept
}

// The market report of a saved search: made for the caller's own saved state, its tiles taken at any
// position in any order, read back by position, named in the state's answer, emptied by a clear.
TEST_F(SavedSearchEndpointsTest, VisualReportsKeepTheirTilesByPositionAndClear)
{
    const auto ids = putStates(ann, QJsonArray { QJsonObject { { "name", "Harbor lofts" } } });
    ASSERT_EQ(ids.size(), 1);
    auto created = send("POST", "/api/visual_reports", ann,
        QJsonObject { { "name", "Harbor lofts" }, { "search_state_id", qint64(ids[0]) } });
    ASSERT_TRUE(created && created->status == 200) << (created ? created->body : "no answer");
    // A report's id is text, unlike the number that identifies a state. It goes into the paths
    // below as it stands.
    const QJsonValue reportId = json(created).value("id");
    ASSERT_TRUE(reportId.isString());
    const std::string tiles = "/api/visual_reports/" + reportId.toString().toStdString() + "/tiles";

    // Sent in the order 2, 0, 1, so that reading them back as 0, 1, 2 proves a sort by position
    // and not by insertion.
    for (int position : { 2, 0, 1 }) {
        auto tile = send("POST", tiles, ann,
            QJsonObject {
                { "label", QString("Chart %1").arg(position) }, { "chart", "bar" }, { "position", position } });
        ASSERT_TRUE(tile && tile->status == 200) << (tile ? tile->body : "no answer");
        EXPECT_TRUE(json(tile).contains("data"));
        EXPECT_EQ(json(tile).value("position").toInt(), position);
    }
    auto read = send("GET", tiles, ann);
    ASSERT_TRUE(read && read->status == 200);
    // The tiles come as a bare array, not wrapped in an object, so the text is parsed here instead
    // of with json().
    const QJsonArray list = QJsonDocument::fromJson(QByteArray::fromStdString(read->body)).array();
    ASSERT_EQ(list.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list[i].toObject().value("label").toString(), QString("Chart %1").arg(i));

    // The state itself names its report, which is how a client that knows only the search finds
    // the tiles.
    const QJsonObject state = json(send("GET", "/api/search/state/" + std::to_string(ids[0]), ann));
    EXPECT_EQ(state.value("visual_report").toObject().value("id"), reportId);

    auto cleared = send("DELETE", "/api/visual_report/clear/" + reportId.toString().toStdString(), ann);
    ASSERT_TRUE(cleared && cleared->status == 200);
    EXPECT_EQ(json(cleared).value("success"), QJsonValue(true));
    // Clearing removes the tiles but not the report: its path can still be read, and the save as
    // test fills a cleared report again under the same id.
    read = send("GET", tiles, ann);
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(read->body)).array().size(), 0);
}

TEST_F(SavedSearchEndpointsTest, VisualReportsAreOnlyTheCallersOwnAndRefuseBadBodies)
{
    // The second state is unsaved, to show that a report can be made only for a saved search even
    // when the caller owns the state.
    const auto annIds = putStates(ann,
        QJsonArray { QJsonObject { { "name", "Saved" } }, QJsonObject { { "name", "Draft" }, { "is_saved", false } } });
    ASSERT_EQ(annIds.size(), 2);
    auto created = send("POST", "/api/visual_reports", ann,
        QJsonObject { { "name", "Saved" }, { "search_state_id", qint64(annIds[0]) } });
    ASSERT_TRUE(created && created->status == 200);
    const std::string rid = json(created).value("id").toString().toStdString();

    // A case names its caller as well as its status, because the same path is refused for
    // different reasons: 404 for Bob, who does not own it, and 400 for Ann when the body is wrong.
    struct Case
    {
        std::string method;
        std::string path;
        QJsonObject payload;
        bool asBob;
        int status;
    };
    const QJsonObject tile { { "label", "x" }, { "position", 0 } };
    // A state or report that is another's, unsaved or unknown gives 404. An empty name, no state
    // id, and a position that is absent, negative or fractional give 400. The encoded id decodes
    // to "1 OR 1=1" and must count as no id at all, not match an existing report.
    const Case cases[] = {
        { "POST", "/api/visual_reports", { { "name", "Saved" }, { "search_state_id", qint64(annIds[0]) } }, true, 404 },
        { "POST", "/api/visual_reports", { { "name", "Draft" }, { "search_state_id", qint64(annIds[1]) } }, false,
            404 },
        { "POST", "/api/visual_reports", { { "name", "" }, { "search_state_id", qint64(annIds[0]) } }, false, 400 },
        { "POST", "/api/visual_reports", { { "name", "No state" } }, false, 400 },
        { "POST", "/api/visual_reports/" + rid + "/tiles", tile, true, 404 },
        { "POST", "/api/visual_reports/" + rid + "/tiles", { { "label", "x" } }, false, 400 },
        { "POST", "/api/visual_reports/" + rid + "/tiles", { { "label", "x" }, { "position", -1 } }, false, 400 },
        { "POST", "/api/visual_reports/" + rid + "/tiles", { { "label", "x" }, { "position", 1.5 } }, false, 400 },
        { "POST", "/api/visual_reports/99999/tiles", tile, false, 404 },
        { "POST", "/api/visual_reports/1%20OR%201=1/tiles", tile, false, 404 },
        { "DELETE", "/api/visual_report/clear/" + rid, {}, true, 404 },
        { "GET", "/api/visual_reports/" + rid + "/tiles", {}, true, 404 },
    };
    // Runs before the second report is made, since the paths use an id that stops being valid
    // after that.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + " " + c.path);
        expectError(send(c.method, c.path, c.asBob ? bob : ann, c.payload), c.status);
    }
    // A second report of the same search replaces the first.
    auto again = send("POST", "/api/visual_reports", ann,
        QJsonObject { { "name", "Saved" }, { "search_state_id", qint64(annIds[0]) } });
    ASSERT_TRUE(again && again->status == 200);
    // The replacement gets an id of its own, so a client must take the id from the new answer; the
    // old one leads to 404 even for the owner.
    EXPECT_NE(json(again).value("id").toString().toStdString(), rid);
    expectError(send("GET", "/api/visual_reports/" + rid + "/tiles", ann), 404);
}

// A guest's fresh search is stored without an owner: nobody, signed in or not, reads it back, saves
// over it, renames, deletes, alerts or reports on it. A visitor who signs in may save it as their own,
// which leaves the guest's state as it was.
TEST_F(SavedSearchEndpointsTest, AGuestsNewSearchBelongsToNobodyAndNoSaveReachesIt)
{
    auto fresh = send("GET", "/api/search/state?new_search=true", guest);
    ASSERT_TRUE(fresh);
    ASSERT_EQ(fresh->status, 200) << fresh->body;
    const QJsonObject state = json(fresh);
    const std::int64_t id = state.value("id").toInteger();
    ASSERT_GT(id, 0);
    EXPECT_EQ(state.value("search_params").toObject().value("status_code"), QJsonValue("100,200"));
    EXPECT_EQ(state.value("search_params").toObject().value("sale_or_rental"), QJsonValue("S"));
    EXPECT_TRUE(state.value("buildings").isArray());
    EXPECT_EQ(state.value("is_saved"), QJsonValue(false));
    // Kept as a whole and compared at the end, so a change to any stored field of the guest's
    // state would be noticed.
    const auto guests = stored(guest);
    ASSERT_EQ(guests.keys(), QList<std::int64_t> { id });
    EXPECT_TRUE(guests.value(id).value("user_id").isNull());

    // A signed-in caller's fresh search is still theirs; a token the server does not know is a
    // session that ended, not a guest.
    const std::int64_t annsFresh = json(send("GET", "/api/search/state?new_search=true", ann)).value("id").toInteger();
    EXPECT_EQ(stored(ann).value(annsFresh).value("user_id").toInteger(), ann.id);
    // A token is sent here, so the request is not treated as a guest's. It gets 401, and the count
    // on the next line shows that no ownerless state was made for it.
    expectError(send("GET", "/api/search/state?new_search=true", Account { 0, "ended-session" }), 401);
    EXPECT_EQ(stored(guest).size(), 1);

    const std::string path = "/api/search/state/" + std::to_string(id);
    const QJsonObject save { { "search_params", QJsonObject { { "nh", "7" } } }, { "name", "Taken" },
        { "is_saved", "true" } };
    // Save as is not in this table because it is the one call that a signed-in user may make on
    // this state; it is tried separately below.
    const struct
    {
        std::string method;
        std::string path;
        std::optional<QJsonObject> payload;
    } calls[] = {
        { "GET", path, std::nullopt },
        { "PUT", path, save },
        { "DELETE", path, std::nullopt },
        { "POST", "/search/rename_saved_search", QJsonObject { { "id", qint64(id) }, { "name", "Taken" } } },
        { "POST", "/api/search/state/alert",
            QJsonObject { { "search_state", QJsonObject { { "id", qint64(id) }, { "alert", true } } } } },
        { "POST", "/api/visual_reports", QJsonObject { { "name", "Taken" }, { "search_state_id", qint64(id) } } },
    };
    for (const auto& c : calls) {
        // Even signed-in users get 404, since a state without an owner matches no caller. A guest
        // gets 401, because these calls need a token whatever the state.
        for (const Account* caller : { &ann, &bob }) {
            SCOPED_TRACE(c.method + " " + c.path + " by user " + std::to_string(caller->id));
            expectError(send(c.method, c.path, *caller, c.payload), 404);
        }
        SCOPED_TRACE(c.method + " " + c.path + " by a guest");
        expectError(send(c.method, c.path, guest, c.payload), 401);
    }
    // A guest may start a search but not save it, not even one that has no owner.
    expectError(send("POST", path + "/save_as", guest, save), 401);

    // Save as makes a new state for Ann under a new id. It does not hand the guest's state over to
    // her.
    auto savedAs = send("POST", path + "/save_as", ann, save);
    ASSERT_TRUE(savedAs);
    ASSERT_EQ(savedAs->status, 200) << savedAs->body;
    const std::int64_t annsSaved = json(savedAs).value("id").toInteger();
    EXPECT_EQ(stored(ann).value(annsSaved).value("name"), QJsonValue("Taken"));
    EXPECT_TRUE(stored(ann).value(annsSaved).value("is_saved").toBool());
    EXPECT_EQ(json(send("GET", "/api/favorites/searches", bob)).value("total"), QJsonValue(0));
    const auto after = stored(guest);
    ASSERT_EQ(after.size(), 1);
    // The whole object must equal the one read before, so neither the refused calls nor Ann's copy
    // changed it.
    EXPECT_EQ(after.value(id), guests.value(id));
}

// The calls of a save as, each failing in turn as the app meets them, then the app's next OVERWRITE
// (which may fail too), and what the server keeps: a failed save as stores nothing; one whose report or
// tiles failed is a saved search without all of its report, which the overwrite completes in place, so
// the user ends with one saved search, never two.
TEST_F(SavedSearchEndpointsTest, ASaveAsFailingAtEachStepLeavesOneSearchTheOverwriteCompletes)
{
    const QJsonArray charts { QJsonObject { { "label", "Median price" }, { "chart", "median" } },
        QJsonObject { { "label", "Inventory" }, { "chart", "bar" } } };
    // The index in charts becomes the tile's position. Answers are not looked at, because in one
    // round these requests are meant to fail; tileCount shows what was stored.
    auto addTiles = [&](const std::string& reportId) {
        for (int position = 0; position < charts.size(); ++position) {
            QJsonObject tile = charts[position].toObject();
            tile["position"] = position;
            send("POST", "/api/visual_reports/" + reportId + "/tiles", ann, tile);
        }
    };
    // Gives -1 when the tiles cannot be read, to tell that apart from 0 for a report that exists
    // but is empty.
    auto tileCount = [&](const std::string& reportId) {
        auto read = send("GET", "/api/visual_reports/" + reportId + "/tiles", ann);
        return read && read->status == 200
            ? QJsonDocument::fromJson(QByteArray::fromStdString(read->body)).array().size()
            : -1;
    };
    auto savedSearches = [&] { return json(send("GET", "/api/favorites/searches", ann)).value("searches").toArray(); };
    // Gives an empty text for a state without a report. The comparison with reportId further down
    // then also covers the round in which no report was made.
    auto reportOf = [&](std::int64_t stateId) {
        const QJsonObject state = json(send("GET", "/api/search/state/" + std::to_string(stateId), ann));
        const QJsonValue id = state.value("visual_report").toObject().value("id");
        return id.isString() ? id.toString().toStdString() : std::string();
    };

    // Names the step that fails in a round. The value is also used as a number in the trace and in
    // the search name, "Courtyards 0" to "Courtyards 3", so the rounds do not share a name.
    enum class Fails { saveAs, report, tiles, overwrite };
    for (const Fails fails : { Fails::saveAs, Fails::report, Fails::tiles, Fails::overwrite }) {
        SCOPED_TRACE(int(fails));
        const std::int64_t shownId
            = json(send("GET", "/api/search/state?new_search=true", ann)).value("id").toInteger();
        const QString name = QString("Courtyards %1").arg(int(fails));
        QJsonObject save { { "search_params", QJsonObject { { "text_search", "courtyard" } } }, { "name", name },
            { "is_saved", "true" }, { "ui_state", "Grid" }, { "description", "Saved from Mobile App" } };
        // Searches of earlier rounds stay stored, so counts are compared with this one and not
        // with a fixed number. The saveAs round adds none and each later round adds one.
        const qsizetype savedBefore = savedSearches().size();

        const std::string saveAsPath = "/api/search/state/" + std::to_string(shownId) + "/save_as";
        if (fails == Fails::saveAs)
            setFault(saveAsPath, 500);
        auto savedAs = send("POST", saveAsPath, ann, save);
        // Cleared right after the request that was to meet it, so the checks that follow read from
        // a server without faults.
        clearFaults();
        if (fails == Fails::saveAs) {
            expectError(savedAs, 500);
            // Nothing was made, and the search on show is as it was.
            EXPECT_EQ(savedSearches().size(), savedBefore);
            EXPECT_FALSE(stored(ann).value(shownId).value("is_saved").toBool());
            EXPECT_TRUE(stored(ann).value(shownId).value("name").isNull());
            // Nothing was saved in this round, so there is neither a report to make nor a search
            // to overwrite.
            continue;
        }
        ASSERT_TRUE(savedAs && savedAs->status == 200) << (savedAs ? savedAs->body : "no answer");
        const std::int64_t savedId = json(savedAs).value("id").toInteger();

        if (fails == Fails::report)
            setFault("/api/visual_reports", 500);
        auto report = send("POST", "/api/visual_reports", ann,
            QJsonObject { { "name", name }, { "search_state_id", qint64(savedId) } });
        clearFaults();
        // Stays empty when the report fails. Later steps use that to decide between making a
        // report and clearing one.
        std::string reportId;
        if (fails == Fails::report) {
            expectError(report, 500);
        } else {
            ASSERT_TRUE(report && report->status == 200);
            reportId = json(report).value("id").toString().toStdString();
            // Can be set only now, because the path contains the id of the report just made.
            if (fails == Fails::tiles)
                setFault("/api/visual_reports/" + reportId + "/tiles", 500);
            addTiles(reportId);
            clearFaults();
        }

        // The saved search exists under its name whatever of its report failed.
        QJsonArray list = savedSearches();
        ASSERT_EQ(list.size(), savedBefore + 1);
        // The list shows the newest first, so the search just saved must lead it.
        EXPECT_EQ(list.first().toObject().value("id").toInteger(), savedId);
        EXPECT_EQ(list.first().toObject().value("name").toString(), name);
        // True as soon as the report exists, even when its tiles failed and it holds none. Only
        // the round in which the report itself failed shows false.
        EXPECT_EQ(list.first().toObject().value("has_report"), QJsonValue(fails != Fails::report));
        EXPECT_EQ(reportOf(savedId), reportId);
        if (!reportId.empty()) {
            EXPECT_EQ(tileCount(reportId), fails == Fails::tiles ? 0 : 2);
        }

        // OVERWRITE, as the app sends it: the state, then its report emptied and refilled, or made.
        save["search_params"] = QJsonObject { { "text_search", "garden" } };
        const std::string statePath = "/api/search/state/" + std::to_string(savedId);
        // A failed overwrite must leave the old criteria, "courtyard", in place. The same request
        // is then sent again below without the fault, as in the other rounds.
        if (fails == Fails::overwrite) {
            setFault(statePath, 500);
            expectError(send("PUT", statePath, ann, save), 500);
            clearFaults();
            EXPECT_EQ(stored(ann).value(savedId).value("search_params").toObject().value("text_search"),
                QJsonValue("courtyard"));
        }
        auto overwritten = send("PUT", statePath, ann, save);
        ASSERT_TRUE(overwritten && overwritten->status == 200) << (overwritten ? overwritten->body : "no answer");
        // After a failed report there is none to clear, so one is made for the saved search that
        // already exists. Otherwise the existing report keeps its id and is emptied; in the
        // overwrite round it already holds two tiles.
        if (reportId.empty()) {
            auto made = send("POST", "/api/visual_reports", ann,
                QJsonObject { { "name", name }, { "search_state_id", qint64(savedId) } });
            ASSERT_TRUE(made && made->status == 200);
            reportId = json(made).value("id").toString().toStdString();
        } else {
            auto cleared = send("DELETE", "/api/visual_report/clear/" + reportId, ann);
            ASSERT_TRUE(cleared && cleared->status == 200);
        }
        addTiles(reportId);

        list = savedSearches();
        // Still only one more than before the round: the overwrite and the repaired report changed
        // the saved search in place.
        ASSERT_EQ(list.size(), savedBefore + 1);
        EXPECT_EQ(list.first().toObject().value("name").toString(), name);
        EXPECT_EQ(list.first().toObject().value("has_report"), QJsonValue(true));
        // Two in every round that gets here, whether the report was new, empty or full before the
        // overwrite.
        EXPECT_EQ(tileCount(reportId), 2);
        EXPECT_EQ(
            stored(ann).value(savedId).value("search_params").toObject().value("text_search"), QJsonValue("garden"));
        // The state the save started from is still the unsaved one on show.
        EXPECT_FALSE(stored(ann).value(shownId).value("is_saved").toBool());
    }
}

// Requests run on many threads: each caller's new state must be the one made for that request, never
// one another request inserted at the same moment.
TEST_F(SavedSearchEndpointsTest, SimultaneousSavesEachGetTheirOwnNewState)
{
    constexpr int kSaves = 40;
    QList<std::int64_t> made[2];
    // Runs on a thread of its own. A save that fails is left out of ids instead of ending the
    // loop, and the test thread notices it afterwards by the size of the list.
    auto saveMany = [&](const Account& account, QList<std::int64_t>& ids) {
        // Each user saves from one planted state over and over, so the 40 new states come from 40
        // separate calls of save as.
        const std::int64_t shown = putStates(account, QJsonArray { QJsonObject {} }).value(0);
        const std::string path = "/api/search/state/" + std::to_string(shown) + "/save_as";
        for (int i = 0; i < kSaves; ++i) {
            auto saved = send("POST", path, account,
                QJsonObject { { "search_params", QJsonObject() }, { "name", QString("Search %1").arg(i) } });
            if (saved && saved->status == 200)
                ids << json(saved).value("id").toInteger();
        }
    };
    // Each thread writes only its own list, and neither list is read until both threads are
    // joined, so no lock is needed.
    std::thread annSaves([&] { saveMany(ann, made[0]); });
    std::thread bobSaves([&] { saveMany(bob, made[1]); });
    annSaves.join();
    bobSaves.join();
    const Account* owners[] = { &ann, &bob };
    for (int who = 0; who < 2; ++who) {
        SCOPED_TRACE(who);
        ASSERT_EQ(made[who].size(), kSaves);
        // Only the owner's states are looked up. If a request had been given an id that the other
        // user's request inserted, it would not be found here, and the empty object's is_saved
        // would fail the check.
        const auto states = stored(*owners[who]);
        for (std::int64_t id : made[who])
            EXPECT_TRUE(states.value(id).value("is_saved").toBool()) << id;
    }
}

// The step that lets a state be without an owner copies the states and their reports' tables: every
// row, every link between them and every identifier sequence survive it.
TEST(SavedSearchSchema, OwnerlessStatesKeepEveryStoredStateReportAndTile)
{
    // Declared before the database, so that the database is closed before its directory is
    // removed.
    testsupport::TempDir dir;
    std::string error;
    auto db = standin::Database::open(dir.filePath("before.sqlite").toStdString(), error);
    ASSERT_TRUE(db) << error;
    // Takes the steps up to version 10 only, so the rows below are written under the schema that
    // comes before step 11, the first one held back.
    std::vector<standin::Migration> before;
    for (const standin::Migration& step : standin::schemaMigrations()) {
        if (step.version < 11)
            before.push_back(step);
    }
    ASSERT_TRUE(db->migrate(before, error)) << error;
    // Rows are inserted with SQL, as no server runs in this test. A failed insert gives 0, which
    // the check on the next line turns into a failure.
    const std::int64_t user = db->insert(
        "INSERT INTO users (email_key, password_hash, doc, created_at) VALUES ('ann@example.com', 'x', '{}', 't')")
                                  .value_or(0);
    ASSERT_GT(user, 0);
    // Overwritten in each pass of the loop, so it ends up as the id of the last row, "Gone".
    std::int64_t gone = 0;
    for (const char* name : { "Kept", "Gone" })
        gone = db->insert("INSERT INTO search_states (user_id, name, is_saved, created_at, doc) "
                          "VALUES (?, ?, 1, '2026-01-01T00:00:00.000+0000', '{\"search_params\": {}}')",
                      { user, std::string(name) })
                   .value_or(0);
    ASSERT_GT(gone, 0);
    // The two rows were inserted one after the other, so their ids follow on: if "Gone" is 2,
    // "Kept" is 1.
    const std::int64_t kept = gone - 1;
    const std::int64_t report
        = db->insert("INSERT INTO visual_reports (user_id, search_state_id, name) VALUES (?, ?, 'Kept')", { user, kept })
              .value_or(0);
    ASSERT_GT(report, 0);
    ASSERT_TRUE(db->execute(
        "INSERT INTO visual_report_tiles (report_id, position, doc) VALUES (?, 0, '{\"label\": \"x\"}')", { report }));
    // Removes the state with the highest id, so the id sequence is ahead of the rows: with ids 1
    // and 2, the highest row is 1 but the next id must be 3. A copy of the table that lost the
    // sequence would give out 2 again.
    ASSERT_TRUE(db->execute("DELETE FROM search_states WHERE id = ?", { gone }));

    // The full list goes in, from the first step on, so migrate has to pass over the steps already
    // applied and run only the rest.
    ASSERT_TRUE(db->migrate(standin::schemaMigrations(), error)) << error;
    // The table name is joined into the statement because SQL cannot bind a name as a parameter. A
    // query that fails gives -1, which matches none of the expected counts.
    auto count = [&](const std::string& table) {
        const auto row = db->queryOne("SELECT COUNT(*) FROM " + table);
        return row ? row->integer(0) : -1;
    };
    EXPECT_EQ(count("search_states"), 1);
    EXPECT_EQ(count("visual_reports"), 1);
    EXPECT_EQ(count("visual_report_tiles"), 1);
    // Counts alone would not show that the rows still belong together. The join finds a row only
    // if the tile still points to the report and the report to the kept state.
    const auto link = db->queryOne("SELECT r.name, t.doc FROM visual_reports r JOIN visual_report_tiles t "
                                   "ON t.report_id = r.id WHERE r.search_state_id = ?",
        { kept });
    ASSERT_TRUE(link);
    EXPECT_EQ(link->text(0), "Kept");

    // A guest's state has no owner and takes a new identifier, not the deleted one's.
    EXPECT_GT(db->insert("INSERT INTO search_states (user_id, is_saved, created_at, doc) "
                         "VALUES (NULL, 0, '2026-01-02T00:00:00.000+0000', '{}')")
                  .value_or(0),
        gone);
    // The links still cascade: a user's deleted state takes its report and tiles with it.
    ASSERT_TRUE(db->execute("DELETE FROM search_states WHERE id = ?", { kept }));
    // Neither table was deleted from directly, so both can be empty only because deleting the
    // state carried on to its report, and from there to the tile.
    EXPECT_EQ(count("visual_reports"), 0);
    EXPECT_EQ(count("visual_report_tiles"), 0);
    // The row that remains is the ownerless state inserted above, which the delete must not touch.
    EXPECT_EQ(count("search_states"), 1);
}
