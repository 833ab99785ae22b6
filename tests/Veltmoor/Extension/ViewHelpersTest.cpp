#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Extension/CollectionViewHelpers.h"
#include "Veltmoor/Extension/ImageCache.h"
#include "Veltmoor/Extension/Navigation.h"

#include "platform/net/ImageLoader.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

#include "support/TestSupport.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <memory>

TEST(CollectionViewExtensionTest, NumberOfRows)
{
    using CollectionViewExtension::numberOfRows;
    EXPECT_EQ(numberOfRows(100, { 40, 40, 40 }), 2);
    EXPECT_EQ(numberOfRows(100, { 45, 45 }), 1);
    EXPECT_EQ(numberOfRows(100, { 45, 46 }), 2);
    EXPECT_EQ(numberOfRows(100, {}), 0);
    EXPECT_EQ(numberOfRows(100, { 0 }), 0);
    EXPECT_EQ(numberOfRows(100, { 200, 10 }), 2); // a cell wider than the view still takes a row
}

TEST(CollectionViewExtensionTest, CellSizesStayWithinTheMaximum)
{
    const QList<QSizeF> sizes
        = CollectionViewExtension::estimateCellSizes({ QStringLiteral("Condo"), QStringLiteral("Townhouse") });
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_GT(sizes[0].width(), 0);
    EXPECT_LT(sizes[0].width(), sizes[1].width());
    EXPECT_LE(sizes[1].width(), 150);
    EXPECT_EQ(CollectionViewExtension::sizeOfCell(QStringLiteral("Condo")), sizes[0]);
}

TEST(ImageCacheExtensionTest, SaveAndReadFromMemory)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::green);
    const QString address = QStringLiteral("https://photos.example.test/a b.jpg");
    bool completed = false;
    ImageCacheExtension::saveImage(
        QUrl(QStringLiteral("https://photos.example.test/a%20b.jpg")), image, [&] { completed = true; });
    EXPECT_TRUE(completed);
    const auto fromMemory = ImageCacheExtension::imageFromMemory(address);
    ASSERT_TRUE(fromMemory);
    EXPECT_EQ(fromMemory->pixelColor(0, 0), QColor(Qt::green));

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
    const QString address = QUrl::fromLocalFile(path).toString();

    std::optional<std::optional<QImage>> received;
    ImageCacheExtension::cacheImage(address, [&](std::optional<QImage> loaded) { received = loaded; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return received.has_value(); }, 2000));
    ASSERT_TRUE(received->has_value());
    EXPECT_FALSE(platform::ImageLoader::shared().imageFromMemory(address).isNull());

    bool called = false;
    ImageCacheExtension::cacheImage(QStringLiteral("not a url"), [&](std::optional<QImage>) { called = true; });
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

namespace {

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
    platform::DeviceProfile profile = platform::DeviceProfile::phone();
    platform::Device::configure(profile);
    auto* root = new platform::ViewController;
    platform::NavigationController navigation(root);
    ViewControllerExtension::pushVC(root, nullptr);
    EXPECT_EQ(navigation.viewControllers().size(), 1);

    auto* next = new platform::ViewController;
    ViewControllerExtension::pushVC(root, next);
    ASSERT_TRUE(testsupport::waitUntil([&] { return navigation.viewControllers().size() == 2; }, 2000));
    EXPECT_TRUE(next->hidesBottomBarWhenPushed());

    ViewControllerExtension::disableSwipeBackGesture(next, true);
    EXPECT_FALSE(navigation.isInteractivePopGestureEnabled());
    ViewControllerExtension::disableSwipeBackGesture(next, false);
    EXPECT_TRUE(navigation.isInteractivePopGestureEnabled());
}

TEST(NavigationTest, TabletCoordinatorWithAndWithoutShell)
{
    NavigationManager& manager = NavigationManager::sharedInstance();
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
    manager.setContainer(nullptr);
    delete screen;
}
