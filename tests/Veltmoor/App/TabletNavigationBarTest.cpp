// The tablet's bar: its buttons and their row, the user picture, the back button, the per-state
// updates and the switch between its home look and its state look.
#include "Veltmoor/App/iPadNavigationBar.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Models/PropertyMessageContext.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "support/Settle.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using platform::AnimationClock;
using Type = iPadNavigationBar::NavigationButtonType;
using State = NavigationManager::StateType;

// Takes the place of the real container so that taps on the bar can be observed without one.
// Restore and return leave an entry in calls; the other methods record nothing.
struct RecordingShell : NavigationManager::Container
{
    bool isOffline() const override { return false; }
    // The screen handed over is released here, since nothing else in this shell keeps it. Deletion
    // is posted, not immediate, so it waits for an event loop or for the flush in TearDown.
    void showInInspector(platform::ViewController* screen) override { screen->deleteLater(); }
    void hideModalOverlay() override { }
    void restoreCurrentState() override { calls << "restore"; }
    void returnToState(InterfaceState&) override { calls << "return"; }
    // Entries stand in the order of the calls. Tests read the last one, or clear the list first
    // when they expect no call.
    QStringList calls;
};

class TabletBar : public ::testing::Test
{
protected:
    // The order matters. The device profile and orientation come first because the screen and the
    // bar's width are taken from them, and the clock is put in manual mode before the bar exists,
    // so none of its animations runs on real time.
    void SetUp() override
    {
        platform::Device::configure(platform::DeviceProfile::tablet());
        platform::Device::current().setOrientation(platform::DeviceOrientation::landscapeLeft);
        DeviceManager::sharedInstance().reset();
        AnimationClock::setMode(AnimationClock::Mode::manual);
        // The shell is registered before the default state is set up, so a call made to the
        // container during that setup already lands in the shell.
        NavigationManager::sharedInstance().setContainer(&shell);
        NavigationManager::sharedInstance().setupDefaultState();
        screen = std::make_unique<platform::Screen>();
        screen->sizeToDevice();
        window = new platform::Window(screen.get());
        holder = new platform::ViewController;
        window->setRootViewController(holder);
        window->makeKeyAndVisible();
        screen->show();
        // The bar, holder and window are plain pointers that the fixture never deletes itself; the
        // screen is the one object it owns and resets.
        bar = new iPadNavigationBar(holder);
        bar->view()->setParent(holder->view());
        bar->view()->setFrame(QRectF(0, 20, DeviceManager::sharedInstance().screenWidth(), UIConstants::iPad::Bar::Height));
        bar->view()->show();
        bar->view()->layoutIfNeeded();
        testsupport::settle();
    }
    // The managers are shared by the whole process, so a user, a search or a navigation state left
    // by one test would reach the next. They are emptied here before the views go.
    void TearDown() override
    {
        NavigationManager::sharedInstance().cleanup();
        UserManager::sharedManager().purgeCurrentUser();
        SearchModelManager::resetSharedForTesting();
        // Five seconds outlast the fades these tests start, so running animations come to their
        // end while their views still exist. Doing this after the reset would leave them to finish
        // on deleted views.
        AnimationClock::advance(5000);
        screen.reset();
        // Qt holds back objects passed to deleteLater until control returns to an event loop. No
        // loop runs between tests, so the deferred deletions are delivered by hand, for every
        // receiver.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AnimationClock::setMode(AnimationClock::Mode::realTime);
    }
    // Names the row by the identifiers of its buttons, in the order of buttons(), which means from
    // the right end to the left. An empty row gives an empty list.
    QStringList rowImages() const
    {
        QStringList names;
        for (platform::Button* button : bar->buttons())
            names << button->accessibilityIdentifier();
        return names;
    }

    // Members are destroyed in reverse order of declaration, so the shell outlives the screen and
    // what hangs on it.
    RecordingShell shell;
    std::unique_ptr<platform::Screen> screen;
    platform::Window* window = nullptr;
    platform::ViewController* holder = nullptr;
    iPadNavigationBar* bar = nullptr;
};

TEST_F(TabletBar, EachCallMakesANewButtonOfItsType)
{
    const double diameter = UIConstants::iPad::Bar::Icon::Diameter;
    EXPECT_NEAR(diameter, 0.7 * UIConstants::iPad::Bar::Height, 0.01);
    // Two types share the contacts_add picture, so a picture alone does not tell the type of a
    // button.
    const struct {
        Type type;
        const char* image;
    } cases[] = {
        { Type::home, "home_icon" },
        { Type::addDiscussion, "contacts_add" },
        { Type::addNewContact, "contacts_add" },
        { Type::discussionsForContext, "plane_icon_circle" },
        { Type::addressSearch, "address_icon_circle" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        std::unique_ptr<platform::Button> one(bar->buttonForType(c.type));
        // The caller owns what buttonForType returns, hence the unique_ptr. Two calls with one
        // type must give two objects, or both pointers would delete the same button.
        std::unique_ptr<platform::Button> two(bar->buttonForType(c.type));
        EXPECT_NE(one.get(), two.get());
        // Views sit on whole points.
        EXPECT_NEAR(one->frame().width(), diameter, 1);
        EXPECT_EQ(one->frame().width(), one->frame().height());
        // A picture that cannot be found becomes a null image. The check on the next line stops
        // that case, because two null images would compare equal and the comparisons after it
        // would pass without proving anything.
        const QImage expected = UIImage::named(QString::fromLatin1(c.image)).value_or(QImage());
        EXPECT_FALSE(expected.isNull());
        EXPECT_EQ(one->image(platform::ControlState::normal), expected);
        EXPECT_EQ(two->image(platform::ControlState::normal), expected);
    }
    // SAVE stands outside the table because it follows other rules: a fixed 60 by 25 size in place
    // of the icon diameter, and a title in place of a picture.
    std::unique_ptr<platform::Button> save(bar->buttonForType(Type::save));
    EXPECT_EQ(save->frame().size(), QSizeF(60, 25));
    EXPECT_EQ(save->title(platform::ControlState::normal), QStringLiteral("SAVE"));
    EXPECT_TRUE(save->image(platform::ControlState::normal).isNull());
}

// The first button of the row stands at its right end, the next to its left; their images read as drawn.
TEST_F(TabletBar, TheRowRunsFromItsRightEndLeftwards)
{
    bar->updateInterfaceForContacts(QStringLiteral("CONTACTS"));
    // An assertion that ends the test, because the next two lines index the list and need both
    // entries.
    ASSERT_EQ(bar->buttons().size(), 2);
    platform::Button* home = bar->buttons().at(0);
    platform::Button* add = bar->buttons().at(1);
    EXPECT_EQ(home->parentWidget(), bar->buttonCollection());
    // The button's frame is in the coordinates of its parent, so its right edge is compared with
    // the width of the row's bounds and not with the row's own frame.
    EXPECT_NEAR(home->frame().right(), bar->buttonCollection()->bounds().width(), 0.5);
    EXPECT_LT(add->frame().right(), home->frame().left());
    // Identity transforms on both the button and the row show that the right-to-left order comes
    // from the frames. A row flipped as a whole would give the same order but show its pictures
    // mirrored.
    EXPECT_TRUE(home->transform().isIdentity());
    EXPECT_TRUE(bar->buttonCollection()->transform().isIdentity());
}

// No user, a stored picture, initials: the picture follows the sign-in notifications.
TEST_F(TabletBar, TheUserPictureFollowsSignInAndOut)
{
    const QImage guest = UIImage::named(QStringLiteral("guest_user")).value_or(QImage());
    EXPECT_EQ(bar->userButtonImage()->image(), guest);
    // This user has an id and two names but no picture entry, which leads to the initials case.
    // The test checks the size of the resulting image, not its pixels.
    auto user = std::make_shared<User>(QJsonObject { { "id", 77 }, { "first_name", "Ada" }, { "last_name", "Ng" } });
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    // The user is stored before the notification goes out, and purged before the one for logout,
    // so whoever looks up the current user on hearing it finds the new situation.
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::AuthenticatedSuccessfully);
    EXPECT_EQ(bar->userButtonImage()->image().size(), QSize(400, 400));
    UserManager::sharedManager().purgeCurrentUser();
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::Logout);
    EXPECT_EQ(bar->userButtonImage()->image(), guest);
}

// The back button restores a modified state in place and otherwise goes back a state.
TEST_F(TabletBar, BackRestoresAModifiedStateElseGoesBack)
{
    NavigationManager& navigation = NavigationManager::sharedInstance();
    navigation.pushState(std::make_shared<InterfaceState>(State::contacts));
    // The flag decides between the two paths of the back button. It is set once here and the test
    // never clears it.
    navigation.currentState().modified = true;
    bar->backButtonTapped();
    EXPECT_EQ(shell.calls.last(), QStringLiteral("restore"));
    // Restoring in place removes no state, so the count is still 2 after the first tap.
    EXPECT_EQ(navigation.previousStates().size(), 2);
    // The same button now takes the other path. The shell's restore merely records, so the
    // modified flag must have been dropped by the first tap itself. Going back takes one state
    // off, from 2 to 1.
    bar->backButtonTapped();
    EXPECT_EQ(shell.calls.last(), QStringLiteral("return"));
    EXPECT_EQ(navigation.previousStates().size(), 1);
    // The discussions button without an entity does nothing.
    shell.calls.clear();
    bar->entityDiscussionsButtonTapped();
    EXPECT_TRUE(shell.calls.isEmpty());
}

// The update for each kind: the look, the title, the row and how it is refreshed, and SAVE only at
// home for a search that can be saved.
TEST_F(TabletBar, EachKindOfStateGetsItsTitleAndButtons)
{
    auto listing = std::make_shared<Property>(QJsonObject { { "id", 5 } });
    listing->address = QStringLiteral("10 Main St");
    auto building = std::make_shared<Building>(QJsonObject { { "id", 6 }, { "display_address", "12 Side St" } });
    using Refresh = iPadNavigationBar::RowRefresh;
    // The cases run in order on one bar, so each starts from the look and row the one before it
    // left, and the last ends at home, where the SAVE checks below begin. Rows are listed from the
    // right end.
    const struct {
        const char* name;
        std::function<void()> update;
        bool homeLook;
        // Titles are expected in capitals even where the update is given mixed case: "10 Main St"
        // must show as "10 MAIN ST". For the home look the entry is empty and is not compared.
        QString title;
        QStringList row;
        Refresh refresh;
    } cases[] = {
        { "contacts", [&] { bar->updateInterfaceForContacts("CONTACTS"); }, false, "CONTACTS",
            { "home_icon", "contacts_add" }, Refresh::batch },
        { "tags", [&] { bar->updateInterfaceForTags("MY TAGS"); }, false, "MY TAGS", { "home_icon" }, Refresh::batch },
        { "compare", [&] { bar->updateInterfaceForCompare("COMPARE LISTINGS"); }, false, "COMPARE LISTINGS",
            { "home_icon" }, Refresh::batch },
        { "my listings", [&] { bar->updateInterfaceForMyListings("MY LISTINGS"); }, false, "MY LISTINGS",
            { "home_icon" }, Refresh::batch },
        { "marker", [&] { bar->updateInterfaceForAnnotationDetail("4 LISTINGS"); }, false, "4 LISTINGS",
            { "home_icon" }, Refresh::batch },
        { "discussions", [&] { bar->updateInterfaceForDiscussions(nullptr); }, false, "DISCUSSIONS", {},
            Refresh::batch },
        { "discussions for a listing",
            [&] { bar->updateInterfaceForDiscussions(std::make_shared<PropertyMessageContext>(listing)); }, false,
            "DISCUSSIONS FOR " + PropertyMessageContext(listing).addressDisplay().toUpper(),
            { "home_icon", "contacts_add" }, Refresh::batch },
        { "listing", [&] { bar->updateInterfaceForProperty(listing, "10 Main St"); }, false, "10 MAIN ST",
            { "home_icon", "plane_icon_circle", "Compare Bar Button" }, Refresh::full },
        { "building", [&] { bar->updateInterfaceForBuilding(building, "12 Side St"); }, false, "12 SIDE ST",
            { "home_icon", "plane_icon_circle" }, Refresh::full },
        { "search", [&] { bar->updateInterfaceForSearch(); }, true, "", { "home_icon" }, Refresh::batch },
        { "home", [&] { bar->updateInterfaceForDefaultState(); }, true, "", {}, Refresh::batch },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.update();
        // One second covers the 0.3 s fade out and the fade in that follows, so the checks see the
        // finished look and not a stage of the switch.
        testsupport::settle({ .advanceMs = 1000, .frameMs = 1000 });
        EXPECT_EQ(bar->isInHomeLook(), c.homeLook);
        if (!c.homeLook)
            EXPECT_EQ(bar->stateTitleLabel()->text(), c.title);
        EXPECT_EQ(rowImages(), c.row);
        EXPECT_EQ(bar->lastRowRefresh(), c.refresh);
        // This holds for the home case too, because no current search has been set up to this
        // point.
        EXPECT_TRUE(bar->saveButton()->isHidden());
    }
    // SAVE at home for a search that can be saved.
    auto search = std::make_shared<SearchModel>();
    SearchModelManager::sharedManager().setCurrentSearch(search);
    bar->updateInterfaceForDefaultState();
    // Compared with the model's own answer, so the check stays right whichever way canBeSaved
    // judges an empty search.
    EXPECT_EQ(bar->saveButton()->isHidden(), !search->canBeSaved());
    bar->updateInterfaceForTags("MY TAGS");
    // The clock has not moved since the update, so SAVE must be hidden at once and not at the end
    // of the fade.
    EXPECT_TRUE(bar->saveButton()->isHidden());
}

// Home to a state: the saved-search bar fades out over 0.3 s, then the chevron and title fade in.
// A switch back asked for meanwhile is not lost: the bar ends in the look last asked for.
TEST_F(TabletBar, TheLookLastAskedForWinsEvenDuringASwitch)
{
    ASSERT_TRUE(bar->isInHomeLook());
    bar->updateInterfaceForTags("MY TAGS");
    // Halfway through the 300 ms fade: the search bar is partly transparent, and the back button
    // has not appeared yet because the two fades follow each other.
    AnimationClock::advance(150);
    EXPECT_TRUE(bar->backButton()->isHidden());
    EXPECT_LT(bar->savedSearchBarContainer()->alpha(), 1);
    // 150 + 200 = 350 ms, just past the end of the fade out. The container is now hidden outright
    // and the back button is present, though its fade in may still be under way.
    AnimationClock::advance(200);
    EXPECT_TRUE(bar->savedSearchBarContainer()->isHidden());
    EXPECT_FALSE(bar->backButton()->isHidden());
    // At 750 ms in total the fade in must be complete, so the alpha values are compared with
    // exactly 1.
    AnimationClock::advance(400);
    EXPECT_EQ(bar->backButton()->alpha(), 1);
    EXPECT_EQ(bar->stateTitleLabel()->alpha(), 1);

    // Tags to compare: the same look, no switch.
    bar->updateInterfaceForCompare("COMPARE LISTINGS");
    EXPECT_FALSE(bar->backButton()->isHidden());

    // To a state and home again within 0.3 s: the home look at the end.
    bar->updateInterfaceForDefaultState();
    testsupport::settle({ .advanceMs = 1000, .frameMs = 1000 });
    ASSERT_TRUE(bar->isInHomeLook());
    bar->updateInterfaceForProperty(nullptr, "A");
    AnimationClock::advance(100);
    // Home is asked for 100 ms into a 300 ms fade, while the switch to the state look is still
    // running.
    bar->updateInterfaceForDefaultState();
    testsupport::settle({ .advanceMs = 1000, .frameMs = 1000 });
    // The second wait gives a full second to a switch back that starts when the first switch has
    // ended.
    testsupport::settle({ .advanceMs = 1000, .frameMs = 1000 });
    EXPECT_TRUE(bar->isInHomeLook());
    // Being in the home look is not enough: the container must also be fully opaque again, not
    // left at the alpha it had when the switches met.
    EXPECT_EQ(bar->savedSearchBarContainer()->alpha(), 1);
    // And the other way round.
    bar->updateInterfaceForTags("MY TAGS");
    testsupport::settle({ .advanceMs = 1000, .frameMs = 1000 });
    bar->updateInterfaceForDefaultState();
    AnimationClock::advance(100);
    bar->updateInterfaceForTags("MY TAGS");
    testsupport::settle({ .advanceMs = 1000, .frameMs = 1000 });
    testsupport::settle({ .advanceMs = 1000, .frameMs = 1000 });
    EXPECT_FALSE(bar->isInHomeLook());
    EXPECT_FALSE(bar->backButton()->isHidden());
    EXPECT_EQ(bar->backButton()->alpha(), 1);
}

// The bar in each look, for the gallery: home with SAVE, a listing, discussions for a listing, tags.
TEST_F(TabletBar, Gallery)
{
    auto search = std::make_shared<SearchModel>();
    SearchModelManager::sharedManager().setCurrentSearch(search);
    auto listing = std::make_shared<Property>(QJsonObject { { "id", 5 } });
    listing->address = QStringLiteral("10 Main St");
    listing->addressWithUnit = QStringLiteral("10 Main St #4B");
    const double height = UIConstants::iPad::Bar::Height;
    const double width = DeviceManager::sharedInstance().screenWidth();
    // Four bars with three gaps of 4 between them make the extra 12. Row n starts at n * (height +
    // 4), so the last starts at 3 * height + 12 and ends exactly at the sheet's lower edge.
    QImage sheet(QSize(int(width), int(height * 4 + 12)), QImage::Format_ARGB32);
    sheet.fill(QColor(0xdd, 0xdd, 0xdd));
    QPainter painter(&sheet);
    const std::function<void()> looks[] = {
        [&] { bar->updateInterfaceForDefaultState(); },
        [&] { bar->updateInterfaceForProperty(listing, "10 Main St"); },
        [&] { bar->updateInterfaceForDiscussions(std::make_shared<PropertyMessageContext>(listing)); },
        [&] { bar->updateInterfaceForTags("MY TAGS"); },
    };
    int row = 0;
    for (const auto& look : looks) {
        look();
        testsupport::settle({ .advanceMs = 1000, .frameMs = 1000 });
        testsupport::settle({ .advanceMs = 1000, .frameMs = 1000 });
        testsupport::settle();
        // The view is drawn as it stands at this moment, so the waits above must come first or the
        // sheet would show half-faded bars.
        painter.drawPixmap(QPoint(0, int(row * (height + 4))), bar->view()->grab());
        ++row;
    }
    // The painter is closed before the image is saved, so that all drawing has reached the sheet
    // and nothing still paints on it.
    painter.end();
    // QImage picks the format from the file suffix and returns false when it cannot write. The
    // test asserts that the sheet was written; the looks themselves are for a person to judge.
    EXPECT_TRUE(sheet.save(testsupport::galleryFolder() + QStringLiteral("tablet-bar-tablet.png")));
}

} // namespace
