#pragma once

#include <QString>

// The kind of notifications the user agreed to, as the push-registration service knows it.
enum class PushNotificationType { silent, alert };

// "silent" or "alert": the value of "push_type" in the registration body.
inline QString description(PushNotificationType type)
{
    return type == PushNotificationType::alert ? QStringLiteral("alert") : QStringLiteral("silent");
}
