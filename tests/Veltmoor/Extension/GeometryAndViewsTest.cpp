/*
 * Checks the helpers for points, keyboard focus, drawn images and images loaded from an address.
 * The focus tests show real windows and wait for activation or focus, because these arrive through
 * the event loop. The loading tests share a fixture with its own loader and a manual animation
 * clock: the load is waited for in real time, while a fade moves on only when the test advances
 * the clock.
 */
#include "Veltmoor/Extension/Geometry.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Extension/Responder.h"

#include "platform/net/ImageLoader.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"
#include "support/WindowInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>

#include "support/PostedWork.h"
#include "support/TestSupport.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

namespace {
// The corners go round in order and the edge from the last back to the first is implied. Larger y
// is called "top" in the cases below.
const QList<QPointF> square { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };
}

// The edge rules are half open: a point on the right or top edge is inside, one on the left or
// bottom edge is not. With a second square adjoining on the right, a point at (10, 5) would
// therefore belong to this square alone and not be counted twice.
TEST(PointExtensionTest, CrossingTestWithItsEdgeRules)
{
    const struct
    {
        QPointF point;
        bool inside;
    } cases[] = {
        { { 5, 5 }, true },
        { { 15, 5 }, false },
        { { 5, -1 }, false },
        { { 10, 5 }, true }, // right edge
        { { 5, 10 }, true }, // top edge
        { { 0, 5 }, false }, // left edge
        { { 5, 0 }, false }, // bottom edge
        { { 10, 10 }, true },
        { { 0, 0 }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("(%1, %2)").arg(c.point.x()).arg(c.point.y()).toStdString());
        EXPECT_EQ(PointExtension::containedBy(c.point, square), c.inside);
    }
    // No polygon at all, or one of two points, encloses nothing. The same holds for the path
    // variant below, even though (5, 5) lies right on the line between its two points.
    EXPECT_FALSE(PointExtension::containedBy({ 5, 5 }, std::nullopt));
    EXPECT_FALSE(PointExtension::containedBy({ 0, 0 }, QList<QPointF> { { 0, 0 }, { 10, 10 } }));
    EXPECT_TRUE(PointExtension::containedByBezierPath({ 5, 5 }, square));
    EXPECT_FALSE(PointExtension::containedByBezierPath({ 15, 5 }, square));
    EXPECT_FALSE(PointExtension::containedByBezierPath({ 5, 5 }, QList<QPointF> { { 0, 0 }, { 10, 10 } }));
    // 9 + 16 is 25 and its root is 5, all exact in floating point, so plain equality is enough.
    EXPECT_EQ(PointExtension::distance({ 0, 0 }, { 3, 4 }), 5);
    EXPECT_EQ(PointExtension::distanceSquared({ 0, 0 }, { 3, 4 }), 25);
}

TEST(PointExtensionTest, TabBarOffsets)
{
    EXPECT_EQ(CGFloatExtension::tabBarViewBottomOffset, 86);
    // The default phone has a notch.
    EXPECT_EQ(CGFloatExtension::tabBarViewListingBottomOffset.value(), 48);
}

TEST(ResponderExtensionTest, DismissingTheKeyboardKeepsTheText)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    layout->addWidget(field);
    // A second field gives the focus somewhere else to go. Dismissing must clear the focus, not
    // pass it on to the neighbour, which the null result at the end of the test confirms.
    layout->addWidget(new QLineEdit(&window));
    window.show();
    window.activateWindow();
    field->setText(QStringLiteral("typed by the user"));
    field->setFocus();
    // Focus is granted only after the window has been activated by the event loop. Without this
    // wait the checks after dismissing could pass although the field never had focus.
    ASSERT_TRUE(testsupport::waitUntil([&] { return ResponderExtension::firstResponder() == field; }, 1000));

    ResponderExtension::dismissKeyboard();
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(field->text(), QStringLiteral("typed by the user"));

    ResponderExtension::dismissKeyboard(); // nothing has focus: nothing happens
    EXPECT_EQ(field->text(), QStringLiteral("typed by the user"));
    EXPECT_EQ(ResponderExtension::resignSubviewFirstResponder(), nullptr);
}

// Here the field edits while another window is the active one, so the first responder cannot be
// found through the application's active window. Dismissing has to reach the field all the same
// and still ask its delegate.
TEST(ResponderExtensionTest, DismissingTheKeyboardEndsEditingAlsoInAWindowThatIsNotActive)
{
    // Refuses the end of editing while keep is set and counts the ends that really happened. It is
    // declared before the window, so it outlives the field that points to it.
    struct Keeper : platform::TextFieldDelegate
    {
        bool keep = false;
        int ended = 0;
        bool textFieldShouldEndEditing(platform::TextField*) override { return !keep; }
        void textFieldDidEndEditing(platform::TextField*, EndReason) override { ++ended; }
    } delegate;
    platform::View window;
    window.resize(390, 200);
    auto* field = new platform::TextField(&window);
    field->setFrame(QRectF(16, 16, 300, 34));
    field->setDelegate(&delegate);
    window.show();
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The case under test exists only while this window is inactive, so that is asserted before
    // editing starts.
    ASSERT_NE(QApplication::activeWindow(), &window);

    field->setText(QStringLiteral("typed by the user"));
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(ResponderExtension::firstResponder(), field);

    // A field that wants to keep editing keeps it, and its text.
    delegate.keep = true;
    ResponderExtension::dismissKeyboard();
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(field->text(), QStringLiteral("typed by the user"));

    delegate.keep = false;
    ResponderExtension::dismissKeyboard();
    EXPECT_FALSE(field->isEditing());
    // Exactly one: the refused attempt above must not have reported an end.
    EXPECT_EQ(delegate.ended, 1);
    EXPECT_EQ(field->text(), QStringLiteral("typed by the user"));
    EXPECT_EQ(ResponderExtension::firstResponder(), nullptr);

    // The window coming back to the front brings no editing back, and its keys reach no field.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_FALSE(field->isEditing());
    uitest::type(&window, QStringLiteral("x"));
    EXPECT_EQ(field->text(), QStringLiteral("typed by the user"));
    EXPECT_EQ(ResponderExtension::resignSubviewFirstResponder(), nullptr);
}

TEST(ImageExtensionTest, DrawnImages)
{
    // A half-transparent colour shows that the alpha value survives the drawing, not just the red.
    const QImage pixel = ImageExtension::imageWithColor(QColor(255, 0, 0, 128));
    ASSERT_EQ(pixel.size(), QSize(1, 1));
    EXPECT_EQ(pixel.pixelColor(0, 0), QColor(255, 0, 0, 128));

    QImage source(100, 50, QImage::Format_ARGB32);
    source.fill(Qt::blue);
    // One odd pixel in a corner makes the orientation visible. Mirroring moves it from x = 0 to x
    // = 99.
    source.setPixelColor(0, 0, Qt::red); // top left
    EXPECT_EQ(ImageExtension::imageRotatedByDegrees(source, 90, false).size(), QSize(50, 100));
    const QImage mirrored = ImageExtension::imageRotatedByDegrees(source, 0, true);
    ASSERT_EQ(mirrored.size(), QSize(100, 50));
    EXPECT_EQ(mirrored.pixelColor(99, 0), QColor(Qt::red));
    // The result grows to the bounding box of the turned picture: at 45 degrees each side is about
    // (100 + 50) * 0.707, or 106, so it exceeds both original sides.
    const QSize diagonal = ImageExtension::imageRotatedByDegrees(source, 45, false).size();
    EXPECT_GT(diagonal.width(), 100);
    EXPECT_GT(diagonal.height(), 50);

    const QImage avatar = ImageExtension::image(QRectF(0, 0, 400, 400), QStringLiteral("JD"));
    ASSERT_EQ(avatar.size(), QSize(400, 400));
    EXPECT_EQ(avatar.pixelColor(0, 0), QColor(Qt::black));
    // The glyph shapes depend on the installed font, so the test looks for any light pixel in the
    // middle of the picture instead of comparing with a fixed image.
    bool hasWhite = false;
    for (int y = 150; y < 250 && !hasWhite; ++y)
        for (int x = 100; x < 300 && !hasWhite; ++x)
            hasWhite = avatar.pixelColor(x, y).lightness() > 200;
    EXPECT_TRUE(hasWhite);
    // Without text the centre, where letters would otherwise be drawn, keeps the background
    // colour.
    const QImage blank = ImageExtension::image(QRectF(0, 0, 40, 40), QString());
    EXPECT_EQ(blank.pixelColor(20, 20), QColor(Qt::black));
}

// The tint colour is stored with or without an image, but the switch to template rendering needs
// one. The tint acts at drawing time: the stored image stays equal to the icon that was passed in.
TEST(ImageViewExtensionTest, TintTemplatesOnlyAnExistingImage)
{
    platform::ImageView empty;
    ImageViewExtension::tint(&empty, Qt::red);
    EXPECT_EQ(empty.tintColor(), QColor(Qt::red));
    EXPECT_TRUE(empty.image().isNull());
    EXPECT_EQ(empty.renderingMode(), platform::ImageRenderingMode::automatic);

    QImage icon(4, 4, QImage::Format_ARGB32);
    icon.fill(Qt::black);
    platform::ImageView view(icon);
    ImageViewExtension::tint(&view, Qt::green);
    EXPECT_EQ(view.tintColor(), QColor(Qt::green));
    EXPECT_EQ(view.renderingMode(), platform::ImageRenderingMode::alwaysTemplate);
    EXPECT_EQ(view.image(), icon);
}

namespace {

// Loads go through a loader of its own over a temporary folder; animations run on a hand-moved clock.
class FadeLoadTest : public ::testing::Test
{
protected:
    // Runs before each test with a new loader, so nothing is in its memory from another test.
    // Placeholder and photo differ in size and colour and cannot be mistaken for each other.
    void SetUp() override
    {
        // Read before the mode is changed, so that TearDown can put back whatever was in force.
        previousMode = platform::AnimationClock::mode();
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
        loader = std::make_unique<platform::ImageLoader>(dir.filePath(QStringLiteral("cache")));
        placeholder = QImage(2, 2, QImage::Format_ARGB32);
        placeholder.fill(Qt::gray);
        photo = QImage(6, 6, QImage::Format_ARGB32);
        photo.fill(Qt::blue);
        const QString path = dir.filePath(QStringLiteral("photo.png"));
        ASSERT_TRUE(photo.save(path));
        photoUrl = QUrl::fromLocalFile(path);
        view.setFrame(QRectF(0, 0, 40, 40));
    }
    void TearDown() override
    {
        platform::AnimationClock::setMode(previousMode);
        // Disk work of the loader has to end while the temporary folder still exists.
        loader->waitForDiskOperations();
    }
    // Counts direct child widgets. The view may have children of its own, so tests compare with a
    // base count and do not expect zero.
    int overlays() const { return int(view.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size()); }
    bool shows(const QImage& image) const
    {
        // QImage equality includes the pixel format, and a decoded file need not have the format
        // it was saved from; both sides are converted first.
        return view.image().convertToFormat(QImage::Format_ARGB32) == image.convertToFormat(QImage::Format_ARGB32);
    }

    platform::AnimationClock::Mode previousMode {};
    // Members are destroyed in reverse order, so the folder goes after the loader that keeps its
    // cache in it.
    testsupport::TempDir dir;
    std::unique_ptr<platform::ImageLoader> loader;
    QImage placeholder;
    QImage photo;
    QUrl photoUrl;
    platform::ImageView view;
};

} // namespace

TEST_F(FadeLoadTest, FirstDownloadFadesAndRoundsThenTheCacheShowsItPlainly)
{
    ImageViewExtension::sd_setImageWithURLWithFade(&view, photoUrl, placeholder, true, 8, loader.get());
    // The placeholder is set within the call, before the event loop has run.
    EXPECT_TRUE(shows(placeholder));
    ASSERT_TRUE(testsupport::waitUntil([&] { return shows(photo); }, 2000));
    EXPECT_TRUE(view.clipsToBounds());
    EXPECT_EQ(view.cornerRadius(), 8);
    const int base = overlays() - 1; // the cross-dissolve draws over the view until it is done
    EXPECT_GE(base, 0);
    // The fade lasts 300 ms. At 299 the overlay is still there and one more millisecond removes
    // it; the time spent waiting for the load does not count, since the clock is moved by hand.
    platform::AnimationClock::advance(299);
    EXPECT_EQ(overlays(), base + 1);
    platform::AnimationClock::advance(1);
    EXPECT_EQ(overlays(), base);

    // From memory: at once, no fade, no rounding.
    platform::ImageView again;
    // There is no wait between this call and the checks, so the image must come from the loader's
    // memory before the call returns.
    ImageViewExtension::sd_setImageWithURLWithFade(&again, photoUrl, placeholder, true, 8, loader.get());
    EXPECT_EQ(again.image().convertToFormat(QImage::Format_ARGB32), photo.convertToFormat(QImage::Format_ARGB32));
    EXPECT_FALSE(again.clipsToBounds());
    EXPECT_EQ(again.cornerRadius(), 0);
    EXPECT_TRUE(again.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
}

TEST_F(FadeLoadTest, NoAddressOrAFailedLoadLeavesThePlaceholder)
{
    const QList<QUrl> cases { QUrl(), QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.png"))),
        QUrl(QStringLiteral("notascheme://x/y.png")) };
    for (const QUrl& url : cases) {
        SCOPED_TRACE(url.toString().toStdString());
        // Puts the photo back for each address, so the placeholder seen below must come from this
        // call and not from the previous round.
        view.setImage(photo);
        ImageViewExtension::sd_setImageWithURLWithFade(&view, url, placeholder, true, 8, loader.get());
        EXPECT_TRUE(shows(placeholder));
        // Let the load finish, whatever it does.
        testsupport::waitUntil(
            [&] { return view.findChildren<QObject*>(QStringLiteral("veltmoor.fadeImageLoad")).isEmpty(); }, 500);
        // Runs what the finished load may still have posted; a late change to the view would
        // otherwise be missed by the checks that follow.
        testsupport::settle();
        EXPECT_TRUE(shows(placeholder));
        EXPECT_FALSE(view.clipsToBounds());
    }
}

// The second call has no address, so it starts nothing that could cover up the first. If the first
// load were still attached to the view, its photo would replace the placeholder.
TEST_F(FadeLoadTest, ALaterCallWithdrawsTheEarlierLoad)
{
    ImageViewExtension::sd_setImageWithURLWithFade(&view, photoUrl, placeholder, false, 0, loader.get());
    ImageViewExtension::sd_setImageWithURLWithFade(&view, QUrl(), placeholder, false, 0, loader.get());
    // The withdrawn load's disk read has finished and whatever it posted has run.
    loader->waitForDiskOperations();
    EXPECT_TRUE(testsupport::runPostedSoFar());
    EXPECT_TRUE(shows(placeholder));
}
