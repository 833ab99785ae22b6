#pragma once

#include "Veltmoor/Boundary/CustomBoundaryViewController.h"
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
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>

class BrokerageVisibilityCell;
class RangeSliderCell;
class VLRangeSlider;

inline const QString kBrokerageVisibilityTableViewCellIdentifier
    = QStringLiteral("BrokerageVisibilityTableViewCellIdentifier");
inline const QString kRangeCellIdentifier = QStringLiteral("rangeCellIdentifier");

// The search form: one search as a single-section table of criteria rows. The view model keeps the
// form's state and normalises the search; this screen makes, sizes, decorates and answers the rows.
class SearchTableViewController : public platform::ViewController,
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

    explicit SearchTableViewController(QObject* parent = nullptr);
    ~SearchTableViewController() override;

    platform::TableView* tableView() const { return m_tableView; }
    SearchTableViewModel& viewModel() { return m_viewModel; }
    // Hands a search to the form (normalised by the view model) and shows it.
    void setSearchModel(const std::shared_ptr<SearchModel>& searchModel);
    // True after a change recorded into the search, until the search is saved or replaced.
    bool isSaveButtonShown() const { return m_saveButtonShown; }
    // Whether a request for the form's search is under way.
    bool isFetchingSearchModel() const { return m_fetchingSearchModel; }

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

    // Rows whose answers the form does not act on yet: adopted so the cells can be shown.
    void minMaxTableViewCellDidUpdate(
        MinMaxTableViewCell*, const std::optional<QString>&, const std::optional<QString>&, int) override
    {
    }
    void minMaxTableViewCellDidSelectMinimum(MinMaxTableViewCell*, bool, int) override { }
    void minMaxTableViewCellDidSlideTo(MinMaxTableViewCell*, int, int) override { }
    void didBeginEditing(MinMaxTableViewCell*, int) override { }
    void didEndEditing(MinMaxTableViewCell*, int) override { }
    void propertyTypeCellDidSetPropertyType(PropertyType, bool) override { }
    void propertyTypeCellShouldSetSalesButtonsToHidden(bool) override { }
    void amenityCellDidSetAmenity(AmenityType, BoolState) override { }
    void amenityCellWillExpand(AmenityTableViewCell*, bool) override { }
    std::pair<AmenityType, BoolState> amenityCellAt(AmenityTableViewCell* cell, int index) override;
    void textSearchCellDidSetTextSearchAllWords(bool) override { }
    void textSearchCellDidUpdateText(const QString&) override { }
    void textSearchCellWillBeginEditing() override { }
    void resaleTableViewCellDidSet(SearchModel::ResaleFilterValue) override { }
    SearchModel::ResaleFilterValue currentResaleFilterValue() override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void setUpTableView();
    bool hasListingManagement() const;
    void removeTag(int index, TagListViewType type, LocationSearchTableViewCell* cell);
    void reloadLocationRow();
    void setupMinMaxCell(MinMaxTableViewCell* cell, const QString& title, const QString& accID,
        const std::optional<QList<double>>& range, bool includeSelector = false);

    SearchTableViewModel m_viewModel;
    QPointer<platform::TableView> m_tableView;
    platform::View* m_floatingView = nullptr;
    bool m_saveButtonShown = false;
    bool m_fetchingSearchModel = false;
};
