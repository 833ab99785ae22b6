#pragma once

#include "Veltmoor/MyListings/ListingDraft.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/Search/PropertySortingKey.h"
#include "Veltmoor/Search/SearchResults.h"
#include "platform/ui/CollectionView.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class Property;

// The agent's own listings as a grid of tiles: first the tile that starts a new listing, then the
// listings the agent lists on the market, then the agent's saved drafts, newest change first. On the
// tablet a listing's tile opens it in the edit screen and a draft's tile reopens the new-listing flow on
// it, each as a modal of the shell. The phone has neither form: its grid shows the listings and drafts to
// read, without the new-listing tile, and no tile takes a tap.
class MyListingsViewController : public VeltmoorViewController,
                                 private platform::CollectionViewDataSource,
                                 private platform::CollectionViewDelegate
{
    Q_OBJECT

public:
    explicit MyListingsViewController(QObject* parent = nullptr);

    platform::CollectionView* myListingsCollectionView() const { return m_collectionView; }
    const QList<std::shared_ptr<Property>>& myListingsCollectionViewDataSourceArray() const { return m_listings; }
    const QList<ListingDraft>& drafts() const { return m_drafts; }

    // One page of the listings named by SearchModelManager::currentPropertyIDs.
    virtual void fetchListings(int page = 1, PropertySortingKey sortKey = PropertySortingKey::dateAdded,
        std::function<void(APIResponse<SearchResults>)> completionHandler = {});
    // Asks again for the agent's listing ids, the listings and the drafts.
    void reloadListings();
    // A draft the new-listing flow has just stored takes its place among the tiles.
    void draftWasSaved(const ListingDraft& draft);

    // What a tile shows, by item: the new-listing tile, a listing or a draft.
    enum class Tile { newListing, listing, draft, none };
    Tile tileAt(int item) const;
    int numberOfTiles() const { return newListingTiles() + int(m_listings.size() + m_drafts.size()); }
    // Whether the tiles open the listing forms: on the tablet, which has them.
    static bool offersForms();
    // Requests of the last load still unanswered.
    int pendingLoads() const { return m_pendingLoads; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    virtual void configureCollectionView();

private:
    int numberOfItems(platform::CollectionView*, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView*, const platform::IndexPath& path) override;
    void didSelectItem(platform::CollectionView*, const platform::IndexPath& path) override;
    std::optional<QSizeF> sizeForItem(
        platform::CollectionView*, platform::CollectionViewLayout*, const platform::IndexPath&) override;

    // The new-listing tile ahead of the others: one where the forms open, none on the phone.
    static int newListingTiles() { return offersForms() ? 1 : 0; }
    void alignColumns();
    void reportFailure(const platform::Error& error);
    void presentNewListing(const std::optional<ListingDraft>& draft);

    QPointer<platform::CollectionView> m_collectionView;
    QList<std::shared_ptr<Property>> m_listings;
    QList<ListingDraft> m_drafts;
    // A failure is told once for one load, whichever of its requests fails first.
    bool m_failureShown = false;
    int m_pendingLoads = 0;
    // The tiles' side in whole points, once the grid knows its width.
    double m_tileSide = 0;
};
