/*
 * Ties each feature to its server text and its icon by position alone. The cases count from 0 and
 * index both arrays, so Garage, at 6, finds "garage" and the Garage icon. A case that is added,
 * removed or moved needs the same change at the same place in both arrays, or later features take
 * on their neighbours' texts and icons.
 */
#include "Veltmoor/MyListings/EntityFeature.h"

#include "VeltmoorUtils/Extension/UIImage.h"

#include <array>

namespace {

// The size is written out, so a forgotten text still compiles and leaves a null pointer at the
// end.
const std::array<const char*, 19> rawValues = { "balcony", "bike storage", "building laundry", "doorman", "elevator",
    "fireplace", "garage", "garden", "gym", "historic district", "new development", "outdoor space", "pets", "pool",
    "prewar", "rooftop", "storage", "terrace", "unit laundry" };

// The icon of each feature, in the order of the cases; features without a picture of their own borrow one.
const std::array<UIImage::AssetIdentifier::Value, 19> icons = { UIImage::AssetIdentifier::OutdoorSpace,
    UIImage::AssetIdentifier::Bicycle, UIImage::AssetIdentifier::Laundry, UIImage::AssetIdentifier::Doorman,
    UIImage::AssetIdentifier::Elevator, UIImage::AssetIdentifier::Fireplace, UIImage::AssetIdentifier::Garage,
    UIImage::AssetIdentifier::Garden, UIImage::AssetIdentifier::Gym, UIImage::AssetIdentifier::HistoricDistrict,
    UIImage::AssetIdentifier::AccountBlack, UIImage::AssetIdentifier::OutdoorSpace, UIImage::AssetIdentifier::Pets,
    UIImage::AssetIdentifier::Pool, UIImage::AssetIdentifier::Prewar, UIImage::AssetIdentifier::Rooftop,
    UIImage::AssetIdentifier::Storage, UIImage::AssetIdentifier::AccountBlack, UIImage::AssetIdentifier::Laundry };

} // namespace

QImage EntityFeature::Image(EntityFeature feature)
{
    // The index is not checked: the value must be one of the declared cases.
    return UIImage::fromAssetIdentifier(icons[static_cast<size_t>(feature.m_value)]).value_or(QImage());
}

QString EntityFeature::rawValue() const
{
    return QString::fromLatin1(rawValues[static_cast<size_t>(m_value)]);
}

std::optional<EntityFeature> EntityFeature::fromRawValue(const QString& rawValue)
{
    // The index of the matching text is itself the case: "gym" is found at 8, which is Gym, while
    // "Gym" matches nothing.
    for (size_t i = 0; i < rawValues.size(); ++i) {
        if (rawValue == QLatin1String(rawValues[i]))
            return EntityFeature(static_cast<Value>(i));
    }
    return std::nullopt;
}

QList<EntityFeature> EntityFeature::allCases()
{
    QList<EntityFeature> all;
    // The number of cases is taken from the texts, and the list follows the order of the enum.
    for (size_t i = 0; i < rawValues.size(); ++i)
        all.append(EntityFeature(static_cast<Value>(i)));
    return all;
}
