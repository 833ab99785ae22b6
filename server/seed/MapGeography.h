#pragma once

#include "store/Database.h"

#include <QJsonObject>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace standin {

// Web-Mercator world coordinates: x and y run from 0 to 1 over the whole map, y growing
// southwards, the layout every slippy-map tile server and the app's map share. Latitudes beyond
// the projection's limit (±85.05°) are taken at the limit.
QPointF worldPoint(double latitude, double longitude);
// The distance from `p` to the segment from `a` to `b`.
double segmentDistance(QPointF p, QPointF a, QPointF b);
// The latitude and longitude of a world point: worldPoint() undone.
std::pair<double, double> latitudeLongitude(QPointF world);

// The sample market's geography as its maps show it, read once from the stored market: the city
// (its neighborhoods), a street grid over it named after the streets its buildings stand on, and
// parks on blocks where no building stands. Everything is in world coordinates and derived without a clock or a
// randomness source, so the same market always gives the same map.
class MapGeography
{
public:
    struct Neighborhood
    {
        QString name;
        std::vector<QPointF> outline; // a closed ring: the last point repeats the first
        QPointF center;
    };
    // A park: the blocks of one column of the grid from `firstRow` to `lastRow`.
    struct Park
    {
        int column = 0;
        int firstRow = 0;
        int lastRow = 0;
    };

    // Reads the neighborhoods and the buildings. An empty market gives a geography with no city:
    // its map is all water.
    static MapGeography fromDatabase(Database& database);
    // A neighborhood from its stored document ("boundary" [[lat, lng]…], "center"); nothing when its
    // boundary has fewer than three points.
    static std::optional<Neighborhood> neighborhoodFrom(const QString& name, const QJsonObject& doc);
    // The same from values, for a city built by hand.
    struct BuildingPoint
    {
        double latitude = 0;
        double longitude = 0;
        QString street; // the address without its number: "Amberly Street"
    };
    // "214 Amberly Street" → "Amberly Street".
    static QString streetOf(const QString& address);
    static MapGeography build(
        const QString& cityName, std::vector<Neighborhood> neighborhoods, const std::vector<BuildingPoint>& buildings);
    // The city and its street grid alone, before any building stands on it: no parks, no names.
    static MapGeography streetGrid(const QString& cityName, std::vector<Neighborhood> neighborhoods);

    bool hasCity() const { return !m_neighborhoods.empty(); }
    const QString& cityName() const { return m_cityName; }
    const std::vector<Neighborhood>& neighborhoods() const { return m_neighborhoods; }
    // The edges of the city's outline: the neighborhoods' edges that no two neighborhoods share.
    const std::vector<std::pair<QPointF, QPointF>>& cityEdges() const { return m_cityEdges; }
    // Every neighborhood edge once (shared ones once, not twice).
    const std::vector<std::pair<QPointF, QPointF>>& neighborhoodEdges() const { return m_neighborhoodEdges; }
    QRectF cityBounds() const { return m_cityBounds; }
    QPointF cityCenter() const { return m_cityBounds.center(); }

    // The grid: avenues run north–south (x positions, west to east), streets east–west
    // (y positions, north to south). Block (column, row) lies between avenues column and
    // column + 1 and streets row and row + 1.
    const std::vector<double>& avenues() const { return m_avenues; }
    const std::vector<double>& streets() const { return m_streets; }
    // A stretch of the grid: street `line` between avenues `block` and `block + 1`, or avenue `line`
    // between streets `block` and `block + 1`.
    struct Stretch
    {
        bool avenue = false;
        int line = 0;
        int block = 0;
        friend bool operator==(const Stretch&, const Stretch&) = default;
        friend auto operator<=>(const Stretch&, const Stretch&) = default;
    };
    std::pair<QPointF, QPointF> stretchEnds(const Stretch& stretch) const;
    // Every stretch the map draws (a street's stretch through a park is not drawn).
    std::vector<Stretch> drawnStretches() const;
    // The drawn stretch nearest to a point of the grid; nothing without a grid. `avenues` and `streets`
    // say which kinds are looked at.
    std::optional<Stretch> nearestStretch(QPointF world, bool avenues = true, bool streets = true) const;
    // A stretch's name. The stretch nearest to a building takes the name of the street it stands on (the
    // first building there when two disagree); a stretch with no building takes the name of the nearest
    // stretch of its line that has one, and a line with no building at all a name of the market's streets
    // of its kind, in turn. Empty when the market names no street.
    QString stretchName(const Stretch& stretch) const;
    // Whether a building stands by the stretch (its name is the address of one).
    bool stretchFronted(const Stretch& stretch) const;
    const std::vector<Park>& parks() const { return m_parks; }
    QRectF parkRect(const Park& park) const;
    // Whether the stretch of street `row` between avenues `column` and `column + 1` runs through a park.
    bool streetInsidePark(int row, int column) const;

    // Metres on the ground per world unit at the city's latitude.
    double metresPerWorldUnit() const { return m_metresPerWorldUnit; }
    // The widest the shore band around the city gets, in world units.
    double maxShoreBand() const;
    // The shore band's width at a point, in world units: the land around the city reaches this
    // far from its outline, varying along the coast so it does not read as a drawn line.
    double shoreBand(QPointF world) const;
    // Distance from the city's outline for a point outside it; 0 inside.
    double distanceToCity(QPointF world) const;
    bool insideCity(QPointF world) const;
    // The stretches of the line y = `y` (west to east) or x = `x` (north to south) that lie in the city.
    std::vector<std::pair<double, double>> cityAlongRow(double y) const;
    std::vector<std::pair<double, double>> cityAlongColumn(double x) const;

private:
    void deriveOutline();
    void deriveGrid();
    void deriveParks(const std::vector<BuildingPoint>& buildings);
    void deriveNames(const std::vector<BuildingPoint>& buildings);
    size_t stretchIndex(const Stretch& stretch) const;

    QString m_cityName;
    std::vector<Neighborhood> m_neighborhoods;
    std::vector<std::pair<QPointF, QPointF>> m_cityEdges;
    std::vector<std::pair<QPointF, QPointF>> m_neighborhoodEdges;
    QRectF m_cityBounds;
    std::vector<double> m_avenues;
    std::vector<double> m_streets;
    // Street stretches row by row, then avenue stretches column by column.
    std::vector<QString> m_stretchNames;
    std::vector<bool> m_stretchFronted;
    std::vector<Park> m_parks;
    double m_metresPerWorldUnit = 40075016.686;
};

} // namespace standin
