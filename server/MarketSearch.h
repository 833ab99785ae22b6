#pragma once

#include "Database.h"
#include "ListingAccess.h"
#include "SearchCriteria.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <mutex>
#include <optional>
#include <vector>

namespace standin {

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
    // The part of those ids from `first` on, at most `count` of them; `total` says how many match.
    std::vector<std::int64_t> matchingPage(
        const SearchCriteria& criteria, const SearchCaller& caller, size_t first, size_t count, size_t& total);

    // The matching listings that have a position, in the same order.
    std::vector<LocatedListing> located(const std::vector<std::int64_t>& ids);

    struct Index;
    class Visibility;
    // The stored listings as `caller` may see them, for answers that name listings by identifier.
    Visibility visibility(const SearchCaller& caller);

private:
    std::shared_ptr<const Index> current();

    Database& m_database;
    std::mutex m_mutex;
    std::shared_ptr<const Index> m_index;
    std::int64_t m_revision = -1;
};

// Which stored listings one caller may see, by the rule searches filter by (isVisibleTo), over the
// market as it stood when it was taken.
class MarketSearch::Visibility
{
public:
    Visibility(std::shared_ptr<const Index> index, SearchCaller caller);

    const SearchCaller& caller() const { return m_caller; }
    // A stored listing the caller may see; false for a hidden one and for one that is not stored.
    bool isVisible(std::int64_t id) const;
    // The listing document as the caller may see it, or nothing when the caller may not see it at all.
    std::optional<QJsonObject> listing(const QJsonObject& doc) const;
    // A listing or building document without the short listings it carries ("similar_listings",
    // "past_listings", …) that the caller may not see, and without the recorded sales ("historicals")
    // of such listings (a sale names its listing by "listing_id").
    QJsonObject withoutHiddenListings(QJsonObject doc) const;
    // Whether withoutHiddenListings() would take anything out of the stored listing `id`, so that an
    // answer can pass the stored text on unread otherwise.
    bool carriesHiddenListings(std::int64_t id) const;
    // The answer text of the stored listing `id` for a caller who is no broker: `make` makes it, and
    // what it made is kept until the listings change, unless the listing carries private listings
    // (its text then depends on the caller).
    std::string guestText(std::int64_t id, const std::function<std::string()>& make) const;

private:
    bool isVisibleShortListing(const QJsonObject& listing) const;
    bool isVisibleRecordedSale(const QJsonObject& sale) const;

    std::shared_ptr<const Index> m_index;
    SearchCaller m_caller;
};

// The step that keeps the listings' change counter.
std::vector<Migration> marketSearchMigrations();

} // namespace standin
