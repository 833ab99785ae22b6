#pragma once

// What the detail screens' tests share: the detail fixtures on disk, the stand-in server seeded with
// the fixture listing and building, a phone on wifi with the app's scenes registered, a navigation
// stack the screens are pushed on, and pictures written beside the test program.
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Network/APIClient.h"

#include "support/Gallery.h"
#include "support/NetworkTestSupport.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/StandInServer.h"
#include "support/TestPaths.h"
#include "support/TestSupport.h"

#include "platform/net/Reachability.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace detailtest {

inline QByteArray fixtureBytes(const QString& name)
{
    QFile file(testsupport::testDataPath(u"/detail/") + name);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name.toStdString();
    return file.readAll();
}

class DetailScreenTestBase : public networktest::NetworkTestBase
{
protected:
    using Status = platform::Reachability::Status;

    void SetUp() override
    {
        NetworkTestBase::SetUp();
        useDevice(platform::DeviceProfile::phone());
        platform::Reachability::shared().setStatusForTesting(Status::Wifi);
        platform::SceneRegistry::shared().clear();
        Storyboard::registerScenes();
        OnboardingProcessManager::sharedManager().reset();
        ASSERT_TRUE(server.isRunning());
        const QByteArray listings = "[" + fixtureBytes(QStringLiteral("listing.json")) + "]";
        ASSERT_EQ(server.request("POST", QStringLiteral("/__admin/listings"), listings).status, 200);
        const QByteArray buildings = "[" + fixtureBytes(QStringLiteral("building.json")) + "]";
        ASSERT_EQ(server.request("POST", QStringLiteral("/__admin/buildings"), buildings).status, 200);
        APIClient::setRootURL(server.rootURL());
    }
    void TearDown() override
    {
        navigation.reset();
        fixture.reset();
        server.clearFaults();
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        useDevice(platform::DeviceProfile::phone());
        NetworkTestBase::TearDown();
    }
    static void useDevice(const platform::DeviceProfile& profile)
    {
        platform::Device::configure(profile);
        DeviceManager::sharedInstance().reset();
    }
    static void setStatus(Status status)
    {
        platform::Reachability::shared().setStatusForTesting(status);
        testsupport::settle();
    }
    // A phone screen showing a navigation stack over an empty first screen, `root`.
    void showStack()
    {
        fixture = std::make_unique<uitest::ScreenFixture>();
        root = new platform::ViewController;
        navigation = std::make_unique<platform::NavigationController>(root);
        fixture->show(navigation.get());
    }

    // The alert over the stack, wherever in it it was presented.
    AlertController* alert() const
    {
        if (!navigation)
            return nullptr;
        for (platform::ViewController* screen : navigation->viewControllers()) {
            if (auto* shown = qobject_cast<AlertController*>(screen->presentedViewController()))
                return shown;
        }
        return qobject_cast<AlertController*>(navigation->presentedViewController());
    }

    testsupport::StandInServer server;
    std::unique_ptr<uitest::ScreenFixture> fixture;
    std::unique_ptr<platform::NavigationController> navigation;
    platform::ViewController* root = nullptr;
};

} // namespace detailtest
