#pragma once

namespace platform {
class CollectionView;
}

// The chart tiles' layouts, registered under their nib names, and a collection that hands them out
// under their reuse identifiers (the pairs of Constants::ChartCellNibs::forRegistry()).
namespace ChartCellNibRegistry {

// Once per process; later calls do nothing.
void registerNibs();
void registerWithCollection(platform::CollectionView* collection);

} // namespace ChartCellNibRegistry
