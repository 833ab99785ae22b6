#include "Veltmoor/App/AnalyticsContainerViewController.h"

#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"

AnalyticsContainerViewController::AnalyticsContainerViewController(QObject* parent)
    : iPadNavigationController(parent)
    , m_reports(Storyboard::Instantiate::MarketReportsMainVC())
{
    // The pane keeps its market reports for its whole life, shown or not.
    if (m_reports) {
        m_reports->setParent(this);
        m_reports->setProperty("platform.heldElsewhere", true);
    }
}

AnalyticsContainerViewController::~AnalyticsContainerViewController()
{
    delete m_reports.data();
}

MarketReportsMainViewController* AnalyticsContainerViewController::analyticsViewController() const
{
    return m_reports;
}

void AnalyticsContainerViewController::viewDidLoad()
{
    iPadNavigationController::viewDidLoad();
    if (!m_reports)
        return;
    setViewControllerStack({ m_reports.data() });
    setCurrentViewController(m_reports);
}
