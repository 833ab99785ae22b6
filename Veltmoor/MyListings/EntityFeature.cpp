#include "Veltmoor/MyListings/EntityFeature.h"

#include <array>

namespace {

const std::array<const char*, 19> rawValues = { "balcony", "bike storage", "building laundry", "doorman", "elevator",
    "fireplace", "garage", "garden", "gym", "historic district", "new development", "outdoor space", "pets", "pool",
    "prewar", "rooftop", "storage", "terrace", "unit laundry" };

} // namespace

QString EntityFeature::rawValue() const
{
    return QString::fromLatin1(rawValues[static_cast<size_t>(m_value)]);
}

std::optional<EntityFeature> EntityFeature::fromRawValue(const QString& rawValue)
{
    for (size_t i = 0; i < rawValues.size(); ++i) {
        if (rawValue == QLatin1String(rawValues[i]))
            return EntityFeature(static_cast<Value>(i));
    }
    return std::nullopt;
}

QList<EntityFeature> EntityFeature::allCases()
{
    QList<EntityFeature> all;
    for (size_t i = 0; i < rawValues.size(); ++i)
        all.append(EntityFeature(static_cast<Value>(i)));
    return all;
}
