/*
 * Shows a table of slider rows together with two chart pages that are scrolled sideways. loadView
 * builds the views, viewDidLoad takes the starting figures from the listing and registers the
 * cells, and viewDidLayoutSubviews places everything: on the phone the charts are the table's
 * header, otherwise they stand to its left. A slider change is handed to moveCalculatorSlider with
 * updateChartValues as the callback, which derives the figures again and refills the page in view.
 * The scroll offset decides which page that is.
 */
#include "Veltmoor/Calculator/CalculatorMortgageChildViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Calculator/CalculatorSliderTableViewCell.h"
#include "Veltmoor/Calculator/CalculatorViewController.h"
#include "Veltmoor/Calculator/MortgageCalculatorMonthlyCollectionViewCell.h"
#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Constants/UIConstantsBrand.h"
#include "Veltmoor/Constants/UIConstantsReports.h"
#include "Veltmoor/Models/Property.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Slider.h"

#include <cmath>

namespace {

namespace Ids = Constants::CellIdentifiers;
using MortgageRow = PropertyCalculatorController::MortgageRow;

// On the phone this strip lies over the bottom of the pages; on the tablet it is added below them.
constexpr double pageControlHeight = 24;

bool iPhone()
{
    return DeviceManager::sharedInstance().iPhone();
}

// Checks the range before the cast, so that an index from the table never becomes a MortgageRow
// that does not exist.
std::optional<MortgageRow> rowOf(int index)
{
    if (index < 0 || index >= PropertyCalculatorController::rowCount)
        return std::nullopt;
    return MortgageRow(index);
}

} // namespace

CalculatorMortgageChildViewController::CalculatorMortgageChildViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

CalculatorMortgageChildViewController::~CalculatorMortgageChildViewController()
{
    // The views may outlive the screen by a moment while the widgets go.
    if (tableView) {
        // Both views hold this object as data source and delegate; without the reset a late layout
        // could call into a destroyed screen.
        tableView->setDataSource(nullptr);
        tableView->setDelegate(nullptr);
    }
    if (collectionView) {
        collectionView->setDataSource(nullptr);
        collectionView->setDelegate(nullptr);
    }
}

void CalculatorMortgageChildViewController::loadView()
{
    auto* root = new platform::View;
    root->setAccessibilityIdentifier(QStringLiteral("CalculatorMortgageChildViewController"));
    root->setBackgroundColor(Qt::white);
    tableView = new platform::TableView(platform::TableView::Style::plain, root);
    tableView->setAccessibilityIdentifier(QStringLiteral("calculatorSliders"));
    tableView->setBackgroundColor(Qt::white);
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    m_sliderDrags = std::make_unique<SliderDragFilter>(tableView);

    // The chart area: two pages side by side, one page per width, with their indicator under them.
    m_chartArea = new platform::View(root);
    m_chartArea->setBackgroundColor(Qt::white);
    auto layout = std::make_unique<platform::CollectionViewFlowLayout>();
    layout->setScrollDirection(platform::CollectionViewFlowLayout::ScrollDirection::horizontal);
    // With no gaps, page 1 begins one page width from the left, which visiblePage and the click on
    // the dots both count on.
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    collectionView = new platform::CollectionView(std::move(layout), m_chartArea);
    collectionView->setAccessibilityIdentifier(QStringLiteral("calculatorCharts"));
    collectionView->setBackgroundColor(Qt::white);
    collectionView->setPagingEnabled(true);
    collectionView->setDataSource(this);
    collectionView->setDelegate(this);
    pageControl = new platform::PageControl(m_chartArea);
    // Has to agree with numberOfSections, since each section is one page.
    pageControl->setNumberOfPages(2);
    pageControl->setCurrentPageIndicatorTintColor(UIConstants::BaseColors::First());
    // A click on the dots turns the pages as a drag does: the dot alone lit over the page it left said the
    // other page was in view.
    pageControl->addTarget(platform::ControlEvent::valueChanged, [this](platform::Control*) {
        // Page 1 of a view 320 wide scrolls to x = 320, the reverse of what visiblePage works out.
        if (collectionView && pageControl)
            collectionView->setContentOffset(QPointF(pageControl->currentPage() * collectionView->bounds().width(), 0), true);
    }, this);
    // The chart area was made a child of the root; on the phone it is handed to the table and
    // scrolls with the rows.
    if (iPhone())
        tableView->setTableHeaderView(m_chartArea);
    setView(root);
}

void CalculatorMortgageChildViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    namespace Default = Constants::Calculator::Default;
    // parentVC has to be set before the view loads: without it or its property the figures keep
    // the values they already have.
    if (parentVC && parentVC->property) {
        const Property& listing = *parentVC->property;
        const double price = listing.price.toDouble();
        // A price that is not finite counts as zero, because NaN or infinity would run on into
        // both price limits and the down payment.
        propertySalePrice = std::isfinite(price) ? price : 0.0;
        propertyOfferPriceMinValue = propertySalePrice * Default::Multiplier::Price::Min;
        propertyOfferPriceMaxValue = propertySalePrice * Default::Multiplier::Price::Max;
        // A listing without a fee leaves the preset fee alone; the same holds for the tax below.
        if (listing.hoaFee) {
            const double fee = listing.hoaFee->toDouble();
            propertyHoaFee = std::isfinite(fee) ? fee : 0.0;
        }
        if (listing.realEstateTax)
            propertyRealEstateTax = *listing.realEstateTax;
        // Needs the sale price set above. The percentage is a fraction: 0.2 of 500000 gives
        // 100000.
        propertyDownPayment = propertySalePrice * propertyDownPaymentPercentage;
    }
    configureCollectionView();
    configureTableView();
}

void CalculatorMortgageChildViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    updateCalculatorModelValues();
}

void CalculatorMortgageChildViewController::viewDidLayoutSubviews()
{
    platform::ViewController::viewDidLayoutSubviews();
    const QRectF bounds = view()->bounds();
    if (iPhone()) {
        tableView->setFrame(bounds);
        // Comes before the chart area is measured below, so that the pages are fitted to the
        // header's new size.
        resizeHeaderFrame();
    } else {
        // The square pages on the left, the sliders filling the right.
        const double side = std::max(0.0, std::min(bounds.width() * 0.5, bounds.height() - pageControlHeight));
        m_chartArea->setFrame(QRectF(0, (bounds.height() - side - pageControlHeight) / 2, side, side + pageControlHeight));
        tableView->setFrame(QRectF(side, 0, std::max(0.0, bounds.width() - side), bounds.height()));
    }
    if (m_chartArea) {
        const QRectF area = m_chartArea->bounds();
        const QRectF pages(0, 0, area.width(), std::max(0.0, area.height() - (iPhone() ? 0 : pageControlHeight)));
        // The page size follows from these bounds, so a new frame needs a new layout; an unchanged
        // one skips that work on repeated passes.
        if (collectionView->frame() != pages) {
            collectionView->setFrame(pages);
            collectionView->invalidateLayout();
        }
        pageControl->setFrame(iPhone() ? QRectF(0, area.height() - pageControlHeight, area.width(), pageControlHeight)
                                       : QRectF(0, pages.bottom(), area.width(), pageControlHeight));
        // On the phone the dots overlap the pages and would be hidden behind them if they were not
        // on top.
        pageControl->raise();
    }
}

// Only the identifier for the current device is registered, so cellForItem must choose by the same
// iPhone() test.
void CalculatorMortgageChildViewController::configureCollectionView()
{
    if (iPhone())
        collectionView->registerCell(Ids::MortgageCalculatorMonthlyCollectionViewCellIdentifier,
            [] { return new MortgageCalculatorMonthlyCollectionViewCell(false); });
    else
        collectionView->registerCell(Ids::MortgageCalculatorMonthlyCollectionViewCellIdentifieriPad,
            [] { return new MortgageCalculatorMonthlyCollectionViewCell(true); });
}

void CalculatorMortgageChildViewController::configureTableView()
{
    // The phone's rows are of the screen's own layout; the tablet registers the row and frames the rows
    // with blank space above and below.
    tableView->registerCellClass<CalculatorSliderTableViewCell>(Ids::CalculatorSliderTableViewCellIdentifier);
    // Stopping here also keeps the phone's chart header, which the blank header set below would
    // replace.
    if (iPhone())
        return;
    const double width = tableView->bounds().width();
    tableView->setTableFooterView(new platform::View(
        QRectF(0, 0, width, UIConstants::Calculator::Mortgage::SlidersTable::Footer::Height.value())));
    tableView->setTableHeaderView(new platform::View(
        QRectF(0, 0, width, UIConstants::Calculator::Mortgage::SlidersTable::Header::Height.value())));
}

// ---- Rows

int CalculatorMortgageChildViewController::numberOfRows(platform::TableView*, int)
{
    return rowCount;
}

qreal CalculatorMortgageChildViewController::heightForRow(platform::TableView* table, const platform::IndexPath& path)
{
    // The sale price row is 10 higher than the others.
    if (iPhone())
        return path.row == int(MortgageRow::salePrice) ? 66 : 56;
    const double header = UIConstants::Calculator::Mortgage::SlidersTable::Header::Height.value();
    const double footer = UIConstants::Calculator::Mortgage::SlidersTable::Footer::Height.value();
    // The height between header and footer is split into four: 600 with 50 at each end gives rows
    // of 125. A table still too low for both gives zero instead of a negative height.
    return std::max(0.0, (table->bounds().height() - header - footer) / 4);
}

platform::TableViewCell* CalculatorMortgageChildViewController::cellForRow(
    platform::TableView* table, const platform::IndexPath& path)
{
    auto* cell = dynamic_cast<CalculatorSliderTableViewCell*>(
        table->dequeueReusableCell(Ids::CalculatorSliderTableViewCellIdentifier, path));
    const std::optional<MortgageRow> row = rowOf(path.row);
    // The table gets a blank cell rather than null when the type or the row does not fit.
    if (!cell || !row)
        return new platform::TableViewCell;
    // The cell keeps the callback and may outlast this screen; the guarded pointer turns a late
    // slider change into no action.
    QPointer<CalculatorMortgageChildViewController> self(this);
    cell->showRow(rowState(*row), this, [self](platform::Slider* slider) {
        if (self)
            self->handleSliderValueChanged(slider);
    });
    return cell;
}

void CalculatorMortgageChildViewController::handleSliderValueChanged(platform::Slider* slider)
{
    // Passes false so that the chart follows the slider without animation.
    moveCalculatorSlider(*this, tableView, slider, [this] { updateChartValues(false); });
}

void CalculatorMortgageChildViewController::updateCalculatorModelValues()
{
    deriveCalculatorFigures();
}

// ---- Chart pages

int CalculatorMortgageChildViewController::numberOfSections(platform::CollectionView*)
{
    // Two sections of one item each make the section number the page number; cellForItem and
    // updateChartValues both depend on that.
    return 2;
}

int CalculatorMortgageChildViewController::numberOfItems(platform::CollectionView*, int)
{
    return 1;
}

platform::CollectionViewCell* CalculatorMortgageChildViewController::cellForItem(
    platform::CollectionView* collection, const platform::IndexPath& path)
{
    const QString identifier = iPhone() ? Ids::MortgageCalculatorMonthlyCollectionViewCellIdentifier
                                        : Ids::MortgageCalculatorMonthlyCollectionViewCellIdentifieriPad;
    auto* page = dynamic_cast<MortgageCalculatorMonthlyCollectionViewCell*>(collection->dequeueReusableCell(identifier, path));
    if (!page)
        return new platform::CollectionViewCell;
    const VisibleChart chart = path.section == int(VisibleChart::overall) ? VisibleChart::overall : VisibleChart::monthlies;
    // Holds the chart last asked for, which need not be the one in view; updateChartValues sets it
    // again from the scroll position.
    m_currentVisibleChart = chart;
    // The figures are derived before the page reads them through setFigures. One cell class draws
    // both charts, so the content is chosen anew each time, as a reused cell may still show the
    // other one.
    updateCalculatorModelValues();
    page->setFigures(*this);
    page->updateConstraintsForDevice();
    if (chart == VisibleChart::monthlies)
        page->updateCellContentAsMonthly(true);
    else
        page->updateCellContentAsOverall(true);
    return page;
}

std::optional<QSizeF> CalculatorMortgageChildViewController::sizeForItem(
    platform::CollectionView* collection, platform::CollectionViewLayout*, const platform::IndexPath&)
{
    // Set by resizeHeaderFrame, so the header has to be sized before the pages are laid out.
    if (iPhone())
        return m_headerSize;
    const double side = collection->bounds().width();
    return QSizeF(side, side);
}

std::optional<platform::EdgeInsets> CalculatorMortgageChildViewController::insetForSection(
    platform::CollectionView*, platform::CollectionViewLayout*, int)
{
    return platform::EdgeInsets {};
}

std::optional<qreal> CalculatorMortgageChildViewController::minimumLineSpacing(
    platform::CollectionView*, platform::CollectionViewLayout*, int)
{
    return 0;
}

void CalculatorMortgageChildViewController::resizeHeaderFrame()
{
    const double height = UIConstants::Calculator::Mortgage::Header::Height();
    const double width = view()->bounds().width();
    if (platform::View* header = tableView->tableHeaderView())
        header->setFrame(QRectF(0, 0, width, height));
    // Rounded down so that a page is never larger than the header: a width of 390.5 gives 390.
    const QSizeF size(std::floor(width), std::floor(height));
    // Compared before m_headerSize is overwritten; with an equal size the header is not given to
    // the table again.
    const bool changed = size != m_headerSize;
    m_headerSize = size;
    // Given again, so that the table lays out the new height.
    if (platform::View* header = tableView->tableHeaderView(); header && changed)
        tableView->setTableHeaderView(header);
}

int CalculatorMortgageChildViewController::visiblePage() const
{
    if (!collectionView)
        return 0;
    const double width = collectionView->bounds().width();
    // Written this way round so that NaN is turned away along with zero and negative widths.
    if (!(width > 0))
        return 0;
    // The nearer page wins: at width 320 an offset of 150 gives 0 and one of 170 gives 1. The
    // result is not limited to the existing pages, so callers must allow for others.
    const double page = std::round(collectionView->contentOffset().x() / width);
    return std::isfinite(page) ? int(page) : 0;
}

void CalculatorMortgageChildViewController::scrollViewDidEndDecelerating(platform::ScrollView*)
{
    // The dots change once the scrolling has come to rest, not during the drag.
    pageControl->setCurrentPage(visiblePage());
}

void CalculatorMortgageChildViewController::updateChartValues(bool animated)
{
    // Comes before the early returns, so the figures are current even when there is no page to
    // refill.
    updateCalculatorModelValues();
    if (!collectionView)
        return;
    const int page = visiblePage();
    auto* cell = dynamic_cast<MortgageCalculatorMonthlyCollectionViewCell*>(collectionView->cellForItem({ page, 0 }));
    // A page that has no cell now needs no update, because cellForItem derives the figures again
    // when it fills one.
    if (!cell)
        return;
    cell->setFigures(*this);
    // A page number that is neither chart leaves the last known one in force.
    if (page == int(VisibleChart::monthlies) || page == int(VisibleChart::overall))
        m_currentVisibleChart = VisibleChart(page);
    if (m_currentVisibleChart == VisibleChart::monthlies)
        cell->updateCellContentAsMonthly(animated);
    else
        cell->updateCellContentAsOverall(animated);
}
