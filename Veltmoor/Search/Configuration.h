#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// An apartment configuration a search can ask for; the raw value is its wire word.
class Configuration
{
public:
    enum Value : int { duplex, triplex, professional, loft, maisonette };

    constexpr Configuration(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    static std::optional<Configuration> fromRawValue(const QString& rawValue);
    QString rawValue() const;
    static QList<Configuration> allCases();

private:
    Value m_value;
};

inline size_t qHash(Configuration value, size_t seed = 0)
{
    return qHash(int(Configuration::Value(value)), seed);
}
