/*
 * Turns coordinates into texts and web addresses: a title for a spot, a static map preview and the
 * template of the map's tiles. `shortestText` writes the numbers for both titles and previews, so
 * a coordinate reads the same in each. The settings are read through `BuildSettings` whenever
 * `current` is called, nothing being kept here between calls; an empty string stands for a setting
 * that is not set.
 */
#include "Veltmoor/Extension/Location.h"

#include "Veltmoor/App/BuildSettings.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Network/APIClient.h"

#include "platform/core/PreferenceStore.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace CoordinateExtension {

namespace {

// The shortest round-trip text, with ".0" on whole numbers (-74 is "-74.0").
QString shortestText(double value)
{
    // Degrees of latitude and longitude: within this range the shortest text is the plain decimal,
    // written straight into a buffer (a map titles thousands of spots at once).
    const double magnitude = std::abs(value);
    // Zero, very small and very large magnitudes and NaN fail this test and take the general path
    // below.
    if (magnitude >= 1e-3 && magnitude < 1e5) {
        char buffer[32];
        // The last two bytes are held back for the ".0" that may be appended.
        const std::to_chars_result written
            = std::to_chars(buffer, buffer + sizeof buffer - 2, value, std::chars_format::fixed);
        if (written.ec == std::errc()) {
            char* end = written.ptr;
            // -74 is written as "-74" and becomes "-74.0", while 40.5 already has its point and
            // stays "40.5".
            if (std::find(buffer, end, '.') == end) {
                *end++ = '.';
                *end++ = '0';
            }
            return QString::fromLatin1(buffer, end - buffer);
        }
    }
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // 0 comes out as "0" and becomes "0.0". Text with an exponent is left alone, as are "nan" and
    // "inf", which the letters n and i catch.
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

QString titleFromCoordinate(const platform::map::Coordinate& coordinate)
{
    return shortestText(coordinate.latitude) + u'_' + shortestText(coordinate.longitude);
}

// Reads the given store alone, without the environment; a missing value becomes the empty string
// that `googlePreviewImageFromLocation` tests for.
StaticMapSettings StaticMapSettings::fromPreferences(const platform::PreferenceStore& store)
{
    StaticMapSettings settings;
    settings.baseAddress = store.stringValue(baseAddressKey).value_or(QString());
    settings.apiKey = store.stringValue(apiKeyKey).value_or(QString());
    settings.markerIconAddress = store.stringValue(markerIconAddressKey).value_or(QString());
    return settings;
}

StaticMapSettings StaticMapSettings::current()
{
    StaticMapSettings settings;
    settings.baseAddress = BuildSettings::setting(baseAddressKey, "VELTMOOR_STATIC_MAP_BASE_ADDRESS");
    settings.apiKey = BuildSettings::setting(apiKeyKey, "VELTMOOR_STATIC_MAP_API_KEY");
    settings.markerIconAddress
        = BuildSettings::setting(markerIconAddressKey, "VELTMOOR_STATIC_MAP_MARKER_ICON_ADDRESS");
    return settings;
}

std::optional<platform::map::TileURLTemplate> MapTileSettings::current()
{
    const QString configured = BuildSettings::setting(tileURLKey, "VELTMOOR_MAP_TILE_URL");
    if (!configured.isEmpty()) {
        // A configured text that does not parse as a template is logged and then treated as if it
        // were unset.
        if (auto source = platform::map::TileURLTemplate::fromText(configured))
            return *source;
        // Not the address itself: a tile service's key may be part of it.
        DebugManager::debug(QStringLiteral("The map tile address set is not a web address with {z}, {x} and {y}; "
                                           "the API's own tiles are shown"));
    }
    return platform::map::TileURLTemplate::fromText(APIClient::rootURL() + QStringLiteral("/tiles/{z}/{x}/{y}.png"));
}

std::optional<QUrl> googlePreviewImageFromLocation(
    const platform::map::Coordinate& coordinate, const StaticMapSettings& settings)
{
    // The marker icon is not required here, unlike the base address, the key and a valid
    // coordinate.
    if (settings.baseAddress.isEmpty() || settings.apiKey.isEmpty() || !coordinate.isValid())
        return std::nullopt;

    // The space after the comma is written already encoded, because the finished text is parsed
    // strictly. For 40.5 and -74 this gives "40.5,%20-74.0".
    const QString position
        = shortestText(coordinate.latitude) + QStringLiteral(",%20") + shortestText(coordinate.longitude);
    QString text = settings.baseAddress + QStringLiteral("/maps/api/staticmap?center=") + position;
    text += QStringLiteral("&key=") + settings.apiKey;
    text += QStringLiteral("&size=640x640&zoom=16&scale=2");
    // Each entry becomes a `style` parameter of its own; %7C is the encoded bar that separates the
    // rules within one.
    static const char* const styles[] = {
        "feature:water%7Ccolor:0xcccccc",
        "feature:landscape%7Celement:geometry.fill%7Ccolor:0xf2f2f2",
        "feature:road%7Csaturation:-100%7Clightness:45",
        "feature:poi%7Cvisibility:off",
        "feature:road.highway%7Cvisibility:simplified",
        "feature:transit%7Cvisibility:off",
        "feature:administrative.locality%7Cvisibility:off",
    };
    for (const char* style : styles)
        text += QStringLiteral("&style=") + QLatin1String(style);
    // The marker uses the same position text as the centre, so it sits in the middle of the image.
    text += QStringLiteral("&markers=icon:") + settings.markerIconAddress + QStringLiteral("%7C") + position;

    const QUrl url(text, QUrl::StrictMode);
    // A base address without a scheme can still parse as a relative URL, so validity alone is not
    // enough.
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace CoordinateExtension
