/*
 * Lets the agent search for a building by address, pick one from the results and switch its
 * features. Each edit of the address withdraws the earlier choice and, when online, asks the
 * server for matches, whose rows fill a table lying over the feature grid while the field is
 * edited. Tapping a row loads the building's details; that answer, or a saved draft, is what marks
 * a building as chosen. The choice is then announced to all steps through the container, the
 * editing ends, and the table fades out to uncover the grid.
 */
#include "Veltmoor/MyListings/NewListingBuildingViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/MyListings/Listing.h"
#include "Veltmoor/MyListings/NewListingContainerViewController.h"
#include "Veltmoor/MyListings/NewListingKeyboard.h"
#include "Veltmoor/MyListings/NewListingStepViews.h"
#include "Veltmoor/Search/AddressSearchTableViewCell.h"
#include "VeltmoorUtils/DebugLog.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

constexpr double kPadding = 40;
constexpr double kFieldHeight = 44;
constexpr double kTableFade = 0.3;
constexpr double kGridRedraw = 0.8;

platform::AnimationOptions crossDissolve()
{
    platform::AnimationOptions options;
    options.transition = platform::TransitionStyle::crossDissolve;
    return options;
}

} // namespace

NewListingBuildingViewController::NewListingBuildingViewController(QObject* parent)
    : VeltmoorViewController(parent)
    , m_featureGrid(Constants::Features::Building(), [this]() -> std::shared_ptr<Listing> {
        // Looked up on each call, because the step is built before it is added to its container.
        // The grid therefore has to cope with a null listing.
        NewListingContainerViewController* flow = container();
        return flow ? flow->newListing : nullptr;
    })
{
}

NewListingBuildingViewController::~NewListingBuildingViewController()
{
    // Either handle may be empty: no request was started yet, or the building's was answered or
    // withdrawn.
    for (const APIClient::RequestHandle& request : { m_addressSearchRequest, m_buildingRequest }) {
        if (request)
            request->cancelWithoutCompletion();
    }
}

NewListingContainerViewController* NewListingBuildingViewController::container() const
{
    // Null while the step is in no flow, so the callers in this class test the result.
    return NewListingStepViews::containerOf(this);
}

void NewListingBuildingViewController::loadView()
{
    platform::View* root = NewListingStepViews::makeRoot();
    NewListingStepViews::addTitle(root, QStringLiteral("stepTitle"), QStringLiteral("BUILDING"));
    m_addressSearchBar = new platform::TextField(root);
    m_addressSearchBar->setPlaceholder(QStringLiteral("Type the building's address"));
    m_addressSearchBar->setFont(UIFont::regularFont(17));
    m_addressSearchBar->setAutocorrection(false);
    // A child of the field, not of the root, so its frame is given in the field's own coordinates.
    m_addressUnderline = new platform::View(m_addressSearchBar);
    m_addressUnderline->setBackgroundColor(Qt::lightGray);
    NewListingStepViews::addFeatureGrid(root, m_featureGrid);
    m_tableView = new platform::TableView(platform::TableView::Style::plain, root);
    m_nextButton = NewListingStepViews::addButton(
        root, QStringLiteral("NEXT"), this, &NewListingBuildingViewController::nextButtonTapped);
    setView(root);
}

void NewListingBuildingViewController::viewDidLoad()
{
    // Set ahead of the base class's viewDidLoad, so the flag is already in place when that runs.
    setDisableConnectivityIndicator(true);
    VeltmoorViewController::viewDidLoad();
    configureTableView();
    configureFeatureSelectionCollectionView();
    configureTextFields();
    configureNotifications();
}

void NewListingBuildingViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
    platform::View* root = view();
    if (!root)
        return;
    const QRectF bounds = root->bounds();
    const double width = bounds.width() - 2 * kPadding;
    NewListingStepViews::layoutTitle(root, QStringLiteral("stepTitle"), QRectF(kPadding, 20, width, 24));
    m_addressSearchBar->setFrame(QRectF(kPadding, 52, width, kFieldHeight));
    // A hairline along the field's bottom, one point in from each end.
    m_addressUnderline->setFrame(QRectF(1, kFieldHeight - 0.5, width - 2, 0.5));
    // The content starts at 52 + 44 + 12 = 108. In a view 600 high Next starts at 536, which
    // leaves 536 - 108 - 8 = 420 for the content. Below a height of 180 the difference turns
    // negative and is held at zero.
    const double below = 52 + kFieldHeight + 12;
    const double nextTop = bounds.height() - 64;
    const QRectF content(kPadding, below, width, std::max(0.0, nextTop - below - 8));
    // The grid and the results share one frame. Which of them is seen depends on the table's
    // hidden flag and on the stacking order that the show and hide methods set.
    m_featureGrid.collectionView()->setFrame(content);
    m_tableView->setFrame(content);
    m_nextButton->setFrame(QRectF(bounds.width() - kPadding - 120, nextTop, 120, 44));
}

void NewListingBuildingViewController::configureTableView()
{
    // cellForRow dequeues by this same identifier, so the class must be registered before the
    // table first asks for a cell.
    m_tableView->registerCellClass<AddressSearchTableViewCell>(Constants::CellIdentifiers::AddressSearchsCellReuseIdentifier);
    m_tableView->setRowHeight(60);
    auto* footer = new platform::View;
    footer->setBackgroundColor(Qt::white);
    footer->resize(1, 0);
    m_tableView->setTableFooterView(footer);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // The table stays out of sight until the address field begins editing.
    m_tableView->setHidden(true);
}

void NewListingBuildingViewController::configureFeatureSelectionCollectionView()
{
    // The grid was laid out and filled when the view was made.
}

void NewListingBuildingViewController::configureTextFields()
{
    m_addressSearchBar->setDelegate(this);
    QPointer<NewListingBuildingViewController> self(this);
    connect(m_addressSearchBar, &platform::TextField::editingChanged, this, [self] {
        if (self)
            self->addressSearchEdited(self->m_addressSearchBar);
    });
    m_keyboardDismissGestureRecognizer = new platform::TapGestureRecognizer([self](platform::GestureRecognizer& tap) {
        if (self)
            self->dismissKeyboard(&tap);
    });
    m_keyboardDismissGestureRecognizer->setDelegate(this);
    // The recognizer sits on the root view and sees every tap in the step. Touches must still
    // reach the view under the finger, or a tap on Next would be swallowed while the keyboard is
    // up.
    m_keyboardDismissGestureRecognizer->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(m_keyboardDismissGestureRecognizer);
}

void NewListingBuildingViewController::configureNotifications()
{
    m_keyboardObserver = NewListingStepViews::observeKeyboard(this);
}

void NewListingBuildingViewController::keyboardWillChangeFrame(const QVariantMap& userInfo)
{
    NewListingKeyboard::keyboardWillChangeFrame(view(), userInfo);
}

QString NewListingBuildingViewController::addressText() const
{
    return m_addressSearchBar ? m_addressSearchBar->text() : QString();
}

void NewListingBuildingViewController::setTableViewDataSourceArray(const QList<std::shared_ptr<AddressTypeahead>>& rows)
{
    // Stored before the reload, since the reload makes the table ask numberOfRows and cellForRow
    // about the new rows. Without a view the rows are simply kept.
    m_rows = rows;
    if (m_tableView)
        m_tableView->reloadData();
}

void NewListingBuildingViewController::withdrawBuilding()
{
    // Editing the address withdraws the chosen building, and a building still loading is not chosen.
    if (m_buildingRequest) {
        // The handle is emptied as well as cancelled: a set handle means that a building is still
        // loading.
        m_buildingRequest->cancelWithoutCompletion();
        m_buildingRequest.reset();
    }
    // Only the flag and the colour change. The old id and neighborhood stay in their fields, and
    // the getters stop giving them out once the flag is down.
    if (m_buildingSelected) {
        m_addressSearchBar->setTextColor(Qt::black);
        m_buildingSelected = false;
    }
}

void NewListingBuildingViewController::addressSearchEdited(QObject* sender)
{
    auto* field = qobject_cast<platform::TextField*>(sender);
    if (!field)
        return;
    // The withdrawal comes first and happens offline too, where the search below returns early.
    // Otherwise Next could go on with a building that no longer matches the typed address.
    withdrawBuilding();
    updateSearchResultsWithQuery(field->text());
}

void NewListingBuildingViewController::updateSearchResultsWithQuery(const QString& query)
{
    if (currentlyOffline())
        return;
    // Recorded when the search starts, not when it is answered, because hasSearchResults tells
    // "nothing typed" from "nothing found" by this text.
    m_currentAddressQuery = query;
    // Only the newest text counts: when "12 Ma" follows "12 M", the search for "12 M" is cancelled
    // before the next one starts.
    if (m_addressSearchRequest)
        m_addressSearchRequest->cancel();
    QPointer<NewListingBuildingViewController> self(this);
    m_addressSearchRequest = APIClient::sharedClient().buildingAddressTypeahead(
        query, [self](const APIResponse<QList<std::shared_ptr<AddressTypeahead>>>& answer) {
            if (!self)
                return;
            // A failed search is only logged, and the rows of the last successful one stay in the
            // table.
            if (answer.isSuccess())
                self->setTableViewDataSourceArray(answer.value());
            else
                DebugLog::line(QStringLiteral("error: ") + answer.error().description());
        });
}

bool NewListingBuildingViewController::hasSearchResults() const
{
    // False only when a query was made and there are no rows. With nothing typed yet it is true
    // although the list is empty, so the no-results message does not greet the agent before the
    // first search.
    return !(m_rows.isEmpty() && !m_currentAddressQuery.isEmpty());
}

int NewListingBuildingViewController::numberOfRows(platform::TableView*, int)
{
    // The no-results message takes a row of its own. Query "zz" without matches gives 1 row, an
    // empty query without rows gives 0, and five matches give 5.
    if (m_rows.isEmpty() && !hasSearchResults())
        return 1;
    return int(m_rows.size());
}

platform::TableViewCell* NewListingBuildingViewController::cellForRow(
    platform::TableView* table, const platform::IndexPath& path)
{
    auto* cell = dynamic_cast<AddressSearchTableViewCell*>(
        table->dequeueReusableCell(Constants::CellIdentifiers::AddressSearchsCellReuseIdentifier, path));
    if (!cell)
        return nullptr;
    // The same test as in numberOfRows, so the single row made there is the one that gets the
    // message.
    if (path.row == 0 && !hasSearchResults())
        cell->setUpAsNoResultsCell();
    else if (path.row >= 0 && path.row < m_rows.size() && m_rows.at(path.row))
        cell->setUpAppearance(*m_rows.at(path.row));
    return cell;
}

qreal NewListingBuildingViewController::heightForRow(platform::TableView*, const platform::IndexPath&)
{
    return rowHeight;
}

void NewListingBuildingViewController::didSelectRow(platform::TableView* table, const platform::IndexPath& path)
{
    // No details can be loaded offline, so the row is only released from its highlight.
    if (currentlyOffline()) {
        table->deselectRow(path, true);
        return;
    }
    // The no-results row ends here, as m_rows is empty whenever it is shown.
    if (m_rows.isEmpty() || path.row < 0 || path.row >= m_rows.size() || !m_rows.at(path.row)) {
        table->deselectRow(path, false);
        return;
    }
    table->deselectRow(path, true);
    // On the phone a tap on a result chooses nothing.
    if (DeviceManager::sharedInstance().iPhone())
        return;
    chooseBuilding(m_rows.at(path.row));
}

void NewListingBuildingViewController::chooseBuilding(const std::shared_ptr<AddressTypeahead>& result)
{
    // Only the newest tap counts: a building still loading for an earlier one is not chosen.
    if (m_buildingRequest)
        m_buildingRequest->cancelWithoutCompletion();
    QPointer<NewListingBuildingViewController> self(this);
    m_buildingRequest = APIClient::sharedClient().buildingDetails(
        result->objectId(), false, [self](const APIResponse<std::shared_ptr<Building>>& answer) {
            if (!self)
                return;
            // Cleared before any early return, so that a later edit does not try to cancel a
            // request that has already been answered.
            self->m_buildingRequest.reset();
            // A failed load stays silent: the step stays without a building.
            if (!answer.isSuccess() || !answer.value())
                return;
            NewListingContainerViewController* flow = self->container();
            if (!flow)
                return;
            const std::shared_ptr<Building>& building = answer.value();
            bool ok = false;
            // The id arrives as text: "881" becomes 881, while text that is not a whole number
            // leaves m_buildingId empty.
            const qint64 id = building->objectId().toLongLong(&ok);
            self->m_buildingId = ok ? std::optional<qint64>(id) : std::nullopt;
            self->m_neighborhood = building->sectionOfNeighborhood.value_or(QString());
            self->m_addressSearchBar->setText(building->displayAddress.value_or(building->addressDisplay()));
            self->m_addressSearchBar->setTextColor(chosenAddressColor);
            self->m_buildingSelected = true;
            // Must come before the table is hidden: this reaches the step's own autopopulate,
            // which installs the handler that redraws the grid after the fade.
            flow->autopopulateContainedViews();
            platform::TextField::endEditing(self->view(), true);
            // Ending the editing may already have started the fade through
            // textFieldShouldEndEditing. This call then returns at once, because m_tableHiding is
            // set.
            self->hideAddressSearchTable();
        });
}

void NewListingBuildingViewController::autopopulate(const std::shared_ptr<Listing>& forListing)
{
    // A listing reopened from a saved draft fills the step once; the same listing again only redraws.
    if (forListing && forListing.get() != m_populatedFrom && forListing->savedDraft) {
        m_populatedFrom = forListing.get();
        const ListingDraft& draft = *forListing->savedDraft;
        m_addressSearchBar->setText(draft.address);
        m_buildingId = draft.buildingId;
        m_neighborhood = draft.neighborhood;
        // A draft can be stored with a typed address but no building. Its text is then shown in
        // black and Next still asks for a building.
        m_buildingSelected = draft.buildingId.has_value();
        m_addressSearchBar->setTextColor(m_buildingSelected ? chosenAddressColor : QColor(Qt::black));
        if (platform::CollectionView* grid = m_featureGrid.collectionView())
            grid->reloadData();
    }
    QPointer<NewListingBuildingViewController> self(this);
    // Replaced on every call and run when the table has finished fading out, so that the grid's
    // redraw is seen instead of taking place underneath the table.
    m_tableHiddenHandler = [self] {
        if (!self || !self->m_featureGrid.collectionView())
            return;
        QPointer<platform::CollectionView> grid = self->m_featureGrid.collectionView();
        platform::transition(grid, kGridRedraw, crossDissolve(), [grid] {
            if (grid)
                grid->reloadData();
        });
    };
}

void NewListingBuildingViewController::nextButtonTapped(QObject*)
{
    // The flag alone decides. While a building is still loading it is down, so Next shows the
    // alert.
    if (m_buildingSelected) {
        if (NewListingContainerViewController* flow = container())
            flow->displayNext();
        return;
    }
    platform::ViewController* presenter = this;
    // Over what is shown now; an alert on its way out takes nothing with it.
    while (presenter->presentedViewController() && !presenter->presentedViewController()->isBeingDismissed())
        presenter = presenter->presentedViewController();
    presenter->present(Constants::Alert(QStringLiteral("PLEASE SELECT A BUILDING"), QString(), QStringLiteral("OK")), true);
}

void NewListingBuildingViewController::showAddressSearchTable()
{
    // Calls off a fade-out still under way. If the flag stayed up, the next hide would be refused
    // as already running.
    m_tableHiding = false;
    // Transparent before it is unhidden, so that the table fades in from nothing instead of
    // flashing up.
    m_tableView->setAlpha(0);
    m_tableView->setHidden(false);
    view()->bringSubviewToFront(m_tableView);
    view()->sendSubviewToBack(m_featureGrid.collectionView());
    QPointer<platform::TableView> table = m_tableView;
    platform::animate(kTableFade, [table] {
        if (table)
            table->setAlpha(1);
    });
}

void NewListingBuildingViewController::hideAddressSearchTable()
{
    // Every caller is ending the address field's editing already (its delegate answers, or the step ends
    // it first), so the table only has to go.
    if (!m_tableView || m_tableView->isHidden() || m_tableHiding)
        return;
    // Raised for the length of the fade, since one end of editing can ask for the hide more than
    // once.
    m_tableHiding = true;
    QPointer<NewListingBuildingViewController> self(this);
    QPointer<platform::TableView> table = m_tableView;
    platform::animate(
        kTableFade,
        [table] {
            if (table)
                table->setAlpha(0);
        },
        [self, table](bool) {
            if (!self || !table)
                return;
            self->m_tableHiding = false;
            // An alpha above zero means that the table was shown again during the fade, so it must
            // stay visible and in front.
            if (table->alpha() > 0)
                return;
            table->setHidden(true);
            // The order changes only now that the table is invisible. Earlier, the grid would jump
            // in front of a table still fading.
            self->view()->sendSubviewToBack(table);
            self->view()->bringSubviewToFront(self->m_featureGrid.collectionView());
            if (self->m_tableHiddenHandler)
                self->m_tableHiddenHandler();
        });
}

bool NewListingBuildingViewController::textFieldShouldBeginEditing(platform::TextField* textField)
{
    if (textField == m_addressSearchBar)
        showAddressSearchTable();
    return true;
}

bool NewListingBuildingViewController::textFieldShouldEndEditing(platform::TextField*)
{
    // Closing the table hangs on the end of editing, so it goes whether a tap, a change of step or
    // a chosen building ended it.
    hideAddressSearchTable();
    return true;
}

bool NewListingBuildingViewController::textFieldShouldReturn(platform::TextField*)
{
    hideAddressSearchTable();
    return true;
}

void NewListingBuildingViewController::dismissKeyboard(platform::GestureRecognizer* sender)
{
    // A tap inside the visible results belongs to a row. Ending the editing here would start
    // hiding the table under the finger. Both the rectangle and the tap's location are in the
    // table's own coordinates.
    if (m_tableView && !m_tableView->isHidden() && sender
        && m_tableView->rect().contains(sender->location(m_tableView).toPoint()))
        return;
    platform::TextField::endEditing(view(), false);
}

bool NewListingBuildingViewController::shouldRecognizeSimultaneously(
    platform::GestureRecognizer*, platform::GestureRecognizer*)
{
    // The results' rows and the feature chips are chosen by taps of their own: the tap that ends the
    // editing must never take a tap from them.
    return true;
}
