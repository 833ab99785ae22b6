// The current search and what travels with it: its sort, the sort panel's options, the default search
// from the service, and signing out, which must leave nothing of one user's search to the next. Also the
// sort vocabulary the panels and the encodings read.
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/SortOption.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"

#include "support/StandInServer.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

class SearchModelManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SearchModelManager::resetSharedForTesting();
        Region::setSharedInstanceForTesting(nullptr);
    }
    void TearDown() override { SearchModelManager::resetSharedForTesting(); }
    SearchModelManager& manager() { return SearchModelManager::sharedManager(); }
};

QList<std::optional<PropertySortingKey>> keysOf(const QList<std::shared_ptr<SortOption>>& options)
{
    QList<std::optional<PropertySortingKey>> keys;
    for (const auto& option : options)
        keys.append(option->sort ? option->sort->propertyKey() : std::nullopt);
    return keys;
}

int selectedIndex(const QList<std::shared_ptr<SortOption>>& options)
{
    int found = -1;
    for (int i = 0; i < options.size(); ++i) {
        if (options[i]->selected) {
            EXPECT_EQ(found, -1) << "more than one option selected";
            found = i;
        }
    }
    return found;
}

} // namespace

TEST_F(SearchModelManagerTest, SortFollowsTheSearchAndTheSortPanel)
{
    EXPECT_EQ(manager().currentSort(), PropertySortingKey::dateAdded);
    auto options = manager().currentSortOptions();
    EXPECT_EQ(keysOf(options),
        (QList<std::optional<PropertySortingKey>> { PropertySortingKey::dateAdded, PropertySortingKey::address,
            PropertySortingKey::priceHighestFirst, PropertySortingKey::priceLowestFirst, PropertySortingKey::beds,
            PropertySortingKey::baths, PropertySortingKey::totalRooms }));
    EXPECT_EQ(selectedIndex(options), 0);
    EXPECT_EQ(selectedIndex(manager().currentSortOptions(PropertySortingKey::address)), 1);

    // Without a current search only the sort changes.
    manager().updateToSort(PropertySortingKey::baths);
    EXPECT_EQ(manager().currentSort(), PropertySortingKey::baths);
    EXPECT_EQ(manager().currentSearch(), nullptr);

    // A search without a sort keeps the current one; one with a sort brings it.
    auto unsorted = std::make_shared<SearchModel>();
    unsorted->setSort(std::nullopt);
    manager().updateCurrentSearch(unsorted);
    EXPECT_EQ(manager().currentSort(), PropertySortingKey::baths);
    auto sorted = std::make_shared<SearchModel>();
    sorted->setSort(PropertySortingKey::priceLowestFirst);
    manager().updateCurrentSearch(sorted);
    EXPECT_EQ(manager().currentSort(), PropertySortingKey::priceLowestFirst);

    manager().updateToSort(PropertySortingKey::totalRooms);
    EXPECT_EQ(sorted->sort(), PropertySortingKey::totalRooms);
    EXPECT_TRUE(sorted->isModified());

    const auto copy = manager().duplicate();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, sorted);
    EXPECT_EQ(copy->sort(), PropertySortingKey::totalRooms);
}

TEST_F(SearchModelManagerTest, SigningOutForgetsEverythingOfTheSearch)
{
    auto search = std::make_shared<SearchModel>();
    manager().updateCurrentSearch(search);
    manager().updateToSort(PropertySortingKey::address);
    manager().currentSearchIsUnnamed = true;
    manager().currentSearchState = SearchState::dirty;
    manager().shouldLoadMarketReports = true;
    manager().shouldRefreshMarketReports = true;
    manager().currentPropertyIDs = { 4, 5 };

    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::Logout);

    EXPECT_EQ(manager().currentSearch(), nullptr);
    EXPECT_EQ(manager().currentSort(), PropertySortingKey::dateAdded);
    EXPECT_FALSE(manager().currentSearchIsUnnamed);
    EXPECT_EQ(manager().currentSearchState, SearchState::clean);
    EXPECT_FALSE(manager().shouldLoadMarketReports);
    EXPECT_FALSE(manager().shouldRefreshMarketReports);
    EXPECT_TRUE(manager().currentPropertyIDs.isEmpty());
    // The next user's first search goes out newest first.
    SearchModel next;
    EXPECT_TRUE(next.httpParams(1).contains(QStringLiteral("columns[0][field]=list_date&columns[0][dir]=desc")));
}

TEST_F(SearchModelManagerTest, SettingToDefaultNeedsACurrentSearch)
{
    int calls = 0;
    manager().setSearchToDefault([&](std::shared_ptr<SearchModel>) { ++calls; });
    EXPECT_EQ(calls, 0);

    auto search = std::make_shared<SearchModel>();
    search->setTextSearchTerms(QStringLiteral("loft"));
    manager().updateCurrentSearch(search);
    manager().currentSearchState = SearchState::dirty;
    manager().setSearchToDefault([&](std::shared_ptr<SearchModel> reset) {
        ++calls;
        EXPECT_EQ(reset, search);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(search->textSearchTerms().isEmpty());
    EXPECT_EQ(manager().currentSearchState, SearchState::dirty);
}

TEST_F(SearchModelManagerTest, DefaultSearchFromTheServer)
{
    testsupport::StandInServer server { QStringList { "--seed", "--seed-size", "20" } };
    ASSERT_TRUE(server.isRunning());
    const auto account = server.createUser(QJsonObject { { "email", "a@b.example" }, { "first_name", "Ann" } });
    APIClient::setRootURL(server.rootURL());
    auto user = std::make_shared<User>(account.user);
    user->setAuthToken(account.token);
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);

    bool done = false;
    bool flagsWhenCalled = true;
    std::shared_ptr<SearchModel> received;
    manager().generateNewDefaultSearch([&](std::shared_ptr<SearchModel> search) {
        received = search;
        flagsWhenCalled = manager().currentSearchIsUnnamed;
        EXPECT_EQ(manager().currentSearch(), search);
        done = true;
    });
    ASSERT_TRUE(testsupport::waitUntil([&] { return done; }, 10000));
    ASSERT_NE(received, nullptr);
    EXPECT_FALSE(flagsWhenCalled);
    EXPECT_TRUE(manager().currentSearchIsUnnamed);
    EXPECT_EQ(manager().currentSearchState, SearchState::clean);

    // A failed request leaves everything as it was.
    server.setFault(QStringLiteral("/api/search/state"), QJsonObject { { "status", 500 } });
    done = false;
    manager().currentSearchIsUnnamed = false;
    manager().generateNewDefaultSearch([&](std::shared_ptr<SearchModel> search) {
        EXPECT_EQ(search, nullptr);
        done = true;
    });
    ASSERT_TRUE(testsupport::waitUntil([&] { return done; }, 10000));
    EXPECT_EQ(manager().currentSearch(), received);
    EXPECT_FALSE(manager().currentSearchIsUnnamed);
    // Nothing of this user may stay stored for later tests.
    UserManager::sharedManager().purgeCurrentUser();
    UserManager::resetSharedForTesting();
}

// A guest who skipped sign-in starts from the service's default search too: it comes back with an
// identifier (a state the service keeps for nobody), becomes current, and its first page of results
// loads without a session.
TEST_F(SearchModelManagerTest, AGuestGetsTheDefaultSearchAndItsFirstPage)
{
    testsupport::StandInServer server { QStringList { "--seed", "--seed-size", "20" } };
    ASSERT_TRUE(server.isRunning());
    APIClient::setRootURL(server.rootURL());
    UserManager::sharedManager().purgeCurrentUser();
    ASSERT_FALSE(UserManager::sharedManager().currentUser());

    bool done = false;
    std::shared_ptr<SearchModel> received;
    manager().generateNewDefaultSearch([&](std::shared_ptr<SearchModel> search) {
        received = search;
        done = true;
    });
    ASSERT_TRUE(testsupport::waitUntil([&] { return done; }, 10000));
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(manager().currentSearch(), received);
    EXPECT_TRUE(manager().currentSearchIsUnnamed);
    EXPECT_GT(received->searchId(), 0);
    const QJsonArray kept = server.adminGet(QStringLiteral("/__admin/searches?user_id=none")).value("states").toArray();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.at(0).toObject().value("id").toInteger(), received->searchId());

    done = false;
    QJsonArray page;
    std::optional<platform::Error> failure;
    APIClient::fetchListings(
        received->searchJsonParams(1),
        [&](const QJsonArray& answer) {
            page = answer;
            done = true;
        },
        [&](const platform::Error& error) {
            failure = error;
            done = true;
        });
    ASSERT_TRUE(testsupport::waitUntil([&] { return done; }, 10000));
    ASSERT_FALSE(failure);
    EXPECT_GT(page.at(0).toObject().value("total_entries").toInt(), 0);
    EXPECT_FALSE(page.at(1).toArray().isEmpty());
}

TEST(SortKeys, TextsColumnsAndPanelOrder)
{
    // The search index and the search service name bedrooms and bathrooms differently.
    EXPECT_EQ(asSearchParameter(PropertySortingKey::beds), (QMap<QString, QString> { { "num_bedrooms", "desc" } }));
    EXPECT_EQ(columnAndDirection(PropertySortingKey::beds), std::make_pair(QString("beds"), QString("desc")));
    EXPECT_EQ(asSearchParameter(PropertySortingKey::baths), (QMap<QString, QString> { { "num_baths", "desc" } }));
    EXPECT_EQ(columnAndDirection(PropertySortingKey::baths), std::make_pair(QString("baths"), QString("desc")));
    EXPECT_EQ(columnAndDirection(PropertySortingKey::address), std::make_pair(QString("bbl"), QString("asc")));
    EXPECT_EQ(PropertySorting::name(PropertySortingKey::priceLowestFirst), QStringLiteral("LEAST EXPENSIVE"));
    EXPECT_EQ(PropertySorting::fullSortText(PropertySortingKey::totalRooms), QStringLiteral("SORTING BY TOTAL ROOMS"));
    EXPECT_EQ(PropertySorting::Defaults().size(), 7);

    EXPECT_EQ(EntitySorting::name(EntitySortingKey::priceLowestFirst), QStringLiteral("Least expensive"));
    EXPECT_EQ(SelectableSort(EntitySortingKey::openHouseDates).name(), QStringLiteral("Open Houses"));
    EXPECT_EQ(SelectableSort(PropertySortingKey::dateAdded).name(), QStringLiteral("NEWEST"));
    EXPECT_EQ(EntitySorting::defaults().size(), 5);
    EXPECT_EQ(EntitySorting::sortByParam(EntitySortingKey::priceHighestFirst), QStringLiteral("price"));
    EXPECT_EQ(EntitySorting::orderParam(EntitySortingKey::statusCode), QStringLiteral("asc"));

    EXPECT_FALSE(buildingSortingKeyFromRawValue(0));
    EXPECT_FALSE(buildingSortingKeyFromRawValue(5));
    EXPECT_EQ(buildingSortingKeyFromRawValue(4), BuildingSortingKey::activeSales);

    const SortOption title;
    EXPECT_FALSE(title.sort);
    EXPECT_FALSE(title.selected);
}
