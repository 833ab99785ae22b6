#pragma once

#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/ChartDetailList.h"
#include "Veltmoor/MarketReports/DetailQuery.h"
#include "Veltmoor/MarketReports/DetailQueryField.h"
#include "Veltmoor/MarketReports/SortButtonManager.h"
#include "Veltmoor/MarketReports/SortPanelItem.h"
#include "Veltmoor/MarketReports/SortableHeader.h"
#include "Veltmoor/Network/APIResponse.h"
#include "Veltmoor/Network/NetworkAPI.h"
#include "Veltmoor/Views/InfiniteTableViewContainingViewController.h"
#include "platform/ui/GestureRecognizer.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

class CircleButton;
namespace platform {
class Label;
class PanGestureRecognizer;
class TableView;
class View;
} // namespace platform

// The listings, sales or houses behind one piece of a market-report chart, page by page, in an order
// the chart's data set offers; a row opens its listing or building, and an agent can have the list
// mailed as a PDF.
class MarketReportResultDetailListViewController : public InfiniteTableViewContainingViewController,
                                                   public platform::TableViewDataSource,
                                                   public platform::GestureRecognizerDelegate,
                                                   public SortableHeaderDelegate,
                                                   public SortPanelItemDelegate,
                                                   public SortButtonManager,
                                                   public ModalViewController
{
    Q_OBJECT

public:
    explicit MarketReportResultDetailListViewController(QObject* parent = nullptr);
    ~MarketReportResultDetailListViewController() override;

    // The scene's views.
    QPointer<platform::TableView> tableView;
    QPointer<platform::View> sortPanelView;
    QPointer<platform::Label> sortByLabel;
    QPointer<CircleButton> shareButton;
    QPointer<platform::View> transparentView;
    QPointer<platform::View> navBarColorIndicator;
    QPointer<platform::Label> navBarLabel;
    // The panel's place: its top (0 when shown), its height and the items' left inset.
    double sortPanelTopConstraint = -152;
    double sortPanelHeightConstraint = 52;
    double sortByLabelLeadingConstraint = 20;

    // What a presenter sets before the screen shows.
    std::optional<DetailQuery> query;
    QString detailTitle;
    QColor detailColor;
    std::shared_ptr<ChartBaseModel> selectedChartModel;
    bool presentedFromDetailSelector = false;

    NetworkAPI::RequestHandle pdfSendRequest;
    NetworkAPI::RequestHandle chartDetailListRequest;
    NetworkAPI::RequestHandle propertyDetailRequest;
    NetworkAPI::RequestHandle buildingDetailRequest;
    QPointer<SortableHeader> sortableHeader;
    // A choice made while the panel still came in: the panel closes once it has come.
    bool closeSortPanelWhenRevealed = false;
    QPointer<platform::Label> sortButtonLabel;
    std::optional<QString> currentSortOrder;
    std::optional<QString> currentSortText;
    QList<QPointer<SortPanelItem>> sortPanelItems;

    // The row layout and height of each data set ("searchIndex:category").
    static const QHash<QString, QString>& cellIds();
    static const QHash<QString, double>& cellHeights();

    const std::optional<ChartDetailList>& tableViewDataSource() const { return m_tableViewDataSource; }
    const std::optional<DetailQueryField>& sortOption() const { return m_sortOption; }

    void configureNavBar();
    void configureShareButton();
    void configureTableView();
    void configureSortableHeader();
    void configureSortButton();
    platform::Label* configureSortLabel(const QRectF& frame);
    SortPanelItem* createSortItem(const QString& title, bool selected, const DetailQueryField& sorting);
    void setupSortItems();
    void sortButtonTapped();
    void tableViewDragged(platform::GestureRecognizer& recognizer);
    void cancelAPIRequests();
    void backButtonTapped(QObject* sender = nullptr);
    void transparentViewTapped();
    void sendPdfButtonTapped();
    void listSortingChanged();
    static std::optional<double> getPercentile(QList<double> values, double percentile);
    bool canRetrievePage(int page) const;
    // The data set key of the chart: "listings:properties", …; none without a catalogue element.
    std::optional<QString> dataSetKey() const;
    // Whether the piece keeps only its top hits: a "percentile" other than 0 over a measured hit field.
    bool isPercentilePiece() const;

    // Shows an answer for the page last asked for (`page`): the first replaces the rows, a later one is
    // appended in one batch.
    void showList(ChartDetailList list);

    void loadPage(int page) override;
    void cancel() override { backButtonTapped(nullptr); }

    // The table.
    int numberOfRows(platform::TableView*, int) override;
    platform::TableViewCell* cellForRow(platform::TableView*, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView*, const platform::IndexPath& path) override;
    void didSelectRow(platform::TableView*, const platform::IndexPath& path) override;
    void presentListingFromDetail(const QString& listingID);
    void presentBuildingFromDetail(const QString& buildingID);

    // The sort panel.
    void revealSortPanel() override;
    void dismissSortPanel() override;
    void selectedSort(const QString& field, const QString& direction) override;

    bool shouldRecognizeSimultaneously(platform::GestureRecognizer*, platform::GestureRecognizer*) override
    {
        return true;
    }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    QObject* sortButtonContext() override { return this; }

private:
    void sendPdf();
    void loadDetailList(int page);
    void setDetailTitleLabel(qint64 total);
    void pageArrived(quint64 serial, const APIResponse<ChartDetailList>& response);

    void endLoading();
    void layoutSortPanel();
    void placeSortButton(double top, const QSizeF& size);
    // The list ends above the share button's row while the button shows (and reaches the screen's foot
    // while it is hidden), so no row, at rest or passing by, lies under it.
    void placeTableAboveShareButton();
    std::optional<QJsonArray> sortParameter() const;

    std::optional<ChartDetailList> m_tableViewDataSource;
    std::optional<DetailQueryField> m_sortOption;
    // The page request that counts; an answer of any other is dropped.
    quint64 m_requestSerial = 0;
    // The hits of a percentile piece gathered so far, page after page.
    std::optional<ChartDetailList> m_gathered;
    // The height of the bar above the list, which the sort button and panel sit below.
    double m_topInset = 0;
    // The size of the view the sort button's frames were last made for.
    QSizeF m_sortButtonReference;
};
