// A listing's open-house badge: one rule (Property::openHouseBadge()) for every view of it, whatever answer
// it came in, and a check of the sources that no view words the badge past it.
#include "Veltmoor/Extension/VeltmoorDateFormatter.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/Results/ListingViewModel.h"
#include "Veltmoor/Tags/TagsViewModel.h"
#include "platform/core/Clock.h"

#include "support/SourceScan.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString past = QStringLiteral("2027-01-03T16:00:00.000Z");
const QString next = QStringLiteral("2027-01-17T16:00:00.000Z");
const QString later = QStringLiteral("2027-01-31T16:00:00.000Z");

// As a cluster's hits and the listing's own answer carry them, each with its end (an hour and a half on);
// the results list's answer carries the starts alone.
QJsonArray openHouseObjects()
{
    QJsonArray list;
    for (const QString& start : { later, past, next }) {
        const QString end = QDateTime::fromString(start, Qt::ISODateWithMs).addSecs(90 * 60).toString(Qt::ISODateWithMs);
        list.append(QJsonObject { { "start_time", start }, { "end_time", end } });
    }
    return list;
}

QJsonObject listingDoc(bool asObjects)
{
    QJsonObject doc { { "id", 122 }, { "address_with_unit", "122 Garrow Avenue #1B" }, { "status_code", 100 },
        { "sale_or_rental", "S" }, { "listing_price", 950000 } };
    if (asObjects)
        doc.insert("open_houses", openHouseObjects());
    else
        doc.insert("open_house_dates", QJsonArray { later, past, next });
    return doc;
}

class OpenHouseBadge : public ::testing::Test
{
protected:
    void SetUp() override { platform::Clock::setNow(QDateTime::fromString("2027-01-10T12:00:00Z", Qt::ISODate)); }
    void TearDown() override { platform::Clock::reset(); }
};

} // namespace

// Every road a listing comes by to a view (the results list, a cluster's cards and their search-index hits,
// a building's listings, the tagged items, a discussion's subject, the compare list's copy), each with the
// shape its answer has: every view badges the earliest open house still to come, the same text on each (its
// day and start, which every answer carries; not every one carries its end).
TEST_F(OpenHouseBadge, EveryRoadBadgesTheNextOpenHouseAlike)
{
    OpenHouse soonest(QJsonObject { { "start_time", next }, { "end_time", next } });
    ASSERT_EQ(Constants::Date::Formatter().openHouseTimeFormat(soonest).count(u'-'), 0);
    const QString expected = (QStringLiteral("OH: ") + Constants::Date::Formatter().openHouseTimeFormat(soonest)).toUpper();
    ASSERT_NE(expected, QStringLiteral("OH: "));
    const ListingViewModel results;
    const TagsViewModel tags;

    struct Road
    {
        const char* name;
        std::function<std::shared_ptr<Property>()> listing;
    };
    const QList<Road> roads {
        { "the results list (open_house_dates)", [] { return std::make_shared<Property>(listingDoc(false)); } },
        { "a listing's detail (open_houses)", [] { return std::make_shared<Property>(listingDoc(true)); } },
        { "a cluster's cards (a search-index hit's fields)",
            [] { return std::make_shared<Property>(listingDoc(true), true); } },
        { "a building's listings",
            [] {
                Building building(QJsonObject { { "id", 65 }, { "address", "65 Dunmere Place" },
                    { "active_and_in_contract_listings", QJsonArray { listingDoc(false) } } });
                return building.activeListings.value(0);
            } },
        { "the tagged items",
            [] {
                QJsonObject item = listingDoc(false);
                item.insert("type", "Listing");
                return Entity(item).property();
            } },
        { "a discussion's subject",
            [] {
                Conversation discussion(QJsonObject { { "id", "c1" }, { "is_property", true },
                    { "subject", listingDoc(true) } });
                return std::dynamic_pointer_cast<Property>(discussion.subject);
            } },
        { "the compare list's copy", [] { return std::make_shared<Property>(listingDoc(true))->copy(); } },
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const std::shared_ptr<Property> listing = road.listing();
        ASSERT_TRUE(listing);
        EXPECT_EQ(listing->openHouseBadge(), expected);
        EXPECT_EQ(results.openHouse(*listing), expected);
        EXPECT_EQ(tags.openHouse(Entity(listing)), expected);
    }

    // Once the next one has passed, the one after it; once all have, none. Without open houses of its own, the
    // service's own text; with neither, none.
    auto listing = std::make_shared<Property>(listingDoc(true), true);
    platform::Clock::setNow(QDateTime::fromString("2027-01-20T12:00:00Z", Qt::ISODate));
    OpenHouse after(QJsonObject { { "start_time", later }, { "end_time", later } });
    EXPECT_EQ(listing->openHouseBadge(),
        (QStringLiteral("OH: ") + Constants::Date::Formatter().openHouseTimeFormat(after)).toUpper());
    platform::Clock::setNow(QDateTime::fromString("2027-02-20T12:00:00Z", Qt::ISODate));
    EXPECT_EQ(listing->openHouseBadge(), std::nullopt);
    Property told(QJsonObject { { "id", 9 }, { "next_open_house", "Sun, Feb 21, 1 - 3 PM" } });
    EXPECT_EQ(told.openHouseBadge(), QStringLiteral("OH: SUN, FEB 21, 1 - 3 PM"));
    EXPECT_EQ(Property(QJsonObject { { "id", 10 } }).openHouseBadge(), std::nullopt);
}

// A view that words the badge from the listing's next-open-house text, or a reader that sets a listing's open
// houses past their setter, would badge one road and not another again. (The open-house list screen keeps a
// list of its own.)
TEST(OpenHouseBadgeSources, EveryViewTakesTheOneRule)
{
    static const QRegularExpression byPass(
        QStringLiteral(R"("OH: "|\bnextOpenHouse\b[^;]*toUpper|(?<!screen)(->|\.)\s*openHouses\s*=[^=])"));
    ASSERT_TRUE(testsupport::appSourcesFound());
    const QStringList found = testsupport::appSourceLinesMatching(byPass, QStringLiteral("Veltmoor/Models/Property.cpp"));
    EXPECT_TRUE(found.isEmpty()) << "an open-house badge past Property::openHouseBadge() or setOpenHouses():\n"
                                 << found.join(u'\n').toStdString();
}
