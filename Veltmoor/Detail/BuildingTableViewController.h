#pragma once

#include "Veltmoor/App/CoachMarksController.h"
#include "Veltmoor/Calculator/ValuationCell.h"
#include "Veltmoor/Detail/AboutCell.h"
#include "Veltmoor/Detail/BaseListingDetailViewController.h"
#include "Veltmoor/Detail/BuildingRulesTableViewCell.h"
#include "Veltmoor/Detail/HistoricalTransactionPopoverCell.h"
#include "Veltmoor/Detail/HistoricalTransactionTableViewCell.h"
#include "Veltmoor/Detail/InfoHeaderCollectionViewDataSource.h"
#include "Veltmoor/Detail/ListingPreviewSearchView.h"
#include "Veltmoor/Detail/MoreInfoAndAmenityCell.h"
#include "Veltmoor/Detail/SimilarListingTableViewCell.h"
#include "Veltmoor/Detail/SortPanelCollectionViewController.h"
#include "Veltmoor/Detail/StationsTableViewCell.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/People/BuildingContactTableViewCell.h"
#include "Veltmoor/Views/Cells/ShowMoreTableViewCell.h"
#include "Veltmoor/Views/CollapsibleHeader.h"
#include "Veltmoor/Views/EmptyScreen.h"
#include "Veltmoor/Views/Misc/Dimmable.h"
#include "platform/core/NotificationCenter.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

namespace platform {
class ImageView;
class StoryboardSegue;
struct Notification;
namespace services {
class PhotoGallery;
class PhotoGalleryDelegate;
} // namespace services
} // namespace platform
class AlertController;
class Building;
class BuildingTableViewHeader;
class ChartBaseModel;
class CircleButton;
class InfoTableViewHeaderView;
class Property;
class ShortContact;

// The building detail screen: one building as a table of thirteen sections at fixed indexes under a
// header of photos, title lines, basic facts and listing figures, with a floating share button. It
// opens either on a building its creator already holds or on an identifier, which it then loads under
// the progress HUD; a load that failed shows the offline panel with a reload button and runs again
// when the network returns or the application becomes active.
class BuildingTableViewController : public BaseListingDetailViewController,
                                    public BaseListingDetailViewControllerDelegate,
                                    public Dimmable,
                                    public OnboardingProtocol,
                                    public platform::CoachMarksControllerDataSource,
                                    public platform::TableViewDataSource,
                                    public platform::TableViewDelegate,
                                    public CollapsibleHeaderDelegate,
                                    public EmptyScreenButtonDelegate,
                                    public AboutCellDelegate,
                                    public FeaturesAndAmenityCellDelegate,
                                    public MoreInfoItemsCellDelegate,
                                    public StationsCellDelegate,
                                    public SimilarListingTableViewCellDelegate,
                                    public ShowMoreTableViewCellDelegate,
                                    public BuildingContactTableViewCellDelegate,
                                    public BuildingRulesTableViewCellDelegate,
                                    public ValuationCellDelegate,
                                    public HistoricalTransactionTableViewCellDelegate,
                                    public HistoricalTransactionPopoverCellDelegate,
                                    public ListingPreviewSearchViewDelegate,
                                    public SortPanelCollectionViewControllerDelegate
{
    Q_OBJECT

public:
    // The table's sections; a section's index is its raw value, shown or not.
    enum class Section : int {
        tagsContainer = 0,
        buildingArea,
        buildingAbout,
        buildingFeaturesAndAmenities,
        buildingAndLot,
        managementAndContacts,
        buildingRules,
        valuation,
        station,
        historicals,
        buildingCharts,
        teaserTitle,
        teaser,
    };
    // Found once by reading raw values up from 0 until one names no section.
    static int sectionCount();
    static std::optional<Section> sectionFromRawValue(int rawValue);
    static QString reuseIdentifier(Section section);

    // Which half of the building's listings the teaser shows; the raw value is the switch's segment.
    enum class Subsection : int { active = 0, past = 1 };
    static Subsection toggled(Subsection subsection)
    {
        return subsection == Subsection::active ? Subsection::past : Subsection::active;
    }

    static constexpr double leastHeight = 2.2250738585072014e-308;
    // How long the HUD stays after the answer at least.
    static constexpr double loadingScreenMinimumTimoutDuration = 0.75;

    explicit BuildingTableViewController(QObject* parent = nullptr);
    ~BuildingTableViewController() override;

    // ---- State (set by the creator: buildingId or preFetchedBuilding before the view loads) ----
    QPointer<platform::ViewController> parentVC;
    std::optional<int> buildingId;
    const std::shared_ptr<Building>& building() const { return m_building; }
    // Every assignment, even of none, marks the screen as having its building.
    void setBuilding(const std::shared_ptr<Building>& building);
    QList<std::shared_ptr<Property>> previewListings;
    bool hasPreviewListings = true;
    APIClient::RequestHandle buildingDetailRequest;
    bool isWaitingForAPIResponse = true;
    QSet<int> collapsedSections;
    std::optional<double> screenWidth;
    bool isDimmed = false;
    std::shared_ptr<Building> preFetchedBuilding;
    ShortCurrencyFormatter currencyFormatter;
    std::shared_ptr<InfoHeaderCollectionViewDataSource> headerPictures;
    QPointer<BuildingTableViewHeader> buildingInfoHeaderView;
    QPointer<CircleButton> sharingButton;
    std::unique_ptr<CoachMarksController> coachMarks;
    // The panel of a failed load; gone once a building is shown.
    QPointer<EmptyScreen> noInternetScreen;
    QPointer<CollapsibleHeader> buildingAboutHeader, featuresAndAmenitiesHeader, buildingAndLotHeader,
        managementAndContactsHeader, valuationHeader, historicalsHeader, stationsHeader, buildingRulesHeader;

    const QSet<Section>& activeSections() const { return m_activeSections; }
    int lastSection() const { return m_lastSection; }
    bool hasBuildingDetails() const { return m_hasBuildingDetails; }
    Subsection showingSubsection() const { return m_showingSubsection; }
    int selectedSortOption() const { return m_selectedSortOption; }
    const QString& searchText() const { return m_searchText; }
    // Opened for one unit of the building (an address typed with its unit): its listings come filtered to
    // the unit, on the half that holds it (the current listings first), the filter field showing it.
    void showListingsOfUnit(const QString& unit);
    bool showingActive() const { return m_showingActive; }
    bool showingPast() const { return m_showingPast; }
    const QStringList sortOptions { QStringLiteral("MOST EXPENSIVE"), QStringLiteral("LEAST EXPENSIVE"),
        QStringLiteral("NEWEST"), QStringLiteral("BEDROOMS") };
    const platform::IndexPath teaserTitleSectionIndexPath { int(Section::teaserTitle), platform::IndexPath::notFound };
    const QList<int> teaserSectionIndexSet { int(Section::teaser) };

    // ---- Loading and what a building's arrival derives ----
    void loadBuildingDetails();
    void buildingDetailsArrived();
    void loadCharts();
    void sortPreviewListing(int option);
    void configureNavBar();
    void configureNotifications();
    void configureTableView();
    void networkStatusChanged(const platform::Notification* notification = nullptr) override;
    int supportedOrientations() const override;
    bool shouldAutorotate() const override { return true; }
    bool isShowingPhotoGallery() const { return m_galleryShown; }

    // ---- Share button, onboarding and actions ----
    void configureShareButton();
    void bounceButtons();
    void configureOnboarding();
    void navBarBackButtonTapped();
    void moreTransactions();
    void presentMessagesViewController(const ShortContact* withDisplayedContact = nullptr);
    void presentContactsViewController();
    void unwindFromSharing();
    // The discussion sharing sheet is up (from its segue until its unwind).
    bool popSharing = false;
    // The phone number a contact row shows: the call prompt titled with the contact's name (empty
    // without one) and the number as shown; only "CALL" dials, and only the number's digits.
    void callPhoneNumber(const QString& phone, const std::optional<QString>& recipient = std::nullopt);
    // The teaser's filter field: typing filters every listing of the shown half, no longer cut to the
    // first rows; the sort button opens the sort choices.
    void listingPreviewSearchViewShouldBeginEditing(
        ListingPreviewSearchView* view, platform::TextField* textField) override;
    void listingPreviewSearchViewDidUpdateSearchText(ListingPreviewSearchView* view, const QString& text) override;
    void listingPreviewSearchViewDidEndEditing(ListingPreviewSearchView* view, platform::TextField* textField) override;
    void listingPreviewSearchViewTouchedButton(ListingPreviewSearchView* view, platform::Button* button) override;
    // A sort chosen, the one already shown included: re-sorts, reloads the teaser at its title and
    // closes the choices.
    void sortPanelCollectionViewController(SortPanelCollectionViewController* panel, int didSelect) override;
    void refreshTeaserSection();
    // The area row's map: the single-location map at the building.
    bool showAreaMap();
    // Segues: the sharing sheet only online; the map gets the building's location.
    void prepare(platform::StoryboardSegue& segue, const QVariant& sender) override;
    bool shouldPerformSegue(const QString& identifier, const QVariant& sender) override;
    // The segues that leave the screen, registered once.
    static void registerSegues();
    // The segue from the area row to the single-location map.
    static inline const QString showMapSegue = QStringLiteral("ShowMap");

    // ---- The building's sections, header and teaser ----
    void loadTableHeader();
    void updateTagBubblesContainer();
    void removeTagWithIdentifier(const QString& identifier);
    void updateAPIWithTagList(const TagList& tags);
    void determineActiveSections(const std::shared_ptr<Building>& building);
    bool shouldDisplayBuildingAbout(const Building& building) const;
    bool shouldDisplayBuildingRules(Building& building) const;
    bool shouldDisplayBuildingArea(const Building& building) const;
    bool shouldDisplayFeaturesAndAmenities(Building& building) const;
    bool shouldDisplayLot() const { return true; }
    bool shouldDisplayValuation(const Building& building) const;
    bool shouldDisplayManagementAndContact(const Building& building) const;
    bool shouldDisplayStations(const Building& building) const;
    bool shouldDisplayHistoricals(const Building& building) const;
    bool shouldDisplayTeaser(const Building& building) const;
    QList<std::shared_ptr<Property>> getPreviewListings() const;
    void searchPreviewListing(const QString& text);
    void changeSubSection(int selectedSegmentIndex);
    int rowsInSection(int section);
    void itemSelectedAtRealIndex(int row);
    // A teaser row's tap: the row's tag is its index into the teaser listings.
    void similarListingTableViewCell(SimilarListingTableViewCell* cell, platform::Button* tappedButton) override;
    void presentEditTagsView();
    void toggleFavourite();

    // ---- Taps the header forwards ----
    void galleryTapped();
    void activeSalesViewTapped();
    void closedSalesViewTapped();
    // The share sheet: sending within the app, the platform's share sheet, or nothing.
    AlertController* shareButtonTapped();
    // The platform share sheet of the building's text, web link and thumbnail; nothing without a building.
    void shareWithOtherOptions();
    // The building's web link: the API root, "/results#building/" and the slug.
    static QString localBuildingLink(const QString& slug);
    // A failed tag change restored the building's tags: the header and the tags row show them again.
    void itemTagsDidChange() override;
    // The photo viewer's questions and reports, answered by the screen.
    std::shared_ptr<platform::services::PhotoGallery> photosViewController() const { return m_photoViewer.viewer; }
    std::optional<QString> photoGalleryTitle(int index, int count) const;
    double photoGalleryMaximumZoomScale(int index) const;
    QWidget* photoGalleryCaptionView(int index);
    QWidget* photoGalleryLoadingView(int index);
    QWidget* photoGalleryReferenceView(int index);
    void photoGalleryDidNavigate(int index);
    // On the tablet the shown photo goes to a share sheet anchored to the viewer's own view; on the
    // phone, or while the photo is loading, the viewer runs its own action.
    bool photoGalleryHandleActionButton(int index);
    void photoGalleryActionCompleted(const std::optional<QString>& activityType);
    void photoGalleryWillDismiss();
    void photoGalleryDidDismiss();

    // ---- BaseListingDetailViewControllerDelegate ----
    platform::TableView* tableViewFor(BaseListingDetailViewController* screen) override;
    Entity getEntity(BaseListingDetailViewController* screen) override;
    platform::IndexPath tagsContainerCellIndexPath(BaseListingDetailViewController* screen) override;

    // ---- Dimmable, OnboardingProtocol ----
    double dimSpeed() const override { return 0.2; }
    double dimLevel() const override { return 0.5; }
    platform::View* view() override { return BaseListingDetailViewController::view(); }
    bool isDim() const override { return isDimmed; }
    void setIsDim(bool dim) override { isDimmed = dim; }
    CoachMarksController* coachMarksController() const override { return coachMarks.get(); }
    // The overlay's source: the tour is switched off here, so it has no steps.
    int numberOfCoachMarks(const platform::CoachMarksController* controller) const override;

    // ---- The table ----
    int numberOfSections(platform::TableView* table) override;
    int numberOfRows(platform::TableView* table, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForHeader(platform::TableView* table, int section) override;
    qreal heightForFooter(platform::TableView* table, int section) override;
    platform::View* viewForHeader(platform::TableView* table, int section) override;
    std::optional<platform::IndexPath> willSelectRow(
        platform::TableView* table, const platform::IndexPath& path) override;
    void didSelectRow(platform::TableView* table, const platform::IndexPath& path) override;
    void scrollViewWillBeginDragging(platform::ScrollView* scrollView) override;
    double estimateHeightOfBuildingAboutCell();
    // The teaser's last row while every listing is shown: it fills what the keyboard leaves under the rows.
    double estimateHeightOfShowMoreCell(double offset);
    // A station row that leaves the screen forgets its station.
    void didEndDisplayingCell(
        platform::TableView* table, platform::TableViewCell* cell, const platform::IndexPath& path) override;
    // The teaser header's segments, in the order shown: current listings when the building has some, then
    // past listings when it has some. A segment index means the half whose title it shows.
    QList<Subsection> teaserSegments() const;
    std::optional<Subsection> subsectionForSegment(int segment) const;
    std::optional<int> segmentForSubsection(Subsection subsection) const;
    bool showMorePreviewListings() const { return m_showMorePreviewListings; }
    // Row taps of the contact, rules, tax and recorded-sales rows: a tap folds its open section; a
    // recorded sale and the entry row both open the full list of recorded sales.
    void buildingContactCellTapped() override;
    void requestCall(const QString& phoneNumber, const std::optional<QString>& recipient) override;
    void buildingRulesCellTapped() override;
    void valuationCellTapped() override;
    void historicalTransactionTableViewCellTapped() override;
    // Opens the recorded document only when it is a web address.
    void historicalTransaction(HistoricalTransactionTableViewCell* cell, const QString& shouldOpenDocumentURL) override;
    void historicalTransactionPopoverCellTapped() override;

    // CollapsibleHeaderDelegate
    bool isAnimating() const override { return m_isAnimating; }
    void setIsAnimating(bool animating) override { m_isAnimating = animating; }
    void collapse(int section) override;
    void unCollapse(int section) override;

    // EmptyScreenButtonDelegate: the failed load's reload button.
    void buttonTapped(EmptyScreen* screen) override;

    // Row taps
    void aboutCellTapped() override;
    void stationsCellTapped() override;
    void featuresAndAmenitiesCellTapped() override;
    void moreInfoItemsCellTapped() override;
    // Opens only web addresses.
    void moreInfoItemsCell(MoreInfoAndAmenityCell* cell, const QUrl& tappedLink) override;
    void showMoreTableViewCellTouchedMoreButton(ShowMoreTableViewCell* cell, platform::Button* button) override;

    // ---- Keyboard ----
    void adjustForKeyboard(const platform::Notification& notification) override;
    void dismissKeyboard();
    bool observesKeyboard() const { return isObservingKeyboard(); }
    double keyboardHeight() const { return m_keyboardHeight; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void loadBuildingDetailsDidFail();
    void showNoInternetScreen();
    void hideNoInternetScreen();
    CollapsibleHeader* collapsibleHeader(const QString& title, int section);
    void scroll(const platform::IndexPath& path, bool animated);

    std::shared_ptr<Building> m_building;
    bool m_hasBuildingDetails = false;
    QSet<Section> m_activeSections;
    int m_lastSection = -1;
    QString m_searchText;
    int m_selectedSortOption = 0;
    bool m_showMorePreviewListings = false;
    bool m_showingActive = false;
    bool m_showingPast = false;
    Subsection m_showingSubsection = Subsection::active;
    bool m_isAnimating = false;
    bool m_galleryShown = false;
    double m_keyboardHeight = 0;

    // Table state: sections, rows, heights, headers.
    // The teaser's header: made once, then only told the current half and sort.
    platform::View* teaserHeader();

    // Header, tags, share sheet and gallery state.
    // The photo viewer open over the screen and its side of the conversation; a viewer that outlives
    // the screen is told nothing any more.
    struct PhotoViewer
    {
        std::shared_ptr<platform::services::PhotoGallery> viewer;
        std::unique_ptr<platform::services::PhotoGalleryDelegate> delegate;
        ~PhotoViewer();
    };
    PhotoViewer m_photoViewer;

    // Row actions, charts, keyboard and navigation state.
};

inline size_t qHash(BuildingTableViewController::Section section, size_t seed = 0)
{
    return qHash(int(section), seed);
}
