#include "Veltmoor/MarketReports/MarketReportMultiplePiecePieChartTableViewCell.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Constants/UIConstantsReports.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/MarketReports/MarketReportTwoPiecePieChartTableViewCell.h"
#include "Veltmoor/MarketReports/PieChartModel.h"
#include "Veltmoor/Views/CountingLabel.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/charts/PieChartView.h"

using platform::charts::PieChartView;

MarketReportMultiplePiecePieChartTableViewCell::MarketReportMultiplePiecePieChartTableViewCell(QWidget* parent)
    : MarketReportChartBaseTableViewCell(parent)
    , colors(UIConstants::Charts::Pie::Multiple::Colors())
    , valueFont(UIConstants::Charts::Pie::Font::Value())
    , titleFont(UIConstants::Charts::Pie::Font::Title())
    , stackViewSpacing(UIConstants::Charts::Pie::Multiple::Legend::Spacing)
{
}

MarketReportMultiplePiecePieChartTableViewCell* MarketReportMultiplePiecePieChartTableViewCell::fromNib()
{
    auto* cell = new MarketReportMultiplePiecePieChartTableViewCell;
    platform::View* panel = cell->makeBackground();
    cell->chartView = new PieChartView(panel);
    cell->chartTypeValueLabel = new CountingLabel(panel);
    cell->chartTypeValueLabel->setTextAlignment(platform::TextAlignment::Center);
    cell->chartTypeTitleLabel = new platform::Label(panel);
    cell->chartTypeTitleLabel->setTextAlignment(platform::TextAlignment::Center);
    cell->chartTypeTitleLabel->setTextColor(Qt::gray);
    cell->chartTypeTitleLabel->setAdjustsFontSizeToFitWidth(true);
    cell->legendStackView = new platform::StackView(panel);
    cell->legendStackView->setAxis(platform::StackView::Axis::vertical);
    cell->legendStackView->setAlignment(platform::StackView::Alignment::leading);
    cell->awakeFromNib();
    return cell;
}

void MarketReportMultiplePiecePieChartTableViewCell::awakeFromNib()
{
    MarketReportChartBaseTableViewCell::awakeFromNib();
    QPointer<MarketReportMultiplePiecePieChartTableViewCell> self(this);
    chartView->setSelectionHandler([self](auto* view, const auto& entry, const auto& highlight) {
        if (self)
            self->chartValueSelected(view, entry, highlight);
    });
    chartView->drawHoleEnabled = true;
    chartView->holeRadiusPercent = 0.58;
    chartView->transparentCircleRadiusPercent = 0;
    chartView->descriptionText = QString();
    chartView->drawCenterTextEnabled = true;
    chartView->rotationAngle = 0;
    chartView->rotationEnabled = false;
    chartView->setUserInteractionEnabled(true);
    if (valueFont)
        chartTypeValueLabel->setFont(*valueFont);
    if (titleFont)
        chartTypeTitleLabel->setFont(*titleFont);
    if (DeviceManager::sharedInstance().screenType() == platform::ScreenClass::smallPhone)
        chartTypeTitleLabelTopConstraint = -20;
    for (platform::Label* label :
        { static_cast<platform::Label*>(chartTypeValueLabel.data()), chartTypeTitleLabel.data() }) {
        label->setUserInteractionEnabled(true);
        label->addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
            if (self)
                self->cellTapped();
        }));
    }
}

void MarketReportMultiplePiecePieChartTableViewCell::layoutChart(const QRectF& area)
{
    const double margin = 8;
    // The pie on the left, its legend in a column on the right.
    const double side = std::max(0.0, std::min(area.height() - 2 * margin, area.width() * 0.58));
    const QRectF pie(area.left() + margin, area.top() + (area.height() - side) / 2, side, side);
    chartView->setFrame(pie);
    const double legendLeft = pie.right() + margin;
    const double rows = std::max<qsizetype>(1, legendStackView->arrangedSubviews().size());
    const double legendHeight = std::min(area.height() - 2 * margin,
        rows * UIConstants::Charts::Pie::Multiple::Legend::Element::Height() + (rows - 1) * stackViewSpacing);
    legendStackView->setFrame(QRectF(legendLeft, area.center().y() - legendHeight / 2,
        std::max(0.0, area.right() - margin - legendLeft), legendHeight));
    const double hole = 0.58 * 0.95 * side;
    const QPointF middle = pie.center();
    chartTypeValueLabel->setFrame(QRectF(middle.x() - hole / 2, middle.y() - hole * 0.3, hole, hole * 0.35));
    chartTypeTitleLabel->setFrame(QRectF(
        middle.x() - hole / 2, middle.y() + hole * 0.08 + chartTypeTitleLabelTopConstraint * 0.25, hole, hole * 0.2));
}

void MarketReportMultiplePiecePieChartTableViewCell::updateCellContent(
    const std::shared_ptr<PieChartModel>& model, bool animated, const platform::IndexPath& path)
{
    updateBaseChartCellContent(model, animated, path);
    pieChartModel = model;
    if (!model)
        return;
    const PieChartModel::CenterValues center = model->centerValues();
    chartTypeValueLabel->killTimer();
    if (model->valueSum >= 1) {
        if (model->chartSelection && model->chartSelection->chartSelectionElement) {
            const ChartSelectionElement& element = *model->chartSelection->chartSelectionElement;
            QString sum = QString::number(model->valueSum, 'g', 17);
            if (!sum.contains(u'.') && !sum.contains(u'e') && !sum.contains(u'n') && !sum.contains(u'i'))
                sum += QStringLiteral(".0");
            chartTypeValueLabel->setAccessibilityIdentifier((
                QStringList { element.label, element.chart, element.field, element.searchIndex, element.category }.join(
                    u'_')
                + QStringLiteral(": VALUE_LABEL: ") + sum)
                                                                .toUpper());
        }
        setNoResultsShown(false, false);
        if (center.countString)
            chartTypeValueLabel->setText(*center.countString);
    } else {
        setNoResultsShown(true, false);
        // A reused tile must not show another chart's figure behind the no-results panel.
        chartTypeValueLabel->setText(QString());
        chartTypeValueLabel->setAccessibilityIdentifier(QString());
    }
    updateCellLegendWithModel(model);
    updateCellContentWithModel(model, animated);
    chartTypeTitleLabel->setText(center.title);
    setNeedsLayout();
}

void MarketReportMultiplePiecePieChartTableViewCell::updateCellContentWithModel(
    const std::shared_ptr<PieChartModel>& model, bool animated)
{
    chartView->drawEntryLabelsEnabled = false;
    chartView->legendEnabled = false;
    const bool kept = model->dataModels && model->dataModels->size() == 1;
    // The first slice starts at twelve o'clock; set before the data so the drawing takes it.
    chartView->rotationAngle = 270;
    chartView->setData(kept ? model->dataModels->first() : model->generateDataModelForMultiplePie());
    if (animated)
        chartView->animateBothAxes(UIConstants::Animations::ChartSpeed, 0);
}

void MarketReportMultiplePiecePieChartTableViewCell::updateCellLegendWithModel(
    const std::shared_ptr<PieChartModel>& model)
{
    removeAllSubviews(legendStackView);
    const QList<DotLabelView*> items
        = keptOr(model->legendViews(), [&] { return model->configureLegendViewsForMultiplePie(); });
    for (DotLabelView* item : items) {
        item->delegate = this;
        addArrangedView(legendStackView, item);
    }
    legendStackView->setSpacing(stackViewSpacing);
}

DetailQuery MarketReportMultiplePiecePieChartTableViewCell::detailQuery(qsizetype index) const
{
    const PieChartModelValue& value = pieChartModel->values.at(index);
    return DetailQuery { colors.isEmpty() ? QColor() : colors.at(index % colors.size()),
        MarketReportTwoPiecePieChartTableViewCell::sliceTitle(*pieChartModel, index, true, false), value.detailQuery,
        value.value != 0 };
}

QList<DetailQuery>
MarketReportMultiplePiecePieChartTableViewCell::marketReportResultDetailItemSelectorVCTableViewDataSource() const
{
    QList<DetailQuery> pieces;
    if (!pieChartModel)
        return pieces;
    for (qsizetype i = 0; i < pieChartModel->values.size(); ++i)
        pieces.append(detailQuery(i));
    return pieces;
}

void MarketReportMultiplePiecePieChartTableViewCell::chartValueSelected(platform::charts::ChartViewBase*,
    const platform::charts::ChartDataEntry&, const platform::charts::Highlight& highlight)
{
    if (!pieChartModel || !(highlight.x >= 0) || double(pieChartModel->values.size()) <= highlight.x)
        return;
    reportPiece(detailQuery(qsizetype(highlight.x)), pieChartModel);
}

void MarketReportMultiplePiecePieChartTableViewCell::dotLabelTapped(int index)
{
    if (!pieChartModel || index < 0 || pieChartModel->values.size() <= index)
        return;
    reportPiece(detailQuery(index), pieChartModel);
}
