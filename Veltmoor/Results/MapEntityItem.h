#pragma once

#include "Veltmoor/Results/MapPropertyItem.h"

// A located tagged item, which may be a listing or a building.
class MapEntityItem : public MapPropertyItem
{
public:
    enum class Type { property, building };

    static inline const QString kTypeKey = QStringLiteral("type");
    static inline const QString kLatitudeKey = QStringLiteral("latitude");
    static inline const QString kLongitudeKey = QStringLiteral("longitude");

    // The item keys, then "type" (exactly "Building" or "Property"; anything else is a listing) and
    // "latitude"/"longitude" (numbers, or texts that start with a decimal number): when both give a
    // value they set itemLocation, and itemLocationCoordinate stays as "location" left it.
    explicit MapEntityItem(const QJsonObject& rawData);

    std::shared_ptr<MapPropertyItem> duplicate() const override;

    Type type = Type::property;
};
