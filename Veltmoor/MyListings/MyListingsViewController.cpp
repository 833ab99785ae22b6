/*
 * Shows the agent's listings and drafts in one grid and opens the form behind a tapped tile. A
 * reload asks for the listing ids and the drafts side by side, then uses the ids to search for the
 * properties; each answer that succeeds redraws the grid on its own. Tiles run in a fixed order,
 * new-listing tiles first, then listings, then drafts, and tileAt is what the drawing and tapping
 * code asks which kind an index is. A draft saved in the form comes back through a callback and is
 * merged into the grid without another fetch.
 */
#include "Veltmoor/MyListings/MyListingsViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Constants/UIConstantsListing.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/MyListings/EditListingViewController.h"
#include "Veltmoor/MyListings/Listing.h"
#include "Veltmoor/MyListings/MyListingsCollectionViewCell.h"
#include "Veltmoor/MyListings/NewListingContainerViewController.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <cmath>

namespace {

void sortNewestFirst(QList<ListingDraft>& drafts)
{
    // A draft without a time compares as an invalid QDateTime, which Qt orders before all valid
    // ones, so it goes to the end. The stable sort keeps drafts of equal time in the order they
    // had.
    std::stable_sort(drafts.begin(), drafts.end(), [](const ListingDraft& a, const ListingDraft& b) {
        return a.updatedAt.value_or(QDateTime()) > b.updatedAt.value_or(QDateTime());
    });
}

} // namespace

bool MyListingsViewController::offersForms()
{
    // Decides both whether the grid accepts taps and whether didSelectItem acts on them: on a
    // phone neither happens.
    return !DeviceManager::sharedInstance().iPhone();
}

MyListingsViewController::MyListingsViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

void MyListingsViewController::loadView()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    platform::Accessibility::setName(root, QStringLiteral("My listings"));
    // Has to exist before viewDidLoad, where configureCollectionView uses it without a null check.
    m_collectionView = new platform::CollectionView(std::make_unique<platform::CollectionViewFlowLayout>(), root);
    m_collectionView->setBackgroundColor(Qt::white);
    setView(root);
}

void MyListingsViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    // Cell class, data source and delegate are set before anything is requested, so an answer that
    // redraws the grid finds them in place.
    configureCollectionView();
    reloadListings();
}

void MyListingsViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
    if (m_collectionView && view())
        m_collectionView->setFrame(view()->bounds());
    // Comes after the frame is set because the columns are worked out from the collection view's
    // bounds.
    alignColumns();
}

void MyListingsViewController::alignColumns()
{
    // Without a collection view, or with a layout of another kind, flow is null and the grid is
    // left as it is.
    auto* flow = m_collectionView
        ? dynamic_cast<platform::CollectionViewFlowLayout*>(m_collectionView->collectionViewLayout())
        : nullptr;
    if (!flow)
        return;
    const platform::EdgeInsets inset = flow->sectionInset();
    const double width = m_collectionView->bounds().width() - inset.left - inset.right;
    // Whole points for the tiles and the gaps between them: every tile is then as wide as the others and
    // stands exactly under the one above it.
    const double side = std::floor(UIConstants::MyListings::Cell::Size.value().width());
    if (width <= 0 || side <= 0)
        return;
    // Every row keeps the columns' spacing, the last one too: a row spread to the edges beside a row not
    // yet full would put that row's tiles beside their columns.
    const int columns = std::max(1, int(std::floor(width / side)));
    // With 1001 points of width and tiles of 300 there are 3 columns and a gap of floor(101 / 2) =
    // 50, which leaves 1 point over at the end of the row. A single column gets no gap, which also
    // avoids dividing by zero; a grid narrower than one tile still counts as one column.
    const double gap = columns > 1 ? std::floor((width - columns * side) / (columns - 1)) : 0;
    // This runs on each layout pass, so the layout is touched only when the alignment, the gap or
    // the tile side has changed.
    if (flow->lineAlignment() == platform::CollectionViewFlowLayout::LineAlignment::leading
        && flow->minimumInteritemSpacing() == gap && m_tileSide == side)
        return;
    // sizeForItem answers with this side, so it must agree with the item size given to the layout;
    // it is stored first so that a size asked for during the calls below is already the new one.
    m_tileSide = side;
    flow->setItemSize(QSizeF(side, side));
    flow->setLineAlignment(platform::CollectionViewFlowLayout::LineAlignment::leading);
    flow->setMinimumInteritemSpacing(gap);
}

void MyListingsViewController::configureCollectionView()
{
    if (auto* flow = dynamic_cast<platform::CollectionViewFlowLayout*>(m_collectionView->collectionViewLayout())) {
        // Starting values that hold until alignColumns has a width to work with. The line spacing
        // of 0 is not changed afterwards.
        flow->setItemSize(UIConstants::MyListings::Cell::Size.value());
        flow->setMinimumInteritemSpacing(0);
        flow->setMinimumLineSpacing(0);
    }
    // The identifier must be the one cellForItem dequeues with.
    m_collectionView->registerCellClass<MyListingsCollectionViewCell>(
        Constants::CellIdentifiers::MyListingsCollectionViewCellIdentifier);
    // Where a tile opens nothing, none takes a tap.
    m_collectionView->setAllowsSelection(offersForms());
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
}

void MyListingsViewController::fetchListings(
    int page, PropertySortingKey sortKey, std::function<void(APIResponse<SearchResults>)> completionHandler)
{
    // Pages count from 1 and hold 20 entries: page 1 starts at index 0 and page 3 at 40.
    const int startIndex = (page - 1) * 20;
    // The ids are read from the shared manager at the moment of the call, so they have to be
    // stored there first, as reloadListings does.
    APIClient::sharedClient().searchPropertiesByID(
        SearchModelManager::sharedManager().currentPropertyIDs, sortKey, startIndex, std::move(completionHandler));
}

void MyListingsViewController::reloadListings()
{
    // Cleared once per reload, so the requests of one reload raise a single alert between them,
    // while a later reload may raise another.
    m_failureShown = false;
    // Two requests start right away, the ids and the drafts. The property search is added to the
    // count only once there are ids, so with ids the count goes 2, 1, 2 and then down to 0.
    m_pendingLoads = 2;
    QPointer<MyListingsViewController> self(this);
    // The grid names the agent's own listings: their ids come first, and with none there is nothing to ask.
    APIClient::sharedClient().myListingIDs([self](const APIResponse<QList<qint64>>& ids) {
        // The answer can arrive after the controller is gone. The guarded pointer is then null and
        // has to be tested before a member is touched.
        if (!self)
            return;
        --self->m_pendingLoads;
        if (!ids.isSuccess()) {
            self->reportFailure(ids.error());
            return;
        }
        SearchModelManager::sharedManager().currentPropertyIDs = ids.value();
        // The search is counted before it is sent, so the count does not look finished between the
        // two steps.
        if (!ids.value().isEmpty())
            ++self->m_pendingLoads;
        // An empty answer is a success and not a failure: the old listings are cleared and the
        // search is skipped.
        if (ids.value().isEmpty()) {
            self->m_listings.clear();
            if (self->m_collectionView)
                self->m_collectionView->reloadData();
            return;
        }
        self->fetchListings(1, PropertySortingKey::dateAdded, [self](const APIResponse<SearchResults>& answer) {
            if (!self)
                return;
            --self->m_pendingLoads;
            if (!answer.isSuccess()) {
                self->reportFailure(answer.error());
                return;
            }
            // Listings are replaced only on success, so a failed search leaves the earlier ones on
            // the grid.
            self->m_listings = answer.value().properties;
            if (self->m_collectionView)
                self->m_collectionView->reloadData();
        });
    });
    // Runs independently of the ids, so drafts can appear before the listings or when the listings
    // fail, and the other way round.
    APIClient::sharedClient().listingDrafts([self](const APIResponse<QList<ListingDraft>>& answer) {
        if (!self)
            return;
        --self->m_pendingLoads;
        if (!answer.isSuccess()) {
            self->reportFailure(answer.error());
            return;
        }
        self->m_drafts = answer.value();
        sortNewestFirst(self->m_drafts);
        if (self->m_collectionView)
            self->m_collectionView->reloadData();
    });
}

void MyListingsViewController::reportFailure(const platform::Error& error)
{
    // The tiles the grid has stay: a failure never reads as "no listings".
    if (m_failureShown)
        return;
    // Set before the alert goes up, so a second failure of the same reload stops at the check
    // above.
    m_failureShown = true;
    platform::ViewController* presenter = this;
    // Over what is shown now; an alert on its way out takes nothing with it.
    while (presenter->presentedViewController() && !presenter->presentedViewController()->isBeingDismissed())
        presenter = presenter->presentedViewController();
    presenter->present(Constants::FailureAlert(error), true);
}

void MyListingsViewController::draftWasSaved(const ListingDraft& draft)
{
    // Matched by id: a draft saved again replaces its old copy, and an unknown one is added, so a
    // draft does not appear twice.
    const auto same = std::find_if(
        m_drafts.begin(), m_drafts.end(), [&draft](const ListingDraft& kept) { return kept.id == draft.id; });
    if (same != m_drafts.end())
        *same = draft;
    else
        m_drafts.prepend(draft);
    // A replaced draft may carry a newer time, so the order is worked out again before the redraw.
    sortNewestFirst(m_drafts);
    if (m_collectionView)
        m_collectionView->reloadData();
}

MyListingsViewController::Tile MyListingsViewController::tileAt(int item) const
{
    // The ranges follow one another. With 1 new-listing tile, 3 listings and 6 tiles in all, item
    // 0 is new, 1 to 3 are listings, 4 and 5 are drafts, and -1 or 6 is none.
    const int first = newListingTiles();
    if (item < 0)
        return Tile::none;
    if (item < first)
        return Tile::newListing;
    if (item < first + m_listings.size())
        return Tile::listing;
    if (item < numberOfTiles())
        return Tile::draft;
    return Tile::none;
}

int MyListingsViewController::numberOfItems(platform::CollectionView*, int)
{
    return numberOfTiles();
}

platform::CollectionViewCell* MyListingsViewController::cellForItem(
    platform::CollectionView* collectionView, const platform::IndexPath& path)
{
    platform::CollectionViewCell* dequeued = collectionView->dequeueReusableCell(
        Constants::CellIdentifiers::MyListingsCollectionViewCellIdentifier, path);
    auto* cell = dynamic_cast<MyListingsCollectionViewCell*>(dequeued);
    // A cell of another class, or none at all, cannot be configured, so no cell is returned.
    if (!cell)
        return nullptr;
    switch (tileAt(path.item())) {
    case Tile::newListing:
        cell->configureAsNewListingCell();
        break;
    case Tile::listing:
        // The listings start after the new-listing tiles, so their count is taken off the index.
        // An empty pointer is passed over and not dereferenced.
        if (const std::shared_ptr<Property>& listing = m_listings.at(path.item() - newListingTiles()))
            cell->configureForListing(*listing);
        break;
    case Tile::draft:
        // Both groups ahead are taken off: with 1 new-listing tile and 3 listings, item 4 is draft
        // 0.
        cell->configureForDraft(m_drafts.at(path.item() - newListingTiles() - m_listings.size()));
        break;
    case Tile::none:
        break;
    }
    return cell;
}

std::optional<QSizeF> MyListingsViewController::sizeForItem(
    platform::CollectionView*, platform::CollectionViewLayout*, const platform::IndexPath&)
{
    // Until alignColumns has run there is no whole-point side, and the constant size stands in for
    // it.
    if (m_tileSide > 0)
        return QSizeF(m_tileSide, m_tileSide);
    return UIConstants::MyListings::Cell::Size.value();
}

void MyListingsViewController::didSelectItem(platform::CollectionView*, const platform::IndexPath& path)
{
    if (!offersForms())
        return;
    // Counts from the first listing, so it is negative on a new-listing tile, whose case does not
    // use it. Drafts take the number of listings off as well.
    const int item = path.item() - newListingTiles();
    switch (tileAt(path.item())) {
    case Tile::newListing:
        presentNewListing(std::nullopt);
        return;
    case Tile::draft:
        presentNewListing(m_drafts.at(item - m_listings.size()));
        return;
    case Tile::listing: {
        // The form may fail to load from the storyboard; the tap then does nothing.
        EditListingViewController* edit = Storyboard::Instantiate::MyListings::Edit::VC();
        if (!edit)
            return;
        edit->listing = m_listings.at(item);
        NavigationManager::sharedInstance().shouldPresentModalIn(
            new platform::NavigationController(edit), UIConstants::iPad::Modal::EditListing::Frame.value());
        return;
    }
    case Tile::none:
        return;
    }
}

void MyListingsViewController::presentNewListing(const std::optional<ListingDraft>& draft)
{
    NewListingContainerViewController* container = Storyboard::Instantiate::MyListings::New::VC();
    if (!container)
        return;
    // Without a draft the form keeps the listing it created for itself; with one it gets a listing
    // that has the draft's features on and the draft attached.
    if (draft)
        container->newListing = Listing::fromSavedDraft(*draft);
    QPointer<MyListingsViewController> self(this);
    // Set before the form is presented, so its first save is already reported. The guarded pointer
    // lets the form outlive the grid, in which case the report is dropped.
    container->didSaveDraft = [self](const ListingDraft& saved) {
        if (self)
            self->draftWasSaved(saved);
    };
    NavigationManager::sharedInstance().shouldPresentModalIn(
        new platform::NavigationController(container), UIConstants::iPad::Modal::NewListing::Frame.value());
}
