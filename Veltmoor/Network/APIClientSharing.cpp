#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/RawAnswerRequest.h"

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
    const QString url = rootURL() + QStringLiteral("/show/listing");
    // Every answer ends in a call: one without a text "url" is the parse error.
    return rawanswer::send<QString>(platform::HttpMethod::Post, QStringLiteral("POST"), url, url,
        QJsonObject { { QStringLiteral("listing_id"), listingId } }, rawanswer::Cancellation::report,
        std::move(completionHandler), [](const QJsonValue& answer) -> std::optional<QString> {
            const QJsonValue link = answer.toObject().value(QStringLiteral("url"));
            if (!answer.isObject() || !link.isString())
                return std::nullopt;
            return link.toString();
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
