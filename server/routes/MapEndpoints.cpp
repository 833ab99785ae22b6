/*
 * Answers two public GET routes with PNG pictures: single map tiles, and static maps put together
 * around a centre. Both handlers turn the text of the request into checked numbers first, then ask
 * canDraw, and only then let the shared MapTiles make the picture. A refused request gets its
 * error reply and returns before any drawing starts.
 */
#include "routes/MapEndpoints.h"

#include "http/JsonReply.h"
#include "seed/MapTiles.h"
#include "seed/TileRenderer.h"

#include <httplib.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>

#include <charconv>
#include <cmath>
#include <memory>

namespace standin {

namespace {

// A whole number written with digits only (no sign, no spaces), from `low` to `high`.
std::optional<int> wholeNumber(std::string_view text, int low, int high)
{
    // Nine digits at most reach 999999999, which fits an int. The cap counts characters, so a
    // small number padded with zeros to ten characters is refused too.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12a" yields 12 with ptr short of
    // the end. It also takes a minus sign, and "-0" would pass as 0 without the test of the first
    // character.
    if (ec != std::errc() || ptr != text.data() + text.size() || text.front() == '-' || value < low || value > high)
        return std::nullopt;
    return value;
}

// "40.7237558,-74.0026127", spaces allowed around either number (the app sends ", ").
std::optional<std::pair<double, double>> coordinate(const std::string& text)
{
    // Empty parts are kept, so a trailing comma as in "40.7,-74.0," makes three parts and is
    // refused.
    const QStringList parts = QString::fromStdString(text).split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    bool latitudeOk = false;
    bool longitudeOk = false;
    const double latitude = parts[0].trimmed().toDouble(&latitudeOk);
    const double longitude = parts[1].trimmed().toDouble(&longitudeOk);
    if (!latitudeOk || !longitudeOk || !std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90
        || std::abs(longitude) > 180)
        return std::nullopt;
    return std::pair { latitude, longitude };
}

// QPainter's text needs the fonts of a GUI application; the program starts one, a host that
// links the server without one gets an error instead of a crash.
bool canDraw(httplib::Response& response)
{
    // The cast gives null both when no application exists and when the one running is not a GUI
    // application.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return true;
    sendError(response, 503, "Maps cannot be drawn without the server's Qt application");
    return false;
}

void sendPng(httplib::Response& response, const std::string& png)
{
    response.status = 200;
    // A client may reuse a picture for a day (86400 seconds) without asking again, so a change in
    // the drawing can take that long to show.
    response.set_header("Cache-Control", "max-age=86400");
    response.set_content(png, "image/png");
}

} // namespace

void registerMapEndpoints(Router& router, ServerContext& context, const std::string& tileCacheFolder)
{
    // The handlers run after this function has returned. Each holds a copy of the pointer, which
    // keeps the one MapTiles alive for both.
    auto tiles = std::make_shared<MapTiles>(context.database, tileCacheFolder);
    router.add("GET", "/tiles/:z/:x/:file", { Access::Public },
        [tiles](const ApiRequest& request, httplib::Response& response) {
            const std::string file = request.param("file");
            const std::string_view suffix = ".png";
            const bool png = file.size() > suffix.size() && file.ends_with(suffix);
            const auto zoom = wholeNumber(request.param("z"), MapTiles::kFirstServedZoom, MapTiles::kLastServedZoom);
            // x and y are held here to the range of the deepest zoom, whatever z is; isTile below
            // judges them against the zoom asked for.
            const auto x = wholeNumber(request.param("x"), 0, (1 << TileRenderer::kMaxZoom) - 1);
            const auto y = png ? wholeNumber(std::string_view(file).substr(0, file.size() - suffix.size()), 0,
                               (1 << TileRenderer::kMaxZoom) - 1)
                               : std::nullopt;
            if (!zoom || !x || !y || !TileRenderer::isTile(*zoom, *x, *y)) {
                sendError(response, 404, "No such tile: " + request.http.path);
                return;
            }
            if (!canDraw(response))
                return;
            sendPng(response, *tiles->tilePng(*zoom, *x, *y));
        });

    router.add("GET", "/maps/api/staticmap", { Access::Public },
        [tiles](const ApiRequest& request, httplib::Response& response) {
            MapTiles::StaticMap map;
            const auto center = coordinate(request.queryValue("center").value_or(std::string()));
            if (!center) {
                sendError(response, 400, "\"center\" must be a latitude and a longitude: LAT,LNG");
                return;
            }
            std::tie(map.latitude, map.longitude) = *center;
            const auto zoom = wholeNumber(
                request.queryValue("zoom").value_or(std::string()), TileRenderer::kMinZoom, TileRenderer::kMaxZoom);
            if (!zoom) {
                sendError(response, 400,
                    "\"zoom\" must be a whole number from " + std::to_string(TileRenderer::kMinZoom) + " to "
                        + std::to_string(TileRenderer::kMaxZoom));
                return;
            }
            map.zoom = *zoom;
            const std::string size = request.queryValue("size").value_or(std::string());
            // "640x480" splits at index 3 into "640" and "480"; in "640x480x2" the height would be
            // "480x2", which is refused. Without an "x" both sides stay empty, since npos + 1
            // wraps to 0 and would read the whole text as the height.
            const size_t times = size.find('x');
            const auto width = times == std::string::npos
                ? std::nullopt
                : wholeNumber(std::string_view(size).substr(0, times), 1, MapTiles::kMaxStaticSize);
            const auto height = times == std::string::npos
                ? std::nullopt
                : wholeNumber(std::string_view(size).substr(times + 1), 1, MapTiles::kMaxStaticSize);
            if (!width || !height) {
                sendError(response, 400,
                    "\"size\" must be WIDTHxHEIGHT, each from 1 to " + std::to_string(MapTiles::kMaxStaticSize));
                return;
            }
            map.width = *width;
            map.height = *height;
            // A missing scale counts as 1, while an unreadable one such as "2.0" is an error and
            // is not replaced by the default.
            const auto scale = wholeNumber(request.queryValue("scale").value_or("1"), 1, 2);
            if (!scale) {
                sendError(response, 400, "\"scale\" must be 1 or 2");
                return;
            }
            map.scale = *scale;
            if (!canDraw(response))
                return;
            sendPng(response, tiles->staticMapPng(map));
        });
}

} // namespace standin
