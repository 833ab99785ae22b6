// The in-app web page (the bundled terms, the stand-in's site pages, its failures offline and online, the
// device rules) and the invite screen with the recording composer. Writes gallery/web-page-*.png and
// gallery/invite-friends*.png for both devices, and the editor's pictures (profile-editor-*.png).
#include "Veltmoor/Account/InviteFriendsViewController.h"
#include "Veltmoor/Account/SettingsViewController.h"
#include "Veltmoor/Account/WebViewViewController.h"

#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/BuildSettings.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/User/SignupViewController.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/EmptyScreen.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "platform/net/Reachability.h"
#include "platform/net/UrlOpener.h"
#include "platform/services/Composer.h"
#include "platform/services/LocalImagePicker.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"

#include "support/Gallery.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/StandInScreenTest.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QJsonObject>
#include <QStringList>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using screentest::topAlert;
using screentest::upperTitle;

// Takes the navigation manager's container role and counts in `closed` each request to close the
// modal overlay. With it a test can tell a page that closed its modal from a page that was popped
// off its stack, two outcomes that look alike from the page's side.
struct ModalShell : NavigationManager::Container
{
    bool isOffline() const override { return false; }
    // Nothing is displayed, but the controller is still disposed of: deleteLater drops it once
    // control returns to the event loop, so a screen sent to the inspector does not leak.
    void showInInspector(platform::ViewController* viewController) override { viewController->deleteLater(); }
    void hideModalOverlay() override { ++closed; }
    int closed = 0;
};

// Fixture for both screens. It puts recording or local replacements behind the process-wide
// services, shows a screen in a window of its own for a given device, and offers waits that end on
// an observed state rather than after a fixed sleep.
class PagesAndInvites : public screentest::StandInScreenTest
{
protected:
    // The server starts once for the suite, not once per test, so what one test changes on it can
    // reach the next. The tests that set a fault clear it themselves.
    static void SetUpTestSuite() { startServer({ "--seed", "--seed-size", "20" }); }

    // The base set-up comes first. The site variable then takes the local server's root address,
    // so that links built from it, such as the sign-up's terms link, lead to that server.
    void SetUp() override
    {
        StandInScreenTest::SetUp();
        composer = std::make_shared<platform::services::RecordingComposer>();
        platform::services::Composer::setShared(composer);
        // The variable is read when an address is asked for, not once at start: the invite test
        // changes it twice in one run and gets a new host each time.
        qputenv("VELTMOOR_MARKET_SITE_URL", server->rootURL().toUtf8());
        platform::Keyboard::shared().setFollowsFocus(false);
    }
    // The screen goes first, while the shared services its controllers may still use are in place.
    // Those services are process-wide and outlive the test, so each override is undone here,
    // including the image picker and the network status, which SetUp does not touch but a test may
    // have set.
    void TearDown() override
    {
        ui.reset();
        NavigationManager::sharedInstance().setContainer(nullptr);
        platform::services::Composer::setShared(nullptr);
        platform::services::ImagePicker::setShared(nullptr);
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        platform::Keyboard::shared().setFollowsFocus(true);
        qunsetenv("VELTMOOR_MARKET_SITE_URL");
        StandInScreenTest::TearDown();
    }

    // Puts the screen at the root of a new navigation controller in a fresh window and returns
    // that controller, which lives no longer than `ui`. Reset `ui` before calling this again, as
    // the loops below do: make_unique builds the new fixture before the assignment destroys the
    // old one, so otherwise two would exist at once.
    platform::NavigationController* show(platform::ViewController* screen, const platform::DeviceProfile& device)
    {
        ui = std::make_unique<uitest::ScreenFixture>(device);
        // Reset after the fixture has been made for the device, so that iPhone() answers for this
        // device and not for the one of the round before.
        DeviceManager::sharedInstance().reset();
        auto* navigation = new platform::NavigationController(screen);
        ui->show(navigation);
        ui->screen->show();
        // An EXPECT, because the ASSERT macros need a function that returns void. A window that
        // never appears is recorded as a failure and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        testsupport::settle({ .events = false });
        return navigation;
    }

    // The device is read from the manager, so the name follows the last show(): "web-page-terms"
    // becomes web-page-terms-phone.png or web-page-terms-tablet.png.
    void picture(const QString& name)
    {
        const QString suffix = DeviceManager::sharedInstance().iPhone() ? "-phone.png" : "-tablet.png";
        testsupport::saveToGallery(ui->screen.get(), name + suffix, { .events = false });
    }

    // Waits up to ten seconds for the page's load number `loads` to end. The count runs over the
    // page's whole life, so after a reload the caller passes 2, then 3; without it the finished
    // state of the earlier load could satisfy the wait at once. A failed load counts as ended too,
    // so callers check lastLoadFailed() separately.
    bool loaded(WebViewViewController* page, int loads = 1)
    {
        return testsupport::waitUntil([&] {
            testsupport::settle({ .events = false });
            return page->loadCount() >= loads && page->hasFinishedLoading();
        }, 10000);
    }

    // The progress overlay stays up a while after a load ends (then fades): what stands is seen once it has gone.
    static bool progressOverlayGone()
    {
        // The overlay is a single shared object, so one left by an earlier load would also stand
        // in the next picture.
        return testsupport::waitUntil([] {
            testsupport::settle({ .events = false });
            return !ZarHUD::sharedHUD().isVisible();
        }, 10000);
    }

    static QList<platform::DeviceProfile> devices() { return { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }; }

    // Shared with the composer service, which hands drafts to it. The test keeps its own reference
    // to set the next result and to read back what was drafted.
    std::shared_ptr<platform::services::RecordingComposer> composer;
    // Holds the window and the screens shown in it. Pointers obtained from show(), and pages
    // handed to it, must not be used after a reset.
    std::unique_ptr<uitest::ScreenFixture> ui;
};

// ---- The web page ----

TEST_F(PagesAndInvites, TheStandInsSitePagesAndTheBundledTermsRender)
{
    // The server is checked by plain requests first, so a missing header or text is pinned on the
    // server before a page is involved. The nochrome=1 form is the one the sign-up screen links
    // to.
    EXPECT_EQ(server->request("GET", "/terms").status, 200);
    EXPECT_TRUE(server->request("GET", "/terms").body.contains("site-header"));
    EXPECT_FALSE(server->request("GET", "/terms?nochrome=1").body.contains("site-header"));
    EXPECT_TRUE(server->request("GET", "/selvoprice").body.contains("SelvoPrice"));
    for (const auto& device : devices()) {
        struct Case
        {
            QString name, title;
            // Each case fills one of `url` and `file`: nullopt leaves the page with the bundled
            // file, and an empty QUrl leaves it with the web address.
            std::optional<QString> url;
            QUrl file;
            QString text;
        };
        const QList<Case> cases = {
            { "web-page-terms", "TERMS AND PRIVACY", std::nullopt, QUrl("qrc:/resources/termsAndPrivacy.html"), "Privacy" },
            { "web-page-help", "WHAT IS SELVOPRICE?", server->rootURL() + "/selvoprice", QUrl(), "SelvoPrice is our estimate" },
        };
        for (const Case& c : cases) {
            // Not deleted here: the page goes with the window when `ui` is reset at the end of the
            // round.
            auto* page = new WebViewViewController;
            page->urlToLoad = c.url;
            page->nsurlToLoad = c.file;
            page->screenTitle = c.title;
            show(page, device);
            ASSERT_TRUE(loaded(page));
            EXPECT_FALSE(page->lastLoadFailed());
            // The view is asserted before it is used, as a null pointer in the next line would end
            // the whole run instead of this test.
            ASSERT_TRUE(page->pageView());
            EXPECT_TRUE(page->pageView()->toPlainText().contains(c.text)) << page->pageView()->toPlainText().toStdString();
            EXPECT_FALSE(page->noInternetScreen());
            ASSERT_TRUE(progressOverlayGone());
            picture(c.name);
            ui.reset();
        }
    }
}

// Each round drives one page through three loads: a failure that raises the reload screen, a
// second failure that must reuse it, and a success that must take it away.
TEST_F(PagesAndInvites, AFailedPageShowsOneReloadScreenTitledByTheNetworkAndAReloadRemovesIt)
{
    for (const auto& device : devices()) {
        struct Case
        {
            std::optional<platform::Reachability::Status> status;
            QString title, gallery;
        };
        // An unknown status is titled like a lost connection. Its gallery name is empty, so no
        // picture is taken of a screen that carries the same title as the offline one.
        for (const Case& c : { Case { platform::Reachability::Status::Offline, "Connection lost", "web-page-no-internet" },
                 Case { platform::Reachability::Status::Unknown, "Connection lost", "" },
                 Case { platform::Reachability::Status::Wifi, "Page unavailable", "web-page-unavailable" } }) {
            SCOPED_TRACE(c.title.toStdString());
            platform::Reachability::shared().setStatusForTesting(c.status);
            // The server answers 500 in all three cases, so the load fails the same way each time
            // and the title can only follow from the reported network status.
            server->setFault("/selvoprice", { { "status", 500 } });
            auto* page = new WebViewViewController;
            page->urlToLoad = server->rootURL() + "/selvoprice";
            page->screenTitle = QStringLiteral("WHAT IS SELVOPRICE?");
            show(page, device);
            ASSERT_TRUE(loaded(page));
            EXPECT_TRUE(page->lastLoadFailed());
            EmptyScreen* reload = page->noInternetScreen();
            ASSERT_TRUE(reload);
            EXPECT_EQ(reload->titleLabel->text(), c.title);
            if (!c.gallery.isEmpty()) {
                // As it stands: the overlay gone and the button titled by the panel's timer.
                ASSERT_TRUE(progressOverlayGone());
                ASSERT_TRUE(testsupport::waitUntil([&] { return !reload->button->currentTitle().isEmpty(); }));
                picture(c.gallery);
            }
            // A second failure keeps the one screen, in front.
            page->buttonTapped(reload);
            // The fault is still set, so load 2 fails as well. The same pointer afterwards shows
            // that the screen was kept, and the count of one shows that no second screen was
            // stacked on it.
            ASSERT_TRUE(loaded(page, 2));
            EXPECT_EQ(page->noInternetScreen(), reload);
            EXPECT_EQ(page->view()->findChildren<EmptyScreen*>().size(), 1);
            // Cleared before the tap, so that load 3 is the one that succeeds.
            server->clearFaults();
            page->buttonTapped(reload);
            ASSERT_TRUE(loaded(page, 3));
            EXPECT_FALSE(page->lastLoadFailed());
            // No parent means that the screen was taken out of the page's view, not merely hidden.
            EXPECT_FALSE(reload->parentWidget());
            EXPECT_TRUE(page->pageView()->toPlainText().contains("SelvoPrice"));
            // Off the page's view, the reload screen still goes with the page.
            const QPointer<EmptyScreen> taken(reload);
            // The page is destroyed here. A reload screen that was only detached and then
            // forgotten would survive this and leave the guarded pointer set.
            ui.reset();
            EXPECT_FALSE(taken);
        }
    }
    // A transport failure (nothing listens there) while online is the same "Page unavailable".
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
    auto* page = new WebViewViewController;
    // Here no HTTP answer comes at all, so the failure reaches the page by another way than the
    // status 500 above.
    page->urlToLoad = QStringLiteral("http://127.0.0.1:9/gone");
    show(page, platform::DeviceProfile::phone());
    ASSERT_TRUE(loaded(page));
    ASSERT_TRUE(page->noInternetScreen());
    EXPECT_EQ(page->noInternetScreen()->titleLabel->text(), "Page unavailable");
}

// The reload screen as it stands: picture and title whole below the bar with nothing over them, the
// description readable, the button titled.
TEST_F(PagesAndInvites, TheReloadScreenStandsWholeBelowTheBarReadableAndTitled)
{
    // Gives a widget's rectangle in the coordinates of the whole window, so that rectangles of
    // widgets with different parents can be compared.
    const auto onScreen = [this](const QWidget* w) { return QRect(w->mapTo(ui->screen.get(), QPoint()), w->size()); };
    // The visible views drawn after `w` or after one of its ancestors, up to the window, that overlap it.
    const auto coveredBy = [&](QWidget* w) {
        QStringList covers;
        const QRect area = onScreen(w);
        // Climbs from the widget through its ancestors, because a sibling of an ancestor can hide
        // the widget just as well as its own sibling can. The climb ends below the window, so the
        // window's direct children are not compared with each other.
        for (QWidget* level = w; level->parentWidget() && level->parentWidget() != ui->screen.get();
             level = level->parentWidget()) {
            // Qt keeps a widget's children in stacking order, so the ones after `level` are drawn
            // over it.
            const QObjectList& siblings = level->parentWidget()->children();
            for (qsizetype i = siblings.indexOf(level) + 1; i < siblings.size(); ++i) {
                auto* sibling = qobject_cast<QWidget*>(siblings[i]);
                // The test is on rectangles only: a see-through view over the area is reported as
                // a cover too.
                if (sibling && sibling->isVisible() && onScreen(sibling).intersects(area))
                    covers << QString::fromLatin1(sibling->metaObject()->className()) + u' ' + sibling->objectName();
            }
        }
        return covers;
    };
    // The WCAG ratio of two opaque colours.
    const auto luminance = [](const QColor& c) {
        // Turns an sRGB channel into linear light. White gives 1 for each channel and so a
        // luminance of 1, black gives 0, and their contrast is 1.05 / 0.05 = 21, the highest
        // possible.
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    // Blends a translucent text colour over the background first, since the ratio is defined for
    // what the eye sees. Black at half opacity on white becomes mid grey, with a luminance near
    // 0.21 and a contrast of about 4, where the opaque colour would have scored 21.
    const auto contrast = [&](QColor text, const QColor& background) {
        const double a = text.alphaF();
        text = QColor::fromRgbF(text.redF() * a + background.redF() * (1 - a), text.greenF() * a + background.greenF() * (1 - a),
            text.blueF() * a + background.blueF() * (1 - a));
        const double l1 = luminance(text), l2 = luminance(background);
        // The lighter colour goes on top of the fraction whichever it is, so the result is at
        // least 1 for light text on dark and for dark text on light.
        return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
    };
    struct Case
    {
        platform::Reachability::Status status;
        QString title;
    };
    for (const auto& device : devices()) {
        for (const Case& c : { Case { platform::Reachability::Status::Offline, "Connection lost" },
                 Case { platform::Reachability::Status::Wifi, "Page unavailable" } }) {
            SCOPED_TRACE(device.model.toStdString() + ' ' + c.title.toStdString());
            platform::Reachability::shared().setStatusForTesting(c.status);
            server->setFault("/selvoprice", { { "status", 500 } });
            auto* page = new WebViewViewController;
            page->urlToLoad = server->rootURL() + "/selvoprice";
            page->screenTitle = QStringLiteral("WHAT IS SELVOPRICE?");
            platform::NavigationController* navigation = show(page, device);
            ASSERT_TRUE(loaded(page));
            EmptyScreen* reload = page->noInternetScreen();
            ASSERT_TRUE(reload);
            ASSERT_TRUE(reload->button && reload->titleLabel && reload->descriptionLabel && reload->emptyImageView);
            // The shared overlay would otherwise still lie over the panel and could be counted
            // among its covers.
            ASSERT_TRUE(progressOverlayGone());
            EXPECT_EQ(reload->titleLabel->text(), c.title);
            const QRect pageArea = onScreen(page->view());
            // QRect::bottom() is the last row inside the rectangle, hence the strict comparison
            // below: with a bar on rows 0 to 43, a part that starts at row 44 is the first to
            // pass.
            const int barBottom = onScreen(navigation->navigationBar()).bottom();
            // The casts give both entries one type, as an initializer list cannot be deduced from
            // two different pointer types.
            for (QWidget* part : { static_cast<QWidget*>(reload->emptyImageView), static_cast<QWidget*>(reload->titleLabel) }) {
                SCOPED_TRACE(part->metaObject()->className());
                EXPECT_TRUE(part->isVisible());
                const QRect area = onScreen(part);
                // The part must fit in the page as well as in the panel. A panel taller than the
                // page could hold it whole and still have it cut off on the screen.
                EXPECT_TRUE(pageArea.contains(area)) << area.y() << " in " << pageArea.y() << ".." << pageArea.bottom();
                EXPECT_TRUE(onScreen(reload).contains(area)) << area.y() << " in " << onScreen(reload).y();
                EXPECT_GT(area.top(), barBottom);
                EXPECT_EQ(coveredBy(part), QStringList());
            }
            // 4.5 is the WCAG level AA minimum for text of normal size. The panel's own colour
            // serves as the background.
            EXPECT_GE(contrast(reload->descriptionLabel->textColor(), reload->backgroundColor()), 4.5);
            EXPECT_TRUE(reload->button->isVisible());
            // The panel's timer titles the button a moment after it was made.
            EXPECT_TRUE(testsupport::waitUntil([&] { return reload->button->currentTitle() == "RELOAD"; }))
                << reload->button->currentTitle().toStdString();
            EXPECT_TRUE(pageArea.contains(onScreen(reload->button)));
            ui.reset();
            server->clearFaults();
        }
    }
}

// Each page gets both addresses at once, so the one it settles on shows the device's preference.
// The page is then left by the control that the device offers, and the outcome is read from the
// shell's count or from the stack.
TEST_F(PagesAndInvites, TheDeviceRulesForAddressCloseAndBack)
{
    ModalShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    const QString site = server->rootURL() + "/selvoprice";
    const QUrl file("qrc:/resources/termsAndPrivacy.html");
    struct Case
    {
        bool tablet, navBack;
        QString expectedAddress;
        QString leftItem; // the left bar button's identifier, or empty
    };
    const QList<Case> cases = {
        { false, false, site, "webPageClose" }, // the phone prefers urlToLoad
        { true, false, file.toString(), "webPageClose" }, // the tablet prefers nsurlToLoad
        { false, true, site, "" }, // the phone's own back button
        { true, true, file.toString(), "webPageBack" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tablet) + std::to_string(c.navBack));
        // A plain screen below the page, so that a pop has somewhere to return to and can be
        // recognised by it.
        auto* host = new platform::ViewController;
        platform::NavigationController* stack = show(host, c.tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        auto* page = new WebViewViewController;
        // The page is set up before it is pushed, because its address, bar button and frame are
        // checked as soon as the push has settled.
        page->urlToLoad = site;
        page->nsurlToLoad = file;
        page->shouldDisplayNavBack = c.navBack;
        page->shouldHideNoInternetScreenWhenPoppingBack = true;
        // The frame is set on the tablet alone, where the page's view must then take exactly these
        // 300 by 200 points.
        if (c.tablet)
            page->modalFrame = QRectF(0, 0, 300, 200);
        stack->pushViewController(page, false);
        testsupport::settle({ .events = false });
        EXPECT_EQ(page->addressToLoad().toString(), c.expectedAddress);
        // Null for the phone with shouldDisplayNavBack, where the page adds no item of its own.
        // That case is left through backAction() below.
        platform::BarButtonItem* left = page->navigationItem()->leftBarButtonItem();
        EXPECT_EQ(left ? left->accessibilityIdentifier() : QString(), c.leftItem);
        if (c.tablet)
            EXPECT_EQ(page->pageView()->geometry(), QRect(0, 0, 300, 200));
        ASSERT_TRUE(loaded(page));
        // The shell counts over all cases, so the check is for one more than before and not for a
        // fixed number.
        const int closedBefore = shell.closed;
        if (left)
            left->trigger();
        else
            page->backAction();
        testsupport::settle({ .events = false });
        // The phone's close button has the same identifier as the tablet's, yet it pops the page:
        // only the tablet page without a back button closes the modal.
        if (c.tablet && !c.navBack)
            EXPECT_EQ(shell.closed, closedBefore + 1); // the modal closes
        else
            EXPECT_EQ(stack->topViewController(), host); // popped
        ui.reset();
    }
    // A page that does not parse loads nothing and says nothing.
    auto* page = new WebViewViewController;
    page->urlToLoad = QStringLiteral("::not a url");
    show(page, platform::DeviceProfile::phone());
    // Checked straight after show(), since loaded() would wait its ten seconds for a load that
    // does not start.
    EXPECT_EQ(page->loadCount(), 0);
    EXPECT_FALSE(page->noInternetScreen());
}

TEST_F(PagesAndInvites, TheSignUpsTermsLinkPushesThePageOfTheMarketSite)
{
    EXPECT_EQ(SignupViewController::termsAndPrivacyUrl().toString(), server->rootURL() + "/terms?nochrome=1");
    auto* signup = new SignupViewController;
    platform::NavigationController* stack = show(signup, platform::DeviceProfile::phone());
    uitest::click(signup->termsAndPrivacyButton());
    testsupport::settle({ .events = false });
    // The cast gives null when the tap pushed nothing or another kind of screen, and the assertion
    // then stops the test.
    auto* page = qobject_cast<WebViewViewController*>(stack->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->screenTitle.value_or(""), "TERMS AND PRIVACY");
    EXPECT_TRUE(page->shouldHideNoInternetScreenWhenPoppingBack);
    ASSERT_TRUE(loaded(page));
    EXPECT_TRUE(page->pageView()->toPlainText().contains("Terms of use"));
    EXPECT_FALSE(page->pageView()->toPlainText().contains("served by the local stand-in"));
}

// The page left by its back while it still loads: its progress overlay goes with it, as the load that would
// have hidden it is dropped with the page.
TEST_F(PagesAndInvites, APageLeftWhileItLoadsTakesItsProgressOverlayWithIt)
{
    // A minute is far longer than the two waits of five seconds below, so the load cannot end by
    // itself and hide the overlay in the page's place.
    server->setFault(QStringLiteral("/terms"), QJsonObject { { "delay_ms", 60000 } });
    auto* signup = new SignupViewController;
    platform::NavigationController* stack = show(signup, platform::DeviceProfile::phone());
    uitest::click(signup->termsAndPrivacyButton());
    testsupport::settle({ .events = false });
    QPointer<WebViewViewController> page = qobject_cast<WebViewViewController*>(stack->topViewController());
    ASSERT_TRUE(page);
    // With the overlay missing or the load already over, the checks after the pop would pass
    // without proving anything.
    ASSERT_TRUE(ZarHUD::sharedHUD().isVisible());
    ASSERT_FALSE(page->hasFinishedLoading());
    // The bar's back, as it pops the page (here the overlay's window lies over a screen that is in no window of
    // the app's, which would pass the click on to it).
    stack->popViewController(true);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle({ .events = false });
        // Deferred deletions wait for control to return to the event loop, which does not happen
        // inside this loop. Sending them by hand lets the popped page really go, which the guarded
        // pointer then shows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !page && stack->topViewController() == signup;
    }, 5000));
    EXPECT_TRUE(testsupport::waitUntil([&] { testsupport::settle({ .events = false }); return !ZarHUD::sharedHUD().isVisible(); }, 5000))
        << "the progress overlay stays over the screen the page went back to";
    server->clearFaults();
}

// ---- The invite screen ----

TEST_F(PagesAndInvites, TheInvitationsCarryTheSitesHostAndAFailureIsSaid)
{
    qputenv("VELTMOOR_MARKET_SITE_URL", "https://market.example:8443/");
    // The host drops the scheme and the trailing slash but keeps the port; an address without a
    // port, as below, gives the bare name.
    EXPECT_EQ(BuildSettings::marketSiteHost(), "market.example:8443");
    EXPECT_EQ(InviteFriendsViewController::mailBody(),
        "Hey there! I thought you would love Veltmoor - it will give an edge in your real estate search. Check out "
        "the site at market.example:8443 or download the iPhone app from the App Store!");
    EXPECT_EQ(InviteFriendsViewController::messageBody(),
        "Check out Veltmoor, the real estate decision engine! market.example:8443");
    qputenv("VELTMOOR_MARKET_SITE_URL", "https://market.example");
    EXPECT_EQ(BuildSettings::marketSiteHost(), "market.example");

    using Result = platform::services::ComposeResult;
    for (const auto& device : devices()) {
        auto* invite = Storyboard::Instantiate::InviteFriendsVC();
        ASSERT_TRUE(invite);
        show(invite, device);
        EXPECT_EQ(invite->buttons.size(), 2);
        EXPECT_DOUBLE_EQ(invite->emailButton()->borderWidth(), 1);
        EXPECT_EQ(invite->supportedOrientations(), DeviceManager::sharedInstance().iPhone()
                ? platform::InterfaceOrientationMask::portrait
                : platform::InterfaceOrientationMask::landscape);
        picture("invite-friends");
        // The composer serves both devices, so the drafts of the phone's round are removed; the
        // indexes checked at the end would otherwise point at them on the tablet.
        composer->drafts.clear();
        struct Case
        {
            platform::Button* button;
            bool available;
            Result result;
            QString alert; // its title, upper-cased; none when empty
            QString message = QString();
        };
        // A composer fails when nothing on the computer takes the draft: the alert says so.
        const QList<Case> cases = {
            { invite->emailButton(), true, Result::sent, "" },
            { invite->emailButton(), true, Result::cancelled, "" },
            { invite->smsButton(), true, Result::saved, "" },
            { invite->smsButton(), true, Result::failed, "NO MESSAGING PROGRAM IS SET UP",
                "SET ONE UP TO SEND INVITATIONS BY TEXT MESSAGE." },
            { invite->emailButton(), true, Result::failed, "NO MAIL PROGRAM IS SET UP",
                "SET ONE UP TO SEND INVITATIONS BY E-MAIL." },
            { invite->emailButton(), false, Result::sent, "SOMETHING WENT WRONG. PLEASE TRY AGAIN." },
        };
        // The number of drafts expected so far. It grows only in cases with an available composer,
        // so it ends at five after the six cases.
        int drafts = 0;
        for (const Case& c : cases) {
            composer->mailAvailable = composer->textAvailable = c.available;
            composer->result = c.result;
            uitest::click(c.button);
            testsupport::settle({ .events = false });
            if (c.available)
                ++drafts;
            EXPECT_EQ(composer->drafts.size(), drafts);
            // The composer answers after the call, as it closes.
            testsupport::waitUntil([&] {
                testsupport::settle({ .events = false });
                return topAlert(invite->navigationController()) != nullptr;
            }, !c.alert.isEmpty() ? 5000 : 200);
            // The result of the wait is left unchecked on purpose. An expected alert has up to
            // five seconds to appear; where none is expected the wait runs its full 200 ms, long
            // enough to catch one that should not be there.
            AlertController* alert = topAlert(invite->navigationController());
            EXPECT_EQ(bool(alert), !c.alert.isEmpty());
            if (alert) {
                EXPECT_EQ(upperTitle(alert), c.alert);
                // An alert without a message compares as an empty string, which is what a case
                // that leaves `message` out expects.
                EXPECT_EQ(alert->message().value_or(QString()).toUpper(), c.message);
                EXPECT_EQ(screentest::actionTitles(alert), QStringList({ "OK" }));
                if (c.result == Result::failed && c.button == invite->emailButton())
                    picture("invite-friends-failed");
                // The qualified name calls the base class's dismiss directly. The alert has to be
                // gone before the next case, or topAlert() would find it again.
                alert->platform::ViewController::dismiss(false);
                testsupport::settle({ .events = false });
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
        ASSERT_GE(composer->drafts.size(), 2);
        EXPECT_EQ(composer->drafts[0].subject, "Invitation to check out Veltmoor!");
        // Draft 2 comes from the third case, the first one that used the text button.
        EXPECT_EQ(composer->drafts[2].kind, platform::services::Composer::Kind::message);
        ui.reset();
    }
}

// Recording keeps the addresses in a list instead of handing them to the desktop, so no mail
// program opens during the run. The opener is shared, so recording is switched off again at the
// end.
TEST(LocalComposer, DraftsGoToTheDesktopAsMailtoAndSmsAddresses)
{
    platform::UrlOpener::shared().setRecording(true);
    platform::services::LocalComposer composer;
    EXPECT_TRUE(composer.canSendMail());
    EXPECT_TRUE(composer.canSendText());
    // Empty until the callback runs, which makes "not told yet" distinct from each of the results.
    std::optional<platform::services::ComposeResult> mail, text;
    composer.presentMail(nullptr, "Hi & welcome", "Line one\nsite: a.example", [&](auto r) { mail = r; });
    composer.presentMessage(nullptr, "Check out a.example", [&](auto r) { text = r; });
    EXPECT_FALSE(mail); // told after the call
    ASSERT_TRUE(testsupport::waitUntil([&] { return mail && text; }));
    EXPECT_EQ(*mail, platform::services::ComposeResult::sent);
    const QList<QUrl> opened = platform::UrlOpener::shared().recordedUrls();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].scheme(), "mailto");
    // The ampersand and the line break must be percent-encoded in the address. A bare "&" would
    // end the value, and the subject would come back as "Hi ".
    EXPECT_EQ(QUrlQuery(opened[0]).queryItemValue("subject", QUrl::FullyDecoded), "Hi & welcome");
    EXPECT_EQ(QUrlQuery(opened[0]).queryItemValue("body", QUrl::FullyDecoded), "Line one\nsite: a.example");
    EXPECT_EQ(opened[1].scheme(), "sms");
    EXPECT_EQ(QUrlQuery(opened[1]).queryItemValue("body", QUrl::FullyDecoded), "Check out a.example");
    platform::UrlOpener::shared().setRecording(false);
}

} // namespace
