#pragma once

#include "GeographicalScope.h"

#include "platform/map/GeoJsonParser.h"

#include <QJsonArray>

// A neighborhood of the market: the leaf of the geography tree, with its outline as GeoJSON.
class Neighborhood : public GeographicalScope
{
public:
    Neighborhood();
    Neighborhood(const QString& name, qint64 id);
    // From one neighborhood object of the geography answer; values of the wrong type keep the defaults.
    explicit Neighborhood(const QJsonObject& dict);

    QJsonObject geometry() const { return m_geometry; }
    void setGeometry(const QJsonObject& geometry) { m_geometry = geometry; }
    // "children" as received; a neighborhood does not read it.
    QJsonArray children() const { return m_children; }
    void setChildren(const QJsonArray& children) { m_children = children; }

    std::optional<QColor> color() const override;
    QString cellIdentifier() const override { return QStringLiteral("NeighborhoodSelectorTableViewCellReuseId"); }

    bool allSelected() const override { return selected(); }
    bool noneSelected() const override { return !selected(); }
    void selectAllConstituents() override { setSelected(true); }
    void deselectAllConstituents() override { setSelected(false); }
    void deselectAllEnclosingScopes() override;

    // A plain neighborhood of the same name and id: no colour, outline, reference id, links or flags.
    std::shared_ptr<Neighborhood> copy() const;

    // The features of the outline for the map; an empty outline gives none to draw. None when the
    // outline cannot be read.
    std::optional<QList<platform::map::GeoJsonFeature>> geoJSONParser() const;

    static const QString kIdKey;
    static const QString kNameKey;

private:
    QJsonObject m_geometry;
    QJsonArray m_children;
};
