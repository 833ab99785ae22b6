#pragma once

#include "Veltmoor/Calculator/PropertyCalculatorController.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include <memory>
#include <QSizeF>

class CalculatorViewController;
class SliderDragFilter;

namespace platform {
class PageControl;
class Slider;
} // namespace platform

// The mortgage calculator of one listing: four slider rows (sale price, down payment, term, interest
// rate) and two swipeable chart pages (the monthly cost, the cost over the term). Every move snaps to
// its step, rewrites its row and redraws the page in view. Nothing is kept or sent: the figures live
// as long as the screen.
class CalculatorMortgageChildViewController : public platform::ViewController,
                                              public PropertyCalculatorController,
                                              public platform::TableViewDataSource,
                                              public platform::TableViewDelegate,
                                              public platform::CollectionViewDataSource,
                                              public platform::CollectionViewDelegate
{
    Q_OBJECT

public:
    enum class VisibleChart { monthlies = 0, overall = 1 };

    explicit CalculatorMortgageChildViewController(QObject* parent = nullptr);
    ~CalculatorMortgageChildViewController() override;

    QPointer<platform::TableView> tableView;
    QPointer<platform::CollectionView> collectionView;
    QPointer<platform::PageControl> pageControl;
    // The modal that embeds the screen, whose listing it reads once when it loads; not owned.
    QPointer<CalculatorViewController> parentVC;

    VisibleChart currentVisibleChart() const { return m_currentVisibleChart; }
    QSizeF headerSize() const { return m_headerSize; }

    void configureCollectionView();
    void configureTableView();
    void handleSliderValueChanged(platform::Slider* slider);
    void resizeHeaderFrame();
    void updateCalculatorModelValues();
    void updateChartValues(bool animated);
    // The page the chart area shows: its offset in whole widths, halves away from zero (0 without a width).
    int visiblePage() const;

    // Table.
    int numberOfRows(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView*, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView*, const platform::IndexPath& path) override;

    // Chart pages.
    int numberOfSections(platform::CollectionView*) override;
    int numberOfItems(platform::CollectionView*, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView*, const platform::IndexPath& path) override;
    std::optional<QSizeF> sizeForItem(
        platform::CollectionView*, platform::CollectionViewLayout*, const platform::IndexPath&) override;
    std::optional<platform::EdgeInsets> insetForSection(
        platform::CollectionView*, platform::CollectionViewLayout*, int section) override;
    std::optional<qreal> minimumLineSpacing(platform::CollectionView*, platform::CollectionViewLayout*, int) override;
    void scrollViewDidEndDecelerating(platform::ScrollView* scrollView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    QPointer<platform::View> m_chartArea;
    QSizeF m_headerSize;
    VisibleChart m_currentVisibleChart = VisibleChart::monthlies;
    std::unique_ptr<SliderDragFilter> m_sliderDrags;
};
