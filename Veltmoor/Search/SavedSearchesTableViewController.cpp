#include "Veltmoor/Search/SavedSearchesTableViewController.h"

#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/VLVisualStyle.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/iPadContainerViewController.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsButtons.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SavedSearchListResult.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "Veltmoor/Views/CircleButton.h"
#include "VeltmoorUI/Extension/UITableViewExtension.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include "platform/core/Text.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

namespace {

bool onPhone()
{
    return DeviceManager::sharedInstance().iPhone();
}

} // namespace

SavedSearchesTableViewController::SavedSearchesTableViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

SavedSearchesTableViewController::~SavedSearchesTableViewController()
{
    if (m_emptyScreen && !m_emptyScreen->parent())
        delete m_emptyScreen.data();
}

void SavedSearchesTableViewController::loadView()
{
    auto* root = new platform::View;
    root->setAccessibilityIdentifier(QStringLiteral("SavedSearchesTableViewController"));
    m_tableView = new platform::TableView(platform::TableView::Style::plain, root);
    m_tableView->setAccessibilityIdentifier(QStringLiteral("Saved Searches Table"));
    m_tableView->registerCell(
        SavedSearchsCellReuseIdentifier, [] { return new SavedSearchTableViewCell(SavedSearchsCellReuseIdentifier); });
    m_newSearchButton = new CircleButton(QRectF(), root);
    m_newSearchButton->setAccessibilityIdentifier(QStringLiteral("New Search Button"));
    m_newSearchButton->setAccessibilityLabel(QStringLiteral("New search"));
    m_newSearchButton->addTarget(
        platform::ControlEvent::touchUpInside, [this](platform::Control* sender) { createNewSearch(sender); }, this);
    setView(root);
}

void SavedSearchesTableViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    configureTableView();
    configureNavBar();
    configureNewSearchButton();
    m_dateFormatter.setDateStyle(platform::DateFormatter::Style::Long);
    m_dateFormatter.setTimeStyle(platform::DateFormatter::Style::None);

    if (platform::NavigationItem* item = navigationItem()) {
        item->setTitle(QStringLiteral("MY SAVED SEARCHES"));
        QPointer<SavedSearchesTableViewController> self(this);
        item->setLeftBarButtonItem(ViewControllerExtension::closeBarButton([self](platform::Button* button) {
            button->setAccessibilityIdentifier(QStringLiteral("closeSavedSearches"));
            button->addTarget(
                platform::ControlEvent::touchUpInside,
                [self](platform::Control* sender) {
                    if (self)
                        self->cancel(sender);
                },
                button);
        }));
    }
    fetchSavedSearches();
}

void SavedSearchesTableViewController::viewWillAppear(bool animated)
{
    VeltmoorViewController::viewWillAppear(animated);
    followHostsSearch();
    // Again on every appearance, so a search saved or deleted elsewhere shows.
    fetchSavedSearches();
}

void SavedSearchesTableViewController::viewDidAppear(bool animated)
{
    VeltmoorViewController::viewDidAppear(animated);
    // Presented with its slide, the stack got its final place only now: its bar and the rows follow it.
    if (platform::NavigationController* navigation = navigationController())
        navigation->view()->setNeedsLayout();
    view()->setNeedsLayout();
}

void SavedSearchesTableViewController::viewDidDisappear(bool animated)
{
    VeltmoorViewController::viewDidDisappear(animated);
    hideEmptyScreen();
}

void SavedSearchesTableViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
    layoutContent();
}

void SavedSearchesTableViewController::layoutContent()
{
    const QRectF bounds = view()->bounds();
    // The screen's view runs under the navigation bar; the rows start below it.
    m_tableView->setFrame(bounds.adjusted(0, safeAreaInsets().top, 0, 0));
    const double side = UIConstants::FloatingButton::Height;
    m_newSearchButton->setFrame(QRectF(bounds.width() / 2 - side / 2,
        bounds.height() - UIConstants::FloatingButton::DistanceToBottom - side - safeAreaInsets().bottom, side, side));
    m_newSearchButton->raise();
    if (m_emptyScreen && m_emptyScreen->superview() == view()) {
        m_emptyScreen->updatePlacement(bounds);
        m_emptyScreen->raise();
    }
    bringInternetWarningToFront();
}

void SavedSearchesTableViewController::configureTableView()
{
    m_tableView->setRowHeight(SavedSearchTableViewCell::rowHeight);
    m_tableView->setBackgroundColor(Constants::Colors::alabasterColor());
    auto* footer = new platform::View;
    footer->setBackgroundColor(Constants::Colors::alabasterColor());
    m_tableView->setTableFooterView(footer);
    m_tableView->setContentInset(platform::EdgeInsets { 0, 0, UITableViewExtension::bottomInset, 0 });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

void SavedSearchesTableViewController::configureNewSearchButton()
{
    m_newSearchButton->icon = UIImage::named(QStringLiteral("plus_white"));
    m_newSearchButton->setFrame(QRectF(0, 0, UIConstants::FloatingButton::Height, UIConstants::FloatingButton::Height));
    UIConstants::FloatingButton::Setup(m_newSearchButton);
}

void SavedSearchesTableViewController::setSearchForms(const QList<std::shared_ptr<ShortSavedSearch>>& searchForms)
{
    m_searchForms = searchForms;
    if (m_tableView)
        m_tableView->reloadData();
    if (m_searchForms.isEmpty())
        showEmptyScreen();
    else
        hideEmptyScreen();
}

// ---- Loading

void SavedSearchesTableViewController::fetchSavedSearches()
{
    UITableViewExtension::showFooterLoadingSpinner(m_tableView, true);
    ++m_outstandingLists;
    fetchPage(1, {});
}

void SavedSearchesTableViewController::fetchPage(int page, QList<std::shared_ptr<ShortSavedSearch>> collected)
{
    QPointer<SavedSearchesTableViewController> self(this);
    APIClient::sharedClient().requestListSavedSearches(
        page, [self, page, collected](APIResponse<SavedSearchListResult> response) mutable {
            if (!self)
                return;
            const SavedSearchListResult* result = response.valueIfSuccess();
            if (!result) {
                self->listDidFail(response.isError() ? response.error() : platform::Error());
                return;
            }
            collected.append(result->listModels());
            // A full page may have more behind it; "total" is not read, since the service has used it
            // for a count of searches and of pages alike.
            if (result->listModels().size() >= SavedSearchListResult::pageSize) {
                self->fetchPage(page + 1, std::move(collected));
                return;
            }
            self->m_outstandingLists = std::max(0, self->m_outstandingLists - 1);
            UITableViewExtension::showFooterLoadingSpinner(self->m_tableView, false);
            self->setSearchForms(collected);
        });
}

void SavedSearchesTableViewController::listDidFail(const platform::Error& error)
{
    m_outstandingLists = std::max(0, m_outstandingLists - 1);
    UITableViewExtension::showFooterLoadingSpinner(m_tableView, false);
    // The rows on show stay: a failed request says nothing about what the user has saved. The first
    // appearance asks twice; one alert is enough for both.
    if (m_loadFailureShown)
        return;
    m_loadFailureShown = true;
    QPointer<SavedSearchesTableViewController> self(this);
    ViewControllerExtension::presentLoadFailureAlert(this, QStringLiteral("Unable to load"), Constants::loadFailureMessage(error),
        [self] {
            if (!self)
                return;
            self->m_loadFailureShown = false;
            self->fetchSavedSearches();
        },
        [self] {
            if (self)
                self->m_loadFailureShown = false;
        });
}

// ---- Empty state

void SavedSearchesTableViewController::showEmptyScreen()
{
    platform::View* root = view();
    const QRectF bounds = root->bounds();
    if (!m_emptyScreen) {
        m_emptyScreen = EmptyScreen::instanceFromNibWithType(EmptyScreenType::savedSearch, this, bounds,
            QPointF(bounds.center().x(), bounds.center().y() - 64));
    }
    m_emptyScreen->updatePlacement(bounds);
    root->addSubview(m_emptyScreen);
    m_emptyScreen->raise();
    bringInternetWarningToFront();
}

void SavedSearchesTableViewController::hideEmptyScreen()
{
    if (m_emptyScreen)
        m_emptyScreen->removeFromSuperview();
}

void SavedSearchesTableViewController::buttonTapped(EmptyScreen*)
{
    dismiss();
}

// ---- Table

int SavedSearchesTableViewController::numberOfRows(platform::TableView*, int)
{
    return int(m_searchForms.size());
}

platform::TableViewCell* SavedSearchesTableViewController::cellForRow(
    platform::TableView* tableView, const platform::IndexPath& path)
{
    platform::TableViewCell* cell = tableView->dequeueReusableCell(SavedSearchsCellReuseIdentifier, path);
    auto* row = qobject_cast<SavedSearchTableViewCell*>(cell);
    if (!row || path.row < 0 || path.row >= m_searchForms.size())
        return cell ? cell : new platform::TableViewCell;
    row->configureFor(*m_searchForms.at(path.row), m_dateFormatter);
    row->delegate = this;
    return row;
}

qreal SavedSearchesTableViewController::heightForRow(platform::TableView*, const platform::IndexPath&)
{
    return SavedSearchTableViewCell::rowHeight;
}

std::optional<platform::IndexPath> SavedSearchesTableViewController::willSelectRow(
    platform::TableView* tableView, const platform::IndexPath& path)
{
    // A tap on the bell switches alerts; it does not also open the search.
    auto* row = qobject_cast<SavedSearchTableViewCell*>(tableView->cellForRow(path));
    if (row && row->isTouchingAlertButton())
        return std::nullopt;
    return path;
}

void SavedSearchesTableViewController::didSelectRow(platform::TableView* tableView, const platform::IndexPath& path)
{
    tableView->deselectRow(path, true);
    openSavedSearch(path.row);
}

QList<platform::SwipeAction> SavedSearchesTableViewController::trailingSwipeActions(
    platform::TableView*, const platform::IndexPath&)
{
    platform::SwipeAction remove;
    remove.style = platform::SwipeAction::Style::normal;
    remove.title = deleteActionTitle;
    remove.patternImage = UIImage::named(QStringLiteral("swipe_delete_67")).value_or(QImage());
    remove.backgroundColor = Constants::Colors::SwipeDeleteColor();
    QPointer<SavedSearchesTableViewController> self(this);
    remove.handler = [self](const platform::SwipeAction&, platform::IndexPath path, std::function<void(bool)> done) {
        if (self)
            self->askBeforeDeleting(path.row);
        if (done)
            done(true);
    };
    return { remove };
}

// ---- Opening

void SavedSearchesTableViewController::openSavedSearch(int row)
{
    if (row < 0 || row >= m_searchForms.size())
        return;
    const qint64 searchId = m_searchForms.at(row)->searchId();
    QPointer<SavedSearchesTableViewController> self(this);
    askBeforeLeavingCurrentSearch([self, searchId] {
        if (self)
            self->loadSavedSearch(searchId);
    });
}

void SavedSearchesTableViewController::loadSavedSearch(qint64 searchId)
{
    // No progress indicator and no guard against a second tap: each tap's answer is handled in full.
    QPointer<SavedSearchesTableViewController> self(this);
    APIClient::sharedClient().requestGetSearchModelForSearchId(
        searchId, [self](APIResponse<std::shared_ptr<SearchModel>> response) {
            if (!self)
                return;
            const std::shared_ptr<SearchModel>* loaded = response.valueIfSuccess();
            if (!loaded || !*loaded) {
                // A refusal says why; an answer that held no search has nothing to tell.
                ViewControllerExtension::presentConnectionErrorNotification(
                    self, response.isError() ? response.error() : platform::Error());
                return;
            }
            const std::shared_ptr<SearchModel> model = *loaded;
            model->setIsModified(false);
            if (SavedSearchDelegate* host = self->delegate.get()) {
                host->didLoadSavedSearch(model);
                if (self && onPhone())
                    self->dismiss();
            } else if (DeviceManager::sharedInstance().iPad()) {
                if (const std::shared_ptr<Region> region = Region::sharedInstance())
                    region->updateRegionForSearchModel(*model);
                self->dismissVC(false, model);
            }
        });
}

void SavedSearchesTableViewController::dismissVC(
    bool asDirty, std::shared_ptr<SearchModel> searchModel, std::function<void(bool)> completion)
{
    QPointer<SavedSearchesTableViewController> self(this);
    // The shell loads it as a clean search whatever the caller says: it was just loaded or made.
    NavigationManager::sharedInstance().didDefineSearchModel(
        searchModel, false, [self, asDirty, searchModel, completion](bool defined) {
            if (!self)
                return;
            if (!defined) {
                self->dismissDidFail(asDirty, searchModel, completion);
                return;
            }
            SearchModelManager& manager = SearchModelManager::sharedManager();
            manager.currentSearchIsUnnamed = false;
            manager.currentSearchState = SearchState::clean;
            NavigationManager& navigation = NavigationManager::sharedInstance();
            navigation.didLoadSearchWithName(searchModel->name().value_or(QStringLiteral("MY NEW SEARCH")), false);
            navigation.searchInterfaceWillDisappear();
            manager.updateCurrentSearch(searchModel);
            if (completion)
                completion(true);
            if (self)
                self->dismiss();
        });
}

void SavedSearchesTableViewController::dismissDidFail(
    bool isDirty, std::shared_ptr<SearchModel> searchModel, std::function<void(bool)> completion)
{
    if (onPhone())
        return;
    QPointer<SavedSearchesTableViewController> self(this);
    // Retry hands the same search over again; it is not loaded anew. The hand-over asks nothing of the
    // service: it fails only when the shell has no history to go home to.
    NavigationManager::sharedInstance().shouldPresentFailureAlert(
        Constants::noAnswer(),
        [self, isDirty, searchModel, completion] {
            if (self)
                self->dismissVC(isDirty, searchModel, completion);
        },
        std::nullopt,
        [completion] {
            if (completion)
                completion(false);
        });
}

// ---- New search

bool SavedSearchesTableViewController::canCreateNewSearch() const
{
    const SavedSearchDelegate* host = delegate.get();
    return (host && !host->performingSearch()) || DeviceManager::sharedInstance().iPad();
}

void SavedSearchesTableViewController::followHostsSearch()
{
    if (SavedSearchDelegate* host = delegate.get()) {
        QPointer<SavedSearchesTableViewController> self(this);
        host->observePerformingSearch([self] {
            if (self)
                self->updateNewSearchButton();
        });
    }
    updateNewSearchButton();
}

void SavedSearchesTableViewController::updateNewSearchButton()
{
    // A button that would do nothing when pressed is drawn disabled, and enabled again once it can act.
    if (m_newSearchButton)
        m_newSearchButton->setEnabled(canCreateNewSearch());
}

void SavedSearchesTableViewController::createNewSearch(QObject*)
{
    if (currentlyOffline()) {
        present(Constants::NoConnectivityAlert(), true);
        return;
    }
    QPointer<SavedSearchesTableViewController> self(this);
    askBeforeLeavingCurrentSearch([self] {
        if (self)
            self->startNewSearch();
    });
}

void SavedSearchesTableViewController::startNewSearch()
{
    SavedSearchDelegate* host = delegate.get();
    if (host && !host->performingSearch()) {
        QPointer<SavedSearchesTableViewController> self(this);
        host->createNewSearch([self](bool created, const platform::Error& failure) {
            if (!self)
                return;
            if (created)
                self->cancel();
            else
                self->present(Constants::FailureAlert(failure), true);
        });
        return;
    }
    if (!DeviceManager::sharedInstance().iPad())
        return;
    QPointer<SavedSearchesTableViewController> self(this);
    SearchModelManager::sharedManager().generateNewDefaultSearch([self](std::shared_ptr<SearchModel> search,
                                                                     const platform::Error& failure) {
        if (!self)
            return;
        if (!search) {
            self->present(Constants::FailureAlert(failure), true);
            return;
        }
        self->dismissVC(false, search, [](bool defined) {
            if (defined)
                SearchModelManager::sharedManager().currentSearchIsUnnamed = true;
        });
    });
}

// ---- Leaving a search with unsaved changes

bool SavedSearchesTableViewController::currentSearchHasUnsavedChanges()
{
    const SearchModelManager& manager = SearchModelManager::sharedManager();
    return manager.currentSearch() && manager.currentSearchState == SearchState::dirty;
}

void SavedSearchesTableViewController::askBeforeLeavingCurrentSearch(std::function<void()> leave)
{
    // What the search shows but has not stored (its criteria, a boundary, its charts added, removed or
    // reordered) would be gone once another search takes its place: the user says first what becomes of it.
    if (!currentSearchHasUnsavedChanges()) {
        leave();
        return;
    }
    QPointer<SavedSearchesTableViewController> self(this);
    ViewControllerExtension::presentSaveChangesQuestion(
        this,
        [self, leave] {
            if (self)
                self->saveCurrentSearchThen(leave);
        },
        leave, true);
}

std::optional<QList<ChartSelectionElement>> SavedSearchesTableViewController::chartsOfTheShell() const
{
    if (auto* root = dynamic_cast<iPhoneRootViewController*>(delegate.get()))
        return root->allCurrentCharts;
    return NavigationManager::sharedInstance().allCurrentCharts();
}

void SavedSearchesTableViewController::saveCurrentSearchThen(std::function<void()> leave)
{
    SearchModelManager& manager = SearchModelManager::sharedManager();
    const std::shared_ptr<SearchModel> search = manager.currentSearch();
    if (!search)
        return;
    if (manager.currentSearchIsUnnamed || !search->name()) {
        // A search never saved needs its name first: the shell's own saving asks for it, as its SAVE does,
        // and the search stays the current one until the user picks another.
        nameCurrentSearch();
        return;
    }
    const std::optional<QList<ChartSelectionElement>> charts
        = SearchTableViewController::ChartsForOverwrite(*search, chartsOfTheShell());
    QPointer<SavedSearchesTableViewController> self(this);
    SearchTableViewController::OverwriteSearchModel(search, charts, [self, search, leave](bool ok, const platform::Error& failure) {
        if (!self)
            return;
        if (!ok) {
            // Nothing is left unsaved behind the user's back: the search stays, changes and all.
            self->present(Constants::FailureAlert(failure), true);
            return;
        }
        SearchModelManager& searches = SearchModelManager::sharedManager();
        if (searches.awaitsReport(*search))
            searches.savedSearchAwaitingReport.reset();
        search->setIsModified(false);
        searches.currentSearchState = SearchState::clean;
        leave();
    });
}

void SavedSearchesTableViewController::nameCurrentSearch()
{
    if (auto* root = dynamic_cast<iPhoneRootViewController*>(delegate.get())) {
        QPointer<iPhoneRootViewController> shell(root);
        if (platform::ViewController* presenter = presentingViewController()) {
            presenter->dismiss(true, [shell] {
                if (shell)
                    shell->saveButtonTouched();
            });
            return;
        }
        root->saveButtonTouched();
        return;
    }
    if (onPhone())
        return;
    dismiss();
    if (iPadContainerViewController* container = NavigationManager::sharedInstance().iPadContainer())
        container->saveButtonTouched();
}

// ---- Deleting

AlertController* SavedSearchesTableViewController::askBeforeDeleting(int row)
{
    if (row < 0 || row >= m_searchForms.size())
        return nullptr;
    // A deletion cannot be taken back (its criteria, its charts and its alerts go with it): asked first, as a
    // discussion's, a client's and a tag's are.
    const qint64 searchId = m_searchForms.at(row)->searchId();
    const QString name = m_searchForms.at(row)->name().value_or(QString()).trimmed();
    auto* alert = new AlertController(QStringLiteral("Delete this saved search?"), std::nullopt, AlertControllerStyle::alert);
    alert->setVisualStyle(DeviceManager::sharedInstance().AlertVisualStyle());
    // Its name as it was saved, in its own letters.
    alert->setMessage(name.isEmpty() ? platform::text::toUpper(QStringLiteral("Its criteria, charts and alerts go with it."))
                                     : QStringLiteral("\u201C%1\u201D").arg(name) + u'\n'
            + platform::text::toUpper(QStringLiteral("Its criteria, charts and alerts go with it.")));
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("CANCEL"), AlertActionStyle::normal));
    QPointer<SavedSearchesTableViewController> self(this);
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("DELETE"), AlertActionStyle::destructive, [self, searchId](AlertAction&) {
        if (!self)
            return;
        const int now = self->rowOf(searchId);
        if (now >= 0)
            self->deleteSavedSearch(now);
    }));
    alert->setActionLayout(ActionLayout::automatic);
    present(alert, true);
    return alert;
}

void SavedSearchesTableViewController::deleteSavedSearch(int row)
{
    if (row < 0 || row >= m_searchForms.size())
        return;
    const qint64 searchId = m_searchForms.at(row)->searchId();
    QPointer<SavedSearchesTableViewController> self(this);
    APIClient::sharedClient().requestDeleteSearch(searchId, [self, searchId](APIResponse<bool> response) {
        if (!self)
            return;
        if (!response.isSuccess()) {
            ViewControllerExtension::presentConnectionErrorNotification(self, response.error());
            return;
        }
        // The current search is no longer saved, whether or not it has changes since: its host must not
        // save them over a search that is gone.
        const std::shared_ptr<SearchModel> current = SearchModelManager::sharedManager().currentSearchModel();
        if (current && current->searchId() == searchId) {
            if (SavedSearchDelegate* host = self->delegate.get())
                host->didDeleteCurrentSearch();
        }
        if (self)
            self->removeSearch(searchId);
    });
}

int SavedSearchesTableViewController::rowOf(qint64 searchId) const
{
    for (int i = 0; i < m_searchForms.size(); ++i) {
        if (m_searchForms.at(i)->searchId() == searchId)
            return i;
    }
    return -1;
}

void SavedSearchesTableViewController::removeSearch(qint64 searchId)
{
    // By identifier: the list may have been loaded anew since the swipe. A search no longer listed is
    // left alone.
    const int row = rowOf(searchId);
    if (row < 0)
        return;
    m_tableView->beginUpdates();
    m_searchForms.removeAt(row);
    m_tableView->deleteRows({ platform::IndexPath { 0, row } }, platform::TableView::RowAnimation::fade);
    m_tableView->endUpdates();
    // The row deletion stands in for the reload of the list-change step.
    if (m_searchForms.isEmpty())
        showEmptyScreen();
    else
        hideEmptyScreen();
}

// ---- Alert switch

void SavedSearchesTableViewController::savedSearchTableViewCell(SavedSearchTableViewCell* cell, bool alertIconTapped)
{
    const std::optional<platform::IndexPath> path = m_tableView ? m_tableView->indexPathForCell(cell) : std::nullopt;
    if (!path || path->row < 0 || path->row >= m_searchForms.size())
        return;
    const qint64 searchId = m_searchForms.at(path->row)->searchId();
    QPointer<SavedSearchesTableViewController> self(this);
    APIClient::sharedClient().setSavedSearchAlertStatus(
        searchId, alertIconTapped, [self, searchId](APIResponse<bool> response) {
            if (!self)
                return;
            const bool* alert = response.valueIfSuccess();
            if (!alert) {
                ViewControllerExtension::presentLoadFailureAlert(
                    self, QStringLiteral("Unable to load"), Constants::loadFailureMessage(response.failure()));
                return;
            }
            const int row = self->rowOf(searchId);
            if (row < 0)
                return;
            // What the service says it now does, not the opposite of what the bell showed.
            self->m_searchForms.at(row)->setGeneratesAlerts(*alert);
            self->m_tableView->reloadRows({ platform::IndexPath { 0, row } }, platform::TableView::RowAnimation::fade);
        });
}

// ---- Closing

void SavedSearchesTableViewController::cancel(QObject*)
{
    dismiss();
}

void SavedSearchesTableViewController::dismiss()
{
    if (onPhone()) {
        if (platform::ViewController* presenter = presentingViewController())
            presenter->dismiss(true);
        return;
    }
    NavigationManager::sharedInstance().didDismissModal();
}
