#pragma once

#include "platform/map/Coordinate.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace platform {
class PreferenceStore;
}

namespace CoordinateExtension {

// "40.7237558_-74.0026127": each number as the shortest text that reads back as the same double.
QString titleFromCoordinate(const platform::map::Coordinate& coordinate);

// Where static map previews come from. All three are settings of the installation; without a
// key no preview is asked for.
struct StaticMapSettings
{
    QString baseAddress; // scheme and host of the static map service
    QString apiKey;
    QString markerIconAddress;

    static inline const QString baseAddressKey = QStringLiteral("StaticMapBaseAddress");
    static inline const QString apiKeyKey = QStringLiteral("StaticMapAPIKey");
    static inline const QString markerIconAddressKey = QStringLiteral("StaticMapMarkerIconAddress");

    static StaticMapSettings fromPreferences(const platform::PreferenceStore& store);
    static StaticMapSettings current(); // from the standard preferences
};

// The address of a styled static map image centred on the coordinate, with a marker on it.
// Empty when no base address or key is set, or the text is not a valid URL.
std::optional<QUrl> googlePreviewImageFromLocation(
    const platform::map::Coordinate& coordinate, const StaticMapSettings& settings = StaticMapSettings::current());

} // namespace CoordinateExtension
