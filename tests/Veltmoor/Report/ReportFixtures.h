/*
 * Builds listing and building items in memory from small JSON objects, so that model tests can set
 * ids, status and tags directly and compare lists of items by id.
 */
#pragma once

// Small items and definitions for the report wizard's model tests.
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Models/Property.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace reportfixtures {

// Text that does not parse, or whose top level is not an object, gives an empty object instead of
// an error.
inline QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// A listing item; loaded fully so that choosing a report type asks the service nothing.
inline Entity listing(int id, int statusCode, bool rental = false, const QStringList& tagNames = {})
{
    QJsonArray tags;
    // The id is the name's hash modulo 1000, plus 1, so it lies from 1 to 1000. Equal names share
    // an id within a run, but different names can collide.
    for (const QString& name : tagNames)
        tags.append(QJsonObject { { "id", int(qHash(name) % 1000) + 1 }, { "name", name } });
    auto property = std::make_shared<Property>(QJsonObject { { "id", id }, { "status_code", statusCode },
        { "sale_or_rental", rental ? "R" : "S" }, { "address_with_unit", QStringLiteral("%1 Main St").arg(id) },
        { "address_with_unit_hashed", QStringLiteral("%1 Main St").arg(id) }, { "tags", tags } });
    property->detailsFullyLoaded = true;
    return Entity(property);
}

inline Entity building(int id, const QStringList& tagNames = {})
{
    QJsonArray tags;
    for (const QString& name : tagNames)
        tags.append(QJsonObject { { "id", int(qHash(name) % 1000) + 1 }, { "name", name } });
    return Entity(std::make_shared<Building>(
        QJsonObject { { "id", id }, { "name", QStringLiteral("B%1").arg(id) }, { "tags", tags } }));
}

// Keeps order and duplicates, so comparing the result also checks the sequence.
inline QStringList ids(const QList<Entity>& items)
{
    QStringList list;
    for (const Entity& item : items)
        list << item.objectId();
    return list;
}

} // namespace reportfixtures
