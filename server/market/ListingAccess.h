#pragma once

#include <QJsonObject>

#include <cstdint>
#include <optional>

namespace standin {

struct ApiRequest;
struct ServerContext;

// Who asks: the brokerage of the token's user decides which listings are the caller's own
// ("private" and "public") and which are "other". Never taken from anything the request says of
// itself ("user_id", "brokerage_scope").
struct SearchCaller
{
    std::optional<std::int64_t> brokerageId;
    // The user's brokerage privileges hold "search_in_brokerage".
    bool searchesInBrokerage = false;
};

// What of a listing decides who may see it.
struct ListingOwner
{
    std::int64_t brokerage = -1;
    bool isPrivate = false;
    // "Lead" (25) and "Future" (50) listings are the brokerages' own pipeline, not the market.
    bool isBrokeragePipeline = false;
};

// Read from a listing document, or from the short form of a listing that other documents carry.
ListingOwner listingOwnerOf(const QJsonObject& listing);

// The listing belongs to the caller's own brokerage.
inline bool isOwnListing(const ListingOwner& owner, const SearchCaller& caller)
{
    return caller.brokerageId && owner.brokerage == *caller.brokerageId;
}

// The one rule for every answer that carries listings: another brokerage's private listing is never
// anyone else's to find, list, open or tag, and a brokerage's lead and future listings are only for
// its own people who may search in their brokerage: the privilege opens one's own brokerage's
// pipeline, never another's. Searches filter by it, and an answer naming a listing by its identifier
// treats a hidden listing as one that does not exist.
inline bool isVisibleTo(const ListingOwner& owner, const SearchCaller& caller)
{
    return (!owner.isPrivate || isOwnListing(owner, caller))
        && (!owner.isBrokeragePipeline || (caller.searchesInBrokerage && isOwnListing(owner, caller)));
}

// Some caller may not see the listing, so an answer carrying it cannot be shared between callers.
inline bool isHiddenFromSome(const ListingOwner& owner)
{
    return owner.isPrivate || owner.isBrokeragePipeline;
}

// The user of a route open to guests: the token's user when a known token came, else nobody.
std::optional<std::int64_t> optionalCaller(const ApiRequest& request, ServerContext& context);

// The caller of any route, guests included: the token's user when a known token came.
SearchCaller callerOf(const ApiRequest& request, ServerContext& context);

// The caller is a signed-in broker, who may read a listing's commission.
bool callerIsBroker(const ApiRequest& request, ServerContext& context);
// `listing` without the keys only brokers may read, unless `broker`.
QJsonObject listingForCaller(QJsonObject listing, bool broker);

// The stored listing `id` as the caller of `request` may see it (the listings it carries that the
// caller may not see taken out); nothing when it is not stored or hidden from the caller.
std::optional<QJsonObject> visibleListing(const ApiRequest& request, ServerContext& context, std::int64_t id);

} // namespace standin
