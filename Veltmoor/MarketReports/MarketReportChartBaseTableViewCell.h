#pragma once

#include "Veltmoor/MarketReports/ChartCellHeader.h"
#include "Veltmoor/MarketReports/ChartCellNoResultsView.h"
#include "Veltmoor/MarketReports/DetailQuery.h"
#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/charts/ValueFormatter.h"

#include <QImage>
#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

namespace platform {
class LongPressGestureRecognizer;
class StackView;
class View;
} // namespace platform
class ChartBaseModel;
class MarketReportChartBaseTableViewCell;

// How a chart tile reports to the screen that shows it.
class MarketReportsCellTapDelegate
{
public:
    virtual ~MarketReportsCellTapDelegate() = default;
    // The tile was tapped outside its pieces.
    virtual void cellTapped(const platform::IndexPath& indexPath) = 0;
    // One piece of the chart was chosen: a slice, a bar or a legend entry.
    virtual void displayChartDetail(const DetailQuery& query, const std::shared_ptr<ChartBaseModel>& chartModel) = 0;
    // At every state change of a long press on the tile; the state is the cell's recogniser's.
    virtual void didReceiveLongPress(MarketReportChartBaseTableViewCell* cell) = 0;
    virtual void timeRangeButtonTappedAt(const platform::IndexPath& indexPath) = 0;
};

// A chart's pieces, offered in the piece selector when its tile is tapped.
class MarketReportChartBaseTableViewCellProtocol
{
public:
    virtual ~MarketReportChartBaseTableViewCellProtocol() = default;
    virtual QList<DetailQuery> marketReportResultDetailItemSelectorVCTableViewDataSource() const = 0;
};

// What every chart tile shares: a panel with the chart's header on top, the no-results panel that covers
// the chart area when the chart has nothing to draw, and the reports of a tap, a long press and the
// header's year-range button to the screen. Each drawing cell builds its own views inside `background`
// (its layout) and then wakes with awakeFromNib(), which adds the shared parts.
class MarketReportChartBaseTableViewCell : public platform::CollectionViewCell,
                                           public MarketReportChartBaseTableViewCellProtocol,
                                           public ChartCellHeaderDelegate,
                                           public ChartCellHeaderProtocol
{
    Q_OBJECT

public:
    explicit MarketReportChartBaseTableViewCell(QWidget* parent = nullptr);
    ~MarketReportChartBaseTableViewCell() override;

    // The tile's panel, made by the cell's layout; the header and the no-results view go into it.
    QPointer<platform::View> background;
    // How far below the panel's top the chart area starts: the header's height once awake.
    double chartAreaTopConstraint = 0;
    platform::LongPressGestureRecognizer* longPressGestureRecognizer = nullptr;
    // Not owned.
    WeakDelegate<MarketReportsCellTapDelegate> tapDelegate;
    QPointer<ChartCellHeader> headerView;
    QPointer<ChartCellNoResultsView> noResultsView;
    std::optional<platform::IndexPath> indexPath;

    virtual void awakeFromNib();
    void updateBaseChartCellContent(
        const std::shared_ptr<ChartBaseModel>& model, bool animated, const platform::IndexPath& indexPath);
    void configureGestureRecognition();
    void cellTapped();
    void didDetectLongPress();
    QImage snapshotOfChart();
    QList<DetailQuery> marketReportResultDetailItemSelectorVCTableViewDataSource() const override { return {}; }
    void prepareForReuse() override;
    void shouldSelectDateFor(const platform::IndexPath& indexPath) override;
    void didSelectDateRange(const QString& min, const QString& max) override;

    // The value labels for an answer's number format, compared exactly: "dollar" short currency,
    // "width" or "feet" feet and inches, none grouped decimal, any other "NA" decimal.
    static std::shared_ptr<platform::charts::ValueFormatter> FormatterFromString(const std::optional<QString>& format);

    // Reports a piece to the delegate, when one is set.
    void reportPiece(const DetailQuery& query, const std::shared_ptr<ChartBaseModel>& model);

protected:
    // The panel's own rectangle, and the chart area under the header inside it.
    QRectF chartArea() const;
    void layoutSubviews() override;
    // Lays out the cell's own views in the panel.
    virtual void layoutChart(const QRectF&) { }
    // Shows or hides the no-results view, in front of the chart or behind it.
    void setNoResultsShown(bool shown, bool reorder = true);
    // The tile's panel as the layouts give it: white, a thin grey border, rounded corners.
    platform::View* makeBackground();
    // Takes every view out of a stack view: legend views go back to their models, or are freed when
    // their model is gone.
    static void removeAllSubviews(platform::StackView* stack);
    static void addArrangedView(platform::StackView* stack, QWidget* view);
    // A model's legend views, or new ones where it has none left: views go with the tile that showed
    // them when that tile is destroyed, and the model is drawn again in another.
    template<typename View, typename Build>
    static QList<View*> keptOr(const std::optional<QList<View*>>& kept, Build build)
    {
        return kept && !kept->isEmpty() ? *kept : build();
    }
};
