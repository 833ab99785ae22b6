#pragma once

// A phone or tablet screen with the app's window below the HUD, the animation clock stopped and the image
// catalogue read from the source tree.
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/ZarHUD/ZarHUDAnimating.h"

#include "VeltmoorUtils/Extension/UIImage.h"

#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/TestPaths.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QStringList>

#include <memory>

namespace hudtest {

// A view of the app below the HUD that counts the presses reaching it.
class PressTarget : public platform::View
{
public:
    using View::View;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }
};

// Content that records what the HUD asks of it.
class RecordingContent : public platform::View, public ZarHUDAnimating
{
public:
    explicit RecordingContent(const QSizeF& size = QSizeF(156, 156))
        : View(QRectF(QPointF(0, 0), size))
    {
    }
    int starts = 0;
    int stops = 0;
    void startAnimation() override { ++starts; }
    void stopAnimation() override { ++stops; }
};

struct TestScreen
{
    explicit TestScreen(const platform::DeviceProfile& profile = platform::DeviceProfile::phone())
    {
        platform::Device::configure(profile);
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
        UIImage::setCatalogFolders(
            { QDir::cleanPath(testsupport::testDataPath(u"/../../resources/images")) });
        screen = std::make_unique<platform::Screen>();
        screen->sizeToDevice();
        DeviceManager::sharedInstance().setScreenWidth(screen->width());
        DeviceManager::sharedInstance().setScreenHeight(screen->height());
        mainWindow = new platform::Window(screen.get());
        root = new platform::ViewController;
        mainWindow->setRootViewController(root);
        mainWindow->makeKeyAndVisible();
        target = new PressTarget;
        target->setBackgroundColor(QColor(230, 236, 242));
        root->view()->addSubview(target);
        target->setFrame(root->view()->bounds());
    }
    ~TestScreen() { screen.reset(); }

    static void advance(double seconds) { platform::AnimationClock::advance(seconds * 1000.0); }

    std::unique_ptr<platform::Screen> screen;
    platform::Window* mainWindow = nullptr;
    platform::ViewController* root = nullptr;
    PressTarget* target = nullptr;
};

// Where gallery pictures go.
inline QString galleryPath(const QString& name)
{
    const QString dir = testsupport::galleryFolder();
    return dir + name;
}

} // namespace hudtest
