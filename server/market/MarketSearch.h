#pragma once

#include "store/Database.h"
#include "market/ListingAccess.h"
#include "market/SearchCriteria.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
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
// from the listing documents into memory once, when the server starts, and kept there with lookups
// by value (neighborhood, status, type, price, position, …), so that a search tests only the
// listings its most selective criterion leaves and reads from the database only the documents of the
// page it answers. The server's own writes of listings update them in place; any other change of
// the listings (a counter that triggers on the listings table tells) has them read again.
// Listings stored in one transaction: the listings' change counter (MarketSearch::revisionOf) before and
// after it, and their ids.
struct ListingsStored
{
    std::int64_t revisionBefore = -1;
    std::int64_t revisionAfter = -1;
    std::vector<std::int64_t> ids;
};

class MarketSearch
{
public:
    explicit MarketSearch(Database& database);
    ~MarketSearch();

    // Reads the stored listings into memory now, so that no search waits for it: from the copy an earlier
    // start kept of the same market when there is one (true), else from every document (and keeps a copy).
    bool prepare();
    // Keeps the search in step with listing documents the server stored: `documents` are the stored
    // texts by id, and `revisionBefore` and `revisionAfter` the change counter (revisionOf) at the
    // start and at the end of the transaction that stored them.
    void listingsStored(std::int64_t revisionBefore, std::int64_t revisionAfter,
        std::vector<std::pair<std::int64_t, std::string>> documents);
    // The listings' change counter.
    static std::int64_t revisionOf(Database& database);
    // Brings the kept copy of the search's values (PreparedMarket) made at `revisionBefore` forward to
    // `revisionAfter`, inside the transaction that stored `documents` (by id, as stored) over listings the
    // copy holds: the next start reads it back instead of every document. False, and the copy left as it
    // was, when there is no such copy or it does not hold one of the listings.
    static bool carryKeptCopy(Database& database, std::int64_t revisionBefore, std::int64_t revisionAfter,
        const std::vector<std::pair<std::int64_t, std::string>>& documents);
    // Answers every search by testing every listing instead of through the lookups, which must give
    // the same answers; for comparing the two.
    void setAnswersByScan(bool scan);

    class Result;
    // The listings the criteria match for `caller`, in the criteria's order (then newest id first). A
    // search asked again while the listings stay as they are is answered from the first answer (the
    // page asked of it does not matter); one that depends on the clock ("list_date_min" and
    // "list_date_max", days on the market) until the first instant its days would let in or leave out
    // a listing.
    std::shared_ptr<const Result> search(const SearchCriteria& criteria, const SearchCaller& caller);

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
    // Applies the stored writes that follow on the index's revision, in order.
    void applyPendingWrites();

    struct PendingWrite
    {
        std::int64_t revisionAfter = 0;
        std::vector<std::pair<std::int64_t, std::string>> documents;
    };

    Database& m_database;
    std::mutex m_mutex;
    std::shared_ptr<const Index> m_index;
    std::int64_t m_revision = -1;
    // Writes by the revision they started from.
    std::map<std::int64_t, PendingWrite> m_pending;
    bool m_answersByScan = false;
    // The last full reading came from a kept copy.
    bool m_readFromKeptCopy = false;
};

// One search's matching listings, over the market as it stood when it was searched.
class MarketSearch::Result
{
public:
    // What a search found, kept in its index's cache: it names the index's listings by row and holds
    // no owner of the index, which holds it.
    struct Found;
    Result(std::shared_ptr<const Index> index, std::shared_ptr<Found> found);

    size_t size() const;
    // The ids from `first` on, at most `count` of them.
    std::vector<std::int64_t> ids(size_t first = 0, size_t count = std::numeric_limits<size_t>::max()) const;
    // The matching listings that have a position, in the same order.
    std::vector<LocatedListing> located() const;
    // A text made of the whole result by `make`: made once for each `name`, then kept with the result.
    std::shared_ptr<const std::string> text(const std::string& name, const std::function<std::string()>& make) const;

private:
    std::shared_ptr<const Index> m_index;
    std::shared_ptr<Found> m_found;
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
    // A stored listing's "sale_or_rental" letter as searches read it: 'S' or 'R', 0 when it has none.
    char saleOrRental(std::int64_t id) const;
    // A stored listing's own value of a document field an answer by identifiers sorts on ("list_date",
    // "listing_price", "price", "bbl", "num_bedrooms", "num_baths", "num_rooms"), as its document holds
    // it (undefined when it holds none), without reading the document; nothing for another field or a
    // listing that is not stored.
    std::optional<QJsonValue> storedSortValue(std::int64_t id, const QString& field) const;
    // A stored listing's "status_code" as searches read it; -1 when it has none or is not stored.
    int statusCode(std::int64_t id) const;
    // The listing document as the caller may see it, or nothing when the caller may not see it at all.
    std::optional<QJsonObject> listing(const QJsonObject& doc) const;
    // A listing or building document without the short listings it carries ("similar_listings",
    // "past_listings", …) that the caller may not see, and without the recorded sales ("historicals")
    // of such listings (a sale names its listing by "listing_id").
    QJsonObject withoutHiddenListings(QJsonObject doc) const;
    // Whether withoutHiddenListings() would take anything out of the stored listing `id`, so that an
    // answer can pass the stored text on unread otherwise.
    bool carriesHiddenListings(std::int64_t id) const;
    // A recorded sale the caller may see: not of a listing hidden from the caller.
    bool isVisibleRecordedSale(const QJsonObject& sale) const;
    // The answer text of the stored listing `id` for this caller, a broker or not: `make` makes it, and
    // what it made is kept until the listings change, for every caller who would be given the same
    // text (all brokers, or all others; for a listing carrying listings or sales hidden from some,
    // only callers who may see the same of them).
    std::string listingText(std::int64_t id, bool broker, const std::function<std::string()>& make) const;
    // The market this was taken over, for answers kept beside it: it no longer locks once a listing has
    // changed since.
    std::weak_ptr<const void> market() const { return m_index; }

private:
    bool isVisibleShortListing(const QJsonObject& listing) const;
    // A listing another document carries, by what it says of itself and by its stored listing, when
    // that is known (whose brokerage it is, when the short form does not say).
    bool isVisibleCarried(ListingOwner owner, std::optional<double> id) const;

    std::shared_ptr<const Index> m_index;
    SearchCaller m_caller;
};

// The step that keeps the listings' change counter.
std::vector<Migration> marketSearchMigrations();

} // namespace standin
