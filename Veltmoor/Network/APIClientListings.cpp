/*
 * Loads listings singly, by search and for the map, along with open houses, recalculated prices
 * and address suggestions. Requests mostly go through rawanswer::send with a reader that returns
 * nullopt for unusable JSON; fetchListings instead uses postRequest with a set of closures. The
 * detail calls share one URL builder and append the calculator values stored in the preferences.
 * They differ in what they deliver: a new Property, the caller's own Property updated in place, or
 * the plain JSON object. Readers of searches and lists differ in strictness, some refusing the
 * whole answer for one bad entry.
 */
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Models/OpenHouse.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/RawAnswerRequest.h"
#include "Veltmoor/Network/ViewModelError.h"
#include "Veltmoor/Results/MapPropertyList.h"
#include "Veltmoor/Search/AddressTypeahead.h"
#include "Veltmoor/Search/SearchResults.h"
#include "platform/core/Json.h"
#include "platform/core/PreferenceStore.h"

#include <QJsonArray>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Tests only that the key is there, not its type or value, so an object with a null "id" passes.
bool holdsId(const QJsonValue& answer)
{
    return answer.isObject() && answer.toObject().contains(QStringLiteral("id"));
}

// Returns the address without a query, because calculatorQuery brings its own "?" when the callers
// append it.
QString listingDetailURL(const QString& listingId)
{
    return APIClient::rootURL() + QStringLiteral("/api/v3/listings/") + rawanswer::pathSegment(listingId);
}

platform::Error wrongResponseFormat()
{
    return makeViewModelError(-1, QStringLiteral("Wrong response format"));
}

} // namespace

// Makes sure the number reads as a fraction: the text "5" becomes "5.0", while "0.25" is left
// alone. A text with an exponent is also left alone, since ".0" after the exponent would no longer
// be a number. calculatorQuery passes in only finite values above zero.
QString APIClient::calculatorValueText(double value)
{
    QString text = platform::json::shortestText(value);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('E')))
        text += QStringLiteral(".0");
    return text;
}

QString APIClient::calculatorQuery()
{
    const platform::PreferenceStore& preferences = platform::PreferenceStore::standard();
    const std::pair<QString, QString> items[] = {
        { QStringLiteral("k"), Constants::UserDefaultsKey::KKey },
        { QStringLiteral("tax_rate"), Constants::UserDefaultsKey::TaxRate },
        { QStringLiteral("deduction"), Constants::UserDefaultsKey::Deduction },
    };
    QString query;
    for (const auto& [name, preference] : items) {
        // A preference that was never set reads as 0 and is dropped by the test below, so unset
        // and zero mean the same here.
        const double value = preferences.doubleValue(preference).value_or(0);
        // Not a number or infinite: nothing a calculator could use.
        if (!std::isfinite(value) || value <= 0)
            continue;
        // The separator depends on what has been written so far and not on the item's position,
        // because the first items may have been skipped.
        query += (query.isEmpty() ? QLatin1Char('?') : QLatin1Char('&')) + name + QLatin1Char('=')
            + calculatorValueText(value);
    }
    return query;
}

APIClient::RequestHandle APIClient::propertyDetails(
    const QString& listingId, Completion<std::shared_ptr<Property>> completionHandler)
{
    const QString url = listingDetailURL(listingId);
    return rawanswer::send<std::shared_ptr<Property>>(platform::HttpMethod::Get, QStringLiteral("GET"),
        url + calculatorQuery(), url, std::nullopt, rawanswer::Cancellation::report, std::move(completionHandler),
        [](const QJsonValue& answer) -> std::optional<std::shared_ptr<Property>> {
            if (!holdsId(answer))
                return std::nullopt;
            auto listing = std::make_shared<Property>(answer.toObject());
            // Set only once an answer with an "id" has been read, so the flag tells a listing
            // filled from the detail endpoint from one that is still waiting for it.
            listing->detailsFullyLoaded = true;
            return listing;
        });
}

// Updates the caller's object and delivers that same pointer, so everyone holding the listing sees
// the new details. The reader's captured pointer keeps the listing alive while the request runs.
APIClient::RequestHandle APIClient::propertyDetailsAppend(
    std::shared_ptr<Property> property, Completion<std::shared_ptr<Property>> completionHandler)
{
    // A null listing is replaced by a fresh one, so the id lookup and the reader below can use the
    // pointer without testing it again.
    if (!property)
        property = std::make_shared<Property>();
    const QString url = listingDetailURL(property->objectId());
    return rawanswer::send<std::shared_ptr<Property>>(platform::HttpMethod::Get, QStringLiteral("GET"),
        url + calculatorQuery(), url, std::nullopt, rawanswer::Cancellation::drop, std::move(completionHandler),
        [property](const QJsonValue& answer) -> std::optional<std::shared_ptr<Property>> {
            // This check comes before the update, so a refused answer leaves both the listing and
            // its loaded flag untouched.
            if (!holdsId(answer))
                return std::nullopt;
            property->updateProperty(answer.toObject());
            property->detailsFullyLoaded = true;
            return property;
        });
}

APIClient::RequestHandle APIClient::listingDetailsAppend(
    qint64 listingId, DictionaryClosure successHandler, ErrorClosure errorHandler)
{
    const QString url = listingDetailURL(QString::number(listingId));
    // Folds the two handlers into the single completion that send expects, and at most one of them
    // runs for a result. Either may be empty, in which case that outcome passes silently.
    return rawanswer::send<QJsonObject>(
        platform::HttpMethod::Get, QStringLiteral("GET"), url + calculatorQuery(), url, std::nullopt,
        rawanswer::Cancellation::drop,
        [successHandler = std::move(successHandler), errorHandler = std::move(errorHandler)](
            APIResponse<QJsonObject> result) {
            if (result.isSuccess()) {
                // The inner test is nested on purpose: joined to the outer one with &&, a success
                // without a success handler would fall into the error branch and ask a successful
                // result for its error.
                if (successHandler)
                    successHandler(result.value());
            } else if (errorHandler) {
                errorHandler(result.error());
            }
        },
        [](const QJsonValue& answer) -> std::optional<QJsonObject> {
            return holdsId(answer) ? std::optional<QJsonObject>(answer.toObject()) : std::nullopt;
        });
}

APIClient::RequestHandle APIClient::openHousesFor(
    std::shared_ptr<Property> property, Completion<QList<std::shared_ptr<OpenHouse>>> completionHandler)
{
    using List = QList<std::shared_ptr<OpenHouse>>;
    // A null property still sends the request, with an empty id segment.
    const QString url = rootURL() + QStringLiteral("/api/listings/")
        + rawanswer::pathSegment(property ? property->objectId() : QString()) + QStringLiteral("/upcoming_open_houses");
    return rawanswer::send<List>(platform::HttpMethod::Get, QStringLiteral("GET"), url, url, std::nullopt,
        rawanswer::Cancellation::drop, std::move(completionHandler),
        [](const QJsonValue& answer) -> std::optional<List> {
            const std::optional<QJsonObject> object = platform::json::object(answer);
            const auto entries = object ? platform::json::arrayOfObjects(*object, u"open_houses") : std::nullopt;
            // A missing "open_houses" list is refused, while an empty one is a valid answer and
            // gives an empty list.
            if (!entries)
                return std::nullopt;
            List openHouses;
            for (const QJsonObject& entry : *entries)
                openHouses.append(std::make_shared<OpenHouse>(entry));
            return openHouses;
        });
}

// Prices the listing with the numbers passed in, not with the stored preferences that
// calculatorQuery reads. The property supplies only its id and is not changed; the new price
// reaches the caller through the handler.
void APIClient::recalculateSelvoprice(std::shared_ptr<Property> property, double k, double deduction, double taxRate,
    Completion<SelvoPrice> completionHandler)
{
    const QString url = rootURL() + QStringLiteral("/listings/")
        + rawanswer::pathSegment(property ? property->objectId() : QString())
        + QStringLiteral("/calculate_with_params");
    const QJsonObject body { { QStringLiteral("deduction"), deduction }, { QStringLiteral("tax_rate"), taxRate },
        { QStringLiteral("k"), k } };
    rawanswer::send<SelvoPrice>(platform::HttpMethod::Post, QStringLiteral("POST"), url, url, body,
        rawanswer::Cancellation::report, std::move(completionHandler),
        [](const QJsonValue& answer) -> std::optional<SelvoPrice> {
            const std::optional<QJsonObject> object = platform::json::object(answer);
            const auto adjustments = object ? platform::json::number(*object, u"adjustments") : std::nullopt;
            const auto adjusted = object ? platform::json::number(*object, u"adjusted") : std::nullopt;
            // Both numbers must be present. The test is on the optionals and not on the numbers,
            // so an adjustment of 0 is a valid result.
            if (!adjustments || !adjusted)
                return std::nullopt;
            return SelvoPrice { platform::Decimal::fromDouble(*adjustments), platform::Decimal::fromDouble(*adjusted) };
        });
}

APIClient::RequestHandle APIClient::listingBySlug(
    const QString& slug, Completion<std::shared_ptr<Property>> completionHandler)
{
    const QString url = rootURL() + QStringLiteral("/report/search");
    return rawanswer::send<std::shared_ptr<Property>>(platform::HttpMethod::Post, QStringLiteral("POST"), url, url,
        searchIndexBodyForListingSlug(slug), rawanswer::Cancellation::report, std::move(completionHandler),
        [](const QJsonValue& answer) -> std::optional<std::shared_ptr<Property>> {
            const auto listings = listingsFromHits(answer, false);
            // An empty list is refused together with an unreadable one, which also guarantees that
            // first() below has an entry to return.
            if (!listings || listings->isEmpty())
                return std::nullopt;
            return listings->first();
        });
}

APIClient::RequestHandle APIClient::searchPropertiesByID(
    const QList<qint64>& ids, PropertySortingKey sort, int fromIndex, Completion<SearchResults> completionHandler)
{
    const QString url = rootURL() + QStringLiteral("/report/search");
    return rawanswer::send<SearchResults>(platform::HttpMethod::Post, QStringLiteral("POST"), url, url,
        searchIndexBodyForIDs(ids, sort, fromIndex), rawanswer::Cancellation::report, std::move(completionHandler),
        [](const QJsonValue& answer) -> std::optional<SearchResults> {
            // Filled by listingsFromHits through the pointer; it starts at 0 so that it has a
            // defined value in any case.
            qint64 total = 0;
            const auto listings = listingsFromHits(answer, true, &total);
            if (!listings)
                return std::nullopt;
            SearchResults results;
            results.properties = *listings;
            // The stored total is narrowed to an int and therefore clamped, while the page count
            // below is worked out from the full 64-bit total.
            results.total = int(std::clamp<qint64>(total, INT_MIN, INT_MAX));
            results.totalPages = SearchResults::pagesFor(total);
            results.searchID = 0;
            return results;
        });
}

// The query is appended exactly as given, so the caller must pass it already encoded and without a
// leading "?".
void APIClient::propertyIDsForSearch(const QString& query, Completion<QList<qint64>> completionHandler)
{
    const QString url = rootURL() + QStringLiteral("/search/fetchids?") + query;
    rawanswer::send<QList<qint64>>(platform::HttpMethod::Get, QStringLiteral("GET"), url, url, std::nullopt,
        rawanswer::Cancellation::report, std::move(completionHandler),
        [](const QJsonValue& answer) -> std::optional<QList<qint64>> {
            const std::optional<QJsonArray> list = platform::json::array(answer);
            if (!list)
                return std::nullopt;
            QList<qint64> ids;
            for (const QJsonValue& element : *list) {
                const std::optional<qint64> id = platform::json::integer(element);
                // One element that is not an integer refuses the whole answer, so the caller does
                // not go on with an id list that has silently lost entries.
                if (!id)
                    return std::nullopt;
                ids.append(*id);
            }
            return ids;
        });
}

// Reads a two-part array: first an object with the total count, then an array of entries. It
// returns null for any other shape. Elements after the second are ignored.
std::shared_ptr<MapPropertyList> APIClient::locatedItemsFromAnswer(const QJsonValue& answer)
{
    const std::optional<QJsonArray> list = platform::json::array(answer);
    // The size test has to come first, because at(0) and at(1) below require those positions to
    // exist.
    if (!list || list->size() < 2)
        return nullptr;
    const std::optional<QJsonObject> head = platform::json::object(list->at(0));
    const auto total = head ? platform::json::integer(*head, MapPropertyList::kTotalEntriesKey) : std::nullopt;
    const QJsonValue entries = list->at(1);
    // A count below zero is no count: the answer is not one the server sends.
    if (!total || *total < 0 || !entries.isArray())
        return nullptr;
    // The entries are read in place (a located search has thousands); one that is not an object
    // refuses the whole answer.
    const QJsonArray entryList = entries.toArray();
    MapPropertyList::Items items;
    items.reserve(entryList.size());
    for (const QJsonValueConstRef entry : entryList) {
        if (!entry.isObject())
            return nullptr;
        items.append(std::make_shared<MapPropertyItem>(entry.toObject()));
    }
    // Created only after every entry has passed, so no half-filled list gets out. The count comes
    // from the head object and is not compared with the number of entries read.
    auto result = std::make_shared<MapPropertyList>(*total);
    result->locationItems = std::move(items);
    return result;
}

APIClient::RequestHandle APIClient::requestListAllPropertiesForMap(
    const QString& query, Completion<std::shared_ptr<MapPropertyList>> completionHandler)
{
    const QString url = rootURL() + QStringLiteral("/search/fetchall?") + query;
    return rawanswer::send<std::shared_ptr<MapPropertyList>>(platform::HttpMethod::Get, QStringLiteral("GET"), url, url,
        std::nullopt, rawanswer::Cancellation::report, std::move(completionHandler),
        [](const QJsonValue& answer) -> std::optional<std::shared_ptr<MapPropertyList>> {
            // A null pointer has to be turned into nullopt here. Returned directly, it would
            // become an optional that holds a null pointer, which counts as a readable answer.
            if (std::shared_ptr<MapPropertyList> result = locatedItemsFromAnswer(answer))
                return result;
            return std::nullopt;
        },
        // Thousands of entries: read from the bytes without a decoded tree when they are the plain form.
        [](const QByteArray& text) -> std::optional<std::shared_ptr<MapPropertyList>> {
            if (std::shared_ptr<MapPropertyList> result = locatedItemsFromAnswerText(text))
                return result;
            return std::nullopt;
        });
}

APIClient::RequestHandle APIClient::fetchListings(
    const QJsonObject& parameters, ArrayClosure arrayClosure, ErrorClosure errorClosure)
{
    // Four closures need the same error handler, so it is moved into one shared object that lives
    // as long as the last of them. The handler may be empty, hence the test before each call.
    auto onError = std::make_shared<ErrorClosure>(std::move(errorClosure));
    ResponseClosures closures;
    closures.arrayClosure = [arrayClosure = std::move(arrayClosure), onError](const QJsonArray& answer) {
        // An empty page is reported as an error and returns early, so arrayClosure only ever
        // receives an array with at least one element.
        if (answer.isEmpty()) {
            if (*onError)
                (*onError)(wrongResponseFormat());
            return;
        }
        if (arrayClosure)
            arrayClosure(answer);
    };
    // An object the envelope accepts holds no page, with or without "success": the list must still hear
    // back, and in the same words as for an empty list.
    closures.successClosure = [onError] {
        if (*onError)
            (*onError)(wrongResponseFormat());
    };
    closures.dictionaryClosure = [onError](const QJsonObject&) {
        if (*onError)
            (*onError)(wrongResponseFormat());
    };
    // Errors from the request itself are passed on unchanged; only answers of the wrong shape get
    // the fixed wording.
    closures.errorClosure = [onError](const platform::Error& error) {
        if (*onError)
            (*onError)(error);
    };
    return postRequest(parameters, kListingsAPI, std::move(closures));
}

APIClient::RequestHandle APIClient::buildingAddressTypeahead(
    const QString& query, Completion<QList<std::shared_ptr<AddressTypeahead>>> completionHandler)
{
    using List = QList<std::shared_ptr<AddressTypeahead>>;
    // The typed text goes in the JSON body and not in the URL, so it needs no escaping here.
    const QString url = rootURL() + QStringLiteral("/buildings/building_typeahead");
    return rawanswer::send<List>(platform::HttpMethod::Post, QStringLiteral("POST"), url, url,
        QJsonObject { { QStringLiteral("query"), query } }, rawanswer::Cancellation::report,
        std::move(completionHandler), [](const QJsonValue& answer) -> std::optional<List> {
            const auto entries = platform::json::arrayOfObjects(answer);
            // Only an answer that is not a list of objects is refused; a search without
            // suggestions gives an empty list.
            if (!entries)
                return std::nullopt;
            List results;
            for (const QJsonObject& entry : *entries)
                results.append(std::make_shared<AddressTypeahead>(entry));
            return results;
        });
}
