#pragma once

#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"

#include <QPointer>

namespace platform {
class Label;
}

// The tile of a chart whose data could not be fetched: its header and a line saying so. A tap on it
// reaches the screen like any tile's, which fetches the chart again.
class MarketReportChartFailedTableViewCell : public MarketReportChartBaseTableViewCell
{
    Q_OBJECT

public:
    explicit MarketReportChartFailedTableViewCell(QWidget* parent = nullptr);
    static MarketReportChartFailedTableViewCell* fromNib();

    static inline const QString reuseIdentifier = QStringLiteral("MarketReportChartFailedTableViewCellReuseId");
    static inline const QString failureText = QStringLiteral("THIS CHART COULD NOT LOAD.\nTAP TO TRY AGAIN.");

    QPointer<platform::Label> failureLabel;

    void updateCellContent(const std::shared_ptr<ChartBaseModel>& model, const platform::IndexPath& indexPath);

protected:
    void layoutChart(const QRectF& area) override;
};
