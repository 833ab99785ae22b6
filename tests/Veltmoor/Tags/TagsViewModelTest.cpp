// The tagged-items model: the page request, the page answer, the row texts of an item and the
// selection; the request against a recording peer and a page of listings and buildings from the stand-in.
#include "Veltmoor/Tags/TagsViewModel.h"

#include "Veltmoor/Models/Building.h"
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
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

using testsupport::LoopbackHttpServer;
using testsupport::StandInServer;

// Text that does not parse, or whose top level is not an object, comes back as an empty object. A
// slip in one of the literals below therefore shows up as missing keys, not as a parse error.
QJsonObject object(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

// A file that cannot be opened gives an empty array and no failure here, so it is up to the caller
// to check what came of the bytes.
QByteArray fixture(const QString& name)
{
    QFile file(testsupport::testDataPath(u"/tags/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps the order and the repeats of the list, so comparing against it also checks where an item
// was put and whether it was added twice.
QStringList ids(const QList<Entity>& entities)
{
    QStringList list;
    for (const Entity& e : entities)
        list << e.objectId();
    return list;
}

// One model runs through all rows, so each row starts from the entities the row before left
// behind. The rows cannot be reordered or run alone: the three ids expected for page 3 were
// gathered by the first two.
TEST(TagsViewModel, PageAnswersTable)
{
    struct Case
    {
        int page;
        const char* answer;
        int total;
        QStringList entities;
    };
    // The total is the sum of both counts, 12 + 3 = 15. In the second row 7 and null are not
    // objects and are passed over, so one id is appended. Twice 2147483647 does not fit an int and
    // the total stays at 2147483647. A count given as text or as a fraction adds 0.
    const QList<Case> cases {
        { 1, R"({"total_listings": 12, "total_buildings": 3, "taggables": [{"id": 1, "type": "Listing"},
            {"id": 501, "type": "Building"}]})",
            15, { "1", "501" } },
        // A later page appends, the same item twice included.
        { 2, R"({"total_listings": 12, "total_buildings": 3, "taggables": [{"id": 1, "type": "Listing"}, 7, null]})", 15,
            { "1", "501", "1" } },
        { 3, R"({"taggables": "none"})", 0, { "1", "501", "1" } },
        // Counts that do not add up within range are clamped.
        { 3, R"({"total_listings": 2147483647, "total_buildings": 2147483647})", 2147483647, { "1", "501", "1" } },
        { 3, R"({"total_listings": "12", "total_buildings": 1.5})", 0, { "1", "501", "1" } },
        // Page 1 replaces, also with nothing.
        { 1, R"({"total_listings": 0, "taggables": []})", 0, {} },
    };
    TagsViewModel model;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The answer is handed over directly, without a request, so the page number passed here is
        // what decides between replacing and appending.
        model.takeEntitiesAnswer(c.page, object(c.answer));
        EXPECT_EQ(model.totalEntities, c.total);
        EXPECT_EQ(ids(model.entities), c.entities);
    }
}

// The paging of the items: page after page until the server's count is reached, a failed page asked for
// again, and a restart back to page 1.
TEST(TagsViewModel, PagingTable)
{
    // The four things that can happen to the paging: it starts over, the next page is taken, that
    // page is answered, or it fails.
    enum class Step { restart, next, answered, failed };
    struct Case
    {
        Step step;
        int totalEntities; // the model's count when the step runs
        std::optional<int> page; // what takeNextPage gives
        int currentPage;
        int maxPage;
        bool fetching;
    };
    // Each row goes on from the one before. When page 2 fails, currentPage steps from 2 back to 1,
    // so the following next gives 2 once more instead of skipping to 3. Running past the end
    // leaves currentPage alone but puts maxPage back to 1.
    const QList<Case> cases {
        { Step::restart, 0, std::nullopt, 0, 1, true },
        { Step::next, 0, 1, 1, 1, true },
        // Page 1's count makes the pages: 120 items are three of fifty.
        { Step::answered, 120, std::nullopt, 1, 3, false },
        { Step::next, 120, 2, 2, 3, true },
        { Step::failed, 120, std::nullopt, 1, 3, false },
        { Step::next, 120, 2, 2, 3, true },
        { Step::answered, 120, std::nullopt, 2, 3, false },
        { Step::next, 120, 3, 3, 3, true },
        { Step::answered, 120, std::nullopt, 3, 3, false },
        // Past the last page the paging ends and asks for nothing.
        { Step::next, 120, std::nullopt, 3, 1, false },
        { Step::restart, 120, std::nullopt, 0, 1, true },
        { Step::next, 0, 1, 1, 1, true },
        // No items: no pages.
        { Step::answered, 0, std::nullopt, 1, 0, false },
        { Step::next, 0, std::nullopt, 1, 1, false },
        // A failure before any page stays at 0.
        { Step::restart, 0, std::nullopt, 0, 1, true },
        { Step::failed, 0, std::nullopt, 0, 1, false },
    };
    TagsViewModel model;
    int step = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(step++);
        // No answer is parsed in this test, so the count is set by hand. It has to be in place
        // before the step runs, because pageAnswered works out maxPage from it.
        model.totalEntities = c.totalEntities;
        // Stays empty unless the step is next, which is why the rows of the other steps expect
        // nullopt.
        std::optional<int> page;
        switch (c.step) {
        case Step::restart:
            // Raises the fetching flag before any page has been taken, and leaves maxPage at 1 so
            // that page 1 can be asked for while the count is still unknown.
            model.restartPaging();
            break;
        case Step::next:
            page = model.takeNextPage();
            break;
        case Step::answered:
            // Answers the page taken last; currentPage stays where it is and the fetching flag
            // drops.
            model.pageAnswered(model.currentPage);
            // An answered page also copies the count into totalEntitiesForSearch.
            EXPECT_EQ(model.totalEntitiesForSearch, c.totalEntities);
            break;
        case Step::failed:
            model.pageFailed();
            break;
        }
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(model.currentPage, c.currentPage);
        EXPECT_EQ(model.maxPage, c.maxPage);
        EXPECT_EQ(model.currentlyFetchingEntities, c.fetching);
    }
}

// One pair per tag by its current text, each encoded on its own; sort and order by key.
TEST(TagsViewModel, PageRequestParameters)
{
    TagsViewModel model;
    // The name given here and originalName differ on purpose: the names expected below hold "A&B
    // Lofts", so originalName is the one that goes out.
    Tag lofts(QStringLiteral("Lofts"));
    lofts.originalName = QStringLiteral("A&B Lofts");
    // Half of a surrogate pair is not a character and has no UTF-8 form. The last row expects such
    // a tag to be left out while the tag beside it is kept.
    const QString loneSurrogate = QString(QChar(0xDC00));
    struct Case
    {
        EntitySortingKey sort;
        QList<Tag> tags;
        const char* sortBy;
        const char* order;
        QStringList names;
    };
    // The sorting key decides both the column and the direction: priceHighestFirst gives price
    // with desc, statusCode gives status_code with asc. The second row has no tags, to see what
    // becomes of the key for them.
    const QList<Case> cases {
        { EntitySortingKey::priceHighestFirst, { lofts, Tag("Pool 2") }, "price", "desc", { "A&B Lofts", "Pool 2" } },
        { EntitySortingKey::statusCode, {}, "status_code", "asc", {} },
        { EntitySortingKey::dateAdded, { Tag(loneSurrogate), Tag("x=y#z") }, "created_at", "desc", { "x=y#z" } },
    };
    for (const Case& c : cases) {
        model.entitySortingKey = c.sort;
        const QVariantMap parameters = model.entitiesParameters(2, 50, c.tags, std::nullopt);
        EXPECT_EQ(parameters.value("current_page").toInt(), 2);
        EXPECT_EQ(parameters.value("page_size").toInt(), 50);
        EXPECT_EQ(parameters.value("sort_by").toString(), c.sortBy);
        EXPECT_EQ(parameters.value("order").toString(), c.order);
        // Without a type the key is absent altogether, not present with an empty value.
        EXPECT_FALSE(parameters.contains("type"));
        // The same goes for the tags: an empty list leaves the key out.
        EXPECT_EQ(parameters.contains("tags[]"), !c.names.isEmpty());
        EXPECT_EQ(parameters.value("tags[]").toStringList(), c.names);
    }
    // With a type given, the key carries it unchanged.
    EXPECT_EQ(model.entitiesParameters(1, 10, {}, QStringLiteral("Building")).value("type").toString(), "Building");
}

TEST(TagsViewModel, RowTextsOfAListingABuildingAndAnEmptyItem)
{
    TagsViewModel model;
    const Entity listing(object(R"({"id": 7, "type": "Listing", "address_with_unit": "12 Elm Street #4B",
        "listing_price": 950000, "status_code": 200, "num_bedrooms": 2})"));
    const Entity building(object(R"({"id": 501, "type": "Building", "display_name": "The Aster",
        "address": "200 Aster Avenue", "active_sales_count": 2, "average_sale_price": 1250000,
        "num_stories": 12, "num_units": 80, "year_built": 1931})"));
    // An item built from no JSON at all is neither a listing nor a building, so each text has to
    // cope with both being missing.
    const Entity empty;
    // These two stop the test if an item was not recognised, as the lines below dereference what
    // property() and building() return.
    ASSERT_TRUE(listing.property());
    ASSERT_TRUE(building.building());

    // For a listing the tagged row says what the plain listing row says. The qualified calls go
    // past the Entity versions to those of the base class, which take the property itself.
    EXPECT_EQ(model.address(listing), model.ListingViewModel::address(*listing.property()));
    EXPECT_EQ(model.price(listing), model.ListingViewModel::price(*listing.property()));
    EXPECT_EQ(model.bed(listing), model.ListingViewModel::bed(*listing.property()));
    // The average price belongs to buildings, so a listing gives none.
    EXPECT_FALSE(model.buildingAvgPrice(listing));
    const auto [label, text, background] = model.status(listing);
    // The row shows the status label in capitals. A status without a label stays without one, so
    // the upper-casing is done only when there is a text to change.
    std::optional<QString> expected = listing.property()->statusCode.labelText();
    if (expected)
        expected = expected->toUpper();
    EXPECT_EQ(label, expected);
    EXPECT_EQ(text, listing.property()->statusCode.textColor());
    EXPECT_EQ(background, listing.property()->statusCode.backgroundColor());

    const Building& b = *building.building();
    // The display name comes first and the address is used when there is none.
    EXPECT_EQ(model.address(building), b.displayName ? b.displayName : b.displayAddress);
    // A building fills the same columns with other facts: active listings in place of the price,
    // floors for bedrooms, units for bathrooms and the year built for the area. The average price
    // appears both as exclusive and as buildingAvgPrice.
    EXPECT_EQ(model.price(building), TagsViewModel::activeListingCount(b));
    EXPECT_EQ(model.bed(building), TagsViewModel::floors(b));
    EXPECT_EQ(model.bath(building), TagsViewModel::units(b));
    EXPECT_EQ(model.sqft(building), TagsViewModel::yearBuilt(b));
    EXPECT_EQ(model.exclusive(building), TagsViewModel::averagePrice(b));
    EXPECT_EQ(model.buildingAvgPrice(building), TagsViewModel::averagePrice(b));
    EXPECT_FALSE(model.openHouse(building));
    // A building has no status label.
    EXPECT_FALSE(std::get<0>(model.status(building)));

    // For the empty item each text is an absent value, not an empty string, so a caller can tell
    // that there is nothing to show.
    for (const auto& text : { model.address(empty), model.price(empty), model.bed(empty), model.bath(empty),
             model.sqft(empty), model.exclusive(empty), model.neighborhood(empty), model.propertyType(empty),
             model.openHouse(empty), model.buildingAvgPrice(empty) })
        EXPECT_FALSE(text);
    EXPECT_FALSE(model.priceAttributedSting(empty));
    // All three parts are absent together; the one check fails if even one of them holds a value.
    const auto [l, t, g] = model.status(empty);
    EXPECT_FALSE(l || t || g);
}

// A building's row names its type in words, as a listing's row does, never the service's number for it.
TEST(TagsViewModel, ABuildingsTypeIsNamedNotNumbered)
{
    TagsViewModel model;
    // Two codes, 530 and 550, share the words CO-OP. Code 100 gives no words of its own, so
    // building_type is used in capitals, and without building_type there is no type. The unknown
    // 9999 gives nothing either, while a code that is not a number is passed on as written, its
    // case unchanged.
    const struct {
        const char* json;
        std::optional<QString> type;
    } cases[] = {
        { R"({"id": 1, "type": "Building", "property_type_code": "540"})", QStringLiteral("CONDO") },
        { R"({"id": 2, "type": "Building", "property_type_code": "550"})", QStringLiteral("CO-OP") },
        { R"({"id": 3, "type": "Building", "property_type_code": "530"})", QStringLiteral("CO-OP") },
        { R"({"id": 4, "type": "Building", "property_type_code": "560"})", QStringLiteral("TOWNHOUSE") },
        { R"({"id": 5, "type": "Building", "property_type_code": "400"})", QStringLiteral("RENTAL") },
        { R"({"id": 6, "type": "Building", "property_type_code": "100", "building_type": "Commercial"})",
            QStringLiteral("COMMERCIAL") },
        { R"({"id": 7, "type": "Building", "property_type_code": "100"})", std::nullopt },
        { R"({"id": 8, "type": "Building", "property_type_code": "9999"})", std::nullopt },
        { R"({"id": 9, "type": "Building", "property_type_code": "Loft building"})", QStringLiteral("Loft building") },
        { R"({"id": 10, "type": "Building"})", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const Entity building(object(c.json));
        // The JSON has to have been taken as a building before its type text means anything.
        ASSERT_TRUE(building.building());
        EXPECT_EQ(model.propertyType(building), c.type);
    }
}

// A listing's row names its type, in the visible type's words or, for a kind they do not name (commercial,
// land, other), in the listing's own: never the neighbourhood alone.
TEST(TagsViewModel, AListingsTypeIsNamedForEveryKind)
{
    TagsViewModel model;
    // With "R" a Co-op becomes CO-OP RENTAL, but Rental does not become RENTAL RENTAL and Other
    // stays OTHER. A type made of blanks counts as no type, just like a missing one.
    const struct {
        const char* json;
        std::optional<QString> type;
    } cases[] = {
        { R"({"id": 1, "type": "Listing", "property_type": "Condo", "sale_or_rental": "S"})", QStringLiteral("CONDO") },
        { R"({"id": 2, "type": "Listing", "property_type": "Co-op", "sale_or_rental": "R"})",
            QStringLiteral("CO-OP RENTAL") },
        { R"({"id": 3, "type": "Listing", "property_type": "Rental", "sale_or_rental": "R"})", QStringLiteral("RENTAL") },
        { R"({"id": 4, "type": "Listing", "property_type": "Commercial", "sale_or_rental": "S"})",
            QStringLiteral("COMMERCIAL") },
        { R"({"id": 5, "type": "Listing", "property_type": "Land", "sale_or_rental": "S"})", QStringLiteral("LAND") },
        { R"({"id": 6, "type": "Listing", "property_type": "Other", "sale_or_rental": "R"})", QStringLiteral("OTHER") },
        { R"({"id": 7, "type": "Listing", "property_type": "  "})", std::nullopt },
        { R"({"id": 8, "type": "Listing"})", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const Entity listing(object(c.json));
        ASSERT_TRUE(listing.property());
        EXPECT_EQ(model.propertyType(listing), c.type);
    }
}

TEST(TagsViewModel, BuildingTextsTable)
{
    struct Case
    {
        qint64 active;
        double average;
        QString activeText;
        bool attributed;
        bool averageText;
    };
    // One active listing takes the singular and 12 the plural, while 0 has no attributed text. An
    // average of 0 or below, such as -3, is treated as no average.
    const QList<Case> cases {
        { 0, 0, "", false, false },
        { 1, 500000, "1 ACTIVE LISTING", true, true },
        { 12, -3, "12 ACTIVE LISTINGS", true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active);
        // Built from an empty object, the building has just the two values set below.
        Building building { QJsonObject() };
        building.activeSalesCount = c.active;
        building.averageSalePrice = c.average;
        EXPECT_EQ(TagsViewModel::activeListingCount(building), c.activeText);
        EXPECT_EQ(TagsViewModel::activeListingCountAttributedSting(building).has_value(), c.attributed);
        EXPECT_EQ(TagsViewModel::averagePrice(building).has_value(), c.averageText);
        // numStories was never set, so there is no floors text.
        EXPECT_FALSE(TagsViewModel::floors(building));
    }
    // Unlike the listing count, floors and units have no singular: a value of 1 still reads "1
    // FLOORS" and "1 UNITS".
    Building tower { QJsonObject() };
    tower.numStories = 1;
    tower.numUnits = 1;
    tower.yearBuilt = 1999;
    // Has to be above 0, because the last check dereferences both average texts without asking
    // whether they exist.
    tower.averageSalePrice = 1250000;
    EXPECT_EQ(TagsViewModel::floors(tower), "1 FLOORS");
    EXPECT_EQ(TagsViewModel::units(tower), "1 UNITS");
    EXPECT_EQ(TagsViewModel::yearBuilt(tower), "BUILDING 1999");
    EXPECT_EQ(TagsViewModel::averagePriceAttributedSting(tower)->string(), *TagsViewModel::averagePrice(tower) + " AVG PRICE");
}

TEST(TagsViewModel, SelectionAndAddedTags)
{
    TagsViewModel model;
    int reloads = 0;
    // Counts how often the model asks its screen to reload.
    model.reloadClosure = [&reloads] { ++reloads; };
    QList<Entity> items { Entity(object(R"({"id": 1, "type": "Listing"})")),
        Entity(object(R"({"id": 501, "type": "Building"})")) };
    // Selecting two items causes one reload for the whole list, not one for each item. The flags
    // are written into the caller's own list, which is why it is passed as a variable and read
    // back below.
    model.setEntities(items, true);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(items[0].isSelected && items[1].isSelected);
    EXPECT_EQ(model.numberOfHashedSelections(), 2);
    model.updateHashedID(QStringLiteral("99"), true);
    // The model's hashed ids and the isSelected flags on the items are separate state. Clearing
    // with an empty list empties the ids, 99 included, but reaches no item, so items[0] keeps its
    // flag.
    QList<Entity> none;
    model.clearHashedSelectedEntities(none);
    // Adding 99 and clearing everything bring one further reload between them.
    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(model.numberOfHashedSelections(), 0);
    EXPECT_TRUE(items[0].isSelected);

    // Added out of order, the tags are read back sorted by name.
    model.addTag(Tag(QStringLiteral("zoo")));
    model.addTag(Tag(QStringLiteral("Alpha")));
    model.addTag(Tag(QStringLiteral("beta")));
    QStringList names;
    for (const Tag& t : model.tags())
        names << t.name;
    EXPECT_EQ(names, (QStringList { "Alpha", "beta", "zoo" }));
}

// Starts each test signed in, with the client pointed at a local server that records the requests
// it gets. Tests that need real data put the address of a StandInServer in its place.
class TagsViewModelCalls : public networktest::NetworkTestBase
{
protected:
    // The base sets up first. The root URL is static on APIClient, so it is set anew for each
    // test.
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        signIn(QStringLiteral("token"));
        APIClient::setRootURL(recorder.rootURL());
    }

    // As a member it exists before SetUp asks for its URL and stays until the fixture goes.
    LoopbackHttpServer recorder;
};

TEST_F(TagsViewModelCalls, TheRequestCarriesOnePairPerTag)
{
    // The answer is put in place before the request is made, so there is something to send back
    // when it arrives.
    recorder.answer(200, R"({"total_listings": 1, "taggables": [{"id": 9, "type": "Listing"}]})");
    TagsViewModel model;
    model.entitySortingKey = EntitySortingKey::priceLowestFirst;
    Tag lofts(QStringLiteral("Lofts"));
    lofts.originalName = QStringLiteral("A&B Lofts");
    int success = 0;
    int errors = 0;
    model.fetchEntities(1, { lofts, Tag(QStringLiteral("Pool=1")) }, [&] { ++success; },
        [&](const platform::Error&) { ++errors; });
    // Waits for either outcome, so an error ends the wait and shows in the next line instead of
    // running into the time limit.
    ASSERT_TRUE(testsupport::waitUntil([&] { return success + errors > 0; }));
    EXPECT_EQ(success, 1);
    EXPECT_EQ(ids(model.entities), QStringList { "9" });
    // This is the target as it went over the wire, still percent-encoded. Decoding it first would
    // hide the difference between an encoded and a bare "&".
    const QString target = QString::fromLatin1(recorder.requests.last().target);
    EXPECT_TRUE(target.startsWith("/api/v3/tags/items?")) << target.toStdString();
    // The brackets become %5B%5D, "&" becomes %26, the space %20 and "=" %3D. A bare "&" in the
    // first tag would end its value after "A" and start a new parameter.
    EXPECT_TRUE(target.contains("tags%5B%5D=A%26B%20Lofts&tags%5B%5D=Pool%3D1")) << target.toStdString();
    EXPECT_TRUE(target.contains("sort_by=price")) << target.toStdString();
    EXPECT_TRUE(target.contains("order=asc")) << target.toStdString();
    EXPECT_TRUE(target.contains("page_size=50")) << target.toStdString();
    // Exactly two pairs, so neither tag was sent twice or joined with the other.
    EXPECT_EQ(target.count("tags%5B%5D="), 2);
}

TEST_F(TagsViewModelCalls, AFailedOrCancelledPageChangesNothing)
{
    TagsViewModel model;
    // Gives the model one item and a total of 1 to lose, without a request.
    model.takeEntitiesAnswer(1, object(R"({"total_listings": 1, "taggables": [{"id": 9, "type": "Listing"}]})"));

    recorder.answer(500, R"({"status": 500, "error": "down"})");
    int success = 0;
    int errors = 0;
    model.fetchEntities(1, { Tag(QStringLiteral("A")) }, [&] { ++success; }, [&](const platform::Error&) { ++errors; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return success + errors > 0; }));
    // Lets everything still under way arrive, so a second or late call would be counted before the
    // checks.
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(success, 0);

    // Applied, this answer would empty the list, as page 1 replaces. The id 9 still being there at
    // the end shows that it was not.
    recorder.answer(200, R"({"total_listings": 0, "taggables": []})");
    errors = 0;
    APIClient::RequestHandle request = model.fetchEntities(
        1, { Tag(QStringLiteral("A")) }, [&] { ++success; }, [&](const platform::Error&) { ++errors; });
    // Cancelling goes through the handle, so the test stops here if none was returned.
    ASSERT_TRUE(request);
    request->cancel();
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_EQ(success, 0);
    // Cancelling may or may not be told as an error; both are accepted, as long as it is told at
    // most once.
    EXPECT_LE(errors, 1);
    EXPECT_EQ(ids(model.entities), QStringList { "9" });
    EXPECT_EQ(model.totalEntities, 1);
}

// The page request the model holds for its screen: a page asked for again is heard alone, a cancelled
// one tells its completion at once and nothing after, a failure goes to the completion or else is
// reported, and a model that goes with a page out hears nothing of it.
TEST_F(TagsViewModelCalls, OnlyThePageRequestOutIsHeardAndNothingOnceTheModelGoes)
{
    StandInServer server;
    ASSERT_TRUE(server.isRunning());
    const StandInServer::Account account = server.createUser(QJsonObject { { "email", "ann@example.com" } });
    // The client has to act as an account this server knows, so the token from SetUp gives way to
    // the one the server issued.
    auto user = std::make_shared<User>(account.user);
    user->setAuthToken(account.token);
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    APIClient::setRootURL(server.rootURL());
    const QString items = QStringLiteral("/api/v3/tags/items");
    // Ten minutes, far longer than the test runs, so a request stays out until settled() clears
    // the fault.
    const QJsonObject held { { "delay_ms", 600000 } }; // until cleared
    const QList<Tag> tags { Tag(QStringLiteral("A")) };

    // Counts what reaches each of the ways a page request can report, so that silence can be
    // checked as well as calls.
    struct Heard
    {
        int answered = 0;
        int failed = 0;
        int unheard = 0;
        QList<bool> completions;
    };
    // The handlers keep a reference to heard, so each block settles its requests before heard goes
    // out of scope.
    const auto handlersFor = [](Heard& heard) {
        TagsViewModel::PageHandlers handlers;
        handlers.answered = [&heard](int) { ++heard.answered; };
        handlers.failed = [&heard] { ++heard.failed; };
        handlers.unheardFailure = [&heard](const platform::Error&) { ++heard.unheard; };
        return handlers;
    };
    const auto completionFor = [](Heard& heard) { return [&heard](bool done) { heard.completions.append(done); }; };
    // The order matters: the faults are cleared first, or the wait would sit behind a held answer.
    // The posted work runs last, because handlers may be called from it.
    const auto settled = [&server] {
        server.clearFaults();
        return testsupport::waitUntilAnswersAreIn() && testsupport::runPostedSoFar();
    };

    {
        SCOPED_TRACE("asked again");
        TagsViewModel model;
        Heard first;
        Heard second;
        server.setFault(items, held);
        model.requestEntitiesPage(1, tags, completionFor(first), handlersFor(first));
        // The second request for the same page takes the place of the first while that one is
        // still held.
        model.requestEntitiesPage(1, tags, completionFor(second), handlersFor(second));
        ASSERT_TRUE(settled());
        // The first request hears nothing at all, not even a completion saying that it was
        // replaced.
        EXPECT_EQ(first.answered + first.failed + int(first.completions.size()), 0);
        EXPECT_EQ(second.answered, 1);
        EXPECT_EQ(second.completions, QList<bool> { true });
        EXPECT_FALSE(model.hasEntitiesRequestInFlight());
    }
    {
        SCOPED_TRACE("cancelled");
        TagsViewModel model;
        Heard heard;
        server.setFault(items, held);
        // Raises currentlyFetchingEntities, so that the check after the cancel sees it drop.
        model.restartPaging();
        model.requestEntitiesPage(1, tags, completionFor(heard), handlersFor(heard));
        ASSERT_TRUE(model.hasEntitiesRequestInFlight());
        model.cancelEntitiesRequest();
        // The event loop has not run since the cancel, so the completion was called from within
        // it. A cancelled request completes with true; false is kept for a failure.
        EXPECT_EQ(heard.completions, QList<bool> { true });
        EXPECT_FALSE(model.hasEntitiesRequestInFlight());
        EXPECT_FALSE(model.currentlyFetchingEntities);
        ASSERT_TRUE(settled());
        EXPECT_EQ(heard.answered + heard.failed, 0);
        EXPECT_EQ(heard.completions.size(), 1);
    }
    for (const bool withCompletion : { true, false }) {
        SCOPED_TRACE(withCompletion ? "failed, a completion waiting" : "failed, nobody waiting");
        TagsViewModel model;
        Heard heard;
        server.setFault(items, QJsonObject { { "status", 500 } });
        // An empty function is how a caller says that it does not wait for the page.
        model.requestEntitiesPage(1, tags, withCompletion ? completionFor(heard) : std::function<void(bool)>(),
            handlersFor(heard));
        ASSERT_TRUE(testsupport::waitUntil([&] { return heard.failed > 0; }));
        ASSERT_TRUE(settled());
        EXPECT_EQ(heard.failed, 1);
        EXPECT_EQ(heard.answered, 0);
        EXPECT_EQ(heard.completions, withCompletion ? QList<bool> { false } : QList<bool>());
        // The failed handler runs in both rounds, but the error itself goes to unheardFailure only
        // when no completion was there to be told false.
        EXPECT_EQ(heard.unheard, withCompletion ? 0 : 1);
    }
    {
        SCOPED_TRACE("the model goes");
        // Held by pointer so that it can be destroyed while its request is still out.
        auto model = std::make_unique<TagsViewModel>();
        Heard heard;
        server.setFault(items, held);
        model->requestEntitiesPage(1, tags, completionFor(heard), handlersFor(heard));
        model.reset();
        ASSERT_TRUE(settled());
        EXPECT_EQ(heard.answered + heard.failed + heard.unheard + int(heard.completions.size()), 0);
    }
}

TEST_F(TagsViewModelCalls, APageOfListingsAndBuildingsFromTheStandIn)
{
    StandInServer server;
    ASSERT_TRUE(server.isRunning());
    // Listings and buildings are loaded before the tagging below, which refers to them by id.
    ASSERT_EQ(server.request("POST", "/__admin/listings", fixture("listings.json")).status, 200);
    ASSERT_EQ(server.request("POST", "/__admin/buildings", fixture("buildings.json")).status, 200);
    const StandInServer::Account account
        = server.createUser(QJsonObject { { "email", "ann@example.com" }, { "first_name", "Ann" } });
    auto user = std::make_shared<User>(account.user);
    user->setAuthToken(account.token);
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    APIClient::setRootURL(server.rootURL());
    // Tags two listings and one building with the same text, so a single page has to bring back
    // both kinds.
    for (const auto& [type, id] : QList<std::pair<QString, int>> { { "Listing", 101 }, { "Listing", 103 }, { "Building", 501 } }) {
        // The id is sent as text, although the list above holds numbers.
        const QJsonObject body { { "tag",
            QJsonObject { { "type", type }, { "id", QString::number(id) }, { "tags", QJsonArray { "A&B Lofts" } } } } };
        ASSERT_EQ(server.request("POST", "/tags/add_tag", QJsonDocument(body).toJson(QJsonDocument::Compact),
                          { { "authorization", account.token.toUtf8() } })
                      .status,
            200);
    }
    TagsViewModel model;
    int success = 0;
    int errors = 0;
    model.fetchEntities(1, { Tag(QStringLiteral("A&B Lofts")) }, [&] { ++success; },
        [&](const platform::Error&) { ++errors; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return success + errors > 0; }));
    ASSERT_EQ(success, 1);
    EXPECT_EQ(model.totalEntities, 3);
    ASSERT_EQ(model.entities.size(), 3);
    int listings = 0;
    int buildings = 0;
    // Whatever is not purely a building counts as a listing, so an item that was neither or both
    // would upset the counts of 2 and 1.
    for (const Entity& e : model.entities)
        (e.building() && !e.property() ? buildings : listings) += 1;
    EXPECT_EQ(listings, 2);
    EXPECT_EQ(buildings, 1);

    // A page past the end appends nothing.
    success = 0;
    // Pages hold 50 items and there are three, so page 2 is empty. As a later page it adds to the
    // list and must not replace it.
    model.fetchEntities(2, { Tag(QStringLiteral("A&B Lofts")) }, [&] { ++success; },
        [&](const platform::Error&) { ++errors; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return success > 0; }));
    EXPECT_EQ(model.entities.size(), 3);
}

} // namespace
