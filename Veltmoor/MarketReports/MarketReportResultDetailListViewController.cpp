/*
 * Runs one detail list from its first request to the screens its rows open. viewDidLoad() sets up
 * the views and a default order, then loadPage() and loadDetailList() ask for pages and
 * pageArrived() hands them to showList(), which replaces or extends the rows. A percentile piece
 * is gathered whole and cut down before it is shown. The data set key picks the layout, row
 * height, sort items and count text. A new order goes through selectedSort() and
 * listSortingChanged(), which starts again at page one. m_requestSerial ties an answer to the
 * latest request, so changes to loading must keep it in step.
 */
#include "Veltmoor/MarketReports/MarketReportResultDetailListViewController.h"

#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Constants/UIConstantsButtons.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Extension/SimpleDecimalFormatter.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/MarketReports/ChartListingType.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailListUITableViewCell.h"
#include "Veltmoor/MarketReports/DetailCellField.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/CircleButton.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/DebugLog.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/Pluralize.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/net/UrlError.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Used to turn a total into a number of pages. The request passes just a page number, so this
// value has to agree with the size of the pages that come back, or paging ends too early or too
// late.
constexpr double kPageSize = 1000;
constexpr double kPanelFirstItemTop = 52;
constexpr double kPanelItemPitch = 38;
constexpr double kDefaultRowHeight = 54;

// The kind of record a data set lists, for the count text.
enum class titlePrefixes { PropertiesProperties, PropertiesHouses, HistoricalsHistoricals, HistoricalsHouses, HousesHouses };

// Gives the singular form; setDetailTitleLabel() passes it to pluralize() together with the count.
QString rawValue(titlePrefixes prefix)
{
    switch (prefix) {
    case titlePrefixes::PropertiesProperties:
        return QStringLiteral("LISTING");
    case titlePrefixes::PropertiesHouses:
        return QStringLiteral("LISTED HOUSE");
    case titlePrefixes::HistoricalsHistoricals:
        return QStringLiteral("CLOSED DEAL");
    case titlePrefixes::HistoricalsHouses:
        return QStringLiteral("HOUSE DEAL");
    case titlePrefixes::HousesHouses:
        return QStringLiteral("TOTAL HOUSE");
    }
    return {};
}

struct SortRow
{
    const char* title;
    DetailQueryField::Value field;
    const char* direction;
};

// The sort items of each data set, in panel order; the first is the order a list opens in.
const QHash<QString, QList<SortRow>>& sortRows()
{
    using F = DetailQueryField;
    // Two items may share a field and differ only in direction, as Highest Price and Lowest Price
    // do, so a choice is identified by both. The first entry has to stay Address ascending,
    // because viewDidLoad() sets that order and its text before the items exist. A key without an
    // entry gets a panel without items.
    static const QHash<QString, QList<SortRow>> table {
        { "listings:properties",
            { { "Address", F::address, "asc" }, { "Highest Price", F::askingPrice, "desc" },
                { "Lowest Price", F::askingPrice, "asc" } } },
        { "listings:houses",
            { { "Address", F::address, "asc" }, { "Highest Price", F::askingPrice, "desc" },
                { "Lowest Price", F::askingPrice, "asc" }, { "Widest", F::width, "desc" } } },
        { "historicals:historicals",
            { { "Address", F::address, "asc" }, { "Recently Sold", F::saleDate, "desc" },
                { "Highest Price", F::salePrice, "desc" }, { "Lowest Price", F::salePrice, "asc" },
                { "Largest", F::sqFt, "desc" } } },
        { "historicals:houses",
            { { "Address", F::address, "asc" }, { "Recently Sold", F::saleDate, "desc" },
                { "Highest Price", F::salePrice, "desc" }, { "Lowest Price", F::salePrice, "asc" },
                { "Widest", F::width, "desc" } } },
        { "houses:houses",
            { { "Address", F::address, "asc" }, { "Largest", F::sqFt, "desc" }, { "Widest", F::width, "desc" },
                { "Recently Altered", F::yearAltered, "desc" } } },
    };
    return table;
}

// Tells a request that was cancelled on purpose from one that failed, so that leaving the screen
// brings up no error message.
bool isCancellation(const platform::Error& error)
{
    return error.code == platform::UrlError::cancelled;
}

// JSON numbers arrive as doubles. 12 and 12.0 give 12, while 12.5 and the string "12" give
// nothing, so an id or type code is never rounded into a different one.
std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble() || std::trunc(value.toDouble()) != value.toDouble())
        return std::nullopt;
    return qint64(value.toDouble());
}

} // namespace

MarketReportResultDetailListViewController::MarketReportResultDetailListViewController(QObject* parent)
    : InfiniteTableViewContainingViewController(parent)
{
}

MarketReportResultDetailListViewController::~MarketReportResultDetailListViewController()
{
    // Answers still on their way find nothing to fill.
    ++m_requestSerial;
    // The QPointers held by the handlers are cleared in ~QObject, which runs after this body. A
    // completion called from here would still find a non-null pointer to a half-destroyed screen,
    // hence the cancel that calls none.
    for (const NetworkAPI::RequestHandle& request :
        { pdfSendRequest, chartDetailListRequest, propertyDetailRequest, buildingDetailRequest }) {
        if (request)
            request->cancelWithoutCompletion();
    }
}

// Several data sets may share a layout: listings:management uses the rows of listings:properties.
// A key added here needs its height in cellHeights() as well, or its rows fall back to
// kDefaultRowHeight.
const QHash<QString, QString>& MarketReportResultDetailListViewController::cellIds()
{
    using Cell = MarketReportResultDetailListUITableViewCell;
    static const QHash<QString, QString> ids {
        { "listings:properties", Cell::PropertyPropertyCellId },
        { "listings:houses", Cell::PropertyHouseCellId },
        { "historicals:historicals", Cell::HistoricalHistoricalCellId },
        { "historicals:houses", Cell::HistoricalHouseCellId },
        { "houses:houses", Cell::HouseHouseCellId },
        { "listings:management", Cell::PropertyPropertyCellId },
    };
    return ids;
}

// Heights follow the number of lines in the layout: 75 for three lines and 54 for two, which
// leaves 21 points a line once the cell has taken its 12 points of margin. A layout that gains or
// loses a line needs its height changed here.
const QHash<QString, double>& MarketReportResultDetailListViewController::cellHeights()
{
    static const QHash<QString, double> heights {
        { "listings:properties", 75 },
        { "listings:houses", 75 },
        { "historicals:historicals", 54 },
        { "historicals:houses", 75 },
        { "houses:houses", 54 },
        { "listings:management", 75 },
    };
    return heights;
}

// Joins search index and category, for example "historicals" and "houses" to "historicals:houses".
// Nothing comes back while the chart model or its selection is missing. A pair the tables don't
// know still returns a key, so the callers look it up with a fallback.
std::optional<QString> MarketReportResultDetailListViewController::dataSetKey() const
{
    if (!selectedChartModel || !selectedChartModel->chartSelectionElement())
        return std::nullopt;
    const ChartSelectionElement& element = *selectedChartModel->chartSelectionElement();
    // The catalogue writes the current listings' category "listings" as well as "properties".
    if (element.searchIndex == QLatin1String("listings") && element.category == QLatin1String("listings"))
        return QStringLiteral("listings:properties");
    return element.searchIndex + u':' + element.category;
}

// ---- Views

void MarketReportResultDetailListViewController::loadView()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    root->setAccessibilityIdentifier(QStringLiteral("MarketReportResultDetailList"));
    tableView = new platform::TableView(platform::TableView::Style::plain, root);
    tableView->setAccessibilityIdentifier(QStringLiteral("detailListTable"));
    transparentView = new platform::View(root);
    transparentView->setBackgroundColor(QColor(0, 0, 0, 110));
    transparentView->setAccessibilityIdentifier(QStringLiteral("detailListOverlay"));
    // Starts both hidden and fully clear. The hidden flag keeps it from catching the list's
    // touches, and the alpha is the start of the fade in revealSortPanel().
    transparentView->setHidden(true);
    transparentView->setAlpha(0);
    transparentView->addGestureRecognizer(new platform::TapGestureRecognizer([this](platform::GestureRecognizer& tap) {
        if (tap.state() == platform::GestureRecognizer::recognized)
            transparentViewTapped();
    }));
    sortPanelView = new platform::View(root);
    sortPanelView->setBackgroundColor(Qt::white);
    sortPanelView->setAccessibilityIdentifier(QStringLiteral("detailListSortPanel"));
    sortByLabel = new platform::Label(sortPanelView);
    sortByLabel->setText(QStringLiteral("SORT BY"));
    sortByLabel->setFont(UIFont::semiBoldFont(12));
    sortByLabel->setTextColor(UIColor::gray96());
    shareButton = new CircleButton(QRectF(0, 0, 50, 50), root);
    shareButton->setAccessibilityIdentifier(QStringLiteral("detailListShare"));
    platform::Accessibility::setName(shareButton, QStringLiteral("Share"));
    shareButton->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) { sendPdfButtonTapped(); }, this);
    // The bar's title: the piece's colour mark and its title.
    auto* title = new platform::View(QRectF(0, 0, 240, 30));
    // The mark is centred in the 30-point title: 8 above, 14 high, 8 below. The label starts at 22
    // to clear it and runs to the full 240.
    navBarColorIndicator = new platform::View(QRectF(0, 8, 14, 14), title);
    navBarColorIndicator->setHidden(true);
    navBarLabel = new platform::Label(title);
    navBarLabel->setFont(UIFont::semiBoldFont(14));
    navBarLabel->setAdjustsFontSizeToFitWidth(true);
    navBarLabel->setMinimumScaleFactor(0.6);
    navBarLabel->setFrame(QRectF(22, 0, 218, 30));
    navBarLabel->setAccessibilityIdentifier(QStringLiteral("detailListTitle"));
    navigationItem()->setTitleView(title);
    // Its bar names it by the piece it lists; a list of no piece yet by what it is.
    platform::Accessibility::setName(root, QStringLiteral("Chart details"));
    setView(root);
}

// The order of the steps matters. placeSortButton() records the top inset that layoutSortPanel()
// adds to the panel's position, and the share button needs its frame before the table's foot is
// measured from it.
void MarketReportResultDetailListViewController::viewWillLayoutSubviews()
{
    InfiniteTableViewContainingViewController::viewWillLayoutSubviews();
    // The view runs under the navigation bar: everything sits below it.
    const double top = safeAreaInsets().top;
    const QRectF bounds = view()->bounds().adjusted(0, top, 0, 0);
    transparentView->setFrame(bounds);
    // The size passed is already reduced by the top inset, and the inset goes along separately so
    // that the button's frames can be shifted down by it.
    placeSortButton(top, bounds.size());
    // 70 points from the view's own foot (the bar's height above is not the button's concern).
    shareButton->setFrame(
        QRectF(bounds.width() - 70, view()->bounds().height() - 70 - safeAreaInsets().bottom, 50, 50));
    placeTableAboveShareButton();
    layoutSortPanel();
}

void MarketReportResultDetailListViewController::placeTableAboveShareButton()
{
    if (!tableView || !shareButton || !isViewLoaded())
        return;
    // A room kept under the last row cleared the button only once the list was scrolled to its end: a short
    // list's last row at rest, or any row passing by mid-scroll, still lay under it with its type covered.
    QRectF frame = view()->bounds().adjusted(0, safeAreaInsets().top, 0, 0);
    // In a view 667 high without a bottom inset the button's top is at 597, so the table ends at
    // 589. The max keeps the table's height from going negative in a view too low for both.
    if (!shareButton->isHidden())
        frame.setBottom(std::max(frame.top(), shareButton->frame().top() - 8));
    // Setting the frame only when it differs keeps repeated layout passes from disturbing a table
    // that is already in place.
    if (tableView->frame() != frame)
        tableView->setFrame(frame);
}

void MarketReportResultDetailListViewController::placeSortButton(double top, const QSizeF& size)
{
    // The frames made at loading are of the view as it was then, before it took its real size; the
    // button follows the size the view is laid out at, below the bar it runs under.
    if (!sortButton || size.isEmpty() || (top == m_topInset && size == m_sortButtonReference))
        return;
    // Remembering inset and size lets later layout passes return early as long as neither has
    // changed. Both are recorded only once the sort button exists.
    m_topInset = top;
    m_sortButtonReference = size;
    const QRectF reference(QPointF(0, 0), size);
    const QPointF below(0, top);
    // The two frames are computed as if the area began at the origin and then moved down by the
    // inset.
    sortButtonInitialFrame = UIConstants::SortButton::InitialFrame(reference).translated(below);
    sortButtonFinalFrame = UIConstants::SortButton::FinalFrame(reference).translated(below);
    if (sortButtonLabel) {
        // Keeps the label at nine tenths of the button's width, centred: a width of 200 gives 180
        // starting at 10. configureSortLabel() uses the same rule and has to stay in step.
        const double w = sortButtonInitialFrame->width();
        sortButtonLabel->setFrame(QRectF(w / 2 - 0.9 * w / 2, 0, 0.9 * w, sortButtonInitialFrame->height()));
    }
    // A moving button is left to its animation. Otherwise it goes straight to the frame that fits
    // its state, since both frames have just changed.
    if (!sortButtonIsAnimating)
        sortButton->setFrame(sortButtonActualState == SortButtonState::visible ? *sortButtonInitialFrame : *sortButtonFinalFrame);
}

// Positions the panel entirely from sortPanelTopConstraint. Setting that value and calling this
// inside an animation block is what makes the panel slide, and an ordinary layout pass arrives at
// the same place.
void MarketReportResultDetailListViewController::layoutSortPanel()
{
    if (!sortPanelView || !isViewLoaded())
        return;
    const double width = view()->bounds().width();
    sortPanelView->setFrame(QRectF(0, m_topInset + sortPanelTopConstraint, width, sortPanelHeightConstraint));
    sortByLabel->setFrame(QRectF(sortByLabelLeadingConstraint, 16, width - 2 * sortByLabelLeadingConstraint, 24));
    for (int i = 0; i < sortPanelItems.size(); ++i) {
        // Item 0 starts at 52 and item 2 at 52 + 2 * 38 = 128. The last of three items ends at
        // 160, inside the panel height of 166 that setupSortItems() computes.
        if (SortPanelItem* item = sortPanelItems.at(i))
            item->setFrame(QRectF(sortByLabelLeadingConstraint, kPanelFirstItemTop + kPanelItemPitch * i, 184, 32));
    }
}

// The first load comes late on purpose of order: it hides the sort button, reads m_sortOption and
// reports to the paging table, so these have to be in place. The sort items can follow, because
// the request takes its order from m_sortOption and not from the selected item.
void MarketReportResultDetailListViewController::viewDidLoad()
{
    InfiniteTableViewContainingViewController::viewDidLoad();
    configureShareButton();
    configureTableView();
    configureSortableHeader();
    configureSortButton();
    configureNavBar();
    // Names the same order that m_sortOption is given below. The count text shows this string
    // while the request uses the option, so the two have to change together.
    currentSortOrder = QStringLiteral("ADDRESS");
    setInfiniteTableView(tableView);
    m_sortOption = DetailQueryField(DetailQueryField::address, QStringLiteral("asc"));
    // Pages count from 1. Zero means that nothing has been asked for yet, and loadPage() adds one
    // before it asks.
    page = 0;
    loadPage(page);
    setupSortItems();
}

void MarketReportResultDetailListViewController::configureNavBar()
{
    if (!detailTitle.isEmpty())
        navBarLabel->setText(detailTitle);
    if (detailColor.isValid()) {
        navBarColorIndicator->setHidden(false);
        navBarColorIndicator->setBackgroundColor(detailColor);
        UIViewExtension::makeCircular(navBarColorIndicator);
    }
    // A list pushed by the selector leaves the left bar item alone, so the navigation stack's own
    // way back stays available.
    if (presentedFromDetailSelector)
        return;
    // The tablet's close item, and on the phone the scene's own close control of a list that opens
    // its stack.
    const QImage x = UIImage::named(QStringLiteral("x")).value_or(QImage());
    auto* close = new platform::BarButtonItem(QIcon(QPixmap::fromImage(x)), platform::BarButtonItem::Style::done, {}, this);
    close->setAccessibilityIdentifier(QStringLiteral("detailListClose"));
    platform::Accessibility::setName(close, QStringLiteral("Close"));
    QPointer<platform::BarButtonItem> sender(close);
    QPointer<MarketReportResultDetailListViewController> self(this);
    close->setAction([self, sender] {
        if (self)
            self->backButtonTapped(sender);
    });
    navigationItem()->setLeftBarButtonItem(close);
}

// Shows the button to brokers only. Hiding it also changes the table, which then runs down to the
// foot of the view, so a layout pass is asked for in both cases.
void MarketReportResultDetailListViewController::configureShareButton()
{
    if (UserManager::sharedManager().currentUserRole() == Role::Broker) {
        shareButton->icon = UIImage::named(QStringLiteral("share"));
        shareButton->setupWithRadius(25, Qt::black, Qt::white);
        shareButton->setHidden(false);
    } else {
        shareButton->setHidden(true);
    }
    // The list's foot follows the button's showing.
    view()->setNeedsLayout();
}

void MarketReportResultDetailListViewController::configureTableView()
{
    for (const QString& identifier : MarketReportResultDetailListUITableViewCell::layoutIdentifiers()) {
        // Registers one builder per layout, so a dequeued cell has the labels of its identifier
        // from the start. The identifier is captured by value because the builder runs long after
        // the loop has ended.
        tableView->registerCell(identifier, [identifier] {
            return static_cast<platform::TableViewCell*>(MarketReportResultDetailListUITableViewCell::make(identifier));
        });
    }
    // The list starts below the strip of the floating sort button, which would cover the first row.
    tableView->setContentInset(platform::EdgeInsets { UIConstants::FloatingButton::ContainerHeight, 0, 0, 0 });
    // The inset moves the list's topmost position, so the offset is set to that new minimum for
    // the first row to start below the strip.
    tableView->setContentOffset(tableView->minimumContentOffset());
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    auto* drag = new platform::PanGestureRecognizer([this](platform::GestureRecognizer& recognizer) {
        tableViewDragged(recognizer);
    });
    drag->setDelegate(this);
    // The recogniser only watches the drag to hide and show the sort button. The touches must
    // still reach the table, or the list would no longer scroll under the finger.
    drag->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(drag);
}

void MarketReportResultDetailListViewController::configureSortableHeader()
{
    // The header stays hidden and serves for its toggle() and its buttonState. The sort button,
    // the overlay and the Escape key go through toggle(), and nothing in this code calls
    // revealSortPanel() or dismissSortPanel() directly, so state and panel stay together.
    sortableHeader = new SortableHeader(QRectF(), nullptr);
    sortableHeader->setParent(view());
    sortableHeader->hide();
    sortableHeader->ibDelegate = this;
}

void MarketReportResultDetailListViewController::configureSortButton()
{
    // On the phone the starting size is the view's own frame, elsewhere the fixed frame of the
    // report modal. The results hold until placeSortButton() replaces them at the first layout
    // with a real size.
    const QRectF base = DeviceManager::sharedInstance().iPhone() ? view()->frame()
                                                                  : UIConstants::iPad::Modal::ReportDetail::Frame.value();
    CircleButton* button = UIConstants::SortButton::SetupForFrame(QRectF(0, 0, base.width(), base.height()));
    button->setAccessibilityIdentifier(QStringLiteral("detailListSortButton"));
    platform::Accessibility::setName(button, QStringLiteral("Sort"));
    sortButtonInitialFrame = button->frame();
    sortButtonFinalFrame = UIConstants::SortButton::FinalFrame(QRectF(0, 0, base.width(), base.height()));
    sortButtonInitialAlpha = button->alpha();
    platform::Label* label = configureSortLabel(button->frame());
    label->setParent(button);
    label->show();
    // The button is a control: its own tap is the one that toggles (a recogniser on it would never hear it).
    button->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) { sortButtonTapped(); }, this);
    sortButton = button;
    sortButtonLabel = label;
    view()->addSubview(button);
}

platform::Label* MarketReportResultDetailListViewController::configureSortLabel(const QRectF& frame)
{
    auto* label = new platform::Label;
    const double w = frame.width();
    label->setFrame(QRectF(w / 2 - 0.9 * w / 2, 0, 0.9 * w, frame.height()));
    label->setFont(UIFont::named(Constants::Fonts::GloberKernedBook, 13).value_or(UIFont::regularFont(13)));
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.5);
    label->setTextColor(Qt::white);
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setAccessibilityIdentifier(QStringLiteral("detailListSortText"));
    return label;
}

void MarketReportResultDetailListViewController::sortButtonTapped()
{
    if (sortableHeader)
        sortableHeader->toggle();
}

// The overlay can be tapped only while it is unhidden, which is from the panel's opening to the
// end of its closing, so a toggle from here is meant to close.
void MarketReportResultDetailListViewController::transparentViewTapped()
{
    if (sortableHeader)
        sortableHeader->toggle();
}

// The button leaves as a drag begins and returns when it ends, except while the connectivity
// indicator is shown.
void MarketReportResultDetailListViewController::tableViewDragged(platform::GestureRecognizer& recognizer)
{
    if (recognizer.state() == platform::GestureRecognizer::State::began)
        hideSortButton();
    else if (recognizer.state() == platform::GestureRecognizer::State::ended && !connectivityIndicatorIsShown())
        showSortButton();
}

// Unlike the destructor this uses the plain cancel(), so a handler may still run with a
// cancellation error; isCancellation() keeps that quiet. The braced list holds copies of the
// handles, so a handler that resets its member does not pull away the one in use here.
void MarketReportResultDetailListViewController::cancelAPIRequests()
{
    for (const NetworkAPI::RequestHandle& request :
        { pdfSendRequest, chartDetailListRequest, propertyDetailRequest, buildingDetailRequest }) {
        if (request)
            request->cancel();
    }
}

// Picks the way out by how the list was opened. On the phone a list further up a stack is popped,
// and one that opens its stack is dismissed by its presenter. On the tablet a list from the
// selector is popped only when a sender is given; without one, the whole modal closes.
void MarketReportResultDetailListViewController::backButtonTapped(QObject* sender)
{
    // A tap on a row may have left the progress display up for a detail request that is about to
    // be cancelled.
    ZarHUD::sharedHUD().hide(true);
    cancelAPIRequests();
    if (DeviceManager::sharedInstance().iPhone()) {
        platform::NavigationController* navigation = navigationController();
        if (navigation && navigation->viewControllers().size() > 1 && navigation->viewControllers().first() != this) {
            navigation->popViewController(true);
            return;
        }
        // A list that opens its stack was presented inside the navigation controller, so the
        // presenter has to be asked for there. Without a stack the list itself is asked.
        platform::ViewController* shown = navigation ? static_cast<platform::ViewController*>(navigation) : this;
        if (platform::ViewController* presenter = shown->presentingViewController())
            presenter->dismiss(true);
        return;
    }
    if (presentedFromDetailSelector && sender && navigationController()) {
        navigationController()->popViewController(true);
        return;
    }
    NavigationManager::sharedInstance().didDismissModal();
}

// ---- Sort items

SortPanelItem* MarketReportResultDetailListViewController::createSortItem(
    const QString& title, bool selected, const DetailQueryField& sorting)
{
    return SortPanelItem::instanceFromNibWithText(title, selected, sorting, this);
}

void MarketReportResultDetailListViewController::setupSortItems()
{
    // Items may already be gone with their views. The QPointer is then null, and deleting null
    // does nothing.
    for (const QPointer<SortPanelItem>& item : std::as_const(sortPanelItems))
        delete item.data();
    sortPanelItems.clear();
    if (const auto key = dataSetKey()) {
        const QList<SortRow> rows = sortRows().value(*key);
        for (int i = 0; i < rows.size(); ++i) {
            const SortRow& row = rows.at(i);
            // The first item starts selected, in agreement with the order viewDidLoad() has
            // already put into m_sortOption.
            sortPanelItems.append(createSortItem(QLatin1String(row.title), i == 0,
                DetailQueryField(row.field, QLatin1String(row.direction))));
        }
    }
    // Four items give 52 + 4 * 38 = 204.
    sortPanelHeightConstraint = kPanelFirstItemTop + kPanelItemPitch * double(sortPanelItems.size());
    // Parks the panel out of sight: with a height of 204 the top is at -304, so its lower edge
    // lies 100 points above the content area. dismissSortPanel() uses the same formula.
    sortPanelTopConstraint = -(sortPanelHeightConstraint + 100);
    for (SortPanelItem* item : std::as_const(sortPanelItems)) {
        item->setClipsToBounds(true);
        sortPanelView->addSubview(item);
        sortPanelView->bringSubviewToFront(item);
    }
    layoutSortPanel();
}

// ---- Loading

std::optional<QJsonArray> MarketReportResultDetailListViewController::sortParameter() const
{
    if (!m_sortOption)
        return std::nullopt;
    std::optional<QString> index;
    if (selectedChartModel && selectedChartModel->chartSelectionElement())
        index = selectedChartModel->chartSelectionElement()->searchIndex;
    // The page requests and the PDF request both take their order from here, so the mailed list
    // follows the order on screen.
    return m_sortOption->detailQueryRequestParameter(index);
}

bool MarketReportResultDetailListViewController::isPercentilePiece() const
{
    if (!query || !selectedChartModel || !selectedChartModel->chartSelectionElement())
        return false;
    const QJsonValue percentile = query->query.value(QStringLiteral("percentile"));
    const QString fieldY = selectedChartModel->chartSelectionElement()->fieldY;
    // Needs a percentile other than zero and a fieldY that names a known key. Without a key there
    // is nothing to measure the hits by, and the piece is paged like an ordinary list.
    // pageArrived() relies on this check when it dereferences the key.
    return percentile.isDouble() && percentile.toDouble() != 0 && ChartDetailListItemKey::fromRawValue(fieldY).has_value();
}

bool MarketReportResultDetailListViewController::canRetrievePage(int p) const
{
    if (isLoading)
        return false;
    if (!m_tableViewDataSource)
        return true;
    // A total of 2500 makes ceil(2.5) = 3 pages, so page 3 is allowed and page 4 refused; a total
    // of 2000 stops after page 2. Before the first answer there is no total, and the request is
    // let through above.
    return p <= int(std::ceil(double(m_tableViewDataSource->total) / kPageSize));
}

// The argument is ignored; the next page follows from the page member. Callers who want to start
// over therefore set page to 0 first, as listSortingChanged() does.
void MarketReportResultDetailListViewController::loadPage(int)
{
    const int next = page + 1;
    if (!canRetrievePage(next)) {
        shouldTryToLoadNewPage = false;
        return;
    }
    // Counted up before the answer is in. pageArrived() reads it to tell a first page from a later
    // one, and steps it back when the request fails.
    page = next;
    isLoading = true;
    appendFooter();
    showFooterLoading(true);
    loadDetailList(page);
}

void MarketReportResultDetailListViewController::loadDetailList(int p)
{
    if (!query)
        return;
    hideSortButton();
    // Each request takes a new serial and its handler carries a copy. When a newer request or a
    // change of order has raised the member since, the two differ and pageArrived() drops the
    // answer.
    const quint64 serial = ++m_requestSerial;
    QPointer<MarketReportResultDetailListViewController> self(this);
    chartDetailListRequest = APIClient::sharedClient().requestFetchDetailedPropertyListForChart(
        query->query, sortParameter(), p, [self, serial](APIResponse<ChartDetailList> response) {
            if (self)
                self->pageArrived(serial, response);
        });
}

// Closes a load that has failed or shown its rows. The step that asks for the next page of a
// percentile piece skips it, so the footer keeps loading and the sort button stays away until the
// whole piece is in.
void MarketReportResultDetailListViewController::endLoading()
{
    showSortButton();
    showFooterLoading(false);
    finishLoading();
    chartDetailListRequest.reset();
}

void MarketReportResultDetailListViewController::pageArrived(quint64 serial, const APIResponse<ChartDetailList>& response)
{
    // An answer of a request that no longer counts (an earlier order, a closed screen) is not read.
    if (serial != m_requestSerial)
        return;
    if (const platform::Error* error = response.errorIfFailed()) {
        DebugLog::line(QStringLiteral("errorParam: ") + error->description());
        m_gathered.reset();
        // The failed page is asked for again by the next scroll.
        page = std::max(0, page - 1);
        endLoading();
        // A cancelled request ends the load like a failed one, but the user is told nothing.
        if (!isCancellation(*error))
            ViewControllerExtension::presentConnectionErrorNotification(this, *error);
        return;
    }
    ChartDetailList list = response.value();
    if (isPercentilePiece()) {
        // Every page of the piece first, one after another: the top share is of the whole piece.
        if (!m_gathered) {
            m_gathered = list;
        } else {
            // Later pages add their hits to the first one. The keys come from the first page that
            // has some.
            m_gathered->hits.append(list.hits);
            if (m_gathered->keys.isEmpty())
                m_gathered->keys = list.keys;
        }
        const int pages = int(std::ceil(double(list.total) / kPageSize));
        // With a total of 2300 there are 3 pages, so the answers to pages 1 and 2 each ask for one
        // more. An empty page ends the gathering as well, which prevents endless requests when the
        // total promises more than arrives.
        if (!list.hits.isEmpty() && page < pages) {
            ++page;
            // Goes past loadPage(), whose canRetrievePage() refuses while isLoading is set, as it
            // is during the whole gathering.
            loadDetailList(page);
            return;
        }
        ChartDetailList all = std::move(*m_gathered);
        // Emptied before the list is shown, so that a reload in a new order gathers from nothing.
        m_gathered.reset();
        const auto key = ChartDetailListItemKey::fromRawValue(selectedChartModel->chartSelectionElement()->fieldY);
        const double p = query->query.value(QStringLiteral("percentile")).toDouble();
        QList<double> values;
        // A hit without a numeric value counts as 0 here and again in the comparison below. Both
        // places have to treat it alike, or the threshold would not fit the hits it is applied to.
        for (const ChartDetailListItem& hit : std::as_const(all.hits))
            values.append(hit.value(*key).toDouble(0));
        // A percentile of 90 becomes q = 0.9. When getPercentile() gives nothing, because there
        // are no values or the percentile lies outside 0 to 100, the hits stay as they are and the
        // type filter is skipped too.
        if (const auto threshold = getPercentile(values, p / 100)) {
            QList<ChartDetailListItem> kept;
            for (const ChartDetailListItem& hit : std::as_const(all.hits)) {
                // A hit exactly on the threshold is kept. For the values 1 to 10 and a percentile
                // of 90 the threshold is 9.1, which leaves just the 10.
                if (hit.value(*key).toDouble(0) >= *threshold)
                    kept.append(hit);
            }
            // A missing level gives an empty object and in the end an undefined value, so a query
            // without this filter simply fails the array test below.
            const QJsonValue codes = query->query.value(QStringLiteral("post_filter"))
                                         .toObject()
                                         .value(QStringLiteral("terms"))
                                         .toObject()
                                         .value(QStringLiteral("property_type_code"));
            if (codes.isArray()) {
                QList<qint64> wanted;
                // A single code that is not a whole number switches the type filter off, since
                // comparing with the remaining codes would drop hits of the unreadable type.
                bool allWhole = true;
                for (const QJsonValue& code : codes.toArray()) {
                    if (const auto whole = wholeNumber(code))
                        wanted.append(*whole);
                    else
                        allWhole = false;
                }
                if (allWhole) {
                    QList<ChartDetailListItem> typed;
                    for (const ChartDetailListItem& hit : std::as_const(kept)) {
                        // The type filter comes after the threshold, so the top share is measured
                        // over the hits of every type. A hit whose own code is missing or not
                        // whole is dropped.
                        const auto code = wholeNumber(hit.value(ChartDetailListItemKey::kPropertyTypeCodeKey));
                        if (code && wanted.contains(*code))
                            typed.append(hit);
                    }
                    kept = typed;
                }
            }
            all.hits = kept;
        }
        // The count text reads this total, so it has to be the number of hits that are left and
        // not the one the service reported for the whole piece.
        all.total = all.hits.size();
        // Gathering has moved page on, for instance to 3. Back at 1, showList() replaces the rows
        // instead of trying to append to them.
        page = 1;
        showList(std::move(all));
        // The whole piece is shown: scrolling asks for nothing more.
        shouldTryToLoadNewPage = false;
        endLoading();
        return;
    }
    showList(std::move(list));
    endLoading();
}

void MarketReportResultDetailListViewController::showList(ChartDetailList list)
{
    // Read before the list is moved into m_tableViewDataSource below.
    const qint64 total = list.total;
    if (!tableView)
        return;
    // A first page replaces the rows and returns the list to its top. A later page is inserted
    // below the existing rows, which leaves the scroll position to the reader.
    if (page == 1) {
        m_tableViewDataSource = std::move(list);
        // Scrolling while the rows are still the old ones would have the paging base ask for a page.
        if (tableView->contentOffset() != tableView->minimumContentOffset())
            tableView->setContentOffset(tableView->minimumContentOffset());
        tableView->reloadSections({ 0 }, platform::TableView::RowAnimation::automatic);
    } else if (m_tableViewDataSource) {
        // The new rows start at the old count: with 1000 hits shown, the first hit of the next
        // page becomes row 1000. The hits are appended before endUpdates(), so numberOfRows()
        // already agrees with the inserted rows by then.
        const int before = int(m_tableViewDataSource->hits.size());
        QList<platform::IndexPath> rows;
        tableView->beginUpdates();
        for (int i = 0; i < list.hits.size(); ++i) {
            m_tableViewDataSource->hits.append(list.hits.at(i));
            rows.append(platform::IndexPath(0, before + i));
        }
        tableView->insertRows(rows, platform::TableView::RowAnimation::automatic);
        tableView->endUpdates();
    } else {
        return;
    }
    // For later pages the total stored with the first one is used, the same that canRetrievePage()
    // counts with.
    setDetailTitleLabel(page == 1 ? total : m_tableViewDataSource->total);
    view()->layoutIfNeeded();
}

// Interpolates linearly between the two sorted values around a rank that counts from 1. For 10,
// 20, 30, 40 and q = 0.5 the rank is 0.5 * 3 + 1 = 2.5, so k = 2, f = 0.5 and the result is 20 +
// 0.5 * 10 = 25. The values are taken by copy because they are sorted here, while the caller's
// hits keep their order.
std::optional<double> MarketReportResultDetailListViewController::getPercentile(QList<double> values, double q)
{
    const qsizetype n = values.size();
    if (n == 0 || q <= 0 || q >= 1)
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const double r = q * double(n - 1) + 1;
    const qsizetype k = qsizetype(std::floor(r));
    const double f = r - double(k);
    const double lower = values.at(k - 1);
    // With a single value the rank is 1 and there is no neighbour above. The 0 then has no effect,
    // since f is 0 and the result is the value itself.
    const double upper = k < n ? values.at(k) : 0;
    return lower + f * (upper - lower);
}

// Builds the sort button's text from the count, the kind of record and the order in force. An
// unknown data set has no prefix and leaves the kind empty. For houses:houses the query's own
// index decides: a piece that queries "listings" is counted as listed houses, otherwise as total
// houses.
void MarketReportResultDetailListViewController::setDetailTitleLabel(qint64 total)
{
    std::optional<titlePrefixes> prefix;
    const std::optional<QString> key = dataSetKey();
    if (key == QStringLiteral("listings:properties") || key == QStringLiteral("listings:management"))
        prefix = titlePrefixes::PropertiesProperties;
    else if (key == QStringLiteral("listings:houses"))
        prefix = titlePrefixes::PropertiesHouses;
    else if (key == QStringLiteral("historicals:historicals"))
        prefix = titlePrefixes::HistoricalsHistoricals;
    else if (key == QStringLiteral("historicals:houses"))
        prefix = titlePrefixes::HistoricalsHouses;
    else if (key == QStringLiteral("houses:houses"))
        prefix = query && query->query.value(QStringLiteral("index")) == QJsonValue(QStringLiteral("listings"))
            ? titlePrefixes::PropertiesHouses
            : titlePrefixes::HousesHouses;
    const QString kind = prefix ? rawValue(*prefix) : QString();
    const auto number = SimpleDecimalFormatter().string(double(total));
    // The total has 64 bits and pluralize() is given an int, so it is capped at INT_MAX instead of
    // wrapping round to a wrong or negative count. The number shown still comes from the full
    // total.
    if (number && sortButtonLabel)
        currentSortText = (*number + u' ' + StringExtension::pluralize(kind, int(std::min<qint64>(total, INT_MAX)))).toUpper();
    // Count and order are kept apart, so that selectedSort() can put a new order beside the known
    // count before the new page has arrived.
    if (currentSortText && currentSortOrder && sortButtonLabel)
        sortButtonLabel->setText((*currentSortText + QStringLiteral(" BY ") + *currentSortOrder).toUpper());
}

void MarketReportResultDetailListViewController::listSortingChanged()
{
    // The running page is of the old order: it is cancelled and its answer, should one still come, dropped.
    ++m_requestSerial;
    // The serial has been raised by now, so a completion set off by this cancel is dropped.
    // Otherwise it would take the error path of pageArrived() and change the page number and
    // loading state.
    if (chartDetailListRequest)
        chartDetailListRequest->cancel();
    chartDetailListRequest.reset();
    m_gathered.reset();
    // Cleared before the reload, so numberOfRows() answers 0 and the rows of the old order
    // disappear. It also removes the old total, which makes canRetrievePage() let the first page
    // through.
    m_tableViewDataSource.reset();
    tableView->reloadData();
    page = 0;
    // The dropped answer never reaches endLoading(), so the flag is cleared by hand; with it still
    // set, loadPage() would refuse to ask.
    isLoading = false;
    shouldTryToLoadNewPage = true;
    loadPage(page);
}

// ---- PDF

void MarketReportResultDetailListViewController::sendPdfButtonTapped()
{
    // The role is asked for again at the tap, because the button's visibility reflects the role at
    // the time it was configured.
    if (UserManager::sharedManager().currentUserRole() != Role::Broker) {
        ViewControllerExtension::loginPrompt(
            this, QStringLiteral("Please log in to send a PDF of these results to your email address."));
        return;
    }
    auto* alert = new AlertController(QStringLiteral("EMAIL PDF SUMMARY"),
        QStringLiteral("You will receive a PDF of this detail shortly"), AlertControllerStyle::alert);
    alert->setVisualStyle(Constants::sharedAlertVisualStyle());
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("CANCEL"), AlertActionStyle::destructive));
    // The alert's action may run after the list has gone, so it holds a QPointer and checks it.
    QPointer<MarketReportResultDetailListViewController> self(this);
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("SEND"), AlertActionStyle::preferred, [self](AlertAction&) {
        if (self)
            self->sendPdf();
    }));
    alert->setActionLayout(ActionLayout::automatic);
    present(alert, true);
}

void MarketReportResultDetailListViewController::sendPdf()
{
    // One request at a time: a second SEND while one runs would mail the list twice.
    if (!query || pdfSendRequest)
        return;
    shareButton->setEnabled(false);
    QPointer<MarketReportResultDetailListViewController> self(this);
    // Sends the query and the order, not the loaded rows, so it makes no difference how far the
    // list has been scrolled.
    pdfSendRequest = APIClient::sharedClient().requestPdfSendForChartDetail(
        query->query, sortParameter(), [self](APIResponse<bool> response) {
            if (!self)
                return;
            // Released ahead of the error check, so that a failed or cancelled sending does not
            // block the next one.
            self->pdfSendRequest.reset();
            self->shareButton->setEnabled(true);
            if (const platform::Error* error = response.errorIfFailed()) {
                if (!isCancellation(*error))
                    self->present(Constants::FailureAlert(*error, QStringLiteral("Something went wrong!")), true);
                return;
            }
            if (DeviceManager::sharedInstance().iPhone())
                self->present(Constants::Alert(QStringLiteral("PDF Successfully Sent"), QStringLiteral("Please check your email"),
                                  QStringLiteral("OK")),
                    true);
        });
}

// ---- Table

int MarketReportResultDetailListViewController::numberOfRows(platform::TableView*, int)
{
    // Without a data source, as after a change of order, the table has no rows until the first
    // page is in.
    return m_tableViewDataSource ? int(m_tableViewDataSource->hits.size()) : 0;
}

qreal MarketReportResultDetailListViewController::heightForRow(platform::TableView*, const platform::IndexPath&)
{
    if (const auto key = dataSetKey())
        return cellHeights().value(*key, kDefaultRowHeight);
    return kDefaultRowHeight;
}

platform::TableViewCell* MarketReportResultDetailListViewController::cellForRow(
    platform::TableView* table, const platform::IndexPath& path)
{
    // The fallback layout for a list without a key or with a key the table doesn't know.
    QString identifier = cellIds().value(QStringLiteral("listings:properties"));
    if (const auto key = dataSetKey())
        identifier = cellIds().value(*key, identifier);
    auto* cell = dynamic_cast<MarketReportResultDetailListUITableViewCell*>(table->dequeueReusableCell(identifier, path));
    // Checks the row against the current hits, since the table may ask while the data has changed.
    // A row that no longer fits gets a plain empty cell below.
    if (cell && m_tableViewDataSource && path.row >= 0 && path.row < m_tableViewDataSource->hits.size()) {
        // The current listings of a rental search are rentals: their prices read per month, as everywhere.
        const std::shared_ptr<SearchModel> search = SearchModelManager::sharedManager().currentSearchModel();
        const bool rent = search && search->saleOrRental() == QStringLiteral("R") && selectedChartModel
            && selectedChartModel->chartSelectionElement()
            && selectedChartModel->chartSelectionElement()->searchIndex
                == ChartListingType(ChartListingType::currentListing).searchIndex();
        // Set for each row shown, to false as well as true, because a reused cell keeps the flag
        // of its last use. It has to come before display(), which formats the prices.
        for (DetailCellField* label : cell->fieldLabels())
            label->pricesAreRent = rent;
        cell->display(m_tableViewDataSource->hits.at(path.row));
        cell->contentView()->layoutIfNeeded();
        return cell;
    }
    return new platform::TableViewCell;
}

void MarketReportResultDetailListViewController::didSelectRow(platform::TableView* table, const platform::IndexPath& path)
{
    // Deselected ahead of the checks, so a tap that leads nowhere doesn't leave the row
    // highlighted.
    table->deselectRow(path, true);
    if (!m_tableViewDataSource || !selectedChartModel || !selectedChartModel->chartSelectionElement() || path.row < 0
        || path.row >= m_tableViewDataSource->hits.size())
        return;
    const ChartDetailListItem& hit = m_tableViewDataSource->hits.at(path.row);
    // Whoever shows the progress display has to see it hidden again: the two detail handlers do so
    // when their answer comes, and the last branch below does it when the hit has no usable id.
    ZarHUD::sharedHUD().show();
    const auto id = wholeNumber(hit.value(ChartDetailListItemKey::kIdKey));
    const auto building = wholeNumber(hit.value(ChartDetailListItemKey::kBuildingIdKey));
    // The id counts as a listing's id only in the index of current listings. Hits of other indexes
    // open their building, and so does a current listing without a whole id.
    if (id
        && selectedChartModel->chartSelectionElement()->searchIndex
            == ChartListingType(ChartListingType::currentListing).searchIndex()) {
        presentListingFromDetail(QString::number(*id));
    } else if (building) {
        presentBuildingFromDetail(QString::number(*building));
    } else {
        ZarHUD::sharedHUD().hide(true);
    }
}

void MarketReportResultDetailListViewController::presentListingFromDetail(const QString& listingID)
{
    QPointer<MarketReportResultDetailListViewController> self(this);
    propertyDetailRequest = APIClient::sharedClient().propertyDetails(listingID, [self](APIResponse<std::shared_ptr<Property>> response) {
        // Hidden before the check of self, as the display is shared and would otherwise stay up
        // after the list has closed.
        ZarHUD::sharedHUD().hide(true);
        if (!self)
            return;
        self->propertyDetailRequest.reset();
        if (!response.isSuccess() || !response.value())
            return;
        // The phone pushes the listing above the list, so going back returns to it. Elsewhere the
        // navigation manager takes the property over and the list closes.
        if (DeviceManager::sharedInstance().iPhone()) {
            if (auto* screen = Storyboard::Instantiate::PropertyInfoTableVC(nullptr, response.value());
                screen && self->navigationController())
                self->navigationController()->pushViewController(screen, true);
            return;
        }
        NavigationManager::sharedInstance().willNavigateToProperty(response.value(), false);
        self->cancel();
    });
}

// Follows the same path as presentListingFromDetail(), with its own request handle so that the two
// kinds of request can be cancelled and released separately.
void MarketReportResultDetailListViewController::presentBuildingFromDetail(const QString& buildingID)
{
    QPointer<MarketReportResultDetailListViewController> self(this);
    buildingDetailRequest = APIClient::sharedClient().buildingDetails(
        buildingID, false, [self](APIResponse<std::shared_ptr<Building>> response) {
            ZarHUD::sharedHUD().hide(true);
            if (!self)
                return;
            self->buildingDetailRequest.reset();
            if (!response.isSuccess() || !response.value())
                return;
            if (DeviceManager::sharedInstance().iPhone()) {
                if (auto* screen = Storyboard::Instantiate::BuildingInfoTableVC(nullptr, response.value());
                    screen && self->navigationController())
                    self->navigationController()->pushViewController(screen, true);
                return;
            }
            NavigationManager::sharedInstance().willNavigateToBuilding(response.value(), false);
            self->cancel();
        });
}

// ---- Sort panel

void MarketReportResultDetailListViewController::revealSortPanel()
{
    // Set before the menu is announced, because the Escape handler reads it to decide between
    // closing now and closing after the panel has arrived.
    sortPanelIsAnimating = true;
    sortPanelTopConstraint = 0;
    transparentView->setAlpha(0);
    // Unhidden while its alpha is still 0, so the dimming fades in instead of appearing at once.
    transparentView->setHidden(false);
    view()->bringSubviewToFront(transparentView);
    // Raised after the overlay and so above it. The other way round, the overlay would dim the
    // panel and take the taps meant for its items.
    view()->bringSubviewToFront(sortPanelView);
    QPointer<MarketReportResultDetailListViewController> self(this);
    // A menu to the keys: Escape closes it (once it has come, when it is still coming), the focus on the sort in
    // force, back on the sort button as it goes.
    platform::HardwareKeys::menuOpened(sortPanelView, sortButton, [self] {
        if (!self || !self->sortableHeader || self->sortableHeader->buttonState != ButtonState::down)
            return;
        if (self->sortPanelIsAnimating)
            self->closeSortPanelWhenRevealed = true;
        else
            self->sortableHeader->toggle();
    }, [self]() -> QWidget* {
        // A list that has gone gives an empty list of items here, and the focus request ends with
        // no widget.
        for (const QPointer<SortPanelItem>& item : self ? self->sortPanelItems : QList<QPointer<SortPanelItem>>()) {
            if (item && item->selected())
                return item->textButton;
        }
        return nullptr;
    });
    platform::AnimationOptions options;
    options.curve = platform::AnimationCurve::easeOut;
    platform::animateSpring(2 * UIConstants::panelRevealAnimationSpeed, 0, 0.7, 0, options,
        [self] {
            self->layoutSortPanel();
            self->transparentView->setAlpha(1);
        },
        [self](bool) {
            if (!self)
                return;
            // Repeats the final state, whatever the animation's result was, so that the overlay
            // stands fully shown.
            self->transparentView->setHidden(false);
            self->transparentView->setAlpha(1);
            self->sortPanelIsAnimating = false;
            // The exchange clears the wish to close even when the toggle doesn't follow, so it
            // can't carry over and shut the panel at its next opening. The animating flag is
            // cleared just above, since the header takes no toggle while the panel moves.
            if (std::exchange(self->closeSortPanelWhenRevealed, false) && self->sortableHeader
                && self->sortableHeader->buttonState == ButtonState::down) {
                self->sortableHeader->toggle();
            }
        });
}

void MarketReportResultDetailListViewController::dismissSortPanel()
{
    platform::HardwareKeys::menuClosed(sortPanelView);
    sortPanelIsAnimating = true;
    // Sets the target first; the layout call inside the animation block then slides the panel up
    // to it.
    sortPanelTopConstraint = -(sortPanelHeightConstraint + 100);
    QPointer<MarketReportResultDetailListViewController> self(this);
    platform::animate(
        UIConstants::panelRevealAnimationSpeed,
        [self] {
            self->layoutSortPanel();
            self->transparentView->setAlpha(0);
        },
        [self](bool) {
            if (!self)
                return;
            // Hidden only after the fade has ended, so that the dimming can be seen to go. From
            // then on it no longer takes the table's touches.
            self->transparentView->setHidden(true);
            self->transparentView->setAlpha(0);
            self->sortPanelIsAnimating = false;
            self->view()->sendSubviewToBack(self->transparentView);
            // Sent back after the overlay, so the panel ends up lowest, with the table above both.
            self->view()->sendSubviewToBack(self->sortPanelView);
        });
}

// Applies a choice from the panel: marks the item, renames the order on the sort button, stores
// the option and reloads. A field that fromField() doesn't recognise changes nothing. Choosing the
// order already in force still reloads the list.
void MarketReportResultDetailListViewController::selectedSort(const QString& field, const QString& direction)
{
    const auto chosen = DetailQueryField::fromField(field, direction);
    if (!chosen)
        return;
    for (const QPointer<SortPanelItem>& item : std::as_const(sortPanelItems)) {
        if (!item)
            continue;
        if (item->sorting == *chosen) {
            item->setSelected(true);
            // The item's visible title becomes the name of the order. An empty title leaves the
            // earlier name in place.
            if (item->textButton && !item->textButton->title(platform::ControlState::normal).isEmpty())
                currentSortOrder = item->textButton->title(platform::ControlState::normal);
            // Shows the new order beside the old count at once; setDetailTitleLabel() rewrites
            // both when the first page has arrived.
            if (currentSortText && currentSortOrder && sortButtonLabel)
                sortButtonLabel->setText((*currentSortText + QStringLiteral(" BY ") + *currentSortOrder).toUpper());
        } else {
            item->setSelected(false);
        }
    }
    // Stored before the reload, because the request started by listSortingChanged() reads its
    // order from here.
    m_sortOption = chosen;
    listSortingChanged();
    // Closes the open panel; a choice made with the panel closed leaves it closed. The header takes no
    // toggle while the panel moves: a choice made while the panel still comes in closes it once it has.
    if (sortableHeader && sortableHeader->buttonState == ButtonState::down) {
        if (sortPanelIsAnimating)
            closeSortPanelWhenRevealed = true;
        else
            sortableHeader->toggle();
    }
}
