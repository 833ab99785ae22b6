#include "Veltmoor/MarketReports/MarketReportLineChartTableViewCell.h"

#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/MarketReports/TrendsChartModel.h"
#include "Veltmoor/Views/Label/MultiLineLabelView.h"
#include "VeltmoorUtils/Extension/StringExtensions.h"
#include "platform/ui/StackView.h"
#include "platform/ui/charts/LineChartView.h"

using platform::charts::ChartData;
using platform::charts::ChartDataEntry;
using platform::charts::ChartDataSet;
using platform::charts::LineChartView;

MarketReportLineChartTableViewCell::MarketReportLineChartTableViewCell(QWidget* parent)
    : MarketReportChartBaseTableViewCell(parent)
{
}

MarketReportLineChartTableViewCell* MarketReportLineChartTableViewCell::fromNib()
{
    auto* cell = new MarketReportLineChartTableViewCell;
    platform::View* panel = cell->makeBackground();
    cell->backCV = new LineChartView(panel);
    cell->middleCV = new LineChartView(panel);
    cell->topCV = new LineChartView(panel);
    cell->legendStackView = new platform::StackView(panel);
    cell->legendStackView->setDistribution(platform::StackView::Distribution::equalSpacing);
    cell->awakeFromNib();
    return cell;
}

void MarketReportLineChartTableViewCell::awakeFromNib()
{
    MarketReportChartBaseTableViewCell::awakeFromNib();
    for (LineChartView* view : { backCV.data(), middleCV.data(), topCV.data() }) {
        if (!view)
            continue;
        view->descriptionText = QString();
        view->pinchZoomEnabled = false;
        view->drawGridBackgroundEnabled = false;
    }
}

void MarketReportLineChartTableViewCell::layoutChart(const QRectF& area)
{
    const double margin = 8;
    const double marks = 14;
    legendStackView->setFrame(
        QRectF(area.left() + margin + 40, area.bottom() - margin - marks, area.width() - 2 * margin - 40, marks));
    const QRectF charts(area.left() + margin, area.top() + margin, area.width() - 2 * margin,
        std::max(0.0, area.height() - 3 * margin - marks));
    for (LineChartView* view : { backCV.data(), middleCV.data(), topCV.data() })
        view->setFrame(charts);
}

void MarketReportLineChartTableViewCell::updateCellContent(
    const std::shared_ptr<TrendsChartModel>& model, bool animated, const platform::IndexPath& path)
{
    updateBaseChartCellContent(model, animated, path);
    if (!model)
        return;
    updateCellContentWithModel(model, animated);
    updateCellChartLegend(model, animated);
    // The header's years are those of the periods drawn.
    if (headerView && !model->values.isEmpty())
        headerView->setDateRangeOfPeriods(model->values.first().key, model->values.last().key);
    setNeedsLayout();
}

void MarketReportLineChartTableViewCell::updateCellContentWithModel(
    const std::shared_ptr<TrendsChartModel>& model, bool)
{
    ChartDataSet condo;
    ChartDataSet coop;
    ChartDataSet townhouse;
    double largest = 0;
    const qsizetype n = model->values.size();
    for (qsizetype i = 0; i < n; ++i) {
        const TrendsChartModelValue& value = model->values.at(i);
        const double c = value.firstValueMaxValue - value.firstValueMinValue;
        const double m = c + (value.secondValueMaxValue - value.secondValueMinValue);
        const double t = m + (value.thirdValueMaxValue - value.thirdValueMinValue);
        for (double height : { c, m, t }) {
            if (height > largest)
                largest = height;
        }
        condo.entries.append(ChartDataEntry::bar(double(i), c));
        coop.entries.append(ChartDataEntry::bar(double(i), m));
        townhouse.entries.append(ChartDataEntry::bar(double(i), t));
    }
    // One more point past the end at 1.2 times the largest height: each view ranges over its own data,
    // and so the three share one vertical range.
    const double top = 1.2 * largest;
    for (ChartDataSet* set : { &condo, &coop, &townhouse })
        set->entries.append(ChartDataEntry::bar(double(n + 1), top));
    condo.colors = { UIConstants::BaseColors::Condo() };
    coop.colors = { UIConstants::BaseColors::Coop() };
    townhouse.colors = { UIConstants::BaseColors::FirstTownhouse() };
    auto dataOf = [](ChartDataSet set) {
        set.drawFilledEnabled = true;
        set.fillAlpha = 1.0;
        set.drawCirclesEnabled = false;
        set.drawValuesEnabled = false;
        auto data = std::make_shared<ChartData>();
        data->kind = ChartData::Kind::line;
        data->dataSets = { set };
        return data;
    };
    const QColor axisColor = QColor::fromRgbF(0, 0.78039f, 0.94901f, 0.2f);
    for (LineChartView* view : { backCV.data(), middleCV.data(), topCV.data() }) {
        if (!view)
            continue;
        view->xAxis.drawGridLines = false;
        view->xAxis.enabled = false;
        view->leftAxis.drawGridLines = false;
        view->leftAxis.valueFormatter
            = platform::charts::ValueFormatter::wrapping(std::make_shared<ShortCurrencyFormatter>());
        view->leftAxis.axisLineColor = axisColor;
        view->leftAxis.gridColor = axisColor;
        QFont font(QStringLiteral("GloberKernedBook"));
        font.setPointSizeF(8);
        view->leftAxis.labelFont = font;
        view->leftAxis.labelTextColor = Qt::lightGray;
        view->leftAxis.axisMinimum = 0;
        view->rightAxis.drawGridLines = false;
        view->rightAxis.enabled = false;
        view->legendEnabled = false;
        view->extraOffsets = QMarginsF(-10, 0, 0, 0);
    }
    backCV->leftAxis.drawGridLines = true;
    topCV->setData(dataOf(condo));
    middleCV->setData(dataOf(coop));
    backCV->setData(dataOf(townhouse));
    // The bands grow in on every showing.
    for (LineChartView* view : { backCV.data(), middleCV.data(), topCV.data() })
        view->animate(UIConstants::panelRevealAnimationSpeed);
}

QString MarketReportLineChartTableViewCell::yearMark(const QString& key)
{
    const QStringList words = key.toUpper().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    const QString& word = words.first();
    if (StringExtension::length(word) == 4)
        return u'\'' + StringExtension::subString(word, 2, 2);
    return word;
}

void MarketReportLineChartTableViewCell::updateCellChartLegend(const std::shared_ptr<TrendsChartModel>& model, bool)
{
    // The marks are the cell's own, made anew each time.
    legendStackView->removeAllArrangedSubviews();
    for (qsizetype i = 0; i < model->values.size(); i += 12)
        addArrangedView(
            legendStackView, new MultiLineLabelView(QRectF(0, 0, 20, 12), yearMark(model->values.at(i).key), 10));
}
