#pragma once

#include <QString>

#include <optional>

// The kind of a tag: one the system gives (shown, never removed by the user) or one of the user's own.
class TagContext
{
public:
    enum Value : int { System, Standard };

    constexpr TagContext(Value value = Standard)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    // "system" and "tag", as the service writes them.
    QString rawValue() const { return m_value == System ? QStringLiteral("system") : QStringLiteral("tag"); }
    static std::optional<TagContext> fromRawValue(const QString& raw)
    {
        if (raw == QStringLiteral("system"))
            return TagContext(System);
        if (raw == QStringLiteral("tag"))
            return TagContext(Standard);
        return std::nullopt;
    }

private:
    Value m_value;
};
