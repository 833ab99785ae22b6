// The saved-search calls against the stand-in server, and against a recording peer for the exact
// requests and for answers the service never sends.
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/NetworkAPI.h"
#include "Veltmoor/Network/ViewModelError.h"
#include "Veltmoor/Search/Amenity.h"
#include "Veltmoor/Search/Configuration.h"
#include "Veltmoor/Search/DateRange.h"
#include "Veltmoor/Search/ListingActivityType.h"
#include "Veltmoor/Search/Polygon.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/ShortSavedSearch.h"

#include "support/LoopbackHttpServer.h"
#include "support/NetworkTestSupport.h"
#include "support/PostedWork.h"
#include "support/StandInServer.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testsupport::LoopbackHttpServer;

// The domain of the errors a call gives when an answer does not have the expected shape.
// summarise() compares against it to decide whether an error text gets a suffix.
const QString kParseDomain = QStringLiteral("CouldNotParseResponseError");

// Global because a Qt message handler is a plain function and can capture nothing. SetUp() empties
// it, and a test that counts requests empties it again before the call it counts.
QStringList g_debugLines;

// Keeps the client's numbered debug lines and drops every other message. Nothing is passed on to
// the previous handler, so ordinary Qt warnings are silent while a test of this fixture runs.
void captureDebug(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (message.startsWith(QStringLiteral("DEBUG [#")))
        g_debugLines << message;
}

// Reads a JSON object from the searches test data. A file that does not open is recorded as a
// failure but does not stop the test, which then goes on with an empty object, so look for this
// message first when later checks fail in numbers.
QJsonObject fixture(const QString& name)
{
    QFile file(testsupport::testDataPath(u"/searches/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Builds the expected times. Comparing QDateTime values compares moments, so a date parsed with
// another offset still matches when it names the same instant.
QDateTime utc(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), QTimeZone::utc());
}

// What one call completed with, and how often.
template<typename T> struct Outcome
{
    // Counter and result live on the heap and are shared with the callbacks handed out. A
    // completion that arrives after the Outcome has gone out of scope, for example after a failed
    // wait, still writes to living memory.
    std::shared_ptr<int> calls = std::make_shared<int>(0);
    std::shared_ptr<std::optional<APIResponse<T>>> result = std::make_shared<std::optional<APIResponse<T>>>();

    std::function<void(APIResponse<T>)> callback() const
    {
        // The capture copies the two pointers and not `this`, which is what makes a late
        // completion harmless. Should a second answer come, it replaces the first and the counter
        // shows 2.
        return [calls = calls, result = result](APIResponse<T> response) {
            ++*calls;
            result->emplace(std::move(response));
        };
    }
    // Returns at the first completion, or false when waitUntil() gives up. It does not look for
    // further completions; run() does that for the tests that need it.
    bool wait() const
    {
        return testsupport::waitUntil([this] { return *calls > 0; });
    }
    // Valid only after wait() has returned true: before that the optional is empty and reading it
    // is undefined. That is why the tests assert the wait before they touch the answer.
    const APIResponse<T>& operator*() const { return **result; }
    const APIResponse<T>* operator->() const { return &**result; }
};

// For failed responses only. Streamed behind an assertion it is evaluated just when the assertion
// has failed, so a successful response is not asked for its error. The form is "error <domain>
// <code>", as in "error URLErrorDomain -999", and the expected texts in the tests are written the
// same way.
template<typename T> QString errorText(const APIResponse<T>& response)
{
    const platform::Error& error = response.error();
    return QStringLiteral("error %1 %2").arg(error.domain).arg(error.code);
}

class APIClientSavedSearches : public networktest::NetworkTestBase
{
protected:
    using Account = testsupport::StandInServer::Account;

    void SetUp() override
    {
        NetworkTestBase::SetUp();
        // A fatal failure here leaves SetUp() early and the test body is skipped, but TearDown()
        // still runs, with m_previousHandler still null.
        ASSERT_TRUE(server.isRunning());
        APIClient::setRootURL(server.rootURL());
        g_debugLines.clear();
        // The checks on logged requests read the debug output, so it has to be on before the first
        // call is made.
        DebugManager::setEnabled(true);
        m_previousHandler = qInstallMessageHandler(captureDebug);
    }
    // Undoes what outlives the test object: the message handler, the short timeout and the held
    // answers. Without the reset, the limit of 50 set by the timeout test would stay in force for
    // the tests after it.
    void TearDown() override
    {
        qInstallMessageHandler(m_previousHandler);
        NetworkAPI::setTimeoutIntervalForTesting(0);
        server.clearFaults();
        NetworkTestBase::TearDown();
    }

    // The name and password are the same for every account; only the email tells them apart. The
    // returned account carries the id, user object and token that signInAs() and the admin calls
    // need.
    Account makeAccount(const QString& email)
    {
        return server.createUser(
            QJsonObject { { QStringLiteral("email"), email }, { QStringLiteral("first_name"), QStringLiteral("Ann") },
                { QStringLiteral("password"), QStringLiteral("correct horse") } });
    }

    // Signs in without a login request: the token the server gave at creation is put on the user,
    // and the shared manager is told of it as if a login had succeeded. The calls that follow are
    // made as this user until another one is set or purgeCurrentUser() is called.
    void signInAs(const Account& account)
    {
        auto user = std::make_shared<User>(account.user);
        user->setAuthToken(account.token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    }

    // Stores states through the admin path, bypassing the client under test, so a test can start
    // from states the client could not have written itself. The ids come back in the order of the
    // given states: ids.at(1) belongs to the second one.
    QList<qint64> putStates(const Account& account, const QJsonArray& states)
    {
        // The account holds its id as text, while this request sends it as a number.
        const auto reply = server.request("POST", QStringLiteral("/__admin/searches"),
            QJsonDocument(QJsonObject { { QStringLiteral("user_id"), account.id.toLongLong() },
                              { QStringLiteral("states"), states } })
                .toJson());
        // Not fatal, so the returned list may be empty. Callers check its size or take value(0),
        // which gives 0 for an empty list.
        EXPECT_EQ(reply.status, 201) << reply.body.toStdString();
        QList<qint64> ids;
        for (const QJsonValue& id : reply.json().value(QStringLiteral("ids")).toArray())
            ids << id.toInteger();
        return ids;
    }

    // The stored states of a user, by id.
    QMap<qint64, QJsonObject> storedStates(const Account& account)
    {
        // Reads the states back through the admin path, so what was stored is judged apart from
        // how the client parses it. A state without a numeric id would be filed under 0.
        QMap<qint64, QJsonObject> states;
        const QJsonObject answer = server.adminGet(QStringLiteral("/__admin/searches?user_id=") + account.id);
        for (const QJsonValue& state : answer.value(QStringLiteral("states")).toArray())
            states.insert(state.toObject().value(QStringLiteral("id")).toInteger(), state.toObject());
        return states;
    }

    // Of the captured lines, those that announce an outgoing request.
    QStringList loggedRequests() const { return g_debugLines.filter(QStringLiteral("--> [")); }

    testsupport::StandInServer server;

private:
    // Null until SetUp() gets as far as installing the capture. Installing a null handler makes Qt
    // use its default one, so TearDown() may pass it on in either case.
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(APIClientSavedSearches, ListAsksForPageOneAtLeastAndGivesTheNewestSavedSearchesFirst)
{
    const Account ann = makeAccount(QStringLiteral("ann@example.com"));
    signInAs(ann);
    const QList<qint64> ids = putStates(ann,
        QJsonArray {
            QJsonObject { { "name", "Oldest" }, { "created_at", "2026-01-02T10:00:00.000+0000" } },
            QJsonObject { { "name", "Newest" }, { "created_at", "2026-03-04T15:06:59.000+0000" }, { "alert", true },
                { "visual_report", QJsonObject { { "id", "vr-9" } } }, { "tiles_count", 4 } },
            QJsonObject { { "name", "Middle" }, { "created_at", "2026-02-01T23:30:00.000-0500" } },
            QJsonObject { { "name", "Never saved" }, { "is_saved", "false" } },
        });
    // All four states get an id, yet only three appear in the lists below: the one marked as not
    // saved is left out by the service.
    ASSERT_EQ(ids.size(), 4);

    // Pages below 1 are sent as 1: both 0 and -3 ask for current_page=1 and find the three
    // searches. Page 2 is sent as it is and comes back empty, since one page of 1000 already holds
    // everything.
    const struct
    {
        int page;
        QString sentPage;
        int expectedItems;
    } cases[] = { { 0, "1", 3 }, { -3, "1", 3 }, { 1, "1", 3 }, { 2, "2", 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // Leaves only the lines of this pass, so that exactly one logged request can be demanded.
        g_debugLines.clear();
        Outcome<SavedSearchListResult> outcome;
        APIClient::sharedClient().requestListSavedSearches(c.page, outcome.callback());
        ASSERT_TRUE(outcome.wait());
        ASSERT_TRUE(outcome->isSuccess()) << errorText(*outcome).toStdString();
        ASSERT_EQ(loggedRequests().size(), 1);
        // Only the end of the line is compared, because the log puts its own prefix before the
        // address. The logged address stops after sort_by, although the request on the wire goes
        // on with a search_token, as the test of the request targets shows.
        EXPECT_TRUE(loggedRequests().first().endsWith(server.rootURL()
            + "/api/favorites/searches?current_page=" + c.sentPage + "&page_size=1000&order=desc&sort_by=created_at"))
            << loggedRequests().first().toStdString();
        // The answer's total is handed through as it is: three searches give 3 even though they
        // fit on one page, and page 2 reports 3 as well while holding no items.
        EXPECT_EQ(outcome->value().totalPages(), 3);
        ASSERT_EQ(outcome->value().listModels().size(), c.expectedItems);
    }

    Outcome<SavedSearchListResult> outcome;
    APIClient::sharedClient().requestListSavedSearches(1, outcome.callback());
    ASSERT_TRUE(outcome.wait());
    const auto& items = outcome->value().listModels();
    ASSERT_EQ(items.size(), 3);
    QStringList names;
    for (const auto& item : items)
        names << item->name().value_or(QString());
    // "Middle" was saved at 04:30 UTC on 2 February: time zones are honoured, not compared as text.
    EXPECT_EQ(names, (QStringList { "Newest", "Middle", "Oldest" }));

    const ShortSavedSearch& newest = *items.first();
    EXPECT_EQ(newest.searchId(), ids.at(1));
    // Saved at 15:06:59 and read as 15:06:00: the seconds are cut off, not rounded up.
    EXPECT_EQ(newest.dateSaved(), utc(2026, 3, 4, 15, 6)); // the list gives minutes only
    EXPECT_TRUE(newest.generatesAlerts());
    EXPECT_TRUE(newest.hasVisualReport());
    EXPECT_EQ(newest.chartsCount(), 4);
    EXPECT_TRUE(newest.link().has_value());
    EXPECT_FALSE(items.at(1)->generatesAlerts());
    EXPECT_FALSE(items.at(1)->hasVisualReport());
}

TEST_F(APIClientSavedSearches, ListItemsReadOnlyTheKindsTheyExpect)
{
    LoopbackHttpServer peer;
    APIClient::setRootURL(peer.rootURL());
    peer.answer(200, QJsonDocument(fixture(QStringLiteral("list_answer.json"))).toJson());

    Outcome<SavedSearchListResult> outcome;
    APIClient::sharedClient().requestListSavedSearches(1, outcome.callback());
    ASSERT_TRUE(outcome.wait());
    ASSERT_TRUE(outcome->isSuccess()) << errorText(*outcome).toStdString();
    EXPECT_EQ(outcome->value().totalPages(), 5);
    const auto& items = outcome->value().listModels();
    ASSERT_EQ(items.size(), 5);

    const ShortSavedSearch& full = *items.at(0);
    EXPECT_EQ(full.searchId(), 42);
    // Several of these getters return optionals. Comparing one directly with a value fails when it
    // is absent, without reading an empty optional.
    EXPECT_EQ(full.name(), QStringLiteral("Soho lofts"));
    EXPECT_EQ(full.dateSaved(), utc(2026, 3, 4, 15, 6));
    EXPECT_EQ(full.link(), QStringLiteral("https://example.com/results?s=42"));
    EXPECT_EQ(full.tile(), QStringLiteral("tile-42.png"));
    EXPECT_EQ(full.searchDescription(), QStringLiteral("Saved from Mobile App"));
    EXPECT_TRUE(full.hasVisualReport());
    EXPECT_EQ(full.chartsCount(), 3);
    EXPECT_TRUE(full.generatesAlerts());

    const ShortSavedSearch& texts = *items.at(1);
    EXPECT_EQ(texts.searchId(), 0); // an identifier in quotes is no identifier
    EXPECT_FALSE(texts.dateSaved().has_value()); // the long form is not the list's form
    EXPECT_TRUE(texts.hasVisualReport()); // "true" as text counts for the report...
    EXPECT_FALSE(texts.generatesAlerts()); // ...but not for alerts

    const ShortSavedSearch& odd = *items.at(2);
    EXPECT_FALSE(odd.hasVisualReport()); // "yes"
    EXPECT_FALSE(odd.generatesAlerts()); // 1 is no boolean
    EXPECT_FALSE(odd.chartsCount().has_value()); // "3" is no count
    EXPECT_FALSE(odd.name().has_value());

    EXPECT_FALSE(items.at(3)->name().has_value()); // null
    EXPECT_EQ(items.at(3)->chartsCount(), 0); // present and zero, not absent
    EXPECT_FALSE(items.at(4)->hasVisualReport()); // "1"
    EXPECT_FALSE(items.at(4)->chartsCount().has_value());
}

TEST_F(APIClientSavedSearches, ALoadedSearchSavesBackAsANewSearchAndOverwritesInItsTwoForms)
{
    const Account ann = makeAccount(QStringLiteral("ann@example.com"));
    signInAs(ann);
    // The saved state is put in as a whole, so the fields checked after loading come from the
    // fixture file and not from defaults of the model.
    const QList<qint64> ids = putStates(ann, QJsonArray { fixture(QStringLiteral("saved_state.json")) });
    ASSERT_EQ(ids.size(), 1);
    const qint64 loadedId = ids.first();

    Outcome<QJsonObject> full;
    APIClient::sharedClient().getSavedSearchFullResponse(QString::number(loadedId), full.callback());
    ASSERT_TRUE(full.wait());
    ASSERT_TRUE(full->isSuccess()) << errorText(*full).toStdString();
    EXPECT_TRUE(full->value().value("buildings").isArray()); // the whole answer, not only the criteria
    EXPECT_TRUE(full->value().value("search_params").isObject());

    Outcome<std::shared_ptr<SearchModel>> loaded;
    // Asks for the same state as the call above, but this one turns the answer into a model where
    // the other hands over the JSON unchanged.
    APIClient::sharedClient().requestGetSearchModelForSearchId(loadedId, loaded.callback());
    ASSERT_TRUE(loaded.wait());
    ASSERT_TRUE(loaded->isSuccess()) << errorText(*loaded).toStdString();
    std::shared_ptr<SearchModel> model = loaded->value();
    EXPECT_EQ(model->searchId(), loadedId);
    EXPECT_EQ(model->name(), QStringLiteral("Two bedrooms near the park"));
    // A single state keeps seconds and milliseconds, here 15.250, where the list stops at the
    // minute.
    EXPECT_EQ(model->dateSaved(), utc(2026, 5, 1, 9, 30, 15, 250));
    EXPECT_TRUE(model->hasVisualReport());
    EXPECT_EQ(model->visualReportID(), QStringLiteral("77"));
    EXPECT_EQ(model->searchParams().value("nh").toArray(), (QJsonArray { 12, 15 }));

    // Save as: a new state; outlines go keyed by position, in the order of their positions.
    model->setName(QStringLiteral("Copy near the park"));
    Outcome<qint64> savedAs;
    // The id names the state the copy starts from. The content comes from the model, which is why
    // the new name reaches the copy while the loaded state keeps its old one.
    APIClient::sharedClient().saveSearchStateAsNewSearch(loadedId, *model, savedAs.callback());
    ASSERT_TRUE(savedAs.wait());
    ASSERT_TRUE(savedAs->isSuccess()) << errorText(*savedAs).toStdString();
    const qint64 newId = savedAs->value();
    EXPECT_NE(newId, loadedId);

    QMap<qint64, QJsonObject> stored = storedStates(ann);
    ASSERT_TRUE(stored.contains(newId));
    EXPECT_EQ(stored.value(loadedId).value("name").toString(), QStringLiteral("Two bedrooms near the park"));
    QJsonObject savedAsState = stored.value(newId);
    EXPECT_EQ(savedAsState.value("name").toString(), QStringLiteral("Copy near the park"));
    // toBool() gives false for text, so this holds only when the state was stored with a real
    // boolean.
    EXPECT_TRUE(savedAsState.value("is_saved").toBool());
    EXPECT_EQ(savedAsState.value("description").toString(), QStringLiteral("Saved from Mobile App"));
    EXPECT_EQ(savedAsState.value("ui_state").toString(), QStringLiteral("Grid"));
    QJsonObject params = savedAsState.value("search_params").toObject();
    // The owner inside the criteria is the signed-in user, never the one the loaded state named.
    EXPECT_EQ(params.value("user_id").toString(), ann.id);
    QJsonObject boundaries = params.value("custom_boundaries").toObject();
    EXPECT_EQ(boundaries.value("0").toObject().value("name").toString(), QStringLiteral("First"));
    EXPECT_EQ(boundaries.value("1").toObject().value("name").toString(), QStringLiteral("Second"));
    const QJsonObject firstOutline = boundaries.value("0").toObject().value("coordinates").toObject();
    // Save as sends an outline's points as an object keyed "0", "1", "2" and not as an array. The
    // overwrite further down sends the same points as an array, and both forms are checked because
    // the two calls write them differently.
    EXPECT_EQ(firstOutline.keys(), (QStringList { "0", "1", "2" }));
    EXPECT_EQ(firstOutline.value("0").toObject().value("lat").toDouble(), 40.74);
    EXPECT_TRUE(boundaries.value("1").toObject().value("coordinates").isObject());

    // Overwrite: the outlines go as lists of points, and criteria edited since loading are saved.
    model->setSearchId(newId);
    model->setName(QStringLiteral("Renamed by saving"));
    model->setTextSearchTerms(QStringLiteral("roof deck"));
    Outcome<bool> overwritten;
    APIClient::sharedClient().overwriteSearchStateWithID(newId, *model, overwritten.callback());
    ASSERT_TRUE(overwritten.wait());
    ASSERT_TRUE(overwritten->isSuccess()) << errorText(*overwritten).toStdString();
    EXPECT_TRUE(overwritten->value());

    stored = storedStates(ann);
    // The loaded state and its copy: the overwrite changed the copy in place and added no third
    // state.
    EXPECT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.value(newId).value("name").toString(), QStringLiteral("Renamed by saving"));
    EXPECT_EQ(stored.value(newId).value("search_params").toObject().value("text_search").toString(),
        QStringLiteral("roof deck"));
    boundaries = stored.value(newId).value("search_params").toObject().value("custom_boundaries").toObject();
    const QJsonArray firstPoints = boundaries.value("0").toObject().value("coordinates").toArray();
    ASSERT_EQ(firstPoints.size(), 3);
    EXPECT_EQ(firstPoints.at(0).toObject().value("lat").toDouble(), 40.74);
    EXPECT_EQ(firstPoints.at(2).toObject().value("lat").toDouble(), 40.76);
}

// A search saved with any one criterion opens with it: saved to the stand-in, loaded back, its list and
// its map ask for exactly what the search asked for before the save.
TEST_F(APIClientSavedSearches, EveryCriterionSurvivesASaveAndALoad)
{
    using Beds = SearchModel::BedroomsValues;
    using Baths = SearchModel::BathroomsValues;
    // No zone is given, so both ends are local times, running from the first second of 1 December
    // to the last second of 10 January.
    const QDateTime from(QDate(2026, 12, 1), QTime(0, 0));
    const QDateTime to(QDate(2027, 1, 10), QTime(23, 59, 59));
    struct Case
    {
        // Serves three purposes: label of a failing case, name of the saved search, and value that
        // the loaded name is compared with.
        const char* name;
        std::function<void(SearchModel&)> set;
    };
    const Case cases[] {
        { "the defaults", [](SearchModel&) {} },
        { "neighborhoods",
            [](SearchModel& s) {
                // The ids may come back in another order. meaning() sorts the members of a list
                // joined by commas, so "105,12" and "12,105" count as equal.
                s.setNeighborhoods(QList<qint64> { 105, 12 });
            } },
        { "a drawn boundary",
            [](SearchModel& s) {
                s.setCustomBoundaries(
                    { Polygon("Around the park", { { 40.71, -74.01 }, { 40.73, -74.01 }, { 40.73, -73.99 } },
                        QColor("#37d2be"), TagViewMode::labelAndButton, "custom") });
            } },
        { "a building",
            [](SearchModel& s) {
                Polygon building("12 Quay Street", { { 40.720, -74.000 }, { 40.721, -74.000 }, { 40.721, -73.999 } },
                    QColor("#808080"), TagViewMode::labelAndButton, "building");
                building.id = 4242;
                s.setBuildings({ building });
            } },
        { "a price range", [](SearchModel& s) { s.setAskingPriceRange(VLRange<qint64>(1000000, 3000000)); } },
        { "two bedrooms and up",
            [](SearchModel& s) {
                s.setBedrooms(QList<Beds> { Beds::two });
                // The flag has to survive together with the list. With it a lone "two" means two
                // and up; without it, the listed values are meant as they stand.
                s.setUseBedroomsRange(true);
            } },
        { "one to three bedrooms",
            [](SearchModel& s) {
                s.setBedrooms(QList<Beds> { Beds::one, Beds::two, Beds::three });
                s.setUseBedroomsRange(false);
            } },
        { "a studio",
            [](SearchModel& s) {
                s.setBedrooms(QList<Beds> { Beds::studio });
                s.setUseBedroomsRange(false);
            } },
        { "one and a half baths",
            [](SearchModel& s) {
                s.setBathrooms(QList<Baths> { Baths::oneAndHalf });
                s.setUseBathroomsRange(false);
            } },
        { "two baths and up",
            [](SearchModel& s) {
                s.setBathrooms(QList<Baths> { Baths::two });
                s.setUseBathroomsRange(true);
            } },
        { "square feet", [](SearchModel& s) { s.setSqFeetRange(VLRange<qint64>(800, 2000)); } },
        { "rooms", [](SearchModel& s) { s.setTotalRoomsRange(VLRange<double>(3, 6)); } },
        { "width", [](SearchModel& s) { s.setWidthRange(VLRange<qint64>(18, 30)); } },
        { "coops", [](SearchModel& s) { s.setPropertyTypes({ *PropertyType::fromRawValue(550) }); } },
        { "rentals", [](SearchModel& s) { s.setSaleOrRental("R"); } },
        { "public listings only",
            [](SearchModel& s) {
                s.setBrokerageVisibility(
                    QSet<SearchModel::BrokerageVisibility> { SearchModel::BrokerageVisibility::internalPublic });
            } },
        { "sponsor units", [](SearchModel& s) { s.setResaleFilter(SearchModel::ResaleFilterValue::sponsor); } },
        { "resales", [](SearchModel& s) { s.setResaleFilter(SearchModel::ResaleFilterValue::resale); } },
        { "a doorman and no garage",
            [](SearchModel& s) {
                s.amenities().append(std::make_shared<Amenity>("must_have_doorman", QJsonValue(true)));
                // A criterion set to false is an entry of its own and not the same as leaving the
                // amenity out.
                s.amenities().append(std::make_shared<Amenity>("must_have_garage", QJsonValue(false)));
            } },
        { "price per bedroom", [](SearchModel& s) { s.setAskingPriceBedroom(VLRange<qint64>(400000, 900000)); } },
        { "price per foot", [](SearchModel& s) { s.setAskingPriceSqFt(VLRange<qint64>(1000, 2000)); } },
        { "days on market", [](SearchModel& s) { s.setDaysOnMarket(VLRange<qint64>(0, 30)); } },
        { "monthlies", [](SearchModel& s) { s.setMonthlies(VLRange<qint64>(0, 5000)); } },
        { "financing without unknowns", [](SearchModel& s) { s.setFinancing(VLRange<qint64>(50, 80, false)); } },
        { "year built", [](SearchModel& s) { s.setYearBuilt(1900, 1950, false); } },
        { "floor", [](SearchModel& s) { s.setFloorNumber(3, 10, true); } },
        { "open houses", [=](SearchModel& s) { s.setOpenHouseRange(DateRange(from, to)); } },
        { "price drops in a period",
            [=](SearchModel& s) {
                s.setListingActivityTypes({ ListingActivityType::PriceDrop, ListingActivityType::Listed });
                s.setListingActivityDateRange(DateRange(from, to));
            } },
        { "all the words",
            [](SearchModel& s) {
                s.setTextSearchTerms(QStringLiteral("roof deck"));
                s.setTextSearchAllWords(true);
            } },
        { "any of the words",
            [](SearchModel& s) {
                s.setTextSearchTerms(QStringLiteral("garden"));
                s.setTextSearchAllWords(false);
            } },
        { "sold and off the market",
            [](SearchModel& s) {
                // The results of fromRawValue() are dereferenced unchecked, so only numbers the
                // type knows may be written here.
                s.setAcceptedListingStatuses(
                    { *ListingStatusCode::fromRawValue(500), *ListingStatusCode::fromRawValue(600) });
            } },
        { "lofts and duplexes",
            [](SearchModel& s) {
                s.setConfigurations({ Configuration::loft, Configuration::duplex });
            } },
    };

    // A small market, so that what each query finds can be compared as well as how it is written.
    testsupport::StandInServer market({ "--seed", "--seed-size", "200" });
    ASSERT_TRUE(market.isRunning());
    // Replaces the fixture's server for the rest of this test. The account must therefore be
    // created on this one, since it is the server that will see the token.
    APIClient::setRootURL(market.rootURL());
    signInAs(market.createUser(QJsonObject { { "email", "ann@example.com" }, { "password", "correct horse" } }));
    // The listings a query finds: the list's pages or the map's one answer.
    auto listed = [&](const QJsonObject& body) {
        // The ids are kept in the order received and not sorted, so comparing two of these lists
        // compares the sorting of the results as well as their content.
        QList<qint64> ids;
        // Nine pages of 100 are the upper bound, well above the 200 seeded listings. If all 200
        // matched, pages 1 and 2 would be full and page 3, being empty, would end the loop.
        for (int page = 1; page < 10; ++page) {
            QJsonObject paged = body;
            paged["page"] = page;
            paged["per_page"] = 100;
            const auto reply
                = market.request("POST", "/search/fetch", QJsonDocument(paged).toJson(QJsonDocument::Compact));
            EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
            // The answer is an array whose second element holds the listings. An answer of another
            // shape yields an empty list here and does not crash.
            const QJsonArray hits = QJsonDocument::fromJson(reply.body).array().at(1).toArray();
            for (const QJsonValue& hit : hits)
                ids << hit["id"].toInteger();
            if (hits.size() < 100)
                break;
        }
        return ids;
    };
    auto mapped = [&](const QString& query) {
        QList<qint64> ids;
        const auto reply = market.request("GET", "/search/fetchall?" + query);
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        for (const QJsonValue& hit : QJsonDocument::fromJson(reply.body).array().at(1).toArray())
            ids << hit["id"].toInteger();
        // The map's answer is compared as a set of listings, so its order is taken out first. The
        // list above keeps its order.
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    // A value as the service reads it: a number written as text is that number, and a list joined by
    // "," holds its members in any order.
    auto meaning = [](const QJsonValue& value) -> std::string {
        // A text without a comma is a list of one and comes out unchanged, so the text "12" and
        // the number 12 both give "12".
        if (value.isString()) {
            QStringList pieces = value.toString().split(u',');
            std::sort(pieces.begin(), pieces.end());
            return pieces.join(u',').toStdString();
        }
        // Seventeen digits keep different doubles apart. Whole numbers come out plain, 500000000
        // as "500000000", and so match the same number written as text. A fraction such as 0.1
        // prints as 0.10000000000000001 and would not match the text "0.1".
        if (value.isDouble())
            return QString::number(value.toDouble(), 'g', 17).toStdString();
        // A JSON document can hold only an array or an object at its top, hence the wrapping. The
        // boolean true becomes "[true]" and so differs from the text "true", and arrays and
        // objects keep the order of their elements.
        return QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact).toStdString();
    };

    Outcome<std::shared_ptr<SearchModel>> fresh;
    APIClient::sharedClient().createNewDefaultSearch(fresh.callback());
    ASSERT_TRUE(fresh.wait());
    ASSERT_TRUE(fresh->isSuccess()) << errorText(*fresh).toStdString();
    // Saving as a new search needs an existing state to start from. The one default state serves
    // every case, because what is stored comes from the model passed along.
    const qint64 freshId = fresh->value()->searchId();
    int finding = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case, so that no criterion carries over from the case before.
        SearchModel search;
        search.setName(QString::fromLatin1(c.name));
        c.set(search);
        // Both queries are built from temporary copies. Whatever building them does to a model,
        // the one saved below is just as the case set it up.
        const QJsonObject listBody = SearchModel(search).searchJsonParams(1, PropertySortingKey::dateAdded);
        const QString mapQuery = SearchModel(search).httpParams(1, 20, PropertySortingKey::dateAdded);

        Outcome<qint64> saved;
        APIClient::sharedClient().saveSearchStateAsNewSearch(freshId, search, saved.callback());
        ASSERT_TRUE(saved.wait());
        ASSERT_TRUE(saved->isSuccess()) << errorText(*saved).toStdString();
        Outcome<std::shared_ptr<SearchModel>> loaded;
        APIClient::sharedClient().requestGetSearchModelForSearchId(saved->value(), loaded.callback());
        ASSERT_TRUE(loaded.wait());
        ASSERT_TRUE(loaded->isSuccess()) << errorText(*loaded).toStdString();
        SearchModel& back = *loaded->value();
        EXPECT_EQ(back.name(), QString::fromLatin1(c.name));
        const QJsonObject backBody = back.searchJsonParams(1, PropertySortingKey::dateAdded);
        // The keys of both bodies are walked, so a criterion lost on the way and one that appeared
        // from nowhere both fail. Keys found in both are compared twice, which does no harm.
        for (const QString& key : listBody.keys() + backBody.keys())
            EXPECT_EQ(meaning(backBody.value(key)), meaning(listBody.value(key))) << key.toStdString();
        const QList<qint64> before = listed(listBody);
        EXPECT_EQ(listed(backBody), before);
        EXPECT_EQ(mapped(back.httpParams(1, 20, PropertySortingKey::dateAdded)), mapped(mapQuery));
        // Two empty results are equal without proving anything, so the cases that find at least
        // one listing are counted.
        finding += before.isEmpty() ? 0 : 1;
    }
    // The sample market is small: most criteria still find something there.
    EXPECT_GT(finding, int(std::size(cases)) / 2);
}

TEST_F(APIClientSavedSearches, AFreshDefaultSearchIsUnsavedUntilSavedAs)
{
    const Account ann = makeAccount(QStringLiteral("ann@example.com"));
    signInAs(ann);

    Outcome<std::shared_ptr<SearchModel>> fresh;
    APIClient::sharedClient().createNewDefaultSearch(fresh.callback());
    ASSERT_TRUE(fresh.wait());
    ASSERT_TRUE(fresh->isSuccess()) << errorText(*fresh).toStdString();
    // Only the latest line is looked at, so earlier requests in the log do not matter.
    ASSERT_TRUE(loggedRequests().last().endsWith("/api/search/state?new_search=true"));
    std::shared_ptr<SearchModel> model = fresh->value();
    // The service has already given the default search a state of its own, with an id but no name.
    // The empty list below shows that this state does not count as a saved search.
    EXPECT_GT(model->searchId(), 0);
    EXPECT_FALSE(model->name().has_value());
    EXPECT_EQ(model->searchParams().value("price_max").toInteger(), 500000000);

    Outcome<SavedSearchListResult> before;
    APIClient::sharedClient().requestListSavedSearches(1, before.callback());
    ASSERT_TRUE(before.wait());
    ASSERT_TRUE(before->isSuccess());
    EXPECT_TRUE(before->value().listModels().isEmpty());
    EXPECT_EQ(before->value().totalPages(), 0);

    model->setName(QStringLiteral("Mine"));
    Outcome<qint64> savedAs;
    APIClient::sharedClient().saveSearchStateAsNewSearch(model->searchId(), *model, savedAs.callback());
    ASSERT_TRUE(savedAs.wait());
    ASSERT_TRUE(savedAs->isSuccess()) << errorText(*savedAs).toStdString();

    Outcome<SavedSearchListResult> after;
    APIClient::sharedClient().requestListSavedSearches(1, after.callback());
    ASSERT_TRUE(after.wait());
    ASSERT_EQ(after->value().listModels().size(), 1);
    // The list shows the id returned by the save. It holds a single entry, so saving made a new
    // state and did not also turn the default one into a saved search.
    EXPECT_EQ(after->value().listModels().first()->searchId(), savedAs->value());
    EXPECT_EQ(after->value().listModels().first()->name(), QStringLiteral("Mine"));
}

TEST_F(APIClientSavedSearches, RenameAlertsAndDeleteWorkOnOwnSearchesOnly)
{
    const Account ann = makeAccount(QStringLiteral("ann@example.com"));
    const Account bob = makeAccount(QStringLiteral("bob@example.com"));
    // An empty result gives 0 here and does not end the test, so a failure to store the states
    // shows up as the failure recorded in putStates().
    const qint64 annsId = putStates(ann, QJsonArray { QJsonObject { { "name", "Ann's" } } }).value(0);
    const qint64 bobsId = putStates(bob, QJsonArray { QJsonObject { { "name", "Bob's" } } }).value(0);
    signInAs(ann);
    auto& client = APIClient::sharedClient();

    // Every call naming Bob's search is refused with the server's own error, and changes nothing.
    const SearchModel someSearch(bobsId);
    // Each entry makes one call for the given id, waits for it and reduces the answer to text, so
    // that calls with different result types can be checked in one loop. Without an answer the
    // text is "no answer" and the empty result is not read. The loading call has to stay first, as
    // calls[0] is used again after the deletion.
    const std::function<QString(qint64)> calls[] = {
        [&](qint64 id) {
            Outcome<std::shared_ptr<SearchModel>> o;
            client.requestGetSearchModelForSearchId(id, o.callback());
            return o.wait() ? (o->isSuccess() ? QString("success") : errorText(*o)) : QString("no answer");
        },
        [&](qint64 id) {
            Outcome<qint64> o;
            client.saveSearchStateAsNewSearch(id, someSearch, o.callback());
            return o.wait() ? (o->isSuccess() ? QString("success") : errorText(*o)) : QString("no answer");
        },
        [&](qint64 id) {
            Outcome<bool> o;
            client.overwriteSearchStateWithID(id, someSearch, o.callback());
            return o.wait() ? (o->isSuccess() ? QString("success") : errorText(*o)) : QString("no answer");
        },
        [&](qint64 id) {
            Outcome<bool> o;
            client.renameSavedSearchWithID(id, QStringLiteral("Taken"), o.callback());
            return o.wait() ? (o->isSuccess() ? QString("success") : errorText(*o)) : QString("no answer");
        },
        [&](qint64 id) {
            Outcome<bool> o;
            client.setSavedSearchAlertStatus(id, true, o.callback());
            return o.wait() ? (o->isSuccess() ? QString("success") : errorText(*o)) : QString("no answer");
        },
        [&](qint64 id) {
            Outcome<bool> o;
            client.requestDeleteSearch(id, o.callback());
            return o.wait() ? (o->isSuccess() ? QString("success") : errorText(*o)) : QString("no answer");
        },
    };
    const QString notFound = QStringLiteral("error %1 404").arg(ViewModelError::domain);
    for (size_t i = 0; i < std::size(calls); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i](bobsId), notFound);
    }
    // Looks for traces of each refused call: the name shows that neither the rename nor the
    // overwrite took effect, the alert flag that it was not switched on, and the two sizes that
    // nothing was deleted from Bob or copied to either user.
    const QJsonObject bobsState = storedStates(bob).value(bobsId);
    EXPECT_EQ(bobsState.value("name").toString(), QStringLiteral("Bob's"));
    EXPECT_FALSE(bobsState.value("alert").toBool());
    EXPECT_EQ(storedStates(bob).size(), 1);
    EXPECT_EQ(storedStates(ann).size(), 1);

    Outcome<bool> renamed;
    client.renameSavedSearchWithID(annsId, QStringLiteral("Ann's lofts"), renamed.callback());
    ASSERT_TRUE(renamed.wait());
    ASSERT_TRUE(renamed->isSuccess()) << errorText(*renamed).toStdString();
    EXPECT_TRUE(renamed->value());

    // The value is the new alert status and not a sign of success: switching off succeeds with
    // false. The sequence ends on true because the list below expects alerts to be on.
    for (const bool on : { true, false, true }) {
        Outcome<bool> alert;
        client.setSavedSearchAlertStatus(annsId, on, alert.callback());
        ASSERT_TRUE(alert.wait());
        ASSERT_TRUE(alert->isSuccess()) << errorText(*alert).toStdString();
        EXPECT_EQ(alert->value(), on);
    }
    Outcome<SavedSearchListResult> list;
    client.requestListSavedSearches(1, list.callback());
    ASSERT_TRUE(list.wait());
    ASSERT_TRUE(list->isSuccess()) << errorText(*list).toStdString();
    ASSERT_EQ(list->value().listModels().size(), 1);
    EXPECT_EQ(list->value().listModels().first()->name(), QStringLiteral("Ann's lofts"));
    EXPECT_TRUE(list->value().listModels().first()->generatesAlerts());

    Outcome<bool> deleted;
    client.requestDeleteSearch(annsId, deleted.callback());
    ASSERT_TRUE(deleted.wait());
    ASSERT_TRUE(deleted->isSuccess()) << errorText(*deleted).toStdString();
    // Ann's own search now gives the same 404 as one belonging to somebody else.
    EXPECT_EQ(calls[0](annsId), notFound);

    // Signed out, the service refuses the list.
    UserManager::sharedManager().purgeCurrentUser();
    Outcome<SavedSearchListResult> signedOut;
    client.requestListSavedSearches(1, signedOut.callback());
    ASSERT_TRUE(signedOut.wait());
    EXPECT_EQ(errorText(*signedOut), QStringLiteral("error %1 401").arg(ViewModelError::domain));
}

// Every call of the group against one canned answer, summed up as text.
struct Call
{
    const char* name;
    // Starts the request and returns its handle, so that run() can cancel it. The callback gets
    // the outcome as a single line of text, whatever type the call itself answers with.
    std::function<APIClient::RequestHandle(std::function<void(QString)>)> start;
};

// Turns a callback that takes text into one that takes a typed response: "ok " and the shown
// value, or the domain and code of the error. T has to be named by the caller, because it cannot
// be deduced from the lambdas passed in.
template<typename T>
std::function<void(APIResponse<T>)> summarise(std::function<void(QString)> done, std::function<QString(const T&)> show)
{
    return [done = std::move(done), show = std::move(show)](APIResponse<T> response) {
        if (response.isSuccess()) {
            done(QStringLiteral("ok ") + show(response.value()));
            return;
        }
        const platform::Error& error = response.error();
        QString text = QStringLiteral("error %1 %2").arg(error.domain).arg(error.code);
        // A parse error carries what it could not read.
        if (error.domain == kParseDomain && error.userInfo.contains(QStringLiteral("response"))) {
            // The entry is either the answer that could not be read or the error of a request that
            // failed before there was one. The first adds " with answer", the second the inner
            // code, so a cancelled alert call reads "error CouldNotParseResponseError 90001
            // (-999)".
            const QVariant answer = error.userInfo.value(QStringLiteral("response"));
            if (answer.metaType() == QMetaType::fromType<platform::Error>())
                text += QStringLiteral(" (%1)").arg(answer.value<platform::Error>().code);
            else
                text += QStringLiteral(" with answer");
        }
        done(text);
    };
}

// The calls keep a reference to the model, so it must outlive the list, and a change made to it
// later shows in the next run. The test of the request bodies relies on this when it removes the
// name. The order counts too: that test matches its expected targets by position.
QList<Call> allCalls(const SearchModel& model)
{
    auto& client = APIClient::sharedClient();
    // Copied into each closure that uses it, since this local is gone by the time the calls are
    // started.
    const auto yesNo = [](const bool& value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    return {
        { "list",
            [&client](auto done) {
                return client.requestListSavedSearches(
                    1, summarise<SavedSearchListResult>(done, [](const SavedSearchListResult& r) {
                        // Number of items and reported total: two items with a total of 9 read
                        // "2/9".
                        return QStringLiteral("%1/%2").arg(r.listModels().size()).arg(r.totalPages());
                    }));
            } },
        { "state",
            [&client](auto done) {
                // Shows how many top-level keys the answer has, so an answer with id, name and
                // search_params reads "ok 3".
                return client.getSavedSearchFullResponse(QStringLiteral("7"),
                    summarise<QJsonObject>(done, [](const QJsonObject& o) { return QString::number(o.size()); }));
            } },
        { "model",
            [&client](auto done) {
                return client.requestGetSearchModelForSearchId(7,
                    summarise<std::shared_ptr<SearchModel>>(
                        done, [](const std::shared_ptr<SearchModel>& m) { return QString::number(m->searchId()); }));
            } },
        { "default",
            [&client](auto done) {
                return client.createNewDefaultSearch(summarise<std::shared_ptr<SearchModel>>(
                    done, [](const std::shared_ptr<SearchModel>& m) { return QString::number(m->searchId()); }));
            } },
        { "save_as",
            [&client, &model](auto done) {
                return client.saveSearchStateAsNewSearch(
                    7, model, summarise<qint64>(done, [](const qint64& id) { return QString::number(id); }));
            } },
        { "overwrite",
            [&client, &model, yesNo](
                auto done) { return client.overwriteSearchStateWithID(7, model, summarise<bool>(done, yesNo)); } },
        { "rename",
            [&client, yesNo](auto done) {
                return client.renameSavedSearchWithID(7, QStringLiteral("New"), summarise<bool>(done, yesNo));
            } },
        { "delete",
            [&client, yesNo](auto done) { return client.requestDeleteSearch(7, summarise<bool>(done, yesNo)); } },
        { "alert",
            [&client, yesNo](
                auto done) { return client.setSavedSearchAlertStatus(7, true, summarise<bool>(done, yesNo)); } },
    };
}

// Starts a call, waits for its outcome and returns it as text. On "no answer" the caller's
// completion count is left untouched, so it should start at 0.
QString run(const Call& call, bool cancel = false, int* completions = nullptr)
{
    // Shared with the callback and not captured by reference, because after a failed wait the
    // callback may still fire when this function has returned.
    auto result = std::make_shared<QString>();
    auto count = std::make_shared<int>(0);
    APIClient::RequestHandle handle = call.start([result, count](QString text) {
        ++*count;
        *result = text;
    });
    // Cancelled directly after the start, before this function waits for anything. A call may have
    // returned no handle, in which case there is nothing to cancel.
    if (cancel && handle)
        handle->cancel();
    if (!testsupport::waitUntil([count] { return *count > 0; }))
        return QStringLiteral("no answer");
    // The wait ends at the first completion. Running the work posted up to then lets a second one,
    // if it is already queued, raise the count before it is read.
    EXPECT_TRUE(testsupport::runPostedSoFar()); // nothing further may arrive
    if (completions)
        *completions = *count;
    return *result;
}

TEST_F(APIClientSavedSearches, EachCallAcceptsOnlyItsOwnAnswerShape)
{
    LoopbackHttpServer peer;
    APIClient::setRootURL(peer.rootURL());
    const SearchModel model(7);
    const QList<Call> calls = allCalls(model);
    // Returns a copy of the call with that name. A misspelt name is recorded as a failure and the
    // first call stands in, only so that there is something to return.
    auto callNamed = [&](const char* name) {
        for (const Call& call : calls) {
            if (qstrcmp(call.name, name) == 0)
                return call;
        }
        ADD_FAILURE() << name;
        return calls.first();
    };

    // An answer that did arrive but could not be read, hence the suffix that summarise() adds.
    const QString parse = QStringLiteral("error CouldNotParseResponseError 90001 with answer");
    // The calls differ in what they can do without. A list may hold an empty object as an item but
    // not a number, and its total must be a number. A default search may come back as {} and then
    // has the id 0, whereas loading a model by id fails without search_params.
    const struct
    {
        const char* call;
        QByteArray answer;
        // The overwrite accepts any object that does not report a failure, even {}. With
        // "success": false alone the code is 100; with a status it is that status, though written
        // as text: "422" gives 422. Rename and delete insist on the exact lower-case word
        // "success", and the alert call on a real boolean.
        QString expected;
    } cases[] = {
        { "list", R"({"searches": [], "total": 0})", "ok 0/0" },
        { "list", R"({"searches": [{"id": 1}, {}], "total": 9})", "ok 2/9" },
        { "list", R"({"searches": []})", parse },
        { "list", R"({"searches": [], "total": "3"})", parse },
        { "list", R"({"searches": {}, "total": 1})", parse },
        { "list", R"({"searches": [1], "total": 1})", parse },
        { "list", R"([{"searches": [], "total": 0}])", parse },
        { "state", R"({"id": 7, "name": "x", "search_params": {}})", "ok 3" },
        { "state", R"({"id": 7, "name": "x"})", parse },
        { "state", R"({"id": 7, "name": "x", "search_params": []})", parse },
        { "model", R"({"id": 7, "search_params": {"nh": "12,15"}})", "ok 7" },
        { "model", R"({"id": 7})", parse },
        { "default", R"({})", "ok 0" },
        { "default", R"({"id": 31, "search_params": {}})", "ok 31" },
        { "default", R"([])", parse },
        { "save_as", R"({"id": 12})", "ok 12" },
        { "save_as", R"({"id": "12"})", parse },
        { "save_as", R"({"id": 12.5})", parse },
        { "save_as", R"({"success": true})", parse },
        { "overwrite", R"({})", "ok true" },
        { "overwrite", R"({"success": true, "id": 7})", "ok true" },
        { "overwrite", R"({"success": false})", "error " + ViewModelError::domain + " 100" },
        { "overwrite", R"({"status": "422", "error": "Refused"})", "error " + ViewModelError::domain + " 422" },
        { "overwrite", R"([])", parse },
        { "rename", R"({"response": "success"})", "ok true" },
        { "rename", R"({"response": "Success"})", parse },
        { "rename", R"({"success": true})", parse },
        { "delete", R"({"response": "success"})", "ok true" },
        { "delete", R"({"response": "SUCCESS"})", parse },
        { "delete", R"({"success": true})", parse },
        { "alert", R"({"alert": false})", "ok false" },
        { "alert", R"({"alert": true})", "ok true" },
        { "alert", R"({"alert": "true"})", parse },
        { "alert", R"({"alert": 1})", parse },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.answer.toStdString());
        peer.answer(200, c.answer);
        EXPECT_EQ(run(callNamed(c.call)), c.expected);
    }

    // A failure status is a failure whatever the body, with the server's error when it gave one.
    for (const Call& call : calls) {
        SCOPED_TRACE(call.name);
        // This body holds the fields that mark success under status 200, such as the word
        // "success" and a boolean alert. The expected 500 appears nowhere in it, so it can only
        // come from the status line.
        peer.answer(500, R"({"response": "success", "alert": true, "id": 3, "searches": [], "total": 0,
            "search_params": {}})");
        EXPECT_EQ(run(call), QStringLiteral("error %1 500").arg(ViewModelError::domain));
        peer.answer(409, R"({"success": false, "status": "409", "error": "Busy"})");
        EXPECT_EQ(run(call), QStringLiteral("error %1 409").arg(ViewModelError::domain));
    }
}

TEST_F(APIClientSavedSearches, RequestsCarryTheirVerbsPathsAndBodies)
{
    LoopbackHttpServer peer;
    APIClient::setRootURL(peer.rootURL());
    // Put together by hand, since the peer only records and has no users to create. Its id, 17, is
    // the owner looked for in the saved bodies below.
    const Account stub { QStringLiteral("17"), QStringLiteral("ann@example.com"), QStringLiteral("tok"),
        QJsonObject { { "id", 17 }, { "email", "ann@example.com" } } };
    signInAs(stub);
    // Not const, because the name is removed further down and the calls see that change.
    SearchModel model(fixture(QStringLiteral("saved_state.json")));
    const QList<Call> calls = allCalls(model);

    // In the order of allCalls(). Each target is compared only as far as "search_token=", so the
    // value of the token is left open. The state and model calls send the same request and differ
    // in what they make of the answer.
    const struct
    {
        const char* method;
        const char* target;
    } expected[] = {
        { "GET", "/api/favorites/searches?current_page=1&page_size=1000&order=desc&sort_by=created_at&search_token=" },
        { "GET", "/api/search/state/7?search_token=" },
        { "GET", "/api/search/state/7?search_token=" },
        { "GET", "/api/search/state?new_search=true&search_token=" },
        { "POST", "/api/search/state/7/save_as?search_token=" },
        { "PUT", "/api/search/state/7?search_token=" },
        { "POST", "/search/rename_saved_search?search_token=" },
        { "DELETE", "/api/search/state/7?search_token=" },
        { "POST", "/api/search/state/alert?search_token=" },
    };
    // The loop reads both lists by the same index, so a call added to allCalls() needs its row
    // here. Without this check a missing row would be read past the end.
    ASSERT_EQ(std::size(expected), size_t(calls.size()));
    for (qsizetype i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(calls.at(i).name);
        peer.requests.clear();
        // The outcome is ignored: here only the request matters, not what the client makes of the
        // peer's reply.
        run(calls.at(i));
        ASSERT_EQ(peer.requests.size(), 1);
        EXPECT_EQ(peer.requests.first().method, expected[i].method);
        EXPECT_TRUE(peer.requests.first().target.startsWith(expected[i].target)) << peer.requests.first().target.data();
    }

    // Runs the named call and returns the body it sent. If no request was made the result is null,
    // which is not undefined, so the two isUndefined() checks below also prove that a request went
    // out without a body.
    auto bodyOf = [&](const char* name) {
        for (const Call& call : calls) {
            if (qstrcmp(call.name, name) == 0) {
                peer.requests.clear();
                run(call);
            }
        }
        return peer.requests.isEmpty() ? QJsonValue() : networktest::parseJson(peer.requests.first().body);
    };
    EXPECT_EQ(bodyOf("rename"), QJsonValue(QJsonObject { { "name", "New" }, { "id", 7 } }));
    EXPECT_EQ(bodyOf("alert"),
        QJsonValue(QJsonObject { { "search_state", QJsonObject { { "id", 7 }, { "alert", true } } } }));
    EXPECT_TRUE(bodyOf("delete").isUndefined());
    EXPECT_TRUE(bodyOf("list").isUndefined());

    const QJsonObject overwrite = bodyOf("overwrite").toObject();
    // Sent as text and not as a boolean, and the user_id below is likewise text. The id in the
    // rename and alert bodies is a number.
    EXPECT_EQ(overwrite.value("is_saved"), QJsonValue("true"));
    EXPECT_EQ(overwrite.value("ui_state"), QJsonValue("Grid"));
    EXPECT_EQ(overwrite.value("description"), QJsonValue("Saved from Mobile App"));
    EXPECT_EQ(overwrite.value("name"), QJsonValue("Two bedrooms near the park"));
    EXPECT_EQ(overwrite.value("user_id"), QJsonValue("17"));
    EXPECT_EQ(overwrite.value("search_params").toObject().value("user_id"), QJsonValue("17"));
    EXPECT_TRUE(overwrite.value("search_params")
                    .toObject()
                    .value("custom_boundaries")
                    .toObject()
                    .value("0")
                    .toObject()
                    .value("coordinates")
                    .isArray());
    const QJsonObject saveAs = bodyOf("save_as").toObject();
    EXPECT_TRUE(saveAs.value("search_params")
                    .toObject()
                    .value("custom_boundaries")
                    .toObject()
                    .value("1")
                    .toObject()
                    .value("coordinates")
                    .isObject());

    // Signed out, the save body names no owner; a search without a name sends none.
    UserManager::sharedManager().purgeCurrentUser();
    // The calls refer to this model, so the next run sends the save without a name and the list
    // need not be built again.
    model.setName(std::nullopt);
    const QJsonObject anonymous = bodyOf("overwrite").toObject();
    EXPECT_FALSE(anonymous.contains("user_id"));
    EXPECT_FALSE(anonymous.contains("name"));
    EXPECT_FALSE(anonymous.value("search_params").toObject().contains("user_id"));

    // A state identifier from outside stays one path segment.
    peer.requests.clear();
    Outcome<QJsonObject> odd;
    // Left as it is, "/" would start a new segment, "?" the query, and "#" would cut off the rest.
    // Encoded as %2F, %3F and %23 they are plain characters, and the ".." between two encoded
    // slashes no longer climbs a level.
    APIClient::sharedClient().getSavedSearchFullResponse(QStringLiteral("1/../2?x y#"), odd.callback());
    ASSERT_TRUE(odd.wait());
    ASSERT_EQ(peer.requests.size(), 1);
    EXPECT_TRUE(peer.requests.first().target.startsWith("/api/search/state/1%2F..%2F2%3Fx%20y%23?search_token="))
        << peer.requests.first().target.data();
}

TEST_F(APIClientSavedSearches, CancelledAndTimedOutRequestsAreReportedOnce)
{
    const Account ann = makeAccount(QStringLiteral("ann@example.com"));
    signInAs(ann);
    const SearchModel model(7);
    const QList<Call> calls = allCalls(model);

    for (const Call& call : calls) {
        SCOPED_TRACE(call.name);
        // Stays 0 if the call gives no answer at all, so the check for exactly 1 catches a missing
        // completion as well as a doubled one.
        int completions = 0;
        const QString outcome = run(call, true, &completions);
        EXPECT_EQ(completions, 1);
        // The alert call wraps every failure of the request in the parse error.
        EXPECT_EQ(outcome,
            qstrcmp(call.name, "alert") == 0 ? QStringLiteral("error CouldNotParseResponseError 90001 (-999)")
                                             : QStringLiteral("error URLErrorDomain -999"))
            << outcome.toStdString();
    }

    // Set only after the cancelled calls, so the short limit plays no part in them. TearDown()
    // puts it back to 0 and releases the held answers.
    NetworkAPI::setTimeoutIntervalForTesting(50);
    server.holdAnswers(QStringLiteral("/api/search/state/alert"));
    server.holdAnswers(QStringLiteral("/search/rename_saved_search"));
    // Only the two calls whose paths are held are run, since the others would be answered and not
    // time out. They show both ways a timeout is reported: the rename passes on the request's own
    // error, while the alert call wraps it and keeps -1001 inside.
    for (const Call& call : calls) {
        if (qstrcmp(call.name, "alert") == 0) {
            EXPECT_EQ(run(call), QStringLiteral("error CouldNotParseResponseError 90001 (-1001)"));
        } else if (qstrcmp(call.name, "rename") == 0) {
            EXPECT_EQ(run(call), QStringLiteral("error URLErrorDomain -1001"));
        }
    }
}

} // namespace
