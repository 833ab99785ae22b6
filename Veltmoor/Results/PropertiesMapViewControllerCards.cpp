// The results map's card strip on the phone: opening and closing it, its pages of 20 listings by
// identifier, the card sort, and the strip's data source.

#include "Veltmoor/Results/PropertiesMapViewController.h"

#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/ListingViewModel.h"
#include "Veltmoor/Results/MapPropertyItem.h"
#include "Veltmoor/Results/PropertyMapAnnotationView.h"
#include "Veltmoor/Results/PropertyMapClusteredAnnotationView.h"
#include "Veltmoor/Results/SelectedPropertyCollectionViewCell.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/SearchResults.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "platform/core/Dispatch.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "platform/ui/CollectionViewLayoutAttributes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Stands for a page that is refused before any request is sent: retrievePage hands it to the
// completion when the page is out of range or there is no current search, so callers handle it
// exactly like a failed answer.
platform::Error pageRefusal()
{
    return platform::Error(ListingViewModel::retrieveErrorDomain, 0);
}

} // namespace

void PropertiesMapViewController::updateResultsCount(int count)
{
    currentListingsCount = count;
    updateFloatingButtonForSort(std::nullopt, false);
}

void PropertiesMapViewController::updateFloatingButtonForSort(std::optional<PropertySortingKey> sort, bool)
{
    // The sort shown is the one passed in, else the cards' own sort, else the search manager's
    // current sort. The same fallback decides the sort in retrievePage, so the button and the
    // loaded cards agree. The second parameter has no effect here.
    const PropertySortingKey key
        = sort.value_or(currentSort.value_or(SearchModelManager::sharedManager().currentSort()));
    // Held weakly because the block looks at the bar again when the transition runs it.
    QPointer<ListingTopView> bar = topView();
    platform::AnimationOptions options;
    options.transition = platform::TransitionStyle::crossDissolve;
    platform::transition(bar, 0.25, options, [bar, key] {
        if (bar)
            bar->setSortingText(PropertySorting::sortText(key));
    });
}

// Raising the serial is what makes an answer stale, and cancelling the handle comes on top of
// that. A caller that starts a new request afterwards takes a further number: with the serial at
// 7, cancelling gives 8 and the next request runs as 9, so an answer carrying 7 is dropped in
// cardsArrived.
void PropertiesMapViewController::cancelCardRequest()
{
    // Whatever answer is still out is no longer current.
    ++m_cardsSerial;
    if (searchPropertiesByIDRequest) {
        searchPropertiesByIDRequest->cancel();
        searchPropertiesByIDRequest.reset();
    }
}

// The first page is requested from the completion of the hide. With no strip showing, that
// completion runs at once; otherwise it runs after the closing animation, so the old cards are
// gone before new ones can arrive.
void PropertiesMapViewController::openAnnotationDetailWithCards()
{
    // The group opened last is the one whose cards show.
    cancelCardRequest();
    QPointer<PropertiesMapViewController> self(this);
    hideSelectedItemsCollectionView([self](bool) {
        if (!self)
            return;
        // The paging state goes back to page 1 before the request, since loadPage counts on from
        // page and a former group may have ended with loading switched off.
        self->shouldTryToLoadNewPage = true;
        self->isLoading = true;
        self->page = 1;
        const quint64 serial = ++self->m_cardsSerial;
        self->retrievePage(1, std::nullopt, [self, serial](APIResponse<SearchResults> response) {
            if (self)
                self->cardsArrived(serial, response, true);
        });
    });
}

// Takes in the answers for a newly opened group and for later pages; changeSort handles its own
// first page. The serial is compared before anything is touched, so a stale answer does not even
// end the loading state, which by then belongs to a newer request.
void PropertiesMapViewController::cardsArrived(quint64 serial, const APIResponse<SearchResults>& response, bool firstPage)
{
    if (serial != m_cardsSerial)
        return; // overtaken: a newer group, sort or the strip's closing decides what shows
    if (!response.isSuccess()) {
        // After a failure no further page is tried until a group is opened or the sort is changed.
        // Cards already loaded stay in place, and a first page that fails does not reveal the
        // strip.
        shouldTryToLoadNewPage = false;
        finishLoading();
        return;
    }
    const SearchResults& results = response.value();
    rememberPinNames(results.properties);
    if (firstPage) {
        // The page count comes from the first page and limits the later ones through
        // canRetrievePage.
        setTotalPages(results.totalPages);
        selectedPropertyModels = results.properties;
        Property::preloadMainImagesForPropertyList(selectedPropertyModels);
        selectedPropertiesCollectionView->reloadData();
        revealSelectedItemsCollectionView();
    } else {
        Property::preloadMainImagesForPropertyList(results.properties);
        // The row numbers follow from the count before appending: with 20 cards loaded, a page of
        // 20 gets rows 20 to 39. The models are appended before insertItems because the collection
        // asks numberOfItems during the update and must find the new total there.
        const int start = int(selectedPropertyModels.size());
        QList<platform::IndexPath> paths;
        for (int i = 0; i < results.properties.size(); ++i) {
            selectedPropertyModels.append(results.properties.at(i));
            paths.append(platform::IndexPath(0, start + i));
        }
        selectedPropertiesCollectionView->performBatchUpdates(
            [this, paths] { selectedPropertiesCollectionView->insertItems(paths); });
    }
    finishLoading();
}

// Does nothing while the strip is showing. The visible flag is set before the animations start, so
// the end of an earlier hide that is still running sees it and does not hide the strip again.
void PropertiesMapViewController::revealSelectedItemsCollectionView()
{
    if (selectedPropertiesCollectionViewIsVisible)
        return;
    selectedPropertiesCollectionView->setHidden(false);
    selectedPropertiesCollectionViewIsVisible = true;
    UIViewExtension::animateYOffsetAndAlpha(topView(), true);
    view()->bringSubviewToFront(selectedPropertiesCollectionView);
    selectedPropertiesCollectionViewBottomConstraint = stripShownBottom;
    selectedPropertiesCollectionView->setAlpha(0);
    QPointer<PropertiesMapViewController> self(this);
    platform::animate(UIConstants::panelRevealAnimationSpeed, [self] {
        if (self)
            self->selectedPropertiesCollectionView->setAlpha(1);
    });
    platform::AnimationOptions easeOut;
    easeOut.curve = platform::AnimationCurve::easeOut;
    platform::animateSpring(UIConstants::panelRevealAnimationSpeed * 2, 0, 0.7, 0, easeOut, [self] {
        if (!self)
            return;
        // The bottom distance is a plain number that moves nothing by itself. Forcing the layout
        // inside the spring block is what turns the change into an animated movement.
        self->view()->setNeedsLayout();
        self->view()->layoutIfNeeded();
    });
}

// The completion gets false when there was nothing to hide and true when the closing animation has
// ended. The false path returns before cancelCardRequest, so a caller that must drop a pending
// first page while the strip is still hidden cancels it itself, as openAnnotationDetailWithCards
// does.
void PropertiesMapViewController::hideSelectedItemsCollectionView(std::function<void(bool)> completion)
{
    if (!selectedPropertiesCollectionViewIsVisible) {
        if (completion)
            completion(false);
        return;
    }
    cancelCardRequest();
    selectedPropertiesCollectionViewIsVisible = false;
    selectedPropertiesCollectionViewBottomConstraint = stripHiddenBottom;
    selectedPropertiesCollectionView->setAlpha(1);
    QPointer<PropertiesMapViewController> self(this);
    platform::animate(
        UIConstants::panelRevealAnimationSpeed,
        [self] {
            if (!self)
                return;
            self->selectedPropertiesCollectionView->setAlpha(0);
            self->view()->setNeedsLayout();
            self->view()->layoutIfNeeded();
        },
        [self, completion](bool) {
            if (self) {
                self->selectedPropertiesCollectionView->setContentOffset(QPointF(0, 0), false);
                self->view()->layoutIfNeeded();
                // A strip shown again meanwhile stays.
                if (!self->selectedPropertiesCollectionViewIsVisible)
                    self->selectedPropertiesCollectionView->setHidden(true);
            }
            // Runs even if the controller has gone meanwhile, so a completion has to check its own
            // weak pointer.
            if (completion)
                completion(true);
        });
}

void PropertiesMapViewController::hideSelectionAndPropertyCards()
{
    if (!selectedPropertiesCollectionViewIsVisible)
        return;
    QPointer<PropertiesMapViewController> self(this);
    // The work is posted to the main queue, so the strip may have been closed by the time it runs;
    // hideSelectedItemsCollectionView checks the flag again for that case.
    platform::dispatchMain(this, [self] {
        if (!self)
            return;
        UIViewExtension::animateYOffsetAndAlpha(self->topView(), false);
        self->removeSelectionFromAllAnnotations();
        self->hideSelectedItemsCollectionView();
    });
}

// Resets only the look of the two views. The pointers to them are kept, and a view already
// destroyed reads as null and is skipped.
void PropertiesMapViewController::removeSelectionFromAllAnnotations()
{
    if (m_selectedClusteredAnnotationView)
        m_selectedClusteredAnnotationView->showAsNormal();
    if (m_selectedAnnotationView)
        m_selectedAnnotationView->showAsNormal();
}

bool PropertiesMapViewController::canRetrievePage(qint64 pageNumber) const
{
    // Page 1 passes whatever the total is, because its answer is what brings the total. With a
    // total of 3, pages 2 and 3 pass while 0 and 4 do not. Until a total is stored the limit is
    // the largest qint64.
    return pageNumber == 1 || (pageNumber >= 2 && pageNumber <= m_totalPages);
}

// Settles the sort, then sends the request through fetch. The two refusals call the completion
// before this method returns, so callers must have their serial and paging state set before
// calling.
void PropertiesMapViewController::retrievePage(
    int pageNumber, std::optional<PropertySortingKey> sorting, PageCompletion completion)
{
    if (!canRetrievePage(pageNumber)) {
        completion(APIResponse<SearchResults>::error(pageRefusal()));
        return;
    }
    const PropertySortingKey key = sorting.value_or(currentSort.value_or(SearchModelManager::sharedManager().currentSort()));
    // The resolved sort becomes the cards' own, so later pages continue in the same order even if
    // the search manager's sort changes. A page out of range returns earlier and leaves it
    // untouched.
    currentSort = key;
    if (!SearchModelManager::sharedManager().currentSearchModel()) {
        // No search: refused at once, so the paging state does not wait for an answer that never comes.
        completion(APIResponse<SearchResults>::error(pageRefusal()));
        return;
    }
    const std::shared_ptr<Region> region = Region::sharedInstance();
    // The request waits until the region has been initialized when it holds no cities. The result
    // flag is ignored, so the fetch goes ahead either way, with the key resolved before the wait.
    if (!region || region->citiesCount() == 0) {
        QPointer<PropertiesMapViewController> self(this);
        Region::initializeRegion([self, pageNumber, key, completion](bool) {
            if (self)
                self->fetch(pageNumber, key, completion);
        });
        return;
    }
    fetch(pageNumber, key, std::move(completion));
}

void PropertiesMapViewController::fetch(int pageNumber, std::optional<PropertySortingKey> sortKey, PageCompletion completion)
{
    // Pages count from 1 and the service is given a listing index: at 20 listings a page, page 1
    // starts at 0 and page 3 at 40.
    const int fromIndex = (pageNumber - 1) * Constants::Properties::PageSize;
    QPointer<PropertiesMapViewController> self(this);
    searchPropertiesByIDRequest = APIClient::sharedClient().searchPropertiesByID(selectedPropertyIDs(),
        sortKey.value_or(PropertySortingKey::dateAdded), fromIndex,
        [self, completion](APIResponse<SearchResults> response) {
            // If the controller is gone the completion is not called at all.
            if (!self)
                return;
            completion(response);
            self->searchPropertiesByIDRequest.reset();
        });
}

// The argument is ignored; the next page follows from the controller's own counter. Going past the
// last page switches further loading off.
void PropertiesMapViewController::loadPage(int)
{
    const int next = page + 1;
    if (!canRetrievePage(next)) {
        shouldTryToLoadNewPage = false;
        return;
    }
    page = next;
    isLoading = true;
    // The current serial is reused, not raised, because a later page belongs to the list already
    // showing. Opening another group, changing the sort or closing the strip raises it, and this
    // page is then dropped instead of being appended to the wrong cards.
    const quint64 serial = m_cardsSerial;
    QPointer<PropertiesMapViewController> self(this);
    retrievePage(next, currentSort.value_or(SearchModelManager::sharedManager().currentSort()),
        [self, serial](APIResponse<SearchResults> response) {
            if (self)
                self->cardsArrived(serial, response, false);
        });
}

void PropertiesMapViewController::scrollViewDidScroll(platform::ScrollView* scrollView)
{
    // Measured along the strip's sideways extent by the paging base.
    InfiniteCollectionViewContainingViewController::scrollViewDidScroll(scrollView);
}

std::optional<double> PropertiesMapViewController::cardOffset(int card) const
{
    platform::CollectionView* strip = selectedPropertiesCollectionView;
    if (!strip)
        return std::nullopt;
    const std::optional<platform::CollectionViewLayoutAttributes> place
        = strip->layoutAttributesForItem(platform::IndexPath(0, card));
    if (!place)
        return std::nullopt;
    const double width = strip->bounds().width();
    // Not below zero, so the clamp keeps a valid range when the cards are narrower than the strip.
    const double furthest = std::max(0.0, strip->contentSize().width() - width);
    // For a strip 400 wide with content 1000 wide, the furthest offset is 600. A card centred at
    // 500 gives 300, one at 100 gives -100 and becomes 0, and one at 950 gives 750 and becomes
    // 600.
    return std::clamp(place->frame.center().x() - width / 2, 0.0, furthest);
}

namespace {

// The card whose centred offset is nearest `offset`.
int nearestCard(const PropertiesMapViewController& screen, int cards, double offset)
{
    int nearest = 0;
    double best = std::numeric_limits<double>::max();
    for (int card = 0; card < cards; ++card) {
        // Cards without a layout are passed over, and on a tie the earlier card wins. If none has
        // a layout the result is 0.
        if (const std::optional<double> at = screen.cardOffset(card); at && std::abs(*at - offset) < best) {
            best = std::abs(*at - offset);
            nearest = card;
        }
    }
    return nearest;
}

} // namespace

void PropertiesMapViewController::scrollViewWillEndDragging(
    platform::ScrollView* scrollView, QPointF velocity, QPointF* targetOffset)
{
    if (scrollView != selectedPropertiesCollectionView || !targetOffset)
        return;
    const int cards = selectedPropertiesCollectionView->numberOfItems(0);
    if (cards <= 0)
        return;
    // Where the swipe would have carried the strip, as a card; a flick that would not leave the card it was
    // let go over still turns to the next in its direction, and none goes further than that one.
    const int released = nearestCard(*this, cards, scrollView->contentOffset().x());
    int card = nearestCard(*this, cards, targetOffset->x());
    // Let go over card 2 at a velocity of 0.5 with the target still nearest card 2, the strip
    // turns to card 3. A harder swipe aimed at card 5 is brought back to 3 by the clamp below,
    // which also keeps a backward flick on card 0 at 0.
    if (card == released && std::abs(velocity.x()) > 0.3)
        card += velocity.x() > 0 ? 1 : -1;
    card = std::clamp(card, std::max(0, released - 1), std::min(cards - 1, released + 1));
    if (const std::optional<double> at = cardOffset(card))
        targetOffset->setX(*at);
}

void PropertiesMapViewController::changeSort(PropertySortingKey key)
{
    showSortPanel(false);
    const PropertySortingKey current = currentSort.value_or(SearchModelManager::sharedManager().currentSort());
    if (key == current)
        return;
    // Kept as an optional beside current: if no card sort had been chosen, restoring the empty
    // value lets the cards follow the search manager's sort again, while the button needs the
    // actual key.
    const std::optional<PropertySortingKey> previous = currentSort;
    // Must be set before retrievePage, which is called without a sort and reads this one.
    currentSort = key;
    updateFloatingButtonForSort(key, false);
    cancelCardRequest();
    shouldTryToLoadNewPage = true;
    isLoading = true;
    page = 1;
    const quint64 serial = ++m_cardsSerial;
    QPointer<PropertiesMapViewController> self(this);
    retrievePage(1, std::nullopt, [self, serial, previous, current](APIResponse<SearchResults> response) {
        if (!self || serial != self->m_cardsSerial)
            return;
        if (!response.isSuccess()) {
            // The cards keep their order, so the sort they were loaded in stays the one in force.
            self->currentSort = previous;
            self->updateFloatingButtonForSort(current, false);
            self->shouldTryToLoadNewPage = false;
            self->finishLoading();
            return;
        }
        const SearchResults& results = response.value();
        self->setTotalPages(results.totalPages);
        self->selectedPropertyModels = results.properties;
        platform::CollectionView* strip = self->selectedPropertiesCollectionView;
        if (!self->selectedPropertyModels.isEmpty())
            strip->scrollToItem(platform::IndexPath(0, 0), platform::CollectionView::ScrollPosition::centeredHorizontally, true);
        platform::AnimationOptions options;
        options.transition = platform::TransitionStyle::crossDissolve;
        platform::transition(strip, 0.4, options, [self] {
            if (self)
                self->selectedPropertiesCollectionView->reloadData();
        });
        Property::preloadMainImagesForPropertyList(self->selectedPropertyModels);
        self->finishLoading();
    });
}

// ---- The strip's data source and delegate

int PropertiesMapViewController::numberOfItems(platform::CollectionView*, int)
{
    return int(selectedPropertyModels.size());
}

platform::CollectionViewCell* PropertiesMapViewController::cellForItem(
    platform::CollectionView* collection, const platform::IndexPath& path)
{
    auto* card = dynamic_cast<SelectedPropertyCollectionViewCell*>(collection->dequeueReusableCell(cardIdentifier, path));
    if (!card)
        return nullptr;
    card->contentView()->setBorderColor(QColor(Qt::lightGray));
    card->contentView()->setBorderWidth(0.5);
    // A row without a listing, either past the end of the models or holding a null pointer, shows
    // the loading look.
    if (path.row < selectedPropertyModels.size() && selectedPropertyModels.at(path.row)) {
        card->setUpAppearanceForProperty(*selectedPropertyModels.at(path.row));
        if (!card->addressLabel->text().isEmpty())
            card->setAccessibilityIdentifier(QStringLiteral("Cell: ") + card->addressLabel->text());
    } else {
        card->showLoading();
        card->setAccessibilityIdentifier(QStringLiteral("Cell: loading..."));
    }
    return card;
}

void PropertiesMapViewController::didSelectItem(platform::CollectionView*, const platform::IndexPath& path)
{
    if (!m_rootViewController || path.row >= selectedPropertyModels.size())
        return;
    // The pointer is copied before the selection is left, since that takes the cards away and the
    // segue still needs the listing.
    const std::shared_ptr<Property> listing = selectedPropertyModels.at(path.row);
    // The phone shell opens the listing, so this screen's own segue preparation does not run.
    leaveSelectionForListing();
    m_rootViewController->performSegue(Constants::SegueIdentifier::ShowPropertyInfo, QVariant::fromValue(listing));
}
