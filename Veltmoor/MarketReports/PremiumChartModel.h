#pragma once

#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/LegendViews.h"
#include "platform/ui/charts/ChartData.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

#include "Veltmoor/Views/Label/DotLabelView.h"
#include "Veltmoor/Views/Label/MultiLineLabelView.h"

// One price metric of a premium answer: its first and its last bucket side by side.
struct PremiumForListingChartModelValue
{
    QString key;
    QString firstKey;
    double firstValue = 0;
    QJsonObject firstDetailQuery;
    QString firstTitle;
    QString secondKey;
    double secondValue = 0;
    QJsonObject secondDetailQuery;
    QString secondTitle;
    QStringList formats { QStringLiteral("dollar"), QStringLiteral("dollar") };
};

// The paired-bars charts of a premium answer, one small chart of two bars per price metric, with a
// legend of the two groups above and a label per metric below.
class PremiumTypeChartModel
{
public:
    virtual ~PremiumTypeChartModel() = default;

    QList<PremiumForListingChartModelValue> values;
    // A slot for bar data; the models never fill it themselves.
    std::optional<QList<std::shared_ptr<platform::charts::ChartData>>> dataModels;
    QList<QColor> colors;

    virtual bool hasNonzeroValues() const = 0;
    QList<std::shared_ptr<platform::charts::ChartData>> generateDataModelsForPremiumChart() const;
    QList<DotLabelView*> configureTopLegendViewsForPremium();
    QList<MultiLineLabelView*> configureBottomLegendViewsForPremium();

    std::optional<QList<DotLabelView*>> topLegendViews() const { return m_topLegendViews.get(); }
    void setTopLegendViews(const std::optional<QList<DotLabelView*>>& views) { m_topLegendViews.set(views); }
    std::optional<QList<MultiLineLabelView*>> bottomLegendViews() const { return m_bottomLegendViews.get(); }
    void setBottomLegendViews(const std::optional<QList<MultiLineLabelView*>>& views)
    {
        m_bottomLegendViews.set(views);
    }

    // The texts of the two legend items above the charts; none when there is nothing to name.
    virtual QStringList topLegendTexts() const = 0;
    // The label under each metric's chart.
    QStringList bottomLegendTexts() const;

    static inline const QStringList sortOrder { QStringLiteral("price"), QStringLiteral("price_per_sqft"),
        QStringLiteral("price_per_br") };

protected:
    PremiumTypeChartModel();
    void read(const QJsonValue& rawData, bool withTitles);
    // The two figures of a value at x 0 and x 1.
    virtual std::pair<double, double> bars(const PremiumForListingChartModelValue& value) const = 0;

private:
    LegendViews<DotLabelView> m_topLegendViews;
    LegendViews<MultiLineLabelView> m_bottomLegendViews;
};

// The premiums of a feature across the market: the group with the feature at x 0, without it at x 1.
class PremiumChartModel : public ChartBaseModel, public PremiumTypeChartModel
{
public:
    PremiumChartModel();
    explicit PremiumChartModel(const QJsonValue& rawData);

    bool hasNonzeroValues() const override;
    QStringList topLegendTexts() const override;

protected:
    std::pair<double, double> bars(const PremiumForListingChartModelValue& value) const override;
};

// The premiums of one listing against similar listings, each bucket titled by its detail query.
class PremiumForListingChartModel : public ChartBaseModel, public PremiumTypeChartModel
{
public:
    PremiumForListingChartModel();
    explicit PremiumForListingChartModel(const QJsonValue& rawData);

    bool hasNonzeroValues() const override;
    QStringList topLegendTexts() const override;

protected:
    std::pair<double, double> bars(const PremiumForListingChartModelValue& value) const override;
};
