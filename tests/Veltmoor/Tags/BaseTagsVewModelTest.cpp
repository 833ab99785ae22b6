// The tag list model: what the tag tables derive from the user's tags, and the tag calls against a
// recording peer (exact requests, answers the stand-in never gives) and against the stand-in server.
#include "Veltmoor/Tags/BaseTagsVewModel.h"

#include "Veltmoor/Models/Property.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"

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

namespace {

using testsupport::LoopbackHttpServer;
using testsupport::StandInServer;

// Each tag starts with a count of 3, so a test can tell whether a call changed it: the update test
// answers with a count of 99 and still expects 3. An id of 0 stands for a tag made on the device,
// and a set client makes the tag a shared one.
Tag tag(const QString& name, qint64 id = 0, std::optional<qint64> client = std::nullopt)
{
    Tag made(name, 3);
    made.id = id;
    made.clientID = client;
    return made;
}

QStringList originalNames(const QList<Tag>& tags)
{
    QStringList names;
    for (const Tag& t : tags)
        names << t.originalName;
    return names;
}

// A file that cannot be opened gives an empty body and no failure here, so the caller has to
// notice it from the server's answer.
QByteArray fixture(const QString& name)
{
    QFile file(testsupport::testDataPath(u"/tags/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How the closures of one call ran.
struct Calls
{
    int success = 0;
    int errors = 0;
    std::optional<QJsonObject> dictionary;
    std::optional<platform::Error> error;

    // The closures capture this, so a Calls object must stay in place until its call has reported.
    // The tests keep it as a local and wait on it before leaving the scope.
    BaseTagsVewModel::SuccessClosure onSuccess()
    {
        return [this] { ++success; };
    }
    // Counts as a success too, so wait() works the same for calls that answer with a dictionary.
    BaseTagsVewModel::DictionaryClosure onDictionary()
    {
        return [this](const QJsonObject& d) {
            ++success;
            dictionary = d;
        };
    }
    BaseTagsVewModel::ErrorClosure onError()
    {
        return [this](const platform::Error& e) {
            ++errors;
            error = e;
        };
    }
    // Returns at the first report of either kind. A second report would arrive later, which is why
    // tests that check for exactly one also call waitUntilAnswersAreIn() before reading the
    // counters.
    bool wait()
    {
        return testsupport::waitUntil([this] { return success + errors > 0; });
    }
};

class TagListModel : public networktest::NetworkTestBase
{
protected:
    // The role goes in as the server's text, so the tables also cover how User reads it. The token
    // is set before the user becomes the current one.
    void signInAs(const QString& role)
    {
        auto user = std::make_shared<User>(QJsonObject { { "id", "17" }, { "email", "ann@example.com" },
            { "first_name", "Ann" }, { "role", role } });
        user->setAuthToken(QStringLiteral("token"));
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    }

    BaseTagsVewModel model;
};

// Filter, sections and titles by role, from one list of tags.
TEST_F(TagListModel, SectionsAndTitlesTable)
{
    // The tags with a client, Pool and Shared loft, make up section 0; the other two follow in
    // section 1. Both sections keep the order of this list.
    model.setTags({ tag("Pool", 1, 9), tag("Loft", 2), tag("Garden pool", 3), tag("Shared loft", 4, 9) });
    model.mutableTags()[1].originalName = QStringLiteral("Penthouse"); // the text typed in the editor
    // One row gives the signed-in role, the search text and what the model must then answer for
    // sections 0 and 1. When no shared tag is left, section1 repeats section0, because every index
    // then leads to the same list.
    struct Case
    {
        const char* role; // "" for no one signed in
        QString search;
        int sections;
        QStringList section0;
        QStringList section1;
        QString title0;
        QString title1;
    };
    const QList<Case> cases {
        { "broker", "", 2, { "Pool", "Shared loft" }, { "Penthouse", "Garden pool" }, "Shared with clients",
            "Other Tags" },
        { "user", "", 2, { "Pool", "Shared loft" }, { "Penthouse", "Garden pool" }, "Shared with agents", "Other Tags" },
        { "", "", 2, { "Pool", "Shared loft" }, { "Penthouse", "Garden pool" }, "Shared with agents", "Other Tags" },
        // Case does not matter; the filter looks at name, not originalName.
        { "broker", "POOL", 2, { "Pool" }, { "Garden pool" }, "Shared with clients", "Other Tags" },
        { "broker", "pent", 0, {}, {}, "Other Tags", "Other Tags" },
        { "broker", "loft", 2, { "Shared loft" }, { "Penthouse" }, "Shared with clients", "Other Tags" },
        // Filtering out every shared tag moves the others to section 0.
        { "broker", "garden", 1, { "Garden pool" }, { "Garden pool" }, "Other Tags", "Other Tags" },
        { "broker", "zzz", 0, {}, {}, "Other Tags", "Other Tags" },
        { "broker", "&=#", 0, {}, {}, "Other Tags", "Other Tags" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / %2").arg(QLatin1String(c.role), c.search).toStdString());
        // The user manager is shared, so the user of the previous row would otherwise still be
        // signed in for the row with an empty role.
        UserManager::resetSharedForTesting();
        if (*c.role)
            signInAs(QLatin1String(c.role));
        // The same model serves all rows: "pent" leaves nothing, yet "loft" after it finds two
        // tags. The filter therefore works on the full list at each reading and must not drop tags
        // for good.
        model.searchText = c.search;
        EXPECT_EQ(model.numberOfTagSections(), c.sections);
        EXPECT_EQ(originalNames(model.tags(0)), c.section0);
        EXPECT_EQ(originalNames(model.tags(1)), c.section1);
        // An index other than 0, whether past the end or negative, answers like section 1 instead
        // of failing.
        EXPECT_EQ(originalNames(model.tags(5)), c.section1);
        EXPECT_EQ(originalNames(model.tags(-1)), c.section1);
        // A title is answered even when there are no sections: "zzz" gives 0 sections and still
        // "Other Tags" for index 0.
        EXPECT_EQ(model.tagSectionTitle(0), c.title0);
        EXPECT_EQ(model.tagSectionTitle(1), c.title1);
        EXPECT_EQ(model.tagSectionTitle(5), "Other Tags");
    }
}

TEST_F(TagListModel, LookupsByText)
{
    EXPECT_EQ(model.numberOfTagSections(), 0);
    EXPECT_EQ(model.tagSectionTitle(0), "Other Tags");
    EXPECT_FALSE(model.indexPathOfTagName("Pool"));

    model.setTags({ tag("Pool", 1, 9), tag("Loft", 2), tag("Loft", 3), tag("Yard", 4) });
    EXPECT_EQ(model.indexPathOfTagName("Pool"), platform::IndexPath(0, 0));
    // Of two tags of one text, the index path finds the first and the hash holds the last.
    EXPECT_EQ(model.indexPathOfTagName("Loft"), platform::IndexPath(1, 0));
    // Yard is in row 2 because both Loft tags keep their own rows, 0 and 1, in the section of
    // unshared tags.
    EXPECT_EQ(model.indexPathOfTagName("Yard"), platform::IndexPath(1, 2));
    // Lookups by text respect case, unlike the search filter.
    EXPECT_FALSE(model.indexPathOfTagName("loft"));
    EXPECT_EQ(model.tagHashByName().value("Loft").id, 3);

    // Asking has a side effect: the text asked for becomes the model's searchText, whether or not
    // the tag exists. Code that calls this therefore also changes what the sections show.
    EXPECT_FALSE(model.isExistingTag("loft"));
    EXPECT_EQ(model.searchText, "loft");
    EXPECT_TRUE(model.isExistingTag("Yard"));
    EXPECT_EQ(model.searchText, "Yard");

    // The first tag of the same id is replaced, a device-made tag (id 0) included.
    model.mutableTags().append(tag("New", 0));
    // The appended tag is the only one with id 0, so it is the one that takes the new text.
    Tag saved = tag("Renamed", 0);
    model.updateTags(saved);
    EXPECT_EQ(model.tags().last().originalName, "Renamed");
    model.updateTags(tag("Nobody", 77));
    // Four tags were set and one was appended. The update with id 77 matched nothing and was not
    // added.
    EXPECT_EQ(model.tags().size(), 5);
}

// The chosen tags' ids and names follow the order of the tags; names are encoded but for letters.
TEST_F(TagListModel, SelectedTagIDsAndNames)
{
    // Half of a surrogate pair has no valid UTF-8 form. Such a tag keeps its id in
    // selectedTagIDs() but is left out of selectedTagNames(), so the two lists can differ in
    // length and must not be paired by position.
    const QString loneSurrogate = QString(QChar(0xD800)) + QStringLiteral("x");
    model.setTags({ tag("Pool 2", 5), tag("Café", 6), tag("A&B=#", 7), tag(loneSurrogate, 8), tag("Лофт 🏠", 9) });
    model.mutableTags()[1].originalName = QStringLiteral("Cafe (new)"); // selection keys are originalName
    model.selectedTags
        = { QStringLiteral("Лофт 🏠"), QStringLiteral("Pool 2"), QStringLiteral("Cafe (new)"), QStringLiteral("A&B=#"),
              loneSurrogate, QStringLiteral("Nowhere") };
    // The chosen texts were given in another order, and "Nowhere" matches no tag. The result still
    // runs 5 to 9, like the tags, with nothing for the unknown text.
    EXPECT_EQ(model.selectedTagIDs(), (QStringList { "5", "6", "7", "8", "9" }));
    // The second tag was chosen by its originalName "Cafe (new)" but is sent by its name "Café".
    // Digits are encoded as well: "Pool 2" becomes Pool, %20 for the space and %32 for the 2.
    // Letters outside ASCII stay as they are, while the house becomes its four UTF-8 bytes.
    EXPECT_EQ(model.selectedTagNames(), (QStringList { "Pool%20%32", "Café", "A%26B%3D%23", "Лофт%20%F0%9F%8F%A0" }));
}

TEST_F(TagListModel, SortsByLowerCasedNameWhateverTheServersOrder)
{
    // The fifth name spells its é as two code points. Compared without composing, it would sort at
    // plain e, before "Zed"; composed, it meets "écru" and goes first because l comes before r.
    QList<Tag> tags { tag("beta"), tag("Alpha"), tag("écru"), tag("Zed"), tag("e\u0301clat"), tag("10 Park") };
    BaseTagsVewModel::sortByName(tags);
    // Code-point order after lower-casing: digits, then ASCII letters, then é; "é" written as e and an
    // accent sorts with the composed "é".
    EXPECT_EQ(originalNames(tags),
        (QStringList { "10 Park", "Alpha", "beta", "Zed", "e\u0301clat", "écru" }));
}

TEST_F(TagListModel, UniqueTagsOfItemsKeepEachTagOnce)
{
    // Gives each item its own Tag objects, so duplicates can be recognised by value only, not by a
    // shared pointer.
    auto tagged = [](const QList<Tag>& tags) {
        auto property = std::make_shared<Property>();
        TagList list;
        for (const Tag& t : tags)
            list << std::make_shared<Tag>(t);
        property->setTags(list);
        return Entity(property);
    };
    // Same text and same id as the server's Park, but another context, which is enough to make it
    // a separate tag.
    Tag system = tag("Park", 4);
    system.context = TagContext::System;
    // The device-made Park (id 0) and the server's Park (id 4) are one tag.
    const TagList unique = BaseTagsVewModel::uniqueTagsFromEntities(
        { tagged({ tag("Park", 0), system }), tagged({ tag("Park", 4), tag("Loft", 5) }), Entity() });
    // The context is written beside the name because two of the results are both called Park. The
    // order is that of first appearance, and the empty Entity at the end adds nothing.
    QStringList names;
    for (const auto& t : unique)
        names << t->originalName + u'/' + t->context.rawValue();
    EXPECT_EQ(names, (QStringList { "Park/tag", "Park/system", "Loft/tag" }));
}

// Answers of every shape, from a recording peer.
class TagListModelCalls : public TagListModel
{
protected:
    // The root URL is changed after the base has set itself up, so the model's requests go to the
    // recorder from the first call on.
    void SetUp() override
    {
        TagListModel::SetUp();
        signInAs("broker");
        APIClient::setRootURL(recorder.rootURL());
    }

    LoopbackHttpServer recorder;
};

TEST_F(TagListModelCalls, FetchKeepsTheObjectsThatAreTagsAndSortsThem)
{
    // Two of the six elements are tags: they have an id and a text, which may come under "name" or
    // "text". The object with an id alone, the number, the string and the null are skipped without
    // failing the whole fetch.
    recorder.answer(200, R"([{"id": 1, "name": "zeta"}, 5, {"id": 2}, {"id": 3, "text": "Alpha"}, "x", null])");
    Calls calls;
    model.fetchTags(calls.onSuccess(), calls.onError());
    ASSERT_TRUE(calls.wait());
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_EQ(calls.success, 1);
    EXPECT_EQ(calls.errors, 0);
    EXPECT_EQ(originalNames(model.tags()), (QStringList { "Alpha", "zeta" }));
}

TEST_F(TagListModelCalls, AFailedOrEmptyFetchKeepsTheTagsAndReportsOnce)
{
    model.setTags({ tag("Kept", 1) });
    // Three ways to fail: an error status, a 200 without a body, and a 200 whose JSON is an object
    // where a list is needed. None may empty the model's list.
    for (const auto& [status, body] : QList<std::pair<int, QByteArray>> {
             { 500, R"({"status": 500, "error": "down"})" }, { 200, "" }, { 200, R"({"tags": []})" } }) {
        SCOPED_TRACE(body.constData());
        recorder.answer(status, body);
        // New counters for each round, so that an earlier error cannot satisfy wait() or the
        // counts.
        Calls calls;
        model.fetchTags(calls.onSuccess(), calls.onError());
        ASSERT_TRUE(calls.wait());
        EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
        EXPECT_EQ(calls.errors, 1);
        EXPECT_EQ(calls.success, 0);
        EXPECT_EQ(originalNames(model.tags()), QStringList { "Kept" });
    }
}

// An update whose answer is no tag is not a saved change.
TEST_F(TagListModelCalls, AnUpdateAnswerThatIsNoTagIsAnError)
{
    model.setTags({ tag("Pool", 4) });
    recorder.answer(200, R"({"success": true})");
    // A copy: editing it leaves the model's tag alone, so the check for "Pool" below shows that
    // the failed call stored nothing.
    Tag changed = model.tags().first();
    changed.originalName = QStringLiteral("Pools");
    changed.isAlerted = true;
    Calls calls;
    model.updateTag(changed, calls.onSuccess(), calls.onError());
    ASSERT_TRUE(calls.wait());
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_EQ(calls.success, 0);
    EXPECT_EQ(calls.errors, 1);
    EXPECT_EQ(model.tags().first().originalName, "Pool");
    EXPECT_EQ(recorder.requests.last().method, "PATCH");
    EXPECT_TRUE(recorder.requests.last().target.startsWith("/tags/4"));
    // The body has the text and the alert and nothing more; the name sent is originalName, the
    // edited text.
    EXPECT_EQ(networktest::parseJson(recorder.requests.last().body).toObject(),
        (QJsonObject { { "name", "Pools" }, { "alert", true } }));

    // A readable answer: the stored tag takes its text and alert, nothing else.
    recorder.answer(200, R"({"id": 4, "name": "Pools!", "alert": true, "taggings_count": 99})");
    Calls again;
    model.updateTag(changed, again.onSuccess(), again.onError());
    ASSERT_TRUE(again.wait());
    EXPECT_EQ(again.success, 1);
    EXPECT_EQ(model.tags().first().originalName, "Pools!");
    // The name keeps its old value, so until the next fetch the search filter, which reads name,
    // still finds this tag under "Pool".
    EXPECT_EQ(model.tags().first().name, "Pool");
    EXPECT_TRUE(model.tags().first().isAlerted);
    EXPECT_EQ(model.tags().first().taggingsCount, 3);
}

TEST_F(TagListModelCalls, CopySendsContextNameAndNewName)
{
    // The answer to a copy is not a tag but an object with the new id, so the call passes the
    // dictionary on as it came.
    recorder.answer(200, R"({"tag_id": 12})");
    Tag source = tag("Pool", 4);
    source.context = TagContext::System;
    // Different from name, to show that the request carries originalName. The & travels as it is,
    // since the text is inside JSON.
    source.originalName = QStringLiteral("Pool & Spa");
    Calls calls;
    model.copyTag(source, QStringLiteral("Pool copy"), calls.onDictionary(), calls.onError());
    ASSERT_TRUE(calls.wait());
    EXPECT_EQ(calls.dictionary->value(Tag::kTagIDKey).toInt(), 12);
    EXPECT_TRUE(recorder.requests.last().target.startsWith("/tags/copy_tag/"));
    EXPECT_EQ(networktest::parseJson(recorder.requests.last().body).toObject(),
        (QJsonObject { { "tag",
            QJsonObject { { "context", "system" }, { "name", "Pool & Spa" }, { "new_name", "Pool copy" } } } }));
}

// The same calls against the stand-in server.
class TagListModelServer : public TagListModel
{
protected:
    // Listings and buildings are loaded first because the tags are put on them. The signed-in user
    // is built from the account the server created, with its token, so the model's calls are made
    // as that account.
    void SetUp() override
    {
        TagListModel::SetUp();
        ASSERT_TRUE(server.isRunning());
        ASSERT_EQ(server.request("POST", "/__admin/listings", fixture("listings.json")).status, 200);
        ASSERT_EQ(server.request("POST", "/__admin/buildings", fixture("buildings.json")).status, 200);
        account = server.createUser(QJsonObject { { "email", "ann@example.com" }, { "first_name", "Ann" } });
        client = server.createUser(
            QJsonObject { { "email", "cara@example.com" }, { "first_name", "Cara" }, { "last_name", "Diaz" } });
        auto user = std::make_shared<User>(account.user);
        user->setAuthToken(account.token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
        APIClient::setRootURL(server.rootURL());
    }

    // Puts tags on an item by talking to the server directly, so the model learns of them only by
    // fetching. A failed assertion here ends this helper, not the test that called it.
    void putTags(const QString& type, int id, const QStringList& names)
    {
        const QJsonObject body { { "tag",
            QJsonObject { { "type", type }, { "id", QString::number(id) }, { "tags", QJsonArray::fromStringList(names) } } } };
        const auto reply = server.request("POST", "/tags/add_tag", QJsonDocument(body).toJson(QJsonDocument::Compact),
            { { "authorization", account.token.toUtf8() } });
        ASSERT_EQ(reply.status, 200) << reply.body.constData();
    }

    bool fetch()
    {
        Calls calls;
        model.fetchTags(calls.onSuccess(), calls.onError());
        return calls.wait() && calls.success == 1;
    }

    StandInServer server;
    StandInServer::Account account;
    StandInServer::Account client;
};

TEST_F(TagListModelServer, FetchUpdateCopyAndDelete)
{
    // "A&B Lofts" is put on a listing and on a building. The server keeps one tag with two uses,
    // hence three tags in the list and a count of 2 for this one.
    putTags("Listing", 101, { "zoo", "A&B Lofts", "Shared" });
    putTags("Building", 501, { "A&B Lofts" });
    ASSERT_TRUE(fetch());
    ASSERT_EQ(originalNames(model.tags()), (QStringList { "A&B Lofts", "Shared", "zoo" }));
    // Taken by value, because later fetches replace the model's list.
    const Tag lofts = model.tags().first();
    EXPECT_EQ(lofts.taggingsCount, 2);
    EXPECT_EQ(lofts.taggerID, account.id);
    EXPECT_FALSE(lofts.clientID);

    // Shared with a client: the client's name comes beside the id.
    const Tag shared = model.tags().at(1);
    ASSERT_EQ(server.request("POST", QStringLiteral("/__admin/tags/%1/client").arg(shared.id),
                  QJsonDocument(QJsonObject { { "client_id", client.id.toLongLong() } }).toJson())
                  .status,
        200);
    ASSERT_TRUE(fetch());
    EXPECT_EQ(model.tags().at(1).clientID, client.id.toLongLong());
    EXPECT_EQ(model.tags().at(1).clientName(), "Cara Diaz");
    EXPECT_EQ(model.tags().at(1).type(), TagType::sharedWithClient);

    // Rename and alert.
    Tag renamed = lofts;
    // The text has &, = and #, which would cut it short if they were read as separators on the way
    // to the server.
    renamed.originalName = QStringLiteral("A&B Lofts = best #1");
    renamed.isAlerted = true;
    Calls update;
    model.updateTag(renamed, update.onSuccess(), update.onError());
    ASSERT_TRUE(update.wait());
    ASSERT_EQ(update.success, 1);
    EXPECT_EQ(model.tags().first().originalName, "A&B Lofts = best #1");
    EXPECT_TRUE(model.tags().first().isAlerted);

    Calls copy;
    model.copyTag(model.tags().first(), QStringLiteral("Copy"), copy.onDictionary(), copy.onError());
    ASSERT_TRUE(copy.wait());
    ASSERT_TRUE(copy.dictionary);
    EXPECT_GT(copy.dictionary->value(Tag::kTagIDKey).toInt(), 0);

    Calls removal;
    // A static call that has no list to change, so the test has to fetch again to see the tag
    // gone.
    BaseTagsVewModel::deleteTag(shared.idString(), removal.onSuccess(), removal.onError());
    ASSERT_TRUE(removal.wait());
    EXPECT_EQ(removal.success, 1);
    ASSERT_TRUE(fetch());
    EXPECT_EQ(originalNames(model.tags()), (QStringList { "A&B Lofts = best #1", "Copy", "zoo" }));
    // The copy took over both uses of its source, the listing and the building.
    EXPECT_EQ(model.tags().at(1).taggingsCount, 2);
}

} // namespace
