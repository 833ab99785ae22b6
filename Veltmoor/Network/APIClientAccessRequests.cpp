#include "Veltmoor/Network/APIClient.h"

#include "platform/core/Text.h"
#include "platform/ui/Device.h"

#include <QJsonObject>

namespace {

using Result = APIResponse<bool>;

QString encodedQueryValue(const QString& value)
{
    return platform::text::percentEncode(value, platform::text::AllowedCharacters::unreserved()).value_or(QString());
}

// The answer's Boolean under `key`; anything else is the parse error.
NetworkAPI::SuccessHandler readBoolean(QString key, std::shared_ptr<std::function<void(Result)>> completion)
{
    return [key = std::move(key), completion](const NetworkAPI::Response& response) {
        if (!*completion)
            return;
        if (const std::optional<platform::Error> failure = APIClient::failureOfAnsweredRequest(response)) {
            (*completion)(Result::error(*failure));
            return;
        }
        const QJsonValue value = response.value.toObject().value(key);
        if (!response.value.isObject() || !value.isBool()) {
            (*completion)(Result::error(APIClient::couldNotParseError(response.value)));
            return;
        }
        (*completion)(Result::success(value.toBool()));
    };
}

NetworkAPI::ErrorHandler passFailure(std::shared_ptr<std::function<void(Result)>> completion)
{
    return [completion](const NetworkAPI::ErrorResponse& failure) {
        if (*completion)
            (*completion)(Result::error(failure.Error));
    };
}

} // namespace

APIClient::RequestHandle APIClient::requestShouldShowLocationPermissionAlert(
    const QString& type, std::function<void(APIResponse<bool>)> completionHandler)
{
    const QString url = rootURL() + QStringLiteral("/api/access_requests/show_pre?r_type=") + encodedQueryValue(type)
        + QStringLiteral("&vendor_id=") + encodedQueryValue(platform::Device::current().identifierForVendor());
    logRequest(QStringLiteral("GET"), url);
    auto completion = std::make_shared<std::function<void(Result)>>(std::move(completionHandler));
    return NetworkAPI::sharedAPI().makeRequest(platform::HttpMethod::Get, url, std::nullopt, std::nullopt, false,
        readBoolean(QStringLiteral("show_pre"), completion), passFailure(completion));
}

APIClient::RequestHandle APIClient::updateAccessRequest(
    const QString& type, bool result, std::function<void(APIResponse<bool>)> completionHandler)
{
    const QString url = rootURL() + QStringLiteral("/api/access_requests/add");
    logRequest(QStringLiteral("POST"), url);
    const platform::Device& device = platform::Device::current();
    const QJsonObject body { { QStringLiteral("access_request"),
        QJsonObject { { QStringLiteral("r_type"), type }, { QStringLiteral("vendor_id"), device.identifierForVendor() },
            { QStringLiteral("result"), result }, { QStringLiteral("device_type"), device.model() } } } };
    auto completion = std::make_shared<std::function<void(Result)>>(std::move(completionHandler));
    return NetworkAPI::sharedAPI().makeRequest(platform::HttpMethod::Post, url, body, std::nullopt, false,
        readBoolean(kSuccessKey, completion), passFailure(completion));
}
