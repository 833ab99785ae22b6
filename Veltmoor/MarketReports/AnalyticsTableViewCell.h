#pragma once

#include "Veltmoor/MarketReports/ChartCellEntry.h"
#include "Veltmoor/MarketReports/DetailQuery.h"
#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"
#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TableViewCell.h"

#include <QList>
#include <QPointer>

#include <memory>

class ChartBaseModel;

// Hears the taps on the chart tiles of the row.
class AnalyticsTableViewCellDelegate
{
public:
    virtual ~AnalyticsTableViewCellDelegate() = default;
    // A piece of a chart: the listings behind it.
    virtual void displayChartDetail(const DetailQuery&, const std::shared_ptr<ChartBaseModel>&) { }
    // A tile tapped outside its pieces: the list of its pieces to pick from.
    virtual void displayChartDetailSelections(
        MarketReportChartBaseTableViewCell*, const std::shared_ptr<ChartBaseModel>&)
    {
    }
};

// The charts row under a listing or a building: a collection of square chart tiles that does not scroll
// (the screen makes the row tall enough for all of them), filled by the same rules as the market-report
// grid and always animated. Taps and piece choices go on to the screen; long presses and year ranges
// are not offered here.
class AnalyticsTableViewCell : public platform::TableViewCell,
                               public platform::CollectionViewDataSource,
                               public platform::CollectionViewDelegate,
                               public MarketReportsCellTapDelegate
{
    Q_OBJECT

public:
    explicit AnalyticsTableViewCell(QWidget* parent = nullptr);

    QPointer<platform::CollectionView> chartsCollection;
    QList<ChartCellEntry> chartsCollectionDataSourceArray;
    // Not owned.
    WeakDelegate<AnalyticsTableViewCellDelegate> delegate;

    void awakeFromNib();
    void setUpAppearance(const QList<std::shared_ptr<ChartBaseModel>>& charts);
    int numberOfCharts() const { return int(chartsCollectionDataSourceArray.size()); }

    int numberOfItems(platform::CollectionView*, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView*, const platform::IndexPath& indexPath) override;
    std::optional<QSizeF> sizeForItem(
        platform::CollectionView*, platform::CollectionViewLayout*, const platform::IndexPath&) override;

    void cellTapped(const platform::IndexPath& indexPath) override;
    void displayChartDetail(const DetailQuery& query, const std::shared_ptr<ChartBaseModel>& chartModel) override;
    void didReceiveLongPress(MarketReportChartBaseTableViewCell*) override { }
    void timeRangeButtonTappedAt(const platform::IndexPath&) override { }

protected:
    void layoutSubviews() override;
};
