#include "platform/core/FileLocations.h"
#include "platform/services/EventLog.h"
#include "platform/services/LocalIdentitySignIn.h"
#include "platform/services/LocalImagePicker.h"
#include "platform/services/LocalMessaging.h"
#include "platform/services/LocalPhotoGallery.h"
#include "platform/services/LocalShare.h"
#include "platform/services/LocalSocialNetwork.h"
#include "platform/services/LocalWebPage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"
#include "support/ScreenFixture.h"

#include "support/TestSupport.h"
#include "support/TopLevelWindows.h"
#include "support/WindowInput.h"
#include "support/Settle.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::services;

namespace {

class ServiceStandInsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FileLocations::setRoot(dir.path());
        EventLog::shared().clear();
    }
    void TearDown() override { FileLocations::setRoot({}); }
    testsupport::TempDir dir;
};

class RecordingSignInDelegate : public IdentitySignInDelegate
{
public:
    void identitySignInDidFinish(const IdentitySignInResult& result) override { results.append(result); }
    QList<IdentitySignInResult> results;
};

QString allRecordedText()
{
    QString text;
    for (const EventLogEntry& entry : EventLog::shared().entries())
        text += QString::fromUtf8(QJsonDocument(entry.toJson()).toJson());
    return text;
}

} // namespace

TEST_F(ServiceStandInsTest, IdentitySignInAnswersWithTheConfiguredTokenAndNeverRecordsIt)
{
    LocalIdentitySignIn signIn;
    RecordingSignInDelegate delegate;
    signIn.setDelegate(&delegate);
    signIn.setMode(LocalIdentitySignIn::Mode::AcceptAtOnce);

    // Without a client identifier the sign-in fails.
    signIn.signIn(nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return delegate.results.size() == 1; }, 2000));
    EXPECT_EQ(delegate.results[0].status, IdentitySignInResult::Status::Failed);
    EXPECT_TRUE(delegate.results[0].accessToken.isEmpty());

    signIn.setClientId("client-id.apps.example");
    std::optional<IdentitySignInResult> completed;
    signIn.signIn(nullptr, [&](const IdentitySignInResult& result) { completed = result; });
    EXPECT_FALSE(completed); // never inside the call
    ASSERT_TRUE(testsupport::waitUntil([&] { return completed.has_value(); }, 2000));
    EXPECT_TRUE(completed->succeeded());
    EXPECT_EQ(completed->accessToken, LocalIdentitySignIn::defaultAccessToken);
    ASSERT_EQ(delegate.results.size(), 2);

    signIn.setAccessToken("another-token-xyz");
    signIn.setMode(LocalIdentitySignIn::Mode::CancelAtOnce);
    signIn.signIn(nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return delegate.results.size() == 3; }, 2000));
    EXPECT_EQ(delegate.results[2].status, IdentitySignInResult::Status::Cancelled);

    EXPECT_FALSE(allRecordedText().contains(LocalIdentitySignIn::defaultAccessToken));
}

TEST_F(ServiceStandInsTest, IdentitySignInDialogContinuesOrCancels)
{
    LocalIdentitySignIn signIn;
    signIn.setClientId("client");
    signIn.setMode(LocalIdentitySignIn::Mode::Dialog);
    signIn.setAccessToken("dialog-token");
    QWidget screen;
    screen.show();

    for (const char* button : { "continueButton", "cancelButton" }) {
        SCOPED_TRACE(button);
        std::optional<IdentitySignInResult> result;
        signIn.signIn(&screen, [&](const IdentitySignInResult& r) { result = r; });
        ASSERT_NE(signIn.currentDialog(), nullptr);
        // A second sign-in while the dialog is up fails on its own and leaves the first alone.
        std::optional<IdentitySignInResult> second;
        signIn.signIn(&screen, [&](const IdentitySignInResult& r) { second = r; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return second.has_value(); }, 2000));
        EXPECT_EQ(second->status, IdentitySignInResult::Status::Failed);
        EXPECT_FALSE(result);

        auto* press = signIn.currentDialog()->findChild<QPushButton*>(button);
        ASSERT_NE(press, nullptr);
        QTest::mouseClick(press, Qt::LeftButton);
        ASSERT_TRUE(testsupport::waitUntil([&] { return result.has_value(); }, 2000));
        if (QByteArray(button) == "continueButton") {
            EXPECT_TRUE(result->succeeded());
            EXPECT_EQ(result->accessToken, "dialog-token");
        } else {
            EXPECT_EQ(result->status, IdentitySignInResult::Status::Cancelled);
        }
    }
}

// The share menu opened from a button at the phone's right edge or foot pops up inside the phone's screen, no
// wider than it; a sign-in asked for inside a screen stands in it, titled.
TEST_F(ServiceStandInsTest, TheShareMenuAndTheSignInLieInsideTheScreen)
{
    uitest::ScreenFixture fixture(DeviceProfile::phone());
    auto* root = new ViewController;
    fixture.show(root);
    fixture.screen->move(200, 100);
    fixture.screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.screen.get()));
    const QRect screenArea(fixture.screen->mapToGlobal(QPoint(0, 0)), fixture.screen->size());
    LocalShare share;
    for (const QRectF& place : { QRectF(330, 60, 50, 30), QRectF(300, 790, 80, 40), QRectF(4, 400, 40, 30) }) {
        SCOPED_TRACE(qPrintable(QStringLiteral("%1,%2").arg(place.x()).arg(place.y())));
        auto* anchor = new Button(QStringLiteral("Other sharing options"));
        root->view()->addSubview(anchor);
        anchor->setFrame(place);
        share.share({ "A listing", QUrl("https://homes.example/listing/12"), "A listing" }, anchor, nullptr);
        QMenu* menu = share.currentMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(testsupport::waitUntil([&] { return menu->isVisible(); }));
        EXPECT_TRUE(screenArea.contains(menu->geometry()))
            << "menu " << menu->geometry().x() << "," << menu->geometry().y() << " " << menu->width() << "x"
            << menu->height();
        menu->close();
        delete anchor;
    }

    LocalIdentitySignIn signIn;
    signIn.setClientId("client");
    signIn.setMode(LocalIdentitySignIn::Mode::Dialog);
    std::optional<IdentitySignInResult> result;
    signIn.signIn(root->view(), [&](const IdentitySignInResult& r) { result = r; });
    QWidget* dialog = signIn.currentDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isWindow());
    EXPECT_TRUE(fixture.screen->rect().contains(QRect(dialog->mapTo(fixture.screen.get(), QPoint(0, 0)), dialog->size())));
    EXPECT_EQ(testsupport::visibleTopLevelWindows(), QList<QWidget*> { fixture.screen.get() });
    auto* title = fixture.screen->findChild<QLabel*>(QStringLiteral("screenDialogTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Sign in");
    auto* cancel = dialog->findChild<QPushButton*>("cancelButton");
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(fixture.screen->windowHandle(), Qt::LeftButton, {},
        cancel->mapTo(fixture.screen.get(), cancel->rect().center()));
    ASSERT_TRUE(testsupport::waitUntil([&] { return result.has_value(); }, 2000));
    EXPECT_EQ(result->status, IdentitySignInResult::Status::Cancelled);
}

TEST_F(ServiceStandInsTest, UrlHandlersTakeOnlyTheirOwnScheme)
{
    LocalIdentitySignIn signIn;
    LocalSocialNetwork social;
    EXPECT_FALSE(signIn.handleUrl(QUrl("com.example.app:/oauth?code=1")));
    signIn.setUrlScheme("com.example.app");
    social.setUrlScheme("sn123");
    EXPECT_TRUE(signIn.handleUrl(QUrl("com.example.app:/oauth?code=1")));
    EXPECT_FALSE(signIn.handleUrl(QUrl("https://example.com/x")));
    EXPECT_TRUE(social.handleUrl(QUrl("sn123://authorize?access_token=tok-999")));
    EXPECT_FALSE(social.handleUrl(QUrl("other://x")));
    social.didFinishLaunching();
    social.activateApp();
    social.logOut();
    const QList<EventLogEntry> calls = EventLog::shared().entries("social-network", "call");
    ASSERT_EQ(calls.size(), 5);
    EXPECT_EQ(calls[4].name, "logOut");
    EXPECT_FALSE(allRecordedText().contains("tok-999"));
}

TEST_F(ServiceStandInsTest, MessagingRecordsItsCallsButNotItsKey)
{
    LocalMessaging messaging;
    messaging.configure("key_live_0123456789abcdef", "abc12345");
    EXPECT_FALSE(messaging.currentUser());
    messaging.registerUnidentifiedUser();
    EXPECT_EQ(messaging.currentUser(), QString());
    messaging.registerUser("42");
    EXPECT_EQ(messaging.currentUser(), "42");
    messaging.reset();
    EXPECT_FALSE(messaging.currentUser());
    messaging.presentMessenger();

    QStringList names;
    for (const EventLogEntry& entry : EventLog::shared().entries("messaging"))
        names.append(entry.name);
    EXPECT_EQ(
        names, (QStringList { "configure", "registerUnidentifiedUser", "registerUser", "reset", "presentMessenger" }));
    EXPECT_FALSE(allRecordedText().contains("key_live"));
}

TEST_F(ServiceStandInsTest, ShareCopiesTheLinkAndOffersMail)
{
    LocalShare share;
    QList<QUrl> opened;
    share.setUrlOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    QWidget anchor;
    anchor.show();
    bool completed = false;
    const ShareContent content { "Look at this & that", QUrl("https://homes.example/listing/12?ref=app"), "A listing" };
    share.share(content, &anchor, [&](bool done) { completed = done; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://homes.example/listing/12?ref=app");

    ASSERT_NE(share.currentMenu(), nullptr);
    QAction* mail = share.currentMenu()->findChild<QAction*>("shareByMail");
    ASSERT_NE(mail, nullptr);
    mail->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), "mailto");
    const QString encoded = QString::fromUtf8(opened[0].toEncoded());
    EXPECT_EQ(encoded,
        "mailto:?subject=A%20listing&body=Look%20at%20this%20%26%20that%0A%0Ahttps%3A%2F%2Fhomes.example%2F"
        "listing%2F12%3Fref%3Dapp");
}

TEST_F(ServiceStandInsTest, WebPagesOpenOnlyWebLinks)
{
    LocalWebPage page;
    QList<QUrl> opened;
    page.setUrlOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    EXPECT_TRUE(page.open(QUrl("https://homes.example/terms")));
    EXPECT_FALSE(page.open(QUrl("javascript:alert(1)")));
    EXPECT_FALSE(page.open(QUrl("file:///etc/passwd")));
    EXPECT_FALSE(page.open(QUrl("https://")));
    EXPECT_EQ(opened.size(), 1);

    QWidget* window = page.showHtml("Terms", "<h1>Terms</h1><p><a href='https://homes.example/more'>more</a></p>");
    ASSERT_NE(window, nullptr);
    auto* browser = window->findChild<QTextBrowser*>("webPageText");
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains("Terms"));
    emit browser->anchorClicked(QUrl("https://homes.example/more"));
    EXPECT_EQ(opened.size(), 2);
    window->close();
}

TEST_F(ServiceStandInsTest, ImagePickerReturnsTheChosenPicture)
{
    LocalImagePicker picker;
    EXPECT_TRUE(picker.isSourceAvailable(ImageSource::PhotoLibrary));
    EXPECT_FALSE(picker.isSourceAvailable(ImageSource::Camera));
    EXPECT_EQ(picker.cameraAuthorizationStatus(), platform::services::CameraAuthorizationStatus::notDetermined);
    picker.setCameraForTesting(true, platform::services::CameraAuthorizationStatus::denied);
    EXPECT_TRUE(picker.isSourceAvailable(ImageSource::Camera));
    EXPECT_EQ(picker.cameraAuthorizationStatus(), platform::services::CameraAuthorizationStatus::denied);
    picker.setCameraForTesting(false, platform::services::CameraAuthorizationStatus::notDetermined);

    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString png = dir.filePath("red.png");
    ASSERT_TRUE(red.save(png));
    const QString notAnImage = dir.filePath("notes.png");
    QFile file(notAnImage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("hello");
    file.close();

    struct Case
    {
        const char* what;
        ImageSource source;
        std::optional<QString> answer;
        bool picked;
        bool readable = true;
    };
    // A chosen file that is no picture comes back without an image, so the caller can say so.
    const Case cases[] = {
        { "a picture", ImageSource::PhotoLibrary, png, true },
        { "cancelled", ImageSource::PhotoLibrary, std::nullopt, false },
        { "not a picture", ImageSource::PhotoLibrary, notAnImage, true, false },
        { "missing file", ImageSource::PhotoLibrary, dir.filePath("gone.jpg"), true, false },
        { "camera", ImageSource::Camera, png, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        picker.setTestAnswer(c.answer);
        bool called = false;
        std::optional<PickedImage> result;
        picker.pickImage(nullptr, c.source, [&](std::optional<PickedImage> picked) {
            called = true;
            result = std::move(picked);
        });
        EXPECT_FALSE(called);
        ASSERT_TRUE(testsupport::waitUntil([&] { return called; }, 2000));
        EXPECT_EQ(result.has_value(), c.picked);
        if (result) {
            EXPECT_EQ(result->image.isNull(), !c.readable);
            if (c.readable)
                EXPECT_EQ(result->image.size(), QSize(4, 3));
        }
    }
}

namespace {

class Photos : public PhotoGalleryDataSource
{
public:
    int numberOfItems() const override { return int(items.size()); }
    PhotoGalleryItem item(int index) const override { return items.value(index); }
    QList<PhotoGalleryItem> items;
};

class GalleryDelegate : public PhotoGalleryDelegate
{
public:
    void photoGalleryDidNavigate(int index) override { visited.append(index); }
    void photoGalleryDidDismiss() override { ++dismissed; }
    QList<int> visited;
    int dismissed = 0;
};

QImage filled(QColor colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

// A drag across the photo, delivered at its window, turns it as a swipe does: leftwards to the next,
// rightwards to the previous. A short drag, a mostly upright one and one past either end change nothing.
TEST_F(ServiceStandInsTest, PhotoGalleryTurnsOnASidewaysDragThroughTheWindow)
{
    Photos photos;
    photos.items = { { filled(Qt::red), {}, {}, "One", {}, {} }, { filled(Qt::green), {}, {}, "Two", {}, {} },
        { filled(Qt::blue), {}, {}, "Three", {}, {} } };
    GalleryDelegate delegate;
    LocalPhotoGallery gallery;
    gallery.setDelegate(&delegate);
    gallery.show(&photos, 0, nullptr);
    ASSERT_TRUE(gallery.window() && gallery.photoView());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gallery.window()));
    QWidget* photo = gallery.photoView();
    ASSERT_GT(photo->width(), 2 * LocalPhotoGallery::swipeDistance);
    struct Case
    {
        const char* what;
        QPointF by;
        int shown;
    };
    const Case cases[] = {
        { "leftwards", { -120, 0 }, 1 },
        { "leftwards, a little aslant", { -120, 20 }, 2 },
        { "past the last", { -120, 0 }, 2 },
        { "too short", { 25, 0 }, 2 },
        { "mostly upright", { 60, -150 }, 2 },
        { "rightwards", { 120, 0 }, 1 },
        { "rightwards again", { 120, -10 }, 0 },
        { "before the first", { 120, 0 }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPointF centre = QRectF(photo->rect()).center();
        uitest::drag(photo, centre - c.by / 2, centre + c.by / 2);
        EXPECT_EQ(gallery.currentIndex(), c.shown);
        EXPECT_EQ(gallery.title(), QStringLiteral("%1 of 3").arg(c.shown + 1));
    }
    EXPECT_EQ(delegate.visited, (QList<int> { 1, 2, 1, 0 }));
}

TEST_F(ServiceStandInsTest, PhotoGalleryShowsPlaceholdersUntilAReloadBringsThePhoto)
{
    Photos photos;
    photos.items = { { {}, {}, filled(Qt::gray), "Living room", "Sunny", "Agent" },
        { filled(Qt::blue), {}, filled(Qt::gray), "Kitchen", {}, {} }, { {}, {}, filled(Qt::gray), "Bath", {}, {} } };
    GalleryDelegate delegate;
    LocalPhotoGallery gallery;
    gallery.setDelegate(&delegate);
    gallery.show(&photos, 7, nullptr); // clamped to the last photo
    EXPECT_EQ(gallery.currentIndex(), 2);
    EXPECT_EQ(gallery.title(), "3 of 3");
    gallery.showPrevious();
    gallery.showPrevious();
    gallery.showPrevious(); // already at the first
    EXPECT_EQ(delegate.visited, (QList<int> { 1, 0 }));
    EXPECT_EQ(gallery.displayedImage().pixelColor(0, 0), QColor(Qt::gray));

    // The photo arrives as data; a reload of another item leaves the page alone.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    filled(Qt::green).save(&buffer, "PNG");
    photos.items[0].imageData = png;
    gallery.reloadItem(2);
    EXPECT_EQ(gallery.displayedImage().pixelColor(0, 0), QColor(Qt::gray));
    gallery.reloadItem(0);
    EXPECT_EQ(gallery.displayedImage().pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(gallery.reloadedItems(), (QList<int> { 2, 0 }));

    gallery.dismiss();
    ASSERT_TRUE(testsupport::waitUntil([&] { return delegate.dismissed == 1; }, 2000));
    EXPECT_EQ(gallery.window(), nullptr);

    // A viewer made through the factory is a local one unless a test replaces it.
    EXPECT_NE(dynamic_cast<LocalPhotoGallery*>(PhotoGallery::create().get()), nullptr);
}

// The photo viewer and a page cover the device's screen as layers of it, never as windows of their own (which a
// display without a window manager shows as a bare black window): they draw in the Screen, the photo shows,
// and their own buttons, clicked where the Screen shows them, close them.
TEST_F(ServiceStandInsTest, TheViewerAndThePageAreLayersOfTheScreenClosedByTheirOwnButtons)
{
    for (const DeviceProfile& device : { DeviceProfile::phone(), DeviceProfile::tablet() }) {
        SCOPED_TRACE(device.model.toStdString());
        uitest::ScreenFixture fixture(device);
        auto* root = new ViewController;
        fixture.show(root);
        fixture.screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.screen.get()));
        const QList<QWidget*> onlyTheScreen { fixture.screen.get() };
        auto clickOnScreen = [&](QWidget* widget) {
            QTest::mouseClick(fixture.screen->windowHandle(), Qt::LeftButton, {},
                widget->mapTo(fixture.screen.get(), widget->rect().center()));
        };

        Photos photos;
        photos.items = { { filled(Qt::blue), {}, {}, "Kitchen", {}, {} }, { filled(Qt::red), {}, {}, "Bath", {}, {} } };
        GalleryDelegate delegate;
        LocalPhotoGallery gallery;
        gallery.setDelegate(&delegate);
        gallery.show(&photos, 0, root->view());
        testsupport::settle();
        ASSERT_TRUE(gallery.window());
        EXPECT_EQ(testsupport::visibleTopLevelWindows(), onlyTheScreen);
        EXPECT_EQ(gallery.window()->window(), fixture.screen.get());
        EXPECT_EQ(QRect(gallery.window()->mapTo(fixture.screen.get(), QPoint(0, 0)), gallery.window()->size()),
            fixture.screen->rect());
        auto* photo = gallery.window()->findChildren<QLabel*>().value(1);
        ASSERT_TRUE(photo);
        const QImage shown = fixture.screen->grab().toImage();
        const QPoint middle = photo->mapTo(fixture.screen.get(), photo->rect().center());
        EXPECT_EQ(shown.pixelColor(middle * shown.devicePixelRatio()), QColor(Qt::blue)) << "the photo is drawn";
        // As large as its place lets it be: as wide or as high as the room the viewer gives it.
        const QSize drawn = photo->pixmap().size();
        EXPECT_TRUE(drawn.width() == photo->width() || drawn.height() == photo->height())
            << drawn.width() << "x" << drawn.height() << " in " << photo->width() << "x" << photo->height();
        ASSERT_TRUE(gallery.closeButton() && gallery.closeButton()->isVisible());
        clickOnScreen(gallery.closeButton());
        ASSERT_TRUE(testsupport::waitUntil([&] { return delegate.dismissed == 1 && !gallery.window(); }, 2000));
        EXPECT_EQ(testsupport::visibleTopLevelWindows(), onlyTheScreen);

        LocalWebPage page;
        QPointer<QWidget> shownPage = page.showHtml("Terms", "<p>The terms</p>", root->view());
        testsupport::settle();
        ASSERT_TRUE(shownPage);
        EXPECT_EQ(testsupport::visibleTopLevelWindows(), onlyTheScreen);
        EXPECT_EQ(shownPage->window(), fixture.screen.get());
        auto* done = shownPage->findChild<QPushButton*>("localWebPageClose");
        ASSERT_TRUE(done);
        clickOnScreen(done);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !shownPage; }, 2000));
    }
}

namespace {

// Answers every question of the gallery and records what it is told.
class AnsweringDelegate : public PhotoGalleryDelegate
{
public:
    std::optional<QString> photoGalleryTitle(int index, int count) override
    {
        return QStringLiteral("Photo %1/%2").arg(index + 1).arg(count);
    }
    std::optional<double> photoGalleryMaximumZoomScale(int) override { return 7; }
    QWidget* photoGalleryCaptionView(int) override { return captions ? new QWidget : nullptr; }
    QWidget* photoGalleryLoadingView(int) override
    {
        ++loadingAsked;
        return new QWidget;
    }
    QWidget* photoGalleryReferenceView(int) override { return reference; }
    void photoGalleryDidNavigate(int index) override { events.append(QStringLiteral("moved %1").arg(index)); }
    void photoGalleryWillDismiss() override { events.append(QStringLiteral("will dismiss")); }
    void photoGalleryDidDismiss() override { events.append(QStringLiteral("did dismiss")); }

    bool captions = true;
    int loadingAsked = 0;
    QWidget* reference = nullptr;
    QStringList events;
};

} // namespace

TEST_F(ServiceStandInsTest, PhotoGalleryAsksItsDelegateAndTellsItOfMovesAndClosing)
{
    Photos photos;
    photos.items = { { filled(Qt::blue), {}, {}, "One", {}, {} }, { {}, {}, filled(Qt::gray), "Two", {}, {} } };
    QWidget strip;
    AnsweringDelegate delegate;
    delegate.reference = &strip;
    LocalPhotoGallery gallery;
    gallery.setDelegate(&delegate);
    // The action button shows unless removed; the close button takes a tint.
    EXPECT_FALSE(gallery.isActionButtonHidden());
    gallery.setActionButtonHidden(true);
    gallery.setCloseButtonTint(Qt::white);
    gallery.show(&photos, 0, nullptr);
    ASSERT_TRUE(gallery.actionButton() && gallery.closeButton());
    EXPECT_FALSE(gallery.actionButton()->isVisibleTo(gallery.window()));
    EXPECT_TRUE(gallery.closeButton()->styleSheet().contains(QColor(Qt::white).name(QColor::HexArgb)));
    EXPECT_EQ(gallery.closeButtonTint(), QColor(Qt::white));
    EXPECT_EQ(gallery.title(), "Photo 1/2");
    EXPECT_EQ(gallery.maximumZoomScale(), 7);
    EXPECT_EQ(gallery.referenceView(), &strip);
    ASSERT_TRUE(gallery.captionView());
    // A photo that has arrived needs no loading view; one still loading gets the delegate's.
    EXPECT_EQ(delegate.loadingAsked, 0);
    EXPECT_FALSE(gallery.loadingView());
    gallery.showPhoto(1);
    EXPECT_EQ(delegate.loadingAsked, 1);
    EXPECT_TRUE(gallery.loadingView());
    EXPECT_EQ(gallery.title(), "Photo 2/2");
    gallery.showPhoto(5); // beyond the photos
    gallery.setActionButtonHidden(false);
    EXPECT_TRUE(gallery.actionButton()->isVisibleTo(gallery.window()));

    // Closing tells the delegate once that it will, then that it did.
    gallery.dismiss();
    gallery.dismiss();
    ASSERT_TRUE(testsupport::waitUntil([&] { return delegate.events.contains("did dismiss"); }, 2000));
    EXPECT_EQ(delegate.events, QStringList({ "moved 1", "will dismiss", "did dismiss" }));

    // Without answers the viewer uses its own.
    GalleryDelegate plain;
    LocalPhotoGallery own;
    own.setDelegate(&plain);
    own.show(&photos, 1, nullptr);
    EXPECT_EQ(own.title(), "2 of 2");
    EXPECT_EQ(own.maximumZoomScale(), LocalPhotoGallery::defaultMaximumZoomScale);
    EXPECT_FALSE(own.captionView());
    EXPECT_FALSE(own.referenceView());
}

namespace {

// Takes the action button's taps it is told to and records the actions that ended.
class ActionDelegate : public PhotoGalleryDelegate
{
public:
    bool photoGalleryHandleActionButton(int index) override
    {
        asked.append(index);
        return handles;
    }
    void photoGalleryActionCompleted(const std::optional<QString>& type) override { completed.append(type); }
    bool handles = false;
    QList<int> asked;
    QList<std::optional<QString>> completed;
};

} // namespace

TEST_F(ServiceStandInsTest, PhotoGalleryActionButtonAsksTheDelegateThenSharesThePhotoAtTheButton)
{
    auto share = std::make_shared<RecordingShare>();
    Share::setShared(share);
    Photos photos;
    photos.items = { { filled(Qt::blue), {}, {}, "One", {}, {} }, { {}, {}, filled(Qt::gray), "Two", {}, {} } };
    ActionDelegate delegate;
    LocalPhotoGallery gallery;
    gallery.setDelegate(&delegate);
    gallery.show(&photos, 0, nullptr);
    ASSERT_TRUE(gallery.actionButton());

    // The delegate acts on the tap: the viewer shares nothing itself.
    delegate.handles = true;
    QTest::mouseClick(gallery.actionButton(), Qt::LeftButton);
    EXPECT_EQ(delegate.asked, QList<int> { 0 });
    EXPECT_TRUE(share->shared.isEmpty());

    // Otherwise the photo is shared, with no sheet of its own beside the viewer, the viewer says so and the
    // delegate hears it was shared.
    delegate.handles = false;
    QTest::mouseClick(gallery.actionButton(), Qt::LeftButton);
    ASSERT_EQ(share->shared.size(), 1);
    EXPECT_EQ(share->shared.first().image.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_TRUE(share->shared.first().text.isEmpty());
    EXPECT_EQ(share->anchors.first(), nullptr);
    EXPECT_EQ(gallery.notice(), QStringLiteral("Photo copied"));
    EXPECT_EQ(delegate.completed, QList<std::optional<QString>> { std::nullopt });

    // A photo still loading (only its placeholder shows) has nothing to share.
    gallery.showNext();
    QTest::mouseClick(gallery.actionButton(), Qt::LeftButton);
    EXPECT_EQ(delegate.asked, (QList<int> { 0, 0, 1 }));
    EXPECT_EQ(share->shared.size(), 1);
    gallery.dismiss();
    Share::setShared(nullptr);
}

// The viewer's own Share for a photo (the phone's building viewer leaves it to the viewer): the photo is
// copied as a picture and the viewer says so inside itself, in the app's window. A menu at the button was a
// window of its own, which the display showed nowhere, while its widget read as shown.
TEST_F(ServiceStandInsTest, APhotoSharedFromTheViewerIsCopiedAndSaysSo)
{
    auto pasteboard = std::make_shared<MemoryPasteboard>();
    Pasteboard::setGeneral(pasteboard);
    Share::setShared(std::make_shared<LocalShare>());
    uitest::ScreenFixture fixture(DeviceProfile::phone());
    auto* root = new ViewController;
    fixture.show(root);
    fixture.screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.screen.get()));
    Photos photos;
    photos.items = { { filled(Qt::blue), {}, {}, "One", {}, {} }, { filled(Qt::red), {}, {}, "Two", {}, {} } };
    ActionDelegate delegate;
    LocalPhotoGallery gallery;
    gallery.setDelegate(&delegate);
    gallery.show(&photos, 0, root->view());
    QPushButton* action = gallery.actionButton();
    ASSERT_TRUE(action);
    ASSERT_TRUE(testsupport::waitUntil([&] { return action->isVisible(); }));
    QWidget* window = action->window();
    EXPECT_EQ(window, fixture.screen.get()) << "the viewer lies in the app's window";
    const auto topLevelsBefore = QApplication::topLevelWidgets().size();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, action->mapTo(window, action->rect().center()));
    EXPECT_EQ(delegate.asked, QList<int> { 0 });
    EXPECT_EQ(pasteboard->image().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_TRUE(pasteboard->string().isEmpty());
    EXPECT_EQ(delegate.completed, QList<std::optional<QString>> { std::nullopt });
    // Said in the viewer, whole inside the app's window; no window beside it.
    auto* notice = gallery.view()->findChild<QLabel*>(QStringLiteral("photoGalleryNotice"));
    ASSERT_TRUE(notice);
    ASSERT_TRUE(testsupport::waitUntil([&] { return notice->isVisible(); }));
    EXPECT_EQ(notice->text(), QStringLiteral("Photo copied"));
    EXPECT_EQ(notice->window(), fixture.screen.get());
    EXPECT_TRUE(QRect(QPoint(0, 0), window->size()).contains(QRect(notice->mapTo(window, QPoint(0, 0)), notice->size())));
    EXPECT_EQ(QApplication::topLevelWidgets().size(), topLevelsBefore);
    auto* share = dynamic_cast<LocalShare*>(&Share::shared());
    ASSERT_TRUE(share);
    EXPECT_FALSE(share->currentMenu() && share->currentMenu()->isVisible());
    // A second Share says it again; the next photo is spoken of afresh.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, action->mapTo(window, action->rect().center()));
    EXPECT_EQ(gallery.notice(), QStringLiteral("Photo copied"));
    gallery.showNext();
    EXPECT_TRUE(gallery.notice().isEmpty());
    gallery.dismiss();
    Share::setShared(nullptr);
    Pasteboard::setGeneral(nullptr);
}

// The viewer's arrows turn the photo whatever was clicked before them: after a click on Next, Previous or Share
// (which keep the focus) the first Left or Right, sent to the window, is taken. Before, a push button with the
// focus took that first arrow to move the focus, and the photo stayed.
TEST_F(ServiceStandInsTest, TheViewersFirstArrowAfterAClickOnItsButtonsTurnsThePhoto)
{
    auto pasteboard = std::make_shared<MemoryPasteboard>();
    Pasteboard::setGeneral(pasteboard);
    Share::setShared(std::make_shared<LocalShare>());
    uitest::ScreenFixture fixture(DeviceProfile::phone());
    auto* root = new ViewController;
    fixture.show(root);
    fixture.screen->show();
    fixture.screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.screen.get()));
    Photos photos;
    photos.items = { { filled(Qt::blue), {}, {}, "One", {}, {} }, { filled(Qt::red), {}, {}, "Two", {}, {} },
        { filled(Qt::green), {}, {}, "Three", {}, {} } };
    GalleryDelegate delegate;
    LocalPhotoGallery gallery;
    gallery.setDelegate(&delegate);
    gallery.show(&photos, 1, root->view());
    ASSERT_TRUE(testsupport::waitUntil([&] { return gallery.actionButton() && gallery.actionButton()->isVisible(); }));
    QWidget* window = fixture.screen.get();
    struct Case
    {
        const char* button;
        int before; // the photo shown once the button was clicked
    };
    const Case cases[] = { { "photoGalleryNext", 2 }, { "photoGalleryPrevious", 0 }, { "photoGalleryAction", 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        gallery.showPhoto(1);
        auto* button = gallery.window()->findChild<QPushButton*>(QString::fromLatin1(c.button));
        ASSERT_TRUE(button) << "no button";
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, button->mapTo(window, button->rect().center()));
        testsupport::settle();
        ASSERT_EQ(gallery.currentIndex(), c.before);
        const Qt::Key arrow = c.before == 2 ? Qt::Key_Left : Qt::Key_Right;
        QTest::keyClick(window->windowHandle(), arrow);
        testsupport::settle();
        EXPECT_EQ(gallery.currentIndex(), arrow == Qt::Key_Left ? c.before - 1 : c.before + 1)
            << "the first arrow after the click was not taken";
    }
    gallery.dismiss();
    Share::setShared(nullptr);
    Pasteboard::setGeneral(nullptr);
}

TEST_F(ServiceStandInsTest, ShareKeepsItsItemsAndLeavesOutWhatTheCallerExcludes)
{
    auto pasteboard = std::make_shared<MemoryPasteboard>();
    Pasteboard::setGeneral(pasteboard);
    LocalShare share;
    ShareContent content;
    content.text = QStringLiteral("Look\nhttps://example.com/results#listing/a");
    content.image = filled(Qt::red);
    share.share(content, nullptr);
    EXPECT_EQ(pasteboard->string(), content.text);
    content.excludedActivityTypes = { ActivityType::copyToPasteboard, ActivityType::print };
    content.text = QStringLiteral("Other");
    share.share(content, nullptr);
    EXPECT_EQ(pasteboard->string(), QStringLiteral("Look\nhttps://example.com/results#listing/a"));
    EXPECT_EQ(pasteboard->writes(), 1);

    // The recording stand-in keeps every item for the tests.
    RecordingShare recording;
    bool completed = false;
    recording.share(content, nullptr, [&](bool done) { completed = done; });
    EXPECT_TRUE(completed);
    ASSERT_EQ(recording.shared.size(), 1);
    EXPECT_EQ(recording.shared.first().excludedActivityTypes, content.excludedActivityTypes);
    EXPECT_EQ(recording.shared.first().image.pixelColor(0, 0), QColor(Qt::red));
    Pasteboard::setGeneral(nullptr);
}

TEST_F(ServiceStandInsTest, ThePasteboardIsTheClipboardUnlessATestReplacesIt)
{
    Pasteboard::setGeneral(nullptr);
    Pasteboard::general().setString(QStringLiteral("copied"));
    ASSERT_TRUE(QGuiApplication::clipboard());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("copied"));
    EXPECT_EQ(Pasteboard::general().string(), QStringLiteral("copied"));
    auto memory = std::make_shared<MemoryPasteboard>();
    Pasteboard::setGeneral(memory);
    Pasteboard::general().setString(QStringLiteral("kept apart"));
    EXPECT_EQ(memory->string(), QStringLiteral("kept apart"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("copied"));
    Pasteboard::setGeneral(nullptr);
}

// The messaging notice is a dialog of the app's screen: answered by a click on its button, it goes with its
// backdrop and leaves nothing shown, whether the screen is the active window or not (an inactive screen still
// keeps the dialog's button as the widget it gives focus to: the backdrop, going after the dialog, followed
// that button after it had gone).
TEST_F(ServiceStandInsTest, TheMessagingNoticeAnsweredLeavesTheScreenWhole)
{
    uitest::ScreenFixture fixture(DeviceProfile::tablet());
    auto* root = new ViewController;
    fixture.show(root);
    fixture.screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.screen.get()));
    LocalMessaging messaging;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        messaging.presentMessenger(fixture.screen.get());
        if (round == 1)
            QApplication::setActiveWindow(nullptr);
        QPointer<QDialog> notice = fixture.screen->findChild<QDialog*>(QStringLiteral("screenAlert"));
        ASSERT_TRUE(notice);
        auto* ok = notice->findChild<QPushButton*>();
        ASSERT_NE(ok, nullptr);
        ASSERT_TRUE(testsupport::waitUntil([&] { return ok->isVisible(); }));
        QTest::mouseClick(fixture.screen->windowHandle(), Qt::LeftButton, {}, ok->mapTo(fixture.screen.get(), ok->rect().center()));
        ASSERT_TRUE(testsupport::waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !notice;
        }, 2000));
        EXPECT_EQ(testsupport::visibleTopLevelWindows(), QList<QWidget*> { fixture.screen.get() });
        EXPECT_FALSE(fixture.screen->findChild<QLabel*>(QStringLiteral("screenDialogTitle")));
    }
}
