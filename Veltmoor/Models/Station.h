#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// A subway station near a listing or a building: its name, the distance as display text and
// the routes that stop there, limited to the known routes and in display order.
class Station
{
public:
    static const QString kNameKey;
    static const QString kDistanceKey;
    // Route keys are this prefix followed by 1 to routeKeyCount.
    static const QString kRouteKeyPrefix;
    static constexpr int routeKeyCount = 11;

    Station() = default;
    explicit Station(const QJsonObject& rawData);

    std::optional<QString> name;
    // The miles sent as text, shown as "0.25 mi." under a mile and "3.7 mi." from a mile on;
    // absent when "distance" is not a text that reads wholly as a finite number.
    std::optional<QString> distance;
    // Known route names ("GS" and "FS" shown as "S"), by display rank; repeats are kept.
    QStringList routes;

    // The display text of a distance in miles; nothing for a value that is not finite.
    static std::optional<QString> distanceText(double miles);
};
