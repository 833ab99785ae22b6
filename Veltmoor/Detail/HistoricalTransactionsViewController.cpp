/*
 * Lists a building's recorded sales with a search field and a drop-down menu for their order.
 * viewDidLoad takes the sales from the parent's building, and choose sorts that list in place; the
 * search leaves it unchanged. Reloading the table runs the filter in numberOfRows, which stores
 * the found sales and the key that cells and row heights read afterwards, so a new key or order
 * needs reloadData to show. The menu moves by a change of sortMenuTopConstraint followed by a
 * layout inside an animation. The chosen order is recorded only by which checkmark is visible.
 */
#include "Veltmoor/Detail/HistoricalTransactionsViewController.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Constants/UIConstantsListing.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/HistoricalTransactionPopoverCell.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/HistoricalTransaction.h"
#include "Veltmoor/Search/SearchBar.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Accessibility.h"

#include <QIcon>
#include <QPixmap>
#include <QRectF>

#include <algorithm>

namespace {

using Strategy = HistoricalTransactionsViewController::SortingStrategy;

constexpr double kOptionHeight = 44;
// Sets the order of the options from top to bottom. A strategy added here also needs a title,
// fields assigned in loadView and a case in button and checkmark, because the layout uses their
// results without a null test.
constexpr Strategy kStrategies[]
    = { Strategy::date, Strategy::mostExpensive, Strategy::leastExpensive, Strategy::apartmentName };

QString optionTitle(Strategy strategy)
{
    switch (strategy) {
    case Strategy::date:
        return QStringLiteral("MOST RECENT");
    case Strategy::mostExpensive:
        return QStringLiteral("MOST EXPENSIVE");
    case Strategy::leastExpensive:
        return QStringLiteral("LEAST EXPENSIVE");
    case Strategy::apartmentName:
        return QStringLiteral("APARTMENT");
    }
    return QString();
}

// Newest first; a sale without a date counts as the newest.
int compareDates(const HistoricalTransaction& a, const HistoricalTransaction& b)
{
    // With both dates missing this is 1 - 1 = 0, a tie. With only a's missing the difference is 1
    // and the result -1, so a goes first; with only b's missing it is -1 and the result 1, so b
    // goes first.
    if (!a.saleDateObject || !b.saleDateObject)
        return int(!a.saleDateObject) - int(!b.saleDateObject) == 0 ? 0 : (!a.saleDateObject ? -1 : 1);
    if (*a.saleDateObject == *b.saleDateObject)
        return 0;
    return *a.saleDateObject > *b.saleDateObject ? -1 : 1;
}

int compareApartments(const HistoricalTransaction& a, const HistoricalTransaction& b)
{
    // Compares text, not numbers: "10A" comes before "2B", and capital letters come before small
    // ones.
    return QString::compare(a.apartmentNumber, b.apartmentNumber, Qt::CaseSensitive);
}

int comparePrices(const HistoricalTransaction& a, const HistoricalTransaction& b)
{
    // Cheapest first; sort negates the result for the opposite order.
    return a.salePrice < b.salePrice ? -1 : (a.salePrice > b.salePrice ? 1 : 0);
}

} // namespace

HistoricalTransactionsViewController::HistoricalTransactionsViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

std::optional<HistoricalTransactionsViewController::SortingStrategy>
HistoricalTransactionsViewController::sortingStrategyFromRawValue(int rawValue)
{
    // Values from 0 to 3 are converted directly, while -1 or 4 gives none. The upper bound has to
    // grow with the number of strategies.
    if (rawValue < 0 || rawValue > 3)
        return std::nullopt;
    return SortingStrategy(rawValue);
}

double HistoricalTransactionsViewController::sortMenuOpenConstant()
{
    // Worked out once and then kept, so that the menu's height, the position of its options and
    // the comparison in toggleOverlay all rest on the same value.
    if (!m_sortMenuOpenConstant)
        m_sortMenuOpenConstant = DeviceManager::sharedInstance().iPhone() ? -26.0 : 18.0;
    return *m_sortMenuOpenConstant;
}

// ---- The screen's views, as its layout resource has them ----

void HistoricalTransactionsViewController::loadView()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);

    tableView = new platform::TableView(platform::TableView::Style::plain, root);
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    tableView->setSeparatorsVisible(false);

    searchBar = new SearchBar(root);
    searchBar->setupViews();
    searchBar->setPlaceholder(QStringLiteral("Search by unit, date, price, buyer or seller"));
    searchBar->setDelegate(this);

    transparentOverlay = new platform::View(root);
    transparentOverlay->setBackgroundColor(Qt::black);
    // Stays hidden while the menu is closed, so that it neither dims the list nor takes its taps.
    transparentOverlay->setHidden(true);
    QPointer<HistoricalTransactionsViewController> self(this);
    transparentOverlay->addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->transparentOverlayTapped();
    }));

    // Qt draws a child widget only inside its parent, so this holder cuts the menu off at the
    // lower edge of the navigation bar and the menu seems to slide out from under it.
    m_sortMenuHolder = new platform::View(root);
    sortMenu = new platform::View(m_sortMenuHolder);
    sortMenu->setBackgroundColor(Qt::white);
    // On the phone the open menu's top lies under the bar: its options start below that part.
    sortMenuHeightConstraint = kOptionHeight * std::size(kStrategies) + std::max(0.0, -sortMenuOpenConstant());
    // Closed, the menu lies exactly its own height above the holder's top. On the phone the height
    // is 4 * 44 + 26 = 202 and the top -202; elsewhere the open constant of 18 adds nothing, which
    // gives 176 and -176.
    sortMenuTopConstraint = -sortMenuHeightConstraint;
    const QImage check = UIImage::named(QStringLiteral("checkmark")).value_or(QImage());
    for (Strategy strategy : kStrategies) {
        auto* option = new platform::Button(platform::Button::Type::custom, sortMenu);
        option->setTitle(optionTitle(strategy));
        option->setTitleFont(UIFont::semiBoldFont(13));
        option->setTitleColor(UIColor::gray51());
        option->setContentHorizontalAlignment(platform::Button::HorizontalAlignment::left);
        option->setContentEdgeInsets(platform::EdgeInsets { 0, 20, 0, 0 });
        auto* mark = new platform::ImageView(sortMenu);
        mark->setImage(check);
        mark->setTintColor(Constants::Colors::tradewindColor());
        mark->setRenderingMode(platform::ImageRenderingMode::alwaysTemplate);
        mark->setContentMode(platform::ContentMode::scaleAspectFit);
        mark->setHidden(true);
        // The handler holds its own copy of strategy, since the loop variable is gone when a tap
        // arrives, and a QPointer to the controller, so a tap after the controller's end does
        // nothing.
        option->addTarget(
            platform::ControlEvent::touchUpInside,
            [self, strategy](platform::Control*) {
                if (!self)
                    return;
                switch (strategy) {
                case Strategy::date:
                    self->dateTapped();
                    break;
                case Strategy::mostExpensive:
                    self->mostExpensiveTapped();
                    break;
                case Strategy::leastExpensive:
                    self->leastExpensiveTapped();
                    break;
                case Strategy::apartmentName:
                    self->apartmentNameTapped();
                    break;
                }
            },
            this);
        // Files the pair under the fields that button and checkmark read; both must be set for
        // each strategy before the first layout.
        switch (strategy) {
        case Strategy::date:
            dateSortButton = option, dateSortButtonCheckmark = mark;
            break;
        case Strategy::mostExpensive:
            mostExpensiveButton = option, mostExpensiveCheckmark = mark;
            break;
        case Strategy::leastExpensive:
            leastExpensiveButton = option, leastExpensiveCheckmark = mark;
            break;
        case Strategy::apartmentName:
            apartmentButton = option, apartmentCheckmark = mark;
            break;
        }
    }
    auto* swipe = new platform::SwipeGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->filterMenuSwipedUp();
    });
    swipe->setDirection(platform::SwipeGestureRecognizer::up);
    sortMenu->addGestureRecognizer(swipe);

    // The title view: the list's name and the arrow that opens the menu.
    sortMenuButton = new platform::View;
    auto* titleLabel = UIViewExtension::navigationBarViewWithTitle(QStringLiteral("ACRIS CLOSINGS"));
    titleLabel->setParent(sortMenuButton);
    // viewDidLayoutSubviews finds the label by this name; without it the label would get no frame
    // there.
    titleLabel->setObjectName(QStringLiteral("title"));
    filterArrow = new platform::Button(platform::Button::Type::custom, sortMenuButton);
    filterArrow->setImage(UIImage::named(QStringLiteral("arrowUp")).value_or(QImage()));
    filterArrow->setImageContentMode(platform::ContentMode::scaleAspectFit);
    platform::Accessibility::setName(filterArrow, QStringLiteral("Sort"));
    filterArrow->addTarget(
        platform::ControlEvent::touchUpInside,
        [self](platform::Control*) {
            if (self)
                self->sortButtonTapped();
        },
        this);
    navigationItem()->setTitleView(sortMenuButton);
    setView(root);
}

void HistoricalTransactionsViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
    const QRectF bounds = view()->bounds();
    const double top = safeAreaInset().top;
    const double barHeight = platform::SearchBar::barHeight;
    searchBar->setFrame(QRectF(0, top, bounds.width(), barHeight));
    // The table gets what the search bar and, through tableViewBottomConstraint, the keyboard
    // leave free; the limit of 0 keeps a low view from producing a negative height.
    tableView->setFrame(QRectF(0, top + barHeight, bounds.width(),
        std::max(0.0, bounds.height() - top - barHeight - tableViewBottomConstraint)));
    transparentOverlay->setFrame(QRectF(0, top, bounds.width(), std::max(0.0, bounds.height() - top)));
    // The menu's top constant counts from the bottom of the navigation bar.
    m_sortMenuHolder->setFrame(
        QRectF(0, top, bounds.width(), std::max(0.0, sortMenuTopConstraint + sortMenuHeightConstraint)));
    // The holder is as high as the part of the menu below the bar: 0 when closed, -26 + 202 = 176
    // when open on the phone and 18 + 176 = 194 elsewhere. The menu is shifted inside it by the
    // same constant.
    sortMenu->setFrame(QRectF(0, sortMenuTopConstraint, bounds.width(), sortMenuHeightConstraint));
    // Leaves out the part of the open menu that lies under the bar. On the phone the first option
    // starts at 26 in the menu, which is 0 in the holder; elsewhere it starts at 0 in the menu.
    const double firstOption = std::max(0.0, -sortMenuOpenConstant());
    for (int i = 0; i < int(std::size(kStrategies)); ++i) {
        const double y = firstOption + i * kOptionHeight;
        button(kStrategies[i])->setFrame(QRectF(0, y, bounds.width(), kOptionHeight));
        checkmark(kStrategies[i])->setFrame(QRectF(bounds.width() - 40, y + 12, 20, 20));
    }
    if (auto* titleLabel = sortMenuButton->findChild<platform::Label*>(QStringLiteral("title"))) {
        titleLabel->setFrame(QRectF(0, 0, 126, 33));
        titleLabel->setTextAlignment(platform::TextAlignment::Center);
    }
    filterArrow->setFrame(QRectF(126, 8, 18, 17));
}

void HistoricalTransactionsViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    configureSearchBar();
    // Without a parent or a building the list stays unset, filteredTransactions gives an empty
    // list and the table shows its placeholder row. This has to come before configureTableView,
    // whose reload reads the list.
    if (parentVC && parentVC->building())
        m_transactions = parentVC->building()->historicals;
    // The menu has to lie above the dimming overlay, so that its options stay readable and can be
    // tapped.
    view()->bringSubviewToFront(m_sortMenuHolder);
    m_sortMenuHolder->bringSubviewToFront(sortMenu);
    configureNavBar();
    configureSortButton();
    configureTableView();
    setUpNotifications();
    QPointer<HistoricalTransactionsViewController> self(this);
    auto* tap = new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->dismissKeyboard();
    });
    // Rows, links and menu options keep their own taps.
    tap->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(tap);
}

void HistoricalTransactionsViewController::configureSearchBar()
{
    platform::TextField* field = searchBar->searchTextField();
    // Return stays enabled with an empty field, because it only puts the keyboard away; the list
    // is filtered while the user types.
    field->setEnablesReturnKeyAutomatically(false);
    field->setReturnKeyType(platform::ReturnKeyType::done);
}

void HistoricalTransactionsViewController::configureNavBar()
{
    QPointer<HistoricalTransactionsViewController> self(this);
    // The same test as in dismissFromiPadInspector, which does nothing on the phone.
    if (!DeviceManager::sharedInstance().iPhone()) {
        navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
            QIcon(QPixmap::fromImage(UIImage::named(QStringLiteral("x")).value_or(QImage()))),
            platform::BarButtonItem::Style::done,
            [self] {
                if (self)
                    self->dismissFromiPadInspector();
            },
            this));
        platform::Accessibility::setName(navigationItem()->leftBarButtonItem(), QStringLiteral("Close"));
    }
    sortMenuButton->addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->navBarTitleTapped();
    }));
    sortMenuButton->setFrame(QRectF(0, 0, 150, 33));
    // An equal minimum and maximum fix the size, which leaves room for the 126 wide label and the
    // arrow ending at 144.
    sortMenuButton->setMinimumSize(150, 33);
    sortMenuButton->setMaximumSize(150, 33);
}

void HistoricalTransactionsViewController::configureSortButton()
{
    // Marks the date order as chosen without sorting, so the sales appear in the order the
    // building holds them until another option is tapped. The date option takes no taps until
    // updateCheckmarks enables it again.
    dateSortButtonCheckmark->setHidden(false);
    dateSortButton->setUserInteractionEnabled(false);
}

void HistoricalTransactionsViewController::configureTableView()
{
    // Both kinds of cell have to be registered before the reload, because cellForRow asks for them
    // by these identifiers.
    tableView->registerCell(
        Constants::CellIdentifiers::HistoricalsIdentifier, [] { return new HistoricalTransactionTableViewCell; });
    tableView->registerCell(Constants::CellIdentifiers::HistoricalTransactionPopoverIdentifier,
        [] { return new HistoricalTransactionPopoverCell; });
    tableView->reloadData();
}

void HistoricalTransactionsViewController::setUpNotifications()
{
    QPointer<HistoricalTransactionsViewController> self(this);
    // Heard only while this screen stands whole.
    m_keyboardObserver = platform::Keyboard::observe(
        view(),
        [self](const platform::KeyboardTransition& change) {
            if (self)
                self->keyboardWillChangeFrame(change.userInfo);
        },
        { platform::Keyboard::willChangeFrameNotification });
}

int HistoricalTransactionsViewController::supportedOrientations() const
{
    return DeviceManager::sharedInstance().iPhone() ? int(Qt::PortraitOrientation)
                                                    : int(Qt::LandscapeOrientation | Qt::InvertedLandscapeOrientation);
}

// ---- Actions ----

void HistoricalTransactionsViewController::backButtonTapped()
{
    if (platform::NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void HistoricalTransactionsViewController::dismiss()
{
    platform::ViewController* presenting = presentingViewController();
    if (!presenting)
        return;
    // The HUD is hidden only once the dismissal completes; without a presenting controller neither
    // happens.
    presenting->dismiss(true, [] { ZarHUD::sharedHUD().hide(true); });
}

void HistoricalTransactionsViewController::dismissFromiPadInspector()
{
    if (!DeviceManager::sharedInstance().iPhone())
        NavigationManager::sharedInstance().currentStateShouldDismissToPreviousInspectorView();
}

void HistoricalTransactionsViewController::navBarTitleTapped()
{
    toggleOverlay();
}

void HistoricalTransactionsViewController::sortButtonTapped()
{
    toggleOverlay();
}

void HistoricalTransactionsViewController::transparentOverlayTapped()
{
    // m_sorting turns true only when the opening animation has ended, so a tap during that
    // animation leaves the menu alone. The keyboard goes away in either case.
    if (m_sorting)
        dismissOverlay();
    searchBar->resignFirstResponder();
}

void HistoricalTransactionsViewController::filterMenuSwipedUp()
{
    if (m_sorting)
        dismissOverlay();
}

void HistoricalTransactionsViewController::dismissKeyboard()
{
    searchBar->resignFirstResponder();
}

void HistoricalTransactionsViewController::keyboardWillChangeFrame(const QVariantMap& userInfo)
{
    const QVariant frame = userInfo.value(platform::Keyboard::frameEndKey);
    const QVariant duration = userInfo.value(platform::Keyboard::animationDurationKey);
    const QVariant curve = userInfo.value(platform::Keyboard::animationCurveKey);
    // All three values must be present in exactly these types, otherwise the layout stays as it
    // is. Even a duration stored as a whole number is turned away.
    if (frame.typeId() != QMetaType::QRectF || duration.typeId() != QMetaType::Double
        || curve.typeId() != QMetaType::Int)
        return;
    const QRectF end = frame.toRectF();
    // A keyboard whose top lies at the screen's lower edge is hidden. On a screen 844 high, a
    // frame starting at 508 with height 336 gives 336, and one starting at 844 gives 0.
    tableViewBottomConstraint = end.top() == DeviceManager::sharedInstance().screenHeight() ? 0 : end.height();
    // Marking the layout as outdated makes layoutIfNeeded do its work inside the animation, so the
    // table moves with the keyboard's duration and curve.
    view()->setNeedsLayout();
    QPointer<HistoricalTransactionsViewController> self(this);
    platform::animate(duration.toDouble(), 0, platform::AnimationOptions::fromCurveValue(curve.toInt()), [self] {
        if (self)
            self->view()->layoutIfNeeded();
    });
}

// ---- The sort menu ----

void HistoricalTransactionsViewController::toggleOverlay()
{
    // Compares the target position instead of m_sorting, so a second tap during the animation
    // already reverses it. An exact comparison works because presentOverlay assigns this very
    // value.
    if (sortMenuTopConstraint != sortMenuOpenConstant())
        presentOverlay();
    else
        dismissOverlay();
}

void HistoricalTransactionsViewController::presentOverlay()
{
    sortMenuTopConstraint = sortMenuOpenConstant();
    // The alpha goes to 0 before the overlay is shown, so that it fades in instead of appearing at
    // once.
    transparentOverlay->setAlpha(0);
    transparentOverlay->setHidden(false);
    UIViewExtension::rotateViewDown(filterArrow);
    platform::AnimationOptions easeOut;
    easeOut.curve = platform::AnimationCurve::easeOut;
    QPointer<HistoricalTransactionsViewController> self(this);
    platform::animateSpring(
        UIConstants::panelRevealAnimationSpeed * 2, 0, 0.7, 0.7, easeOut,
        [self] {
            if (!self)
                return;
            // The new top constant takes effect in this layout; running it inside the block is
            // what animates the menu.
            self->view()->setNeedsLayout();
            self->view()->layoutIfNeeded();
            self->transparentOverlay->setAlpha(0.5);
        },
        [self](bool) {
            if (self)
                self->m_sorting = true;
        });
}

void HistoricalTransactionsViewController::dismissOverlay()
{
    sortMenuTopConstraint = -sortMenuHeightConstraint;
    UIViewExtension::rotateViewUp(filterArrow);
    platform::AnimationOptions easeOut;
    easeOut.curve = platform::AnimationCurve::easeOut;
    QPointer<HistoricalTransactionsViewController> self(this);
    platform::animateSpring(
        UIConstants::panelRevealAnimationSpeed, 0, 0.7, 0.7, easeOut,
        [self] {
            if (!self)
                return;
            self->view()->setNeedsLayout();
            self->view()->layoutIfNeeded();
            self->transparentOverlay->setAlpha(0);
        },
        [self](bool) {
            if (!self)
                return;
            self->m_sorting = false;
            // Hidden only at the end, so that the fade can be seen; from then on the list gets its
            // taps again.
            self->transparentOverlay->setHidden(true);
        });
}

// ---- Orders ----

platform::ImageView* HistoricalTransactionsViewController::checkmark(SortingStrategy strategy) const
{
    switch (strategy) {
    case SortingStrategy::date:
        return dateSortButtonCheckmark;
    case SortingStrategy::mostExpensive:
        return mostExpensiveCheckmark;
    case SortingStrategy::leastExpensive:
        return leastExpensiveCheckmark;
    case SortingStrategy::apartmentName:
        return apartmentCheckmark;
    }
    return nullptr;
}

platform::Button* HistoricalTransactionsViewController::button(SortingStrategy strategy) const
{
    switch (strategy) {
    case SortingStrategy::date:
        return dateSortButton;
    case SortingStrategy::mostExpensive:
        return mostExpensiveButton;
    case SortingStrategy::leastExpensive:
        return leastExpensiveButton;
    case SortingStrategy::apartmentName:
        return apartmentButton;
    }
    return nullptr;
}

HistoricalTransactionsViewController::SortingStrategy HistoricalTransactionsViewController::chosenStrategy() const
{
    for (Strategy strategy : kStrategies) {
        // The pointers are null before loadView has run; the date order is then reported, as it is
        // when no mark is visible.
        if (checkmark(strategy) && !checkmark(strategy)->isHiddenView())
            return strategy;
    }
    return SortingStrategy::date;
}

void HistoricalTransactionsViewController::dateTapped()
{
    choose(SortingStrategy::date);
}

void HistoricalTransactionsViewController::mostExpensiveTapped()
{
    choose(SortingStrategy::mostExpensive);
}

void HistoricalTransactionsViewController::leastExpensiveTapped()
{
    choose(SortingStrategy::leastExpensive);
}

void HistoricalTransactionsViewController::apartmentNameTapped()
{
    choose(SortingStrategy::apartmentName);
}

// Sorting comes before the reload, so that the filter in numberOfRows reads the new order. A
// search in progress keeps its key and is run on the whole sorted list again. Choosing the order
// that is already marked changes nothing and leaves the menu as it is.
void HistoricalTransactionsViewController::choose(SortingStrategy strategy)
{
    if (!checkmark(strategy)->isHiddenView())
        return;
    if (m_transactions)
        sort(*m_transactions, strategy);
    tableView->reloadData();
    updateCheckmarks(strategy);
}

// Sorts in place. Ties in price or apartment put the newer sale first, ties in date go by
// apartment, and stable_sort leaves sales that are still equal in their former order.
void HistoricalTransactionsViewController::sort(Transactions& transactions, SortingStrategy strategy)
{
    const auto before
        = [strategy](const std::shared_ptr<HistoricalTransaction>& a, const std::shared_ptr<HistoricalTransaction>& b) {
              // Missing records (none come from the server) go last.
              if (!a || !b)
                  return a && !b;
              int order = 0;
              switch (strategy) {
              case SortingStrategy::date:
                  order = compareDates(*a, *b);
                  if (order == 0)
                      order = compareApartments(*a, *b);
                  break;
              case SortingStrategy::mostExpensive:
                  // Only the price comparison is negated, not the date comparison that breaks
                  // ties: of two sales at $500,000 the newer one comes first in both price orders.
                  order = -comparePrices(*a, *b);
                  break;
              case SortingStrategy::leastExpensive:
                  order = comparePrices(*a, *b);
                  break;
              case SortingStrategy::apartmentName:
                  order = compareApartments(*a, *b);
                  break;
              }
              if (order == 0 && strategy != SortingStrategy::date)
                  order = compareDates(*a, *b);
              // Equal sales must give false both ways round, as std::stable_sort requires of its
              // comparison.
              return order < 0;
          };
    std::stable_sort(transactions.begin(), transactions.end(), before);
}

void HistoricalTransactionsViewController::updateCheckmarks(SortingStrategy strategy)
{
    // Clearing all options first leaves exactly one marked and closed to taps, even when the
    // previous choice is not known here.
    for (Strategy each : kStrategies) {
        checkmark(each)->setHidden(true);
        button(each)->setUserInteractionEnabled(true);
    }
    checkmark(strategy)->setHidden(false);
    button(strategy)->setUserInteractionEnabled(false);
    dismissOverlay();
}

// ---- Filtering ----

bool HistoricalTransactionsViewController::matches(const HistoricalTransaction& transaction, const QString& key)
{
    // The texts are tried from the most likely to hit; the first that holds the key ends the test. The texts
    // made of numbers are lower case already, so only the record's own texts are lower-cased.
    QString line = transaction.saleDate + u' ' + transaction.apartmentNumber + u' ' + transaction.salePriceString;
    if (transaction.sqftPriceString)
        line += QStringLiteral(" (") + *transaction.sqftPriceString + QStringLiteral("/ft²)");
    // Date, apartment and prices stand in one line, so a key may run across them: "4a $1" finds
    // apartment 4A sold at "$1,250,000".
    if (line.toLower().contains(key))
        return true;
    // Tries the price per foot as a plain number, such as "($1150.0/ft²)", so that "1150" finds a
    // sale shown with "1,150".
    if (transaction.sqftPriceString
        && (QStringLiteral("($") + StringExtension::plainNumberText(transaction.salePriceSQFT)
            + QStringLiteral("/ft²)"))
               .contains(key))
        return true;
    // A price of 0 or less is found by the words "non-market" instead of its digits.
    const QString priceText = transaction.salePrice > 0
        ? QStringLiteral("$") + StringExtension::plainNumberText(transaction.salePrice)
        : QStringLiteral("non-market");
    if (priceText.contains(key))
        return true;
    for (const std::optional<QString>& name : { transaction.buyerName, transaction.sellerName }) {
        if (name && name->toLower().contains(key))
            return true;
    }
    return false;
}

HistoricalTransactionsViewController::Transactions HistoricalTransactionsViewController::filterTransactionList(
    const Transactions& list, const QString& key)
{
    Transactions found;
    for (const std::shared_ptr<HistoricalTransaction>& transaction : list) {
        // The result keeps the order of the given list, so sorted sales stay sorted, and missing
        // records are dropped.
        if (transaction && matches(*transaction, key))
            found.append(transaction);
    }
    return found;
}

HistoricalTransactionsViewController::Transactions HistoricalTransactionsViewController::filteredTransactions()
{
    if (!m_transactions || !searchBar)
        return {};
    // Lower-cased here because both matches and the emphasis in the cells compare it with
    // lower-cased texts.
    const QString key = searchBar->text().toLower();
    // The keys shift on each call, even when the text is unchanged. An unchanged key does not
    // count as continuing itself, so the whole list is searched again and a new order is picked
    // up.
    m_previousKey = m_currentKey;
    m_currentKey = key;
    // Without a key the list goes out unfiltered, missing records included, which is why the row
    // methods test each record.
    if (key.isEmpty())
        return *m_transactions;
    // A key that continues the previous one can only narrow its result; any other change (a paste, a
    // replaced or shortened text) is searched for in every sale.
    const bool continues = key.size() > m_previousKey.size() && key.startsWith(m_previousKey);
    // The stored list still belongs to the previous key, since numberOfRows replaces it only after
    // this returns. Going from "12" to "125" searches just the sales found for "12"; if that list
    // is empty, the whole list is searched.
    if (continues && !m_currentFilteredTransactions.isEmpty())
        return filterTransactionList(m_currentFilteredTransactions, key);
    return filterTransactionList(*m_transactions, key);
}

void HistoricalTransactionsViewController::syncSearchBar()
{
    searchBar->searchTextField()->setReturnKeyType(platform::ReturnKeyType::done);
    // The reload is what runs the filter with the field's present text.
    tableView->reloadData();
}

void HistoricalTransactionsViewController::searchBarTextDidBeginEditing(platform::SearchBar*)
{
    syncSearchBar();
}

void HistoricalTransactionsViewController::searchBarTextDidEndEditing(platform::SearchBar*)
{
    syncSearchBar();
}

void HistoricalTransactionsViewController::searchBarTextDidChange(platform::SearchBar*, const QString&)
{
    syncSearchBar();
}

void HistoricalTransactionsViewController::searchBarSearchButtonClicked(platform::SearchBar*)
{
    searchBar->resignFirstResponder();
}

// ---- Table ----

int HistoricalTransactionsViewController::numberOfSections(platform::TableView*)
{
    return 1;
}

int HistoricalTransactionsViewController::numberOfRows(platform::TableView*, int)
{
    // The filter runs here, so cells and heights, which read the stored list, depend on the table
    // asking for the number of rows first. An empty result still counts as one row, which
    // cellForRow fills with the placeholder.
    m_currentFilteredTransactions = filteredTransactions();
    m_currentFilteredCount = int(m_currentFilteredTransactions.size());
    return m_currentFilteredCount > 0 ? m_currentFilteredCount : 1;
}

platform::TableViewCell* HistoricalTransactionsViewController::cellForRow(
    platform::TableView* table, const platform::IndexPath& path)
{
    if (m_currentFilteredCount > 0) {
        platform::TableViewCell* dequeued
            = table->dequeueReusableCell(Constants::CellIdentifiers::HistoricalsIdentifier);
        auto* cell = dynamic_cast<HistoricalTransactionTableViewCell*>(dequeued);
        // A cell of another class, or none, is replaced by a blank one, so that the table still
        // gets a cell.
        if (!cell)
            return new platform::TableViewCell;
        cell->delegate = this;
        return decorateHistoricalTransactionTableViewCell(cell, path.row);
    }
    platform::TableViewCell* dequeued
        = table->dequeueReusableCell(Constants::CellIdentifiers::HistoricalTransactionPopoverIdentifier);
    auto* cell = dynamic_cast<HistoricalTransactionPopoverCell*>(dequeued);
    if (!cell)
        return new platform::TableViewCell;
    cell->setUpAppearance(0);
    return cell;
}

HistoricalTransactionTableViewCell* HistoricalTransactionsViewController::decorateHistoricalTransactionTableViewCell(
    HistoricalTransactionTableViewCell* cell, int row)
{
    if (row >= 0 && row < m_currentFilteredTransactions.size() && m_currentFilteredTransactions.at(row)) {
        const HistoricalTransaction& sale = *m_currentFilteredTransactions.at(row);
        // Uses the key stored by the filter, not the field's text, so the emphasis belongs to the
        // same search as the rows.
        if (m_currentKey.isEmpty())
            cell->setUpAppearance(sale);
        else
            cell->setUpAppearance(sale, true, m_currentKey);
    }
    return cell;
}

qreal HistoricalTransactionsViewController::heightForRow(platform::TableView*, const platform::IndexPath& path)
{
    // The placeholder row and missing records fall through to the fixed 55.
    if (m_currentFilteredCount > 0 && path.row >= 0 && path.row < m_currentFilteredTransactions.size()
        && m_currentFilteredTransactions.at(path.row))
        return UIConstants::HistoricalTransactions::RowHeight(*m_currentFilteredTransactions.at(path.row));
    return 55;
}

// ---- Rows ----

void HistoricalTransactionsViewController::historicalTransactionTableViewCellTapped() { }

void HistoricalTransactionsViewController::historicalTransaction(
    HistoricalTransactionTableViewCell*, const QString& shouldOpenDocumentURL)
{
    // Reached from the cell's linkButtonTapped, which calls it only for a sale that has a link.
    ViewControllerExtension::openWebLink(shouldOpenDocumentURL, this);
}
