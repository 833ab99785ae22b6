#pragma once

#include "Veltmoor/MarketReports/DetailQuery.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/charts/ValueFormatter.h"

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

    // The pieces of a chart model in the chart's order: each slice, bar or period with its colour, its
    // title and the query behind it; a piece that counts nothing is not offered. A median figure has none.
    static QList<DetailQuery> piecesOf(const std::shared_ptr<ChartBaseModel>& chart);

    // The value labels for an answer's number format, compared exactly: "dollar" short currency,
    // "width" or "feet" feet and inches, none grouped decimal, any other "NA" decimal.
    static std::shared_ptr<platform::charts::ValueFormatter> FormatterFromString(const std::optional<QString>& format);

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
