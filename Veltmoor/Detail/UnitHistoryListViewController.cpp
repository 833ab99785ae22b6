/*
 * Shows a listing's unit history on a screen of its own, acting as the data source of the list
 * that loadView() creates. Setting up connects the list's closures to the view model, which holds
 * the sales or rentals choice: a pick in the selector changes that choice and reloads the rows, a
 * header tap opens another listing, and a link tap opens the event's page. The property has to be
 * in place before the view loads, since setting up already uses it.
 */
#include "Veltmoor/Detail/UnitHistoryListViewController.h"

#include "Veltmoor/Detail/ListingDetailViewModel.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Models/Property.h"
#include "platform/ui/NavigationItem.h"

UnitHistoryListViewController::UnitHistoryListViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

UnitHistoryListViewController::~UnitHistoryListViewController() = default;

ListingDetailViewModel& UnitHistoryListViewController::viewModel()
{
    // The property is handed over at the first call, so setting another one later does not reach a
    // view model that already exists.
    if (!m_viewModel) {
        QPointer<UnitHistoryListViewController> self(this);
        m_viewModel = std::make_unique<ListingDetailViewModel>(
            property,
            [self] {
                // The callback may run before the list is created or after the screen is gone,
                // hence both checks.
                if (self && self->unitHistoryListView)
                    self->unitHistoryListView->collectionView->reloadData();
            },
            [](const platform::Error&) { });
    }
    return *m_viewModel;
}

void UnitHistoryListViewController::loadView()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    unitHistoryListView = new UnitHistoryListView(root);
    setView(root);
}

void UnitHistoryListViewController::viewDidLayoutSubviews()
{
    platform::ViewController::viewDidLayoutSubviews();
    // Below the navigation bar, which lies over the top of the screen's view.
    unitHistoryListView->setFrame(view()->bounds().adjusted(0, safeAreaInsets().top, 0, 0));
}

void UnitHistoryListViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    setupSubview();
}

void UnitHistoryListViewController::setupSubview()
{
    navigationItem()->setTitle(QStringLiteral("UNIT HISTORY"));
    UnitHistoryListView* list = unitHistoryListView;
    list->dataSource = this;
    list->showSelectionView(hasBothKinds(property.get()));
    // Moves the selector to match the view model's choice, so that it agrees with the rows shown.
    list->slideSelectionView->setCurrentSelection(viewModel().salesAndRentalsToggleSelection.rawValue());
    QPointer<UnitHistoryListViewController> self(this);
    list->salesRentalsToggleButtonClosure = [self](platform::Button*, int index) {
        const std::optional<ListingTypeClass> choice = ListingTypeClass::fromRawValue(index);
        if (!self || !choice)
            return;
        // The choice is stored before the reload, so the list asks for its sections and rows with
        // the new kind in place.
        self->viewModel().salesAndRentalsToggleSelection = *choice;
        self->unitHistoryListView->collectionView->reloadData();
    };
    list->headerButtonClosure = [self](platform::Button*, int section) {
        if (self)
            openListing(self, self->viewModel().listingToOpen(section, self->unitHistoryShownObjectId()));
    };
    list->linkButtonClosure = [self](platform::Button*, const platform::IndexPath& path) {
        if (self)
            ListingDetailViewModel::openActivityLink(self->viewModel().activityLinkUrlString(path));
    };
    list->collectionView->reloadData();
}

bool UnitHistoryListViewController::hasBothKinds(const Property* listing)
{
    // A missing listing counts as having no choice, which keeps the selector hidden.
    return listing && !listing->unitSaleHistories().isEmpty() && !listing->unitRentalHistories().isEmpty();
}

void UnitHistoryListViewController::openListing(platform::ViewController* screen, std::optional<qint64> listingId)
{
    // Headers with no listing to open arrive here with an empty id, and the tap then does nothing.
    if (!screen || !listingId)
        return;
    // The screen may be closed before the failure is reported; the notification is then dropped.
    QPointer<platform::ViewController> asking(screen);
    ViewControllerExtension::presentListingDetailViewController(screen, int(*listingId), [asking](const platform::Error& error) {
        if (asking)
            ViewControllerExtension::presentConnectionErrorNotification(asking, error);
    });
}

QString UnitHistoryListViewController::unitHistoryShownObjectId() const
{
    return property ? property->objectId() : QString();
}
