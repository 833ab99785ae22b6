#pragma once

#include <QString>

#include <optional>

// What the signed-in person is to the firm: a client ("user") or an agent ("broker").
enum class Role {
    Client,
    Broker,
    Unknown,
};

// "user", "broker", "unknown".
QString roleRawValue(Role role);
// The role whose raw value is exactly `text` (letter case counts), or nothing.
std::optional<Role> roleFromRawValue(const QString& text);
