#include "Veltmoor/MyListings/NewListingFeatureGrid.h"

#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/UIConstantsListing.h"
#include "Veltmoor/MyListings/Listing.h"
#include "Veltmoor/Search/FeatureSelectionCollectionViewCell.h"
#include "Veltmoor/Views/FlowLayout/LastRowCenteredLayout.h"

NewListingFeatureGrid::NewListingFeatureGrid(
    QList<EntityFeature> features, std::function<std::shared_ptr<Listing>()> listing)
    : m_features(std::move(features))
    , m_listing(std::move(listing))
{
}

void NewListingFeatureGrid::attach(platform::CollectionView* collectionView)
{
    m_collectionView = collectionView;
    auto layout = std::make_unique<LastRowCenteredLayout>();
    layout->setItemSize(UIConstants::MyListings::NewListing::Features::Cell::Size.value());
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    collectionView->setCollectionViewLayout(std::move(layout));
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
    cell->configureForFeature(feature,
        FeatureSelectionCollectionViewCell::State(
            listing ? std::optional<bool>(listing->valueForFeature(feature)) : std::nullopt));
    return cell;
}

void NewListingFeatureGrid::didSelectItem(platform::CollectionView* collectionView, const platform::IndexPath& path)
{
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
    return UIConstants::MyListings::NewListing::Features::Cell::Size.value();
}
