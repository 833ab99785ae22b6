#include "Veltmoor/User/AuthenticationResponse.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/User/User.h"
#include "platform/core/Localization.h"

AppClosedResponse::AppClosedResponse(bool closed, const QJsonValue& message, const QJsonValue& subject)
    : closed(closed)
{
    if (message.isString())
        this->message = message.toString();
    if (subject.isString())
        this->subject = subject.toString();
}

AlertController* AppClosedResponse::toAlert() const
{
    if (!subject)
        return nullptr;
    if (message)
        return Constants::Alert(platform::localized(*subject, *subject), platform::localized(*message, *message),
            QStringLiteral("OK"), std::nullopt);
    return Constants::Alert(*subject, QString(), QStringLiteral("OK"), std::nullopt);
}

AuthenticationResponse::AuthenticationResponse(std::shared_ptr<User> user)
    : authenticatedUser(std::move(user))
{
}

AuthenticationResponse::AuthenticationResponse(AppClosedResponse appClosedResponse)
    : appClosedResponse(std::move(appClosedResponse))
{
}
