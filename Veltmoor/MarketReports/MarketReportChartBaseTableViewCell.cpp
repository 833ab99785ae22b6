#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"

#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Extension/FootFormatter.h"
#include "Veltmoor/Extension/NADecimalFormatter.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/Extension/SimpleDecimalFormatter.h"
#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/ChartCellNoResultsView.h"
#include "Veltmoor/MarketReports/LegendViews.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TapGestureRecognizer.h"

MarketReportChartBaseTableViewCell::MarketReportChartBaseTableViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
    , longPressGestureRecognizer(new platform::LongPressGestureRecognizer)
{
}

MarketReportChartBaseTableViewCell::~MarketReportChartBaseTableViewCell()
{
    // Attached recognisers belong to the view; one never attached is the cell's to free.
    if (!longPressGestureRecognizer->view())
        delete longPressGestureRecognizer;
}

void MarketReportChartBaseTableViewCell::awakeFromNib()
{
    configureGestureRecognition();
    headerView = new ChartCellHeader;
    if (headerView && background) {
        chartAreaTopConstraint = headerView->frame().height();
        headerView->delegate = this;
        background->addSubview(headerView);
    }
    noResultsView = new ChartCellNoResultsView;
    if (noResultsView && background) {
        noResultsView->setHidden(true);
        background->addSubview(noResultsView);
    }
    setNeedsLayout();
}

void MarketReportChartBaseTableViewCell::configureGestureRecognition()
{
    QPointer<MarketReportChartBaseTableViewCell> self(this);
    longPressGestureRecognizer->addTarget([self](platform::GestureRecognizer&) {
        if (self)
            self->didDetectLongPress();
    });
    addGestureRecognizer(longPressGestureRecognizer);
    addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->cellTapped();
    }));
}

void MarketReportChartBaseTableViewCell::cellTapped()
{
    if (indexPath && tapDelegate)
        tapDelegate->cellTapped(*indexPath);
}

void MarketReportChartBaseTableViewCell::didDetectLongPress()
{
    if (tapDelegate)
        tapDelegate->didReceiveLongPress(this);
}

void MarketReportChartBaseTableViewCell::updateBaseChartCellContent(
    const std::shared_ptr<ChartBaseModel>& model, bool, const platform::IndexPath& path)
{
    if (!headerView)
        return;
    headerView->clear();
    headerView->setUpForChartModel(model, path);
}

void MarketReportChartBaseTableViewCell::prepareForReuse()
{
    platform::CollectionViewCell::prepareForReuse();
    if (noResultsView)
        noResultsView->setHidden(true);
}

QImage MarketReportChartBaseTableViewCell::snapshotOfChart()
{
    return UIViewExtension::pb_takeSnapshot(contentView());
}

void MarketReportChartBaseTableViewCell::shouldSelectDateFor(const platform::IndexPath& path)
{
    if (tapDelegate)
        tapDelegate->timeRangeButtonTappedAt(path);
}

void MarketReportChartBaseTableViewCell::didSelectDateRange(const QString& min, const QString& max)
{
    if (headerView)
        headerView->setDateRange(min, max);
}

void MarketReportChartBaseTableViewCell::reportPiece(
    const DetailQuery& query, const std::shared_ptr<ChartBaseModel>& model)
{
    if (tapDelegate)
        tapDelegate->displayChartDetail(query, model);
}

void MarketReportChartBaseTableViewCell::setNoResultsShown(bool shown, bool reorder)
{
    if (!noResultsView)
        return;
    noResultsView->setHidden(!shown);
    if (reorder && background) {
        if (shown)
            background->bringSubviewToFront(noResultsView);
        else
            background->sendSubviewToBack(noResultsView);
    }
}

QRectF MarketReportChartBaseTableViewCell::chartArea() const
{
    if (!background)
        return {};
    const QRectF panel = background->bounds();
    return QRectF(0, chartAreaTopConstraint, panel.width(), std::max(0.0, panel.height() - chartAreaTopConstraint));
}

void MarketReportChartBaseTableViewCell::layoutSubviews()
{
    platform::CollectionViewCell::layoutSubviews();
    if (!background)
        return;
    const QRectF tile = contentView()->bounds();
    const double side = 2 * UIConstants::Charts::Cell::Header::HorizontalInset;
    const double top = UIConstants::Charts::Cell::Header::VerticalInset;
    background->setFrame(
        QRectF(side, top, std::max(0.0, tile.width() - 2 * side), std::max(0.0, tile.height() - 2 * top)));
    // The header spans the tile it stands in, whatever size of tile this device gives (its year button
    // stays whole at the right).
    if (headerView)
        headerView->setFrame(QRectF(0, 0, background->bounds().width(), headerView->frame().height()));
    layoutChart(chartArea());
}

platform::View* MarketReportChartBaseTableViewCell::makeBackground()
{
    background = new platform::View(contentView());
    background->setBackgroundColor(Qt::white);
    background->setBorderWidth(UIConstants::Charts::Cell::BorderThickness);
    background->setBorderColor(QColor(0xDD, 0xDD, 0xDD));
    background->setCornerRadius(4);
    background->setClipsToBounds(true);
    return background;
}

void MarketReportChartBaseTableViewCell::removeAllSubviews(platform::StackView* stack)
{
    if (!stack)
        return;
    // A kept legend view another tile has taken since is no longer this stack's child, but would stay in
    // its arrangement and be laid out by it, over the other tile's legend.
    for (QWidget* view : stack->arrangedSubviews()) {
        if (view->parentWidget() != stack)
            stack->removeArrangedSubview(view);
    }
    for (QWidget* view : stack->subviews()) {
        stack->removeArrangedSubview(view);
        view->hide();
        view->setParent(nullptr);
        // Back to the model that built it, or freed when that model is gone. Later, as the view may be
        // the one whose tap led here.
        if (view->property(kLegendViewReleasedProperty).toBool())
            view->deleteLater();
    }
}

void MarketReportChartBaseTableViewCell::addArrangedView(platform::StackView* stack, QWidget* view)
{
    if (!stack || !view)
        return;
    // A model's kept legend views go from the tile that showed them to this one: out of that tile's
    // arrangement first, so that its layout no longer places them.
    if (auto* previous = dynamic_cast<platform::StackView*>(view->parentWidget()); previous && previous != stack)
        previous->removeArrangedSubview(view);
    stack->addArrangedSubview(view);
    view->show();
}
