/*
 * Lays an invented street map over the city formed by the stored neighborhoods: its outline, a
 * grid of avenues and streets, parks on free blocks, and street names taken from the buildings'
 * addresses. The steps depend on each other: the outline gives the bounds and the metre scale, the
 * grid needs both, parks need the grid, and names need the parks because a street inside a park is
 * not there to be named by a building. Random choices use fixed seeds, so the same data gives the
 * same map. Positions are in Web Mercator world units, where the world is a square from 0 to 1 and
 * y grows southwards.
 */
#include "seed/MapGeography.h"

#include "seed/SampleMarketGenerator.h"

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

// The latitude at which the Mercator world becomes a square: y is 0 here in the north and 1 at the
// same latitude in the south.
constexpr double kMaxMercatorLatitude = 85.0511287798066;
constexpr double kEarthCircumference = 40075016.686; // metres at the equator

// The grid, in metres on the ground.
constexpr double kFirstAvenueInset = 120;
// Each gap between two lines is drawn anew from its range, so blocks are wide from west to east
// (240 to 300 m) and short from north to south (95 to 125 m).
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
// The swells in shoreBand add at most 260 + 80 + 20 = 360 m to the base of 480 m, so 840 m stays
// under this cap. Larger swells would be cut flat here unless the cap grows with them.
constexpr double kShoreMax = 850;

// Even-odd test: counts the edges that a ray from the point towards larger x crosses, and an odd
// count means inside. Comparing with > at both ends counts a corner shared by two edges once where
// the ring passes through, and skips horizontal edges, so the division is never by zero. A ring
// that repeats its first corner at the end works too, since that adds only an edge without length.
bool ringContains(const std::vector<QPointF>& ring, QPointF p)
{
    bool inside = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const QPointF& a = ring[i];
        const QPointF& b = ring[j];
        if ((a.y() > p.y()) != (b.y() > p.y()) && p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
            inside = !inside;
    }
    return inside;
}

// The pair is latitude first, then longitude. A missing value reads as an empty array and gives
// nothing, and elements after the second are ignored.
std::optional<QPointF> jsonPoint(const QJsonValue& value)
{
    const QJsonArray pair = value.toArray();
    if (pair.size() < 2 || !pair.at(0).isDouble() || !pair.at(1).isDouble())
        return std::nullopt;
    return worldPoint(pair.at(0).toDouble(), pair.at(1).toDouble());
}

// SQLite returns a coordinate written as 40 as an integer and 40.5 as a real, so both are
// accepted. NULL and text give nothing.
std::optional<double> real(const SqlValue& value)
{
    if (const double* d = std::get_if<double>(&value))
        return *d;
    if (const std::int64_t* i = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*i);
    return std::nullopt;
}

} // namespace

// Drops a leading house number: "12 Amberly Street" gives "Amberly Street". The first word must be
// a number as a whole, so "12B Amberly Street" and "Amberly Street" come back unchanged, as does a
// text without a space.
QString MapGeography::streetOf(const QString& address)
{
    const QString trimmed = address.trimmed();
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    if (space <= 0)
        return trimmed;
    bool number = false;
    trimmed.left(space).toInt(&number);
    return number ? trimmed.mid(space + 1).trimmed() : trimmed;
}

// Projects the point onto the line and clamps the result to the segment's ends. For p = (5, 4) and
// a segment from (0, 0) to (2, 0), t is 10 / 4 = 2.5, clamped to 1, so the distance is measured to
// (2, 0) and is 5. A segment without length counts as its point a.
double segmentDistance(QPointF p, QPointF a, QPointF b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double lengthSquared = dx * dx + dy * dy;
    const double t
        = lengthSquared > 0 ? std::clamp(((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / lengthSquared, 0.0, 1.0) : 0.0;
    return std::hypot(a.x() + t * dx - p.x(), a.y() + t * dy - p.y());
}

// Latitude 0 and longitude 0 give (0.5, 0.5). The clamp keeps y between 0 and 1, where the
// logarithm would otherwise run off towards infinity at the poles. Longitude is not clamped.
QPointF worldPoint(double latitude, double longitude)
{
    const double lat = std::clamp(latitude, -kMaxMercatorLatitude, kMaxMercatorLatitude) * M_PI / 180.0;
    const double x = (longitude + 180.0) / 360.0;
    const double y = (1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / M_PI) / 2.0;
    return { x, y };
}

// The inverse of worldPoint, apart from latitudes clamped there: (0.75, 0.5) gives latitude 0 and
// longitude 90.
std::pair<double, double> latitudeLongitude(QPointF world)
{
    const double latitude = std::atan(std::sinh(M_PI * (1 - 2 * world.y()))) * 180.0 / M_PI;
    return { latitude, world.x() * 360.0 - 180.0 };
}

// Corners that can't be read are left out one by one. The neighborhood as a whole is given up only
// when fewer than three remain, as these enclose no area.
std::optional<MapGeography::Neighborhood> MapGeography::neighborhoodFrom(const QString& name, const QJsonObject& doc)
{
    Neighborhood neighborhood;
    neighborhood.name = name;
    for (const QJsonValue& value : doc.value("boundary").toArray()) {
        if (const auto point = jsonPoint(value))
            neighborhood.outline.push_back(*point);
    }
    if (neighborhood.outline.size() < 3)
        return std::nullopt;
    // The ring is closed here because deriveOutline walks it as pairs of consecutive corners and
    // would miss the last side otherwise.
    if (neighborhood.outline.front() != neighborhood.outline.back())
        neighborhood.outline.push_back(neighborhood.outline.front());
    if (const auto center = jsonPoint(doc.value("center"))) {
        neighborhood.center = *center;
    } else {
        // Without a stored center, the middle of the bounding box stands in.
        neighborhood.center
            = QPolygonF(QList<QPointF>(neighborhood.outline.begin(), neighborhood.outline.end())).boundingRect().center();
    }
    return neighborhood;
}

// Both queries are ordered by id because order matters later: a neighborhood's index seeds its
// park, and the first building on a stretch names it. Without a fixed order the map could change
// between runs on the same data.
MapGeography MapGeography::fromDatabase(Database& database)
{
    QString cityName;
    std::vector<Neighborhood> neighborhoods;
    database.query("SELECT name, city, doc FROM sample_neighborhoods ORDER BY id", {}, [&](const SqlRow& row) {
        const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(row.text(2))).object();
        std::optional<Neighborhood> neighborhood = neighborhoodFrom(QString::fromStdString(row.text(0)), doc);
        if (!neighborhood)
            return true;
        // The city's name is that of the first usable neighborhood that has one. Rows without a
        // usable outline don't count.
        if (cityName.isEmpty())
            cityName = QString::fromStdString(row.text(1));
        neighborhoods.push_back(std::move(*neighborhood));
        return true;
    });

    std::vector<BuildingPoint> buildings;
    database.query("SELECT json_extract(doc, '$.location[0]'), json_extract(doc, '$.location[1]'), "
                   "json_extract(doc, '$.address') FROM buildings ORDER BY id",
        {}, [&](const SqlRow& row) {
            const auto latitude = real(row.value(0));
            const auto longitude = real(row.value(1));
            // A building without both coordinates can't be placed, so it neither blocks a park nor
            // names a street.
            if (latitude && longitude)
                buildings.push_back({ *latitude, *longitude, streetOf(QString::fromStdString(row.text(2))) });
            return true;
        });
    return build(cityName, std::move(neighborhoods), buildings);
}

// Parks come before names because nearestStretch passes over streets inside parks. The other way
// round, a building could give its name to a stretch that a park then swallows.
MapGeography MapGeography::build(
    const QString& cityName, std::vector<Neighborhood> neighborhoods, const std::vector<BuildingPoint>& buildings)
{
    MapGeography geography = streetGrid(cityName, std::move(neighborhoods));
    if (!geography.hasCity())
        return geography;
    geography.deriveParks(buildings);
    geography.deriveNames(buildings);
    return geography;
}

// The part of the map that needs no buildings. A result of this alone has no parks, and
// stretchName gives an empty name for each stretch.
MapGeography MapGeography::streetGrid(const QString& cityName, std::vector<Neighborhood> neighborhoods)
{
    MapGeography geography;
    geography.m_cityName = cityName;
    geography.m_neighborhoods = std::move(neighborhoods);
    if (!geography.hasCity())
        return geography;
    geography.deriveOutline();
    geography.deriveGrid();
    return geography;
}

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
            // The two neighbours may walk a shared edge in opposite directions. Ordering its ends
            // by x, then y, gives both the same key.
            if (std::pair(b.x(), b.y()) < std::pair(a.x(), a.y()))
                std::swap(a, b);
            const Key key { a.x(), a.y(), b.x(), b.y() };
            // Counts each use but lists the edge only at the first one, so the list follows the
            // neighborhoods' order and not the map's sorting.
            if (uses[key]++ == 0)
                inOrder.push_back({ key, { a, b } });
        }
    }
    QRectF bounds;
    for (const auto& [key, edge] : inOrder) {
        m_neighborhoodEdges.push_back(edge);
        // Two squares that share a side give seven different edges. The shared one is used twice
        // and stays out, and the other six form the city's outline.
        if (uses[key] == 1)
            m_cityEdges.push_back(edge);
        // Normalized because the second end may lie above the first, which would give a negative
        // height. The rectangle starts out null, so the first edge sets it instead of stretching
        // it from the origin.
        bounds |= QRectF(edge.first, edge.second).normalized();
    }
    m_cityBounds = bounds;
    // Mercator enlarges distances away from the equator, so a world unit covers fewer metres
    // there, about half as many at 60 degrees. One scale taken at the middle of the bounds serves
    // the whole map, which holds well for an area the size of a city.
    const double latitude = std::atan(std::sinh(M_PI * (1 - 2 * bounds.center().y())));
    m_metresPerWorldUnit = kEarthCircumference * std::cos(latitude);
}

// Avenues and streets take their gaps from one generator in this order, so an extra draw for the
// avenues would move every street. Both lists come out ascending, which the binary searches over
// them rely on. A very small city may end up with fewer than two lines of a kind, and the methods
// that need whole blocks check for that.
void MapGeography::deriveGrid()
{
    SampleRandom random(0x6A1D5EEDull);
    const double metre = 1.0 / m_metresPerWorldUnit;
    for (double x = m_cityBounds.left() + kFirstAvenueInset * metre; x < m_cityBounds.right();
         x += random.real(kAvenueSpacingMin, kAvenueSpacingMax) * metre)
        m_avenues.push_back(x);
    for (double y = m_cityBounds.top() + kFirstStreetInset * metre; y < m_cityBounds.bottom();
         y += random.real(kStreetSpacingMin, kStreetSpacingMax) * metre)
        m_streets.push_back(y);
}

void MapGeography::deriveParks(const std::vector<BuildingPoint>& buildings)
{
    if (m_avenues.size() < 2 || m_streets.size() < 2)
        return;
    // Blocks lie between lines, so there is one block fewer than lines in each direction.
    const int columns = static_cast<int>(m_avenues.size()) - 1;
    const int rows = static_cast<int>(m_streets.size()) - 1;
    std::vector<bool> built(static_cast<size_t>(columns * rows), false);
    auto blockIndex = [&](int column, int row) { return static_cast<size_t>(row * columns + column); };
    // The first line at or after `value`, minus one: the block `value` lies in (may be -1 or past the end).
    auto blockOf = [](const std::vector<double>& lines, double value) {
        // A value exactly on a line belongs to the block that starts there: with lines at 0, 10
        // and 20, the value 10 gives block 1. A value of -3 gives -1.
        return static_cast<int>(std::upper_bound(lines.begin(), lines.end(), value) - lines.begin()) - 1;
    };
    const double half = kFootprintHalf / m_metresPerWorldUnit;
    for (const BuildingPoint& building : buildings) {
        const QPointF p = worldPoint(building.latitude, building.longitude);
        // Limits the footprint to the grid. A building wholly to the west gets c0 = 0 and c1 = -1,
        // so the loops below don't run and nothing is marked.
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
        // Each neighborhood has its own generator, so the number of draws made for one doesn't
        // shift the draws of the next.
        SampleRandom random(0x9A4C0000ull + n);
        if (random.chance(kNeighborhoodWithoutPark))
            continue;
        const std::vector<QPointF>& ring = m_neighborhoods[n].outline;
        // The tallest run of free blocks of one column inside the neighborhood, one of them chosen
        // by the neighborhood's own draw; a park never touches another.
        for (int height = kTallestPark; height >= 1; --height) {
            // Heights of 3, 2 and 1 are tried in turn, and the first that fits anywhere ends the
            // search, so a neighborhood gets at most one park.
            std::vector<Park> candidates;
            for (int column = 0; column < columns; ++column) {
                for (int row = 0; row + height <= rows; ++row) {
                    bool fits = true;
                    for (int r = row; r < row + height && fits; ++r) {
                        // Only the block's centre has to lie in the neighborhood, so a park may
                        // reach a little over its border.
                        fits = !built[blockIndex(column, r)] && ringContains(ring, centre(column, r));
                        // Looks at the blocks around this one as well, corners included, so two
                        // parks don't even meet diagonally. Parks of neighborhoods handled earlier
                        // therefore limit the later ones.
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

// Numbers the street stretches first, line by line, then the avenue stretches. With 4 avenues and
// 3 streets, the streets take 3 * 3 = 9 places, 0 to 8, and block 1 of avenue 1 gets 9 + 1 * 2 + 1
// = 12. deriveNames sizes its lists by the same layout, so the two must change together. The
// stretch must belong to a grid with at least one block.
size_t MapGeography::stretchIndex(const Stretch& stretch) const
{
    const size_t avenues = m_avenues.size();
    const size_t streets = m_streets.size();
    if (!stretch.avenue)
        return static_cast<size_t>(stretch.line) * (avenues - 1) + static_cast<size_t>(stretch.block);
    return streets * (avenues - 1) + static_cast<size_t>(stretch.line) * (streets - 1) + static_cast<size_t>(stretch.block);
}

// The line picks the avenue or street itself, and the block picks the two crossing lines that
// bound the stretch. Ends run north to south on an avenue and west to east on a street.
std::pair<QPointF, QPointF> MapGeography::stretchEnds(const Stretch& stretch) const
{
    const auto line = static_cast<size_t>(stretch.line);
    const auto block = static_cast<size_t>(stretch.block);
    if (stretch.avenue)
        return { QPointF(m_avenues[line], m_streets[block]), QPointF(m_avenues[line], m_streets[block + 1]) };
    return { QPointF(m_avenues[block], m_streets[line]), QPointF(m_avenues[block + 1], m_streets[line]) };
}

// Leaves out the streets that run through a park. Avenues need no such test: a park is a single
// column wide, so they only pass along its sides.
std::vector<MapGeography::Stretch> MapGeography::drawnStretches() const
{
    std::vector<Stretch> drawn;
    if (m_avenues.size() < 2 || m_streets.size() < 2)
        return drawn;
    const int avenues = static_cast<int>(m_avenues.size());
    const int streets = static_cast<int>(m_streets.size());
    for (int row = 0; row < streets; ++row) {
        for (int column = 0; column + 1 < avenues; ++column) {
            if (!streetInsidePark(row, column))
                drawn.push_back({ false, row, column });
        }
    }
    for (int column = 0; column < avenues; ++column) {
        for (int row = 0; row + 1 < streets; ++row)
            drawn.push_back({ true, column, row });
    }
    return drawn;
}

// The two flags limit the search to one kind of line. Nothing is returned for a grid without
// blocks or when both flags are off.
std::optional<MapGeography::Stretch> MapGeography::nearestStretch(QPointF world, bool avenues, bool streets) const
{
    if (m_avenues.size() < 2 || m_streets.size() < 2)
        return std::nullopt;
    const int columns = static_cast<int>(m_avenues.size()) - 1;
    const int rows = static_cast<int>(m_streets.size()) - 1;
    auto blockOf = [](const std::vector<double>& lines, double value, int last) {
        return std::clamp(
            static_cast<int>(std::upper_bound(lines.begin(), lines.end(), value) - lines.begin()) - 1, 0, last);
    };
    // The nearest stretch lies on the sides of the block the point is in, or of a block next to it
    // (a stretch through a park is not drawn; beyond that the park's own sides are nearer).
    const int column = blockOf(m_avenues, world.x(), columns - 1);
    // Clamped to the grid, so a point outside it is searched from the nearest border block.
    const int row = blockOf(m_streets, world.y(), rows - 1);
    std::optional<Stretch> nearest;
    double best = std::numeric_limits<double>::infinity();
    auto consider = [&](const Stretch& stretch) {
        const auto [a, b] = stretchEnds(stretch);
        const double distance = segmentDistance(world, a, b);
        // Strictly less, so of two stretches equally near the one looked at first wins: a street
        // before an avenue, and a lower index before a higher one.
        if (distance < best) {
            best = distance;
            nearest = stretch;
        }
    };
    // Above the tallest park of 3 blocks, so from any block of a park the search still reaches the
    // streets at both its ends.
    constexpr int kReach = 4;
    for (int c = std::max(0, column - kReach); c <= std::min(columns - 1, column + kReach); ++c) {
        // There is one more street line than rows of blocks, hence the limit of rows itself, and
        // the extra 1 takes in the far side of the last block in reach.
        for (int r = std::max(0, row - kReach); r <= std::min(rows, row + kReach + 1); ++r) {
            if (streets && !streetInsidePark(r, c))
                consider({ false, r, c });
        }
    }
    for (int c = std::max(0, column - kReach); c <= std::min(columns, column + kReach + 1); ++c) {
        for (int r = std::max(0, row - kReach); r <= std::min(rows - 1, row + kReach); ++r) {
            if (avenues)
                consider({ true, c, r });
        }
    }
    return nearest;
}

// Empty until deriveNames has run, since the index then lies beyond the empty list.
QString MapGeography::stretchName(const Stretch& stretch) const
{
    const size_t index = stretchIndex(stretch);
    return index < m_stretchNames.size() ? m_stretchNames[index] : QString();
}

// True only where a building named the stretch itself, not where the name was carried over from
// elsewhere on the line.
bool MapGeography::stretchFronted(const Stretch& stretch) const
{
    const size_t index = stretchIndex(stretch);
    return index < m_stretchFronted.size() && m_stretchFronted[index];
}

// Works in two passes: buildings name the stretches they stand by, then each line fills its gaps
// from those. The second pass needs the first to be complete, because it takes names from anywhere
// along the line.
void MapGeography::deriveNames(const std::vector<BuildingPoint>& buildings)
{
    if (m_avenues.size() < 2 || m_streets.size() < 2)
        return;
    const int avenues = static_cast<int>(m_avenues.size());
    const int streets = static_cast<int>(m_streets.size());
    const size_t count = static_cast<size_t>(streets) * static_cast<size_t>(avenues - 1)
        + static_cast<size_t>(avenues) * static_cast<size_t>(streets - 1);
    m_stretchNames.assign(count, QString());
    m_stretchFronted.assign(count, false);

    // Each building names the stretch it stands by.
    using Name = std::pair<QString, QString>; // kind, name
    std::set<Name> avenueNames;
    std::set<Name> streetNames;
    for (const BuildingPoint& building : buildings) {
        if (building.street.isEmpty())
            continue;
        // The last word is the kind, "Street" in "Amberly Street". Putting it first in the pair
        // keeps names of one kind together in the sorted set.
        const QString kind = building.street.section(QLatin1Char(' '), -1);
        (kind == QLatin1String("Avenue") ? avenueNames : streetNames).insert({ kind, building.street });
        const auto stretch = nearestStretch(worldPoint(building.latitude, building.longitude));
        if (!stretch)
            continue;
        const size_t index = stretchIndex(*stretch);
        // The first building on a stretch decides its name, and later ones with another street
        // don't change it.
        if (!m_stretchFronted[index]) {
            m_stretchFronted[index] = true;
            m_stretchNames[index] = building.street;
        }
    }

    // The rest of each line goes by the nearest stretch of it that a building names; a line that none
    // names takes the market's names of its kind in turn ("Amberly Street", "Brisco Street", …
    // "Amberly Lane", …), from north to south and west to east.
    auto nameLine = [&](bool avenue, int line, int blocks, const std::set<Name>& names, size_t& turn) {
        std::vector<int> fronted;
        for (int block = 0; block < blocks; ++block) {
            if (m_stretchFronted[stretchIndex({ avenue, line, block })])
                fronted.push_back(block);
        }
        QString fallback;
        if (fronted.empty() && !names.empty()) {
            auto it = names.begin();
            // The turn advances only for lines without a building and wraps round: with three
            // names, the fourth such line gets the first name again. If there are no names of the
            // kind at all, the line stays unnamed.
            std::advance(it, static_cast<std::ptrdiff_t>(turn++ % names.size()));
            fallback = it->second;
        }
        for (int block = 0; block < blocks; ++block) {
            const size_t index = stretchIndex({ avenue, line, block });
            if (m_stretchFronted[index])
                continue;
            if (fronted.empty()) {
                m_stretchNames[index] = fallback;
                continue;
            }
            // The nearest fronted stretch; of two as near, the one to the west or north.
            int nearest = fronted.front();
            // With buildings on blocks 1 and 5, block 3 is two away from both and keeps 1, while
            // block 4 goes to 5.
            for (int other : fronted) {
                if (std::abs(other - block) < std::abs(nearest - block))
                    nearest = other;
            }
            // Only the name is copied and the stretch is not marked as fronted, so stretches
            // filled here don't pass for named by a building.
            m_stretchNames[index] = m_stretchNames[stretchIndex({ avenue, line, nearest })];
        }
    };
    // Streets and avenues count their turns apart, because each kind draws on its own set of
    // names.
    size_t streetTurn = 0;
    for (int row = 0; row < streets; ++row)
        nameLine(false, row, avenues - 1, streetNames, streetTurn);
    size_t avenueTurn = 0;
    for (int column = 0; column < avenues; ++column)
        nameLine(true, column, streets - 1, avenueNames, avenueTurn);
}

// A block's far side is the next line, hence the 1 added to the column and to the last row.
QRectF MapGeography::parkRect(const Park& park) const
{
    return QRectF(QPointF(m_avenues[static_cast<size_t>(park.column)], m_streets[static_cast<size_t>(park.firstRow)]),
        QPointF(m_avenues[static_cast<size_t>(park.column) + 1], m_streets[static_cast<size_t>(park.lastRow) + 1]));
}

// Street r is the northern side of block row r. For a park over rows 2 to 4, streets 3 and 4 run
// through it, while 2 and 5 are its edges and stay.
bool MapGeography::streetInsidePark(int row, int column) const
{
    return std::any_of(m_parks.begin(), m_parks.end(),
        [&](const Park& park) { return park.column == column && park.firstRow < row && row <= park.lastRow; });
}

// An upper limit in world units for what shoreBand returns at any point.
double MapGeography::maxShoreBand() const
{
    return kShoreMax / m_metresPerWorldUnit;
}

// The width depends on nothing but the position, so neighbouring points get matching widths and
// the coast has no jumps. The swells take away at most 360 m, so the band is never narrower than
// 120 m.
double MapGeography::shoreBand(QPointF world) const
{
    const double x = world.x() * m_metresPerWorldUnit;
    const double y = world.y() * m_metresPerWorldUnit;
    const double metres = kShoreBase + 260 * std::sin(x / 1300 + 0.7) * std::cos(y / 1700 + 1.9)
        + 80 * std::sin((x - 0.6 * y) / 520 + 2.3) + 20 * std::sin((x + y) / 190);
    return std::min(metres, kShoreMax) / m_metresPerWorldUnit;
}

// The bounds settle most far points before the outline is walked. A span includes its western end
// but not its eastern one, so a point exactly on the eastern outline is outside.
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
    std::vector<double> crossings;
    for (const auto& [a, b] : edges) {
        const double a0 = horizontal ? a.y() : a.x();
        const double b0 = horizontal ? b.y() : b.x();
        const double a1 = horizontal ? a.x() : a.y();
        const double b1 = horizontal ? b.x() : b.y();
        // Counting an end exactly on the line as not beyond it keeps the crossings of a closed
        // outline even in number, also when the line runs through a corner. Edges parallel to the
        // line fail this test, so the division is never by zero.
        if ((a0 > at) != (b0 > at))
            crossings.push_back(a1 + (b1 - a1) * (at - a0) / (b0 - a0));
    }
    // Edges come in the neighborhoods' order, so crossings must be sorted before they are paired.
    // Crossings at 0, 10, 14 and 20 give the spans 0 to 10 and 14 to 20, with a bay between them.
    std::sort(crossings.begin(), crossings.end());
    std::vector<std::pair<double, double>> inside;
    for (size_t i = 0; i + 1 < crossings.size(); i += 2)
        inside.emplace_back(crossings[i], crossings[i + 1]);
    return inside;
}

} // namespace

// Returns ranges of x in world units, from west to east, and several of them where the outline
// bends inwards. Nothing is returned for a row that misses the city.
std::vector<std::pair<double, double>> MapGeography::cityAlongRow(double y) const
{
    return spans(m_cityEdges, y, true);
}

// The same for a vertical line, with ranges of y from north to south.
std::vector<std::pair<double, double>> MapGeography::cityAlongColumn(double x) const
{
    return spans(m_cityEdges, x, false);
}

// In world units: 0 inside the city, otherwise the distance to the nearest outline edge. Without a
// city it is infinite, so a comparison with any width puts the point beyond it.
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
