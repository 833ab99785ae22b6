/*
 * Draws square map tiles from a city's geography, each as an image of its own. TileRenderer::draw
 * sets up a Frame, the link between world coordinates and the tile's pixels, writes water and land
 * straight into the image, then opens a painter for roads and parks, outlines and names, later
 * ones over earlier. Since neighbouring tiles are drawn apart, what crosses an edge must come out
 * the same in both: label places follow from the geography and the zoom, and the tile's own area
 * merely selects which are drawn.
 */
#include "seed/TileRenderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>

namespace standin {

namespace {

// The look, in the colours of a light street map.
const QColor kParkFill(200, 229, 178);
const QColor kParkEdge(178, 214, 156);
const QColor kStreetFill(255, 255, 255);
const QColor kStreetCasing(216, 210, 200);
const QColor kAvenueFill(252, 236, 184);
const QColor kAvenueCasing(214, 190, 135);
const QColor kOutline(143, 121, 186, 190);
const QColor kNeighborhoodText(108, 88, 142);
const QColor kStreetText(88, 88, 88);
const QColor kCityText(52, 52, 52);
const QColor kHalo(255, 255, 255, 225);

// Real widths on the ground, in metres, and the thinnest a road is drawn, in pixels.
constexpr double kAvenueMetres = 24;
constexpr double kStreetMetres = 12;
constexpr int kFirstAvenueZoom = 12;
constexpr int kFirstStreetZoom = 13;
constexpr int kFirstParkZoom = 12;
constexpr int kFirstCasingZoom = 14;
// How far outside the tile a label's centre may lie and still reach into it.
constexpr double kLabelReach = 180;

QFont labelFont(double pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setFamilies({ QStringLiteral("Inter"), QStringLiteral("DejaVu Sans") });
    // Pixel sizes are whole numbers, so a half rounds up: 10.5 becomes 11. At least 1, as Qt
    // accepts no smaller size.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setWeight(weight);
    // Outlines, not hinted bitmaps: the same text at the same place draws the same on every tile.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

// One label: lines of text centred on `centre`, turned by `angle` degrees.
struct Label
{
    QStringList lines;
    QPointF centre;
    double angle = 0;
};

QRectF labelBounds(const QFontMetricsF& metrics, const QStringList& lines, QPointF centre)
{
    double width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const double height = metrics.height() * static_cast<double>(lines.size());
    return QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height);
}

// Draws a label with a halo, when any of it falls on the tile.
void drawLabel(QPainter& painter, const QFont& font, const Label& label, const QColor& fill, double haloWidth)
{
    const QFontMetricsF metrics(font);
    QTransform place;
    // The turn is applied to a point first and the move second, so the text rotates about its own
    // centre and not about the tile's corner.
    place.translate(label.centre.x(), label.centre.y());
    place.rotate(label.angle);
    const QRectF bounds = place.mapRect(labelBounds(metrics, label.lines, QPointF(0, 0)))
                              .adjusted(-haloWidth, -haloWidth, haloWidth, haloWidth);
    if (!bounds.intersects(QRectF(0, 0, TileRenderer::kTileSize, TileRenderer::kTileSize)))
        return;
    const double lineHeight = metrics.height();
    const double top = -lineHeight * static_cast<double>(label.lines.size()) / 2;
    QPainterPath text;
    for (qsizetype i = 0; i < label.lines.size(); ++i) {
        const double width = metrics.horizontalAdvance(label.lines[i]);
        // addText takes the baseline, not the top of the line, hence the added ascent. With two
        // lines of height 16, `top` is -16 and the lines start at -16 and 0.
        text.addText(-width / 2, top + lineHeight * static_cast<double>(i) + metrics.ascent(), font, label.lines[i]);
    }
    const QPainterPath placed = place.map(text);
    // The stroke runs along the glyph outlines, half inside and half outside. Filling afterwards
    // covers the inner half and leaves a rim of haloWidth / 2.
    painter.strokePath(placed, QPen(kHalo, haloWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(placed, fill);
}

// A long name on two lines, split at the space nearest its middle, when it is wider than `width`.
QStringList wrapped(const QString& name, const QFontMetricsF& metrics, double width)
{
    if (metrics.horizontalAdvance(name) <= width || !name.contains(QLatin1Char(' ')))
        return { name };
    // A tie keeps the earlier space. In a name of 15 characters with spaces at 5 and 10 the middle
    // is 7, so it splits at 5. There is one split at most, so a half can still exceed `width`.
    qsizetype best = -1;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == QLatin1Char(' ')
            && (best < 0 || std::abs(i - name.size() / 2) < std::abs(best - name.size() / 2)))
            best = i;
    }
    return { name.left(best), name.mid(best + 1) };
}

// Where one tile lies, and the conversions from world coordinates to its pixels (before the
// painter's scale).
struct Frame
{
    // Held by reference: a Frame must not outlive the geography it was made from.
    const MapGeography& geography;
    int zoom;
    double pixelsPerWorld; // logical pixels per world unit at this zoom
    QPointF origin; // the tile's top-left corner in logical pixels of the whole map
    double metresPerPixel;

    QPointF pixel(QPointF world) const { return world * pixelsPerWorld - origin; }
    double pixelX(double worldX) const { return worldX * pixelsPerWorld - origin.x(); }
    double pixelY(double worldY) const { return worldY * pixelsPerWorld - origin.y(); }
    bool near(double pixelCoordinate, double reach) const
    {
        return pixelCoordinate >= -reach && pixelCoordinate <= TileRenderer::kTileSize + reach;
    }
};

QRgb blend(QRgb a, QRgb b, double t)
{
    auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return qRgb(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)), channel(qBlue(a), qBlue(b)));
}

// Water and land, pixel by pixel: inside the city is land, and outside it the land reaches as far
// as the shore band, with a soft edge one pixel wide.
void paintGround(QImage& image, const Frame& frame, int scale)
{
    const MapGeography& geography = frame.geography;
    const QRgb water = TileRenderer::waterColor().rgb();
    const QRgb land = TileRenderer::landColor().rgb();
    // World size of one image pixel. At scale 2 that is half a logical pixel, so the shore is
    // sampled twice as finely.
    const double pixelWorld = 1.0 / (frame.pixelsPerWorld * scale);
    const QPointF topLeft = frame.origin / frame.pixelsPerWorld;
    const double size = image.width() * pixelWorld;
    const QRectF tile(topLeft, QSizeF(size, size));
    // No land lies further out than the widest shore band, so a tile whose box misses the city's
    // by that much is plain water.
    const double band = geography.hasCity() ? geography.maxShoreBand() : 0;
    const QRectF cityBounds = geography.cityBounds();
    if (!geography.hasCity() || !tile.intersects(cityBounds.adjusted(-band, -band, band, band))) {
        image.fill(water);
        return;
    }
    std::vector<const std::pair<QPointF, QPointF>*> nearEdges;
    for (int row = 0; row < image.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        // Sampling at pixel centres puts neighbouring tiles on one continuous grid, without a
        // repeated or skipped row at the seam.
        const double y = topLeft.y() + (row + 0.5) * pixelWorld;
        const auto inside = geography.cityAlongRow(y);
        nearEdges.clear();
        // Edges whose height range, widened by the band, misses this row are too far away for
        // every pixel in it; dropping them once per row keeps the distance loop short.
        for (const auto& edge : geography.cityEdges()) {
            const auto& [a, b] = edge;
            if (std::min(a.y(), b.y()) - band <= y && y <= std::max(a.y(), b.y()) + band)
                nearEdges.push_back(&edge);
        }
        for (int column = 0; column < image.width(); ++column) {
            const double x = topLeft.x() + (column + 0.5) * pixelWorld;
            if (std::any_of(inside.begin(), inside.end(),
                    [x](const auto& span) { return span.first <= x && x < span.second; })) {
                line[column] = land;
                continue;
            }
            // Distance to the city's box along each axis, 0 within it. The city lies inside the
            // box, so more than a band on either axis settles the pixel as water without measuring
            // edges.
            const double dx = std::max({ 0.0, cityBounds.left() - x, x - cityBounds.right() });
            const double dy = std::max({ 0.0, cityBounds.top() - y, y - cityBounds.bottom() });
            if (nearEdges.empty() || dx > band || dy > band) {
                line[column] = water;
                continue;
            }
            double distance = std::numeric_limits<double>::infinity();
            for (const auto* edge : nearEdges)
                distance = std::min(distance, segmentDistance({ x, y }, edge->first, edge->second));
            if (distance > band) {
                line[column] = water;
                continue;
            }
            // Cover is the depth inside the local shoreline in pixels, plus a half: 0.5 on the
            // line, 0.75 a quarter pixel inside, and full land or full water from half a pixel to
            // either side.
            const double cover = std::clamp((geography.shoreBand({ x, y }) - distance) / pixelWorld + 0.5, 0.0, 1.0);
            line[column] = blend(water, land, cover);
        }
    }
}

double roadWidth(const Frame& frame, double metres, double thinnest)
{
    // Ground width converted to pixels, but not below `thinnest`. At 2 metres a pixel an avenue is
    // 12 wide; at 40 it would be 0.6 and is held at 1.
    return std::max(thinnest, metres / frame.metresPerPixel);
}

void strokeLines(QPainter& painter, const std::vector<QLineF>& lines, const QColor& color, double width)
{
    if (lines.empty())
        return;
    // Flat caps end a road exactly at its cut; round or square ones would push it into a park or
    // past the city's edge.
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

// The street grid, the parks between its streets and the avenues over both, all inside the city.
void paintStreetsAndParks(QPainter& painter, const Frame& frame)
{
    const MapGeography& geography = frame.geography;
    const int zoom = frame.zoom;
    if (zoom < kFirstParkZoom && zoom < kFirstAvenueZoom)
        return;
    const double avenueWidth = roadWidth(frame, kAvenueMetres, 1.0);
    const double streetWidth = roadWidth(frame, kStreetMetres, 0.6);
    const double casing = zoom >= kFirstCasingZoom ? 1.0 : 0.0;
    // Lines are cut to a little beyond the tile, and to the city.
    constexpr double kBeyond = 20;
    const double lowest = -kBeyond;
    const double highest = TileRenderer::kTileSize + kBeyond;
    const auto& avenues = geography.avenues();
    const auto& streets = geography.streets();

    if (zoom >= kFirstStreetZoom) {
        // Street by street, block by block: the stretch through a park is left out.
        std::vector<double> cuts { -std::numeric_limits<double>::infinity() };
        for (double x : avenues)
            cuts.push_back(frame.pixelX(x));
        cuts.push_back(std::numeric_limits<double>::infinity());
        std::vector<QLineF> lines;
        for (size_t row = 0; row < streets.size(); ++row) {
            const double y = frame.pixelY(streets[row]);
            if (!frame.near(y, streetWidth))
                continue;
            for (const auto& [from, to] : geography.cityAlongRow(streets[row])) {
                const double left = std::max(frame.pixelX(from), lowest);
                const double right = std::min(frame.pixelX(to), highest);
                for (size_t k = 0; k + 1 < cuts.size(); ++k) {
                    const double x0 = std::max(cuts[k], left);
                    const double x1 = std::min(cuts[k + 1], right);
                    // The leading infinity puts the pieces one ahead of the block numbers. With 3
                    // avenues there are 4 pieces, columns -1 to 2; columns 0 and 1 lie between
                    // avenues, and just those are looked up as park blocks.
                    const int column = static_cast<int>(k) - 1;
                    if (x0 >= x1
                        || (column >= 0 && column + 1 < static_cast<int>(avenues.size())
                            && geography.streetInsidePark(static_cast<int>(row), column)))
                        continue;
                    lines.emplace_back(x0, y, x1, y);
                }
            }
        }
        // All casings go down before any fill, so the rim of one piece does not cross the fill of
        // the next.
        if (casing > 0)
            strokeLines(painter, lines, kStreetCasing, streetWidth + 2 * casing);
        strokeLines(painter, lines, kStreetFill, streetWidth);
    }

    if (zoom >= kFirstParkZoom) {
        // The park meets the streets around it at their casing, with a pavement's width between.
        const double insetX = zoom >= kFirstStreetZoom ? 0 : avenueWidth / 2;
        // From zoom 13 the opaque avenues, painted later, cover the park's sides, so it needs no
        // inset there; at 12 they are translucent and the park stops at their edge. Above and
        // below, the inset is half the street, its rim and two metres: at 2 metres a pixel with a
        // rim of 1, 3 + 1 + 1 = 5.
        const double insetY = zoom >= kFirstStreetZoom ? streetWidth / 2 + casing + 2 / frame.metresPerPixel : 0;
        painter.setPen(zoom >= kFirstCasingZoom ? QPen(kParkEdge, 1.0) : Qt::NoPen);
        painter.setBrush(kParkFill);
        for (const auto& park : geography.parks()) {
            QRectF rect(
                frame.pixel(geography.parkRect(park).topLeft()), frame.pixel(geography.parkRect(park).bottomRight()));
            rect.adjust(insetX, insetY, -insetX, -insetY);
            if (rect.intersects(QRectF(-2, -2, TileRenderer::kTileSize + 4, TileRenderer::kTileSize + 4)))
                painter.drawRect(rect);
        }
    }

    // Avenues come after the streets, so they run unbroken over the crossings.
    if (zoom >= kFirstAvenueZoom) {
        std::vector<QLineF> lines;
        for (double worldX : avenues) {
            const double x = frame.pixelX(worldX);
            if (!frame.near(x, avenueWidth))
                continue;
            for (const auto& [from, to] : geography.cityAlongColumn(worldX)) {
                const double top = std::max(frame.pixelY(from), lowest);
                const double bottom = std::min(frame.pixelY(to), highest);
                if (top < bottom)
                    lines.emplace_back(x, top, x, bottom);
            }
        }
        if (casing > 0)
            strokeLines(painter, lines, kAvenueCasing, avenueWidth + 2 * casing);
        // Far out, the avenues are a faint grid; closer in, roads with their own colour.
        QColor fill = zoom >= kFirstCasingZoom ? kAvenueFill : kStreetFill;
        if (zoom <= 12)
            fill.setAlphaF(0.6f);
        strokeLines(painter, lines, fill, avenueWidth);
    }
}

void paintNeighborhoods(QPainter& painter, const Frame& frame)
{
    const MapGeography& geography = frame.geography;
    const int zoom = frame.zoom;
    std::vector<QLineF> edges;
    for (const auto& [a, b] : geography.neighborhoodEdges())
        edges.emplace_back(frame.pixel(a), frame.pixel(b));
    QPen pen(kOutline, zoom >= 13 ? 1.6 : 1.2, Qt::CustomDashLine, Qt::FlatCap);
    // Dash lengths count in pen widths: at 1.6 wide, 6.4 pixels are drawn and 4.8 left out.
    pen.setDashPattern({ 4, 3 });
    painter.setPen(pen);
    painter.drawLines(edges.data(), static_cast<int>(edges.size()));

    // Names in neighborhood order; one that would cover an earlier one is left out at this zoom.
    // The layout is the whole city's, so every tile agrees on it.
    static constexpr double kSizes[] = { 9, 10.5, 12.5, 14.5 };
    // One size per zoom from kFirstCityZoom on. draw() calls this no further than kLastCityZoom;
    // widening that range needs a size for each added zoom, or the index runs off the array.
    const QFont font = labelFont(kSizes[zoom - TileRenderer::kFirstCityZoom], QFont::DemiBold);
    const QFontMetricsF metrics(font);
    std::vector<QRectF> placed;
    for (const auto& neighborhood : geography.neighborhoods()) {
        QPolygonF outline;
        for (const QPointF& p : neighborhood.outline)
            outline << frame.pixel(p);
        const QRectF extent = outline.boundingRect();
        const Label label { wrapped(neighborhood.name, metrics, extent.width() * 0.9),
            frame.pixel(neighborhood.center) };
        const QRectF bounds = labelBounds(metrics, label.lines, label.centre).adjusted(-3, -2, 3, 2);
        if (std::any_of(placed.begin(), placed.end(), [&](const QRectF& other) { return other.intersects(bounds); }))
            continue;
        // Recorded even when the name lies off this tile, which drawLabel finds out afterwards;
        // otherwise two tiles could disagree about which names are dropped.
        placed.push_back(bounds);
        drawLabel(painter, font, label, kNeighborhoodText, 3.0);
    }
}

void paintCityName(QPainter& painter, const Frame& frame)
{
    const MapGeography& geography = frame.geography;
    const int zoom = frame.zoom;
    const QFont font = labelFont(zoom <= 5 ? 11 : zoom <= 8 ? 13 : 16, QFont::Bold);
    const QPointF centre = frame.pixel(geography.cityCenter());
    const QRectF extent(
        frame.pixel(geography.cityBounds().topLeft()), frame.pixel(geography.cityBounds().bottomRight()));
    Label label { { geography.cityName() }, centre };
    if (extent.width() < 24) {
        // A city smaller than its name: a dot, the name beside it.
        painter.setPen(QPen(kHalo, 1.5));
        painter.setBrush(kCityText);
        painter.drawEllipse(centre, 3.5, 3.5);
        const QFontMetricsF metrics(font);
        // A label is placed by its middle, so half the name's width is added to put its left end 7
        // pixels right of the dot's centre.
        label.centre.rx() += 7 + metrics.horizontalAdvance(geography.cityName()) / 2;
    }
    if (frame.near(label.centre.x(), kLabelReach) && frame.near(label.centre.y(), kLabelReach))
        drawLabel(painter, font, label, kCityText, 3.5);
}

// Shared by streetLabels, which measures whether a name fits, and paintStreetNames, which draws
// it; with two different fonts, names could outgrow their blocks.
QFont streetNameFont(int zoom)
{
    return labelFont(zoom == 16 ? 10 : zoom == 17 ? 11 : 12, QFont::Medium);
}

void paintStreetNames(QPainter& painter, const Frame& frame)
{
    // The tile in world coordinates, widened on all sides, so a name centred on a neighbour but
    // reaching over the edge is drawn here too and is not cut off at the seam.
    const QRectF area(
        (frame.origin - QPointF(kLabelReach, kLabelReach)) / frame.pixelsPerWorld,
        QSizeF(TileRenderer::kTileSize + 2 * kLabelReach, TileRenderer::kTileSize + 2 * kLabelReach)
            / frame.pixelsPerWorld);
    const QFont font = streetNameFont(frame.zoom);
    for (const TileRenderer::StreetLabel& label : TileRenderer::streetLabels(frame.geography, frame.zoom, area))
        drawLabel(painter, font, { { label.name }, frame.pixel(label.centre), label.stretch.avenue ? -90.0 : 0.0 },
            kStreetText, 3.0);
}

} // namespace

bool TileRenderer::isTile(int zoom, int x, int y)
{
    if (zoom < kMinZoom || zoom > kMaxZoom)
        return false;
    // The zoom was checked first, so the shift stays within range. Zoom 3 has 8 tiles each way,
    // numbered 0 to 7.
    const std::int64_t count = std::int64_t { 1 } << zoom;
    return x >= 0 && y >= 0 && x < count && y < count;
}

std::vector<TileRenderer::StreetLabel> TileRenderer::streetLabels(
    const MapGeography& geography, int zoom, const QRectF& area)
{
    std::vector<StreetLabel> labels;
    const auto& avenues = geography.avenues();
    const auto& streets = geography.streets();
    // Two lines each way are the least that enclose a block, and the average spacing below divides
    // by the count less one.
    if (zoom < kFirstStreetNameZoom || avenues.size() < 2 || streets.size() < 2)
        return labels;
    const double pixelsPerWorld = kTileSize * std::ldexp(1.0, zoom);
    const Frame frame { geography, zoom, pixelsPerWorld, QPointF(), geography.metresPerWorldUnit() / pixelsPerWorld };
    const QFontMetricsF metrics(streetNameFont(zoom));
    std::map<QString, double> widths;
    auto widthOf = [&](const QString& name) {
        auto [it, added] = widths.try_emplace(name, 0.0);
        if (added)
            it->second = metrics.horizontalAdvance(name);
        return it->second;
    };
    const double avenueWidth = roadWidth(frame, kAvenueMetres, 1.0);
    // The lines that can have a label in the area: the area widened by a block each way.
    const double reachX = (avenues.back() - avenues.front()) / static_cast<double>(avenues.size() - 1) * 1.5;
    // One and a half average gaps. This merely saves work: a label's centre lies on its line and
    // is tested against `area` itself, so a line skipped here has none to give.
    const double reachY = (streets.back() - streets.front()) / static_cast<double>(streets.size() - 1) * 1.5;

    // Streets: each label in its own block, so none covers another.
    const size_t everyNthBlock = zoom == 16 ? 2 : 1;
    for (size_t row = 0; row < streets.size(); ++row) {
        if (streets[row] < area.top() - reachY || streets[row] > area.bottom() + reachY)
            continue;
        for (size_t column = 0; column + 1 < avenues.size(); ++column) {
            const MapGeography::Stretch stretch { false, static_cast<int>(row), static_cast<int>(column) };
            const QString name = geography.stretchName(stretch);
            // Stretches with a building are tried on every block. The others are tried at zoom 16
            // where row and column add up to an even number, like one colour of a chessboard, and
            // closer in on every block too.
            if (name.isEmpty() || geography.streetInsidePark(stretch.line, stretch.block)
                || (!geography.stretchFronted(stretch) && (column + row) % everyNthBlock != 0))
                continue;
            const QPointF centre((avenues[column] + avenues[column + 1]) / 2, streets[row]);
            // The name needs 12 pixels of air and the avenue's width besides: in a block of 100
            // pixels with avenues 20 wide, a name over 68 is left out.
            if (!area.contains(centre)
                || widthOf(name) + 12 + avenueWidth > (avenues[column + 1] - avenues[column]) * pixelsPerWorld
                || !geography.insideCity(centre))
                continue;
            labels.push_back({ name, centre, stretch });
        }
    }

    // Avenues: the stretches a building stands by first, then the rest at their pace, each where it
    // covers no label already on its avenue.
    for (size_t column = 0; column < avenues.size(); ++column) {
        if (avenues[column] < area.left() - reachX || avenues[column] > area.right() + reachX)
            continue;
        std::vector<std::pair<double, double>> taken; // along the avenue, in pixels
        auto place = [&](size_t row, const QString& name) {
            const double y = (streets[row] + streets[row + 1]) / 2;
            // Half the name plus 6 pixels, so two names on one avenue stay at least 12 apart.
            const double half = widthOf(name) / 2 + 6;
            const double from = y * pixelsPerWorld - half;
            const double to = y * pixelsPerWorld + half;
            if (std::any_of(taken.begin(), taken.end(), [&](const auto& t) { return from < t.second && t.first < to; }))
                return;
            const QPointF centre(avenues[column], y);
            if (!geography.insideCity(centre))
                return;
            // The place is taken before the area is tested. A label outside it still blocks its
            // neighbours, so the choice is the same whichever area is asked for and adjoining
            // tiles agree.
            taken.emplace_back(from, to);
            if (area.contains(centre))
                labels.push_back({ name, centre, { true, static_cast<int>(column), static_cast<int>(row) } });
        };
        for (size_t row = 0; row + 1 < streets.size(); ++row) {
            const MapGeography::Stretch stretch { true, static_cast<int>(column), static_cast<int>(row) };
            if (geography.stretchFronted(stretch))
                place(row, geography.stretchName(stretch));
        }
        for (size_t row = 0; row + 1 < streets.size(); ++row) {
            const MapGeography::Stretch stretch { true, static_cast<int>(column), static_cast<int>(row) };
            const QString name = geography.stretchName(stretch);
            const double y0 = streets[row] * pixelsPerWorld;
            const double y1 = streets[row + 1] * pixelsPerWorld;
            // Rows from one label to the next, for a pace of about 360 pixels: blocks of 100
            // pixels give 4. The column shifts the pattern by two rows, so avenue 0 tries rows 0
            // and 4, avenue 1 rows 2 and 6. A block under one pixel counts as 1.
            const size_t every = static_cast<size_t>(std::max(1.0, std::ceil(360.0 / std::max(1.0, y1 - y0))));
            if (!name.isEmpty() && !geography.stretchFronted(stretch) && (row + 2 * column) % every == 0)
                place(row, name);
        }
    }
    return labels;
}

QImage TileRenderer::draw(const MapGeography& geography, int zoom, int x, int y, int scale)
{
    scale = std::clamp(scale, 1, 2);
    const double pixelsPerWorld = kTileSize * std::ldexp(1.0, zoom);
    const Frame frame { geography, zoom, pixelsPerWorld,
        QPointF(static_cast<double>(x) * kTileSize, static_cast<double>(y) * kTileSize),
        geography.metresPerWorldUnit() / pixelsPerWorld };

    QImage image(kTileSize * scale, kTileSize * scale, QImage::Format_RGB32);
    // Writes the pixels directly, so it runs before a painter is opened on the image.
    paintGround(image, frame, scale);
    if (!geography.hasCity())
        return image;

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything after this works in logical pixels: scale 2 keeps the layout and doubles the
    // detail.
    painter.scale(scale, scale);
    paintStreetsAndParks(painter, frame);
    if (zoom >= kFirstCityZoom && zoom <= kLastCityZoom)
        paintNeighborhoods(painter, frame);
    else if (zoom < kFirstCityZoom && !geography.cityName().isEmpty())
        paintCityName(painter, frame);
    if (zoom >= kFirstStreetNameZoom)
        paintStreetNames(painter, frame);
    return image;
}

} // namespace standin
