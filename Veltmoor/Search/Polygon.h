#pragma once

#include "VeltmoorUtils/Enums/TagViewMode.h"
#include "platform/map/Coordinate.h"

#include <QColor>
#include <QJsonObject>
#include <QString>

#include <optional>

// One area of a search on the map: a boundary the user drew, or a chosen building's outline.
class Polygon
{
public:
    Polygon(const QString& displayName, const platform::map::CoordinateRing& coordinates, const QColor& color,
        TagViewMode tagMode, const QString& type);
    // Reads "id" (a whole number), "name", "type", "display_name" (else "address", else empty), "color"
    // (hex; clear when missing) and "coordinates": an object keyed by position ("0" to "n-1" for n
    // members, read in that order) or a list of {"lat", "lng"} objects. A point without two numbers is
    // skipped; a list with anything but objects gives no points. Never fails.
    explicit Polygon(const QJsonObject& dict);

    std::optional<qint64> id;
    std::optional<QString> name;
    QString displayName;
    platform::map::CoordinateRing coordinates;
    QColor color = QColor(0, 0, 0, 0);
    TagViewMode tagMode = TagViewMode::labelAndButton;
    QString type;
    // The building's street address when the outline came with one.
    std::optional<QString> address;

    // The query-string fragment of the polygon at `position` in its list (no leading "&"): its id, name,
    // colour, type, display name and points under "custom_boundaries[position]...". Every key and value is
    // percent-encoded on its own, so a name with "&" or "=" stays one value.
    std::optional<QString> http(int position) const;
    // The polygon at `position` as the request bodies carry it; the points as a list, or as an object
    // keyed by position when `useCoordinateArray` is false.
    QJsonObject json(int position, bool useCoordinateArray = true) const;

    // The name a boundary is given when it is drawn or read without one: "polygon_<n>_<seconds
    // since 1970 at its creation, one decimal>".
    static QString makeDefaultName();
    // What the writers send for a polygon whose name was taken away: "polygon_<position>_978307200.0".
    static QString defaultName(int position);

private:
    static std::optional<platform::map::Coordinate> parseCoordinate(const QJsonObject& point);
};
