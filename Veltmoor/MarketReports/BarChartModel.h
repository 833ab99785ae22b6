#pragma once

#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/LegendViews.h"
#include "platform/ui/charts/ChartData.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <memory>

#include "Veltmoor/Views/Label/MultiLineLabelView.h"

// One bar of a single-bar answer.
struct BarChartModelValue
{
    QString key;
    double value = 0;
    QJsonObject detailQuery;
    QStringList formats;
};

// A row of single bars, one per bucket (at most twelve): price bands, widths, percentiles, property
// types, agents and brokerages.
class BarChartModel : public ChartBaseModel
{
public:
    explicit BarChartModel(ChartKind kind);
    BarChartModel(ChartKind kind, const QJsonValue& rawData);

    QList<BarChartModelValue> values;
    std::shared_ptr<platform::charts::ChartData> dataModel;
    // Set once the chart data has been built and met a value above 0.
    bool hasNonzeroValues = false;

    std::optional<QList<MultiLineLabelView*>> legendViews() const { return m_legendViews.get(); }
    void setLegendViews(const std::optional<QList<MultiLineLabelView*>>& views) { m_legendViews.set(views); }

    std::shared_ptr<platform::charts::ChartData> generateDataModelForBarChart();
    QList<MultiLineLabelView*> configureLegendViewsForBar();
    QList<QColor> colors() const;
    QStringList legendTexts() const;

    // Some bucket is above 0, whether or not the chart data has been built.
    bool hasPositiveValues() const;

    static constexpr int maximumBuckets = 12;
    static constexpr int maximumManagementBars = 6;

private:
    LegendViews<MultiLineLabelView> m_legendViews;
};
