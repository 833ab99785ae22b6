// The list screens that had no scrolling benchmark of their own, each built as the app builds it, filled as
// a busy listing or agent fills it and scrolled a screen at a time (the rows that come in laid out, the
// list drawn), budget 8.3 ms a frame:
// - the search by address: the typeahead's whole answer (ten buildings, each with its photo) under the
//   keyboard, on the phone and in the tablet's modal;
// - a listing's open houses: every weekend of a season, 36 of them (the sample market's listings have up to
//   nine, less than a screen);
// - a listing's price and status history: three years of monthly changes, 36 entries;
// - the unit history of the sample market's recorded listing (two sales on record, one of them with 22 price
//   changes, and a rental);
// - that listing's detail screen, from its photos to its agents;
// - the sample market's recorded building's screen;
// - the recorded sales of a building with 2,000 of them;
// - a busy agent's 200 saved searches;
// - a broker's client groups: 40 groups over 2,000 contacts, as the groups to show and as the picker of
//   one client's group;
// - the chart catalogue panel of the market report, its longest offer (the eight trends over closings,
//   which fit on one screen: each step lays it out and draws it again where it is).
#include "BenchPaths.h"
#include "ContactListBench.h"
#include "RecordedListing.h"
#include "RecordedSales.h"
#include "SavedSearchAnswer.h"
#include "TableScroll.h"
#include "WidgetBenchMain.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/HistoricalTransactionsViewController.h"
#include "Veltmoor/Detail/ListingHistoryViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Detail/OpenHousesViewController.h"
#include "Veltmoor/Detail/UnitHistoryListViewController.h"
#include "Veltmoor/MarketReports/ChartTypeSelectorTableViewController.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/ListingHistory.h"
#include "Veltmoor/Models/OpenHouse.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/People/ClientDetailViewController.h"
#include "Veltmoor/People/ClientGroupSelectionViewController.h"
#include "Veltmoor/People/ClientGroupsViewController.h"
#include "Veltmoor/Search/AddressSearchViewController.h"
#include "Veltmoor/Search/AddressTypeahead.h"
#include "Veltmoor/Search/SavedSearchesTableViewController.h"
#include "platform/core/FileLocations.h"
#include "platform/core/PreferenceStore.h"
#include "platform/net/ImageLoader.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

using platform::AnimationClock;

void configure(const platform::DeviceProfile& profile)
{
    // A user who has been through the tours: none lays itself over a screen.
    OnboardingProcessManager::sharedManager().canShowStories = false;
    platform::Device::configure(profile);
    if (profile.idiom == platform::UserInterfaceIdiom::pad)
        platform::Device::current().setOrientation(platform::DeviceOrientation::landscapeLeft);
    DeviceManager::sharedInstance().reset();
    Storyboard::registerScenes();
    // Nothing listens there, and nothing these screens show waits for an answer.
    APIClient::setRootURL(QStringLiteral("http://127.0.0.1:9"));
}

// A screen on its own navigation stack, shown in a window of the device's screen: filling it, as the phone
// pushes or presents it, or in `frame`, as the tablet's shell shows it in a pane or a modal.
struct OnScreen
{
    explicit OnScreen(platform::ViewController* top, const std::optional<QRectF>& frame = std::nullopt)
        : window(new platform::Window(&screen))
        , navigation(new platform::NavigationController(top))
    {
        if (frame) {
            auto* shell = new platform::ViewController;
            shell->addChild(navigation);
            shell->view()->addSubview(navigation->view());
            navigation->view()->setFrame(*frame);
            navigation->didMove(shell);
            window->setRootViewController(shell);
        } else {
            window->setRootViewController(navigation);
        }
        window->makeKeyAndVisible();
        AnimationClock::flush();
        navigation->view()->layoutIfNeeded();
    }
    ~OnScreen()
    {
        window->setRootViewController(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // What the event loop delivers between frames delivered, animations finished, the screen laid out.
    void settle()
    {
        AnimationClock::flush();
        QCoreApplication::processEvents();
        AnimationClock::flush();
        navigation->view()->layoutIfNeeded();
    }

    platform::Screen screen;
    platform::Window* window;
    platform::NavigationController* navigation;
};

// ---- The search by address

// The picture of each building, as the sample market serves it, already in the image loader's memory.
QUrl buildingPhoto(int building)
{
    return QUrl(QStringLiteral("https://photos.example/photos/building/%1/1.png").arg(building));
}

// The typeahead's answer to "har": its ten buildings (the most it gives), as the stand-in makes them.
QList<std::shared_ptr<AddressTypeahead>> typeaheadAnswer()
{
    static const QStringList names { "The Harbor", "", "Harbor View Lofts", "", "The Hartley", "", "Harrow Court", "",
        "Harlan House", "" };
    static const QStringList types { "Condo", "Co-op", "Rental", "Condop", "Townhouse" };
    QList<std::shared_ptr<AddressTypeahead>> answer;
    for (int i = 0; i < 10; ++i) {
        const int id = 500 + 37 * i;
        QImage photo(QSize(480, 320), QImage::Format_RGB32);
        QPainter painter(&photo);
        painter.fillRect(photo.rect(), QColor::fromHsv((200 + i * 23) % 360, 90, 230));
        painter.fillRect(QRect(140, 60, 200, 260), QColor::fromHsv((20 + i * 47) % 360, 60, 200));
        painter.end();
        platform::ImageLoader::shared().store(photo, {}, platform::ImageLoader::cacheKey(buildingPhoto(id)), false);
        answer.append(std::make_shared<AddressTypeahead>(QJsonObject { { "id", id },
            { "display_address", QStringLiteral("%1 Harbor St").arg(10 + 12 * i) }, { "display_name", names.at(i) },
            { "neighborhood_name", i % 3 ? QStringLiteral("Harbor") : QStringLiteral("Old Harbor Heights") },
            { "building_type", types.at(i % types.size()) }, { "active_sales", i % 4 }, { "active_rentals", (i * 3) % 5 },
            { "img", buildingPhoto(id).toString() } }));
    }
    return answer;
}

void addressSearch(benchmark::State& state, const platform::DeviceProfile& profile)
{
    configure(profile);
    const bool phone = DeviceManager::sharedInstance().iPhone();
    // The keyboard comes up as the field takes the focus, posted here as the tests post it.
    platform::Keyboard::shared().setFollowsFocus(false);
    AddressSearchViewController* search = Storyboard::Instantiate::AddressSearchVC();
    // The tablet's shell shows the screen in its modal (a square of 70% of the screen's height), moved above
    // the keyboard. Made here from the device's size: the app keeps the modal's frame from the first time it
    // is asked for, and the phone's case has asked for it already.
    std::optional<QRectF> modal;
    if (!phone) {
        const double side = 0.7 * platform::Device::current().screenSize().height();
        modal = UIConstants::iPad::Modal::KeyboardAdjustedFrame(
            UIConstants::iPad::Modal::Frame(side, side), platform::Keyboard::shared().shownFrame());
    }
    OnScreen shown(search, modal);
    platform::Keyboard::shared().simulateShow();
    shown.settle();
    search->setTableViewDataSourceArray(typeaheadAnswer());
    scrollScreens(state, search->tableView(), phone ? 1.5 : 1.2);
    state.SetLabel(phone ? "per frame, phone" : "per frame, tablet");
    platform::Keyboard::shared().simulateHide();
    platform::Keyboard::shared().setFollowsFocus(true);
}

void BM_AddressSearchAScreenAtATime(benchmark::State& state)
{
    addressSearch(state, state.range(0) ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
}
BENCHMARK(BM_AddressSearchAScreenAtATime)
    ->ArgName("tablet")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// ---- A listing's open houses and histories

QString timestamp(const QDate& day, int minutes)
{
    return QDateTime(day, QTime(minutes / 60, minutes % 60), QTimeZone(-4 * 3600))
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz-0400"));
}

QString clockText(int minutes)
{
    return QTime(minutes / 60, minutes % 60).toString(QStringLiteral("h:mm AP"));
}

// Saturday and Sunday of eighteen weekends, as the service writes open houses.
QList<std::shared_ptr<OpenHouse>> aSeasonOfOpenHouses()
{
    QList<std::shared_ptr<OpenHouse>> season;
    const QDate firstSaturday(2026, 3, 7);
    for (int k = 0; k < 36; ++k) {
        const QDate day = firstSaturday.addDays(7 * (k / 2) + k % 2);
        const int start = (11 + k % 4) * 60 + (k % 3 ? 0 : 30);
        season.append(std::make_shared<OpenHouse>(QJsonObject { { "id", 7000 + k }, { "listing_id", "4711" },
            { "listing_agent_id", "88" }, { "start_time", timestamp(day, start) }, { "end_time", timestamp(day, start + 90) },
            { "date", QLocale(QLocale::English).toString(day, QStringLiteral("ddd, MMM d")) },
            { "start_string", clockText(start) }, { "end_string", clockText(start + 90) }, { "public", k % 5 != 4 },
            { "by_appointment_only", k % 5 == 4 } }));
    }
    return season;
}

// Listed, a price change every month for three years (cuts and a few rises), in contract and back.
QList<std::shared_ptr<ListingHistory>> threeYearsOfHistory()
{
    QList<QJsonObject> entries;
    const QDate listed(2023, 1, 15);
    double price = 2450000;
    for (int k = 0; k < 36; ++k) {
        const int status = k == 30 ? 200 : 100;
        entries.append(QJsonObject { { "id", 90000 + k }, { "listing_id", "4711" }, { "price", qint64(price) },
            { "property_tax", 1840 }, { "maintenance", 2315 }, { "status_code", status },
            { "created_at", timestamp(listed.addMonths(k), 9 * 60) } });
        price *= k % 7 == 6 ? 1.015 : 0.985;
    }
    return ListingHistory::historyList(entries);
}

void BM_OpenHousesAScreenAtATime(benchmark::State& state)
{
    configure(platform::DeviceProfile::phone());
    OpenHousesViewController* screen = Storyboard::Instantiate::OpenHouses::VC();
    screen->openHouses = aSeasonOfOpenHouses();
    OnScreen shown(screen);
    scrollScreens(state, screen->tableView);
    state.SetLabel(QStringLiteral("per frame, %1 open houses").arg(screen->openHouses.size()).toStdString());
}
BENCHMARK(BM_OpenHousesAScreenAtATime)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ListingHistoryAScreenAtATime(benchmark::State& state)
{
    configure(platform::DeviceProfile::phone());
    ListingHistoryViewController* screen = Storyboard::Instantiate::ListingHistory::VC();
    screen->history = threeYearsOfHistory();
    OnScreen shown(screen);
    scrollScreens(state, screen->tableView);
    state.SetLabel(QStringLiteral("per frame, %1 entries").arg(screen->history.size()).toStdString());
}
BENCHMARK(BM_ListingHistoryAScreenAtATime)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_UnitHistoryAScreenAtATime(benchmark::State& state)
{
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    platform::PreferenceStore::resetStandard();
    configure(platform::DeviceProfile::phone());
    const QJsonObject full = QJsonDocument::fromJson(recordedlisting::answer()).object();
    auto listing = std::make_shared<Property>(recordedlisting::searchResult(full));
    listing->updateProperty(full);
    listing->detailsFullyLoaded = true;
    UnitHistoryListViewController* screen = Storyboard::Instantiate::UnitHistory::VC();
    screen->property = listing;
    OnScreen shown(screen);
    scrollScreens(state, screen->unitHistoryListView->collectionView);
    state.SetLabel("per frame, phone");
}
BENCHMARK(BM_UnitHistoryAScreenAtATime)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ListingDetailAScreenAtATime(benchmark::State& state)
{
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    platform::PreferenceStore::resetStandard();
    configure(platform::DeviceProfile::phone());
    const QJsonObject full = QJsonDocument::fromJson(recordedlisting::answer()).object();
    auto* screen = new ListingTableViewController;
    screen->property = std::make_shared<Property>(recordedlisting::searchResult(full));
    OnScreen shown(screen);
    // The screen's own requests go nowhere; the answer is in hand.
    screen->cancelAPIRequests();
    auto listing = screen->property;
    listing->updateProperty(full);
    listing->detailsFullyLoaded = true;
    screen->loadListingDetailsDidSucceed(listing);
    screen->cancelAPIRequests();
    shown.settle();
    scrollScreens(state, screen->tableView, 3);
    state.SetLabel("per frame, phone");
}
BENCHMARK(BM_ListingDetailAScreenAtATime)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// ---- A building

void BM_BuildingDetailAScreenAtATime(benchmark::State& state)
{
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    platform::PreferenceStore::resetStandard();
    configure(platform::DeviceProfile::phone());
    QFile file(benchSourcePath(u"/../tests/data/detail/building.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the recorded building answer is missing");
        return;
    }
    auto* screen = new BuildingTableViewController;
    // Handed over whole, as from a screen that had loaded it: nothing is asked for it.
    screen->preFetchedBuilding = std::make_shared<Building>(QJsonDocument::fromJson(file.readAll()).object());
    OnScreen shown(screen);
    scrollScreens(state, screen->tableView);
    state.SetLabel("per frame, phone");
}
BENCHMARK(BM_BuildingDetailAScreenAtATime)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// ---- A building's recorded sales

void BM_RecordedSalesAScreenAtATime(benchmark::State& state)
{
    configure(platform::DeviceProfile::phone());
    auto building = std::make_shared<Building>(QJsonObject { { "id", 1 } });
    building->historicals = recordedsales::sales();
    // The building screen the list is opened from, which holds the sales.
    BuildingTableViewController parent;
    parent.setBuilding(building);
    auto* list = dynamic_cast<HistoricalTransactionsViewController*>(StoryboardNames::viewController(
        StoryboardName::historicalTransactions, Constants::ViewControllerIdentifiers::historicalTransactions));
    list->parentVC = &parent;
    {
        OnScreen shown(list);
        scrollScreens(state, list->tableView, 3);
        state.SetLabel(QStringLiteral("per frame, %1 sales").arg(recordedsales::kSales).toStdString());
    }
}
BENCHMARK(BM_RecordedSalesAScreenAtATime)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// ---- A busy agent's saved searches

void BM_SavedSearchesAScreenAtATime(benchmark::State& state)
{
    configure(platform::DeviceProfile::phone());
    auto* list = new SavedSearchesTableViewController;
    OnScreen shown(list);
    // In place of the list request's answer, which never comes from here.
    list->setSearchForms(savedsearchbench::read(savedsearchbench::answer(200)));
    shown.settle();
    scrollScreens(state, list->tableView(), 3);
    state.SetLabel("per frame, 200 searches");
}
BENCHMARK(BM_SavedSearchesAScreenAtATime)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// ---- A broker's client groups

// A broker's contact list with 2,000 contacts in 40 groups, named as agents name them, the last group the
// one every agent has.
std::unique_ptr<VeltmoorUserListViewController> busyBrokersList()
{
    constexpr int groups = 40;
    std::unique_ptr<VeltmoorUserListViewController> list = contactbench::makeList(2000, groups);
    DeviceManager::sharedInstance().reset();
    static const QStringList kinds { "Buyers", "Renters", "Investors", "Sellers", "Relocation", "Past clients",
        "Open house sign-ins", "Referrals" };
    for (int g = 1; g < groups; ++g)
        list->clientGroupsByIdentifier[g].name
            = QStringLiteral("%1 %2").arg(kinds.at(g % kinds.size())).arg(2019 + g / kinds.size());
    list->clientGroupsByIdentifier[groups].name = ClientGroup::notGroupedName;
    list->updateGroupMembershipCounts();
    return list;
}

// The groups to show, opened from the list.
void BM_ClientGroupsAScreenAtATime(benchmark::State& state)
{
    std::unique_ptr<VeltmoorUserListViewController> list = busyBrokersList();
    auto* screen = qobject_cast<ClientGroupsViewController*>(
        StoryboardNames::viewController(StoryboardName::contacts, Constants::ViewControllerIdentifiers::ClientGroupsViewController));
    screen->parentVC = list.get();
    {
        OnScreen shown(screen);
        scrollScreens(state, screen->groupsTableView());
        state.SetLabel(QStringLiteral("per frame, %1 groups").arg(screen->displayedGroups.size()).toStdString());
    }
}
BENCHMARK(BM_ClientGroupsAScreenAtATime)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The group of one client, picked from the client's card.
void BM_ClientGroupPickerAScreenAtATime(benchmark::State& state)
{
    std::unique_ptr<VeltmoorUserListViewController> list = busyBrokersList();
    auto* card = qobject_cast<ClientDetailViewController*>(
        StoryboardNames::viewController(StoryboardName::contacts, Constants::ViewControllerIdentifiers::ClientDetailViewController));
    card->client = list->allContacts.first();
    card->delegate = list.get();
    auto* picker = qobject_cast<ClientGroupSelectionViewController*>(StoryboardNames::viewController(
        StoryboardName::contacts, Constants::ViewControllerIdentifiers::ClientGroupSelectionViewController));
    picker->delegate = card;
    {
        OnScreen shown(card);
        shown.navigation->pushViewController(picker, false);
        shown.settle();
        scrollScreens(state, picker->groupsTableView());
        state.SetLabel(QStringLiteral("per frame, %1 groups").arg(picker->sortedGroups.size()).toStdString());
    }
}
BENCHMARK(BM_ClientGroupPickerAScreenAtATime)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// ---- The chart catalogue panel

void BM_ChartCatalogueAScreenAtATime(benchmark::State& state)
{
    configure(platform::DeviceProfile::phone());
    // As the market report holds it: under the kind ribbon, as tall as the report less the ribbon.
    constexpr double ribbonHeight = 70;
    auto* panel = new ChartTypeSelectorTableViewController;
    platform::Screen screen;
    auto* window = new platform::Window(&screen);
    auto* report = new platform::ViewController;
    report->addChild(panel);
    report->view()->addSubview(panel->view());
    const QRectF bounds(QPointF(), platform::DeviceProfile::phone().portraitSize);
    panel->view()->setFrame(QRectF(0, ribbonHeight, bounds.width(), bounds.height() - ribbonHeight));
    panel->didMove(report);
    window->setRootViewController(new platform::NavigationController(report));
    window->makeKeyAndVisible();
    panel->setHeaderTitleLabelText(QStringLiteral("Trends charts"));
    panel->setTableViewContentTo(ChartKind::trends, ChartListingType::historicalListing);
    AnimationClock::flush();
    platform::TableView* table = panel->tableView();
    scrollScreens(state, table);
    int rows = 0;
    for (int section = 0; section < table->numberOfSections(); ++section)
        rows += table->numberOfRows(section);
    state.SetLabel(QStringLiteral("per frame, %1 templates").arg(rows).toStdString());
    window->setRootViewController(nullptr);
}
BENCHMARK(BM_ChartCatalogueAScreenAtATime)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, platform::AnimationClock::Mode::instant);
}
