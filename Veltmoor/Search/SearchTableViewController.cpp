// The search form screen: its table, set-up, the search it edits and how changes are recorded.
#include "Veltmoor/Search/SearchTableViewController.h"

#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Search/BrokerageVisibilityCell.h"
#include "Veltmoor/Search/RangeSliderCell.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/VLRangeSlider.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "platform/core/Localization.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "Veltmoor/Extension/FormLeaving.h"
#include "Veltmoor/Extension/Responder.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Network/DeviceReachability.h"
#include "Veltmoor/Search/Region.h"
#include <QJsonArray>
#include "Veltmoor/Search/Neighborhood.h"
#include "Veltmoor/Views/CircleButton.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/Accessibility.h"

#include <QPointer>

#include <algorithm>
#include <utility>

const QSet<SearchFormTableViewRowKeys>& SearchTableViewController::UnselectableRows()
{
    using K = SearchFormTableViewRowKeys;
    static const QSet<SearchFormTableViewRowKeys> rows { K::kNumberOfBedroomsRow, K::kNumberOfBathroomsRow,
        K::kNumberOfRoomsRow, K::kResaleRow, K::kSqFeetRangeRow, K::kWidthRangeRow, K::kPropertyTypeRow,
        K::kAmenitiesRow, K::kTextSearchRow, K::kBrokerageVisibilityRow, K::kListingRow, K::kLocationSearch,
        K::kConfiguration };
    return rows;
}

const QSet<QString>& SearchTableViewController::PriceRangeSegues()
{
    static const QSet<QString> segues { QStringLiteral("ShowAskingPrice"), QStringLiteral("ShowSelvoPrice"),
        QStringLiteral("ShowAskingPriceBedroom"), QStringLiteral("ShowAskingPriceSqFt"),
        QStringLiteral("ShowSelvoPriceBedroom"), QStringLiteral("ShowSelvoPriceSqFt"), QStringLiteral("ShowMonthlies") };
    return segues;
}

SearchTableViewController::SearchTableViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
    registerPickerSegues();
    // Closing without SHOW drops what changed since the form opened (neighbourhoods, prices, rooms, types,
    // amenities, dates), so the user is asked first, as every form that holds unsaved work asks. The
    // save-only sheet holds no changes of its own.
    // A price still editing goes into the search only as its editing ends: what is typed there counts before.
    FormLeaving::guard(this, [this] { return holdsChangesNotShown() || FormLeaving::typingInto(this); });
}

SearchTableViewController::~SearchTableViewController() = default;

void SearchTableViewController::loadView()
{
    auto* root = new platform::View(QRectF(0, 0, 390, 844));
    root->setBackgroundColor(QColor(249, 249, 249));
    m_tableView = new platform::TableView(platform::TableView::Style::plain, root);
    m_tableView->setFrame(root->bounds());
    m_floatingView = new platform::View(QRectF(0, 0, 390, 0), root);
    m_applyButton = new CircleButton(QRectF(0, 0, 64, 64), root);
    m_applyButton->setTitle(QStringLiteral("SHOW"));
    m_applyButton->setAccessibilityIdentifier(QStringLiteral("Apply search"));
    QPointer<SearchTableViewController> self(this);
    m_applyButton->addTarget(
        platform::ControlEvent::touchUpInside,
        [self](platform::Control*) {
            if (self)
                self->applyButtonTapped();
        },
        this);
    m_buttonLoadingSpinner = new platform::ActivityIndicator(platform::ActivityIndicator::Style::medium, m_applyButton);
    m_buttonLoadingSpinner->setColor(Qt::white);
    m_buttonLoadingSpinner->setHidden(true);
    setView(root);
    m_closeBarButtonItem = ViewControllerExtension::closeBarButton([self](platform::Button* button) {
        button->setFrame(QRectF(0, 0, 30, 30));
        button->addTarget(
            platform::ControlEvent::touchUpInside,
            [self](platform::Control*) {
                if (self)
                    self->closeButtonTapped();
            },
            button);
    });
    navigationItem()->setLeftBarButtonItem(m_closeBarButtonItem);
}

void SearchTableViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    // A saved search's form takes its name for its title; any other says what it is.
    platform::Accessibility::setName(view(), QStringLiteral("EDIT SEARCH"));
    platform::services::CrashReporter::shared().leaveBreadcrumb(
        QStringLiteral("Navigating to %1").arg(platform::typeName<SearchTableViewController>()));
    // The navigation bar: the SAVE button while the search can be saved, and the close button's label.
    showSaveBarButton(m_viewModel.canSaveModel());
    m_closeBarButtonItem->setAccessibilityIdentifier(QStringLiteral("bar button: close search view"));
    m_applyButton->setupWithRadius(m_applyButton->frame().height() / 2, Qt::black, Qt::white, 2.5);
    setUpTableView();
    configureNotifications();
    // A click on the form outside the field that edits puts the field's pad away, as Done does (a click into
    // another field moves the editing there instead). Rows and buttons still take the click.
    auto* away = new platform::TapGestureRecognizer([this](platform::GestureRecognizer& tap) {
        QWidget* editing = platform::TextInput::currentWidget();
        if (tap.state() != platform::GestureRecognizer::State::ended || !editing || !view()->isAncestorOf(editing))
            return;
        QWidget* top = view()->window();
        QWidget* under = top ? top->childAt(tap.location(top).toPoint()) : nullptr;
        if (under && platform::TextInput::editableInputAt(under))
            return;
        platform::TextInput::endEditing(view(), false);
    });
    away->setCancelsTouchesInView(false);
    away->setRecognizesSimultaneously(true);
    m_tableView->addGestureRecognizer(away);
}

void SearchTableViewController::viewWillAppear(bool animated)
{
    VeltmoorViewController::viewWillAppear(animated);
    if (!DeviceManager::sharedInstance().iPhone() && viewWillAppearClosure)
        viewWillAppearClosure(this);
    // Rows, heights and cells are read from the search every time the form is shown.
    m_tableView->reloadData();
}

void SearchTableViewController::viewDidAppear(bool animated)
{
    VeltmoorViewController::viewDidAppear(animated);
    m_viewDidAppear = true;
    if (const QString identifier = std::exchange(m_dateFieldOpenedByKeys, QString()); !identifier.isEmpty()) {
        for (auto* field : view()->findChildren<platform::TextField*>()) {
            if (field->accessibilityIdentifier() == identifier && field->isVisible()) {
                field->becomeFirstResponder();
                break;
            }
        }
    }
}

void SearchTableViewController::viewWillDisappear(bool animated)
{
    ResponderExtension::dismissKeyboard();
    VeltmoorViewController::viewWillDisappear(animated);
    m_viewDidAppear = false;
}

void SearchTableViewController::viewWillLayoutSubviews()
{
    VeltmoorViewController::viewWillLayoutSubviews();
    const QRectF bounds = view()->bounds();
    // Below the navigation bar, above the home indicator.
    const platform::EdgeInsets safe = safeAreaInsets();
    const double side = m_applyButton->frame().width();
    m_applyButton->setFrame(QRectF((bounds.width() - side) / 2, bounds.height() - safe.bottom - side - 16, side, side));
    // The rows end above the round button, so that it never covers a row's chips or fields wherever the form
    // is scrolled.
    const double tableBottom = std::max(safe.top, m_applyButton->frame().top() - 8);
    m_tableView->setFrame(QRectF(0, safe.top, bounds.width(), tableBottom - safe.top));
    m_buttonLoadingSpinner->setFrame(QRectF(QPointF(0, 0), m_applyButton->frame().size()));
    if (m_textInputViewController && m_textInputViewController->view())
        m_textInputViewController->view()->setFrame(bounds);
}

void SearchTableViewController::setUpTableView()
{
    Q_ASSERT(m_tableView);
    namespace Ids = Constants::CellIdentifiers;
    m_tableView->registerCell(
        Ids::ResetFilterTableViewCell, [] { return new BaseSearchTableViewCell(Ids::ResetFilterTableViewCell); });
    m_tableView->registerCell(Ids::LocationSearchTableViewCell,
        [] { return new LocationSearchTableViewCell(Ids::LocationSearchTableViewCell); });
    m_tableView->registerCell(
        Ids::ResaleTableViewCell, [] { return new ResaleTableViewCell(Ids::ResaleTableViewCell); });
    m_tableView->registerCell(
        Ids::MinMaxTableViewCell, [] { return new MinMaxTableViewCell(Ids::MinMaxTableViewCell); });
    m_tableView->registerCell(Ids::RangeSelectionTableViewCell,
        [] { return new RangeSelectionTableViewCell(Ids::RangeSelectionTableViewCell); });
    m_tableView->registerCell(
        Ids::PropertyTypeTableViewCell, [] { return new PropertyTypeTableViewCell(Ids::PropertyTypeTableViewCell); });
    m_tableView->registerCell(Ids::AmenityTableViewCell, [] {
        auto* cell = new AmenityTableViewCell(Ids::AmenityTableViewCell);
        cell->awakeFromNib();
        return cell;
    });
    m_tableView->registerCell(Ids::ListingStatusTableViewCell,
        [] { return new ListingStatusTableViewCell(Ids::ListingStatusTableViewCell); });
    m_tableView->registerCell(Ids::TextSearchTableViewCellIdentifier,
        [] { return new TextSearchTableViewCell(Ids::TextSearchTableViewCellIdentifier); });
    m_tableView->registerCell(QStringLiteral("ListingSelectionTableViewCell"), [] {
        auto* cell = new ListingSelectionTableViewCell(QStringLiteral("ListingSelectionTableViewCell"));
        cell->awakeFromNib();
        return cell;
    });
    // The two rows the form's scene keeps as prototypes.
    // Each brokerage toggle flips itself and also tells the form.
    QPointer<SearchTableViewController> self(this);
    m_tableView->registerCell(kBrokerageVisibilityTableViewCellIdentifier, [self] {
        auto* cell = new BrokerageVisibilityCell(kBrokerageVisibilityTableViewCellIdentifier);
        for (platform::Button* button :
            { cell->brokerageInternalButton, cell->brokerageExternalButton, cell->nonBrokerageExternalButton }) {
            button->addTarget(
                platform::ControlEvent::touchUpInside,
                [self](platform::Control* sender) {
                    if (self)
                        self->selectBrokerageVisibility(static_cast<platform::Button*>(sender));
                },
                cell);
        }
        return cell;
    });
    m_tableView->registerCell(kRangeCellIdentifier, [] { return new RangeSliderCell(kRangeCellIdentifier); });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Room under the last row for the apply button.
    m_tableView->setTableFooterView(new platform::View(QRectF(0, 0, view()->bounds().width(), FooterHeight)));
}

void SearchTableViewController::setModel(std::shared_ptr<SearchModel> model)
{
    m_viewModel.setSearchModel(model);
    m_criteriaWhenOpened = model ? criteriaOf(*model) : QJsonObject();
    if (model && model->name())
        navigationItem()->setTitle(model->name()->toUpper());
    showSaveBarButton(m_viewModel.canSaveModel());
}

void SearchTableViewController::setSearchModel(const std::shared_ptr<SearchModel>& searchModel)
{
    setModel(searchModel);
    if (m_tableView)
        m_tableView->reloadData();
}

void SearchTableViewController::showSaveBarButton(bool show)
{
    if (m_saveButtonShown == show)
        return;
    m_saveButtonShown = show;
    if (!show) {
        navigationItem()->setRightBarButtonItem(nullptr);
        return;
    }
    QPointer<SearchTableViewController> self(this);
    navigationItem()->setRightBarButtonItem(ViewControllerExtension::saveBarButton([self](platform::Button* button) {
        button->addTarget(
            platform::ControlEvent::touchUpInside,
            [self](platform::Control*) {
                if (self)
                    self->saveButtonTouched();
            },
            button);
    }));
}

SavedSearchBarManager* SearchTableViewController::savedSearchBarManager() const
{
    return m_savedSearchBarManager.get();
}

void SearchTableViewController::setSavedSearchBarManager(SavedSearchBarManager* manager)
{
    m_savedSearchBarManager = manager;
}

SavedSearchBarDelegate* SearchTableViewController::savedSearchBarDelegate() const
{
    return m_savedSearchBarDelegate.get();
}

void SearchTableViewController::setSavedSearchBarDelegate(SavedSearchBarDelegate* delegate)
{
    m_savedSearchBarDelegate = delegate;
}

bool SearchTableViewController::hasListingManagement() const
{
    return UserManager::sharedManager().hasPrivilege(Privilege::ListingManagement);
}

std::optional<SearchFormTableViewRowKeys> SearchTableViewController::key(int row) const
{
    return SearchFormTableViewRowKeys::keyForRow(row, hasListingManagement());
}

void SearchTableViewController::searchWasModified(
    std::optional<Column> column, const std::optional<QString>& direction, bool shouldRemove)
{
    const std::shared_ptr<SearchModel>& search = m_viewModel.searchModel();
    if (!search) {
        fetchSearchModel();
        return;
    }
    // The bar hears of a change only once the search is handed over changed (see dismiss): edits of the form's
    // copy that are closed away with the X, or typed back, change nothing.
    search->searchWasModified(column, direction, shouldRemove);
    showSaveBarButton(true);
}

void SearchTableViewController::closeButtonTapped()
{
    closeAskingFirst([](SearchTableViewController* form) { form->dismissForm(); });
}

void SearchTableViewController::cancel()
{
    closeAskingFirst([](SearchTableViewController* form) { form->dismissWithoutSave(); });
}

void SearchTableViewController::closeAskingFirst(std::function<void(SearchTableViewController*)> close)
{
    QPointer<SearchTableViewController> self(this);
    FormLeaving::leave(this, [self, close] {
        if (self)
            close(self);
    });
}

bool SearchTableViewController::holdsChangesNotShown()
{
    const std::shared_ptr<SearchModel> search = m_viewModel.searchModel();
    if (cancelSavingSearchClosure || !search)
        return false;
    // The neighbourhoods chosen live in the shared geography until the search is handed over.
    if (const std::shared_ptr<Region> region = Region::sharedInstance())
        didEnterSearchWithNeighborhoods(region->selectedNeighborhoodRefIDs());
    return changedSinceOpened(*search);
}

bool SearchTableViewController::changedSinceOpened(SearchModel& search) const
{
    return criteriaOf(search) != m_criteriaWhenOpened;
}

QJsonObject SearchTableViewController::criteriaOf(SearchModel& search)
{
    // What the search looks for, as it is sent: not the columns the form's edits recorded for the results' order,
    // and the neighbourhoods as a set (the location row hands them over in its own order).
    QJsonObject criteria = search.searchObject(std::nullopt);
    criteria.remove(SearchModel::APIkColumnsKey);
    QStringList neighbourhoods = criteria.value(SearchModel::APIkNeighborhoodsKey).toString().split(u',', Qt::SkipEmptyParts);
    neighbourhoods.sort();
    criteria.insert(SearchModel::APIkNeighborhoodsKey, neighbourhoods.join(u','));
    return criteria;
}

void SearchTableViewController::fetchSearchModel()
{
    // Rows ask for their states many times while they draw: one request serves them all.
    if (m_fetchingSearchModel)
        return;
    if (const std::shared_ptr<SearchModel> current = SearchModelManager::sharedManager().currentSearch()) {
        setSearchModel(current->copy());
        return;
    }
    m_fetchingSearchModel = true;
    QPointer<SearchTableViewController> self(this);
    SearchModelManager::sharedManager().fetchDefaultModel([self](std::shared_ptr<SearchModel> search,
                                                              const platform::Error& failure) {
        if (!self)
            return;
        self->m_fetchingSearchModel = false;
        if (search) {
            self->setSearchModel(search);
            return;
        }
        if (self->currentlyOffline()) {
            self->connectionEstablishedHandler = [self] {
                if (self)
                    self->fetchSearchModel();
            };
            return;
        }
        ViewControllerExtension::presentLoadFailureNotification(
            self, failure,
            [self] {
                if (self)
                    self->fetchSearchModel();
            },
            [self] {
                if (self)
                    self->fetchSearchModelDidFail();
            });
    });
}

void SearchTableViewController::resetForm()
{
    resetData(nullptr);
    isResetButtonTouched = true;
}

void SearchTableViewController::resetData(const std::shared_ptr<SearchModel>& model)
{
    m_viewModel.resetModel(model);
    if (m_tableView)
        m_tableView->reloadData();
}

void SearchTableViewController::resetView()
{
    // The form's own field being edited, never another screen's.
    if (auto* field = qobject_cast<platform::TextField*>(platform::Keyboard::responderIn(view())))
        field->setText(QString());
    showSaveBarButton(m_viewModel.canSaveModel());
}

void SearchTableViewController::resetBar(const QString& title)
{
    if (SavedSearchBarManager* manager = savedSearchBarManager(); manager && m_viewModel.searchModel())
        manager->didLoadSearchWithName(title, m_viewModel.canSaveModel());
}

void SearchTableViewController::resetCharts()
{
    if (DeviceManager::sharedInstance().iPhone()) {
        if (rootViewController)
            rootViewController->clearCharts();
    } else {
        NavigationManager::sharedInstance().clearCharts();
    }
}

bool SearchTableViewController::performReturnKeyCommand()
{
    if (!m_applyButton || !m_applyButton->isEnabled() || !m_applyButton->isVisibleTo(view()))
        return false;
    // As a tap on SHOW.
    m_applyButton->sendActions(platform::ControlEvent::touchUpInside);
    return true;
}

void SearchTableViewController::applyButtonTapped()
{
    ResponderExtension::dismissKeyboard();
    if (isResetButtonTouched) {
        isResetButtonTouched = false;
        const std::shared_ptr<SearchModel>& search = m_viewModel.searchModel();
        resetBar(search && search->name() ? *search->name() : QStringLiteral("MY NEW SEARCH"));
        resetView();
    }
    if (currentlyOffline()) {
        platform::ViewController::present(Constants::NoConnectivityAlert(), true);
        return;
    }
    if (m_performingSearch)
        return;
    // The fields may be left with a range the wrong way round (they say so under them); it is never searched.
    if (hasRangeTheWrongWayRound()) {
        platform::ViewController::present(Constants::Alert(platform::localized(QStringLiteral("Error")),
                                              platform::localized(QStringLiteral("Min must be less than max")),
                                              QStringLiteral("Ok")),
            true);
        return;
    }
    displayButtonSpinner();
    if (const std::shared_ptr<Region> region = Region::sharedInstance())
        didEnterSearchWithNeighborhoods(region->selectedNeighborhoodRefIDs());
    QPointer<SearchTableViewController> self(this);
    dismiss(true, [self](bool) {
        if (self)
            self->hideButtonSpinner();
    });
}

void SearchTableViewController::displayButtonSpinner()
{
    if (std::exchange(m_buttonSpinnerShown, true))
        return;
    m_buttonLoadingSpinner->setHidden(false);
    m_buttonLoadingSpinner->setAlpha(0);
    m_buttonLoadingSpinner->raise();
    m_buttonLoadingSpinner->startAnimating();
    QPointer<SearchTableViewController> self(this);
    platform::animate(0.3, [self] {
        if (!self)
            return;
        self->m_buttonLoadingSpinner->setAlpha(1);
        self->m_applyButton->setTitle(QString());
    });
}

void SearchTableViewController::hideButtonSpinner()
{
    if (!std::exchange(m_buttonSpinnerShown, false))
        return;
    QPointer<SearchTableViewController> self(this);
    platform::animate(
        0.3,
        [self] {
            if (!self)
                return;
            self->m_buttonLoadingSpinner->setAlpha(0);
            self->m_applyButton->setTitle(QStringLiteral("SHOW"));
        },
        [self](bool) {
            if (!self || self->m_buttonSpinnerShown)
                return;
            self->m_buttonLoadingSpinner->stopAnimating();
            self->m_buttonLoadingSpinner->setHidden(true);
        });
}

void SearchTableViewController::adjustFloatingView()
{
    if (!m_tableView || !m_floatingView)
        return;
    QRectF frame = m_floatingView->frame();
    frame.moveTopLeft(QPointF(0, m_tableView->contentOffset().y() + m_tableView->bounds().height() - footerHeight));
    m_floatingView->setFrame(frame);
}

void SearchTableViewController::networkStatusChanged(const platform::Notification* notification)
{
    if (DeviceReachability::isOnline() && connectionEstablishedHandler) {
        const std::function<void()> handler = std::move(connectionEstablishedHandler);
        connectionEstablishedHandler = nullptr;
        handler();
    }
    VeltmoorViewController::networkStatusChanged(notification);
}

void SearchTableViewController::presentNeighborhoodSearchViewController()
{
    // A scene of another class is a layout fault: nothing opens.
    auto* picker = StoryboardNames::storyboard(StoryboardName::search)
                       .instantiateViewController<NeighborhoodSearchViewController>(
                           Constants::ViewControllerIdentifiers::NeighborhoodSearchViewController);
    if (!picker)
        return;
    picker->searchModelDelegate = this;
    picker->setRegion(m_viewModel.region());
    picker->resetNeighborhoods();
    if (platform::NavigationController* navigation = navigationController())
        navigation->pushViewController(picker, true);
    else
        delete picker;
}

namespace {

// Every position of a GeoJSON geometry's "coordinates", at any depth ([longitude, latitude] pairs).
void collectPositions(const QJsonValue& value, QList<platform::map::Coordinate>& into)
{
    if (!value.isArray())
        return;
    const QJsonArray array = value.toArray();
    if (array.size() >= 2 && array.at(0).isDouble() && array.at(1).isDouble()) {
        const platform::map::Coordinate position { array.at(1).toDouble(), array.at(0).toDouble() };
        if (position.isValid())
            into.append(position);
        return;
    }
    for (const QJsonValue& part : array)
        collectPositions(part, into);
}

} // namespace

QList<platform::map::Coordinate> SearchTableViewController::searchArea()
{
    // The search's neighborhoods, or the whole market when it names none.
    QList<platform::map::Coordinate> area;
    const std::shared_ptr<Region> region = m_viewModel.region();
    if (!region)
        return area;
    QList<std::shared_ptr<Neighborhood>> neighborhoods = region->selectedNeighborhoodObjects();
    if (neighborhoods.isEmpty())
        neighborhoods = region->neighborhoods();
    for (const std::shared_ptr<Neighborhood>& neighborhood : neighborhoods)
        if (neighborhood)
            collectPositions(neighborhood->geometry().value(QStringLiteral("coordinates")), area);
    return area;
}

void SearchTableViewController::presentCustomBoundariesViewController(DrawingState state)
{
    auto* drawing = StoryboardNames::storyboard(StoryboardName::search)
                        .instantiateViewController<CustomBoundaryViewController>(
                            Constants::ViewControllerIdentifiers::CustomBoundaryViewController);
    if (!drawing)
        return;
    drawing->delegate = this;
    drawing->setInitialDrawingState(state);
    drawing->setOpeningArea(searchArea());
    if (platform::NavigationController* navigation = navigationController())
        navigation->pushViewController(drawing, true);
    else
        delete drawing;
}

void SearchTableViewController::presentBuildingSearchViewController()
{
    auto* picker = new BuildingTagListViewController;
    picker->delegate = this;
    if (platform::NavigationController* navigation = navigationController())
        navigation->pushViewController(picker, true);
    else
        delete picker;
}

void SearchTableViewController::present(platform::ViewController* rootViewController)
{
    // A form that is on no window has nothing to present over.
    if (!view() || view()->window() == view()) {
        delete rootViewController;
        return;
    }
    auto* navigation = new platform::NavigationController(rootViewController);
    // The standard fade over the whole window, in place of the sheet's own slide.
    if (platform::Screen* screen = platform::Screen::main(); screen && screen->keyWindow())
        UIViewExtension::fadeTransition(screen->keyWindow(), 0.2);
    platform::ViewController::present(navigation, false);
}
