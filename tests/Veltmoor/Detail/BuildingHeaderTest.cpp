// The building screen's header and tags row, its share sheet, the header's counters and the photo
// viewer, against the stand-in server, on the phone and on the tablet.
#include "BuildingDetailFixture.h"

#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Tags/Tag.h"
#include "Veltmoor/Views/CircleButton.h"
#include "Veltmoor/Views/CollapsibleHeader.h"
#include "Veltmoor/Views/ExamplePhoto.h"
#include "platform/services/LocalPhotoGallery.h"
#include "platform/services/Share.h"
#include "platform/ui/SegueRegistry.h"
#include "support/PostedWork.h"
#include "support/Settle.h"
#include "support/WindowInput.h"

#include <QPushButton>

namespace {

using namespace buildingtest;
using platform::services::LocalPhotoGallery;

// The tablet shell, which comes later: records the sheets and panes the screen hands it.
struct RecordingShell : NavigationManager::Container
{
    bool isOffline() const override { return false; }
    void showInInspector(platform::ViewController* screen) override { screen->deleteLater(); }
    void hideModalOverlay() override { }
    void presentModal(platform::ViewController* screen, const QRectF& frame) override
    {
        modalFrames.append(frame);
        screen->deleteLater();
    }
    void presentSharingActivity(const platform::services::ShareContent& content) override { activities.append(content); }

    QList<QRectF> modalFrames;
    QList<platform::services::ShareContent> activities;
};

QStringList names(const TagList& tags)
{
    QStringList list;
    for (const auto& tag : tags)
        list << (tag ? tag->originalName : QString());
    return list;
}

class BuildingHeader : public BuildingDetail
{
protected:
    void SetUp() override
    {
        BuildingDetail::SetUp();
        share = std::make_shared<platform::services::RecordingShare>();
        platform::services::Share::setShared(share);
        // Building 5 with photos this stand-in draws.
        QJsonObject json = buildingJson();
        QJsonArray photos;
        for (int i = 1; i <= 3; ++i)
            photos.append(server.rootURL() + QStringLiteral("/photos/building/5/%1.png").arg(i));
        json.insert("image_list", photos);
        ASSERT_EQ(server.request("POST", QStringLiteral("/__admin/buildings"),
                      "[" + QJsonDocument(json).toJson(QJsonDocument::Compact) + "]")
                      .status,
            200);
        ann = server.createUser(QJsonObject { { "email", "ann@example.com" }, { "first_name", "Ann" } });
        signIn(ann.token, ann.user.value("email").toString(), ann.id);
        putTags({ "banana", "Apple", "cherry" });
    }
    void TearDown() override
    {
        TearDownPane();
        NavigationManager::sharedInstance().cleanup();
        platform::services::Share::setShared(nullptr);
        BuildingDetail::TearDown();
    }

    // The building's complete tag list as the user's own, straight to the stand-in.
    void putTags(const QStringList& tags)
    {
        const QJsonObject body { { "tag",
            QJsonObject { { "type", "Building" }, { "id", "5" }, { "tags", QJsonArray::fromStringList(tags) } } } };
        ASSERT_EQ(server.request("POST", QStringLiteral("/tags/add_tag"), QJsonDocument(body).toJson(),
                      { { "authorization", ann.token.toUtf8() } })
                      .status,
            200);
    }
    // The user's tags on the building as the next load brings them.
    QStringList serverTags() const
    {
        const QJsonArray tags = server
                                    .request("GET", QStringLiteral("/building/5?slug=0"), {},
                                        { { "authorization", ann.token.toUtf8() } })
                                    .json()
                                    .value("tags")
                                    .toArray();
        QStringList list;
        for (const QJsonValue& tag : tags)
            list << tag.toObject().value("name").toString();
        list.sort(Qt::CaseInsensitive);
        return list;
    }
    static QStringList row(BuildingTableViewController* screen)
    {
        return names(screen->BaseListingDetailViewController::tags);
    }
    // The screen pushed on a stack of the device's own size, loaded from the stand-in.
    BuildingTableViewController* openOn(bool tablet)
    {
        TearDownPane();
        navigation.reset();
        fixture.reset();
        const platform::DeviceProfile profile
            = tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone();
        fixture = std::make_unique<uitest::ScreenFixture>(profile);
        useDevice(profile);
        root = new platform::ViewController;
        navigation = std::make_unique<platform::NavigationController>(root);
        fixture->show(navigation.get());
        BuildingTableViewController* screen = Storyboard::Instantiate::BuildingInfoTableVC(root, 5);
        if (!screen)
            return nullptr;
        navigation->pushViewController(screen, false);
        testsupport::settle();
        return settled(screen) ? screen : nullptr;
    }
    // On the tablet the screen sits in the shell's inspector pane, at the pane's width, at the left of
    // the whole screen; sheets come up over the whole screen.
    BuildingTableViewController* openInPane()
    {
        navigation.reset();
        fixture.reset();
        shell.reset();
        fixture = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::tablet());
        useDevice(platform::DeviceProfile::tablet());
        shell = std::make_unique<platform::ViewController>();
        shell->view()->setBackgroundColor(QColor(0xe9, 0xe6, 0xdf));
        fixture->show(shell.get());
        root = new platform::ViewController;
        pane = new platform::NavigationController(root);
        shell->addChild(pane);
        shell->view()->addSubview(pane->view());
        pane->didMove(shell.get());
        pane->view()->setFrame(
            QRectF(0, 0, UIConstants::iPad::Inspector::Width.value(), shell->view()->bounds().height()));
        BuildingTableViewController* screen = Storyboard::Instantiate::BuildingInfoTableVC(root, 5);
        if (!screen)
            return nullptr;
        pane->pushViewController(screen, false);
        testsupport::settle();
        return settled(screen) ? screen : nullptr;
    }
    void TearDownPane()
    {
        pane = nullptr;
        shell.reset();
    }
    static bool tagsIdle(BuildingTableViewController* screen)
    {
        return testsupport::waitUntil([screen] {
            testsupport::settle();
            return !screen->isUpdatingTags();
        });
    }
    static bool photosArrived(const std::shared_ptr<Building>& building)
    {
        return testsupport::waitUntil([building] {
            testsupport::settle();
            for (const auto& photo : building->buildingGalleryPhotos) {
                if (!photo || !photo->image)
                    return false;
            }
            return !building->buildingGalleryPhotos.isEmpty();
        });
    }
    static LocalPhotoGallery* viewer(BuildingTableViewController* screen)
    {
        return dynamic_cast<LocalPhotoGallery*>(screen->photosViewController().get());
    }
    static std::shared_ptr<AlertAction> action(AlertController* sheet, const QString& title)
    {
        for (const auto& each : sheet->actions()) {
            if (each->title() == title)
                return each;
        }
        return nullptr;
    }

    std::shared_ptr<platform::services::RecordingShare> share;
    testsupport::StandInServer::Account ann;
    std::unique_ptr<platform::ViewController> shell;
    QPointer<platform::NavigationController> pane;
};

} // namespace

// ---- Tags ----

TEST_F(BuildingHeader, ATagRemovedInTheRowOrTheHeaderGoesFromTheServerAndStaysGoneOnReload)
{
    BuildingTableViewController* screen = openOn(false);
    ASSERT_TRUE(screen);
    // The user's own tags come with the building, sorted by name whatever their case.
    EXPECT_EQ(row(screen), QStringList({ "Apple", "banana", "cherry" }));
    EXPECT_EQ(names(screen->building()->tags()), QStringList({ "Apple", "banana", "cherry" }));

    // The tags row: the bubble goes only once the service agrees.
    screen->tagListViewRemoveTagAtRow(nullptr, 1);
    EXPECT_EQ(row(screen), QStringList({ "Apple", "banana", "cherry" }));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return row(screen).size() == 2;
    }));
    EXPECT_EQ(row(screen), QStringList({ "Apple", "cherry" }));
    EXPECT_EQ(serverTags(), QStringList({ "Apple", "cherry" }));
    // A row past the end sends nothing.
    screen->tagListViewRemoveTagAtRow(nullptr, 9);

    // The header's bubbles: the whole remaining list goes to the service; the row follows at once.
    screen->buildingInfoHeaderView->removedTagWith(QStringLiteral("cherry"));
    EXPECT_EQ(row(screen), QStringList { "Apple" });
    ASSERT_TRUE(tagsIdle(screen));
    EXPECT_EQ(serverTags(), QStringList { "Apple" });
    // An identifier no tag has sends nothing.
    screen->removeTagWithIdentifier(QStringLiteral("kiwi"));
    EXPECT_FALSE(screen->isUpdatingTags());
    EXPECT_FALSE(alert());

    // Loaded again, the building has only what is left.
    screen = openOn(false);
    ASSERT_TRUE(screen);
    EXPECT_EQ(row(screen), QStringList { "Apple" });
}

TEST_F(BuildingHeader, RacingRowRemovalsTakeOffTheTappedTagsWhereverTheyStand)
{
    BuildingTableViewController* screen = openOn(false);
    ASSERT_TRUE(screen);
    server.holdAnswers(QStringLiteral("/tags/set_tag"));
    // Apple, then banana (still the second bubble) before either answer: an index taken at the tap
    // would, after Apple goes, hit cherry.
    screen->tagListViewRemoveTagAtRow(nullptr, 0);
    screen->tagListViewRemoveTagAtRow(nullptr, 1);
    ASSERT_TRUE(server.waitUntilHeld(QStringLiteral("/tags/set_tag")));
    server.liftFault(QStringLiteral("/tags/set_tag"));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return row(screen).size() == 1;
    }));
    EXPECT_EQ(row(screen), QStringList { "cherry" });
    EXPECT_EQ(names(screen->building()->tags()), QStringList { "cherry" });
    EXPECT_EQ(serverTags(), QStringList { "cherry" });
    EXPECT_EQ(names(screen->acceptedTags()), QStringList { "cherry" });

    // A tag already gone from the building when its removal is confirmed takes nothing else with it.
    screen->tagListViewRemoveTagAtRow(nullptr, 0);
    screen->building()->setTags({});
    screen->updateTagBubblesContainer();
    testsupport::settle();
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle();
    EXPECT_TRUE(screen->building()->tags().isEmpty());
    EXPECT_FALSE(alert());
}

TEST_F(BuildingHeader, TagListUpdatesGoOneAtATimeAndOnlyTheLatestWaitingListIsSent)
{
    // A peer that records what reaches it and agrees to everything.
    testsupport::LoopbackHttpServer peer;
    peer.answer(200, R"({"success": true})");
    QJsonObject json = buildingJson();
    json.insert("tags",
        QJsonArray { QJsonObject { { "name", "Apple" } }, QJsonObject { { "name", "banana" } },
            QJsonObject { { "name", "cherry" } } });
    BuildingTableViewController* screen = make(json);
    ASSERT_TRUE(screen);
    APIClient::setRootURL(peer.rootURL());
    screen->removeTagWithIdentifier(QStringLiteral("Apple"));
    screen->removeTagWithIdentifier(QStringLiteral("banana"));
    screen->removeTagWithIdentifier(QStringLiteral("cherry"));
    EXPECT_TRUE(row(screen).isEmpty());
    ASSERT_TRUE(tagsIdle(screen));
    QList<QStringList> sent;
    for (const auto& request : peer.requests) {
        if (request.target.startsWith("/tags/add_tag")) {
            const QJsonObject tag = QJsonDocument::fromJson(request.body).object().value("tag").toObject();
            EXPECT_EQ(tag.value("type").toString(), "Building");
            EXPECT_EQ(tag.value("id").toString(), "5");
            QStringList list;
            for (const QJsonValue& name : tag.value("tags").toArray())
                list << name.toString();
            sent.append(list);
        }
    }
    // The first list, then the newest of those that waited; the middle one is never sent.
    EXPECT_EQ(sent, (QList<QStringList> { { "banana", "cherry" }, {} }));
    EXPECT_TRUE(screen->acceptedTags().isEmpty());
}

TEST_F(BuildingHeader, AFailedChangePutsBackWhatTheServerHoldsRebuildsTheRowAndTellsTheUser)
{
    struct Case
    {
        const char* name;
        QString path;
        std::function<void(BuildingTableViewController*)> act;
    };
    const QList<Case> cases {
        { "header bubble", QStringLiteral("/tags/add_tag"),
            [](BuildingTableViewController* screen) { screen->buildingInfoHeaderView->removedTagWith("banana"); } },
        { "tags row", QStringLiteral("/tags/set_tag"),
            [](BuildingTableViewController* screen) { screen->tagListViewRemoveTagAtRow(nullptr, 1); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildingTableViewController* screen = openOn(false);
        ASSERT_TRUE(screen);
        server.setFault(c.path, QJsonObject { { "status", 500 } });
        c.act(screen);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return alert() != nullptr;
        }));
        EXPECT_EQ(alert()->message().value_or(QString()), Constants::serviceUnavailableMessage);
        EXPECT_EQ(names(screen->building()->tags()), QStringList({ "Apple", "banana", "cherry" }));
        EXPECT_EQ(row(screen), QStringList({ "Apple", "banana", "cherry" }));
        EXPECT_TRUE(screen->buildingInfoHeaderView);
        EXPECT_EQ(screen->tableView->tableHeaderView(), screen->buildingInfoHeaderView.data());
        EXPECT_EQ(serverTags(), QStringList({ "Apple", "banana", "cherry" }));
        server.clearFaults();
    }
}

TEST_F(BuildingHeader, AnUpdateStillRunningWhenTheScreenClosesCompletesWithoutIt)
{
    BuildingTableViewController* screen = openOn(false);
    ASSERT_TRUE(screen);
    const std::shared_ptr<Building> building = screen->building();
    server.holdAnswers(QStringLiteral("/tags/add_tag"));
    screen->removeTagWithIdentifier(QStringLiteral("Apple"));
    screen->removeTagWithIdentifier(QStringLiteral("banana"));
    // The screen goes while the first list is on its way and the second waits.
    QPointer<BuildingTableViewController> closed(screen);
    navigation->popViewController(false);
    testsupport::settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(closed);
    ASSERT_TRUE(server.waitUntilHeld(QStringLiteral("/tags/add_tag")));
    server.liftFault(QStringLiteral("/tags/add_tag"));
    // The user's change is not lost.
    ASSERT_TRUE(testsupport::waitUntil([&] { return serverTags() == QStringList { "cherry" }; }, 5000));
    EXPECT_EQ(names(building->tags()), QStringList { "cherry" });

    // A refused update after the screen closed puts the building back and tells nobody.
    server.holdAnswers(QStringLiteral("/tags/add_tag"), QJsonObject { { "status", 500 } });
    screen = openOn(false);
    ASSERT_TRUE(screen);
    const std::shared_ptr<Building> again = screen->building();
    screen->removeTagWithIdentifier(QStringLiteral("cherry"));
    EXPECT_TRUE(again->tags().isEmpty());
    navigation.reset();
    fixture.reset();
    ASSERT_TRUE(server.waitUntilHeld(QStringLiteral("/tags/add_tag")));
    server.liftFault(QStringLiteral("/tags/add_tag"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !again->tags().isEmpty(); }, 5000));
    EXPECT_EQ(names(again->tags()), QStringList { "cherry" });
}

// ---- The header ----

TEST_F(BuildingHeader, TheRecordedSalesCounterOpensAndShowsItsSectionAndTheActiveOneTheCurrentListings)
{
    BuildingTableViewController* screen = openOn(false);
    ASSERT_TRUE(screen);
    const int section = int(Section::historicals);
    ASSERT_TRUE(screen->activeSections().contains(Section::historicals));
    // Folded and without a header yet: the tap opens it and brings it to the top.
    screen->collapsedSections.insert(section);
    screen->historicalsHeader = nullptr;
    screen->closedSalesViewTapped();
    testsupport::settle();
    EXPECT_FALSE(screen->collapsedSections.contains(section));
    EXPECT_GT(screen->tableView->numberOfRows(section), 0);
    EXPECT_GT(screen->tableView->contentOffset().y(), 0);

    // Open already: the tap only scrolls, to its first row.
    screen->tableView->setContentOffset(QPointF(0, 0));
    screen->closedSalesViewTapped();
    testsupport::settle();
    EXPECT_FALSE(screen->collapsedSections.contains(section));
    EXPECT_GT(screen->tableView->contentOffset().y(), 0);

    // The active-sales counter switches the teaser back from the past listings and scrolls to it.
    ASSERT_FALSE(screen->building()->activeListings.isEmpty());
    ASSERT_FALSE(screen->building()->pastListings.isEmpty());
    screen->changeSubSection(int(Subsection::past));
    ASSERT_EQ(screen->showingSubsection(), Subsection::past);
    screen->tableView->setContentOffset(QPointF(0, 0));
    screen->activeSalesViewTapped();
    testsupport::settle();
    EXPECT_EQ(screen->showingSubsection(), Subsection::active);
    if (screen->tableView->numberOfRows(int(Section::teaserTitle)) > 0) {
        EXPECT_GT(screen->tableView->contentOffset().y(), 0);
    }
}

// ---- The share sheet ----

TEST_F(BuildingHeader, TheShareSheetOffersBothWaysAndSharesTheExactTextLinkAndThumbnail)
{
    struct Case
    {
        const char* device;
        bool tablet;
    };
    for (const Case& c : { Case { "phone", false }, Case { "tablet", true } }) {
        SCOPED_TRACE(c.device);
        RecordingShell shell;
        NavigationManager::sharedInstance().setContainer(&shell);
        share->shared.clear();
        share->anchors.clear();
        BuildingTableViewController* screen = c.tablet ? openInPane() : openOn(false);
        ASSERT_TRUE(screen);
        // Sending within the app takes the sharing segue; a stand-in destination records it.
        auto segues = std::make_shared<int>(0);
        platform::SegueRegistry::shared().registerSegue<BuildingTableViewController>(
            Constants::SegueIdentifier::ShowSharing,
            platform::SegueDefinition { platform::SegueKind::custom, [] { return new platform::ViewController; },
                false, std::nullopt, [segues](platform::StoryboardSegue& segue) {
                    ++*segues;
                    segue.destination()->deleteLater();
                } });

        // The share button opens the sheet with exactly three ways.
        ASSERT_TRUE(screen->sharingButton);
        screen->sharingButton->sendActions(platform::ControlEvent::touchUpInside);
        testsupport::settle();
        auto* sheet = qobject_cast<AlertController*>(screen->presentedViewController());
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->alertTitle().value_or(QString()), "SHARE THIS BUILDING:");
        QStringList titles;
        QList<AlertActionStyle> styles;
        for (const auto& each : sheet->actions()) {
            titles << each->title().value_or(QString());
            styles << each->style();
        }
        EXPECT_EQ(titles, QStringList({ "SEND WITHIN VELTMOOR", "OTHER SHARING OPTIONS", "CANCEL" }));
        EXPECT_EQ(styles,
            (QList<AlertActionStyle> {
                AlertActionStyle::preferred, AlertActionStyle::normal, AlertActionStyle::destructive }));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            testsupport::settle();
            return !ZarHUD::sharedHUD().isVisible();
        }));
        testsupport::saveToGallery(fixture->window, QStringLiteral("building-share-sheet-%1.png").arg(c.device));

        auto run = [&](const QString& title) {
            const std::shared_ptr<AlertAction> chosen = action(sheet, title);
            ASSERT_TRUE(chosen);
            if (chosen->handler())
                chosen->handler()(*chosen);
            testsupport::settle();
        };
        run(QStringLiteral("CANCEL"));
        EXPECT_EQ(*segues, 0);
        EXPECT_TRUE(share->shared.isEmpty() && shell.activities.isEmpty());
        run(QStringLiteral("SEND WITHIN VELTMOOR"));
        EXPECT_EQ(*segues, 1);

        // The platform sheet: the text, a line break and the web link, then the thumbnail.
        screen->building()->setThumbImage(QImage(4, 4, QImage::Format_RGB32));
        run(QStringLiteral("OTHER SHARING OPTIONS"));
        const QList<platform::services::ShareContent>& handed = c.tablet ? shell.activities : share->shared;
        ASSERT_EQ(handed.size(), 1);
        EXPECT_EQ(handed.first().text,
            "Check out this building on Veltmoor!\n" + server.rootURL() + "/results#building/396-thistle-row-5");
        EXPECT_FALSE(handed.first().image.isNull());
        namespace Type = platform::services::ActivityType;
        EXPECT_EQ(handed.first().excludedActivityTypes,
            QStringList({ Type::postToWeibo, Type::print, Type::copyToPasteboard, Type::assignToContact,
                Type::saveToCameraRoll, Type::airDrop, Type::openInIBooks, Type::addToReadingList }));
        // The tablet's sheet is the shell's popover, never the screen's own; the phone's hangs from the button.
        if (c.tablet)
            EXPECT_TRUE(share->shared.isEmpty());
        else
            EXPECT_EQ(share->anchors.first(), static_cast<QWidget*>(screen->sharingButton.data()));

        // Without a slug there is no link; without a thumbnail no picture.
        screen->building()->slug.reset();
        screen->building()->setThumbImage(std::nullopt);
        screen->shareWithOtherOptions();
        ASSERT_EQ(handed.size(), 2);
        EXPECT_EQ(handed.last().text, "Check out this building on Veltmoor!");
        EXPECT_TRUE(handed.last().image.isNull());
        NavigationManager::sharedInstance().cleanup();
        TearDownPane();
        navigation.reset();
        fixture.reset();
    }
}

// ---- The photo viewer ----

TEST_F(BuildingHeader, TheGalleryOpensTheViewerAtTheStripsPhotoAndKeepsTheStripInStep)
{
    BuildingTableViewController* screen = openOn(false);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(photosArrived(screen->building()));
    platform::CollectionView* strip = screen->buildingInfoHeaderView->collectionView;
    const double page = strip->bounds().width();
    // Three photos: the strip's pages are last, 1, 2, 3, first.
    struct Case
    {
        int page;
        int photo;
    };
    for (const Case& c : { Case { 0, 2 }, Case { 1, 0 }, Case { 3, 2 }, Case { 4, 0 } }) {
        SCOPED_TRACE(c.page);
        strip->setContentOffset(QPointF(c.page * page, 0));
        screen->galleryTapped();
        LocalPhotoGallery* shown = viewer(screen);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->currentIndex(), c.photo);
        EXPECT_EQ(shown->title(), QStringLiteral("%1 of 3").arg(c.photo + 1));
        EXPECT_TRUE(screen->isShowingPhotoGallery());
        shown->dismiss();
        ASSERT_TRUE(testsupport::waitUntil([&] { return !screen->isShowingPhotoGallery(); }));
        EXPECT_FALSE(screen->building()->photosViewController.lock());
    }

    // The viewer's answers are the screen's.
    strip->setContentOffset(QPointF(page, 0));
    screen->galleryTapped();
    LocalPhotoGallery* shown = viewer(screen);
    ASSERT_TRUE(shown);
    EXPECT_EQ(screen->building()->photosViewController.lock(), screen->photosViewController());
    EXPECT_FALSE(shown->isActionButtonHidden());
    EXPECT_EQ(shown->closeButtonTint(), QColor(Qt::white));
    EXPECT_EQ(shown->maximumZoomScale(), 10);
    EXPECT_EQ(shown->referenceView(), strip);
    EXPECT_TRUE(shown->captionView());
    EXPECT_EQ(screen->photoGalleryTitle(0, 5), "1 of 5");
    EXPECT_EQ(screen->photoGalleryTitle(4, 5), "5 of 5");
    // Moving in the viewer moves the strip to the same photo.
    auto stripPhoto = [&] {
        return PhotoStripPaging::photoForPage(PhotoStripPaging::shownPage(strip).value_or(-1), 3);
    };
    for (int photo : { 2, 1, 0 }) {
        shown->showPhoto(photo);
        EXPECT_EQ(stripPhoto(), photo);
    }
    // The phone's action button is the viewer's own: the photo shared, said in the viewer (no sheet beside it).
    fixture->screen->show(); // clicks reach shown views only
    testsupport::settle();
    ASSERT_TRUE(shown->photoView());
    const QRect photoBefore(shown->photoView()->mapTo(shown->view(), QPoint(0, 0)), shown->photoView()->size());
    uitest::click(shown->actionButton());
    ASSERT_EQ(share->shared.size(), 1);
    EXPECT_EQ(share->anchors.first(), nullptr);
    EXPECT_EQ(shown->notice(), QStringLiteral("Photo copied"));
    // The word comes under the photo, which stays where it stood (it moved up some 16 points).
    testsupport::settle();
    EXPECT_EQ(QRect(shown->photoView()->mapTo(shown->view(), QPoint(0, 0)), shown->photoView()->size()), photoBefore);
    testsupport::saveToGallery(shown->view(), QStringLiteral("building-photo-viewer-phone.png"));
    // Closing turns the phone back upright.
    shown->dismiss();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !screen->isShowingPhotoGallery(); }));
    EXPECT_EQ(DeviceManager::sharedInstance().requestedOrientation(), platform::DeviceOrientation::portrait);
}

// A click on the header photo, delivered to the window as the display does, opens the viewer; a drag turns it.
TEST_F(BuildingHeader, AClickOnTheHeaderPhotoOpensTheViewer)
{
    BuildingTableViewController* screen = openOn(false);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(photosArrived(screen->building()));
    fixture->screen->show(); // clicks reach shown views only
    testsupport::settle();
    platform::CollectionView* strip = screen->buildingInfoHeaderView->collectionView;
    strip->setContentOffset(QPointF(2 * strip->bounds().width(), 0));
    testsupport::settle();
    uitest::click(strip);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return screen->isShowingPhotoGallery();
    }));
    LocalPhotoGallery* shown = viewer(screen);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->currentIndex(), 1);
    // A sideways drag over the photo, through the window, turns it, as in the listing's viewer.
    ASSERT_TRUE(shown->photoView());
    testsupport::settle();
    const QPointF centre = QRectF(shown->photoView()->rect()).center();
    uitest::drag(shown->photoView(), centre + QPointF(80, 0), centre - QPointF(80, 0));
    testsupport::settle();
    EXPECT_EQ(shown->currentIndex(), 2);
    EXPECT_EQ(PhotoStripPaging::photoForPage(PhotoStripPaging::shownPage(strip).value_or(-1), 3), 2);
    testsupport::saveToGallery(shown->view(), QStringLiteral("building-photo-viewer-from-click-phone.png"));
    shown->dismiss();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !screen->isShowingPhotoGallery(); }));
}

// On the tablet the header is laid out at the pane's width, another than it was first paged at: the strip's pages
// follow its width and it still rests on a whole page, its first photo. Before, it kept the offset of the width it
// was paged at and stood between two photos, part of each showing; Tab went to the one half out of sight, whose
// page then jumped away under the focus.
TEST_F(BuildingHeader, OnTheTabletTheStripRestsOnAWholePageAtThePanesWidth)
{
    BuildingTableViewController* screen = openInPane();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(photosArrived(screen->building()));
    // The pane laid out at another width than the header was paged at, as the shell's panes settle.
    pane->view()->setFrame(QRectF(0, 0, UIConstants::iPad::Inspector::Width.value() + 100, shell->view()->bounds().height()));
    testsupport::settle();
    testsupport::layOutAll(pane->view());
    platform::CollectionView* strip = screen->buildingInfoHeaderView->collectionView;
    EXPECT_EQ(strip->bounds().width(), screen->buildingInfoHeaderView->width());
    EXPECT_EQ(PhotoStripPaging::restingPage(strip->contentOffset().x(), strip->bounds().width()), std::optional<int>(1))
        << "the strip stands at " << strip->contentOffset().x() << " with pages of " << strip->bounds().width();
}

TEST_F(BuildingHeader, OnTheTabletThePhotoSharedIsSaidInTheViewer)
{
    BuildingTableViewController* screen = openInPane();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(photosArrived(screen->building()));
    screen->galleryTapped();
    LocalPhotoGallery* shown = viewer(screen);
    ASSERT_TRUE(shown && shown->view());
    shown->showPhoto(1);
    fixture->screen->show(); // clicks reach shown views only
    testsupport::settle();
    uitest::click(shown->actionButton());
    ASSERT_EQ(share->shared.size(), 1);
    // The photo alone, said in the viewer (no sheet beside it, which the viewer's layer may cover).
    EXPECT_EQ(share->anchors.first(), nullptr);
    EXPECT_EQ(shown->notice(), QStringLiteral("Photo copied"));
    EXPECT_EQ(share->shared.first().image, *screen->building()->buildingGalleryPhotos.at(1)->image);
    EXPECT_TRUE(share->shared.first().text.isEmpty());
    // A photo still loading keeps the viewer's own action, which has nothing to share yet.
    screen->building()->buildingGalleryPhotos.at(2)->image.reset();
    EXPECT_FALSE(screen->photoGalleryHandleActionButton(2));
    testsupport::saveToGallery(shown->view(), QStringLiteral("building-photo-viewer-tablet.png"));
    // Closing on a tablet held upright turns it to device orientation 4, the interface's landscape left.
    platform::Device::current().setOrientation(platform::DeviceOrientation::portrait);
    shown->dismiss();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !screen->isShowingPhotoGallery(); }));
    ASSERT_TRUE(DeviceManager::sharedInstance().requestedOrientation());
    EXPECT_EQ(int(*DeviceManager::sharedInstance().requestedOrientation()), 4);
}
