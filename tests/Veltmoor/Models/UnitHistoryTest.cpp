/*
 * Checks how a unit's sales histories are read from JSON and how each activity in them is worded
 * for display. The fixture tests take the same parsed list and look up histories and activities by
 * position, so they depend on both the fixture's contents and the order the parser gives. The
 * tables at the end build single activities from literal JSON to pin the percentage caption and
 * the price text.
 */
#include "Veltmoor/Models/History.h"

#include "ModelFixtures.h"

#include <gtest/gtest.h>

using namespace modelfixtures;

namespace {

// Steps down the nested keys to the sales array. A missing key yields an empty object or array and
// not an error, so a mismatch shows up only as a short list; the tests therefore assert the size
// before they index.
QList<History> sales()
{
    const QJsonObject unit = load("unit_history.json").toObject().value(History::kUnit).toObject();
    return History::parseUnitHistories(
        unit.value(History::kUnitHistory).toObject().value(History::kUnitSales).toArray());
}

Activity activity(const char* json)
{
    return Activity(object(json));
}

} // namespace

TEST(History, ReadsTheUnitsHistoriesLastFirst)
{
    ASSERT_TRUE(devicePinned);
    const QList<History> histories = sales();
    ASSERT_EQ(histories.size(), 3); // the text element is skipped

    const History& bare = histories.at(0);
    EXPECT_EQ(bare.sortDate, QString());
    EXPECT_EQ(bare.date, std::nullopt); // no date, never "now"
    EXPECT_TRUE(bare.listingInfos.isEmpty());
    EXPECT_TRUE(bare.activities.isEmpty());
    EXPECT_EQ(bare.listingID(), std::nullopt);
    EXPECT_EQ(bare.listingName(), std::nullopt);

    const History& second = histories.at(1);
    EXPECT_EQ(second.sortDate, QStringLiteral("2019-03-07"));
    EXPECT_EQ(second.date, newYork(2019, 3, 7)); // a day alone is local midnight
    EXPECT_EQ(second.listingInfos,
        (QList<ListingInfo> { ListingInfo(object(R"({"id": 0, "text": ""})")),
            ListingInfo(object(R"({"id": 103, "text": "Second"})")) }));
    // The identifier and the name come from the first listing info, so the answer is 0 although
    // the next one holds 103.
    EXPECT_EQ(second.listingID(), 0); // the identifier was text
    EXPECT_EQ(second.listingName(), QString()); // empty, not absent
    ASSERT_EQ(second.activities.size(), 1);

    const History& first = histories.at(2);
    EXPECT_EQ(first.date, newYork(2012, 4, 2, 12, 0));
    EXPECT_EQ(first.listingID(), 101);
    EXPECT_EQ(first.listingName(), QStringLiteral("Unit 12B, first sale"));
    // Activities are also held last first, so the sale is at index 0 and the original listing at
    // the end.
    QStringList titles;
    for (const Activity& event : first.activities)
        titles.append(event.tilteString());
    EXPECT_EQ(titles, (QStringList { "Sold", "Price cut", "Listed" }));

    EXPECT_TRUE(History::parseUnitHistories(QJsonArray {}).isEmpty());
}

TEST(Activity, RowTexts)
{
    const QList<History> histories = sales();
    ASSERT_EQ(histories.size(), 3);
    // A reference into histories, which must stay in scope as long as the activities below are
    // used.
    const QList<Activity>& events = histories.at(2).activities;
    ASSERT_EQ(events.size(), 3);

    const Activity& sold = events.at(0);
    EXPECT_EQ(sold.dateString(), QStringLiteral("8/20/12"));
    EXPECT_EQ(sold.priceString(), QStringLiteral("$1,050,000"));
    EXPECT_EQ(sold.percentChangeText(), QStringLiteral("0.4545% over list"));
    EXPECT_EQ(sold.isPercentChangeIncrease(), true);
    EXPECT_FALSE(sold.isTerminus);

    const Activity& cut = events.at(1);
    EXPECT_EQ(cut.time, QStringLiteral("2012-06-10"));
    EXPECT_EQ(cut.date, newYork(2012, 6, 10));
    EXPECT_EQ(cut.dateString(), QStringLiteral("6/10/12"));
    // The caption carries no sign: its words say "below", and the direction is told separately by
    // isPercentChangeIncrease.
    EXPECT_EQ(cut.percentChangeText(), QStringLiteral("5.0% below asking"));
    EXPECT_EQ(cut.isPercentChangeIncrease(), false);

    const Activity& listed = events.at(2);
    EXPECT_TRUE(listed.isTerminus);
    ASSERT_EQ(listed.numberOfLinks(), 1);
    EXPECT_EQ(listed.links(0)->text, QStringLiteral("Listing"));
    EXPECT_EQ(listed.links(0)->urlString, QStringLiteral("https://listings.example/101"));
    // An index outside the list, past the end or negative, gives nothing, so callers need no range
    // check of their own.
    EXPECT_EQ(listed.links(1), std::nullopt);
    EXPECT_EQ(listed.links(-1), std::nullopt);
    EXPECT_EQ(listed.percentChangeText(), std::nullopt);
    EXPECT_EQ(listed.isPercentChangeIncrease(), std::nullopt);

    // Mistyped values keep the defaults; a time that is no date gives no date text.
    const Activity& odd = histories.at(1).activities.at(0);
    EXPECT_EQ(odd.price, 0);
    EXPECT_EQ(odd.title, QString());
    EXPECT_EQ(odd.time, QStringLiteral("March 7"));
    EXPECT_EQ(odd.date, std::nullopt);
    EXPECT_EQ(odd.dateString(), std::nullopt);
    ASSERT_EQ(odd.numberOfLinks(), 1); // the text element is skipped
    // A link without a readable text is still kept for its address.
    EXPECT_EQ(odd.links(0)->text, std::nullopt);
    EXPECT_EQ(odd.links(0)->urlString, QStringLiteral("https://x.example"));
}

TEST(Activity, PercentChangeCaption)
{
    // The caption needs both a nonzero number and a text; the direction needs the number alone. So
    // 0 gives no caption but counts as an increase, and -2 without a text gives no caption but a
    // decrease. The number loses its sign and shows at least one decimal: 5 becomes "5.0%", -3.5
    // becomes "3.5%" and 12.25 stays as it is. A number sent as text counts as missing for both.
    const struct
    {
        const char* json;
        std::optional<QString> text;
        std::optional<bool> increase;
    } cases[] = {
        { R"({"pct_change": 5, "pct_change_text": "T"})", QStringLiteral("5.0% T"), true },
        { R"({"pct_change": 12.25, "pct_change_text": "T"})", QStringLiteral("12.25% T"), true },
        { R"({"pct_change": -3.5, "pct_change_text": "T"})", QStringLiteral("3.5% T"), false },
        { R"({"pct_change": 0.1, "pct_change_text": "T"})", QStringLiteral("0.1% T"), true },
        { R"({"pct_change": 0, "pct_change_text": "T"})", std::nullopt, true },
        { R"({"pct_change": -2})", std::nullopt, false },
        { R"({"pct_change_text": "T"})", std::nullopt, std::nullopt },
        { R"({"pct_change": "5", "pct_change_text": "T"})", std::nullopt, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const Activity event = activity(c.json);
        EXPECT_EQ(event.percentChangeText(), c.text);
        EXPECT_EQ(event.isPercentChangeIncrease(), c.increase);
    }
}

TEST(Activity, PriceText)
{
    // Prices show in whole dollars, so 1045000.4 gives "$1,045,000". A missing price and one sent
    // as text both read as 0 and show "$0", which makes them look the same as a real price of
    // zero.
    const struct
    {
        const char* json;
        const char* text;
    } cases[] = {
        { R"({"price": 1250000})", "$1,250,000" },
        { R"({"price": 1045000.4})", "$1,045,000" },
        { R"({"price": 0})", "$0" },
        { R"({"price": "1250000"})", "$0" },
        { "{}", "$0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(activity(c.json).priceString(), QString::fromLatin1(c.text));
    }
}
