// Saving the form's search as a new saved search or over the one it came from, with the host's
// market-report charts as its report; the keyboard; the embedded name input.
#include "Veltmoor/Search/SearchTableViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/VLVisualStyle.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/VLVisualStyle.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Extension/Responder.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/DeviceReachability.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/CircleButton.h"
#include "platform/core/Dispatch.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"

#include <QPointer>

namespace {

using Group = std::shared_ptr<platform::DispatchGroup>;
using Flag = std::shared_ptr<SearchTableViewController::SaveOutcome>;

// Every call of a save enters the group before it is sent and leaves once its answer is handled; any
// error or false answer fails the whole save.
bool succeeded(const APIResponse<bool>& response)
{
    return response.isSuccess() && response.value();
}

// One tile per chart, at its place in the list; all of them go out together.
void addCharts(const Group& group, const Flag& ok, const QString& reportID, const QList<ChartSelectionElement>& charts)
{
    for (int position = 0; position < charts.size(); ++position) {
        group->enter();
        APIClient::sharedClient().addChartToSearchModel(
            charts[position], reportID, position, [group, ok](APIResponse<bool> response) {
                if (!succeeded(response))
                    ok->fail(response);
                group->leave();
            });
    }
}

void writeChosenNeighborhoods(SearchTableViewController* form)
{
    if (const std::shared_ptr<Region> region = Region::sharedInstance())
        form->didEnterSearchWithNeighborhoods(region->selectedNeighborhoodRefIDs());
}

} // namespace

void SearchTableViewController::beginSaving(const std::shared_ptr<SearchModel>& current, bool asNew)
{
    if (current)
        setModel(current->copy());
    // The form shows no criteria while it saves: its bar says what it is for.
    navigationItem()->setTitle(QStringLiteral("SAVE SEARCH"));
    // Each time the form is about to show: no rows, no apply button and no save button (loading the
    // view would bring that button back).
    viewWillAppearClosure = [](SearchTableViewController* form) {
        form->tableView()->setHidden(true);
        form->applyButton()->setHidden(true);
        form->showSaveBarButton(false);
    };
    cancelSavingSearchClosure = [](SearchTableViewController* form) { form->dismissForm(); };
    showSaveBarButton(false);
    if (asNew)
        requestSaveCurrentSearchAsNewSearch();
    else
        saveButtonTouched();
}

void SearchTableViewController::enableSaveButton()
{
    if (platform::BarButtonItem* save = navigationItem()->rightBarButtonItem())
        save->setEnabled(true);
}

std::optional<QList<ChartSelectionElement>> SearchTableViewController::hostCharts() const
{
    if (DeviceManager::sharedInstance().iPhone())
        return rootViewController ? rootViewController->allCurrentCharts : std::nullopt;
    return NavigationManager::sharedInstance().allCurrentCharts();
}

void SearchTableViewController::saveButtonTouched()
{
    if (platform::BarButtonItem* save = navigationItem()->rightBarButtonItem())
        save->setEnabled(false);
    if (SearchModelManager::sharedManager().currentSearchIsUnnamed)
        requestSaveCurrentSearchAsNewSearch();
    else
        presentSavePrompt();
}

AlertController* SearchTableViewController::SavePrompt(
    const SearchModel* search, std::function<void()> overwrite, std::function<void()> saveAs, std::function<void()> cancel)
{
    auto* prompt = new AlertController(QStringLiteral("SAVE SEARCH"), QString(), AlertControllerStyle::alert);
    prompt->setVisualStyle(DeviceManager::sharedInstance().AlertVisualStyle());
    prompt->addAction(std::make_shared<AlertAction>(
        QStringLiteral("OVERWRITE"), AlertActionStyle::preferred, [overwrite](AlertAction&) {
            if (overwrite)
                overwrite();
        }));
    // A search saved under its new name whose report failed is completed by OVERWRITE; a second save-as
    // would copy it once more.
    if (!search || !SearchModelManager::sharedManager().awaitsReport(*search)) {
        prompt->addAction(
            std::make_shared<AlertAction>(QStringLiteral("SAVE AS..."), AlertActionStyle::normal, [saveAs](AlertAction&) {
                if (saveAs)
                    saveAs();
            }));
    }
    prompt->addAction(std::make_shared<AlertAction>(
        QStringLiteral("CANCEL"), AlertActionStyle::destructive, [cancel](AlertAction&) {
            if (cancel)
                cancel();
        }));
    return prompt;
}

std::optional<QList<ChartSelectionElement>> SearchTableViewController::ChartsForOverwrite(
    const SearchModel& search, std::optional<QList<ChartSelectionElement>> hostCharts)
{
    // Completing a save-as whose report failed makes (or refills) that report, with no charts when the
    // host has none, as the save-as did.
    if (!hostCharts && SearchModelManager::sharedManager().awaitsReport(search))
        return QList<ChartSelectionElement>();
    return hostCharts;
}

void SearchTableViewController::presentSavePrompt()
{
    QPointer<SearchTableViewController> self(this);
    AlertController* prompt = SavePrompt(
        m_viewModel.searchModel().get(),
        [self] {
            if (self)
                self->overwriteCurrentSearchAndDismiss();
        },
        [self] {
            if (self)
                self->requestSaveCurrentSearchAsNewSearch();
        },
        [self] {
            if (!self)
                return;
            self->enableSaveButton();
            if (!DeviceManager::sharedInstance().iPhone() && self->cancelSavingSearchClosure)
                self->cancelSavingSearchClosure(self);
        });
    platform::ViewController::present(prompt, true);
}

TextInputViewController* SearchTableViewController::requestSaveCurrentSearchAsNewSearch()
{
    // A refused save leaves the SAVE button usable.
    if (!DeviceReachability::isOnline()) {
        ViewControllerExtension::presentConnectionErrorNotification(this);
        enableSaveButton();
        return nullptr;
    }
    if (UserManager::sharedManager().currentUserRole() == Role::Unknown) {
        // The tablet's save sheet shows nothing but this question: it goes with the answer, never left empty.
        QPointer<SearchTableViewController> self(this);
        ViewControllerExtension::loginPrompt(this, QStringLiteral("Please log in to save search filters."), [self] {
            if (self && !DeviceManager::sharedInstance().iPhone() && self->cancelSavingSearchClosure)
                self->cancelSavingSearchClosure(self);
        });
        enableSaveButton();
        return nullptr;
    }
    auto* input = new TextInputViewController;
    if (!DeviceManager::sharedInstance().iPhone())
        input->presentedInModal = false;
    input->emptySaveErrorMessage = QStringLiteral("Please name your search.");
    input->setDelegate(this);
    addChild(input);
    view()->addSubview(input->view());
    input->view()->setFrame(view()->bounds());
    input->view()->raise();
    input->didMove(this);
    m_textInputViewController = input;
    return input;
}

std::shared_ptr<platform::DispatchGroup> SearchTableViewController::saveCurrentSearchAsNewSearch()
{
    const std::shared_ptr<SearchModel> search = m_viewModel.searchModel();
    if (!search) {
        fetchSearchModel();
        return nullptr;
    }
    auto group = std::make_shared<platform::DispatchGroup>();
    Flag ok = std::make_shared<SaveOutcome>();
    auto stateSaved = std::make_shared<bool>(false);
    writeChosenNeighborhoods(this);
    // What a save that stores nothing puts back.
    const auto sortBefore = search->sort();
    search->setSort(SearchModelManager::sharedManager().currentSort());
    const std::optional<QList<ChartSelectionElement>> charts = hostCharts();
    SaveSearchModelAsNew(search, charts, group, ok, stateSaved);
    QPointer<SearchTableViewController> self(this);
    group->notify([self, ok, stateSaved, search, sortBefore] {
        if (!self)
            return;
        const std::optional<QString> name = search->name();
        auto showName = [self, name](bool taken) {
            SavedSearchBarManager* manager = self ? self->savedSearchBarManager() : nullptr;
            if (taken && manager && name)
                manager->didLoadSearchWithName(*name, true);
        };
        SearchModelManager& manager = SearchModelManager::sharedManager();
        if (ok->ok) {
            manager.savedSearchAwaitingReport.reset();
            search->setIsModified(false);
            self->nameStored(search);
            self->dismiss(false, [showName](bool taken) {
                showName(taken);
                if (taken)
                    SearchModelManager::sharedManager().currentSearchState = SearchState::clean;
            });
            return;
        }
        if (*stateSaved) {
            // The saved search exists without all of its report: the form closes as after a save, but the
            // search stays modified, so saving again (OVERWRITE) completes the report instead of copying
            // the search a second time.
            manager.savedSearchAwaitingReport = search->searchId();
            self->nameStored(search);
            self->presentSaveFailure(ok->failure, true);
            self->dismiss(true, showName);
            return;
        }
        self->saveFailed(search, sortBefore, ok->failure);
    });
    return group;
}

void SearchTableViewController::SaveSearchModelAsNew(std::shared_ptr<SearchModel> search,
    const std::optional<QList<ChartSelectionElement>>& charts, std::shared_ptr<platform::DispatchGroup> group,
    std::shared_ptr<SaveOutcome> ok, std::shared_ptr<bool> stateSaved)
{
    // The saved search, then its report, then every tile at once; the search takes its new id only
    // once the saved search exists.
    group->enter();
    APIClient::sharedClient().saveSearchStateAsNewSearch(search->searchId(), *search,
        [group, ok, stateSaved, search, charts](APIResponse<qint64> response) {
            if (!response.isSuccess()) {
                ok->fail(response);
            } else {
                *stateSaved = true;
                search->searchId() = response.value();
                if (const std::optional<QString> name = search->name()) {
                    group->enter();
                    APIClient::sharedClient().createVisualReportForSearchModelWithName(
                        search, *name, [group, ok, search, charts](APIResponse<bool> report) {
                            if (!succeeded(report))
                                ok->fail(report);
                            else if (search->visualReportID() && charts && !charts->isEmpty())
                                addCharts(group, ok, *search->visualReportID(), *charts);
                            group->leave();
                        });
                }
            }
            group->leave();
        });
}

void SearchTableViewController::nameStored(const std::shared_ptr<SearchModel>& search)
{
    const bool named = m_nameBeforeNaming.has_value();
    m_nameBeforeNaming.reset();
    // The tablet's bar takes a name the user gave once the service holds it, without the save button.
    if (named && !DeviceManager::sharedInstance().iPhone() && search->name())
        NavigationManager::sharedInstance().didLoadSearchWithName(*search->name(), false);
}

void SearchTableViewController::saveFailed(const std::shared_ptr<SearchModel>& search,
    const std::optional<PropertySortingKey>& sortBefore, const platform::Error& failure)
{
    // Nothing was stored: the search is as it was before the save, and SAVE can be tried again.
    search->setSort(sortBefore);
    if (m_nameBeforeNaming)
        search->name() = *m_nameBeforeNaming;
    m_nameBeforeNaming.reset();
    enableSaveButton();
    presentSaveFailure(failure, false);
}

void SearchTableViewController::presentSaveFailure(const platform::Error& failure, bool formCloses)
{
    // A form that closes leaves the alert to the screen under it on the phone.
    if (formCloses && DeviceManager::sharedInstance().iPhone() && rootViewController) {
        rootViewController->presentAfterSearchView(Constants::FailureAlert(failure));
        return;
    }
    platform::ViewController::present(Constants::FailureAlert(failure), true);
}

std::shared_ptr<platform::DispatchGroup> SearchTableViewController::OverwriteSearchModel(
    std::shared_ptr<SearchModel> model, const std::optional<QList<ChartSelectionElement>>& withCharts,
    std::function<void(bool ok, const platform::Error& failure)> completionHandler)
{
    auto group = std::make_shared<platform::DispatchGroup>();
    Flag ok = std::make_shared<SaveOutcome>();
    if (!model) {
        group->notify([completionHandler] {
            if (completionHandler)
                completionHandler(false, platform::Error());
        });
        return group;
    }
    model->setSort(SearchModelManager::sharedManager().currentSort());
    // The report belongs to the saved state, which the PUT stores first (a search named just now
    // becomes a saved one only then): the report's calls follow the PUT's answer.
    auto replaceCharts = [group, ok, model, withCharts] {
        if (!withCharts)
            return;
        const QList<ChartSelectionElement> charts = *withCharts;
        // The search's own report decides: an existing one is emptied and refilled, else one is made.
        if (const std::optional<QString> reportID = model->visualReportID()) {
            group->enter();
            APIClient::sharedClient().clearChartsFromSearchModel(
                *reportID, [group, ok, reportID, charts](APIResponse<bool> response) {
                    if (!succeeded(response))
                        ok->fail(response);
                    else
                        addCharts(group, ok, *reportID, charts);
                    group->leave();
                });
        } else if (const std::optional<QString> name = model->name()) {
            group->enter();
            APIClient::sharedClient().createVisualReportForSearchModelWithName(
                model, *name, [group, ok, model, charts](APIResponse<bool> response) {
                    if (!succeeded(response))
                        ok->fail(response);
                    else if (const std::optional<QString> created = model->visualReportID())
                        addCharts(group, ok, *created, charts);
                    group->leave();
                });
        }
    };
    group->enter();
    APIClient::sharedClient().overwriteSearchStateWithID(
        model->searchId(), *model, [group, ok, replaceCharts](APIResponse<bool> response) {
            if (!response.isSuccess())
                ok->fail(response);
            else
                replaceCharts();
            group->leave();
        });
    group->notify([ok, completionHandler] {
        if (completionHandler)
            completionHandler(ok->ok, ok->failure);
    });
    return group;
}

void SearchTableViewController::overwriteCurrentSearchAndDismiss()
{
    const std::shared_ptr<SearchModel> search = m_viewModel.searchModel();
    if (!search) {
        fetchSearchModel();
        return;
    }
    writeChosenNeighborhoods(this);
    const auto sortBefore = search->sort();
    const std::optional<QList<ChartSelectionElement>> charts = ChartsForOverwrite(*search, hostCharts());
    QPointer<SearchTableViewController> self(this);
    OverwriteSearchModel(search, charts, [self, search, sortBefore](bool ok, const platform::Error& failure) {
        if (!self)
            return;
        if (!ok) {
            self->saveFailed(search, sortBefore, failure);
            return;
        }
        if (SearchModelManager::sharedManager().awaitsReport(*search))
            SearchModelManager::sharedManager().savedSearchAwaitingReport.reset();
        search->setIsModified(false);
        self->nameStored(search);
        self->dismiss(false, [self, search](bool taken) {
            if (!taken)
                return;
            SearchModelManager& manager = SearchModelManager::sharedManager();
            if (manager.currentSearchIsUnnamed)
                manager.currentSearchIsUnnamed = false;
            manager.currentSearchState = SearchState::clean;
            // The bar names the search only once it is stored under that name.
            SavedSearchBarManager* bar = self ? self->savedSearchBarManager() : nullptr;
            if (bar && search->name())
                bar->didLoadSearchWithName(*search->name(), true);
        });
    });
}

void SearchTableViewController::textInputViewController(
    TextInputViewController*, const QString& title, const std::optional<QString>&)
{
    enableSaveButton();
    if (const std::shared_ptr<SearchModel>& search = m_viewModel.searchModel()) {
        m_nameBeforeNaming = search->name();
        search->name() = title;
    }
    // The bar shows the name once the save has stored it (a failed save gives the old name back).
    if (SearchModelManager::sharedManager().currentSearchIsUnnamed) {
        overwriteCurrentSearchAndDismiss();
    } else {
        saveCurrentSearchAsNewSearch();
    }
    removeTextInputViewController();
}

void SearchTableViewController::textInputViewControllerCancelButtonTapped(TextInputViewController*)
{
    if (!DeviceManager::sharedInstance().iPhone() && cancelSavingSearchClosure)
        cancelSavingSearchClosure(this);
    enableSaveButton();
    removeTextInputViewController();
}

void SearchTableViewController::removeTextInputViewController()
{
    if (TextInputViewController* input = m_textInputViewController) {
        input->removeFromParent();
        input->view()->setParent(nullptr);
        input->deleteLater();
    }
    m_textInputViewController = nullptr;
}

void SearchTableViewController::configureNotifications()
{
    // Heard only while this form stands whole: the keyboard may go down while the form is torn down.
    QPointer<SearchTableViewController> self(this);
    m_keyboardObservers.push_back(platform::Keyboard::observe(
        view(),
        [self](const platform::KeyboardTransition& change) {
            if (!self)
                return;
            // The keyboard's going is heard twice, as the hide and as a change of frame to below the screen, whose
            // frame is still as tall as the keys: both give the inset back, whichever comes last.
            self->adjustForKeyboard(change.hides() ? platform::Keyboard::willHideNotification : change.name, change.userInfo);
            if (change.name == platform::Keyboard::willChangeFrameNotification)
                self->keyboardWillChangeFrame(change.userInfo);
        },
        { platform::Keyboard::willHideNotification, platform::Keyboard::willChangeFrameNotification }));
}

QRectF SearchTableViewController::keyboardHeight(const QVariantMap& userInfo)
{
    const QRectF end = userInfo.value(platform::Keyboard::frameEndKey).toRectF();
    return view()->window() ? view()->convertRectFrom(end, view()->window()) : end;
}

std::optional<platform::IndexPath> SearchTableViewController::rowOfEditedField() const
{
    // Only a field of this form's rows: the keyboard also comes up for the name prompt laid over the form, or
    // for another screen's field.
    auto* field = m_tableView ? qobject_cast<platform::TextField*>(platform::Keyboard::responderIn(m_tableView))
                              : nullptr;
    if (!field)
        return std::nullopt;
    return m_tableView->indexPathForRow(m_tableView->contentView()->convertPointFrom(QPointF(0, 0), field));
}

double SearchTableViewController::minMaxKeyboardOffset() const
{
    const std::optional<platform::IndexPath> path = rowOfEditedField();
    if (!path)
        return 0;
    auto* cell = dynamic_cast<MinMaxTableViewCell*>(m_tableView->cellForRow(*path));
    return cell && cell->includeUnknownSelector ? cell->keyboardHeightOffset() : 0;
}

void SearchTableViewController::adjustForKeyboard(const QString& notificationName, const QVariantMap& userInfo)
{
    if (!m_tableView)
        return;
    if (DeviceManager::sharedInstance().iPhone()) {
        platform::EdgeInsets insets;
        if (notificationName != platform::Keyboard::willHideNotification) {
            const double height = keyboardHeight(userInfo).height();
            insets.bottom = height == 260 ? 260 + minMaxKeyboardOffset() : height;
        }
        m_tableView->setContentInset(insets);
        m_tableView->setScrollIndicatorInsets(insets);
        // The row being edited stands whole above the keyboard and its bar, with the message under its fields.
        if (notificationName != platform::Keyboard::willHideNotification) {
            if (const std::optional<platform::IndexPath> path = rowOfEditedField())
                m_tableView->scrollToRow(*path, platform::TableView::ScrollPosition::none, true);
        }
        return;
    }
    // The tablet's number pad: a field it leaves in sight stays where it is, under the pointer (brought to the
    // top, the form jumped and the next click, aimed at the maximum beside the minimum, landed on the bedrooms'
    // range below); one the pad would cover is brought to the top of the form as it moves up.
    if (notificationName == platform::Keyboard::willHideNotification
        || editedFieldClearOf(userInfo.value(platform::Keyboard::frameEndKey).toRectF()))
        return;
    if (const std::optional<platform::IndexPath> path = rowOfEditedField())
        m_tableView->scrollToRow(*path, platform::TableView::ScrollPosition::top, true);
}

bool SearchTableViewController::editedFieldClearOf(const QRectF& keyboard) const
{
    auto* field = m_tableView ? qobject_cast<platform::TextField*>(platform::Keyboard::responderIn(m_tableView))
                              : nullptr;
    if (!field || !field->isVisible() || keyboard.isEmpty())
        return false;
    QWidget* top = field->window();
    const QRect shown = QRect(field->mapTo(top, QPoint(0, 0)), field->size());
    // The part of the table the form shows: a field scrolled under its edge is not in sight.
    const QRect list = QRect(m_tableView->mapTo(top, QPoint(0, 0)), m_tableView->size());
    return list.contains(shown) && shown.bottom() + UIConstants::iPad::Modal::MinVerticalInset <= keyboard.top();
}

void SearchTableViewController::keyboardWillChangeFrame(const QVariantMap& userInfo)
{
    if (DeviceManager::sharedInstance().iPhone())
        return;
    const QVariant end = userInfo.value(platform::Keyboard::frameEndKey);
    if (!end.isValid() || !end.canConvert<QRectF>())
        return;
    const QRectF frame = end.toRectF();
    const QRectF modal = UIConstants::iPad::Modal::Search::Frame.value();
    if (frame.top() != DeviceManager::sharedInstance().screenHeight()) {
        m_applyButton->setHidden(true);
        // The form moves up over the pad only when the pad would cover the field being edited.
        if (editedFieldClearOf(frame))
            return;
        NavigationManager::sharedInstance().shouldUpdateCurrentModalWith(
            UIConstants::iPad::Modal::KeyboardAdjustedFrame(modal, frame));
    } else {
        m_applyButton->setHidden(false);
        NavigationManager::sharedInstance().shouldUpdateCurrentModalWith(modal);
    }
}
