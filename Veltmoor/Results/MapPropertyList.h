#pragma once

#include "Veltmoor/Results/MapPropertyItem.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// Every located result of one answer, with the total the server counted (which may exceed the items).
class MapPropertyList
{
public:
    static inline const QString kTotalEntriesKey = QStringLiteral("total_entries");

    // The total and an empty list of items.
    explicit MapPropertyList(qint64 totalEntriesCount)
        : totalEntriesCount(totalEntriesCount)
        , locationItems(QList<std::shared_ptr<MapPropertyItem>>())
    {
    }

    std::optional<qint64> totalEntriesCount;
    // In answer order; may hold MapEntityItems.
    std::optional<QList<std::shared_ptr<MapPropertyItem>>> locationItems;
};
