/*
 * Turns the rows of neighborhoods and buildings into a drawable city: outline, named grid, parks
 * and shore band. fromDatabase() reads the rows and passes them to build(), which runs
 * deriveOutline(), deriveGrid() and deriveParks() in that order, because each needs fields the one
 * before has filled. Positions are world coordinates: x and y go from 0 to 1 across the Mercator
 * square, with y growing southwards, and m_metresPerWorldUnit converts to metres. Random draws
 * start from fixed seeds, so the same rows in the same order give the same city. The other methods
 * read the finished result.
 */
#include "MapGeography.h"

#include "SampleMarketGenerator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace standin {

namespace {

// The latitude that makes the Mercator map a square: worldPoint() gives y = 0 at this latitude
// north and y = 1 at it south.
constexpr double kMaxMercatorLatitude = 85.0511287798066;
constexpr double kEarthCircumference = 40075016.686; // metres at the equator

// The grid, in metres on the ground.
constexpr double kFirstAvenueInset = 120;
constexpr double kAvenueSpacingMin = 240;
constexpr double kAvenueSpacingMax = 300;
constexpr double kFirstStreetInset = 60;
constexpr double kStreetSpacingMin = 95;
constexpr double kStreetSpacingMax = 125;
// A building stands on every block its footprint touches (the market's outlines are about 40 m).
constexpr double kFootprintHalf = 22;
// About a third of the neighborhoods get no park.
constexpr double kNeighborhoodWithoutPark = 0.35;
constexpr int kTallestPark = 3; // blocks

// The shore band in metres: a base width with slow swells along the coast.
constexpr double kShoreBase = 480;
constexpr double kShoreMax = 850;

// Even-odd test: a ray from p towards greater x flips the answer at each edge it crosses. A ring
// may repeat its first point at the end, and an empty ring contains nothing.
bool ringContains(const std::vector<QPointF>& ring, QPointF p)
{
    bool inside = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const QPointF& a = ring[i];
        const QPointF& b = ring[j];
        // One end must have a greater y than p and the other must not. A corner where the outline
        // passes the ray is thus counted once, and a level edge never reaches the division by its
        // zero height.
        if ((a.y() > p.y()) != (b.y() > p.y()) && p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
            inside = !inside;
    }
    return inside;
}

double segmentDistance(QPointF p, QPointF a, QPointF b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double lengthSquared = dx * dx + dy * dy;
    // t is the foot of the perpendicular from p, 0 at a and 1 at b; the clamp moves a foot beyond
    // the segment to the nearer end. A segment of no length takes t = 0, giving the distance to a.
    double t = lengthSquared > 0 ? ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / lengthSquared : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x() + t * dx - p.x();
    const double ey = a.y() + t * dy - p.y();
    return std::sqrt(ex * ex + ey * ey);
}

std::optional<QPointF> jsonPoint(const QJsonValue& value)
{
    const QJsonArray pair = value.toArray();
    if (pair.size() < 2 || !pair.at(0).isDouble() || !pair.at(1).isDouble())
        return std::nullopt;
    return worldPoint(pair.at(0).toDouble(), pair.at(1).toDouble());
}

// "214 Amberly Street" → "Amberly Street".
QString streetOf(const QString& address)
{
    const QString trimmed = address.trimmed();
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    if (space <= 0)
        return trimmed;
    bool number = false;
    trimmed.left(space).toInt(&number);
    return number ? trimmed.mid(space + 1).trimmed() : trimmed;
}

// A coordinate stored as 40 arrives as an integer and one stored as 40.5 as a real, so both are
// taken; anything else gives nothing.
std::optional<double> real(const SqlValue& value)
{
    if (const double* d = std::get_if<double>(&value))
        return *d;
    if (const std::int64_t* i = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*i);
    return std::nullopt;
}

} // namespace

QPointF worldPoint(double latitude, double longitude)
{
    const double lat = std::clamp(latitude, -kMaxMercatorLatitude, kMaxMercatorLatitude) * M_PI / 180.0;
    const double x = (longitude + 180.0) / 360.0;
    // At the equator the logarithm is log(0 + 1) = 0, so y is 0.5, and northern latitudes give
    // less. Latitude 0, longitude 90 becomes (0.75, 0.5).
    const double y = (1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / M_PI) / 2.0;
    return { x, y };
}

MapGeography MapGeography::fromDatabase(Database& database)
{
    QString cityName;
    std::vector<Neighborhood> neighborhoods;
    // The order by id shapes the map: a neighborhood's position in the list sets its seed in
    // deriveParks() and its turn to claim blocks.
    database.query("SELECT name, city, doc FROM sample_neighborhoods ORDER BY id", {}, [&](const SqlRow& row) {
        const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(row.text(2))).object();
        Neighborhood neighborhood;
        neighborhood.name = QString::fromStdString(row.text(0));
        for (const QJsonValue& value : doc.value("boundary").toArray()) {
            if (const auto point = jsonPoint(value))
                neighborhood.outline.push_back(*point);
        }
        if (neighborhood.outline.size() < 3)
            return true;
        // Closing the ring lets deriveOutline() take each pair of consecutive points as an edge,
        // without a special case for the last one.
        if (neighborhood.outline.front() != neighborhood.outline.back())
            neighborhood.outline.push_back(neighborhood.outline.front());
        if (const auto center = jsonPoint(doc.value("center"))) {
            neighborhood.center = *center;
        } else {
            neighborhood.center = QPolygonF(QList<QPointF>(neighborhood.outline.begin(), neighborhood.outline.end()))
                                      .boundingRect()
                                      .center();
        }
        if (cityName.isEmpty())
            cityName = QString::fromStdString(row.text(1));
        neighborhoods.push_back(std::move(neighborhood));
        return true;
    });

    std::vector<BuildingPoint> buildings;
    database.query("SELECT json_extract(doc, '$.location[0]'), json_extract(doc, '$.location[1]'), "
                   "json_extract(doc, '$.address') FROM buildings ORDER BY id",
        {}, [&](const SqlRow& row) {
            const auto latitude = real(row.value(0));
            const auto longitude = real(row.value(1));
            if (latitude && longitude)
                buildings.push_back({ *latitude, *longitude, streetOf(QString::fromStdString(row.text(2))) });
            return true;
        });
    return build(cityName, std::move(neighborhoods), buildings);
}

MapGeography MapGeography::build(
    const QString& cityName, std::vector<Neighborhood> neighborhoods, const std::vector<BuildingPoint>& buildings)
{
    MapGeography geography;
    geography.m_cityName = cityName;
    geography.m_neighborhoods = std::move(neighborhoods);
    if (!geography.hasCity())
        return geography;
    geography.deriveOutline();
    geography.deriveGrid(buildings);
    geography.deriveParks(buildings);
    return geography;
}

// Each distinct edge goes once into m_neighborhoodEdges, in the order first met; those used a
// single time also go into m_cityEdges. The bounds and the scale follow from the same edges.
void MapGeography::deriveOutline()
{
    // Neighbours share their corners exactly, so an edge both of them hold is inside the city and
    // one that only one holds is on its outline.
    using Key = std::array<double, 4>;
    std::map<Key, int> uses;
    std::vector<std::pair<Key, std::pair<QPointF, QPointF>>> inOrder;
    for (const Neighborhood& neighborhood : m_neighborhoods) {
        for (size_t i = 0; i + 1 < neighborhood.outline.size(); ++i) {
            QPointF a = neighborhood.outline[i];
            QPointF b = neighborhood.outline[i + 1];
            if (a == b)
                continue;
            // Neighbours may walk a shared edge in opposite directions, so its ends are put in one
            // order, smaller x first and then smaller y, to give both the same key. The match is
            // exact: corners differing in the last digit make two edges.
            if (std::pair(b.x(), b.y()) < std::pair(a.x(), a.y()))
                std::swap(a, b);
            const Key key { a.x(), a.y(), b.x(), b.y() };
            if (uses[key]++ == 0)
                inOrder.push_back({ key, { a, b } });
        }
    }
    QRectF bounds;
    for (const auto& [key, edge] : inOrder) {
        m_neighborhoodEdges.push_back(edge);
        if (uses[key] == 1)
            m_cityEdges.push_back(edge);
        // Ordered by x, the first end may still have the greater y. Normalizing turns that
        // negative height around before the rectangles are united.
        bounds |= QRectF(edge.first, edge.second).normalized();
    }
    m_cityBounds = bounds;
    // The inverse of worldPoint() gives the latitude of the city's middle. A world unit is the
    // full circumference at the equator and shrinks with the cosine: at 60 degrees it is half,
    // about 20037508 metres. This one scale serves the whole city.
    const double latitude = std::atan(std::sinh(M_PI * (1 - 2 * bounds.center().y())));
    m_metresPerWorldUnit = kEarthCircumference * std::cos(latitude);
}

void MapGeography::deriveGrid(const std::vector<BuildingPoint>& buildings)
{
    // Both loops draw from this one generator, avenues first. Another draw among the avenues would
    // move the streets as well.
    SampleRandom random(0x6A1D5EEDull);
    const double metre = 1.0 / m_metresPerWorldUnit;
    for (double x = m_cityBounds.left() + kFirstAvenueInset * metre; x < m_cityBounds.right();
         x += random.real(kAvenueSpacingMin, kAvenueSpacingMax) * metre)
        m_avenues.push_back(x);
    for (double y = m_cityBounds.top() + kFirstStreetInset * metre; y < m_cityBounds.bottom();
         y += random.real(kStreetSpacingMin, kStreetSpacingMax) * metre)
        m_streets.push_back(y);

    // The market's own street names: those its buildings stand on. Avenues take the avenues'
    // names from west to east, the streets the rest from north to south, kind by kind ("Amberly
    // Street", "Brisco Street", … "Amberly Lane", …), over again when the grid has more lines
    // than the market has names.
    using Name = std::pair<QString, QString>; // kind, name
    std::set<Name> avenueNames;
    std::set<Name> streetNames;
    for (const BuildingPoint& building : buildings) {
        if (building.street.isEmpty())
            continue;
        const QString kind = building.street.section(QLatin1Char(' '), -1);
        (kind == QLatin1String("Avenue") ? avenueNames : streetNames).insert({ kind, building.street });
    }
    // Names are dealt out in turn: three names on five lines go 0, 1, 2, 0, 1. Without names the
    // list stays empty even though there are lines, so it can be shorter than the list of lines.
    auto assign = [](const std::set<Name>& names, size_t count, std::vector<QString>& into) {
        if (names.empty())
            return;
        const std::vector<Name> ordered(names.begin(), names.end());
        for (size_t i = 0; i < count; ++i)
            into.push_back(ordered[i % ordered.size()].second);
    };
    assign(avenueNames, m_avenues.size(), m_avenueNames);
    assign(streetNames, m_streets.size(), m_streetNames);
}

// Gives a neighborhood at most one park of one to three blocks in a column. Block (column, row)
// lies between avenues column and column + 1 and streets row and row + 1, hence one block fewer
// than lines each way.
void MapGeography::deriveParks(const std::vector<BuildingPoint>& buildings)
{
    if (m_avenues.size() < 2 || m_streets.size() < 2)
        return;
    const int columns = static_cast<int>(m_avenues.size()) - 1;
    const int rows = static_cast<int>(m_streets.size()) - 1;
    std::vector<bool> built(static_cast<size_t>(columns * rows), false);
    auto blockIndex = [&](int column, int row) { return static_cast<size_t>(row * columns + column); };
    // The first line at or after `value`, minus one: the block `value` lies in (may be -1 or past the end).
    auto blockOf = [](const std::vector<double>& lines, double value) {
        // With lines at 10, 20 and 30, the value 20 gives 2 - 1 = 1, 5 gives -1 and 35 gives 2,
        // one past the last block.
        return static_cast<int>(std::upper_bound(lines.begin(), lines.end(), value) - lines.begin()) - 1;
    };
    const double half = kFootprintHalf / m_metresPerWorldUnit;
    for (const BuildingPoint& building : buildings) {
        const QPointF p = worldPoint(building.latitude, building.longitude);
        // Clamping trims footprints that reach over the grid's border. A building wholly west of
        // the first avenue gets c0 = 0 and c1 = -1, an empty range, so it marks no block.
        const int c0 = std::max(0, blockOf(m_avenues, p.x() - half));
        const int c1 = std::min(columns - 1, blockOf(m_avenues, p.x() + half));
        const int r0 = std::max(0, blockOf(m_streets, p.y() - half));
        const int r1 = std::min(rows - 1, blockOf(m_streets, p.y() + half));
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c)
                built[blockIndex(c, r)] = true;
        }
    }

    auto centre = [&](int column, int row) {
        return QPointF((m_avenues[static_cast<size_t>(column)] + m_avenues[static_cast<size_t>(column) + 1]) / 2,
            (m_streets[static_cast<size_t>(row)] + m_streets[static_cast<size_t>(row) + 1]) / 2);
    };
    std::vector<bool> taken(built.size(), false);
    for (size_t n = 0; n < m_neighborhoods.size(); ++n) {
        // With a seed of its own, a neighborhood's draws do not depend on how many draws the
        // others made. Earlier parks still limit later ones through taken.
        SampleRandom random(0x9A4C0000ull + n);
        if (random.chance(kNeighborhoodWithoutPark))
            continue;
        const std::vector<QPointF>& ring = m_neighborhoods[n].outline;
        // The tallest run of free blocks of one column inside the neighborhood, one of them chosen
        // by the neighborhood's own draw; a park never touches another.
        for (int height = kTallestPark; height >= 1; --height) {
            std::vector<Park> candidates;
            for (int column = 0; column < columns; ++column) {
                for (int row = 0; row + height <= rows; ++row) {
                    bool fits = true;
                    // Each block of the run must be unbuilt, have its centre inside the ring and
                    // have no park on it or on the eight blocks around it. A run of three from row
                    // 2 in column 4 checks columns 3 to 5 and rows 1 to 5 for parks. The fits
                    // conditions stop the loops at the first failure, so a later block cannot
                    // overwrite it.
                    for (int r = row; r < row + height && fits; ++r) {
                        fits = !built[blockIndex(column, r)] && ringContains(ring, centre(column, r));
                        for (int c = std::max(0, column - 1); c <= std::min(columns - 1, column + 1) && fits; ++c) {
                            for (int rr = std::max(0, r - 1); rr <= std::min(rows - 1, r + 1) && fits; ++rr)
                                fits = !taken[blockIndex(c, rr)];
                        }
                    }
                    if (fits)
                        candidates.push_back({ column, row, row + height - 1 });
                }
            }
            if (candidates.empty())
                continue;
            const Park park
                = candidates[static_cast<size_t>(random.uniform(0, static_cast<int>(candidates.size()) - 1))];
            for (int r = park.firstRow; r <= park.lastRow; ++r)
                taken[blockIndex(park.column, r)] = true;
            m_parks.push_back(park);
            break;
        }
    }
}

QRectF MapGeography::parkRect(const Park& park) const
{
    return QRectF(QPointF(m_avenues[static_cast<size_t>(park.column)], m_streets[static_cast<size_t>(park.firstRow)]),
        QPointF(m_avenues[static_cast<size_t>(park.column) + 1], m_streets[static_cast<size_t>(park.lastRow) + 1]));
}

// Here row numbers a street line, not a block. For a park of rows 2 to 4, streets 3 and 4 run
// through it, while 2 and 5 are its borders; a park of one block has no street inside.
bool MapGeography::streetInsidePark(int row, int column) const
{
    return std::any_of(m_parks.begin(), m_parks.end(),
        [&](const Park& park) { return park.column == column && park.firstRow < row && row <= park.lastRow; });
}

double MapGeography::maxShoreBand() const
{
    return kShoreMax / m_metresPerWorldUnit;
}

double MapGeography::shoreBand(QPointF world) const
{
    const double x = world.x() * m_metresPerWorldUnit;
    const double y = world.y() * m_metresPerWorldUnit;
    // The waves add or take at most 260 + 80 + 20 = 360 metres, so the band stays between 120 and
    // 840 metres, under the cap. maxShoreBand() relies on that cap if the waves are made stronger.
    const double metres = kShoreBase + 260 * std::sin(x / 1300 + 0.7) * std::cos(y / 1700 + 1.9)
        + 80 * std::sin((x - 0.6 * y) / 520 + 2.3) + 20 * std::sin((x + y) / 190);
    return std::min(metres, kShoreMax) / m_metresPerWorldUnit;
}

bool MapGeography::insideCity(QPointF world) const
{
    if (!m_cityBounds.contains(world))
        return false;
    const auto inside = cityAlongRow(world.y());
    return std::any_of(inside.begin(), inside.end(),
        [&](const auto& span) { return span.first <= world.x() && world.x() < span.second; });
}

namespace {

// The crossings of the outline with a horizontal or vertical line at `at`, paired up: between the
// first and the second the line is inside, and so on.
std::vector<std::pair<double, double>> spans(
    const std::vector<std::pair<QPointF, QPointF>>& edges, double at, bool horizontal)
{
    // Closed rings cross a line an even number of times. Sorted crossings at 1, 4, 6 and 9 become
    // the spans 1 to 4 and 6 to 9, leaving out the gap or hole between.
    std::vector<double> crossings;
    for (const auto& [a, b] : edges) {
        const double a0 = horizontal ? a.y() : a.x();
        const double b0 = horizontal ? b.y() : b.x();
        const double a1 = horizontal ? a.x() : a.y();
        const double b1 = horizontal ? b.x() : b.y();
        // One end must be beyond the line and the other not. This keeps shared corners from being
        // counted twice and b0 - a0 from being zero.
        if ((a0 > at) != (b0 > at))
            crossings.push_back(a1 + (b1 - a1) * (at - a0) / (b0 - a0));
    }
    std::sort(crossings.begin(), crossings.end());
    std::vector<std::pair<double, double>> inside;
    for (size_t i = 0; i + 1 < crossings.size(); i += 2)
        inside.emplace_back(crossings[i], crossings[i + 1]);
    return inside;
}

} // namespace

std::vector<std::pair<double, double>> MapGeography::cityAlongRow(double y) const
{
    return spans(m_cityEdges, y, true);
}

std::vector<std::pair<double, double>> MapGeography::cityAlongColumn(double x) const
{
    return spans(m_cityEdges, x, false);
}

// The distance is in world units: 0 inside, infinity without a city. Borders between neighborhoods
// play no part.
double MapGeography::distanceToCity(QPointF world) const
{
    if (!hasCity())
        return std::numeric_limits<double>::infinity();
    if (insideCity(world))
        return 0;
    double nearest = std::numeric_limits<double>::infinity();
    for (const auto& [a, b] : m_cityEdges)
        nearest = std::min(nearest, segmentDistance(world, a, b));
    return nearest;
}

} // namespace standin
