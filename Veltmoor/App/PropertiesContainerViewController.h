#pragma once

#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class MarketReportsMainViewController;
class PropertiesMapViewController;
class PropertiesTableViewController;
class Property;
class iPhoneRootViewController;

// The phone shell's results area: shows one of the results list, the results map and the market-report
// screen, switched by the shell's tab bar with a flip. Each child is made once, on its first showing
// (the list with the view), and kept with its state for the container's life.
class PropertiesContainerViewController : public platform::ViewController
{
    Q_OBJECT

public:
    enum class SegueIdentifier { Table, Map, Chart };
    static QString rawValue(SegueIdentifier segue);
    // The length of the flip between two children, in seconds.
    static constexpr double flipDuration = 0.39;

    explicit PropertiesContainerViewController(QObject* parent = nullptr);
    ~PropertiesContainerViewController() override;

    QPointer<iPhoneRootViewController> rootViewController;

    PropertiesTableViewController* propertyListTableViewController() const;
    PropertiesMapViewController* mapViewController() const;
    MarketReportsMainViewController* chartsMainViewController() const;
    // The child shown after the last finished switch; none while a switch runs and before the first.
    platform::ViewController* currentlyActviveViewController() const { return m_active; }
    bool transitionInProgress() const { return m_transitionInProgress; }

    // Switches to the child for `segue`; the completion gets the flip's finished flag when the flip
    // ends. A switch that cannot run (one already running, no child yet, a child that cannot be made)
    // is dropped: false, and the completion is never called, so a caller that waits on it for a state
    // change sees none and takes the answer instead.
    bool swapToViewController(SegueIdentifier segue, std::function<void(bool)> completion);
    // Opens the sort panel of the list (and of the map when it exists), or closes the list's drop-down
    // (its top bar back to none, the tab bar shown) and the map's panel.
    void showSortPanel(bool show);
    // The first page of a newly defined search: the list reloads, the map keeps them.
    void updateProperties(const QList<std::shared_ptr<Property>>& properties = {});

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void createAndAddPropertyListViewControllerAsChildVC();
    void swapFromViewController(platform::ViewController* from, platform::ViewController* to,
        std::function<void(bool)> completion);
    void setActive(platform::ViewController* controller);

    QPointer<PropertiesTableViewController> m_list;
    QPointer<PropertiesMapViewController> m_map;
    QPointer<MarketReportsMainViewController> m_charts;
    QPointer<platform::ViewController> m_active;
    bool m_transitionInProgress = false;
};
