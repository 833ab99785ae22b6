#pragma once

#include "Veltmoor/App/iPadNavigationController.h"

#include <QPointer>

class MarketReportsMainViewController;

// The tablet shell's analytics pane. Its market-report screen, made with the pane, is the root of
// the pane's stack; the shell presents it.
class AnalyticsContainerViewController : public iPadNavigationController
{
    Q_OBJECT
public:
    explicit AnalyticsContainerViewController(QObject* parent = nullptr);
    ~AnalyticsContainerViewController() override;

    // None when the screen could not be made.
    MarketReportsMainViewController* analyticsViewController() const;

protected:
    // The market reports become the stack's root and the current screen; nothing is shown yet.
    void viewDidLoad() override;

private:
    QPointer<MarketReportsMainViewController> m_reports;
};
