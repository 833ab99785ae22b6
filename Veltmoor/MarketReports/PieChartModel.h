#pragma once

#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/LegendViews.h"
#include "platform/core/NumberFormatter.h"
#include "platform/ui/charts/ChartData.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "Veltmoor/Views/Label/DotLabelView.h"

// One slice of a pie answer.
struct PieChartModelValue
{
    // The "T" slice of a binary answer (or a key true).
    bool key = false;
    // The slice's name in an answer of many slices.
    std::optional<QString> keyName;
    double value = 0;
    QJsonObject detailQuery;
};

// Slice labels: a share in percent with at most one fraction digit and "%", nothing below 1.01 %.
class PiePercentFormatter : public platform::NumberFormatter
{
public:
    PiePercentFormatter();

    const double tolerance = 1.01;
    std::optional<QString> string(double value) const;

private:
    void setup();
};

// A pie answer, binary ("T" and "F") or of many slices, with the pie data, legend and centre figure the
// pie cells draw.
class PieChartModel : public ChartBaseModel
{
public:
    explicit PieChartModel(ChartKind kind);
    PieChartModel(ChartKind kind, const QJsonValue& rawData);

    QList<PieChartModelValue> values;
    double valueSum = 0;
    std::optional<qint64> averageTimeOnMarket;
    std::optional<QList<std::shared_ptr<platform::charts::ChartData>>> dataModels;
    QList<QColor> colors;
    QList<QColor> binaryColors;

    std::optional<QList<DotLabelView*>> legendViews() const { return m_legendViews.get(); }
    void setLegendViews(const std::optional<QList<DotLabelView*>>& views) { m_legendViews.set(views); }

    struct CenterValues
    {
        qint64 count = 0;
        std::optional<QString> countString;
        QString title;
        std::shared_ptr<platform::NumberFormatter> formatter;
    };
    CenterValues centerValues() const;

    std::shared_ptr<platform::charts::ChartData> generateDataModelForMultiplePie();
    QList<std::shared_ptr<platform::charts::ChartData>> generateDataModelsForBinaryPie();
    QList<DotLabelView*> configureLegendViewsForMultiplePie();
    QList<DotLabelView*> configureLegendViewsForBinaryPie();

    // The legend text of each value, as the legends write it.
    QStringList legendTexts(bool multiple) const;

private:
    LegendViews<DotLabelView> m_legendViews;
};
