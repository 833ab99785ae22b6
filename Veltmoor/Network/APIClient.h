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

#include <QByteArrayView>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QMap>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class AddressTypeahead;
struct ListingDraft;
class ChartBaseModel;
class ChartSelectionElement;
struct ChartSelection;
struct ChartDetailList;
struct ClientGroup;
class Comment;
struct Contact;
class ContextType;
class Conversation;
struct ConversationListResult;
class SharingViewContact;
class ShortContact;
class VeltmoorContact;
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

    // The requests of one call that sends several (a report's tiles, a refresh of its charts): cancelling
    // the group ends each request still on its way, starts no further one and never completes the call.
    class RequestGroup
    {
    public:
        void add(const RequestHandle& request);
        void cancel();
        bool isCancelled() const { return m_cancelled; }
        // The requests sent so far, for those who watch them.
        const QList<RequestHandle>& requests() const { return m_requests; }

    private:
        QList<RequestHandle> m_requests;
        bool m_cancelled = false;
    };
    using RequestGroupHandle = std::shared_ptr<RequestGroup>;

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
    // The user-info keys of a refused sign-in's error (the parse error, for callers that only tell a
    // refusal from a connection failure): the answer's HTTP status, and the seconds its "Retry-After"
    // asks to wait when it gives a number of them.
    static inline const QString kRefusalStatusKey = QStringLiteral("status_code");
    static inline const QString kRetryAfterKey = QStringLiteral("retry_after");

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
    // The service's own reason for refusing a request, when it gave one meant for the user: the "error"
    // text of a 4xx answer (or of an error envelope with a 4xx "status"), such as "This client has not
    // made an account yet". Nothing for a transport failure, a 5xx, an answer that could not be read, a
    // refusal without a text, the app's own placeholders, and a 400 or 405 (a request the app built
    // wrong: its text is for the log). Screens show it in place of the connection message.
    static std::optional<QString> refusalReason(const platform::Error& error);
    // The service answered and could not serve the request (a 5xx status): the connection is fine, the
    // service is not, and the words say so.
    static bool isServiceUnavailable(const platform::Error& error);
    // The failure of an answer read by its operation: none for a 2xx status, else the server's error when
    // the body holds one, else the status.
    static std::optional<platform::Error> failureOfAnsweredRequest(const NetworkAPI::Response& response);

    // ---- People: the signed-in user's record, picture address and profile (APIClientUser.cpp) ----

    // POST "/api/user/show" without a body: the caller's own record.
    void requestGetUserState(std::function<void(APIResponse<std::shared_ptr<User>>)> completion);
    // GET "/api/users/<id>/image_url": the address of the user's picture.
    void fetchUserImageURL(const QString& userId, std::function<void(APIResponse<QString>)> completion);
    // The multipart PUT "/api/user/update", unlogged and without query items: the picture (when both it
    // and its form name are given) under `fileKeyPath`, then the text fields in order. True for an answer
    // with a text "email"; another answer is the parse error, a failed request its own error.
    void updateUser(const User& user, const std::optional<QString>& fileKeyPath,
        const std::optional<QByteArray>& imageData, const std::optional<QList<QPair<QString, QString>>>& parameters,
        std::function<void(APIResponse<bool>)> completionHandler);

    // ---- Discussions, their messages and shares (APIClientConversations.cpp) ----
    // Each completes once, on the main thread. A failure status is a failure (with the server's error
    // when its body carries one), also for the calls that read no answer; a transport failure is handed
    // on unchanged. Values the user typed or a record carries are percent-encoded in queries.

    class ConversationSortKey
    {
    public:
        enum Value : int { dateReceived = 1, recentActivity = 2 };
        constexpr ConversationSortKey(Value value)
            : m_value(value)
        {
        }
        constexpr operator Value() const { return m_value; }
        static std::optional<ConversationSortKey> fromRawValue(int rawValue)
        {
            if (rawValue == dateReceived || rawValue == recentActivity)
                return ConversationSortKey(Value(rawValue));
            return std::nullopt;
        }
        constexpr int rawValue() const { return m_value; }
        // "created_at" or "updated_at".
        QString description() const
        {
            return m_value == dateReceived ? QStringLiteral("created_at") : QStringLiteral("updated_at");
        }

    private:
        Value m_value;
    };

    using ConversationsResult = APIResponse<QList<std::shared_ptr<Conversation>>>;

    // GET "/api/notifications.json?sent=both&version=2&sort_by=updated_at": every discussion of the user.
    RequestHandle getAllConversations(std::function<void(ConversationsResult)> completionHandler);
    // GET "/api/notifications.json?content=<content>&sent=both&n_type=<type>" ("?sent=both" alone when both
    // are empty), then "&version=2&current_page=<page>&page_size=20" for a page above 0, "&sort_by=<key>"
    // when given and "&contact_email=<address>" with a contact. The contact comes back with the answer.
    void getConversations(const QString& content, const QString& type, int page, const QString& sortby,
        const std::optional<ShortContact>& contact,
        std::function<void(ConversationsResult, std::optional<ShortContact>)> completionHandler);
    // POST "/api/notifications/mark_as_read/<id>"; without an identifier false at once, sending nothing.
    void markConversationAsRead(const std::optional<QString>& conversationId,
        std::function<void(APIResponse<bool>)> completionHandler);
    // DELETE "/api/notifications/<id>".
    void deleteConversation(qint64 conversationId, std::function<void(APIResponse<bool>)> completionHandler);
    // DELETE "/api/comments/<id>".
    void deleteMessage(qint64 messageId, std::function<void(APIResponse<bool>)> completionHandler);
    // GET "/api/comments?commentable_id=<id>&commentable_type=Notification": the discussion's messages,
    // oldest first, replace its own; it comes back itself. A wrong answer leaves its messages as they were.
    void getComments(std::shared_ptr<Conversation> conversation,
        std::function<void(APIResponse<std::shared_ptr<Conversation>>)> completionHandler);
    // POST "/api/v2/share_with_client" {"broker_share": {"broker_id", "clients", "message", "resources":
    // ["listings, <id>" or "building, <id>"], "cc", "external_link"}}: the discussion the share started.
    void shareWithClient(const QString& itemId, const QString& senderId, const QString& commentBody,
        const QString& clientEmail, bool asExternalLink, bool isProperty, bool shouldCCAgent,
        std::function<void(APIResponse<std::shared_ptr<Conversation>>)> completionHandler);
    // POST "/share_with_agent" {"broker_share": {"clients", "message", "resources": ["listings,<id>"]}}.
    void shareWithAgent(const QString& itemId, const QString& commentBody, const QString& clientEmail,
        bool isProperty, std::function<void(APIResponse<std::shared_ptr<Conversation>>)> completionHandler);
    // POST "/api/comments" {"body", "commentable_id", "commentable_type": "Notification"}: the message,
    // whose answer must hold "email".
    void postComment(std::shared_ptr<Conversation> conversation, const QString& commentBody,
        std::function<void(APIResponse<std::shared_ptr<Comment>>)> completionHandler);
    // GET "/api/notifications/contacts?content=<content>&sent=both&n_type=<type>": who already discusses
    // the item; entries without a text "email" and "name" are skipped.
    void getContactsForEntity(const QString& content, const QString& type,
        std::function<void(APIResponse<QList<SharingViewContact>>)> completionHandler);
    // GET "/api/notifications/count": a bare text of digits (0 for any other text).
    void conversationsCount(std::function<void(APIResponse<int>)> completionHandler);
    // GET "/api/v2/notifications?current_page=<page>&unique=true&sent=both&n_type=<type>&sort_by=<key>
    // &page_size=10": a page of discussions and the number of pages.
    void retrieveConversations(ContextType type, ConversationSortKey sortKey, int page,
        std::function<void(APIResponse<ConversationListResult>)> completionHandler);

    // ---- Clients, agents, client groups and listing-agent mail (APIClientVeltmoorClients.cpp) ----
    // Each completes once, on the main thread, with the same rule on failures as the discussions.

    // GET "/api/contacts": the people the user discusses with (first entry must hold "email").
    void getContacts(std::function<void(APIResponse<QList<ShortContact>>)> completionHandler);
    // GET "/api/clients": an agent's clients (first entry must hold "id").
    void getClients(std::function<void(APIResponse<QList<std::shared_ptr<VeltmoorContact>>>)> completionHandler);
    // GET "/api/clients/requests": the clients who invited the agent and wait for an answer (first entry
    // must hold "id").
    void getClientRequests(std::function<void(APIResponse<QList<std::shared_ptr<VeltmoorContact>>>)> completionHandler);
    // POST "/api/clients/<id>/accept": the request becomes a client; the client as answered ("id" needed).
    // A refusal is deleteClient.
    void acceptClient(
        const QString& clientId, std::function<void(APIResponse<std::shared_ptr<VeltmoorContact>>)> completionHandler);
    // GET "/my_agents": a client's agents (first entry must hold "user").
    void getAgents(std::function<void(APIResponse<QList<std::shared_ptr<VeltmoorContact>>>)> completionHandler);
    // GET "/api/lists": the agent's client groups; entries without a text "name" and a whole "id" are
    // skipped (first entry must hold "id").
    void getClientGroups(std::function<void(APIResponse<QList<ClientGroup>>)> completionHandler);
    // POST "/api/clients" {"name", "email", "message", "list_id"}, logged "--> [POST ] ": the new client.
    // `ccUser` is not sent.
    RequestHandle addClient(const QString& email, const QString& name, const QString& message, qint64 listId,
        bool ccUser, std::function<void(APIResponse<std::shared_ptr<VeltmoorContact>>)> completionHandler);
    // DELETE "/api/clients/<id>": true for any object; anything else is the parse error.
    void deleteClient(const QString& clientId, std::function<void(APIResponse<bool>)> completionHandler);
    // PUT "/api/clients/<id>" {"list_id"}: true for an object holding "id".
    RequestHandle updateClientGroup(
        const VeltmoorContact& contact, qint64 listId, std::function<void(APIResponse<bool>)> completionHandler);
    // POST "/invite_agent" {"invitation": {"friend_email", "notes"}}: true only for "success" true;
    // "success" false is a refusal (an error), no "success" the parse error.
    RequestHandle addAgent(
        const QString& email, const QString& message, std::function<void(APIResponse<bool>)> completionHandler);
    // PUT "/api/lists/<id>" {"name"}: the group as answered, which must echo the name with a whole id;
    // any other answer is the parse error.
    void updateGroupName(
        qint64 groupId, const QString& newGroupName, std::function<void(APIResponse<ClientGroup>)> completionHandler);
    // One rename per entry, side by side: the renamed groups in the order they answered, or the names
    // that failed.
    void updateGroupNames(const QMap<qint64, QString>& names,
        std::function<void(APIResponse<QList<ClientGroup>, QStringList>)> completionHandler);
    // POST "/contact_broker_with_listing" {"name", "email", "message", "subject" (the listing text),
    // "addressee_name", "addressee", "listing_id"}.
    void contactAgent(
        const Contact& contact, const QString& listingID, std::function<void(APIResponse<bool>)> completionHandler);
    // One contactAgent per contact, side by side: true, or the contacts whose mail failed. Each answer
    // prints a line naming how many addresses it went to, never the addresses.
    void emailAgents(const QList<Contact>& contacts, const QString& listingID,
        std::function<void(APIResponse<bool, QList<Contact>>)> completionHandler);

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
    // The same read straight from the answer's text when it is in the plain form the server writes
    // ([{"total_entries":n},[{"id":n,"location":[[lat,…],[lng,…]]},…]], whole numbers as integers,
    // keys in plain letters): what locatedItemsFromAnswer makes of the decoded text. Any other text,
    // readable or not, gives nothing, and is left to the decoder and that reader.
    static std::shared_ptr<MapPropertyList> locatedItemsFromAnswerText(QByteArrayView body);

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

    // ---- Reports: the charts of one listing or building, chart detail lists and report mail
    // (APIClientReports.cpp) ----

    // POST "/report/listing_graph" (a listing) or "/report/building_graph" (a building), once with
    // {"property_id": id, "index": 0} and once with index 1. Completes once, on the main thread, after
    // both have answered: the tiles in index order, each made from the answer's "query" with its "chart"
    // as "data" and its "state" (an answer of another shape, or a tile with nothing to draw, is left
    // out), or the failure of either. A cancelled request calls nothing. The handle is the second's.
    RequestHandle fetchCharts(
        EntityType entityType, const QString& entityID, Completion<QList<TileModel>> completionHandler);

    // POST "/report/details": the detail query with "page" and, when given, "sort"; a percentile piece
    // sends its first property-type filter as "post_filter". An answer whose "hits" is an object is the
    // page; any other the parse error.
    RequestHandle requestFetchDetailedPropertyListForChart(const QJsonObject& detailQuery,
        const std::optional<QJsonArray>& sort, int page, Completion<ChartDetailList> completionHandler);
    // POST "/report/details.pdf": the detail query with "sort" when given; the service mails the list.
    RequestHandle requestPdfSendForChartDetail(const QJsonObject& detailQuery, const std::optional<QJsonArray>& sort,
        Completion<bool> completionHandler);
    // POST "/report/email" {"email": the recipient, else the user's address, "cc", "id"}: the answer's
    // Boolean "success", false included.
    void requestPDFForVisualReport(const QString& visualReportID, const QString& userEmail,
        const std::optional<QString>& recipientEmail, bool ccSender, Completion<bool> completionHandler);
    // The body of a detail-list page.
    static QJsonObject detailListBody(const QJsonObject& detailQuery, const std::optional<QJsonArray>& sort, int page);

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
    // DELETE "/api/visual_reports/<report id>/tiles/<tile id>".
    RequestHandle deleteChartFromSearchModel(
        const QString& reportID, qint64 chartID, std::function<void(APIResponse<bool>)> completionHandler);
    // GET "/api/chart_selections": the chart catalogue (first entry must hold "id").
    RequestHandle getChartSelections(
        std::function<void(APIResponse<QList<std::shared_ptr<ChartSelectionElement>>>)> completionHandler);
    // POST "/api/report/fetch": the chart definition ("search_index" "properties" sent as "listings") with
    // the search's state under "state"; the answer, whatever its shape, becomes the tile's "data".
    RequestHandle fetchFilteredChartForCurrentSearchParameters(
        const QJsonObject& definition, const SearchModel& searchModel, Completion<TileModel> completionHandler);
    // POST "/api/report/fetch" with the template's definition and the search's state: the chart of the
    // template's shape, which also records what it drew in the template. A cancelled request (through the
    // handle) calls nothing.
    RequestHandle requestCreateChartModelWithCurrentSearchFilters(const ChartSelection& selection,
        const SearchModel& searchModel, Completion<std::shared_ptr<ChartBaseModel>> completionHandler);

    // The charts that came back and, beside them, those that failed (by `elementIndex` or "position"),
    // empty when none did.
    template<typename T>
    using JoinedCompletion = std::function<void(APIResponse<QList<T>>, QList<int> failed)>;
    // Every chart that has a template fetched again under the search's filters: completes once, on the
    // main thread and after the call has returned, with the new models in the order of `charts`, each
    // carrying the `elementIndex` of the chart it replaces. Cancelling the group ends it without a word.
    RequestGroupHandle refreshChartsWithCurrentFilters(const QList<std::shared_ptr<ChartBaseModel>>& charts,
        const SearchModel& searchModel, JoinedCompletion<std::shared_ptr<ChartBaseModel>> completionHandler);
    // GET "/api/visual_reports/<report id>/tiles" (first entry must hold "data"), then every tile fetched
    // under the search's filters: the tiles by "position". A tile whose fetch failed is in the answer
    // without a chart (its template and position only) and its position is among the failed. Cancelling
    // the group ends it without a word.
    RequestGroupHandle requestChartsForSearchModel(std::shared_ptr<SearchModel> searchModel, const QString& visualReportID,
        JoinedCompletion<TileModel> completionHandler);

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
    // GET "/api/v2/tags/items?sort_by=&order=&page_size=100&current_page=" with one "tags[]" item per tag
    // name, every non-letter encoded: the tagged items, 100 on a page (the most the service puts on one).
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
    // "/accounts/auth/google_oauth2_access_token/callback" (google) with `parameters` as the JSON body (an
    // empty object when empty); for google the body also holds the access token under "access_token",
    // never the address. An object with a text "email" is the account; else one with "closed" true the
    // closed notice; anything else (a refusal included) is the parse error. The access token never
    // reaches a log line.
    RequestHandle authenticateUser(const QJsonObject& parameters, const std::optional<QString>& accessToken,
        AuthType authType, std::function<void(APIResponse<AuthenticationResponse>)> completion);
    // GET "/locked", with "?version=<short version>" when the app's version is known: the notice, which
    // needs a boolean "closed".
    RequestHandle checkVeltmoorStatus(std::function<void(APIResponse<AppClosedResponse>)> completion);
    // POST "/accounts/password?email=<address, percent-encoded>" without a body: the service's boolean
    // "success" (false included); anything else is the parse error.
    RequestHandle requestSendForgotPasswordReminder(
        const QString& email, std::function<void(APIResponse<bool>)> completion);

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

    // The query value of a text the user typed or a record carries: letters, digits, ".", "-", "_" and
    // "@" as they are, everything else percent-encoded, so "&", "=", "+" and "#" cannot break the query.
    static QString queryValue(const QString& text);

    // ---- The agent's own listings and the new-listing drafts (APIClientMyListings.cpp) ----
    // Each completes once, on the main thread; a failure status is a failure with the server's message.

    // GET "/api/my_listings": the ids of the listings the signed-in agent lists, newest first. Ids may
    // come as text; an entry that is no id is left out. An answer without "listing_ids" is the parse error.
    RequestHandle myListingIDs(std::function<void(APIResponse<QList<qint64>>)> completionHandler);
    // GET "/api/listing_drafts": the agent's drafts, newest change first; a draft that cannot be read is
    // left out.
    RequestHandle listingDrafts(std::function<void(APIResponse<QList<ListingDraft>>)> completionHandler);
    // Stores the draft: a POST "/api/listing_drafts" for one the server does not have yet (id 0), else a
    // PUT "/api/listing_drafts/<id>"; the stored draft comes back.
    RequestHandle saveListingDraft(
        const ListingDraft& draft, std::function<void(APIResponse<ListingDraft>)> completionHandler);
    // POST "/api/listing_drafts/<id>/images?kind=photo|floorplan" with the JPEG bytes: the new picture's id.
    RequestHandle uploadListingDraftImage(qint64 draftId, bool floorplan, const QByteArray& jpeg,
        std::function<void(APIResponse<qint64>)> completionHandler);
    // Where a picture of a draft is read from.
    static QString listingDraftImageURL(qint64 draftId, qint64 imageId);
    // GET of such an address with the user's token: the picture, or the parse error for bytes that are none.
    RequestHandle listingDraftImage(const QString& url, std::function<void(APIResponse<QImage>)> completionHandler);

    // ---- The report wizard's reports (APIClientReportWizard.cpp) ----
    // Each completes once, on the main thread; a failure status is the server's error (403 for a
    // caller who is no broker, 413 for a report over its size), a transport failure or a
    // cancellation is handed on.

    static inline const QString kReportWizardReports = QStringLiteral("/api/report_wizard/reports");

    // A stored report: its "id" (a text), its "created_at" and the report as stored.
    struct ReportWizardReport
    {
        QString id;
        QString createdAt;
        QJsonObject report;
    };

    // POST kReportWizardReports with the wizard's report (ReportViewModel::json()): the stored report.
    // An answer without a text "id" and an object "report" is the parse error.
    RequestHandle createReportWizardReport(const QJsonObject& report, Completion<ReportWizardReport> completionHandler);
    // GET kReportWizardReports + "/<id>" (one path segment): one of the user's own reports.
    RequestHandle reportWizardReport(const QString& reportId, Completion<ReportWizardReport> completionHandler);
    static std::optional<ReportWizardReport> reportWizardReportFromAnswer(const QJsonValue& answer);

private:
    APIClient() = default;
    static RequestHandle sendVerb(platform::HttpMethod method, const QString& verb,
        const std::optional<QJsonObject>& parameters, const QString& urlString, ResponseClosures closures);
};

// The kinds of failure the client declares.
enum class APIClientError { reachability, parse, badURL, outOfBoundaries, internal, denied, expired };
