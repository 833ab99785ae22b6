/*
 * Lists a listing's history in a table, one row per entry, or a single message row when there are
 * none. loadView() builds the table and the title label; viewDidLoad() then fills in the
 * navigation bar and registers the cell type, so both must exist by then. The controller is the
 * table's data source and delegate and reads history whenever the table asks.
 */
#include "Veltmoor/Detail/ListingHistoryViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Constants/UIConstantsListing.h"
#include "Veltmoor/Detail/ListingHistoryTableViewCell.h"
#include "Veltmoor/Models/ListingHistory.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Accessibility.h"

#include <QIcon>
#include <QPixmap>

ListingHistoryViewController::ListingHistoryViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

void ListingHistoryViewController::loadView()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    tableView = new platform::TableView(platform::TableView::Style::plain, root);
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    tableView->setSeparatorsVisible(false);
    navBarTitleLabel = UIViewExtension::navigationBarViewWithTitle(QString());
    navigationItem()->setTitleView(navBarTitleLabel);
    setView(root);
}

// Only the top edge moves: with a top inset of 64 in a view 800 points high, the table starts at
// 64 and is 736 high.
void ListingHistoryViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
    // Below the navigation bar, which lies over the top of the screen's view.
    tableView->setFrame(view()->bounds().adjusted(0, safeAreaInset().top, 0, 0));
}

void ListingHistoryViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    configureNavBar();
    configureTableView();
}

void ListingHistoryViewController::configureNavBar()
{
    navBarTitleLabel->setText(QStringLiteral("LISTING HISTORY"));
    // The label was created with an empty title, so it is sized again once the text is set.
    navBarTitleLabel->sizeToFit();
    // On an iPhone no button is set here; the close button is for the inspector on other devices.
    if (DeviceManager::sharedInstance().iPhone())
        return;
    QPointer<ListingHistoryViewController> self(this);
    // A missing image gives an empty icon rather than no button.
    navigationItem()->setLeftBarButtonItem(
        new platform::BarButtonItem(QIcon(QPixmap::fromImage(UIImage::named(QStringLiteral("x")).value_or(QImage()))),
            platform::BarButtonItem::Style::done,
            [self] {
                if (self)
                    self->dismissFromiPadInspector();
            },
            this));
    // Reads back the button just set, so it must come after it. The button has an icon and no
    // text, so screen readers need a name for it.
    platform::Accessibility::setName(navigationItem()->leftBarButtonItem(), QStringLiteral("Close"));
}

void ListingHistoryViewController::configureTableView()
{
    tableView->registerCell(Constants::CellIdentifiers::ListingHistoryTableViewCellIdentifier,
        [] { return new ListingHistoryTableViewCell; });
}

void ListingHistoryViewController::dismiss()
{
    if (platform::NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void ListingHistoryViewController::dismissFromiPadInspector()
{
    if (!DeviceManager::sharedInstance().iPhone())
        NavigationManager::sharedInstance().currentStateShouldDismissToPreviousInspectorView();
}

int ListingHistoryViewController::numberOfRows(platform::TableView*, int)
{
    // An empty history still reports one row, which cellForRow() fills with the message: row 0
    // fails its range test when the size is 0.
    return history.isEmpty() ? 1 : int(history.size());
}

platform::TableViewCell* ListingHistoryViewController::cellForRow(
    platform::TableView* table, const platform::IndexPath& path)
{
    auto* cell = dynamic_cast<ListingHistoryTableViewCell*>(
        table->dequeueReusableCell(Constants::CellIdentifiers::ListingHistoryTableViewCellIdentifier));
    if (!cell)
        return nullptr;
    // The range is checked before at(), which needs a valid index; a null entry gets the message
    // as well.
    if (path.row >= 0 && path.row < history.size() && history.at(path.row))
        cell->setUpAppearance(*history.at(path.row));
    else
        cell->setUpCenterLabel(QStringLiteral("NO HISTORY"));
    return cell;
}

qreal ListingHistoryViewController::heightForRow(platform::TableView*, const platform::IndexPath&)
{
    return UIConstants::ListingTable::RowHeight::Standard;
}
