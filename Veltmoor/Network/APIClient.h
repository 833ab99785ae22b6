#pragma once

#include "Veltmoor/Network/APIResponse.h"
#include "Veltmoor/Network/EntitiesResponse.h"
#include "Veltmoor/Network/NetworkAPI.h"
#include "Veltmoor/Search/EntitySortingKey.h"
#include "Veltmoor/Search/PropertySortingKey.h"
#include "Veltmoor/Search/SavedSearchListResult.h"
#include "Veltmoor/Search/SelvoPrice.h"
#include "Veltmoor/User/AuthenticationResponse.h"
#include "platform/core/Error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class AddressTypeahead;
class ChartSelectionElement;
class Building;
class MapPropertyList;
class OpenHouse;
class Polygon;
class Property;
enum class PushNotificationType;
class SearchModel;
class Tag;
class TileModel;
struct SearchResults;
class User;

// Every call to the service. One class, reached through sharedClient(); each group of endpoints lives in
// its own source file (APIClient<Group>.cpp) and declares its operations in its section below.
class APIClient
{
public:
    using RequestHandle = NetworkAPI::RequestHandle;
    using SuccessClosure = std::function<void()>;
    using DictionaryClosure = std::function<void(const QJsonObject&)>;
    using ArrayClosure = std::function<void(const QJsonArray&)>;
    using ErrorClosure = std::function<void(const platform::Error&)>;

    // The callbacks of a verb; any of the first three may be left out.
    struct ResponseClosures
    {
        SuccessClosure successClosure;
        DictionaryClosure dictionaryClosure;
        ArrayClosure arrayClosure;
        ErrorClosure errorClosure;
    };

    static APIClient& sharedClient();

    // ---- Core: settings, verbs and the response envelope (APIClient.cpp) ----

    // The service's base URL without a trailing "/": the one set last, else the preference "APIRootURL",
    // else the production service.
    static QString rootURL();
    static void setRootURL(const QString& url);
    // The push-registration service's base URL (preference "APIRootPushURL" unless set).
    static QString rootPushURL();
    static void setRootPushURL(const QString& url);

    static inline const QString kSuccessKey = QStringLiteral("success");

    // "CouldNotParseResponseError" 90001, with the answer under "response" when there was one.
    static platform::Error couldNotParseError(const QJsonValue& answer = QJsonValue(QJsonValue::Undefined));

    // A URL of the service's own origin (scheme, host and port of rootURL(), below its path) comes back
    // unchanged; anything else is taken as a path below rootURL().
    static QString addRootURL(const QString& path);
    // Whether `url` is on the service's own origin: only such requests carry the user's token.
    static bool isRootOrigin(const QUrl& url);
    // The debug line "--> [VERB] url", credentials masked.
    static void logRequest(const QString& verb, const QString& url);

    // The verbs: the path is put below the root URL, the answer judged by parseResponse with its HTTP
    // status. A transport failure reaches errorClosure unchanged (-999 for a cancelled request).
    static RequestHandle getRequest(const QString& urlString, ResponseClosures closures);
    static RequestHandle postRequest(
        const QJsonObject& parameters, const QString& urlString, ResponseClosures closures);
    static RequestHandle patchRequest(
        const std::optional<QJsonObject>& parameters, const QString& urlString, ResponseClosures closures);
    static RequestHandle deleteRequest(const QString& urlString, ResponseClosures closures);

    // The envelope: an object goes through parseSuccessOrErrorResponse, a list to arrayClosure, anything
    // else is the parse error.
    static void parseResponse(const QJsonValue& answer, const ResponseClosures& closures);
    // As parseResponse, for an answer that came with a non-2xx status: what would have been handed on as
    // data (or accepted without a callback) is instead an error with the status as its code and the
    // server's "error" text as its message. Error envelopes keep their own errors.
    static void parseResponse(const QJsonValue& answer, int statusCode, const ResponseClosures& closures);
    static void parseSuccessOrErrorResponse(const QJsonValue& answer, const DictionaryClosure& dictionaryClosure,
        const SuccessClosure& successClosure, const ErrorClosure& errorClosure);
    static void parseArrayOrErrorResponse(
        const QJsonValue& answer, const ArrayClosure& arrayClosure, const ErrorClosure& errorClosure);
    static void parseDictionaryOrErrorResponse(
        const QJsonValue& answer, const DictionaryClosure& dictionaryClosure, const ErrorClosure& errorClosure);
    // The server error of an object whose "status" is a decimal text and whose "error" is a text.
    static std::optional<platform::Error> errorFromDict(const QJsonObject& dictionary);
    // The error for an answer with a non-2xx status that is no error envelope.
    static platform::Error httpStatusError(int statusCode, const QJsonValue& answer);
    // The failure of an answer read by its operation: none for a 2xx status, else the server's error when
    // the body holds one, else the status.
    static std::optional<platform::Error> failureOfAnsweredRequest(const NetworkAPI::Response& response);

    // ---- People: the signed-in user's record and picture address (APIClientUser.cpp) ----

    // POST "/api/user/show" without a body: the caller's own record.
    void requestGetUserState(std::function<void(APIResponse<std::shared_ptr<User>>)> completion);
    // GET "/api/users/<id>/image_url": the address of the user's picture.
    void fetchUserImageURL(const QString& userId, std::function<void(APIResponse<QString>)> completion);

    // ---- Market: buildings, listings and search, and the search-index bodies (APIClientBuildings.cpp,
    // APIClientListings.cpp, APIClientSearchIndex.cpp) ----
    // Identifiers and slugs are percent-encoded as one path segment each. These calls read the answer
    // themselves; an answer with a failure status is the server's error (or the status), a 2xx answer of
    // the wrong shape the parse error. Completions run on the main thread.

    template<typename T> using Completion = std::function<void(APIResponse<T>)>;

    // GET "/api/buildings/small/<id>": the building's outline. A cancelled request calls nothing.
    RequestHandle buildingSmall(const QString& buildingId, Completion<std::shared_ptr<Polygon>> completionHandler);
    // GET "/building/<id or slug>?slug=0|1": the building's record. A cancelled request calls nothing.
    RequestHandle buildingDetails(
        const QString& idOrSlug, bool slug, Completion<std::shared_ptr<Building>> completionHandler);
    RequestHandle buildingDetails(qint64 buildingId, Completion<std::shared_ptr<Building>> completionHandler);
    // POST "/report/search" on the buildings index: the first building document of the hits. A
    // cancellation is reported.
    RequestHandle buildingBySlug(const QString& slug, Completion<std::shared_ptr<Building>> completionHandler);

    static inline const QString kListingsAPI = QStringLiteral("/search/fetch");

    // GET "/api/v3/listings/<id>" plus the calculator query: a new, fully loaded listing. A cancellation
    // is reported.
    RequestHandle propertyDetails(const QString& listingId, Completion<std::shared_ptr<Property>> completionHandler);
    // The same, merged into `property`, which the completion hands back. A cancelled request calls nothing.
    RequestHandle propertyDetailsAppend(
        std::shared_ptr<Property> property, Completion<std::shared_ptr<Property>> completionHandler);
    // The same, handing over the answer object unchanged. A cancelled request calls nothing.
    RequestHandle listingDetailsAppend(qint64 listingId, DictionaryClosure successHandler, ErrorClosure errorHandler);
    // GET "/api/listings/<id>/upcoming_open_houses". A cancelled request calls nothing.
    RequestHandle openHousesFor(
        std::shared_ptr<Property> property, Completion<QList<std::shared_ptr<OpenHouse>>> completionHandler);
    // POST "/listings/<id>/calculate_with_params" with {"deduction", "tax_rate", "k"}.
    void recalculateSelvoprice(std::shared_ptr<Property> property, double k, double deduction, double taxRate,
        Completion<SelvoPrice> completionHandler);
    // POST "/report/search" on the listings index: the first listing with this slug.
    RequestHandle listingBySlug(const QString& slug, Completion<std::shared_ptr<Property>> completionHandler);
    // POST "/report/search" on the listings index: a page of 20 of these listings from `fromIndex` on.
    RequestHandle searchPropertiesByID(const QList<qint64>& ids, PropertySortingKey sort, int fromIndex,
        Completion<SearchResults> completionHandler);
    // GET "/search/fetchids?<query>": the identifiers of a search's results.
    void propertyIDsForSearch(const QString& query, Completion<QList<qint64>> completionHandler);
    // GET "/search/fetchall?<query>": every located result of a search.
    RequestHandle requestListAllPropertiesForMap(
        const QString& query, Completion<std::shared_ptr<MapPropertyList>> completionHandler);
    // POST "/search/fetch" with `parameters` unchanged, through the response envelope: a non-empty list
    // goes to arrayClosure; an empty list, or an object the envelope accepts, is "Wrong response format"
    // (-1); every other failure goes to errorClosure.
    static RequestHandle fetchListings(
        const QJsonObject& parameters, ArrayClosure arrayClosure, ErrorClosure errorClosure);
    // POST "/buildings/building_typeahead" with {"query"}.
    RequestHandle buildingAddressTypeahead(
        const QString& query, Completion<QList<std::shared_ptr<AddressTypeahead>>> completionHandler);

    // The query the listing-detail calls append: "k", "tax_rate" and "deduction" from the preferences
    // of those names ("taxRate" for the second), each only when above 0, "?" first and "&" between;
    // empty when none is.
    static QString calculatorQuery();
    // A number as the shortest text that reads back the same, whole numbers with ".0" ("1.0", "0.08").
    static QString calculatorValueText(double value);

    // The search-index bodies.
    static QJsonObject searchIndexBodyForIDs(const QList<qint64>& ids, PropertySortingKey sort, int fromIndex);
    static QJsonObject searchIndexBodyForListingSlug(const QString& slug);
    static QJsonObject searchIndexBodyForBuildingSlug(const QString& slug);
    // The listings of a search-index answer, or nothing when its shape is wrong. `withSource` reads the
    // identifier form: "total" must then be a whole number (given back through `total`) and each hit's
    // "_source" adds open houses and history.
    static std::optional<QList<std::shared_ptr<Property>>> listingsFromHits(
        const QJsonValue& answer, bool withSource, qint64* total = nullptr);
    // The located results of a "/search/fetchall" answer, or nothing when its shape is wrong.
    static std::shared_ptr<MapPropertyList> locatedItemsFromAnswer(const QJsonValue& answer);

    // ---- Saved searches: the list, one search state, a fresh default search, save as, overwrite, rename,
    // delete and alerts (APIClientSavedSearches.cpp) ----
    // Each reads its answer itself and completes once, on the main thread. A failure status is a failure
    // (with the server's own error when it sent one); a failed request completes with the transport's
    // error, a cancellation through the returned handle included. Callers may drop the handle.

    // GET "/api/favorites/searches?current_page=<page>&page_size=1000&order=desc&sort_by=created_at", newest
    // first; a page below 1 asks for page 1. Needs "searches" (a list of objects) and a whole "total".
    RequestHandle requestListSavedSearches(
        int page, std::function<void(APIResponse<SavedSearchListResult>)> completion);
    // GET "/api/search/state/<identifier>" (one path segment): the whole answer, which must hold
    // "search_params" as an object.
    RequestHandle getSavedSearchFullResponse(
        const QString& identifier, std::function<void(APIResponse<QJsonObject>)> completion);
    // The same load, read into a search.
    RequestHandle requestGetSearchModelForSearchId(
        qint64 identifier, std::function<void(APIResponse<std::shared_ptr<SearchModel>>)> completion);
    // GET "/api/search/state?new_search=true": any object, read into a search.
    RequestHandle createNewDefaultSearch(std::function<void(APIResponse<std::shared_ptr<SearchModel>>)> completion);
    // POST "/api/search/state/<identifier>/save_as" with the save-as form of the model's save body; the new
    // saved search's identifier (a whole "id").
    RequestHandle saveSearchStateAsNewSearch(
        qint64 identifier, const SearchModel& model, std::function<void(APIResponse<qint64>)> completion);
    // PUT "/api/search/state/<identifier>" with the model's save body. Any object is true, except a refusal
    // ("success" false or an error envelope), which is an error.
    RequestHandle overwriteSearchStateWithID(
        qint64 identifier, const SearchModel& model, std::function<void(APIResponse<bool>)> completion);
    // POST "/search/rename_saved_search" {"name", "id"}; true only for {"response": "success"}.
    RequestHandle renameSavedSearchWithID(
        qint64 identifier, const QString& rename, std::function<void(APIResponse<bool>)> completion);
    // DELETE "/api/search/state/<identifier>"; true only for {"response": "success"}.
    RequestHandle requestDeleteSearch(qint64 identifier, std::function<void(APIResponse<bool>)> completion);
    // POST "/api/search/state/alert" {"search_state": {"id", "alert"}}: the service's boolean "alert". A
    // failed request completes with the parse error carrying the transport's error under "response".
    RequestHandle setSavedSearchAlertStatus(
        qint64 identifier, bool generatesAlerts, std::function<void(APIResponse<bool>)> completion);

    // ---- Reports: the market-report charts of one listing or building (APIClientReports.cpp) ----

    // POST "/report/listing_graph" (a listing) or "/report/building_graph" (a building), once with
    // {"property_id": id, "index": 0} and once with index 1. Completes once, on the main thread, with the
    // tiles in index order (an answer of another shape is left out) or with the first failure. A
    // cancelled request calls nothing. The handle is that of the second request.
    RequestHandle fetchCharts(
        EntityType entityType, const QString& entityID, Completion<QList<TileModel>> completionHandler);

    // ---- Market reports of saved searches (APIClientVisualReports.cpp) ----
    // Each completes once, on the main thread; a failure status (with the server's error when it sent
    // one), a transport failure or a cancellation is an error, never false.

    // POST "/api/visual_reports" {"name", "search_state_id"}: the report's "id" (a text) becomes the
    // model's visualReportID on success; an id written as a number is the parse error.
    RequestHandle createVisualReportForSearchModelWithName(
        std::shared_ptr<SearchModel> model, const QString& name, std::function<void(APIResponse<bool>)> completionHandler);
    // POST "/api/visual_reports/<report id>/tiles" with the chart's parameters and "position": true when
    // the answer holds "data".
    RequestHandle addChartToSearchModel(const ChartSelectionElement& chart, const QString& modelID, int position,
        std::function<void(APIResponse<bool>)> completionHandler);
    // DELETE "/api/visual_report/clear/<report id>": an answer holding "success" is true, or false when
    // "success" is false (a refused clear must not let a save add its charts a second time).
    RequestHandle clearChartsFromSearchModel(const QString& reportID, std::function<void(APIResponse<bool>)> completionHandler);

    // ---- Tags, sharing, listing-agent contact and geographies (APIClientTags.cpp, APIClientSharing.cpp) ----

    static inline const QString kTagsAPI = QStringLiteral("/tags");
    static inline const QString kSetTagsAPI = QStringLiteral("/tags/set_tag");
    static inline const QString kCopyTagsAPI = QStringLiteral("/tags/copy_tag/");
    static inline const QString kTaggedItemAPI = QStringLiteral("/api/v3/tags/items?");
    static inline const QString kContactBrokerWithListing = QStringLiteral("/contact_broker_with_listing");
    static inline const QString kContactBrokersWithListings = QStringLiteral("/contact_brokers_with_listings");

    using TagsResult = APIResponse<QList<std::shared_ptr<Tag>>>;

    // Operations that read the answer themselves. A failure status is a failure (the server's error when
    // it sent one); a transport failure, cancellation included, is handed on unchanged.

    // GET "/api/v2/tags/all": the user's tags; entries that are no tag are skipped.
    RequestHandle getTags(std::function<void(TagsResult)> completion);
    // GET "/api/v2/tags/tags_for_id" with the JSON body {"taggable_id", "type"}: the tags of one item.
    // An item holding neither a listing nor a building sends nothing, returns no handle and never completes.
    RequestHandle getTagsForEntity(const Entity& entity, std::function<void(TagsResult)> completionHandler);
    // POST "/tags/add_tag" {"tag": {"type", "id", "tags": [names]}}: the item's complete tag list. True only
    // for an object whose "success" is true; any other object is false.
    RequestHandle updateTags(const QList<std::shared_ptr<Tag>>& tags, const QString& entityID, EntityType entityType,
        std::function<void(APIResponse<bool>)> completionHandler);
    // GET "/api/v2/tags/items?fields=id,latitude,longitude" with one "tags[]" item per tag name: where the
    // tagged items are. "taggables" and an integer "total" are both required.
    RequestHandle getEntityLocationsFor(const QList<std::shared_ptr<Tag>>& tags,
        std::function<void(APIResponse<std::shared_ptr<MapPropertyList>>)> completionHandler);
    // GET "/api/v2/tags/items?sort_by=&order=&page_size=2000&current_page=" with one "tags[]" item per tag
    // name, every non-letter encoded: the tagged items, up to 2000 on a page.
    RequestHandle getEntitiesFor(const QList<std::shared_ptr<Tag>>& tags, int page, EntitySortingKey sort,
        std::function<void(APIResponse<EntitiesResponse>)> completionHandler);
    // GET "/conversations/mail?label=…": the service mails the items of the tags (one "tags" item, the
    // tags joined by ",") to the recipient, else to the user. Every value is encoded on its own. True only for
    // {"success": true}; anything else is the parse error, never false.
    void shareTaggedEntities(const QStringList& tags, const User& user, const std::optional<QString>& recipientEmail,
        const QString& title, const std::optional<QString>& description, EntitySortingKey sortOrder,
        bool withExternalLinks, std::function<void(APIResponse<bool>)> completionHandler);

    // Operations judged by the envelope. Every answer ends in exactly one callback: an answer of a shape
    // the operation takes no callback for is the parse error.

    // GET "/tags": the tag list.
    static RequestHandle getTagsV2(ArrayClosure arrayClosure, ErrorClosure errorClosure);
    // GET "/api/v3/tags/items?" + queryString(parameters): pass raw values (tag names under "tags[]" as a
    // list); each is encoded once.
    static RequestHandle getTaggedItemsV2(
        const QVariantMap& parameters, DictionaryClosure dictionaryClosure, ErrorClosure errorClosure);
    // POST "/tags/set_tag" with the caller's body.
    static RequestHandle createOrRemoveTagV2(
        const QJsonObject& body, DictionaryClosure dictionaryClosure, ErrorClosure errorClosure);
    // POST "/tags/copy_tag/" with the caller's body.
    static RequestHandle copyTagsV2(
        const QJsonObject& body, DictionaryClosure dictionaryClosure, ErrorClosure errorClosure);
    // PATCH "/tags/<id>" with the parameters; the identifier is one encoded path segment.
    static RequestHandle updateTag(const QString& tagId, const QJsonObject& params, DictionaryClosure dictionaryClosure,
        ErrorClosure errorClosure);
    // DELETE "/tags/<id>".
    static RequestHandle deleteTag(const QString& tagId, SuccessClosure successClosure, ErrorClosure errorClosure);

    // POST "/show/listing" {"listing_id"}: the listing's shareable web address ("url" must be a text).
    RequestHandle generateSharebleLink(
        const QString& listingId, std::function<void(APIResponse<QString>)> completionHandler);
    // POST the caller's body to kContactBrokerWithListing / kContactBrokersWithListings; only
    // {"success": true} is a success.
    static RequestHandle contactBrokersForAListingV2(
        const QJsonObject& body, SuccessClosure successClosure, ErrorClosure errorClosure);
    static RequestHandle contactBrokersForListingsV2(
        const QJsonObject& body, SuccessClosure successClosure, ErrorClosure errorClosure);
    // GET "/api/geographies": the decoded answer as it came (the geography tree); the caller reads it.
    void getGeographies(std::function<void(const QJsonValue&)> successHandler,
        std::function<void(const platform::Error&)> errorHandler);


    // ---- Accounts: signing in, up and through the identity provider, the closed notice and the password
    // reset (APIClientAuthentication.cpp) ----
    // Completions run once, on the main thread; a transport failure (cancellation included) is handed on
    // unchanged.

    enum class AuthType { signup, login, google };

    // POST "/accounts" (signup), "/accounts/sign_in" (login) or
    // "/accounts/auth/google_oauth2_access_token/callback?access_token=<token, percent-encoded>" (google)
    // with `parameters` as the JSON body (an empty object when empty). An object with a text "email" is the
    // account; else one with "closed" true the closed notice; anything else (a refusal included) is the
    // parse error. The access token never reaches a log line.
    RequestHandle authenticateUser(const QJsonObject& parameters, const std::optional<QString>& accessToken,
        AuthType authType, std::function<void(APIResponse<AuthenticationResponse>)> completion);
    // GET "/locked", with "?version=<short version>" when the app's version is known: the notice, which
    // needs a boolean "closed".
    RequestHandle checkVeltmoorStatus(std::function<void(APIResponse<AppClosedResponse>)> completion);
    // POST "/accounts/password?email=<address, percent-encoded>" without a body: the service's boolean
    // "success" (false included); anything else is the parse error.
    RequestHandle resetPassword(const QString& email, std::function<void(APIResponse<bool>)> completion);

    // ---- Push registration (APIClientPush.cpp) ----

    // POST rootPushURL() + "/token" with {"token", "user_id", "push_type", "device_id"} and nothing
    // else: no user token, no search token, no version items, since the push service is not the
    // service. True when the answer's "success" is the text "true", false for any other text; an
    // answer without a text "success" is the parse error; a failure status is that status's error.
    void updateDeviceToken(const QString& token, const QString& userId, PushNotificationType pushType,
        const QString& deviceId, std::function<void(APIResponse<bool>)> completionHandler);

    // ---- Permission pre-prompts (APIClientAccessRequests.cpp) ----

    // GET "/api/access_requests/show_pre?r_type=<type>&vendor_id=<this install's vendor identifier>":
    // the answer's Boolean "show_pre" (whether the app shows its own prompt first); anything else is
    // the parse error.
    RequestHandle requestShouldShowLocationPermissionAlert(
        const QString& type, std::function<void(APIResponse<bool>)> completionHandler);
    // POST "/api/access_requests/add" with {"access_request": {"r_type", "vendor_id", "result",
    // "device_type"}}: the answer's Boolean "success"; anything else is the parse error.
    RequestHandle updateAccessRequest(
        const QString& type, bool result, std::function<void(APIResponse<bool>)> completionHandler);

private:
    APIClient() = default;
    static RequestHandle sendVerb(platform::HttpMethod method, const QString& verb,
        const std::optional<QJsonObject>& parameters, const QString& urlString, ResponseClosures closures);
};

// The kinds of failure the client declares.
enum class APIClientError { reachability, parse, badURL, outOfBoundaries, internal, denied, expired };
