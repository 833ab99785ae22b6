#include "GeographicalType.h"

QString GeographicalType::toString() const
{
    switch (m_value) {
    case neighborhood:
        return QStringLiteral("neighborhood");
    case neighborhoodGroup:
        return QStringLiteral("neighborhood_group");
    case city:
        return QStringLiteral("administrative_district");
    case region:
        return QStringLiteral("region");
    }
    return {};
}

void GeographicalType::set(const QString& text)
{
    const QString wanted = text.toLower();
    for (Value candidate : { region, city, neighborhoodGroup, neighborhood }) {
        if (GeographicalType(candidate).toString().toLower() == wanted) {
            m_value = candidate;
            return;
        }
    }
}
