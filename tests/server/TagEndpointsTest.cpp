// The tag endpoints of the stand-in server, spoken to over HTTP as the app would.
#include "support/StandInServer.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace {

using testsupport::StandInServer;

// A file that cannot be opened gives an empty array and no failure here. The setup then posts an
// empty body, and its status checks are what would report it.
QByteArray fixture(const QString& name)
{
    // The name is appended directly to the folder path, so the slash at the end of "/tags/" is
    // needed.
    QFile file(testsupport::testDataPath(u"/tags/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes an object so that tests can write a body as nested braces. Qt keeps the keys of an object
// sorted, so the order they are written in does not reach the server.
QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Some endpoints answer a bare array and others an object, and this reads either. A body that is
// not JSON becomes an empty object. Calling toArray() on an object gives an empty array, so a
// refusal read as a list looks just like "no tags"; check the status first where the two must be
// told apart.
QJsonValue parsed(const StandInServer::Reply& reply)
{
    const QJsonDocument document = QJsonDocument::fromJson(reply.body);
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// Keeps the order of the answer, so comparing the result also checks the server's sorting. An
// element without a name gives an empty string and still counts towards the length.
QStringList names(const QJsonArray& tags)
{
    QStringList list;
    for (const QJsonValue& tag : tags)
        list << tag.toObject().value("name").toString();
    return list;
}

// Keeps the order of the answer as well. The ids must be JSON numbers: toInt() turns a missing or
// text id into 0, which then fails the comparison.
QList<int> ids(const QJsonArray& items)
{
    QList<int> list;
    for (const QJsonValue& item : items)
        list << item.toObject().value("id").toInt();
    return list;
}

// Percent-encodes one query value, never a whole query, because "&", "=", "+" and "," are escaped
// too. "A&B Lofts" becomes "A%26B%20Lofts". The encoded bytes are plain ASCII, so reading them as
// Latin-1 loses nothing.
QString encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Base of the tests here: a running server loaded with sample listings and buildings, and two
// users to show that tags belong to one of them. GoogleTest builds the fixture anew for each test,
// so ids and accounts must not be carried from one test to another.
class TagEndpoints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in the setup makes GoogleTest skip the test body, so a server that did
        // not start is reported once, here, and not by a string of failing requests.
        ASSERT_TRUE(server.isRunning());
        // The tests count on what these two files hold: listings 101, 102 and 103, and buildings
        // 501 and 502. The search test below expects exactly those three listings, so adding one
        // to the file changes its result.
        ASSERT_EQ(server.request("POST", "/__admin/listings", fixture("listings.json")).status, 200);
        ASSERT_EQ(server.request("POST", "/__admin/buildings", fixture("buildings.json")).status, 200);
        ann = server.createUser(QJsonObject { { "email", "ann@example.com" }, { "first_name", "Ann" } });
        bob = server.createUser(QJsonObject { { "email", "bob@example.com" }, { "first_name", "Bob" } });
    }

    // Sends a request as the given user, with the bare token as the authorization header and no
    // scheme word before it. Requests as a guest go to server.request directly, since this helper
    // always adds the header.
    StandInServer::Reply call(
        const StandInServer::Account& who, const QByteArray& method, const QString& path, const QByteArray& body = {})
    {
        return server.request(method, path, body, { { "authorization", who.token.toUtf8() } });
    }

    // Puts `names` on one item as its complete list.
    void tagItem(const StandInServer::Account& who, const QString& type, int id, const QStringList& names)
    {
        // The id goes out as text here, while other tests also send numbers. The parameter `names`
        // hides the helper function of that name inside this method.
        const StandInServer::Reply reply = call(who, "POST", "/tags/add_tag",
            json({ { "tag",
                QJsonObject { { "type", type }, { "id", QString::number(id) },
                    { "tags", QJsonArray::fromStringList(names) } } } }));
        // A fatal assertion leaves only the function it stands in. If tagging fails, this helper
        // returns early and the calling test carries on, so look at the first failure reported.
        ASSERT_EQ(reply.status, 200) << reply.body.constData();
        ASSERT_EQ(reply.json().value("success"), QJsonValue(true));
    }

    // Does not check the status, so a refused call comes back as an empty list.
    QJsonArray tagsOf(const StandInServer::Account& who) { return parsed(call(who, "GET", "/tags")).toArray(); }

    // Looks the id up by name in the user's own tag list. That list also holds tags shared with
    // the user, so for a client it can find an agent's tag.
    int tagId(const StandInServer::Account& who, const QString& name)
    {
        for (const QJsonValue& tag : tagsOf(who))
            if (tag.toObject().value("name").toString() == name)
                return tag.toObject().value("id").toInt();
        // 0 stands for "not found". Tests that build a path from the result check it with
        // ASSERT_GT where a missing tag could pass for something else.
        return 0;
    }

    StandInServer server;
    StandInServer::Account ann;
    StandInServer::Account bob;
};

TEST_F(TagEndpoints, AddTagMakesTheItemsListCompleteAndTagsStayPerUser)
{
    tagItem(ann, "Listing", 101, { "Favourites", "A&B Lofts" });
    tagItem(ann, "Listing", 102, { "Favourites" });
    // The second list for 101 drops "Favourites" from it and keeps the other.
    tagItem(ann, "Listing", 101, { "A&B Lofts", "Viewing" });

    // The three calls leave "A&B Lofts" and "Viewing" on 101 and "Favourites" on 102. The tags
    // come back sorted by name, although "Favourites" was made first.
    const QJsonArray tags = tagsOf(ann);
    EXPECT_EQ(names(tags), QStringList({ "A&B Lofts", "Favourites", "Viewing" }));
    for (const QJsonValue& tag : tags) {
        SCOPED_TRACE(tag.toObject().value("name").toString().toStdString());
        // "Favourites" was on two listings after the second call and lost 101 in the third, hence
        // 1. If add_tag merged lists instead of replacing them, its count would be 2.
        EXPECT_EQ(tag.toObject().value("taggings_count").toInt(), 1);
        // The account keeps its id as text while the answer has a number, so the number is turned
        // into text to compare.
        EXPECT_EQ(QString::number(tag.toObject().value("tagger_id").toInt()), ann.id);
        EXPECT_EQ(tag.toObject().value("context"), QJsonValue("tag"));
        EXPECT_EQ(tag.toObject().value("alert"), QJsonValue(false));
    }
    // Compares the whole arrays, so both addresses must agree in order and in each field, not just
    // in the names.
    EXPECT_EQ(parsed(call(ann, "GET", "/api/v2/tags/all")).toArray(), tags);

    // Bob sees none of Ann's tags and may neither change nor delete them.
    EXPECT_TRUE(tagsOf(bob).isEmpty());
    const QString annsTag = QStringLiteral("/tags/%1").arg(tagId(ann, "Favourites"));
    // Somebody else's tag answers 404, as if it did not exist. A client with whom the tag is
    // shared can see it and gets 403 instead, as a later test shows.
    EXPECT_EQ(call(bob, "PATCH", annsTag, json({ { "name", "Mine" } })).status, 404);
    EXPECT_EQ(call(bob, "DELETE", annsTag).status, 404);
    EXPECT_EQ(names(tagsOf(ann)), QStringList({ "A&B Lofts", "Favourites", "Viewing" }));

    // An empty list takes every tag off the item.
    tagItem(ann, "Listing", 101, {});
    // httplib leaves the body of a GET unread, so the item is named in the query here.
    const StandInServer::Reply onItem = call(ann, "GET", "/api/v2/tags/tags_for_id?taggable_id=101&type=Listing");
    // Must be fatal and come first: an error object would also read as an empty array in the next
    // check.
    ASSERT_EQ(onItem.status, 200);
    EXPECT_TRUE(parsed(onItem).toArray().isEmpty());
    tagItem(ann, "Building", 501, { "Viewing" });
    EXPECT_EQ(names(parsed(call(ann, "GET", "/api/v2/tags/tags_for_id?taggable_id=501&type=Building")).toArray()),
        QStringList({ "Viewing" }));
    // An item is named by its type and id together. 501 is a building, so asking for listing 501
    // finds nothing.
    EXPECT_EQ(call(ann, "GET", "/api/v2/tags/tags_for_id?taggable_id=501&type=Listing").status, 404);
}

TEST_F(TagEndpoints, RefusesMalformedRequestsAndUnknownItems)
{
    // One refused request and the status it must get. An empty body object means that the request
    // is sent without a body.
    struct Case
    {
        const char* method;
        const char* path;
        QJsonObject body;
        int status;
    };
    // A request that is wrong in itself gets 400: an unknown type or sort field, a number among
    // the tag names, a blank name, "yes" where a boolean belongs, a page size of 0. One that is
    // well formed but names something absent gets 404. Listing 998 is unknown, so the call naming
    // 101 and 998 is refused as a whole. Taking off a tag that was never made is a 404 and must
    // not create it.
    const QList<Case> cases {
        { "POST", "/tags/add_tag",
            { { "tag", QJsonObject { { "type", "Flat" }, { "id", "101" }, { "tags", QJsonArray() } } } }, 400 },
        { "POST", "/tags/add_tag",
            { { "tag", QJsonObject { { "type", "Listing" }, { "id", "101" }, { "tags", QJsonArray { 3 } } } } }, 400 },
        { "POST", "/tags/add_tag",
            { { "tag", QJsonObject { { "type", "Listing" }, { "id", "999" }, { "tags", QJsonArray() } } } }, 404 },
        { "POST", "/tags/add_tag",
            { { "tag", QJsonObject { { "type", "Building" }, { "id", "101" }, { "tags", QJsonArray() } } } }, 404 },
        { "POST", "/tags/set_tag",
            { { "tag",
                QJsonObject {
                    { "type", "Listing" }, { "id", QJsonArray { "101" } }, { "name", "  " }, { "add", true } } } },
            400 },
        { "POST", "/tags/set_tag",
            { { "tag",
                QJsonObject {
                    { "type", "Listing" }, { "id", QJsonArray { "101" } }, { "name", "X" }, { "add", "yes" } } } },
            400 },
        { "POST", "/tags/set_tag",
            { { "tag",
                QJsonObject { { "type", "Listing" }, { "id", QJsonArray { "101", "998" } }, { "name", "X" },
                    { "add", true } } } },
            404 },
        { "POST", "/tags/set_tag",
            { { "tag",
                QJsonObject { { "type", "Listing" }, { "id", QJsonArray { "101" } }, { "name", "Never made" },
                    { "add", false } } } },
            404 },
        { "POST", "/tags/copy_tag/", { { "tag", QJsonObject { { "name", "Missing" }, { "new_name", "Copy" } } } },
            404 },
        { "PATCH", "/tags/abc", { { "name", "X" } }, 404 },
        { "DELETE", "/tags/77", {}, 404 },
        { "GET", "/api/v3/tags/items?sort_by=colour&order=asc", {}, 400 },
        { "GET", "/api/v3/tags/items?page_size=0", {}, 400 },
        { "GET", "/api/v3/tags/items?type=Flat", {}, 400 },
        { "GET", "/api/v2/tags/tags_for_id?taggable_id=101&type=Property", {}, 400 },
    };
    for (const Case& c : cases) {
        // The body is part of the trace because several cases share the same method and path.
        SCOPED_TRACE(std::string(c.method) + " " + c.path + " " + json(c.body).toStdString());
        const StandInServer::Reply reply = call(ann, c.method, c.path, c.body.isEmpty() ? QByteArray() : json(c.body));
        EXPECT_EQ(reply.status, c.status) << reply.body.constData();
        EXPECT_EQ(reply.json().value("success"), QJsonValue(false));
        // The error body repeats the HTTP status as text, so a 404 carries "404".
        EXPECT_EQ(reply.json().value("status"), QJsonValue(QString::number(c.status)));
        EXPECT_TRUE(reply.json().value("error").isString());
    }
    // Nothing half-made: the refused calls left no tag behind.
    EXPECT_TRUE(tagsOf(ann).isEmpty());
    // Goes past call() because the point is a request with no authorization header at all.
    EXPECT_EQ(server.request("GET", "/tags").status, 401);
}

TEST_F(TagEndpoints, SetTagCopyRenameAndDelete)
{
    // One call puts a single tag on several items of one type and answers the tag's id, which the
    // rest of the test uses.
    const StandInServer::Reply set = call(ann, "POST", "/tags/set_tag",
        json({ { "tag",
            QJsonObject { { "type", "Listing" }, { "id", QJsonArray { "101", "102" } }, { "name", "Shortlist" },
                { "add", true } } } }));
    ASSERT_EQ(set.status, 200);
    const int shortlist = set.json().value("tag_id").toInt();
    // A missing tag_id would read as 0, so this also shows that the field is there.
    EXPECT_GT(shortlist, 0);
    // Using the name again, for another type of item and with a numeric id, must extend the
    // existing tag. A second tag called "Shortlist" would answer a different id.
    EXPECT_EQ(call(ann, "POST", "/tags/set_tag",
                  json({ { "tag",
                      QJsonObject { { "type", "Building" }, { "id", QJsonArray { 501 } }, { "name", "Shortlist" },
                          { "add", true } } } }))
                  .json()
                  .value("tag_id")
                  .toInt(),
        shortlist);
    // Removing takes only the named items off.
    call(ann, "POST", "/tags/set_tag",
        json({ { "tag",
            QJsonObject { { "type", "Listing" }, { "id", QJsonArray { "102" } }, { "name", "Shortlist" },
                { "add", false } } } }));

    // By now "Shortlist" is on listing 101 and building 501, and the copy takes over those two
    // items.
    const StandInServer::Reply copy = call(ann, "POST", "/tags/copy_tag/",
        json({ { "tag",
            QJsonObject { { "context", "tag" }, { "name", "Shortlist" }, { "new_name", "Second look" } } } }));
    ASSERT_EQ(copy.status, 200);
    EXPECT_EQ(copy.json().value("success"), QJsonValue(true));
    // "tags%5B%5D" is the encoded form of "tags[]", the repeatable parameter that names the tags
    // to filter by.
    const QJsonArray copied = parsed(call(ann, "GET", "/api/v3/tags/items?tags%5B%5D=Second%20look"))
                                  .toObject()
                                  .value("taggables")
                                  .toArray();
    // Listing 102 was taken off before the copy, so it is absent. The request names no sort, so
    // this also fixes the order the server uses by default.
    EXPECT_EQ(ids(copied), QList<int>({ 501, 101 }));
    // A copy may not take a name the user already has. The first copy made "Second look", so the
    // same request again is a conflict.
    EXPECT_EQ(call(ann, "POST", "/tags/copy_tag/",
                  json({ { "tag", QJsonObject { { "name", "Shortlist" }, { "new_name", "Second look" } } } }))
                  .status,
        409);

    const QString path = QStringLiteral("/tags/%1").arg(shortlist);
    const StandInServer::Reply renamed = call(ann, "PATCH", path, json({ { "name", "Final" }, { "alert", true } }));
    ASSERT_EQ(renamed.status, 200);
    EXPECT_EQ(renamed.json().value("name"), QJsonValue("Final"));
    EXPECT_EQ(renamed.json().value("alert"), QJsonValue(true));
    // Three items were tagged and one was taken off, which leaves 2. The rename must not lose any
    // of them.
    EXPECT_EQ(renamed.json().value("taggings_count").toInt(), 2);
    // Renaming onto another tag's name is a conflict too, as with a copy; the two tags are not
    // merged.
    EXPECT_EQ(call(ann, "PATCH", path, json({ { "name", "Second look" } })).status, 409);

    // Deleting the original leaves the copy in place, which shows that the copy is a tag of its
    // own. The second delete finds nothing and answers 404.
    EXPECT_EQ(call(ann, "DELETE", path).json().value("success"), QJsonValue(true));
    EXPECT_EQ(names(tagsOf(ann)), QStringList({ "Second look" }));
    EXPECT_EQ(call(ann, "DELETE", path).status, 404);
}

TEST_F(TagEndpoints, TaggedItemsFilterSortAndPage)
{
    tagItem(ann, "Listing", 101, { "A&B Lofts" });
    tagItem(ann, "Listing", 102, { "A&B Lofts", "Other" });
    tagItem(ann, "Listing", 103, { "Other" });
    tagItem(ann, "Building", 501, { "A&B Lofts" });
    // Bob uses the same tag name on listing 103. If the filter matched by name across users, 103
    // would appear in Ann's results below.
    tagItem(bob, "Listing", 103, { "A&B Lofts" });

    // The name contains "&", which would split the query if it were sent as it is.
    const QString lofts = "tags%5B%5D=" + encoded("A&B Lofts");
    const QJsonObject all = parsed(call(ann, "GET", "/api/v3/tags/items?sort_by=price&order=asc&" + lofts)).toObject();
    // "A&B Lofts" is on listings 101 and 102 and on building 501; the two kinds are counted apart.
    EXPECT_EQ(all.value("total_listings").toInt(), 2);
    EXPECT_EQ(all.value("total_buildings").toInt(), 1);
    // Price ascending; the building has no price and goes last.
    EXPECT_EQ(ids(all.value("taggables").toArray()), QList<int>({ 102, 101, 501 }));
    const QJsonObject first = all.value("taggables").toArray().first().toObject();
    EXPECT_EQ(first.value("type"), QJsonValue("Listing"));
    EXPECT_EQ(first.value("slug"), QJsonValue("7-birch-lane-2"));
    // An item carries the caller's full set of tags on it, including "Other", which the filter did
    // not ask for.
    EXPECT_EQ(names(first.value("tags").toArray()), QStringList({ "A&B Lofts", "Other" }));
    EXPECT_EQ(all.value("taggables").toArray().last().toObject().value("type"), QJsonValue("Building"));

    struct Case
    {
        QString query;
        QList<int> expected;
    };
    // The building stays last in both directions, so descending is not simply ascending reversed.
    // With two items a page, 102 and 101 fill the first page and 501 is alone on the second. Two
    // tags widen the result: 102 has both and is listed once, while 103 comes in through "Other".
    const QList<Case> cases {
        { "sort_by=price&order=desc&" + lofts, { 101, 102, 501 } },
        { "sort_by=status_code&order=asc&" + lofts, { 102, 101, 501 } },
        { "sort_by=open_house_dates&order=desc&" + lofts, { 101, 102, 501 } },
        { "sort_by=price&order=asc&type=Building&" + lofts, { 501 } },
        { "sort_by=price&order=asc&page_size=2&current_page=2&" + lofts, { 501 } },
        { "sort_by=price&order=asc&tags%5B%5D=Other&" + lofts, { 102, 101, 103, 501 } },
        { "sort_by=price&order=asc&tags%5B%5D=Nobody", {} },
        // "A" alone is no tag of Ann's: the "&" inside the name was never a separator.
        { "sort_by=price&order=asc&tags%5B%5D=A", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        const StandInServer::Reply reply = call(ann, "GET", "/api/v3/tags/items?" + c.query);
        // A tag name the user does not have is no error for this filter: the answer is 200 with an
        // empty list.
        ASSERT_EQ(reply.status, 200);
        EXPECT_EQ(ids(reply.json().value("taggables").toArray()), c.expected);
    }
}

// A listing's items page writes it as the search does for the same caller: the commission only for
// a broker, and the sample photos on this server.
TEST_F(TagEndpoints, TaggedItemsAreWrittenForTheCaller)
{
    // The listing has commission fields and a photo on another host, so both things that depend on
    // the writing of the answer can be seen in one item.
    QJsonObject listing { { "id", 104 }, { "slug", "9-elm-row" }, { "address_with_unit", "9 Elm Row #2" },
        { "listing_price", 910000 }, { "status_code", 100 }, { "commission_total", 27300 },
        { "commission_remarks", "3% to the buyer's agent" },
        { "main_img", "http://photos.sample-market.invalid/photos/listing/104/1.jpg" } };
    ASSERT_EQ(server.request("POST", "/__admin/listings", QJsonDocument(QJsonArray { listing }).toJson()).status, 200);
    const StandInServer::Account broker
        = server.createUser(QJsonObject { { "email", "bea@agents.example" }, { "role", "broker" } });
    // Tags are per user, so each caller needs a "Shortlist" of their own to find the listing under
    // the same query.
    tagItem(ann, "Listing", 104, { "Shortlist" });
    tagItem(broker, "Listing", 104, { "Shortlist" });

    for (const QString& path : { QStringLiteral("/api/v3/tags/items?tags%5B%5D=Shortlist"),
             QStringLiteral("/api/v2/tags/items?tags%5B%5D=Shortlist") }) {
        SCOPED_TRACE(path.toStdString());
        const QJsonObject guest = call(ann, "GET", path).json().value("taggables").toArray().first().toObject();
        // This must hold for the next two checks to mean something: first() on an empty list leads
        // to an empty object, which has no commission fields either.
        EXPECT_EQ(guest.value("id").toInt(), 104);
        EXPECT_FALSE(guest.contains("commission_total"));
        EXPECT_FALSE(guest.contains("commission_remarks"));
        // The host is replaced by this server's own address and the path of the photo is kept.
        EXPECT_EQ(guest.value("main_img").toString(), server.rootURL() + "/photos/listing/104/1.jpg");
        EXPECT_EQ(names(guest.value("tags").toArray()), QStringList({ "Shortlist" }));

        const QJsonObject own = call(broker, "GET", path).json().value("taggables").toArray().first().toObject();
        EXPECT_EQ(own.value("commission_total").toInt(), 27300);
        EXPECT_EQ(own.value("main_img").toString(), server.rootURL() + "/photos/listing/104/1.jpg");
    }
}

// A listing answers the caller's own tags on it, on a page of results as in its own answer, so a listing
// tagged in one session shows its tags in the next; nobody else's, and none to a guest.
TEST_F(TagEndpoints, AListingCarriesTheCallersTagsInResultsAndInItsOwnAnswer)
{
    tagItem(ann, "Listing", 101, { "Viewing", "Favourites" });
    tagItem(bob, "Listing", 101, { "Bob's" });
    tagItem(bob, "Listing", 102, { "Bob's" });
    // Asks for several status codes at once and a page of 20, so that all three sample listings
    // fit on the one page read.
    const QJsonObject page { { "status_code", "100,200,300" }, { "page", 1 }, { "per_page", 20 } };
    // A null account stands for a guest, who sends no authorization header.
    auto tagsOnPage = [&](const StandInServer::Account* who) {
        const StandInServer::Reply reply = server.request("POST", "/search/fetch", json(page),
            who ? QList<std::pair<QByteArray, QByteArray>> { { "authorization", who->token.toUtf8() } }
                : QList<std::pair<QByteArray, QByteArray>> {});
        // Not fatal, since a fatal assertion cannot be used in a function that returns a value.
        EXPECT_EQ(reply.status, 200);
        // Keyed by id, so the comparisons do not depend on the order of the page. A listing
        // without tags still gets an entry with an empty list, and a missing or extra listing
        // makes the maps differ.
        std::map<int, QStringList> found;
        for (const QJsonValue& listing : parsed(reply).toArray().at(1).toArray())
            found[listing.toObject().value("id").toInt()] = names(listing.toObject().value("tags").toArray());
        return found;
    };
    // Reads the tags from the listing's own address, to be held against what the page of results
    // says.
    auto tagsOfListing = [&](const StandInServer::Account* who, int id) {
        const StandInServer::Reply reply = who ? call(*who, "GET", QStringLiteral("/api/v3/listings/%1").arg(id))
                                               : server.request("GET", QStringLiteral("/api/v3/listings/%1").arg(id));
        EXPECT_EQ(reply.status, 200);
        return names(reply.json().value("tags").toArray());
    };
    const std::map<int, QStringList> anns = tagsOnPage(&ann);
    // Ann put "Viewing" before "Favourites", but the tags come sorted by name. Bob's tag on the
    // same listing must not show.
    EXPECT_EQ(anns, (std::map<int, QStringList> { { 101, { "Favourites", "Viewing" } }, { 102, {} }, { 103, {} } }));
    EXPECT_EQ(tagsOnPage(&bob), (std::map<int, QStringList> { { 101, { "Bob's" } }, { 102, { "Bob's" } }, { 103, {} } }));
    EXPECT_EQ(tagsOnPage(nullptr), (std::map<int, QStringList> { { 101, {} }, { 102, {} }, { 103, {} } }));
    EXPECT_EQ(tagsOfListing(&ann, 101), QStringList({ "Favourites", "Viewing" }));
    EXPECT_EQ(tagsOfListing(&ann, 102), QStringList());
    EXPECT_EQ(tagsOfListing(&bob, 102), QStringList({ "Bob's" }));
    EXPECT_EQ(tagsOfListing(nullptr, 101), QStringList());
    // The tags come as the tag list writes them, with their counts.
    const QJsonObject listing = call(ann, "GET", "/api/v3/listings/101").json();
    // The tags are sorted by name, so the first one is "Favourites".
    const QJsonObject favourites = listing.value("tags").toArray().first().toObject();
    EXPECT_EQ(favourites.value("id").toInt(), tagId(ann, "Favourites"));
    EXPECT_EQ(favourites.value("taggings_count").toInt(), 1);

    // Taken off, they are gone from both answers.
    tagItem(ann, "Listing", 101, {});
    // at() throws when the key is absent, so the listing must still be on the page, now without
    // tags.
    EXPECT_EQ(tagsOnPage(&ann).at(101), QStringList());
    EXPECT_EQ(tagsOfListing(&ann, 101), QStringList());
}

TEST_F(TagEndpoints, LocationsOfTaggedItemsUseTheMapKinds)
{
    tagItem(ann, "Listing", 101, { "Map" });
    tagItem(ann, "Listing", 102, { "Map" });
    tagItem(ann, "Listing", 103, { "Map" });
    tagItem(ann, "Building", 501, { "Map" });
    tagItem(ann, "Building", 502, { "Map" });

    // Naming the fields turns the answer into short location entries, in which a listing has the
    // type "Property". The full records further down call it "Listing".
    const QJsonObject answer
        = parsed(call(ann, "GET", "/api/v2/tags/items?fields=id,latitude,longitude&tags%5B%5D=Map")).toObject();
    // Building 502 has no location and is still counted.
    EXPECT_EQ(answer.value("total").toInt(), 5);
    QMap<int, QJsonObject> byId;
    for (const QJsonValue& item : answer.value("taggables").toArray())
        byId.insert(item.toObject().value("id").toInt(), item.toObject());
    // Checked before the lookups because operator[] on a non-const QMap inserts an empty object
    // for an id that is absent.
    ASSERT_EQ(byId.size(), 5);
    EXPECT_EQ(byId[101].value("type"), QJsonValue("Property"));
    EXPECT_EQ(byId[501].value("type"), QJsonValue("Building"));
    // Every location shape of the documents: a pair, texts, and an object.
    EXPECT_DOUBLE_EQ(byId[101].value("latitude").toDouble(), 40.7301);
    EXPECT_DOUBLE_EQ(byId[102].value("longitude").toDouble(), -73.9897);
    EXPECT_DOUBLE_EQ(byId[103].value("longitude").toDouble(), -73.9771);
    EXPECT_DOUBLE_EQ(byId[501].value("latitude").toDouble(), 40.7611);
    // The key is left out when there is no location. A 0 would be a valid latitude and would put
    // the building on the map.
    EXPECT_FALSE(byId[502].contains("latitude"));

    // Without "fields": the records themselves, in the kinds the tag screens use.
    const QJsonObject records
        = parsed(call(ann, "GET", "/api/v2/tags/items?sort_by=price&order=desc&page_size=2000&tags%5B%5D=Map"))
              .toObject();
    EXPECT_EQ(records.value("total").toInt(), 5);
    // Listings run from the highest price down, then come the two buildings, which have no price.
    // Their order among themselves is fixed here as well.
    EXPECT_EQ(ids(records.value("taggables").toArray()), QList<int>({ 103, 101, 102, 502, 501 }));
    EXPECT_EQ(records.value("taggables").toArray().first().toObject().value("type"), QJsonValue("Listing"));
}

// A page of records holds at most 100 items whatever page size is asked (up to 2,000 may be), so
// that no answer of a user's tagged items is larger than about a megabyte: 2,000 items once made an
// answer of 22 MB. The pages go on where the last ended, and the totals count them all.
TEST_F(TagEndpoints, APageOfTaggedItemsHoldsAtMostAHundred)
{
    // Makes 130 listings, ids 2001 to 2130, whose prices rise with the id. Sorting by price
    // therefore gives the order of the ids, and the first id of a page can be worked out.
    QJsonArray listings;
    // Hides the helper function ids() within this test, which is why the cases below read the id
    // of the first item directly.
    QJsonArray ids;
    for (int id = 2001; id <= 2130; ++id) {
        listings.append(QJsonObject { { "id", id }, { "slug", QStringLiteral("row-%1").arg(id) },
            { "address_with_unit", QStringLiteral("%1 Long Row").arg(id) }, { "listing_price", 500000 + id },
            { "status_code", 100 } });
        ids.append(QString::number(id));
    }
    ASSERT_EQ(server.request("POST", "/__admin/listings", QJsonDocument(listings).toJson()).status, 200);
    // One call tags all 130 listings.
    const StandInServer::Reply tagged = call(ann, "POST", "/tags/set_tag",
        json({ { "tag", QJsonObject { { "type", "Listing" }, { "id", ids }, { "name", "Many" }, { "add", true } } } }));
    ASSERT_EQ(tagged.status, 200) << tagged.body.constData();

    const QString v2 = QStringLiteral("/api/v2/tags/items?sort_by=price&order=asc&page_size=2000&tags%5B%5D=Many");
    const QString v3 = QStringLiteral("/api/v3/tags/items?sort_by=price&order=asc&page_size=2000&tags%5B%5D=Many");
    // A page size of 2000 is cut to 100, and page numbers then count in hundreds: page 2 skips 100
    // items and starts at 2101 with the last 30. With a size of 50, page 3 also skips 100 and
    // gives the same 30. Leaving the size out gives 100 on this data.
    const struct
    {
        QString path;
        int count;
        int firstId;
    } cases[] = {
        { v2, 100, 2001 },
        { v2 + "&current_page=2", 30, 2101 },
        { QStringLiteral("/api/v2/tags/items?sort_by=price&order=asc&tags%5B%5D=Many"), 100, 2001 },
        { v3, 100, 2001 },
        { v3 + "&current_page=2", 30, 2101 },
        { QStringLiteral("/api/v3/tags/items?sort_by=price&order=asc&page_size=50&current_page=3&tags%5B%5D=Many"), 30, 2101 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const StandInServer::Reply reply = call(ann, "GET", c.path);
        ASSERT_EQ(reply.status, 200) << reply.body.constData();
        const QJsonObject answer = reply.json();
        const QJsonArray items = answer.value("taggables").toArray();
        // Fatal, so that the next line does not read the first item of an empty page.
        ASSERT_EQ(items.size(), c.count);
        EXPECT_EQ(items.first().toObject().value("id").toInt(), c.firstId);
        // The v2 address gives one total and the v3 address one per kind. Both count the 130
        // matching items and not those on the page.
        EXPECT_EQ(c.path.startsWith("/api/v2") ? answer.value("total").toInt() : answer.value("total_listings").toInt(), 130);
        // A wide ceiling of 2,097,152 bytes; the number of items above is the exact check.
        EXPECT_LT(reply.body.size(), 2 * 1024 * 1024);
    }
}

TEST_F(TagEndpoints, MailOfTaggedItemsIsRecordedNotSent)
{
    // This tag name contains a comma, which is also what joins several ids in one parameter. It is
    // therefore sent by id below.
    tagItem(ann, "Listing", 101, { "Smith, Jones" });
    tagItem(ann, "Listing", 102, { "Open" });
    tagItem(bob, "Listing", 103, { "Bobs" });
    const int smith = tagId(ann, "Smith, Jones");
    const int open = tagId(ann, "Open");

    // Tags by id (one item each, or joined by ",") or by name; every value decoded on its own.
    const QString query = "/conversations/mail?label=" + encoded("Smith & Co &email=x@evil.example")
        + "&comments=" + encoded("See these") + "&email=" + encoded("c+lee@example.com") + "&first_name=Ann" + "&tags="
        + QString::number(smith) + "&tags=" + encoded("Open") + "&sort_field=price&sort_order=desc&external_link=1";
    // The request is a GET although it makes a mail, and its whole content travels in the query.
    const StandInServer::Reply sent = call(ann, "GET", query);
    ASSERT_EQ(sent.status, 200) << sent.body.constData();
    EXPECT_EQ(sent.json(), QJsonObject({ { "success", true } }));

    const QJsonArray mails = server.adminGet("/__admin/outbox").value("mails").toArray();
    // Fatal, because the checks that follow read the first mail.
    ASSERT_EQ(mails.size(), 1);
    const QJsonObject mail = mails.first().toObject();
    EXPECT_EQ(mail.value("kind"), QJsonValue("tagged_items"));
    // The "+" was sent as %2B and must come back as a plus sign.
    EXPECT_EQ(mail.value("to"), QJsonValue(QJsonArray { "c+lee@example.com" }));
    EXPECT_EQ(mail.value("from"), QJsonValue("ann@example.com"));
    // The label contains text that looks like another parameter. Decoded on its own it stays part
    // of the subject, and the recipient above is unchanged.
    EXPECT_EQ(mail.value("subject"), QJsonValue("Smith & Co &email=x@evil.example"));
    EXPECT_EQ(mail.value("message"), QJsonValue("See these"));
    // One tag was given by id and one by name; both are recorded by name, in the order of the
    // query.
    EXPECT_EQ(mail.value("tags"), QJsonValue(QJsonArray { "Smith, Jones", "Open" }));
    EXPECT_EQ(mail.value("external_link"), QJsonValue(true));
    // The items of both tags together, in the order asked for: the dearer listing 101 before 102.
    // Bob's listing 103 is not among them.
    EXPECT_EQ(ids(mail.value("items").toArray()), QList<int>({ 101, 102 }));

    const QString joined = QString::number(smith) + "," + QString::number(open);
    struct Case
    {
        QString query;
        int status;
    };
    // A recipient that is no address and an empty tag list get 422. Another user's tag id gets
    // 404, as if unknown. An unknown sort field and a missing label get 400.
    const QList<Case> refused {
        { "label=T&email=not-an-address&first_name=Ann&tags=" + joined, 422 },
        { "label=T&email=a@example.com&first_name=Ann&tags=" + QString::number(tagId(bob, "Bobs")), 404 },
        { "label=T&email=a@example.com&first_name=Ann&tags=", 422 },
        { "label=T&email=a@example.com&first_name=Ann&tags=" + joined + "&sort_field=colour", 400 },
        { "email=a@example.com&first_name=Ann&tags=" + joined, 400 },
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.query.toStdString());
        EXPECT_EQ(call(ann, "GET", "/conversations/mail?" + c.query).status, c.status);
    }
    // Still the one mail from the start, so none of the five refused requests was recorded.
    EXPECT_EQ(server.adminGet("/__admin/outbox").value("mails").toArray().size(), 1);
}

// The mail goes to any address the caller names: the service limits how many a user sends, and a
// refused one is not recorded.
TEST_F(TagEndpoints, MailOfTaggedItemsIsLimitedPerMinute)
{
    tagItem(ann, "Listing", 101, { "Open" });
    // "%40" is the encoded "@".
    const QString query = "/conversations/mail?label=T&email=a%40example.com&first_name=Ann&tags="
        + QString::number(tagId(ann, "Open"));
    int sent = 0;
    int lastStatus = 0;
    // Stops at the first 429 and gives up after 25 calls, so a server without the limit fails the
    // checks below and does not loop for ever. Twenty calls succeed and the twenty-first is
    // refused.
    for (int i = 0; i < 25 && lastStatus != 429; ++i) {
        lastStatus = call(ann, "GET", query).status;
        if (lastStatus == 200)
            ++sent;
    }
    EXPECT_EQ(lastStatus, 429);
    EXPECT_EQ(sent, 20);
    // The refused call is missing from the outbox, which holds exactly the 20 that were answered
    // with 200.
    EXPECT_EQ(server.adminGet("/__admin/outbox").value("mails").toArray().size(), 20);
    // Another user is not held back by Ann's mails.
    tagItem(bob, "Listing", 103, { "Bobs" });
    EXPECT_EQ(call(bob, "GET",
                  "/conversations/mail?label=T&email=b%40example.com&first_name=Bob&tags=" + QString::number(tagId(bob, "Bobs")))
                  .status,
        200);
}

TEST_F(TagEndpoints, TheBuildingCarriesTheCallersOwnTagsAndKeepsAChangeForTheNextLoad)
{
    tagItem(ann, "Building", 501, { "Viewing", "Shortlist" });
    tagItem(bob, "Building", 501, { "Bob's" });
    // Reads a building's tags as the given user, or as a guest for a null account. The path comes
    // from the test, because a building can be asked for by id (slug=0) or by its slug (slug=1).
    auto buildingTags = [&](const StandInServer::Account* who, const QString& path) {
        const StandInServer::Reply reply = who ? call(*who, "GET", path) : server.request("GET", path);
        EXPECT_EQ(reply.status, 200) << reply.body.constData();
        return names(reply.json().value("tags").toArray());
    };
    EXPECT_EQ(buildingTags(&ann, "/building/501?slug=0"), (QStringList { "Shortlist", "Viewing" }));
    EXPECT_EQ(buildingTags(&ann, "/building/the-aster?slug=1"), (QStringList { "Shortlist", "Viewing" }));
    EXPECT_EQ(buildingTags(&bob, "/building/501?slug=0"), QStringList { "Bob's" });
    EXPECT_EQ(buildingTags(nullptr, "/building/501?slug=0"), QStringList());
    // The other building has no tags, so Ann's tags on 501 must not spill over to it.
    EXPECT_EQ(buildingTags(&ann, "/building/502?slug=0"), QStringList());

    // One tag taken off by name, then the whole list replaced: each is what the next load shows.
    ASSERT_EQ(call(ann, "POST", "/tags/set_tag",
                  json({ { "tag",
                      QJsonObject { { "type", "Building" }, { "id", QJsonArray { "501" } }, { "name", "Viewing" },
                          { "add", false } } } }))
                  .status,
        200);
    EXPECT_EQ(buildingTags(&ann, "/building/501?slug=0"), QStringList { "Shortlist" });
    tagItem(ann, "Building", 501, {});
    EXPECT_EQ(buildingTags(&ann, "/building/501?slug=0"), QStringList());
    // Ann's empty list cleared her own tags on the building and left Bob's alone.
    EXPECT_EQ(buildingTags(&bob, "/building/501?slug=0"), QStringList { "Bob's" });

    // A token nobody holds is served as a guest, as before.
    EXPECT_EQ(server.request("GET", "/building/501?slug=0", {}, { { "authorization", "nobody" } }).status, 200);
}

} // namespace

namespace {

TEST_F(TagEndpoints, ATagSharedWithAClientCarriesTheClientsName)
{
    tagItem(ann, "Listing", 101, { "For Cara", "Mine" });
    const StandInServer::Account cara
        = server.createUser(QJsonObject { { "email", "cara@example.com" }, { "first_name", "Cara" }, { "last_name", "Diaz" } });
    // Stays 0 if the tag is not found, which the assertion after the loop catches before the id
    // goes into a path.
    int shared = 0;
    for (const QJsonValue& tag : tagsOf(ann)) {
        if (tag.toObject().value("name") == QJsonValue("For Cara"))
            shared = tag.toObject().value("id").toInt();
    }
    ASSERT_GT(shared, 0);
    EXPECT_EQ(server.request("POST", QStringLiteral("/__admin/tags/%1/client").arg(shared),
                     json({ { "client_id", cara.id.toInt() } }))
                  .status,
        200);
    // A client id that is no number is refused. It is sent after the valid one, so the loop below
    // also shows that the refusal left the sharing as it was.
    EXPECT_EQ(server.request("POST", QStringLiteral("/__admin/tags/%1/client").arg(shared), json({ { "client_id", "x" } }))
                  .status,
        400);
    for (const QJsonValue& value : tagsOf(ann)) {
        const QJsonObject tag = value.toObject();
        if (tag.value("name") == QJsonValue("For Cara")) {
            EXPECT_EQ(tag.value("client_id").toInt(), cara.id.toInt());
            EXPECT_EQ(tag.value("full_name"), QJsonValue("Cara Diaz"));
        } else {
            // A tag that is not shared leaves both keys out altogether, so a reader can tell the
            // two cases apart by the presence of client_id.
            EXPECT_FALSE(tag.contains("client_id"));
            EXPECT_FALSE(tag.contains("full_name"));
        }
    }
    // The answer of an update names the client too.
    const QJsonObject renamed
        = call(ann, "PATCH", QStringLiteral("/tags/%1").arg(shared), json({ { "name", "Cara's picks" } })).json();
    // The rename must keep the sharing, although the request says nothing of a client.
    EXPECT_EQ(renamed.value("full_name"), QJsonValue("Cara Diaz"));
}

// A client reads the tags their agents share with them beside their own, and opens their items, but the
// tag stays the agent's: a rename, a switch of its alert, a copy or a delete by the client is refused
// with the error body, and the agent's tag is as it was.
TEST_F(TagEndpoints, AClientReadsTheTagsSharedWithThemButCannotChangeThem)
{
    tagItem(ann, "Listing", 101, { "For Cara" });
    tagItem(ann, "Listing", 102, { "For Cara", "Ann's own" });
    const StandInServer::Account cara
        = server.createUser(QJsonObject { { "email", "cara@example.com" }, { "first_name", "Cara" } });
    tagItem(cara, "Listing", 103, { "Cara's own" });
    const int shared = tagId(ann, "For Cara");
    ASSERT_GT(shared, 0);
    ASSERT_EQ(server.request("POST", QStringLiteral("/__admin/tags/%1/client").arg(shared),
                     json({ { "client_id", cara.id.toInt() } }))
                  .status,
        200);

    // The client's own tags and the shared ones come in one list, sorted by name.
    const QJsonArray caras = tagsOf(cara);
    EXPECT_EQ(names(caras), (QStringList { "Cara's own", "For Cara" }));
    for (const QJsonValue& value : caras) {
        if (value.toObject().value("name") == QJsonValue("For Cara")) {
            // The same id as in the agent's list: sharing gives access to the one tag and makes no
            // copy of it.
            EXPECT_EQ(value.toObject().value("id").toInt(), shared);
            EXPECT_EQ(value.toObject().value("client_id").toInt(), cara.id.toInt());
            EXPECT_EQ(value.toObject().value("taggings_count").toInt(), 2);
        }
    }
    EXPECT_EQ(names(tagsOf(bob)), QStringList()) << "a tag is shared with its client only";

    // The client filters by the shared tag's name, just as with a tag of their own, and gets the
    // agent's items.
    const QJsonObject items
        = call(cara, "GET", QStringLiteral("/api/v3/tags/items?tags%5B%5D=") + encoded("For Cara")).json();
    EXPECT_EQ(items.value("total_listings").toInt(), 2);
    QList<int> opened = ids(items.value("taggables").toArray());
    // The request names no sort, so the ids are put in order before they are compared.
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (QList<int> { 101, 102 }));

    // The alert case sends the tag's present name along, so the alert is the one thing it would
    // change.
    const struct
    {
        const char* what;
        QByteArray method;
        QString path;
        QJsonObject body;
    } changes[] = {
        { "a rename", "PATCH", QStringLiteral("/tags/%1").arg(shared), { { "name", "Mine now" } } },
        { "an alert", "PATCH", QStringLiteral("/tags/%1").arg(shared), { { "name", "For Cara" }, { "alert", true } } },
        { "a copy", "POST", QStringLiteral("/tags/copy_tag/"),
            { { "tag", QJsonObject { { "context", "tag" }, { "name", "For Cara" }, { "new_name", "Copied" } } } } },
        { "a delete", "DELETE", QStringLiteral("/tags/%1").arg(shared), {} },
    };
    for (const auto& change : changes) {
        const StandInServer::Reply reply
            = call(cara, change.method, change.path, change.body.isEmpty() ? QByteArray() : json(change.body));
        // The answer is 403 and not 404, since the client can see the tag and merely may not
        // change it.
        EXPECT_EQ(reply.status, 403) << change.what << ": " << reply.body.constData();
        EXPECT_EQ(reply.json().value("success"), QJsonValue(false)) << change.what;
        EXPECT_EQ(reply.json().value("status"), QJsonValue("403")) << change.what;
        EXPECT_FALSE(reply.json().value("error").toString().isEmpty()) << change.what;
    }
    // Shows that no copy was made and nothing was renamed or deleted, from the client's side and
    // then from the agent's.
    EXPECT_EQ(names(tagsOf(cara)), (QStringList { "Cara's own", "For Cara" }));
    EXPECT_EQ(names(tagsOf(ann)), (QStringList { "Ann's own", "For Cara" }));
    for (const QJsonValue& value : tagsOf(ann))
        EXPECT_FALSE(value.toObject().value("alert").toBool());
    // The client's own tags stay theirs to change.
    EXPECT_EQ(call(cara, "PATCH", QStringLiteral("/tags/%1").arg(tagId(cara, "Cara's own")),
                  json({ { "name", "Cara's picks" } }))
                  .status,
        200);
}

} // namespace

namespace {

// The server keeps each user's tagged items between requests (their order for each choice of tags and
// sort, and each item's text); a second server on the same file, told to keep nothing, works every page
// out from the database. Both must give the same bytes, also right after any write.
class KeptTaggedItems : public TagEndpoints
{
protected:
    // The listings get the ids 1000 to 1039, clear of the sample listings and buildings. With nine
    // items a page, Ann's 39 items under "Kept" and the broker's 41 both reach a fifth page that
    // is not full.
    static constexpr int kFirst = 1000;
    static constexpr int kListings = 40;
    static constexpr int kBrokerage = 77;

    // Builds the same document for the same index each time. The write test relies on this: it
    // builds a listing again, changes one field and stores it, so that nothing else differs.
    static QJsonObject listing(int i)
    {
        const int id = kFirst + i;
        QJsonObject doc { { "id", id }, { "slug", QStringLiteral("kept-%1").arg(id) },
            { "address_with_unit", QStringLiteral("%1 Kept Row").arg(id) },
            { "main_img", QStringLiteral("http://photos.sample-market.invalid/photos/listing/%1/1.jpg").arg(id) },
            { "commission_total", 1000 + i } };
        // Ties, gaps and text numbers, so that every sort has items without its field and equal keys.
        if (i % 7 != 3)
            doc["listing_price"] = 500000 + (i * 13 % 9) * 25000;
        // Runs after the numeric price and replaces it: listing 5 would cost 550000 and gets the
        // text "640000". Listing 38 had no price and gets this one. Listings 1 and 19 both come to
        // 600000, which is one of the ties.
        if (i % 11 == 5)
            doc["listing_price"] = QString::number(640000);
        // Index 6 is a multiple of 3 but has remainder 1 by 5, so it gets no status at all.
        if (i % 5 != 1)
            doc["status_code"] = i % 3 == 0 ? 100 : 200;
        // A quarter of the listings have an open house, with dates that repeat: 4, 16 and 28 all
        // fall on the 14th.
        if (i % 4 == 0)
            doc["open_houses"] = QJsonArray { QJsonObject {
                { "start_time", QStringLiteral("2026-12-%1T13:00:00.000-0500").arg(10 + i % 6) } } };
        // One of the brokerage's private listings among the similar ones: its text depends on who asks.
        if (i % 6 == 0)
            doc["similar_listings"] = QJsonArray { QJsonObject { { "id", kFirst + 2 }, { "private", true },
                { "brokerage_id", kBrokerage } } };
        // Listings 1002 and 1020 belong to the brokerage. The first is also the one that others
        // name as similar.
        if (i == 2 || i == 20) {
            doc["private"] = true;
            doc["brokerage_id"] = kBrokerage;
        }
        return doc;
    }

    void SetUp() override
    {
        // Must come first: it loads the sample data and creates Ann, whom the tagging below needs.
        TagEndpoints::SetUp();
        QJsonArray listings;
        for (int i = 0; i < kListings; ++i)
            listings.append(listing(i));
        ASSERT_EQ(server.request("POST", "/__admin/listings", QJsonDocument(listings).toJson()).status, 200);
        // The broker belongs to the brokerage that owns the private listings, so the two callers
        // can get different pages and different text.
        broker = server.createUser(QJsonObject { { "email", "kept-broker@agents.example" }, { "role", "broker" },
            { "brokerage", QJsonObject { { "id", kBrokerage } } } });
        for (int i = 0; i < kListings; ++i) {
            const QStringList tags = i % 3 == 0 ? QStringList { "Kept", "Other & co" } : QStringList { "Kept" };
            // Ann puts no tag on the two private listings, while the broker tags all forty.
            if (i != 2 && i != 20)
                tagItem(ann, "Listing", kFirst + i, tags);
            tagItem(broker, "Listing", kFirst + i, tags);
        }
        // The two buildings carry different tags, so the choice of tags also decides which
        // building appears.
        for (const StandInServer::Account* who : { &ann, &broker }) {
            tagItem(*who, "Building", 501, { "Kept" });
            tagItem(*who, "Building", 502, { "Other & co" });
        }
        // Started with the first server's database path, so both work on the same data and a write
        // through either concerns both.
        plain = std::make_unique<StandInServer>(QStringList { "--db", server.databasePath(), "--plain-tagged-items" });
        ASSERT_TRUE(plain->isRunning());
    }

    // The answer of `server` to `path` with its address taken out (photo addresses name it).
    static QByteArray answer(StandInServer& from, const StandInServer::Account& who, const QString& path)
    {
        const StandInServer::Reply reply = from.request("GET", path, {}, { { "authorization", who.token.toUtf8() } });
        // The status is part of the text, so refusals are compared as well. Each server writes its
        // own address into photo links, which would make equal answers differ. The body is copied
        // because replace() changes the array it is called on.
        return QByteArray::number(reply.status) + " " + QByteArray(reply.body).replace(from.rootURL().toUtf8(), "ORIGIN");
    }

    // Pages of every sort in both directions, for several choices of tags and kinds.
    static QStringList allPaths()
    {
        // Gives 300 paths: five sort fields, two directions and three choices of tags, each with
        // nine v3 pages and one v2 page. "colour" is no sort field, so the refusals must agree
        // too.
        QStringList paths;
        for (const char* field : { "created_at", "price", "status_code", "open_house_dates", "colour" }) {
            for (const char* order : { "desc", "asc" }) {
                const QString sort = QStringLiteral("sort_by=%1&order=%2").arg(field, order);
                for (const QString& tags : { QStringLiteral("&tags%5B%5D=Kept"),
                         "&tags%5B%5D=" + encoded("Other & co") + "&tags%5B%5D=Kept", QString() }) {
                    for (const char* type : { "", "&type=Listing", "&type=Building" }) {
                        // Page 5 is the short last page for "Kept". With a single building under
                        // that tag, pages 2 and 5 of the buildings lie past the end and are
                        // compared as well.
                        for (int page : { 1, 2, 5 })
                            paths << QStringLiteral("/api/v3/tags/items?page_size=9&current_page=%1&").arg(page) + sort
                                    + tags + type;
                    }
                    paths << "/api/v2/tags/items?page_size=9&current_page=2&" + sort + tags;
                }
            }
        }
        return paths;
    }

    // What a write is checked against: the pages read before it, so that the kept server holds them.
    static QStringList somePaths()
    {
        // Far fewer paths than allPaths(), since they are read again after each write. Five pages
        // of nine cover the whole "Kept" list, so a change to any of its items falls on a page
        // that is read.
        QStringList paths;
        for (const char* sort : { "sort_by=created_at&order=desc", "sort_by=price&order=asc",
                 "sort_by=open_house_dates&order=desc" }) {
            for (int page : { 1, 2, 3, 4, 5 })
                paths << QStringLiteral("/api/v3/tags/items?page_size=9&current_page=%1&tags%5B%5D=Kept&").arg(page)
                        + sort;
        }
        paths << "/api/v3/tags/items?page_size=50&tags%5B%5D=" + encoded("Other & co");
        // Names no tag and no page size, so the defaults are covered too.
        paths << "/api/v2/tags/items?sort_by=price&order=desc";
        return paths;
    }

    // Each path's answer from the kept server, read twice (the second from what it kept), and from the
    // plain one; all three alike. The kept server's answers, joined.
    QByteArray expectSame(const StandInServer::Account& who, const QStringList& paths)
    {
        // Collects the answers so that a caller can compare the pages from before a write with
        // those from after it.
        QByteArray all;
        for (const QString& path : paths) {
            SCOPED_TRACE(path.toStdString());
            const QByteArray kept = answer(server, who, path);
            EXPECT_EQ(kept, answer(server, who, path));
            EXPECT_EQ(kept, answer(*plain, who, path));
            all += kept + "\n";
        }
        return all;
    }

    StandInServer::Account broker;
    // Created in SetUp once the first server's database path is known. Members of a derived class
    // are destroyed before those of its base, so this server goes while the first one still
    // exists.
    std::unique_ptr<StandInServer> plain;
};

TEST_F(KeptTaggedItems, PagesAreTheSameAsWorkedOutAfresh)
{
    for (const StandInServer::Account* who : { &ann, &broker }) {
        SCOPED_TRACE(who->email.toStdString());
        const QByteArray answers = expectSame(*who, allPaths());
        // The pages are not empty, and the broker's are written for a broker.
        EXPECT_TRUE(answers.contains("\"id\":1039,"));
        // Holds in both directions: the commission must be there for the broker and must be
        // missing for Ann.
        EXPECT_EQ(answers.contains("\"commission_total\""), who == &broker);
        // Listing 1020 is private, and only the broker tagged it.
        EXPECT_EQ(answers.contains("\"id\":1020,"), who == &broker);
    }
}

TEST_F(KeptTaggedItems, EveryWriteShowsInTheNextRead)
{
    // Both ids are taken before the writes, because one of the writes renames the tag and a lookup
    // by name would then give 0.
    const int kept = tagId(ann, "Kept");
    const int brokersKept = tagId(broker, "Kept");
    ASSERT_GT(kept, 0);
    // Takes the server as a parameter, so that a write can go through either of the two.
    auto post = [&](StandInServer& to, const StandInServer::Account& who, const QByteArray& method,
                    const QString& path, const QJsonObject& body) {
        const StandInServer::Reply reply
            = to.request(method, path, json(body), { { "authorization", who.token.toUtf8() } });
        EXPECT_EQ(reply.status, 200) << reply.body.constData();
    };
    auto storeListing = [&](StandInServer& to, QJsonObject doc) {
        EXPECT_EQ(to.request("POST", "/__admin/listings", QJsonDocument(QJsonArray { doc }).toJson()).status, 200);
    };
    struct Write
    {
        const char* what;
        std::function<void()> write;
    };
    // The order matters. The paths filter by the name "Kept", so the rename is undone before the
    // later writes, and Ann's tag is deleted last because little is left to compare after that.
    // The writes sent to the plain server check that the first one notices a change it did not
    // make itself.
    const Write writes[] = {
        { "a tag put on a listing",
            [&] { tagItem(ann, "Listing", kFirst + 1, { "Kept", "Other & co", "New" }); } },
        { "a tag taken off a listing", [&] {
             post(server, ann, "POST", "/tags/set_tag",
                 { { "tag",
                     QJsonObject { { "type", "Listing" }, { "id", QJsonArray { QString::number(kFirst + 4) } },
                         { "name", "Kept" }, { "add", false } } } });
         } },
        { "a tag renamed", [&] { post(server, ann, "PATCH", QStringLiteral("/tags/%1").arg(kept), { { "name", "Keep" } }); } },
        { "the name given back by the other server",
            [&] { post(*plain, ann, "PATCH", QStringLiteral("/tags/%1").arg(kept), { { "name", "Kept" } }); } },
        { "a tag shared with a client", [&] {
             EXPECT_EQ(server.request("POST", QStringLiteral("/__admin/tags/%1/client").arg(kept),
                               json({ { "client_id", bob.id.toInt() } }))
                           .status,
                 200);
         } },
        { "a listing's price changed", [&] {
             QJsonObject doc = listing(7);
             // Listing 7 cost 525000; at 100 it becomes the cheapest and moves to the front of the
             // ascending price pages.
             doc["listing_price"] = 100;
             storeListing(server, doc);
         } },
        { "a listing changed by the other server", [&] {
             QJsonObject doc = listing(8);
             // Listing 8 had its open house on the 12th. The 31st is later than any other, so the
             // listing moves to the head of the descending pages.
             doc["open_houses"] = QJsonArray { QJsonObject { { "start_time", "2026-12-31T10:00:00.000-0500" } } };
             storeListing(*plain, doc);
         } },
        { "a listing turned private", [&] {
             QJsonObject doc = listing(9);
             // Ann tagged this listing while it was public, and she does not belong to the
             // brokerage it now names.
             doc["private"] = true;
             doc["brokerage_id"] = kBrokerage;
             storeListing(server, doc);
         } },
        { "a private listing made public", [&] {
             QJsonObject doc = listing(20);
             // The brokerage stays on the document; only the private mark goes.
             doc.remove("private");
             storeListing(server, doc);
         } },
        { "a building changed", [&] {
             EXPECT_EQ(server.request("POST", "/__admin/buildings",
                               QJsonDocument(QJsonArray { QJsonObject { { "id", 501 }, { "slug", "the-aster" },
                                   { "name", "The Aster, renamed" } } })
                                   .toJson())
                           .status,
                 200);
         } },
        { "another user's tag deleted", [&] {
             // Concerns the broker's pages. Ann has a tag of the same name, which is deleted
             // separately by the next write.
             post(server, broker, "DELETE", QStringLiteral("/tags/%1").arg(brokersKept), {});
         } },
        { "a tag deleted", [&] { post(server, ann, "DELETE", QStringLiteral("/tags/%1").arg(kept), {}); } },
    };
    // Each write follows on reads the kept server answered from what it kept.
    QByteArray annBefore = expectSame(ann, somePaths());
    QByteArray brokerBefore = expectSame(broker, somePaths());
    for (const Write& write : writes) {
        SCOPED_TRACE(write.what);
        write.write();
        const QByteArray annAfter = expectSame(ann, somePaths());
        const QByteArray brokerAfter = expectSame(broker, somePaths());
        // Guards the test itself: a write that changed nobody's pages would prove nothing. One
        // changed caller is enough, since some writes touch the tags of a single user.
        EXPECT_TRUE(annAfter != annBefore || brokerAfter != brokerBefore);
        // The writes build on one another, so each is compared with the state its predecessor left
        // and not with the start.
        annBefore = annAfter;
        brokerBefore = brokerAfter;
    }
}

} // namespace
