#include "Veltmoor/Results/MapPropertyList.h"

#include "Veltmoor/Results/MapEntityItem.h"

#include <QDebug>

MapPropertyList::MapPropertyList(
    qint64 totalEntriesCount, const Items& locationItems, const Groups& coupledLocationItems)
    : totalEntriesCount(totalEntriesCount)
    , locationItems(locationItems)
    , coupledLocationItems(coupledLocationItems)
{
}

std::shared_ptr<MapPropertyList> MapPropertyList::copy() const
{
    std::shared_ptr<MapPropertyList> copy(new MapPropertyList());
    copy->totalEntriesCount = totalEntriesCount;
    copy->locationItems = locationItems;
    copy->coupledLocationItems = coupledLocationItems;
    return copy;
}

std::shared_ptr<MapPropertyList> MapPropertyList::copiedMapPropertyList(const MapPropertyList& source)
{
    std::shared_ptr<MapPropertyList> copy(new MapPropertyList());
    copy->totalEntriesCount = source.totalEntriesCount;
    copy->locationItems = Items();

    // Each source item's own copy, so the groups can be rebuilt from the copy's items.
    QHash<const MapPropertyItem*, std::shared_ptr<MapPropertyItem>> copies;
    for (const auto& item : source.locationItems.value_or(Items())) {
        if (!item)
            continue;
        std::shared_ptr<MapPropertyItem> duplicate = item->duplicate();
        copies.insert(item.get(), duplicate);
        copy->locationItems->append(duplicate);
    }

    copy->coupledLocationItems = Groups();
    if (source.coupledLocationItems) {
        for (auto group = source.coupledLocationItems->cbegin(); group != source.coupledLocationItems->cend();
             ++group) {
            Items items;
            for (const auto& item : group.value()) {
                // An item grouped without standing in the list still gets a copy of its own.
                std::shared_ptr<MapPropertyItem> duplicate = copies.value(item.get());
                if (!duplicate && item) {
                    duplicate = item->duplicate();
                    copies.insert(item.get(), duplicate);
                }
                if (duplicate)
                    items.append(duplicate);
            }
            copy->coupledLocationItems->insert(group.key(), items);
        }
    }

    const QString total = copy->totalEntriesCount ? QString::number(*copy->totalEntriesCount) : QStringLiteral("nil");
    qDebug().noquote() << QStringLiteral("result count: ") + total;
    qDebug().noquote() << QStringLiteral("result array count: ") + QString::number(copy->locationItems->size());
    qDebug().noquote() << QStringLiteral("couples count: ") + QString::number(copy->coupledLocationItems->size());
    return copy;
}

void MapPropertyList::coupleLocationItems()
{
    if (!locationItems)
        return;
    Groups groups;
    for (const auto& item : *locationItems) {
        if (!item || !item->itemLocation)
            continue;
        groups[MapPropertyItem::locationKeyFromCoordinate(*item->itemLocation)].append(item);
    }
    coupledLocationItems = std::move(groups);
}
