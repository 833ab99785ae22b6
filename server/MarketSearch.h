#pragma once

#include "Database.h"
#include "SearchCriteria.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace standin {

// Who searches: the brokerage of the token's user decides which listings are the caller's own
// ("private" and "public") and which are "other". Never taken from the search itself.
struct SearchCaller
{
    std::optional<std::int64_t> brokerageId;
};

struct LocatedListing
{
    std::int64_t id = 0;
    double latitude = 0;
    double longitude = 0;
};

// Answers listing searches over the stored market. The values a search filters and sorts on are read
// once from the listing documents into memory and read again only after the listings change (a
// counter that triggers on the listings table keep), so a search over tens of thousands of listings
// filters in memory and reads from the database only the documents of the page it answers.
class MarketSearch
{
public:
    explicit MarketSearch(Database& database);
    ~MarketSearch();

    // The ids of every listing the criteria match, in the criteria's order (then newest id first).
    std::vector<std::int64_t> matchingIds(const SearchCriteria& criteria, const SearchCaller& caller);

    // The matching listings that have a position, in the same order.
    std::vector<LocatedListing> located(const std::vector<std::int64_t>& ids);

    struct Index;

private:
    std::shared_ptr<const Index> current();

    Database& m_database;
    std::mutex m_mutex;
    std::shared_ptr<const Index> m_index;
    std::int64_t m_revision = -1;
};

// The step that keeps the listings' change counter.
std::vector<Migration> marketSearchMigrations();

} // namespace standin
