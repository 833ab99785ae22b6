/*
 * Turns typed text into a live list of buildings and opens the tapped one. An edit runs through
 * textFieldWasEdited to updateSearchResultsWithQuery, which splits off a unit, replaces the
 * running request and, on success, stores the rows and reloads the table. The table callbacks read
 * m_rows and m_currentQuery together to choose between buildings, the no-results row and an empty
 * list, while m_typedUnit waits for didSelectRow. loadView must have made the views before the
 * configure methods wire them; layoutContent alone places them, also when the keyboard moves.
 * Phone and tablet part ways in bar, keyboard handling, closing and opening.
 */
#include "Veltmoor/Search/AddressSearchViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Search/AddressSearchTableViewCell.h"
#include "VeltmoorUtils/DebugLog.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/net/HttpTransport.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Accessibility.h"

#include <QIcon>
#include <QPixmap>
#include <QTransform>

namespace {

constexpr double kHeaderHeight = 64;
constexpr double kSignSide = 28;
constexpr double kPadding = 14;

bool onPhone()
{
    return DeviceManager::sharedInstance().iPhone();
}

} // namespace

AddressSearchViewController::AddressSearchViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

AddressSearchViewController::~AddressSearchViewController()
{
    // The answer would have no screen left to fill.
    if (m_ongoingRequest)
        m_ongoingRequest->cancelWithoutCompletion();
}

// Builds the view tree without frames; layoutContent sets them once the bounds are known. The
// members are QPointers, so they turn null when the view tree is destroyed.
void AddressSearchViewController::loadView()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);

    m_header = new platform::View(root);
    m_header->setBackgroundColor(Constants::Colors::searchBarBackgroundColor());

    // A missing image becomes an empty QImage, so the screen still loads without its picture.
    m_streetSignImage = new platform::ImageView(
        UIImage::named(QStringLiteral("street_sign")).value_or(QImage()), m_header);
    m_streetSignImage->setContentMode(platform::ContentMode::scaleAspectFit);

    m_addressSearchBar = new platform::TextField(m_header);
    m_addressSearchBar->setPlaceholder(QStringLiteral("Type an address or building name"));
    m_addressSearchBar->setFont(UIFont::regularFont(15));
    m_addressSearchBar->setBackgroundColor(Qt::white);
    m_addressSearchBar->setCornerRadius(6);
    m_addressSearchBar->setClearButtonMode(platform::TextFieldViewMode::whileEditing);
    m_addressSearchBar->setReturnKeyType(platform::ReturnKeyType::search);
    m_addressSearchBar->setAutocorrection(false);
    // Passing this as the context makes Qt drop the connection when the controller is destroyed.
    // The lambda supplies the field as the sender that textFieldWasEdited expects.
    connect(m_addressSearchBar, &platform::TextField::editingChanged, this,
        [this] { textFieldWasEdited(m_addressSearchBar); });

    // The phone closes the screen from its own control; the tablet from its navigation bar.
    m_closeButton = new platform::Button(platform::Button::Type::system, m_header);
    m_closeButton->setImage(UIImage::named(QStringLiteral("x")).value_or(QImage()));
    m_closeButton->setAccessibilityLabel(QStringLiteral("Close"));
    m_closeButton->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) { dismiss(); });

    m_tableView = new platform::TableView(platform::TableView::Style::plain, root);
    setView(root);
}

// The configure steps use the views from loadView. They are virtual and run from here rather than
// from the constructor, where an override in a subclass would not be reached.
void AddressSearchViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    platform::Accessibility::setName(view(), QStringLiteral("SEARCH BY ADDRESS"));
    configureNotifications();
    configureTableView();
    configureTextField();
    configureNavBar();
}

void AddressSearchViewController::viewWillAppear(bool animated)
{
    VeltmoorViewController::viewWillAppear(animated);
    // On the phone the screen's own header, with its close button, is its bar: the navigation bar is there
    // only for the building it opens, whose Back leads here. Hidden before the screen is laid out, so it
    // sits under the status bar from its first frame, also when it comes back.
    if (onPhone()) {
        if (platform::NavigationController* navigation = navigationController())
            navigation->setNavigationBarHidden(true, animated);
    }
}

void AddressSearchViewController::viewDidAppear(bool animated)
{
    VeltmoorViewController::viewDidAppear(animated);
    // Focus is asked for at each appearance, so coming back from a building also puts the cursor
    // in the field again.
    if (m_addressSearchBar)
        m_addressSearchBar->becomeFirstResponder();
}

void AddressSearchViewController::viewWillDisappear(bool animated)
{
    VeltmoorViewController::viewWillDisappear(animated);
    // Undoes the hiding done in viewWillAppear, so that a pushed building has a bar with its Back
    // control. Rows and query are left alone, and the list is still there on return.
    if (onPhone()) {
        if (platform::NavigationController* navigation = navigationController())
            navigation->setNavigationBarHidden(false, animated);
    }
    // Leaving the screen (closing it, or opening a building) ends the lookup still under way.
    if (m_ongoingRequest)
        m_ongoingRequest->cancel();
}

void AddressSearchViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
    layoutContent();
}

// Runs from the layout pass and from the keyboard animation, so it must give the same result
// however often it is called. The field, sign and close button are children of the header, which
// is why checking the header covers them.
void AddressSearchViewController::layoutContent()
{
    platform::View* root = view();
    if (!root || !m_header || !m_tableView)
        return;
    const QRectF bounds = root->bounds();
    const double top = safeAreaInset().top;
    m_header->setFrame(QRectF(0, top, bounds.width(), kHeaderHeight));
    const bool phone = onPhone();
    m_closeButton->setHidden(!phone);
    const double closeWidth = phone ? 44 : 0;
    m_streetSignImage->setFrame(
        QRectF(kPadding, (kHeaderHeight - kSignSide) / 2, kSignSide, kSignSide));
    // With a phone width of 390 the field starts at 14 + 28 + 10 = 52 and is 390 - 52 - 14 - 44 =
    // 280 wide, ending at 332. The close button then starts at 390 - 44 - 4 = 342. On the tablet
    // closeWidth is 0 and the field takes that room.
    const double fieldLeft = kPadding + kSignSide + 10;
    m_addressSearchBar->setFrame(
        QRectF(fieldLeft, 12, bounds.width() - fieldLeft - kPadding - closeWidth, kHeaderHeight - 24));
    m_closeButton->setFrame(QRectF(bounds.width() - closeWidth - 4, 10, closeWidth, kHeaderHeight - 20));
    const double tableTop = top + kHeaderHeight;
    // For a height of 844, a top inset of 47 and a keyboard of 336, the table gets 844 - 111 - 336
    // = 397. The lower bound of 0 keeps a short view with a tall keyboard from producing a
    // negative height.
    m_tableView->setFrame(
        QRectF(0, tableTop, bounds.width(), std::max(0.0, bounds.height() - tableTop - m_tableViewBottomInset)));
}

void AddressSearchViewController::configureNotifications()
{
    // The callback holds a QPointer instead of this, so a notification that comes after the
    // controller is gone does nothing.
    QPointer<AddressSearchViewController> self(this);
    m_universalLinkObserver = platform::NotificationCenter::defaultCenter().addObserver(
        Constants::NotificationKey::UniversalLinkTapped, [self](const platform::Notification&) {
            if (self)
                self->dismiss();
        });
}

void AddressSearchViewController::configureTableView()
{
    QPointer<AddressSearchViewController> self(this);
    // Heard only while this screen stands whole.
    m_keyboardObserver = platform::Keyboard::observe(
        view(),
        [self](const platform::KeyboardTransition& change) {
            if (self)
                self->keyboardWillChangeFrame(change.userInfo);
        },
        { platform::Keyboard::willChangeFrameNotification });
    // The identifier must match the one cellForRow dequeues with, and the class the one it casts
    // to; otherwise the cast there gives null and no row is drawn.
    m_tableView->registerCellClass<AddressSearchTableViewCell>(
        Constants::CellIdentifiers::AddressSearchsCellReuseIdentifier);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setRowHeight(AddressSearchTableViewCell::rowHeight);
    // An empty white footer: no separator lines below the last row.
    auto* footer = new platform::View;
    footer->setBackgroundColor(Qt::white);
    footer->resize(1, 0);
    m_tableView->setTableFooterView(footer);
}

void AddressSearchViewController::configureTextField()
{
    // The delegate serves only the Return key; edits arrive through the editingChanged connection
    // made in loadView.
    m_addressSearchBar->setDelegate(this);
}

void AddressSearchViewController::configureNavBar()
{
    // The phone hides its navigation bar on this screen and closes from the header button instead.
    if (onPhone())
        return;
    QPointer<AddressSearchViewController> self(this);
    const QImage x = UIImage::named(QStringLiteral("x")).value_or(QImage());
    navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
        QIcon(QPixmap::fromImage(x)), platform::BarButtonItem::Style::done,
        [self] {
            if (self)
                self->dismiss();
        },
        this));
    // The bar button shows only an icon, so it needs a spoken name.
    platform::Accessibility::setName(navigationItem()->leftBarButtonItem(), QStringLiteral("Close"));
}

// The close button, the bar button, Escape, cancel and the universal link all end here. On the
// phone the screen cannot remove itself: its presenter does that, and without a presenter only the
// keyboard goes. On the tablet the shell owns the pane and is told to close it.
void AddressSearchViewController::dismiss(QObject*)
{
    if (onPhone()) {
        if (m_addressSearchBar)
            m_addressSearchBar->resignFirstResponder();
        if (platform::ViewController* presenter = presentingViewController())
            presenter->dismiss(true);
        return;
    }
    NavigationManager::sharedInstance().didDismissModal();
}

bool AddressSearchViewController::performEscapeKeyCommand()
{
    // A second Escape during the opening or closing transition is swallowed, so it neither starts
    // another dismissal nor travels on to another handler.
    if (isBeingPresented() || isBeingDismissed())
        return true;
    dismiss();
    return true;
}

void AddressSearchViewController::setTableViewDataSourceArray(const QList<std::shared_ptr<AddressTypeahead>>& rows)
{
    // The rows must be stored before the reload, because the table's callbacks read m_rows.
    m_rows = rows;
    if (m_tableView)
        m_tableView->reloadData();
}

void AddressSearchViewController::textFieldWasEdited(QObject* sender)
{
    if (auto* field = qobject_cast<platform::TextField*>(sender))
        updateSearchResultsWithQuery(field->text());
}

// Return only puts the keyboard away; the lookup for the text was already sent when it was edited.
bool AddressSearchViewController::textFieldShouldReturn(platform::TextField* textField)
{
    textField->resignFirstResponder();
    return true;
}

void AddressSearchViewController::updateSearchResultsWithQuery(const QString& query)
{
    // Offline, the previous query, unit and rows all stay as they were, so the list keeps matching
    // the last text that was looked up.
    if (currentlyOffline())
        return;
    m_currentQuery = query;
    // A whole address pasted with its unit finds its building by the building's part; the unit is kept for
    // the building chosen.
    const AddressTypeahead::AddressAndUnit typed = AddressTypeahead::splitUnit(query);
    // Replaced on every lookup, also by an empty text, so a unit from an earlier address cannot
    // follow the user to another building. Typing "120 Main St #4b" looks up "120 Main St" and
    // keeps "4B".
    m_typedUnit = typed.unit;
    // The older request is cancelled before the new one starts, as a late answer to a shorter text
    // would otherwise overwrite the newer rows.
    if (m_ongoingRequest)
        m_ongoingRequest->cancel();
    spinStreetSign();
    QPointer<AddressSearchViewController> self(this);
    m_ongoingRequest = APIClient::sharedClient().buildingAddressTypeahead(
        typed.address, [self](const APIResponse<QList<std::shared_ptr<AddressTypeahead>>>& response) {
            if (!self)
                return;
            // A successful empty list replaces the rows and brings up the no-results row. A
            // failure is only logged, and the rows already listed stay.
            if (response.isSuccess())
                self->setTableViewDataSourceArray(response.value());
            else
                DebugLog::line(QStringLiteral("error: ") + response.error().description());
        });
}

// The row count, the cell and the tap all ask this one question, so they agree on what row 0 is.
// With no rows, the query "zzz" gives one message row and the empty query gives none. The whole
// typed text counts here, not just its address part.
bool AddressSearchViewController::isCurrentlyANoResultSearch() const
{
    return m_rows.isEmpty() && !m_currentQuery.isEmpty();
}

void AddressSearchViewController::spinStreetSign()
{
    if (!m_streetSignImage)
        return;
    // A half turn about the upright axis, drawn as the sign narrowing to its edge and widening again mirrored.
    const bool toBack = !m_streetSignReversed;
    QPointer<AddressSearchViewController> self(this);
    QPointer<platform::ImageView> sign = m_streetSignImage;
    platform::LayerAnimation flip;
    flip.property = platform::LayerAnimation::Property::scale;
    flip.from = 1;
    flip.to = 0;
    flip.duration = 0.1;
    flip.autoreverses = true;
    flip.curve = platform::AnimationCurve::linear;
    flip.completion = [self, sign, toBack](bool) {
        if (!self)
            return;
        self->m_streetSignReversed = toBack;
        if (sign) {
            // The picture is always mirrored from the original image, not from the one on show, so
            // the side depends on toBack alone.
            const QImage front = UIImage::named(QStringLiteral("street_sign")).value_or(QImage());
            sign->setImage(toBack ? front.mirrored(true, false) : front);
        }
    };
    m_streetSignImage->addAnimation(QStringLiteral("streetSignFlip"), flip);
}

void AddressSearchViewController::keyboardWillChangeFrame(const QVariantMap& userInfo)
{
    const QVariant duration = userInfo.value(platform::Keyboard::animationDurationKey);
    const QVariant curve = userInfo.value(platform::Keyboard::animationCurveKey);
    const QVariant end = userInfo.value(platform::Keyboard::frameEndKey);
    // Without a readable duration, curve and end frame the change is ignored, and the previous
    // inset or pane frame stays.
    if (!duration.isValid() || !curve.isValid() || !end.isValid() || !end.canConvert<QRectF>())
        return;
    bool durationOk = false;
    bool curveOk = false;
    const double seconds = duration.toDouble(&durationOk);
    const int curveValue = curve.toInt(&curveOk);
    if (!durationOk || !curveOk)
        return;
    const QRectF endFrame = end.toRectF();
    // A keyboard on its way out ends with its top edge at the bottom of the screen. On a screen
    // 844 high, a top of 844 means leaving and gives an inset of 0; a top of 508 with a height of
    // 336 gives 336.
    const bool leaving = endFrame.top() == DeviceManager::sharedInstance().screenHeight();
    const QRectF modalFrame = UIConstants::iPad::Modal::AddressSearch::Frame.value();
    // The phone shortens the table and the tablet reshapes the whole pane, so the inset stays 0
    // there. On leaving, the pane gets its original frame back.
    if (onPhone())
        m_tableViewBottomInset = leaving ? 0 : endFrame.height();
    else
        NavigationManager::sharedInstance().shouldUpdateCurrentModalWith(
            leaving ? modalFrame : UIConstants::iPad::Modal::KeyboardAdjustedFrame(modalFrame, endFrame));
    QPointer<AddressSearchViewController> self(this);
    // Laying out inside the animation block, with the keyboard's own duration and curve, makes the
    // table's edge move together with it.
    platform::animate(seconds, 0, platform::AnimationOptions::fromCurveValue(curveValue), [self] {
        if (self && self->view()) {
            self->layoutContent();
            self->view()->layoutIfNeeded();
        }
    });
}

int AddressSearchViewController::numberOfRows(platform::TableView*, int)
{
    if (!m_rows.isEmpty())
        return int(m_rows.size());
    return isCurrentlyANoResultSearch() ? 1 : 0;
}

platform::TableViewCell* AddressSearchViewController::cellForRow(platform::TableView* table, const platform::IndexPath& path)
{
    auto* cell = dynamic_cast<AddressSearchTableViewCell*>(
        table->dequeueReusableCell(Constants::CellIdentifiers::AddressSearchsCellReuseIdentifier, path));
    if (!cell)
        return nullptr;
    // The message row must be tested first, since m_rows is empty then and has no element 0 to
    // read.
    if (path.row == 0 && isCurrentlyANoResultSearch())
        cell->setUpAsNoResultsCell();
    else if (path.row >= 0 && path.row < m_rows.size() && m_rows.at(path.row))
        cell->setUpAppearance(*m_rows.at(path.row));
    return cell;
}

qreal AddressSearchViewController::heightForRow(platform::TableView*, const platform::IndexPath&)
{
    return AddressSearchTableViewCell::rowHeight;
}

void AddressSearchViewController::didSelectRow(platform::TableView* table, const platform::IndexPath& path)
{
    // Offline a building could not be loaded, so the tap only clears the highlight. The no-results
    // row and rows without a hit are turned away next.
    if (currentlyOffline()) {
        table->deselectRow(path, true);
        return;
    }
    if (isCurrentlyANoResultSearch() || path.row < 0 || path.row >= m_rows.size() || !m_rows.at(path.row)) {
        table->deselectRow(path, false);
        return;
    }
    table->deselectRow(path, true);
    // The shared pointer is copied, so the hit outlives a change of m_rows during the navigation
    // below.
    const std::shared_ptr<AddressTypeahead> result = m_rows.at(path.row);
    if (onPhone()) {
        platform::ViewController* scene = ViewControllerExtension::viewController(
            StoryboardName::building, Constants::ViewControllerIdentifiers::BuildingTableViewController);
        auto* building = dynamic_cast<BuildingTableViewController*>(scene);
        platform::NavigationController* navigation = navigationController();
        // A scene that will not be pushed has no navigation controller to take it over, so it is
        // released here.
        if (!building || !navigation) {
            if (scene)
                scene->deleteLater();
            return;
        }
        bool ok = false;
        const int id = result->objectId().toInt(&ok);
        // An object id of "123" becomes 123; one that is not a number becomes 0.
        building->buildingId = ok ? id : 0;
        // The id, the unit and the bottom bar setting are given before the push, so the building
        // screen has them when it starts to appear.
        if (!m_typedUnit.isEmpty())
            building->showListingsOfUnit(QStringLiteral("#") + m_typedUnit);
        building->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(building, true);
        return;
    }
    // The shell opens the building on the tablet and gets the id as text, with a unit such as
    // "#4B" or an empty string. The search pane is closed after that.
    NavigationManager::sharedInstance().willNavigateToBuilding(
        result->objectId(), true, m_typedUnit.isEmpty() ? QString() : QStringLiteral("#") + m_typedUnit);
    cancel();
}
