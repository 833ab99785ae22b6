/*
 * Works out who sends a request and how much of a listing they get. The authorization token leads
 * to a user id, the id to the stored user record, and the record to the brokerage and privilege
 * that are weighed against a listing's owner. Both lookups are kept on the request, so later
 * questions about the same caller reuse them. Hiding a whole listing and stripping its commission
 * keys are separate steps: visibleListing does not call listingForCaller.
 */
#include "market/ListingAccess.h"

#include "http/Router.h"
#include "market/ServerContext.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace standin {

namespace {

// Keys of a listing that only brokers may read.
bool isBrokerOnlyKey(const QString& key)
{
    return key.startsWith(QLatin1String("commission_"));
}

} // namespace

namespace {

// The caller's stored record, read once per request.
const std::optional<QJsonObject>& callerDocument(const ApiRequest& request, ServerContext& context)
{
    // The outer optional says whether the lookup was done, the inner one whether it found a
    // record, so a guest's empty result is kept too and not looked up again.
    if (!request.knownCallerDocument) {
        const std::optional<std::int64_t> user = optionalCaller(request, context);
        request.knownCallerDocument = user ? context.users.document(*user) : std::nullopt;
    }
    return *request.knownCallerDocument;
}

} // namespace

bool callerIsBroker(const ApiRequest& request, ServerContext& context)
{
    const std::optional<QJsonObject>& document = callerDocument(request, context);
    return document && UserStore::isBrokerRecord(*document);
}

QJsonObject listingForCaller(QJsonObject listing, bool broker)
{
    if (broker)
        return listing;
    // keys() returns a list of its own, so removing entries inside the loop does not disturb the
    // iteration.
    for (const QString& key : listing.keys()) {
        if (isBrokerOnlyKey(key))
            listing.remove(key);
    }
    return listing;
}

namespace {

// A whole number, also when it comes as text.
std::optional<std::int64_t> wholeNumberOf(const QJsonValue& value)
{
    double number = 0;
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        number = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // Up to 9.0e15 a double holds whole numbers exactly and the cast cannot overflow. The text "
    // 25.0 " gives 25, while "25.5" and "nan" give nothing.
    if (!std::isfinite(number) || std::floor(number) != number || std::fabs(number) > 9.0e15)
        return std::nullopt;
    return static_cast<std::int64_t>(number);
}

// Flags are true or false, or the numbers 1 and 0.
bool flagOf(const QJsonValue& value)
{
    return value.isBool() ? value.toBool() : (value.isDouble() && value.toDouble() == 1);
}

} // namespace

ListingOwner listingOwnerOf(const QJsonObject& listing)
{
    ListingOwner owner;
    // A caller without a brokerage has an empty id, not -1, so a listing without one is not taken
    // as theirs.
    owner.brokerage = wholeNumberOf(listing.value("brokerage_id")).value_or(-1);
    owner.isPrivate
        = flagOf(listing.value("private")) || listing.value("brokerage_scope").toString() == QLatin1String("private");
    const std::optional<std::int64_t> status = wholeNumberOf(listing.value("status_code"));
    owner.isBrokeragePipeline = status && (*status == 25 || *status == 50);
    return owner;
}

std::optional<std::int64_t> optionalCaller(const ApiRequest& request, ServerContext& context)
{
    if (!request.knownCaller) {
        const std::string token = request.http.get_header_value("authorization");
        request.knownCaller = token.empty() ? std::nullopt : context.users.userForToken(token);
    }
    return *request.knownCaller;
}

SearchCaller callerOf(const ApiRequest& request, ServerContext& context)
{
    SearchCaller caller;
    if (const std::optional<QJsonObject>& document = callerDocument(request, context)) {
        // Once "brokerage" is an object, its "id" alone counts: "brokerage_id" is not consulted
        // even if that id is missing.
        const QJsonValue brokerage = document->value("brokerage").isObject()
            ? document->value("brokerage").toObject().value("id")
            : document->value("brokerage_id");
        caller.brokerageId = wholeNumberOf(brokerage);
        const QJsonArray privileges = document->value("brokerage_privileges").toArray();
        caller.searchesInBrokerage = privileges.contains(QJsonValue(QStringLiteral("search_in_brokerage")));
    }
    return caller;
}

std::optional<QJsonObject> visibleListing(const ApiRequest& request, ServerContext& context, std::int64_t id)
{
    const auto row = context.database.queryOne("SELECT doc FROM listings WHERE id = ?", { id });
    if (!row)
        return std::nullopt;
    return context.market.visibility(callerOf(request, context))
        .listing(QJsonDocument::fromJson(QByteArray::fromStdString(row->text(0))).object());
}

} // namespace standin
