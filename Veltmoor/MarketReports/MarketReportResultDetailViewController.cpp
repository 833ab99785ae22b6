/*
 * Shows a white screen with one bordered, rounded box, and passes this controller's data array to
 * the item selector at the root of an embedded navigation controller.
 */
#include "Veltmoor/MarketReports/MarketReportResultDetailViewController.h"

#include "Veltmoor/MarketReports/MarketReportResultDetailItemSelectorViewController.h"
#include "platform/ui/NavigationController.h"

MarketReportResultDetailViewController::MarketReportResultDetailViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

void MarketReportResultDetailViewController::loadView()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    containerView = new platform::View(root);
    setView(root);
}

void MarketReportResultDetailViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    containerView->setCornerRadius(5);
    // Without clipping, the square corners of content inside would stick out past the rounded
    // border.
    containerView->setClipsToBounds(true);
    containerView->setBorderColor(QColor(Qt::lightGray));
    containerView->setBorderWidth(1);
    const QList<platform::ViewController*> children = childViewControllers();
    // The array moves on only with exactly one child, attached before the view loads; with none or
    // several, the selector is left untouched.
    if (children.size() != 1)
        return;
    auto* navigation = dynamic_cast<platform::NavigationController*>(children.first());
    if (!navigation || navigation->viewControllers().isEmpty())
        return;
    if (auto* selector = dynamic_cast<MarketReportResultDetailItemSelectorViewController*>(navigation->viewControllers().first()))
        selector->tableViewDataSourceArray = tableViewDataSourceArray;
}

void MarketReportResultDetailViewController::viewWillLayoutSubviews()
{
    VeltmoorViewController::viewWillLayoutSubviews();
    // Negative right and bottom offsets pull those edges inward: 320 by 480 bounds give a 304 by
    // 464 box at (8, 8).
    containerView->setFrame(view()->bounds().adjusted(8, 8, -8, -8));
}
