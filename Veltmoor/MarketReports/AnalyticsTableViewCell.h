#pragma once

#include "Veltmoor/MarketReports/DetailQuery.h"
#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TableViewCell.h"

#include <QList>
#include <QPointer>

#include <memory>

namespace platform {
class Label;
}
class AnalyticsTableViewCell;
class ChartBaseModel;
class MarketReportChartBaseTableViewCell;

// Hears the taps on the charts of the row. A screen that opens nothing for a chart leaves these as they are.
class AnalyticsTableViewCellDelegate
{
public:
    virtual ~AnalyticsTableViewCellDelegate() = default;
    // A piece of a chart: the listings behind it.
    virtual void displayChartDetail(const DetailQuery&, const std::shared_ptr<ChartBaseModel>&) { }
    // A chart's details: the list of its pieces to pick from.
    virtual void displayChartDetailSelections(MarketReportChartBaseTableViewCell*, const std::shared_ptr<ChartBaseModel>&)
    {
    }
};

// The row of market-report charts under a listing or a building: one chart cell per model, one under the
// other, each as high as UIConstants::Charts::Cell::Height; a median figure gets the median cell.
class AnalyticsTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    explicit AnalyticsTableViewCell(QWidget* parent = nullptr);

    // Not owned.
    WeakDelegate<AnalyticsTableViewCellDelegate> delegate;

    void setUpAppearance(const QList<std::shared_ptr<ChartBaseModel>>& charts);
    int numberOfCharts() const { return int(m_charts.size()); }
    // The chart cells, in the order of the charts.
    const QList<QPointer<MarketReportChartBaseTableViewCell>>& chartCells() const { return m_chartCells; }

protected:
    void layoutSubviews() override;

private:
    QList<std::shared_ptr<ChartBaseModel>> m_charts;
    QList<QPointer<MarketReportChartBaseTableViewCell>> m_chartCells;
};
