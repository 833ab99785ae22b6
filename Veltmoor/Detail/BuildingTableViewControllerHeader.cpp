// The building screen's table header and tags row, its share sheet, the header's counters, and the
// photo viewer it opens over the header's photo strip.
#include "Veltmoor/Detail/BuildingTableViewController.h"

#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Constants/UIConstantsListing.h"
#include "Veltmoor/Detail/BuildingTableViewHeader.h"
#include "Veltmoor/Detail/DetailPhotoGallery.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Tags/Tag.h"
#include "Veltmoor/Views/CircleButton.h"
#include "Veltmoor/Views/Misc/UIStackViewSeparator.h"
#include "VeltmoorUtils/DebugLog.h"
#include "platform/core/Localization.h"
#include "platform/services/PhotoGallery.h"
#include "platform/services/Share.h"
#include "platform/ui/StackView.h"

#include <QUrl>

namespace {

bool iPhone()
{
    return DeviceManager::sharedInstance().iPhone();
}

using BuildingGalleryDelegate
    = DetailGalleryDelegate<BuildingTableViewController, Building, &Building::buildingGalleryPhotos>;

} // namespace

// The viewer is held by a shared pointer, so it can outlive this holder. Its delegate belongs to
// the holder and goes with it, so the viewer is cut loose first and cannot call a destroyed
// delegate.
BuildingTableViewController::PhotoViewer::~PhotoViewer()
{
    if (viewer)
        viewer->setDelegate(nullptr);
}

// ---- The table header ----

void BuildingTableViewController::loadTableHeader()
{
    // A local shared pointer keeps one building alive and unchanged for the whole build, even if
    // m_building is replaced while the header's loaders run.
    const std::shared_ptr<Building> shown = m_building;
    if (!shown || !tableView)
        return;
    // A missing value, a zero and a negative number all count as no information. One positive
    // value among the three is enough to keep the basic details block.
    auto positive = [](const std::optional<qint64>& value) { return value && *value > 0; };
    const bool hasBasicInformation
        = positive(shown->yearBuilt) || positive(shown->numUnits) || positive(shown->numStories);
    const double width = BuildingTableViewHeader::headerWidth();
    // The header starts at its full height. The blocks that turn out empty are cut off further
    // down, before the table gets it.
    auto* header = new BuildingTableViewHeader(QRectF(0, 0, width, UIConstants::BuildingTable::Header::Height.value()));
    buildingInfoHeaderView = header;
    header->enclosingViewController = this;
    header->loadPhotoGallery(shown, this);
    // A counter the building has nothing for goes from the header; the loaders attach the counters' taps.
    auto counter
        = [&](bool shownCounter, QPointer<platform::View> view,
              void (BuildingTableViewHeader::*load)(const std::shared_ptr<Building>&, BuildingTableViewController*)) {
              // The chosen loader fills the counter through a member pointer. A counter with
              // nothing to show is taken out instead, and one whose view is already gone is
              // skipped.
              if (shownCounter) {
                  (header->*load)(shown, this);
              } else if (view) {
                  view->setHidden(true);
                  BuildingTableViewHeader::removeView(view);
              }
              return shownCounter;
          };
    // The four calls are joined with |= and not with ||, because each one must run: it loads or
    // removes its own counter. A short-circuiting || would stop at the first counter shown and
    // leave the later ones untouched.
    bool anyCounter = false;
    anyCounter |= counter(
        !shown->historicals.isEmpty(), header->closedSalesView, &BuildingTableViewHeader::loadClosedSalesInformation);
    anyCounter |= counter(shown->activeSalesCount > 0, header->activeListingsView,
        &BuildingTableViewHeader::loadActiveListingsInformation);
    anyCounter |= counter(shown->activeRentalsCount > 0, header->activeRentalsView,
        &BuildingTableViewHeader::loadActiveRentalsInformation);
    anyCounter |= counter(shown->pendingListingsCount > 0, header->pendingSalesView,
        &BuildingTableViewHeader::loadPendingSalesInformation);
    QRectF frame = header->frame();
    // Without any counter the container goes too, and the frame shrinks by its height. The basic
    // details block below works the same way, so a header missing both ends at Height minus
    // DataContainerHeight minus BasicInfoHeight.
    if (!anyCounter) {
        BuildingTableViewHeader::removeView(header->dataContainerView);
        frame.setHeight(frame.height() - UIConstants::BuildingTable::Header::DataContainerHeight);
    }
    if (hasBasicInformation) {
        header->loadBuildingBasicInformationFields(shown);
    } else {
        BuildingTableViewHeader::removeView(header->basicDetailsView);
        frame.setHeight(frame.height() - UIConstants::BuildingTable::Header::BasicInfoHeight);
    }
    // The shortened frame is set before the header is handed to the table, so the table receives
    // it at its final height.
    header->setFrame(frame);
    header->loadBuildingAddressAndNeighborhood(shown, this);
    tableView->setTableHeaderView(header);
    if (platform::StackView* counts = header->listingCountContainer) {
        StackViewSeparator::setSeparatorColor(counts, QColor(Qt::lightGray));
        StackViewSeparator::setSeparatorThickness(counts, 0.5);
        StackViewSeparator::setSeparatorLength(counts, 50);
    }
}

// ---- Tags ----

void BuildingTableViewController::updateTagBubblesContainer()
{
    // Does nothing before the building is there, so a tag change that arrives early is harmless
    // here.
    if (m_building)
        rebuildTagsRow();
}

void BuildingTableViewController::itemTagsDidChange()
{
    // The header is built anew; its photo strip stays on the photo it showed.
    std::optional<QPointF> stripOffset;
    // The offset has to be read before loadTableHeader(), which puts a new header in
    // buildingInfoHeaderView. Without a header or strip it stays empty and nothing is restored.
    if (buildingInfoHeaderView && buildingInfoHeaderView->collectionView)
        stripOffset = buildingInfoHeaderView->collectionView->contentOffset();
    loadTableHeader();
    if (stripOffset && buildingInfoHeaderView && buildingInfoHeaderView->collectionView) {
        // The new strip is laid out first, so that the old offset is applied to content that
        // already has its size.
        buildingInfoHeaderView->layoutIfNeeded();
        buildingInfoHeaderView->collectionView->setContentOffset(*stripOffset);
    }
    updateTagBubblesContainer();
}

void BuildingTableViewController::removeTagWithIdentifier(const QString& identifier)
{
    if (!m_building)
        return;
    // An empty result means there is no changed list to store. The method then stops before it
    // touches the building, sends an update or rebuilds the row.
    const std::optional<TagList> remaining = tagsWithout(m_building->tags(), identifier);
    if (!remaining)
        return;
    // The building gets the new list before the row is rebuilt, because the row is made from the
    // building's tags. Rebuilding first would show the removed tag again.
    m_building->setTags(*remaining);
    updateAPIWithTagList(*remaining);
    // The tags row shows the building's own list, so it loses the tag too.
    updateTagBubblesContainer();
}

void BuildingTableViewController::updateAPIWithTagList(const TagList& list)
{
    updateItemTags(list);
}

// ---- The share sheet ----

AlertController* BuildingTableViewController::shareButtonTapped()
{
    auto* sheet = new AlertController(QStringLiteral("SHARE THIS BUILDING:"), QString(), AlertControllerStyle::alert);
    sheet->setVisualStyle(Constants::sharedAlertVisualStyle());
    sheet->setActionLayout(ActionLayout::vertical);
    // The actions run later, when the user picks one, and the screen may be gone by then. The
    // handlers therefore hold a QPointer, which turns null with the screen, and test it before
    // use.
    QPointer<BuildingTableViewController> self(this);
    sheet->addAction(std::make_shared<AlertAction>(
        QStringLiteral("SEND WITHIN VELTMOOR"), AlertActionStyle::preferred, [self](AlertAction&) {
            if (self)
                self->performSegue(Constants::SegueIdentifier::ShowSharing);
        }));
    sheet->addAction(std::make_shared<AlertAction>(
        QStringLiteral("OTHER SHARING OPTIONS"), AlertActionStyle::normal, [self](AlertAction&) {
            if (self)
                self->shareWithOtherOptions();
        }));
    sheet->addAction(
        std::make_shared<AlertAction>(QStringLiteral("CANCEL"), AlertActionStyle::destructive, AlertAction::Handler()));
    present(sheet, true);
    return sheet;
}

// A slug such as "a/b c" becomes "a%2Fb%20c", so its slash does not add a path step. The encoded
// bytes are plain ASCII, which is why reading them as Latin-1 loses nothing.
QString BuildingTableViewController::localBuildingLink(const QString& slug)
{
    // The slug is the server's text: encoded once, so no character of it can change the link's shape.
    return APIClient::rootURL() + QStringLiteral("/results#building/")
        + QString::fromLatin1(QUrl::toPercentEncoding(slug));
}

void BuildingTableViewController::shareWithOtherOptions()
{
    if (!m_building)
        return;
    const QString key = QStringLiteral("Check out this building on Veltmoor!");
    QString text = platform::localized(key, key);
    // A building without a slug is still shared, with the greeting alone and no link line under
    // it.
    if (m_building->slug)
        text += u'\n' + localBuildingLink(*m_building->slug);
    // The sharing content is anchored at the share button, or at the whole view while there is no
    // button.
    presentSharingContent(sharingContent(text, m_building->thumbImage()),
        sharingButton ? static_cast<QWidget*>(sharingButton) : view());
}

// ---- The header's counters ----

void BuildingTableViewController::closedSalesViewTapped()
{
    if (!tableView)
        return;
    const int section = int(Section::historicals);
    // A header kept from an earlier viewForHeader() call is reused. It is toggled only if the
    // section is folded, since a toggle on an open section would fold it just when its sales are
    // asked for.
    if (historicalsHeader) {
        if (collapsedSections.contains(section))
            historicalsHeader->toggle();
        scroll(platform::IndexPath(section, 0), true);
        return;
    }
    // No header yet: the table's own header for the section opens it (it starts folded).
    auto* header = dynamic_cast<CollapsibleHeader*>(viewForHeader(tableView, section));
    // viewForHeader() returns null for a section that is not active, and then there is nothing to
    // open. When it does make a header it also keeps it in historicalsHeader, so the next tap
    // takes the branch above.
    if (!header)
        return;
    header->toggle();
    scroll(platform::IndexPath(section, platform::IndexPath::notFound), true);
}

void BuildingTableViewController::activeSalesViewTapped()
{
    if (!m_building || m_building->activeListings.isEmpty())
        return;
    // With active listings the switch's first segment is always the active one.
    changeSubSection(int(Subsection::active));
    // numberOfSections() leaves out the teaser sections while there are no preview listings, so
    // the section is checked before scrolling to a row in it.
    if (tableView && tableView->numberOfSections() > int(Section::teaserTitle)
        && numberOfRows(tableView, int(Section::teaserTitle)) > 0)
        scroll(platform::IndexPath(int(Section::teaserTitle), 0), true);
}

// ---- The photo viewer ----

void BuildingTableViewController::galleryTapped()
{
    if (!m_building || !buildingInfoHeaderView || !buildingInfoHeaderView->collectionView)
        return;
    const std::optional<int> page = PhotoStripPaging::shownPage(buildingInfoHeaderView->collectionView);
    if (!page)
        return;
    const int count = int(m_building->buildingGalleryPhotos.size());
    // The strip's pages and the photos are numbered separately, so the page is translated first,
    // and photo 0 stands in when no photo matches. photoGalleryDidNavigate() translates the other
    // way.
    const int start = PhotoStripPaging::photoForPage(*page, count).value_or(0);

    // A new viewer replaces one kept from before; the old one tells nobody any more.
    if (m_photoViewer.viewer)
        m_photoViewer.viewer->setDelegate(nullptr);
    auto delegate = std::make_unique<BuildingGalleryDelegate>(this, m_building);
    std::shared_ptr<platform::services::PhotoGallery> viewer = DetailPhotoGallery::makeViewer(delegate.get());
    m_photoViewer.viewer = viewer;
    // This assignment destroys the previous delegate, which is why the old viewer was detached
    // above. Moving the pointer leaves the new delegate at the same address, so the raw pointer
    // given to makeViewer() stays valid.
    m_photoViewer.delegate = std::move(delegate);
    // The building refers to the viewer as well, until photoGalleryDidDismiss() resets it.
    m_building->photosViewController = viewer;
    m_galleryShown = true;
    viewer->show(static_cast<BuildingGalleryDelegate*>(m_photoViewer.delegate.get()), start, view());
}

std::optional<QString> BuildingTableViewController::photoGalleryTitle(int index, int count) const
{
    // The index counts from zero and the title from one: index 0 of 12 photos reads "1 of 12".
    return QStringLiteral("%1 of %2").arg(index + 1).arg(count);
}

double BuildingTableViewController::photoGalleryMaximumZoomScale(int) const
{
    return 10;
}

QWidget* BuildingTableViewController::photoGalleryCaptionView(int)
{
    DebugLog::line(QStringLiteral("captionViewForPhoto"));
    return new QWidget;
}

QWidget* BuildingTableViewController::photoGalleryLoadingView(int)
{
    DebugLog::line(QStringLiteral("loadingViewForPhoto"));
    return nullptr;
}

QWidget* BuildingTableViewController::photoGalleryReferenceView(int)
{
    DebugLog::line(QStringLiteral("referenceViewForPhoto"));
    // The strip the viewer was opened from is the reference for any photo; the result is null once
    // the header is gone.
    return buildingInfoHeaderView ? buildingInfoHeaderView->collectionView.data() : nullptr;
}

void BuildingTableViewController::photoGalleryDidNavigate(int index)
{
    DebugLog::line(QStringLiteral("Did Navigate To Photo: ExamplePhoto %1 identifier: %2").arg(index + 1).arg(index));
    const int count = m_building ? int(m_building->buildingGalleryPhotos.size()) : 0;
    // With no photos there is no page to work out, so the count is checked before pageForPhoto()
    // is called.
    if (!buildingInfoHeaderView || !buildingInfoHeaderView->collectionView || count < 1)
        return;
    // The strip follows the viewer, so that it stands on the same photo when the viewer closes. It
    // jumps without animation.
    buildingInfoHeaderView->collectionView->scrollToItem(
        platform::IndexPath(0, PhotoStripPaging::pageForPhoto(index, count)),
        platform::CollectionView::ScrollPosition::centeredHorizontally, false);
}

bool BuildingTableViewController::photoGalleryHandleActionButton(int index)
{
    if (!m_building)
        return false;
    // The completion may come after the screen is gone, hence the guarded pointer. It carries no
    // activity type, so the log line ends in "nil".
    QPointer<BuildingTableViewController> self(this);
    return DetailPhotoGallery::shareOnTablet(
        m_building->buildingGalleryPhotos, index, m_photoViewer.viewer, [self] {
            if (self)
                self->photoGalleryActionCompleted(std::nullopt);
        });
}

void BuildingTableViewController::photoGalleryActionCompleted(const std::optional<QString>& activityType)
{
    DebugLog::line(QStringLiteral("Action Completed With Activity Type: ") + activityType.value_or(QStringLiteral("nil")));
}

void BuildingTableViewController::photoGalleryWillDismiss()
{
    DetailPhotoGallery::restoreOrientation();
    DebugLog::line(QStringLiteral("Will dismiss Photo Viewer: PhotoGallery"));
}

void BuildingTableViewController::photoGalleryDidDismiss()
{
    DebugLog::line(QStringLiteral("Did dismiss Photo Viewer: PhotoGallery"));
    // Only the flag and the building's reference are cleared. m_photoViewer keeps the viewer and
    // its delegate until the next galleryTapped() replaces them or the holder is destroyed.
    m_galleryShown = false;
    if (m_building)
        m_building->photosViewController.reset();
}
