/*
 * Connects two registries: the shared nib registry, which maps a nib name to a factory for a tile,
 * and a collection, which maps a reuse identifier to a way of getting a cell.
 * registerWithCollection fills the first if needed and then gives the collection one closure per
 * pair of names. A cell is built only when the collection runs such a closure, which goes back to
 * the nib registry by name.
 */
#include "Veltmoor/MarketReports/ChartCellNibRegistry.h"

#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/MarketReports/MarketReportBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportChartMedianTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportChartPlaceholderTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportLineChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportMultipleBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportMultiplePiecePieChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportStackedBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportTrendsBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportTwoPiecePieChartTableViewCell.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NibRegistry.h"

namespace ChartCellNibRegistry {

void registerNibs()
{
    namespace N = Constants::ChartCellNibs;
    platform::NibRegistry& nibs = platform::NibRegistry::shared();
    // Skipping names already present makes repeated calls harmless and leaves a factory registered
    // earlier under the same name in place.
    auto add = [&nibs](const QString& name, platform::NibRegistry::Factory make) {
        if (!nibs.contains(name))
            nibs.registerNib(name, std::move(make));
    };
    add(N::MarketReportTwoPiecePieChartTableViewCell,
        [] { return MarketReportTwoPiecePieChartTableViewCell::fromNib(); });
    add(N::MarketReportMultiplePiecePieChartTableViewCell,
        [] { return MarketReportMultiplePiecePieChartTableViewCell::fromNib(); });
    add(N::MarketReportBarChartTableViewCell, [] { return MarketReportBarChartTableViewCell::fromNib(); });
    add(N::MarketReportMultipleBarChartTableViewCell,
        [] { return MarketReportMultipleBarChartTableViewCell::fromNib(); });
    add(N::MarketReportLineChartTableViewCell, [] { return MarketReportLineChartTableViewCell::fromNib(); });
    add(N::MarketReportStackedBarChartTableViewCell,
        [] { return MarketReportStackedBarChartTableViewCell::fromNib(); });
    add(N::MarketReportTrendsBarChartTableViewCell, [] { return MarketReportTrendsBarChartTableViewCell::fromNib(); });
    add(N::MarketReportChartMedianTableViewCell, [] { return MarketReportChartMedianTableViewCell::fromNib(); });
    add(N::MarketReportChartPlaceholderTableViewCell,
        [] { return MarketReportChartPlaceholderTableViewCell::fromNib(); });
}

void registerWithCollection(platform::CollectionView* collection)
{
    if (!collection)
        return;
    // The closures below find their factories by name, so the names have to be registered before a
    // collection asks for a cell.
    registerNibs();
    // Keys are nib names and values are reuse identifiers. A nib missing from these pairs is not
    // offered to the collection, even if registerNibs knows it.
    const QHash<QString, QString> pairs = Constants::ChartCellNibs::forRegistry();
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
        // The closure outlives both the loop and the hash, so it captures its own copy of the name
        // instead of the iterator.
        const QString nib = it.key();
        collection->registerCell(it.value(), [nib]() -> platform::CollectionViewCell* {
            return platform::NibRegistry::shared().make<platform::CollectionViewCell>(nib);
        });
    }
}

} // namespace ChartCellNibRegistry
