#pragma once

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

// Hears the taps on the charts of the row.
class AnalyticsTableViewCellDelegate
{
public:
    virtual ~AnalyticsTableViewCellDelegate() = default;
};

// The row of market-report charts under a listing or a building: one chart per model.
class AnalyticsTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    explicit AnalyticsTableViewCell(QWidget* parent = nullptr);

    // Not owned.
    WeakDelegate<AnalyticsTableViewCellDelegate> delegate;

    void setUpAppearance(const QList<std::shared_ptr<ChartBaseModel>>& charts);
    int numberOfCharts() const { return int(m_charts.size()); }

private:
    QList<std::shared_ptr<ChartBaseModel>> m_charts;
};
