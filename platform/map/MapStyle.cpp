/*
 * Reads a map style from JSON and applies its saturation and lightness to tile images. fromFile
 * hands the file's bytes to fromJson, which keeps every rule object but also boils the rules down
 * to a placeholder colour and two numbers. applyTo uses just those two numbers.
 */
#include "platform/map/MapStyle.h"

#include "platform/core/Json.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace platform::map {

namespace {

bool isOneOf(const QString& value, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return value == QLatin1String(name); });
}

// A number given as a number or as text.
std::optional<double> numberOf(const QJsonValue& value)
{
    if (const auto number = json::number(value))
        return number;
    bool ok = false;
    const double parsed = value.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(parsed) ? std::optional<double>(parsed) : std::nullopt;
}

} // namespace

std::optional<MapStyle> MapStyle::fromJson(const QByteArray& json, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                   : QStringLiteral("a map style is an array of rules");
        return std::nullopt;
    }
    MapStyle style;
    for (const QJsonValue& item : document.array()) {
        if (!item.isObject())
            continue;
        const QJsonObject object = item.toObject();
        MapStyleRule rule;
        rule.featureType = json::string(object, QStringLiteral("featureType")).value_or(QStringLiteral("all"));
        rule.elementType = json::string(object, QStringLiteral("elementType")).value_or(QStringLiteral("all"));
        for (const QJsonValue& styler : object.value(QStringLiteral("stylers")).toArray()) {
            // An entry that is not an object turns into an empty one and adds nothing.
            const QJsonObject stylerObject = styler.toObject();
            for (auto it = stylerObject.begin(); it != stylerObject.end(); ++it)
                rule.stylers.append({ it.key(), it.value() });
        }
        // Rules for other features are stored but change nothing in the tiles. A landscape rule
        // can set the placeholder colour, while saturation and lightness count only from rules for
        // all features.
        const bool wholeMap = isOneOf(rule.featureType, { "all", "landscape" });
        const bool surface = isOneOf(rule.elementType, { "all", "geometry", "geometry.fill" });
        // Later stylers and rules overwrite earlier ones. A value that cannot be read leaves the
        // earlier one standing.
        for (const auto& [key, value] : rule.stylers) {
            if (!wholeMap)
                continue;
            if (key == QLatin1String("color") && surface) {
                const QColor color = QColor::fromString(value.toString());
                if (color.isValid())
                    style.m_placeholder = color;
            } else if (key == QLatin1String("saturation") && rule.featureType == QLatin1String("all")) {
                if (const auto number = numberOf(value))
                    style.m_saturation = std::clamp(*number, -100.0, 100.0);
            } else if (key == QLatin1String("lightness") && rule.featureType == QLatin1String("all")) {
                if (const auto number = numberOf(value))
                    style.m_lightness = std::clamp(*number, -100.0, 100.0);
            }
        }
        style.m_rules.append(rule);
    }
    return style;
}

std::optional<MapStyle> MapStyle::fromFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return fromJson(file.readAll(), error);
}

QImage MapStyle::applyTo(const QImage& tile) const
{
    // The tile comes back as it is when there is nothing to change, which spares the conversion
    // and the pixel loop.
    if (!adjustsTiles() || tile.isNull())
        return tile;
    // In this format each pixel is one QRgb, which the cast of the scan line below relies on.
    // Writing goes to result, so the caller's image keeps its pixels.
    QImage result = tile.convertToFormat(QImage::Format_ARGB32);
    // Saturation -100 gives factor 0 and so greys, 0 gives 1, and 100 gives 2. The doubled value
    // can pass 1, hence the clamp in the loop.
    const double saturationFactor = 1 + m_saturation / 100;
    const double light = m_lightness / 100;
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QColor original = QColor::fromRgba(line[x]);
            float h, s, l, a;
            original.getHslF(&h, &s, &l, &a);
            s = float(std::clamp(s * saturationFactor, 0.0, 1.0));
            // Positive values move towards white and negative ones towards black: a lightness of
            // 0.4 becomes 0.7 at +50 and 0.2 at -50.
            l = float(light >= 0 ? l + (1 - l) * light : l * (1 + light));
            line[x] = QColor::fromHslF(h, s, std::clamp(l, 0.0f, 1.0f), a).rgba();
        }
    }
    return result;
}

} // namespace platform::map
