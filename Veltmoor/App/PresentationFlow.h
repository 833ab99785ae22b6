#pragma once

#include <QString>

#include <optional>

// Which full-screen window the app shows.
enum class PresentationFlow { Main, Auth };

namespace PresentationFlows {
QString rawValue(PresentationFlow flow);
// "Main" or "Auth" exactly; anything else gives nothing.
std::optional<PresentationFlow> fromRawValue(const QString& rawValue);
} // namespace PresentationFlows
