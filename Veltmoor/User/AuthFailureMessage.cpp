#include "Veltmoor/User/AuthFailureMessage.h"

#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/User/AuthScreenStyle.h"
#include "platform/core/Error.h"
#include "platform/core/Localization.h"
#include "platform/net/UrlError.h"

#include <QVariant>

#include <algorithm>
#include <optional>

namespace {

QString localizedText(const char* english)
{
    const QString key = QString::fromUtf8(english);
    return platform::localized(key, key);
}

// The service's reason for holding the visitor back, as a sentence; else the screen's own one with the wait
// the service asked for.
QString heldBackText(const QString& reason, std::optional<int> waitSeconds, const QString& heldBack)
{
    QString message = reason.trimmed();
    if (message.isEmpty()) {
        QString when = localizedText("later");
        if (waitSeconds) {
            const int minutes = std::max(1, (*waitSeconds + 59) / 60);
            when = minutes == 1 ? localizedText("in 1 minute") : localizedText("in %1 minutes").arg(minutes);
        }
        message = heldBack.arg(when);
    }
    if (!message.endsWith(u'.') && !message.endsWith(u'!') && !message.endsWith(u'?'))
        message += u'.';
    return message;
}

} // namespace

QString AuthFailureMessage::connectionText()
{
    return localizedText("Please check your internet connection.");
}

QString AuthFailureMessage::unavailableText()
{
    return localizedText("The service is unavailable right now. Please try again later.");
}

QString AuthFailureMessage::somethingWentWrongText()
{
    return localizedText("Something went wrong. Please try again.");
}

QString AuthFailureMessage::forError(const platform::Error& error) const
{
    // A request that never reached the service is not the visitor's mistake.
    if (AuthScreenStyle::isConnectionFailure(error))
        return connectionText();
    if (error.domain == platform::UrlError::domain) {
        // An answer came that cannot be read; any other fault of the transport keeps the service away.
        const bool unreadable = error.code == platform::UrlError::cannotParseResponse
            || error.code == platform::UrlError::cannotDecodeContentData
            || error.code == platform::UrlError::badServerResponse;
        return unreadable ? somethingWentWrongText() : unavailableText();
    }
    if (error.domain != Constants::ErrorDomains::CouldNotParseError)
        return unavailableText();
    const QVariant status = error.userInfo.value(APIClient::kRefusalStatusKey);
    if (!status.isValid())
        return somethingWentWrongText(); // an answer that was no account and no notice
    const int code = status.toInt();
    if (refusalStatuses.contains(code))
        return refusal;
    if (code == 429) {
        const QVariant reason = error.userInfo.value(QStringLiteral("response")).toMap().value(QStringLiteral("error"));
        const QVariant wait = error.userInfo.value(APIClient::kRetryAfterKey);
        return heldBackText(reason.typeId() == QMetaType::QString ? reason.toString() : QString(),
            wait.isValid() ? std::optional<int>(wait.toInt()) : std::nullopt, heldBack);
    }
    if (code >= 500)
        return unavailableText();
    return somethingWentWrongText();
}
