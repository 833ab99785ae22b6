/*
 * Feeds a collection view with one chip per feature and keeps each chip's look in step with the
 * listing's flag. Once attach has wired the view up, the view calls back for counts, cells, sizes
 * and taps. The listing is asked for afresh on each cell and each tap instead of being stored, so
 * the grid follows along when the answer changes. A private layout supplies the centring of the
 * last row.
 */
#include "Veltmoor/MyListings/NewListingFeatureGrid.h"

#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/UIConstantsListing.h"
#include "Veltmoor/MyListings/Listing.h"
#include "Veltmoor/Search/FeatureSelectionCollectionViewCell.h"
#include "Veltmoor/Views/FlowLayout/LastRowCenteredLayout.h"
#include "platform/ui/CollectionView.h"

#include <algorithm>

namespace {

// Centres the grid's short last row across the whole grid, whatever part of it is asked about: a tap is
// looked up in a one-point rectangle, and a row centred in that would miss the chip under the tap.
class FeatureGridLayout : public LastRowCenteredLayout
{
public:
    QList<platform::CollectionViewLayoutAttributes> layoutAttributesForElements(const QRectF& rect) const override
    {
        const platform::CollectionView* grid = collectionView();
        if (!grid)
            return LastRowCenteredLayout::layoutAttributesForElements(rect);
        // The lookup area starts at the top and reaches 10000 points past the asked rectangle or
        // the grid's bounds, whichever ends lower, so that the row centred as the last one is not
        // merely the last one in view. For a grid 400 high and a tap at 300, it is 10400 high.
        const QRectF whole(0, 0, grid->bounds().width(), std::max(rect.bottom(), grid->bounds().height()) + 10000);
        QList<platform::CollectionViewLayoutAttributes> inRect;
        for (const platform::CollectionViewLayoutAttributes& attributes :
            centeringLastRow(platform::CollectionViewFlowLayout::layoutAttributesForElements(whole), whole)) {
            // The cut to the asked rectangle comes after the centring because it has to test the
            // frames the chips finally get.
            if (attributes.frame.intersects(rect))
                inRect.append(attributes);
        }
        return inRect;
    }
};

} // namespace

NewListingFeatureGrid::NewListingFeatureGrid(
    QList<EntityFeature> features, std::function<std::shared_ptr<Listing>()> listing)
    : m_features(std::move(features))
    , m_listing(std::move(listing))
{
}

void NewListingFeatureGrid::attach(platform::CollectionView* collectionView)
{
    m_collectionView = collectionView;
    auto layout = std::make_unique<FeatureGridLayout>();
    layout->setItemSize(UIConstants::MyListings::NewListing::Features::Cell::Size.value());
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    collectionView->setCollectionViewLayout(std::move(layout));
    // The cell class is registered before the data source is set, since cellForItem dequeues by
    // this identifier.
    collectionView->registerCellClass<FeatureSelectionCollectionViewCell>(
        Constants::CellIdentifiers::FeatureSelectionCollectionViewCellIdentifier);
    collectionView->setDataSource(this);
    collectionView->setDelegate(this);
}

int NewListingFeatureGrid::numberOfItems(platform::CollectionView*, int)
{
    return int(m_features.size());
}

platform::CollectionViewCell* NewListingFeatureGrid::cellForItem(
    platform::CollectionView* collectionView, const platform::IndexPath& path)
{
    auto* cell = dynamic_cast<FeatureSelectionCollectionViewCell*>(collectionView->dequeueReusableCell(
        Constants::CellIdentifiers::FeatureSelectionCollectionViewCellIdentifier, path));
    if (!cell || path.item() < 0 || path.item() >= m_features.size())
        return nullptr;
    const EntityFeature feature = m_features.at(path.item());
    const std::shared_ptr<Listing> listing = m_listing ? m_listing() : nullptr;
    // Without a listing the state is empty, which is kept apart from false, the state of a listing
    // that lacks the feature.
    cell->configureForFeature(feature,
        FeatureSelectionCollectionViewCell::State(
            listing ? std::optional<bool>(listing->valueForFeature(feature)) : std::nullopt));
    return cell;
}

void NewListingFeatureGrid::didSelectItem(platform::CollectionView* collectionView, const platform::IndexPath& path)
{
    // Chip and flag are flipped separately, with no reload; they agree because cellForItem set the
    // chip from the flag. The listing is toggled even when no chip is on hand for the path.
    if (auto* cell = dynamic_cast<FeatureSelectionCollectionViewCell*>(collectionView->cellForItem(path)))
        cell->toggle();
    if (path.item() < 0 || path.item() >= m_features.size())
        return;
    if (const std::shared_ptr<Listing> listing = m_listing ? m_listing() : nullptr)
        listing->toggleFeature(m_features.at(path.item()));
}

std::optional<QSizeF> NewListingFeatureGrid::sizeForItem(
    platform::CollectionView*, platform::CollectionViewLayout*, const platform::IndexPath&)
{
    // The same constant as the layout's item size in attach; the two have to change together.
    return UIConstants::MyListings::NewListing::Features::Cell::Size.value();
}
