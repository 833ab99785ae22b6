// The results list's rows: each filled from its listing and the view model's texts, the row taps,
// and the empty screen.

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Extension/Geometry.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/ListingTableViewCell.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Views/PaddingLabel.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace {

QString orNA(const std::optional<QString>& text)
{
    return text.value_or(QStringLiteral("N/A"));
}

QString selectionLabel(bool selected)
{
    return QStringLiteral("lv ") + (selected ? QStringLiteral("selected") : QStringLiteral("deselected"))
        + QStringLiteral(" rb");
}

} // namespace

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

    cell->id = id;
    cell->setTag(path.row);
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::none);
    cell->setTitleLayout(TitleLayout::none, false);
    cell->priceLabelContainer->setHidden(true);

    cell->tagButton->setTitle(QString());
    cell->setTagButtonColor(UIColor::grayImage());
    cell->tagButton->setAccessibilityIdentifier(QStringLiteral("TAG BUTTON ") + id);
    cell->discussButton->setAccessibilityIdentifier(QStringLiteral("DISCUSS BUTTON ") + id);

    cell->imgView->setImage(placeholderImage);
    if (listing.mainImgURL)
        ImageViewExtension::sd_setImageWithURLWithFade(cell->imgView, *listing.mainImgURL, placeholderImage);

    const qsizetype tags = listing.tags().size();
    if (tags > 0) {
        const QString count = tags > 99 ? QStringLiteral("99+") : QString::number(tags);
        cell->tagButton->setTitle(QStringLiteral("  ") + count);
        cell->setTagButtonColor(UIColor::tradewindLight());
    }

    const std::optional<QString> openHouse = model->openHouse(listing);
    cell->setOpenhouse(openHouse, QStringLiteral("OPEN HOUSE: ") + orNA(openHouse) + u' ' + id);

    std::optional<QString> status = listing.statusCode.labelText();
    if (status)
        status = status->toUpper();
    cell->setStatus(status, listing.statusCode.textColor(), listing.statusCode.backgroundColor(),
        QStringLiteral("STATUS: ") + orNA(status) + u' ' + id);

    const std::optional<QString> exclusive = model->exclusive(listing);
    cell->setExclusive(exclusive, QStringLiteral("EXCLUSIVE: ") + orNA(exclusive) + u' ' + id);

    cell->setAddress(model->address(listing), model->addressAccessibilityID(listing),
        selectionLabel(listing.isSelected), orNA(listing.address));
    const std::optional<QString> type = model->propertyType(listing);
    cell->setListingType(type, QStringLiteral("LISTING TYPE: ") + orNA(type) + u' ' + id);
    std::optional<QString> neighborhood = model->neighborhood(listing);
    if (neighborhood)
        neighborhood = neighborhood->toUpper();
    cell->setNeighborhood(neighborhood, model->neighborhoodAccessibilityID(listing));
    cell->setPrice(model->price(listing), model->priceAttributedSting(listing), model->priceAccessibilityID(listing));

    const std::optional<QString> bed = model->bed(listing);
    cell->addBasicInfo(bed, QStringLiteral("Bed: ") + orNA(bed) + u' ' + id);
    const std::optional<QString> bath = model->bath(listing);
    cell->addBasicInfo(bath, QStringLiteral("Bath: ") + orNA(bath) + u' ' + id);
    const std::optional<QString> sqft = model->sqft(listing);
    cell->addBasicInfo(sqft, QStringLiteral("sqft: ") + orNA(sqft) + u' ' + id);

    cell->statusLabel->setAccessibilityIdentifier(
        QStringLiteral("Listing Status: ") + listing.statusCode.accessibilityIdentifier() + u' ' + id);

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
    const int row = path.row;
    cell->tagButtonClosure = [self, row, id](platform::Button*) {
        if (self && row < self->m_properties.size() && self->m_properties.at(row)->objectId() == id)
            self->presentTagViewController(row);
    };
    cell->discussButtonClosure = [self, row, id](platform::Button*) {
        if (self && row < self->m_properties.size() && self->m_properties.at(row)->objectId() == id)
            self->presentDiscussionsViewController(row);
    };
    cell->selectionLabelClosure = [](bool selected) { return std::optional<QString>(selectionLabel(selected)); };

    cell->setCellSelected(listing.isSelected, false);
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
