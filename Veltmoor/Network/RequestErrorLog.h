#pragma once

#include "platform/core/Error.h"

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace utils {

// The attributes of the analytics event sent when a request fails: "error_code" ("c" and the code),
// "user_email" and "user_id" of the signed-in user ("" and "UNKNOWN OR GUEST" for a guest), "url" and
// "parameters". Credentials in the URL are masked. Parameters are described by their names and value
// kinds only: request bodies carry message texts and other people's addresses, which analytics must not
// collect.
QVariantMap logInfoForRequestError(
    const QString& url, const std::optional<QJsonObject>& parameters, const platform::Error& error);

// "{}" for none; otherwise each key with the kind of its value, keys in order: {"page": number, "q": text}.
QString describeParameterShape(const std::optional<QJsonObject>& parameters);

} // namespace utils
