#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace platform::map {

// One rule of a map style: which features and which of their elements it styles, and how.
struct MapStyleRule
{
    QString featureType; // "all" when the rule names none
    QString elementType; // "all" when the rule names none
    QList<QPair<QString, QJsonValue>> stylers; // in the file's order, e.g. ("color", "#f2f2f2")
};

// A map style read from a JSON file: an array of rules {"featureType", "elementType",
// "stylers": [{"color": …}, {"saturation": …}, {"lightness": …}, …]}. A raster map cannot
// restyle its features one by one; what the view applies of a style is the colour of
// the land (its placeholder while tiles load) and a saturation and lightness change of
// every tile, taken from the rules that style all features or the landscape.
class MapStyle
{
public:
    static constexpr QRgb defaultPlaceholder = 0xffebe7df;

    MapStyle() = default;
    // Nothing when the text is not JSON or not an array of rules (the error says why); rules
    // that are not objects are skipped.
    static std::optional<MapStyle> fromJson(const QByteArray& json, QString* error = nullptr);
    static std::optional<MapStyle> fromFile(const QString& path, QString* error = nullptr);

    const QList<MapStyleRule>& rules() const { return m_rules; }
    bool isEmpty() const { return m_rules.isEmpty(); }

    QColor placeholderColor() const { return m_placeholder; }
    // -100 … 100, 0 leaves the tiles as they are.
    double saturation() const { return m_saturation; }
    double lightness() const { return m_lightness; }
    bool adjustsTiles() const { return m_saturation != 0 || m_lightness != 0; }
    // The tile with the saturation and lightness change applied.
    QImage applyTo(const QImage& tile) const;

    // Whether tiles drawn with either style look the same (placeholder and adjustments).
    bool drawsTilesLike(const MapStyle& other) const
    {
        return m_placeholder == other.m_placeholder && m_saturation == other.m_saturation
            && m_lightness == other.m_lightness;
    }

private:
    QList<MapStyleRule> m_rules;
    QColor m_placeholder = QColor::fromRgba(defaultPlaceholder);
    double m_saturation = 0;
    double m_lightness = 0;
};

} // namespace platform::map
