#pragma once

#include "Veltmoor/Results/MapPropertyItem.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// Every located result of one answer, with the total the server counted (which may exceed the items).
class MapPropertyList
{
public:
    static inline const QString kTotalEntriesKey = QStringLiteral("total_entries");

    using Items = QList<std::shared_ptr<MapPropertyItem>>;
    // Location key ("%.7f_%.7f") to the items at that spot, in list order.
    using Groups = QHash<QString, Items>;

    // The total and an empty list of items.
    explicit MapPropertyList(qint64 totalEntriesCount)
        : totalEntriesCount(totalEntriesCount)
        , locationItems(Items())
    {
    }
    MapPropertyList(qint64 totalEntriesCount, const Items& locationItems, const Groups& coupledLocationItems);

    // A list with its own arrays and groups holding the same item objects; absent fields stay absent.
    std::shared_ptr<MapPropertyList> copy() const;

    // A list whose items are new objects of the same kind (entity items keep their type), and whose
    // groups, under the source's keys and in the source's order, hold those new items: nothing in
    // the copy is shared with the source.
    static std::shared_ptr<MapPropertyList> copiedMapPropertyList(const MapPropertyList& source);

    // Rebuilds the groups from locationItems (left alone when there are no items at all): one group per
    // location key of itemLocation, items without a position left out.
    void coupleLocationItems();

    std::optional<qint64> totalEntriesCount;
    // In answer order; may hold MapEntityItems.
    std::optional<Items> locationItems;
    std::optional<Groups> coupledLocationItems;

private:
    MapPropertyList() = default;
};
