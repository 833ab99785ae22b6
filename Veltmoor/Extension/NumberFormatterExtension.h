#pragma once

#include "platform/core/Decimal.h"

#include <QString>

#include <optional>

namespace NumberFormatterExtension {

// A price the service sends as US-dollar text ("$1,250,000") as an exact decimal; empty for
// any text the en_US currency format does not accept.
std::optional<platform::Decimal> convertUSCurrency(const QString& text);

} // namespace NumberFormatterExtension
