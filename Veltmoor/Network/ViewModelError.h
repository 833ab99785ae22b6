#pragma once

#include "platform/core/Error.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// Errors the app makes itself (the API client's envelope errors, view-model failures). Screens show the
// "message" entry of the user info.
namespace ViewModelError {

// The app's reverse-domain identifier followed by ".viewModel".
inline const QString domain = QStringLiteral("com.veltmoor.app.viewModel");
inline const QString messageKey = QStringLiteral("message");

} // namespace ViewModelError

// Code -1 with the given user info (none when absent).
platform::Error makeViewModelError(const std::optional<QVariantMap>& userInfo = std::nullopt);
// That code, with the user info {"message": message}.
platform::Error makeViewModelError(int code, const QString& message);
