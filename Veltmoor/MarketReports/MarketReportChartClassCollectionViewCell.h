#pragma once

#include "Veltmoor/MarketReports/ChartListingType.h"
#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/CollectionViewCell.h"

#include <QPointer>

namespace platform {
class Label;
class View;
} // namespace platform

class ChartClassCollectionViewCellDelegate
{
public:
    virtual ~ChartClassCollectionViewCellDelegate() = default;
    virtual void chartClassSelected(ChartListingType chartClass) = 0;
};

// A round button of the chart creation offering one data set; its title takes the tap.
class MarketReportChartClassCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT

public:
    explicit MarketReportChartClassCollectionViewCell(QWidget* parent = nullptr);

    QPointer<platform::View> chartClassButton;
    QPointer<platform::View> chartClassButtonBorder;
    QPointer<platform::View> chartClassButtonColorLayer;
    QPointer<platform::Label> chartClassButtonLabel;
    // How far the button sits below its resting place: the entrance and exit move it.
    double chartClassButtonHeightConstraint = 0;
    WeakDelegate<ChartClassCollectionViewCellDelegate> delegate;
    ChartListingType chartClass = ChartListingType::currentListing;

    void setUpAppearance(ChartListingType forChartClass);
    void cellTapped();
    void setButtonOffset(double offset);

protected:
    void layoutSubviews() override;
};
