/*
 * Turns the service's two-part answer into one page of results and works out page counts.
 */
#include "Veltmoor/Search/SearchResults.h"

#include "Veltmoor/Constants/Constants.h"
#include "platform/core/Json.h"

#include <algorithm>
#include <climits>

namespace {

int clampedInt(std::optional<qint64> value)
{
    // A missing number reads as 0, and 3,000,000,000 is held at INT_MAX instead of wrapping to a
    // negative count.
    return value ? int(std::clamp<qint64>(*value, INT_MIN, INT_MAX)) : 0;
}

} // namespace

std::optional<SearchResults> SearchResults::fromAnswer(const QJsonArray& answer)
{
    if (answer.size() < 2 || !answer.at(0).isObject() || !answer.at(1).isArray())
        return std::nullopt;
    const QJsonObject head = answer.at(0).toObject();
    SearchResults results;
    results.total = clampedInt(platform::json::integer(head, u"total_entries"));
    results.totalPages = clampedInt(platform::json::integer(head, u"total_pages"));
    results.searchID = clampedInt(platform::json::integer(head, u"id"));
    for (const QJsonValue& entry : answer.at(1).toArray()) {
        // Skipped entries leave properties shorter than the answer's list, while total keeps the
        // service's own figure.
        if (entry.isObject())
            results.properties.append(std::make_shared<Property>(entry.toObject()));
    }
    return results;
}

int SearchResults::pagesFor(qint64 total)
{
    if (total <= 0)
        return 0;
    const qint64 pageSize = Constants::Properties::PageSize;
    // Rounds up without adding to total first, which could overflow near the qint64 limit: at 20 a
    // page, 40 gives 2 and 41 gives 3.
    return clampedInt(total / pageSize + (total % pageSize ? 1 : 0));
}
