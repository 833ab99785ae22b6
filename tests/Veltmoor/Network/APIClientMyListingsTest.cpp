// The calls for the agent's own listings and drafts, against a peer giving canned answers: what they send
// and how they read what comes back.
#include "Veltmoor/MyListings/ListingDraft.h"
#include "Veltmoor/Network/APIClient.h"

#include "support/MarketTestSupport.h"

#include <QBuffer>

namespace {

using MyListingsClient = markettest::MarketTest;

// Each row is served as a 200 answer and read by the same call. An entry that is not a positive
// whole number drops out alone, so [3, "4", " 5 ", "x", -1, 2.5, null] gives 3, 4, 5. A wrong
// shape around the entries fails the whole answer.
TEST_F(MyListingsClient, ListingIdsMayComeAsTextAndWhatIsNoIdIsLeftOut)
{
    const struct
    {
        const char* answer;
        std::optional<QList<qint64>> ids; // none: the parse error
    } cases[] = {
        { R"({"listing_ids": [3, "4", " 5 ", "x", -1, 2.5, null]})", QList<qint64> { 3, 4, 5 } },
        { R"({"listing_ids": []})", QList<qint64> {} },
        { R"({"ids": [3]})", std::nullopt },
        { R"({"listing_ids": "3"})", std::nullopt },
        { R"([3])", std::nullopt },
    };
    for (const auto& c : cases) {
        peerAnswering(200, c.answer);
        // A fresh optional per row, so the wait cannot be met by the answer of the row before.
        std::optional<APIResponse<QList<qint64>>> result;
        APIClient::sharedClient().myListingIDs([&](APIResponse<QList<qint64>> answer) { result = std::move(answer); });
        ASSERT_TRUE(arrives(result)) << c.answer;
        EXPECT_EQ(result->isSuccess(), c.ids.has_value()) << c.answer;
        // A row that failed against expectation is already reported above; the guard keeps value()
        // from being read on it.
        if (c.ids && result->isSuccess()) {
            EXPECT_EQ(result->value(), *c.ids) << c.answer;
        }
        // The path is exactly 16 characters long, so the cut leaves out whatever query follows it.
        EXPECT_EQ(peer.requests.last().target.left(16), QByteArray("/api/my_listings"));
    }
}

TEST_F(MyListingsClient, DraftsThatCannotBeReadAreLeftOutAndANewDraftIsPostedAStoredOnePut)
{
    // Two of the four entries survive: the one with id 2 and the one with the text id "3". The
    // object without an id and the bare 7 are dropped without failing the list.
    peerAnswering(200, R"({"drafts": [{"id": 2, "address": "A"}, {"address": "no id"}, 7, {"id": "3"}]})");
    std::optional<APIResponse<QList<ListingDraft>>> drafts;
    APIClient::sharedClient().listingDrafts([&](APIResponse<QList<ListingDraft>> answer) { drafts = std::move(answer); });
    ASSERT_TRUE(arrives(drafts));
    ASSERT_TRUE(drafts->isSuccess());
    ASSERT_EQ(drafts->value().size(), 2);
    EXPECT_EQ(drafts->value().at(1).id, 3);

    peerAnswering(201, R"({"id": 9, "status": "draft"})");
    // The id is left at its default, which is what makes the save below a POST.
    ListingDraft draft;
    draft.address = QStringLiteral("1 Harbor Way");
    std::optional<APIResponse<ListingDraft>> saved;
    APIClient::sharedClient().saveListingDraft(draft, [&](APIResponse<ListingDraft> answer) { saved = std::move(answer); });
    ASSERT_TRUE(arrives(saved));
    ASSERT_TRUE(saved->isSuccess());
    EXPECT_EQ(saved->value().id, 9);
    EXPECT_EQ(peer.requests.last().method, QByteArray("POST"));
    EXPECT_FALSE(QJsonDocument::fromJson(peer.requests.last().body).object().contains("id"));

    // With an id set, the same call becomes a PUT to that draft's own path.
    draft.id = 9;
    peerAnswering(422, R"({"success": false, "status": "422", "error": "Unknown feature"})");
    // Without the reset the first save's answer would satisfy the wait below.
    saved.reset();
    APIClient::sharedClient().saveListingDraft(draft, [&](APIResponse<ListingDraft> answer) { saved = std::move(answer); });
    ASSERT_TRUE(arrives(saved));
    EXPECT_EQ(peer.requests.last().method, QByteArray("PUT"));
    EXPECT_TRUE(peer.requests.last().target.startsWith("/api/listing_drafts/9"));
    ASSERT_FALSE(saved->isSuccess());
    EXPECT_EQ(saved->error().localizedDescription(), QStringLiteral("Unknown feature"));
}

TEST_F(MyListingsClient, APictureGoesUpAsJpegBytesWithTheTokenAndItsIdComesBack)
{
    signIn(QStringLiteral("secret-token"));
    peerAnswering(201, R"({"id": "12", "kind": "photo", "url": "x"})");
    // The length is given because the bytes are not plain text: four escaped bytes and the five of
    // " jpeg" make 9. The blank also ends the last hex escape.
    const QByteArray jpeg("\xFF\xD8\xFF\xE0 jpeg", 9);
    std::optional<APIResponse<qint64>> uploaded;
    APIClient::sharedClient().uploadListingDraftImage(
        4, true, jpeg, [&](APIResponse<qint64> answer) { uploaded = std::move(answer); });
    ASSERT_TRUE(arrives(uploaded));
    ASSERT_TRUE(uploaded->isSuccess());
    // The id arrives as the text "12" and is read as a number.
    EXPECT_EQ(uploaded->value(), 12);
    const auto& request = peer.requests.last();
    EXPECT_TRUE(request.target.startsWith("/api/listing_drafts/4/images?kind=floorplan"));
    EXPECT_EQ(request.header("content-type"), QByteArray("image/jpeg"));
    // The token is the whole header value, with no scheme word before it.
    EXPECT_EQ(request.header("authorization"), QByteArray("secret-token"));
    EXPECT_EQ(request.body, jpeg);

    peerAnswering(415, R"({"success": false, "status": "415", "error": "The picture must be a JPEG or a PNG"})");
    uploaded.reset();
    APIClient::sharedClient().uploadListingDraftImage(4, false, "GIF", [&](APIResponse<qint64> answer) { uploaded = std::move(answer); });
    ASSERT_TRUE(arrives(uploaded));
    ASSERT_FALSE(uploaded->isSuccess());
    EXPECT_EQ(uploaded->error().code, 415);
}

} // namespace
