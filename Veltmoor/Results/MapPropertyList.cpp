#include "Veltmoor/Results/MapPropertyList.h"

#include "Veltmoor/Results/MapEntityItem.h"
#include "VeltmoorUtils/DebugLog.h"

#include <cstring>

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
    DebugLog::line(QStringLiteral("result count: ") + total);
    DebugLog::line(QStringLiteral("result array count: ") + QString::number(copy->locationItems->size()));
    DebugLog::line(QStringLiteral("couples count: ") + QString::number(copy->coupledLocationItems->size()));
    return copy;
}

namespace {

// An exact position, by the bits of its two numbers.
struct Spot
{
    quint64 latitude;
    quint64 longitude;

    explicit Spot(const platform::map::Coordinate& at)
    {
        std::memcpy(&latitude, &at.latitude, sizeof latitude);
        std::memcpy(&longitude, &at.longitude, sizeof longitude);
    }
    friend bool operator==(const Spot& a, const Spot& b)
    {
        return a.latitude == b.latitude && a.longitude == b.longitude;
    }
    friend size_t qHash(const Spot& spot, size_t seed = 0) { return qHashMulti(seed, spot.latitude, spot.longitude); }
};

} // namespace

void MapPropertyList::coupleLocationItems()
{
    if (!locationItems)
        return;
    // The listings of one building share a spot, so a search's thousands of items stand on far fewer
    // spots: each exact position gets its key written and looked up once, and the items are gathered
    // per key before the groups are made (keys in order of first appearance, items in list order).
    QHash<Spot, qsizetype> groupOfSpot;
    QHash<QString, qsizetype> groupOfKey;
    QList<std::pair<QString, Items>> gathered;
    for (const auto& item : *locationItems) {
        if (!item || !item->itemLocation)
            continue;
        const Spot spot(*item->itemLocation);
        auto known = groupOfSpot.constFind(spot);
        if (known == groupOfSpot.constEnd()) {
            const QString key = MapPropertyItem::locationKeyFromCoordinate(*item->itemLocation);
            auto group = groupOfKey.constFind(key);
            if (group == groupOfKey.constEnd()) {
                group = groupOfKey.insert(key, gathered.size());
                gathered.append({ key, Items() });
            }
            known = groupOfSpot.insert(spot, *group);
        }
        gathered[*known].second.append(item);
    }
    Groups groups;
    groups.reserve(gathered.size());
    for (auto& [key, items] : gathered)
        groups.insert(key, std::move(items));
    coupledLocationItems = std::move(groups);
}
