#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

// What a discussion is about, with the service's code for each kind.
class ContextType
{
public:
    enum Value : int { Building, Property };

    constexpr ContextType(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    // "BUILDING" or "LISTINGS", exactly; anything else is empty.
    static std::optional<ContextType> fromRawValue(const QString& rawValue);
    // Page 0 is listings, page 1 buildings.
    static std::optional<ContextType> fromPageIndex(int index);

    QString rawValue() const;
    QString description() const { return rawValue(); }
    // "Building" or "Listing".
    QString toString() const;

private:
    Value m_value;
};

inline size_t qHash(ContextType type, size_t seed = 0)
{
    return qHash(static_cast<int>(static_cast<ContextType::Value>(type)), seed);
}
