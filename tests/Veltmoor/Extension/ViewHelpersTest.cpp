/*
 * Exercises the helpers around lists, cached images, navigation, orientation and small animations
 * against real platform views. Small data sources, a recording shell and a screen with fixed
 * orientations stand in for the app, with sizes picked so that offsets and insets can be worked
 * out by hand. Work that finishes later is waited for with waitUntil or settle, while scrolling
 * and bouncing run on a controlled animation clock. Several tests touch process-wide state, namely
 * the device profile, the clock mode and the navigation manager's container; the clock mode and
 * the container are put back at the end of the test that changes them.
 */
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Extension/CollectionViewHelpers.h"
#include "Veltmoor/Extension/ImageCache.h"
#include "Veltmoor/Extension/Navigation.h"

#include "platform/net/ImageLoader.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"

#include "support/TestSupport.h"
#include "support/Settle.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <memory>

TEST(CollectionViewExtensionTest, NumberOfRows)
{
    using CollectionViewExtension::numberOfRows;
    // Two cells of 40 fit beside each other in 100 and the third wraps, giving 2 rows. The next
    // two lines pin the limit for a pair: 45 + 45 = 90 still shares a row, while 45 + 46 = 91 does
    // not, so part of the width is kept for spacing.
    EXPECT_EQ(numberOfRows(100, { 40, 40, 40 }), 2);
    EXPECT_EQ(numberOfRows(100, { 45, 45 }), 1);
    EXPECT_EQ(numberOfRows(100, { 45, 46 }), 2);
    EXPECT_EQ(numberOfRows(100, {}), 0);
    // A cell without width opens no row, so the result is the same 0 as for an empty list.
    EXPECT_EQ(numberOfRows(100, { 0 }), 0);
    EXPECT_EQ(numberOfRows(100, { 200, 10 }), 2); // a cell wider than the view still takes a row
}

TEST(CollectionViewExtensionTest, CellSizesStayWithinTheMaximum)
{
    const QList<QSizeF> sizes
        = CollectionViewExtension::estimateCellSizes({ QStringLiteral("Condo"), QStringLiteral("Townhouse") });
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_GT(sizes[0].width(), 0);
    // The longer word must give the wider cell, and the upper bound of 150 is checked on that one
    // because it is the first to reach it.
    EXPECT_LT(sizes[0].width(), sizes[1].width());
    EXPECT_LE(sizes[1].width(), 150);
    // The list form and the single form must agree, and sizes come back in the order of the texts.
    EXPECT_EQ(CollectionViewExtension::sizeOfCell(QStringLiteral("Condo")), sizes[0]);
}

TEST(ImageCacheExtensionTest, SaveAndReadFromMemory)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::green);
    // The image is saved under a URL with %20 but looked up by text with a plain space. Both
    // spellings have to lead to the same cache key, or the lookup misses.
    const QString address = QStringLiteral("https://photos.example.test/a b.jpg");
    bool completed = false;
    ImageCacheExtension::saveImage(
        QUrl(QStringLiteral("https://photos.example.test/a%20b.jpg")), image, [&] { completed = true; });
    EXPECT_TRUE(completed);
    const auto fromMemory = ImageCacheExtension::imageFromMemory(address);
    ASSERT_TRUE(fromMemory);
    EXPECT_EQ(fromMemory->pixelColor(0, 0), QColor(Qt::green));

    // The flag is reset because the next call must leave it false: with no image, nothing is
    // stored and the completion is not called.
    completed = false;
    ImageCacheExtension::saveImage(
        QUrl(QStringLiteral("https://photos.example.test/none.jpg")), std::nullopt, [&] { completed = true; });
    EXPECT_FALSE(completed);
    EXPECT_FALSE(ImageCacheExtension::imageFromMemory(QStringLiteral("https://photos.example.test/none.jpg")));
}

TEST(ImageCacheExtensionTest, CacheImageKeepsItUnderTheTextItself)
{
    testsupport::TempDir dir;
    QImage image(3, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(image.save(path));
    // A file URL lets the loader fetch a real image without a network. The same text is then the
    // key expected in the shared loader's memory.
    const QString address = QUrl::fromLocalFile(path).toString();

    // The outer optional tells whether the callback ran at all, the inner one whether it brought
    // an image. A failed load would set the outer and leave the inner empty, which the two
    // assertions below tell apart.
    std::optional<std::optional<QImage>> received;
    ImageCacheExtension::cacheImage(address, [&](std::optional<QImage> loaded) { received = loaded; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return received.has_value(); }, 2000));
    ASSERT_TRUE(received->has_value());
    EXPECT_FALSE(platform::ImageLoader::shared().imageFromMemory(address).isNull());

    bool called = false;
    ImageCacheExtension::cacheImage(QStringLiteral("not a url"), [&](std::optional<QImage>) { called = true; });
    // Pending events are given the chance to run first; checking at once would miss a callback
    // that comes late.
    testsupport::settle();
    EXPECT_FALSE(called);
}

namespace {

// Records what the navigation manager asks of its container. It keeps bare pointers to the screens
// and takes no ownership, so a test that shows a screen has to delete it.
class FakeShell : public NavigationManager::Container
{
public:
    bool offline = false;
    int overlaysHidden = 0;
    QList<platform::ViewController*> shown;
    bool isOffline() const override { return offline; }
    void showInInspector(platform::ViewController* viewController) override { shown.append(viewController); }
    void hideModalOverlay() override { ++overlaysHidden; }
};

} // namespace

TEST(NavigationTest, PhonePushesOnTheOwnStack)
{
    // The profile is set before any push, since this test expects the screen on the navigation
    // stack rather than in the inspector.
    platform::DeviceProfile profile = platform::DeviceProfile::phone();
    platform::Device::configure(profile);
    auto* root = new platform::ViewController;
    platform::NavigationController navigation(root);
    // A null screen is ignored, so the stack stays at the root alone.
    ViewControllerExtension::pushVC(root, nullptr);
    EXPECT_EQ(navigation.viewControllers().size(), 1);

    auto* next = new platform::ViewController;
    ViewControllerExtension::pushVC(root, next);
    // The push may finish after the call returns, so the stack is polled for up to two seconds.
    ASSERT_TRUE(testsupport::waitUntil([&] { return navigation.viewControllers().size() == 2; }, 2000));
    EXPECT_TRUE(next->hidesBottomBarWhenPushed());

    // The argument means disable: true turns the pop gesture off and false turns it back on.
    ViewControllerExtension::disableSwipeBackGesture(next, true);
    EXPECT_FALSE(navigation.isInteractivePopGestureEnabled());
    ViewControllerExtension::disableSwipeBackGesture(next, false);
    EXPECT_TRUE(navigation.isInteractivePopGestureEnabled());
}

TEST(NavigationTest, TabletCoordinatorWithAndWithoutShell)
{
    NavigationManager& manager = NavigationManager::sharedInstance();
    // Without a container the manager answers offline and the dismissal below has to pass quietly,
    // so both are called before one is set.
    EXPECT_TRUE(manager.isOffline()); // no shell yet
    manager.didDismissModal(); // nothing to hide

    FakeShell shell;
    manager.setContainer(&shell);
    EXPECT_FALSE(manager.isOffline());
    auto* screen = new platform::ViewController;
    manager.currentStateShouldUpdateInspectorViewWith(screen);
    EXPECT_EQ(shell.shown, QList<platform::ViewController*> { screen });
    manager.didDismissModal();
    EXPECT_EQ(shell.overlaysHidden, 1);
    shell.offline = true;
    EXPECT_TRUE(manager.isOffline());
    // The shared manager outlives this function while the shell is a local, so the container is
    // cleared before the shell goes away and the manager is not left with a dangling pointer.
    manager.setContainer(nullptr);
    delete screen;
}

namespace {

// Three rows of 44 points, each with a button 10 points in.
class ButtonRows : public platform::TableViewDataSource
{
public:
    int rows = 3;
    int numberOfRows(platform::TableView*, int) override { return rows; }
    // Cells come from the reuse queue, and one is created when the queue has none. A reused cell
    // still carries its button, hence the findChild test: without it, each reuse would add another
    // button on top. The content view is the button's parent and deletes it.
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath&) override
    {
        auto* cell = table->dequeueReusableCell(QStringLiteral("row"));
        if (!cell)
            cell = new platform::TableViewCell(QStringLiteral("row"));
        if (!cell->contentView()->findChild<platform::Button*>()) {
            auto* button
                = new platform::Button(QStringLiteral("x"), platform::Button::Type::system, cell->contentView());
            button->setFrame(QRectF(10, 10, 30, 20));
        }
        return cell;
    }
};

// Its answers differ from both fallbacks: upside-down portrait is neither portrait nor landscape,
// and it autorotates where the fallback does not. A matching result must therefore have come from
// this screen.
class FixedOrientations : public platform::ViewController
{
public:
    int supportedOrientations() const override { return platform::InterfaceOrientationMask::portraitUpsideDown; }
    bool shouldAutorotate() const override { return true; }
};

} // namespace

TEST(TableViewExtensionTest, IndexPathForControlAndScrollToBottom)
{
    ButtonRows rows;
    platform::TableView table;
    table.setFrame(QRectF(0, 0, 320, 100));
    table.setDataSource(&rows);
    table.reloadData();
    table.layoutIfNeeded();

    // Rows 0 and 1 span 0 to 88 and lie wholly inside the 100 points of view height; row 2 starts
    // at 88 and is cut off, so it is left out.
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        platform::TableViewCell* cell = table.cellForRow(platform::IndexPath(0, row));
        ASSERT_TRUE(cell);
        const auto* button = cell->contentView()->findChild<platform::Button*>();
        ASSERT_TRUE(button);
        EXPECT_EQ(TableViewExtension::indexPathForControl(&table, button), platform::IndexPath(0, row));
    }
    // The three rows end at 132, so a button at 1000 lies in none of them and no index path comes
    // back. A null control gives the same answer.
    platform::Button outside(QStringLiteral("x"), platform::Button::Type::system, table.contentView());
    outside.setFrame(QRectF(10, 1000, 30, 20));
    EXPECT_FALSE(TableViewExtension::indexPathForControl(&table, &outside));
    EXPECT_FALSE(TableViewExtension::indexPathForControl(&table, nullptr));

    const auto previous = platform::AnimationClock::mode();
    // In instant mode a scroll has reached its end when the call returns, so the offset can be
    // read on the next line. The earlier mode is restored at the end for the tests that follow.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    TableViewExtension::scrollToBottom(&table, 0);
    EXPECT_EQ(table.contentOffset().y(), 3 * 44 - 100); // the last row's bottom at the view's bottom
    // Back at the top with the rows gone, a scroll that took place anyway would show as a changed
    // offset. Neither 0 nor 5 as second argument may move the empty table.
    table.setContentOffset(QPointF(0, 0));
    rows.rows = 0;
    table.reloadData();
    TableViewExtension::scrollToBottom(&table, 0);
    TableViewExtension::scrollToBottom(&table, 5);
    EXPECT_EQ(table.contentOffset(), QPointF(0, 0));
    platform::AnimationClock::setMode(previous);
}

namespace {

// One column of 300 x 40 items, each with a button 10 points in.
class ButtonItems : public platform::CollectionViewDataSource
{
public:
    int items = 4;
    int numberOfItems(platform::CollectionView*, int) override { return items; }
    // Unlike the table's source, this one creates no cell itself; it relies on the class
    // registered under "item". The null check covers a view that hands out nothing, and the
    // findChild test keeps a reused cell at one button.
    platform::CollectionViewCell* cellForItem(platform::CollectionView* view, const platform::IndexPath& path) override
    {
        auto* cell = view->dequeueReusableCell(QStringLiteral("item"), path);
        if (cell && !cell->contentView()->findChild<platform::Button*>()) {
            auto* button
                = new platform::Button(QStringLiteral("x"), platform::Button::Type::system, cell->contentView());
            button->setFrame(QRectF(10, 10, 30, 20));
        }
        return cell;
    }
};

// Two items of 300 cannot share a line in a view 320 wide, so the items form one column. Line
// spacing is 0, which makes the content height simply items times 40. The spacing argument does
// not move the column; it is there for the tag inset helper to read.
std::unique_ptr<platform::CollectionViewFlowLayout> columnLayout(double spacing)
{
    auto layout = std::make_unique<platform::CollectionViewFlowLayout>();
    layout->setItemSize(QSizeF(300, 40));
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(spacing);
    return layout;
}

} // namespace

TEST(CollectionViewExtensionTest, IndexPathForControlScrollToBottomAndTagInsets)
{
    ButtonItems items;
    platform::CollectionView collection(QRectF(0, 0, 320, 100), columnLayout(10));
    // Registration has to come before the reload, because the data source gets its cells by this
    // identifier.
    collection.registerCellClass<platform::CollectionViewCell>(QStringLiteral("item"));
    collection.setDataSource(&items);
    collection.reloadData();
    collection.layoutIfNeeded();

    for (int item = 0; item < 2; ++item) {
        SCOPED_TRACE(item);
        platform::CollectionViewCell* cell = collection.cellForItem(platform::IndexPath(0, item));
        ASSERT_TRUE(cell);
        const auto* button = cell->contentView()->findChild<platform::Button*>();
        ASSERT_TRUE(button);
        EXPECT_EQ(CollectionViewExtension::indexPathForControl(&collection, button), platform::IndexPath(0, item));
    }
    platform::Button outside(QStringLiteral("x"), platform::Button::Type::system, collection.contentView());
    outside.setFrame(QRectF(10, 1000, 30, 20));
    EXPECT_FALSE(CollectionViewExtension::indexPathForControl(&collection, &outside));

    const auto previous = platform::AnimationClock::mode();
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    CollectionViewExtension::scrollToBottom(&collection, 0);
    // Four items of 40 make 160, and the view shows 100, so the bottom is reached at an offset of
    // 60.
    EXPECT_EQ(collection.contentOffset().y(), 4 * 40 - 100);
    collection.setContentOffset(QPointF(0, 0));
    items.items = 0;
    collection.reloadData();
    CollectionViewExtension::scrollToBottom(&collection, 0);
    CollectionViewExtension::scrollToBottom(&collection, 3);
    EXPECT_EQ(collection.contentOffset(), QPointF(0, 0));
    platform::AnimationClock::setMode(previous);

    // The tag form takes the row spacing from the flow layout.
    CollectionViewExtension::setTagContainerContentInset(&collection, 80);
    // Two rows of 25 and the spacing of 10 take 60 of the 80 points; the remaining 20 are split
    // into 10 above and 10 below.
    EXPECT_EQ(collection.contentInset(), (platform::EdgeInsets { 10, 0, 10, 0 }));
    EXPECT_TRUE(collection.isScrollEnabled());
    CollectionViewExtension::setTagContainerContentInset(&collection, 40);
    EXPECT_EQ(collection.contentInset(), (platform::EdgeInsets { 7.5, 0, 0, 0 }));
    EXPECT_FALSE(collection.isScrollEnabled());
}

// The expected insets all follow from rows 25 high. One row in 40 leaves (40 - 25) / 2 = 7.5 above
// it, and in 80 it leaves 27.5. Two rows give (height - 50 - spacing) / 2 at top and bottom: 10
// for 80 with spacing 10, and -4.5 for 41 with none. The one-row form sets the top inset alone and
// turns scrolling off.
TEST(TagContainerExtensionTest, InsetsCentreOneOrTwoRows)
{
    struct Case
    {
        double height;
        // Unset stands for a container without row spacing to offer, which is treated as one row
        // whatever its height.
        std::optional<double> spacing;
        platform::EdgeInsets insets;
        bool scrolls;
    };
    const Case cases[] = {
        { 40, 10, { 7.5, 0, 0, 0 }, false }, { 80, 10, { 10, 0, 10, 0 }, true },
        { 80, std::nullopt, { 27.5, 0, 0, 0 }, false }, // not laid out in rows
        { 41, 0, { -4.5, 0, -4.5, 0 }, true }, // taller than one row, shorter than two
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        platform::ScrollView container;
        // Scrolling starts as the opposite of what is expected, so a helper that left the flag
        // alone would fail.
        container.setScrollEnabled(!c.scrolls);
        TagContainerExtension::setTagContainerContentInset(&container, c.height, c.spacing);
        EXPECT_EQ(container.contentInset(), c.insets);
        EXPECT_EQ(container.isScrollEnabled(), c.scrolls);
    }
}

TEST(TableViewCellExtensionTest, SeparatorAndBounce)
{
    platform::TableViewCell cell;
    cell.setFrame(QRectF(0, 0, 320, 44));
    TableViewCellExtension::showSeparator(&cell, true, 15);
    EXPECT_EQ(cell.separatorInset(), (platform::EdgeInsets { 0, 15, 0, 15 }));
    TableViewCellExtension::showSeparator(&cell, false, 15);
    // The separator is hidden by a left inset as wide as the cell, 320, which leaves no length to
    // draw.
    EXPECT_EQ(cell.separatorInset(), (platform::EdgeInsets { 0, 320, 0, 0 }));

    const auto previous = platform::AnimationClock::mode();
    // In manual mode time moves by advance() alone, so the steps below land on exact points of the
    // two 50 ms halves.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
    platform::View box;
    const QRectF start(0, 0, 100, 44);
    const QRectF end(-60, 0, 100, 44);
    box.setFrame(start);
    // A factor of 0.05 is raised to 0.1: each half takes 50 ms.
    TableViewCellExtension::bounceFromFrame(start, end, &box, 0.05);
    // frame() gives the value being animated towards and so equals the end at once, while
    // geometry() follows the position on screen. That is why the next steps check both.
    EXPECT_EQ(box.frame(), end);
    platform::AnimationClock::advance(40);
    EXPECT_EQ(box.frame(), end); // still going out
    EXPECT_NE(box.geometry().x(), 0);
    // 40 + 10 = 50 ms completes the way out, and the target switches to the start frame. Another
    // 50 ms finishes the way back, after which geometry() must agree as well.
    platform::AnimationClock::advance(10);
    EXPECT_EQ(box.frame(), start); // springing back
    platform::AnimationClock::advance(50);
    EXPECT_FALSE(platform::isAnimating(&box, platform::AnimatableProperty::frame));
    EXPECT_EQ(QRectF(box.geometry()), start);
    platform::AnimationClock::setMode(previous);
}

TEST(MotionEffectExtensionTest, EffectsDescribeTheShift)
{
    using namespace MotionEffectExtension;
    const MotionEffect shift = horizontalShift(12);
    EXPECT_EQ(shift.keyPath, QStringLiteral("center.x"));
    // The minimum is positive and the maximum negative, so the view shifts against the tilt.
    EXPECT_EQ(shift.minimumRelativeValue, 12);
    EXPECT_EQ(shift.maximumRelativeValue, -12);
    EXPECT_EQ(shadowShift(3).keyPath, QStringLiteral("layer.shadowOffset"));
    const MotionEffect both = bidirectionalShift(5);
    ASSERT_EQ(both.group.size(), 2);
    EXPECT_EQ(both.group[0].axis, TiltAxis::horizontal);
    EXPECT_EQ(both.group[0].keyPath, QStringLiteral("center.x"));
    EXPECT_EQ(both.group[1].axis, TiltAxis::vertical);
    EXPECT_EQ(both.group[1].keyPath, QStringLiteral("center.y"));
    EXPECT_EQ(both.group[1].minimumRelativeValue, 5);
}

TEST(NavigationTest, OrientationFollowsTheVisibleScreen)
{
    EXPECT_EQ(OrientationRules::fallbackOrientations(true), platform::InterfaceOrientationMask::portrait);
    EXPECT_EQ(OrientationRules::fallbackOrientations(false), platform::InterfaceOrientationMask::landscape);
    // Taken from the current device instead of a fixed value, so the test holds whichever profile
    // is in force when it runs.
    const int fallback = OrientationRules::fallbackOrientations(DeviceManager::sharedInstance().iPhone());

    // A container with no screen to ask uses the fallback and does not rotate. Once it holds one,
    // that screen's answers are passed through; the tab bar below is held to the same rule.
    platform::NavigationController empty;
    EXPECT_EQ(OrientationRules::supportedOrientations(&empty), fallback);
    EXPECT_FALSE(OrientationRules::shouldAutorotate(&empty));
    platform::NavigationController navigation(new FixedOrientations);
    EXPECT_EQ(
        OrientationRules::supportedOrientations(&navigation), platform::InterfaceOrientationMask::portraitUpsideDown);
    EXPECT_TRUE(OrientationRules::shouldAutorotate(&navigation));

    platform::TabBarController tabs;
    EXPECT_EQ(OrientationRules::supportedOrientations(&tabs), fallback);
    EXPECT_FALSE(OrientationRules::shouldAutorotate(&tabs));
    tabs.setViewControllers({ new FixedOrientations });
    EXPECT_EQ(OrientationRules::supportedOrientations(&tabs), platform::InterfaceOrientationMask::portraitUpsideDown);
    EXPECT_TRUE(OrientationRules::shouldAutorotate(&tabs));
}

TEST(NavigationTest, ModalPresentationsChooseTheirStyle)
{
    platform::ViewController presenter;
    auto* modal = new platform::ViewController;
    bool completed = false;
    ViewControllerExtension::presentModalViewController(&presenter, modal, [&] { completed = true; });
    EXPECT_EQ(modal->modalPresentationStyle(), platform::ModalPresentationStyle::overCurrentContext);
    // The completion may come after the presentation has run, so it is waited for before the
    // presented screen is read.
    EXPECT_TRUE(testsupport::waitUntil([&] { return completed; }, 2000));
    EXPECT_EQ(presenter.presentedViewController(), modal);
    // A null modal must be tolerated; the call merely has to return.
    ViewControllerExtension::presentModalViewController(&presenter, nullptr);
}
