// The tags screen against the seeded stand-in with its demo accounts: the tags in their sections, choosing
// and applying them through the window, the items of the applied tags (count, sort, paging by a drag near the
// end, a re-sort or refresh while a page loads), the bell and a failed page with their retries, a bubble
// taken away, apply while offline and the retry left for the connection, the guest's empty state, the
// report wizard's picker mode, the tablet's shell calls, and the mail of the items.
#include "Veltmoor/Tags/TagsViewController.h"

#include "Veltmoor/Account/AccountViewController.h"
#include "Veltmoor/Account/ActionableView.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/AppDelegate.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Report/ReportWizardViewController.h"
#include "Veltmoor/Search/Region.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/Window.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Results/MapPropertyList.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/ListingTableViewCell.h"
#include "Veltmoor/Results/ListingTopView.h"
#include "Veltmoor/Tags/ShareTagsViewController.h"
#include "platform/ui/NavigationBar.h"
#include "Veltmoor/Views/VeltmoorActionButton.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Toolbar.h"
#include "Veltmoor/Tags/TagTableViewCell.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/EmptyScreen.h"
#include "Veltmoor/Views/VeltmoorTextField.h"
#include "Veltmoor/Views/VeltmoorTextView.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUI/TagListView/TagListView.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/net/Reachability.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "support/ScreenStands.h"

#include "support/DetailScreenTestBase.h"
#include "platform/ui/Animation.h"
#include "platform/ui/PresentationAnimator.h"
#include "support/DoubleClick.h"
#include "support/PostedWork.h"
#include "support/ScreenStands.h"
#include "support/Settle.h"
#include "support/StandInScreenTest.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::IndexPath;
using Status = platform::Reachability::Status;
using CellType = TagsViewController::CellType;

const QString demoPassword = QStringLiteral("tags-demo-password");
const QString itemsPath = QStringLiteral("/api/v3/tags/items");

// A tablet shell that records what the tags screen asks of it.
struct RecordingShell : NavigationManager::Container
{
    bool isOffline() const override { return false; }
    void showInInspector(platform::ViewController* screen) override { screen->deleteLater(); }
    void hideModalOverlay() override { ++overlayHides; }
    void updateInterfaceForTagSelection() override { ++tagsInterfaces; }
    void updateInterfaceWithTaggedEntityLocations(std::shared_ptr<MapPropertyList> locations) override
    {
        tagLocations.append(locations);
    }
    void presentTextInputModal(platform::ViewController* screen) override { textInputs.append(screen); }
    void updateInterfaceForDefaultState(InterfaceState&, bool didDefineSearch, bool) override
    {
        if (!didDefineSearch)
            ++defaultStates;
    }

    int overlayHides = 0;
    int tagsInterfaces = 0;
    int defaultStates = 0;
    QList<std::shared_ptr<MapPropertyList>> tagLocations;
    QList<QPointer<platform::ViewController>> textInputs;
};

class TagsScreen : public screentest::StandInScreenTest
{
protected:
    static void SetUpTestSuite()
    {
        startServer({ "--seed", "--seed-size", "600", "--demo-password", demoPassword }, 60000);
    }

    void SetUp() override
    {
        StandInScreenTest::SetUp();
        platform::Reachability::shared().setStatusForTesting(Status::Wifi);
        OnboardingProcessManager::sharedManager().reset();
        signIn(QStringLiteral("agent@veltmoor.example"));
    }
    void TearDown() override
    {
        navigation.reset();
        ui.reset();
        server->clearFaults();
        NavigationManager::sharedInstance().cleanup();
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        StandInScreenTest::TearDown();
    }

    // Signs a demo account in, as the sign-in screen does.
    void signIn(const QString& email)
    {
        token = signInDemo(email, demoPassword);
        ASSERT_FALSE(token.isEmpty());
    }
    testsupport::StandInServer::Reply get(const QString& path) const
    {
        return server->request("GET", path, {}, { { "authorization", token.toUtf8() } });
    }
    QJsonObject serviceTag(const QString& name) const
    {
        for (const QJsonValue& tag : QJsonDocument::fromJson(get("/tags").body).array()) {
            if (tag.toObject().value("name").toString() == name)
                return tag.toObject();
        }
        return {};
    }
    static int mailCount() { return int(server->adminGet("/__admin/outbox").value("mails").toArray().size()); }

    // The tags storyboard's stack on a phone (or tablet) screen, its tags loaded.
    TagsViewController* open(const platform::DeviceProfile& profile = platform::DeviceProfile::phone())
    {
        // A screen opened before goes first, while the window it lies in is still there.
        navigation.reset();
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(profile);
        DeviceManager::sharedInstance().reset();
        navigation.reset(Storyboard::Instantiate::TagsVC());
        EXPECT_TRUE(navigation);
        if (!navigation)
            return nullptr;
        auto* screen = qobject_cast<TagsViewController*>(navigation->viewControllers().first());
        ui->show(navigation.get());
        ui->screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        if (UserManager::sharedManager().currentUserRole() != Role::Unknown)
            EXPECT_TRUE(tagsLoaded(screen));
        return screen;
    }
    // SHARE of the screen's chosen tags' items: the mail form once it stands.
    ShareTagsViewController* openShareForm(TagsViewController* screen)
    {
        screen->beginSharingDialog(1);
        tap(waitForAlert(), QStringLiteral("SHARE TAGGED ITEMS"));
        return testsupport::waitForStandingTop<ShareTagsViewController>(navigation.get());
    }
    static bool tagsLoaded(TagsViewController* screen)
    {
        return testsupport::waitUntil([screen] {
            testsupport::settle();
            return screen->allTagsFetched && !screen->isWaitingForTagsAPIResponse;
        });
    }
    static bool itemsLoaded(TagsViewController* screen)
    {
        return testsupport::waitUntil(
            [screen] {
                testsupport::settle();
                return !screen->viewModel()->currentlyFetchingEntities && !screen->viewModel()->hasEntitiesRequestInFlight();
            },
            15000);
    }
    // The row of a tag, scrolled into view.
    static TagTableViewCell* row(TagsViewController* screen, const QString& name)
    {
        const std::optional<IndexPath> path = screen->indexPathOfTagName(name);
        if (!path)
            return nullptr;
        screen->tableView()->scrollToRow(*path, platform::TableView::ScrollPosition::middle, false);
        testsupport::settle();
        return qobject_cast<TagTableViewCell*>(screen->tableView()->cellForRow(*path));
    }
    // Taps a tag's row through the window.
    static void choose(TagsViewController* screen, const QString& name)
    {
        TagTableViewCell* cell = row(screen, name);
        ASSERT_TRUE(cell) << name.toStdString();
        uitest::click(cell, QPointF(100, cell->height() / 2));
        testsupport::settle();
    }
    static void apply(TagsViewController* screen)
    {
        uitest::click(screen->tagSearchView()->applyButton);
        testsupport::settle();
    }
    // Chooses the tags and applies them, waiting for the first page.
    static void applyTags(TagsViewController* screen, const QStringList& names)
    {
        for (const QString& name : names)
            choose(screen, name);
        apply(screen);
        ASSERT_EQ(screen->cellType(), CellType::entity);
        ASSERT_TRUE(itemsLoaded(screen));
    }
    static QStringList bubbles(TagsViewController* screen)
    {
        QStringList names;
        for (const Tag& tag : screen->selectedTags)
            names << tag.originalName;
        return names;
    }
    static void selectTwo(TagsViewController* screen)
    {
        for (int i = 0; i < 2; ++i) {
            screen->tableView()->scrollToRow(IndexPath { 0, i }, platform::TableView::ScrollPosition::top, false);
            testsupport::settle();
            auto* cell = qobject_cast<ListingTableViewCell*>(screen->tableView()->cellForRow(IndexPath { 0, i }));
            ASSERT_TRUE(cell);
            uitest::click(cell->selectButton);
            testsupport::settle();
        }
        screen->scrollTableViewToTop();
        testsupport::settle();
    }
    // One drag up from the end of the list, as a user reaches for more: its start asks for the next page. What
    // the drag needs holds at the moment it starts, which the test polls for: the list laid out and standing
    // within the paging distance of its end, no page on its way and nothing sliding. Events that come late on a
    // loaded machine (a row laid out again as its photo fails, an answer) can move the list or its end after it
    // was put there, so it is put there again until all of that holds at once.
    static void dragNearEnd(TagsViewController* screen)
    {
        platform::TableView* table = screen->tableView();
        const auto left = [table] {
            return table->contentSize().height() - table->frame().height() - table->contentOffset().y();
        };
        // The rows' photos (which fail here) come in first, and no tap recognizer waits for a second tap.
        EXPECT_TRUE(testsupport::waitUntilPhotosAreIn());
        EXPECT_TRUE(uitest::waitUntilNoTapIsPending(table));
        const bool ready = testsupport::waitUntil([&] {
            testsupport::settle();
            table->layoutIfNeeded();
            if (left() > TagsViewController::pagingDistance) {
                table->setContentOffset(
                    QPointF(0, std::max(0.0, table->contentSize().height() - table->frame().height())));
                testsupport::settle();
                table->layoutIfNeeded();
            }
            // A press on a screen still sliding in is dropped with its drag.
            return left() <= TagsViewController::pagingDistance && !screen->viewModel()->currentlyFetchingEntities
                && !screen->viewModel()->hasEntitiesRequestInFlight() && !platform::transitionTiming::isSliding(table);
        });
        EXPECT_TRUE(ready) << "the list never stood at its end, idle, for the drag (left: " << left() << ")";
        const QPointF middle(table->width() / 2, table->height() / 2);
        uitest::drag(table, middle, middle - QPointF(0, 60));
        testsupport::settle();
    }
    AlertController* alert() const
    {
        platform::ViewController* top = nullptr;
        for (platform::ViewController* next = navigation ? navigation->presentedViewController() : nullptr; next;
             next = next->presentedViewController())
            top = next;
        if (auto* shown = qobject_cast<AlertController*>(top))
            return shown;
        for (platform::ViewController* screen : navigation ? navigation->viewControllers() : QList<platform::ViewController*>()) {
            if (auto* shown = qobject_cast<AlertController*>(screen->presentedViewController()))
                return shown;
        }
        return nullptr;
    }
    AlertController* waitForAlert() const
    {
        testsupport::waitUntil([this] {
            testsupport::settle();
            return alert() != nullptr;
        });
        return alert();
    }
    void save(const QString& name) { testsupport::saveToGallery(ui->window, name); }
    // Chooses the alert's button as a tap does: its action runs once the alert has gone.
    static void tap(AlertController* shown, const QString& title)
    {
        ASSERT_TRUE(shown);
        for (const auto& action : shown->actions()) {
            if (action->title().value_or(QString()).toUpper() == title) {
                shown->platform::ViewController::dismiss(false, [action] {
                    if (action->handler())
                        action->handler()(*action);
                });
                testsupport::settle();
                return;
            }
        }
        FAIL() << "no action " << title.toStdString();
    }

    QString token;
    std::unique_ptr<uitest::ScreenFixture> ui;
    std::unique_ptr<platform::NavigationController> navigation;
};

// ---- The tag pane

TEST_F(TagsScreen, ListsTheTagsInTheirSectionsAndChoosesThemByRow)
{
    TagsViewController* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->cellType(), CellType::tag);
    EXPECT_EQ(screen->textFieldPlaceholder(), QStringLiteral("Type to find a tag"));
    EXPECT_EQ(OnboardingProcessManager::sharedManager().tagsViewController.data(), screen);
    ASSERT_EQ(screen->numberOfSections(screen->tableView()), 2);
    EXPECT_EQ(screen->viewModel()->tagSectionTitle(0), QStringLiteral("Shared with clients"));
    EXPECT_EQ(screen->viewModel()->tagSectionTitle(1), QStringLiteral("Other Tags"));
    EXPECT_EQ(screen->numberOfRows(screen->tableView(), 0), 1);
    // The swipe hint played once, after the first list.
    EXPECT_FALSE(screen->bounceTagCell);

    choose(screen, QStringLiteral("Favorites"));
    choose(screen, QStringLiteral("Open house tour"));
    EXPECT_EQ(bubbles(screen), QStringList({ "Favorites", "Open house tour" }));
    EXPECT_EQ(screen->selectedTagNameSet, QSet<QString>({ "Favorites", "Open house tour" }));
    EXPECT_EQ(screen->viewModel()->selectedTags, screen->selectedTagNameSet);
    EXPECT_TRUE(row(screen, QStringLiteral("Favorites"))
                    ->activeImageView->accessibilityIdentifier()
                    .startsWith(QStringLiteral("image: tag selected ")));
    // A second tap takes it back.
    choose(screen, QStringLiteral("Favorites"));
    EXPECT_EQ(bubbles(screen), QStringList({ "Open house tour" }));
    EXPECT_EQ(screen->viewModel()->selectedTags, QSet<QString>({ "Open house tour" }));
}

// A client finds the tags their agents share with them first, under "Shared with agents", and opens
// their items like their own tags'.
TEST_F(TagsScreen, AClientsSharedTagsStandFirstAndOpenTheirItems)
{
    signIn(QStringLiteral("client@veltmoor.example"));
    TagsViewController* screen = open();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->numberOfSections(screen->tableView()), 2);
    EXPECT_EQ(screen->viewModel()->tagSectionTitle(0), QStringLiteral("Shared with agents"));
    EXPECT_EQ(screen->viewModel()->tagSectionTitle(1), QStringLiteral("Other Tags"));
    const QList<Tag> shared = screen->viewModel()->tags(0);
    ASSERT_EQ(shared.size(), 1);
    EXPECT_EQ(shared.first().originalName, QStringLiteral("Casey's shortlist"));
    EXPECT_EQ(screen->indexPathOfTagName(QStringLiteral("Casey's shortlist")), (platform::IndexPath { 0, 0 }));
    EXPECT_FALSE(screen->viewModel()->tags(1).isEmpty());
    save(QStringLiteral("tags-client-shared-phone.png"));

    // Read-only for the client: its row, dragged left, uncovers neither edit nor bell; the client's own
    // tags' rows still do.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
    TagTableViewCell* sharedRow = row(screen, QStringLiteral("Casey's shortlist"));
    ASSERT_TRUE(sharedRow);
    const double front = sharedRow->slideableView()->frame().x();
    uitest::drag(sharedRow, QPointF(330, 27), QPointF(120, 27));
    // The front view stayed where it was, and the row never became the one open.
    EXPECT_EQ(sharedRow->slideableView()->frame().x(), front);
    EXPECT_NE(screen->activeCell.data(), sharedRow);
    TagTableViewCell* ownRow = row(screen, screen->viewModel()->tags(1).first().originalName);
    ASSERT_TRUE(ownRow);
    uitest::drag(ownRow, QPointF(330, 27), QPointF(120, 27));
    EXPECT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return ownRow->state() == State::open;
    }));
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    EXPECT_EQ(sharedRow->state(), State::closed);
    EXPECT_NE(screen->activeCell.data(), sharedRow);
    ownRow->animateClosed(ownRow->frame());
    screen->scrollTableViewToTop();
    testsupport::settle();

    applyTags(screen, { QStringLiteral("Casey's shortlist") });
    EXPECT_EQ(screen->viewModel()->totalEntitiesForSearch, 7); // six listings and a building
    EXPECT_EQ(screen->viewModel()->entities.size(), 7);
}

TEST_F(TagsScreen, TypingFiltersAndATextWithoutTagsShowsNoResults)
{
    TagsViewController* screen = open();
    platform::TextField* field = screen->tagSearchView()->tagContainerView->searchTextField();
    ASSERT_TRUE(field);
    field->becomeFirstResponder();
    uitest::type(field, QStringLiteral("door"));
    testsupport::settle();
    EXPECT_EQ(screen->viewModel()->filteredTags().size(), 1);
    EXPECT_EQ(screen->barViewType(), BaseTagsViewController::BarViewType::none);
    uitest::type(field, QStringLiteral("zzz"));
    testsupport::settle();
    EXPECT_TRUE(screen->viewModel()->filteredTags().isEmpty());
    EXPECT_EQ(screen->barViewType(), BaseTagsViewController::BarViewType::noResults);
    EXPECT_EQ(screen->numberOfSections(screen->tableView()), 0);
    screen->clearSearchText();
    testsupport::settle();
    EXPECT_EQ(screen->numberOfSections(screen->tableView()), 2);
}

TEST_F(TagsScreen, ApplyWithNothingChosenOrOfflineStaysInTheTagPane)
{
    TagsViewController* screen = open();
    apply(screen);
    AlertController* shown = waitForAlert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(screentest::upperTitle(shown), QStringLiteral("PLEASE CHOOSE TAGS TO BEGIN A SEARCH"));
    screentest::runAction(shown, QStringLiteral("OK"));
    testsupport::settle();

    choose(screen, QStringLiteral("Favorites"));
    platform::Reachability::shared().setStatusForTesting(Status::Offline);
    testsupport::settle();
    apply(screen);
    shown = waitForAlert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(screentest::upperTitle(shown), QStringLiteral("SOMETHING WENT WRONG!"));
    EXPECT_EQ(screen->cellType(), CellType::tag);
    EXPECT_EQ(screen->selectedTagNameSet, QSet<QString>({ "Favorites" }));
    EXPECT_FALSE(screen->viewModel()->currentlyFetchingEntities);
    screentest::runAction(shown, screentest::actionTitles(shown).value(0));
    // A tap on the overlay while offline keeps the search open and fetches nothing.
    screen->transparentViewTapped();
    testsupport::settle();
    EXPECT_FALSE(screen->searchEntered);
    EXPECT_FALSE(screen->viewModel()->currentlyFetchingEntities);
}

// A retry left by a fetch that failed offline runs once: a fetch that comes through clears it.
TEST_F(TagsScreen, TheRetryOfAFailedFetchRunsOnce)
{
    TagsViewController* screen = open();
    platform::Reachability::shared().setStatusForTesting(Status::Offline);
    testsupport::settle();
    server->setFault("/tags", QJsonObject { { "status", 503 } });
    screen->fetchTags(true);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !screen->isWaitingForTagsAPIResponse;
    }));
    EXPECT_TRUE(screen->connectionEstablishedHandler);
    EXPECT_FALSE(alert());
    server->clearFaults();
    platform::Reachability::shared().setStatusForTesting(Status::Wifi);
    testsupport::settle();
    ASSERT_TRUE(tagsLoaded(screen));
    EXPECT_FALSE(screen->connectionEstablishedHandler);
    // The next change of the connection asks for nothing.
    platform::Reachability::shared().setStatusForTesting(Status::Cellular);
    testsupport::settle();
    EXPECT_FALSE(screen->isWaitingForTagsAPIResponse);

    // Online, a failed fetch offers the retry.
    server->setFault("/tags", QJsonObject { { "status", 500 } });
    screen->fetchTags(false);
    AlertController* shown = waitForAlert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(screentest::upperTitle(shown), QStringLiteral("UNABLE TO LOAD"));
    EXPECT_EQ(screentest::actionTitles(shown), QStringList({ "CANCEL", "RETRY" }));
    server->clearFaults();
    screentest::runAction(shown, QStringLiteral("RETRY"));
    EXPECT_TRUE(tagsLoaded(screen));
}

// The bell asks for the opposite of the model's flag; a refusal leaves the row as the model has it and
// offers the same request again.
TEST_F(TagsScreen, TheBellSwitchesFromTheModelAndRetriesARefusal)
{
    TagsViewController* screen = open();
    const QString name = QStringLiteral("Doorman buildings");
    const Tag tag = screen->tagsByID.value(name);
    const IndexPath path = *screen->indexPathOfTagName(name);
    server->setFault(QStringLiteral("/tags/%1").arg(tag.id), QJsonObject { { "status", 500 } });
    screen->toggleAlert(tag, path);
    AlertController* shown = waitForAlert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(screentest::actionTitles(shown), QStringList({ "CANCEL", "RETRY" }));
    EXPECT_FALSE(screen->tagsByID.value(name).isAlerted);
    EXPECT_FALSE(serviceTag(name).value("alert").toBool());
    // A second tap on the row's stale copy still asks to switch it on.
    server->clearFaults();
    screentest::runAction(shown, QStringLiteral("RETRY"));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !screen->isAlertWaiting(name);
    }));
    EXPECT_TRUE(serviceTag(name).value("alert").toBool());
    EXPECT_TRUE(screen->tagsByID.value(name).isAlerted);
    screen->toggleAlert(tag, path);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !screen->isAlertWaiting(name);
    }));
    EXPECT_FALSE(serviceTag(name).value("alert").toBool());
}

TEST_F(TagsScreen, ARowDraggedLeftUncoversEditAndBell)
{
    TagsViewController* screen = open();
    TagTableViewCell* favorites = row(screen, QStringLiteral("Favorites"));
    ASSERT_TRUE(favorites);
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
    uitest::drag(favorites, QPointF(330, 27), QPointF(120, 27));
    // The snap after the release runs in real time: until it has ended.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return favorites->state() == State::open
            && !platform::isAnimating(favorites->slideableView(), platform::AnimatableProperty::frame);
    }));
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    EXPECT_EQ(favorites->state(), State::open);
    EXPECT_EQ(screen->activeCell.data(), favorites);
    EXPECT_FALSE(favorites->editButton->accessibilityIdentifier().isEmpty());
    // The edit button opens the one-tag editor and asks for the tags again on return.
    uitest::click(favorites->editButton);
    testsupport::settle();
    EXPECT_TRUE(screen->refetchTags);
    EXPECT_NE(navigation->topViewController(), screen);
}

// ---- The items pane

TEST_F(TagsScreen, AppliedTagsListTheirItemsWithTheServersCountAndPageByADrag)
{
    TagsViewController* screen = open();
    applyTags(screen, { QStringLiteral("Open house tour"), QStringLiteral("Favorites") });
    EXPECT_EQ(screen->navBarTitleLabel()->text(), QStringLiteral("TAGGED ITEMS"));
    EXPECT_TRUE(screen->searchEntered);
    const int total = serviceTag("Open house tour").value("taggings_count").toInt()
        + serviceTag("Favorites").value("taggings_count").toInt();
    EXPECT_EQ(screen->viewModel()->totalEntitiesForSearch, total);
    EXPECT_EQ(screen->viewModel()->maxPage, TagsViewModel::calculateMaxPage(total));
    EXPECT_EQ(screen->viewModel()->entities.size(), 50);
    // The bar counts what the server holds, not the rows loaded so far.
    EXPECT_TRUE(screen->dropdownBarView()->topLabel->text().startsWith(QString::number(total)))
        << screen->dropdownBarView()->topLabel->text().toStdString();
    ASSERT_TRUE(screen->shareBarButton());
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem(), screen->shareBarButton());

    dragNearEnd(screen);
    // The drag's start asks for the next page: its request is out before "loaded" can mean that page.
    EXPECT_EQ(screen->viewModel()->currentPage, 2);
    ASSERT_TRUE(itemsLoaded(screen));
    EXPECT_EQ(screen->viewModel()->currentPage, 2);
    EXPECT_EQ(screen->viewModel()->entities.size(), std::min(100, total));
    EXPECT_EQ(screen->numberOfRows(screen->tableView(), 0), screen->viewModel()->entities.size());
    // Listings and buildings alike.
    bool building = false;
    for (const Entity& item : screen->viewModel()->entities)
        building = building || item.type() == EntityType::building;
    EXPECT_TRUE(building);

    // A re-sort: page 1 again, in the new order.
    screen->sortOptionChanged(3);
    ASSERT_TRUE(itemsLoaded(screen));
    EXPECT_EQ(screen->viewModel()->entitySortingKey, EntitySortingKey::priceLowestFirst);
    EXPECT_EQ(screen->viewModel()->currentPage, 1);
    EXPECT_EQ(screen->viewModel()->entities.size(), 50);

    // Two items chosen through their select buttons.
    selectTwo(screen);
    EXPECT_EQ(screen->viewModel()->numberOfHashedSelections(), 2);
    EXPECT_EQ(screen->dropdownBarView()->selectType(), ListingTopViewSelectType::multiselect);
}

// A broker's "Create Report" over two chosen tagged items: the wizard, pushed over copies of those two.
TEST_F(TagsScreen, CreateReportOpensTheWizardOverTheChosenItems)
{
    TagsViewController* screen = open();
    applyTags(screen, { QStringLiteral("Open house tour") });
    selectTwo(screen);
    QStringList chosen;
    for (const Entity& item : screen->viewModel()->entities) {
        if (item.isSelected)
            chosen << item.objectId();
    }
    ASSERT_EQ(chosen.size(), 2);
    const int row = int(screen->dropdownBarView()->allOptions().indexOf(QStringLiteral("Create Report")));
    ASSERT_GE(row, 0);
    screen->presentSelectedDropdownVC(row);
    testsupport::settle();
    auto* wizard = qobject_cast<ReportWizardViewController*>(navigation->topViewController());
    ASSERT_TRUE(wizard);
    QStringList handed;
    for (const Entity& item : wizard->entities())
        handed << item.objectId();
    EXPECT_EQ(handed, chosen);
    // The report types come from the stand-in once the wizard shows.
    EXPECT_TRUE(testsupport::waitUntil([wizard] {
        testsupport::settle();
        return wizard->collectionView->numberOfItems(0) > 0;
    }));
}

// The tag button of an item row: empty and grey without tags, the count in the app's green, "99+" past 99.
TEST_F(TagsScreen, TheTagButtonCountsTheItemsTags)
{
    TagsViewController* screen = open();
    applyTags(screen, { QStringLiteral("Favorites") });
    int row = 0;
    while (row < screen->viewModel()->entities.size() && !screen->viewModel()->entities.at(row).property())
        ++row;
    ASSERT_LT(row, screen->viewModel()->entities.size());
    const std::shared_ptr<Property> listing = screen->viewModel()->entities.at(row).property();
    struct Case
    {
        int tags;
        QString title;
        QColor colour;
    };
    for (const Case& c : { Case { 0, QString(), UIColor::grayImage() }, Case { 7, QStringLiteral("  7"), UIColor::tradewindLight() },
             Case { 99, QStringLiteral("  99"), UIColor::tradewindLight() },
             Case { 100, QStringLiteral("  99+"), UIColor::tradewindLight() } }) {
        SCOPED_TRACE(c.tags);
        TagList tags;
        for (int i = 0; i < c.tags; ++i) {
            Tag tag;
            tag.name = tag.originalName = QStringLiteral("t%1").arg(i);
            tags.append(std::make_shared<Tag>(tag));
        }
        listing->setTags(tags);
        screen->tableView()->reloadData();
        screen->tableView()->scrollToRow(IndexPath { 0, row }, platform::TableView::ScrollPosition::top, false);
        testsupport::settle();
        auto* cell = qobject_cast<ListingTableViewCell*>(screen->tableView()->cellForRow(IndexPath { 0, row }));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->tagButton->currentTitle(), c.title);
        EXPECT_EQ(cell->tagButton->tintColor(), c.colour);
    }
}

TEST_F(TagsScreen, AFailedPageIsAskedForAgain)
{
    TagsViewController* screen = open();
    applyTags(screen, { QStringLiteral("Open house tour") });
    server->setFault(itemsPath, QJsonObject { { "status", 500 } });
    dragNearEnd(screen);
    AlertController* shown = waitForAlert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(screentest::actionTitles(shown), QStringList({ "CANCEL", "RETRY" }));
    EXPECT_EQ(screen->viewModel()->currentPage, 1);
    EXPECT_FALSE(screen->loadingSpinner()->isVisible());
    EXPECT_EQ(screen->viewModel()->entities.size(), 50);
    server->clearFaults();
    screentest::runAction(shown, QStringLiteral("RETRY"));
    ASSERT_TRUE(itemsLoaded(screen));
    EXPECT_EQ(screen->viewModel()->currentPage, 2);
    EXPECT_GT(screen->viewModel()->entities.size(), 50);
}

// A tag's next page refused with a reason says that reason under UNABLE TO LOAD; only a page that got no
// answer asks the user to check the connection. RETRY, clicked through the window once the service answers
// again, loads the page.
TEST_F(TagsScreen, AFailedPageSaysTheServicesReasonAndRetryLoadsIt)
{
    for (const testsupport::FailureCase& failure :
        testsupport::refusalAndNoAnswer(403, testsupport::kLoadLostConnection)) {
        SCOPED_TRACE(failure.name);
        TagsViewController* screen = open();
        applyTags(screen, { QStringLiteral("Open house tour") });
        server->setFault(itemsPath, failure.fault);
        dragNearEnd(screen);
        AlertController* shown = waitForAlert();
        ASSERT_TRUE(shown);
        EXPECT_EQ(screentest::upperTitle(shown), QStringLiteral("UNABLE TO LOAD"));
        EXPECT_EQ(shown->message().value_or(QString()).toStdString(), failure.message.toStdString());
        EXPECT_EQ(screen->viewModel()->currentPage, 1);
        server->clearFaults();
        screentest::clickAlertButton(shown, QStringLiteral("RETRY"));
        ASSERT_TRUE(itemsLoaded(screen));
        EXPECT_EQ(screen->viewModel()->currentPage, 2);
    }
}

// The screen's items and paging are its view model's, so an item chosen on one page is still chosen,
// on its row and in the model, once the next page has come.
TEST_F(TagsScreen, ItemsAndPagingAreTheViewModelsAndAChoiceOutlivesTheNextPage)
{
    TagsViewController* screen = open();
    applyTags(screen, { QStringLiteral("Open house tour"), QStringLiteral("Favorites") });
    TagsViewModel* model = screen->viewModel();
    ASSERT_GT(model->maxPage, 1);

    selectTwo(screen);
    const QString first = model->entities.at(0).objectId();
    dragNearEnd(screen);
    ASSERT_TRUE(itemsLoaded(screen));
    ASSERT_EQ(model->currentPage, 2);
    ASSERT_GT(model->entities.size(), 50);
    EXPECT_EQ(model->entities.at(0).objectId(), first);
    EXPECT_TRUE(model->entities.at(0).isSelected);
    EXPECT_TRUE(model->entities.at(1).isSelected);
    EXPECT_EQ(model->numberOfHashedSelections(), 2);
    screen->tableView()->scrollToRow(IndexPath { 0, 0 }, platform::TableView::ScrollPosition::top, false);
    testsupport::settle();
    auto* cell = qobject_cast<ListingTableViewCell*>(screen->tableView()->cellForRow(IndexPath { 0, 0 }));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->selectButton->accessibilityIdentifier().startsWith(QStringLiteral("Select button: selected ")))
        << cell->selectButton->accessibilityIdentifier().toStdString();
}

// A re-sort, a change of the tags or a refresh while a page loads drops that page and starts again.
TEST_F(TagsScreen, AChangeWhileAPageLoadsStartsAgainWithTheNewKeyAndTags)
{
    TagsViewController* screen = open();
    applyTags(screen, { QStringLiteral("Open house tour"), QStringLiteral("Favorites") });
    server->setFault(itemsPath, QJsonObject { { "delay_ms", 600000 } }); // held until cleared
    screen->sortOptionChanged(4);
    ASSERT_TRUE(screen->viewModel()->hasEntitiesRequestInFlight());
    screen->sortOptionChanged(3);
    server->clearFaults();
    ASSERT_TRUE(itemsLoaded(screen));
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn()); // the overtaken answer too
    testsupport::settle();
    EXPECT_EQ(screen->viewModel()->entitySortingKey, EntitySortingKey::priceLowestFirst);
    ASSERT_GE(screen->viewModel()->entities.size(), 2);
    const auto price = [](const Entity& item) { return item.property() ? item.property()->price.toDouble() : 0; };
    double previous = 0;
    for (const Entity& item : screen->viewModel()->entities) {
        if (!item.property())
            continue;
        EXPECT_GE(price(item), previous);
        previous = price(item);
    }

    // A bubble taken away while a page loads: the items of the remaining tag only, and the mail names it alone.
    server->setFault(itemsPath, QJsonObject { { "delay_ms", 600000 } }); // held until cleared
    screen->sortOptionChanged(2);
    ASSERT_TRUE(screen->viewModel()->hasEntitiesRequestInFlight());
    screen->tagListViewRemoveTagAtRow(screen->tagSearchView()->tagContainerView, 2);
    server->clearFaults();
    ASSERT_TRUE(itemsLoaded(screen));
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn()); // the overtaken answer too
    testsupport::settle();
    EXPECT_EQ(screen->selectedTagNameSet, QSet<QString>({ "Open house tour" }));
    EXPECT_EQ(screen->viewModel()->selectedTags, screen->selectedTagNameSet);
    EXPECT_EQ(screen->selectedTagIDs(), QStringList({ screen->tagsByID.value("Open house tour").idString() }));
    EXPECT_EQ(screen->viewModel()->totalEntitiesForSearch, serviceTag("Open house tour").value("taggings_count").toInt());

    // A refresh that replaces a page still out reports no failure.
    server->setFault(itemsPath, QJsonObject { { "delay_ms", 600000 } }); // held until cleared
    screen->sortOptionChanged(2);
    screen->pullToRefresh();
    server->clearFaults();
    ASSERT_TRUE(itemsLoaded(screen));
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn()); // the overtaken answer too
    testsupport::settle();
    EXPECT_FALSE(alert());
    // A refresh that fails says so.
    server->setFault(itemsPath, QJsonObject { { "status", 500 } });
    screen->pullToRefresh();
    AlertController* shown = waitForAlert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(screentest::upperTitle(shown), QStringLiteral("REFRESH NOT COMPLETED"));
}

// A page still on its way when the screen goes reaches nothing: not the screen, not its model, not the
// completion it was asked with.
TEST_F(TagsScreen, APageArrivingAfterTheScreenHasGoneDoesNothing)
{
    TagsViewController* screen = open();
    applyTags(screen, { QStringLiteral("Favorites") });
    server->setFault(itemsPath, QJsonObject { { "delay_ms", 600000 } }); // held until cleared
    int completions = 0;
    screen->fetchEntitiesWithNewSearchTags(screen->selectedTagNameSet, [&completions](bool) { ++completions; });
    ASSERT_TRUE(screen->viewModel()->hasEntitiesRequestInFlight());
    const QPointer<TagsViewController> gone(screen);
    navigation.reset();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !gone;
    }));
    server->clearFaults();
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    ASSERT_TRUE(testsupport::runPostedSoFar());
    EXPECT_EQ(completions, 0);
}

TEST_F(TagsScreen, RemovingTheLastBubbleReturnsToTheTags)
{
    TagsViewController* screen = open();
    applyTags(screen, { QStringLiteral("Favorites") });
    screen->tagListViewRemoveTagAtRow(screen->tagSearchView()->tagContainerView, 1);
    testsupport::settle();
    EXPECT_EQ(screen->cellType(), CellType::tag);
    EXPECT_TRUE(screen->viewModel()->selectedTags.isEmpty());
    EXPECT_EQ(screen->navBarTitleLabel()->text(), QStringLiteral("MY TAGS"));
    EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem());
}

// SHARE stands in the bar whenever chosen tags are applied, however the choice came to change on the screen:
// a chip's x back to the tags, then a new choice applied (one tag, or two), and one of two chips taken off.
TEST_F(TagsScreen, ShareStaysOfferedAsTheChoiceChangesOnTheScreen)
{
    struct Case
    {
        const char* name;
        QStringList applied;
        QString removed;
        QStringList chosenAfter; // empty: the items of the tags left show at once
    };
    const QList<Case> cases {
        { "x, then one tag applied", { QStringLiteral("Favorites") }, QStringLiteral("Favorites"),
            { QStringLiteral("Open house tour") } },
        { "x, then two tags applied", { QStringLiteral("Favorites") }, QStringLiteral("Favorites"),
            { QStringLiteral("Open house tour"), QStringLiteral("Doorman buildings") } },
        { "one of two chips taken off", { QStringLiteral("Favorites"), QStringLiteral("Doorman buildings") },
            QStringLiteral("Doorman buildings"), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TagsViewController* screen = open();
        ASSERT_TRUE(screen);
        applyTags(screen, c.applied);
        ASSERT_TRUE(platform::View::findView(ui->window, TagsViewController::shareButtonIdentifier));

        // The chip's x, clicked on the window.
        TagListView* chips = screen->tagSearchView()->tagContainerView;
        chips->collectionView()->layoutIfNeeded();
        platform::Button* x = nullptr;
        for (auto* button : chips->findChildren<platform::Button*>()) {
            if (button->isVisible() && button->accessibilityIdentifier().startsWith(QStringLiteral("Remove Button"))
                && button->accessibilityIdentifier().endsWith(QStringLiteral(": ") + c.removed))
                x = button;
        }
        ASSERT_TRUE(x);
        uitest::click(x);
        testsupport::settle();
        if (!c.chosenAfter.isEmpty()) {
            ASSERT_EQ(screen->cellType(), CellType::tag);
            EXPECT_FALSE(platform::View::findView(ui->window, TagsViewController::shareButtonIdentifier));
            applyTags(screen, c.chosenAfter);
        } else {
            ASSERT_TRUE(itemsLoaded(screen));
            ASSERT_EQ(screen->cellType(), CellType::entity);
        }

        platform::View* share = platform::View::findView(ui->window, TagsViewController::shareButtonIdentifier);
        ASSERT_TRUE(share);
        EXPECT_TRUE(share->isVisible());
        uitest::click(share);
        AlertController* dialog = waitForAlert();
        ASSERT_TRUE(dialog);
        // The dialog counts the tags the items now show.
        const int expected = int(c.chosenAfter.isEmpty() ? c.applied.size() - 1 : c.chosenAfter.size());
        EXPECT_EQ(screentest::upperTitle(dialog),
            expected == 1 ? QStringLiteral("1 TAG SELECTED") : QString::number(expected) + QStringLiteral(" TAGS SELECTED"));
        tap(dialog, QStringLiteral("CANCEL"));
        navigation.reset();
        ui.reset();
    }
}

// Back from the applied tags to the tag list, on both devices: the list starts at its top, right under the
// search field, its first section's header whole, also when the tags fill more than the screen.
TEST_F(TagsScreen, BackFromTheItemsTheTagListStartsAtItsTopUnderTheSearchField)
{
    QStringList added;
    // Enough to run past the tablet's list, its rows alone.
    for (int i = 0; i < 24; ++i)
        added << QStringLiteral("Walk list %1").arg(i, 2, 10, QLatin1Char('0'));
    const QJsonObject body { { "tag", QJsonObject { { "type", "Listing" }, { "id", "1" }, { "tags", QJsonArray::fromStringList(added) } } } };
    ASSERT_EQ(server->request("POST", "/tags/add_tag", QJsonDocument(body).toJson(QJsonDocument::Compact),
                  { { "authorization", token.toUtf8() } }).status,
        200);
    RecordingShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    NavigationManager::sharedInstance().setupDefaultState();
    for (const platform::DeviceProfile& profile : { platform::DeviceProfile::tablet(), platform::DeviceProfile::phone() }) {
        const bool phone = profile.idiom == platform::UserInterfaceIdiom::phone;
        SCOPED_TRACE(phone ? "phone" : "tablet");
        navigation.reset();
        ui.reset();
        TagsViewController* screen = open(profile);
        ASSERT_TRUE(screen);
        applyTags(screen, { QStringLiteral("Favorites") });
        screen->tagListViewRemoveTagAtRow(screen->tagSearchView()->tagContainerView, 1);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return screen->cellType() == CellType::tag;
        }));
        for (int i = 0; i < 40; ++i)
            testsupport::settle();
        platform::TableView* table = screen->tableView();
        ASSERT_GT(table->contentSize().height(), table->height()) << "the tags fill more than the list";
        EXPECT_EQ(table->contentOffset().y(), table->minimumContentOffset().y());
        EXPECT_LE(table->contentOffset().y(), table->rectForHeader(0).top()) << "the first header slid under the field";
        save(phone ? "tags-back-to-tags-phone.png" : "tags-back-to-tags-tablet.png");
    }
    NavigationManager::sharedInstance().cleanup();
    for (const QString& name : added) {
        const QJsonObject tag = serviceTag(name);
        server->request("DELETE", QStringLiteral("/tags/%1").arg(tag.value("id").toVariant().toString()), {},
            { { "authorization", token.toUtf8() } });
    }
}

// A tag whose name carries query characters, other scripts and emoji reaches the service as itself.
TEST_F(TagsScreen, AnyTagNameIsSentInsideItsOwnValue)
{
    const QString name = QStringLiteral("Q&A = #1 Ünïcødé 東京 🏠");
    const QJsonObject body { { "tag", QJsonObject { { "type", "Listing" }, { "id", "1" }, { "tags", QJsonArray { name } } } } };
    ASSERT_EQ(server->request("POST", "/tags/add_tag", QJsonDocument(body).toJson(QJsonDocument::Compact),
                      { { "authorization", token.toUtf8() } })
                  .status,
        200);
    TagsViewController* screen = open();
    applyTags(screen, { name });
    EXPECT_EQ(screen->viewModel()->totalEntitiesForSearch, 1);
    EXPECT_EQ(screen->viewModel()->entities.size(), 1);
    server->request("DELETE", QStringLiteral("/tags/%1").arg(screen->tagsByID.value(name).id), {},
        { { "authorization", token.toUtf8() } });
}

// Back from a listing opened here, the tags are fetched again with the choice kept.
TEST_F(TagsScreen, BackFromAListingTheTagsComeAgainWithTheChoiceKept)
{
    TagsViewController* screen = open();
    applyTags(screen, { QStringLiteral("Favorites"), QStringLiteral("Price drops") });
    // The system tag without items drops out of the kept choice.
    screen->tableView()->scrollToRow(IndexPath { 0, 0 }, platform::TableView::ScrollPosition::top, false);
    testsupport::settle();
    screen->didSelectRow(screen->tableView(), IndexPath { 0, 0 });
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return navigation->topViewController() != screen;
    }));
    EXPECT_TRUE(screen->refetchTags || qobject_cast<BuildingTableViewController*>(navigation->topViewController()));
    navigation->popViewController(false);
    testsupport::settle();
    ASSERT_TRUE(tagsLoaded(screen));
    ASSERT_TRUE(itemsLoaded(screen));
    EXPECT_EQ(screen->selectedTagNameSet, QSet<QString>({ "Favorites" }));
    EXPECT_EQ(bubbles(screen), QStringList({ "Favorites" }));
    EXPECT_EQ(screen->cellType(), CellType::entity);
    EXPECT_EQ(screen->viewModel()->entities.size(), serviceTag("Favorites").value("taggings_count").toInt());
}

// Back from an item opened further down the list, the items come again in the place the user left them;
// the same tags chosen list the same items, so nothing moves under the user's finger.
TEST_F(TagsScreen, BackFromAnItemTheListStaysWhereItWas)
{
    TagsViewController* screen = open();
    applyTags(screen, { QStringLiteral("Open house tour"), QStringLiteral("Favorites") });
    ASSERT_GT(screen->viewModel()->entities.size(), 20);
    platform::TableView* table = screen->tableView();
    table->scrollToRow(IndexPath { 0, 12 }, platform::TableView::ScrollPosition::top, false);
    testsupport::settle();
    const QPointF left = table->contentOffset();
    ASSERT_GT(left.y(), 0);
    screen->didSelectRow(table, IndexPath { 0, 12 });
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return navigation->topViewController() != screen;
    }));
    navigation->popViewController(false);
    testsupport::settle();
    ASSERT_TRUE(tagsLoaded(screen));
    ASSERT_TRUE(itemsLoaded(screen));
    EXPECT_EQ(table->contentOffset(), left);

    // Another choice lists other items: from the top, as ever.
    screen->sortOptionChanged(3);
    ASSERT_TRUE(itemsLoaded(screen));
    EXPECT_EQ(table->contentOffset(), table->minimumContentOffset());
}

// The whole road on the phone: the shell's account button, the panel's "MY TAGS" over the panel, two tags
// applied, a re-sort, a page more by a drag, a listing and back, a bubble taken away, the mail, and the
// way back to the panel.
TEST_F(TagsScreen, TheRoadFromTheAccountPanelToTheMail)
{
    std::optional<bool> regions;
    Region::initializeRegion([&](bool ok) { regions = ok; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return regions.has_value(); }, 10000));
    ui = std::make_unique<uitest::ScreenFixture>();
    DeviceManager::sharedInstance().reset();
    auto app = std::make_unique<AppDelegate>();
    platform::Application::shared().setDelegate(app.get());
    struct Unset
    {
        ~Unset() { platform::Application::shared().setDelegate(nullptr); }
    } unset;
    navigation.reset(
        dynamic_cast<platform::NavigationController*>(platform::SceneRegistry::shared().instantiateInitial("Main")));
    ASSERT_TRUE(navigation);
    auto* root = qobject_cast<iPhoneRootViewController*>(navigation->viewControllers().value(0));
    ASSERT_TRUE(root);
    ui->show(navigation.get());
    ui->screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));

    root->accountsViewButtonTapped();
    testsupport::settle();
    platform::Window* panelWindow = app->accountsWindow();
    ASSERT_TRUE(panelWindow);
    auto* panelStack = qobject_cast<platform::NavigationController*>(panelWindow->rootViewController());
    ASSERT_TRUE(panelStack);
    auto* account = qobject_cast<AccountViewController*>(panelStack->viewControllers().value(0));
    ASSERT_TRUE(account && account->tagsActionView.data());
    uitest::click(account->tagsActionView.data());
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return account->presentedViewController() != nullptr;
    }));
    auto* tagsStack = qobject_cast<platform::NavigationController*>(account->presentedViewController());
    ASSERT_TRUE(tagsStack);
    auto* screen = qobject_cast<TagsViewController*>(tagsStack->viewControllers().value(0));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->parentVC.data(), account);
    ASSERT_TRUE(tagsLoaded(screen));
    EXPECT_EQ(screen->numberOfSections(screen->tableView()), 2);

    applyTags(screen, { QStringLiteral("Open house tour"), QStringLiteral("Casey's shortlist") });
    EXPECT_EQ(screen->navBarTitleLabel()->text(), QStringLiteral("TAGGED ITEMS"));
    screen->sortOptionChanged(4);
    ASSERT_TRUE(itemsLoaded(screen));
    EXPECT_EQ(screen->currentSort(), EntitySortingKey::priceHighestFirst);
    dragNearEnd(screen);
    // The drag's start asks for the next page: its request is out before "loaded" can mean that page.
    EXPECT_EQ(screen->viewModel()->currentPage, 2);
    ASSERT_TRUE(itemsLoaded(screen));
    EXPECT_EQ(screen->viewModel()->currentPage, 2);

    // A listing and back: the tags come again, the choice kept.
    int row = 0;
    while (row < screen->viewModel()->entities.size() && !screen->viewModel()->entities.at(row).property())
        ++row;
    ASSERT_LT(row, screen->viewModel()->entities.size());
    screen->tableView()->scrollToRow(IndexPath { 0, row }, platform::TableView::ScrollPosition::top, false);
    testsupport::settle();
    screen->didSelectRow(screen->tableView(), IndexPath { 0, row });
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return qobject_cast<ListingTableViewController*>(tagsStack->topViewController()) != nullptr;
    }));
    tagsStack->popViewController(false);
    testsupport::settle();
    ASSERT_TRUE(tagsLoaded(screen));
    ASSERT_TRUE(itemsLoaded(screen));
    EXPECT_EQ(screen->selectedTagNameSet, QSet<QString>({ "Open house tour", "Casey's shortlist" }));

    // A bubble taken away, then the mail of what stays.
    const int bubble = int(bubbles(screen).indexOf(QStringLiteral("Open house tour"))) + 1;
    screen->tagListViewRemoveTagAtRow(screen->tagSearchView()->tagContainerView, bubble);
    ASSERT_TRUE(itemsLoaded(screen));
    const int before = mailCount();
    screen->beginSharingDialog(int(screen->selectedTagNameSet.size()));
    AlertController* dialog = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        dialog = qobject_cast<AlertController*>(screen->presentedViewController());
        return dialog != nullptr;
    }));
    EXPECT_EQ(screentest::upperTitle(dialog), QStringLiteral("1 TAG SELECTED"));
    tap(dialog, QStringLiteral("SHARE TAGGED ITEMS"));
    auto* form = qobject_cast<ShareTagsViewController*>(tagsStack->topViewController());
    ASSERT_TRUE(form);
    form->recipientEmailTextField->setText(QStringLiteral("casey@example.com"));
    form->titleTextField->setText(QStringLiteral("For Casey"));
    uitest::click(form->sendButton);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            testsupport::settle();
            return tagsStack->topViewController() == screen;
        },
        5000));
    ASSERT_EQ(mailCount(), before + 1);
    const QJsonObject mail = server->adminGet("/__admin/outbox").value("mails").toArray().last().toObject();
    EXPECT_EQ(mail.value("tag_ids").toArray(),
        QJsonArray({ double(screen->tagsByID.value(QStringLiteral("Casey's shortlist")).id) }));

    // Closing goes back to the panel.
    screen->dismiss();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return account->presentedViewController() == nullptr;
    }));
    account->dismiss();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !app->accountsWindow(); }, 5000));
}

// ---- Guests, the picker and the tablet

TEST_F(TagsScreen, AGuestGetsTheNoTagsStateWhoseButtonSignsOut)
{
    // A guest: signed in without a role.
    auto guest = std::make_shared<User>(*UserManager::sharedManager().currentUser());
    guest->setRole(Role::Unknown);
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(guest);
    ASSERT_EQ(UserManager::sharedManager().currentUserRole(), Role::Unknown);
    TagsViewController* screen = open();
    ASSERT_TRUE(screen->emptyScreen());
    EXPECT_EQ(screen->emptyScreen()->type, EmptyScreenType::noTags);
    int logouts = 0;
    const auto observer = platform::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("Logout"), [&](const platform::Notification&) { ++logouts; });
    uitest::click(screen->emptyScreen()->button);
    testsupport::settle();
    EXPECT_EQ(logouts, 1);
}

// A guest, not signed in at all, opens MY TAGS from the account panel: nothing goes to the service (it
// could only refuse), no load failure is shown, and the log-in state is there at once, over the whole screen.
TEST_F(TagsScreen, AGuestAsksNothingAndSeesTheLogInStateAtOnce)
{
    UserManager::sharedManager().purgeCurrentUser();
    ASSERT_EQ(UserManager::sharedManager().currentUserRole(), Role::Unknown);
    {
        ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        // The window owns the stack it shows.
        platform::NavigationController* panelStack = Storyboard::Instantiate::AccountsVC();
        ASSERT_TRUE(panelStack);
        auto* panel = qobject_cast<AccountViewController*>(panelStack->viewControllers().value(0));
        ASSERT_TRUE(panel);
        ui->show(panelStack);
        ui->screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        testsupport::settle();
        ASSERT_TRUE(panel->tagsActionView);
        uitest::click(panel->tagsActionView.data());
        TagsViewController* screen = nullptr;
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            auto* stack = qobject_cast<platform::NavigationController*>(panel->presentedViewController());
            screen = stack ? qobject_cast<TagsViewController*>(stack->viewControllers().value(0)) : nullptr;
            return screen != nullptr;
        }));
        EXPECT_FALSE(screen->isWaitingForTagsAPIResponse);
        ASSERT_TRUE(screen->emptyScreen());
        EXPECT_EQ(screen->emptyScreen()->type, EmptyScreenType::noTags);
        EXPECT_EQ(screen->emptyScreen()->buttonTitle, QStringLiteral("LOG IN"));
        ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
        ASSERT_TRUE(testsupport::runPostedSoFar());
        testsupport::settle();
        EXPECT_FALSE(qobject_cast<AlertController*>(platform::ViewController::topMostViewController()));
        EXPECT_FALSE(screen->isWaitingForTagsAPIResponse);
        ASSERT_TRUE(screen->emptyScreen());
        // The log-in state is what a touch in the middle of the screen reaches.
        const auto onTop = [&] {
            const QPoint middle = screen->view()->rect().center();
            QWidget* touched = screen->view()->childAt(middle);
            return touched && (touched == screen->emptyScreen() || screen->emptyScreen()->isAncestorOf(touched));
        };
        EXPECT_EQ(screen->emptyScreen()->frame(), screen->view()->bounds());
        EXPECT_TRUE(onTop());
        // The screen is titled for a guest too, who never reaches the tag list.
        ASSERT_TRUE(screen->navBarTitleLabel());
        EXPECT_EQ(screen->navBarTitleLabel()->text(), QStringLiteral("MY TAGS"));
        // Back online, still nothing to ask for, and the log-in state stays on top.
        platform::Reachability::shared().setStatusForTesting(Status::Offline);
        platform::Reachability::shared().setStatusForTesting(Status::Wifi);
        testsupport::settle();
        EXPECT_FALSE(screen->isWaitingForTagsAPIResponse);
        ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
        ASSERT_TRUE(testsupport::runPostedSoFar());
        testsupport::settle();
        EXPECT_FALSE(qobject_cast<AlertController*>(platform::ViewController::topMostViewController()));
        EXPECT_TRUE(onTop());
        // The panel writes its button's title a moment after it shows.
        EXPECT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return screen->emptyScreen() && screen->emptyScreen()->button
                && screen->emptyScreen()->button->title(platform::ControlState::normal) == QStringLiteral("LOG IN");
        }));
        testsupport::saveToGallery(ui->screen.get(), QStringLiteral("tags-guest-from-panel-phone.png"));
        panel->platform::ViewController::dismiss(false);
        testsupport::settle();
        ui.reset();
    }
}

TEST_F(TagsScreen, AsTheWizardsPickerItChoosesTheGivenTagsAndHandsTheChoiceBack)
{
    ui = std::make_unique<uitest::ScreenFixture>();
    DeviceManager::sharedInstance().reset();
    navigation.reset(Storyboard::Instantiate::TagsVC());
    auto* screen = qobject_cast<TagsViewController*>(navigation->viewControllers().first());
    QList<QList<Tag>> handed;
    screen->selectedTagsClosure = [&](const QList<Tag>& tags) { handed.append(tags); };
    screen->tagBarTitle = QStringLiteral("Add Tags").toUpper();
    screen->showBottomButton = false;
    Tag wanted;
    wanted.name = wanted.originalName = QStringLiteral("Favorites");
    screen->preSelectedTags = QList<Tag> { wanted };
    ui->show(navigation.get());
    ASSERT_TRUE(tagsLoaded(screen));
    EXPECT_EQ(screen->tagSearchView()->applyButtonHeight(), 0);
    EXPECT_EQ(screen->selectedTagNameSet, QSet<QString>({ "Favorites" }));
    EXPECT_FALSE(screen->preSelectedTags);
    screen->beginSearch();
    EXPECT_EQ(screen->navBarTitleLabel()->text(), QStringLiteral("ADD TAGS"));
    // Every disappearance hands the choice back, also when a screen is pushed over it.
    navigation->pushViewController(new platform::ViewController, false);
    testsupport::settle();
    navigation->popViewController(false);
    testsupport::settle();
    navigation->setViewControllers({ new platform::ViewController }, false);
    testsupport::settle();
    ASSERT_EQ(handed.size(), 2);
    EXPECT_EQ(handed.last().value(0).originalName, QStringLiteral("Favorites"));
}

TEST_F(TagsScreen, OnTheTabletTheShellDrivesTheAnnotationModeAndHearsTheTags)
{
    RecordingShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    NavigationManager::sharedInstance().setupDefaultState();
    TagsViewController* screen = open(platform::DeviceProfile::tablet());
    EXPECT_EQ(screen->supportedInterfaceOrientations(), 24);
    EXPECT_FALSE(screen->leftBarButton()->isEnabled());
    // In the tags state the chosen tags' items are placed on the map.
    NavigationManager& manager = NavigationManager::sharedInstance();
    manager.shouldPresentTagsInterface();
    EXPECT_EQ(shell.tagsInterfaces, 1);
    applyTags(screen, { QStringLiteral("Favorites") });
    ASSERT_TRUE(testsupport::waitUntil([&] { return !shell.tagLocations.isEmpty(); }, 10000));
    ASSERT_EQ(shell.tagLocations.size(), 1);
    EXPECT_EQ(manager.currentState().mapEntityList, shell.tagLocations.first());
    EXPECT_TRUE(manager.currentState().multipleEntityMode);
    // The map spot's items only.
    screen->annotationDetailMode = true;
    screen->annotationDetailEntities = screen->viewModel()->entities.mid(1, 2);
    std::optional<bool> reloaded;
    screen->reloadTableView([&](bool done) { reloaded = done; });
    testsupport::settle();
    ASSERT_TRUE(reloaded.has_value());
    EXPECT_EQ(screen->numberOfRows(screen->tableView(), 0), 2);
    // Back to the tags: the items and the mode go.
    screen->beginSearch();
    testsupport::settle();
    EXPECT_FALSE(screen->annotationDetailMode);
    EXPECT_TRUE(screen->viewModel()->entities.isEmpty());
    // The title-and-description input goes to the shell's modal.
    screen->addTextInputView("Title", "Give it a title", std::nullopt, [](const QString&, const std::optional<QString>&) { });
    ASSERT_EQ(shell.textInputs.size(), 1);
    screen->removeTextInputViewController();
    EXPECT_EQ(shell.overlayHides, 1);
    delete shell.textInputs.first().data();
    // The empty state's button goes back to the shell's first state.
    UserManager::sharedManager().purgeCurrentUser();
    screen->showNoTagsScreen();
    screen->buttonTapped(screen->emptyScreen());
    EXPECT_EQ(shell.defaultStates, 1);
    NavigationManager::sharedInstance().cleanup();
}

// The tablet's map shows the items of the tags chosen: a bubble taken off takes its tag's pins with it,
// the last one all of them, and no request for "no tags" (every tagged item) goes out.
TEST_F(TagsScreen, OnTheTabletABubbleTakenOffTakesItsPinsOffTheMap)
{
    RecordingShell shell;
    NavigationManager& manager = NavigationManager::sharedInstance();
    manager.setContainer(&shell);
    manager.setupDefaultState();
    TagsViewController* screen = open(platform::DeviceProfile::tablet());
    manager.shouldPresentTagsInterface();
    auto located = [](const std::shared_ptr<MapPropertyList>& list) {
        return list && list->locationItems ? list->locationItems->size() : -1;
    };
    const qsizetype favorites = get(QStringLiteral("/api/v2/tags/items?fields=id&tags%5B%5D=Favorites"))
                                     .json()
                                     .value("taggables")
                                     .toArray()
                                     .size();
    ASSERT_GT(favorites, 0);
    applyTags(screen, { QStringLiteral("Favorites"), QStringLiteral("Open house tour") });
    ASSERT_TRUE(testsupport::waitUntil([&] { return !shell.tagLocations.isEmpty(); }, 10000));
    const qsizetype both = located(shell.tagLocations.last());
    EXPECT_GT(both, favorites);

    // Off goes "Open house tour": its bubble is the strip's item after the icon, in the order of the names.
    const int row = int(screen->tagNames().indexOf(QStringLiteral("Open house tour")));
    ASSERT_GE(row, 1);
    screen->tagListViewRemoveTagAtRow(screen->tagSearchView()->tagContainerView, row);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return shell.tagLocations.size() == 2;
    }, 10000));
    EXPECT_EQ(located(shell.tagLocations.last()), favorites);

    // Off goes the last one: the map is left with no pins, at once.
    const int before = int(shell.tagLocations.size());
    screen->tagListViewRemoveTagAtRow(screen->tagSearchView()->tagContainerView, 1);
    testsupport::settle();
    EXPECT_EQ(screen->cellType(), CellType::tag);
    ASSERT_EQ(shell.tagLocations.size(), before + 1);
    EXPECT_EQ(located(shell.tagLocations.last()), 0);
    EXPECT_EQ(manager.currentState().mapEntityList, shell.tagLocations.last());
    manager.cleanup();
}

// ---- Sharing

// The tablet has no report wizard: its SHARE dialog offers sharing the tagged items only, never CREATE CMA,
// which could only say "COMING SOON!".
TEST_F(TagsScreen, OnTheTabletTheDialogOffersNoReport)
{
    TagsViewController* screen = open(platform::DeviceProfile::tablet());
    applyTags(screen, { QStringLiteral("Favorites") });
    platform::View* share = platform::View::findView(ui->window, TagsViewController::shareButtonIdentifier);
    ASSERT_TRUE(share);
    uitest::click(share);
    AlertController* dialog = waitForAlert();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(screentest::actionTitles(dialog), QStringList({ "SHARE TAGGED ITEMS", "CANCEL" }));
    tap(dialog, QStringLiteral("CANCEL"));
    testsupport::settle();
}

TEST_F(TagsScreen, TheDialogNamesTheCountAndTheFormSendsTheChosenTags)
{
    TagsViewController* screen = open();
    applyTags(screen, { QStringLiteral("Favorites"), QStringLiteral("Doorman buildings") });
    platform::View* share = platform::View::findView(ui->window, TagsViewController::shareButtonIdentifier);
    ASSERT_TRUE(share);
    uitest::click(share);
    AlertController* dialog = waitForAlert();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(screentest::upperTitle(dialog), QStringLiteral("2 TAGS SELECTED"));
    EXPECT_EQ(screentest::actionTitles(dialog), QStringList({ "SHARE TAGGED ITEMS", "CREATE CMA", "CANCEL" }));
    tap(dialog, QStringLiteral("CREATE CMA"));
    AlertController* soon = waitForAlert();
    ASSERT_TRUE(soon);
    EXPECT_EQ(screentest::upperTitle(soon), QStringLiteral("COMING SOON!"));
    screentest::runAction(soon, QStringLiteral("OK"));
    testsupport::settle();

    screen->beginSharingDialog(2);
    tap(waitForAlert(), QStringLiteral("SHARE TAGGED ITEMS"));
    testsupport::settle();
    auto* form = qobject_cast<ShareTagsViewController*>(navigation->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->tagsViewController.data(), screen);
    // SEND is a circle, as drawn on the window once the form has laid out and drawn it: its corners show what
    // lies under it (the form's white), its middle its own dark face.
    {
        platform::View* send = form->sendButton.data();
        ASSERT_TRUE(send);
        form->view()->layoutIfNeeded();
        const QImage drawn = ui->window->grab().toImage();
        const QRect at(send->mapTo(ui->window, QPoint(0, 0)), send->size());
        const qreal dpr = drawn.devicePixelRatio();
        const auto pixel = [&](QPoint p) { return drawn.pixelColor(QPointF(p * dpr).toPoint()); };
        EXPECT_DOUBLE_EQ(send->cornerRadius(), send->frame().width() / 2);
        const QPoint inset(int(at.width() * 0.1), int(at.height() * 0.1));
        EXPECT_GT(qGray(pixel(at.topLeft() + inset).rgb()), 200) << "the top left corner is filled";
        EXPECT_GT(qGray(pixel(at.bottomRight() - inset).rgb()), 200) << "the bottom right corner is filled";
        EXPECT_LT(qGray(pixel(at.center() + QPoint(0, at.height() / 3)).rgb()), 150) << "the face is not drawn";
    }
    // The suggestions come from the contacts with a click into the field, and narrow as the address is typed.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !form->contactSearchTable->contacts().isEmpty(); }));
    uitest::click(form->recipientEmailTextField);
    testsupport::settle();
    EXPECT_FALSE(form->contactSearchTable->isHidden());
    uitest::type(form->recipientEmailTextField, QStringLiteral("jordan"));
    testsupport::settle();
    ASSERT_EQ(form->contactSearchTable->filteredContacts().size(), 1);

    // Nothing goes without a recipient, a title and a real address; what was typed stays.
    const int before = mailCount();
    form->recipientEmailTextField->setText(QString());
    form->tapped(form->sendButton.data());
    EXPECT_EQ(screentest::upperTitle(waitForAlert()), QStringLiteral("PLEASE CHOOSE A RECIPIENT"));
    tap(alert(), QStringLiteral("OK"));
    form->recipientEmailTextField->setText(QStringLiteral("not an address"));
    form->tapped(form->sendButton.data());
    EXPECT_EQ(screentest::upperTitle(waitForAlert()), QStringLiteral("PLEASE ENTER A TITLE"));
    tap(alert(), QStringLiteral("OK"));
    form->titleTextField->setText(QStringLiteral("Homes & gardens = #1 🏡"));
    form->tapped(form->sendButton.data());
    EXPECT_EQ(screentest::upperTitle(waitForAlert()), QStringLiteral("PLEASE ENTER A VALID EMAIL ADDRESS"));
    tap(alert(), QStringLiteral("OK"));
    EXPECT_EQ(form->recipientEmailTextField->text(), QStringLiteral("not an address"));
    EXPECT_EQ(mailCount(), before);

    // The link boxes are a pair: ticking one unticks the other; a ticked one stays ticked.
    form->tapped(true, form->internalLinkButton.data());
    form->tapped(true, form->externalLinkButton.data());
    form->tapped(false, form->externalLinkButton.data());
    EXPECT_TRUE(form->externalLinkButton->checkboxSelected());
    EXPECT_FALSE(form->internalLinkButton->checkboxSelected());

    // A failure keeps everything typed; a refusal with a reason says it, and only a send that got no
    // answer asks the user to check the connection.
    form->recipientEmailTextField->setText(QStringLiteral("jordan.lee@example.com"));
    form->messageTextBox->textView()->setText(QStringLiteral("See these"));
    const std::vector<testsupport::FailureCase> failures = testsupport::refusalAndNoAnswer();
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        server->setFault("/conversations/mail", failure.fault);
        form->tapped(form->sendButton.data());
        AlertController* failed = nullptr;
        ASSERT_TRUE(testsupport::waitUntil(
            [&] {
                testsupport::settle();
                failed = alert();
                return failed != nullptr;
            },
            5000));
        EXPECT_EQ(screentest::upperTitle(failed), QStringLiteral("SOMETHING WENT WRONG!"));
        EXPECT_EQ(failed->message().value_or(QString()).toUpper(), failure.message);
        tap(failed, QStringLiteral("OK"));
        EXPECT_EQ(form->titleTextField->text(), QStringLiteral("Homes & gardens = #1 🏡"));
        server->clearFaults();
    }

    // Sent: the form goes and the outbox holds the mail of the chosen tags.
    form->tapped(form->sendButton.data());
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            testsupport::settle();
            return navigation->topViewController() == screen;
        },
        5000));
    ASSERT_EQ(mailCount(), before + 1);
    const QJsonObject mail = server->adminGet("/__admin/outbox").value("mails").toArray().last().toObject();
    EXPECT_EQ(mail.value("subject"), QJsonValue("Homes & gardens = #1 🏡"));
    EXPECT_EQ(mail.value("message"), QJsonValue("See these"));
    EXPECT_EQ(mail.value("external_link"), QJsonValue(true));
    QStringList ids;
    for (const QJsonValue& id : mail.value("tag_ids").toArray())
        ids << QString::number(id.toInteger());
    ids.sort();
    QStringList chosen = screen->selectedTagIDs();
    chosen.sort();
    EXPECT_EQ(ids, chosen);
}

// The share form's back drops nothing typed without asking: left as it came it goes at once; with an address, a
// title or a message typed it asks "DISCARD CHANGES?": CANCEL keeps the form and the typing, DISCARD goes back
// to the tagged items. The back arrow is clicked through the window.
TEST_F(TagsScreen, TheShareFormsBackAsksBeforeItDropsWhatWasTyped)
{
    TagsViewController* screen = open();
    applyTags(screen, { QStringLiteral("Favorites") });
    const struct
    {
        const char* name;
        std::function<void(ShareTagsViewController*)> type;
    } cases[] = {
        { "nothing typed", {} },
        { "a message", [](ShareTagsViewController* form) { form->messageTextBox->textView()->setText(QStringLiteral("See these")); } },
        { "an address", [](ShareTagsViewController* form) { form->recipientEmailTextField->setText(QStringLiteral("jordan.lee@example.com")); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen->beginSharingDialog(1);
        tap(waitForAlert(), QStringLiteral("SHARE TAGGED ITEMS"));
        testsupport::settle();
        QPointer<ShareTagsViewController> form = qobject_cast<ShareTagsViewController*>(navigation->topViewController());
        ASSERT_TRUE(form);
        if (c.type)
            c.type(form);
        platform::View* back = platform::View::findView(navigation->navigationBar(), QStringLiteral("bar button: back"));
        ASSERT_TRUE(back);
        uitest::click(back);
        testsupport::settle();
        if (c.type) {
            AlertController* asked = waitForAlert();
            ASSERT_TRUE(asked);
            EXPECT_EQ(screentest::upperTitle(asked), QStringLiteral("DISCARD CHANGES?"));
            tap(asked, QStringLiteral("CANCEL"));
            testsupport::settle();
            ASSERT_EQ(navigation->topViewController(), form.data());
            EXPECT_TRUE(form->hasTypedInput());
            uitest::click(back);
            testsupport::settle();
            tap(waitForAlert(), QStringLiteral("DISCARD"));
        }
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return navigation->topViewController() != form.data();
        }));
    }
}

TEST_F(TagsScreen, SendStaysWholeAboveTheMessagesDoneBarAndTheTagsScreenSaysWhereTheMailWent)
{
    TagsViewController* screen = open();
    applyTags(screen, { QStringLiteral("Favorites") });
    screen->beginSharingDialog(1);
    tap(waitForAlert(), QStringLiteral("SHARE TAGGED ITEMS"));
    testsupport::settle();
    auto* form = qobject_cast<ShareTagsViewController*>(navigation->topViewController());
    ASSERT_TRUE(form);
    form->recipientEmailTextField->setText(QStringLiteral("jordan.lee@example.com"));
    form->titleTextField->setText(QStringLiteral("Favorites"));

    // The message takes the keyboard, with its Done bar above it: SEND keeps clear of both.
    uitest::click(form->messageTextBox->textView());
    testsupport::settle();
    ASSERT_TRUE(form->messageTextBox->textView()->isFirstResponder());
    platform::Toolbar* bar = form->messageTextBox->keyboardToolbar();
    ASSERT_TRUE(bar && bar->isVisible());
    // As the device's keyboard comes up for the focused message, its bar taken in.
    if (!platform::Keyboard::shared().isVisible())
        platform::Keyboard::shared().simulateShow(platform::Keyboard::shared().frameForEditingInput());
    testsupport::settle();
    QWidget* window = bar->window();
    const QRect send(form->sendButton->mapTo(window, QPoint(0, 0)), form->sendButton->size());
    const QRect done(bar->mapTo(window, QPoint(0, 0)), bar->size());
    EXPECT_LE(send.bottom(), done.top()) << send.bottom() << " " << done.top();
    EXPECT_GE(form->messageTextBox->height(), ShareTagsViewController::minimumMessageHeight);
    EXPECT_GE(form->recipientEmailTextField->mapTo(form->view(), QPoint(0, 0)).y(), 0);
    testsupport::saveToGallery(ui->window, QStringLiteral("share-tagged-items-keyboard-phone.png"));

    // A click on SEND's upper half sends.
    const int before = mailCount();
    uitest::click(form->sendButton.data(), QPointF(form->sendButton->width() / 2.0, 8));
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            testsupport::settle();
            return navigation->topViewController() == screen && alert() != nullptr;
        },
        5000));
    EXPECT_EQ(mailCount(), before + 1);
    EXPECT_EQ(screentest::upperTitle(alert()), ShareTagsViewController::sentTitle);
    EXPECT_EQ(alert()->message().value_or(QString()).toUpper(),
        ShareTagsViewController::sentMessage("jordan.lee@example.com").toUpper());
    testsupport::saveToGallery(ui->window, QStringLiteral("share-tagged-items-sent-phone.png"));
    tap(alert(), QStringLiteral("OK"));
    testsupport::settle();
    EXPECT_FALSE(alert());

    // The keyboard gone, the form stands as it did.
    platform::Keyboard::shared().simulateHide();
    testsupport::settle();
}

// SHARE's form sends one mail of a double click on its SEND, whether the second click comes before the
// first one's answer or after it, as the form goes back to the tags.
TEST_F(TagsScreen, ADoubleClickOnTheShareFormsSendSendsOneMail)
{
    for (const uitest::DoubleClickPace pace : uitest::kDoubleClickPaces) {
        SCOPED_TRACE(uitest::paceName(pace));
        TagsViewController* screen = open();
        applyTags(screen, { QStringLiteral("Favorites") });
        auto* form = openShareForm(screen);
        ASSERT_TRUE(form);
        // What the form holds is set: the clicks under test are SEND's.
        form->recipientEmailTextField->setText(QStringLiteral("jordan.lee@example.com"));
        form->titleTextField->setText(QStringLiteral("Favorites"));
        testsupport::settle();
        const int before = mailCount();
        uitest::doubleClick(form->sendButton.data(), pace);
        ASSERT_TRUE(testsupport::waitUntil(
            [&] {
                testsupport::settle();
                return navigation->topViewController() == screen && alert() != nullptr;
            },
            10000));
        ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
        testsupport::settle();
        EXPECT_EQ(mailCount(), before + 1);
        EXPECT_EQ(screentest::upperTitle(alert()), ShareTagsViewController::sentTitle);
        tap(alert(), QStringLiteral("OK"));
        testsupport::settle();
    }
}

// The tablet brings nothing up for text: the share form's message, clicked into and typed into through the
// window, lays no Done bar over the screen (it lay across the whole screen, outside the form), and no
// keyboard's room is taken from the form.
TEST_F(TagsScreen, TheTabletsShareFormTypesItsMessageWithNoBarOverTheScreen)
{
    TagsViewController* screen = open(platform::DeviceProfile::tablet());
    ASSERT_TRUE(screen);
    applyTags(screen, { QStringLiteral("Favorites") });
    auto* form = openShareForm(screen);
    ASSERT_TRUE(form);
    const QRect sendBefore(form->sendButton->mapTo(form->view()->window(), QPoint(0, 0)), form->sendButton->size());

    platform::TextView* message = form->messageTextBox->textView();
    uitest::click(message);
    testsupport::settle();
    ASSERT_TRUE(message->isFirstResponder());
    uitest::type(message, QStringLiteral("See these"));
    testsupport::settle();
    EXPECT_EQ(message->text(), QStringLiteral("See these"));
    QStringList bars;
    for (const platform::Toolbar* bar : ui->screen->findChildren<platform::Toolbar*>())
        if (bar->isVisible())
            bars << QStringLiteral("%1 wide at %2").arg(bar->width()).arg(bar->mapTo(bar->window(), QPoint(0, 0)).y());
    EXPECT_TRUE(bars.isEmpty()) << "a bar over the screen while the message edits: " << bars.join(", ").toStdString();
    EXPECT_FALSE(platform::Keyboard::shared().isVisible());
    const QRect sendAfter(form->sendButton->mapTo(form->view()->window(), QPoint(0, 0)), form->sendButton->size());
    EXPECT_EQ(sendAfter, sendBefore) << "the form moved as its message took the focus";
    testsupport::saveToGallery(ui->window, QStringLiteral("share-tagged-items-message-tablet.png"));
}

TEST(TagsScreenParts, PagesItemIdsAndTheTextInputHandOff)
{
    struct PageCase
    {
        int total;
        int pages;
    };
    for (const PageCase& c : { PageCase { 0, 0 }, PageCase { 1, 1 }, PageCase { 50, 1 }, PageCase { 51, 2 },
             PageCase { 120, 3 } })
        EXPECT_EQ(TagsViewModel::calculateMaxPage(c.total), c.pages) << c.total;

    const auto lists = TagsViewController::generateIDLists(
        { Entity(std::make_shared<Property>(QJsonObject { { "id", 7 } })), Entity(std::make_shared<Building>(QJsonObject { { "id", 9 } })),
            Entity(std::make_shared<Property>(QJsonObject { { "id", 8 } })) });
    EXPECT_EQ(lists.listingIDs, QStringList({ "7", "8" }));
    EXPECT_EQ(lists.buildingIDs, QStringList({ "9" }));

    // The sheet's save reaches the handler once, with a title; cancel and an empty title never.
    TagsViewController screen;
    int calls = 0;
    screen.textInputViewControllerSubmissionHandler = [&](const QString&, const std::optional<QString>&) { ++calls; };
    screen.textInputViewControllerCancelButtonTapped(nullptr);
    screen.textInputViewController(nullptr, QString(), QStringLiteral("text"));
    EXPECT_EQ(calls, 0);
    screen.textInputViewController(nullptr, QStringLiteral("Title"), std::nullopt);
    screen.textInputViewController(nullptr, QStringLiteral("Title"), std::nullopt);
    EXPECT_EQ(calls, 1);
}

// The gallery: every state of the screen and the form, on the phone and on the tablet.
class TagsGallery : public TagsScreen, public ::testing::WithParamInterface<bool>
{
};

TEST_P(TagsGallery, WritesEveryState)
{
    const bool tablet = GetParam();
    const QString suffix = tablet ? QStringLiteral("-tablet.png") : QStringLiteral("-phone.png");
    TagsViewController* screen = open(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
    ASSERT_TRUE(screen);
    platform::TextField* field = screen->tagSearchView()->tagContainerView->searchTextField();
    ASSERT_TRUE(field);
    field->becomeFirstResponder();
    uitest::type(field, QStringLiteral("o"));
    testsupport::settle();
    save(QStringLiteral("tags-search") + suffix);
    uitest::type(field, QStringLiteral("zzz"));
    testsupport::settle();
    save(QStringLiteral("tags-no-results") + suffix);
    screen->clearSearchText();
    field->clearFocus();
    testsupport::settle();
    choose(screen, QStringLiteral("Casey's shortlist"));
    choose(screen, QStringLiteral("Favorites"));
    save(QStringLiteral("tags") + suffix);

    TagTableViewCell* cell = row(screen, QStringLiteral("Doorman buildings"));
    ASSERT_TRUE(cell);
    cell->animateOpen(cell->slideableView()->frame());
    screen->openedCell(cell);
    testsupport::settle();
    save(QStringLiteral("tags-swipe") + suffix);
    cell->animateClosed(cell->frame());
    testsupport::settle();

    apply(screen);
    ASSERT_TRUE(itemsLoaded(screen));
    save(QStringLiteral("tags-items") + suffix);
    screen->showSortPanel(true);
    testsupport::settle();
    save(QStringLiteral("tags-items-sort") + suffix);
    screen->showSortPanel(false);
    testsupport::settle();
    selectTwo(screen);
    screen->showMoreOptionDropdown(true);
    testsupport::settle();
    save(QStringLiteral("tags-items-select") + suffix);
    screen->showMoreOptionDropdown(false);
    screen->selectAllItems(false);
    testsupport::settle();

    screen->beginSharingDialog(int(screen->selectedTagNameSet.size()));
    ASSERT_TRUE(waitForAlert());
    save(QStringLiteral("tags-share-dialog") + suffix);
    tap(alert(), QStringLiteral("SHARE TAGGED ITEMS"));
    auto* form = qobject_cast<ShareTagsViewController*>(navigation->topViewController());
    ASSERT_TRUE(form);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !form->contactSearchTable->contacts().isEmpty(); }));
    form->recipientEmailTextField->becomeFirstResponder();
    uitest::type(form->recipientEmailTextField, QStringLiteral("e"));
    testsupport::settle();
    save(QStringLiteral("share-tagged-items") + suffix);
    form->recipientEmailTextField->clearFocus();
    form->recipientEmailTextField->setText(QStringLiteral("priya.raman@"));
    form->titleTextField->setText(QStringLiteral("Homes for the weekend"));
    form->hideContactsTable();
    form->tapped(form->sendButton.data());
    ASSERT_TRUE(waitForAlert());
    save(QStringLiteral("share-tagged-items-invalid") + suffix);
    tap(alert(), QStringLiteral("OK"));

    // The guest's empty state.
    navigation.reset();
    auto guest = std::make_shared<User>(*UserManager::sharedManager().currentUser());
    guest->setRole(Role::Unknown);
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(guest);
    TagsViewController* empty = open(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
    ASSERT_TRUE(empty && empty->emptyScreen());
    // Pictured once it has faded in and its button has its title.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return empty->emptyScreen() && empty->emptyScreen()->button
            && empty->emptyScreen()->button->title(platform::ControlState::normal) == QStringLiteral("LOG IN");
    }));
    save(QStringLiteral("tags-empty") + suffix);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, TagsGallery, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Tablet" : "Phone"; });

} // namespace
