#pragma once

#include "Veltmoor/Calculator/PropertyCalculatorController.h"
#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/TableView.h"

#include <QPointer>

#include <memory>

class CalculatorSliderTableViewCell;
class SliderDragFilter;
namespace platform {
class PageControl;
class Slider;
} // namespace platform

// The mortgage calculator in one cell of an analytics pane: the calculator's four slider rows beside its
// two chart pages. The figures are the delegate's: the cell reads and writes them there, so the host owns
// the calculator's state and gives the price bounds, the fee and the tax.
class PropertyAnalyticsCalculatorCell : public platform::CollectionViewCell,
                                        public platform::TableViewDataSource,
                                        public platform::TableViewDelegate,
                                        public platform::CollectionViewDataSource,
                                        public platform::CollectionViewDelegate
{
    Q_OBJECT

public:
    enum class VisibleChart { monthlies = 0, overall = 1 };

    explicit PropertyAnalyticsCalculatorCell(QWidget* parent = nullptr);
    ~PropertyAnalyticsCalculatorCell() override;

    QPointer<platform::TableView> sliderTableView;
    QPointer<platform::CollectionView> chartCollectionView;
    QPointer<platform::PageControl> pageControl;
    // Owns the figures; not owned.
    WeakDelegate<PropertyCalculatorController> delegate;
    VisibleChart currentVisibleChart = VisibleChart::monthlies;

    void awakeFromNib();
    void configureTableView();
    void configureCollectionView();
    void handleSliderValueChanged(platform::Slider* slider);
    void updateCalculatorModelValues();
    void updateChartContent(bool animated);

    int numberOfRows(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView*, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView*, const platform::IndexPath& path) override;

    int numberOfItems(platform::CollectionView*, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView*, const platform::IndexPath& path) override;
    std::optional<QSizeF> sizeForItem(
        platform::CollectionView*, platform::CollectionViewLayout*, const platform::IndexPath&) override;
    std::optional<platform::EdgeInsets> insetForSection(
        platform::CollectionView*, platform::CollectionViewLayout*, int section) override;
    std::optional<qreal> minimumLineSpacing(platform::CollectionView*, platform::CollectionViewLayout*, int) override;
    void willDisplayCell(platform::CollectionView*, platform::CollectionViewCell*, const platform::IndexPath& path) override;
    void didEndDisplayingCell(
        platform::CollectionView*, platform::CollectionViewCell*, const platform::IndexPath& path) override;

protected:
    void layoutSubviews() override;

private:
    std::unique_ptr<SliderDragFilter> m_sliderDrags;
};
