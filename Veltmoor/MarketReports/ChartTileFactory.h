#pragma once

#include "platform/ui/IndexPath.h"

#include <memory>

namespace platform {
class CollectionView;
class CollectionViewCell;
} // namespace platform
class ChartBaseModel;
class MarketReportsCellTapDelegate;

// The tile a chart is drawn in, dequeued from a collection that registered the chart cells and filled
// for the chart: the cell of its shape (a distribution pie as bars, trends with their own bounds as a
// line), the placeholder for a chart being created or a beta chart, and the failure tile for a chart
// without data. The tile reports to `tapDelegate` (the placeholder reports nothing). None when the
// model does not fit the cell its shape calls for.
namespace ChartTileFactory {

platform::CollectionViewCell* tileFor(platform::CollectionView* collection, const std::shared_ptr<ChartBaseModel>& model,
    const platform::IndexPath& path, bool animated, MarketReportsCellTapDelegate* tapDelegate);

} // namespace ChartTileFactory
