#pragma once

#include <QJsonObject>

#include "Veltmoor/Boundary/CustomBoundaryViewController.h"
#include "Veltmoor/Network/APIResponse.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/Search/BuildingTagListViewController.h"
#include "Veltmoor/Search/DateRangeViewController.h"
#include "Veltmoor/Search/PageIndexProtocol.h"
#include "Veltmoor/Search/PriceRangeViewController.h"
#include "Veltmoor/Search/SavedSearchBarDelegate.h"
#include "Veltmoor/Search/SavedSearchBarManager.h"
#include "Veltmoor/Search/SavedSearchDelegate.h"
#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/Search/ListingStatusTableViewCell.h"
#include "Veltmoor/Search/LocationSearchTableViewCell.h"
#include "Veltmoor/Search/MinMaxTableViewCell.h"
#include "Veltmoor/Search/NeighborhoodSearchViewController.h"
#include "Veltmoor/Search/PropertyTypeTableViewCell.h"
#include "Veltmoor/Search/RangeSelectionTableViewCell.h"
#include "Veltmoor/Search/ResaleTableViewCell.h"
#include "Veltmoor/Search/SearchFormTableViewRowKeys.h"
#include "Veltmoor/Search/SearchTableViewModel.h"
#include "Veltmoor/Search/TextSearchTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/AmenityTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/ListingSelectionTableViewCell.h"
#include "Veltmoor/Views/CircleButton.h"
#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>
#include <utility>

class AlertController;
class BrokerageVisibilityCell;
class ChartSelectionElement;
class RangeSliderCell;
class VLRangeSlider;
class iPhoneRootViewController;
namespace platform {
class DispatchGroup;
class NavigationController;
struct Notification;
} // namespace platform

inline const QString kBrokerageVisibilityTableViewCellIdentifier
    = QStringLiteral("BrokerageVisibilityTableViewCellIdentifier");
inline const QString kRangeCellIdentifier = QStringLiteral("rangeCellIdentifier");

// The search form: one search as a single-section table of criteria rows. The view model keeps the
// form's state and normalises the search; this screen makes, sizes, decorates and answers the rows.
class SearchTableViewController : public VeltmoorViewController,
                                  public ModalViewController,
                                  public PageIndexProtocol,
                                  public SavedSearchDelegate,
                                  public PriceRangeViewControllerDelegate,
                                  public DateRangeViewControllerDelegate,
                                  public TextInputViewControllerDelegate,
                                  public BuildingTagListViewControllerDelegate,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate,
                                  public BaseSearchTableViewCellDelegate,
                                  public LocationSearchTableViewCellDelegate,
                                  public NeighborhoodSearchSelectionDelegate,
                                  public CustomBoundaryViewControllerDelegate,
                                  public RangeSelectionTableViewCellDelegate,
                                  public ListingStatusTableViewCellDelegate,
                                  public ListingSelectionTableViewCellDelegate,
                                  public MinMaxTableViewCellDelegate,
                                  public PropertyTypeTableViewCellDelegate,
                                  public AmenityTableViewCellDelegate,
                                  public TextSearchTableViewCellDelegate,
                                  public ResaleTableViewCellDelegate
{
    Q_OBJECT

public:
    static const QSet<SearchFormTableViewRowKeys>& UnselectableRows();
    static const QSet<QString>& PriceRangeSegues();
    static constexpr double FooterHeight = 85;

    explicit SearchTableViewController(QObject* parent = nullptr);
    ~SearchTableViewController() override;

    platform::TableView* tableView() const { return m_tableView; }
    SearchTableViewModel& viewModel() { return m_viewModel; }
    CircleButton* applyButton() const { return m_applyButton; }
    platform::ActivityIndicator* buttonLoadingSpinner() const { return m_buttonLoadingSpinner; }
    platform::BarButtonItem* closeBarButtonItem() const { return m_closeBarButtonItem; }

    // Gives the form its search; hosts call it before the form is shown. A named search titles the form.
    void setModel(std::shared_ptr<SearchModel> model);
    // The same for a form already on show: its rows are read again.
    void setSearchModel(const std::shared_ptr<SearchModel>& searchModel);
    // Whether the SAVE button is in the navigation bar.
    bool isSaveButtonShown() const { return m_saveButtonShown; }
    void showSaveBarButton(bool show);
    // Whether a request for the form's search is under way.
    bool isFetchingSearchModel() const { return m_fetchingSearchModel; }
    void fetchSearchModelDidFail() { }

    // Hosts and what they attach.
    QPointer<iPhoneRootViewController> rootViewController;
    SavedSearchBarManager* savedSearchBarManager() const;
    void setSavedSearchBarManager(SavedSearchBarManager* manager);
    SavedSearchBarDelegate* savedSearchBarDelegate() const;
    void setSavedSearchBarDelegate(SavedSearchBarDelegate* delegate);
    std::function<void()> connectionEstablishedHandler;
    std::function<void(SearchTableViewController*)> viewWillAppearClosure;
    std::function<void(SearchTableViewController*)> cancelSavingSearchClosure;
    // The tablet's save-only mode over the current search: the form hides its rows and apply button and
    // starts saving at once (naming a new saved search directly when `asNew`). It saves a copy, which it
    // hands back only once the save has succeeded, so a failed save leaves the current search as it was.
    void beginSaving(const std::shared_ptr<SearchModel>& current, bool asNew);
    bool isResetButtonTouched = false;
    bool hasAppeared() const { return m_viewDidAppear; }
    TextInputViewController* textInputViewController() const { return m_textInputViewController; }
    double footerHeight = 48;
    platform::View* floatingView() const { return m_floatingView; }
    void setFloatingView(platform::View* view) { m_floatingView = view; }

    int pageIndex() const override { return m_pageIndex; }
    void setPageIndex(int pageIndex) override { m_pageIndex = pageIndex; }

    // Resets.
    void resetData(const std::shared_ptr<SearchModel>& model);
    void resetView();
    void resetBar(const QString& title);
    void resetCharts();

    // Applying and closing.
    void applyButtonTapped();
    // Return with no field editing nor a control focused (and from the one-line fields, which hand it on):
    // SHOW, the form's main action.
    bool performReturnKeyCommand() override;
    void displayButtonSpinner();
    void hideButtonSpinner();
    void dismiss(bool asDirty, std::function<void(bool)> completion = {});
    // The hand-over failed: "Unable to load" with Retry and Cancel, saying the service's reason when it refused.
    void dismissDidFail(bool isDirty, const platform::Error& error, std::function<void(bool)> completion = {});
    void dismissWithoutSave();
    void dismissForm();
    // On the tablet the form is a modal pane: a tap beside it closes it without handing anything over.
    // The tablet's backdrop: closes as the X does, asking first when the criteria changed.
    void cancel() override;
    void networkStatusChanged(const platform::Notification* notification = nullptr) override;

    // The saved-search list's answers.
    void didLoadSavedSearch(std::shared_ptr<SearchModel> model) override;
    void didChangeSearchNameTo(const QString& name) override;
    void didDeleteCurrentSearch() override;
    void createNewSearch(std::function<void(bool, const platform::Error&)> completion) override;
    bool performingSearch() const override { return m_performingSearch; }
    void setPerformingSearch(bool performing) override
    {
        if (std::exchange(m_performingSearch, performing) != performing)
            performingSearchDidChange();
    }

    // Saving.
    void saveButtonTouched();
    void presentSavePrompt();
    // "SAVE SEARCH" with OVERWRITE, SAVE AS... and CANCEL, for the form and the shells that save: SAVE
    // AS... is left out while `search` is saved already and only its report is missing, which
    // OVERWRITE completes.
    static AlertController* SavePrompt(const SearchModel* search, std::function<void()> overwrite,
        std::function<void()> saveAs, std::function<void()> cancel = {});
    // The charts an overwrite of `search` stores: the host's, or none for a report still to be made.
    static std::optional<QList<ChartSelectionElement>> ChartsForOverwrite(
        const SearchModel& search, std::optional<QList<ChartSelectionElement>> hostCharts);
    TextInputViewController* requestSaveCurrentSearchAsNewSearch();
    std::shared_ptr<platform::DispatchGroup> saveCurrentSearchAsNewSearch();
    // How the calls of one save went: `ok` turns false at any failure, and `failure` is the first one's
    // error (the service's refusal, or none for an answer without "success").
    struct SaveOutcome
    {
        bool ok = true;
        platform::Error failure;
        template<class T> void fail(const APIResponse<T>& response)
        {
            if (ok && response.isError())
                failure = response.error();
            ok = false;
        }
    };
    // The requests of a save as, joined by `group`: `ok` fails at any failure, `stateSaved` turns true once
    // the saved search exists (its report or tiles may still fail).
    static void SaveSearchModelAsNew(std::shared_ptr<SearchModel> search,
        const std::optional<QList<ChartSelectionElement>>& charts, std::shared_ptr<platform::DispatchGroup> group,
        std::shared_ptr<SaveOutcome> ok, std::shared_ptr<bool> stateSaved);
    // Completes with whether every call succeeded and, when one failed, the first failure.
    static std::shared_ptr<platform::DispatchGroup> OverwriteSearchModel(std::shared_ptr<SearchModel> model,
        const std::optional<QList<ChartSelectionElement>>& withCharts,
        std::function<void(bool ok, const platform::Error& failure)> completionHandler);
    void overwriteCurrentSearchAndDismiss();
    // The charts the host's market report shows.
    std::optional<QList<ChartSelectionElement>> hostCharts() const;

    // Keyboard and the embedded name input.
    void adjustForKeyboard(const QString& notificationName, const QVariantMap& userInfo);
    void keyboardWillChangeFrame(const QVariantMap& userInfo);
    QRectF keyboardHeight(const QVariantMap& userInfo);
    double minMaxKeyboardOffset() const;
    // The row of the form's own field being edited, if one is.
    std::optional<platform::IndexPath> rowOfEditedField() const;
    // Whether the form's field being edited stands whole above the keyboard's frame `keyboard` (the screen's
    // points), as the form stands now.
    bool editedFieldClearOf(const QRectF& keyboard) const;
    void textInputViewController(
        TextInputViewController* controller, const QString& title, const std::optional<QString>& description) override;
    void textInputViewControllerCancelButtonTapped(TextInputViewController* controller) override;

    // The pickers.
    void prepare(platform::StoryboardSegue& segue, const QVariant& sender) override;
    void setPriceRangeBoundsForPriceRangeViewController(
        PriceRangeViewController* controller, const std::optional<QString>& segueIdentifier);
    void setDateBoundsFor(DateRangeViewController* dateRangeViewController);
    void priceRangeController(PriceRangeViewController* controller, const VLRange<qint64>& didSelectRange) override;
    void dateRangeController(DateRangeViewController* controller, const DateRange& didSelectRange) override;
    // The form at the root of a navigation stack made by the screen factory, or none.
    static SearchTableViewController* formIn(platform::NavigationController* navigation);
    // Opens the price or date picker of a row: a segue on the phone, the tablet's scene pushed otherwise.
    void openPicker(const QString& segueIdentifier);
    void handleSqFeetChangedChanged(VLRangeSlider* slider);
    QString produceInfoText(const VLRange<qint64>& priceRange) const;

    // Buildings picker answers.
    QList<Polygon> buildings() override;
    void updateBuildings(const QList<Polygon>& buildings) override;
    void selectBrokerageVisibility(platform::Button* sender);

    std::optional<SearchFormTableViewRowKeys> key(int row) const;
    void searchWasModified(std::optional<Column> column = std::nullopt,
        const std::optional<QString>& direction = std::nullopt, bool shouldRemove = false);
    // Loads the form's search: a copy of the current search, else a new default search from the server;
    // one request at a time.
    void fetchSearchModel();
    void resetForm();
    void adjustFloatingView();
    void handleSliderChanged(VLRangeSlider* slider);
    void presentNeighborhoodSearchViewController();
    void presentCustomBoundariesViewController(DrawingState state);
    // The area the search looks at, for the drawing map to open on.
    QList<platform::map::Coordinate> searchArea();
    void presentBuildingSearchViewController();
    void present(platform::ViewController* rootViewController);

    // Table data source and delegate.
    int numberOfSections(platform::TableView*) override { return 1; }
    int numberOfRows(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView* tableView, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView* tableView, const platform::IndexPath& path) override;
    std::optional<platform::IndexPath> willSelectRow(
        platform::TableView* tableView, const platform::IndexPath& path) override;
    bool shouldHighlightRow(platform::TableView* tableView, const platform::IndexPath& path) override;
    void didSelectRow(platform::TableView* tableView, const platform::IndexPath& path) override;
    void scrollViewDidScroll(platform::ScrollView* scrollView) override;
    platform::TableViewCell* produceCellForDefaultSection(const platform::IndexPath& path);
    bool shouldSelectCell(platform::TableView* tableView, const platform::IndexPath& path) const;
    // The height of a row at a table width, as the table asks it.
    double heightForRow(std::optional<SearchFormTableViewRowKeys> row, double tableWidth);

    void searchTableViewCell(BaseSearchTableViewCell* cell, bool cellWillExpand) override;

    // Decoration of each kind of row.
    void decorateResetFilter(BaseSearchTableViewCell* cell);
    void decorateLocationSearch(LocationSearchTableViewCell* cell);
    void decoratePropertyType(PropertyTypeTableViewCell* cell);
    void decorateAmenity(AmenityTableViewCell* cell);
    void decorateListing(ListingStatusTableViewCell* cell);
    void decorateTextSearch(TextSearchTableViewCell* cell);
    void decorateResale(ResaleTableViewCell* cell);
    void decorateConfiguration(ListingSelectionTableViewCell* cell);
    void decorateBrokerageVisibility(BrokerageVisibilityCell* cell);
    void decorateRange(RangeSliderCell* cell, SearchModel::RangeFilter rangeType);
    void decorateMinMax(MinMaxTableViewCell* cell, SearchFormTableViewRowKeys row);

    // The location row.
    void locationSearchTableViewCellShouldBeginSearch(LocationSearchTableViewCell* cell, TagListViewType type) override;
    void locationSearchTableViewCellWillAnimateToHeight(
        LocationSearchTableViewCell* cell, double height, bool isExpanded, int row) override;
    int locationSearchTableViewCellNumberOfTags(LocationSearchTableViewCell* cell, TagListViewType type) override;
    std::optional<QString> locationSearchTableViewCellTagAt(
        LocationSearchTableViewCell* cell, const platform::IndexPath& path, TagListViewType type) override;
    std::optional<QColor> locationSearchTableViewCellColorAt(
        LocationSearchTableViewCell* cell, int row, TagListViewType type) override;
    TagViewMode locationSearchTableViewCellTagViewModeAt(
        LocationSearchTableViewCell* cell, const platform::IndexPath& path, TagListViewType type) override;
    void locationSearchTableViewCellRemoveTagAt(
        LocationSearchTableViewCell* cell, int row, TagListViewType type) override;
    void locationSearchTableViewCellDidSelect(
        LocationSearchTableViewCell* cell, int row, TagListViewType type) override;
    void didEnterSearchWithNeighborhoods(const QList<qint64>& ids) override;
    void didChangeNeighborhoodSelection() override;
    QList<Polygon> boundaries(CustomBoundaryViewController* controller) override;
    void customBoundaryViewControllerUpdate(
        CustomBoundaryViewController* controller, const QList<Polygon>& update) override;

    // The bedroom and bathroom rows.
    QStringList selectableOptions(RangeSelectionTableViewCell* cell) override;
    void rangeSelectionTableViewCellDidSetOptionAt(RangeSelectionTableViewCell* cell, int index) override;
    QStringList selectableSubOptions(RangeSelectionTableViewCell* cell, int option) override;
    bool rangeSelectionTableViewCellShouldDisplaySubOptionAt(
        RangeSelectionTableViewCell* cell, const platform::IndexPath& path) override;
    void rangeSelectionTableViewCellDidSetSubOptionAt(
        RangeSelectionTableViewCell* cell, const platform::IndexPath& path, bool toState) override;

    // The listing-status and configuration rows.
    bool listingStatusTableViewCellShouldDisplayVisibleListingStatusAt(
        ListingStatusTableViewCell* cell, const platform::IndexPath& path) override;
    void listingStatusTableViewCellDidSetListingStatusAt(
        ListingStatusTableViewCell* cell, const platform::IndexPath& path, bool toState) override;
    int numberOfStatuses(ListingStatusTableViewCell* cell) override;
    QString listingStatusTableViewCellStatusAt(
        ListingStatusTableViewCell* cell, const platform::IndexPath& path) override;
    bool listingStatusTableViewCellShouldDisplayActivityTypeAt(
        ListingStatusTableViewCell* cell, const platform::IndexPath& path) override;
    void listingStatusTableViewCellDidSetActivityTypeAt(
        ListingStatusTableViewCell* cell, const platform::IndexPath& path, bool toState) override;
    int numberOfActivityTypes(ListingStatusTableViewCell* cell) override;
    QString listingStatusTableViewCellActivityTypeAt(
        ListingStatusTableViewCell* cell, const platform::IndexPath& path) override;
    void listingStatusTableViewCellRequiresDate(
        ListingStatusTableViewCell* cell, DateCompletion completion, bool isMinimum) override;
    void listingStatusTableViewCellDidSetDate(
        ListingStatusTableViewCell* cell, const std::optional<QDateTime>& date, bool isMinimum) override;
    bool listingSelectionTableViewCellShouldDisplaySelectionAt(
        ListingSelectionTableViewCell* cell, const platform::IndexPath& path) override;
    void listingSelectionTableViewCellDidSetSelectionAt(
        ListingSelectionTableViewCell* cell, const platform::IndexPath& path, bool toState) override;
    int numberOfOptions(ListingSelectionTableViewCell* cell) override;
    QString listingSelectionTableViewCellSelectionAt(
        ListingSelectionTableViewCell* cell, const platform::IndexPath& path) override;

    // The min/max, property-type, amenity, text and resale rows.
    void minMaxTableViewCellDidUpdate(MinMaxTableViewCell* cell, const std::optional<QString>& min,
        const std::optional<QString>& max, int at) override;
    void minMaxTableViewCellDidSelectMinimum(MinMaxTableViewCell* cell, bool isMinimum, int at) override;
    void minMaxTableViewCellDidSlideTo(MinMaxTableViewCell* cell, int index, int at) override;
    void didBeginEditing(MinMaxTableViewCell* cell, int at) override;
    void didEndEditing(MinMaxTableViewCell* cell, int at) override;
    void propertyTypeCellDidSetPropertyType(PropertyType type, bool state) override;
    void propertyTypeCellShouldSetSalesButtonsToHidden(bool hidden) override;
    void amenityCellDidSetAmenity(AmenityType type, BoolState state) override;
    void amenityCellWillExpand(AmenityTableViewCell* cell, bool willExpand) override;
    std::pair<AmenityType, BoolState> amenityCellAt(AmenityTableViewCell* cell, int index) override;
    void textSearchCellDidSetTextSearchAllWords(bool allWords) override;
    void textSearchCellDidUpdateText(const QString& text) override;
    void textSearchCellWillBeginEditing() override;
    void resaleTableViewCellDidSet(SearchModel::ResaleFilterValue value) override;
    SearchModel::ResaleFilterValue currentResaleFilterValue() override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    void setUpTableView();
    bool hasListingManagement() const;
    void removeTag(int index, TagListViewType type, LocationSearchTableViewCell* cell);
    void reloadLocationRow();
    void setupMinMaxCell(MinMaxTableViewCell* cell, const QString& title, const QString& accID,
        const std::optional<QList<double>>& range, bool includeSelector = false);

    void configureNotifications();
    void removeTextInputViewController();
    void enableSaveButton();
    void registerPickerSegues();
    void applySlider(VLRangeSlider* slider, RangeSliderCell* cell);
    // The save's failure: the service's reason when it refused, else the connection message.
    void presentSaveFailure(const platform::Error& failure, bool formCloses);
    void saveFailed(const std::shared_ptr<SearchModel>& search, const std::optional<PropertySortingKey>& sortBefore,
        const platform::Error& failure);
    // A save has stored the search: a name the name input gave reaches the tablet's shell.
    void nameStored(const std::shared_ptr<SearchModel>& search);
    // Shows a date picker: presented in its own navigation stack on the phone, pushed on the tablet.
    void showDatePicker(platform::ViewController* picker);
    void recordRowRange(SearchFormTableViewRowKeys row, const std::optional<QString>& min,
        const std::optional<QString>& max);
    void reloadRow(SearchFormTableViewRowKeys row, platform::TableView::RowAnimation animation);
    void closePicker();
    // The search a save writes: the form's own, or in save-only mode a copy of the current search.
    std::shared_ptr<SearchModel> searchToSave() const;

    SearchTableViewModel m_viewModel;
    QPointer<platform::TableView> m_tableView;
    // The date field whose picker the keys opened (Return or Space on it): it takes the caret back as the form
    // shows again, so that Tab goes on from it.
    QString m_dateFieldOpenedByKeys;
    QPointer<CircleButton> m_applyButton;
    QPointer<platform::ActivityIndicator> m_buttonLoadingSpinner;
    QPointer<platform::BarButtonItem> m_closeBarButtonItem;
    QPointer<TextInputViewController> m_textInputViewController;
    platform::View* m_floatingView = nullptr;
    // Held weakly, whatever the host is: a host that is a QObject reads as none once it has gone.
    WeakDelegate<SavedSearchBarManager> m_savedSearchBarManager;
    WeakDelegate<SavedSearchBarDelegate> m_savedSearchBarDelegate;
    std::vector<platform::ObserverToken> m_keyboardObservers;
    // The name the search had before the name input renamed it, put back when nothing gets saved.
    std::optional<std::optional<QString>> m_nameBeforeNaming;
    int m_pageIndex = 1;
    bool m_viewDidAppear = false;
    bool m_performingSearch = false;
    // Whether the apply button asks for its spinner: its fade-out ends in hiding it only when no apply
    // asked for it again meanwhile.
    bool m_buttonSpinnerShown = false;
    bool m_saveButtonShown = false;
    // The criteria of the search as the form was given it: the search counts as changed only when what it
    // hands over differs from them, never for the form having been opened, edited back or closed.
    QJsonObject m_criteriaWhenOpened;
    bool changedSinceOpened(SearchModel& search) const;
    // The bar's X: closes the form, asking first when its criteria changed since it opened.
    void closeButtonTapped();
    void closeAskingFirst(std::function<void(SearchTableViewController*)> close);
    // Whether the form holds changes the search has not been handed (the neighbourhoods picked taken in first).
    bool holdsChangesNotShown();
    // Whether a typed range of the search has its minimum above its maximum: the form does not search then.
    bool hasRangeTheWrongWayRound() const;
    static QJsonObject criteriaOf(SearchModel& search);
    bool m_fetchingSearchModel = false;
};
