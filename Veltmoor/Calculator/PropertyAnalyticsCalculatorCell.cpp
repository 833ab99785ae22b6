/*
 * Shows slider rows on the left half of a cell and a two-page horizontal chart pager on the right
 * half, acting as data source and delegate for both. No figures are kept here: rows read them from
 * the delegate, and chart pages get a copy after the derived ones are worked out again. A slider
 * move goes to moveCalculatorSlider with a callback that refreshes the chart in view. The page
 * dots and the pager drive each other, the dots through a content offset and the pager through its
 * display callbacks. Without a delegate, rows and pages come out blank.
 */
#include "Veltmoor/Calculator/PropertyAnalyticsCalculatorCell.h"

#include "Veltmoor/Calculator/CalculatorSliderTableViewCell.h"
#include "Veltmoor/Calculator/MortgageCalculatorMonthlyCollectionViewCell.h"
#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/UIConstantsBrand.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Slider.h"

namespace {

namespace Ids = Constants::CellIdentifiers;
using MortgageRow = PropertyCalculatorController::MortgageRow;

// Height of the strip of dots, which lies over the bottom of the chart pages and takes no room
// from them.
constexpr double pageControlHeight = 24;

} // namespace

PropertyAnalyticsCalculatorCell::PropertyAnalyticsCalculatorCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
    platform::View* content = contentView();
    content->setBackgroundColor(Qt::white);
    sliderTableView = new platform::TableView(platform::TableView::Style::plain, content);
    sliderTableView->setAccessibilityIdentifier(QStringLiteral("calculatorSliders"));
    m_sliderDrags = std::make_unique<SliderDragFilter>(sliderTableView);
    auto layout = std::make_unique<platform::CollectionViewFlowLayout>();
    layout->setScrollDirection(platform::CollectionViewFlowLayout::ScrollDirection::horizontal);
    // Any gap between items would make a page step differ from the collection's width, and paging
    // would drift off the page edges.
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    chartCollectionView = new platform::CollectionView(std::move(layout), content);
    chartCollectionView->setAccessibilityIdentifier(QStringLiteral("calculatorCharts"));
    chartCollectionView->setBackgroundColor(Qt::white);
    chartCollectionView->setPagingEnabled(true);
    pageControl = new platform::PageControl(content);
    pageControl->setNumberOfPages(2);
    pageControl->setCurrentPageIndicatorTintColor(UIConstants::BaseColors::First());
    // A click on the dots turns the pages as a drag does.
    pageControl->addTarget(platform::ControlEvent::valueChanged, [this](platform::Control*) {
        // The offset is page index times page width: with pages 400 wide, the second dot scrolls
        // to 400.
        if (chartCollectionView && pageControl)
            chartCollectionView->setContentOffset(
                QPointF(pageControl->currentPage() * chartCollectionView->bounds().width(), 0), true);
    }, this);
    // Comes last because it dereferences the table and the collection, which must both exist by
    // then.
    awakeFromNib();
}

PropertyAnalyticsCalculatorCell::~PropertyAnalyticsCalculatorCell()
{
    // The child views go only with the base class, after this part of the object has ended, so
    // they must let go of it here. The tests cover views that were deleted earlier.
    if (sliderTableView) {
        sliderTableView->setDataSource(nullptr);
        sliderTableView->setDelegate(nullptr);
    }
    if (chartCollectionView) {
        chartCollectionView->setDataSource(nullptr);
        chartCollectionView->setDelegate(nullptr);
    }
}

void PropertyAnalyticsCalculatorCell::awakeFromNib()
{
    configureTableView();
    configureCollectionView();
    // The phone's page layout, on every device: the pages here are half the cell.
    chartCollectionView->registerCell(Ids::MortgageCalculatorMonthlyCollectionViewCellIdentifier,
        [] { return new MortgageCalculatorMonthlyCollectionViewCell(false); });
}

void PropertyAnalyticsCalculatorCell::configureTableView()
{
    sliderTableView->setDelegate(this);
    sliderTableView->setDataSource(this);
    sliderTableView->registerCellClass<CalculatorSliderTableViewCell>(Ids::CalculatorSliderTableViewCellIdentifier);
}

void PropertyAnalyticsCalculatorCell::configureCollectionView()
{
    chartCollectionView->setDelegate(this);
    chartCollectionView->setDataSource(this);
}

void PropertyAnalyticsCalculatorCell::layoutSubviews()
{
    platform::CollectionViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double half = bounds.width() / 2;
    sliderTableView->setFrame(QRectF(0, 0, half, bounds.height()));
    const QRectF pages(half, 0, bounds.width() - half, bounds.height());
    // Item sizes follow the cell's bounds, so a new frame needs a new layout; an unchanged frame
    // skips that work. In a cell 800 wide the pages start at 400 and are 400 wide.
    if (chartCollectionView->frame() != pages) {
        chartCollectionView->setFrame(pages);
        chartCollectionView->invalidateLayout();
    }
    pageControl->setFrame(QRectF(half, bounds.height() - pageControlHeight, bounds.width() - half, pageControlHeight));
    // The dots overlap the collection and must stay on top to be seen and clicked.
    pageControl->raise();
}

// ---- Rows

int PropertyAnalyticsCalculatorCell::numberOfRows(platform::TableView*, int)
{
    return PropertyCalculatorController::rowCount;
}

qreal PropertyAnalyticsCalculatorCell::heightForRow(platform::TableView*, const platform::IndexPath&)
{
    // Four rows share one fixed height constant, whatever height the cell itself has.
    return UIConstants::iPad::Analytics::Height.value() / 4;
}

platform::TableViewCell* PropertyAnalyticsCalculatorCell::cellForRow(
    platform::TableView* table, const platform::IndexPath& path)
{
    auto* cell = dynamic_cast<CalculatorSliderTableViewCell*>(
        table->dequeueReusableCell(Ids::CalculatorSliderTableViewCellIdentifier, path));
    PropertyCalculatorController* figures = delegate.get();
    // The range test comes before the cast to MortgageRow below, so rowState is asked only for the
    // four rows it knows.
    if (!cell || path.row < 0 || path.row >= PropertyCalculatorController::rowCount || !figures)
        return new platform::TableViewCell;
    // The slider callback may be called after this cell is gone; the guarded pointer then turns it
    // into a no-op.
    QPointer<PropertyAnalyticsCalculatorCell> self(this);
    cell->showRow(figures->rowState(MortgageRow(path.row)), this, [self](platform::Slider* slider) {
        if (self)
            self->handleSliderValueChanged(slider);
    });
    return cell;
}

void PropertyAnalyticsCalculatorCell::handleSliderValueChanged(platform::Slider* slider)
{
    // Refreshes without animation, since a ring growing in anew at every step of a drag would
    // never settle.
    if (PropertyCalculatorController* figures = delegate.get())
        moveCalculatorSlider(*figures, sliderTableView, slider, [this] { updateChartContent(false); });
}

void PropertyAnalyticsCalculatorCell::updateCalculatorModelValues()
{
    if (PropertyCalculatorController* figures = delegate.get())
        figures->deriveCalculatorFigures();
}

// ---- Chart pages

int PropertyAnalyticsCalculatorCell::numberOfItems(platform::CollectionView*, int)
{
    return 2;
}

platform::CollectionViewCell* PropertyAnalyticsCalculatorCell::cellForItem(
    platform::CollectionView* collection, const platform::IndexPath& path)
{
    auto* page = dynamic_cast<MortgageCalculatorMonthlyCollectionViewCell*>(
        collection->dequeueReusableCell(Ids::MortgageCalculatorMonthlyCollectionViewCellIdentifier, path));
    if (!page || !delegate)
        return new platform::CollectionViewCell;
    // Row 1 is the lifetime page and every other row counts as monthly. This records the page last
    // asked for, which need not be the one in view; updateChartContent sets it again from the
    // visible path.
    currentVisibleChart = path.row == int(VisibleChart::overall) ? VisibleChart::overall : VisibleChart::monthlies;
    // Must run before setFigures, which copies the values: a page filled first would show totals
    // from before the last change.
    updateCalculatorModelValues();
    page->setFigures(*delegate.get());
    if (currentVisibleChart == VisibleChart::monthlies)
        page->updateCellContentAsMonthly(true);
    else
        page->updateCellContentAsOverall(true);
    return page;
}

std::optional<QSizeF> PropertyAnalyticsCalculatorCell::sizeForItem(
    platform::CollectionView*, platform::CollectionViewLayout*, const platform::IndexPath&)
{
    // Has to match the collection's frame set in layoutSubviews, half the width and the full
    // height, so that one item fills one page.
    const QRectF bounds = contentView()->bounds();
    return QSizeF(bounds.width() / 2, bounds.height());
}

std::optional<platform::EdgeInsets> PropertyAnalyticsCalculatorCell::insetForSection(
    platform::CollectionView*, platform::CollectionViewLayout*, int)
{
    // Explicitly no insets: a margin here would shift each page against the paging steps.
    return platform::EdgeInsets {};
}

std::optional<qreal> PropertyAnalyticsCalculatorCell::minimumLineSpacing(
    platform::CollectionView*, platform::CollectionViewLayout*, int)
{
    return 0;
}

void PropertyAnalyticsCalculatorCell::willDisplayCell(
    platform::CollectionView*, platform::CollectionViewCell*, const platform::IndexPath& path)
{
    // The page that came into view last sets the dots, so they can change while a drag is still
    // under way.
    pageControl->setCurrentPage(path.row);
}

void PropertyAnalyticsCalculatorCell::didEndDisplayingCell(
    platform::CollectionView* collection, platform::CollectionViewCell*, const platform::IndexPath& path)
{
    // A page laid out while the cell was still taking its size goes again at once: the indicator
    // goes back to the page that stays in view.
    if (pageControl->currentPage() != path.row)
        return;
    // Swiping from page 0 towards page 1 and letting go early moves the dots to 1; when page 1
    // leaves again, this finds page 0 and moves them back. The leaving path is skipped in case the
    // list still holds it.
    for (const platform::IndexPath& shown : collection->indexPathsForVisibleItems()) {
        if (shown != path) {
            pageControl->setCurrentPage(shown.row);
            return;
        }
    }
}

void PropertyAnalyticsCalculatorCell::updateChartContent(bool animated)
{
    // Runs ahead of the early returns, so the delegate's totals are brought up to date even when
    // no chart is on screen.
    updateCalculatorModelValues();
    if (!chartCollectionView)
        return;
    const QList<platform::IndexPath> visible = chartCollectionView->indexPathsForVisibleItems();
    if (visible.isEmpty())
        return;
    const platform::IndexPath path = visible.first();
    auto* page = dynamic_cast<MortgageCalculatorMonthlyCollectionViewCell*>(chartCollectionView->cellForItem(path));
    if (!page || !delegate)
        return;
    page->setFigures(*delegate.get());
    // Only rows that name a chart are cast to the enum; for another row the previous choice
    // stands.
    if (path.row == int(VisibleChart::monthlies) || path.row == int(VisibleChart::overall))
        currentVisibleChart = VisibleChart(path.row);
    if (currentVisibleChart == VisibleChart::monthlies)
        page->updateCellContentAsMonthly(animated);
    else
        page->updateCellContentAsOverall(animated);
}
