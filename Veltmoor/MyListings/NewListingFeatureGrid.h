#pragma once

#include "Veltmoor/MyListings/EntityFeature.h"
#include "platform/ui/CollectionView.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class Listing;

// The grid of feature chips on the building and the unit step: each chip shows whether the listing
// has its feature, and a tap flips the chip's look and the listing's flag. Without a listing the chips
// still change their look, and nothing else does.
class NewListingFeatureGrid : public platform::CollectionViewDataSource, public platform::CollectionViewDelegate
{
public:
    // `listing` answers the flow's listing now, or none outside a flow.
    NewListingFeatureGrid(QList<EntityFeature> features, std::function<std::shared_ptr<Listing>()> listing);

    // Lays the grid out with centred last rows and the chip size, and fills it.
    void attach(platform::CollectionView* collectionView);
    platform::CollectionView* collectionView() const { return m_collectionView; }
    const QList<EntityFeature>& features() const { return m_features; }

    int numberOfItems(platform::CollectionView*, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView*, const platform::IndexPath& path) override;
    void didSelectItem(platform::CollectionView*, const platform::IndexPath& path) override;
    std::optional<QSizeF> sizeForItem(
        platform::CollectionView*, platform::CollectionViewLayout*, const platform::IndexPath&) override;

private:
    QList<EntityFeature> m_features;
    std::function<std::shared_ptr<Listing>()> m_listing;
    QPointer<platform::CollectionView> m_collectionView;
};
