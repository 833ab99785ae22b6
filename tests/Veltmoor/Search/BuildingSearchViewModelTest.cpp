// The building token search against the stand-in server filled with the building fixtures (500 "The
// Harbor", 10 Harbor St; 501 "Quay House", 22 Quay Road; 502 "Mill Lane Lofts", 7 Mill Lane).
#include "Veltmoor/Search/BuildingSearchViewModel.h"

#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "platform/net/HttpTransport.h"
#include "platform/net/Reachability.h"

#include "support/MarketTestSupport.h"

namespace {

using markettest::MarketTest;
using Status = platform::Reachability::Status;

// Drives a building search model through queries, taps and removals, and checks that its hits, its
// chosen buildings and its token texts stay in step. A query's answer replaces the hits, a tap
// turns a hit into an entry of buildings, and the ids in buildings then decide which hits of later
// answers are marked as tagged. The network status is shared by the whole process, so the fixture
// fixes it after the base set-up and releases it before the base tear-down. Held or malformed
// server answers bring about the cancelled and failed cases.
class BuildingSearchViewModelTest : public MarketTest
{
protected:
    void SetUp() override
    {
        MarketTest::SetUp();
        // A fixed status keeps the model's offline check from depending on the network of the
        // machine that runs the test.
        platform::Reachability::shared().setStatusForTesting(Status::Wifi);
    }
    void TearDown() override
    {
        // The status lives in a shared object and would outlast the test, so an Offline or Unknown
        // set in a test body is cleared here.
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        MarketTest::TearDown();
    }

    // Sends the query and waits for its answer; false when neither the answer nor a failure came.
    bool search(BuildingSearchViewModel& model, const QString& query)
    {
        // Success and failure set the same flag, so true means only that the query ended. Callers
        // tell the two apart by looking at the hits.
        bool done = false;
        model.searchTag(query, [&] { done = true; }, [&](const platform::Error&) { done = true; });
        return testsupport::waitUntil([&] { return done; });
    }
};

TEST_F(BuildingSearchViewModelTest, TapsTurnHitsIntoTokensAndBack)
{
    BuildingSearchViewModel model;
    ASSERT_TRUE(search(model, QStringLiteral("harbor")));
    EXPECT_EQ(model.currentQuery, QStringLiteral("harbor"));
    ASSERT_EQ(model.numberOfSearchResults(), 1);
    EXPECT_FALSE(model.searchResults().first()->isTagged);

    QStringList tags;
    // Positions start at 0, so -1 shows that the removal callback has not run.
    int removeAt = -1;
    // The first callback gets the whole token list, and the token text is the address in capitals,
    // not the building's name.
    model.didSelectTag(0, [&](const QStringList& t) { tags = t; }, [&](int i) { removeAt = i; });
    EXPECT_EQ(tags, QStringList { QStringLiteral("10 HARBOR ST") });
    EXPECT_EQ(removeAt, -1);
    EXPECT_TRUE(model.searchResults().first()->isTagged);
    ASSERT_EQ(model.buildings.size(), 1);
    // The entry is made from the hit alone, so it has no outline and no type. The id is what links
    // it back to the hit.
    const Polygon& chosen = model.buildings.first();
    EXPECT_EQ(chosen.id, 500);
    EXPECT_TRUE(chosen.coordinates.isEmpty());
    EXPECT_EQ(chosen.type, QString());
    EXPECT_EQ(chosen.tagMode, TagViewMode::labelAndButton);

    // The second tap on the same hit names the token to remove and adds nothing.
    model.didSelectTag(0, [&](const QStringList& t) { tags = t; }, [&](int i) { removeAt = i; });
    EXPECT_EQ(removeAt, 0);
    EXPECT_EQ(model.buildings.size(), 1);
    // Removal is a second step left to the caller, with the index from the callback. The list
    // still held one address from the first tap, so finding it empty shows that this callback ran.
    model.removeTag(removeAt, [&](const QStringList& t) { tags = t; });
    EXPECT_TRUE(tags.isEmpty());
    EXPECT_TRUE(model.buildings.isEmpty());
    EXPECT_FALSE(model.searchResults().first()->isTagged);
}

TEST_F(BuildingSearchViewModelTest, LaterAnswersMarkBuildingsChosenEarlier)
{
    BuildingSearchViewModel model;
    ASSERT_TRUE(search(model, QStringLiteral("quay")));
    ASSERT_EQ(model.numberOfSearchResults(), 1);
    // Empty callbacks are accepted; only the entry added to buildings matters for the rest of the
    // test.
    model.didSelectTag(0, {}, {});
    ASSERT_TRUE(search(model, QStringLiteral("mill")));
    ASSERT_EQ(model.numberOfSearchResults(), 1);
    EXPECT_FALSE(model.searchResults().first()->isTagged);
    // This query finds building 501 by its address instead of its name. The answer replaced the
    // hit that was tapped, so the mark has to come from the id kept in buildings.
    ASSERT_TRUE(search(model, QStringLiteral("22 Quay")));
    ASSERT_EQ(model.numberOfSearchResults(), 1);
    EXPECT_TRUE(model.searchResults().first()->isTagged);
    EXPECT_EQ(model.tags(), QStringList { QStringLiteral("22 QUAY ROAD") });
}

TEST_F(BuildingSearchViewModelTest, ObserverTrimsAndMarksOnlyByIdentifier)
{
    BuildingSearchViewModel model;
    const auto hit = [](const char* json) {
        return std::make_shared<AddressTypeahead>(QJsonDocument::fromJson(json).object());
    };
    // The id is never set on this one, which makes it the building that must not match anything.
    Polygon idless(QStringLiteral("NO ID"), {}, QColor(), TagViewMode::labelAndButton, QString());
    model.buildings.append(idless);
    Polygon seven(QStringLiteral("7"), {}, QColor(), TagViewMode::labelAndButton, QString());
    seven.id = 7;
    model.buildings.append(seven);
    // Assigning the hits is what trims and marks them. With buildings holding the id-less one and
    // 7, the marks come out as true, false, true.
    model.setSearchResults({ hit(R"({"id": 7, "display_address": "7 Elm Row   "})"), hit(R"({"display_address": "x"})"),
        hit(R"({"id": 7})") });
    EXPECT_EQ(model.searchResults()[0]->displayAddress, QStringLiteral("7 ELM ROW"));
    EXPECT_TRUE(model.searchResults()[0]->isTagged);
    // The id-less building marks nothing, not even the hit without id (whose id reads 0).
    EXPECT_FALSE(model.searchResults()[1]->isTagged);
    EXPECT_TRUE(model.searchResults()[2]->isTagged);

    // Removing building 7 unmarks only the first hit of that building; the id-less one unmarks nothing.
    model.removeTag(1, {});
    // Position 1 was building 7, because the id-less one was appended before it.
    EXPECT_FALSE(model.searchResults()[0]->isTagged);
    EXPECT_TRUE(model.searchResults()[2]->isTagged);
    model.removeTag(0, {});
    EXPECT_TRUE(model.buildings.isEmpty());

    // A hit without an address becomes a token with the empty text.
    QStringList tags;
    model.didSelectTag(1, [&](const QStringList& t) { tags = t; }, {});
    model.setSearchResults({ hit(R"({"id": 9})") });
    model.didSelectTag(0, [&](const QStringList& t) { tags = t; }, {});
    // Building 9 came without display_address, yet its token is still appended, so the empty text
    // is the last entry.
    EXPECT_EQ(tags.last(), QString());
}

TEST_F(BuildingSearchViewModelTest, PositionsOutsideTheListsDoNothing)
{
    BuildingSearchViewModel model;
    int calls = 0;
    // Nothing was searched or chosen, so both lists are empty and even position 0 lies outside
    // them.
    for (int position : { -1, 0, 1, 100 }) {
        model.didSelectTag(position, [&](const QStringList&) { ++calls; }, [&](int) { ++calls; });
        model.removeTag(position, [&](const QStringList&) { ++calls; });
    }
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(model.buildings.isEmpty());
}

TEST_F(BuildingSearchViewModelTest, OfflineQueriesAreDroppedSilently)
{
    BuildingSearchViewModel model;
    ASSERT_TRUE(search(model, QStringLiteral("mill")));
    platform::Reachability::shared().setStatusForTesting(Status::Offline);
    EXPECT_TRUE(model.currentlyOffline);
    int calls = 0;
    model.searchTag(QStringLiteral("harbor"), [&] { ++calls; }, [&](const platform::Error&) { ++calls; });
    // Neither callback runs, so a caller gets no sign that the query was dropped. The current
    // query also stays that of the last one sent.
    EXPECT_TRUE(staysQuiet(calls));
    EXPECT_EQ(model.currentQuery, QStringLiteral("mill"));

    platform::Reachability::shared().setStatusForTesting(Status::Wifi);
    EXPECT_FALSE(model.currentlyOffline);
    platform::Reachability::shared().setStatusForTesting(Status::Unknown);
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::AppDidBecomeActive);
    // Unknown is not taken for a connection: once the app has become active with that status, the
    // model counts as offline.
    EXPECT_TRUE(model.currentlyOffline);
}

TEST_F(BuildingSearchViewModelTest, NewQueryCancelsTheRunningOneAndFailuresKeepTheHits)
{
    BuildingSearchViewModel model;
    ASSERT_TRUE(search(model, QStringLiteral("harbor")));
    // Holding the answers keeps the first query running until the second one is sent.
    server.setFault(QStringLiteral("/buildings/building_typeahead"), markettest::slowAnswer());
    QList<int> errors;
    int reloads = 0;
    model.searchTag(QStringLiteral("quay"), [&] { ++reloads; }, [&](const platform::Error& e) { errors.append(e.code); });
    // The handle is copied now because the next searchTag replaces ongoingRequest.
    const APIClient::RequestHandle first = model.ongoingRequest;
    model.searchTag(QStringLiteral("mill"), [&] { ++reloads; }, [&](const platform::Error& e) { errors.append(e.code); });
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isCancelled());
    EXPECT_NE(model.ongoingRequest, first);
    // The first is cancelled; the held answer of the second is let go.
    server.clearFaults();
    // Two outcomes are awaited, one failure and one reload, in whichever order they come.
    EXPECT_TRUE(testsupport::waitUntil([&] { return errors.size() + reloads >= 2; }));
    EXPECT_EQ(errors.size(), 1); // the cancelled one
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(model.searchResults().first()->id, 502);

    // An answer that is no list is reported and changes nothing.
    server.clearFaults();
    // The status is a success, but the list is wrapped in an object. The top level has to be an
    // array, so this ends as a parse error.
    peerAnswering(200, R"({"results": []})");
    std::optional<int> code;
    model.searchTag(QStringLiteral("x"), [] { }, [&](const platform::Error& e) { code = e.code; });
    ASSERT_TRUE(arrives(code));
    EXPECT_EQ(*code, parseCode());
    EXPECT_EQ(model.searchResults().first()->id, 502);
}

TEST_F(BuildingSearchViewModelTest, AnswersAfterTheModelIsGoneAreDropped)
{
    server.setFault(QStringLiteral("/buildings/building_typeahead"), markettest::slowAnswer());
    int calls = 0;
    // Kept outside the block so that the request can still be asked about after the model is
    // destroyed.
    APIClient::RequestHandle request;
    {
        BuildingSearchViewModel model;
        model.searchTag(QStringLiteral("harbor"), [&] { ++calls; }, [&](const platform::Error&) { ++calls; });
        request = model.ongoingRequest;
    }
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->isCancelled());
    // Destroying the model cancels the request without calling back, unlike a newer query, which
    // reports the cancelled one as a failure.
    EXPECT_TRUE(staysQuiet(calls, 2000));
}

} // namespace
