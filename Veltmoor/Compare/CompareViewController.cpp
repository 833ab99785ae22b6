/*
 * Shows the compare list as side-by-side columns that page horizontally, open a listing on tap and
 * are removed by an upward swipe. The controller keeps its own copy of the list in `properties`,
 * which feeds the collection and is refreshed when CompareManager posts a count change. A removal
 * made here suspends that observer and edits the copy itself, so that the column can animate away.
 * An empty list brings up the empty screen, whose button closes the controller just as the bar
 * button does.
 */
#include "Veltmoor/Compare/CompareViewController.h"

#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Compare/CompareCell.h"
#include "Veltmoor/Compare/CompareCollectionViewControllerLayout.h"
#include "Veltmoor/Compare/CompareManager.h"
#include "Veltmoor/Compare/CompareToggle.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/ZarHUD/HUD.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/core/NotificationCenter.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "platform/ui/Accessibility.h"

namespace {

bool onPhone()
{
    return DeviceManager::sharedInstance().iPhone();
}

} // namespace

QString CompareViewController::reuseIdentifier()
{
    return QStringLiteral("CompareCellIdentifier");
}

// The list is a copy, but its entries are shared pointers: a flag changed on a listing here is
// seen by everyone else who holds that listing.
CompareViewController::CompareViewController(QObject* parent)
    : VeltmoorViewController(parent)
    , properties(CompareManager::sharedManager().itemsInComparison())
{
}

// The empty screen sits in the view and may outlive the controller, so it must not keep a delegate
// that is gone.
CompareViewController::~CompareViewController()
{
    if (emptyScreen)
        emptyScreen->delegate = nullptr;
}

// Null until viewDidLoad() has made the collection, so callers check the result.
CompareCollectionViewControllerLayout* CompareViewController::layout() const
{
    return m_collectionView
        ? dynamic_cast<CompareCollectionViewControllerLayout*>(m_collectionView->collectionViewLayout())
        : nullptr;
}

// ---- Life cycle

void CompareViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    platform::services::CrashReporter::shared().leaveBreadcrumb(
        QStringLiteral("Navigating to %1").arg(QStringLiteral("CompareViewController")));
    view()->setBackgroundColor(Qt::white);
    view()->setAccessibilityIdentifier(QStringLiteral("CompareViewController"));
    m_collectionView = new platform::CollectionView(std::make_unique<CompareCollectionViewControllerLayout>(), view());
    m_collectionView->setAccessibilityIdentifier(QStringLiteral("compareCollectionView"));
    m_collectionView->registerCellClass<CompareCell>(reuseIdentifier());
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    configureNotifications();
    configureCollectionView();
    configureNavigationBar();
    configureEmptyScreen();
    // Registered here so that the manager knows the screen before viewDidAppear() reports it ready
    // for a step.
    OnboardingProcessManager::sharedManager().compareViewController = this;
    m_coachMarksController = std::make_unique<CoachMarksController>();
    m_coachMarksController->dataSource = this;
    m_coachMarksController->setupGeneralSettings();
}

void CompareViewController::viewDidAppear(bool animated)
{
    VeltmoorViewController::viewDidAppear(animated);
    OnboardingProcessManager::sharedManager().readyToShowStep(this);
}

void CompareViewController::viewWillDisappear(bool animated)
{
    VeltmoorViewController::viewWillDisappear(animated);
    HUD::hide(true);
}

void CompareViewController::viewWillLayoutSubviews()
{
    VeltmoorViewController::viewWillLayoutSubviews();
    // The collection is placed by frame, so each layout pass has to set it again. A hidden empty
    // screen is skipped because showEmptyScreen() places it anew.
    const QRectF content = contentFrame();
    if (m_collectionView)
        m_collectionView->setFrame(content);
    if (emptyScreen && !emptyScreen->isHidden())
        emptyScreen->updatePlacement(content, content.center());
}

// ---- Set-up

void CompareViewController::configureNotifications()
{
    // Called from viewDidLoad() and again by removeColumn(), which takes the earlier observer off
    // first; a second registration would reload the list twice for one change.
    QPointer<CompareViewController> self(this);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, Constants::NotificationKey::ToCompareCountChanged, [self](const platform::Notification&) {
            if (self)
                self->toCompareCountChaged();
        });
}

void CompareViewController::configureEmptyScreen()
{
    // The empty screen is made on first need, so there may be none yet.
    if (emptyScreen)
        emptyScreen->delegate = this;
}

void CompareViewController::configureCollectionView()
{
    if (CompareCollectionViewControllerLayout* paging = layout()) {
        paging->setScrollDirection(platform::CollectionViewFlowLayout::ScrollDirection::horizontal);
        // Both spacings must stay zero: the layout's pages are exact fractions of the collection's
        // width, and a gap between columns would shift them off the page boundaries.
        paging->setMinimumLineSpacing(0);
        paging->setMinimumInteritemSpacing(0);
    }
}

void CompareViewController::configureNavigationBar()
{
    platform::NavigationItem* item = navigationItem();
    if (!item)
        return;
    item->setTitleView(UIViewExtension::navigationBarViewWithTitle(QStringLiteral("QUICK COMPARE")));
    QPointer<CompareViewController> self(this);
    // A missing image leaves the button without a picture, but it still works and keeps its
    // accessible name.
    const QImage x = UIImage::named(QStringLiteral("x")).value_or(QImage());
    auto* close = new platform::BarButtonItem(
        QIcon(QPixmap::fromImage(x)), platform::BarButtonItem::Style::done,
        [self] {
            if (self)
                self->dismiss();
        },
        this);
    close->setAccessibilityIdentifier(QStringLiteral("bar button: close"));
    platform::Accessibility::setName(close, QStringLiteral("Close"));
    item->setLeftBarButtonItem(close);
}

// ---- The list

void CompareViewController::toCompareCountChaged()
{
    properties = CompareManager::sharedManager().itemsInComparison();
    if (m_collectionView)
        m_collectionView->reloadData();
}

// Answering the count also switches the empty screen, so whatever makes the collection ask again,
// such as a reload, keeps the two in step.
int CompareViewController::numberOfItems(platform::CollectionView*, int)
{
    const int count = int(properties.size());
    if (count == 0)
        showEmptyScreen();
    else
        hideEmptyScreen();
    return count;
}

platform::CollectionViewCell* CompareViewController::cellForItem(
    platform::CollectionView* view, const platform::IndexPath& path)
{
    auto* cell = qobject_cast<CompareCell*>(view->dequeueReusableCell(reuseIdentifier(), path));
    // The row is checked against the current copy of the list, which may have become shorter since
    // the path was made.
    if (!cell || path.row < 0 || path.row >= properties.size())
        return nullptr; // the collection shows an empty plain cell
    cell->displayContentFromProperty(*properties[path.row]);
    // With three listings, rows 0 and 1 get -1 and row 2 gets 0.
    if (cell->rightDividerTrailingContraint)
        cell->rightDividerTrailingContraint->setConstant(path.row == properties.size() - 1 ? 0 : -1);
    // A reused column carries the recogniser of its earlier use: exactly one, whatever happened before.
    for (platform::GestureRecognizer* recognizer : cell->gestureRecognizers())
        cell->removeGestureRecognizer(recognizer);
    QPointer<CompareViewController> self(this);
    auto* swipe = new platform::SwipeGestureRecognizer([self](platform::GestureRecognizer& recognizer) {
        if (self && recognizer.state() == platform::GestureRecognizer::recognized)
            self->didSwipeUpOnCell(recognizer);
    });
    swipe->setDirection(platform::SwipeGestureRecognizer::up);
    // The stroke starts as a drag of the paging list too, which must not take it from the column.
    swipe->setRecognizesSimultaneously(true);
    cell->addGestureRecognizer(swipe);
    cell->contentView()->layoutIfNeeded();
    return cell;
}

std::optional<QSizeF> CompareViewController::sizeForItem(
    platform::CollectionView* view, platform::CollectionViewLayout*, const platform::IndexPath&)
{
    const QRectF bounds = view->bounds();
    // A phone 390 wide gets columns of 195, one to a page; a tablet 1200 wide gets columns of 200,
    // three to a page of 600. Other divisors must still fit a whole number of columns into half
    // the width, or a page would end inside a column. The full height keeps the columns in a
    // single row.
    return QSizeF(bounds.width() / (onPhone() ? 2 : 6), bounds.height());
}

void CompareViewController::didSelectItem(platform::CollectionView*, const platform::IndexPath& path)
{
    if (path.row < 0 || path.row >= properties.size())
        return;
    const std::shared_ptr<Property> listing = properties[path.row];
    // Away from the phone the navigation manager decides where the listing opens; on the phone it
    // is pushed onto this controller's own stack.
    if (!onPhone()) {
        NavigationManager::sharedInstance().willNavigateToProperty(listing, true);
        return;
    }
    ListingTableViewController* detail = Storyboard::Instantiate::PropertyInfoTableVC(this, listing);
    if (!detail)
        return;
    // Without a navigation controller nothing takes the new screen over, so it is deleted.
    if (platform::NavigationController* navigation = navigationController())
        navigation->pushViewController(detail, true);
    else
        delete detail;
}

// ---- Removing a column

void CompareViewController::didSwipeUpOnCell(platform::GestureRecognizer& recognizer)
{
    auto* cell = qobject_cast<CompareCell*>(recognizer.view());
    if (!cell)
        return;
    auto* alert = new AlertController(QStringLiteral("Remove property?"), QString(), AlertControllerStyle::alert);
    alert->setVisualStyle(Constants::sharedAlertVisualStyle());
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("Cancel").toUpper(), AlertActionStyle::destructive));
    QPointer<CompareViewController> self(this);
    // The cell may be destroyed while the alert is open, in which case removeColumn() receives
    // null and does nothing.
    QPointer<CompareCell> column(cell);
    alert->addAction(std::make_shared<AlertAction>(
        QStringLiteral("Remove").toUpper(), AlertActionStyle::preferred, [self, column](AlertAction&) {
            if (self)
                self->removeColumn(column);
        }));
    alert->setActionLayout(ActionLayout::automatic);
    present(alert, true);
}

void CompareViewController::removeColumn(CompareCell* cell)
{
    if (!cell || !m_collectionView)
        return;
    // The row is looked up at confirmation, not at the swipe, because the list may have changed in
    // between. A cell without a valid row ends the removal.
    const std::optional<platform::IndexPath> path = m_collectionView->indexPathForCell(cell);
    if (!path || path->row < 0 || path->row >= properties.size())
        return;
    const std::shared_ptr<Property> listing = properties[path->row];
    // Cleared before the manager posts, so that other observers of the count already read the new
    // state. It is set again below if the file could not be deleted.
    listing->toCompare = false;
    // The store's notification is this removal's own: the column goes with its animation, not a reload.
    platform::NotificationCenter::defaultCenter().removeObservers(
        this, Constants::NotificationKey::ToCompareCountChanged);
    // The post arrives inside this call. With the observer still on, removing B from A, B, C would
    // refresh the copy to A, C, and the removeAt(1) below would then drop C as well. The answer is
    // also true for a listing that was already off the list, and its column goes too.
    const bool removed = CompareManager::sharedManager().removeItemFromItemsInComparison(listing);
    if (removed) {
        // The copy shrinks before the collection is told, so that the count it asks for matches
        // the columns left.
        properties.removeAt(path->row);
        m_collectionView->deleteItems({ *path });
    } else {
        listing->toCompare = true;
    }
    // Put back on success and failure alike, or later changes from other screens would go
    // unnoticed.
    configureNotifications();
    if (!removed)
        present(CompareToggle::couldNotRemoveAlert(), true);
}

// ---- Empty state

QRectF CompareViewController::contentFrame()
{
    // Below the navigation bar, which the view runs under.
    const QRectF bounds = view()->bounds();
    const platform::EdgeInsets insets = safeAreaInsets();
    // A view 800 high with insets of 90 and 34 leaves 676. Insets larger than the view give a
    // height of zero, not a negative one.
    return QRectF(0, insets.top, bounds.width(), std::max(0.0, bounds.height() - insets.top - insets.bottom));
}

void CompareViewController::showEmptyScreen()
{
    const QRectF bounds = contentFrame();
    // Made once and reused; later calls only place it again, since the view may have changed size
    // while it was hidden.
    if (!emptyScreen)
        emptyScreen = EmptyScreen::instanceFromNibWithType(EmptyScreenType::compare, this, bounds, bounds.center());
    if (!emptyScreen)
        return;
    emptyScreen->updatePlacement(bounds, bounds.center());
    // Added on the first showing only; raise() then brings it above the collection each time.
    if (emptyScreen->parentWidget() != view())
        view()->addSubview(emptyScreen);
    emptyScreen->show();
    emptyScreen->raise();
}

void CompareViewController::hideEmptyScreen()
{
    // Kept, hidden, for the next time the list runs empty.
    if (emptyScreen)
        emptyScreen->hide();
}

void CompareViewController::buttonTapped(EmptyScreen*)
{
    dismiss();
}

// ---- Closing

void CompareViewController::dismiss(QObject*)
{
    // The whole navigation stack is closed when there is one, otherwise just this controller.
    platform::ViewController* closing = navigationController();
    if (!closing)
        closing = this;
    // In a pane of the shell, the return to the default state is enough and nothing is dismissed.
    // A presented controller goes on to the fade below.
    if (!onPhone()) {
        NavigationManager::sharedInstance().willNavigateToDefaultState();
        // Opened over the account panel rather than in a pane of the shell: it must still close.
        if (!closing->presentingViewController())
            return;
    }
    platform::Window* window = viewWindow();
    if (!window)
        return;
    // Back to the panel the way it came: a fade of the whole window, no slide.
    const UIConstants::LayerTransition fade = UIConstants::StandardFadeTransition();
    platform::AnimationOptions options;
    options.transition = fade.type;
    QPointer<CompareViewController> self(this);
    // Held weakly, because the controller may be gone by the time the transition runs its block.
    QPointer<platform::ViewController> target(closing);
    platform::transition(window, fade.duration, options, [self, target] {
        if (!target)
            return;
        // Not animated, since the window's fade is already the animation.
        target->dismiss(false, [self] {
            if (self && self->emptyScreen) {
                // Detached first: deleteLater() destroys the screen on a later turn of the event
                // loop, and until then it must not call back.
                self->emptyScreen->delegate = nullptr;
                self->emptyScreen->deleteLater();
                self->emptyScreen = nullptr;
            }
        });
    });
}
