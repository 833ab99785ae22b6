// The results list's rows: each filled from its listing and the view model's texts, the row taps,
// and the empty screen.

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Extension/Geometry.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/ListingRowBinder.h"
#include "Veltmoor/Results/ListingTableViewCell.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Views/PaddingLabel.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

int PropertiesTableViewController::numberOfRows(platform::TableView*, int)
{
    const int count = int(m_properties.size());
    if (count > 0)
        hideEmptyScreen();
    else
        showEmptyScreen();
    return count;
}

qreal PropertiesTableViewController::heightForRow(platform::TableView*, const platform::IndexPath&)
{
    return ListingTableViewCell::height;
}

platform::TableViewCell* PropertiesTableViewController::cellForRow(
    platform::TableView* table, const platform::IndexPath& path)
{
    auto* cell
        = dynamic_cast<ListingTableViewCell*>(table->dequeueReusableCell(ListingTableViewCell::identifier, path));
    if (!cell || path.row < 0 || path.row >= m_properties.size() || !m_properties.at(path.row))
        return cell ? cell : new platform::TableViewCell;
    const std::shared_ptr<Property> property = m_properties.at(path.row);
    const Property& listing = *property;
    const QString id = listing.objectId();
    ListingViewModel* model = viewModel();

    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::none);
    ListingRowContent content;
    content.id = id;
    content.row = path.row;
    content.selectionPrefix = QStringLiteral("lv ");
    content.selected = listing.isSelected;
    content.tagCount = listing.tags().size();
    content.imageURL = listing.mainImgURL;
    ListingRowBinder::fillTexts(content, *model, listing);
    content.status = listing.shownStatus().labelText();
    if (content.status)
        content.status = content.status->toUpper();
    content.statusTextColor = listing.shownStatus().textColor();
    content.statusBackgroundColor = listing.shownStatus().backgroundColor();
    content.statusAccessibilityCode = listing.shownStatus().accessibilityIdentifier();
    content.exclusive = model->exclusive(listing);
    content.addressAccessibilityID = model->addressAccessibilityID(listing);
    content.addressAccessibilityValue = listing.address;
    content.neighborhoodAccessibilityID = model->neighborhoodAccessibilityID(listing);
    content.priceAccessibilityID = model->priceAccessibilityID(listing);
    ListingRowBinder::bind(cell, content, placeholderImage);

    // The callbacks find their listing by identifier, so a row reused or a list replaced meanwhile
    // never acts on another listing.
    QPointer<PropertiesTableViewController> self(this);
    QPointer<ListingTableViewCell> weakCell(cell);
    std::weak_ptr<Property> weakListing = property;
    cell->multiSelectButtonClosure = [self, weakCell, weakListing](platform::Button*) {
        const std::shared_ptr<Property> listing = weakListing.lock();
        if (!self || !listing)
            return;
        self->topView->animateTopView(ListingTopViewSelectType::multiselect);
        listing->isSelected = !listing->isSelected;
        self->viewModel()->setProperties({ listing }, listing->isSelected);
        if (weakCell)
            weakCell->setCellSelected(listing->isSelected);
    };
    ListingRowBinder::bindRowButtons<PropertiesTableViewController>(
        cell, self, path.row, id, [](const PropertiesTableViewController& screen, int row) -> std::optional<QString> {
            if (row < 0 || row >= screen.m_properties.size() || !screen.m_properties.at(row))
                return std::nullopt;
            return screen.m_properties.at(row)->objectId();
        });
    return cell;
}

void PropertiesTableViewController::didSelectRow(platform::TableView* table, const platform::IndexPath& path)
{
    table->deselectRow(path, true);
    if (currentlyOffline())
        return;
    if (path.row < 0 || path.row >= m_properties.size())
        return;
    const std::shared_ptr<Property> listing = m_properties.at(path.row);
    if (DeviceManager::sharedInstance().iPhone()) {
        if (m_rootViewController)
            m_rootViewController->performSegue(
                Constants::SegueIdentifier::ShowPropertyInfo, QVariant::fromValue(listing));
        return;
    }
    NavigationManager::sharedInstance().willNavigateToProperty(listing, false);
}

void PropertiesTableViewController::showEmptyScreen()
{
    hideEmptyScreen();
    if (!isViewLoaded())
        return;
    const QRectF bounds = view()->bounds();
    if (!emptyScreen) {
        emptyScreen = EmptyScreen::instanceFromNibWithType(
            EmptyScreenType::search, this, bounds, QPointF(bounds.center().x(), bounds.center().y() - 64));
        // The view holds it from the start, hidden until it may show: a panel made while it may not
        // would otherwise belong to nothing.
        if (emptyScreen) {
            emptyScreen->setHidden(true);
            view()->addSubview(emptyScreen);
        }
    }
    bool allowed = false;
    if (m_rootViewController)
        allowed = m_rootViewController->canShowEmptyScreen && !m_rootViewController->searchIsInProgress;
    else if (DeviceManager::sharedInstance().iPad())
        allowed = canShowEmptyScreen;
    if (!allowed || !emptyScreen)
        return;
    emptyScreen->setFrame(QRectF(0, 0, bounds.width(), bounds.height() - CGFloatExtension::tabBarViewHeight));
    if (emptyScreen->parentWidget() != view())
        view()->addSubview(emptyScreen);
    emptyScreen->setHidden(false);
    emptyScreen->raise();
}

void PropertiesTableViewController::hideEmptyScreen()
{
    // Kept as the view's child, hidden, for the next empty list.
    if (emptyScreen)
        emptyScreen->setHidden(true);
}

void PropertiesTableViewController::buttonTapped(EmptyScreen* screen)
{
    if (!screen || !screen->type)
        return;
    switch (*screen->type) {
    case EmptyScreenType::search:
        if (m_rootViewController)
            m_rootViewController->presentSearchView();
        else if (DeviceManager::sharedInstance().iPad())
            NavigationManager::sharedInstance().shouldPresentSearchViewController();
        break;
    case EmptyScreenType::noInternet:
        if (DeviceManager::sharedInstance().iPhone() && m_rootViewController)
            m_rootViewController->searchViewControllerDidDefineSearch(
                SearchModelManager::sharedManager().currentSearch(), false, true);
        break;
    default:
        break;
    }
}
