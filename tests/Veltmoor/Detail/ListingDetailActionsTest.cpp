#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Calculator/CalculatorViewController.h"
#include "Veltmoor/Compare/CompareManager.h"
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Constants/UIConstantsListing.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/InfoHeaderCollectionViewDataSource.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Detail/PropertyInfoHeaderView.h"
#include "Veltmoor/Detail/PropertyPictureCollectionViewCell.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Network/NoInternetView.h"
#include "Veltmoor/People/SendMessageViewController.h"
#include "Veltmoor/People/SharingViewController.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/Report/ReportWizardViewController.h"
#include "Veltmoor/Results/MapViewController.h"
#include "Veltmoor/Tags/EditTagsViewController.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"
#include "Veltmoor/Views/ExamplePhoto.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include "platform/net/HttpTransport.h"
#include "support/LoopbackHttpServer.h"
#include "support/NetworkTestSupport.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/StandInServer.h"
#include "support/TestPaths.h"
#include "support/TestSupport.h"
#include "support/TopLevelWindows.h"

#include "platform/core/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/services/LocalPhotoGallery.h"
#include "platform/services/Share.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SegueRegistry.h"
#include "support/WindowInput.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "support/DetailScreenTestBase.h"

using Section = ListingTableViewController::Section;
using Status = platform::Reachability::Status;
using platform::services::LocalPhotoGallery;

namespace {

// ADD_FAILURE marks the test failed without leaving the function. The read from the unopened file
// then gives no bytes, the parse gives a null document, and the caller gets an empty object, so a
// broken fixture path can show up as many later failures besides this one.
QJsonObject listingJson()
{
    QFile file(testsupport::testDataPath(u"/detail/listing.json"));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture listing.json";
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A plain one-colour picture, used where a test needs an image that can be told apart from the
// placeholder.
QImage filled(QColor colour)
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Signs in user 17 without a request: the role and token are set on the object, then the object
// goes to the user manager as if a login had succeeded. Tests whose link or report types come from
// the server pass the token that createUser returned instead of the default one.
void signInAs(Role role, const QString& token = QStringLiteral("token-of-ann"))
{
    auto user = std::make_shared<User>(QJsonObject { { QStringLiteral("id"), 17 },
        { QStringLiteral("email"), QStringLiteral("ann@example.com") }, { QStringLiteral("first_name"), "Ann" } });
    user->setRole(role);
    user->setAuthToken(token);
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
}

// A tablet shell that records what the screen hands it.
struct RecordingShell : NavigationManager::Container
{
    bool isOffline() const override { return false; }
    void showInInspector(platform::ViewController* screen) override
    {
        // The list holds QPointers and the screen is deleted later, not at once. A test can
        // therefore inspect what it was handed until deferred deletes are next processed, after
        // which the entry reads null. Look at the entry before settling again.
        inspector.append(screen);
        screen->deleteLater();
    }
    void hideModalOverlay() override { }
    void presentModal(platform::ViewController* screen, const QRectF& frame) override
    {
        // Only the frame is kept from a modal. The screen itself is disposed of here, since this
        // shell shows nothing and has been handed the controller.
        modalFrames.append(frame);
        screen->deleteLater();
    }
    // Listings and buildings arrive here once the navigation manager has pushed their state.
    void updateInterfaceForProperty(std::shared_ptr<Property> property) override
    {
        // The single-entity flag is copied at the moment of the call, because the manager's state
        // can change afterwards. The pair therefore tells which state was in force when the
        // listing arrived, not the state when the test gets round to looking.
        properties.append({ property, NavigationManager::sharedInstance().currentState().singleEntityView });
    }
    void updateInterfaceForBuilding(std::shared_ptr<Building> building) override
    {
        buildings.append({ building, NavigationManager::sharedInstance().currentState().singleEntityView });
    }
    void presentSharingActivity(const platform::services::ShareContent& content) override { activities.append(content); }
    void updateInterfaceForDiscussions(const ShortContact* selectedContact, std::shared_ptr<MessageContext> context,
        const ShortContact* newMessageTo) override
    {
        // The two contact pointers are folded into one flag and not stored, so the record holds no
        // pointer whose lifetime belongs to the caller. True means that a contact was named,
        // either as the selected one or as the recipient of a new message.
        discussions.append({ context, selectedContact != nullptr || newMessageTo != nullptr });
    }
    QList<QPointer<platform::ViewController>> inspector;
    QList<QRectF> modalFrames;
    QList<std::pair<std::shared_ptr<Property>, bool>> properties;
    QList<std::pair<std::shared_ptr<Building>, bool>> buildings;
    QList<platform::services::ShareContent> activities;
    QList<std::pair<std::shared_ptr<MessageContext>, bool>> discussions;
};

// The detail screen against the stand-in server, on a phone stack (or tablet), with a pasteboard,
// share service and compare folder of the test's own.
class ListingActions : public detailtest::DetailScreenTestBase
{
protected:
    // The base class goes first because the server used below comes from it. The pasteboard, the
    // share recorder and a fresh compare list are in place before a test can open a screen.
    void SetUp() override
    {
        DetailScreenTestBase::SetUp();
        CompareManager::resetSharedForTesting();
        pasteboard = std::make_shared<platform::MemoryPasteboard>();
        platform::Pasteboard::setGeneral(pasteboard);
        share = std::make_shared<platform::services::RecordingShare>();
        platform::services::Share::setShared(share);
        // The listing as these tests need it, over the fixture's.
        ASSERT_EQ(server.request("POST", QStringLiteral("/__admin/listings"),
                      "[" + QJsonDocument(listingJson()).toJson(QJsonDocument::Compact) + "]")
                      .status,
            200);
    }
    // The screens go first, while the singletons they talk to are still in place. The navigation
    // stack goes before the fixture, as in open(): the unique_ptr owns the stack and the fixture
    // was given only a raw pointer to it. The base class, which was set up first, is torn down
    // last.
    void TearDown() override
    {
        navigation.reset();
        fixture.reset();
        NavigationManager::sharedInstance().cleanup();
        platform::Pasteboard::setGeneral(nullptr);
        platform::services::Share::setShared(nullptr);
        CompareManager::resetSharedForTesting();
        DetailScreenTestBase::TearDown();
    }
    // COPY LINK whose link does not come: the failure says `message`, nothing is copied, and the alert goes.
    void expectTheCopyFails(ListingTableViewController* screen, const QString& message)
    {
        // The count of writes is compared instead of the text. Text left by an earlier successful
        // copy would make a comparison of contents ambiguous, while an unchanged count proves that
        // this attempt wrote nothing.
        const int writes = pasteboard->writes();
        screen->copyExternalLink();
        // The answer arrives asynchronously, so events are processed on each pass until an alert
        // is up. A fatal assertion inside this helper returns only from the helper; the calling
        // test carries on after it.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return alert();
        }));
        EXPECT_EQ(alert()->alertTitle().value_or(QString()), QStringLiteral("SOMETHING WENT WRONG!"));
        EXPECT_EQ(alert()->message().value_or(QString()), message);
        EXPECT_EQ(pasteboard->writes(), writes);
        // The alert is dismissed so that the next call, in a test that loops over failures, waits
        // for its own alert and does not find this one.
        alert()->dismiss(false);
        testsupport::settle();
    }
    // A listing with `photos` pictures served by the stand-in, and photos ready for the gallery.
    std::shared_ptr<Property> listing(int photos = 5)
    {
        // The fixture's pictures are replaced by numbered ones: three photos give paths ending in
        // 1.png, 2.png and 3.png. Zero leaves the list empty, which is how the tests get a listing
        // without photos.
        auto property = std::make_shared<Property>(listingJson());
        property->imageList.clear();
        for (int i = 1; i <= photos; ++i)
            property->imageList.append(QUrl(server.rootURL() + QStringLiteral("/photos/listing/5/%1.png").arg(i)));
        return property;
    }
    // Pushes the listing's screen on a phone stack the way the results do, or shows it alone on a tablet.
    ListingTableViewController* open(std::shared_ptr<Property> property, bool tablet = false)
    {
        // Opening again within a test first takes down the previous stack and fixture, so pointers
        // to an earlier screen or its views must not be used after this. Copy out what is still
        // needed beforehand, as the teaser test does with its preview listings.
        navigation.reset();
        fixture.reset();
        // Of the two kinds of device only the tablet is switched to explicitly here. The tests
        // that open both open the phone first, and a new one should keep that order.
        if (tablet)
            useDevice(platform::DeviceProfile::tablet());
        fixture = std::make_unique<uitest::ScreenFixture>(
            tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        // The listing is pushed above a plain root controller, so it is the second screen of the
        // stack and has something beneath it, as it has when it is opened from the results. The
        // push is not animated, so one settle is enough before the screen is handed to the test.
        root = new platform::ViewController;
        navigation = std::make_unique<platform::NavigationController>(root);
        fixture->show(navigation.get());
        auto* screen = Storyboard::Instantiate::PropertyInfoTableVC(root, property);
        navigation->pushViewController(screen, false);
        testsupport::settle();
        return screen;
    }
    // The screen is ready only when its table content, its open houses and its building have all
    // been dealt with. These are three separate conditions, and one can hold while another request
    // is still running. A timeout returns false and reports nothing itself, so callers wrap the
    // call in ASSERT_TRUE.
    static bool loaded(ListingTableViewController* screen)
    {
        return testsupport::waitUntil([screen] {
            testsupport::settle();
            return screen->tableViewContentFullyLoaded && !screen->fetchingOpenHouses
                && !screen->isWaitingForBuildingAPIResponse;
        });
    }
    // Waits for the photos' downloads so that the gallery shows pictures.
    static bool photosArrived(const std::shared_ptr<Property>& property)
    {
        // A photo counts only once its object exists and holds an image. The final test for an
        // empty list matters: without it the loop would pass at once, before the gallery photos
        // were made. It also means that a listing with no photos can never satisfy this wait.
        return testsupport::waitUntil([property] {
            testsupport::settle();
            for (const auto& photo : property->propertyGalleryPhotos) {
                if (!photo || !photo->image)
                    return false;
            }
            return !property->propertyGalleryPhotos.isEmpty();
        });
    }
    static QStringList titles(AlertController* sheet)
    {
        // An action without a title is listed as an empty string instead of being skipped, so
        // positions in the result still match positions in the sheet.
        QStringList list;
        for (const auto& action : sheet->actions())
            list.append(action->title().value_or(QString()));
        return list;
    }
    LocalPhotoGallery* gallery(ListingTableViewController* screen) const
    {
        // Gives null when the screen has no viewer or one of another type, so a test asserts the
        // result before using it. A viewer that is held but not on show has no window, which is a
        // separate question.
        return dynamic_cast<LocalPhotoGallery*>(screen->photosViewController.get());
    }
    static void savePicture(QWidget* widget, const QString& name) { testsupport::saveToGallery(widget, name); }

    std::shared_ptr<platform::MemoryPasteboard> pasteboard;
    std::shared_ptr<platform::services::RecordingShare> share;
};

} // namespace

// ---- The photo strip's wrap-around ----

TEST(PhotoStripPaging, PagesJumpsAndPhotosMapBothWays)
{
    const QUrl a(QStringLiteral("https://x/a.jpg")), b(QStringLiteral("https://x/b.jpg")),
        c(QStringLiteral("https://x/c.jpg")), main(QStringLiteral("https://x/main.jpg"));
    // Two or more photos gain a copy at each end, so three photos make five pages: c, a, b, c, a.
    // The main picture plays no part in that case. With one photo or none there is nothing to
    // wrap, and the main picture alone becomes the strip, even in place of the single photo.
    EXPECT_EQ(PhotoStripPaging::pages({ a, b, c }, main), (QList<QUrl> { c, a, b, c, a }));
    EXPECT_EQ(PhotoStripPaging::pages({ a, b }, std::nullopt), (QList<QUrl> { b, a, b, a }));
    EXPECT_EQ(PhotoStripPaging::pages({ a }, main), (QList<QUrl> { main }));
    EXPECT_EQ(PhotoStripPaging::pages({}, main), (QList<QUrl> { main }));
    EXPECT_TRUE(PhotoStripPaging::pages({}, std::nullopt).isEmpty());
    // With copies in the strip page 0 repeats the last photo, so the first real one is at page 1.
    // A lone page has no copies and the strip starts at 0.
    EXPECT_EQ(PhotoStripPaging::firstRealPage(5), 1);
    EXPECT_EQ(PhotoStripPaging::firstRealPage(1), 0);

    // A resting page and the page the strip must move to without the user noticing; no target
    // means that it stays where it is.
    struct Jump
    {
        int page, photos;
        std::optional<int> target;
    };
    // Five photos fill pages 0 to 6. Page 0 repeats the fifth photo, whose real page is 5, and
    // page 6 repeats the first, whose real page is 1. Pages 1 and 5 are real and stay. With two
    // photos the copies are pages 0 and 3, leading to 2 and 1. One photo or none never jumps.
    for (const Jump& c : { Jump { 0, 5, 5 }, Jump { 6, 5, 1 }, Jump { 1, 5, std::nullopt }, Jump { 5, 5, std::nullopt },
             Jump { 0, 2, 2 }, Jump { 3, 2, 1 }, Jump { 0, 1, std::nullopt }, Jump { 0, 0, std::nullopt } }) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " of " << c.photos);
        EXPECT_EQ(PhotoStripPaging::jumpTarget(c.page, c.photos), c.target);
    }

    // Five photos: the strip page the gallery opens from, and the page the gallery's photo scrolls back to.
    struct Photo
    {
        int page, photos;
        std::optional<int> photo;
    };
    // The photo index is the page less one, so page 3 is photo 2. Page 0 is the copy of the last
    // photo and gives 4 of five. Page 6, the copy at the far end, gives no index although it shows
    // the first photo; the gallery test further down expects the viewer to open at photo 0 from
    // there.
    for (const Photo& c : { Photo { 3, 5, 2 }, Photo { 0, 5, 4 }, Photo { 6, 5, std::nullopt }, Photo { 1, 5, 0 },
             Photo { 0, 1, 0 }, Photo { 0, 0, std::nullopt }, Photo { -1, 5, std::nullopt } }) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " of " << c.photos);
        EXPECT_EQ(PhotoStripPaging::photoForPage(c.page, c.photos), c.photo);
    }
    // Going back is not the exact reverse: the last of five photos maps to its copy on page 0 and
    // not to page 5. The other photos map to their index plus one, and a single photo is on page
    // 0.
    EXPECT_EQ(PhotoStripPaging::pageForPhoto(4, 5), 0);
    EXPECT_EQ(PhotoStripPaging::pageForPhoto(0, 5), 1);
    EXPECT_EQ(PhotoStripPaging::pageForPhoto(2, 5), 3);
    EXPECT_EQ(PhotoStripPaging::pageForPhoto(0, 1), 0);
}

TEST(PhotoStripPaging, OffsetsWithinHalfAPointCountAsThePage)
{
    struct Case
    {
        double offset, width;
        std::optional<int> page;
    };
    // A tablet pane is 423.46 points wide: its pages rest at fractional offsets.
    for (const Case& c : { Case { 0, 390, 0 }, Case { 780, 390, 2 }, Case { 780.4, 390, 2 }, Case { 779.6, 390, 2 },
             Case { 780.6, 390, std::nullopt }, Case { 200, 390, std::nullopt }, Case { 2117.3, 423.46, 5 },
             Case { 2117.0, 423.46, 5 }, Case { 100, 0, std::nullopt } }) {
        SCOPED_TRACE(testing::Message() << c.offset << " / " << c.width);
        EXPECT_EQ(PhotoStripPaging::restingPage(c.offset, c.width), c.page);
    }
}

// ---- Header and gallery ----

TEST_F(ListingActions, TheHeaderIsMadeOnceAtTheScreenWidthWithItsHeightAndTheStripWrapped)
{
    std::shared_ptr<Property> property = listing(5);
    // The photos are copied before the screen opens, so the wrapped strip is compared with the
    // list the test set up and not with anything the screen may have done to the listing since.
    const QList<QUrl> photos = property->imageList;
    ListingTableViewController* screen = open(property);
    ASSERT_TRUE(screen);
    PropertyInfoHeaderView* header = screen->propertyInfoHeaderView;
    ASSERT_TRUE(header);
    EXPECT_EQ(screen->tableView->tableHeaderView(), header);
    EXPECT_EQ(header->frame(), QRectF(0, 0, 390, UIConstants::ListingTable::Header::Height.value()));
    EXPECT_EQ(header->enclosingViewController.data(), screen);
    // Five photos and one copy at each end.
    EXPECT_EQ(header->collectionViewDataSource.pictures.size(), 7);
    EXPECT_EQ(header->collectionViewDataSource.pictures, QList<QUrl> { photos.last() } + photos + QList<QUrl> { photos.first() });
    EXPECT_EQ(header->collectionViewDataSource.collView.data(), header->collectionView.data());
    // It opens on the first real photo; resting on either copy jumps to the photo it repeats.
    EXPECT_EQ(header->collectionView->contentOffset().x(), 390);
    // Setting the offset from code is followed by an explicit call that says the strip has come to
    // rest, since no scroll gesture ends here. From offset 0 the strip moves to 5 * 390 = 1950,
    // the real last photo; from 2340, page 6, it moves back to 390.
    header->collectionView->setContentOffset(QPointF(0, 0));
    header->stripDidComeToRest();
    EXPECT_EQ(header->collectionView->contentOffset().x(), 5 * 390);
    header->collectionView->setContentOffset(QPointF(6 * 390, 0));
    header->stripDidComeToRest();
    EXPECT_EQ(header->collectionView->contentOffset().x(), 390);
    // The fetches end only now, and the table may have been filled again for them. The header
    // pointer must still be the same one, or the strip would lose its position and the viewer its
    // reference view.
    ASSERT_TRUE(loaded(screen));
    EXPECT_EQ(screen->propertyInfoHeaderView.data(), header); // made once
}

TEST_F(ListingActions, OnTheTabletTheStripsPagesFollowTheHeadersWidth)
{
    ListingTableViewController* screen = open(listing(3), true);
    ASSERT_TRUE(screen && screen->propertyInfoHeaderView);
    // Made at the pane's width; laid out wider here, its pages follow the header's width, and the strip
    // still rests on its first photo.
    PropertyInfoHeaderView* header = screen->propertyInfoHeaderView;
    auto* layout = dynamic_cast<platform::CollectionViewFlowLayout*>(header->collectionView->collectionViewLayout());
    ASSERT_TRUE(layout);
    // The width is compared with the header's own and not with a number, because the tablet's pane
    // is wider or narrower depending on the layout. Page size and offset must agree with each
    // other: an offset of one page's width is the first real photo only if both use the same
    // width.
    EXPECT_EQ(layout->itemSize().width(), header->width());
    EXPECT_EQ(header->collectionView->contentOffset().x(), header->width());
    // The table lays its header out on whole points.
    EXPECT_NEAR(screen->propertyInfoHeaderView->frame().height(), UIConstants::ListingTable::Header::Height.value(), 0.5);
}

TEST_F(ListingActions, PictureCellsShowThePlaceholderUntilTheirPictureArrives)
{
    // The data source is tested with a bare strip and no screen. It is declared before the strip
    // that refers to it, so it is destroyed after the strip.
    InfoHeaderCollectionViewDataSource source;
    auto layout = std::make_unique<platform::CollectionViewFlowLayout>();
    layout->setItemSize(QSizeF(100, 70));
    platform::CollectionView strip(QRectF(0, 0, 100, 70), std::move(layout));
    strip.registerCellClass<PropertyPictureCollectionViewCell>(InfoHeaderCollectionViewDataSource::imageCellReuseIdentifier);
    strip.setDataSource(&source);
    EXPECT_EQ(source.numberOfItems(&strip, 0), 0);
    EXPECT_EQ(source.collView.data(), &strip);
    // Addresses that never answer: the cell keeps the placeholder, and a reused cell shows it at once.
    source.pictures = { QUrl(QStringLiteral("http://127.0.0.1:9/a.png")), QUrl(QStringLiteral("http://127.0.0.1:9/b.png")) };
    auto* cell = dynamic_cast<PropertyPictureCollectionViewCell*>(source.cellForItem(&strip, platform::IndexPath(0, 0)));
    ASSERT_TRUE(cell);
    const QImage placeholder = UIImage::named(QStringLiteral("image_placeholder")).value();
    EXPECT_EQ(cell->imageView->image(), placeholder);
    // The first cell is given a picture that is clearly not the placeholder. If that very cell is
    // handed out again for the second address, leftover red would show that it was not reset.
    cell->imageView->setImage(filled(Qt::red)); // as if the first picture had come
    auto* reused = dynamic_cast<PropertyPictureCollectionViewCell*>(source.cellForItem(&strip, platform::IndexPath(0, 1)));
    ASSERT_TRUE(reused);
    EXPECT_EQ(source.mainImageView.data(), reused->imageView.data());
    // Whether the strip hands back the same cell or makes another is its own affair, so the check
    // for a leftover picture applies only when the cell really was reused. The content mode below
    // is required in both cases.
    if (reused == cell) {
        EXPECT_EQ(reused->imageView->image(), placeholder);
    }
    EXPECT_EQ(reused->imageView->contentMode(), platform::ContentMode::scaleAspectFill);
}

TEST_F(ListingActions, TheStripPageAndTheGalleryPhotoFollowEachOther)
{
    std::shared_ptr<Property> property = listing(5);
    ListingTableViewController* screen = open(property);
    ASSERT_TRUE(photosArrived(property));
    PropertyInfoHeaderView* header = screen->propertyInfoHeaderView;
    struct Case
    {
        int page;
        int photo;
    };
    // The offset is the page times 390, so page 3 is 1170 and opens photo 2, whose title counts
    // from one: "3 of 5". Page 0 is the copy of the last photo and opens index 4. Pages 1 and 6
    // both show the first photo and both open index 0.
    for (const Case& c : { Case { 3, 2 }, Case { 0, 4 }, Case { 6, 0 }, Case { 1, 0 } }) {
        SCOPED_TRACE(c.page);
        header->collectionView->setContentOffset(QPointF(c.page * 390, 0));
        screen->galleryTapped();
        LocalPhotoGallery* viewer = gallery(screen);
        ASSERT_TRUE(viewer);
        EXPECT_EQ(viewer->currentIndex(), c.photo);
        EXPECT_EQ(viewer->title(), QStringLiteral("%1 of 5").arg(c.photo + 1));
        EXPECT_TRUE(screen->isShowingPhotoGallery());
        viewer->dismiss();
        // Closing does not take effect at once. The next round must not tap while the old viewer
        // is still up, so the loop waits for the screen to report that it is gone.
        ASSERT_TRUE(testsupport::waitUntil([&] { return !screen->isShowingPhotoGallery(); }));
    }

    // Paging in the gallery moves the strip without animation: the last photo to page 0, the first to page 1.
    header->collectionView->setContentOffset(QPointF(390, 0));
    screen->galleryTapped();
    LocalPhotoGallery* viewer = gallery(screen);
    // A listing's photos are shown, not shared: no action button beside Done (the building's viewer has one).
    EXPECT_TRUE(viewer->isActionButtonHidden());
    EXPECT_EQ(viewer->closeButtonTint(), QColor(Qt::white));
    EXPECT_EQ(viewer->maximumZoomScale(), 10);
    EXPECT_EQ(viewer->referenceView(), header->collectionView.data());
    ASSERT_TRUE(viewer->captionView());
    // The listing keeps only a weak reference to the viewer and the screen holds the owning one.
    // After the viewer closes the weak reference must have expired, which shows that nothing keeps
    // the closed viewer and its pictures alive.
    EXPECT_EQ(property->photosViewController.lock(), screen->photosViewController);
    // The strip shows the photo the viewer is on: the last photo at offset 0, the first at 390,
    // and index 2 at page 3, offset 1170.
    viewer->showPhoto(4);
    EXPECT_EQ(header->collectionView->contentOffset().x(), 0);
    viewer->showPhoto(0);
    EXPECT_EQ(header->collectionView->contentOffset().x(), 390);
    viewer->showPhoto(2);
    EXPECT_EQ(header->collectionView->contentOffset().x(), 3 * 390);
    // The index counts from zero and the title from one, and the total is whatever is passed in,
    // not the number of photos this listing has.
    EXPECT_EQ(screen->photoGalleryTitle(0, 8), QStringLiteral("1 of 8"));
    EXPECT_EQ(screen->photoGalleryTitle(7, 8), QStringLiteral("8 of 8"));
    EXPECT_EQ(screen->photoGalleryTitle(2, 12), QStringLiteral("3 of 12"));
    viewer->dismiss();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !screen->isShowingPhotoGallery(); }));
    EXPECT_FALSE(property->photosViewController.lock());
}

// A click on the header photo, delivered to the window as the display does, opens the viewer at that photo, on
// both devices: a layer of the app's one screen (never a window of its own), the photo drawn, Share and a
// sideways drag as in the building's viewer, and its close button, clicked where the screen shows it, closes it.
TEST_F(ListingActions, AClickOnTheHeaderPhotoOpensTheViewerAtThatPhotoInTheAppsScreen)
{
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        std::shared_ptr<Property> property = listing(5);
        ListingTableViewController* screen = open(property, tablet);
        ASSERT_TRUE(photosArrived(property));
        fixture->screen->show(); // clicks reach shown views only
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture->screen.get()));
        testsupport::settle();
        const QList<QWidget*> onlyTheScreen { fixture->screen.get() };
        // The starting state is checked before the click. Only then does the same check with the
        // viewer up prove that no second top-level window was opened for it.
        ASSERT_EQ(testsupport::visibleTopLevelWindows(), onlyTheScreen);
        PropertyInfoHeaderView* header = screen->propertyInfoHeaderView;
        header->scrollToPage(3);
        testsupport::settle();
        uitest::click(header->collectionView);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return screen->isShowingPhotoGallery();
        }));
        LocalPhotoGallery* viewer = gallery(screen);
        ASSERT_TRUE(viewer && viewer->window());
        EXPECT_EQ(viewer->currentIndex(), 2);
        EXPECT_EQ(testsupport::visibleTopLevelWindows(), onlyTheScreen);
        // The first window() is the viewer's own layer and the second is the top-level widget that
        // holds it. That one must be the fixture's screen.
        EXPECT_EQ(viewer->window()->window(), fixture->screen.get());
        EXPECT_EQ(viewer->title(), QStringLiteral("3 of 5"));
        EXPECT_FALSE(viewer->displayedImage().isNull()) << "the photo, not a black page";
        ASSERT_TRUE(viewer->closeButton());
        EXPECT_TRUE(viewer->closeButton()->isVisible());

        // A sideways drag over the photo turns it, the header's strip following, as in the building's viewer;
        // unlike that one, it offers no Share beside Done (a listing's photos are shown, not handed on).
        ASSERT_TRUE(viewer->photoView());
        const QPointF centre = QRectF(viewer->photoView()->rect()).center();
        // The drag runs 160 points to the left, from 80 right of the centre to 80 left of it, and
        // brings the next photo: index 3, title "4 of 5", strip page 4. The same drag the other
        // way returns to index 2.
        const QPointF half(80, 0);
        uitest::drag(viewer->photoView(), centre + half, centre - half);
        testsupport::settle();
        EXPECT_EQ(viewer->title(), QStringLiteral("4 of 5"));
        // The page width is read from the strip itself, since this runs on both devices and the
        // tablet's pages are not 390 wide.
        EXPECT_EQ(header->collectionView->contentOffset().x(), 4 * header->collectionView->bounds().width());
        uitest::drag(viewer->photoView(), centre - half, centre + half);
        testsupport::settle();
        EXPECT_EQ(viewer->currentIndex(), 2);
        // Either form is accepted: a viewer with no action button at all, or one whose button
        // exists but is hidden.
        EXPECT_TRUE(!viewer->actionButton() || !viewer->actionButton()->isVisible());
        savePicture(fixture->screen.get(),
            QStringLiteral("listing-photo-viewer-from-click-%1.png").arg(tablet ? "tablet" : "phone"));
        uitest::click(viewer->closeButton());
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return !screen->isShowingPhotoGallery();
        }));
        EXPECT_EQ(testsupport::visibleTopLevelWindows(), onlyTheScreen);
    }
}

// A guest's click on "Tap to add tags" asks them to sign in; LOG IN asks for the sign-in screens. Nothing
// is pushed.
TEST_F(ListingActions, AGuestsClickOnTheTagsRowAsksThemToSignIn)
{
    // The test means something only for a guest, so the absence of a signed-in user is asserted
    // first and not taken for granted.
    ASSERT_EQ(UserManager::sharedManager().currentUserRole(), Role::Unknown);
    ListingTableViewController* screen = open(listing(1));
    ASSERT_TRUE(loaded(screen));
    fixture->screen->show(); // clicks reach shown views only
    testsupport::settle();
    platform::TableView* table = screen->tableView;
    const int tags = int(Section::tagsContainer);
    // The tags row may lie below the visible part of the table. It is scrolled to the middle and
    // laid out first, so that there is a cell to find and a place on the window to click.
    table->scrollToRow({ tags, 0 }, platform::TableView::ScrollPosition::middle, false);
    table->layoutIfNeeded();
    platform::TableViewCell* row = table->cellForRow({ tags, 0 });
    ASSERT_TRUE(row);
    int signIn = 0;
    // The handler writes to a local variable by reference, so the observer's token is held in the
    // same scope as that counter.
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        Constants::NotificationKey::ShowSignIn, [&](const platform::Notification&) { ++signIn; });
    uitest::click(row);
    testsupport::settle();
    EXPECT_EQ(navigation->topViewController(), screen);
    AlertController* prompt = alert();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->alertTitle().value_or(QString()).toUpper(), QStringLiteral("PLEASE LOG IN TO ACCESS THIS FEATURE"));
    ASSERT_EQ(prompt->actions().size(), 2);
    // The action is taken out of the prompt before the prompt is dismissed. The shared pointer
    // keeps its handler usable afterwards, and the handler is then run by hand once the prompt is
    // gone.
    const std::shared_ptr<AlertAction> logIn = prompt->actions().at(1);
    savePicture(fixture->window, QStringLiteral("listing-guest-tag-prompt-phone.png"));
    prompt->platform::ViewController::dismiss(false);
    testsupport::settle();
    logIn->handler()(*logIn);
    EXPECT_EQ(signIn, 1);
}

TEST_F(ListingActions, OnePictureOpensAtItAndNoPicturesOpenNothing)
{
    std::shared_ptr<Property> one = listing(1);
    ListingTableViewController* screen = open(one);
    // One photo gets no copies, so the strip has a single page and the viewer opens at index 0.
    EXPECT_EQ(screen->propertyInfoHeaderView->collectionViewDataSource.pictures.size(), 1);
    screen->galleryTapped();
    ASSERT_TRUE(gallery(screen));
    EXPECT_EQ(gallery(screen)->currentIndex(), 0);
    gallery(screen)->dismiss();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !screen->isShowingPhotoGallery(); }));

    // No photos: nothing is presented and the offline banner stays as it was.
    std::shared_ptr<Property> none = listing(0);
    ListingTableViewController* empty = open(none);
    setStatus(Status::Offline);
    ASSERT_TRUE(empty->noInternetView());
    // A gallery that is up hides this banner, as the next test shows. Comparing the banner before
    // and after the tap therefore proves that a listing without photos is turned away before that
    // step, and not merely that no viewer appeared.
    const bool bannerHidden = empty->noInternetView()->isHidden();
    empty->galleryTapped();
    EXPECT_FALSE(empty->isShowingPhotoGallery());
    EXPECT_TRUE(!gallery(empty) || !gallery(empty)->window());
    EXPECT_EQ(empty->noInternetView()->isHidden(), bannerHidden);
}

TEST_F(ListingActions, TheBannerHidesWhileTheGalleryIsUpAndTheDeviceTurnsBackWhenItCloses)
{
    std::shared_ptr<Property> property = listing(3);
    ListingTableViewController* screen = open(property);
    namespace Mask = platform::InterfaceOrientationMask;
    EXPECT_EQ(screen->supportedOrientations(), Mask::portrait);
    // Offline, so that the banner is up for a reason of its own and every layout pass keeps it up.
    setStatus(Status::Offline);
    testsupport::settle();
    ASSERT_FALSE(screen->noInternetView()->isHidden());
    screen->galleryTapped();
    EXPECT_TRUE(screen->noInternetView()->isHidden());
    // The screen allows portrait alone until the viewer is up. The mask is tested for one
    // landscape bit with &, since other bits may be set with it.
    EXPECT_TRUE(screen->supportedOrientations() & Mask::landscapeLeft);
    gallery(screen)->dismiss();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !screen->isShowingPhotoGallery(); }));
    EXPECT_EQ(DeviceManager::sharedInstance().requestedOrientation(), platform::DeviceOrientation::portrait);
    EXPECT_FALSE(screen->noInternetView()->isHidden());

    // The tablet held in portrait turns to device orientation 4 (the interface's landscape left); held in
    // landscape it stays as it is.
    using O = platform::DeviceOrientation;
    ListingTableViewController* tablet = open(listing(3), true);
    // Both portrait positions lead to 4. The two landscape positions lead back to themselves,
    // which shows that landscapeRight is 4 and landscapeLeft is 3 in this enumeration. The
    // dismissal hook is called directly, so no viewer has to be opened for each position.
    for (const auto& [held, asked] : { std::pair { O::portrait, 4 }, std::pair { O::portraitUpsideDown, 4 },
             std::pair { O::landscapeRight, 4 }, std::pair { O::landscapeLeft, 3 } }) {
        platform::Device::current().setOrientation(held);
        tablet->photoGalleryWillDismiss();
        ASSERT_TRUE(DeviceManager::sharedInstance().requestedOrientation());
        EXPECT_EQ(int(*DeviceManager::sharedInstance().requestedOrientation()), asked) << int(held);
    }
}

// ---- Compare, calculator and price ----

TEST_F(ListingActions, TheSeventhListingIsRefusedAndRemovingWorksWhenFull)
{
    int notices = 0;
    const platform::ObserverToken observer = platform::NotificationCenter::defaultCenter().addObserver(
        Constants::NotificationKey::ToCompareCountChanged, [&](const platform::Notification&) { ++notices; });
    CompareManager& compare = CompareManager::sharedManager();
    // Listings 101 to 105 take five of the six places. Each successful addition posts one notice,
    // so the count stands at five before the screen's own listing is added.
    for (int i = 1; i <= 5; ++i) {
        auto other = std::make_shared<Property>(QJsonObject { { "id", 100 + i } });
        ASSERT_TRUE(compare.addPropertyToItemsInComparison(other));
        EXPECT_TRUE(other->dateAddedToCompareList);
    }
    ListingTableViewController* screen = open(listing(2));
    std::shared_ptr<Property> shown = screen->property;
    // The icon follows the state: grey while the listing is on the list.
    auto icon = [screen] {
        platform::BarButtonItem* item = screen->navigationItem()->rightBarButtonItem();
        auto* view = item ? dynamic_cast<platform::ImageView*>(item->customView()) : nullptr;
        return view ? view->image() : QImage();
    };
    // The icon's colour is not all that tells the state: its accessibility text says it too.
    auto spoken = [screen] {
        platform::BarButtonItem* item = screen->navigationItem()->rightBarButtonItem();
        auto* view = item ? dynamic_cast<platform::View*>(item->customView()) : nullptr;
        return view ? view->accessibilityLabel() : QString();
    };
    screen->configureCompareIcon();
    EXPECT_EQ(spoken(), QStringLiteral("Add to Quick Compare"));
    const QImage notCompared = UIImage::fromAssetIdentifier(UIImage::AssetIdentifier::CompareTinted).value();
    const QImage compared = UIImage::fromAssetIdentifier(UIImage::AssetIdentifier::CompareTintedGray).value();
    EXPECT_EQ(icon(), notCompared);
    // The sixth is taken.
    screen->toggleToCompare();
    EXPECT_TRUE(shown->toCompare);
    EXPECT_EQ(icon(), compared);
    EXPECT_EQ(spoken(), QStringLiteral("Remove from Quick Compare"));
    EXPECT_EQ(compare.numberOfItemsInComparison(), 6);
    // A listing on the compare list has a file of its own, named by its id. The file must be there
    // while the listing is on the list and gone once it is taken off.
    EXPECT_TRUE(QFile::exists(CompareManager::filePath(shown->objectId())));
    EXPECT_EQ(notices, 6);
    // Another listing's screen at six: the alert, and nothing changes.
    auto seventh = std::make_shared<Property>(QJsonObject { { "id", 200 } });
    // The same screen is given another listing instead of a second screen being opened. The
    // refusal must leave the flag, the count of six and the six notices as they were.
    screen->property = seventh;
    screen->toggleToCompare();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->alertTitle().value_or(QString()),
        QStringLiteral("You already have 6 properties in Quick Compare. Please remove one before adding another.").toUpper());
    EXPECT_FALSE(seventh->toCompare);
    EXPECT_EQ(compare.numberOfItemsInComparison(), 6);
    EXPECT_EQ(notices, 6);
    alert()->dismiss(false);
    testsupport::settle();
    // Removing works at six.
    screen->property = shown;
    screen->toggleToCompare();
    EXPECT_FALSE(shown->toCompare);
    EXPECT_EQ(icon(), notCompared);
    EXPECT_EQ(spoken(), QStringLiteral("Add to Quick Compare"));
    EXPECT_EQ(compare.numberOfItemsInComparison(), 5);
    EXPECT_FALSE(QFile::exists(CompareManager::filePath(shown->objectId())));
    EXPECT_EQ(notices, 7);
    // The list read anew from disk has the five.
    CompareManager::resetSharedForTesting();
    EXPECT_EQ(CompareManager::sharedManager().numberOfItemsInComparison(), 5);
}

// The compare toggle reads "on" once its listing is on the list, as the window draws it: a filled disc of the
// accent colour (a grey icon read as a button turned off), and the outline again once it is taken off. Clicked
// through the window, on both devices.
TEST_F(ListingActions, TheCompareToggleReadsOnOnceItsListingIsOnTheList)
{
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        // Both rounds begin with a fresh compare list and end with the listing taken off again, so
        // the tablet's round starts from the same state as the phone's.
        CompareManager::resetSharedForTesting();
        ListingTableViewController* screen = open(listing(2), tablet);
        fixture->screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture->screen.get()));
        screen->configureCompareIcon();
        testsupport::settle();
        // The toggle as it stands now (each change of state puts a new one in the bar).
        auto toggleView = [screen]() -> platform::View* {
            platform::BarButtonItem* item = screen->navigationItem()->rightBarButtonItem();
            return item ? dynamic_cast<platform::View*>(item->customView()) : nullptr;
        };
        ASSERT_TRUE(toggleView());
        // The share of the toggle's drawn pixels in the accent colour, as the window shows them.
        auto accent = [&] {
            testsupport::settle();
            platform::View* toggle = toggleView();
            if (!toggle)
                return -1.0;
            // The toggle's rectangle is mapped to window coordinates and grabbed from the window,
            // so the picture includes whatever is drawn behind or over the toggle there and not
            // just the widget alone.
            const QRect box(toggle->mapTo(toggle->window(), QPoint(0, 0)), toggle->size());
            const QImage drawn = toggle->window()->grab(box).toImage();
            int lit = 0;
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x) {
                    const QColor c = drawn.pixelColor(x, y);
                    // A pixel counts when each channel is less than 40 from the accent colour: red
                    // 16 to 94, green 171 to 249, blue 151 to 229. The margin lets in softened
                    // edges and slight shifts of shade while leaving out greys, whose three
                    // channels are equal.
                    lit += std::abs(c.red() - 0x37) < 40 && std::abs(c.green() - 0xd2) < 40 && std::abs(c.blue() - 0xbe) < 40;
                }
            }
            // A share is used and not a pixel count, so the result does not depend on the
            // resolution at which the window was grabbed. The max keeps an empty grab from
            // dividing by zero.
            return double(lit) / std::max(1, drawn.width() * drawn.height());
        };
        const double off = accent();
        uitest::click(toggleView());
        testsupport::settle();
        ASSERT_TRUE(screen->property->toCompare);
        const double on = accent();
        // The filled state must cover at least a quarter more of the toggle than the outline does:
        // if the outline gives 0.10, the filled one must exceed 0.35. After removal the share must
        // return to within 0.05 of its first value.
        EXPECT_GT(on, off + 0.25) << "on the list, the toggle reads off (" << on << " of it in the accent colour, "
                                  << off << " off the list)";
        uitest::click(toggleView());
        testsupport::settle();
        ASSERT_FALSE(screen->property->toCompare);
        EXPECT_NEAR(accent(), off, 0.05);
    }
}

TEST_F(ListingActions, TheCalculatorSegueGivesTheListingAndMarksTheCalculatorShown)
{
    ListingTableViewController* screen = open(listing(2));
    // The phone's segue presents the calculator modal in its navigation stack, with the listing.
    screen->showCalculator();
    testsupport::settle();
    EXPECT_TRUE(screen->showingCalculator);
    auto* presented = qobject_cast<platform::NavigationController*>(screen->presentedViewController());
    ASSERT_TRUE(presented);
    auto* opened = qobject_cast<CalculatorViewController*>(presented->viewControllers().value(0));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->property, screen->property);
    opened->cancel();
    testsupport::settle();
    EXPECT_FALSE(screen->presentedViewController());

    // From here the preparation is tested alone, with nothing presented. The segue's destination
    // is the navigation controller, so the screen has to look inside it to find the calculator
    // that is to get the listing.
    auto* calculator = new CalculatorViewController;
    platform::NavigationController wrapped(calculator);
    platform::StoryboardSegue segue(Constants::SegueIdentifier::ShowCalculator, screen, &wrapped, platform::SegueKind::presentModally);
    screen->prepare(segue, {});
    EXPECT_EQ(calculator->property, screen->property);
    EXPECT_TRUE(screen->showingCalculator);
    // Another destination gets nothing and the flag is not touched.
    screen->showingCalculator = false;
    platform::ViewController other;
    // The identifier is right but the destination is a plain controller. The flag was set to false
    // just before, so finding it still false shows that the screen goes by what it actually found,
    // not by the identifier alone.
    platform::StoryboardSegue wrong(Constants::SegueIdentifier::ShowCalculator, screen, &other, platform::SegueKind::presentModally);
    screen->prepare(wrong, {});
    EXPECT_FALSE(screen->showingCalculator);
}

TEST_F(ListingActions, APriceTapOpensACollapsedUnitHistoryAndScrollsToIt)
{
    ListingTableViewController* screen = open(listing(2));
    ASSERT_TRUE(loaded(screen));
    const int section = int(Section::unitHistory);
    ASSERT_TRUE(screen->activeSections.contains(Section::unitHistory));
    // Before its header was ever made: the header is made, nothing is toggled.
    delete screen->unitHistoryHeader.data();
    screen->priceContainerTapped();
    ASSERT_TRUE(screen->unitHistoryHeader);
    EXPECT_TRUE(screen->collapsedSections.contains(section));
    // Collapsed: expanded, then scrolled to.
    screen->priceContainerTapped();
    testsupport::settle();
    EXPECT_FALSE(screen->collapsedSections.contains(section));
    EXPECT_EQ(screen->tableView->numberOfRows(section), 1);
    // Expanded: only scrolled to.
    screen->tableView->setContentOffset(QPointF(0, 0));
    screen->priceContainerTapped();
    testsupport::settle();
    EXPECT_FALSE(screen->collapsedSections.contains(section));
    EXPECT_GT(screen->tableView->contentOffset().y(), 0);
}

// ---- The share sheet ----

TEST_F(ListingActions, TheShareSheetOffersEachRoleItsButtons)
{
    const QStringList everyone { "SEND WITHIN VELTMOOR", "OTHER SHARING OPTIONS", "CANCEL" };
    const QStringList broker { "Create Report", "SEND WITHIN VELTMOOR", "COPY EXTERNAL LINK", "OTHER SHARING OPTIONS",
        "CANCEL" };
    const QStringList brokerWithoutReport { "SEND WITHIN VELTMOOR", "COPY EXTERNAL LINK", "OTHER SHARING OPTIONS",
        "CANCEL" };
    // One sheet to expect: who is signed in, with no role standing for a guest, whether the report
    // wizard is enabled on the screen, which device is used, and the titles in their order.
    struct Case
    {
        const char* name;
        std::optional<Role> role;
        bool reportWizard;
        bool tablet;
        QStringList titles;
    };
    for (const Case& c : { Case { "guest", std::nullopt, true, false, everyone },
             Case { "client", Role::Client, true, false, everyone }, Case { "broker", Role::Broker, true, false, broker },
             Case { "broker, no wizard", Role::Broker, false, false, brokerWithoutReport },
             // The tablet shell cannot show the report wizard yet, so it is not offered there.
             Case { "broker on the tablet", Role::Broker, true, true, brokerWithoutReport } }) {
        SCOPED_TRACE(c.name);
        // The user manager is reset in each round, so the guest really has no user and a role from
        // the previous case does not carry over.
        UserManager::resetSharedForTesting();
        if (c.role)
            signInAs(*c.role);
        ListingTableViewController* screen = open(listing(2), c.tablet);
        screen->enableReportWizard = c.reportWizard;
        // The titles are checked twice. The screen's own list keeps their mixed case, as in
        // "Create Report", while the sheet's actions carry them in capitals.
        EXPECT_EQ(screen->shareSheetTitles(), c.titles);
        AlertController* sheet = screen->shareButtonTapped();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->alertTitle().value_or(QString()), QStringLiteral("SHARE THIS LISTING:"));
        // The sheet shows its button titles in capitals.
        QStringList shown;
        for (const QString& title : c.titles)
            shown.append(title.toUpper());
        EXPECT_EQ(titles(sheet), shown);
        EXPECT_EQ(sheet->actionLayout(), ActionLayout::vertical);
    }
}

TEST_F(ListingActions, CreateReportInTheShareSheetOpensTheWizardOverTheListing)
{
    // The account is made on the server and its token used for the sign-in, because the wizard
    // asks that server for its report types at the end of this test.
    const testsupport::StandInServer::Account account
        = server.createUser({ { "email", "broker@example.com" }, { "role", "broker" } });
    signInAs(Role::Broker, account.token);
    ListingTableViewController* screen = open(listing(2));
    AlertController* sheet = screen->shareButtonTapped();
    ASSERT_TRUE(sheet);
    testsupport::settle();
    std::shared_ptr<AlertAction> create;
    for (const auto& action : sheet->actions()) {
        // The comparison is made in capitals because the sheet changes the case of the titles it
        // is given. The shared pointer keeps the action alive after the sheet has been dismissed,
        // when its handler is run.
        if (action->title().value_or(QString()).toUpper() == QStringLiteral("CREATE REPORT"))
            create = action;
    }
    ASSERT_TRUE(create && create->handler());
    // The sheet goes, then its button acts.
    sheet->dismiss(false);
    testsupport::settle();
    create->handler()(*create);
    testsupport::settle();
    auto* wizard = qobject_cast<ReportWizardViewController*>(navigation->topViewController());
    ASSERT_TRUE(wizard);
    ASSERT_EQ(wizard->entities().size(), 1);
    EXPECT_EQ(wizard->entities().first().objectId(), screen->property->objectId());
    // The wizard's own copy: what the report does to it leaves the screen's listing alone.
    EXPECT_NE(wizard->entities().first().property().get(), screen->property.get());
    // The report types come from the stand-in once the wizard shows.
    EXPECT_TRUE(testsupport::waitUntil([wizard] {
        testsupport::settle();
        return wizard->collectionView->numberOfItems(0) > 0;
    }));
}

TEST_F(ListingActions, TheLocalLinkEncodesTheSlugOnce)
{
    const QString root = APIClient::rootURL();
    struct Case
    {
        QString slug, tail;
    };
    // The slug is one piece of the address, so slash, question mark and hash are escaped and
    // cannot end it early. A percent sign becomes %25 once; a second pass would give %2525. The é
    // is escaped as its two UTF-8 bytes, C3 and A9, while letters, digits, hyphen, underscore,
    // full stop and tilde pass unchanged.
    for (const Case& c : { Case { "396-thistle-row-11h-5", "396-thistle-row-11h-5" }, Case { "a b", "a%20b" },
             Case { "x/../y?z#w", "x%2F..%2Fy%3Fz%23w" }, Case { "50%", "50%25" }, Case { "café", "caf%C3%A9" },
             Case { "a_b.c~d", "a_b.c~d" } }) {
        SCOPED_TRACE(c.slug.toStdString());
        EXPECT_EQ(ListingTableViewController::localListingLink(c.slug), root + "/results#listing/" + c.tail);
    }
}

TEST_F(ListingActions, AClientSharesTheLocalLinkWithTheThumbnailAndTheExcludedTypes)
{
    signInAs(Role::Client);
    ListingTableViewController* screen = open(listing(2));
    // For a client the link is built on the spot from the slug, without a request, so the share
    // recorder is read straight away and no wait is needed.
    screen->shareWithOtherOptions();
    ASSERT_EQ(share->shared.size(), 1);
    const platform::services::ShareContent& content = share->shared.first();
    EXPECT_EQ(content.text,
        QStringLiteral("Check out this listing on Veltmoor!\n") + APIClient::rootURL()
            + "/results#listing/396-thistle-row-11h-5");
    namespace Type = platform::services::ActivityType;
    EXPECT_EQ(content.excludedActivityTypes,
        QStringList({ Type::postToWeibo, Type::print, Type::copyToPasteboard, Type::assignToContact,
            Type::saveToCameraRoll, Type::airDrop, Type::openInIBooks, Type::addToReadingList }));
    // The two sides must agree: content goes without an image exactly when the listing has no
    // thumbnail. The test therefore holds whether or not the thumbnail has arrived by now.
    EXPECT_EQ(content.image.isNull(), !screen->property->thumbImage().has_value());

    // A listing without a slug shares nothing.
    screen->property->slug.reset();
    screen->shareWithOtherOptions();
    EXPECT_EQ(share->shared.size(), 1);
}

TEST_F(ListingActions, ABrokerCopiesTheServersLinkAndAnAnswerWithoutOneIsAFailure)
{
    const testsupport::StandInServer::Account account
        = server.createUser({ { "email", "broker@example.com" }, { "first_name", "Bea" } });
    signInAs(Role::Broker, account.token);
    ListingTableViewController* screen = open(listing(2));
    screen->copyExternalLink();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return alert();
    }));
    EXPECT_EQ(alert()->alertTitle().value_or(QString()), QStringLiteral("COPIED TO CLIPBOARD!"));
    // Only the end of the link is compared, since the part in front comes from the server's
    // answer.
    EXPECT_TRUE(pasteboard->string().endsWith(QStringLiteral("/results#listing/396-thistle-row-11h-5")));
    alert()->dismiss(false);
    testsupport::settle();

    // The server's link goes into the activity sheet too.
    screen->shareWithOtherOptions();
    // A broker's link has to come from the server first, so the share is waited for here, unlike
    // the client's. The pasteboard still holds the link copied above and serves as the expected
    // text.
    ASSERT_TRUE(testsupport::waitUntil([&] { return share->shared.size() == 1; }));
    EXPECT_EQ(share->shared.first().text, QStringLiteral("Check out this listing on Veltmoor!\n") + pasteboard->string());

    // An answer without "url": the copy fails aloud, the sheet falls back to the local link.
    testsupport::LoopbackHttpServer peer;
    peer.answer(200, R"({"success": true})");
    // From here requests go to a peer that answers 200 but leaves out the link. The status alone
    // must not count as success. The two uses then differ: copying reports a failure, while
    // sharing still goes out with the local link, which is built on the peer's address because
    // that is now the root.
    APIClient::setRootURL(peer.rootURL());
    expectTheCopyFails(screen, QStringLiteral("PLEASE CHECK YOUR CONNECTION AND TRY AGAIN"));
    screen->shareWithOtherOptions();
    ASSERT_TRUE(testsupport::waitUntil([&] { return share->shared.size() == 2; }));
    EXPECT_EQ(share->shared.last().text,
        QStringLiteral("Check out this listing on Veltmoor!\n") + peer.rootURL() + "/results#listing/396-thistle-row-11h-5");
}

// A link the service refuses to make says the service's reason; only a request that got no answer asks
// the user to check the connection. Nothing is copied either way.
TEST_F(ListingActions, ARefusedLinkSaysTheServicesReasonAndTheConnectionOnlyWithoutAnAnswer)
{
    const testsupport::StandInServer::Account account
        = server.createUser({ { "email", "broker@example.com" }, { "first_name", "Bea" } });
    signInAs(Role::Broker, account.token);
    ListingTableViewController* screen = open(listing(2));
    const std::vector<testsupport::FailureCase> cases = testsupport::refusalAndNoAnswer();
    // Each case pairs a fault with the message it must produce. The fault is cleared before the
    // next one is set, and the helper dismisses its alert, so no case sees what an earlier one
    // left behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.setFault(QStringLiteral("/show/listing"), c.fault);
        expectTheCopyFails(screen, c.message);
        server.clearFaults();
        testsupport::settle();
    }
}

TEST_F(ListingActions, TheTabletHandsTheActivitySheetToTheShell)
{
    RecordingShell shell;
    // The shell is set as the container before the screen is used. The activity must then reach
    // the shell alone, so the test checks both that the share recorder stayed empty and that the
    // shell got exactly one.
    NavigationManager::sharedInstance().setContainer(&shell);
    ListingTableViewController* screen = open(listing(2), true);
    screen->shareWithOtherOptions();
    EXPECT_TRUE(share->shared.isEmpty());
    ASSERT_EQ(shell.activities.size(), 1);
    EXPECT_TRUE(shell.activities.first().text.startsWith(QStringLiteral("Check out this listing on Veltmoor!\n")));
}

TEST_F(ListingActions, SendingWithinTheAppDimsOnceAndEveryHandBackUndims)
{
    ListingTableViewController* screen = open(listing(2));
    AlertController* sheet = screen->shareButtonTapped();
    testsupport::settle();
    std::shared_ptr<AlertAction> send;
    for (const auto& action : sheet->actions()) {
        if (action->title() == QStringLiteral("SEND WITHIN VELTMOOR"))
            send = action;
    }
    ASSERT_TRUE(send && send->handler());
    // The sheet goes, then its button acts.
    sheet->dismiss(false);
    testsupport::settle();
    send->handler()(*send);
    testsupport::settle();
    // Which controller holds the presented sheet depends on where the presentation started, so
    // more than one is asked before the test gives up.
    auto* sharing = dynamic_cast<SharingViewController*>(screen->presentedViewController());
    if (!sharing && sheet->presentedViewController())
        sharing = dynamic_cast<SharingViewController*>(sheet->presentedViewController());
    if (!sharing && navigation->presentedViewController())
        sharing = dynamic_cast<SharingViewController*>(navigation->presentedViewController());
    ASSERT_TRUE(sharing);
    EXPECT_EQ(sharing->modalPresentationStyle(), platform::ModalPresentationStyle::overCurrentContext);
    EXPECT_TRUE(screen->definesPresentationContext());
    ASSERT_TRUE(sharing->context);
    EXPECT_EQ(sharing->context->objectId(), screen->property->objectId());
    EXPECT_EQ(sharing->parentVC.data(), screen);
    EXPECT_TRUE(screen->popSharing);
    EXPECT_TRUE(screen->isDim());
    // The dim layer is remembered by address. Finding the same address after the second
    // preparation shows that no further layer was put over it; a second one would darken the
    // screen more and could be left behind when the first goes.
    platform::View* layer = screen->dimView();
    ASSERT_TRUE(layer);

    // Prepared again while dimmed: not dimmed a second time, but the sheet is up again.
    screen->popSharing = false;
    SharingViewController again;
    platform::StoryboardSegue segue(Constants::SegueIdentifier::ShowSharing, screen, &again, platform::SegueKind::presentModally);
    screen->prepare(segue, {});
    EXPECT_TRUE(screen->popSharing);
    EXPECT_EQ(screen->dimView(), layer);

    // The sheet's close is the unwind back to the screen.
    EXPECT_TRUE(sharing->close());
    testsupport::settle();
    EXPECT_FALSE(screen->popSharing);
    EXPECT_FALSE(screen->isDim());

    // The view-all hand-back undims before the discussions open.
    screen->prepare(segue, {});
    EXPECT_TRUE(screen->isDim());
    screen->presentMessagesViewController();
    EXPECT_FALSE(screen->isDim());
    EXPECT_FALSE(screen->popSharing);
    // On the phone the contacts hand-back is the sheet's own.
    screen->prepare(segue, {});
    screen->presentContactsViewController();
    EXPECT_TRUE(screen->isDim());
}

// Escape on the sheet that sends the listing within the app ("DISCUSS WITH MY CLIENT") closes it as its CLOSE
// does, the key sent to the window: the listing shows again, undimmed. Before, Escape did nothing there.
TEST_F(ListingActions, EscapeClosesTheSheetThatSendsWithinTheApp)
{
    ListingTableViewController* screen = open(listing(2));
    fixture->screen->show();
    fixture->screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fixture->screen.get()));
    AlertController* sheet = screen->shareButtonTapped();
    testsupport::settle();
    std::shared_ptr<AlertAction> send;
    for (const auto& action : sheet->actions()) {
        if (action->title() == QStringLiteral("SEND WITHIN VELTMOOR"))
            send = action;
    }
    ASSERT_TRUE(send && send->handler());
    sheet->dismiss(false);
    testsupport::settle();
    send->handler()(*send);
    QPointer<SharingViewController> sharing;
    // The wait is over only when the sheet has been found and has finished being presented, so the
    // key is not sent while it is still on its way in. The guarded pointer reads null if the sheet
    // goes away during the wait.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        for (platform::ViewController* shown : { screen->presentedViewController(), navigation->presentedViewController() })
            if (auto* found = dynamic_cast<SharingViewController*>(shown))
                sharing = found;
        return sharing && !sharing->isBeingPresented();
    }, 5000));
    // Asserted before the key is sent: if the screen had never been dimmed, finding it undimmed
    // afterwards would prove nothing.
    ASSERT_TRUE(screen->isDim());
    // The key goes to the native window and not to the sheet, so it takes the way a real key press
    // takes and the test covers who gets it as well as what it does.
    QTest::keyClick(uitest::windowHandleOf(fixture->screen.get()), Qt::Key_Escape);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !screen->presentedViewController() && !navigation->presentedViewController();
    }, 5000)) << "Escape left the sheet up";
    EXPECT_FALSE(screen->popSharing);
    EXPECT_FALSE(screen->isDim());
}

TEST_F(ListingActions, OnTheTabletTheHandBacksGoToTheShell)
{
    RecordingShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    ListingTableViewController* screen = open(listing(2), true);
    SharingViewController sheet;
    platform::StoryboardSegue segue(Constants::SegueIdentifier::ShowSharing, screen, &sheet, platform::SegueKind::presentModally);
    screen->prepare(segue, {});
    // Two hand-backs to the shell, the first naming a contact and the second none, which is what
    // the flag in each record tells apart. Both must be about the listing on show.
    screen->presentMessagesViewController(ShortContact(QStringLiteral("c@example.com"), QStringLiteral("Cy"), QString()));
    screen->presentMessagesViewController();
    ASSERT_EQ(shell.discussions.size(), 2);
    EXPECT_TRUE(shell.discussions.at(0).second);
    EXPECT_FALSE(shell.discussions.at(1).second);
    EXPECT_EQ(shell.discussions.at(1).first->objectId(), screen->property->objectId());
    screen->prepare(segue, {});
    screen->presentContactsViewController();
    EXPECT_FALSE(screen->isDim());
    // The contact list in share mode about the listing, in the shell's inspector pane.
    ASSERT_EQ(shell.inspector.size(), 1);
    // The recorded screen is due for deletion, so it is examined right after the call, before
    // events are processed again. The contact list is not handed over bare: it is the first
    // controller of a navigation stack.
    auto* stack = qobject_cast<platform::NavigationController*>(shell.inspector.first().data());
    ASSERT_TRUE(stack);
    auto* contacts = qobject_cast<VeltmoorUserListViewController*>(stack->viewControllers().value(0));
    ASSERT_TRUE(contacts);
    EXPECT_TRUE(contacts->shareMode);
    EXPECT_FALSE(contacts->shouldPerformFadeDismiss);
    ASSERT_TRUE(contacts->context);
    EXPECT_EQ(contacts->context->objectId(), screen->property->objectId());
}

// ---- Segues, the gate and the openers ----

TEST_F(ListingActions, TheGateRefusesOnlyWhatItsTableSays)
{
    ListingTableViewController* screen = open(listing(2));
    namespace Segue = Constants::SegueIdentifier;
    // One row of the gate's table: the segue asked for, a step that brings about the state,
    // whether the segue may go ahead, and whether the user is asked to log in.
    struct Case
    {
        const char* name;
        QString identifier;
        std::function<void()> arrange;
        bool performs;
        bool prompts;
    };
    auto withBuilding = [screen] { screen->property->buildingId = 5; };
    // The rows share one screen and run in order, so a state stays until a later row changes it:
    // the client signed in for the agent row is still signed in for the rows after it. A new row
    // should arrange what it depends on itself. Being offline stops sharing without a prompt but
    // does not stop the tags.
    const QList<Case> cases {
        { "building", Segue::ShowBuildingDetails, withBuilding, true, false },
        { "building without one", Segue::ShowBuildingDetails, [screen] { screen->property->buildingId.reset(); }, false,
            false },
        { "agent, guest", Segue::ShowSendMessageViewController, [] { UserManager::resetSharedForTesting(); }, false, true },
        { "agent, client", Segue::ShowSendMessageViewController, [] { signInAs(Role::Client); }, true, false },
        { "sharing online", Segue::ShowSharing, [] { setStatus(Status::Wifi); }, true, false },
        { "sharing offline", Segue::ShowSharing, [] { setStatus(Status::Offline); }, false, false },
        { "tags", Segue::ShowEditTagsViewController, [] { setStatus(Status::Offline); }, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        EXPECT_EQ(screen->shouldPerformSegue(c.identifier, {}), c.performs);
        // The absence of a prompt is checked as well as its presence, so a refusal that should be
        // silent fails here if it shows an alert.
        EXPECT_EQ(alert() != nullptr, c.prompts);
        if (c.prompts) {
            EXPECT_EQ(alert()->alertTitle().value_or(QString()),
                QStringLiteral("Please log in to contact this agent so they can get back to you.").toUpper());
        }
        if (alert()) {
            alert()->dismiss(false);
            testsupport::settle();
        }
    }
}

TEST_F(ListingActions, SeguePreparationFollowsItsTable)
{
    signInAs(Role::Broker);
    ListingTableViewController* screen = open(listing(2));
    ASSERT_TRUE(loaded(screen));
    namespace Segue = Constants::SegueIdentifier;
    std::shared_ptr<Property> shown = screen->property;

    // The destinations are plain local objects and the segues are made by hand. Only the handing
    // over of data is under test; none of these screens is shown.
    EditTagsViewController editor;
    platform::StoryboardSegue tags(Segue::ShowEditTagsViewController, screen, &editor, platform::SegueKind::show);
    screen->prepare(tags, {});
    EXPECT_EQ(editor.parentVC.data(), screen);
    EXPECT_EQ(editor.entityID, shown->objectId());
    EXPECT_EQ(editor.entityType, EntityType::property);
    EXPECT_EQ(editor.allEntityTags, shown->tags());

    BuildingTableViewController building;
    platform::StoryboardSegue toBuilding(Segue::ShowBuildingDetails, screen, &building, platform::SegueKind::show);
    screen->enableReportWizard = false;
    screen->prepare(toBuilding, {});
    EXPECT_EQ(building.buildingId, int(*shown->buildingId));
    EXPECT_FALSE(building.enableReportWizard);
    // The building was fetched while the screen loaded, which is why this test waits for loading
    // first. The building screen gets the same object and not a copy.
    ASSERT_TRUE(screen->preFetchedBuilding);
    EXPECT_EQ(building.preFetchedBuilding, screen->preFetchedBuilding);
    BuildingTableViewController none;
    // The building's number is taken away only after the first preparation has used it. The second
    // destination then keeps its defaults: its report wizard setting stays true although the
    // screen's is false, so nothing at all was handed over.
    shown->buildingId.reset();
    platform::StoryboardSegue toNone(Segue::ShowBuildingDetails, screen, &none, platform::SegueKind::show);
    screen->prepare(toNone, {});
    EXPECT_FALSE(none.buildingId);
    EXPECT_TRUE(none.enableReportWizard);
    EXPECT_FALSE(none.preFetchedBuilding);

    SendMessageViewController form;
    platform::StoryboardSegue contact(Segue::ShowSendMessageViewController, screen, &form, platform::SegueKind::show);
    screen->prepare(contact, {});
    EXPECT_EQ(form.agents.size(), shown->agents.size());
    ASSERT_TRUE(form.context);
    EXPECT_EQ(form.context->objectId(), shown->objectId());

    // A map, whatever the segue: the listing's location, or none without one.
    MapViewController map;
    platform::StoryboardSegue toMap(QStringLiteral("ShowMap"), screen, &map, platform::SegueKind::show);
    screen->prepare(toMap, {});
    ASSERT_TRUE(map.location);
    EXPECT_EQ(map.location->latitude, shown->location->lat);
    // The same map is prepared again on purpose. Its earlier location must be cleared, or it would
    // go on showing a place that the listing no longer has.
    shown->location.reset();
    screen->prepare(toMap, {});
    EXPECT_FALSE(map.location);
}

TEST_F(ListingActions, TheAgentRowOpensTheFormForBrokersAndAsksGuestsToSignIn)
{
    ListingTableViewController* screen = open(listing(2));
    // A guest: the sign-in prompt, as the gate gives.
    screen->showAgentInformation();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->alertTitle().value_or(QString()),
        QStringLiteral("Please log in to contact this agent so they can get back to you.").toUpper());
    alert()->dismiss(false);
    testsupport::settle();
    // A client: nothing.
    signInAs(Role::Client);
    screen->showAgentInformation();
    EXPECT_FALSE(alert());
    EXPECT_EQ(navigation->topViewController(), screen);
    // A broker: the contact form, pushed, with the listing and its agents.
    signInAs(Role::Broker);
    screen->showAgentInformation();
    testsupport::settle();
    EXPECT_FALSE(alert());
    auto* form = qobject_cast<SendMessageViewController*>(navigation->topViewController());
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->context);
    EXPECT_EQ(form->context->objectId(), screen->property->objectId());
    EXPECT_EQ(form->agents.size(), screen->property->agents.size());
}

TEST_F(ListingActions, OnTheTabletTheBuildingPrefersThePrefetchedOne)
{
    RecordingShell shell;
    NavigationManager& manager = NavigationManager::sharedInstance();
    manager.setContainer(&shell);
    // The flag is set beforehand so that the record shows it was still in force when the building
    // reached the shell.
    manager.currentState().singleEntityView = true;
    ListingTableViewController* screen = open(listing(2), true);
    ASSERT_TRUE(loaded(screen));
    ASSERT_TRUE(screen->preFetchedBuilding);
    screen->showBuildingInfo();
    ASSERT_EQ(shell.buildings.size(), 1);
    EXPECT_EQ(shell.buildings.first().first, screen->preFetchedBuilding);
    EXPECT_TRUE(shell.buildings.first().second);
    // The building already at hand goes to the shell directly. No load may be pending, since a
    // request would only fetch the same building again.
    EXPECT_FALSE(manager.pendingLoad());
    // Without the prefetched building the manager loads it by its number.
    screen->preFetchedBuilding.reset();
    screen->showBuildingInfo();
    ASSERT_TRUE(manager.pendingLoad());
    EXPECT_EQ(manager.pendingLoad()->url().path(), QStringLiteral("/building/%1").arg(qint64(*screen->property->buildingId)));
    // The pending load is kept for comparison. Without a building number the call must neither
    // hand over a building nor start another load in place of this one.
    const auto pending = manager.pendingLoad();
    screen->property->buildingId.reset();
    screen->showBuildingInfo();
    EXPECT_EQ(shell.buildings.size(), 1);
    EXPECT_EQ(manager.pendingLoad(), pending);
    // The load still pending must not reach this shell once it is gone.
    manager.cleanup();
}

TEST_F(ListingActions, ATeaserRowPushesTheListingWithThisScreensWizardSettingAndOutsideIndexesOpenNothing)
{
    ListingTableViewController* screen = open(listing(2));
    ASSERT_TRUE(loaded(screen));
    // The teasers are set after loading has finished, so the screen's own fetches no longer
    // replace them. With two entries the valid indexes are 0 and 1; the loop tries one below, the
    // first past the end, and one beyond that.
    screen->previewListings = { std::make_shared<Property>(QJsonObject { { "id", 41 } }),
        std::make_shared<Property>(QJsonObject { { "id", 42 } }) };
    screen->enableReportWizard = false;
    for (int outside : { -1, 2, 3 }) {
        screen->itemSelectedAtRealIndex(outside);
        testsupport::settle();
        EXPECT_EQ(navigation->topViewController(), screen);
    }
    screen->itemSelectedAtRealIndex(1);
    testsupport::settle();
    auto* next = dynamic_cast<ListingTableViewController*>(navigation->topViewController());
    ASSERT_TRUE(next && next != screen);
    EXPECT_EQ(next->property, screen->previewListings.at(1));
    EXPECT_FALSE(next->enableReportWizard);
    EXPECT_TRUE(next->hidesBottomBarWhenPushed());

    RecordingShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    // The list is copied because opening the tablet's screen takes down the phone's, and with it
    // the list being read.
    const QList<std::shared_ptr<Property>> teaser = screen->previewListings;
    ListingTableViewController* tablet = open(listing(2), true);
    ASSERT_TRUE(loaded(tablet));
    tablet->previewListings = teaser;
    // The outside index comes first, so a single record in the shell shows both that it was
    // ignored and that index 0 was not. The flag in that record means the manager had already
    // switched to its single-entity state when the listing arrived.
    tablet->itemSelectedAtRealIndex(5);
    tablet->itemSelectedAtRealIndex(0);
    ASSERT_EQ(shell.properties.size(), 1);
    EXPECT_EQ(shell.properties.first().first, tablet->previewListings.first());
    EXPECT_TRUE(shell.properties.first().second);
}

TEST_F(ListingActions, RowTapsCollapseAnExpandedSectionAndSixOpenHousesOpenTheirScreen)
{
    ListingTableViewController* screen = open(listing(2));
    ASSERT_TRUE(loaded(screen));
    screen->tableView->layoutIfNeeded();
    testsupport::settle();
    const int about = int(Section::propertyAbout);
    ASSERT_TRUE(screen->propertyAboutHeader);
    // Collapsed: a tap does nothing.
    screen->aboutCellTapped();
    EXPECT_TRUE(screen->collapsedSections.contains(about));
    EXPECT_EQ(screen->propertyAboutHeader->buttonState, ButtonState::down);
    // Expanded: a tap collapses it.
    screen->propertyAboutHeader->toggle();
    testsupport::settle();
    ASSERT_FALSE(screen->collapsedSections.contains(about));
    screen->aboutCellTapped();
    testsupport::settle();
    EXPECT_TRUE(screen->collapsedSections.contains(about));
    // Expanded but not shown: nothing.
    screen->propertyAboutHeader->toggle();
    testsupport::settle();
    // The section is taken off the list of shown ones while it is still expanded. The tap must
    // then change nothing, so a row that is no longer shown cannot alter the state of its section.
    screen->activeSections.remove(Section::propertyAbout);
    screen->aboutCellTapped();
    EXPECT_FALSE(screen->collapsedSections.contains(about));
    screen->activeSections.insert(Section::propertyAbout);
    screen->brokerPrivateCellTapped();

    // Open houses: six leave the expanded section for their own screen, five collapse it.
    const int houses = int(Section::openHouses);
    ASSERT_TRUE(screen->openHousesHeader);
    // The six or more open houses have to come from the server's listing. Without them the first
    // tap below would take the collapsing branch, so this is asserted before it.
    ASSERT_GE(screen->property->openHouses.size(), 6);
    screen->openHousesHeader->toggle();
    testsupport::settle();
    ASSERT_FALSE(screen->collapsedSections.contains(houses));
    screen->openHousesCellTapped();
    testsupport::settle();
    EXPECT_FALSE(screen->collapsedSections.contains(houses));
    // The list is cut to its first five, just under the limit, so the same tap on the same
    // expanded section now collapses it.
    screen->property->openHouses = screen->property->openHouses.mid(0, 5);
    screen->openHousesCellTapped();
    testsupport::settle();
    EXPECT_TRUE(screen->collapsedSections.contains(houses));
}

TEST_F(ListingActions, ChartListsStayShutOfflineAndTheSelectorSaysSo)
{
    ListingTableViewController* screen = open(listing(2));
    setStatus(Status::Offline);
    ASSERT_TRUE(screen->currentlyOffline());
    // The two calls differ when offline: the detail does nothing and shows nothing, while the
    // selector reports the failure. The silent one runs first, so the alert found afterwards can
    // only come from the second.
    screen->displayChartDetail(DetailQuery {}, nullptr);
    EXPECT_FALSE(alert());
    MarketReportChartBaseTableViewCell cell;
    screen->displayChartDetailSelections(&cell, nullptr);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->alertTitle().value_or(QString()), QStringLiteral("SOMETHING WENT WRONG!"));
}

// ---- NavigationManager without a shell ----

TEST_F(ListingActions, WithoutAShellTheNavigationCallsDoNothing)
{
    NavigationManager& manager = NavigationManager::sharedInstance();
    manager.cleanup();
    QPointer<platform::NavigationController> stack = new platform::NavigationController(new platform::ViewController);
    manager.shouldPresentModalIn(stack, QRectF(0, 0, 10, 10));
    // Deferred deletes are sent out explicitly on each pass. The guarded pointer turning null
    // shows that the manager disposes of a screen it has no shell to show, so the caller does not
    // have to.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !stack;
    }));
    manager.shouldPresentSharingActivityController({});
    manager.shouldPresentDiscussionsInterface(std::make_shared<Property>(QJsonObject { { "id", 1 } }));
    // The call asks for the single-entity view, yet the state must stay false: without a shell the
    // manager does not record a step that nobody will show.
    manager.willNavigateToBuilding(std::make_shared<Building>(QJsonObject { { "id", 1 } }), true);
    EXPECT_FALSE(manager.currentState().singleEntityView);
    EXPECT_TRUE(share->shared.isEmpty());
}

// ---- The look: gallery/listing-detail-gallery-*.png and listing-detail-share-*-*.png ----

TEST_F(ListingActions, GalleryPicturesOfTheViewerAndTheShareSheets)
{
    for (const bool tablet : { false, true }) {
        const QString device = tablet ? QStringLiteral("tablet") : QStringLiteral("phone");
        std::shared_ptr<Property> property = listing(5);
        ListingTableViewController* screen = open(property, tablet);
        ASSERT_TRUE(loaded(screen));
        ASSERT_TRUE(photosArrived(property));
        screen->propertyInfoHeaderView->scrollToPage(3);
        screen->galleryTapped();
        LocalPhotoGallery* viewer = gallery(screen);
        ASSERT_TRUE(viewer && viewer->window());
        EXPECT_EQ(viewer->currentIndex(), 2);
        // The viewer's window is given the size of the fixture's window, so the saved picture has
        // the proportions of the device it is named after.
        viewer->window()->resize(fixture->window->size());
        savePicture(viewer->window(), QStringLiteral("listing-detail-gallery-%1.png").arg(device));
        viewer->dismiss();
        ASSERT_TRUE(testsupport::waitUntil([&] { return !screen->isShowingPhotoGallery(); }));

        for (const auto& [role, name] : { std::pair { Role::Broker, "broker" }, std::pair { Role::Client, "client" } }) {
            signInAs(role);
            AlertController* sheet = screen->shareButtonTapped();
            ASSERT_TRUE(sheet);
            savePicture(fixture->window, QStringLiteral("listing-detail-share-%1-%2.png").arg(QLatin1String(name), device));
            // The sheet is dismissed and events are processed before the next role signs in, so
            // the following picture shows one sheet and not two.
            sheet->dismiss(false);
            testsupport::settle();
        }
    }
}

// Tab and Shift+Tab through a listing's screen, the keys sent to the window, on both devices: the list moves to
// each control Tab reaches, down to the last one the screen has (no End first), and Shift+Tab brings it back up;
// each control holding the focus shows in the list. Before, Tab came round to the top at the last control the list
// showed, and the controls further down were reached only after End.
TEST_F(ListingActions, TabReachesTheControlsFurtherDownTheScreenTheListMovingToThem)
{
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        ListingTableViewController* screen = open(listing(2), tablet);
        fixture->screen->show();
        fixture->screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fixture->screen.get()));
        ASSERT_TRUE(loaded(screen));
        platform::TableView* list = screen->tableView.data();
        ASSERT_TRUE(list);
        // The furthest the list can scroll: the height of its content less the height of its view.
        // The check below asks for more than 200 points of it, since on a screen that nearly fits
        // no scrolling would be needed and the test would prove nothing.
        const double bottom = list->contentSize().height() - list->bounds().height();
        ASSERT_GT(bottom, 200) << "the screen fits in one view";
        double lowest = 0;
        QStringList passed;
        // Sends one key and returns the list's offset afterwards. The class of the widget that
        // then has the focus is noted for the failure messages. The focus may also be on a control
        // outside the list, such as one in the bar, so visibility is checked only for widgets
        // inside it, and being partly in view is enough.
        const auto press = [&](bool forward) {
            QTest::keyClick(uitest::windowHandleOf(fixture->screen.get()), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                forward ? Qt::NoModifier : Qt::ShiftModifier);
            testsupport::settle();
            QWidget* focused = QApplication::focusWidget();
            passed << (focused ? QString::fromLatin1(focused->metaObject()->className()) : QStringLiteral("nothing"));
            if (focused && list->isAncestorOf(focused)) {
                const QRect shown(focused->mapTo(list, QPoint(0, 0)), focused->size());
                EXPECT_TRUE(list->rect().intersects(shown)) << passed.last().toStdString() << " holds the focus out of sight";
            }
            return list->contentOffset().y();
        };
        // Down until the list's end, or until it came round to the top again.
        double previous = list->contentOffset().y();
        // The goal is to come within half a view of the end, as the last control may sit above it:
        // with a bottom of 1300 and a view of 700 the loop stops at 950. The limit of 120 keys
        // ends the loop if the focus never gets there.
        for (int i = 0; i < 120 && lowest < bottom - list->bounds().height() / 2; ++i) {
            const double y = press(true);
            lowest = std::max(lowest, y);
            // An offset that drops by more than a point after the list had moved down means that
            // Tab has come round to the start. Going on would only repeat the same controls.
            if (y < previous - 1 && lowest > 0)
                break;
            previous = y;
        }
        EXPECT_GE(lowest, bottom - list->bounds().height() / 2)
            << "Tab did not reach the controls at the screen's end (lowest " << lowest << " of " << bottom << "): "
            << passed.join(" ").toStdString();
        // Back up by Shift+Tab, to the top.
        passed.clear();
        for (int i = 0; i < 120 && list->contentOffset().y() > 1; ++i)
            press(false);
        EXPECT_LE(list->contentOffset().y(), 1) << "Shift+Tab did not bring the list back up: " << passed.join(" ").toStdString();
    }
}
