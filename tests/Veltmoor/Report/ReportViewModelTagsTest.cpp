// The report wizard's tags: items brought in by tags and taken out with them.
#include "Veltmoor/Report/ReportViewModel.h"

#include "ReportFixtures.h"
#include "support/LoopbackHttpServer.h"
#include "support/NetworkTestSupport.h"
#include "support/PostedWork.h"
#include "support/StandInServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace reportfixtures;

// Sorted, so a comparison asks which tags the model holds and not in what order. Duplicates are
// kept: a tag added twice gives a longer list and fails the comparison.
QStringList tagNames(const QList<Tag>& tags)
{
    QStringList names;
    for (const Tag& tag : tags)
        names << tag.originalName;
    names.sort();
    return names;
}

// Tests that care only about a tag's text leave the id at 0; passing an id lets a test make two
// copies of one tag that differ in nothing but the id.
Tag tag(const QString& name, qint64 id = 0)
{
    Tag made(name);
    made.id = id;
    return made;
}

// A tagged-items answer of listings carrying the tag.
QByteArray answer(const QList<int>& listingIds, const QString& tagName, int total = -1)
{
    QJsonArray taggables;
    for (int id : listingIds)
        taggables.append(QJsonObject { { "id", id }, { "type", "Listing" }, { "status_code", 100 },
            { "tags", QJsonArray { QJsonObject { { "id", 5 }, { "name", tagName } } } } });
    // A negative total reports the length of the given list, repeats included: ids 2, 3, 3, 4 give
    // total_listings 4 although the answer has only three different items.
    return QJsonDocument(
        QJsonObject { { "total_listings", total < 0 ? int(listingIds.size()) : total }, { "taggables", taggables } })
        .toJson(QJsonDocument::Compact);
}

class ReportTags : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        signIn(QStringLiteral("token"));
        APIClient::setRootURL(recorder.rootURL());
    }

    // Runs a selection to its end: "success" or the error's code.
    QString select(ReportViewModel& model, const QList<Tag>& chosen)
    {
        // Empty means that neither closure has run, and the wait below ends on that. If none runs
        // in time the empty string is returned, which equals neither "success" nor a code, so the
        // caller's expectation fails. A closure that runs inside the call itself ends the wait at
        // once.
        QString outcome;
        model.fetchTaggedEntities(
            chosen, [&] { outcome = QStringLiteral("success"); },
            [&](const platform::Error& error) { outcome = QString::number(error.code); });
        testsupport::waitUntil([&] { return !outcome.isEmpty(); });
        return outcome;
    }

    testsupport::LoopbackHttpServer recorder;
};

TEST_F(ReportTags, NewTagsMergeByIdentifierAndRepeatedSelectionsAskNothing)
{
    ReportViewModel model;
    model.entities = { listing(1, 100), listing(2, 100) };
    recorder.answer(200, answer({ 2, 3, 3, 4 }, "Lofts"));
    // The chosen copy carries another id than the one the items carry: tags are one by text.
    EXPECT_EQ(select(model, { tag("Lofts", 77) }), "success");
    // Item 2 is held already and 3 comes twice in the answer, so only one 3 and the 4 are added,
    // after the items that were there.
    EXPECT_EQ(ids(model.entities), (QStringList { "1", "2", "3", "4" }));
    EXPECT_EQ(tagNames(model.tags()), QStringList { "Lofts" });
    // Four items fit in one page of 100, so the last request recorded is the one for page 1.
    const QString target = QString::fromLatin1(recorder.requests.last().target);
    EXPECT_TRUE(target.contains("page_size=100")) << target.toStdString();
    EXPECT_TRUE(target.contains("current_page=1")) << target.toStdString();

    const qsizetype asked = recorder.requests.size();
    // Both copies have the text of a tag the model already holds, so nothing is left to fetch: the
    // success closure still runs, but the request count stays.
    EXPECT_EQ(select(model, { tag("Lofts", 5), tag("Lofts", 6) }), "success");
    EXPECT_EQ(recorder.requests.size(), asked);
    EXPECT_EQ(ids(model.entities), (QStringList { "1", "2", "3", "4" }));
}

TEST_F(ReportTags, AFailedFetchLeavesTagsAndItemsAsTheyWere)
{
    ReportViewModel model;
    model.entities = { listing(1, 100, false, { "Old" }) };
    model.setTags({ tag("Old") });
    // The selection would add New and drop Old. Neither half may happen when the fetch fails, so
    // Old must survive as well.
    recorder.answer(500, R"({"success": false, "status": "500", "error": "down"})");
    EXPECT_EQ(select(model, { tag("New") }), "500");
    EXPECT_EQ(tagNames(model.tags()), QStringList { "Old" });
    EXPECT_EQ(ids(model.entities), QStringList { "1" });
}

TEST_F(ReportTags, ItemsChangedDuringTheFetchStayChanged)
{
    ReportViewModel model;
    model.entities = { listing(1, 100), listing(2, 100), listing(3, 100) };
    recorder.answer(200, answer({ 9 }, "Lofts"));
    QString outcome;
    model.fetchTaggedEntities(
        { tag("Lofts") }, [&] { outcome = "success"; }, [&](const platform::Error&) { outcome = "error"; });
    // While the request runs the user deletes one card and moves another.
    model.entities.removeAt(1);
    // From 1, 2, 3 the removal leaves 1, 3 and the move gives 3, 1. The fetched 9 must be appended
    // to this list; merging into a copy taken when the request began would bring 2 back and undo
    // the move.
    model.entities.move(1, 0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !outcome.isEmpty(); }));
    EXPECT_EQ(outcome, "success");
    EXPECT_EQ(ids(model.entities), (QStringList { "3", "1", "9" }));
}

TEST_F(ReportTags, RemovalsTakeOutOnlyWhatTagsBroughtIn)
{
    ReportViewModel model;
    // Opened with item 1, which carries A.
    model.entities = { listing(1, 100, false, { "A" }) };
    QJsonArray taggables;
    // Item 1 comes back without status or tags. Since the model holds it already, the merge must
    // neither add it again nor count it as brought in by a tag.
    taggables.append(QJsonObject { { "id", 1 }, { "type", "Listing" } });
    for (const auto& [id, names] :
        QList<std::pair<int, QStringList>> { { 10, { "A" } }, { 11, { "A", "B" } }, { 12, { "B" } } }) {
        QJsonArray tags;
        for (const QString& name : names)
            tags.append(QJsonObject { { "id", 1 }, { "name", name } });
        taggables.append(QJsonObject { { "id", id }, { "type", "Listing" }, { "status_code", 100 }, { "tags", tags } });
    }
    recorder.answer(200, QJsonDocument(QJsonObject { { "total_listings", 4 }, { "taggables", taggables } }).toJson());
    ASSERT_EQ(select(model, { tag("A"), tag("B") }), "success");
    EXPECT_EQ(ids(model.entities), (QStringList { "1", "10", "11", "12" }));
    EXPECT_FALSE(model.cameInThroughTags(model.entities[0]));

    // Taking A out: 10 leaves, 11 stays (B holds it) and moves to the end, 1 was there before.
    ASSERT_TRUE(model.removeTag(tag("A")));
    // removeTag has run first, so the model's tags are down to B when the items are gone through.
    model.removeEntitiesByTag(tag("A"));
    EXPECT_EQ(ids(model.entities), (QStringList { "1", "12", "11" }));
    EXPECT_FALSE(model.removeTag(tag("A")));

    // A selection that only removes applies at once, without a request.
    const qsizetype asked = recorder.requests.size();
    EXPECT_EQ(select(model, {}), "success");
    EXPECT_EQ(recorder.requests.size(), asked);
    EXPECT_TRUE(model.tags().isEmpty());
    EXPECT_EQ(ids(model.entities), QStringList { "1" });
}

TEST_F(ReportTags, ANewerSelectionSupersedesAFetchStillRunning)
{
    ReportViewModel model;
    recorder.answer(200, answer({ 3 }, "A"));
    int older = 0;
    int newer = 0;
    // Both closures of a call raise the same counter, so older == 0 shows that the superseded call
    // reported neither success nor an error.
    model.fetchTaggedEntities(
        { tag("A") }, [&] { ++older; }, [&](const platform::Error&) { ++older; });
    model.fetchTaggedEntities(
        { tag("A"), tag("B") }, [&] { ++newer; }, [&](const platform::Error&) { ++newer; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return newer > 0; }));
    // The newer call may finish first; waiting for the remaining answers lets a late one for the
    // older call take effect before the counters are read.
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_EQ(newer, 1);
    EXPECT_EQ(older, 0);
    EXPECT_EQ(tagNames(model.tags()), (QStringList { "A", "B" }));
    EXPECT_EQ(ids(model.entities), QStringList { "3" });
}

TEST(ReportTagsAfterADeletion, TagsNoItemCarriesAreDropped)
{
    ReportViewModel model;
    model.entities = { listing(1, 100, false, { "A" }), listing(2, 100, false, { "B" }) };
    model.setTags({ tag("A"), tag("B"), tag("Empty") });
    const Entity deleted = model.entities.takeAt(0);
    // The deleted item is out of the list before this runs, so it can't vouch for its own tag. A
    // goes with it, and Empty goes too, though the deleted item never carried it.
    model.removeTagsContaining(deleted);
    EXPECT_EQ(tagNames(model.tags()), QStringList { "B" });
}

TEST(ReportTagsMerge, NewItemsOnceInFetchedOrder)
{
    const QList<Entity> current { listing(1, 100), listing(2, 100) };
    const QList<Entity> fetched { listing(3, 100), listing(2, 100), listing(3, 100), building(4) };
    EXPECT_EQ(ids(ReportViewModel::newTaggedEntities(current, fetched)), (QStringList { "3", "4" }));
}

class ReportTagsOnTheStandIn : public networktest::NetworkTestBase
{
};

TEST_F(ReportTagsOnTheStandIn, EveryPageOfAManyItemTagIsFetched)
{
    testsupport::StandInServer server;
    ASSERT_TRUE(server.isRunning());
    QJsonArray listings;
    QJsonArray ids;
    // 230 items need three pages of 100, 100 and 30.
    for (int id = 2001; id <= 2230; ++id) {
        listings.append(QJsonObject { { "id", id }, { "address_with_unit", QStringLiteral("%1 Long Row").arg(id) },
            { "status_code", 100 }, { "listing_price", 500000 + id } });
        ids.append(QString::number(id));
    }
    ASSERT_EQ(server.request("POST", "/__admin/listings", QJsonDocument(listings).toJson()).status, 200);
    const auto account = server.createUser({ { "email", "bea@agents.example" }, { "role", "broker" } });
    const QJsonObject body { { "tag",
        QJsonObject { { "type", "Listing" }, { "id", ids }, { "name", "Row" }, { "add", true } } } };
    ASSERT_EQ(server
                  .request("POST", "/tags/set_tag", QJsonDocument(body).toJson(),
                      { { "authorization", account.token.toUtf8() } })
                  .status,
        200);
    signIn(account.token);
    APIClient::setRootURL(server.rootURL());

    ReportViewModel model;
    // 2005 is among the tagged items, so the fetch adds 229 and the list ends at 230, with 2005
    // still in front.
    model.entities = { listing(2005, 100) };
    QString outcome;
    model.fetchTaggedEntities(
        { tag("Row") }, [&] { outcome = "success"; },
        [&](const platform::Error& e) { outcome = e.localizedDescription(); });
    ASSERT_TRUE(testsupport::waitUntil([&] { return !outcome.isEmpty(); }, 20000));
    ASSERT_EQ(outcome, "success");
    EXPECT_EQ(model.totalEntities, 230);
    EXPECT_EQ(model.entities.size(), 230);
    // The local array named ids hides the helper, hence the qualified call.
    const QStringList fetchedIds = reportfixtures::ids(model.entities);
    EXPECT_EQ(QSet<QString>(fetchedIds.cbegin(), fetchedIds.cend()).size(), 230);
    EXPECT_EQ(model.entities.first().objectId(), "2005");
}

} // namespace
