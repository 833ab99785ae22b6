/*
 * Runs a screen whose one table shows either tags or the items that carry the chosen tags, with
 * m_cellType deciding which. Table callbacks, the title, the share button and the bottom inset all
 * branch on that field, so a switch goes through setCellType, which sets it before reloading.
 * beginSearch leads back to the tags, while the endSearch methods store the chosen names and start
 * the item fetch. The flags allTagsFetched, isWaitingForTagsAPIResponse and refetchTags tie the
 * fetches to appearances and to connection changes. The empty screen and the loading footer are
 * laid over this by their own show and hide pairs.
 */
#include "Veltmoor/Tags/TagsViewController.h"

#include "Veltmoor/Account/AccountViewController.h"
#include "Veltmoor/App/CoachMarksController.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Network/DeviceReachability.h"
#include "Veltmoor/Results/ListingTableViewCell.h"
#include "Veltmoor/Tags/TableViewCell.h"
#include "Veltmoor/Tags/TagBarButtons.h"
#include "Veltmoor/Tags/TagTableViewCell.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/ZarHUD/HUD.h"
#include "VeltmoorUI/LoadingFooter.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

#include <QApplication>

#include <algorithm>
#include <utility>

namespace {

const QString tagsTableViewCellIdentifier = QStringLiteral("TagsTableViewCellIdentifier");

} // namespace

TagsViewController::TagsViewController(QObject* parent)
    : BaseEditTagViewController(parent)
    , m_viewModel(std::make_unique<TagsViewModel>())
    , m_placeholderImage(UIImage::named(QStringLiteral("image_placeholder")).value_or(QImage()))
{
}

TagsViewController::~TagsViewController()
{
    // A page still out goes with the screen, and nobody is left to hear of it.
    m_viewModel->forgetEntitiesRequest();
    // Both objects hold this controller as their delegate and may outlive it, for example during a
    // fade, so the link is cut here before it dangles.
    if (m_emptyScreen)
        m_emptyScreen->delegate = nullptr;
    if (textInputController)
        textInputController->setDelegate(nullptr);
    DebugManager::debug(QStringLiteral("deinit TagsViewController"));
}

TagsViewModel* TagsViewController::viewModel()
{
    // The count is shown on first access instead of in the constructor. The flag goes up before
    // the call, so if showSelectionCount comes back through viewModel() it does not recurse.
    if (!m_selectionCountShown) {
        m_selectionCountShown = true;
        showSelectionCount(*m_viewModel);
    }
    return m_viewModel.get();
}

QStringList TagsViewController::selectedTagIDs()
{
    return viewModel()->selectedTagIDs();
}

const QList<Entity>& TagsViewController::shownEntities() const
{
    return annotationDetailMode ? annotationDetailEntities : m_viewModel->entities;
}

// The result is a bit mask: 2 is 1 << 1, and 24 is 8 | 16, one bit for each landscape side.
int TagsViewController::supportedInterfaceOrientations() const
{
    // Portrait; landscape left and right.
    return DeviceManager::sharedInstance().iPhone() ? 2 : 24;
}

// ---- Life cycle

void TagsViewController::viewDidLoad()
{
    BaseEditTagViewController::viewDidLoad();
    platform::services::CrashReporter::shared().leaveBreadcrumb(
        QStringLiteral("Navigating to %1").arg(QStringLiteral("TagsViewController")));
    // The table, search strip and navigation bar are set up before fetchTags, since a result or an
    // empty screen works on those views.
    configureEntitiesTableView();
    configureTagsTableView();
    configureTagBubblesContainer();
    configureNavBar();
    setTableViewBottomInset();
    fetchTags(false);
    beginSearchWithoutAnimation();
    OnboardingProcessManager::sharedManager().tagsViewController = this;
    m_coachMarksController = std::make_unique<CoachMarksController>();
    m_coachMarksController->dataSource = this;
    m_coachMarksController->setupGeneralSettings();
    showBarView(BarViewType::none, false);
}

void TagsViewController::viewWillAppear(bool animated)
{
    BaseEditTagViewController::viewWillAppear(animated);
    // A guest gets the log-in state and nothing below runs: no fetch starts, and refetchTags keeps
    // its value for a later appearance.
    if (UserManager::sharedManager().currentUserRole() == Role::Unknown) {
        showEmptyScreen(EmptyScreenType::noTags);
        return;
    }
    viewHasAppeared = false;
    shouldBeginSearch = false;
    if (refetchTags) {
        // Lowered before the fetch so that viewDidAppear does not open the search on the strength
        // of the old tag list.
        allTagsFetched = false;
        refetchTags = false;
        // Back from a listing or building opened from the items: they come again (a tag may have changed
        // there), in the place the user left them.
        m_itemsOffsetToKeep.reset();
        // The offset is noted before fetchTags, while the table still shows the old items.
        // endSearchWithoutAnimationWith takes it later and uses it once. With the tags showing, or
        // no items loaded, there is no place to keep.
        if (m_cellType == CellType::entity && !m_viewModel->entities.isEmpty() && tableView())
            m_itemsOffsetToKeep = tableView()->contentOffset();
        fetchTags(true);
        viewModel()->setEntities(m_viewModel->entities, false);
        showCurrentBarView(false);
    }
    if (!showBottomButton)
        tagSearchView()->setApplyButtonHeight(0);
}

void TagsViewController::viewDidAppear(bool animated)
{
    BaseEditTagViewController::viewDidAppear(animated);
    viewHasAppeared = true;
    // Both conditions are needed: a search was asked for before the screen had appeared, and the
    // tags to search in have arrived.
    if (shouldBeginSearch && allTagsFetched)
        beginSearch();
}

void TagsViewController::viewWillDisappear(bool animated)
{
    BaseEditTagViewController::viewWillDisappear(animated);
    // This also runs when another screen covers this one, so the receiver may be called several
    // times and must accept the same choice again.
    if (selectedTagsClosure)
        selectedTagsClosure(selectedTags);
}

void TagsViewController::viewDidLayoutSubviews()
{
    BaseEditTagViewController::viewDidLayoutSubviews();
    // Neither the empty screen nor the footer is resized by the code that shows it later, so both
    // follow the view's bounds here, for example after a rotation.
    if (m_emptyScreen)
        m_emptyScreen->updatePlacement(view()->bounds(), view()->bounds().center());
    if (m_loadingSpinner) {
        const QRectF frame = m_loadingSpinner->frame();
        m_loadingSpinner->setFrame(QRectF(frame.x(), frame.y(), view()->bounds().width(), loadingFooterHeight));
    }
    // Comes last so that the indicator ends up above whatever was placed before it.
    bringConnectivityIndicatorToFrontIfNecessary();
}

void TagsViewController::configureEntitiesTableView()
{
    // Layout is forced first because the footer takes its width from the view's bounds on the next
    // line.
    view()->layoutIfNeeded();
    m_loadingSpinner = new LoadingFooter(QRectF(0, 0, view()->bounds().width(), loadingFooterHeight));
    // The view is the footer's parent while no table shows it. hideLoadingSpinner returns it to
    // the same parent.
    m_loadingSpinner->setParent(view());
    m_loadingSpinner->setHidden(true);
}

void TagsViewController::configureTagsTableView()
{
    TagSearchView* search = tagSearchView();
    view()->bringSubviewToFront(search);
    platform::TableView* table = tableView();
    table->registerCellClass<TagTableViewCell>(TagTableViewCell::identifier);
    table->registerCellClass<platform::TableViewCell>(tagsTableViewCellIdentifier);
    table->registerCell(ListingTableViewCell::identifier,
        [] { return static_cast<platform::TableViewCell*>(ListingTableViewCell::make()); });
    followKeyboard();
}

void TagsViewController::configureTagBubblesContainer()
{
    setTextFieldPlaceholder(placeholderText);
    TagListView* strip = tagSearchView()->tagContainerView;
    if (!strip)
        return;
    auto* tap = new platform::TapGestureRecognizer;
    // The bubbles lie under this recognizer and must still get their own taps.
    tap->setCancelsTouchesInView(false);
    QPointer<TagsViewController> self(this);
    // The recognizer may fire while the screen is going away, so the controller is reached through
    // a QPointer and tested first.
    tap->addTarget([self, tap](platform::GestureRecognizer&) {
        if (self)
            self->tagBubblesContainerTapped(tap);
    });
    strip->addGestureRecognizer(tap);
}

void TagsViewController::configureNavBar()
{
    platform::NavigationItem* item = navigationItem();
    if (!item)
        return;
    auto* title = new platform::View(QRectF(0, 0, titleWidth, titleHeight));
    title->setObjectName(QStringLiteral("navBarTitle"));
    auto* label = new platform::Label(title);
    label->setFont(UIFont::semiBoldFont(UIFont::navigationBarDefaultFontSize));
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setFrame(QRectF(0, 0, titleWidth, titleHeight));
    label->setAccessibilityIdentifier(QStringLiteral("navBarTitleLabel"));
    // The tag pane's title from the start: a guest's screen, which shows the log-in state only, never
    // switches panes to set it.
    label->setText(tagBarTitle.toUpper());
    m_navBarTitle = title;
    m_navBarTitleLabel = label;
    item->setTitleView(title);

    QPointer<TagsViewController> self(this);
    auto* close = TagBarButtons::make(TagBarButtons::icon(QStringLiteral("x")), platform::BarButtonItem::Style::done,
        QStringLiteral("bar button: close"), this, [this] { dismiss(); });
    // On the tablet the item stays in the bar, disabled and without an icon, so leftBarButton()
    // still returns an object.
    if (!DeviceManager::sharedInstance().iPhone()) {
        // The shell closes the pane; the tablet's screen has no close of its own.
        close->setEnabled(false);
        close->setImage(QIcon());
    }
    m_leftBarButton = close;
    item->setLeftBarButtonItem(close);

    // Sharing names the chosen tags: it is offered while they are applied.
    auto* share = new platform::BarButtonItem(QStringLiteral("SHARE"), platform::BarButtonItem::Style::plain,
        [self] {
            if (self)
                self->beginSharingDialog(int(self->selectedTagNameSet.size()));
        },
        this);
    share->setAccessibilityIdentifier(shareButtonIdentifier);
    m_shareBarButton = share;
    updateShareButton();
}

void TagsViewController::updateShareButton()
{
    platform::NavigationItem* item = navigationItem();
    if (!item || !m_shareBarButton)
        return;
    // This depends on the pane and on the chosen names, so it has to be worked out again when the
    // pane changes. setCellType does so as its last step.
    const bool offered = m_cellType == CellType::entity && !selectedTagNameSet.isEmpty();
    item->setRightBarButtonItem(offered ? m_shareBarButton.data() : nullptr);
}

// ---- The two panes

void TagsViewController::setCellType(CellType type)
{
    // Set before anything else: the reload below asks numberOfSections, numberOfRows and
    // cellForRow, and they read this field. A later assignment would fill the table with the old
    // pane's rows.
    m_cellType = type;
    double inset = defaultTableBottomInset;
    if (type == CellType::entity) {
        inset = 0;
        if (m_navBarTitleLabel)
            m_navBarTitleLabel->setText(QStringLiteral("Tagged Items").toUpper());
        barViewButton()->setHidden(true);
        dropdownBarView()->setHidden(false);
        enablePullToRefresh(true);
    } else {
        if (m_navBarTitleLabel)
            m_navBarTitleLabel->setText(tagBarTitle.toUpper());
        dropdownBarView()->setHidden(true);
        // Leaving the items closes their sort menu and drops their selection, so neither carries
        // over to the tags.
        showDropdown(false);
        selectAllItems(false);
        enablePullToRefresh(false);
    }
    setTableViewBottomInset(inset);
    // The order is inset, reload, scroll: the jump to the top then works on the new rows with the
    // new inset.
    reloadTableViewData();
    scrollTableViewToTop();
    updateShareButton();
}

void TagsViewController::beginSearchWithoutAnimation()
{
    view()->bringSubviewToFront(tagSearchView());
    searchEntered = false;
}

void TagsViewController::beginSearch()
{
    // The tablet's one list turns from the items back to the tags with a fade. A list showing its tags already
    // stays as it is: faded out for a reload as its search field took the caret (by Tab, or a click), it took no
    // click nor key, and Tab from the field went on past the rows, which came back only once it had gone.
    const bool showingTags = m_cellType == CellType::tag && !annotationDetailMode;
    showBarView(BarViewType::none, true);
    setCellType(CellType::tag);
    searchEntered = false;
    // The phone stops here and keeps its loaded items. The tablet goes on to leave the map spot's
    // list and empty the items, so the next search starts with none.
    if (DeviceManager::sharedInstance().iPhone())
        return;
    annotationDetailMode = false;
    m_viewModel->entities.clear();
    // The value was taken before setCellType changed the pane. Read at this point, the cell type
    // would be tag in every case.
    if (!showingTags)
        reloadTableView();
}

void TagsViewController::endSearchWith(const QSet<QString>& tagNames)
{
    // Offline, the whole call is dropped before any state changes: the names, the pane and the
    // focus stay as they were.
    if (currentlyOffline())
        return;
    selectedTagNameSet = tagNames;
    fetchEntitiesWithNewSearchTags(selectedTagNameSet);
    tagSearchView()->clearFocus();
    // Focus may sit on a child widget of the search view, so the application's focus widget is
    // checked and cleared as well.
    if (QWidget* focused = QApplication::focusWidget(); focused && tagSearchView()->isAncestorOf(focused))
        focused->clearFocus();
    QPointer<TagsViewController> self(this);
    // The animation body is empty; the call serves as a 0.4 second timer. searchEntered turns true
    // when it completes, provided the controller still exists.
    platform::animate(
        searchEndDuration, [] {},
        [self](bool) {
            if (!self)
                return;
            self->searchEntered = true;
        });
}

void TagsViewController::endSearchWithoutAnimationWith(const QSet<QString>& tagNames)
{
    // The offset is taken out and cleared in one step, so it serves a single refetch. If the user
    // left the list at y = 640 with {"Loft"} chosen, the same set comes back at 640, while
    // {"Loft", "Pool"} starts at the top.
    std::optional<QPointF> keep = std::exchange(m_itemsOffsetToKeep, std::nullopt);
    // The comparison must come before the assignment below, after which the two sets would always
    // be equal.
    if (tagNames != selectedTagNameSet)
        keep.reset(); // another choice lists other items: from the top
    selectedTagNameSet = tagNames;
    // In the tag pane the names are just stored, and no items are requested.
    if (m_cellType == CellType::entity)
        restartEntities(selectedTagNameSet, {}, keep);
    searchEntered = true;
}

void TagsViewController::tagBubblesContainerTapped(platform::TapGestureRecognizer* recognizer)
{
    TagListView* strip = tagSearchView()->tagContainerView;
    platform::CollectionView* bubbles = strip ? strip->collectionView() : nullptr;
    if (!bubbles || !recognizer)
        return;
    // The scroll offset is added to turn a point in the visible part into one in the scrolled
    // content. A tap at (40, 10) in a strip scrolled down by 30 is looked up at (40, 40).
    const QPointF location = recognizer->location(bubbles) + bubbles->contentOffset();
    // A tap on a bubble is left to the bubble. A tap between or beside them, while the items show,
    // goes back to searching.
    if (!bubbles->indexPathForItem(location) && m_cellType == CellType::entity)
        beginSearch();
}

void TagsViewController::transparentViewTapped()
{
    // Closing the menu this way applies the current names again, which requests the items anew,
    // unless the device is offline.
    showDropdown(false);
    endSearchWith(selectedTagNameSet);
}

// ---- Connectivity

void TagsViewController::networkStatusChanged(const platform::Notification* notification)
{
    // A guest has nothing to fetch when the connection returns, and no search to open over the log-in state.
    const bool guest = UserManager::sharedManager().currentUserRole() == Role::Unknown;
    if (DeviceReachability::isOnline() && isViewLoaded() && !guest) {
        // The waiting flag keeps a connection that flickers from starting a second fetch beside
        // one still out.
        if (!allTagsFetched && !isWaitingForTagsAPIResponse) {
            // A fresh fetch replaces any retry a failed one left.
            connectionEstablishedHandler = nullptr;
            fetchTags(false);
            beginSearchWithoutAnimation();
        } else if (connectionEstablishedHandler) {
            // The retry runs once: a later change of the connection must not fetch again.
            std::function<void()> retry = std::move(connectionEstablishedHandler);
            // A moved-from std::function has an unspecified value, so it is emptied explicitly.
            // This happens before the call, so that a retry that fails and stores a new handler
            // does not have it wiped.
            connectionEstablishedHandler = nullptr;
            retry();
        }
    }
    // The base class hears of the change in every case, guest or not, online or offline.
    BaseEditTagViewController::networkStatusChanged(notification);
}

// ---- The empty state and the loading footer

void TagsViewController::showEmptyScreen(EmptyScreenType type)
{
    // The spinner and the search focus are dropped even when the same empty screen is already up
    // and the method returns just below.
    hideLoadingSpinner(tableView());
    tagSearchView()->clearFocus();
    if (m_emptyScreen) {
        if (m_emptyScreen->type == type)
            return;
        // Passing true removes the old screen whatever its type. It clears m_emptyScreen at once,
        // so the old one fades out while the new one fades in.
        hideEmptyScreen(type, true);
    }
    const QRectF bounds = view()->bounds();
    EmptyScreen* empty = EmptyScreen::instanceFromNibWithType(type, this, bounds, bounds.center());
    if (!empty)
        return;
    m_emptyScreen = empty;
    // Made transparent before it joins the view, so the fade starts from nothing instead of from a
    // flash of the full screen.
    empty->setAlpha(0);
    view()->addSubview(empty);
    empty->show();
    empty->raise();
    QPointer<EmptyScreen> shown(empty);
    platform::animate(emptyScreenFadeDuration, [shown] {
        if (shown)
            shown->setAlpha(1);
    });
}

void TagsViewController::hideEmptyScreen(EmptyScreenType type, bool hideAny)
{
    if (!m_emptyScreen || (m_emptyScreen->type != type && !hideAny))
        return;
    QPointer<EmptyScreen> shown = m_emptyScreen;
    // The field is cleared before the fade, not after it. A showEmptyScreen call during that half
    // second then builds a new screen instead of finding the one on its way out; the local pointer
    // stays for the deletion.
    m_emptyScreen = nullptr;
    platform::animate(
        emptyScreenFadeDuration,
        [shown] {
            if (shown)
                shown->setAlpha(0);
        },
        [shown](bool) {
            if (shown)
                shown->deleteLater();
        });
}

void TagsViewController::showNoTagsScreen()
{
    showEmptyScreen(EmptyScreenType::noTags);
}

void TagsViewController::showLoadingSpinner(platform::TableView* table)
{
    if (!table || !m_loadingSpinner)
        return;
    if (table->tableFooterView() != m_loadingSpinner)
        table->setTableFooterView(m_loadingSpinner);
    m_loadingSpinner->setHidden(false);
}

void TagsViewController::hideLoadingSpinner(platform::TableView* table)
{
    if (!table)
        return;
    if (m_loadingSpinner && table->tableFooterView() == m_loadingSpinner) {
        // The footer is kept for the next page: taken back from the table, not deleted with it.
        table->takeTableFooterView();
        m_loadingSpinner->setParent(view());
        m_loadingSpinner->setHidden(true);
    }
    // A table left without a footer gets a blank one. If another footer is in place, it is kept.
    if (!table->tableFooterView())
        table->setTableFooterView(new platform::View);
}

// ---- Closing

void TagsViewController::dismiss()
{
    view()->clearFocus();
    if (QWidget* focused = QApplication::focusWidget(); focused && view()->isAncestorOf(focused))
        focused->clearFocus();
    // On the tablet, dismissing goes no further than giving up the focus.
    if (!DeviceManager::sharedInstance().iPhone())
        return;
    platform::NavigationController* navigation = navigationController();
    // The whole navigation stack is closed if there is one, not just this screen on top of it.
    platform::ViewController* closing = navigation ? static_cast<platform::ViewController*>(navigation) : this;
    if (qobject_cast<AccountViewController*>(parentVC.data())) {
        // Back to the account panel the way it came: a fade, no slide.
        platform::Window* window = viewWindow();
        // Without a window there is nothing to fade, so the screen closes at once.
        if (!window) {
            closing->dismiss(false);
            return;
        }
        const UIConstants::LayerTransition fade = UIConstants::StandardFadeTransition();
        platform::AnimationOptions options;
        options.transition = fade.type;
        // The controller may be gone by the time the transition runs its block, so it is held
        // weakly.
        QPointer<platform::ViewController> target(closing);
        platform::transition(window, fade.duration, options, [target] {
            if (target)
                target->dismiss(false);
        });
        return;
    }
    // A controller that was not presented has nothing to dismiss, and the call then ends without
    // effect. Otherwise the HUD is hidden once the closing is done.
    if (closing->presentingViewController())
        closing->dismiss(true, [] { HUD::hide(true); });
}

// ---- The table, for both panes

int TagsViewController::numberOfSections(platform::TableView*)
{
    return m_cellType == CellType::tag ? viewModel()->numberOfTagSections() : 1;
}

int TagsViewController::numberOfRows(platform::TableView*, int section)
{
    if (m_cellType == CellType::tag)
        return int(viewModel()->tags(section).size());
    return int(shownEntities().size());
}

platform::TableViewCell* TagsViewController::cellForRow(platform::TableView*, const platform::IndexPath& path)
{
    platform::TableViewCell* cell = m_cellType == CellType::tag ? tagsTableViewCellForRowAt(path)
                                                                : entitiesTableViewCellForRowAt(path);
    // Either builder may return null. The table still gets a cell, a blank one, and the next line
    // can use the pointer without a test.
    if (!cell)
        cell = new platform::TableViewCell;
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::none);
    return cell;
}

qreal TagsViewController::heightForRow(platform::TableView* table, const platform::IndexPath& path)
{
    return m_cellType == CellType::tag ? TableViewCell::tagCellHeight(table, path) : ListingTableViewCell::height;
}

platform::View* TagsViewController::viewForHeader(platform::TableView* table, int section)
{
    if (m_cellType != CellType::tag)
        return nullptr;
    // The title comes from the view model's section, so the header and the rows below it must use
    // the same section numbers.
    return TableViewCell::tagHeaderView(table, section, viewModel()->tagSectionTitle(section));
}

qreal TagsViewController::heightForHeader(platform::TableView* table, int section)
{
    return m_cellType == CellType::tag ? TableViewCell::tagHeaderViewHeight(table, section) : 0;
}

void TagsViewController::didSelectRow(platform::TableView* table, const platform::IndexPath& path)
{
    // A tapped item is handled here in full. The base class is told of taps on tags only, after
    // this class has handled them.
    if (m_cellType == CellType::entity) {
        entitiesTableViewDidSelectRowAt(path);
        return;
    }
    // A row slid open offers its buttons: a tap there is theirs, never the row's.
    if (auto* cell = qobject_cast<TagTableViewCell*>(table ? table->cellForRow(path) : nullptr);
        cell && cell->state() != State::closed)
        return;
    tagsTableViewDidSelectRowAt(path);
    BaseEditTagViewController::didSelectRow(table, path);
}

// ---- The empty state's button

void TagsViewController::buttonTapped(EmptyScreen* screen)
{
    // The noTags screen is the one type whose button acts here; for other types the tap is
    // ignored.
    if (!screen || screen->type != EmptyScreenType::noTags)
        return;
    // For a guest the session is ended before the screen closes. The rest then runs for guests and
    // users alike: the phone dismisses what was presented, and the tablet returns to its default
    // state.
    if (UserManager::sharedManager().currentUserRole() == Role::Unknown)
        UserManager::sharedManager().logoutCurrentUser();
    if (DeviceManager::sharedInstance().iPhone()) {
        platform::NavigationController* navigation = navigationController();
        platform::ViewController* closing = navigation ? static_cast<platform::ViewController*>(navigation) : this;
        if (closing->presentingViewController())
            closing->dismiss(true, [] { HUD::hide(true); });
        return;
    }
    NavigationManager::sharedInstance().willNavigateToDefaultState();
}
