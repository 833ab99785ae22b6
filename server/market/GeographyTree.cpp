#include "market/GeographyTree.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <map>
#include <vector>

namespace standin {

namespace {

// One colour per group, in the order the groups first appear; neighborhoods show their group's.
const char* const kGroupColors[] = { "#37d2be", "#f5a623", "#7b61ff", "#e4572e", "#4a90e2", "#50b848" };

// The stored outline is a ring of [lat, lng] points; GeoJSON wants [lng, lat] and a closed ring.
QJsonArray ring(const QJsonArray& boundary)
{
    QJsonArray points;
    for (const QJsonValue& value : boundary) {
        const QJsonArray point = value.toArray();
        if (point.size() >= 2 && point.at(0).isDouble() && point.at(1).isDouble())
            points.append(QJsonArray { point.at(1), point.at(0) });
    }
    if (points.size() >= 3 && points.first() != points.last())
        points.append(points.first());
    return points;
}

QJsonObject multiPolygon(const QJsonArray& polygons)
{
    return QJsonObject { { "type", "MultiPolygon" }, { "coordinates", polygons } };
}

struct Group
{
    QString name;
    QJsonArray neighborhoods;
    QJsonArray outlines;
};

// A polygon's coordinates: its one outer ring in an array of rings. Spelled out, as a brace list of
// one array reads as a copy of that array to some compilers and as an array holding it to others.
QJsonArray polygonCoordinates(const QJsonArray& outline)
{
    QJsonArray rings;
    rings.append(outline);
    return rings;
}

} // namespace

QJsonArray sampleGeographies(Database& database)
{
    QString cityName;
    std::vector<Group> groups;
    std::map<QString, size_t> groupIndex;
    database.query("SELECT id, name, area, city, doc FROM sample_neighborhoods ORDER BY id", {},
        [&](const SqlRow& row) {
            const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(row.text(4))).object();
            const QString area = QString::fromStdString(row.text(2));
            if (cityName.isEmpty())
                cityName = QString::fromStdString(row.text(3));
            auto [found, added] = groupIndex.emplace(area, groups.size());
            if (added)
                groups.push_back({ area, {}, {} });
            Group& group = groups[found->second];
            const QJsonArray outline = ring(doc.value("boundary").toArray());
            group.outlines.append(polygonCoordinates(outline));
            group.neighborhoods.append(QJsonObject {
                { "id", static_cast<qint64>(row.integer(0)) },
                { "reference_id", static_cast<qint64>(row.integer(0)) },
                { "name", QString::fromStdString(row.text(1)) },
                { "geography_type", "neighborhood" },
                { "geometry", QJsonObject { { "type", "Polygon" }, { "coordinates", polygonCoordinates(outline) } } },
                { "children", QJsonArray() },
            });
            return true;
        });
    if (groups.empty())
        return {};

    QJsonArray groupObjects;
    QJsonArray cityOutlines;
    for (size_t i = 0; i < groups.size(); ++i) {
        const qint64 groupId = static_cast<qint64>(11 + i);
        for (const QJsonValue& outline : groups[i].outlines)
            cityOutlines.append(outline);
        groupObjects.append(QJsonObject {
            { "id", groupId },
            { "reference_id", groupId },
            { "name", groups[i].name },
            { "geography_type", "neighborhood_group" },
            { "color", kGroupColors[i % std::size(kGroupColors)] },
            { "geometry", multiPolygon(groups[i].outlines) },
            { "children", groups[i].neighborhoods },
        });
    }
    return QJsonArray { QJsonObject {
        { "id", 1 },
        { "reference_id", 1 },
        { "name", cityName },
        { "geography_type", "administrative_district" },
        { "color", "#37d2be" },
        { "geometry", multiPolygon(cityOutlines) },
        { "children", groupObjects },
    } };
}

} // namespace standin
