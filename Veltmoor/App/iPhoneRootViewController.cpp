#include "Veltmoor/App/iPhoneRootViewController.h"

#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Network/DeviceReachability.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"

#include "platform/net/UrlError.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegueRegistry.h"
#include "platform/ui/View.h"

namespace {
constexpr double barHeight = 44;

void registerSegues()
{
    platform::SegueRegistry& registry = platform::SegueRegistry::shared();
    if (registry.contains(Constants::SegueIdentifier::ShowPropertyInfo, nullptr))
        return;
    platform::SegueDefinition showListing;
    showListing.kind = platform::SegueKind::show;
    showListing.destination
        = [] { return static_cast<platform::ViewController*>(ViewControllerExtension::listingTableViewController()); };
    registry.registerSegue<iPhoneRootViewController>(Constants::SegueIdentifier::ShowPropertyInfo, showListing);
}
} // namespace

iPhoneRootViewController::iPhoneRootViewController(QObject* parent)
    : platform::ViewController(parent)
{
    registerSegues();
}

PropertiesTableViewController* iPhoneRootViewController::propertiesTableViewController() const
{
    return m_list.data();
}

void iPhoneRootViewController::viewDidLoad()
{
    platform::View* root = view();
    root->setBackgroundColor(platform::Appearance::systemBackground());
    root->setAccessibilityIdentifier(QStringLiteral("iPhoneRootViewController"));

    m_bar = new platform::View(root);
    m_bar->setBackgroundColor(Qt::white);
    m_title = new platform::Label(QStringLiteral("Veltmoor"), m_bar);
    m_title->setFont(Constants::Fonts::semiBoldFont(17));
    m_title->setTextColor(Qt::black);
    m_title->setTextAlignment(platform::TextAlignment::Center);

    m_resultsArea = new platform::View(root);
    m_resultsArea->setBackgroundColor(platform::Appearance::groupedBackground());
    m_resultsArea->setAccessibilityIdentifier(QStringLiteral("resultsArea"));

    if (PropertiesTableViewController* list = Storyboard::Instantiate::PropertiesTableVC(this)) {
        addChild(list);
        m_resultsArea->addSubview(list->view());
        list->didMove(this);
        m_list = list;
    }
}

void iPhoneRootViewController::viewWillLayoutSubviews()
{
    const QRectF bounds = view()->bounds();
    const double top = safeAreaInsets().top;
    m_bar->setFrame(QRectF(0, 0, bounds.width(), top + barHeight));
    m_title->setFrame(QRectF(0, top, bounds.width(), barHeight));
    m_resultsArea->setFrame(QRectF(0, top + barHeight, bounds.width(), bounds.height() - top - barHeight));
    if (m_list)
        m_list->view()->setFrame(QRectF(QPointF(0, 0), m_resultsArea->frame().size()));
}

void iPhoneRootViewController::searchViewControllerDidDefineSearch(
    std::shared_ptr<SearchModel> search, bool isDirty, bool showZarHud, std::function<void(bool)> completion)
{
    Q_UNUSED(isDirty);
    if (search)
        m_searchModel = search;
    PropertiesTableViewController* list = m_list.data();
    if (!list) {
        if (completion)
            completion(false);
        return;
    }
    list->viewModel()->cancelRequest();
    list->canShowEmptyScreen = true;
    canShowEmptyScreen = true;
    searchIsInProgress = true;
    if (showZarHud)
        ZarHUD::sharedHUD().show();
    const std::shared_ptr<SearchModel> running = m_searchModel;
    const PropertySortingKey sort
        = running && running->sort() ? *running->sort() : SearchModelManager::sharedManager().currentSort();
    list->viewModel()->displayingAnnotationGroup = false;
    QPointer<iPhoneRootViewController> self(this);
    QPointer<PropertiesTableViewController> weakList(list);
    list->viewModel()->retrievePage(
        1, sort, running, [self, weakList, sort, completion](APIResponse<SearchResults> response) {
            if (!self || !weakList) {
                if (completion)
                    completion(false);
                return;
            }
            if (const platform::Error* error = response.errorIfFailed()) {
                // A newer search of the shell overtook this one: it decides what the list shows.
                if (ListingViewModel::isSuperseded(*error)) {
                    if (completion)
                        completion(true);
                    return;
                }
                self->searchIsInProgress = false;
                weakList->shouldTryToLoadNewPage = false;
                ZarHUD::sharedHUD().hide(true);
                const bool cancelled = error->code == platform::UrlError::cancelled;
                if (!cancelled && DeviceReachability::isOnline() && !weakList->viewReappearedHandler) {
                    weakList->viewReappearedHandler = [self] {
                        if (self)
                            self->searchViewControllerDidDefineSearch(self->m_searchModel, false, true);
                    };
                }
                if (completion)
                    completion(cancelled);
                return;
            }
            const SearchResults& results = response.value();
            self->searchIsInProgress = false;
            self->sortButtonEnabled = results.total > 0;
            weakList->setTotalPages(results.totalPages);
            weakList->updateResultsCount(results.total);
            weakList->updateFloatingButtonForSort(sort);
            weakList->setProperties(results.properties);
            ZarHUD::sharedHUD().hide(true);
            if (completion)
                completion(true);
        });
}

void iPhoneRootViewController::showTabBarView(bool show)
{
    m_tabBarShown = show;
}

void iPhoneRootViewController::didModifySearch()
{
    if (m_title)
        m_title->update();
}

void iPhoneRootViewController::presentSearchView(std::function<void(bool)> completion)
{
    std::shared_ptr<SearchModel> copy = m_viewModel.searchModelCopy();
    if (!copy) {
        QPointer<iPhoneRootViewController> self(this);
        SearchModelManager::sharedManager().generateNewDefaultSearch(
            [self, completion](std::shared_ptr<SearchModel> search) {
                if (!self || !search) {
                    if (completion)
                        completion(false);
                    return;
                }
                self->m_searchModel = search;
                self->presentSearchView(completion);
            });
        return;
    }
    platform::NavigationController* navigation = Storyboard::Instantiate::SearchNavigationController();
    SearchTableViewController* form = SearchTableViewController::formIn(navigation);
    if (!form) {
        delete navigation;
        if (completion)
            completion(false);
        return;
    }
    // The form edits a copy: the shell's search changes only when the form's search is applied.
    form->setModel(copy);
    form->rootViewController = this;
    form->setSavedSearchBarManager(this);
    form->setHidesBottomBarWhenPushed(true);
    present(navigation, true, [completion] {
        if (completion)
            completion(true);
    });
}

void iPhoneRootViewController::dismissSearchView()
{
    QPointer<iPhoneRootViewController> self(this);
    auto next = [self] {
        if (!self || !self->m_afterSearchView)
            return;
        platform::ViewController* screen = self->m_afterSearchView;
        self->m_afterSearchView = nullptr;
        self->present(screen, true);
    };
    if (presentedViewController())
        dismiss(true, next);
    else
        next();
}

void iPhoneRootViewController::presentAfterSearchView(platform::ViewController* screen)
{
    if (!screen)
        return;
    if (!presentedViewController()) {
        present(screen, true);
        return;
    }
    delete m_afterSearchView.data();
    m_afterSearchView = screen;
}

void iPhoneRootViewController::clearCharts()
{
    if (allCurrentCharts)
        allCurrentCharts->clear();
}

void iPhoneRootViewController::didLoadSearchWithName(const QString& name, bool showSaveButton)
{
    Q_UNUSED(showSaveButton);
    if (m_title)
        m_title->setText(name);
}

void iPhoneRootViewController::didChangeSearchNameTo(const QString& name)
{
    if (m_title)
        m_title->setText(name);
}

QString iPhoneRootViewController::barTitle() const
{
    return m_title ? m_title->text() : QString();
}

void iPhoneRootViewController::prepare(platform::StoryboardSegue& segue, const QVariant& sender)
{
    platform::ViewController::prepare(segue, sender);
    if (segue.identifier() != Constants::SegueIdentifier::ShowPropertyInfo)
        return;
    auto* detail = dynamic_cast<ListingTableViewController*>(segue.destination());
    if (!detail)
        return;
    detail->property = sender.value<std::shared_ptr<Property>>();
    detail->parentVC = this;
    detail->setHidesBottomBarWhenPushed(true);
}
