#include "Veltmoor/Network/APIClient.h"

#include <memory>

namespace {

// The e-mail calls take only a success: an object without one is "Unknown error" (the envelope's rule),
// and a list, which the envelope would hand to nobody, is the parse error.
APIClient::ResponseClosures successOnly(APIClient::SuccessClosure successClosure, APIClient::ErrorClosure errorClosure)
{
    APIClient::ResponseClosures closures;
    closures.successClosure = std::move(successClosure);
    closures.arrayClosure = [errorClosure](const QJsonArray& list) {
        if (errorClosure)
            errorClosure(APIClient::couldNotParseError(list));
    };
    closures.errorClosure = std::move(errorClosure);
    return closures;
}

} // namespace

APIClient::RequestHandle APIClient::generateSharebleLink(
    const QString& listingId, std::function<void(APIResponse<QString>)> completionHandler)
{
    using Result = APIResponse<QString>;
    const QString url = rootURL() + QStringLiteral("/show/listing");
    logRequest(QStringLiteral("POST"), url);
    auto shared = std::make_shared<decltype(completionHandler)>(std::move(completionHandler));
    return NetworkAPI::sharedAPI().makeRequest(
        platform::HttpMethod::Post, url, QJsonObject { { QStringLiteral("listing_id"), listingId } }, std::nullopt,
        false,
        [shared](const NetworkAPI::Response& response) {
            if (!*shared)
                return;
            if (std::optional<platform::Error> error = failureOfAnsweredRequest(response)) {
                (*shared)(Result::error(*error));
                return;
            }
            // Every answer ends in a call: one without a text "url" is the parse error.
            const QJsonValue link = response.value.toObject().value(QStringLiteral("url"));
            if (!response.value.isObject() || !link.isString()) {
                (*shared)(Result::error(couldNotParseError(response.value)));
                return;
            }
            (*shared)(Result::success(link.toString()));
        },
        [shared](const NetworkAPI::ErrorResponse& failure) {
            if (*shared)
                (*shared)(Result::error(failure.Error));
        });
}

APIClient::RequestHandle APIClient::contactBrokersForAListingV2(
    const QJsonObject& body, SuccessClosure successClosure, ErrorClosure errorClosure)
{
    return postRequest(
        body, kContactBrokerWithListing, successOnly(std::move(successClosure), std::move(errorClosure)));
}

APIClient::RequestHandle APIClient::contactBrokersForListingsV2(
    const QJsonObject& body, SuccessClosure successClosure, ErrorClosure errorClosure)
{
    return postRequest(
        body, kContactBrokersWithListings, successOnly(std::move(successClosure), std::move(errorClosure)));
}

void APIClient::getGeographies(
    std::function<void(const QJsonValue&)> successHandler, std::function<void(const platform::Error&)> errorHandler)
{
    const QString url = rootURL() + QStringLiteral("/api/geographies");
    logRequest(QStringLiteral("GET"), url);
    auto onSuccess = std::make_shared<decltype(successHandler)>(std::move(successHandler));
    auto onError = std::make_shared<decltype(errorHandler)>(std::move(errorHandler));
    NetworkAPI::sharedAPI().makeRequest(
        platform::HttpMethod::Get, url, std::nullopt, std::nullopt, false,
        [onSuccess, onError](const NetworkAPI::Response& response) {
            // The tree is the caller's to read, but a refusal is not a tree.
            if (std::optional<platform::Error> error = failureOfAnsweredRequest(response)) {
                if (*onError)
                    (*onError)(*error);
                return;
            }
            if (*onSuccess)
                (*onSuccess)(response.value);
        },
        [onError](const NetworkAPI::ErrorResponse& failure) {
            if (*onError)
                (*onError)(failure.Error);
        });
}
