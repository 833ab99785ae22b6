#pragma once

#include "store/Database.h"
#include "market/MarketSearch.h"
#include "http/Router.h"
#include "market/ServerContext.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The items users tag and the tags they name, as the tag routes and the tagged items' mail read them.
namespace standin::tagging {

enum class Kind { listing, building };

std::optional<Kind> kindNamed(const QJsonValue& value);
std::string kindText(Kind kind);

// The tags a user reads: their own and the ones their agents share with them. A shared tag stays its
// agent's: the client opens its items but never renames, copies or deletes it.
inline constexpr const char* kReadableTags = "(g.user_id = ? OR g.client_id = ?)";

// The id of `userId`'s own tag of that name.
std::optional<std::int64_t> tagNamed(Database& db, std::int64_t userId, const QString& name);
bool ownsTag(Database& db, std::int64_t userId, std::int64_t tagId);
// What the caller may see of the market.
MarketSearch::Visibility visibilityFor(const ApiRequest& request, ServerContext& context);
// Every value of a query item given more than once ("tags[]").
std::vector<std::string> queryValues(const ApiRequest& request, const std::string& name);

// A tagged item with what its listing's sort keys need.
struct TaggedItem
{
    Kind kind = Kind::listing;
    std::int64_t id = 0;
    std::string taggedAt; // the latest tagging
    // The stored document, read only for what needs it (a page of items, not the whole tag's list).
    Database* db = nullptr;
    mutable std::optional<QJsonObject> parsedDoc;
    // The listing's price and status, read for the sorts by them only.
    std::optional<std::int64_t> price;
    std::optional<std::int64_t> statusCode;
    mutable std::optional<std::optional<std::string>> firstOpenHouseDate;

    // The document as the caller may see it.
    const QJsonObject& doc(const MarketSearch::Visibility& visibility) const;
};

// The items the user tagged with any of `tagNames`, or that their agents tagged with a tag they share with
// the user (all of those items when there are no names),
// newest tagging first. Items whose record has gone, and listings the caller may not see, are left out.
std::vector<TaggedItem> taggedItems(Database& db, const MarketSearch::Visibility& visibility, std::int64_t userId,
    const std::vector<std::string>& tagNames);

// Orders by the tagged-item sort fields; items without the field go last whatever the direction.
bool sortItems(std::vector<TaggedItem>& items, const MarketSearch::Visibility& visibility, const std::string& field,
    const std::string& order);

} // namespace standin::tagging
