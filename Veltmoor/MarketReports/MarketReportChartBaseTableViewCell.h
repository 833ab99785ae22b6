#pragma once

#include "Veltmoor/MarketReports/DetailQuery.h"
#include "platform/ui/TableViewCell.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

namespace platform {
class Button;
class Label;
} // namespace platform
class ChartBaseModel;

// One chart of the chart row: its title, one line per piece (a colour mark and the piece's title) and a
// "DETAILS" button. A tap on a piece asks for the listings behind it; the button asks for the list of the
// chart's pieces. The row that holds the chart decides what either does.
class MarketReportChartBaseTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    explicit MarketReportChartBaseTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    std::shared_ptr<ChartBaseModel> chartModel;
    QList<DetailQuery> detailQueries;
    QPointer<platform::Label> titleLabel;
    QPointer<platform::Button> detailsButton;
    // One button per piece, in the chart's order.
    QList<QPointer<platform::Button>> pieceButtons;

    std::function<void(const DetailQuery& piece)> pieceTapped;
    std::function<void(MarketReportChartBaseTableViewCell* cell)> detailsTapped;

    // Shows the chart: its title and its pieces.
    void setUpAppearance(const std::shared_ptr<ChartBaseModel>& chart);
    // One query per piece of the chart, in the chart's order.
    QList<DetailQuery> marketReportResultDetailItemSelectorVCTableViewDataSource() const { return detailQueries; }

protected:
    void layoutSubviews() override;
};

// The median figure: its chart has no pieces to list.
class MarketReportChartMedianTableViewCell : public MarketReportChartBaseTableViewCell
{
    Q_OBJECT

public:
    using MarketReportChartBaseTableViewCell::MarketReportChartBaseTableViewCell;
};
