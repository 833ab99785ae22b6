/*
 * Shows a list of open houses as a plain table under a title that counts them. The views are made
 * in loadView, and viewDidLoad then registers the cell, connects the table to this object and sets
 * the title. From there the table asks back for row count, cells and heights, all answered from
 * openHouses. An empty list still yields one row, which carries the "NO RESULTS" line.
 */
#include "Veltmoor/Detail/OpenHousesViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Constants/UIConstantsListing.h"
#include "Veltmoor/Detail/OpenHousesTableViewCell.h"
#include "Veltmoor/Models/OpenHouse.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/Pluralize.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include <QIcon>
#include <QPixmap>

OpenHousesViewController::OpenHousesViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

OpenHousesViewController::~OpenHousesViewController() = default;

QString OpenHousesViewController::title(int count)
{
    // Upper-casing comes last so that an ending added by pluralize is raised too.
    return StringExtension::pluralize(QString::number(count) + QStringLiteral(" OPEN HOUSE"), count, QString())
        .toUpper();
}

void OpenHousesViewController::loadView()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    tableView = new platform::TableView(platform::TableView::Style::plain, root);
    tableView->setSeparatorsVisible(false);
    navBarTitleLabel = new platform::Label;
    navBarTitleLabel->setFont(UIFont::semiBoldFont(14));
    navBarTitleLabel->setTextColor(Constants::Colors::gray96());
    navBarTitleLabel->setTextAlignment(platform::TextAlignment::Center);
    navBarTitleLabel->setFrame(QRectF(0, 0, 240, 31));
    navigationItem()->setTitleView(navBarTitleLabel);
    setView(root);
}

void OpenHousesViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    configureTableView();
    configureNavBar();
}

void OpenHousesViewController::viewWillLayoutSubviews()
{
    VeltmoorViewController::viewWillLayoutSubviews();
    // Below the navigation bar, which the screen's view reaches under.
    if (tableView)
        tableView->setFrame(view()->bounds().adjusted(0, safeAreaInset().top, 0, 0));
}

void OpenHousesViewController::configureTableView()
{
    if (!tableView)
        return;
    // Registered under the same identifier that cellForRow dequeues with; the two must stay equal.
    tableView->registerCell(
        Constants::CellIdentifiers::OpenHousesTableViewCellIdentifier, [] { return new OpenHousesTableViewCell; });
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    // The rows are for reading: a tap on one chooses nothing.
    tableView->setAllowsSelection(false);
}

void OpenHousesViewController::configureNavBar()
{
    // The count is read once, here. If openHouses changes later, this method has to run again for
    // the title to follow.
    if (navBarTitleLabel)
        navBarTitleLabel->setText(title(int(openHouses.size())));
    if (DeviceManager::sharedInstance().iPhone())
        return;
    // Without the image the icon is empty, but the button is still added and keeps its accessible
    // name.
    const QIcon close(QPixmap::fromImage(UIImage::named(QStringLiteral("x")).value_or(QImage())));
    // The handler holds a guarded pointer, so a press after the screen is gone does nothing.
    QPointer<OpenHousesViewController> self(this);
    auto* item = new platform::BarButtonItem(close, platform::BarButtonItem::Style::done, [self] {
        if (self)
            self->dismissFromiPadInspector();
    });
    item->setAccessibilityIdentifier(QStringLiteral("x"));
    platform::Accessibility::setName(item, QStringLiteral("Close"));
    navigationItem()->setLeftBarButtonItem(item);
}

void OpenHousesViewController::dismiss()
{
    // Outside a navigation stack there is nothing to pop, and the call has no effect.
    if (platform::NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void OpenHousesViewController::dismissFromiPadInspector()
{
    if (DeviceManager::sharedInstance().iPhone())
        return;
    NavigationManager::sharedInstance().currentStateShouldDismissToPreviousInspectorView();
}

int OpenHousesViewController::numberOfRows(platform::TableView*, int)
{
    // No open houses gives 1 row for the message; three give 3.
    return openHouses.isEmpty() ? 1 : int(openHouses.size());
}

platform::TableViewCell* OpenHousesViewController::cellForRow(
    platform::TableView* table, const platform::IndexPath& path)
{
    platform::TableViewCell* dequeued
        = table ? table->dequeueReusableCell(Constants::CellIdentifiers::OpenHousesTableViewCellIdentifier) : nullptr;
    auto* cell = dynamic_cast<OpenHousesTableViewCell*>(dequeued);
    if (!cell) {
        // A cell of another type is deleted because it will not be handed to the table; deleting
        // null is harmless. The table gets a blank row instead of a null one.
        delete dequeued;
        return new platform::TableViewCell;
    }
    // The rows here are for reading only: no delegate, so a tap on one does nothing.
    cell->delegate = nullptr;
    // The row is checked against the list before at() is used, since at() requires a valid index.
    if (!openHouses.isEmpty() && path.row >= 0 && path.row < openHouses.size())
        cell->setUpAppearance(openHouses.at(path.row));
    else
        cell->setUpCenterLabel(QStringLiteral("NO RESULTS"));
    return cell;
}

qreal OpenHousesViewController::heightForRow(platform::TableView*, const platform::IndexPath&)
{
    return UIConstants::ListingTable::RowHeight::Standard;
}
