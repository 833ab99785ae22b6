#pragma once

#include "Veltmoor/MarketReports/ChartSelectionElement.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>

#include <memory>

class SearchModel;
class iPhoneRootViewController;
namespace platform {
class Label;
class View;
} // namespace platform

// The market-report screen of the phone's charts tab. Its chart grid is empty for now: a new search
// only settles the report flags the shell raised, and it has no charts to hand to a save.
class MarketReportsMainViewController : public platform::ViewController
{
    Q_OBJECT

public:
    explicit MarketReportsMainViewController(QObject* parent = nullptr);

    QPointer<iPhoneRootViewController> rootViewController;
    // The chart grid; a bar of a chart in it opens its listings only while the grid is not scrolled.
    QPointer<platform::CollectionView> chartsCollection;

    // The shell defined `search`: the screen takes up the flags (load the saved charts or re-run the
    // shown ones) and clears them, so the next search starts from a clean state.
    void checkForChartUpdates(std::shared_ptr<SearchModel> search);
    // The charts on show, as a saved search stores them.
    QList<ChartSelectionElement> currentChartsAsElements() const { return {}; }
    // The grid's cells; none yet.
    int chartCount() const { return 0; }

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    platform::View* m_grid = nullptr;
    platform::Label* m_empty = nullptr;
};
