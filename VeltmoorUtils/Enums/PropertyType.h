#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// A listing's property type as the server codes it.
class PropertyType
{
public:
    enum Value : int {
        unknown = 0,
        commercial = 100,
        rental = 400,
        condop = 530,
        condo = 540,
        coop = 550,
        singleFamilyTownhouse = 560,
        multiFamilyTownhouse = 580,
        land = 600,
    };

    constexpr PropertyType(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    static std::optional<PropertyType> fromRawValue(int rawValue);
    constexpr int rawValue() const { return m_value; }
    static const QList<PropertyType>& allCases();

    // A server word, in any letter case ("Co-op", "condo", "Townhouse").
    static std::optional<PropertyType> fromPropertyType(const QString& word);
    std::optional<QString> toString() const;

    static QSet<PropertyType> SalesTypes();
    static QSet<PropertyType> RentalsTypes();

private:
    Value m_value;
};

inline size_t qHash(PropertyType value, size_t seed = 0)
{
    return qHash(value.rawValue(), seed);
}
