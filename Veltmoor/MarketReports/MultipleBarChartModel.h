#pragma once

#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/LegendViews.h"
#include "platform/ui/charts/ChartData.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <memory>

#include "Veltmoor/Views/Label/MultiLineLabelView.h"

// One place of a location answer.
struct MultipleBarChartModelValue
{
    QString key;
    double count = 0;
    double value = 0;
    QJsonObject detailQuery;
    QStringList formats;
};

// Places ranked by a figure: the five highest drawn as bars, highest first, each named below its bar.
class MultipleBarChartModel : public ChartBaseModel
{
public:
    explicit MultipleBarChartModel(ChartKind kind);
    MultipleBarChartModel(ChartKind kind, const QJsonValue& rawData);

    // Highest figure first from the start; places of equal figures keep the answer's order, so bar i
    // always opens the place it names.
    QList<MultipleBarChartModelValue> values;
    std::shared_ptr<platform::charts::ChartData> dataModel;

    std::optional<QList<MultiLineLabelView*>> legendViews() const { return m_legendViews.get(); }
    void setLegendViews(const std::optional<QList<MultiLineLabelView*>>& views) { m_legendViews.set(views); }

    // Highest figure first, ties in the answer's order. The buckets are in this order once read, so
    // calling it again changes nothing.
    void orderElements();
    std::shared_ptr<platform::charts::ChartData> generateDataModelForMultipleBarChart();
    QList<MultiLineLabelView*> configureLegendViewsForMultipleBar();
    QStringList legendTexts() const;

private:
    LegendViews<MultiLineLabelView> m_legendViews;
};
