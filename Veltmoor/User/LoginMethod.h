#pragma once

#include <QString>

#include <optional>

// How the person signed in.
enum class LoginMethod {
    Google,
    Email,
    Unknown,
};

// "google", "email", "unknown".
QString loginMethodRawValue(LoginMethod method);
// The method whose raw value is exactly `text` (letter case counts), or nothing.
std::optional<LoginMethod> loginMethodFromRawValue(const QString& text);
