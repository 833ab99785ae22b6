#include "Neighborhood.h"

#include "NeighborhoodGroup.h"

#include "VeltmoorUtils/DebugLog.h"
#include "VeltmoorUtils/Extension/UIColor.h"

const QString Neighborhood::kIdKey = QStringLiteral("id");
const QString Neighborhood::kNameKey = QStringLiteral("name");

Neighborhood::Neighborhood()
    : GeographicalScope(GeographicalType::neighborhood, false)
{
}

Neighborhood::Neighborhood(const QString& name, qint64 id)
    : Neighborhood()
{
    setName(name);
    setId(id);
}

Neighborhood::Neighborhood(const QJsonObject& dict)
    : Neighborhood()
{
    readScopeKeys(dict);
    if (dict.value(QStringLiteral("geometry")).isObject())
        m_geometry = dict.value(QStringLiteral("geometry")).toObject();
    if (dict.value(QStringLiteral("children")).isArray())
        m_children = dict.value(QStringLiteral("children")).toArray();
}

std::optional<QColor> Neighborhood::color() const
{
    if (const auto hex = hexColor())
        return UIColor::fromHexString(*hex);
    if (const auto parent = enclosingScope())
        return parent->color();
    return std::nullopt;
}

void Neighborhood::deselectAllEnclosingScopes()
{
    setSelected(false);
    if (const auto group = std::dynamic_pointer_cast<NeighborhoodGroup>(enclosingScope()))
        group->deselectAllEnclosingScopes();
}

std::shared_ptr<Neighborhood> Neighborhood::copy() const
{
    return std::make_shared<Neighborhood>(name(), id());
}

std::optional<QList<platform::map::GeoJsonFeature>> Neighborhood::geoJSONParser() const
{
    if (m_geometry.isEmpty())
        return QList<platform::map::GeoJsonFeature>();
    auto features = platform::map::GeoJsonParser::parse(m_geometry);
    if (!features)
        DebugLog::line(QStringLiteral("The outline of %1 cannot be read as GeoJSON").arg(name()));
    return features;
}
