#pragma once

// Record ids as requests carry them: in a path, a query item or a JSON body.

#include <QJsonValue>
#include <QString>

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

namespace standin {

// A whole positive number written in decimal digits and nothing else.
inline std::optional<std::int64_t> positiveId(const std::string& text)
{
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value <= 0)
        return std::nullopt;
    return value;
}

// A JSON whole positive number, or a text of digits (blanks around it allowed).
inline std::optional<std::int64_t> positiveId(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (number >= 1 && number <= 9e15 && number == static_cast<double>(static_cast<std::int64_t>(number)))
            return static_cast<std::int64_t>(number);
        return std::nullopt;
    }
    return value.isString() ? positiveId(value.toString().trimmed().toStdString()) : std::nullopt;
}

} // namespace standin
