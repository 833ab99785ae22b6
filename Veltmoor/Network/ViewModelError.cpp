/*
 * Builds errors that share one domain; absent user info becomes an empty map, so such an error
 * carries no message.
 */
#include "Veltmoor/Network/ViewModelError.h"

platform::Error makeViewModelError(const std::optional<QVariantMap>& userInfo)
{
    return platform::Error(ViewModelError::domain, -1, userInfo.value_or(QVariantMap {}));
}

platform::Error makeViewModelError(int code, const QString& message)
{
    return platform::Error(ViewModelError::domain, code, QVariantMap { { ViewModelError::messageKey, message } });
}
