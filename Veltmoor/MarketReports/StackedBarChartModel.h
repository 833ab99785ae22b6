#pragma once

#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/LegendViews.h"
#include "platform/ui/charts/ChartData.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "Veltmoor/Views/Label/MultiLineLabelView.h"

// One period of a stacked bar answer, split by property type.
struct StackedBarChartValue
{
    QString key;
    QString date;
    double totalValue = 0;
    // The last co-op figure alone; the condo and townhouse figures are the last less the first.
    double coopValue = 0;
    double condoValue = 0;
    double townHouseValue = 0;
    QJsonObject detailQuery;
};

// Years or quarters of co-op, condo and townhouse figures, drawn as the latest twelve stacked bars.
class StackedBarChartModel : public ChartBaseModel
{
public:
    explicit StackedBarChartModel(const QJsonValue& rawData);

    QList<StackedBarChartValue> values;
    bool isQuarterly = false;
    bool isDollarValues = false;
    std::shared_ptr<platform::charts::ChartData> dataModel;
    std::optional<double> leftAxisMaximum;

    std::optional<QList<MultiLineLabelView*>> legendViews() const { return m_legendViews.get(); }
    void setLegendViews(const std::optional<QList<MultiLineLabelView*>>& views) { m_legendViews.set(views); }

    QList<MultiLineLabelView*> configureLegendViewsForStackedBar();
    std::pair<std::shared_ptr<platform::charts::ChartData>, double> generateDataModelForStackedBar();
    // The period labels under the drawn bars, by position in `values`.
    QList<std::pair<qsizetype, QString>> periodLabels() const;

    // A model of the sample answer the app carries; empty when that cannot be read.
    static std::shared_ptr<StackedBarChartModel> initFromAutoResponse();

private:
    static bool isQuarterlyBasedOnKey(const QString& key);
    qsizetype windowStart() const;

    LegendViews<MultiLineLabelView> m_legendViews;
};
