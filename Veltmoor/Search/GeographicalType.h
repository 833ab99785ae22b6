#pragma once

#include <QHash>
#include <QString>

// The kind of a node of the geography tree. The texts are the service's "geography_type" words; a
// city is an "administrative_district" there.
class GeographicalType
{
public:
    enum Value : int { neighborhood, neighborhoodGroup, city, region };

    constexpr GeographicalType(Value value = neighborhood)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    QString toString() const;
    // Becomes the kind whose text equals `text` without regard to case; any other text changes nothing.
    void set(const QString& text);

private:
    Value m_value;
};

inline size_t qHash(GeographicalType value, size_t seed = 0)
{
    return qHash(int(GeographicalType::Value(value)), seed);
}
