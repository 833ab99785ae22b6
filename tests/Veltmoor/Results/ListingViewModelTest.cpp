// The results list's view model: which pages may be asked for, one request at a time against the
// stand-in server, the selection kept by identifier, and the texts of a listing row.
#include "Veltmoor/Results/ListingViewModel.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/MapPropertyItem.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Tags/BaseTagsVewModel.h"
#include "Veltmoor/Tags/Tag.h"
#include "Veltmoor/User/Brokerage.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/net/UrlError.h"
#include "platform/core/Clock.h"
#include "Veltmoor/Models/OpenHouse.h"
#include "Veltmoor/Extension/VeltmoorDateFormatter.h"
#include "Veltmoor/Constants/ConstantsValues.h"

#include "platform/net/HttpActivity.h"
#include "support/LoopbackHttpServer.h"
#include "support/NetworkTestSupport.h"
#include "support/PostedWork.h"
#include "support/StandInServer.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QTimeZone>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// A listing with only an identifier, which is all the selection needs to tell one from another.
std::shared_ptr<Property> listing(const QString& id)
{
    auto property = std::make_shared<Property>();
    property->setObjectId(id);
    return property;
}

// Makes a user the current one in the shared manager, replacing whoever was signed in. The default
// brokerage "7" is text, yet has to match the number 7 a listing holds. A `shortName` of nullopt
// leaves the key out of the JSON altogether, which is not the same as sending an empty name.
void signInAs(Role role, const QString& brokerageId = QStringLiteral("7"),
    std::optional<QString> shortName = QStringLiteral("VLT"))
{
    auto user = std::make_shared<User>(
        QJsonObject { { QStringLiteral("id"), 1 }, { QStringLiteral("email"), QStringLiteral("a@b.c") },
            { QStringLiteral("first_name"), QStringLiteral("Ann") } });
    user->setRole(role);
    QJsonObject brokerage { { QStringLiteral("id"), brokerageId } };
    if (shortName)
        brokerage.insert(QStringLiteral("short_name"), *shortName);
    user->setBrokerage(std::make_shared<Brokerage>(brokerage));
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
}

// Row texts are written for an English-speaking market whatever the machine's locale.
class ListingTexts : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override
    {
        QLocale::setDefault(m_saved);
        NetworkTestBase::TearDown();
    }

private:
    // A default-constructed QLocale takes the current default, and the fixture is constructed
    // before SetUp() runs, so this holds the locale in force before the switch to en_US.
    // TearDown() puts it back for later tests.
    QLocale m_saved;
};

} // namespace

TEST(ListingViewModelPaging, PageOneAlwaysThenUpToTheCount)
{
    struct Case
    {
        qint64 totalPages;
        qint64 page;
        bool allowed;
    };
    // Page 1 passes whatever the count; any other page must lie between 2 and the count. With
    // three pages, 3 is allowed and 4 is not, and 0 and -1 are refused although they are below the
    // count.
    const Case cases[] = {
        { 3, 1, true },
        { 3, 2, true },
        { 3, 3, true },
        { 3, 4, false },
        { 3, 0, false },
        { 3, -1, false },
        // A new search asks for its first page while the count is the previous (empty) search's.
        { 0, 1, true },
        { 0, 2, false },
        // No count known yet: every page.
        { std::numeric_limits<qint64>::max(), 5000, true },
    };
    for (const Case& c : cases) {
        ListingViewModel model;
        model.totalPages = c.totalPages;
        EXPECT_EQ(model.canRetrievePage(c.page), c.allowed) << c.totalPages << " " << c.page;
    }
}

TEST(ListingViewModelPaging, RefusedPagesAndMissingSearchesCompleteAtOnce)
{
    ListingViewModel model;
    model.totalPages = 3;
    // Two separate reasons to refuse: page 4 is past the count of 3 though its search exists,
    // while page 2 is within the count but has no search.
    for (auto [page, search] :
        { std::pair { 4, std::make_shared<SearchModel>() }, std::pair { 2, std::shared_ptr<SearchModel>() } }) {
        int calls = 0;
        std::optional<platform::Error> error;
        // Capturing locals by reference works because the completion is expected to run before
        // retrievePage() returns. The checks below follow with no waiting, so a completion
        // delivered later would fail them.
        model.retrievePage(page, std::nullopt, search, [&](APIResponse<SearchResults> response) {
            ++calls;
            if (response.isError())
                error = response.error();
        });
        EXPECT_EQ(calls, 1);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain, QStringLiteral("ERROR: Could not retrieve page"));
        EXPECT_EQ(error->code, 0);
        // A refusal must not leave the model marked as busy, since no answer will ever come to
        // clear the mark.
        EXPECT_FALSE(model.isRequestRunning());
    }
}

TEST(ListingViewModelGroup, IdentifiersFollowTheItemsAndSkipThoseWithout)
{
    ListingViewModel model;
    QList<std::shared_ptr<MapPropertyItem>> items;
    // The null value stands for an item with no "id" key at all. The text "12" is read as a
    // number, "x" cannot be and is skipped, so five items give the three identifiers 11, 12 and 13
    // in their original order.
    for (const QJsonValue& id : { QJsonValue(11), QJsonValue(), QJsonValue(QStringLiteral("12")),
             QJsonValue(QStringLiteral("x")), QJsonValue(13) }) {
        QJsonObject raw;
        if (!id.isNull())
            raw.insert(QStringLiteral("id"), id);
        items << std::make_shared<MapPropertyItem>(raw);
    }
    model.setAnnotationProperties(items);
    EXPECT_EQ(model.annotationPropertyIDs(), (QList<qint64> { 11, 12, 13 }));
    // Setting a new list replaces the identifiers instead of adding to them, so an empty list
    // leaves none.
    model.setAnnotationProperties({});
    EXPECT_TRUE(model.annotationPropertyIDs().isEmpty());
}

TEST(ListingViewModelSelection, KeysAndFlagsMoveTogether)
{
    ListingViewModel model;
    int reloads = 0;
    // Counts list refreshes. One is expected for each setProperties() call, including those that
    // change nothing, so the total tracks calls and not changes.
    model.reloadClosure = [&] { ++reloads; };
    const auto a = listing(QStringLiteral("1")), b = listing(QStringLiteral("2")), c = listing(QStringLiteral("3"));

    model.setProperties({ a }, true);
    // Selecting the same listing twice keeps one key: the selection is a set by identifier, not a
    // tally.
    model.setProperties({ a }, true);
    EXPECT_EQ(model.numberOfHashedSelections(), 1);
    EXPECT_TRUE(a->isSelected);
    model.setProperties({ b }, false); // not selected: nothing changes, still one reload
    EXPECT_EQ(reloads, 3);
    EXPECT_EQ(model.numberOfHashedSelections(), 1);
    model.setProperties({}, true);
    EXPECT_EQ(reloads, 4);

    // Selected as c then a, but read back from the list b, a, c as a then c: the order comes from
    // the list passed in, not from the order of selection. `a` was already selected and is not
    // counted twice.
    model.setProperties({ c, a }, true);
    // In list order, skipping selected keys that are not in the list; the records themselves.
    const QList<std::shared_ptr<Property>> selected = model.getSelectedProperties({ b, a, c });
    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(selected[0], a);
    EXPECT_EQ(selected[1], c);
    EXPECT_EQ(model.getSelectedProperties({ b }).size(), 0);
    const QList<std::shared_ptr<Property>> copies = model.copySelectedProperties({ a, b, c });
    ASSERT_EQ(copies.size(), 2);
    // Compares pointers: a copy is a different object carrying the same identifier, so a change to
    // it leaves the listed record alone.
    EXPECT_NE(copies[0], a);
    EXPECT_EQ(copies[0]->objectId(), QStringLiteral("1"));
    EXPECT_EQ(model.getSelectedEntities({ a, b, c }).size(), 2);

    // Clearing with a list that lacks a selected listing still empties the whole selection.
    reloads = 0;
    // Both `a` and `c` are selected here but only `a` is passed. The count still drops to 0, and
    // the whole clearing costs a single reload.
    model.clearHashedSelectedProperties({ a });
    EXPECT_EQ(model.numberOfHashedSelections(), 0);
    EXPECT_FALSE(a->isSelected);
    EXPECT_EQ(reloads, 1);
}

// A tag is a duplicate only if both name and context match. Of the four tags given, the second
// "Park" with context "tag" goes, while "Park" with context "system" stays. The rest keep the
// order in which they were first met.
TEST(ListingViewModelTags, UniqueTagsByNameAndContext)
{
    auto tagged = [](std::initializer_list<std::pair<const char*, const char*>> tags) {
        auto property = std::make_shared<Property>();
        TagList list;
        for (const auto& [name, context] : tags)
            list << std::make_shared<Tag>(*Tag::fromRawData(QJsonObject { { QStringLiteral("name"), QLatin1String(name) },
                { QStringLiteral("context"), QLatin1String(context) } }));
        property->setTags(list);
        return Entity(property);
    };
    const TagList unique = BaseTagsVewModel::uniqueTagsFromEntities(
        { tagged({ { "Park", "tag" }, { "Park", "system" } }), tagged({ { "Park", "tag" }, { "Loft", "tag" } }) });
    QStringList names;
    for (const auto& tag : unique)
        names << tag->originalName + u'/' + tag->context.rawValue();
    EXPECT_EQ(
        names, (QStringList { QStringLiteral("Park/tag"), QStringLiteral("Park/system"), QStringLiteral("Loft/tag") }));
}

TEST_F(ListingTexts, RowTextsOfTheListing)
{
    ListingViewModel model;
    // Each text is optional because an unknown value gives no text at all. `info` joins those
    // present with a bar, so a missing part must leave no stray separator behind.
    struct Case
    {
        const char* name;
        std::function<void(Property&)> fill;
        std::optional<QString> bed, bath, sqft;
        QString info;
    };
    const Case cases[] = {
        { "two beds",
            [](Property& p) {
                p.beds = 2;
                p.baths = 1.0;
                p.sqft = 900;
            },
            QStringLiteral("2 BD"), QStringLiteral("1 BA"), QStringLiteral("900 FT2"),
            QStringLiteral("2 BD  |  1 BA  |  900 FT2") },
        { "studio",
            [](Property& p) {
                p.beds = 0;
                // Zero beds reads STUDIO with this type code, while the same zero with code 580 in
                // the next case gives no bed text. The code decides, not the bed count alone.
                p.propertyTypeCode = 540;
                // Quarter and half baths are written as fraction signs, so 2.5 becomes 2½, 1.25
                // becomes 1¼ and 3.75 becomes 3¾, while a whole 1.0 shows as a plain 1.
                p.baths = 2.5;
            },
            QStringLiteral("STUDIO"), QStringLiteral("2½ BA"), std::nullopt, QStringLiteral("STUDIO  |  2½ BA") },
        { "town house 580",
            [](Property& p) {
                p.beds = 0;
                p.propertyTypeCode = 580;
                p.baths = 1.25;
            },
            std::nullopt, QStringLiteral("1¼ BA"), std::nullopt, QStringLiteral("1¼ BA") },
        { "town house 560",
            [](Property& p) {
                p.propertyTypeCode = 560;
                p.baths = 3.75;
            },
            std::nullopt, QStringLiteral("3¾ BA"), std::nullopt, QStringLiteral("3¾ BA") },
        { "nothing known",
            [](Property& p) {
                // A bath count or size of zero is treated like a missing one: nullopt for each
                // text and an empty line, not "0 BA" or "0 FT2".
                p.baths = 0;
                p.sqft = 0;
            },
            std::nullopt, std::nullopt, std::nullopt, QString() },
        { "size only", [](Property& p) { p.sqft = 1250; }, std::nullopt, std::nullopt, QStringLiteral("1,250 FT2"),
            QStringLiteral("1,250 FT2") },
        { "condop",
            [](Property& p) {
                p.sqft = 1250;
                // This type and "co-op" below put "Approx." before the size, and the prefix
                // carries through to the joined line.
                p.propertyType = QStringLiteral("Condop");
            },
            std::nullopt, std::nullopt, QStringLiteral("Approx. 1,250 FT2"), QStringLiteral("Approx. 1,250 FT2") },
        { "co-op",
            [](Property& p) {
                p.beds = 1;
                p.sqft = 700;
                p.propertyType = QStringLiteral("co-op");
            },
            QStringLiteral("1 BD"), std::nullopt, QStringLiteral("Approx. 700 FT2"),
            QStringLiteral("1 BD  |  Approx. 700 FT2") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Property p;
        // Set before the texts are read, since every accessibility identifier ends with it.
        p.setObjectId(QStringLiteral("42"));
        c.fill(p);
        EXPECT_EQ(model.bed(p), c.bed);
        EXPECT_EQ(model.bath(p), c.bath);
        // The comma in "1,250" depends on the locale set in SetUp().
        EXPECT_EQ(model.sqft(p), c.sqft);
        EXPECT_EQ(model.basicInfo(p), c.info);
        // The identifier is built even for an empty line: "nothing known" gives "INFO: " followed
        // directly by " 42", with both spaces kept.
        EXPECT_EQ(model.basicInfoAccessibilityID(p), QStringLiteral("INFO: ") + c.info + QStringLiteral(" 42"));
    }

    Property p;
    p.setObjectId(QStringLiteral("9"));
    p.price = platform::Decimal::fromString(QStringLiteral("3500")).value();
    EXPECT_EQ(model.price(p), QStringLiteral("$3,500"));
    // The same amount gains "/MO" once the listing is a rental, in the plain and the attributed
    // text alike. The accessibility identifier keeps the bare 3500, with no currency sign, comma
    // or suffix.
    p.isRental = true;
    EXPECT_EQ(model.price(p), QStringLiteral("$3,500/MO"));
    const std::optional<platform::AttributedString> attributed = model.priceAttributedSting(p);
    ASSERT_TRUE(attributed);
    EXPECT_EQ(attributed->string(), QStringLiteral("$3,500/MO"));
    EXPECT_EQ(model.priceAccessibilityID(p), QStringLiteral("PRICE: 3500 9"));
    // A missing address or neighborhood is spelled N/A in the identifier, so its shape stays the
    // same whether or not the listing has one.
    EXPECT_EQ(model.addressAccessibilityID(p), QStringLiteral("ADDRESS: N/A 9"));
    EXPECT_EQ(model.neighborhoodAccessibilityID(p), QStringLiteral("NEIGHBORHOOD: N/A 9"));
    p.address = QStringLiteral("1 Main St");
    EXPECT_EQ(model.addressAccessibilityID(p), QStringLiteral("ADDRESS: 1 Main St 9"));
    EXPECT_EQ(model.openHouse(p), std::nullopt);
    // The optional now holds a value, but an empty one; it must give no badge, just as an unset
    // one does, and not a bare "OH: ".
    p.nextOpenHouse = QString();
    EXPECT_EQ(model.openHouse(p), std::nullopt);
    p.nextOpenHouse = QStringLiteral("Sun 1pm");
    EXPECT_EQ(model.openHouse(p), QStringLiteral("OH: SUN 1PM"));
}

// The open-house badge names the next open house as of the app's day, read from the listing's dates as the
// stand-in sends them: on Dec 31 a listing whose open houses were Dec 27 and Jan 3 is badged for Jan 3, and
// one whose open houses have all passed has no badge (a text fixed when the market was made had badged both
// for Dec 27). The day is the app's clock, years from the machine's, so the wall clock decides nothing.
TEST_F(ListingTexts, OpenHouseBadgeNamesTheNextOpenHouseAsOfTodayOrNone)
{
    platform::Clock::setNow(QDateTime(QDate(2036, 12, 31), QTime(12, 0), Qt::UTC));
    // Puts the real clock back however the test ends, so the fixed date cannot leak into tests
    // that run later.
    const auto reset = qScopeGuard([] { platform::Clock::reset(); });
    const auto at = [](int y, int m, int d, int h) { return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::UTC); };
    // The "+0000" is fixed text, not worked out from the date, so it is right only for UTC times,
    // which is what `at` makes.
    const auto text = [](const QDateTime& start) { return start.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz+0000")); };
    struct Case
    {
        const char* name;
        QList<QDateTime> dates;
        std::optional<QDateTime> badged;
    };
    // The clock stands at noon on Dec 31, so an open house at 11 that same morning already counts
    // as past. For the dates Jan 10 and Jan 3, in that order, the badge must name Jan 3: the
    // earliest one coming, not the first in the list.
    const Case cases[] = {
        { "one past, one coming", { at(2036, 12, 27, 11), at(2037, 1, 3, 11) }, at(2037, 1, 3, 11) },
        { "all past", { at(2036, 12, 13, 11), at(2036, 12, 20, 13) }, std::nullopt },
        { "earlier today", { at(2036, 12, 31, 11) }, std::nullopt },
        { "coming, out of order", { at(2037, 1, 10, 14), at(2037, 1, 3, 12) }, at(2037, 1, 3, 12) },
        { "none", {}, std::nullopt },
    };
    ListingViewModel model;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonArray dates;
        for (const QDateTime& date : c.dates)
            dates.append(text(date));
        // A new listing for each case, so the dates of the previous one cannot carry over.
        Property p;
        p.updateProperty(QJsonObject { { "id", 5 }, { "status_code", 100 }, { "open_house_dates", dates } });
        if (!c.badged) {
            EXPECT_EQ(model.openHouse(p), std::nullopt);
            continue;
        }
        // The expected text comes from the app's own formatter, so this test pins down which date
        // is chosen and leaves its layout to the formatter. Start and end are the same instant
        // because the listing's data gives a single time for each open house.
        OpenHouse expected(QJsonObject { { "start_time", text(*c.badged) }, { "end_time", text(*c.badged) } });
        EXPECT_EQ(model.openHouse(p),
            (QStringLiteral("OH: ") + Constants::Date::Formatter().openHouseTimeFormat(expected)).toUpper());
    }
}

TEST_F(ListingTexts, ExclusivityBadgeOnlyForABrokerOfTheListingsBrokerage)
{
    ListingViewModel model;
    Property p;
    p.brokerageID = 7;
    struct Case
    {
        const char* name;
        // Held as a function and not run while the table is built: signing in changes the shared
        // manager, so each case has to do it just before its own check.
        std::function<void()> signIn;
        // Unset and false both read EXCLUSIVE; only true changes the badge to CO-EXCLUSIVE.
        std::optional<bool> coexclusive;
        std::optional<QString> badge;
    };
    const Case cases[] = {
        { "broker", [] { signInAs(Role::Broker); }, std::nullopt, QStringLiteral("VLT EXCLUSIVE") },
        { "broker, false", [] { signInAs(Role::Broker); }, false, QStringLiteral("VLT EXCLUSIVE") },
        { "broker, co-exclusive", [] { signInAs(Role::Broker); }, true, QStringLiteral("VLT CO-EXCLUSIVE") },
        { "client", [] { signInAs(Role::Client); }, std::nullopt, std::nullopt },
        { "other brokerage", [] { signInAs(Role::Broker, QStringLiteral("8")); }, std::nullopt, std::nullopt },
        { "no short name", [] { signInAs(Role::Broker, QStringLiteral("7"), std::nullopt); }, std::nullopt,
            std::nullopt },
        { "signed out", [] { UserManager::resetSharedForTesting(); }, std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.signIn();
        p.coexclusive = c.coexclusive;
        EXPECT_EQ(model.exclusive(p), c.badge);
    }
    // The table ends signed out, so a matching broker is signed in again. The missing badge then
    // has one possible cause, the listing having no brokerage.
    signInAs(Role::Broker);
    p.brokerageID.reset();
    EXPECT_EQ(model.exclusive(p), std::nullopt);
}

// ---- Against the stand-in server

namespace {

// Runs the view model against a server of its own for each test. The shared region and search
// manager are cleared on both sides of a test, so geography loaded by one is not found by the
// next.
class ListingPages : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        // A failed assertion here skips the test body, but TearDown() still runs.
        ASSERT_TRUE(server.isRunning());
        APIClient::setRootURL(server.rootURL());
        Region::setSharedInstanceForTesting(nullptr);
        SearchModelManager::resetSharedForTesting();
        // Comes after the reset, which would otherwise drop it. The manager's current search and
        // the one the tests pass to the model are the same object.
        SearchModelManager::sharedManager().updateCurrentSearch(search);
    }
    void TearDown() override
    {
        SearchModelManager::resetSharedForTesting();
        Region::setSharedInstanceForTesting(nullptr);
        server.clearFaults();
        NetworkTestBase::TearDown();
    }

    struct Outcome
    {
        std::optional<APIResponse<SearchResults>> response;
        int calls = 0;
    };
    // Starts the request and returns without waiting. The completion shares ownership of the
    // outcome, so an answer that arrives after the test has moved on still writes to live memory.
    std::shared_ptr<Outcome> retrieve(int page, std::optional<PropertySortingKey> sort = std::nullopt)
    {
        auto outcome = std::make_shared<Outcome>();
        model.retrievePage(page, sort, search, [outcome](APIResponse<SearchResults> response) {
            ++outcome->calls;
            outcome->response = std::move(response);
        });
        return outcome;
    }
    // Waits up to 8 seconds for the first completion, then 50 ms more to catch a second one, which
    // fails the test. The result says only whether the first arrived.
    static bool settles(const std::shared_ptr<Outcome>& outcome)
    {
        const bool arrived = testsupport::waitUntil([&] { return outcome->calls > 0; }, 8000);
        EXPECT_FALSE(testsupport::waitUntil([&] { return outcome->calls > 1; }, 50));
        return arrived;
    }
    // Every listing id of the market in the given order, read from the server directly.
    QList<qint64> marketIDs(PropertySortingKey sort)
    {
        // Asks the server itself, past the model, so the reference list neither cancels a running
        // request nor relies on the paging being tested.
        QList<qint64> ids;
        for (int page = 1; page < 100; ++page) {
            const QJsonObject body = SearchModel(*search).searchJsonParams(page, sort);
            const auto reply = server.request("POST", QStringLiteral("/search/fetch"), QJsonDocument(body).toJson());
            const QJsonArray listings = QJsonDocument::fromJson(reply.body).array().at(1).toArray();
            for (const QJsonValue& value : listings)
                ids << value.toObject().value(QStringLiteral("id")).toInteger();
            // A page of fewer than 20 is the last. A market of exactly 40 takes a third, empty
            // page to find that out, and the limit of 99 pages ends the loop if no short page ever
            // comes.
            if (listings.size() < 20)
                break;
        }
        return ids;
    }
    static QList<qint64> idsOf(const SearchResults& results)
    {
        QList<qint64> ids;
        for (const auto& property : results.properties)
            ids << property->objectId().toLongLong();
        return ids;
    }

    testsupport::StandInServer server { { QStringLiteral("--seed"), QStringLiteral("--seed-size"),
        QStringLiteral("500") } };
    std::shared_ptr<SearchModel> search = std::make_shared<SearchModel>();
    // Declared last, so it is destroyed first, while the server and search it used still exist.
    ListingViewModel model;
};

} // namespace

TEST_F(ListingPages, ANewRequestOvertakesTheRunningOneWhichNeverDeliversItsPage)
{
    // The 600 ms delay keeps the first answer back while the second request is made. It is lifted
    // before that second call so that only the first is slowed.
    server.setFault(QStringLiteral("/search/fetch"), QJsonObject { { QStringLiteral("delay_ms"), 600 } });
    auto first = retrieve(1);
    server.clearFaults();
    auto second = retrieve(2, PropertySortingKey::priceLowestFirst);
    ASSERT_TRUE(settles(first));
    ASSERT_TRUE(settles(second));
    ASSERT_TRUE(first->response->isError());
    EXPECT_EQ(first->response->error().code, platform::UrlError::cancelled);
    // The overtaken request still completes, once, with a cancelled error. The dropped request
    // further down ends with the same code, so isSuperseded() is what tells the two apart.
    EXPECT_TRUE(ListingViewModel::isSuperseded(first->response->error()));
    ASSERT_TRUE(second->response->isSuccess());
    const QList<qint64> market = marketIDs(PropertySortingKey::priceLowestFirst);
    ASSERT_GE(market.size(), 40);
    // Page 2 at 20 a page covers positions 20 to 39 of the price order, hence the check that the
    // market has at least 40 listings.
    EXPECT_EQ(idsOf(second->response->value()), market.mid(20, 20));
    EXPECT_FALSE(model.isRequestRunning());

    // Cancelled with no newer request (the connection went): a failure, not an overtaken answer.
    server.holdAnswers(QStringLiteral("/search/fetch"));
    auto dropped = retrieve(1);
    ASSERT_GT(platform::unfinishedHttpRequests(), 0); // the request is out
    model.cancelRequest();
    ASSERT_TRUE(settles(dropped));
    // Lifted only after the completion has come, so that completion can be due to the cancelling
    // alone and not to a late answer.
    server.liftFault(QStringLiteral("/search/fetch"));
    ASSERT_TRUE(dropped->response->isError());
    EXPECT_EQ(dropped->response->error().code, platform::UrlError::cancelled);
    EXPECT_FALSE(ListingViewModel::isSuperseded(dropped->response->error()));
}

TEST_F(ListingPages, AGroupAskedBeforeTheGeographyLoadedKeepsItsSortAndPagesByTwenty)
{
    // Confirms the starting point: with cities already loaded, the request would not have to fetch
    // the geography first and the test would prove nothing about that path.
    ASSERT_EQ(Region::sharedInstance() ? Region::sharedInstance()->citiesCount() : 0, 0);
    const QList<qint64> all = marketIDs(PropertySortingKey::dateAdded);
    ASSERT_GE(all.size(), 45);
    // The group is the first 45 listings by date added, so a descending price order in the answer
    // has to come from the requested sort and not from the order of the identifiers.
    QList<std::shared_ptr<MapPropertyItem>> items;
    for (qint64 id : all.mid(0, 45))
        items << std::make_shared<MapPropertyItem>(QJsonObject { { QStringLiteral("id"), id } });
    model.displayingAnnotationGroup = true;
    model.setAnnotationProperties(items);

    auto first = retrieve(1, PropertySortingKey::priceHighestFirst);
    ASSERT_TRUE(settles(first));
    ASSERT_TRUE(first->response->isSuccess()) << first->response->error().localizedDescription().toStdString();
    ASSERT_TRUE(Region::sharedInstance());
    EXPECT_GT(Region::sharedInstance()->citiesCount(), 0);
    const SearchResults& page1 = first->response->value();
    // The total is the size of the group, not of the whole market, which shows that the request
    // was limited to the identifiers given.
    EXPECT_EQ(page1.total, 45);
    ASSERT_EQ(page1.properties.size(), 20);
    // Neighbours may be equal, as two listings can share a price.
    for (qsizetype i = 1; i < page1.properties.size(); ++i)
        EXPECT_GE(page1.properties[i - 1]->price, page1.properties[i]->price);

    auto third = retrieve(3, PropertySortingKey::priceHighestFirst);
    ASSERT_TRUE(settles(third));
    ASSERT_TRUE(third->response->isSuccess());
    EXPECT_EQ(third->response->value().properties.size(), 5); // offset 40 of 45
}

TEST_F(ListingPages, AnAnswerOfTheWrongShapeIsAFailure)
{
    testsupport::LoopbackHttpServer peer;
    // The status is 200 and the body is valid JSON, so neither the transport nor the parser
    // objects; the failure has to come from the empty array lacking the parts an answer needs.
    peer.answer(200, "[]", { { "Content-Type", "application/json" } });
    APIClient::setRootURL(peer.rootURL());
    Region::setSharedInstanceForTesting(nullptr);
    auto outcome = retrieve(2);
    ASSERT_TRUE(settles(outcome));
    EXPECT_TRUE(outcome->response->isError());
}
