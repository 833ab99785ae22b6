#pragma once

#include "Veltmoor/MarketReports/ChartKind.h"
#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/CollectionViewCell.h"

#include <QColor>
#include <QPointer>

namespace platform {
class ImageView;
class Label;
class View;
} // namespace platform
class MarketReportChartClassSubtypeCollectionViewCell;

class ChartClassSubtypeCollectionViewCellDelegate
{
public:
    virtual ~ChartClassSubtypeCollectionViewCellDelegate() = default;
    virtual void cellTapped(ChartKind withKind, MarketReportChartClassSubtypeCollectionViewCell* sender) = 0;
};

// A button of the kind ribbon: the kind's icon and title, in one of four looks. Active (black, takes
// taps), inactive (grey, no taps: the data set offers no template of the kind), selected (the brand
// colour, a dot in place of the title) and unselected again.
class MarketReportChartClassSubtypeCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT

public:
    explicit MarketReportChartClassSubtypeCollectionViewCell(QWidget* parent = nullptr);

    ChartKind kind = ChartKind::breakdown;
    WeakDelegate<ChartClassSubtypeCollectionViewCellDelegate> delegate;
    QPointer<platform::ImageView> imageView;
    QPointer<platform::Label> label;
    QPointer<platform::View> selectionMarker;
    QColor selectedColor;

    void setUpNotifications();
    void refreshColors();
    void cellTapped();
    void configureForKind(ChartKind kind, ChartListingType underChartClass);
    void setSelected();
    void setUnselected(bool animated = true);
    void setInactive();
    void setActive();

    bool isChosen() const { return m_chosen; }
    bool isActive() const { return m_active; }

protected:
    void layoutSubviews() override;

private:
    void applyRestingLook(const QColor& tint, const QColor& iconTint, const QColor& titleColor, bool interactive);

    bool m_chosen = false;
    bool m_active = true;
    platform::ObserverToken m_colorsObserver;
};
