/*
 * Lists the pieces of a chart and opens the listings of the chosen one. Rows come from
 * tableViewDataSourceArray; willSelectRow stores the chosen piece in selectedQuery, then
 * didSelectRow creates the list controller, lets prepare copy the choice and the chart model into
 * it, and pushes it. Closing takes one path on the phone and another on other devices.
 */
#include "Veltmoor/MarketReports/MarketReportResultDetailItemSelectorViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailItemSelectorTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailListViewController.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

MarketReportResultDetailItemSelectorViewController::MarketReportResultDetailItemSelectorViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

// Builds the table in code and makes this controller its data source and delegate. The identifier
// registered here has to be the one cellForRow asks for.
void MarketReportResultDetailItemSelectorViewController::loadView()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    root->setAccessibilityIdentifier(QStringLiteral("MarketReportResultDetailItemSelector"));
    tableView = new platform::TableView(platform::TableView::Style::plain, root);
    tableView->setAccessibilityIdentifier(QStringLiteral("pieceSelectorTable"));
    tableView->registerCell(MarketReportResultDetailItemSelectorTableViewCellId, [] {
        // The cast sets the lambda's return type to the base cell pointer.
        return static_cast<platform::TableViewCell*>(
            new MarketReportResultDetailItemSelectorTableViewCell(MarketReportResultDetailItemSelectorTableViewCellId));
    });
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    setTitle(QStringLiteral("SELECT A PIECE"));
    setView(root);
}

void MarketReportResultDetailItemSelectorViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    configureNavBar();
}

void MarketReportResultDetailItemSelectorViewController::viewWillLayoutSubviews()
{
    VeltmoorViewController::viewWillLayoutSubviews();
    // Below the navigation bar the view runs under.
    tableView->setFrame(view()->bounds().adjusted(0, safeAreaInsets().top, 0, 0));
}

void MarketReportResultDetailItemSelectorViewController::configureNavBar()
{
    // The tablet's close item; on the phone the scene's own close control, the same "x".
    const QImage x = UIImage::named(QStringLiteral("x")).value_or(QImage());
    auto* close = new platform::BarButtonItem(QIcon(QPixmap::fromImage(x)), platform::BarButtonItem::Style::done, {}, this);
    close->setAccessibilityIdentifier(QStringLiteral("pieceSelectorClose"));
    platform::Accessibility::setName(close, QStringLiteral("Close"));
    // The action captures guarded pointers, so it does nothing after the controller is destroyed
    // and passes null if the button is gone.
    QPointer<platform::BarButtonItem> sender(close);
    QPointer<MarketReportResultDetailItemSelectorViewController> self(this);
    close->setAction([self, sender] {
        if (self)
            self->backButtonTapped(sender);
    });
    navigationItem()->setLeftBarButtonItem(close);
}

platform::TableViewCell* MarketReportResultDetailItemSelectorViewController::cellForRow(
    platform::TableView* table, const platform::IndexPath& path)
{
    auto* cell = dynamic_cast<MarketReportResultDetailItemSelectorTableViewCell*>(
        table->dequeueReusableCell(MarketReportResultDetailItemSelectorTableViewCellId, path));
    // A cell of another type or a row outside the array gives a plain empty cell, since the method
    // has to return one.
    if (!cell || path.row < 0 || path.row >= tableViewDataSourceArray.size())
        return new platform::TableViewCell;
    // Title and colour are both set each time, so a reused row keeps nothing of its previous
    // piece.
    const DetailQuery& piece = tableViewDataSourceArray.at(path.row);
    cell->cellTitleLabel->setText(piece.chartPieceTitle);
    cell->coloredView->setBackgroundColor(piece.chartPieceColor);
    return cell;
}

// Records the choice before didSelectRow runs, because prepare reads selectedQuery and not the
// row.
std::optional<platform::IndexPath> MarketReportResultDetailItemSelectorViewController::willSelectRow(
    platform::TableView*, const platform::IndexPath& path)
{
    if (path.row >= 0 && path.row < tableViewDataSourceArray.size())
        selectedQuery = tableViewDataSourceArray.at(path.row);
    return path;
}

void MarketReportResultDetailItemSelectorViewController::didSelectRow(platform::TableView* table, const platform::IndexPath& path)
{
    table->deselectRow(path, true);
    // The row's way to the piece's list.
    MarketReportResultDetailListViewController* list = Storyboard::Instantiate::Analytics::DetailListVC();
    if (!list)
        return;
    // The list gets its query, title, colour and model before it is pushed, so they are in place
    // by the time it appears.
    prepare(list);
    // Without a navigation controller nothing would take the new list over, so it is deleted here.
    if (navigationController())
        navigationController()->pushViewController(list, true);
    else
        delete list;
}

// Hands the choice over by setting the destination's fields. Without a selected query the title is
// empty and the colour is an invalid QColor.
void MarketReportResultDetailItemSelectorViewController::prepare(MarketReportResultDetailListViewController* destination)
{
    if (!destination)
        return;
    destination->presentedFromDetailSelector = true;
    destination->query = selectedQuery;
    destination->detailTitle = selectedQuery ? selectedQuery->chartPieceTitle : QString();
    destination->detailColor = selectedQuery ? selectedQuery->chartPieceColor : QColor();
    destination->selectedChartModel = selectedChartModel;
}

void MarketReportResultDetailItemSelectorViewController::backButtonTapped(QObject*)
{
    if (DeviceManager::sharedInstance().iPhone()) {
        // Inside a navigation controller, that controller is asked for its presenter instead of
        // this one. The cast gives both branches of the conditional a common type.
        platform::ViewController* shown = navigationController() ? static_cast<platform::ViewController*>(navigationController()) : this;
        // Without a presenter the tap has no effect on the phone.
        if (platform::ViewController* presenter = shown->presentingViewController())
            presenter->dismiss(true);
        return;
    }
    NavigationManager::sharedInstance().didDismissModal();
}
