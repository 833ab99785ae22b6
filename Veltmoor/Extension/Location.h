#pragma once

#include "platform/map/Coordinate.h"
#include "platform/map/TileURLTemplate.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace platform {
class PreferenceStore;
}

namespace CoordinateExtension {

// "40.7237558_-74.0026127": each number as the shortest text that reads back as the same double.
QString titleFromCoordinate(const platform::map::Coordinate& coordinate);

// Where static map previews come from. All three are settings of the installation (the
// environment's VELTMOOR_STATIC_MAP_BASE_ADDRESS, VELTMOOR_STATIC_MAP_API_KEY and
// VELTMOOR_STATIC_MAP_MARKER_ICON_ADDRESS before the preferences); without a key no preview is
// asked for.
struct StaticMapSettings
{
    QString baseAddress; // scheme and host of the static map service
    QString apiKey;
    QString markerIconAddress;

    static inline const QString baseAddressKey = QStringLiteral("StaticMapBaseAddress");
    static inline const QString apiKeyKey = QStringLiteral("StaticMapAPIKey");
    static inline const QString markerIconAddressKey = QStringLiteral("StaticMapMarkerIconAddress");

    static StaticMapSettings fromPreferences(const platform::PreferenceStore& store);
    static StaticMapSettings current(); // from the environment, else the standard preferences
};

// Where the map's tiles come from: the setting "MapTileURL" (the environment's
// VELTMOOR_MAP_TILE_URL before the preferences), an address with "{z}", "{x}" and "{y}" in it.
// Unset, or not such an address, it is the API root's own "/tiles/{z}/{x}/{y}.png", which the
// stand-in server draws; nothing when that is no web address either.
struct MapTileSettings
{
    static inline const QString tileURLKey = QStringLiteral("MapTileURL");

    static std::optional<platform::map::TileURLTemplate> current();
};

// The address of a styled static map image centred on the coordinate, with a marker on it.
// Empty when no base address or key is set, or the text is not a valid URL.
std::optional<QUrl> googlePreviewImageFromLocation(
    const platform::map::Coordinate& coordinate, const StaticMapSettings& settings = StaticMapSettings::current());

} // namespace CoordinateExtension
