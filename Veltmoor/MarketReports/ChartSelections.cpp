/*
 * Loads the chart templates, groups them by kind and picks those a data set offers. Two
 * function-local statics hold the state: initializeSelections() overwrites both when the service
 * answers, while getSelectionForKind() fills only the grouping, from the catalogue file, when
 * there is none yet. A later answer from the service therefore replaces the file's grouping.
 * Lookups read the grouping and not the flat list.
 */
#include "Veltmoor/MarketReports/ChartSelections.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "platform/core/FileLocations.h"
#include "platform/core/Json.h"

#include <QFile>

#include <algorithm>

QList<std::shared_ptr<ChartSelectionElement>>& ChartSelections::selectionItems()
{
    static QList<std::shared_ptr<ChartSelectionElement>> items;
    return items;
}

// The optional tells "nothing loaded" from "loaded but empty": an empty list from the service
// still sets it, and the file is then not read.
std::optional<QHash<ChartKind, QList<std::shared_ptr<ChartSelectionElement>>>>& ChartSelections::selectionItemsByKind()
{
    static std::optional<QHash<ChartKind, QList<std::shared_ptr<ChartSelectionElement>>>> byKind;
    return byKind;
}

// The grouping has to go as well, or getSelectionForKind() would keep answering from it and not
// read the file again.
void ChartSelections::resetForTesting()
{
    selectionItems().clear();
    selectionItemsByKind().reset();
}

void ChartSelections::initializeSelections(std::function<void(bool)> completion)
{
    APIClient::sharedClient().getChartSelections(
        [completion = std::move(completion)](APIResponse<QList<std::shared_ptr<ChartSelectionElement>>> result) {
            if (result.isSuccess()) {
                selectionItems() = result.value();
                // Both statics are replaced before `completion` runs, so a lookup made from the
                // callback sees the new list. The grouping shares its elements with the flat list.
                selectionItemsByKind() = chartSelectionItemsByKind(selectionItems());
                if (completion)
                    completion(true);
            } else if (completion) {
                completion(false);
            }
            if (DeviceManager::sharedInstance().iPhone())
                ZarHUD::sharedHUD().hide(true);
        });
}

// Each kind keeps the order of the list, and null items are skipped. A kind without templates gets
// no key, which is what getSelectionForKind() tests for.
QHash<ChartKind, QList<std::shared_ptr<ChartSelectionElement>>> ChartSelections::chartSelectionItemsByKind(
    const QList<std::shared_ptr<ChartSelectionElement>>& items)
{
    QHash<ChartKind, QList<std::shared_ptr<ChartSelectionElement>>> byKind;
    for (const auto& item : items) {
        if (item)
            byKind[item->kind].append(item);
    }
    return byKind;
}

std::optional<QList<std::shared_ptr<ChartSelectionElement>>> ChartSelections::openAndParseChartSelectionsJSON()
{
    const QString path = platform::FileLocations::resource(QStringLiteral("ChartSelections"), QStringLiteral("json"));
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<QJsonValue> parsed = platform::json::parse(file.readAll(), true);
    if (!parsed || !parsed->isArray())
        return std::nullopt;
    QList<std::shared_ptr<ChartSelectionElement>> items;
    // Entries that are not objects are passed over; an empty array gives an empty list, not none.
    for (const QJsonValue& element : parsed->toArray()) {
        if (element.isObject())
            items.append(std::make_shared<ChartSelectionElement>(element.toObject()));
    }
    return items;
}

// A kind that has templates, but none for this data set, gives an empty map rather than none.
std::optional<QMap<int, QList<std::shared_ptr<ChartSelectionElement>>>> ChartSelections::getSelectionForKind(
    ChartKind kind, ChartListingType listingType)
{
    // If the file cannot be read the grouping stays unset, and the next call tries again.
    if (!selectionItemsByKind()) {
        if (const auto items = openAndParseChartSelectionsJSON())
            selectionItemsByKind() = chartSelectionItemsByKind(*items);
    }
    if (!selectionItemsByKind() || !selectionItemsByKind()->contains(kind))
        return std::nullopt;
    const QString index = listingType.searchIndex();
    QMap<int, QList<std::shared_ptr<ChartSelectionElement>>> offer;
    for (const auto& entry : selectionItemsByKind()->value(kind)) {
        // Management templates are chosen by category alone, whatever their search index.
        if (listingType == ChartListingType::management) {
            if (entry->category == u"management")
                offer[0].append(entry);
            continue;
        }
        // Without the category tests, a townhouse template with the search index "listings" would
        // also show up among the current listings.
        if (entry->searchIndex == index && entry->category != u"houses" && entry->category != u"management") {
            offer[0].append(entry);
            continue;
        }
        // The search index picks the section: "historicals" goes to 1, for example. A section
        // comes into being with its first template, so the keys may have gaps.
        if (entry->category == u"houses" && listingType == ChartListingType::townHouses) {
            if (entry->searchIndex == u"listings")
                offer[0].append(entry);
            else if (entry->searchIndex == u"historicals")
                offer[1].append(entry);
            else if (entry->searchIndex == u"houses")
                offer[2].append(entry);
        }
    }
    for (auto& section : offer) {
        // Capitals sort before small letters, so "Zone" precedes "area"; equal names keep their
        // catalogue order.
        std::stable_sort(section.begin(), section.end(),
            [](const auto& a, const auto& b) { return QString::compare(a->name, b->name, Qt::CaseSensitive) < 0; });
    }
    return offer;
}
