// The tag calls of the API client against the stand-in server, and against a recording peer where the
// exact request or an answer the server never gives matters.
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Results/MapEntityItem.h"
#include "Veltmoor/Results/MapPropertyList.h"
#include "Veltmoor/Tags/Tag.h"

#include "support/LoopbackHttpServer.h"
#include "support/NetworkTestSupport.h"
#include "support/PostedWork.h"
#include "support/StandInServer.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// A global because qInstallMessageHandler takes a plain function pointer, which cannot carry a
// reference to a local list.
QStringList g_messages;
// Keeps the text and drops type and context. While it is installed, Qt's default handler does not
// print the messages.
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages.append(message);
}

using testsupport::LoopbackHttpServer;
using testsupport::StandInServer;

// Gives an empty array when the file cannot be opened; SetUp's checks of the posts are the first
// place where that can be noticed.
QByteArray fixture(const QString& name)
{
    QFile file(testsupport::testDataPath(u"/tags/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A tag with just a name, which is all that the requests below carry of it.
std::shared_ptr<Tag> tag(const QString& name)
{
    return std::make_shared<Tag>(name);
}

// What one call completed with, and how often.
template<typename Result> struct Outcome
{
    int calls = 0;
    // Empty until the call completes, so wait() has to succeed before it is read.
    std::optional<Result> result;

    // The closure points at this object. An Outcome must therefore stay where it is, neither moved
    // nor destroyed, until the call has completed.
    std::function<void(Result)> handler()
    {
        return [this](Result r) {
            ++calls;
            // Builds the value in place, so Result needs a move constructor but no default one. A
            // second completion would replace the first and raise the count.
            result.emplace(std::move(r));
        };
    }
    bool wait()
    {
        return testsupport::waitUntil([this] { return calls > 0; });
    }
};

// The callbacks of an envelope call.
struct Closures
{
    // One counter for all four closures: a call that ran both its success and its error callback
    // would show as 2.
    int calls = 0;
    std::optional<QJsonObject> dictionary;
    std::optional<QJsonArray> array;
    // The success closure brings no value, so a flag records that it ran.
    bool succeeded = false;
    std::optional<platform::Error> error;

    // Like the other closures handed out here, it writes into this object, which has to outlive
    // the call.
    APIClient::DictionaryClosure onDictionary()
    {
        return [this](const QJsonObject& d) {
            ++calls;
            dictionary = d;
        };
    }
    APIClient::ArrayClosure onArray()
    {
        return [this](const QJsonArray& a) {
            ++calls;
            array = a;
        };
    }
    APIClient::SuccessClosure onSuccess()
    {
        return [this] {
            ++calls;
            succeeded = true;
        };
    }
    APIClient::ErrorClosure onError()
    {
        return [this](const platform::Error& e) {
            ++calls;
            error = e;
        };
    }
    bool wait()
    {
        return testsupport::waitUntil([this] { return calls > 0; });
    }
};

// An error that carries no such entry gives an empty string.
QString message(const platform::Error& error)
{
    return error.userInfo.value(QStringLiteral("message")).toString();
}

// A test starts with listings and buildings on the server, Ann signed in and the client pointed at
// that server. Tests that check the exact request or need an odd answer switch to the recorder
// with useRecorder(), and can go back by setting the root URL again.
class APIClientTags : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        ASSERT_TRUE(server.isRunning());
        ASSERT_EQ(server.request("POST", "/__admin/listings", fixture("listings.json")).status, 200);
        ASSERT_EQ(server.request("POST", "/__admin/buildings", fixture("buildings.json")).status, 200);
        // The last name matters later: the mail that reaches the outbox is expected to carry
        // "Lee".
        account = server.createUser(
            QJsonObject { { "email", "ann@example.com" }, { "first_name", "Ann" }, { "last_name", "Lee" } });
        auto user = std::make_shared<User>(account.user);
        user->setAuthToken(account.token);
        // The client sends the current user's token, so without this step the calls would not go
        // out as Ann.
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
        // The setting is static, so it also replaces a recorder address left by an earlier test,
        // whose recorder is gone by now.
        APIClient::setRootURL(server.rootURL());
    }
    void TearDown() override
    {
        server.clearFaults();
        NetworkTestBase::TearDown();
    }

    // The answer stays in force for the requests that follow until it is set again, so one call
    // can serve a whole loop. The answer is set first, so that it is ready before a request can
    // arrive.
    void useRecorder(int status, const QByteArray& body)
    {
        recorder.answer(status, body);
        APIClient::setRootURL(recorder.rootURL());
    }

    // The path and the endpoint's own query of the last recorded request (the common items dropped).
    QString lastTarget() const
    {
        // There must be a recorded request already; last() on an empty list is not allowed.
        // Callers first wait for the call or for the request count to grow.
        const QByteArray target = recorder.requests.last().target;
        const qsizetype cut = target.indexOf("search_token=");
        // The cut also takes the separator before the token: in "/tags/add_tag?search_token=x" the
        // token starts at 14, and left(13) leaves "/tags/add_tag". A target without the token is
        // returned whole.
        return QString::fromLatin1(cut < 0 ? target : target.left(cut - 1));
    }

    QJsonValue lastBody() const { return networktest::parseJson(recorder.requests.last().body); }

    // Sets the tags of one item and tells whether the server agreed. Any type other than
    // "Building" counts as a listing.
    bool setTags(const QString& type, int id, const QStringList& names)
    {
        QList<std::shared_ptr<Tag>> tags;
        for (const QString& name : names)
            tags << tag(name);
        Outcome<APIResponse<bool>> outcome;
        APIClient::sharedClient().updateTags(tags, QString::number(id),
            type == "Building" ? EntityType::building : EntityType::property, outcome.handler());
        // The order matters: the result is empty until wait() succeeds, and value() is read only
        // when there is no error. A timeout, an error and a plain "no" all come out as false.
        return outcome.wait() && outcome.result->isSuccess() && outcome.result->value();
    }

    StandInServer server;
    StandInServer::Account account;
    LoopbackHttpServer recorder;
};

TEST_F(APIClientTags, ItemsTagListsAreSetAndReadBack)
{
    // The names hold "&" and a comma on purpose: each has to come back as one tag and not be
    // split.
    ASSERT_TRUE(setTags("Listing", 101, { "A&B Lofts", "Smith, Jones" }));
    ASSERT_TRUE(setTags("Building", 501, { "A&B Lofts" }));

    Outcome<APIClient::TagsResult> all;
    APIClient::sharedClient().getTags(all.handler());
    ASSERT_TRUE(all.wait());
    ASSERT_TRUE(all.result->isSuccess());
    const auto& tags = all.result->value();
    // Three taggings but two names, since "A&B Lofts" is on both items.
    ASSERT_EQ(tags.size(), 2);
    EXPECT_EQ(tags[0]->name, "A&B Lofts");
    EXPECT_EQ(tags[0]->originalName, "A&B Lofts");
    // Listing 101 and building 501 together.
    EXPECT_EQ(tags[0]->taggingsCount, 2);
    EXPECT_EQ(tags[0]->taggerID, account.id);
    EXPECT_EQ(tags[0]->context, TagContext::Standard);
    EXPECT_EQ(tags[0]->isAlerted, false);
    EXPECT_GT(tags[0]->id, 0);

    // An item that is not there is a failure, not a "no".
    Outcome<APIResponse<bool>> missing;
    // The same call as in setTags(), made directly because the helper would turn the error into a
    // mere false.
    APIClient::sharedClient().updateTags({ tag("X") }, "999", EntityType::property, missing.handler());
    ASSERT_TRUE(missing.wait());
    ASSERT_TRUE(missing.result->isError());
    EXPECT_EQ(missing.result->error().code, 404);
}

TEST_F(APIClientTags, LocationsAndItemsOfTags)
{
    // Listing 101 and building 501 share one tag and listing 102 has another, so a query for one
    // tag finds two items and a query for both finds three.
    ASSERT_TRUE(setTags("Listing", 101, { "A&B Lofts" }));
    ASSERT_TRUE(setTags("Listing", 102, { "Plan 2" }));
    ASSERT_TRUE(setTags("Building", 501, { "A&B Lofts" }));

    Outcome<APIResponse<std::shared_ptr<MapPropertyList>>> located;
    APIClient::sharedClient().getEntityLocationsFor({ tag("A&B Lofts") }, located.handler());
    ASSERT_TRUE(located.wait());
    ASSERT_TRUE(located.result->isSuccess()) << located.result->error().description().toStdString();
    const auto& list = *located.result->value();
    EXPECT_EQ(list.totalEntriesCount, 2);
    ASSERT_TRUE(list.locationItems);
    ASSERT_EQ(list.locationItems->size(), 2);
    // Keyed by id so that the check does not depend on the order of the answer. The cast gives
    // null for an item of another class, and the assertion below then fails just as it does for a
    // missing id.
    QMap<qint64, const MapEntityItem*> byId;
    for (const auto& item : *list.locationItems)
        byId.insert(item->itemId.value_or(0), dynamic_cast<const MapEntityItem*>(item.get()));
    ASSERT_TRUE(byId.value(101) && byId.value(501));
    EXPECT_EQ(byId.value(101)->type, MapEntityItem::Type::property);
    EXPECT_EQ(byId.value(501)->type, MapEntityItem::Type::building);
    // Having the id and type is not enough: the building must have got its position too.
    ASSERT_TRUE(byId.value(501)->itemLocation);

    Outcome<APIResponse<EntitiesResponse>> entities;
    // Several tags widen the result: an item needs one of them, not both. With the two names the
    // three items tagged above are expected.
    APIClient::sharedClient().getEntitiesFor(
        { tag("A&B Lofts"), tag("Plan 2") }, 1, EntitySortingKey::priceHighestFirst, entities.handler());
    ASSERT_TRUE(entities.wait());
    ASSERT_TRUE(entities.result->isSuccess());
    const EntitiesResponse& page = entities.result->value();
    EXPECT_EQ(page.totalEntities, 3);
    ASSERT_EQ(page.entitiesList.size(), 3);
    // With the highest price first, 101 comes before 102 and the building comes last.
    EXPECT_EQ(page.entitiesList[0].objectId(), "101");
    EXPECT_EQ(page.entitiesList[1].objectId(), "102");
    EXPECT_EQ(page.entitiesList[2].type(), EntityType::building);
}

TEST_F(APIClientTags, TagNamesAreEncodedPerItemInEachQuery)
{
    // Enough of an answer for all the cases, whose callbacks ignore it; the request alone is
    // checked.
    useRecorder(200, R"({"taggables": [], "total": 0})");
    struct Case
    {
        const char* what;
        std::function<void()> call;
        QString target;
    };
    // Each tag is its own "tags[]" item, and with no tags the item is left out. In a name "&", "="
    // and "+" are encoded, so "A&B=C+D" arrives as A%26B%3DC%2BD and cannot start a new item. The
    // sort key sets both field and direction: statusCode gives status_code ascending, dateAdded
    // gives created_at descending. In the last case the slashes of the id become %2F, so it cannot
    // climb to another path.
    const QList<Case> cases {
        { "locations without tags", [] { APIClient::sharedClient().getEntityLocationsFor({}, [](auto) {}); },
            "/api/v2/tags/items?fields=id,latitude,longitude" },
        { "locations keep digits, encode blanks and separators",
            [] {
                APIClient::sharedClient().getEntityLocationsFor({ tag("Plan 2"), tag("A&B=C+D") }, [](auto) {});
            },
            "/api/v2/tags/items?fields=id,latitude,longitude&tags%5B%5D=Plan%202&tags%5B%5D=A%26B%3DC%2BD" },
        // Digits are encoded too, but an encoded unreserved character goes on the wire as itself.
        { "items encode all but letters",
            [] {
                // Page 0 is asked for here and goes out as current_page=1, while page 3 in the
                // next case stays 3.
                APIClient::sharedClient().getEntitiesFor(
                    { tag("Plan 2&B") }, 0, EntitySortingKey::statusCode, [](auto) {});
            },
            "/api/v2/tags/items?sort_by=status_code&order=asc&page_size=100&current_page=1&tags%5B%5D=Plan%202%26B" },
        { "items sorted by newest",
            [] { APIClient::sharedClient().getEntitiesFor({}, 3, EntitySortingKey::dateAdded, [](auto) {}); },
            "/api/v2/tags/items?sort_by=created_at&order=desc&page_size=100&current_page=3" },
        { "tagged items take raw names, encoded once",
            [] {
                // The caller passes plain names and must not encode them: "50%" becomes 50%25, and
                // a name encoded beforehand would have its percent signs encoded again.
                APIClient::getTaggedItemsV2(
                    { { "current_page", 2 }, { "tags[]", QStringList { "A&B Lofts", "50%" } } }, {}, {});
            },
            "/api/v3/tags/items?current_page=2&tags%5B%5D=A%26B%20Lofts&tags%5B%5D=50%25" },
        { "a tag id is one path segment", [] { APIClient::updateTag("7/../1", {}, {}, {}); }, "/tags/7%2F..%2F1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the call, so the wait below ends on this case's own request and not on one
        // left from the case before.
        const qsizetype before = recorder.requests.size();
        c.call();
        ASSERT_TRUE(testsupport::waitUntil([&] { return recorder.requests.size() > before; }));
        EXPECT_EQ(lastTarget().toStdString(), c.target.toStdString());
    }
}

TEST_F(APIClientTags, RequestBodiesOfItemTags)
{
    // One answer for all requests here. For reading tags it is a valid empty list; what updateTags
    // makes of it is not looked at, since that part checks the request alone.
    useRecorder(200, R"([])");
    Outcome<APIResponse<bool>> update;
    APIClient::sharedClient().updateTags({ tag("One"), tag("Two") }, "77", EntityType::building, update.handler());
    ASSERT_TRUE(update.wait());
    EXPECT_EQ(recorder.requests.last().method, "POST");
    EXPECT_EQ(lastTarget(), "/tags/add_tag");
    EXPECT_EQ(lastBody(),
        QJsonValue(QJsonObject { { "tag",
            QJsonObject { { "type", "Building" }, { "id", "77" }, { "tags", QJsonArray { "One", "Two" } } } } }));
    // Removing all tags is still a request: the empty list is sent as "tags": [] and not left out.
    APIClient::sharedClient().updateTags({}, "12", EntityType::property, [](auto) {});
    // The second request of this test. The counts go on from here, so a request added above
    // changes this number and the 3 further down.
    ASSERT_TRUE(testsupport::waitUntil([&] { return recorder.requests.size() == 2; }));
    EXPECT_EQ(lastBody().toObject().value("tag").toObject().value("tags"), QJsonValue(QJsonArray()));
    EXPECT_EQ(lastBody().toObject().value("tag").toObject().value("type"), QJsonValue("Listing"));

    // The item goes in the body of the GET.
    auto listing = std::make_shared<Property>(QJsonObject { { "id", 101 } });
    Outcome<APIClient::TagsResult> forItem;
    // A returned handle means that a request was started; the empty entity below gets none.
    EXPECT_TRUE(APIClient::sharedClient().getTagsForEntity(Entity(listing), forItem.handler()));
    ASSERT_TRUE(forItem.wait());
    EXPECT_EQ(recorder.requests.last().method, "GET");
    EXPECT_EQ(lastTarget(), "/api/v2/tags/tags_for_id");
    // The id goes out as text although the listing was built from the number 101.
    EXPECT_EQ(lastBody(), QJsonValue(QJsonObject { { "taggable_id", "101" }, { "type", "Listing" } }));
    ASSERT_TRUE(forItem.result->isSuccess());

    // No listing and no building: nothing is sent and nothing completes.
    Outcome<APIClient::TagsResult> none;
    EXPECT_FALSE(APIClient::sharedClient().getTagsForEntity(Entity(std::shared_ptr<Property>()), none.handler()));
    // Gives a request sent by mistake the time to arrive before the count is checked.
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    // Still the two updates and the one reading above.
    EXPECT_EQ(recorder.requests.size(), 3);
    EXPECT_EQ(none.calls, 0);
}

TEST_F(APIClientTags, AnswerShapesOfTheReadingCalls)
{
    struct Case
    {
        const char* answer;
        // Starts one operation and passes its ending on as text, so that calls with different
        // result types fit in one table.
        std::function<void(LoopbackHttpServer&, std::function<void(QString)>)> call;
        QString expected; // "error 90001" or the value read
    };
    // Keeps "false" and an error apart, which is the point of several cases below.
    auto boolText = [](const APIResponse<bool>& r) {
        return r.isError() ? QStringLiteral("error %1").arg(r.error().code) : QString(r.value() ? "true" : "false");
    };
    // Counts as true only for a JSON true. The text "true" and a missing entry both read as false
    // without an error, but an answer that is an array is an error. The callback is captured by
    // value because the answer comes after this lambda has returned.
    auto update = [boolText](LoopbackHttpServer&, std::function<void(QString)> done) {
        APIClient::sharedClient().updateTags(
            { tag("A") }, "1", EntityType::property, [=](APIResponse<bool> r) { done(boolText(r)); });
    };
    // Stricter than update: false and the number 1 are both errors here, so a caller never sees
    // "false" for these answers.
    auto share = [boolText](LoopbackHttpServer&, std::function<void(QString)> done) {
        User user(QJsonObject { { "id", "1" }, { "email", "ann@example.com" }, { "first_name", "Ann" } });
        APIClient::sharedClient().shareTaggedEntities({ "1" }, user, std::nullopt, "T", std::nullopt,
            EntitySortingKey::dateAdded, false, [=](APIResponse<bool> r) { done(boolText(r)); });
    };
    // Needs a numeric "total": without it, or with "3" as text, the answer is an error even if the
    // list is there. A latitude may be text, as in "40.1".
    auto locations = [](LoopbackHttpServer&, std::function<void(QString)> done) {
        APIClient::sharedClient().getEntityLocationsFor({}, [=](APIResponse<std::shared_ptr<MapPropertyList>> r) {
            done(r.isError() ? QStringLiteral("error %1").arg(r.error().code)
                             : QStringLiteral("%1 items").arg(r.value()->locationItems->size()));
        });
    };
    // More lenient than the locations: a missing list is empty and a missing total is 0. An item
    // of an unknown type is skipped while the total stays as sent, so three items with one "Flat"
    // read as "2 of 3".
    auto entities = [](LoopbackHttpServer&, std::function<void(QString)> done) {
        APIClient::sharedClient().getEntitiesFor(
            {}, 1, EntitySortingKey::dateAdded, [=](APIResponse<EntitiesResponse> r) {
                done(r.isError()
                        ? QStringLiteral("error %1").arg(r.error().code)
                        : QStringLiteral("%1 of %2").arg(r.value().entitiesList.size()).arg(r.value().totalEntities));
            });
    };
    // The answer must be an array. An entry may use "name" and "id" or "text" and "tag_id"; one
    // with no name at all is dropped, which leaves two of the three.
    auto tags = [](LoopbackHttpServer&, std::function<void(QString)> done) {
        APIClient::sharedClient().getTags([=](APIClient::TagsResult r) {
            done(r.isError() ? QStringLiteral("error %1").arg(r.error().code)
                             : QStringLiteral("%1 tags").arg(r.value().size()));
        });
    };
    const QList<Case> cases {
        { R"({"success": true})", update, "true" },
        { R"({"success": "true"})", update, "false" },
        { R"({})", update, "false" },
        { R"([{"success": true}])", update, "error 90001" },
        { R"({"success": true})", share, "true" },
        { R"({"success": false})", share, "error 90001" },
        { R"({"success": 1})", share, "error 90001" },
        { R"({"taggables": [{"id": 4, "type": "Building", "latitude": "40.1", "longitude": -73.2}], "total": 9})",
            locations, "1 items" },
        { R"({"taggables": []})", locations, "error 90001" },
        { R"({"taggables": [], "total": "3"})", locations, "error 90001" },
        { R"({"total": 3})", entities, "0 of 3" },
        { R"({})", entities, "0 of 0" },
        { R"({"taggables": [{"id": 1, "type": "Listing"}, {"id": 2, "type": "Flat"}, {"id": 3, "type": "Building"}], "total": 3})",
            entities, "2 of 3" },
        { R"([1])", entities, "error 90001" },
        { R"([{"name": "A", "id": 1}, {"text": "B", "tag_id": 2}, {"id": 3}])", tags, "2 tags" },
        { R"({"tags": []})", tags, "error 90001" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        useRecorder(200, c.answer);
        int calls = 0;
        QString got;
        // Refers to the two locals above, so the body must not end before the call has reported;
        // the wait below sees to that.
        c.call(recorder, [&](QString text) {
            ++calls;
            got = text;
        });
        ASSERT_TRUE(testsupport::waitUntil([&] { return calls > 0; }));
        EXPECT_EQ(got, c.expected);
        // Lets a second callback that is already queued run before the count is compared.
        EXPECT_TRUE(testsupport::runPostedSoFar());
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(APIClientTags, MailOfTaggedItemsSendsEachValueOnItsOwn)
{
    useRecorder(200, R"({"success": true})");
    auto user = std::make_shared<User>(
        QJsonObject { { "id", "1" }, { "email", "ann@example.com" }, { "first_name", "Ann" } });
    struct Case
    {
        const char* what;
        QStringList tags;
        std::optional<QString> recipient;
        std::optional<QString> description;
        EntitySortingKey sort;
        bool external;
        QString query;
    };
    // Without a recipient the mail goes to the user's own address, and without a description the
    // comments item is left out, but an empty tag list is still sent as "tags=". Tag ids are
    // joined by commas into one value, "12%2C34". In the second title "&email=" turns into
    // %26email%3D, so the request keeps a single email item, the recipient's.
    const QList<Case> cases {
        { "own address, no comments, no last name, no tags", {}, std::nullopt, std::nullopt,
            EntitySortingKey::priceHighestFirst, false,
            "label=My%20list&email=ann%40example.com&first_name=Ann&tags=&sort_field=price&sort_order=desc&external_"
            "link=0" },
        { "a title that tries to add items stays one value", { "12", "34" }, QString("c+lee@example.com"),
            QString("See: a=b"), EntitySortingKey::priceLowestFirst, true,
            "label=Smith%20%26%20Co%20%26email%3Dx%40evil.example&comments=See%3A%20a%3Db&email=c%2Blee%40example.com"
            "&first_name=Ann&tags=12%2C34&sort_field=price&sort_order=asc&external_link=1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The title that tries to add an item goes with the case that has a recipient, the other
        // case gets the plain one.
        const QString title = c.recipient ? "Smith & Co &email=x@evil.example" : "My list";
        Outcome<APIResponse<bool>> outcome;
        // The debug line names the path: no address, name, title or message reaches the log.
        g_messages.clear();
        DebugManager::setEnabled(true);
        // Replaces the process-wide handler, so the previous one is kept and has to be put back.
        const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
        APIClient::sharedClient().shareTaggedEntities(
            c.tags, *user, c.recipient, title, c.description, c.sort, c.external, outcome.handler());
        // Stored instead of asserted at once: a failing ASSERT leaves the function, and the
        // handler and debug mode would then stay on for the tests after this one.
        const bool answered = outcome.wait();
        qInstallMessageHandler(previous);
        DebugManager::setEnabled(false);
        ASSERT_TRUE(answered);
        const QString log = g_messages.join(u'\n');
        // Checked first, because the search for private words below would also pass on an empty
        // log.
        EXPECT_TRUE(log.contains(QStringLiteral("--> [GET] ") + recorder.rootURL() + QStringLiteral("/conversations/mail")))
            << log.toStdString();
        // "label=" stands for the query as a whole: the log line must stop at the path.
        for (const char* secret : { "ann", "Ann", "Smith", "See", "lee", "label=" })
            EXPECT_FALSE(log.contains(QLatin1String(secret))) << secret << " in " << log.toStdString();
        // Nor the crash report's notes, which keep the path and the query's other items.
        const QString notes = crashReporter->breadcrumbs.join(u'\n');
        EXPECT_TRUE(notes.contains(QStringLiteral("/conversations/mail?"))) << notes.toStdString();
        EXPECT_TRUE(notes.contains(QStringLiteral("sort_field=price"))) << notes.toStdString();
        // The notes do keep a query, so the values are looked for in the encoded form they would
        // have there, such as "ann%40".
        for (const char* secret : { "ann%40", "Ann", "Smith", "See%3A", "lee%40" })
            EXPECT_FALSE(notes.contains(QLatin1String(secret))) << secret << " in " << notes.toStdString();
        // Notes pile up over calls; emptying them makes the next case check its own.
        crashReporter->breadcrumbs.clear();
        EXPECT_TRUE(outcome.result->isSuccess());
        EXPECT_EQ(recorder.requests.last().method, "GET");
        EXPECT_EQ(lastTarget(), "/conversations/mail?" + c.query);
    }

    // With a last name it is sent; against the server the mail of both tags lands in the outbox with the title
    // intact.
    APIClient::setRootURL(server.rootURL());
    // Two listings with one tag each, so the mail of both tags should hold two items.
    ASSERT_TRUE(setTags("Listing", 101, { "Shortlist" }));
    ASSERT_TRUE(setTags("Listing", 102, { "Smith, Jones" }));
    // Mailing takes tag ids, and setTags() reports just yes or no, so the ids are read back from
    // the server.
    Outcome<APIClient::TagsResult> tags;
    APIClient::sharedClient().getTags(tags.handler());
    ASSERT_TRUE(tags.wait());
    QStringList ids;
    for (const auto& tag : tags.result->value())
        ids.append(tag->idString());
    ASSERT_EQ(ids.size(), 2);
    Outcome<APIResponse<bool>> sent;
    // No recipient, so the mail is expected at the address of the current user, Ann.
    APIClient::sharedClient().shareTaggedEntities(ids, *UserManager::sharedManager().currentUser(), std::nullopt,
        "Smith & Co", std::nullopt, EntitySortingKey::statusCode, false, sent.handler());
    ASSERT_TRUE(sent.wait());
    ASSERT_TRUE(sent.result->isSuccess()) << sent.result->error().description().toStdString();
    const QJsonObject mail = server.adminGet("/__admin/outbox").value("mails").toArray().first().toObject();
    EXPECT_EQ(mail.value("subject"), QJsonValue("Smith & Co"));
    EXPECT_EQ(mail.value("last_name"), QJsonValue("Lee"));
    EXPECT_EQ(mail.value("to"), QJsonValue(QJsonArray { "ann@example.com" }));
    QStringList mailed;
    for (const QJsonValue& name : mail.value("tags").toArray())
        mailed.append(name.toString());
    // Sorted because the order of the tags in the mail is not what is tested.
    mailed.sort();
    EXPECT_EQ(mailed, QStringList({ "Shortlist", "Smith, Jones" }));
    EXPECT_EQ(mail.value("items").toArray().size(), 2);
}

TEST_F(APIClientTags, EnvelopeCallsAgainstTheServer)
{
    Closures set;
    // One call tags both listings: here "id" is a list, unlike the single id that updateTags
    // sends.
    APIClient::createOrRemoveTagV2(QJsonObject { { "tag",
                                       QJsonObject { { "type", "Listing" }, { "id", QJsonArray { "101", "102" } },
                                           { "name", "Shortlist" }, { "add", true } } } },
        set.onDictionary(), set.onError());
    ASSERT_TRUE(set.wait());
    ASSERT_TRUE(set.dictionary) << message(*set.error).toStdString();
    // The later steps name the tag by this id, which stays the same when the tag is renamed.
    const int tagId = set.dictionary->value("tag_id").toInt();
    EXPECT_GT(tagId, 0);

    Closures copy;
    APIClient::copyTagsV2(QJsonObject { { "tag",
                              QJsonObject { { "context", "tag" }, { "name", "Shortlist" }, { "new_name", "Copy" } } } },
        copy.onDictionary(), copy.onError());
    ASSERT_TRUE(copy.wait());
    ASSERT_TRUE(copy.dictionary);
    // A higher id shows that the copy is a new tag and not the old one under another name.
    EXPECT_GT(copy.dictionary->value("tag_id").toInt(), tagId);

    Closures list;
    APIClient::getTagsV2(list.onArray(), list.onError());
    ASSERT_TRUE(list.wait());
    ASSERT_TRUE(list.array);
    // "Shortlist" and its copy.
    EXPECT_EQ(list.array->size(), 2);

    Closures items;
    APIClient::getTaggedItemsV2({ { "current_page", 1 }, { "page_size", 50 }, { "sort_by", "price" },
                                    { "order", "asc" }, { "tags[]", QStringList { "Shortlist" } } },
        items.onDictionary(), items.onError());
    ASSERT_TRUE(items.wait());
    ASSERT_TRUE(items.dictionary);
    EXPECT_EQ(items.dictionary->value("total_listings").toInt(), 2);
    // With the lowest price first, 102 leads; sorted by highest price in the test of locations and
    // items, 101 does.
    EXPECT_EQ(items.dictionary->value("taggables").toArray().first().toObject().value("id").toInt(), 102);

    Closures patch;
    // Changes name and alert in one call and leaves "Copy" as the other tag's name, which the next
    // step needs.
    APIClient::updateTag(QString::number(tagId), QJsonObject { { "name", "Final" }, { "alert", true } },
        patch.onDictionary(), patch.onError());
    ASSERT_TRUE(patch.wait());
    ASSERT_TRUE(patch.dictionary);
    EXPECT_EQ(patch.dictionary->value("name"), QJsonValue("Final"));

    Closures taken;
    // "Copy" belongs to the tag made above, so this rename must fail, with the server's words in
    // the error.
    APIClient::updateTag(
        QString::number(tagId), QJsonObject { { "name", "Copy" } }, taken.onDictionary(), taken.onError());
    ASSERT_TRUE(taken.wait());
    ASSERT_TRUE(taken.error);
    EXPECT_EQ(taken.error->code, 409);
    EXPECT_EQ(message(*taken.error), "A tag of that name exists");

    Closures removed;
    APIClient::deleteTag(QString::number(tagId), removed.onSuccess(), removed.onError());
    ASSERT_TRUE(removed.wait());
    EXPECT_TRUE(removed.succeeded);
    Closures again;
    // The same id once more: 404 shows that the first call really removed the tag.
    APIClient::deleteTag(QString::number(tagId), again.onSuccess(), again.onError());
    ASSERT_TRUE(again.wait());
    ASSERT_TRUE(again.error);
    EXPECT_EQ(again.error->code, 404);
}

TEST_F(APIClientTags, EnvelopeCallsEndInExactlyOneCallbackForAnyAnswer)
{
    struct Case
    {
        const char* answer;
        // Picks the operation in the loop below: "set", "list", and anything else deletes.
        const char* call;
        QString expected;
    };
    // A call that returns an object accepts one without "success", as {"tag_id": 5} shows, while
    // delete needs it and ends in -1 for {}. A "success" of false is 100. A "status" in the body
    // wins over "success": true, giving 422. JSON of the wrong kind is 90001 for all three: an
    // array for set and delete, an object for list.
    const QList<Case> cases {
        { R"([{"tag_id": 1}])", "set", "error 90001" },
        { R"({"success": false})", "set", "error 100" },
        { R"({"status": "422", "error": "Nope", "success": true})", "set", "error 422" },
        { R"({"tag_id": 5})", "set", "dictionary" },
        { R"({"success": true})", "list", "error 90001" },
        { R"({"tags": []})", "list", "error 90001" },
        { R"([])", "list", "array" },
        { R"([])", "delete", "error 90001" },
        { R"({})", "delete", "error -1" },
        { R"({"success": true})", "delete", "success" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.answer);
        useRecorder(200, c.answer);
        // New for each case, so neither the count nor a value carries over.
        Closures closures;
        const QString call = c.call;
        if (call == "set")
            APIClient::createOrRemoveTagV2({}, closures.onDictionary(), closures.onError());
        else if (call == "list")
            APIClient::getTagsV2(closures.onArray(), closures.onError());
        else
            APIClient::deleteTag("4", closures.onSuccess(), closures.onError());
        ASSERT_TRUE(closures.wait());
        EXPECT_TRUE(testsupport::runPostedSoFar());
        EXPECT_EQ(closures.calls, 1);
        // Since the count is known to be checked above, the order of these tests hides nothing.
        // "success" is what remains when a callback ran but left no error and no value.
        const QString got = closures.error ? QStringLiteral("error %1").arg(closures.error->code)
            : closures.dictionary          ? QStringLiteral("dictionary")
            : closures.array               ? QStringLiteral("array")
                                           : QStringLiteral("success");
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(APIClientTags, CancelledCallsReportTheCancellation)
{
    // Slows both paths, so that neither answer can be in before its request is cancelled.
    for (const char* path : { "/tags", "/api/v2/tags/all" })
        server.setFault(path, QJsonObject { { "delay_ms", 800 } });

    Closures envelope;
    auto handle = APIClient::getTagsV2(envelope.onArray(), envelope.onError());
    ASSERT_TRUE(handle);
    handle->cancel();
    ASSERT_TRUE(envelope.wait());
    ASSERT_TRUE(envelope.error);
    // The cancellation arrives through the normal error callback, so code that waits for an ending
    // also gets one after cancel().
    EXPECT_EQ(envelope.error->code, -999);

    Outcome<APIClient::TagsResult> reading;
    auto readingHandle = APIClient::sharedClient().getTags(reading.handler());
    ASSERT_TRUE(readingHandle);
    readingHandle->cancel();
    ASSERT_TRUE(reading.wait());
    ASSERT_TRUE(reading.result->isError());
    EXPECT_EQ(reading.result->error().code, -999);
    // One run covers both calls, which is why the counts are compared after it.
    EXPECT_TRUE(testsupport::runPostedSoFar());
    EXPECT_EQ(envelope.calls, 1);
    EXPECT_EQ(reading.calls, 1);
}

// Each operation that hands back a request, started so that it reports its ending as text.
struct Operation
{
    const char* name;
    // The path on which the cancellation test delays the server; it has to be the one that the
    // operation really requests.
    QString faultPath;
    std::function<APIClient::RequestHandle(std::function<void(QString)>)> start;
};

// Builds a new list on each call. The lambdas hold their helpers by value, because they run after
// this function has returned.
QList<Operation> everyOperation()
{
    auto errorText = [](const platform::Error& e) { return QStringLiteral("error %1").arg(e.code); };
    // Works for any result type: success is reported as "value" whatever it holds, since the tests
    // look at the errors.
    auto ofResponse = [errorText](auto done) {
        return [errorText, done](const auto& r) { done(r.isError() ? errorText(r.error()) : QStringLiteral("value")); };
    };
    // Both closures report through the same callback, so the caller's count covers either ending.
    // Operations with another kind of success take just the second of the pair.
    auto closures = [errorText](std::function<void(QString)> done) {
        return std::pair(APIClient::DictionaryClosure([done](const QJsonObject&) { done("dictionary"); }),
            APIClient::ErrorClosure([done, errorText](const platform::Error& e) { done(errorText(e)); }));
    };
    return {
        { "getTags", "/api/v2/tags/all",
            [=](auto done) { return APIClient::sharedClient().getTags(ofResponse(done)); } },
        { "getTagsForEntity", "/api/v2/tags/tags_for_id",
            [=](auto done) {
                // A real building is needed: for an empty entity the call returns no handle and
                // never reports.
                return APIClient::sharedClient().getTagsForEntity(
                    Entity(std::make_shared<Building>(QJsonObject { { "id", 501 } })), ofResponse(done));
            } },
        { "updateTags", "/tags/add_tag",
            [=](auto done) {
                return APIClient::sharedClient().updateTags(
                    { tag("A") }, "101", EntityType::property, ofResponse(done));
            } },
        { "getEntityLocationsFor", "/api/v2/tags/items",
            [=](auto done) {
                return APIClient::sharedClient().getEntityLocationsFor({ tag("A") }, ofResponse(done));
            } },
        { "getEntitiesFor", "/api/v2/tags/items",
            [=](auto done) {
                return APIClient::sharedClient().getEntitiesFor({}, 1, EntitySortingKey::dateAdded, ofResponse(done));
            } },
        { "getTagsV2", "/tags",
            [=](auto done) {
                return APIClient::getTagsV2([done](const QJsonArray&) { done("array"); }, closures(done).second);
            } },
        { "getTaggedItemsV2", "/api/v3/tags/items",
            [=](auto done) {
                auto [dictionary, error] = closures(done);
                return APIClient::getTaggedItemsV2({ { "current_page", 1 } }, dictionary, error);
            } },
        { "createOrRemoveTagV2", "/tags/set_tag",
            [=](auto done) {
                auto [dictionary, error] = closures(done);
                return APIClient::createOrRemoveTagV2({}, dictionary, error);
            } },
        { "copyTagsV2", "/tags/copy_tag/",
            [=](auto done) {
                auto [dictionary, error] = closures(done);
                return APIClient::copyTagsV2({}, dictionary, error);
            } },
        { "updateTag", "/tags/1",
            [=](auto done) {
                // The id has to agree with the path "/tags/1" given above, or the delay would miss
                // this request.
                auto [dictionary, error] = closures(done);
                return APIClient::updateTag("1", {}, dictionary, error);
            } },
        { "deleteTag", "/tags/1",
            [=](auto done) {
                return APIClient::deleteTag(
                    "1", [done] { done("success"); }, closures(done).second);
            } },
    };
}

TEST_F(APIClientTags, EveryOperationReportsRefusalAndCancellation)
{
    // A token the server does not know: every call is refused with the server's status and words.
    auto stranger = std::make_shared<User>(account.user);
    // The user is still Ann's, so the 401 below comes from the token alone.
    stranger->setAuthToken(QStringLiteral("not-a-token"));
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(stranger);
    for (const Operation& operation : everyOperation()) {
        SCOPED_TRACE(operation.name);
        int calls = 0;
        QString ending;
        // The returned handle is dropped here, and the request is still expected to run to its
        // answer.
        operation.start([&](QString text) {
            ++calls;
            ending = text;
        });
        ASSERT_TRUE(testsupport::waitUntil([&] { return calls > 0; }));
        EXPECT_TRUE(testsupport::runPostedSoFar());
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(ending, "error 401");
    }

    // A request cancelled while the server is slow ends once, with the cancel code.
    for (const Operation& operation : everyOperation())
        server.setFault(operation.faultPath, QJsonObject { { "delay_ms", 800 } });
    // The delays are set after the first loop, which needs its answers at once. The unknown token
    // is still in use, so a request that was not cancelled would end in 401; -999 shows that the
    // cancellation came first.
    for (const Operation& operation : everyOperation()) {
        SCOPED_TRACE(operation.name);
        int calls = 0;
        QString ending;
        auto handle = operation.start([&](QString text) {
            ++calls;
            ending = text;
        });
        // Each operation has to return a handle, because without one there is nothing to cancel.
        ASSERT_TRUE(handle);
        handle->cancel();
        ASSERT_TRUE(testsupport::waitUntil([&] { return calls > 0; }));
        EXPECT_TRUE(testsupport::runPostedSoFar());
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(ending, "error -999");
    }
}

} // namespace
